#include "platform/dialogo_archivo.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTranslator>
#include <QTreeView>
#include <algorithm>

#include "platform/documentos_escritorio.h"
#include "platform/mensajes.h"
#include "platform/seleccion_caja.h"
#include "platform/ventanas.h"

namespace velmara {

namespace {
const QString kAlmacen = QStringLiteral("Almacén VELMARA (*.CAO)|*.CAO");
const QString kZelto = QStringLiteral("Presupuestos ZELTO (*.ZLT)|*.ZLT");
const QString kBackup = QStringLiteral("Copia de Seguridad (*.ZIP)|*.ZIP");

// Folder part including the last "/", empty when none.
QString Carpeta(const QString& ruta) {
  const int i = ruta.lastIndexOf(u'/');
  return i < 0 ? QString() : ruta.left(i + 1);
}

QString SinExtension(const QString& ruta) {
  const int i = ruta.lastIndexOf(u'.');
  return i < 0 ? ruta : ruta.left(i);
}

// "Desc (*.A;*.B)|*.A;*.B" as a Qt name filter; Linux names are case-sensitive, so the
// patterns match either case.
QString FiltroQt(const QString& filtro) {
  const QString descripcion = filtro.section(u'|', 0, 0);
  QStringList patrones;
  for (const QString& p : filtro.section(u'|', 1).split(u';', Qt::SkipEmptyParts)) {
    patrones << p.toUpper();
    if (p.toLower() != p.toUpper()) patrones << p.toLower();
  }
  return descripcion.section(u'(', 0, 0) + u'(' + patrones.join(u' ') + u')';
}

// Leaves the program's work files out of the lists, and dates the files in figures: Qt
// writes them in the words of the process locale, English under the C locale.
class FiltroArchivosTrabajo : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  QVariant data(const QModelIndex& indice, int rol) const override {
    const auto* m = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (m && rol == Qt::DisplayRole && indice.column() == 3) {
      const QModelIndex origen = mapToSource(indice);
      return m->lastModified(origen).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    return QSortFilterProxyModel::data(indice, rol);
  }

 protected:
  bool filterAcceptsRow(int fila, const QModelIndex& padre) const override {
    const auto* m = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!m) return true;
    return !EsArchivoDeTrabajo(m->fileName(m->index(fila, 0, padre)));
  }
};

// Qt's own type texts are partly untranslated ("Folder", "CAO File").
class IconosEnEspanol : public QFileIconProvider {
 public:
  QString type(const QFileInfo& info) const override { return TipoArchivoMostrado(info.filePath()); }
};

IconosEnEspanol* Iconos() {
  // Lives as long as the program: the dialogs' file models may ask it from their threads.
  static IconosEnEspanol* const iconos = new IconosEnEspanol;
  return iconos;
}

// Words, size and columns shared by the file and folder choosers.
void PrepararComun(QFileDialog* d, const QString& titulo, const QString& carpeta) {
  if (InstalarTraduccionQt()) {
    // This dialog was made before the translation: its texts follow now.
    QEvent cambio(QEvent::LanguageChange);
    QCoreApplication::sendEvent(d, &cambio);
  }
  d->setOption(QFileDialog::DontUseNativeDialog, true);
  d->setOption(QFileDialog::DontResolveSymlinks, true);
  d->setWindowTitle(titulo);
  d->setIconProvider(Iconos());
  d->setProxyModel(new FiltroArchivosTrabajo(d));
  if (!carpeta.isEmpty()) d->setDirectory(carpeta);
  d->setViewMode(QFileDialog::Detail);
  d->setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
  d->setLabelText(QFileDialog::FileName, QStringLiteral("Nombre:"));
  d->setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
  d->setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));

  // Wide enough for a long name beside whole size, type and date columns.
  const QFontMetrics fm = d->fontMetrics();
  QSize deseado(fm.averageCharWidth() * 140, fm.height() * 32);
  const QScreen* s = d->parentWidget() ? d->parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (s) deseado = deseado.boundedTo(s->availableSize() * 9 / 10);
  d->resize(deseado.expandedTo(QSize(640, 420)));
  if (auto* arbol = d->findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* h = arbol->header();
    h->setStretchLastSection(false);
    h->setSectionResizeMode(QHeaderView::ResizeToContents);
    h->setSectionResizeMode(0, QHeaderView::Stretch);
  }
  // The places at the left show their names whole.
  if (auto* division = d->findChild<QSplitter*>(QStringLiteral("splitter"))) {
    const int lugares = fm.horizontalAdvance(QStringLiteral("Carpeta personal")) + 48;
    division->setSizes({lugares, std::max(1, d->width() - lugares)});
  }
  // The name proposed is selected whenever the name box takes the focus (the chooser opens
  // on it): a name or a path typed replaces it instead of being added to it.
  if (auto* nombre = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) SeleccionarAlEntrar(nombre);
  // F1: the page of the command the chooser serves (its title), else that of its window.
  FijarAyudaDelTitulo(d);
}
// Qt puts an open-folder picture on the accept button, whatever the command.
void QuitarIconoAceptar(QFileDialog* d) {
  for (QDialogButtonBox* caja : d->findChildren<QDialogButtonBox*>())
    for (QAbstractButton* b : caja->buttons())
      if (caja->buttonRole(b) == QDialogButtonBox::AcceptRole) b->setIcon(QIcon());
}
}  // namespace

namespace {
// Qt's Spanish texts, in this program's words: Qt speaks of "ficheros" ("Fichero no
// encontrado"), every other text of the program of "archivos".
class TraduccionQt final : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool Cargar() { return qt_.load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)); }
  QString translate(const char* contexto, const char* fuente, const char* desambiguacion, int n) const override {
    QString t = qt_.translate(contexto, fuente, desambiguacion, n);
    // Both words are masculine: nothing around them changes ("ficheros" becomes "archivos").
    // A menu entry carries its key marker inside the word ("fic&heros"): the marker moves
    // to the same letter of the new word.
    static const QRegularExpression palabra(QStringLiteral("([Ff])&?i&?c&?h&?e&?r&?o"));
    for (QRegularExpressionMatch m = palabra.match(t); m.hasMatch(); m = palabra.match(t, m.capturedStart())) {
      const QString hallada = m.captured(0);
      QString nueva = m.captured(1) == u'F' ? QStringLiteral("Archivo") : QStringLiteral("archivo");
      if (const qsizetype marca = hallada.indexOf(u'&'); marca >= 0 && marca + 1 < hallada.size()) {
        const qsizetype letra = nueva.indexOf(hallada.at(marca + 1), 0, Qt::CaseInsensitive);
        if (letra >= 0) nueva.insert(letra, u'&');
      }
      t.replace(m.capturedStart(), m.capturedLength(), nueva);
    }
    return t;
  }
  bool isEmpty() const override { return qt_.isEmpty(); }

 private:
  QTranslator qt_;
};
}  // namespace

bool InstalarTraduccionQt() {
  if (!QCoreApplication::instance()) return false;
  if (QCoreApplication::translate("QFileDialog", "&Open") != QLatin1String("&Open")) return false;
  static TraduccionQt* traductor = nullptr;
  if (traductor) return false;
  traductor = new TraduccionQt(QCoreApplication::instance());
  return traductor->Cargar() && QCoreApplication::installTranslator(traductor);
}

bool EsArchivoDeTrabajo(const QString& nombre) { return nombre.startsWith(QLatin1String("~~")); }

QString TipoArchivoMostrado(const QString& ruta) {
  const QFileInfo fi(ruta);
  if (fi.isRoot()) return QStringLiteral("Unidad");
  if (fi.isDir()) return QStringLiteral("Carpeta");
  const QString ext = fi.suffix().toUpper();
  return ext.isEmpty() ? QStringLiteral("Archivo") : QStringLiteral("Archivo ") + ext;
}

QString TextoBotonAceptar(int tipo) {
  switch (tipo) {
    case 1: return QStringLiteral("Abrir");
    case 2: return QStringLiteral("Grabar");
    case 3: case 24: return QStringLiteral("Exportar");
    case 5: return QStringLiteral("Eliminar");
    case 7: return QStringLiteral("Cambiar Nombre");
    case 8: case 9: case 10: case 13: case 21: return QStringLiteral("Importar");
    case 11: return QStringLiteral("Asociar");
    case 14: return QStringLiteral("Crear Backup");
    case 15: return QStringLiteral("Restaurar");
    case 16: return QStringLiteral("Sincronizar");
    case 18: return QStringLiteral("Combinar");
    case 20: return QStringLiteral("Procesar");
    case 22: return QStringLiteral("Generar");
    default: return QStringLiteral("Elegir");  // 4, 6, 12, 17, 19, 23: a file for a setting or a command
  }
}

void PrepararDialogoArchivo(QFileDialog* d, int tipo, const QString& carpeta, const QString& nombreInicial) {
  const TipoDialogoArchivo t = DescribirDialogoArchivo(tipo);
  PrepararComun(d, t.titulo, carpeta);
  d->setNameFilter(FiltroQt(t.filtro));
  d->setAcceptMode(t.grabar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  d->setFileMode(t.grabar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The commands ask "ya existe, desea reemplazarlo?" themselves, after their own checks.
  d->setOption(QFileDialog::DontConfirmOverwrite, true);
  d->setDefaultSuffix(t.extension);
  d->setLabelText(QFileDialog::Accept, TextoBotonAceptar(tipo));
  QuitarIconoAceptar(d);
  if (!nombreInicial.isEmpty()) d->selectFile(QFileInfo(nombreInicial).fileName());
}

void PrepararDialogoCarpeta(QFileDialog* d, const QString& titulo, const QString& carpetaInicial) {
  PrepararComun(d, titulo, carpetaInicial);
  d->setFileMode(QFileDialog::Directory);
  d->setOption(QFileDialog::ShowDirsOnly, true);
  d->setLabelText(QFileDialog::FileName, QStringLiteral("Carpeta:"));
  d->setLabelText(QFileDialog::Accept, QStringLiteral("Elegir"));
  QuitarIconoAceptar(d);
}

void PrepararDialogoAbrir(QFileDialog* d, const QString& titulo, const QString& filtroQt, const QString& carpetaInicial,
                          const QString& archivoInicial) {
  PrepararComun(d, titulo, carpetaInicial);
  d->setNameFilter(filtroQt);
  d->setAcceptMode(QFileDialog::AcceptOpen);
  d->setFileMode(QFileDialog::ExistingFile);
  QString boton = QStringLiteral("Abrir");
  for (int k = 1; k <= 24; ++k)
    if (DescribirDialogoArchivo(k).titulo == titulo) boton = TextoBotonAceptar(k);
  d->setLabelText(QFileDialog::Accept, boton);
  QuitarIconoAceptar(d);
  if (!archivoInicial.isEmpty()) d->selectFile(QFileInfo(archivoInicial).fileName());
}

QString MostrarDialogoAbrir(QWidget* propietario, const QString& titulo, const QString& filtroQt,
                            const QString& carpetaInicial, const QString& archivoInicial) {
  // Nothing asked for a command refused; an answer after which it may not go on is none.
  if (RespuestasCalladas()) return {};
  QFileDialog d(PadreDialogo(propietario));
  PrepararDialogoAbrir(&d, titulo, filtroQt, carpetaInicial, archivoInicial);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty() || !SeguirTrasRespuesta()) return {};
  return d.selectedFiles().first();
}

void PrepararDialogoGrabar(QFileDialog* d, const QString& titulo, const QString& filtroQt, const QString& extension,
                           const QString& aceptar, const QString& propuesto) {
  const QFileInfo fi(propuesto);
  PrepararComun(d, titulo, fi.absolutePath());
  d->setNameFilter(filtroQt);
  d->setAcceptMode(QFileDialog::AcceptSave);
  d->setFileMode(QFileDialog::AnyFile);
  d->setOption(QFileDialog::DontConfirmOverwrite, true);
  d->setDefaultSuffix(extension);
  d->setLabelText(QFileDialog::Accept, aceptar);
  QuitarIconoAceptar(d);
  if (!fi.fileName().isEmpty()) d->selectFile(fi.fileName());
}

QString MostrarDialogoGrabar(QWidget* propietario, const QString& titulo, const QString& filtroQt,
                             const QString& extension, const QString& aceptar, const QString& propuesto) {
  // Nothing asked for a command refused; an answer after which it may not go on is none.
  if (RespuestasCalladas()) return {};
  QFileDialog d(PadreDialogo(propietario));
  PrepararDialogoGrabar(&d, titulo, filtroQt, extension, aceptar, propuesto);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty() || !SeguirTrasRespuesta()) return {};
  return d.selectedFiles().first();
}

QString MostrarDialogoCarpeta(QWidget* propietario, const QString& titulo, const QString& carpetaInicial) {
  // Nothing asked for a command refused; an answer after which it may not go on is none.
  if (RespuestasCalladas()) return {};
  QFileDialog d(PadreDialogo(propietario));
  PrepararDialogoCarpeta(&d, titulo, carpetaInicial);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty() || !SeguirTrasRespuesta()) return {};
  return d.selectedFiles().first();
}

TipoDialogoArchivo DescribirDialogoArchivo(int tipo) {
  // numero, titulo, filtro, ext, grabar, vacio, datos, conserva, almacen
  switch (tipo) {
    case 1: return {1, QStringLiteral("Abrir Almacén"), kAlmacen, QStringLiteral("CAO"), false, true, true, false, false};
    case 2: return {2, QStringLiteral("Grabar Almacén"), kAlmacen, QStringLiteral("CAO"), true, false, true, false, false};
    case 3: return {3, QStringLiteral("Exportar Archivo de Texto"), QStringLiteral("Archivo de Texto (*.TXT)|*.TXT"),
                    QStringLiteral("TXT"), true, false, false, false, false};
    case 4: return {4, QStringLiteral("Elegir Base de Datos"), kAlmacen, QStringLiteral("CAO"), false, false, true, false, true};
    case 5: return {5, QStringLiteral("Eliminar Almacén"), kAlmacen, QStringLiteral("CAO"), false, true, true, false, false};
    case 6: return {6, QStringLiteral("Nuevo Almacén Basado en..."), kAlmacen, QStringLiteral("CAO"), false, true, true, false, true};
    case 7: return {7, QStringLiteral("Cambiar Nombre al Almacén"), kAlmacen, QStringLiteral("CAO"), true, false, true, false, false};
    case 8: return {8, QStringLiteral("Importar Presupuesto ZELTO"), kZelto, QStringLiteral("ZLT"), true, false, true, false, false};
    case 9: return {9, QStringLiteral("Importar Recursos Básicos"), QStringLiteral("Recursos ZELTO (*.REC)|*.REC"),
                    QStringLiteral("REC"), true, false, true, false, false};
    case 10: return {10, QStringLiteral("Importar Items y Capítulos"), QStringLiteral("Items y Capítulos ZELTO (*.ITM)|*.ITM"),
                     QStringLiteral("ITM"), true, false, true, false, false};
    case 11: return {11, QStringLiteral("Asociar Presupuesto ZELTO"), kZelto, QStringLiteral("ZLT"), true, false, true, false, false};
    case 12: return {12, QStringLiteral("Elegir Logotipo"), QStringLiteral("Imágenes (*.BMP;*.JPG;*.JPEG)|*.BMP;*.JPG;*.JPEG"),
                     QStringLiteral("BMP"), false, false, false, true, false};
    case 13: return {13, QStringLiteral("Importar Análisis Básicos"), QStringLiteral("Análisis Básicos ZELTO (*.APU)|*.APU"),
                     QStringLiteral("APU"), true, false, true, false, false};
    case 14: return {14, QStringLiteral("Crear Backup"), kAlmacen, QStringLiteral("CAO"), false, true, true, false, false};
    case 15: return {15, QStringLiteral("Restaurar Copia de Seguridad"), kBackup, QStringLiteral("ZIP"), false, true, false, false, false};
    case 16: return {16, QStringLiteral("Sincronizar Almacén"), QStringLiteral("Archivo de Sincronización (*.SYN)|*.SYN"),
                     QStringLiteral("SYN"), false, true, true, false, false};
    case 17: return {17, QStringLiteral("Elegir Firma Digital"), QStringLiteral("Archivos de Imagen BMP (*.BMP)|*.BMP"),
                     QStringLiteral("BMP"), true, false, false, false, false};
    case 18: return {18, QStringLiteral("Combinar Almacén"), kBackup, QStringLiteral("ZIP"), false, false, true, false, false};
    case 19: return {19, QStringLiteral("Elegir Almacén"), kAlmacen, QStringLiteral("CAO"), false, false, true, false, false};
    case 20: return {20, QStringLiteral("Procesar Formato Mano de Obra"),
                     QStringLiteral("Formato Mano de Obra (*.XLS;*.XLSX)|*.XLS;*.XLSX"), QStringLiteral("XLS"), false, false,
                     true, true, false};
    case 21: return {21, QStringLiteral("Importar desde Almacén"), kAlmacen, QStringLiteral("CAO"), false, false, true, false, false};
    case 22: return {22, QStringLiteral("Generar Presupuesto ZELTO"), kZelto, QStringLiteral("ZLT"), true, false, true, false, false};
    case 23: return {23, QStringLiteral("Elegir Base de Datos ZELTO"), kZelto, QStringLiteral("ZLT"), true, false, true, false, false};
    case 24: return {24, QStringLiteral("Exportar a Excel"), QStringLiteral("Libro de Excel (*.XLS;*.XLSX)|*.XLS;*.XLSX"),
                     QStringLiteral("XLS"), true, false, true, true, false};
    default: return {};
  }
}

bool ElegirArchivo(int tipo, QString* valor, const QString& directorioDatos, const QString& almacenActual) {
  const TipoDialogoArchivo t = DescribirDialogoArchivo(tipo);
  if (t.numero == 0 || !valor) return false;

  const QString nombreInicial = t.nombreVacio ? QString() : *valor;
  QString carpeta = Carpeta(t.carpetaDeAlmacen ? almacenActual : *valor);
  if (carpeta.isEmpty() && t.carpetaDatos) carpeta = directorioDatos;

  QString elegido;
  if (RespuestasCalladas()) return false;
  if (GuionUsuario::Activo()) {
    // The question is recorded with its kind, title and first folder; a cancel is an
    // empty answer or a refused one.
    bool aceptado = false;
    QString respuesta;
    GuionUsuario::TomarRespuesta(QStringLiteral("ElegirArchivo"),
                                 t.titulo + u'|' + carpeta + u'|' + nombreInicial, nullptr, &respuesta, &aceptado);
    if (aceptado) elegido = respuesta;
  } else {
    QFileDialog d(VentanaActiva());
    PrepararDialogoArchivo(&d, tipo, carpeta, nombreInicial);
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) elegido = d.selectedFiles().first();
  }
  if (!SeguirTrasRespuesta() || elegido.isEmpty()) return false;
  elegido = QDir::fromNativeSeparators(elegido);

  const QString carpetaElegida = Carpeta(elegido);
  if (!carpetaElegida.isEmpty() && !QFileInfo(carpetaElegida).isDir()) {
    MsgBox(QStringLiteral("La carpeta indicada no existe"), Msg::Informacion);
    return false;
  }
  *valor = t.conservaExtension ? elegido : SinExtension(elegido);
  return true;
}

bool ElegirFuenteEscritorio(QWidget* propietario, const QString& titulo, QFont* fuente) {
  QFontDialog d(*fuente, PadreDialogo(propietario));
  d.setWindowTitle(titulo);
  FijarAyudaDelTitulo(&d);
  if (EjecutarDialogo(d) != QDialog::Accepted) return false;
  *fuente = d.selectedFont();
  return true;
}

QColor ElegirColorEscritorio(QWidget* propietario, const QString& titulo, const QColor& inicial) {
  QColorDialog d(inicial, PadreDialogo(propietario));
  d.setWindowTitle(titulo);
  FijarAyudaDelTitulo(&d);
  return EjecutarDialogo(d) == QDialog::Accepted ? d.selectedColor() : QColor();
}

}  // namespace velmara
