// The contract and payment editors' cell rules: display texts, values, what counts as a
// change, the typed-character check and the codes proposed for new records.
#include <gtest/gtest.h>

#include "contracts/celdas_registro.h"

namespace velmara {
namespace {

TEST(CeldasRegistro, TextoYValorDeCeldas) {
  struct Caso {
    const char* texto;
    const char* formato;
    const char* muestra;
    double valor;
  };
  const Caso casos[] = {
      {"1500", "########0.00", "1500.00", 1500},
      {"0", "########0.00", "", 0},
      {"0.00", "########0.00", "", 0},
      {"---", "########0.00", "", 0},
      {"", "########0.00", "", 0},
      {"%", "#######0.00%", "", 0},
      {"50%", "#######0.00%", "50.00%", 0.5},
      {"12.5%", "-#######0.00%", "12.50%", 0.125},
      {"0.25", "#######0.00%", "0.25", 0.25},
      {"3/4", "########0.00", "0.75", 0.75},
      {"7/8", "########0.00", "0.88", 0.875},
      {"1/2/4", "########0.00", "2.00", 2},
      {"7/0", "########0.00", "", 0},
      {"-5", "-######0.00", "-5.00", -5},
      {"-12", "-######0.00", "-12.00", -12},
      {"abc", "########0.00", "", 0},
      {"abc", "         ", "abc", 0},
      {"X", "X", "X", 0},
      {"0.5", "", "0.5", 0.5},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.texto) + " / " + c.formato);
    bool error = true;
    EXPECT_EQ(TextoCelda(c.texto, c.formato, &error), c.muestra);
    EXPECT_FALSE(error);
    EXPECT_DOUBLE_EQ(ValorCelda(c.texto), c.valor);
  }
  // A stored percentage that is not a number: an empty cell and the error for the caller.
  bool error = false;
  EXPECT_EQ(TextoCelda("ab%", "#######0.00%", &error), "");
  EXPECT_TRUE(error);
  EXPECT_EQ(TextoCelda("ab%", "         ", &error), "ab%");
  EXPECT_FALSE(error);
}

TEST(CeldasRegistro, CambioSegunFormato) {
  EXPECT_FALSE(CambiaTextoCelda("1500.00", "1500", "########0.00"));
  EXPECT_FALSE(CambiaTextoCelda("50%", "0.5", "#######0.00%"));
  EXPECT_TRUE(CambiaTextoCelda("1500", "1500.01", "########0.00"));
  EXPECT_TRUE(CambiaTextoCelda("abd", "abc", "         "));
  EXPECT_FALSE(CambiaTextoCelda(" abc", "abc  ", "         "));
  EXPECT_TRUE(CambiaTextoCelda("", "X", "X"));
  EXPECT_TRUE(CambiaTextoCelda("1500", "1500.00", ""));  // a text field judges the text
}

TEST(CeldasRegistro, TeclasAdmitidasPorFormato) {
  struct Caso {
    const char* formato;
    const char* texto;
    int cursor;
    int tecla;
    int resultado;  // 0 dropped
  };
  const Caso casos[] = {
      // A two-decimal amount holding 12.34.
      {"######0.00", "12.34", 5, '7', 0},
      {"######0.00", "12.34", 4, '7', 0},
      {"######0.00", "12.34", 3, '7', 0},
      {"######0.00", "12.34", 0, '3', '3'},
      {"######0.00", "12.34", 2, '.', 0},
      {"######0.00", "12.34", 0, '-', 0},
      {"######0.00", "12.34", 5, '%', 0},
      {"######0.00", "12.3", 4, '4', '4'},
      {"######0.00", "12", 2, 'a', 0},
      // A signed percentage.
      {"-#######0.00%", "15", 0, '-', '-'},
      {"-#######0.00%", "15", 1, '-', 0},
      {"-#######0.00%", "-15", 0, '-', 0},
      {"-#######0.00%", "15", 2, '%', '%'},
      {"-#######0.00%", "15", 1, '%', 0},
      {"-#######0.00%", "15%", 3, '%', 0},
      {"-#######0.00%", "15%", 3, '1', 0},
      {"-#######0.00%", "15%", 3, '.', 0},
      {"-#######0.00%", "15%", 2, '1', '1'},
      // Flags and letters.
      {"X", "X", 0, ' ', ' '},
      {"X", "", 0, ' ', 'X'},
      {"X", "", 0, 'x', 'X'},
      {"X", "", 0, 'a', 0},
      {"B", "", 0, 's', 'S'},
      {"B", "S", 0, ' ', 'N'},
      {"B", "N", 0, ' ', 'S'},
      {"C", "", 0, 'e', 'e'},
      {"C", "", 0, 'Z', 0},
      // A blank format takes anything, a date field of these windows too.
      {"        ", "2024", 4, 'q', 'q'},
      // The date mask: digits only.
      {"FFFFFFFF", "2024", 4, '1', '1'},
      {"FFFFFFFF", "2024", 4, '/', 0},
      // A fraction mask: one "/" not in front, each side checked by the mask.
      {"###0.00/", "3", 1, '/', '/'},
      {"###0.00/", "", 0, '/', 0},
      {"###0.00/", "3/4", 3, '/', 0},
      {"###0.00/", "3.25/4", 3, '1', 0},
      {"###0.00/", "3.25/4", 6, '.', '.'},
      // Keys that always pass.
      {"######0.00", "12.34", 5, 8, 8},
      {"######0.00", "12.34", 5, 27, 27},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.formato) + " '" + c.texto + "' " + std::to_string(c.cursor) + " " + char(c.tecla));
    int codigo = c.tecla;
    ValidarTeclaFormato(QString::fromLatin1(c.texto), c.cursor, codigo, c.formato);
    EXPECT_EQ(codigo, c.resultado);
  }
  // Enter and Tab never reach the text; the same check otherwise.
  for (int tecla : {13, 9}) {
    int codigo = tecla;
    FiltrarTeclaCelda(QStringLiteral("12"), 2, codigo, "         ");
    EXPECT_EQ(codigo, 0);
  }
  int codigo = '3';
  FiltrarTeclaCelda(QStringLiteral("12.34"), 0, codigo, "######0.00");
  EXPECT_EQ(codigo, '3');
}

IndiceCodigos Indice(std::initializer_list<const char*> codigos) {
  IndiceCodigos ind;
  NumeroRegistro n = 0;
  for (const char* c : codigos) IndiceGrabarCodigo(&ind, ++n, c);
  return ind;
}

TEST(CeldasRegistro, CodigosPropuestos) {
  // Contracts: codes with an "E" or a "D" are passed over, blank slots read 0.
  EXPECT_EQ(CalcularCodigoSiguiente(IndiceCodigos()), "000000001");
  EXPECT_EQ(CalcularCodigoSiguiente(Indice({"000000007", "12", "ABC", "00000900E", "9D"})), "000000013");
  EXPECT_EQ(CalcularCodigoSiguiente(Indice({"000000007", "00000090e"})), "000000008");
  // Past nine digits: the first free number.
  EXPECT_EQ(CalcularCodigoSiguiente(Indice({"999999999", "000000001"})), "000000002");
  EXPECT_EQ(CalcularCodigoDesde(Indice({"000000005", "000000006"}), 5), "000000007");
  EXPECT_EQ(CalcularCodigoDesde(Indice({"000000005"}), 3), "000000003");
  // Payments: the number after the prefix's length, whatever the letters before it.
  EXPECT_EQ(CalcularCodigoSiguiente(Indice({"PG0000041", "XY0000007"}), "PG"), "PG0000042");
  EXPECT_EQ(CalcularCodigoSiguiente(Indice({"PG000000E"}), "PG"), "PG0000001");
  EXPECT_EQ(CalcularCodigoSiguiente(Indice({"PG9999999", "PG0000001"}), "PG"), "PG0000002");
  EXPECT_EQ(CalcularCodigoDesde(Indice({"PG0000010", "PG0000011"}), "PG", 10), "PG0000012");
}

}  // namespace
}  // namespace velmara
