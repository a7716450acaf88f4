#include "documents/ventanas/dibujo_documento.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

#include "documents/celdas_documento.h"
#include "documents/columnas_documento.h"
#include "documents/registros_documento.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/fechas.h"
#include "kernel/indices_almacen.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "platform/aspecto.h"
#include "platform/cp1252.h"
#include "platform/dibujo_texto.h"

namespace velmara {

namespace {

std::string Recortado(std::string_view s) { return std::string(RecortarEspacios(s)); }

bool Ficha(const SesionDocumento& s) { return s.Editor().ModoEditor != Vista::Tabla; }

// The longest prefix narrower than the width.
QString Ajustar(const QString& t, int ancho, const QFontMetrics& fm) {
  QString r = t;
  while (!r.isEmpty() && fm.horizontalAdvance(r) >= ancho) r.chop(1);
  return r;
}

QColor TextoInfo() { return Config().FondoInfo > 14099999 ? Qt::black : Qt::white; }

// Incomes and transfers keep the other store's path (up to 100 characters) in column 6.
bool ConAlmacen(const SesionDocumento& s) {
  const ModeloEditor& e = s.Editor();
  return (s.Tipo() == DocIngresos || s.Tipo() == DocTraslados) && e.NumColumnas() == NumColumnasDocumento &&
         !e.Col(RegDocumento::Frente).Oculta;
}

// Where row `renglon`'s path stands on the canvas (the card's one row is 1).
QRect RectAlmacen(const SesionDocumento& s, int renglon) {
  const ModeloEditor& e = s.Editor();
  const ColumnaEditor& col = e.Col(RegDocumento::Frente);
  if (e.ModoEditor == Vista::Tabla)
    return QRect(e.XColumna(RegDocumento::Frente), e.YRenglon(renglon), col.Ancho, e.AltoRenglon);
  return QRect(col.XFicha, col.YFicha, col.Ancho, e.AltoRenglon);
}

// The font row `renglon`'s cells are written in: bold for a marked row of the table.
QFont FuenteRenglon(const ModeloEditor& e, int renglon) {
  QFont f = e.FuenteCeldas();
  f.setBold(e.ModoEditor == Vista::Tabla && e.CeldasEditor[size_t(renglon - 1)][size_t(e.NumColumnas())] == "M");
  return f;
}

int RenglonesConAlmacen(const SesionDocumento& s) {
  const ModeloEditor& e = s.Editor();
  if (!ConAlmacen(s)) return 0;
  return e.ModoEditor == Vista::Tabla ? std::min<int>(e.RenglonesVisibles, int(e.CeldasEditor.size()))
                                      : std::min<int>(1, int(e.CeldasEditor.size()));
}

// In the table the path follows the right-aligned date: the column's blanks keep them apart.
int SangriaAlmacen(const SesionDocumento& s, const QFontMetrics& fm) {
  const ModeloEditor& e = s.Editor();
  const int blancos = e.Col(RegDocumento::Frente).SangriaBlancos;
  return e.ModoEditor == Vista::Tabla && blancos > 0 ? fm.horizontalAdvance(QString(blancos, u' ')) : 0;
}

// A store's path or name cut to a width: whole when it fits, else its longest beginning
// followed by "…" (the canvas's tooltip then shows it whole).
QString CortarAlmacen(const QFontMetrics& fm, const QString& t, int ancho) {
  return fm.elidedText(t, Qt::ElideRight, ancho);
}

// The card's information box beside the employee, which names the other store: where it
// stands and the width its text has.
constexpr int kIzquierdaCajaAlmacen = 591, kDerechaCajaAlmacen = 988;
constexpr int kAnchoTextoCajaAlmacen = kDerechaCajaAlmacen - kIzquierdaCajaAlmacen - 2;

QRect RectCajaAlmacen(const SesionDocumento& s) {
  const int H = s.Editor().AltoRenglon;
  const int y = 74 + 2 * (H - 1) + 4;
  return QRect(QPoint(kIzquierdaCajaAlmacen, y), QPoint(kDerechaCajaAlmacen, y + H - 1));
}

// The editor cuts a text that does not fit its cell without a sign, so a cut path would
// name another folder: the path is written again, ending in "…" when it does not fit.
void DibujarAlmacen(SesionDocumento& s, QPainter& p, int renglon) {
  ModeloEditor& e = s.Editor();
  if (renglon < 1 || renglon > RenglonesConAlmacen(s)) return;
  const QString t = TextoAlmacenMostrado(s, renglon);
  const QFont f = FuenteRenglon(e, renglon);
  const QFontMetrics fm(f);
  const int sangria = SangriaAlmacen(s, fm);
  if (sangria == 0 && t == DeCp1252(e.TextoCelda(renglon, RegDocumento::Frente))) return;
  // Cleared back to the frame as the editor clears a cell, then written anew.
  const QRect r = RectAlmacen(s, renglon);
  p.save();
  e.RestaurarMarco(p, QRect(r.x(), r.y(), r.width() - 1, r.height() - 1));
  p.setFont(f);
  p.setPen(ColorDesdeValor(e.ColorTextoEditor));
  p.drawText(r.x() + sangria, r.y() + fm.ascent(), t);
  p.restore();
}

}  // namespace

QString TextoAlmacenMostrado(SesionDocumento& s, int renglon) {
  ModeloEditor& e = s.Editor();
  if (renglon < 1 || renglon > RenglonesConAlmacen(s)) return {};
  const QFontMetrics fm(FuenteRenglon(e, renglon));
  return CortarAlmacen(fm, DeCp1252(e.TextoCelda(renglon, RegDocumento::Frente)),
                       RectAlmacen(s, renglon).width() - SangriaAlmacen(s, fm) - 1);
}

QString TextoCajaAlmacenEntero(const SesionDocumento& s) {
  const ModeloEditor& e = s.Editor();
  if (!ConAlmacen(s) || !Ficha(s) || e.CeldasEditor.empty()) return {};
  return DeCp1252(DescribirCampoDocumento(s, RegDocumento::Frente).Texto1);
}

QString TextoCajaAlmacenMostrado(const SesionDocumento& s) {
  return CortarAlmacen(QFontMetrics(s.Editor().FuenteCeldas()), TextoCajaAlmacenEntero(s), kAnchoTextoCajaAlmacen);
}

QRect RectCajaAlmacenDocumento(const SesionDocumento& s) { return RectCajaAlmacen(s); }

QString AyudaLienzoDocumento(SesionDocumento& s, QPoint punto) {
  // Over a text that was cut, the whole of it.
  auto Ayuda = [](const QString& entero, const QString& mostrado) { return mostrado == entero ? QString() : entero; };
  for (int r = 1; r <= RenglonesConAlmacen(s); ++r)
    if (RectAlmacen(s, r).contains(punto))
      return Ayuda(DeCp1252(s.Editor().TextoCelda(r, RegDocumento::Frente)), TextoAlmacenMostrado(s, r));
  if (ConAlmacen(s) && Ficha(s) && RectCajaAlmacen(s).contains(punto))
    return Ayuda(TextoCajaAlmacenEntero(s), TextoCajaAlmacenMostrado(s));
  // The card's other boxes whose text shows cut.
  return s.Editor().TextoEnteroEn(punto);
}

DescripcionCampoDocumento DescribirCampoDocumento(const SesionDocumento& s, int columna) {
  const ModeloEditor& e = s.Editor();
  if (e.CeldasEditor.empty() || columna < 1 || columna > NumColumnasDocumento) return {};
  const int r = e.ModoEditor == Vista::Tabla ? e.RegistroActual : 1;
  return DescribirCodigoDocumento(s.Opciones(), columna, e.CeldasEditor[size_t(r - 1)][size_t(columna - 1)]);
}

namespace {

// The information box of one field in the card views.
void InfoCampo(SesionDocumento& s, QPainter& p, int c) {
  ModeloEditor& e = s.Editor();
  const int H = e.AltoRenglon;
  const QColor info = ColorDesdeValor(Config().FondoInfo), formato = ColorDesdeValor(Config().FondoFormato);
  const QFontMetrics fm(p.font());
  auto Texto = [&](int x, int y, const QString& t) { p.drawText(x, y + fm.ascent(), t); };
  if (c == RegDocumento::ProveedorEmpleado) {
    const DescripcionCampoDocumento d = DescribirCampoDocumento(s, c);
    p.fillRect(QRect(QPoint(231, 90), QPoint(580, 90 + 2 * (H - 1) - 1)), info);
    p.setPen(TextoInfo());
    // Each line inside the box: a long name or address ends in "…" (the tooltip tells it).
    e.TextoEnCaja(p, QRect(231, 90, 350, H - 1), DeCp1252(d.Texto1));
    e.TextoEnCaja(p, QRect(231, 90 + H - 1, 350, H - 1), DeCp1252(d.Texto2));
  } else if (c == RegDocumento::Fecha) {
    const DescripcionCampoDocumento d = DescribirCampoDocumento(s, c);
    p.fillRect(QRect(QPoint(231, 122), QPoint(360, 122 + H - 2)), info);
    p.setPen(TextoInfo());
    if (d.Texto1.empty()) return;
    // The date in words shows whole: at a large cell font in a smaller font of its own.
    const QString fecha = DeCp1252(d.Texto1);
    p.save();
    AjustarFuenteAlAncho(p, fecha, 130);
    p.drawText(231, 122 + p.fontMetrics().ascent(), fecha);
    p.restore();
  } else if (c == RegDocumento::CuentaPuc && !e.Col(c).Oculta) {
    // The account's name, right-aligned against the card's right edge.
    p.fillRect(QRect(QPoint(434, 74), QPoint(785, 74 + H - 1)), info);
    p.setPen(TextoInfo());
    e.TextoEnCaja(p, QRect(435, 74, 350, H), DeCp1252(DescribirCampoDocumento(s, c).Texto1), 1);
  } else if (c == RegDocumento::Frente && !e.Col(c).Oculta && (s.Tipo() == DocIngresos || s.Tipo() == DocTraslados)) {
    // The other store, its name (its path when it has none) cut to the box as the path's
    // own field is; the box starts clear of the employee's box beside it, whose second
    // line it shares, and reaches the card's right side.
    const QString t = TextoCajaAlmacenMostrado(s);
    const QRect caja = RectCajaAlmacen(s);
    p.fillRect(caja, info);
    p.setPen(TextoInfo());
    Texto(caja.right() - fm.horizontalAdvance(t), caja.top(), t);
  } else if (c >= PrimeraColumnaRenglon && CampoDeColumna(c) == 1) {
    const int y = e.Col(c).YFicha;
    p.fillRect(QRect(121, y, 383, H - 1), formato);
    p.fillRect(QRect(586, y, 60, H - 1), formato);
    if (Recortado(e.CeldasEditor[0][size_t(c - 1)]).empty()) return;
    const DescripcionCampoDocumento d = DescribirCampoDocumento(s, c);
    p.setPen(ColorDesdeValor(e.ColorTextoEditor));
    Texto(121, y, Ajustar(DeCp1252(d.Texto1), 383, fm));
    Texto(586, y, Ajustar(DeCp1252(d.Texto3), 60, fm));
  } else if (c >= PrimeraColumnaRenglon && CampoDeColumna(c) == 4 && s.Opciones().CuartoEsCentro()) {
    // The centre's description beside its code.
    const int x = e.Col(c).XFicha + e.Col(c).Ancho + 4, y = e.Col(c).YFicha;
    p.fillRect(QRect(x, y, 241, H - 1), formato);
    if (Recortado(e.CeldasEditor[0][size_t(c - 1)]).empty()) return;
    p.setPen(ColorDesdeValor(e.ColorTextoEditor));
    Texto(x, y, Ajustar(DeCp1252(DescribirCampoDocumento(s, c).Texto1), 241, fm));
  }
}

// Orders and entries: the total cells, each line's value and the totals box.
void Totales(SesionDocumento& s, QPainter& p) {
  ModeloEditor& e = s.Editor();
  const int H = e.AltoRenglon;
  // The cells 9 to 12 follow the lines as the box does (the card shows the tax cell).
  for (int c = RegDocumento::Subtotal; c <= RegDocumento::Total; ++c) e.DibujarCampoFicha(p, c);
  p.setFont(e.FuenteCeldas());
  const int dec = Config().DecimalesDinero;
  const auto& fila = e.CeldasEditor[0];
  // Each figure whole inside its box, ending at x 847 (in a smaller letter when it is wide).
  auto Derecha = [&](int xIzquierda, int y, const QString& t) {
    DibujarTextoEntero(p, QRect(xIzquierda, y, 847 - xIzquierda, H), t, 1);
  };
  for (int k = 1; k <= RenglonesDocumento; ++k) {
    // The lines stand at fixed places, whatever the row height.
    const int y = e.Col(ColumnaRenglon(k, 1)).YFicha;
    p.fillRect(QRect(748, y, 100, H), ColorDesdeValor(Config().FondoFormato));
    const double v = ValorNumericoDocumento(fila[size_t(ColumnaRenglon(k, 2) - 1)]) *
                     ValorNumericoDocumento(fila[size_t(ColumnaRenglon(k, 3) - 1)]);
    p.setPen(ColorDesdeValor(e.ColorTextoEditor));
    Derecha(748, y, DeCp1252(FormatearCifra(v, dec)));
  }
  // Each total on the row of its caption, where the card places its cell (16 pixels apart).
  const int y0 = e.Col(RegDocumento::Subtotal).YFicha, paso = e.Col(RegDocumento::Descuento).YFicha - y0;
  p.fillRect(QRect(QPoint(749, y0 + 1), QPoint(847, y0 + 3 * paso + H + 1)), ColorDesdeValor(Config().FondoInfo));
  p.setPen(TextoInfo());
  for (int i = 0; i < 4; ++i)
    Derecha(749, e.Col(RegDocumento::Subtotal + i).YFicha,
            DeCp1252(FormatearCifra(ValorNumericoDocumento(fila[size_t(RegDocumento::Subtotal - 1 + i)]), dec)));
}

// The box of a text written at (x, y) on the info colour.
QRect CajaTexto(const QFontMetrics& fm, int x, int y, const QString& t) {
  return QRect(x - 2, y, fm.horizontalAdvance(t) + 4, fm.height());
}

// A text on a box of the info colour, in the colour that reads on it; the box.
QRect TextoEnCaja(QPainter& p, int x, int y, const QString& t) {
  const QFontMetrics fm(p.font());
  const QRect caja = CajaTexto(fm, x, y, t);
  p.fillRect(caja, ColorDesdeValor(Config().FondoInfo));
  p.setPen(TextoInfo());
  p.drawText(x, y + fm.ascent(), t);
  return caja;
}

// Where the card's position line starts: on Consecutivo's row, just after its box. The
// row above Consecutivo is the frame's top border, which the line would hide.
QPoint LugarPosicionFicha(const ModeloEditor& e) {
  const ColumnaEditor& consecutivo = e.Col(RegDocumento::Consecutivo);
  return {consecutivo.XFicha + consecutivo.Ancho + 6, consecutivo.YFicha};
}

}  // namespace

QString TextoPosicionFichaDocumento(const SesionDocumento& s) {
  const ModeloEditor& e = s.Editor();
  return QString::number(e.RegistroActual) + QStringLiteral(" / ") + QString::number(e.NumRegistros);
}

QRect RectPosicionFichaDocumento(const SesionDocumento& s) {
  const ModeloEditor& e = s.Editor();
  if (!Ficha(s) || e.NumColumnas() != NumColumnasDocumento) return {};
  const QPoint lugar = LugarPosicionFicha(e);
  return CajaTexto(QFontMetrics(e.FuenteCeldas()), lugar.x(), lugar.y(), TextoPosicionFichaDocumento(s));
}

void DibujarDocumento(SesionDocumento& s, QPainter& p, int renglon, int columna) {
  const ModeloEditor& e = s.Editor();
  if (e.CeldasEditor.empty() || e.NumColumnas() != NumColumnasDocumento) return;
  if (renglon > 0 && columna == RegDocumento::Frente) DibujarAlmacen(s, p, renglon);
  if (renglon == 0)
    for (int r = 1; r <= RenglonesConAlmacen(s); ++r) DibujarAlmacen(s, p, r);
  if (!Ficha(s)) return;
  p.setFont(e.FuenteCeldas());
  const int t = s.Tipo();
  const bool conTotales = t == DocOrdenes || t == DocEntradas;
  if (renglon > 0) {
    // One field redrawn: its box, and the totals after a line.
    InfoCampo(s, p, columna);
    if (conTotales && columna >= PrimeraColumnaRenglon) Totales(s, p);
    return;
  }
  // The position of the document: record, " / ", the count (the creation view's is one
  // beyond it), beside Consecutivo.
  const QFontMetrics fm(p.font());
  const QPoint lugar = LugarPosicionFicha(e);
  const QRect posicion = TextoEnCaja(p, lugar.x(), lugar.y(), TextoPosicionFichaDocumento(s));
  for (int c = 1; c <= NumColumnasDocumento; ++c) InfoCampo(s, p, c);
  if (conTotales) Totales(s, p);
  const auto& fila = e.CeldasEditor[0];
  if (Recortado(fila[size_t(RegDocumento::Anulado - 1)]) == "X") {
    QFont f = p.font();
    f.setBold(true);
    f.setUnderline(true);
    p.save();
    p.setFont(f);
    // After the position line when a long count reaches its place.
    TextoEnCaja(p, std::max(231, posicion.right() + 8), 72, QStringLiteral("ANULADA"));
    p.restore();
  }
  if (t != DocSolicitudes) {
    p.setPen(ColorDesdeValor(e.ColorTextoEditor));
    const int y = t == DocSalidas ? e.AltoRenglon + 91 : 90;
    p.drawText(870, y + fm.ascent(), DeCp1252(s.DocAsociadoActual));
  }
  if (t == DocSolicitudes && e.ModoEditor == Vista::Ficha && (s.EstadoEnvio == "E" || s.EstadoEnvio == "R")) {
    p.setPen(ColorDesdeValor(e.ColorTextoEditor));
    const QString linea = (s.EstadoEnvio == "E" ? QStringLiteral("ENVIADO [") : QStringLiteral("RECIBIDO [")) +
                          DeCp1252(s.CodigoEnvio) + QStringLiteral("] -> ") + DeCp1252(s.AlmacenEnvio);
    p.drawText(40, 711 + fm.ascent(), linea);
  }
}

}  // namespace velmara
