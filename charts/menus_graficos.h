// The "&Gráficos" menu of the main window and the chart window's public operations: the
// entry checks the rights and what the chart needs, asks about the budget's refresh and
// the period, and opens the chart window; PrepararGrafico computes the chart of the
// current kind, RefrescarGrafico draws it again, RestaurarOpciones returns it to its
// defaults. All of them can be called by tests without a window shown.
#pragma once
#include <functional>

class QWidget;

namespace velmara {

// The handler of entry `indice` (0, 1, 3 to 6, 8 to 12) of "&Gráficos".
void mnuInformeGrafico_Click(int indice);

// Computes the data of EstadoGrafico().TipoGrafico ("Hay demasiados datos en el gráfico" above
// 200 categories, the first 200 kept; a budget chart of a damaged budget names its damaged
// files and draws no figure). `ventana`: the window the message belongs to.
void PrepararGrafico(QWidget* ventana = nullptr);
// Draws the prepared data again on the chart window, when it is open.
void RefrescarGrafico();
// Asks, deletes the options file, prepares and draws again; nothing without a file.
void RestaurarOpciones(QWidget* ventana = nullptr);

// What the entry calls to show the chart window (tests replace it).
struct ServiciosGraficos {
  std::function<void()> MostrarVentanaGraficos;
};
ServiciosGraficos& ServiciosGrafico();

// Plugs the eleven entries into the main window.
void RegistrarMenusGraficos();

}  // namespace velmara
