/*
 * Builds and runs the editor windows for contracts, general payments and labour payments. A
 * description made from the family and payment type gives the shared base class its titles, files,
 * menus and texts, and LogicaVentanaRegistro lays its own toolbar, key and command rules over that
 * base. Many buttons and menu entries pass through the key handlers, where a code set to 0 marks
 * the key as used up. Listing, printing, updating prices and jumping to a master save first and
 * stop when the save is refused. VentanaRegistro is the widget over this logic and keeps the line
 * scroller in step with the editor's page and scale.
 */
#include "contracts/ventanas/ventana_registro.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <algorithm>

#include "contracts/registros_contrato.h"
#include "contracts/ventanas/editor_registro.h"
#include "editor/escala_vista.h"
#include "editor/lienzo_editor.h"
#include "editor/navegacion.h"
#include "editor/teclas_editor.h"
#include "kernel/bloqueos.h"
#include "kernel/estado_ventanas.h"
#include "kernel/configuracion.h"
#include "kernel/permisos.h"
#include "kernel/pila_retorno.h"
#include "kernel/prefijos.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"
#include "platform/entorno.h"
#include "platform/mensajes.h"

namespace velmara {
namespace {

constexpr int kCtrl = Mayus::Ctrl;
constexpr int kCtrlShift = Mayus::Ctrl | Mayus::Shift;

// An entry of "Comandos Varios" offered in the views marked (table, card, creation).
ComandoVarios Entrada(const char* texto, AccionVarios accion, int letra, bool tabla, bool ficha, bool creacion) {
  ComandoVarios c;
  c.Texto = QString::fromUtf8(texto);
  c.Accion = accion;
  c.Letra = letra;
  // Oculto holds the reverse of the three flags, in the order table, card, creation. "Mover
  // Renglones" passes true, false, false and so stores {false, true, true}: it is offered in the
  // table only.
  c.Oculto = {!tabla, !ficha, !creacion};
  return c;
}

// Entries that are no Ctrl+Shift letter carry their own code in Letra.
enum EntradaPropia : int {
  // The values run from 1 to 6 and travel in the same field as the key letters. Accion tells the
  // two apart: with AccionVarios::Letra the field is a key such as 'D', with ActualizarContratos
  // it is one of these values, which EjecutarVariosPropio switches on.
  VariosEliminarRenglon = 1, VariosInsertarRenglon, VariosEditarComponente, VariosAnularActivar, VariosActualizarPrecios, VariosCopiarPago,
};

// The ten shared entries come first and the family's own follow. "Deshacer Cambios" is added in
// each branch because its views differ: contracts offer it in all three, payments not in the
// table.
std::vector<ComandoVarios> VariosRegistro(bool contratos) {
  constexpr auto L = AccionVarios::Letra;
  constexpr auto P = AccionVarios::ActualizarContratos;  // the window's own
  std::vector<ComandoVarios> v = {
      Entrada("Duplicar [Ctrl+May+D]", L, 'D', true, true, true),
      Entrada("Mover Renglones [Ctrl+May+M]", L, 'M', true, false, false),
      Entrada("Copiar Renglón [Ctrl+May+C]", L, 'C', true, false, false),
      Entrada("Cortar Renglón [Ctrl+May+X]", L, 'X', true, false, false),
      Entrada("Pegar Renglón [Ctrl+May+V]", L, 'V', true, false, false),
      Entrada("Llenar Columna [Ctrl+May+L]", L, 'L', true, false, false),
      Entrada("Eliminar Renglón [May+Suprimir]", P, VariosEliminarRenglon, false, true, true),
      Entrada("Insertar Renglón [May+Insertar]", P, VariosInsertarRenglon, false, true, true),
      Entrada("Ordenar la matriz [Ctrl+May+O]", L, 'O', false, true, true),
      Entrada("Editar Componente [Ctrl+Abajo]", P, VariosEditarComponente, false, true, false),
  };
  if (contratos) {
    v.push_back(Entrada("Anular/Activar Documento", P, VariosAnularActivar, false, true, false));
    v.push_back(Entrada("Actualizar Precios Pagos", P, VariosActualizarPrecios, false, true, false));
    v.push_back(Entrada("Grabar Como Plantilla [Ctrl+May+G]", L, 'G', false, true, true));
    v.push_back(Entrada("Cargar Plantilla [Ctrl+May+P]", L, 'P', false, false, true));
    v.push_back(Entrada("Deshacer Cambios [Ctrl+May+Z]", L, 'Z', true, true, true));
  } else {
    v.push_back(Entrada("Historial de Contrato [Ctrl+May+K]", L, 'K', true, true, true));
    v.push_back(Entrada("Copiar un Pago", P, VariosCopiarPago, false, false, true));
    // No key in the caption: Ctrl+Shift+A does not annul a payment.
    v.push_back(Entrada("Anular/Activar Documento", P, VariosAnularActivar, false, true, false));
    v.push_back(Entrada("Deshacer Cambios [Ctrl+May+Z]", L, 'Z', false, true, true));
  }
  return v;
}

// Contracts ignore the payment type. For payments only 8 means labour; another value falls to the
// general area, which matches how the constructor reduces tipoPago to 7 or 8.
int AreaDe(FamiliaRegistro f, int tipoPago) {
  if (f == FamiliaRegistro::Contratos) return AreaContratos;
  return tipoPago == 8 ? AreaPagosManoObra : AreaPagosGenerales;
}

}  // namespace

// Fills the description before the logic object exists, so it can use only its two arguments. The
// lambdas run after this function has returned; they capture the family and the flags by value,
// since a reference to these locals would dangle.
DescripcionVentanaEditor DescripcionVentanaRegistro(FamiliaRegistro familia, int tipoPago) {
  DescripcionVentanaEditor d;
  const bool contratos = familia == FamiliaRegistro::Contratos;
  const bool laborales = tipoPago == 8;
  d.Codigo = contratos ? ProcesoContratos : laborales ? ProcesoPagosManoObra : ProcesoPagosGenerales;
  d.Nombre = contratos ? QStringLiteral("Contratos") : laborales ? QStringLiteral("Pagos de Mano de Obra")
                                                                 : QStringLiteral("Pagos Generales");
  d.PrefijoTitulo = d.Nombre + QStringLiteral(" - ");
  d.Area = AreaDe(familia, tipoPago);
  d.ContextoAyuda = contratos ? 58 : 21;
  d.LugarAyuda = DescripcionVentanaEditor::ParteAyuda::AbajoIzquierda;
  // The footer figures are worked out at each call from the editor's current line height, so they
  // follow a change of AltoRenglon instead of keeping the boxes of the first one.
  d.CifrasPieFicha = [familia](const ModeloEditor& e) {
    std::vector<DescripcionVentanaEditor::CifraPie> cifras;
    for (const CajaPieFicha& c : CajasPieFicha(familia, e.AltoRenglon)) cifras.push_back({c.Nombre, c.ConTitulo()});
    return cifras;
  };
  // The navigation buttons in the toolbar's free place between "Grabar" and "Ordenar",
  // clear of the table's captions and of the card's boxes.
  d.XNavegacion = 446;
  d.YNavegacion = 6;
  d.XHerramientas = 130;
  d.TiraHerramientas = QStringLiteral("tools2");
  d.TextoMarcar = contratos ? QStringLiteral(" Marcar Contratos [Ctrl+Shift+Tab] ") : QStringLiteral(" Marcar Pagos [Ctrl+Shift+Tab] ");
  d.TextoEliminar =
      contratos ? QStringLiteral(" Eliminar Contratos [Ctrl+Shift+Supr] ") : QStringLiteral(" Eliminar Pagos [Ctrl+Shift+Supr] ");
  // The path is looked up at each call and not stored here, so the window uses what RutasAlmacen
  // holds at that moment.
  d.RutaArchivo = [contratos, laborales] {
    return contratos ? RutasAlmacen().RutaContratos : laborales ? RutasAlmacen().RutaPagosMO : RutasAlmacen().RutaPagosGenerales;
  };
  // The contractors and centres its card names; a payment also shows its contract.
  d.ArchivosMostrados = [contratos] {
    const TablaRutasAlmacen& r = RutasAlmacen();
    QStringList rutas = {r.RutaProveedores, r.RutaCentros};
    if (!contratos) rutas << r.RutaContratos;
    return rutas;
  };
  d.LargoRegistro = LargoRegistroContrato;
  // A contract or payment copied here is pasted only into this window while it is open:
  // a payment pasted later would be posted once more.
  d.RegistroCopiadoPropio = true;
  // The cast is unchecked. It holds because LogicaVentanaRegistro passes this description to its
  // own base; used with another logic class it would be undefined behaviour. The hook must also
  // not run until the derived object is fully built, as ConfigurarRegistro reads its fields.
  d.ConfigurarEditor = [](LogicaVentanaEditor& v) { static_cast<LogicaVentanaRegistro&>(v).ConfigurarRegistro(); };
  // A new record starts on its first field whether or not the file holds records yet, as
  // the frame places it: the same keys then reach the same fields every time.
  d.AjustarColumnasVista = [](LogicaVentanaEditor& v) {
    ModeloEditor& e = v.Editor();
    if (e.Ganchos.ColumnasVista) e.Ganchos.ColumnasVista(e.ModoEditor);
  };
  d.Varios = VariosRegistro(contratos);
  // The custom listing of the marked records: the header's first columns.
  d.NumeroListado = contratos ? 15 : laborales ? 13 : 12;
  d.TituloListado = contratos ? QStringLiteral("Contratos") : laborales ? QStringLiteral("Pagos Mano de Obra")
                                                                        : QStringLiteral("Pagos Generales");
  d.ColumnasListado = contratos ? 11 : 25;
  // The contract window also keeps the first line shown of its card.
  if (contratos)
    d.AlDescargar = [](LogicaVentanaEditor& v) {
      // The line is kept only for a window opened on its own: one opened from a report, or with
      // levels on the return stack, leaves the stored value alone. The value is at least 1, so a
      // PrimerRenglon of 0 is kept as 1.
      const ModeloEditor& e = v.Editor();
      if (!e.EditorDesdeInforme && Retorno().NivelesRetorno() <= 0)
        EstadoVentanas()[v.Descripcion().Codigo].QuintoValor = std::max(1, e.PrimerRenglon);
    };
  d.VistaDelEditor = true;
  d.ClaseArchivo = contratos ? QStringLiteral("CONTRATOS") : laborales ? QStringLiteral("PAGOSMO") : QStringLiteral("PAGOSGENERALES");
  return d;
}

// The base class is built first, from the raw tipoPago, and the members after it. Both treat 8 as
// labour and the rest as general, so the description and tipoPago_ agree; a contract window ends
// with 7, which its own branches do not use.
LogicaVentanaRegistro::LogicaVentanaRegistro(FamiliaRegistro familia, int tipoPago, RolesEditorRegistro roles,
                                             ComandosVentanaRegistro comandos, AperturaVentana apertura)
    : LogicaVentanaEditor(DescripcionVentanaRegistro(familia, tipoPago), std::move(apertura)),
      familia_(familia),
      tipoPago_(tipoPago == 8 ? 8 : 7),
      roles_(std::move(roles)),
      comandos_(std::move(comandos)) {
  Lineas = ComandosRenglones(GanchosLineasRegistro());
  const bool contratos = Contratos();
  // The positions in Herramientas count from 0 and are the same numbers EjecutarHerramienta
  // receives: 6 prints in both places. A button that is moved to another index must be changed
  // here, in UbicarHerramientas and in that switch.
  Herramientas[6].Tooltip = QStringLiteral(" Imprimir [Ctrl+P] ");
  Herramientas[9].Tooltip = contratos ? QStringLiteral(" Ordenar los Contratos [F7] ") : QStringLiteral(" Ordenar los Pagos [F7] ");
  Herramientas[12].Tooltip = QStringLiteral(" Mayúsculas/Minúsculas/Frase [Ctrl+Shift+A] ");
  Herramientas[13].Tooltip = QStringLiteral(" Factor Precios [Ctrl+F] ");
  Herramientas[14].Tooltip = QStringLiteral(" Comandos Varios [Alt+Enter] ");
  Herramientas[15].Tooltip = QStringLiteral(" Recodificar [Ctrl+Shift+R] ");
  Herramientas[16].Tooltip = contratos ? QStringLiteral(" Crear Contratista/Centro de Costos ") : QStringLiteral(" Crear Contrato ");
  Herramientas[17].Tooltip = Herramientas[18].Tooltip = QStringLiteral("  ");
  Herramientas[19].Tooltip = QStringLiteral(" Comandos Varios [Alt+Enter] ");
}

// Runs through the description's ConfigurarEditor hook. It prepares the editor for the family and
// keeps the returned drawing object in dibujo_, which MostrarTotalesFicha needs later to work out
// the totals.
void LogicaVentanaRegistro::ConfigurarRegistro() {
  ModeloEditor& e = Editor();
  std::string prefijo;
  if (!Contratos()) {
    const auto& p = Prefijos().PrefijosDocumentos;
    // The list counts from 0 and the types from 1: type 7 reads p[6] and needs at least seven
    // prefixes. With a shorter list the prefix stays empty instead of reading past the end.
    if (size_t(tipoPago_) <= p.size()) prefijo = p[size_t(tipoPago_ - 1)];
  }
  dibujo_ = ConfigurarEditorRegistro(e, familia_, Descripcion().RutaArchivo(), prefijo, roles_, tipoPago_ == 8);
  // Search criteria stop at the last header field. If the lines began at field 31, the criteria
  // would cover fields 1 to 30.
  e.NumeroCamposCriterio = CampoInicioRenglones(familia_) - 1;
  e.AccionEnterEditor = Config().AccionEnter;
  e.AccionFlechasEditor = Config().AccionFlechas;
  e.PreguntaCierre = Contratos() ? QStringLiteral("Ha realizado cambios en los Contratos. Desea grabarlos?")
                                 : QStringLiteral("Ha realizado cambios en los Pagos. Desea grabarlos?");
}

// ---- Toolbar ----

void LogicaVentanaRegistro::UbicarHerramientas() {
  // Two rows, 74 pixels apart: 1 to 4 and 5 to 9 from x 130; 10, 11 and 12, 13 from x 520.
  for (int i = 1; i <= NumHerramientas; ++i) {
    // Here i counts from 1 and the array from 0. For i = 7 the place is x = 130 + 74 * 2 = 278, y
    // = 31, and it goes to Herramientas[6].
    Herramienta& h = Herramientas[size_t(i - 1)];
    if (i <= 4) h.x = 130 + 74 * (i - 1), h.y = 6;
    else if (i <= 9) h.x = 130 + 74 * (i - 5), h.y = 31;
    else if (i <= 11) h.x = 520 + 74 * (i - 10), h.y = 6;
    else h.x = 520 + 74 * (i - 12), h.y = 31;
    // Every button is put back to shown, enabled and released before the exceptions below. This
    // makes the method fit to be called again after each change of view, with nothing left over
    // from the previous one.
    h.Visible = true;
    h.Habilitada = true;
    h.Pulsada = false;
  }
  // "Comandos Varios" in the place of "Factor Precios", the creation command beside 11.
  Herramientas[14].x = 668, Herramientas[14].y = 31;
  Herramientas[16].x = 668, Herramientas[16].y = 6;
  for (int i : {13, 15, 17, 18, 19}) Herramientas[size_t(i)].Visible = false;
  const int vista = std::clamp(Editor().ModoEditor, 0, 2);
  // The first three buttons stand for the views, in the order of ModoEditor. The current one is
  // shown pressed and disabled, so it cannot be chosen again.
  Herramientas[size_t(vista)].Pulsada = true;
  Herramientas[size_t(vista)].Habilitada = false;
  Herramientas[16].Visible = vista != Vista::Tabla;
  if (vista == Vista::Creacion) Herramientas[10].Visible = false;
  // This must stay after the line that shows button 16 by view, since it overrides it: with the
  // setting at 0 a payment window hides both buttons in every view.
  if (!Contratos() && Config().VerComandosCrearVarios == 0) Herramientas[14].Visible = Herramientas[16].Visible = false;
}

// The buttons handled here end in Sincronizar, also when a command was refused. Several only send
// the matching key, so that a click and the key obey the same checks.
void LogicaVentanaRegistro::EjecutarHerramienta(int i) {
  ModeloEditor& e = Editor();
  auto Enviar = [this](int codigo, int shift) { EnviarCaja(codigo, shift); };
  // The entries these windows run their own way; the others as every editor window does.
  switch (i) {
    case 2:
      CambiarVista(Vista::Creacion);
      UbicarHerramientas();
      break;
    case 3:
      // In the creation view the button acts as the AvPag key, without modifiers. In the other
      // views it saves, and the editor is redrawn only when the save went through.
      if (e.ModoEditor == Vista::Creacion) Enviar(Tecla::AvPag, 0);
      else if (Grabar()) e.RefrescarEditor(0);
      break;
    case 6: Imprimir(); break;
    case 7:
      // The listing reads the stored records: the record on screen is saved first, with
      // its messages, and a refusal keeps the listing closed.
      if (Grabar()) AbrirListadoPersonalizado();
      break;
    case 11:
      // Without the right to delete the refusal comes before any test of approval.
      if (!Derecho(DerechoEliminar)) {
        MsgBox(Contratos() ? QStringLiteral("Su nivel de acceso no le permite eliminar Contratos")
                           : QStringLiteral("Su nivel de acceso no le permite eliminar este tipo de Documento"),
               Msg::Informacion);
        break;
      }
      Enviar(Tecla::Suprimir, kCtrlShift);
      break;
    case 12: Enviar('A', kCtrlShift); break;
    case 14: MenuVarios(); break;
    case 16:
      if (e.ModoEditor != Vista::Tabla && comandos_.Crear) comandos_.Crear(*this);
      break;
    case 13:
    case 15:
    case 17:
    case 18:
    case 19: break;  // never shown
    // The base class takes over the remaining buttons completely, hence the return before the
    // Sincronizar below.
    default: LogicaVentanaEditor::EjecutarHerramienta(i); return;
  }
  Sincronizar();
}

// ---- Keys ----

void LogicaVentanaRegistro::TeclaVentana(int& codigo, int shift) {
  ModeloEditor& e = Editor();
  if (TeclaVistas(codigo, shift, true) || shift != kCtrl) return;
  const int vista = e.ModoEditor;
  switch (codigo) {
    case 'P':
      codigo = 0;
      if (vista != Vista::Creacion) ClickHerramienta(6);
      return;
    case Tecla::Abajo:
      codigo = 0;
      ComandoControlAbajo();
      return;
    case Tecla::Arriba:
      // In a payment window the key is used up in every view. In a contract window it closes the
      // window only when there is a level to return to and the view is not creation; otherwise the
      // code is left untouched.
      if (!Contratos()) {
        codigo = 0;
        ComandoControlArriba();
      } else if (vista != Vista::Creacion && Retorno().NivelesRetorno() > 0) {
        codigo = 0;
        if (Cerrar) Cerrar();
      }
      return;
    case 'O':
    case 'M':
    case 'E':
    case 'S':
    case 'J':
    case 'B': {
      // Changing the type belongs to payments only, so in a contract window these letters pass on
      // unchanged. In a payment window Ctrl+J, for example, calls CambiarTipo with 7.
      if (Contratos()) return;
      const int tecla = codigo;
      codigo = 0;
      const int tipo = tecla == 'O' ? 1 : tecla == 'M' ? 2 : tecla == 'E' ? 4 : tecla == 'S' ? 5 : tecla == 'J' ? 7 : 8;
      if (comandos_.CambiarTipo) comandos_.CambiarTipo(*this, tipo);
      return;
    }
    default: return;
  }
}

// Tells which keys the window claims ahead of the edit box. A combination that TeclaCaja handles
// must also be accepted here or by the base class, otherwise the box may act on it first.
bool LogicaVentanaRegistro::TeclaDeVentana(int codigo, int shift) const {
  if (LogicaVentanaEditor::TeclaDeVentana(codigo, shift)) return true;
  // Fill (its rights) and the creation view's duplicate (the family's code) pass here first.
  // The line keys of the card views, before the edit box's own cut and paste.
  const bool ficha = Editor().ModoEditor != Vista::Tabla;
  if (ficha && shift == Mayus::Shift && (codigo == Tecla::Suprimir || codigo == Tecla::Insertar)) return true;
  if (shift == kCtrlShift)
    return codigo == 'G' || codigo == 'P' || codigo == 'K' || codigo == Tecla::Suprimir || codigo == 'L' || codigo == 'D' ||
           (ficha && (codigo == 'C' || codigo == 'X' || codigo == 'V' || codigo == 'O'));
  // Only Shift is ruled out, so F7 with Ctrl or Alt also counts.
  return codigo == Tecla::F7 && !(shift & Mayus::Shift);
}

// The tests go from the special cases to the general one. A branch that returns keeps the key from
// the base class, and one that breaks out of the switch lets it through to the last line.
void LogicaVentanaRegistro::TeclaCaja(int& codigo, int shift) {
  ModeloEditor& e = Editor();
  const int vista = e.ModoEditor;
  const bool ficha = vista != Vista::Tabla;
  // F7 has nothing to sort in the creation view.
  if (codigo == Tecla::F7 && !(shift & Mayus::Shift) && vista == Vista::Creacion) {
    codigo = 0;
    return;
  }
  // The payment window offers "Comandos Varios" only with its setting on.
  if (codigo == Tecla::Enter && shift == Mayus::Alt && !Contratos() && Config().VerComandosCrearVarios == 0) {
    codigo = 0;
    return;
  }
  if (codigo == Tecla::Tab && shift == kCtrl) {
    codigo = 0;
    GuardarCaja();
    AbrirVentanaCampo();
    return;
  }
  if (codigo == Tecla::Insertar && shift == kCtrl) {
    codigo = 0;
    if (ficha && comandos_.Crear) comandos_.Crear(*this);
    Sincronizar();
    return;
  }
  if (ficha && shift == Mayus::Shift && (codigo == Tecla::Suprimir || codigo == Tecla::Insertar)) {
    const bool eliminar = codigo == Tecla::Suprimir;
    codigo = 0;
    // The edit box is stored before the lines change. Done afterwards, text still being typed
    // could land on whichever line had taken that position.
    GuardarCaja();
    eliminar ? Lineas.Eliminar(true) : Lineas.Insertar(true);
    Sincronizar();
    return;
  }
  if (ficha && shift == kCtrlShift && (codigo == 'C' || codigo == 'X' || codigo == 'V' || codigo == 'O')) {
    const int tecla = codigo;
    codigo = 0;
    GuardarCaja();
    switch (tecla) {
      case 'C': Lineas.Copiar(); break;
      case 'X': Lineas.Cortar(); break;
      case 'V': Lineas.Pegar(); break;
      default: Lineas.Ordenar(); break;
    }
    Editor().UbicarCajaEdicion();
    Sincronizar();
    return;
  }
  if (shift == kCtrlShift) {
    switch (codigo) {
      case 'G':
      case 'P':
        // Templates exist for contracts only. The code is not cleared here, so the base class
        // still receives the key after the command; the same holds for 'K' below.
        if (!Contratos()) break;
        if (auto& c = codigo == 'G' ? comandos_.GrabarPlantilla : comandos_.CargarPlantilla) c(*this);
        Sincronizar();
        break;
      case 'K':
        if (!Contratos() && ficha && comandos_.HistorialContrato) comandos_.HistorialContrato(*this);
        Sincronizar();
        break;
      case 'D':
        // The creation view's duplicate: the last record with the family's next code.
        if (vista == Vista::Creacion) {
          codigo = 0;
          DuplicarUltimo();
          return;
        }
        if (vista == Vista::Ficha) {
          // The editor's duplicate copies the record and pastes it (ComandoRegistro).
          duplicandoFicha_ = true;
          LogicaVentanaEditor::TeclaCaja(codigo, shift);
          duplicandoFicha_ = false;
          return;
        }
        break;
      case 'L':
        // Filling a column changes many records at once, so the right is tested before the base
        // class sees the key. A refusal clears the code and nothing is filled.
        if (!PuedeCambiarColumna()) {
          codigo = 0;
          Sincronizar();
          return;
        }
        break;
      case Tecla::Suprimir:
        if (!PuedeEliminar()) {
          codigo = 0;
          Sincronizar();
          return;
        }
        break;
      default: break;
    }
  }
  LogicaVentanaEditor::TeclaCaja(codigo, shift);
}

// Approval, an "X" in field 28, is tested before the right to delete. An operator with neither
// right who presses the key on an approved record gets the message about approval; the toolbar
// button tests the right to delete first and gives the access message instead.
bool LogicaVentanaRegistro::PuedeEliminar() {
  ModeloEditor& e = Editor();
  const bool aprobado = RecortarEspacios(e.TextoCelda(e.RegistroActual, 28)) == "X";
  if (aprobado && !Derecho(DerechoModificarAprobados)) {
    MsgBox(Contratos() ? QStringLiteral("No puede eliminar contratos aprobados") : QStringLiteral("No puede eliminar pagos aprobados"),
           Msg::Informacion);
    return false;
  }
  if (!Derecho(DerechoEliminar)) {
    MsgBox(Contratos() ? QStringLiteral("Su nivel de acceso no le permite eliminar Contratos")
                       : QStringLiteral("Su nivel de acceso no le permite eliminar este tipo de Documento"),
           Msg::Informacion);
    return false;
  }
  return true;
}

// ---- Commands ----

bool LogicaVentanaRegistro::Grabar() {
  GuardarCaja();
  return Editor().GrabarEditor(true);
}

void LogicaVentanaRegistro::Imprimir() {
  ModeloEditor& e = Editor();
  // An operator without the right prints approved records from the card only.
  if (!Derecho(DerechoImprimirSinAprobar) &&
      (e.ModoEditor == Vista::Tabla || RecortarEspacios(e.TextoCelda(1, 28)) != "X")) {
    MsgBox(QStringLiteral("Su nivel de acceso no le permite Imprimir elementos sin Aprobar"), Msg::Informacion);
    return;
  }
  GuardarCaja();
  if (e.ModoEditor == Vista::Creacion) return;
  // A refused save also stops the print, so that paper and file do not differ.
  if (!e.GrabarEditor(true)) return;
  if (comandos_.Imprimir) comandos_.Imprimir(*this);
}

// Opens the master behind the current field, for payments in the card view only. The payment is
// saved first, with a beep and no jump when that fails, because this window is closed on the way.
void LogicaVentanaRegistro::ComandoControlAbajo() {
  ModeloEditor& e = Editor();
  if (Contratos() || e.ModoEditor != Vista::Ficha) return;
  if (!Grabar()) {
    Pitido();
    return;
  }
  // The cost centre of a line on the page, or the contract of field 1.
  const int inicio = CampoInicioRenglones(familia_);
  const char letra = tipoPago_ == 7 ? 'A' : 'B';
  const std::string numero(RecortarEspacios(e.CeldasEditor[0][0]));
  // This window closes before the master opens (the return stack brings it back).
  auto Descargar = [this] {
    if (!LogicaVentanaEditor::Descargar()) return false;
    if (Cerrar) Cerrar();
    return true;
  };
  if (e.CampoEnPaginaVisible(e.ColumnaActual)) {
    const int linea = (e.ColumnaActual - inicio) / CamposPorRenglon + 1;
    const int centro = CamposPorRenglon * (linea - 1) + inicio;
    AbrirMaestroDesdeDocumento(numero, letra, RecortarEspacios(e.CeldasEditor[0][size_t(centro - 1)]), 'C', linea, Descargar);
  } else if (e.ColumnaActual == 1) {
    AbrirMaestroDesdeDocumento(numero, letra, numero, 'K', 0, Descargar);
  }
}

void LogicaVentanaRegistro::MostrarTotalesFicha() {
  ModeloEditor& e = Editor();
  if (e.ModoEditor == Vista::Tabla || e.CeldasEditor.empty()) return;
  // The totals are worked out before the redraw, which would otherwise show the old ones. dibujo_
  // may still be empty if the editor has not been configured.
  if (dibujo_) dibujo_->CalcularTotales();
  e.RefrescarEditor(0);
  Sincronizar();
}

void LogicaVentanaRegistro::Pitido() {
  // The count goes up even when no sound can be made. QApplication::beep needs a QApplication, so
  // without one, or with a plain QCoreApplication, only the count changes.
  ++Pitidos;
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

void LogicaVentanaRegistro::ComandoControlArriba() {
  if (Editor().ModoEditor != Vista::Ficha) return;
  if (!Grabar()) Pitido();
}

// Names the files touched besides the window's own, which the description gives in RutaArchivo. A
// command that starts writing to another file needs it added here.
QStringList LogicaVentanaRegistro::ArchivosEscritos() const {
  const TablaRutasAlmacen& r = RutasAlmacen();
  if (Contratos()) return {r.RutaPrincipal, r.RutaCentros, r.RutaPagosGenerales, r.RutaPagosMO};
  // A payment posts into its contract, its centres' costs and its contractor's figures.
  return {r.RutaPrincipal, r.RutaContratos, r.RutaCentros, r.RutaProveedores};
}

QString LogicaVentanaRegistro::PresupuestoLeido() const {
  return Contratos() ? QStringLiteral("ZLT REC APU ITM FRN ACT FCP IGR") : QString();
}

void LogicaVentanaRegistro::EjecutarVariosPropio(const ComandoVarios& c) {
  ModeloEditor& e = Editor();
  switch (c.Letra) {
    case VariosEliminarRenglon:
    case VariosInsertarRenglon: {
      // TeclaCaja changes the code it receives, so a variable is needed here. Sending Shift with
      // the key makes the menu entry follow the same path as the keyboard, including storing the
      // edit box first.
      int codigo = c.Letra == VariosEliminarRenglon ? Tecla::Suprimir : Tecla::Insertar;
      TeclaCaja(codigo, Mayus::Shift);
      break;
    }
    case VariosEditarComponente: ComandoControlAbajo(); break;
    case VariosAnularActivar:
      if (comandos_.AnularActivar) comandos_.AnularActivar(*this);
      break;
    case VariosActualizarPrecios:
      // The && runs the save first: a refused save leaves the prices alone.
      if (Grabar() && comandos_.ActualizarPrecios) comandos_.ActualizarPrecios(*this);
      break;
    case VariosCopiarPago:
      if (comandos_.CopiarPago) comandos_.CopiarPago(*this);
      break;
    default: break;
  }
  e.UbicarCajaEdicion();
}

// ---- The window ----

VentanaRegistro::VentanaRegistro(std::unique_ptr<LogicaVentanaRegistro> logica, QWidget* padre)
    : VentanaEditor(std::move(logica), padre) {
  QWidget* lienzo = Vista()->Lienzo();
  // The frame is a child of the canvas and the labels are children of the frame, so Qt deletes
  // them. The editor's scroller state below only borrows the pointers and must not use them once
  // the canvas is gone.
  marco_ = new QWidget(lienzo);
  marco_->setObjectName(QStringLiteral("MarcoDesplazador"));
  marco_->setGeometry(8, 150, 30, 410);
  marco_->setAutoFillBackground(true);
  arriba_ = new QLabel(marco_);
  abajo_ = new QLabel(marco_);
  etiqueta_ = new QLabel(marco_);
  for (QLabel* l : {arriba_, abajo_}) {
    l->installEventFilter(this);
    l->setCursor(Qt::PointingHandCursor);
  }
  marco_->hide();
  SembrarImagenesNavegacion();
  // This window's scroller: the editor turns its pages with it.
  EstadoDesplazador& d = Logica().Editor().DesplazadorRenglones;
  // The four pointers are set before PrepararBarraPaginas, which prepares the bar from them.
  d.MarcoDesplazador = marco_;
  d.ImagenScroll = arriba_;
  d.ImagenDesplazador = abajo_;
  d.EtiquetaDesplazador = etiqueta_;
  d.PrepararBarraPaginas();
  // The earlier callback is copied before it is replaced, and the new one calls the copy. Calling
  // Logica().Refrescar from inside the lambda would call itself without end. Vista()->Cambio is
  // wrapped in the same way.
  auto refrescar = Logica().Refrescar;
  Logica().Refrescar = [this, refrescar] {
    if (refrescar) refrescar();
    ActualizarDesplazador();
  };
  auto cambio = Vista()->Cambio;
  Vista()->Cambio = [this, cambio] {
    if (cambio) cambio();
    ActualizarDesplazador();
  };
}

// Can be called at any time and as often as needed: it hides the frame when the lines have no
// pages, and resizes it and prepares the bar again only when the scale has moved its place.
void VentanaRegistro::ActualizarDesplazador() {
  ModeloEditor& e = Logica().Editor();
  const bool ver = e.PaginaRenglonesActiva();
  marco_->setVisible(ver);
  if (!ver) return;
  // Its place on the card, as large as the card shows.
  if (const QRect lugar = Ampliar(QRect(8, 150, 30, 410), e.EscalaVista); marco_->geometry() != lugar) {
    marco_->setGeometry(lugar);
    e.DesplazadorRenglones.PrepararBarraPaginas();
  }
  e.DesplazadorRenglones.ActualizarIndicadorPagina();
  // Keeps the frame above its sibling widgets on the canvas, which could otherwise cover it.
  marco_->raise();
}

bool VentanaRegistro::event(QEvent* ev) {
  // The base class handles the event first, so the scroller is brought up to date from the state
  // it leaves.
  const bool r = VentanaEditor::event(ev);
  if (ev->type() == QEvent::WindowActivate || ev->type() == QEvent::Show) ActualizarDesplazador();
  return r;
}

bool VentanaRegistro::eventFilter(QObject* o, QEvent* ev) {
  if ((o == arriba_ || o == abajo_) && ev->type() == QEvent::MouseButtonPress) {
    // The edit box hands over its text before the page turns, while the lines it belongs to are
    // still shown. The lower label passes 1 and the upper one 0; returning true then ends the
    // click here.
    Vista()->Entregar();
    Logica().Editor().CambiarPaginaRenglones(o == abajo_ ? 1 : 0);
    Actualizar();
    ActualizarDesplazador();
    if (isVisible()) Vista()->CajaEnUso()->setFocus();
    return true;
  }
  return VentanaEditor::eventFilter(o, ev);
}

}  // namespace velmara
