// The rules a contract must meet before it is saved: its totals, the check of each field
// (the contractor, the dates, the items, the advance, and each line against the cost
// centre's budget: what is still "pendiente por contratar", the budgeted unit value and,
// for a labour contract, the labour share of the linked budget's item), the whole
// record's check and the repeated centres.
//
// The rules work on the record as the window holds it (14014 bytes, every field at its
// place). They may ask or refuse through the window's box (ContratoEnEdicion::Avisar)
// when told to show messages; silent, a refusal still fails and a question counts as Yes.
#pragma once
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mensajes.h"

namespace velmara {

// Totals of a contract (TotalesRegistro, 11 entries): [0] Total Nominal, [1..8] the
// eight items, [9] the advance, [10] Total Neto. Writes fields 7 and 25.
std::vector<double> CalcularTotalesContrato(std::string& reg);

// The record being edited in the contract window.
struct ContratoEnEdicion {
  std::string Registro;
  std::string Grabado;     // the stored version; empty for a new contract
  bool Ficha = false;      // card or creation view: the line rules run
  bool Creacion = false;   // creation view: the stored version does not count
  std::vector<double> Totales;
  // The window's box for what the rules tell or ask: the button pressed. Empty: nothing
  // is shown and a question is answered No.
  std::function<int(const Aviso& aviso)> Avisar;
};

// The rule of one field (1..515). Without messages nothing is shown and a question counts
// as Yes. recalcular: the totals are computed again where the field counts, and a line
// with no unit value takes its centre's.
bool ValidarCampoContrato(ContratoEnEdicion& c, int campo, bool mostrarMensajes, bool recalcular);

// Every field the view shows (oculto tells the hidden ones), then a Total Nominal above
// zero.
bool VerificarContrato(ContratoEnEdicion& c, bool mostrarMensajes, const std::function<bool(int campo)>& oculto);


// The quantity of the centre over the lines of the stored version.
double CantidadCentroEnContratoGrabado(std::string_view grabado, std::string_view centro);

// The labour percentage (0..100) of a budget item in the linked budget's .IGR; 0 without
// a usable budget, without the file, or for an item it does not hold. A usable budget
// that is damaged (its own files or the .IGR) gives no share: 0, with *dano set to the
// text of the box that names the damaged files (cleared otherwise).
double PorcentajeManoObraPresupuesto(std::string_view item, QString* dano);

}  // namespace velmara
