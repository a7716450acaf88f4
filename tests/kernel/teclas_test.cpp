#include "kernel/teclas.h"
#include "shell/teclas_caja.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace velmara {
namespace {

struct Caso {
  const char* mascara;
  const char* caja;
  int cursor;
  int tecla;
  int resultado;  // 0: swallowed
};

class FiltroTeclas : public ::testing::TestWithParam<Caso> {
 protected:
  void SetUp() override { ReiniciarTeclado(); }
};

TEST_P(FiltroTeclas, PorMascara) {
  const Caso& c = GetParam();
  int tecla = c.tecla;
  FiltrarTecla(QString::fromUtf8(c.caja), c.cursor, tecla, QString::fromUtf8(c.mascara));
  EXPECT_EQ(tecla, c.resultado) << "mask '" << c.mascara << "' box '" << c.caja << "' caret " << c.cursor
                                << " key " << c.tecla;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FiltroTeclas,
    ::testing::Values(
        // Two decimals already: a digit after the point is swallowed, before it passes.
        Caso{"######0.00", "5.25", 4, '3', 0}, Caso{"######0.00", "5.25", 0, '3', '3'},
        Caso{"######0.00", "5.2", 3, '3', '3'}, Caso{"######0.00", "5.25", 2, '3', '3'},
        Caso{"######0.00", "5.25", 4, '.', 0},  // one point only
        Caso{"######0.00", "5", 1, '.', '.'},
        // Whole numbers.
        Caso{"#########", "12", 2, '.', 0}, Caso{"#########", "12", 2, 'a', 0}, Caso{"#########", "12", 2, '7', '7'},
        Caso{"#########", "12", 0, '-', 0},
        // Dates are eight digits.
        Caso{"FFFFFFFF", "2024", 4, '1', '1'}, Caso{"FFFFFFFF", "2024", 4, 'F', 0}, Caso{"FFFFFFFF", "", 0, '/', 0},
        // Percentages: only at the end, only once, and no digit after it.
        Caso{"##0.00%", "12", 2, '%', '%'}, Caso{"##0.00%", "12", 1, '%', 0}, Caso{"##0.00%", "12%", 3, '%', 0},
        Caso{"##0.00%", "12%", 1, '5', '5'}, Caso{"##0.00%", "12%", 2, '.', '.'}, Caso{"##0.00", "12", 2, '%', 0},
        // Past the "%" (caret count above its position) neither digits nor a point pass;
        // right at it both still do, as the editor's own filter does.
        Caso{"##0.00%", "1%2", 3, '5', 0}, Caso{"##0.00%", "1%2", 3, '.', 0}, Caso{"##0.00%", "12%", 3, '5', '5'},
        // A sign only first and once.
        Caso{"-###", "", 0, '-', '-'}, Caso{"-###", "5", 0, '-', '-'}, Caso{"-###", "5", 1, '-', 0},
        Caso{"-###", "-5", 0, '-', 0}, Caso{" -### ", "", 0, '-', '-'},
        // Letters.
        Caso{"A", "", 0, 'b', 'B'}, Caso{"A", "", 0, 'Q', 'Q'}, Caso{"A", "", 0, 0xF1 /* ñ */, 0}, Caso{"A", "", 0, '1', 0},
        Caso{"B", "S", 1, ' ', 'N'}, Caso{"B", "", 0, ' ', 'S'}, Caso{"B", "N", 1, ' ', 'S'}, Caso{"B", "", 0, 's', 'S'},
        Caso{"B", "", 0, 'n', 'N'}, Caso{"B", "", 0, 'x', 0},
        Caso{"V", "", 0, 'b', 'b'}, Caso{"V", "", 0, 'E', 'E'}, Caso{"V", "", 0, 'i', 'i'}, Caso{"V", "", 0, 'a', 0},
        Caso{"T", "", 0, 'e', 'e'}, Caso{"T", "", 0, 'S', 'S'}, Caso{"T", "", 0, 'f', 0},
        Caso{"S", "", 0, 'f', 'f'}, Caso{"S", "", 0, 'M', 'M'}, Caso{"S", "", 0, 's', 0},
        Caso{"Z", "", 0, 'r', 'r'}, Caso{"Z", "", 0, 'U', 'U'}, Caso{"Z", "", 0, 'z', 0},
        // Control keys pass any mask; an empty mask lets everything through.
        Caso{"A", "", 0, 8, 8}, Caso{"#0.00", "1.25", 4, 9, 9}, Caso{"B", "", 0, 13, 13}, Caso{"Z", "", 0, 27, 27},
        Caso{"A", "", 0, 1, 0}, Caso{"", "", 0, 1, 1}, Caso{"   ", "", 0, 'x', 'x'}, Caso{"", "", 0, 13, 13}));

TEST(FiltroTeclasCaja, LeeElTextoYElCursorDeLaCaja) {
  QLineEdit caja;
  caja.setText(QStringLiteral("5.25"));
  caja.setCursorPosition(4);
  int tecla = '3';
  FiltrarTecla(&caja, tecla, QStringLiteral("######0.00"));
  EXPECT_EQ(tecla, 0);
  caja.setCursorPosition(0);
  tecla = '3';
  FiltrarTecla(&caja, tecla, QStringLiteral("######0.00"));
  EXPECT_EQ(tecla, '3');
  // A selection counts from its start, where the typed text goes.
  caja.setSelection(2, 2);
  tecla = '3';
  FiltrarTecla(&caja, tecla, QStringLiteral("######0.00"));
  EXPECT_EQ(tecla, '3');
}

TEST(FiltroTeclasCaja, SeparadorDecimalDelProceso) {
  Teclado().CodigoSeparadorDecimal = ',';
  int tecla = ',';
  FiltrarTecla(QStringLiteral("5"), 1, tecla, QStringLiteral("#0.00"));
  EXPECT_EQ(tecla, ',');
  tecla = '.';
  FiltrarTecla(QStringLiteral("5"), 1, tecla, QStringLiteral("#0.00"));
  EXPECT_EQ(tecla, 0);
  ReiniciarTeclado();
}

TEST(FiltroTipoCampo, PorTipoDeUnaLetra) {
  struct C {
    const char* tipo;
    const char* caja;
    int tecla;
    int resultado;
  } casos[] = {
      {"D", "1", '5', '5'},  {"D", "1", '.', '.'}, {"D", "1.5", '.', 0}, {"D", "1", 'a', 0}, {"P", "", ' ', ' '},
      {"P", "", 8, 8},       {"E", "", '.', 0},    {"E", "", '7', '7'},  {"S", "", '+', '+'}, {"S", "", '-', '-'},
      {"S", "", '5', 0},     {"M", "", 'a', 'A'},  {"M", "", 0xF1, 0xD1 /* ñ -> Ñ */},       {"M", "", '1', '1'},
      {"X", "", 'a', 'a'},   {"D", "", 13, 0},     {"M", "", 9, 0},      {"X", "", 13, 0},    {"X", "", 27, 27},
  };
  for (const C& c : casos) {
    int tecla = c.tecla;
    FiltrarTeclaTipoCampo(QString::fromUtf8(c.caja), tecla, QString::fromUtf8(c.tipo));
    EXPECT_EQ(tecla, c.resultado) << c.tipo << " '" << c.caja << "' " << c.tecla;
  }
}

}  // namespace
}  // namespace velmara
