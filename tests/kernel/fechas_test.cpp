/*
 * Checks the handling of dates kept as yyyymmdd text: validity, written forms, weekdays, day
 * arithmetic, a four-character encoding and the holiday calendar. Text of the wrong length yields
 * an empty string, false or 0 instead of an error. The calendar is shared state behind
 * EstadoFestivos(): EsDiaNoHabil fills it from the holiday file on its first call, while
 * VerificarDiaLaborable looks only at what is already loaded. A test that needs holidays therefore
 * writes the file, calls EsDiaNoHabil, and only then asks for working days.
 */
#include "kernel/fechas.h"

#include <QFile>

#include "kernel/archivos.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class Fechas : public prueba::EntornoPrueba {
 protected:
  // The calendar outlives a test, so it is cleared on both sides of each one; a table left loaded
  // would keep the next test from reading its own file.
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    ReiniciarFestivos();
  }
  void TearDown() override {
    ReiniciarFestivos();
    prueba::EntornoPrueba::TearDown();
  }
  void EscribirFiestas(const std::string& bytes) {
    ASSERT_TRUE(prueba::EscribirBytes(RutaFestivos(), bytes));
  }
};

TEST_F(Fechas, ValidacionYAniosBisiestos) {
  struct Caso {
    const char* texto;
    bool valida;
  };
  // A century year is leap only when 400 divides it, so 2000 takes February 29 and 1900 does not.
  // The text must be eight digits exactly: a blank or minus sign in front is refused, while year 0
  // passes.
  const Caso casos[] = {
      {"20000229", true},  {"19000229", false}, {"20040229", true},  {"20030229", false},
      {"20040431", false}, {"20040430", true},  {"20041231", true},  {"20041232", false},
      {"20041301", false}, {"20040001", false}, {"20040100", false}, {"2004013A", false},
      {"2004011", false},  {"200401011", false}, {"00000101", true}, {"", false},
      {" 2004010", false}, {"-2004010", false},
  };
  for (const Caso& c : casos) EXPECT_EQ(ValidarFecha(c.texto), c.valida) << c.texto;
  EXPECT_TRUE(EsBisiesto(2000));
  EXPECT_FALSE(EsBisiesto(1900));
  EXPECT_TRUE(EsBisiesto(2024));
  EXPECT_FALSE(EsBisiesto(2023));
}

TEST_F(Fechas, FormasCortasYLargas) {
  EXPECT_EQ(FormatearFecha("20041399", "/"), "2004/13/99");  // not validated
  EXPECT_EQ(FormatearFecha(" 20040105 ", "-"), "2004-01-05");
  EXPECT_EQ(FormatearFecha("2004010", "/"), "");
  EXPECT_EQ(ConvertirFechaTexto("20041225"), "Diciembre 25 de 2004");
  EXPECT_EQ(ConvertirFechaTexto("20040105"), "Enero 5 de 2004");
  EXPECT_EQ(ConvertirFechaTexto("00990909"), "Septiembre 9 de 99");
  EXPECT_EQ(ConvertirFechaTexto("20041332"), " 32 de 2004");  // no month name, day as it comes
  EXPECT_EQ(ConvertirFechaTexto("2004122"), "");
  EXPECT_EQ(FormatearFechaCorta("20040105"), "Ene 5 2004");
  EXPECT_EQ(FormatearFechaCorta("20041105"), "Nov 5 2004");
  EXPECT_EQ(FormatearFechaCorta("2004"), "");
  EXPECT_EQ(FormatearFechaGuiones("20040105"), "Ene-5-2004");
  EXPECT_EQ(FormatearFechaGuiones("20040915"), "Sep-15-2004");
  std::string hoy = FechaHoy();
  EXPECT_TRUE(ValidarFecha(hoy));
  EXPECT_EQ(ObtenerFechaHoyTexto(), ConvertirFechaTexto(hoy));
}

TEST_F(Fechas, DiasDeLaSemana) {
  EXPECT_EQ(ObtenerDiaSemana("20040101"), "Jueves");
  EXPECT_EQ(ObtenerDiaSemana("20000229"), "Martes");
  EXPECT_EQ(ObtenerDiaSemana("20230913"), "Mi\xE9rcoles");
  // The literal is split because b and a are hex digits and would be read as part of the \xE1
  // escape.
  EXPECT_EQ(ObtenerDiaSemana("20230916"), "S\xE1" "bado");
  EXPECT_EQ(ObtenerDiaSemana("20040132"), "Domingo");  // January 32 is February 1
  EXPECT_EQ(ObtenerDiaSemana("19000301"), "Jueves");
  EXPECT_EQ(ObtenerDiaSemana("2004010"), "");
}

TEST_F(Fechas, SumasConArrastreAcrossBisiestos) {
  struct Caso {
    const char* fecha;
    int a, m, d;
    const char* resultado;
  };
  // Overflow carries forward instead of stopping at the month's end: 31 January 2004 plus a month
  // is 31 February, two days past the 29th, so 2 March. Thirteen months back from January 2004
  // reach December 2002. A result past year 9999 no longer fits eight digits and comes back empty.
  const Caso casos[] = {
      {"20040131", 0, 1, 0, "20040302"},   {"20040229", 1, 0, 0, "20050301"},
      {"20041231", 0, 0, 1, "20050101"},   {"20040301", 0, 0, -1, "20040229"},
      {"20030301", 0, 0, -1, "20030228"},  {"19000301", 0, 0, -1, "19000228"},
      {"20000301", 0, 0, -1, "20000229"},  {"20040115", 0, -13, 0, "20021215"},
      {"20000101", 0, 0, 366, "20010101"}, {"20040101", 0, 0, -1, "20031231"},
      {"20041215", 0, 2, 0, "20050215"},   {"20040131", 0, 0, 29, "20040229"},
      {"99991231", 0, 0, 1, ""},           {"2004", 0, 0, 1, ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(SumarAFecha(c.fecha, c.a, c.m, c.d), c.resultado) << c.fecha << " " << c.d;
}

TEST_F(Fechas, DiasEntreFechas) {
  EXPECT_EQ(CalcularDiasEntreFechas("20040301", "20040228"), 2);
  EXPECT_EQ(CalcularDiasEntreFechas("20030301", "20030228"), 1);
  EXPECT_EQ(CalcularDiasEntreFechas("20040301", "20040301"), 0);
  EXPECT_EQ(CalcularDiasEntreFechas("00991231", "20040101"), 0);
  EXPECT_EQ(CalcularDiasEntreFechas("20000101", "20010101"), 366);
  EXPECT_EQ(CalcularDiasEntreFechas("19000101", "19010101"), 365);
  // 19 years of 365 days make 6935, plus the leap days of 2004, 2008, 2012, 2016 and 2020. Either
  // date may come first.
  EXPECT_EQ(CalcularDiasEntreFechas("20230101", "20040101"), 6940);
  EXPECT_EQ(CalcularDiasEntreFechas("01000101", "99991231"), 3615899);
  EXPECT_EQ(CalcularDiasEntreFechas("", "20040101"), 0);
}

TEST_F(Fechas, FechaEnCuatroLetras) {
  for (const char* f : {"20041225", "00000101", "99999999", "19450508"}) {
    std::string c = CodificarFechaLetras(f, true);
    ASSERT_EQ(c.size(), 4u) << f;
    // The cast keeps characters above 127 from comparing as negative numbers where char is signed.
    // From 33 up, none is a blank or a control character.
    for (char x : c) EXPECT_GE(static_cast<unsigned char>(x), 33) << f;
    EXPECT_EQ(CodificarFechaLetras(c, false), f);
  }
  EXPECT_NE(CodificarFechaLetras("20041225", true), CodificarFechaLetras("20041226", true));
  EXPECT_EQ(CodificarFechaLetras("2004122A", true), "");
  EXPECT_EQ(CodificarFechaLetras("2004122", true), "");
  EXPECT_EQ(CodificarFechaLetras("abc", false), "");
  EXPECT_EQ(CodificarFechaLetras(std::string("ab\x01z"), false), "");
}

TEST_F(Fechas, DiasNoHabilesSegunFiestas) {
  // Out of order on purpose, with quotes and commas as older files carry them.
  EscribirFiestas("20241225\r\n20240101\r\n\"20240706\",20240720\n\r\n");
  // Before the first working-day test the table is empty: no holiday is skipped.
  EXPECT_TRUE(VerificarDiaLaborable("20241225", false, false, true));
  // This first call loads the file; the question about 25 December answered true just above is
  // answered false from here on, with the same arguments.
  EXPECT_TRUE(EsDiaNoHabil(2024, 7, 6));    // a listed Saturday
  EXPECT_FALSE(EsDiaNoHabil(2024, 7, 13));  // an unlisted Saturday
  EXPECT_TRUE(EsDiaNoHabil(2024, 7, 7));    // Sunday
  EXPECT_FALSE(EsDiaNoHabil(2024, 7, 8));
  EXPECT_TRUE(EsDiaNoHabil(2024, 12, 25));  // listed first in the file
  EXPECT_TRUE(EsDiaNoHabil(2024, 1, 1));
  // Kept in ascending order whatever the order in the file, as a search by halves requires;
  // quotes, the comma and the blank line leave no entry.
  EXPECT_EQ(EstadoFestivos().Festivos,
            (std::vector<std::string>{"20240101", "20240706", "20240720", "20241225"}));

  // Read once per run: a later change of the file is not seen.
  EscribirFiestas("20240708\r\n");
  EXPECT_FALSE(EsDiaNoHabil(2024, 7, 8));
  EXPECT_EQ(EstadoFestivos().NumFestivos(), 4);

  // The flags rule out Sundays, Saturdays and holidays, in that order. With only the second set,
  // Saturday 6 July is not a working day; with only the first it is, though also listed as a
  // holiday.
  EXPECT_FALSE(VerificarDiaLaborable("20241225", false, false, true));
  EXPECT_TRUE(VerificarDiaLaborable("20241225", true, true, false));  // a Wednesday
  EXPECT_FALSE(VerificarDiaLaborable("20240706", false, true, false));
  EXPECT_TRUE(VerificarDiaLaborable("20240706", true, false, false));
  EXPECT_FALSE(VerificarDiaLaborable("20240707", true, false, false));
  for (const char* f : {"20240706", "20240707", "20241225", "20240101"})
    EXPECT_TRUE(VerificarDiaLaborable(f, false, false, false)) << f;
}

TEST_F(Fechas, SinArchivoDeFiestasSoloLosDomingos) {
  EXPECT_TRUE(EsDiaNoHabil(2024, 12, 29));  // Sunday
  EXPECT_FALSE(EsDiaNoHabil(2024, 12, 25));
  EXPECT_TRUE(EstadoFestivos().FestivosCargados);
  EXPECT_EQ(EstadoFestivos().NumFestivos(), 0);
}

TEST_F(Fechas, DiasHabilesDeFebreroBisiesto) {
  // Counting the working days of February 2024 (29 days, leap day a Thursday holiday),
  // stepping day by day as the chart builders do.
  EscribirFiestas("20240205\r\n20240229\r\n");
  ASSERT_FALSE(EsDiaNoHabil(2024, 2, 1));  // loads the table
  int habiles = 0, dias = 0;
  for (std::string f = "20240201"; f < "20240301"; f = SumarAFecha(f, 0, 0, 1)) {
    ++dias;
    if (VerificarDiaLaborable(f, true, true, true)) ++habiles;
  }
  EXPECT_EQ(dias, 29);
  // Four full weeks give 20 weekdays and Thursday the 29th one more. Both holidays fall on
  // weekdays, a Monday and that Thursday, so each takes one away.
  EXPECT_EQ(habiles, 21 - 2);  // 21 weekdays less two holidays
}

TEST_F(Fechas, FiestasGrabadasYLeidasDanLaMismaTabla) {
  EstadoFestivos().Festivos = {"20240101", "20240501", "20241225"};
  ASSERT_TRUE(GrabarFestivos());
  EXPECT_EQ(prueba::LeerBytes(RutaFestivos()), "20240101\r\n20240501\r\n20241225\r\n");
  // Clearing memory first makes sure the dates compared below come from the file.
  ReiniciarFestivos();
  CargarFestivos();
  EXPECT_EQ(EstadoFestivos().Festivos,
            (std::vector<std::string>{"20240101", "20240501", "20241225"}));
}

TEST_F(Fechas, UnaGrabacionFallidaDejaLasFiestasAnteriores) {
  EscribirFiestas("20240101\r\n");
  const QString carpeta = Programa();
  QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
  EstadoFestivos().Festivos = {"20250101"};
  {
    // Permission bits do not hold back a superuser, so the save is tried under this guard; the
    // block ends it before write permission returns.
    prueba::SinPrivilegios usuario(Raiz(), {carpeta});
    ASSERT_TRUE(usuario.Vale());
    EXPECT_FALSE(GrabarFestivos());
  }
  QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(prueba::LeerBytes(RutaFestivos()), "20240101\r\n");
}

TEST_F(Fechas, BusquedaPorMitades) {
  const std::vector<std::string> l{"20240101", "20240325", "20240501", "20240720",
                                   "20240807", "20241012", "20241225"};
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(BuscarFestivo(l, 1, 7, l[size_t(k - 1)]), k);
  EXPECT_EQ(BuscarFestivo(l, 1, 7, "20240102"), 0);
  EXPECT_EQ(BuscarFestivo(l, 1, 7, "20000101"), 0);
  EXPECT_EQ(BuscarFestivo(l, 1, 7, "20991231"), 0);
  EXPECT_EQ(BuscarFestivo(l, 4, 7, "20240101"), 0);  // outside the range searched
  // Limits beyond the list are cut to it, so 0 to 99 searches the seven entries. Positions count
  // from 1, which leaves 0 free for not found.
  EXPECT_EQ(BuscarFestivo(l, 0, 99, "20241225"), 7);
  EXPECT_EQ(BuscarFestivo({}, 1, 0, "20241225"), 0);
}

}  // namespace
}  // namespace velmara
