/*
 * Serves two reports with one window: the inventory up to a cut date, or the partial movement
 * between two dates. A shared flag read in the constructor settles which, and parcial_ then
 * decides the caption, the work file, the titles and the controls in use. The filter and group
 * combos act through Marcar(), which writes their choice into the work file as marks before the
 * grid is listed. Closing runs Descargar(), which clears the shared flag, so it has to be set
 * again before each partial showing.
 */
#include "reports/ventana_inventario.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>

#include "kernel/rutas_presupuesto.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/clases_recursos.h"
#include "kernel/configuracion.h"
#include "kernel/fechas.h"
#include "kernel/permisos.h"
#include "kernel/rutas.h"
#include "kernel/ventanas_datos.h"
#include "platform/carpetas.h"
#include "platform/cuadricula_vista.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "editor/dialogo_periodo.h"
#include "editor/listas_estandar.h"
#include "reporting/config_impresion.h"
#include "reporting/menus_informes.h"
#include "reporting/protocolo_informes.h"
#include "shell/menus_logica.h"
#include "shell/tablas_programa.h"
#include "shell/velmaraf.h"

namespace velmara {

namespace {

QString Fecha(const QString& f) { return QString::fromStdString(FormatearFecha(f.toStdString(), "/")); }

}  // namespace

Inventario::Inventario(QWidget* padre) : VentanaInforme({}, padre) {
  // Copied once, so the window keeps its mode if the shared flag changes later. It has to come
  // before Definir(), which reads parcial_ for the caption and the period button.
  parcial_ = ValoresInformes().InventarioMovimientoParcial;
  def_ = Definir();
  setObjectName(def_.Nombre);
}

DefinicionInforme Inventario::Definir() {
  DefinicionInforme d;
  d.Nombre = QStringLiteral("Inventario");
  d.Caption = (parcial_ ? QStringLiteral("MOVIMIENTO PARCIAL - ") : QStringLiteral("INVENTARIO DE ALMACEN - ")) +
              CabeceraAlmacen().NombreObra;
  d.Etiqueta = QStringLiteral("Ordenar por...");
  d.Tira = QStringLiteral("tools3");
  d.IzquierdaFila1 = 140;
  d.IzquierdaFila2 = 6;
  d.BotonSegundaFila = 8;
  d.AltoFranja = 90;
  d.AnchoMinimo = 720;
  d.ContextoAyuda = 22;
  d.NumeroListado = ModoInicialInventario;
  const std::vector<QString>& modos = TextosModosInventario();
  for (int i = 0; i < int(modos.size()); ++i)
    d.Botones.push_back(BotonOrden(modos[size_t(i)], i + 1, PrimerModoInventario + i));
  d.Botones.push_back(BotonPropio(QStringLiteral(" Elegir Insumos [Ctrl+Tab] "), 8, [this] { ElegirInsumos(); }));
  d.Botones.push_back(BotonPropio(QStringLiteral(" Período [Ctrl+I] "), 9, [this] { CambiarPeriodo(); }));
  d.Botones.insert(d.Botones.end(),
                   {BotonBuscarInforme(10), BotonImprimirInforme(11), BotonFuenteInforme(12), BotonAyudaInforme(13)});
  // Index 8 is button 9, the period, as long as there are seven mode texts: they fill indexes 0 to
  // 6 and button 8 takes index 7. Another number of modes would move this index and upset the
  // fixed numbers from 8 on.
  d.Botones[8].Visible = parcial_;

  // Filter and group after button 13; the period and the column options on the bottom line.
  auto marcar = [this] {
    Marcar();
    return true;
  };
  ControlFranja filtro;
  filtro.Tipo = TipoControlFranja::Lista;
  filtro.Nombre = QStringLiteral("Combo1");
  filtro.Entradas = {QStringLiteral("Todos"), QStringLiteral("Movidos"), QStringLiteral("Existencia"),
                     QStringLiteral("Marcados")};
  filtro.Opcion = &OpcionesInformes::FiltroInventario;
  filtro.AlCambiar = marcar;
  filtro.TrasBoton = 13;
  filtro.Ancho = 100;
  // Starting from a copy of the filter, the group keeps its type and its AlCambiar, so a change of
  // group also runs Marcar(); the name, entries, option and place are replaced.
  ControlFranja grupo = filtro;
  grupo.Nombre = QStringLiteral("Combo2");
  grupo.Entradas.clear();
  for (const std::string& g : Clases().CodigosClasesDefecto) grupo.Entradas << DeCp1252(g);
  // Has to stay the last entry, because Opciones() knows it by its position and not by its text.
  grupo.Entradas << QStringLiteral("Todos");
  grupo.Opcion = &OpcionesInformes::GrupoInventario;
  grupo.TrasBoton = 0;
  grupo.Ancho = 80;
  ControlFranja periodo = RotuloFranja(QStringLiteral("lblPeriodo"));
  periodo.LineaInferior = true;
  periodo.Izquierda = 6;
  ControlFranja saldoInicial = CasillaFranja(QStringLiteral("chkSaldoIni"), QStringLiteral("Saldo &Inicial "),
                                             &OpcionesInformes::SaldoInicialInventario);
  saldoInicial.TrasBoton = 11;
  ControlFranja precio = CasillaFranja(QStringLiteral("chkPrecioPpto"), QStringLiteral("&Precio Ppto"),
                                       &OpcionesInformes::PrecioPresupuestoInventario);
  ControlFranja dinero = CasillaDinero(&OpcionesInformes::OpcionDineroInventario);
  ControlFranja grupoClf = CasillaFranja(QStringLiteral("chkGrupoClf"), QStringLiteral("&Grupo/Clasif."),
                                         &OpcionesInformes::OpcionGrupoInventario);
  for (ControlFranja* c : {&saldoInicial, &precio, &dinero, &grupoClf}) c->LineaInferior = true;
  d.Controles = {filtro, grupo, periodo, saldoInicial, precio, dinero, grupoClf};

  d.Listado = [this] { return DefinicionListadoInventario(Opciones(), PuedeVerPreciosInformes()); };
  d.Profundizar = [this] { AbrirEditorFila(AreaInsumos, QStringLiteral("INSUMOS"), VentanaInsumos, RutasAlmacen().RutaInsumos); };
  d.TituloImpresion = [this] {
    const DatosCabecera& c = CabeceraAlmacen();
    if (parcial_)
      return TituloInforme(16) + QStringLiteral(" [") + Fecha(c.DesdeInventario) +
             QStringLiteral(" - ") + Fecha(c.HastaInventario) + u']';
    return TituloInforme(1) + QStringLiteral(" [CORTE: ") + Fecha(c.FechaCorteInventario) +
           u']';
  };
  d.NombreExportacion = QStringLiteral("INVENTARIO");
  d.AlCerrar = [this] { Descargar(); };
  return d;
}

QString Inventario::TextoPeriodo() const {
  const DatosCabecera& c = CabeceraAlmacen();
  if (parcial_) return Fecha(c.DesdeInventario) + QStringLiteral(" - ") + Fecha(c.HastaInventario);
  return QStringLiteral("[CORTE: ") + Fecha(c.FechaCorteInventario) + u']';
}

// The options are forced first, CargarControles() comes next, and only then does Marcar() read the
// combos. In that order the check boxes start from the forced values and the marks agree with what
// is on screen.
void Inventario::CargarInventario() {
  OpcionesInformes& o = OpcionesVentanasInforme();
  lblPeriodo()->setText(TextoPeriodo());
  if (parcial_) {
    o.OpcionDineroInventario = 0;
    o.SaldoInicialInventario = 0;
    chkSaldoIni()->setEnabled(false);
  }
  // Without the right to see prices the money option is turned off and its box disabled in both
  // modes; a partial movement alone turns it off but leaves the box usable.
  if (!PuedeVerPreciosInformes()) {
    o.OpcionDineroInventario = 0;
    chkDinero()->setEnabled(false);
  }
  // The marks follow the filter and group the combos show.
  CargarControles();
  chkPrecioPpto()->setEnabled(ValidarPresupuestoAsociado());
  // Only the inventory prepares its file at this point. A failure is shown and the load goes on.
  if (!parcial_) {
    QString error;
    if (!PrepararArchivoInventario(&error)) MsgBox(error, Msg::Exclamacion);
  }
  Marcar();
  Cargar();
}

OpcionesInventario Inventario::Opciones() {
  OpcionesInventario o;
  o.Parcial = parcial_;
  o.Filtro = Combo1()->currentIndex();
  o.Grupo = Combo2()->currentIndex() == Combo2()->count() - 1 ? GrupoTodos : Combo2()->currentIndex();
  o.Dinero = chkDinero()->isChecked();
  o.GrupoClf = chkGrupoClf()->isChecked();
  o.SaldoInicial = chkSaldoIni()->isChecked();
  o.PrecioPpto = chkPrecioPpto()->isChecked();
  o.Modo = def_.NumeroListado;
  return o;
}

void Inventario::Marcar() {
  const OpcionesInventario o = Opciones();
  QString error;
  const QString ruta = ResolverNombre(RutaArchivoInventario(parcial_));
  // A work file that does not exist is passed over in silence; only a failed marking of an
  // existing one is reported.
  if (ExisteArchivo(ruta) && !MarcarInsumos(ruta, o.Filtro, o.Grupo, &error)) MsgBox(error, Msg::Exclamacion);
}

void Inventario::ElegirInsumos() {
  // Marks chosen by hand matter only under the filter "Marcados"; with another filter the call
  // ends here.
  if (Combo1()->currentIndex() != FiltroMarcados) return;
  // The work file lists as the insumos do; the user's choice is byte 398. The list marks
  // this store's work file only: it explores no other file, so its caption names none.
  ListaColumnaEditor l = ListaDelCatalogo(ListaEstandar::Insumos);
  l.Ruta = [this] { return ResolverNombre(RutaArchivoInventario(parcial_)); };
  l.NumeroVentana = 32;
  l.PosicionMarca = PosElegido;
  if (ElegirMarcados(l, this, &ValoresInformes().VentanaInsumos)) Listar();
}

void Inventario::CambiarPeriodo() {
  // The inventory has a cut date and no span of dates, so there is nothing to ask.
  if (!parcial_) return;
  ValoresMenusInformes& v = ValoresInformes();
  DatosCabecera& c = CabeceraAlmacen();
  const QString guardado = v.PeriodoElegido;
  const QString desdeAntes = c.DesdeInventario, hastaAntes = c.HastaInventario;
  const ResultadoPeriodo r = PedirPeriodo(desdeAntes + u'-' + hastaAntes, false, this);
  if (r.DialogoAceptado == 0) {
    v.PeriodoElegido = guardado;
    return;
  }
  v.PeriodoElegido = r.PeriodoElegido;
  // The new dates go into the header before the rebuild, as ReconstruirBajoBloqueo() is not given
  // them; that is why a No has to put the old ones back.
  c.DesdeInventario = r.PeriodoElegido.left(8);
  c.HastaInventario = r.PeriodoElegido.right(8);
  // Accepting the same dates ends here without a rebuild, unlike the period button of the extract
  // windows.
  if (c.DesdeInventario == desdeAntes && c.HastaInventario == hastaAntes) return;
  // No puts the former period back: the listing still shows its movement.
  if (MsgBox(TextoPregunta(PreguntaInforme::E), Msg::SiNo | Msg::Pregunta, TituloPregunta(PreguntaInforme::E)) !=
      RespSi) {
    c.DesdeInventario = desdeAntes;
    c.HastaInventario = hastaAntes;
    return;
  }
  // A refusal by another user's lock keeps the new period: the next showing asks again.
  if (!ReconstruirBajoBloqueo(-1)) return;
  // The header is saved only after a completed rebuild. Marcar() then applies the current filter
  // and group to the rebuilt file, and has to come before Listar(), which would otherwise list
  // without them.
  GrabarCabeceraAlmacen();
  Marcar();
  Listar();
  lblPeriodo()->setText(TextoPeriodo());
  lblPeriodo()->adjustSize();
}

void Inventario::ExportarTexto() {
  AplicarColumnasTexto();
  FijarTitulosImpresion();
  ConfigImpresion& c = ConfigImpresionActual();
  // Starting at row 0 takes the headings along, and the last two rows of the grid stay out: of 20
  // rows, 0 to 17 are exported. The fixed columns are left out as well.
  c.FilaInicial = 0;
  c.FilaFinal = grilla_.Rows() - 3;
  c.ColumnaInicial = grilla_.FixedCols();
  c.ColumnaFinal = grilla_.Cols() - 1;
  ExportarTablaTextoInforme(grilla_, CarpetaPrograma() + QStringLiteral("INVENTARIO"));
}

bool Inventario::TeclaPropia(QKeyEvent* e) {
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    ProfundizarFila();
    return true;
  }
  if (ctrl && e->key() == Qt::Key_Tab) {
    if (Combo1()->currentIndex() == FiltroMarcados) PulsarBoton(8);
    return true;
  }
  if (ctrl && e->key() == Qt::Key_I) {
    if (parcial_) PulsarBoton(9);
    return true;
  }
  if (ctrl && e->key() == Qt::Key_X) {
    ExportarTexto();
    return true;
  }
  return false;
}

// Runs on closing, through AlCerrar. The reminder is for the inventory alone, when its cut date is
// not today's; a partial movement closes without it.
void Inventario::Descargar() {
  if (!parcial_ && CabeceraAlmacen().FechaCorteInventario != QString::fromStdString(FechaHoy()))
    MsgBox(QStringLiteral("El inventario se ha calculado con una fecha\r"
                          "anterior al día de HOY. Recuerde reconstruir\r"
                          "el inventario a la fecha para que la información\r"
                          "aparezca actualizada."),
           Msg::Informacion);
  // Cleared in both modes, so the next window opens as the inventory unless the flag is set again
  // first.
  ValoresInformes().InventarioMovimientoParcial = false;
}

// The mode is not a parameter: a new window takes it from InventarioMovimientoParcial, which the
// caller sets beforehand.
void MostrarVentanaInventario() {
  MostrarVentanaInforme<Inventario>([](Inventario* v) { v->CargarInventario(); });
}

Inventario* VentanaInventarioAbierta() { return VentanaInformeAbierta<Inventario>(); }

// Hands the window's opener to the report menus as a function, so they can show it without knowing
// the class Inventario.
void RegistrarMenusInventario() {
  ServiciosMenusInformes().MostrarVentanaInventario = [] { MostrarVentanaInventario(); };
  // "In&ventario de Almacén", Ctrl+V, the toolbar and the side panel reach it here.
  Servicios().MostrarInventario = [] { MostrarInventario(); };
  RegistrarOrdenMenu(QStringLiteral("mnuResumenMovimiento"), [] { ClickResumenMovimiento(); });
  RegistrarOrdenMenu(QStringLiteral("mnuReconstruir"), [] { ClickReconstruir(); });
}

}  // namespace velmara
