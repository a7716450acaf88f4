/*
 * Runs the window of pending documents, from the menu click to the opening of a document or its
 * history. The click checks that there is something to list, offers to rebuild a stale work file
 * and then shows the window. There the kind list and the approve/fulfil options decide which
 * records are marked, and the listing is built after the marking. The table kClases ties each list
 * entry to its document code and editor words, and the chosen entry is kept in a static that
 * outlives the window.
 */
#include "reports/ventana_documentos_pendientes.h"

#include <QComboBox>
#include <QRadioButton>

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/fechas.h"
#include "kernel/indices_almacen.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/ventanas_datos.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "contracts/planilla_pagos.h"
#include "reporting/config_impresion.h"
#include "reporting/menus_informes.h"
#include "reporting/protocolo_informes.h"
#include "shell/menus_logica.h"
#include "shell/velmaraf.h"

namespace velmara {

namespace {

QString Fecha(const QString& f) { return QString::fromStdString(FormatearFecha(f.toStdString(), "/")); }

// Word of the kind for its editor, and the history word under "Por &Cumplir" ("" none).
struct ClasePendiente {
  // Code of the kind as the marking and naming functions take it; it is not the row's place in the
  // table. Contratos, for instance, is at index 2 with code 9.
  int codigo;
  const char* entrada;
  const char* palabra;
  const char* historial;
};
// The order of the rows is the order of the list's entries, and the chosen index is looked up here
// again, so rows can be moved only together with what the list shows.
constexpr ClasePendiente kClases[] = {
    {1, "Solicitudes", "SOLICITUD", "SOLICITUD"},
    {2, "Ordenes de Compra", "ORDEN", "ORDEN"},
    {9, "Contratos", "CONTRATO", "PENDIENTES"},
    {7, "Pagos Generales", "PAGOSG", ""},
    {8, "Pagos Mano de Obra", "PAGOSMO", ""},
};

}  // namespace

// Holds an index into kClases, not a document code. It is returned by reference so that the list
// control can write the choice straight into it, and it lasts for the run of the program.
int& ClaseDocumentosPendientes() {
  static int v = 0;
  return v;
}

DocsPendientes::DocsPendientes(QWidget* padre) : VentanaInforme({}, padre) {
  // The base is built with an empty definition and gets the real one here, because the callbacks
  // in it capture this window.
  def_ = Definir();
  setObjectName(def_.Nombre);
}

// The callbacks read def_, the grid and the controls when they are called, not now, so the local
// definition can be filled and returned before any control exists.
DefinicionInforme DocsPendientes::Definir() {
  DefinicionInforme d;
  d.Nombre = QStringLiteral("DocsPendientes");
  d.Caption = CaptionInforme(TituloInforme(22));
  d.Etiqueta = QStringLiteral("Ordenar por...");
  d.Tira = QStringLiteral("tools18");
  d.IzquierdaFila1 = 154;
  d.IzquierdaFila2 = 20;
  d.BotonSegundaFila = 3;
  d.AltoFranja = 74;
  d.AnchoMinimo = 520;
  d.ContextoAyuda = 55;
  d.NumeroListado = PrimerModoPendientes;
  d.Botones = {BotonOrden(QStringLiteral(" Fecha [Ctrl+1] "), 1, 51),
               BotonOrden(QStringLiteral(" Documento [Ctrl+2] "), 2, 52),
               BotonBuscarInforme(3),
               BotonImprimirInforme(4),
               BotonFuenteInforme(5),
               BotonAyudaInforme(6)};
  // Shared by the kind list and the options: a change in either one marks the records anew. It
  // returns true even after a failed marking, which Marcar has already reported.
  auto marcar = [this] {
    Marcar();
    return true;
  };
  ControlFranja clase;
  clase.Tipo = TipoControlFranja::Lista;
  clase.Nombre = QStringLiteral("Combo1");
  for (const ClasePendiente& c : kClases) clase.Entradas << QString::fromLatin1(c.entrada);
  clase.Valor = [] () -> int& { return ClaseDocumentosPendientes(); };
  clase.AlCambiar = marcar;
  clase.TrasBoton = 2;
  clase.Separacion = 20;
  clase.Ancho = 150;
  ControlFranja estado;
  estado.Tipo = TipoControlFranja::Opciones;
  estado.Nombre = QStringLiteral("optPendiente");
  estado.Entradas = {QStringLiteral("Por &Aprobar"), QStringLiteral("Por &Cumplir")};
  estado.Opcion = &OpcionesInformes::OpcionPorCumplir;
  estado.AlCambiar = marcar;
  estado.TrasBoton = 6;
  estado.Separacion = 20;
  d.Controles = {clase, estado};
  d.Listado = [this] {
    // The document's number, its reference and the associated document's number keep
    // their zeros in an export, whichever kind of document is listed.
    ConfigImpresionActual().ColumnasTexto = {0, 1, 2, 5};
    return DefinicionListadoDocumentosPendientes(def_.NumeroListado);
  };
  // Runs with the kind selected at that moment, so the names put in the grid follow the list.
  d.CompletarListado = [this] { NombresDocumentosPendientes(Clase(), grilla_); };
  d.Profundizar = [this] { AbrirHistorialPendiente(); };
  // The period of the orders history, as the title has always shown it.
  d.TituloImpresion = [] {
    const DatosCabecera& c = CabeceraAlmacen();
    return TituloInforme(22) + QStringLiteral(" [") + Fecha(c.PeriodoOrdenesDesde) + u'-' +
           Fecha(c.PeriodoOrdenesHasta) + u']';
  };
  d.NombreExportacion = QStringLiteral("DOCPENDTE");
  return d;
}

// Turns the list's index into a document code: index 3 gives 7. An index outside the table, such
// as Qt's -1 for no selection, falls back to the first row, code 1.
int DocsPendientes::Clase() {
  const int i = Combo1()->currentIndex();
  return kClases[i >= 0 && i < int(std::size(kClases)) ? i : 0].codigo;
}

// Anything but a checked "Por Cumplir" counts as to be approved, so there is no third state.
bool DocsPendientes::PorAprobar() { return !optCumplir()->isChecked(); }

// A failure is shown but not passed on, so callers carry on to whatever follows.
void DocsPendientes::Marcar() {
  QString error;
  if (!MarcacionRegistros(Clase(), PorAprobar(), &error)) MsgBox(error, Msg::Exclamacion);
}

// The order matters: the stored index is brought back to a valid start, the controls take their
// values, Marcar reads those controls, and only then is the grid filled. The listing definition
// receives neither kind nor state, so the marks have to be in place first.
void DocsPendientes::CargarDocsPendientes() {
  if (ClaseDocumentosPendientes() < 0) ClaseDocumentosPendientes() = 0;
  CargarControles();
  Marcar();
  Cargar();
}

void DocsPendientes::DisponerControles() {
  // The two options stand one under the other, taller than a row of buttons: centred on
  // the strip's height beside the kind list, so that neither is cut or covered.
  QWidget* w = Franja()->Control(QStringLiteral("optPendiente"));
  const QWidget* lista = Combo1();
  // With the list at x 400 and 150 wide, the options start no further left than 570. In the strip
  // of 74, a control 50 high is placed at (74 - 50) / 2 = 12, and one of 72 at 2 instead of 1.
  if (w && lista)
    w->move(std::max(w->x(), lista->x() + lista->width() + 20), std::max(2, (def_.AltoFranja - w->height()) / 2));
}

// Takes one of two ways from the current row: a document to be approved opens in its editor, while
// one to be fulfilled is looked up in its index, marked, and shown through the history hook.
void DocsPendientes::AbrirHistorialPendiente() {
  const int f = grilla_.Row();
  // The fixed rows are headings and hold no document number.
  if (f < grilla_.FixedRows()) return;
  const std::string numero(RecortarEspacios(grilla_.TextoCelda(f, 0)));
  if (numero.empty()) return;
  const int i = std::max(0, Combo1()->currentIndex());
  const ClasePendiente& c = kClases[i < int(std::size(kClases)) ? i : 0];
  if (PorAprobar()) {
    MostrarAviso(AbrirDocumentoDesdeInforme(numero, c.palabra));
    return;
  }
  if (!*c.historial) return;  // payments have no history to fulfil
  const TablaIndicesAlmacen& ix = IndicesAlmacen();
  // Payments have already left through their empty history word, so codes 1, 2 and 9 remain and
  // the last branch can only be contracts. The choice of file below rests on the same fact.
  const IndiceCodigos& indice = c.codigo == 1 ? ix.IndiceSolicitudes : c.codigo == 2 ? ix.IndiceOrdenes
                                                                                    : ix.IndiceContratos;
  const NumeroRegistro n = IndiceBuscarCodigo(indice, numero);
  // A number that is not in the index ends the action without a message.
  if (n <= 0) return;
  const ResultadoTransaccion r =
      c.codigo == 9 ? MarcarContratoHistorial(n)
                    : MarcarDocumentoHistorial(c.codigo == 1 ? RutasAlmacen().RutaSolicitudes : RutasAlmacen().RutaOrdenes, n);
  // The history is opened only after the mark has been written, since it would otherwise come up
  // without this document marked.
  if (!r.Correcto) {
    MsgBox(r.Mensaje(), Msg::Critico);
    return;
  }
  // The hook is a callable that may not be set; the user is then told that the function is not
  // available.
  if (EnganchesInforme().AbrirHistorial) EnganchesInforme().AbrirHistorial(QString::fromLatin1(c.historial));
  else AvisarNoDisponible();
}

DocsPendientes* VentanaDocsPendientesAbierta() { return VentanaInformeAbierta<DocsPendientes>(); }

// Each check that fails ends the click before the window is created, so the window opens only with
// insumos on file and at least one request, order or contract file present.
void ClickDocsPendientes() {
  if (!HayInsumos()) {
    MsgBox(TextoAviso(AvisoInforme::N1), Msg::Informacion);
    return;
  }
  const TablaRutasAlmacen& r = RutasAlmacen();
  auto existe = [](const QString& ruta) { return ExisteArchivo(ResolverNombre(ruta)); };
  if (!existe(r.RutaSolicitudes) && !existe(r.RutaOrdenes) && !existe(r.RutaContratos)) {
    MsgBox(TextoAviso(AvisoInforme::N8), Msg::Informacion);
    return;
  }
  // The payment files count here although they were not asked for above, because the work file is
  // checked against all five kinds. When it is not out of date the window opens without a
  // question.
  if (ArchivoTrabajoVencido(r.RutaDocumentosPendientes,
                            {r.RutaSolicitudes, r.RutaOrdenes, r.RutaContratos, r.RutaPagosGenerales, r.RutaPagosMO})) {
    LineasPregunta l;
    l.W = QStringLiteral("Listado");
    l.V = QStringLiteral("documentos grabados");
    l.titulo = QStringLiteral("Reconstruir Listado");
    // Any answer but yes gives up the whole click; the old listing is not shown instead.
    if (MsgBox(TextoPregunta(PreguntaInforme::C, l), Msg::SiNo | Msg::Pregunta, TituloPregunta(PreguntaInforme::C, l)) !=
        RespSi)
      return;
    QString error;
    if (!GenerarDocumentosPendientes(&AvanceProceso(), &error)) {
      MsgBox(error, Msg::Critico, QStringLiteral("Error en el informe"));
      return;
    }
  }
  MostrarVentanaInforme<DocsPendientes>([](DocsPendientes* v) { v->CargarDocsPendientes(); });
}

void RegistrarMenusDocumentosPendientes() {
  RegistrarOrdenMenu(QStringLiteral("mnuDocsPendientes"), [] { ClickDocsPendientes(); });
}

}  // namespace velmara
