// The widget side of the platform services: the message and input boxes behind MsgBox
// and InputBox, the window they are parented to, and the desktop that opens documents.
// The program installs them at start-up; below the windows nothing includes this.
#pragma once

class QWidget;

namespace velmara {

// Window to which modal boxes are parented (the main window once it exists).
void FijarVentanaPrincipal(QWidget* w);
QWidget* VentanaPrincipal();

// Registers the Qt message and input boxes as the message service and the desktop as
// the opener of documents and addresses. Idempotent.
void InstalarServiciosVentanas();

}  // namespace velmara
