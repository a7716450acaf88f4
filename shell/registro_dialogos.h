// Plugs the settings dialogs and the help windows into the main window's menu entries
// and into the start-up (the splash and the quick-start assistant at the first
// activation).
#pragma once
#include <QString>
#include <functional>

class QDialog;

namespace velmara {

// `carpetaRespaldo` is told the folder chosen in the automatic-backup window, so that
// the backup and restore tools (which sit above the shell) start there next time.
void RegistrarDialogosConfiguracion(std::function<void(const QString&)> carpetaRespaldo = {});

// The folder hand-off above, for the automatic-backup window.
void AvisarCarpetaRespaldo(const QString& carpeta);

// Shows a settings or help dialog modally, centred (EjecutarDialogo: scripted in tests).
void MostrarDialogoModal(QDialog& ventana);

}  // namespace velmara
