// Restoring a backup: the archive's store (and a budget archived with it) comes out in the
// chosen folder under the names it had when it was backed up.
//
// Only members named <base>.<ext> with a store or budget extension are accepted; any
// other member, or a name that could land outside the folder, refuses the whole archive.
// The archive is extracted into a staging folder and moved in only once it was read
// whole without error, so a damaged archive leaves the folder as it was. A store in the
// folder that another computer or user holds a lock on is not replaced.
#pragma once
#include <QString>
#include <functional>

namespace velmara {

// The "Restaurar Copia de Seguridad" menu entry: fills the defaults, checks the open
// store's locks and opens the dialog.
void AbrirRestaurar();

// The dialog's "Iniciar": restores the backup V (archive path without its extension, as
// the dialog shows it) into folder T. ocupado (may be empty) is told while extracting.
// Returns true when the archive was restored; every message is shown here.
bool RestaurarCopiaSeguridad(const QString& copia, const QString& carpeta,
                             const std::function<void(bool)>& ocupado = {});

// True for a member name a restore accepts: <base>.<ext> with one of the 27 store
// extensions or the 9 budget extensions (any case).
bool MiembroRestaurable(const QString& nombre);

}  // namespace velmara
