// The document window's key tables, row by row, in the table, "1 x 1" and creation views:
// the navigation keys and record commands of the views (the table's and the cards'), the
// toolbar, and the window's and edit box's own keys. Each row of a table is a line of
// data below: where the cursor starts, where it lands and what the command did to the
// cells, the files and the user, in each view; a view the row does not name checks that
// the key does nothing there. Every case opens a real window (headless) on a goods entry
// file of three documents of three lines each.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>

#include "contracts/reconstruccion_almacen.h"
#include "documents/ventanas/ventana_documento.h"
#include "editor/dialogo_marca.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/pila_retorno.h"
#include "kernel/ventanas_datos.h"
#include "platform/carpetas.h"
#include "shell/menus_logica.h"
#include "tests/apoyo/filas_teclas.h"
#include "tests/apoyo/ventana_menu.h"
#include "tests/documents/sesion_prueba.h"

namespace velmara::prueba {
namespace {

// A line's field on the card.
constexpr int L(int renglon, int campo) { return PrimeraColumnaRenglon + (renglon - 1) * CamposPorRenglon + campo - 1; }
constexpr int kTabla = Vista::Tabla, kFicha = Vista::Ficha, kCreacion = Vista::Creacion;
const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier, kShift = Qt::ShiftModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

class TeclasDocumento : public SesionPrueba {
 protected:
  void SetUp() override {
    SesionPrueba::SetUp();
    ReiniciarVentanasDatos();
    VaciarPilaRetorno();
    CabeceraAlmacen().NombreObra = QStringLiteral("OBRA DE PRUEBA");
    const TablaRutasAlmacen& r = RutasAlmacen();
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "MAT", "8", "80"));
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A2", "MAT", "4", "40"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
    Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
    Agregar(r.RutaEmpleados, RegEmpleado::Largo, NuevoEmpleado("E1"));
    // Three entries of three lines, their remissions R1, R2, R3.
    std::string todo;
    for (int i = 1; i <= 3; ++i) {
      std::string d = NuevoDocumento("EDA00000" + std::to_string(i), "20240102",
                                     {{"A1", "2", "80", "", ""}, {"A2", "5", "40", "", ""}, {"A1", "1", "80", "", ""}},
                                     "", "P1");
      FijarCampo(d, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Referencia), "R" + std::to_string(i));
      todo += d;
    }
    EscribirBytes(r.RutaEntradas, todo);
    ASSERT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
    CargarIndicesAlmacen(false);
    Almacen().AlmacenModificado = 0;
    ASSERT_TRUE(SembrarCarpetaPrograma());
    Config().DirectorioSkin = QStringLiteral("Skin01");
    Config().FondoFormato = 16777215;
    Config().FondoCelda = 2936308;
    Config().FondoInfo = 14054755;
    Config().VerComandosCrearVarios = -1;
    RegistrarVentanasDocumentos();
    RegistrarAperturaDiferida([this](const QString& palabra) { acciones_.push_back(palabra); });
    ServiciosVentanasEditor().HabilitarPrincipal = [] {};
    ServiciosVentanasEditor().EjecutarComando = &EjecutarComandoVentana;
    // The commands that leave the window for another one are recorded by a word.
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
    ServiciosDocumentos().CrearMaestro = [this](int ventana, const std::string&) {
      acciones_.push_back(QStringLiteral("Crear %1").arg(ventana));
      return int64_t(0);
    };
    banco_.abrir = [](int vista, int registro) {
      return AbrirDesdeMenu<VentanaDocumento>(VentanaEntradas, vista, registro, 2);
    };
    banco_.datos = Datos();
    banco_.acciones = &acciones_;
    banco_.sinComparar = {QStringLiteral("OBRA.LOG")};
    GuionUsuario::Limpiar();
  }
  void TearDown() override {
    FijarGuionDialogos(nullptr);
    BorrarVentanas<VentanaDocumento>();
    QuitarRegistroVentanasDatos();
    ReiniciarServiciosMenus();
    VaciarPilaRetorno();
    SesionPrueba::TearDown();
  }

  static SesionDocumento& S(VentanaEditor& w) { return static_cast<SesionDocumento&>(w.Logica()); }
  static std::string Celda(VentanaEditor& w, int c) { return w.Logica().Editor().CeldasEditor[0][size_t(c - 1)]; }
  // The marks of the three entries in the file.
  std::string Marcas() {
    std::string m;
    for (int n = 1; n <= 3; ++n) m += LeerByte(Documento(DocEntradas, n), RegDocumento::PosMarca) == 'M' ? 'M' : '.';
    return m;
  }

  std::vector<QString> acciones_;
  BancoTeclas banco_;
};

// "Marcar", answered "&Todos": every entry marked in the file. The cards offer no marking
// by criteria, and a new document (not in the file yet) no command on the current record.
void MarcarTodos(QDialog& d) {
  auto* m = dynamic_cast<frmMarca*>(&d);
  ASSERT_NE(m, nullptr) << d.windowTitle().toStdString();
  m->ClickOperacion(1);
}

// ComandosTablaDocumento and ComandosFichaDocumento: the table view's and the card views'
// keys (the cursor on record 2; its lines A1 2, A2 5, A1 1).
TEST_F(TeclasDocumento, NavegacionYComandosDeLasVistas) {
  // A cell above with another value than the cursor's: line 1's quantity on a new document too.
  auto CantidadArriba = [](VentanaEditor& w) {
    ModeloEditor& e = w.Logica().Editor();
    if (e.ModoEditor == Vista::Creacion) e.GuardarCelda("7", e.RegistroActual, L(1, 2));
  };
  // The table's row 2 took row 1's remission; the card's line 2 line 1's quantity.
  auto Copiada = [](VentanaEditor& w, const CeldasPagina&, const QStringList&) {
    ModeloEditor& e = w.Logica().Editor();
    if (e.ModoEditor == Vista::Tabla) EXPECT_EQ(e.TextoCelda(2, 2), e.TextoCelda(1, 2));
    else EXPECT_EQ(e.TextoCelda(1, L(2, 2)), e.TextoCelda(1, L(1, 2)));
  };
  std::vector<FilaTeclas> filas = {
      // Table: next free column, after the last column 1. Cards: in the lines the next free
      // column, after L line 1's first; in the header nothing moves.
      {"Tab", Qt::Key_Tab, Qt::NoModifier, 0, {Mueve(2, 3), Mueve(L(1, 2), L(1, 3)), Mueve(L(1, 2), L(1, 3))}},
      {"Tab, after the last", Qt::Key_Tab, Qt::NoModifier, 0, {Mueve(4, 1), Mueve(L(29, 5), L(1, 1)), Mueve(L(29, 5), L(1, 1))}},
      {"Right", Qt::Key_Right, Qt::NoModifier, 0, {Mueve(2, 3), Mueve(L(2, 5), L(3, 1)), Mueve(L(2, 5), L(3, 1))}},
      {"Right, in the header", Qt::Key_Right, Qt::NoModifier, 0, {Mueve(3, 4), Nada(3), Nada(3)}},
      {"Left", Qt::Key_Left, Qt::NoModifier, 0, {Mueve(2, 1), Mueve(L(1, 3), L(1, 2)), Mueve(L(1, 1), L(29, 5))}},
      {"Shift+Tab", Qt::Key_Backtab, kShift, 0, {Mueve(1, 4), Mueve(L(1, 1), L(29, 5)), Mueve(L(2, 1), L(1, 5))}},
      // Enter: the next row (AccionEnter 0); on an entry's card 5 to Factura, Factura to
      // line 1, Observaciones to 1, the last column to Observaciones.
      {"Enter", Qt::Key_Return, Qt::NoModifier, 0, {Mueve(2, 2, 3), Mueve(5, 19), Mueve(19, L(1, 1))}},
      {"Enter, Observaciones", Qt::Key_Return, Qt::NoModifier, 0, {Mueve(4, 4, 3), Mueve(13, 1), Mueve(L(29, 5), 13)}},
      // Down: one row down, nothing on the last row when the page ends with the file;
      // cards: the same column of the next line, from the last line Observaciones.
      {"Down", Qt::Key_Down, Qt::NoModifier, 0, {Mueve(2, 2, 3), Mueve(L(1, 2), L(2, 2)), Mueve(L(29, 2), 13)}},
      {"Up", Qt::Key_Up, Qt::NoModifier, 0, {Mueve(2, 2, 1), Mueve(L(2, 2), L(1, 2)), Mueve(13, L(29, 3))}},
      // On an entry's card line 1's code goes up to Factura, the rest of line 1 to the
      // header's last field; Consecutivo to Observaciones.
      {"Up, line 1 to the header", Qt::Key_Up, Qt::NoModifier, 0, {Mueve(3, 3, 1), Mueve(L(1, 1), 19), Mueve(L(1, 2), 5)}},
      {"Up, Consecutivo", Qt::Key_Up, Qt::NoModifier, 0, {EnRegistro(1, Nada(3)), Mueve(1, 13), Mueve(1, 13)}},
      {"Home", Qt::Key_Home, Qt::NoModifier, 0, {Mueve(3, 1), Mueve(L(1, 3), L(1, 1)), Mueve(L(1, 1), 1)}},
      {"End", Qt::Key_End, Qt::NoModifier, 0, {Mueve(2, 4), Mueve(L(1, 1), L(1, 5)), Mueve(L(1, 5), 13)}},
      // Page Up and Page Down: the table's page already shows every record; the card
      // goes to the previous or next record; creation has no record before, and nothing
      // to save.
      {"Page Up", Qt::Key_PageUp, Qt::NoModifier, 0, {Nada(2), Mueve(3, 3, 1), Nada(3)}},
      {"Page Down", Qt::Key_PageDown, Qt::NoModifier, 0, {Nada(2), Mueve(3, 3, 3), Nada(3)}},
      // Shift+Down, Shift+Up: the table marks the record and moves; the cards have no such row.
      {"Shift+Down", Qt::Key_Down, kShift, 0, {Archivos(2, 2, 3), Nada(L(1, 2)), Nada(L(1, 2))},
       {}, [this](VentanaEditor&, const CeldasPagina&, const QStringList&) { EXPECT_EQ(Marcas(), ".M."); }},
      {"Shift+Up", Qt::Key_Up, kShift, 0, {Archivos(2, 2, 1), Nada(L(2, 2)), Nada(L(2, 2))}},
      // Shift+Enter: in the card's lines the same column of the next line, from the last
      // line back to line 1, the text selected; nothing in the header and in the table.
      {"Shift+Enter", Qt::Key_Return, kShift, 0, {Nada(2), Mueve(L(1, 2), L(2, 2)), Mueve(L(1, 2), L(2, 2))},
       {}, [](VentanaEditor& w, const CeldasPagina&, const QStringList&) { EXPECT_TRUE(w.Logica().Editor().Caja.SeleccionarTodo); }},
      {"Shift+Enter, the last line", Qt::Key_Return, kShift, 0, {Nada(3), Mueve(L(29, 2), L(1, 2)), Mueve(L(29, 3), L(1, 3))}},
      {"Shift+Enter, in the header", Qt::Key_Return, kShift, 0, {Nada(4), Nada(3), Nada(4)}},
      // Shift+Delete, Shift+Insert: the card's line deleted or a blank one inserted.
      {"Shift+Delete", Qt::Key_Delete, kShift, 0, {Nada(2), Celdas(L(1, 2)), Nada(L(1, 2))}},
      {"Shift+Insert", Qt::Key_Insert, kShift, 0, {Nada(2), Celdas(L(1, 2)), Nada(L(1, 2))}},
      // Ctrl+Enter, Ctrl+equals: from the second row or line on, the cell above copied into
      // the cursor's, the cursor one row or line down (the totals follow on the card).
      {"Ctrl+Enter", Qt::Key_Return, kCtrl, 0, {Celdas(2, 2, 3), Celdas(L(2, 2), L(3, 2)), Celdas(L(2, 2), L(3, 2))},
       {}, Copiada, CantidadArriba},
      {"Ctrl+equals", Qt::Key_Equal, kCtrl, 0, {Celdas(2, 2, 3), Celdas(L(2, 2), L(3, 2)), Celdas(L(2, 2), L(3, 2))},
       {}, Copiada, CantidadArriba},
      {"Ctrl+Enter, the first row or line", Qt::Key_Return, kCtrl, 0,
       {EnRegistro(1, Nada(2)), Nada(L(1, 2)), Nada(L(1, 2))}},
      {"Ctrl+Enter, in the header", Qt::Key_Return, kCtrl, 0, {Otra(), Nada(3), Nada(3)}},
      // Ctrl+Home, Ctrl+End: the first record on its first free column; the last record,
      // the table on its last free column, the card on column 1. Not in creation.
      {"Ctrl+Home", Qt::Key_Home, kCtrl, 0, {Mueve(3, 1, 1), Mueve(13, 1, 1), Nada(13)}},
      {"Ctrl+End", Qt::Key_End, kCtrl, 0, {Mueve(2, 4, 3), Mueve(13, 1, 3), Nada(13)}},
      // Ctrl+Shift+Delete: the delete's question (answered No).
      {"Ctrl+Shift+Delete", Qt::Key_Delete, kCtrlShift, 0,
       {Dialogo("Eliminación de registros"), Pregunta("eliminar el Documento?", 0, RespCancelar), Nada()}},
      // Ctrl+Shift+Tab: "Marcar" (the cards without "Por &Criterio"); "&Todos" marks every
      // entry. The card keeps what it shows, its mark as the file's.
      {"Ctrl+Shift+Tab", Qt::Key_Backtab, kCtrlShift, 0, {Archivos(2), Archivos(L(1, 2)), Archivos(L(1, 2))},
       MarcarTodos,
       [this](VentanaEditor& w, const CeldasPagina& antes, const QStringList& dialogos) {
         ModeloEditor& e = w.Logica().Editor();
         EXPECT_EQ(dialogos, QStringList{QStringLiteral("Marcar")});
         EXPECT_EQ(Marcas(), "MMM");
         if (e.ModoEditor == Vista::Tabla) return;
         CeldasPagina sinMarca = TextosPagina(e);
         sinMarca[0].back() = antes[0].back();
         EXPECT_EQ(sinMarca, antes);
         EXPECT_EQ(e.CeldasEditor[0].back(), e.ModoEditor == Vista::Ficha ? "M" : " ");
       }},
      // Ctrl+Shift+D: the table's range of records; the card's question on this document,
      // creation's on the last one.
      {"Ctrl+Shift+D", Qt::Key_D, kCtrlShift, 0,
       {Dialogo("Duplicar registros"), Pregunta("duplicar este registro"), Pregunta("duplicar el último registro")}},
      // Ctrl+Shift+R: the table recodes (its range, cancelled).
      {"Ctrl+Shift+R", Qt::Key_R, kCtrlShift, 0, {Dialogo("Recodificación de registros"), Nada(L(1, 2)), Nada(L(1, 2))}},
      // Ctrl+Shift+C, X, V: the table's record to the copy buffer; the card's line to the
      // line clipboard, cut, pasted back.
      {"Ctrl+Shift+X", Qt::Key_X, kCtrlShift, 0, {Otra(), Celdas(L(2, 2)), Nada(L(2, 2))}},
      {"Ctrl+Shift+C", Qt::Key_C, kCtrlShift, 0, {Nada(2), Nada(L(1, 2)), Nada(L(1, 2))}},
      // Ctrl+Shift+V after Ctrl+Shift+C: the table inserts the copied document; the card
      // inserts the copied line (a new document's blank line shows nothing new).
      {"Ctrl+Shift+V", Qt::Key_V, kCtrlShift, 0, {Archivos(2), Celdas(L(2, 2)), Nada(L(1, 2))}, {}, {},
       [](VentanaEditor& w) { QTest::keyClick(w.Vista()->CajaEnUso(), Qt::Key_C, kCtrlShift); }},
      // Ctrl+Shift+A: the table's case conversion; the cards' is another table's row.
      {"Ctrl+Shift+A", Qt::Key_A, kCtrlShift, 0, {Dialogo("Conversión de Texto"), Otra(), Otra()}},
      // Ctrl+Shift+L: the table fills the blank fields of the column with the box's text
      // (the third entry's remission left blank); the cards have no such row.
      {"Ctrl+Shift+L", Qt::Key_L, kCtrlShift, 0, {Preguntando("llenar las casillas", RespAceptar, Archivos(2)), Nada(3), Nada(3)},
       {},
       [this](VentanaEditor&, const CeldasPagina&, const QStringList&) {
         EXPECT_EQ(RecortarEspacios(LeerCampo(Documento(DocEntradas, 3), Diseno(TipoRegistro::Documento).Campo(RegDocumento::Referencia))), "R2");
         EXPECT_EQ(RecortarEspacios(LeerCampo(Documento(DocEntradas, 1), Diseno(TipoRegistro::Documento).Campo(RegDocumento::Referencia))), "R1");
       },
       [](VentanaEditor& w) {
         if (w.Logica().Editor().ModoEditor != Vista::Tabla) return;
         const QString ruta = RutasAlmacen().RutaEntradas;
         std::string todo = LeerBytes(ruta);
         std::string d = todo.substr(2 * size_t(RegDocumento::Largo), size_t(RegDocumento::Largo));
         FijarCampo(d, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Referencia), "");
         todo.replace(2 * size_t(RegDocumento::Largo), d.size(), d);
         EscribirBytes(ruta, todo);
       }},
      // Ctrl+Shift+M with no document marked: nothing moves, without a word; the cards have
      // no such row.
      {"Ctrl+Shift+M", Qt::Key_M, kCtrlShift, 0, {Nada(2), Nada(L(1, 2)), Nada(L(1, 2))}},
      // Ctrl+Alt+V: the cards paste the clipboard's table into the lines from line 1 (code,
      // quantity, unit value in its columns 1, 3 and 5).
      {"Ctrl+Alt+V", Qt::Key_V, Qt::ControlModifier | Qt::AltModifier, 0, {Nada(2), Celdas(L(1, 2)), Celdas(L(1, 2))},
       {},
       [](VentanaEditor& w, const CeldasPagina&, const QStringList&) {
         ModeloEditor& e = w.Logica().Editor();
         EXPECT_EQ(e.TextoCelda(1, L(1, 1)), "A2");
         EXPECT_DOUBLE_EQ(std::stod(e.TextoCelda(1, L(1, 2))), 6.0);
       },
       [](VentanaEditor&) { QApplication::clipboard()->setText(QStringLiteral("A2\tX\t6\tU\t40\n")); }},
      // Ctrl+Shift+O: the card's lines sorted by their code (A1, A2, A1 to A1, A1, A2).
      {"Ctrl+Shift+O", Qt::Key_O, kCtrlShift, 0,
       {Nada(2), Preguntando("ordenar alfab", RespSi, Celdas(L(1, 2))), Pregunta("ordenar alfab", L(1, 2))}},
      // Ctrl+Shift+E: purging (a document being created has nothing stored to purge).
      {"Ctrl+Shift+E", Qt::Key_E, kCtrlShift, 0, {Dialogo("Purgar Documentos"), Dialogo("Purgar Documentos"), Nada()}},
      // Ctrl+Shift+Z: the page read again, what was typed dropped.
      {"Ctrl+Shift+Z", Qt::Key_Z, kCtrlShift, 0, {Celdas(2), Celdas(13), Celdas(13, 1)}, {}, {},
       [](VentanaEditor& w) {
         ModeloEditor& e = w.Logica().Editor();
         e.GuardarCelda("OTRO", e.RegistroActual, e.ColumnaActual);
       }},
  };
  RecorrerTabla(banco_, filas);
}

// The toolbar (entries 1 to 20 as the view shows them) and the window's keys: the views
// (a view's own button is pressed and does nothing), save, find, the column's pick list,
// print, listings, help, sort, marking, delete, case, "Comandos Varios", creating the
// cell's master.
TEST_F(TeclasDocumento, BarraYTeclasDeLaVentana) {
  std::vector<FilaTeclas> filas = {
      {"1 Modalidad tabla", Qt::Key_unknown, Qt::NoModifier, 1, {Nada(2), AVista(kTabla, 3), AVista(kTabla, 3)}},
      {"2 Modalidad 1 x 1", Qt::Key_unknown, Qt::NoModifier, 2, {AVista(kFicha, 2), Nada(3), AVista(kFicha, 3)}},
      {"3 Modalidad creación", Qt::Key_unknown, Qt::NoModifier, 3, {AVista(kCreacion, 2), AVista(kCreacion, 3), Nada(3)}},
      {"4 Grabar", Qt::Key_unknown, Qt::NoModifier, 4, {Nada(2), Nada(3), Nada(3)}},
      {"5 Buscar en la tabla", Qt::Key_unknown, Qt::NoModifier, 5, {Dialogo("Búsqueda"), Dialogo("Búsqueda"), Nada()}},
      {"6 Ventana", Qt::Key_unknown, Qt::NoModifier, 6, {Accion("Proveedores", 3), Accion("Proveedores", 3), Accion("Proveedores", 3)}},
      {"7 Imprimir la tabla", Qt::Key_unknown, Qt::NoModifier, 7,
       {Dialogo("Impresión de Documentos"), Dialogo("Impresión de Documentos"), Nada()}},
      {"8 Listados personalizados", Qt::Key_unknown, Qt::NoModifier, 8, {Accion("Listados"), Accion("Listados"), Accion("Listados")}},
      {"9 Ayuda", Qt::Key_unknown, Qt::NoModifier, 9, {Accion("Ayuda"), Accion("Ayuda"), Accion("Ayuda")}},
      {"10 Ordenar la tabla", Qt::Key_unknown, Qt::NoModifier, 10,
       {Dialogo("Jerarquía de Ordenamiento"), Dialogo("Jerarquía de Ordenamiento"), Nada()}},
      // Marking from the table and the card; the creation view has no such button.
      {"11 Marcar Documentos", Qt::Key_unknown, Qt::NoModifier, 11, {Dialogo("Marcar"), Dialogo("Marcar", L(1, 2)), Nada()}},
      {"12 Eliminar Documentos", Qt::Key_unknown, Qt::NoModifier, 12,
       {Dialogo("Eliminación de registros"), Pregunta("eliminar el Documento?", 0, RespCancelar), Nada()}},
      {"13 Mayúsculas/Minúsculas/Frase", Qt::Key_unknown, Qt::NoModifier, 13, {Dialogo("Conversión de Texto"), Nada(), Nada()}},
      {"15 Comandos Varios", Qt::Key_unknown, Qt::NoModifier, 15,
       {Accion("Comandos Varios"), Accion("Comandos Varios"), Accion("Comandos Varios")}},
      {"17 Crear Empleado/Proveedor/Centro/Insumo", Qt::Key_unknown, Qt::NoModifier, 17,
       {Nada(3), Accion("Crear 3", 3), Accion("Crear 3", 3)}},
      // The window's keys.
      {"Ctrl+T", Qt::Key_T, kCtrl, 0, {Nada(2), AVista(kTabla, 3), AVista(kTabla, 3)}},
      {"Ctrl+U", Qt::Key_U, kCtrl, 0, {AVista(kFicha, 2), Nada(3), AVista(kFicha, 3)}},
      {"Ctrl+N", Qt::Key_N, kCtrl, 0, {AVista(kCreacion, 2), AVista(kCreacion, 3), Nada(3)}},
      {"Ctrl+P", Qt::Key_P, kCtrl, 0, {Dialogo("Impresión de Documentos"), Dialogo("Impresión de Documentos"), Nada()}},
      {"Ctrl+L", Qt::Key_L, kCtrl, 0, {Accion("Listados"), Accion("Listados"), Nada()}},
      {"Ctrl+E, the window's own kind", Qt::Key_E, kCtrl, 0, {Nada(2), Nada(3), Nada(3)}},
      {"F1", Qt::Key_F1, Qt::NoModifier, 0, {Accion("Ayuda"), Accion("Ayuda"), Accion("Ayuda")}},
      // Ctrl+Up: the card saves (nothing to save here).
      {"Ctrl+Up", Qt::Key_Up, kCtrl, 0, {Nada(2), Nada(3), Nada(3)}},
      // Orders' prices, issues' centre resources: not an entry's keys.
      {"Ctrl+Shift+F", Qt::Key_F, kCtrlShift, 0, {Nada(2), Nada(L(1, 3)), Nada(L(1, 3))}},
      {"Ctrl+Shift+K", Qt::Key_K, kCtrlShift, 0, {Nada(2), Nada(L(1, 4)), Nada(L(1, 4))}},
      // Ctrl+Shift+U: the lines take their insumos' pending quantities (none pending: 0)
      // once the question is answered; a new document has no line.
      {"Ctrl+Shift+U", Qt::Key_U, kCtrlShift, 0,
       {Preguntando("cantidades pendientes", RespSi, Celdas(2)), Preguntando("cantidades pendientes", RespSi, Celdas(L(1, 2))),
        Pregunta("cantidades pendientes", L(1, 2), RespSi)}},
      {"Ctrl+Shift+U, answered No", Qt::Key_U, kCtrlShift, 0,
       {Pregunta("cantidades pendientes", 2), Pregunta("cantidades pendientes", L(1, 2)), Pregunta("cantidades pendientes", L(1, 2))}},
      // Insumo templates: saved from the cards (the name asked; a new document has no
      // insumo), loaded in creation only (the templates' list).
      {"Ctrl+Shift+G", Qt::Key_G, kCtrlShift, 0,
       {Nada(2), Pregunta("grabar la Plantilla de Insumos", L(1, 2), RespCancelar), Aviso("no es posible grabar la Plantilla", L(1, 2))}},
      {"Ctrl+Shift+P", Qt::Key_P, kCtrlShift, 0, {Nada(2), Nada(L(1, 2)), Accion("Plantillas de Insumos", L(1, 2))}},
      {"Ctrl+Shift+T", Qt::Key_T, kCtrlShift, 0, {Nada(2), Nada(L(1, 2)), Nada(L(1, 2))}},
      {"Ctrl+Shift+N", Qt::Key_N, kCtrlShift, 0, {Nada(2), Nada(L(1, 2)), Nada(L(1, 2))}},
      // The edit box's keys.
      {"Ctrl+Insert", Qt::Key_Insert, kCtrl, 0, {Nada(3), Accion("Crear 3", 3), Accion("Crear 3", 3)}},
      {"Ctrl+Tab", Qt::Key_Tab, kCtrl, 0, {Accion("Proveedores", 3), Accion("Proveedores", 3), Accion("Proveedores", 3)}},
      {"Alt+Enter", Qt::Key_Return, Qt::AltModifier, 0,
       {Accion("Comandos Varios"), Accion("Comandos Varios"), Accion("Comandos Varios")}},
      {"F7", Qt::Key_F7, Qt::NoModifier, 0,
       {Dialogo("Jerarquía de Ordenamiento"), Dialogo("Jerarquía de Ordenamiento"), Nada()}},
  };
  RecorrerTabla(banco_, filas);
}

// The first shown, editable column of a view, as the column rules left it.
int PrimeraLibre(const ModeloEditor& e) {
  for (int c = 1; c <= e.NumColumnas(); ++c)
    if (!e.Col(c).Oculta && !e.Col(c).Bloqueada) return c;
  return 0;
}

// A new document starts on its first shown, editable column, wherever the window was left:
// every kind, opened in the creation view (the column remembered on another field), after
// the next new one (a document saved with Page Down), after Ctrl+Shift+Z, from the other
// views (Ctrl+N); for an operator who may not change numbers, on Remisión or Referencia.
TEST_F(TeclasDocumento, UnDocumentoNuevoEmpiezaEnSuPrimeraColumnaLibre) {
  // A document of each kind, so that each window opens where it was left.
  for (int tipo = DocSolicitudes; tipo <= DocTraslados; ++tipo) {
    if (tipo == DocEntradas) continue;
    const bool proveedor = tipo == DocOrdenes;
    EscribirBytes(RutaDocumentosTipo(tipo),
                  NuevoDocumento(std::string(PalabraTipoDocumento(tipo)) + "000001", "20240102",
                                 {{"A1", "1", "80", tipo == DocSalidas ? "C1" : "", ""}}, "", proveedor ? "P1" : "E1"));
  }
  ASSERT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
  CargarIndicesAlmacen(false);
  for (const bool operador : {false, true}) {
    if (operador) {
      Permisos().NivelAcceso = -1;
      for (int area = AreaSolicitudes; area <= AreaSolicitudes + 5; ++area)
        for (int d : {DerechoAccesoGeneral, DerechoModificar, DerechoCrear, DerechoModificarPrecios, DerechoModificarFecha})
          Permisos().MatrizPermisos[size_t(area)][size_t(d)] = -1;
    }
    for (int tipo = DocSolicitudes; tipo <= DocTraslados; ++tipo) {
      for (const int dejada : {L(1, 1), L(1, 2), 13, 4}) {
        SCOPED_TRACE(testing::Message() << (operador ? "operador " : "") << "tipo " << tipo << " dejada en " << dejada);
        VentanaDocumento* w = AbrirDesdeMenu<VentanaDocumento>(VentanaSolicitudes + tipo - 1, kCreacion, 1, dejada);
        ASSERT_NE(w, nullptr);
        ModeloEditor& e = w->Logica().Editor();
        ASSERT_EQ(e.ModoEditor, kCreacion);
        const int primera = PrimeraLibre(e);
        EXPECT_EQ(primera, operador ? 2 : 1);
        EXPECT_EQ(e.ColumnaActual, primera);
        EXPECT_EQ(e.Caja.Rect, QRect(e.Col(primera).XFicha, e.Col(primera).YFicha, e.Col(primera).Ancho, e.AltoRenglon - 1));
        // Used and left on a line: Ctrl+Shift+Z reads the new document again.
        e.ColumnaActual = L(1, 2);
        e.UbicarCajaEdicion();
        w->Actualizar();
        QTest::keyClick(w->Vista()->CajaEnUso(), Qt::Key_Z, kCtrlShift);
        EXPECT_EQ(e.ColumnaActual, primera);
        // Closed there, and opened again from the menu.
        e.ColumnaActual = dejada;
        e.UbicarCajaEdicion();
        w->Actualizar();
        QTest::keyClick(w->Vista()->CajaEnUso(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(EstadoVentanas()[VentanaSolicitudes + tipo - 1].LineaActual, dejada);
        BorrarVentanas<VentanaDocumento>();
        Servicios().AbrirVentanaDatos(VentanaSolicitudes + tipo - 1);
        QApplication::processEvents();
        VentanaDocumento* x = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
          if (auto* d = dynamic_cast<VentanaDocumento*>(t); d && d->isVisible()) x = d;
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->Logica().Editor().ColumnaActual, primera);
        BorrarVentanas<VentanaDocumento>();
      }
    }
    ReiniciarPermisos();
  }
  // An entry typed and saved with Page Down: the next one starts on its first column too;
  // and Ctrl+N from the card left on a line.
  VentanaDocumento* w = AbrirDesdeMenu<VentanaDocumento>(VentanaEntradas, kFicha, 2, L(2, 2));
  ASSERT_NE(w, nullptr);
  ModeloEditor& e = w->Logica().Editor();
  ASSERT_EQ(e.ColumnaActual, L(2, 2));
  QTest::keyClick(w->Vista()->CajaEnUso(), Qt::Key_N, kCtrl);
  ASSERT_EQ(e.ModoEditor, kCreacion);
  EXPECT_EQ(e.ColumnaActual, 1);
  for (auto [c, texto] : {std::pair{3, "P1"}, {L(1, 1), "A2"}, {L(1, 2), "4"}, {L(1, 3), "40"}}) {
    e.ColumnaActual = c;
    e.UbicarCajaEdicion();
    w->Actualizar();
    w->Vista()->Caja()->selectAll();
    QTest::keyClicks(w->Vista()->Caja(), QString::fromLatin1(texto));
    QTest::keyClick(w->Vista()->Caja(), Qt::Key_Tab);
  }
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
  QTest::keyClick(w->Vista()->CajaEnUso(), Qt::Key_PageDown);
  EXPECT_EQ(ContarRegistros(RutaDocumentosTipo(DocEntradas), RegDocumento::Largo), 4) << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_EQ(e.ColumnaActual, 1);
  EXPECT_EQ(e.CeldasEditor[0][0], "EDA000005");
  GuionUsuario::ComprobarRespuestasUsadas();
}

// An order typed by keyboard at size 14: line 1's code, quantity and value with Tab;
// Shift+Enter to line 2's value and Home to its code; line 2 typed the same way and saved
// with Page Down. Both lines are stored. The order opened again in "1 x 1" after the
// table: Shift+Enter still goes down the lines, and Ctrl+Enter copies line 1's quantity
// into line 2's and goes on to line 3.
TEST_F(TeclasDocumento, UnaOrdenTecleadaConMayusEnterGuardaSusDosRenglones) {
  Config().FuenteTamanoEdicion = 14;
  VentanaDocumento* w = AbrirDesdeMenu<VentanaDocumento>(VentanaOrdenes, kCreacion, 1, 2);
  ASSERT_NE(w, nullptr);
  ModeloEditor& e = w->Logica().Editor();
  auto Caja = [w] { return w->Vista()->Caja(); };
  auto Escribir = [&](const char* texto) {
    Caja()->selectAll();
    QTest::keyClicks(Caja(), QString::fromLatin1(texto));
    QTest::keyClick(Caja(), Qt::Key_Tab);
  };
  e.ColumnaActual = 3;
  e.UbicarCajaEdicion();
  w->Actualizar();
  Escribir("P1");
  e.ColumnaActual = L(1, 1);
  e.UbicarCajaEdicion();
  w->Actualizar();
  Escribir("A1");
  Escribir("3");
  Caja()->selectAll();
  QTest::keyClicks(Caja(), QStringLiteral("7"));
  ASSERT_EQ(e.ColumnaActual, L(1, 3));
  QTest::keyClick(Caja(), Qt::Key_Return, kShift);
  EXPECT_EQ(e.ColumnaActual, L(2, 3));
  QTest::keyClick(Caja(), Qt::Key_Home);
  EXPECT_EQ(e.ColumnaActual, L(2, 1));
  Escribir("A2");
  Escribir("4");
  Escribir("9");
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
  QTest::keyClick(Caja(), Qt::Key_PageDown);
  GuionUsuario::ComprobarRespuestasUsadas();
  ASSERT_EQ(ContarRegistros(RutaDocumentosTipo(DocOrdenes), RegDocumento::Largo), 1) << GuionUsuario::UltimoTexto().toStdString();
  const std::string orden = Documento(DocOrdenes, 1);
  auto Campo = [&](int k, int f) { return std::string(RecortarEspacios(LeerCampo(orden, CampoRenglonDocumento(k, f)))); };
  EXPECT_EQ(Campo(1, 1), "A1");
  EXPECT_EQ(Campo(1, 2), "3");
  EXPECT_EQ(Campo(2, 1), "A2");
  EXPECT_EQ(Campo(2, 2), "4");
  EXPECT_EQ(Campo(2, 3), "9");

  QTest::keyClick(Caja(), Qt::Key_T, kCtrl);
  ASSERT_EQ(e.ModoEditor, kTabla);
  QTest::keyClick(Caja(), Qt::Key_U, kCtrl);
  ASSERT_EQ(e.ModoEditor, kFicha);
  e.ColumnaActual = L(1, 2);
  e.UbicarCajaEdicion();
  w->Actualizar();
  QTest::keyClick(Caja(), Qt::Key_Return, kShift);
  EXPECT_EQ(e.ColumnaActual, L(2, 2));
  QTest::keyClick(Caja(), Qt::Key_Equal, kCtrl);
  EXPECT_EQ(e.TextoCelda(1, L(2, 2)), e.TextoCelda(1, L(1, 2)));
  EXPECT_EQ(e.ColumnaActual, L(3, 2));
  EXPECT_TRUE(e.CambiosPendientes);
  e.CambiosPendientes = false;
}

}  // namespace
}  // namespace velmara::prueba
