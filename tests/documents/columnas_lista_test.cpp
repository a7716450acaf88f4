// A pick list's column that the user narrows by dragging its caption's edge comes back at
// the width the user left, when the list opens again from the same window: the width the
// list writes into its geometry file at closing is the one it shows next time, narrower
// than the column's caption too.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <functional>

#include "documents/columnas_documento.h"
#include "editor/lienzo_editor.h"
#include "editor/modelo_ventana.h"
#include "editor/ventana_editor.h"
#include "editor/ventana_lista.h"
#include "kernel/archivos.h"
#include "masters/registro_maestros.h"
#include "tests/apoyo/ventana_menu.h"
#include "tests/documents/ventanas_menu_prueba.h"

namespace velmara::prueba {
namespace {

class ColumnasLista : public VentanasDesdeMenu {
 protected:
  void SetUp() override {
    VentanasDesdeMenu::SetUp();
    Agregar(RutaDocumentosTipo(DocSalidas), RegDocumento::Largo,
            NuevoDocumento("D1", "20240105", {{"A1", "1", "10", "C1", ""}}, "", "E1"));
    CargarIndicesAlmacen(false);
    // The program's own pick windows, shown modally.
    RegistrarVentanasMaestros();
  }

  // Ctrl+Tab in the window's edit box opens its pick list; `accion` runs on the list once it
  // shows, then Esc closes it.
  static void EnLaLista(VentanaEditor* w, const std::function<void(Ventana&)>& accion) {
    int mostrada = 0;
    std::function<void()> esperar = [&] {
      auto* lista = dynamic_cast<Ventana*>(QApplication::activeModalWidget());
      if (!lista || !lista->isVisible()) {
        QTimer::singleShot(0, esperar);  // not shown yet: the next turn of the event loop
        return;
      }
      ++mostrada;
      accion(*lista);
      QTest::keyClick(lista->Lienzo(), Qt::Key_Escape);
    };
    QTimer::singleShot(0, esperar);
    QTest::keyClick(w->Vista()->CajaEnUso(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(mostrada, 1);
  }

  // Drags the right edge of column c in the caption band by `distancia` pixels, as the mouse does.
  static void ArrastrarBorde(Ventana& v, int c, int distancia) {
    QWidget* lienzo = v.Lienzo();
    const int y = 5;
    const int x = v.Modelo().XColumna(c + 1);
    QTest::mousePress(lienzo, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    ASSERT_TRUE(v.Lienzo()->Arrastrando());
    const QPointF hasta(x + distancia, y);
    QMouseEvent mover(QEvent::MouseMove, hasta, lienzo->mapToGlobal(hasta), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(lienzo, &mover);
    QTest::mouseRelease(lienzo, Qt::LeftButton, Qt::NoModifier, hasta.toPoint());
    ASSERT_FALSE(v.Lienzo()->Arrastrando());
  }
};

TEST_F(ColumnasLista, UnaColumnaAngostadaVuelveComoSeDejo) {
  VentanaEditor* w = AbrirDesdeMenu<VentanaEditor>(VentanaSalidas, Vista::Ficha, 1, ColumnaRenglon(1, 1));
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->Logica().Editor().ColumnaActual, ColumnaRenglon(1, 1));

  // The insumos' list: its code column narrowed to 30 pixels, less than " Código " takes.
  std::vector<int> dejados;
  int numero = 0, titulo = 0;
  EnLaLista(w, [&](Ventana& v) {
    ASSERT_EQ(v.Modelo().P().TituloVentana, QStringLiteral(" Insumos "));
    numero = v.Modelo().P().NumeroVentana;
    titulo = QFontMetrics(v.Lienzo()->FuenteTitulos()).horizontalAdvance(QStringLiteral(" Código"));
    const int antes = v.Modelo().AnchoColumna(1);
    ArrastrarBorde(v, 1, 30 - antes);
    EXPECT_EQ(v.Modelo().AnchoColumna(1), 30);
    dejados = v.Modelo().P().AnchosVentana;
  });
  ASSERT_GT(titulo, 30);
  ASSERT_FALSE(dejados.empty());
  EXPECT_EQ(dejados[0], 30);
  std::vector<std::string> lineas;
  ASSERT_TRUE(LeerLineasTexto(RutaInfoVentana(numero), &lineas));
  ASSERT_GE(lineas.size(), 3u);
  EXPECT_EQ(lineas[2], "30");

  // Opened again: every column as it was left.
  EnLaLista(w, [&](Ventana& v) {
    EXPECT_EQ(v.Modelo().P().AnchosVentana, dejados);
    EXPECT_EQ(v.Modelo().AnchoColumna(1), 30);
  });
  EXPECT_FALSE(w->Logica().Editor().CambiosPendientes);
  w->close();
  QApplication::processEvents();
}

}  // namespace
}  // namespace velmara::prueba
