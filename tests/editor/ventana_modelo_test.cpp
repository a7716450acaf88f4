// The pick list without a window, on record files in a temporary folder: paging and
// geometry, the geometry file, row texts, picking, search, type-ahead, marks on the file's
// bytes, sort, explore, the record information and a template's detail lines.
#include <QDir>
#include <QFile>

#include "editor/modelo_ventana.h"
#include "kernel/archivos.h"
#include "kernel/disenos.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

// Records of 40 bytes: code 1-9, description 10-29, date 30-37, blanks, mark 40.
constexpr int kLargo = 40;

// Builds one record in memory: a blank one of kLargo bytes, filled field by field. The pairs given
// to FijarCampo are a start counted from 1 and a length, so {10, 20} covers bytes 10 to 29.
std::string Registro(const std::string& codigo, const std::string& descripcion, const std::string& fecha = "",
                     char marca = ' ') {
  std::string r = RegistroEnBlanco(kLargo);
  FijarCampo(r, {1, 9}, codigo);
  FijarCampo(r, {10, 20}, descripcion);
  FijarCampo(r, {30, 8}, fecha);
  // The mark is set by plain indexing, which counts from 0, so position 40 of the record is index
  // 39.
  r[kLargo - 1] = marca;
  return r;
}

// Fixture shared by the tests below: it writes a list file in the data folder, gives the
// parameters that describe it and reads the marks back from the disk.
class ModeloVentanaPrueba : public prueba::EntornoPrueba {
 protected:
  QString Ruta() const { return Datos() + QStringLiteral("LISTA.DAT"); }

  // Records are laid end to end with no separator, so record n starts at byte (n - 1) * 40. A
  // failed ASSERT here leaves only this helper, and the calling test goes on.
  void Escribir(const std::vector<std::string>& registros) {
    std::string b;
    for (const auto& r : registros) b += r;
    ASSERT_TRUE(prueba::EscribirBytes(Ruta(), b));
  }
  // n records "C001".."Cnnn" described "Descripción n".
  void EscribirSerie(int n) {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) {
      char codigo[16];
      // Codes are padded to three digits, so 7 becomes "C007" and the codes sort as text in record
      // order up to 999.
      std::snprintf(codigo, sizeof codigo, "C%03d", i);
      v.push_back(Registro(codigo, "Elemento " + std::to_string(i)));
    }
    Escribir(v);
  }

  // Describes the records that Registro builds. The column vectors run in parallel: entry 0 of
  // each belongs to column 1, and starts are record positions counted from 1. A new column needs
  // an entry in each of them as well as a higher NumColumnasVentana. Marking is not switched on
  // here; the tests that mark set MarcarEnVentana themselves.
  ParametrosVentana Parametros(int renglones = 20) const {
    ParametrosVentana p;
    p.RutaVentana = Ruta();
    p.LargoRegistroVentana = kLargo;
    p.TituloVentana = QStringLiteral(" Lista ");
    p.NumColumnasVentana = 3;
    p.InicioColumnaVentana = {1, 10, 30};
    p.LargoColumnaVentana = {9, 20, 8};
    p.AnchosVentana = {80, 200, 90};
    p.FormatosVentana = {QString(9, u' '), QString(20, u' '), QStringLiteral("FFFFFFFF")};
    p.AlineacionVentana = {0, 0, 2};
    // The outer vector holds caption rows and the inner one the columns, so this is a single
    // caption row. The heights checked below count on that one row.
    p.TitulosVentana = {{QStringLiteral(" Código "), QStringLiteral(" Descripción "), QStringLiteral(" Fecha ")}};
    p.RenglonesVentana = renglones;
    p.NumeroVentana = 5;
    p.PosMarcaVentana = kLargo;
    return p;
  }

  // Gives one character per record, taken from bytes 39, 79, 119 and so on: 'M' for a mark and '.'
  // for any other byte. It reads the file on disk, so the tests close the model's file before
  // calling it.
  std::string Marcas() const {
    const std::string b = prueba::LeerBytes(Ruta());
    std::string m;
    for (size_t i = kLargo - 1; i < b.size(); i += kLargo) m += b[i] == 'M' ? 'M' : '.';
    return m;
  }
};

// A caller builds its columns from a record layout.
TEST_F(ModeloVentanaPrueba, ColumnasDesdeElDiseno) {
  ParametrosVentana p;
  // No format or alignment is passed for this column. The checks below expect the defaults: a
  // format of as many blanks as the field is long, here 9, and alignment 0.
  AgregarColumnaVentana(&p, CampoDe<TipoRegistro::Insumo>(RegInsumo::Codigo), QStringLiteral(" Código "), 80);
  AgregarColumnaVentana(&p, CampoDe<TipoRegistro::Insumo>(RegInsumo::FechaPrecio), QStringLiteral(" Fecha "), 90,
                        QStringLiteral("FFFFFFFF"), 2);
  EXPECT_EQ(p.NumColumnasVentana, 2);
  // The date's start is compared with the layout itself, so moving the field in the record layout
  // does not break this check.
  EXPECT_EQ(p.InicioColumnaVentana, (std::vector<int>{1, CampoDe<TipoRegistro::Insumo>(RegInsumo::FechaPrecio).inicio}));
  EXPECT_EQ(p.LargoColumnaVentana[0], 9);
  EXPECT_EQ(p.FormatosVentana, (std::vector<QString>{QString(9, u' '), QStringLiteral("FFFFFFFF")}));
  EXPECT_EQ(p.AlineacionVentana, (std::vector<int>{0, 2}));
  EXPECT_EQ(p.TitulosVentana, (std::vector<std::vector<QString>>{{QStringLiteral(" Código "), QStringLiteral(" Fecha ")}}));
  EXPECT_EQ(p.AnchosVentana, (std::vector<int>{80, 90}));
}

// ---- Paging and geometry ----

TEST_F(ModeloVentanaPrueba, PaginaYGeometria) {
  EscribirSerie(50);
  ModeloVentana m(Parametros(20));
  // The argument is the text height in pixels. Each row takes one pixel more, which gives the
  // pitch of 14 used in the figures below.
  m.AjustarGeometriaVentana(13);
  EXPECT_EQ(m.NumRegistrosVentana(), 50);
  EXPECT_EQ(m.RenglonesPaginaVentana(), 20);
  EXPECT_TRUE(m.ConBarra());
  // The highest first record that still fills a page: 50 - 20 + 1 = 31.
  EXPECT_EQ(m.MaximoBarra(), 31);
  EXPECT_EQ(m.TituloCompleto(), QStringLiteral(" Lista  [50]"));
  // 2 + (80 + 1) + (200 + 1) + (90 + 1) wide; (20 rows + 1 caption row) x 14 + 2 high.
  EXPECT_EQ(m.AnchoListaVentana(), 375);
  EXPECT_EQ(m.AltoListaVentana(), 21 * 14 + 2);
  // Column 2 starts after the 2-pixel edge and column 1 with its one-pixel line: 2 + 80 + 1 = 83.
  // Row 1 starts below the edge and one caption row: 2 + 14 = 16.
  EXPECT_EQ(m.XColumna(2), 83);
  EXPECT_EQ(m.YRenglon(1), 16);

  // Going to record 45: page 3 would run past the end, so record 31 shows first.
  m.IrARegistroVentana(45);
  EXPECT_EQ(m.P().PrimerRegistroVentana, 31);
  // Rows count from 1 within the page, so record 45 on a page that starts at 31 is row 45 - 31 + 1
  // = 15.
  EXPECT_EQ(m.P().RenglonActualVentana, 15);
  EXPECT_EQ(m.RegistroActual(), 45);
  m.IrARegistroVentana(21);
  // Record 21 is the first of the second full page of 20, so no clamping is needed and it lands on
  // row 1.
  EXPECT_EQ(m.P().PrimerRegistroVentana, 21);
  EXPECT_EQ(m.P().RenglonActualVentana, 1);

  // Only the page's records are read.
  const auto filas = m.RenglonesPagina(true);
  ASSERT_EQ(filas.size(), 20u);
  // The page starts at record 21, so its 20 rows run to record 40. The textos vector counts from
  // 0: entry 0 is the code and entry 1 the description.
  EXPECT_EQ(filas.front().textos[0], "C021");
  EXPECT_EQ(filas.back().textos[1], "Elemento 40");
}

TEST_F(ModeloVentanaPrueba, PocosRegistrosArchivoVacioYPantallaCorta) {
  EscribirSerie(7);
  {
    ModeloVentana m(Parametros(20));
    m.AjustarGeometriaVentana(13);
    // With fewer records than rows the page shrinks to the count, 7 instead of 20, and no scroll
    // bar is needed.
    EXPECT_EQ(m.RenglonesPaginaVentana(), 7);
    EXPECT_FALSE(m.ConBarra());
  }
  {
    // A remembered place past the end is pulled back; a cursor past the count goes to row 1.
    ParametrosVentana p = Parametros(5);
    // With 7 records and 5 rows the last valid first record is 7 - 5 + 1 = 3, so 6 becomes 3. Row
    // 9 does not exist on the page, and the cursor goes to row 1 and not to the last row.
    p.PrimerRegistroVentana = 6;
    p.RenglonActualVentana = 9;
    ModeloVentana m(p);
    m.AjustarGeometriaVentana(13);
    EXPECT_EQ(m.P().PrimerRegistroVentana, 3);
    EXPECT_EQ(m.P().RenglonActualVentana, 1);
  }
  {
    // The screen holds only so many rows: 100 pixels for 13-pixel rows and one caption row.
    ModeloVentana m(Parametros(20));
    m.AjustarGeometriaVentana(13, 100);
    // Six rows and one caption row of 14 pixels plus the 2-pixel edge fill the 100 pixels exactly:
    // 7 * 14 + 2. Seven records no longer fit, so the bar appears.
    EXPECT_EQ(m.RenglonesPaginaVentana(), 6);
    EXPECT_TRUE(m.ConBarra());
  }
  // The models above live in their own blocks and are gone by now, so none of them still holds the
  // file when it is removed.
  QFile::remove(Ruta());
  ParametrosVentana p = Parametros();
  // Flags in these parameters use -1 for true. With exploring allowed the title shows the file's
  // path and then the count, instead of the count in brackets.
  p.PermitirExplorar = -1;
  ModeloVentana m(p);
  m.AjustarGeometriaVentana(13);
  EXPECT_EQ(m.NumRegistrosVentana(), 0);
  EXPECT_EQ(m.RenglonesPaginaVentana(), 0);
  EXPECT_FALSE(m.ConBarra());
  EXPECT_EQ(m.TituloCompleto(), QStringLiteral(" Lista  [") + Ruta() + QStringLiteral("] - 0"));
  QString codigo;
  // A missing file behaves as an empty list: there is no current code, no information text and no
  // rows.
  EXPECT_FALSE(m.CodigoActual(&codigo));
  EXPECT_TRUE(m.TextoInfoVentana().isEmpty());
  EXPECT_TRUE(m.RenglonesPagina(true).empty());
}

// The movement keys on 25 records, 10 rows a page, under both arrow settings.
TEST_F(ModeloVentanaPrueba, MovimientosPorTecla) {
  EscribirSerie(25);
  struct Caso {
    int flechas, primero, renglon;
    // The movement under test is a pointer to member, so one loop can run all the keys.
    void (ModeloVentana::*paso)();
    int primeroEsperado, renglonEsperado;
  };
  // With 25 records and 10 rows the first record ranges from 1 to 16. With flechas 0 an arrow at
  // the page's edge changes page; with 1 it wraps within the page. Page moves add or take 10 and
  // then clamp: 11 + 10 = 21 becomes 16, and 5 - 10 = -5 becomes 1. Because of the clamp, going
  // down from record 20 shows record 16 on row 1, not record 21.
  const Caso casos[] = {
      {0, 1, 1, &ModeloVentana::RenglonAnterior, 1, 1},      // first page: nothing
      {0, 11, 1, &ModeloVentana::RenglonAnterior, 1, 10},    // previous page, last row
      {1, 11, 1, &ModeloVentana::RenglonAnterior, 11, 10},   // wraps inside the page
      {0, 11, 10, &ModeloVentana::RenglonSiguiente, 16, 1},  // next page (as Page Down), row 1
      {0, 16, 10, &ModeloVentana::RenglonSiguiente, 16, 10}, // last page: nothing
      {1, 16, 10, &ModeloVentana::RenglonSiguiente, 16, 1},  // wraps
      {0, 1, 4, &ModeloVentana::RenglonSiguiente, 1, 5},
      {0, 11, 4, &ModeloVentana::PaginaAnterior, 1, 4},
      {0, 5, 4, &ModeloVentana::PaginaAnterior, 1, 4},
      {0, 11, 4, &ModeloVentana::PaginaSiguiente, 16, 4},
      {0, 1, 4, &ModeloVentana::InicioPagina, 1, 1},
      {0, 1, 4, &ModeloVentana::FinPagina, 1, 10},
      {0, 11, 4, &ModeloVentana::PrimeraPagina, 1, 1},
      {0, 1, 4, &ModeloVentana::UltimaPagina, 16, 10},
  };
  for (const Caso& c : casos) {
    // Each case gets fresh parameters and its own model, so no position carries over from the case
    // before.
    ParametrosVentana p = Parametros(10);
    p.AccionFlechasVentana = c.flechas;
    p.PrimerRegistroVentana = c.primero;
    p.RenglonActualVentana = c.renglon;
    ModeloVentana m(p);
    m.AjustarGeometriaVentana(13);
    (m.*c.paso)();
    EXPECT_EQ(m.P().PrimerRegistroVentana, c.primeroEsperado) << c.flechas << " " << c.primero << " " << c.renglon;
    EXPECT_EQ(m.P().RenglonActualVentana, c.renglonEsperado) << c.flechas << " " << c.primero << " " << c.renglon;
  }
}

TEST_F(ModeloVentanaPrueba, RatonSobreRenglonesYBordesDeColumna) {
  EscribirSerie(30);
  ModeloVentana m(Parametros(10));
  m.AjustarGeometriaVentana(13);
  EXPECT_EQ(m.RenglonEnY(16), 1);
  // Rows are 14 pixels apart from y = 16, so three pitches further down is row 4.
  EXPECT_EQ(m.RenglonEnY(16 + 14 * 3), 4);
  EXPECT_LE(m.RenglonEnY(5), 0);  // the caption band
  EXPECT_TRUE(m.ElegirRenglon(4));
  // The page has 10 rows, so row 11 is refused, and the refusal leaves the cursor on row 4.
  EXPECT_FALSE(m.ElegirRenglon(11));
  EXPECT_EQ(m.P().RenglonActualVentana, 4);
  // Right boundary of column 1 at 2 + 81 = 83: within 4 pixels, in the caption band only.
  EXPECT_EQ(m.ColumnaEnBorde(81, 5), 1);
  EXPECT_EQ(m.ColumnaEnBorde(86, 5), 1);
  // x = 87 is exactly 4 pixels from the boundary at 83 and no longer counts, while 86 does.
  EXPECT_EQ(m.ColumnaEnBorde(87, 5), 0);
  EXPECT_EQ(m.ColumnaEnBorde(83, 30), 0);
  // Column 2's boundary lies one width and one line further on: 83 + 200 + 1 = 284.
  EXPECT_EQ(m.ColumnaEnBorde(284, 5), 2);
  m.CambiarAnchoColumna(1, -100);
  // The change is added to the width, and 80 - 100 = -20 is held at the minimum of 6. Columns are
  // numbered from 1 in the call, but AnchosVentana is indexed from 0.
  EXPECT_EQ(m.P().AnchosVentana[0], 6);
  m.CambiarAnchoColumna(2, 25);
  EXPECT_EQ(m.P().AnchosVentana[1], 225);
}

// ---- Geometry file ----

TEST_F(ModeloVentanaPrueba, ArchivoDeGeometria) {
  ParametrosVentana p = Parametros();
  // The file name takes the window's number in two digits, so each number keeps its own geometry:
  // 5 gives VTINFO05.DAT.
  EXPECT_EQ(RutaInfoVentana(5), Programa() + QStringLiteral("VTINFO05.DAT"));
  EXPECT_FALSE(LeerInfoVentana(&p));  // missing: the caller's values stay
  EXPECT_EQ(p.AnchosVentana, (std::vector<int>{80, 200, 90}));

  p.IzquierdaVentana = 120;
  p.ArribaVentana = 45;
  p.AnchosVentana = {70, 210, 95};
  ASSERT_TRUE(GrabarInfoVentana(p));
  // The format is plain text, one number to a line ended by CR LF: left, top, then one width per
  // column in column order. The reader depends on that order, as the lines carry no names.
  EXPECT_EQ(prueba::LeerBytes(RutaInfoVentana(5)), "120\r\n45\r\n70\r\n210\r\n95\r\n");
  // Written through a temporary file that replaced it: nothing else is left beside it.
  EXPECT_EQ(QDir(Programa()).entryList({QStringLiteral("*VTINFO*")}, QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("VTINFO05.DAT")});

  // A fresh set of parameters starts from widths 80, 200 and 90, so the values checked next can
  // only have come from the file.
  ParametrosVentana q = Parametros();
  ASSERT_TRUE(LeerInfoVentana(&q));
  EXPECT_EQ(q.IzquierdaVentana, 120);
  EXPECT_EQ(q.ArribaVentana, 45);
  EXPECT_EQ(q.AnchosVentana, (std::vector<int>{70, 210, 95}));

  // Short or damaged: read as far as it goes.
  struct Caso {
    std::string bytes;
    int izquierda, arriba;
    std::vector<int> anchos;
  };
  // Reading stops at the first line that is not a number, and what was not read keeps the caller's
  // value. In the second case "xx" ends it, so 99 never reaches column 3. In the fourth "abc"
  // fails at once, so the valid 20 after it is not taken as the top either. Blanks around a
  // number, bare line feeds and negative numbers are accepted.
  const Caso casos[] = {
      {"300\r\n20\r\n66\r\n", 300, 20, {66, 200, 90}},
      {"300\r\n20\r\n66\r\nxx\r\n99\r\n", 300, 20, {66, 200, 90}},
      {" 7 \n-3\n", 7, -3, {80, 200, 90}},
      {"abc\r\n20\r\n", 0, 0, {80, 200, 90}},
      {"", 0, 0, {80, 200, 90}},
  };
  for (const Caso& c : casos) {
    ASSERT_TRUE(prueba::EscribirBytes(RutaInfoVentana(5), c.bytes));
    ParametrosVentana r = Parametros();
    // The result is not checked, because these cases are about which values survive and not about
    // what a partial read returns.
    LeerInfoVentana(&r);
    EXPECT_EQ(r.IzquierdaVentana, c.izquierda) << c.bytes;
    EXPECT_EQ(r.ArribaVentana, c.arriba) << c.bytes;
    EXPECT_EQ(r.AnchosVentana, c.anchos) << c.bytes;
  }
}

// ---- Row texts ----

TEST_F(ModeloVentanaPrueba, FechasYColumnasCalculadas) {
  // Columns: code, a date, two amounts, a computed column over them.
  ParametrosVentana p;
  // No file path is set: TextoColumnaVentana works on the record passed to it, so this test needs
  // no file.
  p.LargoRegistroVentana = kLargo;
  p.NumColumnasVentana = 5;
  // This layout differs from Registro's: the date field is 10 bytes wide to allow blanks around
  // it, and amounts sit at 20 to 29 and 30 to 39. Column 5 starts at 1, so its own field is the
  // code, which shows up whenever nothing is computed.
  p.InicioColumnaVentana = {1, 10, 20, 30, 1};
  p.LargoColumnaVentana = {9, 10, 10, 10, 9};
  p.FormatosVentana = {QString(), QStringLiteral("FFFFFFFF"), QStringLiteral("######0.00"), QString(), QString()};
  struct Caso {
    std::string fecha, a, b;
    QString formato;
    std::string fechaMostrada, calculada;
  };
  // A computed format reads pattern@a,b,op, where a and b are column numbers counted from 1 and op
  // is + or -. The pattern rounds the result: 10 - 3.3333 = 6.6667 shows as 6.667 with three
  // decimals. A thousands comma is ignored and an empty amount counts as 0, so "1,500" less ""
  // gives 1500. A date with blanks around it is still read, but one of six digits shows as empty.
  const Caso casos[] = {
      {"20240315", "10", "2.5", QStringLiteral("#######.###@3,4,-"), "2024-03-15", "7.5"},
      {" 20240315 ", "10", "2.5", QStringLiteral("#######.###@3,4,+"), "2024-03-15", "12.5"},
      {"202403", "10", "3.3333", QStringLiteral("#######.###@3,4,-"), "", "6.667"},
      {"", "1,500", "", QStringLiteral("#######.##@3,4,-"), "", "1500"},
      {"", "2", "5", QStringLiteral("#######.##@3,4,-"), "", "-3"},
      {"", "2", "5", QStringLiteral("#######.##@3,4,*"), "", "C1"},     // another op: its own field
      {"", "2", "5", QStringLiteral("#######.##@3,9,+"), "", "C1"},     // no column 9
      {"", "2", "5", QStringLiteral("#######.##3,4,+"), "", "C1"},      // not computed
  };
  for (const Caso& c : casos) {
    // Entry 4 is column 5. It must be set before the model is built from p.
    p.FormatosVentana[4] = c.formato;
    ModeloVentana m(p);
    std::string r = RegistroEnBlanco(kLargo);
    FijarCampo(r, {1, 9}, "C1");
    FijarCampo(r, {10, 10}, c.fecha);
    FijarCampo(r, {20, 10}, c.a);
    FijarCampo(r, {30, 10}, c.b);
    EXPECT_EQ(m.TextoColumnaVentana(r, 2, true), c.fechaMostrada) << c.fecha;
    EXPECT_EQ(m.TextoColumnaVentana(r, 3, true), c.a) << "a number pattern shows the stored text";
    EXPECT_EQ(m.TextoColumnaVentana(r, 5, true), c.calculada) << c.formato.toStdString();
    EXPECT_EQ(m.TextoColumnaVentana(r, 5, false), "C1") << "the twin window shows the field";
  }
}

// ---- Picking ----

TEST_F(ModeloVentanaPrueba, ElMismoCodigoDosVecesLlegaDosVeces) {
  // The code is stored with blanks on both sides, to check that CodigoActual returns it trimmed.
  Escribir({Registro("  A1  ", "Uno"), Registro("B2", "Dos")});
  std::vector<QString> etiqueta;
  ParametrosVentana p = Parametros();
  // The callback records each text it is given. The vector is declared before the model, so it
  // outlives the model that holds the callback.
  p.EtiquetaRetornoVentana = [&](const QString& s) { etiqueta.push_back(s); };
  ModeloVentana m(p);
  m.AjustarGeometriaVentana(13);
  QString codigo;
  ASSERT_TRUE(m.CodigoActual(&codigo));
  EXPECT_EQ(codigo, QStringLiteral("A1"));
  m.Responder(codigo);
  m.Responder(codigo);
  // Each answer sends an empty text and then the code. A receiver that reacts only to a change of
  // text would otherwise miss the second pick of the same code.
  EXPECT_EQ(etiqueta, (std::vector<QString>{"", "A1", "", "A1"}));
}

TEST_F(ModeloVentanaPrueba, InformacionDelRegistro) {
  Escribir({Registro("A1", "Cemento gris", "20240102")});
  ModeloVentana m(Parametros());
  m.AjustarGeometriaVentana(13);
  // One line per column, made of its caption, a colon and the field. The date appears as stored,
  // 20240102, although the rows would show it as 2024-01-02.
  EXPECT_EQ(m.TextoInfoVentana(), QStringLiteral(" Código : A1\n Descripción : Cemento gris\n Fecha : 20240102\n"));
}

// ---- Search ----

TEST_F(ModeloVentanaPrueba, BuscarConVueltaYEntreColumnas) {
  Escribir({Registro("A1", "CEMENTO GRIS"), Registro("A2", "Arena fina"), Registro("A3", "Cemento blanco"),
            Registro("B4", "Varilla"), Registro("A5", "cemento")});
  ModeloVentana m(Parametros());
  m.AjustarGeometriaVentana(13);
  // The first option searches backwards and the second looks for the words in any order. The
  // default has both off.
  const OpcionesBusquedaVentana adelante, atras{true, false};
  // Forward from the last record wraps to 1; the current record is never a hit.
  EXPECT_EQ(m.BuscarTextoVentana("cemento", 5, adelante), 1);
  EXPECT_EQ(m.BuscarTextoVentana("cemento", 1, adelante), 3);
  // Record 4 is the only match, but it is also the starting record, so the answer is 0.
  EXPECT_EQ(m.BuscarTextoVentana("varilla", 4, adelante), 0);
  EXPECT_EQ(m.BuscarTextoVentana("cemento", 1, atras), 5);
  EXPECT_EQ(m.BuscarTextoVentana("cemento", 3, atras), 1);
  EXPECT_EQ(m.BuscarTextoVentana("cemento", 6, adelante), 0);  // start past the end
  // A text running over two columns, joined by one blank (reversed when backwards).
  EXPECT_EQ(m.BuscarTextoVentana("B4 VAR", 1, adelante), 4);
  EXPECT_EQ(m.BuscarTextoVentana("VARILLA B4", 1, atras), 4);
  EXPECT_EQ(m.BuscarTextoVentana("VARILLA B4", 1, adelante), 0);
  // Words in any order: the record whose one field holds the most words; the wrap-around
  // range's answer replaces the first range's.
  const OpcionesBusquedaVentana palabras{false, true};
  // The double blank does not add an empty word. Records 3 and 5 hold one of the words and come
  // first from record 2, but record 1, reached after the wrap, holds both and is the answer.
  EXPECT_EQ(m.BuscarTextoVentana("gris  cemento", 2, palabras), 1);
  // Record 3 holds both words and record 5 only one. The wrapped range has nothing to offer, so
  // the first range's answer stays.
  EXPECT_EQ(m.BuscarTextoVentana("blanco cemento", 1, palabras), 3);
  EXPECT_EQ(m.BuscarTextoVentana("zzz", 1, palabras), 0);
  // Accented letters compare through the Windows-1252 upper-casing.
  Escribir({Registro("A1", ACp1252(QStringLiteral("Tubería"))), Registro("A2", "Otro")});
  ModeloVentana n(Parametros());
  n.AjustarGeometriaVentana(13);
  // The search starts at record 2, so record 1 is reached by wrapping around.
  EXPECT_EQ(n.BuscarTextoVentana(ACp1252(QStringLiteral("TUBERÍA")), 2, adelante), 1);
}

// ---- Type-ahead ----

TEST_F(ModeloVentanaPrueba, ListaDeBusquedaDinamica) {
  Escribir({Registro("A1", ACp1252(QStringLiteral("Ángulo")), "20240102"), Registro("A2", "", "20231201"),
            Registro("A3", "arena")});
  ModeloVentana m(Parametros());
  m.AjustarGeometriaVentana(13);
  EXPECT_FALSE(m.ListaBusquedaLlena());  // opening reads only the page
  // The first search fills the list. Positions in it count from 0 and -1 means not found, unlike
  // the record numbers of BuscarTextoVentana, so add 1 to get the record.
  EXPECT_EQ(m.BuscarEnListaBusqueda("ar"), 2);
  EXPECT_TRUE(m.ListaBusquedaLlena());
  // Each line joins the shown texts of the columns after the code, with dates formatted. An empty
  // description leaves no leading blank, so the second line starts with its date and can be found
  // by it.
  EXPECT_EQ(m.ListaBusqueda(), (std::vector<std::string>{ACp1252(QStringLiteral("Ángulo 2024-01-02")), "2023-12-01",
                                                          "arena"}));
  EXPECT_EQ(m.BuscarEnListaBusqueda(ACp1252(QStringLiteral("á"))), 0);
  EXPECT_EQ(m.BuscarEnListaBusqueda("2023"), 1);
  EXPECT_EQ(m.BuscarEnListaBusqueda("A1"), -1);  // the code is not in the list
  EXPECT_EQ(m.BuscarEnListaBusqueda("x"), -1);

  // One column: every line is empty and nothing is ever found.
  ParametrosVentana p = Parametros();
  p.NumColumnasVentana = 1;
  ModeloVentana uno(p);
  uno.AjustarGeometriaVentana(13);
  EXPECT_EQ(uno.BuscarEnListaBusqueda("A"), -1);
  // The list still has one line per record even when all are empty, so a position in it keeps
  // matching a record.
  EXPECT_EQ(uno.ListaBusqueda(), (std::vector<std::string>{"", "", ""}));
}

// ---- Marks ----

TEST_F(ModeloVentanaPrueba, ComandosDeMarcacionSobreElArchivo) {
  struct Caso {
    int comando;
    std::string antes;
    int actual;
    std::string despues;
    bool cambia;
  };
  // Command 1 toggles the current record, 2 marks all, 3 unmarks all and 4 inverts. Command 8
  // marks from the first record to the current one, and 9 from the current one to the last. For
  // example, 9 on row 4 of five gives "...MM". Commands 6 and 7 only show a message, and 0 does
  // nothing.
  const Caso casos[] = {
      {1, ".M...", 2, "....."},  {1, ".....", 3, "..M.."}, {2, ".M...", 1, "MMMMM"},
      {3, "MM.M.", 1, "....."},  {4, "M....", 1, ".MMMM"}, {4, ".....", 2, "MMMMM"},
      {8, ".....", 3, "MMM.."},  {8, ".....", 1, "M...."}, {9, ".....", 4, "...MM"},
      {6, ".M...", 2, ".M..."},  {7, ".M...", 2, ".M..."}, {0, ".M...", 2, ".M..."},
  };
  for (const Caso& c : casos) {
    std::vector<std::string> v;
    for (size_t i = 0; i < c.antes.size(); ++i)
      v.push_back(Registro("C" + std::to_string(i + 1), "Elemento", "", c.antes[i] == 'M' ? 'M' : ' '));
    Escribir(v);
    ParametrosVentana p = Parametros();
    p.MarcarEnVentana = -1;
    // At most five records fit on the first page, so here the row number is also the record
    // number.
    p.RenglonActualVentana = c.actual;
    ModeloVentana m(p);
    m.AjustarGeometriaVentana(13);
    // Forgets the messages of earlier cases, so the message checks below see only what this
    // command showed.
    GuionUsuario::Limpiar();
    m.MarcarRegistrosVentana(c.comando);
    m.CerrarArchivoVentana();
    EXPECT_EQ(Marcas(), c.despues) << "command " << c.comando;
    const bool avisa = c.comando == 6 || c.comando == 7;
    // Commands that touched the marks leave -1, and those that did nothing leave 0.
    EXPECT_EQ(m.MarcasCambiadasVentana(), avisa || c.comando == 0 ? 0 : -1) << "command " << c.comando;
    if (c.comando == 6) EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("La marcación por rango no opera en esta instancia")));
    if (c.comando == 7) EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("La marcación de Iguales no opera en esta instancia")));
    if (avisa) EXPECT_EQ(GuionUsuario::Mostrados().back().estilo, Msg::Exclamacion);
  }
}

TEST_F(ModeloVentanaPrueba, MarcacionPorCriterio) {
  Escribir({Registro("A1", "Cemento gris", "", 'M'), Registro("A2", "Arena"), Registro("B3", ACp1252(QStringLiteral("cemento blanco")))});
  ParametrosVentana p = Parametros();
  p.MarcarEnVentana = -1;
  ModeloVentana m(p);
  m.AjustarGeometriaVentana(13);

  // Every given criterion must occur in its column, both upper-cased.
  std::vector<QString> criterios{"", "CEMENTO", ""};
  m.MarcarRegistrosVentana(5, &criterios);
  EXPECT_EQ(GuionUsuario::UltimoTexto(),
            QStringLiteral("Se encontraron y marcaron 2 registros\n que contienen el patrón de marcación.\n"));
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Marcación por Patrón"));
  m.CerrarArchivoVentana();
  // Record 1 was already marked and still counts, so two records are reported: the ones whose
  // description contains CEMENTO.
  EXPECT_EQ(Marcas(), "M.M");

  // The file was closed so that its bytes could be read, and it has to be open again before the
  // next command.
  m.AbrirArchivoVentana();
  criterios = {"b", "cemento", ""};
  m.MarcarRegistrosVentana(5, &criterios);
  m.CerrarArchivoVentana();
  // Marks are made afresh and not added to the old ones. Record 1 has "cemento" but no B in its
  // code, so it loses the mark it had.
  EXPECT_EQ(Marcas(), "..M");

  // No criterion at all: every record is unmarked and 0 reported.
  m.AbrirArchivoVentana();
  criterios = {"", "", ""};
  m.MarcarRegistrosVentana(5, &criterios);
  EXPECT_TRUE(GuionUsuario::UltimoTexto().startsWith(QStringLiteral("Se encontraron y marcaron 0 registros")));
  m.CerrarArchivoVentana();
  EXPECT_EQ(Marcas(), "...");

  // The criterion dialog cancelled: nothing changes, nothing is said.
  m.AbrirArchivoVentana();
  const size_t dichos = GuionUsuario::Mostrados().size();
  // A null list of criteria stands for the cancelled dialog, which is not the same as a list of
  // empty criteria: that one clears the marks.
  m.MarcarRegistrosVentana(5, nullptr);
  EXPECT_EQ(GuionUsuario::Mostrados().size(), dichos);
}

TEST_F(ModeloVentanaPrueba, AlternarMarcaDeUnRenglon) {
  EscribirSerie(12);
  ParametrosVentana p = Parametros(5);
  p.MarcarEnVentana = -1;
  p.PrimerRegistroVentana = 6;
  ModeloVentana m(p);
  m.AjustarGeometriaVentana(13);
  EXPECT_EQ(m.MarcasCambiadasVentana(), 0);
  // The argument is a row of the page and not a record. The page starts at 6, so row 2 is record
  // 7, and it is entry 1 of the rows read below.
  ASSERT_TRUE(m.AlternarMarcaVentana(2));
  EXPECT_EQ(m.MarcasCambiadasVentana(), -1);
  const auto filas = m.RenglonesPagina(true);
  EXPECT_TRUE(filas[1].negrita);
  EXPECT_FALSE(filas[0].negrita);
  ASSERT_TRUE(m.AlternarMarcaVentana(2));
  m.CerrarArchivoVentana();
  // Two toggles put the byte back as it was, yet the flag stays at -1. It tells that marks were
  // touched, not that they differ now, and it still reaches the result after the file is closed.
  EXPECT_EQ(Marcas(), "............");
  EXPECT_EQ(m.Resultado().MarcasCambiadasVentana, -1);
}

// A file this user may not write: still listed and picked from; marks fail with a message
// and leave every byte; the geometry file that cannot be written keeps its old bytes.
TEST_F(ModeloVentanaPrueba, SinPermisoDeEscritura) {
  EscribirSerie(3);
  // The geometry file must exist before the folder is locked, so that there are old bytes to
  // compare afterwards.
  ASSERT_TRUE(GrabarInfoVentana(Parametros()));
  const std::string antes = prueba::LeerBytes(Ruta());
  const std::string infoAntes = prueba::LeerBytes(RutaInfoVentana(5));
  QFile::setPermissions(Ruta(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  // The geometry file may be written by the user the test becomes: only its folder stops it.
  ASSERT_TRUE(QFile::setPermissions(RutaInfoVentana(5), QFileDevice::Permissions(0x6666)));
  // Without write permission on the folder the temporary file cannot be created, so the save fails
  // before the old file is touched.
  QFile::setPermissions(Programa(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
  {
    // An administrator account ignores permission bits, so the checks run as another user. The
    // block limits that change: it has to end before the folder's permissions are put back.
    prueba::SinPrivilegios usuario(Raiz(), {Datos(), Programa()});
    ASSERT_TRUE(usuario.Vale());
    ParametrosVentana p = Parametros();
    p.MarcarEnVentana = -1;
    ModeloVentana m(p);
    m.AjustarGeometriaVentana(13);
    EXPECT_EQ(m.NumRegistrosVentana(), 3);
    QString codigo;
    EXPECT_TRUE(m.CodigoActual(&codigo));
    // Opening, counting and picking from a read-only file succeed without any message.
    EXPECT_EQ(GuionUsuario::Mostrados().size(), 0u);
    EXPECT_FALSE(m.AlternarMarcaVentana(1));
    m.MarcarRegistrosVentana(2);
    EXPECT_EQ(m.MarcasCambiadasVentana(), 0);
    EXPECT_EQ(GuionUsuario::Mostrados().size(), 2u);  // one message per refused command
    p.IzquierdaVentana = 999;
    EXPECT_FALSE(GrabarInfoVentana(p));
    EXPECT_TRUE(GuionUsuario::UltimoTexto().startsWith(QStringLiteral("No fue posible grabar el archivo ")));
  }
  // Gives the folder its write permission back, so that files in it can be created and removed
  // again.
  QFile::setPermissions(Programa(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(prueba::LeerBytes(Ruta()), antes);
  EXPECT_EQ(prueba::LeerBytes(RutaInfoVentana(5)), infoAntes);
  // Hidden files are listed too, so a leftover temporary file whose name starts with a dot would
  // also be noticed.
  EXPECT_EQ(QDir(Programa()).entryList({QStringLiteral("*VTINFO*")}, QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("VTINFO05.DAT")});
}

// ---- Sort ----

TEST_F(ModeloVentanaPrueba, OrdenarDejaElArchivoOrdenado) {
  Escribir({Registro("C3", "Bloque"), Registro("C1", "Arena"), Registro("C2", "Bloque")});
  ParametrosVentana p = Parametros();
  p.BusquedaDinamicaActiva = -1;
  ModeloVentana m(p);
  m.AjustarGeometriaVentana(13);
  // Fills the list in the old order before the sort. There Arena is at position 1, so finding it
  // at 2 afterwards shows that the list was rebuilt.
  EXPECT_EQ(m.BuscarEnListaBusqueda("Bl"), 0);
  // By description first, then code, descending.
  ASSERT_TRUE(m.OrdenarArchivoVentana({2, 1}, 2));
  const std::string b = prueba::LeerBytes(Ruta());
  EXPECT_EQ(b, Registro("C3", "Bloque") + Registro("C2", "Bloque") + Registro("C1", "Arena"));
  // The type-ahead list follows the new order.
  EXPECT_EQ(m.BuscarEnListaBusqueda("Ar"), 2);
  // Ascending by code.
  ASSERT_TRUE(m.OrdenarArchivoVentana({1, 2}, 1));
  EXPECT_EQ(prueba::LeerBytes(Ruta()), Registro("C1", "Arena") + Registro("C2", "Bloque") + Registro("C3", "Bloque"));
  EXPECT_EQ(m.NumRegistrosVentana(), 3);
  // A direction of 0 is refused, which is what a caller gets when no order was chosen.
  EXPECT_FALSE(m.OrdenarArchivoVentana({1}, 0));
}

// ---- Explore ----

TEST_F(ModeloVentanaPrueba, ExplorarApuntaOtroArchivo) {
  EscribirSerie(3);
  QDir().mkpath(Datos() + QStringLiteral("Otra"));
  const QString otro = Datos() + QStringLiteral("Otra/Obra.PRO");
  std::string b;
  // Four records against three in the first file, so the count alone tells which file is being
  // listed.
  for (int i = 0; i < 4; ++i) b += Registro("X" + std::to_string(i), "Otro");
  ASSERT_TRUE(prueba::EscribirBytes(otro, b));

  ParametrosVentana p = Parametros();
  p.ExtensionExplorarVentana = QStringLiteral("PRO");
  p.PermitirExplorar = -1;
  ModeloVentana m(p);
  m.AjustarGeometriaVentana(13);
  // An empty path is refused and the list stays on its own file.
  EXPECT_FALSE(m.ExplorarArchivoVentana(QString()));
  EXPECT_EQ(m.P().RutaVentana, Ruta());
  EXPECT_FALSE(m.ExplorarArchivoVentana(Datos() + QStringLiteral("NoHay/X.PRO")));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("La carpeta indicada no existe")));
  EXPECT_EQ(m.P().RutaVentana, Ruta());

  // Another kind's name keeps its base, takes the extension and the case the user gave.
  ASSERT_TRUE(m.ExplorarArchivoVentana(Datos() + QStringLiteral("Otra/Obra.CAO")));
  EXPECT_EQ(m.P().RutaVentana, otro);
  // The geometry is adjusted again after every change of file, before the count is read, since the
  // page size depends on the new number of records.
  m.AjustarGeometriaVentana(13);
  EXPECT_EQ(m.NumRegistrosVentana(), 4);
  EXPECT_EQ(m.Resultado().RutaVentana, otro);
  EXPECT_TRUE(m.TituloCompleto().endsWith(QStringLiteral("[") + otro + QStringLiteral("] - 4")));

  // Only the folder has to exist. A file that is not there is accepted and shown as an empty list.
  ASSERT_TRUE(m.ExplorarArchivoVentana(Datos() + QStringLiteral("Otra/Nada")));
  m.AjustarGeometriaVentana(13);
  EXPECT_EQ(m.NumRegistrosVentana(), 0);
}

// ---- Template detail ----

class DetallePlantillas : public ModeloVentanaPrueba {
 protected:
  void SetUp() override {
    // The base SetUp must run first, because the paths below are built from the data folder.
    ModeloVentanaPrueba::SetUp();
    RutasAlmacen().RutaInsumos = Datos() + QStringLiteral("OBRA.ISU");
    std::string insumos;
    for (const auto& [codigo, descripcion] : std::vector<std::pair<std::string, std::string>>{
             {"I1", "Cemento gris"}, {"I2", ACp1252(QStringLiteral("Ladrillo común"))}}) {
      std::string r = RegistroEnBlanco(RegInsumo::Largo);
      FijarCampo(r, CampoDe<TipoRegistro::Insumo>(RegInsumo::Codigo), codigo);
      FijarCampo(r, CampoDe<TipoRegistro::Insumo>(RegInsumo::Descripcion), descripcion);
      insumos += r;
    }
    ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaInsumos, insumos));
    // Indexes the supplies by the 9 bytes from position 1, their code. The file has to be written
    // before this, and the index is shared state that outlives the call.
    IndiceCargar(false, RutasAlmacen().RutaInsumos, RegInsumo::Largo, 1, 9, &IndicesAlmacen().IndiceInsumos);
  }
};

TEST_F(DetallePlantillas, PlantillasDeInsumosConHuecosYUnInsumoQueFalta) {
  std::string t = RegistroEnBlanco(RegDocumento::Largo);
  FijarCampo(t, {1, 9}, "P1");
  // Writes template line i, counted from 1. The code takes 9 bytes and the quantity starts 10
  // bytes after the line's start, which leaves one blank between them.
  auto linea = [&](int i, const std::string& codigo, const std::string& cantidad) {
    const int base = RegDocumento::InicioRenglones + RegDocumento::LargoRenglon * (i - 1);
    FijarCampo(t, {base, 9}, codigo);
    FijarCampo(t, {base + 10, 10}, cantidad);
  };
  linea(1, "I2", "12.5");
  linea(2, "ZZ", "3");
  linea(5, "I1", "100");
  const std::string vacia = [] {
    std::string r = RegistroEnBlanco(RegDocumento::Largo);
    FijarCampo(r, {1, 9}, "P2");
    return r;
  }();
  const QString ruta = Datos() + QStringLiteral("OBRA.PLI");
  ASSERT_TRUE(prueba::EscribirBytes(ruta, t + vacia));

  ParametrosVentana p;
  p.RutaVentana = ruta;
  p.LargoRegistroVentana = RegDocumento::Largo;
  p.NumColumnasVentana = 2;
  p.InicioColumnaVentana = {1, 148};
  p.LargoColumnaVentana = {9, 600};
  // Type 0 templates hold only codes and quantities; descriptions come from the supplies file.
  p.TipoPlantilla = 0;
  ModeloVentana m(p);
  m.AjustarGeometriaVentana(13);
  const auto d = m.LlenarDetalleVentana();
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].codigo, "I2");
  EXPECT_EQ(d[0].descripcion, ACp1252(QStringLiteral("Ladrillo común")));
  EXPECT_EQ(d[0].cantidad, "12.5");
  // A code with no supply keeps its line and quantity and shows a fixed text as its description,
  // so the user can see which one is absent.
  EXPECT_EQ(d[1].descripcion, kInsumoNoEncontrado);
  EXPECT_EQ(d[1].cantidad, "3");
  EXPECT_EQ(d[2].codigo, "I1");
  EXPECT_EQ(d[2].descripcion, "Cemento gris");
  // The detail follows the current record. Record 2 has a code but no lines, so it gives an empty
  // list.
  m.IrARegistroVentana(2);
  EXPECT_TRUE(m.LlenarDetalleVentana().empty());
}

TEST_F(DetallePlantillas, PlantillasDeObra) {
  std::string t = RegistroEnBlanco(RegContrato::Largo);
  FijarCampo(t, {1, 9}, "O1");
  const int base = RegContrato::InicioRenglones + RegContrato::LargoRenglon * 3;
  FijarCampo(t, {base, 9}, "CEN1");
  // Here the line carries its own description: 90 bytes from offset 10, with the quantity at
  // offset 100. No supply has the code CEN1, so the text checked below can only come from the
  // record.
  FijarCampo(t, {base + 10, 90}, "Excavación a mano");
  FijarCampo(t, {base + 100, 10}, "45.2");
  const QString ruta = Datos() + QStringLiteral("OBRA.PLO");
  ASSERT_TRUE(prueba::EscribirBytes(ruta, t));
  ParametrosVentana p;
  p.RutaVentana = ruta;
  p.LargoRegistroVentana = RegContrato::Largo;
  p.NumColumnasVentana = 2;
  p.InicioColumnaVentana = {1, 415};
  p.LargoColumnaVentana = {9, 600};
  p.TipoPlantilla = 1;
  ModeloVentana m(p);
  m.AjustarGeometriaVentana(13);
  const auto d = m.LlenarDetalleVentana();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].codigo, "CEN1");
  EXPECT_EQ(d[0].descripcion, "Excavación a mano");
  EXPECT_EQ(d[0].cantidad, "45.2");
}

}  // namespace
}  // namespace velmara
