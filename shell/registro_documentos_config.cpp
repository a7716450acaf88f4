/*
 * Binds the prefix and signature menu entries to their windows; registering a name again replaces
 * its earlier handler.
 */
#include "shell/registro_documentos_config.h"

#include "shell/velmaraf.h"
#include "shell/ventana_firmas.h"
#include "shell/ventana_prefijos.h"

namespace velmara {

void RegistrarPrefijosFirmas() {
  RegistrarOrdenMenu(QStringLiteral("mnuPrefijos"), [] { MostrarPrefijos(); });
  RegistrarOrdenMenu(QStringLiteral("mnuFirmas"), [] { MostrarFirmas(); });
}

}  // namespace velmara
