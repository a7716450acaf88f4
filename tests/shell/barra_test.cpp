// Picture strips, the main toolbar and the side panel.
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QImage>
#include <QTest>
#include <QLabel>
#include <QPainter>

#include "shell/barra_herramientas.h"
#include "shell/tiras_imagenes.h"
#include "tests/shell/principal_apoyo.h"

namespace velmara {
namespace {

using prueba::EntornoPrincipal;

class TiraPrueba : public prueba::EntornoPrueba {
 protected:
  // A strip of n faces of 20 x 16 pixels, face k (1-based) filled with the grey 10 * k.
  QString Tira(int caras, const QString& nombre = QStringLiteral("tira.bmp")) {
    QImage img(20 * caras, 16, QImage::Format_RGB32);
    for (int k = 1; k <= caras; ++k) {
      QPainter p(&img);
      p.fillRect((k - 1) * 20, 0, 20, 16, QColor(10 * k, 10 * k, 10 * k));
    }
    const QString ruta = Raiz() + nombre;
    img.save(ruta, "BMP");
    return ruta;
  }
  static int Gris(const QLabel& l) { return qRed(l.pixmap().toImage().pixel(5, 5)); }
};

TEST_F(TiraPrueba, CeldasPorColumnaYFila) {
  picPick p;
  QLabel destino;
  // Before Cols and Rows are set nothing is copied.
  ASSERT_TRUE(p.SetPicture(Tira(10)));
  p.CopyCell(1, &destino);
  EXPECT_TRUE(destino.pixmap().isNull());

  p.SetCols(10);
  p.SetRows(1);
  EXPECT_DOUBLE_EQ(p.CellWidth(), 20);
  EXPECT_DOUBLE_EQ(p.CellHeight(), 16);
  p.CopyCell(1, &destino);
  EXPECT_EQ(Gris(destino), 10);
  EXPECT_EQ(destino.size(), QSize(20, 16));
  p.CopyCell(10, &destino);
  EXPECT_EQ(Gris(destino), 100);

  // Five by two: cell 6 is the first face of the second row.
  QImage img(100, 32, QImage::Format_RGB32);
  img.fill(Qt::black);
  QPainter(&img).fillRect(0, 16, 20, 16, QColor(200, 200, 200));
  img.save(Raiz() + QStringLiteral("dos.bmp"), "BMP");
  ASSERT_TRUE(p.SetPicture(Raiz() + QStringLiteral("dos.bmp")));
  p.SetCols(5);
  p.SetRows(2);
  p.CopyCell(6, &destino);
  EXPECT_EQ(Gris(destino), 200);
}

TEST_F(TiraPrueba, ArchivoAusenteAvisaYConservaLaTira) {
  picPick p;
  p.SetCols(10);
  p.SetRows(1);
  ASSERT_TRUE(p.SetPicture(Tira(10)));
  const QString falta = Raiz() + QStringLiteral("no_esta.bmp");
  EXPECT_FALSE(p.SetPicture(falta));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No se encontró el archivo ") + falta));
  EXPECT_FALSE(p.SetPicture(QString()));
  EXPECT_EQ(p.Tira().width(), 200);
}

class BarraPrueba : public EntornoPrincipal {};

TEST_F(BarraPrueba, BotonesEnTresGruposConSusTextos) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  // The strips came from the program's own pictures, copied into the colour scheme.
  EXPECT_TRUE(QFile::exists(Programa() + QStringLiteral("Skin01/tools9f.bmp")));
  EXPECT_TRUE(QFile::exists(Programa() + QStringLiteral("browser.bmp")));
  BarraHerramientas* b = v->Barra();
  const auto& bt = b->BotonesBarra();
  ASSERT_EQ(bt.size(), 10u);
  const int w = int(b->picPickOff().CellWidth());
  ASSERT_GT(w, 0);
  EXPECT_EQ(bt[0].left, 10);
  EXPECT_EQ(bt[2].left, 10 + 2 * w);
  EXPECT_EQ(bt[3].left, 10 + 4 * w);  // one cell of gap before button 4
  EXPECT_EQ(bt[9].left - bt[0].left, 11 * w);
  EXPECT_EQ(b->height(), 8 + int(b->picPickOff().CellHeight()));
  EXPECT_EQ(bt[0].tooltip, QStringLiteral(" Nuevo Almacén [Ctrl+N] "));
  EXPECT_EQ(bt[5].tooltip, QStringLiteral(" Proveedores/Contratistas [Ctrl+P] "));
  EXPECT_EQ(bt[9].tooltip, QStringLiteral(" Ayuda [F1] "));
  EXPECT_EQ(b->imgTool(3)->pos(), QPoint(bt[3].left, 4));
}

TEST_F(BarraPrueba, UnBotonPulsadoEjecutaSuOrdenYVuelveASuCara) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  int insumos = 0;
  RegistrarVentanaDatos(1, [&](bool) { ++insumos; });
  BarraHerramientas* b = v->Barra();
  QImage despues;
  QObject::connect(b, &BarraHerramientas::Orden, b, [&](int) { despues = b->imgTool(3)->pixmap().toImage(); });
  b->PulsarBoton(3);
  EXPECT_EQ(insumos, 1);
  // After the command the button shows its face at rest again.
  EXPECT_EQ(despues, b->picPickOff().Celda(4).toImage());
  EXPECT_NE(b->picPickOn().Celda(4).toImage(), b->picPickOff().Celda(4).toImage());
  // The help button reaches its entry too.
  v->setEnabled(true);
  GuionUsuario::Limpiar();
  b->PulsarBoton(9);
  EXPECT_TRUE(GuionUsuario::SeMostro(kTextoNoDisponible));
}

TEST_F(BarraPrueba, PanelDescriptivoSegunElAltoDeLaVentana) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  PanelDescriptivo* p = v->Panel();
  p->resize(900, 700);
  p->DibujarPanelDescriptivo();
  ASSERT_TRUE(p->PanelCargado());
  EXPECT_EQ(p->lblBrowser(0)->text(), QStringLiteral("Solicitudes "));
  EXPECT_EQ(p->txtBrowser(3)->text(), QStringLiteral("Registro de salida de insumos hacia los centros de costos "));
  EXPECT_EQ(p->txtTool(7)->text(), QStringLiteral("Pagos Mano de Obra"));
  for (int k = 0; k < 8; ++k) EXPECT_TRUE(p->lblBrowser(k)->isVisibleTo(p)) << k;

  // A low window loses its last entries.
  p->resize(900, 300);
  p->DibujarPanelDescriptivo();
  EXPECT_TRUE(p->lblBrowser(0)->isVisibleTo(p));
  EXPECT_FALSE(p->lblBrowser(7)->isVisibleTo(p));
  EXPECT_FALSE(p->txtBrowser(7)->isVisibleTo(p));
  EXPECT_FALSE(p->txtTool(7)->isVisibleTo(p));

  // Only one title is highlighted at a time; an icon frame takes the highlight away.
  p->ResaltarTituloPanel(1);
  p->ResaltarTituloPanel(2);
  EXPECT_EQ(p->TituloResaltado(), 2);
  EXPECT_TRUE(p->lblBrowser(1)->styleSheet().contains(QStringLiteral("252,191,10")));
  EXPECT_TRUE(p->lblBrowser(2)->styleSheet().contains(QStringLiteral("0,68,204")));
  p->ResaltarIconoPanel(0);
  EXPECT_EQ(p->TituloResaltado(), -1);
  EXPECT_EQ(p->IconoEnmarcado(), 0);
  p->RestaurarPanel();
  EXPECT_EQ(p->IconoEnmarcado(), -1);

  // A narrow window: every description stays inside the white area and above the next entry.
  p->resize(420, 700);
  p->DibujarPanelDescriptivo();
  for (int k = 0; k < 8; ++k) {
    const QRect d = p->txtBrowser(k)->geometry();
    EXPECT_LE(d.right(), p->width() - 6) << k;
    if (k < 7) {
      EXPECT_LT(d.bottom(), p->lblBrowser(k + 1)->y()) << k;
    }
  }

  // Too small to leave room: no panel is drawn.
  p->resize(0, 0);
  p->DibujarPanelDescriptivo();
  EXPECT_EQ(p->Dibujo().size(), QSize(420, 700));
}

// On a 1024 x 768 screen the panel is lower than the usual steps need: every entry is
// still there, each title, description and icon above the next one and inside the panel.
TEST_F(BarraPrueba, PanelDescriptivoDeUnaPantallaPequenaConservaTodasLasEntradas) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  PanelDescriptivo* p = v->Panel();
  for (const int alto : {640, 600}) {
    p->resize(1000, alto);
    p->DibujarPanelDescriptivo();
    for (int k = 0; k < 8; ++k) {
      EXPECT_TRUE(p->lblBrowser(k)->isVisibleTo(p)) << alto << " " << k;
      EXPECT_TRUE(p->txtBrowser(k)->isVisibleTo(p)) << alto << " " << k;
      EXPECT_TRUE(p->txtTool(k)->isVisibleTo(p)) << alto << " " << k;
      const QRect d = p->txtBrowser(k)->geometry(), r = p->txtTool(k)->geometry();
      EXPECT_GE(d.height(), p->txtBrowser(k)->fontMetrics().height()) << alto << " " << k;
      EXPECT_LT(d.bottom(), k < 7 ? p->lblBrowser(k + 1)->y() : alto) << alto << " " << k;
      EXPECT_LT(r.bottom(), k < 7 ? p->imgBrowser(k + 1)->y() : alto) << alto << " " << k;
    }
  }
  // A high panel keeps the usual steps.
  p->resize(1000, 900);
  p->DibujarPanelDescriptivo();
  EXPECT_EQ(p->lblBrowser(1)->y() - p->lblBrowser(0)->y(), 74);
  EXPECT_EQ(p->imgBrowser(1)->y() - p->imgBrowser(0)->y(), 80);
}

TEST_F(BarraPrueba, InventarioDesdeElPanelConSuPruebaDeDerechos) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  int inventarios = 0;
  Servicios().MostrarInventario = [&] { ++inventarios; };
  v->Panel()->ElegirOpcion(4);
  EXPECT_EQ(inventarios, 1);
  Operador({});
  v->Panel()->ElegirOpcion(4);
  EXPECT_EQ(inventarios, 1);
  EXPECT_TRUE(GuionUsuario::SeMostro(TextoRechazo(QStringLiteral("INVENTARIO"))));
}

TEST_F(BarraPrueba, ClicsYPasoDelRatonSobreElPanelYLaBarra) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  v->resize(1000, 760);
  v->show();
  std::vector<int> abiertas;
  for (int c : {1, 13}) RegistrarVentanaDatos(c, [&abiertas, c](bool) { abiertas.push_back(c); });
  PanelDescriptivo* p = v->Panel();
  p->DibujarPanelDescriptivo();

  // Entry 3 "Entradas al Almacén": its title, its description and its icon all open it.
  QTest::mouseClick(p->lblBrowser(2), Qt::LeftButton);
  v->setEnabled(true);
  QTest::mouseClick(p->txtBrowser(2), Qt::LeftButton);
  v->setEnabled(true);
  QTest::mouseClick(p->imgBrowser(2), Qt::LeftButton);
  v->setEnabled(true);
  EXPECT_EQ(abiertas, (std::vector<int>{13, 13, 13}));

  QEvent entrar(QEvent::Enter);
  QApplication::sendEvent(p->lblBrowser(4), &entrar);
  EXPECT_EQ(p->TituloResaltado(), 4);
  QApplication::sendEvent(p->imgBrowser(1), &entrar);
  EXPECT_EQ(p->IconoEnmarcado(), 1);
  EXPECT_EQ(p->TituloResaltado(), -1);

  // The toolbar shows its tooltip on passing and runs the command on a click.
  QApplication::sendEvent(v->Barra()->imgTool(3), &entrar);
  EXPECT_EQ(v->Barra()->imgTool(3)->toolTip(), QStringLiteral(" Insumos [Ctrl+I] "));
  QTest::mouseClick(v->Barra()->imgTool(3), Qt::LeftButton);
  EXPECT_EQ(abiertas.back(), 1);
}

// The mouse over the panel, as the window system delivers it: the highlight stays while
// the mouse rests on a title or an icon, and goes when it leaves it, when a dialog or a
// menu comes over it, and when the panel is disabled.
TEST_F(BarraPrueba, ElResaltadoDelPanelSigueAlRatonYSeVaBajoUnaVentana) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  v->resize(1000, 760);
  v->show();
  PanelDescriptivo* p = v->Panel();
  p->DibujarPanelDescriptivo();
  QWindow* w = v->windowHandle();
  ASSERT_NE(w, nullptr);
  auto sobre = [&](QWidget* x, QPoint en = QPoint(6, 6)) { QTest::mouseMove(w, x->mapTo(v, en)); };
  const QPoint fondo = p->mapTo(v, QPoint(3, p->height() - 3));

  sobre(p->lblBrowser(0));
  sobre(p->lblBrowser(0), QPoint(9, 7));
  EXPECT_EQ(p->TituloResaltado(), 0) << "moving over a title keeps it highlighted";
  EXPECT_TRUE(p->lblBrowser(0)->styleSheet().contains(QStringLiteral("0,68,204")));
  sobre(p->imgBrowser(2));
  sobre(p->imgBrowser(2), QPoint(10, 12));
  EXPECT_EQ(p->IconoEnmarcado(), 2);
  EXPECT_EQ(p->TituloResaltado(), -1);
  QTest::mouseMove(w, fondo);
  EXPECT_EQ(p->IconoEnmarcado(), -1);

  // A dialog over the highlighted title.
  sobre(p->lblBrowser(0));
  ASSERT_EQ(p->TituloResaltado(), 0);
  {
    QDialog d(v);
    d.setWindowModality(Qt::ApplicationModal);
    d.show();
    EXPECT_EQ(p->TituloResaltado(), -1) << "a dialog came over it";
    EXPECT_TRUE(p->lblBrowser(0)->styleSheet().contains(QStringLiteral("252,191,10")));
  }
  // A menu over the framed icon.
  sobre(p->imgBrowser(1));
  ASSERT_EQ(p->IconoEnmarcado(), 1);
  {
    QMenu m(v);
    m.addAction(QStringLiteral("Solicitudes"));
    m.popup(p->imgBrowser(1)->mapToGlobal(QPoint(0, 0)));
    QTest::mouseMove(m.windowHandle(), QPoint(5, 5));
    EXPECT_EQ(p->IconoEnmarcado(), -1) << "a menu came over it";
    m.close();
  }
  // The main window disabled while a data window is up.
  sobre(p->lblBrowser(3));
  ASSERT_EQ(p->TituloResaltado(), 3);
  v->setEnabled(false);
  EXPECT_EQ(p->TituloResaltado(), -1);
  v->setEnabled(true);
}

}  // namespace
}  // namespace velmara
