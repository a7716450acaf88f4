/*
 * Tests the report lister end to end: a fixture writes a work file of fixed-width records, a
 * listing definition says which fields to show, sort, group and add up, and the grid filled by the
 * listing is compared row by row with the expected text. Other tests hold the fast paths, for
 * number formatting, column fitting and listing in runs, to the results of the plain ones.
 * Capacity, settings, recorded styles, the text measurer and the run split are shared beyond a
 * single grid, so tests set them before listing and put several back afterwards.
 */
#include "reporting/informe.h"
#include "reporting/ventana_informe.h"

#include <QFile>
#include <array>
#include <cmath>
#include <limits>
#include <random>

#include "kernel/numeros.h"
#include "kernel/textos.h"

#include "kernel/configuracion.h"
#include "platform/cp1252.h"
#include "platform/medida_texto.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

// Work file of 50-byte records: code 1/5, name 6/10, quantity 16/8, amount 24/10,
// date 34/8, time 42/4, group 46/3, flag 49/1.
constexpr int L = 50;
// Every field is text and may be left out from the right: {"A"} gives a record with only a code,
// and the rest stays blank in the file.
struct Reg {
  std::string codigo, nombre, cantidad, valor, fecha, hora, grupo, marca;
};
// Builds one record by overwriting a blank line of L bytes. Positions are 1-based as in the layout
// above, and byte 50 belongs to no field, so it stays blank.
std::string Texto(const Reg& r) {
  std::string s(L, ' ');
  // Replaces exactly as many bytes as it inserts, so the record keeps its 50 bytes. A value longer
  // than its field is cut (a 12-character name loses its last 2), and a shorter one leaves the
  // blanks already there.
  auto poner = [&](int ini, int largo, const std::string& v) { s.replace(size_t(ini - 1), size_t(std::min<int>(largo, int(v.size()))), v.substr(0, size_t(largo))); };
  poner(1, 5, r.codigo);
  poner(6, 10, r.nombre);
  poner(16, 8, r.cantidad);
  poner(24, 10, r.valor);
  poner(34, 8, r.fecha);
  poner(42, 4, r.hora);
  poner(46, 3, r.grupo);
  poner(49, 1, r.marca);
  return s;
}

// Records what the listing reports instead of drawing it, so tests can check the texts, the
// sequence of percentages and that the progress is shown and closed once.
class AvanceFalso : public Progreso {
 public:
  void Mostrar(const QString& c, const QString& t) override { caption = c, titulo = t, ++mostrado; }
  // Fractions are dropped, so 99.9 would be kept as 99; the checks for a final 100 need the
  // listing to report the full value.
  void Paso(double p) override { avances.push_back(int(p)); }
  void Cerrar() override { ++cerrado; }
  QString caption, titulo;
  std::vector<int> avances;
  int mostrado = 0, cerrado = 0;
};

// Holds a definition of eight fields, the work file they are read from and the grid to fill. Tests
// number the fields from 1 in the order of Campos: 3 is the quantity, 4 the amount, 7 the group.
// Visibles, Totales, Orden and Grupos all take those numbers, not byte positions; only Filtro is
// given as a byte position.
class InformeTest : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    // The capacity is static, so a limit set by one test would reach the grids of the next. It is
    // set to 0 both here and in TearDown, and the tests that list normally run with that value.
    Cuadricula::FijarCapacidadCeldas(0);
    Config().DecimalesDinero = 2;
    // Settings that decide the expected texts: two decimals, thousands separated and a "$" sign
    // turn 1234.5 into "$1,234.50". Any change here changes the literals in the tests below.
    Config().SeparadorMilesInformes = -1;
    Config().SignoMonedaInformes = QStringLiteral("$");
    Config().SombrasInformes = 0;
    ruta = Datos() + QStringLiteral("OBRA.INV");
    c.Ruta = ruta;
    c.LargoRegistro = L;
    c.Campos = {{1, 5, {"Código"}},
                {6, 10, {"Nombre"}},
                {16, 8, {"Cantidad"}, "C", 1},
                {24, 10, {"Valor"}, "V", 1},
                {34, 8, {"Fecha"}, "F", 2},
                {42, 4, {"Hora"}, "H", 2},
                {46, 3, {"Grupo"}},
                {49, 1, {"M"}}};
    c.ColumnasEtiquetaSubtotal = 0;
    Columnas({1, 2, 3, 4});
  }
  void TearDown() override {
    Cuadricula::FijarCapacidadCeldas(0);
    EntornoPrueba::TearDown();
  }
  // Also clears the totals, so a test must set c.Totales after this call, not before. Grouping,
  // subtotals and the other options are left as they were.
  void Columnas(const std::vector<int>& campos) {
    c.Visibles = campos;
    c.Totales.clear();
  }
  ResultadoInforme Listar(Progreso* avance = nullptr) { return ListarInforme(c, grilla, avance); }
  // Replaces the whole work file. The ASSERT only leaves this helper: the test that called it goes
  // on, though already marked as failed.
  void Archivo(const std::vector<Reg>& regs) {
    std::string b;
    for (const Reg& r : regs) b += Texto(r);
    ASSERT_TRUE(prueba::EscribirBytes(ruta, b));
  }
  // Every row of the grid as its cells joined by "|".
  std::vector<std::string> Filas() const {
    std::vector<std::string> v;
    for (int f = 0; f < grilla.Rows(); ++f) {
      std::string s;
      // The inner c is the column and hides the definition of the same name. A row of n columns
      // has n - 1 bars, so a blank row of four columns reads "|||".
      for (int c = 0; c < grilla.Cols(); ++c) s += (c ? "|" : "") + grilla.TextMatrix(f, c).toStdString();
      v.push_back(s);
    }
    return v;
  }
  QString ruta;
  DefinicionListado c;
  Cuadricula grilla;
};

using V = std::vector<std::string>;

// Retypes field 1 for each case and formats the text directly, without a file or a grid. Zero
// shows as "---" for quantities, money and percentages, while a time or date with the wrong number
// of digits gives an empty cell. With an empty type the text passes unchanged.
TEST_F(InformeTest, TiposDeCelda) {
  struct Caso { std::string tipo, texto, esperado; };
  const Caso casos[] = {
      {"H", "0830", "8:30"},   {"H", "1745", "17:45"},   {"H", "", ""},          {"H", "12345", ""},
      {"F", "20240315", "2024/03/15"}, {"F", "2024031", ""}, {"C", "1.5", "1.5"}, {"C", "2.12345", "2.123"},
      {"C", "0", "---"},       {"V", "1234.5", "$1,234.50"}, {"V", "-5", "-$5.00"}, {"V", "0", "---"},
      {"-", "oculto", ""},     {"%", "12.5", "12.5%"},   {"%", "0", "---"},      {"###0.#####", "25", "25"},
      {"###0.#####", "2.5", "2.5"}, {"", "texto", "texto"},
  };
  for (const Caso& k : casos) {
    c.Campos[0].Tipo = k.tipo;
    EXPECT_EQ(FormatearCeldaInforme(c, k.texto, 1), k.esperado) << k.tipo << " " << k.texto;
  }
  // A time also works with three digits, as when the leading zero is missing: "830" reads like
  // "0830".
  EXPECT_EQ(FormatearHora("830"), "8:30");
}

TEST_F(InformeTest, ListaConEncabezadoYFilaVaciaFinal) {
  Archivo({{"A1", "CEMENTO", "2", "10", "20240101", "0830", "G1", "X"},
           {"A2", "ARENA", "1.5", "3.25", "20240102", "1200", "G1", "X"}});
  AvanceFalso avance;
  const ResultadoInforme r = Listar(&avance);
  ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
  // Without a grand total the listing ends in a blank row, so two records take four rows: the
  // header, the records and the blank.
  EXPECT_EQ(Filas(), (V{"Código|Nombre|Cantidad|Valor", "A1|CEMENTO|2|$10.00", "A2|ARENA|1.5|$3.25", "|||"}));
  EXPECT_EQ(grilla.FixedRows(), 1);
  EXPECT_EQ(grilla.ColAlignment(2), 1);
  EXPECT_EQ(avance.titulo, QStringLiteral("Generando Informe..."));
  EXPECT_EQ(avance.avances.back(), 100);
  EXPECT_EQ(avance.cerrado, 1);
  // Header cells are recorded in the title colours, centred.
  ASSERT_EQ(EstilosCeldasInforme().size(), 4u);
  EXPECT_EQ(EstilosCeldasInforme()[0].Alineacion, 2);
}

// Quantity and money cells listed by the engine read as the general formatters write
// the fields' values: signs, zeros, rounding at the half, leading and trailing zeros,
// the largest values the fields hold, texts that are not plain numbers.
TEST_F(InformeTest, CifrasListadasComoElFormatoGeneral) {
  const std::vector<std::pair<std::string, std::string>> casos = {
      {"0", "0"},           {"-0", "-0"},         {"0.000", "0.00"},     {"-0.0004", "-0.005"},
      {"0.0005", "0.005"},  {"2.675", "2.675"},   {"1.0005", "1.005"},   {"-1234.5", "-1234.5"},
      {"99999.99", "99999.99"}, {"12345678", "1234567.89"}, {"-9999999", "-999999.99"}, {"007.50", "007.50"},
      {".5", ".5"},         {"-.5", "-.5"},       {"5.", "5."},          {"0.125", "123456789"},
      {"12.3456", "12.345"}, {"-2.5", "-0.015"},  {"1e3", "1,5"},        {"abc", "-"},
      {"9.9995", "9.995"},  {"-9.9995", "-9.995"}, {"1234", "1234.1"},   {"-0.0001", "0.001"},
  };
  std::vector<Reg> regs;
  for (const auto& [cantidad, valor] : casos) regs.push_back({"A", "", cantidad, valor});
  Archivo(regs);
  Columnas({3, 4});
  ASSERT_TRUE(Listar().Correcto);
  const std::vector<std::string> filas = Filas();
  // One row per case plus the header and the final blank row. If this count were wrong, the loop
  // below would compare shifted rows, so the test stops here.
  ASSERT_EQ(filas.size(), casos.size() + 2);
  // Gives the expected money text from the general formatter by moving the sign ahead of the "$":
  // "-1,234.50" becomes "-$1,234.50". The "---" of a zero also starts with '-', so it must leave
  // first, or it would come out as "-$--".
  auto dinero = [](const std::string& t) {
    const std::string r = FormatearCifra(ValorNumerico(t), 2);
    if (r == "---" || r.empty()) return r;
    return r[0] == '-' ? "-$" + r.substr(1) : "$" + r;
  };
  for (size_t i = 0; i < casos.size(); ++i) {
    const auto& [cantidad, valor] = casos[i];
    // The expected side works from the whole literal, not from the bytes in the file, so each case
    // must fit its field: 8 characters for the quantity and 10 for the amount. A longer one would
    // be cut in the record and differ.
    EXPECT_EQ(filas[i + 1], FormatearNumeroVariable(ValorNumerico(cantidad)) + "|" + dinero(valor))
        << "'" << cantidad << "' '" << valor << "'";
  }
}

// A text field of any width lists without the blanks around its text, wherever the text
// sits in it and whatever blanks it holds inside.
TEST_F(InformeTest, CamposDeTextoAnchosSinBlancosAlrededor) {
  constexpr int kAncho = 45;
  c.Campos[1].Inicio = 1;
  c.Campos[1].Largo = kAncho;
  Columnas({2});
  std::string bytes;
  V esperadas = {"Nombre"};
  // Slides texts of several lengths along the field in steps of 3, so they start and end at many
  // offsets. Those that would pass the end of the field are skipped: the full 45 characters fit
  // only at offset 0, and a length of 0 gives a blank field.
  for (int ini = 0; ini < kAncho; ini += 3)
    for (int n : {0, 1, 2, 7, 15, 16, 17, 31, 33, kAncho}) {
      if (ini + n > kAncho) continue;
      std::string r(L, ' ');
      // Texts longer than two characters get a blank in the middle, which must survive the
      // trimming: n = 7 writes "abc efg".
      for (int k = 0; k < n; ++k) r[size_t(ini + k)] = (n > 2 && k == n / 2) ? ' ' : char('a' + k % 26);
      bytes += r;
      esperadas.emplace_back(RecortarEspacios(std::string_view(r).substr(0, kAncho)));
    }
  esperadas.emplace_back("");
  ASSERT_TRUE(prueba::EscribirBytes(ruta, bytes));
  ASSERT_TRUE(Listar().Correcto);
  EXPECT_EQ(Filas(), esperadas);
}

// As text, "9" would sort after "100"; with the numeric key the order is 9, 10, 12.7, 13, 100. The
// 12.7 between 10 and 13 also shows that the decimals do not upset the order.
TEST_F(InformeTest, ClaveNumericaOrdenaNueveAntesQueDiezYDejaElArchivoOrdenado) {
  Archivo({{"A", "", "10"}, {"B", "", "9"}, {"C", "", "12.7"}, {"D", "", "100"}, {"E", "", "13"}});
  c.Orden = {3};
  c.ClaveNumerica = 1;
  Columnas({1, 3});
  ASSERT_TRUE(Listar().Correcto);
  EXPECT_EQ(Filas(), (V{"Código|Cantidad", "B|9", "A|10", "C|12.7", "E|13", "D|100", "|"}));
  // The work file stays in key order.
  const std::string b = prueba::LeerBytes(ruta);
  ASSERT_EQ(b.size(), size_t(5 * L));
  std::string orden;
  // The first byte of each 50-byte record is its one-letter code, so these five bytes spell the
  // order in which the records now lie on disk.
  for (int i = 0; i < 5; ++i) orden += b[size_t(i * L)];
  EXPECT_EQ(orden, "BACED");
}

TEST_F(InformeTest, OrdenInversoListaElUltimoPrimero) {
  Archivo({{"A"}, {"B"}, {"C"}});
  c.OrdenInverso = true;
  Columnas({1});
  ASSERT_TRUE(Listar().Correcto);
  EXPECT_EQ(Filas(), (V{"Código", "C", "B", "A", ""}));
}

// The filter is a byte position in the record: at 49 the record marked "X" is listed and the one
// with a blank is skipped. Position 55 lies past the 50 bytes, so no record passes and just the
// header and the blank row remain. The second listing replaces the rows of the first.
TEST_F(InformeTest, FiltroMasAllaDelRegistroOmiteTodo) {
  Archivo({{"A", "", "", "", "", "", "", "X"}, {"B", "", "", "", "", "", "", " "}});
  Columnas({1});
  c.Filtro = 49;
  ASSERT_TRUE(Listar().Correcto);
  EXPECT_EQ(Filas(), (V{"Código", "A", ""}));
  c.Filtro = L + 5;
  ASSERT_TRUE(Listar().Correcto);
  EXPECT_EQ(Filas(), (V{"Código", ""}));
}

// With no records, the subtotal and the grand total are still written, each showing "---" for a
// sum of zero. They end the listing, with no blank row after them.
TEST_F(InformeTest, ArchivoVacioConSubtotalesYTotal) {
  Archivo({});
  Columnas({1, 4});
  c.Totales = {4};
  c.Subtotales = c.TotalGeneral = true;
  c.Grupos = {7};
  ASSERT_TRUE(Listar().Correcto);
  EXPECT_EQ(Filas(), (V{"Código|Valor", "|---", "|---"}));
}

// With no group field, all the records form a single group, so its subtotal and the grand total
// are both 100 - 250.5 = -150.5.
TEST_F(InformeTest, SinGruposElSubtotalIgualaAlTotal) {
  Archivo({{"A", "", "", "100"}, {"B", "", "", "-250.5"}});
  Columnas({1, 4});
  c.Totales = {4};
  c.Subtotales = c.TotalGeneral = true;
  ASSERT_TRUE(Listar().Correcto);
  // The money cells carry the sign, but the sums come from the fields' values.
  EXPECT_EQ(Filas(), (V{"Código|Valor", "A|$100.00", "B|-$250.50", "|-$150.50", "|-$150.50"}));
}

// A heading row comes before the first record of each group and a subtotal after its last. The
// record with an empty key opens no group, but its 1 is carried into the first subtotal: 1 + 10 +
// 5 = 16. The grand total is 16 + 7 = 23.
TEST_F(InformeTest, GruposConEncabezadosSubtotalesYTotal) {
  Archivo({{"", "SIN", "", "1"},
           {"A1", "X", "", "10", "", "", "G1"},
           {"A2", "Y", "", "5", "", "", "G1"},
           {"B1", "Z", "", "7", "", "", "G2"}});
  Columnas({7, 1, 4});
  c.Totales = {4};
  c.Grupos = {7};
  c.Subtotales = c.TotalGeneral = true;
  c.ColumnasEtiquetaSubtotal = 2;
  const ResultadoInforme r = Listar();
  ASSERT_TRUE(r.Correcto);
  EXPECT_EQ(Filas(), (V{"Grupo|Código|Valor",
                        "||$1.00",  // an empty key at the start opens no heading
                        "G1||", "G1|A1|$10.00", "G1|A2|$5.00",
                        "||$16.00",  // closes the first group (and the rows before it)
                        "G2||", "G2|B1|$7.00", "||$7.00", "||$23.00"}));
  EXPECT_EQ(r.CampoGrupo, 7);
  // Headings get the subtotal colours in their first two columns.
  int encabezados = 0;
  // Counting from the header as row 0, the headings are rows 2 ("G1") and 6 ("G2"). Two label
  // columns in each give the 4 styles expected.
  for (const EstiloCeldaInforme& e : EstilosCeldasInforme())
    if (e.Fila == 2 || e.Fila == 6) ++encabezados;
  EXPECT_EQ(encabezados, 4);
}

TEST_F(InformeTest, LimiteDeLaGrillaDejaLasFilasEscritasYAvisa) {
  std::vector<Reg> regs;
  for (int i = 0; i < 20; ++i) regs.push_back({"C" + std::to_string(i)});
  Archivo(regs);
  Columnas({1, 2});
  // Capacity is counted in cells: 20 cells over 2 columns leave 10 rows, the header and records C0
  // to C8. The limit must be set after the records are prepared and before the listing starts.
  Cuadricula::FijarCapacidadCeldas(10 * 2);
  EXPECT_FALSE(GenerarInforme(c, grilla, false));
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  const MensajeMostrado& m = GuionUsuario::Mostrados()[0];
  EXPECT_EQ(m.titulo, QStringLiteral("Error en el informe"));
  EXPECT_TRUE(m.texto.startsWith(QStringLiteral("El volumen del informe excede la capacidad de\n")));
  EXPECT_TRUE(m.texto.endsWith(QStringLiteral("período más corto.\n")));
  // The style is a set of flags, so the mask checks the critical one whatever else, such as
  // buttons, is combined with it.
  EXPECT_EQ(m.estilo & Msg::Critico, Msg::Critico);
  // Header and nine records stay listed.
  EXPECT_EQ(grilla.Rows(), 10);
  EXPECT_EQ(grilla.TextoCelda(9, 0), "C8");
}

// Listing only records the styles; fitting the columns is what paints them, and only if shading is
// on. The second fit therefore paints without listing again, from the styles still recorded.
TEST_F(InformeTest, EstilosSePintanSoloConSombreado) {
  Archivo({{"A", "", "", "3"}});
  Columnas({1, 4});
  c.Totales = {4};
  c.TotalGeneral = true;
  Config().PrimerPlanoTotales = 0x0000FF;
  Config().SegundoPlanoTotales = 0x00FF00;
  ASSERT_TRUE(Listar().Correcto);
  AutoajustarColumnas(0, 1, grilla);
  EXPECT_EQ(grilla.CeldasConEstilo(), 0u);
  // Two header cells plus the amount in the total row. The ordinary record in row 1 has none,
  // which is why its cell has no style even after painting.
  EXPECT_EQ(EstilosCeldasInforme().size(), 3u);
  EXPECT_GT(grilla.ColWidth(0), 0);
  Config().SombrasInformes = -1;
  AutoajustarColumnas(0, 1, grilla);
  const EstiloCelda* e = grilla.Estilo(2, 1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->ColorTexto, 0x0000FFu);
  EXPECT_EQ(e->ColorFondo, 0x00FF00u);
  EXPECT_EQ(e->Alineacion, 1);
  EXPECT_NE(grilla.Estilo(0, 0), nullptr);
  EXPECT_EQ(grilla.Estilo(1, 0), nullptr);
}

// The widest text is measured with a blank on each side and multiplied by 1.2. The tolerance of 1
// allows for the width being stored as a whole number.
TEST_F(InformeTest, AnchoDeColumnaEsElTextoMasAnchoPorUnoPuntoDos) {
  Cuadricula g;
  g.Rows(3);
  g.Cols(1);
  g.FontName(QStringLiteral("Arial"));
  g.FontSize(10);
  g.FijarTextoCelda(0, 0, "ab");
  g.FijarTextoCelda(1, 0, "abcdef");
  AutoajustarColumnasGrilla(0, 0, g);
  const auto m = CrearMedidorPantalla({QStringLiteral("Arial"), 10, false, false});
  EXPECT_NEAR(g.ColWidth(0), m->AnchoTexto(QStringLiteral(" abcdef ")) * 1.2, 1.0);
}

}  // namespace
}  // namespace velmara

namespace velmara {
namespace {

// The fast way of the engine's number cells gives what the general formatter gives.
TEST(FormatoRapidoTest, IgualAlFormatoGeneral) {
  ReiniciarConfiguracion();
  // A fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 azar(7);
  std::vector<std::string> textos = {"0", "-0", "0.0", ".5", "-.5", "007", "0.0004", "0.0005", "-0.0005", "999.9995",
                                     "1234567.125", "-1234.5", "99.995", "0.1", "0.3", "2.675", "1.005", "123456789012345.6", "-.", ".", "0.001", "123456789012345", "1e5", "",
                                     "12,5", "1.5-", "3/4", "15%", "  12"};
  for (int i = 0; i < 4000; ++i) {
    std::string t = (azar() % 4 == 0) ? "-" : "";
    const int enteros = int(azar() % 9), decimales = int(azar() % 7);
    for (int k = 0; k < enteros; ++k) t += char('0' + azar() % 10);
    // A text without whole digits gets at least one decimal, so the random ones always hold a
    // digit: with both counts at 0 it comes out like ".7", never empty or a lone "-". Those odd
    // shapes are in the fixed list above.
    if (decimales > 0 || enteros == 0) {
      t += '.';
      for (int k = 0; k < std::max(1, decimales); ++k) t += char('0' + azar() % 10);
    }
    textos.push_back(t);
  }
  for (const std::string& t : textos) {
    const double a = detalle_informe::ValorCampo(t), b = ValorNumerico(t);
    // NaN is not equal to itself, so two NaN results need their own test to count as a match. The
    // comparison does take 0 and -0 as equal.
    EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b))) << "'" << t << "'";
  }
  for (int miles : {0, -1}) {
    // The fast formatter receives the separator as an argument and the general ones do not, so the
    // setting has to change together with the flag passed below.
    Config().SeparadorMilesInformes = miles;
    for (const std::string& t : textos) {
      for (int d : {-1, 0, 2, 3}) {
        std::string rapido;
        // A false return means the fast way does not handle this text, so there is nothing to
        // compare. Only the texts it accepts must match; a d of -1 stands for the format with
        // variable decimals.
        if (!detalle_informe::FormatearCifraTexto(t, d, miles != 0, rapido)) continue;
        const std::string general = d < 0 ? FormatearNumeroVariable(ValorNumerico(t)) : FormatearCifra(ValorNumerico(t), d);
        EXPECT_EQ(rapido, general) << "'" << t << "' con " << d << " decimales";
      }
    }
  }
  ReiniciarConfiguracion();
}

}  // namespace
}  // namespace velmara

#include "platform/cuadricula_vista.h"

namespace velmara {
namespace {

// The shortcuts of the column fitting give the width a measure of every cell gives.
TEST(AutoajusteTest, IgualQueMedirCadaCelda) {
  InstalarMedidorPantalla();
  std::mt19937 azar(3);
  Cuadricula g;
  g.Rows(400);
  g.Cols(3);
  g.FontName(QStringLiteral("Arial"));
  g.FontSize(9);
  const std::string letras = "iIlWMm@ 0123456789,.$-ÑÁ%";
  for (int f = 0; f < g.Rows(); ++f)
    for (int c = 0; c < g.Cols(); ++c) {
      std::string t;
      const int n = int(azar() % (c == 0 ? 12 : 30));
      // Column 0 has short mixed texts, column 1 only digits and column 2 long mixed texts. The
      // mixed ones are picked byte by byte, so half of a two-byte letter such as "Ñ" can land
      // alone; fromUtf8 turns it into a replacement character. The expected width is measured on
      // the text read back from the grid, so both sides see the same characters.
      for (int k = 0; k < n; ++k) t += c == 1 ? char('0' + azar() % 10) : letras[azar() % letras.size()];
      g.TextMatrix(f, c, QString::fromUtf8(t.c_str()));
    }
  AutoajustarColumnasGrilla(0, 2, g);
  const auto m = CrearMedidorPantalla({QStringLiteral("Arial"), 9, false, false});
  for (int c = 0; c < 3; ++c) {
    double ancho = 0;
    for (int f = 0; f < g.Rows(); ++f) ancho = std::max(ancho, m->AnchoTexto(u' ' + g.TextMatrix(f, c) + u' '));
    // Rounding comes last, after the maximum is multiplied by 1.2. The comparison is exact, so a
    // shortcut that picks a narrower cell shows up as soon as the rounded width changes.
    EXPECT_EQ(g.ColWidth(c), int(std::lround(ancho * 1.2))) << c;
  }
  InstalarFabricaMedidorPantalla({});
}

}  // namespace
}  // namespace velmara

#include "kernel/avance.h"

namespace velmara {
namespace {

// With the last argument true the listing reports to the progress of the process, which keeps a
// history; it is reset before and after so that no other test's steps mix in. The definition's
// title becomes the caption, while the progress title stays fixed. Four records, the header and
// the blank row make 6 rows.
TEST_F(InformeTest, ConAvanceUsaElAvanceDelProcesoYLoCierra) {
  ReiniciarAvance();
  Archivo({{"A"}, {"B"}, {"C"}, {"D"}});
  c.Titulo = QStringLiteral("Inventario");
  EXPECT_TRUE(GenerarInforme(c, grilla, true));
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  const HistorialAvance& h = AvanceRegistrado();
  ASSERT_FALSE(h.Avances.empty());
  EXPECT_EQ(h.Avances.back(), 100);
  EXPECT_GE(h.Cierres, 1);
  EXPECT_FALSE(AvanceAbierto());
  EXPECT_EQ(h.Titulos, QStringList{QStringLiteral("Generando Informe...")});
  EXPECT_EQ(h.Captions, QStringList{QStringLiteral("Inventario")});
  EXPECT_EQ(grilla.Rows(), 6);
  ReiniciarAvance();
}

}  // namespace
}  // namespace velmara

namespace velmara {
namespace {

// Cuts the work file while the listing runs, so that its next read fails.
class AvanceQueCorta : public Progreso {
 public:
  explicit AvanceQueCorta(QString ruta) : ruta_(std::move(ruta)) {}
  void Mostrar(const QString&, const QString&) override {}
  void Paso(double p) override {
    // Leaves 10 bytes, less than one record, so nothing more can be read in full. The listing has
    // to report exactly 50 for the cut to happen; otherwise the file stays whole and the listing
    // ends well.
    if (p == 50) QFile::resize(ruta_, 10);
  }
  void Cerrar() override { ++cerrado; }
  int cerrado = 0;

 private:
  QString ruta_;
};

// With 1000 records, the cut comes after the first block of 512 has been read and before the next.
// The failure must still close the progress and keep the rows written: row 0 is the header, so
// record 511 sits in row 512.
TEST_F(InformeTest, UnaLecturaFallidaDejaLasFilasEscritas) {
  std::vector<Reg> regs;
  for (int i = 0; i < 1000; ++i) regs.push_back({std::to_string(i)});
  Archivo(regs);
  Columnas({1});
  AvanceQueCorta avance(ruta);
  const ResultadoInforme r = Listar(&avance);
  EXPECT_FALSE(r.Correcto);
  EXPECT_TRUE(r.Mensaje.startsWith(QStringLiteral("Error 57: "))) << r.Mensaje.toStdString();
  EXPECT_EQ(avance.cerrado, 1);
  // The first block of records stays listed.
  EXPECT_EQ(r.RegistrosListados, 512);
  EXPECT_EQ(grilla.TextoCelda(512, 0), "511");
}

}  // namespace
}  // namespace velmara

namespace velmara {
namespace {

// A listing split in runs listed at once gives the grid, the styles and the count the
// record-by-record listing gives, wherever the runs end: on a group's first record, its
// last, inside it, and with groups of one record; with the key a text column, a formatted
// column or a field not shown, an empty key first, with and without subtotals.
TEST_F(InformeTest, ListadoEnRebanadasIgualQueRegistroARegistro) {
  std::vector<Reg> regs;
  const char* nombres[] = {"CEMENTO", "  ARENA", "", "PIEDRA  ", "CAL"};
  const char* cantidades[] = {"2", "1.5", "", "0", "-3.25", "2.12345", "abc", "1e3"};
  const char* valores[] = {"10", "-5", "0", "1234.5", "", "9.9995", "-0.0004", "12345678"};
  // Group sizes: blank first, then ones, twos, and longer groups.
  const int tamanos[] = {2, 1, 1, 1, 3, 2, 1, 5, 1, 2, 4, 1, 1, 7, 2, 1, 3, 1, 1, 6};
  int g = 0;
  for (int t : tamanos) {
    for (int i = 0; i < t; ++i) {
      const int k = int(regs.size());
      // The lists have different cycles, 5 names against 8 quantities and amounts, and the step of
      // 3 goes through all 8 amounts in another order, so the combinations vary along the 46
      // records. Group keys repeat every 7 groups (groups 1 and 8 are both "G1"), but two
      // neighbours never share one, so each size above stays a separate group.
      regs.push_back({"C" + std::to_string(k), nombres[k % 5], cantidades[k % 8], valores[(k * 3) % 8],
                      "2024031" + std::to_string(k % 10), std::to_string(800 + k), g == 0 ? "" : "G" + std::to_string(g % 7),
                      k % 3 ? "X" : " "});
    }
    ++g;
  }
  Archivo(regs);
  struct Caso {
    const char* nombre;
    std::vector<int> columnas, totales;  // fields
    int grupo;
    bool subtotales;
    int etiquetas;
  };
  // Grouping by quantity makes every record a group of its own, since neighbouring quantities
  // always differ. Field 0 in the last case means no grouping.
  const Caso casos[] = {
      {"grupo de texto", {7, 1, 2, 3, 4, 5, 6}, {4, 5}, 7, true, 2},
      {"grupo por una cantidad", {3, 1, 4}, {4}, 3, true, 1},
      {"grupo sin columna", {1, 4}, {4}, 7, true, 1},
      {"sin subtotales", {7, 2, 4, 3}, {4, 3}, 7, false, 3},
      {"sin grupos", {1, 4}, {4}, 0, true, 1},
  };
  struct Listado {
    std::vector<std::string> celdas;
    std::vector<std::array<int64_t, 6>> estilos;
    int64_t registros = 0;
    size_t bytes = 0;
    bool capacidad = false;
  };
  auto listar = [&] {
    Cuadricula g;  // a new grid each time, so that the texts' bytes compare too
    const ResultadoInforme r = ListarInforme(c, g, nullptr);
    Listado l;
    l.capacidad = r.Capacidad;
    for (int f = 0; f < g.Rows(); ++f)
      for (int c = 0; c < g.Cols(); ++c) l.celdas.emplace_back(g.TextoCelda(f, c));
    // The recorded styles are shared and the next listing replaces them, so they are copied here,
    // as plain numbers that can be compared whole.
    for (const EstiloCeldaInforme& e : EstilosCeldasInforme())
      l.estilos.push_back({e.Fila, e.Columna, e.ColorTexto, e.ColorFondo, e.Negrita, e.Alineacion});
    l.registros = r.RegistrosListados;
    l.bytes = g.BytesTextos();
    return l;
  };
  for (const Caso& caso : casos) {
    Columnas(caso.columnas);
    c.Totales = caso.totales;
    c.Grupos = {caso.grupo};
    c.Subtotales = caso.subtotales;
    c.TotalGeneral = true;
    c.ColumnasEtiquetaSubtotal = caso.etiquetas;
    Config().PrimerPlanoTitulos = 0x112233;
    Config().SegundoPlanoTotales = 0x445566;
    // These arguments give the record-by-record listing that serves as the reference. Below, a
    // second argument of 1 lets even this small file be split.
    detalle_informe::FijarRebanadasInforme(0, std::numeric_limits<int64_t>::max());
    const Listado uno = listar();
    // The counts go from 2 runs up to one record per run (46) and then 3 more runs than there are
    // records, where some have nothing to list.
    for (int rebanadas : {2, 3, 4, 5, 7, 11, 16, int(regs.size()), int(regs.size()) + 3}) {
      detalle_informe::FijarRebanadasInforme(rebanadas, 1);
      const Listado varias = listar();
      EXPECT_EQ(varias.celdas, uno.celdas) << caso.nombre << ", " << rebanadas;
      EXPECT_EQ(varias.estilos, uno.estilos) << caso.nombre << ", " << rebanadas;
      EXPECT_EQ(varias.registros, uno.registros) << caso.nombre << ", " << rebanadas;
      EXPECT_EQ(varias.bytes, uno.bytes) << caso.nombre << ", " << rebanadas;
    }
    EXPECT_FALSE(uno.capacidad) << caso.nombre;
  }
  // With a progress: the same steps, and the same rows.
  std::vector<std::vector<int>> pasos;
  std::vector<V> filas;
  for (int rebanadas : {0, 3}) {
    detalle_informe::FijarRebanadasInforme(rebanadas, rebanadas ? 1 : std::numeric_limits<int64_t>::max());
    AvanceFalso avance;
    ASSERT_TRUE(Listar(&avance).Correcto);
    EXPECT_EQ(avance.mostrado, 1);
    EXPECT_EQ(avance.cerrado, 1);
    pasos.push_back(avance.avances);
    filas.push_back(Filas());
  }
  EXPECT_EQ(pasos[1], pasos[0]);
  EXPECT_EQ(filas[1], filas[0]);
  // Beyond the grid's capacity the rows stop where the record-by-record listing stops.
  Columnas({1, 2});
  c.Grupos = {7};
  // Sixty cells over 2 columns make 30 rows, and group headings and subtotals use them up as well
  // as records. The runs must therefore agree on the exact row, record count and styles at which
  // the listing stops.
  Cuadricula::FijarCapacidadCeldas(30 * 2);
  detalle_informe::FijarRebanadasInforme(0, std::numeric_limits<int64_t>::max());
  const Listado uno = listar();
  detalle_informe::FijarRebanadasInforme(4, 1);
  const Listado varias = listar();
  EXPECT_TRUE(uno.capacidad);
  EXPECT_TRUE(varias.capacidad);
  EXPECT_EQ(varias.celdas, uno.celdas);
  EXPECT_EQ(varias.estilos, uno.estilos);
  EXPECT_EQ(varias.registros, uno.registros);
  // The split setting outlives the grids, so it is set back to 0 for the listings of later tests.
  detalle_informe::FijarRebanadasInforme(0, 0);
}

}  // namespace
}  // namespace velmara
