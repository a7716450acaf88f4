/*
 * Builds a master window's dialog around its own logic object and opens one by window code,
 * handing the EditorDesdeInforme value read at that moment to both the logic and the showing.
 */
#include "masters/ventana_maestros.h"

#include "kernel/ventanas_datos.h"
#include "platform/ventanas.h"

namespace velmara {

VentanaMaestro::VentanaMaestro(const MiembroMaestro& miembro, QWidget* padre, AperturaVentana apertura)
    : VentanaEditor(std::make_unique<LogicaMaestro>(miembro, apertura), padre) {}

void AbrirVentanaMaestro(int codigo, bool modal) {
  const MiembroMaestro* m = MiembroDeVentana(codigo);
  // A code without a registered row opens nothing.
  if (!m) return;
  const bool desdeInforme = VentanasDatos().EditorDesdeInforme;
  AperturaVentana apertura;
  apertura.DesdeInforme = desdeInforme;
  auto* v = new VentanaMaestro(*m, nullptr, apertura);
  MostrarVentanaEditor(v, modal, desdeInforme);
}

}  // namespace velmara
