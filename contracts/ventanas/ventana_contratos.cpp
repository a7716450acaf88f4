/*
 * Edits contracts as a table or a card, keeping each one as a row of text cells that is turned
 * into a record for checks and totals and copied back afterwards. A save runs in three hooks that
 * share state: the first checks every row and leaves the approved records and code changes
 * pending, the second writes them in one transaction, and the third brings the index, the cells
 * and the remembered values into line with what was written. Access rights decide which columns
 * and boxes can be changed. The window class adds five flag boxes that mirror cells of the current
 * row.
 */
#include "contracts/ventanas/ventana_contratos.h"
#include "contracts/ventanas/registro_contratos.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <optional>

#include "contracts/grabar_contrato.h"
#include "contracts/pagos.h"
#include "contracts/registros_contrato.h"
#include "editor/lienzo_editor.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/estado_ventanas.h"
#include "kernel/fechas.h"
#include "kernel/numeros.h"
#include "kernel/permisos.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/textos.h"
#include "kernel/ventanas_datos.h"
#include "platform/aspecto.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "contracts/ventanas/imprimir_contratos_pagos.h"
#include "platform/confirmar_impresion.h"
#include "platform/impresora.h"
#include "reporting/dialogos_documento.h"

namespace velmara {
namespace {

QString Q(std::string_view s) { return DeCp1252(s); }
std::string Recortado(std::string_view s) { return std::string(RecortarEspacios(s)); }

bool Operador() { return Permisos().NivelAcceso != 0; }
bool DerechoContratos(int d) { return TieneDerecho(AreaContratos, d); }

RolesEditorRegistro RolesContratos(LogicaVentanaContratos* v) {
  RolesEditorRegistro r;
  // ValidarGrabacion refuses blanks in these same four columns, so both places must change
  // together.
  r.ModeloColumnas = [](ModeloEditor& e) {
    for (int k = 1; k <= 4; ++k) e.Col(k).Obligatoria = true;
  };
  // Locks follow the user's rights. Aprobado is locked here only in the table, because outside it
  // the approval is a box, governed by CasillaHabilitada.
  r.ColumnasPorVista = [](ModeloEditor& e, int vista) {
    if (vista == Vista::Tabla && !DerechoContratos(DerechoAprobar)) e.Col(RegContrato::Aprobado).Bloqueada = true;
    if (!DerechoContratos(DerechoModificarCodigos)) e.Col(RegContrato::Codigo).Bloqueada = true;
    if (!DerechoContratos(DerechoModificarFecha)) e.Col(RegContrato::Fecha).Bloqueada = true;
  };
  // A new contract: its code also as its number, today's date, the boxes clear.
  r.RegistroNuevo = [](std::string& reg) {
    FijarCampoContrato(reg, RegContrato::ContratoNo, CampoContrato(reg, RegContrato::Codigo));
    FijarCampoContrato(reg, RegContrato::Fecha, FechaHoy());
  };
  r.ValidarCelda = [v](int campo, bool mostrar) { return v->ValidarCelda(campo, mostrar); };
  // The row becomes a record, the totals are taken from it, and the record goes back to the cells
  // so that anything the calculation altered in it shows.
  r.Totales = [v](std::vector<double>& t) {
    const int fila = v->FilaActual();
    std::string reg = v->RegistroDeFila(fila);
    t = CalcularTotalesContrato(reg);
    v->FilaDesdeRegistro(fila, reg);
  };
  return r;
}

ComandosVentanaRegistro ComandosContratos(LogicaVentanaContratos* v) {
  ComandosVentanaRegistro c;
  c.Crear = [v](LogicaVentanaRegistro&) { v->CrearComponenteContrato(); };
  c.GrabarPlantilla = [v](LogicaVentanaRegistro&) { v->GrabarPlantillaObra(); };
  c.CargarPlantilla = [v](LogicaVentanaRegistro&) { v->CargarPlantillaObra(); };
  c.AnularActivar = [v](LogicaVentanaRegistro&) { v->AnularActivarContrato(); };
  c.ActualizarPrecios = [v](LogicaVentanaRegistro&) { v->ActualizarPagos(); };
  c.Imprimir = [v](LogicaVentanaRegistro&) { v->EjecutarImpresion(); };
  // A picked centre's unit value, reduced to the labour share in a labour contract.
  c.ValorCentro = [v](LogicaVentanaRegistro&, const std::string& valor, const std::string& centro) {
    // Box 0 marks a labour contract; without it the centre's value passes through unchanged.
    if (!v->Casilla(0)) return valor;
    const std::string item(RecortarEspacios(LeerCampo(centro, Diseno(TipoRegistro::Centro).Campo(RegCentro::Vinculo))));
    QString dano;
    const double share = PorcentajeManoObraPresupuesto(item, &dano);
    // No value taken from a damaged budget: the line is left without one, and told why.
    if (!dano.isEmpty()) {
      MostrarAviso(AvisoPresupuestoDanado(dano));
      return std::string();
    }
    // A value of 50000 with a share of 40 becomes 50000 * 40 / 100 = 20000. A result of zero is
    // returned as empty text, not as "0".
    const double u = RedondearDinero(ConvertirEnNumero(valor) * share / 100);
    return u != 0 ? TextoDeNumero(u) : std::string();
  };
  return c;
}

}  // namespace

// Both builders receive this before the base is constructed. They only store the pointer in
// lambdas, so no code in them may touch the object directly.
LogicaVentanaContratos::LogicaVentanaContratos(AperturaVentana apertura)
    : LogicaVentanaRegistro(FamiliaRegistro::Contratos, 7, RolesContratos(this), ComandosContratos(this), std::move(apertura)) {}

// The three save hooks depend on one another: ValidarPagina fills the pending lists, Grabar writes
// them and keeps the result, and Grabado consumes both.
void LogicaVentanaContratos::InstalarGanchos() {
  ModeloEditor& e = Editor();
  e.Ganchos.ValidarCelda = [this](int campo, bool mostrar) { return ValidarCelda(campo, mostrar); };
  e.Ganchos.ValidarPagina = [this](bool mostrar) { return ValidarGrabacion(mostrar); };
  e.Ganchos.Grabar = [this](const RegistrosPagina&, bool) { return EscribirGrabacion(); };
  e.Ganchos.Grabado = [this](bool mostrar) { TrasGrabar(mostrar); };
  // The handler already installed is kept and called after this one, so what the base does on
  // loading a page still happens, with the new row values already in place.
  auto cargada = e.Ganchos.PaginaCargada;
  e.Ganchos.PaginaCargada = [this, cargada] {
    // One entry is stored per row, empty when the row is too short, so position in the list
    // matches the row. RetegarantiasSinCambio relies on that.
    retegarantiasLeidas_.clear();
    for (const auto& celdas : Editor().CeldasEditor)
      retegarantiasLeidas_.push_back(celdas.size() >= size_t(RegContrato::Retegarantias)
                                         ? Recortado(celdas[size_t(RegContrato::Retegarantias - 1)])
                                         : std::string());
    if (cargada) cargada();
  };
  // Deleting contracts compacts the file with the contract's own questions.
  auto comando = e.Ganchos.Comando;
  e.Ganchos.Comando = [this, comando](ComandoEditor c, int shift) {
    // Behind the command's gate, before the window's own handling.
    const OrdenEnCurso orden = OrdenComando(c);
    // A command refused by the gate is reported as handled, so nothing further runs for it. The
    // accepted order stays in scope until the command ends.
    if (!orden) return true;
    if (c == ComandoEditor::EliminarRegistros) {
      EliminarContratos();
      return true;
    }
    return ComandoRegistro(c, shift, comando);
  };
}

int LogicaVentanaContratos::FilaActual() const {
  const ModeloEditor& e = Editor();
  return e.RenglonCeldas(e.RegistroActual);
}

// Starts from a blank contract and lays each cell over its column's field. A row outside the
// loaded cells gives the blank record rather than an error, so callers can't tell the two apart.
std::string LogicaVentanaContratos::RegistroDeFila(int fila) const {
  const ModeloEditor& e = Editor();
  std::string reg = NuevoRegistroContrato();
  if (fila < 1 || size_t(fila) > e.CeldasEditor.size()) return reg;
  const auto& celdas = e.CeldasEditor[size_t(fila - 1)];
  for (int c = 1; c <= e.NumColumnas() && size_t(c) <= celdas.size(); ++c)
    FijarCampo(reg, {e.Col(c).InicioCampo, e.Col(c).LargoCampo}, celdas[size_t(c - 1)]);
  // A cell beyond the last column carries the record's mark, of which one byte is stored. The size
  // test keeps the last data column from being taken for it.
  if (celdas.size() > size_t(e.NumColumnas()) && !celdas.back().empty()) FijarByte(reg, RegContrato::PosMarca, celdas.back()[0]);
  return reg;
}

// Writes back only cells whose trimmed text differs, so a cell holding "AB " is left alone when
// the record says "AB". The mark cell is not touched, and a row out of range is ignored.
void LogicaVentanaContratos::FilaDesdeRegistro(int fila, const std::string& reg) {
  ModeloEditor& e = Editor();
  if (fila < 1 || size_t(fila) > e.CeldasEditor.size()) return;
  auto& celdas = e.CeldasEditor[size_t(fila - 1)];
  for (int c = 1; c <= e.NumColumnas() && size_t(c) <= celdas.size(); ++c) {
    const std::string t = Recortado(LeerCampo(reg, {e.Col(c).InicioCampo, e.Col(c).LargoCampo}));
    if (Recortado(celdas[size_t(c - 1)]) != t) celdas[size_t(c - 1)] = t;
  }
}

// Compares with the text remembered when the page was loaded or last saved, not with the file. A
// row without a remembered value counts as changed.
bool LogicaVentanaContratos::RetegarantiasSinCambio(int fila, const std::string& reg) const {
  return fila >= 1 && size_t(fila) <= retegarantiasLeidas_.size() &&
         CampoContrato(reg, RegContrato::Retegarantias) == retegarantiasLeidas_[size_t(fila - 1)];
}

// Gathers what the checks need: the row as edited, the record as stored, and the kind of view.
ContratoEnEdicion LogicaVentanaContratos::EnEdicion(int fila) {
  ModeloEditor& e = Editor();
  ContratoEnEdicion c;
  c.Registro = RegistroDeFila(fila);
  const int32_t n = e.RegistroDeRenglon(fila);
  // A row past the last record has nothing stored to read. ValidarGrabacion later recognises a
  // stored contract by the full length of Grabado.
  if (n <= e.NumRegistros) c.Grabado = e.LeerRegistroEditor(n);
  c.Ficha = e.ModoEditor != Vista::Tabla;
  c.Creacion = e.ModoEditor == Vista::Creacion;
  c.Avisar = AvisosMotor();
  return c;
}

bool LogicaVentanaContratos::ValidarCelda(int campo, bool mostrar) {
  const int fila = FilaActual();
  ContratoEnEdicion c = EnEdicion(fila);
  const bool ok = ValidarCampoContrato(c, campo, mostrar, true);
  // Copied back whether or not the check passed, since it may have changed fields of the record.
  // The totals come after, so they see those changes.
  FilaDesdeRegistro(fila, c.Registro);
  if (VistaRegistro* d = Dibujo()) d->CalcularTotales();
  return ok;
}

void LogicaVentanaContratos::CalcularTotalesContrato() {
  if (VistaRegistro* d = Dibujo()) d->CalcularTotales();
}

// ---- Flag boxes ----

bool LogicaVentanaContratos::Casilla(int i) const {
  const ModeloEditor& e = Editor();
  // Without loaded cells, or with an index outside the five boxes, the answer is unticked.
  if (e.CeldasEditor.empty() || i < 0 || i > 4) return false;
  const auto& celdas = e.CeldasEditor[size_t(FilaActual() - 1)];
  // CampoCasilla turns the box index into a one-based field number, and only an "X" in that cell
  // counts as ticked.
  return Recortado(celdas[size_t(CampoCasilla[size_t(i)] - 1)]) == "X";
}

bool LogicaVentanaContratos::CasillasVisibles() const { return Editor().ModoEditor != Vista::Tabla; }

bool LogicaVentanaContratos::CasillaHabilitada(int i) const {
  const bool creacion = Editor().ModoEditor == Vista::Creacion;
  switch (i) {
    case 0:
      // A new contract may be a labour one without a budget (ticking it only warns); a
      // stored one changes its kind only against a usable budget.
      if (creacion) return true;
      // Operador is true for a nonzero access level, so a stored contract's kind can be changed
      // only by a user of level zero.
      return ValidarPresupuestoAsociado() && !Operador();
    case 1: return creacion || !Operador();
    case 2:
      // An operator without "Aprobar documento" never ticks it, nor clears a tick without
      // "Desaprobar".
      if (!DerechoContratos(DerechoAprobar)) return false;
      return !(Casilla(2) && !DerechoContratos(DerechoDesaprobar));
    // Cumplido only displays its cell; the save treats that field as the posting's, not the
    // user's.
    case 3: return false;
    default: return true;
  }
}

void LogicaVentanaContratos::ClickCasilla(int i, bool valor) {
  // Actualizar raises SuprimirClicks while it fills the boxes. Without this test, merely showing a
  // contract could mark it as changed.
  if (SuprimirClicks || i < 0 || i > 4) return;
  ModeloEditor& e = Editor();
  if (e.CeldasEditor.empty()) return;
  e.CeldasEditor[size_t(FilaActual() - 1)][size_t(CampoCasilla[size_t(i)] - 1)] = valor ? "X" : "";
  e.CambiosPendientes = true;
  if (i == 0 && valor) {
    const QString asociado = CabeceraAlmacen().PresupuestoAsociado.trimmed();
    // These warnings don't undo the tick: the cell already holds "X" and the contract stays a
    // labour one.
    if (asociado.isEmpty()) MsgBox(QStringLiteral("No ha elegido el Presupuesto Asociado."), Msg::Exclamacion);
    else if (!ExisteArchivo(asociado + QStringLiteral(".REC")))
      MsgBox(QStringLiteral("El Presupuesto Asociado no se encontró."), Msg::Exclamacion);
  }
  // Runs on ticking and on clearing alike, so the displayed totals follow the contract's kind.
  if (i == 0) CalcularTotalesContrato();
}

// ---- Save ----

bool LogicaVentanaContratos::GrabarContratos(bool mostrar) { return Editor().GrabarEditor(mostrar); }

// The checks and questions of a page save, after the rights (the frame's): every row,
// the approvals, the code-change question. What passed waits for the write.
bool LogicaVentanaContratos::ValidarGrabacion(bool mostrar) {
  ModeloEditor& e = Editor();
  // Emptied before anything can fail, so a refused save leaves no records from an earlier attempt
  // waiting to be written.
  pendientes_.clear();
  paresPendientes_.clear();
  const bool tabla = e.ModoEditor == Vista::Tabla;
  const bool creacion = e.ModoEditor == Vista::Creacion;
  // Always answers false, so a check can return it directly; the message appears only when mostrar
  // is set.
  auto Aviso = [&](const QString& texto, int icono, const QString& titulo = {}) {
    if (mostrar) MsgBox(texto, icono, titulo);
    return false;
  };
  // 2. Repeated centres.
  if (!tabla && HayCentrosRepetidos(RegistroDeFila(1)))
    return Aviso(QStringLiteral("No se admiten Centros repetidos en el Contrato"), Msg::Informacion);
  MostrarTotalesFicha();
  // 3. Every row checked.
  const int filas = tabla ? std::min<int>(e.RenglonesVisibles, int(e.CeldasEditor.size())) : 1;
  std::vector<ContratoGrabar> contratos;
  for (int fila = 1; fila <= filas; ++fila) {
    const int32_t n = e.RegistroDeRenglon(fila);
    // Only the row right after the last record can be a new contract. With 10 records, row number
    // 11 is checked and 12 is skipped.
    if (n > e.NumRegistros + 1) continue;
    ContratoEnEdicion c = EnEdicion(fila);
    const bool ok = VerificarContrato(c, mostrar, [&e](int campo) { return e.Col(campo).Oculta; });
    // Done before looking at ok, so the cells show what the check changed even when the save stops
    // here.
    FilaDesdeRegistro(fila, c.Registro);
    if (!ok) {
      e.RefrescarEditor(0);
      return false;
    }
    const std::string codigo = CampoContrato(c.Registro, RegContrato::Codigo);
    // The index answers with a record number. Finding the code at the row's own number is no
    // repetition; finding it at record 3 while saving record 7 is. An empty code skips the search
    // and is caught by the required-data check below.
    const int32_t en = codigo.empty() ? 0 : IndiceBuscarCodigo(e.IndiceCodigosEditor, codigo, 0);
    if (en > 0 && en != n)
      return Aviso(QStringLiteral("El código del Contrato ") + Q(codigo) + QStringLiteral(" ya existe."), Msg::Exclamacion,
                   QStringLiteral("Código repetido"));
    for (int k = 1; k <= 4; ++k)
      if (CampoContrato(c.Registro, k).empty())
        return Aviso(QStringLiteral("El Dato [") + TituloCampoRegistro(FamiliaRegistro::Contratos, k) +
                         QStringLiteral("] no se ha\ndigitado y es obligatorio.\n"),
                     Msg::Exclamacion, QStringLiteral("Dato requerido"));
    // A full-length stored record means the contract already exists; for a new one the approval is
    // forced to blank below.
    const bool grabado = c.Grabado.size() == size_t(RegContrato::Largo);
    // An operator without "Aprobar documento" never changes the approval.
    if (!DerechoContratos(DerechoAprobar))
      FijarCampoContrato(c.Registro, RegContrato::Aprobado, grabado ? CampoContrato(c.Grabado, RegContrato::Aprobado) : "");
    const bool reteSinCambio = RetegarantiasSinCambio(fila, c.Registro);
    if (grabado && CampoContrato(c.Grabado, RegContrato::Aprobado) == "X" && !DerechoContratos(DerechoModificarAprobados)) {
      // Compares field by field against the stored record. Anulado is exempt, so annulling alone
      // doesn't trip this check, and so is the fifth field of each line, at offsets 4, 9, 14 and
      // so on from the first line field. Retegarantias is exempt only while it still holds the
      // text remembered for the row.
      for (int k = 1; k <= RegContrato::NumeroCampos; ++k) {
        if (k == RegContrato::Anulado) continue;
        // The posting's fields are never the user's.
        if (k == RegContrato::ValorAmortizado || k == RegContrato::ValorEjecutado || k == RegContrato::Cumplido ||
            (k == RegContrato::Retegarantias && reteSinCambio) ||
            (k >= RegContrato::PrimerCampoRenglon && (k - RegContrato::PrimerCampoRenglon) % 5 == 4))
          continue;
        if (CampoContrato(c.Registro, k) != CampoContrato(c.Grabado, k)) {
          MsgBox(QStringLiteral("Ha realizado modificaciones a contratos aprobados, no se pueden grabar los cambios"));
          return false;
        }
      }
    }
    // The unchanged-Retegarantias flag travels with the record into the transaction.
    contratos.push_back({n, c.Registro, reteSinCambio});
  }
  // The checks may have changed cells: the panel shows what is written.
  MostrarTotalesFicha();
  // 4. Code changes reach the payments.
  TablaCambiosCodigo pares;
  // A contract being created has no earlier code that payments could refer to.
  if (!creacion) {
    for (int fila = 1; fila <= filas && size_t(fila) <= e.CambiosCodigo.size(); ++fila) {
      const std::string antes = e.CambiosCodigo[size_t(fila - 1)].first;
      const std::string ahora = Recortado(e.CeldasEditor[size_t(fila - 1)][0]);
      // Changing "C-01" to "C-02" yields the pair {"C-01", "C-02"}. A row with no earlier code
      // yields none.
      if (!antes.empty() && antes != ahora) pares.push_back({antes, ahora});
    }
  }
  if (!pares.empty()) {
    const int r = MsgBox(QStringLiteral("Ha modificado códigos de Contratos que pueden\nestar siendo referenciados por Pagos. \n\n"
                                        "Para aplicar los cambios y mantener la integridad\ndel Almacén el sistema debe recorrer todos los \n"
                                        "Pagos actualizando los afectados.\n\nEn realidad desea aplicar los cambios?\n\n"),
                         Msg::SiNo | Msg::Pregunta, QStringLiteral("Cambio de Códigos"));
    // Any answer but yes cancels the whole save, not just the code changes, and leaves the pending
    // lists empty.
    if (r != RespSi) {
      e.RefrescarEditor(1);
      return false;
    }
  }
  // Filled only after every check and question has passed, so EscribirGrabacion never receives a
  // partly checked page.
  pendientes_ = std::move(contratos);
  paresPendientes_ = std::move(pares);
  return true;
}

// 5. One transaction, the whole store held while codes travel to the payments. A
// failure leaves every file as it was; the frame tells it.
ResultadoTransaccion LogicaVentanaContratos::EscribirGrabacion() {
  // Declared outside the condition so that the lock, when taken, lasts until the function returns
  // and therefore covers the whole transaction. A save without code changes doesn't take it.
  std::optional<BloqueoAlmacenCompleto> bloqueo;
  // If the store can't be locked, nothing is written and a failure is returned.
  if (!paresPendientes_.empty() && !bloqueo.emplace().Tomar()) {
    Editor().RefrescarEditor(1);
    return ResultadoGrabacion{}.Fallo();
  }
  // Kept in a member because TrasGrabar needs to know whether the store was modified.
  resultado_ = GrabarContratoTransaccion(pendientes_, paresPendientes_);
  return resultado_.Correcto() ? ResultadoTransaccion{} : resultado_.Fallo();
}

// After the write: the window follows what was written; a new contract may be printed.
void LogicaVentanaContratos::TrasGrabar(bool mostrar) {
  ModeloEditor& e = Editor();
  const bool tabla = e.ModoEditor == Vista::Tabla;
  const bool creacion = e.ModoEditor == Vista::Creacion;
  const int filas = tabla ? std::min<int>(e.RenglonesVisibles, int(e.CeldasEditor.size())) : 1;
  // Moved to locals and cleared, so the same records can't be written or counted a second time.
  const std::vector<ContratoGrabar> contratos = std::move(pendientes_);
  const TablaCambiosCodigo pares = std::move(paresPendientes_);
  pendientes_.clear();
  paresPendientes_.clear();
  const ResultadoGrabacion& res = resultado_;
  for (size_t i = 0; i < contratos.size(); ++i) {
    const ContratoGrabar& c = contratos[i];
    // A number above the count means the contract was appended, so the count grows to include it
    // before the index takes its code.
    if (c.Numero > e.NumRegistros) e.NumRegistros = int32_t(c.Numero);
    IndiceGrabarCodigo(&e.IndiceCodigosEditor, c.Numero, CampoContrato(c.Registro, RegContrato::Codigo));
    // The cells show what was written (the posting's fields are the stored ones).
    if (!creacion) FilaDesdeRegistro(int(i) + 1, c.Registro);
    // Moves the baseline to the written value. Otherwise the next save would compare against the
    // text from before this one.
    if (i < retegarantiasLeidas_.size()) retegarantiasLeidas_[i] = CampoContrato(c.Registro, RegContrato::Retegarantias);
  }
  // The code just saved becomes the earlier code. The loop below then sets the rows in view from
  // their cells, so a second save doesn't ask about the same change again.
  for (auto& par : e.CambiosCodigo) par.first = par.second.empty() ? par.first : par.second;
  for (int fila = 1; fila <= filas && size_t(fila) <= e.CambiosCodigo.size(); ++fila)
    e.CambiosCodigo[size_t(fila - 1)].first = Recortado(e.CeldasEditor[size_t(fila - 1)][0]);
  e.IndiceCodigosEditor.AnotarHuella(e.RutaArchivoActual);
  // The store is flagged as modified only when the result says so or codes reached the payments;
  // the unsaved-backup flag is set after every save.
  if (res.AlmacenModificado || !pares.empty()) Almacen().AlmacenModificado = -1;
  Almacen().CambiosSinRespaldo = -1;
  // 7. A new contract may be printed at once.
  if (creacion && mostrar &&
      MsgBox(QStringLiteral("Desea imprimir el Contrato\nque acaba de ingresar al sistema?\n"), Msg::SiNo | Msg::Pregunta | Msg::Boton2,
             QStringLiteral("Imprimir Contrato")) == RespSi)
    ImprimirCreado();
}

// ---- Printing ----

void LogicaVentanaContratos::ImprimirCreado() { ImprimirDesdeVentana(*this, 1, true); }

void LogicaVentanaContratos::EjecutarImpresion() { ComandoImprimirVentana(*this); }

// ---- The window ----

Kontratos::Kontratos(std::unique_ptr<LogicaVentanaContratos> logica, QWidget* padre)
    : VentanaRegistro(std::move(logica), padre) {
  // The order of this list is the index used everywhere else: 0 labour, 1 amortise, 2 approved, 3
  // fulfilled, 4 closed. ClickCasilla, CasillaHabilitada, CampoCasilla and the positions in
  // Actualizar must keep it.
  casillas_ = std::make_unique<CasillasEstado>(
      *this,
      std::vector<CasillaEstado>{{QStringLiteral("&Mano de Obra"), QStringLiteral("chkManoObra")},
                                 {QStringLiteral("Amorti&zar Auto"), QStringLiteral("chkAmortizar")},
                                 {QStringLiteral("&Aprobado"), QStringLiteral("chkAprobado")},
                                 {QStringLiteral("Cumplido "), QStringLiteral("chkCumplido")},
                                 {QStringLiteral("&Cerrado"), QStringLiteral("chkCerrada")}},
      [this](int i, bool valor) { Contratos().ClickCasilla(i, valor); }, 17);
}

void Kontratos::Actualizar() {
  VentanaRegistro::Actualizar();
  LogicaVentanaContratos& s = Contratos();
  const bool ver = s.CasillasVisibles();
  // Cerrado's bottom level with the sixth button's, Cumplido and Aprobado above it; Mano
  // de Obra and Amortizar Auto beside Aprobado and Cumplido.
  const Herramienta& sexta = s.Herramientas[5];
  const int alto = casillas_->Alto();
  // With the sixth button at y 100 and boxes 20 high, the bottom is 125, which puts Aprobado at
  // 65, Cumplido at 85 and Cerrado at 105.
  const int fondo = sexta.y + 25;
  const QPoint lugares[5] = {{760, fondo - 3 * alto}, {760, fondo - 2 * alto}, {880, fondo - 3 * alto}, {880, fondo - 2 * alto},
                             {880, fondo - alto}};
  // Setting a box from its cell must not count as the user's click; the flag is lowered again once
  // all five are placed.
  s.SuprimirClicks = true;
  for (int i = 0; i < 5; ++i) {
    (*casillas_)[i]->setEnabled(s.CasillaHabilitada(i));
    casillas_->Mostrar(i, s.Casilla(i), lugares[i], ver, Config().FondoPanel);
  }
  s.SuprimirClicks = false;
}

void AbrirVentanaContratos(bool modal) {
  auto* v = new Kontratos(std::make_unique<LogicaVentanaContratos>());
  MostrarVentanaEditor(v, modal, VentanasDatos().AbiertoDesdeInforme);
}

void RegistrarVentanaContratos() {
  // The file list is built inside a lambda, so it is worked out when asked for and not at
  // registration.
  RegistrarVentanaDatos(VentanaContratos, [](bool modal) { AbrirVentanaContratos(modal); }, [] {
    return ArchivosLeidosVentana(DescripcionVentanaRegistro(FamiliaRegistro::Contratos, TipoPagoGeneral));
  });
}

}  // namespace velmara
