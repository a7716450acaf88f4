// "Jerarquía de Ordenamiento": dragging names, hiding columns, the answer and the layout.
#include <QLabel>
#include <QRadioButton>

#include "editor/dialogo_orden.h"
#include "tests/editor/dialogo_apoyo_test.h"

namespace velmara {
namespace {

using prueba::DialogosEditor;

// Exercises the column-order dialog, which serves both for choosing a sort order and for
// configuring which columns show. Peticion builds the shared request: four titles, a starting
// order of 3, 2, 1, 4 and one hidden column, in either mode. A test picks a name up with
// Arrastrar, drops it with Soltar, toggles it with ClickDerecho and reads Respuesta after closing.
// The layout is checked apart, from given sizes.
PeticionOrden Peticion(bool configurar) {
  PeticionOrden p;
  p.Titulos = {QStringLiteral("Código"), QStringLiteral("Descripción"), QStringLiteral("Unidad"),
               QStringLiteral("Precio")};
  // Column numbers start at 1, so the list opens as Unidad, Descripción, Código, Precio.
  p.Orden = {3, 2, 1, 4};
  // -1 shows a column and 0 hides it. Descripción is second both in the titles and in the starting
  // order.
  p.Visible = {-1, 0, -1, -1};
  p.ModoConfigurarColumnas = configurar;
  return p;
}

TEST_F(DialogosEditor, OrdenArrastraYAcepta) {
  frmOrden d(Peticion(false));
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Jerarquía de Ordenamiento"));
  EXPECT_EQ(d.Etiqueta(0)->text(), QStringLiteral("Unidad"));
  // Sort mode: every name white, hidden flags ignored; a right click does nothing.
  EXPECT_FALSE(d.Nombres()[1].Oculta);
  d.ClickDerecho(1);
  EXPECT_FALSE(d.Nombres()[1].Oculta);
  d.Arrastrar(2);
  EXPECT_EQ(d.Etiqueta(2)->palette().color(QPalette::Window), FondoArrastreOrden());
  // Dropping swaps the two names: 3, 2, 1, 4 becomes 1, 2, 3, 4.
  d.Soltar(0);
  EXPECT_EQ(d.Etiqueta(0)->text(), QStringLiteral("Código"));
  EXPECT_EQ(d.Etiqueta(2)->palette().color(QPalette::Window), FondoNombreOrden(false));
  d.Arrastrar(1);
  d.Soltar(1);  // onto itself
  d.Arrastrar(3);
  d.Soltar(-1);  // outside the names
  d.Descendente()->setChecked(true);
  d.ClickAceptar();
  // 1 is ascending, 2 descending and 0 a cancelled dialog.
  EXPECT_EQ(d.Respuesta().SentidoOrden, 2);
  EXPECT_EQ(d.Respuesta().Orden, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(d.Respuesta().Visible, (std::vector<int>{-1, 0, -1, -1}));  // untouched outside configuration
}

TEST_F(DialogosEditor, OrdenConfiguraColumnasConSusColores) {
  frmOrden d(Peticion(true));
  EXPECT_TRUE(d.Nombres()[1].Oculta);
  EXPECT_EQ(d.Etiqueta(1)->palette().color(QPalette::WindowText), QColor(128, 128, 128));
  d.Arrastrar(1);
  // A swap, not an insertion: 3, 2, 1, 4 becomes 3, 4, 1, 2, with the names between left in place.
  d.Soltar(3);  // the hidden name and its grey move together
  EXPECT_EQ(d.Nombres()[3], (NombreOrden{QStringLiteral("Descripción"), 2, true}));
  EXPECT_EQ(d.Etiqueta(3)->palette().color(QPalette::Window), QColor(192, 192, 192));
  d.ClickDerecho(0);
  d.ClickDerecho(3);
  QTest::keyClick(&d, Qt::Key_Return);
  EXPECT_EQ(d.Respuesta().SentidoOrden, 1);
  EXPECT_EQ(d.Respuesta().Orden, (std::vector<int>{3, 4, 1, 2}));
  // The answer's flags follow the list positions, not the column numbers: Unidad is column 3 but
  // stands first, so hiding it clears the first flag.
  EXPECT_EQ(d.Respuesta().Visible, (std::vector<int>{0, -1, -1, -1}));
}

TEST_F(DialogosEditor, OrdenCanceladoOCerradoDejaElOrden) {
  // Three ways out without accepting. Each one must drop both the swap and the newly hidden name.
  for (int forma = 0; forma < 3; ++forma) {
    frmOrden d(Peticion(true));
    d.Arrastrar(0);
    d.Soltar(1);
    d.ClickDerecho(2);
    if (forma == 0) QTest::keyClick(&d, Qt::Key_Escape);
    if (forma == 1) d.close();  // the close box
    if (forma == 2) d.reject();
    EXPECT_EQ(d.Respuesta().SentidoOrden, 0);
    EXPECT_EQ(d.Respuesta().Orden, Peticion(true).Orden);
    EXPECT_EQ(d.Respuesta().Visible, Peticion(true).Visible);
  }
}

TEST_F(DialogosEditor, OrdenTextosYDisposicion) {
  EXPECT_TRUE(TextoExplicacionOrden(false).startsWith(
      QStringLiteral("En la lista de la izquierda aparecen los NOMBRES de todas las columnas del listado para que")));
  EXPECT_TRUE(TextoExplicacionOrden(false).endsWith(QStringLiteral("para que el listado sea reordenado.")));
  EXPECT_TRUE(TextoExplicacionOrden(true).contains(QStringLiteral("columnas del listado.\r\rPara cambiar")));
  EXPECT_TRUE(TextoExplicacionOrden(true).endsWith(QStringLiteral("haga de nuevo click derecho sobre ella.")));
  EXPECT_EQ(TituloMarcoOrden(false), QStringLiteral(" Ordenar por... "));
  // Few names: at least 4530 twips; many: the frame + 70; the buttons stay under the text.
  const DisposicionOrden poca = CalcularDisposicionOrden(2, 20, 78, 150, 25);
  // 4530 twips at 15 to the pixel are 302 pixels.
  EXPECT_EQ(poca.Alto, 302);
  EXPECT_EQ(poca.ArribaBotones, 78 + 150 + 16);
  const DisposicionOrden mucha = CalcularDisposicionOrden(30, 20, 78, 150, 25);
  // Thirty names have 29 steps of 26 pixels between them (20 of name, 6 of gap), plus the last
  // name and the frame's own margins: 814.
  EXPECT_EQ(mucha.AltoMarco, 20 + 29 * 26 + 20 + 20);
  EXPECT_EQ(mucha.Alto, 8 + mucha.AltoMarco + 70);
  EXPECT_EQ(mucha.ArribaBotones, poca.ArribaBotones);
  const DisposicionOrden larga = CalcularDisposicionOrden(2, 20, 78, 400, 25);
  // Here the text decides: 78 + 400 + 16 puts the buttons at 494, and 25 of button and 16 of
  // margin make 535, above the 302 minimum.
  EXPECT_EQ(larga.Alto, 78 + 400 + 16 + 25 + 16);
  frmOrden d(Peticion(false));
  EXPECT_EQ(d.height(), d.Disposicion().Alto);
  EXPECT_GE(d.height() * 15, kAltoMinimoOrdenTwips);
}

TEST_F(DialogosEditor, PedirOrdenGuionado) {
  Guion<frmOrden>([](frmOrden& d) {
    // Swapping the ends of the first three gives 1, 2, 3, 4, and the direction stays at its
    // opening value, ascending.
    d.Arrastrar(0);
    d.Soltar(2);
    d.ClickAceptar();
  });
  const RespuestaOrden r = PedirOrden(Peticion(false));
  EXPECT_EQ(r.SentidoOrden, 1);
  EXPECT_EQ(r.Orden, (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace velmara
