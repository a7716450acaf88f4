// The contract and payment windows' key tables, row by row, in the table, "1 x 1" and
// creation views: the key map of the views (cursor, paging, the lines, the record
// commands), the toolbar and the window's keys, for contracts and both payment kinds.
// Each row is a line of data: where the cursor starts, where it lands and what the
// command did to the cells, the files and the user, in each view; a view the row does
// not name checks that the key does nothing there. Every case opens a real window
// (headless) on a file of three records of three lines each.
#include <QAction>
#include <QApplication>

#include "contracts/registros_contrato.h"
#include "contracts/ventanas/registro_contratos.h"
#include "contracts/ventanas/registro_pagos.h"
#include "contracts/ventanas/ventana_registro.h"
#include "editor/dialogo_marca.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/estado_ventanas.h"
#include "kernel/permisos.h"
#include "kernel/pila_retorno.h"
#include "kernel/prefijos.h"
#include "kernel/transaccion.h"
#include "kernel/ventanas_datos.h"
#include "platform/carpetas.h"
#include "shell/menus_logica.h"
#include "tests/apoyo/filas_teclas.h"
#include "tests/apoyo/ventana_menu.h"
#include "tests/documents/almacen_prueba.h"

namespace velmara::prueba {
namespace {

constexpr int kTabla = Vista::Tabla, kFicha = Vista::Ficha, kCreacion = Vista::Creacion;
const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier, kShift = Qt::ShiftModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// What differs between the windows in their tables.
struct Familia {
  const char* nombre;
  int codigo;            // window code
  int inicio;            // the first field of line 1
  int q2, qU;            // a line's second and last editable places
  int observaciones;
  int ultimaTabla;       // the table's last free column
  int enterDesde, enterHasta;  // an Enter of the header's own order
  int arribaDeLinea1;    // Up from line 1
  QString ruta;
  const char* marcar;    // the toolbar's marking tooltip word
};

class TeclasRegistro : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    ReiniciarControlTransaccion();
    ReiniciarPermisos();
    ReiniciarServiciosVentanasEditor();
    ReiniciarEstadoVentanas();
    ReiniciarVentanasDatos();
    VaciarPilaRetorno();
    FijarGuionDialogos(nullptr);
    CabeceraAlmacen().NombreObra = QStringLiteral("OBRA DE PRUEBA");
    Prefijos().PrefijosDocumentos = {"SOL", "ODC", "ING", "EDA", "SDA", "TRA", "PG", "PM"};
    const TablaRutasAlmacen& r = RutasAlmacen();
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C2"));
    Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
    // Three contracts and three payments of each kind, three lines each (C1, C2, C1).
    const std::vector<LineaContrato> lineas = {{"C1", "2", "80"}, {"C2", "5", "40"}, {"C1", "1", "80"}};
    // Each as the windows would store it: the centres' descriptions, the totals worked out.
    for (int i = 1; i <= 3; ++i) {
      const std::string n = std::to_string(i);
      std::string k = NuevoContrato("00000000" + n, "P1", lineas);
      for (int l = 1; l <= 3; ++l) {
        LineaDocumentoPago linea = LeerLineaPago(k, l);
        linea.Descripcion = "CENTRO " + linea.Codigo;
        FijarLineaPago(k, l, linea);
      }
      FijarCampoContrato(k, RegContrato::TotalNeto, "440.00");
      Agregar(r.RutaContratos, RegContrato::Largo, k);
      for (const char* prefijo : {"PG", "PM"}) {
        std::string p = NuevoPago(prefijo + std::string("000000") + n, "20240301", "", lineas, {}, "", "");
        for (int l = 1; l <= 3; ++l) {
          LineaDocumentoPago linea = LeerLineaPago(p, l);
          linea.Descripcion = "CENTRO " + linea.Codigo;
          FijarLineaPago(p, l, linea);
        }
        FijarCampoPago(p, RegPago::TotalNeto, "440.00");
        Agregar(prefijo == std::string("PG") ? r.RutaPagosGenerales : r.RutaPagosMO, RegPago::Largo, p);
      }
    }
    CargarIndicesAlmacen(false);
    ASSERT_TRUE(SembrarCarpetaPrograma());
    Config().DirectorioSkin = QStringLiteral("Skin01");
    Config().FondoFormato = 16777215;
    Config().FondoCelda = 2936308;
    Config().VerComandosCrearVarios = -1;
    RegistrarVentanasPagos();
    RegistrarVentanaContratos();
    RegistrarAperturaDiferida([this](const QString& palabra) { acciones_.push_back(palabra); });
    ServiciosVentanasEditor().HabilitarPrincipal = [] {};
    ServiciosVentanasEditor().EjecutarComando = &EjecutarComandoVentana;
    ServiciosVentanasEditor().MostrarAyuda = [this](int, const QString&) { acciones_.push_back(QStringLiteral("Ayuda")); };
    ServiciosVentanasEditor().MostrarListados = [this](const PeticionListado&) {
      acciones_.push_back(QStringLiteral("Listados"));
    };
    ServiciosVentanasEditor().MostrarLista = [this](const ParametrosVentana& p) {
      acciones_.push_back(p.TituloVentana.trimmed());
      return ResultadoVentana{};
    };
    ServiciosVentanasEditor().PedirComandoVarios = [this](const QStringList&, const std::vector<bool>&) {
      acciones_.push_back(QStringLiteral("Comandos Varios"));
      return 0;
    };
    GuionUsuario::Limpiar();
  }
  void TearDown() override {
    BorrarVentanas<VentanaRegistro>();
    QuitarRegistroVentanasDatos();
    FijarGuionDialogos(nullptr);
    ReiniciarControlTransaccion();
    ReiniciarPermisos();
    ReiniciarServiciosVentanasEditor();
    ReiniciarServiciosMenus();
    VaciarPilaRetorno();
    AlmacenPrueba::TearDown();
  }

  static Familia Contratos() {
    return {"Contratos", VentanaContratos, 36, 3, 4, 26, 26, 3, 32, 4, RutasAlmacen().RutaContratos, "Contratos"};
  }
  static Familia Pagos(int codigo) {
    return {"Pagos", codigo, 30, 2, 3, 27, 28, 6, 30, 6,
            codigo == VentanaPagosGenerales ? RutasAlmacen().RutaPagosGenerales : RutasAlmacen().RutaPagosMO, "Pagos"};
  }
  BancoTeclas Banco(const Familia& f) {
    BancoTeclas b;
    const int codigo = f.codigo;
    b.abrir = [codigo](int vista, int registro) { return AbrirDesdeMenu<VentanaRegistro>(codigo, vista, registro, 2); };
    b.datos = Datos();
    b.acciones = &acciones_;
    b.sinComparar = {QStringLiteral("OBRA.LOG"), QStringLiteral("OBRA.005"), QStringLiteral("OBRA.016"),
                     QStringLiteral("OBRA.017")};
    return b;
  }
  // The marks of the three records in the file.
  static std::string Marcas(const Familia& f) {
    std::string m;
    for (int n = 1; n <= 3; ++n)
      m += LeerByte(Registro(f.ruta, RegContrato::Largo, n), RegContrato::Largo) == 'M' ? 'M' : '.';
    return m;
  }

  // The key map of the views (the cursor on record 2).
  std::vector<FilaTeclas> FilasVistas(const Familia& f) {
    auto K = [&f](int renglon, int lugar) { return f.inicio + (renglon - 1) * CamposPorRenglon + lugar - 1; };
    const int q2 = f.q2, qU = f.qU, obs = f.observaciones, ultima = f.ultimaTabla;
    // The cell above with another value than the cursor's: line 1's on a new record too.
    auto Arriba = [K, qU](VentanaEditor& w) {
      ModeloEditor& e = w.Logica().Editor();
      if (e.ModoEditor == Vista::Creacion) e.GuardarCelda("7", e.RegistroActual, K(1, qU));
    };
    auto Copiada = [K, qU](VentanaEditor& w, const CeldasPagina&, const QStringList&) {
      ModeloEditor& e = w.Logica().Editor();
      if (e.ModoEditor == Vista::Tabla) EXPECT_EQ(e.TextoCelda(2, 2), e.TextoCelda(1, 2));
      else EXPECT_EQ(e.TextoCelda(1, K(2, qU)), e.TextoCelda(1, K(1, qU)));
    };
    auto Escrito = [](VentanaEditor& w) {
      ModeloEditor& e = w.Logica().Editor();
      e.GuardarCelda("OTRO", e.RegistroActual, e.ColumnaActual);
    };
    auto MarcasTodas = [this, f](VentanaEditor& w, const CeldasPagina& antes, const QStringList& dialogos) {
      ModeloEditor& e = w.Logica().Editor();
      EXPECT_EQ(dialogos, QStringList{QStringLiteral("Marcar")});
      EXPECT_EQ(Marcas(f), "MMM");
      if (e.ModoEditor == Vista::Tabla) return;
      CeldasPagina sinMarca = TextosPagina(e);
      sinMarca[0].back() = antes[0].back();
      EXPECT_EQ(sinMarca, antes);
      EXPECT_EQ(e.CeldasEditor[0].back(), e.ModoEditor == Vista::Ficha ? "M" : " ");
    };
    return {
        // Tab, Right: the next field (the table's row stays); on the card inside the lines
        // of the page, round from the last to the first; in the header it stays.
        {"Tab", Qt::Key_Tab, Qt::NoModifier, 0, {Mueve(1, 2), Mueve(K(1, 1), K(1, q2)), Mueve(K(1, 1), K(1, q2))}},
        {"Tab, after the last", Qt::Key_Tab, Qt::NoModifier, 0,
         {Mueve(ultima, 1), Mueve(K(24, qU), K(1, 1)), Mueve(K(24, qU), K(1, 1))}},
        {"Right, in the header", Qt::Key_Right, Qt::NoModifier, 0, {Mueve(1, 2), Nada(2), Nada(2)}},
        {"Left", Qt::Key_Left, Qt::NoModifier, 0, {Mueve(2, 1), Mueve(K(1, q2), K(1, 1)), Mueve(K(1, q2), K(1, 1))}},
        {"Shift+Tab", Qt::Key_Backtab, kShift, 0, {Mueve(1, ultima), Mueve(K(1, 1), K(24, qU)), Mueve(K(1, 1), K(24, qU))}},
        // Enter: the next row (AccionEnter 0); the card's field order.
        {"Enter", Qt::Key_Return, Qt::NoModifier, 0,
         {Mueve(2, 2, 3), Mueve(f.enterDesde, f.enterHasta), Mueve(f.enterDesde, f.enterHasta)}},
        {"Enter, Observaciones", Qt::Key_Return, Qt::NoModifier, 0, {Mueve(1, 1, 3), Mueve(obs, 1), Mueve(obs, 1)}},
        {"Down", Qt::Key_Down, Qt::NoModifier, 0, {Mueve(2, 2, 3), Mueve(K(1, qU), K(2, qU)), Mueve(K(24, q2), 8)}},
        {"Up", Qt::Key_Up, Qt::NoModifier, 0, {Mueve(2, 2, 1), Mueve(K(2, qU), K(1, qU)), Mueve(K(1, q2), f.arribaDeLinea1)}},
        {"Home", Qt::Key_Home, Qt::NoModifier, 0, {Mueve(2, 1), Mueve(K(1, qU), K(1, 1)), Mueve(K(1, qU), K(1, 1))}},
        {"End", Qt::Key_End, Qt::NoModifier, 0, {Mueve(2, ultima), Mueve(K(1, 1), K(1, qU)), Mueve(K(1, 1), K(1, qU))}},
        // Page Up, Page Down: the table's page shows every record; the card's previous or
        // next record; creation has none before and nothing to save.
        {"Page Up", Qt::Key_PageUp, Qt::NoModifier, 0, {Nada(2), Mueve(2, 2, 1), Nada(2)}},
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, 0, {Nada(2), Mueve(2, 2, 3), Nada(2)}},
        // Shift+Down, Shift+Up: the table's mark and move.
        {"Shift+Down", Qt::Key_Down, kShift, 0, {Archivos(2, 2, 3), Nada(K(1, qU)), Nada(K(1, qU))},
         {}, [this, f](VentanaEditor&, const CeldasPagina&, const QStringList&) { EXPECT_EQ(Marcas(f), ".M."); }},
        {"Shift+Up", Qt::Key_Up, kShift, 0, {Archivos(2, 2, 1), Nada(K(2, qU)), Nada(K(2, qU))}},
        // Shift+Enter: the same field of the next line, from the page's last line to its first.
        {"Shift+Enter", Qt::Key_Return, kShift, 0, {Nada(2), Mueve(K(1, qU), K(2, qU)), Mueve(K(1, qU), K(2, qU))}},
        {"Shift+Enter, the last line", Qt::Key_Return, kShift, 0, {Nada(2), Mueve(K(24, q2), K(1, q2)), Mueve(K(24, q2), K(1, q2))}},
        {"Shift+Enter, in the header", Qt::Key_Return, kShift, 0, {Nada(2), Nada(2), Nada(2)}},
        // Shift+Delete, Shift+Insert: the card's line (a new record's lines are blank).
        {"Shift+Delete", Qt::Key_Delete, kShift, 0, {Nada(2), Celdas(K(1, qU)), Nada(K(1, qU))}},
        {"Shift+Insert", Qt::Key_Insert, kShift, 0, {Nada(2), Celdas(K(1, qU)), Nada(K(1, qU))}},
        // Ctrl+Enter, Ctrl+"=": the row's or line's above into the cursor's, then down.
        {"Ctrl+Enter", Qt::Key_Return, kCtrl, 0, {Celdas(2, 2, 3), Celdas(K(2, qU), K(3, qU)), Celdas(K(2, qU), K(3, qU))},
         {}, Copiada, Arriba},
        {"Ctrl+equals", Qt::Key_Equal, kCtrl, 0, {Celdas(2, 2, 3), Celdas(K(2, qU), K(3, qU)), Celdas(K(2, qU), K(3, qU))},
         {}, Copiada, Arriba},
        {"Ctrl+Enter, the first row or line", Qt::Key_Return, kCtrl, 0,
         {EnRegistro(1, Nada(2)), Nada(K(1, qU)), Nada(K(1, qU))}},
        // Ctrl+Home, Ctrl+End: the table's first and last record on its first and last
        // free column; the card's first record on its first field, its last on field 1.
        {"Ctrl+Home", Qt::Key_Home, kCtrl, 0, {Mueve(2, 1, 1), Mueve(obs, 1, 1), Nada(obs)}},
        {"Ctrl+End", Qt::Key_End, kCtrl, 0, {Mueve(2, ultima, 3), Mueve(obs, 1, 3), Nada(obs)}},
        // Ctrl+Shift+Tab: "Marcar" (the cards without "Por &Criterio"); "&Todos".
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, kCtrlShift, 0, {Archivos(2), Archivos(K(1, qU)), Archivos(K(1, qU))},
         [](QDialog& d) {
           auto* m = dynamic_cast<frmMarca*>(&d);
           ASSERT_NE(m, nullptr) << d.windowTitle().toStdString();
           m->ClickOperacion(1);
         },
         MarcasTodas},
        // Ctrl+Shift+Delete: the table's range of records, the card's question (both
        // cancelled); creation drops the record being typed and starts anew.
        {"Ctrl+Shift+Delete", Qt::Key_Delete, kCtrlShift, 0,
         {Dialogo("Eliminación de registros", 2), Pregunta("Está seguro de eliminar el", K(1, qU), RespCancelar),
          Mueve(K(1, qU), 1)}},
        // Ctrl+Shift+C, X, V: the table's record, the cards' line (a new record's blank
        // line shows nothing new when pasted).
        {"Ctrl+Shift+C", Qt::Key_C, kCtrlShift, 0, {Nada(2), Nada(K(1, qU)), Nada(K(1, qU))}},
        {"Ctrl+Shift+X", Qt::Key_X, kCtrlShift, 0, {Otra(), Celdas(K(1, qU)), Nada(K(1, qU))}},
        {"Ctrl+Shift+V", Qt::Key_V, kCtrlShift, 0, {Archivos(2), Celdas(K(2, qU)), Nada(K(1, qU))}, {}, {},
         [](VentanaEditor& w) { QTest::keyClick(w.Vista()->CajaEnUso(), Qt::Key_C, kCtrlShift); }},
        // Ctrl+Shift+M with no record marked: nothing moves, without a word; Ctrl+Shift+L,
        // the table's question on filling the column's blank fields (cancelled).
        // Neither is the cards'.
        {"Ctrl+Shift+M", Qt::Key_M, kCtrlShift, 0, {Nada(2), Nada(K(1, qU)), Nada(K(1, qU))}},
        {"Ctrl+Shift+L", Qt::Key_L, kCtrlShift, 0, {Pregunta("llenar las casillas", 2, RespCancelar), Nada(K(1, qU)), Nada(K(1, qU))}},
        // Alt+Up: the previous page of lines, the cursor on the same line of the page.
        {"Alt+Up", Qt::Key_Up, Qt::AltModifier, 0, {Nada(2), Mueve(K(1, qU), K(1, qU)), Mueve(K(1, qU), K(1, qU))}, {}, {},
         [](VentanaEditor& w) {
           if (w.Logica().Editor().ModoEditor != Vista::Tabla)
             QTest::keyClick(w.Vista()->CajaEnUso(), Qt::Key_Down, Qt::AltModifier);
         }},
        // F2: editing inside the cell; the cursor stays.
        {"F2", Qt::Key_F2, Qt::NoModifier, 0, {Nada(2), Nada(K(1, qU)), Nada(K(1, qU))}},
        {"Ctrl+Shift+D", Qt::Key_D, kCtrlShift, 0,
         {Dialogo("Duplicar registros"), Pregunta("duplicar este registro"), Pregunta("duplicar el último registro")}},
        {"Ctrl+Shift+R", Qt::Key_R, kCtrlShift, 0, {Dialogo("Recodificación de registros"), Nada(K(1, qU)), Nada(K(1, qU))}},
        {"Ctrl+Shift+A", Qt::Key_A, kCtrlShift, 0, {Dialogo("Conversión de Texto"), Nada(K(1, qU)), Nada(K(1, qU))}},
        {"Ctrl+Shift+O", Qt::Key_O, kCtrlShift, 0,
         {Nada(2), Preguntando("ordenar alfab", RespSi, Celdas(K(1, 1))), Pregunta("ordenar alfab", K(1, 1))}},
        {"Ctrl+Shift+Z", Qt::Key_Z, kCtrlShift, 0, {Celdas(2), Celdas(obs), Celdas(obs, 1)}, {}, {}, Escrito},
        // Alt+Down: the next page of lines, the cursor on the same line of the page.
        {"Alt+Down", Qt::Key_Down, Qt::AltModifier, 0, {Nada(2), Mueve(K(1, qU), K(25, qU)), Mueve(K(1, qU), K(25, qU))}},
        {"F7", Qt::Key_F7, Qt::NoModifier, 0, {Dialogo("Jerarquía de Ordenamiento"), Dialogo("Jerarquía de Ordenamiento"), Nada()}},
        {"F1", Qt::Key_F1, Qt::NoModifier, 0, {Accion("Ayuda"), Accion("Ayuda"), Accion("Ayuda")}},
    };
  }

  // The toolbar and the window's keys.
  std::vector<FilaTeclas> FilasBarra(const Familia&) {
    return {
        {"1 Modalidad tabla", Qt::Key_unknown, Qt::NoModifier, 1, {Nada(2), AVista(kTabla, 2), AVista(kTabla, 2)}},
        {"2 Modalidad 1 x 1", Qt::Key_unknown, Qt::NoModifier, 2, {AVista(kFicha, 2), Nada(2), AVista(kFicha, 2)}},
        {"3 Modalidad creación", Qt::Key_unknown, Qt::NoModifier, 3, {AVista(kCreacion, 2), AVista(kCreacion, 2), Nada(2)}},
        {"4 Grabar", Qt::Key_unknown, Qt::NoModifier, 4, {Nada(2), Nada(2), Nada(2)}},
        {"9 Ayuda", Qt::Key_unknown, Qt::NoModifier, 9, {Accion("Ayuda"), Accion("Ayuda"), Accion("Ayuda")}},
        {"10 Ordenar", Qt::Key_unknown, Qt::NoModifier, 10,
         {Dialogo("Jerarquía de Ordenamiento"), Dialogo("Jerarquía de Ordenamiento"), Nada()}},
        // Marking from the table and the card; the creation view has no such button.
        {"11 Marcar", Qt::Key_unknown, Qt::NoModifier, 11, {Dialogo("Marcar"), Dialogo("Marcar"), Nada()}},
        {"5 Buscar", Qt::Key_unknown, Qt::NoModifier, 5, {Dialogo("Búsqueda"), Dialogo("Búsqueda"), Nada()}},
        {"8 Listados", Qt::Key_unknown, Qt::NoModifier, 8, {Accion("Listados"), Accion("Listados"), Accion("Listados")}},
        // As Ctrl+Shift+Delete: the table's range, the card's question (both cancelled);
        // creation drops the record being typed and starts anew.
        {"12 Eliminar", Qt::Key_unknown, Qt::NoModifier, 12,
         {Dialogo("Eliminación de registros", 2), Pregunta("Está seguro de eliminar el", 2, RespCancelar), Mueve(2, 1)}},
        {"13 Mayúsculas/Minúsculas/Frase", Qt::Key_unknown, Qt::NoModifier, 13, {Dialogo("Conversión de Texto"), Nada(), Nada()}},
        {"15 Comandos Varios", Qt::Key_unknown, Qt::NoModifier, 15,
         {Accion("Comandos Varios"), Accion("Comandos Varios"), Accion("Comandos Varios")}},
        {"Ctrl+T", Qt::Key_T, kCtrl, 0, {Nada(2), AVista(kTabla, 2), AVista(kTabla, 2)}},
        {"Ctrl+U", Qt::Key_U, kCtrl, 0, {AVista(kFicha, 2), Nada(2), AVista(kFicha, 2)}},
        {"Ctrl+N", Qt::Key_N, kCtrl, 0, {AVista(kCreacion, 2), AVista(kCreacion, 2), Nada(2)}},
        {"Ctrl+L", Qt::Key_L, kCtrl, 0, {Accion("Listados"), Accion("Listados"), Nada()}},
        {"Alt+Enter", Qt::Key_Return, Qt::AltModifier, 0,
         {Accion("Comandos Varios"), Accion("Comandos Varios"), Accion("Comandos Varios")}},
    };
  }

  std::vector<QString> acciones_;
};

TEST_F(TeclasRegistro, VistasDeLosContratos) { RecorrerTabla(Banco(Contratos()), FilasVistas(Contratos())); }
TEST_F(TeclasRegistro, VistasDeLosPagosGenerales) {
  RecorrerTabla(Banco(Pagos(VentanaPagosGenerales)), FilasVistas(Pagos(VentanaPagosGenerales)));
}
TEST_F(TeclasRegistro, VistasDeLosPagosDeManoDeObra) {
  RecorrerTabla(Banco(Pagos(VentanaPagosManoObra)), FilasVistas(Pagos(VentanaPagosManoObra)));
}
TEST_F(TeclasRegistro, BarraYTeclasDeLosContratosYLosPagos) {
  for (const Familia& f : {Contratos(), Pagos(VentanaPagosGenerales), Pagos(VentanaPagosManoObra)}) {
    SCOPED_TRACE(f.codigo);
    RecorrerTabla(Banco(f), FilasBarra(f));
  }
}

// A new contract or payment starts on its first field that is neither hidden nor locked,
// wherever the window was left: opened in the creation view (the field remembered on a
// line), after Ctrl+Shift+Z, after the next new one; for an operator who may not change
// codes, past the code.
TEST_F(TeclasRegistro, UnRegistroNuevoEmpiezaEnSuPrimerCampoLibre) {
  for (const bool operador : {false, true}) {
    for (const Familia& f : {Contratos(), Pagos(VentanaPagosGenerales), Pagos(VentanaPagosManoObra)}) {
      if (operador) {
        Permisos().NivelAcceso = -1;
        const int area = f.codigo == VentanaContratos ? AreaContratos
                         : f.codigo == VentanaPagosGenerales ? AreaPagosGenerales
                                                             : AreaPagosManoObra;
        for (int d : {DerechoAccesoGeneral, DerechoModificar, DerechoCrear, DerechoModificarFecha,
                      DerechoCrearSinRequerimiento})
          Permisos().MatrizPermisos[size_t(area)][size_t(d)] = -1;
      }
      for (const int dejado : {f.inicio + 2, f.observaciones, 4}) {
        SCOPED_TRACE(testing::Message() << (operador ? "operador " : "") << f.codigo << " dejado en " << dejado);
        VentanaRegistro* w = AbrirDesdeMenu<VentanaRegistro>(f.codigo, kCreacion, 1, dejado);
        ASSERT_NE(w, nullptr);
        ModeloEditor& e = w->Logica().Editor();
        ASSERT_EQ(e.ModoEditor, kCreacion);
        int primero = 1;
        while (e.Col(primero).Oculta || e.Col(primero).Bloqueada) ++primero;
        EXPECT_EQ(primero, operador ? 2 : 1);
        EXPECT_EQ(e.ColumnaActual, primero);
        e.ColumnaActual = dejado;
        e.UbicarCajaEdicion();
        w->Actualizar();
        QTest::keyClick(w->Vista()->CajaEnUso(), Qt::Key_Z, kCtrlShift);
        EXPECT_EQ(e.ColumnaActual, primero);
        e.ColumnaActual = dejado;
        e.UbicarCajaEdicion();
        w->Actualizar();
        w->close();
        QApplication::processEvents();
        EXPECT_EQ(EstadoVentanas()[f.codigo].LineaActual, dejado);
        BorrarVentanas<VentanaRegistro>();
        VentanaRegistro* x = AbrirDesdeMenu<VentanaRegistro>(f.codigo, kCreacion, 1, dejado);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->Logica().Editor().ColumnaActual, primero);
        BorrarVentanas<VentanaRegistro>();
      }
      ReiniciarPermisos();
    }
  }
}

}  // namespace
}  // namespace velmara::prueba
