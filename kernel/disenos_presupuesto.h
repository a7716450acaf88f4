// Record layouts of a budget's fixed-length files, known at compile time. The budget files
// are shared with the budgeting program that writes them too: readers take the records as
// they stand and writers change only their own fields, every other byte stays as read.
#pragma once
#include <array>

#include "kernel/disenos.h"

namespace velmara {

// A resource (.REC, 255 bytes; 155 in budgets of version 1.0).
struct RegRecursoBasico {
  static constexpr int Largo = 255;
  static constexpr int LargoVersion10 = 155;
  static constexpr int NumeroCampos = 9;
  static constexpr CampoRegistro Codigo{1, 9};
  static constexpr CampoRegistro Descripcion{11, 90};
  static constexpr CampoRegistro Unidad{101, 6};
  static constexpr CampoRegistro Clase{107, 3};
  static constexpr CampoRegistro Clasificacion{110, 8};
  static constexpr CampoRegistro Precio{118, 12};
  static constexpr CampoRegistro FechaPrecio{130, 10};
  static constexpr CampoRegistro CantidadObra{140, 12};
  static constexpr CampoRegistro Libre{152, 5};
  static constexpr int PosMarcaCosteo = 254;  // "M": reached by the last marking costing
  // Field k (1..9) in table order.
  static constexpr std::array<CampoRegistro, NumeroCampos + 1> Campos{
      CampoRegistro{}, Codigo, Descripcion, Unidad, Clase, Clasificacion, Precio, FechaPrecio, CantidadObra, Libre};
};
// The store's rebuild reads the same records for the prices of insumos without an opening value.
using RegRecursoPresupuesto = RegRecursoBasico;

// An analysis (.APU) or an item or chapter (.ITM): 15 header fields, 22 component lines of
// 118 bytes from byte 209, and a trailer of flags. 147 fields: header 1..15, component j's
// field k is 15 + 6 (j - 1) + k.
struct RegAnalisisBasico {
  static constexpr int Largo = 2815;
  static constexpr int NumeroCampos = 147;
  static constexpr int NumeroComponentes = 22;
  static constexpr int PrimerCampoComponente = 16;
  static constexpr int InicioComponentes = 209;
  static constexpr int LongitudComponente = 118;
  static constexpr std::array<int, 6> LargoCamposComponente{9, 90, 10, 6, 1, 1};

  static constexpr CampoRegistro Codigo{1, 9};
  static constexpr CampoRegistro NumeroItem{11, 9};
  static constexpr CampoRegistro Descripcion{21, 90};
  static constexpr CampoRegistro Unidad{111, 6};
  static constexpr CampoRegistro Cantidad{117, 10};
  static constexpr CampoRegistro Clase{127, 3};
  static constexpr CampoRegistro ClasificacionAnalisis{130, 8};
  static constexpr CampoRegistro Libre8{138, 10};
  static constexpr CampoRegistro ClasificacionItem{148, 8};
  static constexpr CampoRegistro Actividad{158, 9};
  static constexpr CampoRegistro Participacion{168, 6};
  static constexpr CampoRegistro Libre12{174, 9};
  static constexpr CampoRegistro Nivel{184, 1};
  static constexpr CampoRegistro PrecioUnitario{185, 12};
  static constexpr CampoRegistro Total{197, 12};

  static constexpr int PosCosteoEnCurso = 2811;  // "C" while its costing runs
  static constexpr int PosCosteado = 2813;       // "M" once costing priced it
  static constexpr int PosMarcaCosteo = 2814;    // "M": reached by the last marking costing

  // Fields of a component line.
  enum CampoComponente : int { CodigoComp = 1, DescripcionComp, CantidadComp, Desperdicio, TipoLinea, TipoCodigo };

  // Start of component line j (1..22).
  static constexpr int InicioComponente(int j) { return InicioComponentes + LongitudComponente * (j - 1); }
  // Field k (1..6) of component line j: one blank between the code and the description.
  static constexpr CampoRegistro Componente(int j, int k) {
    int s = InicioComponente(j);
    for (int i = 1; i < k; ++i) s += LargoCamposComponente[size_t(i - 1)] + (i == 1 ? 1 : 0);
    return {s, LargoCamposComponente[size_t(k - 1)]};
  }
  // Field n (1..147) of the whole table.
  static constexpr CampoRegistro Campo(int n) {
    constexpr CampoRegistro encabezado[] = {Codigo,  NumeroItem,        Descripcion, Unidad,       Cantidad,
                                            Clase,   ClasificacionAnalisis, Libre8,  ClasificacionItem, Actividad,
                                            Participacion, Libre12, Nivel, PrecioUnitario, Total};
    if (n >= 1 && n < PrimerCampoComponente) return encabezado[n - 1];
    if (n < PrimerCampoComponente || n > NumeroCampos) return {};
    const int m = n - PrimerCampoComponente;
    return Componente(m / 6 + 1, m % 6 + 1);
  }
};
// Items and chapters share the analyses' layout.
using RegItemPresupuesto = RegAnalisisBasico;

static_assert(RegAnalisisBasico::Componente(1, 2).inicio == 219);
static_assert(RegAnalisisBasico::Componente(22, 6).inicio == 2804);
static_assert(RegAnalisisBasico::Campo(16 + 6 * 21).inicio == 209 + 118 * 21);

// A schedule activity (.ACT, 180 bytes; 120 in budgets of version 1.0).
struct RegActividad {
  static constexpr int Largo = 180;
  static constexpr int LargoVersion10 = 120;
  static constexpr int NumeroCampos = 11;
  static constexpr CampoRegistro Codigo{1, 9};
  static constexpr CampoRegistro Nombre{11, 90};
  static constexpr CampoRegistro Inicio{101, 4};
  static constexpr CampoRegistro Duracion{105, 4};
  static constexpr CampoRegistro Avance{109, 12};
  static constexpr CampoRegistro Cuadrillas{121, 3};
  static constexpr CampoRegistro Valor{127, 12};
  static constexpr CampoRegistro Cantidad{139, 12};
  static constexpr CampoRegistro ValorDirecto{151, 12};
  static constexpr CampoRegistro DiasManoObra{163, 12};
  static constexpr CampoRegistro Libre11{175, 4};
  static constexpr std::array<CampoRegistro, NumeroCampos + 1> Campos{
      CampoRegistro{}, Codigo, Nombre, Inicio, Duracion, Avance, Cuadrillas, Valor, Cantidad, ValorDirecto,
      DiasManoObra, Libre11};
  // The nine fields of a version 1.0 record and the fields they become.
  static constexpr std::array<CampoRegistro, 9> CamposVersion10{
      CampoRegistro{1, 9}, {11, 30}, {41, 4}, {45, 4}, {49, 12}, {67, 12}, {79, 12}, {91, 12}, {103, 12}};
  static constexpr std::array<int, 9> DestinoVersion10{1, 2, 3, 4, 5, 7, 8, 9, 10};
};

// Fronts (.FRN) and factors (.FCP): only the key is used.
struct RegFrente {
  static constexpr int Largo = 45;
};
struct RegFactor {
  static constexpr int Largo = 200;
};

// Durations worked out from labour and equipment yields (.DUR, 128 bytes, numbers left-aligned).
struct RegDuracion {
  static constexpr int Largo = 128;
  static constexpr CampoRegistro Actividad{1, 9};
  static constexpr CampoRegistro Item{11, 9};
  static constexpr CampoRegistro Unidad{21, 6};
  static constexpr CampoRegistro Cantidad{27, 12};
  static constexpr CampoRegistro Cuadrillas{39, 3};
  static constexpr CampoRegistro ManoObraUnidad{42, 12};
  static constexpr CampoRegistro UnidadManoObra{54, 6};
  static constexpr CampoRegistro DuracionManoObra{60, 12};
  static constexpr CampoRegistro EquipoUnidad{72, 12};
  static constexpr CampoRegistro UnidadEquipo{84, 6};
  static constexpr CampoRegistro DuracionEquipo{90, 12};
  static constexpr CampoRegistro DiasAgregados{102, 12};
};

}  // namespace velmara
