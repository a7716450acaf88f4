// "RESUMEN DE PAGOS": per contractor what general and labour payments paid up to the
// cut-off date, with advances and amortisations, by payment class or by contractor.
#pragma once
#include <QTemporaryFile>

#include "reporting/ventana_informe.h"

namespace velmara {

class ResuPagosK : public VentanaInforme {
  Q_OBJECT
 public:
  explicit ResuPagosK(QWidget* padre = nullptr);

  // Form_Load: the cut-off label, then the listing by class.
  void CargarResumen();
  // Drill-down (by class only): the contractor's supplier record, for who may open suppliers.
  void VerContratista();

  QLabel* lblPeriodo() { return Rotulo(QStringLiteral("lblPeriodo")); }
  // The window's own copy of the summary (removed with the window).
  QString RutaCopia() const { return copia_.fileName(); }

 private:
  QTemporaryFile copia_;
};

void MostrarVentanaPagosContratistas();
ResuPagosK* VentanaPagosContratistasAbierta();

}  // namespace velmara
