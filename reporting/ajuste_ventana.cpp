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

namespace velmara {

int AjustarVentanaInforme(QWidget& ventana, QWidget* franja, VistaCuadricula& vista, int minimo) {
  PunteroEspera espera;
  Cuadricula& g = vista.Grilla();
  int ancho = 2;
  for (int c = 0; c < g.Cols(); ++c) ancho += g.ColWidth(c) / kTwipsPorPixel + 1;
  const QScreen* pantalla = ventana.screen() ? ventana.screen() : QGuiApplication::primaryScreen();
  const QRect util = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 1280, 800);
  // The window with its title bar and borders stays inside the usable area of the screen.
  const QMargins marco = MarcoVentana(ventana);
  const int marcoAlto = marco.top() + marco.bottom();
  const int marcoAncho = marco.left() + marco.right();
  const int altoFranja = franja ? franja->height() : 0;
  const int disponible = std::max(0, util.height() - marcoAlto - altoFranja);
  const int altoFila = QFontMetrics(vista.font()).height() + 3;
  const int caben = std::max(0, (disponible - 2) / altoFila);
  const int alto = 2 + caben * altoFila;
  int mostradas = g.Rows();
  if (g.Rows() > caben) {
    ancho += QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    mostradas = caben;
  }
  vista.setGeometry(0, std::max(0, altoFranja - 1), ancho, alto);
  if (g.Rows() > g.FixedRows() && g.Cols() > g.FixedCols()) {
    g.Row(g.FixedRows());
    g.Col(g.FixedCols());
    g.Seleccionar(g.FixedRows(), g.FixedCols(), g.FixedRows(), g.FixedCols());
  }
  const int anchoVentana = std::min(util.width(), marcoAncho + std::max(minimo, ancho));
  ventana.resize(anchoVentana - marcoAncho, alto + altoFranja);
  if (vista.width() > ventana.width()) vista.resize(ventana.width(), vista.height());
  return mostradas;
}

}  // namespace velmara
