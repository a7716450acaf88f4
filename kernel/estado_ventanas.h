// The remembered view of every data window (window codes 1 to 17): a window restores
// its view from its entry when it opens and stores it back when it closes. Reset
// whenever another store (or an empty one) becomes current.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace velmara {

struct VistaVentana {
  int Modo = 0;                // view mode
  int32_t PrimerRegistro = 1;  // first record shown
  int32_t RegistroActual = 1;  // current record
  int LineaActual = 1;         // current line (or column)
  int32_t QuintoValor = 0;     // only the contracts window (code 5) uses it
};

class TablaEstadoVentanas {
 public:
  static constexpr int NumeroVentanas = 17;
  static constexpr int CodigoContratos = 5;
  // Number of values of the whole table, in file order: four per window, five for contracts.
  static constexpr int NumeroValores = NumeroVentanas * 4 + 1;

  // Entry of window code 1..17 (a code out of range is a programming error).
  VistaVentana& operator[](int codigo);
  const VistaVentana& operator[](int codigo) const;

  // The 69 values in order: per window mode, first record, current record, current
  // line, and after the contracts entry its fifth value.
  std::vector<int32_t> Valores() const;
  // Takes the values back in the same order; false (table unchanged) when their
  // number is not NumeroValores.
  bool FijarValores(const std::vector<int32_t>& valores);

 private:
  std::array<VistaVentana, NumeroVentanas> entradas_{};
};

// The one table of this process.
TablaEstadoVentanas& EstadoVentanas();

// Every entry back to the defaults of a fresh store: codes 1-4 and 6-9 in view 0,
// contracts and the document and payment windows (10-17) in view 2; first record,
// current record and line 1; the contracts' fifth value 1.
void ReiniciarEstadoVentanas();

}  // namespace velmara
