// The real boxes behind MsgBox and InputBox: whose child they are, and where the keyboard
// goes once they close.
#include "platform/ventanas.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/seleccion_caja.h"
#include "tests/apoyo/apoyo.h"

namespace velmara::prueba {
namespace {

// A window with one field, shown and active.
struct VentanaConCampo {
  QDialog ventana;
  QLineEdit* campo = new QLineEdit(&ventana);
  explicit VentanaConCampo(const QString& titulo) {
    ventana.setWindowTitle(titulo);
    (new QVBoxLayout(&ventana))->addWidget(campo);
  }
  void Activar() {
    ventana.show();
    ventana.activateWindow();
    campo->setFocus();
    QApplication::processEvents();
  }
};

class CajasReales : public EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    InstalarServiciosVentanas();
    GuionUsuario::Desactivar();
  }
  void TearDown() override {
    GuionUsuario::Activar();
    RegistrarServicioMensajes(previo_);
    FijarVentanaPrincipal(nullptr);
    EntornoPrueba::TearDown();
  }
  // Closes the next box as soon as it is up, noting the window it belongs to and whether
  // it is wide enough for its caption.
  void CerrarAlAbrir(QWidget** padre, bool* tituloEntero = nullptr, const QString& captura = QString()) {
    QTimer::singleShot(0, [padre, tituloEntero, captura] {
      QWidget* caja = QApplication::activeModalWidget();
      ASSERT_NE(caja, nullptr);
      if (!captura.isEmpty()) CapturarPantalla(captura);
      *padre = caja->parentWidget();
      if (tituloEntero) *tituloEntero = caja->width() >= AnchoParaTitulo(*caja);
      if (auto* m = qobject_cast<QMessageBox*>(caja)) m->defaultButton()->click();
      else if (auto* d = qobject_cast<QDialog*>(caja)) d->reject();
    });
  }
  ServicioMensajes* previo_ = ServicioMensajesRegistrado();
};

// A box asked from a working window over the disabled main window is that window's child,
// and the field that had the keyboard has it again afterwards; the input box too.
TEST_F(CajasReales, LaCajaEsDeLaVentanaActivaYDevuelveElFoco) {
  VentanaConCampo principal(QStringLiteral("Principal"));
  principal.Activar();
  FijarVentanaPrincipal(&principal.ventana);
  principal.ventana.setEnabled(false);
  VentanaConCampo trabajo(QStringLiteral("Insumos"));
  trabajo.Activar();
  ASSERT_EQ(QApplication::activeWindow(), &trabajo.ventana);

  principal.ventana.resize(900, 700);
  trabajo.ventana.resize(600, 400);
  trabajo.ventana.move(150, 150);
  QWidget* padre = nullptr;
  CerrarAlAbrir(&padre, nullptr, QStringLiteral("caja_sobre_ventana"));
  EXPECT_EQ(MsgBox(QStringLiteral("No se encontró"), Msg::Aceptar), RespAceptar);
  EXPECT_EQ(padre, &trabajo.ventana);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &trabajo.ventana);
  EXPECT_EQ(QApplication::focusWidget(), trabajo.campo);

  padre = nullptr;
  CerrarAlAbrir(&padre);
  bool aceptado = true;
  EXPECT_EQ(InputBox(QStringLiteral("Reemplazar por"), QString(), QString(), &aceptado), QString());
  EXPECT_FALSE(aceptado);
  EXPECT_EQ(padre, &trabajo.ventana);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), trabajo.campo);

  // With no window of ours active, the main window is the owner.
  trabajo.ventana.hide();
  principal.ventana.setEnabled(true);
  principal.Activar();
  padre = nullptr;
  CerrarAlAbrir(&padre);
  MsgBox(QStringLiteral("Aviso"), Msg::Aceptar);
  EXPECT_EQ(padre, &principal.ventana);
}

// A box with a short text and a long caption is as wide as the caption needs, and so is
// an input box.
TEST_F(CajasReales, LaCajaNoCortaSuTitulo) {
  VentanaConCampo principal(QStringLiteral("Principal"));
  principal.Activar();
  QWidget* padre = nullptr;
  bool entero = false;
  CerrarAlAbrir(&padre, &entero, QStringLiteral("caja_titulo_largo"));
  MsgBox(QStringLiteral("Fecha errada"), Msg::Aceptar | Msg::Exclamacion,
         QStringLiteral("Fecha de corte no válida para el inventario de almacén"));
  EXPECT_TRUE(entero);
  entero = false;
  CerrarAlAbrir(&padre, &entero);
  InputBox(QStringLiteral("Código"), QStringLiteral("Recodificación de registros marcados del archivo"));
  EXPECT_TRUE(entero);
}

// A box that goes away while it has the keyboard (its window closing, the file chooser
// taking its name box down) loses the focus while it is destroyed: the selection it shows
// is left alone then, and nothing breaks.
TEST_F(CajasReales, UnaCajaQueSeVaConElFocoNoRompeNada) {
  VentanaConCampo v(QStringLiteral("Cajas"));
  auto* varias = new QPlainTextEdit(QStringLiteral("uno dos"), &v.ventana);
  v.ventana.layout()->addWidget(varias);
  SeleccionarAlEntrarEnCajas(&v.ventana);
  v.Activar();
  varias->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(varias->textCursor().hasSelection());
  delete varias;
  v.campo->setText(QStringLiteral("tres"));
  v.campo->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(v.campo->selectedText(), QStringLiteral("tres"));
  delete v.campo;
  QApplication::processEvents();
}

// A box that shows a path breaks its lines only where its text does, on a 1024 and a 1280
// screen: the combination's success box keeps "[... .ZIP]" on its first line, whole; a long
// line without a path still keeps to a box of a reasonable width on the large screen.
TEST_F(CajasReales, UnaRutaNoSeParteEnLaCaja) {
  const QString ruta = QStringLiteral("/home/administrador/Documentos/obras/edificio central/respaldos/FUENTE_20261216");
  const QString texto = QStringLiteral("Se han combiando los datos de la copia de seguridad [%1.ZIP]\n"
                                       "con el almacén [%2]\n")
                            .arg(ruta, QStringLiteral("/home/administrador/Documentos/obras/edificio central/OBRA"));
  for (const int pantalla : {1024, 1280}) {
    SCOPED_TRACE(pantalla);
    const auto real = CrearCajaMensaje(texto, Msg::Aceptar | Msg::Informacion, QStringLiteral("VELMARA"), nullptr, pantalla);
    QMessageBox& caja = *real;
    caja.show();
    QApplication::processEvents();
    auto* etiqueta = caja.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(etiqueta, nullptr);
    QStringList partidas;
    // Laid out at its width, each line takes the height it takes with no width limit.
    for (const QString& linea : texto.split(u'\n')) {
      etiqueta->setText(linea);
      if (etiqueta->heightForWidth(etiqueta->width()) > etiqueta->heightForWidth(100000)) partidas << linea;
    }
    EXPECT_TRUE(partidas.isEmpty()) << "broken in two: " << partidas.join(QStringLiteral(" | ")).toStdString();
    EXPECT_LE(caja.width(), pantalla);
    EXPECT_TRUE(caja.rect().contains(etiqueta->geometry()));
    caja.close();
  }
  // Words alone on a large screen: no wider than before.
  const QString largo = QString(QStringLiteral("palabra ")).repeated(40);
  const auto caja = CrearCajaMensaje(largo, Msg::Aceptar | Msg::Informacion, QStringLiteral("VELMARA"), nullptr, 1280);
  caja->show();
  QApplication::processEvents();
  EXPECT_LE(caja->width(), 1280 - 480);
  caja->close();
}

// A long question whose words hold no path (an insumo's name with a fraction and an inch
// mark) shows whole in the box MsgBox shows, on a 1024 and a 1280 screen, wrapped between
// its words where it is wider than the box: its label lies inside the box and is as high
// as its wrapped lines, and every word fits its width.
TEST_F(CajasReales, UnaPreguntaLargaSeVeEntera) {
  const QString texto = QStringLiteral(
      "La cantidad a ingresar del insumo [000000003] VARILLA CORRUGADA 1/2\" x 6 m hace que se sobrepase el "
      "presupuesto de 1,250 [UND]\n\nLa cantidad restante por ingresar según el presupuesto es de 34.5 [UND]\n\n"
      "Desea grabar el documento de todos modos?\n");
  for (const int pantalla : {1024, 1280}) {
    SCOPED_TRACE(pantalla);
    const auto caja = CrearCajaMensaje(texto, Msg::SiNo | Msg::Pregunta, QStringLiteral("VELMARA"), nullptr, pantalla);
    caja->show();
    QApplication::processEvents();
    auto* etiqueta = caja->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(etiqueta, nullptr);
    EXPECT_LE(caja->width(), pantalla);
    EXPECT_TRUE(caja->rect().contains(etiqueta->geometry()))
        << "label " << etiqueta->geometry().right() << " in a box " << caja->width() << " wide";
    EXPECT_LE(etiqueta->heightForWidth(etiqueta->width()), etiqueta->height());
    const QFontMetrics fm(etiqueta->font());
    for (const QString& palabra : texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
      EXPECT_LT(fm.horizontalAdvance(palabra), etiqueta->contentsRect().width()) << palabra.toStdString();
    caja->close();
  }
}

// A dialog that takes the keyboard gives it back to the window that had it: its keys work
// again without a click, even when the field that had it is gone.
TEST_F(CajasReales, ElFocoVuelveTrasUnDialogo) {
  VentanaConCampo principal(QStringLiteral("Principal"));
  principal.Activar();
  {
    FocoDevuelto foco;
    VentanaConCampo ajustes(QStringLiteral("Configuración"));
    ajustes.Activar();
    ASSERT_EQ(QApplication::activeWindow(), &ajustes.ventana);
  }
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &principal.ventana);
  EXPECT_EQ(QApplication::focusWidget(), principal.campo);

  {
    FocoDevuelto foco;
    VentanaConCampo ajustes(QStringLiteral("Configuración"));
    ajustes.Activar();
    delete principal.campo;  // rebuilt while the dialog was up
    principal.campo = nullptr;
  }
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &principal.ventana);
  EXPECT_EQ(QApplication::focusWidget(), &principal.ventana);
}

// A letter typed in a box answers with the button it names, alone or with Alt, as the
// platform's own boxes take it; a letter that names none leaves the box waiting.
TEST_F(CajasReales, LaLetraDeUnBotonLoPulsa) {
  VentanaConCampo principal(QStringLiteral("Principal"));
  principal.Activar();
  FijarVentanaPrincipal(&principal.ventana);
  const struct {
    int estilo;
    Qt::Key tecla;
    Qt::KeyboardModifiers modificadores;
    int respuesta;  // 0: the box stays up
  } casos[] = {
      {Msg::SiNoCancelar, Qt::Key_N, Qt::NoModifier, RespNo},
      {Msg::SiNoCancelar, Qt::Key_S, Qt::ShiftModifier, RespSi},
      {Msg::SiNo, Qt::Key_N, Qt::AltModifier, RespNo},
      {Msg::SiNo, Qt::Key_C, Qt::NoModifier, 0},
      {Msg::SiNo, Qt::Key_N, Qt::ControlModifier, 0},
      {Msg::AbortarReintentarIgnorar, Qt::Key_A, Qt::NoModifier, RespAbortar},
      {Msg::AbortarReintentarIgnorar, Qt::Key_R, Qt::NoModifier, RespReintentar},
      {Msg::AbortarReintentarIgnorar, Qt::Key_O, Qt::NoModifier, RespIgnorar},
      {Msg::ReintentarCancelar, Qt::Key_R, Qt::NoModifier, RespReintentar},
      {Msg::AceptarCancelar, Qt::Key_A, Qt::NoModifier, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << "estilo " << c.estilo << " tecla " << char(c.tecla));
    bool abierta = false;
    QTimer::singleShot(0, [&] {
      auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(caja, nullptr);
      QTest::keyClick(caja->windowHandle(), c.tecla, c.modificadores);
      abierta = caja->isVisible();
      if (abierta) caja->escapeButton()->click();
    });
    const int r = MsgBox(QStringLiteral("Desea continuar?"), c.estilo | Msg::Pregunta);
    EXPECT_EQ(abierta, c.respuesta == 0);
    if (c.respuesta != 0) {
      EXPECT_EQ(r, c.respuesta);
    }
  }
}

}  // namespace
}  // namespace velmara::prueba
