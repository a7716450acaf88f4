/*
 * Runs the engine's rebuild under the progress window and turns its result into what the user
 * reads and what the caller gets back. The estado of the result picks the text in
 * TextoResultadoReconstruccion, and the box and return value in EjecutarReconstruccion. The steps
 * after that switch are reached through Hecha, since the other four cases return false before
 * them.
 */
#include "reporting/reconstruir.h"

#include "kernel/avance.h"
#include "kernel/restos.h"
#include "platform/mensajes.h"
#include "shell/configuracion_ini.h"
#include "shell/ventana_avance.h"

namespace velmara {

QString TextoResultadoReconstruccion(const ResultadoReconstruccion& r) {
  switch (r.estado) {
    case ResultadoReconstruccion::Fallida: {
      QString t = QStringLiteral(
          "Ocurrió un error de lectura/escritura al tratar de acceder a los archivos del almacén.\n"
          "Verifique que el acceso a la unidad, carpeta y/o archivos del almacén no tengan restricciones.");
      // Which file, and what the system said, so that the user can fix it.
      if (!r.archivo.isEmpty() || !r.motivo.isEmpty()) t += u'\n';
      // The newline added above ends the general text and each part brings one of its own, so an
      // empty line parts them: with both given the end reads "restricciones.", empty line, file,
      // reason.
      if (!r.archivo.isEmpty()) t += u'\n' + r.archivo;
      if (!r.motivo.isEmpty()) t += u'\n' + r.motivo;
      return t;
    }
    case ResultadoReconstruccion::Rechazada: return r.texto;
    // No file failed: the cause alone, never the lines about the folder's restrictions.
    case ResultadoReconstruccion::Detenida: return r.texto + QStringLiteral("\n\nNo se grabó ningún cambio.");
    default: return {};
  }
}

bool EjecutarReconstruccion(int modo, int aviso, std::vector<QString>* restos) {
  ResultadoReconstruccion r;
  {
    // The window is up for the whole run and takes the user's clicks and keys, which
    // reach no menu meanwhile nor after.
    BloqueoEntradaAvance bloqueo;
    // The result lives outside the braces so that bloqueo ends before any message box opens; a box
    // needs the clicks that the block takes.
    r = ReconstruirAlmacen(modo, AvanceProceso());
    AvanceProceso().Cerrar();
  }
  const QString texto = TextoResultadoReconstruccion(r);
  switch (r.estado) {
    case ResultadoReconstruccion::Fallida:
      MsgBox(texto, Msg::Critico, QStringLiteral("Error de lectura/escritura"));
      return false;
    case ResultadoReconstruccion::Rechazada:
      // Without this test a refusal that brings no text would put up an empty box.
      if (!texto.isEmpty()) MsgBox(texto, Msg::Exclamacion);
      return false;
    case ResultadoReconstruccion::Detenida:
      MsgBox(texto, Msg::Critico, modo == 0 ? QStringLiteral("Reconstruir Almacén") : QStringLiteral("Reconstruir Movimiento"));
      return false;
    case ResultadoReconstruccion::Cancelada: return false;
    case ResultadoReconstruccion::Hecha: break;
  }
  GrabarConfiguracion();
  // A caller that passes restos has its vector replaced even when nothing was left over, so names
  // from an earlier run do not linger.
  if (restos)
    *restos = r.restos;
  else if (!r.restos.empty())
    MsgBox(TextoRestosGuardados(r.restos), Msg::Exclamacion, QStringLiteral("Reconstruir Almacén"));
  // Exits without stock do not make the run a failure: with aviso 0 nothing is said of them, and
  // the result is true either way.
  if (aviso != 0 && r.salidasNoImputadas > 0) {
    MsgBox(QStringLiteral("Durante la reconstrucción se encontraton SALIDAS DE ALMACEN \n"
                          "que no fue posible imputar debido a saldo insuficiente; esta\n"
                          "situación implica que la información del Almacén no es precisa.\n"
                          "\n"
                          "Por favor utilice el comando HERRAMIENTAS -> VERIFICAR ALMACEN \n"
                          "para identificar los documentos que causan esta situación y \n"
                          "realice las modificaciones correspondientes."),
           Msg::Critico, QStringLiteral("Inconsistencias en Salidas"));
  }
  return true;
}

}  // namespace velmara
