// The printer of the program: one for the whole process, as the old printer object was.
// It goes to any printer the system offers or, always available, to a PDF file chosen in
// the printer set-up, so that printing works on a machine without printers. The set-up
// dialog ("Configurar Impresora") chooses the printer or the file, the paper and the
// orientation; the page measures and the renderers read the same printer.
//
// The print dialogs run through EjecutarDialogo (platform/ventanas.h), which a test can
// take over to drive the dialog instead of the user.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QPainter;
class QPrinter;
class QWidget;

namespace velmara {

// The name the set-up lists for output to a PDF file.
QString NombreSalidaPdf();

// The process's printer: the system's default printer when there is one, else a PDF file
// (VELMARA.pdf in the user's documents folder until the set-up chooses another).
QPrinter& ImpresoraSistema();
// Output to a PDF file from now on.
void FijarSalidaPdf(const QString& ruta);
// Points another printer object at the same printer or file, paper and orientation, for
// a job that changes its own page set-up (full page, margins) without touching this one.
void CopiarImpresoraSistema(QPrinter& copia);
// True when the printer's page width can be read; any error gives false.
bool HayImpresora();
// "Archivo PDF: <file>" or the printer's name, for the dialogs.
QString DescripcionImpresora();

// The system's printers, then NombreSalidaPdf().
QStringList ImpresorasDisponibles();

// The set-up dialog, titled as asked. True when accepted (the printer has then taken the
// printer or file, paper and orientation chosen). Scripted runs take the answer from
// GuionUsuario (class "Impresora", the title as the question): a printer's name or a
// path ending in ".pdf", optionally followed by "|H" (landscape) or "|V" (portrait).
bool ConfigurarImpresora(QWidget* padre, const QString& titulo = QStringLiteral("Configurar Impresora"));

// Before a print: when the printer writes a PDF file, asks for the file with the
// program's save dialog "Imprimir en Archivo PDF" and asks before an existing file is
// replaced; the printer then writes the file chosen. A real printer asks nothing.
// `sugerido`, when given, is the file the command proposes (a name after what is printed,
// in the data folder); its name is proposed in the folder the user last chose a PDF file
// in, or in its own folder before he chose one. Without it the last file is proposed.
// Another user's file that this user may not read or write is refused before the
// question, naming the file and its owner (NegativaReemplazo).
// False when the user cancelled or declined the replacement (nothing is to be printed).
// Scripted runs take the file from GuionUsuario (class "ArchivoPdf", the proposed path as
// the question; a cancel is an empty or refused answer).
bool ConfirmarDestinoImpresion(QWidget* padre, const QString& sugerido = QString());

// After a print has ended (its painter's end): the PDF file it wrote takes the permission
// bits of a file the program writes there (ModoArchivoNuevo: in a store's folder those of
// the store's header, so that the store's other users may replace it), not its maker's
// umask. Nothing for a printer, nor for a file of another user.
void AjustarArchivoImpreso(const QPrinter& impresora);

// Text drawn from now on leaves the background as it is (true) or fills it (false).
void FijarFondoTransparente(QPainter& p, bool transparente);


// Forgets the printer (the next use makes it again) and the guion.
void ReiniciarImpresora();

}  // namespace velmara
