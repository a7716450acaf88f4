// The commands on a card's lines (delete, insert, copy, cut, paste, sort), shared by
// every window whose card holds lines (documents, contracts, payments). The window
// supplies what differs as hooks: whether a card is on screen, its lines, the current
// line, its totals, its redraw and the words of the sort question. The commands keep
// the window's one-line clipboard.
#pragma once
#include <QString>
#include <functional>

#include "editor/renglones_ficha.h"

namespace velmara {

struct GanchosRenglones {
  // A card is on screen (not the table view, a page loaded).
  std::function<bool()> HayFicha;
  // The card's lines over the current page.
  std::function<RenglonesFicha()> Renglones;
  // The line of the cursor, 0 outside the lines.
  std::function<int()> RenglonActual;
  // Recomputes the card's totals; none when the window shows none.
  std::function<void()> CalcularTotales;
  // Draws the lines again.
  std::function<void()> Redibujar;
  // The record changed (unsaved).
  std::function<void()> Cambiado;
  // The sort question and its title.
  QString PreguntaOrdenar, TituloOrdenar;
};

class ComandosRenglones {
 public:
  ComandosRenglones() = default;
  explicit ComandosRenglones(GanchosRenglones g) : g_(std::move(g)) {}

  void Eliminar(bool refrescar);
  void Insertar(bool refrescar);
  void Copiar();
  // Copies the line with its hidden cell, then deletes it.
  void Cortar();
  void Pegar();
  // Asks first; sorts the lines by their first field.
  void Ordenar();

  // The window's line clipboard.
  RenglonCopiado Portapapeles;
  bool HayClipMatrix() const { return Portapapeles.HayClipMatrix(); }

 private:
  bool Disponible() const { return g_.HayFicha && g_.HayFicha(); }
  int Actual() const { return g_.RenglonActual ? g_.RenglonActual() : 0; }
  void Totales() const {
    if (g_.CalcularTotales) g_.CalcularTotales();
  }
  void Redibujar() const {
    if (g_.Redibujar) g_.Redibujar();
  }
  void Cambiado() const {
    if (g_.Cambiado) g_.Cambiado();
  }

  GanchosRenglones g_;
};

}  // namespace velmara
