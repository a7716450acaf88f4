// Every test executable starts here, on the offscreen platform (a program whose tests need
// a real display has a main of its own that starts one, then runs EjecutarPruebas).
#include <QByteArray>
#include <QString>

#include "tests/apoyo/apoyo.h"

int main(int argc, char** argv) {
  // Offscreen always; a test that needs another screen starts the program again with its own
  // (offscreen:configfile=...).
  if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  return velmara::prueba::EjecutarPruebas(argc, argv);
}
