/*
 * Checks how a listing's font, size and four margins travel between the global print state and a
 * numbered CFG file in the program folder, and how the PDF name and a text export are prepared.
 * The cases put values in the globals or raw bytes in the file, save or load, then compare the
 * globals, the bytes and the returned flag. Since that state outlives a test, the fixture resets
 * it before and after the body.
 */
#include "reporting/config_impresion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "reporting/exportar_listado.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class ConfigListadoTest : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    ReiniciarImpresion();
  }
  void TearDown() override {
    // Runs before the base teardown, mirroring SetUp. The hooks must go too: the export test's
    // lambdas capture its locals by reference and would dangle once its body returns.
    ReiniciarImpresion();
    EnganchesListado() = {};
    EntornoPrueba::TearDown();
  }
};

TEST_F(ConfigListadoTest, NombreDelArchivo) {
  // The number is padded to three digits, so 7 gives 007.
  EXPECT_EQ(RutaConfigListado(7), Programa() + QStringLiteral("LST007.CFG"));
  EXPECT_EQ(RutaConfigListado(145), Programa() + QStringLiteral("LST145.CFG"));
}

// The PDF's proposed name is the first title as a file name: a title that ends in a point
// gives one point before the extension, never two.
TEST_F(ConfigListadoTest, NombreDelPdfPropuesto) {
  Config().DirectorioDatos = Datos();
  // Characters not fit for a file name go without leaving double spaces, and trailing points and
  // spaces are cut: "Compañía S.A. . " becomes "Compañía S.A" before the extension. A title with
  // nothing left falls back to Listado.
  const struct {
    const char* titulo;
    const char* nombre;
  } casos[] = {
      {"Constructora Andina Ltda.", "Constructora Andina Ltda.pdf"},
      {"  Obra: Torre 2 / Fase 1 ", "Obra Torre 2 Fase 1.pdf"},
      {"Compañía S.A. . ", "Compañía S.A.pdf"},
      {"...", "Listado.pdf"},
      {"", "Listado.pdf"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.titulo);
    // Clears the previous case's titles, so the name can come only from slot 1.
    LimpiarTitulosImpresion();
    ConfigImpresionActual().Titulos[1] = QString::fromUtf8(c.titulo);
    const QString propuesto = ArchivoPdfPropuesto();
    EXPECT_EQ(QFileInfo(propuesto).fileName(), QString::fromUtf8(c.nombre));
    EXPECT_FALSE(propuesto.contains(QStringLiteral("..pdf")));
  }
}

TEST_F(ConfigListadoTest, SinArchivoArial8YMargenesDos) {
  Impresion().FuenteListado = QStringLiteral("Otra");
  // Margins live in slots 1 to 4; slot 0 stays 0 and has no place in the file. The values differ
  // from the defaults, so the 2s below prove that the failed read still set them.
  Impresion().MargenesListado = {0, 1, 1, 1, 1};
  EXPECT_FALSE(LeerConfigListado(7));
  EXPECT_EQ(Impresion().FuenteListado, QStringLiteral("Arial"));
  EXPECT_EQ(Impresion().TamanoFuenteListado, 8);
  EXPECT_EQ(Impresion().MargenesListado, (std::array<double, 5>{0, 2, 2, 2, 2}));
  EXPECT_FALSE(QFile::exists(RutaConfigListado(7)));
}

TEST_F(ConfigListadoTest, GrabarYLeer) {
  Impresion().FuenteListado = QStringLiteral("Courier New");
  Impresion().TamanoFuenteListado = 10;
  Impresion().MargenesListado = {0, 1.5, 2, 0.75, 3};
  ASSERT_TRUE(GrabarConfigListado(45));
  EXPECT_EQ(prueba::LeerBytes(RutaConfigListado(45)), "Courier New\r\n10\r\n1.5\r\n2\r\n0.75\r\n3\r\n");
  // Without this reset the checks below would pass on the values left from saving.
  ReiniciarImpresion();
  EXPECT_TRUE(LeerConfigListado(45));
  EXPECT_EQ(Impresion().FuenteListado, QStringLiteral("Courier New"));
  EXPECT_EQ(Impresion().TamanoFuenteListado, 10);
  EXPECT_EQ(Impresion().MargenesListado, (std::array<double, 5>{0, 1.5, 2, 0.75, 3}));
}

TEST_F(ConfigListadoTest, ValoresSeparadosPorComasOFinesDeLinea) {
  ASSERT_TRUE(prueba::EscribirBytes(RutaConfigListado(3), "Arial,9,1,1.25\n2\n3"));
  EXPECT_TRUE(LeerConfigListado(3));
  EXPECT_EQ(Impresion().TamanoFuenteListado, 9);
  EXPECT_EQ(Impresion().MargenesListado, (std::array<double, 5>{0, 1, 1.25, 2, 3}));
}

TEST_F(ConfigListadoTest, ArchivoCortoSeBorraYLoQueFaltaTomaSuValorInicial) {
  // The 5s match neither the file nor the defaults: the file supplies just the first margin, 1.5,
  // and the 2s after it must come from the defaults.
  Impresion().MargenesListado = {0, 5, 5, 5, 5};
  ASSERT_TRUE(prueba::EscribirBytes(RutaConfigListado(9), "Courier New\r\n12\r\n1.5\r\n"));
  EXPECT_FALSE(LeerConfigListado(9));
  EXPECT_EQ(Impresion().FuenteListado, QStringLiteral("Courier New"));
  EXPECT_EQ(Impresion().TamanoFuenteListado, 12);
  EXPECT_EQ(Impresion().MargenesListado, (std::array<double, 5>{0, 1.5, 2, 2, 2}));
  EXPECT_FALSE(QFile::exists(RutaConfigListado(9)));
}

// A size or a margin out of range, or not a number, takes its default: never an int cast
// of 1e308 nor a margin of infinity.
TEST_F(ConfigListadoTest, ValoresFueraDeRangoTomanSuValorInicial) {
  // The last two cases mark accepted limits: size 1 to 32767, margin 0 to 1000. So 1001 falls back
  // to 2, and 0 is valid as a margin but not as a size.
  const struct {
    const char* tamano;
    const char* margen;
    int tamanoLeido;
    double margenLeido;
  } casos[] = {
      {"1e308", "1e308", 8, 2}, {"-12", "-1", 8, 2},     {"nan", "nan", 8, 2},    {"inf", "-inf", 8, 2},
      {"2147483647", "1001", 8, 2}, {"0", "x", 8, 2},    {"32767", "1000", 32767, 1000}, {"1", "0", 1, 0},
  };
  for (const auto& c : casos) {
    ReiniciarImpresion();
    const std::string texto = std::string("Arial\r\n") + c.tamano + "\r\n" + c.margen + "\r\n1\r\n1\r\n1\r\n";
    ASSERT_TRUE(prueba::EscribirBytes(RutaConfigListado(4), texto));
    // A bad value doesn't fail the read as a missing one does. The other margins are 1, not the
    // default 2, which shows that they survive a bad neighbour.
    EXPECT_TRUE(LeerConfigListado(4)) << texto;
    EXPECT_EQ(Impresion().TamanoFuenteListado, c.tamanoLeido) << texto;
    EXPECT_EQ(Impresion().MargenesListado, (std::array<double, 5>{0, c.margenLeido, 1, 1, 1})) << texto;
  }
}

TEST_F(ConfigListadoTest, GrabarNoDejaArchivosDeTrabajo) {
  RutaConfigListado(1);  // the program folder is seeded on first use
  // Hidden files are listed too, so a leftover work file with a dotted name would show.
  QStringList antes = QDir(Programa()).entryList(QDir::Files | QDir::Hidden);
  ASSERT_TRUE(GrabarConfigListado(1));
  // The second save covers replacing a file that already exists.
  ASSERT_TRUE(GrabarConfigListado(1));
  antes << QStringLiteral("LST001.CFG");
  antes.sort();
  EXPECT_EQ(QDir(Programa()).entryList(QDir::Files | QDir::Hidden, QDir::Name), antes);
}

TEST_F(ConfigListadoTest, GrabarEnCarpetaSinPermisoConservaElArchivo) {
  ASSERT_TRUE(GrabarConfigListado(2));
  const std::string antes = prueba::LeerBytes(RutaConfigListado(2));
  QFile::setPermissions(Programa(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
  bool grabo = true;
  {
    prueba::SinPrivilegios usuario(Raiz(), {Programa()});
    ASSERT_TRUE(usuario.Vale());
    // A changed size makes the new contents differ from the old, so a save that got through would
    // show in the bytes.
    Impresion().TamanoFuenteListado = 14;
    grabo = GrabarConfigListado(2);
  }
  // Restored after the block, once the unprivileged user object is gone.
  QFile::setPermissions(Programa(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_FALSE(grabo);
  EXPECT_EQ(prueba::LeerBytes(RutaConfigListado(2)), antes);
}

TEST_F(ConfigListadoTest, ExportarListadoPreparaLaImpresionYGuardaLosMargenes) {
  Config().MargenesBasesDatos[2] = {1, 1.5, 2, 2.5};
  Config().PaginarInformes = -1;
  CabeceraAlmacen().NombreObra = QStringLiteral("EDIFICIO");
  Cuadricula g;
  bool grabada = false;
  // Stands in for the dialog in the middle of the export, when the configuration is ready but the
  // margins aren't yet stored back.
  EnganchesListado().MostrarDialogoImpresion = [&] {
    const ConfigImpresion& c = ConfigImpresionActual();
    EXPECT_EQ(c.Titulos[3], QStringLiteral("EDIFICIO"));
    EXPECT_EQ(c.Titulos[5], QStringLiteral("PROVEEDORES"));
    EXPECT_EQ(c.ColumnasRepetidas, g.FixedCols() + 2);  // with the code and the name on every strip
    EXPECT_EQ(c.MargenDerecho, 1.5);
    EXPECT_TRUE(c.NumerarPaginas);
    // Rows count from 0, so the last of the 5 rows is 4.
    EXPECT_EQ(c.FilaFinal, 4);
    EXPECT_EQ(g.SelStartRow(), g.SelEndRow());
    ConfigImpresionActual().MargenIzquierdo = 3;  // the user changes a margin
  };
  EnganchesListado().GrabarConfiguracion = [&] { grabada = true; };
  ExportarListadoTexto(3, g, [](Cuadricula& x) { x.Rows(5); x.Cols(2); }, QStringLiteral("Arial"), 9, 20);
  EXPECT_EQ(ConfigImpresionActual().ArchivoExportar, Programa() + QStringLiteral("PROVEEDO.TXT"));
  // The 3 set inside the hook replaces the original 1, which also proves that the hook and its
  // checks ran.
  EXPECT_EQ(Config().MargenesBasesDatos[2][0], 3);
  EXPECT_TRUE(grabada);
  EXPECT_TRUE(QFile::exists(RutaConfigListado(20)));
}

}  // namespace
}  // namespace velmara
