// The card's line operations on a row of cells: the documents' shape (29 lines from
// column 24) and the record editor's (96 lines from field 36), each line written here
// by its code alone, its other fields derived from it, and a hidden cell per line.
#include <gtest/gtest.h>

#include "editor/renglones_ficha.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

// The values are first column (counted from 1), number of lines and fields per line. The
// documents' lines thus fill columns 24 to 24 + 29 * 5 - 1 = 168, the record editor's 36 to 515.
constexpr FormaRenglones kDocumentos{24, 29, 5};
constexpr FormaRenglones kContratos{36, 96, 5};

// A row whose lines hold the codes given (an empty code: a blank line), field k of a
// coded line "<code>.k", its hidden cell "h<code>".
struct Ficha {
  // Both vectors are declared before r because its initializer receives them; members are built in
  // declaration order, so moving r up would hand it vectors not yet constructed.
  std::vector<std::string> fila, ocultos;
  RenglonesFicha r;
  // Fills the cells ahead of the first line with a marker, 23 of them for the documents, so a test
  // can tell if an operation strays into the header. Building r sizes the row and the hidden
  // cells, which Llenar relies on when it indexes them.
  Ficha(FormaRenglones f, const std::vector<std::string>& codigos)
      : fila(size_t(f.PrimeraColumna - 1), "cabecera"), r(f, fila, &ocultos) {
    for (size_t i = 0; i < codigos.size(); ++i)
      if (!codigos[i].empty()) Llenar(int(i) + 1, codigos[i]);
  }
  void Llenar(int n, const std::string& c) {
    r.Campo(n, 1) = c;
    for (int k = 2; k <= r.Forma().CamposPorRenglon; ++k) r.Campo(n, k) = c + "." + std::to_string(k);
    ocultos[size_t(n - 1)] = "h" + c;
  }
  // The codes of every line, checked whole: each line's fields and hidden cell still
  // belong to its code (or are all blank).
  std::vector<std::string> Codigos() const {
    std::vector<std::string> v;
    for (int n = 1; n <= r.Forma().NumRenglones; ++n) {
      const std::string c = r.Campo(n, 1);
      for (int k = 2; k <= r.Forma().CamposPorRenglon; ++k)
        EXPECT_EQ(r.Campo(n, k), c.empty() ? "" : c + "." + std::to_string(k)) << "line " << n;
      EXPECT_EQ(ocultos[size_t(n - 1)], c.empty() ? "" : "h" + c) << "line " << n;
      v.push_back(c);
    }
    while (!v.empty() && v.back().empty()) v.pop_back();
    return v;
  }
};

// Consecutive codes as text: Llenos(28, 2) gives "2" to "29", what remains of 29 lines once the
// first is deleted.
std::vector<std::string> Llenos(int n, int desde = 1) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back(std::to_string(desde + i));
  return v;
}

TEST(RenglonesFicha, LineOfAColumnAndLastInUse) {
  // Starting from an empty row shows that construction alone grows it to 23 + 29 * 5 = 168 cells.
  // Columns 23 and 169, just outside the lines, must answer 0.
  std::vector<std::string> fila;
  RenglonesFicha r(kDocumentos, fila);
  EXPECT_EQ(fila.size(), 168u);
  EXPECT_EQ(r.RenglonDeColumna(23), 0);
  EXPECT_EQ(r.RenglonDeColumna(24), 1);
  EXPECT_EQ(r.RenglonDeColumna(28), 1);
  EXPECT_EQ(r.RenglonDeColumna(29), 2);
  EXPECT_EQ(r.RenglonDeColumna(168), 29);
  EXPECT_EQ(r.RenglonDeColumna(169), 0);
  r.Campo(29, 2) = "5";  // a quantity without a code is no line in use
  EXPECT_FALSE(r.UltimoEnUso());
  r.Campo(29, 1) = "  ";
  EXPECT_FALSE(r.UltimoEnUso());
  r.Campo(29, 1) = "X";
  EXPECT_TRUE(r.UltimoEnUso());
}

// Deleting moves the later lines up and blanks the last; inserting and pasting move them down. The
// latter two would push the last line off the end, so they are refused while it holds a code, and
// the row must then be unchanged.
TEST(RenglonesFicha, DeleteInsertAndPaste) {
  const std::vector<std::string> veintinueve = Llenos(29);
  std::vector<std::string> sinUltimo = Llenos(28);
  struct Caso {
    const char* nombre;
    FormaRenglones forma;
    std::vector<std::string> antes;
    char operacion;  // E delete, I insert, P paste of line "P"
    int renglon;
    bool hecho;
    std::vector<std::string> despues;
  };
  std::vector<std::string> menosUno = Llenos(28, 2);
  std::vector<std::string> veintiochoUltimoVacio = Llenos(28);
  std::vector<std::string> insertado = {"", "1", "2", "3"};
  std::vector<std::string> pegado = {"1", "P", "2", "3"};
  std::vector<std::string> contratosLlenos = Llenos(96);
  std::vector<std::string> contratosMenos = Llenos(95, 2);
  std::vector<std::string> contratosLinea96 = Llenos(95);
  contratosLinea96.push_back("X");
  std::vector<std::string> contratosInsertado = Llenos(95);
  contratosInsertado.insert(contratosInsertado.begin(), "");
  const Caso casos[] = {
      {"delete line 1 of 29 filled", kDocumentos, veintinueve, 'E', 1, true, menosUno},
      {"delete line 29", kDocumentos, veintinueve, 'E', 29, true, veintiochoUltimoVacio},
      {"insert at 1", kDocumentos, {"1", "2", "3"}, 'I', 1, true, insertado},
      {"insert at 1 with 29 in use refused", kDocumentos, veintinueve, 'I', 1, false, veintinueve},
      {"paste with 29 in use refused", kDocumentos, veintinueve, 'P', 3, false, veintinueve},
      {"insert at 29 with 28 in use", kDocumentos, sinUltimo, 'I', 29, true, sinUltimo},
      {"paste at 2", kDocumentos, {"1", "2", "3"}, 'P', 2, true, pegado},
      {"record editor: delete line 1 of 96", kContratos, contratosLlenos, 'E', 1, true, contratosMenos},
      {"record editor: insert with 96 in use refused", kContratos, contratosLinea96, 'I', 1, false, contratosLinea96},
      {"record editor: insert at 1 with 95 in use", kContratos, Llenos(95), 'I', 1, true, contratosInsertado},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Ficha f(c.forma, c.antes);
    // Starts as true because a delete reports no outcome here; its rows in the table therefore
    // expect true.
    bool hecho = true;
    if (c.operacion == 'E') f.r.Eliminar(c.renglon);
    if (c.operacion == 'I') hecho = f.r.Insertar(c.renglon);
    if (c.operacion == 'P') {
      // The pasted line comes from a separate card of the same shape, so its field count matches
      // and its hidden cell "hP" must arrive with it.
      Ficha otra(c.forma, {"P"});
      hecho = f.r.Pegar(c.renglon, otra.r.Copiar(1, true));
    }
    EXPECT_EQ(hecho, c.hecho);
    EXPECT_EQ(f.Codigos(), c.despues);
    EXPECT_EQ(f.fila[0], "cabecera");
  }
}

TEST(RenglonesFicha, CutThenPasteMovesTheLineWithItsHiddenCellACopyLeavesItBehind) {
  Ficha f(kDocumentos, {"A", "B", "C", "D"});
  const RenglonCopiado cortado = f.r.Copiar(2, true);
  f.r.Eliminar(2);
  ASSERT_TRUE(f.r.Pegar(3, cortado));
  EXPECT_EQ(f.Codigos(), (std::vector<std::string>{"A", "C", "B", "D"}));

  const RenglonCopiado copia = f.r.Copiar(1, false);
  EXPECT_EQ(copia.Oculto, "");
  ASSERT_TRUE(f.r.Pegar(5, copia));
  EXPECT_EQ(f.r.Campo(5, 1), "A");
  EXPECT_EQ(f.r.Campo(5, 5), "A.5");
  EXPECT_EQ(f.ocultos[4], "");
  EXPECT_EQ(f.ocultos[0], "hA");
}

TEST(RenglonesFicha, ClipboardCountsOnlyWhenSomeFieldIsNotBlank) {
  RenglonCopiado r;
  EXPECT_FALSE(r.HayClipMatrix());
  r.Campos = {"", "  ", " ", "", ""};
  // A hidden cell alone does not make the clipboard count.
  r.Oculto = "h";
  EXPECT_FALSE(r.HayClipMatrix());
  r.Campos[3] = " 5 ";
  EXPECT_TRUE(r.HayClipMatrix());
}

TEST(RenglonesFicha, SortByCodeAsTextBlanksLast) {
  struct Caso {
    FormaRenglones forma;
    std::vector<std::string> antes, despues;
  };
  // Codes compare character by character, so "1000" precedes "300" and "10" precedes "9"; capitals
  // come before small letters, as in "Z" before "a".
  const Caso casos[] = {
      {kDocumentos, {"300", "1000", ""}, {"1000", "300"}},
      {kDocumentos, {"", "300", "", "1000"}, {"1000", "300"}},
      {kDocumentos, {}, {}},
      {kContratos, {"B", "", "A", ""}, {"A", "B"}},
      {kContratos, {"9", "a", "10", "Z"}, {"10", "9", "Z", "a"}},
      {kDocumentos, Llenos(29), {"1",  "10", "11", "12", "13", "14", "15", "16", "17", "18",
                                 "19", "2",  "20", "21", "22", "23", "24", "25", "26", "27",
                                 "28", "29", "3",  "4",  "5",  "6",  "7",  "8",  "9"}},
  };
  for (const Caso& c : casos) {
    Ficha f(c.forma, c.antes);
    f.r.Ordenar();
    EXPECT_EQ(f.Codigos(), c.despues);
  }
}

TEST(RenglonesFicha, ClosingGaps) {
  struct Caso {
    std::vector<std::string> antes, despues;
  };
  std::vector<std::string> alterno;
  // Keeps the even lines, 2 to 28. Their expected order has "10" after "8", which shows that
  // closing gaps preserves the order and does not sort.
  for (int i = 1; i <= 29; ++i) alterno.push_back(i % 2 ? "" : std::to_string(i));
  const Caso casos[] = {
      {{"", "A", "", "", "B", "", "C"}, {"A", "B", "C"}},
      {alterno, {"2", "4", "6", "8", "10", "12", "14", "16", "18", "20", "22", "24", "26", "28"}},
      {{"", "", ""}, {}},
      {Llenos(29), Llenos(29)},
  };
  for (const Caso& c : casos) {
    Ficha f(kDocumentos, c.antes);
    f.r.CerrarHuecos();
    EXPECT_EQ(f.Codigos(), c.despues);
  }
}

TEST(RenglonesFicha, ClipboardRows) {
  using F = std::vector<std::vector<std::string>>;
  EXPECT_EQ(FilasPortapapeles(""), F{});
  EXPECT_EQ(FilasPortapapeles("A\tdesc\t3"), (F{{"A", "desc", "3"}}));
  // Two tabs in a row keep an empty field, either line ending splits rows, and a blank line inside
  // gives a row with one empty field, but the final line break adds no row.
  EXPECT_EQ(FilasPortapapeles("A\t\t3\r\nB\n\nC\n"), (F{{"A", "", "3"}, {"B"}, {""}, {"C"}}));
}

class AvisoRenglones : public prueba::EntornoPrueba {};

TEST_F(AvisoRenglones, TheRefusalNamesTheLastLine) {
  AvisarUltimoRenglonEnUso(29, QStringLiteral("Insertar Renglón"));
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_TRUE(GuionUsuario::Mostrados()[0].texto.contains(QStringLiteral("renglón 29 está en uso")));
  EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Insertar Renglón"));
}

}  // namespace
}  // namespace velmara
