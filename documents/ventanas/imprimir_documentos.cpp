/*
 * Turns a print request into pages on the printer or the preview. The command and the offer after
 * a creation share one confirmation loop, which chooses between paper and preview and may apply
 * the print-once check first. The run then resolves the range to record numbers, reads each record
 * from the session's editor, composes its pages and outputs them. The 'X' that a paper run leaves
 * in a requisition or order is what the print-once check reads on a later request.
 */
#include "documents/ventanas/imprimir_documentos.h"

#include <QPainter>
#include <QPrinter>
#include <optional>

#include "documents/grabar_documento.h"
#include "documents/imprimir_documento.h"
#include "documents/imputacion.h"
#include "documents/sesion_documento.h"
#include "kernel/avance.h"
#include "kernel/permisos.h"
#include "kernel/registros.h"
#include "kernel/ventanas_datos.h"
#include "platform/confirmar_impresion.h"
#include "platform/impresora.h"
#include "platform/mensajes.h"
#include "reporting/config_impresion.h"
#include "reporting/dialogos_documento.h"
#include "reporting/imprimir_paginas.h"

namespace velmara {
namespace {

bool SolicitudUOrden(int tipo) { return tipo == DocSolicitudes || tipo == DocOrdenes; }

// The records of the range, for the rule of approval.
RegistrosImpresion RegistrosDelRango(SesionDocumento& s, int opcion) {
  ModeloEditor& e = s.Editor();
  const int vista = e.ModoEditor;
  // The creation view takes the last record as the current one, since the document just saved is
  // there and not under the cursor.
  const int64_t actual = vista == Vista::Creacion ? e.NumRegistros : e.RegistroEnCursor();
  const bool soloAprobados =
      SolicitudUOrden(s.Tipo()) && !TieneDerecho(s.Tipo() + 1, DerechoImprimirSinAprobar);
  return ElegirRegistrosImpresion(
      opcion, vista, actual, e.NumRegistros, [&e](int64_t n) { return e.LeerRegistroEditor(int32_t(n)); },
      RegDocumento::Largo, Diseno(TipoRegistro::Documento).Inicio(RegDocumento::Aprobado), soloAprobados);
}

}  // namespace

void ImprimirSeleccionDocumentos(SesionDocumento& s, int opcion, bool papel, int copias) {
  if (!HayImpresora()) {
    MsgBox(QStringLiteral("No hay impresora instalada!"), Msg::Exclamacion, QStringLiteral("Error de Impresión"));
    return;
  }
  const RegistrosImpresion r = RegistrosDelRango(s, opcion);
  // Unapproved records stop the run only when nothing else is left: with 5 asked for and 2
  // unapproved, the message says 2 and the other 3 go on.
  if (r.SinAprobar > 0) {
    if (r.Numeros.empty()) {
      MsgBox(QStringLiteral("Su nivel de acceso no le permite Imprimir elementos sin Aprobar"), Msg::Informacion);
      return;
    }
    MsgBox(QStringLiteral("No se imprimieron %1 documentos sin aprobar.").arg(r.SinAprobar), Msg::Informacion,
           QStringLiteral("Imprimir Documentos"));
  }
  // Covers a range that selects nothing, and guards the front() and back() calls below.
  if (r.Numeros.empty()) return;
  ModeloEditor& e = s.Editor();
  if (papel) {
    // A PDF file is proposed under the documents' own title and number, as a report is.
    const QString nombre = NombreDocumentosImpresos(s.Tipo(), e.LeerRegistroEditor(int32_t(r.Numeros.front())),
                                                    e.LeerRegistroEditor(int32_t(r.Numeros.back())));
    if (!ConfirmarDestinoImpresion(nullptr, ArchivoPdfConNombre(nombre))) return;
  }
  PunteroEspera espera;
  // The limit is the last record number, not the count, because the loop reports record numbers:
  // for records 3, 8 and 20 it is 20.
  AvanceImpresionRegistros avance(!VentanasDatos().AbiertoDesdeInforme, double(r.Numeros.back()));
  const ServiciosDocumento& servicios = ServiciosDocumentos();
  const TablasImpresionDocumento tablas{servicios.RutaPuc ? servicios.RutaPuc() : QString(),
                                        servicios.RutaTiposIva ? servicios.RutaTiposIva() : QString()};
  const HojaImpresion hoja = HojaImpresora(papel);
  QPrinter& impresora = ImpresoraSistema();
  // Filled only for paper, so a preview never opens a print job.
  std::optional<TrabajoImpresion> trabajo;
  if (papel) trabajo.emplace(impresora);
  bool marcados = false;
  for (int64_t n : r.Numeros) {
    avance.Registro(n);
    std::string reg = e.LeerRegistroEditor(int32_t(n));
    if (reg.size() < size_t(RegDocumento::Largo)) continue;
    const std::vector<PaginaImpresa> paginas = ComponerDocumento(reg, s.Opciones(), papel ? copias : 1, hoja, tablas);
    if (!papel) {
      avance.VistaPrevia(paginas, nullptr);
      continue;
    }
    // A failure ends the run but still reaches the refresh below, so documents printed earlier
    // keep their marks and show them.
    if (!trabajo->Imprimir(paginas)) break;
    // Sent to the printer: a requisition or an order is marked as printed, in place.
    if (SolicitudUOrden(s.Tipo())) {
      FijarByte(reg, RegDocumento::PosMarcaImpresion, 'X');
      if (e.EscribirRegistroEditor(int32_t(n), reg)) marcados = true;
    }
  }
  trabajo.reset();
  if (marcados) e.RefrescarEditor(-1);
}

bool VerificarImpresionUnica(SesionDocumento& s, int opcion, bool mostrar) {
  if (!SolicitudUOrden(s.Tipo()) || TieneDerecho(s.Tipo() + 1, DerechoImpresionMultiple)) return true;
  bool permitido = false;
  // Without the right, only the current document can pass; ranges 2 and 3 are refused even if they
  // hold a single unprinted document.
  if (opcion == 1) {
    ModeloEditor& e = s.Editor();
    if (e.ModoEditor == Vista::Creacion) return true;
    const std::string reg = e.LeerRegistroEditor(e.RegistroEnCursor());
    // A record too short to hold the mark passes here, and the print run skips it by the same
    // length test.
    permitido = reg.size() < size_t(RegDocumento::Largo) || LeerByte(reg, RegDocumento::PosMarcaImpresion) != 'X';
  }
  if (!permitido && mostrar)
    MsgBox(QStringLiteral("El documento indicado ya se imprimió o ha elegido varios documentos y "
                          "su nivel de permisos solo le permite imprimir cada documento una sola vez."),
           Msg::Informacion, QStringLiteral("Imprimir Documento"));
  return permitido;
}

namespace {

// The confirmation with copies, logo and preview, shown again after each preview.
void ConfirmarEImprimir(SesionDocumento& s, int opcion, const QString& pregunta, const QString& titulo, bool unaVez) {
  // A preview returns to the question, so the user can look first and then print; paper or a
  // cancel ends the loop.
  for (;;) {
    ValoresPrnMsg& valores = ValoresImpresionDocumento();
    valores.MostrarCopias = valores.MostrarLogo = valores.MostrarVistaPrevia = true;
    if (ConfirmarImpresion(pregunta, titulo) == 0) return;
    const bool papel = valores.VistaPreviaPedida == 0;
    if (papel && unaVez && !VerificarImpresionUnica(s, opcion, true)) return;
    ImprimirSeleccionDocumentos(s, opcion, papel, std::max(1, valores.NumeroCopias));
    if (papel) return;
  }
}

}  // namespace

void ComandoImprimirDocumentos(SesionDocumento& s) {
  if (s.Editor().ModoEditor == Vista::Creacion) return;
  // The run reads records from the editor, so pending changes are saved first and a failed save
  // cancels the printing.
  if (!s.GrabarDocumento(true)) return;
  if (!PedirRangoImpresion(QStringLiteral("Documento"))) return;
  ConfirmarEImprimir(s, RangoImpresion().RegistroImpresion, QStringLiteral("En realidad desea imprimir los Documentos?"),
                     QStringLiteral("Imprimir Documentos"), true);
}

void ImprimirDocumentoCreado(SesionDocumento& s) {
  if (s.ImpresionSinAprobarRehusada(true)) return;
  // The last argument leaves out the print-once check for a document just created.
  ConfirmarEImprimir(s, 1, QStringLiteral("En realidad desea imprimir el Documento?"), QStringLiteral("Imprimir Documento"),
                     false);
}

}  // namespace velmara
