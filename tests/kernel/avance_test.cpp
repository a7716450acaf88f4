#include "kernel/avance.h"

#include <gtest/gtest.h>

namespace velmara {
namespace {

// A view that writes down what reached it.
struct VistaGrabadora : Progreso {
  QStringList visto;
  bool cancelar = false;
  void Mostrar(const QString& c, const QString& t) override { visto << QStringLiteral("M %1 %2").arg(c, t); }
  void Preparar(double f) override { visto << QStringLiteral("P %1").arg(f); }
  void Titulo(const QString& t) override { visto << QStringLiteral("T ") + t; }
  void Paso(double v) override { visto << QStringLiteral("A %1").arg(v); }
  void Cerrar() override { visto << QStringLiteral("C"); }
  bool Cancelado() override { return cancelar; }
};

class AvanceProcesoTest : public ::testing::Test {
 protected:
  void SetUp() override { ReiniciarAvance(); }
  void TearDown() override {
    RegistrarVistaAvance(nullptr);
    ReiniciarAvance();
  }
};

// The process's progress records the history and passes everything to its view; the
// percentage writes only when the whole number moves, with the count in the heading.
TEST_F(AvanceProcesoTest, RegistraYPasaALaVista) {
  VistaGrabadora v;
  RegistrarVistaAvance(&v);
  MostrarAvance(QStringLiteral(" Tarea"), QStringLiteral("Leyendo"));
  EXPECT_TRUE(AvanceAbierto());
  AvancePorcentaje p(&AvanceProceso(), QStringLiteral("Imputando"));
  for (int i = 1; i <= 3; ++i) p.Poner(i, 3);
  for (int i = 1; i <= 3; ++i) p.Poner(3, 3);  // no move, nothing written
  EXPECT_FALSE(AvanceProceso().Cancelado());
  v.cancelar = true;
  EXPECT_TRUE(AvanceProceso().Cancelado());
  AvanceProceso().Cerrar();
  EXPECT_FALSE(AvanceAbierto());
  EXPECT_EQ(v.visto, (QStringList{QStringLiteral("M  Tarea Leyendo"), QStringLiteral("T Imputando... [1/3]"),
                                  QStringLiteral("A 33"), QStringLiteral("T Imputando... [2/3]"),
                                  QStringLiteral("A 66"), QStringLiteral("T Imputando... [3/3]"),
                                  QStringLiteral("A 100"), QStringLiteral("C")}));
  const HistorialAvance& h = AvanceRegistrado();
  EXPECT_EQ(h.Avances, (std::vector<double>{0, 33, 66, 100}));
  EXPECT_EQ(h.Captions, QStringList{QStringLiteral(" Tarea")});
  EXPECT_EQ(h.Titulos, QStringList{QStringLiteral("Leyendo")});
  EXPECT_EQ(h.Cierres, 1);
  AvanceProceso().Cerrar();  // closing a closed one is not counted again
  EXPECT_EQ(AvanceRegistrado().Cierres, 1);
}

// Without a view nothing is shown, nothing is cancelled, and the history is still kept.
TEST_F(AvanceProcesoTest, SinVista) {
  AvanceProceso().Preparar(500);
  AvanceProceso().Paso(250);
  EXPECT_FALSE(AvanceProceso().Cancelado());
  EXPECT_EQ(AvanceRegistrado().Avances, (std::vector<double>{0, 250}));
  // A task given no progress at all reports to nobody.
  AvancePorcentaje nadie(nullptr, QStringLiteral("X"));
  nadie.Poner(1, 2);
  EXPECT_EQ(AvanceRegistrado().Avances.size(), 2u);
}

}  // namespace
}  // namespace velmara
