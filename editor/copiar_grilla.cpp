// The editor's whole file copied into a grid, for the list's print and export.
#include <QFont>
#include <QFontMetrics>
#include <algorithm>

#include "editor/modelo_editor.h"
#include "editor/tipos_campo.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"
#include "platform/cuadricula.h"
#include "platform/medida_texto.h"

namespace velmara {

void ModeloEditor::CopiarTablaEnGrilla(Cuadricula& grilla) {
  const int n = NumColumnas();
  int filas = FilasTitulo + NumRegistros, columnas = ColumnasFijas + n;
  if (filas == FilasTitulo) ++filas;
  if (columnas == ColumnasFijas) ++columnas;
  grilla.IniciarLote();
  grilla.Rows(filas);
  grilla.Cols(columnas);
  grilla.FixedRows(FilasTitulo);
  grilla.FixedCols(ColumnasFijas);
  for (int i = 1; i <= n; ++i) {
    grilla.ColAlignment(i - 1, AlineacionColumna(i));
    grilla.FixedAlignment(i - 1, AlineacionColumna(i));
  }
  for (int k = 1; k <= FilasTitulo; ++k)
    for (int i = 1; i <= n; ++i) grilla.TextMatrix(k - 1, ColumnasFijas + i - 1, Col(i).Titulo(k));
  // The records in blocks, one read each.
  constexpr int32_t kBloque = 512;
  std::string lote;
  for (int32_t desde = 1; desde <= NumRegistros; desde += kBloque) {
    const int32_t cuantos = std::min(kBloque, NumRegistros - desde + 1);
    if (!archivo_.Abierto() || !archivo_.LeerVarios(desde, cuantos, &lote)) break;
    for (int32_t j = 0; j < cuantos; ++j) {
      const std::string_view reg(lote.data() + size_t(j) * size_t(LargoRegistroActual), size_t(LargoRegistroActual));
      for (int i = 1; i <= n; ++i) {
        const std::string_view campo = RecortarEspacios(LeerCampo(reg, {Col(i).InicioCampo, Col(i).LargoCampo}));
        grilla.FijarTextoCelda(FilasTitulo + desde + j - 1, ColumnasFijas + i - 1, TextoParaGrilla(campo, Col(i).Formato));
      }
    }
  }
  grilla.FontName(FuenteEditor);
  grilla.FontSize(TamanoFuenteEditor);
  grilla.FontBold(NegrillaEditor);
  // Each column as wide as its widest text with a blank on either side; the caption rows
  // measured bold, as they print, so that no caption is cut on paper.
  const QFontMetrics& fm = Metricas(1);
  const QFontMetrics& negrita = Metricas(3);
  for (int c = 0; c < grilla.Cols(); ++c) {
    int ancho = 0;
    for (int f = 0; f < grilla.Rows(); ++f) {
      const std::string_view t = grilla.TextoCelda(f, c);
      const QFontMetrics& m = f < FilasTitulo ? negrita : fm;
      if (!t.empty()) ancho = std::max(ancho, m.horizontalAdvance(QLatin1Char(' ') + DeCp1252(t) + QLatin1Char(' ')));
    }
    grilla.ColWidth(c, ancho * kTwipsPorPixel);
  }
  grilla.TerminarLote();
}

}  // namespace velmara
