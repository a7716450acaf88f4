/*
 * Exercises a library that writes and reads .xlsx workbooks: cell and range names, text taken as
 * numbers, formulas, merges, borders, refused files and failed saves. A test either builds a
 * LibroHoja, saves it and reads the result back as HojaLeida values, or puts a zip package
 * together by hand with EscribirParte so that the reader meets markup chosen piece by piece.
 * CargarLibroHoja closes the circle, since it gives back a workbook that can be changed and saved
 * again. ControlPruebasEscrituraHoja() is state shared between tests that makes a save fail on
 * request, so it has to be back at its defaults before another test saves. The memory measurement
 * starts this same executable again as a child process.
 */
#include "platform/libro_hoja.h"

#include <zip.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cmath>
#include <cstring>

#include "tests/apoyo/apoyo.h"
#include "tests/apoyo/miembros_libro.h"
#include "tests/apoyo/nombre_caso.h"

namespace velmara {
namespace {

// Fixture for the tests that touch the disk. The base class is set up first and torn down last,
// and the switch that makes writes fail is reset inside that span, both before and after the test
// body.
class Libro : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    ControlPruebasEscrituraHoja() = {};
  }
  void TearDown() override {
    // Done here as well as in SetUp because an ASSERT_ that ends a test early skips whatever
    // cleanup its body had left to do, while TearDown still runs.
    ControlPruebasEscrituraHoja() = {};
    prueba::EntornoPrueba::TearDown();
  }
  // Files of the folder, hidden ones included.
  QStringList Archivos(const QString& carpeta) {
    // Sorted by name, so a test can compare the whole list with the names it expects. Hidden
    // entries are listed so that a temporary file left behind under a dotted name would show up
    // too.
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
};

// Column letters count in base 26 without a zero digit, so Z (26) is followed by AA (27) and ZZ
// (702 = 26*26 + 26) by AAA (703). The last column, XFD, is 24*676 + 6*26 + 4 = 16384. Numbers
// below 1 give an empty name.
TEST(LibroNombres, ColumnasYCeldas) {
  const std::pair<int, const char*> casos[] = {{0, ""},    {-3, ""},   {1, "A"},   {26, "Z"},  {27, "AA"},
                                               {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
  for (const auto& [n, letras] : casos) {
    EXPECT_EQ(LetraColumnaHoja(n), QString::fromLatin1(letras)) << n;
    int f = 0, c = 0;
    // The way back is tried for real columns only: for 0 and -3 the letters are empty, and "7"
    // alone is not the name of a cell.
    if (n > 0) {
      ASSERT_TRUE(LeerNombreCeldaHoja(QString::fromLatin1(letras) + QStringLiteral("7"), &f, &c));
      EXPECT_EQ(c, n);
      EXPECT_EQ(f, 7);
    }
  }
  EXPECT_EQ(NombreCeldaHoja(3, 2), QStringLiteral("B3"));
  RangoHoja r;
  // The corners may come in either order and with dollar signs. C4 is row 4, column 3 and A1 is
  // row 1, column 1, and the range is put in order as first row, first column, last row, last
  // column: {1, 1, 4, 3}.
  ASSERT_TRUE(LeerRangoHoja(QStringLiteral("C4:$A$1"), &r));
  EXPECT_EQ(r, (RangoHoja{1, 1, 4, 3}));
  EXPECT_EQ(r.Nombre(), QStringLiteral("A1:C4"));
  // Each of these breaks one rule: letters or digits missing, row 0, a second corner without its
  // row, three corners, or digits ahead of the letters.
  for (const char* malo : {"", "A", "1", "A0", "A1:B", "A1:B2:C3", "1A"})
    EXPECT_FALSE(LeerRangoHoja(QString::fromLatin1(malo), &r)) << malo;
}

TEST(LibroNumeros, LoQueSeLeeComoNumero) {
  struct Caso {
    const char* texto;
    bool numero;
    double valor;
    const char* formato;
  };
  // The format follows how the number was typed: commas give "#,##0", and each decimal typed gives
  // a zero after the point, so "1,234.5" yields "#,##0.0" and "-0.25" yields "0.00". Plain
  // integers get an empty format, and "007" becomes 7. Commas count only between groups of exactly
  // three digits after a first group of one to three, which is why "1,23", "1234,567" and "1,2345"
  // stay text. A percent sign, a fraction, an exponent or a leading plus also leaves a text.
  const Caso casos[] = {
      {"1,234.5", true, 1234.5, "#,##0.0"}, {"12", true, 12, ""},           {".5", true, 0.5, "0.0"},
      {"-0.25", true, -0.25, "0.00"},       {"007", true, 7, ""},           {" 42 ", true, 42, ""},
      {"12,345,678.00", true, 12345678, "#,##0.00"},
      {"-1,000", true, -1000, "#,##0"},     {"---", false, 0, ""},          {"", false, 0, ""},
      {"-", false, 0, ""},                  {".", false, 0, ""},            {"1,23", false, 0, ""},
      {"1234,567", false, 0, ""},           {"1.2.3", false, 0, ""},        {"15%", false, 0, ""},
      {"3/4", false, 0, ""},                {"1e5", false, 0, ""},          {"12 345", false, 0, ""},
      {"abc", false, 0, ""},                {"1,234.5-", false, 0, ""},     {"-.5", true, -0.5, "0.0"},
      {"12.", false, 0, ""},                {"+5", false, 0, ""},           {"1,234,56", false, 0, ""},
      {"1,2345", false, 0, ""},             {",123", false, 0, ""},
  };
  for (const Caso& c : casos) {
    // Values that no row of the table expects, so a call that returns true without filling its
    // outputs is noticed. For refused text the outputs are not checked.
    double v = -99;
    QString formato = QStringLiteral("?");
    EXPECT_EQ(LeerNumeroHoja(QString::fromLatin1(c.texto), &v, &formato), c.numero) << c.texto;
    if (c.numero) {
      EXPECT_DOUBLE_EQ(v, c.valor) << c.texto;
      EXPECT_EQ(formato, QString::fromLatin1(c.formato)) << c.texto;
    }
  }
  // Colours are single integers with red in the lowest byte, and an index outside the palette,
  // such as 0 or 57, gives -1. That cannot be mistaken for black, which is 0.
  EXPECT_EQ(ColorIndiceHoja(15), 0xC0C0C0);
  EXPECT_EQ(ColorIndiceHoja(1), 0);
  EXPECT_EQ(ColorIndiceHoja(3), 0x0000FF);  // red, as red + 256 green + 65536 blue
  EXPECT_EQ(ColorIndiceHoja(0), -1);
  EXPECT_EQ(ColorIndiceHoja(57), -1);
}

TEST_F(Libro, LoEscritoSeLeeIgual) {
  LibroHoja libro;
  HojaLibro& h = libro.AgregarHoja(QStringLiteral("Informe"));
  // Column 1 is made text and column 2 is left general, so the same kind of input goes two ways:
  // "00123" and "1,500" keep their characters in column 1, while "1,234.50" and "007" become the
  // numbers 1234.5 and 7 in column 2.
  h.FormatoNumero({1, 1, 4, 1}, QStringLiteral("@"));
  h.Valor(1, 1, QStringLiteral("Código"));
  h.Valor(2, 1, QStringLiteral("00123"));
  h.Valor(3, 1, QStringLiteral("1,500"));  // a text column keeps even what reads as a number
  h.Valor(1, 2, QStringLiteral("Valor"));
  h.Valor(2, 2, QStringLiteral("1,234.50"));
  h.Valor(3, 2, QStringLiteral("---"));
  h.Valor(4, 2, QStringLiteral("007"));
  h.Valor(4, 3, QStringLiteral("Año ñandú \"citado\" <&>"));
  h.Rellenar({1, 1, 1, 2}, 0xC0C0C0);
  h.BordeAlrededor({1, 1, 4, 3});
  h.Alinear({2, 2, 4, 2}, 1);
  ASSERT_TRUE(h.Combinar({5, 1, 5, 3}));
  // B5:B6 shares B5 with the merge A5:C5 made just above. A refused merge must leave the list as
  // it was, since one merge is expected when the file is read back.
  EXPECT_FALSE(h.Combinar({5, 2, 6, 2}));  // overlaps
  EXPECT_FALSE(h.Combinar({7, 1, 7, 1}));  // a single cell
  h.Valor(5, 1, QStringLiteral("Total"));
  h.AjustarColumna(3);
  // Two title rows above: everything moves two rows down, the merge with it.
  h.InsertarFila(1);
  h.InsertarFila(1);
  h.Valor(1, 1, QStringLiteral("INFORME DE PRUEBA"));
  h.Valor(2, 1, QStringLiteral("Obra"));
  // The test goes on using h after this call, so adding a sheet must not invalidate references to
  // the sheets handed out before. A sheet without a name is numbered by its position, here the
  // second.
  libro.AgregarHoja();  // "Hoja2", empty
  const QString ruta = Datos() + QStringLiteral("libro.xlsx");
  QString error;
  ASSERT_TRUE(libro.Grabar(ruta, &error)) << error.toStdString();
  // The finished workbook is the one file in the folder, so whatever the save used on its way
  // there is gone.
  EXPECT_EQ(Archivos(Datos()), QStringList{QStringLiteral("libro.xlsx")});
  // Column 3 was fitted to its contents, and its longest text has 22 characters, hence a width
  // above 20. Column 4 was never given a width and reports 0.
  EXPECT_GT(h.Ancho(3), 20);
  EXPECT_EQ(h.Ancho(4), 0);

  std::vector<HojaLeida> hojas;
  ASSERT_TRUE(LeerLibroHoja(ruta, &hojas, &error)) << error.toStdString();
  ASSERT_EQ(hojas.size(), 2u);
  EXPECT_EQ(hojas[1].nombre, QStringLiteral("Hoja2"));
  const HojaLeida& l = hojas[0];
  EXPECT_EQ(l.nombre, QStringLiteral("Informe"));
  EXPECT_EQ(l.Texto(1, 1), QStringLiteral("INFORME DE PRUEBA"));
  EXPECT_EQ(l.Texto(2, 1), QStringLiteral("Obra"));
  EXPECT_EQ(l.Texto(3, 1), QStringLiteral("Código"));
  // Two rows were inserted at the top, so what was written in row 2 is read in row 4. The check
  // for null comes first because the lines below go through the pointer.
  ASSERT_NE(l.Celda(4, 1), nullptr);
  EXPECT_FALSE(l.Celda(4, 1)->esNumero);
  EXPECT_EQ(l.Texto(4, 1), QStringLiteral("00123"));
  EXPECT_EQ(l.Celda(4, 1)->formato, QStringLiteral("@"));
  EXPECT_EQ(l.Texto(5, 1), QStringLiteral("1,500"));
  ASSERT_TRUE(l.Celda(4, 2)->esNumero);
  EXPECT_DOUBLE_EQ(l.Celda(4, 2)->numero, 1234.5);
  EXPECT_EQ(l.Celda(4, 2)->formato, QStringLiteral("#,##0.00"));
  EXPECT_FALSE(l.Celda(5, 2)->esNumero);
  EXPECT_EQ(l.Texto(5, 2), QStringLiteral("---"));
  EXPECT_TRUE(l.Celda(6, 2)->esNumero);
  // The leading zeros are lost because the cell holds the number 7 with no format that would bring
  // them back.
  EXPECT_EQ(l.Texto(6, 2), QStringLiteral("7"));
  EXPECT_EQ(l.Texto(6, 3), QStringLiteral("Año ñandú \"citado\" <&>"));
  EXPECT_EQ(l.Celda(3, 1)->fondo, 0xC0C0C0);
  EXPECT_EQ(l.Celda(3, 2)->fondo, 0xC0C0C0);
  EXPECT_EQ(l.Celda(4, 1)->fondo, -1);
  // The outline drew its sides on the outer cells only: the top left corner has top and left, the
  // bottom right corner (6, 3) has bottom and right, and B4, which lies inside, has none.
  EXPECT_EQ(l.Celda(3, 1)->bordes, BordeSuperior | BordeIzquierdo);
  EXPECT_EQ(l.Celda(4, 2)->bordes, 0);
  EXPECT_EQ(l.Celda(6, 3)->bordes, BordeInferior | BordeDerecho);
  // A row inserted above the outlined range starts without borders and does not take over those of
  // the row it pushed down.
  EXPECT_EQ(l.Celda(1, 1)->bordes, 0);
  ASSERT_EQ(l.combinadas.size(), 1u);
  // The merge was made as A5:C5, and each of the two inserted rows moved it down by one, giving
  // A7:C7.
  EXPECT_EQ(l.combinadas[0].Nombre(), QStringLiteral("A7:C7"));
  EXPECT_EQ(l.Texto(7, 1), QStringLiteral("Total"));
}

// A workbook as another program saves it: inline strings, rich shared strings, numbers
// without a type, an absolute part path and colours by index.
void EscribirParte(zip_t* z, const char* nombre, const std::string& texto) {
  // libzip reads the buffer when the archive is closed, not when the entry is added, so the data
  // must outlive this function. The last argument of zip_source_buffer hands the copy to libzip,
  // which releases it with free(), so it has to come from malloc and not from new.
  char* copia = static_cast<char*>(malloc(texto.size()));
  memcpy(copia, texto.data(), texto.size());
  zip_source_t* s = zip_source_buffer(z, copia, texto.size(), 1);
  const zip_int64_t i = zip_file_add(z, nombre, s, ZIP_FL_ENC_UTF_8);
  // ASSERT_ inside a helper returns from the helper alone. The calling test is marked as failed
  // but runs on with its next statement.
  ASSERT_GE(i, 0);
  // The fastest deflate: the large parts of the hostile cases are one byte repeated.
  ASSERT_EQ(zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 1), 0);
}

TEST_F(Libro, LeeLibrosDeOtrosProgramas) {
  const QString ruta = Datos() + QStringLiteral("otro.xlsx");
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(z, nullptr);
  EscribirParte(z, "_rels/.rels",
                R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)");
  // The workbook finds its parts through these ids: the sheet element names rId7, and rId7 leads
  // to the sheet's part. A target that starts with a slash counts from the root of the package,
  // the others from the folder of the workbook part, so both kinds must resolve to names under
  // xl/.
  EscribirParte(z, "xl/_rels/workbook.xml.rels",
                R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                R"(<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/datos.xml"/>)"
                R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
                R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)");
  EscribirParte(z, "xl/workbook.xml",
                R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                R"(<sheets><sheet name="Datos" sheetId="1" r:id="rId7"/></sheets></workbook>)");
  // The first text must keep its outer spaces. The second is split into the runs "do" and "s",
  // which join into "dos", and the phonetic text "x" after them must not be added.
  EscribirParte(z, "xl/sharedStrings.xml",
                R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">)"
                R"(<si><t xml:space="preserve"> uno </t></si><si><r><t>do</t></r><r><rPr><b/></rPr><t>s</t></r><rPh><t>x</t></rPh></si></sst>)");
  // A cell's s attribute is an index into cellXfs. Entry 1 combines number format 49, the built-in
  // text format "@", with fill 2, whose colour is given by index instead of as red, green and
  // blue.
  EscribirParte(z, "xl/styles.xml",
                R"(<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                R"(<fills count="3"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>)"
                R"(<fill><patternFill patternType="solid"><fgColor indexed="22"/></patternFill></fill></fills>)"
                R"(<borders count="1"><border/></borders>)"
                R"(<cellXfs count="2"><xf numFmtId="0" fillId="0" borderId="0"/><xf numFmtId="49" fillId="2" borderId="0"/></cellXfs></styleSheet>)");
  // Row 2 is absent, and row 3 mixes an inline string, a number without a type and a boolean. C1
  // names both a shared string and a style, so text and look are resolved from two different
  // parts.
  EscribirParte(z, "xl/worksheets/datos.xml",
                R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
                R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1" t="s" s="1"><v>1</v></c></row>)"
                R"(<row r="3"><c r="B3" t="inlineStr"><is><t>en línea</t></is></c><c r="D3"><v>-12.75</v></c><c r="E3" t="b"><v>1</v></c></row>)"
                R"(</sheetData><mergeCells count="1"><mergeCell ref="B3:C4"/></mergeCells></worksheet>)");
  // The archive is written to disk here, so the reader has nothing to open before this call
  // succeeds.
  ASSERT_EQ(zip_close(z), 0);

  std::vector<HojaLeida> hojas;
  QString error;
  ASSERT_TRUE(LeerLibroHoja(ruta, &hojas, &error)) << error.toStdString();
  ASSERT_EQ(hojas.size(), 1u);
  const HojaLeida& h = hojas[0];
  EXPECT_EQ(h.nombre, QStringLiteral("Datos"));
  EXPECT_EQ(h.Texto(1, 1), QStringLiteral(" uno "));
  EXPECT_EQ(h.Texto(1, 3), QStringLiteral("dos"));
  EXPECT_EQ(h.Celda(1, 3)->formato, QStringLiteral("@"));
  EXPECT_EQ(h.Celda(1, 3)->fondo, ColorIndiceHoja(15));  // indexed 22 is palette entry 15
  EXPECT_EQ(h.Texto(3, 2), QStringLiteral("en línea"));
  EXPECT_TRUE(h.Celda(3, 4)->esNumero);
  EXPECT_EQ(h.Texto(3, 4), QStringLiteral("-12.75"));
  EXPECT_EQ(h.Texto(3, 5), QStringLiteral("VERDADERO"));
  // Asking for a cell the file does not have gives an empty text.
  EXPECT_EQ(h.Texto(2, 1), QString());
  // The size comes from the cells found, E3 being the furthest. The merge B3:C4 reaches row 4 and
  // does not count towards it.
  EXPECT_EQ(h.filas, 3);
  EXPECT_EQ(h.columnas, 5);
  ASSERT_EQ(h.combinadas.size(), 1u);
  EXPECT_EQ(h.combinadas[0].Nombre(), QStringLiteral("B3:C4"));

  // What is not a workbook is refused with a reason.
  for (const QString& malo : {Datos() + QStringLiteral("falta.xlsx"), Datos()}) {
    EXPECT_FALSE(LeerLibroHoja(malo, &hojas, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("No se puede leer el libro"))) << error.toStdString();
  }
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("texto.xlsx"), "no soy un libro"));
  EXPECT_FALSE(LeerLibroHoja(Datos() + QStringLiteral("texto.xlsx"), &hojas, &error));
  // The vector held the sheet of the good read earlier in this test, so a refused read must not
  // leave old sheets in it.
  EXPECT_TRUE(hojas.empty());
}

// A workbook of one sheet whose part is the given XML (sheetData and what follows).
void LibroDeUnaHoja(const QString& ruta, const std::string& hoja) {
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(z, nullptr);
  EscribirParte(z, "xl/_rels/workbook.xml.rels",
                R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)");
  EscribirParte(z, "xl/workbook.xml",
                R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                R"(<sheets><sheet name="H" sheetId="1" r:id="rId1"/></sheets></workbook>)");
  EscribirParte(z, "xl/worksheets/sheet1.xml",
                R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + hoja +
                    "</worksheet>");
  ASSERT_EQ(zip_close(z), 0);
}

// The whole length is reserved at once because some callers build texts of many megabytes. The
// count must not be negative, since it is converted to size_t for the reservation.
std::string Repetir(const std::string& pieza, int veces) {
  std::string t;
  t.reserve(pieza.size() * size_t(veces));
  for (int i = 0; i < veces; ++i) t += pieza;
  return t;
}

// Small hostile files are refused at once, with a message that names the workbook:
// rows and cells past the sheet, counters at the top of the integers, column widths
// repeated over and over, too many cells or merges, parts that inflate without end.
// Each case is a test of its own (the large ones take a few seconds each).
struct LibroHostil {
  const char* nombre;
  std::string (*hoja)();  // the sheet's part, made when the case runs
  // A piece of the error text that must appear, so a file refused for some other reason does not
  // pass.
  const char* motivo;
};
// gtest finds this function through the namespace of its argument and prints the case's name when
// a test fails, instead of the bytes of the three pointers.
void PrintTo(const LibroHostil& c, std::ostream* os) { *os << c.nombre; }

// A sheet has 1048576 rows and 16384 columns, and several cases sit one past an edge: row 1048577,
// column XFE (16385), max="16385". Rows and cells without an r attribute follow the previous one,
// so the second row of the first case would overflow an int, and the cell after XFD1 would fall
// outside the sheet. The repeated widths ask for 100000 * 16384 column settings from one short
// line, and the last case holds 40 MB of spaces that compress to very little.
const LibroHostil kLibrosHostiles[] = {
    {"fila maxima",
     [] { return std::string(R"(<sheetData><row r="2147483647"><c><v>1</v></c></row><row><c><v>2</v></c></row></sheetData>)"); },
     "fila fuera de la hoja"},
    {"fila negativa", [] { return std::string(R"(<sheetData><row r="-5"><c><v>1</v></c></row></sheetData>)"); },
     "fila fuera de la hoja"},
    {"fila 1048577", [] { return std::string(R"(<sheetData><row r="1048577"><c><v>1</v></c></row></sheetData>)"); },
     "fila fuera de la hoja"},
    {"XFE1", [] { return std::string(R"(<sheetData><row r="1"><c r="XFE1"><v>1</v></c></row></sheetData>)"); },
     "fuera de la hoja"},
    {"ZZZ9999999", [] { return std::string(R"(<sheetData><row r="1"><c r="ZZZ9999999"><v>1</v></c></row></sheetData>)"); },
     "fuera de la hoja"},
    {"columna tras XFD",
     [] { return std::string(R"(<sheetData><row r="1"><c r="XFD1"><v>1</v></c><c><v>2</v></c></row></sheetData>)"); },
     "columna XFD"},
    {"anchos repetidos",
     [] { return "<cols>" + Repetir(R"(<col min="1" max="16384" width="9"/>)", 100000) + "</cols><sheetData/>"; },
     "anchos a columnas"},
    {"anchos fuera", [] { return std::string(R"(<cols><col min="1" max="16385" width="9"/></cols><sheetData/>)"); },
     "anchos a columnas"},
    {"demasiadas celdas",
     [] {
       // One numbered row and 61 unnumbered ones hold 62 * 16384 = 1,015,808 cells. No single row
       // is too wide, so the refusal has to come from the running total.
       return "<sheetData><row r=\"1\">" + Repetir("<c/>", 16384) + "</row>" +
              Repetir("<row>" + Repetir("<c/>", 16384) + "</row>", 61) + "</sheetData>";
     },
     "celdas"},
    {"demasiadas combinadas",
     [] { return "<sheetData/><mergeCells>" + Repetir(R"(<mergeCell ref="A1:B2"/>)", 10001) + "</mergeCells>"; },
     "rangos combinados"},
    {"se infla", [] { return "<sheetData>" + std::string(size_t(40) << 20, ' ') + "</sheetData>"; }, "al descomprimirlas"},
};

// Libro already derives from the test base class, so the parameter comes from WithParamInterface.
// TestWithParam would bring in that base a second time.
class LibrosHostiles : public Libro, public ::testing::WithParamInterface<LibroHostil> {};

TEST_P(LibrosHostiles, SeRechazanConUnMensaje) {
  const LibroHostil& c = GetParam();
  const QString ruta = Datos() + QStringLiteral("hostil.xlsx");
  // The part is built at this point, so a large text takes memory only while its own case runs.
  LibroDeUnaHoja(ruta, c.hoja());
  std::vector<HojaLeida> hojas;
  QString error;
  EXPECT_FALSE(LeerLibroHoja(ruta, &hojas, &error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("No se puede leer el libro ") + ruta + QStringLiteral(": ")))
      << error.toStdString();
  EXPECT_TRUE(error.contains(QString::fromUtf8(c.motivo))) << error.toStdString();
  EXPECT_TRUE(hojas.empty());
  LibroHoja libro;
  // Loading for editing must refuse the same file and must not leave a workbook filled halfway.
  EXPECT_FALSE(CargarLibroHoja(ruta, &libro, &error));
  EXPECT_EQ(libro.Hojas(), 0);
}

INSTANTIATE_TEST_SUITE_P(Libro, LibrosHostiles, ::testing::ValuesIn(kLibrosHostiles), prueba::NombrePorCaso());

// A workbook of one sheet that names its shared strings (the part's items given whole).
void LibroConCadenas(const QString& ruta, const std::string& hoja, const std::string& items) {
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(z, nullptr);
  EscribirParte(z, "xl/_rels/workbook.xml.rels",
                R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
                R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)");
  EscribirParte(z, "xl/workbook.xml",
                R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                R"(<sheets><sheet name="Registro" sheetId="1" r:id="rId1"/></sheets></workbook>)");
  EscribirParte(z, "xl/sharedStrings.xml",
                R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + items + "</sst>");
  EscribirParte(z, "xl/worksheets/sheet1.xml",
                R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + hoja +
                    "</worksheet>");
  ASSERT_EQ(zip_close(z), 0);
}

// Shared strings with runs, phonetic runs and escapes read as the spreadsheet shows them.
TEST_F(Libro, CadenasCompartidasConRunsYEscapes) {
  const QString ruta = Datos() + QStringLiteral("cadenas.xlsx");
  // Item 0 holds entities and a numeric reference, item 1 two runs and a phonetic run, item 2 is
  // empty and item 3 is CDATA. The empty item must still take up an index, or D1, which asks for
  // 3, would miss its text. B1 and E1 share item 1, so reading an item once must not use it up.
  LibroConCadenas(ruta,
                  R"(<sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
                  R"(<c r="C1" t="s"><v>2</v></c><c r="D1" t="s"><v>3</v></c><c r="E1" t="s"><v>1</v></c>)"
                  R"(<c r="F1" t="inlineStr"><is><r><t>en </t></r><r><rPr><i/></rPr><t>línea</t></r><rPh><t>x</t></rPh></is></c>)"
                  R"(</row></sheetData>)",
                  R"(<si><t xml:space="preserve"> a &amp; b &lt;c&gt; &#241; </t></si>)"
                  R"(<si><r><rPr><b/></rPr><t>Ma</t></r><r><t>ño</t></r><rPh sb="0" eb="1"><t>fon</t></rPh></si>)"
                  R"(<si/><si><t><![CDATA[<dato>]]></t></si>)");
  std::vector<HojaLeida> hojas;
  QString error;
  ASSERT_TRUE(LeerLibroHoja(ruta, &hojas, &error)) << error.toStdString();
  EXPECT_EQ(hojas[0].Texto(1, 1), QStringLiteral(" a & b <c> ñ "));
  EXPECT_EQ(hojas[0].Texto(1, 2), QStringLiteral("Maño"));
  EXPECT_EQ(hojas[0].Texto(1, 3), QString());
  EXPECT_EQ(hojas[0].Texto(1, 4), QStringLiteral("<dato>"));
  EXPECT_EQ(hojas[0].Texto(1, 5), QStringLiteral("Maño"));
  EXPECT_EQ(hojas[0].Texto(1, 6), QStringLiteral("en línea"));
  // An index past the items is refused.
  LibroConCadenas(ruta, R"(<sheetData><row r="1"><c r="A1" t="s"><v>4</v></c></row></sheetData>)",
                  "<si><t>a</t></si><si><t>b</t></si><si><t>c</t></si><si><t>d</t></si>");
  EXPECT_FALSE(LeerLibroHoja(ruta, &hojas, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("cadena compartida inexistente"))) << error.toStdString();
}

// Run only by the test below, in a process of its own: loads the workbook named by
// VELMARA_PRUEBA_LIBRO (after another one, so that the libraries' first use is behind)
// and writes to VELMARA_PRUEBA_RESULTADO how many kB the load raised the peak of the
// process's resident memory.
TEST(LibroMemoria, DISABLED_Cargar) {
  const QString ruta = qEnvironmentVariable("VELMARA_PRUEBA_LIBRO");
  // Without the variables set by the parent test there is nothing to load, so starting this test
  // by hand fails here at once.
  ASSERT_FALSE(ruta.isEmpty());
  // Takes one field from the kernel's status text: for a line such as "VmRSS:   1234 kB" it cuts
  // the label, trims the rest and returns 1234. If the file cannot be opened or the field is not
  // there it returns -1, which the checks further down catch.
  auto kb = [](const char* campo) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return qint64(-1);
    for (const QByteArray& l : f.readAll().split('\n'))
      if (l.startsWith(campo)) return l.mid(qsizetype(strlen(campo))).trimmed().split(' ').value(0).toLongLong();
    return qint64(-1);
  };
  QString error;
  {
    // The inner scope destroys this first workbook before the measurement starts, so its cells and
    // strings are not held during it.
    LibroHoja previo;
    ASSERT_TRUE(CargarLibroHoja(qEnvironmentVariable("VELMARA_PRUEBA_PREVIO"), &previo, &error));
  }
  QFile limpiar(QStringLiteral("/proc/self/clear_refs"));  // the peak starts again from here
  // Writing "5" to this file makes Linux lower the recorded peak to the memory resident now.
  // Without it the peak could still be the one reached by the first workbook, and the difference
  // would say nothing about the second.
  ASSERT_TRUE(limpiar.open(QIODevice::WriteOnly) && limpiar.write("5") == 1);
  limpiar.close();
  // Read after the peak is reset and before the second load, because this is the level the peak is
  // compared with.
  const qint64 antes = kb("VmRSS:");
  LibroHoja libro;
  ASSERT_TRUE(CargarLibroHoja(ruta, &libro, &error)) << error.toStdString();
  const qint64 pico = kb("VmHWM:");
  ASSERT_GT(antes, 0);
  ASSERT_GT(pico, 0);
  ASSERT_TRUE(prueba::EscribirBytes(qEnvironmentVariable("VELMARA_PRUEBA_RESULTADO"), std::to_string(pico - antes)));
}

// A labour workbook whose shared strings hold 200,000 entries (9 MB) is loaded with a few
// times its own size in memory, not hundreds of megabytes: the strings cost about their
// text. Measured in a process of its own, with freed memory reused at once.
TEST_F(Libro, CadenasCompartidasCuestanPocoMasQueSuTamano) {
  // The sheet has two cells, which name the first and the last of the 200,000 strings. The cost
  // measured is then that of the strings and not of the cells, and the last index shows that the
  // whole table was read.
  const std::string hoja = R"(<sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>199999</v></c></row></sheetData>)";
  const QString previo = Datos() + QStringLiteral("previo.xlsx"), ruta = Datos() + QStringLiteral("cadenas.xlsx");
  // The warm-up workbook has as many strings as the measured one, only much shorter, so it goes
  // through the same steps.
  LibroConCadenas(previo, hoja, Repetir("<si><t>x</t></si>", 200000));
  std::string items;
  items.reserve(size_t(9) << 20);
  for (int i = 0; i < 200000; ++i) {
    const std::string n = std::to_string(i);
    // Each item takes 7 + 11 + 26 + 9 = 53 bytes, about 10.6 million in all. The number makes
    // every text different, so sharing equal strings would save nothing, and the dots keep the
    // length fixed: 199999 has six digits, so 26 - n.size() stays positive.
    items += "<si><t>TRABAJADOR " + n + std::string(26 - n.size(), '.') + "</t></si>";
  }
  ASSERT_GT(items.size(), size_t(9) << 20);
  LibroConCadenas(ruta, hoja, items);
  const QString resultado = Datos() + QStringLiteral("memoria.txt");
  QProcess hijo;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // These two variables tell gtest where to write its report. If the child inherited them, it
  // could write over the report of the run that started it.
  env.remove(QStringLiteral("GTEST_OUTPUT"));
  env.remove(QStringLiteral("XML_OUTPUT_FILE"));
  env.insert(QStringLiteral("VELMARA_PRUEBA_LIBRO"), ruta);
  env.insert(QStringLiteral("VELMARA_PRUEBA_PREVIO"), previo);
  env.insert(QStringLiteral("VELMARA_PRUEBA_RESULTADO"), resultado);
  // Under the address sanitizer freed blocks wait in a quarantine before they are used
  // again, which would count every block ever taken: here they are reused at once.
  env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) +
                                                 QStringLiteral(":quarantine_size_mb=0:thread_local_quarantine_size_kb=0"));
  hijo.setProcessEnvironment(env);
  hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // The same executable is started with a filter that picks the one loading test. The flag is
  // needed because gtest skips names that begin with DISABLED_ even when the filter matches them.
  hijo.start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=LibroMemoria.DISABLED_Cargar")});
  // Waits up to 100 seconds, and is false as well when the child could not be started. The exit
  // code checked next is not 0 if an assertion failed inside the child.
  ASSERT_TRUE(hijo.waitForFinished(100000));
  ASSERT_EQ(hijo.exitCode(), 0);
  // The child writes kB, and the shift by 10 turns them into bytes. A result that does not parse
  // as a number becomes 0 and fails the check that the load cost something.
  const qint64 subida = QByteArray::fromStdString(prueba::LeerBytes(resultado)).toLongLong() << 10;
  // The yardstick is the XML before compression. With about 10.6 million bytes of it, the load may
  // raise the peak by a little over 42 million.
  const qint64 tamano = qint64(items.size() + hoja.size());
  EXPECT_GT(subida, 0);
  EXPECT_LT(subida, 4 * tamano) << subida / 1024 << " kB for a workbook of " << tamano / 1024 << " kB";
}

// The last cell of a sheet is read; far cells cost only themselves, when read and when
// loaded to be written again.
TEST_F(Libro, CeldasLejanasSeGuardanSolas) {
  const QString ruta = Datos() + QStringLiteral("lejos.xlsx");
  std::string filas;
  // Each of the 2000 rows has one cell, in the last column, and the corner cell added below makes
  // 2001. Storage laid out as a full grid would need 1048576 * 16384 places, about 17 thousand
  // million.
  for (int f = 1; f <= 2000; ++f) filas += "<row r=\"" + std::to_string(f) + "\"><c r=\"XFD" + std::to_string(f) + "\"><v>" + std::to_string(f) + "</v></c></row>";
  LibroDeUnaHoja(ruta, "<cols><col min=\"16384\" max=\"16384\" width=\"12\"/></cols><sheetData>" + filas +
                           R"(<row r="1048576"><c r="XFD1048576"><v>7</v></c></row></sheetData>)");
  std::vector<HojaLeida> hojas;
  QString error;
  ASSERT_TRUE(LeerLibroHoja(ruta, &hojas, &error)) << error.toStdString();
  EXPECT_EQ(hojas[0].celdas.size(), 2001u);
  EXPECT_EQ(hojas[0].Texto(kFilasHoja, kColumnasHoja), QStringLiteral("7"));
  LibroHoja libro;
  ASSERT_TRUE(CargarLibroHoja(ruta, &libro, &error)) << error.toStdString();
  const HojaLibro& h = libro.Hoja(0);
  EXPECT_EQ(h.UltimaFila(), kFilasHoja);
  EXPECT_EQ(h.UltimaColumna(), kColumnasHoja);
  size_t celdas = 0;
  // Celdas() groups the cells by row, so the total is the sum over the rows that have some. It
  // must match the number read, with no empty cells added to fill the gaps.
  for (const auto& [fila, columnas] : h.Celdas()) celdas += columnas.size();
  EXPECT_EQ(celdas, 2001u);
  // Written again and read back: the same cells.
  ASSERT_TRUE(libro.Grabar(Datos() + QStringLiteral("otra vez.xlsx"), &error)) << error.toStdString();
  ASSERT_TRUE(LeerLibroHoja(Datos() + QStringLiteral("otra vez.xlsx"), &hojas, &error)) << error.toStdString();
  EXPECT_EQ(hojas[0].celdas.size(), 2001u);
  EXPECT_EQ(hojas[0].Texto(1999, kColumnasHoja), QStringLiteral("1999"));
}

// A workbook read back, changed in one cell and written again keeps everything else.
TEST_F(Libro, SeCargaSeCambiaYSeGrabaDeNuevo) {
  const QString ruta = Datos() + QStringLiteral("planilla.xlsx");
  {
    LibroHoja libro;
    HojaLibro& h = libro.AgregarHoja(QStringLiteral("Registro"));
    h.FormatoNumero({2, 1, 2, 1}, QStringLiteral("@"));
    h.Valor(1, 1, QStringLiteral("Empleado"));
    h.Valor(2, 1, QStringLiteral("000789"));
    h.Valor(2, 2, QStringLiteral("1,500.25"));
    h.Negrita({1, 1, 1, 1}, true);
    // Cell (1, 2) never gets a value, only alignment, fill and borders. It must still be written
    // and read back, since the checks below go through its pointer.
    h.Alinear({1, 1, 1, 2}, 2);
    h.Rellenar({1, 1, 1, 2}, ColorIndiceHoja(36));
    h.BordeAlrededor({1, 1, 2, 2});
    h.Combinar({3, 1, 3, 2});
    h.Valor(3, 1, QStringLiteral("Firma"));
    h.AnchoColumna(2, 18);
    libro.AgregarHoja(QStringLiteral("Otra")).Valor(1, 1, QStringLiteral("7"));
    QString error;
    ASSERT_TRUE(libro.Grabar(ruta, &error)) << error.toStdString();
  }
  LibroHoja libro;
  QString error;
  ASSERT_TRUE(CargarLibroHoja(ruta, &libro, &error)) << error.toStdString();
  ASSERT_EQ(libro.Hojas(), 2);
  // The single change, in a column that was empty. It is saved over the same path that was loaded,
  // so the old file is replaced by one made from the loaded copy.
  libro.Hoja(0).Valor(2, 3, QStringLiteral("8.5"));
  ASSERT_TRUE(libro.Grabar(ruta, &error)) << error.toStdString();

  std::vector<HojaLeida> hojas;
  ASSERT_TRUE(LeerLibroHoja(ruta, &hojas, &error));
  ASSERT_EQ(hojas.size(), 2u);
  const HojaLeida& h = hojas[0];
  EXPECT_EQ(h.nombre, QStringLiteral("Registro"));
  EXPECT_EQ(h.Texto(2, 1), QStringLiteral("000789"));
  EXPECT_EQ(h.Celda(2, 1)->formato, QStringLiteral("@"));
  EXPECT_DOUBLE_EQ(h.Celda(2, 2)->numero, 1500.25);
  EXPECT_EQ(h.Celda(2, 2)->formato, QStringLiteral("#,##0.00"));
  EXPECT_DOUBLE_EQ(h.Celda(2, 3)->numero, 8.5);
  EXPECT_TRUE(h.Celda(1, 1)->negrita);
  // The looks of neighbours must not run together: A2 is not bold although A1 is, and B2 has no
  // alignment of its own, which reads as -1.
  EXPECT_FALSE(h.Celda(2, 1)->negrita);
  EXPECT_EQ(h.Celda(1, 2)->alineacion, 2);
  EXPECT_EQ(h.Celda(2, 2)->alineacion, -1);
  EXPECT_EQ(h.Celda(1, 2)->fondo, ColorIndiceHoja(36));
  EXPECT_EQ(h.Celda(1, 1)->bordes, BordeIzquierdo | BordeSuperior);
  EXPECT_EQ(h.Celda(2, 2)->bordes, BordeDerecho | BordeInferior);
  ASSERT_EQ(h.combinadas.size(), 1u);
  EXPECT_EQ(h.combinadas[0].Nombre(), QStringLiteral("A3:B3"));
  EXPECT_EQ(h.Texto(3, 1), QStringLiteral("Firma"));
  EXPECT_NEAR(h.anchos.at(2), 18, 0.1);  // no drift from one save to the next
  EXPECT_EQ(hojas[1].Texto(1, 1), QStringLiteral("7"));
  EXPECT_FALSE(CargarLibroHoja(Datos() + QStringLiteral("falta.xlsx"), &libro, &error));
}

TEST_F(Libro, UnaGrabacionFallidaDejaElArchivoViejo) {
  const QString ruta = Datos() + QStringLiteral("viejo.xlsx");
  ASSERT_TRUE(prueba::EscribirBytes(ruta, "contenido anterior"));
  LibroHoja libro;
  libro.AgregarHoja().Valor(1, 1, QStringLiteral("nuevo"));
  // Fails the first write step and then the second. The controls go back to their defaults on each
  // pass, so nothing from the pass before can decide the outcome.
  for (int paso = 1; paso <= 2; ++paso) {
    ControlPruebasEscrituraHoja() = {};
    ControlPruebasEscrituraHoja().FallarEnEscritura = paso;
    QString error;
    EXPECT_FALSE(libro.Grabar(ruta, &error)) << paso;
    EXPECT_TRUE(error.startsWith(QStringLiteral("No fue posible grabar el archivo ") + ruta)) << error.toStdString();
    // The old bytes must survive whichever step fails, and no partial file may stay beside them,
    // which rules out writing straight over the target.
    EXPECT_EQ(prueba::LeerBytes(ruta), "contenido anterior") << paso;
    EXPECT_EQ(Archivos(Datos()), QStringList{QStringLiteral("viejo.xlsx")}) << paso;
  }
  ControlPruebasEscrituraHoja() = {};
  QString error;
  // The same object saves once the failure is switched off, so a failed save must not damage the
  // workbook in memory.
  ASSERT_TRUE(libro.Grabar(ruta, &error));
  std::vector<HojaLeida> hojas;
  ASSERT_TRUE(LeerLibroHoja(ruta, &hojas, &error));
  EXPECT_EQ(hojas[0].Texto(1, 1), QStringLiteral("nuevo"));
}

TEST_F(Libro, CarpetaSinPermisoDeEscritura) {
  const QString carpeta = Datos() + QStringLiteral("cerrada/");
  ASSERT_TRUE(QDir().mkpath(carpeta));
  const QString ruta = carpeta + QStringLiteral("libro.xlsx");
  ASSERT_TRUE(prueba::EscribirBytes(ruta, "anterior"));
  // The file itself is writable by its owner and by others, and the folder is not writable by
  // anyone. The refusal must then come from the folder, because a save creates its new file there
  // before it touches the old one.
  QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
  QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
  {
    // Permission bits do not hold back root, so the save is attempted inside the scope of this
    // guard, and the test stops if the guard reports that it did not take effect.
    prueba::SinPrivilegios usuario(Raiz(), {carpeta});
    ASSERT_TRUE(usuario.Vale());
    LibroHoja libro;
    libro.AgregarHoja().Valor(1, 1, QStringLiteral("x"));
    QString error;
    EXPECT_FALSE(libro.Grabar(ruta, &error));
    // The message names the folder without its final slash, which chopped(1) takes off the path
    // used here.
    EXPECT_TRUE(error.contains(carpeta.chopped(1))) << error.toStdString();
  }
  // The folder gets its write permission back, since without it the files inside could not be
  // deleted afterwards.
  QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(prueba::LeerBytes(ruta), "anterior");
  EXPECT_EQ(Archivos(carpeta), QStringList{QStringLiteral("libro.xlsx")});
}

}  // namespace
}  // namespace velmara

namespace velmara {
namespace {

// Formulas keep their text in the file with the value worked out on the sheet; a leading
// apostrophe keeps a text; load and save again keeps the formulas.
TEST_F(Libro, FormulasConSuValorYTextosConApostrofo) {
  const QString ruta = Datos() + QStringLiteral("horas.xlsx");
  {
    LibroHoja libro;
    HojaLibro& h = libro.AgregarHoja(QStringLiteral("Registro"));
    h.Valor(8, 3, QStringLiteral("8"));
    h.Valor(8, 4, QStringLiteral("2.5"));
    h.Valor(8, 5, QStringLiteral("=+C8*D8"));
    // "10,000" is read as a number here, so it can be used in a product: E8 = 8 * 2.5 = 20 and G8
    // = 20 * 10000 = 200000.
    h.Valor(8, 6, QStringLiteral("10,000"));
    h.Valor(8, 7, QStringLiteral("=+E8*F8"));  // a formula over a formula
    h.Valor(9, 7, QStringLiteral("=SUM(G7:G8) - (C8 + $D$8) / 2"));
    // The apostrophe marks the entry as text and is not part of it: 000123 keeps its zeros, and
    // the next entry may begin with an equals sign without being a formula.
    h.Valor(10, 1, QStringLiteral("'000123"));
    h.Valor(10, 2, QStringLiteral("'=no es fórmula"));
    // An equals sign with nothing after it is kept as a plain text.
    h.Valor(10, 3, QStringLiteral("="));
    h.Valor(10, 4, QStringLiteral("=C8/0"));          // an error on the sheet: 0 here
    h.Valor(10, 5, QStringLiteral("=Otra!A1+(C8"));   // what is not understood: 0 here
    h.Valor(11, 1, QStringLiteral("=A11+1"));         // a circle ends
    QString error;
    ASSERT_TRUE(libro.Grabar(ruta, &error)) << error.toStdString();
  }
  // The value stored with each formula. For G9 the sum takes the empty G7 as 0, which gives 200000
  // - (8 + 2.5) / 2 = 199994.75. Formulas that cannot be worked out still keep their text and are
  // stored with the number 0.
  const struct {
    int fila, columna;
    const char* formula;
    double valor;
  } formulas[] = {
      {8, 5, "=+C8*D8", 20},
      {8, 7, "=+E8*F8", 200000},
      {9, 7, "=SUM(G7:G8) - (C8 + $D$8) / 2", 200000 - 5.25},
      {10, 4, "=C8/0", 0},
      {10, 5, "=Otra!A1+(C8", 0},
      {11, 1, "=A11+1", 0},
  };
  // Run on the sheet read back. The cell pointer is checked for null before use, and an ASSERT_
  // failing in here leaves the lambda, not the test.
  auto comprobar = [&](const HojaLeida& h) {
    for (const auto& f : formulas) {
      SCOPED_TRACE(f.formula);
      const CeldaLeida* c = h.Celda(f.fila, f.columna);
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->formula, QString::fromUtf8(f.formula));
      EXPECT_TRUE(c->esNumero);
      EXPECT_DOUBLE_EQ(c->numero, f.valor);
    }
    EXPECT_EQ(h.Texto(10, 1), QStringLiteral("000123"));
    EXPECT_FALSE(h.Celda(10, 1)->esNumero);
    EXPECT_EQ(h.Texto(10, 2), QStringLiteral("=no es fórmula"));
    EXPECT_TRUE(h.Celda(10, 2)->formula.isEmpty());
    EXPECT_EQ(h.Texto(10, 3), QStringLiteral("="));
  };
  std::vector<HojaLeida> hojas;
  QString error;
  ASSERT_TRUE(LeerLibroHoja(ruta, &hojas, &error)) << error.toStdString();
  ASSERT_EQ(hojas.size(), 1u);
  comprobar(hojas[0]);

  // Loaded, one input changed, saved: the formulas stay and their values follow.
  LibroHoja libro;
  ASSERT_TRUE(CargarLibroHoja(ruta, &libro, &error)) << error.toStdString();
  // C8 goes from 8 to 10 and no formula is touched, so the save must work the values out again in
  // the order they depend on each other: E8 = 10 * 2.5 = 25, then G8 = 25 * 10000 = 250000.
  libro.Hoja(0).Valor(8, 3, QStringLiteral("10"));
  ASSERT_TRUE(libro.Grabar(ruta, &error)) << error.toStdString();
  ASSERT_TRUE(LeerLibroHoja(ruta, &hojas, &error)) << error.toStdString();
  EXPECT_EQ(hojas[0].Celda(8, 7)->formula, QStringLiteral("=+E8*F8"));
  EXPECT_DOUBLE_EQ(hojas[0].Celda(8, 5)->numero, 25);
  EXPECT_DOUBLE_EQ(hojas[0].Celda(8, 7)->numero, 250000);
  // The text was loaded without its apostrophe and saved again, and must not have turned into the
  // number 123 on the way.
  EXPECT_EQ(hojas[0].Texto(10, 1), QStringLiteral("000123"));
}

// An inserted row moves the references to its row and below, absolute ones too, and
// leaves those above, texts in quotes and other sheets' cells alone.
TEST_F(Libro, FormulasSiguenLaFilaInsertada) {
  // Each pair is a formula before and after a row is inserted at 7. In SUM(A2:B7) the end of the
  // range is the inserted row itself and moves to B8, while A2 and A1 lie above and stay. LOG10
  // has the shape of a cell name but is a function, so it must not become LOG11.
  const struct {
    const char* antes;
    const char* despues;
  } casos[] = {
      {"=+C8*D8", "=+C9*D9"},
      {"=SUM(A2:B7)+A1", "=SUM(A2:B8)+A1"},
      {"=$C$8-C6", "=$C$9-C6"},
      {"=\"C8\"&C8", "=\"C8\"&C9"},
      {"=Otra!C8+C8", "=Otra!C8+C9"},
      {"=LOG10(C8)", "=LOG10(C9)"},
  };
  LibroHoja libro;
  HojaLibro& h = libro.AgregarHoja();
  // The formulas go into rows 10 to 15, below the insertion point, so the cells that hold them
  // move as well and are looked up from row 11 on.
  int fila = 10;
  for (const auto& c : casos) h.Valor(fila++, 1, QString::fromUtf8(c.antes));
  h.Valor(8, 3, QStringLiteral("4"));
  h.InsertarFila(7);
  fila = 11;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.antes);
    ASSERT_NE(h.Celda(fila, 1), nullptr);
    EXPECT_EQ(h.Celda(fila++, 1)->formula, QString::fromUtf8(c.despues));
  }
  // The moved formula is C9*D9, and an empty cell counts as 0, so the product is 0. The next check
  // gives 4 * 3 = 12, which shows that the value written in C8 moved to C9. ValorFormula works on
  // a text that no cell holds.
  EXPECT_DOUBLE_EQ(h.ValorFormula(h.Celda(11, 1)->formula), 0);  // D9 is empty
  EXPECT_DOUBLE_EQ(h.ValorFormula(QStringLiteral("=C9*3")), 12);
}

// An .xls (by name, or by its binary signature under another name) is refused with a
// request for .xlsx.
TEST_F(Libro, LibroXlsSeRechazaPidiendoXlsx) {
  const std::string firma("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  // The names cover the extension in both cases and an .xlsx name over the same bytes. In the last
  // one the content alone has to give the file away.
  for (const char* nombre : {"viejo.xls", "VIEJO.XLS", "disfrazado.xlsx"}) {
    SCOPED_TRACE(nombre);
    const QString ruta = Datos() + QString::fromLatin1(nombre);
    // The signature is padded with zeros to 512 bytes, so the file is longer than its first marker
    // but holds no workbook.
    ASSERT_TRUE(prueba::EscribirBytes(ruta, firma + std::string(504, '\0')));
    std::vector<HojaLeida> hojas;
    QString error;
    EXPECT_FALSE(LeerLibroHoja(ruta, &hojas, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("No se puede leer el libro ") + ruta)) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("guárdelo como libro .xlsx"))) << error.toStdString();
    LibroHoja libro;
    EXPECT_FALSE(CargarLibroHoja(ruta, &libro, &error));
    EXPECT_EQ(libro.Hojas(), 0);
  }
}

// A workbook the user went on with in another program: a second sheet, a print area, a
// landscape page, a picture and an italic look this program never writes. Changing some
// cells of its first sheet rewrites those cells only; every other member stays byte for
// byte, the changed cells keep their look, and Calc still opens the file.
TEST_F(Libro, CambiosSoloEnLasCeldasEscritas) {
  const QString ruta = Datos() + QStringLiteral("usuario.xlsx");
  {
    LibroHoja libro;
    HojaLibro& h = libro.AgregarHoja(QStringLiteral("Formato"));
    h.Texto(1, 1, QStringLiteral("Nombre"));
    h.FormatoNumero({2, 2, 2, 2}, QStringLiteral("@"));
    h.Rellenar({2, 2, 2, 2}, ColorIndiceHoja(36));
    h.Valor(2, 2, QStringLiteral("07:30A"));
    h.Numero(3, 3, 5);
    h.Numero(3, 4, 7);
    h.Formula(4, 3, QStringLiteral("=+C3*D3"));
    h.Texto(9, 2, QStringLiteral("abajo"));
    libro.AgregarHoja(QStringLiteral("Otra")).Texto(1, 1, QStringLiteral("intacta"));
    QString error;
    ASSERT_TRUE(libro.Grabar(ruta, &error)) << error.toStdString();
  }
  // What the user added, member by member, as another program would.
  std::vector<std::pair<std::string, std::string>> antes = prueba::MiembrosLibro(ruta);
  ASSERT_FALSE(antes.empty());
  // Returns a reference so that an insertion changes the list itself. A name that is not found
  // marks the test as failed and falls back to the first member, because a reference must refer to
  // something; the list was checked not to be empty for that reason.
  auto parte = [&](const std::string& nombre) -> std::string& {
    for (auto& [n, d] : antes)
      if (n == nombre) return d;
    ADD_FAILURE() << nombre;
    return antes[0].second;
  };
  auto insertar = [](std::string& d, const std::string& antesDe, const std::string& agregado) {
    const size_t i = d.find(antesDe);
    ASSERT_NE(i, std::string::npos) << antesDe;
    d.insert(i, agregado);
  };
  // The spreadsheet schema fixes the order of a workbook's elements, and defined names come before
  // calcPr.
  insertar(parte("xl/workbook.xml"), "<calcPr",
           R"(<definedNames><definedName name="_xlnm.Print_Area" localSheetId="0">Formato!$A$1:$D$9</definedName></definedNames>)");
  insertar(parte("xl/worksheets/sheet1.xml"), "</worksheet>", R"(<pageSetup orientation="landscape"/>)");
  // Added after the last font, so the fonts that the existing styles refer to by position keep
  // their numbers.
  insertar(parte("xl/styles.xml"), "</fonts>", R"(<font><i/><sz val="11"/><name val="Calibri"/></font>)");
  // None of the parts added or edited here refers to this member, so it shows that a save also
  // carries along what it has no use for. It is added last because growing the list can invalidate
  // references returned by parte.
  antes.emplace_back("xl/media/imagen1.png", std::string("\x89PNG\r\n\x1a\n grafico", 17));
  {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [n, d] : antes) EscribirParte(z, n.c_str(), d);
    ASSERT_EQ(zip_close(z), 0);
  }
  const std::string original = prueba::LeerBytes(ruta);

  LibroHoja libro;
  QString error;
  ASSERT_TRUE(CargarLibroHoja(ruta, &libro, &error)) << error.toStdString();
  HojaLibro& h = libro.Hoja(0);
  // Loading must not mark cells as changed, since a save of changes would then rewrite cells that
  // nobody touched.
  EXPECT_TRUE(h.Cambiadas().empty());
  h.Valor(2, 2, QStringLiteral("'10:05"));         // a text over a text, in a cell formatted "@"
  h.Valor(3, 3, QStringLiteral("900,000"));        // a number over a number
  h.Valor(1, 5, QStringLiteral("=+C3*2"));         // a formula where there was nothing
  h.Valor(6, 2, QStringLiteral("fila nueva"));     // a row the file does not have, between two it has
  h.Valor(9, 1, QStringLiteral("antes"));          // a cell before one the row has
  h.Texto(1, 1, QString());                        // emptied

  // A failing write leaves the file as it was and nothing beside it.
  for (int paso = 1; paso <= 2; ++paso) {
    ControlPruebasEscrituraHoja() = {};
    ControlPruebasEscrituraHoja().FallarEnEscritura = paso;
    EXPECT_FALSE(libro.GrabarCambios(ruta, &error)) << paso;
    EXPECT_TRUE(error.startsWith(QStringLiteral("No fue posible grabar el archivo ") + ruta)) << error.toStdString();
    EXPECT_EQ(prueba::LeerBytes(ruta), original) << paso;
    EXPECT_EQ(Archivos(Datos()), QStringList{QStringLiteral("usuario.xlsx")}) << paso;
  }
  ControlPruebasEscrituraHoja() = {};
  ASSERT_TRUE(libro.GrabarCambios(ruta, &error)) << error.toStdString();
  EXPECT_EQ(Archivos(Datos()), QStringList{QStringLiteral("usuario.xlsx")});

  const std::vector<std::pair<std::string, std::string>> despues = prueba::MiembrosLibro(ruta);
  // Same number of members and, in the loop, the same names in the same order. The edited sheet
  // alone may differ, and even there the page setup must remain and no second XML declaration may
  // appear inside it.
  ASSERT_EQ(despues.size(), antes.size());
  for (size_t i = 0; i < antes.size(); ++i) {
    EXPECT_EQ(despues[i].first, antes[i].first);
    if (antes[i].first == "xl/worksheets/sheet1.xml") {
      EXPECT_NE(despues[i].second.find(R"(<pageSetup orientation="landscape"/>)"), std::string::npos);
      EXPECT_EQ(despues[i].second.find("?><?xml"), std::string::npos);
      continue;
    }
    // The styles part is among those compared byte for byte, so the changed cells have to make do
    // with the looks already in the file. The shared strings, if the file has them, cannot grow
    // either, so new texts must be kept in the sheet.
    EXPECT_EQ(despues[i].second, antes[i].second) << antes[i].first;
  }

  std::vector<HojaLeida> hojas;
  ASSERT_TRUE(LeerLibroHoja(ruta, &hojas, &error)) << error.toStdString();
  ASSERT_EQ(hojas.size(), 2u);
  const HojaLeida& l = hojas[0];
  EXPECT_EQ(l.Texto(2, 2), QStringLiteral("10:05"));
  EXPECT_EQ(l.Celda(2, 2)->formato, QStringLiteral("@"));  // the cell keeps its look
  EXPECT_EQ(l.Celda(2, 2)->fondo, ColorIndiceHoja(36));
  EXPECT_TRUE(l.Celda(3, 3)->esNumero);
  EXPECT_EQ(l.Celda(3, 3)->numero, 900000);
  EXPECT_EQ(l.Celda(1, 5)->formula, QStringLiteral("=+C3*2"));
  // The new formula is worked out with the value set in the same session: C3 is now 900000, and
  // twice that is 1800000.
  EXPECT_EQ(l.Celda(1, 5)->numero, 1800000);
  EXPECT_EQ(l.Celda(4, 3)->formula, QStringLiteral("=+C3*D3"));  // untouched: its old value stays
  EXPECT_EQ(l.Texto(6, 2), QStringLiteral("fila nueva"));
  EXPECT_EQ(l.Texto(9, 1), QStringLiteral("antes"));
  EXPECT_EQ(l.Texto(9, 2), QStringLiteral("abajo"));
  EXPECT_EQ(l.Texto(1, 1), QString());
  EXPECT_EQ(l.Texto(3, 4), QStringLiteral("7"));
  EXPECT_EQ(hojas[1].Texto(1, 1), QStringLiteral("intacta"));

  // Calc gives a reading that does not depend on this library's own reader. An empty result means
  // that the conversion failed.
  const QString csv = prueba::ConvertirConCalc(Raiz(), {ruta}, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false"),
                                               {Datos()});
  ASSERT_FALSE(csv.isEmpty());
  QFile f(csv + QStringLiteral("usuario.csv"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const std::vector<QStringList> filas = prueba::LeerCsv(QString::fromUtf8(f.readAll()));
  // Lists count from 0 here, so sheet row 9 is filas[8] and column E is value(4). value() returns
  // an empty text past the end of a short row, and the size check guards the direct indexes.
  ASSERT_GE(filas.size(), 9u);
  EXPECT_EQ(filas[0].value(0), QString());
  EXPECT_EQ(filas[0].value(4), QStringLiteral("1800000"));
  EXPECT_EQ(filas[1].value(1), QStringLiteral("10:05"));
  EXPECT_EQ(filas[2].value(2), QStringLiteral("900000"));
  EXPECT_EQ(filas[5].value(1), QStringLiteral("fila nueva"));
  EXPECT_EQ(filas[8].value(0), QStringLiteral("antes"));
  EXPECT_EQ(filas[8].value(1), QStringLiteral("abajo"));
}

}  // namespace
}  // namespace velmara
