/*
 * Holds one lazily made QPrinter, which the set-up, the PDF question and the print jobs share,
 * together with the folder of the last PDF file chosen. ImpresoraSistema makes the printer on
 * first use; after that, the set-up dialog, a scripted answer and FijarSalidaPdf change its
 * destination through ElegirDestino, which tells a file from a printer by the ".pdf" ending.
 * Before a print, ConfirmarDestinoImpresion settles the file to write and changes the printer only
 * once its checks and questions are passed. After the print, AjustarArchivoImpreso sets the
 * permission bits of the finished file.
 */
#include "platform/impresora.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/botones_dialogo.h"
#include "platform/carpetas.h"
#include "platform/dialogo_archivo.h"
#include "platform/documentos_escritorio.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "platform/seleccion_caja.h"

namespace velmara {

namespace {

// Hands out the pointer itself by reference, so that ImpresoraSistema can fill it and
// ReiniciarImpresora can empty it. It is null until the first of these fills it.
std::unique_ptr<QPrinter>& Impresora() {
  static std::unique_ptr<QPrinter> i;
  return i;
}

// The home folder stands in when the system names no documents folder or names one that does not
// exist.
QString PdfPredeterminado() {
  QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir()) carpeta = QDir::homePath();
  return QDir(carpeta).filePath(QStringLiteral("VELMARA.pdf"));
}

// Papers offered by the set-up, letter first as the program's reports expect.
struct Papel {
  // Read as UTF-8 when the paper list is filled, so an accented name must be stored in that
  // encoding.
  const char* nombre;
  QPageSize::PageSizeId id;
};
// The first entry is also the one selected when the printer's current paper is not in this table,
// so moving Letter changes that default.
constexpr Papel kPapeles[] = {{"Carta", QPageSize::Letter}, {"Oficio", QPageSize::Legal}, {"A4", QPageSize::A4},
                              {"A3", QPageSize::A3},        {"A5", QPageSize::A5},    {"Ejecutivo", QPageSize::Executive}};

// Decides throughout whether a text is a file or a printer's name; "A.PDF" counts as a file too.
bool EsPdf(const QString& texto) { return texto.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive); }

QString& CarpetaPdfElegida();

// The bare PDF entry name switches to PDF output and leaves the file name as it was; a path ending
// in ".pdf" also sets the file and remembers its folder; other text is taken as a printer's name.
// So "/tmp/a.pdf" gives PDF output to that file and makes "/tmp" the next folder proposed.
void ElegirDestino(QPrinter& i, const QString& destino) {
  if (destino == NombreSalidaPdf() || EsPdf(destino)) {
    i.setOutputFormat(QPrinter::PdfFormat);
    if (EsPdf(destino)) {
      i.setOutputFileName(destino);
      CarpetaPdfElegida() = QFileInfo(destino).absolutePath();
    }
    return;
  }
  i.setOutputFormat(QPrinter::NativeFormat);
  i.setPrinterName(destino);
}

// Folder of the last PDF file the user chose (in the set-up or before a print), empty
// until he chose one: the next file is proposed there.
QString& CarpetaPdfElegida() {
  static QString c;
  return c;
}

// The save dialog of a PDF file, proposing `propuesto`; the path chosen, empty when
// cancelled. Replacing an existing file is the caller's business: the chooser asks nothing.
QString PedirArchivoPdf(QWidget* padre, const QString& titulo, const QString& aceptar, const QString& propuesto) {
  // The path in the dialog's box is returned as it comes; callers add a missing extension and
  // check the folder themselves.
  return MostrarDialogoGrabar(padre, titulo, QStringLiteral("Documento PDF (*.pdf *.PDF)"), QStringLiteral("pdf"),
                              aceptar, propuesto);
}

// The set-up dialog: printer or PDF file, paper and orientation.
class DialogoConfigurarImpresora : public QDialog {
 public:
  // Fills the controls from the printer before connecting the signals. The printer itself is not
  // changed until Aceptar, so cancelling leaves it untouched.
  DialogoConfigurarImpresora(QPrinter& impresora, const QString& titulo, QWidget* padre)
      : QDialog(padre), impresora_(impresora) {
    setWindowTitle(titulo);
    auto* raiz = new QVBoxLayout(this);

    auto* marcoImpresora = new QGroupBox(QStringLiteral(" Impresora "), this);
    auto* g = new QGridLayout(marcoImpresora);
    auto* lblNombre = new QLabel(QStringLiteral("&Nombre "), marcoImpresora);
    cboImpresora = new QComboBox(marcoImpresora);
    cboImpresora->addItems(ImpresorasDisponibles());
    lblNombre->setBuddy(cboImpresora);
    g->addWidget(lblNombre, 0, 0);
    g->addWidget(cboImpresora, 0, 1, 1, 2);
    auto* lblArchivo = new QLabel(QStringLiteral("&Archivo "), marcoImpresora);
    txtArchivo = new QLineEdit(marcoImpresora);
    txtArchivo->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
    lblArchivo->setBuddy(txtArchivo);
    cmdExaminar = new QPushButton(QStringLiteral("&Examinar..."), marcoImpresora);
    g->addWidget(lblArchivo, 1, 0);
    g->addWidget(txtArchivo, 1, 1);
    g->addWidget(cmdExaminar, 1, 2);
    raiz->addWidget(marcoImpresora);

    auto* fila = new QHBoxLayout;
    auto* marcoPapel = new QGroupBox(QStringLiteral(" Papel "), this);
    auto* lp = new QVBoxLayout(marcoPapel);
    cboPapel = new QComboBox(marcoPapel);
    // The page size id travels as the item's data; Aceptar reads it back from there, not from the
    // name shown.
    for (const Papel& p : kPapeles) cboPapel->addItem(QString::fromUtf8(p.nombre), int(p.id));
    lp->addWidget(cboPapel);
    fila->addWidget(marcoPapel);
    auto* marcoOrientacion = new QGroupBox(QStringLiteral(" Orientación "), this);
    auto* lo = new QVBoxLayout(marcoOrientacion);
    optVertical = new QRadioButton(QStringLiteral("&Vertical"), marcoOrientacion);
    optHorizontal = new QRadioButton(QStringLiteral("&Horizontal"), marcoOrientacion);
    lo->addWidget(optVertical);
    lo->addWidget(optHorizontal);
    fila->addWidget(marcoOrientacion);
    raiz->addLayout(fila);

    const BotonesDialogo botones = FilaAceptarCancelar(this);
    cmdAceptar = botones.aceptar;
    cmdCancelar = botones.cancelar;
    raiz->addLayout(botones.fila);

    // The printer as it is now.
    const bool pdf = impresora_.outputFormat() == QPrinter::PdfFormat;
    const int k = cboImpresora->findText(pdf ? NombreSalidaPdf() : impresora_.printerName());
    // A printer that is no longer listed gives -1, and the last entry is taken instead, which is
    // the PDF output because ImpresorasDisponibles appends it last.
    cboImpresora->setCurrentIndex(k >= 0 ? k : cboImpresora->count() - 1);
    txtArchivo->setText(impresora_.outputFileName().isEmpty() ? PdfPredeterminado() : impresora_.outputFileName());
    const int papel = cboPapel->findData(int(impresora_.pageLayout().pageSize().id()));
    // A paper outside the table shows as the first entry, and accepting the dialog then sets that
    // paper.
    cboPapel->setCurrentIndex(papel >= 0 ? papel : 0);
    (impresora_.pageLayout().orientation() == QPageLayout::Landscape ? optHorizontal : optVertical)->setChecked(true);
    // Called by hand because the change signal is connected only below, after the selection has
    // been made.
    ActualizarArchivo();

    connect(cboImpresora, &QComboBox::currentIndexChanged, this, [this] { ActualizarArchivo(); });
    connect(cmdExaminar, &QPushButton::clicked, this, [this] { Examinar(); });
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Their keys of the program's table of commands (the choice goes back to the command that
    // printed, which passed its gate): the layer below the engine names them, no more.
    cmdExaminar->setProperty("velmaraOrden", QStringLiteral("Impresora|Examinar"));
    cmdAceptar->setProperty("velmaraOrden", QStringLiteral("Impresora|Aceptar"));
    cmdCancelar->setProperty("velmaraOrden", QStringLiteral("Impresora|Cancelar"));
    SeleccionarAlEntrarEnCajas(this);  // a value shown in a box is replaced by what is typed
    // Comes after the layout is complete, since the fixed size is taken from it.
    BordeFijo(this);
    // F1: the section of the manual on this window, found by its title.
    FijarAyudaDelTitulo(this);
  }

  QComboBox* cboImpresora;
  QLineEdit* txtArchivo;
  QPushButton* cmdExaminar;
  QComboBox* cboPapel;
  QRadioButton* optVertical;
  QRadioButton* optHorizontal;
  QPushButton* cmdAceptar;
  QPushButton* cmdCancelar;

 private:
  bool Pdf() const { return cboImpresora->currentText() == NombreSalidaPdf(); }
  // The file box and its button can be used only while the PDF entry is selected; their text is
  // kept when another printer is picked.
  void ActualizarArchivo() {
    txtArchivo->setEnabled(Pdf());
    cmdExaminar->setEnabled(Pdf());
  }
  void Examinar() {
    const QString elegido =
        PedirArchivoPdf(this, QStringLiteral("Archivo PDF"), QStringLiteral("Elegir"), txtArchivo->text());
    if (!elegido.isEmpty()) txtArchivo->setText(elegido);
  }
  // Checks the file before touching the printer, so a refused entry leaves the dialog open and the
  // old settings in place. An existing file raises no question here; ConfirmarDestinoImpresion
  // asks it when something is printed.
  void Aceptar() {
    QString archivo = txtArchivo->text().trimmed();
    if (Pdf()) {
      if (archivo.isEmpty()) {
        MsgBox(QStringLiteral("Indique el archivo PDF en que se imprimirá"), Msg::Informacion, windowTitle());
        return;
      }
      // "informe" becomes "informe.pdf"; without the ending ElegirDestino would take it for a
      // printer's name.
      if (!EsPdf(archivo)) archivo += QStringLiteral(".pdf");
      // Only the folder has to exist. A name without a folder is resolved against the current
      // directory.
      if (!QFileInfo(QFileInfo(archivo).absolutePath()).isDir()) {
        MsgBox(QStringLiteral("La carpeta indicada no existe"), Msg::Informacion, windowTitle());
        return;
      }
      ElegirDestino(impresora_, archivo);
    } else {
      ElegirDestino(impresora_, cboImpresora->currentText());
    }
    impresora_.setPageSize(QPageSize(QPageSize::PageSizeId(cboPapel->currentData().toInt())));
    impresora_.setPageOrientation(optHorizontal->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    accept();
  }

  // The caller's printer, not a copy: it must outlive the dialog, and accepting changes it
  // directly.
  QPrinter& impresora_;
};

}  // namespace

QString NombreSalidaPdf() { return QStringLiteral("Archivo PDF"); }

// Letter is set only for the PDF fallback; a default printer keeps the paper it comes with.
QPrinter& ImpresoraSistema() {
  auto& i = Impresora();
  if (!i) {
    i = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const QPrinterInfo predeterminada = QPrinterInfo::defaultPrinter();
    if (!predeterminada.isNull()) {
      i->setPrinterName(predeterminada.printerName());
    } else {
      i->setOutputFormat(QPrinter::PdfFormat);
      i->setOutputFileName(PdfPredeterminado());
      i->setPageSize(QPageSize(QPageSize::Letter));
    }
  }
  return *i;
}

// The path must end in ".pdf", since ElegirDestino would take any other text as a printer's name.
void FijarSalidaPdf(const QString& ruta) { ElegirDestino(ImpresoraSistema(), ruta); }

// Sets the copy directly instead of through ElegirDestino, so the remembered PDF folder does not
// change. Margins are not carried over.
void CopiarImpresoraSistema(QPrinter& copia) {
  QPrinter& i = ImpresoraSistema();
  if (i.outputFormat() == QPrinter::PdfFormat) {
    copia.setOutputFormat(QPrinter::PdfFormat);
    copia.setOutputFileName(i.outputFileName());
  } else {
    copia.setOutputFormat(QPrinter::NativeFormat);
    copia.setPrinterName(i.printerName());
  }
  copia.setPageSize(i.pageLayout().pageSize());
  copia.setPageOrientation(i.pageLayout().orientation());
}

// A printer that reports itself valid but has a page of zero width still counts as none.
bool HayImpresora() {
  try {
    QPrinter& i = ImpresoraSistema();
    return i.isValid() && i.pageRect(QPrinter::Point).width() > 0;
  } catch (...) {
    return false;
  }
}

QString DescripcionImpresora() {
  QPrinter& i = ImpresoraSistema();
  if (i.outputFormat() == QPrinter::PdfFormat) return NombreSalidaPdf() + QStringLiteral(": ") + i.outputFileName();
  return i.printerName();
}

QStringList ImpresorasDisponibles() {
  QStringList l = QPrinterInfo::availablePrinterNames();
  l.append(NombreSalidaPdf());
  return l;
}

// Silent runs count as cancelled. A scripted run answers without a window unless a dialog script
// is set, in which case the real dialog is run.
bool ConfigurarImpresora(QWidget* padre, const QString& titulo) {
  QPrinter& i = ImpresoraSistema();
  if (RespuestasCalladas()) return false;
  if (GuionUsuario::Activo() && !HayGuionDialogos()) {
    QString respuesta;
    bool aceptado = false;
    GuionUsuario::TomarRespuesta(QStringLiteral("Impresora"), titulo, nullptr, &respuesta, &aceptado);
    if (!SeguirTrasRespuesta() || !aceptado || respuesta.isEmpty()) return false;
    // "/tmp/a.pdf|H" splits into the destination "/tmp/a.pdf" and the orientation "H". With no
    // second part the section is empty, neither test below matches and the orientation stays; the
    // paper is not changed here.
    ElegirDestino(i, respuesta.section(u'|', 0, 0));
    const QString orientacion = respuesta.section(u'|', 1, 1);
    if (orientacion == QStringLiteral("H")) i.setPageOrientation(QPageLayout::Landscape);
    if (orientacion == QStringLiteral("V")) i.setPageOrientation(QPageLayout::Portrait);
    return true;
  }
  DialogoConfigurarImpresora d(i, titulo, padre);
  return EjecutarDialogo(d) == QDialog::Accepted;
}

bool ConfirmarDestinoImpresion(QWidget* padre, const QString& sugerido) {
  QPrinter& i = ImpresoraSistema();
  if (i.outputFormat() != QPrinter::PdfFormat) return true;
  QString propuesto = i.outputFileName().isEmpty() ? PdfPredeterminado() : i.outputFileName();
  if (!sugerido.isEmpty()) {
    const QString carpeta = CarpetaPdfElegida().isEmpty() ? QFileInfo(sugerido).absolutePath() : CarpetaPdfElegida();
    // With "/datos/lista.pdf" suggested and "/home/u" as the last folder chosen,
    // "/home/u/lista.pdf" is proposed.
    propuesto = QDir(carpeta).filePath(QFileInfo(sugerido).fileName());
  }
  QString archivo;
  if (RespuestasCalladas()) return false;
  if (GuionUsuario::Activo()) {
    bool aceptado = false;
    GuionUsuario::TomarRespuesta(QStringLiteral("ArchivoPdf"), propuesto, nullptr, &archivo, &aceptado);
    // A refused answer becomes an empty path, so it ends at the same test as a cancelled dialog.
    if (!aceptado) archivo.clear();
  } else {
    archivo = PedirArchivoPdf(padre, QStringLiteral("Imprimir en Archivo PDF"), QStringLiteral("Imprimir"), propuesto);
  }
  if (!SeguirTrasRespuesta()) return false;
  archivo = QDir::fromNativeSeparators(archivo.trimmed());
  if (archivo.isEmpty()) return false;
  // Added before the checks below, so that they look at the name that will really be written.
  if (!EsPdf(archivo)) archivo += QStringLiteral(".pdf");
  if (!QFileInfo(QFileInfo(archivo).absolutePath()).isDir()) {
    MsgBox(QStringLiteral("La carpeta indicada no existe"), Msg::Informacion);
    return false;
  }
  if (const QString negativa = NegativaReemplazo(archivo); !negativa.isEmpty()) {
    MsgBox(negativa, Msg::Exclamacion, QStringLiteral("Error de Impresión"));
    return false;
  }
  if (QFileInfo::exists(archivo) &&
      MsgBox(QStringLiteral("El archivo ") + archivo + QStringLiteral(" ya existe; desea Reemplazarlo?"),
             Msg::SiNo | Msg::Pregunta) != RespSi)
    return false;
  // Reached only when nothing was refused, so each false return leaves the printer's destination
  // as it was. The chosen folder is remembered for the next proposal.
  ElegirDestino(i, archivo);
  return true;
}

void AjustarArchivoImpreso(const QPrinter& impresora) {
  if (impresora.outputFormat() != QPrinter::PdfFormat || impresora.outputFileName().isEmpty()) return;
  const QByteArray ruta = QFile::encodeName(impresora.outputFileName());
  struct stat st {};
  // Goes on only for an existing regular file owned by the effective user; a missing file, a
  // device such as "/dev/null" or another user's file keeps its mode.
  if (::stat(ruta.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return;
  (void)::chmod(ruta.constData(), mode_t(ModoArchivoNuevo(impresora.outputFileName())));
}

void FijarFondoTransparente(QPainter& p, bool transparente) {
  p.setBackgroundMode(transparente ? Qt::TransparentMode : Qt::OpaqueMode);
}

// References obtained earlier from ImpresoraSistema are no longer valid after this. The last PDF
// folder is forgotten too, so the next suggested file is proposed in its own folder.
void ReiniciarImpresora() {
  Impresora().reset();
  FijarGuionDialogos(nullptr);
  CarpetaPdfElegida().clear();
}

}  // namespace velmara
