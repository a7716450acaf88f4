// "RESUMEN DE CENTROS DE COSTOS": the cost-centre summary by centres or by fronts,
// summarised or detailed, the consumption in one column or by kind, all centres or the
// ones the user chose.
#pragma once
#include "reporting/ventana_informe.h"

namespace velmara {

class ResuCentros : public VentanaInforme {
  Q_OBJECT
 public:
  explicit ResuCentros(QWidget* padre = nullptr);

  // Form_Load: the cut-off label, "&Detallado " only where the store has fronts.
  void CargarResumen();
  // "Elegir": the centres marked at byte 299 in the pick list; listed again when a mark changed.
  void ElegirCentros();

  // Drill-down: the row's centre alone marked at byte 299, then its history; a row
  // without unit (a front) is refused.
  void VerHistorialCentro();

  QCheckBox* chkDetallado() { return Casilla(QStringLiteral("chkDetallado")); }
  QCheckBox* chkDiscriminado() { return Casilla(QStringLiteral("chkDiscriminado")); }
  QCheckBox* chkMarcados() { return Casilla(QStringLiteral("chkMarcados")); }
  QLabel* lblPeriodo() { return Rotulo(QStringLiteral("lblPeriodo")); }

 protected:
  bool TeclaPropia(QKeyEvent* e) override;

 private:
  bool hayFrentes_ = false;
};

void MostrarVentanaResumenCentros();

// Opens the history of the centre whose code stands in column 0 of the row; the word tells
// the history which window to come back to.
void AbrirHistorialCentroFila(const Cuadricula& grilla, int fila, const QString& palabra);
ResuCentros* VentanaResumenCentrosAbierta();

}  // namespace velmara
