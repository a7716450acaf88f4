// The tests of this program run on a real X display, under a real window manager: the
// program starts an Xvfb server and openbox on a free display of their own before the
// tests, the program's windows go there (Qt's xcb platform), and both stop at the end. A
// display that cannot start fails every test; listing the tests needs none.
#include <QByteArray>
#include <cstdio>
#include <cstring>
#include <memory>

#include "tests/apoyo/apoyo.h"
#include "tests/pantalla/pantalla_x.h"

int main(int argc, char** argv) {
  bool listar = false;
  for (int i = 1; i < argc; ++i) listar = listar || std::strcmp(argv[i], "--gtest_list_tests") == 0;
  std::unique_ptr<velmara::prueba::ServidorX> servidor;
  if (!listar) {
    servidor = std::make_unique<velmara::prueba::ServidorX>();
    QString error;
    if (!servidor->Iniciar(1024, 768, &error)) {
      std::fprintf(stderr, "No real display for the tests: %s\n", qUtf8Printable(error));
      return 1;
    }
    qputenv("DISPLAY", servidor->Pantalla().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
  } else {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  const int r = velmara::prueba::EjecutarPruebas(argc, argv);
  servidor.reset();
  return r;
}
