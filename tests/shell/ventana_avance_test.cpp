#include "shell/ventana_avance.h"

#include <gtest/gtest.h>

#include "kernel/avance.h"

#include <QApplication>
#include <QDialog>
#include <QWindow>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include "platform/entorno_ventanas.h"
#include "platform/medidas_ventana.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"

namespace velmara {
namespace {

class Avance : public ::testing::Test {
 protected:
  void SetUp() override { ReiniciarVentanaAvance(); }
  void TearDown() override { ReiniciarVentanaAvance(); }
};

TEST_F(Avance, ProtocoloDeCeroACien) {
  // A task speaks to the process's progress; the window is its view.
  InstalarVentanaAvance();
  ReiniciarAvance();
  MostrarAvance(QStringLiteral("Cargando"), QStringLiteral("Leyendo Insumos..."));
  ProtocoloAvance& v = VentanaAvance();
  ASSERT_TRUE(v.Cargada());
  EXPECT_TRUE(v.Visible());
  EXPECT_EQ(v.Caption(), QStringLiteral("Cargando"));
  EXPECT_EQ(v.Ventana()->windowTitle(), QStringLiteral("Cargando"));
  EXPECT_EQ(v.Titulo(), QStringLiteral("Leyendo Insumos..."));
  EXPECT_EQ(v.Ancho(), 300);
  EXPECT_EQ(v.Final(), 100);
  EXPECT_EQ(v.Center(), -1);
  EXPECT_TRUE(v.Dispuesta());

  for (int i = 0; i <= 100; ++i) AvanceProceso().Paso(i);
  EXPECT_EQ(v.Avance(), 100);
  const auto& h = AvanceRegistrado();
  ASSERT_EQ(h.Avances.size(), 102u);  // the set-up's 0, then 0 to 100
  for (int i = 0; i <= 100; ++i) EXPECT_EQ(h.Avances[size_t(i) + 1], i);
  EXPECT_EQ(h.Captions, QStringList{QStringLiteral("Cargando")});

  AvanceProceso().Cerrar();
  EXPECT_FALSE(v.Cargada());
  EXPECT_EQ(v.Ventana(), nullptr);
  EXPECT_EQ(AvanceRegistrado().Cierres, 1);
  RegistrarVistaAvance(nullptr);
}

TEST_F(Avance, LaBarraCentralSigueAlValorDentroDeLaEscala) {
  MostrarVentanaAvance(QStringLiteral("Prueba"), QStringLiteral("Barra"));
  frmAvanceC& c = FormularioAvanceC();
  ASSERT_EQ(&VentanaAvance(), &c);
  EXPECT_EQ(c.AnchoLibre(), 300 - 38 - 2 * frmAvanceC::AnchoExtremo - 10);
  c.Avance(50);
  EXPECT_EQ(c.AnchoCentral(), c.AnchoLibre() / 2);
  c.Avance(99);
  const int en99 = c.AnchoCentral();
  EXPECT_EQ(en99, c.AnchoLibre() * 99 / 100);
  c.Avance(100);  // the end of the scale leaves the bar as it was
  EXPECT_EQ(c.AnchoCentral(), en99);
  c.Avance(-1);  // so does a value below the scale
  EXPECT_EQ(c.AnchoCentral(), en99);
  c.Avance(10);
  EXPECT_EQ(c.AnchoCentral(), c.AnchoLibre() / 10);

  // A record count as the scale.
  c.Final(400);
  c.Mostrar();
  c.Avance(200);
  EXPECT_EQ(c.AnchoCentral(), c.AnchoLibre() / 2);
}

TEST_F(Avance, LaBarraSeVePintada) {
  MostrarVentanaAvance(QStringLiteral("Prueba"), QStringLiteral("Barra"));
  frmAvanceC& c = FormularioAvanceC();
  c.Avance(90);
  const QImage img = c.Ventana()->grab().toImage();
  // Inside the bar, left of the 90% mark: blue; right of it: the window's background.
  const QWidget* area = nullptr;
  for (QWidget* w : c.Ventana()->findChildren<QWidget*>())
    if (!w->inherits("QLabel")) area = w;
  ASSERT_NE(area, nullptr);
  const QPoint medio = area->geometry().topLeft() + QPoint(6 + frmAvanceC::AnchoExtremo + 20, area->height() / 2);
  const QColor lleno = img.pixelColor(medio);
  EXPECT_GT(lleno.blue(), lleno.red() + 40) << lleno.name().toStdString();
  const QPoint vacio = area->geometry().topLeft() + QPoint(area->width() - 10, area->height() / 2);
  const QColor fondo = img.pixelColor(vacio);
  EXPECT_LT(std::abs(fondo.blue() - fondo.red()), 30) << fondo.name().toStdString();
}

TEST_F(Avance, MarcasDeLaEscala) {
  ProtocoloAvance& v = VentanaAvance();
  MostrarVentanaAvance(QStringLiteral("Prueba"), QString());
  EXPECT_TRUE(v.MarcasDibujadas().empty());
  v.Marcas(-1);
  v.Inicio(0);
  v.Final(100);
  v.Salto(25);
  v.Mostrar();
  const auto& m = v.MarcasDibujadas();
  ASSERT_EQ(m.size(), 5u);
  const char* textos[] = {"0", "25", "50", "75", "100"};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(m[i].texto, QString::fromLatin1(textos[i]));
    EXPECT_EQ(m[i].x, 20 + int(i) * (300 - 40) / 4);
  }
  // This form draws them for any value other than 0; the block form only for -1.
  v.Marcas(1);
  v.Mostrar();
  EXPECT_EQ(v.MarcasDibujadas().size(), 5u);
  frmAvanceW& w = FormularioAvanceW();
  w.Marcas(1);
  w.Salto(25);
  w.Mostrar();
  EXPECT_TRUE(w.MarcasDibujadas().empty());
  w.Marcas(-1);
  w.Mostrar();
  EXPECT_EQ(w.MarcasDibujadas().size(), 5u);
}

TEST_F(Avance, SinCentrarSeQuedaDondeLaPusieron) {
  ProtocoloAvance& v = VentanaAvance();
  MostrarVentanaAvance(QStringLiteral("Prueba"), QString());
  // Centred with its frame counted as it is counted before the window is framed.
  const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
  const QMargins m = MarcoVentanaEstable(*v.Ventana());
  EXPECT_EQ(v.Posicion().x(), pantalla.x() + (pantalla.width() - v.Ancho() - m.left() - m.right()) / 2);
  v.Center(0);
  v.Mover(100, 100);
  v.Mostrar();
  v.Avance(30);
  EXPECT_EQ(v.Posicion(), QPoint(100, 100));
  EXPECT_EQ(v.Ventana()->pos(), QPoint(100, 100));
}

// A caption wider than the 300 pixels of the set-up widens the window so that it shows whole;
// the window then keeps its size and its place through the task's later set-ups, whatever
// their captions and headings, until it closes.
TEST_F(Avance, UnaSolaMedidaConElTituloEntero) {
  InstalarVentanaAvance();
  const QString largo = QStringLiteral(" Comparativo Centros de Costos vs Items ");
  AvanceProceso().Mostrar(largo, QStringLiteral("Calculando Items..."));
  ProtocoloAvance& v = VentanaAvance();
  ASSERT_NE(v.Ventana(), nullptr);
  EXPECT_GT(v.Ancho(), 300);
  EXPECT_GE(v.Ventana()->width(), AnchoParaTitulo(*v.Ventana()));
  const QRect antes = v.Ventana()->geometry();
  AvanceProceso().Mostrar(QStringLiteral("Cargando"), QStringLiteral("Leyendo Insumos..."));
  AvanceProceso().Paso(40);
  EXPECT_EQ(v.Ventana()->geometry(), antes);
  AvanceProceso().Cerrar();
  // Loaded again it starts from the width asked for.
  AvanceProceso().Mostrar(QStringLiteral("Cargando"), QStringLiteral("Leyendo Insumos..."));
  EXPECT_EQ(v.Ancho(), 300);
  AvanceProceso().Cerrar();
  RegistrarVistaAvance(nullptr);
}

TEST_F(Avance, AlCerrarVuelveConLosValoresIniciales) {
  ProtocoloAvance& v = VentanaAvance();
  v.Final(5000);
  v.Titulo(QStringLiteral("Reconstruyendo"));
  ASSERT_TRUE(v.Cargada()) << "writing a slot loads the window";
  EXPECT_FALSE(v.Visible());
  v.Cerrar();
  v.Avance(10);
  EXPECT_TRUE(v.Cargada());
  EXPECT_EQ(v.Final(), 100);
  EXPECT_EQ(v.Titulo(), QString());
}

TEST_F(Avance, FormaDeBloques) {
  frmAvanceW& w = FormularioAvanceW();
  AsignarVentanaAvance(w);
  MostrarVentanaAvance(QStringLiteral("Bloques"), QStringLiteral("Copiando"));
  ASSERT_EQ(w.BloquesQueCaben(), (300 - 40) / 13);  // 20
  w.Avance(50);
  EXPECT_EQ(w.BloquesDibujados(), 10);
  w.Avance(12.5);  // 2.5 blocks round to 2, and earlier blocks stay
  EXPECT_EQ(w.BloquesDibujados(), 10);
  w.Avance(77.5);  // 15.5 blocks round to 16
  EXPECT_EQ(w.BloquesDibujados(), 16);
  w.Avance(100);
  EXPECT_EQ(w.BloquesDibujados(), 20);
  w.Cerrar();
  w.Avance(0);
  EXPECT_EQ(w.BloquesDibujados(), 0);
  ReiniciarVentanaAvance();
  EXPECT_EQ(&VentanaAvance(), &FormularioAvanceC());
}

TEST_F(Avance, UnTituloDeVariasLineasNoAplastaLaBarra) {
  ProtocoloAvance& v = VentanaAvance();
  MostrarVentanaAvance(QStringLiteral("Prueba"), QStringLiteral("uno\ndos\ntres\ncuatro\ncinco"));
  frmAvanceC& c = FormularioAvanceC();
  c.Avance(50);
  EXPECT_GT(c.AnchoCentral(), 0);
  EXPECT_GE(v.Alto(), 95);
}

// The progress window belongs to the window its task speaks for, as a box of that window
// does: a transient of it for the toolkit, a dialog that never takes the keyboard. A window
// of its own (no child of that window), no modal one, shown on the screen with its heading
// once it is set up. (What the window manager does with it: tests/pantalla.)
TEST_F(Avance, EsTransitoriaDeLaVentanaDeLaQueHabla) {
  InstalarVentanaAvance();
  QWidget principal;
  principal.setWindowTitle(QStringLiteral("VELMARA"));
  principal.show();
  FijarVentanaPrincipal(&principal);
  QWidget datos;  // a data window working over the main window
  QDialog dialogo(&principal);  // a modal dialog that starts a task, as the backup's
  struct Caso {
    const char* nombre;
    QWidget* encima;  // what the user works in when the task starts (null: the main window)
    QWidget* dueno;
  };
  const Caso casos[] = {{"main window", nullptr, &principal},
                        {"data window", &datos, &datos},
                        {"modal dialog", &dialogo, &dialogo}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    if (c.encima == &datos) {
      RegistrarVentanaTrabajo(&datos);
      datos.show();
    } else if (c.encima == &dialogo) {
      dialogo.setWindowModality(Qt::ApplicationModal);
      dialogo.show();
    }
    QApplication::processEvents();
    MostrarAvance(QStringLiteral("Backup"), QStringLiteral("Comprimiendo..."));
    QWidget* v = VentanaAvance().Ventana();
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->windowHandle(), nullptr);
    EXPECT_EQ(v->windowHandle()->transientParent(), c.dueno->windowHandle());
    EXPECT_EQ(v->parentWidget(), nullptr);
    EXPECT_EQ(v->windowType(), Qt::Dialog);
    EXPECT_TRUE(v->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_FALSE(v->isModal());
    EXPECT_TRUE(v->windowHandle()->isExposed());
    EXPECT_EQ(VentanaAvance().Titulo(), QStringLiteral("Comprimiendo..."));
    AvanceProceso().Cerrar();
    if (c.encima) c.encima->hide();
  }
  FijarVentanaPrincipal(nullptr);
  RegistrarVistaAvance(nullptr);
}

// While a task holds the user's input back, a box the task itself puts up (a notice it has
// to give, a question it cannot go on without) still takes the user's answer; every other
// window still takes nothing.
TEST_F(Avance, LaCajaDeUnaTareaBloqueadaTomaLaRespuesta) {
  ServicioMensajes* previo = ServicioMensajesRegistrado();
  InstalarServiciosVentanas();
  GuionUsuario::Desactivar();
  QPushButton boton;
  int clics = 0;
  QObject::connect(&boton, &QPushButton::clicked, [&] { ++clics; });
  boton.show();
  bool sinRespuesta = false;
  int respuesta = 0;
  // Once the box is up: a click on the window behind, then Esc on the box; at the next turn
  // the box must be gone.
  QPointer<QMessageBox> caja;
  int fase = 0;
  QTimer vigia;
  vigia.setInterval(0);
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    if (fase == 0) {
      caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (caja.isNull() || !caja->isVisible()) return;
      const QPointF p(5, 5);
      QCoreApplication::postEvent(&boton, new QMouseEvent(QEvent::MouseButtonPress, p, boton.mapToGlobal(p),
                                                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
      QCoreApplication::postEvent(&boton, new QMouseEvent(QEvent::MouseButtonRelease, p, boton.mapToGlobal(p),
                                                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
      QCoreApplication::postEvent(caja, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
      QCoreApplication::postEvent(caja, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
      fase = 1;
    } else if (fase == 1) {
      fase = 2;
      if (caja.isNull() || !caja->isVisible()) return;
      sinRespuesta = true;
      caja->hide();  // nothing got through, not even a close: the box is put away for the test to go on
    }
  });
  {
    BloqueoEntradaAvance bloqueo;
    vigia.start();
    respuesta = MsgBox(QStringLiteral("Desea continuar?"), Msg::SiNo | Msg::Pregunta);
    vigia.stop();
  }
  EXPECT_FALSE(sinRespuesta);
  EXPECT_EQ(respuesta, RespNo);
  EXPECT_EQ(clics, 0);
  GuionUsuario::Activar();
  RegistrarServicioMensajes(previo);
}

}  // namespace
}  // namespace velmara
