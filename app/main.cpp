// VELMARA: administration and cost management of construction works.
#include <QApplication>
#include <QTimer>
#include <clocale>

#include "documents/reconstruccion.h"
#include "platform/carpetas.h"
#include "platform/ventanas.h"
#include "platform/zip.h"
#include "shell/arranque.h"
#include "shell/ciclo_almacen.h"
#include "shell/registro_dialogos.h"
#include "shell/explorador.h"
#include "shell/registro_explorador.h"
#include "shell/registro_documentos_config.h"
#include "shell/velmaraf.h"
#include "shell/ventana_avance.h"
#include "tools/respaldo.h"
#include "tools/restaurar.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  velmara::PrepararAplicacion();
  // Qt has taken the user's locale from the environment; numbers in files and on
  // screen always use "." and ",", so the C library keeps its C numeric rules. The
  // start-up's regional check reads the user's separators from the environment.
  std::setlocale(LC_NUMERIC, "C");
  // The engine asks and reports through services; these windows show them.
  velmara::InstalarServiciosVentanas();
  velmara::InstalarVentanaAvance();
  velmara::SembrarCarpetaPrograma();

  // Store commands, passwords and general data plug into the main window's entries and
  // into the start-up's save and open steps.
  velmara::RegistrarOrdenesAlmacen();
  // A rebuild cut short during its renames is finished before the store is read again.
  velmara::ServiciosAlmacen().CompletarReconstruccionPendiente = velmara::CompletarReconstruccionPendiente;
  // Settings dialogs and help windows; the backup window hands its folder to the tools.
  velmara::RegistrarDialogosConfiguracion([](const QString& c) { velmara::Respaldo().CarpetaRespaldo = c; });
  velmara::RegistrarExplorador();
  velmara::RegistrarPrefijosFirmas();
  // The explorer's zip backup shows the tools' progress window while it writes.
  velmara::ServiciosExplorador().ComprimirRespaldo = [](const QString& archivo, const QStringList& lista,
                                                        const QString& carpeta) {
    velmara::OpcionesZip op;
    op.avance = velmara::AvanceDeArchivo(QStringLiteral("Backup"), QStringLiteral("Comprimiendo..."));
    const int r = velmara::ComprimirArchivos(archivo, lista, carpeta, op);
    velmara::CerrarAvanceDeArchivo();
    return r;
  };
  // The automatic backups belong to the tools, above the shell: wired in here.
  velmara::ServiciosPrograma().GrabarBackupAutomatico = [] { velmara::GrabarBackupAutomatico(); };
  velmara::ServiciosPrograma().EliminarBackupsAntiguos = [] { velmara::EliminarBackupsAntiguos(); };
  velmara::FijarGrabarAlmacen([] { return velmara::GrabarAlmacen(0); });
  velmara::RegistrarOrdenMenu(QStringLiteral("mnuBackup"), [] { velmara::AbrirBackup(); });
  velmara::RegistrarOrdenMenu(QStringLiteral("mnuRestore"), [] { velmara::AbrirRestaurar(); });

  QStringList args = QApplication::arguments();
  args.removeFirst();
  std::unique_ptr<velmara::Velmaraf> principal = velmara::IniciarPrograma(args.join(u' '));
  if (!principal) return 0;
  QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
  if (!principal->isVisible()) principal->MostrarMaximizada();
  // The first activation closes the splash, also where no window manager activates windows.
  QTimer::singleShot(0, principal.get(), [p = principal.get()] {
    p->activateWindow();
    p->Activar();
  });
  const int r = app.exec();
  principal.reset();
  return r;
}
