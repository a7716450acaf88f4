// Payments by cost centre: the summary of a period, the window's choices and drill-down,
// and the paid share written as progress into the linked budget's schedule.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <sys/stat.h>

#include "budget/archivos_presupuesto.h"
#include "kernel/indices_almacen.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/transaccion.h"
#include "platform/mensajes.h"
#include "reports/menus_centros_costos.h"
#include "reports/resumen_pagos_centros.h"
#include "reports/ventana_pagos_centros.h"
#include "tests/apoyo/bytes_carpetas.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"
#include "tests/reports/centros_costos_prueba.h"

namespace velmara::prueba {
namespace {

class PagosCentros : public CentrosCostosPrueba {
 protected:
  void SetUp() override {
    CentrosCostosPrueba::SetUp();
    const TablaRutasAlmacen& t = RutasAlmacen();
    CabeceraAlmacen().DesdePagosCentros = QStringLiteral("20240101");
    CabeceraAlmacen().HastaPagosCentros = QStringLiteral("20240131");
    ASSERT_TRUE(EscribirBytes(t.RutaCentros, Centro("ACT1", "100", "10") + Centro("ACT2", "10", "5") +
                                                 Centro("C3", "5", "2")));
    // Both bounds count; Neto 75 % charges 75 % of the value and the whole quantity.
    ASSERT_TRUE(EscribirBytes(t.RutaPagosGenerales,
                              Pago("1", "20240101", "", {{"ACT1", "100", "10"}}, "750") +
                                  Pago("2", "20240131", "", {{"ACT1", "50", "2"}, {"ACT2", "3", "10"}}, "130") +
                                  Pago("3", "20240201", "", {{"ACT1", "1", "999"}}, "999") +
                                  Pago("4", "20240110", "", {{"ACT1", "1", "999"}}, "999", true)));
    // Quantities keep their sign: the average keeps that of the value.
    ASSERT_TRUE(
        EscribirBytes(t.RutaPagosMO, Pago("1", "20240115", "", {{"ACT2", "-2", "10"}, {"ACT2", "1", "10"}}, "")));
  }
  static Filas Registros() {
    return Campos(RutasAlmacen().RutaResumenPagosCentros, LargoResumenPagoCentro,
                  {{11, 9}, {111, 12}, {123, 6}, {129, 12}, {141, 12}, {153, 12}, {165, 12}, {177, 12}, {189, 12},
                   {201, 12}, {213, 12}});
  }
  // The small test budget linked, its activities ACT1 and ACT2.
  PresupuestoPrueba Presupuesto() {
    EXPECT_TRUE(QDir().mkpath(Datos() + QStringLiteral("ppto")));
    PresupuestoPrueba p = PresupuestoPrueba::Pequeno(Datos() + QStringLiteral("ppto/OBRA"));
    EXPECT_TRUE(p.Escribir());
    CabeceraAlmacen().PresupuestoAsociado = p.Base();
    AsignarArchivosPresupuesto(p.Base());
    return p;
  }
  static std::string Avance(const PresupuestoPrueba& p, int i) {
    return LeerBytes(p.Ruta("ACT")).substr(size_t(i * RegActividad::Largo + RegActividad::Avance.inicio - 1),
                                           size_t(RegActividad::Avance.largo));
  }
};

TEST_F(PagosCentros, PeriodoPromediosYCentrosSinPagos) {
  const ResultadoTrabajo r = GenerarResumenPagosCentros(nullptr);
  ASSERT_TRUE(r.Correcto()) << r.error.toStdString();
  EXPECT_EQ(Registros(), (Filas{{"ACT1", "100", "[M2]", "10", "1000", "850", "150", "5.67", "0", "0", ""},
                                {"ACT2", "10", "[M2]", "5", "50", "30", "3", "10.00", "-10", "-1", "-10.00"},
                                {"C3", "5", "[M2]", "2", "10", "0", "0", "", "0", "0", ""}}));
  // Only the summary marks changed in the centre file.
  std::string cen = Centro("ACT1", "100", "10") + Centro("ACT2", "10", "5") + Centro("C3", "5", "2");
  for (int i : {0, 1}) cen[size_t(i * RegCentro::Largo + RegCentro::PosMarcaResumen - 1)] = 'M';
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaCentros), cen);
}

// A mean of a thousand million or more is written whole, as the plain decimal text its
// field holds, whatever the thousands setting: the window shows it as it was paid. With
// the separators "9,999,999,900" lost its last digit to the field's twelve characters and
// showed 999,999,990, in both kinds.
TEST_F(PagosCentros, UnValorMedioGrandeSeEscribeEntero) {
  Config().SeparadorMilesInformes = -1;
  Config().DecimalesDinero = 2;
  const TablaRutasAlmacen& t = RutasAlmacen();
  ASSERT_TRUE(EscribirBytes(t.RutaPagosGenerales, Pago("1", "20240105", "", {{"C3", "1", "9999999900"}}, "9999999900")));
  ASSERT_TRUE(
      EscribirBytes(t.RutaPagosMO, Pago("1", "20240105", "", {{"ACT2", "4", "2500000000.5"}}, "10000000002")));
  const ResultadoTrabajo r = GenerarResumenPagosCentros(nullptr);
  ASSERT_TRUE(r.Correcto()) << r.error.toStdString();
  EXPECT_EQ(Registros(), (Filas{{"ACT1", "100", "[M2]", "10", "1000", "0", "0", "", "0", "0", ""},
                                {"ACT2", "10", "[M2]", "5", "50", "0", "0", "", "10000000002", "4", "2500000000.5"},
                                {"C3", "5", "[M2]", "2", "10", "9999999900", "1", "9999999900", "0", "0", ""}}));
  CargarIndicesAlmacen(false);
  ResuPagosC v;
  v.CargarResumen();
  const Cuadricula& g = v.Grilla();
  int medioGenerales = -1, medioManoObra = -1;
  for (int c = 0; c < g.Cols(); ++c) {
    if (g.TextMatrix(0, c).trimmed() != QStringLiteral("Valor U. Medio")) continue;
    (g.TextMatrix(1, c).contains(QStringLiteral("M.O.")) ? medioManoObra : medioGenerales) = c;
  }
  ASSERT_GE(medioGenerales, 0);
  ASSERT_GE(medioManoObra, 0);
  const std::vector<std::string> codigos = Codigos(g);
  ASSERT_EQ(codigos.size(), 3u);
  EXPECT_EQ(g.TextMatrix(g.FixedRows() + 2, medioGenerales).trimmed(), QStringLiteral("9,999,999,900.00"));
  EXPECT_EQ(g.TextMatrix(g.FixedRows() + 1, medioManoObra).trimmed(), QStringLiteral("2,500,000,000.50"));
  v.close();
}

TEST_F(PagosCentros, UnFalloDejaLosArchivosAnteriores) {
  const TablaRutasAlmacen& t = RutasAlmacen();
  ASSERT_TRUE(EscribirBytes(t.RutaResumenPagosCentros, std::string(300, 'a')));
  const int paso = FallarCadaEscritura({.carpetas = {Datos()}, .tope = 20},
                                       [] { return GenerarResumenPagosCentros(nullptr).Correcto(); });
  EXPECT_GE(paso, 3);  // two writes failed
}

// The payment kinds are never both off; "&Marcados" lists the chosen centres and leaves the
// centre file as it was; a drill-down marks that centre alone and asks for its history.
TEST_F(PagosCentros, VentanaTiposMarcadosYProfundizar) {
  ASSERT_TRUE(GenerarResumenPagosCentros(nullptr).Correcto());
  CargarIndicesAlmacen(false);
  ResuPagosC v;
  v.CargarResumen();
  EXPECT_EQ(v.lblPeriodo()->text(), QStringLiteral("2024/01/01 - 2024/01/31"));
  EXPECT_FALSE(v.AvancesHabilitados());
  EXPECT_EQ(v.Grilla().Cols(), 12);
  EXPECT_EQ(Codigos(v.Grilla()), (std::vector<std::string>{"ACT1", "ACT2", "C3"}));
  v.chkPGR()->click();
  EXPECT_EQ(v.Grilla().Cols(), 9);
  EXPECT_EQ(v.Grilla().TextMatrix(0, 6).trimmed(), QStringLiteral("Valor Total"));
  EXPECT_EQ(v.Grilla().TextMatrix(1, 6).trimmed(), QStringLiteral("Pagos M.O."));
  v.chkPMO()->click();  // both off: the general payments come back
  EXPECT_TRUE(v.chkPGR()->isChecked());
  EXPECT_FALSE(v.chkPMO()->isChecked());
  EXPECT_EQ(v.Grilla().TextMatrix(1, 6).trimmed(), QStringLiteral("Pagos Grales."));

  std::string cen = LeerBytes(RutasAlmacen().RutaCentros);
  cen[RegCentro::PosMarcaEnUso - 1] = 'M';
  cen[2 * RegCentro::Largo + RegCentro::PosMarcaEnUso - 1] = 'M';
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCentros, cen));
  v.chkMarcados()->click();
  EXPECT_EQ(Codigos(v.Grilla()), (std::vector<std::string>{"ACT1", "C3"}));
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaCentros), cen);

  QStringList pedidos;
  EnganchesInforme().AbrirHistorial = [&](const QString& p) { pedidos << p; };
  v.Grilla().Row(v.Grilla().FixedRows() + 1);  // C3
  v.VerHistorialCentro();
  EnganchesInforme().AbrirHistorial = nullptr;
  EXPECT_EQ(pedidos, QStringList{QStringLiteral("RESUPAGOSC")});
  cen[RegCentro::PosMarcaEnUso - 1] = ' ';
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaCentros), cen);
  v.close();
}

// Paid 150 of a budget of 100 writes 150.00; with both kinds the quantities add; a centre
// that is not an activity changes nothing; only the progress field changes.
TEST_F(PagosCentros, AplicarAvancesAlCronograma) {
  const PresupuestoPrueba p = Presupuesto();
  ASSERT_TRUE(GenerarResumenPagosCentros(nullptr).Correcto());
  std::string act = LeerBytes(p.Ruta("ACT"));
  ResuPagosC v;
  v.CargarResumen();
  ASSERT_TRUE(v.AvancesHabilitados());
  GuionUsuario::Responder(RespSi, QStringLiteral("Avances en el cronograma"));
  v.AplicarAvances();
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Los avances se aplicaron exitosamente"));
  EXPECT_EQ(Avance(p, 0), "      150.00");
  EXPECT_EQ(Avance(p, 1), "       20.00");  // 3 general - 1 labour of 10
  act.replace(size_t(RegActividad::Avance.inicio - 1), 12, "      150.00");
  act.replace(size_t(RegActividad::Largo + RegActividad::Avance.inicio - 1), 12, "       20.00");
  EXPECT_EQ(LeerBytes(p.Ruta("ACT")), act);

  // Only the labour payments: their quantity alone. No writes nothing.
  v.chkPGR()->click();
  GuionUsuario::Responder(RespNo, QStringLiteral("Avances en el cronograma"));
  v.AplicarAvances();
  EXPECT_EQ(LeerBytes(p.Ruta("ACT")), act);
  GuionUsuario::Responder(RespSi, QStringLiteral("Avances en el cronograma"));
  v.AplicarAvances();
  EXPECT_EQ(Avance(p, 1), "      -10.00");
  v.close();
}

// When no row reaches an activity (no centre has an activity's code, or the one that has
// has no budget quantity) the user is told why and the activity file is not written.
TEST_F(PagosCentros, AvancesSinActividadNoSeAplicanYLoDice) {
  const struct {
    const char* caso;
    std::string centros;
    const char* aviso;
  } casos[] = {
      {"sin codigo de actividad", Centro("C3", "5", "2") + Centro("C4", "5", "2"), "mismo código de una"},
      {"sin cantidad presupuestada", Centro("ACT1", "0", "10") + Centro("C3", "0", "2"), "cantidad presupuestada"},
  };
  const PresupuestoPrueba p = Presupuesto();
  const std::string act = LeerBytes(p.Ruta("ACT"));
  struct stat antes {};
  ASSERT_EQ(::stat(p.Ruta("ACT").toLocal8Bit().constData(), &antes), 0);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCentros, c.centros));
    ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaPagosGenerales,
                              Pago("1", "20240110", "", {{"ACT1", "1", "10"}, {"C3", "1", "2"}}, "12")));
    ASSERT_TRUE(GenerarResumenPagosCentros(nullptr).Correcto());
    ResuPagosC v;
    v.CargarResumen();
    ASSERT_TRUE(v.AvancesHabilitados());
    GuionUsuario::Limpiar();
    GuionUsuario::Responder(RespSi, QStringLiteral("Avances en el cronograma"));
    v.AplicarAvances();
    const MensajeMostrado& m = GuionUsuario::Mostrados().back();
    EXPECT_TRUE(m.texto.contains(QString::fromUtf8(c.aviso))) << m.texto.toStdString();
    EXPECT_TRUE(m.texto.contains(QString::fromUtf8("No se aplicó ningún avance")));
    EXPECT_EQ(m.estilo & 0x70, int(Msg::Informacion));
    EXPECT_EQ(m.titulo, QStringLiteral("Aplicar Avances"));
    // Not even the same bytes written again: the file is the one that was there.
    struct stat despues {};
    ASSERT_EQ(::stat(p.Ruta("ACT").toLocal8Bit().constData(), &despues), 0);
    EXPECT_EQ(despues.st_ino, antes.st_ino);
    EXPECT_EQ(LeerBytes(p.Ruta("ACT")), act);
    v.close();
  }
}

// A budget damaged outside the program elsewhere than in its activities (its items emptied
// while a centre is linked to them, or cut; its resources emptied while the items name them;
// a control byte in an analysis's code): "Aplicar Avances" names the damaged file in one box
// before its question, and the progress is not written, nor through the builder itself.
// Before, only a damaged activity file was refused and ACT2 went from 20 to 0.00.
TEST_F(PagosCentros, AvancesNoSeAplicanSobreUnPresupuestoDanado) {
  const PresupuestoPrueba p = Presupuesto();
  std::string cen = LeerBytes(RutasAlmacen().RutaCentros);
  FijarCampo(cen, Diseno(TipoRegistro::Centro).Campo(RegCentro::Vinculo), "I1");
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCentros, cen));
  ASSERT_TRUE(GenerarResumenPagosCentros(nullptr).Correcto());
  ResuPagosC v;
  v.CargarResumen();
  ASSERT_TRUE(v.AvancesHabilitados());
  const std::string itm = LeerBytes(p.Ruta("ITM")), rec = LeerBytes(p.Ruta("REC")), apu = LeerBytes(p.Ruta("APU"));
  std::string apuControl = apu;
  apuControl[1] = '\x07';
  const struct {
    const char* caso;
    const char* extension;
    std::string bytes;
    const char* motivo;
  } casos[] = {
      {"items vaciados", "ITM", "", "está vacío (0 bytes), pero el centro de costos [ACT1] del almacén está vinculado al item [I1]"},
      {"items cortados", "ITM", itm.substr(0, 2815 + 100),
       "su tamaño (2915 bytes) no corresponde a un número entero de registros de 2815 bytes"},
      {"recursos vaciados", "REC", "", "está vacío (0 bytes), pero el análisis [A1] nombra el recurso"},
      {"analisis con un byte de control", "APU", apuControl, "el código del registro 1 contiene caracteres de control"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    for (const auto& [e, b] : {std::pair{"ITM", itm}, {"REC", rec}, {"APU", apu}}) ASSERT_TRUE(EscribirBytes(p.Ruta(e), b));
    ASSERT_TRUE(EscribirBytes(p.Ruta(c.extension), c.bytes));
    const std::string antes = BytesCarpetas({Datos(), Datos() + QStringLiteral("ppto/")});
    GuionUsuario::Limpiar();
    v.AplicarAvances();
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u) << GuionUsuario::UltimoTexto().toStdString();
    const MensajeMostrado& m = GuionUsuario::Mostrados()[0];
    EXPECT_EQ(m.titulo, QStringLiteral("Presupuesto dañado"));
    EXPECT_TRUE(m.texto.contains(p.Ruta(c.extension) + u'\n' + QString::fromUtf8(c.motivo))) << m.texto.toStdString();
    const ResultadoAvances r = AplicarAvancesCronograma({{"ACT1", 100, 50}, {"ACT2", 10, 2}});
    EXPECT_TRUE(r.danado);
    EXPECT_EQ(r.error, m.texto);
    EXPECT_EQ(BytesCarpetas({Datos(), Datos() + QStringLiteral("ppto/")}), antes);
  }
  v.close();
}

// An activity file another user keeps from this one: named with its owner before the
// question, and the file as it was.
TEST_F(PagosCentros, CronogramaBloqueadoAvisa) {
  const PresupuestoPrueba p = Presupuesto();
  ASSERT_TRUE(GenerarResumenPagosCentros(nullptr).Correcto());
  const std::string act = LeerBytes(p.Ruta("ACT"));
  ResuPagosC v;
  v.CargarResumen();
  ASSERT_EQ(::chmod(p.Ruta("ACT").toLocal8Bit().constData(), 0444), 0);
  {
    SinPrivilegios usuario(Raiz(), {Datos(), Datos() + QStringLiteral("ppto")});
    ASSERT_TRUE(usuario.Vale());
    v.AplicarAvances();
  }
  ::chmod(p.Ruta("ACT").toLocal8Bit().constData(), 0644);
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u) << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_EQ(GuionUsuario::UltimoTexto(),
            QStringLiteral("No fue posible grabar el archivo:\n%1 (del usuario root)\nAcceso denegado.").arg(p.Ruta("ACT")));
  EXPECT_EQ(LeerBytes(p.Ruta("ACT")), act);
  v.close();
}

// The menu: a new period asks H; No keeps the period and writes nothing; Yes builds and opens.
TEST_F(PagosCentros, MenuPeriodoConstruyeYAbre) {
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaProveedores, NuevoProveedor("P1")));
  RegistrarMenusCentrosCostos();
  Periodo(QStringLiteral("20240101"), QStringLiteral("20240229"));
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea regenerar el Informe AHORA?"));
  ClickPagosCentros();
  EXPECT_EQ(VentanaPagosCentrosAbierta(), nullptr);
  EXPECT_FALSE(QFile::exists(RutasAlmacen().RutaResumenPagosCentros));
  EXPECT_EQ(CabeceraAlmacen().HastaPagosCentros, QStringLiteral("20240131"));
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea regenerar el Informe AHORA?"));
  ClickPagosCentros();
  ASSERT_NE(VentanaPagosCentrosAbierta(), nullptr);
  VentanaPagosCentrosAbierta()->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(CabeceraAlmacen().HastaPagosCentros, QStringLiteral("20240229"));
  EXPECT_EQ(Registros()[0][5], "1849");  // the February payment counts now
}

}  // namespace
}  // namespace velmara::prueba

namespace velmara::prueba {
namespace {

// The window's period tool: cancelled, nothing changes; a new period rebuilds and relists.
TEST_F(PagosCentros, PeriodoDeLaVentana) {
  ASSERT_TRUE(GenerarResumenPagosCentros(nullptr).Correcto());
  const std::string rpc = LeerBytes(RutasAlmacen().RutaResumenPagosCentros);
  ResuPagosC v;
  v.CargarResumen();
  Periodo({}, {});
  v.CambiarPeriodo();
  EXPECT_EQ(CabeceraAlmacen().HastaPagosCentros, QStringLiteral("20240131"));
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaResumenPagosCentros), rpc);
  Periodo(QStringLiteral("20240101"), QStringLiteral("20240229"));
  v.CambiarPeriodo();
  EXPECT_EQ(v.lblPeriodo()->text(), QStringLiteral("2024/01/01 - 2024/02/29"));
  EXPECT_EQ(Registros()[0][5], "1849");
  EXPECT_EQ(v.Grilla().TextMatrix(v.Grilla().FixedRows(), 6).trimmed().remove(u','), QStringLiteral("1849.00"));
  v.close();
}

}  // namespace
}  // namespace velmara::prueba
