// A pick list's column that the user narrows by dragging its caption's edge comes back at
// the width the user left, when the list opens again from the same window: the width the
// list writes into its geometry file at closing is the one it shows next time, narrower
// than the column's caption too. F2 on a row of the list tells each column as the row shows
// it, a column computed from two others too.
#include <QApplication>
#include <QPainter>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "documents/columnas_documento.h"
#include "editor/lienzo_editor.h"
#include "editor/modelo_ventana.h"
#include "editor/ventana_editor.h"
#include "editor/ventana_lista.h"
#include "kernel/archivos.h"
#include "masters/registro_maestros.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "platform/mensajes.h"
#include "tests/apoyo/textos_dibujados.h"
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

// The insumos' list of an exit with the work's quantities: " Restante " is the work's
// quantity less the quantity consumed, a column of no field of its own. F2 on the insumo's
// row says what the row shows: 170 of 200 less 30.
TEST_F(ColumnasLista, F2DiceLoQueMuestraLaColumnaCalculada) {
  Config().CantidadesVentanaInsumos = -1;
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  std::string insumo;
  ASSERT_TRUE(LeerRegistro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, 1, &insumo));
  FijarCampo(insumo, d.Campo(RegInsumo::CantidadObra), "200");
  FijarCampo(insumo, d.Campo(RegInsumo::Salidas), "30");
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaInsumos, insumo));
  VentanaEditor* w = AbrirDesdeMenu<VentanaEditor>(VentanaSalidas, Vista::Ficha, 1, ColumnaRenglon(1, 1));
  ASSERT_NE(w, nullptr);

  QString fila, info;
  EnLaLista(w, [&](Ventana& v) {
    const ParametrosVentana& p = v.Modelo().P();
    ASSERT_EQ(p.TituloVentana, QStringLiteral(" Insumos "));
    const auto restante = std::find(p.TitulosVentana[0].begin(), p.TitulosVentana[0].end(), QStringLiteral(" Restante "));
    ASSERT_NE(restante, p.TitulosVentana[0].end());
    const int c = int(restante - p.TitulosVentana[0].begin()) + 1;
    ASSERT_TRUE(v.Modelo().ColumnaCalculadaVentana(c));
    // What the row writes in that column.
    DispositivoGrabador d;
    {
      QPainter g(&d);
      v.Lienzo()->DibujarRenglonesVentana(g);
    }
    for (const TextoDibujado& t : d.Textos())
      if (t.lugar.center().x() > v.Modelo().XColumna(c) && t.lugar.center().x() < v.Modelo().XColumna(c + 1)) fila = t.texto;
    GuionUsuario::Limpiar();
    QTest::keyClick(v.Lienzo(), Qt::Key_F2);
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
    info = GuionUsuario::Mostrados()[0].texto;
  });
  EXPECT_EQ(fila, QStringLiteral("170"));
  const QStringList lineas = info.split(u'\n');
  EXPECT_TRUE(lineas.contains(QStringLiteral(" Restante : 170"))) << info.toStdString();
  EXPECT_TRUE(lineas.contains(QStringLiteral(" Cant Obra : 200"))) << info.toStdString();
  EXPECT_TRUE(lineas.contains(QStringLiteral(" Consumido : 30"))) << info.toStdString();
  w->close();
  QApplication::processEvents();
}

}  // namespace
}  // namespace velmara::prueba
