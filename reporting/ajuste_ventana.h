// Sizing a report window to its grid and the screen.
#pragma once
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace velmara {

class VistaCuadricula;

// Sizes and places the grid under the strip and the window around them; the current
// cell becomes the first data cell. Returns the number of data rows shown, which the
// window keeps for its find command. minimo: the window's least width in pixels.
int AjustarVentanaInforme(QWidget& ventana, QWidget* franja, VistaCuadricula& grilla, int minimo);

// The measures behind it, without widgets. util: the usable area of the screen; marco:
// the title bar and borders the window is sized for; anchoGrilla: the grid's columns
// with their lines; anchoBarra: a vertical scroll bar.
struct EntradaMedidasInforme {
  QRect util;
  QMargins marco;
  int altoFranja = 0;
  int anchoGrilla = 0;
  int filas = 0;
  int altoFila = 1;
  int anchoBarra = 0;
  int minimo = 0;
};
struct MedidasInforme {
  QRect grilla;   // inside the window
  QSize ventana;  // the inner size, frame excluded
  int mostradas = 0;
};
MedidasInforme CalcularMedidasInforme(const EntradaMedidasInforme& e);

}  // namespace velmara
