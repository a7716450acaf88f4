// The keys of the master windows, row by row as the table editor and the windows' shell
// give them, each row run in the table, card and creation views of a real window over a
// real store (offscreen, the keys typed into the edit box): where the cursor lands, and
// what the key did to the record, the file, the copy buffer and the window. A row that a
// view does not have leaves everything there as it was.
#include <QApplication>
#include <array>
#include <QTest>

#include "editor/caja_edicion.h"
#include "editor/lienzo_editor.h"
#include "editor/ventana_editor.h"
#include "kernel/estado_ventanas.h"
#include "kernel/indices_almacen.h"
#include "kernel/pila_retorno.h"
#include "kernel/registros.h"
#include "kernel/ventanas_datos.h"
#include "masters/centros.h"
#include "masters/cotizaciones.h"
#include "masters/cuentas.h"
#include "masters/insumos.h"
#include "masters/proveedores.h"
#include "masters/puc.h"
#include "masters/ventana_maestros.h"
#include "platform/carpetas.h"
#include "platform/entorno.h"
#include "platform/mensajes.h"
#include "tests/masters/ventana_prueba.h"

namespace velmara::prueba {
namespace {

// ---- What a key does in one view ----------------------------------------------------

enum class Efecto {
  NoEsDeLaVista,  // the view has no such row: nothing at all happens
  Mueve,          // the cursor lands as given; nothing else changes
  Pregunta,       // the question or dialog that holds `texto` (answered with `respuesta`)
  Servicio,       // the window asked for `texto` (its help, a list, the printing, ...)
  Marcas,         // the file's records desde..hasta are marked, no other
  CopiaArriba,    // the cell takes the text of the record above; saved with the page
  Edicion,        // the edit box edits its text (the arrows move its caret)
  Vista,          // the window is now in the view `desde`
  Copia,          // the copy buffer holds the current record
  Corta,          // the current record left the file for the copy buffer
  Pega,           // the record in the buffer went into the file at the current record
  MueveMarcados,  // the marked record went in front of the current one
  Deshace,        // what was typed in the page is dropped
  Cierra,         // the window closed
};

struct En {
  Efecto efecto = Efecto::NoEsDeLaVista;
  int registro = 0;  // the record in the cursor afterwards (0: as it was)
  int columna = 0;   // the column afterwards (0: as it was)
  int primero = 0;   // table view: the first record shown afterwards (0: as it was)
  const char* texto = "";
  int respuesta = RespCancelar;
  int desde = 0, hasta = 0;
};

// The cursor at record r, column c (first shown record p in the table view).
En A(int r, int c, int p = 0) { return {Efecto::Mueve, r, c, p}; }
// A question or dialog, the cursor where it was.
En Pide(const char* texto, int respuesta = RespCancelar) {
  En e{Efecto::Pregunta};
  e.texto = texto;
  e.respuesta = respuesta;
  return e;
}
En Pidio(const char* servicio) {
  En e{Efecto::Servicio};
  e.texto = servicio;
  return e;
}
En Marca(int desde, int hasta, int r = 0) {
  En e{Efecto::Marcas, r};
  e.desde = desde;
  e.hasta = hasta;
  return e;
}
En Solo(Efecto f, int r = 0, int c = 0) { return {f, r, c}; }
En EnVista(int v) {
  En e{Efecto::Vista};
  e.desde = v;
  return e;
}
const En No{};

// What the case prepares before the key.
enum class Antes { Nada, Copiado, Marcado, Tecleado };

struct Fila {
  const char* tecla;  // as the tables name it
  Qt::Key qt;
  Qt::KeyboardModifiers mods;
  En tabla, ficha, creacion;
  Antes antes = Antes::Nada;
};

// Every case starts at record 42 of 100 cost centres, on column 2 (Descripción); the table
// view shows records 38 to 74 (37 rows) with record 42 on row 5. The table view shows
// columns 1 to 6 and 9 (9 locked); the card views all ten with 9 locked.
constexpr int kRegistros = 100;
constexpr int kInicio = 42, kPrimero = 38, kColumna = 2;
constexpr int kUltimaTabla = 6, kUltimaFicha = 10;
constexpr Qt::KeyboardModifiers kSin = Qt::NoModifier, kMay = Qt::ShiftModifier, kCtrl = Qt::ControlModifier,
                                kAlt = Qt::AltModifier, kCtrlMay = Qt::ControlModifier | Qt::ShiftModifier;
constexpr int T = Vista::Tabla, F = Vista::Ficha, C = Vista::Creacion;

// The editor's keys of every view.
const Fila kTeclasComunes[] = {
    // key               Qt key           shift     table                         card                     creation
    {"F9", Qt::Key_F9, kSin, Pidio("CALCULADORA"), Pidio("CALCULADORA"), Pidio("CALCULADORA")},
    {"F2", Qt::Key_F2, kSin, Solo(Efecto::Edicion), Solo(Efecto::Edicion), Solo(Efecto::Edicion)},
    {"Insert", Qt::Key_Insert, kSin, Solo(Efecto::Edicion), Solo(Efecto::Edicion), Solo(Efecto::Edicion)},
    {"F3", Qt::Key_F3, kSin, Pide("Búsqueda"), Pide("Búsqueda"), No},
    {"Shift+F3 (nothing found before)", Qt::Key_F3, kMay, Pide("Búsqueda"), Pide("Búsqueda"), No},
    {"F4", Qt::Key_F4, kSin, Pide("Buscar y Reemplazar"), Pide("Buscar y Reemplazar"), No},
    {"F5", Qt::Key_F5, kSin, Pide("Localizar un Registro"), Pide("Localizar un Registro"), No},
    {"Shift+F5 (nothing located before)", Qt::Key_F5, kMay, Pide("Localizar un Registro"),
     Pide("Localizar un Registro"), No},
    {"F7", Qt::Key_F7, kSin, Pide("Jerarquía de Ordenamiento"), Pide("Jerarquía de Ordenamiento"), No},
    {"Alt+K", Qt::Key_K, kAlt, Pidio("Caracter"), Pidio("Caracter"), Pidio("Caracter")},
};

// The editor's keys that move the cursor, as the table view's and the card views' rows give them.
const Fila kTeclasMovimiento[] = {
    {"Tab", Qt::Key_Tab, kSin, A(kInicio, 3, kPrimero), A(kInicio, 3), A(0, 3)},
    {"Right", Qt::Key_Right, kSin, A(kInicio, 3, kPrimero), No, No},
    {"Left", Qt::Key_Left, kSin, A(kInicio, 1, kPrimero), No, No},
    {"Shift+Tab", Qt::Key_Backtab, kMay, A(kInicio, 1, kPrimero), A(kInicio, 1), A(0, 1)},
    {"Home", Qt::Key_Home, kSin, A(kInicio, 1, kPrimero), No, No},
    {"End", Qt::Key_End, kSin, A(kInicio, kUltimaTabla, kPrimero), No, No},
    {"Enter", Qt::Key_Return, kSin, A(kInicio + 1, kColumna, kPrimero), A(kInicio, 3), A(0, 3)},
    {"Up", Qt::Key_Up, kSin, A(kInicio - 1, kColumna, kPrimero), A(kInicio, 1), A(0, 1)},
    {"Down", Qt::Key_Down, kSin, A(kInicio + 1, kColumna, kPrimero), A(kInicio, 3), A(0, 3)},
    {"Page Up", Qt::Key_PageUp, kSin, A(kInicio - 37, kColumna, 1), A(kInicio - 1, kColumna), No},
    {"Page Down", Qt::Key_PageDown, kSin, A(68, kColumna, 64), A(kInicio + 1, kColumna), No},
    {"Ctrl+Home", Qt::Key_Home, kCtrl, A(1, 1, 1), A(1, 1), No},
    {"Ctrl+End", Qt::Key_End, kCtrl, A(kRegistros, kUltimaTabla, 64), A(kRegistros, kUltimaFicha), No},
};

// The editor's keys that mark, change cells or act on records.
const Fila kTeclasRegistros[] = {
    {"Shift+Down", Qt::Key_Down, kMay, Marca(kInicio, kInicio, kInicio + 1), No, No},
    {"Shift+Up", Qt::Key_Up, kMay, Marca(kInicio, kInicio, kInicio - 1), No, No},
    {"Ctrl+Shift+Tab", Qt::Key_Backtab, kCtrlMay, Pide("Marcar"), No, No},
    {"Ctrl+Shift+Up", Qt::Key_Up, kCtrlMay, Marca(1, kInicio), No, No},
    {"Ctrl+Shift+Down", Qt::Key_Down, kCtrlMay, Marca(kInicio, kRegistros), No, No},
    // Cells and records.
    {"Ctrl+Enter", Qt::Key_Return, kCtrl, Solo(Efecto::CopiaArriba, kInicio + 1), No, No},
    {"Ctrl+=", Qt::Key_Equal, kCtrl, Solo(Efecto::CopiaArriba, kInicio + 1), No, No},
    {"Ctrl+Insert", Qt::Key_Insert, kCtrl, Pide("Insertar Empleados"), Pide("Insertar Empleados"), No},
    {"Ctrl+Shift+Delete", Qt::Key_Delete, kCtrlMay, Pide("Eliminación de registros"),
     Pide("Está seguro de eliminar el Registro?"), No},
    {"Ctrl+Shift+R", Qt::Key_R, kCtrlMay, Pide("Recodificación de registros"), No, No},
    {"Ctrl+Shift+F", Qt::Key_F, kCtrlMay, Pide("Multiplicar  Cantidad "), No, No},
    {"Ctrl+Shift+A", Qt::Key_A, kCtrlMay, Pide("Conversión de Texto"), No, No},
    {"Ctrl+Shift+L", Qt::Key_L, kCtrlMay, Pide("En realidad desea llenar las casillas"), No, No},
    {"Ctrl+Shift+C", Qt::Key_C, kCtrlMay, Solo(Efecto::Copia), No, No},
    {"Ctrl+Shift+X", Qt::Key_X, kCtrlMay, Solo(Efecto::Corta), No, No},
    {"Ctrl+Shift+V", Qt::Key_V, kCtrlMay, Solo(Efecto::Pega), No, No, Antes::Copiado},
    {"Ctrl+Shift+M", Qt::Key_M, kCtrlMay, Solo(Efecto::MueveMarcados), No, No, Antes::Marcado},
    {"Ctrl+Shift+D", Qt::Key_D, kCtrlMay, Pide("Duplicar registros"),
     Pide("En realidad desea duplicar este registro?", RespNo),
     Pide("En realidad desea duplicar el último registro?", RespNo)},
    {"Ctrl+Shift+Z", Qt::Key_Z, kCtrlMay, Solo(Efecto::Deshace), Solo(Efecto::Deshace), Solo(Efecto::Deshace),
     Antes::Tecleado},
};

// The window's own keys (the cost-centre window).
const Fila kTeclasVentana[] = {
    {"F1", Qt::Key_F1, kSin, Pidio("Ayuda 11"), Pidio("Ayuda 11"), Pidio("Ayuda 11")},
    {"Ctrl+T", Qt::Key_T, kCtrl, No, EnVista(T), EnVista(T)},
    {"Ctrl+U", Qt::Key_U, kCtrl, EnVista(F), No, EnVista(F)},
    {"Ctrl+N", Qt::Key_N, kCtrl, EnVista(C), EnVista(C), No},
    {"Ctrl+L", Qt::Key_L, kCtrl, Pidio("Listado"), Pidio("Listado"), No},
    {"Ctrl+P", Qt::Key_P, kCtrl, Pidio("Imprimir"), Pidio("Imprimir"), Pidio("Imprimir")},
    {"Ctrl+F", Qt::Key_F, kCtrl, Pide("Multiplicar  Cantidad "), No, No},
    {"Ctrl+Tab (a column without a list)", Qt::Key_Tab, kCtrl, No, No, No},
    // Ctrl+Up closes the card back to the document it came from; with none, nothing.
    {"Ctrl+Up (no document to go back to)", Qt::Key_Up, kCtrl, No, No, No},
    {"Ctrl+Down (no row)", Qt::Key_Down, kCtrl, No, No, No},
    {"Alt+Enter", Qt::Key_Return, kAlt, Pidio("Varios"), Pidio("Varios"), Pidio("Varios")},
    {"Ctrl+Shift+T", Qt::Key_T, kCtrlMay, Pidio("Transformar"), Pidio("Transformar"), No},
    {"Esc", Qt::Key_Escape, kSin, Solo(Efecto::Cierra), Solo(Efecto::Cierra), Solo(Efecto::Cierra)},
};

std::string RegistroCentro(int n) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Centro);
  std::string r = RegistroEnBlanco(RegCentro::Largo);
  char codigo[16];
  std::snprintf(codigo, sizeof codigo, "C%03d", n);
  FijarCampo(r, d.Campo(RegCentro::Codigo), codigo);
  FijarCampo(r, d.Campo(RegCentro::Descripcion), "CENTRO " + std::to_string(n));
  FijarCampo(r, d.Campo(RegCentro::Unidad), "M2");
  FijarCampo(r, d.Campo(RegCentro::Cantidad), std::to_string(n));
  return r;
}

class TeclasMaestros : public VentanaInsumosPrueba {
 protected:
  void SetUp() override {
    VentanaInsumosPrueba::SetUp();
    ASSERT_TRUE(SembrarCarpetaPrograma());
    for (int n = 1; n <= kRegistros; ++n) archivo_ += RegistroCentro(n);
    ServiciosVentanaEditor& s = ServiciosVentanasEditor();
    s.MostrarAyuda = [this](int contexto, const QString&) { pedidos_ << QStringLiteral("Ayuda %1").arg(contexto); };
    s.ImprimirTabla = [this](int, ModeloEditor&) { pedidos_ << QStringLiteral("Imprimir"); };
    s.MostrarListados = [this](const PeticionListado&) { pedidos_ << QStringLiteral("Listado"); };
    s.PedirComandoVarios = [this](const QStringList&, const std::vector<bool>&) {
      pedidos_ << QStringLiteral("Varios");
      return 0;
    };
    s.PedirCaracter = [this] {
      pedidos_ << QStringLiteral("Caracter");
      return 0;
    };
    s.PedirFecha = [this](const std::string&, int, int) {
      pedidos_ << QStringLiteral("Fecha");
      return std::string();
    };
    s.MostrarLista = [this](const ParametrosVentana& p) {
      pedidos_ << QStringLiteral("Lista") + p.TituloVentana;
      ResultadoVentana r;
      r.PrimerRegistroVentana = p.PrimerRegistroVentana;
      r.RenglonActualVentana = p.RenglonActualVentana;
      r.RutaVentana = p.RutaVentana;
      return r;
    };
    s.EjecutarComando = &EjecutarComandoVentana;
    ServiciosVentanasMaestros().Transformacion = [this](const DialogoTransformacion&, OpcionesTransformacion*) {
      pedidos_ << QStringLiteral("Transformar");
      return false;
    };
  }

  QString Cen() const { return RutasAlmacen().RutaCentros; }
  std::string Leido() const { return LeerBytes(Cen()); }
  static std::string Registro(const std::string& archivo, int n) {
    return archivo.substr(size_t(n - 1) * RegCentro::Largo, RegCentro::Largo);
  }
  static char MarcaDe(const std::string& archivo, int n) { return Registro(archivo, n)[RegCentro::PosMarca - 1]; }

  // Runs the row's key in the view, from the case's start, and checks what it did there.
  void Probar(const Fila& f, int vista, const En& en) {
    SCOPED_TRACE(testing::Message() << f.tecla << " in the " << (vista == T ? "table" : vista == F ? "card" : "creation")
                                    << " view");
    // The store as every case finds it.
    std::string inicial = archivo_;
    if (f.antes == Antes::Marcado) inicial[size_t(9) * RegCentro::Largo + RegCentro::PosMarca - 1] = 'M';
    ASSERT_TRUE(EscribirBytes(Cen(), inicial));
    IndiceCargar(false, Cen(), RegCentro::Largo, 1, 9, &IndicesAlmacen().IndiceCentros);
    RegistroCopiado() = CopiaRegistro{};
    if (f.antes == Antes::Copiado) RegistroCopiado() = {Registro(inicial, 10), QStringLiteral("CEN")};
    pedidos_.clear();
    const qsizetype peticionesAntes = PeticionesEscritorio().size();
    EstadoVentanas()[VentanaCentros] = {vista, vista == T ? kPrimero : 1, vista == T ? kInicio - kPrimero + 1 : kInicio,
                                        kColumna, 0};
    static const MiembroMaestro m = MiembroCentros();
    VentanaMaestro w(m);
    ASSERT_NO_FATAL_FAILURE(Mostrar(w));
    ModeloEditor& e = Editor();
    ASSERT_EQ(e.ModoEditor, vista);
    ASSERT_EQ(e.ColumnaActual, kColumna);
    CajaEdicion* caja = w.Vista()->Caja();
    if (f.antes == Antes::Tecleado) {
      caja->setText(QStringLiteral("TECLEADO"));
      QTest::keyClick(caja, Qt::Key_Tab);
      QTest::keyClick(caja, Qt::Key_Backtab, Qt::ShiftModifier);
      ASSERT_TRUE(e.CambiosPendientes);
    }
    const int32_t registro = e.RegistroEnCursor(), primero = e.PrimerRegistroVisible;
    const std::string antes = Leido();
    GuionUsuario::Limpiar();
    if (en.efecto == Efecto::Pregunta) GuionUsuario::Responder(en.respuesta, QString::fromUtf8(en.texto));

    QTest::keyClick(caja, f.qt, f.mods);
    QApplication::processEvents();

    const bool abierta = w.isVisible();
    const std::string despues = Leido();
    // Where the cursor is.
    if (en.efecto != Efecto::Cierra && en.efecto != Efecto::Vista && en.efecto != Efecto::Corta) {
      if (vista != C) {
        EXPECT_EQ(e.RegistroEnCursor(), en.registro ? en.registro : registro);
      }
      EXPECT_EQ(e.ColumnaActual, en.columna ? en.columna : kColumna);
      if (vista == T) {
        EXPECT_EQ(e.PrimerRegistroVisible, en.primero ? en.primero : primero);
      }
    }
    // The file, the buffer, the window.
    const bool cambiaArchivo = en.efecto == Efecto::Marcas || en.efecto == Efecto::Corta ||
                               en.efecto == Efecto::Pega || en.efecto == Efecto::MueveMarcados;
    if (!cambiaArchivo) {
      EXPECT_TRUE(despues == antes) << "the file changed";
    }
    if (en.efecto != Efecto::Cierra) {
      EXPECT_TRUE(abierta);
    }
    if (en.efecto != Efecto::Vista && abierta) {
      EXPECT_EQ(e.ModoEditor, vista);
    }
    if (en.efecto != Efecto::Edicion && abierta) {
      EXPECT_TRUE(e.ModoNavegacion);
    }
    if (en.efecto != Efecto::Copia && en.efecto != Efecto::Corta && en.efecto != Efecto::Pega) {
      EXPECT_EQ(RegistroCopiado().Registro, f.antes == Antes::Copiado ? Registro(inicial, 10) : std::string());
    }
    const QStringList servicios = pedidos_ + PeticionesEscritorio().mid(peticionesAntes);
    if (en.efecto == Efecto::Servicio) {
      EXPECT_EQ(servicios, QStringList{QString::fromUtf8(en.texto)});
    } else {
      EXPECT_TRUE(servicios.isEmpty()) << servicios.join(u',').toStdString();
    }
    if (en.efecto != Efecto::Pregunta) {
      EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
    }

    switch (en.efecto) {
      case Efecto::NoEsDeLaVista:
      case Efecto::Mueve:
      case Efecto::Servicio:
        break;
      case Efecto::Pregunta:
        EXPECT_TRUE(GuionUsuario::SeMostro(QString::fromUtf8(en.texto)));
        break;
      case Efecto::Marcas:
        for (int n = 1; n <= kRegistros; ++n)
          EXPECT_EQ(MarcaDe(despues, n), n >= en.desde && n <= en.hasta ? 'M' : ' ') << "record " << n;
        break;
      case Efecto::CopiaArriba: {
        // The row above's text is in the cell of the record the key left, saved with the page.
        const int fila = e.RegistroActual - 1;
        EXPECT_EQ(e.CeldasEditor[size_t(fila - 1)][size_t(kColumna - 1)], "CENTRO " + std::to_string(kInicio - 1));
        EXPECT_TRUE(e.CambiosPendientes);
        break;
      }
      case Efecto::Edicion:
        EXPECT_FALSE(e.ModoNavegacion);
        break;
      case Efecto::Vista:
        EXPECT_EQ(e.ModoEditor, en.desde);
        break;
      case Efecto::Copia:
        EXPECT_EQ(RegistroCopiado().Registro, Registro(antes, kInicio));
        EXPECT_EQ(RegistroCopiado().Clase, QStringLiteral("CEN"));
        break;
      case Efecto::Corta:
        EXPECT_EQ(despues.size(), antes.size() - RegCentro::Largo);
        EXPECT_EQ(RegistroCopiado().Registro, Registro(antes, kInicio));
        EXPECT_EQ(Registro(despues, kInicio), Registro(antes, kInicio + 1));
        EXPECT_EQ(e.RegistroEnCursor(), kInicio);
        break;
      case Efecto::Pega: {
        // After the current record, under a new code (the copied one exists), which the
        // buffer keeps; the rest of the record as copied.
        EXPECT_EQ(despues.size(), antes.size() + RegCentro::Largo);
        const std::string pegado = Registro(despues, kInicio + 1);
        EXPECT_EQ(pegado, RegistroCopiado().Registro);
        EXPECT_EQ(pegado.substr(9), Registro(inicial, 10).substr(9));
        EXPECT_NE(pegado.substr(0, 9), Registro(inicial, 10).substr(0, 9));
        EXPECT_EQ(Registro(despues, kInicio + 2), Registro(antes, kInicio + 1));
        break;
      }
      case Efecto::MueveMarcados:
        EXPECT_EQ(despues.size(), antes.size());
        EXPECT_EQ(Registro(despues, kInicio - 1).substr(0, 4), "C010");
        EXPECT_EQ(Registro(despues, 10).substr(0, 4), "C011");
        break;
      case Efecto::Deshace:
        EXPECT_FALSE(e.CambiosPendientes);
        // The cell as the file has it (a new record's is blank).
        EXPECT_EQ(e.TextoCelda(vista == T ? e.RegistroActual : 1, kColumna),
                  vista == C ? std::string() : "CENTRO " + std::to_string(kInicio));
        break;
      case Efecto::Cierra:
        EXPECT_FALSE(abierta);
        break;
    }
    if (abierta) {
      e.CambiosPendientes = false;
      w.close();
    }
    GuionUsuario::Limpiar();
  }

  // Every row of the table in one view.
  void Tabla(const Fila* filas, size_t n, int vista) {
    for (size_t i = 0; i < n; ++i) {
      const Fila& f = filas[i];
      Probar(f, vista, vista == T ? f.tabla : vista == F ? f.ficha : f.creacion);
    }
  }

  std::string archivo_;
  QStringList pedidos_;
};

// The keys whose row differs from one master window to another, each run in the table view
// of every kind of window on its second record and first column: what each did there.
// "" nothing; "Pide <text>" the question or dialog holding the text; "Pidio <what>" the
// window asked for it; "Avisa <text>" a notice; "Cierra" the window closed.
struct FilaVentanas {
  const char* tecla;
  Qt::Key qt;
  Qt::KeyboardModifiers mods;
  std::array<const char*, 6> en;  // Insumos, Empleados, Centros, Cuentas de Entrada, Cotizaciones, PUC
};

const FilaVentanas kTeclasPorVentana[] = {
    {"Ctrl+Insert", Qt::Key_Insert, kCtrl,
     {"", "Pide Insertar Empleados", "Pide Insertar Empleados", "Pide Insertar Empleados", "Pide Insertar Empleados",
      "Pide Insertar Empleados"}},
    {"Ctrl+F", Qt::Key_F, kCtrl,
     {"", "Pide Multiplicar  Salario", "Pide Multiplicar  Cantidad ", "", "Pide Multiplicar  Precio ", ""}},
    {"Alt+Enter", Qt::Key_Return, kAlt, {"Pidio Varios", "Pidio Varios", "Pidio Varios", "Pidio Varios", "Pidio Varios", ""}},
    {"Ctrl+Shift+W", Qt::Key_W, kCtrlMay, {"Avisa Se purgaron 0 Insumos repetidos", "", "", "", "", ""}},
    {"Ctrl+Shift+T", Qt::Key_T, kCtrlMay, {"Pidio Transformar", "", "Pidio Transformar", "", "", ""}},
    {"Ctrl+Tab on the code", Qt::Key_Tab, kCtrl,
     {"Pidio Lista Insumos BD ", "Pidio Lista Empleados BD ", "Pidio Lista Centros de Costos BD ",
      "Pidio Lista Cuentas de Entrada BD ", "Pidio Lista Cotizaciones ", ""}},
    {"Esc", Qt::Key_Escape, kSin, {"Cierra", "Cierra", "Cierra", "Cierra", "Cierra", "Cierra"}},
};

// Each table in each view, a test of its own.
struct TablaEnVista {
  const char* nombre;
  const Fila* filas;
  size_t n;
  int vista;
};
class TeclasMaestrosPorVista : public TeclasMaestros, public testing::WithParamInterface<TablaEnVista> {};

TEST_P(TeclasMaestrosPorVista, CadaFila) { Tabla(GetParam().filas, GetParam().n, GetParam().vista); }

#define VELMARA_TABLA(t) {#t "EnLaTabla", t, std::size(t), T}, {#t "EnLaFicha", t, std::size(t), F}, {#t "EnLaCreacion", t, std::size(t), C}
INSTANTIATE_TEST_SUITE_P(Maestros, TeclasMaestrosPorVista,
                         testing::ValuesIn(std::vector<TablaEnVista>{VELMARA_TABLA(kTeclasComunes),
                                                                     VELMARA_TABLA(kTeclasMovimiento),
                                                                     VELMARA_TABLA(kTeclasRegistros),
                                                                     VELMARA_TABLA(kTeclasVentana)}),
                         [](const testing::TestParamInfo<TablaEnVista>& i) { return std::string(i.param.nombre + 1); });
#undef VELMARA_TABLA

}  // namespace
}  // namespace velmara::prueba

namespace velmara::prueba {
namespace {

TEST_F(TeclasMaestros, LasTeclasQueCambianDeUnaVentanaAOtra) {
  static const MiembroMaestro miembros[] = {MiembroInsumos(),        MiembroEmpleados(),    MiembroCentros(),
                                            MiembroCuentasEntrada(), MiembroCotizaciones(), MiembroPuc()};
  for (const FilaVentanas& f : kTeclasPorVentana) {
    for (size_t k = 0; k < std::size(miembros); ++k) {
      const MiembroMaestro& m = miembros[k];
      SCOPED_TRACE(testing::Message() << f.tecla << " in " << m.Nombre.toStdString());
      const QString esperado = QString::fromUtf8(f.en[k]);
      // Three records "A1", "A2", "A3", the rest blank (insumos each with its own
      // description, so that none is a repetition of another).
      const QString ruta = m.RutaArchivo();
      std::string archivo;
      for (const char* codigo : {"A1", "A2", "A3"}) {
        std::string r = RegistroEnBlanco(m.LargoRegistro);
        FijarCampo(r, {1, 9}, codigo);
        if (k == 0) FijarCampo(r, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Descripcion), codigo);
        archivo += r;
      }
      ASSERT_TRUE(EscribirBytes(ruta, archivo));
      int largo = 0;
      if (IndiceCodigos* indice = IndiceDeArchivo(ruta, &largo)) IndiceCargar(false, ruta, m.LargoRegistro, 1, 9, indice);
      EstadoVentanas()[m.Codigo] = {T, 1, 2, 1, 0};
      pedidos_.clear();
      GuionUsuario::Limpiar();
      if (esperado.startsWith(QStringLiteral("Pide "))) GuionUsuario::Responder(RespCancelar, esperado.mid(5));
      VentanaMaestro w(m);
      ASSERT_NO_FATAL_FAILURE(Mostrar(w));
      ASSERT_EQ(Editor().ModoEditor, T);
      QTest::keyClick(w.Vista()->Caja(), f.qt, f.mods);
      QApplication::processEvents();
      QStringList hecho;
      for (const QString& p : pedidos_) hecho << QStringLiteral("Pidio ") + p;
      for (const MensajeMostrado& p : GuionUsuario::Mostrados())
        hecho << (p.clase == QStringLiteral("MsgBox") && BotonesEstilo(p.estilo).size() == 1 ? QStringLiteral("Avisa ")
                                                                                               : QStringLiteral("Pide ")) +
                     p.texto;
      if (!w.isVisible()) hecho << QStringLiteral("Cierra");
      if (esperado.startsWith(QStringLiteral("Pide "))) {
        ASSERT_EQ(hecho.size(), 1) << hecho.join(u'|').toStdString();
        EXPECT_TRUE(hecho[0].contains(esperado.mid(5))) << hecho[0].toStdString();
      } else {
        EXPECT_EQ(hecho, esperado.isEmpty() ? QStringList{} : QStringList{esperado});
      }
      EXPECT_TRUE(LeerBytes(ruta) == archivo) << "the file changed";
      if (w.isVisible()) w.close();
      GuionUsuario::Limpiar();
    }
  }
}

}  // namespace
}  // namespace velmara::prueba
