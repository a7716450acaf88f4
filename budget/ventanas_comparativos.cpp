/*
 * Builds the budget comparison windows of a warehouse and the menu orders that open them. A menu
 * order goes through Comparar, Planificar or ClickConsumoEquivalente, which settle the budget
 * link, the dates and the recalculation, have a builder write a work file, and then open a window
 * that lists it. Each window's constructor fills a DefinicionInforme with buttons, controls and
 * hooks that choose fields, order and groups of that work file at listing time. The store header
 * is the shared state: it holds the dates and the progress sources, and a source forced for lack
 * of a schedule must be handed back before the header is saved. GenerarEquiv is a dialog opened
 * from the equivalent consumption window, and its choices live in DocumentosEquivalentes rather
 * than in the dialog.
 */
#include "budget/ventanas_comparativos.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>
#include <array>
#include <span>

#include "budget/analisis_reales.h"
#include "budget/archivos_presupuesto.h"
#include "budget/centros_items.h"
#include "budget/consumo_equivalente.h"
#include "budget/documentos_equivalentes.h"
#include "budget/cronograma.h"
#include "budget/enlace_presupuesto.h"
#include "budget/insumos_recursos.h"
#include "budget/presupuesto_real.h"
#include "budget/tabla_codigos.h"
#include "contracts/planilla_pagos.h"
#include "editor/dialogo_fecha.h"
#include "editor/dialogo_periodo.h"
#include "editor/fechas_cronograma.h"
#include "editor/listas_estandar.h"
#include "editor/ventana_calendario.h"
#include "editor/ventana_lista.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/estado_proceso.h"
#include "kernel/fechas.h"
#include "kernel/indices_almacen.h"
#include "kernel/numeros.h"
#include "kernel/permisos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "platform/documentos_escritorio.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "kernel/ventanas_datos.h"
#include "kernel/puerta.h"
#include "platform/cp1252.h"
#include "platform/cuadricula_vista.h"
#include "platform/entorno_ventanas.h"
#include "platform/dialogo_archivo.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/config_impresion.h"
#include "reporting/informe.h"
#include "reporting/menus_informes.h"
#include "reporting/protocolo_informes.h"
#include "shell/ciclo_almacen.h"
#include "shell/menus_logica.h"
#include "shell/tablas_programa.h"
#include "shell/velmaraf.h"
#include "shell/ventana_avance.h"

namespace velmara {

namespace {

// Dates are held as eight-character "YYYYMMDD" text, so that comparing two of them as text also
// puts them in time order; the slashes are put in just for display.
QString Hoy() { return QString::fromStdString(FormatearFecha(FechaHoy(), "/")); }
QString Fecha(const QString& f) { return QString::fromStdString(FormatearFecha(f.toStdString(), "/")); }

// The real-analyses file as the real-analyses window lists it (fields 1 to 13).
const std::vector<CampoListado>& CamposApus() {
  // Each entry gives the first position in the record, counted from 1, the width and the heading.
  // Listings name a field by its place here, also counted from 1: field 6 is {118, 12}, and the
  // next starts at 118 + 12 = 130. Inserting an entry shifts the numbers used in Visibles, Orden
  // and Grupos of ApusReales.
  static const std::vector<CampoListado> c = {
      {1, 9, {" Código "}},
      {11, 90, {" Descripción "}},
      {101, 6, {" Unidad "}},
      {107, 3, {" Grupo "}},
      {110, 8, {" Clasificación "}},
      {118, 12, {" Presupuestado "}, "C", 1},
      {130, 12, {" Proyectado "}, "C", 1},
      {142, 12, {" Avanzado "}, "C", 1},
      {154, 12, {" Consumido "}, "C", 1},
      {166, 10, {" Ro presup "}, "###0.#####", 1},
      {176, 10, {" Ro real "}, "###0.#####", 1},
      {186, 10, {" Centro "}},
      {196, 10, {" Cantidad Obra "}, "C", 1},
  };
  return c;
}
// The same file as the breakdown lists it (fields 1 to 17).
const std::vector<CampoListado>& CamposDesglose() {
  // The centre and the work quantity stand last, as fields 16 and 17, although they come earlier
  // in the record. That leaves quantities at 6 to 10 and money at 11 to 15, so Desglosado can show
  // or hide the money by ending its run of visible fields at 15 or at 10.
  static const std::vector<CampoListado> c = {
      {1, 9, {" Código "}},
      {11, 90, {" Descripción "}},
      {101, 6, {" Unidad "}},
      {107, 3, {" Grupo "}},
      {110, 8, {" Clasificación "}},
      {118, 12, {" Presupuestado "}, "C", 1},
      {130, 12, {" Proyectado "}, "C", 1},
      {142, 12, {" Avanzado "}, "C", 1},
      {154, 12, {" Consumido "}, "C", 1},
      {206, 12, {" Restante "}, "C", 1},
      {218, 12, {" Vlr Presupuestado "}, "V", 1},
      {230, 12, {" Vlr Proyectado "}, "V", 1},
      {242, 12, {" Vlr Avanzado "}, "V", 1},
      {254, 12, {" Vlr Consumido "}, "V", 1},
      {266, 12, {" Vlr Restante "}, "V", 1},
      {186, 10, {" Centro "}},
      {196, 10, {" Cantidad Obra "}, "C", 1},
  };
  return c;
}
// IVC.TMP (fields 1 to 14).
const std::vector<CampoListado>& CamposItems() {
  // From field 6 on, each quantity is followed by its percentage: 6 and 7, 8 and 9, 10 and 11, 12
  // and 13. Field 5, the budgeted amount, has no percentage. ItemVsCen picks its columns by this
  // pairing, and field 14 is the link it appends on demand.
  static const std::vector<CampoListado> c = {
      {1, 9, {" Código "}},
      {11, 90, {" Descripción "}},
      {101, 6, {" Unidad "}},
      {110, 8, {" Clasificación "}},
      {118, 12, {" Presupuestado "}, "C", 1},
      {130, 12, {" Proyectado "}, "C", 1},
      {142, 12, {" (%) Proyectado "}, "%", 1},
      {154, 12, {" Avanzado "}, "C", 1},
      {166, 12, {" (%) Avanzado "}, "%", 1},
      {178, 12, {" Consumido "}, "C", 1},
      {190, 12, {" (%) Consumido "}, "%", 1},
      {202, 12, {" Restante "}, "C", 1},
      {214, 12, {" (%) Restante "}, "%", 1},
      {226, 9, {" Vínculo "}},
  };
  return c;
}
// RVI.TMP (fields 1 to 14).
const std::vector<CampoListado>& CamposRecursos() {
  // One record layout serves two listings of RecsVsIns: the comparison shows fields 6 to 10 and,
  // if asked, the link in 12, while the supply plan shows 11, 13 and 14. Both share the first
  // five.
  static const std::vector<CampoListado> c = {
      {1, 9, {" Código "}},
      {11, 90, {" Descripción "}},
      {101, 6, {" Unidad "}},
      {107, 3, {" Grupo "}},
      {110, 8, {" Clasificación "}},
      {118, 12, {" Presupuestado "}, "C", 1},
      {130, 12, {" Proyectado "}, "C", 1},
      {142, 12, {" Avanzado "}, "C", 1},
      {154, 12, {" Consumido "}, "C", 1},
      {166, 12, {" Restante "}, "C", 1},
      {178, 12, {" Requerido "}, "C", 1},
      {190, 9, {" Vínculo "}},
      {200, 10, {" Precio Neto "}, "V", 1},
      {210, 12, {" Vlr Requerido "}, "V", 1},
  };
  return c;
}
// .CEQ (fields 1 to 5); the description is filled in after the listing.
const std::vector<CampoListado>& CamposEquivalente() {
  // Field 1 is the insumo's code and field 2 the centre's, though both carry the same heading.
  // Field 3 has width 0: it takes no text from the record and just reserves the column that
  // ConsEquiv::Descripciones fills.
  static const std::vector<CampoListado> c = {
      {1, 9, {" Código"}},
      {11, 9, {" Código"}},
      {11, 0, {" Descripción "}},
      {21, 12, {" Consumo Equiv. "}, "C", 1},
      {33, 12, {" Presupuestado "}, "C", 1},
  };
  return c;
}

// A listing of a comparison's work file: one header row, one frozen column.
DefinicionListado ListadoComparativo(const QString& titulo, const QString& ruta, int largo,
                                     const std::vector<CampoListado>& campos) {
  // Sets what the comparisons have in common; the caller still has to give the visible fields, the
  // order and the groups. ConsEquiv also resets the frozen column to 0.
  DefinicionListado l;
  l.Titulo = titulo;
  l.Ruta = ResolverNombre(ruta);
  l.LargoRegistro = largo;
  l.Campos = campos;
  l.ColumnasFijas = 1;
  return l;
}

// The centre heading rows (blank description) get the centre's description, unit and
// "[quantity]"; a centre no longer in the file keeps only its code.
void EncabezadosCentros(Cuadricula& g) {
  // Works on columns 0 to 3 by position, so a listing that uses it has to show fields 1, 2, 3 and
  // 4 first and in that order. If the centres cannot be read the grid stays as it was listed, with
  // bare codes in its headings and no message.
  std::string cen;
  QString error;
  if (!LeerArchivoComparativo(RutasAlmacen().RutaCentros, &cen, &error)) return;
  const TablaCodigos centros(std::move(cen), RegCentro::Largo);
  const DisenoRegistro& d = Diseno(TipoRegistro::Centro);
  for (int r = g.FixedRows(); r < g.Rows(); ++r) {
    // A row with a description is a record of the work file and already complete; the blank ones
    // are the group headings, whose first column holds the centre's code.
    if (!g.TextMatrix(r, 1).trimmed().isEmpty()) continue;
    // The grid holds Unicode and the file Windows-1252 bytes, so the code is converted before the
    // search and the texts found are converted back.
    const std::string_view c = centros.Buscar(ACp1252(g.TextMatrix(r, 0).trimmed()));
    if (c.empty()) continue;
    g.TextMatrix(r, 1, DeCp1252(LeerCampoRecortado(c, d.Campo(RegCentro::Descripcion))));
    g.TextMatrix(r, 2, DeCp1252(LeerCampoRecortado(c, d.Campo(RegCentro::Unidad))));
    g.TextMatrix(r, 3, u'[' + DeCp1252(LeerCampoRecortado(c, d.Campo(RegCentro::Cantidad))) + u']');
  }
}

// What every comparison window is: "Ordenar por..." over the sort buttons, its strip,
// caption, help, listing number and export name, and the buttons that follow its own ones
// (find, print, font, help, from cell `primera` on).
DefinicionInforme DefinicionComparativo(const char* nombre, const QString& caption, const char* tira, int modo,
                                        int anchoMinimo, int ayuda, std::vector<BotonInforme> botones, int primera,
                                        const char* exportacion) {
  // `primera` has to be the number of own buttons plus one, since the four common buttons are
  // appended after them. With three own buttons it is 4, and find, print, font and help take 4, 5,
  // 6 and 7.
  DefinicionInforme d;
  d.Nombre = QString::fromLatin1(nombre);
  d.Caption = caption;
  d.Etiqueta = QStringLiteral("Ordenar por...");
  d.Tira = QString::fromLatin1(tira);
  d.Botones = std::move(botones);
  d.Botones.insert(d.Botones.end(), {BotonBuscarInforme(primera), BotonImprimirInforme(primera + 1),
                                     BotonFuenteInforme(primera + 2), BotonAyudaInforme(primera + 3)});
  d.AnchoMinimo = anchoMinimo;
  d.ContextoAyuda = ayuda;
  d.NumeroListado = modo;
  d.NombreExportacion = QString::fromLatin1(exportacion);
  return d;
}

// "Fecha de Proyección" after button `boton`; Line1 reaches its end.
ControlFranja FechaProyeccion(int boton) {
  ControlFranja c = RotuloFranja(QStringLiteral("Label2"));
  c.TrasBoton = boton;
  c.Separacion = 4;
  c.AlargaLinea = true;
  return c;
}
void MostrarFechaProyeccion(QLabel* l) {
  l->setText(QStringLiteral("Fecha de Proyección ") + Fecha(CabeceraAlmacen().FechaFinComparacion));
}

// A progress source that a budget without a usable schedule forced to the centres' own.
// The header keeps the user's own choice meanwhile, and gets it back when the comparison
// closes: the fallback is never saved, or the choice would be lost once the budget is back.
struct AvanceForzado {
  // Which header field this entry watches. `propia` means something only while `forzado` is set:
  // it is then the value the header had before the fallback replaced it.
  int DatosCabecera::*opcion;
  int propia = 0;
  bool forzado = false;
};
// One entry for each comparison that has a progress source. A field missing from this table would
// still be set to -1 by ForzarAvanceVelmara, but nothing would remember the value it replaced.
std::array<AvanceForzado, 3>& AvancesForzados() {
  static std::array<AvanceForzado, 3> a{{{&DatosCabecera::OpcionAvanceItems},
                                         {&DatosCabecera::OpcionAvanceRecursos},
                                         {&DatosCabecera::OpcionAvanceDesglose}}};
  return a;
}
// A reset of the process state just drops the marks; it does not write `propia` back into the
// header, as DevolverAvancesPropios does.
[[maybe_unused]] const bool kReinicioAvances = EstadoProceso::Registrar(CapaEstado::Ventanas, "avances_forzados", [] {
  for (AvanceForzado& a : AvancesForzados()) a.forzado = false;
});

// The value is remembered the first time only. Comparar forces the source and SinCronograma may
// force it again while the window loads: with a choice of 0, the first call keeps 0 and sets -1,
// and the second must not take that -1 for the user's choice.
void ForzarAvanceVelmara(int DatosCabecera::*opcion) {
  DatosCabecera& c = CabeceraAlmacen();
  for (AvanceForzado& a : AvancesForzados())
    if (a.opcion == opcion && !a.forzado) {
      a.propia = c.*opcion;
      a.forzado = true;
    }
  c.*opcion = -1;
}
// The user chose the source himself: that choice stands.
void SoltarAvanceForzado(int DatosCabecera::*opcion) {
  // Only the mark is dropped. The header keeps its present value, and DevolverAvancesPropios will
  // no longer overwrite it when the window closes.
  for (AvanceForzado& a : AvancesForzados())
    if (a.opcion == opcion) a.forzado = false;
}
// Clearing the mark along with the return makes a second call do nothing, so the ways out of a
// comparison may each call it without checking whether another already did.
void DevolverAvancesPropios() {
  for (AvanceForzado& a : AvancesForzados())
    if (a.forzado) {
      CabeceraAlmacen().*a.opcion = a.propia;
      a.forzado = false;
    }
}
// Writes the store header with the user's own choices in place of the forced ones.
bool GrabarCabeceraComparativo() {
  // Swaps, saves and swaps back. With a choice of 0 under a forced -1, the header holds 0 while it
  // is written and -1 again afterwards, so the window about to open still works with the forced
  // source. The second swap also runs when the write fails, and the caller gets that result.
  DatosCabecera& c = CabeceraAlmacen();
  auto cambiar = [&c] {
    for (AvanceForzado& a : AvancesForzados())
      if (a.forzado) std::swap(c.*a.opcion, a.propia);
  };
  cambiar();
  const bool bien = GrabarCabeceraAlmacen();
  cambiar();
  return bien;
}
// Closing a comparison: the forced sources end with it.
void CerrarComparativo() {
  // The order matters: saving first would put the forced -1 on disk as if the user had chosen it.
  DevolverAvancesPropios();
  GrabarCabeceraAlmacen();
}

// A builder's refusal in its box: a damaged budget's under its own title.
void AvisarErrorComparativo(const QString& error) {
  if (EsTextoPresupuestoDanado(error)) MostrarAviso(AvisoPresupuestoDanado(error));
  else MsgBox(error, Msg::Critico);
}

// A comparison built again from the window (its progress source, its link column): when the
// builder refuses, the user is told and the grid shows no figures, neither the new choice's
// nor those the work file still holds from the last build, whatever lists it again, until a
// build goes through (as the charts draw none once the budget is found damaged).
const char kSinCifras[] = "sinCifras";
// The mark is written after each build, so a successful one also clears what an earlier refusal
// left. It is set before the message box opens, and the grid itself is emptied later, by the hook
// that SinCifrasTrasRechazo adds to the listing.
void ConstruirComparativo(VentanaInforme* v, const std::function<QString()>& generar) {
  const QString error = generar();
  v->setProperty(kSinCifras, !error.isEmpty());
  if (!error.isEmpty()) AvisarErrorComparativo(error);
}
// Wraps the listing hook already in the definition, so it has to be called after CompletarListado
// is assigned; an assignment made later would discard the wrapper. A window without a hook of its
// own, such as ItemVsCen, may use it too, since an empty one is skipped.
void SinCifrasTrasRechazo(VentanaInforme* v) {
  DefinicionInforme& d = v->Definicion();
  d.CompletarListado = [v, completar = std::move(d.CompletarListado)] {
    if (completar) completar();
    if (!v->property(kSinCifras).toBool()) return;
    // What an empty listing shows: the headings and one empty row.
    Cuadricula& g = v->Grilla();
    // The rows are cut first and the one that remains is blanked afterwards, because it still
    // holds the first line of the listing just made.
    g.Rows(g.FixedRows() + 1);
    for (int c = 0; c < g.Cols(); ++c) g.TextMatrix(g.FixedRows(), c, QString());
  };
}

// The progress source of a comparison, kept in the store header: the schedule's planned
// progress or the centres' own; a change builds the comparison again (`generar`) and
// lists it.
ControlFranja OpcionesAvance(VentanaInforme* v, int DatosCabecera::*opcion, int separacion,
                             std::function<QString()> generar) {
  // Builds the pair of options over a header field: 0 is the schedule's progress and any other
  // value the centres' own, which ForzarAvanceVelmara writes as -1. The two entries and the two
  // tooltips go in that same order.
  ControlFranja c;
  c.Tipo = TipoControlFranja::Opciones;
  c.Nombre = QStringLiteral("Option1");
  c.Entradas = {QStringLiteral("Avance ZELTO "), QStringLiteral("Avance VELMARA ")};
  c.Tooltips = {QStringLiteral("Utilizar el avance consignado en el cronograma ZELTO"),
                QStringLiteral("Utilizar el avance indicado para los Centros de Costos")};
  // Gives out a reference to the header's field, so the control and the builders work on one value
  // and no copy has to be kept in step.
  c.Valor = [opcion]() -> int& { return CabeceraAlmacen().*opcion; };
  c.Separacion = separacion;
  c.GuardarAlCambiar = true;
  // The forced mark goes before the build, so that closing the window leaves the source the user
  // has just picked. True is returned after a refused build as well: the listing that follows then
  // shows the empty row instead of old figures.
  c.AlCambiar = [v, opcion, generar = std::move(generar)] {
    SoltarAvanceForzado(opcion);
    ConstruirComparativo(v, generar);
    return true;
  };
  return c;
}

// The budget link usable and a start date of the last progress computation: the schedule
// may be the progress source. Without it the centres' progress is the only one.
bool CronogramaDisponible() {
  // The link is checked first, and the schedule's date is looked at only when the link holds.
  return ValidarPresupuestoAsociado() && ValidarFecha(Cronograma().FechaInicioAvance);
}
// Called before Cargar in the windows that offer the choice, so the options are loaded from a
// header that already says -1. The schedule's option is disabled as well; otherwise the user could
// pick a source that is not there.
void SinCronograma(VentanaInforme& v, int DatosCabecera::*opcion) {
  if (CronogramaDisponible()) return;
  ForzarAvanceVelmara(opcion);
  v.Opcion(QStringLiteral("Option1"), 0)->setEnabled(false);
  v.Opcion(QStringLiteral("Option1"), 1)->setEnabled(true);
}

// Lasts as long as the program and starts unticked. Unlike the money and percentage choices beside
// it, it is not a field of the store header.
int& OpcionVinculoItems() {
  static int v = 0;
  return v;
}

}  // namespace

// ---- Real unit analyses ------------------------------------------------------------------

ApusReales::ApusReales(QWidget* padre) : VentanaInforme({}, padre) {
  // The last two numbers of a sort button are its place in the strip and the listing number it
  // selects: here button 1 gives listing 2 and button 2 gives listing 3. The Listado hook reads
  // that number back to decide the order.
  DefinicionInforme& d = def_ = DefinicionComparativo(
      "ApusReales", CaptionInforme(QStringLiteral("ANALISIS UNITARIOS REALES")), "tools13", 2, 640, 37,
      {BotonOrden(QStringLiteral(" Grupo - Insumo [Ctrl+1] "), 1, 2),
       BotonOrden(QStringLiteral(" Insumo [Ctrl+2] "), 2, 3),
       BotonPropio(QStringLiteral(" Generar presupuesto Zelto "), 3, [this] { GenerarPresupuestoReal(); })},
      4, "APUSREAL");
  d.BotonSegundaFila = 4;
  // Evaluated for a listing, not once in the constructor, so it follows the current listing
  // number. The first four visible fields must stay 1, 2, 3 and 4, the columns that
  // EncabezadosCentros reads and fills.
  d.Listado = [this] {
    DefinicionListado l =
        ListadoComparativo(QStringLiteral(" Análisis Unitarios Reales "), RutasAlmacen().RutaTrabajoApusReales,
                           RegAnalisisReal::Largo, CamposApus());
    l.Visibles = {1, 2, 3, 4, 5, 6, 9, 10, 11};
    // Field 12, the centre, leads both orders because the rows are grouped by it; a group whose
    // records were not adjacent would be split. Listing 2 then sorts by group and code, and the
    // other one by code alone.
    l.Orden = def_.NumeroListado == 2 ? std::vector<int>{12, 4, 1} : std::vector<int>{12, 1};
    l.Grupos = {12};
    return l;
  };
  d.CompletarListado = [this] { EncabezadosCentros(grilla_); };
  d.TituloImpresion = [] { return TituloInforme(8) + QStringLiteral(" [") + Hoy() + u']'; };
  d.AlCerrar = &CerrarComparativo;
  setObjectName(d.Nombre);
}

// Asks for a name, then checks, confirms and writes in that order, so nothing is written until the
// user has agreed to replace an existing budget. `base` has no extension: the test for an existing
// budget adds ".ZLT" to it.
void ApusReales::GenerarPresupuestoReal() {
  QString base = RutaPresupuestoGenerado();
  if (!ElegirArchivo(22, &base, DirectorioDatosActual(), Almacen().AlmacenActual)) return;
  // Kept as soon as a name is accepted, before the checks, so that after a refusal the next
  // attempt starts from the same name.
  RutaPresupuestoGenerado() = base;
  const QString titulo = QStringLiteral("Generar Presupuesto");
  // Another user's budget that this user may not replace is refused before the question.
  if (const QString negativa = NegativaPresupuestoReal(base); !negativa.isEmpty()) {
    MsgBox(negativa, Msg::Critico, titulo);
    return;
  }
  if (ExisteArchivo(ResolverNombre(base + QStringLiteral(".ZLT"))) &&
      MsgBox(QStringLiteral("Ya existe un presupuesto con el nombre indicado, desea reemplazarlo?"),
             Msg::SiNo | Msg::Pregunta, QStringLiteral("Reemplazar Presupuesto")) != RespSi)
    return;
  const ResultadoPresupuestoReal r = EscribirPresupuestoReal(base);
  // Warnings may come with a successful result or with an error, so they are shown first in both
  // cases.
  for (const QString& aviso : r.avisos) MsgBox(aviso, Msg::Exclamacion, titulo);
  if (!r.error.isEmpty()) {
    MsgBox(r.error, Msg::Critico, titulo);
    return;
  }
  MsgBox(QStringLiteral("VELMARA generó el presupuesto ") + base, Msg::Informacion, titulo);
}

// Buttons are counted from 1 by imgTool and from 0 by tabla(), so button 3 is entry 2. A place is
// 63 pixels wide plus a gap of 4. The shift of 67 is added to the present position, so it counts
// on the table still holding its starting places.
void ApusReales::DisponerControles() {
  // One empty place before button 3.
  BotonHerramienta& b3 = tabla()[2];
  b3.left += 63 + 4;
  imgTool(3)->move(b3.left, b3.top);
  Line1()->setGeometry(Label1()->x(), Line1()->y(), b3.left + 63 - Label1()->x(), 2);
}

// ---- Breakdown -----------------------------------------------------------------------------

Desglosado::Desglosado(QWidget* padre) : VentanaInforme({}, padre) {
  // Shares the work file and the builder of the real analyses with ApusReales, but lists it with
  // fields of its own and lets the user change the progress source. Its listing numbers are 57 and
  // 58.
  DefinicionInforme& d = def_ =
      DefinicionComparativo("Desglosado", CaptionInforme(TituloInforme(21)), "tools13", 57, 640, 37,
                            {BotonOrden(QStringLiteral(" Grupo - Insumo [Ctrl+1] "), 1, 57),
                             BotonOrden(QStringLiteral(" Insumo [Ctrl+2] "), 2, 58),
                             BotonPropio(QStringLiteral(" Generar presupuesto Zelto "), 3, {})},
                            4, "DESGLOSA");
  // Hidden, not removed: it keeps place 3, so the common buttons stay at 4 to 7 and the money box
  // can be placed after button 7, the help.
  d.Botones[2].Visible = false;
  d.BotonSegundaFila = 4;
  ControlFranja dinero = CasillaDinero(&OpcionesInformes::DineroDesglosado);
  dinero.Tooltip = QStringLiteral("Mostrar Dineros");
  dinero.TrasBoton = 7;
  d.Controles = {FechaProyeccion(2), OpcionesAvance(this, &DatosCabecera::OpcionAvanceDesglose, 40, &GenerarAnalisisReales),
                 dinero};
  d.Listado = [this] {
    DefinicionListado l =
        ListadoComparativo(QStringLiteral(" Desglose de Consumos y Restantes "), RutasAlmacen().RutaTrabajoApusReales,
                           RegAnalisisReal::Largo, CamposDesglose());
    // Ten fields without money, fifteen with it. The centre, field 16, stays out of the columns in
    // both cases, yet it is what the rows are sorted and grouped by; its code shows in the heading
    // rows.
    for (int f = 1; f <= (chkDinero()->isChecked() ? 15 : 10); ++f) l.Visibles.push_back(f);
    l.Orden = def_.NumeroListado == 57 ? std::vector<int>{16, 4, 1} : std::vector<int>{16, 1};
    l.Grupos = {16};
    return l;
  };
  d.CompletarListado = [this] { EncabezadosCentros(grilla_); };
  d.TituloImpresion = [] { return TituloInforme(21) + QStringLiteral(" [") + Hoy() + u']'; };
  d.AlCerrar = &CerrarComparativo;
  SinCifrasTrasRechazo(this);
  setObjectName(d.Nombre);
}

// The projection date, the progress source and the right to see prices are settled before Cargar,
// since the first listing already depends on them.
void Desglosado::CargarDesglosado() {
  setProperty(kSinCifras, false);  // opened on a comparison just built
  MostrarFechaProyeccion(Label2());
  SinCronograma(*this, &DatosCabecera::OpcionAvanceDesglose);
  // Without the right to see prices the option behind the box is set to 0 and the box is disabled,
  // so a choice left from an earlier opening does not bring the money columns back.
  if (!TieneDerecho(AreaInformesAlmacen, DerechoVerPrecios)) {
    OpcionesVentanasInforme().DineroDesglosado = 0;
    chkDinero()->setEnabled(false);
  }
  Cargar();
}

// ---- Cost centres versus items ------------------------------------------------------------

ItemVsCen::ItemVsCen(QWidget* padre) : VentanaInforme({}, padre) {
  DefinicionInforme& d = def_ = DefinicionComparativo(
      "ItemVsCen", CaptionInforme(QStringLiteral("COMPARATIVO CENTROS DE COSTOS vs ITEMS")), "tools11", 22, 710, 36,
      {BotonOrden(QStringLiteral(" Centro [Ctrl+1] "), 1, 22),
       BotonOrden(QStringLiteral(" Clasificación [Ctrl+2] "), 2, 23)},
      3, "ITEVSCEN");
  d.BotonSegundaFila = 3;
  // Money and percentages: never both off (the other one comes back); the link column.
  auto casilla = [this](int i, const char* texto, std::function<int&()> valor) {
    // Makes one of the three boxes of the strip, bound to the value that `valor` returns. Only
    // boxes 1 and 2 get a change hook, because the link column may be on or off regardless of the
    // others.
    ControlFranja c = CasillaFranja(QStringLiteral("Check%1").arg(i), QString::fromUtf8(texto), nullptr);
    c.Valor = std::move(valor);
    c.GuardarAlCambiar = true;
    if (i <= 2)
      c.AlCambiar = [this, i] {
        // With only "&Dinero" ticked, unticking it finds both boxes off, so "&Porcentaje" is
        // ticked and stored. The box changed from code is saved explicitly through GuardarControl,
        // since the user's click concerned the other one.
        if (!Check(1)->isChecked() && !Check(2)->isChecked()) {
          QCheckBox* otra = Check(i == 1 ? 2 : 1);
          otra->setChecked(true);
          GuardarControl(size_t(i == 1 ? 2 : 1));
        }
        return true;
      };
    return c;
  };
  // The order counts: the date label is entry 0, so boxes 1 and 2 are entries 1 and 2, the same
  // numbers the change hook passes to GuardarControl.
  d.Controles = {FechaProyeccion(2),
                 casilla(1, "&Dinero", []() -> int& { return CabeceraAlmacen().OpcionDineroItems; }),
                 casilla(2, "&Porcentaje", []() -> int& { return CabeceraAlmacen().OpcionPorcentajeItems; }),
                 casilla(3, "&Vínculo ", &OpcionVinculoItems),
                 OpcionesAvance(this, &DatosCabecera::OpcionAvanceItems, 32, &GenerarCentrosVsItems)};
  d.Listado = [this] {
    // The boxes decide the columns after the first four. Money alone gives 5, 6, 8, 10 and 12;
    // percentages alone give 5, 7, 9, 11 and 13; both give 5 to 13. Totals are asked for amounts
    // only, as adding up percentages of different centres would mean nothing.
    const bool dinero = Check(1)->isChecked(), porcentaje = Check(2)->isChecked();
    DefinicionListado l =
        ListadoComparativo(QStringLiteral(" Comparativo Centros de Costos vs Items "),
                           RutasAlmacen().RutaTrabajoItemsCentros, RegCentroVsItem::Largo, CamposItems());
    l.Visibles = {1, 2, 3, 4};
    if (dinero && porcentaje) {
      l.Visibles.insert(l.Visibles.end(), {5, 6, 7, 8, 9, 10, 11, 12, 13});
      l.Totales = {5, 6, 8, 10, 12};
    } else if (dinero) {
      l.Visibles.insert(l.Visibles.end(), {5, 6, 8, 10, 12});
      l.Totales = {5, 6, 8, 10, 12};
    } else {
      l.Visibles.insert(l.Visibles.end(), {5, 7, 9, 11, 13});
    }
    if (Check(3)->isChecked()) l.Visibles.push_back(14);
    // The centre's code and, with "&Vínculo ", the budget item it names go out as text.
    ConfigImpresionActual().ColumnasTexto = ColumnasTextoCampos(l.Visibles, {1, 14});
    l.Subtotales = true;
    if (def_.NumeroListado == 22) {
      l.Orden = {1};
    } else {
      // Sorting by classification first keeps the centres of one classification together, which
      // grouping by field 4 needs. The grand total is asked for in this order only.
      l.Orden = {4, 1};
      l.Grupos = {4};
      l.TotalGeneral = true;
    }
    return l;
  };
  d.Profundizar = [this] { MarcarCentro(); };
  // The source is read when the title is made, so the printed heading follows the option in force,
  // a forced one included: -1 prints "[Ejecutado VELMARA]".
  d.TituloImpresion = [] {
    return TituloInforme(9) + QStringLiteral(" [") + Hoy() + u']' +
           (CabeceraAlmacen().OpcionAvanceItems != 0 ? QStringLiteral("-[Ejecutado VELMARA]")
                                                     : QStringLiteral("-[Avance ZELTO]"));
  };
  d.AlCerrar = &CerrarComparativo;
  SinCifrasTrasRechazo(this);
  setObjectName(d.Nombre);
}

void ItemVsCen::CargarItemVsCen() {
  setProperty(kSinCifras, false);  // opened on a comparison just built
  DatosCabecera& c = CabeceraAlmacen();
  MostrarFechaProyeccion(Label2());
  // Money shows unless only the percentages were chosen.
  if (c.OpcionPorcentajeItems == 0) c.OpcionDineroItems = -1;
  SinCronograma(*this, &DatosCabecera::OpcionAvanceItems);
  Cargar();
}

// The base class goes first, so that whatever it puts in titles 2 and 3 is cleared afterwards; the
// other titles stay as it left them.
void ItemVsCen::FijarTitulosImpresion() {
  VentanaInforme::FijarTitulosImpresion();
  ConfigImpresion& c = ConfigImpresionActual();
  c.Titulos[2].clear();
  c.Titulos[3].clear();
}

// The chosen centre gets the user's mark ("M" at 299), every other centre a blank there;
// only that byte of each record is written. Then its history.
void ItemVsCen::MarcarCentro() {
  // Takes the centre from the first column of the current row. The centres are read again here, so
  // the position found is that of the file as it is now, not as it was when the comparison was
  // built. A code no longer there ends the method without a message.
  const QString codigo = grilla_.TextMatrix(grilla_.Row(), 0).trimmed();
  if (codigo.isEmpty()) return;
  const QString ruta = ResolverNombre(RutasAlmacen().RutaCentros);
  std::string cen;
  QString error;
  if (!LeerArchivoComparativo(ruta, &cen, &error)) {
    MsgBox(error, Msg::Critico);
    return;
  }
  const TablaCodigos centros(std::move(cen), RegCentro::Largo);
  const int64_t elegido = centros.Numero(ACp1252(codigo));
  if (elegido < 0) return;
  // Numero counts from 0 and is negative when the code is absent, while the record to mark is
  // counted from 1: the third centre is found as 2 and marked as record 3.
  const ResultadoTransaccion r = MarcarCentroHistorial(elegido + 1);
  if (!r.Correcto) {
    MsgBox(r.Mensaje(), Msg::Critico);
    return;
  }
  // Reached only when the mark was written, because the history is opened for the centre that
  // carries it. The hook may be unset, and then the user is told that the function is not
  // available.
  if (EnganchesInforme().AbrirHistorial) EnganchesInforme().AbrirHistorial(QStringLiteral("IVSC"));
  else AvisarNoDisponible();
}

void ItemVsCen::DisponerControles() {
  // The three check boxes in a column within the strip's height.
  const QLabel* etiqueta = Label2();
  // A third of the height left under the label's top, but at least 16 pixels: with 60 pixels left
  // each box gets 20, and with 30 it gets 16 instead of 10, so the column may then reach below the
  // strip.
  const int alto = std::max(16, (def_.AltoFranja - etiqueta->y()) / 3);
  int y = etiqueta->y(), ancho = 0;
  const int x = etiqueta->x() + etiqueta->width() + 40;
  for (int i = 1; i <= 3; ++i) {
    QCheckBox* c = Check(i);
    c->setGeometry(x, y, c->width(), alto);
    y += alto;
    ancho = std::max(ancho, c->width());
  }
  // Both options share a parent widget, so moving it moves the pair. It goes 32 pixels to the
  // right of the widest box, which is known only after the loop.
  QWidget* opciones = Opcion(QStringLiteral("Option1"), 0)->parentWidget();
  opciones->move(x + ancho + 32, etiqueta->y());
}

// ---- Resources versus insumos and the supply plan ---------------------------------------

int& ModoPlanSuministros() {
  // Tells RecsVsIns what to be: 0 for the comparison, anything else for the supply plan. The
  // constructor copies it into plan_, so it has to be set before the window is created; Comparar
  // sets 0 and Planificar -1.
  static int v = 0;
  return v;
}
// The value behind the link box of RecsVsIns. It lasts while the program runs, outside the store
// header, and a tick is stored as 1.
int& MostrarVinculoRecursos() {
  static int v = 0;
  return v;
}

// One class for two windows, with plan_ fixed for the life of each. The listing numbers do not
// overlap: 36 to 38 for the comparison and 39 to 41 for the plan, so a number tells both the
// window and the order.
RecsVsIns::RecsVsIns(QWidget* padre) : VentanaInforme({}, padre), plan_(ModoPlanSuministros() != 0) {
  const int titulo = plan_ ? 20 : 8, modo = plan_ ? 39 : 36;
  DefinicionInforme& d = def_ =
      DefinicionComparativo("RecsVsIns", CaptionInforme(TituloInforme(titulo)), "tools10", modo, 770, plan_ ? 38 : 35,
                            {BotonOrden(QStringLiteral(" Grupo - Insumo [Ctrl+1] "), 1, modo),
                             BotonOrden(QStringLiteral(" Grupo - Clf - Insumo [Ctrl+2] "), 2, modo + 1),
                             BotonOrden(QStringLiteral(" Insumo [Ctrl+3] "), 3, modo + 2)},
                            4, "RECVSINS");
  d.BotonSegundaFila = 4;
  // The link column or the progress source build the comparison again.
  ControlFranja vinculo = CasillaFranja(QStringLiteral("Check3"), QStringLiteral("&Vínculo "), nullptr);
  vinculo.Valor = &MostrarVinculoRecursos;
  vinculo.ValorMarcado = 1;
  vinculo.Separacion = 40;
  vinculo.GuardarAlCambiar = true;
  // The box rebuilds the work file as well as the listing. A refusal therefore goes through
  // ConstruirComparativo, which leaves the grid without figures.
  vinculo.AlCambiar = [this] {
    ConstruirComparativo(this, &GenerarInsumosVsRecursos);
    return true;
  };
  d.Controles = {FechaProyeccion(3), vinculo,
                 OpcionesAvance(this, &DatosCabecera::OpcionAvanceRecursos, 32, &GenerarInsumosVsRecursos)};
  d.Listado = [this, modo] {
    DefinicionListado l = ListadoComparativo(
        plan_ ? QStringLiteral(" Plan de Suministros ") : QStringLiteral(" Comparativo Insumos vs Recursos "),
        RutasAlmacen().RutaTrabajoRecursosInsumos, RegInsumoVsRecurso::Largo, CamposRecursos());
    // The offset from the window's first number gives the order for both windows: button 3 of the
    // plan selects 41, and 41 - 39 = 2, as does 38 - 36 in the comparison.
    const int n = def_.NumeroListado - modo;  // 0, 1, 2: the three orders
    // Field 2 closes all three orders, so insumos are sorted by description, not by code. The
    // second order puts the group before the classification and makes its groups by
    // classification.
    if (n == 0)
      l.Orden = {4, 2}, l.Grupos = {4};
    else if (n == 1)
      l.Orden = {4, 5, 2}, l.Grupos = {5};
    else
      l.Orden = {2};
    // The plan shows the required quantity, the net price and their value, and totals the value
    // alone, since quantities in different units do not add up.
    if (plan_) {
      l.Visibles = {1, 2, 3, 4, 5, 11, 13, 14};
      l.Totales = {14};
      l.Subtotales = n != 2;  // the third order has no groups
      l.TotalGeneral = n != 2;
    } else {
      l.Visibles = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
      // The link goes at the end, which keeps the budgeted quantity in column 5 and the consumed
      // one in column 8, where the marking hook looks for them.
      if (Check3()->isChecked()) l.Visibles.push_back(12);
    }
    // The insumo's code and the budget resource it names go out as text.
    ConfigImpresionActual().ColumnasTexto = ColumnasTextoCampos(l.Visibles, {1, 12});
    return l;
  };
  // Consumption above the budget is marked.
  d.CompletarListado = [this] {
    // The plan has just eight columns, 0 to 7, and column 5 holds the required quantity there, so
    // the comparison below makes sense in the other window alone.
    if (plan_) return;
    for (int r = grilla_.FixedRows(); r < grilla_.Rows(); ++r) {
      const QString consumido = grilla_.TextMatrix(r, 8);
      // Both cells are turned into numbers before comparing, as text would put 9 above 10. A
      // consumption of 12 against a budget of 10 becomes "(*) 12", while equal figures are left
      // unmarked.
      if (ConvertirEnNumero(consumido) > ConvertirEnNumero(grilla_.TextMatrix(r, 5)))
        grilla_.TextMatrix(r, 8, QStringLiteral("(*) ") + consumido);
    }
  };
  // Heading and total rows have no group.
  d.Profundizar = [this] {
    if (grilla_.TextMatrix(grilla_.Row(), 3).trimmed().isEmpty()) return;
    AbrirEditorFila(AreaInsumos, QStringLiteral("INSUMOS"), VentanaInsumos, RutasAlmacen().RutaInsumos);
  };
  d.TituloImpresion = [this, titulo] {
    QString t = TituloInforme(titulo) + QStringLiteral(" - ") + CabeceraAlmacen().NombreObra + u' ' +
                Fecha(CabeceraAlmacen().FechaFinComparacion);
    if (!plan_)
      t += CabeceraAlmacen().OpcionAvanceRecursos != 0 ? QStringLiteral("-[Ejecutado VELMARA]")
                                                         : QStringLiteral("-[Avance ZELTO]");
    return t;
  };
  d.AlCerrar = &CerrarComparativo;
  SinCifrasTrasRechazo(this);
  setObjectName(d.Nombre);
}

void RecsVsIns::CargarRecsVsIns() {
  setProperty(kSinCifras, false);  // opened on a comparison just built
  MostrarFechaProyeccion(Label2());
  // The plan hides the parent of the two options, and so both at once. Only the comparison looks
  // for a usable schedule here: Planificar has already refused to go on without one.
  if (plan_) {
    // The plan has no progress source and no link column.
    Opcion(QStringLiteral("Option1"), 0)->parentWidget()->hide();
    Check3()->hide();
    Check3()->setChecked(false);
  } else {
    SinCronograma(*this, &DatosCabecera::OpcionAvanceRecursos);
  }
  Cargar();
}

void RecsVsIns::FijarTitulosImpresion() {
  VentanaInforme::FijarTitulosImpresion();
  ConfigImpresion& c = ConfigImpresionActual();
  c.Titulos[2].clear();
  c.Titulos[3].clear();
}

// ---- Equivalent consumption -----------------------------------------------------------------

namespace {

// A pick list beside the dialog, starting where the user left it last time.
ResultadoVentana MostrarJunto(const ListaColumnaEditor& l, QWidget* w, PosicionLista& posicion,
                              std::function<void(const QString&)> retorno) {
  // Opens the list at the first row and line kept in `posicion` and stores where it was left when
  // it closes, whatever the answer was. The chosen code arrives through `retorno`, not through the
  // result.
  ParametrosVentana p = ParametrosDeLista(l, QPoint(w->x(), w->y()));
  p.PrimerRegistroVentana = posicion.Primero;
  p.RenglonActualVentana = posicion.Renglon;
  p.EtiquetaRetornoVentana = std::move(retorno);
  const ResultadoVentana r = MostrarListaInforme(p, w);
  posicion = {r.PrimerRegistroVentana, r.RenglonActualVentana};
  return r;
}

QString PeriodoEquivalente() {
  const DatosCabecera& c = CabeceraAlmacen();
  return Fecha(c.DesdeConsumoEquivalente) + QStringLiteral(" - ") + Fecha(c.HastaConsumoEquivalente);
}
}  // namespace

ConsEquiv::ConsEquiv(QWidget* padre) : VentanaInforme({}, padre) {
  // Five own buttons, so the common ones start at 6. There is no AlCerrar hook here because this
  // report has no progress source that could have been forced.
  DefinicionInforme& d = def_ = DefinicionComparativo(
      "ConsEquiv", CaptionInforme(QStringLiteral(" Consumo Equivalente")), "tools29", 80, 570, 29,
      {BotonOrden(QStringLiteral(" Insumo [Ctrl+1] "), 1, 80), BotonOrden(QStringLiteral(" Centro [Ctrl+2] "), 2, 81),
       BotonPropio(QStringLiteral(" Período de Consulta [Ctrl+I] "), 3, [this] { CambiarPeriodo(); }),
       BotonPropio(QStringLiteral(" Elegir Insumos [Ctrl+Tab] "), 4, [this] { ElegirInsumosEquivalentes(); }),
       BotonPropio(QStringLiteral(" Generar Entradas y Salidas "), 5,
                   [this] {
                     // The dialog lives on the stack and ends with the call; what was chosen in it
                     // stays in DocumentosEquivalentes and is there the next time it opens.
                     GenerarEquiv g(this);
                     EjecutarDialogo(g);
                   })},
      6, "CONSUEQU");
  d.BotonSegundaFila = 5;
  d.Controles = {RotuloFranja(QStringLiteral("lblPeriodo"))};
  d.Listado = [this] {
    DefinicionListado l =
        ListadoComparativo(QStringLiteral(" Consumo Equivalente"), RutasAlmacen().RutaConsumoEquivalente,
                           RegConsumoEquivalente::Largo, CamposEquivalente());
    l.ColumnasFijas = 0;
    // The grouping code is put last among the visible fields: 1, the insumo, in listing 80, and 2,
    // the centre, in the other. Descripciones uses that last column to tell records from headings
    // and then removes it. The equivalent consumption is totalled only by insumo, where the
    // figures of a group share one unit.
    if (def_.NumeroListado == 80) {
      l.Orden = {1, 2};
      l.Grupos = {1};
      l.Subtotales = true;
      l.Visibles = {2, 3, 4, 5, 1};
      l.Totales = {4};
    } else {
      l.Orden = {2, 1};
      l.Grupos = {2};
      l.Visibles = {1, 3, 4, 5, 2};
    }
    // Both codes go out as text, wherever the order puts them.
    ConfigImpresionActual().ColumnasTexto = ColumnasTextoCampos(l.Visibles, {1, 2});
    return l;
  };
  d.CompletarListado = [this] { Descripciones(); };
  d.TituloImpresion = [this] { return def_.Caption; };
  setObjectName(d.Nombre);
}

// Record rows get the description of the code in their first column, headings that of
// their group: a centre's description, or an insumo's with its unit in brackets. Then the
// group column goes.
void ConsEquiv::Descripciones() {
  // Both files have to be read before any row is changed; if either fails, the grid keeps the
  // listing as it came, without descriptions and with the group column.
  std::string isu, cen;
  QString error;
  if (!LeerArchivoComparativo(RutasAlmacen().RutaInsumos, &isu, &error) ||
      !LeerArchivoComparativo(RutasAlmacen().RutaCentros, &cen, &error))
    return;
  const TablaCodigos insumos(std::move(isu), RegInsumo::Largo), centros(std::move(cen), RegCentro::Largo);
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);
  const bool porInsumo = def_.NumeroListado == 80;
  for (int r = grilla_.FixedRows(); r < grilla_.Rows(); ++r) {
    const QString primero = grilla_.TextMatrix(r, 0).trimmed();
    if (primero.isEmpty()) continue;
    // The last column holds the grouping code on record rows and is blank on headings, so it tells
    // the two kinds apart.
    const bool registro = !grilla_.TextMatrix(r, 4).trimmed().isEmpty();
    const std::string codigo = ACp1252(primero);
    // In the order by insumo, records show a centre and headings an insumo; in the order by centre
    // it is the other way round. A centre is therefore due when both flags are true (a record by
    // insumo) or both false (a heading by centre), and an insumo in the two mixed cases.
    if (registro == porInsumo) {
      const std::string_view c = centros.Buscar(codigo);
      grilla_.TextMatrix(r, 1, c.empty() ? QString() : DeCp1252(LeerCampoRecortado(c, dc.Campo(RegCentro::Descripcion))));
    } else {
      const std::string_view i = insumos.Buscar(codigo);
      grilla_.TextMatrix(r, 1, i.empty() ? QString()
                                         : DeCp1252(LeerCampoRecortado(i, di.Campo(RegInsumo::Descripcion))) +
                                               QStringLiteral(" [") +
                                               DeCp1252(LeerCampoRecortado(i, di.Campo(RegInsumo::Unidad))) + u']');
    }
  }
  // Done after the loop, which still needs the column to recognise the records.
  grilla_.Cols(grilla_.Cols() - 1);
}

// The label gets its text before Cargar because DisponerControles measures it to find where the
// second row of buttons starts.
void ConsEquiv::CargarConsEquiv() {
  lblPeriodo()->setText(PeriodoEquivalente());
  Cargar();
}

// Used after a change of period or of chosen insumos. A failed build is reported and the grid is
// listed again all the same; the focus then returns to the grid from the button or dialog that had
// it.
void ConsEquiv::Reconstruir() {
  const ResultadoConsumoEquivalente r = GenerarConsumoEquivalente();
  if (!r.error.isEmpty()) MsgBox(r.error, Msg::Critico);
  Listar();
  vista_->setFocus();
}

void ConsEquiv::CambiarPeriodo() {
  // The period travels as "YYYYMMDD-YYYYMMDD": the first eight characters are the start and the
  // last eight the end. Cancelling leaves the header as it was; otherwise the new period is saved
  // before the rebuild, which works from the header.
  DatosCabecera& c = CabeceraAlmacen();
  const ResultadoPeriodo r =
      PedirPeriodo(c.DesdeConsumoEquivalente + u'-' + c.HastaConsumoEquivalente, false, this);
  if (r.DialogoAceptado == 0) return;
  c.DesdeConsumoEquivalente = r.PeriodoElegido.left(8);
  c.HastaConsumoEquivalente = r.PeriodoElegido.right(8);
  GrabarCabeceraAlmacen();
  lblPeriodo()->setText(PeriodoEquivalente());
  Reconstruir();
}

void ConsEquiv::ElegirInsumosEquivalentes() {
  // The insumos' standard list, with the position of the in-use mark added so the user can tick
  // several. The report is rebuilt only when ElegirMarcados answers true.
  ListaColumnaEditor l = ListaDelCatalogo(ListaEstandar::Insumos);
  l.NumeroVentana = 32;
  l.PosicionMarca = RegInsumo::PosMarcaEnUso;
  if (ElegirMarcados(l, this, &ValoresInformes().VentanaInsumos)) Reconstruir();
}

void ConsEquiv::FijarTitulosImpresion() {
  // Titles 2 and 3 are set after the base class, so the name and the owner of the work replace
  // whatever it put there.
  VentanaInforme::FijarTitulosImpresion();
  ConfigImpresion& c = ConfigImpresionActual();
  c.Titulos[2] = CabeceraAlmacen().NombreObra;
  c.Titulos[3] = CabeceraAlmacen().PropietarioObra;
}

void ConsEquiv::DisponerControles() {
  QLabel* periodo = lblPeriodo();
  // The label is fitted to its text first, since its height centres it in the 27 pixels of the row
  // and its width decides where the buttons beside it begin.
  periodo->adjustSize();
  std::vector<BotonHerramienta>& t = tabla();
  periodo->move(Label1()->x(), t[4].top + (27 - periodo->height()) / 2);
  // The sort buttons, a gap, then period and insumos; the second row after the period label.
  for (int i = 2; i < 4; ++i) {
    t[size_t(i)].left += 63 + 4;
    imgTool(i + 1)->move(t[size_t(i)].left, t[size_t(i)].top);
  }
  // The second row starts after the label or at its usual place, whichever is further right: a
  // label at 10 that is 200 wide gives 218. Each later button follows 67 pixels on, counted from
  // here, so their spacing does not depend on where they were.
  const int segunda = std::max(t[4].left, periodo->x() + periodo->width() + 8);
  for (size_t i = 4; i < t.size(); ++i) {
    t[i].left = segunda + int(i - 4) * (63 + 4);
    imgTool(int(i) + 1)->move(t[i].left, t[i].top);
  }
  Line1()->setGeometry(Label1()->x(), Line1()->y(), t[3].left + 63 + 10 - Label1()->x(), 2);
  // The window may not become narrower than its last button. There are nine, so the last starts at
  // segunda + 4 * 67: with 218 that is 486, and 486 + 75 = 561 leaves the minimum at 570, while a
  // start of 240 raises it to 583.
  def_.AnchoMinimo = std::max(def_.AnchoMinimo, t.back().left + 63 + 12);
}

// ---- Equivalent documents ----------------------------------------------------------------

namespace {
const QString kTituloGenerar = QStringLiteral("Generar Documentos");

// The record of the code in a master file through its index; empty when absent.
std::string RegistroMaestro(const IndiceCodigos& indice, const QString& ruta, int largo, std::string_view codigo) {
  // Record numbers start at 1, so 0 or less means the code is not in the index. A record that
  // cannot be read also gives an empty string, and callers treat both cases alike.
  std::string reg;
  const NumeroRegistro n = IndiceBuscarCodigo(indice, codigo);
  if (n <= 0 || !LeerRegistro(ruta, largo, n, &reg)) return {};
  return reg;
}
QString CampoTexto(std::string_view reg, const DisenoRegistro& d, int k) {
  return DeCp1252(RecortarEspacios(LeerCampo(reg, d.Campo(k))));
}

}  // namespace

GenerarEquiv::GenerarEquiv(QWidget* padre) : QDialog(padre) {
  setWindowTitle(kTituloGenerar);
  setObjectName(QStringLiteral("GenerarEquiv"));
  auto* grid = new QGridLayout;
  // The place in this list is the index used throughout the class for cmdVentana_ and valores_: 0
  // centres, 1 supplier, 2 employee, 3 date.
  const char* filas[4] = {"Centros de Costos", "Proveedor", "Empleado ", "Fecha "};
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(new QLabel(QString::fromUtf8(filas[i]), this), i, 0);
    cmdVentana_[i] = new QPushButton(QStringLiteral(">>"), this);
    // Qt makes the push buttons of a dialog auto-default, so Enter on a focused ">>" would press
    // it. With that off, Enter goes to "&Generar", the default button.
    cmdVentana_[i]->setAutoDefault(false);
    cmdVentana_[i]->setFixedWidth(cmdVentana_[i]->fontMetrics().horizontalAdvance(QStringLiteral(">>")) + 16);
    grid->addWidget(cmdVentana_[i], i, 1);
    valores_[i] = new QLabel(this);
    // Bold through the font, not a style sheet, so that the label measures its text in the
    // font it draws with from the start.
    valores_[i]->setStyleSheet(QStringLiteral("color: blue;"));
    QFont negrita = valores_[i]->font();
    negrita.setBold(true);
    valores_[i]->setFont(negrita);
    valores_[i]->setMinimumWidth(valores_[i]->fontMetrics().horizontalAdvance(QString(40, u'M')) / 2);
    grid->addWidget(valores_[i], i, 2);
  }
  grid->setColumnStretch(2, 1);
  ConectarOrden(cmdVentana_[0], QStringLiteral("GenerarEquiv|Centros"), [this] { ElegirCentrosEquivalentes(); });
  ConectarOrden(cmdVentana_[1], QStringLiteral("GenerarEquiv|Proveedor"), [this] { ElegirProveedorEquivalente(); });
  ConectarOrden(cmdVentana_[2], QStringLiteral("GenerarEquiv|Empleado"), [this] { ElegirEmpleadoEquivalente(); });
  ConectarOrden(cmdVentana_[3], QStringLiteral("GenerarEquiv|Fecha"), [this] { VentanaFecha(); });
  auto* generar = new QPushButton(QStringLiteral("&Generar"), this);
  auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
  generar->setDefault(true);
  ConectarOrden(generar, QStringLiteral("GenerarEquiv|Generar"), [this] { Generar(); });
  ConectarOrden(cerrar, QStringLiteral("GenerarEquiv|Cerrar"), this, &QDialog::reject);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(generar);
  botones->addWidget(cerrar);
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(grid);
  todo->addSpacing(8);
  todo->addLayout(botones);
  ValoresDocumentosEquivalentes& v = DocumentosEquivalentes();
  // Today is proposed only when no date was chosen before. ActualizarDatos comes next, with the
  // layout already in place, because it also fixes the dialog's size, which has to be known before
  // centring.
  if (v.FechaDocumentosEquivalentes.empty()) v.FechaDocumentosEquivalentes = FechaHoy();
  ActualizarDatos();
  adjustSize();
  CentrarFormulario(this);
}

// Only a plain F1 is taken for help; the other keys go on to QDialog, which handles Escape and
// Enter.
void GenerarEquiv::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
    MostrarAyuda(0, objectName());
    return;
  }
  QDialog::keyPressEvent(e);
}

void GenerarEquiv::ActualizarDatos() {
  // The labels are rebuilt from the shared values and the work file of centres, not from what the
  // dialog's controls hold, so one call after any choice brings the four of them up to date.
  const int n = ContarCentrosElegidos();
  valores_[0]->setText(n > 0 ? QString::number(n) + QStringLiteral(" Centros elegidos") : QStringLiteral("Elija los Centros"));
  const ValoresDocumentosEquivalentes& v = DocumentosEquivalentes();
  const TablaRutasAlmacen& ra = RutasAlmacen();
  // A stored code no longer in its file leaves the label as it was.
  if (RecortarEspacios(v.ProveedorEquivalente).empty()) {
    valores_[1]->setText(QStringLiteral("Elija un Proveedor"));
  } else {
    const std::string reg = RegistroMaestro(IndicesAlmacen().IndiceProveedores, ra.RutaProveedores,
                                            RegProveedor::Largo, v.ProveedorEquivalente);
    if (!reg.empty())
      valores_[1]->setText(u'[' + DeCp1252(v.ProveedorEquivalente) + QStringLiteral("] ") +
                           CampoTexto(reg, Diseno(TipoRegistro::Proveedor), RegProveedor::Empresa));
  }
  if (RecortarEspacios(v.EmpleadoEquivalente).empty()) {
    valores_[2]->setText(QStringLiteral("Elija un Empleado"));
  } else {
    const std::string reg = RegistroMaestro(IndicesAlmacen().IndiceEmpleados, ra.RutaEmpleados, RegEmpleado::Largo,
                                            v.EmpleadoEquivalente);
    const DisenoRegistro& d = Diseno(TipoRegistro::Empleado);
    if (!reg.empty())
      valores_[2]->setText(u'[' + DeCp1252(v.EmpleadoEquivalente) + QStringLiteral("] ") +
                           CampoTexto(reg, d, RegEmpleado::Nombres) + u' ' + CampoTexto(reg, d, RegEmpleado::Apellidos));
  }
  valores_[3]->setText(QString::fromStdString(FormatearFecha(v.FechaDocumentosEquivalentes, "/")));
  // A longer name widens the dialog, within the screen, rather than being cut. Its size is
  // fixed otherwise: a window the user could stretch gets a resize strip from the desktop
  // under its buttons.
  if (layout()) layout()->activate();
  // setFixedSize below also sets the minimum width, so a later call cannot narrow the dialog:
  // after a width of 420, a shorter name that needs 380 leaves it at 420. The space on the screen
  // limits how far a long name can widen it.
  const int ancho = std::max(minimumWidth(), std::min(sizeHint().width(), EspacioUtilVentana(*this).width()));
  const bool crece = ancho > width();
  setFixedSize(ancho, sizeHint().height());
  // The constructor's own call comes before the dialog is visible and leaves the placing to
  // CentrarFormulario; afterwards, a dialog that has grown may reach past the edge and is brought
  // back.
  if (crece && isVisible()) MantenerEnPantalla(this);
}

// Takes the answer of a pick list: 1 stands for the supplier and any other number for the
// employee. An empty answer or the Ctrl+Tab reply is not a code, and the earlier choice stands.
void GenerarEquiv::CambioRetorno(int cual, const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty() || t == kRespuestaControlTab) return;
  ValoresDocumentosEquivalentes& v = DocumentosEquivalentes();
  (cual == 1 ? v.ProveedorEquivalente : v.EmpleadoEquivalente) = ACp1252(t);
  ActualizarDatos();
}

void GenerarEquiv::ElegirCentrosEquivalentes() {
  // The centres chosen for the documents: a work file of the centres' layout.
  ListaColumnaEditor l = ListaDelCatalogo(ListaEstandar::Centros);
  // The columns of the standard centres list are kept, while path, record length and mark position
  // all change to those of the work file. They go together: marking at the position of another
  // layout would write over data.
  l.Ruta = [] { return ResolverNombre(RutaCentrosElegidos()); };
  l.LargoRegistro = RegCentroElegido::Largo;
  l.NumeroVentana = 30;
  l.PosicionMarca = RegCentroElegido::PosEleccion;
  if (ElegirMarcados(l, this, &ValoresInformes().VentanaCentros)) ActualizarDatos();
}

void GenerarEquiv::ElegirProveedorEquivalente() {
  ListaColumnaEditor l = ListaDelCatalogo(ListaEstandar::Proveedores);
  l.Titulo = QStringLiteral(" Proveedores/Contratistas ");
  l.Columnas[1].Ancho = 200;
  l.NumeroVentana = 33;
  MostrarJunto(l, this, ValoresInformes().VentanaProveedores, [this](const QString& s) { CambioRetorno(1, s); });
}

void GenerarEquiv::ElegirEmpleadoEquivalente() {
  ListaColumnaEditor l = ListaDelCatalogo(ListaEstandar::Empleados);
  // Starts at 1, so the code column keeps its width and just the columns after it are set.
  for (size_t c = 1; c < l.Columnas.size(); ++c) l.Columnas[c].Ancho = 100;
  l.NumeroVentana = 31;
  MostrarJunto(l, this, ValoresInformes().VentanaEmpleados, [this](const QString& s) { CambioRetorno(2, s); });
}

void GenerarEquiv::VentanaFecha() {
  // The calendar opens on the stored date, filled with today if there is none, beside the date's
  // button. An empty answer means nothing was picked and changes nothing.
  ValoresDocumentosEquivalentes& v = DocumentosEquivalentes();
  if (v.FechaDocumentosEquivalentes.empty()) v.FechaDocumentosEquivalentes = FechaHoy();
  PeticionFechaReg p = PeticionJuntoBoton(this, cmdVentana_[3], QString::fromStdString(v.FechaDocumentosEquivalentes));
  const QString f = MostrarCalendario(p, this);
  if (f.isEmpty()) return;
  v.FechaDocumentosEquivalentes = f.toStdString();
  ActualizarDatos();
}

void GenerarEquiv::Generar() {
  // What is still missing is named before the question is asked, so the user does not confirm an
  // operation that cannot start.
  const QString falta = FaltaParaDocumentosEquivalentes();
  if (!falta.isEmpty()) {
    MsgBox(falta, Msg::Informacion, kTituloGenerar);
    return;
  }
  if (MsgBox(QStringLiteral("En realidad desea generar nuevas Entradas y Salidas de almacén correspondientes "
                            "a los Insumos y cantidades relacionadas en el informe, e imputadas a los Centros "
                            "de Costos, Empleado y Proveedor indicados?"),
             Msg::SiNo | Msg::Pregunta, kTituloGenerar) != RespSi)
    return;
  const ResultadoDocumentosEquivalentes r = GenerarDocumentosEquivalentes();
  // A result that is not correct but carries no error text ends quietly; the counts are shown only
  // after success.
  if (!r.correcto) {
    if (!r.error.isEmpty()) MsgBox(r.error, Msg::Critico, kTituloGenerar);
    return;
  }
  MsgBox(QStringLiteral("Se generaron %1 Entrada(s) de Almacén y \n%2 Salida(s) de Almacén.").arg(r.entradas).arg(r.salidas),
         Msg::Informacion, kTituloGenerar);
}

ConsEquiv* VentanaConsEquivAbierta() { return VentanaInformeAbierta<ConsEquiv>(); }
RecsVsIns* VentanaRecsVsInsAbierta() { return VentanaInformeAbierta<RecsVsIns>(); }
ApusReales* VentanaApusRealesAbierta() { return VentanaInformeAbierta<ApusReales>(); }
Desglosado* VentanaDesglosadoAbierta() { return VentanaInformeAbierta<Desglosado>(); }
ItemVsCen* VentanaItemVsCenAbierta() { return VentanaInformeAbierta<ItemVsCen>(); }

// The budget name last accepted in ApusReales, which proposes it again while the program runs; it
// starts empty. Handed out by reference so that the caller can store the new one.
QString& RutaPresupuestoGenerado() {
  static QString r;
  return r;
}

// ---- The menu handlers --------------------------------------------------------------------

namespace {

enum class Comparativo { Recursos, Items, Desglose, Apus };

// Settles the budget link, the dates and the recalculation, builds the work file and opens the
// window. Questions come before any building, so a cancelled one leaves the work file untouched.
// Without a usable budget the breakdown stops, while the other comparisons go on with the centres'
// own progress.
void Comparar(Comparativo k) {
  // A fallback forced below ends here unless the window opens, which then ends it.
  struct Devolver {
    // Its destructor covers each early return after a source was forced, so those returns need no
    // cleanup of their own. It is disarmed just before the window opens, because from then on
    // CerrarComparativo gives the source back.
    bool activo = true;
    ~Devolver() {
      if (activo) DevolverAvancesPropios();
    }
  } devolver;
  bool valido = false;
  // The real analyses ask about the rebuild before the budget link is checked. The others check
  // the link first and ask about the rebuild further down, only when there is a valid budget.
  if (k == Comparativo::Apus) {
    if (!ConfirmarReconstruccion()) return;
    valido = PresupuestoAsociadoConAviso();
  } else {
    valido = PresupuestoAsociadoConAviso();
    if (!valido && k == Comparativo::Desglose) return;
  }
  // A damaged budget is named before the dates and the recalculation are asked: no
  // comparison is made from part of it.
  if (valido && !PresupuestoAsociadoSanoConAviso()) return;
  if (valido && k != Comparativo::Apus && !ConfirmarReconstruccion()) return;
  DatosCabecera& c = CabeceraAlmacen();
  EstadoCronograma& cr = Cronograma();
  bool cronograma = false;
  if (valido) {
    AsignarArchivosPresupuesto(c.PresupuestoAsociado);
    cronograma = LeerCronogramaPresupuesto();
  }
  if (cronograma) {
    // Only blank dates are filled from the schedule, so dates chosen in an earlier comparison are
    // offered again rather than replaced.
    if (c.FechaInicioComparacion.trimmed().isEmpty()) c.FechaInicioComparacion = QString::fromStdString(cr.FechaInicioAvance);
    if (c.FechaFinComparacion.trimmed().isEmpty()) c.FechaFinComparacion = QString::fromStdString(cr.FechaCorteAvance);
    const ResultadoCronograma r = PedirFechasCronograma({c.FechaInicioComparacion, c.FechaFinComparacion},
                                                        QString::fromStdString(cr.FechaCorteAvance), QString(),
                                                        QString(), VentanaPrincipal());
    if (r.DialogoAceptado == 0) return;
    c.FechaInicioComparacion = r.Fechas.FechaInicioComparacion;
    c.FechaFinComparacion = r.Fechas.FechaFinComparacion;
  } else {
    // The real analyses fall under the breakdown's option too, as both are made by
    // GenerarAnalisisReales.
    ForzarAvanceVelmara(k == Comparativo::Items      ? &DatosCabecera::OpcionAvanceItems
                        : k == Comparativo::Recursos ? &DatosCabecera::OpcionAvanceRecursos
                                                     : &DatosCabecera::OpcionAvanceDesglose);
  }
  const QString hoy = QString::fromStdString(FechaHoy());
  if (c.FechaInicioComparacion.trimmed().isEmpty()) c.FechaInicioComparacion = hoy;
  if (c.FechaFinComparacion.trimmed().isEmpty()) c.FechaFinComparacion = hoy;
  if (valido) {
    // "YYYYMMDD" text compares in time order, so dates given the wrong way round are simply
    // exchanged.
    if (c.FechaInicioComparacion > c.FechaFinComparacion) std::swap(c.FechaInicioComparacion, c.FechaFinComparacion);
  }
  cr.FechaInicioAvance = c.FechaInicioComparacion.toStdString();
  cr.FechaCorteAvance = c.FechaFinComparacion.toStdString();
  if (valido) {
    // Yes goes on only if the recalculation succeeds, No goes on with the budget as it stands, and
    // Cancel abandons the comparison.
    const int r = MsgBox(QStringLiteral("Desea recalcular el presupuesto?"), Msg::SiNoCancelar | Msg::Pregunta);
    if (r == RespCancelar || (r == RespSi && !RecalcularAntesDeUsar())) return;
  }
  // Under the progress window, while the comparison is made and its window loads, the
  // user's clicks and keys reach no window.
  BloqueoEntradaAvance entrada;
  const QString error = k == Comparativo::Items      ? GenerarCentrosVsItems()
                        : k == Comparativo::Recursos ? GenerarInsumosVsRecursos()
                                                     : GenerarAnalisisReales();
  if (!error.isEmpty()) {
    AvisarErrorComparativo(error);
    return;
  }
  // Saved through the function that swaps the user's own choices in, because a forced source may
  // be in the header at this point and a plain save would keep it.
  GrabarCabeceraComparativo();
  devolver.activo = false;
  switch (k) {
    case Comparativo::Recursos:
      // Set before the window is made, since the constructor of RecsVsIns reads it; a plan opened
      // earlier would otherwise leave its mode behind.
      ModoPlanSuministros() = 0;
      MostrarVentanaInforme<RecsVsIns>([](RecsVsIns* v) { v->CargarRecsVsIns(); });
      break;
    case Comparativo::Items:
      MostrarVentanaInforme<ItemVsCen>([](ItemVsCen* v) { v->CargarItemVsCen(); });
      break;
    case Comparativo::Desglose:
      MostrarVentanaInforme<Desglosado>([](Desglosado* v) { v->CargarDesglosado(); });
      break;
    case Comparativo::Apus:
      MostrarVentanaInforme<ApusReales>([](ApusReales* v) { v->Cargar(); });
      break;
  }
}

// The supply plan: the comparison at a projection date of its own, which FechaFinComparacion
// holds only while the plan is computed and loaded.
void Planificar() {
  // Unlike the comparison, the plan needs both a sound budget and its schedule and stops without
  // either. There is no fallback to the centres' progress, so no forced source has to be undone
  // here.
  if (!ConfirmarReconstruccion()) return;
  const bool valido = PresupuestoAsociadoConAviso() && PresupuestoAsociadoSanoConAviso();
  DatosCabecera& c = CabeceraAlmacen();
  const QString guardada = c.FechaFinComparacion;
  // Puts the comparison's own end date back on each way out, cancelled questions and refusals
  // included. On success this happens when the function returns, after the window has loaded with
  // the plan's date.
  struct Restaurar {
    QString& fecha;
    QString valor;
    ~Restaurar() { fecha = valor; }
  } restaurar{c.FechaFinComparacion, guardada};
  if (!valido) return;
  AsignarArchivosPresupuesto(c.PresupuestoAsociado);
  if (!LeerCronogramaPresupuesto()) {
    MsgBox(QStringLiteral("No se encontró cronograma en el presupuesto asociado"), Msg::Exclamacion,
           QStringLiteral("Plan de Suministros"));
    return;
  }
  EstadoCronograma& cr = Cronograma();
  const QString hoy = QString::fromStdString(FechaHoy());
  if (c.FechaInicioComparacion.trimmed().isEmpty()) c.FechaInicioComparacion = QString::fromStdString(cr.FechaInicioAvance);
  if (c.FechaFinComparacion.trimmed().isEmpty()) c.FechaFinComparacion = QString::fromStdString(cr.FechaCorteAvance);
  if (c.FechaInicioComparacion.trimmed().isEmpty()) c.FechaInicioComparacion = hoy;
  if (c.FechaFinComparacion.trimmed().isEmpty()) c.FechaFinComparacion = hoy;
  cr.FechaInicioAvance = c.FechaInicioComparacion.toStdString();
  cr.FechaCorteAvance = c.FechaFinComparacion.toStdString();
  // The first plan starts from the comparison's end date; later ones start from the date the last
  // accepted plan left here, whatever the comparison has used in between.
  if (c.FechaFinComparacionGuardada.trimmed().isEmpty()) c.FechaFinComparacionGuardada = c.FechaFinComparacion;
  c.FechaFinComparacion = c.FechaFinComparacionGuardada;
  const ResultadoCronograma r = PedirFechasCronograma(
      {c.FechaInicioComparacion, c.FechaFinComparacion}, QString::fromStdString(cr.FechaCorteAvance),
      QStringLiteral("Plan de Suministros"), QStringLiteral("Fecha de Proyección"), VentanaPrincipal());
  if (r.DialogoAceptado == 0) return;
  c.FechaInicioComparacion = r.Fechas.FechaInicioComparacion;
  c.FechaFinComparacion = r.Fechas.FechaFinComparacion;
  c.FechaFinComparacionGuardada = c.FechaFinComparacion;
  if (c.FechaInicioComparacion > c.FechaFinComparacion) std::swap(c.FechaInicioComparacion, c.FechaFinComparacion);
  const int p = MsgBox(QStringLiteral("Desea recalcular el presupuesto?"), Msg::SiNoCancelar | Msg::Pregunta);
  if (p == RespCancelar || (p == RespSi && !RecalcularAntesDeUsar())) return;
  BloqueoEntradaAvance entrada;
  const QString error = GenerarInsumosVsRecursos();
  if (!error.isEmpty()) {
    AvisarErrorComparativo(error);
    return;
  }
  GrabarCabeceraAlmacen();
  // Set before the window is created, so that the constructor takes the plan's title, fields and
  // listing numbers.
  ModoPlanSuministros() = -1;
  MostrarVentanaInforme<RecsVsIns>([](RecsVsIns* v) { v->CargarRecsVsIns(); });
}

}  // namespace

void ClickComparativoRecursos() { Comparar(Comparativo::Recursos); }
void ClickPlanSuministros() { Planificar(); }

// Needs insumos, some payments and a sound budget, checked in that order with the cheapest first.
// The period and a possible rebuild come after, and the window opens on the work file.
void ClickConsumoEquivalente() {
  if (!HayInsumos()) {
    MsgBox(QStringLiteral("No existe ningún Insumo en el almacén."), Msg::Informacion);
    return;
  }
  const TablaRutasAlmacen& ra = RutasAlmacen();
  // Either of the two payment files is enough; the report is refused only when both are absent.
  if (!ExisteArchivo(ResolverNombre(ra.RutaPagosGenerales)) && !ExisteArchivo(ResolverNombre(ra.RutaPagosMO))) {
    MsgBox(QStringLiteral("No hay registrado ningún Pago\ren el almacén.\r"), Msg::Informacion);
    return;
  }
  if (!PresupuestoAsociadoConAviso() || !PresupuestoAsociadoSanoConAviso()) return;
  DatosCabecera& c = CabeceraAlmacen();
  AsignarArchivosPresupuesto(c.PresupuestoAsociado);
  const int p = MsgBox(QStringLiteral("Desea recalcular el presupuesto?"), Msg::SiNoCancelar | Msg::Pregunta);
  if (p == RespCancelar || (p == RespSi && !RecalcularAntesDeUsar())) return;
  bool cambio = false;
  if (!PasoPeriodo(c.DesdeConsumoEquivalente, c.HastaConsumoEquivalente, &cambio)) return;
  // The files the report draws on, given to PasoArchivoVencido with the builder and with whether
  // the period changed. Only a failed step stops here, so an existing result may be opened without
  // building it again.
  const QStringList fuentes = {ra.RutaInsumos, ra.RutaPagosGenerales, ra.RutaPagosMO};
  LineasPregunta l;
  l.W = QStringLiteral("Informe");
  l.V = QStringLiteral("documentos grabados");
  l.titulo = QStringLiteral("Reconstruir Informe");
  l.c3 = QStringLiteral("para que su contenido sea preciso.");
  l.c4 = QStringLiteral("La reconstrucción es indispensable para ");
  l.c5 = QStringLiteral("generar el informe, pero puede tomar un ");
  // No shows the previous result.
  if (PasoArchivoVencido(ra.RutaConsumoEquivalente, fuentes, l, [] { return GenerarConsumoEquivalente().error; },
                         cambio) == EstadoArchivoTrabajo::Fallido)
    return;
  // Saved once the work file is settled, so the period chosen above is still there the next time
  // the store is opened.
  GrabarCabeceraAlmacen();
  MostrarVentanaInforme<ConsEquiv>([](ConsEquiv* v) { v->CargarConsEquiv(); });
}
void ClickComparativoItems() { Comparar(Comparativo::Items); }
void ClickDesglosado() { Comparar(Comparativo::Desglose); }
void ClickComparativoApus() { Comparar(Comparativo::Apus); }

// Ties the menu entries to their handlers by name, so each text here has to match the name the
// menu uses. mnuComparativoRecursos and mnuPlan lead to the same window class, told apart by
// ModoPlanSuministros.
void RegistrarMenusPresupuesto() {
  RegistrarOrdenMenu(QStringLiteral("mnuComparativoRecursos"), [] { ClickComparativoRecursos(); });
  RegistrarOrdenMenu(QStringLiteral("mnuPlan"), [] { ClickPlanSuministros(); });
  RegistrarOrdenMenu(QStringLiteral("mnuConsumoEquivalente"), [] { ClickConsumoEquivalente(); });
  RegistrarOrdenMenu(QStringLiteral("mnuComparativoItems"), [] { ClickComparativoItems(); });
  RegistrarOrdenMenu(QStringLiteral("mnuDesglosado"), [] { ClickDesglosado(); });
  RegistrarOrdenMenu(QStringLiteral("mnuComparativoApus"), [] { ClickComparativoApus(); });
}

}  // namespace velmara
