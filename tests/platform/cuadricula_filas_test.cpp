// A row's texts written at once, as the report engine writes them, and the aspect the
// screen and the printed page give a cell.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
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

// A row written in place, as the report engine lists, reads as the same row written
// through FijarTextosFila: on a small grid and on one that outgrows its reservation and
// its huge-page blocks; with the same notices outside a batch.
TEST(CuadriculaFilasTest, FilaEscritaEnSuSitioIgualQueFijarTextosFila) {
  for (int filas : {3, 120000}) {
    Cuadricula a, b;
    Avisos avisosA, avisosB;
    for (Cuadricula* g : {&a, &b}) {
      g->Rows(1);
      g->Cols(3);
    }
    a.FijarObservador(&avisosA);
    b.FijarObservador(&avisosB);
    if (filas > 100) {
      a.IniciarLote();
      b.IniciarLote();
      a.Reservar(filas / 2, 64);
    }
    for (int f = 0; f < filas; ++f) {
      const std::string t0 = "fila" + std::to_string(f), t2(size_t(f % 7), char('a' + f % 26));
      const uint32_t largos[] = {uint32_t(t0.size()), 0, uint32_t(t2.size())};
      std::memcpy(a.EspacioTextos(0, t0.size()), t0.data(), t0.size());
      char* w = a.EspacioTextos(t0.size(), t2.size());  // may move the bytes written so far
      std::memcpy(w + t0.size(), t2.data(), t2.size());
      a.CerrarFilaEscrita(largos, 3);
      b.FijarTextosFila(b.Rows() - 1, 0, t0 + t2, largos, 3);
      b.Rows(b.Rows() + 1);
    }
    if (filas > 100) {
      a.TerminarLote();
      b.TerminarLote();
    }
    ASSERT_EQ(a.Rows(), filas + 1);
    ASSERT_EQ(b.Rows(), filas + 1);
    EXPECT_EQ(a.BytesTextos(), b.BytesTextos());
    bool iguales = true;
    for (int f = 0; f < a.Rows() && iguales; ++f)
      for (int c = 0; c < 3; ++c) iguales = iguales && a.TextoCelda(f, c) == b.TextoCelda(f, c);
    EXPECT_TRUE(iguales) << filas << " filas";
    EXPECT_EQ(a.TextoCelda(filas - 1, 0), "fila" + std::to_string(filas - 1));
    EXPECT_EQ(avisosA.celdas, avisosB.celdas) << filas << " filas";
    a.FijarObservador(nullptr);
    b.FijarObservador(nullptr);
  }
}

// The last row already holding text takes the written bytes as FijarTextosFila would; a
// grid at its capacity keeps the row written and refuses the row after it.
TEST(CuadriculaFilasTest, FilaEscritaSobreTextosYEnElLimite) {
  Cuadricula g;
  g.Rows(2);
  g.Cols(2);
  g.FijarTextoCelda(1, 0, "viejo");
  g.FijarTextoCelda(1, 1, "x");
  const uint32_t largos[] = {3, 4};
  std::memcpy(g.EspacioTextos(0, 7), "unodos!", 7);
  g.CerrarFilaEscrita(largos, 2);
  EXPECT_EQ(g.TextoCelda(1, 0), "uno");
  EXPECT_EQ(g.TextoCelda(1, 1), "dos!");
  EXPECT_EQ(g.Rows(), 3);
  EXPECT_EQ(g.TextoCelda(2, 0), "");
  Cuadricula::FijarCapacidadCeldas(6);
  std::memcpy(g.EspacioTextos(0, 7), "tresXYZ", 7);
  EXPECT_THROW(g.CerrarFilaEscrita(largos, 2), ExcepcionCapacidadCuadricula);
  Cuadricula::FijarCapacidadCeldas(0);
  EXPECT_EQ(g.Rows(), 3);
  EXPECT_EQ(g.TextoCelda(2, 0), "tre");
  EXPECT_EQ(g.TextoCelda(2, 1), "sXYZ");
}

// Large tables live in memory a dropped grid may leave behind: a new grid grown on it
// starts with every cell empty, and a cell copied from another of the same grid while
// the texts' buffer moves keeps its bytes.
TEST(CuadriculaFilasTest, MemoriaReusadaEmpiezaVaciaYCopiasDentroDeLaGrilla) {
  for (int vez = 0; vez < 2; ++vez) {
    {
      Cuadricula g;
      g.Cols(4);
      g.Rows(200000);
      for (int f = 0; f < g.Rows(); f += 997)
        for (int c = 0; c < 4; ++c) g.FijarTextoCelda(f, c, "dato");
      g.Rows(200001);
      EXPECT_EQ(g.TextoCelda(199999, 0), "");
    }
    Cuadricula g;
    g.Cols(4);
    g.Rows(vez == 0 ? 200000 : 150000);
    bool vacias = true;
    for (int f = 0; f < g.Rows() && vacias; ++f)
      for (int c = 0; c < 4; ++c) vacias = vacias && g.TextoCelda(f, c).empty();
    EXPECT_TRUE(vacias);
    EXPECT_EQ(g.BytesTextos(), 0u);
  }
  Cuadricula g;
  g.Rows(40);
  g.Cols(1);
  g.FijarTextoCelda(0, 0, std::string(3000, 'q') + "fin");
  for (int f = 1; f < 40; ++f) g.FijarTextoCelda(f, 0, g.TextoCelda(f - 1, 0));
  EXPECT_EQ(g.TextoCelda(39, 0), std::string(3000, 'q') + "fin");
  g.FijarTextoCelda(0, 0, g.TextoCelda(0, 0).substr(1000));  // in place, overlapping
  EXPECT_EQ(g.TextoCelda(0, 0), std::string(2000, 'q') + "fin");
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

// Rows written in place in one piece: they follow the rows there are (the last, empty row
// first) with an empty row after them; beyond the grid's capacity nothing changes.
TEST(CuadriculaFilasTest, FilasEscritasDeUnaVez) {
  Cuadricula g;
  g.Rows(2);
  g.Cols(2);
  g.FijarTextoCelda(0, 0, "t");
  char* textos = nullptr;
  Cuadricula::Ranura* r = g.EspacioFilas(2, 5, &textos);
  ASSERT_NE(r, nullptr);
  std::memcpy(textos, "abcde", 5);
  const uint32_t base = uint32_t(g.BytesTextos());
  r[0] = {base, 2};
  r[1] = {base + 2, 0};
  r[2] = {};
  r[3] = {base + 2, 3};
  g.CerrarFilasEscritas(2, 5);
  EXPECT_EQ(g.Rows(), 4);
  EXPECT_EQ(g.TextoCelda(0, 0), "t");
  EXPECT_EQ(g.TextoCelda(1, 0), "ab");
  EXPECT_EQ(g.TextoCelda(1, 1), "");
  EXPECT_EQ(g.TextoCelda(2, 1), "cde");
  EXPECT_EQ(g.TextoCelda(3, 0), "");
  EXPECT_EQ(g.TextoCelda(3, 1), "");
  EXPECT_EQ(g.BytesTextos(), size_t(base) + 5);
  Cuadricula::FijarCapacidadCeldas(4 * 2);
  EXPECT_THROW(g.EspacioFilas(1, 1, &textos), ExcepcionCapacidadCuadricula);
  Cuadricula::FijarCapacidadCeldas(0);
  EXPECT_EQ(g.Rows(), 4);
  EXPECT_EQ(g.TextoCelda(2, 1), "cde");
}

}  // namespace
}  // namespace velmara
