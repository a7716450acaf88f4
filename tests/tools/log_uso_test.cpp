// The usage log's window: the log read whole lines at TAB in both modes, the row's store
// picked, the copies, the print settings, and Esc.
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include "kernel/almacen.h"
#include "kernel/bitacora.h"
#include "kernel/configuracion.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/cuadricula_vista.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/config_impresion.h"
#include "reporting/imprimir_tabla.h"
#include "shell/ciclo_almacen.h"
#include "tests/apoyo/apoyo.h"
#include "tools/ventana_log_uso.h"

namespace velmara::prueba {
namespace {

// Writes usage logs byte by byte and checks what the Huso window makes of them. The fixture puts
// one usable store in the data folder; a test then writes the log with Log, opens the window
// through Cargar or MostrarHuso, and reads the grid, the clipboard, the recorded messages or the
// print settings. The log has to be written before the window loads, because the rows come from
// the file as it stands then. Fila turns a grid row into a vector so that whole rows are compared
// at once.
class LogUso : public EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    Config().FondoInformes = 16777215;  // as the settings file gives it
    // The name holds a comma and a blank, so finding it whole in one cell also shows that only TAB
    // parts the columns.
    obra_ = Datos() + QStringLiteral("OBRA, NUEVA");
    ASSERT_TRUE(EscribirBytes(obra_ + QStringLiteral(".CAO"), "VELMARA 1.83\r\n"));
  }
  void Log(const std::string& bytes) { ASSERT_TRUE(EscribirBytes(RutaLogUso(), bytes)); }
  static std::vector<QString> Fila(Cuadricula& g, int fila) {
    std::vector<QString> t;
    for (int c = 0; c < g.Cols(); ++c) t.push_back(g.TextMatrix(fila, c));
    return t;
  }
  QString obra_;
};

TEST_F(LogUso, LineasEnterasPartidasEnTabulaciones) {
  const std::string ruta = ACp1252(obra_);
  // The five lines have six, three, eight, no and two fields, end in CR LF or a bare LF, and the
  // last has no line end. They give five data rows, which with the titles makes the 6 rows
  // expected.
  Log("Abrir\t" + ruta + "\t2026/01/02\t10:11:12\tPC1\tLUIS\r\n"
      "Grabar\tC:\\OTRA\t2026/01/03\r\n"
      "Eliminar\t/x/A\xD1O\xD1\t2026/01/04\t08:00:00\tPC2\tANA\tEXTRA\tMAS\n"
      "\r\n"
      "Abrir\t" + ruta);
  struct Caso {
    int modo;
    QString caption;
    int columnas;
  };
  for (const Caso& c : {Caso{1, QStringLiteral("Log de Uso"), 6}, Caso{0, QStringLiteral("Historial de Archivos"), 4}}) {
    SCOPED_TRACE(c.modo);
    Huso w(c.modo);
    w.Cargar();
    Cuadricula& g = w.Grilla();
    EXPECT_EQ(w.windowTitle(), c.caption);
    ASSERT_EQ(g.Cols(), c.columnas);
    EXPECT_EQ(g.Rows(), 6);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 0);
    std::vector<QString> titulos = {"Operacion", "Archivo", "Fecha", "Hora", "Equipo", "Usuario"};
    // Mode 0 shows the first four of the same six columns, so titles and rows are cut to the
    // mode's width before comparing.
    titulos.resize(size_t(c.columnas));
    EXPECT_EQ(Fila(g, 0), titulos);
    std::vector<std::vector<QString>> filas = {
        {"Abrir", obra_, "2026/01/02", "10:11:12", "PC1", "LUIS"},
        {"Grabar", "C:\\OTRA", "2026/01/03", "", "", ""},
        {"Eliminar", QStringLiteral("/x/AÑOÑ"), "2026/01/04", "08:00:00", "PC2", "ANA"},
        {"", "", "", "", "", ""},
        {"Abrir", obra_, "", "", "", ""}};
    for (size_t r = 0; r < filas.size(); ++r) {
      // Missing fields are expected as empty cells, and those after the sixth, EXTRA and MAS, are
      // dropped.
      filas[r].resize(size_t(c.columnas));
      EXPECT_EQ(Fila(g, int(r) + 1), filas[r]) << r;
    }
    EXPECT_EQ(g.FontName(), QStringLiteral("Arial"));
    EXPECT_EQ(g.FontSize(), 10);
    EXPECT_GE(w.width(), 700);
    // The strip: six buttons shown (the fonts tool takes no place), from 10 pixels.
    ASSERT_EQ(w.NumeroBotones(), 6);
    EXPECT_EQ(w.imgTool(1)->pos(), QPoint(10, 8));
    EXPECT_EQ(w.imgTool(6)->toolTip(), QStringLiteral(" Ayuda [F1] "));
    EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    w.show();
    CapturarPantalla(QStringLiteral("log_uso_%1").arg(c.modo));
    if (c.modo == 1) {
      PrintGridDlg d(&w);
      d.show();
      CapturarPantalla(QStringLiteral("log_uso_imprimir"));
    }
  }
}

TEST_F(LogUso, LogVacioMuestraUnaFilaVacia) {
  Log("");
  Huso w(1);
  w.Cargar();
  // With no lines at all the grid still keeps one blank row under the titles.
  EXPECT_EQ(w.Grilla().Rows(), 2);
  EXPECT_EQ(w.Grilla().Cols(), 6);
  EXPECT_EQ(Fila(w.Grilla(), 1), std::vector<QString>(6));
}

// Only a store that is there and can be used is picked; a path that is gone is said not to
// be found, a blank one does nothing and says nothing.
TEST_F(LogUso, AbrirLaFilaYCopiarSuRuta) {
  // Row 1 is a missing path between blanks, row 2 a blank path, row 3 the real store with a blank
  // after it. The expected texts have no blanks around the path, so it must be trimmed before use.
  Log("Abrir\t /no/esta \t2026/01/02\r\nAbrir\t\t2026/01/02\r\nGrabar\t" + ACp1252(obra_) + " \t2026/01/02\r\n");
  Huso w(1);
  w.Cargar();
  Cuadricula& g = w.Grilla();
  // A marker value: if a refused row picked anything, even an empty path, it would change.
  Almacen().AlmacenElegido = QStringLiteral("ANTES");
  // Row 1 gives two messages, one from each call, and row 2 none; hence the count of 2 after the
  // loop and row 1's path still in the clipboard.
  for (int fila : {1, 2}) {
    g.Row(fila);
    w.AbrirProyecto();
    w.CopiarRuta();
    EXPECT_EQ(Almacen().AlmacenElegido, QStringLiteral("ANTES"));
  }
  // The first path: not found, and copied all the same.
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 2u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, QStringLiteral("No se encontró el almacén /no/esta"));
  EXPECT_EQ(GuionUsuario::Mostrados()[0].estilo, Msg::Exclamacion);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("/no/esta"));
  g.Row(3);
  w.CopiarRuta();
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("El nombre de la carpeta se copió en el portapapeles"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), obra_);
  // Shown first, because a window that was not visible would pass the closing check below whatever
  // the key did.
  w.show();
  QKeyEvent abrir(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
  QCoreApplication::sendEvent(w.Vista(), &abrir);
  EXPECT_EQ(Almacen().AlmacenElegido, obra_);
  EXPECT_FALSE(w.isVisible());

  GuionUsuario::Limpiar();
  w.CopiarTabla();
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("La tabla se copió en el portapapeles"));
}

// Printing sets the log's own titles, margins, export file and credit; the margins of
// the listings are not touched.
TEST_F(LogUso, ImprimirConSusTitulos) {
  Log("Abrir\t/a\t2026/01/02\r\nAbrir\t/b\t2026/01/02\r\n");
  Huso w(0);
  w.Cargar();
  const auto antes = Impresion().MargenesListado;
  // The print is cancelled, yet the settings checked below are already in place by then.
  GuionUsuario::Responder(RespCancelar, QStringLiteral("Imprimir Tabla"));
  // Row 2 is made current so that the last check can tell that printing leaves the selection where
  // it was.
  w.Grilla().Row(2);
  w.ImprimirLog();
  const ConfigImpresion& c = ConfigImpresionActual();
  EXPECT_EQ(c.Titulos[1], QStringLiteral("Historial de Archivos"));
  EXPECT_EQ(c.Titulos[2], QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
  EXPECT_EQ(c.Titulos[3], QString());
  EXPECT_EQ(c.MargenIzquierdo, 2);
  EXPECT_EQ(c.MargenInferior, 2);
  EXPECT_EQ(c.ArchivoExportar, CarpetaPrograma() + QStringLiteral("HISTORIAL.TXT"));
  EXPECT_EQ(c.Creditos, QStringLiteral("VELMARA 1.8, www.velmara.example"));
  EXPECT_TRUE(c.ArchivoLogo.isEmpty());
  EXPECT_EQ(Impresion().MargenesListado, antes);
  EXPECT_EQ(w.Grilla().Row(), 2);
}

// Esc closes the modal window with nothing picked, whatever was picked before.
TEST_F(LogUso, EscapeNoEligeNada) {
  Log("Abrir\t" + ACp1252(obra_) + "\r\n");
  Almacen().AlmacenElegido = QStringLiteral("DE ANTES");
  CicloAlmacen().ModoLogUso = 1;
  bool visto = false;
  // ASSERT_NE leaves only the lambda when it fails, so visto, set after it, is what tells the test
  // that the right window opened.
  FijarGuionDialogos([&](QDialog& d) {
    auto* w = qobject_cast<Huso*>(&d);
    ASSERT_NE(w, nullptr);
    visto = true;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Log de Uso"));
    QTest::keyClick(w->Vista(), Qt::Key_Escape);
  });
  MostrarHuso();
  // The script holds visto by reference and must not outlive this test.
  FijarGuionDialogos(nullptr);
  EXPECT_TRUE(visto);
  EXPECT_TRUE(Almacen().AlmacenElegido.isEmpty());
}

}  // namespace
}  // namespace velmara::prueba
