/*
 * Checks how a contract's sheet is laid out in a grid, by comparing its cell texts, row labels and
 * cell styles with figures worked out by hand. Each test stores centres, a contract and payments,
 * runs Generar for the contract and a cut-off date, and then has LlenarPlanilla fill the fixture's
 * grid. That order matters, because the filling takes up what Generar left behind. Expected texts
 * are compared literally, so the padding spaces in captions, the thousands commas and the "---"
 * marks count.
 */
#include "contracts/llenar_planilla.h"

#include "kernel/firmas.h"
#include "tests/contracts/planilla_prueba.h"

namespace velmara::prueba {
namespace {

class LlenadoPlanilla : public PlanillaPrueba {
 protected:
  void SetUp() override {
    PlanillaPrueba::SetUp();
    // With no money decimals the expected amounts read "2,000" and not "2,000.00".
    Config().DecimalesDinero = 0;
    Config().SombrasInformes = -1;
  }
  // Three centres; C1 and C2 contracted, C3 paid in the acta without being contracted.
  void Obra() {
    // Contracted: 10 x 100 + 5 x 200 = 2,000. G1 brings 4 x 100 = 400 and G2 brings 2 x 100 + 1 x
    // 50 = 250; IVA adds 10% to each.
    Centros({"C1", "C2", "C3"});
    std::string k = NuevoContrato("K1", "P1", {{"C1", "10", "100"}, {"C2", "5", "200"}}, "500");
    FijarCampoContrato(k, RegContrato::ConceptoDescuento1, "IVA");
    FijarCampoContrato(k, RegContrato::ValorDescuento1, "10%");
    Contrato(k);
    Pago(NuevoPago("G1", "20240110", "K1", {{"C1", "4", "100"}}, {{"IVA", "10%"}}, "100", ""));
    Pago(NuevoPago("G2", "20240201", "K1", {{"C1", "2", "100"}, {"C3", "1", "50"}}, {{"IVA", "10%"}}, "50", "10"));
  }
  // Gives the first row whose label matches exactly, or -1 when there is none, so a label must be
  // unique in column 0 to be looked up this way.
  int FilaDe(const char* etiqueta) const {
    for (int r = 0; r < g_.Rows(); ++r)
      if (g_.TextMatrix(r, 0) == QString::fromUtf8(etiqueta)) return r;
    return -1;
  }
  // The texts of a row in the given columns.
  std::vector<std::string> Celdas(int fila, const std::vector<int>& cols) const {
    std::vector<std::string> v;
    for (int c : cols) v.push_back(g_.TextMatrix(fila, c).toStdString());
    return v;
  }
  // With desde 2 the two caption rows are skipped, so index i of the result is grid row i + 2.
  std::vector<std::string> Columna0(int desde) const {
    std::vector<std::string> v;
    for (int r = desde; r < g_.Rows(); ++r) v.push_back(g_.TextMatrix(r, 0).toStdString());
    return v;
  }
  Cuadricula g_;
};

using V = std::vector<std::string>;

TEST_F(LlenadoPlanilla, CostosDirectosIndirectosNetoYFirmas) {
  Obra();
  // The spaces around the signature are dropped and four are added after it, as the last expected
  // label shows.
  Firmas().TextosFirmas[19] = QStringLiteral("  INTERVENTOR ");
  // The cut-off is the date of G2, which makes G2 the acta and leaves G1 as the earlier payment.
  ASSERT_TRUE(Generar("K1", "20240201").Generada);
  ASSERT_TRUE(LlenarPlanilla(g_, true, false).Correcto);
  ASSERT_EQ(g_.Cols(), 15);
  EXPECT_EQ(g_.FixedRows(), 2);
  EXPECT_EQ(Celdas(0, {0, 2, 4, 5, 7, 8, 9, 14}),
            (V{" Actividad ", " Cantidad ", " Valor ", " Cantidad ", " Acta G2", "2024/02/01", " Cantidad ", " Valor "}));
  EXPECT_EQ(Celdas(1, {2, 4, 5, 6, 7, 8, 14}),
            (V{" Contrato ", " Total ", " Anterior ", " Anterior ", " Cantidad ", " Valor ", " Pendiente "}));
  const std::string raya = std::string(39, '_') + "    ";
  EXPECT_EQ(Columna0(2), (V{"CENTRO C1", "CENTRO C2", "CENTRO C3", "TOTAL COSTO DIRECTO", "COSTO INDIRECTO", "IVA",
                            "TOTAL COSTO INDIRECTO", "VALORES TOTALES", "", "VALOR ACTA", "AMORTIZACION ANTICIPO",
                            "RETEN. / DEVOL. GARANTIA", "NETO A PAGAR", "", "VALOR ANTICIPO",
                            "VALOR AMORTIZADO ANTERIOR", "VALOR AMORTIZADO ACTA", "VALOR AMORTIZADO TOTAL",
                            "VALOR POR AMORTIZAR", "", "", "", raya, "INTERVENTOR    "}));
  // Contracted, earlier, acta, accumulated and pending values.
  const std::vector<int> valores = {4, 6, 8, 11, 14};
  // Accumulated is 400 + 250 = 650 and pending 2,000 - 650 = 1,350.
  EXPECT_EQ(Celdas(FilaDe("TOTAL COSTO DIRECTO"), valores), (V{"2,000", "400", "250", "650", "1,350"}));
  EXPECT_EQ(Celdas(FilaDe("IVA"), valores), (V{"200", "40", "25", "65", "135"}));
  EXPECT_EQ(Celdas(FilaDe("TOTAL COSTO INDIRECTO"), valores), (V{"200", "40", "25", "65", "135"}));
  EXPECT_EQ(Celdas(FilaDe("VALORES TOTALES"), valores), (V{"2,200", "440", "275", "715", "1,485"}));
  // To pay, per payment column only.
  EXPECT_EQ(Celdas(FilaDe("VALOR ACTA"), valores), (V{"", "440", "275", "715", ""}));
  EXPECT_EQ(Celdas(FilaDe("AMORTIZACION ANTICIPO"), valores), (V{"", "-100", "-50", "-150", ""}));
  // G1 has no retention and shows "---"; the 10 of G2 is deducted, hence the minus sign.
  EXPECT_EQ(Celdas(FilaDe("RETEN. / DEVOL. GARANTIA"), valores), (V{"", "---", "-10", "-10", ""}));
  // Net of G2: 275 - 50 - 10 = 215; with the 340 of G1 the accumulated net is 555.
  EXPECT_EQ(Celdas(FilaDe("NETO A PAGAR"), valores), (V{"", "340", "215", "555", ""}));
  V anticipo;
  for (const char* e : {"VALOR ANTICIPO", "VALOR AMORTIZADO ANTERIOR", "VALOR AMORTIZADO ACTA",
                        "VALOR AMORTIZADO TOTAL", "VALOR POR AMORTIZAR"})
    anticipo.push_back(g_.TextMatrix(FilaDe(e), 2).toStdString());
  // The advance still to amortise is 500 - (100 + 50) = 350.
  EXPECT_EQ(anticipo, (V{"500", "100", "50", "150", "350"}));
  // The centre paid without a contract line (the engine shows a blank amount as "---").
  EXPECT_EQ(Celdas(4, {2, 7, 8, 12, 14}), (V{"---", "1", "50", "-1", "-50"}));

  // The labels and totals to paint.
  auto pintada = [&](int fila, int col, bool negrita, uint32_t fondo) {
    // The first style entry for the cell decides; a cell without an entry counts as not painted.
    for (const EstiloCeldaInforme& e : EstilosCeldasInforme())
      if (e.Fila == fila && e.Columna == col) return e.Negrita == negrita && e.ColorFondo == fondo;
    return false;
  };
  const Configuracion& k = Config();
  EXPECT_TRUE(pintada(FilaDe("TOTAL COSTO DIRECTO"), 0, true, uint32_t(k.SegundoPlanoColumnas)));
  EXPECT_TRUE(pintada(FilaDe("COSTO INDIRECTO"), 0, true, uint32_t(k.SegundoPlanoTitulos)));
  EXPECT_TRUE(pintada(FilaDe("TOTAL COSTO INDIRECTO"), 8, false, uint32_t(k.SegundoPlanoTitulos)));
  EXPECT_TRUE(pintada(FilaDe("VALORES TOTALES"), 14, false, uint32_t(k.SegundoPlanoColumnas)));
}

// Only the contracted centres: the direct total covers the listed ones, the totals follow.
TEST_F(LlenadoPlanilla, SoloCentrosContratados) {
  Obra();
  ASSERT_TRUE(Generar("K1", "20240201").Generada);
  ASSERT_TRUE(LlenarPlanilla(g_, false, false).Correcto);
  EXPECT_EQ(Columna0(2)[2], "TOTAL COSTO DIRECTO");
  // Without C3 the acta falls from 250 to 200, so accumulated is 600 and pending 1,400.
  EXPECT_EQ(Celdas(FilaDe("TOTAL COSTO DIRECTO"), {4, 6, 8, 11, 14}), (V{"2,000", "400", "200", "600", "1,400"}));
  // The acta total is 200 + 25 = 225: IVA keeps the 25 worked out on the whole payment, C3
  // included, and is not recalculated as 20.
  EXPECT_EQ(Celdas(FilaDe("VALORES TOTALES"), {4, 8}), (V{"2,200", "225"}));
  // No signature: the sheet ends with the advance.
  EXPECT_EQ(Columna0(2).back(), "VALOR POR AMORTIZAR");
}

// The breakdown titles each earlier column pair with its payment; three earlier
// payments give 20 fields of which 19 show.
TEST_F(LlenadoPlanilla, DesgloseDeTresPagos) {
  Centros({"C1"});
  Contrato(NuevoContrato("K1", "P1", {{"C1", "10", "100"}}));
  // Stored out of order on purpose: the columns must still come out as G1, G2, G3.
  Pago(PagoSimple("G2", "20240115", "K1", {{"C1", "1", "100"}}));
  Pago(PagoSimple("G1", "20240105", "K1", {{"C1", "1", "100"}}));
  Pago(PagoSimple("G3", "20240125", "K1", {{"C1", "1", "100"}}));
  ASSERT_TRUE(Generar("K1", "20240201", true).Generada);
  ASSERT_TRUE(LlenarPlanilla(g_, true, true).Correcto);
  // The single earlier pair of the 15-column sheet becomes three pairs: 15 - 2 + 6 = 19.
  ASSERT_EQ(g_.Cols(), 19);
  EXPECT_EQ(Celdas(0, {5, 6, 7, 8, 9, 10, 11, 12}),
            (V{" Acta G1", "2024/01/05", " Acta G2", "2024/01/15", " Acta G3", "2024/01/25", " Acta ", ""}));
  EXPECT_EQ(Celdas(1, {5, 6, 11, 12}), (V{" Cantidad ", " Valor ", " Cantidad ", " Valor "}));
  // No payment on the cut-off date: nothing in the acta columns.
  EXPECT_EQ(Celdas(2, {5, 6, 11, 12}), (V{"1", "100", "---", "---"}));
  // The two additional pairs move the accumulated value from column 11 to column 15.
  EXPECT_EQ(Celdas(FilaDe("VALOR ACTA"), {6, 8, 10, 12, 15}), (V{"100", "100", "100", "---", "300"}));
}

// Without DESCPLA.TMP: no earlier columns, no concept, advance rows "---".
TEST_F(LlenadoPlanilla, SinArchivoDeDescuentos) {
  Obra();
  ASSERT_TRUE(Generar("K1", "20240201", true).Generada);
  // The file has to go after Generar and before the filling, so that only the filling meets its
  // absence.
  ASSERT_TRUE(BorrarArchivo(RutasAlmacen().RutaTrabajoDescripcionPlanilla));
  ASSERT_TRUE(LlenarPlanilla(g_, true, true).Correcto);
  // The 15 columns lose the earlier pair, and the acta moves to columns 5 and 6 without payment
  // code or date.
  ASSERT_EQ(g_.Cols(), 13);
  EXPECT_EQ(Celdas(0, {5, 6}), (V{" Acta ", ""}));
  // Three centres and the direct total take indexes 0 to 3; the indirect total follows its title
  // at once because the IVA row is gone.
  EXPECT_EQ(Columna0(2)[4], "COSTO INDIRECTO");
  EXPECT_EQ(Columna0(2)[5], "TOTAL COSTO INDIRECTO");
  EXPECT_EQ(g_.TextMatrix(FilaDe("VALOR POR AMORTIZAR"), 2).toStdString(), "---");
}

}  // namespace
}  // namespace velmara::prueba
