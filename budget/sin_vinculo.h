// The insumos and cost centres of the store that no budget record is linked to: the work
// file of the window of unlinked elements (<store>.DSV, rebuilt on each request).
#pragma once
#include <QString>

namespace velmara {

// A record of the work file: code (1/9), kind "INSUMO" or "CENTRO" (11/10), 30 bytes.
struct RegSinVinculo {
  static constexpr int Largo = 30;
  static constexpr int InicioCodigo = 1, LargoCodigo = 9;
  static constexpr int InicioTipo = 11, LargoTipo = 10;
};

// Every insumo and every centre whose Vínculo is blank, whatever its mark, centres before
// insumos, each group by code. Returns the text the user is to be told when the file could
// not be written (the sort tells the user itself); empty when all went well.
QString GenerarElementosSinVinculo();

}  // namespace velmara
