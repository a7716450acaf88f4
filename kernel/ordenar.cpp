#include "kernel/ordenar.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/indice_avance.h"
#include "kernel/numeros.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"

namespace velmara {
namespace {

const QString kTituloError = QStringLiteral("SortFileGeneralConList");

// A run held in memory is read with one read; larger runs (long records) are read
// record by record when written out.
constexpr qint64 kMaximoBloqueEnMemoria = qint64(64) << 20;
constexpr size_t kBufferEscritura = size_t(4) << 20;
constexpr size_t kBuffersMezcla = size_t(32) << 20;

// Failures carry their message up to the one place that shows it.
struct FalloOrden {
  QString texto;
};

QString TextoErrno(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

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

bool EscribirTodo(int fd, const char* origen, size_t n) {
  while (n > 0) {
    ssize_t r = ::write(fd, origen, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      if (r == 0) errno = EIO;
      return false;
    }
    origen += r;
    n -= size_t(r);
  }
  return true;
}

// Sequential writer with a large buffer.
class Escritor {
 public:
  Escritor(int fd, QString ruta) : fd_(fd), ruta_(std::move(ruta)) { buffer_.reserve(kBufferEscritura); }
  void Agregar(const char* datos, size_t n) {
    if (buffer_.size() + n > kBufferEscritura) Vaciar();
    if (n >= kBufferEscritura) {
      Escribir(datos, n);
      return;
    }
    buffer_.insert(buffer_.end(), datos, datos + n);
  }
  void Vaciar() {
    if (!buffer_.empty()) Escribir(buffer_.data(), buffer_.size());
    buffer_.clear();
  }

 private:
  void Escribir(const char* datos, size_t n) {
    if (!EscribirTodo(fd_, datos, n))
      throw FalloOrden{QStringLiteral("No se pudo escribir el archivo de trabajo:\n%1\n%2").arg(ruta_, TextoErrno(errno))};
  }
  int fd_;
  QString ruta_;
  std::vector<char> buffer_;
};

// --- Work files -------------------------------------------------------------------------

// The work files of one sort: "SF_TMP." + a part unique to this sort + "." + the run
// number (three digits) or "XXX" for the merged result, all created by exclusive create
// in the folder of the sorted file and removed when the sort ends.
class ArchivosTrabajo {
 public:
  explicit ArchivosTrabajo(QString carpeta) : carpeta_(std::move(carpeta)) { NuevoSello(); }
  ~ArchivosTrabajo() {
    for (const QString& r : creados_) ::unlink(QFile::encodeName(r).constData());
  }
  // Creates work file "numero" ("XXX" when numero is 0) for writing.
  Descriptor Crear(int numero, QString* ruta) {
    for (int intento = 0; intento < 100; ++intento) {
      *ruta = carpeta_ + QStringLiteral("SF_TMP.") + sello_ + u'.' +
              (numero > 0 ? QStringLiteral("%1").arg(numero, 3, 10, QLatin1Char('0')) : QStringLiteral("XXX"));
      int fd = ::open(QFile::encodeName(*ruta).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd >= 0) {
        creados_.push_back(*ruta);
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
};

// --- Keys -------------------------------------------------------------------------------

// VB-style number pattern: as many integer digits as "0"s before the point (leading
// zeros), as many decimals as "0"/"#" after it, half away from zero.
std::string FormatearConPatron(double v, const QString& patron) {
  if (patron.isEmpty()) return TextoDeNumero(v);
  const qsizetype punto = patron.indexOf(u'.');
  const QString entera = punto < 0 ? patron : patron.left(punto);
  const QString fraccion = punto < 0 ? QString() : patron.mid(punto + 1);
  const int digitos = int(entera.count(u'0'));
  const int decimales = int(fraccion.count(u'0') + fraccion.count(u'#'));
  char buf[400];
  const double escala = std::pow(10.0, decimales);
  double r = std::round(std::fabs(v) * escala) / escala;  // std::round halves away from zero
  std::snprintf(buf, sizeof buf, "%0*.*f", digitos + (decimales > 0 ? decimales + 1 : 0), decimales, r);
  std::string s = buf;
  if (v < 0 && r != 0) s.insert(0, 1, '-');
  return s;
}

class ConstructorClave {
 public:
  ConstructorClave(int largoRegistro, const std::vector<int>& inicios, const std::vector<int>& largos,
                   int claveNumerica, const QString& patron)
      : largo_(largoRegistro), numerica_(claveNumerica), patron_(patron) {
    const size_t n = std::min(inicios.size(), largos.size());
    for (size_t i = 0; i < n; ++i) campos_.push_back({inicios[i], std::max(0, largos[i])});
    for (int c = 0; c < 256; ++c) mayusculas_[size_t(c)] = char(MayusculaCp1252((unsigned char)c));
    fijo_ = numerica_ < 1 || numerica_ > int(campos_.size());
    for (const auto& c : campos_) largoFijo_ += size_t(c.second);
  }
  // Keys of every record have the same length (no numeric field).
  bool Fijo() const { return fijo_; }
  size_t LargoFijo() const { return largoFijo_; }

  // Appends the upper-cased key of the record to *salida.
  void Construir(const char* registro, std::string* salida) const {
    for (size_t i = 0; i < campos_.size(); ++i) {
      const int inicio = campos_[i].first - 1;
      const int largo = campos_[i].second;
      if (int(i) + 1 == numerica_) {
        std::string texto;
        for (int k = 0; k < largo; ++k) texto += Byte(registro, inicio + k);
        const std::string numero = FormatearConPatron(ConvertirEnNumero(std::string_view(texto)), patron_);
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
  QString patron_;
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

struct Bloque {
  QString ruta;
  qint64 registros = 0;
};

class Ordenamiento {
 public:
  Ordenamiento(const QString& ruta, int largo, const ConstructorClave& clave, int marca, bool ascendente,
               Avance* avance)
      : ruta_(ruta), largo_(largo), clave_(clave), marca_(marca), ascendente_(ascendente), avance_(avance),
        trabajo_(CarpetaDeRuta(QFileInfo(ruta).absoluteFilePath())) {}

  void Ejecutar() {
    Descriptor origen(::open(QFile::encodeName(ruta_).constData(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (!origen.Abierto() || ::fstat(origen.fd(), &st) != 0)
      throw FalloOrden{QStringLiteral("No se pudo leer el archivo:\n%1\n%2").arg(ruta_, TextoErrno(errno))};
    modo_ = st.st_mode & 07777;
    const qint64 n = qint64(st.st_size) / largo_;
    if (n <= 0) return;

    const qint64 runs = (n + kRegistrosPorBloque - 1) / kRegistrosPorBloque;
    for (qint64 r = 0; r < runs; ++r) {
      const qint64 primero = r * kRegistrosPorBloque;
      bloques_.push_back(OrdenarBloque(origen.fd(), int(r + 1), primero, std::min<qint64>(kRegistrosPorBloque, n - primero)));
    }
    origen.Cerrar();
    avance_->Cien();

    if (runs == 1) {
      Entregar(bloques_[0].ruta);
      return;
    }
    Mezclar(n);
  }

 private:
  // Orders records primero+1 .. primero+cuantos and writes them to run file "numero".
  Bloque OrdenarBloque(int fd, int numero, qint64 primero, qint64 cuantos) {
    const size_t L = size_t(largo_);
    const bool enMemoria = cuantos * largo_ <= kMaximoBloqueEnMemoria;
    std::vector<char> datos;
    // Keys one after the other; their starts in inicios (plus one past the last).
    std::string claves;
    std::vector<size_t> inicios;
    inicios.reserve(size_t(cuantos) + 1);
    if (clave_.Fijo()) claves.reserve(size_t(cuantos) * clave_.LargoFijo());

    auto leerError = [&] {
      return FalloOrden{QStringLiteral("No se pudo leer el archivo:\n%1\n%2").arg(ruta_, TextoErrno(errno ? errno : EIO))};
    };
    if (enMemoria) {
      datos.resize(size_t(cuantos) * L);
      errno = 0;
      if (!LeerEn(fd, datos.data(), datos.size(), off_t(primero * largo_))) throw leerError();
      for (qint64 i = 0; i < cuantos; ++i) {
        inicios.push_back(claves.size());
        clave_.Construir(datos.data() + size_t(i) * L, &claves);
      }
    } else {
      std::vector<char> registro(L);
      for (qint64 i = 0; i < cuantos; ++i) {
        errno = 0;
        if (!LeerEn(fd, registro.data(), L, off_t((primero + i) * largo_))) throw leerError();
        inicios.push_back(claves.size());
        clave_.Construir(registro.data(), &claves);
      }
    }
    inicios.push_back(claves.size());

    // Record positions by key; equal keys keep record order in either direction.
    std::vector<std::uint32_t> orden(static_cast<size_t>(cuantos));
    for (size_t i = 0; i < orden.size(); ++i) orden[i] = std::uint32_t(i);
    auto claveDe = [&](std::uint32_t i) {
      return std::string_view(claves.data() + inicios[i], inicios[i + 1] - inicios[i]);
    };
    const bool asc = ascendente_;
    if (clave_.Fijo()) {
      const size_t K = clave_.LargoFijo();
      const char* base = claves.data();
      std::sort(orden.begin(), orden.end(), [&](std::uint32_t a, std::uint32_t b) {
        int c = K ? std::memcmp(base + size_t(a) * K, base + size_t(b) * K, K) : 0;
        if (c != 0) return asc ? c < 0 : c > 0;
        return a < b;
      });
    } else {
      std::sort(orden.begin(), orden.end(), [&](std::uint32_t a, std::uint32_t b) {
        int c = CompararClaves(claveDe(a), claveDe(b));
        if (c != 0) return asc ? c < 0 : c > 0;
        return a < b;
      });
    }

    Bloque bloque;
    Descriptor salida = trabajo_.Crear(numero, &bloque.ruta);
    Escritor escritor(salida.fd(), bloque.ruta);
    std::vector<char> registro(enMemoria ? 0 : L);
    qint64 hechos = 0;
    for (std::uint32_t i : orden) {
      avance_->Porcentaje(hechos++, cuantos);
      const char* reg;
      if (enMemoria) {
        reg = datos.data() + size_t(i) * L;
      } else {
        errno = 0;
        if (!LeerEn(fd, registro.data(), L, off_t((primero + i) * largo_))) throw leerError();
        reg = registro.data();
      }
      if (marca_ >= 1 && marca_ <= largo_ && reg[marca_ - 1] == 'M') {
        ++marcados_;
        continue;
      }
      if (EsBlanco(reg, largo_)) continue;
      escritor.Agregar(reg, L);
      ++bloque.registros;
    }
    escritor.Vaciar();
    if (!salida.Cerrar())
      throw FalloOrden{QStringLiteral("No se pudo escribir el archivo de trabajo:\n%1\n%2").arg(bloque.ruta, TextoErrno(errno))};
    return bloque;
  }

  // Merges the runs, oldest run first among equal keys, into the "XXX" work file.
  void Mezclar(qint64 n) {
    avance_->Fase(QStringLiteral("Ordenamiento Final"), titulo_);
    struct Lector {
      Descriptor fd;
      QString ruta;
      qint64 restantes = 0;  // records not yet taken from the file
      std::vector<char> buffer;
      size_t enBuffer = 0, posicion = 0;  // records in the buffer, current record
      std::string clave;
    };
    const size_t L = size_t(largo_);
    const size_t porBuffer = std::max<size_t>(1, std::min<size_t>(size_t(4) << 20, kBuffersMezcla / bloques_.size()) / L);
    std::vector<Lector> lectores(bloques_.size());

    auto fallo = [&](const Lector& l) {
      return FalloOrden{QStringLiteral("Error crítico en el ordenamiento de ") + l.ruta};
    };
    // Loads the next buffer of a run; false when the run is exhausted.
    auto recargar = [&](Lector& l) {
      if (l.restantes <= 0) return false;
      const size_t pedir = size_t(std::min<qint64>(qint64(porBuffer), l.restantes));
      size_t total = 0;
      while (total < pedir * L) {
        ssize_t r = ::read(l.fd.fd(), l.buffer.data() + total, pedir * L - total);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) throw fallo(l);  // the run file is shorter than what was written
        total += size_t(r);
      }
      l.restantes -= qint64(pedir);
      l.enBuffer = pedir;
      l.posicion = 0;
      return true;
    };
    auto actual = [&](const Lector& l) { return l.buffer.data() + l.posicion * L; };
    auto cargarClave = [&](Lector& l) {
      l.clave.clear();
      clave_.Construir(actual(l), &l.clave);
    };

    std::vector<size_t> monton;  // runs by their current key, best on top
    const bool asc = ascendente_;
    auto peor = [&](size_t a, size_t b) {  // a comes after b
      int c = CompararClaves(lectores[a].clave, lectores[b].clave);
      if (c != 0) return asc ? c > 0 : c < 0;
      return a > b;
    };
    for (size_t i = 0; i < bloques_.size(); ++i) {
      Lector& l = lectores[i];
      l.ruta = bloques_[i].ruta;
      l.restantes = bloques_[i].registros;
      if (l.restantes == 0) continue;  // a run without records adds nothing
      l.fd = Descriptor(::open(QFile::encodeName(l.ruta).constData(), O_RDONLY | O_CLOEXEC));
      if (!l.fd.Abierto()) throw fallo(l);
      l.buffer.resize(porBuffer * L);
      recargar(l);
      cargarClave(l);
      monton.push_back(i);
    }
    std::make_heap(monton.begin(), monton.end(), peor);

    QString rutaSalida;
    Descriptor salida = trabajo_.Crear(0, &rutaSalida);
    Escritor escritor(salida.fd(), rutaSalida);
    qint64 escritos = 0;
    while (!monton.empty()) {
      std::pop_heap(monton.begin(), monton.end(), peor);
      Lector& l = lectores[monton.back()];
      escritor.Agregar(actual(l), L);
      avance_->Porcentaje(++escritos, n);
      if (++l.posicion < l.enBuffer || recargar(l)) {
        cargarClave(l);
        std::push_heap(monton.begin(), monton.end(), peor);
      } else {
        monton.pop_back();
        l.fd.Cerrar();
      }
    }
    // Marked records dropped leave blank records at the end: the file keeps its length.
    const std::string blanco(L, ' ');
    for (qint64 i = 0; i < marcados_; ++i) escritor.Agregar(blanco.data(), L);
    escritor.Vaciar();
    if (!AsegurarYCerrar(&salida))
      throw FalloOrden{QStringLiteral("No se pudo escribir el archivo de trabajo:\n%1\n%2").arg(rutaSalida, TextoErrno(errno))};
    lectores.clear();
    Entregar(rutaSalida);
  }

  // Flushes the finished result to disk with the sorted file's permissions.
  bool AsegurarYCerrar(Descriptor* d) {
    if (::fchmod(d->fd(), modo_) != 0) return false;
    if (::fdatasync(d->fd()) != 0) return false;
    return d->Cerrar();
  }

  // The complete result replaces the sorted file in one rename.
  void Entregar(const QString& resultado) {
    Descriptor d(::open(QFile::encodeName(resultado).constData(), O_WRONLY | O_CLOEXEC));
    if (!d.Abierto() || !AsegurarYCerrar(&d))
      throw FalloOrden{QStringLiteral("No se pudo escribir el archivo de trabajo:\n%1\n%2").arg(resultado, TextoErrno(errno))};
    if (!RenombrarArchivo(resultado, ruta_))
      throw FalloOrden{QStringLiteral("No se pudo reemplazar el archivo:\n%1\n%2").arg(ruta_, TextoErrno(errno))};
    trabajo_.Entregado(resultado);
  }

 public:
  QString titulo_;

 private:
  QString ruta_;
  int largo_;
  const ConstructorClave& clave_;
  int marca_;
  bool ascendente_;
  Avance* avance_;
  ArchivosTrabajo trabajo_;
  std::vector<Bloque> bloques_;
  qint64 marcados_ = 0;
  mode_t modo_ = 0644;
};

}  // namespace

bool SortFileGeneralConList(const QString& ruta, int largoRegistro, const std::vector<int>& iniciosClave,
                            const std::vector<int>& largosClave, int posicionMarca, int orden, int claveNumerica,
                            const QString& formatoNumero, const QString& tituloAvance, bool mostrarAvance) {
  QFileInfo info(ruta);
  if (ruta.isEmpty() || !info.isFile() || info.size() == 0 || largoRegistro <= 0) return true;
  if (info.size() < largoRegistro) return true;

  long suma = 0;
  const size_t campos = std::min(iniciosClave.size(), largosClave.size());
  for (size_t i = 0; i < campos; ++i) suma += std::max(0, largosClave[i]);
  if (suma > kLargoMaximoClave) {
    MsgBox(QStringLiteral("Imposible procesar la información en Sub SortFileGeneralConList()"), Msg::Informacion,
           QStringLiteral("Overflow"));
    return false;
  }
  // Replacing the file by rename would get past its protection: refuse like a write.
  if (!info.isWritable()) {
    MsgBox(QStringLiteral("No se pudo ordenar el archivo:\n%1\nEl archivo está protegido contra escritura.").arg(ruta),
           Msg::Critico, kTituloError);
    return false;
  }

  PunteroEspera espera;
  ConstructorClave clave(largoRegistro, iniciosClave, largosClave, claveNumerica, formatoNumero);
  Avance avance(mostrarAvance);
  avance.Fase(QStringLiteral("Ordenando Bloques"), tituloAvance);
  try {
    Ordenamiento o(ruta, largoRegistro, clave, posicionMarca, orden == 1, &avance);
    o.titulo_ = tituloAvance;
    o.Ejecutar();
  } catch (const FalloOrden& f) {
    MsgBox(f.texto, Msg::Critico, kTituloError);
    return false;
  }
  avance.Cien();
  return true;
}

}  // namespace velmara
