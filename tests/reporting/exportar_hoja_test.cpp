/*
 * Checks that a grid becomes the same workbook by either way of exporting: straight from its
 * cells, or through a tab-separated data file written beside the workbook. The fixture fills a
 * small grid and the shared print settings, a test runs the export into its data folder, and the
 * workbook is read back and compared cell by cell. The files left on disk, the requests to open
 * them and the messages shown are compared too. Grid, settings and scripted answers live in shared
 * state, so they must be in place before the export is called. Later tests make writes fail, drive
 * the export from the windows, and have Calc read the result.
 */
#include "reporting/exportar_hoja.h"

#include <QDir>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "kernel/avance.h"
#include "platform/entorno.h"
#include "platform/impresora.h"
#include "platform/libro_hoja.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/config_impresion.h"
#include "reporting/exportar_listado.h"
#include "reporting/hoja_grilla.h"
#include "reporting/imprimir_tabla.h"
#include "reporting/ventana_informe.h"
#include "shell/arranque.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

// A small report: one header row, a code column, texts, amounts shown with thousands
// separators, "---" for zero, a code with leading zeros in a number column.
class Exportar : public prueba::EntornoPrueba {
 protected:
  // Each kind of cell is here for one conversion: "1,234.5" must lose its separator, ".5" must
  // become 0.5, "---" must stay a text, and "00123" and "007" differ only in whether their column
  // is marked as text.
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    const char* celdas[5][4] = {
        {"Código", "Descripción", "Cantidad", "Valor"},
        {"00123", "Cemento \"gris\"", "1,234.5", "---"},
        {"00045", "Arena", "12", "-3.25"},
        {"7", "Varilla ñ", "007", ".5"},
        {"TOTAL", "", "", "1,000,000.00"},
    };
    grilla_.Rows(5);
    grilla_.Cols(4);
    grilla_.FixedRows(1);
    grilla_.FixedCols(0);
    for (int f = 0; f < 5; ++f)
      for (int c = 0; c < 4; ++c) grilla_.TextMatrix(f, c, QString::fromUtf8(celdas[f][c]));
    for (int c = 0; c < 4; ++c) {
      // Headers get alignment 2, the two text columns 0 and the two amount columns 1. The same
      // numbers reappear in the data file of the template way, as "2 2 2 2" and "0 0 1 1".
      grilla_.FixedAlignment(c, 2);
      grilla_.ColAlignment(c, c < 2 ? 0 : 1);
    }
    // ExportarCuadricula takes no grid argument and finds it through this pointer, so the grid
    // must live until the export returns.
    Impresion().GrillaImpresion = &grilla_;
    ConfigImpresion& c = ConfigImpresionActual();
    c.Titulos[1] = QStringLiteral("INVENTARIO [2026/12/12]");
    // A title of blanks takes up no row: title 3 lands in sheet row 2, and the header in row 3.
    c.Titulos[2] = QStringLiteral("  ");
    c.Titulos[3] = QStringLiteral("OBRA CENTRAL");
    // Slot 0 of the list stays unused and columns count from 1, so this marks the first column,
    // the codes, as text.
    c.ColumnasTexto[1] = 1;
    c.Sombreado = true;
    c.Lineas = true;
    c.RepetirTitulos = true;
    // The block counts from 0 and includes both ends; rows 0 to 4 and columns 0 to 3 are the whole
    // grid.
    c.FilaInicial = 0;
    c.FilaFinal = 4;
    c.ColumnaInicial = 0;
    c.ColumnaFinal = 3;
  }

  // A file that cannot be read fails the test with the reader's message and gives an empty sheet,
  // so there is no access past the end of an empty list.
  HojaLeida Leer(const QString& ruta) {
    std::vector<HojaLeida> hojas;
    QString error;
    EXPECT_TRUE(LeerLibroHoja(ruta, &hojas, &error)) << error.toStdString();
    return hojas.empty() ? HojaLeida{} : hojas[0];
  }
  // Hidden files are listed too, so that a temporary file left behind by an export would show up
  // in the comparison.
  QStringList Archivos() {
    return QDir(Datos()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
  static QString Url(const QString& ruta) { return QUrl::fromLocalFile(ruta).toString(); }

  // The cells both ways write for the grid above, under the two title rows.
  void ComprobarTabla(const HojaLeida& h) {
    // Sheet rows and columns count from 1 and two titles come first, so grid row f is sheet row f
    // + 3: the header is row 3 and TOTAL is row 7.
    EXPECT_EQ(h.Texto(1, 1), QStringLiteral("INVENTARIO [2026/12/12]"));
    EXPECT_EQ(h.Texto(2, 1), QStringLiteral("OBRA CENTRAL"));
    EXPECT_EQ(h.Texto(3, 1), QStringLiteral("Código"));
    EXPECT_EQ(h.Texto(3, 4), QStringLiteral("Valor"));
    // The code column keeps its texts, leading zeros included.
    for (int f : {4, 5, 6}) {
      // The null check comes before the cell is used. A failed ASSERT leaves just this helper; the
      // calling test goes on.
      ASSERT_NE(h.Celda(f, 1), nullptr) << f;
      EXPECT_FALSE(h.Celda(f, 1)->esNumero) << f;
    }
    EXPECT_EQ(h.Texto(4, 1), QStringLiteral("00123"));
    EXPECT_EQ(h.Texto(5, 1), QStringLiteral("00045"));
    EXPECT_EQ(h.Texto(6, 2), QStringLiteral("Varilla ñ"));
    // Amounts are numbers; "---" stays a text; "007" outside the text columns is 7.
    ASSERT_TRUE(h.Celda(4, 3)->esNumero);
    EXPECT_DOUBLE_EQ(h.Celda(4, 3)->numero, 1234.5);
    EXPECT_FALSE(h.Celda(4, 4)->esNumero);
    EXPECT_EQ(h.Texto(4, 4), QStringLiteral("---"));
    EXPECT_DOUBLE_EQ(h.Celda(5, 4)->numero, -3.25);
    EXPECT_DOUBLE_EQ(h.Celda(6, 3)->numero, 7);
    EXPECT_DOUBLE_EQ(h.Celda(6, 4)->numero, 0.5);
    EXPECT_DOUBLE_EQ(h.Celda(7, 4)->numero, 1000000);
    // Grey header, outlined columns; the titles have neither.
    for (int c = 1; c <= 4; ++c) {
      EXPECT_EQ(h.Celda(3, c)->fondo, 0xC0C0C0) << c;
      // The header is boxed on four sides, a row in the middle has just its side lines, and the
      // last row adds the bottom line that closes the table.
      EXPECT_EQ(h.Celda(3, c)->bordes, BordeIzquierdo | BordeDerecho | BordeSuperior | BordeInferior) << c;
      EXPECT_EQ(h.Celda(5, c)->fondo, -1) << c;
      EXPECT_EQ(h.Celda(5, c)->bordes, BordeIzquierdo | BordeDerecho) << c;
      EXPECT_EQ(h.Celda(7, c)->bordes, BordeIzquierdo | BordeDerecho | BordeInferior) << c;
    }
    EXPECT_EQ(h.Celda(1, 1)->fondo, -1);
    EXPECT_EQ(h.Celda(1, 1)->bordes, 0);
    EXPECT_EQ(h.filas, 7);
  }

  Cuadricula grilla_;
};

TEST(ExportarNombres, CarpetasComillasYLibros) {
  // The folder keeps its final separator, either slash or backslash, so a file name can be
  // appended directly. A bare name has no folder and gives an empty text.
  EXPECT_EQ(ExtraerCarpetaRuta(QStringLiteral("/datos/obra/RESUCAPI.TXT")), QStringLiteral("/datos/obra/"));
  EXPECT_EQ(ExtraerCarpetaRuta(QStringLiteral("C:\\VELMARA\\X.XLS")), QStringLiteral("C:\\VELMARA\\"));
  EXPECT_EQ(ExtraerCarpetaRuta(QStringLiteral("X.XLS")), QString());
  EXPECT_EQ(SuprimirComillas(QStringLiteral("\"a\" \"\"b")), QStringLiteral("a b"));
  // What follows the last dot of the file name is replaced: "a.b.txt" becomes "a.b.xlsx". A dot in
  // a folder name does not count, and a name that already ends in .XLSX keeps its capitals.
  const std::pair<const char*, const char*> libros[] = {
      {"/d/REPORTE.XLS", "/d/REPORTE.xlsx"},  {"/d/REPORTE", "/d/REPORTE.xlsx"},
      {"/d/Reporte.XLSX", "/d/Reporte.XLSX"}, {"/d.x/INVENTARIO", "/d.x/INVENTARIO.xlsx"},
      {"/d/a.b.txt", "/d/a.b.xlsx"},
  };
  for (const auto& [destino, libro] : libros)
    EXPECT_EQ(RutaLibroExportado(QString::fromUtf8(destino)), QString::fromUtf8(libro)) << destino;
}

TEST_F(Exportar, DirectaEscribeTodaLaGrillaYLaAbre) {
  // The print block does not limit the direct way.
  ConfigImpresionActual().FilaInicial = 2;
  ConfigImpresionActual().ColumnaFinal = 1;
  Exportacion().CeldasCombinadas = {QStringLiteral("A1:B1")};  // left by an earlier caller
  ExportarCuadricula(Datos() + QStringLiteral("REPORTE.XLS"), true);
  const QString libro = Datos() + QStringLiteral("REPORTE.xlsx");
  // The caller asks for .XLS and gets .xlsx, and the direct way leaves no data file beside it.
  EXPECT_EQ(Archivos(), QStringList{QStringLiteral("REPORTE.xlsx")});
  EXPECT_EQ(PeticionesEscritorio(), QStringList{Url(libro)});
  const HojaLeida h = Leer(libro);
  ComprobarTabla(h);
  // The merge set above belongs to nobody's current export: the direct way must neither apply it
  // nor leave it for the next one.
  EXPECT_TRUE(h.combinadas.empty());
  EXPECT_EQ(h.Celda(4, 1)->formato, QStringLiteral("@"));
  EXPECT_EQ(h.Texto(4, 2), QStringLiteral("Cemento \"gris\""));
  // The format follows the text shown in the grid: "1,234.5" has one decimal, hence "#,##0.0".
  EXPECT_EQ(h.Celda(4, 3)->formato, QStringLiteral("#,##0.0"));
  EXPECT_TRUE(Exportacion().CeldasCombinadas.isEmpty());
  // Success is silent; opening the workbook is the sign that the export has ended.
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

// A master list exported to a workbook keeps its codes as texts: the code columns of the
// file's layout (wherever the user moved them, after the record-number column) are the
// text columns, and "000000001" stays "000000001" instead of becoming 1.
TEST_F(Exportar, ListaMaestraConservaLosCerosDeSusCodigos) {
  // Insumo columns as an editor may show them: Descripción, Código, Unidad, Vínculo.
  const std::vector<CampoRegistro> columnas = {{11, 90}, {1, 9}, {101, 6}, {118, 9}};
  const ColumnasTextoHoja texto = ColumnasCodigoLista(Datos() + QStringLiteral("OBRA.ISU"), columnas, 1);
  // One leading column is passed, so list position 2 becomes grid column 3 and position 4 becomes
  // column 5; slot 0 is unused. A file extension with no known layout gives no text columns.
  EXPECT_EQ(texto, (ColumnasTextoHoja{0, 3, 5}));
  EXPECT_EQ(ColumnasCodigoLista(Datos() + QStringLiteral("OBRA.XYZ"), columnas, 1), (ColumnasTextoHoja{}));
  const char* celdas[3][5] = {{"", "Descripción", "Código", "Unidad", "Vínculo"},
                              {"1", "Cemento gris", "000000001", "1", "000000002"},
                              {"2", "Arena", "000000002", "M3", ""}};
  Cuadricula g;
  g.Rows(3);
  g.Cols(5);
  g.FixedRows(1);
  g.FixedCols(1);
  for (int f = 0; f < 3; ++f)
    for (int c = 0; c < 5; ++c) g.TextMatrix(f, c, QString::fromUtf8(celdas[f][c]));
  Impresion().GrillaImpresion = &g;
  // Without the fixture's titles the sheet starts with the grid's header, so grid row 1 is read
  // back as sheet row 2.
  LimpiarTitulosImpresion();
  ConfigImpresionActual().ColumnasTexto = texto;
  ExportarCuadricula(Datos() + QStringLiteral("INSUMOS.XLS"), true);
  const HojaLeida h = Leer(Datos() + QStringLiteral("INSUMOS.xlsx"));
  for (int f = 2; f <= 3; ++f) {
    ASSERT_NE(h.Celda(f, 3), nullptr);
    EXPECT_FALSE(h.Celda(f, 3)->esNumero);
  }
  EXPECT_EQ(h.Texto(2, 3), QStringLiteral("000000001"));
  EXPECT_EQ(h.Texto(2, 5), QStringLiteral("000000002"));
  EXPECT_TRUE(h.Celda(2, 1)->esNumero);  // the record number stays a number
}

// A view of the progress window that keeps every title it was given.
class VistaTitulos : public Progreso {
 public:
  // Opening the window is recorded with caption and title joined by a bar, which tells it apart
  // from a later change of title in the same list.
  void Mostrar(const QString& caption, const QString& titulo) override { titulos << caption + u'|' + titulo; }
  void Titulo(const QString& titulo) override { titulos << titulo; }
  QStringList titulos;
};

TEST_F(Exportar, DocumentosConCeldasCombinadasYBordesPropiosConAvance) {
  VistaTitulos vista;
  RegistrarVistaAvance(&vista);
  // The range counts the rows of the grid alone, from 1. One title is written above, so it must
  // come out as A6:B6.
  Exportacion().CeldasCombinadas = {QStringLiteral("A5:B5")};
  // The first two numbers are grid row and column from 0, the third the fill colour index, with -1
  // for none. With one title, {2, 1} is sheet cell (4, 2) and {3, 3} is (5, 4).
  Exportacion().BordesExportacion = {{2, 1, 6, 1}, {3, 3, -1, 1}};
  const QString libro = Datos() + QStringLiteral("documento.xlsx");
  std::array<QString, 6> titulos{};
  // Title 1 is empty, so this one moves up to sheet row 1.
  titulos[2] = QStringLiteral("ORDEN DE COMPRA");
  ColumnasTextoHoja texto{};
  EXPECT_TRUE(ExportarGrillaExcel(libro, grilla_, texto, false, false, titulos, true));
  // The view is a local object known to the progress code by its address, so it is unregistered
  // before the test ends.
  RegistrarVistaAvance(nullptr);
  // The order is part of the check: data first, then merges, styles and own borders, and the
  // titles near the end. The first title appears twice, once as the window opens and once when it
  // is set.
  EXPECT_EQ(vista.titulos,
            (QStringList{QStringLiteral(" Exportación a Excel|Iniciando la hoja..."), QStringLiteral("Iniciando la hoja..."),
                         QStringLiteral("Exportando datos..."), QStringLiteral("Combinando celdas..."),
                         QStringLiteral("Aplicando estilos..."), QStringLiteral("Aplicando bordes personalizados..."),
                         QStringLiteral("Agregando títulos..."), QStringLiteral("Cerrando Excel...")}));
  EXPECT_EQ(AvanceRegistrado().Cierres, 1);
  EXPECT_EQ(AvanceRegistrado().Avances.back(), 100);
  const HojaLeida h = Leer(libro);
  EXPECT_EQ(h.Texto(1, 1), QStringLiteral("ORDEN DE COMPRA"));
  // Without text columns the codes are numbers.
  EXPECT_TRUE(h.Celda(3, 1)->esNumero);
  ASSERT_EQ(h.combinadas.size(), 1u);
  EXPECT_EQ(h.combinadas[0].Nombre(), QStringLiteral("A6:B6"));
  // The merged range keeps the text of its left cell, grid row 4, moved down by one title.
  EXPECT_EQ(h.Texto(6, 1), QStringLiteral("TOTAL"));
  EXPECT_EQ(h.Celda(4, 2)->fondo, ColorIndiceHoja(6));
  EXPECT_EQ(h.Celda(4, 2)->bordes, BordeIzquierdo | BordeDerecho | BordeSuperior | BordeInferior);
  EXPECT_EQ(h.Celda(5, 4)->fondo, -1);
  EXPECT_EQ(h.Celda(5, 4)->bordes, BordeIzquierdo | BordeDerecho | BordeSuperior | BordeInferior);
  EXPECT_EQ(h.Celda(2, 1)->fondo, -1);  // no shading asked
  EXPECT_EQ(h.Celda(3, 1)->bordes, 0);  // no lines asked
}

TEST_F(Exportar, PlantillaEscribeElArchivoDeDatosYElLibro) {
  // A selection of the print block: rows 0 to 2, columns 0 to 3.
  ConfigImpresionActual().FilaFinal = 2;
  ExportarCuadricula(Datos() + QStringLiteral("RESUMEN.XLS"), false);
  const QString libro = Datos() + QStringLiteral("RESUMEN.xlsx");
  EXPECT_EQ(Archivos(), (QStringList{QStringLiteral("RESUMEN.TXT"), QStringLiteral("RESUMEN.xlsx")}));
  EXPECT_EQ(PeticionesEscritorio(), QStringList{Url(libro)});
  // After the workbook's path come the 3 rows, 1 header row and 4 columns, two flags, the header
  // and column alignments, another flag and the count of 2 titles. Short lines are filled with
  // zeros up to four fields, and a tab ends each field. Texts stand in quotes and numbers do not,
  // which is how "00123" remains a text. Accented letters are single bytes, and the literal is
  // split after \xF3 because the "d" that follows would be read as another hex digit.
  const std::string esperado =
      "\"" + libro.toStdString() + "\"\t0\t0\t0\t\r\n"
      "3\t0\t0\t0\t\r\n"
      "1\t0\t0\t0\t\r\n"
      "4\t0\t0\t0\t\r\n"
      "-1\t0\t0\t0\t\r\n"
      "-1\t0\t0\t0\t\r\n"
      "2\t2\t2\t2\t\r\n"
      "0\t0\t1\t1\t\r\n"
      "-1\t0\t0\t0\t\r\n"
      "2\t0\t0\t0\t\r\n"
      "INVENTARIO [2026/12/12]\t0\t0\t0\t\r\n"
      "OBRA CENTRAL\t0\t0\t0\t\r\n"
      "\"C\xF3" "digo\"\t\"Descripci\xF3n\"\t\"Cantidad\"\t\"Valor\"\t\r\n"
      "\"00123\"\t\"Cemento gris\"\t1234.5\t\"---\"\t\r\n"
      "\"00045\"\t\"Arena\"\t12\t-3.25\t\r\n";
  EXPECT_EQ(prueba::LeerBytes(Datos() + QStringLiteral("RESUMEN.TXT")), esperado);
  const HojaLeida h = Leer(libro);
  EXPECT_EQ(h.Texto(1, 1), QStringLiteral("INVENTARIO [2026/12/12]"));
  EXPECT_EQ(h.Texto(2, 1), QStringLiteral("OBRA CENTRAL"));
  EXPECT_EQ(h.Texto(4, 1), QStringLiteral("00123"));
  EXPECT_FALSE(h.Celda(4, 1)->esNumero);
  EXPECT_EQ(h.Texto(4, 2), QStringLiteral("Cemento gris"));
  EXPECT_DOUBLE_EQ(h.Celda(4, 3)->numero, 1234.5);
  EXPECT_EQ(h.Texto(4, 4), QStringLiteral("---"));
  EXPECT_DOUBLE_EQ(h.Celda(5, 4)->numero, -3.25);
  EXPECT_EQ(h.Celda(3, 2)->fondo, 0xC0C0C0);
  // Row 5 holds the last row of the block, not of the grid, and so it gets the closing line.
  EXPECT_EQ(h.Celda(5, 2)->bordes, BordeIzquierdo | BordeDerecho | BordeInferior);
  EXPECT_EQ(h.filas, 5);
}

// Tabs and line breaks inside a cell or a title would cut the data file's lines.
TEST_F(Exportar, DatosEnUnaLineaPorFila) {
  grilla_.TextMatrix(1, 1, QStringLiteral("a\tb\r\nc"));
  // A copy is changed here, so the shared settings stay as the fixture left them.
  ConfigImpresion c = ConfigImpresionActual();
  c.Titulos = {};
  c.Titulos[1] = QStringLiteral("T\t1\n");
  c.FilaInicial = 1;
  c.FilaFinal = 1;
  c.ColumnaInicial = 1;
  c.ColumnaFinal = 1;
  const std::string datos = DatosPlantilla(grilla_, c, QStringLiteral("/d/X.xlsx"));
  // Tab, carriage return and line feed turn into one blank apiece: "a\tb\r\nc" becomes "a b  c"
  // with two blanks, and the title's final line feed leaves a blank at its end.
  EXPECT_EQ(datos, "\"/d/X.xlsx\"\t\r\n1\t\r\n1\t\r\n1\t\r\n-1\t\r\n-1\t\r\n2\t\r\n0\t\r\n-1\t\r\n1\t\r\n"
                   "T 1 \t\r\n\"a b  c\"\t\r\n");
  LibroHoja libro;
  QString error;
  ASSERT_TRUE(LibroDesdeDatosPlantilla(datos, &libro, &error)) << error.toStdString();
  // The one title takes row 1, so the single cell of the block is in row 2.
  EXPECT_EQ(libro.Hoja(0).Celda(2, 1)->texto, QStringLiteral("a b  c"));
  // A file that is not such a data file is refused.
  for (const std::string& malo : {std::string(), std::string("1\t\r\n"), datos.substr(0, datos.size() - 20)}) {
    // The three bad inputs are an empty text, a text that ends after one count, and the good data
    // without its last 20 bytes. The title and cell lines together take 18, so the cut removes
    // both and the line end before them.
    LibroHoja otro;
    EXPECT_FALSE(LibroDesdeDatosPlantilla(malo, &otro, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("El archivo de datos de la hoja"))) << error.toStdString();
  }
}

TEST_F(Exportar, PlantillaDeTodaLaTablaDaLaMismaHojaQueLaDirecta) {
  ExportarCuadricula(Datos() + QStringLiteral("T.XLS"), false);
  // The shared check skips the one cell where the two ways differ, the description with quotes
  // inside, which the template way writes without them.
  ComprobarTabla(Leer(Datos() + QStringLiteral("T.xlsx")));
}

TEST_F(Exportar, ReemplazoRehusadoNoTocaNada) {
  const QString libro = Datos() + QStringLiteral("R.xlsx");
  const QString datos = Datos() + QStringLiteral("R.TXT");
  // The old contents are plain texts that no export would produce, so any write to either file
  // would show.
  ASSERT_TRUE(prueba::EscribirBytes(libro, "libro anterior"));
  ASSERT_TRUE(prueba::EscribirBytes(datos, "datos anteriores"));
  for (bool directo : {true, false}) {
    // The question is about the workbook, but a No must also keep the data file of the template
    // way, so the answer has to come before the first write.
    GuionUsuario::Responder(RespNo, QStringLiteral("El archivo ") + libro + QStringLiteral(" ya existe; desea Reemplazarlo?"));
    ExportarCuadricula(Datos() + QStringLiteral("R.XLS"), directo);
    EXPECT_EQ(prueba::LeerBytes(libro), "libro anterior") << directo;
    EXPECT_EQ(prueba::LeerBytes(datos), "datos anteriores") << directo;
    EXPECT_EQ(Archivos(), (QStringList{QStringLiteral("R.TXT"), QStringLiteral("R.xlsx")})) << directo;
  }
  EXPECT_TRUE(PeticionesEscritorio().isEmpty());
  // Yes replaces the workbook.
  GuionUsuario::Responder(RespSi, QStringLiteral("ya existe"));
  ExportarCuadricula(Datos() + QStringLiteral("R.XLS"), true);
  ComprobarTabla(Leer(libro));
}

TEST_F(Exportar, UnaExportacionQueFallaDejaLosArchivosViejos) {
  const QString libro = Datos() + QStringLiteral("F.xlsx");
  const QString datos = Datos() + QStringLiteral("F.TXT");
  // Direct: two steps (the workbook, its rename); template: four (the data file and the
  // workbook, each written and renamed).
  for (bool directo : {true, false}) {
    for (int paso = 1; paso <= (directo ? 2 : 4); ++paso) {
      SCOPED_TRACE(QStringLiteral("directo %1 paso %2").arg(directo).arg(paso).toStdString());
      // Both files are written anew for each step, because a template export that fails at step 3
      // or 4 has already replaced the data file.
      ASSERT_TRUE(prueba::EscribirBytes(libro, "libro anterior"));
      ASSERT_TRUE(prueba::EscribirBytes(datos, "datos anteriores"));
      // Messages and answers of the previous step are dropped; otherwise an old error message
      // could satisfy the check below.
      GuionUsuario::Limpiar();
      ControlPruebasEscrituraHoja() = {};
      // The write step with this number fails, counted from 1 after the reset on the line before.
      ControlPruebasEscrituraHoja().FallarEnEscritura = paso;
      GuionUsuario::Responder(RespSi, QStringLiteral("ya existe"));
      ExportarCuadricula(Datos() + QStringLiteral("F.XLS"), directo);
      EXPECT_EQ(prueba::LeerBytes(libro), "libro anterior");
      // From step 3 on the new data file is already in place, so its old contents are expected
      // just for the first two steps.
      if (directo || paso <= 2) { EXPECT_EQ(prueba::LeerBytes(datos), "datos anteriores"); }
      EXPECT_EQ(Archivos(), (QStringList{QStringLiteral("F.TXT"), QStringLiteral("F.xlsx")}));
      EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No fue posible grabar el archivo ")));
      // The style combines several bits; the mask picks out those of the critical icon.
      EXPECT_EQ(GuionUsuario::Mostrados().back().estilo & Msg::Critico, Msg::Critico);
      EXPECT_TRUE(PeticionesEscritorio().isEmpty());
    }
  }
  // The control is shared by the process, so it is cleared to let later exports write normally.
  ControlPruebasEscrituraHoja() = {};
}

TEST_F(Exportar, ExportacionATexto) {
  // ExportarTablaTexto receives its grid as an argument and must not depend on a print grid chosen
  // earlier.
  Impresion().GrillaImpresion = nullptr;
  const QString elegido = Datos() + QStringLiteral("Inventario");
  // Cancelled: nothing.
  GuionUsuario::ResponderTexto(QString(), false, QStringLiteral("Exportar Archivo de Texto"));
  ExportarTablaTexto(grilla_, Programa() + QStringLiteral("INVENTARIO"));
  EXPECT_TRUE(Archivos().isEmpty());
  // Chosen: <name>.TXT and the workbook beside it, which opens; the text file is announced.
  GuionUsuario::ResponderTexto(elegido + QStringLiteral(".TXT"), true, QStringLiteral("Exportar Archivo de Texto"));
  ExportarTablaTexto(grilla_, Programa() + QStringLiteral("INVENTARIO"));
  // The chosen path is kept without its extension, and both file names are built from it. That is
  // why the answers below, given without .TXT, lead to the same two files.
  EXPECT_EQ(Exportacion().ArchivoExportacion, elegido);
  EXPECT_EQ(Archivos(), (QStringList{QStringLiteral("Inventario.TXT"), QStringLiteral("Inventario.xlsx")}));
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Se terminó de generar el archivo ") + elegido + QStringLiteral(".TXT"));
  EXPECT_EQ(PeticionesEscritorio(), QStringList{Url(elegido + QStringLiteral(".xlsx"))});
  // These bytes are kept to prove at the end that a replacement gives the same file as a first
  // export.
  const std::string primera = prueba::LeerBytes(elegido + QStringLiteral(".TXT"));
  // An existing text file: asked first; No leaves it.
  ASSERT_TRUE(prueba::EscribirBytes(elegido + QStringLiteral(".TXT"), "anterior"));
  GuionUsuario::Limpiar();
  GuionUsuario::ResponderTexto(elegido, true, QStringLiteral("Exportar Archivo de Texto"));
  GuionUsuario::Responder(RespNo, QStringLiteral("El archivo ya existe, desea reemplazarlo?"));
  ExportarTablaTexto(grilla_, Programa() + QStringLiteral("INVENTARIO"));
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Reemplazar Archivo"));
  EXPECT_EQ(prueba::LeerBytes(elegido + QStringLiteral(".TXT")), "anterior");
  // Yes to the text file, No to the workbook: nothing is written and nothing announced.
  GuionUsuario::Limpiar();
  GuionUsuario::ResponderTexto(elegido, true, QStringLiteral("Exportar Archivo de Texto"));
  // The text file is asked about first and the workbook second, and both answers are needed before
  // anything is written. A No to the second therefore still leaves the old text file whole.
  GuionUsuario::Responder(RespSi, QStringLiteral("El archivo ya existe, desea reemplazarlo?"));
  GuionUsuario::Responder(RespNo, QStringLiteral("Inventario.xlsx ya existe"));
  ExportarTablaTexto(grilla_, Programa() + QStringLiteral("INVENTARIO"));
  EXPECT_EQ(prueba::LeerBytes(elegido + QStringLiteral(".TXT")), "anterior");
  EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("Se terminó")));
  // Yes to both: replaced.
  GuionUsuario::Limpiar();
  GuionUsuario::ResponderTexto(elegido, true, QStringLiteral("Exportar Archivo de Texto"));
  GuionUsuario::Responder(RespSi, QStringLiteral("El archivo ya existe, desea reemplazarlo?"));
  GuionUsuario::Responder(RespSi, QStringLiteral("Inventario.xlsx ya existe"));
  ExportarTablaTexto(grilla_, Programa() + QStringLiteral("INVENTARIO"));
  EXPECT_EQ(prueba::LeerBytes(elegido + QStringLiteral(".TXT")), primera);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Se terminó")));
}

// From the print dialog's "E&xportar" and from a report window's text export, as the
// program wires them; the option "Exportación Directa (DDE)" picks the way.
TEST_F(Exportar, DesdeElDialogoDeImpresionYLasVentanas) {
  // This connects the exports to the print dialog and the report windows. The connections outlast
  // the test unless they are taken away again, as done at its end.
  InstalarExportaciones();
  grilla_.Seleccionar(2, 0, 2, 0);  // one cell: the whole grid is the block
  for (int directa : {-1, 0}) {
    // The namespace is spelled out because inside the fixture Programa() is the function that
    // gives the program folder.
    velmara::Programa().ExportacionDirecta = directa;
    const QString elegido = Datos() + (directa ? QStringLiteral("Directa.XLS") : QStringLiteral("Plantilla.XLS"));
    GuionUsuario::ResponderTexto(elegido, true, QStringLiteral("Exportar archivo"));
    FijarGuionDialogos([](QDialog& d) {
      // The cast to a pointer gives null for any other window, which is then just rejected. After
      // the export the print dialog is closed the same way, so nothing is printed.
      if (auto* p = dynamic_cast<PrintGridDlg*>(&d)) p->cmdExporta->click();
      d.reject();
    });
    ImprimirCuadricula(Programa() + QStringLiteral("INVENTARIO.TXT"), grilla_, 7);
    FijarGuionDialogos(nullptr);
    const QString libro = RutaLibroExportado(elegido);
    EXPECT_EQ(PeticionesEscritorio().last(), Url(libro));
    ComprobarTabla(Leer(libro));
    // The direct pass runs first and must leave no data file; the template pass then creates it.
    // In the other order the check would find the file of the earlier pass.
    EXPECT_EQ(QFileInfo::exists(Datos() + QStringLiteral("Plantilla.TXT")), directa == 0);
  }
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("INV"), true, QStringLiteral("Exportar Archivo de Texto"));
  // The hook is tested before use, since calling an empty one would throw.
  ASSERT_TRUE(EnganchesInforme().ExportarTablaTexto);
  EnganchesInforme().ExportarTablaTexto(grilla_, Programa() + QStringLiteral("INVENTARIO"));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Se terminó de generar el archivo ") + Datos() + QStringLiteral("INV.TXT")));
  QuitarExportaciones();
  EXPECT_FALSE(EnganchesInforme().ExportarTablaTexto);
}

// ---- the real spreadsheet program ----------------------------------------------------------

// LibreOffice Calc (scripts/setup installs it) opens both workbooks and finds the cells:
// texts, codes with their leading zeros, numbers as numbers (their plain values).
TEST_F(Exportar, CalcLeeLasMismasCeldas) {
  ExportarCuadricula(Datos() + QStringLiteral("DIRECTA.XLS"), true);
  ExportarCuadricula(Datos() + QStringLiteral("PLANTILLA.XLS"), false);
  // The conversion gives back the folder that holds one CSV file for each workbook, or an empty
  // text when it fails, which the next line stops on.
  const QString salida = prueba::ConvertirConCalc(
      Raiz(), {Datos() + QStringLiteral("DIRECTA.xlsx"), Datos() + QStringLiteral("PLANTILLA.xlsx")},
      QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false"), {Datos()});
  ASSERT_FALSE(salida.isEmpty());
  // Calc must see values and not the grid's formatting: "1,000,000.00" arrives as 1000000, "007"
  // as 7 and ".5" as 0.5, while "00123" keeps its zeros. Title rows are filled up to four fields.
  const std::vector<QStringList> esperado = {
      {QStringLiteral("INVENTARIO [2026/12/12]"), {}, {}, {}},
      {QStringLiteral("OBRA CENTRAL"), {}, {}, {}},
      {QStringLiteral("Código"), QStringLiteral("Descripción"), QStringLiteral("Cantidad"), QStringLiteral("Valor")},
      {QStringLiteral("00123"), QStringLiteral("Cemento \"gris\""), QStringLiteral("1234.5"), QStringLiteral("---")},
      {QStringLiteral("00045"), QStringLiteral("Arena"), QStringLiteral("12"), QStringLiteral("-3.25")},
      {QStringLiteral("7"), QStringLiteral("Varilla ñ"), QStringLiteral("7"), QStringLiteral("0.5")},
      {QStringLiteral("TOTAL"), {}, {}, QStringLiteral("1000000")},
  };
  for (const QString& nombre : {QStringLiteral("DIRECTA"), QStringLiteral("PLANTILLA")}) {
    QFile f(salida + nombre + QStringLiteral(".csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nombre.toStdString();
    // The expected rows are copied in each round, so the change made for the template workbook
    // does not reach the shared list.
    std::vector<QStringList> esperadas = esperado;
    // The template way drops the quotes inside a text (its data file cannot hold them).
    if (nombre == QStringLiteral("PLANTILLA")) esperadas[3][1] = QStringLiteral("Cemento gris");
    EXPECT_EQ(prueba::LeerCsv(QString::fromUtf8(f.readAll())), esperadas) << nombre.toStdString();
  }
}

}  // namespace
}  // namespace velmara
