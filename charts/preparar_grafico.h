// The eleven chart kinds: their captions, defaults and builders, the preparation that
// turns a builder's result into the chart data, and the drawing of the prepared data in
// the chosen style, as numbers. The chart window and the menu entry call these; tests
// call them without any window.
#pragma once
#include <QString>
#include <vector>

#include "charts/dibujo_grafico.h"

namespace velmara {

// "Composición del Costo Total" ... "Valor Ganado".
QString CaptionGrafico(int tipo);
// The kinds drawn for one centre of the window's list: 2, 8 and 10.
bool GraficoPorCentro(int tipo);
// The styles a kind offers (the options dialog leaves them enabled).
bool EstiloPermitido(int tipo, int estilo);

struct ResultadoPreparacion {
  bool existiaOpciones = false;
  // More than 200 categories: only the first 200 are charted.
  bool demasiados = false;
  // A budget chart of a linked budget that is damaged: the text of the box that names the
  // damaged files. The chart then holds no data and no data file is written.
  QString presupuestoDanado;
};
// Reads the kind's options, runs its builder, sets its defaults, copies the result into
// EstadoGrafico().Datos, writes the data file and keeps the data's extremes.
ResultadoPreparacion PrepararDatosGrafico();

// The entries of the window's centre list: the name of every centre (trimmed, lower case
// with the first letter upper), with its record number.
struct EntradaCentroGrafico {
  QString nombre;
  int registro = 0;
};
std::vector<EntradaCentroGrafico> ListaCentrosGrafico();

// The description of the current kind and style for a target of that size, and the
// drawing as numbers; a style that the kind does not draw gives an empty drawing.
DescripcionDibujo DescripcionGrafico(double anchoCaja, double altoCaja);
GraficoCalculado CalcularGrafico(const DescripcionDibujo& dd, const MedidorFuente& medidor);

// The largest margin (cm), horizontal (eje 0) or vertical (1), with which the current
// chart drawn in a box of that size still shows its figure (the bars' area, the pie or the
// ring at least kFiguraMinimaGrafico pixels across), the other margin as the options hold
// it. Below 0 when not even a margin of 0 leaves that room.
inline constexpr double kFiguraMinimaGrafico = 20;
double MayorMargenGrafico(int eje, double anchoCaja, double altoCaja, const MedidorFuente& medidor);

// The chart's data as text: per category its label, a tab, its first value (a blank
// before a positive number) and a carriage return.
QString TextoDatosGrafico();

}  // namespace velmara
