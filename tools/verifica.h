// The frame of the windows that list what a check of the store found: a report window
// whose grid the window fills itself from a work file, with the strip of find, print,
// font and help (and two hidden creation tools). Each such window is this frame
// configured by data: its caption, label, listing number, columns with their heading
// colours, export file, rows and double click.
#pragma once
#include <QString>
#include <functional>
#include <vector>

#include "kernel/avance.h"
#include "reporting/ventana_informe.h"

namespace velmara {

// The colour pair of a heading cell.
enum class ColoresTitulo { Ninguno, Totales, Columnas, TotalesSobreColumnas };

struct ColumnaVerifica {
  QString Titulo;
  ColoresTitulo Colores = ColoresTitulo::Ninguno;
};

struct DefinicionVerifica {
  QString Nombre;            // object name
  QString Caption;
  QString Etiqueta;          // Label1
  int NumeroListado = 0;
  QString ArchivoExportacion;  // in the program folder, e.g. "VERIFICA.TXT"
  std::vector<ColumnaVerifica> Columnas;
  // The columns (from 1) that hold codes: the workbook keeps them as text, zeros and all.
  std::vector<int> ColumnasCodigo;
  // The data rows, in order, each with a text per column; the reading told as its progress.
  std::function<std::vector<std::vector<QString>>(Progreso& avance)> Filas;
  // A double click on data row `fila` of the grid.
  std::function<void(Cuadricula& grilla, int fila)> DobleClick;
};

class Verifica : public VentanaInforme {
  Q_OBJECT
 public:
  explicit Verifica(DefinicionVerifica d, QWidget* padre = nullptr);
  const DefinicionVerifica& DefinicionPropia() const { return propia_; }
  // The report window's load; the label and its line are black on a panel above
  // 10499999 here, white otherwise.
  void CargarVerifica();
  // Button 4: print or export with the work's name and the caption as titles.
  void ImprimirVerificacion();

 protected:
  bool TeclaPropia(QKeyEvent* e) override;
  void DobleClickDatos() override;

 private:
  static DefinicionInforme Definir(const DefinicionVerifica& d, Verifica* v);
  bool Llenar();
  DefinicionVerifica propia_;
};

// Shows the window modeless over the disabled main window; its closing enables the main
// window again. Returns the window (deleted when closed). Its first listing (reading the
// rows, filling the grid) is told to `avance` under the heading "Generando Informe...", with
// the caption given (the task's, on a window that keeps its size), else the window's.
Verifica* MostrarVerifica(DefinicionVerifica d, Progreso* avance = nullptr, const QString& captionAvance = {});

}  // namespace velmara
