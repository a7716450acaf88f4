#include "reporting/ajuste_ventana.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include "kernel/avance.h"
#include "platform/cuadricula_vista.h"
#include "platform/entorno_ventanas.h"
#include "platform/medida_texto.h"
#include "platform/medidas_ventana.h"

namespace velmara {

MedidasInforme CalcularMedidasInforme(const EntradaMedidasInforme& e) {
  MedidasInforme m;
  const int marcoAlto = e.marco.top() + e.marco.bottom();
  const int marcoAncho = e.marco.left() + e.marco.right();
  const int disponible = std::max(0, e.util.height() - marcoAlto - e.altoFranja);
  const int altoFila = std::max(1, e.altoFila);
  const int caben = std::max(0, (disponible - 2) / altoFila);
  const int alto = 2 + caben * altoFila;
  int ancho = e.anchoGrilla;
  m.mostradas = e.filas;
  if (e.filas > caben) {
    ancho += e.anchoBarra;
    m.mostradas = caben;
  }
  m.grilla = QRect(0, std::max(0, e.altoFranja - 1), ancho, alto);
  const int anchoVentana = std::min(e.util.width(), marcoAncho + std::max(e.minimo, ancho));
  // The grid's first line lies on the strip's last one; the window ends where the grid does,
  // as the window measures itself before it is first shown.
  m.ventana = QSize(anchoVentana - marcoAncho, m.grilla.top() + alto);
  if (m.grilla.width() > m.ventana.width()) m.grilla.setWidth(m.ventana.width());
  return m;
}

int AjustarVentanaInforme(QWidget& ventana, QWidget* franja, VistaCuadricula& vista, int minimo) {
  PunteroEspera espera;
  Cuadricula& g = vista.Grilla();
  EntradaMedidasInforme e;
  e.anchoGrilla = 2;
  for (int c = 0; c < g.Cols(); ++c) e.anchoGrilla += g.ColWidth(c) / kTwipsPorPixel + 1;
  const QScreen* pantalla = ventana.screen() ? ventana.screen() : QGuiApplication::primaryScreen();
  e.util = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 1280, 800);
  // The window with its title bar and borders stays inside the usable area of the screen,
  // and every listing measures them alike, so that a window shown keeps its size.
  e.marco = MarcoVentanaEstable(ventana);
  e.altoFranja = franja ? franja->height() : 0;
  e.filas = g.Rows();
  e.altoFila = QFontMetrics(vista.font()).height() + 3;
  e.anchoBarra = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  e.minimo = minimo;
  const MedidasInforme m = CalcularMedidasInforme(e);
  vista.setGeometry(m.grilla);
  if (g.Rows() > g.FixedRows() && g.Cols() > g.FixedCols()) {
    g.Row(g.FixedRows());
    g.Col(g.FixedCols());
    g.Seleccionar(g.FixedRows(), g.FixedCols(), g.FixedRows(), g.FixedCols());
  }
  ventana.resize(m.ventana);
  return m.mostradas;
}

}  // namespace velmara
