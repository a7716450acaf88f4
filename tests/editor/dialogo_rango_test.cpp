// "Marcar", "Eliminación de registros" and its recaptioned uses, "Transformar Insumo".
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "editor/dialogo_marca.h"
#include "editor/dialogo_rango.h"
#include "editor/dialogo_trans.h"
#include "platform/entorno_ventanas.h"
#include "tests/editor/dialogo_apoyo_test.h"

namespace velmara {
namespace {

using prueba::DialogosEditor;

// Covers the marking menu, the record-range dialog with its other captions, and the
// unit-conversion dialog. Each is built from a request, worked through its buttons, boxes or keys,
// and read back through its answer; the Pedir functions are tried with a script playing the user.
// The marking menu numbers its buttons from 0 but answers from 1, so that 0 can mean a cancel, and
// an operation switched off in the array ignores its click. The two input dialogs also check what
// typing lets through and which values are refused.
TEST_F(DialogosEditor, MarcaDevuelveElBotonMasUnoYEscCero) {
  frmMarca d;
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Marcar"));
  EXPECT_EQ(BotonesMarca().size(), 9);
  EXPECT_EQ(d.Boton(6)->text(), QStringLiteral("I&guales"));
  d.Boton(4)->click();
  EXPECT_EQ(d.ComandoMarca(), 5);
  EXPECT_EQ(d.result(), QDialog::Accepted);

  frmMarca e;
  QTest::keyClick(&e, Qt::Key_Escape);
  EXPECT_EQ(e.ComandoMarca(), 0);

  std::array<bool, kOperacionesMarca> sin{};
  sin[6] = true;
  Guion<frmMarca>([](frmMarca& m) {
    m.ClickOperacion(6);  // disabled: nothing
    m.ClickOperacion(8);
  });
  EXPECT_EQ(PedirComandoMarca(sin), 9);
}

// The small dialogs are as wide as their captions need, whatever their own layout asks.
TEST_F(DialogosEditor, DialogosPequenosMuestranSuTituloEntero) {
  for (const char* titulo : {"Eliminación de registros", "Recodificación de registros", "Duplicar registros"}) {
    PeticionRango p;
    p.Titulo = QString::fromUtf8(titulo);
    frmRango d(p);
    // The width is read only after show, when the layout has been applied.
    d.show();
    EXPECT_GE(d.width(), AnchoParaTitulo(d)) << titulo;
    // The needed width must exceed that of the bare text, since a title bar holds more than its
    // caption.
    EXPECT_GT(AnchoParaTitulo(d), QFontMetrics(d.font()).horizontalAdvance(d.windowTitle())) << titulo;
    d.hide();
  }
}

TEST_F(DialogosEditor, RangoOpcionesYCodigoInicial) {
  {
    frmRango d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Eliminación de registros"));
    // With no request the second option is chosen and the code box stays hidden.
    EXPECT_TRUE(d.Opcion(2)->isChecked());
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(d.CajaCodigo()->isHidden());
    QTest::keyClick(&d, Qt::Key_Return);
    EXPECT_EQ(d.Respuesta().OpcionRango, 2);
  }
  // The recode command's recaptioned options: 1 for the first, 2 for the second.
  PeticionRango p;
  p.Titulo = QStringLiteral("Recodificación de registros");
  p.Opcion1 = QStringLiteral("Registros &marcados");
  p.Opcion2 = QStringLiteral("&Todos los registros");
  // Opens on the first option, unlike the default dialog above.
  p.Preseleccion = 1;
  p.MostrarCodigo = true;
  // Limits the code box to six digits, so 98765432 is cut to 987654.
  p.Digitos = 6;
  struct Caso {
    int opcion;
    QString tecleado;
    QString queda;
    int codigo;
  };
  // A letter typed among digits is dropped as it comes (12a3 leaves 123), and an empty box counts
  // as code 0.
  for (const Caso& c : {Caso{1, "12a3", "123", 123}, Caso{2, "", "", 0}, Caso{2, "98765432", "987654", 987654}}) {
    frmRango d(p);
    EXPECT_TRUE(d.Opcion(1)->isChecked());
    d.Opcion(c.opcion)->setChecked(true);
    d.CajaCodigo()->setFocus();
    // Sent as key presses because a QLineEdit applies its validator to typing but not to setText.
    QTest::keyClicks(d.CajaCodigo(), c.tecleado);
    EXPECT_EQ(d.CajaCodigo()->text(), c.queda);
    d.ClickAceptar();
    EXPECT_EQ(d.Respuesta().OpcionRango, c.opcion);
    EXPECT_EQ(d.Respuesta().CodigoInicial, c.codigo);
  }
  // Shown with its code line, the dialog starts in the code box: what is typed is the code.
  {
    frmRango d(p);
    d.show();
    d.activateWindow();
    QApplication::processEvents();
    // The keys below go to whatever holds the focus, so the test stops if that is not the code
    // box.
    ASSERT_EQ(d.focusWidget(), d.CajaCodigo());
    QTest::keyClicks(d.focusWidget(), QStringLiteral("100"));
    QTest::keyClick(d.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(d.Respuesta().OpcionRango, 1);
    EXPECT_EQ(d.Respuesta().CodigoInicial, 100);
  }
  // Nine digits is the longest code, and its largest value still fits in an int.
  EXPECT_EQ(AceptarRango(1, QStringLiteral("999999999")).CodigoInicial, 999999999);
  // Asking for 0 digits means the full nine.
  EXPECT_EQ(LargoCodigoRango(0), 9);
  Guion<frmRango>([](frmRango& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  EXPECT_EQ(PedirRango(p).OpcionRango, 0);
}

TEST_F(DialogosEditor, TransformarComprueba) {
  PeticionTrans p;
  p.Titulo = QStringLiteral("Transformar Insumo [000000001]");
  p.TextoValorUnitario = QStringLiteral("Transformar &Precio");
  p.Valores.UnidadActualTransformar = QStringLiteral("HORA");
  p.Valores.UnidadRequerida = QStringLiteral("DIA");
  // Must differ from the factors expected below other than 8 itself, so that a stored value shows
  // it came from the box.
  p.Valores.FactorConversion = 8;
  p.Valores.AfectarDocumentos = true;
  struct Caso {
    // As typed: a fraction such as 3/4 and a percentage such as 100% are worked out before the
    // checks.
    QString factor;
    // The value kept in the answer even when the factor is refused, as with 0 and -2.
    double guardado;
    QString mensaje;  // empty: accepted
  };
  // The factor is kept whole: 0.01 in single precision would turn 123456.78 into
  // 12345678.28 instead of 12345678.00.
  const Caso casos[] = {
      {"3/4", 0.75, ""},
      {"0.01", 0.01, ""},
      {"100%", 1.0, "El factor debe ser diferente de 1"},
      {"0", 0.0, "Debe indicar un factor de conversión mayor que cero"},
      {"-2", -2.0, "Debe indicar un factor de conversión mayor que cero"},
      {"8", 8.0, ""},
  };
  for (const Caso& c : casos) {
    GuionUsuario::Limpiar();
    frmTrans d(p);
    EXPECT_EQ(d.windowTitle(), p.Titulo);
    EXPECT_EQ(d.CajaFactor()->text(), QStringLiteral("8"));
    EXPECT_EQ(d.ValorUnitario()->text(), QStringLiteral("Transformar &Precio"));
    EXPECT_TRUE(d.Documentos()->isChecked());
    d.CajaFactor()->setText(c.factor);
    d.Cantidad()->setChecked(true);
    d.ClickAceptar();
    // Compared exactly as doubles, so a pass through single precision would fail on 0.01.
    EXPECT_EQ(d.Respuesta().Valores.FactorConversion, c.guardado) << c.factor.toStdString();
    // The check boxes are taken too, whether or not the factor passes.
    EXPECT_TRUE(d.Respuesta().Valores.TransformarCantidad);
    if (c.mensaje.isEmpty()) {
      EXPECT_EQ(d.Respuesta().DialogoAceptado, -1);
      EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    } else {
      EXPECT_EQ(d.Respuesta().DialogoAceptado, 0);
      EXPECT_EQ(GuionUsuario::UltimoTexto(), c.mensaje);
      EXPECT_NE(d.result(), QDialog::Accepted);
      d.reject();  // cancelling keeps what the refused Aceptar stored
      EXPECT_EQ(d.Respuesta().Valores.FactorConversion, c.guardado);
    }
  }
  // The stored factor goes back into the box as a short decimal, so 0.01 must not grow a tail of
  // digits.
  EXPECT_EQ(TextoFactorTrans(0.75), QStringLiteral("0.75"));
  EXPECT_EQ(TextoFactorTrans(0.01), QStringLiteral("0.01"));
  Guion<frmTrans>([](frmTrans& d) { d.reject(); });
  EXPECT_EQ(PedirTransformacion(p).DialogoAceptado, 0);
}

}  // namespace
}  // namespace velmara
