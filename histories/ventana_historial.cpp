/*
 * Builds the history windows on one shared frame and ties each to its listing. A function per
 * window fills a DatosHistorial with titles, tools, modes and the list to choose from, and the
 * frame's constructor turns it into the report definition. Each window's constructor then adds its
 * boxes and the callbacks that list, complete and drill down. Changing the period or the chosen
 * records rebuilds the work file first and lists it again afterwards. Period, list positions and
 * the paths of the work files are shared program state, so a change made in one window can be seen
 * by another.
 */
#include "histories/ventana_historial.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QWindow>

#include "editor/dialogo_periodo.h"
#include "editor/ventana_lista.h"
#include "histories/historial_maestro.h"
#include "histories/historial_pagos.h"
#include "histories/historial_precios.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/fechas.h"
#include "kernel/indices_almacen.h"
#include "kernel/rutas.h"
#include "kernel/ventanas_datos.h"
#include "histories/estado_historiales.h"
#include "platform/cp1252.h"
#include "platform/cuadricula_vista.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/config_impresion.h"
#include "reporting/protocolo_informes.h"
#include "shell/menus_logica.h"
#include "shell/tablas_programa.h"

namespace velmara {

namespace {

// The stored date is passed on with a slash as separator. It is for display only: comparing,
// joining and saving all use the stored form.
QString Fecha(const QString& f) { return QString::fromStdString(FormatearFecha(f.toStdString(), "/")); }

// The tools of the windows with three sort tools.
constexpr int kBotonPeriodo = 4, kBotonAyuda = 9;

}  // namespace

// ---- The frame ------------------------------------------------------------------------------

VentanaHistorial::VentanaHistorial(DatosHistorial datos, QWidget* padre)
    : VentanaInforme({}, padre), datos_(std::move(datos)) {
  // The base class was built with an empty definition, so everything the frame needs is filled in
  // here. datos_ is already initialised at this point, which lets Titulo() be used. The
  // constructors of the windows run later and may add to these values or replace them.
  DefinicionInforme& d = def_;
  d.Nombre = datos_.Nombre;
  d.Caption = CaptionInforme(Titulo());
  d.Etiqueta = QStringLiteral("Ordenar por...");
  d.Tira = datos_.Tira;
  d.AltoFranja = datos_.AltoFranja;
  d.AnchoMinimo = datos_.AnchoMinimo;
  d.ContextoAyuda = datos_.ContextoAyuda;
  // The opening mode is kept apart from PrimerModo because a window may open on a listing other
  // than the one of its first sort tool, as Hcentros can.
  d.NumeroListado = datos_.ModoInicial;
  // The sort tools, the period tool set off by one more step, then the second row.
  for (int i = 0; i < int(datos_.TooltipsOrden.size()); ++i)
    d.Botones.push_back(BotonOrden(datos_.TooltipsOrden[size_t(i)], i + 1,
                                   i < int(datos_.Modos.size()) ? datos_.Modos[size_t(i)] : datos_.PrimerModo + i));
  // The tools are numbered from 1 in the order they are added, and the layout and the keys rely on
  // it. With three sort tools the period is 4, the choice of records 5, then search 6, print 7,
  // font 8 and help 9, which is what kBotonPeriodo and kBotonAyuda stand for.
  const int periodo = BotonPeriodo();
  d.Botones.push_back(
      BotonPropio(QStringLiteral(" Período de Consulta [Ctrl+I] "), periodo, [this] { CambiarPeriodo(); }));
  d.Botones.push_back(BotonPropio(datos_.TooltipElegir, periodo + 1, [this] { ElegirRegistros(); }));
  d.Botones.insert(d.Botones.end(), {BotonBuscarInforme(periodo + 2), BotonImprimirInforme(periodo + 3),
                                     BotonFuenteInforme(periodo + 4), BotonAyudaInforme(periodo + 5)});
  d.IzquierdaFila1 = 140;
  d.BotonSegundaFila = datos_.PrimeroSegundaFila;
  d.Controles.push_back(RotuloFranja(QStringLiteral("lblPeriodo")));
  // This is a callback and not a fixed text, so the printed title carries the period in force when
  // it is asked for, also after CambiarPeriodo.
  d.TituloImpresion = [this] {
    return Titulo() + QStringLiteral(" [") + Fecha(DesdeHistorial(datos_.Tipo)) + u'-' +
           Fecha(HastaHistorial(datos_.Tipo)) + u']';
  };
  d.NombreExportacion = datos_.Exportacion;
  // The way back is the history's own: to the report window that opened it, or the main one.
  d.HabilitarPrincipalAlCerrar = false;
  d.AlCerrar = [this] { Volver(); };
  setObjectName(d.Nombre);
}

// EntradaTitulo counts from 1, so entry 3 reads t[2]. A number outside the table or a blank entry
// falls back to the window's built-in title, so a short title table cannot cause a read past its
// end.
QString VentanaHistorial::Titulo() const {
  const QStringList& t = TablasPrograma().TitulosInformes;
  const int n = datos_.EntradaTitulo;
  if (n >= 1 && n <= t.size() && !t[n - 1].trimmed().isEmpty()) return t[n - 1];
  return QString::fromUtf8(datos_.TituloPredeterminado);
}

QString VentanaHistorial::TextoPeriodo() const {
  return Fecha(DesdeHistorial(datos_.Tipo)) + QStringLiteral(" - ") + Fecha(HastaHistorial(datos_.Tipo));
}

// Only describes a box; the caller still sets its tooltip and where its value lives, and adds it
// to def_.Controles. The tool number goes into TrasBoton, from which DisponerControles works out
// the position.
ControlFranja VentanaHistorial::CasillaJuntoA(const QString& nombre, const QString& texto, int boton) const {
  ControlFranja c;
  c.Tipo = TipoControlFranja::Casilla;
  c.Nombre = nombre;
  c.Texto = texto;
  c.TrasBoton = boton;
  return c;
}

// Used twice by the windows with a fronts box: to enable the box, and again when listing, because
// a disabled box can still be checked from a saved option.
bool VentanaHistorial::HayFrentes() const { return !IndicesAlmacen().IndiceFrentes.Vacio(); }

// The period goes into the shared PeriodoElegido before Cargar runs, as another window may have
// left its own there. It is the stored form, both dates joined by a hyphen without spaces, while
// the label shows the formatted one.
void VentanaHistorial::CargarHistorial() {
  ValoresInformes().PeriodoElegido = DesdeHistorial(datos_.Tipo) + u'-' + HastaHistorial(datos_.Tipo);
  lblPeriodo()->setText(TextoPeriodo());
  Cargar();
}

// Places tools, period label, boxes and line, in that order, since each later step measures what
// was placed before it. Tool numbers count from 1 and the table from 0, hence the "- 1" in each
// access. It needs at least one tool in each row.
void VentanaHistorial::DisponerControles() {
  // Two rows from x = 140, a tool every w + 4; on the first row the period tool and
  // those after it stand one more tool's width apart.
  std::vector<BotonHerramienta>& t = tabla();
  const int w = datos_.AnchoHerramienta, segunda = datos_.PrimeroSegundaFila;
  for (int i = 1; i <= int(t.size()); ++i) {
    BotonHerramienta& b = t[size_t(i - 1)];
    if (i < segunda) {
      // Worked for Hprecios, with left 150 and width 73: tools 1, 2 and 3 stand at 150, 227 and
      // 304, and the period tool, number 4, at 150 + 231 + 73 = 454. The second row starts again
      // at 150.
      b.left = datos_.IzquierdaHerramientas + (w + 4) * (i - 1) + (i >= BotonPeriodo() ? w : 0);
      b.top = 8;
    } else {
      b.left = datos_.IzquierdaHerramientas + (w + 4) * (i - segunda);
      b.top = 42;
    }
    // The table entry and the image must agree: the boxes and the line below are placed from the
    // table, not from the image.
    imgTool(i)->move(b.left, b.top);
  }
  // The period under the caption, centred on the second row of tools.
  QLabel* periodo = lblPeriodo();
  // Small print, and smaller still where the dates would reach the second row's tools.
  QFont f = periodo->font();
  f.setPointSizeF(8.25);
  periodo->setFont(f);
  periodo->adjustSize();
  // The room runs from the caption's left edge to 4 pixels before the first tool of the second
  // row.
  const int libre = t[size_t(segunda - 1)].left - 4 - Label1()->x();
  // Each pass sets the font again and resizes the label, because width() only changes then. The
  // size falls in quarters of a point from 8.25 and stops at 6 even if the text is still too wide,
  // so the loop makes nine passes at most.
  while (periodo->width() > libre && f.pointSizeF() > 6) {
    f.setPointSizeF(f.pointSizeF() - 0.25);
    periodo->setFont(f);
    periodo->adjustSize();
  }
  const int altoBoton = imgTool(segunda)->height();
  periodo->move(Label1()->x(), t[size_t(segunda - 1)].top + (altoBoton - periodo->height()) / 2);
  // The boxes beside a tool: top half their height below the tool's.
  for (size_t k = 0; k < def_.Controles.size(); ++k) {
    const ControlFranja& c = def_.Controles[k];
    // Labels, and boxes not tied to a tool, are left where they are; a TrasBoton below 1 would
    // also index before the table.
    if (c.Tipo != TipoControlFranja::Casilla || c.TrasBoton < 1) continue;
    QCheckBox* casilla = Casilla(c.Nombre);
    const BotonHerramienta& b = t[size_t(c.TrasBoton - 1)];
    casilla->move(b.left + imgTool(c.TrasBoton)->width() + 12, b.top + casilla->height() / 2);
  }
  // The line ends 10 pixels right of the first row's last tool.
  const BotonHerramienta& p = t[size_t(segunda - 2)];
  // The fourth value is a width, so the left edge is taken off the wanted right end. Index segunda
  // - 2 is tool segunda - 1, the last of the first row.
  Line1()->setGeometry(Label1()->x(), Line1()->y(), p.left + imgTool(segunda - 1)->width() + 10 - Label1()->x(),
                       Line1()->height());
}

// Returns true when the key was used here. Both keys press the tool rather than call its action
// directly, so key and click share one path. The keypad flag is masked out, since it says where
// the key is and not which shift keys are held.
bool VentanaHistorial::TeclaPropia(QKeyEvent* e) {
  // Each key with exactly the shift state of its row (Ctrl+Shift+Tab is no Ctrl+Tab).
  const bool ctrl = (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
  if (ctrl && e->key() == Qt::Key_I) {
    PulsarBoton(BotonPeriodo());
    return true;
  }
  if (ctrl && e->key() == Qt::Key_Tab) {
    PulsarBoton(BotonPeriodo() + 1);
    return true;
  }
  return false;
}

// Builds the work file again with the window's own generator if it has one, otherwise with the
// common one for its kind. The false argument asks for the chosen records and not for all of them.
// On failure the message is shown and false returned; it does not refresh the grid, which is left
// to the caller.
bool VentanaHistorial::Reconstruir() {
  ResultadoHistorial r;
  {
    // The inner block ends the wait pointer before a message box can appear.
    PunteroEspera espera;
    r = datos_.Generar ? datos_.Generar(false, &AvanceProceso())
                       : GenerarHistorialMaestro(datos_.Tipo, false, &AvanceProceso());
  }
  // Counted for failed attempts too, so it tells how often a rebuild was tried, not how often one
  // succeeded.
  ++reconstrucciones_;
  if (!r.Correcto) {
    MsgBox(r.Mensaje, Msg::Exclamacion);
    return false;
  }
  // The hook runs only after a successful build, so a window can work on the new file in it.
  TrasReconstruir();
  return true;
}

// Asks for a period, saves it, rebuilds and lists. The old PeriodoElegido is kept aside and put
// back if the dialog is cancelled or its answer is malformed.
void VentanaHistorial::CambiarPeriodo() {
  ValoresMenusInformes& v = ValoresInformes();
  const QString copia = v.PeriodoElegido;
  // These are references to the stored dates, so the assignments below change the period of this
  // kind of history itself.
  QString& desde = DesdeHistorial(datos_.Tipo);
  QString& hasta = HastaHistorial(datos_.Tipo);
  const ResultadoPeriodo r = PedirPeriodo(desde + u'-' + hasta, false, this);
  // A full period has 17 characters: 8 for each date and the hyphen between them. The cuts left(8)
  // and right(8) below depend on that length.
  if (r.DialogoAceptado == 0 || r.PeriodoElegido.size() != 17) {
    v.PeriodoElegido = copia;
    return;
  }
  v.PeriodoElegido = r.PeriodoElegido;
  desde = r.PeriodoElegido.left(8);
  hasta = r.PeriodoElegido.right(8);
  // A failed save is reported, but the new period stays in memory and the history is still built
  // with it.
  if (!GrabarCabeceraAlmacen())
    MsgBox(QStringLiteral("No fue posible grabar el archivo ") + ResolverNombre(RutasAlmacen().RutaPrincipal),
           Msg::Exclamacion);
  lblPeriodo()->setText(TextoPeriodo());
  lblPeriodo()->adjustSize();
  Reconstruir();
  Listar();
}

// Works on its own copy of the catalogue's list, so the changes do not reach other users of it.
// AjustarLista comes after the window number and the mark position, and so has the last word on
// them. If ElegirMarcados returns false, nothing is rebuilt.
void VentanaHistorial::ElegirRegistros() {
  ListaColumnaEditor l = ListaDelCatalogo(datos_.Lista);
  l.NumeroVentana = datos_.NumeroVentanaLista;
  l.PosicionMarca = PosicionMarcaHistorial(datos_.Tipo);
  if (datos_.AjustarLista) datos_.AjustarLista(l);
  // Posicion is a pointer to a member, applied here to the shared values. Windows that name the
  // same member, such as Hinsumos and Htraslados, therefore share the list's last position.
  PosicionLista* posicion = datos_.Posicion ? &(ValoresInformes().*(datos_.Posicion)) : nullptr;
  if (!ElegirMarcados(l, this, posicion)) return;
  Reconstruir();
  Listar();
}

// Gives control back to whoever opened the window. The flag is cleared before the report window
// continues, so that a later close does not take it for its own. If that window no longer exists,
// control falls through to the main window, which would otherwise stay disabled.
void VentanaHistorial::Volver() {
  EstadoVentanasDatos& e = VentanasDatos();
  if (datos_.VuelveAlInforme && e.AbiertoDesdeInforme) {
    e.AbiertoDesdeInforme = false;
    if (QWidget* o = origen_) {
      ContinuarVentana(o);
      return;
    }
  }
  HabilitarVentanaPrincipal();
}

// ---- Hinsumos -------------------------------------------------------------------------------

namespace {

DatosHistorial DatosHinsumos() {
  DatosHistorial d;
  d.Nombre = QStringLiteral("Hinsumos");
  d.EntradaTitulo = 3;
  d.TituloPredeterminado = "HISTORIAL DE INSUMOS";
  d.Tipo = HistorialInsumos;
  d.Tira = QStringLiteral("tools5");
  d.TooltipsOrden = {QStringLiteral(" Fecha [Ctrl+1] "), QStringLiteral(" Tipo [Ctrl+2] "),
                     QStringLiteral(" Imputación (Empleado/Proveedor/Centro) [Ctrl+3] ")};
  // Without a Modos list, sort tool i lists mode PrimerModo + i - 1, so Ctrl+3 here gives
  // PrimerModoHinsumos + 2.
  d.PrimerModo = d.ModoInicial = PrimerModoHinsumos;
  d.TooltipElegir = QStringLiteral(" Elegir Insumos [Ctrl+Tab] ");
  d.AnchoMinimo = 570;
  d.ContextoAyuda = 29;
  d.Lista = ListaEstandar::Insumos;
  d.NumeroVentanaLista = 32;
  d.Posicion = &ValoresMenusInformes::VentanaInsumos;
  return d;
}

DatosHistorial DatosHcentros() {
  DatosHistorial d;
  d.Nombre = QStringLiteral("Hcentros");
  d.EntradaTitulo = 6;
  d.TituloPredeterminado = "HISTORIAL DE CENTROS DE COSTOS";
  d.Tipo = HistorialCentros;
  d.Tira = QStringLiteral("tools6");
  d.TooltipsOrden = {QStringLiteral(" Fecha [Ctrl+1] "), QStringLiteral(" Insumo / Contratista [Ctrl+2] "),
                     QStringLiteral(" Tipo [Ctrl+3] ")};
  d.PrimerModo = PrimerModoHcentros;
  d.ModoInicial = ModoInicialHcentros;
  d.TooltipElegir = QStringLiteral(" Elegir Centros de Costos [Ctrl+Tab] ");
  d.AnchoMinimo = 570;
  d.ContextoAyuda = 32;
  d.Lista = ListaEstandar::Centros;
  d.NumeroVentanaLista = 30;
  d.Posicion = &ValoresMenusInformes::VentanaCentros;
  // Lets Volver return to a report window; the flag AbiertoDesdeInforme must be set as well.
  d.VuelveAlInforme = true;
  return d;
}

const QString kTooltipFrentes = QStringLiteral("Desglosar los Centros o los Frentes ");

// The document of the current row (its number in column `columnaNumero`, its kind word
// from the kind column), opened modally; the grid's column is kept.
void AbrirDocumentoFila(Cuadricula& g, int columnaNumero, const QString& palabra) {
  // The column is read before the document opens and set again after it, as the comment above
  // promises; the row is not restored here.
  const int col = g.Col();
  const QString numero = g.TextMatrix(g.Row(), columnaNumero).trimmed();
  MostrarAviso(AbrirDocumentoDesdeInforme(ACp1252(numero), ACp1252(palabra)));
  g.Col(col);
}

}  // namespace

// Both boxes keep their value in the window itself through Valor, so the choice ends with the
// window, unlike the fronts box of Hcentros and Hempleados, which is tied to a shared option.
Hinsumos::Hinsumos(QWidget* padre) : VentanaHistorial(DatosHinsumos(), padre) {
  ControlFranja frentes = CasillaJuntoA(QStringLiteral("chkFrentes"), QStringLiteral("&Frentes"), kBotonPeriodo);
  frentes.Tooltip = kTooltipFrentes;
  frentes.Valor = [this]() -> int& { return frentes_; };
  ControlFranja solo =
      CasillaJuntoA(QStringLiteral("chkSoloEyS"), QStringLiteral("Sólo Entradas y Salidas"), kBotonAyuda);
  solo.Valor = [this]() -> int& { return soloEyS_; };
  // Changing the box marks the work file at once; the bool from Marcar tells the frame whether
  // that succeeded.
  solo.AlCambiar = [this] { return Marcar(); };
  def_.Controles.push_back(frentes);
  def_.Controles.push_back(solo);
  def_.Listado = [this] {
    // The options are read from the boxes each time a listing is made, so a change takes effect on
    // the next one.
    OpcionesHinsumos o;
    o.Modo = NumeroListado();
    o.Frentes = chkFrentes()->isChecked() && HayFrentes();
    o.SoloEntradasSalidas = chkSoloEyS()->isChecked();
    o.VerPrecios = PuedeVerPreciosInformes();
    DefinicionListado l = ListadoHinsumos(Historiales().RutaHistorialActual, o);
    // Documents, counterparts and fronts keep their zeros in an export (the running
    // balance's mode puts the front one field further).
    ConfigImpresionActual().ColumnasTexto =
        ColumnasTextoCampos(l.Visibles, {1, 2, 3, 6, o.Modo == PrimerModoHinsumos ? 11 : 10});
    return l;
  };
  def_.CompletarListado = [this] {
    if (NumeroListado() == PrimerModoHinsumos)
      MostrarHistorialSaldos(grilla_);
    else
      NombrarHinsumos(grilla_);
  };
  def_.Profundizar = [this] { AbrirDocumentoRenglon(); };
  // The box is looked up by name, so this has to come after its definition was added.
  Casilla(QStringLiteral("chkFrentes"))->setEnabled(HayFrentes());
}

// Passes the state of the box in both directions, so unchecking also goes through the work file. A
// failure is shown and returned as false.
bool Hinsumos::Marcar() {
  QString error;
  PunteroEspera espera;
  if (!MarcarEntradasSalidas(Historiales().RutaHistorialActual, chkSoloEyS()->isChecked(), &AvanceProceso(),
                             &error)) {
    MsgBox(error, Msg::Exclamacion);
    return false;
  }
  return true;
}

// The marks belong to the work file, so they are applied again to a newly built one while the box
// is checked.
void Hinsumos::TrasReconstruir() {
  if (chkSoloEyS()->isChecked()) Marcar();
}

void Hinsumos::AbrirDocumentoRenglon() {
  // The running balance's listing has one more column before the document number, which moves it
  // from 6 to 7. The kind word is in column 1 in either case.
  const int columna = NumeroListado() == PrimerModoHinsumos ? 7 : 6;
  AbrirDocumentoFila(grilla_, columna, grilla_.TextMatrix(grilla_.Row(), 1).trimmed());
}

// ---- Hcentros -------------------------------------------------------------------------------

Hcentros::Hcentros(QWidget* padre) : VentanaHistorial(DatosHcentros(), padre) {
  ControlFranja frentes = CasillaJuntoA(QStringLiteral("chkFrentes"), QStringLiteral("&Frentes"), kBotonPeriodo);
  frentes.Tooltip = kTooltipFrentes;
  // The box is tied to a shared option, so its state is not held by the window.
  frentes.Opcion = &OpcionesInformes::FrentesCentros;
  def_.Controles.push_back(frentes);
  def_.Listado = [this] {
    DefinicionListado l = ListadoHcentros(Historiales().RutaHistorialActual, NumeroListado(),
                                          chkFrentes()->isChecked() && HayFrentes());
    ConfigImpresionActual().ColumnasTexto = ColumnasTextoCampos(l.Visibles, {1, 2, 3, 6, 10});
    return l;
  };
  def_.CompletarListado = [this] { NombrarHcentros(grilla_, NumeroListado()); };
  def_.Profundizar = [this] { AbrirDocumentoRenglon(); };
  Casilla(QStringLiteral("chkFrentes"))->setEnabled(HayFrentes());
}

// Translates the kind shown in column 5 into the word that opens the document: "GENERAL" becomes
// "PAGOSG", "MANO OBRA" becomes "PAGOSMO" and "SALIDA" stays as it is. For another kind the word
// stays empty and the call is still made with it.
void Hcentros::AbrirDocumentoRenglon() {
  // Opened from a report window the history offers no drill-down.
  if (!Historiales().VentanaOrigenHistorial.isEmpty()) return;
  const QString tipo = grilla_.TextMatrix(grilla_.Row(), 5).trimmed();
  QString palabra;
  if (tipo == QStringLiteral("SALIDA"))
    palabra = tipo;
  else if (tipo == QStringLiteral("GENERAL"))
    palabra = QStringLiteral("PAGOSG");
  else if (tipo == QStringLiteral("MANO OBRA"))
    palabra = QStringLiteral("PAGOSMO");
  AbrirDocumentoFila(grilla_, 6, palabra);
}

// ---- Hempleados and Hproveedores ------------------------------------------------------------

namespace {

DatosHistorial DatosHempleados() {
  DatosHistorial d;
  d.Nombre = QStringLiteral("Hempleados");
  d.EntradaTitulo = 4;
  d.TituloPredeterminado = "HISTORIAL DE EMPLEADOS";
  d.Tipo = HistorialEmpleados;
  d.Tira = QStringLiteral("tools6");
  d.TooltipsOrden = {QStringLiteral(" Fecha [Ctrl+1] "), QStringLiteral(" Insumo [Ctrl+2] "),
                     QStringLiteral(" Tipo de Documento [Ctrl+3] ")};
  d.PrimerModo = d.ModoInicial = PrimerModoHempleados;
  d.TooltipElegir = QStringLiteral(" Elegir [Ctrl+Tab] ");
  d.AnchoMinimo = 570;
  d.ContextoAyuda = 30;
  d.Lista = ListaEstandar::Empleados;
  d.NumeroVentanaLista = 31;
  d.Posicion = &ValoresMenusInformes::VentanaEmpleados;
  // Narrower than the catalogue's list: names, surnames and post at 100 pixels.
  d.AjustarLista = [](ListaColumnaEditor& l) {
    // Starts at 1, so the first column keeps the catalogue's width.
    for (size_t k = 1; k < l.Columnas.size(); ++k) l.Columnas[k].Ancho = 100;
  };
  return d;
}

DatosHistorial DatosHproveedores() {
  DatosHistorial d;
  d.Nombre = QStringLiteral("Hproveedores");
  d.EntradaTitulo = 5;
  d.TituloPredeterminado = "HISTORIAL DE PROVEEDORES";
  d.Tipo = HistorialProveedores;
  d.Tira = QStringLiteral("tools6");
  d.TooltipsOrden = {QStringLiteral(" Fecha [Ctrl+1] "), QStringLiteral(" Insumo [Ctrl+2] "),
                     QStringLiteral(" Tipo de Documento [Ctrl+3] ")};
  d.PrimerModo = d.ModoInicial = PrimerModoHproveedores;
  d.TooltipElegir = QStringLiteral(" Elegir Proveedores [Ctrl+Tab] ");
  d.AnchoMinimo = 500;
  d.ContextoAyuda = 31;
  d.Lista = ListaEstandar::Proveedores;
  d.NumeroVentanaLista = 33;
  d.Posicion = &ValoresMenusInformes::VentanaProveedores;
  d.AjustarLista = [](ListaColumnaEditor& l) {
    l.Titulo = QStringLiteral(" Proveedores/Contratistas ");
    // The size is checked because the columns come from the catalogue; a list with a single column
    // keeps its width.
    if (l.Columnas.size() >= 2) l.Columnas[1].Ancho = 200;
  };
  return d;
}

}  // namespace

Hempleados::Hempleados(QWidget* padre) : VentanaHistorial(DatosHempleados(), padre) {
  ControlFranja frentes = CasillaJuntoA(QStringLiteral("chkFrentes"), QStringLiteral("&Frentes"), kBotonPeriodo);
  frentes.Tooltip = kTooltipFrentes;
  frentes.Opcion = &OpcionesInformes::FrentesEmpleados;
  def_.Controles.push_back(frentes);
  def_.Listado = [this] {
    DefinicionListado l = ListadoHempleados(Historiales().RutaHistorialActual, NumeroListado(),
                                            chkFrentes()->isChecked() && HayFrentes());
    ConfigImpresionActual().ColumnasTexto = ColumnasTextoCampos(l.Visibles, {1, 2, 3, 6, 10});
    return l;
  };
  def_.CompletarListado = [this] { NombrarHempleados(grilla_); };
  // The number is in column 4 and the kind word in column 2, in each sort mode of this window.
  def_.Profundizar = [this] { AbrirDocumentoFila(grilla_, 4, grilla_.TextMatrix(grilla_.Row(), 2).trimmed()); };
  Casilla(QStringLiteral("chkFrentes"))->setEnabled(HayFrentes());
}

Hproveedores::Hproveedores(QWidget* padre) : VentanaHistorial(DatosHproveedores(), padre) {
  def_.Listado = [this] {
    // The right to see prices is asked for at each listing, not once when the window is built.
    DefinicionListado l =
        ListadoHproveedores(Historiales().RutaHistorialActual, NumeroListado(), PuedeVerPreciosInformes());
    ConfigImpresionActual().ColumnasTexto = ColumnasTextoCampos(l.Visibles, {1, 2, 3, 6});
    return l;
  };
  def_.CompletarListado = [this] { NombrarHproveedores(grilla_, NumeroListado()); };
  def_.Profundizar = [this] { AbrirDocumentoFila(grilla_, 6, grilla_.TextMatrix(grilla_.Row(), 5).trimmed()); };
}

// ---- Htraslados -----------------------------------------------------------------------------

namespace {

DatosHistorial DatosHtraslados() {
  DatosHistorial d;
  d.Nombre = QStringLiteral("Htraslados");
  d.TituloPredeterminado = "Historial de Traslados/Ingresos";
  d.Tipo = HistorialTraslados;
  d.Tira = QStringLiteral("tools6");
  d.TooltipsOrden = {QStringLiteral(" Fecha [Ctrl+1] "), QStringLiteral(" Insumo [Ctrl+2] "),
                     QStringLiteral(" Tipo de Documento [Ctrl+3] ")};
  d.PrimerModo = d.ModoInicial = PrimerModoHtraslados;
  d.TooltipElegir = QStringLiteral(" Elegir Insumos [Ctrl+Tab] ");
  d.AnchoMinimo = 500;
  d.ContextoAyuda = 31;
  d.Lista = ListaEstandar::Insumos;
  d.NumeroVentanaLista = 32;
  d.Posicion = &ValoresMenusInformes::VentanaInsumos;
  return d;
}

}  // namespace

Htraslados::Htraslados(QWidget* padre) : VentanaHistorial(DatosHtraslados(), padre) {
  def_.Listado = [this] {
    DefinicionListado l =
        ListadoHtraslados(Historiales().RutaHistorialActual, NumeroListado(), PuedeVerPreciosInformes());
    ConfigImpresionActual().ColumnasTexto = ColumnasTextoCampos(l.Visibles, {1, 2, 3, 6, 10});
    return l;
  };
  def_.CompletarListado = [this] { NombrarHtraslados(grilla_, NumeroListado()); };
  def_.Profundizar = [this] {
    // The kind column moves with the sort mode, so it is looked up when the document is opened;
    // the number stays in column 5.
    AbrirDocumentoFila(grilla_, 5, grilla_.TextMatrix(grilla_.Row(), ColumnaTipoHtraslados(NumeroListado())).trimmed());
  };
}

// ---- Hpagos ---------------------------------------------------------------------------------

namespace {

DatosHistorial DatosHpagos() {
  // TipoPago is read once, when the window is built, and must be set before MostrarHpagos. 8 means
  // labour payments and any other value counts as general. The kind is then kept in datos_.Tipo,
  // so a later change of TipoPago does not affect a window already open.
  const bool manoObra = VentanasDatos().TipoPago == 8;
  DatosHistorial d;
  d.Nombre = QStringLiteral("Hpagos");
  d.EntradaTitulo = manoObra ? 7 : 12;
  d.TituloPredeterminado = manoObra ? "HISTORIAL DE PAGOS DE MANO DE OBRA" : "HISTORIAL DE PAGOS GENERALES";
  d.Tipo = manoObra ? HistorialPagosManoObra : HistorialPagosGenerales;
  d.Tira = QStringLiteral("tools7");
  d.TooltipsOrden = {QStringLiteral(" Contratista [Ctrl+1] "), QStringLiteral(" Centro de Costos [Ctrl+2] "),
                     QStringLiteral(" Contrato [Ctrl+3] ")};
  // The modes are listed one by one because the contract listing has a constant of its own instead
  // of following from PrimerModo.
  d.Modos = {PrimerModoHpagos, PrimerModoHpagos + 1, ModoContratoHpagos};
  d.PrimerModo = d.ModoInicial = PrimerModoHpagos;
  d.TooltipElegir = QStringLiteral(" Elegir Contratistas [Ctrl+Tab] ");
  d.AnchoMinimo = 520;
  d.ContextoAyuda = 33;
  d.Lista = ListaEstandar::Proveedores;
  d.NumeroVentanaLista = 29;
  d.Posicion = &ValoresMenusInformes::VentanaProveedores;
  d.AjustarLista = [](ListaColumnaEditor& l) {
    l.Titulo = QStringLiteral(" Contratistas ");
    if (l.Columnas.size() >= 2) l.Columnas[1].Ancho = 200;
  };
  // Tools 1 to 5 form the first row, with the period and the choice of records at its end; search
  // begins the second row.
  d.PrimeroSegundaFila = 6;
  d.AnchoHerramienta = 68;
  // Copied so that the generator captures a plain number: d is a local, and a reference to it
  // would dangle after the return.
  const int tipo = d.Tipo;
  d.Generar = [tipo](bool todas, Progreso* avance) { return GenerarHistorialPagos(tipo, todas, avance); };
  return d;
}

}  // namespace

Hpagos::Hpagos(QWidget* padre) : VentanaHistorial(DatosHpagos(), padre) {
  def_.Listado = [this] {
    DefinicionListado l = ListadoHpagos(Historiales().RutaHistorialActual, NumeroListado(), datos_.Tipo);
    ConfigImpresionActual().ColumnasTexto = ColumnasTextoCampos(l.Visibles, {1, 2, 3, 6, 12});
    return l;
  };
  def_.CompletarListado = [this] { NombrarHpagos(grilla_, NumeroListado()); };
  // The payment opens; the history is not built again afterwards.
  def_.Profundizar = [this] {
    // The rows carry no kind word to read, so it follows from the kind of history the window was
    // opened for.
    AbrirDocumentoFila(grilla_, 7,
                       datos_.Tipo == HistorialPagosManoObra ? QStringLiteral("PAGOSMO") : QStringLiteral("PAGOSG"));
  };
}

// ---- Hprecios --------------------------------------------------------------------------------

namespace {

DatosHistorial DatosHprecios() {
  DatosHistorial d;
  d.Nombre = QStringLiteral("Hprecios");
  d.EntradaTitulo = 33;
  d.TituloPredeterminado = "HISTORIAL DE PRECIOS";
  // Prices are not one of the kinds the common generator handles. Generar is set below, so
  // Reconstruir does not pass this -1 to GenerarHistorialMaestro.
  d.Tipo = -1;
  d.Tira = QStringLiteral("tools26");
  d.TooltipsOrden = {QStringLiteral(" Fecha [Ctrl+1] "), QStringLiteral(" Proveedor [Ctrl+2] "),
                     QStringLiteral(" Precio [Ctrl+3] ")};
  d.PrimerModo = d.ModoInicial = PrimerModoHprecios;
  d.TooltipElegir = QStringLiteral(" Elegir Insumo [Ctrl+Tab] ");
  d.AnchoMinimo = 570;
  d.AltoFranja = 100;
  d.AnchoHerramienta = 73;
  d.IzquierdaHerramientas = 150;
  d.Lista = ListaEstandar::Insumos;
  d.NumeroVentanaLista = 32;
  d.Posicion = &ValoresMenusInformes::VentanaInsumos;
  d.Generar = [](bool todas, Progreso* avance) { return GenerarHistorialPrecios(todas, avance); };
  return d;
}

}  // namespace

Hprecios::Hprecios(QWidget* padre) : VentanaHistorial(DatosHprecios(), padre) {
  // Added before lblInsumo() is used further down, since the label is made from this definition.
  def_.Controles.push_back(RotuloFranja(QStringLiteral("lblInsumo")));
  def_.Listado = [this] {
    DefinicionListado l =
        ListadoHprecios(RutasAlmacen().RutaHistorialPrecios, NumeroListado(), PuedeVerPreciosInformes());
    ConfigImpresionActual().ColumnasTexto = ColumnasTextoCampos(l.Visibles, {2, 3});
    return l;
  };
  def_.CompletarListado = [this] {
    NombrarHprecios(grilla_, NumeroListado());
    // The item's name is refreshed after each listing, as the item may have changed since the last
    // one, and the label is resized to fit it.
    lblInsumo()->setText(TextoInsumoHprecios());
    lblInsumo()->adjustSize();
  };
  // The word is fixed, so each row opens as an order with the number in column 1.
  def_.Profundizar = [this] { AbrirDocumentoFila(grilla_, 1, QStringLiteral("ORDEN")); };
  // Replaces the name the frame took from datos_.Exportacion.
  def_.NombreExportacion = QStringLiteral("HISTPREC");
  QLabel* l = lblInsumo();
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPointSize(12);
  f.setBold(true);
  l->setFont(f);
}

// The frame's layout must run first, because the item's label hangs from the period label it
// places.
void Hprecios::DisponerControles() {
  VentanaHistorial::DisponerControles();
  lblInsumo()->adjustSize();
  // QRect::bottom() is the last row of pixels inside the label, hence the + 1 before the gap of
  // 12. A label at 50 with height 14 has its bottom at 63, so this one goes to 76.
  lblInsumo()->move(Label1()->x(), lblPeriodo()->geometry().bottom() + 1 + 12);
}

// Replaces the frame's choice of several marked records by that of a single item. The list is run
// here directly, and its answer comes through a callback instead of marks.
void Hprecios::ElegirRegistros() {
  ListaColumnaEditor l = ListaDelCatalogo(datos_.Lista);
  l.NumeroVentana = datos_.NumeroVentanaLista;
  ParametrosVentana p = ParametrosDeLista(l, QPoint(x(), y()));
  PosicionLista& posicion = ValoresInformes().*(datos_.Posicion);
  // Rows count from 1, so a position not yet set is raised to the first one.
  p.PrimerRegistroVentana = std::max(1, posicion.Primero);
  p.RenglonActualVentana = std::max(1, posicion.Renglon);
  QString elegido;
  // The callback writes into a local variable, so it must not be called after this method ends. If
  // nothing is chosen, elegido stays empty.
  p.EtiquetaRetornoVentana = [&elegido](const QString& codigo) { elegido = codigo; };
  // When the service is set it shows the list in place of the real window; both give the same kind
  // of result.
  const auto& mostrar = ServiciosVentanasEditor().MostrarLista;
  const ResultadoVentana r = mostrar ? mostrar(p) : MostrarVentana(p, this);
  // The position is kept even when nothing was chosen, so the list reopens where it was left.
  posicion.Primero = r.PrimerRegistroVentana;
  posicion.Renglon = r.RenglonActualVentana;
  QString& actual = Historiales().InsumoHistorialPrecios;
  // No choice, or the item already shown, leaves the work file as it is and spares a rebuild. Both
  // sides are trimmed, so padding does not count as a difference.
  if (elegido.trimmed().isEmpty() || elegido.trimmed() == actual.trimmed()) return;
  actual = elegido.trimmed();
  Reconstruir();
  Listar();
}

// Old titles are cleared first so that none from another report remains. This heading shows
// today's date rather than a period, then the name from the store's header and the item; the last
// is taken from the label, so the listing must have filled it already.
void Hprecios::FijarTitulosImpresion() {
  LimpiarTitulosImpresion();
  ConfigImpresion& c = ConfigImpresionActual();
  c.Titulos[1] = Titulo() + QStringLiteral(" - [") + Fecha(QString::fromStdString(FechaHoy())) + QStringLiteral("] ");
  c.Titulos[2] = CabeceraAlmacen().NombreObra;
  c.Titulos[3] = lblInsumo()->text();
}

// ---- Opening --------------------------------------------------------------------------------

Hinsumos* MostrarHinsumos() { return MostrarHistorial<Hinsumos>(nullptr); }
// The only history here that takes an opener: Volver can hand control back to that window when
// this one closes.
Hcentros* MostrarHcentros(QWidget* origen) { return MostrarHistorial<Hcentros>(origen); }
Hempleados* MostrarHempleados() { return MostrarHistorial<Hempleados>(nullptr); }
Hproveedores* MostrarHproveedores() { return MostrarHistorial<Hproveedores>(nullptr); }
Hempleados* VentanaHempleadosAbierta() { return VentanaInformeAbierta<Hempleados>(); }
Hproveedores* VentanaHproveedoresAbierta() { return VentanaInformeAbierta<Hproveedores>(); }
Htraslados* MostrarHtraslados() { return MostrarHistorial<Htraslados>(nullptr); }
Htraslados* VentanaHtrasladosAbierta() { return VentanaInformeAbierta<Htraslados>(); }
Hpagos* MostrarHpagos() { return MostrarHistorial<Hpagos>(nullptr); }
Hpagos* VentanaHpagosAbierta() { return VentanaInformeAbierta<Hpagos>(); }
Hprecios* MostrarHprecios() { return MostrarHistorial<Hprecios>(nullptr); }
Hprecios* VentanaHpreciosAbierta() { return VentanaInformeAbierta<Hprecios>(); }
Hinsumos* VentanaHinsumosAbierta() { return VentanaInformeAbierta<Hinsumos>(); }
Hcentros* VentanaHcentrosAbierta() { return VentanaInformeAbierta<Hcentros>(); }

}  // namespace velmara
