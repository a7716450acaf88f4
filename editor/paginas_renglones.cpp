// Line pages of a designed card: a record of many lines shows RenglonesPorPagina of them
// at a time, in the places the card gives its first lines; arrows turn the page and the
// edit box keeps its field of the same screen line.
#include <algorithm>
#include <cmath>

#include "editor/modelo_editor.h"

namespace velmara {

bool ModeloEditor::PaginaRenglonesActiva() const {
  return ModoEditor != Vista::Tabla && RenglonesPorPagina > 0 && RenglonesPorPagina < renglonesPaginados_ &&
         camposPorRenglon_ > 0;
}

void ModeloEditor::PrepararPaginasRenglones() {
  renglonesPaginados_ = RenglonesMatriz;
  camposPorRenglon_ = CamposRenglon;
  inicioRenglones_ = NumColumnas() - RenglonesMatriz * CamposRenglon + 1;
  paginasPreparadas_ = true;
  if (RenglonesPorPagina <= 0 || RenglonesPorPagina >= renglonesPaginados_ || camposPorRenglon_ <= 0) return;
  EstadoDesplazador& d = DesplazadorRenglones;
  d.TotalPaginasLineas =
      std::max(1, int(std::lrint(double(renglonesPaginados_) / double(RenglonesPorPagina))));
  d.PaginaLineas = 1;
  if (ColumnaActual >= inicioRenglones_) {
    const int renglon = (ColumnaActual - inicioRenglones_) / camposPorRenglon_ + 1;
    d.PaginaLineas = std::clamp((renglon - 1) / RenglonesPorPagina + 1, 1, d.TotalPaginasLineas);
  }
  PrimerRenglon = RenglonesPorPagina * (d.PaginaLineas - 1) + 1;
  RangoRenglonesVisibles();
  d.PrepararBarraPaginas();
}

void ModeloEditor::RangoRenglonesVisibles() {
  if (PrimerRenglon <= 0) PrimerRenglon = 1;
  PrimerCampoVisible = inicioRenglones_ + (PrimerRenglon - 1) * camposPorRenglon_;
  UltimoCampoVisible = PrimerCampoVisible + RenglonesPorPagina * camposPorRenglon_ - 1;
}

bool ModeloEditor::CampoEnPaginaVisible(int campo) {
  RangoRenglonesVisibles();
  return PrimerCampoVisible <= campo && campo <= UltimoCampoVisible;
}

int ModeloEditor::LugarEnFicha(int columna) const {
  if (!PaginaRenglonesActiva() || columna < inicioRenglones_) return columna;
  const int primero = inicioRenglones_ + (PrimerRenglon - 1) * camposPorRenglon_;
  const int ultimo = primero + RenglonesPorPagina * camposPorRenglon_ - 1;
  if (columna < primero || columna > ultimo) return 0;
  return columna - (PrimerRenglon - 1) * camposPorRenglon_;
}

bool ModeloEditor::CambiarPaginaRenglones(int indice) {
  if (!PaginaRenglonesActiva()) return false;
  Almacenar();
  RedibujarActual();
  // A cell the window does not accept keeps its page and field.
  if (!ValidarCeldaRedibujando(ColumnaActual, false)) {
    UbicarCajaEdicion();
    return false;
  }
  if (Ganchos.DescripcionCampo) Ganchos.DescripcionCampo(ColumnaActual, true);
  EstadoDesplazador& d = DesplazadorRenglones;
  const int salto = RenglonesPorPagina * camposPorRenglon_;
  bool movido = false;
  if (indice == 0 && d.PaginaLineas > 1) {
    d.PaginaAnterior();
    ColumnaActual -= salto;
    movido = true;
  } else if (indice == 1 && d.PaginaLineas < d.TotalPaginasLineas) {
    d.PaginaSiguiente();
    ColumnaActual += salto;
    movido = true;
  }
  if (movido) {
    PrimerRenglon = RenglonesPorPagina * (d.PaginaLineas - 1) + 1;
    ColumnaActual = std::clamp(ColumnaActual, 1, NumColumnas());
  }
  RangoRenglonesVisibles();
  RefrescarEditor(0);
  return movido;
}

}  // namespace velmara
