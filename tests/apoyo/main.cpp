// Every test executable starts here, on the offscreen platform (a program whose tests need
// a real display has a main of its own that starts one, then runs EjecutarPruebas).
#include <QByteArray>

#include "tests/apoyo/apoyo.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  return velmara::prueba::EjecutarPruebas(argc, argv);
}
