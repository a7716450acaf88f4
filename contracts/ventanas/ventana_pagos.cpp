/*
 * Gives the generic record editor the rules of payments: cell checks, totals, the link to a
 * contract, approval, saving and deletion. Edits live as text in the editor's cells;
 * RegistroDeFila turns a row into a fixed-layout record and FilaDesdeRegistro brings one back. A
 * save passes through three hooks in order: ValidarGrabacion checks every row and fills
 * pendientes_, EscribirGrabacion writes them in one transaction and leaves its outcome in
 * resultado_, and TrasGrabar brings counts and indexes up to date. The contract behind a row is
 * cached in contexto_ under its code, and totales_ holds the last totals worked out, so both must
 * be refreshed for a row before they are used for it. VentanaPagos adds the approval box on top.
 */
#include "contracts/ventanas/ventana_pagos.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <algorithm>

#include "contracts/celdas_registro.h"
#include "contracts/grabar_pago.h"
#include "contracts/pagos.h"
#include "contracts/planilla_pagos.h"
#include "contracts/registros_contrato.h"
#include "contracts/ventanas/imprimir_contratos_pagos.h"
#include "editor/dialogo_rango.h"
#include "editor/lienzo_editor.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/estado_ventanas.h"
#include "kernel/fechas.h"
#include "kernel/indices_almacen.h"
#include "kernel/numeros.h"
#include "kernel/numeros_campo.h"
#include "kernel/permisos.h"
#include "kernel/pila_retorno.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/ventanas_datos.h"
#include "platform/aspecto.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "reporting/ventana_informe.h"
#include "shell/menus_logica.h"

namespace velmara {
namespace {

QString Q(std::string_view s) { return DeCp1252(s); }
// Cells and fields are compared without their padding, so a short code matches whether or not it
// is filled with blanks.
std::string Recortado(std::string_view s) { return std::string(RecortarEspacios(s)); }

constexpr int kInicioRenglones = RegPago::PrimerCampoRenglon;
// Place of a line field in its line: 0 centre, 1 description, 2 quantity, 3 unit value, 4 tax.
int LugarEnLinea(int campo) { return (campo - kInicioRenglones) % CamposPorRenglon; }

}  // namespace

LogicaVentanaPagos::LogicaVentanaPagos(int tipoPago, AperturaVentana apertura)
    : LogicaVentanaRegistro(FamiliaRegistro::Pagos, tipoPago, Roles(this), Comandos(this), std::move(apertura)) {}

// The editor calls these once the window is loaded, never while it is being built.
RolesEditorRegistro LogicaVentanaPagos::Roles(LogicaVentanaPagos* v) {
  RolesEditorRegistro r;
  r.ModeloColumnas = [](ModeloEditor& e) {
    // The same range, Consecutivo to Fecha, is tested again for empty cells in ValidarGrabacion;
    // change both together.
    for (int k = RegPago::Consecutivo; k <= RegPago::Fecha; ++k) e.Col(k).Obligatoria = true;
  };
  r.ColumnasPorVista = [v](ModeloEditor& e, int vista) {
    // The user's rights lock fields in every view; the approval in the table.
    if (!v->Permitido(DerechoModificarCodigos)) e.Col(RegPago::Consecutivo).Bloqueada = true;
    if (!v->Permitido(DerechoModificarFecha)) e.Col(RegPago::Fecha).Bloqueada = true;
    if (!v->Permitido(DerechoCrearSinRequerimiento)) e.Col(RegPago::PagoNo).Bloqueada = true;
    if (vista == Vista::Tabla && !v->Permitido(DerechoAprobar)) e.Col(RegPago::Aprobado).Bloqueada = true;
  };
  r.RegistroNuevo = [](std::string& reg) {
    // The payment number starts equal to the record's own code, which must therefore be in the
    // record before this role runs.
    FijarCampoPago(reg, RegPago::PagoNo, CampoPago(reg, RegPago::Consecutivo));
    FijarCampoPago(reg, RegPago::Fecha, FechaHoy());
    FijarCampoPago(reg, RegPago::Retegarantias, TextoPorcentaje(CabeceraAlmacen().PorcentajeRetegarantia));
  };
  // A check made while editing passes recalcular as true, so the totals follow each accepted cell;
  // the save passes false and works them out itself.
  r.ValidarCelda = [v](int campo, bool mostrar) { return v->ValidarCampoPago(v->FilaActual(), campo, mostrar, true); };
  r.Totales = [v](std::vector<double>& totales) {
    const int f = v->FilaActual();
    // With no loaded row for the current record the totals passed in are left untouched.
    if (f < 1 || size_t(f) > v->Editor().CeldasEditor.size()) return;
    v->LeerContexto(f);
    v->CalcularTotalesPago(f);
    // Element 0 of Totales is skipped, so the editor's first total is element 1 here.
    totales.assign(v->totales_.Totales.begin() + 1, v->totales_.Totales.end());
  };
  return r;
}

ComandosVentanaRegistro LogicaVentanaPagos::Comandos(LogicaVentanaPagos* v) {
  ComandosVentanaRegistro c;
  c.Imprimir = [](LogicaVentanaRegistro& w) { ComandoImprimirVentana(w); };
  c.CambiarTipo = [v](LogicaVentanaRegistro&, int tipo) { v->CambiarTipoVentana(tipo); };
  c.AnularActivar = [v](LogicaVentanaRegistro&) { v->AnularActivarPago(); };
  c.AsociarContrato = [v](LogicaVentanaRegistro&, const std::string& codigo) { v->AsociarContratoPago(codigo); };
  c.HistorialContrato = [v](LogicaVentanaRegistro&) { v->MostrarHistorialContrato(); };
  c.Crear = [v](LogicaVentanaRegistro&) { v->CrearContratoDesdePago(); };
  c.CopiarPago = [v](LogicaVentanaRegistro&) { v->MostrarListaPagos(); };
  c.ListaCuentasPuc = [v](LogicaVentanaRegistro&) { v->MostrarListaCuentasPuc(); };
  return c;
}

// The roles and commands reach this object through the hooks set once the base is built.
void LogicaVentanaPagos::InstalarGanchos() {
  ModeloEditor& e = Editor();
  e.Ganchos.ValidarPagina = [this](bool mostrar) { return ValidarGrabacion(mostrar); };
  e.Ganchos.Grabar = [this](const RegistrosPagina&, bool) { return EscribirGrabacion(); };
  e.Ganchos.Grabado = [this](bool) { TrasGrabar(); };
  // The handler already installed is kept and passed on, so commands that are not treated here
  // still reach the window's general handling.
  auto comando = e.Ganchos.Comando;
  e.Ganchos.Comando = [this, comando](ComandoEditor c, int shift) {
    // Behind the command's gate, before the window's own handling.
    const OrdenEnCurso orden = OrdenComando(c);
    // An order that is refused counts as handled: answering true stops the command without doing
    // anything.
    if (!orden) return true;
    // Deletion is taken out of the general path because payments have their own questions and also
    // check whether another window is using them.
    if (c == ComandoEditor::EliminarRegistros) {
      EliminarPagos();
      return true;
    }
    return ComandoRegistro(c, shift, comando);
  };
}

// ---- Cells and records ----

std::vector<std::string>& LogicaVentanaPagos::Fila(int r) { return Editor().CeldasEditor[size_t(r - 1)]; }
const std::vector<std::string>& LogicaVentanaPagos::Fila(int r) const { return Editor().CeldasEditor[size_t(r - 1)]; }

// A row or column outside the page reads as empty instead of failing, so callers may ask before
// the page is loaded. Rows and fields count from 1, the vectors from 0.
std::string LogicaVentanaPagos::Celda(int r, int campo) const {
  const ModeloEditor& e = Editor();
  if (r < 1 || size_t(r) > e.CeldasEditor.size() || campo < 1 || campo > e.NumColumnas()) return {};
  return Recortado(Fila(r)[size_t(campo - 1)]);
}

// Writes outside the page are ignored. The pending-changes flag is not raised here: a caller that
// records a user's edit sets it, while recalculated totals do not.
void LogicaVentanaPagos::FijarCelda(int r, int campo, const std::string& texto) {
  ModeloEditor& e = Editor();
  if (r < 1 || size_t(r) > e.CeldasEditor.size() || campo < 1 || campo > e.NumColumnas()) return;
  Fila(r)[size_t(campo - 1)] = texto;
}

int LogicaVentanaPagos::FilaActual() const { return Editor().RenglonCeldas(Editor().RegistroActual); }

// Starts from a blank record and writes each column at its place in the layout. A row outside the
// page gives the blank record.
std::string LogicaVentanaPagos::RegistroDeFila(int r) const {
  const ModeloEditor& e = Editor();
  std::string reg = NuevoRegistroContrato();
  if (r < 1 || size_t(r) > e.CeldasEditor.size()) return reg;
  const auto& fila = Fila(r);
  for (int c = 1; c <= e.NumColumnas(); ++c) FijarCampo(reg, {e.Col(c).InicioCampo, e.Col(c).LargoCampo}, fila[size_t(c - 1)]);
  // Each row carries one cell more than there are columns: the last one holds the mark, and an
  // empty one is written as a space.
  const std::string& marca = fila[size_t(e.NumColumnas())];
  FijarByte(reg, RegPago::PosMarca, marca.empty() ? ' ' : marca[0]);
  return reg;
}

// Compares before writing, so bringing back an identical record does not count as a change. Unlike
// FijarCelda it does not test r, so the row must be loaded; the mark cell is left alone.
void LogicaVentanaPagos::FilaDesdeRegistro(int r, const std::string& reg) {
  ModeloEditor& e = Editor();
  for (int c = 1; c <= e.NumColumnas(); ++c) {
    const std::string texto = Recortado(LeerCampo(reg, {e.Col(c).InicioCampo, e.Col(c).LargoCampo}));
    if (Recortado(Fila(r)[size_t(c - 1)]) != texto) {
      Fila(r)[size_t(c - 1)] = texto;
      e.CambiosPendientes = true;
    }
  }
}

bool LogicaVentanaPagos::Permitido(int derecho) const { return TieneDerecho(Descripcion().Area, derecho); }

void LogicaVentanaPagos::LeerContexto(int r) {
  const std::string codigo = Celda(r, RegPago::Contrato);
  // The cached contract is reused while the code is the same. A code whose contract came back
  // empty is looked up again on each call, so a contract created meanwhile is found.
  if (codigo == codigoContexto_ && (codigo.empty() || !contexto_.Vacio())) return;
  codigoContexto_ = codigo;
  contexto_ = codigo.empty() ? ContextoContratoPago{}
                             : LeerDatosContrato(BuscarCodigoAlmacen(RutasAlmacen().RutaContratos, codigo));
}

// ---- Approval ----

bool LogicaVentanaPagos::Aprobado() const { return Celda(FilaActual(), RegPago::Aprobado) == "X"; }

bool LogicaVentanaPagos::AprobadoHabilitado() const {
  // Approving needs one right, and taking an approval away needs a second one as well: with the
  // first alone the user can tick the box but not untick it.
  if (!Permitido(DerechoAprobar)) return false;
  return !Aprobado() || Permitido(DerechoDesaprobar);
}

void LogicaVentanaPagos::MarcarAprobado(bool valor) {
  // Redrawing the box with the value it already has changes nothing, and the rights are tested
  // here too instead of relying on the box being disabled.
  if (valor == Aprobado() || !AprobadoHabilitado()) return;
  FijarCelda(FilaActual(), RegPago::Aprobado, valor ? "X" : "");
  Editor().CambiosPendientes = true;
}

// ---- Link and totals ----

void LogicaVentanaPagos::AsociarContratoPago(const std::string& codigo) {
  ModeloEditor& e = Editor();
  const NumeroRegistro n = BuscarCodigoAlmacen(RutasAlmacen().RutaContratos, codigo);
  const ContextoContratoPago c = LeerDatosContrato(n);
  // Whether the link is allowed depends on the kind of payment and on the user's right as well as
  // on the contract's data; a refusal leaves the row untouched.
  const RechazoAsociacion rechazo = RevisarAsociacion(c, TipoPago(), Permitido(DerechoCrearSinAprobarPrevio));
  if (rechazo != RechazoAsociacion::Ninguno) {
    bool advertencia = false;
    const QString texto = TextoRechazoAsociacion(rechazo, codigo, &advertencia);
    MsgBox(texto, advertencia ? Msg::Exclamacion : Msg::Informacion);
    return;
  }
  if (MsgBox(QStringLiteral("En realidad desea asociar este pago al contrato [") + Q(codigo) + QStringLiteral("] ?\n"),
             Msg::SiNo | Msg::Pregunta, QStringLiteral("Asociar Contrato")) != RespSi)
    return;
  // The row of the current record, in every view.
  const int r = FilaActual();
  std::string reg = RegistroDeFila(r);
  CopiarContratoEnPago(reg, c, codigo, CabeceraAlmacen().PorcentajeRetegarantia);
  FilaDesdeRegistro(r, reg);
  // The contract just read becomes the cached one, so the checks that follow need not read it
  // again. Data and code have to be set together, or LeerContexto would trust the wrong contract.
  contexto_ = c;
  codigoContexto_ = codigo;
  ActualizarTotales(r);
  e.CambiosPendientes = true;
  e.RefrescarEditor(0);
  Sincronizar();
}

void LogicaVentanaPagos::CalcularTotalesPago(int r) {
  // The qualified name is needed: inside the class the plain name finds this method and hides the
  // free function that does the sums.
  totales_ = velmara::CalcularTotalesPago(RegistroDeFila(r));
  // A total too long for its field keeps every digit: the save refuses it, naming it.
  const DisenoRegistro& d = Diseno(TipoRegistro::Pago);
  FijarCelda(r, RegPago::TotalNominal, TextoNumeroAjustado(totales_.Nominal(), d.LargoCampo(RegPago::TotalNominal), true));
  FijarCelda(r, RegPago::TotalNeto, TextoNumeroAjustado(totales_.Neto(), d.LargoCampo(RegPago::TotalNeto), true));
}

void LogicaVentanaPagos::ActualizarTotales(int r) {
  // The drawing keeps its own copy of the amounts; it asks this window for them.
  if (Dibujo() && r == FilaActual()) Dibujo()->CalcularTotales();
  else CalcularTotalesPago(r);
}

// ---- Checks ----

bool LogicaVentanaPagos::ValidarCampoPago(int r, int campo, bool mostrar, bool recalcular) {
  const ModeloEditor& e = Editor();
  auto Aviso = [&](const QString& texto, const QString& titulo = QString()) {
    if (mostrar) MsgBox(texto, Msg::Exclamacion, titulo);
    return false;
  };
  const std::string texto = Celda(r, campo);
  if (campo == RegPago::Fecha) {
    if (!ValidarFecha(texto))
      return Aviso(QStringLiteral("La fecha [") + Q(texto) + QStringLiteral("] \nno es Válida.\n"),
                   QStringLiteral("Fecha no válida"));
    return true;
  }
  if (campo == RegPago::CuentaPuc) {
    // An empty account is accepted; a typed one must be in the index.
    if (!texto.empty() && IndiceBuscarCodigo(IndicesAlmacen().IndicePuc, texto) <= 0)
      return Aviso(QStringLiteral("La cuenta PUC [") + Q(texto) + QStringLiteral("] no existe"));
    return true;
  }
  if (campo >= RegPago::ConceptoDescuento1 && campo <= RegPago::Retegarantias) {
    // While editing, a discount or retention just renews the totals, since the lines may still be
    // incomplete. A negative net is refused at the save, using the totals VerificarPago has just
    // worked out.
    if (recalcular) {
      ActualizarTotales(r);
      return true;
    }
    if (totales_.Neto() < 0) return Aviso(QStringLiteral("El total del Documento es negativo."));
    return true;
  }
  // Fields before the lines have no further rule, and in the table the line fields are accepted
  // without these checks.
  if (campo < kInicioRenglones || e.ModoEditor == Vista::Tabla) return true;
  // A line's fields, in the card views.
  const int lugar = LugarEnLinea(campo);
  // A quantity at place 2 has its centre two fields earlier; the rest of the line is reached from
  // c0.
  const int c0 = campo - lugar;  // the line's centre code
  const std::string codigo = Celda(r, c0);
  auto Limpiar = [&](std::initializer_list<int> lugares) {
    for (int l : lugares) FijarCelda(r, c0 + l, std::string());
  };
  auto Recalcular = [&] {
    if (recalcular) ActualizarTotales(r);
  };
  if (lugar == 0) {
    if (codigo.empty()) {
      // Without a centre the line's description, quantity and unit value mean nothing, so they are
      // emptied and no longer count in the totals.
      Limpiar({1, 2, 3});
      Recalcular();
      return true;
    }
    LeerContexto(r);
    const RenglonContratoPago* k = contexto_.Renglon(codigo);
    if (!k) {
      if (!mostrar) return true;
      Limpiar({1, 2, 3});
      Recalcular();
      return Aviso(QStringLiteral("El centro [") + Q(codigo) + QStringLiteral("] no se incluyó en el contrato."));
    }
    // The unit value is taken from the contract on each check, replacing what the cell held, while
    // a description already typed is kept and the contract's is used to fill an empty one.
    FijarCelda(r, c0 + 3, TextoDeNumero(k->ValorUnitario));
    if (Celda(r, c0 + 1).empty()) FijarCelda(r, c0 + 1, k->Descripcion);
    Recalcular();
    if (k->ValorUnitario == 0) return Aviso(QStringLiteral("El centro [") + Q(codigo) + QStringLiteral("] no tiene precio."));
    if (ValorCelda(Celda(r, c0 + 2)) == 0)
      return Aviso(QStringLiteral("Al centro [") + Q(codigo) + QStringLiteral("] no se le ha asignado cantidad."));
    return true;
  }
  if (lugar == 1) {
    if (codigo.empty()) {
      FijarCelda(r, campo, std::string());
      return true;
    }
    // A line with a centre needs a description; without a centre it is simply emptied above.
    if (texto.empty())
      return Aviso(QStringLiteral("Debe indicar una descripción para la actividad [") + Q(codigo) + QStringLiteral("] \n"),
                   QStringLiteral("Descripción no válida"));
    return true;
  }
  if (lugar == 2) {
    if (codigo.empty()) {
      FijarCelda(r, campo, std::string());
      Recalcular();
      return true;
    }
    LeerContexto(r);
    const RenglonContratoPago* k = contexto_.Renglon(codigo);
    // A centre that is not in the contract has 0 contracted and 0 executed, so any quantity for it
    // exceeds what is pending.
    const double contratada = k ? k->Cantidad : 0, ejecutada = k ? k->Ejecutada : 0;
    double grabada = 0, otras = 0;
    if (e.ModoEditor == Vista::Ficha) {
      // For a payment already in the file, the quantity stored for this centre is added back, so
      // that keeping the same figure is not refused. A record beyond the count has nothing stored
      // yet.
      const int32_t n = e.RegistroDeRenglon(r);
      if (n <= e.NumRegistros) grabada = CantidadGrabadaCentro(const_cast<ModeloEditor&>(e).LeerRegistroEditor(n), codigo);
    } else {
      // In a new payment other lines may name the same centre, so their quantities are taken from
      // what this line may use.
      for (int c = kInicioRenglones; c <= e.NumColumnas(); c += CamposPorRenglon)
        if (c != c0 && Celda(r, c) == codigo) otras += ValorCelda(Celda(r, c + 2));
    }
    // With 100 contracted, 60 executed and 20 of them stored in this payment, 20 + 100 - 60 leaves
    // 60 to type. In a new payment the same contract leaves 40, or 30 if another line already
    // takes 10.
    const double pendiente = grabada + contratada - ejecutada;
    bool bien = true;
    // The margin absorbs rounding in doubles: 0.3 - 0.1 comes out slightly below 0.2, and without
    // it a typed 0.2 would be taken as excessive.
    if (ValorCelda(texto) > pendiente - otras + 1e-9) {
      const QString inicio = QStringLiteral("Las cantidades de obra digitadas para el item [") + Q(codigo) +
                             QStringLiteral("]\nsuperan la pendiente en el Contrato [") +
                             Q(Celda(r, RegPago::Contrato));
      // Without the right the excess is a refusal. With it the user decides, and a check without
      // messages lets the excess pass.
      if (!Permitido(DerechoSobrepasarPresupuesto)) {
        if (mostrar)
          MsgBox(inicio + QStringLiteral("].\n\nSu nivel de acceso no le permite grabar este documento\n\n"),
                 Msg::Informacion);
        bien = false;
      } else if (mostrar &&
                 MsgBox(inicio + QStringLiteral("]\nque es de ") + Q(TextoCifraMensaje(pendiente)) +
                            QStringLiteral("\n\nDesea grabar el documento de todos modos?\n"),
                        Msg::SiNo | Msg::Pregunta) != RespSi) {
        bien = false;
      }
    }
    // The totals are renewed even when the quantity is refused, because the cell still holds it.
    Recalcular();
    return bien;
  }
  return true;
}

// Checks one row for the save: its totals fit, each visible cell passes, the net is above zero,
// and the contract still has room. It can alter cells, so a record taken from the row before this
// call may be out of date.
bool LogicaVentanaPagos::VerificarPago(int r, bool mostrar) {
  ModeloEditor& e = Editor();
  // Totals that cannot be written stop the save before any question about the lines.
  CalcularTotalesPago(r);
  if (!e.AjustarCeldasACampos(r, mostrar)) return false;
  // Hidden columns are skipped. The first refused cell ends the check, so the user gets one
  // message at a time.
  for (int c = 1; c <= e.NumColumnas(); ++c)
    if (!e.Col(c).Oculta && !ValidarCampoPago(r, c, mostrar, false)) return false;
  // The line checks may have replaced unit values or emptied cells, so the earlier totals no
  // longer hold.
  CalcularTotalesPago(r);
  if (totales_.Neto() <= 0) {
    if (mostrar) MsgBox(QStringLiteral("El valor total del documento debe ser mayor que cero"), Msg::Exclamacion);
    return false;
  }
  const std::string codigo = Celda(r, RegPago::Contrato);
  const NumeroRegistro k = codigo.empty() ? 0 : BuscarCodigoAlmacen(RutasAlmacen().RutaContratos, codigo);
  std::string contrato;
  // A payment without a contract, or whose contract cannot be read, has no pending amount to
  // compare and is accepted here.
  if (k <= 0 || !LeerRegistro(RutasAlmacen().RutaContratos, RegContrato::Largo, k, &contrato)) return true;
  const int32_t n = e.RegistroDeRenglon(r);
  std::string almacenado;
  // A payment already in the file passes its stored version along with the new one; for a new
  // payment almacenado stays empty and a null pointer is passed.
  if (n <= e.NumRegistros) almacenado = e.LeerRegistroEditor(n);
  const PendienteContrato p =
      RevisarPendienteContrato(contrato, RegistroDeFila(r), totales_, almacenado.empty() ? nullptr : &almacenado,
                               CabeceraAlmacen().AnticipoCostoTotal, Config().DecimalesDinero);
  const bool puede = Permitido(DerechoSobrepasarRequerimiento);
  bool resultado = true;
  // Records the refusal and goes on instead of returning, so if both the amortization and the
  // total are exceeded the user learns of both. Without the right the save is refused; with it,
  // the answer decides.
  auto Preguntar = [&](const QString& inicio, const QString& rechazo, const QString& pregunta) {
    if (!puede) {
      if (mostrar) MsgBox(inicio + rechazo + QStringLiteral("Su nivel de acceso no le permite grabar este documento\n\n"),
                          Msg::Informacion);
      resultado = false;
    } else if (mostrar && MsgBox(inicio + pregunta + QStringLiteral("Desea grabar el documento de todos modos?\n"),
                                 Msg::SiNo | Msg::Pregunta) != RespSi) {
      resultado = false;
    }
  };
  if (p.AmortizacionExcede)
    Preguntar(QStringLiteral("El valor Amortizado hace que la amortización \nacumulada supere el valor del Anticipo.\n\n"),
              QString(), QString());
  if (p.TotalExcede)
    Preguntar(QStringLiteral("El valor total del documento, supera el valor pendiente \n"),
              QStringLiteral("en el contrato.\n\n"),
              QStringLiteral("en el contrato que es de ($ ") + Q(TextoCifraMensaje(p.Pendiente)) + QStringLiteral(")\n\n"));
  return resultado;
}

// ---- Save ----

bool LogicaVentanaPagos::GrabarPagos(bool mostrar) { return Editor().GrabarEditor(mostrar); }

// The checks of a page save, after the rights (the frame's): the centres, every row, the
// approvals. What passed waits for the write.
bool LogicaVentanaPagos::ValidarGrabacion(bool mostrar) {
  ModeloEditor& e = Editor();
  // Emptied first so that a check that fails leaves nothing from an earlier save to be written.
  pendientes_.clear();
  const int modo = e.ModoEditor;
  const bool ficha = modo != Vista::Tabla;
  auto Informa = [&](const QString& texto) {
    if (mostrar) MsgBox(texto, Msg::Informacion);
    return false;
  };
  auto Falla = [&](const QString& texto, const QString& titulo) {
    if (mostrar) MsgBox(texto, Msg::Exclamacion, titulo);
    return false;
  };
  if (ficha && HayCentrosRepetidos(RegistroDeFila(1)))
    return Informa(QStringLiteral("No se admiten Centros repetidos en el Pago"));
  MostrarTotalesFicha();
  // Every row is checked before any is written.
  const int filas = ficha ? 1 : std::min<int>(e.RenglonesVisibles, int(e.CeldasEditor.size()));
  std::vector<PagoGrabar> pagos;
  for (int r = 1; r <= filas; ++r) {
    const int32_t n = e.RegistroDeRenglon(r);
    // One record past the end is the place of a new payment; rows beyond that are blank. With 12
    // payments, row 13 is checked and row 14 is skipped.
    if (n > e.NumRegistros + 1) continue;
    if (!VerificarPago(r, mostrar)) return false;
    const std::string codigo = Celda(r, RegPago::Consecutivo);
    if (!codigo.empty()) {
      const NumeroRegistro en = IndiceBuscarCodigo(e.IndiceCodigosEditor, codigo, 0);
      // Finding the code at this same record is the normal case of a payment saved again; at
      // another record it is a duplicate.
      if (en > 0 && en != n)
        return Falla(QStringLiteral("El código del Pago ") + Q(codigo) + QStringLiteral(" ya existe."),
                     QStringLiteral("Código repetido"));
    }
    for (int c = RegPago::Consecutivo; c <= RegPago::Fecha; ++c)
      if (Celda(r, c).empty())
        return Falla(QStringLiteral("El Dato [") + TituloCampoRegistro(FamiliaRegistro::Pagos, c) +
                         QStringLiteral("] no se ha\ndigitado y es obligatorio.\n"),
                     QStringLiteral("Dato requerido"));
    PagoGrabar p;
    p.Numero = n;
    // The record is taken after VerificarPago because that check may have changed the cells.
    p.Registro = RegistroDeFila(r);
    // An approved payment: only its annulment is open to an operator without the right.
    if (n <= e.NumRegistros && !Permitido(DerechoModificarAprobados)) {
      const std::string almacenado = e.LeerRegistroEditor(n);
      if (CampoPago(almacenado, RegPago::Aprobado) == "X") {
        // Compares the fields as laid out in the record, column by column, and a single difference
        // refuses the whole page.
        for (int c = 1; c <= e.NumColumnas(); ++c) {
          // The totals follow from the lines and concepts compared here; the window works
          // them out again on every read, so a payment written elsewhere may hold them otherwise.
          if (c == RegPago::Anulado || c == RegPago::TotalNominal || c == RegPago::TotalNeto) continue;
          const CampoRegistro campo{e.Col(c).InicioCampo, e.Col(c).LargoCampo};
          if (LeerCampo(p.Registro, campo) != LeerCampo(almacenado, campo)) {
            MsgBox(QStringLiteral("Ha realizado modificaciones a pagos aprobados, no se pueden grabar los cambios"));
            return false;
          }
        }
      }
    }
    pagos.push_back(std::move(p));
  }
  // The checks may have changed cells: the panel shows what is written.
  MostrarTotalesFicha();
  // Handed over at the end, once all rows have passed, so a page with one refused row leaves
  // nothing to write.
  pendientes_ = std::move(pagos);
  return true;
}

// One transaction: the payments, the centres, the contracts and the contractors. A
// failure leaves every file as it was; the frame tells it.
ResultadoTransaccion LogicaVentanaPagos::EscribirGrabacion() {
  // A fresh result for each save: TrasGrabar reads it later and must not find the previous one.
  resultado_ = ResultadoGrabacion{};
  ResultadoGrabacion& res = resultado_;
  IndicesImputacion indices;
  indices.UsarIndicesAlmacen();
  TransaccionAlmacen tx(BaseAlmacenActual());
  bool ok = GrabarPagosEnTransaccion(tx, TipoPago(), pendientes_, indices, res);
  if (ok && !tx.Confirmar()) {
    // A failed confirmation leaves its reason in the transaction, so it is copied before the
    // transaction is discarded.
    res.Transaccion = tx.Resultado();
    ok = false;
  }
  if (!ok) {
    tx.Descartar();
    return res.Fallo();
  }
  return {};
}

// After the write: the window follows what was written; a new payment may be printed.
void LogicaVentanaPagos::TrasGrabar() {
  ModeloEditor& e = Editor();
  const int modo = e.ModoEditor;
  const bool ficha = modo != Vista::Tabla;
  const int filas = ficha ? 1 : std::min<int>(e.RenglonesVisibles, int(e.CeldasEditor.size()));
  // Takes the list and leaves the member empty, so the same payments cannot be written a second
  // time.
  const std::vector<PagoGrabar> pagos = std::move(pendientes_);
  pendientes_.clear();
  const ResultadoGrabacion& res = resultado_;
  AgregarFrentesPagos(pagos);
  for (const PagoGrabar& p : pagos) {
    // A number above the count was a new payment, so the count grows to it before the index and
    // the view use it.
    if (p.Numero > e.NumRegistros) e.NumRegistros = int32_t(p.Numero);
    IndiceGrabarCodigo(&e.IndiceCodigosEditor, p.Numero, LeerCampo(p.Registro, {1, 9}));
  }
  for (int r = 1; r <= filas && size_t(r) <= e.CambiosCodigo.size(); ++r)
    e.CambiosCodigo[size_t(r - 1)].first = e.CambiosCodigo[size_t(r - 1)].second = Celda(r, RegPago::Consecutivo);
  e.IndiceCodigosEditor.AnotarHuella(e.RutaArchivoActual);
  if (res.AlmacenModificado) Almacen().AlmacenModificado = -1;
  Almacen().CambiosSinRespaldo = -1;
  // Printing is offered for a newly created payment, with No as the default answer so that a quick
  // Enter prints nothing.
  if (modo == Vista::Creacion &&
      MsgBox(QStringLiteral("Desea imprimir el Documento\nque acaba de ingresar al sistema?\n"),
             Msg::SiNo | Msg::Pregunta | Msg::Boton2, QStringLiteral("Imprimir Documento")) == RespSi) {
    ImprimirDesdeVentana(*this, 1, true);
  }
}

// ---- Annul, delete ----

void LogicaVentanaPagos::AnularActivarPago() {
  ModeloEditor& e = Editor();
  // Works on the card's single row; the table has no single payment to annul.
  if (e.ModoEditor == Vista::Tabla) return;
  // The text in the edit box is put away first, or the refresh below would work with cells that
  // lack it.
  GuardarCaja();
  // The mark alternates between X and empty, so the same command annuls and reactivates. The file
  // changes at the next save.
  FijarCelda(1, RegPago::Anulado, Celda(1, RegPago::Anulado) == "X" ? "" : "X");
  e.CambiosPendientes = true;
  Almacen().AlmacenModificado = -1;
  e.RefrescarEditor(0);
  Sincronizar();
}

// Gets the target from the view, asks for confirmation, asks again if a payment is in use, removes
// the records and then places the window on what is left. A record number of 0 stands for the
// marked payments.
void LogicaVentanaPagos::EliminarPagos() {
  ModeloEditor& e = Editor();
  if (e.ModoEditor == Vista::Creacion) return;
  int64_t registro = 0;
  QString titulo;
  QStringList advertencia;
  if (e.ModoEditor == Vista::Ficha) {
    registro = e.RegistroDeRenglon(1);
    titulo = QStringLiteral("Eliminar Pago");
    if (MsgBox(QStringLiteral("Está seguro de eliminar el Pago?"), Msg::AceptarCancelar | Msg::Pregunta, titulo) != RespAceptar)
      return;
    advertencia = {QStringLiteral("ADVERTENCIA: El Pago es utilizado"), QStringLiteral("por otra Ventana."),
                   QStringLiteral("Está seguro de eliminar el Pago?")};
  } else {
    PeticionRango peticion;
    peticion.Preseleccion = 1;
    const int opcion = PedirRango(peticion).OpcionRango;
    // Choice 0 is a cancelled dialog. Choice 1 leaves registro at 0, the marked payments; any
    // other takes the payment under the cursor.
    if (opcion == 0) return;
    if (opcion == 1) {
      titulo = QStringLiteral("Eliminar Pagos");
      if (MsgBox(QStringLiteral("Está seguro de eliminar los Pagos marcados?"), Msg::AceptarCancelar | Msg::Pregunta,
                 titulo) != RespAceptar)
        return;
      advertencia = {QStringLiteral("ADVERTENCIA: Existe uno o más Pagos marcados "),
                     QStringLiteral("que son utilizados por otra Ventana."), QStringLiteral("Está seguro de eliminar los Pagos?")};
    } else {
      registro = e.RegistroEnCursor();
      titulo = QStringLiteral("Eliminar Pago");
      if (MsgBox(QStringLiteral("Está seguro de eliminar el Pago indicado?"), Msg::AceptarCancelar | Msg::Pregunta,
                 titulo) != RespAceptar)
        return;
      advertencia = {QStringLiteral("ADVERTENCIA: El Pago indicado es utilizado"), QStringLiteral("por otra Ventana."),
                     QStringLiteral("Está seguro de eliminar el Pago?")};
    }
  }
  std::string archivo;
  LeerArchivoCompleto(e.RutaArchivoActual, &archivo);
  // The use test reads the file as it is now, after the first confirmation, and covers one record
  // or all the marked ones according to registro.
  if (HayPagosEnUso(archivo, registro) &&
      MsgBox(advertencia[0] + u'\n' + advertencia[1] + QStringLiteral("\n\n") + advertencia[2] + QStringLiteral("\n\n"),
             Msg::AceptarCancelar | Msg::Pregunta, titulo) != RespAceptar)
    return;
  if (!QuitarRegistro(int32_t(registro))) return;
  e.ArchivoModificado = true;
  e.CambiosPendientes = false;
  // With no payments left there is nothing to show in a card or table, so the window goes to its
  // creation view.
  if (e.NumRegistros == 0) {
    e.PrimerRegistroVisible = e.RegistroActual = 1;
    CambiarVista(Vista::Creacion);
    e.ArchivoModificado = true;
  } else if (e.ModoEditor == Vista::Tabla) {
    const int32_t visibles = std::min<int32_t>(e.RenglonesPagina, e.NumRegistros);
    e.RenglonesVisibles = visibles;
    // Moves the page back so it stays full: with 25 payments left, 20 rows and a first record of
    // 10, 10 + 20 passes 25 and the first becomes 6, showing 6 to 25.
    if (e.PrimerRegistroVisible + visibles > e.NumRegistros) e.PrimerRegistroVisible = std::max(1, e.NumRegistros - visibles + 1);
    e.RegistroActual = std::clamp(e.RegistroActual, 1, std::max(1, visibles));
    e.Barra.Valor = e.PrimerRegistroVisible;
  } else {
    // Deleting the last card, say 12 of 12, leaves the window on 11.
    e.RegistroActual = std::clamp(e.RegistroActual, 1, e.NumRegistros);
    e.Barra.Valor = e.RegistroActual;
  }
  e.RefrescarEditor(-1);
  e.UbicarCajaEdicion();
  UbicarHerramientas();
  Sincronizar();
}

// Removes one payment, or the marked ones for 0, by compacting the file. It asks nothing; the
// questions belong to EliminarPagos.
bool LogicaVentanaPagos::QuitarRegistro(int32_t registro) {
  ModeloEditor& e = Editor();
  // Without the lock still in force nothing is touched.
  if (!BloqueoVigente()) return false;
  IndicesImputacion indices;
  indices.UsarIndicesAlmacen();
  // The editor lets go of the file while it is compacted, and reopens it before the result is
  // looked at, so it has its file back after a failure too.
  e.CerrarArchivoEditor();
  const ResultadoGrabacion res = CompactarArchivoPagos(TipoPago(), registro, indices);
  e.AbrirArchivoEditor();
  if (!res.Correcto()) {
    AvisarFalloGrabacion(res.Transaccion);
    return false;
  }
  if (res.AlmacenModificado) Almacen().AlmacenModificado = -1;
  Almacen().CambiosSinRespaldo = -1;
  // The window follows the new file: its count and its code index.
  IndiceCargar(false, e.RutaArchivoActual, RegPago::Largo, 1, 9, &e.IndiceCodigosEditor);
  e.NumRegistros = int32_t(ContarRegistrosContrato(e.RutaArchivoActual));
  return true;
}

// ---- Another kind ----

void LogicaVentanaPagos::CambiarTipoVentana(int tipo) {
  ModeloEditor& e = Editor();
  if (tipo == TipoPago()) return;
  // Pending edits of an existing payment are saved first, and a refused save cancels the change of
  // kind. In the creation view the half-made payment is left to the closing question.
  if (e.ModoEditor != Vista::Creacion) {
    GuardarCaja();
    if (!GrabarPagos(true)) return;
  }
  VaciarPilaRetorno();
  // A closing question answered Cancel keeps this window and its kind.
  if (!Descargar()) return;
  if (Cerrar) Cerrar();
  // Kinds 1 to 6 are documents and open another window; the two payment kinds open this one again.
  // The opening is deferred, so it takes place after this window has closed, and the kind is left
  // in the shared data for it to read.
  if (tipo >= 1 && tipo <= 6) {
    VentanasDatos().TipoDocumentoActual = tipo;
    SolicitarAperturaDiferida(QStringLiteral("DOCUMENTOS"));
  } else if (tipo == TipoPagoGeneral || tipo == TipoPagoManoObra) {
    VentanasDatos().TipoPago = tipo;
    SolicitarAperturaDiferida(QStringLiteral("PAGOS"));
  }
}

// ---- Contract history and a contract from the payment ----

void LogicaVentanaPagos::MostrarHistorialContrato() {
  ModeloEditor& e = Editor();
  if (e.ModoEditor == Vista::Tabla || e.CeldasEditor.empty()) return;
  // The contract code may still be in the edit box, so it is put into its cell before being looked
  // up.
  GuardarCaja();
  const NumeroRegistro n = BuscarCodigoAlmacen(RutasAlmacen().RutaContratos, Celda(1, RegPago::Contrato));
  if (n <= 0) {
    MsgBox(QStringLiteral("No se encontró el Contrato"), Msg::Exclamacion, QStringLiteral("Historial del Contrato"));
    return;
  }
  // The mark tells the history which contract to show; if it cannot be written the history is not
  // opened.
  const ResultadoTransaccion r = MarcarContratoHistorial(n);
  if (!r.Correcto) {
    AvisarFalloGrabacion(r);
    return;
  }
  if (EnganchesInforme().AbrirHistorial) EnganchesInforme().AbrirHistorial(QStringLiteral("PAGOS"));
  else AvisarNoDisponible();
}

void LogicaVentanaPagos::CrearContratoDesdePago() {
  ModeloEditor& e = Editor();
  // Only on "Contrato" itself: on any other field the key and the button do nothing.
  if (Config().VerComandosCrearVarios == 0 || e.ModoEditor == Vista::Tabla || e.CeldasEditor.empty() ||
      e.ColumnaActual != RegPago::Contrato)
    return;
  GuardarCaja();
  if (!TieneDerecho(AreaContratos, DerechoCrear)) {
    MsgBox(QStringLiteral("Su nivel de acceso no le permite crear CONTRATOS"), Msg::Critico);
    return;
  }
  // An empty proposed code means the contract window is given none.
  const int32_t n = AbrirContratosCreacion(std::string());
  if (n <= 0) return;
  // A contract made for this payment passes none of the link's refusals.
  std::string k;
  if (!LeerRegistro(RutasAlmacen().RutaContratos, RegContrato::Largo, n, &k)) return;
  FijarCelda(1, RegPago::Contrato, CampoContrato(k, RegContrato::Codigo));
  e.CambiosPendientes = true;
  e.RefrescarEditor(0);
  e.UbicarCajaEdicion();
}

// Opens the contract window in its creation view and answers the record number of the contract
// made, or 0 if there was none. The result is found by comparing the number of records before and
// after, so the window must be modal.
int32_t LogicaVentanaPagos::AbrirContratosCreacion(const std::string& propuesto) {
  if (!TieneDerecho(AreaContratos, DerechoAccesoGeneral) && !TieneDerecho(AreaContratos, DerechoCrear)) {
    MsgBox(QStringLiteral("Su nivel de acceso no le permite acceder a o crear CONTRATOS"), Msg::Critico);
    return 0;
  }
  const QString ruta = RutasAlmacen().RutaContratos;
  const int64_t antes = ContarRegistrosContrato(ruta);
  // The contract window opens in its creation view and keeps the view it had for later.
  const VistaVentana guardada = EstadoVentanas()[VentanaContratos];
  EstadoVentanas()[VentanaContratos] = VistaVentana{Vista::Creacion, 1, 1, 1, 1};
  VentanasDatos().CodigoPropuesto = propuesto;
  VentanasDatos().EditorDesdeInforme = true;
  const bool abierta = AbrirVentanaDatos(VentanaContratos, true);
  // The shared values are reset whether or not the window opened, so a later opening does not take
  // them for its own.
  VentanasDatos().EditorDesdeInforme = false;
  VentanasDatos().CodigoPropuesto.clear();
  EstadoVentanas()[VentanaContratos] = guardada;
  if (!abierta) {
    AvisarNoDisponible();
    return 0;
  }
  const int64_t despues = ContarRegistrosContrato(ruta);
  // New contracts go at the end of the file, so the new count is the number of the last one: from
  // 40 to 41 answers 41. If several were made, the last is returned.
  return despues > antes ? int32_t(despues) : 0;
}

// ---- The window ----

VentanaPagos::VentanaPagos(std::unique_ptr<LogicaVentanaPagos> logica, QWidget* padre)
    : VentanaRegistro(std::move(logica), padre) {
  // The box does not change the payment by itself: a click goes to MarcarAprobado, which applies
  // the rights.
  aprobado_ = std::make_unique<CasillasEstado>(
      *this, std::vector<CasillaEstado>{{QStringLiteral("&Aprobado"), QStringLiteral("chkAprobado")}},
      [this](int, bool valor) { Pagos().MarcarAprobado(valor); });
}

void VentanaPagos::Actualizar() {
  // The base is updated first because the box takes its height from the toolbar buttons.
  VentanaRegistro::Actualizar();
  LogicaVentanaPagos& l = Pagos();
  QCheckBox* c = (*aprobado_)[0];
  const bool ficha = !l.SinFicha();
  c->setEnabled(l.AprobadoHabilitado());
  // At x 880, centred in height on the sixth button.
  const Herramienta& sexta = l.Herramientas[5];
  // In the table the box is hidden and keeps its present state, since it has no single payment to
  // reflect. For the height, a button at y 100 and a box 20 high give 102, so both are centred on
  // 112.
  aprobado_->Mostrar(0, ficha ? l.Aprobado() : c->isChecked(), {880, sexta.y + 12 - c->sizeHint().height() / 2}, ficha,
                     Config().FondoPanel);
}

void AbrirVentanaPagos(int codigo, bool modal) {
  // Any code other than the labour one opens general payments. The kind is also left in the shared
  // data, where it has to agree with the window.
  const int tipo = codigo == VentanaPagosManoObra ? TipoPagoManoObra : TipoPagoGeneral;
  VentanasDatos().TipoPago = tipo;
  auto* v = new VentanaPagos(std::make_unique<LogicaVentanaPagos>(tipo));
  MostrarVentanaEditor(v, modal, VentanasDatos().AbiertoDesdeInforme);
}

void RegistrarVentanasPagos() {
  // Each code registers two functions: one opens the window, the other lists the files it reads
  // without having to build it.
  for (int codigo : {int(VentanaPagosGenerales), int(VentanaPagosManoObra)})
    RegistrarVentanaDatos(codigo, [codigo](bool modal) { AbrirVentanaPagos(codigo, modal); }, [codigo] {
      const int tipo = codigo == VentanaPagosManoObra ? TipoPagoManoObra : TipoPagoGeneral;
      return ArchivosLeidosVentana(DescripcionVentanaRegistro(FamiliaRegistro::Pagos, tipo));
    });
}

}  // namespace velmara
