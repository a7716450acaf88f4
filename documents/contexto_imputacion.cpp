/*
 * Finds records by code and converts amounts between doubles and the text of fixed-width record
 * fields. Lookups go through the context, which uses remembered answers when a memory is attached
 * and asks the index directly otherwise. Every field writer here builds its text first, rounding
 * the value and dropping decimals until it fits, and throws before the record is changed if the
 * whole part is too wide. Amounts held in memory take the same route when they are flushed to
 * their table. A context needs its paths prepared and its settings taken in separate calls.
 */
#include "documents/contexto_imputacion.h"

#include "documents/memoria_imputacion.h"

#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/indices_almacen.h"
#include "kernel/numeros.h"
#include "kernel/numeros_campo.h"
#include "kernel/transaccion.h"

namespace velmara {

// ---- Indexes and context ----

Codigo9::Codigo9(std::string_view codigo) {
  // Blank padding makes a short code and the same code with trailing blanks one key. Longer text
  // would be cut, so MemoriaCodigos::Buscar keeps codes over 9 characters away from here.
  b.fill(' ');
  std::memcpy(b.data(), codigo.data(), std::min(codigo.size(), b.size()));
}

// Reads the first eight bytes as one integer, folds in the ninth, then mixes by shifts and
// multiplications so that codes differing in one character spread out. The value depends on the
// machine's byte order, so it suits tables in memory only.
size_t HashCodigo9::operator()(const Codigo9& c) const noexcept {
  uint64_t h;
  std::memcpy(&h, c.b.data(), 8);
  h ^= uint64_t(uint8_t(c.b[8])) * 0x9E3779B97F4A7C15ull;
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return size_t(h);
}

// Answers are kept in one table per index address and per kind of search, where the kind is only
// whether exacto is -1. Whatever the index returns is stored, so a repeated code does not reach
// the index again.
NumeroRegistro MemoriaCodigos::Buscar(const IndiceCodigos& indice, std::string_view codigo, int exacto) {
  if (codigo.size() > 9) return IndiceBuscarCodigo(indice, codigo, exacto);
  const bool exacta = exacto == -1;
  Tabla* t = ultima_;
  // Consecutive lookups often hit the same index, so the last table used is tried before the list
  // is scanned.
  if (!t || t->indice != &indice || t->exacta != exacta) {
    t = nullptr;
    for (Tabla& x : tablas_)
      if (x.indice == &indice && x.exacta == exacta) t = &x;
    if (!t) {
      // ultima_ points into this vector, so it must never reallocate. Once the reserved room is
      // used up, further indexes are searched directly and nothing is remembered for them.
      tablas_.reserve(16);
      if (tablas_.size() == tablas_.capacity()) return IndiceBuscarCodigo(indice, codigo, exacto);
      tablas_.push_back(Tabla{&indice, exacta, {}});
      t = &tablas_.back();
    }
    ultima_ = t;
  }
  const Codigo9 clave(codigo);
  if (const NumeroRegistro* r = t->respuestas.Buscar(clave)) return *r;
  const NumeroRegistro r = IndiceBuscarCodigo(indice, codigo, exacto);
  t->respuestas.Poner(clave, r);
  return r;
}

// Clearing Almacen makes the De... accessors return the indexes loaded here instead of the open
// store's.
void IndicesImputacion::Cargar(const TablaRutasAlmacen& r) {
  Almacen = nullptr;
  // Every record is keyed on its code, field 1 (1 / 9).
  constexpr CampoRegistro k = CampoDe<TipoRegistro::Insumo>(RegInsumo::Codigo);
  // One key position serves all eight loads. This stops the build if documents ever keep their
  // number somewhere other than where insumos keep their code; the other record types are not
  // compared.
  static_assert(k.inicio == CampoDe<TipoRegistro::Documento>(RegDocumento::Consecutivo).inicio &&
                k.largo == CampoDe<TipoRegistro::Documento>(RegDocumento::Consecutivo).largo);
  IndiceCargar(false, r.RutaInsumos, RegInsumo::Largo, k.inicio, k.largo, &Insumos);
  IndiceCargar(false, r.RutaCentros, RegCentro::Largo, k.inicio, k.largo, &Centros);
  IndiceCargar(false, r.RutaProveedores, RegProveedor::Largo, k.inicio, k.largo, &Proveedores);
  IndiceCargar(false, r.RutaContratos, RegContrato::Largo, k.inicio, k.largo, &Contratos);
  IndiceCargar(false, r.RutaSolicitudes, RegDocumento::Largo, k.inicio, k.largo, &Solicitudes);
  IndiceCargar(false, r.RutaOrdenes, RegDocumento::Largo, k.inicio, k.largo, &Ordenes);
  IndiceCargar(false, r.RutaIngresos, RegDocumento::Largo, k.inicio, k.largo, &Ingresos);
  IndiceCargar(false, r.RutaEntradas, RegDocumento::Largo, k.inicio, k.largo, &Entradas);
}

void IndicesImputacion::UsarIndicesAlmacen() { Almacen = &IndicesAlmacen(); }

// The choice is made on every call, so it follows Almacen at once. What comes back is a reference
// to the index itself, and MemoriaCodigos relies on that address to tell indexes apart.
const IndiceCodigos& IndicesImputacion::DeInsumos() const { return Almacen ? Almacen->IndiceInsumos : Insumos; }
const IndiceCodigos& IndicesImputacion::DeCentros() const { return Almacen ? Almacen->IndiceCentros : Centros; }
const IndiceCodigos& IndicesImputacion::DeProveedores() const {
  return Almacen ? Almacen->IndiceProveedores : Proveedores;
}
const IndiceCodigos& IndicesImputacion::DeContratos() const { return Almacen ? Almacen->IndiceContratos : Contratos; }
const IndiceCodigos& IndicesImputacion::DeSolicitudes() const {
  return Almacen ? Almacen->IndiceSolicitudes : Solicitudes;
}
const IndiceCodigos& IndicesImputacion::DeOrdenes() const { return Almacen ? Almacen->IndiceOrdenes : Ordenes; }
const IndiceCodigos& IndicesImputacion::DeIngresos() const { return Almacen ? Almacen->IndiceIngresos : Ingresos; }
const IndiceCodigos& IndicesImputacion::DeEntradas() const { return Almacen ? Almacen->IndiceEntradas : Entradas; }

// Constructor and destructor are defined here because the header only declares ClavesImputacion,
// and unique_ptr needs the complete type to destroy it.
ContextoImputacion::ContextoImputacion() : Claves(std::make_unique<ClavesImputacion>()) {}
ContextoImputacion::~ContextoImputacion() = default;

NumeroRegistro ContextoImputacion::Buscar(const IndiceCodigos& indice, std::string_view codigo, int exacto) const {
  return Memoria ? Memoria->Codigos.Buscar(indice, codigo, exacto) : IndiceBuscarCodigo(indice, codigo, exacto);
}

// Also drops the imputation keys and the last error, since both belong to the files used before.
// Settings are not read here: TomarConfiguracion must be called as well.
void ContextoImputacion::PrepararArchivos(const TablaRutasAlmacen& r) {
  Insumos.Preparar(r.RutaInsumos, RegInsumo::Largo);
  Centros.Preparar(r.RutaCentros, RegCentro::Largo);
  Proveedores.Preparar(r.RutaProveedores, RegProveedor::Largo);
  Contratos.Preparar(r.RutaContratos, RegContrato::Largo);
  Imputaciones.Preparar(r.RutaImputaciones, RegImputacion::Largo);
  Solicitudes.Preparar(r.RutaSolicitudes, RegDocumento::Largo);
  Ordenes.Preparar(r.RutaOrdenes, RegDocumento::Largo);
  Ingresos.Preparar(r.RutaIngresos, RegDocumento::Largo);
  Entradas.Preparar(r.RutaEntradas, RegDocumento::Largo);
  Claves->tabla.Vaciar();
  ClavesCargadas = false;
  Error.clear();
  ErrorValor = false;
}

// An empty Error means no failure, so a failure without text gets a general one.
void ContextoImputacion::AnotarError(const ErrorArchivoImputacion& e) {
  Error = e.mensaje.isEmpty() ? QStringLiteral("Error de lectura/escritura") : e.mensaje;
  ErrorValor = e.Valor;
}

void ContextoImputacion::UsarTransaccion(TransaccionAlmacen* t) {
  for (TablaRegistros* tabla : {&Insumos, &Centros, &Proveedores, &Contratos, &Imputaciones, &Solicitudes, &Ordenes,
                                &Ingresos, &Entradas})
    tabla->UsarTransaccion(t);
  if (Detalle) Detalle->UsarTransaccion(t);
}

void ContextoImputacion::TomarConfiguracion() {
  DecimalesDinero = Config().DecimalesDinero;
  DireccionarSolicitudes = Config().DireccionarSolicitudes;
  AmortizacionCostoTotal = CabeceraAlmacen().AmortizacionCostoTotal;
  RetegarantiaCostoTotal = CabeceraAlmacen().RetegarantiaCostoTotal;
}

// ---- Numbers ----

namespace {

// The table holds exact values; std::pow serves only exponents outside it.
double Potencia10(int d) {
  static const double tabla[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
  return d >= 0 && d <= 12 ? tabla[d] : std::pow(10.0, d);
}

}  // namespace

// Scales, rounds half away from zero and scales back. NaN and infinities come out as 0.
double RedondearImputacion(double x, int decimales) {
  if (!std::isfinite(x) || x == 0) return 0;
  if (decimales < 0) decimales = 0;
  const double escala = Potencia10(decimales);
  double y = x * escala;
  if (std::fabs(y) >= 1e15) return x;  // beyond the digits a double carries
  // Only a value within the last digits of a half needs the slow look at its 15
  // significant digits (2.675 is stored as 2.67499999..., yet rounds up as shown).
  const double fraccion = std::fabs(y) - std::floor(std::fabs(y));
  if (std::fabs(fraccion - 0.5) < 1e-6) {
    char buf[40];
    // 1.005 at 2 decimals scales to 100.49999999999999; printed with 15 digits it becomes 100.5,
    // which rounds to 101 and gives 1.01. Printing and reading share the same locale, so the
    // decimal mark agrees.
    std::snprintf(buf, sizeof buf, "%.15g", y);
    y = std::strtod(buf, nullptr);
  }
  double r = std::round(y) / escala;
  // Turns negative zero into plain 0, as when -0.001 is rounded to 2 decimals.
  return r == 0 ? 0 : r;
}

std::string TextoCifra(double x, int decimales) {
  if (decimales < 0) decimales = 0;
  if (decimales > 9) decimales = 9;
  const double r = RedondearImputacion(x, decimales);
  if (r == 0) return "0";
  const double escala = Potencia10(decimales);
  const double y = std::fabs(r) * escala;
  // Below this limit every whole number is exact in a double, so the integer split that follows
  // loses nothing.
  if (y >= 9e15) return TextoDeNumero(r);
  // For -12.5 at 2 decimals v is 1250, split into 12 and 50; the trailing zero goes and "-12.5"
  // remains.
  unsigned long long v = (unsigned long long)std::llround(y);
  unsigned long long entero = v / (unsigned long long)escala;
  unsigned long long fraccion = v % (unsigned long long)escala;
  char buf[48];
  char* p = buf;
  if (r < 0) *p++ = '-';
  auto res = std::to_chars(p, buf + sizeof buf, entero);
  p = res.ptr;
  if (fraccion != 0) {
    char dec[16];
    // Filling from the right keeps leading zeros: 3.05 leaves a fraction of 5, written as "05".
    for (int i = decimales - 1; i >= 0; --i) {
      dec[i] = char('0' + fraccion % 10);
      fraccion /= 10;
    }
    int n = decimales;
    while (n > 0 && dec[n - 1] == '0') --n;
    *p++ = '.';
    for (int i = 0; i < n; ++i) *p++ = dec[i];
  }
  return std::string(buf, size_t(p - buf));
}

namespace {

// Plain decimal text ("-12.5", "40") of at most 15 digits and 22 decimals: its digits as
// an integer and that over a power of ten are both exact in a double, so the one
// division gives the correctly rounded value, the same from_chars gives. False for any
// other text.
bool LeerDecimalCorto(std::string_view v, double* d) {
  static const double potencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  size_t i = 0;
  const bool negativo = !v.empty() && v[0] == '-';
  if (negativo) ++i;
  // May wrap around on very long input, which is harmless because the digit count rejects that
  // text below. Leading zeros count as digits too.
  uint64_t m = 0;
  int digitos = 0, decimales = 0;
  const size_t inicioEntero = i;
  while (i < v.size() && v[i] >= '0' && v[i] <= '9') m = m * 10 + uint64_t(v[i++] - '0'), ++digitos;
  if (i == inicioEntero) return false;
  if (i < v.size() && v[i] == '.') {
    ++i;
    const size_t inicioFraccion = i;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9') m = m * 10 + uint64_t(v[i++] - '0'), ++digitos, ++decimales;
    if (i == inicioFraccion) return false;
  }
  // "12.50" gets through with m = 1250 and 2 decimals, giving 1250 / 100 = 12.5.
  if (i != v.size() || digitos > 15 || decimales > 22) return false;
  const double x = double(m) / potencias[decimales];
  *d = negativo ? -x : x;
  return true;
}

}  // namespace

// Tries the short reader, then from_chars, then the general converter.
double LeerNumeroCampo(std::string_view reg, CampoRegistro campo) {
  std::string_view v = RecortarEspacios(LeerCampo(reg, campo));
  if (v.empty()) return 0;
  if (double d; LeerDecimalCorto(v, &d)) return d;
  // Plain numbers, the common case, without the general reader.
  if (v.front() != '+') {
    double d = 0;
    // from_chars takes no leading plus sign and stops at the first character it cannot use, so its
    // result counts only if the whole text was consumed.
    auto res = std::from_chars(v.data(), v.data() + v.size(), d);
    if (res.ec == std::errc() && res.ptr == v.data() + v.size() && std::isfinite(d)) return d;
  }
  return ConvertirEnNumero(v);
}

namespace {

// The text of x that fits the width, dropping decimals first; false (t too wide, or in
// exponent form) when even the whole part does not fit.
bool TextoQueCabe(double x, int decimales, int ancho, std::string* t) {
  *t = TextoCifra(x, decimales);
  // Each try rounds the original x again, never the shortened text, which avoids rounding twice.
  // 1234.567 at 2 decimals in a width of 6 goes from "1234.57" to "1234.6".
  for (int d = decimales - 1; int(t->size()) > ancho && d >= 0; --d) *t = TextoCifra(x, d);
  return int(t->size()) <= ancho && t->find_first_of("Ee") == std::string::npos;
}

// The text written into the field of the record; a value whose whole part does not fit
// stops the posting, naming it, and the save or rebuild writes nothing.
std::string TextoCampoImputacion(std::string_view reg, CampoRegistro campo, double x, int decimales) {
  std::string t;
  if (!TextoQueCabe(x, decimales, campo.largo, &t)) {
    const LugarCampo l = UbicarCampo(reg, campo);
    // The final true marks a value error, which AnotarError copies into ErrorValor. A field
    // without a name is reported by its position.
    throw ErrorArchivoImputacion{
        MensajeCampoNoCabe(x, l.Campo.isEmpty() ? QStringLiteral("posición %1").arg(campo.inicio) : l.Campo,
                           campo.largo, l.Registro),
        true};
  }
  return t;
}

}  // namespace

void EscribirNumeroCampo(std::string& reg, CampoRegistro campo, double x, int decimales) {
  FijarCampo(reg, campo, TextoCampoImputacion(reg, campo, x, decimales));
}

void EscribirNumeroEn(char* reg, size_t largo, CampoRegistro campo, double x, int decimales) {
  // As FijarCampo writes: blank-padded, inside the record.
  if (campo.inicio < 1 || campo.largo <= 0) return;
  const size_t desde = size_t(campo.inicio - 1);
  if (desde >= largo) return;
  const std::string t = TextoCampoImputacion(std::string_view(reg, largo), campo, x, decimales);
  // A field running past the record's end is clipped: starting at 95 with length 10 in a record of
  // 100 bytes, it gets 6.
  const size_t ancho = std::min(size_t(campo.largo), largo - desde);
  const size_t copia = std::min(ancho, t.size());
  std::memcpy(reg + desde, t.data(), copia);
  std::memset(reg + desde + copia, ' ', ancho - copia);
}

double ValorEscrito(double x, int decimales, int ancho) {
  // Mostly the rounded value fits with all its decimals, and reads back as it is.
  static const double limites[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
  const double v = RedondearImputacion(x, decimales);
  // Whole digits that surely fit after reserving the sign, the point and the decimals: width 12
  // with 2 decimals leaves 8, so anything under 1e8 takes the short way.
  const int enteros = ancho - 1 - (decimales > 0 ? decimales + 1 : 0);
  if (enteros >= 1 && enteros <= 12 && std::fabs(v) < limites[enteros]) return v;
  // A value that does not fit is refused where it is written.
  std::string r;
  if (!TextoQueCabe(x, decimales, ancho, &r)) return v;
  // Treats the text as a record with a single field, so the result is what a real read would give.
  return LeerNumeroCampo(r, {1, ancho});
}

// Entry i belongs to record i + 1, and entries beyond the table's last record are dropped. Bit k
// of escritos marks amount k as changed: a value of 5 writes amounts 0 and 2. Each record is read
// first so that its other fields survive.
void ImportesEnMemoria::Volcar() {
  if (!tabla_) return;
  const int64_t total = tabla_->NumRegistros();
  std::string reg;
  for (size_t i = 0; i < importes_.size() && int64_t(i) < total; ++i) {
    const Importes& x = importes_[i];
    if (!x.escritos) continue;
    tabla_->Leer(int64_t(i) + 1, &reg);
    for (int k = 0; k < 4; ++k)
      if (x.escritos & (1u << k)) EscribirNumeroCampo(reg, campos_[size_t(k)], x.v[size_t(k)], decimales_[size_t(k)]);
    tabla_->Escribir(int64_t(i) + 1, reg);
  }
  // Detaching makes a second call do nothing. If a write throws, this is not reached and the
  // amounts stay held, though earlier records have already been handed to the table.
  tabla_ = nullptr;
  importes_.clear();
}

// The text already fits here, so only the missing blanks go in front: "12.5" in a field of 8 gets
// four.
void EscribirNumeroDerecha(std::string& reg, CampoRegistro campo, double x, int decimales) {
  std::string t = TextoCampoImputacion(reg, campo, x, decimales);
  if (int(t.size()) < campo.largo) t.insert(0, size_t(campo.largo) - t.size(), ' ');
  FijarCampo(reg, campo, t);
}

}  // namespace velmara
