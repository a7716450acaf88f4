/*
 * Runs a modal listing window over a copy of the editor's file. Column order and visibility sit in
 * two program-wide lists, OrdenColumnasListado() and VisibleColumnaListado(), which the window
 * borrows: CargarListado keeps the editor's values and loads the listing's, and Descargar puts the
 * editor's back at closing. The commands change one thing (the period, the order of the file's
 * records or the columns) and then call Listar, which comes back through Llenar to rebuild the
 * whole grid. Keys go through the same buttons as the mouse.
 */
#include "reporting/ventana_listados.h"

#include <QAbstractItemModel>
#include <QKeyEvent>

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "platform/cuadricula_vista.h"
#include "kernel/cabecera.h"
#include "kernel/fechas.h"
#include "platform/carpetas.h"
#include "platform/mensajes.h"
#include "editor/dialogo_periodo.h"
#include "reporting/config_impresion.h"
#include "reporting/menus_informes.h"
#include "shell/menus_logica.h"

namespace velmara {

// The base gets an empty definition because Definir reads p_, which is initialised only after the
// base. The real definition and the object name are therefore set in the body, before
// CargarListado calls Cargar.
Listados::Listados(PeticionListado p, QWidget* padre) : VentanaInforme({}, padre), p_(std::move(p)) {
  def_ = Definir();
  setObjectName(def_.Nombre);
  // A new grid structure brings the row back into the view: hidden again while empty.
  if (vista_) connect(vista_->model(), &QAbstractItemModel::modelReset, this, [this] { OcultarFilaVacia(); });
}

DefinicionInforme Listados::Definir() {
  DefinicionInforme d;
  d.Nombre = QStringLiteral("Listados");
  d.Etiqueta = QStringLiteral("Listado de ") + p_.TituloListado;
  d.Tira = QStringLiteral("toolsL");
  d.IzquierdaFila1 = -1;
  d.BotonSegundaFila = 4;
  d.AnchoLinea = 520;
  d.AnchoMinimo = 630;
  d.ContextoAyuda = 8;
  // The same offset of 50 names the column file and the print listing: custom listing 3 is 53 in
  // all of them. Change it everywhere or nowhere.
  d.NumeroListado = p_.NumeroListadoPersonalizado + 50;
  d.AutoajusteSinFactor = true;
  // MostrarListado runs this window modally and does not disable the main window as
  // MostrarVentanaInforme does, so there is nothing to give back.
  d.HabilitarPrincipalAlCerrar = false;
  // TeclaPropia presses these buttons by their 1-based position in this list, not by the number
  // passed to each: Ctrl+P is position 5. A button inserted earlier shifts the keys.
  d.Botones = {
      BotonPropio(QStringLiteral(" Período [Ctrl+I] "), 1, [this] { CambiarPeriodo(); }),
      BotonPropio(QStringLiteral(" Ordenar el Listado [F7] "), 2, [this] { OrdenarListado(false); }),
      BotonPropio(QStringLiteral(" Configurar Columnas del Listado [Ctrl+L] "), 3,
                  [this] { ConfigurarColumnasListado(); }),
      BotonBuscarInforme(4),
      BotonPropio(QStringLiteral(" Imprimir [Ctrl+P] "), 5, [this] { ImprimirListado(); }),
      BotonFuenteInforme(7),
      BotonAyudaInforme(8),
      // Labels: no caller of this program enables them.
      BotonPropio(QStringLiteral(" Etiquetas [Ctrl+Q] "), 6, [] {}),
  };
  // Relies on the labels button staying last in the list.
  d.Botones.back().Visible = false;
  d.Listar = [this] { return Llenar(); };
  d.AlCerrar = [this] { Descargar(); };
  return d;
}

// A failed copy is only reported; loading goes on.
void Listados::CargarListado() {
  if (!CopiarArchivoListado(p_))
    MsgBox(QStringLiteral("No fue posible copiar el archivo ") + p_.RutaListado, Msg::Exclamacion);
  // The editor's lists are kept before the listing's overwrite them, and both must be in place
  // before Cargar, whose listing step reads them.
  ordenEditor_ = OrdenColumnasListado();
  visibleEditor_ = VisibleColumnaListado();
  const ColumnasListado c = LeerColumnasListado(p_.NumeroListadoPersonalizado + 50, p_.NumColumnas);
  OrdenColumnasListado() = c.OrdenColumnasListado;
  VisibleColumnaListado() = c.VisibleColumnaListado;
  Cargar();
}

// Reads the columns and the period afresh, so a command only has to change them and call Listar.
// The caption is rebuilt too, with today's date.
bool Listados::Llenar() {
  ColumnasListado c{OrdenColumnasListado(), VisibleColumnaListado()};
  grilla_.FontName(Impresion().FuenteListado);
  grilla_.FontSize(Impresion().TamanoFuenteListado);
  grilla_.FontBold(false);
  // A count of zero records is remembered for OcultarFilaVacia, which runs later, after the fit or
  // a model reset.
  sinFilas_ = ConstruirListadoGrilla(p_, c, ValoresInformes().PeriodoElegido, grilla_) == 0;
  def_.Caption = QStringLiteral(" LISTADO - ") + p_.TituloListado.toUpper() + QStringLiteral(" [") +
                 QString::fromStdString(ConvertirFechaTexto(FechaHoy())) + u']';
  setWindowTitle(def_.Caption);
  return true;
}

void Listados::TrasListar() { OcultarFilaVacia(); }

void Listados::OcultarFilaVacia() {
  if (!vista_ || vista_->model()->rowCount() < 1) return;
  // Passing the flag, rather than just hiding, also brings the row back when a later listing finds
  // records.
  vista_->setRowHidden(0, sinFilas_);
  if (sinFilas_) vista_->clearSelection();
}

// Needs CargarListado to have run: before it the kept lists are empty, and empty lists would be
// handed to the editor.
void Listados::Descargar() {
  OrdenColumnasListado() = ordenEditor_;
  VisibleColumnaListado() = visibleEditor_;
}

// Gives one text per field, joining its title lines: "Precio ", "" and "Unitario" become "Precio
// Unitario". A field without a definition gets an empty text, so positions still match the field
// numbers.
QStringList Listados::TitulosCampos() const {
  QStringList t;
  for (int f = 1; f <= p_.NumColumnas; ++f) {
    QString s;
    if (size_t(f) <= p_.Listado.Campos.size())
      for (const QString& titulo : p_.Listado.Campos[size_t(f - 1)].Titulos) {
        const QString linea = titulo.trimmed();
        if (linea.isEmpty()) continue;
        if (!s.isEmpty()) s += u' ';
        s += linea;
      }
    t << s;
  }
  return t;
}

void Listados::CambiarPeriodo() {
  ValoresMenusInformes& v = ValoresInformes();
  const QString guardado = v.PeriodoElegido;
  const ResultadoPeriodo r = PedirPeriodo(v.PeriodoElegido, true, this);
  if (r.DialogoAceptado != 0) {
    v.PeriodoElegido = r.PeriodoElegido;
    Listar();
  } else {
    // A cancelled dialog leaves the shared period as it was and the grid is not listed again.
    v.PeriodoElegido = guardado;
  }
}

namespace {
// The dialog's lists are 0-based; the listing's 1-based.
std::vector<int> SinCero(const std::vector<int>& v) {
  // Drops the unused element 0: {0, 3, 1, 2} becomes {3, 1, 2}. A list with one element or none
  // gives an empty one.
  return v.size() > 1 ? std::vector<int>(v.begin() + 1, v.end()) : std::vector<int>{};
}
// The inverse of SinCero: {3, 1, 2} becomes {0, 3, 1, 2}.
std::vector<int> ConCero(const std::vector<int>& v) {
  std::vector<int> r{0};
  r.insert(r.end(), v.begin(), v.end());
  return r;
}
}  // namespace

// Sorts the records of the file by a hierarchy of fields; the columns keep their places. The
// dialog starts from a hierarchy proposed from the current column order and, on request, the
// grid's current column.
void Listados::OrdenarListado(bool empezarConColumnaActual) {
  const int F = p_.NumColumnas;
  const std::vector<int> guardado = OrdenColumnasListado();
  PeticionOrden pet;
  pet.Titulos = TitulosCampos();
  pet.Orden = SinCero(JerarquiaPropuesta({guardado, VisibleColumnaListado()}, F, empezarConColumnaActual, grilla_.Col()));
  pet.Visible = SinCero(VisibleColumnaListado());
  pet.ModoConfigurarColumnas = false;
  const RespuestaOrden r = PedirOrdenInforme(pet, QString(), this);
  if (r.SentidoOrden == 0) return;
  {
    PunteroEspera espera;
    OrdenarArchivoListado(p_, ConCero(r.Orden), r.SentidoOrden);
  }
  // The chosen hierarchy is not a column order, so the columns of before are set again before
  // listing.
  OrdenColumnasListado() = guardado;
  Listar();
}

void Listados::ConfigurarColumnasListado() {
  PeticionOrden pet;
  pet.Titulos = TitulosCampos();
  pet.Orden = SinCero(OrdenColumnasListado());
  pet.Visible = SinCero(VisibleColumnaListado());
  pet.ModoConfigurarColumnas = true;
  const RespuestaOrden r = PedirOrdenInforme(pet, QStringLiteral("Configuración de Columnas"), this);
  if (r.SentidoOrden == 0) return;
  OrdenColumnasListado() = ConCero(r.Orden);
  VisibleColumnaListado() = ConCero(r.Visible);
  // The new columns are already in use here, so a failed save is told but the listing still shows
  // them.
  if (!GrabarColumnasListado(p_.NumeroListadoPersonalizado + 50, {OrdenColumnasListado(), VisibleColumnaListado()}))
    MsgBox(TextoFalloReemplazo(RutaColumnasListado(p_.NumeroListadoPersonalizado + 50),
                               QStringLiteral("No fue posible grabar el archivo ") +
                                   RutaColumnasListado(p_.NumeroListadoPersonalizado + 50)),
           Msg::Exclamacion);
  Listar();
}

void Listados::ImprimirListado() {
  AplicarColumnasTexto();
  // Clearing comes first, or it would wipe the two titles set next.
  LimpiarTitulosImpresion();
  ConfigImpresionActual().Titulos[1] = CabeceraAlmacen().NombreObra;
  ConfigImpresionActual().Titulos[2] = windowTitle();
  ImprimirCuadriculaInforme(CarpetaPrograma() + QStringLiteral("TABLA.TXT"), grilla_, p_.NumeroListadoPersonalizado + 50,
                            this);
}

bool Listados::TeclaPropia(QKeyEvent* e) {
  // Each key with exactly the shift state of its row.
  const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
  const bool ctrl = m == Qt::ControlModifier;
  if (ctrl && e->key() == Qt::Key_I) {
    PulsarBoton(1);
    return true;
  }
  if (m == Qt::NoModifier && e->key() == Qt::Key_F7) {
    PulsarBoton(2);
    return true;
  }
  if (ctrl && e->key() == Qt::Key_L) {
    PulsarBoton(3);
    return true;
  }
  if (ctrl && e->key() == Qt::Key_P) {
    PulsarBoton(5);
    return true;
  }
  if (ctrl && e->key() == Qt::Key_Q) return true;  // labels are not enabled
  return false;
}

void Listados::ClickGrilla() {
  // With one fixed row, a click on row 0 or 1 opens the sort and one on row 2 does nothing.
  if (grilla_.Row() <= grilla_.FixedRows()) OrdenarListado(true);
}

// Replaces the pattern's double-click action: here it fits the columns.
void Listados::DobleClickDatos() { AutoajustarSeleccion(); }

void MostrarListado(const PeticionListado& p) {
  // The window lives on the stack and exec returns only when it closes, so it must not be given
  // WA_DeleteOnClose.
  Listados v(p, VentanaActiva());
  v.setWindowModality(Qt::ApplicationModal);
  v.CargarListado();
  v.exec();
}

}  // namespace velmara
