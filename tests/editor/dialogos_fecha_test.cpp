// The process-date, period and schedule-dates dialogs: what they open on, their checks in
// order with the messages shown, the answers, the calendar buttons and the period file.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>

#include "editor/dialogo_fecha.h"
#include "editor/dialogo_periodo.h"
#include "editor/fechas_cronograma.h"
#include "editor/fechas_dialogos.h"
#include "editor/ventana_calendario.h"
#include "kernel/almacen.h"
#include "kernel/fechas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

// Tests the three date dialogs and their calendar buttons, from the date lists and the normalising
// of a period up to the saved period file. The fixture clears the state that outlives a test
// (holidays, date services, dialog script) and offers shorthands for today, the folder listing and
// the messages shown. Tests fill the lists through Poner, press a button and read the answer; a
// replaced calendar opener records what was asked of it. Dates travel as eight digits, year first,
// and a period as two of them joined by a hyphen. The schedule tests also watch the store's
// unsaved mark, which is global and so is set to 0 before it is checked.
class DialogosFecha : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    ReiniciarFestivos();
    // Tests here replace members of ServiciosFechas(), one of them with a lambda over its own
    // locals, so these must be put back before the next test opens a dialog.
    ReiniciarServiciosFechas();
    FijarGuionDialogos(nullptr);
  }
  void TearDown() override {
    // The script is global too: left in place it would go on answering dialogs after this test.
    FijarGuionDialogos(nullptr);
    EntornoPrueba::TearDown();
  }
  static QString Hoy() { return QString::fromStdString(FechaHoy()); }
  // The files of the program folder (seeded on first use).
  QStringList Archivos() const {
    (void)RutaPeriodo();
    QStringList l = QDir(Programa()).entryList(QDir::Files);
    // Sorted here so that a test can add a file name, sort its copy the same way and compare whole
    // listings.
    l.sort();
    return l;
  }
  // Every text shown to the user so far, in order.
  static std::vector<QString> Textos() {
    std::vector<QString> t;
    for (const auto& m : GuionUsuario::Mostrados()) t.push_back(m.texto);
    return t;
  }
};

// setEditText changes only the text of an editable combo box, not its selected item. The dialogs
// therefore have to match the text against their items themselves, as they would for typed text.
void Poner(ListasFecha& l, const QString& dia, const QString& mes, const QString& anio) {
  l.Dia->setEditText(dia);
  l.Mes->setEditText(mes);
  l.Anio->setEditText(anio);
}

// Reads the text on show, whether it was chosen from the list or only typed.
std::vector<QString> Mostrada(ListasFecha& l) { return {l.Dia->currentText(), l.Mes->currentText(), l.Anio->currentText()}; }
std::vector<QString> V(const char* d, const char* m, const char* a) {
  return {QString::fromUtf8(d), QString::fromUtf8(m), QString::fromUtf8(a)};
}

TEST_F(DialogosFecha, Listas) {
  EXPECT_EQ(ListaDias().size(), 31);
  EXPECT_EQ(ListaMeses().front(), QStringLiteral("Enero"));
  EXPECT_EQ(ListaMeses().back(), QStringLiteral("Diciembre"));
  const QStringList a = ListaAnios();
  // 1980 to 2040, both ends counted.
  EXPECT_EQ(a.size(), 61);
  EXPECT_EQ(a.front(), QStringLiteral("1980"));
  EXPECT_EQ(a.back(), QStringLiteral("2040"));
  // A year outside the range is added at its own end of the list, earlier ones in front and later
  // ones behind.
  EXPECT_EQ(ListaAnios(1950).front(), QStringLiteral("1950"));
  EXPECT_EQ(ListaAnios(2077).back(), QStringLiteral("2077"));
  // A year already in the list adds nothing.
  EXPECT_EQ(ListaAnios(2000).size(), 61);
}

TEST_F(DialogosFecha, NormalizacionDelPeriodo) {
  // Today is passed in, so the expected periods do not depend on the clock.
  const QString h = QStringLiteral("20261212");
  struct Caso {
    const char* dado;
    const char* esperado;
  };
  // A period is 8 + 1 + 8 = 17 characters, and any other length gives today twice. With the right
  // length each half is judged alone: 20260230 does not exist and becomes 20261212, which then
  // falls after 20260101, so the halves are swapped. The character between them is not checked, as
  // the asterisk shows, and years outside the lists are kept.
  const Caso casos[] = {
      {"", "20261212-20261212"},
      {"TODO", "20261212-20261212"},
      {"20260101-20260131 ", "20261212-20261212"},  // 18 characters
      {"20260101-20260131", "20260101-20260131"},
      {"20260510-20260101", "20260101-20260510"},  // swapped
      {"20260230-20260101", "20260101-20261212"},  // invalid start becomes today
      {"20260101*2026XX01", "20260101-20261212"},
      {"19500610-20770101", "19500610-20770101"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(NormalizarPeriodo(QString::fromLatin1(c.dado), h), QString::fromLatin1(c.esperado)) << c.dado;
}

TEST_F(DialogosFecha, UbicacionJuntoAlBotonConMarcoDeVentana) {
  // Outer 420x330 at (100, 50), client 412x296 at (104, 80): 4-pixel borders, 30-pixel title.
  const QPoint p = UbicacionJuntoBoton(QRect(100, 50, 420, 330), QRect(104, 80, 412, 296), QRect(300, 40, 30, 24));
  // The button's right edge, 300 + 30, plus 2 pixels, counted from the client corner: 436 across
  // and 120 down, then turned into twips. Counting from the outer frame would give 432 across,
  // four too few.
  EXPECT_EQ(p, QPoint((104 + 330 + 2) * TwipsPorPixel, (80 + 40) * TwipsPorPixel));
}

// --- Fecha de Proceso ------------------------------------------------------------------

TEST_F(DialogosFecha, FechaDeProcesoAbreEnLaFechaOHoy) {
  const QString h = Hoy();
  struct Caso {
    const char* dada;
    std::vector<QString> listas;
  };
  // toInt drops the leading zero, because the day list shows 7 and not 07.
  const std::vector<QString> hoy = {QString::number(h.mid(6, 2).toInt()), NombreMes(h.mid(4, 2).toInt()), h.left(4)};
  const Caso casos[] = {
      {"", hoy},
      {"2026031", hoy},
      {"20260230", hoy},
      {"20260315", V("15", "Marzo", "2026")},
      {"19500610", V("10", "Junio", "1950")},  // outside the year list: added to it
      {"20770101", V("1", "Enero", "2077")},
  };
  for (const Caso& c : casos) {
    fechaDlg d(QString::fromLatin1(c.dada));
    EXPECT_EQ(Mostrada(d.Listas()), c.listas) << c.dada;
    // A valid index shows that the text is a real item of the list, even for 1950, and not just
    // text in the box.
    EXPECT_GE(d.Listas().Anio->currentIndex(), 0) << c.dada;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Fecha de Proceso"));
  }
  // Accepting such a date untouched must work: the added year counts as a choice like the others.
  fechaDlg fuera(QStringLiteral("19500610"));
  fuera.ClickAceptar();
  EXPECT_EQ(fuera.FechaElegida(), QStringLiteral("19500610"));
  EXPECT_TRUE(Textos().empty());
  fechaDlg otro(QString(), QStringLiteral("Fecha de Corte"));
  EXPECT_EQ(otro.windowTitle(), QStringLiteral("Fecha de Corte"));
}

TEST_F(DialogosFecha, FechaDeProcesoCompruebaEnOrden) {
  struct Caso {
    const char *dia, *mes, *anio;
    const char* mensaje;
  };
  // The checks run year, month, day, then the whole date, and stop at the first failure. The
  // second case is wrong in all three and only the year is named; each later one puts a field
  // right to reach the next check. 1979 is refused because it is just outside the list.
  const Caso casos[] = {
      {"", "", "", "Debe elegir un Año"},
      {"40", "Marz", "1979", "Debe elegir un Año"},
      {"40", "Marz", "2026", "Debe elegir un Mes"},
      {"40", "marzo", "2026", "Debe elegir un Mes"},  // the item must be identical
      {"40", "Marzo", "2026", "Debe elegir un Día"},
      {"31", "Abril", "2026", "La fecha indicada [20260431] no es válida"},
      {"29", "Febrero", "2025", "La fecha indicada [20250229] no es válida"},
  };
  for (const Caso& c : casos) {
    GuionUsuario::Limpiar();
    fechaDlg d(QStringLiteral("20260315"));
    Poner(d.Listas(), QString::fromUtf8(c.dia), QString::fromUtf8(c.mes), QString::fromUtf8(c.anio));
    // The refusal is a notice: no answer to queue (a question would fail the test).
    d.ClickAceptar();
    // One message per attempt: a second one would mean that the checks went on after a failure.
    EXPECT_EQ(Textos(), std::vector<QString>{QString::fromUtf8(c.mensaje)}) << c.dia << c.mes << c.anio;
    EXPECT_NE(d.result(), QDialog::Accepted);
  }
  // Typed texts identical to items select them.
  fechaDlg d(QStringLiteral("20260315"));
  // 2024 is a leap year, so the day refused for 2025 passes here.
  Poner(d.Listas(), QStringLiteral("29"), QStringLiteral("Febrero"), QStringLiteral("2024"));
  GuionUsuario::Limpiar();
  d.ClickAceptar();
  EXPECT_TRUE(Textos().empty());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.FechaElegida(), QStringLiteral("20240229"));
}

TEST_F(DialogosFecha, FechaDeProcesoHoyYCancelar) {
  fechaDlg a(QStringLiteral("20200101"));
  // Takes today and accepts at once, whatever date the lists show.
  a.ClickHoy();
  EXPECT_EQ(a.result(), QDialog::Accepted);
  EXPECT_EQ(a.FechaElegida(), Hoy());
  fechaDlg b(QStringLiteral("20200101"));
  b.ClickCancelar();
  // An empty text tells the caller that the dialog was cancelled.
  EXPECT_EQ(b.FechaElegida(), QString());
}

TEST_F(DialogosFecha, FechaDeProcesoAbreElCalendarioJuntoAlBoton) {
  ServiciosFechas().FuenteSerif = QStringLiteral("DejaVu Serif");
  fechaDlg d(QStringLiteral("20260315"));
  // Shown first, because the calendar's place is worked out from the button's position on the
  // screen.
  d.show();
  std::vector<PeticionFechaReg> pedidas;
  QString respuesta = QStringLiteral("20261225");
  // Stands in for the calendar window. It holds respuesta by reference, so the test can change the
  // answer between two clicks.
  d.FijarAbridorCalendario([&](PeticionFechaReg& p) {
    pedidas.push_back(p);
    return respuesta;
  });
  Poner(d.Listas(), QStringLiteral("20"), QStringLiteral("Abril"), QStringLiteral("2026"));
  // Poner has changed only the texts. This makes the selected items follow them, so that the
  // calendar opens on 20 April and not on the date given at first.
  d.Listas().AjustarSeleccion();
  d.ClickCalendario();
  ASSERT_EQ(pedidas.size(), 1u);
  const PeticionFechaReg& p = pedidas[0];
  EXPECT_EQ(p.Fecha, QStringLiteral("20260420"));
  EXPECT_EQ(p.Compacto, -1);
  EXPECT_EQ(p.Tamano, 7);
  EXPECT_EQ(p.Fuente, QStringLiteral("DejaVu Serif"));
  QPushButton* b = d.BotonCalendario();
  // Two pixels to the right of the button and level with its top. The request carries the place in
  // twips.
  const QPoint junto = b->mapToGlobal(QPoint(b->width() + 2, 0));
  EXPECT_EQ(QPoint(p.Izquierda, p.Arriba), junto * TwipsPorPixel);
  EXPECT_EQ(Mostrada(d.Listas()), V("25", "Diciembre", "2026"));
  respuesta.clear();  // cancelled calendar: nothing changes
  d.ClickCalendario();
  EXPECT_EQ(Mostrada(d.Listas()), V("25", "Diciembre", "2026"));
}

TEST_F(DialogosFecha, PedirFechaProcesoGuionado) {
  // The script gets the dialog in the user's place and closes it through its own Aceptar, so
  // PedirFechaProceso returns by its normal path.
  FijarGuionDialogos([](QDialog& q) {
    auto& d = dynamic_cast<fechaDlg&>(q);
    Poner(d.Listas(), QStringLiteral("7"), QStringLiteral("Agosto"), QStringLiteral("2026"));
    d.ClickAceptar();
  });
  EXPECT_EQ(PedirFechaProceso(QStringLiteral("20260101")), QStringLiteral("20260807"));
  FijarGuionDialogos(nullptr);
  GuionUsuario::Limpiar();
  // With no script set, the dialog is answered from GuionUsuario's queue; this answer cancels it.
  GuionUsuario::ResponderTexto(QString(), false);
  EXPECT_EQ(PedirFechaProceso(QStringLiteral("20260101")), QString());
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  // The dialog was noted as shown, so the empty date comes from a cancel and not from a call that
  // never opened it.
  EXPECT_EQ(GuionUsuario::Mostrados()[0].clase, QStringLiteral("Dialogo"));
}

// --- Período de proceso ----------------------------------------------------------------

TEST_F(DialogosFecha, PeriodoAbreNormalizadoYCancelarLoDevuelve) {
  PeriodoDlg d(QStringLiteral("20260510-20260101"), false);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Período de proceso"));
  // The reversed period is put in order before the lists are filled.
  EXPECT_EQ(Mostrada(d.Listas(0)), V("1", "Enero", "2026"));
  EXPECT_EQ(Mostrada(d.Listas(1)), V("10", "Mayo", "2026"));
  EXPECT_TRUE(d.BotonTodo()->isHidden());
  d.ClickCancelar();
  EXPECT_EQ(d.Resultado().DialogoAceptado, 0);
  // A cancel gives back the normalised period, not the text passed in.
  EXPECT_EQ(d.Resultado().PeriodoElegido, QStringLiteral("20260101-20260510"));
  // Opening and cancelling must not create the file.
  EXPECT_FALSE(QFile::exists(RutaPeriodo()));

  const QString h = Hoy();
  PeriodoDlg t(QStringLiteral("TODO"), true);
  EXPECT_FALSE(t.BotonTodo()->isHidden());
  EXPECT_EQ(t.Resultado().PeriodoElegido, h + u'-' + h);
}

TEST_F(DialogosFecha, PeriodoAceptadoSeIntercambiaYSeGraba) {
  // Listed before the dialog runs, so the final comparison shows that saving adds PERIODO.DAT and
  // leaves no other file beside it.
  QStringList esperados = Archivos();
  esperados << QStringLiteral("PERIODO.DAT");
  esperados.sort();
  PeriodoDlg d(QStringLiteral("20260101-20260131"), false);
  // Both dates are valid but the start, 10 May 2026, is later than the end, 2 February 2025. They
  // are swapped without a message.
  Poner(d.Listas(0), QStringLiteral("10"), QStringLiteral("Mayo"), QStringLiteral("2026"));
  Poner(d.Listas(1), QStringLiteral("2"), QStringLiteral("Febrero"), QStringLiteral("2025"));
  d.ClickAceptar();
  EXPECT_TRUE(Textos().empty());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.Resultado().DialogoAceptado, -1);
  EXPECT_EQ(d.Resultado().PeriodoElegido, QStringLiteral("20250202-20260510"));
  // The file holds the ordered period on a single line ended by CR LF.
  EXPECT_EQ(prueba::LeerBytes(RutaPeriodo()), "20250202-20260510\r\n");
  EXPECT_EQ(Archivos(), esperados);
}

TEST_F(DialogosFecha, PeriodoCompruebaEnOrden) {
  struct Caso {
    const char *d0, *m0, *a0, *d1, *m1, *a1;
    const char* mensaje;
    int fila;  // the list the keyboard goes back to, to be put right
    CampoFecha lista;
  };
  // Each check covers both rows before the next one starts: years, months, days, then the start
  // date and the end date. So a year missing in the second row is named before a month missing in
  // the first, and with both dates impossible the start is the one reported.
  const Caso casos[] = {
      {"1", "", "2026", "1", "Enero", "", "Debe elegir un Año", 1, CampoFecha::Anio},  // a year before any month
      {"", "Enero", "2026", "1", "", "2026", "Debe elegir un Mes", 1, CampoFecha::Mes},
      {"", "Enero", "2026", "1", "Enero", "2026", "Debe elegir un Día", 0, CampoFecha::Dia},
      {"31", "Febrero", "2026", "1", "Enero", "2026", "La fecha inicial indicada [20260231] no es válida", 0,
       CampoFecha::Dia},
      {"31", "Febrero", "2026", "31", "Abril", "2026", "La fecha inicial indicada [20260231] no es válida", 0,
       CampoFecha::Dia},
      {"1", "Enero", "2026", "31", "Abril", "2026", "La fecha final indicada [20260431] no es válida", 1,
       CampoFecha::Dia},
  };
  // A file from before lets the last line show that no refusal wrote over it.
  ASSERT_TRUE(prueba::EscribirBytes(RutaPeriodo(), "20200101-20200131\r\n"));
  for (const Caso& c : casos) {
    GuionUsuario::Limpiar();
    PeriodoDlg d(QStringLiteral("20260101-20260131"), false);
    // The focus checks below need the dialog shown and active.
    d.show();
    d.activateWindow();
    QApplication::processEvents();
    Poner(d.Listas(0), QString::fromUtf8(c.d0), QString::fromUtf8(c.m0), QString::fromUtf8(c.a0));
    Poner(d.Listas(1), QString::fromUtf8(c.d1), QString::fromUtf8(c.m1), QString::fromUtf8(c.a1));
    // The refusal is a notice: no answer to queue (a question would fail the test).
    d.ClickAceptar();
    EXPECT_EQ(Textos(), std::vector<QString>{QString::fromUtf8(c.mensaje)});
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Resultado().DialogoAceptado, 0);
    const ListasFecha& f = d.Listas(c.fila);
    // Turns the expected field into the box of the expected row.
    QComboBox* esperada = c.lista == CampoFecha::Dia ? f.Dia : c.lista == CampoFecha::Mes ? f.Mes : f.Anio;
    EXPECT_EQ(QApplication::focusWidget(), esperada) << c.mensaje;
    // The whole text must be selected, so that the next key typed replaces the wrong value.
    EXPECT_EQ(esperada->lineEdit()->selectedText(), esperada->currentText()) << c.mensaje;
  }
  EXPECT_EQ(prueba::LeerBytes(RutaPeriodo()), "20200101-20200131\r\n");
}

// By keyboard alone: a refused start date sends the keys back to its day, where the day
// typed replaces the wrong one; Enter in a month whose typed beginning shows a completion
// takes it and accepts, as Enter does everywhere in the dialog.
TEST_F(DialogosFecha, PeriodoPorTecladoTrasUnRechazoYEnterEnElMes) {
  PeriodoDlg d(QStringLiteral("20260101-20260131"), false);
  d.show();
  d.activateWindow();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &d);
  // Selects the old text before typing, as the keys would otherwise mix with it, and goes through
  // key presses so that the list's completion runs.
  auto escribir = [](QComboBox* lista, const char* texto) {
    lista->setFocus();
    lista->lineEdit()->selectAll();
    QTest::keyClicks(lista, QString::fromUtf8(texto));
  };
  escribir(d.Listas(0).Dia, "31");
  escribir(d.Listas(0).Mes, "feb");
  EXPECT_EQ(d.Listas(0).Mes->currentText(), QStringLiteral("febrero"));  // "rero" shown selected
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Textos(), std::vector<QString>{QStringLiteral("La fecha inicial indicada [20260231] no es válida")});
  // Enter takes the completed item with the list's own spelling, although the date was then
  // refused.
  EXPECT_EQ(d.Listas(0).Mes->currentText(), QStringLiteral("Febrero"));
  ASSERT_EQ(QApplication::focusWidget(), d.Listas(0).Dia);
  // Typed with no selection made here: the refusal itself must have left 31 selected, or the box
  // would not read 28.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("28"));
  EXPECT_EQ(d.Listas(0).Dia->currentText(), QStringLiteral("28"));
  escribir(d.Listas(1).Mes, "mar");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // Still the one message from the first attempt, so the second was accepted without any.
  EXPECT_EQ(Textos().size(), 1u);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // Only the month of the end date was changed, so its day stays 31 and March can hold it.
  EXPECT_EQ(d.Resultado().PeriodoElegido, QStringLiteral("20260228-20260331"));
}

// A day, month or year typed that no list holds is refused at every Aceptar, given twice
// in a row: by Enter (the keyboard is back in that list, its text selected, after the
// first refusal) as by the button, until one of its list is chosen. The dialog never makes
// a date of it, nor writes the period file.
TEST_F(DialogosFecha, FueraDeLasListasSeRechazaCadaVez) {
  struct Caso {
    const char* texto;
    CampoFecha lista;
    const char* mensaje;
  };
  const Caso casos[] = {
      {"x", CampoFecha::Dia, "Debe elegir un Día"},   {"32", CampoFecha::Dia, "Debe elegir un Día"},
      {"zz", CampoFecha::Mes, "Debe elegir un Mes"},  {"13", CampoFecha::Mes, "Debe elegir un Mes"},
      {"x", CampoFecha::Anio, "Debe elegir un Año"},  {"99999", CampoFecha::Anio, "Debe elegir un Año"},
  };
  // Picks the box under test from a row of three.
  auto lista = [](ListasFecha& l, CampoFecha c) { return c == CampoFecha::Dia ? l.Dia : c == CampoFecha::Mes ? l.Mes : l.Anio; };
  // Finds the button by its caption, because the loop handles both dialogs as plain QDialog. Gives
  // null when there is none, which the caller checks.
  auto aceptar = [](QDialog& d) {
    for (QPushButton* b : d.findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("&Aceptar")) return b;
    return static_cast<QPushButton*>(nullptr);
  };
  for (const Caso& c : casos) {
    for (int fila = -1; fila <= 1; ++fila) {  // -1: Fecha de Proceso; 0, 1: the period's rows
      SCOPED_TRACE(std::string(c.texto) + " " + std::to_string(fila));
      std::unique_ptr<QDialog> d;
      // Points into the dialog owned by d, so it is good only within this round of the loop.
      ListasFecha* l = nullptr;
      if (fila < 0) {
        auto* f = new fechaDlg(QStringLiteral("20261215"), QStringLiteral("Fecha de Corte"));
        l = &f->Listas();
        d.reset(f);
      } else {
        auto* p = new PeriodoDlg(QStringLiteral("20261201-20261215"), false);
        l = &p->Listas(fila);
        d.reset(p);
      }
      d->show();
      d->activateWindow();
      QApplication::processEvents();
      ASSERT_EQ(QApplication::activeWindow(), d.get());
      QComboBox* caja = lista(*l, c.lista);
      caja->setFocus();
      caja->lineEdit()->selectAll();
      QTest::keyClicks(caja, QString::fromUtf8(c.texto));
      // Cleared once per dialog, not per attempt, so the counts below add up over its four
      // attempts.
      GuionUsuario::Limpiar();
      for (int vez = 1; vez <= 2; ++vez) {
        // Sent to whatever has the focus: the second round works only if the refusal left the
        // keyboard in the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(Textos().size(), size_t(vez));
        EXPECT_EQ(Textos().back(), QString::fromUtf8(c.mensaje));
        EXPECT_NE(d->result(), QDialog::Accepted);
        EXPECT_EQ(QApplication::focusWidget(), caja);
        // The wrong text stays on view. It is neither cleared nor replaced by the nearest item.
        EXPECT_EQ(caja->currentText(), QString::fromUtf8(c.texto));
      }
      QPushButton* b = aceptar(*d);
      ASSERT_NE(b, nullptr);
      QTest::mouseClick(b, Qt::LeftButton);
      QTest::mouseClick(b, Qt::LeftButton);
      // Two refusals by Enter and two by the button.
      EXPECT_EQ(Textos().size(), 4u);
      EXPECT_NE(d->result(), QDialog::Accepted);
      if (fila >= 0) EXPECT_EQ(static_cast<PeriodoDlg*>(d.get())->Resultado().DialogoAceptado, 0);
      EXPECT_FALSE(QFile::exists(RutaPeriodo()));
      d->close();
    }
  }
}

// However the keyboard comes to a box of a date dialog (the dialog opening on it, Tab,
// Shift+Tab, a click), what the user types replaces the box's text; a click
// inside the box that already has the keyboard places the cursor as usual.
TEST_F(DialogosFecha, LoTecleadoReemplazaElTextoDeLaCaja) {
  struct Caso {
    const char* nombre;
    // Returns a new dialog that the caller owns; the loop puts it in a unique_ptr at once.
    std::function<QDialog*()> abrir;
    // In the first two dialogs Tab goes from day to month. In the schedule dialog it goes from the
    // text box to its calendar button, hence the common QWidget type.
    std::function<QWidget*(QDialog*)> primera, segunda;  // a box and what Tab goes to from it
    const char *a, *b, *c, *d;                           // four texts the first box takes
  };
  auto lista = [](QComboBox* l) { return static_cast<QWidget*>(l); };
  const Caso casos[] = {
      {"Fecha de Proceso", [] { return new fechaDlg(QStringLiteral("20260312")); },
       [lista](QDialog* q) { return lista(static_cast<fechaDlg*>(q)->Listas().Dia); },
       [lista](QDialog* q) { return lista(static_cast<fechaDlg*>(q)->Listas().Mes); }, "15", "31", "28", "7"},
      {"Período de proceso", [] { return new PeriodoDlg(QStringLiteral("20260312-20260320"), false); },
       [lista](QDialog* q) { return lista(static_cast<PeriodoDlg*>(q)->Listas(0).Dia); },
       [lista](QDialog* q) { return lista(static_cast<PeriodoDlg*>(q)->Listas(0).Mes); }, "15", "31", "28", "7"},
      {"Fechas del Cronograma",
       [] { return new FechasCrono({QStringLiteral("20250101"), QStringLiteral("20251231")}, QString()); },
       [](QDialog* q) { return static_cast<QWidget*>(static_cast<FechasCrono*>(q)->Texto(0)); },
       [](QDialog* q) { return static_cast<QWidget*>(static_cast<FechasCrono*>(q)->BotonCalendario(0)); }, "20250215",
       "20250331", "20250428", "20250507"},
  };
  // An editable combo box keeps the focus itself while its text lives in an inner line edit. The
  // test therefore compares the focus with the combo box and the text with the line edit.
  auto texto = [](QWidget* w) {
    auto* l = qobject_cast<QComboBox*>(w);
    return l ? l->lineEdit() : static_cast<QLineEdit*>(w);
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    std::unique_ptr<QDialog> d(c.abrir());
    d->show();
    d->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), d.get());
    QWidget* primera = c.primera(d.get());
    QWidget* segunda = c.segunda(d.get());
    QLineEdit* caja = texto(primera);
    // The dialog opens on its first box.
    ASSERT_EQ(QApplication::focusWidget(), primera);
    // Nothing is selected by the test, so a plain insertion would leave the old day in front of
    // the new one.
    QTest::keyClicks(primera, QString::fromLatin1(c.a));
    EXPECT_EQ(caja->text(), QString::fromLatin1(c.a));
    // Tab to the next box and Shift+Tab back.
    QTest::keyClick(primera, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), segunda);
    QTest::keyClick(segunda, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), primera);
    QTest::keyClicks(primera, QString::fromLatin1(c.b));
    EXPECT_EQ(caja->text(), QString::fromLatin1(c.b));
    // Tab away and a click back into the box.
    QTest::keyClick(primera, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), segunda);
    // The box does not have the keyboard at this point, so this click brings it in and must select
    // the whole text.
    QTest::mouseClick(caja, Qt::LeftButton, Qt::NoModifier, QPoint(caja->width() / 2, caja->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), primera);
    QTest::keyClicks(primera, QString::fromLatin1(c.c));
    EXPECT_EQ(caja->text(), QString::fromLatin1(c.c));
    // A click inside the box that has the keyboard puts the cursor there: the text stays.
    QTest::mouseClick(caja, Qt::LeftButton, Qt::NoModifier, QPoint(1, caja->height() / 2));
    EXPECT_FALSE(caja->hasSelectedText());
    // The click put the cursor near the start. Moving it to the end makes the expected text
    // simple: 28 followed by 7 reads 287.
    caja->end(false);
    QTest::keyClicks(primera, QString::fromLatin1(c.d));
    EXPECT_EQ(caja->text(), QString::fromLatin1(c.c) + QString::fromLatin1(c.d));
    d->close();
  }
}

TEST_F(DialogosFecha, TodoNoTocaElArchivo) {
  ASSERT_TRUE(prueba::EscribirBytes(RutaPeriodo(), "20200101-20200131\r\n"));
  PeriodoDlg d(QStringLiteral("20260101-20260131"), true);
  d.ClickTodo();
  EXPECT_EQ(d.Resultado().DialogoAceptado, -1);
  // The word goes back to the caller as the chosen period, while the file keeps the last real pair
  // of dates.
  EXPECT_EQ(d.Resultado().PeriodoElegido, QStringLiteral("TODO"));
  EXPECT_EQ(prueba::LeerBytes(RutaPeriodo()), "20200101-20200131\r\n");
}

TEST_F(DialogosFecha, PeriodoFueraDeLasListasSeConserva) {
  PeriodoDlg d(QStringLiteral("19700101-20501231"), false);
  EXPECT_EQ(Mostrada(d.Listas(0)), V("1", "Enero", "1970"));
  // Each row gains the year it needs: 1970 in front for the start and 2050 behind for the end.
  EXPECT_EQ(Mostrada(d.Listas(1)), V("31", "Diciembre", "2050"));
  d.ClickAceptar();
  EXPECT_EQ(d.Resultado().PeriodoElegido, QStringLiteral("19700101-20501231"));
}

TEST_F(DialogosFecha, UnaGrabacionFallidaDejaElArchivoAnterior) {
  ASSERT_TRUE(prueba::EscribirBytes(RutaPeriodo(), "20200101-20200131\r\n"));
  // The file itself may be written by the user the guard becomes: only the folder stops it.
  ASSERT_TRUE(QFile::setPermissions(RutaPeriodo(), QFileDevice::Permissions(0x6666)));
  // Listed before the attempt, so a part-written file left in the folder would show up as a
  // difference.
  const QStringList antes = Archivos();
  PeriodoDlg d(QStringLiteral("20260101-20260131"), false);
  {
    // Writing is barred only while this guard lives, so the block ends before the file and the
    // folder are read again.
    prueba::SinEscritura s(Raiz(), Programa());
    ASSERT_TRUE(s.Vale());
    d.ClickAceptar();  // the refusal is a notice: no answer to give
  }
  EXPECT_EQ(prueba::LeerBytes(RutaPeriodo()), "20200101-20200131\r\n");
  EXPECT_EQ(Archivos(), antes);
  // A failed save is told once and does not turn the accept into a refusal.
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_TRUE(GuionUsuario::Mostrados()[0].texto.startsWith(QStringLiteral("No fue posible grabar el archivo ")));
  // The period still goes back to the caller.
  EXPECT_EQ(d.Resultado().DialogoAceptado, -1);
  EXPECT_EQ(d.Resultado().PeriodoElegido, QStringLiteral("20260101-20260131"));
}

TEST_F(DialogosFecha, PeriodoCalendarioDeCadaFila) {
  PeriodoDlg d(QStringLiteral("20260101-20260131"), false);
  d.show();
  std::vector<PeticionFechaReg> pedidas;
  d.FijarAbridorCalendario([&](PeticionFechaReg& p) {
    pedidas.push_back(p);
    return QStringLiteral("20260320");
  });
  // Row 1 is the end date: the calendar must open on 31 January, and its answer must leave row 0
  // as it was.
  d.ClickCalendario(1);
  ASSERT_EQ(pedidas.size(), 1u);
  EXPECT_EQ(pedidas[0].Fecha, QStringLiteral("20260131"));
  EXPECT_EQ(pedidas[0].Compacto, -1);
  EXPECT_EQ(pedidas[0].Tamano, 7);
  QPushButton* b = d.BotonCalendario(1);
  // Placed by the button of the same row, not by the first one.
  EXPECT_EQ(QPoint(pedidas[0].Izquierda, pedidas[0].Arriba), b->mapToGlobal(QPoint(b->width() + 2, 0)) * TwipsPorPixel);
  EXPECT_EQ(Mostrada(d.Listas(0)), V("1", "Enero", "2026"));
  EXPECT_EQ(Mostrada(d.Listas(1)), V("20", "Marzo", "2026"));
}

TEST_F(DialogosFecha, PedirPeriodoGuionado) {
  FijarGuionDialogos([](QDialog& q) { dynamic_cast<PeriodoDlg&>(q).ClickTodo(); });
  const ResultadoPeriodo r = PedirPeriodo(QStringLiteral("20260101-20260131"), true);
  EXPECT_EQ(r.DialogoAceptado, -1);
  EXPECT_EQ(r.PeriodoElegido, QStringLiteral("TODO"));
  FijarGuionDialogos([](QDialog& q) { q.close(); });  // the window's close button
  // The reversed period comes back in order even though the window was simply closed, since
  // normalising happens on opening.
  const ResultadoPeriodo c = PedirPeriodo(QStringLiteral("20260131-20260101"));
  EXPECT_EQ(c.DialogoAceptado, 0);
  EXPECT_EQ(c.PeriodoElegido, QStringLiteral("20260101-20260131"));
}

// --- Fechas del Cronograma -------------------------------------------------------------

TEST_F(DialogosFecha, CronogramaCompruebaEnOrden) {
  struct Caso {
    const char *inicio, *fin, *mensaje;
  };
  // Unlike the period dialog, this one finishes with the first date before it looks at the second:
  // 20260230 with x names only the start. A text of blanks counts as missing, not as invalid.
  const Caso casos[] = {
      {"", "", "Debe indicar una Fecha de Inicio"},
      {"   ", "20260101", "Debe indicar una Fecha de Inicio"},
      {"2026", "", "La Fecha de Inicio indicada no es válida"},
      {"20260230", "x", "La Fecha de Inicio indicada no es válida"},
      {"20260101", " ", "Debe indicar una Fecha de Actualización del Cronograma"},
      {"20260101", "20260431", "La Fecha de Actualización indicada no es válida"},
  };
  for (const Caso& c : casos) {
    GuionUsuario::Limpiar();
    // The mark is global, so it is set back in each case to show that a refusal leaves it alone.
    Almacen().AlmacenSinGrabar = 0;
    FechasCrono d({QStringLiteral("20250101"), QStringLiteral("20251231")}, QString());
    d.Texto(0)->setText(QString::fromLatin1(c.inicio));
    d.Texto(1)->setText(QString::fromLatin1(c.fin));
    // The refusal is a notice: no answer to queue (a question would fail the test).
    d.ClickAceptar();
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u) << c.inicio << "|" << c.fin;
    EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, QString::fromUtf8(c.mensaje));
    // The style is a set of flags, so only the information icon is compared.
    EXPECT_EQ(GuionUsuario::Mostrados()[0].estilo & Msg::Informacion, Msg::Informacion);
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(Almacen().AlmacenSinGrabar, 0);
  }
}

TEST_F(DialogosFecha, CronogramaMarcaElAlmacenSoloSiCambio) {
  const FechasCronogramaReg dadas{QStringLiteral("20250101"), QStringLiteral("20251231")};
  {
    Almacen().AlmacenSinGrabar = 0;
    FechasCrono d(dadas, QString());
    d.Texto(0)->setText(QStringLiteral(" 20250101 "));  // trimmed: the same date
    d.ClickAceptar();
    EXPECT_EQ(d.Resultado().DialogoAceptado, -1);
    // The comparison is made after trimming, so blanks alone are not a change and the store is not
    // marked.
    EXPECT_FALSE(d.Resultado().Cambiadas);
    EXPECT_EQ(Almacen().AlmacenSinGrabar, 0);
  }
  {
    FechasCrono d(dadas, QString());
    d.Texto(1)->setText(QStringLiteral("20260630 "));
    d.ClickAceptar();
    EXPECT_EQ(d.Resultado().Fechas.FechaInicioComparacion, QStringLiteral("20250101"));
    EXPECT_EQ(d.Resultado().Fechas.FechaFinComparacion, QStringLiteral("20260630"));
    // -1 means there is something to save. One date that differs is enough.
    EXPECT_EQ(Almacen().AlmacenSinGrabar, -1);
  }
  {
    // The block before left the mark at -1.
    Almacen().AlmacenSinGrabar = 0;
    FijarGuionDialogos([](QDialog& q) {
      auto& d = dynamic_cast<FechasCrono&>(q);
      d.Texto(0)->setText(QStringLiteral("20240101"));
      d.ClickCancelar();
    });
    const ResultadoCronograma r = PedirFechasCronograma(dadas, QString());
    EXPECT_EQ(r.DialogoAceptado, 0);
    // The date typed before the cancel is dropped and the one given comes back.
    EXPECT_EQ(r.Fechas.FechaInicioComparacion, QStringLiteral("20250101"));
    EXPECT_EQ(Almacen().AlmacenSinGrabar, 0);
  }
}

TEST_F(DialogosFecha, CronogramaCerradoTrasUnRechazoNoQuedaAceptado) {
  Almacen().AlmacenSinGrabar = 0;
  FijarGuionDialogos([](QDialog& q) {
    auto& d = dynamic_cast<FechasCrono&>(q);
    // Shown so that close acts on an open window, as it would for a user.
    d.show();
    d.Texto(0)->setText(QStringLiteral("20240231"));
    // The refusal is a notice: no answer to queue (a question would fail the test).
    d.ClickAceptar();
    d.close();  // the window's close button after the refusal
  });
  const ResultadoCronograma r = PedirFechasCronograma({QStringLiteral("20250101"), QStringLiteral("20251231")}, QString());
  EXPECT_EQ(Textos(), std::vector<QString>{QStringLiteral("La Fecha de Inicio indicada no es válida")});
  // The refused accept must not leave its mark behind: closing afterwards still counts as a cancel
  // and returns the dates given.
  EXPECT_EQ(r.DialogoAceptado, 0);
  EXPECT_EQ(r.Fechas.FechaInicioComparacion, QStringLiteral("20250101"));
  EXPECT_EQ(Almacen().AlmacenSinGrabar, 0);
}

TEST_F(DialogosFecha, CronogramaAplicarYRotulos) {
  const FechasCronogramaReg dadas{QStringLiteral("20250101"), QStringLiteral("20251231")};
  // None of these is a usable date: missing, too short, 31 February, and a valid one with a blank
  // in front, which is not trimmed here.
  for (const char* corte : {"", "2026", "20260231", " 20260101"}) {
    FechasCrono d(dadas, QString::fromLatin1(corte));
    EXPECT_FALSE(d.BotonAplicar()->isEnabled()) << corte;
    EXPECT_FALSE(d.RotuloAplicar()->isEnabled()) << corte;
    EXPECT_EQ(d.RotuloAplicar()->text(), QStringLiteral("Fecha Actualización Zelto: "));
  }
  FechasCrono d(dadas, QStringLiteral("20260315"), QStringLiteral("Plan de Suministros"),
                            QStringLiteral("Fecha de Proyección"));
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Plan de Suministros"));
  EXPECT_TRUE(d.BotonAplicar()->isEnabled());
  EXPECT_EQ(d.RotuloAplicar()->text(), QStringLiteral("Fecha de actualización Zelto: 20260315"));
  EXPECT_EQ(d.Texto(0)->alignment() & Qt::AlignRight, Qt::AlignRight);
  d.ClickAplicar();
  // Applying fills only the second box, the date of the update.
  EXPECT_EQ(d.Texto(1)->text(), QStringLiteral("20260315"));
  bool rotulo = false;
  // The label has no accessor used here, so it is looked for by its text among the dialog's
  // labels.
  for (QLabel* l : d.findChildren<QLabel*>()) rotulo |= l->text() == QStringLiteral("Fecha de Proyección");
  EXPECT_TRUE(rotulo);
}

TEST_F(DialogosFecha, F1MuestraElTemaDeAyudaDeCadaVentana) {
  std::vector<int> temas;
  std::vector<QString> nombres;
  // Writes into the two local vectors, so the topics and names come out in the order the windows
  // are tried.
  ServiciosFechas().MostrarAyuda = [&](int t, const QString& n) {
    temas.push_back(t);
    nombres.push_back(n);
  };
  frmFecha calendario(PeticionFechaReg{});
  // Braces, because with parentheses this line would declare a function.
  fechaDlg fecha{QString()};
  FechasCrono cronograma({}, QString());
  for (QWidget* w : std::initializer_list<QWidget*>{&calendario, &fecha, &cronograma}) {
    w->show();
    QTest::keyClick(w, Qt::Key_F1);
  }
  EXPECT_EQ(temas, (std::vector<int>{34, 8, 22}));
  EXPECT_EQ(nombres, (std::vector<QString>{QStringLiteral("frmFecha"), QStringLiteral("fechaDlg"), QStringLiteral("FechasCrono")}));
  // Asking for help must leave the window open.
  EXPECT_TRUE(calendario.isVisible());
}

TEST_F(DialogosFecha, CronogramaCalendarioSobreLaFechaDada) {
  FechasCrono d({QStringLiteral("20250101"), QStringLiteral("20251231")}, QString());
  d.show();
  std::vector<QString> pedidas;
  d.FijarAbridorCalendario([&](PeticionFechaReg& p) {
    pedidas.push_back(p.Fecha);
    return QStringLiteral("20250505");
  });
  // Typed but not accepted: the calendar still opens on the date the dialog was given, 20250101,
  // and not on this one.
  d.Texto(0)->setText(QStringLiteral("20240303"));
  d.ClickCalendario(0);
  d.ClickCalendario(1);
  EXPECT_EQ(pedidas, (std::vector<QString>{QStringLiteral("20250101"), QStringLiteral("20251231")}));
  // The chosen date replaces what was typed, each button filling its own box.
  EXPECT_EQ(d.Texto(0)->text(), QStringLiteral("20250505"));
  EXPECT_EQ(d.Texto(1)->text(), QStringLiteral("20250505"));
}

}  // namespace
}  // namespace velmara
