#include "budget/cronograma.h"

#include <QFile>

#include "budget/archivos_presupuesto.h"
#include "kernel/fechas.h"
#include "tests/apoyo/apoyo.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

namespace velmara {
namespace {

using prueba::PresupuestoPrueba;

class Cronogramas : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    base_ = Datos() + QStringLiteral("OBRA");
    AsignarArchivosPresupuesto(base_);
    EstadoFestivos().Festivos.clear();
    EstadoFestivos().FestivosCargados = true;
  }
  void FinesDeSemana(bool festivos) {
    Cronograma().DomingoNoLaborable = true;
    Cronograma().SabadoNoLaborable = true;
    Cronograma().FestivoNoLaborable = festivos;
  }
  QString base_;
};

TEST_F(Cronogramas, LeeElArchivoDelCronogramaOPoneLosValoresPorDefecto) {
  EXPECT_FALSE(LeerCronogramaPresupuesto());
  EXPECT_EQ(Cronograma().DiasCronograma, 0);
  EXPECT_EQ(Cronograma().DiasPorPeriodoCronograma, 1);
  // Item after item on lines of their own, or separated by commas on one line.
  for (const std::string& crn : {prueba::Unir({"30", "\"x\"", "7", "10", "1.6", " 20240105 ", "1", "2", "3", "4", "5",
                                              "6", "7", "20240110 ", "200"}),
                                std::string("30,\"x\",7,10,1.6,\"20240105\",1,2,3,4,5,6,7,\"20240110\",200\r\n")}) {
    ASSERT_TRUE(prueba::EscribirBytes(base_ + QStringLiteral(".CRN"), crn));
    EXPECT_TRUE(LeerCronogramaPresupuesto());
    EXPECT_EQ(Cronograma().DiasCronograma, 30);
    EXPECT_EQ(Cronograma().DiasPorPeriodoCronograma, 7);
    EXPECT_EQ(Cronograma().FechaInicioAvance, "20240105");
    EXPECT_EQ(Cronograma().FechaCorteAvance, "20240110");
  }
}

// Friday start, weekends off: start 0, duration 3 gets two days and ends on Wednesday;
// a holiday on that Sunday adds nothing more. With nothing switched on, nothing is added.
TEST_F(Cronogramas, DiasNoLaborablesAlarganLaActividad) {
  EstadoFestivos().Festivos = {"20240107"};
  ConstruirCalendario("20240105", 30);
  FinesDeSemana(true);
  EXPECT_EQ(ContarDiasNoLaborables(0, 3, false), 2);
  EXPECT_EQ(ContarDiasNoLaborables(0, 3, true), 2);
  EXPECT_EQ(ContarDiasNoLaborables(0, 8, false), 4);
  EXPECT_EQ(ContarDiasNoLaborables(0, 8, true), 2);
  Cronograma().DomingoNoLaborable = Cronograma().SabadoNoLaborable = Cronograma().FestivoNoLaborable = false;
  EXPECT_EQ(ContarDiasNoLaborables(0, 8, false), 0);
  ConstruirCalendario("", 30);
  EXPECT_TRUE(Cronograma().CalendarioObra.empty());
}

// Planned share at the cut-off, one activity per row: done before it, not started, blank
// cut-off, the elapsed days kept within 0 .. duration, an activity of no duration.
TEST_F(Cronogramas, InversionProgramadaAlCorte) {
  PresupuestoPrueba p = PresupuestoPrueba::Pequeno(base_);
  p.actividades = {{"A", "ANTES", "0", "3", "50", "1", "1000", "10", "800"},
                   {"B", "DESPUES", "20", "5", "0", "1", "1000", "10", "800"},
                   {"C", "EN CURSO", "0", "10", "0", "1", "1000", "10", "800"},
                   {"D", "SIN DURACION", "0", "0", "0", "1", "1000", "10", "800"},
                   {"E", "MEDIA", "2.5", "3.5", "0", "1", "1000", "10", "800"}};
  ASSERT_TRUE(p.Escribir());
  EstadoFestivos().Festivos = {"20240108"};  // the Monday after the first weekend
  FinesDeSemana(true);
  Cronograma().FechaInicioAvance = "20240105";
  Cronograma().DiasCronograma = 60;
  std::vector<ActividadCronograma> t;
  CalcularInversionActividades(&t, "20240107", false, false);  // Sunday
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[0].DiasAgregados, 3);
  EXPECT_EQ(t[0].Programado, 0);  // 2 days passed, 3 of them not working: 0, not below
  EXPECT_EQ(t[0].ValorAvance, 400);
  EXPECT_EQ(t[3].Programado, 100);
  EXPECT_EQ(t[3].ValorProgramado, 800);
  EXPECT_EQ(t[4].Inicio, 2);
  EXPECT_EQ(t[4].Duracion, 4);

  CalcularInversionActividades(&t, "20240301", false, false);
  EXPECT_EQ(t[0].Programado, 100);
  EXPECT_EQ(t[0].ValorProgramado, 800);
  EXPECT_EQ(t[1].Programado, 100);
  CalcularInversionActividades(&t, "20240112", true, false);  // Friday of the second week
  EXPECT_EQ(t[1].Programado, 0);
  EXPECT_FLOAT_EQ(t[2].Programado, 20);  // 7 days passed, 5 of them counted off
  EXPECT_DOUBLE_EQ(t[2].ValorProgramado, 200);
  CalcularInversionActividades(&t, "", false, false);
  for (const ActividadCronograma& a : t) EXPECT_EQ(a.Programado, 0) << a.Codigo;

  // Without .ACT the table stays.
  QFile::remove(p.Ruta("ACT"));
  CalcularInversionActividades(&t, "20240301", false, false);
  EXPECT_EQ(t.size(), 5u);
  EXPECT_EQ(t[0].Programado, 0);
}

// A crew count that reads 0 becomes "  1"; every other byte stays.
TEST_F(Cronogramas, ReparaLasCuadrillasEnCero) {
  PresupuestoPrueba p = PresupuestoPrueba::Pequeno(base_);
  p.actividades.push_back({"ACT3", "SIN CUADRILLA", "1", "1", "", "", "", "", ""});
  ASSERT_TRUE(p.Escribir());
  std::string esperado = prueba::LeerBytes(p.Ruta("ACT"));
  esperado.replace(180 + 120, 3, "  1");
  esperado.replace(360 + 120, 3, "  1");
  ASSERT_TRUE(RepararCuadrillasActividades());
  EXPECT_EQ(prueba::LeerBytes(p.Ruta("ACT")), esperado);
}

// The durations file: one record per item of level 0 with a known activity.
TEST_F(Cronogramas, DuracionesDeLasActividades) {
  PresupuestoPrueba p = PresupuestoPrueba::Pequeno(base_);
  ASSERT_TRUE(p.Escribir());
  CargarIndicesPresupuesto(false);
  std::vector<ActividadCronograma> t(2);
  t[1].DiasAgregados = 2;
  ASSERT_TRUE(CalcularDuracionesActividades(t));
  const std::string d = prueba::LeerBytes(base_ + QStringLiteral(".DUR"));
  ASSERT_EQ(d.size(), 256u);
  auto campo = [&](int registro, int inicio, int largo) { return d.substr(size_t(128 * registro + inicio - 1), size_t(largo)); };
  EXPECT_EQ(campo(0, 1, 20), "ACT1      I1        ");
  EXPECT_EQ(campo(0, 21, 6), "M3    ");
  EXPECT_EQ(campo(0, 27, 12), "10          ");
  EXPECT_EQ(campo(0, 39, 3), "2  ");
  EXPECT_EQ(campo(0, 42, 18), "3.          HC    ");
  EXPECT_EQ(campo(0, 60, 12), "15          ");
  EXPECT_EQ(campo(0, 72, 18), "3.          HC    ");
  EXPECT_EQ(campo(1, 1, 20), "ACT2      I2        ");
  EXPECT_EQ(campo(1, 27, 15), "100         1  ");
  EXPECT_EQ(campo(1, 42, 12), "0.1         ");
  EXPECT_EQ(campo(1, 60, 12), "10          ");
  EXPECT_EQ(campo(1, 102, 12), "2           ");
  EXPECT_EQ(d.substr(128 + 113), std::string(15, ' '));
}

}  // namespace
}  // namespace velmara
