// VELMARA: administration and cost management of construction works.
#include <QApplication>
#include <clocale>

#include "app/conexiones.h"
#include "platform/carpetas.h"
#include "platform/ventanas.h"
#include "shell/arranque.h"
#include "shell/ventana_avance.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  velmara::PrepararAplicacion();
  // Qt has taken the user's locale from the environment; numbers in files and on
  // screen always use "." and ",", so the C library keeps its C numeric rules. The
  // start-up's regional check reads the user's separators from the environment.
  std::setlocale(LC_NUMERIC, "C");
  velmara::InstalarTraducciones();
  // The engine asks and reports through services; these windows show them (the tests
  // put the scripted user there instead).
  velmara::InstalarServiciosVentanas();
  velmara::InstalarVentanaAvance();
  velmara::SembrarCarpetaPrograma();
  velmara::ConectarPartesPrograma();

  QStringList args = QApplication::arguments();
  args.removeFirst();
  return velmara::EjecutarPrograma(args.join(u' '));
}
