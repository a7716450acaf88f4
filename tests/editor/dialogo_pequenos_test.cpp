// "Conversión de Texto", "Multiplicación por un Factor", "Comandos Varios",
// "Caracteres especiales", "Insertar Empleados" and "Orden Predeterminado".
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "editor/dialogo_chars.h"
#include "editor/dialogo_columna.h"
#include "editor/dialogo_varios.h"
#include "tests/editor/dialogo_apoyo_test.h"

namespace velmara {
namespace {

using prueba::DialogosEditor;

// Covers six small dialogs: letter case, factor, command list, special characters, number of new
// entries and default order. Each is opened directly and worked by its widgets or keys, or run
// through its Pedir function with a script in the user's place. Accepted answers carry -1 or a
// positive number, and a cancelled one gives 0. The rules that need no window, such as cell moves,
// button positions and number reading, are called as plain functions with tables of cases.
TEST_F(DialogosEditor, CaseDevuelveTipoYAlcance) {
  for (int tipo = 1; tipo <= 3; ++tipo)
    for (int alcance = 1; alcance <= 2; ++alcance) {
      frmCase d;
      EXPECT_TRUE(d.Tipo(1)->isChecked());
      EXPECT_TRUE(d.Alcance(1)->isChecked());
      d.Tipo(tipo)->setChecked(true);
      d.Alcance(alcance)->setChecked(true);
      QTest::keyClick(&d, Qt::Key_Return);
      EXPECT_EQ(d.Respuesta().DialogoAceptado, -1);
      EXPECT_EQ(d.Respuesta().TipoMayusculas, tipo);
      EXPECT_EQ(d.Respuesta().AlcanceMayusculas, alcance);
    }
  Guion<frmCase>([](frmCase& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  EXPECT_EQ(PedirMayusculas().DialogoAceptado, 0);
}

TEST_F(DialogosEditor, FactorRefusaCeroYElTextoConComa) {
  struct Caso {
    QString texto;
    float factor;
    bool todos;
    int seleccion;  // 0: refused
  };
  // Reading stops at the first character that does not fit a number: "0,5" gives 0 and is refused,
  // while "3abc" gives 3 and passes. The last number is 2 when all records are chosen and 1
  // otherwise.
  const Caso casos[] = {{"0,5", 0.0f, false, 0}, {"", 0.0f, false, 0}, {"1.5", 1.5f, true, 2},
                        {"-2", -2.0f, false, 1}, {"3abc", 3.0f, false, 1}};
  for (const Caso& c : casos) {
    // Messages from the case before must go, or UltimoTexto could match an old one.
    GuionUsuario::Limpiar();
    frmFactor d(QStringLiteral("Multiplicar Precio"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Multiplicar Precio"));
    d.Caja()->setText(c.texto);
    d.Todos()->setChecked(c.todos);
    d.ClickAceptar();
    EXPECT_EQ(d.Respuesta().FactorPrecios, c.factor) << c.texto.toStdString();
    EXPECT_EQ(d.Respuesta().SeleccionFactor, c.seleccion);
    if (c.seleccion == 0) {
      EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Debe indicar un valor diferente de cero"));
      EXPECT_EQ(d.Respuesta().DialogoAceptado, 0);
      // After a refusal the dialog is still waiting, so the test closes it.
      d.reject();
    } else {
      EXPECT_EQ(d.Respuesta().DialogoAceptado, -1);
    }
  }
  Guion<frmFactor>([](frmFactor& d) { d.reject(); });
  const RespuestaFactor r = PedirFactor(QStringLiteral("Multiplicar Precio"));
  EXPECT_EQ(r.SeleccionFactor, 0);
  EXPECT_EQ(r.DialogoAceptado, 0);
}

TEST_F(DialogosEditor, VariosApilaLosVisiblesYResponde) {
  PeticionVarios p;
  p.TextosComandosVarios = {"Uno [F2]", "Dos", "Tres [Ctrl+May+D]", "Cuatro", "Cinco"};
  p.OcultosComandosVarios = {false, true, false, false, false};
  const DisposicionVarios d = CalcularDisposicionVarios(p);
  // Each visible button takes 31 pixels, 25 of height and 6 of gap. The hidden one gets -1 and
  // leaves no hole, so the third entry sits where the second would have been.
  EXPECT_EQ(d.Arriba, (std::vector<int>{8, -1, 8 + 31, 8 + 62, 8 + 93}));
  // Four visible buttons, a margin of 8 above and below, less the gap after the last: 124 + 16 - 6
  // = 134.
  EXPECT_EQ(d.AltoInterior, 4 * 31 + 16 - 6);
  // A height of 0 means the design height.
  p.AltoBotonVarios = 0;
  EXPECT_EQ(CalcularDisposicionVarios(p).AltoBoton, kAltoDisenoVarios);
  p.AltoBotonVarios = 25;
  Varios v(p);
  EXPECT_EQ(v.windowTitle(), QStringLiteral("Comandos Varios"));
  EXPECT_TRUE(v.Boton(2)->isHidden());
  v.ClickComando(2);  // hidden: nothing
  EXPECT_EQ(v.ComandoVarios(), 0);
  v.Boton(3)->click();
  // The number counts hidden entries: this is the second button on screen but the third command.
  EXPECT_EQ(v.ComandoVarios(), 3);
  Guion<Varios>([](Varios& w) { QTest::keyClick(&w, Qt::Key_Escape); });
  EXPECT_EQ(PedirComandoVarios(p), 0);
}

// Worked by keyboard: the entry with the focus (the first shown, on opening) looks unlike
// the same button once Tab has taken the focus on, and Enter runs the entry that has it
// (its number comes back, hidden entries counted).
TEST_F(DialogosEditor, VariosMarcaLaEntradaConFocoYEnterLaEjecuta) {
  PeticionVarios p;
  p.TextosComandosVarios = {"Uno", "Dos [Ctrl+May+D]", "Tres", "Cuatro"};
  // With the first entry hidden, the focus opens on button 2.
  p.OcultosComandosVarios = {true, false, false, false};
  p.AltoBotonVarios = 25;
  for (const int tabs : {0, 1, 2}) {
    SCOPED_TRACE(tabs);
    Guion<Varios>([tabs](Varios& w) {
      // The script shows and activates the window itself, because focus and key handling need an
      // active window.
      w.show();
      w.activateWindow();
      QApplication::processEvents();
      // An ASSERT in this lambda leaves only the lambda. The check after PedirComandoVarios still
      // runs.
      ASSERT_EQ(QApplication::activeWindow(), &w);
      ASSERT_EQ(QApplication::focusWidget(), w.Boton(2));
      // Button 2 with the focus, then the same button after Tab took it to button 3.
      const QImage conFoco = w.Boton(2)->grab().toImage();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      ASSERT_EQ(QApplication::focusWidget(), w.Boton(3));
      EXPECT_NE(w.Boton(2)->grab().toImage(), conFoco);
      // Puts the focus back on button 2, so that the tabs below count from there.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
      for (int i = 0; i < tabs; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    // From button 2, no tab gives 2, one gives 3 and two give 4.
    EXPECT_EQ(PedirComandoVarios(p), 2 + tabs);
  }
}

TEST_F(DialogosEditor, CharsTeclasConVueltaYCeldasVacias) {
  struct Caso {
    CeldaChars desde;
    int tecla;
    CeldaChars hasta;
  };
  // Cells are row and column in a grid of 8 by 12. Left and Right wrap within the row, Up and Down
  // within the column, and other keys leave the cell alone.
  const Caso casos[] = {
      {{3, 1}, Qt::Key_Left, {3, 12}}, {{3, 12}, Qt::Key_Right, {3, 1}}, {{1, 5}, Qt::Key_Up, {8, 5}},
      {{8, 5}, Qt::Key_Down, {1, 5}},  {{4, 4}, Qt::Key_Home, {1, 1}},   {{4, 4}, Qt::Key_End, {8, 12}},
      {{4, 4}, Qt::Key_A, {4, 4}},
  };
  for (const Caso& c : casos) EXPECT_EQ(MoverCeldaChars(c.desde, c.tecla), c.hasta) << c.tecla;
  EXPECT_EQ(CodigoCeldaChars({1, 1}), 161);
  // Codes run along the rows from 161: row 8, column 11 is 161 + 7 * 12 + 10 = 255. The next cell
  // would be 256, so it is empty and gives 0.
  EXPECT_EQ(CodigoCeldaChars({8, 11}), 255);
  EXPECT_EQ(CodigoCeldaChars({8, 12}), 0);
  EXPECT_EQ(CeldaDeCodigo(255), (CeldaChars{8, 11}));
  EXPECT_EQ(CeldaEnPunto(0, 0, 20, 18), (CeldaChars{1, 1}));
  // 45 / 20 and 37 / 18 both give 2 whole cells, so the point falls in the third column and third
  // row.
  EXPECT_EQ(CeldaEnPunto(45, 37, 20, 18), (CeldaChars{3, 3}));

  frmChars d;
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Caracteres especiales"));
  EXPECT_EQ(d.width(), 12 * d.AnchoCelda());
  EXPECT_EQ(d.height(), 8 * d.AltoCelda());
  QTest::keyClick(&d, Qt::Key_End);
  QTest::keyClick(&d, Qt::Key_Return);  // the empty cell picks nothing and the window stays
  EXPECT_EQ(d.CaracterElegido(), 0);
  EXPECT_NE(d.result(), QDialog::Accepted);
  // One step left of the empty corner is the cell of 255.
  QTest::keyClick(&d, Qt::Key_Left);
  QTest::keyClick(&d, Qt::Key_Return);
  EXPECT_EQ(d.CaracterElegido(), 255);
  EXPECT_EQ(d.result(), QDialog::Accepted);

  Guion<frmChars>([](frmChars& c) {
    // Two pixels inside the second cell each way: row 2, column 2, which is 161 + 12 + 1 = 174.
    QTest::mouseDClick(&c, Qt::LeftButton, {}, QPoint(c.AnchoCelda() + 2, c.AltoCelda() + 2));
  });
  EXPECT_EQ(PedirCaracterEspecial(), 161 + 12 + 1);
  Guion<frmChars>([](frmChars& c) { QTest::keyClick(&c, Qt::Key_Escape); });
  EXPECT_EQ(PedirCaracterEspecial(), 0);
}

TEST_F(DialogosEditor, NuevosRedondeaAlParYCancelaConCero) {
  struct Caso {
    QString texto;
    int cantidad;
  };
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. 40000 shows that the count is
  // not held to 16 bits, and a number too large for an int gives 0, as text does.
  for (const Caso& c : {Caso{"1", 1}, Caso{"2.5", 2}, Caso{"3.5", 4}, Caso{"abc", 0}, Caso{"40000", 40000},
                        Caso{"9999999999", 0}})
    EXPECT_EQ(CantidadDeTexto(c.texto), c.cantidad) << c.texto.toStdString();
  frmNuevos d;
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Insertar Empleados"));
  // The proposed 1 opens selected, so a typed number replaces it.
  EXPECT_EQ(d.Caja()->selectedText(), QStringLiteral("1"));
  d.Caja()->setText(QStringLiteral("3"));
  QTest::keyClick(d.Caja(), Qt::Key_Return);
  EXPECT_EQ(d.CantidadNuevos(), 3);
  Guion<frmNuevos>([](frmNuevos& n) { n.reject(); });
  EXPECT_EQ(PedirCantidadNuevos(), 0);
}

TEST_F(DialogosEditor, OrdenPreResponde) {
  EXPECT_TRUE(TextoOrdenPredeterminado().startsWith(QStringLiteral("Elijar [Fijar] para que el programa guarde el")));
  // 0 runs last to show that an answer of the earlier rounds does not linger in a new dialog.
  for (int r : {1, 2, 0}) {
    Guion<OrdenPre>([r](OrdenPre& d) { d.Elegir(r); });
    EXPECT_EQ(PedirOrdenPredeterminado(), r);
  }
  OrdenPre d;
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Orden Predeterminado"));
  QTest::keyClick(&d, Qt::Key_Escape);
  EXPECT_EQ(d.DialogoAceptado(), 0);
}

}  // namespace
}  // namespace velmara
