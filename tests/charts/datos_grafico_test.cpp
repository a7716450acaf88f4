// Chart data, options and files; the store and budget builders; the scale.
#include <QFile>

#include "charts/datos_almacen_grafico.h"
#include "charts/datos_avance_grafico.h"
#include "kernel/fechas.h"
#include "kernel/numeros.h"
#include "tests/charts/graficos_prueba.h"

namespace velmara::prueba {
namespace {

using DatosGraficos = GraficosPrueba;

TEST_F(DatosGraficos, PaletaEnSusEntradas) {
  const struct {
    int entrada, r, g, b;
  } casos[] = {{1, 0, 37, 172}, {8, 128, 128, 128}, {15, 230, 230, 230}};
  // A colour is packed as red + 256 · green + 65536 · blue, so entry 1 is 0 + 9472 + 11272192 =
  // 11281664 and entry 8 is 128 · 65793 = 8421504. Both numbers appear again in the options file
  // expected by the next test.
  for (const auto& c : casos) EXPECT_EQ(Paleta(c.entrada), c.r + 256 * c.g + 65536 * c.b) << c.entrada;
}

TEST_F(DatosGraficos, ArchivoDeOpcionesPredeterminado) {
  EstadoGrafico().Opciones = OpcionesPredeterminadas();
  ASSERT_TRUE(GrabarOpcionesGrafico(1));
  EXPECT_TRUE(RutaOpcionesGrafico(1).endsWith(QStringLiteral("OBRA.F01")));
  // The default options carry the current date, so the expected text has to be built with today's
  // date instead of a fixed one.
  const std::string fecha = ObtenerFechaHoyTexto();
  // Comparing the whole file pins the order of the values, the CRLF after each one and the
  // #TRUE#/#FALSE# spelling. The values have no names in the file, so moving one would change what
  // a saved file means.
  EXPECT_EQ(LeerBytes(RutaOpcionesGrafico(1)),
            "0\r\nArial\r\n16\r\n#TRUE#\r\n2\r\n8421504\r\nArial\r\n12\r\n#TRUE#\r\n11281664\r\n14145495\r\n" + fecha +
                "\r\n#FALSE#\r\n1\r\n1\r\n#TRUE#\r\n#FALSE#\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n#TRUE#\r\n#FALSE#\r\n80\r\n");
  // Another kind reads its own file: none, so the defaults and false.
  EstadoGrafico().Opciones.TamanoTitulo = 30;
  EXPECT_FALSE(LeerOpcionesGrafico(2));
  // The size was set to 30 just before, so 16 shows that the failed read put the defaults back and
  // did not leave the options alone.
  EXPECT_EQ(EstadoGrafico().Opciones.TamanoTitulo, 16);
}

TEST_F(DatosGraficos, OpcionesIdaYVuelta) {
  OpcionesGrafico& o = EstadoGrafico().Opciones;
  // The commas check that a text line is read back whole instead of being split into fields, and
  // the accented letters that they survive the file's encoding.
  o.NotaPie = QStringLiteral("Nota, con comas, y acentos: Diseño");
  o.MargenVertical = 1.5;
  o.EstiloGrafico = 1;
  ASSERT_TRUE(GrabarOpcionesGrafico(3));
  // The options are blanked through the same reference that the read fills, so the values checked
  // below can only have come from the file.
  o = OpcionesGrafico{};
  EXPECT_TRUE(LeerOpcionesGrafico(3));
  EXPECT_EQ(o.NotaPie, QStringLiteral("Nota, con comas, y acentos: Diseño"));
  EXPECT_EQ(o.MargenVertical, 1.5);
  EXPECT_EQ(o.EstiloGrafico, 1);
}

// Values are stored in the order in which they are read. When the file ends early, those already
// read stay, the rest keep their previous values, the file is deleted and the read returns false.
// This differs from a missing file, which brings back the defaults.
TEST_F(DatosGraficos, ArchivoCortadoSeBorraYGuardaLoLeido) {
  const QString ruta = Datos() + QStringLiteral("OBRA.F04");
  ASSERT_TRUE(EscribirBytes(ruta, "2\r\nCourier New\r\n22\r\n"));
  OpcionesGrafico& o = EstadoGrafico().Opciones;
  // The fourth line of a default file is #TRUE#, so false is set here to tell "left as it was"
  // from "reset to the default".
  o.NegritaTitulo = false;
  EXPECT_FALSE(LeerOpcionesGrafico(4));
  EXPECT_FALSE(QFile::exists(ruta));
  EXPECT_EQ(o.EstiloGrafico, 2);
  EXPECT_EQ(o.FuenteTitulo, QStringLiteral("Courier New"));
  EXPECT_EQ(o.TamanoTitulo, 22);
  EXPECT_FALSE(o.NegritaTitulo);  // not reached: as it was
  // The preparation knows the file was there: the kind's defaults do not replace the style.
  ASSERT_TRUE(EscribirBytes(ruta, "2\r\nCourier New\r\n"));
  // The failed read above deleted the file, so a cut one is written again, and this time the read
  // happens inside the preparation. It must report that a file existed although it could not be
  // read to its end.
  EstadoGrafico().TipoGrafico = 4;
  const ResultadoPreparacion r = PrepararDatosGrafico();
  EXPECT_TRUE(r.existiaOpciones);
  EXPECT_EQ(o.EstiloGrafico, 2);
  EXPECT_FALSE(QFile::exists(ruta));
}

TEST_F(DatosGraficos, GrabarOpcionesQueFallaDejaElArchivo) {
  ASSERT_TRUE(GrabarOpcionesGrafico(5));
  const std::string antes = LeerBytes(RutaOpcionesGrafico(5));
  // A note of 4000 characters makes the new file far larger than the 100 bytes allowed below, so
  // the write has to fail partway.
  EstadoGrafico().Opciones.NotaPie = QString(4000, u'x');
  EXPECT_FALSE(ConDiscoLleno(100, [] { return GrabarOpcionesGrafico(5); }));
  EXPECT_EQ(LeerBytes(RutaOpcionesGrafico(5)), antes);
  // The filter looks for names with something after "F05.", which is what a leftover temporary
  // file would have. OBRA.F05 itself has no dot after F05 and is not counted.
  EXPECT_EQ(QDir(Datos()).entryList(QDir::Files).filter(QStringLiteral("F05.")).size(), 0);
}

TEST_F(DatosGraficos, CadaEscrituraQueFallaDejaLosArchivos) {
  // The data file: the old one stays whole.
  EstadoGrafico().Datos.NumeroCategorias = 1;
  EstadoGrafico().Datos.EtiquetasGrafico[1] = QStringLiteral("UNO");
  ASSERT_TRUE(GrabarDatosGrafico(3));
  const std::string datos = LeerBytes(RutaDatosGrafico(3));
  EstadoGrafico().Datos.NumeroCategorias = 200;
  // Labels are numbered from 1, so index 200 is used and slot 0 is not. 200 labels of 50
  // characters need over 10000 bytes, well past the limit of 200.
  for (int c = 1; c <= 200; ++c) EstadoGrafico().Datos.EtiquetasGrafico[size_t(c)] = QString(50, u'x');
  EXPECT_FALSE(ConDiscoLleno(200, [] { return GrabarDatosGrafico(3); }));
  EXPECT_EQ(LeerBytes(RutaDatosGrafico(3)), datos);
  // The sort copy of a representative chart: no data, no copy left, the store as it was.
  std::string isu;
  // The values run from 10 to 300 in ascending order, the reverse of the order the chart wants, so
  // the builder has real sorting to do on its copy.
  for (int i = 1; i <= 30; ++i) isu += Insumo("I" + std::to_string(i), std::to_string(i * 10));
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaInsumos, isu));
  DatosInsumosRepresentativos();
  // The first run, without a limit, proves that these records do give data. The zero expected from
  // the second run is then due to the failed copy, and also shows that the earlier series was
  // cleared.
  EXPECT_GT(EstadoGrafico().Serie.NumeroDatos, 0);
  EXPECT_FALSE(ConDiscoLleno(4000, [] {
    DatosInsumosRepresentativos();
    return EstadoGrafico().Serie.NumeroDatos > 0;
  }));
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaInsumos), isu);
  const QStringList quedan = QDir(Datos()).entryList(QDir::Files);
  for (const QString& f : quedan) EXPECT_FALSE(f.contains(QStringLiteral("TMG"))) << f.toStdString();
}

TEST_F(DatosGraficos, ArchivoDeDatosSinCategorias) {
  EstadoGrafico().Datos = DatosGrafico{};
  ASSERT_TRUE(GrabarDatosGrafico(6));
  // With no categories only the two leading lines are written, the count 0 and a 1. With
  // categories, a label line and a value line would follow for each.
  EXPECT_EQ(LeerBytes(RutaDatosGrafico(6)), "0\r\n1\r\n");
}

// The scale takes two passes: the first finds the raw maximum, from which the unit is chosen, and
// the second, given that unit, raises the maximum to a whole multiple of it. For 45000 the unit is
// 10000 and the top 50000; 30000 is already a multiple of its unit 1000 and stays.
TEST_F(DatosGraficos, EscalaDelEjeDeValores) {
  const struct {
    double maximo, unidad, tope;
    int marcas;
  } casos[] = {{45000, 10000, 50000, 6}, {30000, 1000, 30000, 31}, {0, 0, 0, 0}};
  for (const auto& c : casos) {
    DatosGrafico d;
    d.NumeroCategorias = 2;
    // The smaller value is a third of the maximum, 15000 in the first case, yet the marks are
    // counted from 0: six marks up to 50000 would not come out if the axis began at the smallest
    // value.
    d.Valor(1, 1) = c.maximo / 3;
    d.Valor(2, 1) = c.maximo;
    double mn = 0, mx = 0;
    CalcularMinimoMaximo(d, nullptr, &mn, &mx);
    double u = UnidadEscalaDe(mx);
    CalcularMinimoMaximo(d, &u, &mn, &mx);
    EXPECT_EQ(u, c.unidad) << c.maximo;
    EXPECT_EQ(mx, c.tope) << c.maximo;
    // There is a mark at both ends, hence the + 1: 50000 / 10000 + 1 = 6 and 30000 / 1000 + 1 =
    // 31. With every value at 0 the unit is 0, and the condition avoids dividing by it.
    EXPECT_EQ(u > 0 ? int((mx - mn) / u) + 1 : 0, c.marcas) << c.maximo;
  }
}

// The items are sorted by value, largest first: I2 with 50, then I1 with 30. Together they make 80
// of the total of 100 and keep their names, while the remaining 20 of I3 goes into a closing
// "OTROS INSUMOS" category. The series is numbered from 1.
TEST_F(DatosGraficos, InsumosRepresentativosConResto) {
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaInsumos,
                            Insumo("I1", "30") + Insumo("I2", "50") + Insumo("I3", "20")));
  const std::string antes = LeerBytes(RutasAlmacen().RutaInsumos);
  DatosInsumosRepresentativos();
  const DatosSerie& s = EstadoGrafico().Serie;
  ASSERT_EQ(s.NumeroDatos, 3);
  EXPECT_EQ(s.EtiquetasDatos[1], QStringLiteral("INSUMO I2"));
  EXPECT_EQ(s.ValoresSerie1[1], 50);
  EXPECT_EQ(s.EtiquetasDatos[2], QStringLiteral("INSUMO I1"));
  EXPECT_EQ(s.EtiquetasDatos[3], QStringLiteral("OTROS INSUMOS"));
  EXPECT_EQ(s.ValoresSerie1[3], 20);
  // The copy is gone; the store's file is as it was.
  EXPECT_FALSE(QFile::exists(Datos() + QStringLiteral("OBRA.TMG")));
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaInsumos), antes);
}

// Asking for 100 % of the detail does not name all the centres, because the series stops at 12
// categories. Eleven centres keep their own, and the other four are added up in the twelfth: 4 ·
// 100 = 400.
TEST_F(DatosGraficos, QuinceCentrosIgualesAlCien) {
  std::string cen;
  for (int i = 1; i <= 15; ++i) cen += Centro("C" + std::to_string(i), "100");
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCentros, cen));
  EstadoGrafico().Opciones.PorcentajeDetallar = 100;
  DatosCentrosRepresentativos();
  const DatosSerie& s = EstadoGrafico().Serie;
  ASSERT_EQ(s.NumeroDatos, 12);
  EXPECT_EQ(s.EtiquetasDatos[12], QStringLiteral("OTROS CENTROS"));
  EXPECT_EQ(s.ValoresSerie1[12], 400);
  EXPECT_FALSE(QFile::exists(Datos() + QStringLiteral("OBRA.TMG")));
  // No positive total: no categories, and the copy is gone too.
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCentros, Centro("C1", "0")));
  DatosCentrosRepresentativos();
  EXPECT_EQ(EstadoGrafico().Serie.NumeroDatos, 0);
  EXPECT_FALSE(QFile::exists(Datos() + QStringLiteral("OBRA.TMG")));
}

TEST_F(DatosGraficos, ValorGanadoCuarentaPorCientoDeDiezDias) {
  // A1 starts on day 0, lasts 10 days, is 40 % done and costs 1000, so it earns 1000 / 10 = 100 a
  // day during 4 days. A2 has duration 0, a value that cannot be used as a divisor for a daily
  // share.
  Presupuesto({{"A1", "ACTIVIDAD", "0", "10", "40", "1", "1000", "1", "1000"},
               {"A2", "SIN DURACION", "2", "0", "100", "1", "500", "1", "500"}},
              20, 1);
  DatosInversionPeriodos(true);
  const EstadoGraficos& g = EstadoGrafico();
  // A schedule of 20 days with 1 day per period gives 20 periods.
  ASSERT_EQ(g.NumeroPeriodos, 20);
  ASSERT_EQ(g.NumeroActividades, 2);
  // Days 0 to 3 earn 100 each; the activity without duration adds nothing per day.
  for (int p = 1; p <= 20; ++p) EXPECT_EQ(g.InversionPeriodos[size_t(p + 1)][1], p <= 4 ? 100.0 : 0.0) << p;
  for (int p = 1; p <= 20; ++p) EXPECT_EQ(g.InversionPeriodos[size_t(p + 1)][2], 0.0) << p;
  EXPECT_EQ(g.UltimoPeriodoAvanzado, 4);
  EXPECT_EQ(g.InversionPeriodos[1][2], 500);
  EXPECT_EQ(g.EtiquetasPeriodo[2], QStringLiteral("2024/01/01"));
  // The chart's period was kept while the schedule was read.
  EXPECT_EQ(Cronograma().FechaCorteAvance, "20240110");
  // Planned: ten days of 100.
  DatosInversionPeriodos(false);
  double planeado = 0;
  // Column 3 follows those of the two activities. Its sum over the periods is 1000, all from A1,
  // since A2 has no days over which to spread its 500.
  for (int p = 1; p <= 20; ++p) planeado += g.InversionPeriodos[size_t(p + 1)][3];
  EXPECT_EQ(planeado, 1000);
}

TEST_F(DatosGraficos, AvanceDeUnCentro) {
  // The activity carries two costs, 2000 and 1000. The first half of the test expects 1000 as the
  // budget and the second half, with the total cost switched on, 2000.
  Presupuesto({{"A1", "ACTIVIDAD", "0", "10", "50", "1", "2000", "1", "1000"}}, 20, 1);
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCentros, Centro("C1", "300", "I1") + Centro("C2", "200")));
  // Cut-off on day 9: projected 9 of 10 days.
  DatosAvance(true, true);
  const DatosSerie& s = EstadoGrafico().Serie;
  ASSERT_EQ(s.NumeroDatos, 4);
  // The four values are the budget, the projection at the cut-off (1000 · 9 / 10 = 900), the
  // progress (50 % of 1000 = 500) and the consumption, 300 + 200. C2 names no item, but its 200
  // still counts for the whole project.
  EXPECT_EQ(s.ValoresSerie1[1], 1000);
  EXPECT_EQ(s.ValoresSerie1[2], 900);
  EXPECT_EQ(s.ValoresSerie1[3], 500);
  EXPECT_EQ(s.ValoresSerie1[4], 500);
  // "Costo Total " takes the total cost of the activity.
  Config().GraficosCostoTotal = -1;
  EstadoGrafico().CentroElegido = 1;
  DatosAvance(false, false);
  EXPECT_EQ(EstadoGrafico().Serie.ValoresSerie1[1], 2000);
  // With one centre chosen, only the 300 of C1 is consumed; the 200 of C2 drops out.
  EXPECT_EQ(EstadoGrafico().Serie.ValoresSerie1[4], 300);
  EXPECT_EQ(EstadoGrafico().SubtituloGrafico, QStringLiteral("CENTRO C1"));
}

// Items I2 and I3 share one activity, each linked to a centre: the whole project's charts
// (kinds 7 and 9) count the activity's budget, projection and progress once and every
// centre's consumption, and draw "Consumido" as 83 % of the budget; one centre's charts
// (kinds 8 and 10) count its activity whole, as before.
TEST_F(DatosGraficos, ActividadDeVariosCentrosCuentaUnaVezEnElProyecto) {
  // The last argument links item I1 to A2 and both I2 and I3 to A1. No centre names I1, so the 999
  // of A2 must not show up in any of the totals.
  Presupuesto({{"A1", "ESTRUCTURA", "0", "10", "50", "1", "16280000", "1", "16280000"},
               {"A2", "SIN CENTRO", "0", "10", "50", "1", "999", "1", "999"}},
              20, 1, {"A2", "A1", "A1"});
  // The consumption of the project is 6700000 + 6812400 + 100 = 13512500, including C9, which has
  // no item. Over 16280000 that is 83 %; counting the budget of A1 once per centre would double it
  // and halve the percentage.
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCentros, Centro("C2", "6700000", "I2") + Centro("C3", "6812400", "I3") +
                                                            Centro("C9", "100")));
  const struct {
    int tipo;
    double presupuesto, proyectado, avanzado, consumido;
    const char* porcentajes;  // as drawn in the rings
  } casos[] = {
      {7, 16280000, 14652000, 8140000, 13512500, "90% 50% 83%"},
      {9, 16280000, 14652000, 8140000, 13512500, "90% 50% 83%"},
      {8, 16280000, 14652000, 8140000, 6700000, "90% 50% 41%"},
      {10, 16280000, 14652000, 8140000, 6700000, "90% 50% 41%"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    EstadoGrafico().TipoGrafico = c.tipo;
    // Centre 1 is C2, the first record. It is set for every kind, which also shows that kinds 7
    // and 9 ignore the choice and still add up all the centres.
    EstadoGrafico().CentroElegido = 1;
    PrepararDatosGrafico();
    const DatosSerie& s = EstadoGrafico().Serie;
    ASSERT_EQ(s.NumeroDatos, 4);
    EXPECT_EQ(s.ValoresSerie1[1], c.presupuesto);
    EXPECT_EQ(s.ValoresSerie1[2], c.proyectado);
    EXPECT_EQ(s.ValoresSerie1[3], c.avanzado);
    EXPECT_EQ(s.ValoresSerie1[4], c.consumido);
    QStringList textos;
    // The percentages are taken from the computed drawing steps, not from the series, so this
    // checks the text that is really drawn. They are joined in drawing order, and a change in the
    // order of the rings would fail here too.
    for (const PasoDibujo& p : Calcular().pasos)
      if (p.tipo == PasoDibujo::Texto && p.texto.endsWith(u'%')) textos << p.texto;
    EXPECT_EQ(textos.join(u' '), QString::fromLatin1(c.porcentajes));
  }
}

// An annulled exit or payment adds nothing to the actual cost of the earned-value chart,
// and an annulled entry or payment makes no representative supplier or contractor.
TEST_F(DatosGraficos, AnuladosNoCuentanEnNingunGrafico) {
  // 20 days in periods of 5 give 4 periods. The payment of 2 January falls in the first and the
  // exit of 8 January in the second.
  Presupuesto({{"A1", "ACTIVIDAD", "0", "10", "40", "1", "1000", "1", "1000"}}, 20, 5);
  Config().GraficosCostoTotal = -1;
  const TablaRutasAlmacen& r = RutasAlmacen();
  ASSERT_TRUE(EscribirBytes(r.RutaSalidas, NuevoDocumento("X1", "20240108", {{"I1", "2", "100", "C1", ""}}) +
                                               NuevoDocumento("X2", "20240109", {{"I1", "10", "100", "C1", ""}}, "",
                                                              "", true)));
  std::string vivo = NuevoPago("G1", "20240102", "K2", {{"C1", "1", "50"}}, {}, "", "");
  FijarCampoPago(vivo, RegPago::TotalNeto, "50");
  std::string anulado = NuevoPago("G2", "20240103", "K1", {{"C1", "1", "700"}}, {}, "", "", true);
  FijarCampoPago(anulado, RegPago::TotalNeto, "700");
  ASSERT_TRUE(EscribirBytes(r.RutaPagosGenerales, vivo + anulado));
  DatosConsumoPeriodos();
  const EstadoGraficos& g = EstadoGrafico();
  ASSERT_EQ(g.NumeroPeriodos, 4);
  // The series accumulates: 50 from the live payment, then 50 + 2 · 100 = 250, which is carried on
  // to the last period. The annulled documents would have added 700 to period 1 and 1000 to period
  // 2.
  EXPECT_EQ(g.ValoresSerie3[1], 50);
  EXPECT_EQ(g.ValoresSerie3[2], 250);
  EXPECT_EQ(g.ValoresSerie3[4], 250);
  EXPECT_EQ(g.UltimoPeriodoConsumido, 2);

  // P1 is named only by an annulled entry and an annulled payment's contract; P2 by live ones.
  auto proveedor = [](const std::string& codigo, const std::string& valor) {
    std::string p = NuevoProveedor(codigo);
    FijarCampo(p, Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::ValorAcumulado), valor);
    return p;
  };
  // P1 has the larger accumulated value, so if an annulled document counted, it would come first
  // in the chart and could not go unnoticed.
  ASSERT_TRUE(EscribirBytes(r.RutaProveedores, proveedor("P1", "900") + proveedor("P2", "300")));
  ASSERT_TRUE(EscribirBytes(r.RutaEntradas, NuevoDocumento("E1", "20240104", {{"I1", "1", "1"}}, "", "P1", true) +
                                                NuevoDocumento("E2", "20240104", {{"I1", "1", "1"}}, "", "P2")));
  // Contractors are reached through the payments written above: the live G1 names K2, which
  // belongs to P2, and the annulled G2 names K1, which belongs to P1.
  ASSERT_TRUE(EscribirBytes(r.RutaContratos, NuevoContrato("K1", "P1", {{"C1", "1", "1"}}) +
                                                 NuevoContrato("K2", "P2", {{"C1", "1", "1"}})));
  // The records were written straight to the files, so the indices have to be loaded again before
  // the builders look up suppliers and contracts.
  CargarIndicesAlmacen(false);
  // At 100 % no supplier is left out for being small, so P1 can be missing only because its
  // documents are annulled.
  EstadoGrafico().Opciones.PorcentajeDetallar = 100;
  for (auto* datos : {&DatosProveedoresRepresentativos, &DatosContratistasRepresentativos}) {
    datos();
    const DatosSerie& s = EstadoGrafico().Serie;
    ASSERT_EQ(s.NumeroDatos, 1);
    EXPECT_EQ(s.EtiquetasDatos[1], QStringLiteral("PROVEEDOR P2"));
    // The 300 is the accumulated value in the supplier's record; the entry and the contract
    // themselves are worth only 1 · 1.
    EXPECT_EQ(s.ValoresSerie1[1], 300);
  }
}

}  // namespace
}  // namespace velmara::prueba
