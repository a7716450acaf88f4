// What the consumption comparisons share beyond reading files: the spread of a general or
// labour payment over the budget (each line's amount over the resources of the item its
// cost centre is linked to, in proportion to their costs with waste, only the labour
// resources for a labour payment; each resource's share to the first insumo linked to
// it), the search of the budget's .RIT sorted by item and resource, and the schedule's
// planned share and progress per activity.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <type_traits>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "budget/costeo.h"
#include "budget/tabla_codigos.h"
#include "kernel/disenos.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/textos.h"

namespace velmara {

// The budget's resources per item (.RIT): 180 bytes a row.
struct RegRecursoItem {
  static constexpr int Largo = 180;
  static constexpr CampoRegistro Recurso{1, 9};
  static constexpr CampoRegistro Cantidad{118, 12};
  static constexpr CampoRegistro Precio{130, 12};
  static constexpr CampoRegistro Item{165, 9};
};

// The row of .RIT (sorted by item, then resource, in byte order) of that item and
// resource, by binary search; empty when none.
std::string_view BuscarRecursoItem(std::string_view rit, std::string_view item, std::string_view recurso);
// The same search over one .RIT for many pairs: by hashing when no two rows share item
// and resource (then the match is the one row), else by the binary search.
class BuscadorRecursoItem {
 public:
  explicit BuscadorRecursoItem(std::string_view rit);
  std::string_view Buscar(std::string_view item, std::string_view recurso) const;

 private:
  std::string_view rit_;
  ClavesFijas<18> filas_;  // item, then resource, as the row holds them: numbered by row
  bool unicas_ = true;
};

// ConvertirEnNumero of a field: digits with an optional decimal part, as most quantities
// and prices are, fifteen digits at most, are read here without the general parser; the
// whole digits over a power of ten are exact, so the one division gives the same nearest
// value. Anything else goes to the parser.
inline double NumeroDeCampo(std::string_view campo) {
  while (!campo.empty() && campo.front() == ' ') campo.remove_prefix(1);
  while (!campo.empty() && campo.back() == ' ') campo.remove_suffix(1);
  if (!campo.empty() && campo.size() <= 16) {
    static constexpr double kPotencias[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    uint64_t v = 0;
    size_t i = 0, punto = campo.size();
    for (; i < campo.size(); ++i) {
      const unsigned d = unsigned(static_cast<unsigned char>(campo[i])) - unsigned('0');
      if (d <= 9) {
        v = v * 10 + d;
      } else if (campo[i] == '.' && punto == campo.size() && i > 0 && i + 1 < campo.size()) {
        punto = i;
      } else {
        break;
      }
    }
    const size_t digitos = punto == campo.size() ? campo.size() : campo.size() - 1;
    if (i == campo.size() && digitos <= 15)
      return punto == campo.size() ? double(v) : double(v) / kPotencias[campo.size() - 1 - punto];
  }
  return ConvertirEnNumero(campo);
}

// What a costly function (writing a number, or writing and reading it back) gave for
// each number, kept by the number's bits for the run: budgets and insumos repeat a few
// figures over and over. Texts stay in place as the memory grows.
template <typename T>
class MemoriaPorNumero {
 public:
  template <typename F>
  const T& Valor(double x, F&& f) {
    char clave[sizeof x];
    std::memcpy(clave, &x, sizeof x);
    const auto [k, nuevo] = claves_.Numerar(clave);
    if (nuevo) valores_.push_back(f(x));
    return valores_[k];
  }

 private:
  ClavesFijas<sizeof(double)> claves_;
  std::conditional_t<std::is_trivially_copyable_v<T>, std::vector<T>, std::deque<T>> valores_;
};
using MemoriaNumeros = MemoriaPorNumero<double>;
using MemoriaTextos = MemoriaPorNumero<std::string>;

// A code as a fixed key of 9 bytes: cut at 9, padded with blanks.
inline void Poner9(char* destino, std::string_view valor) {
  std::memset(destino, ' ', 9);
  std::memcpy(destino, valor.data(), std::min<size_t>(9, valor.size()));
}

// The 9 bytes at p are all blanks: most lines of a document or a payment are.
inline bool Blancos9(const char* p) {
  uint64_t x;
  std::memcpy(&x, p, 8);
  return x == 0x2020202020202020ull && p[8] == ' ';
}

// A line's code of 9 bytes, trimmed (empty when blank): read straight at `posicion` of a
// whole record, else through its field (campo() gives it) for a record cut short.
template <typename F>
inline std::string_view CodigoRenglon(std::string_view reg, bool entero, size_t posicion, F&& campo) {
  if (!entero) return LeerCampoRecortado(reg, campo());
  const char* p = reg.data() + posicion;
  return Blancos9(p) ? std::string_view() : RecortarEspacios(std::string_view(p, 9));
}

// Puts .RIT's bytes in that order (equal keys keeping theirs, a partial tail dropped);
// true when that changed them, so that the file is written again.
bool OrdenarRecursosItem(std::string* rit);

// The planned share at the date (capped at 100, two decimals) and the progress of each
// activity of the linked budget's schedule, in percent, by record number from 0.
struct AvanceActividad {
  double programado = 0, avance = 0;
};
std::vector<AvanceActividad> AvancesCronograma(const std::string& fecha);

class RepartoPagos {
 public:
  // The budget's indexes must describe img (IndexarPresupuesto); the three outlive this.
  RepartoPagos(const ImagenPresupuesto& img, const TablaCodigos& insumos, const TablaCodigos& centros);
  // The same with the insumo file's bytes (whole records; a partial tail is left out).
  RepartoPagos(const ImagenPresupuesto& img, std::string_view insumos, const TablaCodigos& centros);

  // The record of the first insumo, in file order, linked to the resource; empty when none.
  std::string_view InsumoDeRecurso(std::string_view recurso) const;

  // insumo: its record; centro: the line's centre code, trimmed; cantidad: the resource's
  // quantity times the line's; valor: its share of the line's amount; lugar: a number of
  // the centre code as written and the row, the same whenever both are (from 0, dense),
  // so that a receiver can keep where each share went.
  using Destino = std::function<void(std::string_view insumo, std::string_view centro, double cantidad, double valor,
                                     size_t lugar)>;
  // Every share of a payment record; an annulled payment gives none.
  void Repartir(std::string_view pago, bool manoObra, const Destino& destino) { RepartirCon(pago, manoObra, destino); }
  // The same handing each share straight to any callable of that form.
  template <typename F>
  void RepartirCon(std::string_view pago, bool manoObra, F&& destino);

 private:
  struct FilaRecurso {
    std::string_view insumo;  // empty: no insumo linked to the resource
    double cantidad = 0, costo = 0;
    bool manoObra = false;
  };
  const std::vector<FilaRecurso>& Filas(int64_t item);
  // The rows of the analysis (item or basic one) scaled by factor, sub-analyses opened in
  // turn (one already on the way down is left out), appended to filas.
  void Explotar(int64_t n, bool item, double factor, std::vector<int64_t>* camino, std::vector<FilaRecurso>* filas);
  // What a row takes from a basic resource, found once per code.
  struct RecursoBasico {
    bool existe = false;
    std::string_view insumo;
    double precio = 0;  // the price as the analysis shows it, read back
    bool manoObra = false;
  };
  const RecursoBasico& Recurso(std::string_view codigo);
  MemoriaNumeros dinero_;  // RedondearDinero
  ClavesFijas<9> recursosVistos_;  // trimmed, blank-padded: numbered as in recursos_
  std::vector<RecursoBasico> recursos_;
  // The resource rows of the item a centre is linked to (nullptr when the centre is not in
  // the file) and the first of their places. Kept by the centre's code as the line writes it.
  struct DeCentro {
    const std::vector<FilaRecurso>* filas = nullptr;
    size_t primerLugar = 0;
    double total[2] = {0, 0};  // the rows' costs summed in order: all of them, the labour ones
  };
  const DeCentro& FilasDeCentro(std::string_view centro);
  ClavesFijas<9> centrosVistos_;  // trimmed, blank-padded: numbered as in deCentro_
  std::vector<DeCentro> deCentro_;
  size_t lugares_ = 0;

  const ImagenPresupuesto& img_;
  const TablaCodigos& centros_;
  ClavesFijas<9> vinculos_;  // trimmed, blank-padded: numbered as in insumoDeVinculo_
  std::vector<std::string_view> insumoDeVinculo_;
  std::unordered_map<int64_t, std::vector<FilaRecurso>> filas_;
};

template <typename F>
void RepartoPagos::RepartirCon(std::string_view pago, bool manoObra, F&& destino) {
  constexpr const DisenoRegistro& d = Diseno(TipoRegistro::Pago);
  if (LeerByte(pago, d.Inicio(RegPago::Anulado)) == 'X') return;  // annulled: counts nowhere
  constexpr CampoRegistro kCentro = d.CampoRenglon(1, RegPago::RenglonCentro);
  constexpr CampoRegistro kCantidad = d.CampoRenglon(1, RegPago::RenglonCantidad);
  constexpr CampoRegistro kValor = d.CampoRenglon(1, RegPago::RenglonValorUnitario);
  static_assert(kCentro.largo == 9 && d.CampoRenglon(RegPago::Renglones, RegPago::RenglonCentro).inicio ==
                                          kCentro.inicio + (RegPago::Renglones - 1) * RegPago::LargoRenglon);
  // A whole record: every line's fields lie inside it.
  const bool entero = pago.size() >= size_t(RegPago::InicioRenglones - 1 + RegPago::Renglones * RegPago::LargoRenglon);
  for (int i = 1; i <= RegPago::Renglones; ++i) {
    const int desplazamiento = (i - 1) * RegPago::LargoRenglon;
    const std::string_view centro = CodigoRenglon(pago, entero, size_t(kCentro.inicio - 1 + desplazamiento),
                                                [&] { return d.CampoRenglon(i, RegPago::RenglonCentro); });
    if (centro.empty()) continue;
    const DeCentro& deCentro = FilasDeCentro(centro);
    if (!deCentro.filas) continue;
    const std::vector<FilaRecurso>& filas = *deCentro.filas;
    const double q = NumeroDeCampo(LeerCampo(pago, {kCantidad.inicio + desplazamiento, kCantidad.largo}));
    const double u = NumeroDeCampo(LeerCampo(pago, {kValor.inicio + desplazamiento, kValor.largo}));
    const double monto = q * u;
    const double total = deCentro.total[manoObra ? 1 : 0];
    for (size_t j = 0; j < filas.size(); ++j) {
      const FilaRecurso& f = filas[j];
      if ((manoObra && !f.manoObra) || f.insumo.empty()) continue;
      destino(f.insumo, centro, f.cantidad * q, total > 0 ? f.costo / total * monto : 0, deCentro.primerLugar + j);
    }
  }
}

}  // namespace velmara
