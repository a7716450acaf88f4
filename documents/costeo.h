// Costing of goods exits and transfers, first in, first out, and the imputation detail
// <store>.IPD.
//
// Each exit or transfer line is costed first against what is left of the insumo's
// opening balance, then against the lines of the goods entries, then against those of
// the incomes, each in file order. A cursor in the insumo record (the document's code in
// Entrada en Costeo, its source "E" or "I" in the byte after it, the quantity already
// taken in Consumido de la Entrada) remembers where the last walk stopped, so the next
// one resumes there. The cursor only moves forward,
// also when an exit is taken back: re-saving an exit makes its cost drift until the
// next store rebuild puts every cursor back in step with the documents.
//
// The imputation detail keeps, per insumo and cost centre, the quantity and value
// issued to that centre and the quantity requested for it by directed requisitions:
// records of the Imputacion layout, key = insumo code and centre code.
#pragma once
#include <QString>
#include <array>
#include <string>
#include <vector>

#include "documents/contexto_imputacion.h"

namespace velmara {

// Process-wide state of costing: the rebuild sets ReconstruccionEnCurso while it runs;
// exits that find the stock below zero during it are listed in SalidasNoImputadas as
// ("SDA" or "TRA", document code, insumo code).
struct EstadoCosteo {
  bool ReconstruccionEnCurso = false;
  std::vector<std::array<std::string, 3>> SalidasNoImputadas;
};
EstadoCosteo& Costeo();
void ReiniciarCosteo();

inline constexpr int LargoRegistroImputacion = RegImputacion::Largo;

// Costs one exit or transfer line of quantity q > 0 for the insumo record `insumo`
// (whose cursor it moves) and returns the cost C. Units that find no stock cost 0.
double CostearLineaSalida(std::string& insumo, double q, ContextoImputacion& ctx);

// Adds to the imputation detail record of (insumo, centre): kind 1 the requested
// quantity s x q; kind 5 the issued quantity s x q and the value rounded(s x c).
void ImputarDetalle(std::string_view insumo, std::string_view centro, int tipo, double s, double q, double c,
                    ContextoImputacion& ctx);

// Fields of the imputation detail record (its layout: Diseno(TipoRegistro::Imputacion)).
inline constexpr CampoRegistro ImpCantidadSolicitada = CampoDe<TipoRegistro::Imputacion>(RegImputacion::CantidadSolicitada);
inline constexpr CampoRegistro ImpValorSolicitado = CampoDe<TipoRegistro::Imputacion>(RegImputacion::ValorSolicitado);
inline constexpr CampoRegistro ImpCantidadSalidas = CampoDe<TipoRegistro::Imputacion>(RegImputacion::CantidadSalidas);
inline constexpr CampoRegistro ImpValorSalidas = CampoDe<TipoRegistro::Imputacion>(RegImputacion::ValorSalidas);

}  // namespace velmara
