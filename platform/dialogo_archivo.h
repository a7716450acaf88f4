// The file chooser of every place where the user picks a file. The kind (1..24) fixes the
// title, the filter, the default extension, open or save, and how the chosen path is kept.
#pragma once
#include <QString>

namespace velmara {

struct TipoDialogoArchivo {
  int numero = 0;
  QString titulo;
  QString filtro;         // "Description (*.EXT)|*.EXT"
  QString extension;      // default extension, without the point
  bool grabar = false;    // save dialog (else open)
  bool nombreVacio = false;      // the name first shown is empty
  bool carpetaDatos = false;     // falls back to the data folder when the value has no folder
  bool conservaExtension = false;
  bool carpetaDeAlmacen = false;  // the first folder is that of the open store (kinds 4 and 6)
};

// The kind's description; numero 0 for a kind outside 1..24.
TipoDialogoArchivo DescribirDialogoArchivo(int tipo);

// Asks for a file of the kind. `valor` is the value the kind works on: its text is the
// name first shown and its folder the first folder; `almacenActual` gives the first folder
// of kinds 4 and 6; `directorioDatos` the fallback folder. True when the user chose a file
// whose folder exists: `valor` then holds the chosen path with the case the user gave it,
// without its extension unless the kind keeps it. Cancelling leaves `valor` unchanged.
// A folder that does not exist shows "La carpeta indicada no existe".
bool ElegirArchivo(int tipo, QString* valor, const QString& directorioDatos,
                   const QString& almacenActual = QString());

}  // namespace velmara
