/*
 * Draws pages already laid out as text and image items, with one routine working in centimetres
 * for both the printer and the preview windows. A print job starts its painter with the first
 * pages it is given and keeps it for later calls, so several records can share one job until the
 * destructor ends it. The progress object follows the record numbers and leaves the screen while a
 * record's pages are previewed.
 */
#include "reporting/imprimir_paginas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "kernel/avance.h"
#include "kernel/configuracion.h"
#include "platform/confirmar_impresion.h"
#include "platform/impresora.h"
#include "platform/mensajes.h"
#include "reporting/dialogos_documento.h"
#include "reporting/paginas.h"

namespace velmara {
namespace {
// Twips to the centimetre, 1440 / 2.54 rounded.
constexpr int kTwipsCm = 567;
}

void DibujarPaginaImpresa(QPainter& p, const PaginaImpresa& pagina) {
  p.save();
  p.setPen(Qt::black);
  for (const ElementoPagina& e : pagina) {
    if (!e.Imagen.isEmpty()) {
      // Imagen is a file to load; one that cannot be read leaves its place blank.
      const QImage img(e.Imagen);
      if (!img.isNull()) p.drawImage(QRectF(e.X, e.Y, e.Ancho, e.Alto), img);
      continue;
    }
    // Thousandths of a centimetre, so that the font's pixel size is a whole number.
    QFont f(QString::fromLatin1(FuenteDocumentos));
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    // At 10 points, 10 * 2.54 / 72 * 1000 gives 353 units; in plain centimetres the size would
    // round to 0.
    f.setPixelSize(int(std::lround(e.Puntos * 2.54 / 72 * 1000)));
    f.setBold(e.Negrita);
    p.save();
    p.translate(e.X, e.Y);
    p.scale(0.001, 0.001);
    p.setFont(f);
    const QFontMetricsF m(f);
    // Each character on the grid, whatever the font's own advance.
    const double paso = AnchoCaracterCm(e.Puntos) * 1000;
    // drawText takes a baseline, so adding the ascent makes e.Y the top of the text.
    for (int i = 0; i < e.Texto.size(); ++i) p.drawText(QPointF(i * paso, m.ascent()), e.Texto.mid(i, 1));
    p.restore();
  }
  p.restore();
}

HojaImpresion HojaImpresora(bool papel) {
  HojaImpresion h;
  const QRectF area = ImpresoraSistema().pageRect(QPrinter::Millimeter);
  if (area.width() > 0) h.AnchoCm = area.width() / 10, h.AltoCm = area.height() / 10;
  double x = 0, y = 0;
  if (papel) ObtenerMargenFisico(x, y);
  // An offset of 567 twips takes 1 cm off the margin, which stops at 0.
  h.MargenSuperior = std::max(0.0, Config().MargenSuperiorDocumentos - y / kTwipsCm);
  h.Logo = ValoresImpresionDocumento().ImprimirLogoDocumento != 0;
  return h;
}

TrabajoImpresion::~TrabajoImpresion() {
  if (!pintor_) return;
  // The painter has to end before the printed file is adjusted.
  pintor_->end();
  AjustarArchivoImpreso(impresora_);
}

bool TrabajoImpresion::Imprimir(const std::vector<PaginaImpresa>& paginas) {
  if (!pintor_) {
    pintor_.emplace();
    if (!pintor_->begin(&impresora_)) {
      pintor_.reset();
      MsgBox(QStringLiteral("No fue posible iniciar la impresión."), Msg::Exclamacion, QStringLiteral("Error de Impresión"));
      return false;
    }
    // Dots per inch to dots per centimetre: 254 dpi scales by 100.
    const double k = impresora_.resolution() / 2.54;
    pintor_->scale(k, k);
  }
  for (const PaginaImpresa& p : paginas) {
    // begin() already opened the first sheet; a newPage() there would leave it blank.
    if (!primera_) impresora_.newPage();
    primera_ = false;
    DibujarPaginaImpresa(*pintor_, p);
  }
  return true;
}

void VistaPreviaPaginas(const std::vector<PaginaImpresa>& paginas, QWidget* padre) {
  for (const PaginaImpresa& p : paginas) {
    VPrinter v(padre);
    v.setWindowTitle(QStringLiteral("Presentación Preliminar"));
    DibujarPaginaImpresa(v.Pintor(), p);
    v.Mostrar();
  }
}

AvanceImpresionRegistros::AvanceImpresionRegistros(bool mostrar, double ultimoRegistro)
    : mostrar_(mostrar), final_(ultimoRegistro) {
  if (!mostrar_) return;
  AvanceProceso().Mostrar(QStringLiteral(" Impresión de Documento(s)"), QStringLiteral("Imprimiendo..."));
  AvanceProceso().Preparar(final_);
}

AvanceImpresionRegistros::~AvanceImpresionRegistros() {
  if (mostrar_ && !oculta_) AvanceProceso().Ocultar();
}

void AvanceImpresionRegistros::Registro(int64_t numero) {
  if (!mostrar_) return;
  // Back on the screen, its caption and heading kept.
  if (oculta_) AvanceProceso().Preparar(final_);
  oculta_ = false;
  AvanceProceso().Paso(double(numero));
}

void AvanceImpresionRegistros::VistaPrevia(const std::vector<PaginaImpresa>& paginas, QWidget* padre) {
  // A second preview in a row finds the window already hidden.
  if (mostrar_ && !oculta_) AvanceProceso().Ocultar();
  oculta_ = true;
  VistaPreviaPaginas(paginas, padre);
}

}  // namespace velmara
