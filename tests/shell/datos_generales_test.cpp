/*
 * Drives the general data window as a user would and checks what it leaves in the store's header,
 * in the unsaved mark and in the messages shown. Most tests read the fields with Leer, change
 * some, put them back with Mostrar and press a button; the focus and selection tests send real key
 * and mouse events instead. The header, the store state and the answers of GuionUsuario are shared
 * by the whole process, so the fixture resets store state around each test. An answer has to be
 * queued before the click that asks for it. In AlmacenSinGrabar, 0 means nothing to save and -1
 * changes pending.
 */
#include "shell/datos_generales.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <cstdlib>

#include "kernel/almacen.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/rutas.h"
#include "platform/entorno.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "shell/ciclo_almacen.h"
#include "shell/tablas_programa.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class DatosGeneralesPrueba : public prueba::EntornoPrueba {
 protected:
  // The base environment is set up first because the steps after it use Datos(). The data
  // directory is set and the services reset before NuevoAlmacenVacio, so the empty store starts
  // without anything left by an earlier test.
  void SetUp() override {
    EntornoPrueba::SetUp();
    ReiniciarCicloAlmacen();
    ReiniciarServiciosAlmacen();
    ReiniciarServiciosDatosGenerales();
    ReiniciarCabeceraAlmacen();
    ReiniciarTablasPrograma();
    Config().DirectorioDatos = Datos();
    NuevoAlmacenVacio();
  }
  // Undoes the resets inside the base environment, which is torn down last. The store cycle and
  // the program tables are reset only in SetUp, so a test must not count on finding them clean
  // unless it uses this fixture.
  void TearDown() override {
    ReiniciarServiciosDatosGenerales();
    ReiniciarServiciosAlmacen();
    ReiniciarCabeceraAlmacen();
    EntornoPrueba::TearDown();
  }
  // A new store's header: the sample texts the user types over.
  static DatosCabecera& TextosDeMuestra() {
    // A reference to the live header, not a copy: a test can read through it what the window
    // stored on acceptance. Call this before building a VentanaGeneral, which loads the header
    // when it is constructed.
    DatosCabecera& h = CabeceraAlmacen();
    h.NombreObra = QStringLiteral("Nombre de la Obra");
    h.PropietarioObra = QStringLiteral("Propietario de la Obra");
    h.NombreContratista = QStringLiteral("Nombre del Contratista");
    return h;
  }
  // Focus and selection checks need an active window. The events are processed before returning so
  // that showing and activation have taken effect when the test looks at focusWidget().
  static void MostrarActiva(QWidget& v) {
    v.show();
    QApplication::setActiveWindow(&v);
    v.activateWindow();
    QApplication::processEvents();
  }
  // Writes a budget whose first line is its version and returns the path without ".ZLT", which is
  // the form the window's link takes. A failed write is reported but does not stop the test.
  QString Presupuesto(const char* nombre, const std::string& version) {
    const QString base = Datos() + QString::fromLatin1(nombre);
    EXPECT_TRUE(prueba::EscribirBytes(base + QStringLiteral(".ZLT"), version + "\r\nMAS DATOS\r\n"));
    return base;
  }
};

TEST_F(DatosGeneralesPrueba, SinCambiosNadaQuedaPorGrabarYLaFechaEsLaDelArchivoMasNuevo) {
  VentanaGeneral v;
  EXPECT_EQ(v.Leer().Fecha, QStringLiteral("0000-00-00"));
  v.ClickAceptar();
  EXPECT_EQ(v.result(), int(QDialog::Accepted));
  EXPECT_EQ(Almacen().AlmacenSinGrabar, 0);
  EXPECT_FALSE(v.Logica().ImportarPresupuesto());

  // Both files have just been written and would carry the same day, so their times are set by
  // hand. The newer date goes to the first file and the older to the second: 2031-03-05 is
  // expected because it is the latest, not because it was set last.
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaInsumos, "X"));
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaPagosMO, "X"));
  // setFileTime works only on an open file, and ReadWrite opens it without truncating it.
  QFile f(RutasAlmacen().RutaInsumos);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2031, 3, 5), QTime(10, 0)), QFileDevice::FileModificationTime));
  f.close();
  QFile g(RutasAlmacen().RutaPagosMO);
  ASSERT_TRUE(g.open(QIODevice::ReadWrite));
  ASSERT_TRUE(g.setFileTime(QDateTime(QDate(2020, 1, 2), QTime(10, 0)), QFileDevice::FileModificationTime));
  g.close();
  EXPECT_EQ(FechaUltimaModificacion(), QStringLiteral("2031-03-05"));
}

// The window keeps the size of its content, at least 520 pixels wide: there is nothing for
// the desktop to stretch, so it draws no resize strip under the buttons, and the buttons
// stand the layout's margin above the window's bottom.
TEST_F(DatosGeneralesPrueba, LaVentanaTieneElTamanoFijoDeSuContenido) {
  VentanaGeneral v;
  v.show();
  QApplication::processEvents();
  // Equal minimum and maximum sizes are what make the window fixed.
  EXPECT_EQ(v.minimumSize(), v.maximumSize());
  EXPECT_EQ(v.size(), v.minimumSize());
  EXPECT_GE(v.width(), 520);
  const QPushButton* aceptar = v.findChild<QPushButton*>(QStringLiteral("cmdAceptar"));
  ASSERT_NE(aceptar, nullptr);
  // QRect::bottom() is the last row inside the button, and height() - 1 the last row of the
  // window. With a height of 300 and a bottom of 288, 300 - 1 - 288 leaves 11 rows, which must be
  // the margin. The button's geometry is relative to its parent, so the sum needs it to be a
  // direct child of the window.
  EXPECT_EQ(v.height() - 1 - aceptar->geometry().bottom(), v.layout()->contentsMargins().bottom());
  EXPECT_TRUE(v.screen()->availableGeometry().contains(v.frameGeometry()));
  v.close();
}

TEST_F(DatosGeneralesPrueba, AceptarGuardaLosCamposLimpiosYLasOpciones) {
  {
    VentanaGeneral v;
    CamposGenerales c = v.Leer();
    // The outer blanks must go and the tab must become one space; the line break in the comments
    // below is treated the same way.
    c.Obra = QStringLiteral("  TORRE\tNORTE  ");
    c.Comentarios = QStringLiteral("LÍNEA UNO\nLÍNEA DOS");
    c.Retegarantia = QStringLiteral("7%");
    c.Moneda = QStringLiteral("€");
    c.Anticipo = 1;
    v.Mostrar(c);
    v.ClickAceptar();
    EXPECT_EQ(v.result(), int(QDialog::Accepted));
  }
  const DatosCabecera& h = CabeceraAlmacen();
  EXPECT_EQ(h.NombreObra, QStringLiteral("TORRE NORTE"));
  EXPECT_EQ(h.Comentarios, QStringLiteral("LÍNEA UNO LÍNEA DOS"));
  EXPECT_EQ(h.PorcentajeRetegarantia, 7.0);
  EXPECT_EQ(h.SimboloMoneda, QStringLiteral("€"));
  EXPECT_EQ(h.AnticipoCostoTotal, 1);
  EXPECT_EQ(h.AmortizacionCostoTotal, 0);
  EXPECT_EQ(Almacen().AlmacenSinGrabar, -1);

  // Back to 0, so that the -1 checked at the end can come only from the second acceptance.
  Almacen().AlmacenSinGrabar = 0;
  VentanaGeneral otra;
  EXPECT_TRUE(otra.findChild<QRadioButton*>(QStringLiteral("Option3(1)"))->isChecked());
  // The stored 7.0 comes back as " 7", with a leading blank and without the "%" that was typed.
  EXPECT_EQ(otra.Leer().Retegarantia, QStringLiteral(" 7"));
  CamposGenerales c = otra.Leer();
  c.Retegarantia = QStringLiteral("5");
  otra.Mostrar(c);
  otra.ClickAceptar();
  EXPECT_EQ(CabeceraAlmacen().PorcentajeRetegarantia, 5.0);
  EXPECT_EQ(Almacen().AlmacenSinGrabar, -1);
}

// "% Retegarantías" takes 0 to 100 with the digits typed, with or without a final "%";
// outside, or not a number at all, "&Aceptar" is refused with a warning, nothing changes,
// and the box takes the focus back with its text selected.
TEST_F(DatosGeneralesPrueba, ElPorcentajeVaDeCeroACienConSusCifras) {
  // For a refused text, valor is the 0 that the header holds before the click, so comparing with
  // it shows that nothing was stored.
  struct Caso {
    const char* texto;
    bool aceptado;
    double valor;
  };
  // The cases sit on both sides of each limit: 100 passes and 100.01 does not. Removing the final
  // "%" from "5x%" still leaves no number, and an empty box is refused, not taken as 0.
  const Caso casos[] = {{"12345678901", false, 0}, {"-1", false, 0},       {"100.01", false, 0},
                        {"101%", false, 0},        {"abc", false, 0},      {"", false, 0},
                        {"5x%", false, 0},         {"100", true, 100},     {"12.345", true, 12.345},
                        {"0", true, 0},            {"5%", true, 5},        {"12.345%", true, 12.345}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    CabeceraAlmacen().PorcentajeRetegarantia = 0;
    Almacen().AlmacenSinGrabar = 0;
    // Forgets the messages of the previous case; otherwise a warning shown for "101%" would still
    // be found when "100" is checked.
    GuionUsuario::Limpiar();
    VentanaGeneral v;
    MostrarActiva(v);
    CamposGenerales campos = v.Leer();
    campos.Retegarantia = QString::fromLatin1(c.texto);
    v.Mostrar(campos);
    // The focus is moved off the percentage box first, so finding it there after a refusal proves
    // that the window put it back.
    v.findChild<QPushButton*>(QStringLiteral("cmdAceptar"))->setFocus();
    v.ClickAceptar();
    // A QDialog's result starts as Rejected, so a window that refuses and stays open gives that
    // value too.
    EXPECT_EQ(v.result(), c.aceptado ? int(QDialog::Accepted) : int(QDialog::Rejected));
    EXPECT_EQ(CabeceraAlmacen().PorcentajeRetegarantia, c.valor);
    EXPECT_EQ(GuionUsuario::SeMostro(QStringLiteral("Debe indicar un porcentaje de retegarantías entre 0 y 100")),
              !c.aceptado);
    if (!c.aceptado) {
      EXPECT_EQ(Almacen().AlmacenSinGrabar, 0);
      auto* caja = v.findChild<QLineEdit*>(QStringLiteral("Text7"));
      EXPECT_EQ(QApplication::focusWidget(), caja);
      EXPECT_EQ(caja->selectedText(), QString::fromLatin1(c.texto));
    }
    v.close();
  }
}

// A store that retains 5 % keeps it through the window and a save: "abc" is refused, the
// window cancelled and the store saved leave the header's bytes as they were; "5%"
// accepted and saved gives the same bytes again.
TEST_F(DatosGeneralesPrueba, LaRetencionDelAlmacenNoSePierdeAlEscribirla) {
  CabeceraAlmacen().PorcentajeRetegarantia = 5;
  Almacen().AlmacenSinGrabar = -1;
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("OBRA1"));
  ASSERT_TRUE(GrabarAlmacen(0));
  const QString cabecera = RutasAlmacen().RutaPrincipal;
  const std::string guardada = prueba::LeerBytes(cabecera);
  // Two failed reads would compare as equal, so the reference bytes must not be empty.
  ASSERT_FALSE(guardada.empty());
  for (const char* texto : {"abc", "5%"}) {
    SCOPED_TRACE(texto);
    GuionUsuario::Limpiar();
    VentanaGeneral v;
    MostrarActiva(v);
    CamposGenerales campos = v.Leer();
    campos.Retegarantia = QString::fromLatin1(texto);
    v.Mostrar(campos);
    v.ClickAceptar();
    const bool aceptada = v.result() == int(QDialog::Accepted);
    EXPECT_EQ(aceptada, texto[0] == '5');
    EXPECT_EQ(GuionUsuario::SeMostro(QStringLiteral("Debe indicar un porcentaje de retegarantías entre 0 y 100")), !aceptada);
    // After a refusal the window is still open, and it is left through its own cancel button.
    if (!aceptada) v.findChild<QPushButton*>(QStringLiteral("cmdCancelar"))->click();
    EXPECT_EQ(CabeceraAlmacen().PorcentajeRetegarantia, 5.0);
    // Marked by hand in both rounds, so the save starts from the same state whether the window was
    // cancelled or accepted.
    Almacen().AlmacenSinGrabar = -1;
    ASSERT_TRUE(GrabarAlmacen(0));
    EXPECT_EQ(prueba::LeerBytes(cabecera), guardada);
  }
}

// A new store's sample texts give way to what the user types: the window opens on "Obra"
// with its text selected, Tab selects the owner's and a click the contractor's and the
// retention's, so each field keeps only what was typed.
TEST_F(DatosGeneralesPrueba, LosTextosDeMuestraSeEscribenEncima) {
  DatosCabecera& h = TextosDeMuestra();
  VentanaGeneral v;
  MostrarActiva(v);
  auto* obra = v.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
  auto* propietario = v.findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
  auto* contratista = v.findChild<QPlainTextEdit*>(QStringLiteral("Text3"));
  auto* retegarantia = v.findChild<QLineEdit*>(QStringLiteral("Text7"));
  ASSERT_TRUE(obra && propietario && contratista && retegarantia);
  EXPECT_EQ(QApplication::focusWidget(), obra);
  EXPECT_EQ(obra->textCursor().selectedText(), QStringLiteral("Nombre de la Obra"));
  QTest::keyClicks(obra, QStringLiteral("Casa lote 5"));
  // A QPlainTextEdit inserts a tab character unless told otherwise; here the key has to move the
  // focus, or the tab would end up in the work's name.
  QTest::keyClick(obra, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), propietario);
  QTest::keyClicks(propietario, QStringLiteral("Familia Ramirez"));
  // A QPlainTextEdit receives the mouse on its viewport, while keys go to the widget itself. The
  // QLineEdit below has no viewport and is clicked directly.
  const QRect r = contratista->viewport()->rect();
  QTest::mouseClick(contratista->viewport(), Qt::LeftButton, {}, r.center());
  QTest::keyClicks(contratista, QStringLiteral("Obras SAS"));
  QTest::mouseClick(retegarantia, Qt::LeftButton, {}, retegarantia->rect().center());
  QTest::keyClicks(retegarantia, QStringLiteral("5"));
  v.ClickAceptar();
  EXPECT_EQ(v.result(), int(QDialog::Accepted));
  EXPECT_EQ(h.NombreObra, QStringLiteral("Casa lote 5"));
  EXPECT_EQ(h.PropietarioObra, QStringLiteral("Familia Ramirez"));
  EXPECT_EQ(h.NombreContratista, QStringLiteral("Obras SAS"));
  EXPECT_EQ(h.PorcentajeRetegarantia, 5.0);
}

// Only the box in use shows a selection: the boxes left by Tab or by a click show their
// text plain, and the one the user is in shows it selected.
TEST_F(DatosGeneralesPrueba, SoloLaCajaEnUsoMuestraSuSeleccion) {
  TextosDeMuestra();
  VentanaGeneral v;
  MostrarActiva(v);
  auto* obra = v.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
  auto* propietario = v.findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
  auto* contratista = v.findChild<QPlainTextEdit*>(QStringLiteral("Text3"));
  ASSERT_TRUE(obra && propietario && contratista);
  // Lists the boxes with a selection, each name followed by a blank. Comparing the whole string
  // also catches an extra one: two selected boxes would give "Text1 Text2 ".
  const auto seleccionadas = [&] {
    std::string s;
    for (QPlainTextEdit* t : {obra, propietario, contratista})
      if (t->textCursor().hasSelection()) s += t->objectName().toStdString() + ' ';
    return s;
  };
  EXPECT_EQ(seleccionadas(), "Text1 ");
  QTest::keyClick(obra, Qt::Key_Tab);
  EXPECT_EQ(seleccionadas(), "Text2 ");
  QTest::mouseClick(contratista->viewport(), Qt::LeftButton, {}, contratista->viewport()->rect().center());
  EXPECT_EQ(seleccionadas(), "Text3 ");
  // Texts kept as they were.
  EXPECT_EQ(obra->toPlainText(), QStringLiteral("Nombre de la Obra"));
  EXPECT_EQ(propietario->toPlainText(), QStringLiteral("Propietario de la Obra"));
}

TEST_F(DatosGeneralesPrueba, ElVinculoAlPresupuestoSeCompruebaYPreguntaSiImportar) {
  const QString viejo = Presupuesto("VIEJO", "OBRA 1.6.1");
  const QString bueno = Presupuesto("BUENO", "OBRA 1.8.4");
  bool importar = false;
  // Each call opens a new window that is gone on return, so the import flag is copied out before
  // that.
  auto aceptarCon = [&importar](const QString& enlace) {
    VentanaGeneral v;
    CamposGenerales c = v.Leer();
    c.Presupuesto = enlace;
    v.Mostrar(c);
    v.ClickAceptar();
    importar = v.Logica().ImportarPresupuesto();
    return v.result() == int(QDialog::Accepted);
  };
  EXPECT_FALSE(aceptarCon(Datos() + QStringLiteral("NO_HAY")));
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("El presupuesto asociado no existe!"));
  EXPECT_FALSE(aceptarCon(viejo));
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Versión Zelto incompatible"));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("versión de ZELTO [OBRA 1.6.1] no compatible con")));

  // No: linked without importing. Cancel: the window stays. Yes: the caller imports.
  GuionUsuario::Limpiar();
  {
    VentanaGeneral v;
    CamposGenerales c = v.Leer();
    c.Presupuesto = bueno;
    v.Mostrar(c);
    // The same window is used for both answers: after Cancel it must still accept a second click.
    GuionUsuario::Responder(RespCancelar);
    v.ClickAceptar();
    EXPECT_NE(v.result(), int(QDialog::Accepted));
    GuionUsuario::Responder(RespNo);
    v.ClickAceptar();
    EXPECT_EQ(v.result(), int(QDialog::Accepted));
    EXPECT_FALSE(v.Logica().ImportarPresupuesto());
  }
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Desea importar el Presupuesto Asociado?")));
  EXPECT_EQ(CabeceraAlmacen().PresupuestoAsociado, bueno);
  EXPECT_EQ(Almacen().AlmacenSinGrabar, -1);

  // Empties the link, so that "BUENO" is again a new link and not the one already stored.
  CabeceraAlmacen().PresupuestoAsociado.clear();
  GuionUsuario::Responder(RespSi);
  EXPECT_TRUE(aceptarCon(bueno));
  EXPECT_TRUE(importar);

  // Clearing the link asks nothing.
  GuionUsuario::Limpiar();
  EXPECT_TRUE(aceptarCon(QString()));
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  EXPECT_TRUE(CabeceraAlmacen().PresupuestoAsociado.isEmpty());
}

// Choosing a budget writes the link into the header at once, before any acceptance, and an old
// version only brings a warning. Cancel therefore has to put back the link loaded on opening, here
// an empty one, and leave the store with nothing to save.
TEST_F(DatosGeneralesPrueba, CancelarDevuelveElVinculoCargadoYElegirAvisaLaVersion) {
  const QString viejo = Presupuesto("VIEJO", "OBRA 1.6.1");
  VentanaGeneral v;
  GuionUsuario::ResponderTexto(viejo);
  v.ClickVentana();
  EXPECT_EQ(v.Leer().Presupuesto, viejo);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("[OBRA 1.6.1]")));
  EXPECT_EQ(CabeceraAlmacen().PresupuestoAsociado, viejo);
  v.ClickCancelar();
  EXPECT_TRUE(CabeceraAlmacen().PresupuestoAsociado.isEmpty());
  EXPECT_EQ(Almacen().AlmacenSinGrabar, 0);
}

TEST_F(DatosGeneralesPrueba, PredeterminarEscribeGeneralDatSinTocarElAlmacen) {
  CabeceraAlmacen().NombreObra = QStringLiteral("PROPIA");
  VentanaGeneral v;
  CamposGenerales c = v.Leer();
  c.Obra = QStringLiteral(" OBRA TÍPICA ");
  c.Propietario = QStringLiteral("DUEÑO");
  c.Contratista = QStringLiteral("CONSTRUCTORA");
  v.Mostrar(c);
  GuionUsuario::Responder(RespSi);
  v.ClickPredeterminar();
  // rfind with position 0 tests that the file starts with this text, leaving the rest of it
  // unchecked. \xCD and \xD1 are "Í" and "Ñ" as single bytes, so the file is not UTF-8, and the
  // blanks around the work's name are gone.
  EXPECT_EQ(prueba::LeerBytes(RutaDatosGenerales()).rfind("OBRA T\xCDPICA\r\nDUE\xD1O\r\nCONSTRUCTORA\r\n 36\r\n", 0), 0u);
  EXPECT_EQ(CabeceraAlmacen().NombreObra, QStringLiteral("PROPIA"));
  v.ClickCancelar();
  EXPECT_EQ(CabeceraAlmacen().NombreObra, QStringLiteral("PROPIA"));
}

// The window is centred at the size its layout needs, so that its buttons are on the screen.
TEST_F(DatosGeneralesPrueba, LaVentanaSeCentraConSuTamanoCompleto) {
  VentanaGeneral v;
  CentrarFormulario(&v);
  EXPECT_EQ(v.size(), v.sizeHint().expandedTo(v.minimumSize()));
  const int alto = CalcularAlturaUtil() / 15;
  // Stops here if the window is taller than the usable height, since the position checks below
  // could not hold.
  ASSERT_LE(v.height(), alto);
  EXPECT_GE(v.y(), 0);
  EXPECT_LE(v.y() + v.height(), alto);
  // Centred with its title bar and borders.
  const QMargins marco = MarcoVentana(v);
  // y() counts from the top of the frame, while height() leaves the frame out, so its margins are
  // subtracted too. With 1000 usable rows, a height of 400 and margins of 30 and 8, (1000 - 400 -
  // 38) / 2 gives 281, and y may be 280 to 282 to allow for rounding.
  EXPECT_LE(std::abs((alto - v.height() - marco.top() - marco.bottom()) / 2 - v.y()), 1);
}

}  // namespace
}  // namespace velmara
