/*
 * Carries out the line commands through the hooks the window supplied. A command first makes sure
 * a card is available, then takes the current line number, where 0 skips the work on the line.
 * Commands that alter lines end by telling the window to refresh and mark the record changed.
 */
#include "editor/comandos_renglones.h"

#include "platform/mensajes.h"

namespace velmara {

void ComandosRenglones::Eliminar(bool refrescar) {
  if (!Disponible()) return;
  if (const int n = Actual()) g_.Renglones().Eliminar(n);
  Totales();
  if (refrescar) Redibujar();
  Cambiado();
}

void ComandosRenglones::Insertar(bool refrescar) {
  if (!Disponible()) return;
  if (const int n = Actual()) {
    RenglonesFicha r = g_.Renglones();
    // A refused insert returns before Cambiado, so the record is not marked as changed; the
    // warning takes its line count from the same lines object.
    if (!r.Insertar(n)) {
      AvisarUltimoRenglonEnUso(r.Forma().NumRenglones, QStringLiteral("Insertar Renglón"));
      return;
    }
  }
  if (refrescar) Redibujar();
  Cambiado();
}

void ComandosRenglones::Copiar() {
  if (!Disponible()) return;
  if (const int n = Actual()) Portapapeles = g_.Renglones().Copiar(n, false);
}

void ComandosRenglones::Cortar() {
  if (!Disponible()) return;
  // A cut line keeps its hidden cell: pasted back into this record, what it held goes with it.
  if (const int n = Actual()) Portapapeles = g_.Renglones().Copiar(n, true);
  // Must come after the copy, since Eliminar takes away the line being copied.
  Eliminar(true);
}

void ComandosRenglones::Pegar() {
  if (!HayClipMatrix() || !Disponible()) return;
  if (const int n = Actual()) {
    RenglonesFicha r = g_.Renglones();
    if (!r.Pegar(n, Portapapeles)) {
      AvisarUltimoRenglonEnUso(r.Forma().NumRenglones, QStringLiteral("Pegar Renglón"));
      return;
    }
  }
  Totales();
  Redibujar();
  Cambiado();
}

void ComandosRenglones::Ordenar() {
  if (!Disponible()) return;
  if (MsgBox(g_.PreguntaOrdenar, Msg::SiNo | Msg::Pregunta, g_.TituloOrdenar) != RespSi) return;
  g_.Renglones().Ordenar();
  Redibujar();
  Cambiado();
}

}  // namespace velmara
