// The pick lists and the calendar of the contract and payment windows (Ctrl+Tab and the
// " Ventana " button): which list the current field opens, each list's columns, what a
// pick writes, and the copies of another contract's or payment's lines.
#include <QPoint>

#include "contracts/celdas_registro.h"
#include "contracts/registros_contrato.h"
#include "contracts/ventanas/ventana_registro.h"
#include "editor/modelo_ventana.h"
#include "kernel/configuracion.h"
#include "kernel/estado_proceso.h"
#include "kernel/indices_almacen.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"

namespace velmara {
namespace {

// The remembered places of the lists of these windows (the contracts list's is shared by
// both windows), kept while the program runs.
struct PosicionesRegistro {
  PosicionLista Contratos, Frentes;
};
// Built on first use, so it is ready whenever another initializer or a window asks for it. The
// reset registered below assigns to this same object, so the pointers to its members handed to the
// lists stay valid.
PosicionesRegistro& Posiciones() {
  static PosicionesRegistro p;
  return p;
}
// The constant exists for its initializer, which registers the reset at program start; its value
// is not read, hence maybe_unused.
[[maybe_unused]] const bool kPosicionesRegistradas =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "posiciones_listas_registro", [] { Posiciones() = {}; });

// Codes and record texts are held as CP1252 bytes; the messages need them as QString.
QString Q(std::string_view s) { return DeCp1252(s); }

CampoRegistro Campo(TipoRegistro t, int k) { return Diseno(t).Campo(k); }

}  // namespace

// Chooses by the current field, with the tests in order: line centre, date, concept, then the
// fields particular to the family. A field that matches none opens nothing and just reaches
// Sincronizar.
void LogicaVentanaRegistro::AbrirVentanaCampo() {
  ModeloEditor& e = Editor();
  const int c = e.ColumnaActual, inicio = CampoInicioRenglones(familia_);
  const bool ficha = e.ModoEditor != Vista::Tabla;
  // The even fields from 8 to 22, eight in all: 8, 10, 12 and so on; the odd ones between them
  // open no list here.
  const bool concepto = c >= 8 && c <= 22 && c % 2 == 0;
  // Lines take five fields, so the centres are inicio, inicio + 5, inicio + 10 and so on. In the
  // table view such a field still enters this branch but opens no list.
  const bool centro = c >= inicio && (c - inicio) % CamposPorRenglon == 0;
  if (centro) {
    if (ficha) ElegirCentro();
  } else if (c == 4 || (Contratos() && (c == 32 || c == 33))) {
    // The calendar just below the edit box.
    auto& s = ServiciosVentanasEditor();
    // Without a calendar service plugged in, the command ends here and the cell stays as it was.
    if (!s.PedirFecha) return;
    const QPoint ventana = Posicion ? Posicion() : QPoint();
    // The place adds up three origins: the window, the canvas inside it and the edit box inside
    // the canvas. The calendar starts from the text being typed, converted to CP1252.
    const std::string fecha = s.PedirFecha(ACp1252(e.Caja.Texto), ventana.x() + e.RectLienzo.x() + e.Caja.Rect.left() + 2,
                                           ventana.y() + e.RectLienzo.y() + e.Caja.Rect.bottom() + 3);
    // An empty answer means no date was chosen, so the cell is neither cleared nor flagged as
    // changed.
    if (fecha.empty()) return;
    // Rows and fields count from 1 and the cell vectors from 0, hence both subtractions: field 4
    // is at index 3. The date goes straight into the cells, not through GuardarCelda as the codes
    // of the lists do.
    e.CeldasEditor[size_t(e.RenglonCeldas(e.RegistroActual) - 1)][size_t(c - 1)] = fecha;
    e.CambiosPendientes = true;
    e.RefrescarEditor(0);
  } else if (concepto) {
    ElegirIndirecto();
  } else if (Contratos()) {
    // Offered in the creation view alone, because a pick here copies another contract's lines into
    // the record being created.
    if (c == 1 && e.ModoEditor == Vista::Creacion) ElegirContrato();
    else if (c == 3) ElegirProveedor();
  } else {
    // Here the contract list opens from either field in all views, since a pick links the payment
    // to a contract instead of copying one. The accounts list opens only if the window supplied
    // its command.
    if (c == 1 || c == 2) ElegirContrato();
    else if (c == 5 && comandos_.ListaCuentasPuc) comandos_.ListaCuentasPuc(*this);
    else if (c == 6) ElegirFrente();
  }
  Sincronizar();
}

// ---- The lists ----

void LogicaVentanaRegistro::MostrarListaRegistro(ParametrosVentana& p, int etiqueta, PosicionLista* posicion) {
  // The label travels with the callback and tells the lists apart; CodigoElegido switches on the
  // same numbers, so a list and its case must change together. `posicion` may be null for a list
  // whose place is not remembered.
  MostrarListaCampo(p, [this, etiqueta](const QString& texto) { EtiquetaVentana(etiqueta, texto); }, posicion);
}

// One list for two purposes, both under label 1: a contract window copies the pick, a payment
// window passes it to AsociarContrato.
void LogicaVentanaRegistro::ElegirContrato() {
  const QPoint v = Posicion ? Posicion() : QPoint();
  ParametrosVentana p = ParametrosListaCampo(v, QStringLiteral(" Contratos "), RutasAlmacen().RutaContratos, RegContrato::Largo, 4);
  auto C = [](int k) { return Campo(TipoRegistro::Contrato, k); };
  const QString numero = QStringLiteral("#######0.00");
  AgregarColumnaVentana(&p, C(1), QStringLiteral(" Código "), 80);
  AgregarColumnaVentana(&p, C(2), QStringLiteral(" No. Contrato "), 80);
  AgregarColumnaVentana(&p, C(3), QStringLiteral(" Contratista "), 80);
  AgregarColumnaVentana(&p, C(26), QStringLiteral(" Objeto "), 180);
  // A payment window also shows what has been paid and the net total, which help to choose the
  // contract to pay; a contract window shows the total value alone.
  if (Contratos()) {
    AgregarColumnaVentana(&p, C(7), QStringLiteral(" Valor Total"), 80, numero, 1);
  } else {
    AgregarColumnaVentana(&p, C(7), QStringLiteral(" Total Nominal "), 80, numero, 1);
    AgregarColumnaVentana(&p, C(25), QStringLiteral(" Total Neto "), 80, numero, 1);
    AgregarColumnaVentana(&p, C(6), QStringLiteral(" Pagado "), 80, numero, 1);
    AgregarColumnaVentana(&p, C(27), QStringLiteral(" M.O "), 40, QString(), 2);
  }
  AgregarColumnaVentana(&p, C(30), QStringLiteral(" Anulado "), 40, QString(), 2);
  AgregarColumnaVentana(&p, C(28), QStringLiteral(" Aprobado "), 40, QString(), 2);
  AgregarColumnaVentana(&p, C(29), QStringLiteral(" Cumplido "), 40, QString(), 2);
  AgregarColumnaVentana(&p, C(34), QStringLiteral(" Cerrado "), 40, QString(), 2);
  MostrarListaRegistro(p, 1, &Posiciones().Contratos);
}

// Label 3 means the contractor in a contract window, where the pick is accepted only while the
// cursor is on field 3. In a payment window the same number belongs to the payments list.
void LogicaVentanaRegistro::ElegirProveedor() {
  const QPoint v = Posicion ? Posicion() : QPoint();
  ParametrosVentana p = ParametrosListaCampo(v, QStringLiteral(" Proveedores/Contratistas "), RutasAlmacen().RutaProveedores,
                                        RegProveedor::Largo, 23);
  auto P = [](int k) { return Campo(TipoRegistro::Proveedor, k); };
  AgregarColumnaVentana(&p, P(RegProveedor::Codigo), QStringLiteral(" Código "), 80);
  AgregarColumnaVentana(&p, P(RegProveedor::Empresa), QStringLiteral(" Empresa "), 160);
  AgregarColumnaVentana(&p, P(RegProveedor::Telefono), QStringLiteral(" Teléfono"), 80, QString(), 1);
  AgregarColumnaVentana(&p, P(RegProveedor::Observaciones), QStringLiteral(" Observaciones"), 200);
  p.PermitirOrdenar = -1;
  MostrarListaRegistro(p, 3, &PosicionesListasVentanas().VentanaProveedores);
}

// Label 2 has the same meaning in both families: the pick fills the centre of the current line and
// CodigoElegido completes the rest of that line.
void LogicaVentanaRegistro::ElegirCentro() {
  const QPoint v = Posicion ? Posicion() : QPoint();
  ParametrosVentana p =
      ParametrosListaCampo(v, QStringLiteral(" Centros de Costos "), RutasAlmacen().RutaCentros, RegCentro::Largo, 2);
  auto C = [](int k) { return Campo(TipoRegistro::Centro, k); };
  AgregarColumnaVentana(&p, C(RegCentro::Codigo), QStringLiteral(" Código "), 80);
  AgregarColumnaVentana(&p, C(RegCentro::Descripcion), QStringLiteral(" Descripción "), 160);
  AgregarColumnaVentana(&p, C(RegCentro::Unidad), QStringLiteral(" Unidad "), 60);
  AgregarColumnaVentana(&p, C(RegCentro::Clasificacion), QStringLiteral(" Clasificación "), 80);
  AgregarColumnaVentana(&p, C(RegCentro::Cantidad), QStringLiteral(" Cantidad "), 80, QStringLiteral("#######0.00"), 1);
  AgregarColumnaVentana(&p, C(RegCentro::ValorUnitario), QStringLiteral(" Valor U "), 80, QStringLiteral("######,#####0"), 1);
  AgregarColumnaVentana(&p, C(RegCentro::ValorEjecutado), QStringLiteral(" Acumulado "), 80, QStringLiteral("#######0.00"), 1);
  // The list stays open: every pick fills one more line.
  p.CerrarAlElegir = 0;
  p.PermitirOrdenar = -1;
  MostrarListaRegistro(p, 2, &PosicionesListasVentanas().VentanaCentros);
}

// Serves the concept fields, the even ones from 8 to 22, in both families.
void LogicaVentanaRegistro::ElegirIndirecto() {
  const QPoint v = Posicion ? Posicion() : QPoint();
  ParametrosVentana p = ParametrosListaCampo(v, QStringLiteral(" Indirectos "), RutasAlmacen().RutaListaIKP, 30, 48);
  AgregarColumnaVentana(&p, {1, 25}, QStringLiteral(" Indirecto "), 180);
  // One name for one field: closes after the pick, no sorting.
  p.CerrarAlElegir = -1;
  p.PermitirOrdenar = 0;
  // Label 4 is already the accounts list in a payment window, so the concepts use 6 there. The
  // null pointer means this list's place is not remembered.
  MostrarListaRegistro(p, Contratos() ? 4 : 6, nullptr);
}

void LogicaVentanaRegistro::ElegirFrente() {
  ParametrosVentana p = ParametrosListaCampo(QPoint(), QStringLiteral(" Frentes del Almacén "), RutasAlmacen().RutaFrentes, 20, 40);
  const QPoint v = Posicion ? Posicion() : QPoint();
  // Placed by fixed distances from the window's corner instead of by the point given above: a
  // window at (10, 20) puts the list at (570, 120).
  p.IzquierdaVentana = 560 + v.x();
  p.ArribaVentana = 100 + v.y();
  p.TamanoFuenteVentana = p.TamanoFuenteTitulosVentana = 9;
  p.AyudaVentana = 0;
  AgregarColumnaVentana(&p, {1, 9}, QStringLiteral(" Frente "), 180);
  MostrarListaRegistro(p, 5, &Posiciones().Frentes);
}

// ---- What a pick writes ----

void LogicaVentanaRegistro::CodigoElegido(int etiqueta, const std::string& pick) {
  ModeloEditor& e = Editor();
  const int c = e.ColumnaActual, inicio = CampoInicioRenglones(familia_);
  // Tested again at the pick, because the centres list stays open and the cursor may have left the
  // centre field meanwhile; the pick is then ignored.
  const bool centro = c >= inicio && (c - inicio) % CamposPorRenglon == 0;
  bool aceptado = false;
  if (Contratos()) {
    switch (etiqueta) {
      case 1:
        // The copy does its own refresh, so `aceptado` stays false and the code is not written
        // into the cell as well.
        if (c == 1) CopiarContrato(pick);
        break;
      case 2: aceptado = centro; break;
      case 3: aceptado = c == 3; break;
      case 4: aceptado = true; break;
      // Kept for the window to use; no cell is written.
      case 6: ClavePlantillaElegida = pick; break;
      default: break;
    }
  } else {
    switch (etiqueta) {
      case 1:
        if ((c == 1 || c == 2) && comandos_.AsociarContrato) comandos_.AsociarContrato(*this, pick);
        break;
      case 2: aceptado = centro; break;
      // The pick names another payment whose lines are copied; as with a contract, the code itself
      // is not stored in the current field.
      case 3: CopiarPago(pick); break;
      case 4: aceptado = c == 5; break;
      case 5: aceptado = c == 6; break;
      case 6: aceptado = true; break;
      default: break;
    }
  }
  // Reached by refused picks and also by those already handled in the switch; neither may fall
  // through to the cell writing below.
  if (!aceptado) {
    Sincronizar();
    return;
  }
  // Stored before the description is drawn, since the box describes the code held in the current
  // record.
  e.GuardarCelda(pick, e.RegistroActual, c);
  if (dibujo_) dibujo_->DibujarDescripcionCampo(c, true);
  if (etiqueta == 2) {
    // The line takes the centre's description and unit value; the cursor goes to the next
    // line's centre (from the page's last line to its first).
    const TablaIndicesAlmacen& ix = IndicesAlmacen();
    // A code missing from the index, or a record that cannot be read, leaves the line's
    // description and value as they were; the cursor still moves on.
    const int32_t n = IndiceBuscarCodigo(ix.IndiceCentros, pick);
    std::string reg;
    if (n > 0 && LeerRegistro(RutasAlmacen().RutaCentros, RegCentro::Largo, n, &reg)) {
      const std::string descripcion(RecortarEspacios(LeerCampo(reg, Campo(TipoRegistro::Centro, RegCentro::Descripcion))));
      std::string valor(RecortarEspacios(LeerCampo(reg, Campo(TipoRegistro::Centro, RegCentro::ValorUnitario))));
      // The window may replace the centre's own unit value, for which it gets the whole centre
      // record.
      if (comandos_.ValorCentro) valor = comandos_.ValorCentro(*this, valor, reg);
      // Written whatever the fields' locks: the line's description and unit value are not typed.
      std::vector<std::string>& fila = e.CeldasEditor[size_t(e.RenglonCeldas(e.RegistroActual) - 1)];
      // `c` counts from 1 and the vector from 0, so index c is the next field. With the centre at
      // field 41, index 41 is field 42, the description, and index 43 is field 44, the unit value;
      // the quantity between them, field 43, is left alone.
      fila[size_t(c)] = descripcion;
      fila[size_t(c + 2)] = valor;
    }
    e.RangoRenglonesVisibles();
    // With 24 lines of 5 fields on a page, the last centre is 115 past the first; 5 more passes
    // the last visible field, 119 past it, and the cursor wraps to the top.
    e.ColumnaActual = c + CamposPorRenglon > e.UltimoCampoVisible ? e.PrimerCampoVisible : c + CamposPorRenglon;
  }
  // After the unit value is written, which the totals depend on, and before the refresh that draws
  // them.
  if (dibujo_) dibujo_->CalcularTotales();
  e.CambiosPendientes = true;
  e.RefrescarEditor(0);
  Sincronizar();
}

// Lists the file this window is editing, under label 3, so that a pick reaches CopiarPago.
void LogicaVentanaRegistro::MostrarListaPagos() {
  // Its place is kept between openings, for this list alone.
  static PosicionLista posicion;
  const QPoint v = Posicion ? Posicion() : QPoint();
  const bool laborales = tipoPago_ == 8;
  ParametrosVentana p = ParametrosListaCampo(v, laborales ? QStringLiteral(" Pagos de Mano de Obra ") : QStringLiteral(" Pagos Generales "),
                                        Editor().RutaArchivoActual, RegPago::Largo, 1);
  auto P = [](int k) { return Campo(TipoRegistro::Pago, k); };
  AgregarColumnaVentana(&p, P(RegPago::Consecutivo), QStringLiteral(" Consecutivo "), 80);
  AgregarColumnaVentana(&p, P(RegPago::PagoNo), QStringLiteral(" Pago No. "), 80);
  // The payment's contract, under the contractor's caption.
  AgregarColumnaVentana(&p, P(RegPago::Contrato), QStringLiteral(" Contratista "), 100);
  AgregarColumnaVentana(&p, {31, 10}, QStringLiteral(" Fecha "), 80, QString(8, u' '), 1);
  p.AccionFlechasVentana = Config().AccionFlechas;
  // Zero or a negative setting keeps the number of rows the parameters already have.
  if (Config().NumeroRenglonesVentanas > 0) p.RenglonesVentana = Config().NumeroRenglonesVentanas;
  MostrarListaRegistro(p, 3, &posicion);
}

// Opened from field 5 of a payment; its label 4 is accepted only while the cursor is still there.
void LogicaVentanaRegistro::MostrarListaCuentasPuc() {
  const QPoint v = Posicion ? Posicion() : QPoint();
  ParametrosVentana p = ParametrosListaCampo(v, QStringLiteral(" Cuentas P.U.C. "), RutaPuc(), 120, 3);
  AgregarColumnaVentana(&p, {1, 9}, QStringLiteral(" Código "), 80);
  AgregarColumnaVentana(&p, {11, 100}, QStringLiteral(" Cuenta "), 320);
  p.ExtensionExplorarVentana = QStringLiteral("DAT");
  p.FiltroExplorarVentana = QStringLiteral("Cuentas PUC (*.DAT)|*.DAT");
  p.AccionFlechasVentana = Config().AccionFlechas;
  if (Config().NumeroRenglonesVentanas > 0) p.RenglonesVentana = Config().NumeroRenglonesVentanas;
  // The accounts list shares its place with the employees list.
  MostrarListaRegistro(p, 4, &PosicionesListasVentanas().VentanaEmpleados);
}

// ---- Copies ----

void LogicaVentanaRegistro::CopiarContrato(const std::string& codigo) {
  // Upper-cased as QString and not byte by byte, so that accented letters and ñ change too. A code
  // that is not found ends the copy without a message.
  const int32_t n = IndiceBuscarCodigo(IndicesAlmacen().IndiceContratos, ACp1252(Q(codigo).toUpper()), 0);
  if (n <= 0) return;
  if (MsgBox(QStringLiteral("En realidad desea Copiar el \nel Contrato [") + Q(codigo) + QStringLiteral("] ?\n"),
             Msg::SiNo | Msg::Pregunta, QStringLiteral("Copiar un Contrato")) != RespSi)
    return;
  std::string reg;
  if (!LeerRegistro(RutasAlmacen().RutaContratos, RegContrato::Largo, n, &reg)) return;
  ModeloEditor& e = Editor();
  const DisenoRegistro& d = Diseno(TipoRegistro::Contrato);
  const int inicio = CampoInicioRenglones(familia_);
  // Starts at the first line field, so the header of the new contract, its code included, is not
  // touched.
  for (int k = inicio; k <= e.NumColumnas(); ++k) {
    // Place within the line, from 0 for the centre to 4 for the executed quantity: inicio + 7
    // gives 2, the quantity of the second line, and inicio + 9 gives 4, which is emptied.
    const int lugar = (k - inicio) % CamposPorRenglon;
    if (lugar == 2) continue;  // the new contract keeps its own quantities
    // The executed quantity belongs to the contract copied, not to the new one.
    e.CeldasEditor[0][size_t(k - 1)] = lugar == 4 ? std::string() : std::string(RecortarEspacios(LeerCampo(reg, d.Campo(k))));
  }
  // Only the cells have changed; the file is not written here, so the copy stays pending until the
  // record is saved.
  e.CambiosPendientes = true;
  e.RefrescarEditor(0);
}

// Copies the lines of another payment of the same kind over those in the cells, after a question.
// The header fields stay as they are.
void LogicaVentanaRegistro::CopiarPago(const std::string& codigo) {
  ModeloEditor& e = Editor();
  // The index has to be that of the window's own kind, because the number found is then read from
  // the editor's file.
  const IndiceCodigos& indice = tipoPago_ == 8 ? IndicesAlmacen().IndicePagosManoObra : IndicesAlmacen().IndicePagosGenerales;
  const int32_t n = IndiceBuscarCodigo(indice, ACp1252(Q(codigo).toUpper()), 0);
  if (n <= 0) return;
  if (MsgBox(QStringLiteral("En realidad desea copiar \nel Pago [") + Q(codigo) + QStringLiteral("] ?\n"),
             Msg::SiNo | Msg::Pregunta, QStringLiteral("Copiar un Pago")) != RespSi)
    return;
  const std::string reg = e.LeerRegistroEditor(n);
  if (reg.empty()) return;
  const DisenoRegistro& d = Diseno(TipoRegistro::Pago);
  // All five fields of a line are copied, quantities included, unlike CopiarContrato, which keeps
  // the quantities and empties the executed ones.
  for (int k = CampoInicioRenglones(familia_); k <= e.NumColumnas(); ++k)
    e.CeldasEditor[0][size_t(k - 1)] = std::string(RecortarEspacios(LeerCampo(reg, d.Campo(k))));
  e.CambiosPendientes = true;
  e.RefrescarEditor(0);
}

}  // namespace velmara
