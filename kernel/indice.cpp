/*
 * Loads record codes into blank-filled slots and answers which record holds a code. IndiceCargar
 * fills the slots from a file and IndexarImagen from memory, and no hash exists until a first
 * lookup builds it from the slots. From then on IndiceGrabarCodigo has to change slot and hashes
 * together, or lookups would answer from old codes. Changes to the slots pass through Escribibles,
 * which first parts this copy from others sharing its data. The free-code functions at the end
 * read the slots for the highest number and use the lookup to test candidates.
 */
#include "kernel/indice.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "kernel/avisos.h"
#include "kernel/indice_avance.h"
#include "kernel/numeros.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"

namespace velmara {
namespace {

// Upper limit of a 32-bit record number. IndiceCargar stays 50 below it so that rounding up to
// whole blocks cannot overflow: 2147483597 records take 42949672 blocks, whose capacity is
// 2147483600.
constexpr NumeroRegistro kMaximoRegistros = 0x7FFFFFFF;

// Slot texts that no lookup ever finds: nine blanks, nine asterisks.
bool Inbuscable(std::string_view s) {
  // Almost every code leaves here after one character. An empty text passes on and counts as not
  // searchable, since all_of is true for no characters.
  if (!s.empty() && s[0] != ' ' && s[0] != '*') return false;
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; }) ||
         std::all_of(s.begin(), s.end(), [](char c) { return c == '*'; });
}

std::string TextoRanura(std::string_view codigo) { return AjustarLongitud(codigo, kLargoRanura); }

// 42 gives "000000042". A value of more than nine digits comes back uncut, so callers keep to
// 999999999 or less.
std::string NueveDigitos(std::int64_t v) {
  std::string s = std::to_string(v);
  if (s.size() < size_t(kLargoRanura)) s.insert(0, size_t(kLargoRanura) - s.size(), '0');
  return s;
}

}  // namespace

// When the file cannot be examined the path is still noted and the size stays -1, so the result
// differs from that of any existing file.
HuellaArchivo LeerHuellaArchivo(const QString& ruta) {
  HuellaArchivo h;
  h.ruta = ruta;
  struct stat st {};
  if (ruta.isEmpty() || ::stat(QFile::encodeName(ruta).constData(), &st) != 0) return h;
  h.tamano = qint64(st.st_size);
  h.modificado = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  h.inodo = quint64(st.st_ino);
  return h;
}

// ---------------------------------------------------------------------------------------
// IndiceCodigos

void IndiceCodigos::Vaciar() {
  // Only this copy's hold on the data is dropped; copies that share it keep their blocks and
  // hashes.
  datos_.reset();
  huella_ = HuellaArchivo{};
}

// Must be called before any write to blocks or hashes. A reference or slot view taken earlier may
// still point at the data left to the other copies.
IndiceCodigos::Datos& IndiceCodigos::Escribibles() {
  if (!datos_) {
    datos_ = std::make_shared<Datos>();
  } else if (datos_.use_count() > 1) {
    // Shared: this copy takes blocks and hashes of its own before it changes them.
    auto propios = std::make_shared<Datos>();
    Datos& d = *datos_;
    propios->bloques = d.bloques;
    std::lock_guard<std::mutex> bloqueo(d.construir);
    // A finished hash is carried over because the copied blocks are equal to those it was built
    // from; one not yet built is left for the first lookup on the new data.
    if (d.hayExacto.load(std::memory_order_acquire)) {
      propios->exacto = d.exacto;
      propios->hayExacto = true;
    }
    if (d.hayMayusculas.load(std::memory_order_acquire)) {
      propios->mayusculas = d.mayusculas;
      propios->hayMayusculas = true;
    }
    datos_ = std::move(propios);
  }
  return *datos_;
}

// Never shrinks, and returns before unsharing when there is room. Hashes already built stay right
// without an update, because the added slots are blank and blank slots are never entered in them.
void IndiceCodigos::Crecer(NumeroRegistro bloques) {
  if (Bloques() >= bloques) return;
  BloqueIndice blanco;
  blanco.fill(' ');
  Escribibles().bloques.resize(size_t(bloques), blanco);
}

// Repeated codes share one entry holding their number and the lowest record: the same code put for
// record 7 and then for record 3 leaves primero 3 and cuantos 2.
void IndiceCodigos::Poner(Mapa* mapa, std::string texto, NumeroRegistro n) {
  if (Inbuscable(texto)) return;
  auto [it, nuevo] = mapa->try_emplace(std::move(texto), Entrada{n, 1});
  if (!nuevo) {
    it->second.cuantos++;
    it->second.primero = std::min(it->second.primero, n);
  }
}

// `texto` must be in the form the map uses, upper-cased already when `mayusculas` is true. With a
// code in records 3, 7 and 9, removing 3 lowers the count to 2 and the search from record 4 on
// finds 7.
void IndiceCodigos::Quitar(Mapa* mapa, const std::string& texto, NumeroRegistro n, bool mayusculas) {
  if (Inbuscable(texto)) return;
  auto it = mapa->find(texto);
  if (it == mapa->end()) return;
  if (--it->second.cuantos <= 0) {
    mapa->erase(it);
    return;
  }
  // A later holder leaves: the lowest record is still the same and the lower count is enough.
  if (it->second.primero != n) return;
  // The first holder leaves: the next one in record order takes its place.
  for (NumeroRegistro r = n + 1; r <= Capacidad(); ++r) {
    std::string_view s = Ranura(r);
    bool igual = mayusculas ? MayusculasCp1252(s) == texto : s == texto;
    if (igual) {
      it->second.primero = r;
      return;
    }
  }
  mapa->erase(it);  // counts out of step; a later lookup simply misses
}

// A look-up table built once for every copy that shares it: the first caller fills it
// under the lock, the others wait for it, and afterwards it is read without the lock.
template <typename Llenar>
static void ConstruirUnaVez(std::atomic<bool>& hecho, std::mutex& construir, Llenar&& llenar) {
  if (hecho.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> bloqueo(construir);
  // A caller that waited for the lock finds the table made by the one before it and must not fill
  // it again.
  if (hecho.load(std::memory_order_relaxed)) return;
  llenar();
  hecho.store(true, std::memory_order_release);
}

// Needs an index with blocks, since `datos_` is null otherwise; IndiceBuscarCodigo checks Vacio
// first.
const IndiceCodigos::Mapa& IndiceCodigos::MapaExacto() const {
  Datos& d = *datos_;
  ConstruirUnaVez(d.hayExacto, d.construir, [&] {
    // A filling cut short by an exception leaves the flag unset and perhaps some entries; starting
    // empty keeps those from being counted twice.
    d.exacto.clear();
    d.exacto.reserve(size_t(Capacidad()));
    for (NumeroRegistro n = 1; n <= Capacidad(); ++n) Poner(&d.exacto, std::string(Ranura(n)), n);
  });
  return d.exacto;
}

const IndiceCodigos::Mapa& IndiceCodigos::MapaMayusculas() const {
  Datos& d = *datos_;
  ConstruirUnaVez(d.hayMayusculas, d.construir, [&] {
    d.mayusculas.clear();
    d.mayusculas.reserve(size_t(Capacidad()));
    for (NumeroRegistro n = 1; n <= Capacidad(); ++n) Poner(&d.mayusculas, MayusculasCp1252(Ranura(n)), n);
  });
  return d.mayusculas;
}

// ---------------------------------------------------------------------------------------
// Loading

NumeroRegistro IndiceCargar(bool mostrarAvance, const QString& ruta, int largoRegistro, int inicioClave,
                            int largoClave, IndiceCodigos* indice) {
  // Emptied before any check, so every early return leaves no codes of a previous file behind.
  indice->Vaciar();
  if (largoRegistro <= 0 || inicioClave < 1 || largoClave < 1 || inicioClave > largoRegistro) return 0;
  if (ruta.isEmpty()) return 0;
  // Opened without waiting and looked at before anything is read: a FIFO or a device in
  // place of a store file would otherwise hold the store's opening for ever.
  const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return 0;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Avisar({QStringLiteral("No es un archivo de datos:\n%1").arg(ruta), Msg::Exclamacion, {}});
    return 0;
  }
  // Once the file is known to be a regular one, the non-blocking mode has done its work and is
  // removed before reading.
  const int estado = ::fcntl(fd, F_GETFL);
  if (estado < 0 || ::fcntl(fd, F_SETFL, estado & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return 0;
  }
  QFile f;
  // From a successful open on, the QFile owns the descriptor and closes it on every return; until
  // then each exit closes it by hand.
  if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return 0;
  }
  // Taken before reading: a save made meanwhile makes the next freshness test fail.
  indice->huella_ = LeerHuellaArchivo(ruta);
  // Whole division drops a partial record at the end: 1050 bytes in records of 100 give 10.
  const qint64 total = f.size() / largoRegistro;
  if (total <= 0) return 0;
  const NumeroRegistro n = NumeroRegistro(std::min<qint64>(total, kMaximoRegistros - kRanurasPorBloque));
  // Blocks rounded up: 50 records need 1 block, 51 need 2. Growing once here lets the loops below
  // write slots without resizing.
  indice->Crecer(1 + (n - 1) / kRanurasPorBloque);

  // Only the key field is copied, at most the 9 characters of a slot.
  const int copiar = std::min({largoClave, kLargoRanura, largoRegistro - inicioClave + 1});
  if (mostrarAvance) avance_indices::Preparar(double(n));
  // About 200 window updates whatever the size: every 500 records for 100,000, every record for
  // fewer than 400. The last record is always reported, so the bar reaches its end.
  const NumeroRegistro paso = std::max<NumeroRegistro>(1, n / 200);
  auto avanzar = [&](NumeroRegistro i) {
    if (mostrarAvance && (i % paso == 0 || i == n)) avance_indices::Fijar(double(i));
  };

  NumeroRegistro leidos = 0;
  if (largoRegistro >= 2048) {
    // Long records (documents, contracts): read only each key, one positioned read each.
    char clave[kLargoRanura];
    for (NumeroRegistro i = 1; i <= n; ++i) {
      // Record 3 of a file with 4096-byte records and the key at character 1 is read at offset
      // 8192.
      const off_t donde = off_t(i - 1) * largoRegistro + inicioClave - 1;
      ssize_t r;
      do r = ::pread(f.handle(), clave, size_t(copiar), donde);
      while (r < 0 && errno == EINTR);
      // A short read or an error ends the load; `leidos` stays at the last whole key and the slots
      // after it remain blank.
      if (r != copiar) break;
      std::memcpy(indice->RanuraEscribible(i), clave, size_t(copiar));
      leidos = i;
      avanzar(i);
    }
  } else {
    // Short records: whole records in large sequential reads.
    const qint64 porLectura = std::max<qint64>(1, (4 << 20) / largoRegistro);
    std::vector<char> buffer(size_t(porLectura * largoRegistro));
    NumeroRegistro i = 0;
    while (i < n) {
      const qint64 pedir = std::min<qint64>(porLectura, n - i);
      const qint64 bytes = f.read(buffer.data(), pedir * largoRegistro);
      if (bytes <= 0) break;
      const qint64 enteros = bytes / largoRegistro;
      for (qint64 k = 0; k < enteros; ++k) {
        ++i;
        std::memcpy(indice->RanuraEscribible(i), buffer.data() + k * largoRegistro + inicioClave - 1, size_t(copiar));
        avanzar(i);
      }
      leidos = i;
      // Fewer whole records than asked for means the file ended early or the read failed partway.
      // Going on would start the next read inside a record and shift every later key.
      if (enteros < pedir) break;
    }
  }
  if (mostrarAvance) avance_indices::Ocultar();
  // May be lower than the number of records the blocks were sized for, when reading stopped early.
  return leidos;
}

// ---------------------------------------------------------------------------------------
// Lookup, read, write, count, copy

namespace {

// Windows-1252 upper-casing of a slot's 9 bytes in place, byte by byte as MayusculasCp1252.
void MayusculasRanura(char* clave) {
  // Filled on the first call only; afterwards each character costs one table access.
  static const std::array<unsigned char, 256> tabla = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) t[size_t(c)] = MayusculaCp1252((unsigned char)c);
    return t;
  }();
  for (int i = 0; i < kLargoRanura; ++i) clave[i] = char(tabla[(unsigned char)clave[i]]);
}

}  // namespace

NumeroRegistro IndiceBuscarCodigo(const IndiceCodigos& indice, std::string_view codigo, int exacto) {
  // A longer code is refused, not cut: its first 9 characters could match a different code.
  if (codigo.size() > size_t(kLargoRanura) || indice.Vacio()) return 0;
  // The probe is made a slot in place, in one short string (no copy on the heap, no
  // second string for the upper case): look-ups come by the million.
  std::string sonda(size_t(kLargoRanura), ' ');
  if (!codigo.empty()) std::memcpy(sonda.data(), codigo.data(), codigo.size());
  // With `exacto` 0, "a12" is sought as "A12" and six blanks, the form in which MapaMayusculas
  // keeps its slots.
  if (exacto != -1) MayusculasRanura(sonda.data());
  if (Inbuscable(sonda)) return 0;
  const IndiceCodigos::Mapa& mapa = exacto == -1 ? indice.MapaExacto() : indice.MapaMayusculas();
  auto it = mapa.find(sonda);
  return it == mapa.end() ? 0 : it->second.primero;
}

void CodigosDeIndice::Mayusculas(char* clave) { MayusculasRanura(clave); }

void CodigosDeIndice::Construir(const IndiceCodigos& indice, int exacto) {
  exacta_ = exacto == -1;
  const NumeroRegistro capacidad = indice.Capacidad();
  // The size is a power of two, so the mask can replace a division, and at least one and a half
  // times the capacity, so free places always remain to end a search: 100,000 records give 262,144
  // places.
  size_t t = 1024;
  while (t < size_t(capacidad) + size_t(capacidad) / 2) t *= 2;
  ranuras_.assign(t, Ranura{});
  mascara_ = t - 1;
  for (NumeroRegistro n = 1; n <= capacidad; ++n) {
    char clave[kLargoRanura];
    std::memcpy(clave, indice.Ranura(n).data(), sizeof clave);
    if (!exacta_) Mayusculas(clave);
    // What is never found is left out: it misses.
    if (Inbuscable(std::string_view(clave, sizeof clave))) continue;
    const Ranura r = Hacer(clave, n);
    // Takes the first free place from the hashed one on, wrapping at the end of the table. Buscar
    // walks the same way, and since records enter in ascending order the lowest holder of a code
    // is the one kept.
    for (size_t i = Dispersar(r) & mascara_;; i = (i + 1) & mascara_) {
      if (!ranuras_[i].n) {
        ranuras_[i] = r;
        break;
      }
      if (ranuras_[i].a == r.a && ranuras_[i].b == r.b) break;  // an earlier record holds it
    }
  }
}

std::string IndiceLeerCodigo(const IndiceCodigos& indice, NumeroRegistro n, bool* fuera) {
  if (fuera) *fuera = false;
  const bool cero = n < 1;
  // Checked by block, not by the last code: with 2 blocks, record 100 is accepted even if blank
  // and record 101 is out of range.
  if (cero || (n - 1) / kRanurasPorBloque >= indice.Bloques()) {
    if (fuera) *fuera = true;
    Avisar({QStringLiteral("Error interno del programa en IndiceLeerCodigo\n") +
                (cero ? QStringLiteral("Registro 0") : QStringLiteral("Registro excedido")),
            Msg::Aceptar | Msg::Critico, {}});
    return std::string(size_t(kLargoRanura), ' ');
  }
  return std::string(indice.Ranura(n));
}

void IndiceGrabarCodigo(IndiceCodigos* indice, NumeroRegistro n, std::string_view codigo) {
  if (n < 1) return;
  indice->Crecer((n - 1) / kRanurasPorBloque + 1);
  const std::string nuevo = TextoRanura(codigo);
  // Copied, not viewed: the slot is overwritten below, and the old text is still needed to take it
  // out of both hashes.
  const std::string viejo(indice->Ranura(n));
  // Writing the same code again does not part this copy from those it shares blocks with.
  if (nuevo == viejo) return;
  IndiceCodigos::Datos& d = indice->Escribibles();
  // Only hashes already built need the change; one built later will read the new slot. The old
  // code leaves before the new one enters, so that each count matches the slots.
  if (d.hayExacto.load(std::memory_order_relaxed)) {
    indice->Quitar(&d.exacto, viejo, n, false);
    IndiceCodigos::Poner(&d.exacto, nuevo, n);
  }
  if (d.hayMayusculas.load(std::memory_order_relaxed)) {
    indice->Quitar(&d.mayusculas, MayusculasCp1252(viejo), n, true);
    IndiceCodigos::Poner(&d.mayusculas, MayusculasCp1252(nuevo), n);
  }
  std::memcpy(indice->RanuraEscribible(n), nuevo.data(), size_t(kLargoRanura));
}

void IndexarImagen(std::string_view datos, int largo, IndiceCodigos* indice) {
  *indice = IndiceCodigos{};
  const int64_t total = largo > 0 ? int64_t(datos.size()) / largo : 0;
  // Records shorter than 9 characters give their whole text, which IndiceGrabarCodigo fills with
  // blanks.
  auto codigo = [&](int64_t n) { return datos.substr(size_t(n - 1) * size_t(largo), std::min<size_t>(9, size_t(largo))); };
  // Grow once, back to front, then fill in order.
  if (total > 0) IndiceGrabarCodigo(indice, NumeroRegistro(total), codigo(total));
  for (int64_t n = 1; n < total; ++n) IndiceGrabarCodigo(indice, NumeroRegistro(n), codigo(n));
}

NumeroRegistro IndiceContarCodigos(const IndiceCodigos& indice) {
  const NumeroRegistro b = indice.Bloques();
  if (b == 0) return 0;
  // Earlier blocks count as full even if they hold blank slots: with 3 blocks and the first blank
  // of the last one at slot 8, the result is 107.
  NumeroRegistro cuenta = kRanurasPorBloque * (b - 1);
  const NumeroRegistro base = kRanurasPorBloque * (b - 1);
  for (NumeroRegistro k = 1; k <= kRanurasPorBloque; ++k) {
    std::string_view s = indice.Ranura(base + k);
    if (std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; })) break;
    ++cuenta;
  }
  return cuenta;
}

void IndiceCopiar(const IndiceCodigos& origen, IndiceCodigos* destino) {
  // The file's fingerprint goes along with the blocks, so a freshness test on the copy answers as
  // on the origin.
  if (&origen != destino) *destino = origen;
}

// ---------------------------------------------------------------------------------------
// Free codes

double IndiceMayorCodigoNumerico(const IndiceCodigos& indice) {
  double m = 0;
  for (NumeroRegistro n = 1; n <= indice.Capacidad(); ++n) {
    std::string_view s = indice.Ranura(n);
    const double v = ValorInicial(s);
    // Starting from 0, negative values never count. The search for exponent letters runs only on
    // slots that would raise the maximum.
    if (v > m && s.find_first_of("EeDd") == std::string_view::npos) m = v;
  }
  return m;
}

std::string IndiceSiguienteCodigo(const IndiceCodigos& indice) {
  // Rounded to a whole number: a highest value of 41 gives 42, and one of 12.5 gives 14.
  const auto c = static_cast<std::int64_t>(std::llround(IndiceMayorCodigoNumerico(indice) + 1));
  if (c <= 999999999) return NueveDigitos(c);
  return IndiceCodigoLibreDesde(indice, 1);
}

std::string IndiceCodigoLibreDesde(const IndiceCodigos& indice, std::int64_t inicio) {
  // A negative start is raised to 0. The first lookup builds the case-blind hash if needed, so
  // each further candidate costs one hash search and not a pass over the slots.
  for (std::int64_t v = std::max<std::int64_t>(inicio, 0); v <= 999999999; ++v) {
    std::string c = NueveDigitos(v);
    if (IndiceBuscarCodigo(indice, c, 0) == 0) return c;
  }
  return {};
}

}  // namespace velmara
