#include "kernel/ordenar.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/avisos.h"
#include "kernel/indice_avance.h"
#include "kernel/numeros.h"
#include "kernel/paralelo.h"
#include "kernel/registros.h"
#include "platform/archivos_trabajo.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/memoria_grande.h"
#include "platform/mensajes.h"
#include "kernel/estado_proceso.h"

namespace velmara {
namespace {
qint64 presupuestoPrueba = -1;
}  // namespace

namespace detalle_orden {
void FijarMemoriaOrdenamiento(qint64 bytes) { presupuestoPrueba = bytes; }
}  // namespace detalle_orden

namespace {

// The title of the merge's critical error, as the program has always shown it; every
// other refusal or failure of a sort is titled in plain words.
const QString kTituloError = QStringLiteral("SortFileGeneralConList");
const QString kTituloOrden = QStringLiteral("Ordenar Archivo");

// A file that fits this share of the machine's memory is kept in memory while it is
// sorted (as sort(1) does); a bigger one is read again, record by record, when the
// result is written.
qint64 PresupuestoMemoria() {
  static const qint64 presupuesto = [] {
    const long paginas = ::sysconf(_SC_PHYS_PAGES), tamano = ::sysconf(_SC_PAGE_SIZE);
    if (paginas <= 0 || tamano <= 0) return qint64(64) << 20;
    return std::clamp<qint64>(qint64(paginas) * tamano / 8, qint64(64) << 20, qint64(1) << 30);
  }();
  return presupuestoPrueba >= 0 ? presupuestoPrueba : presupuesto;
}
constexpr size_t kBufferEscritura = size_t(4) << 20;
// Longest key ordered as three numbers (20 bytes of key, 4 of record number).
constexpr size_t kClaveCorta = 20;
constexpr size_t kBuffersMezcla = size_t(16) << 20;
// A file sorted in memory is written in pieces of this size, gathered ahead into a ring
// of this many buffers.
constexpr size_t kPiezaOrdenada = size_t(1024) << 10;
constexpr size_t kAnilloOrdenado = 2;


// Failures carry their message up to the one place that shows it.
struct FalloOrden {
  QString texto;
  bool critico = false;  // the merge found a run shorter than it wrote
};

// --- Raw files --------------------------------------------------------------------------

class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  Descriptor& operator=(Descriptor&& o) noexcept {
    if (this != &o) {
      Cerrar();
      fd_ = o.fd_;
      o.fd_ = -1;
    }
    return *this;
  }
  ~Descriptor() { Cerrar(); }
  int fd() const { return fd_; }
  bool Abierto() const { return fd_ >= 0; }
  // Close reports errors of delayed writes (network folders).
  bool Cerrar() {
    if (fd_ < 0) return true;
    int r = ::close(fd_);
    fd_ = -1;
    return r == 0;
  }
  // Gives up the descriptor, open, to whoever closes it.
  int Soltar() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// Reads exactly n bytes at pos; false on error or end of file.
bool LeerEn(int fd, char* destino, size_t n, off_t pos) {
  while (n > 0) {
    ssize_t r = ::pread(fd, destino, n, pos);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    destino += r;
    n -= size_t(r);
    pos += r;
  }
  return true;
}

// Anonymous memory for the records of a file being sorted: mapped rather than
// allocated, so that its pages are not cleared twice. (Huge pages were tried for every
// sort: the compaction they trigger costs more than they save on a small file. A work
// file held whole takes them: on a virtual machine the first touch of each small page
// costs tens of microseconds, 40 MB of records a third of a second.)
class MemoriaRegistros {
 public:
  MemoriaRegistros() = default;
  MemoriaRegistros(const MemoriaRegistros&) = delete;
  MemoriaRegistros& operator=(const MemoriaRegistros&) = delete;
  ~MemoriaRegistros() { Liberar(); }
  // grandes: in huge pages where the system gives them.
  bool Reservar(size_t bytes, bool grandes = false) {
    Liberar();
    if (bytes == 0) return true;
    datos_ = MapearMemoria(bytes, grandes);
    if (!datos_) return false;
    bytes_ = bytes;
    return true;
  }
  // The file's first bytes mapped for reading instead: its cached pages are read where
  // they are, with no copy and no fresh memory to clear.
  bool Mapear(int fd, size_t bytes) {
    Liberar();
    if (bytes == 0) return true;
    void* p = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (p == MAP_FAILED) return false;
    datos_ = static_cast<char*>(p);
    bytes_ = bytes;
    return true;
  }
  // Working room of a sort, whose every byte is touched, its contents undefined: from a
  // megabyte on, in whole huge pages, and the room of an earlier sort of the process
  // where it is big enough (fresh memory, even in huge pages, costs more to touch than
  // the work done in it; memory touched again costs nothing).
  bool ReservarTrabajo(size_t bytes) {
    if (bytes < kPaginaGrande / 2) return Reservar(bytes);
    Liberar();
    const BloqueGrande b = TomarBloqueGrande(bytes, kMayorGuardada);
    if (!b.datos) return false;
    datos_ = b.datos;
    bytes_ = b.bytes;
    bloque_ = true;
    return true;
  }
  char* data() { return datos_; }
  const char* data() const { return datos_; }

 private:
  // Room kept for the next sorts: pieces of at most this size (what a work file of some
  // 280,000 records takes); a bigger piece goes back to the system.
  static constexpr size_t kMayorGuardada = size_t(16) << 20;
  void Liberar() {
    if (bloque_) DevolverBloqueGrande(BloqueGrande{datos_, bytes_}, kMayorGuardada);
    else SoltarMemoria(datos_, bytes_);
    datos_ = nullptr;
    bytes_ = 0;
    bloque_ = false;
  }
  char* datos_ = nullptr;
  size_t bytes_ = 0;
  bool bloque_ = false;  // working room, given back to be kept for the next sorts
};

// Sequential writer. Agregar copies into its buffer; Referir writes straight from memory
// that stays put until the next Vaciar (the records of a file kept in memory), which
// spares the copy of every record.
class Escritor {
 public:
  Escritor(int fd, QString ruta) : fd_(fd), ruta_(std::move(ruta)) {}
  void Agregar(const char* datos, size_t n) {
    // The buffer only when something is copied: a file kept in memory is written from it.
    // Left uncleared: only the part a sort fills is ever touched.
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kBufferEscritura);
    if (usado_ + n > kBufferEscritura) Vaciar();
    if (n > kBufferEscritura) {
      Referir(datos, n);
      Vaciar();
      return;
    }
    std::memcpy(buffer_.get() + usado_, datos, n);
    Referir(buffer_.get() + usado_, n);
    usado_ += n;
  }
  void Referir(const char* datos, size_t n) {
    if (!iov_.empty() && static_cast<const char*>(iov_.back().iov_base) + iov_.back().iov_len == datos) {
      iov_.back().iov_len += n;
    } else {
      iov_.push_back({const_cast<char*>(datos), n});
    }
    pendiente_ += n;
    if (iov_.size() >= kPiezas || pendiente_ >= kBufferEscritura) Vaciar();
  }
  void Vaciar() {
    size_t i = 0;
    while (i < iov_.size()) {
      ssize_t r = ::writev(fd_, iov_.data() + i, int(std::min(iov_.size() - i, kPiezas)));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) {
        if (r == 0) errno = EIO;
        throw FalloOrden{QStringLiteral("No se pudo escribir el archivo de trabajo:\n%1\n%2").arg(ruta_, TextoErrno(errno))};
      }
      size_t hecho = size_t(r);
      while (i < iov_.size() && hecho >= iov_[i].iov_len) hecho -= iov_[i++].iov_len;
      if (hecho > 0) {
        iov_[i].iov_base = static_cast<char*>(iov_[i].iov_base) + hecho;
        iov_[i].iov_len -= hecho;
      }
    }
    iov_.clear();
    usado_ = 0;
    pendiente_ = 0;
  }

 private:
  static constexpr size_t kPiezas = 1024;  // IOV_MAX on Linux
  int fd_;
  QString ruta_;
  std::unique_ptr<char[]> buffer_;
  size_t usado_ = 0;
  std::vector<iovec> iov_;
  size_t pendiente_ = 0;
};

// --- Work files -------------------------------------------------------------------------

// The work files of one sort: "SF_TMP." + a part unique to this sort + "." + the run
// number (three digits) or "XXX" for the merged result, all created by exclusive create
// in the folder of the sorted file and removed when the sort ends. Each is locked for as
// long as the sort runs (a descriptor of its own keeps the lock), so that the files of a
// sort that was killed are known and removed at the next opening of the store.
class ArchivosTrabajo {
 public:
  explicit ArchivosTrabajo(QString carpeta) : carpeta_(std::move(carpeta)) { NuevoSello(); }
  ~ArchivosTrabajo() {
    for (const QString& r : creados_) ::unlink(QFile::encodeName(r).constData());
    if (!soltarAparte_ || candados_.empty()) {
      for (int fd : candados_) ::close(fd);
      return;
    }
    // The names are gone already; the last descriptor of a big work file frees its cached
    // pages when it closes, which takes a while and is nobody's wait: a thread of its own.
    try {
      std::thread([fds = candados_] {
        for (int fd : fds) ::close(fd);
      }).detach();
    } catch (const std::system_error&) {
      for (int fd : candados_) ::close(fd);
    }
  }
  // The descriptors are closed by a thread of their own when the work files go.
  void SoltarAparte() { soltarAparte_ = true; }
  // A descriptor closed with the work files' own: the file it reads stays open until the
  // names are gone, so that its removal does not wait for its pages to be freed.
  void CerrarConTrabajo(int fd) {
    if (fd >= 0) candados_.push_back(fd);
  }
  // Creates work file "numero" ("XXX" when numero is 0) for writing.
  Descriptor Crear(int numero, QString* ruta) {
    for (int intento = 0; intento < 100; ++intento) {
      *ruta = carpeta_ + QStringLiteral("SF_TMP.") + sello_ + u'.' +
              (numero > 0 ? QStringLiteral("%1").arg(numero, 3, 10, QLatin1Char('0')) : QStringLiteral("XXX"));
      int fd = AbrirArchivo(QFile::encodeName(*ruta), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC);
      if (fd >= 0 && !BloquearArchivoTrabajo(fd)) {  // removed before the lock: another name
        ::close(fd);
        NuevoSello();
        continue;
      }
      if (fd >= 0) {
        creados_.push_back(*ruta);
        if (const int d = ::dup(fd); d >= 0) candados_.push_back(d);
        return Descriptor(fd);
      }
      if (errno != EEXIST) break;
      NuevoSello();  // someone else's name: take another for this file
    }
    throw FalloOrden{QStringLiteral("No se pudo crear el archivo de trabajo:\n%1\n%2").arg(*ruta, TextoErrno(errno))};
  }
  // The file was renamed onto the sorted file: nothing left to remove.
  void Entregado(const QString& ruta) { creados_.removeAll(ruta); }

 private:
  void NuevoSello() {
    sello_ = QStringLiteral("%1%2")
                 .arg(qulonglong(::getpid()) & 0xFFFF, 4, 16, QLatin1Char('0'))
                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
                 .toUpper();
  }
  QString carpeta_;
  QString sello_;
  QStringList creados_;
  std::vector<int> candados_;
  bool soltarAparte_ = false;
};

// --- Keys -------------------------------------------------------------------------------

class ConstructorClave {
 public:
  ConstructorClave(int largoRegistro, const std::vector<int>& inicios, const std::vector<int>& largos,
                   int claveNumerica, const QString& patron)
      : largo_(largoRegistro), numerica_(claveNumerica), patron_(patron.toStdString()) {
    const size_t n = std::min(inicios.size(), largos.size());
    for (size_t i = 0; i < n; ++i) campos_.push_back({inicios[i], std::max(0, largos[i])});
    for (int c = 0; c < 256; ++c) mayusculas_[size_t(c)] = char(MayusculaCp1252((unsigned char)c));
    fijo_ = numerica_ < 1 || numerica_ > int(campos_.size());
    for (const auto& c : campos_) largoFijo_ += size_t(c.second);
  }
  // Keys of every record have the same length (no numeric field).
  bool Fijo() const { return fijo_; }
  size_t LargoFijo() const { return largoFijo_; }

  // The upper-cased key of a record of a fixed key (LargoFijo bytes) into salida.
  void ConstruirFijo(const char* registro, unsigned char* salida) const {
    for (const auto& [inicio, largo] : campos_) {
      if (inicio >= 1 && inicio - 1 + largo <= largo_) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(registro) + (inicio - 1);
        for (int k = 0; k < largo; ++k) *salida++ = static_cast<unsigned char>(mayusculas_[p[k]]);
      } else {
        for (int k = 0; k < largo; ++k) *salida++ = static_cast<unsigned char>(mayusculas_[(unsigned char)Byte(registro, inicio - 1 + k)]);
      }
    }
  }

  // Asks the memory for the bytes of a record that a fixed key reads (its fields' ends),
  // ahead of their use.
  void Anticipar(const char* registro) const {
    for (const auto& [inicio, largo] : campos_) {
      if (inicio < 1 || largo <= 0 || inicio - 1 + largo > largo_) continue;
      __builtin_prefetch(registro + (inicio - 1));
      __builtin_prefetch(registro + (inicio - 2 + largo));
    }
  }

  // Appends the upper-cased key of the record to *salida.
  void Construir(const char* registro, std::string* salida) const {
    for (size_t i = 0; i < campos_.size(); ++i) {
      const int inicio = campos_[i].first - 1;
      const int largo = campos_[i].second;
      if (int(i) + 1 == numerica_) {
        std::string texto;
        for (int k = 0; k < largo; ++k) texto += Byte(registro, inicio + k);
        const std::string numero = FormatearPatron(ConvertirEnNumero(std::string_view(texto)), patron_);
        for (char c : numero) salida->push_back(mayusculas_[(unsigned char)c]);
      } else {
        for (int k = 0; k < largo; ++k) salida->push_back(mayusculas_[(unsigned char)Byte(registro, inicio + k)]);
      }
    }
  }

 private:
  // A field reaching past the record reads as blanks there.
  char Byte(const char* registro, int pos) const { return pos >= 0 && pos < largo_ ? registro[pos] : ' '; }

  int largo_;
  int numerica_;
  std::string patron_;
  std::vector<std::pair<int, int>> campos_;
  std::array<char, 256> mayusculas_{};
  bool fijo_ = true;
  size_t largoFijo_ = 0;
};

int CompararClaves(std::string_view a, std::string_view b) {
  const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  if (c != 0) return c;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool EsBlanco(const char* registro, int largo) {
  for (int i = 0; i < largo; ++i)
    if (registro[i] != ' ') return false;
  return true;
}

// --- Progress ---------------------------------------------------------------------------

class Avance {
 public:
  explicit Avance(bool activo) : activo_(activo) {}
  void Porcentaje(qint64 hecho, qint64 total) {
    if (!activo_ || total <= 0) return;
    const int v = int(hecho * 100 / total);
    if (v != ultimo_) {
      ultimo_ = v;
      avance_indices::Fijar(v);
    }
  }
  void Fase(const QString& caption, const QString& titulo) {
    if (!activo_) return;
    avance_indices::Mostrar(caption, titulo);
    ultimo_ = -1;
  }
  void Cien() {
    if (activo_) avance_indices::Fijar(100);
  }
  ~Avance() {
    if (activo_) avance_indices::Cerrar();
  }

 private:
  bool activo_;
  int ultimo_ = -1;
};

// --- The sort ---------------------------------------------------------------------------
//
// A run is read in record order; its marked and blank records are set aside, the others
// are ordered by key (equal keys in record order). With one run the ordered records are
// the result. With several, each ordered run is written to its run file as the record
// numbers with their keys, and the merge takes the records in that order from memory or
// from the file: run files stay small, and a big file needs little room beside it.

// Entry of a run file: record number (8 bytes), key length (4 bytes), key.
constexpr size_t kCabeceraEntrada = 12;

struct Bloque {
  QString ruta;
  qint64 entradas = 0;
};

class Ordenamiento {
 public:
  Ordenamiento(const QString& ruta, int largo, const ConstructorClave& clave, int marca, bool ascendente,
               Avance* avance, const QString& titulo, bool temporal = false)
      : ruta_(ruta), largo_(largo), clave_(clave), marca_(marca), ascendente_(ascendente), avance_(avance),
        titulo_(titulo), temporal_(temporal), trabajo_(CarpetaDeRuta(QFileInfo(ruta).absoluteFilePath())) {
    // The old contents of a work file leave with the work files.
    if (temporal_) trabajo_.SoltarAparte();
  }

  void Ejecutar() {
    origen_ = Descriptor(::open(QFile::encodeName(ruta_).constData(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (!origen_.Abierto() || ::fstat(origen_.fd(), &st) != 0) throw ErrorLectura();
    modo_ = st.st_mode & 07777;
    const qint64 n = qint64(st.st_size) / largo_;
    if (n <= 0) return;
    // A work file is the report's own while it is sorted: it is read through a mapping.
    if (n * largo_ <= PresupuestoMemoria()) {
      mapeado_ = temporal_ && datos_.Mapear(origen_.fd(), size_t(n * largo_));
      retener_ = mapeado_ || datos_.Reservar(size_t(n * largo_), temporal_);
    }

    // A temporary file held whole in memory is ordered in one run: the merge gives the
    // same order (equal keys by record number), only the marked records it replaces by
    // blanks at the end must be added back.
    const qint64 porRun = temporal_ && retener_ ? n : kRegistrosPorBloque;
    const qint64 runs = (n + porRun - 1) / porRun;
    for (qint64 r = 0; r < runs; ++r) {
      const qint64 primero = r * porRun;
      const qint64 cuantos = std::min<qint64>(porRun, n - primero);
      if (runs == 1 && retener_ && clave_.Fijo() && clave_.LargoFijo() <= kClaveCorta &&
          n < (qint64(1) << 32)) {
        OrdenarCorto(n);
        EscribirOrdenados(n > kRegistrosPorBloque ? marcados_ : 0);
        break;
      }
      Ordenar(primero, cuantos);
      if (runs == 1) {
        EscribirUnico(cuantos, n > kRegistrosPorBloque ? marcados_ : 0);
      } else {
        EscribirBloque(int(r + 1));
      }
    }
    avance_->Cien();
    if (runs > 1) Mezclar(n);
  }

 private:
  FalloOrden ErrorLectura() const {
    return FalloOrden{QStringLiteral("No se pudo leer el archivo:\n%1\n%2").arg(ruta_, TextoErrno(errno ? errno : EIO))};
  }

  // Reads records primero+1 .. primero+cuantos, sets aside the marked and blank ones,
  // and orders the others.
  void Ordenar(qint64 primero, qint64 cuantos) {
    const size_t L = size_t(largo_);
    claves_.clear();
    inicios_.clear();
    registros_.clear();
    if (clave_.Fijo()) claves_.reserve(size_t(cuantos) * clave_.LargoFijo());
    registros_.reserve(size_t(cuantos));
    inicios_.reserve(size_t(cuantos) + 1);

    const qint64 porLectura = retener_ ? cuantos : std::max<qint64>(1, (qint64(4) << 20) / largo_);
    std::vector<char> trozo;
    for (qint64 hecho = 0; hecho < cuantos;) {
      const qint64 pedir = std::min(porLectura, cuantos - hecho);
      char* buffer;
      if (retener_) {
        buffer = datos_.data() + size_t(primero + hecho) * L;
      } else {
        trozo.resize(size_t(pedir) * L);
        buffer = trozo.data();
      }
      errno = 0;
      if (!mapeado_ && !LeerEn(origen_.fd(), buffer, size_t(pedir) * L, off_t((primero + hecho) * largo_)))
        throw ErrorLectura();
      for (qint64 i = 0; i < pedir; ++i) {
        const char* reg = buffer + size_t(i) * L;
        if (marca_ >= 1 && marca_ <= largo_ && reg[marca_ - 1] == 'M') {
          ++marcados_;
          continue;
        }
        if (EsBlanco(reg, largo_)) continue;
        registros_.push_back(primero + hecho + i);
        inicios_.push_back(claves_.size());
        clave_.Construir(reg, &claves_);
      }
      hecho += pedir;
    }
    inicios_.push_back(claves_.size());

    orden_.resize(registros_.size());
    for (size_t i = 0; i < orden_.size(); ++i) orden_[i] = std::uint32_t(i);
    const bool asc = ascendente_;
    if (clave_.Fijo()) {
      const size_t K = clave_.LargoFijo();
      const char* base = claves_.data();
      std::sort(orden_.begin(), orden_.end(), [&](std::uint32_t a, std::uint32_t b) {
        int c = K ? std::memcmp(base + size_t(a) * K, base + size_t(b) * K, K) : 0;
        if (c != 0) return asc ? c < 0 : c > 0;
        return a < b;
      });
    } else {
      std::sort(orden_.begin(), orden_.end(), [&](std::uint32_t a, std::uint32_t b) {
        int c = CompararClaves(Clave(a), Clave(b));
        if (c != 0) return asc ? c < 0 : c > 0;
        return a < b;
      });
    }
  }

  // A short fixed key (the usual one of reports): each record's upper-cased key (its bytes
  // inverted for a descending sort), then its record number, in three words compared as
  // numbers. Every entry is distinct, so any correct sort gives the one order: by key,
  // equal keys in record order, as the general way orders them.
  struct EntradaCorta {
    std::uint64_t a, b, c;
    bool operator<(const EntradaCorta& o) const {
      if (a != o.a) return a < o.a;
      if (b != o.b) return b < o.b;
      return c < o.c;
    }
    std::uint32_t Registro() const { return std::uint32_t(c); }
  };
  static std::uint64_t Palabra(const unsigned char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return __builtin_bswap64(v);
  }
  // Two bytes of an entry's key: the d-th pair (from 0), bytes 2d and 2d+1.
  static unsigned Digito(const EntradaCorta& e, size_t d) {
    const std::uint64_t w = d < 4 ? e.a : (d < 8 ? e.b : e.c);
    return unsigned(w >> (48 - 16 * (d % 4))) & 0xFFFFu;
  }

  // Orders the n entries v by their first `largoClave` key bytes, two bytes at a time
  // from the last pair to the first, each pass keeping the order of the one before:
  // entries come in record order, so equal keys stay in record order, as the full
  // comparison orders them. A pair that all entries share costs no pass. otra holds n
  // entries, cuentas 65536 counts per pair of the key; the result is in v.
  // Few entries are ordered by comparison, which then costs less than the counts.
  static constexpr size_t kValoresDigito = 65536;
  static constexpr size_t kEntradasPorDigitos = 8192;
  static void OrdenarEntradas(EntradaCorta* v, size_t n, size_t largoClave, EntradaCorta* otra,
                              std::uint32_t* cuentas) {
    const size_t digitos = (largoClave + 1) / 2;
    if (n < kEntradasPorDigitos || digitos == 0) {
      std::sort(v, v + n);
      return;
    }
    std::memset(cuentas, 0, digitos * kValoresDigito * sizeof(std::uint32_t));
    for (size_t i = 0; i < n; ++i)
      for (size_t d = 0; d < digitos; ++d) ++cuentas[d * kValoresDigito + Digito(v[i], d)];
    EntradaCorta* de = v;
    EntradaCorta* a = otra;
    for (size_t d = digitos; d-- > 0;) {
      std::uint32_t* c = cuentas + d * kValoresDigito;
      if (c[Digito(de[0], d)] == n) continue;
      std::uint32_t suma = 0;
      for (size_t i = 0; i < kValoresDigito; ++i) {
        const std::uint32_t x = c[i];
        c[i] = suma;
        suma += x;
      }
      for (size_t i = 0; i < n; ++i) a[c[Digito(de[i], d)]++] = de[i];
      std::swap(de, a);
    }
    if (de != v) std::copy(de, de + n, v);
  }

  // The whole file as one run with a short fixed key: read at once (or mapped), each
  // record's entry built and the entries ordered. (Spread over threads it was slower on a
  // busy machine: the slowest thread decides, and the threads' stacks and fresh memory
  // contend for the address space.)
  void OrdenarCorto(qint64 n) {
    const size_t L = size_t(largo_);
    errno = 0;
    if (!mapeado_ && !LeerEn(origen_.fd(), datos_.data(), size_t(n) * L, 0)) throw ErrorLectura();
    const char* base = datos_.data();
    const size_t K = clave_.LargoFijo();
    const unsigned char invertir = ascendente_ ? 0 : 0xFF;
    // The entries, a second array for their ordering and its counts, in one piece of
    // fresh memory.
    const size_t digitos = size_t(n) >= kEntradasPorDigitos ? (K + 1) / 2 : 0;
    const size_t bytesEntradas = size_t(n) * sizeof(EntradaCorta);
    const size_t bytesOrden = 2 * bytesEntradas + digitos * kValoresDigito * sizeof(std::uint32_t);
    if (!memoriaOrden_.ReservarTrabajo(bytesOrden)) throw std::bad_alloc();
    entradas_ = reinterpret_cast<EntradaCorta*>(memoriaOrden_.data());
    numEntradas_ = 0;
    unsigned char k[24];
    // Records some way ahead are asked for while this one is read: the file's pages are
    // far from the processor, one record at a time waits on each.
    constexpr qint64 kAdelante = 16;
    for (qint64 r = 0; r < n; ++r) {
      const char* reg = base + size_t(r) * L;
      if (r + kAdelante < n) {
        const char* luego = reg + kAdelante * qint64(L);
        __builtin_prefetch(luego);
        if (marca_ >= 1 && marca_ <= largo_) __builtin_prefetch(luego + marca_ - 1);
        clave_.Anticipar(luego);
      }
      if (marca_ >= 1 && marca_ <= largo_ && reg[marca_ - 1] == 'M') {
        ++marcados_;
        continue;
      }
      if (EsBlanco(reg, largo_)) continue;
      std::memset(k, 0, sizeof k);
      clave_.ConstruirFijo(reg, k);
      for (size_t i = 0; i < K; ++i) k[i] ^= invertir;
      const std::uint32_t numero = std::uint32_t(r);
      k[20] = static_cast<unsigned char>(numero >> 24);
      k[21] = static_cast<unsigned char>(numero >> 16);
      k[22] = static_cast<unsigned char>(numero >> 8);
      k[23] = static_cast<unsigned char>(numero);
      entradas_[numEntradas_++] = {Palabra(k), Palabra(k + 8), Palabra(k + 16)};
    }
    OrdenarEntradas(entradas_, numEntradas_, K, entradas_ + n,
                    reinterpret_cast<std::uint32_t*>(memoriaOrden_.data() + 2 * bytesEntradas));
  }

  // The ordered records, then `blancos` blank records, into a work file that takes the
  // file's place: gathered a piece at a time into a buffer (the next records fetched
  // ahead) and each piece written whole, so that the file system takes large pages for
  // it. A second thread gathers the pieces ahead of the writes, into a ring of buffers;
  // a piece it has not taken yet is gathered by the writer itself, so that a helper that
  // the machine does not run costs nothing but its start.
  void EscribirOrdenados(qint64 blancos) {
    const size_t L = size_t(largo_);
    const size_t total = (numEntradas_ + size_t(blancos)) * L;
    QString ruta;
    Descriptor salida = trabajo_.Crear(1, &ruta);
    const size_t piezas = (total + kPiezaOrdenada - 1) / kPiezaOrdenada;
    const size_t anillo = std::min(kAnilloOrdenado, piezas);
    MemoriaRegistros memoriaAnillo;
    if (!memoriaAnillo.ReservarTrabajo(std::min(kPiezaOrdenada * anillo, total))) throw std::bad_alloc();
    char* const anilloDatos = memoriaAnillo.data();
    // Each piece: 0 free, 1 taken by a thread, 2 gathered.
    std::vector<std::atomic<unsigned char>> estado(piezas);
    std::atomic<size_t> escritas{0};
    std::atomic<bool> parar{false};
    auto juntar = [&](size_t p) {
      const size_t desde = p * kPiezaOrdenada, hasta = std::min(total, desde + kPiezaOrdenada);
      JuntarOrdenados(desde, hasta, anilloDatos + (p % anillo) * kPiezaOrdenada);
    };
    auto ayudante = [&] {
      for (size_t p = 0; p < piezas && !parar.load(std::memory_order_relaxed); ++p) {
        // Its buffer is free once the piece `anillo` places before is written.
        for (size_t e = escritas.load(); p >= e + anillo; e = escritas.load()) {
          if (parar.load()) return;
          escritas.wait(e);
        }
        if (parar.load()) return;
        unsigned char libre = 0;
        if (!estado[p].compare_exchange_strong(libre, 1)) continue;
        juntar(p);
        estado[p].store(2);
        estado[p].notify_one();
      }
    };
    // Without a thread of its own the writer gathers every piece; the helper is stopped
    // and waited for however the writes end.
    std::optional<TareaAparte> aparte;
    if (piezas > 1)
      aparte.emplace(ayudante, [&] {
        parar.store(true);
        escritas.store(SIZE_MAX / 2);  // a change of value, which is what wakes it
        escritas.notify_all();
      });
    for (size_t p = 0; p < piezas; ++p) {
      unsigned char libre = 0;
      if (estado[p].compare_exchange_strong(libre, 1)) {
        juntar(p);
      } else {
        for (unsigned char v = estado[p].load(); v != 2; v = estado[p].load()) estado[p].wait(v);
      }
      const size_t desde = p * kPiezaOrdenada, hasta = std::min(total, desde + kPiezaOrdenada);
      const char* w = anilloDatos + (p % anillo) * kPiezaOrdenada;
      for (size_t hecho = 0; hecho < hasta - desde;) {
        const ssize_t r = ::write(salida.fd(), w + hecho, hasta - desde - hecho);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0)
          throw FalloOrden{QStringLiteral("No se pudo escribir el archivo de trabajo:\n%1\n%2")
                               .arg(ruta, TextoErrno(r == 0 ? EIO : errno))};
        hecho += size_t(r);
      }
      escritas.store(p + 1);
      escritas.notify_all();
      avance_->Porcentaje(qint64(hasta), qint64(total));
    }
    Entregar(&salida, ruta);
  }

  // Bytes desde..hasta of the sorted file into w: the ordered records, then blanks.
  void JuntarOrdenados(size_t desde, size_t hasta, char* w) const {
    const size_t L = size_t(largo_);
    const size_t registros = numEntradas_;
    const char* base = datos_.data();
    const EntradaCorta* e = entradas_;
    for (size_t pos = desde; pos < hasta;) {
      const size_t j = pos / L, dentro = pos % L;
      const size_t m = std::min(L - dentro, hasta - pos);
      if (j + 4 < registros) {
        const char* adelante = base + size_t(e[j + 4].Registro()) * L;
        for (size_t b = 0; b < L; b += 64) __builtin_prefetch(adelante + b);
      }
      if (j < registros) std::memcpy(w, base + size_t(e[j].Registro()) * L + dentro, m);
      else std::memset(w, ' ', m);
      w += m;
      pos += m;
    }
  }

  // Record r (from 0) of the file, from memory or read again.
  const char* Registro(qint64 r) {
    if (retener_) return datos_.data() + size_t(r) * size_t(largo_);
    registro_.resize(size_t(largo_));
    errno = 0;
    if (!LeerEn(origen_.fd(), registro_.data(), registro_.size(), off_t(r * largo_))) throw ErrorLectura();
    return registro_.data();
  }

  void Escribir(Escritor* escritor, qint64 r) {
    if (retener_) {
      escritor->Referir(Registro(r), size_t(largo_));
    } else {
      escritor->Agregar(Registro(r), size_t(largo_));
    }
  }

  std::string_view Clave(std::uint32_t i) const {
    return std::string_view(claves_.data() + inicios_[i], inicios_[i + 1] - inicios_[i]);
  }

  // One run: its ordered records are the sorted file, then `blancos` blank records.
  void EscribirUnico(qint64 cuantos, qint64 blancos = 0) {
    QString ruta;
    Descriptor salida = trabajo_.Crear(1, &ruta);
    Escritor escritor(salida.fd(), ruta);
    qint64 hechos = 0;
    for (std::uint32_t i : orden_) {
      avance_->Porcentaje(hechos++, cuantos);
      Escribir(&escritor, registros_[i]);
    }
    const std::string blanco(blancos > 0 ? size_t(largo_) : 0, ' ');
    for (qint64 i = 0; i < blancos; ++i) escritor.Agregar(blanco.data(), blanco.size());
    escritor.Vaciar();
    Entregar(&salida, ruta);
  }

  // Several runs: the run file holds the ordered record numbers with their keys.
  void EscribirBloque(int numero) {
    Bloque bloque;
    Descriptor salida = trabajo_.Crear(numero, &bloque.ruta);
    Escritor escritor(salida.fd(), bloque.ruta);
    qint64 hechos = 0;
    const qint64 total = qint64(orden_.size());
    for (std::uint32_t i : orden_) {
      avance_->Porcentaje(hechos++, total);
      const std::string_view k = Clave(i);
      char cabecera[kCabeceraEntrada];
      const std::int64_t r = registros_[i];
      const std::uint32_t largo = std::uint32_t(k.size());
      std::memcpy(cabecera, &r, 8);
      std::memcpy(cabecera + 8, &largo, 4);
      escritor.Agregar(cabecera, kCabeceraEntrada);
      escritor.Agregar(k.data(), k.size());
    }
    escritor.Vaciar();
    if (!salida.Cerrar())
      throw FalloOrden{QStringLiteral("No se pudo escribir el archivo de trabajo:\n%1\n%2").arg(bloque.ruta, TextoErrno(errno))};
    bloque.entradas = total;
    bloques_.push_back(bloque);
  }

  // Merges the runs, the earlier run first among equal keys, into the "XXX" work file.
  void Mezclar(qint64 n) {
    avance_->Fase(QStringLiteral("Ordenamiento Final"), titulo_);
    struct Lector {
      Descriptor fd;
      QString ruta;
      qint64 restantes = 0;  // entries not yet taken
      std::vector<char> buffer;
      size_t inicio = 0, fin = 0;  // unread bytes of the buffer
      std::int64_t registro = 0;
      std::string_view clave;
    };
    std::vector<Lector> lectores(bloques_.size());
    const size_t tamano = std::max<size_t>(size_t(64) << 10, kBuffersMezcla / bloques_.size());

    auto fallo = [&](const Lector& l) {
      return FalloOrden{QStringLiteral("Error crítico en el ordenamiento de ") + l.ruta, true};
    };
    // Makes at least `bytes` unread bytes available, or fails: the run file is shorter
    // than what was written to it.
    auto asegurar = [&](Lector& l, size_t bytes) {
      if (l.fin - l.inicio >= bytes) return;
      std::memmove(l.buffer.data(), l.buffer.data() + l.inicio, l.fin - l.inicio);
      l.fin -= l.inicio;
      l.inicio = 0;
      if (l.buffer.size() < bytes) l.buffer.resize(bytes);
      while (l.fin < bytes) {
        ssize_t r = ::read(l.fd.fd(), l.buffer.data() + l.fin, l.buffer.size() - l.fin);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) throw fallo(l);
        l.fin += size_t(r);
      }
    };
    // Takes the next entry of the run; false when the run is exhausted.
    auto siguiente = [&](Lector& l) {
      if (l.restantes <= 0) return false;
      asegurar(l, kCabeceraEntrada);
      std::uint32_t largo = 0;
      std::memcpy(&l.registro, l.buffer.data() + l.inicio, 8);
      std::memcpy(&largo, l.buffer.data() + l.inicio + 8, 4);
      if (l.registro < 0 || l.registro >= n || largo > 64 * 1024) throw fallo(l);
      asegurar(l, kCabeceraEntrada + largo);
      l.clave = std::string_view(l.buffer.data() + l.inicio + kCabeceraEntrada, largo);
      l.inicio += kCabeceraEntrada + largo;
      --l.restantes;
      return true;
    };

    std::vector<size_t> monton;  // runs by their current key, the next one on top
    const bool asc = ascendente_;
    auto despues = [&](size_t a, size_t b) {  // run a's record goes after run b's
      int c = CompararClaves(lectores[a].clave, lectores[b].clave);
      if (c != 0) return asc ? c > 0 : c < 0;
      return a > b;
    };
    for (size_t i = 0; i < bloques_.size(); ++i) {
      Lector& l = lectores[i];
      l.ruta = bloques_[i].ruta;
      l.restantes = bloques_[i].entradas;
      if (l.restantes == 0) continue;  // a run without records adds nothing
      l.fd = Descriptor(::open(QFile::encodeName(l.ruta).constData(), O_RDONLY | O_CLOEXEC));
      if (!l.fd.Abierto()) throw fallo(l);
      // No more room than the run holds: a small sort does not clear megabytes it never reads.
      struct stat st {};
      const size_t bytes = ::fstat(l.fd.fd(), &st) == 0 && st.st_size > 0 ? size_t(st.st_size) : tamano;
      l.buffer.resize(std::min(tamano, bytes));
      siguiente(l);
      monton.push_back(i);
    }
    std::make_heap(monton.begin(), monton.end(), despues);

    const size_t L = size_t(largo_);
    QString rutaSalida;
    Descriptor salida = trabajo_.Crear(0, &rutaSalida);
    Escritor escritor(salida.fd(), rutaSalida);
    qint64 escritos = 0;
    while (!monton.empty()) {
      std::pop_heap(monton.begin(), monton.end(), despues);
      Lector& l = lectores[monton.back()];
      Escribir(&escritor, l.registro);
      avance_->Porcentaje(++escritos, n);
      if (siguiente(l)) {
        std::push_heap(monton.begin(), monton.end(), despues);
      } else {
        monton.pop_back();
        l.fd.Cerrar();
      }
    }
    // Marked records dropped leave blank records at the end: the file keeps its length.
    const std::string blanco(L, ' ');
    for (qint64 i = 0; i < marcados_; ++i) escritor.Agregar(blanco.data(), L);
    escritor.Vaciar();
    lectores.clear();
    Entregar(&salida, rutaSalida);
  }

  // The complete result, with the sorted file's permissions, replaces it in one rename.
  void Entregar(Descriptor* d, const QString& resultado) {
    if (::fchmod(d->fd(), modo_) != 0 || !d->Cerrar())
      throw FalloOrden{QStringLiteral("No se pudo escribir el archivo de trabajo:\n%1\n%2").arg(resultado, TextoErrno(errno))};
    // A temporary file trades places with the result, so that the file system does not
    // start writing the result to disk as it does for a rename over a file; the old
    // contents, now under the work file's name, go with the work files (and their pages
    // are freed by the thread that closes the work files, not by the removal).
    if (temporal_) {
      const QByteArray de = QFile::encodeName(resultado), a = QFile::encodeName(ruta_);
      if (RenombrarSobre(de, a, RENAME_EXCHANGE) == 0) {
        trabajo_.CerrarConTrabajo(origen_.Soltar());
        return;
      }
      if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != ENOENT)
        throw FalloOrden{QStringLiteral("No se pudo reemplazar el archivo:\n%1\n%2").arg(ruta_, TextoErrno(errno))};
    }
    origen_.Cerrar();
    if (!RenombrarArchivo(resultado, ruta_))
      throw FalloOrden{QStringLiteral("No se pudo reemplazar el archivo:\n%1\n%2").arg(ruta_, TextoErrno(errno))};
    trabajo_.Entregado(resultado);
  }

  QString ruta_;
  int largo_;
  const ConstructorClave& clave_;
  int marca_;
  bool ascendente_;
  Avance* avance_;
  QString titulo_;
  bool temporal_;  // a work file: one run when it fits in memory, replaced by exchange
  ArchivosTrabajo trabajo_;
  Descriptor origen_;
  mode_t modo_ = 0644;
  std::vector<Bloque> bloques_;
  qint64 marcados_ = 0;

  bool retener_ = false;  // the whole file is kept in datos_
  bool mapeado_ = false;  // datos_ maps the file itself
  MemoriaRegistros memoriaOrden_;      // a short key's entries and their ordering's room
  EntradaCorta* entradas_ = nullptr;   // the entries, in their order once ordered
  size_t numEntradas_ = 0;
  MemoriaRegistros datos_;
  std::vector<char> registro_;

  // The run being ordered.
  std::vector<qint64> registros_;  // record numbers (from 0) of its records kept
  std::string claves_;             // their keys one after the other
  std::vector<size_t> inicios_;    // start of each key, plus one past the last
  std::vector<std::uint32_t> orden_;
};

}  // namespace

void BorrarTrabajoOrdenAbandonado(const QString& carpeta) {
  if (!carpeta.trimmed().isEmpty()) BorrarArchivosTrabajoAbandonados(carpeta, {QStringLiteral("SF_TMP.*")});
}

ArchivoAOrdenar RevisarArchivoAOrdenar(const QString& ruta, int largoRegistro, QString* motivo) {
  const QFileInfo info(ruta);
  if (ruta.isEmpty() || !info.isFile() || info.size() == 0 || largoRegistro <= 0) return ArchivoAOrdenar::Nada;
  if (info.size() % largoRegistro != 0) {
    *motivo = QStringLiteral("No se pudo ordenar el archivo:\n%1\nSu tamaño no corresponde a registros completos de %2 caracteres.")
                  .arg(ruta)
                  .arg(largoRegistro);
    return ArchivoAOrdenar::Rechazado;
  }
  // Another user's file this user may not read is named with its owner, as every notice
  // about such files names it; one he may read but not write is protected against writing.
  if (!PuedeLeerArchivo(ruta)) {
    *motivo = QStringLiteral("No se pudo ordenar el archivo:\n%1\nPermiso denegado: este usuario no tiene permiso para "
                             "leerlo.")
                  .arg(RutaConDueno(ruta));
    return ArchivoAOrdenar::Rechazado;
  }
  if (!info.isWritable()) {
    *motivo = QStringLiteral("No se pudo ordenar el archivo:\n%1\nEl archivo está protegido contra escritura.")
                  .arg(RutaConDueno(ruta));
    return ArchivoAOrdenar::Rechazado;
  }
  return ArchivoAOrdenar::Ordenable;
}

namespace {

bool OrdenarArchivo(const QString& ruta, int largoRegistro, const std::vector<int>& iniciosClave,
                    const std::vector<int>& largosClave, int posicionMarca, int orden, int claveNumerica,
                    const QString& formatoNumero, const QString& tituloAvance, bool mostrarAvance, bool temporal) {
  QFileInfo info(ruta);
  if (ruta.isEmpty() || !info.isFile() || info.size() == 0 || largoRegistro <= 0) return true;

  long suma = 0;
  const size_t campos = std::min(iniciosClave.size(), largosClave.size());
  for (size_t i = 0; i < campos; ++i) suma += std::max(0, largosClave[i]);
  if (suma > kLargoMaximoClave) {
    Avisar({QStringLiteral("Imposible procesar la información en Sub SortFileGeneralConList()"), Msg::Informacion,
            QStringLiteral("Overflow")});
    return false;
  }
  QString motivo;
  if (RevisarArchivoAOrdenar(ruta, largoRegistro, &motivo) != ArchivoAOrdenar::Ordenable) {
    Avisar({motivo, Msg::Critico, kTituloOrden});
    return false;
  }

  PunteroEspera espera;
  ConstructorClave clave(largoRegistro, iniciosClave, largosClave, claveNumerica, formatoNumero);
  Avance avance(mostrarAvance);
  avance.Fase(QStringLiteral("Ordenando Bloques"), tituloAvance);
  try {
    Ordenamiento o(ruta, largoRegistro, clave, posicionMarca, orden == 1, &avance, tituloAvance, temporal);
    o.Ejecutar();
  } catch (const FalloOrden& f) {
    Avisar({f.texto, Msg::Critico, f.critico ? kTituloError : kTituloOrden});
    return false;
  }
  avance.Cien();
  return true;
}

}  // namespace

bool SortFileGeneralConList(const QString& ruta, int largoRegistro, const std::vector<int>& iniciosClave,
                            const std::vector<int>& largosClave, int posicionMarca, int orden, int claveNumerica,
                            const QString& formatoNumero, const QString& tituloAvance, bool mostrarAvance) {
  return OrdenarArchivo(ruta, largoRegistro, iniciosClave, largosClave, posicionMarca, orden, claveNumerica,
                        formatoNumero, tituloAvance, mostrarAvance, false);
}

bool OrdenarArchivoTrabajo(const QString& ruta, int largoRegistro, const std::vector<int>& iniciosClave,
                           const std::vector<int>& largosClave, int posicionMarca, int orden, int claveNumerica,
                           const QString& formatoNumero, const QString& tituloAvance, bool mostrarAvance) {
  return OrdenarArchivo(ruta, largoRegistro, iniciosClave, largosClave, posicionMarca, orden, claveNumerica,
                        formatoNumero, tituloAvance, mostrarAvance, true);
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "ordenar", [] { detalle_orden::FijarMemoriaOrdenamiento(-1); });
}  // namespace

}  // namespace velmara
