#include "reporting/paginas.h"
#include "reporting/imprimir_tabla.h"

#include <QFile>

#include "platform/mensajes.h"
#include "reporting/config_impresion.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

// A page of given printable size with no offset, text 240 twips high.
class PaginaDada : public DispositivoPagina {
 public:
  PaginaDada(double ancho, double alto) : ancho_(ancho), alto_(alto) {}
  bool HayImpresora() const override { return true; }
  double AnchoImprimible() const override { return ancho_; }
  double AltoImprimible() const override { return alto_; }
  void MargenFisico(double& x, double& y) const override { x = 100, y = 50; }
  std::unique_ptr<MedidorTexto> Medidor(const FuenteTexto& f) const override {
    return std::make_unique<MedidorAproximado>(FuenteTexto{f.nombre, 10, f.negrita, f.cursiva});
  }

 private:
  double ancho_, alto_;
};

class PaginasTest : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    ReiniciarImpresion();
    ReiniciarPaginas();
    Impresion().GrillaImpresion = &grilla;
    ConfigImpresion& c = ConfigImpresionActual();
    c.AmpliacionHorizontal = c.AmpliacionVertical = 1;
    c.Interlineado = 1;
    Grilla(100, 3, 3000);
  }
  void TearDown() override {
    FijarDispositivoPagina(nullptr);
    ReiniciarImpresion();
    ReiniciarPaginas();
    EntornoPrueba::TearDown();
  }
  // Rows 0..filas-1 with one fixed row, columns of the given width, rows 200 high.
  void Grilla(int filas, int columnas, int ancho) {
    grilla.Rows(filas);
    grilla.Cols(columnas);
    grilla.FixedRows(1);
    grilla.FixedCols(0);
    grilla.RowHeight(-1, 200);
    for (int c = 0; c < columnas; ++c) grilla.ColWidth(c, ancho);
    ConfigImpresion& ci = ConfigImpresionActual();
    ci.FilaInicial = 0;
    ci.FilaFinal = filas - 1;
    ci.ColumnaInicial = 0;
    ci.ColumnaFinal = columnas - 1;
  }
  // The page 10000 x 10000 twips with margins of 0 (net of the offset).
  void PaginaSinMargenes(double ancho = 10000, double alto = 10000) {
    dispositivo = std::make_unique<PaginaDada>(ancho, alto);
    FijarDispositivoPagina(dispositivo.get());
    ConfigImpresion& c = ConfigImpresionActual();
    c.MargenIzquierdo = c.MargenDerecho = c.MargenSuperior = c.MargenInferior = 0;
    CalcularMetricasPagina();
  }
  std::vector<std::array<int, 4>> Tabla() const {
    std::vector<std::array<int, 4>> v;
    for (const PaginaTabla& p : Paginas().TablaPaginas) v.push_back({p.FilaInicial, p.ColumnaInicial, p.FilaFinal, p.ColumnaFinal});
    return v;
  }
  Cuadricula grilla;
  std::unique_ptr<PaginaDada> dispositivo;
};

using T = std::vector<std::array<int, 4>>;

TEST_F(PaginasTest, SinImpresoraLaHojaEstandar) {
  Impresion().MargenesListado = {0, 2, 1.5, 2, 2};
  LeerMedidasPagina();
  const MetricasPagina& m = Paginas().Metricas;
  EXPECT_EQ(m.AnchoPagina, 11520);
  EXPECT_EQ(m.AltoPagina, 15077);
  EXPECT_EQ(m.MargenIzquierdo, 1134);
  EXPECT_EQ(m.MargenDerecho, 851);  // 1.5 cm
  EXPECT_EQ(ConfigImpresionActual().MargenDerecho, 1.5);
}

TEST_F(PaginasTest, MargenesNetosDelDesplazamientoFisico) {
  dispositivo = std::make_unique<PaginaDada>(12000, 16000);
  FijarDispositivoPagina(dispositivo.get());
  Impresion().MargenesListado = {0, 1, 1, 0, 1};
  LeerMedidasPagina();
  const MetricasPagina& m = Paginas().Metricas;
  EXPECT_EQ(m.MargenIzquierdo, 567 - 100);
  EXPECT_EQ(m.MargenSuperior, 0);  // never below 0
  EXPECT_EQ(m.DesplazamientoX, 100);
}

TEST_F(PaginasTest, PrimeraBandaReservaLasCabecerasYLasDemasNo) {
  PaginaSinMargenes();
  ASSERT_TRUE(CalcularRangosPaginas());
  // 49 rows beside the fixed row on the first band, 50 on the others.
  EXPECT_EQ(Tabla(), (T{{0, 0, 48, 2}, {49, 0, 98, 2}, {99, 0, 99, 2}}));
  EXPECT_EQ(Paginas().BandasFilas, 3);
  EXPECT_EQ(Paginas().FranjasColumnas, 1);
  ConfigImpresionActual().RepetirCabeceras = true;
  ASSERT_TRUE(CalcularRangosPaginas());
  EXPECT_EQ(Tabla(), (T{{0, 0, 48, 2}, {49, 0, 97, 2}, {98, 0, 99, 2}}));
}

TEST_F(PaginasTest, TitulosSoloEnLaPrimeraBandaSalvoQueSeRepitan) {
  ConfigImpresion& c = ConfigImpresionActual();
  c.Titulos[1] = QStringLiteral("OBRA");
  c.TamanoTitulos[1] = 10;
  PaginaSinMargenes();
  // The title's line: the band is exactly as tall as its lines.
  EXPECT_DOUBLE_EQ(Paginas().Metricas.AltoCabeceraPrimera, 240);
  EXPECT_EQ(Paginas().Metricas.AltoCabeceraSiguientes, 0);
  ASSERT_TRUE(CalcularRangosPaginas());
  EXPECT_EQ(Tabla()[0][2], 46);  // (10000 - 240 - 200) / 200 = 47.8: rows 0 to 46
  c.RepetirTitulos = true;
  CalcularMetricasPagina();
  EXPECT_DOUBLE_EQ(Paginas().Metricas.AltoCabeceraSiguientes, 240);
}

TEST_F(PaginasTest, NumeracionSinTitulosGuardaUnaLinea) {
  ConfigImpresionActual().NumerarPaginas = true;
  PaginaSinMargenes();
  EXPECT_DOUBLE_EQ(Paginas().Metricas.AltoCabeceraPrimera, 240);
  EXPECT_DOUBLE_EQ(Paginas().Metricas.AltoCabeceraSiguientes, 240);
}

TEST_F(PaginasTest, ColumnasEnFranjasDelAnchoDeLaHoja) {
  Grilla(10, 7, 3000);
  PaginaSinMargenes();
  ASSERT_TRUE(CalcularRangosPaginas());
  // (3000 + 15) x 3 = 9045 fits in 10000; a fourth column would not.
  EXPECT_EQ(Tabla(), (T{{0, 0, 9, 2}, {0, 3, 9, 5}, {0, 6, 9, 6}}));
  EXPECT_EQ(Paginas().FranjasColumnas, 3);
  ConfigImpresionActual().AmpliacionHorizontal = 0.5;
  CalcularMetricasPagina();
  ASSERT_TRUE(CalcularRangosPaginas());
  EXPECT_EQ(Paginas().FranjasColumnas, 2);
}

// Every strip after the first starts again with the block's fixed column, and has only
// the room it leaves; a fixed column wider than half the page is not repeated.
TEST_F(PaginasTest, LasFranjasRepitenLasColumnasFijas) {
  Grilla(10, 7, 3000);
  grilla.FixedCols(1);
  PaginaSinMargenes();
  ASSERT_TRUE(CalcularRangosPaginas());
  // (3000 + 15) x 3 fits in 10000; later strips have 10000 - 3015, two columns.
  EXPECT_EQ(Tabla(), (T{{0, 0, 9, 2}, {0, 3, 9, 4}, {0, 5, 9, 6}}));
  const auto& paginas = Paginas().TablaPaginas;
  EXPECT_EQ(ColumnasPagina(paginas[0]), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(ColumnasPagina(paginas[1]), (std::vector<int>{0, 3, 4}));
  EXPECT_EQ(ColumnasPagina(paginas[2]), (std::vector<int>{0, 5, 6}));
  // A block without the fixed column repeats nothing.
  ConfigImpresionActual().ColumnaInicial = 1;
  ASSERT_TRUE(CalcularRangosPaginas());
  EXPECT_EQ(ColumnasPagina(Paginas().TablaPaginas[1]), (std::vector<int>{4, 5, 6}));
  ConfigImpresionActual().ColumnaInicial = 0;
  grilla.ColWidth(0, 5100);
  ASSERT_TRUE(CalcularRangosPaginas());
  EXPECT_EQ(Tabla(), (T{{0, 0, 9, 1}, {0, 2, 9, 4}, {0, 5, 9, 6}}));
  EXPECT_EQ(ColumnasPagina(Paginas().TablaPaginas[1]), (std::vector<int>{2, 3, 4}));
}

// A print that names the leading columns of a row (a code and its description) gets them
// again on every later strip, as many as fit in half the page.
TEST_F(PaginasTest, LasFranjasRepitenLasColumnasQueNombranLaFila) {
  Grilla(10, 7, 3000);
  grilla.ColWidth(0, 1500);
  grilla.ColWidth(1, 2000);
  ConfigImpresionActual().ColumnasRepetidas = 2;
  PaginaSinMargenes();
  ASSERT_TRUE(CalcularRangosPaginas());
  // 1515 + 2015 + 3015 + 3015 fit in 10000; later strips have 10000 - 3530: two columns.
  EXPECT_EQ(Tabla(), (T{{0, 0, 9, 3}, {0, 4, 9, 5}, {0, 6, 9, 6}}));
  const auto& paginas = Paginas().TablaPaginas;
  EXPECT_EQ(ColumnasPagina(paginas[0]), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(ColumnasPagina(paginas[1]), (std::vector<int>{0, 1, 4, 5}));
  EXPECT_EQ(ColumnasPagina(paginas[2]), (std::vector<int>{0, 1, 6}));
  // A description wider than what half the page leaves: the code alone.
  grilla.ColWidth(1, 4000);
  ASSERT_TRUE(CalcularRangosPaginas());
  EXPECT_EQ(ColumnasPagina(Paginas().TablaPaginas[1]).front(), 0);
  EXPECT_NE(ColumnasPagina(Paginas().TablaPaginas[1])[1], 1);
  // Without the setting nothing is repeated.
  ConfigImpresionActual().ColumnasRepetidas = 0;
  ASSERT_TRUE(CalcularRangosPaginas());
  EXPECT_NE(ColumnasPagina(Paginas().TablaPaginas[1]).front(), 0);
}

TEST_F(PaginasTest, ColumnaMasAnchaQueLaHojaVaSola) {
  Grilla(10, 4, 2000);
  grilla.ColWidth(1, 12000);
  PaginaSinMargenes();
  ASSERT_TRUE(CalcularRangosPaginas());
  EXPECT_EQ(Tabla(), (T{{0, 0, 9, 0}, {0, 1, 9, 1}, {0, 2, 9, 3}}));
}

TEST_F(PaginasTest, LogoAlLadoOEncimaDeLosTitulos) {
  const QString logo = Programa() + QStringLiteral("logo.bmp");
  ASSERT_TRUE(prueba::EscribirBytes(logo, "BM"));
  ConfigImpresion& c = ConfigImpresionActual();
  c.ArchivoLogo = logo;
  c.AnchoLogo = 2;
  c.AltoLogo = 1;
  c.Titulos[1] = QStringLiteral("OBRA");
  for (int posicion : {0, 2}) {
    c.PosicionLogo = posicion;
    PaginaSinMargenes();
    EXPECT_DOUBLE_EQ(Paginas().Metricas.AltoCabeceraPrimera, 567 + 226.8);
    EXPECT_DOUBLE_EQ(Paginas().Metricas.AnchoTitulo, 10000 - 1134 - 170.1);
  }
  EXPECT_DOUBLE_EQ(Paginas().Metricas.IzquierdaLogo, 10000 - 1134);
  c.PosicionLogo = 1;
  PaginaSinMargenes();
  EXPECT_DOUBLE_EQ(Paginas().Metricas.AltoCabeceraPrimera, 240 + 567 + 226.8);
  EXPECT_DOUBLE_EQ(Paginas().Metricas.IzquierdaLogo, (10000 - 1134) / 2.0);
  // A logo file that does not exist is no logo.
  c.ArchivoLogo = Programa() + QStringLiteral("no.bmp");
  PaginaSinMargenes();
  EXPECT_FALSE(Paginas().Metricas.HayLogo);
  EXPECT_DOUBLE_EQ(Paginas().Metricas.AltoCabeceraPrimera, 240);
}

// The bands hold exactly the rows that the measured title band leaves: a 2 cm logo at the
// left makes the band 1134 + 226.8 twips, and (10000 - 1360.8 - 200) / 200 = 42.2 rows.
TEST_F(PaginasTest, LaBandaDeTitulosNoQuitaFilasDeMas) {
  const QString logo = Programa() + QStringLiteral("logo.bmp");
  ASSERT_TRUE(prueba::EscribirBytes(logo, "BM"));
  ConfigImpresion& c = ConfigImpresionActual();
  c.ArchivoLogo = logo;
  c.AnchoLogo = c.AltoLogo = 2;
  c.Titulos[1] = QStringLiteral("OBRA");
  PaginaSinMargenes();
  EXPECT_DOUBLE_EQ(Paginas().Metricas.AltoCabeceraPrimera, 1134 + 226.8);
  ASSERT_TRUE(CalcularRangosPaginas());
  EXPECT_EQ(Tabla(), (T{{0, 0, 41, 2}, {42, 0, 91, 2}, {92, 0, 99, 2}}));
}

TEST_F(PaginasTest, LimiteDePaginasDetieneElTrabajo) {
  Grilla(40000, 1, 1000);
  ConfigImpresionActual().RepetirCabeceras = true;
  PaginaSinMargenes(10000, 450);  // one row per page after the fixed row
  EXPECT_FALSE(CalcularRangosPaginas());
  EXPECT_EQ(Paginas().TotalPaginas, kMaximoPaginas);
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::UltimoTexto(),
            QStringLiteral("La Memoria es insuficiente para alojar el total de páginas;\n"
                           "Intente con un tamaño de hoja mayor que el actual (17.64 X 0.79 cms)"));
}

TEST_F(PaginasTest, HojaDondeNoCabeNiUnaFilaSeRechazaEnseguida) {
  PaginaSinMargenes(10000, 390);  // the fixed row and less than one row more
  EXPECT_FALSE(CalcularRangosPaginas());
  EXPECT_EQ(Paginas().TotalPaginas, 0);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("no cabe ni una fila")));
  // Later bands repeat the headers and titles: they must fit too.
  GuionUsuario::Limpiar();
  ConfigImpresionActual().RepetirCabeceras = true;
  PaginaSinMargenes(10000, 400);
  EXPECT_TRUE(CalcularRangosPaginas());
  EXPECT_EQ(Paginas().TotalPaginas, 100);
}

}  // namespace
}  // namespace velmara
