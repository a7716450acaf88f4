#include "kernel/guardia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <sys/stat.h>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/estado_proceso.h"
#include "kernel/puerta.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "platform/archivos_trabajo.h"
#include "platform/carpetas.h"
#include "platform/nombres_archivo.h"

namespace velmara {
namespace {

// The open store's folder and name ("/datos/obra/", "OBRA"); empty while none.
bool BaseAbierta(QString* carpeta, QString* nombre) {
  const QString& principal = RutasAlmacen().RutaPrincipal;
  if (principal.trimmed().isEmpty()) return false;
  const QFileInfo fi(QuitarExtensionNombre(principal));
  *carpeta = QDir::cleanPath(fi.absolutePath());
  *nombre = fi.fileName();
  return !nombre->isEmpty();
}

// The store file a file beside the store stands for: the file itself, the one a work file
// of it replaces ("OBRA.ISU.~re…", ".OBRA.ISU.~re…"), or none for the store's own work
// files ("OBRA.~tx…", "OBRA.~gt…"): `*archivo` empty.
bool DelAlmacen(const QString& ruta, QString* archivo, bool* enPrograma = nullptr) {
  QString carpeta, nombre;
  if (!BaseAbierta(&carpeta, &nombre)) return false;
  const QFileInfo fi(ruta);
  // The work files the reports and comparisons of the store make in the program's folder
  // ("RESUPROV.TMP", "RVI.TMP", and what replaces them while written).
  if (QDir::cleanPath(fi.absolutePath()) == QDir::cleanPath(QFileInfo(CarpetaPrograma()).absoluteFilePath()) &&
      fi.fileName().contains(QLatin1String(".TMP"), Qt::CaseInsensitive)) {
    if (archivo) archivo->clear();
    if (enPrograma) *enPrograma = true;
    return true;
  }
  if (QDir::cleanPath(fi.absolutePath()) != carpeta) return false;
  QString n = fi.fileName();
  if (n.startsWith(u'.')) n.remove(0, 1);
  if (n.size() <= nombre.size() + 1 || n.at(nombre.size()) != u'.' ||
      n.left(nombre.size()).compare(nombre, Qt::CaseInsensitive) != 0)
    return false;
  const QString resto = n.mid(nombre.size() + 1);
  const QString extension = resto.section(u'.', 0, 0);
  if (archivo)
    *archivo = extension.isEmpty() || extension.startsWith(u'~') ? QString()
                                                                 : fi.absoluteDir().filePath(n.left(nombre.size() + 1) + extension);
  return true;
}

// A write of the store's: the three rules at this moment. 0, or the system error.
int JuzgarEscritura(const QString& ruta, UsoArchivo uso) {
  QString archivo;
  bool enPrograma = false;
  if (!DelAlmacen(ruta, &archivo, &enPrograma)) return 0;
  // A work file of the program's folder made for the store goes whenever it goes (the store
  // closing purges it, lost or not).
  if (enPrograma && uso == UsoArchivo::Borrar) return 0;
  // A command refused meanwhile writes nothing more of the store.
  if (OrdenRechazada()) return EACCES;
  if (!CabeceraAlmacenVigente()) {
    RechazarOrden({AvisoAlmacenPerdido(), true});
    return ENOENT;
  }
  // An opening to write is the system's to allow: what is written through it is judged
  // when written; a file made by it has no owner but this user.
  if (uso == UsoArchivo::Abrir || archivo.isEmpty() || !QFileInfo(archivo).isFile()) return 0;
  // The writers keep the records they do not change: the file read, then written. A write
  // refused under no command at work is its writer's to tell (it names the file and owner).
  if (Aviso a = AvisoArchivosSinLectura({archivo}); !a.Vacio()) {
    if (HayOrdenEnCurso()) RechazarOrden({a, false});
    return EACCES;
  }
  if (const QString negativa = NegativaReemplazo(archivo); !negativa.isEmpty()) {
    if (HayOrdenEnCurso()) RechazarOrden({{negativa, Msg::Critico, QString()}, false});
    return EACCES;
  }
  return 0;
}

// The budget files judged sound, by what they were when judged.
struct Huella {
  qint64 dispositivo = 0, nodo = 0, largo = 0, modificado = 0, cambiado = 0;
  bool operator==(const Huella&) const = default;
};
QHash<QString, Huella>& Sanos() {
  static QHash<QString, Huella> s;
  return s;
}
bool HuellaDe(const QString& ruta, Huella* h) {
  struct stat st {};
  if (::stat(QFile::encodeName(ruta).constData(), &st) != 0) return false;
  *h = {qint64(st.st_dev), qint64(st.st_ino), qint64(st.st_size),
        qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
        qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
  return true;
}

// A read of a file of the budget the command at work reads: readable and sound now.
int JuzgarLectura(const QString& ruta) {
  ContextoOrden c;
  const OrdenPuerta* fila = OrdenActual(&c);
  if (!fila || !*fila->Presupuesto || OrdenRechazada()) return 0;
  QString base;
  const QStringList archivos = ArchivosPresupuestoOrden(*fila, c, &base);
  if (base.isEmpty()) return 0;
  const QFileInfo fi(ruta);
  const QString extension = fi.suffix();
  if (QuitarExtensionNombre(fi.absoluteFilePath()).compare(QFileInfo(base).absoluteFilePath(), Qt::CaseInsensitive) != 0)
    return 0;
  const ArchivoRegistrosPresupuesto* registros = nullptr;
  for (const ArchivoRegistrosPresupuesto& a : ArchivosDatosPresupuesto)
    if (extension.compare(QLatin1String(a.Extension), Qt::CaseInsensitive) == 0) registros = &a;
  if (Aviso a = AvisoPresupuestoSinLectura({fi.absoluteFilePath()}); !a.Vacio()) {
    RechazarOrden({a, false});
    return EACCES;
  }
  if (!registros) return 0;
  Huella h;
  if (!HuellaDe(ruta, &h)) return 0;
  const QString clave = fi.absoluteFilePath();
  if (h.largo > 0 && Sanos().value(clave) == h) return 0;
  // An items file emptied counts as damaged while the store's centres link to its items,
  // for a command that replaces those centres.
  const bool centros = ArchivosEscritosOrden(*fila, c).contains(ResolverNombre(RutasAlmacen().RutaCentros));
  const ArchivoRegistrosPresupuesto uno[] = {*registros};
  if (const QString dano = DanoPresupuesto(base, uno, centros); !dano.isEmpty()) {
    RechazarOrden({AvisoPresupuestoDanado(dano), false});
    return EIO;
  }
  if (h.largo > 0) Sanos().insert(clave, h);
  return 0;
}

// A read of the store's: a store no longer where it was opened gives nothing more to read,
// so that what is missing from it is not taken for a record that does not exist.
int JuzgarLecturaAlmacen(const QString& ruta) {
  if (!DelAlmacen(ruta, nullptr) || OrdenRechazada() || CabeceraAlmacenVigente()) return 0;
  RechazarOrden({AvisoAlmacenPerdido(), true});
  return ENOENT;
}

int Juzgar(const char* ruta, UsoArchivo uso) {
  // What the judge reads to judge is not judged again.
  const SinJuicio dentro;
  const QString r = QFile::decodeName(ruta);
  if (uso != UsoArchivo::Leer) return JuzgarEscritura(r, uso);
  if (const int e = JuzgarLecturaAlmacen(r)) return e;
  return JuzgarLectura(r);
}

}  // namespace

void InstalarJuezArchivos() { FijarJuezArchivos(&Juzgar); }

bool ArchivoDelAlmacenAbierto(const QString& ruta) { return DelAlmacen(ruta, nullptr); }

void OlvidarPresupuestosJuzgados() { Sanos().clear(); }

namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "guardia", &OlvidarPresupuestosJuzgados);
}  // namespace

}  // namespace velmara
