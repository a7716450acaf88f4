// What the contract and payment cards draw over the editor's own: line totals, the
// totals panel, the description boxes beside coded fields, the Observaciones box and the
// "ANULADO" stamp.
#include <QPainter>
#include <algorithm>
#include <QRect>

#include "contracts/celdas_registro.h"
#include "contracts/ventanas/editor_registro.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/fechas.h"
#include "kernel/indices_almacen.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/servicios_cuadricula.h"
#include "kernel/textos.h"
#include "kernel/archivos.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/nombres_archivo.h"
#include "platform/dibujo_texto.h"

namespace velmara {
namespace {

QString Q(std::string_view s) { return DeCp1252(s); }

DisposicionFicha DisposicionContratos() {
  DisposicionFicha d;
  d.CampoObservaciones = 26;
  d.AltoCajaObservaciones = 126;
  d.YTotales = 558;
  // The mark's box with its caption under "Amortizar Auto".
  d.PosicionMarcaX = 816;
  d.PosicionMarcaY = 30;
  d.CampoAnulado = 30;
  d.CampoTotalNeto = 25;
  d.NumTotales = 11;
  d.UltimoCampoTotales = 24;
  d.XCajaCodigo = 211;
  d.YCajaCodigo = 108;
  d.AnchoCajaCodigo = 550;
  d.XCajaFecha = 855 - 90;
  d.YCajaFecha = 74;
  d.CamposImporte = {RegContrato::ValorAmortizado, RegContrato::ValorEjecutado, RegContrato::TotalNominal,
                     RegContrato::TotalNeto, RegContrato::Retegarantias};
  return d;
}

DisposicionFicha DisposicionPagos() {
  DisposicionFicha d;
  d.CampoObservaciones = 27;
  d.AltoCajaObservaciones = 94;
  d.YTotales = 542;
  // The mark's box with its caption left of "Aprobado", level with it (centred on the
  // toolbar's second row).
  d.PosicionMarcaX = 816;
  d.PosicionMarcaY = 26;
  d.CampoAnulado = 29;
  d.CampoTotalNeto = 26;
  d.NumTotales = 12;
  d.UltimoCampoTotales = 25;
  d.XCajaCodigo = 211;
  d.YCajaCodigo = 108;
  d.AnchoCajaCodigo = 590;
  d.XCajaFecha = 896 - 90;
  d.YCajaFecha = 74;
  d.XCajaCuenta = 896 - 90;
  d.YCajaCuenta = 90;
  d.AnchoCajaCuenta = 590;
  d.XCajaAnticipo = 421;
  d.YCajaAnticipo = 542;
  d.AnchoCajaAnticipo = 140;
  d.CamposImporte = {RegPago::TotalNominal, RegPago::TotalNeto};
  return d;
}

// A record of `largo` bytes of a file by its code in the index (exact case); "" when
// the code is not there.
std::string RegistroPorCodigo(const IndiceCodigos& indice, const QString& ruta, int largo, std::string_view codigo) {
  if (codigo.empty() || ruta.isEmpty()) return {};
  const int32_t n = IndiceBuscarCodigo(indice, std::string(codigo));
  std::string reg;
  if (n <= 0 || !LeerRegistro(ruta, largo, n, &reg)) return {};
  return reg;
}

QString CampoDe(const std::string& reg, TipoRegistro tipo, int campo) {
  return Q(RecortarEspacios(LeerCampo(reg, Diseno(tipo).Campo(campo))));
}

}  // namespace

const DisposicionFicha& DisposicionDe(FamiliaRegistro f) {
  static const DisposicionFicha contratos = DisposicionContratos(), pagos = DisposicionPagos();
  return f == FamiliaRegistro::Contratos ? contratos : pagos;
}

std::vector<CajaPieFicha> CajasPieFicha(FamiliaRegistro f, int H) {
  const DisposicionFicha& d = DisposicionDe(f);
  // The boxes beside the captions of the picture, which begin at the lines' left edge.
  constexpr int kXCaja = 242, kXTitulos = 38;
  const int ancho = d.AnchoTotalRenglon + 1;
  if (f == FamiliaRegistro::Contratos) return {{QStringLiteral("Anticipo"), QRect(kXCaja, H + 543, ancho, H), kXTitulos}};
  return {{QStringLiteral("Amortización"), QRect(kXCaja, 542, ancho, H), kXTitulos},
          {QStringLiteral("Retegarantías"), QRect(kXCaja, 542 + H, ancho, H), kXTitulos},
          {QStringLiteral("su suma"), QRect(kXCaja, 544 + 2 * H, ancho, H), kXCaja},
          {QStringLiteral("Anticipo"), QRect(d.XCajaAnticipo, d.YCajaAnticipo, d.AnchoCajaAnticipo, H - 1), d.XCajaAnticipo}};
}

DescripcionCampoRegistro DescripcionCodigoCampo(FamiliaRegistro f, int campo, const std::string& codigo) {
  DescripcionCampoRegistro d;
  const bool contratos = f == FamiliaRegistro::Contratos;
  const int inicio = CampoInicioRenglones(f);
  const TablaIndicesAlmacen& ix = IndicesAlmacen();
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  if (campo == 4 || (contratos && (campo == 32 || campo == 33))) {
    if (ValidarFecha(codigo)) d.Texto1 = Q(ConvertirFechaTexto(codigo));
    else if (!codigo.empty()) d.Texto1 = QStringLiteral("Fecha inválida");
  } else if (campo == 3 && contratos) {
    const std::string p = RegistroPorCodigo(ix.IndiceProveedores, rutas.RutaProveedores, RegProveedor::Largo, codigo);
    if (!p.empty())
      d.Texto1 = CampoDe(p, TipoRegistro::Proveedor, RegProveedor::Empresa) + QStringLiteral(" - ") +
                 CampoDe(p, TipoRegistro::Proveedor, RegProveedor::Identificacion);
  } else if (campo == 3) {
    const std::string k = RegistroPorCodigo(ix.IndiceContratos, rutas.RutaContratos, RegContrato::Largo, codigo);
    if (k.empty()) return d;
    auto C = [&](int n) { return CampoDe(k, TipoRegistro::Contrato, n); };
    QString anticipo = C(24);
    if (anticipo.contains(u'%'))
      anticipo += QStringLiteral(" = ") +
                  Q(FormatearCifra(ValorCelda(anticipo.toStdString()) * ValorCelda(C(7).toStdString()), Config().DecimalesDinero));
    const std::string p =
        RegistroPorCodigo(ix.IndiceProveedores, rutas.RutaProveedores, RegProveedor::Largo, std::string(RecortarEspacios(LeerCampo(k, Diseno(TipoRegistro::Contrato).Campo(3)))));
    if (p.empty()) return d;
    d.Texto1 = CampoDe(p, TipoRegistro::Proveedor, RegProveedor::Empresa) + QStringLiteral(" - Cto # ") + C(2) +
               QStringLiteral(": ") + C(26);
    d.Texto2 = anticipo;
  } else if (campo == 5 && !contratos) {
    const std::string c = RegistroPorCodigo(ix.IndicePuc, ResolverNombre(CarpetaConBarra(CarpetaPrograma()) + QStringLiteral("PUC.DAT")), 120, codigo);
    if (!c.empty()) d.Texto1 = Q(RecortarEspacios(LeerCampo(c, Diseno(TipoRegistro::CuentaPuc).Campo(2))));
  } else if (campo >= inicio && (campo - inicio) % CamposPorRenglon == 0) {
    const std::string c = RegistroPorCodigo(ix.IndiceCentros, rutas.RutaCentros, RegCentro::Largo, codigo);
    if (!c.empty()) {
      d.Texto1 = CampoDe(c, TipoRegistro::Centro, RegCentro::Descripcion);
      d.Texto2 = CampoDe(c, TipoRegistro::Centro, RegCentro::Unidad);
    }
  }
  return d;
}

DescripcionCampoRegistro DescripcionCampo(const ModeloEditor& e, FamiliaRegistro f, int campo) {
  if (e.CeldasEditor.empty() || campo < 1 || campo > e.NumColumnas()) return {};
  const std::string texto = const_cast<ModeloEditor&>(e).TextoCelda(e.ModoEditor == Vista::Tabla ? e.RegistroActual : 1, campo);
  // Whole: the card's box shows what fits, ending in "…".
  return DescripcionCodigoCampo(f, campo, std::string(RecortarEspacios(texto)));
}

VistaRegistro::VistaRegistro(ModeloEditor& e, FamiliaRegistro f, RolesEditorRegistro roles)
    : e_(e), familia_(f), roles_(std::move(roles)) {}

void VistaRegistro::CalcularTotales() {
  if (!roles_.Totales || e_.CeldasEditor.empty()) return;
  totales_.assign(size_t(Disposicion().NumTotales), 0.0);
  roles_.Totales(totales_);
}

DescripcionCampoRegistro VistaRegistro::Descripcion(int campo) const {
  return roles_.DescripcionCampo ? roles_.DescripcionCampo(campo) : DescripcionCampo(e_, familia_, campo);
}

bool VistaRegistro::CampoDeTotales(int campo) const {
  return (campo >= 8 && campo <= Disposicion().UltimoCampoTotales) || campo >= CampoInicioRenglones(familia_);
}

void VistaRegistro::Recuadro(QPainter& p, const QRect& r) { e_.RestaurarMarco(p, r); }

void VistaRegistro::TextoEn(QPainter& p, int x, int y, const QString& t) {
  if (!t.isEmpty()) p.drawText(x, y + p.fontMetrics().ascent(), t);
}

QRect VistaRegistro::RectIndicador(const QString& indicador) const {
  const QFontMetrics fm(e_.FuenteCeldas());
  return QRect(e_.Col(1).XFicha - 2, e_.Col(1).YFicha - e_.AltoRenglon - 1, fm.horizontalAdvance(indicador) + 4,
               fm.height());
}

QString VistaRegistro::TextoImporte(int campo) const {
  if (e_.CeldasEditor.empty() || campo < 1 || campo > e_.NumColumnas()) return {};
  const double v = ValorCelda(RecortarEspacios(e_.CeldasEditor[0][size_t(campo - 1)]));
  return v == 0 ? QString() : Q(FormatearCifra(v, Config().DecimalesDinero));
}

// An amount field as money, right-aligned over its cleared place.
void VistaRegistro::DibujarImporte(QPainter& p, int campo) {
  if (campo < 1 || campo > e_.NumColumnas() || e_.Col(campo).Oculta || e_.Col(campo).XFicha <= 0) return;
  const ColumnaEditor& c = e_.Col(campo);
  Recuadro(p, QRect(c.XFicha, c.YFicha, c.Ancho - 1, e_.AltoRenglon - 1));
  p.setPen(ColorDesdeValor(e_.ColorTextoEditor));
  DibujarTextoEntero(p, e_.CajaCifra(c.XFicha, c.YFicha, c.Ancho), TextoImporte(campo), 1);
}

void VistaRegistro::Dibujar(QPainter& p, int renglon, int columna) {
  if (e_.ModoEditor == Vista::Tabla || e_.CeldasEditor.empty()) return;
  const DisposicionFicha& d = Disposicion();
  const QColor cabecera = e_.ColorFondoInfo > 14099999 ? Qt::black : Qt::white;
  p.setFont(e_.FuenteCeldas());
  if (renglon > 0) {
    // Observaciones: the whole box, its text wrapped to the lines that fit.
    if (columna == d.CampoObservaciones) {
      const ColumnaEditor& c = e_.Col(columna);
      Recuadro(p, QRect(c.XFicha, c.YFicha, d.AnchoCajaObservaciones - 1, d.AltoCajaObservaciones - 1));
      const auto lineas = AjustarTextoAncho(Q(e_.TextoCelda(1, columna)), d.AnchoCajaObservaciones - 1, MedidorPintor(p));
      p.setPen(ColorDesdeValor(e_.ColorTextoEditor));
      const int caben = d.AltoCajaObservaciones / std::max(1, e_.AltoRenglon);
      for (int i = 0; i < int(lineas.size()) && i < caben; ++i) TextoEn(p, c.XFicha, c.YFicha + i * e_.AltoRenglon, lineas[size_t(i)]);
    }
    DibujarDescripcionCampo(p, columna, true);
    if (std::find(d.CamposImporte.begin(), d.CamposImporte.end(), columna) != d.CamposImporte.end())
      DibujarImporte(p, columna);
    return;
  }
  // The record indicator, one text line above field 1 on the frame's edge: on a box of the
  // info colour, in the header colour that reads on it, for an empty file ("1 / 0") as for
  // any other (over the editor's own writing of it).
  {
    const QString indicador = e_.NumRegistros == 0 ? QStringLiteral("1 / 0")
                                                   : QStringLiteral("%1 / %2").arg(e_.RegistroActual).arg(e_.NumRegistros);
    const QRect caja = RectIndicador(indicador);
    p.fillRect(caja, ColorDesdeValor(e_.ColorFondoInfo));
    p.setPen(cabecera);
    TextoEn(p, caja.x() + 2, caja.y(), indicador);
  }
  const int inicio = CampoInicioRenglones(familia_);
  e_.RangoRenglonesVisibles();
  for (int k = 1; k <= e_.NumColumnas(); ++k) {
    if (k >= inicio && (k < e_.PrimerCampoVisible || k > e_.UltimoCampoVisible)) continue;
    if (!e_.Col(k).Oculta) DibujarDescripcionCampo(p, k, false);
  }
  DibujarTotalesFicha(p);
  for (int campo : d.CamposImporte) DibujarImporte(p, campo);
  if (RecortarEspacios(e_.CeldasEditor[0][size_t(d.CampoAnulado - 1)]) == "X") {
    QFont f = e_.FuenteCeldas();
    f.setBold(true);
    f.setUnderline(true);
    p.setFont(f);
    // On the info colour, in the colour that reads on it, wherever the stamp falls.
    const QString anulado = QStringLiteral("ANULADO");
    p.fillRect(QRect(d.PosicionAnuladoX - 2, d.PosicionAnuladoY, p.fontMetrics().horizontalAdvance(anulado) + 4,
                     p.fontMetrics().height()),
               ColorDesdeValor(e_.ColorFondoInfo));
    p.setPen(cabecera);
    TextoEn(p, d.PosicionAnuladoX, d.PosicionAnuladoY, anulado);
    p.setFont(e_.FuenteCeldas());
  }
}

void VistaRegistro::DibujarDescripcionCampo(int campo, bool conTotales) {
  if (e_.ModoEditor == Vista::Tabla || e_.CeldasEditor.empty()) return;
  QPainter p(&e_.Lienzo);
  p.setFont(e_.FuenteCeldas());
  DibujarDescripcionCampo(p, campo, conTotales);
}

void VistaRegistro::DibujarDescripcionCampo(QPainter& p, int campo, bool conTotales) {
  if (e_.ModoEditor == Vista::Tabla || e_.CeldasEditor.empty() || campo < 1 || campo > e_.NumColumnas()) return;
  const DisposicionFicha& d = Disposicion();
  const bool contratos = familia_ == FamiliaRegistro::Contratos;
  const int inicio = CampoInicioRenglones(familia_);
  const int H = e_.AltoRenglon;
  const QColor info = ColorDesdeValor(e_.ColorFondoInfo);
  const QColor tinta = e_.ColorFondoInfo > 14099999 ? Qt::black : Qt::white;
  // A header box: filled with the info colour, its text in the colour that reads on it,
  // ending in "…" when it does not fit (the tooltip tells it whole).
  auto Caja = [&](int x, int y, int ancho, const QString& t, bool derecha) {
    p.fillRect(QRect(x, y, ancho, H - 1), info);
    p.setPen(tinta);
    e_.TextoEnCaja(p, QRect(x, y, ancho, H - 1), t, derecha ? 1 : 0);
  };
  if (campo == 3) {
    const DescripcionCampoRegistro t = Descripcion(3);
    Caja(d.XCajaCodigo, d.YCajaCodigo, d.AnchoCajaCodigo, t.Texto1, false);
    if (!contratos) {
      // The contract's advance is a figure: whole, in a smaller letter when it is long.
      const QRect caja(d.XCajaAnticipo, d.YCajaAnticipo, d.AnchoCajaAnticipo, H - 1);
      p.fillRect(caja, info);
      p.setPen(tinta);
      DibujarTextoEntero(p, caja, t.Texto2, 0);
    }
  } else if (campo == 4) {
    // The date in words shows whole: at a large cell font in a smaller font of its own.
    const QString fecha = Descripcion(4).Texto1;
    const int x = d.XCajaFecha - d.AnchoCajaFecha - 1, ancho = d.AnchoCajaFecha + 1;
    p.fillRect(QRect(x, d.YCajaFecha, ancho, H - 1), info);
    p.save();
    AjustarFuenteAlAncho(p, fecha, ancho);
    p.setPen(tinta);
    TextoEn(p, x + ancho - p.fontMetrics().horizontalAdvance(fecha), d.YCajaFecha, fecha);
    p.restore();
  } else if (campo == 5 && !contratos) {
    Caja(d.XCajaCuenta - d.AnchoCajaCuenta - 1, d.YCajaCuenta, d.AnchoCajaCuenta + 1, Descripcion(5).Texto1, true);
  } else if (campo >= inicio && (campo - inicio) % CamposPorRenglon == 0) {
    const int lugar = e_.LugarEnFicha(campo);
    if (lugar == 0) return;
    const int y = e_.Col(lugar).YFicha;
    Recuadro(p, QRect(d.XCajaUnidad, y, d.AnchoCajaUnidad, H - 1));
    if (!RecortarEspacios(e_.CeldasEditor[0][size_t(campo - 1)]).empty()) {
      p.setPen(ColorDesdeValor(e_.ColorTextoEditor));
      TextoEn(p, d.XCajaUnidad, y, e_.RecortarTextoLienzo(Descripcion(campo).Texto2, d.AnchoCajaUnidad));
    }
  }
  if (conTotales && CampoDeTotales(campo)) {
    CalcularTotales();
    DibujarTotalesFicha(p);
  }
}

void VistaRegistro::DibujarTotalesFicha(QPainter& p) {
  if (e_.ModoEditor == Vista::Tabla || e_.CeldasEditor.empty()) return;
  const DisposicionFicha& d = Disposicion();
  const bool contratos = familia_ == FamiliaRegistro::Contratos;
  const int H = e_.AltoRenglon, decimales = Config().DecimalesDinero;
  // Each figure whole inside its box (in a smaller letter when it is wide), right-aligned
  // to the box's end: the line values and the panel's column end at x derecha, the boxes
  // beside the advance at finCaja.
  auto Cifra = [&](int x, int fin, int y, const QString& t) { DibujarTextoEntero(p, QRect(x, y, fin - x, H), t, 1); };
  DibujarImporte(p, d.CampoTotalNominal);
  DibujarImporte(p, d.CampoTotalNeto);
  // The value of each line on the page, quantity by unit value ("---" when nothing).
  p.setPen(ColorDesdeValor(e_.ColorTextoEditor));
  e_.RangoRenglonesVisibles();
  for (int f = e_.PrimerCampoVisible; f + 3 <= e_.UltimoCampoVisible; f += CamposPorRenglon) {
    const int lugar = e_.LugarEnFicha(f);
    if (lugar == 0) continue;
    const int y = e_.Col(lugar).YFicha;
    Recuadro(p, QRect(d.XTotalRenglon, y, d.AnchoTotalRenglon, H));
    const double v = ValorCelda(e_.TextoCelda(1, f + 2)) * ValorCelda(e_.TextoCelda(1, f + 3));
    Cifra(d.XTotalRenglon + 1, d.XTotalRenglon + d.AnchoTotalRenglon - 1, y, Q(FormatearCifra(v, decimales)));
  }
  // The totals panel and the boxes beside the advance.
  const QColor info = ColorDesdeValor(e_.ColorFondoInfo);
  p.fillRect(QRect(d.XTotalRenglon + 1, d.YTotales + 1, d.AnchoTotalRenglon - 1, 10 * H + 8), info);
  const std::vector<CajaPieFicha> pie = CajasPieFicha(familia_, H);
  const int xCaja = pie.front().Caja.left(), finCaja = xCaja + d.AnchoTotalRenglon;
  const int xPanel = d.XTotalRenglon + 1, derecha = d.XTotalRenglon + d.AnchoTotalRenglon - 1;
  // The boxes of the totals beside the panel (the payment's advance is its contract's, drawn
  // with the contract).
  for (const CajaPieFicha& c : pie)
    if (c.Caja.left() == xCaja) p.fillRect(c.Caja, info);
  if (totales_.empty()) return;
  p.setPen(e_.ColorFondoInfo > 14099999 ? Qt::black : Qt::white);
  QString caja10, caja11;
  int fila = 0;
  for (int n = 1; n <= d.NumTotales && size_t(n) <= totales_.size(); ++n) {
    const QString t = Q(FormatearCifra(totales_[size_t(n - 1)], decimales));
    if (n == 10) {
      caja10 = t;
      Cifra(xCaja, finCaja, pie[0].Caja.top(), t);
    } else if (n == 11 && !contratos) {
      caja11 = t;
      Cifra(xCaja, finCaja, pie[1].Caja.top(), t);
    } else {
      Cifra(xPanel, derecha, d.YTotales + fila * (H + 1), t);
      ++fila;
    }
  }
  if (!contratos) {
    // Under the two boxes, their sum with the Total Neto, each as shown.
    const double s = ConvertirEnNumero(e_.TextoCelda(1, d.CampoTotalNeto)) + ConvertirEnNumero(caja10.toStdString()) +
                     ConvertirEnNumero(caja11.toStdString());
    Cifra(xCaja, finCaja, pie[2].Caja.top(), Q(FormatearCifra(s, decimales)));
  }
}

}  // namespace velmara
