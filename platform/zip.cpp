#include "platform/zip.h"

#include <zip.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/archivos_trabajo.h"
#include "platform/carpetas.h"
#include "platform/mensajes.h"

namespace velmara {
namespace {

constexpr int kMaximoArchivos = 2000;

// The file as written, or the one name of its folder that differs from it only in case
// (stores copied from other systems may carry lower-case extensions). Empty when none.
QString BuscarArchivo(const QString& ruta) {
  QFileInfo fi(ruta);
  if (fi.isFile()) return ruta;
  QDir dir = fi.dir();
  if (!dir.exists()) return {};
  // Every name of the folder, not a name filter: "[" or "*" in a name are no pattern.
  const QStringList nombres = dir.entryList(QDir::Files | QDir::Hidden);
  for (const QString& n : nombres)
    if (n.compare(fi.fileName(), Qt::CaseInsensitive) == 0) return dir.filePath(n);
  return {};
}

QString NombreDesnudo(const QString& entrada) {
  QString e = entrada;
  e.replace(u'\\', u'/');
  return e.mid(e.lastIndexOf(u'/') + 1);
}

constexpr char kAnclaZip[] = ".velmara-zip-";
constexpr char kAnclaExtraer[] = ".velmara-extraer-";

// The locked file whose name (a prefix, six characters, nothing more) heads every work
// file or folder of one backup or extraction in its folder ("<ancla>.tmp", "<ancla>.d"):
// while the task runs it holds the lock, which the system lets go when the task is killed,
// so that the next look (BorrarTrabajoZipAbandonado) removes only what a dead task left.
// The work goes before its anchor, so no work of a living task is ever without one.
// Makes and locks an anchor in the folder; -1 when none could be made.
int CrearAncla(const QString& carpeta, const char* prefijo, QString* ruta) {
  QByteArray plantilla = QFile::encodeName(QDir(carpeta).filePath(QLatin1String(prefijo))) + "XXXXXX";
  const int fd = CrearArchivoUnicoBloqueado(&plantilla);
  if (fd >= 0) *ruta = QFile::decodeName(plantilla);
  return fd;
}

void SoltarAncla(int fd, const QString& ruta) {
  if (fd < 0) return;
  ::unlink(QFile::encodeName(ruta).constData());
  ::close(fd);
}

class AnclaTrabajo {
 public:
  AnclaTrabajo(const QString& carpeta, const char* prefijo) { fd_ = CrearAncla(carpeta, prefijo, &ruta_); }
  ~AnclaTrabajo() { SoltarAncla(fd_, ruta_); }
  AnclaTrabajo(const AnclaTrabajo&) = delete;
  AnclaTrabajo& operator=(const AnclaTrabajo&) = delete;
  bool Vale() const { return fd_ >= 0; }
  QString Ruta(const char* sufijo) const { return ruta_ + QLatin1String(sufijo); }

 private:
  int fd_ = -1;
  QString ruta_;
};

// Removes a file, or a folder with all it holds.
void BorrarTrabajo(const QString& ruta) {
  const QFileInfo fi(ruta);
  if (fi.isDir() && !fi.isSymLink()) QDir(ruta).removeRecursively();
  else ::unlink(QFile::encodeName(ruta).constData());
}

// The cause of a libzip error in the program's terms. libzip reports ZIP_ER_NOENT also
// for an entry or an extra field that is not there (a size of 0xFFFFFFFF without its
// ZIP64 field): only a missing archive file is "not found", which the callers test
// themselves, so here it means a damaged archive.
int ResultadoDeErrorLibzip(int ze) {
  switch (ze) {
    case ZIP_ER_NOENT:
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_EOF: return ZipDanado;
    case ZIP_ER_COMPNOTSUPP: return ZipMetodoDesconocido;
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL: return ZipErrorLectura;
    case ZIP_ER_WRITE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_CLOSE:
    case ZIP_ER_REMOVE: return ZipErrorEscritura;
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_ENCRNOTSUPP: return ZipCifrado;
    default: return ZipDanado;
  }
}

struct EstadoAvance {
  const std::function<void(int)>* avance = nullptr;
  int ultimo = -1;
};

void AvanceLibzip(zip_t*, double fraccion, void* ud) {
  auto* e = static_cast<EstadoAvance*>(ud);
  int p = int(fraccion * 100.0);
  if (p != e->ultimo && e->avance && *e->avance) {
    e->ultimo = p;
    (*e->avance)(p);
  }
}

// A file read into an archive as it is compressed, its bytes counted: the archive library
// tells its progress only between members, and one member of a large store takes seconds.
struct LecturaContada {
  QByteArray ruta;
  zip_uint64_t tamano = 0;
  time_t modificado = 0;
  int fd = -1;
  zip_error_t error;
  zip_uint64_t* leidos = nullptr;  // of every file of the archive
  zip_uint64_t total = 0;
  EstadoAvance* avance = nullptr;
};

zip_int64_t LeerContando(void* datos, void* destino, zip_uint64_t largo, zip_source_cmd_t orden) {
  auto* l = static_cast<LecturaContada*>(datos);
  switch (orden) {
    case ZIP_SOURCE_OPEN:
      l->fd = ::open(l->ruta.constData(), O_RDONLY | O_CLOEXEC);
      if (l->fd < 0) {
        zip_error_set(&l->error, ZIP_ER_OPEN, errno);
        return -1;
      }
      return 0;
    case ZIP_SOURCE_READ: {
      const ssize_t n = ::read(l->fd, destino, size_t(largo));
      if (n < 0) {
        zip_error_set(&l->error, ZIP_ER_READ, errno);
        return -1;
      }
      *l->leidos += zip_uint64_t(n);
      // The last hundredth is the archive's completion.
      if (l->total > 0) AvanceLibzip(nullptr, 0.99 * double(std::min(*l->leidos, l->total)) / double(l->total), l->avance);
      return n;
    }
    case ZIP_SOURCE_CLOSE:
      if (l->fd >= 0) ::close(l->fd);
      l->fd = -1;
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(destino);
      zip_stat_init(st);
      st->size = l->tamano;
      st->mtime = l->modificado;
      st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&l->error, destino, largo);
    case ZIP_SOURCE_FREE:
      if (l->fd >= 0) ::close(l->fd);
      zip_error_fini(&l->error);
      delete l;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      zip_error_set(&l->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

// Opens an archive for reading with the consistency checks on; a truncated or foreign
// file fails here, before anything is extracted.
zip_t* AbrirParaLeer(const QString& ruta, int* resultado) {
  int ze = 0;
  zip_t* za = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &ze);
  if (!za) {
    const QFileInfo fi(ruta);
    *resultado = !fi.exists() ? ZipNoEncontrado : !fi.isFile() ? ZipDanado : ResultadoDeErrorLibzip(ze);
  }
  return za;
}

bool EsEnlaceSimbolico(zip_t* za, zip_uint64_t i) {
  zip_uint8_t so = 0;
  zip_uint32_t atributos = 0;
  if (zip_file_get_external_attributes(za, i, 0, &so, &atributos) != 0) return false;
  return so == ZIP_OPSYS_UNIX && ((atributos >> 16) & S_IFMT) == S_IFLNK;
}

}  // namespace

QString DescripcionErrorZip(int codigo) {
  switch (codigo) {
    case ZipCorrecto: return QString();
    case ZipSinArchivos: return QStringLiteral("No se encontró ninguno de los archivos que se debían comprimir.");
    case ZipErrorLectura: return QStringLiteral("No se pudo leer uno de los archivos.");
    case ZipErrorEscritura: return QStringLiteral("No se pudo escribir en la carpeta de destino.");
    case ZipNoEncontrado: return QStringLiteral("El archivo comprimido no existe.");
    case ZipDanado: return QStringLiteral("El archivo comprimido está dañado o incompleto.");
    case ZipMiembroInseguro:
      return QStringLiteral("El archivo comprimido contiene nombres con carpetas, que no se extraen.");
    case ZipMiembroRechazado:
      return QStringLiteral("El archivo comprimido contiene archivos que no pertenecen a un almacén.");
    case ZipCifrado: return QStringLiteral("El archivo comprimido está protegido con contraseña.");
    case ZipMovidoEnParte:
      return QStringLiteral("No se pudieron colocar todos los archivos extraídos en la carpeta de destino.");
    case ZipMiembroEnlace:
      return QStringLiteral("El archivo comprimido contiene un enlace simbólico, que no se extrae.");
    case ZipSinEspacio:
      return QStringLiteral("No hay espacio suficiente en el disco de destino para extraer el archivo comprimido.");
    case ZipMetodoDesconocido:
      return QStringLiteral("El archivo comprimido usa un método de compresión que este programa no puede leer.");
    case ZipSinPermiso: return QStringLiteral("Este usuario no tiene permiso para leer el archivo.");
    case ZipReemplazoSinPermiso:
      return QStringLiteral("Ya existe un archivo con ese nombre que este usuario no tiene permiso para leer o "
                            "escribir; no se reemplazó.");
    default: return QStringLiteral("Error desconocido (%1).").arg(codigo);
  }
}

bool ErrorZipDePermiso(int codigo) { return codigo == ZipSinPermiso || codigo == ZipReemplazoSinPermiso; }

bool NombreMiembroSeguro(const QString& nombre) {
  if (nombre.isEmpty() || nombre == QLatin1String(".")) return false;
  if (nombre.contains(u'/') || nombre.contains(u'\\') || nombre.contains(u':')) return false;
  if (nombre.contains(QLatin1String(".."))) return false;
  if (QFile::encodeName(nombre).size() > 255) return false;  // no file system takes it
  for (QChar c : nombre)
    if (c.unicode() < 32) return false;
  return true;
}

int ComprimirArchivos(const QString& archivo, const QStringList& lista, const QString& carpeta,
                      const OpcionesZip& opciones, QString* detalle) {
  qsizetype n = lista.size();
  if (n > kMaximoArchivos) {
    if (opciones.aviso)
      opciones.aviso({QStringLiteral("Demasiados archivos para comprimir (%1). Se incluirán %2 archivos")
                          .arg(n)
                          .arg(kMaximoArchivos),
                      Msg::Exclamacion, QStringLiteral("Backup")});
    n = kMaximoArchivos;
  }

  // Sources first: a file that exists but cannot be read fails the backup before any
  // archive is started, rather than leaving an incomplete one behind.
  struct Fuente {
    QString ruta;
    QString nombre;
  };
  std::vector<Fuente> fuentes;
  QString base = carpeta;
  if (!base.isEmpty() && !base.endsWith(u'/')) base += u'/';
  for (qsizetype i = 0; i < n; ++i) {
    QString entrada = lista[i].trimmed();
    if (entrada.isEmpty()) continue;
    entrada.replace(u'\\', u'/');
    const QString nombre = NombreDesnudo(entrada);
    if (nombre.isEmpty()) continue;
    const QString ruta = BuscarArchivo(entrada.contains(u'/') ? entrada : base + entrada);
    if (ruta.isEmpty()) continue;
    QFile prueba(ruta);
    if (!prueba.open(QIODevice::ReadOnly)) {
      if (detalle) *detalle = ruta;
      return PuedeLeerArchivo(ruta) ? ZipErrorLectura : ZipSinPermiso;
    }
    fuentes.push_back({ruta, nombre});
  }
  if (fuentes.empty()) return ZipSinArchivos;
  // An archive of that name that this user may not read or write may be another user's
  // only copy.
  if (!NegativaReemplazo(archivo).isEmpty()) {
    if (detalle) *detalle = archivo;
    return ZipReemplazoSinPermiso;
  }

  // What a killed backup left in this folder goes now; this one's is anchored.
  const QString carpetaArchivo = QFileInfo(archivo).absolutePath();
  BorrarTrabajoZipAbandonado(carpetaArchivo);
  const AnclaTrabajo ancla(carpetaArchivo, kAnclaZip);
  if (!ancla.Vale()) {
    if (detalle) *detalle = archivo;
    return ZipErrorEscritura;
  }
  const QString temporal = ancla.Ruta(".tmp");
  int ze = 0;
  zip_t* za = zip_open(QFile::encodeName(temporal).constData(), ZIP_CREATE | ZIP_EXCL, &ze);
  if (!za) {
    if (detalle) *detalle = archivo;
    return ZipErrorEscritura;
  }
  auto fallar = [&](int resultado, const QString& sobre) {
    zip_discard(za);
    QFile::remove(temporal);
    if (detalle) *detalle = sobre;
    return resultado;
  };
  // With progress, each file's bytes are counted as they are read.
  EstadoAvance ea{&opciones.avance};
  zip_uint64_t leidos = 0, total = 0;
  for (const Fuente& f : fuentes) total += zip_uint64_t(std::max<qint64>(0, QFileInfo(f.ruta).size()));
  for (const Fuente& f : fuentes) {
    zip_source_t* zs = nullptr;
    if (opciones.avance) {
      auto* l = new LecturaContada;
      const QFileInfo fi(f.ruta);
      l->ruta = QFile::encodeName(f.ruta);
      l->tamano = zip_uint64_t(std::max<qint64>(0, fi.size()));
      l->modificado = time_t(fi.lastModified().toSecsSinceEpoch());
      zip_error_init(&l->error);
      l->leidos = &leidos;
      l->total = total;
      l->avance = &ea;
      zs = zip_source_function(za, LeerContando, l);
      if (!zs) {
        zip_error_fini(&l->error);
        delete l;
      }
    } else {
      zs = zip_source_file(za, QFile::encodeName(f.ruta).constData(), 0, -1);
    }
    if (!zs) return fallar(ZipErrorLectura, f.ruta);
    const QByteArray nombre = f.nombre.toUtf8();
    if (zip_file_add(za, nombre.constData(), zs, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(zs);
      return fallar(ZipErrorEscritura, f.ruta);
    }
  }
  if (!opciones.comentario.isEmpty()) {
    const QByteArray c = opciones.comentario.toUtf8().left(65535);
    zip_set_archive_comment(za, c.constData(), zip_uint16_t(c.size()));
  }
  if (zip_close(za) != 0) {
    const int resultado = ResultadoDeErrorLibzip(zip_error_code_zip(zip_get_error(za)));
    return fallar(resultado == ZipErrorLectura ? ZipErrorLectura : ZipErrorEscritura, archivo);
  }
  // The archive library gives its file the maker's umask; in a store's folder the store's
  // other users must read it too.
  if (::chmod(QFile::encodeName(temporal).constData(), mode_t(ModoArchivoNuevo(archivo))) != 0 ||
      RenombrarSobre(QFile::encodeName(temporal), QFile::encodeName(archivo)) != 0) {
    QFile::remove(temporal);
    if (detalle) *detalle = archivo;
    return ZipErrorEscritura;
  }
  if (opciones.avance) opciones.avance(100);
  return ZipCorrecto;
}

int LeerIndiceZip(const QString& archivo, QStringList* miembros, QString* comentario) {
  int resultado = ZipCorrecto;
  zip_t* za = AbrirParaLeer(archivo, &resultado);
  if (!za) return resultado;
  if (miembros) {
    miembros->clear();
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
      const char* nom = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
      miembros->append(nom ? QString::fromUtf8(nom) : QString());
    }
  }
  if (comentario) {
    int largo = 0;
    const char* c = zip_get_archive_comment(za, &largo, ZIP_FL_ENC_GUESS);
    *comentario = c ? QString::fromUtf8(c, largo) : QString();
  }
  zip_discard(za);
  return ZipCorrecto;
}

int DescomprimirArchivos(const QString& archivo, const QString& carpeta, const OpcionesZip& opciones,
                         QString* detalle) {
  QString ruta = BuscarArchivo(archivo);
  if (ruta.isEmpty()) ruta = BuscarArchivo(archivo + QStringLiteral(".ZIP"));
  if (ruta.isEmpty()) {
    if (detalle) *detalle = archivo;
    return ZipNoEncontrado;
  }
  if (!PuedeLeerArchivo(ruta)) {
    if (detalle) *detalle = ruta;
    return ZipSinPermiso;
  }
  int resultado = ZipCorrecto;
  zip_t* za = AbrirParaLeer(ruta, &resultado);
  if (!za) {
    if (detalle) *detalle = ruta;
    return resultado;
  }
  auto fallar = [&](int r, const QString& sobre) {
    zip_discard(za);
    if (detalle) *detalle = sobre;
    return r;
  };

  // Every name is checked before anything is written.
  struct Miembro {
    zip_uint64_t indice;
    QString nombre;
    zip_uint64_t tamano;
  };
  std::vector<Miembro> miembros;
  zip_uint64_t total = 0;
  const zip_int64_t n = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
      return fallar(ZipDanado, ruta);
    const QString nombre = QString::fromUtf8(st.name);
    if (!NombreMiembroSeguro(nombre)) return fallar(ZipMiembroInseguro, nombre);
    if (EsEnlaceSimbolico(za, zip_uint64_t(i))) return fallar(ZipMiembroEnlace, nombre);
    if (opciones.aceptarMiembro && !opciones.aceptarMiembro(nombre)) return fallar(ZipMiembroRechazado, nombre);
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      return fallar(ZipCifrado, nombre);
    const zip_uint64_t tamano = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    miembros.push_back({zip_uint64_t(i), nombre, tamano});
    // A sum that wraps round is no real archive either.
    if (total + tamano < total) return fallar(ZipDanado, nombre);
    total += tamano;
  }

  QString destino = carpeta;
  if (destino.endsWith(u'/') && destino.size() > 1) destino.chop(1);
  // The room the members declare, against the free space of the disk they go to (the
  // nearest folder that exists), before anything is written there.
  {
    QString existente = QDir::cleanPath(QDir(destino).absolutePath());
    while (!QFileInfo(existente).isDir() && existente != QDir::rootPath())
      existente = QFileInfo(existente).absolutePath();
    QStorageInfo disco(existente);
    disco.refresh();
    if (disco.isValid() && disco.bytesAvailable() >= 0 && total > zip_uint64_t(disco.bytesAvailable()))
      return fallar(ZipSinEspacio, destino);
  }
  if (!QDir().mkpath(destino)) return fallar(ZipErrorEscritura, destino);
  // Staging inside the target, so the final moves are renames on one file system. It is
  // anchored: a restore killed half-way leaves it to the next opening of the store.
  const CarpetaTrabajoZip preparacion(destino);
  if (!preparacion.Vale()) return fallar(ZipErrorEscritura, destino);
  const QDir dirPreparacion(preparacion.Ruta());

  EstadoAvance ea{&opciones.avance};
  zip_uint64_t hecho = 0;
  std::vector<char> bufer(1 << 16);
  for (const Miembro& m : miembros) {
    zip_file_t* zf = zip_fopen_index(za, m.indice, 0);
    if (!zf) return fallar(ResultadoDeErrorLibzip(zip_error_code_zip(zip_get_error(za))), m.nombre);
    QFile salida(dirPreparacion.filePath(QString::number(m.indice)));
    if (!salida.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      zip_fclose(zf);
      return fallar(ZipErrorEscritura, m.nombre);
    }
    zip_uint64_t leido = 0;
    bool bien = true;
    int error = ZipDanado;
    for (;;) {
      // Never more than the declared size: one byte past it is asked for only to tell a
      // member that inflates beyond what it declares, and that byte is not written.
      const zip_uint64_t resta = m.tamano - leido;
      const zip_uint64_t pedir = std::min<zip_uint64_t>(bufer.size(), resta + 1);
      const zip_int64_t k = zip_fread(zf, bufer.data(), pedir);
      if (k < 0) {  // damaged data or a CRC mismatch at the end of the member
        error = ResultadoDeErrorLibzip(zip_error_code_zip(zip_file_get_error(zf)));
        bien = false;
        break;
      }
      if (k == 0) break;
      if (zip_uint64_t(k) > resta) {
        error = ZipDanado;
        bien = false;
        break;
      }
      if (salida.write(bufer.data(), k) != k) {
        error = ZipErrorEscritura;
        bien = false;
        break;
      }
      leido += zip_uint64_t(k);
      if (total > 0) AvanceLibzip(za, double(hecho + leido) / double(total) * 0.99, &ea);
    }
    if (zip_fclose(zf) != 0 && bien) bien = false;
    if (bien && leido != m.tamano) bien = false;
    if (bien && (!salida.flush() || salida.error() != QFileDevice::NoError)) {
      error = ZipErrorEscritura;
      bien = false;
    }
    salida.close();
    if (!bien) return fallar(error, m.nombre);
    hecho += m.tamano;
  }
  zip_discard(za);

  // A folder in the way of a member would stop the moves half-way, and a file this user
  // may not read or write is another user's work: look before moving.
  for (const Miembro& m : miembros) {
    const QString en = destino + u'/' + m.nombre;
    const bool esCarpeta = QFileInfo(en).isDir();
    if (esCarpeta || !NegativaReemplazo(en).isEmpty()) {
      if (detalle) *detalle = esCarpeta ? m.nombre : en;
      return esCarpeta ? ZipErrorEscritura : ZipReemplazoSinPermiso;
    }
  }
  // Beside a store the members take the bits of its header as it is before any is moved
  // (the header itself may be among them); elsewhere those of a new file.
  std::vector<mode_t> modos;
  for (const Miembro& m : miembros) modos.push_back(mode_t(ModoArchivoNuevo(destino + u'/' + m.nombre)));
  // The whole archive is good: move the members in, replacing files of the same name.
  for (size_t i = 0; i < miembros.size(); ++i) {
    const Miembro& m = miembros[i];
    const QByteArray de = QFile::encodeName(dirPreparacion.filePath(QString::number(m.indice)));
    const QByteArray a = QFile::encodeName(destino + u'/' + m.nombre);
    if (::chmod(de.constData(), modos[i]) != 0 || RenombrarSobre(de, a) != 0) {
      if (detalle) *detalle = m.nombre;
      return ZipMovidoEnParte;
    }
  }
  if (opciones.avance) opciones.avance(100);
  return ZipCorrecto;
}

CarpetaTrabajoZip::CarpetaTrabajoZip(const QString& carpeta) {
  ancla_ = CrearAncla(carpeta, kAnclaExtraer, &rutaAncla_);
  if (ancla_ < 0) return;
  const QString ruta = rutaAncla_ + QStringLiteral(".d");
  if (::mkdir(QFile::encodeName(ruta).constData(), 0700) == 0) ruta_ = ruta;
}

CarpetaTrabajoZip::~CarpetaTrabajoZip() {
  // The folder before its anchor: a kill meanwhile leaves the rest to the next opening.
  if (!ruta_.isEmpty()) QDir(ruta_).removeRecursively();
  SoltarAncla(ancla_, rutaAncla_);
}

void BorrarTrabajoZipAbandonado(const QString& carpeta) {
  const QDir dir(carpeta);
  if (carpeta.trimmed().isEmpty() || !dir.exists()) return;
  const QStringList prefijos = {QLatin1String(kAnclaZip), QLatin1String(kAnclaExtraer)};
  const auto filtro = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
  for (const QString& prefijo : prefijos) {
    // Anchors whose task is gone: its work first, then the anchor.
    for (const QString& n : dir.entryList({prefijo + QStringLiteral("??????")}, QDir::Files | QDir::Hidden | QDir::System)) {
      const QString ancla = dir.filePath(n);
      const QByteArray nativa = QFile::encodeName(ancla);
      const int fd = ::open(nativa.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
      if (fd < 0) continue;
      if (ArchivoTrabajoAbandonado(fd, ancla)) {
        for (const QString& t : dir.entryList({n + QStringLiteral(".*")}, filtro)) BorrarTrabajo(dir.filePath(t));
        ::unlink(nativa.constData());
      }
      ::close(fd);
    }
    // Work whose anchor is gone: its task was killed while it removed it (a task at work
    // always holds its anchor, made before its work), or an older program, which made its
    // work under such a name with no anchor, was killed.
    for (const QString& t : dir.entryList({prefijo + QStringLiteral("*")}, filtro)) {
      const qsizetype punto = t.indexOf(u'.', prefijo.size());
      const QFileInfo fi(dir.filePath(t));
      if (punto < 0 ? fi.isDir() && !fi.isSymLink() : !QFileInfo::exists(dir.filePath(t.left(punto))))
        BorrarTrabajo(fi.filePath());
    }
  }
}

}  // namespace velmara
