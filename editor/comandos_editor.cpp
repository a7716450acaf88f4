/*
 * Connects the table editor's model to the record commands. The model is first described as a file
 * and a list of columns, then the command runs on that description, usually with the editor's own
 * handle closed, and finally the model is reopened and its page and cursor are fitted to the new
 * record count. Find, locate and copy only read, so they leave the handle open. A host can replace
 * the reopening step with its own.
 */
#include "editor/comandos_editor.h"

#include <QFileInfo>
#include <array>

#include "editor/comandos_dialogo.h"
#include "editor/dialogo_busca.h"
#include "editor/dialogo_marca.h"
#include "editor/marcar_registros.h"
#include "kernel/estado_proceso.h"
#include "kernel/registros.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"

namespace velmara {

namespace {

// The code F5 looked up last (Shift+F5 goes there again).
QString& UltimoCodigoLocalizado() {
  static QString c;
  return c;
}
void ReiniciarUltimoCodigo() { UltimoCodigoLocalizado().clear(); }
// The initialiser runs at program start and registers the reset; the constant itself is not read.
// The code is shared by all editors of the process until that reset clears it.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "codigo_localizado", &ReiniciarUltimoCodigo);

// ColumnaSinCopia counts from 1; a number outside the columns gives null, and copies then keep
// every field. The pointer goes into campos, which must outlive its use.
const CampoComando* CampoSinCopia(const ModeloEditor& e, const std::vector<CampoComando>& campos) {
  return e.ColumnaSinCopia >= 1 && size_t(e.ColumnaSinCopia) <= campos.size() ? &campos[size_t(e.ColumnaSinCopia - 1)]
                                                                               : nullptr;
}

}  // namespace

// After a command that changed the file: the count again, the page and the current
// record inside it, and the creation view when no record is left.
void TrasCambioRegistros(ModeloEditor& e) {
  e.AbrirArchivoEditor();
  e.ArchivoModificado = true;
  if (e.NumRegistros == 0) {
    e.PrimerRegistroVisible = 1;
    e.RegistroActual = 1;
    e.ModoEditor = Vista::Creacion;
    // The handle is closed before the editor starts again in the creation view.
    e.CerrarArchivoEditor();
    e.IniciarEditor();
    e.ActivarEditor();
    e.ArchivoModificado = true;  // opening again does not forget the change
    return;
  }
  if (e.ModoEditor == Vista::Tabla) {
    const int32_t rv = std::min<int32_t>(e.RenglonesPagina, e.NumRegistros);
    e.RenglonesVisibles = rv;
    // Keeps the page full at the end of the file: with 20 lines per page, 25 records and record 10
    // on top, the page would reach 29, so the top moves to 25 - 20 + 1 = 6.
    if (e.PrimerRegistroVisible + rv - 1 > e.NumRegistros) e.PrimerRegistroVisible = std::max(1, e.NumRegistros - rv + 1);
    // In the table RegistroActual is a line of the page, so it is limited to rv. On a card it is
    // the record's number in the file, so the branch below limits it to the record count.
    e.RegistroActual = std::clamp(e.RegistroActual, 1, std::max(1, rv));
    e.Barra.Valor = e.PrimerRegistroVisible;
  } else if (e.ModoEditor == Vista::Ficha) {
    e.RegistroActual = std::clamp(e.RegistroActual, 1, e.NumRegistros);
    e.Barra.Valor = e.RegistroActual;
  }
}

namespace {

ContextoMarca ContextoDeMarca(ModeloEditor& e, const ArchivoComando& a, const std::vector<CampoComando>& campos) {
  ContextoMarca c;
  c.Archivo = a;
  c.Columnas = campos;
  for (int k = 1; k <= e.NumColumnas(); ++k) c.Titulos << e.Col(k).Titulo(1).trimmed();
  c.NumeroCamposCriterio = e.NumeroCamposCriterio > 0 ? e.NumeroCamposCriterio : -1;
  // The record's number in the file, not the page line in e.RegistroActual, which is used below to
  // find the cell's row.
  c.RegistroActual = e.RegistroEnCursor();
  c.ColumnaActual = e.ColumnaActual;
  c.TextoCelda = e.TextoCelda(e.RenglonCeldas(e.RegistroActual), e.ColumnaActual);
  return c;
}

}  // namespace

ArchivoComando ArchivoDeEditor(ModeloEditor& e, std::function<bool(CambioRegistros)> permitir) {
  ArchivoComando a;
  a.Ruta = e.RutaArchivoActual;
  a.LargoRegistro = e.LargoRegistroActual;
  a.PosicionMarca = e.PosicionMarca;
  a.ConIndiceCodigos = e.ConIndiceCodigos;
  a.InicioCodigo = e.InicioCodigo;
  a.LargoCodigo = e.LargoCodigo;
  // The index, and the copy buffer below, are pointers into the model, so the description must not
  // outlive the editor.
  a.Indice = &e.IndiceCodigosEditor;
  a.VerificarUsoRegistros = e.VerificarUsoRegistros;
  a.PosicionUso = e.PosicionUso;
  // Upper-cased because PuedePegar compares kinds exactly: "dat" and "DAT" must count as one.
  a.Clase = QFileInfo(e.RutaArchivoActual).suffix().toUpper();
  // An editor with its own copy buffer pastes only what was copied there; otherwise
  // RegistroCopiadoDe falls back to the buffer shared by the process.
  if (e.RegistroCopiadoPropio) a.Copia = &*e.RegistroCopiadoPropio;
  // The caller's rule comes first, then the editor's hook, captured by value. With neither,
  // Permitir stays unset.
  if (permitir) a.Permitir = std::move(permitir);
  else if (e.Ganchos.Permitir) a.Permitir = [p = e.Ganchos.Permitir](CambioRegistros c) { return p(c, true); };
  a.VerificarBloqueo = e.Ganchos.VerificarBloqueo;
  return a;
}

std::vector<CampoComando> CamposDeEditor(const ModeloEditor& e) {
  std::vector<CampoComando> v;
  for (int c = 1; c <= e.NumColumnas(); ++c) {
    const ColumnaEditor& col = e.Col(c);
    // Hidden and locked columns are listed too, so that column c is always entry c - 1. The
    // commands rely on this when they index campos by column number.
    v.push_back({col.InicioCampo, col.LargoCampo, col.Oculta, col.Bloqueada});
  }
  return v;
}

bool EjecutarComandoRegistro(ModeloEditor& e, ComandoEditor comando, int shift,
                             const std::function<bool(CambioRegistros)>& permitir) {
  ContextoComandoRegistro c;
  c.Archivo = ArchivoDeEditor(e, permitir);
  return EjecutarComandoRegistro(e, comando, shift, c);
}

bool EjecutarComandoRegistro(ModeloEditor& e, ComandoEditor comando, int shift, const ContextoComandoRegistro& c) {
  const ArchivoComando& a = c.Archivo;
  const std::vector<CampoComando> campos = CamposDeEditor(e);
  // Taken while the handle is still open and the page unchanged; the commands below use this
  // number after the handle is closed.
  const NumeroRegistro actual = e.RegistroEnCursor();
  const bool conShift = shift & 1;
  // The commands that change the file work with the editor's handle closed (some replace
  // the file by a new one); afterwards the editor takes it back.
  auto Cerrado = [&](auto&& cuerpo) {
    e.CerrarArchivoEditor();
    const bool hecho = cuerpo();
    // A host's Reabrir is called after success and failure alike, since the handle is closed in
    // both cases. Without it, a failed or cancelled command just reopens the file and leaves page,
    // cursor and changed flag alone.
    if (c.Reabrir) c.Reabrir(hecho);
    else if (hecho) TrasCambioRegistros(e);
    else e.AbrirArchivoEditor();
    // True means the command was handled, not that it changed anything; a case that needs the
    // outcome keeps it in its own variable.
    return true;
  };
  switch (comando) {
    case ComandoEditor::Buscar: {
      const Hallazgo h = ComandoBuscar(a, campos, actual, e.ColumnaActual, conShift);
      if (h.Registro > 0) e.IrARegistro(h.Registro, h.Columna);
      return true;
    }
    case ComandoEditor::Reemplazar:
      // Zero replacements count as no change, so the changed flag is not set for them.
      Cerrado([&] { return ComandoReemplazar(a, campos) > 0; });
      e.RefrescarEditor(1);
      return true;
    case ComandoEditor::Localizar: {
      QString codigo = UltimoCodigoLocalizado();
      // Shift+F5 without an earlier code asks for one, as F5 does.
      if (!conShift || codigo.isEmpty()) {
        ValoresBusqueda v;
        v.TextoDialogoBuscar = codigo;
        codigo = PedirBusqueda(v, PeticionLocalizarRegistro()).TextoDialogoBuscar;
        // An empty answer is a cancel and leaves the remembered code in place.
        if (codigo.isEmpty()) return true;
        UltimoCodigoLocalizado() = codigo;
      }
      // Any case finds the code; a code that is not there leaves everything as it was.
      const NumeroRegistro n = IndiceBuscarCodigo(e.IndiceCodigosEditor, ACp1252(codigo), 0);
      // The slot found in the index must also lie inside the file's record count before the cursor
      // goes there.
      if (n > 0 && n <= e.NumRegistros) e.IrARegistro(n, 1);
      return true;
    }
    case ComandoEditor::Ordenar:
    case ComandoEditor::OrdenarPorColumna: {
      QStringList titulos;
      for (int c = 1; c <= e.NumColumnas(); ++c) titulos << e.Col(c).Titulo(1).trimmed();
      const bool primero = comando == ComandoEditor::OrdenarPorColumna;
      // The chosen order is written to e.OrdenColumnasListado, where the next sort finds it.
      Cerrado([&] { return ComandoOrdenar(a, campos, titulos, &e.OrdenColumnasListado, primero, e.ColumnaActual); });
      e.RefrescarEditor(-1);
      e.UbicarCajaEdicion();
      return true;
    }
    case ComandoEditor::InsertarRegistros:
      return Cerrado([&] { return ComandoInsertar(a, actual) > 0; });
    case ComandoEditor::EliminarRegistros:
      // The record being created is not in the file yet, so there is nothing to delete; the key
      // still counts as handled.
      if (e.ModoEditor == Vista::Creacion) return true;
      return Cerrado([&] { return EliminarRegistros(a, e.ModoEditor == Vista::Ficha, actual, e.PermiteEliminar); });
    case ComandoEditor::DialogoMarcar:
    case ComandoEditor::MarcarHastaActual:
    case ComandoEditor::MarcarDesdeActual: {
      // A card offers no marking by criteria; a new record is not in the file yet, so
      // nothing marks it, nor up to it or from it.
      std::array<bool, kOperacionesMarca> fuera{};
      // fuera is indexed by operation number minus 1: entry 4 bars operation 5, and entries 7 and
      // 8 bar operations 8 and 9.
      if (e.ModoEditor != Vista::Tabla) fuera[4] = true;
      if (e.ModoEditor == Vista::Creacion) fuera[0] = fuera[7] = fuera[8] = true;
      const int operacion = comando == ComandoEditor::MarcarHastaActual   ? 8
                            : comando == ComandoEditor::MarcarDesdeActual ? 9
                                                                          : PedirComandoMarca(fuera);
      // Checked here as well because the two direct commands skip the dialog: in the creation view
      // MarcarHastaActual gives operation 8, finds fuera[7] set and stops.
      if (operacion <= 0 || fuera[size_t(operacion - 1)]) return true;
      ContextoMarca m = ContextoDeMarca(e, a, campos);
      // The marking context was built above, while the handle was open, because it reads the
      // current cell from the editor.
      if (e.ModoEditor == Vista::Tabla) return Cerrado([&] { return MarcarRegistros(m, operacion) >= 0; });
      // A card keeps its cells as they stand, typed and not yet saved: only its record's
      // mark follows the file.
      e.CerrarArchivoEditor();
      // Only a negative result counts as not done; 0 still sets the changed flag below.
      const bool hecho = MarcarRegistros(m, operacion) >= 0;
      e.AbrirArchivoEditor();
      if (!hecho) return true;
      e.ArchivoModificado = true;
      if (e.ModoEditor == Vista::Ficha && !e.CeldasEditor.empty()) {
        const std::string reg = e.LeerRegistroEditor(e.RegistroActual);
        // The last cell of the card's row holds the mark. It is read back from the file as one
        // byte, and a record that cannot be read leaves the cell as it is.
        if (!reg.empty()) e.CeldasEditor[0].back().assign(1, LeerByte(reg, e.PosicionMarca));
      }
      return true;
    }
    case ComandoEditor::Recodificar: {
      std::vector<std::pair<std::string, std::string>> cambios;
      bool hecho = false;
      // Cerrado returns true in any case, so the real outcome is caught inside the lambda.
      Cerrado([&] { return hecho = ComandoRecodificar(a, e.LargoCodigo, &cambios); });
      if (hecho && e.ConIndiceCodigos && !cambios.empty()) {
        // The pairs must be stored before the notice is sent. By then Cerrado has also reopened
        // the file, so the receiver finds the editor usable.
        e.CambiosCodigo = cambios;  // what the window carries into the other files on the notice
        if (e.Ganchos.Aviso) e.Ganchos.Aviso(QStringLiteral("RECODIFICA"));
      }
      return true;
    }
    case ComandoEditor::Multiplicar:
      // Without a factor column the command is reported as not handled, unlike a missing current
      // column in the case below, which is taken as handled.
      if (e.ColumnaFactor < 1 || e.ColumnaFactor > e.NumColumnas()) return false;
      return Cerrado([&] {
        return ComandoMultiplicar(a, campos[size_t(e.ColumnaFactor - 1)], e.Col(e.ColumnaFactor).Titulo(1));
      });
    case ComandoEditor::CambiarMayusculas:
      if (e.ColumnaActual < 1 || e.ColumnaActual > e.NumColumnas()) return true;
      return Cerrado([&] { return ComandoMayusculas(a, campos[size_t(e.ColumnaActual - 1)], actual); });
    case ComandoEditor::CopiarRegistro:
      CopiarRegistro(a, actual);
      return true;
    case ComandoEditor::CortarRegistro:
      return Cerrado([&] { return CortarRegistro(a, actual); });
    case ComandoEditor::PegarRegistro: {
      bool hecho = false;
      Cerrado([&] { return hecho = PegarRegistro(a, actual, CampoSinCopia(e, campos)); });
      // Here the caller gets the outcome itself, so a refused paste returns false, though the file
      // has been reopened all the same.
      return hecho;
    }
    case ComandoEditor::MoverMarcados:
      return Cerrado([&] { return MoverMarcadosEditor(a, actual, e.AvisoSinMarcados); });
    case ComandoEditor::DuplicarRegistros:
      // Every view but the table duplicates the single current record. Both 0 and -1 mean no copy
      // was made, so the page is left as it was.
      return Cerrado([&] { return ComandoDuplicar(a, e.ModoEditor != Vista::Tabla, actual, CampoSinCopia(e, campos)) > 0; });
  }
  return false;
}

void InstalarComandosRegistro(ModeloEditor& e, std::function<bool(CambioRegistros)> permitir) {
  // The hook keeps a reference to e and is stored inside it, so the model must stay at the same
  // address while the hook is installed. An empty permitir is resolved on each call, so a
  // Ganchos.Permitir set later still applies.
  e.Ganchos.Comando = [&e, permitir = std::move(permitir)](ComandoEditor c, int shift) {
    return EjecutarComandoRegistro(e, c, shift, permitir);
  };
}

}  // namespace velmara
