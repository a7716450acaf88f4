// The two template catalogues of a store, as the template manager sees them: insumo
// templates (<store>.PLI, document records) and work templates (<store>.PLO, contract
// records). A template is named by its description and by its record number in the
// file. Reading, renaming and sending a template to another store; the window
// (tools/plantillas.h) asks and tells the user, and deletes through the editor's
// record command.
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/registros.h"
#include "kernel/transaccion.h"

namespace velmara {

// 0: insumo templates; 1: work templates.
struct CatalogoPlantillas {
  int Tipo = 0;
  QString Titulo;         // the window's caption
  QString Extension;      // "PLI" / "PLO"
  int LargoRegistro = 0;  // 3900 / 14014
  CampoRegistro Descripcion;  // 148..747 / 415..1014
};
CatalogoPlantillas DescribirCatalogoPlantillas(int tipo);
// The open store's catalogue file of that kind.
QString RutaCatalogoPlantillas(int tipo);

struct EntradaPlantilla {
  QString Descripcion;  // trimmed
  int64_t Registro = 0;
};
// Every whole record of the open store's catalogue, sorted by description (case ignored,
// file order among equal ones).
std::vector<EntradaPlantilla> LeerListaPlantillas(int tipo);

// One line of a template's composition.
struct LineaPlantilla {
  QString Codigo, Nombre, Cantidad;  // the quantity as quantities show ("0.03")
};
// The lines of record r from the first slot up to the first slot with an empty code.
// Insumo templates take the insumo's name from the open store ("*** No se encontró el
// insumo" when it has none with that code); work templates their own description.
std::vector<LineaPlantilla> LineasPlantilla(int tipo, int64_t r);

// The entry after `seleccionada` (from the first when it is the last or none) to the
// last whose description holds the text, both upper-cased; -1 when none. No wrap.
int BuscarEntradaPlantilla(const QStringList& descripciones, int seleccionada, const QString& texto);

// Entry i leaves the list; entries of records after its record take the number one
// lower, as the file does once that record is deleted.
void QuitarEntradaPlantilla(std::vector<EntradaPlantilla>* lista, int i);

// Record r of the open store's catalogue takes the name (trimmed, up to 600 characters),
// in one store transaction.
ResultadoTransaccion RenombrarPlantilla(int tipo, int64_t r, const QString& nombre);

// Sending record r of the open store's catalogue to the store `destino` (path without
// extension).
struct ResultadoEnvioPlantilla {
  enum Estado { Enviada, CabeceraIlegible, OtraVersion, NombreExistente, Fallo };
  Estado Resultado = Fallo;
  QString Version;     // OtraVersion, CabeceraIlegible: the header's first line there
  std::string Codigo;  // the copy's code there
  ResultadoTransaccion Transaccion;  // why a write failed
};
// A header of another version (after a header that cannot be read: CabeceraIlegible,
// which the window tells first) receives nothing; a template of that name there (case
// ignored) refuses the copy; otherwise the record goes after the last one there, with
// the next free code of that catalogue when its own is taken. The catalogue is created
// when missing.
ResultadoEnvioPlantilla EnviarPlantilla(int tipo, int64_t r, const QString& destino);

}  // namespace velmara
