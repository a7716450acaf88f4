/*
 * Gives a printer's page sizes and text measures in twips: rectangles are read in points, 20 twips
 * each, and texts in device pixels. The page is asked of the printer at each call, while a
 * measurer keeps the resolution it was made with.
 */
#include "reporting/impresora_pagina.h"

#include <QFontMetricsF>
#include <QPrinter>

namespace velmara {

namespace {
constexpr double kTwipsPorPunto = 20.0;

class MedidorImpresora : public MedidorTexto {
 public:
  // With 1440 twips to the inch, 300 pixels at 600 dpi measure 300 * 1440 / 600 = 720.
  MedidorImpresora(const FuenteTexto& f, QPrinter& impresora) : m_(Fuente(f), &impresora), dpi_(impresora.logicalDpiX()) {}
  // Device pixels to twips.
  double AnchoTexto(const QString& texto) const override { return m_.horizontalAdvance(texto) * 1440.0 / dpi_; }
  double AltoTexto() const override { return m_.height() * 1440.0 / dpi_; }

 private:
  static QFont Fuente(const FuenteTexto& f) {
    QFont q;
    const QString familia = MapearFuente(f.nombre);
    // An empty family, or a size of 0 or less, leaves Qt's default in place.
    if (!familia.isEmpty()) q.setFamily(familia);
    if (f.tamano > 0) q.setPointSizeF(f.tamano);
    q.setBold(f.negrita);
    q.setItalic(f.cursiva);
    return q;
  }
  QFontMetricsF m_;
  double dpi_;
};
}  // namespace

double PaginaImpresora::AnchoImprimible() const { return impresora_.pageRect(QPrinter::Point).width() * kTwipsPorPunto; }
double PaginaImpresora::AltoImprimible() const { return impresora_.pageRect(QPrinter::Point).height() * kTwipsPorPunto; }

void PaginaImpresora::MargenFisico(double& x, double& y) const {
  const QRectF papel = impresora_.paperRect(QPrinter::Point);
  const QRectF pagina = impresora_.pageRect(QPrinter::Point);
  // With the printable area starting 18 points inside the paper, x is 360 twips.
  x = (pagina.left() - papel.left()) * kTwipsPorPunto;
  y = (pagina.top() - papel.top()) * kTwipsPorPunto;
}

std::unique_ptr<MedidorTexto> PaginaImpresora::Medidor(const FuenteTexto& fuente) const {
  return std::make_unique<MedidorImpresora>(fuente, impresora_);
}

}  // namespace velmara
