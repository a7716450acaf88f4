/*
 * Checks the helpers that search, copy, clear and sort a grid, then those that wrap text to a
 * width, pull out digits and add up labour quantities. Most grid tests load a small table through
 * one helper, call the function and compare the cell, text or sizes left in the grid. The search
 * options and the dialog hook outlive a single test, so the search fixture resets them before and
 * after each one. The labour test works on real record files and also resets the store's paths and
 * indexes when it ends.
 */
#include "kernel/servicios_cuadricula.h"

#include "kernel/textos.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

// Rows of cells "|"-separated; the first row fixed.
void Llenar(Cuadricula& g, const std::vector<std::string>& filas) {
  // The grid is sized before any cell is written, and the column count comes from the first row
  // alone. So filas must hold at least one row, and no later row should have more cells than the
  // first.
  g.Rows(int(filas.size()));
  g.Cols(int(DividirLinea(filas[0], '|').size()));
  g.FixedRows(1);
  g.FixedCols(0);
  for (int f = 0; f < g.Rows(); ++f) {
    const auto celdas = DividirLinea(filas[size_t(f)], '|');
    for (int c = 0; c < int(celdas.size()); ++c) g.TextMatrix(f, c, QString::fromStdString(celdas[size_t(c)]));
  }
}

class BuscarTest : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    ReiniciarOpcionesBuscar();
    // Stands in for the dialog: it counts each showing and answers with respuesta, where an empty
    // answer plays the part of a cancel. The lambda captures this, so TearDown must unhook it
    // before the fixture is destroyed.
    FijarDialogoBuscar([this](OpcionesBusqueda& o) {
      ++dialogos;
      o.TextoDialogoBuscar = respuesta;
    });
    Llenar(g, {"Código|Descripción", "001|CEMENTO BLANCO", "002|ARENA", "003|CEMENTO GRIS", "004|GRAVA"});
  }
  void TearDown() override {
    FijarDialogoBuscar(nullptr);
    ReiniciarOpcionesBuscar();
    EntornoPrueba::TearDown();
  }
  std::pair<int, int> Actual() const { return {g.Row(), g.Col()}; }
  Cuadricula g;
  QString respuesta;
  int dialogos = 0;
};

// The start cell (1,1) already holds a match, yet row 3 is expected, because the search begins
// after the current cell. Mode 0 asks for the text and mode 1 reuses it, so the dialog count stays
// at 1.
TEST_F(BuscarTest, HaciaAdelanteSinMayusculasYDandoLaVuelta) {
  g.Row(1);
  g.Col(1);
  respuesta = QStringLiteral("cemento");
  EXPECT_TRUE(BuscarEnCuadricula(0, g, 2));
  EXPECT_EQ(Actual(), std::make_pair(3, 1));
  EXPECT_EQ(g.SelStartRow(), 3);
  EXPECT_EQ(g.SelEndCol(), 1);
  EXPECT_EQ(g.TopRow(), 3);  // second page of two rows
  // Again: wraps to the first data row.
  EXPECT_TRUE(BuscarEnCuadricula(1, g, 2));
  EXPECT_EQ(Actual(), std::make_pair(1, 1));
  EXPECT_EQ(dialogos, 1);
}

// Only the code column holds "001", so the search must wrap from the last cell to column 0 of row
// 1, past the fixed header.
TEST_F(BuscarTest, DesdeLaUltimaCeldaSigueEnLaPrimeraFilaDeDatos) {
  g.Row(4);
  g.Col(1);
  OpcionesBuscar().TextoDialogoBuscar = QStringLiteral("001");
  EXPECT_TRUE(BuscarEnCuadricula(1, g, 10));
  EXPECT_EQ(Actual(), std::make_pair(1, 0));
  EXPECT_EQ(dialogos, 0);
}

TEST_F(BuscarTest, HaciaAtras) {
  g.Row(3);
  g.Col(1);
  OpcionesBuscar().TextoDialogoBuscar = QStringLiteral("CEMENTO");
  OpcionesBuscar().BuscarHaciaAtras = true;
  EXPECT_TRUE(BuscarEnCuadricula(1, g, 10));
  EXPECT_EQ(Actual(), std::make_pair(1, 1));
  // Row 1 has no earlier match, so going backwards wraps round to row 3.
  EXPECT_TRUE(BuscarEnCuadricula(1, g, 10));
  EXPECT_EQ(Actual(), std::make_pair(3, 1));
}

TEST_F(BuscarTest, EnCualquierOrdenGanaLaCeldaConMasPalabras) {
  g.Row(1);
  g.Col(0);
  OpcionesBuscar().TextoDialogoBuscar = QStringLiteral("gris cemento");
  OpcionesBuscar().BuscarEnCualquierOrden = true;
  // CEMENTO BLANCO in row 1 comes first but has one of the two words; CEMENTO GRIS in row 3 has
  // both and wins over the nearer cell.
  EXPECT_TRUE(BuscarEnCuadricula(1, g, 10));
  EXPECT_EQ(Actual(), std::make_pair(3, 1));
  // Without any order the phrase itself is looked for: not found, nothing moves.
  OpcionesBuscar().BuscarEnCualquierOrden = false;
  g.Row(2);
  g.Col(0);
  EXPECT_FALSE(BuscarEnCuadricula(1, g, 10));
  EXPECT_EQ(Actual(), std::make_pair(2, 0));
}

TEST_F(BuscarTest, DialogoCanceladoConservaElTextoAnterior) {
  OpcionesBuscar().TextoDialogoBuscar = QStringLiteral("ARENA");
  respuesta.clear();
  EXPECT_FALSE(BuscarEnCuadricula(0, g, 10));
  EXPECT_EQ(OpcionesBuscar().TextoDialogoBuscar, QStringLiteral("ARENA"));
  // Find again with no text yet shows the dialog.
  OpcionesBuscar().TextoDialogoBuscar.clear();
  respuesta = QStringLiteral("grava");
  EXPECT_TRUE(BuscarEnCuadricula(1, g, 10));
  // One showing was the cancelled one, the other came from mode 1 finding no text to repeat.
  EXPECT_EQ(dialogos, 2);
  EXPECT_EQ(g.Row(), 4);
}

TEST_F(BuscarTest, ColumnaFueraDeVistaPasaASerLaIzquierda) {
  g.Cols(6);
  for (int c = 0; c < 6; ++c) g.ColWidth(c, 1000);
  g.FijarTextoCelda(2, 5, "LEJOS");
  // Columns of 1000 in a visible width of 3000 leave room for columns 0 to 2, so the match in
  // column 5 is out of view.
  g.AnchoVisible(3000);
  g.Row(1);
  g.Col(0);
  OpcionesBuscar().TextoDialogoBuscar = QStringLiteral("lejos");
  EXPECT_TRUE(BuscarEnCuadricula(1, g, 10));
  EXPECT_EQ(g.LeftCol(), 5);
}

TEST(BuscarEnListaTest, DespuesDelElegidoYDandoLaVuelta) {
  ReiniciarOpcionesBuscar();
  const QStringList l{QStringLiteral("CEMENTO"), QStringLiteral("ARENA"), QStringLiteral("CEMENTO GRIS")};
  EXPECT_EQ(BuscarEnLista(QStringLiteral("cemento"), l, 0), 2);
  EXPECT_EQ(BuscarEnLista(QStringLiteral("cemento"), l, 2), 0);
  // With nothing chosen (-1) the result is -1 even though the list has matches, the same value as
  // for a text not found.
  EXPECT_EQ(BuscarEnLista(QStringLiteral("cemento"), l, -1), -1);
  EXPECT_EQ(BuscarEnLista(QStringLiteral("yeso"), l, 1), -1);
}

TEST(SeleccionTest, TextoDeLaSeleccion) {
  Cuadricula g;
  Llenar(g, {"A|B|C", "1|2|3", "4|5|6", "7|8|9", "x|y|z"});
  struct Caso { int f1, c1, f2, c2; std::string esperado; };
  const Caso casos[] = {
      {2, 1, 2, 1, "A\tB\tC\r1\t2\t3\r4\t5\t6\r7\t8\t9\rx\ty\tz"},  // one cell: the whole grid
      {2, 1, 4, 1, "4\t5\t6\r7\t8\t9\rx\ty\tz"},                    // rows 2 to 4 of one column
      {1, 0, 1, 1, "A\tB\r1\t2\r4\t5\r7\t8\rx\ty"},                 // one row: every row
      {1, 1, 2, 2, "2\t3\r5\t6"},
  };
  // Columns are joined by tabs and rows by a carriage return, with none after the last row. Only a
  // block of several rows and columns, the last case, is copied exactly as selected.
  for (const Caso& k : casos) {
    g.Seleccionar(k.f1, k.c1, k.f2, k.c2);
    EXPECT_EQ(TextoSeleccionCuadricula(g).toStdString(), k.esperado);
  }
}

TEST(LimpiarTest, UnaCeldaVacia) {
  Cuadricula g;
  Llenar(g, {"A|B", "1|2"});
  // Gives the cell a style first, so that the null checked at the end shows it was dropped.
  g.FijarEstilo(0, 0, EstiloCelda{});
  LimpiarCuadricula(g);
  EXPECT_EQ(g.Rows(), 1);
  EXPECT_EQ(g.Cols(), 1);
  EXPECT_EQ(g.FixedRows(), 0);
  EXPECT_EQ(g.TextoCelda(0, 0), "");
  EXPECT_EQ(g.Estilo(0, 0), nullptr);
}

TEST(OrdenarTest, PorClaveYNumeros) {
  Cuadricula g;
  Llenar(g, {"N|Nombre|Valor", "1|pera|10", "2|Arena|9", "3|arena|100"});
  // The expected order of the first column is 2, 3, 1, with the header left in place. Values
  // compared as text would put "100" before "9".
  OrdenarCuadricula(g, 1, 2);
  EXPECT_EQ(g.TextoCelda(1, 1), "Arena");
  EXPECT_EQ(g.TextoCelda(1, 2), "9");
  EXPECT_EQ(g.TextoCelda(2, 0), "3");
  EXPECT_EQ(g.TextoCelda(3, 1), "pera");
}

TEST(TextoAnchoTest, AjustarYRecortar) {
  const MedidorAproximado m({QStringLiteral("Arial"), 10, false, false});  // 110 twips a character
  // An empty text still gives one empty line, not an empty list.
  EXPECT_EQ(AjustarTextoAncho(QString(), 1000, m), std::vector<QString>{QString()});
  EXPECT_EQ(AjustarTextoAncho(QStringLiteral("uno dos tres"), 800, m),
            (std::vector<QString>{QStringLiteral("uno dos"), QStringLiteral("tres")}));
  // "uno dos" is 770 twips: strictly below 770 fails.
  EXPECT_EQ(AjustarTextoAncho(QStringLiteral("uno dos"), 770, m),
            (std::vector<QString>{QStringLiteral("uno"), QStringLiteral("dos")}));
  // A word wider than the limit (10 characters, 1100 twips) is kept whole on its own line instead
  // of being split.
  EXPECT_EQ(AjustarTextoAncho(QStringLiteral("larguísimo x"), 300, m),
            (std::vector<QString>{QStringLiteral("larguísimo"), QStringLiteral("x")}));
  // Three characters measure exactly 330, which is not below the limit, so two remain; a limit of
  // 331 admits the third.
  EXPECT_EQ(RecortarTextoAncho(QStringLiteral("abcdef"), 330, m), QStringLiteral("ab"));
  EXPECT_EQ(RecortarTextoAncho(QStringLiteral("abcdef"), 331, m), QStringLiteral("abc"));
  EXPECT_EQ(RecortarTextoAncho(QStringLiteral("abc"), 50, m), QString());
}

TEST(DigitosTest, SoloLosDigitos) {
  EXPECT_EQ(ExtraerDigitos("N.I.T. 80-1"), "801");
  EXPECT_EQ(ExtraerDigitos("sin digitos"), "");
}

}  // namespace
}  // namespace velmara

#include "kernel/disenos.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"

namespace velmara {
namespace {

class ManoObraTest : public prueba::EntornoPrueba {
 protected:
  void TearDown() override {
    ReiniciarIndicesAlmacen();
    ReiniciarRutasAlmacen();
    EntornoPrueba::TearDown();
  }
};

TEST_F(ManoObraTest, SumaLosRecursosDeManoDeObraDelItemDelCentro) {
  AsignarRutasAlmacen(Datos() + QStringLiteral("OBRA"));
  std::string centro = RegistroEnBlanco(RegCentro::Largo);
  FijarCampo(centro, Diseno(TipoRegistro::Centro).Campo(RegCentro::Codigo), "C1");
  FijarCampo(centro, Diseno(TipoRegistro::Centro).Campo(RegCentro::Vinculo), "IT7");
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaCentros, centro));
  // The index is loaded from the file, so the centre record has to be on disk by now.
  IndiceCargar(false, RutasAlmacen().RutaCentros, RegCentro::Largo, 1, 9, &IndicesAlmacen().IndiceCentros);
  // Builds a blank 180-byte record and fills four fields, each given as a start and a length.
  auto recurso = [](const char* codigo, const char* grupo, const char* cantidad, const char* item) {
    std::string r(180, ' ');
    FijarCampo(r, {1, 9}, codigo);
    FijarCampo(r, {107, 3}, grupo);
    FijarCampo(r, {142, 12}, cantidad);
    FijarCampo(r, {165, 9}, item);
    return r;
  };
  const QString rit = Datos() + QStringLiteral("PRES.RIT");
  ASSERT_TRUE(prueba::EscribirBytes(rit, recurso("OF1", "M.O", "2.5", "IT7") + recurso("MAT1", "MAT", "9", "IT7") +
                                             recurso("OF1", "M.O", "1", "IT7") + recurso("AY1", "M.O", "4", "IT8") +
                                             recurso("AY2", "M.O", "3/4", "IT7")));
  std::vector<std::string> codigos{"AY2"};
  std::vector<double> cantidades{1};
  // Only "M.O" records of IT7, the item C1 is linked to, count: MAT1 fails on the group and AY1 on
  // the item. OF1 is new and gets 2.5 + 1 = 3.5; AY2 was already listed with 1 and gains 3/4, read
  // as a fraction, to reach 1.75. The two vectors run in parallel.
  AcumularManoObraItemCentro("C1", rit, codigos, cantidades);
  EXPECT_EQ(codigos, (std::vector<std::string>{"AY2", "OF1"}));
  EXPECT_EQ(cantidades, (std::vector<double>{1.75, 3.5}));
  // A centre that is not in the store adds nothing.
  AcumularManoObraItemCentro("C9", rit, codigos, cantidades);
  EXPECT_EQ(codigos.size(), 2u);
}

}  // namespace
}  // namespace velmara
