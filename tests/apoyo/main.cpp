// Every test executable starts here: a QApplication on the offscreen platform and
// scripted answers, so that no test ever waits for a person.
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>

#include "platform/mensajes.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Numbers in files always use "." whatever the user's locale; Qt has just set it from the environment.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("velmara-pruebas"));
  // The scripted user is the message service of every test: it answers before any box the
  // program's start-up may register, and records what was asked.
  velmara::GuionUsuario::Activar();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
