// The painter of laid-out pages (reporting/paginas_impresas.h), the same on the printer,
// a PDF file and the preview page, and the sheet of the printer in use.
#pragma once
#include <QPainter>
#include <optional>
#include <vector>

#include "reporting/paginas_impresas.h"

class QPrinter;
class QWidget;

namespace velmara {

// Draws a page's items; the painter's units are centimetres of the printable area.
void DibujarPaginaImpresa(QPainter& p, const PaginaImpresa& pagina);

// The sheet of the printer in use: its printable area, the top margin of the settings less
// the printer's own offset on paper, and the logo choice of the confirmation.
HojaImpresion HojaImpresora(bool papel);

// One print job on paper: the painter starts at the first page sent (in centimetres) and
// every later page takes a new sheet; ended with the object.
class TrabajoImpresion {
 public:
  explicit TrabajoImpresion(QPrinter& impresora) : impresora_(impresora) {}
  ~TrabajoImpresion();
  TrabajoImpresion(const TrabajoImpresion&) = delete;
  TrabajoImpresion& operator=(const TrabajoImpresion&) = delete;
  // False when the printer would not start (the user was told): stop the run.
  bool Imprimir(const std::vector<PaginaImpresa>& paginas);

 private:
  QPrinter& impresora_;
  std::optional<QPainter> pintor_;
  bool primera_ = true;
};

// Each page in a preview window of its own, over `padre`.
void VistaPreviaPaginas(const std::vector<PaginaImpresa>& paginas, QWidget* padre);

// The progress of a print run of records (documents, contracts, payments): the window
// " Impresión de Documento(s)" with "Imprimiendo..." over a scale of record numbers, unless
// off (a window opened from a report). Up while a record is laid out and sent; hidden while
// its preview is on the screen, where the user reads it and nothing is being done; hidden at
// the end.
class AvanceImpresionRegistros {
 public:
  AvanceImpresionRegistros(bool mostrar, double ultimoRegistro);
  ~AvanceImpresionRegistros();
  AvanceImpresionRegistros(const AvanceImpresionRegistros&) = delete;
  AvanceImpresionRegistros& operator=(const AvanceImpresionRegistros&) = delete;
  // The bar at the record visited now (up again after a preview).
  void Registro(int64_t numero);
  // The record's pages in the preview, the progress out of sight meanwhile.
  void VistaPrevia(const std::vector<PaginaImpresa>& paginas, QWidget* padre);

 private:
  bool mostrar_;
  double final_;
  bool oculta_ = false;
};

}  // namespace velmara
