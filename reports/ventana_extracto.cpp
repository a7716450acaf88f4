/*
 * Shows the movement of a period in two report windows that share one button strip, one period and
 * one way of building a work file. The menu commands settle the period with the user, build the
 * file (the extract only when its period changed or the file is out of date), save the store
 * header and open the window, which then lists. Inside a window, the period button repeats the
 * round: dialog, header, build, listing. The period lives in CabeceraAlmacen(), so it must be set
 * there before a generator runs or a label or title is composed.
 */
#include "reports/ventana_extracto.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/fechas.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/ventanas_datos.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/dialogo_archivo.h"
#include "platform/mensajes.h"
#include "editor/dialogo_periodo.h"
#include "reporting/config_impresion.h"
#include "reporting/exportar_hoja.h"
#include "reporting/menus_informes.h"
#include "reporting/protocolo_informes.h"
#include "reports/inventario.h"
#include "shell/configuracion_ini.h"
#include "shell/menus_logica.h"
#include "shell/velmaraf.h"

namespace velmara {

namespace {

QString Fecha(const QString& f) { return QString::fromStdString(FormatearFecha(f.toStdString(), "/")); }

// Reads the header at the moment of the call, so a new period has to be in CabeceraAlmacen()
// before the label is set from this text.
QString TextoPeriodoExtracto() {
  const DatosCabecera& c = CabeceraAlmacen();
  return Fecha(c.DesdeExtracto) + QStringLiteral(" - ") + Fecha(c.HastaExtracto);
}

// Called through the TituloImpresion lambdas and not when the window is defined, so a printed
// heading carries the period the header holds by then.
QString TituloImpresionPeriodo(int titulo) {
  const DatosCabecera& c = CabeceraAlmacen();
  return TituloInforme(titulo) + QStringLiteral(" [") + Fecha(c.DesdeExtracto) + u'-' + Fecha(c.HastaExtracto) +
         u']';
}

// The three sort buttons, the period, the hidden insumo choice and the usual four, laid
// out as both windows have them.
void BotonesExtracto(DefinicionInforme& d, std::function<void()> periodo) {
  d.Etiqueta = QStringLiteral("Ordenar por...");
  d.Tira = QStringLiteral("tools6");
  d.IzquierdaFila1 = 140;
  d.BotonSegundaFila = 6;
  d.AltoFranja = 74;
  d.AnchoMinimo = 500;
  d.NumeroListado = PrimerModoExtracto;
  // The second argument is the button's own number, the one PulsarBoton() and TrasBoton refer to;
  // the third is the listing number of the sort, so button 2 stands for listing 46.
  d.Botones = {BotonOrden(QStringLiteral(" Fecha - Insumo - Tipo [Ctrl+1] "), 1, 45),
               BotonOrden(QStringLiteral(" Insumo - Tipo - Fecha [Ctrl+2] "), 2, 46),
               BotonOrden(QStringLiteral(" Tipo - Fecha - Insumo [Ctrl+3] "), 3, 47),
               BotonPropio(QString::fromUtf8(" Período de Consulta [Ctrl+I] "), 4, std::move(periodo)),
               BotonPropio(QStringLiteral(" Elegir Insumos [Ctrl+Tab] "), 5, {}),
               BotonBuscarInforme(6),
               BotonImprimirInforme(7),
               BotonFuenteInforme(8),
               BotonAyudaInforme(9)};
  // Index 4 is button 5, since the vector counts from zero and the buttons from one. It is hidden
  // and not left out, so that 6 to 9 keep their places and the second row still starts at 6.
  d.Botones[4].Visible = false;
}

// The period dialog over the window; true when a period was accepted (now in the header,
// which is written).
bool PedirPeriodoExtracto(QWidget* ventana) {
  ValoresMenusInformes& v = ValoresInformes();
  DatosCabecera& c = CabeceraAlmacen();
  // Kept so that a cancel leaves the shared PeriodoElegido as it was before the dialog; the header
  // is not touched on that path either.
  const QString guardado = v.PeriodoElegido;
  const ResultadoPeriodo r = PedirPeriodo(c.DesdeExtracto + u'-' + c.HastaExtracto, false, ventana);
  if (r.DialogoAceptado == 0) {
    v.PeriodoElegido = guardado;
    return false;
  }
  v.PeriodoElegido = r.PeriodoElegido;
  // The period travels as two eight-character dates with a dash between them: of
  // "20240101-20240331" the left 8 are 20240101 and the right 8 are 20240331.
  c.DesdeExtracto = r.PeriodoElegido.left(8);
  c.HastaExtracto = r.PeriodoElegido.right(8);
  GrabarCabeceraAlmacen();
  return true;
}

// The period stands at the left of the second row: its buttons start after it.
void DespejarPeriodo(DefinicionInforme& d, QLabel* periodo) {
  periodo->adjustSize();
  // A label 150 wide gives 6 + 150 + 10 = 166, so the row moves right; one 100 wide gives 116, and
  // the 140 of the first row is kept.
  d.IzquierdaFila2 = std::max(d.IzquierdaFila1, 6 + periodo->width() + 10);
}

// Runs a builder with the progress window; the settings follow a good build. False when
// it failed (the user told).
bool Construir(bool (*generar)(Progreso*, QString*)) {
  // The generator leaves its reason in error when it returns false. The menu commands need that
  // result: it tells them to put the former period back in the header.
  QString error;
  if (!generar(&AvanceProceso(), &error)) {
    MsgBox(error, Msg::Critico, QStringLiteral("Error en el informe"));
    return false;
  }
  GrabarConfiguracion();
  return true;
}

}  // namespace

// ---- Extracto -------------------------------------------------------------------------------

Extracto::Extracto(QWidget* padre) : VentanaInforme({}, padre) {
  // Definir() binds its lambdas to this, so the base is first built with an empty definition and
  // def_ is filled once the base exists.
  def_ = Definir();
  setObjectName(def_.Nombre);
}

// What is assigned directly is fixed at construction, such as the caption with the header's
// NombreObra. What sits in a lambda is worked out when it is called, so a changed sort, check box
// or period counts without defining the window again.
DefinicionInforme Extracto::Definir() {
  DefinicionInforme d;
  d.Nombre = QStringLiteral("Extracto");
  d.Caption = TituloInforme(18) + QStringLiteral(" - ") + CabeceraAlmacen().NombreObra;
  d.ContextoAyuda = 1;
  BotonesExtracto(d, [this] { CambiarPeriodo(); });
  ControlFranja periodo = RotuloFranja(QStringLiteral("lblPeriodo"));
  periodo.LineaInferior = true;
  periodo.Izquierda = 6;
  ControlFranja codigos =
      CasillaFranja(QStringLiteral("chkCodigos"), QString::fromUtf8("&Códigos"), &OpcionesInformes::CodigosExtracto);
  codigos.TrasBoton = 9;
  codigos.AlargaLinea = true;
  ControlFranja cuentas =
      CasillaFranja(QStringLiteral("chkCuentas"), QStringLiteral("C&uentas"), &OpcionesInformes::CuentasExtracto);
  d.Controles = {periodo, codigos, cuentas};
  d.Listado = [this] { return DefinicionListadoExtracto(Opciones(), PuedeVerPreciosInformes()); };
  // Text columns and names are taken from one reading of Opciones(), because the columns to keep
  // as text depend on whether accounts are shown.
  d.CompletarListado = [this] {
    const OpcionesExtracto o = Opciones();
    ConfigImpresionActual().ColumnasTexto = ColumnasTextoExtracto(o.Cuentas);
    NombresExtracto(o, grilla_);
  };
  d.Profundizar = [this] { AbrirDocumento(); };
  d.TituloImpresion = [] { return TituloImpresionPeriodo(18); };
  d.NombreExportacion = QStringLiteral("EXTRACTO");
  return d;
}

// Reads the check boxes as they stand and takes the sort mode from def_.NumeroListado, so the
// listing and the step that turns codes into names describe the same view.
OpcionesExtracto Extracto::Opciones() {
  OpcionesExtracto o;
  o.Modo = def_.NumeroListado;
  o.Codigos = chkCodigos()->isChecked();
  o.Cuentas = chkCuentas()->isChecked();
  return o;
}

// The label gets its text before DespejarPeriodo() measures it, and the left edge of the second
// row is in def_ before Cargar() runs.
void Extracto::CargarExtracto() {
  ValoresInformes().PeriodoElegido = CabeceraAlmacen().DesdeExtracto + u'-' + CabeceraAlmacen().HastaExtracto;
  lblPeriodo()->setText(TextoPeriodoExtracto());
  DespejarPeriodo(def_, lblPeriodo());
  Cargar();
}

// When the dialog returns true the new period is already in the header, where the label text finds
// it. A cancel leaves the window and its work file as they were.
void Extracto::CambiarPeriodo() {
  if (!PedirPeriodoExtracto(this)) return;
  lblPeriodo()->setText(TextoPeriodoExtracto());
  lblPeriodo()->adjustSize();
  // Built again even for the same period: the documents may have changed.
  Construir(&GenerarExtractoMovimiento);
  Listar();
}

void Extracto::AbrirDocumento() {
  const int f = grilla_.Row();
  // The fixed rows are headings: with one of them, row 0 opens nothing and row 1 is the first that
  // can.
  if (f < grilla_.FixedRows()) return;
  // With codes shown the kind column holds the digit, which names no kind: nothing opens.
  const std::string numero(RecortarEspacios(grilla_.TextoCelda(f, ColumnaDocumentoExtracto())));
  const std::string palabra(RecortarEspacios(grilla_.TextoCelda(f, ColumnaTipoExtracto())));
  MostrarAviso(AbrirDocumentoDesdeInforme(numero, palabra));
}

bool Extracto::TeclaPropia(QKeyEvent* e) {
  if ((e->modifiers() & Qt::ControlModifier) && e->key() == Qt::Key_I) {
    PulsarBoton(4);
    return true;
  }
  return false;
}

// ---- Especial -------------------------------------------------------------------------------

Especial::Especial(QWidget* padre) : VentanaInforme({}, padre) {
  def_ = Definir();
  setObjectName(def_.Nombre);
}

// Takes the same strip as the extract, but adds no check boxes and defines no drill-down.
DefinicionInforme Especial::Definir() {
  DefinicionInforme d;
  d.Nombre = QStringLiteral("Especial");
  d.Caption = CaptionInforme(TituloInforme(19));
  d.ContextoAyuda = 29;
  BotonesExtracto(d, [this] { CambiarPeriodo(); });
  ControlFranja periodo = RotuloFranja(QStringLiteral("lblPeriodo"));
  periodo.LineaInferior = true;
  periodo.Izquierda = 6;
  d.Controles = {periodo};
  // Reads def_ and not the local d, which no longer exists when the lambda runs; this is how the
  // current sort mode reaches the listing.
  d.Listado = [this] { return DefinicionListadoInformeEspecial(def_.NumeroListado); };
  d.CompletarListado = [this] {
    ConfigImpresionActual().ColumnasTexto = ColumnasTextoInformeEspecial();
    NombresInformeEspecial(grilla_);
  };
  d.TituloImpresion = [] { return TituloImpresionPeriodo(19); };
  d.NombreExportacion = QStringLiteral("ESPECIAL");
  return d;
}

void Especial::CargarEspecial() {
  ValoresInformes().PeriodoElegido = CabeceraAlmacen().DesdeExtracto + u'-' + CabeceraAlmacen().HastaExtracto;
  lblPeriodo()->setText(TextoPeriodoExtracto());
  DespejarPeriodo(def_, lblPeriodo());
  Cargar();
}

// Accepting the dialog is enough here: the report is rebuilt at once, while ClickEspecial() asks
// for a confirmation before it builds.
void Especial::CambiarPeriodo() {
  if (!PedirPeriodoExtracto(this)) return;
  lblPeriodo()->setText(TextoPeriodoExtracto());
  lblPeriodo()->adjustSize();
  Construir(&GenerarInformeEspecial);
  Listar();
}

void Especial::ExportarEspecialTexto() {
  // Every data row (the last row of the grid is not one) and every column.
  ConfigImpresion& c = ConfigImpresionActual();
  // With 1 fixed row and 12 rows in all, the range is 1 to 10: row 0 is the heading and row 11 the
  // closing row.
  c.FilaInicial = grilla_.FixedRows();
  c.FilaFinal = grilla_.Rows() - 2;
  c.ColumnaInicial = grilla_.FixedCols();
  c.ColumnaFinal = grilla_.Cols() - 1;
  ValoresExportacion& v = Exportacion();
  const QString datos = Config().DirectorioDatos.isEmpty() ? CarpetaDatosPredeterminada() : Config().DirectorioDatos;
  if (!ElegirArchivo(3, &v.ArchivoExportacion, datos)) return;
  // Any extension chosen gives way to .TXT, so the checks that follow look at texto, the file that
  // will be written, and not at the name picked in the dialog.
  const QString texto = QuitarExtensionNombre(v.ArchivoExportacion) + QStringLiteral(".TXT");
  if (!Reemplazable(texto)) return;
  if (QFileInfo::exists(texto) &&
      MsgBox(QStringLiteral("El archivo ya existe, desea reemplazarlo?"), Msg::SiNo | Msg::Pregunta,
             QStringLiteral("Reemplazar Archivo")) != RespSi)
    return;
  QString error;
  {
    // The inner block bounds the life of espera, which is destroyed before the closing message
    // appears.
    PunteroEspera espera;
    if (!ExportarTextoPuntoComa(grilla_, c.FilaInicial, c.FilaFinal, c.ColumnaInicial, c.ColumnaFinal, texto,
                                &error)) {
      MsgBox(error, Msg::Critico);
      return;
    }
  }
  MsgBox(QString::fromUtf8("Se terminó de generar el archivo ") + texto, Msg::Informacion);
}

// Ctrl+X is how the text export is reached: none of the window's buttons carries it.
bool Especial::TeclaPropia(QKeyEvent* e) {
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  if (ctrl && e->key() == Qt::Key_I) {
    PulsarBoton(4);
    return true;
  }
  if (ctrl && e->key() == Qt::Key_X) {
    ExportarEspecialTexto();
    return true;
  }
  return false;
}

Extracto* VentanaExtractoAbierta() { return VentanaInformeAbierta<Extracto>(); }
Especial* VentanaEspecialAbierta() { return VentanaInformeAbierta<Especial>(); }

// ---- Menus ------------------------------------------------------------------------------------

void ClickExtractoMovimiento() {
  if (!HayInsumos()) {
    MsgBox(TextoAviso(AvisoInforme::N1), Msg::Informacion);
    return;
  }
  DatosCabecera& c = CabeceraAlmacen();
  // The former period is kept for a failed build. PasoPeriodo() works on the copies desde and
  // hasta, so leaving at either question does not alter the header.
  const QString desdeAntes = c.DesdeExtracto, hastaAntes = c.HastaExtracto;
  QString desde = desdeAntes, hasta = hastaAntes;
  bool cambio = false;
  if (!PasoPeriodo(desde, hasta, &cambio)) return;
  const TablaRutasAlmacen& r = RutasAlmacen();
  const QStringList fuentes = {r.RutaOrdenes, r.RutaIngresos, r.RutaEntradas,
                               r.RutaSalidas, r.RutaInsumos, r.RutaTraslados};
  // Either a changed period or an extract out of date against the six source files calls for a
  // build. With neither, the existing file is shown without a question; with one of them, any
  // answer but yes opens no window.
  if (cambio || ArchivoTrabajoVencido(r.RutaExtracto, fuentes)) {
    if (MsgBox(TextoPregunta(PreguntaInforme::F), Msg::SiNo | Msg::Pregunta, TituloPregunta(PreguntaInforme::F)) !=
        RespSi)
      return;
    // The extract is built for the period it will be shown under.
    c.DesdeExtracto = desde;
    c.HastaExtracto = hasta;
    if (!Construir(&GenerarExtractoMovimiento)) {
      c.DesdeExtracto = desdeAntes;
      c.HastaExtracto = hastaAntes;
      return;
    }
  }
  // Reached only when the build succeeded or was not needed, so this command does not save a
  // period whose extract failed.
  GrabarCabeceraAlmacen();
  MostrarVentanaInforme<Extracto>([](Extracto* v) { v->CargarExtracto(); });
}

void ClickEspecial() {
  if (!HayInsumos()) {
    MsgBox(TextoAviso(AvisoInforme::N1));
    return;
  }
  DatosCabecera& c = CabeceraAlmacen();
  QString desde = c.DesdeExtracto, hasta = c.HastaExtracto;
  // No change flag is asked for, because this report is built at each opening from the menu,
  // whether or not the period moved.
  if (!PasoPeriodo(desde, hasta, nullptr)) return;
  if (MsgBox(TextoPregunta(PreguntaInforme::G), Msg::SiNo | Msg::Pregunta, TituloPregunta(PreguntaInforme::G)) !=
      RespSi)
    return;
  // The header is still unchanged here, after both questions. A failed build puts these values
  // back, and nothing is saved or shown.
  const QString desdeAntes = c.DesdeExtracto, hastaAntes = c.HastaExtracto;
  c.DesdeExtracto = desde;
  c.HastaExtracto = hasta;
  if (!Construir(&GenerarInformeEspecial)) {
    c.DesdeExtracto = desdeAntes;
    c.HastaExtracto = hastaAntes;
    return;
  }
  GrabarCabeceraAlmacen();
  MostrarVentanaInforme<Especial>([](Especial* v) { v->CargarEspecial(); });
}

void RegistrarMenusExtracto() {
  RegistrarOrdenMenu(QStringLiteral("mnuExtractoMovimiento"), [] { ClickExtractoMovimiento(); });
  RegistrarOrdenMenu(QStringLiteral("mnuEspecial"), [] { ClickEspecial(); });
}

}  // namespace velmara
