// The record editor of the contract and payment windows: each window owns a ModeloEditor
// laid out here over its file (.CON, or the .PGR or .PMO of its payment kind): the
// record and column model from the record layout, a designed card of the 96 lines shown
// 24 at a time, the code index, the cell rules of these windows and the proposed codes.
// The window's own rules come in by role (RolesEditorRegistro): its column model,
// which columns each view shows, its defaults of a new record, its cell check, totals,
// save and unload question, and the description boxes of coded fields.
#pragma once
#include <QString>
#include <functional>
#include <string>

#include "editor/modelo_editor.h"

namespace velmara {

enum class FamiliaRegistro { Contratos, Pagos };

// Fields of a record (header, then 96 lines of 5) and the first field of line 1.
int NumCamposRegistro(FamiliaRegistro f);
int CampoInicioRenglones(FamiliaRegistro f);
inline constexpr int RenglonesRegistro = 96;
inline constexpr int CamposPorRenglon = 5;
inline constexpr int RenglonesPorPaginaRegistro = 24;
inline constexpr int FilasTablaRegistro = 37;

struct RolesEditorRegistro {
  // The window's column model over the one laid out here (captions, formats, widths, card
  // places, locks); and the columns shown in each view.
  std::function<void(ModeloEditor& e)> ModeloColumnas;
  std::function<void(ModeloEditor& e, int vista)> ColumnasPorVista;
  // A new record's defaults, over the proposed code already written in field 1.
  std::function<void(std::string& registro)> RegistroNuevo;
  // The cell check (field, with messages): false refuses.
  std::function<bool(int campo, bool mostrarMensajes)> ValidarCelda;
  // The totals of the current record, after each read.
  std::function<void()> Totales;
  // The description box of a coded field.
  std::function<void(int campo, bool conTotales)> DescripcionCampo;
};

// The field that Enter, Up or Down (key codes 13, 38, 40) leads to from the current field
// of the card by the window's field order (the header's own order, then the lines of the
// page); 0 when the key has no move there.
int CampoPorOrdenFicha(const ModeloEditor& e, FamiliaRegistro f, int tecla);

// Lays out `e` over `ruta` for the family (the payment prefix names a payment kind's
// codes; contracts have none) and plugs the roles and the cell rules into its hooks.
// The view, first record, row and field to open at are the caller's (EstadoVentanas).
void ConfigurarEditorRegistro(ModeloEditor& e, FamiliaRegistro f, const QString& ruta, const std::string& prefijo,
                              const RolesEditorRegistro& roles);

// Opens the editor laid out above: in the creation view on field 2 when the file is
// missing or holds no whole record; the column rules of the view; then the first drawing.
void AbrirEditorRegistro(ModeloEditor& e, const RolesEditorRegistro& roles);

// Switches the view (0 table, 1 card, 2 creation) with the column rules of the new one:
// false when the save or the unload question kept the current view.
bool CambiarModalidad(ModeloEditor& e, int nueva);

}  // namespace velmara
