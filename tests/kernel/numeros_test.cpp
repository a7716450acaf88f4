/*
 * Exercises reading numbers from text, writing them back in several formats, rounding, wording
 * amounts, fixed-width fields, text clean-up and the budget's resource classes. Reading and
 * writing are tied together: money rounding must equal the formatted text read back, and an amount
 * placed in a field must survive the return trip. Formatting depends on the global Config() and
 * class lookups on the global Clases(), so tests set what they need and the fixture resets both.
 * For the thousands separators, 0 means off and -1 means on.
 */
#include "kernel/numeros.h"
#include "kernel/numeros_texto.h"

#include <QFile>
#include <QRandomGenerator>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include <string>

#include "kernel/clases_recursos.h"
#include "kernel/configuracion.h"
#include "kernel/textos.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

// Resets the configuration and the class tables before and after each test, so a currency sign or
// separator set in one test cannot change the results of another.
class Numeros : public ::testing::Test {
 protected:
  void SetUp() override {
    ReiniciarConfiguracion();
    ReiniciarClasesRecursos();
  }
  void TearDown() override {
    ReiniciarConfiguracion();
    ReiniciarClasesRecursos();
  }
};

// A text and the number it must read as.
struct Lectura {
  const char* texto;
  double valor;
};

// Fractions group from the right: 3/4/2 is 3 / (4 / 2) = 1.5, not 0.375. A percentage applies to
// its own part, so 1/2% is 1 / 0.02 = 50. Commas separate thousands before the point, and division
// by zero gives 0.
TEST_F(Numeros, ConvertirEnNumeroLeeNumerosFraccionesYPorcentajes) {
  const Lectura casos[] = {
      {" 12 ", 12},        {"1,234.5", 1234.5},  {"3/0", 0},          {"abc", 0},
      {"%", 0},            {"", 0},              {"3/4", 0.75},       {"3/4/2", 1.5},
      {"50%/2", 0.25},     {"12.5%", 0.125},     {"15%", 0.15},       {" 5% ", 0.05},
      {"-5", -5},          {"1500-", -1500},     {"+7", 7},           {"-5%", -0.05},
      {"1e3", 1000},       {"2.5E-1", 0.25},     {".5", 0.5},         {"5.", 5},
      {"  -3/4 ", -0.75},  {"1,234,567", 1234567}, {"1/2%", 50},      {"0/5", 0},
      // garbage of every kind reads as 0
      {"---", 0},          {"1..2", 0},          {"--5", 0},          {"-5-", 0},
      {"1.2.3%", 0},       {"12abc", 0},         {"1e999", 0},        {",5", 0},
      {"1,", 0},           {"1e", 0},            {"$5", 0},           {"1.5,3", 0},
      {"5%%", 0},          {"1e300/1e-300", 0},  {"nan", 0},          {"inf", 0},
  };
  // The quotes in the message make leading and trailing blanks visible when a case fails.
  for (const Lectura& c : casos)
    EXPECT_DOUBLE_EQ(ConvertirEnNumero(c.texto), c.valor) << '"' << c.texto << '"';
  EXPECT_DOUBLE_EQ(ConvertirEnNumero(std::string("1,234.5")), 1234.5);
  EXPECT_DOUBLE_EQ(ConvertirEnNumero(QStringLiteral(" 3/4 ")), 0.75);
  EXPECT_DOUBLE_EQ(ConvertirEnNumero(2.5), 2.5);
  // A very long run of fractions neither overflows the stack nor gives garbage.
  std::string largo;
  // Builds 200,001 ones joined by slashes. Since fractions group from the right, a reader that
  // called itself for each divisor would go 200,000 calls deep.
  for (int i = 0; i < 200000; ++i) largo += "1/";
  largo += "1";
  EXPECT_DOUBLE_EQ(ConvertirEnNumero(largo), 1);
}

// ValorNumerico wants the percent sign as the very last character, so a trailing blank turns 5%
// into 0, while ConvertirEnNumero trims first and gets 0.05. Blanks around a plain number do no
// harm in either.
TEST_F(Numeros, ValorNumericoNoRecortaAntesDelPorcentaje) {
  EXPECT_DOUBLE_EQ(ValorNumerico("5% "), 0);
  EXPECT_DOUBLE_EQ(ConvertirEnNumero("5% "), 0.05);
  EXPECT_DOUBLE_EQ(ValorNumerico("5%"), 0.05);
  EXPECT_DOUBLE_EQ(ValorNumerico(" %"), 0);
  EXPECT_DOUBLE_EQ(ValorNumerico(" 12 "), 12);
  EXPECT_DOUBLE_EQ(ValorNumerico("10%/4% "), 0);  // the divisor 4% followed by a blank is 0
  EXPECT_DOUBLE_EQ(ValorNumerico("3/4"), 0.75);
}

// Reads as far as the text makes sense and drops the rest. Blanks are skipped even between digits,
// a comma ends the number, and an incomplete exponent is ignored: 2e3 is 2000 but 2e is 2.
TEST_F(Numeros, ValorInicialLeeElNumeroDelPrincipio) {
  EXPECT_DOUBLE_EQ(ValorInicial("12abc"), 12);
  EXPECT_DOUBLE_EQ(ValorInicial(" 1 2 3"), 123);
  EXPECT_DOUBLE_EQ(ValorInicial("-4.5x"), -4.5);
  EXPECT_DOUBLE_EQ(ValorInicial("1,234"), 1);
  EXPECT_DOUBLE_EQ(ValorInicial("abc"), 0);
  EXPECT_DOUBLE_EQ(ValorInicial("2e3"), 2000);
  EXPECT_DOUBLE_EQ(ValorInicial("2e"), 2);
}

// A value with its expected text, with and without thousands separators.
struct Cifra {
  double valor;
  int decimales;
  const char* conMiles;
  const char* sinMiles;
};

// Rounding follows the decimal digits, not the binary value, and halves go away from zero. The
// dashes stand for a value of exactly 0: -0.001 only rounds to zero, so it prints 0.00.
TEST_F(Numeros, FormatearCifraRedondeaEnDecimalYSeparaMiles) {
  const Cifra casos[] = {
      {0, 2, "---", "---"},
      {-1234.567, 2, "-1,234.57", "-1234.57"},
      {1234.5, 2, "1,234.50", "1234.50"},
      {2.675, 2, "2.68", "2.68"},  // binary value is 2.67499999...
      {1.005, 2, "1.01", "1.01"},
      {-2.5, 0, "-3", "-3"},  // halves away from zero
      {0.5, 0, "1", "1"},
      {1234567.891, 0, "1,234,568", "1234568"},
      {-0.001, 2, "0.00", "0.00"},  // no "-0.00"
      {999.995, 2, "1,000.00", "1000.00"},
      {123456789012.5, 0, "123,456,789,013", "123456789013"},
      {0.1 + 0.2, 2, "0.30", "0.30"},
      {100, 0, "100", "100"},
      {1000, 3, "1,000.000", "1000.000"},
  };
  // Each value is formatted twice, so the separators are shown to change nothing but the commas.
  for (const Cifra& c : casos) {
    Config().SeparadorMilesInformes = -1;
    EXPECT_EQ(FormatearCifra(c.valor, c.decimales), c.conMiles) << c.valor;
    Config().SeparadorMilesInformes = 0;
    EXPECT_EQ(FormatearCifra(c.valor, c.decimales), c.sinMiles) << c.valor;
  }
  Config().SeparadorMilesInformes = -1;
  // Text that does not read as a number counts as 0 and prints as dashes.
  EXPECT_EQ(FormatearCifra("", 2), "---");
  EXPECT_EQ(FormatearCifra("abc", 2), "---");
  // The comma is dropped on reading and put back by the formatting.
  EXPECT_EQ(FormatearCifra("1,234.5", 1), "1,234.5");
  EXPECT_EQ(FormatearCifra("3/4", 2), "0.75");
  EXPECT_EQ(FormatearCifra(std::string("-12"), 0), "-12");
}

TEST_F(Numeros, OtrasPresentacionesDeCifras) {
  Config().SeparadorMilesInformes = -1;
  // The two separator settings start out different, so the results show which one a formatter
  // follows.
  Config().SeparadorMilesAnalisis = 0;
  // FormatearNumero writes zero as an empty text, where FormatearCifra writes dashes.
  EXPECT_EQ(FormatearNumero(0.0, 2), "");
  EXPECT_EQ(FormatearNumero("abc", 2), "");
  EXPECT_EQ(FormatearNumero(1234.5, 2), "1234.50");  // follows the analysis setting
  Config().SeparadorMilesAnalisis = -1;
  EXPECT_EQ(FormatearNumero(" 1234.5 ", 1), "1,234.5");

  // The variable format keeps at most three decimals and drops trailing zeros along with a bare
  // point: 1.9999 rounds to 2.000 and prints 2.
  EXPECT_EQ(FormatearNumeroVariable(1.2), "1.2");
  EXPECT_EQ(FormatearNumeroVariable(1.23456), "1.235");
  EXPECT_EQ(FormatearNumeroVariable(1234.0), "1,234");
  EXPECT_EQ(FormatearNumeroVariable(1.9999), "2");
  EXPECT_EQ(FormatearNumeroVariable(0.0), "---");
  EXPECT_EQ(FormatearNumeroVariable("0.25"), "0.25");

  Config().SignoMonedaInformes = QStringLiteral("$");
  // The minus sign goes before the currency sign.
  EXPECT_EQ(FormatearMoneda(-5.0, 2), "-$5.00");
  EXPECT_EQ(FormatearMoneda(1234.5, 2), "$1,234.50");
  EXPECT_EQ(FormatearMoneda(0.0, 2), "---");
  EXPECT_EQ(FormatearMoneda("", 2), "---");
  Config().SignoMonedaInformes = QStringLiteral("€");
  // The sign is held as Unicode but written as a single byte. The literal is split because \x
  // would otherwise take the 7 as another hex digit.
  EXPECT_EQ(FormatearMoneda(7.0, 0), "\x80" "7");  // Windows-1252 euro sign
  Config().SignoMonedaInformes.clear();
  EXPECT_EQ(FormatearMoneda(-7.0, 0), "-7");
}

// A 0 in the pattern forces a digit and a # allows one, so 5 with 00.000 gives 05.000. The point
// stays even with nothing after it (25.), a percent sign multiplies by 100, and an empty pattern
// writes the number plainly.
TEST_F(Numeros, PatronesDeNumero) {
  struct Caso {
    double valor;
    const char* patron;
    const char* texto;
  };
  const Caso casos[] = {
      {1234.5, "######0.00", "1234.50"},   {2.675, "########0.00", "2.68"},
      {-0.5, "#0.00", "-0.50"},            {25, "##0.#######", "25."},
      {0.125, "##0.#######", "0.125"},     {0.5, "#######.#0", ".50"},
      {1.25, "########.0", "1.3"},         {0, "##########", ""},
      {7.5, "##########", "8"},            {0.1234, "#######0.00%", "12.34%"},
      {1234567.891, "###,###,##0.00", "1,234,567.89"},
      {5, "00.000", "05.000"},             {0.25, ".000", ".250"},
      {3.14159, "0.0###", "3.1416"},       {3.1, "0.0###", "3.1"},
      {12.5, "", "12.5"},                  {-0.001, "0.00", "0.00"},
  };
  for (const Caso& c : casos) EXPECT_EQ(FormatearPatron(c.valor, c.patron), c.texto) << c.patron;
}

// The money pattern of 0, 1 and 2 decimals and what it writes: no digit forced before the
// point, ".00" for zero with two decimals, nothing at all for zero without decimals.
TEST_F(Numeros, PatronDeDinero) {
  struct Caso {
    int decimales;
    const char* patron;
    std::vector<std::pair<double, const char*>> textos;
  };
  // The patterns keep a total of ten characters, so more decimals leave fewer places before the
  // point. A negative count is treated as 0, and 12 is held to the nine decimals that fit after
  // the point.
  const Caso casos[] = {
      {0, "##########", {{3602, "3602"}, {0, ""}, {0.5, "1"}, {1234.567, "1235"}, {-3602.4, "-3602"}}},
      {1, "########.0", {{3602, "3602.0"}, {0, ".0"}, {0.5, ".5"}, {1234.567, "1234.6"}, {-3602.4, "-3602.4"}}},
      {2, "#######.#0", {{3602, "3602.00"}, {0, ".00"}, {0.5, ".50"}, {1234.567, "1234.57"}, {-3602.4, "-3602.40"}}},
      {-1, "##########", {}},
      {12, ".########0", {{0.5, ".500000000"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.decimales);
    EXPECT_EQ(CalcularFormatoDinero(c.decimales), QString::fromLatin1(c.patron));
    // The texts are produced with the same pattern checked on the line above, so the pattern and
    // its effect are tested together.
    for (const auto& [valor, texto] : c.textos) EXPECT_EQ(FormatearPatron(valor, c.patron), texto) << valor;
  }
}

// What reads whole as a number: plain numbers, fractions and percentages, blanks around.
TEST_F(Numeros, TextosNumericos) {
  // These accepted forms include the trailing minus and chained fractions that ConvertirEnNumero
  // reads.
  for (const char* t : {"5", " 7.5 ", "-2", "1500-", "1,500.5", ".03", "3/4", "10%", "1E5", "1/2/4"})
    EXPECT_TRUE(EsTextoNumerico(t)) << t;
  // ConvertirEnNumero gives 0 for such texts, the same as for a real zero; this test is what tells
  // them apart. A fraction needs both of its sides.
  for (const char* t : {"", "  ", "doce", "1x500", "%", "12a", "3/", "/4", "1.2.3", "5 %x", "1,5,"})
    EXPECT_FALSE(EsTextoNumerico(t)) << t;
}

// Switches the C library to a decimal comma and checks that reading and writing still use the
// point.
TEST_F(Numeros, LaConfiguracionRegionalNoCambiaLosNumeros) {
  const char* anterior = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied because a later setlocale call may overwrite the text the pointer refers
  // to.
  std::string guardado = anterior ? anterior : "C";
  // The second locale is tried only when the first is not installed; whichever succeeds stays in
  // force.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "es_ES.UTF-8")) {
    // None installed: build one for this test from the system's locale sources.
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    // The exit status is not examined, since the setlocale call below decides whether the locale
    // is usable.
    QProcess::execute(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("es_ES"), QStringLiteral("-f"),
                                                    QStringLiteral("ISO-8859-1"), carpeta.filePath(QStringLiteral("es_ES"))});
    // LOCPATH tells the C library where to look for locales, so it is set just around the one call
    // that needs the new folder.
    qputenv("LOCPATH", QFile::encodeName(carpeta.path()));
    // The result is kept first so that LOCPATH is removed before a failed ASSERT can leave the
    // test.
    const bool hecho = std::setlocale(LC_NUMERIC, "es_ES") != nullptr;
    qunsetenv("LOCPATH");
    ASSERT_TRUE(hecho) << "no locale with a decimal comma here, and localedef could not build one";
  }
  // Without a comma really in force, the checks below would prove nothing.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  Config().SeparadorMilesInformes = -1;
  EXPECT_EQ(FormatearCifra(1234.5, 2), "1,234.50");
  EXPECT_DOUBLE_EQ(ConvertirEnNumero("1,234.5"), 1234.5);
  EXPECT_EQ(TextoDeNumero(0.25), "0.25");
  EXPECT_EQ(FormatearPatron(0.25, "0.00"), "0.25");
  // The locale belongs to the whole process, so the saved one is put back for the tests that
  // follow.
  std::setlocale(LC_NUMERIC, guardado.c_str());
}

// RedondearConFormato rounds to the decimals asked for, also from text, but turns a negative value
// into 0.
TEST_F(Numeros, Redondeos) {
  EXPECT_DOUBLE_EQ(RedondearConFormato("2.675", 2), 2.68);
  EXPECT_DOUBLE_EQ(RedondearConFormato(1234.5678, 2), 1234.57);
  EXPECT_DOUBLE_EQ(RedondearConFormato(1234.5678, 0), 1235);
  EXPECT_DOUBLE_EQ(RedondearConFormato(-3.0, 2), 0);
  EXPECT_DOUBLE_EQ(RedondearConFormato("abc", 2), 0);
  EXPECT_DOUBLE_EQ(RedondearConFormato("15%", 2), 0.15);

  EXPECT_DOUBLE_EQ(RedondearDecimales(12.3449, 2), 12.345);  // one decimal more than asked
  // Asked for 0 decimals, it keeps one, and the half goes up towards zero: -1.25 gives -1.2.
  // FormatearCifra sends negative halves the other way, as in -2.5 to -3.
  EXPECT_DOUBLE_EQ(RedondearDecimales(-1.25, 0), -1.2);
  EXPECT_DOUBLE_EQ(RedondearDecimales(7.0, 1), 7.0);
}

// Money rounding gives exactly the value the money text reads back as, bit for bit:
// halves, carries through nines, negatives, values that round to zero, very large and
// very small exponents, with and without thousands separators, from 0 to 8 decimals.
TEST_F(Numeros, RedondearDineroEsElTextoDeDineroLeido) {
  // Hand-picked cases: both zeros, halves, the smallest and largest doubles, the infinities and
  // NaN.
  std::vector<double> valores = {0.0, -0.0, 0.005, -0.005, 0.004999, 2.675, 1.005, 999.995, -999.995, 9.9999999,
                                 99999999999.995, 0.5, 1.5, -2.5, 1e-7, -4e-9, 123456789012345.6, 1e15 + 0.5,
                                 1e39, 3.3e40, 7e41, 1e300, -1e300, 1e-39, 2e-41, 1e-300, 5e-324,
                                 std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  // A fixed seed gives the same values on each run, so a failure can be repeated.
  QRandomGenerator azar(5);
  for (int i = 0; i < 20000; ++i) {
    // The upper bound is excluded, so the powers run from -12 to 15.
    const double magnitud = std::pow(10.0, azar.bounded(-12, 16));
    // Subtracting 0.3 makes roughly three in ten of the values negative.
    double v = (azar.generateDouble() - 0.3) * magnitud;
    if (i % 4 == 0) v = std::round(v * 1000) / 1000 + 0.0005;  // halves of the third decimal
    valores.push_back(v);
  }
  // Separators must not matter: the commas they add to the text are removed again when it is read.
  for (const int miles : {0, 1}) {
    Config().SeparadorMilesInformes = miles;
    for (int decimales = 0; decimales <= 8; ++decimales) {
      Config().DecimalesDinero = decimales;
      for (const double v : valores) {
        // The expected value is by definition the formatted text read back; dashes read as 0.
        const double esperado = ConvertirEnNumero(FormatearCifra(v, decimales));
        const double obtenido = RedondearDinero(v);
        // Compares the bytes because == would accept -0.0 for 0.0 and would reject NaN against
        // itself. ASSERT stops at the first difference instead of reporting up to 360,000 of them.
        ASSERT_EQ(std::memcmp(&esperado, &obtenido, sizeof esperado), 0)
            << v << " with " << decimales << " decimals: " << esperado << " against " << obtenido;
      }
    }
  }
}

TEST_F(Numeros, DescuentosImpuestosYFactorDeAjuste) {
  // The tax applies to the discounted amount: 1000 - 10% = 900, and 900 + 19% = 1071. Adding both
  // to the original amount would give 1090.
  EXPECT_DOUBLE_EQ(AplicarDescuentoImpuesto(1000, "10%", "19%"), 1071);
  // Without a percent sign the discount is an amount of money: 1000 - 50.
  EXPECT_DOUBLE_EQ(AplicarDescuentoImpuesto(1000, "50", ""), 950);
  EXPECT_DOUBLE_EQ(AplicarDescuentoImpuesto(1000, "", "19"), 1019);
  // Unreadable texts count as 0 and leave the amount unchanged.
  EXPECT_DOUBLE_EQ(AplicarDescuentoImpuesto(1000, "basura", "basura%"), 1000);

  Config().DecimalesDinero = 2;
  // A first value of zero or less gives the neutral factor 1.
  EXPECT_FLOAT_EQ(CalcularFactorAjuste("0", "5", "1"), 1.0f);
  EXPECT_FLOAT_EQ(CalcularFactorAjuste("-3", "5", "1"), 1.0f);
  // The adjustment is added to the second value before dividing: 10 / (4 + 1) = 2.
  EXPECT_FLOAT_EQ(CalcularFactorAjuste("10", "4", "1"), 2.0f);
  // With a percent sign the adjustment is a share of the second value: 10 / (100 + 10) = 0.0909.
  EXPECT_FLOAT_EQ(CalcularFactorAjuste("10", "100", "10%"), float(10.0 / 110.0));
  // The adjustment 3 x 0.333% = 0.00999 is rounded to money decimals first: 0.01.
  EXPECT_FLOAT_EQ(CalcularFactorAjuste("10", "3", "0.333%"), float(10.0 / 3.01));
  Config().DecimalesDinero = 0;
  // With no money decimals the adjustment 0.00999 rounds to 0, which leaves 10 / 3.
  EXPECT_FLOAT_EQ(CalcularFactorAjuste("10", "3", "0.333%"), float(10.0 / 3.0));
  // A zero divisor leaves the factor at 1 instead of an infinite or failing division.
  EXPECT_FLOAT_EQ(CalcularFactorAjuste("10", "4", "-4"), 1.0f);
  // Empty texts read as 0, so this is also a zero divisor.
  EXPECT_FLOAT_EQ(CalcularFactorAjuste("10", "", ""), 1.0f);
}

// A number and its wording in Spanish.
struct Letras {
  double numero;
  const char* texto;
};

// Uno shortens to Un before mil and millones, and 100 is Cien alone but Ciento when more follows.
// Decimals are read as a whole number with their leading zeros spoken: 12.05 ends in cero cinco,
// 2.675 in seiscientos setenta y cinco. The largest whole number covered is 999,999,999,999; from
// 1e12 the text is empty.
TEST_F(Numeros, ImportesEnLetras) {
  const Letras casos[] = {
      {0, "Cero"},
      {1, "Uno"},
      {15, "Quince"},
      {16, "Dieciseis"},
      {20, "Veinte"},
      {21, "Veintiuno"},
      {30, "Treinta"},
      {45, "Cuarenta y cinco"},
      {100, "Cien"},
      {101, "Ciento uno"},
      {115, "Ciento quince"},
      {450, "Cuatrocientos  cincuenta"},  // the double blank stays
      {1000, "Un mil"},
      {15000, "Quince mil"},
      {21000, "Veintiun mil"},
      {100000, "Cien mil"},
      {1000000, "Un mill\xF3n"},
      {21000000, "Veintiun millones"},
      {2500000, "Dos millones quinientos mil"},
      {1000000000, "Un mil millones"},
      {1234567.89, "Un mill\xF3n doscientos treinta y cuatro mil quinientos sesenta y siete "
                   "punto ochenta y nueve"},
      {999999999999.0, "Novecientos noventa y nueve mil novecientos noventa y nueve millones "
                       "novecientos noventa y nueve mil novecientos noventa y nueve"},
      {12.05, "Doce punto cero cinco"},
      {0.5, "Cero punto cinco"},
      {2.675, "Dos punto seiscientos setenta y cinco"},
      {-15, "Quince"},  // the sign is not worded
      {1e12, ""},       // out of range
  };
  for (const Letras& c : casos) EXPECT_EQ(ConvertirNumeroEnLetras(c.numero), c.texto) << c.numero;
}

TEST_F(Numeros, RomanosNumeracionYPalabraBaja) {
  EXPECT_EQ(ConvertirNumeroRomano("1994"), "MCMXCIV");
  EXPECT_EQ(ConvertirNumeroRomano(3999.0), "MMMCMXCIX");
  // 4000 would need a symbol for five thousand, so a question mark takes its place after the M.
  EXPECT_EQ(ConvertirNumeroRomano(4000.0), "M?");
  EXPECT_EQ(ConvertirNumeroRomano("12abc"), "XII");
  EXPECT_EQ(ConvertirNumeroRomano(12345.0), "CCCXLV");  // thousands beyond 9 are not written
  (void)ConvertirNumeroRomano(1e300);  // huge values must not overflow
  // Zero, negative values and text without a number have no numeral and give an empty text.
  EXPECT_EQ(ConvertirNumeroRomano("0"), "");
  EXPECT_EQ(ConvertirNumeroRomano("-3"), "");
  EXPECT_EQ(ConvertirNumeroRomano("abc"), "");

  // Mode 0 adds one to the last part, mode 1 opens a level below with .1, and mode 2 drops the
  // last part and adds one to the part before it, so 1.2.5 becomes 1.3.
  EXPECT_EQ(SiguienteNumeracion("1.2", 0), "1.3");
  EXPECT_EQ(SiguienteNumeracion("7", 0), "8");
  // The parts are counted as numbers, so 1.09 is followed by 1.10.
  EXPECT_EQ(SiguienteNumeracion("1.09", 0), "1.10");
  EXPECT_EQ(SiguienteNumeracion("1.2", 1), "1.2.1");
  EXPECT_EQ(SiguienteNumeracion("1.2.5", 2), "1.3");
  EXPECT_EQ(SiguienteNumeracion("3.4", 2), "4");
  // A single part has no level above it, so mode 2 gives an empty text, as does the unknown mode 3
  // below.
  EXPECT_EQ(SiguienteNumeracion("7", 2), "");
  EXPECT_EQ(SiguienteNumeracion("1.2", 3), "");

  // Takes the low 16 bits as a signed number: 0x00018000 keeps 0x8000, which is -32768.
  EXPECT_EQ(ObtenerPalabraBaja(0xFFFF), -1);
  EXPECT_EQ(ObtenerPalabraBaja(0x12345678), 0x5678);
  EXPECT_EQ(ObtenerPalabraBaja(0x00018000), -32768);
  EXPECT_EQ(ObtenerPalabraBaja(-1), -1);

  EXPECT_EQ(TextoDeNumero(12.5), "12.5");
  EXPECT_EQ(TextoDeNumero(-3), "-3");
  EXPECT_EQ(TextoDeNumero(0.25), "0.25");
  EXPECT_EQ(TextoDeNumero(0), "0");
  // Very large values switch to an exponent, while the 15 digits of the next case are still
  // written out.
  EXPECT_EQ(TextoDeNumero(1e20), "1E+20");
  EXPECT_EQ(TextoDeNumero(123456789012345.0), "123456789012345");
}

// AjustarLongitud pads and cuts on the right, keeping the start of the text. AlinearDerecha pads
// and cuts on the left, keeping the end, so ABCDEFG in five places becomes CDEFG.
TEST_F(Numeros, CamposDeAnchoFijo) {
  EXPECT_EQ(AjustarLongitud("ABC", 5), "ABC  ");
  EXPECT_EQ(AjustarLongitud("ABCDEFG", 5), "ABCDE");
  EXPECT_EQ(AjustarLongitud(12.5, 6), "12.5  ");
  // A width of zero or less gives an empty text.
  EXPECT_EQ(AjustarLongitud("ABC", 0), "");
  EXPECT_EQ(AjustarLongitud("ABC", -2), "");
  EXPECT_EQ(AlinearDerecha("ABCDEFG", 5), "CDEFG");
  EXPECT_EQ(AlinearDerecha("AB", 5), "   AB");
  EXPECT_EQ(AlinearDerecha(-3.0, 4), "  -3");
  // A formatted amount written into a record field and read back.
  Config().SeparadorMilesInformes = -1;
  std::string campo = AlinearDerecha(FormatearCifra(-1234.567, 2), 12);
  // The amount takes nine characters, so three blanks fill the field of 12.
  EXPECT_EQ(campo, "   -1,234.57");
  // What comes back is the rounded amount, not the original -1234.567.
  EXPECT_DOUBLE_EQ(ConvertirEnNumero(campo), -1234.57);
}

TEST_F(Numeros, LimpiezaDeTextos) {
  // One blank replaces each control character, so the \r\n pair leaves two. Accented bytes above
  // 127 are kept.
  EXPECT_EQ(ReemplazarCaracteresNoImprimibles("a\tb\r\nc\xE1"), "a b  c\xE1");
  // The length is given because the text contains a zero byte, where a plain literal would end.
  EXPECT_EQ(QuitarCaracteresNoImprimibles(std::string("a\tb\r\n\0c", 7)), "abc");
  // Quotes are removed in pairs, with the blanks around and between them, until none enclose the
  // text. A closing quote without an opening one stays.
  EXPECT_EQ(QuitarComillas("  \"\"hola\"\"  "), "hola");
  EXPECT_EQ(QuitarComillas("\" \"a\" \""), "a");
  EXPECT_EQ(QuitarComillas("\""), "");
  EXPECT_EQ(QuitarComillas("a\""), "a\"");
  EXPECT_EQ(CompactarBlancos("  a   b  c "), "a b c");
  EXPECT_EQ(QuitarCaracter("a.b.c", '.'), "abc");
  // Lowers the rest of the word and keeps both blanks, unlike CompactarBlancos.
  EXPECT_EQ(CapitalizarPalabras("hOLA  mundo"), "Hola  Mundo");
  // Accented letters change case by their single-byte codes: F1 becomes D1. The literal is split
  // so that \x does not take the following a as a hex digit.
  EXPECT_EQ(CapitalizarPalabras("\xF1" "and\xFA \xC1RBOL"), "\xD1" "and\xFA \xC1rbol");
  EXPECT_EQ(CapitalizarPalabras(""), "");
}

TEST_F(Numeros, DivisionDeLineasYRenglones) {
  using V = std::vector<std::string>;
  // An empty line is one empty field, not zero fields; a trailing separator likewise adds an empty
  // field at the end.
  EXPECT_EQ(DividirLinea("", ','), V{""});
  EXPECT_EQ(DividirLinea("a,,b,", ','), (V{"a", "", "b", ""}));
  EXPECT_EQ(DividirTexto("x|y", '|'), (V{"x", "y"}));
  EXPECT_EQ(DividirTexto("a\tb", '\t'), (V{"a", "b"}));
  // uno dos takes 7 characters, below the width of 8, and adding tres would pass it.
  EXPECT_EQ(DividirEnRenglones("uno dos tres", 8), (V{"uno dos", "tres"}));
  EXPECT_EQ(DividirEnRenglones("", 8), V{""});
  // A word longer than the width is not broken; it gets a line to itself.
  EXPECT_EQ(DividirEnRenglones("palabralarga x", 5), (V{"palabralarga", "x"}));
  EXPECT_EQ(DividirEnRenglones("uno dos", 7), (V{"uno", "dos"}));  // must stay below the width
}

TEST_F(Numeros, ListasDeTextos) {
  std::vector<std::string> l{"b", "a", "c", "a"};
  EliminarDeLista(l, "a");
  // Only the first a is removed, and the others keep their order.
  EXPECT_EQ(l, (std::vector<std::string>{"b", "c", "a"}));
  EliminarDeLista(l, "z");
  EXPECT_EQ(l.size(), 3u);

  const std::vector<std::string> m{"m", "p", "x", "\xE1"};
  // Positions count from 1. The result is true when no entry in the range sorts before the chosen
  // one: m passes against 1 to 4, while x fails because m and p come first.
  EXPECT_TRUE(CompararEntradaLista(m, 1, 1, 4));
  EXPECT_FALSE(CompararEntradaLista(m, 3, 1, 4));
  EXPECT_TRUE(CompararEntradaLista(m, 3, 3, 4));  // "\xE1" sorts after "x" by code
  EXPECT_TRUE(CompararEntradaLista(m, 2, 2, 99));  // positions beyond the list ignored
  // A chosen position beyond the list counts as true.
  EXPECT_TRUE(CompararEntradaLista(m, 9, 1, 4));

  std::string a = "uno", b = "dos";
  IntercambiarValores(a, b);
  EXPECT_EQ(a, "dos");
  EXPECT_EQ(b, "uno");
}

TEST_F(Numeros, ClasesDeRecursosDelPresupuesto) {
  // With no project classes assigned, a default code stands for itself and an unknown one gives an
  // empty text.
  EXPECT_EQ(ClaseProyectoEquivalente("M.O"), "M.O");
  EXPECT_EQ(ClaseProyectoEquivalente("XXX"), "");
  EXPECT_EQ(ClaseProyectoEquivalente("mat"), "");  // exact comparison
  Clases().CodigosClasesProyecto = {"MT", "MO", "EQ", "OT"};
  // The match is by position: M.O is the second default class, so it becomes the second project
  // class.
  EXPECT_EQ(ClaseProyectoEquivalente("M.O"), "MO");
  EXPECT_EQ(ClaseProyectoEquivalente("OTR"), "OT");
  Clases().CodigosClasesProyecto.resize(2);  // a budget with fewer classes
  // OTR is fourth, and the shortened project list has no fourth entry.
  EXPECT_EQ(ClaseProyectoEquivalente("OTR"), "");

  // Wrong values are put in first to show that AsignarClasesRecursos replaces the count and the
  // codes instead of adding to them.
  Clases().NumeroClasesRecursos = 2;
  Clases().CodigosClasesDefecto = {"X"};
  AsignarClasesRecursos();
  EXPECT_EQ(Clases().NumeroClasesRecursos, 4);
  EXPECT_EQ(Clases().CodigosClasesDefecto, (std::vector<std::string>{"MAT", "M.O", "EQU", "OTR"}));
  EXPECT_EQ(Clases().NombresClasesDefecto[2], "Herramienta y Equipo");
  // The defaults overwrite the two project codes left from above, so EQU maps to itself again.
  CopiarClasesDefecto();
  EXPECT_EQ(ClaseProyectoEquivalente("EQU"), "EQU");
  EXPECT_EQ(Clases().NombresClasesProyecto[1], "Mano de Obra");
}

}  // namespace
}  // namespace velmara
