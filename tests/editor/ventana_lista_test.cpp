// The pick windows offscreen: keys, picks and answers, the toolbar, the type-ahead box,
// a column drag, the geometry file written at closing, and the twin window's detail grid.
#include <QCheckBox>
#include <QRadioButton>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QApplication>

#include "editor/dialogo_busca.h"
#include "editor/dialogo_criterio.h"
#include "editor/dialogo_fecha.h"
#include "editor/dialogo_marca.h"
#include "editor/dialogo_orden.h"
#include "editor/ventana2.h"
#include "editor/ventana_lista.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "platform/cp1252.h"
#include "platform/cuadricula_vista.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/tiras_imagenes.h"
#include "tests/apoyo/apoyo.h"
#include "tests/apoyo/textos_dibujados.h"

namespace velmara {
namespace {

constexpr int kLargo = 40;

std::string Registro(const std::string& codigo, const std::string& descripcion, char marca = ' ') {
  std::string r = RegistroEnBlanco(kLargo);
  FijarCampo(r, {1, 9}, codigo);
  FijarCampo(r, {10, 20}, descripcion);
  r[kLargo - 1] = marca;
  return r;
}

class VentanaListaPrueba : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    ReiniciarServiciosVentanas();
    ASSERT_TRUE(SembrarImagenesPrograma(QStringLiteral("Skin01")));
    ServiciosVentanas().MostrarAyuda = [this](int tema) { temas.push_back(tema); };
  }
  QString Ruta() const { return Datos() + QStringLiteral("LISTA.DAT"); }
  void EscribirSerie(int n) {
    std::string b;
    for (int i = 1; i <= n; ++i) b += Registro("C" + std::to_string(i), "Elemento " + std::to_string(i));
    ASSERT_TRUE(prueba::EscribirBytes(Ruta(), b));
  }
  ParametrosVentana Parametros(int renglones = 10) {
    ParametrosVentana p = ParametrosVentanaPredeterminados();
    p.RutaVentana = Ruta();
    p.LargoRegistroVentana = kLargo;
    p.TituloVentana = QStringLiteral(" Lista ");
    p.NumColumnasVentana = 2;
    p.InicioColumnaVentana = {1, 10};
    p.LargoColumnaVentana = {9, 20};
    p.AnchosVentana = {80, 200};
    p.FormatosVentana = {QString(9, u' '), QString(20, u' ')};
    p.AlineacionVentana = {0, 0};
    p.TitulosVentana = {{QStringLiteral(" Código "), QStringLiteral(" Descripción ")}};
    p.RenglonesVentana = renglones;
    p.NumeroVentana = 7;
    p.PosMarcaVentana = kLargo;
    p.EtiquetaRetornoVentana = [this](const QString& s) { etiqueta.push_back(s); };
    return p;
  }
  static void Tecla(Ventana& v, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(v.Lienzo(), k, m);
  }
  std::vector<QString> etiqueta;
  std::vector<int> temas;
};

// The list's keys, row by row, in each kind of list the program opens: a selection list
// (closed by a pick), a database list (stays open for further picks, explores another
// store), a list that marks and sorts its file, and a selection list with type-ahead. Each
// case starts on record 13 of 25, the page showing records 11 to 20 (row 3), and checks where
// the cursor is, what was answered to the caller, what was asked, what the file's marks
// are and whether the window closed. A row a kind does not have leaves all of it as it was.
enum class EnLista { NoEsDeLaLista, Mueve, Responde, Cierra, Marca, Pide, Aviso };
struct EfectoLista {
  EnLista efecto = EnLista::NoEsDeLaLista;
  int primero = 0, renglon = 0;  // the page and cursor row afterwards (0: as they were)
  const char* texto = "";        // the answer, the command asked for, the notice
  int desde = 0, hasta = 0;      // the marked records
  bool cierra = false;
};
EfectoLista Va(int primero, int renglon) { return {EnLista::Mueve, primero, renglon}; }
EfectoLista Responde(const char* codigo, bool cierra) {
  EfectoLista e{EnLista::Responde};
  e.texto = codigo;
  e.cierra = cierra;
  return e;
}
EfectoLista Pide(const char* que) {
  EfectoLista e{EnLista::Pide};
  e.texto = que;
  return e;
}
EfectoLista Marca(int desde, int hasta, int renglon = 0) {
  EfectoLista e{EnLista::Marca, 0, renglon};
  e.desde = desde;
  e.hasta = hasta;
  return e;
}
const EfectoLista Nada{};
const EfectoLista Cierra{EnLista::Cierra, 0, 0, "", 0, 0, true};
const EfectoLista InfoRegistro{EnLista::Aviso, 0, 0, " Código : C13\n Descripción : Elemento 13\n"};

struct FilaLista {
  const char* tecla;
  Qt::Key qt;
  Qt::KeyboardModifiers mods;
  EfectoLista seleccion, baseDatos, marcas, dinamica;
  int primero = 11, renglon = 3;  // where the case starts
  int flechas = 0;                // AccionFlechas
};

constexpr Qt::KeyboardModifiers kSin = Qt::NoModifier, kMay = Qt::ShiftModifier, kCtrl = Qt::ControlModifier,
                                kAlt = Qt::AltModifier, kCtrlMay = Qt::ControlModifier | Qt::ShiftModifier;

const FilaLista kTeclasLista[] = {
    // key        Qt key     shift   selection list  database list   marks and sort    type-ahead
    {"Page Up", Qt::Key_PageUp, kSin, Va(1, 3), Va(1, 3), Va(1, 3), Va(1, 3)},
    {"Page Down", Qt::Key_PageDown, kSin, Va(16, 3), Va(16, 3), Va(16, 3), Va(16, 3)},
    {"Home", Qt::Key_Home, kSin, Va(11, 1), Va(11, 1), Va(11, 1), Va(11, 1)},
    {"End", Qt::Key_End, kSin, Va(11, 10), Va(11, 10), Va(11, 10), Va(11, 10)},
    {"Up", Qt::Key_Up, kSin, Va(11, 2), Va(11, 2), Va(11, 2), Va(11, 2)},
    {"Down", Qt::Key_Down, kSin, Va(11, 4), Va(11, 4), Va(11, 4), Va(11, 4)},
    {"Up on row 1", Qt::Key_Up, kSin, Va(1, 10), Va(1, 10), Va(1, 10), Va(1, 10), 11, 1},
    {"Up on row 1 of the first page", Qt::Key_Up, kSin, Nada, Nada, Nada, Nada, 1, 1},
    {"Down on the last row", Qt::Key_Down, kSin, Va(16, 1), Va(16, 1), Va(16, 1), Va(16, 1), 6, 10},
    {"Down on the last row of the last page", Qt::Key_Down, kSin, Nada, Nada, Nada, Nada, 16, 10},
    {"Up on row 1, arrows in the page", Qt::Key_Up, kSin, Va(11, 10), Va(11, 10), Va(11, 10), Va(11, 10), 11, 1, 1},
    {"Down on the last row, arrows in the page", Qt::Key_Down, kSin, Va(11, 1), Va(11, 1), Va(11, 1), Va(11, 1), 11,
     10, 1},
    {"Ctrl+Home", Qt::Key_Home, kCtrl, Va(1, 1), Va(1, 1), Va(1, 1), Va(1, 1)},
    {"Ctrl+End", Qt::Key_End, kCtrl, Va(16, 10), Va(16, 10), Va(16, 10), Va(16, 10)},
    {"Enter", Qt::Key_Return, kSin, Responde("C13", true), Responde("C13", false), Responde("C13", false),
     Responde("C13", true)},
    {"Esc", Qt::Key_Escape, kSin, Cierra, Cierra, Cierra, Cierra},
    {"Ctrl+Tab", Qt::Key_Tab, kCtrl, Responde("CONTROLTAB", true), Responde("CONTROLTAB", true),
     Responde("CONTROLTAB", true), Responde("CONTROLTAB", true)},
    {"F1", Qt::Key_F1, kSin, Pide("Ayuda 8"), Pide("Ayuda 8"), Pide("Ayuda 8"), Pide("Ayuda 8")},
    {"F2", Qt::Key_F2, kSin, InfoRegistro, InfoRegistro, InfoRegistro, InfoRegistro},
    {"F3", Qt::Key_F3, kSin, Pide("Buscar"), Pide("Buscar"), Pide("Buscar"), Pide("Buscar")},
    {"Shift+F3 (no text found before)", Qt::Key_F3, kMay, Pide("Buscar"), Pide("Buscar"), Pide("Buscar"),
     Pide("Buscar")},
    {"a printable key", Qt::Key_E, kSin, Pide("Buscar E"), Pide("Buscar E"), Pide("Buscar E"), {EnLista::Pide, 1, 1, "Escribe E"}},
    {"F7", Qt::Key_F7, kSin, Nada, Nada, Pide("Ordenar"), Nada},
    {"Ctrl+E", Qt::Key_E, kCtrl, Nada, Pide("Explorar"), Nada, Nada},
    {"Shift+Up", Qt::Key_Up, kMay, Nada, Nada, Marca(13, 13, 2), Nada},
    {"Shift+Down", Qt::Key_Down, kMay, Nada, Nada, Marca(13, 13, 4), Nada},
    {"Ctrl+Shift+Up", Qt::Key_Up, kCtrlMay, Nada, Nada, Marca(1, 13), Nada},
    {"Ctrl+Shift+Down", Qt::Key_Down, kCtrlMay, Nada, Nada, Marca(13, 25), Nada},
    {"Ctrl+Shift+Tab", Qt::Key_Backtab, kCtrlMay, Nada, Nada, Pide("Marcar"), Nada},
    // No row of any list.
    {"Alt+Down", Qt::Key_Down, kAlt, Nada, Nada, Nada, Nada},
    {"Alt+Page Down", Qt::Key_PageDown, kAlt, Nada, Nada, Nada, Nada},
    {"Alt+Home", Qt::Key_Home, kAlt, Nada, Nada, Nada, Nada},
    {"Ctrl+Down", Qt::Key_Down, kCtrl, Nada, Nada, Nada, Nada},
    {"Shift+Page Down", Qt::Key_PageDown, kMay, Nada, Nada, Nada, Nada},
    {"Shift+Enter", Qt::Key_Return, kMay, Nada, Nada, Nada, Nada},
    {"Shift+Esc", Qt::Key_Escape, kMay, Nada, Nada, Nada, Nada},
    {"Ctrl+F1", Qt::Key_F1, kCtrl, Nada, Nada, Nada, Nada},
};

TEST_F(VentanaListaPrueba, LasTeclasDeLaListaEnCadaClase) {
  EscribirSerie(25);
  const std::string archivo = prueba::LeerBytes(Ruta());
  QStringList pedidos;
  ServiciosVentanas().MostrarAyuda = [&](int tema) { pedidos << QStringLiteral("Ayuda %1").arg(tema); };
  ServiciosVentanas().PedirBusqueda = [&](const ValoresBusqueda& v, QWidget*) {
    pedidos << (QStringLiteral("Buscar ") + v.TextoDialogoBuscar).trimmed();
    ValoresBusqueda r = v;
    r.TextoDialogoBuscar.clear();
    return r;
  };
  ServiciosVentanas().PedirComandoMarca = [&](QWidget*) {
    pedidos << QStringLiteral("Marcar");
    return 0;
  };
  ServiciosVentanas().PedirOrden = [&](const PeticionOrden&, QWidget*) {
    pedidos << QStringLiteral("Ordenar");
    return RespuestaOrden{};
  };
  ServiciosVentanas().ElegirArchivoExplorar = [&](QWidget*, const ParametrosVentana&) {
    pedidos << QStringLiteral("Explorar");
    return QString();
  };
  const char* const clases[] = {"selection list", "database list", "list that marks and sorts", "type-ahead list"};
  for (const FilaLista& f : kTeclasLista) {
    for (int clase = 0; clase < 4; ++clase) {
      const EfectoLista& en = clase == 0 ? f.seleccion : clase == 1 ? f.baseDatos : clase == 2 ? f.marcas : f.dinamica;
      SCOPED_TRACE(testing::Message() << f.tecla << " in a " << clases[clase]);
      ASSERT_TRUE(prueba::EscribirBytes(Ruta(), archivo));
      UltimaBusqueda() = ValoresBusqueda{};
      ParametrosVentana p = Parametros(10);
      p.PrimerRegistroVentana = f.primero;
      p.RenglonActualVentana = f.renglon;
      p.AccionFlechasVentana = f.flechas;
      p.CerrarAlElegir = clase == 0 || clase == 3 ? -1 : 0;
      p.PermitirExplorar = clase == 1 ? -1 : 0;
      p.ExtensionExplorarVentana = QStringLiteral("DAT");
      p.MarcarEnVentana = clase == 2 ? -1 : 0;
      p.PermitirOrdenar = clase == 2 ? -1 : 0;
      p.BusquedaDinamicaActiva = clase == 3 ? -1 : 0;
      etiqueta.clear();
      pedidos.clear();
      GuionUsuario::Limpiar();
      Ventana v(p);
      v.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
      if (f.qt == Qt::Key_E && f.mods == kSin) QTest::keyClicks(v.Lienzo(), QStringLiteral("E"));
      else Tecla(v, f.qt, f.mods);
      if (v.CajaBusqueda()->isVisible()) pedidos << QStringLiteral("Escribe ") + v.CajaBusqueda()->text();

      const ParametrosVentana& q = v.Modelo().P();
      if (en.efecto != EnLista::Cierra && !en.cierra) {
        EXPECT_EQ(q.PrimerRegistroVentana, en.primero ? en.primero : f.primero);
        EXPECT_EQ(q.RenglonActualVentana, en.renglon ? en.renglon : f.renglon);
        if (v.Barra()->isVisible()) {
          EXPECT_EQ(v.Barra()->value(), q.PrimerRegistroVentana);
        }
      }
      EXPECT_EQ(v.isVisible(), !en.cierra);
      const std::vector<QString> respondido =
          en.efecto == EnLista::Responde ? std::vector<QString>{"", en.texto} : std::vector<QString>{};
      EXPECT_EQ(etiqueta, respondido);
      EXPECT_EQ(pedidos, en.efecto == EnLista::Pide ? QStringList{QString::fromUtf8(en.texto)} : QStringList{});
      if (en.efecto == EnLista::Aviso) {
        EXPECT_EQ(GuionUsuario::UltimoTexto(), QString::fromUtf8(en.texto));
      } else {
        EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
      }
      const std::string b = prueba::LeerBytes(Ruta());
      for (int n = 1; n <= 25; ++n)
        EXPECT_EQ(b[size_t(n * kLargo - 1)], en.efecto == EnLista::Marca && n >= en.desde && n <= en.hasta ? 'M' : ' ')
            << "record " << n;
      EXPECT_EQ(v.Resultado().MarcasCambiadasVentana, en.efecto == EnLista::Marca ? -1 : 0);
      v.close();
    }
  }
}

// The list as it opens: its caption with the count, the scroll bar over the pages, its
// width; the user's scroll bar moves the page under the cursor row, the wheel does nothing,
// and what the caller reads afterwards is where the list was left.
TEST_F(VentanaListaPrueba, ComoSeAbreYLoQueLeeElLlamador) {
  EscribirSerie(25);
  ParametrosVentana p = Parametros(10);
  p.CerrarAlElegir = 0;
  Ventana v(p);
  v.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
  EXPECT_EQ(v.windowTitle(), QStringLiteral(" Lista  [25]"));
  EXPECT_TRUE(v.Barra()->isVisible());
  EXPECT_EQ(v.Barra()->maximum(), 16);
  EXPECT_EQ(v.Lienzo()->width(), 2 + 81 + 201);
  Tecla(v, Qt::Key_Down);
  Tecla(v, Qt::Key_Down);
  // The user moves the scroll bar: the page follows, the cursor row stays.
  v.Barra()->setValue(5);
  EXPECT_EQ(v.Modelo().RegistroActual(), 7);
  // The same code picked twice reaches the caller twice; the window stays open.
  Tecla(v, Qt::Key_Return);
  Tecla(v, Qt::Key_Return);
  EXPECT_EQ(etiqueta, (std::vector<QString>{"", "C7", "", "C7"}));
  EXPECT_TRUE(v.isVisible());
  // The wheel does nothing.
  QWheelEvent rueda(QPointF(20, 40), v.Lienzo()->mapToGlobal(QPointF(20, 40)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(v.Lienzo(), &rueda);
  EXPECT_EQ(v.Modelo().P().PrimerRegistroVentana, 5);
  Tecla(v, Qt::Key_Escape);
  EXPECT_FALSE(v.isVisible());
  const ResultadoVentana r = v.Resultado();
  EXPECT_EQ(r.PrimerRegistroVentana, 5);
  EXPECT_EQ(r.RenglonActualVentana, 3);
}

// Shown modally as the callers do: the answer arrives inside the modal loop and the
// caller reads the window's values afterwards.
TEST_F(VentanaListaPrueba, MostrarModalmente) {
  EscribirSerie(30);
  ParametrosVentana p = Parametros(10);
  p.PrimerRegistroVentana = 11;
  p.RenglonActualVentana = 2;
  bool abierta = false;
  p.EtiquetaRetornoVentana = [&](const QString& s) {
    etiqueta.push_back(s);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<Ventana*>(w) && w->isVisible()) abierta = true;
  };
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* v = qobject_cast<Ventana*>(w)) QTest::keyClick(v->Lienzo(), Qt::Key_Return);
  });
  const ResultadoVentana r = MostrarVentana(p);
  EXPECT_EQ(etiqueta, (std::vector<QString>{"", "C12"}));
  EXPECT_TRUE(abierta);
  EXPECT_EQ(r.PrimerRegistroVentana, 11);
  EXPECT_EQ(r.RenglonActualVentana, 2);
  EXPECT_EQ(r.RutaVentana, Ruta());
  EXPECT_EQ(r.MarcasCambiadasVentana, 0);
  // The next showing opens where this one was left.
  ParametrosVentana q = Parametros(10);
  ASSERT_TRUE(LeerInfoVentana(&q));
  EXPECT_EQ(q.AnchosVentana, (std::vector<int>{80, 200}));
}

TEST_F(VentanaListaPrueba, ControlTabResponde_YCierra_YGrabaLaGeometria) {
  EscribirSerie(3);
  Ventana v(Parametros());
  v.show();
  Tecla(v, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(etiqueta, (std::vector<QString>{"", "CONTROLTAB"}));
  EXPECT_FALSE(v.isVisible());
  std::vector<std::string> lineas;
  const std::string bytes = prueba::LeerBytes(RutaInfoVentana(7));
  EXPECT_TRUE(QByteArray::fromStdString(bytes).endsWith("\r\n80\r\n200\r\n")) << bytes;
}

TEST_F(VentanaListaPrueba, ElegirConCierreYDobleClicConMarca) {
  EscribirSerie(4);
  ParametrosVentana p = Parametros();
  p.MarcarEnVentana = -1;
  p.CerrarAlElegir = 0;
  {
    Ventana v(p);
    v.show();
    const int y = v.Modelo().YRenglon(3) + 2;
    QTest::mouseClick(v.Lienzo(), Qt::LeftButton, Qt::NoModifier, QPoint(20, y));
    EXPECT_EQ(v.Modelo().RegistroActual(), 3);
    QTest::mouseDClick(v.Lienzo(), Qt::LeftButton, Qt::NoModifier, QPoint(20, y));
    EXPECT_EQ(etiqueta, (std::vector<QString>{"", "C3"}));
    // Shift+Down toggles the mark of the cursor's record and moves down.
    Tecla(v, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(v.Modelo().RegistroActual(), 4);
    EXPECT_EQ(v.Resultado().MarcasCambiadasVentana, -1);
    v.close();
  }
  const std::string b = prueba::LeerBytes(Ruta());
  EXPECT_EQ(b[2 * kLargo + kLargo - 1], ' ');  // toggled by the double click, then by Shift+Down
  EXPECT_EQ(b[3 * kLargo - 1], ' ');
  p.CerrarAlElegir = -1;
  etiqueta.clear();
  Ventana v(p);
  v.show();
  Tecla(v, Qt::Key_Enter);
  EXPECT_EQ(etiqueta, (std::vector<QString>{"", "C1"}));
  EXPECT_FALSE(v.isVisible());
}

TEST_F(VentanaListaPrueba, ArchivoVacioNoResponde) {
  Ventana v(Parametros());
  v.show();
  EXPECT_EQ(v.windowTitle(), QStringLiteral(" Lista  [0]"));
  EXPECT_FALSE(v.Barra()->isVisible());
  Tecla(v, Qt::Key_Return);
  Tecla(v, Qt::Key_Down);
  Tecla(v, Qt::Key_F2);
  EXPECT_TRUE(etiqueta.empty());
  EXPECT_TRUE(v.isVisible());
  v.close();
}

TEST_F(VentanaListaPrueba, BotonesSegunPermisos) {
  EscribirSerie(3);
  ParametrosVentana p = Parametros();
  p.PermitirOrdenar = -1;
  Ventana v(p);
  v.show();
  EXPECT_TRUE(v.Boton(BotonBuscar)->isVisible());
  EXPECT_FALSE(v.Boton(BotonMarcar)->isVisible());
  EXPECT_TRUE(v.Boton(BotonOrdenar)->isVisible());
  EXPECT_FALSE(v.Boton(BotonExplorar)->isVisible());
  EXPECT_EQ(v.Boton(BotonOrdenar)->pos(), QPoint(96, 4));
  EXPECT_EQ(v.Boton(BotonAyuda)->pos(), QPoint(172, 4));
  EXPECT_EQ(v.Boton(BotonAyuda)->toolTip(), QStringLiteral(" Ayuda [F1] "));
  EXPECT_EQ(v.Boton(BotonAyuda)->pixmap().size(), QSize(72, 24));
  QTest::mouseClick(v.Boton(BotonAyuda), Qt::LeftButton);
  EXPECT_EQ(temas, std::vector<int>{8});
  v.close();
}

TEST_F(VentanaListaPrueba, BuscarConDialogoYRepetir) {
  EscribirSerie(12);
  int preguntas = 0;
  ServiciosVentanas().PedirBusqueda = [&](const ValoresBusqueda& v, QWidget*) {
    ++preguntas;
    ValoresBusqueda r = v;
    r.TextoDialogoBuscar = QStringLiteral("elemento 1");
    return r;
  };
  Ventana v(Parametros(5));
  v.show();
  Tecla(v, Qt::Key_F3);
  EXPECT_EQ(v.Modelo().RegistroActual(), 10);
  EXPECT_EQ(v.Modelo().P().PrimerRegistroVentana, 6);  // pages counted from record 1
  Tecla(v, Qt::Key_F3, Qt::ShiftModifier);             // again, without the dialog
  EXPECT_EQ(v.Modelo().RegistroActual(), 11);
  EXPECT_EQ(v.Modelo().P().PrimerRegistroVentana, 8);  // the last page is full
  EXPECT_EQ(preguntas, 1);
  UltimaBusqueda().TextoDialogoBuscar = QStringLiteral("nada");
  Tecla(v, Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No se encontraron más coincidencias"));
  EXPECT_EQ(v.Modelo().RegistroActual(), 11);
  // Without type-ahead a printable key opens the dialog preset with it.
  QString visto;
  ServiciosVentanas().PedirBusqueda = [&](const ValoresBusqueda& v, QWidget*) {
    visto = v.TextoDialogoBuscar;
    ValoresBusqueda r = v;
    r.TextoDialogoBuscar.clear();
    return r;
  };
  QTest::keyClicks(v.Lienzo(), QStringLiteral("e"));
  EXPECT_EQ(visto, QStringLiteral("e"));
  EXPECT_TRUE(UltimaBusqueda().TextoDialogoBuscar.isEmpty());
  v.close();
}

TEST_F(VentanaListaPrueba, BusquedaDinamica) {
  std::string b;
  for (const char* d : {"Arena", "Bloque", "Cemento", "Cal viva", "Varilla"}) b += Registro(std::string("K") + d[0], d);
  ASSERT_TRUE(prueba::EscribirBytes(Ruta(), b));
  ParametrosVentana p = Parametros(3);
  p.BusquedaDinamicaActiva = -1;
  Ventana v(p);
  v.show();
  EXPECT_FALSE(v.Modelo().ListaBusquedaLlena());
  QTest::keyClicks(v.Lienzo(), QStringLiteral("c"));
  EXPECT_TRUE(v.CajaBusqueda()->isVisible());
  EXPECT_EQ(v.CajaBusqueda()->text(), QStringLiteral("c"));
  EXPECT_EQ(v.Modelo().RegistroActual(), 3);
  QTest::keyClicks(v.CajaBusqueda(), QStringLiteral("A"));
  // A key that reaches the list while the box shows is typed into the box.
  QTest::keyClicks(v.Lienzo(), QStringLiteral("L"));
  EXPECT_EQ(v.CajaBusqueda()->text(), QStringLiteral("cAL"));
  EXPECT_EQ(v.Modelo().RegistroActual(), 4);
  EXPECT_EQ(UltimaBusqueda().TextoDialogoBuscar, QStringLiteral("cAL"));
  // Emptying the box hides it.
  for (int i = 0; i < 3; ++i) QTest::keyClick(v.CajaBusqueda(), Qt::Key_Backspace);
  EXPECT_FALSE(v.CajaBusqueda()->isVisible());
  QTest::keyClicks(v.Lienzo(), QStringLiteral("c"));
  // Enter picks the current record; Esc hides the box before it closes the window.
  QTest::keyClick(v.CajaBusqueda(), Qt::Key_Escape);
  EXPECT_FALSE(v.CajaBusqueda()->isVisible());
  EXPECT_TRUE(v.isVisible());
  QTest::keyClicks(v.Lienzo(), QStringLiteral("v"));
  QTest::keyClick(v.CajaBusqueda(), Qt::Key_Return);
  EXPECT_EQ(etiqueta, (std::vector<QString>{"", "KV"}));
  EXPECT_FALSE(v.isVisible());
}

TEST_F(VentanaListaPrueba, MarcarOrdenarYExplorar) {
  EscribirSerie(6);
  ParametrosVentana p = Parametros(4);
  p.MarcarEnVentana = -1;
  p.PermitirOrdenar = -1;
  p.PermitirExplorar = -1;
  p.ExtensionExplorarVentana = QStringLiteral("DAT");
  ServiciosVentanas().PedirComandoMarca = [](QWidget*) { return 2; };
  std::vector<int> ofrecido;
  QStringList titulos;
  ServiciosVentanas().PedirOrden = [&](const PeticionOrden& o, QWidget*) {
    ofrecido = o.Orden;
    titulos = o.Titulos;
    RespuestaOrden r;
    r.Orden = {2, 1};
    r.SentidoOrden = 2;
    return r;
  };
  Ventana v(p);
  v.show();
  Tecla(v, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  {
    const std::string b = prueba::LeerBytes(Ruta());
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(b[size_t(i * kLargo - 1)], 'M');
  }
  EXPECT_EQ(v.Resultado().MarcasCambiadasVentana, -1);
  // The sort answers "CLICKORDENAMIENTO", the window stays and the file is sorted.
  Tecla(v, Qt::Key_F7);
  EXPECT_EQ(ofrecido, (std::vector<int>{1, 2}));
  EXPECT_EQ(titulos, (QStringList{QStringLiteral(" Código "), QStringLiteral(" Descripción ")}));
  EXPECT_EQ(etiqueta, (std::vector<QString>{"", "CLICKORDENAMIENTO"}));
  EXPECT_TRUE(v.isVisible());
  EXPECT_EQ(prueba::LeerBytes(Ruta()).substr(0, 9), "C6       ");
  // Exploring re-points the list.
  QDir().mkpath(Datos() + QStringLiteral("otra"));
  std::string otra;
  for (int i = 0; i < 9; ++i) otra += Registro("O" + std::to_string(i), "Otra");
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("otra/Obra.DAT"), otra));
  ServiciosVentanas().ElegirArchivoExplorar = [&](QWidget*, const ParametrosVentana&) {
    return Datos() + QStringLiteral("otra/Obra.CAO");
  };
  Tecla(v, Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(v.Modelo().NumRegistrosVentana(), 9);
  EXPECT_EQ(v.windowTitle(), QStringLiteral(" Lista  [") + Datos() + QStringLiteral("otra/Obra.DAT] - 9"));
  v.close();
  EXPECT_EQ(v.Resultado().RutaVentana, Datos() + QStringLiteral("otra/Obra.DAT"));
}

// The program's own dialogs behind the keys: frmBusca, frmMarca with frmCriterio, frmOrden.
TEST_F(VentanaListaPrueba, DialogosDelPrograma) {
  EscribirSerie(12);
  ParametrosVentana p = Parametros(5);
  p.MarcarEnVentana = -1;
  p.PermitirOrdenar = -1;
  std::vector<QString> vistos;
  FijarGuionDialogos([&](QDialog& d) {
    vistos.push_back(d.windowTitle());
    if (auto* b = dynamic_cast<frmBusca*>(&d)) {
      b->Caja()->setText(QStringLiteral("elemento 3"));
      b->ClickAceptar();
    } else if (auto* m = dynamic_cast<frmMarca*>(&d)) {
      m->ClickOperacion(4);  // "Por &Criterio"
    } else if (auto* c = dynamic_cast<frmCriterio*>(&d)) {
      c->Caja(2)->setText(QStringLiteral("ELEMENTO 1"));
      c->ClickAceptar();
    } else if (auto* o = dynamic_cast<frmOrden*>(&d)) {
      o->Descendente()->setChecked(true);
      o->ClickAceptar();
    } else {
      ADD_FAILURE() << "unexpected dialog";
    }
  });
  Ventana v(p);
  v.show();
  Tecla(v, Qt::Key_F3);
  EXPECT_EQ(v.Modelo().RegistroActual(), 3);
  Tecla(v, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Se encontraron y marcaron 4 registros")));
  {
    const std::string b = prueba::LeerBytes(Ruta());
    std::string marcas;
    for (int i = 1; i <= 12; ++i) marcas += b[size_t(i * kLargo - 1)] == 'M' ? 'M' : '.';
    EXPECT_EQ(marcas, "M........MMM");  // 1, 10, 11, 12
  }
  EXPECT_EQ(CriteriosMarcacion().CriteriosColumna[1], QStringLiteral("ELEMENTO 1"));
  Tecla(v, Qt::Key_F7);
  EXPECT_EQ(etiqueta, (std::vector<QString>{"", "CLICKORDENAMIENTO"}));
  EXPECT_EQ(prueba::LeerBytes(Ruta()).substr(0, 2), "C9");  // descending by code as text
  EXPECT_EQ(vistos.size(), 4u);
  FijarGuionDialogos(nullptr);
  v.close();
}

// The program's own chooser: "Elegir Almacén" in the listed file's folder; a cancel lists
// the current file again.
TEST_F(VentanaListaPrueba, ExplorarConElDialogoDelPrograma) {
  EscribirSerie(2);
  QDir().mkpath(Datos() + QStringLiteral("Otra"));
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("Otra/Obra.DAT"), Registro("Z1", "Otra")));
  ParametrosVentana p = Parametros();
  p.PermitirExplorar = -1;
  p.ExtensionExplorarVentana = QStringLiteral("DAT");
  p.FiltroExplorarVentana = QStringLiteral("Listas (*.DAT)|*.DAT");
  Ventana v(p);
  v.show();
  GuionUsuario::ResponderTexto(QString(), false);
  Tecla(v, Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(GuionUsuario::Mostrados().back().clase, QStringLiteral("ElegirArchivo"));
  EXPECT_EQ(GuionUsuario::Mostrados().back().texto,
            QStringLiteral("Elegir Almacén|") + Datos() + u'|' + Ruta());
  EXPECT_EQ(v.Modelo().P().RutaVentana, Ruta());
  EXPECT_EQ(v.Modelo().NumRegistrosVentana(), 2);
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("Otra/Obra.CAO"));
  QTest::mouseClick(v.Boton(BotonExplorar), Qt::LeftButton);
  EXPECT_EQ(v.Modelo().NumRegistrosVentana(), 1);
  Tecla(v, Qt::Key_Return);
  EXPECT_EQ(etiqueta, (std::vector<QString>{"", "Z1"}));
  EXPECT_EQ(v.Resultado().RutaVentana, Datos() + QStringLiteral("Otra/Obra.DAT"));
}

TEST_F(VentanaListaPrueba, ArrastrarColumna) {
  EscribirSerie(3);
  Ventana v(Parametros());
  v.show();
  const int y = 5;
  QTest::mousePress(v.Lienzo(), Qt::LeftButton, Qt::NoModifier, QPoint(83, y));
  EXPECT_TRUE(v.Lienzo()->Arrastrando());
  QMouseEvent mover(QEvent::MouseMove, QPointF(120, y), v.Lienzo()->mapToGlobal(QPointF(120, y)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(v.Lienzo(), &mover);
  QTest::mouseRelease(v.Lienzo(), Qt::LeftButton, Qt::NoModifier, QPoint(120, y));
  EXPECT_FALSE(v.Lienzo()->Arrastrando());
  EXPECT_EQ(v.Modelo().P().AnchosVentana[0], 117);
  EXPECT_EQ(v.Lienzo()->width(), 2 + 118 + 201);
  // Narrower than 6 pixels keeps 6.
  QTest::mousePress(v.Lienzo(), Qt::LeftButton, Qt::NoModifier, QPoint(120, y));
  QTest::mouseRelease(v.Lienzo(), Qt::LeftButton, Qt::NoModifier, QPoint(2, y));
  EXPECT_EQ(v.Modelo().P().AnchosVentana[0], 6);
  v.close();
  EXPECT_EQ(v.Resultado().AnchosVentana, (std::vector<int>{6, 200}));
}

// Flag columns narrower than their captions (the document lists give " Anulada " and
// " Aprobada " 40 pixels) open wide enough to show each caption whole while no geometry
// file says otherwise; wider columns keep their width. The widths of a geometry file are
// the user's and come back as they were left, narrower than a caption too.
TEST_F(VentanaListaPrueba, LosTitulosDeColumnasAngostasSeVenEnteros) {
  EscribirSerie(3);
  auto parametros = [this] {
    ParametrosVentana p = Parametros();
    AgregarColumnaVentana(&p, {20, 1}, QStringLiteral(" Anulada "), 40, QString(), 2);
    AgregarColumnaVentana(&p, {21, 1}, QStringLiteral(" Aprobada "), 40, QString(), 2);
    return p;
  };
  std::vector<int> abiertos;
  {
    Ventana v(parametros());
    v.show();
    const QFontMetrics fm(v.Lienzo()->FuenteTitulos());
    const ParametrosVentana& p = v.Modelo().P();
    ASSERT_EQ(p.NumColumnasVentana, 4);
    for (int c = 1; c <= 4; ++c) {
      QString titulo = p.TitulosVentana[0][size_t(c - 1)];
      while (titulo.endsWith(u' ')) titulo.chop(1);  // a closing blank may be cut
      // A caption is cut at the first character that reaches the column's right edge.
      EXPECT_GT(v.Modelo().AnchoColumna(c), fm.horizontalAdvance(titulo)) << titulo.toStdString();
    }
    EXPECT_EQ(v.Modelo().AnchoColumna(1), 80);
    EXPECT_EQ(v.Modelo().AnchoColumna(2), 200);
    EXPECT_LE(v.frameGeometry().width(), v.screen()->availableGeometry().width());
    abiertos = p.AnchosVentana;
    v.close();
  }
  const std::vector<std::vector<int>> guardados = {abiertos, {80, 200, 40, 40}, {30, 150, 12, 20}};
  for (const std::vector<int>& anchos : guardados) {
    SCOPED_TRACE(anchos[3]);
    ParametrosVentana q = parametros();
    q.AnchosVentana = anchos;
    ASSERT_TRUE(GrabarInfoVentana(q));
    Ventana v(parametros());
    v.show();
    EXPECT_EQ(v.Modelo().P().AnchosVentana, anchos);
    v.close();
  }
}

// With the rows' font smaller than the captions' (the auxiliary windows at 6 points under
// captions of 8), a row is as high as a caption: the caption band's text shows whole and the
// first row starts below it.
TEST_F(VentanaListaPrueba, UnaFuentePequenaNoCortaLosTitulos) {
  EscribirSerie(3);
  for (const int tamano : {6, 7, 9}) {
    SCOPED_TRACE(tamano);
    ParametrosVentana p = Parametros();
    p.TamanoFuenteVentana = tamano;
    p.TamanoFuenteTitulosVentana = 8;
    Ventana v(p);
    v.show();
    const int titulo = QFontMetrics(v.Lienzo()->FuenteTitulos()).height();
    const int renglon = QFontMetrics(v.Lienzo()->FuenteRenglones(false)).height();
    EXPECT_EQ(v.Modelo().AltoRenglonVentana(), std::max(titulo, renglon));
    v.close();
  }
}

// At every size offered for these windows a nine-digit code shows whole in a code column
// laid out for it at size 9, also when the geometry file keeps the widths of size 9.
TEST_F(VentanaListaPrueba, CadaTamanoMuestraEnteroElCodigo) {
  std::string b = Registro("000000001", "Elemento");
  ASSERT_TRUE(prueba::EscribirBytes(Ruta(), b));
  for (const bool conArchivo : {false, true}) {
    for (int tamano = 6; tamano <= 14; ++tamano) {
      SCOPED_TRACE(std::to_string(tamano) + (conArchivo ? " con archivo" : ""));
      ParametrosVentana p = Parametros();
      p.AnchosVentana = {80, 160};
      p.TamanoFuenteVentana = tamano;
      if (conArchivo) ASSERT_TRUE(GrabarInfoVentana(p));
      Ventana v(p);
      v.show();
      const QFontMetrics fm(v.Lienzo()->FuenteRenglones(false));
      EXPECT_LT(fm.horizontalAdvance(QStringLiteral("000000000")), v.Modelo().AnchoColumna(1));
      if (tamano <= 9) EXPECT_EQ(v.Modelo().AnchoColumna(1), 80);  // the laid-out width
      v.close();
    }
  }
}

// At every size a description longer than its column ends in "…" inside it, and the tooltip
// over it tells it whole; a text that fits shows whole with no tooltip. Before, it was cut
// at the column's edge mid-word.
TEST_F(VentanaListaPrueba, UnTextoLargoTerminaEnPuntosSuspensivosConSuTooltip) {
  const QString largo = QStringLiteral("TUBERIA PVC PRESIONX");
  ASSERT_TRUE(prueba::EscribirBytes(Ruta(), Registro("000000001", largo.toStdString()) + Registro("000000002", "ARENA")));
  int cortadas = 0;
  for (int tamano = 6; tamano <= 14; ++tamano) {
    SCOPED_TRACE(tamano);
    ParametrosVentana p = Parametros();
    p.AnchosVentana = {80, 60};
    p.TamanoFuenteVentana = tamano;
    QFile::remove(RutaInfoVentana(p.NumeroVentana));
    Ventana v(p);
    v.show();
    prueba::DispositivoGrabador d;
    {
      QPainter g(&d);
      v.Lienzo()->DibujarRenglonesVentana(g);
    }
    const ModeloVentana& m = v.Modelo();
    const bool cabe = QFontMetrics(v.Lienzo()->FuenteRenglones(false)).horizontalAdvance(largo) < m.AnchoColumna(2);
    cortadas += !cabe;
    bool largoVisto = false, corto = false;
    for (const prueba::TextoDibujado& t : d.Textos()) {
      const QPoint centro = t.lugar.center().toPoint();
      if (t.texto.startsWith(QStringLiteral("TUB"))) {
        largoVisto = true;
        EXPECT_LE(t.lugar.right(), m.XColumna(2) + m.AnchoColumna(2));
        if (cabe) {
          EXPECT_EQ(t.texto, largo);
          EXPECT_EQ(v.Lienzo()->TextoEnteroEn(centro), QString());
          continue;
        }
        EXPECT_TRUE(t.texto.endsWith(u'…')) << t.texto.toStdString();
        EXPECT_TRUE(largo.startsWith(t.texto.chopped(1)));
        EXPECT_EQ(v.Lienzo()->TextoEnteroEn(centro), largo);
      } else if (t.texto == QStringLiteral("ARENA")) {
        corto = true;
        EXPECT_EQ(v.Lienzo()->TextoEnteroEn(centro), QString());
      }
    }
    EXPECT_TRUE(largoVisto);
    EXPECT_TRUE(corto);
    v.close();
  }
  EXPECT_GT(cortadas, 0);
}

// A list narrower than its caption (the suppliers' list of two narrow columns) grows to
// show the caption whole: its last column takes the difference.
TEST_F(VentanaListaPrueba, LaListaEsTanAnchaComoSuTitulo) {
  EscribirSerie(2);
  ParametrosVentana p = Parametros();
  p.TituloVentana = QStringLiteral(" Proveedores/Contratistas ");
  p.AnchosVentana = {60, 150};
  Ventana v(p);
  v.show();
  EXPECT_TRUE(v.windowTitle().contains(QStringLiteral("Proveedores/Contratistas"))) << v.windowTitle().toStdString();
  EXPECT_GE(v.width(), AnchoParaTitulo(v));
  EXPECT_EQ(v.Modelo().AnchoColumna(1), 60);  // the code column as it was
  EXPECT_GT(v.Modelo().AnchoColumna(2), 150);
  EXPECT_EQ(v.Modelo().AnchoListaVentana() + (v.Modelo().ConBarra() ? v.style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0),
            v.width());
  v.close();
}

// ---- The twin window ----

class Ventana2Prueba : public VentanaListaPrueba {
 protected:
  void SetUp() override {
    VentanaListaPrueba::SetUp();
    RutasAlmacen().RutaInsumos = Datos() + QStringLiteral("OBRA.ISU");
    std::string r = RegistroEnBlanco(RegInsumo::Largo);
    FijarCampo(r, {1, 9}, "I1");
    FijarCampo(r, CampoDe<TipoRegistro::Insumo>(RegInsumo::Descripcion), "Cemento gris");
    ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaInsumos, r));
    IndiceCargar(false, RutasAlmacen().RutaInsumos, RegInsumo::Largo, 1, 9, &IndicesAlmacen().IndiceInsumos);
    std::string plantillas;
    for (int k = 1; k <= 2; ++k) {
      std::string t = RegistroEnBlanco(RegDocumento::Largo);
      FijarCampo(t, {1, 9}, "P" + std::to_string(k));
      FijarCampo(t, {148, 600}, "Plantilla " + std::to_string(k));
      if (k == 1) {
        FijarCampo(t, {800, 9}, "I1");
        FijarCampo(t, {810, 10}, "4");
        FijarCampo(t, {1000, 9}, "I9");
        FijarCampo(t, {1010, 10}, "2");
      }
      plantillas += t;
    }
    ASSERT_TRUE(prueba::EscribirBytes(Ruta(), plantillas));
  }
  ParametrosVentana ParametrosPlantillas() {
    RutasAlmacen().RutaPlantillasInsumos = Ruta();
    ParametrosVentana p = ParametrosPlantillasVentana(0, 10, 20);
    p.EtiquetaRetornoVentana = [this](const QString& s) { etiqueta.push_back(s); };
    return p;
  }
};

TEST_F(Ventana2Prueba, VerDetallesCreceYLlenaLaGrilla) {
  Ventana2 v(ParametrosPlantillas());
  v.show();
  const int normal = v.AltoVentanaSinDetalle();
  EXPECT_EQ(v.height(), normal);
  EXPECT_TRUE(v.Casilla()->isVisible());
  EXPECT_EQ(v.Casilla()->pos(), QPoint(190, 7));
  EXPECT_EQ(v.Casilla()->text(), QStringLiteral("Ver &Detalles"));
  EXPECT_EQ(v.windowTitle(), QStringLiteral(" Plantillas de Insumos  [2]"));
  // Moving with the box clear leaves the grid as it was.
  EXPECT_EQ(v.Grid1().Rows(), 2);
  EXPECT_TRUE(v.Grid1().TextMatrix(1, 0).isEmpty());

  QTest::mouseClick(v.Casilla(), Qt::LeftButton);
  EXPECT_EQ(v.Resultado().ValorCasillaVentana, -1);
  EXPECT_GT(v.height(), normal);
  ASSERT_EQ(v.Grid1().Rows(), 3);
  EXPECT_EQ(v.Grid1().TextMatrix(0, 1), QStringLiteral("Descripción"));
  EXPECT_EQ(v.Grid1().TextMatrix(1, 1), QStringLiteral("Cemento gris"));
  EXPECT_EQ(v.Grid1().TextMatrix(1, 2), QStringLiteral("4"));
  EXPECT_EQ(v.Grid1().TextMatrix(2, 0), QStringLiteral("I9"));
  EXPECT_EQ(v.Grid1().TextMatrix(2, 1), QStringLiteral("*** No se encontró el insumo"));
  // A template without lines: the caption row and one empty row.
  Tecla(v, Qt::Key_Down);
  EXPECT_EQ(v.Grid1().Rows(), 2);
  EXPECT_TRUE(v.Grid1().TextMatrix(1, 0).isEmpty());
  // A column dragged wider: laid out again, the detail kept open and refilled.
  Tecla(v, Qt::Key_Up);
  const int abierta = v.height();
  QTest::mousePress(v.Lienzo(), Qt::LeftButton, Qt::NoModifier, QPoint(83, 5));
  QTest::mouseRelease(v.Lienzo(), Qt::LeftButton, Qt::NoModifier, QPoint(103, 5));
  EXPECT_EQ(v.Modelo().P().AnchosVentana[0], 100);
  EXPECT_EQ(v.height(), abierta);
  EXPECT_EQ(v.Grid1().Rows(), 3);
  // Unticking brings the window back to its normal height; moving then leaves the grid.
  QTest::mouseClick(v.Casilla(), Qt::LeftButton);
  EXPECT_EQ(v.height(), normal);
  Tecla(v, Qt::Key_Down);
  EXPECT_EQ(v.Grid1().Rows(), 3);
  EXPECT_EQ(v.Grid1().TextMatrix(1, 0), QStringLiteral("I1"));
  // Ticking it again refills the grid for the current record.
  QTest::mouseClick(v.Casilla(), Qt::LeftButton);
  EXPECT_EQ(v.Grid1().Rows(), 2);
  v.close();
}

// At every size the detail's codes show whole: at 14 a code's column of 80 pixels showed
// "0000000" of "000000001".
TEST_F(Ventana2Prueba, LosCodigosDelDetalleSeVenEnterosEnCadaTamano) {
  std::string r = RegistroEnBlanco(RegInsumo::Largo);
  FijarCampo(r, {1, 9}, "000000001");
  FijarCampo(r, CampoDe<TipoRegistro::Insumo>(RegInsumo::Descripcion), "Cemento gris");
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaInsumos, r));
  IndiceCargar(false, RutasAlmacen().RutaInsumos, RegInsumo::Largo, 1, 9, &IndicesAlmacen().IndiceInsumos);
  std::string t = RegistroEnBlanco(RegDocumento::Largo);
  FijarCampo(t, {1, 9}, "P1");
  FijarCampo(t, {800, 9}, "000000001");
  FijarCampo(t, {810, 10}, "4");
  FijarCampo(t, {900, 9}, "999999999");
  FijarCampo(t, {910, 10}, "9999999999");
  ASSERT_TRUE(prueba::EscribirBytes(Ruta(), t));
  for (int tamano = 6; tamano <= 14; ++tamano) {
    SCOPED_TRACE(tamano);
    ParametrosVentana p = ParametrosPlantillas();
    p.TamanoFuenteVentana = tamano;
    Ventana2 v(p);
    v.show();
    QTest::mouseClick(v.Casilla(), Qt::LeftButton);
    ASSERT_EQ(v.Grid1().Rows(), 3);
    const QFontMetrics fm(v.Lienzo()->FuenteRenglones(false));
    for (int fila : {1, 2}) {
      const QString codigo = v.Grid1().TextMatrix(fila, 0);
      EXPECT_LT(fm.horizontalAdvance(codigo), v.Grid1().ColWidth(0) / kTwipsPorPixel) << codigo.toStdString();
      EXPECT_LT(fm.horizontalAdvance(v.Grid1().TextMatrix(fila, 2)), v.Grid1().ColWidth(2) / kTwipsPorPixel);
    }
    QTest::mouseClick(v.Casilla(), Qt::LeftButton);
    v.close();
  }
}

// The detail follows the cursor: every key that ends with the cursor bar on a row refills
// it for the cursor's template; marking a range, and a key of no row, leave it as it was.
TEST_F(Ventana2Prueba, LasTeclasQueDejanElCursorEnUnRenglonRellenanElDetalle) {
  const struct {
    const char* tecla;
    Qt::Key qt;
    Qt::KeyboardModifiers mods;
    bool rellena;
  } filas[] = {
      {"Page Up", Qt::Key_PageUp, Qt::NoModifier, true},
      {"Page Down", Qt::Key_PageDown, Qt::NoModifier, true},
      {"Home", Qt::Key_Home, Qt::NoModifier, true},
      {"End", Qt::Key_End, Qt::NoModifier, true},
      {"Up", Qt::Key_Up, Qt::NoModifier, true},
      {"Down", Qt::Key_Down, Qt::NoModifier, true},
      {"Shift+Up", Qt::Key_Up, Qt::ShiftModifier, true},
      {"Shift+Down", Qt::Key_Down, Qt::ShiftModifier, true},
      {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, true},
      {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, true},
      {"Ctrl+Shift+Up", Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, false},
      {"Ctrl+Shift+Down", Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier, false},
      {"Alt+Down (no row)", Qt::Key_Down, Qt::AltModifier, false},
  };
  const std::string plantillas = prueba::LeerBytes(Ruta());
  for (const auto& f : filas) {
    SCOPED_TRACE(f.tecla);
    ASSERT_TRUE(prueba::EscribirBytes(Ruta(), plantillas));
    ParametrosVentana p = ParametrosPlantillas();
    p.ValorCasillaVentana = -1;
    p.MarcarEnVentana = -1;  // so that the marking rows act
    Ventana2 v(p);
    v.show();
    ASSERT_EQ(v.Grid1().Rows(), 3);
    v.Grid1().TextMatrix(1, 0, QStringLiteral("ANTES"));
    Tecla(v, f.qt, f.mods);
    if (f.rellena) {
      // The first template has two lines (I1 first), the second none.
      EXPECT_EQ(v.Grid1().TextMatrix(1, 0), v.Modelo().RegistroActual() == 1 ? QStringLiteral("I1") : QString());
      EXPECT_EQ(v.Grid1().Rows(), v.Modelo().RegistroActual() == 1 ? 3 : 2);
    } else {
      EXPECT_EQ(v.Grid1().TextMatrix(1, 0), QStringLiteral("ANTES"));
    }
    v.close();
  }
}

// The detail's quantity shows the largest its field holds whole, at every size the lists
// are offered in: the column is as wide as that figure in the grid's letter.
TEST_F(Ventana2Prueba, LaCantidadDelDetalleSeVeEntera) {
  std::string t = prueba::LeerBytes(Ruta()).substr(0, size_t(RegDocumento::Largo));
  const std::string mayor(size_t(kLargoCantidadDetalle), '9'), menor = '-' + mayor.substr(1);
  FijarCampo(t, {810, kLargoCantidadDetalle}, mayor);
  FijarCampo(t, {1010, kLargoCantidadDetalle}, menor);
  ASSERT_TRUE(prueba::EscribirBytes(Ruta(), t));
  for (int tamano = kFuenteEdicionMinima; tamano <= kFuenteEdicionMaxima; ++tamano) {
    SCOPED_TRACE(tamano);
    ParametrosVentana p = ParametrosPlantillas();
    p.TamanoFuenteVentana = tamano;
    Ventana2 v(p);
    v.show();
    if (!v.Casilla()->isChecked()) QTest::mouseClick(v.Casilla(), Qt::LeftButton);
    ASSERT_EQ(v.Grid1().Rows(), 3);
    const QFontMetrics fm(v.Lienzo()->FuenteRenglones(false));
    const int ancho = v.Grid1().ColWidth(2) / kTwipsPorPixel;
    for (int fila = 1; fila <= 2; ++fila) {
      const QString cifra = v.Grid1().TextMatrix(fila, 2);
      EXPECT_EQ(cifra, QString::fromStdString(fila == 1 ? mayor : menor));
      EXPECT_LE(fm.horizontalAdvance(cifra) + 1, ancho) << cifra.toStdString();
    }
    v.close();
  }
}

// The templates' list, narrowed below its code column's caption by a drag, opens again
// with the widths it was closed with.
TEST_F(Ventana2Prueba, UnaColumnaAngostadaVuelveComoSeDejo) {
  std::vector<int> dejados;
  {
    Ventana2 v(ParametrosPlantillas());
    v.show();
    const int borde = v.Modelo().XColumna(2);
    QTest::mousePress(v.Lienzo(), Qt::LeftButton, Qt::NoModifier, QPoint(borde, 5));
    QTest::mouseRelease(v.Lienzo(), Qt::LeftButton, Qt::NoModifier, QPoint(borde - v.Modelo().AnchoColumna(1) + 20, 5));
    ASSERT_EQ(v.Modelo().AnchoColumna(1), 20);
    ASSERT_LT(20, QFontMetrics(v.Lienzo()->FuenteTitulos()).horizontalAdvance(QStringLiteral(" Código")));
    dejados = v.Modelo().P().AnchosVentana;
    v.close();
  }
  Ventana2 v(ParametrosPlantillas());
  v.show();
  EXPECT_EQ(v.Modelo().P().AnchosVentana, dejados);
  v.close();
}

TEST_F(Ventana2Prueba, ElDetalleAbiertoSeMuestraAlAbrir) {
  ParametrosVentana p = ParametrosPlantillas();
  p.ValorCasillaVentana = -1;
  Ventana2 v(p);
  v.show();
  EXPECT_GT(v.height(), v.AltoVentanaSinDetalle());
  EXPECT_EQ(v.Grid1().Rows(), 3);
  Tecla(v, Qt::Key_Return);
  EXPECT_EQ(etiqueta, (std::vector<QString>{"", "P1"}));
  EXPECT_FALSE(v.isVisible());
  EXPECT_EQ(v.Resultado().ValorCasillaVentana, -1);
}

}  // namespace
}  // namespace velmara

#include "editor/listas_estandar.h"

namespace velmara {
namespace {

// A list of the catalogue marks records at its mark byte beside the window, from and
// back to its remembered place, stays open after a pick, and tells whether a mark
// changed; the same list without a mark byte closes on a pick and explores only with an
// extension.
class ListasEstandar : public prueba::EntornoPrueba {};

TEST_F(ListasEstandar, ElegirMarcadosDesdeElCatalogo) {
  ListaColumnaEditor l = ListaDelCatalogo(ListaEstandar::Insumos);
  l.NumeroVentana = 32;
  l.PosicionMarca = 398;
  QWidget ventana;
  ventana.move(40, 30);
  PosicionLista posicion{7, 3};
  ParametrosVentana visto;
  int cambiadas = 0;
  ServiciosVentanasEditor().MostrarLista = [&](const ParametrosVentana& p) {
    visto = p;
    ResultadoVentana r;
    r.PrimerRegistroVentana = 9;
    r.RenglonActualVentana = 2;
    r.MarcasCambiadasVentana = cambiadas;
    return r;
  };
  EXPECT_FALSE(ElegirMarcados(l, &ventana, &posicion));
  EXPECT_EQ(visto.RutaVentana, RutasAlmacen().RutaInsumos);
  EXPECT_EQ(visto.TituloVentana, QStringLiteral(" Insumos "));
  EXPECT_EQ(visto.TitulosVentana[0], (std::vector<QString>{QStringLiteral(" Código "), QStringLiteral(" Descripcion "),
                                                           QStringLiteral(" Unidad "), QStringLiteral(" Grupo ")}));
  EXPECT_EQ(visto.InicioColumnaVentana, (std::vector<int>{1, 11, 101, 107}));
  EXPECT_EQ(visto.AnchosVentana, (std::vector<int>{80, 200, 60, 60}));
  EXPECT_EQ(visto.MarcarEnVentana, -1);
  EXPECT_EQ(visto.PosMarcaVentana, 398);
  EXPECT_EQ(visto.CerrarAlElegir, 0);
  EXPECT_EQ(visto.PermitirExplorar, 0);
  EXPECT_EQ(visto.NumeroVentana, 32);
  EXPECT_EQ(visto.IzquierdaVentana, 40 + 320);
  EXPECT_EQ(visto.ArribaVentana, 30 + 170);
  EXPECT_EQ(visto.PrimerRegistroVentana, 7);
  EXPECT_EQ(visto.RenglonActualVentana, 3);
  EXPECT_EQ(posicion.Primero, 9);
  EXPECT_EQ(posicion.Renglon, 2);
  cambiadas = -1;
  EXPECT_TRUE(ElegirMarcados(l, &ventana, nullptr));
  EXPECT_EQ(visto.PrimerRegistroVentana, 1);
  EXPECT_EQ(posicion.Primero, 9);

  ListaColumnaEditor elegir = ListaDelCatalogo(ListaEstandar::Centros);
  elegir.ExtensionExplorar = QStringLiteral("CEN");
  const ParametrosVentana p = ParametrosDeLista(elegir, QPoint());
  EXPECT_EQ(p.MarcarEnVentana, 0);
  EXPECT_EQ(p.CerrarAlElegir, -1);
  EXPECT_EQ(p.PermitirExplorar, -1);
  EXPECT_EQ(p.NumColumnasVentana, 3);
}

}  // namespace
}  // namespace velmara
