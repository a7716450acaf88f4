// A row's texts written at once, as the report engine writes them, and the aspect the
// screen and the printed page give a cell.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/cuadricula.h"

namespace velmara {
namespace {

struct Avisos : Cuadricula::Observador {
  void AntesDeCambiarEstructura() override {}
  void EstructuraCambiada() override {}
  void CeldasCambiadas(int f1, int c1, int f2, int c2) override { celdas.push_back({f1, c1, f2, c2}); }
  void VistaCambiada() override {}
  std::vector<std::array<int, 4>> celdas;
};

TEST(CuadriculaFilasTest, TextosDeUnaFilaDeUnaVez) {
  Cuadricula g;
  g.Rows(3);
  g.Cols(4);
  Avisos avisos;
  g.FijarObservador(&avisos);
  const uint32_t largos[] = {3, 0, 5, 2};
  // A new row: every cell, one notice for the row.
  g.FijarTextosFila(1, 0, "unodos\xF1" "ofin", largos, 4);
  EXPECT_EQ(g.TextoCelda(1, 0), "uno");
  EXPECT_EQ(g.TextoCelda(1, 1), "");
  EXPECT_EQ(g.TextoCelda(1, 2), "dos\xF1o");
  EXPECT_EQ(g.TextoCelda(1, 3), "fi");
  EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("dosño"));
  ASSERT_EQ(avisos.celdas.size(), 1u);
  EXPECT_EQ(avisos.celdas[0], (std::array<int, 4>{1, 0, 1, 3}));
  // Written again over texts already there, shorter and longer; the neighbours stay.
  const uint32_t otros[] = {1, 7};
  g.FijarTextosFila(1, 1, "xlargo12", otros, 2);
  EXPECT_EQ(g.TextoCelda(1, 0), "uno");
  EXPECT_EQ(g.TextoCelda(1, 1), "x");
  EXPECT_EQ(g.TextoCelda(1, 2), "largo12");
  EXPECT_EQ(g.TextoCelda(1, 3), "fi");
  ASSERT_EQ(avisos.celdas.size(), 2u);
  EXPECT_EQ(avisos.celdas[1], (std::array<int, 4>{1, 1, 1, 2}));
  // Cells beyond the grid (columns 3 and 4 of a 4-column grid from column 2) are left out;
  // so is a row outside it.
  const uint32_t tres[] = {1, 1, 1};
  g.FijarTextosFila(2, 2, "abc", tres, 3);
  EXPECT_EQ(g.TextoCelda(2, 2), "a");
  EXPECT_EQ(g.TextoCelda(2, 3), "b");
  const uint32_t antes = uint32_t(g.BytesTextos());
  g.FijarTextosFila(3, 0, "abc", tres, 3);
  g.FijarTextosFila(-1, 0, "abc", tres, 3);
  EXPECT_EQ(g.BytesTextos(), antes);
  // From a column left of the grid: only the cells inside are written.
  g.FijarTextosFila(0, -1, "abc", tres, 3);
  EXPECT_EQ(g.TextoCelda(0, 0), "b");
  EXPECT_EQ(g.TextoCelda(0, 1), "c");
  g.FijarObservador(nullptr);
}

// Header cells print and show bold with the fixed alignment; a styled cell is shaded and
// shows its own colours, weight and alignment; the others take the grid's.
TEST(CuadriculaFilasTest, AspectoDeLasCeldas) {
  Cuadricula g;
  g.Rows(4);
  g.Cols(3);
  g.FixedRows(1);
  g.FixedCols(1);
  g.ColAlignment(0, 0);
  g.FixedAlignment(0, 2);
  g.ColAlignment(2, 1);
  g.FixedAlignment(2, 0);
  g.BackColor(0xEEEEEE);
  g.ForeColor(0x000080);
  EstiloCelda total;
  total.ColorFondo = 0x00FFFF;
  total.ColorTexto = 0xFF0000;
  total.Negrita = true;
  total.Alineacion = 2;
  g.FijarEstilo(3, 2, total);
  struct Caso {
    int fila, col;
    bool cabecera, sombreada, negrita;
    int alineacion, pantalla;
    uint32_t texto, fondo;
  };
  const Caso casos[] = {
      {0, 2, true, false, true, 0, 0, 0x000080, 0xEEEEEE},   // header row: fixed alignment
      {2, 0, true, false, true, 2, 2, 0x000080, 0xEEEEEE},   // fixed column
      {2, 2, false, false, false, 1, 1, 0x000080, 0xEEEEEE}, // body: column alignment
      {3, 2, false, true, true, 1, 2, 0xFF0000, 0x00FFFF},   // the styled total
  };
  for (const Caso& k : casos) {
    const AspectoCelda a = AspectoDeCelda(g, k.fila, k.col);
    EXPECT_EQ(a.Cabecera, k.cabecera) << k.fila << "," << k.col;
    EXPECT_EQ(a.Sombreada, k.sombreada) << k.fila << "," << k.col;
    EXPECT_EQ(a.Negrita, k.negrita) << k.fila << "," << k.col;
    EXPECT_EQ(a.Alineacion, k.alineacion) << k.fila << "," << k.col;
    EXPECT_EQ(a.AlineacionPantalla, k.pantalla) << k.fila << "," << k.col;
    EXPECT_EQ(a.ColorTexto, k.texto) << k.fila << "," << k.col;
    EXPECT_EQ(a.ColorFondo, k.fondo) << k.fila << "," << k.col;
  }
}

}  // namespace
}  // namespace velmara
