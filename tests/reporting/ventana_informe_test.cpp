#include "reporting/ventana_informe.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QWindow>

#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/servicios_cuadricula.h"
#include "platform/carpetas.h"
#include "platform/cuadricula_vista.h"
#include "platform/impresora.h"
#include "platform/mensajes.h"
#include "tests/apoyo/teclas_informe.h"
#include "platform/ventanas.h"
#include "reporting/config_impresion.h"
#include "shell/tiras_imagenes.h"
#include "tests/apoyo/apoyo.h"

namespace velmara::prueba {
namespace {

// A window of the pattern over a small table it fills itself: two sort buttons (modes 5
// and 6), find, print, font and help.
class PatronInforme : public EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    Config().DirectorioSkin = QStringLiteral("Skin01");
    SembrarImagenesPrograma(QStringLiteral("Skin01"));
    CabeceraAlmacen().NombreObra = QStringLiteral("OBRA NUEVA");
    CabeceraAlmacen().PropietarioObra = QStringLiteral("DUEÑO");
    d.Nombre = QStringLiteral("Prueba");
    d.Caption = QStringLiteral("PRUEBA");
    d.Etiqueta = QStringLiteral("Ordenar por...");
    d.Tira = QStringLiteral("tools3");
    auto boton = [](int celda, AccionBotonInforme a, int modo = 0) {
      BotonInforme b;
      b.Tooltip = QStringLiteral(" Botón %1 ").arg(celda);
      b.Celda = celda;
      b.Accion = a;
      b.Modo = modo;
      return b;
    };
    d.Botones = {boton(1, AccionBotonInforme::Orden, 5), boton(2, AccionBotonInforme::Orden, 6),
                 boton(10, AccionBotonInforme::Buscar), boton(11, AccionBotonInforme::Imprimir),
                 boton(12, AccionBotonInforme::Fuente), boton(13, AccionBotonInforme::Ayuda)};
    d.NumeroListado = 5;
    d.AnchoMinimo = 300;
    d.TituloImpresion = [] { return QStringLiteral("INFORME [2024/01/31]"); };
    d.NombreExportacion = QStringLiteral("PRUEBA");
  }
  // The listing step of the test window: a header row and three data rows.
  static bool Llenar(Cuadricula& g) {
    g.Rows(4);
    g.Cols(3);
    g.FixedRows(1);
    const char* t[4][3] = {{"Código", "Nombre", "Valor"}, {"A1", "ARENA", "10"}, {"B2", "BLOQUE MUY LARGO DE NOMBRE", "20"}, {"C3", "CAL", "30"}};
    for (int f = 0; f < 4; ++f)
      for (int c = 0; c < 3; ++c) g.TextMatrix(f, c, QString::fromUtf8(t[f][c]));
    return true;
  }
  std::unique_ptr<VentanaInforme> Abrir() {
    auto v = std::make_unique<VentanaInforme>(d);
    VentanaInforme* p = v.get();
    p->Definicion().Listar = [p] { return Llenar(p->Grilla()); };
    p->Cargar();
    return v;
  }
  static void Tecla(QWidget* w, int tecla, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, tecla, m);
    QCoreApplication::sendEvent(w, &e);
  }
  DefinicionInforme d;
};

// Esc closes the window from the grid and from anywhere else; closing keeps the options
// and gives the main window back.
TEST_F(PatronInforme, EscCierraYHabilitaLaPrincipal) {
  QWidget principal;
  FijarVentanaPrincipal(&principal);
  principal.setEnabled(false);
  int cerradas = 0;
  d.AlCerrar = [&] { ++cerradas; };
  auto v = Abrir();
  v->show();
  Tecla(v->Vista(), Qt::Key_Escape);
  EXPECT_FALSE(v->isVisible());
  EXPECT_EQ(cerradas, 1);
  EXPECT_TRUE(principal.isEnabled());
  auto otra = Abrir();
  otra->show();
  Tecla(otra.get(), Qt::Key_Escape);
  EXPECT_FALSE(otra->isVisible());
  EXPECT_EQ(cerradas, 2);
  FijarVentanaPrincipal(nullptr);
}

// A report longer than the screen, opened and then listed again three times (sort
// buttons): every listing sizes the window alike, and with its title bar and borders it
// stays inside the usable screen.
TEST_F(PatronInforme, ListarOtraVezNoLaAgrandaFueraDeLaPantalla) {
  auto v = std::make_unique<VentanaInforme>(d);
  VentanaInforme* p = v.get();
  p->Definicion().Listar = [p] {
    Cuadricula& g = p->Grilla();
    g.Rows(400);
    g.Cols(2);
    g.FixedRows(1);
    for (int f = 0; f < 400; ++f) g.TextMatrix(f, 1, QStringLiteral("FILA %1").arg(f));
    return true;
  };
  p->Cargar();
  p->show();
  QApplication::processEvents();
  const QRect util = p->screen()->availableGeometry();
  const QSize abierta = p->size();
  const int filas = p->FilasMostradas();
  EXPECT_TRUE(util.contains(p->frameGeometry())) << p->frameGeometry().bottom();
  for (int tecla : {Qt::Key_2, Qt::Key_1, Qt::Key_2}) {
    Tecla(p->Vista(), tecla, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(p->size(), abierta);
    EXPECT_EQ(p->FilasMostradas(), filas);
    EXPECT_TRUE(util.contains(p->frameGeometry())) << p->frameGeometry().bottom();
  }
  EXPECT_EQ(p->VecesListado(), 4);
}

// A window on the screen listed again at another width (a sort that brings a longer name)
// stays where the user put it, never a few pixels lower at every listing, and inside the
// screen.
TEST_F(PatronInforme, ListarOtraVezAOtroAnchoNoLaMueve) {
  auto v = std::make_unique<VentanaInforme>(d);
  VentanaInforme* p = v.get();
  int veces = 0;
  p->Definicion().Listar = [p, &veces] {
    Llenar(p->Grilla());
    if (++veces % 2 == 0) p->Grilla().TextMatrix(2, 1, QString(70, u'X'));  // every other listing wider
    return true;
  };
  p->Cargar();
  p->show();
  QApplication::processEvents();
  p->move(30, p->frameGeometry().top());  // where the user left it, whole on the screen
  QApplication::processEvents();
  const QRect antes = p->frameGeometry();
  const QRect util = p->screen()->availableGeometry();
  int anchos = 0;
  for (int tecla : {Qt::Key_2, Qt::Key_1, Qt::Key_2}) {
    const int ancho = p->width();
    Tecla(p->Vista(), tecla, Qt::ControlModifier);
    QApplication::processEvents();
    if (p->width() != ancho) ++anchos;
    const QRect ahora = p->frameGeometry();
    EXPECT_EQ(ahora.topLeft(), antes.topLeft());
    EXPECT_TRUE(util.contains(ahora));
  }
  EXPECT_EQ(anchos, 3);
  // A larger letter with "Autoajuste": the grid widens, the window keeps its corner and the
  // strip its own font (its captions were cut when the whole window took the grid's).
  const QFont franja = p->font();
  const int ancho = p->width();
  GuionUsuario::ResponderTexto(QStringLiteral("Liberation Sans|14"));
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea ajustar las filas y columnas"));
  p->ElegirFuenteInforme();
  QApplication::processEvents();
  EXPECT_GT(p->width(), ancho);
  const QRect ahora = p->frameGeometry();
  EXPECT_EQ(ahora.top(), antes.top());  // no creeping down
  EXPECT_TRUE(util.contains(ahora));
  if (antes.left() + ahora.width() <= util.right() + 1) EXPECT_EQ(ahora.left(), antes.left());
  EXPECT_EQ(p->font(), franja);
}

// Shift+F3 before any search asks for the text as F3 does; the hit becomes the current cell.
TEST_F(PatronInforme, BuscarSiguienteSinBusquedaPreguntaElTexto) {
  auto v = Abrir();
  ReiniciarOpcionesBuscar();
  GuionUsuario::ResponderTexto(QStringLiteral("CAL"));
  Tecla(v->Vista(), Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(v->Grilla().Row(), 3);
  // Again: no question now.
  Tecla(v->Vista(), Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(GuionUsuario::Mostrados().size(), 1u);
}

// Sort buttons: Ctrl+2 chooses the second, which stays lit; pressing it again lists
// nothing; the pressed face of other buttons comes back.
TEST_F(PatronInforme, BotonesDeOrdenYTeclas) {
  auto v = Abrir();
  EXPECT_TRUE(v->BotonEncendido(1));
  const int veces = v->VecesListado();
  Tecla(v->Vista(), Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(v->NumeroListado(), 6);
  EXPECT_EQ(v->VecesListado(), veces + 1);
  EXPECT_TRUE(v->BotonEncendido(2));
  EXPECT_FALSE(v->BotonEncendido(1));
  v->PulsarBoton(2);
  EXPECT_EQ(v->VecesListado(), veces + 1);
  EXPECT_TRUE(v->BotonEncendido(2));
  EXPECT_EQ(v->BotonesHerramienta()[0].left, 140);
  EXPECT_EQ(v->BotonesHerramienta()[1].left, 140 + 67);
  EXPECT_EQ(v->Line1()->y(), 36);
  EXPECT_EQ(v->picBarra()->height(), 74);
}

// The print step: the table print dialog over the report window, with the titles, the
// export file proposed and the listing number; the selection goes into the print settings.
TEST_F(PatronInforme, ImprimirConTitulosYSeleccion) {
  QWidget* sobre = nullptr;
  FijarGuionDialogos([&](QDialog& d) {
    sobre = d.parentWidget();
    d.reject();
  });
  auto v = Abrir();
  v->Grilla().Seleccionar(1, 0, 2, 1);
  Tecla(v->Vista(), Qt::Key_P, Qt::ControlModifier);
  FijarGuionDialogos(nullptr);
  ASSERT_NE(sobre, nullptr);
  EXPECT_EQ(sobre->window(), v->window());
  EXPECT_TRUE(QFile::exists(CarpetaPrograma() + QStringLiteral("LST005.CFG")));
  const ConfigImpresion& c = ConfigImpresionActual();
  EXPECT_EQ(c.ArchivoExportar, CarpetaPrograma() + QStringLiteral("PRUEBA.TXT"));
  EXPECT_EQ(c.Titulos[1], QStringLiteral("INFORME [2024/01/31]"));
  EXPECT_EQ(c.Titulos[2], QStringLiteral("OBRA NUEVA"));
  EXPECT_EQ(c.Titulos[3], QStringLiteral("DUEÑO"));
  EXPECT_EQ(c.FilaInicial, 1);
  EXPECT_EQ(c.FilaFinal, 2);
  EXPECT_EQ(c.ColumnaFinal, 1);
}

// Autofit: a double-click on a header fits every column, or the one wholly selected
// column; the current cell stays. A data row does nothing without a drill-down.
TEST_F(PatronInforme, DobleClicAutoajusta) {
  auto v = Abrir();
  Cuadricula& g = v->Grilla();
  for (int c = 0; c < 3; ++c) g.ColWidth(c, 150);
  g.Row(2);
  g.Col(1);
  g.Seleccionar(1, 1, 3, 1);  // the whole second column
  emit v->Vista()->horizontalHeader()->sectionDoubleClicked(1);
  EXPECT_EQ(g.ColWidth(0), 150);
  EXPECT_GT(g.ColWidth(1), 150);
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(g.Col(), 1);
  g.Seleccionar(2, 1, 2, 1);
  emit v->Vista()->horizontalHeader()->sectionDoubleClicked(0);
  EXPECT_NE(g.ColWidth(0), 150);
  g.Row(2);
  emit v->Vista()->doubleClicked(v->Vista()->model()->index(1, 1));
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

// The report window's keys, row by row, in a window with two sort buttons, find, print,
// font and help, and in one with find, print and help only: what each key ran (a sort, the
// find question, the print dialog, the font dialog, the copy, the help) and whether the
// window closed. A row a window does not have, and a key of another family's window, do
// nothing.
struct FilaInforme {
  const char* tecla;
  Qt::Key qt;
  Qt::KeyboardModifiers mods;
  const char* conOrden;  // what it did: "" nothing; "Orden n", "Buscar", "Imprimir", "Fuente", "Copia", "Ayuda", "Cierra"
  const char* sinOrden;
};

const FilaInforme kTeclasInforme[] = {
    // key             Qt key        shift                     with sort and font   find, print, help
    {"F3", Qt::Key_F3, Qt::NoModifier, "Buscar", "Buscar"},
    {"Shift+F3 (nothing searched)", Qt::Key_F3, Qt::ShiftModifier, "Buscar", "Buscar"},
    {"Ctrl+1 (the active sort)", Qt::Key_1, Qt::ControlModifier, "", ""},
    {"Ctrl+2", Qt::Key_2, Qt::ControlModifier, "Orden 6", ""},
    {"Ctrl+3", Qt::Key_3, Qt::ControlModifier, "", ""},
    {"Ctrl+P", Qt::Key_P, Qt::ControlModifier, "Imprimir", "Imprimir"},
    {"Ctrl+F", Qt::Key_F, Qt::ControlModifier, "Fuente", ""},
    {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "Copia", "Copia"},
    {"F1", Qt::Key_F1, Qt::NoModifier, "Ayuda", "Ayuda"},
    {"Esc", Qt::Key_Escape, Qt::NoModifier, "Cierra", "Cierra"},
    // No row of this window.
    {"Ctrl+Shift+P", Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier, "", ""},
    {"Ctrl+Shift+F", Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier, "", ""},
    {"Ctrl+Shift+C", Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, "", ""},
    {"Ctrl+Shift+2", Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier, "", ""},
    {"Alt+P", Qt::Key_P, Qt::AltModifier, "", ""},
    {"Ctrl+I", Qt::Key_I, Qt::ControlModifier, "", ""},
    {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, "", ""},
    {"F7", Qt::Key_F7, Qt::NoModifier, "", ""},
    {"Ctrl+L", Qt::Key_L, Qt::ControlModifier, "", ""},
    {"Enter (no drill-down)", Qt::Key_Return, Qt::NoModifier, "", ""},
};

TEST_F(PatronInforme, LasTeclasDeLaVentanaDeInforme) {
  ASSERT_TRUE(SembrarAyuda());
  HechoPorTecla h;
  const std::vector<BotonInforme> todos = d.Botones;
  for (const FilaInforme& f : kTeclasInforme) {
    for (const bool conOrden : {true, false}) {
      SCOPED_TRACE(testing::Message() << f.tecla << (conOrden ? " with sort and font" : " with find, print, help"));
      const QString esperado = QString::fromLatin1(conOrden ? f.conOrden : f.sinOrden);
      d.NumeroListado = 5;
      d.Botones = conOrden ? todos : std::vector<BotonInforme>{todos[2], todos[3], todos[5]};
      auto v = Abrir();
      v->show();
      v->Grilla().Seleccionar(1, 0, 1, 1);
      h.Antes(esperado);
      const int veces = v->VecesListado();
      Tecla(v->Vista(), f.qt, f.mods);
      if (v->VecesListado() != veces) h.hecho << QStringLiteral("Orden %1").arg(v->NumeroListado());
      EXPECT_EQ(h.Despues(*v), HechoPorTecla::Esperado(esperado));
      v->close();
    }
  }
}

// Ctrl+C copies the selection as text.
TEST_F(PatronInforme, CopiarSeleccion) {
  auto v = Abrir();
  v->Grilla().Seleccionar(1, 0, 2, 1);
  Tecla(v->Vista(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("A1\tARENA\rB2\tBLOQUE MUY LARGO DE NOMBRE"));
}

}  // namespace
}  // namespace velmara::prueba

namespace velmara::prueba {
namespace {

// A window of the pattern with a check box, a combo and an option group on its strip,
// each keeping its value in a place of its own.
class ControlesFranja : public PatronInforme {
 protected:
  void SetUp() override {
    PatronInforme::SetUp();
    ControlFranja casilla = CasillaFranja(QStringLiteral("chkPrueba"), QStringLiteral("&Prueba"), nullptr);
    casilla.Valor = [this]() -> int& { return marcada; };
    casilla.TrasBoton = 2;
    ControlFranja lista;
    lista.Tipo = TipoControlFranja::Lista;
    lista.Nombre = QStringLiteral("Combo1");
    lista.Entradas = {QStringLiteral("Uno"), QStringLiteral("Dos"), QStringLiteral("Tres")};
    lista.Valor = [this]() -> int& { return elegida; };
    lista.Ancho = 80;
    ControlFranja opciones;
    opciones.Tipo = TipoControlFranja::Opciones;
    opciones.Nombre = QStringLiteral("Option1");
    opciones.Entradas = {QStringLiteral("Primera"), QStringLiteral("Segunda")};
    opciones.Valor = [this]() -> int& { return opcion; };
    d.Controles = {casilla, lista, opciones};
  }
  int marcada = 0, elegida = 0, opcion = 0;
};

// The user's changes list again and are kept when the window closes; the next window
// opens with them, and loading them lists nothing more.
TEST_F(ControlesFranja, ElValorGuardadoAlCerrarVuelveAlAbrir) {
  auto v = Abrir();
  EXPECT_EQ(v->VecesListado(), 1);
  EXPECT_FALSE(v->Casilla(QStringLiteral("chkPrueba"))->isChecked());
  EXPECT_TRUE(v->Opcion(QStringLiteral("Option1"), 0)->isChecked());
  v->Casilla(QStringLiteral("chkPrueba"))->click();
  v->Lista(QStringLiteral("Combo1"))->setCurrentIndex(2);
  v->Opcion(QStringLiteral("Option1"), 1)->click();
  EXPECT_EQ(v->VecesListado(), 4);
  EXPECT_EQ(marcada, 0);  // kept when the window closes
  v->close();
  EXPECT_EQ(marcada, -1);
  EXPECT_EQ(elegida, 2);
  EXPECT_EQ(opcion, -1);
  auto otra = Abrir();
  EXPECT_EQ(otra->VecesListado(), 1);
  EXPECT_TRUE(otra->Casilla(QStringLiteral("chkPrueba"))->isChecked());
  EXPECT_EQ(otra->Lista(QStringLiteral("Combo1"))->currentIndex(), 2);
  EXPECT_TRUE(otra->Opcion(QStringLiteral("Option1"), 1)->isChecked());
  // The strip places them after button 2 and one after the other; the window is never
  // narrower than its strip.
  const QRect c = otra->Casilla(QStringLiteral("chkPrueba"))->geometry();
  EXPECT_EQ(c.left(), otra->BotonesHerramienta()[1].left + 63 + 12);
  EXPECT_EQ(otra->Lista(QStringLiteral("Combo1"))->x(), c.right() + 1 + 12);
  EXPECT_GE(otra->width(), otra->Franja()->DerechaControles() + 12);
  // A control the window hid keeps its value.
  otra->Casilla(QStringLiteral("chkPrueba"))->hide();
  otra->Casilla(QStringLiteral("chkPrueba"))->setChecked(false);
  otra->close();
  EXPECT_EQ(marcada, -1);
}

// A report window shown twice is one window: the first is closed (its options kept) and
// deleted; the main window is disabled while it shows and given back when it closes. The
// window stays above the main window.
TEST_F(PatronInforme, AbrirDosVecesDejaUnaVentana) {
  QWidget principal;
  principal.show();
  FijarVentanaPrincipal(&principal);
  int cerradas = 0;
  d.AlCerrar = [&] { ++cerradas; };
  auto abrir = [this] {
    return MostrarVentanaInforme<VentanaInforme>(
        [](VentanaInforme* v) {
          v->Definicion().Listar = [v] { return Llenar(v->Grilla()); };
          v->Cargar();
        },
        d);
  };
  QPointer<VentanaInforme> primera = abrir();
  EXPECT_FALSE(principal.isEnabled());
  EXPECT_TRUE(primera->isVisible());
  ASSERT_NE(primera->windowHandle(), nullptr);
  EXPECT_EQ(primera->windowHandle()->transientParent(), principal.windowHandle());
  QPointer<VentanaInforme> segunda = abrir();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(primera.isNull());
  ASSERT_FALSE(segunda.isNull());
  EXPECT_EQ(cerradas, 1);
  EXPECT_EQ(VentanaInformeAbierta<VentanaInforme>(), segunda.data());
  int abiertas = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) abiertas += w->objectName() == QStringLiteral("Prueba");
  EXPECT_EQ(abiertas, 1);
  EXPECT_FALSE(principal.isEnabled());
  segunda->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(segunda.isNull());
  EXPECT_EQ(cerradas, 2);
  EXPECT_TRUE(principal.isEnabled());
  FijarVentanaPrincipal(nullptr);
}

}  // namespace
}  // namespace velmara::prueba
