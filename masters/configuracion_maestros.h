// What the layout routines of the master windows share: the editor's frame, fonts,
// colours and keys set the same way in every window, the columns from a table of
// widths, formats and alignment, the pictures of the colour scheme, and the entries of
// "Comandos Varios" hidden by view.
#pragma once
#include <QString>
#include <vector>

#include "editor/listas_estandar.h"
#include "kernel/disenos.h"
#include "masters/ventana_maestro.h"

namespace velmara {

// One column of a master window: width in pixels, format (nullptr: blanks of the
// field's length) and alignment (0 left, 1 right).
struct FormaColumna {
  int Ancho;
  const char* Formato;
  int Alineacion;
};

// The picture file of the program folder's colour scheme (Skin01 when none is set).
QString ImagenEsquema(const char* nombre);

// Where the pictures of a window stand: the table's and the card's offsets, the three
// files ("" none), and the x of the right border of the frame the card and creation
// pictures draw around the card.
struct ImagenesMaestro {
  const char* Tabla;
  const char* Ficha;
  const char* Creacion;
  int XTabla, YTabla, XFicha, YFicha;
  int DerechaMarcoFicha;
};

// The frame every master window's editor is drawn in: place, relief, 37 rows, one title row.
void MarcoEditorMaestro(EstadoEditor& e);
// The fonts and colours every master window's editor takes from the settings.
void FuentesYColoresMaestro(EstadoEditor& e);

// The editor values every master window sets alike: the file and its code index (a copy
// of the store's, when there is one), the pictures, the frame, the columns k = field k of
// the record with their forms, the fonts and colours of the masters, the place, the keys
// and the in-use check. The window sets what is its own afterwards.
void ConfigurarEditorMaestro(LogicaVentanaEditor& ventana, TipoRegistro tipo, const QString& ruta,
                             const std::vector<FormaColumna>& columnas, const ImagenesMaestro& imagenes,
                             const IndiceCodigos* indice);

// An entry of "Comandos Varios" hidden in the table, card and creation views as told.
ComandoVarios OcultoEn(ComandoVarios c, bool tabla, bool ficha, bool creacion);

// "Comandos Varios" as a window lists it: Duplicar, the row commands (Mover, Copiar,
// Cortar, Pegar, Multiplicar when asked, Llenar) shown in the table view only, the
// window's own entries, then Deshacer.
std::vector<ComandoVarios> VariosConRenglones(bool multiplicar, std::vector<ComandoVarios> propios = {});

// A pick list of a column: a file read when the list opens, its record length, title,
// offsets from the window, window number, columns and remembered place.
ListaColumnaEditor ListaColumna(int columna, ListaColumnaEditor::Clase tipo, std::function<QString()> ruta,
                                 int largoRegistro, const QString& titulo, int x, int y, int numeroVentana,
                                 std::vector<ColumnaListaEditor> columnas, PosicionLista PosicionesListas::*posicion);
// The database list of column 1 for a master kind: its file, explore extension and
// filter ("<nombre> (*.EXT)|*.EXT").
ListaColumnaEditor ListaBaseDatosMaestro(MaestroBaseDatos maestro, int largoRegistro, const QString& titulo, int y,
                                          int numeroVentana, std::vector<ColumnaListaEditor> columnas,
                                          PosicionLista PosicionesListas::*posicion, const QString& extension,
                                          const QString& nombre);

// The ten commands of the suppliers, employees and account windows: Duplicar .. Llenar,
// Volver, Orden Predeterminado, Deshacer; in creation only Duplicar and Deshacer. The
// card hides the row commands and the order (fichaSoloDuplicar: everything but Duplicar
// and Deshacer, as in the account windows).
std::vector<ComandoVarios> VariosDiez(bool fichaSoloDuplicar);

}  // namespace velmara
