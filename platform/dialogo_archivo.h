// The file chooser of every place where the user picks a file. The kind (1..24) fixes the
// title, the filter, the default extension, open or save, and how the chosen path is kept.
//
// The chooser is the program's own (never the desktop's), so that it speaks Spanish in
// every word, names its accept button after the command, hides the program's work files
// and asks no question of its own: replacing an existing file is asked by the command.
#pragma once
#include <QColor>
#include <QFont>
#include <QString>

class QFileDialog;
class QWidget;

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

// Caption of the kind's accept button: the command it serves ("Eliminar" for kind 5).
QString TextoBotonAceptar(int tipo);

// True for a name the program gives its own work files (the untitled store's "~~TMP0.CAO"
// and its kin): no file or folder list shows them.
bool EsArchivoDeTrabajo(const QString& nombre);

// The text of the type column for a file or folder ("Carpeta", "Archivo CAO").
QString TipoArchivoMostrado(const QString& ruta);

// Sets up a chooser for the kind: Spanish labels, the accept button, filter, first folder
// and name, no question of its own on replacing, work files hidden, sized to show whole
// columns. ElegirArchivo shows it; tests look at it without showing it.
void PrepararDialogoArchivo(QFileDialog* d, int tipo, const QString& carpeta, const QString& nombreInicial);

// The same chooser for a folder, accept button "Elegir". Tests look at it.
void PrepararDialogoCarpeta(QFileDialog* d, const QString& titulo, const QString& carpetaInicial);

// Installs Qt's Spanish texts (buttons, tooltips, column titles of its own dialogs) unless
// they already are. True when it installed them now.
bool InstalarTraduccionQt();

// Sets up the chooser of an existing file for a window that keeps its own value: the title
// (one of the kinds' titles names the accept button after its command), a Qt name filter
// ("Desc (*.A *.a)"), the first folder and, when given, the file chosen first (a full
// path or a name in that folder). Tests look at it without showing it.
void PrepararDialogoAbrir(QFileDialog* d, const QString& titulo, const QString& filtroQt, const QString& carpetaInicial,
                          const QString& archivoInicial = QString());
// Shows it; the chosen path, empty when cancelled.
QString MostrarDialogoAbrir(QWidget* propietario, const QString& titulo, const QString& filtroQt,
                            const QString& carpetaInicial, const QString& archivoInicial = QString());

// Sets up the chooser of a file to write for a command that keeps its own value: the
// title, a Qt name filter, the default extension, the accept button's caption and the
// path proposed (its folder and its name). No question on replacing: the command asks.
void PrepararDialogoGrabar(QFileDialog* d, const QString& titulo, const QString& filtroQt, const QString& extension,
                           const QString& aceptar, const QString& propuesto);
// Shows it; the chosen path, empty when cancelled.
QString MostrarDialogoGrabar(QWidget* propietario, const QString& titulo, const QString& filtroQt,
                             const QString& extension, const QString& aceptar, const QString& propuesto);

// Shows the folder chooser; the chosen folder, empty when cancelled.
QString MostrarDialogoCarpeta(QWidget* propietario, const QString& titulo, const QString& carpetaInicial);

// The toolkit's font and colour pickers under a title of the program's, F1 in them opening
// the page of the window they were opened from. The font chosen (false when cancelled); the
// colour chosen (invalid when cancelled).
bool ElegirFuenteEscritorio(QWidget* propietario, const QString& titulo, QFont* fuente);
QColor ElegirColorEscritorio(QWidget* propietario, const QString& titulo, const QColor& inicial);

}  // namespace velmara
