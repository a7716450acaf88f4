/*
 * Keeps a file's contents either in a memory region (a private mapping or anonymous memory) or in
 * a std::string, and a non-null mapa_ decides which one counts. Loading, creating or assigning
 * contents first releases the old ones and resets the flags. Overwrites stay in whichever place
 * holds the bytes, while appending and trimming first move a mapped region into the string. The
 * flags set along the way let SinCambios tell whether the loaded bytes still stand.
 */
#include "kernel/bytes_archivo.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/memoria_grande.h"

namespace velmara {

namespace {
constexpr size_t kGrande = size_t(4) << 20;
}  // namespace

BytesArchivo::~BytesArchivo() { Liberar(); }

// The default member initialisers have already run, so the Liberar inside the assignment meets a
// null mapa_ and not garbage.
BytesArchivo::BytesArchivo(BytesArchivo&& otro) noexcept { *this = std::move(otro); }

BytesArchivo& BytesArchivo::operator=(BytesArchivo&& otro) noexcept {
  if (this == &otro) return *this;
  Liberar();
  mapa_ = otro.mapa_;
  largoMapa_ = otro.largoMapa_;
  propio_ = std::move(otro.propio_);
  cargado_ = otro.cargado_;
  cambiado_ = otro.cambiado_;
  escrito_ = otro.escrito_;
  // Ownership moves with the pointer; left in place, both destructors would release the same
  // region.
  otro.mapa_ = nullptr;
  otro.largoMapa_ = 0;
  otro.propio_.clear();
  otro.cargado_ = otro.cambiado_ = otro.escrito_ = false;
  return *this;
}

void BytesArchivo::Liberar() {
  SoltarMemoria(mapa_, largoMapa_);
  mapa_ = nullptr;
  largoMapa_ = 0;
  propio_.clear();
  cargado_ = cambiado_ = escrito_ = false;
}

// Overwrites mapa_ without releasing it, so Liberar must come first, as in Cargar and Crear. On
// failure nothing changes and both fall back to propio_.
bool BytesArchivo::ReservarAnonima(size_t largo) {
  // A large file's fresh memory in large pages: far fewer faults, each clearing at once
  // what small ones would clear one by one. Nothing is kept when it goes: a rebuild's
  // files come and go whole, each its own size.
  char* p = MapearMemoria(largo, largo >= kGrande);
  if (!p) return false;
  mapa_ = p;
  largoMapa_ = largo;
  return true;
}

bool BytesArchivo::Cargar(const QString& ruta, bool propio) {
  Liberar();
  const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0;
  // A directory can be opened read-only and fstat succeeds on it, so the reason has to be set by
  // hand.
  if (ok && !S_ISREG(st.st_mode)) {
    ok = false;
    errno = EINVAL;
  }
  // An empty file skips all this, since mmap refuses length 0, and still counts as loaded.
  if (ok && st.st_size > 0) {
    const size_t largo = size_t(st.st_size);
    if (propio) {
      if (!ReservarAnonima(largo)) propio_.resize(largo);
    } else {
      void* p = ::mmap(nullptr, largo, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
      if (p != MAP_FAILED) {
        mapa_ = static_cast<char*>(p);
        largoMapa_ = largo;
      } else {
        propio_.resize(largo);  // where a file cannot be mapped it is read
      }
    }
    if (!propio_.empty() || (propio && mapa_)) {
      char* destino = mapa_ ? mapa_ : propio_.data();
      size_t hecho = 0;
      while (ok && hecho < largo) {
        const ssize_t r = ::read(fd, destino + hecho, largo - hecho);
        if (r < 0 && errno == EINTR) continue;
        // A return of 0 means the file ended before the size fstat gave; a short load fails as a
        // whole.
        if (r <= 0) ok = false;
        else hecho += size_t(r);
      }
    }
  }
  // The caller reports the system's reason: keep it across the clean-up.
  const int motivo = ok ? 0 : (errno ? errno : EIO);
  ::close(fd);
  if (!ok) {
    Liberar();
    errno = motivo;
    return false;
  }
  cargado_ = true;
  return true;
}

void BytesArchivo::CopiarDe(const BytesArchivo& otro) {
  // Crear releases the old contents first, which here would be the very bytes v views.
  if (&otro == this) return;
  // Straight into memory of its own (large pages for a large file): no temporary string.
  const std::string_view v = otro.Vista();
  char* p = Crear(v.size());
  if (!v.empty()) std::memcpy(p, v.data(), v.size());
}

void BytesArchivo::Asignar(std::string bytes) {
  Liberar();
  propio_ = std::move(bytes);
  cambiado_ = true;
}

char* BytesArchivo::Crear(size_t largo) {
  Liberar();
  cambiado_ = true;
  if (largo == 0) return propio_.data();
  if (!ReservarAnonima(largo)) {
    propio_.resize(largo);
    return propio_.data();
  }
  return mapa_;
}

void BytesArchivo::HacerPropio() {
  if (!mapa_) return;
  // Copied before the unmapping: if the allocation throws, the mapping is still owned and intact.
  std::string copia(mapa_, largoMapa_);
  ::munmap(mapa_, largoMapa_);
  mapa_ = nullptr;
  largoMapa_ = 0;
  propio_ = std::move(copia);
}

void BytesArchivo::Reemplazar(size_t desde, std::string_view bytes) {
  if (desde >= size()) return;
  // Bytes past the end are dropped: with size 100, desde 90 and 20 bytes, n is 10.
  const size_t n = std::min(bytes.size(), size() - desde);
  char* p = mapa_ ? mapa_ + desde : propio_.data() + desde;
  if (std::memcmp(p, bytes.data(), n) == 0) return;
  std::memcpy(p, bytes.data(), n);
  cambiado_ = true;
}

void BytesArchivo::Blanquear(size_t desde, size_t largo) {
  if (desde >= size()) return;
  largo = std::min(largo, size() - desde);
  char* p = mapa_ ? mapa_ + desde : propio_.data() + desde;
  // Blanks before the first other byte are left untouched: for "  AB " the write starts at i = 2
  // and covers 3 bytes.
  for (size_t i = 0; i < largo; ++i) {
    if (p[i] == ' ') continue;
    std::memset(p + i, ' ', largo - i);
    cambiado_ = true;
    return;
  }
}

void BytesArchivo::Agregar(std::string_view bytes) {
  if (bytes.empty()) return;
  HacerPropio();
  propio_.append(bytes);
  cambiado_ = true;
}

void BytesArchivo::Recortar(size_t largo) {
  if (largo >= size()) return;
  HacerPropio();
  propio_.resize(largo);
  cambiado_ = true;
}

void BytesArchivo::Vaciar() {
  // Taken before Liberar, which empties the contents and clears cambiado_.
  const bool habia = !empty();
  Liberar();
  cambiado_ = habia;
}

void BytesArchivo::Reservar(size_t bytes) {
  // Room reserved beside a mapping would be lost, because HacerPropio replaces the whole string.
  if (mapa_ || bytes <= propio_.capacity()) return;
  propio_.reserve(bytes);
}

void BytesArchivo::ReservarPresente(size_t bytes) {
  if (mapa_ || bytes <= propio_.capacity()) return;
  propio_.reserve(bytes);
  const size_t antes = propio_.size();
  // Growing to full capacity writes zeros over the spare room; shrinking back keeps that capacity.
  propio_.resize(propio_.capacity());
  propio_.resize(antes);
}

char* BytesArchivo::Escribible() {
  escrito_ = true;
  return mapa_ ? mapa_ : propio_.data();
}

}  // namespace velmara
