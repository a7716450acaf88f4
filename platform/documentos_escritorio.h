// The one service through which the program hands a document to the desktop, and the
// documents that come with the program (help file, tutor, quick guide) that every
// window's help opens.
#pragma once
#include <QString>
#include <QStringList>

namespace velmara {

// Kinds of document the program hands to the desktop. Only an existing regular file with
// an extension of its kind is opened (never run); Carpeta opens an existing folder.
enum class ClaseDocumento { Imagen, Hoja, Ayuda, Carpeta };
QStringList ExtensionesDocumento(ClaseDocumento clase);
// Opens the document with the desktop's program for it; false, after telling the user,
// when it is not an allowed existing document or the desktop refused.
bool AbrirDocumentoPermitido(const QString& ruta, ClaseDocumento clase);

// The one help service: the menu entry, F1 and every window's help button come here (the
// help file has no topics of its own, so a window's help context opens the contents).
// Without a help file the user is told kAyudaNoInstalada, without paths or file names.
extern const QString kAyudaNoInstalada;
bool ClickAyudaContenido();
bool ClickTutor();
bool ClickGuia();

}  // namespace velmara
