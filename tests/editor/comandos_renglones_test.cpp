// The card's line commands over a window's hooks: what each command moves, which hooks
// it calls (totals, redraw, changed mark), the guard that stops them outside the card,
// the refusal while the last line is in use and the sort question in the window's words.
#include <gtest/gtest.h>

#include "editor/comandos_renglones.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

// Drives the card's line commands against a card kept in plain vectors: a row of strings and a
// parallel list of hidden cells. The fixture gives ComandosRenglones a set of lambdas that read
// its members when called, so a test changes ficha or actual and the next command sees the new
// value. Three counters record which notices a command gave. Each test loads known codes with
// Poner, runs commands, and compares the codes read back by Codigos, the counters and the messages
// noted by GuionUsuario.
constexpr FormaRenglones kForma{3, 4, 2};  // two header cells, four lines of two fields

class ComandosRenglonesPrueba : public prueba::EntornoPrueba {
 protected:
  // Both vectors start shorter than four lines need. Poner writes to ocultos by index just after
  // building a RenglonesFicha over it, so it counts on that step having sized the vector.
  std::vector<std::string> fila{"cab1", "cab2"}, ocultos;
  bool ficha = true;
  int actual = 1;
  int totales = 0, redibujos = 0, cambios = 0;
  ComandosRenglones lineas;

  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    // The hooks capture the fixture itself, and lineas is a member of it, so the captured pointer
    // stays valid as long as the commands do.
    GanchosRenglones g;
    g.HayFicha = [this] { return ficha; };
    g.Renglones = [this] { return RenglonesFicha(kForma, fila, &ocultos); };
    g.RenglonActual = [this] { return actual; };
    g.CalcularTotales = [this] { ++totales; };
    g.Redibujar = [this] { ++redibujos; };
    g.Cambiado = [this] { ++cambios; };
    g.PreguntaOrdenar = QStringLiteral("En realidad desea ordenar las líneas?");
    g.TituloOrdenar = QStringLiteral("Ordenar las Líneas");
    lineas = ComandosRenglones(std::move(g));
    Poner({"B", "A", "", "C"});
  }
  void Poner(const std::vector<std::string>& codigos) {
    RenglonesFicha r(kForma, fila, &ocultos);
    for (int n = 1; n <= 4; ++n) {
      const std::string& c = codigos[size_t(n - 1)];
      r.Campo(n, 1) = c;
      // Field two and the hidden cell are derived from the code (B gives B2 and hB), so a line
      // whose cells moved apart shows up as a mismatch.
      r.Campo(n, 2) = c.empty() ? "" : c + "2";
      ocultos[size_t(n - 1)] = c.empty() ? "" : "h" + c;
    }
  }
  // Reads the first field of the four lines and checks on the way that the second one travelled
  // with it. A mismatch is reported with its line number and reading goes on.
  std::vector<std::string> Codigos() {
    RenglonesFicha r(kForma, fila, &ocultos);
    std::vector<std::string> v;
    for (int n = 1; n <= 4; ++n) {
      const std::string c = r.Campo(n, 1);
      EXPECT_EQ(r.Campo(n, 2), c.empty() ? "" : c + "2") << "line " << n;
      v.push_back(c);
    }
    return v;
  }
};

TEST_F(ComandosRenglonesPrueba, EachCommandMovesTheLinesAndCallsTheWindowsHooks) {
  struct Caso {
    const char* nombre;
    int linea;
    std::function<void(ComandosRenglones&)> comando;
    std::vector<std::string> despues;
    int totales, redibujos, cambios;
  };
  const std::vector<Caso> casos = {
      {"delete", 1, [](ComandosRenglones& l) { l.Eliminar(true); }, {"A", "", "C", ""}, 1, 1, 1},
      {"delete without redraw", 2, [](ComandosRenglones& l) { l.Eliminar(false); }, {"B", "", "C", ""}, 1, 0, 1},
      {"insert", 2, [](ComandosRenglones& l) { l.Insertar(true); }, {"B", "", "A", ""}, 0, 1, 1},
      {"copy", 1, [](ComandosRenglones& l) { l.Copiar(); }, {"B", "A", "", "C"}, 0, 0, 0},
      {"cut", 2, [](ComandosRenglones& l) { l.Cortar(); }, {"B", "", "C", ""}, 1, 1, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Poner({"B", "A", "", "C"});
    if (std::string(c.nombre) == "insert") Poner({"B", "A", "", ""});
    // The cases share one lineas and one set of counters, so the counts must restart before each
    // command.
    totales = redibujos = cambios = 0;
    actual = c.linea;
    c.comando(lineas);
    EXPECT_EQ(Codigos(), c.despues);
    EXPECT_EQ(totales, c.totales);
    EXPECT_EQ(redibujos, c.redibujos);
    EXPECT_EQ(cambios, c.cambios);
  }
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

TEST_F(ComandosRenglonesPrueba, ACutLinePastedElsewhereKeepsItsHiddenCell) {
  actual = 4;
  lineas.Cortar();
  EXPECT_EQ(lineas.Portapapeles.Oculto, "hC");
  actual = 1;
  totales = redibujos = cambios = 0;
  lineas.Pegar();
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"C", "B", "A", ""}));
  // Codigos checks only the visible fields, so the hidden cell needs its own check.
  EXPECT_EQ(ocultos[0], "hC");
  EXPECT_EQ(totales, 1);
  EXPECT_EQ(redibujos, 1);
  EXPECT_EQ(cambios, 1);
  // A copy is a new line: no hidden cell goes with it.
  lineas.Copiar();
  EXPECT_TRUE(lineas.Portapapeles.Oculto.empty());
}

TEST_F(ComandosRenglonesPrueba, OutsideTheCardNothingMoves) {
  ficha = false;
  lineas.Copiar();
  // Checked right after Copiar, because the later Cortar could fill the clipboard too.
  EXPECT_FALSE(lineas.HayClipMatrix());
  lineas.Eliminar(true);
  lineas.Insertar(true);
  lineas.Cortar();
  lineas.Ordenar();  // asks nothing
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"B", "A", "", "C"}));
  EXPECT_EQ(totales + redibujos + cambios, 0);
}

TEST_F(ComandosRenglonesPrueba, InsertAndPasteAreRefusedWhileTheLastLineIsInUse) {
  actual = 1;
  // Fills the clipboard first, so that the paste is refused for the line in use and not for having
  // nothing to paste.
  lineas.Copiar();
  lineas.Insertar(true);
  lineas.Pegar();
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"B", "A", "", "C"}));
  EXPECT_EQ(cambios, 0);
  // Stops the test here if a message is missing, since the lines below index the list.
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 2u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Insertar Renglón"));
  EXPECT_TRUE(GuionUsuario::Mostrados()[0].texto.contains(QStringLiteral("renglón 4")));
  EXPECT_EQ(GuionUsuario::Mostrados()[1].titulo, QStringLiteral("Pegar Renglón"));
}

TEST_F(ComandosRenglonesPrueba, SortAsksInTheWindowsWords) {
  GuionUsuario::Responder(RespNo, QStringLiteral("ordenar las líneas"));
  lineas.Ordenar();
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"B", "A", "", "C"}));
  EXPECT_EQ(cambios, 0);
  GuionUsuario::Responder(RespSi, QStringLiteral("ordenar las líneas"));
  lineas.Ordenar();
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"A", "B", "C", ""}));
  // One mark in all: the sort answered with No added none.
  EXPECT_EQ(cambios, 1);
  EXPECT_EQ(redibujos, 1);
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Ordenar las Líneas"));
}

}  // namespace
}  // namespace velmara
