// The pick lists of the document window (Ctrl+Tab): which list the current column opens,
// each list's columns, the calendar, the destination store of a transfer, and what a pick
// answered through its label writes into the document.
#include <QDir>
#include <QFileInfo>
#include <QPoint>

#include "documents/celdas_documento.h"
#include "documents/registros_documento.h"
#include "documents/sesion_documento.h"
#include "editor/modelo_ventana.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/estado_proceso.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"
#include "platform/dialogo_archivo.h"
#include "platform/mensajes.h"

namespace velmara {

namespace {

// The remembered places of the lists only this window opens, kept while the program
// runs; the requisitions, orders and entries lists share one.
struct PosicionesDocumento {
  // Each member is handed by address to the list that uses it, so a list reopens where it was
  // left. Only lists private to this window belong here; insumos, suppliers and centres use
  // PosicionesListasVentanas() instead.
  PosicionLista Cuentas, Documentos, Sectores, Frentes, Subtipos, TiposIva;
};
// Built on first call, so it exists whenever it is asked for, whatever order the program's files
// are initialised in.
PosicionesDocumento& Posiciones() {
  static PosicionesDocumento p;
  return p;
}
// The full path of the store last chosen as a transfer's destination, in cp1252; empty until one
// is chosen.
std::string& UltimoDestino() {
  static std::string d;
  return d;
}
// The constant exists only so that the registration runs at start-up; its value is not read. The
// reset puts the list places back to their defaults and forgets the last destination, so a new
// field of this kind of state must be cleared here too.
[[maybe_unused]] const bool kEstadoRegistrado = EstadoProceso::Registrar(CapaEstado::Ventanas, "listas_documento", [] {
  Posiciones() = {};
  UltimoDestino().clear();
});

CampoRegistro Campo(TipoRegistro t, int k) { return Diseno(t).Campo(k); }

// Shared by the balance and quantity columns of the insumos list; the computed Restante column
// carries its own format because the formula is written inside it.
const QString kNumero = QStringLiteral("######0.00");

}  // namespace

// Hands out the variable itself, not a copy: what a caller writes here decides the folder where
// VentanaAlmacenes opens next.
std::string& UltimoAlmacenDestino() { return UltimoDestino(); }

// ---- Ctrl+Tab ----

void SesionDocumento::AbrirListaColumnaDocumento() {
  // Columns count from 1. The fixed columns are matched by their RegDocumento number and the line
  // columns by their field within the line, so the fixed tests must come first.
  ModeloEditor& e = Editor();
  const int c = e.ColumnaActual, t = o_.Tipo;
  const bool tabla = e.ModoEditor == Vista::Tabla;
  if (c == 1 || c == 2) {
    // In the table view the first two columns open nothing, and this return also skips the closing
    // Sincronizar.
    if (tabla) return;
    switch (t) {
      case DocOrdenes: ListaBaseDocumento(DocSolicitudes); break;
      case DocEntradas: ListaBaseDocumento(DocOrdenes); break;
      case DocSalidas:
        if (!Config().AsociarSalidasEntradas) {
          ListaBaseDocumento(DocSolicitudes);
          break;
        }
        // Ctrl+Tab inside the list turns to the other base list.
        for (;;) {
          // Cleared before every round, or the Ctrl+Tab answer of the previous one would be read
          // again and the lists would go on alternating. Any other answer, a pick or a closed
          // list, ends the loop. BaseSalida 2 shows the entries and anything else the
          // requisitions; since it is changed only on Ctrl+Tab, the next opening starts with the
          // list last shown.
          CodigoTraido.clear();
          ListaBaseDocumento(BaseSalida == 2 ? DocEntradas : DocSolicitudes);
          if (CodigoTraido.trimmed() != kRespuestaControlTab) break;
          BaseSalida = BaseSalida == 2 ? 1 : 2;
        }
        // The answer was needed only to control the loop; a pick is dealt with under label 3 in
        // CodigoElegido.
        CodigoTraido.clear();
        break;
      case DocTraslados:
        // A transfer can take a requisition as its base only while it is being created; in other
        // views the key does nothing here.
        if (e.ModoEditor == Vista::Creacion) ListaBaseDocumento(DocSolicitudes);
        break;
      default: break;
    }
  } else if (c == RegDocumento::ProveedorEmpleado) {
    // Orders and entries name a supplier; requisitions, exits and transfers an employee; kind 3
    // opens no list. Both lists answer with label 1, since they fill the same column.
    if (t == DocOrdenes || t == DocEntradas) ListaProveedoresDocumento();
    else if (t != DocIngresos) ListaEmpleadosDocumento();
  } else if (c == RegDocumento::Fecha || c == RegDocumento::FechaEntrega) {
    CalendarioDocumento();
  } else if (c == RegDocumento::CuentaPuc) {
    // Sectors and accounts are alternatives for one column, so both answer with label 5.
    if (o_.EdicionEspecial) ListaSectoresDocumento();
    else ListaCuentasPucDocumento();
  } else if (c == RegDocumento::Frente) {
    // The same column holds a front in an exit and the path of the destination store in a
    // transfer, which is why one opens a list and the other a file dialog.
    if (t == DocSalidas) ListaFrentesDocumento();
    else if (t == DocTraslados) VentanaAlmacenes();
  } else if (c == RegDocumento::Subtipo) {
    ListaSubtiposDocumento();
  } else if (c == RegDocumento::TipoIva) {
    ListaTiposIvaDocumento();
  } else if (c >= PrimeraColumnaRenglon && !tabla) {
    // Only two fields of a line have a list: 1, the insumo, and 4 when the session uses it for a
    // cost centre. Kind 3 has no insumo list.
    const int f = CampoDeColumna(c);
    if (f == 1 && t != DocIngresos) ListaInsumosDocumento();
    else if (f == 4 && o_.CuartoEsCentro()) ListaCentrosDocumento();
  }
  Sincronizar();
}

void SesionDocumento::CalendarioDocumento() {
  ModeloEditor& e = Editor();
  auto& s = ServiciosVentanasEditor();
  // The calendar is a service that may not be installed, and without cells there is nowhere to put
  // the date.
  if (!s.PedirFecha || e.CeldasEditor.empty()) return;
  // Just under the edit box.
  const QPoint ventana = Posicion ? Posicion() : QPoint();
  // The box is placed relative to the canvas and the canvas relative to the window, so the three
  // offsets are added up. With the window at x 100, the canvas at 20 and the box's left at 50, the
  // calendar opens at 172.
  const std::string fecha = s.PedirFecha(ACp1252(e.Caja.Texto), ventana.x() + e.RectLienzo.x() + e.Caja.Rect.left() + 2,
                                         ventana.y() + e.RectLienzo.y() + e.Caja.Rect.bottom() + 3);
  // An empty answer means no date was chosen; the cell and the pending-changes mark stay as they
  // were.
  if (fecha.empty()) return;
  // Columns count from 1 and the row's cells from 0, hence the subtraction.
  Fila(e.RegistroActual)[size_t(e.ColumnaActual - 1)] = fecha;
  e.CambiosPendientes = true;
  e.RefrescarEditor(0);
}

void SesionDocumento::VentanaAlmacenes() {
  ModeloEditor& e = Editor();
  // Starts in the folder of the last destination, or the data folder.
  QString valor;
  // absolutePath drops the file name and the final slash, so the slash is put back: a last
  // destination /datos/norte/a.dat starts the dialog in /datos/norte/.
  if (!UltimoDestino().empty()) valor = QFileInfo(DeCp1252(UltimoDestino())).absolutePath() + u'/';
  // Leaving the dialog without a file changes neither the document nor the remembered destination.
  if (!ElegirArchivo(19, &valor, Config().DirectorioDatos) || valor.isEmpty()) return;
  // The path keeps the case the user gave it: files are found by their exact names.
  UltimoDestino() = ACp1252(valor);
  // The cell receives the same cp1252 text that was just remembered.
  e.GuardarCelda(UltimoDestino(), e.RegistroActual, e.ColumnaActual);
  e.CambiosPendientes = true;
  e.RefrescarEditor(0);
}

// ---- The lists ----

void SesionDocumento::MostrarListaDocumento(ParametrosVentana& p, int etiqueta, PosicionLista* posicion) {
  // The callback holds a bare pointer to this session, so the session must outlive the list it
  // opens. The label is the only thing that tells CodigoElegido which list answered; a new list
  // needs a number of its own there unless it fills the same column as another.
  MostrarListaCampo(p, [this, etiqueta](const QString& texto) { EtiquetaVentana(etiqueta, texto); }, posicion);
}

// Without a position callback the lists are placed from (0, 0).
QPoint SesionDocumento::Origen() const { return Posicion ? Posicion() : QPoint(); }

void SesionDocumento::ListaInsumosDocumento() {
  // The record length must be the one of the file given beside it, since the column positions are
  // counted within a record of that length.
  ParametrosVentana p =
      ParametrosListaCampo(Origen(), QStringLiteral(" Insumos "), RutasAlmacen().RutaInsumos, RegInsumo::Largo, 16);
  auto I = [](int k) { return Campo(TipoRegistro::Insumo, k); };
  AgregarColumnaVentana(&p, I(RegInsumo::Codigo), QStringLiteral(" Código "), 80);
  AgregarColumnaVentana(&p, I(RegInsumo::Descripcion), QStringLiteral(" Descripcion "), 200);
  AgregarColumnaVentana(&p, I(RegInsumo::Unidad), QStringLiteral(" Unidad "), 60);
  AgregarColumnaVentana(&p, I(RegInsumo::Clasificacion), QStringLiteral(" Clasif "), 80);
  AgregarColumnaVentana(&p, I(RegInsumo::Saldo), QStringLiteral(" Saldo "), 80, kNumero, 1);
  const bool cantidades = Config().CantidadesVentanaInsumos != 0;
  // The order of the columns matters: with this one present it is the sixth and the quantity of
  // the document's kind the seventh, the numbers the Restante formula names. A column inserted
  // before them would make that formula subtract the wrong pair. For 100 in the work and 30
  // issued, it shows 70.
  if (cantidades) AgregarColumnaVentana(&p, I(RegInsumo::CantidadObra), QStringLiteral(" Cant Obra "), 80, kNumero, 1);
  switch (o_.Tipo) {
    case DocSolicitudes: AgregarColumnaVentana(&p, I(RegInsumo::Solicitudes), QStringLiteral(" Solicitado "), 80, kNumero, 1); break;
    case DocOrdenes: AgregarColumnaVentana(&p, I(RegInsumo::Ordenes), QStringLiteral(" Ordenado "), 80, kNumero, 1); break;
    case DocEntradas: AgregarColumnaVentana(&p, I(RegInsumo::Entradas), QStringLiteral(" Recibido "), 80, kNumero, 1); break;
    // Exits and transfers both come here and show the issued quantity.
    default: AgregarColumnaVentana(&p, I(RegInsumo::Salidas), QStringLiteral(" Consumido "), 80, kNumero, 1); break;
  }
  // What is left of the work's quantity: column 6 less column 7.
  if (cantidades) AgregarColumnaVentana(&p, {1, 1}, QStringLiteral(" Restante "), 80, QStringLiteral("#######.###@6,7,-"), 1);
  // The list stays open: every pick fills one more line.
  p.CerrarAlElegir = 0;
  p.PermitirOrdenar = -1;
  MostrarListaDocumento(p, 2, &PosicionesListasVentanas().VentanaInsumos);
}

void SesionDocumento::ListaProveedoresDocumento() {
  ParametrosVentana p = ParametrosListaCampo(Origen(), QStringLiteral(" Proveedores "), RutasAlmacen().RutaProveedores,
                                        RegProveedor::Largo, 23);
  auto P = [](int k) { return Campo(TipoRegistro::Proveedor, k); };
  AgregarColumnaVentana(&p, P(RegProveedor::Codigo), QStringLiteral(" Código "), 80);
  AgregarColumnaVentana(&p, P(RegProveedor::Empresa), QStringLiteral(" Empresa "), 160);
  AgregarColumnaVentana(&p, P(RegProveedor::Telefono), QStringLiteral(" Teléfono"), 80, QString(), 1);
  AgregarColumnaVentana(&p, P(RegProveedor::Identificacion), QStringLiteral(" ID (NIT/RFC) "), 80, QString(), 1);
  AgregarColumnaVentana(&p, P(RegProveedor::Observaciones), QStringLiteral(" Observaciones"), 200);
  p.PermitirOrdenar = -1;
  MostrarListaDocumento(p, 1, &PosicionesListasVentanas().VentanaProveedores);
}

void SesionDocumento::ListaEmpleadosDocumento() {
  ParametrosVentana p =
      ParametrosListaCampo(Origen(), QStringLiteral(" Empleados "), RutasAlmacen().RutaEmpleados, RegEmpleado::Largo, 18);
  auto E = [](int k) { return Campo(TipoRegistro::Empleado, k); };
  AgregarColumnaVentana(&p, E(RegEmpleado::Codigo), QStringLiteral(" Código "), 80);
  AgregarColumnaVentana(&p, E(RegEmpleado::Nombres), QStringLiteral(" Nombres "), 160);
  AgregarColumnaVentana(&p, E(RegEmpleado::Apellidos), QStringLiteral(" Apellidos "), 160);
  AgregarColumnaVentana(&p, E(RegEmpleado::Cargo), QStringLiteral(" Cargo "), 160);
  p.PermitirOrdenar = -1;
  MostrarListaDocumento(p, 1, &Posiciones().Cuentas);
}

void SesionDocumento::ListaCentrosDocumento() {
  ParametrosVentana p =
      ParametrosListaCampo(Origen(), QStringLiteral(" Centros de Costos "), RutasAlmacen().RutaCentros, RegCentro::Largo, 14);
  // Moved 120 to the right of where the other lists open.
  p.IzquierdaVentana = Origen().x() + 120;
  auto C = [](int k) { return Campo(TipoRegistro::Centro, k); };
  AgregarColumnaVentana(&p, C(RegCentro::Codigo), QStringLiteral(" Código "), 80);
  AgregarColumnaVentana(&p, C(RegCentro::Descripcion), QStringLiteral(" Descripción "), 160);
  AgregarColumnaVentana(&p, C(RegCentro::Unidad), QStringLiteral(" Unidad "), 60);
  AgregarColumnaVentana(&p, C(RegCentro::Clasificacion), QStringLiteral(" Clasificación "), 80);
  AgregarColumnaVentana(&p, C(RegCentro::CuentaSalida), QStringLiteral(" Cuenta Salida "), 80);
  // Picking centres line after line keeps it open; a centre for the budget's resources closes it.
  p.CerrarAlElegir = EligiendoCentroCarga ? -1 : 0;
  p.PermitirOrdenar = -1;
  // Label 7 serves both uses of the list; CodigoElegido looks at EligiendoCentroCarga to know
  // whether the centre goes into the line or back to the caller.
  MostrarListaDocumento(p, 7, &PosicionesListasVentanas().VentanaCentros);
}

void SesionDocumento::ListaBaseDocumento(int tipo) {
  QString titulo;
  int numero = 0;
  switch (tipo) {
    case DocSolicitudes: titulo = QStringLiteral(" Solicitudes de Insumos"), numero = 25; break;
    case DocOrdenes: titulo = QStringLiteral(" Ordenes de Compra "), numero = 19; break;
    case DocEntradas: titulo = QStringLiteral(" Entradas de Almacén "), numero = 17; break;
    // Only kinds 1, 2 and 4 can be a base; for any other no window opens.
    default: return;
  }
  ParametrosVentana p = ParametrosListaCampo(Origen(), titulo, RutaDocumentosTipo(tipo), RegDocumento::Largo, numero);
  auto D = [](int k) { return Campo(TipoRegistro::Documento, k); };
  const bool entradas = tipo == DocEntradas;
  AgregarColumnaVentana(&p, D(RegDocumento::Consecutivo),
                        entradas ? QStringLiteral(" Consecutivo ") : QStringLiteral(" Consecutivo  "), 80);
  AgregarColumnaVentana(&p, D(RegDocumento::Referencia), entradas ? QStringLiteral(" Remisión ") : QStringLiteral(" Referencia "), 80);
  AgregarColumnaVentana(&p, D(RegDocumento::ProveedorEmpleado),
                        tipo == DocSolicitudes ? QStringLiteral(" Empleado ") : QStringLiteral(" Proveedor "), 100);
  AgregarColumnaVentana(&p, D(RegDocumento::Fecha), QStringLiteral(" Fecha "), 80, QString(), 1);
  // This method sets no filter by state: annulled, approved and fulfilled are shown as columns for
  // the user to judge by.
  AgregarColumnaVentana(&p, D(RegDocumento::Anulado), QStringLiteral(" Anulada "), 40, QString(), 2);
  AgregarColumnaVentana(&p, D(RegDocumento::Aprobado), QStringLiteral(" Aprobada "), 40, QString(), 2);
  AgregarColumnaVentana(&p, D(RegDocumento::Cumplido), QStringLiteral(" Cumplida "), 40, QString(), 2);
  if (tipo == DocOrdenes) AgregarColumnaVentana(&p, D(RegDocumento::Cerrado), QStringLiteral(" Cerrada "), 40, QString(), 2);
  MostrarListaDocumento(p, 3, &Posiciones().Documentos);
}

void SesionDocumento::ListaCuentasPucDocumento() {
  // The path comes from an optional service; when it is not set the list is given an empty path.
  // The sectors, subtypes and IVA lists do the same.
  const auto& ruta = ServiciosDocumentos().RutaPuc;
  ParametrosVentana p = ParametrosListaCampo(Origen(), QStringLiteral(" Cuentas P.U.C. "), ruta ? ruta() : QString(), 120, 20);
  AgregarColumnaVentana(&p, {1, 9}, QStringLiteral(" Código "), 80);
  // Column fields are a start, counted from 1, and a length: the code takes bytes 1 to 9, byte 10
  // is skipped and the name takes 11 to 110 of the 120-byte record.
  AgregarColumnaVentana(&p, {11, 100}, QStringLiteral(" Cuenta "), 320);
  MostrarListaDocumento(p, 5, &Posiciones().Cuentas);
}

void SesionDocumento::ListaSectoresDocumento() {
  const auto& ruta = ServiciosDocumentos().RutaSectores;
  ParametrosVentana p = ParametrosListaCampo(Origen(), QStringLiteral(" Sectores "), ruta ? ruta() : QString(), 120, 21);
  AgregarColumnaVentana(&p, {1, 9}, QStringLiteral(" Código "), 60);
  AgregarColumnaVentana(&p, {10, 100}, QStringLiteral(" Sector "), 200);
  MostrarListaDocumento(p, 5, &Posiciones().Sectores);
}

void SesionDocumento::ListaFrentesDocumento() {
  ParametrosVentana p =
      ParametrosListaCampo(QPoint(), QStringLiteral(" Frentes del Almacén "), RutasAlmacen().RutaFrentes, 20, 40);
  // Placed by hand instead of through the origin argument: with the window at (200, 150) the list
  // opens at (760, 250).
  p.IzquierdaVentana = Origen().x() + 560;
  p.ArribaVentana = Origen().y() + 100;
  p.TamanoFuenteVentana = p.TamanoFuenteTitulosVentana = 9;
  AgregarColumnaVentana(&p, {1, 9}, QStringLiteral(" Frente "), 180);
  MostrarListaDocumento(p, 8, &Posiciones().Frentes);
}

void SesionDocumento::ListaSubtiposDocumento() {
  const auto& ruta = ServiciosDocumentos().RutaSubtipos;
  ParametrosVentana p =
      ParametrosListaCampo(Origen(), QStringLiteral(" Subtipos de Documento "), ruta ? ruta() : QString(), 110, 22);
  AgregarColumnaVentana(&p, {1, 5}, QStringLiteral(" Código "), 40);
  AgregarColumnaVentana(&p, {6, 100}, QStringLiteral(" Subtipo "), 200);
  MostrarListaDocumento(p, 6, &Posiciones().Subtipos);
}

void SesionDocumento::ListaTiposIvaDocumento() {
  const auto& ruta = ServiciosDocumentos().RutaTiposIva;
  ParametrosVentana p = ParametrosListaCampo(Origen(), QStringLiteral(" Tipos de Iva "), ruta ? ruta() : QString(), 70, 26);
  AgregarColumnaVentana(&p, {1, 9}, QStringLiteral(" Código "), 40);
  AgregarColumnaVentana(&p, {10, 60}, QStringLiteral(" Tipo Iva "), 200);
  MostrarListaDocumento(p, 4, &Posiciones().TiposIva);
}

void SesionDocumento::ListaPlantillasInsumos() {
  ParametrosVentana p = ParametrosListaCampo(Origen(), QStringLiteral(" Plantillas de Insumos "),
                                        RutasAlmacen().RutaPlantillasInsumos, RegDocumento::Largo, 50);
  AgregarColumnaVentana(&p, {1, 9}, QStringLiteral(" Código  "), 80);
  // Templates are kept in records of the document's length, so the description is read from its
  // place inside such a record, bytes 148 to 747.
  AgregarColumnaVentana(&p, {148, 600}, QStringLiteral(" Descripción "), 200);
  const Configuracion& c = Config();
  p.ConCasillaVentana = -1;
  p.TextoCasilla = QStringLiteral("Ver &Detalles");
  p.IzquierdaCasilla = 190;
  p.ArribaCasilla = 7;
  p.ColorFondoCasilla = uint32_t(c.FondoPanel);
  // Keeps the caption readable on the configured panel colour: black above the threshold, white up
  // to it. A white panel, 16777215, gets black text.
  p.ColorTextoCasilla = c.FondoPanel > 10499999 ? QBColor(0) : QBColor(15);
  p.VentanaConDetalle = -1;
  p.TipoPlantilla = 0;
  // No place of its own: the one the last list left.
  MostrarListaDocumento(p, 9, &Posiciones().Documentos);
}

// ---- The answer ----

void SesionDocumento::CodigoElegido(int etiqueta, const std::string& codigo) {
  ModeloEditor& e = Editor();
  // The column is fixed here because ColumnaActual is moved further down, and the line being
  // filled must stay the one that was picked for. Outside the lines f is 0, so the tests for
  // fields 1 and 4 fail by themselves.
  const int c = e.ColumnaActual, t = o_.Tipo;
  const int f = c >= PrimeraColumnaRenglon ? CampoDeColumna(c) : 0;
  bool tomado = false;
  switch (etiqueta) {
    case 1:
      // In this state the supplier picked is not for the exit's own column: it is kept in the
      // session and the document is left untouched.
      if (t == DocSalidas && e.ModoEditor == Vista::Ficha && ServiciosDocumentos().EntradaEquivalenteActiva) {
        ProveedorEntradaEquivalente = codigo;
        return;
      }
      tomado = c == RegDocumento::ProveedorEmpleado;
      break;
    case 2: tomado = f == 1; break;
    case 3:
      // The whole base document is taken over by UsarDocumentoBase, so none of the single-cell
      // steps below apply.
      if (c == 1 || c == 2) UsarDocumentoBase(codigo);
      Sincronizar();
      return;
    case 4: tomado = c == RegDocumento::TipoIva; break;
    case 5: tomado = c == RegDocumento::CuentaPuc; break;
    case 6: tomado = c == RegDocumento::Subtipo; break;
    case 7:
      if (EligiendoCentroCarga) {
        // The centre was asked for by another step, which finds it in CentroElegidoCarga; no cell
        // is written and the cursor does not move.
        CentroElegidoCarga = codigo;
        return;
      }
      tomado = f == 4;
      break;
    case 8: tomado = c == RegDocumento::Frente; break;
    case 9: PlantillaElegida = codigo; return;
    default: break;
  }
  // A pick is written only if the current column is of the kind its list fills; a list that stays
  // open can answer when the cursor is elsewhere, and that code is dropped.
  if (!tomado || e.CeldasEditor.empty()) return;
  e.GuardarCelda(codigo, e.RegistroActual, c);
  if (etiqueta == 2) {
    // The line takes what the insumo gives it for this kind.
    const int32_t n = IndiceBuscarCodigo(IndicesAlmacen().IndiceInsumos, codigo);
    std::string reg;
    if (n > 0 && LeerRegistro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, n, &reg)) {
      auto I = [&](int k) { return std::string(RecortarEspacios(LeerCampo(reg, Campo(TipoRegistro::Insumo, k)))); };
      // Written whatever the columns' locks, as a base document's lines are.
      const int k = RenglonDeColumna(c);
      FilaDocumento& fila = Fila(e.RegistroActual);
      // A transfer proposes the insumo's whole balance; for other kinds field 2 is emptied, so a
      // value typed for the previous insumo does not stay with the new one. Field 4 is not
      // touched, and a centre already entered remains.
      fila[size_t(ColumnaRenglon(k, 2) - 1)] = t == DocTraslados ? I(RegInsumo::Saldo) : std::string();
      // Exits and transfers take the net price, the remaining kinds the gross one.
      fila[size_t(ColumnaRenglon(k, 3) - 1)] =
          t == DocSalidas || t == DocTraslados ? I(RegInsumo::PrecioNeto) : I(RegInsumo::PrecioBruto);
      // Only orders and entries carry the IVA rate in force, as text ending in a percent sign; in
      // other kinds the field is blanked.
      fila[size_t(ColumnaRenglon(k, 5) - 1)] =
          t == DocOrdenes || t == DocEntradas ? TextoDecimalCorto(Config().IVAVigente) + "%" : std::string();
    }
  }
  // Insumos and centres go on to the same field of the next line, after the last to the first.
  if (etiqueta == 2 || etiqueta == 7) e.ColumnaActual = c + CamposPorRenglon > NumColumnasDocumento ? PrimeraColumnaRenglon : c + CamposPorRenglon;
  else if (etiqueta == 1) e.ColumnaActual = std::min(c + 1, NumColumnasDocumento);
  // Must follow the writing of the line's fields, so that the totals include the new price and
  // IVA, and precede the redraw that shows them.
  CalcularTotales();
  e.CambiosPendientes = true;
  e.RefrescarEditor(0);
  Sincronizar();
}

}  // namespace velmara
