/*
 * Searches, sorts, copies and clears report grids, searches string lists, fits text to a width and
 * totals the labour of a cost centre's item. Both searches score text with the same matcher and
 * read one process-wide set of options. The grid search may first let the installed dialog rewrite
 * that set, while the list search takes its text from the caller and never asks. Matching runs on
 * upper-cased Windows-1252 bytes, so QString input is converted first. Options and dialog live in
 * function-local statics, which a reset registered at load puts back to their start state.
 */
#include "kernel/servicios_cuadricula.h"

#include <QFile>
#include <algorithm>
#include <cstdio>

#include "kernel/disenos.h"
#include "kernel/estado_proceso.h"
#include "kernel/indices_almacen.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"

namespace velmara {

// The fixed counts drop to zero before the grid shrinks, so the cut to one row and column never
// leaves more fixed lines than lines. The current cell moves once only (0, 0) remains.
void LimpiarCuadricula(Cuadricula& grilla) {
  grilla.IniciarLote();
  grilla.FixedRows(0);
  grilla.FixedCols(0);
  grilla.Rows(1);
  grilla.Cols(1);
  grilla.Row(0);
  grilla.Col(0);
  grilla.FijarTextoCelda(0, 0, {});
  grilla.QuitarEstilos();
  grilla.TerminarLote();
}

QString TextoSeleccionCuadricula(const Cuadricula& grilla) {
  int f1 = grilla.SelStartRow(), f2 = grilla.SelEndRow();
  int c1 = grilla.SelStartCol(), c2 = grilla.SelEndCol();
  // Each direction widens on its own: in a grid of 5 rows and 3 columns, rows 2 to 3 selected in
  // column 1 alone become columns 0 to 2, so two rows of three cells are copied.
  if (f1 == f2) f1 = 0, f2 = grilla.Rows() - 1;
  if (c1 == c2) c1 = 0, c2 = grilla.Cols() - 1;
  std::string texto;
  for (int f = f1; f <= f2; ++f) {
    if (f > f1) texto += '\r';
    for (int c = c1; c <= c2; ++c) {
      if (c > c1) texto += '\t';
      texto += grilla.TextoCelda(f, c);
    }
  }
  return DeCp1252(texto);
}

// --- Find ----------------------------------------------------------------------------

OpcionesBusqueda& OpcionesBuscar() {
  // Built on first use, so code that runs during static initialisation can already reach it.
  static OpcionesBusqueda o;
  return o;
}
void ReiniciarOpcionesBuscar() { OpcionesBuscar() = OpcionesBusqueda(); }

namespace {
DialogoBuscar& Dialogo() {
  static DialogoBuscar d;
  return d;
}

// The search text must be upper-cased before it is stored here, because scoring raises only the
// cell to upper case.
struct Buscador {
  std::string frase;                // upper-cased search text
  std::vector<std::string> palabras;  // its words, when in any order
  bool cualquierOrden = false;

  // A phrase scores 0 or 1. Words score one point for each that occurs anywhere in the cell, even
  // inside a longer word: TUBO and PVC against "Tubo de acero" give 1. A word typed twice counts
  // twice, so the top score equals the size of the word list.
  int Puntaje(std::string_view celda) const {
    const std::string t = MayusculasCp1252(celda);
    if (!cualquierOrden) return t.find(frase) != std::string::npos ? 1 : 0;
    int n = 0;
    for (const std::string& p : palabras)
      if (t.find(p) != std::string::npos) ++n;
    return n;
  }
};
}  // namespace

void FijarDialogoBuscar(DialogoBuscar dialogo) { Dialogo() = std::move(dialogo); }

bool BuscarEnCuadricula(int repetir, Cuadricula& g, int filasPagina) {
  OpcionesBusqueda& op = OpcionesBuscar();
  // Kept because a cancelled dialog hands back an empty text; restoring it lets "find again" go on
  // with the earlier search.
  const QString anterior = op.TextoDialogoBuscar;
  if (op.TextoDialogoBuscar.isEmpty() || repetir == 0) {
    if (Dialogo()) Dialogo()(op);
  }
  if (op.TextoDialogoBuscar.isEmpty()) {
    op.TextoDialogoBuscar = anterior;
    return false;
  }
  Buscador b;
  b.frase = MayusculasCp1252(ACp1252(op.TextoDialogoBuscar));
  b.cualquierOrden = op.BuscarEnCualquierOrden;
  if (b.cualquierOrden)
    for (const std::string& p : DividirTexto(b.frase, ' '))
      if (!p.empty()) b.palabras.push_back(p);
  // A text of blanks alone leaves no words, and no cell could then score above 0.
  if (b.cualquierOrden && b.palabras.empty()) return false;

  const int R = g.Rows(), C = g.Cols(), FR = g.FixedRows();
  // The wrapping below needs at least one data row and one column to land on.
  if (R <= FR || C <= 0) return false;
  const bool atras = op.BuscarHaciaAtras;
  // The search starts one cell past the current one, or a repeated search would stay on the same
  // hit. With 10 rows, 1 fixed row and 4 columns, forward from (9, 3) starts at (1, 0), and
  // backwards from (1, 0) starts at (9, 3).
  int sr = g.Row(), sc = g.Col();
  if (!atras) {
    if (++sc > C - 1) {
      sc = 0;
      if (++sr > R - 1) sr = FR;
    }
  } else {
    if (--sc < 0) {
      sc = C - 1;
      if (--sr < FR) sr = R - 1;
    }
  }
  int mejor = 0, filaHallada = -1, colHallada = -1;
  // Visits the cells of the rows desde..hasta in the search's direction; the first row
  // from colInicial. Stops at the first hit unless the words are scored.
  auto recorrer = [&](int desde, int hasta, int colInicial) {
    const int paso = atras ? -1 : 1;
    for (int f = desde; atras ? f >= hasta : f <= hasta; f += paso) {
      int c0 = f == desde ? colInicial : (atras ? C - 1 : 0);
      for (int c = c0; atras ? c >= 0 : c < C; c += paso) {
        const int p = b.Puntaje(g.TextoCelda(f, c));
        // Strictly greater, so among equal scores the first cell met in the search's direction is
        // kept.
        if (p > mejor) {
          mejor = p;
          filaHallada = f;
          colHallada = c;
          if (!b.cualquierOrden || mejor == int(b.palabras.size())) return;
        }
      }
    }
  };
  if (!atras) recorrer(sr, R - 1, sc);
  else recorrer(sr, FR, sc);
  // The second pass runs only when the first found nothing, so a partial word match ahead wins
  // over a full one behind. It covers the whole starting row again, which brings in the cells
  // skipped at first, the current one included.
  if (filaHallada < 0) {
    if (!atras) recorrer(FR, sr, 0);
    else recorrer(R - 1, sr, C - 1);
  }
  if (filaHallada < 0) return false;

  // Fixed columns are searched too, but the current cell is then placed in the first column that
  // is not fixed.
  colHallada = std::max(colHallada, g.FixedCols());
  // Vertical scrolling by pages.
  const int p = std::max(1, filasPagina);
  // With 1 fixed row, pages of 10 and 35 rows, a hit in row 24 is on page 3 and the top row
  // becomes 21. A hit in row 32 is on page 4, which would run past the end, so the top becomes 25.
  // In a grid shorter than a page that subtraction can fall below the first data row, hence the
  // lower bound.
  const int pagina = std::max(1, 1 + (filaHallada - FR) / p);
  int arriba = FR + p * (pagina - 1);
  if (FR + p * pagina > R) arriba = R - p;
  g.TopRow(std::max(FR, arriba));
  // Horizontal: the columns that fit from the left column, beside the fixed ones.
  if (g.AnchoVisible() > 0) {
    int libre = g.AnchoVisible();
    for (int c = 0; c < g.FixedCols(); ++c) libre -= g.ColWidth(c);
    // Starting one before the left column means that when not even that column fits, any hit lies
    // outside the visible range and becomes the left column itself.
    int ultima = g.LeftCol() - 1;
    for (int c = g.LeftCol(); c < C; ++c) {
      libre -= g.ColWidth(c);
      if (libre < 0) break;
      ultima = c;
    }
    if (colHallada < g.LeftCol() || colHallada > ultima) g.LeftCol(colHallada);
  }
  g.Row(filaHallada);
  g.Col(colHallada);
  g.Seleccionar(filaHallada, colHallada, filaHallada, colHallada);
  return true;
}

int BuscarEnLista(const QString& texto, const QStringList& lista, int seleccionado) {
  if (seleccionado < 0 || seleccionado >= lista.size() || texto.isEmpty()) return -1;
  const OpcionesBusqueda& op = OpcionesBuscar();
  Buscador b;
  b.frase = MayusculasCp1252(ACp1252(texto));
  b.cualquierOrden = op.BuscarEnCualquierOrden;
  if (b.cualquierOrden)
    for (const std::string& p : DividirTexto(b.frase, ' '))
      if (!p.empty()) b.palabras.push_back(p);
  const int n = int(lista.size());
  int mejor = 0, hallado = -1;
  // Returns true only for a phrase hit, which ends the search at once. With scored words it always
  // returns false, so the pass runs to its end and the best index is read afterwards. The selected
  // item itself is tried last, in the wrapped pass.
  auto probar = [&](int i) {
    const int p = b.Puntaje(ACp1252(lista[i]));
    if (p > mejor) mejor = p, hallado = i;
    return !b.cualquierOrden && hallado >= 0;
  };
  if (!op.BuscarHaciaAtras) {
    for (int i = seleccionado + 1; i < n; ++i) if (probar(i)) return hallado;
    if (hallado < 0) for (int i = 0; i <= seleccionado; ++i) if (probar(i)) return hallado;
  } else {
    for (int i = seleccionado - 1; i >= 0; --i) if (probar(i)) return hallado;
    if (hallado < 0) for (int i = n - 1; i >= seleccionado; --i) if (probar(i)) return hallado;
  }
  return hallado;
}

void OrdenarCuadricula(Cuadricula& g, int k, int n) {
  const int FR = g.FixedRows(), R = g.Rows(), C = g.Cols();
  if (k < 0 || k >= C || R - FR < 2) return;
  // Padding makes text order agree with number order for non-negative values of up to ten digits:
  // 9 becomes 0000000009 and sorts before 0000000010, whereas a plain "9" would follow "10".
  auto celda = [&](int f, int c) -> std::string {
    std::string t(g.TextoCelda(f, c));
    if (c == n) {
      char b[32];
      std::snprintf(b, sizeof b, "%010.0f", ConvertirEnNumero(t));
      return b;
    }
    return t;
  };
  // A row held in sorting order: the key cell first, then the others by column. With four columns
  // and key column 2, the cells are those of columns 2, 0, 1 and 3; the line joins them with "*"
  // for the comparison.
  struct Fila { std::string linea; std::vector<std::string> celdas; };
  std::vector<Fila> filas;
  filas.reserve(size_t(R - FR));
  for (int f = FR; f < R; ++f) {
    Fila x;
    x.celdas.push_back(celda(f, k));
    for (int c = 0; c < C; ++c) if (c != k) x.celdas.push_back(celda(f, c));
    for (size_t i = 0; i < x.celdas.size(); ++i) x.linea += (i ? "*" : "") + x.celdas[i];
    filas.push_back(std::move(x));
  }
  // Stable, so rows that differ only in case keep their present order.
  std::stable_sort(filas.begin(), filas.end(),
                   [](const Fila& a, const Fila& b) { return CompararSinMayusculas(a.linea, b.linea) < 0; });
  g.IniciarLote();
  for (int i = 0; i < int(filas.size()); ++i) {
    const int f = FR + i;
    size_t j = 0;
    // Takes the stored cells one after another, so the calls below must follow the same column
    // order in which the row was read, key first.
    auto escribir = [&](int c) {
      const std::string& t = filas[size_t(i)].celdas[j++];
      g.FijarTextoCelda(f, c, c == n ? TextoDeNumero(ConvertirEnNumero(t)) : t);
    };
    escribir(k);
    for (int c = 0; c < C; ++c) if (c != k) escribir(c);
  }
  g.TerminarLote();
}

// --- Text fitting --------------------------------------------------------------------

std::vector<QString> AjustarTextoAncho(const QString& texto, double ancho, const MedidorTexto& m) {
  std::vector<QString> lineas;
  if (texto.isEmpty()) {
    lineas.emplace_back();
    return lineas;
  }
  const QStringList palabras = texto.split(u' ');
  lineas.push_back(palabras[0]);
  // Two blanks in a row give an empty word, and joining it back adds its blank again, so "A  B"
  // keeps both blanks if it fits on one line.
  for (qsizetype i = 1; i < palabras.size(); ++i) {
    const QString prueba = lineas.back() + u' ' + palabras[i];
    if (m.AnchoTexto(prueba) < ancho) lineas.back() = prueba;
    else lineas.push_back(palabras[i]);
  }
  return lineas;
}

QString RecortarTextoAncho(const QString& texto, double ancho, const MedidorTexto& m) {
  QString t = texto;
  while (!t.isEmpty() && !(m.AnchoTexto(t) < ancho)) t.chop(1);
  return t;
}

std::string ExtraerDigitos(std::string_view texto) {
  std::string r;
  for (char c : texto)
    if (c >= '0' && c <= '9') r += c;
  return r;
}

void AcumularManoObraItemCentro(std::string_view codigoCentro, const QString& rutaRecursosItems,
                                std::vector<std::string>& codigos, std::vector<double>& cantidades) {
  const NumeroRegistro n = IndiceBuscarCodigo(IndicesAlmacen().IndiceCentros, RecortarEspacios(codigoCentro));
  if (n <= 0) return;
  std::string centro;
  if (!LeerRegistro(RutasAlmacen().RutaCentros, RegCentro::Largo, n, &centro)) return;
  const std::string vinculo(
      LeerCampoRecortado(centro, Diseno(TipoRegistro::Centro).Campo(RegCentro::Vinculo)));
  ArchivoRegistros f;
  if (!f.Abrir(rutaRecursosItems, 180)) return;
  std::string reg;
  for (int64_t i = 1; i <= f.NumRegistros(); ++i) {
    if (!f.Leer(i, &reg)) break;
    if (LeerCampoRecortado(reg, {165, 9}) != vinculo || LeerCampoRecortado(reg, {107, 3}) != "M.O") continue;
    const std::string codigo(LeerCampoRecortado(reg, {1, 9}));
    // The two lists run in parallel and may already hold totals from earlier calls; a known code
    // adds to its entry instead of getting a second one.
    auto it = std::find(codigos.begin(), codigos.end(), codigo);
    size_t k = size_t(it - codigos.begin());
    if (it == codigos.end()) {
      codigos.push_back(codigo);
      cantidades.resize(codigos.size(), 0.0);
    }
    // A caller may pass fewer quantities than codes. Codes A and B with the single quantity 5 are
    // padded to 5 and 0 before a record of B is added, so the index stays in range.
    if (cantidades.size() < codigos.size()) cantidades.resize(codigos.size(), 0.0);
    cantidades[k] += ConvertirEnNumero(LeerCampoRecortado(reg, {142, 12}));
  }
}

// Back to the start state with the rest of the process: the find options and dialog, and
// the grid's capacity and screen measures that belong with it.
namespace {
// Exists for the side effect of its initialisation, which registers the reset; its value is not
// read.
[[maybe_unused]] const bool kReinicioRegistrado = EstadoProceso::Registrar(CapaEstado::Nucleo, "servicios_cuadricula", [] {
  ReiniciarOpcionesBuscar();
  FijarDialogoBuscar(nullptr);
  Cuadricula::FijarCapacidadCeldas(0);
  InstalarFabricaMedidorPantalla({});
});
}  // namespace

}  // namespace velmara
