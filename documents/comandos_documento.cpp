// The document window's commands on whole documents: deleting, cutting, pasting,
// annulling, purging, sending a requisition to another store and the entry equivalent to
// an exit. Whatever changes the store goes through one transaction; the questions go
// through MsgBox, so tests script them.
#include <QFileInfo>
#include <cstdint>

#include "documents/envio_documento.h"
#include "documents/grabar_documento.h"
#include "documents/imputacion.h"
#include "documents/purga_documento.h"
#include "documents/registros_documento.h"
#include "documents/sesion_documento.h"
#include "editor/comandos_editor.h"
#include "editor/comandos_registro.h"
#include "editor/dialogo_rango.h"
#include "kernel/almacen.h"
#include "kernel/avance.h"
#include "kernel/configuracion.h"
#include "kernel/estado_proceso.h"
#include "kernel/indices_almacen.h"
#include "kernel/permisos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/tabla_registros.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "kernel/ventanas_datos.h"
#include "platform/cp1252.h"
#include "platform/dialogo_archivo.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"

namespace velmara {

namespace {

// True only when the user accepts; any other answer leaves the calling command without effect.
bool Ok(const QString& texto, const QString& titulo) {
  return MsgBox(texto, Msg::AceptarCancelar | Msg::Pregunta, titulo) == RespAceptar;
}

// After documents left the file: the page follows; with none left the window is in its
// creation view, columns and toolbar as that view has them.
void TrasEliminar(SesionDocumento& s, int vista) {
  ModeloEditor& e = s.Editor();
  TrasCambioRegistros(e);
  // The view is compared with the one before the deletion: the restart below runs only when the
  // deletion itself took the editor from another view to creation. While documents remain, or for
  // a window already in creation, the work ends here.
  if (e.ModoEditor == vista || e.ModoEditor != Vista::Creacion) return;
  AjustarColumnasVistaDocumento(s);
  e.CerrarArchivoEditor();
  e.IniciarEditor();
  e.ActivarEditor();
  e.ArchivoModificado = true;
  s.UbicarHerramientas();
}

}  // namespace

// ---- Deleting, cutting, pasting, annulling ----

bool SesionDocumento::DocumentoEnUso(int64_t n) { return RegistrosEnUso(ArchivoDeComandos(), NumeroRegistro(n)); }

// Deletes record n, or the marked ones when n is 0. Callers close the editor's file first, and
// reopen it themselves when this returns false.
bool SesionDocumento::EliminarRegistrosDocumento(int64_t n) {
  std::vector<std::string> eliminados;
  // The callback keeps the deleted codes and answers whether there were any. It holds a reference
  // to the local list, so the command file must not outlive this function.
  ArchivoComando a = ArchivoDeComandosConMarca([&eliminados](const CambiosComandoRegistro& c) {
    eliminados = c.Eliminados;
    return !eliminados.empty();
  });
  if (!EliminarRegistrosArchivo(a, NumeroRegistro(n))) return false;
  if (!eliminados.empty()) Almacen().AlmacenModificado = -1;
  return true;
}

void SesionDocumento::EliminarDocumentos() {
  ModeloEditor& e = Editor();
  const int vista = e.ModoEditor;
  if (vista == Vista::Creacion || e.NumRegistros < 1) return;
  const QString uno = QStringLiteral("Eliminar Documento");
  int64_t n = e.RegistroEnCursor();
  if (vista == Vista::Tabla) {
    // 0 leaves the command, 1 takes the marked documents, and any other option the document under
    // the cursor.
    const int opcion = PedirRango({}, VentanaActiva()).OpcionRango;
    if (opcion == 0) return;
    if (opcion == 1) {
      const QString varios = QStringLiteral("Eliminar Documentos");
      if (!Ok(QStringLiteral("Está seguro de eliminar los Documentos marcados?"), varios)) return;
      if (DocumentoEnUso(0) &&
          !Ok(QStringLiteral("ADVERTENCIA: Existe uno o más Documentos marcados \nque son utilizados por otra Ventana.\n\n"
                             "Está seguro de eliminar los Documentos?"),
              varios))
        return;
      // From here on 0 stands for the marked documents, the same meaning it has in the
      // DocumentoEnUso(0) call above.
      n = 0;
    } else {
      if (!Ok(QStringLiteral("Está seguro de eliminar el Documento indicado?"), uno)) return;
      if (DocumentoEnUso(n) &&
          !Ok(QStringLiteral("ADVERTENCIA: El Documento indicado es utilizado\npor otra Ventana.\n\n"
                             "Está seguro de eliminar el Documento?"),
              uno))
        return;
    }
  } else {
    if (!Ok(QStringLiteral("Está seguro de eliminar el Documento?"), uno)) return;
    if (DocumentoEnUso(n) &&
        !Ok(QStringLiteral("ADVERTENCIA: El Documento es utilizado\npor otra Ventana.\n\nEstá seguro de eliminar el Documento?"),
            uno))
      return;
  }
  // The file is closed only after the last question, so every cancelled path above leaves the
  // editor untouched. A refused deletion has to open it again.
  e.CerrarArchivoEditor();
  if (!EliminarRegistrosDocumento(n)) {
    e.AbrirArchivoEditor();
    return;
  }
  TrasEliminar(*this, vista);
}

bool SesionDocumento::CortarDocumento() {
  ModeloEditor& e = Editor();
  if (e.ModoEditor == Vista::Creacion) return false;
  const int64_t n = e.RegistroEnCursor();
  if (n < 1 || n > e.NumRegistros) return false;
  if (DocumentoEnUso(n) &&
      !Ok(QStringLiteral("ADVERTENCIA: el Documento indicad es utilizado\npor otra Base de Datos o Documento.\n\n"
                         "Está seguro de cortar el Documento?"),
          QStringLiteral("Cortar Documento")))
    return false;
  const ArchivoComando a = ArchivoDeComandos();
  // A copy by value, taken before CopiarRegistro replaces what was copied earlier; it is put back
  // if the deletion fails.
  const CopiaRegistro antes = RegistroCopiadoDe(a);
  // Copying comes before deleting: when the copy fails, the document has not been touched and the
  // editor's file is still open.
  if (!CopiarRegistro(a, NumeroRegistro(n))) return false;
  // Kept before the deletion because TrasEliminar needs the earlier view to notice a change to
  // creation.
  const int vista = e.ModoEditor;
  e.CerrarArchivoEditor();
  if (!EliminarRegistrosDocumento(n)) {
    RegistroCopiadoDe(a) = antes;  // the document is still in the file
    e.AbrirArchivoEditor();
    return false;
  }
  TrasEliminar(*this, vista);
  return true;
}

bool SesionDocumento::InsertarDocumentoCopiado() {
  ModeloEditor& e = Editor();
  const ArchivoComando a =
      ArchivoDeComandosConMarca([](const CambiosComandoRegistro& c) { return !c.Creados.empty(); });
  // The creation view has no stored record under the cursor, so the file's last record is the
  // reference, which is 0 in an empty file.
  const NumeroRegistro actual = e.ModoEditor == Vista::Creacion ? e.NumRegistros : e.RegistroEnCursor();
  e.CerrarArchivoEditor();
  if (!PegarRegistro(a, actual, nullptr)) {
    e.AbrirArchivoEditor();
    return false;
  }
  Almacen().AlmacenModificado = -1;
  TrasCambioRegistros(e);
  return true;
}

// Toggles the annulled mark on the page and saves the document. A field holding "X" becomes a
// blank, and an empty or blank one becomes "X", so a second call takes the mark back.
bool SesionDocumento::AnularDocumento() {
  ModeloEditor& e = Editor();
  if (e.CeldasEditor.empty()) return false;
  // The blank page of the creation view is no document yet: there is nothing to annul.
  if (e.ModoEditor == Vista::Creacion && !e.CambiosPendientes) {
    if (e.Ganchos.Pitido) e.Ganchos.Pitido();
    return false;
  }
  // The table annuls the row under the cursor; a card has its single document in row 1.
  const int renglon = e.ModoEditor == Vista::Tabla ? e.RegistroActual : 1;
  const std::string antes = Fila(renglon)[size_t(RegDocumento::Anulado - 1)];
  const bool pendientes = e.CambiosPendientes;
  Fila(renglon)[size_t(RegDocumento::Anulado - 1)] = RecortarEspacios(antes) == "X" ? " " : "X";
  e.CambiosPendientes = true;
  // An approved document is annulled by an operator who may not change it otherwise: the
  // right is lent for this save and given back whatever the save does.
  struct Devolver {
    short& derecho;
    const short antes;
    ~Devolver() { derecho = antes; }
  };
  // A reference into the rights matrix itself, so writing to it changes the right for the whole
  // program until it is restored. Rows are the kind plus one: kind 3 uses row 4.
  auto& derecho = Permisos().MatrizPermisos[size_t(o_.Tipo + 1)][size_t(DerechoModificarAprobados)];
  bool ok = false;
  {
    // Built before the right is raised, so it stores the original value. Its destructor runs at
    // the closing brace, also when the save throws, and therefore before the message box below can
    // open.
    const Devolver devolver{derecho, derecho};
    derecho = -1;
    ok = GrabarDocumento(true);
  }
  // A refused save leaves the document as it was before the command, with nothing pending
  // that the user did not type.
  if (!ok && e.RenglonCeldas(renglon) >= 1 && size_t(e.RenglonCeldas(renglon)) <= e.CeldasEditor.size()) {
    // The save may have changed the page, hence the check that the row still has cells before the
    // old mark is written back.
    Fila(renglon)[size_t(RegDocumento::Anulado - 1)] = antes;
    e.CambiosPendientes = pendientes;
  }
  if (ok)
    MsgBox(QStringLiteral("Recuerde reconstruir el almacén para que su\ninformación sea precisa y para que los documentos\n"
                          "asociados a este se actualicen."),
           Msg::Informacion, QStringLiteral("Documento Anulado"));
  e.RefrescarEditor(0);
  return ok;
}

// ---- Purging ----

void SesionDocumento::PurgarDocumentos(const DialogoPurga& dialogo) {
  ModeloEditor& e = Editor();
  GuardarCaja();
  const int vista = e.ModoEditor;
  if (vista == Vista::Creacion || !dialogo) return;
  // The purge reads records from the file and not from the page, so pending edits must be stored
  // first; if they cannot be saved, nothing is purged.
  if (!GrabarDocumento(true)) return;
  const bool ficha = vista == Vista::Ficha;
  const RespuestaPurga r = dialogo(ficha, OpcionesPurga());
  // The range matters only in the table; a card purges the document it shows, whatever range the
  // dialog returns.
  if (!r.Aceptado || (!ficha && r.OpcionRango == 0)) return;
  // Accepted options are kept for the next time the dialog opens, even if the confirmation that
  // follows is refused.
  OpcionesPurga() = r.Opciones;
  int64_t solo = 0;  // 0: by the range chosen
  if (ficha) {
    if (!Ok(QStringLiteral("Está seguro de Purgar el Documento?"), QStringLiteral("Purgar Documento"))) return;
    solo = e.RegistroEnCursor();
  } else if (r.OpcionRango == 1) {
    if (!Ok(QStringLiteral("Está seguro de Purgar los Documentos marcados?"), QStringLiteral("Purgar Documentos"))) return;
  } else {
    if (!Ok(QStringLiteral("Está seguro de Purgar todos los Documentos?"), QStringLiteral("Purgar Documentos"))) return;
  }
  const bool marcados = !ficha && r.OpcionRango == 1;
  if (!BloqueoVigente()) return;
  Progreso& avance = AvanceProceso();
  avance.Mostrar(QStringLiteral(" Purgar Documento(s)"), QStringLiteral("Purgando..."));
  PunteroEspera espera;
  e.CerrarArchivoEditor();
  TransaccionAlmacen tx(BaseAlmacenActual());
  TablaRegistros t;
  t.Preparar(e.RutaArchivoActual, RegDocumento::Largo);
  // Writes made through the table join the transaction, so the purged records are confirmed
  // together or discarded together.
  t.UsarTransaccion(&tx);
  QString error;
  try {
    const int64_t total = t.NumRegistros();
    avance.Preparar(double(total));
    std::string reg;
    // One loop serves both cases. With solo 7 and 20 records it runs for 7 only; with solo 7 and 5
    // records it does not run; with solo 0 it goes from 1 to the total.
    for (int64_t n = solo > 0 ? solo : 1; n <= (solo > 0 ? std::min(solo, total) : total); ++n) {
      avance.Paso(double(n));
      t.Leer(n, &reg);
      if (marcados && LeerByte(reg, RegDocumento::PosMarca) != 'M') continue;
      // A record is written back only when the purge function returns true for it; the others stay
      // out of the transaction.
      if (PurgarRegistroDocumento(reg, r.Opciones, IndicesAlmacen().IndiceInsumos)) t.Escribir(n, reg);
    }
  } catch (const ErrorTablaRegistros& x) {
    error = x.mensaje;
  }
  // Confirming is tried only if the loop ended without an error. A failure in either place leads
  // to the discard below.
  if (error.isEmpty() && !tx.Confirmar()) error = tx.Resultado().Mensaje();
  if (!error.isEmpty()) {
    // When the transaction itself failed, its message replaces the one from the table.
    if (!tx.Resultado().Correcto) error = tx.Resultado().Mensaje();
    tx.Descartar();
  }
  avance.Cerrar();
  // Errors are collected instead of returning early, so the editor's file is reopened on every
  // path from the point where it was closed.
  e.AbrirArchivoEditor();
  e.IndiceCodigosEditor.AnotarHuella(e.RutaArchivoActual);
  if (!error.isEmpty()) MsgBox(error, Msg::Exclamacion);
  e.RefrescarEditor(1);
  e.UbicarCajaEdicion();
}

// ---- Other stores and derived documents ----

void SesionDocumento::EnviarDocumento() {
  ModeloEditor& e = Editor();
  if (o_.Tipo != DocSolicitudes) return;
  GuardarCaja();
  // The record is read from the file further down, so the page has to be saved before it is sent.
  if (!GrabarDocumento(true)) return;
  QString destino = RutaAlmacenDestino();
  if (!ElegirArchivo(19, &destino, Config().DirectorioDatos) || destino.isEmpty()) return;
  // Remembered before it is checked, so the next call offers this path again even if the store is
  // refused below.
  RutaAlmacenDestino() = destino;
  switch (RevisarAlmacenDestino(destino)) {
    case EstadoDestino::Valido: break;
    case EstadoDestino::Vacio: return;
    case EstadoDestino::EnUso:
      MsgBox(QStringLiteral("No puede enviar el documento al Almacén en uso"), Msg::Informacion);
      return;
    case EstadoDestino::NoEncontrado:
      MsgBox(QStringLiteral("El Almacén [") + destino + QStringLiteral("] no se encontró"), Msg::Informacion);
      return;
    case EstadoDestino::OtraVersion:
      MsgBox(QStringLiteral("El Almacén [") + destino + QStringLiteral("] corresponde a otra versión de VELMARA."),
             Msg::Informacion);
      return;
  }
  if (DestinoBloqueado(destino, ".010")) {
    MsgBox(QStringLiteral("En el almacén destino está abierto el proceso de\nInsumos o el de Solicitudes por lo cual no es posible\n"
                          "Enviar el documento.\n\nIntente hacerlo más tarde o asegúrese que en dicho equipo\n"
                          "el almacén no esté abierto y proceda a resetear el acceso\nal almacén.\n"),
           Msg::Informacion, QStringLiteral("Proceso Bloqueado"));
    return;
  }
  // Record number of the current row: with 21 as the first visible record and the cursor on row 3,
  // it is 23.
  const int64_t n = e.PrimerRegistroVisible + e.RegistroActual - 1;
  if (e.ModoEditor == Vista::Creacion || n < 1 || n > e.NumRegistros) return;
  std::string registro;
  if (!BloqueoVigente() || !LeerRegistro(e.RutaArchivoActual, RegDocumento::Largo, n, &registro)) return;
  e.CerrarArchivoEditor();
  const ResultadoOtroAlmacen r = EnviarSolicitudAlmacen(registro, n, destino);
  // Reopened before the result is looked at, so the refused and the successful paths both leave
  // the editor with its file open.
  e.AbrirArchivoEditor();
  if (!r.Correcto) {
    if (!r.Mensaje.isEmpty()) MsgBox(r.Mensaje, Msg::Informacion);
    return;
  }
  e.RefrescarEditor(1);
  MsgBox(QStringLiteral("El documento se grabó exitosamente en el Almacen destino"), Msg::Informacion);
}

void SesionDocumento::GenerarEntradaEquivalente() {
  ModeloEditor& e = Editor();
  if (!ServiciosDocumentos().EntradaEquivalenteActiva || e.ModoEditor != Vista::Ficha || o_.Tipo != DocSalidas) return;
  ListaProveedoresDocumento();
  // Without a supplier there is nobody to enter the goods from, and the command ends without a
  // question.
  if (RecortarEspacios(ProveedorEntradaEquivalente).empty()) return;
  const QString titulo = QStringLiteral("Generar Entrada Equivalente");
  if (MsgBox(QStringLiteral("Está seguro de generar la Entrada de Almacén\nEquivalente a esta Salida de Almacén?\n"),
             Msg::SiNo | Msg::Pregunta, titulo) != RespSi)
    return;
  std::string salida;
  // The exit is taken from the file, not from the page. The Ctrl+Shift+T key saves the document
  // before calling here; any other caller must do the same or the entry will miss pending edits.
  if (!BloqueoVigente() || !LeerRegistro(e.RutaArchivoActual, RegDocumento::Largo, e.RegistroEnCursor(), &salida))
    return;
  // The namespace is needed: inside this method the bare name would find the member itself, not
  // the free function that builds the entry.
  const ResultadoOtroAlmacen r =
      velmara::GenerarEntradaEquivalente(salida, std::string(RecortarEspacios(ProveedorEntradaEquivalente)));
  if (!r.Correcto) {
    if (!r.Mensaje.isEmpty()) MsgBox(r.Mensaje, Msg::Exclamacion);
    return;
  }
  MsgBox(QStringLiteral("Se generó la Entrada de Almacén [") + DeCp1252(r.Codigo) + QStringLiteral("]"), Msg::Informacion,
         titulo);
}

}  // namespace velmara
