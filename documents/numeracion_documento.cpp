/*
 * Proposes a document code by scanning the index for the highest number and formatting the one
 * after it, or else by trying numbers upward until one is not found. The index is only read, so a
 * code stays on offer until the caller registers it.
 */
#include "documents/numeracion_documento.h"

#include <cmath>

#include "kernel/maestros_otro_almacen.h"
#include "kernel/numeros.h"

namespace velmara {
namespace {

constexpr int kLargoNumero = 9;

bool EnUso(const IndiceCodigos& indice, const std::string& codigo) { return IndiceBuscarCodigo(indice, codigo, 0) > 0; }

}  // namespace

std::string NumeroDocumento(std::string_view prefijo, int64_t n) {
  const int cifras = kLargoNumero - int(prefijo.size());
  if (cifras <= 0 || n < 0) return {};
  std::string numero = std::to_string(n);
  // With "SOL" six digits remain: 10 gives "SOL000010", 1000000 gives empty.
  if (int(numero.size()) > cifras) return {};
  return std::string(prefijo) + std::string(size_t(cifras) - numero.size(), '0') + numero;
}

std::string ObtenerSiguienteNumeroDocumento(std::string_view prefijo, const IndiceCodigos& indice) {
  const size_t l = prefijo.size();
  if (l < size_t(kLargoNumero)) {
    double maximo = 0;
    for (NumeroRegistro i = 1; i <= indice.Capacidad(); ++i) {
      const double v = ValorInicial(indice.Ranura(i).substr(l));
      if (v > maximo) maximo = v;
    }
    // Below this bound a double holds whole numbers exactly and llround cannot overflow; an empty
    // index gives 1.
    if (maximo < 1e15) {
      const std::string siguiente = NumeroDocumento(prefijo, std::llround(maximo) + 1);
      if (!siguiente.empty()) return siguiente;
    }
  }
  // The numbers of the prefix's width are used up at the top: the first gap from 1.
  return ObtenerNumeroLibreDesde(prefijo, 1, indice);
}

std::string ObtenerNumeroLibreDesde(std::string_view prefijo, int64_t inicio, const IndiceCodigos& indice) {
  for (int64_t n = std::max<int64_t>(inicio, 1);; ++n) {
    const std::string codigo = NumeroDocumento(prefijo, n);
    // This ends the loop: for a three-character prefix, after 999999.
    if (codigo.empty()) break;
    if (!EnUso(indice, codigo)) return codigo;
  }
  AvisarSinCodigos();
  return {};
}

}  // namespace velmara
