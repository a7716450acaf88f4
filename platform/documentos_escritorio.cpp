#include "platform/documentos_escritorio.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QSaveFile>
#include <QWidget>

#include "platform/carpetas.h"
#include "platform/entorno.h"
#include "platform/mensajes.h"
#include "platform/nombres_archivo.h"

namespace velmara {

QStringList ExtensionesDocumento(ClaseDocumento clase) {
  switch (clase) {
    case ClaseDocumento::Imagen:
      return {QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
              QStringLiteral("gif")};
    case ClaseDocumento::Hoja:
      return {QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("txt"), QStringLiteral("csv")};
    case ClaseDocumento::Ayuda:
      return {QStringLiteral("hlp"), QStringLiteral("chm"), QStringLiteral("pdf"), QStringLiteral("html"),
              QStringLiteral("htm"), QStringLiteral("pps"), QStringLiteral("ppsx"), QStringLiteral("ppt"),
              QStringLiteral("pptx")};
    case ClaseDocumento::Carpeta: return {};
  }
  return {};
}

namespace {
// An existing document of the kind (a link must lead to one as well), or an existing folder.
bool EsDocumentoPermitido(const QString& ruta, ClaseDocumento clase) {
  const QFileInfo fi(ruta);
  if (ruta.isEmpty() || !fi.isAbsolute()) return false;
  if (clase == ClaseDocumento::Carpeta) return fi.isDir();
  return fi.isFile() && ExtensionesDocumento(clase).contains(fi.suffix().toLower()) &&
         ExtensionesDocumento(clase).contains(QFileInfo(fi.canonicalFilePath()).suffix().toLower());
}
}  // namespace

bool AbrirDocumentoPermitido(const QString& ruta, ClaseDocumento clase) {
  const QString r = ruta.trimmed();
  if (!EsDocumentoPermitido(r, clase)) {
    MsgBox((clase == ClaseDocumento::Carpeta ? QStringLiteral("No se encontró la carpeta ")
                                              : QStringLiteral("No se puede abrir el archivo ")) +
               r,
           Msg::Exclamacion);
    return false;
  }
  if (!AbrirConEscritorio(QFileInfo(r).absoluteFilePath())) {
    // The file is there (a sheet just exported, say): only no program of this computer
    // shows it, which must not read as a failure to write it.
    if (clase == ClaseDocumento::Carpeta)
      MsgBox(QStringLiteral("No fue posible abrir la carpeta ") + r + QStringLiteral("\nen este equipo."),
             Msg::Exclamacion);
    else
      MsgBox(QStringLiteral("El archivo está grabado en:\n") + r +
                 QStringLiteral("\n\nEn este equipo no hay un programa que lo abra; ábralo desde esa carpeta con el "
                                "programa que prefiera."),
             Msg::Informacion);
    return false;
  }
  return true;
}

// ---- The program's help ------------------------------------------------------------------

const QString kAyudaNoInstalada = QStringLiteral("La ayuda no está instalada en este equipo.");
const QString kPaginaContenido = QStringLiteral("contenido.html");
const QString kPaginaTutor = QStringLiteral("tutor.html");
const QString kRelativoGuia = QStringLiteral("guia/guiavelmara.html");

QString CarpetaAyuda() { return CarpetaPrograma() + QStringLiteral("ayuda/"); }

namespace {
// Copies every built-in file under the resource folder into destino, replacing a file whose
// bytes differ (a newer program brings newer pages); files under `excepto` are left out.
bool CopiarRecursos(const QString& recurso, const QString& destino, const QString& excepto = {}) {
  bool ok = QDir().mkpath(destino);
  QDirIterator it(recurso, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString archivo = it.next();
    const QString relativo = archivo.mid(recurso.size() + 1);
    if (!excepto.isEmpty() && relativo.startsWith(excepto + u'/')) continue;
    const QString final = QDir(destino).filePath(relativo);
    QFile origen(archivo);
    if (!origen.open(QIODevice::ReadOnly)) {
      ok = false;
      continue;
    }
    const QByteArray bytes = origen.readAll();
    QFile actual(final);
    if (actual.open(QIODevice::ReadOnly) && actual.readAll() == bytes) continue;
    actual.close();
    // Written beside and renamed, so that a failed copy never leaves half a page.
    QDir().mkpath(QFileInfo(final).absolutePath());
    QSaveFile nuevo(final);
    if (!nuevo.open(QIODevice::WriteOnly) || nuevo.write(bytes) != bytes.size() || !nuevo.commit()) {
      ok = false;
      continue;
    }
    QFile::setPermissions(final, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  }
  return ok;
}
}  // namespace

bool SembrarAyuda() {
  // The program folder is worked out (and the built-in resources made ready) first.
  const QString programa = CarpetaPrograma();

  const bool paginas = CopiarRecursos(QStringLiteral(":/recursos/ayuda"), CarpetaAyuda(), QStringLiteral("guia"));
  const bool guia = CopiarRecursos(QStringLiteral(":/recursos/ayuda/guia"), programa + QStringLiteral("guia/"));
  return paginas && guia;
}

namespace {

VisorAyuda& Visor() {
  static VisorAyuda v;
  return v;
}

// A page name of the table: a plain file of the help folder, never a path out of it.
bool NombrePaginaValido(const QString& pagina) {
  return !pagina.isEmpty() && !pagina.contains(u'/') && !pagina.contains(u'\\') && pagina.endsWith(QStringLiteral(".html"));
}

}  // namespace

namespace {
// The table's lines for a context: the page of the window's own line and that of the
// number's line, each empty when the table has none.
std::pair<QString, QString> LineasAyuda(int contexto, const QString& ventana) {
  QString deLaVentana, delNumero;
  QFile tabla(CarpetaAyuda() + QStringLiteral("contextos.txt"));
  if (tabla.open(QIODevice::ReadOnly)) {
    const QStringList lineas = QString::fromUtf8(tabla.readAll()).split(u'\n');
    for (QString linea : lineas) {
      linea = linea.trimmed();
      if (linea.startsWith(u'#')) continue;
      const QStringList partes = linea.split(u'|');
      if (partes.size() != 3) continue;
      bool ok = false;
      if (partes[0].trimmed().toInt(&ok) != contexto || !ok) continue;
      const QString nombre = partes[1].trimmed(), pagina = partes[2].trimmed();
      if (nombre.isEmpty()) {
        if (delNumero.isEmpty()) delNumero = pagina;
      } else if (!ventana.isEmpty() && nombre.compare(ventana, Qt::CaseInsensitive) == 0 && deLaVentana.isEmpty()) {
        deLaVentana = pagina;
      }
    }
  }
  return {deLaVentana, delNumero};
}

// A page of the table as a file of the help folder; empty when it is none.
PaginaAyuda PaginaDeLinea(const QString& elegida) {
  if (elegida.isEmpty()) return {};
  const QString pagina = elegida.section(u'#', 0, 0);
  const QString ruta = CarpetaAyuda() + pagina;
  if (NombrePaginaValido(pagina) && QFileInfo(ruta).isFile()) return {ruta, elegida.section(u'#', 1)};
  return {};
}
}  // namespace

PaginaAyuda BuscarPaginaAyuda(int contexto, const QString& ventana) {
  const auto [deLaVentana, delNumero] = LineasAyuda(contexto, ventana);
  for (const QString& elegida : {deLaVentana, delNumero})
    if (PaginaAyuda p = PaginaDeLinea(elegida); !p.ruta.isEmpty()) return p;
  const QString contenido = CarpetaAyuda() + kPaginaContenido;
  if (QFileInfo(contenido).isFile()) return {contenido, {}};
  return {};
}

PaginaAyuda PaginaDeLaVentana(int contexto, const QString& ventana) {
  return PaginaDeLinea(LineasAyuda(contexto, ventana).first);
}

void FijarVisorAyuda(VisorAyuda visor) { Visor() = std::move(visor); }

bool EsPaginaDeAyuda(const QString& ruta) {
  const QFileInfo fi(ruta);
  if (!fi.isFile() || !EsDocumentoPermitido(fi.absoluteFilePath(), ClaseDocumento::Ayuda)) return false;
  const QString real = fi.canonicalFilePath();
  for (const QString& carpeta : {CarpetaAyuda(), CarpetaPrograma() + QStringLiteral("guia/")}) {
    const QString base = QFileInfo(carpeta).canonicalFilePath();
    if (!base.isEmpty() && real.startsWith(base + u'/')) return true;
  }
  return false;
}

namespace {
// The pages go to the program's help window; without one, to the desktop. The documents
// are named to the user by what they are, never by their file or folder.
bool AbrirPaginaAyuda(const PaginaAyuda& p, const QString& noInstalado, const QString& noSeAbre) {
  if (p.ruta.isEmpty() || !QFileInfo(p.ruta).isFile()) {
    MsgBox(noInstalado, Msg::Exclamacion);
    return false;
  }
  if (Visor()) return Visor()(p.ruta, p.seccion);
  if (!EsPaginaDeAyuda(p.ruta) || !AbrirConEscritorio(QFileInfo(p.ruta).absoluteFilePath())) {
    MsgBox(noSeAbre, Msg::Exclamacion);
    return false;
  }
  return true;
}
}  // namespace

bool MostrarAyuda(int contexto, const QString& ventana) {
  SembrarAyuda();
  return AbrirPaginaAyuda(BuscarPaginaAyuda(contexto, ventana), kAyudaNoInstalada,
                          QStringLiteral("No fue posible abrir la ayuda en este equipo."));
}

bool ClickAyudaContenido() { return MostrarAyuda(0); }

bool ClickTutor() {
  SembrarAyuda();
  return AbrirPaginaAyuda({CarpetaAyuda() + kPaginaTutor, {}}, QStringLiteral("El tutor no está instalado en este equipo."),
                          QStringLiteral("No fue posible abrir el tutor en este equipo."));
}

bool ClickGuia() {
  SembrarAyuda();
  return AbrirPaginaAyuda({ResolverNombre(CarpetaPrograma() + kRelativoGuia), {}},
                          QStringLiteral("La guía rápida no está instalada en este equipo."),
                          QStringLiteral("No fue posible abrir la guía rápida en este equipo."));
}

namespace {
// F1 typed anywhere in a window: the keys reach the focused control first, which hands F1
// to the window.
class TeclaAyuda : public QObject {
 public:
  TeclaAyuda(QObject* ventana, std::function<void()> ayuda) : QObject(ventana), ayuda_(std::move(ayuda)) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_F1 || k->modifiers() != Qt::NoModifier) return false;
    ayuda_();
    return true;
  }

 private:
  std::function<void()> ayuda_;
};

void FijarTeclaAyuda(QWidget* ventana, std::function<void()> ayuda) {
  auto* filtro = new TeclaAyuda(ventana, std::move(ayuda));
  ventana->installEventFilter(filtro);
  for (QWidget* w : ventana->findChildren<QWidget*>()) w->installEventFilter(filtro);
}
}  // namespace

void FijarContextoAyuda(QWidget* ventana, int contexto) {
  FijarTeclaAyuda(ventana, [ventana, contexto] { MostrarAyuda(contexto, ventana->objectName()); });
}

bool AyudaDeLaVentanaDuena(QWidget* ventana) {
  QWidget* duena = ventana && ventana->parentWidget() ? ventana->parentWidget()->window() : nullptr;
  if (!duena) return false;
  // The main window keeps F1 in an action of its own; the other windows take it as a key.
  for (QAction* a : duena->actions())
    if (a->shortcut() == QKeySequence(Qt::Key_F1)) {
      if (a->isEnabled()) a->trigger();
      return true;
    }
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QCoreApplication::sendEvent(duena->focusWidget() ? duena->focusWidget() : duena, &f1);
  return true;
}

void FijarAyudaDeLaVentanaDuena(QWidget* ventana) {
  FijarTeclaAyuda(ventana, [ventana] { AyudaDeLaVentanaDuena(ventana); });
}

bool AyudaDelTitulo(QWidget* ventana, int contexto) {
  SembrarAyuda();  // the table is read before any page has been asked for
  if (!PaginaDeLaVentana(contexto, ventana->windowTitle()).ruta.isEmpty())
    return MostrarAyuda(contexto, ventana->windowTitle());
  if (AyudaDeLaVentanaDuena(ventana)) return true;
  return MostrarAyuda(contexto);
}

void FijarAyudaDelTitulo(QWidget* ventana, int contexto) {
  FijarTeclaAyuda(ventana, [ventana, contexto] { AyudaDelTitulo(ventana, contexto); });
}

}  // namespace velmara
