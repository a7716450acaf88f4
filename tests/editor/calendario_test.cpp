// The month calendar: grids, key steps, placement, clicks, and the window driven by keys
// and mouse.
#include <QApplication>
#include <QDate>
#include <QTest>
#include <QWindow>

#include "editor/calendario.h"
#include "editor/dibujo_calendario.h"
#include "editor/ventana_calendario.h"
#include "kernel/fechas.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class Calendario : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    ReiniciarFestivos();
    ReiniciarServiciosFechas();
  }
  void TearDown() override {
    ReiniciarFestivos();
    EntornoPrueba::TearDown();
  }
  static QString Hoy() { return QString::fromStdString(FechaHoy()); }
};

// The days of one week row as a text, "." for an empty cell.
std::string Fila(const MesCalendario& m, int f) {
  std::string s;
  for (int c = 0; c < 7; ++c) {
    if (c) s += ' ';
    s += m.Dia[f][c] ? std::to_string(m.Dia[f][c]) : ".";
  }
  return s;
}

TEST_F(Calendario, RejillasDelMes) {
  struct Caso {
    int anio, mes;
    bool compacto;
    int dias, semanas;
    std::string primera, ultima;  // first and last used week rows
  };
  const Caso casos[] = {
      // Starts on a Saturday with 31 days: six week rows.
      {2026, 8, false, 31, 6, ". . . . . . 1", "30 31 . . . . ."},
      // The same month compact: the 30th and 31st go to the first row's Sunday and Monday.
      {2026, 8, true, 31, 5, "30 31 . . . . 1", "23 24 25 26 27 28 29"},
      {2024, 2, false, 29, 5, ". . . . 1 2 3", "25 26 27 28 29 . ."},  // leap year
      {2100, 2, false, 28, 5, ". 1 2 3 4 5 6", "28 . . . . . ."},      // not a leap year
      {2015, 2, false, 28, 4, "1 2 3 4 5 6 7", "22 23 24 25 26 27 28"},  // four rows only
      {2026, 4, false, 30, 5, ". . . 1 2 3 4", "26 27 28 29 30 . ."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.anio << "-" << c.mes << (c.compacto ? " compacto" : ""));
    const MesCalendario m = ArmarMes(c.anio, c.mes, c.compacto);
    EXPECT_EQ(m.DiasMes, c.dias);
    EXPECT_EQ(m.SemanasUsadas, c.semanas);
    EXPECT_EQ(m.Filas, c.compacto ? 5 : 6);
    EXPECT_EQ(Fila(m, 0), c.primera);
    EXPECT_EQ(Fila(m, m.SemanasUsadas - 1), c.ultima);
    for (int f = m.SemanasUsadas; f < m.Filas; ++f) EXPECT_EQ(Fila(m, f), ". . . . . . .");
  }
  EXPECT_EQ(NombreMes(1), QStringLiteral("Enero"));
  EXPECT_EQ(NombreMes(9), QStringLiteral("Septiembre"));
  EXPECT_EQ(NombreMes(13), QString());
}

TEST_F(Calendario, DomingosYFiestasSonNoHabilesYLosSabadosNo) {
  ASSERT_TRUE(prueba::EscribirBytes(Programa() + QStringLiteral("FIESTAS.DAT"), "20260807\r\n20260817\r\n"));
  const MesCalendario m = ArmarMes(2026, 8, false);
  for (int f = 0; f < m.Filas; ++f)
    for (int c = 0; c < 7; ++c) {
      const int d = m.Dia[f][c];
      if (!d) continue;
      const bool esperado = c == 0 || d == 7 || d == 17;
      EXPECT_EQ(m.NoHabil[f][c], esperado) << "dia " << d;
    }
}

DiaCalendario D(const char* f) { return DiaInicialCalendario(QString::fromLatin1(f), QStringLiteral("20000101")); }

TEST_F(Calendario, PasosDeLasTeclas) {
  struct Caso {
    const char* desde;
    PasoCalendario paso;
    bool compacto;
    const char* hasta;
  };
  const Caso casos[] = {
      {"20260331", PasoCalendario::MesSiguiente, false, "20260430"},  // day lowered into April
      {"20040229", PasoCalendario::AnioSiguiente, false, "20050228"},
      {"20240229", PasoCalendario::AnioAnterior, false, "20230228"},
      {"20260331", PasoCalendario::MesAnterior, false, "20260228"},
      {"20260101", PasoCalendario::DiaAnterior, false, "20260131"},  // wraps inside the month
      {"20260228", PasoCalendario::DiaSiguiente, false, "20260201"},
      {"20261215", PasoCalendario::MesSiguiente, false, "20270115"},
      {"20260115", PasoCalendario::MesAnterior, false, "20251215"},
      {"99991215", PasoCalendario::AnioSiguiente, false, "01001215"},  // the year wraps
      {"01000105", PasoCalendario::AnioAnterior, false, "99990105"},
      {"99991220", PasoCalendario::MesSiguiente, false, "01000120"},
      {"01000110", PasoCalendario::MesAnterior, false, "99991210"},
      // March 2026 starts on a Sunday: weeks 1-7, 8-14, 15-21, 22-28, 29-31.
      {"20260310", PasoCalendario::SemanaSiguiente, false, "20260317"},
      {"20260310", PasoCalendario::SemanaAnterior, false, "20260303"},
      {"20260303", PasoCalendario::SemanaAnterior, false, "20260331"},  // wraps to the last row
      {"20260331", PasoCalendario::SemanaSiguiente, false, "20260303"},  // and back to the first
      {"20260304", PasoCalendario::SemanaAnterior, false, "20260325"},  // skips the row without a Wednesday
      {"20260325", PasoCalendario::SemanaSiguiente, false, "20260304"},
      // August 2026 compact: 30 and 31 share the first row with the 1st.
      {"20260801", PasoCalendario::SemanaAnterior, true, "20260829"},
      {"20260829", PasoCalendario::SemanaSiguiente, true, "20260801"},
      {"20260824", PasoCalendario::SemanaSiguiente, true, "20260831"},
      {"20260831", PasoCalendario::SemanaAnterior, true, "20260824"},
      {"20260815", PasoCalendario::Hoy, false, "20000101"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.desde);
    const DiaCalendario d = D(c.desde);
    const MesCalendario m = ArmarMes(d.Anio, d.Mes, c.compacto);
    EXPECT_EQ(DarPaso(d, c.paso, m, QStringLiteral("20000101")).Texto(), QString::fromLatin1(c.hasta));
  }
}

TEST_F(Calendario, FechaInicialInvalidaEsHoy) {
  for (const char* f : {"", "2026", "20260230", "2026O101", "00501010", "        "})
    EXPECT_EQ(DiaInicialCalendario(QString::fromLatin1(f), QStringLiteral("20261212")).Texto(),
              QStringLiteral("20261212"))
        << f;
  EXPECT_EQ(DiaInicialCalendario(QStringLiteral("19991231"), QStringLiteral("20261212")).Texto(),
            QStringLiteral("19991231"));
}

TEST_F(Calendario, UbicacionDentroDeLaPantalla) {
  const QRect pantalla(0, 0, 1280, 800);
  const QSize v(200, 150);
  struct Caso {
    int x, y;  // pixels asked
    QPoint esperado;
  };
  const Caso casos[] = {
      {100, 100, {100, 100}},
      {1200, 100, {1080, 100}},  // ends at the right edge
      {100, 700, {100, 650}},    // ends at the bottom edge
      {1279, 799, {1080, 650}},
      {1080, 650, {1080, 650}},  // fits exactly
      {-50, -20, {0, 0}},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(UbicarCalendario(c.x * TwipsPorPixel, c.y * TwipsPorPixel, v, pantalla), c.esperado) << c.x << "," << c.y;
  // A second screen to the right.
  EXPECT_EQ(UbicarCalendario(2300 * TwipsPorPixel, 10 * TwipsPorPixel, v, QRect(1280, 0, 1024, 768)), QPoint(2104, 10));
  EXPECT_EQ(TamanoCalendario(6, 10, false), QSize(135, 83));
  EXPECT_EQ(TamanoCalendario(6, 10, true), QSize(135, 73));
}

TEST_F(Calendario, LoQueTocaUnClic) {
  const MesCalendario m = ArmarMes(2026, 8, false);  // day 1 in the Saturday column of row 0
  const int cw = 6, ch = 10, ancho = 135;
  EXPECT_EQ(TocarCalendario({134, 5}, cw, ch, ancho, m).tipo, ToqueCalendario::Cerrar);
  EXPECT_EQ(TocarCalendario({125, 0}, cw, ch, ancho, m).tipo, ToqueCalendario::Cerrar);
  EXPECT_EQ(TocarCalendario({124, 5}, cw, ch, ancho, m).tipo, ToqueCalendario::Arrastrar);
  EXPECT_EQ(TocarCalendario({50, 15}, cw, ch, ancho, m).tipo, ToqueCalendario::Nada);  // weekday row
  EXPECT_EQ(TocarCalendario({5, 25}, cw, ch, ancho, m).tipo, ToqueCalendario::Nada);   // empty cell
  const ToqueCalendario t = TocarCalendario({110, 25}, cw, ch, ancho, m);
  ASSERT_EQ(t.tipo, ToqueCalendario::Dia);
  EXPECT_EQ(m.Dia[t.fila][t.columna], 1);
  const ToqueCalendario u = TocarCalendario({20, 75}, cw, ch, ancho, m);  // row 6: 30 Sunday, 31 Monday
  ASSERT_EQ(u.tipo, ToqueCalendario::Dia);
  EXPECT_EQ(m.Dia[u.fila][u.columna], 31);
}

PeticionFechaReg Peticion(const char* fecha, int compacto = 0) {
  PeticionFechaReg p;
  p.Fecha = QString::fromLatin1(fecha);
  p.Compacto = compacto;
  p.Fuente = QStringLiteral("DejaVu Sans");
  return p;
}

// The calendar's keys, row by row, in its compact and its full month: the day shown
// afterwards, whether the window closed and with what date, and what it asked for. Each
// case starts on Monday 31 August 2026 (the full month's sixth week row; the compact month
// puts it in the first row, beside the 1st). Home goes to today.
struct FilaCalendario {
  const char* tecla;
  Qt::Key qt;
  Qt::KeyboardModifiers mods;
  const char* compacto;  // the day shown afterwards; "HOY" today; "" the window closed with no date
  const char* completo;
  bool acepta = false;   // closed with the day shown as the answer
  const char* pide = "";  // what the key asked for
};

const FilaCalendario kTeclasCalendario[] = {
    // key              Qt key            shift                compact     full        accepts  asks
    {"Enter", Qt::Key_Return, Qt::NoModifier, "20260831", "20260831", true},
    {"Esc", Qt::Key_Escape, Qt::NoModifier, "", ""},
    {"Alt+F4", Qt::Key_F4, Qt::AltModifier, "", ""},
    {"Left", Qt::Key_Left, Qt::NoModifier, "20260830", "20260830"},
    {"Right (wraps in the month)", Qt::Key_Right, Qt::NoModifier, "20260801", "20260801"},
    {"Up", Qt::Key_Up, Qt::NoModifier, "20260824", "20260824"},
    {"Down (wraps to the first row with a Monday)", Qt::Key_Down, Qt::NoModifier, "20260803", "20260803"},
    {"Page Up", Qt::Key_PageUp, Qt::NoModifier, "20260731", "20260731"},
    {"Page Down (the day lowered into September)", Qt::Key_PageDown, Qt::NoModifier, "20260930", "20260930"},
    {"Ctrl+Up", Qt::Key_Up, Qt::ControlModifier, "20250831", "20250831"},
    {"Ctrl+Down", Qt::Key_Down, Qt::ControlModifier, "20270831", "20270831"},
    {"Home", Qt::Key_Home, Qt::NoModifier, "HOY", "HOY"},
    {"Ctrl+P", Qt::Key_P, Qt::ControlModifier, "20260831", "20260831", false, "Imprimir Calendario"},
    {"F1", Qt::Key_F1, Qt::NoModifier, "20260831", "20260831", false, "Ayuda 34 frmFecha"},
    {"Tab (no row)", Qt::Key_Tab, Qt::NoModifier, "20260831", "20260831"},
    {"Ctrl+Home (no row)", Qt::Key_Home, Qt::ControlModifier, "20260831", "20260831"},
    {"Ctrl+Left (no row)", Qt::Key_Left, Qt::ControlModifier, "20260831", "20260831"},
    {"Shift+Page Down (no row)", Qt::Key_PageDown, Qt::ShiftModifier, "20260831", "20260831"},
};

TEST_F(Calendario, LasTeclasDelCalendarioEnSusDosFormas) {
  QStringList pedidos;
  ServiciosFechas().MostrarAyuda = [&](int tema, const QString& ventana) {
    pedidos << QStringLiteral("Ayuda %1 ").arg(tema) + ventana;
  };
  for (const FilaCalendario& f : kTeclasCalendario) {
    for (const int compacto : {-1, 0}) {
      SCOPED_TRACE(testing::Message() << f.tecla << (compacto ? " in the compact month" : " in the full month"));
      const QString esperado = QString::fromLatin1(compacto ? f.compacto : f.completo);
      pedidos.clear();
      GuionUsuario::Limpiar();
      const bool imprime = QString::fromLatin1(f.pide) == QStringLiteral("Imprimir Calendario");
      if (imprime) GuionUsuario::Responder(RespCancelar, QStringLiteral("Imprimir Calendario"));
      frmFecha v(Peticion("20260831", compacto));
      v.show();
      QTest::keyClick(&v, f.qt, f.mods);
      if (esperado.isEmpty()) {
        EXPECT_FALSE(v.isVisible());
        EXPECT_EQ(v.result(), QDialog::Rejected);
        EXPECT_EQ(v.FechaElegida(), QString());
      } else {
        EXPECT_EQ(v.Mostrado().Texto(), esperado == QStringLiteral("HOY") ? Hoy() : esperado);
        EXPECT_EQ(v.Mes().Mes, v.Mostrado().Mes);
        EXPECT_EQ(v.isVisible(), !f.acepta);
        EXPECT_EQ(v.FechaElegida(), f.acepta ? esperado : QString());
      }
      if (imprime) {
        ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
        EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, QStringLiteral("Imprimir Calendario"));
      } else {
        EXPECT_TRUE(GuionUsuario::Mostrados().empty());
      }
      EXPECT_EQ(pedidos, *f.pide && !imprime ? QStringList{QString::fromLatin1(f.pide)} : QStringList{});
      v.close();
    }
  }
}

// A window without a title: blank, so that the window manager does not put the
// program's internal name in its place (it does for an empty one).
TEST_F(Calendario, VentanaSinTitulo) {
  frmFecha v(Peticion("20260315"));
  v.show();
  ASSERT_NE(v.windowHandle(), nullptr);
  const QString titulo = v.windowHandle()->title();
  EXPECT_FALSE(titulo.isEmpty());
  EXPECT_TRUE(titulo.trimmed().isEmpty()) << titulo.toStdString();
}

// The "X" of its title band cancels, as Esc and Alt+F4 do.
TEST_F(Calendario, LaXCancela) {
  frmFecha v(Peticion("20260315"));
  v.show();
  QTest::keyClick(&v, Qt::Key_Left);
  QTest::mouseClick(&v, Qt::LeftButton, {}, QPoint(v.width() - 4, 3));
  EXPECT_EQ(v.result(), QDialog::Rejected);
  EXPECT_EQ(v.FechaElegida(), QString());
}

// A date that does not exist opens the calendar on today.
TEST_F(Calendario, UnaFechaInvalidaAbreEnHoy) {
  frmFecha v(Peticion("20261331"));
  EXPECT_EQ(v.Mostrado().Texto(), Hoy());
}

TEST_F(Calendario, UnClicEligeElDiaYElDobleClicAcepta) {
  frmFecha v(Peticion("20260815"));
  v.show();
  const QSize c = v.Caracter();
  // Row 6 (the sixth week: 30 and 31), Monday column.
  const QPoint lunes31(3 * c.width() + 2 * c.width(), 7 * c.height() + c.height() / 2);
  QTest::mouseClick(&v, Qt::LeftButton, {}, lunes31);
  EXPECT_EQ(v.Mostrado().Texto(), QStringLiteral("20260831"));
  EXPECT_TRUE(v.isVisible());
  // A click on an empty cell changes nothing.
  QTest::mouseClick(&v, Qt::LeftButton, {}, QPoint(c.width(), 2 * c.height() + c.height() / 2));
  EXPECT_EQ(v.Mostrado().Texto(), QStringLiteral("20260831"));
  const QPoint sabado1(6 * 3 * c.width() + 2 * c.width(), 2 * c.height() + c.height() / 2);
  QTest::mouseDClick(&v, Qt::LeftButton, {}, sabado1);
  EXPECT_EQ(v.result(), QDialog::Accepted);
  EXPECT_EQ(v.FechaElegida(), QStringLiteral("20260801"));
}

TEST_F(Calendario, ElDobleClicEditaLasFiestasCuandoSePide) {
  ASSERT_TRUE(prueba::EscribirBytes(Programa() + QStringLiteral("FIESTAS.DAT"), "20260101\r\n20261225\r\n"));
  PeticionFechaReg p = Peticion("20260801");
  p.EditarFestivos = true;
  frmFecha v(p);
  v.show();
  const QSize c = v.Caracter();
  const QPoint martes4(2 * 3 * c.width() + 2 * c.width(), 3 * c.height() + c.height() / 2);
  QTest::mouseDClick(&v, Qt::LeftButton, {}, martes4);
  EXPECT_TRUE(v.isVisible());
  EXPECT_EQ(v.Mostrado().Texto(), QStringLiteral("20260804"));
  EXPECT_EQ(EstadoFestivos().Festivos, (std::vector<std::string>{"20260101", "20260804", "20261225"}));
  EXPECT_TRUE(v.Mes().NoHabil[1][2]);
  QTest::mouseDClick(&v, Qt::LeftButton, {}, martes4);
  EXPECT_EQ(EstadoFestivos().Festivos, (std::vector<std::string>{"20260101", "20261225"}));
  EXPECT_FALSE(v.Mes().NoHabil[1][2]);
  // The file is the caller's to write.
  EXPECT_EQ(prueba::LeerBytes(Programa() + QStringLiteral("FIESTAS.DAT")), "20260101\r\n20261225\r\n");
}

TEST_F(Calendario, ElTamanoSaleDelDigitoYLaVentanaNoSaleDeLaPantalla) {
  for (int compacto : {0, -1}) {
    PeticionFechaReg p = Peticion("20260815", compacto);
    p.Tamano = 7;
    p.Izquierda = 1270 * TwipsPorPixel;
    p.Arriba = 790 * TwipsPorPixel;
    frmFecha v(p);
    // Size 7 of the face is too small to read: the face stays, its digits as tall as the
    // desktop's text, and the cells follow the digit.
    const QSize c = v.Caracter();
    EXPECT_GE(c.height(), QFontMetrics(QApplication::font()).height());
    EXPECT_GT(c.height(), MedirCaracter(QFont(QStringLiteral("DejaVu Sans"), 7)).height());
    EXPECT_EQ(v.size(), TamanoCalendario(c.width(), c.height(), compacto != 0));
    EXPECT_GE(v.width(), 150);
    EXPECT_EQ(v.Imagen().size(), v.size());
    v.Ubicar(QRect(0, 0, 1280, 800));
    EXPECT_EQ(v.pos(), QPoint(1280 - v.width(), 800 - v.height()));
  }
}

TEST_F(Calendario, ElDiaResaltadoSeVeEnLaImagen) {
  // Sunday 2 August 2026 is non-working: its box is red; Monday 3 is blue.
  frmFecha v(Peticion("20260802"));
  const QSize c = v.Caracter();
  const QImage a = v.Imagen().toImage();
  const QPoint dentro(3 * c.width() - 2 * c.width() - 1, 3 * c.height() + 1);  // left edge of the box, row 2
  EXPECT_EQ(a.pixelColor(dentro), QColor(255, 0, 0));
  frmFecha w(Peticion("20260803"));
  const QImage b = w.Imagen().toImage();
  EXPECT_EQ(b.pixelColor(dentro + QPoint(3 * c.width(), 0)), QColor(0, 0, 128));
  // The title band is light blue.
  EXPECT_EQ(b.pixelColor(QPoint(1, 1)), QColor(0, 0, 255));
}

TEST_F(Calendario, ElCalendarioGuionadoTomaLaRespuesta) {
  PeticionFechaReg p = Peticion("20260101");
  GuionUsuario::ResponderTexto(QStringLiteral("20260214"));
  EXPECT_EQ(MostrarCalendario(p), QStringLiteral("20260214"));
  EXPECT_EQ(p.Fecha, QStringLiteral("20260214"));
  GuionUsuario::ResponderTexto(QString(), false);
  EXPECT_EQ(MostrarCalendario(p), QString());
  EXPECT_EQ(p.Fecha, QString());
}

}  // namespace
}  // namespace velmara
