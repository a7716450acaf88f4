// Master-wide rewrites started from the insumo and cost-centre windows: a unit change
// carried through every document that uses the record, and the centres' descriptions
// copied into contracts and payments. Before rewriting documents, contracts or payments
// they check that no other user holds any process of the store and hold the whole-store
// lock while they write; each writes every file or none.
#pragma once
#include <QString>
#include <functional>
#include <string>

#include "masters/base_datos.h"

namespace velmara {

// What the transformation dialog shows and gives back.
struct DialogoTransformacion {
  QString Titulo;       // "Transformar Insumo [" + code + "]"
  QString TextoValor;   // caption of the value check box
  std::string UnidadActual;
};
struct OpcionesTransformacion {
  std::string UnidadRequerida;
  double FactorConversion = 1;
  bool TransformarCantidad = false;
  bool TransformarValor = false;
  bool AfectarDocumentos = false;
};
// Shows the dialog over the given options (the required unit and the factor preset, the
// three check boxes as the user left them); false when cancelled.
using PedirOpcionesTransformacion = std::function<bool(const DialogoTransformacion&, OpcionesTransformacion*)>;

// The check boxes as the user left them last time.
OpcionesTransformacion& UltimasOpcionesTransformacion();

// The insumo or centre of the editor's current row takes the new unit; on request its
// quantities are divided by the factor and its prices multiplied by it, and every
// document line (insumos: the six document files; centres: contracts and both payment
// files) that names it keeps its value with the new unit. Nothing happens in the
// creation view, when the dialog is cancelled or the user declines. The caller saves the
// pending page first and calls only when that save succeeded.
void TransformarInsumo(AnfitrionMaestro& anfitrion, const PedirOpcionesTransformacion& pedir);
void TransformarCentro(AnfitrionMaestro& anfitrion, const PedirOpcionesTransformacion& pedir);

// The range dialog of the description copy; returns 1 (the marked records), 2 (all
// records) or 0 (cancelled).
struct DialogoRango {
  QString Titulo;
  QString Opcion1;
  QString Opcion2;
};
using PedirRangoDescripcion = std::function<int(const DialogoRango&)>;

// Copies the descriptions of the chosen centres (card view: the one shown; table view:
// the marked ones or all of them, as the range dialog says) into every contract, labour
// payment and general payment line that names them.
void ActualizarDescripcionCentros(AnfitrionMaestro& anfitrion, const PedirRangoDescripcion& pedirRango);

}  // namespace velmara
