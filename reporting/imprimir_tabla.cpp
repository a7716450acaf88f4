/*
 * Lets the user print, preview or export a grid through a main dialog and a smaller one for
 * margins, both working on one shared set of print settings. The request fills those settings from
 * the listing, runs the main dialog, then puts the grid's selection back and saves the margins.
 * Before drawing, the dialog copies its boxes into the settings, checks them, computes the page
 * metrics and builds the page table, in that order. Page measures come from a process-wide device,
 * replaced while the dialog or a drawing run is active and put back afterwards. Exporting needs no
 * page table: it passes on a file name and a row range.
 */
#include "reporting/imprimir_tabla.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "kernel/archivos.h"
#include "kernel/cajas_dialogos.h"
#include "kernel/configuracion.h"
#include "kernel/estado_proceso.h"
#include "kernel/numeros.h"
#include "kernel/puerta.h"
#include "platform/seleccion_caja.h"
#include "platform/botones_dialogo.h"
#include "platform/carpetas.h"
#include "platform/dialogo_archivo.h"
#include "platform/documentos_escritorio.h"
#include "platform/entorno_ventanas.h"
#include "platform/impresora.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/archivo_texto.h"
#include "shell/arranque.h"
#include "reporting/config_impresion.h"
#include "reporting/dibujo_paginas.h"
#include "reporting/exportar_hoja.h"
#include "reporting/exportar_listado.h"
#include "reporting/impresora_pagina.h"
#include "reporting/paginas.h"

namespace velmara {

namespace {

// The page measures follow the process's printer while a dialog of this module is open.
class DispositivoImpresora {
 public:
  // Installs a device for the system printer and remembers the one in force. These objects nest:
  // the dialog's request holds one, and a preview or print started from it holds another, so they
  // must end in the reverse order of their creation.
  DispositivoImpresora()
      : anterior_(&DispositivoPaginaActual()), pagina_(std::make_unique<PaginaImpresora>(ImpresoraSistema())) {
    FijarDispositivoPagina(pagina_.get());
  }
  // The dialog's own device again after a preview or print started from it.
  ~DispositivoImpresora() { FijarDispositivoPagina(anterior_); }

 private:
  // Not owned. It is declared before pagina_ and so read first, and it must still exist when this
  // object ends.
  DispositivoPagina* anterior_;
  // Freed after the destructor's body has put the earlier device back, so the process is not left
  // pointing at a deleted one.
  std::unique_ptr<PaginaImpresora> pagina_;
};

QString NumeroPlano(double v) { return QString::fromStdString(TextoDeNumero(v)); }

// Replaceable steps of the export; an empty function means the built-in behaviour.
struct ServiciosTabla {
  ExportadorCuadricula Exportar;
  std::function<bool()> Directa;
};
// The static lives inside the function, so it is ready at first use whatever the order in which
// static objects are initialised.
ServiciosTabla& Servicios() {
  static ServiciosTabla s;
  return s;
}
// Exists for the effect of its initialiser, which registers a reset that empties both functions.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "imprimir_tabla", [] { Servicios() = {}; });

}  // namespace

void FijarExportadorCuadricula(ExportadorCuadricula exportador) { Servicios().Exportar = std::move(exportador); }
void FijarExportacionDirectaTabla(std::function<bool()> directa) { Servicios().Directa = std::move(directa); }

double AmpliacionDeTexto(const QString& texto, bool* valido) {
  const double v = ConvertirEnNumero(texto);
  const bool ok = v > 10;
  if (valido) *valido = ok;
  return ok ? v / 100 : 1;
}

double MargenDeTexto(const QString& texto) {
  const QString t = texto.trimmed();
  // A lone percent sign has no number to divide, so it is answered here and the remaining forms
  // are left to ConvertirEnNumero.
  if (t == QStringLiteral("%")) return 0;
  return ConvertirEnNumero(t);
}

void BloqueDeSeleccion(const Cuadricula& g, int* fila1, int* col1, int* fila2, int* col2) {
  *fila1 = g.SelStartRow();
  *fila2 = g.SelEndRow();
  *col1 = g.SelStartCol();
  *col2 = g.SelEndCol();
  // Rows and columns are widened separately. In a grid of 20 rows, a selection of row 5, columns 2
  // to 4, becomes rows 0 to 19 with the same columns; a single cell becomes the whole grid, header
  // rows included. A block whose start lies after its end is passed on unsorted.
  if (*fila1 == *fila2) {
    *fila1 = 0;
    *fila2 = g.Rows() - 1;
  }
  if (*col1 == *col2) {
    *col1 = 0;
    *col2 = g.Cols() - 1;
  }
}

// ---------------------------------------------------------------- PrintGridDlg

PrintGridDlg::PrintGridDlg(QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("PrintGridDlg"));
  setWindowTitle(QStringLiteral("Imprimir Tabla"));
  auto* raiz = new QHBoxLayout(this);
  auto* izquierda = new QVBoxLayout;
  raiz->addLayout(izquierda);

  auto* marcoFilas = new QGroupBox(this);
  auto* lf = new QHBoxLayout(marcoFilas);
  optSeleccion[0] = new QRadioButton(QStringLiteral("&Toda la tabla"), marcoFilas);
  optSeleccion[1] = new QRadioButton(QStringLiteral("Selecció&n"), marcoFilas);
  optSeleccion[0]->setChecked(true);
  lf->addWidget(optSeleccion[0]);
  lf->addWidget(optSeleccion[1]);
  izquierda->addWidget(marcoFilas);

  auto* medio = new QHBoxLayout;
  auto* marcoModo = new QGroupBox(QStringLiteral(" Modalidad "), this);
  auto* lm = new QVBoxLayout(marcoModo);
  optModo[0] = new QRadioButton(QStringLiteral("Tabla C&ompleta"), marcoModo);
  optModo[1] = new QRadioButton(QStringLiteral("&Bandas"), marcoModo);
  optModo[2] = new QRadioButton(QStringLiteral("&Página x Página"), marcoModo);
  optModo[2]->setChecked(true);
  for (QRadioButton* o : optModo) lm->addWidget(o);
  medio->addWidget(marcoModo);

  auto* marcoOpciones = new QGroupBox(this);
  auto* lo = new QGridLayout(marcoOpciones);
  chkSombra = new QCheckBox(QStringLiteral("&Sombreado"), marcoOpciones);
  chkLineas = new QCheckBox(QStringLiteral("&Lineas"), marcoOpciones);
  chkCabeceras = new QCheckBox(QStringLiteral("&Repetir Cabeceras"), marcoOpciones);
  chkTitulos = new QCheckBox(QStringLiteral("Repetir Tít&ulos"), marcoOpciones);
  chkFecha = new QCheckBox(QStringLiteral("&Fecha Impresión "), marcoOpciones);
  chkPaginas = new QCheckBox(QStringLiteral("&Número Página"), marcoOpciones);
  lo->addWidget(chkSombra, 0, 0);
  lo->addWidget(chkLineas, 1, 0);
  lo->addWidget(chkCabeceras, 2, 0);
  lo->addWidget(chkTitulos, 0, 1);
  lo->addWidget(chkFecha, 1, 1);
  lo->addWidget(chkPaginas, 2, 1);
  medio->addWidget(marcoOpciones);
  izquierda->addLayout(medio);

  auto* abajo = new QHBoxLayout;
  auto* marcoZoom = new QGroupBox(QStringLiteral("Ampliación (%) "), this);
  auto* lz = new QHBoxLayout(marcoZoom);
  const char* const etiquetas[2] = {"Hztl. ", "Vrtcl. "};
  for (int i = 0; i < 2; ++i) {
    auto* l = new QLabel(QString::fromUtf8(etiquetas[i]), marcoZoom);
    txtAmplia[i] = new QLineEdit(QStringLiteral("100"), marcoZoom);
    // LeerCaja looks the box up by this name, so the name must stay in step with the entry it
    // uses.
    txtAmplia[i]->setObjectName(QStringLiteral("txtAmplia(%1)").arg(i));
    txtAmplia[i]->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 14);
    l->setBuddy(txtAmplia[i]);
    lz->addWidget(l);
    lz->addWidget(txtAmplia[i]);
  }
  abajo->addWidget(marcoZoom);
  auto* marcoAjuste = new QGroupBox(QStringLiteral("Ajustar a papel"), this);
  auto* la = new QHBoxLayout(marcoAjuste);
  chkAjusteH = new QCheckBox(QStringLiteral("Horizont."), marcoAjuste);
  la->addWidget(chkAjusteH);
  abajo->addWidget(marcoAjuste);
  izquierda->addLayout(abajo);

  // The paper label and, in its place while drawing, the progress label.
  Label5 = new QLabel(this);
  Label5->setFrameShape(QFrame::StyledPanel);
  Label1 = new QLabel(this);
  Label1->setAlignment(Qt::AlignCenter);
  // Without this the label would not paint its dark background, and the white text could be lost
  // on the dialog's own colour.
  Label1->setAutoFillBackground(true);
  QPalette pe = Label1->palette();
  pe.setColor(QPalette::Window, QColor(64, 64, 64));
  pe.setColor(QPalette::WindowText, Qt::white);
  Label1->setPalette(pe);
  Label1->hide();
  izquierda->addWidget(Label5);
  izquierda->addWidget(Label1);

  auto* botones = new QVBoxLayout;
  cmdImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
  cmdImprimir->setDefault(true);
  cmdPreview = new QPushButton(QStringLiteral("&Vista Previa"), this);
  cmdExporta = new QPushButton(QStringLiteral("E&xportar"), this);
  cmdConfigurar = new QPushButton(QStringLiteral("Con&figurar"), this);
  cmdMargenes = new QPushButton(QStringLiteral("Már&genes"), this);
  for (QPushButton* b : {cmdImprimir, cmdPreview, cmdExporta, cmdConfigurar, cmdMargenes}) botones->addWidget(b);
  botones->addStretch();
  raiz->addLayout(botones);

  // Load.
  hayImpresora_ = HayImpresora();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  LeerMedidasPagina();
  QApplication::restoreOverrideCursor();
  cmdImprimir->setEnabled(hayImpresora_);
  ConfigImpresion& ci = ConfigImpresionActual();
  // A factor under 0.1, 0 for instance, becomes 1, so that the box opens at 100 and not at a
  // percentage it would itself turn down.
  if (ci.AmpliacionHorizontal < 0.1) ci.AmpliacionHorizontal = 1;
  if (ci.AmpliacionVertical < 0.1) ci.AmpliacionVertical = 1;
  // Shading depends on lines: unticking the lines clears the shading and locks its box, while
  // ticking them only unlocks it and leaves it clear.
  connect(chkLineas, &QCheckBox::toggled, this, [this](bool marcada) {
    if (!marcada) chkSombra->setChecked(false);
    chkSombra->setEnabled(marcada);
  });
  chkSombra->setChecked(ci.Sombreado);
  chkLineas->setChecked(ci.Lineas);
  // A new check box is already clear, so setting it to false sends no toggled signal. With lines
  // off in the settings, the lambda above has not run and its work is done here.
  chkSombra->setEnabled(ci.Lineas);
  if (!ci.Lineas) chkSombra->setChecked(false);
  chkFecha->setChecked(ci.FechaImpresion);
  chkPaginas->setChecked(ci.NumerarPaginas);
  // These two and the fit to paper start clear each time the dialog is built, whatever the
  // settings hold; the other boxes show the stored choices.
  chkCabeceras->setChecked(false);
  chkTitulos->setChecked(false);
  chkAjusteH->setChecked(false);
  txtAmplia[0]->setText(NumeroPlano(ci.AmpliacionHorizontal * 100));
  txtAmplia[1]->setText(NumeroPlano(ci.AmpliacionVertical * 100));
  CargarLogo();

  // With the fit on, the horizontal factor is computed from the column widths, so the typed one is
  // locked but kept for when the fit is turned off.
  connect(chkAjusteH, &QCheckBox::toggled, this, [this](bool marcada) { txtAmplia[0]->setEnabled(!marcada); });
  ConectarOrden(cmdPreview, QStringLiteral("ImprimirTabla|Vista previa"), [this] { VistaPrevia(); });
  ConectarOrden(cmdImprimir, QStringLiteral("ImprimirTabla|Imprimir"), [this] { Imprimir(); });
  ConectarOrden(cmdConfigurar, QStringLiteral("ImprimirTabla|Configurar"), [this] { Configurar(); });
  ConectarOrden(cmdMargenes, QStringLiteral("ImprimirTabla|Márgenes"), [this] { Margenes(); });
  ConectarOrden(cmdExporta, QStringLiteral("ImprimirTabla|Exportar"), [this] { Exportar(); });
  Activar();
  SeleccionarAlEntrarEnCajas(this);  // a value shown in a box is replaced by what is typed
  BordeFijo(this);
  FijarContextoAyuda(this, 24);  // F1: its section of the manual, found by the window's name
}

void PrintGridDlg::CargarLogo() {
  ConfigImpresion& ci = ConfigImpresionActual();
  // The previous logo is dropped first, so a blank path, a missing file or a failed load all end
  // with no logo and not with an old one.
  LogoImpresion() = QImage();
  if (ci.ArchivoLogo.trimmed().isEmpty() || !ExisteArchivo(ci.ArchivoLogo)) return;
  QImageReader lector(ci.ArchivoLogo);
  const QImage logo = lector.read();
  if (logo.isNull()) {
    MsgBox(QStringLiteral("Ocurrió un error al cargar la imagen del Logotipo"), Msg::Exclamacion,
           QStringLiteral("Error de Logotipo"));
    // With the path gone, a later load returns at the check above without repeating the message,
    // unless a path is set again.
    ci.ArchivoLogo.clear();
    return;
  }
  LogoImpresion() = logo;
}

// Ticks the selection option when it spans more than one row: rows 3 to 7 choose it, while row 3
// alone, or no grid, chooses the whole table and disables the other option. It overrides whatever
// was ticked before.
void PrintGridDlg::Activar() {
  const Cuadricula* g = Impresion().GrillaImpresion;
  const bool unaFila = !g || g->SelStartRow() == g->SelEndRow();
  optSeleccion[1]->setEnabled(!unaFila);
  optSeleccion[unaFila ? 0 : 1]->setChecked(true);
  MostrarTamanoPapel();
}

void PrintGridDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (primeraActivacion_) {
    // Cleared before the message, so that another show event while the box is open does not bring
    // it up twice.
    primeraActivacion_ = false;
    if (!hayImpresora_) {
      MsgBox(QStringLiteral("No hay impresora instalada!"), Msg::Exclamacion, QStringLiteral("Error de Impresión"));
      reject();
    }
  }
}

void PrintGridDlg::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(e);
}

// Shows the full sheet, not its printable area, with millimetres turned into centimetres: an A4
// sheet of 210 x 297 mm reads 21.00 x 29.70. Without a printer, both figures stay blank.
void PrintGridDlg::MostrarTamanoPapel() {
  QString ancho, alto;
  if (hayImpresora_) {
    const QSizeF papel = ImpresoraSistema().pageLayout().fullRect(QPageLayout::Millimeter).size();
    if (papel.width() > 0) ancho = QString::number(papel.width() / 10, 'f', 2);
    if (papel.height() > 0) alto = QString::number(papel.height() / 10, 'f', 2);
  }
  Label5->setText(QStringLiteral(" Papel ") + ancho + QStringLiteral(" x ") + alto);
}

// Shared by printing, previewing and exporting, so that each starts from the same ticks. It does
// not touch the zoom, the layout or the row range.
void PrintGridDlg::OpcionesDeCasillas() {
  ConfigImpresion& ci = ConfigImpresionActual();
  ci.Sombreado = chkSombra->isChecked();
  ci.Lineas = chkLineas->isChecked();
  ci.RepetirCabeceras = chkCabeceras->isChecked();
  ci.RepetirTitulos = chkTitulos->isChecked();
  ci.FechaImpresion = chkFecha->isChecked();
  ci.NumerarPaginas = chkPaginas->isChecked();
}

// Moves the dialog's state into the settings and builds the page table from it. The caller must
// have the printer's device installed, because the limits and metrics are measured on it. Settings
// are written as it goes: when the vertical zoom is refused, the ticks and the horizontal zoom are
// already stored.
bool PrintGridDlg::AplicarOpcionesImpresion() {
  ConfigImpresion& ci = ConfigImpresionActual();
  OpcionesDeCasillas();
  // Each enlargement through the table of the dialogs' boxes: one of 10 or less (a word
  // too) puts 100 back, one so large that no column or no row fits the page is refused,
  // naming the largest that fits.
  for (int i = 0; i < 2; ++i) {
    if (i == 0 && chkAjusteH->isChecked()) continue;  // fitted to the paper: the box is not used
    const ValorCaja v = LeerCaja("PrintGridDlg", txtAmplia[i]->objectName().toStdString(), txtAmplia[i]->text(),
                                 MayorAmpliacionQueCabe(i));
    if (!v.Valido) {
      MostrarAviso(v.Rechazo);
      VolverACaja(txtAmplia[i]);
      return false;
    }
    if (v.Restablecido) txtAmplia[i]->setText(v.Texto);
    (i == 0 ? ci.AmpliacionHorizontal : ci.AmpliacionVertical) = v.Valor / 100;
  }
  // The stored number does not follow the order of the buttons: whole table is 0, page by page is
  // 1 and bands is 2.
  ci.Modalidad = optModo[0]->isChecked() ? 0 : optModo[1]->isChecked() ? 2 : 1;
  const Cuadricula* g = Impresion().GrillaImpresion;
  if (!g) return false;
  if (optSeleccion[0]->isChecked()) {
    ci.FilaInicial = 0;
    ci.FilaFinal = g->Rows() - 1;
  } else {
    // A selection made upwards has its start below its end: from row 9 to row 4 gives 4 to 9.
    ci.FilaInicial = std::min(g->SelStartRow(), g->SelEndRow());
    ci.FilaFinal = std::max(g->SelStartRow(), g->SelEndRow());
  }
  // Must come before the fit, which reads the page width and margins from these metrics and then
  // writes its own factor over theirs.
  CalcularMetricasPagina();
  if (chkAjusteH->isChecked()) {
    MetricasPagina& m = Paginas().Metricas;
    double total = 0;
    for (int c = 0; c < g->Cols(); ++c) total += g->ColWidth(c) + kTwipsPorPixel;
    const double util = m.AnchoPagina - m.MargenIzquierdo - m.MargenDerecho;
    // The fit shrinks but does not enlarge: 9000 usable twips for 12000 needed give 0.75, and
    // 15000 for 12000 give 1. One pixel is counted per column and two more for the whole, which
    // also keeps the divisor above 0 for a grid without columns. The factor goes to the metrics
    // alone, so the zoom kept in the settings is unchanged.
    m.AmpliacionHorizontal = std::min(1.0, util / (total + 2 * kTwipsPorPixel));
  }
  return CalcularRangosPaginas();
}

void PrintGridDlg::VistaPrevia() {
  // Installed ahead of the options, whose page calculations use it; an early return puts the
  // dialog's device back.
  DispositivoImpresora dispositivo;
  if (!AplicarOpcionesImpresion()) return;
  FijarEtiquetaProgresoImpresion(Label1);
  Label5->hide();
  PresentarPaginas(this);
  Label1->hide();
  Label5->show();
  // The drawing code must not keep a pointer to a label that is destroyed with this dialog.
  FijarEtiquetaProgresoImpresion(nullptr);
}

void PrintGridDlg::Imprimir() {
  if (MsgBox(QStringLiteral("En realidad desea imprimir la tabla?"), Msg::SiNo | Msg::Pregunta,
             QStringLiteral("Imprimir")) != RespSi)
    return;
  // Comes before the device is created, so that the device is built from the printer as this step
  // leaves it. A refusal keeps the dialog open.
  if (!ConfirmarDestinoImpresion(this, ArchivoPdfPropuesto())) return;
  {
    // The inner block ends this device before accept() closes the dialog. A refused option returns
    // from here, with the dialog still open for correction.
    DispositivoImpresora dispositivo;
    if (!AplicarOpcionesImpresion()) return;
    FijarEtiquetaProgresoImpresion(Label1);
    Label5->hide();
    ImprimirPaginas();
    Label1->hide();
    Label5->show();
    FijarEtiquetaProgresoImpresion(nullptr);
  }
  accept();
}

void PrintGridDlg::Configurar() {
  if (ConfigurarImpresora(this, QStringLiteral("Configurar Impresora"))) hayImpresora_ = HayImpresora();
  cmdImprimir->setEnabled(hayImpresora_);
  MostrarTamanoPapel();
}

void PrintGridDlg::Margenes() {
  // The margins dialog writes the settings itself when accepted, so there is no result to collect.
  frmMargens d(this);
  EjecutarDialogo(d);
}

void PrintGridDlg::Exportar() {
  ConfigImpresion& ci = ConfigImpresionActual();
  OpcionesDeCasillas();
  // The name is proposed without its old extension, and the one for a workbook is added later. It
  // stays stripped if the user cancels.
  ci.ArchivoExportar = QuitarExtension(ci.ArchivoExportar);
  const QString titulo = QStringLiteral("Exportar archivo");
  // A report names its export after itself in the program's own folder, among the program's
  // work files, where a user would never look for it: the workbook is proposed where the PDF
  // files are, in the user's data folder. A file the user chose is proposed where it is.
  QString carpeta = CarpetaDeRuta(ci.ArchivoExportar);
  const QString programa = QDir::cleanPath(CarpetaPrograma());
  const QString limpia = QDir::cleanPath(carpeta);
  // Both paths are cleaned so that they compare alike. The added slash limits the match to the
  // folder's own contents: with C:/Prog, C:/Prog/datos matches and C:/Programas does not.
  if (carpeta.isEmpty() || limpia == programa || limpia.startsWith(programa + u'/')) {
    carpeta = CarpetaArchivosUsuario();
    // Joined with no separator in between, so the user's folder has to come with its own at the
    // end.
    ci.ArchivoExportar = carpeta + QFileInfo(ci.ArchivoExportar).fileName();
  }
  QString elegido;
  if (GuionUsuario::Activo()) {
    bool aceptado = false;
    QString respuesta;
    // An active script answers in place of the file dialog. An answer not accepted leaves elegido
    // empty, which ends the export just as a cancelled dialog does.
    GuionUsuario::TomarRespuesta(QStringLiteral("ElegirArchivo"), titulo + u'|' + carpeta + u'|' + ci.ArchivoExportar,
                                 nullptr, &respuesta, &aceptado);
    if (aceptado) elegido = respuesta;
  } else {
    QFileDialog d(this);
    PrepararDialogoArchivo(&d, 24, carpeta, QFileInfo(ci.ArchivoExportar).fileName());
    d.setWindowTitle(titulo);
    d.setNameFilter(QStringLiteral("Hoja Excel (*.xlsx *.XLSX)"));
    d.setDefaultSuffix(QStringLiteral("xlsx"));
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) elegido = d.selectedFiles().first();
  }
  elegido = elegido.trimmed();
  if (elegido.isEmpty()) return;
  elegido = QDir::fromNativeSeparators(elegido);
  // A name without a suffix gets one: lista becomes lista.xlsx, while lista.v2 already counts as
  // having one and is kept.
  if (QFileInfo(elegido).suffix().isEmpty()) elegido += QStringLiteral(".xlsx");
  // The folder is not created here; the check runs before the chosen name replaces the one in the
  // settings.
  if (!QFileInfo(QFileInfo(elegido).absolutePath()).isDir()) {
    MsgBox(QStringLiteral("La carpeta indicada no existe"), Msg::Informacion);
    return;
  }
  // The name keeps the case the user gave it.
  ci.ArchivoExportar = elegido;
  ArchivoTexto() = elegido;
  const Cuadricula* g = Impresion().GrillaImpresion;
  if (!g) return;
  if (optSeleccion[0]->isChecked()) {
    ci.FilaInicial = 0;
    ci.FilaFinal = g->Rows() - 1;
  } else {
    ci.FilaInicial = std::min(g->SelStartRow(), g->SelEndRow());
    ci.FilaFinal = std::max(g->SelStartRow(), g->SelEndRow());
    // A selection from the first data row takes the header rows with it.
    if (ci.FilaInicial == g->FixedRows()) ci.FilaInicial = 0;
  }
  const bool directa = Servicios().Directa ? Servicios().Directa() : Programa().ExportacionDirecta != 0;
  // Unlike printing, this leaves the dialog open, so the user can go on to print or export again.
  if (Servicios().Exportar) Servicios().Exportar(ci.ArchivoExportar, directa);
  else ExportarCuadricula(ci.ArchivoExportar, directa);
}

// ---------------------------------------------------------------- frmMargens

frmMargens::frmMargens(QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("frmMargens"));
  setWindowTitle(QStringLiteral("Márgenes de Impresión"));
  auto* raiz = new QVBoxLayout(this);
  auto* aviso = new QLabel(QStringLiteral("Introduzca las márgenes en cm. "), this);
  QPalette pa = aviso->palette();
  pa.setColor(QPalette::WindowText, Qt::red);
  aviso->setPalette(pa);
  raiz->addWidget(aviso);
  auto* g = new QGridLayout;
  const char* const nombres[4] = {"Izquierda ", "Derecha ", "Superior ", "Inferior "};
  const ConfigImpresion& ci = ConfigImpresionActual();
  const double valores[4] = {ci.MargenIzquierdo, ci.MargenDerecho, ci.MargenSuperior, ci.MargenInferior};
  for (int i = 0; i < 4; ++i) {
    auto* l = new QLabel(QString::fromUtf8(nombres[i]), this);
    Text1[i] = new QLineEdit(NumeroPlano(valores[i]), this);
    Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
    // Taken back from the box as text, so Aceptar() compares like with like and no rounding makes
    // an untouched margin look edited.
    cargados_[size_t(i)] = Text1[i]->text();
    Text1[i]->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 14);
    Text1[i]->installEventFilter(this);
    l->setBuddy(Text1[i]);
    l->installEventFilter(this);  // a click on the caption goes to its box
    // Two captions with their boxes to a row: for i = 3 the caption goes to row 1, column 2, and
    // its box to column 3.
    g->addWidget(l, i / 2, (i % 2) * 2);
    g->addWidget(Text1[i], i / 2, (i % 2) * 2 + 1);
  }
  raiz->addLayout(g);
  const BotonesDialogo botones = FilaAceptarCancelar(this);
  cmdAceptar = botones.aceptar;
  cmdCancelar = botones.cancelar;
  raiz->addLayout(botones.fila);
  ConectarOrden(cmdAceptar, QStringLiteral("frmMargens|Aceptar"), [this] { Aceptar(); });
  ConectarOrden(cmdCancelar, QStringLiteral("frmMargens|Cancelar"), this, &QDialog::reject);
  SeleccionarAlEntrarEnCajas(this);
  BordeFijo(this);
  adjustSize();
  CentrarFormulario(this);
  FijarContextoAyuda(this, 8);  // F1: its section of the manual, found by the window's name
}

// Serves both the boxes and their captions. A click on a box has no buddy to look for and goes on
// to the normal handling, as does a click on a caption once the focus has moved.
bool frmMargens::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress) {
    if (auto* etiqueta = qobject_cast<QLabel*>(o); etiqueta && etiqueta->buddy()) etiqueta->buddy()->setFocus();
  } else if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const QString t = k->text();
    // Digits, "+", ",", "-", "." and the editing keys; other characters are dropped.
    if (t.size() == 1 && t[0].isPrint() && !t[0].isDigit() && !QStringLiteral("+,-.").contains(t[0])) return true;
  }
  return QDialog::eventFilter(o, e);
}

void frmMargens::Aceptar() {
  // Each margin through the table of the dialogs' boxes: none so large, the others as
  // typed, that no column or no row of the table fits the page, nor below 0.
  std::array<double, 4> m;
  // All four are read before any is judged, because the room left for one margin depends on the
  // others.
  for (int i = 0; i < 4; ++i) m[size_t(i)] = MargenDeTexto(Text1[i]->text());
  // The margins the user changed are judged first: one of them is what leaves no room.
  std::vector<int> orden;
  // If only the bottom box was edited, the order is 3, 0, 1, 2, so the message and the focus go to
  // that box first.
  for (int i = 0; i < 4; ++i)
    if (Text1[i]->text() != cargados_[size_t(i)]) orden.push_back(i);
  for (int i = 0; i < 4; ++i)
    if (Text1[i]->text() == cargados_[size_t(i)]) orden.push_back(i);
  for (const int i : orden) {
    const ValorCaja v =
        LeerCaja("frmMargens", Text1[i]->objectName().toStdString(), Text1[i]->text(), MayorMargenQueCabe(i, m));
    if (v.Valido) continue;
    MostrarAviso(v.Rechazo);
    VolverACaja(Text1[i]);
    return;
  }
  // Reached when the four have passed, so a refusal leaves the stored margins as they were.
  ConfigImpresion& ci = ConfigImpresionActual();
  ci.MargenIzquierdo = m[0];
  ci.MargenDerecho = m[1];
  ci.MargenSuperior = m[2];
  ci.MargenInferior = m[3];
  accept();
}

// ---------------------------------------------------------------- the request

void MostrarDialogoImprimirTabla(QWidget* padre) {
  // Declared before the dialog, whose constructor already reads page measures, and so also
  // destroyed after it.
  DispositivoImpresora dispositivo;
  PrintGridDlg d(padre);
  if (!d.HabiaImpresora()) {
    // The dialog tells it on its first activation and closes.
    MsgBox(QStringLiteral("No hay impresora instalada!"), Msg::Exclamacion, QStringLiteral("Error de Impresión"));
    return;
  }
  d.adjustSize();
  d.setFixedSize(d.sizeHint());
  CentrarFormulario(&d);
  EjecutarDialogo(d);
}

void ImprimirCuadricula(const QString& archivoExportar, Cuadricula& grilla, int numeroListado, QWidget* padre,
                        int columnasRepetidas) {
  ValoresImpresion& v = Impresion();
  ConfigImpresion& ci = v.Config;
  // The grid is referred to, not copied, so it must outlive the dialog.
  v.GrillaImpresion = &grilla;
  PrepararConfigListado(ci, v.FuenteListado, v.TamanoFuenteListado);
  // Titles are numbered from 1; slot 0 is left alone.
  for (size_t i = 1; i <= 5; ++i) {
    ci.AlineacionTitulos[i] = 0;
    ci.LineasTrasTitulo[i] = 0;
  }
  ci.Interlineado = 1.0;
  // Slots 1 to 4 are left, right, top and bottom. The write-back after the dialog uses the same
  // order, so the two must change together.
  ci.MargenIzquierdo = v.MargenesListado[1];
  ci.MargenDerecho = v.MargenesListado[2];
  ci.MargenSuperior = v.MargenesListado[3];
  ci.MargenInferior = v.MargenesListado[4];
  // A file name already in the settings wins over the caller's proposal.
  if (ci.ArchivoExportar.isEmpty()) ci.ArchivoExportar = archivoExportar;
  // The columns set here stand, while the dialog sets the row range again from its own option
  // before it prints or exports.
  BloqueDeSeleccion(grilla, &ci.FilaInicial, &ci.ColumnaInicial, &ci.FilaFinal, &ci.ColumnaFinal);
  ci.ColumnasRepetidas = columnasRepetidas;

  const int fila = grilla.Row(), col = grilla.Col();
  const int s1 = grilla.SelStartRow(), s2 = grilla.SelEndRow(), c1 = grilla.SelStartCol(), c2 = grilla.SelEndCol();
  MostrarDialogoImprimirTabla(padre);
  grilla.Row(fila);
  grilla.Col(col);
  // Restored after the current cell, because moving the cell could alter the selection.
  grilla.Seleccionar(s1, c1, s2, c2);

  // The margins edited in the dialog become the listing's.
  v.MargenesListado = {0, ci.MargenIzquierdo, ci.MargenDerecho, ci.MargenSuperior, ci.MargenInferior};
  GrabarConfigListado(numeroListado);
}

void RegistrarImpresionTablas() {
  // The parent window is looked up at each call, not at registration, when the window wanted may
  // not exist yet.
  EnganchesListado().MostrarDialogoImpresion = [] { MostrarDialogoImprimirTabla(VentanaActiva()); };
}

void QuitarImpresionTablas() {
  EnganchesListado().MostrarDialogoImpresion = nullptr;
}

bool CalcularRangosPaginas() {
  const ResultadoPaginas r = ConstruirTablaPaginas();
  // A failure that brings no message is passed on silently as false.
  if (!r.Correcto && !r.Mensaje.isEmpty()) MsgBox(r.Mensaje, Msg::Aceptar);
  return r.Correcto;
}

}  // namespace velmara
