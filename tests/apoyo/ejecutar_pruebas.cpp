// What every test program runs (see main.cpp): a QApplication on the platform the
// environment names, and each test from the process's start state with strict scripted
// answers, so that no test waits for a person, depends on another, or lets an unexpected
// question pass.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <clocale>
#include <cstdio>
#include <vector>

#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"

namespace velmara::prueba {

namespace {

void FalloGuion(const QString& descripcion) { ADD_FAILURE() << descripcion.toStdString(); }

class EstadoPorPrueba : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { EstadoInicial(); }
  // Still inside the test: a failure here is the test's.
  void OnTestEnd(const ::testing::TestInfo& prueba) override {
    GuionUsuario::ComprobarRespuestasUsadas();
    // A failed test shows what the program said and asked, in order, with the answers.
    if (prueba.result()->Failed())
      for (const auto& m : GuionUsuario::Mostrados())
        std::printf("  [%s %d -> %d] %s\n", qUtf8Printable(m.clase), m.estilo, m.respuesta,
                    qUtf8Printable(QString(m.texto).replace(u'\n', QStringLiteral(" | "))));
    GuionUsuario::Limpiar();
    // A window the test left behind would be the next test's: each test closes its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<QPointer<QWidget>> quedan;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      ADD_FAILURE() << "window left open: " << w->metaObject()->className() << " \""
                    << w->windowTitle().toStdString() << "\"";
      if (!w->parentWidget()) quedan.emplace_back(w);  // its own windows go with it
    }
    for (const auto& w : quedan) delete w.data();
  }
};

}  // namespace

int EjecutarPruebas(int argc, char** argv) {
  QApplication app(argc, argv);
  // Numbers in files always use "." whatever the user's locale; Qt has just set it from the environment.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("velmara-pruebas"));
  // The scripted user is the message service of every test: it answers before any box the
  // program's start-up may register, and records what was asked (strict: see EstadoInicial).
  GuionUsuario::Activar();
  GuionUsuario::FijarAvisoFallo(&FalloGuion);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new EstadoPorPrueba);
  return RUN_ALL_TESTS();
}

}  // namespace velmara::prueba
