// The checks of a document before it is saved, over the cells of the window's current
// row (index c - 1 is column c, the last entry the mark; Windows-1252 texts): one
// column at a time (ValidarCampoDocumento), the quantities of the lines against budget,
// base document and stock (ValidarCantidadesMatriz), the repeated insumos and the group
// of an exit (VerificarInsumosDocumento), and the base document's lines
// (LeerDocumentoAsociado). Messages go through the window's box (ContextoDocumento::
// Avisar) when asked; questions a right lets the user pass ("Desea grabar el documento de
// todos modos?") are asked only then, and pass silently without messages.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "documents/columnas_documento.h"
#include "platform/mensajes.h"

namespace velmara {

using FilaDocumento = std::vector<std::string>;

// One line of a base document (merged per insumo).
struct RenglonAsociado {
  std::string Insumo;
  double Cantidad = 0, ValorUnitario = 0;
  std::string Cuarto, Quinto;
  double Cubierta = 0;
};

struct DocumentoAsociado {
  std::string Referencia, Proveedor, Observaciones, OtroAlmacen, EstadoEnvio;
  bool Anulado = false, Aprobado = false, Cumplido = false, Cerrado = false;
  std::vector<RenglonAsociado> Renglones;  // 29 entries; an empty one has no insumo
};
// Record n of a document file; n <= 0 (or a record that cannot be read) gives an empty
// one. Repeated insumos are merged into their first line (for an exit with directed
// requisitions, only with the same cost centre).
DocumentoAsociado LeerDocumentoAsociado(const QString& ruta, int64_t n, bool mismoCentro);

// What the checks know of the window besides the row.
struct ContextoDocumento {
  OpcionesDocumento Opciones;
  int Modo = 0;                                      // 0 table, 1 "1 x 1", 2 creation
  const std::vector<ColumnaDocumento>* Columnas = nullptr;
  std::string DocAsociado;                           // trimmed
  std::vector<RenglonAsociado> Asociado;
  std::function<std::string()> LeerAlmacenado;      // the row's stored record ("" when new)
  // Program tables the window reads: sector, tax type and subtype codes.
  std::function<bool(const std::string&)> ExisteSector, ExisteTipoIva, ExisteSubtipo;
  bool EntradaEquivalenteActiva = false;
  // A master window opened modally to create a record (1 insumos, 2 employees,
  // 3 suppliers, 4 centres) with a proposed code: the new record's number, 0 none.
  // Empty: the check offers nothing.
  std::function<int64_t(int ventana, const std::string& propuesto)> CrearMaestro;
  // The edit box placed again before a question (the window's business).
  std::function<void()> UbicarCaja;
  // The window's box for what the checks tell or ask: the button pressed. Empty:
  // nothing is shown and a question is answered No.
  std::function<int(const Aviso& aviso)> Avisar;
};

// Checks column `columna` (1..168) of the row and fills or empties the line's cells as
// the rules say. ofrecerCrear: the editing path (offers to create a missing master,
// proposes price and tax, recomputes the totals).
bool ValidarCampoDocumento(FilaDocumento& fila, int columna, bool mostrarAviso, bool ofrecerCrear,
                           const ContextoDocumento& ctx);

// The row's totals into cells 9..12.
void ActualizarTotalesDocumento(FilaDocumento& fila, const ContextoDocumento& ctx);

// Every shown column, then the quantities: in the card views, unless the row's version is
// annulled (it posts nothing); in the table only for a row whose stored version is
// annulled and which is being re-activated (it posts as a new document).
bool ValidarDocumento(FilaDocumento& fila, bool mostrarAviso, const ContextoDocumento& ctx);

bool ValidarCantidadesMatriz(const FilaDocumento& fila, bool mostrarAviso, const ContextoDocumento& ctx);

// Whether saving the row compares a figure of the linked budget: an order's or entry's
// budget price, the budget of the item a directed line's centre is linked to. Only such a
// save needs the budget sound.
bool GrabacionLeePresupuesto(const FilaDocumento& fila, const ContextoDocumento& ctx);

// The quantity of resource `recurso` in budget item `item` from the store's copy of the
// budget's resources per item (.CDI, 180 bytes: resource 1/9, quantity 118/12, item
// 165/9, sorted by resource and item), through its index over the resource code. False
// when there is no file or the resource is not in the index; true with 0 when the
// resource's run has no line of the item.
bool ObtenerCantidadDetallada(const QString& ruta, const IndiceCodigos& indice, std::string_view recurso,
                              std::string_view item, double& cantidad);

// Whether an insumo (with a directed requisition: an insumo and centre pair) stands on
// two lines, and the common group of the lines' insumos ("MIX" when they differ).
struct InsumosDocumento {
  bool Repetido = false;
  std::string Grupo;
};
InsumosDocumento VerificarInsumosDocumento(const FilaDocumento& fila, const OpcionesDocumento& o);

// The record image of a row: the stored record (blank when new) with every column's cell
// fitted to its field.
std::string ImagenDocumento(const FilaDocumento& fila, const std::vector<ColumnaDocumento>& cols, std::string almacenado);

}  // namespace velmara
