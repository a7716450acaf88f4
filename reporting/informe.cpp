#include "reporting/informe.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <unordered_map>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kernel/configuracion.h"
#include "kernel/estado_proceso.h"
#include "kernel/fechas.h"
#include "kernel/numeros.h"
#include "kernel/paralelo.h"
#include "kernel/ordenar.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/servicios_cuadricula.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"
#include "platform/medida_texto.h"
#include "reporting/config_impresion.h"

namespace velmara {

namespace {

// The engine's own form of a listing: arrays by field and by grid column, 1-based as the
// listing works on them (element 0 unused, except in ListadoColumnasVisibles, where the
// engine writes the first group field). Grid column c (1..n) is the grid's column c - 1.
struct ConfigInforme {
  QString RutaArchivoActual;
  int LargoRegistroActual = 0;
  std::vector<int> InicioCamposActual;               // [f]
  std::vector<int> LargoCamposActual;                // [f]
  std::vector<std::vector<QString>> ListadoTitulos;  // [f][r], r = 1..FilasTitulo
  std::vector<int> AlineacionColumnas;               // [f] 0 left, 1 right, 2 centred
  std::vector<std::string> ListadoTipoCampo;         // [f]
  int FilasTitulo = 1;
  int ColumnasFijas = 0;
  int NumeroColumnasVisibles = 0;
  std::vector<int> ListadoColumnasVisibles;  // [0..n]
  std::vector<int> ColumnasConTotal;         // [c], c = 1..n
  std::vector<int> CamposOrdenInforme;       // [1..k]; size 1 or less: file order
  int ListadoClaveNumerica = 0;
  std::vector<int> CamposCorteGrupo;  // [1..g]
  bool MostrarSubtotales = false;
  bool MostrarTotalGeneral = false;
  int ColumnasEtiquetaSubtotal = 0;
  int ListadoOrdenInverso = 0;
  bool ListadoFiltroActivo = false;
  int ListadoFiltroPosicion = 0;
  QString ListadoTitulo;
  QString ListadoFuente;
  double ListadoTamanoFuente = 8;
  bool ListadoNegrita = false;
  uint32_t ColorTituloTexto = 0, ColorTituloFondo = 0;
  uint32_t ColorSubtotalTexto = 0, ColorSubtotalFondo = 0;
  uint32_t ColorTotalTexto = 0, ColorTotalFondo = 0;
};

// The listing in the engine's form, with the colours of the settings: column headings,
// group headings and subtotals (the title colours), totals.
ConfigInforme ConfigDeListado(const DefinicionListado& l) {
  ConfigInforme c;
  c.RutaArchivoActual = l.Ruta;
  c.LargoRegistroActual = l.LargoRegistro;
  const size_t n = l.Campos.size() + 1;
  c.InicioCamposActual.assign(n, 0);
  c.LargoCamposActual.assign(n, 0);
  c.ListadoTitulos.assign(n, {});
  c.AlineacionColumnas.assign(n, 0);
  c.ListadoTipoCampo.assign(n, std::string());
  for (size_t f = 1; f < n; ++f) {
    const CampoListado& k = l.Campos[f - 1];
    c.InicioCamposActual[f] = k.Inicio;
    c.LargoCamposActual[f] = k.Largo;
    c.ListadoTitulos[f] = {QString()};
    c.ListadoTitulos[f].insert(c.ListadoTitulos[f].end(), k.Titulos.begin(), k.Titulos.end());
    c.AlineacionColumnas[f] = k.Alineacion;
    c.ListadoTipoCampo[f] = k.Tipo;
  }
  c.FilasTitulo = l.FilasTitulo;
  c.ColumnasFijas = l.ColumnasFijas;
  c.NumeroColumnasVisibles = int(l.Visibles.size());
  c.ListadoColumnasVisibles = {0};
  c.ListadoColumnasVisibles.insert(c.ListadoColumnasVisibles.end(), l.Visibles.begin(), l.Visibles.end());
  c.ColumnasConTotal.assign(l.Visibles.size() + 1, 0);
  for (size_t i = 0; i < l.Visibles.size(); ++i)
    if (std::find(l.Totales.begin(), l.Totales.end(), l.Visibles[i]) != l.Totales.end()) c.ColumnasConTotal[i + 1] = 1;
  c.CamposOrdenInforme = {0};
  c.CamposOrdenInforme.insert(c.CamposOrdenInforme.end(), l.Orden.begin(), l.Orden.end());
  c.ListadoClaveNumerica = l.ClaveNumerica;
  c.CamposCorteGrupo = {0};
  c.CamposCorteGrupo.insert(c.CamposCorteGrupo.end(), l.Grupos.begin(), l.Grupos.end());
  c.MostrarSubtotales = l.Subtotales;
  c.MostrarTotalGeneral = l.TotalGeneral;
  c.ColumnasEtiquetaSubtotal = l.ColumnasEtiquetaSubtotal;
  c.ListadoOrdenInverso = l.OrdenInverso ? 1 : 0;
  c.ListadoFiltroActivo = l.Filtro != 0;
  c.ListadoFiltroPosicion = l.Filtro;
  c.ListadoTitulo = l.Titulo;
  c.ListadoFuente = l.Fuente;
  c.ListadoTamanoFuente = l.TamanoFuente;
  c.ListadoNegrita = l.Negrita;
  const Configuracion& k = Config();
  c.ColorTituloTexto = uint32_t(k.PrimerPlanoColumnas);
  c.ColorTituloFondo = uint32_t(k.SegundoPlanoColumnas);
  c.ColorSubtotalTexto = uint32_t(k.PrimerPlanoTitulos);
  c.ColorSubtotalFondo = uint32_t(k.SegundoPlanoTitulos);
  c.ColorTotalTexto = uint32_t(k.PrimerPlanoTotales);
  c.ColorTotalFondo = uint32_t(k.SegundoPlanoTotales);
  return c;
}

void ReiniciarEstilosInforme() {
  EstilosCeldasInforme().clear();
  EstilosCeldasVentana().clear();
}

}  // namespace

std::vector<EstiloCeldaInforme>& EstilosCeldasInforme() {
  static std::vector<EstiloCeldaInforme> e;
  return e;
}

std::vector<EstiloCeldaInforme>& EstilosCeldasVentana() {
  static std::vector<EstiloCeldaInforme> e;
  return e;
}

void FuenteListado(DefinicionListado& l, int numeroListado) {
  LeerConfigListado(numeroListado);
  l.Fuente = Impresion().FuenteListado;
  l.TamanoFuente = Impresion().TamanoFuenteListado;
  l.Negrita = false;
}

namespace detalle_informe {

// Plain decimal texts ("-1234.5", "007", ".25") of at most 15 significant digits are
// written straight from their digits: a double holds such a number exactly enough that
// the general formatter would find the same digits, so the result is the same, only
// without the trip through binary. Anything else returns false.
// A plain decimal text: an optional "-", digits, and optionally "." and more digits, with
// at least one digit. The positions of its whole part and its decimals.
struct PartesCifra {
  bool negativo = false;
  size_t iniEntero = 0, finEntero = 0, iniFrac = 0, finFrac = 0;
};
bool Partes(std::string_view t, PartesCifra& p) {
  size_t i = 0;
  if (i < t.size() && t[i] == '-') p.negativo = true, ++i;
  p.iniEntero = i;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  p.finEntero = p.iniFrac = p.finFrac = i;
  if (i < t.size() && t[i] == '.') {
    p.iniFrac = ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    p.finFrac = i;
  }
  return i == t.size() && !(p.finEntero == p.iniEntero && p.finFrac == p.iniFrac);
}

constexpr double kPotenciasDiez[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The value of a plain decimal when its digits (from the first that is not zero) are at
// most 15 and its decimals at most 22: both the digits and the power of ten are exact
// doubles, so their quotient is rounded once, as the general reader rounds. Else false.
bool ValorPartes(std::string_view t, const PartesCifra& p, double& valor) {
  size_t a = p.iniEntero;
  while (a < p.finEntero && t[a] == '0') ++a;
  size_t digitos;
  if (a < p.finEntero) {
    digitos = (p.finEntero - a) + (p.finFrac - p.iniFrac);
  } else {
    size_t q = p.iniFrac;
    while (q < p.finFrac && t[q] == '0') ++q;
    digitos = p.finFrac - q;
  }
  const size_t decimales = p.finFrac - p.iniFrac;
  if (digitos > 15 || decimales > 22) return false;
  uint64_t mantisa = 0;
  for (size_t k = a; k < p.finEntero; ++k) mantisa = mantisa * 10 + uint64_t(t[k] - '0');
  for (size_t k = p.iniFrac; k < p.finFrac; ++k) mantisa = mantisa * 10 + uint64_t(t[k] - '0');
  const double v = double(mantisa) / kPotenciasDiez[decimales];
  valor = p.negativo ? -v : v;
  return true;
}

// The usual number field in one pass: "[-]digits[.digits]" of at most 15 digits in all
// whose decimals (without the zeros after the last digit) are not more than are shown, so
// that nothing is rounded. Written into out as CifraEn writes it, after `prefijo` (the
// currency sign, after the minus of a negative; not before "---"). npos for any other
// text, which CifraEn then takes the long way. With valor, the field's value too (as
// ValorCampo gives it), whenever the digits are plain.
constexpr size_t kLargoCifra = 96;
inline size_t CifraSimple(std::string_view t, int decimales, bool miles, std::string_view prefijo, char* out,
                          double* valor) {
  const char* p = t.data();
  const char* const e = p + t.size();
  const bool negativo = p < e && *p == '-';
  p += negativo ? 1 : 0;
  const char* const iniEntero = p;
  uint64_t mantisa = 0;  // of at most 15 digits below: exact
  while (p < e && static_cast<unsigned char>(*p - '0') < 10) mantisa = mantisa * 10 + uint64_t(*p++ - '0');
  const char* const finEntero = p;
  const char* iniFrac = p;
  if (p < e && *p == '.') {
    iniFrac = ++p;
    while (p < e && static_cast<unsigned char>(*p - '0') < 10) mantisa = mantisa * 10 + uint64_t(*p++ - '0');
  }
  const char* const finFrac = p;
  const size_t frac = size_t(finFrac - iniFrac);
  const size_t digitos = size_t(finEntero - iniEntero) + frac;
  if (p != e || digitos == 0 || digitos > 15 || decimales > 30) return std::string_view::npos;
  if (valor) {
    const double v = double(mantisa) / kPotenciasDiez[frac];
    *valor = negativo ? -v : v;
  }
  if (mantisa == 0) {
    std::memcpy(out, "---", 3);
    return 3;
  }
  const char* b = finFrac;
  while (b > iniFrac && b[-1] == '0') --b;  // trailing zeros
  const size_t significativos = size_t(b - iniFrac);
  const bool variable = decimales < 0;
  const size_t dec = variable ? 3 : size_t(decimales);
  if (significativos > dec) return std::string_view::npos;  // rounds: the long way
  const char* a = iniEntero;
  while (a < finEntero && *a == '0') ++a;  // leading zeros
  size_t m = 0;
  if (negativo) out[m++] = '-';
  if (!prefijo.empty()) {
    std::memcpy(out + m, prefijo.data(), prefijo.size());
    m += prefijo.size();
  }
  const size_t nEnt = size_t(finEntero - a);
  if (nEnt == 0) {
    out[m++] = '0';
  } else if (!miles || nEnt <= 3) {
    std::memcpy(out + m, a, nEnt);
    m += nEnt;
  } else {
    size_t grupo = nEnt % 3 == 0 ? 3 : nEnt % 3;
    for (const char* k = a; k < finEntero;) {
      std::memcpy(out + m, k, grupo);
      m += grupo;
      k += grupo;
      if (k < finEntero) out[m++] = ',';
      grupo = 3;
    }
  }
  const size_t salida = variable ? significativos : dec;
  if (salida > 0) {
    out[m++] = '.';
    const size_t copiados = std::min(frac, salida);
    std::memcpy(out + m, iniFrac, copiados);
    m += copiados;
    for (size_t k = copiados; k < salida; ++k) out[m++] = '0';
  }
  return m;
}

// The same into out (room for kLargoCifra bytes): the length written, or npos. With
// valor, also the field's value as ValorCampo gives it.
size_t CifraEn(std::string_view t, int decimales, bool miles, char* out, double* valor = nullptr) {
  const size_t simple = CifraSimple(t, decimales, miles, {}, out, valor);
  if (simple != std::string_view::npos) return simple;
  PartesCifra partes;
  if (!Partes(t, partes)) return std::string_view::npos;
  const bool negativo = partes.negativo;
  const size_t iniEntero = partes.iniEntero, finEntero = partes.finEntero, iniFrac = partes.iniFrac,
               finFrac = partes.finFrac;
  size_t a = iniEntero;
  while (a < finEntero && t[a] == '0') ++a;  // leading zeros
  size_t b = finFrac;
  while (b > iniFrac && t[b - 1] == '0') --b;  // trailing zeros
  // Significant digits: from the first non-zero digit to the last.
  size_t primero = a < finEntero ? a : iniFrac;
  if (a == finEntero) while (primero < b && t[primero] == '0') ++primero;
  if (valor) {
    // As ValorPartes, from the positions found here.
    const size_t q = a < finEntero ? a : (primero < b ? primero : finFrac);
    const size_t digitos = a < finEntero ? (finEntero - a) + (finFrac - iniFrac) : finFrac - q;
    if (digitos <= 15 && finFrac - iniFrac <= 22) {
      uint64_t mantisa = 0;
      for (size_t k = a; k < finEntero; ++k) mantisa = mantisa * 10 + uint64_t(t[k] - '0');
      for (size_t k = iniFrac; k < finFrac; ++k) mantisa = mantisa * 10 + uint64_t(t[k] - '0');
      const double v = double(mantisa) / kPotenciasDiez[finFrac - iniFrac];
      *valor = negativo ? -v : v;
    } else {
      *valor = ValorNumerico(t);
    }
  }
  if (a == finEntero) {
    if (primero == b) {  // zero
      std::memcpy(out, "---", 3);
      return 3;
    }
  }
  const size_t significativos = (a < finEntero ? (finEntero - a) + (b - iniFrac) : b - primero);
  if (significativos > 15 || decimales > 30) return std::string_view::npos;
  const bool variable = decimales < 0;
  const size_t dec = size_t(variable ? 3 : decimales);
  if (b - iniFrac <= dec) {
    // No rounding (the usual case): the digits as they are, a non-zero number.
    size_t m = 0;
    if (negativo) out[m++] = '-';
    const size_t nEnt = finEntero - a;
    if (nEnt == 0) {
      out[m++] = '0';
    } else {
      size_t grupo = miles ? (nEnt % 3 == 0 ? 3 : nEnt % 3) : nEnt;
      for (size_t k = a; k < finEntero;) {
        std::memcpy(out + m, t.data() + k, grupo);
        m += grupo;
        k += grupo;
        if (k < finEntero) out[m++] = ',';
        grupo = 3;
      }
    }
    const size_t frac = finFrac - iniFrac;
    const size_t salida = variable ? b - iniFrac : dec;
    if (salida > 0) {
      out[m++] = '.';
      const size_t copiados = std::min(frac, salida);
      std::memcpy(out + m, t.data() + iniFrac, copiados);
      m += copiados;
      for (size_t k = copiados; k < salida; ++k) out[m++] = '0';
    }
    return m;
  }
  // Digits of the whole part and the decimals in one buffer, rounded half away from zero.
  char buf[64];
  size_t nEnt = finEntero - a;
  size_t n = 0;
  buf[n++] = '0';  // room for a carry
  for (size_t k = a; k < finEntero; ++k) buf[n++] = t[k];
  const size_t frac = b - iniFrac;
  for (size_t k = 0; k < dec; ++k) buf[n++] = k < frac ? t[iniFrac + k] : '0';
  if (frac > dec && t[iniFrac + dec] >= '5') {
    size_t p = n;
    while (p > 0) {
      --p;
      if (buf[p] == '9') buf[p] = '0';
      else { ++buf[p]; break; }
    }
  }
  // Whole part without leading zeros (but one).
  size_t ini = 0;
  const size_t finE = 1 + nEnt;
  while (ini + 1 < finE && buf[ini] == '0') ++ini;
  size_t decimalesSalida = dec;
  if (variable)
    while (decimalesSalida > 0 && buf[finE + decimalesSalida - 1] == '0') --decimalesSalida;
  bool cero = true;
  for (size_t k = ini; k < finE + decimalesSalida; ++k) if (buf[k] != '0') cero = false;
  if (cero && variable) return std::string_view::npos;  // rounds away entirely: the general path
  size_t m = 0;
  if (negativo && !cero) out[m++] = '-';
  for (size_t k = ini; k < finE; ++k) {
    if (miles && k > ini && (finE - k) % 3 == 0) out[m++] = ',';
    out[m++] = buf[k];
  }
  if (decimalesSalida > 0) {
    out[m++] = '.';
    for (size_t k = 0; k < decimalesSalida; ++k) out[m++] = buf[finE + k];
  }
  return m;
}

bool FormatearCifraTexto(std::string_view t, int decimales, bool miles, std::string& salida) {
  char out[kLargoCifra];
  const size_t m = CifraEn(t, decimales, miles, out);
  if (m == std::string_view::npos) return false;
  salida.assign(out, m);
  return true;
}

double ValorCampo(std::string_view t) {
  PartesCifra p;
  double v;
  if (Partes(t, p) && ValorPartes(t, p, v)) return v;
  return ValorNumerico(t);
}

}  // namespace detalle_informe

namespace {

template <typename T>
T Elemento(const std::vector<T>& v, int i) {
  return (i >= 0 && size_t(i) < v.size()) ? v[size_t(i)] : T();
}

enum class Tipo { Texto, Cantidad, Dinero, Fecha, Hora, Oculto, Porcentaje, Patron };

Tipo TipoDe(std::string_view t) {
  if (t.empty()) return Tipo::Texto;
  if (t == "C") return Tipo::Cantidad;
  if (t == "V") return Tipo::Dinero;
  if (t == "F") return Tipo::Fecha;
  if (t == "H") return Tipo::Hora;
  if (t == "-") return Tipo::Oculto;
  if (t == "%") return Tipo::Porcentaje;
  return Tipo::Patron;
}

// The currency sign of reports in Windows-1252, read once per listing.
std::string SignoMoneda() { return ACp1252(Config().SignoMonedaInformes); }

std::string Formatear(std::string_view texto, Tipo tipo, std::string_view patron, const std::string& signo) {
  std::string r;
  switch (tipo) {
    case Tipo::Texto: return std::string(texto);
    case Tipo::Cantidad:
      if (detalle_informe::FormatearCifraTexto(texto, -1, Config().SeparadorMilesInformes != 0, r)) return r;
      return FormatearNumeroVariable(ValorNumerico(texto));
    case Tipo::Porcentaje: {
      const double v = ValorNumerico(texto);
      std::string r = FormatearNumeroVariable(v);
      if (v != 0) r += '%';
      return r;
    }
    case Tipo::Dinero: {
      if (!detalle_informe::FormatearCifraTexto(texto, Config().DecimalesDinero, Config().SeparadorMilesInformes != 0, r))
        r = FormatearCifra(ValorNumerico(texto), Config().DecimalesDinero);
      if (r == "---" || r.empty()) return r;
      if (r[0] == '-') return "-" + signo + r.substr(1);
      return signo + r;
    }
    case Tipo::Fecha: return FormatearFecha(texto, "/");
    case Tipo::Hora: return FormatearHora(texto);
    case Tipo::Oculto: return {};
    case Tipo::Patron: {
      std::string r = FormatearPatron(ValorNumerico(texto), patron);
      if (!r.empty() && r.back() == '.') r.pop_back();
      return r;
    }
  }
  return std::string(texto);
}

}  // namespace

std::string FormatearHora(std::string_view texto) {
  texto = RecortarEspacios(texto);
  if (texto.empty()) return {};
  const double v = std::trunc(ConvertirEnNumero(texto));
  const long long n = std::llabs((long long)v);
  if (n > 9999) return {};
  char b[32];
  std::snprintf(b, sizeof b, "%s%lld:%02lld", v < 0 ? "-" : "", n / 100, n % 100);
  return b;
}

std::string FormatearCeldaInforme(const DefinicionListado& l, std::string_view texto, int campo) {
  const std::string tipo =
      campo >= 1 && size_t(campo) <= l.Campos.size() ? l.Campos[size_t(campo - 1)].Tipo : std::string();
  return Formatear(texto, TipoDe(tipo), tipo, SignoMoneda());
}

void RegistrarEstiloCelda(int fila, int columna, uint32_t colorTexto, uint32_t colorFondo, bool negrita,
                          int alineacion) {
  EstilosCeldasInforme().push_back({fila, columna, colorTexto, colorFondo, negrita, alineacion});
}

void PintarCeldaSombreada(Cuadricula& g, uint32_t colorTexto, uint32_t colorFondo, bool negrita, int alineacion) {
  EstiloCelda e;
  e.ColorTexto = colorTexto;
  e.ColorFondo = colorFondo;
  e.Negrita = negrita;
  e.Alineacion = int8_t(alineacion);
  g.FijarEstilo(g.Row(), g.Col(), e);
}

void RegistrarEstiloCeldaVentana(int fila, int columna, uint32_t colorTexto, uint32_t colorFondo, bool negrita,
                                 int alineacion) {
  EstilosCeldasVentana().push_back({fila, columna, colorTexto, colorFondo, negrita, alineacion});
}

void AplicarEstilosCeldas(Cuadricula& g) { AplicarEstilosCeldas(g, EstilosCeldasInforme()); }

void AplicarEstilosCeldasVentana(Cuadricula& g) { AplicarEstilosCeldas(g, EstilosCeldasVentana()); }

void AplicarEstilosCeldas(Cuadricula& g, const std::vector<EstiloCeldaInforme>& estilos) {
  const int fila = g.Row(), col = g.Col();
  const int f1 = g.SelStartRow(), f2 = g.SelEndRow(), c1 = g.SelStartCol(), c2 = g.SelEndCol();
  g.IniciarLote();
  for (const EstiloCeldaInforme& e : estilos) {
    if (e.Fila < 0 || e.Fila >= g.Rows() || e.Columna < 0 || e.Columna >= g.Cols()) continue;
    EstiloCelda s;
    s.ColorTexto = e.ColorTexto;
    s.ColorFondo = e.ColorFondo;
    s.Negrita = e.Negrita;
    s.Alineacion = int8_t(e.Alineacion);
    g.FijarEstilo(e.Fila, e.Columna, s);
  }
  g.Row(fila);
  g.Col(col);
  g.Seleccionar(f1, c1, f2, c2);
  g.TerminarLote();
}

void AutoajustarColumnasGrilla(int primera, int ultima, Cuadricula& g) {
  const auto medidor = CrearMedidorPantalla({g.FontName(), g.FontSize(), g.FontBold(), false});
  // Measuring every cell of a long report costs seconds. Two shortcuts keep the result
  // exact: a text whose length times the widest character cannot beat the widest found
  // is not measured, and when digits are equally wide, numbers of one shape (digits
  // taken as "0") are measured once.
  const double cota = medidor->AnchoMaximoCaracter() * 1.05 + 1;
  const bool formas = medidor->DigitosDeIgualAncho();
  std::unordered_map<std::string, double> medidos;
  std::string t;
  auto medir = [&](std::string_view v) {
    t.resize(v.size() + 2);
    t.front() = t.back() = ' ';
    std::copy(v.begin(), v.end(), t.begin() + 1);
    if (formas)
      for (char& ch : t)
        if (ch >= '1' && ch <= '9') ch = '0';
    auto it = medidos.find(t);
    if (it != medidos.end()) return it->second;
    const double w = medidor->AnchoTextoCp1252(t);
    medidos.emplace(t, w);
    return w;
  };
  g.IniciarLote();
  for (int c = std::max(0, primera); c <= ultima && c < g.Cols(); ++c) {
    int larga = 0;
    for (int f = 1; f < g.Rows(); ++f)
      if (g.TextoCelda(f, c).size() > g.TextoCelda(larga, c).size()) larga = f;
    double ancho = g.Rows() > 0 ? medir(g.TextoCelda(larga, c)) : 0;
    for (int f = 0; f < g.Rows(); ++f) {
      const std::string_view v = g.TextoCelda(f, c);
      if (double(v.size() + 2) * cota <= ancho) continue;
      ancho = std::max(ancho, medir(v));
    }
    g.ColWidth(c, int(std::lround(ancho * 1.2)));
  }
  g.TerminarLote();
}

void AutoajustarColumnas(int primera, int ultima, Cuadricula& grilla) {
  AutoajustarColumnasGrilla(primera, ultima, grilla);
  if (Config().SombrasInformes != 0) AplicarEstilosCeldas(grilla);
}

// --- The listing -------------------------------------------------------------------------

namespace {

QString MensajeCapacidad() {
  return QStringLiteral(
      "El volumen del informe excede la capacidad de\n"
      "del sistema y el informe no se puede visualizar\n"
      "completo. Por favor elija menos elementos o un \n"
      "período más corto.\n");
}

struct Columna {
  int campo = 0;
  int inicio = 0, largo = 0;
  Tipo tipo = Tipo::Texto;
  std::string patron;
  bool total = false;
  bool enClave = false;  // shown text is part of the group key
};

// A growing array of plain values whose memory stays from one listing to the next, so
// that a long report does not meet fresh pages each time.
template <typename T>
class Reserva {
 public:
  T* data() { return datos_.get(); }
  const T* data() const { return datos_.get(); }
  // Room for n values; the first `conservar` stay.
  T* Asegurar(size_t n, size_t conservar) {
    if (n > capacidad_) {
      std::unique_ptr<T[]> nuevos(new T[n]);
      if (conservar > 0) std::memcpy(nuevos.get(), datos_.get(), conservar * sizeof(T));
      datos_ = std::move(nuevos);
      capacidad_ = n;
    }
    return datos_.get();
  }
  size_t Capacidad() const { return capacidad_; }

 private:
  std::unique_ptr<T[]> datos_;
  size_t capacidad_ = 0;
};

// A run of records listed on a thread of its own: the texts of its rows one after another
// (the heading of each group that begins in it, then the group's data rows), the length
// of each data row's cells, the values of its summed columns, and where its groups begin.
struct Rebanada {
  struct Corte {
    int64_t fila = 0;        // the data row (from 0 in the run) the group begins with
    size_t texto = 0;        // where its heading's bytes are in the run's texts
    uint32_t encabezado = 0; // and how many
  };
  int64_t desde = 0, cuantos = 0;  // records desde .. desde + cuantos - 1 (from 1)
  // Its room in the texts all runs share, or its own when that was not enough.
  char* textos = nullptr;
  size_t capacidad = 0, usados = 0;
  Reserva<char> propios;
  uint32_t* largos = nullptr;  // n per data row
  double* valores = nullptr;   // one per summed column per data row
  std::vector<Corte> cortes;
  // Filled when the runs are joined: the first row and text byte in the grid (from the
  // first row the listing writes, and from the grid's texts then), and per group that
  // begins in the run, the subtotal row before it (texts and lengths; none when absent).
  int64_t filaInicio = 0;
  size_t textoInicio = 0;
  struct Subtotal {
    bool hay = false;
    std::string bytes;
    std::vector<uint32_t> largos;  // per grid column
  };
  std::vector<Subtotal> subtotales;
};

// The runs, kept from one listing to the next, and whether a listing uses them now.
struct Rebanadas {
  std::mutex candado;
  std::vector<std::unique_ptr<Rebanada>> lista;
  // The memory the runs write in, in huge pages when large (a first touch of each small
  // page costs much on a virtual machine, and each listing would meet them again).
  MemoriaCeldas textos, largos, valores;
};
Rebanadas& RebanadasGuardadas() {
  static Rebanadas* r = new Rebanadas();  // never freed: it lasts as the process
  return *r;
}

// Records from which a listing is split over the cores, and the runs it is split into
// (0: by the cores).
int64_t minimoParalelo = 8192;
// Runs per core: more than one, so that a core the system takes away for a while holds
// back only a little of the listing.
constexpr int64_t kRebanadasPorHilo = 4;
// The most memory the runs keep between listings.
constexpr size_t kMayorGuardado = size_t(96) << 20;
int rebanadasFijadas = 0;

class Listado {
 public:
  Listado(ConfigInforme& ci, Cuadricula& g, Progreso* avance) : ci_(ci), g_(g), avance_(avance) {}
  ResultadoInforme Ejecutar();

 private:
  // The state of the thread that lists rows: the texts of the key's formatted cells and
  // the key built from them.
  struct Hilo {
    std::vector<std::string> celdas;
    std::string clave;
  };
  // Where a row's texts go: room for `mas` bytes after the `escritos` already written.
  template <typename Espacio>
  struct Escritura {
    Espacio espacio;
    char* fila = nullptr;
    size_t usados = 0;
    // Room for a cell of n bytes (and a number's sign) after the row's texts so far.
    void Asegurar(size_t n, size_t signo) { fila = espacio(usados, n + signo + 1 + detalle_informe::kLargoCifra); }
  };

  void Preparar();
  void Titulos();
  void NuevaFila() { g_.Rows(g_.Rows() + 1); }
  void FilaSubtotal();
  void FilaEncabezado(std::string_view valor);
  void FilaDatos(std::string_view reg);
  std::string_view Clave(std::string_view reg, Hilo& h) const;
  std::string_view ValorGrupo(std::string_view reg) const;
  template <typename Espacio>
  void EscribirFila(std::string_view reg, Hilo& h, Escritura<Espacio>& w, uint32_t* largos, double* valores) const;
  template <typename Espacio>
  bool AnadirCelda(std::string_view texto, const Columna& k, Escritura<Espacio>& w, double* valor) const;
  template <typename Espacio>
  void Escribir(Escritura<Espacio>& w, std::string_view t) const {
    w.Asegurar(t.size(), signo_.size());
    std::memcpy(w.fila + w.usados, t.data(), t.size());
    w.usados += t.size();
  }
  bool ListarEnParalelo(const ArchivoRegistros& archivo, int64_t total);
  void ListarRebanada(Rebanada& r, const QString& ruta) const;
  std::string TextoSubtotal(int c) const;
  size_t AnchoProbable() const;

  ConfigInforme& ci_;
  Cuadricula& g_;
  Progreso* avance_;
  int n_ = 0;
  std::vector<Columna> cols_;                 // 0..n
  std::vector<std::vector<int>> gruposCols_;  // per group field: its grid columns
  std::vector<int> sumadas_;                  // the columns summed (with a field), in order
  int campoGrupo_ = 0;
  int columnaClave_ = -1;  // the key's only column when it is a text one, else -1
  std::vector<double> S_, T_;
  Hilo hilo_;
  std::string claveAnterior_;
  bool grupoAbierto_ = false;
  std::string signo_;
  int decimalesDinero_ = 2;
  bool miles_ = false;
  std::vector<uint32_t> largos_;   // of the data row's cells
  std::vector<double> valores_;    // of its summed columns
  int64_t listados_ = 0;
};

// RecortarEspacios, eight blanks at a time from the end (fields are mostly blank); in the
// last eight bytes that are not all blank, the blanks after the text are counted at once.
[[gnu::always_inline]] inline std::string_view Recortar(std::string_view v) {
  const char* b = v.data();
  const char* e = b + v.size();
#if defined(__SSE2__)
  // Long fields (descriptions) sixteen bytes at a time first.
  const __m128i blancos16 = _mm_set1_epi8(' ');
  while (e - b >= 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(e - 16));
    const unsigned texto = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, blancos16))) & 0xFFFFu;  // bit i: byte i not blank
    if (texto != 0) {
      e -= 15 - (31 - std::countl_zero(texto));  // past the last byte that is not blank
      while (b < e && *b == ' ') ++b;
      return std::string_view(b, size_t(e - b));
    }
    e -= 16;
  }
#endif
  constexpr uint64_t kBlancos = 0x2020202020202020ull;
  while (e - b >= 8) {
    uint64_t w;
    std::memcpy(&w, e - 8, 8);
    const uint64_t x = w ^ kBlancos;  // a zero byte for each blank
    if (x != 0) {
      // The bytes nearest the end are the word's highest (the processor is little-endian).
      static_assert(std::endian::native == std::endian::little);
      e -= size_t(std::countl_zero(x)) / 8;
      break;
    }
    e -= 8;
  }
  while (e > b && e[-1] == ' ') --e;
  while (b < e && *b == ' ') ++b;
  return std::string_view(b, size_t(e - b));
}

void Listado::Preparar() {
  n_ = std::max(0, ci_.NumeroColumnasVisibles);
  if (int(ci_.ListadoColumnasVisibles.size()) < n_ + 1) ci_.ListadoColumnasVisibles.resize(size_t(n_) + 1, 0);
  // The group field G; element 0 of the visible columns carries it.
  campoGrupo_ = ci_.CamposCorteGrupo.size() > 1 ? ci_.CamposCorteGrupo[1] : 0;
  ci_.ListadoColumnasVisibles[0] = campoGrupo_;
  cols_.assign(size_t(n_) + 1, Columna());
  for (int c = 0; c <= n_; ++c) {
    Columna& k = cols_[size_t(c)];
    k.campo = ci_.ListadoColumnasVisibles[size_t(c)];
    if (k.campo <= 0) continue;
    k.inicio = Elemento(ci_.InicioCamposActual, k.campo);
    k.largo = Elemento(ci_.LargoCamposActual, k.campo);
    k.patron = Elemento(ci_.ListadoTipoCampo, k.campo);
    k.tipo = TipoDe(k.patron);
    k.total = c >= 1 && Elemento(ci_.ColumnasConTotal, c) != 0;
  }
  sumadas_.clear();
  for (int c = 1; c <= n_; ++c)
    if (cols_[size_t(c)].total) sumadas_.push_back(c);
  gruposCols_.clear();
  for (size_t i = 1; i < ci_.CamposCorteGrupo.size(); ++i) {
    const int gf = ci_.CamposCorteGrupo[i];
    if (i == 1 && gf == 0) break;
    std::vector<int> cs;
    for (int c = 0; c <= n_; ++c)
      if (gf > 0 && cols_[size_t(c)].campo == gf) cs.push_back(c);
    for (int c : cs) cols_[size_t(c)].enClave = true;
    gruposCols_.push_back(std::move(cs));
  }
  columnaClave_ = -1;
  int columnasClave = 0;
  for (const std::vector<int>& cs : gruposCols_) columnasClave += int(cs.size());
  if (columnasClave == 1)
    for (const std::vector<int>& cs : gruposCols_)
      for (int c : cs)
        if (cols_[size_t(c)].tipo == Tipo::Texto) columnaClave_ = c;
  S_.assign(size_t(n_) + 1, 0.0);
  T_.assign(size_t(n_) + 1, 0.0);
  hilo_.celdas.assign(size_t(n_) + 1, std::string());
  signo_ = ACp1252(Config().SignoMonedaInformes);
  decimalesDinero_ = Config().DecimalesDinero;
  miles_ = Config().SeparadorMilesInformes != 0;
  largos_.assign(size_t(std::max(n_, 1)), 0);
  valores_.assign(sumadas_.size() + 1, 0.0);
}

// Writes the text of a cell as Formatear gives it at the end of the row's texts, straight
// into their buffer for the plain numbers that make most of a report. True when it also
// gave the field's value (as ValorCampo does), read in the same pass.
template <typename Espacio>
bool Listado::AnadirCelda(std::string_view v, const Columna& k, Escritura<Espacio>& e, double* valor) const {
  char* w = e.fila + e.usados;
  switch (k.tipo) {
    case Tipo::Texto:
      if (v.empty()) return false;  // a field of width 0 (filled in after the listing)
      std::memcpy(w, v.data(), v.size());
      e.usados += v.size();
      return false;
    case Tipo::Oculto: return false;
    case Tipo::Cantidad: {
      size_t m = detalle_informe::CifraSimple(v, -1, miles_, {}, w, valor);
      if (m == std::string_view::npos) m = detalle_informe::CifraEn(v, -1, miles_, w, valor);
      if (m == std::string_view::npos) break;
      e.usados += m;
      return valor != nullptr;
    }
    case Tipo::Dinero: {
      const size_t r = detalle_informe::CifraSimple(v, decimalesDinero_, miles_, signo_, w, valor);
      if (r != std::string_view::npos) {
        e.usados += r;
        return valor != nullptr;
      }
      // The sign goes after a minus and before the digits: the digits are written after
      // room for both and moved back when the sign is not wanted.
      const size_t s = signo_.size();
      char* d = w + 1 + s;
      const size_t m = detalle_informe::CifraEn(v, decimalesDinero_, miles_, d, valor);
      if (m == std::string_view::npos) break;
      if (m == 0 || std::string_view(d, m) == "---") {
        std::memmove(w, d, m);
        e.usados += m;
      } else if (d[0] == '-') {
        std::memmove(w + 1 + s, d + 1, m - 1);
        w[0] = '-';
        std::memcpy(w + 1, signo_.data(), s);
        e.usados += s + m;
      } else {
        std::memmove(w + s, d, m);
        std::memcpy(w, signo_.data(), s);
        e.usados += s + m;
      }
      return valor != nullptr;
    }
    default: break;
  }
  const std::string t = Formatear(v, k.tipo, k.patron, signo_);
  Escribir(e, t);
  return false;
}

void Listado::Titulos() {
  LimpiarCuadricula(g_);
  const int ft = std::max(0, ci_.FilasTitulo);
  g_.Rows(ft + 1);
  g_.FixedRows(ft);
  g_.Cols(std::max(1, n_));
  g_.FixedCols(ci_.ColumnasFijas);
  for (int c = 1; c <= n_; ++c) {
    const int f = cols_[size_t(c)].campo;
    for (int r = 1; r <= ft; ++r) {
      const std::vector<QString> titulos = Elemento(ci_.ListadoTitulos, f);
      g_.FijarTextoCelda(r - 1, c - 1, ACp1252(Elemento(titulos, r)));
    }
    const int a = Elemento(ci_.AlineacionColumnas, f);
    g_.ColAlignment(c - 1, a);
    if (c - 1 < ci_.ColumnasFijas) g_.FixedAlignment(c - 1, a);
  }
  EstilosCeldasInforme().clear();
  for (int r = 0; r < ft; ++r)
    for (int c = 0; c < n_; ++c) RegistrarEstiloCelda(r, c, ci_.ColorTituloTexto, ci_.ColorTituloFondo, false, 2);
}

std::string Listado::TextoSubtotal(int c) const {
  const Columna& k = cols_[size_t(c)];
  return Formatear(TextoDeNumero(S_[size_t(c)]), k.tipo, k.patron, signo_);
}

void Listado::FilaSubtotal() {
  const int fila = g_.Rows() - 1;
  for (int c = 1; c <= n_; ++c) {
    const Columna& k = cols_[size_t(c)];
    if (!k.total) continue;
    g_.FijarTextoCelda(fila, c - 1, TextoSubtotal(c));
    RegistrarEstiloCelda(fila, c - 1, ci_.ColorSubtotalTexto, ci_.ColorSubtotalFondo, false, 1);
    S_[size_t(c)] = 0;
  }
  NuevaFila();
}

void Listado::FilaEncabezado(std::string_view valor) {
  const int fila = g_.Rows() - 1;
  g_.FijarTextoCelda(fila, 0, valor);
  for (int c = 1; c <= std::min(n_, ci_.ColumnasEtiquetaSubtotal); ++c)
    RegistrarEstiloCelda(fila, c - 1, ci_.ColorSubtotalTexto, ci_.ColorSubtotalFondo, false,
                         Elemento(ci_.AlineacionColumnas, cols_[size_t(c)].campo));
  NuevaFila();
}

// The group key of a record: its key cells' texts one after another (in h.clave, or in
// the record itself when the key is one text column).
std::string_view Listado::Clave(std::string_view reg, Hilo& h) const {
  auto campo = [&](const Columna& k) { return Recortar(LeerCampo(reg, {k.inicio, k.largo})); };
  if (columnaClave_ >= 0) return campo(cols_[size_t(columnaClave_)]);
  h.clave.clear();
  for (const std::vector<int>& cs : gruposCols_)
    for (int c : cs) {
      const Columna& k = cols_[size_t(c)];
      if (k.tipo == Tipo::Texto) {
        h.clave += campo(k);
      } else {
        std::string& t = h.celdas[size_t(c)];
        t = Formatear(campo(k), k.tipo, k.patron, signo_);
        h.clave += t;
      }
    }
  return h.clave;
}

// The text of a group's heading: the group field of its first record.
std::string_view Listado::ValorGrupo(std::string_view reg) const {
  if (campoGrupo_ <= 0) return {};
  return RecortarEspacios(
      LeerCampo(reg, {Elemento(ci_.InicioCamposActual, campoGrupo_), Elemento(ci_.LargoCamposActual, campoGrupo_)}));
}

// The texts of a data row one after another where w writes, their lengths in largos
// (n_ of them) and the values of the summed columns in valores (one per column of
// sumadas_, in order). Clave must have been taken of the same record first.
template <typename Espacio>
void Listado::EscribirFila(std::string_view reg, Hilo& h, Escritura<Espacio>& w, uint32_t* largos,
                           double* valores) const {
  w.usados = 0;
  size_t suma = 0;
  for (int c = 1; c <= n_; ++c) {
    const Columna& k = cols_[size_t(c)];
    const size_t antes = w.usados;
    if (k.campo > 0) {
      const std::string_view v = Recortar(LeerCampo(reg, {k.inicio, k.largo}));
      w.Asegurar(v.size(), signo_.size());
      double x = 0;
      bool conValor = false;
      if (k.enClave && k.tipo != Tipo::Texto) Escribir(w, h.celdas[size_t(c)]);
      else conValor = AnadirCelda(v, k, w, k.total ? &x : nullptr);
      // Summed from the field's value, not from its shown text (which may carry a sign).
      if (k.total) {
        if (!conValor) x = detalle_informe::ValorCampo(v);
        valores[suma++] = x;
      }
    }
    largos[c - 1] = uint32_t(w.usados - antes);
  }
}

void Listado::FilaDatos(std::string_view reg) {
  // The cells of the group key first: a heading (and a subtotal) may come before the row.
  const std::string_view clave = Clave(reg, hilo_);
  if (clave != std::string_view(claveAnterior_)) {
    const std::string_view valorGrupo = ValorGrupo(reg);
    if (ci_.MostrarSubtotales && grupoAbierto_) FilaSubtotal();
    FilaEncabezado(valorGrupo);
    grupoAbierto_ = true;
    claveAnterior_.assign(clave);
  }
  // The data row: its texts one after another where the grid keeps its texts, then made
  // the cells of its last row.
  auto espacio = [this](size_t escritos, size_t mas) { return g_.EspacioTextos(escritos, mas); };
  Escritura<decltype(espacio)> w{espacio};
  EscribirFila(reg, hilo_, w, largos_.data(), valores_.data());
  for (size_t j = 0; j < sumadas_.size(); ++j) {
    const size_t c = size_t(sumadas_[j]);
    S_[c] += valores_[j];
    T_[c] += valores_[j];
  }
  g_.CerrarFilaEscrita(largos_.data(), n_);
  ++listados_;
}

// A width of a row's texts that most rows stay under: a text the field's width, a number
// its digits with separators, sign and decimals, a heading now and then.
size_t Listado::AnchoProbable() const {
  size_t a = 16;
  for (int c = 1; c <= n_; ++c) {
    const Columna& k = cols_[size_t(c)];
    if (k.campo <= 0) continue;
    const size_t l = size_t(std::max(0, k.largo));
    switch (k.tipo) {
      case Tipo::Texto: a += l; break;
      case Tipo::Oculto: break;
      case Tipo::Cantidad:
      case Tipo::Porcentaje: a += l + l / 3 + 6; break;
      case Tipo::Dinero: a += l + l / 3 + signo_.size() + size_t(std::clamp(decimalesDinero_, 0, 30)) + 3; break;
      case Tipo::Fecha:
      case Tipo::Hora: a += l + 3; break;
      case Tipo::Patron: a += l + k.patron.size() + 3; break;
    }
  }
  return a;
}

// Lists the run's records into its own memory, as FilaDatos would list them after the
// record before the run.
void Listado::ListarRebanada(Rebanada& r, const QString& ruta) const {
  ArchivoRegistros archivo;
  const int L = ci_.LargoRegistroActual;
  if (!archivo.Abrir(ruta, L)) throw std::runtime_error("lectura");
  Hilo h;
  h.celdas.assign(size_t(n_) + 1, std::string());
  // The records read, in memory of the thread's own that stays for its next runs.
  thread_local std::string bloque;
  std::string anterior;
  if (r.desde > 1) {
    if (!archivo.LeerVarios(r.desde - 1, 1, &bloque)) throw std::runtime_error("lectura");
    anterior.assign(Clave(bloque, h));
  }
  const size_t n = size_t(n_), ns = std::max<size_t>(sumadas_.size(), 1);
  r.usados = 0;
  r.cortes.clear();
  uint32_t* largos = r.largos;
  double* valores = r.valores;
  auto espacio = [&r](size_t escritos, size_t mas) {
    const size_t hace = r.usados + escritos + mas;
    if (hace > r.capacidad) {
      const size_t n = std::max(hace, 2 * r.capacidad);
      if (r.textos == r.propios.data()) {
        r.propios.Asegurar(n, r.usados + escritos);
      } else {
        r.propios.Asegurar(n, 0);
        std::memcpy(r.propios.data(), r.textos, r.usados + escritos);
      }
      r.textos = r.propios.data();
      r.capacidad = r.propios.Capacidad();
    }
    return r.textos + r.usados;
  };
  Escritura<decltype(espacio)> w{espacio};
  const int64_t kBloque = 512;
  int64_t fila = 0;
  for (int64_t b = r.desde; b < r.desde + r.cuantos; b += kBloque) {
    const int64_t cuantos = std::min(kBloque, r.desde + r.cuantos - b);
    if (!archivo.LeerVarios(b, cuantos, &bloque)) throw std::runtime_error("lectura");
    for (int64_t j = 0; j < cuantos; ++j, ++fila) {
      const std::string_view reg(bloque.data() + size_t(j) * size_t(L), size_t(L));
      const std::string_view clave = Clave(reg, h);
      if (clave != std::string_view(anterior)) {
        anterior.assign(clave);
        const std::string_view valor = ValorGrupo(reg);
        char* p = espacio(0, valor.size());
        if (!valor.empty()) std::memcpy(p, valor.data(), valor.size());
        r.cortes.push_back({fila, r.usados, uint32_t(valor.size())});
        r.usados += valor.size();
      }
      EscribirFila(reg, h, w, largos + size_t(fila) * n, valores + size_t(fila) * ns);
      r.usados += w.usados;
    }
  }
}

// The listing of every record split in runs over the cores: each run is listed into its
// own memory at once; then, in order, the groups' subtotals and the totals are summed and
// the runs' rows placed; then each run's rows are copied to their place in the grid at
// once. The rows, texts and styles are those the record-by-record listing gives. False,
// with nothing written, when the runs cannot be listed (the records are then listed one
// by one, which meets and tells the same fault).
bool Listado::ListarEnParalelo(const ArchivoRegistros& archivo, int64_t total) {
  Rebanadas& guardadas = RebanadasGuardadas();
  std::unique_lock<std::mutex> candado(guardadas.candado, std::try_to_lock);
  if (!candado.owns_lock()) return false;
  Cuadrilla& cuadrilla = Cuadrilla::Una();
  const int64_t partes =
      std::min<int64_t>(total, rebanadasFijadas > 0 ? rebanadasFijadas : kRebanadasPorHilo * int64_t(cuadrilla.Hilos()));
  if (partes < 2 || !archivo.Abierto()) return false;
  std::vector<std::unique_ptr<Rebanada>>& lista = guardadas.lista;
  while (int64_t(lista.size()) < partes) lista.push_back(std::make_unique<Rebanada>());
  // Each run's room: its share of the texts by a likely width of a row, its lengths and
  // its values.
  const size_t ancho = AnchoProbable(), kHolgura = 256;
  const size_t porFila = size_t(n_), valoresPorFila = std::max<size_t>(sumadas_.size(), 1);
  try {
    guardadas.textos.Asegurar(size_t(total) * ancho + size_t(partes) * kHolgura, 0);
    guardadas.largos.Asegurar(size_t(total) * porFila * sizeof(uint32_t), 0);
    guardadas.valores.Asegurar(size_t(total) * valoresPorFila * sizeof(double), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int64_t s = 0; s < partes; ++s) {
    Rebanada& r = *lista[size_t(s)];
    r.desde = 1 + total * s / partes;
    r.cuantos = 1 + total * (s + 1) / partes - r.desde;
    const size_t antes = size_t(r.desde - 1);
    r.textos = guardadas.textos.data() + antes * ancho + size_t(s) * kHolgura;
    r.capacidad = size_t(r.cuantos) * ancho + kHolgura;
    r.largos = reinterpret_cast<uint32_t*>(guardadas.largos.data()) + antes * porFila;
    r.valores = reinterpret_cast<double*>(guardadas.valores.data()) + antes * valoresPorFila;
  }
  // The progress steps the record-by-record listing gives, as the runs are done.
  std::atomic<int64_t> listadas{0};
  int ultimoAvance = -1;
  std::function<void()> avanzar;
  if (avance_)
    avanzar = [&] {
      const int a = int(100 * listadas.load() / total);
      for (int v = ultimoAvance + 1; v <= a; ++v) {
        const int64_t m = (int64_t(v) * total + 99) / 100;  // the first record that gives v
        if (m >= 1 && int(100 * m / total) == v) avance_->Paso(v);
      }
      ultimoAvance = std::max(ultimoAvance, a);
    };
  try {
    cuadrilla.Hacer(
        size_t(partes),
        [&](size_t s) {
          ListarRebanada(*lista[size_t(s)], archivo.Ruta());
          listadas.fetch_add(lista[size_t(s)]->cuantos);
        },
        avanzar);
  } catch (...) {
    return false;  // listed again one by one, which meets the same fault
  }
  if (avanzar) avanzar();

  // In order: where each run's rows go, the subtotals between groups and the totals.
  const std::vector<double> S0 = S_, T0 = T_;
  const size_t estilos0 = EstilosCeldasInforme().size();
  const bool abierto0 = grupoAbierto_;
  const int filaBase = g_.Rows() - 1;
  const int columnas = g_.Cols();
  const size_t ns = sumadas_.size(), paso = std::max<size_t>(ns, 1);
  int64_t fila = filaBase;
  size_t texto = 0;
  // Each column's sums in the records' order, as the record-by-record listing adds them.
  auto sumar = [&](const Rebanada& r, int64_t desde, int64_t hasta) {
    for (size_t j = 0; j < ns; ++j) {
      const size_t c = size_t(sumadas_[j]);
      const double* v = r.valores + j;
      double s = S_[c], t = T_[c];
      for (int64_t i = desde; i < hasta; ++i) {
        s += v[size_t(i) * paso];
        t += v[size_t(i) * paso];
      }
      S_[c] = s;
      T_[c] = t;
    }
  };
  for (int64_t s = 0; s < partes; ++s) {
    Rebanada& r = *lista[size_t(s)];
    r.filaInicio = fila;
    r.textoInicio = texto;
    r.subtotales.resize(r.cortes.size());
    int64_t hecho = 0;
    int64_t extra = 0;  // rows of headings and subtotals so far in the run
    size_t bytesExtra = 0;
    for (size_t k = 0; k < r.cortes.size(); ++k) {
      const Rebanada::Corte& corte = r.cortes[k];
      sumar(r, hecho, corte.fila);
      hecho = corte.fila;
      Rebanada::Subtotal& st = r.subtotales[k];
      st.hay = ci_.MostrarSubtotales && grupoAbierto_;
      st.bytes.clear();
      if (st.hay) {
        const int f = int(r.filaInicio + corte.fila + extra);
        st.largos.assign(size_t(columnas), 0);
        for (int c = 1; c <= n_; ++c) {
          if (!cols_[size_t(c)].total) continue;
          const std::string t = TextoSubtotal(c);
          if (c - 1 < columnas) {
            st.bytes += t;
            st.largos[size_t(c - 1)] = uint32_t(t.size());
          }
          RegistrarEstiloCelda(f, c - 1, ci_.ColorSubtotalTexto, ci_.ColorSubtotalFondo, false, 1);
          S_[size_t(c)] = 0;
        }
        ++extra;
        bytesExtra += st.bytes.size();
      }
      const int f = int(r.filaInicio + corte.fila + extra);
      for (int c = 1; c <= std::min(n_, ci_.ColumnasEtiquetaSubtotal); ++c)
        RegistrarEstiloCelda(f, c - 1, ci_.ColorSubtotalTexto, ci_.ColorSubtotalFondo, false,
                             Elemento(ci_.AlineacionColumnas, cols_[size_t(c)].campo));
      ++extra;
      grupoAbierto_ = true;
    }
    sumar(r, hecho, r.cuantos);
    fila = r.filaInicio + r.cuantos + extra;
    texto = r.textoInicio + r.usados + bytesExtra;
  }
  const int64_t filas = fila - filaBase;
  Cuadricula::Ranura* ranuras = nullptr;
  char* textos = nullptr;
  const size_t base = g_.BytesTextos();
  try {
    if (filas > int64_t(INT32_MAX) || base + texto > std::numeric_limits<uint32_t>::max()) throw ExcepcionCapacidadCuadricula();
    ranuras = g_.EspacioFilas(int(filas), texto, &textos);
  } catch (const ExcepcionCapacidadCuadricula&) {
    // Listed one by one, the rows stop where the grid is full.
    S_ = S0;
    T_ = T0;
    EstilosCeldasInforme().resize(estilos0);
    grupoAbierto_ = abierto0;
    return false;
  }

  // Each run's rows to their place.
  cuadrilla.Hacer(size_t(partes), [&](size_t s) {
    const Rebanada& r = *lista[size_t(s)];
    const uint32_t* largos = r.largos;
    const char* origen = r.textos;
    Cuadricula::Ranura* q = ranuras + size_t(r.filaInicio - filaBase) * size_t(columnas);
    size_t destino = r.textoInicio;  // where the next bytes are copied to
    size_t desde = 0;                // from the run's texts
    uint32_t pos = uint32_t(base + r.textoInicio);
    int64_t i = 0;
    auto datos = [&](int64_t hasta) {
      for (; i < hasta; ++i, q += columnas) {
        const uint32_t* l = largos + size_t(i) * size_t(n_);
        for (int c = 0; c < n_; ++c) {
          q[c].inicio = pos;
          q[c].largo = l[c];
          pos += l[c];
        }
        for (int c = n_; c < columnas; ++c) q[c] = Cuadricula::Ranura();
      }
    };
    auto copiar = [&](size_t hasta) {
      std::memcpy(textos + destino, origen + desde, hasta - desde);
      destino += hasta - desde;
      desde = hasta;
    };
    for (size_t k = 0; k < r.cortes.size(); ++k) {
      const Rebanada::Corte& corte = r.cortes[k];
      datos(corte.fila);
      copiar(corte.texto);
      const Rebanada::Subtotal& st = r.subtotales[k];
      if (st.hay) {
        for (int c = 0; c < columnas; ++c) {
          const uint32_t l = st.largos[size_t(c)];
          q[c] = l > 0 ? Cuadricula::Ranura{pos, l} : Cuadricula::Ranura();
          pos += l;
        }
        q += columnas;
        std::memcpy(textos + destino, st.bytes.data(), st.bytes.size());
        destino += st.bytes.size();
      }
      q[0] = corte.encabezado > 0 ? Cuadricula::Ranura{pos, corte.encabezado} : Cuadricula::Ranura();
      pos += corte.encabezado;
      for (int c = 1; c < columnas; ++c) q[c] = Cuadricula::Ranura();
      q += columnas;
    }
    datos(r.cuantos);
    copiar(r.usados);
  });
  g_.CerrarFilasEscritas(int(filas), texto);
  for (int64_t s = 0; s < partes; ++s) listados_ += lista[size_t(s)]->cuantos;
  // The runs' memory is kept for the next listing unless a very long report took it.
  size_t guardado = guardadas.textos.Capacidad() + guardadas.largos.Capacidad() + guardadas.valores.Capacidad();
  for (const std::unique_ptr<Rebanada>& r : lista) guardado += r->propios.Capacidad();
  if (guardado > kMayorGuardado) {
    lista.clear();
    guardadas.textos.Liberar();
    guardadas.largos.Liberar();
    guardadas.valores.Liberar();
  }
  return true;
}

ResultadoInforme Listado::Ejecutar() {
  ResultadoInforme res;
  // A file this user may not read is not listed as an empty one (nor sorted first).
  if (const Aviso sinLectura = AvisoArchivosSinLectura({ci_.RutaArchivoActual}); !sinLectura.Vacio()) {
    res.Correcto = false;
    res.NumeroError = 70;
    res.Mensaje = sinLectura.Texto;
    return res;
  }
  bool avanceAbierto = false;
  try {
    Preparar();
    // Sort on disk by the key fields.
    const int k = int(ci_.CamposOrdenInforme.size()) - 1;
    if (k > 0) {
      std::vector<int> inicios, largos;
      std::string patron;
      for (int i = 1; i <= k; ++i) {
        const int f = ci_.CamposOrdenInforme[size_t(i)];
        inicios.push_back(Elemento(ci_.InicioCamposActual, f));
        largos.push_back(Elemento(ci_.LargoCamposActual, f));
        if (i == ci_.ListadoClaveNumerica) patron.assign(size_t(std::max(0, largos.back())), '0');
      }
      OrdenarArchivoTrabajo(ci_.RutaArchivoActual, ci_.LargoRegistroActual, inicios, largos, 0, 1,
                             ci_.ListadoClaveNumerica, QString::fromLatin1(patron),
                             QStringLiteral("Ordenamiento..."), avance_ != nullptr);
    }
    g_.IniciarLote();
    g_.FontName(ci_.ListadoFuente);
    g_.FontSize(ci_.ListadoTamanoFuente);
    g_.FontBold(ci_.ListadoNegrita);
    Titulos();

    ArchivoRegistros archivo;
    int64_t total = 0;
    const int L = ci_.LargoRegistroActual;
    if (L > 0 && archivo.Abrir(ci_.RutaArchivoActual, L)) total = archivo.NumRegistros();
    if (avance_) {
      avance_->Mostrar(ci_.ListadoTitulo, QStringLiteral("Generando Informe..."));
      avanceAbierto = true;
    }
    // Long listings without a filter and in the file's order are split over the cores.
    const bool enParalelo = !ci_.ListadoFiltroActivo && ci_.ListadoOrdenInverso != 1 && n_ >= 1 &&
                            total >= minimoParalelo && ListarEnParalelo(archivo, total);
    if (!enParalelo) {
      // Room for every record, a heading and a subtotal per few records, and the texts.
      const int64_t filas = g_.Rows() + total + total / 8 + 4;
      int64_t ancho = 0;
      for (int c = 1; c <= n_; ++c) ancho += std::min(cols_[size_t(c)].largo + 4, 24);
      if (filas < int64_t(INT32_MAX)) g_.Reservar(int(filas), size_t(std::min<int64_t>(total * ancho, 1ll << 31)));
    }
    const bool inverso = ci_.ListadoOrdenInverso == 1;
    const int64_t kBloque = 512;
    std::string bloque;
    int ultimoAvance = -1;
    int64_t m = 0;
    for (int64_t b = 0; !enParalelo && b * kBloque < total; ++b) {
      const int64_t desde = inverso ? std::max<int64_t>(1, total - (b + 1) * kBloque + 1) : b * kBloque + 1;
      const int64_t cuantos = inverso ? (total - b * kBloque) - desde + 1 : std::min(kBloque, total - desde + 1);
      if (!archivo.LeerVarios(desde, cuantos, &bloque)) {
        res.Correcto = false;
        res.NumeroError = 57;
        res.Mensaje = QStringLiteral("Error 57: ") + archivo.UltimoError();
        break;
      }
      for (int64_t j = 0; j < cuantos; ++j) {
        const int64_t i = inverso ? cuantos - 1 - j : j;
        const std::string_view reg(bloque.data() + size_t(i) * size_t(L), size_t(L));
        ++m;
        if (avance_) {
          const int a = int(100 * m / total);
          if (a != ultimoAvance) avance_->Paso(ultimoAvance = a);
        }
        if (ci_.ListadoFiltroActivo) {
          const int p = ci_.ListadoFiltroPosicion;
          if (p < 1 || p > L || reg[size_t(p - 1)] == ' ') continue;
        }
        FilaDatos(reg);
      }
    }
    if (avanceAbierto) {
      avance_->Paso(100);
      avance_->Cerrar();
      avanceAbierto = false;
    }
    if (res.Correcto) {
      if (ci_.MostrarSubtotales) FilaSubtotal();
      if (ci_.MostrarTotalGeneral) {
        const int fila = g_.Rows() - 1;
        for (int c = 1; c <= n_; ++c) {
          const Columna& k = cols_[size_t(c)];
          if (!k.total) continue;
          g_.FijarTextoCelda(fila, c - 1, Formatear(TextoDeNumero(T_[size_t(c)]), k.tipo, k.patron, signo_));
          RegistrarEstiloCelda(fila, c - 1, ci_.ColorTotalTexto, ci_.ColorTotalFondo, false, 1);
        }
      }
    }
  } catch (const ExcepcionCapacidadCuadricula&) {
    res.Correcto = false;
    res.Capacidad = true;
    res.NumeroError = kErrorCapacidadCuadricula;
    res.Mensaje = MensajeCapacidad();
  } catch (const std::bad_alloc&) {
    res.Correcto = false;
    res.NumeroError = 7;
    res.Mensaje = QStringLiteral("Error 7: Memoria insuficiente");
  }
  if (avanceAbierto) avance_->Cerrar();
  // Ends the batch whatever happened, so the view shows the rows written so far.
  g_.TerminarLote();
  res.RegistrosListados = listados_;
  return res;
}

}  // namespace

namespace detalle_informe {
void FijarRebanadasInforme(int rebanadas, int64_t minimo) {
  rebanadasFijadas = std::max(0, rebanadas);
  minimoParalelo = minimo > 0 ? minimo : 8192;
}
}  // namespace detalle_informe

ResultadoInforme ListarInforme(const DefinicionListado& definicion, Cuadricula& grilla, Progreso* avance) {
  ConfigInforme ci = ConfigDeListado(definicion);
  Listado l(ci, grilla, avance);
  ResultadoInforme r = l.Ejecutar();
  r.CampoGrupo = ci.ListadoColumnasVisibles.empty() ? 0 : ci.ListadoColumnasVisibles[0];
  return r;
}

namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Motor, "informe", &ReiniciarEstilosInforme);
}  // namespace

}  // namespace velmara
