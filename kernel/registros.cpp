/*
 * Reads and writes files of fixed-length records, numbered from 1, so that record n starts at byte
 * (n - 1) * length. Abrir must succeed before the other operations of ArchivoRegistros can work;
 * failures are mostly noted through Fallo, and the one-shot helpers pass that text on. The number
 * of records isn't kept anywhere: it is worked out from the file's size at each call. Writes pass
 * through EscribirEn, and both it and Truncar consult JuzgarArchivo before changing the file.
 * RecorrerRegistros works apart from the class, with its own descriptor and a block buffer, and
 * serves the damage check and the walk with progress.
 */
#include "kernel/registros.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/restos.h"
#include "kernel/textos.h"
#include "platform/archivos_trabajo.h"

namespace velmara {

// The user reads these in a message box: the common causes in Spanish.
QString TextoErrno(int e) {
  // Codes without a text of their own fall to the system's message, decoded from the local 8-bit
  // encoding.
  switch (e) {
    case EACCES:
    case EPERM: return QStringLiteral("Acceso denegado.");
    case EROFS: return QStringLiteral("La unidad es de sólo lectura.");
    case ENOSPC: return QStringLiteral("No queda espacio en el disco.");
    case EDQUOT: return QStringLiteral("Se agotó la cuota de disco del usuario.");
    case EFBIG: return QStringLiteral("El archivo excede el tamaño permitido.");
    case EISDIR: return QStringLiteral("Es una carpeta, no un archivo.");
    case EIO: return QStringLiteral("Error de lectura o escritura en el disco.");
    case ENOMEM: return QStringLiteral("No hay memoria suficiente.");
    default: return QString::fromLocal8Bit(std::strerror(e));
  }
}

ArchivoRegistros::~ArchivoRegistros() { Cerrar(); }

// The assignment begins with Cerrar on this new object, so fd_ must already have a negative
// initial value from the class, or an unrelated descriptor would be closed.
ArchivoRegistros::ArchivoRegistros(ArchivoRegistros&& otro) noexcept { *this = std::move(otro); }

ArchivoRegistros& ArchivoRegistros::operator=(ArchivoRegistros&& otro) noexcept {
  // Without this test, assigning an object to itself would close the very descriptor it is meant
  // to keep.
  if (this != &otro) {
    Cerrar();
    fd_ = otro.fd_;
    largo_ = otro.largo_;
    escritura_ = otro.escritura_;
    ruta_ = std::move(otro.ruta_);
    error_ = std::move(otro.error_);
    // The source gives up the descriptor; otherwise its destructor would close the one this object
    // now uses.
    otro.fd_ = -1;
  }
  return *this;
}

// The result is false in every case, so a caller can note the reason and fail in a single return
// statement.
bool ArchivoRegistros::Fallo(const QString& texto) {
  error_ = texto;
  return false;
}

// Whatever was open is closed first, even if the new opening then fails. fd_ is set only as the
// last step, so a failure leaves the object closed, while ruta_ and largo_ already hold the new
// values.
bool ArchivoRegistros::Abrir(const QString& ruta, int largoRegistro, Modo modo) {
  Cerrar();
  error_.clear();
  largo_ = largoRegistro;
  ruta_ = ResolverNombre(ruta);
  if (largoRegistro <= 0) return Fallo(QStringLiteral("Largo de registro no válido para el archivo:\n%1").arg(ruta));
  if (ruta.trimmed().isEmpty()) return Fallo(QStringLiteral("No se ha indicado el archivo."));
  // O_NONBLOCK: opening a FIFO (or a device) put in place of a store file must not wait
  // for a writer for ever; such a file is refused below, before anything is read.
  int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  escritura_ = modo != Lectura;
  flags |= escritura_ ? O_RDWR : O_RDONLY;
  // There is no O_TRUNC: an existing file keeps its records, and only a missing one starts empty.
  if (modo == Crear) flags |= O_CREAT;
  const QByteArray nombre = QFile::encodeName(ruta_);
  int fd;
  do {
    fd = AbrirArchivo(nombre, flags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int e = errno;
    if (e == ENOENT) return Fallo(QStringLiteral("No existe el archivo:\n%1").arg(ruta_));
    return Fallo(QStringLiteral("No se puede abrir el archivo:\n%1\n%2").arg(ruta_, TextoErrno(e)));
  }
  // The check is made on the open descriptor rather than on the path, so it speaks of the same
  // file that will be read or written.
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Fallo(QStringLiteral("No es un archivo de datos:\n%1").arg(ruta_));
  }
  // O_NONBLOCK was needed only for the opening itself. It is taken out of the current flags and
  // the others are kept.
  const int estado = ::fcntl(fd, F_GETFL);
  if (estado < 0 || ::fcntl(fd, F_SETFL, estado & ~O_NONBLOCK) != 0) {
    const int e = errno;
    ::close(fd);
    return Fallo(QStringLiteral("No se puede abrir el archivo:\n%1\n%2").arg(ruta_, TextoErrno(e)));
  }
  fd_ = fd;
  return true;
}

// Calling it again does nothing, because -1 marks the closed state; Abrir, the move assignment and
// the destructor depend on that.
void ArchivoRegistros::Cerrar() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

namespace {
// -1 stands for a closed descriptor or a failed fstat; the two counting methods turn it into 0.
int64_t LargoArchivo(int fd) {
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0) return -1;
  return int64_t(st.st_size);
}
}  // namespace

// Only whole records count. With records of 100 bytes, a file of 250 gives 2 here and 50 in
// BytesSobrantes.
int64_t ArchivoRegistros::NumRegistros() const {
  const int64_t n = LargoArchivo(fd_);
  return (n <= 0 || largo_ <= 0) ? 0 : n / largo_;
}

int64_t ArchivoRegistros::BytesSobrantes() const {
  const int64_t n = LargoArchivo(fd_);
  return (n <= 0 || largo_ <= 0) ? 0 : n % largo_;
}

bool ArchivoRegistros::Leer(int64_t n, std::string* reg) { return LeerVarios(n, 1, reg); }

// On failure the buffer is left empty, so a caller never sees part of a record or the content of
// an earlier read.
bool ArchivoRegistros::LeerVarios(int64_t n, int64_t cuantos, std::string* regs) {
  if (fd_ < 0) {
    regs->clear();
    return Fallo(QStringLiteral("El archivo no está abierto:\n%1").arg(ruta_));
  }
  const int64_t total = NumRegistros();
  // Written as a subtraction so that a huge cuantos can't overflow a sum. With 10 records and n =
  // 8, up to 3 can be read; asking for 4 fails and the message names record 11, the first one
  // missing.
  if (cuantos < 1 || n < 1 || n > total || cuantos > total - n + 1) {
    regs->clear();
    return Fallo(QStringLiteral("El archivo:\n%1\nno tiene el registro %2 (tiene %3 registros de %4 caracteres).")
                     .arg(ruta_)
                     .arg(cuantos < 1 || n < 1 || n > total ? n : total + 1)
                     .arg(total)
                     .arg(largo_));
  }
  const size_t bytes = size_t(cuantos) * size_t(largo_);
  // A buffer kept from the last read is read over as it stands (no clearing pass).
  regs->resize(bytes);
  size_t hecho = 0;
  off_t desde = off_t((n - 1) * largo_);
  // pread may deliver fewer bytes than requested, so the loop goes on from where it stopped. A
  // result of 0 means end of file: the file has shrunk since its records were counted.
  while (hecho < bytes) {
    const ssize_t r = ::pread(fd_, regs->data() + hecho, bytes - hecho, desde + off_t(hecho));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      const int e = r < 0 ? errno : 0;
      regs->clear();
      return Fallo(QStringLiteral("No se pudo leer el registro %1 del archivo:\n%2\n%3")
                       .arg(n)
                       .arg(ruta_, e ? TextoErrno(e) : QStringLiteral("El archivo se acortó durante la lectura.")));
    }
    hecho += size_t(r);
  }
  return true;
}

// It checks neither that the file is open nor that the offset is in range; its callers do that
// first. A failure may come after part of the data has been written.
bool ArchivoRegistros::EscribirEn(int64_t desplazamiento, std::string_view datos) {
  // A file held open is judged at each write: its store may have moved since it was opened.
  if (JuzgarArchivo(QFile::encodeName(ruta_), UsoArchivo::Escribir) != 0)
    return Fallo(QStringLiteral("No se pudo grabar en el archivo:\n%1\n%2").arg(ruta_, TextoErrno(errno)));
  size_t hecho = 0;
  while (hecho < datos.size()) {
    const ssize_t r = ::pwrite(fd_, datos.data() + hecho, datos.size() - hecho, off_t(desplazamiento) + off_t(hecho));
    if (r < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno; it is reported as a full disk, and ending here keeps the
    // loop from repeating for ever.
    if (r <= 0) {
      const int e = r < 0 ? errno : ENOSPC;
      return Fallo(QStringLiteral("No se pudo grabar en el archivo:\n%1\n%2").arg(ruta_, TextoErrno(e)));
    }
    hecho += size_t(r);
  }
  return true;
}

// Called before a partial tail is overwritten by an append or cut off by Truncar. When the tail
// can't be saved, the caller stops with the file still unchanged.
bool ArchivoRegistros::GuardarSobrantes() {
  if (BytesSobrantes() == 0) return true;
  QString resto;
  int codigo = 0;
  if (GuardarRestoArchivo(ruta_, largo_, &resto, &codigo)) return true;
  return Fallo(TextoRestoNoGuardado(ruta_, codigo));
}

bool ArchivoRegistros::Escribir(int64_t n, std::string_view reg) {
  if (fd_ < 0) return Fallo(QStringLiteral("El archivo no está abierto:\n%1").arg(ruta_));
  if (!escritura_) return Fallo(QStringLiteral("El archivo está abierto sólo para lectura:\n%1").arg(ruta_));
  if (int64_t(reg.size()) != largo_)
    return Fallo(QStringLiteral("El registro para el archivo:\n%1\ntiene %2 caracteres en lugar de %3.")
                     .arg(ruta_)
                     .arg(reg.size())
                     .arg(largo_));
  // The exact length in bytes, tail included, is what a failed append must return to. With 250
  // bytes and records of 100, record 3 goes to bytes 200 to 299, and a failure cuts the file back
  // to 250, not to 200.
  const int64_t largoAntes = LargoArchivo(fd_);
  const int64_t total = largoAntes > 0 ? largoAntes / largo_ : 0;
  // n may be one past the last record, which is an append; anything further would leave a gap.
  if (n < 1 || n > total + 1)
    return Fallo(QStringLiteral("No se puede grabar el registro %1 en el archivo:\n%2\nque tiene %3 registros.")
                     .arg(n)
                     .arg(ruta_)
                     .arg(total));
  if (n == total + 1 && !GuardarSobrantes()) return false;
  if (!EscribirEn((n - 1) * largo_, reg)) {
    // A failed append must not leave half a record behind.
    if (n == total + 1 && largoAntes >= 0) (void)::ftruncate(fd_, off_t(largoAntes));
    return false;
  }
  // Appending over a partial tail (shorter than a record) overwrites it whole, so the
  // file holds whole records only afterwards.
  return true;
}

// Unlike Escribir, this only replaces records that already exist. The file never grows here, so
// there is no tail to save and no length to restore.
bool ArchivoRegistros::EscribirVarios(int64_t n, std::string_view regs) {
  if (fd_ < 0) return Fallo(QStringLiteral("El archivo no está abierto:\n%1").arg(ruta_));
  if (!escritura_) return Fallo(QStringLiteral("El archivo está abierto sólo para lectura:\n%1").arg(ruta_));
  if (largo_ <= 0 || regs.empty() || regs.size() % size_t(largo_) != 0)
    return Fallo(QStringLiteral("Los registros para el archivo:\n%1\ntienen %2 caracteres, que no son registros enteros de %3.")
                     .arg(ruta_)
                     .arg(regs.size())
                     .arg(largo_));
  const int64_t cuantos = int64_t(regs.size() / size_t(largo_));
  const int64_t total = NumRegistros();
  if (n < 1 || n > total || cuantos > total - n + 1)
    return Fallo(QStringLiteral("No se puede grabar el registro %1 en el archivo:\n%2\nque tiene %3 registros.")
                     .arg(n < 1 || n > total ? n : total + 1)
                     .arg(ruta_)
                     .arg(total));
  return EscribirEn((n - 1) * largo_, regs);
}

// 0 can mean failure because records start at 1. On a closed file the count is 0, so record 1 is
// tried and Escribir refuses it.
int64_t ArchivoRegistros::Agregar(std::string_view reg) {
  const int64_t n = NumRegistros() + 1;
  return Escribir(n, reg) ? n : 0;
}

bool ArchivoRegistros::Truncar(int64_t n) {
  if (fd_ < 0) return Fallo(QStringLiteral("El archivo no está abierto:\n%1").arg(ruta_));
  if (!escritura_) return Fallo(QStringLiteral("El archivo está abierto sólo para lectura:\n%1").arg(ruta_));
  // n equal to the current count is accepted: it removes just the partial tail, once that has been
  // saved. 0 empties the file.
  if (n < 0 || n > NumRegistros())
    return Fallo(QStringLiteral("No se puede acortar el archivo:\n%1\na %2 registros.").arg(ruta_).arg(n));
  if (!GuardarSobrantes()) return false;
  if (JuzgarArchivo(QFile::encodeName(ruta_), UsoArchivo::Escribir) != 0 || ::ftruncate(fd_, off_t(n * largo_)) != 0) {
    const int e = errno;
    return Fallo(QStringLiteral("No se pudo acortar el archivo:\n%1\n%2").arg(ruta_, TextoErrno(e)));
  }
  return true;
}

// The writing methods don't flush, so a caller that needs its records on disk must call this after
// them.
bool ArchivoRegistros::Sincronizar() {
  if (fd_ < 0) return false;
  if (::fsync(fd_) != 0) {
    const int e = errno;
    return Fallo(QStringLiteral("No se pudo grabar en disco el archivo:\n%1\n%2").arg(ruta_, TextoErrno(e)));
  }
  return true;
}

// ---- Fields ----

std::string_view LeerCampoRecortado(std::string_view reg, CampoRegistro campo) {
  return RecortarEspacios(LeerCampo(reg, campo));
}

// The record never changes size: the value is cut to the field, the field to the record, and the
// rest is filled with spaces. In a record of 10 bytes, a field starting at 8 with length 5 has 3
// bytes left, so "AB" is stored as "AB" and one space.
void FijarCampo(std::string& reg, CampoRegistro campo, std::string_view valor) {
  if (campo.inicio < 1 || campo.largo <= 0) return;
  const size_t desde = size_t(campo.inicio - 1);
  if (desde >= reg.size()) return;
  const size_t ancho = std::min(size_t(campo.largo), reg.size() - desde);
  const size_t copia = std::min(ancho, valor.size());
  // An empty value may carry no buffer at all: copy only when there is something to copy.
  if (copia > 0) std::memcpy(reg.data() + desde, valor.data(), copia);
  std::memset(reg.data() + desde + copia, ' ', ancho - copia);
}

void FijarByte(std::string& reg, int posicion, char c) {
  if (posicion < 1 || size_t(posicion) > reg.size()) return;
  reg[size_t(posicion - 1)] = c;
}

// ---- One-shot helpers ----

int64_t ContarRegistros(const QString& ruta, int largoRegistro) {
  // A file that can't be opened counts as 0 records, the same as an empty one.
  ArchivoRegistros f;
  if (!f.Abrir(ruta, largoRegistro)) return 0;
  return f.NumRegistros();
}

bool LeerRegistro(const QString& ruta, int largoRegistro, int64_t n, std::string* reg, QString* error) {
  ArchivoRegistros f;
  const bool ok = f.Abrir(ruta, largoRegistro) && f.Leer(n, reg);
  if (!ok) {
    // Leer empties the buffer when it fails, but it doesn't run at all if Abrir fails; this covers
    // that case too.
    reg->clear();
    if (error) *error = f.UltimoError();
  }
  return ok;
}

bool GrabarRegistro(const QString& ruta, int largoRegistro, int64_t n, std::string_view reg, QString* error) {
  ArchivoRegistros f;
  // A missing file is created, and being empty it accepts only n = 1.
  const bool ok = f.Abrir(ruta, largoRegistro, ArchivoRegistros::Crear) && f.Escribir(n, reg);
  if (!ok && error) *error = f.UltimoError();
  return ok;
}

int64_t AgregarRegistro(const QString& ruta, int largoRegistro, std::string_view reg, QString* error) {
  ArchivoRegistros f;
  // n stays 0 when the opening fails, so the test below covers both that and a failed append.
  int64_t n = 0;
  if (f.Abrir(ruta, largoRegistro, ArchivoRegistros::Crear)) n = f.Agregar(reg);
  if (n == 0 && error) *error = f.UltimoError();
  return n;
}

// A missing file is not an error: the result is true and f is never called. `error` must not be
// null. Each view points into a buffer that the next block overwrites, so f must copy what it
// wants to keep. Bytes after the last whole record are ignored.
bool RecorrerRegistros(const QString& ruta, int largo, QString* error,
                       const std::function<void(std::string_view)>& f) {
  constexpr int64_t kBytesBloque = 1 << 20;  // read at a time
  if (largo <= 0 || !ExisteArchivo(ruta)) return true;
  const int fd = AbrirArchivo(QFile::encodeName(ruta), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    const int e = errno;
    if (fd >= 0) ::close(fd);
    *error = QStringLiteral("No fue posible leer el archivo:\r") + ruta + u'\r' + TextoErrno(e);
    return false;
  }
  const int64_t total = int64_t(st.st_size) / largo;
  // Blocks hold whole records, so none is split between two reads: with 300 bytes each, 3495 fit
  // in a block. The minimum of 1 covers records longer than a block, which would otherwise give 0
  // and a loop that never advances.
  const int64_t porBloque = std::max<int64_t>(1, kBytesBloque / largo);
  const size_t tamano = size_t(std::min(total, porBloque)) * size_t(largo);
  std::unique_ptr<char[]> bloque(new char[std::max<size_t>(tamano, 1)]);
  for (int64_t n = 0; n < total; n += porBloque) {
    const int64_t cuantos = std::min(porBloque, total - n);
    const size_t bytes = size_t(cuantos) * size_t(largo);
    size_t hecho = 0;
    while (hecho < bytes) {
      const ssize_t r = ::pread(fd, bloque.get() + hecho, bytes - hecho, off_t(n * largo) + off_t(hecho));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) {
        // A file that ends early has no errno, so it is reported as a read error. By then f has
        // already received the records of the earlier blocks.
        const int e = r < 0 ? errno : EIO;
        ::close(fd);
        *error = QStringLiteral("No fue posible leer el archivo:\r") + ruta + u'\r' + TextoErrno(e);
        return false;
      }
      hecho += size_t(r);
    }
    for (int64_t i = 0; i < cuantos; ++i) f(std::string_view(bloque.get() + size_t(i * largo), size_t(largo)));
  }
  ::close(fd);
  return true;
}

namespace {

QString DanoLargo(int64_t tamano, int largo) {
  return QStringLiteral("su tamaño (%1 bytes) no corresponde a un número entero de registros de %2 bytes")
      .arg(qlonglong(tamano))
      .arg(largo);
}

// The code of record n (1-based) when it holds a control byte; empty otherwise.
QString DanoCodigo(std::string_view reg, int64_t n) {
  // Where char is signed, bytes from 0x80 up, such as accented letters, are negative; without the
  // cast they would pass for control characters.
  for (char c : CodigoRegistro(reg))
    if (static_cast<unsigned char>(c) < 0x20)
      return QStringLiteral("el código del registro %1 contiene caracteres de control").arg(qlonglong(n));
  return {};
}

}  // namespace

QString DanoArchivoRegistros(std::string_view bytes, int largo) {
  if (largo <= 0) return {};
  const size_t L = size_t(largo);
  // The size is checked first, so every piece taken below is a complete record.
  if (bytes.size() % L != 0) return DanoLargo(int64_t(bytes.size()), largo);
  for (size_t desde = 0; desde < bytes.size(); desde += L)
    if (QString d = DanoCodigo(bytes.substr(desde, L), int64_t(desde / L + 1)); !d.isEmpty()) return d;
  return {};
}

// The result tells only whether the file could be examined; damage is reported in *dano with a
// result of true. A missing file counts as undamaged.
bool DanoArchivoRegistros(const QString& ruta, int largo, QString* dano, QString* error) {
  dano->clear();
  const QFileInfo fi(ruta);
  if (largo <= 0 || !fi.isFile()) return true;
  if (fi.size() % largo != 0) {
    *dano = DanoLargo(fi.size(), largo);
    return true;
  }
  int64_t n = 0;
  return RecorrerRegistros(ruta, largo, error, [&](std::string_view reg) {
    ++n;
    // The walk can't be stopped from here, so it runs to the end and only the first damage found
    // is kept.
    if (dano->isEmpty()) *dano = DanoCodigo(reg, n);
  });
}

bool RecorrerRegistrosConAvance(const QString& ruta, int largo, const QString& caption, const QString& titulo,
                                QString* error, const std::function<void(std::string_view)>& f) {
  Progreso& av = AvanceProceso();
  av.Mostrar(caption, titulo);
  const QFileInfo info(ruta);
  const int64_t total = info.isFile() ? info.size() / largo : 0;
  int64_t n = 0;
  AvancePorcentaje paso(&av);
  const bool ok = RecorrerRegistros(ruta, largo, error, [&](std::string_view r) {
    // The count rises before f runs, so the progress shown includes the record about to be
    // handled.
    paso.Poner(++n, total);
    f(r);
  });
  // The bar is taken to 100 even after a failed or empty walk; success is told only by the result.
  av.Paso(100);
  return ok;
}

}  // namespace velmara
