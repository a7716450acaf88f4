// The card's lines of a contract or a payment: rearranged in memory, written by the
// window's ordinary save.
#include <QString>

#include "contracts/celdas_registro.h"
#include "contracts/ventanas/ventana_registro.h"
#include "kernel/disenos.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "platform/mensajes.h"

namespace velmara {

// RenglonCeldas gives a one-based row, hence the minus 1 before indexing CeldasEditor. The card
// always works on row 1.
RenglonesFicha LogicaVentanaRegistro::Renglones() {
  ModeloEditor& e = Editor();
  return RenglonesFicha({CampoInicioRenglones(familia_), RenglonesRegistro, CamposPorRenglon},
                        e.CeldasEditor[size_t(e.RenglonCeldas(1) - 1)]);
}

// Answers the one-based line holding the current column, or 0 when that column lies outside the
// visible lines' fields. If lines began at field 20 with five fields each, column 27 would give
// (27 - 20) / 5 + 1 = 2.
int LogicaVentanaRegistro::RenglonActual() {
  ModeloEditor& e = Editor();
  e.RangoRenglonesVisibles();
  const int f = e.ColumnaActual;
  if (f < e.PrimerCampoVisible || f > e.UltimoCampoVisible) return 0;
  return (f - CampoInicioRenglones(familia_)) / CamposPorRenglon + 1;
}

void LogicaVentanaRegistro::RedibujarRenglones() {
  ModeloEditor& e = Editor();
  e.RefrescarEditor(0);
  e.UbicarCajaEdicion();
}

GanchosRenglones LogicaVentanaRegistro::GanchosLineasRegistro() {
  GanchosRenglones g = GanchosLineas();
  g.Renglones = [this] { return Renglones(); };
  g.RenglonActual = [this] { return RenglonActual(); };
  g.CalcularTotales = [this] {
    if (dibujo_) dibujo_->CalcularTotales();
  };
  g.Redibujar = [this] { RedibujarRenglones(); };
  g.PreguntaOrdenar = Contratos() ? QStringLiteral("En realidad desea ordenar alfabéticamente\rlas actividades del Contrato?\r")
                                  : QStringLiteral("En realidad desea ordenar alfabéticamente\rlas actividades del Pago?\r");
  g.TituloOrdenar = QStringLiteral("Ordenar las Actividades");
  return g;
}

void LogicaVentanaRegistro::PreciosRefrescar() {
  ModeloEditor& e = Editor();
  if (SinFicha()) return;
  RenglonesFicha r = Renglones();
  const CampoRegistro valorU = Diseno(TipoRegistro::Centro).Campo(RegCentro::ValorUnitario);
  for (int k = 1; k <= RenglonesRegistro; ++k) {
    const std::string codigo(RecortarEspacios(r.Campo(k, 1)));
    // Only lines with a code and no value yet are filled, so a price already typed stays as it is.
    if (codigo.empty() || ValorCelda(RecortarEspacios(r.Campo(k, 4))) != 0) continue;
    const int64_t n = IndiceBuscarCodigo(IndicesAlmacen().IndiceCentros, codigo);
    std::string centro;
    // A code missing from the centres' index, or a record that can't be read, leaves its line
    // untouched and the loop goes on.
    if (n <= 0 || !LeerRegistro(RutasAlmacen().RutaCentros, RegCentro::Largo, n, &centro)) continue;
    r.Campo(k, 4) = std::string(LeerCampoRecortado(centro, valorU));
    // Set only once some line was filled, so a pass that finds nothing to fill doesn't itself mark
    // the card as changed.
    e.CambiosPendientes = true;
  }
  RedibujarRenglones();
}

}  // namespace velmara
