// The data of the six store charts: the composition of the cost (goods exits, general
// payments, labour payments) of the project or of one centre, and the representative
// insumos, centres, suppliers and contractors: the largest ones that together make up
// PorcentajeDetallar of the total, the rest in one entry. Each fills EstadoGrafico().Serie
// (empty when the store has nothing to show).
#pragma once

namespace velmara {

// Kinds 1 (unCentro false) and 2 (the centre of EstadoGrafico().CentroElegido).
void DatosComposicionProyectoCentros(bool unCentro);
void DatosInsumosRepresentativos();       // kind 3
void DatosCentrosRepresentativos();       // kind 4
void DatosProveedoresRepresentativos();   // kind 5
void DatosContratistasRepresentativos();  // kind 6

// The detailed cost-centre summary's record (200 bytes): centre code and the three
// amounts charted.
struct RegResumenCentroGrafico {
  static constexpr int Largo = 200;
};

}  // namespace velmara
