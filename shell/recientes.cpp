/*
 * Moves the list of recent stores between Config() and its text file. Reading sets the count from
 * the lines found, and writing goes by that count, so both must be kept in step when the list
 * changes.
 */
#include "shell/recientes.h"

#include <string>
#include <vector>

#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "kernel/campos_texto.h"

namespace velmara {

QString RutaRecientes() {
  return CarpetaConBarra(CarpetaPrograma()) + QStringLiteral("RECIENTE.DAT");
}

bool GrabarRecientes() {
  const Configuracion& c = Config();
  std::vector<std::string> l;
  // Takes the smaller of count and list size: a count of 4 with 2 paths writes 2 lines instead of
  // reading past the end.
  const int n = std::min<int>(c.CantidadRecientes, int(c.ListaRecientes.size()));
  for (int i = 0; i < n; ++i) l.push_back(ACp1252(c.ListaRecientes[i]));
  if (GrabarLineasTexto(RutaRecientes(), l)) return true;
  MsgBox(TextoFalloReemplazo(RutaRecientes(),
                             QStringLiteral("No se pudo grabar la lista de almacenes recientes en el archivo\n") +
                                 RutaRecientes()),
         Msg::Exclamacion);
  return false;
}

void LeerRecientes() {
  const QString ruta = RutaRecientes();
  if (!ExisteArchivo(ruta)) return;
  std::vector<std::string> l;
  if (!LeerLineasTexto(ruta, &l)) {
    MsgBox(QStringLiteral("No se pudo leer la lista de almacenes recientes del archivo\n") + ruta, Msg::Exclamacion);
    return;
  }
  // The list is touched only once the file has been read, so a failed read keeps the old entries.
  Configuracion& c = Config();
  c.ListaRecientes.clear();
  for (const auto& linea : l) c.ListaRecientes.push_back(RutaDeArchivo(linea));
  c.CantidadRecientes = int(c.ListaRecientes.size());
}

}  // namespace velmara
