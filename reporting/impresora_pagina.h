// The page measures of a real printer (QPrinter): the printable area, the printing
// offset (the paper rectangle against the printable one) and text measures in the
// printer's fonts, all in twips.
#pragma once
#include "reporting/paginas.h"

class QPrinter;

namespace velmara {

class PaginaImpresora : public DispositivoPagina {
 public:
  explicit PaginaImpresora(QPrinter& impresora) : impresora_(impresora) {}
  bool HayImpresora() const override { return true; }
  double AnchoImprimible() const override;
  double AltoImprimible() const override;
  void MargenFisico(double& x, double& y) const override;
  std::unique_ptr<MedidorTexto> Medidor(const FuenteTexto& fuente) const override;

 private:
  QPrinter& impresora_;
};

}  // namespace velmara
