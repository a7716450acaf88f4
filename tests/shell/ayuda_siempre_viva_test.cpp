// The help window takes input whatever window is open: left open behind, or asked for with
// F1, it answers clicks and keys while a data window or a report window keeps the main
// window disabled, and while a modal dialog runs; it outlives the dialog it was asked from.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QPushButton>
#include <QStatusBar>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/conexiones.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "platform/dialogo_archivo.h"
#include "platform/documentos_escritorio.h"
#include "platform/ventanas.h"
#include "reporting/ventana_informe.h"
#include "reports/ventana_inventario.h"
#include "shell/barra_herramientas.h"
#include "shell/tiras_imagenes.h"
#include "shell/ventana_ayuda.h"
#include "tests/shell/lo_que_se_lee.h"
#include "tests/shell/principal_apoyo.h"

namespace velmara {
namespace {

class AyudaSiempreViva : public prueba::EntornoAyuda {
 protected:
  void TearDown() override {
    FijarGuionDialogos(nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != ventana.get() && w->isVisible() && w != VentanaAyudaAbierta()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ventana.reset();
    DesconectarPartesPrograma();
    EntornoAyuda::TearDown();
  }
  // The main window shown and active, as the user has it, in a store with one insumo.
  Velmaraf* ArrancarActiva() {
    ConectarPartesPrograma();
    Velmaraf* v = Arrancar();
    if (!v) return nullptr;
    Presentacion().PresentacionTerminada = -1;  // no splash and no assistant at activation
    std::string insumo(size_t(RegInsumo::Largo), ' ');
    FijarCampo(insumo, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Codigo), "A1");
    EXPECT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaInsumos, insumo));
    CargarIndicesAlmacen(false);
    v->resize(1000, 740);
    v->show();
    Activar(v);
    return v;
  }
  static void Activar(QWidget* w) {
    QApplication::setActiveWindow(w);
    w->activateWindow();
    QApplication::processEvents();
  }
  // F1 as the keyboard gives it to the window.
  static void F1(QWidget* w) {
    QTest::keyClick(w->windowHandle(), Qt::Key_F1);
    QApplication::processEvents();
  }
  // The help window answers: enabled with its buttons, a click on "Contenido" (as the mouse
  // gives it to its window) shows the contents, and the keys typed into it reach its find
  // box. The page it showed is put back afterwards.
  static void Responde(const char* donde) {
    SCOPED_TRACE(donde);
    VentanaAyuda* a = VentanaAyudaAbierta();
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isVisible());
    EXPECT_TRUE(a->isEnabled());
    QPushButton* contenido = nullptr;
    for (QPushButton* b : a->findChildren<QPushButton*>()) {
      if (b == a->BotonAtras() || b == a->BotonAdelante()) continue;
      EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
      if (b->text() == QStringLiteral("&Contenido")) contenido = b;
    }
    ASSERT_NE(contenido, nullptr);
    const QString pagina = a->PaginaActual(), seccion = a->SeccionActual();
    const QString indice = BuscarPaginaAyuda(0).ruta;
    const PaginaAyuda otra = BuscarPaginaAyuda(39, QStringLiteral("Configura"));
    ASSERT_NE(otra.ruta, indice);
    ASSERT_TRUE(a->MostrarPagina(otra.ruta, otra.seccion));
    QTest::mouseClick(a->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      contenido->mapTo(a, contenido->rect().center()));
    QApplication::processEvents();
    EXPECT_EQ(a->PaginaActual().toStdString(), indice.toStdString());
    QLineEdit* buscar = a->findChild<QLineEdit*>();
    ASSERT_NE(buscar, nullptr);
    buscar->clear();
    buscar->setFocus();
    for (const char k : {'s', 'a', 'l', 'd', 'o'}) QTest::keyClick(a->windowHandle(), k);
    EXPECT_EQ(buscar->text().toStdString(), "saldo");
    buscar->clear();
    a->MostrarPagina(pagina, seccion);
  }
  // Esc typed into the help window closes it.
  static void EscLaCierra() {
    QPointer<VentanaAyuda> a = VentanaAyudaAbierta();
    ASSERT_TRUE(a);
    QTest::keyClick(a->windowHandle(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!a || !a->isVisible());
  }
};

// A data window (Insumos, Ctrl+I) and a report window (the inventory) keep the main window
// disabled: the help left open behind still answers, and so does the one F1 brings up in
// them, on their own page.
TEST_F(AyudaSiempreViva, ConUnaVentanaDeDatosODeInformeAbierta) {
  Velmaraf* v = ArrancarActiva();
  ASSERT_NE(v, nullptr);
  const struct {
    const char* caso;
    std::function<void()> abrir;
  } casos[] = {
      {"Insumos",
       [v] {
         QTest::keyClick(v->windowHandle(), Qt::Key_I, Qt::ControlModifier);
         QApplication::processEvents();
       }},
      {"Inventario", [] { MostrarVentanaInventario(); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // F1 in the main window; the help stays open behind it.
    F1(v);
    ASSERT_NE(VentanaAyudaAbierta(), nullptr);
    Activar(v);
    GuionUsuario::Limpiar();
    c.abrir();
    QWidget* w = VentanaTrabajoSuperior();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w, v);
    ASSERT_FALSE(v->isEnabled());
    Activar(w);
    Responde("dejada abierta");
    // F1 in the window shows its page in the help, which answers.
    const QString antes = VentanaAyudaAbierta()->PaginaActual() + VentanaAyudaAbierta()->SeccionActual();
    Activar(w);
    F1(w);
    ASSERT_NE(VentanaAyudaAbierta(), nullptr);
    EXPECT_NE((VentanaAyudaAbierta()->PaginaActual() + VentanaAyudaAbierta()->SeccionActual()).toStdString(),
              antes.toStdString());
    Responde("pedida con F1");
    EscLaCierra();
    // F1 again with no help open.
    Activar(w);
    F1(w);
    Responde("abierta con F1");
    EscLaCierra();
    w->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(v->isEnabled());
    Activar(v);
  }
}

// A modal dialog ("Configuracion General"): the help left open behind answers while it
// runs, the help F1 brings up over it answers, and the help stays open and answering once
// the dialog has closed.
TEST_F(AyudaSiempreViva, ConUnDialogoModalAbierto) {
  Velmaraf* v = ArrancarActiva();
  ASSERT_NE(v, nullptr);
  F1(v);
  ASSERT_NE(VentanaAyudaAbierta(), nullptr);
  Activar(v);
  bool corrido = false;
  // The dialog runs modally as the program runs it; the checks run while it is up.
  FijarGuionDialogos([&](QDialog& d) {
    QTimer::singleShot(0, &d, [&] {
      corrido = true;
      EXPECT_EQ(QApplication::activeModalWidget(), &d);
      Responde("dejada abierta");
      Activar(&d);
      F1(&d);
      ASSERT_NE(VentanaAyudaAbierta(), nullptr);
      EXPECT_EQ(QFileInfo(VentanaAyudaAbierta()->PaginaActual()).fileName().toStdString(),
                QFileInfo(BuscarPaginaAyuda(39, d.objectName()).ruta).fileName().toStdString());
      Responde("pedida con F1");
      EscLaCierra();
      Activar(&d);
      F1(&d);
      Responde("abierta con F1");
      // A box over the dialog: the help answers there too.
      QDialog caja(&d);
      QTimer::singleShot(0, &caja, [&] {
        Responde("sobre una caja del diálogo");
        caja.reject();
      });
      caja.exec();
      Responde("de vuelta en el diálogo");
      d.reject();
    });
    d.exec();
  });
  v->EjecutarEntrada(QStringLiteral("mnuConfiguraGeneral"));
  FijarGuionDialogos(nullptr);
  ASSERT_TRUE(corrido);
  QApplication::processEvents();
  Responde("tras cerrar el diálogo");
}

// The tutor left open while the reader follows it: each window of the program the reader
// goes to (the main window, a data window opened from the toolbar, a small window of the
// program) finds the help over it, beside it where the screen leaves the room; a modal box
// stays in front of the help and does not bring it over itself.
TEST_F(AyudaSiempreViva, SeQuedaSobreLaVentanaEnUso) {
  Velmaraf* v = ArrancarActiva();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(v->EjecutarEntrada(QStringLiteral("mnuTutor")));
  VentanaAyuda* a = VentanaAyudaAbierta();
  ASSERT_NE(a, nullptr);
  // A dialog to the window manager, transient of the main window, which it never goes
  // under; no child of it, which is disabled while a data window is open.
  EXPECT_EQ(a->windowType(), Qt::Dialog);
  EXPECT_TRUE(a->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(a->parentWidget(), nullptr);
  EXPECT_EQ(a->windowHandle()->transientParent(), v->windowHandle());
  Activar(v);
  EXPECT_EQ(a->SobreVentana(), v->windowHandle());
  // Insumos from the keyboard, as the tutor's step says.
  QTest::keyClick(v->windowHandle(), Qt::Key_I, Qt::ControlModifier);
  QApplication::processEvents();
  QWidget* insumos = VentanaTrabajoSuperior();
  ASSERT_NE(insumos, nullptr);
  ASSERT_NE(insumos, v);
  Activar(insumos);
  ASSERT_TRUE(a->isVisible());
  EXPECT_EQ(a->SobreVentana(), insumos->windowHandle());
  // A small window of the program in a corner: the help goes beside it.
  QWidget pequena(v, Qt::Window);
  pequena.setGeometry(0, 0, 200, 150);
  pequena.show();
  Activar(&pequena);
  EXPECT_EQ(a->SobreVentana(), pequena.windowHandle());
  EXPECT_FALSE(a->frameGeometry().intersects(pequena.frameGeometry()));
  EXPECT_GE(a->width(), 480);
  // Moved over it by the user, it stays there the next time that window is in use.
  a->move(0, 0);
  Activar(a);
  Activar(&pequena);
  EXPECT_EQ(a->pos(), QPoint(0, 0));
  pequena.close();
  // A dialog in the middle of the screen, where neither side leaves the room: it goes to
  // the screen's edge and the help beside it.
  {
    QDialog medio(insumos);
    const QRect util = medio.screen()->availableGeometry();
    medio.setGeometry(QRect(QPoint(0, 0), QSize(200, 150)).translated(util.center() - QPoint(100, 75)));
    bool visto = false;
    QTimer::singleShot(0, &medio, [&] {
      visto = true;
      Activar(&medio);
      EXPECT_EQ(a->SobreVentana(), medio.windowHandle());
      EXPECT_FALSE(a->frameGeometry().intersects(medio.frameGeometry()));
      EXPECT_TRUE(util.contains(medio.frameGeometry()));
      medio.reject();
    });
    medio.exec();
    EXPECT_TRUE(visto);
  }
  // A small modal dialog in a corner: the help goes beside it and stays in sight.
  {
    QDialog dialogo(insumos);
    dialogo.setGeometry(0, 0, 200, 150);
    bool corrido = false;
    QTimer::singleShot(0, &dialogo, [&] {
      corrido = true;
      Activar(&dialogo);
      EXPECT_EQ(a->SobreVentana(), dialogo.windowHandle());
      EXPECT_FALSE(a->frameGeometry().intersects(dialogo.frameGeometry()));
      // A message box over it: in front of the help, which does not rise over it.
      QMessageBox caja(QMessageBox::Information, QStringLiteral("VELMARA"), QStringLiteral("Aviso"), QMessageBox::Ok,
                       &dialogo);
      QTimer::singleShot(0, &caja, [&] {
        Activar(&caja);
        EXPECT_NE(a->SobreVentana(), caja.windowHandle());
        caja.accept();
      });
      caja.exec();
      dialogo.reject();
    });
    dialogo.exec();
    EXPECT_TRUE(corrido);
  }
  Activar(insumos);
  EXPECT_EQ(a->SobreVentana(), insumos->windowHandle());
  insumos->close();
  QApplication::processEvents();
}

// The tutor left open over the main window stays clear of its menu bar, toolbar and status
// line. What covers the window in use for a while (a file chooser asked for its help, a pick
// list over a data window) leaves the help where it stood once it has closed, whole on the
// screen; while a message box is up over a data window, the help stays over that window
// (its transient, as the window manager stacks it) behind the box.
TEST_F(AyudaSiempreViva, VuelveAlLadoDeLaVentanaEnUso) {
  Velmaraf* v = ArrancarActiva();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(v->EjecutarEntrada(QStringLiteral("mnuTutor")));
  VentanaAyuda* a = VentanaAyudaAbierta();
  ASSERT_NE(a, nullptr);
  Activar(v);
  const QRect util = v->screen()->availableGeometry();
  const auto global = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
  // Over the main window: on its Menú Descriptivo, its menus, toolbar and status line in sight.
  EXPECT_TRUE(global(v->Panel()).contains(a->frameGeometry()));
  EXPECT_FALSE(a->frameGeometry().intersects(global(v->menuBar())));
  EXPECT_FALSE(a->frameGeometry().intersects(global(v->Barra())));
  EXPECT_FALSE(a->frameGeometry().intersects(global(v->statusBar())));
  EXPECT_GE(a->width(), 480);
  const QRect sobrePrincipal = a->geometry();

  // F1 in "Grabar Almacén": the help goes beside the chooser, and back once it has closed.
  {
    QFileDialog d(v);
    PrepararDialogoArchivo(&d, 2, Datos(), QStringLiteral("NUEVO"));
    // Waiting for its answer as the program runs it, at the right edge: the help goes to its
    // left.
    d.setModal(true);
    d.move(util.right() + 1 - d.frameGeometry().width(), util.top());
    d.show();
    Activar(&d);
    F1(&d);
    ASSERT_EQ(VentanaAyudaAbierta(), a);
    EXPECT_NE(a->geometry(), sobrePrincipal);
    d.hide();
    Activar(v);
  }
  EXPECT_EQ(a->geometry(), sobrePrincipal);

  // A data window, and a pick list over it in the middle of the screen.
  QTest::keyClick(v->windowHandle(), Qt::Key_I, Qt::ControlModifier);
  QApplication::processEvents();
  QWidget* insumos = VentanaTrabajoSuperior();
  ASSERT_NE(insumos, v);
  Activar(insumos);
  EXPECT_TRUE(util.contains(a->frameGeometry()));
  const QRect sobreInsumos = a->geometry();
  {
    QDialog lista(insumos);
    lista.setGeometry(QRect(QPoint(0, 0), QSize(300, 60)).translated(util.center() - QPoint(150, 30)));
    bool vista = false;
    QTimer::singleShot(0, &lista, [&] {
      vista = true;
      Activar(&lista);
      EXPECT_FALSE(a->frameGeometry().intersects(lista.frameGeometry()));
      EXPECT_TRUE(util.contains(a->frameGeometry()));
      lista.reject();
    });
    lista.exec();
    EXPECT_TRUE(vista);
  }
  Activar(insumos);
  EXPECT_EQ(a->geometry(), sobreInsumos);

  // A message box over the data window: the help in sight over it, behind the box, and
  // answering again once the box is answered.
  {
    QMessageBox caja(QMessageBox::Question, QStringLiteral("Imprimir Documento"), QStringLiteral("Desea imprimir?"),
                     QMessageBox::Yes | QMessageBox::No, insumos);
    bool vista = false;
    QTimer::singleShot(0, &caja, [&] {
      vista = true;
      Activar(&caja);
      EXPECT_TRUE(a->isVisible());
      EXPECT_EQ(a->windowHandle()->transientParent(), insumos->windowHandle());
      EXPECT_EQ(caja.windowHandle()->transientParent(), insumos->windowHandle());
      EXPECT_NE(a->SobreVentana(), caja.windowHandle());
      EXPECT_EQ(a->geometry(), sobreInsumos);
      caja.reject();
    });
    caja.exec();
    EXPECT_TRUE(vista);
  }
  QApplication::processEvents();
  Activar(insumos);
  EXPECT_TRUE(a->isVisible());
  EXPECT_EQ(a->geometry(), sobreInsumos);
  Responde("tras la caja");
  insumos->close();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Activar(v);
  EXPECT_EQ(a->geometry(), sobrePrincipal);
  EXPECT_EQ(a->windowHandle()->transientParent(), v->windowHandle());
}

// A report whose rows fill its grid, too wide for the help beside it on a 1024x768 screen
// (run in a program of its own, whose screen it sets): F1 puts the help below its rows, the
// window made shorter by whole rows; its strip, headings and the rows shown stay in
// sight, and both windows stay on the screen.
TEST_F(AyudaSiempreViva, SobreUnInformeCuyasFilasLlenanSuCuadriculaEn1024x768) {
  const QString configuracion = Raiz() + QStringLiteral("pantalla.json");
  ASSERT_TRUE(prueba::EscribirBytes(configuracion, "{\"screens\":[{\"name\":\"Pantalla\",\"x\":0,\"y\":0,"
                                                   "\"width\":1024,\"height\":768,\"logicalDpi\":96,"
                                                   "\"logicalBaseDpi\":96,\"dpr\":1}]}"));
  QProcess programa;
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  entorno.remove(QStringLiteral("GTEST_OUTPUT"));
  entorno.remove(QStringLiteral("XML_OUTPUT_FILE"));
  entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + configuracion);
  programa.setProcessEnvironment(entorno);
  programa.setProcessChannelMode(QProcess::ForwardedChannels);
  programa.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_also_run_disabled_tests"),
                  QStringLiteral("--gtest_filter=AyudaSiempreViva.DISABLED_SobreUnInformeLlenoEnSuPantalla")});
  ASSERT_TRUE(programa.waitForFinished(-1));
  EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(programa.exitCode(), 0);
}

// Run only by the test above, in a program whose screen it set.
TEST_F(AyudaSiempreViva, DISABLED_SobreUnInformeLlenoEnSuPantalla) {
  const QRect util = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
  Velmaraf* v = ArrancarActiva();
  ASSERT_NE(v, nullptr);
  Config().DirectorioSkin = QStringLiteral("Skin01");
  ASSERT_TRUE(SembrarImagenesPrograma(QStringLiteral("Skin01")));
  DefinicionInforme d;
  d.Nombre = QStringLiteral("Inventario");
  d.Caption = QStringLiteral("INVENTARIO");
  d.Etiqueta = QStringLiteral("Ordenar por...");
  d.Tira = QStringLiteral("tools3");
  BotonInforme ayuda;
  ayuda.Celda = 13;
  ayuda.Accion = AccionBotonInforme::Ayuda;
  d.Botones = {ayuda};
  d.NumeroListado = 19;
  d.ContextoAyuda = 22;
  d.AnchoMinimo = 300;
  VentanaInforme informe(d);
  informe.Definicion().Listar = [&informe] {
    Cuadricula& g = informe.Grilla();
    g.Rows(400);
    g.Cols(4);
    g.FixedRows(1);
    for (int c = 0; c < 4; ++c) g.ColWidth(c, 200 * 15);
    for (int f = 1; f < 400; ++f)
      for (int c = 0; c < 4; ++c) g.TextMatrix(f, c, QString::number(f * 10 + c).rightJustified(30, u'0'));
    g.TextMatrix(399, 0, QStringLiteral("TOTALES"));
    return true;
  };
  informe.Cargar();
  informe.show();
  Activar(&informe);
  const int filas = informe.FilasMostradas();
  ASSERT_GT(filas, 10);
  ASSERT_LT(filas, 399);  // its rows fill its grid
  F1(&informe);
  VentanaAyuda* a = VentanaAyudaAbierta();
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->isVisible());
  const QStringList cubiertas = prueba::CubiertasPorAyuda(&informe, a);
  EXPECT_TRUE(cubiertas.isEmpty()) << "la ayuda cubre " << cubiertas.join(QStringLiteral(", ")).toStdString();
  EXPECT_FALSE(a->frameGeometry().intersects(informe.Vista()->viewport()->rect().translated(
      informe.Vista()->viewport()->mapToGlobal(QPoint(0, 0)))));
  EXPECT_TRUE(util.contains(a->frameGeometry()));
  EXPECT_TRUE(util.contains(informe.frameGeometry()));
  EXPECT_GE(a->height(), 240);
  EXPECT_GE(a->width(), 480);
  // Fewer rows at a time, as wide as before.
  EXPECT_LT(informe.FilasMostradas(), filas);
  EXPECT_GT(informe.FilasMostradas(), 0);
  EscLaCierra();
  informe.close();
}

// Over the part of a window it may cover (the main window's Menú Descriptivo at 1024x768 and
// at 1280x1024; a document's lower left), the help takes its least reading width at that
// part's outer edge, as tall as the part, its frame inside it.
TEST(AyudaSobreArea, EnElBordeDelAreaYDentroDeElla) {
  const QMargins marco(1, 24, 1, 5);
  const QSize minimo(480, 360);
  for (const QRect area : {QRect(QPoint(88, 82), QPoint(1019, 737)), QRect(QPoint(88, 82), QPoint(1275, 993)),
                           QRect(QPoint(0, 318), QPoint(690, 765))})
    for (const bool izquierda : {false, true}) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(area.width()).arg(izquierda).toStdString());
      const QRect r = AyudaSobreArea(area, minimo, marco, izquierda);
      const QRect conMarco(r.topLeft(), r.size().grownBy(marco));
      EXPECT_TRUE(area.contains(conMarco));
      EXPECT_EQ(izquierda ? conMarco.left() : conMarco.right(), izquierda ? area.left() : area.right());
      EXPECT_EQ(conMarco.top(), area.top());
      EXPECT_EQ(conMarco.bottom(), area.bottom());
      EXPECT_EQ(r.width(), minimo.width());
    }
}

// F1 in "Comandos Varios" (Alt+Enter in a data window) and in the file choosers: the page
// the table gives the chooser's command, or else the page of the window it was opened from
// (the main window, a dialog).
TEST_F(AyudaSiempreViva, F1EnComandosVariosYEnLosSelectoresDeArchivos) {
  Velmaraf* v = ArrancarActiva();
  ASSERT_NE(v, nullptr);
  const auto pagina = [] {
    VentanaAyuda* a = VentanaAyudaAbierta();
    return a ? (QFileInfo(a->PaginaActual()).fileName() + u'#' + a->SeccionActual()).toStdString() : std::string("ninguna");
  };
  QTest::keyClick(v->windowHandle(), Qt::Key_I, Qt::ControlModifier);
  QApplication::processEvents();
  QWidget* insumos = VentanaTrabajoSuperior();
  ASSERT_NE(insumos, v);
  Activar(insumos);
  bool corrido = false;
  FijarGuionDialogos([&](QDialog& d) {
    QTimer::singleShot(0, &d, [&] {
      corrido = true;
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Comandos Varios"));
      Activar(&d);
      F1(&d);
      EXPECT_EQ(pagina(), "ventanas_datos.html#barra");
      CerrarVentanaAyuda();
      d.reject();
    });
    d.exec();
  });
  QTest::keyClick(insumos->windowHandle(), Qt::Key_Return, Qt::AltModifier);
  QApplication::processEvents();
  FijarGuionDialogos(nullptr);
  EXPECT_TRUE(corrido);
  insumos->close();
  QApplication::processEvents();
  ASSERT_TRUE(v->isEnabled());

  // A dialog of the program with its own page.
  QDialog configura(v);
  configura.setObjectName(QStringLiteral("Configura"));
  FijarContextoAyuda(&configura, 39);
  const struct {
    int tipo;
    QWidget* duena;
    const char* pagina;
  } casos[] = {
      {1, v, "principal.html#almacen"},    // Abrir Almacén
      {2, v, "principal.html#almacen"},    // Grabar Almacén
      {5, v, "principal.html#almacen"},    // Eliminar Almacén
      {7, v, "principal.html#almacen"},    // Cambiar Nombre al Almacén
      {16, v, "principal.html#"},          // none of its own: the main window's
      {12, &configura, "configuracion.html#general"},  // none of its own: its dialog's
  };
  // The first help asked for in a new program folder, before its pages are there.
  ASSERT_TRUE(QDir(CarpetaAyuda()).removeRecursively());
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    QFileDialog d(c.duena);
    PrepararDialogoArchivo(&d, c.tipo, Datos(), QString());
    d.show();
    Activar(&d);
    F1(&d);
    EXPECT_EQ(pagina(), c.pagina);
    CerrarVentanaAyuda();
  }
  // The folder chooser of a dialog.
  QFileDialog carpeta(&configura);
  PrepararDialogoCarpeta(&carpeta, QStringLiteral("Carpeta de los Backups"), Datos());
  carpeta.show();
  Activar(&carpeta);
  F1(&carpeta);
  EXPECT_EQ(pagina(), "configuracion.html#general");
  CerrarVentanaAyuda();
}

// F1 in a chooser that proposes a name, then a click back into its name box: the help took the
// keyboard meanwhile, and the name the box shows again is selected, so that what is typed
// replaces it ("CASA", not "NUEVOCASA").
TEST_F(AyudaSiempreViva, ElNombrePropuestoSigueMarcadoAlVolverDeLaAyuda) {
  Velmaraf* v = ArrancarActiva();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("INSUMOS.TXT"), "x"));
  const struct {
    const char* caso;
    std::function<void(QFileDialog*)> preparar;
  } casos[] = {
      {"Grabar Almacén", [this](QFileDialog* d) { PrepararDialogoArchivo(d, 2, Datos(), QStringLiteral("NUEVO")); }},
      {"Importar texto", [this](QFileDialog* d) {
         PrepararDialogoAbrir(d, QStringLiteral("Importar archivo de Texto Delimitado"),
                              QStringLiteral("Archivos de Texto (*.TXT *.txt)"), Datos(), Datos() + QStringLiteral("INSUMOS.TXT"));
       }}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    QFileDialog d(v);
    c.preparar(&d);
    d.show();
    Activar(&d);
    auto* nombre = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(nombre, nullptr);
    const QString propuesto = nombre->text();
    ASSERT_FALSE(propuesto.isEmpty());
    ASSERT_EQ(nombre->selectedText(), propuesto);
    F1(&d);
    VentanaAyuda* a = VentanaAyudaAbierta();
    ASSERT_NE(a, nullptr);
    Activar(a);
    ASSERT_NE(QApplication::focusWidget(), nombre);
    // The click that brings the chooser back lands in the box.
    Activar(&d);
    QTest::mouseClick(nombre, Qt::LeftButton, {}, nombre->rect().center());
    EXPECT_EQ(QApplication::focusWidget(), nombre);
    EXPECT_EQ(nombre->selectedText(), propuesto);
    QTest::keyClicks(nombre, QStringLiteral("CASA"));
    EXPECT_EQ(nombre->text(), QStringLiteral("CASA"));
    // Back by the keyboard and typed into: the next click places the cursor as usual.
    Activar(a);
    Activar(&d);
    EXPECT_EQ(nombre->selectedText(), QStringLiteral("CASA"));
    QTest::keyClick(nombre, Qt::Key_End);
    QTest::mouseClick(nombre, Qt::LeftButton, {}, QPoint(2, nombre->height() / 2));
    EXPECT_TRUE(nombre->selectedText().isEmpty());
    CerrarVentanaAyuda();
    d.hide();
  }
}

}  // namespace
}  // namespace velmara
