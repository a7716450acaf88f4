// The usage log of the program (the stores opened, saved and deleted on this computer)
// as a read-only report grid, modal over the main window: "Log de Uso" with all six
// columns, or "Historial de Archivos" with the first four. The user copies a path or the
// table, finds, prints or exports, and picks a row's store, which the caller then opens.
#pragma once
#include <QString>

#include "reporting/ventana_informe.h"

namespace velmara {

class Huso : public VentanaInforme {
  Q_OBJECT
 public:
  // modo: CicloAlmacen().ModoLogUso (1 the usage log, 0 the file history).
  explicit Huso(int modo, QWidget* padre = nullptr);

  // The log read into the grid (also by the window's loading).
  bool LlenarLog();
  // The strip's actions, callable without clicking.
  void AbrirProyecto();
  void CopiarRuta();
  void CopiarTabla();
  void ImprimirLog();

 protected:
  bool TeclaPropia(QKeyEvent* e) override;

 private:
  QString RutaFila() const;
  int modo_;
};

// Shows the window modally, filled from the usage log, with the mode of
// CicloAlmacen().ModoLogUso. Afterwards Almacen().AlmacenElegido holds the store picked,
// or is empty.
void MostrarHuso();

}  // namespace velmara
