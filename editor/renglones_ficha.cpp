/*
 * Edits the lines of a card in place, inside the flat row of cells that the editor owns.
 * RenglonesFicha turns a line and a field, both counted from 1, into an index of that row, and its
 * operations copy, clear or swap whole lines, taking the hidden cell along when there is one. It
 * holds references to the row and the hidden cells, so both must outlive it. Pasting is an insert
 * followed by a fill, and a refused insert moves nothing. Clipboard text is only split into cells
 * here; placing them is left to the caller.
 */
#include "editor/renglones_ficha.h"

#include <QString>

#include "kernel/textos.h"
#include "platform/mensajes.h"

namespace velmara {

bool RenglonCopiado::HayClipMatrix() const {
  for (const std::string& c : Campos)
    if (!RecortarEspacios(c).empty()) return true;
  return false;
}

RenglonesFicha::RenglonesFicha(FormaRenglones forma, std::vector<std::string>& fila, std::vector<std::string>* ocultos)
    : f_(forma), fila_(fila), ocultos_(ocultos) {
  // Columns count from 1, so the last field's column is also the size the row needs: first column
  // 5 and 29 lines of 5 fields give 5 + 28 * 5 + 5 - 1 = 149 cells. A longer row keeps its extra
  // cells.
  const size_t fin = size_t(Columna(f_.NumRenglones, f_.CamposPorRenglon));
  if (fila_.size() < fin) fila_.resize(fin);
  if (ocultos_ && ocultos_->size() < size_t(f_.NumRenglones)) ocultos_->resize(size_t(f_.NumRenglones));
}

int RenglonesFicha::RenglonDeColumna(int columna) const {
  if (columna < f_.PrimeraColumna || f_.CamposPorRenglon <= 0) return 0;
  const int n = (columna - f_.PrimeraColumna) / f_.CamposPorRenglon + 1;
  return n <= f_.NumRenglones ? n : 0;
}

std::string& RenglonesFicha::Campo(int renglon, int campo) { return fila_[Indice(renglon, campo)]; }
const std::string& RenglonesFicha::Campo(int renglon, int campo) const { return fila_[Indice(renglon, campo)]; }

bool RenglonesFicha::EnUso(int renglon) const { return !RecortarEspacios(Campo(renglon, 1)).empty(); }

void RenglonesFicha::CopiarSobre(int destino, int origen) {
  for (int k = 1; k <= f_.CamposPorRenglon; ++k) Campo(destino, k) = Campo(origen, k);
  if (ocultos_) (*ocultos_)[size_t(destino - 1)] = (*ocultos_)[size_t(origen - 1)];
}

void RenglonesFicha::Vaciar(int renglon) {
  for (int k = 1; k <= f_.CamposPorRenglon; ++k) Campo(renglon, k).clear();
  if (ocultos_) (*ocultos_)[size_t(renglon - 1)].clear();
}

void RenglonesFicha::Eliminar(int renglon) {
  if (renglon < 1 || renglon > f_.NumRenglones) return;
  // From the top down, so that each line is read before it is overwritten; Insertar goes from the
  // bottom up for the same reason.
  for (int i = renglon; i < f_.NumRenglones; ++i) CopiarSobre(i, i + 1);
  Vaciar(f_.NumRenglones);
}

bool RenglonesFicha::Insertar(int renglon) {
  if (renglon < 1 || renglon > f_.NumRenglones) return true;
  if (UltimoEnUso()) return false;
  for (int i = f_.NumRenglones - 1; i >= renglon; --i) CopiarSobre(i + 1, i);
  Vaciar(renglon);
  return true;
}

RenglonCopiado RenglonesFicha::Copiar(int renglon, bool conOculto) const {
  RenglonCopiado r;
  for (int k = 1; k <= f_.CamposPorRenglon; ++k) r.Campos.push_back(Campo(renglon, k));
  if (conOculto && ocultos_) r.Oculto = (*ocultos_)[size_t(renglon - 1)];
  return r;
}

void RenglonesFicha::Poner(int renglon, const RenglonCopiado& r) {
  for (int k = 1; k <= f_.CamposPorRenglon; ++k)
    Campo(renglon, k) = size_t(k) <= r.Campos.size() ? r.Campos[size_t(k - 1)] : std::string();
  if (ocultos_) (*ocultos_)[size_t(renglon - 1)] = r.Oculto;
}

bool RenglonesFicha::Pegar(int renglon, const RenglonCopiado& r) {
  // Tested before the insert because Insertar answers true for a line out of range, and Poner
  // would then write outside the lines.
  if (renglon < 1 || renglon > f_.NumRenglones) return true;
  if (!Insertar(renglon)) return false;
  Poner(renglon, r);
  return true;
}

void RenglonesFicha::Intercambiar(int a, int b) {
  for (int k = 1; k <= f_.CamposPorRenglon; ++k) std::swap(Campo(a, k), Campo(b, k));
  if (ocultos_) std::swap((*ocultos_)[size_t(a - 1)], (*ocultos_)[size_t(b - 1)]);
}

void RenglonesFicha::Ordenar() {
  const int n = f_.NumRenglones;
  for (int p = 1; p < n; ++p) {
    int m = p;
    for (int i = p + 1; i <= n; ++i)
      if (Campo(i, 1) < Campo(m, 1)) m = i;
    if (m != p) Intercambiar(p, m);
  }
  // The lines without a code came first: the coded ones move up in their order.
  int blancos = 0;
  for (int i = 1; i <= n; ++i) blancos += EnUso(i) ? 0 : 1;
  // With 5 lines, the first 2 blank, the swaps 1-3, 2-4 and 3-5 bring the three coded lines to 1,
  // 2 and 3 in their order. Nothing moves when no line or every line is blank.
  if (blancos > 0 && blancos < n)
    for (int v = 1; v <= n - blancos; ++v) Intercambiar(v, v + blancos);
}

void RenglonesFicha::CerrarHuecos() {
  int i = 1;
  int restantes = f_.NumRenglones;  // each removal leaves one line fewer to look at
  // After a removal i stays put, since the next line has moved into its place; restantes ends the
  // loop when only blank lines keep moving up.
  while (i < f_.NumRenglones && restantes > 0) {
    if (EnUso(i)) {
      ++i;
    } else {
      Eliminar(i);
    }
    --restantes;
  }
}

std::vector<std::vector<std::string>> FilasPortapapeles(std::string_view texto) {
  std::vector<std::vector<std::string>> filas;
  size_t inicio = 0;
  while (inicio <= texto.size()) {
    size_t fin = texto.find('\n', inicio);
    if (fin == std::string_view::npos) fin = texto.size();
    std::string_view linea = texto.substr(inicio, fin - inicio);
    if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
    const bool ultima = fin >= texto.size();
    // The text after a final line feed is empty and gives no row, so an empty clipboard gives none
    // at all; an empty row in the middle stays, as a row of one empty cell.
    if (!(ultima && linea.empty())) {
      std::vector<std::string> celdas;
      size_t a = 0;
      while (true) {
        const size_t t = linea.find('\t', a);
        celdas.emplace_back(linea.substr(a, t == std::string_view::npos ? std::string_view::npos : t - a));
        if (t == std::string_view::npos) break;
        a = t + 1;
      }
      filas.push_back(std::move(celdas));
    }
    if (ultima) break;
    inicio = fin + 1;
  }
  return filas;
}

QString TextoUltimoRenglonEnUso(int numRenglones) {
  return QStringLiteral("No se puede insertar un renglón: el renglón %1 está en uso y se perdería.\r"
                        "Elimine primero un renglón.")
      .arg(numRenglones);
}

void AvisarUltimoRenglonEnUso(int numRenglones, const QString& titulo) {
  MsgBox(TextoUltimoRenglonEnUso(numRenglones), Msg::Informacion, titulo);
}

}  // namespace velmara
