/*
 * Checks the path from the menu entry ClickDesvinculados to the work file and the grid window that
 * list records with an empty Vínculo. The fixture puts a small budget and a store's paths on disk
 * and registers its own widget as the main window. Tests then link the budget in the header, write
 * master files with their indexes, run the menu entry, and read the result from the returned
 * Verifica window. Header, paths, indexes and settings are reached through global accessors, so
 * they must be filled before the click.
 */
#include "tools/desvincula.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QWidget>

#include "budget/sin_vinculo.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/config_impresion.h"
#include "reporting/ventana_informe.h"
#include "tests/apoyo/apoyo.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

namespace velmara {
namespace {

class Desvinculados : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    const QString ppto = Datos() + QStringLiteral("ppto/");
    const QString almacen = Datos() + QStringLiteral("almacen/");
    ASSERT_TRUE(QDir().mkpath(ppto));
    ASSERT_TRUE(QDir().mkpath(almacen));
    base_ = ppto + QStringLiteral("Obra");
    ASSERT_TRUE(prueba::PresupuestoPrueba::Pequeno(base_).Escribir());
    // Must come before any test reads RutasAlmacen(): the master files and the work file all take
    // their paths from this base.
    AsignarRutasAlmacen(almacen + QStringLiteral("ALMACEN"));
    principal_.resize(400, 300);
    FijarVentanaPrincipal(&principal_);
  }
  void TearDown() override {
    // principal_ is a member and dies with the fixture after TearDown, so the registered pointer
    // is cleared while the widget still exists.
    FijarVentanaPrincipal(nullptr);
    EntornoPrueba::TearDown();
  }
  // Masters of code, description and Vínculo; their indexes loaded.
  template <typename R>
  static void Escribir(TipoRegistro tipo, const QString& ruta, IndiceCodigos* indice,
                       const std::vector<std::array<std::string, 3>>& filas) {
    // Rows become fixed-length records of R::Largo bytes, joined in the order given, so the first
    // row is record 1 whatever its code.
    std::string bytes;
    for (const auto& f : filas) {
      std::string r = RegistroEnBlanco(R::Largo);
      FijarCampo(r, Diseno(tipo).Campo(R::Codigo), f[0]);
      FijarCampo(r, Diseno(tipo).Campo(R::Descripcion), f[1]);
      FijarCampo(r, Diseno(tipo).Campo(R::Vinculo), f[2]);
      bytes += r;
    }
    ASSERT_TRUE(prueba::EscribirBytes(ruta, bytes));
    // The index is loaded from the file just written; 1 and 9 are the start and width of the code
    // field.
    IndiceCargar(false, ruta, R::Largo, 1, 9, indice);
  }
  QString base_;
  QWidget principal_;
};

// Without a usable budget the gate's message is all: no work file, no window.
TEST_F(Desvinculados, SinPresupuestoNadaMas) {
  // SetUp wrote a budget to disk, but this test never sets PresupuestoAsociado, so the refusal
  // depends on the header and not on the file.
  EXPECT_EQ(ClickDesvinculados(), nullptr);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No ha elegido el Presupuesto Asociado.")));
  EXPECT_FALSE(QFile::exists(RutasAlmacen().RutaSinVinculo));
  EXPECT_TRUE(principal_.isEnabled());
}

// The menu entry rebuilds the work file and shows "Elementos sin Vínculo" over the disabled
// main window: centres first, each with its description (empty when its code is gone from
// the index), the heading colours, the hidden creation tools; closing enables the main
// window again.
TEST_F(Desvinculados, Ventana) {
  CabeceraAlmacen().PresupuestoAsociado = base_;
  Config().SombrasInformes = -1;
  Config().PrimerPlanoTotales = 0x0000FF;
  Config().PrimerPlanoColumnas = 0x00FF00;
  Config().SegundoPlanoColumnas = 0xEEEEEE;
  Config().FondoInformes = 0xFFFFFF;
  Config().FondoPanel = 0xB0B0B0;  // above 10499999: the label is black
  // Codes are deliberately out of order: I2 is record 1 and I0 record 3, yet the grid must show I0
  // first. I1 carries a Vínculo and must not appear.
  Escribir<RegInsumo>(TipoRegistro::Insumo, RutasAlmacen().RutaInsumos, &IndicesAlmacen().IndiceInsumos,
                      {{"I2", "ARENA", ""}, {"I1", "CEMENTO GRIS", "R1"}, {"I0", "YESO", ""}});
  Escribir<RegCentro>(TipoRegistro::Centro, RutasAlmacen().RutaCentros, &IndicesAlmacen().IndiceCentros,
                      {{"C1", "CIMIENTOS", ""}});
  // A code the index no longer holds.
  IndiceGrabarCodigo(&IndicesAlmacen().IndiceInsumos, 1, "OTRO");
  principal_.show();
  Verifica* v = ClickDesvinculados();
  ASSERT_NE(v, nullptr);
  prueba::CapturarPantalla(QStringLiteral("desvincula"));
  EXPECT_FALSE(principal_.isEnabled());
  EXPECT_EQ(v->windowTitle(), QStringLiteral("Elementos sin Vínculo"));
  EXPECT_EQ(v->Label1()->text(), QStringLiteral("Elementos no vinculados al presupuesto"));
  // 0xB0B0B0 is 11579568, over the 10499999 limit, hence black text.
  EXPECT_EQ(v->Label1()->palette().color(QPalette::WindowText), QColor(Qt::black));
  EXPECT_EQ(v->NumeroListado(), 59);
  // Three records: C1, I0 and I2.
  EXPECT_EQ(prueba::LeerBytes(RutasAlmacen().RutaSinVinculo).size(), 3u * RegSinVinculo::Largo);
  Cuadricula& g = v->Grilla();
  const std::vector<QStringList> esperado = {{" Elemento ", " Descripción ", " Tipo "},
                                             {"C1", "CIMIENTOS", "CENTRO"},
                                             {"I0", "YESO", "INSUMO"},
                                             {"I2", "", "INSUMO"}};
  // Fatal on purpose: the loop below indexes esperado by grid row, so a larger grid would read
  // past its end.
  ASSERT_EQ(g.Rows(), int(esperado.size()));
  ASSERT_EQ(g.Cols(), 3);
  EXPECT_EQ(g.FixedRows(), 1);
  for (int f = 0; f < g.Rows(); ++f)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(g.TextMatrix(f, c), esperado[size_t(f)][c]) << f << "," << c;
  for (int c = 0; c < 3; ++c) {
    const EstiloCelda* e = g.Estilo(0, c);
    ASSERT_NE(e, nullptr) << c;
    // The first two headings take PrimerPlanoTotales and the third PrimerPlanoColumnas; all three
    // share the background SegundoPlanoColumnas.
    EXPECT_EQ(e->ColorTexto, c < 2 ? 0x0000FFu : 0x00FF00u);
    EXPECT_EQ(e->ColorFondo, 0xEEEEEEu);
    EXPECT_TRUE(e->Negrita);
  }
  ASSERT_EQ(v->NumeroBotones(), 6);
  EXPECT_FALSE(v->imgTool(1)->isVisible());
  EXPECT_FALSE(v->imgTool(2)->isVisible());
  // In Qt isVisible() is true only when the parents are shown too, so this also proves that the
  // window is on screen.
  for (int i = 3; i <= 6; ++i) EXPECT_TRUE(v->imgTool(i)->isVisible()) << i;
  EXPECT_EQ(v->BotonesHerramienta()[3].tooltip, QStringLiteral(" Imprimir el informe [Ctrl+P] "));
  // The print tool: the work and the caption as titles, DESVINCU.TXT proposed for an export.
  CabeceraAlmacen().NombreObra = QStringLiteral("EDIFICIO");
  // The script answers the dialog by rejecting it, so the test needs no user. The titles and
  // export name checked below must be set even though printing was cancelled.
  FijarGuionDialogos([](QDialog& d) { d.reject(); });
  v->ImprimirVerificacion();
  FijarGuionDialogos(nullptr);
  EXPECT_EQ(ConfigImpresionActual().Titulos[1], QStringLiteral("EDIFICIO"));
  EXPECT_EQ(ConfigImpresionActual().Titulos[2], QStringLiteral("Elementos sin Vínculo"));
  EXPECT_TRUE(ConfigImpresionActual().ArchivoExportar.endsWith(QStringLiteral("/DESVINCU.TXT")))
      << ConfigImpresionActual().ArchivoExportar.toStdString();
  v->close();
  EXPECT_TRUE(principal_.isEnabled());
}

// An empty work file shows the header and one empty row.
TEST_F(Desvinculados, TodoVinculado) {
  CabeceraAlmacen().PresupuestoAsociado = base_;
  Escribir<RegInsumo>(TipoRegistro::Insumo, RutasAlmacen().RutaInsumos, &IndicesAlmacen().IndiceInsumos,
                      {{"I1", "CEMENTO GRIS", "R1"}});
  Verifica* v = ClickDesvinculados();
  ASSERT_NE(v, nullptr);
  // The heading plus one blank row: the only insumo is linked, and this test writes no centres.
  EXPECT_EQ(v->Grilla().Rows(), 2);
  EXPECT_EQ(v->Grilla().TextMatrix(1, 0), QString());
  v->close();
}

}  // namespace
}  // namespace velmara
