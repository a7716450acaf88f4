// "Búsqueda", "Buscar y Reemplazar", "Marcación de un Rango" and "Criterio de Marcación".
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "editor/dialogo_busca.h"
#include "editor/dialogo_criterio.h"
#include "editor/dialogo_limites.h"
#include "tests/editor/dialogo_apoyo_test.h"

namespace velmara {
namespace {

using prueba::DialogosEditor;

// Drives the search, replace, range and criterion dialogs by setting their widgets or sending
// keys, then reads the answer object each one builds. Most tests build the dialog directly, and
// some also go through the Pedir functions, where a script queued with Guion plays the user.
// Accepting trims the typed texts, while what survives a cancel differs from dialog to dialog. The
// range dialog needs an index of codes, which Indice builds, and the criterion layout is also
// checked as plain arithmetic without a window.
TEST_F(DialogosEditor, BuscaDevuelveElTextoRecortadoOVacio) {
  ValoresBusqueda v;
  v.TextoDialogoBuscar = QStringLiteral("cemento");
  v.BuscarHaciaAtras = true;
  {
    frmBusca d(v);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Búsqueda"));
    // The earlier text opens fully selected, so typing replaces it.
    EXPECT_EQ(d.Caja()->selectedText(), QStringLiteral("cemento"));
    EXPECT_TRUE(d.Atras()->isChecked());
    // Only the outer blanks go: the one between the two words must stay.
    d.Caja()->setText(QStringLiteral("  cal gris "));
    d.Modo()->setChecked(true);
    QTest::keyClick(d.Caja(), Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Valores().TextoDialogoBuscar, QStringLiteral("cal gris"));
    EXPECT_TRUE(d.Valores().BuscarEnCualquierOrden);
  }
  {  // Cancelled, whatever closed it: "" and the options as they were.
    frmBusca d(v);
    // Ticked before the cancel to show that the change is dropped with it.
    d.Modo()->setChecked(true);
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.Valores().TextoDialogoBuscar, QString());
    EXPECT_FALSE(d.Valores().BuscarEnCualquierOrden);
  }
  {  // The code look-up of the editor.
    frmBusca d(v, PeticionLocalizarRegistro());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Localizar un Registro"));
    EXPECT_EQ(d.Caja()->maxLength(), 9);
    EXPECT_TRUE(d.Modo()->isHidden());
    EXPECT_TRUE(d.Atras()->isHidden());
  }
  // The same cancel through the calling function: an empty text is how the caller learns of it.
  Guion<frmBusca>([](frmBusca& d) { d.reject(); });
  EXPECT_EQ(PedirBusqueda(v).TextoDialogoBuscar, QString());
}

TEST_F(DialogosEditor, ReemplazaGuardaLosDosTextosYLaOpcion) {
  ValoresBusqueda v;
  v.TextoDialogoBuscar = QStringLiteral("CAL");
  v.TextoReemplazo = QStringLiteral("CAL VIVA");
  frmReemplaza d(v);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Buscar y Reemplazar"));
  EXPECT_EQ(d.CajaReemplazo()->text(), QStringLiteral("CAL VIVA"));
  d.CajaReemplazo()->setText(QStringLiteral(" CAL APAGADA "));
  d.Palabras()->setChecked(true);
  d.ClickAceptar();
  EXPECT_EQ(d.Valores().TextoDialogoBuscar, QStringLiteral("CAL"));
  EXPECT_EQ(d.Valores().TextoReemplazo, QStringLiteral("CAL APAGADA"));
  EXPECT_TRUE(d.Valores().PalabrasCompletas);
  Guion<frmReemplaza>([](frmReemplaza& r) { QTest::keyClick(&r, Qt::Key_Escape); });
  const ValoresBusqueda c = PedirReemplazo(v);
  // Cancelling empties only the search text. The replacement comes back as it was given, so a
  // caller must test the first field.
  EXPECT_EQ(c.TextoDialogoBuscar, QString());
  EXPECT_EQ(c.TextoReemplazo, QStringLiteral("CAL VIVA"));
}

// Record i gets the code C followed by 100 + i, so record 40 is C140 and a test can go from code
// to record by eye.
IndiceCodigos Indice(int n) {
  IndiceCodigos ind;
  for (int i = 1; i <= n; ++i) IndiceGrabarCodigo(&ind, i, "C" + std::to_string(100 + i));
  return ind;
}

TEST_F(DialogosEditor, LimitesAbreDentroYOrdena) {
  const IndiceCodigos ind = Indice(50);
  // Limits outside the records are pulled to the nearest end: 0 becomes 1, and 80 becomes 50.
  EXPECT_EQ(LimitesIniciales(0, 80, 50), (LimitesRango{1, 50}));
  // Clamping does not sort: 70 and -3 become 50 and 1, still reversed. The swap comes only on
  // accepting.
  EXPECT_EQ(LimitesIniciales(70, -3, 50), (LimitesRango{50, 1}));
  frmLimites d(ind, 0, 80, 50);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Marcación de un Rango"));
  EXPECT_EQ(d.Numero(0)->text(), QStringLiteral("1"));
  EXPECT_EQ(d.Caja(1)->text(), QStringLiteral("C150"));
  // Keys step the record and show its code.
  QTest::keyClick(d.Caja(1), Qt::Key_Up);
  EXPECT_EQ(d.Caja(1)->text(), QStringLiteral("C149"));
  QTest::keyClick(d.Caja(0), Qt::Key_Up);  // already on 1
  EXPECT_EQ(d.Numero(0)->text(), QStringLiteral("1"));
  // Ctrl+End jumps to the last record, which is 50 here.
  QTest::keyClick(d.Caja(0), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(d.Numero(0)->text(), QStringLiteral("50"));
  d.Caja(0)->setText(QStringLiteral("C140"));
  QTest::keyClick(d.Caja(0), Qt::Key_Return);
  EXPECT_EQ(d.Numero(0)->text(), QStringLiteral("40"));
  // Typed without Return, so Aceptar itself has to look the code up. C112 is record 12 and the
  // first box holds 40, which gives 12 to 40 once ordered.
  d.Caja(1)->setText(QStringLiteral("C112"));
  d.ClickAceptar();
  EXPECT_EQ(d.Respuesta(), (LimitesRango{12, 40}));
}

TEST_F(DialogosEditor, LimitesRefusaUnCodigoQueNoExiste) {
  const IndiceCodigos ind = Indice(5);
  frmLimites d(ind, 2, 3, 5);
  d.Caja(1)->setText(QStringLiteral("XYZ"));
  d.ClickAceptar();
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("El Código XYZ no existe"));
  EXPECT_NE(d.result(), QDialog::Accepted);
  d.reject();
  // A refused accept leaves nothing behind: after the cancel the answer is 0 and 0, not the
  // opening 2 and 3.
  EXPECT_EQ(d.Respuesta(), (LimitesRango{0, 0}));
  EXPECT_EQ(ComprobarLimites(ind, QStringLiteral(""), QStringLiteral("C101")).Caja, 0);
}

TEST_F(DialogosEditor, CriterioTomaLosTextosYSeDisponeEnColumnas) {
  PeticionCriterio p;
  p.Titulos = {QStringLiteral("Código"), QStringLiteral("Descripción"), QStringLiteral("Unidad")};
  // Box numbers start at 1 and these vectors at 0, so the hidden second column is Caja(2).
  p.Ocultas = {false, true, false};
  p.Valores.CriteriosColumna = {QStringLiteral("01"), QStringLiteral(""), QStringLiteral("")};
  {
    frmCriterio d(p);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Criterio de Marcación"));
    EXPECT_TRUE(d.Caja(2)->isHidden());
    EXPECT_EQ(d.Caja(1)->text(), QStringLiteral("01"));
    d.Caja(3)->setText(QStringLiteral("  m3 "));
    d.Global()->setChecked(true);
    d.ClickAceptar();
    EXPECT_EQ(d.Respuesta().DialogoAceptado, -1);
    // The hidden column keeps its empty entry, so the texts stay in step with the titles.
    EXPECT_EQ(d.Respuesta().Valores.CriteriosColumna, (std::vector<QString>{"01", "", "m3"}));
    EXPECT_TRUE(d.Respuesta().Valores.CriterioCualquierCampo);
  }
  {  // Cancelled: the texts stay, the check box is taken.
    frmCriterio d(p);
    d.Caja(1)->setText(QStringLiteral("zz"));
    d.Global()->setChecked(true);
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.Respuesta().DialogoAceptado, 0);
    EXPECT_EQ(d.Respuesta().Valores.CriteriosColumna[0], QStringLiteral("01"));
    EXPECT_TRUE(d.Respuesta().Valores.CriterioCualquierCampo);
  }
  // Columns of fields wrap at the height available; hidden columns take no place.
  const std::vector<bool> seis{false, false, true, false, false, false};
  // With 1000 pixels of height the five visible fields fit in one column.
  const DisposicionCriterio una = CalcularDisposicionCriterio(seis, 80, 150, 20, 1000);
  EXPECT_EQ(una.Columnas, 1);
  EXPECT_TRUE(una.Caja[2].isNull());
  // Field 3 is the third visible one, since field 2 is hidden, so it sits two rows of 24 pixels
  // down.
  EXPECT_EQ(una.Caja[3].top(), kArribaCamposCriterio + 2 * 24);
  // Left margin 8, then the 80-pixel label and a gap of 6.
  EXPECT_EQ(una.Caja[0].left(), 8 + 80 + 6);
  EXPECT_EQ(una.Tamano.height(), kArribaCamposCriterio + 4 * 24 + 20 + 24 + kAltoBandaCriterio);  // five fields, one empty row
  const int alto = kArribaCamposCriterio + 2 * 24 + kAltoBandaCriterio;  // two fields to a column
  const DisposicionCriterio varias = CalcularDisposicionCriterio(seis, 80, 150, 20, alto);
  // Five visible fields at two to a column fill 2, 2 and 1.
  EXPECT_EQ(varias.Columnas, 3);
  // A column is 80 + 6 + 150 = 236 wide with 18 between columns. Field 4 is the fourth visible
  // one: second column, second row.
  EXPECT_EQ(varias.Caja[4].left(), 8 + 236 + 18 + 80 + 6);
  EXPECT_EQ(varias.Caja[3].top(), kArribaCamposCriterio);
  EXPECT_EQ(varias.Caja[4].top(), kArribaCamposCriterio + 24);
  // Once wrapped, the window takes exactly the height available.
  EXPECT_EQ(varias.Tamano.height(), alto);
  // Three columns, two gaps and both margins: 8 + 508 + 236 + 8 = 760.
  EXPECT_EQ(varias.Tamano.width(), 8 + 2 * (236 + 18) + 236 + 8);
}

}  // namespace
}  // namespace velmara
