// The one service through which the program hands a document to the desktop, and the
// documents that come with the program (help file, tutor, quick guide) that every
// window's help opens.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace velmara {

// Kinds of document the program hands to the desktop. Only an existing regular file with
// an extension of its kind is opened (never run); Carpeta opens an existing folder.
enum class ClaseDocumento { Imagen, Hoja, Ayuda, Carpeta };
QStringList ExtensionesDocumento(ClaseDocumento clase);
// Opens the document with the desktop's program for it; false, after telling the user,
// when it is not an allowed existing document or the desktop refused.
bool AbrirDocumentoPermitido(const QString& ruta, ClaseDocumento clase);

// ---- The program's help -------------------------------------------------------------
// The manual, the tutor and the quick guide are HTML pages that come with the program and
// are copied into the program folder: the manual and the tutor in "ayuda/", the quick
// guide as "guia/guiavelmara.html". The table "ayuda/contextos.txt" says which page (and
// section) answers a window: lines "number|window name|page[#section]", the window name
// empty for every window of that number; a line that begins with "#" is a comment.
QString CarpetaAyuda();
extern const QString kPaginaContenido;  // "contenido.html"
extern const QString kPaginaTutor;      // "tutor.html"
extern const QString kRelativoGuia;     // "guia/guiavelmara.html", from the program folder

// Copies the help pages that the program folder lacks or holds in an older version.
// False when a file could not be written.
bool SembrarAyuda();

// The page file (absolute path) and section for a help context and window name: the
// window's own line, else the number's line, else the contents. Empty when not even the
// contents page is there.
struct PaginaAyuda {
  QString ruta;
  QString seccion;
};
PaginaAyuda BuscarPaginaAyuda(int contexto, const QString& ventana = {});
// The page of the window's own line only; empty when the table has none for it.
PaginaAyuda PaginaDeLaVentana(int contexto, const QString& ventana);

// The window that shows help pages; the program installs it. Without one a page goes to
// the desktop's program for it.
using VisorAyuda = std::function<bool(const QString& ruta, const QString& seccion)>;
void FijarVisorAyuda(VisorAyuda visor);

// The one help service: F1, every window's help button and the help menu come here with
// the window's help context and name. Without the pages the user is told kAyudaNoInstalada,
// without paths or file names.
extern const QString kAyudaNoInstalada;
bool MostrarAyuda(int contexto, const QString& ventana = {});
bool ClickAyudaContenido();  // the contents (context 0)
bool ClickTutor();
bool ClickGuia();

// F1 in the window (a dialog without a help key of its own) opens the help of that context,
// with the window's object name. Called once its controls are made.
void FijarContextoAyuda(QWidget* ventana, int contexto);

// F1 in a window without a page of its own (a list of commands, a file chooser): the page
// of the window it speaks for (its parent's window), as F1 there opens it. False when it
// has none.
bool AyudaDeLaVentanaDuena(QWidget* ventana);
// F1 in the window (a message or input box) opens AyudaDeLaVentanaDuena. Called once its
// controls are made.
void FijarAyudaDeLaVentanaDuena(QWidget* ventana);
// The page the table gives the window's title (a file chooser is named after its command:
// "Grabar Almacén"), else that of the window it speaks for, else the contents.
bool AyudaDelTitulo(QWidget* ventana, int contexto = 0);
// F1 in the window opens AyudaDelTitulo. Called once its controls are made.
void FijarAyudaDelTitulo(QWidget* ventana, int contexto = 0);

// A page may go to the desktop's browser only when it is an existing page of the help
// folder or the quick guide's folder.
bool EsPaginaDeAyuda(const QString& ruta);

}  // namespace velmara
