// The phases the benchmarks print: stamped in one run on one clock, they add up to the
// whole printed with them, and none is negative.
#include "bench/fases.h"

#include <QDir>
#include <deque>
#include <memory>

#include "bench/almacen_antiguo.h"
#include "kernel/archivos.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

// A clock that reads the times given, in turn.
std::function<double()> Reloj(std::deque<double> tiempos) {
  auto t = std::make_shared<std::deque<double>>(std::move(tiempos));
  return [t] {
    const double v = t->front();
    t->pop_front();
    return v;
  };
}

// Of two runs the shorter is kept, its phases with it: taking each phase's best over the
// runs (1 s and 2 s) would print phases adding up to 3 s beside a whole of 5 s.
TEST(Fases, LasDeLaCorridaMasCortaSumanSuTotal) {
  banco::Fases f(2, Reloj({0, 1, 6, /* second run */ 10, 13, 15}));
  f.Empezar();
  f.Hasta(0);
  f.Hasta(1);
  f.Terminar();
  f.Empezar();
  f.Hasta(0);
  f.Hasta(1);
  f.Terminar();
  EXPECT_DOUBLE_EQ(f.Total(), 5);
  EXPECT_DOUBLE_EQ(f.Fase(0), 3);
  EXPECT_DOUBLE_EQ(f.Fase(1), 2);
}

// The progress of a task splits its run where it first and last reports.
TEST(Fases, PorAvance) {
  banco::FasesPorAvance f(Reloj({0, 2, 5, 9, 10}));
  f.Empezar();
  f.Mostrar(QStringLiteral("VELMARA"), QStringLiteral("Paso"));
  f.Paso(50);
  f.Cerrar();
  f.Terminar();
  EXPECT_DOUBLE_EQ(f.Mejor().Fase(banco::FasesPorAvance::kAntes), 2);
  EXPECT_DOUBLE_EQ(f.Mejor().Fase(banco::FasesPorAvance::kDurante), 7);
  EXPECT_DOUBLE_EQ(f.Mejor().Fase(banco::FasesPorAvance::kDespues), 1);
  EXPECT_DOUBLE_EQ(f.Mejor().Total(), 10);
}

// A real conversion of an old store, as the conversion benchmark times it, twice: the
// phases of the run kept add up to its whole, none negative.
class FasesConversion : public prueba::EntornoPrueba {};

TEST_F(FasesConversion, SumanElTotal) {
  banco::FasesPorAvance fases;
  for (int vez = 0; vez < 2; ++vez) {
    const QString carpeta = Datos() + QStringLiteral("vez%1/").arg(vez);
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString base = carpeta + QStringLiteral("OBRA");
    ASSERT_TRUE(banco::EscribirAlmacenAntiguo(base, "VELMARA 1.62\r\nOBRA\r\n", 60, 5, true));
    fases.Empezar();
    const ResultadoConversionAlmacen r = ConvertirArchivosAlmacen(banco::PedidoAlmacenAntiguo(base), fases);
    fases.Terminar();
    ASSERT_TRUE(r.Correcto) << r.Motivo.toStdString();
  }
  const banco::Fases& f = fases.Mejor();
  double suma = 0;
  for (size_t k = 0; k < banco::FasesPorAvance::kFases; ++k) {
    EXPECT_GE(f.Fase(k), 0) << k;
    suma += f.Fase(k);
  }
  EXPECT_NEAR(suma, f.Total(), 1e-9);
}

}  // namespace
}  // namespace velmara
