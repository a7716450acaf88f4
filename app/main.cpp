// VELMARA: administration and cost management of construction works.
#include <QApplication>
#include <QMainWindow>

#include "platform/carpetas.h"
#include "platform/mensajes.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("velmara"));
  QApplication::setApplicationDisplayName(QStringLiteral("VELMARA"));
  velmara::SembrarCarpetaPrograma();

  QMainWindow principal;
  principal.setWindowTitle(QStringLiteral("VELMARA 1.8"));
  principal.resize(1024, 700);
  velmara::FijarVentanaPrincipal(&principal);
  principal.show();
  return app.exec();
}
