// VELMARA: administration and cost management of construction works.
#include <QApplication>

#include "platform/carpetas.h"
#include "shell/arranque.h"
#include "shell/velmaraf.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("velmara"));
  QApplication::setApplicationDisplayName(QStringLiteral("VELMARA"));
  velmara::SembrarCarpetaPrograma();

  // The automatic backup at exit belongs to the tools; until they offer it, nothing is zipped.
  velmara::ServiciosPrograma().GrabarBackupAutomatico = [] {};

  QStringList args = QApplication::arguments();
  args.removeFirst();
  std::unique_ptr<velmara::Velmaraf> principal = velmara::IniciarPrograma(args.join(u' '));
  if (!principal) return 0;
  QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
  if (!principal->isVisible()) principal->showMaximized();
  const int r = app.exec();
  principal.reset();
  return r;
}
