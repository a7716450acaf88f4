// The windows of the whole-store summaries and their menu entries: "Resumen &General"
// (ResuGral, modal, the nine totals in a fixed grid of painted cells), "Resumen
// Periódico" (ResuPeriodo, modal, a column per month, its own period button) and
// "Resumen de &Insumos" (ResuInsu, modeless, three groupings of the consumption by
// insumo, centre and front). The builders and grid fills are in reports/resumenes.h.
#pragma once
#include "reporting/ventana_informe.h"
#include "reports/resumenes.h"

namespace velmara {

class ResuGral : public VentanaInforme {
  Q_OBJECT
 public:
  explicit ResuGral(QWidget* padre = nullptr);

 protected:
  void DisponerControles() override;
  // No drill-down: a double-click anywhere fits the columns.
  void DobleClickDatos() override { AutoajustarSeleccion(); }
};

class ResuPeriodo : public VentanaInforme {
  Q_OBJECT
 public:
  explicit ResuPeriodo(QWidget* padre = nullptr);
  // "Período de Consulta" (Ctrl+I): a new period, the file rebuilt and shown again.
  void CambiarPeriodo();
  // The last fill (months shown, or the notice of a missing file).
  const GrillaResumenPeriodico& Estado() const { return estado_; }
  QString TextoPeriodo() const;

 protected:
  bool TeclaPropia(QKeyEvent* e) override;
  void DisponerControles() override;
  void TrasListar() override;
  void DobleClickDatos() override { AutoajustarSeleccion(); }

 private:
  bool Llenar();
  GrillaResumenPeriodico estado_;
  bool avisar_ = false;
};

class ResuInsu : public VentanaInforme {
  Q_OBJECT
 public:
  explicit ResuInsu(QWidget* padre = nullptr);

 private:
  bool hayFrentes_ = false;
};

// The menu entries.
void ClickResumenGeneral();
void ClickResumenPeriodico();
void ClickResumenInsumos();

// Connects the three entries of the main window to their handlers.
void RegistrarMenusResumenes();

}  // namespace velmara
