// "RESUMEN DE PAGOS POR CENTROS": per cost centre its budget beside what the general and
// the labour payments of a period paid on it; the paid share can be written as progress
// into the linked budget's schedule ("Aplicar Avances").
#pragma once
#include "reporting/ventana_informe.h"

namespace velmara {

class ResuPagosC : public VentanaInforme {
  Q_OBJECT
 public:
  explicit ResuPagosC(QWidget* padre = nullptr);

  // Form_Load: the period label, the check boxes, "Aplicar Avances" only with a usable
  // linked budget that has its schedule.
  void CargarResumen();
  // The period tool: a new period rebuilds the summary.
  void CambiarPeriodo();
  // "Elegir": the centres marked at byte 299 in the pick list; listed again when a mark changed.
  void ElegirCentros();
  // The paid quantities as progress of the budget's activities, after the user agrees.
  void AplicarAvances();
  // Drill-down: the row's centre alone marked at byte 299, then its history.
  void VerHistorialCentro();

  QCheckBox* chkPGR() { return Casilla(QStringLiteral("chkPGR")); }
  QCheckBox* chkPMO() { return Casilla(QStringLiteral("chkPMO")); }
  QCheckBox* chkMarcados() { return Casilla(QStringLiteral("chkMarcados")); }
  QLabel* lblPeriodo() { return Rotulo(QStringLiteral("lblPeriodo")); }
  bool AvancesHabilitados() const { return avances_; }

 protected:
  bool TeclaPropia(QKeyEvent* e) override;

 private:
  bool avances_ = false;
};

void MostrarVentanaPagosCentros();
ResuPagosC* VentanaPagosCentrosAbierta();

}  // namespace velmara
