// The widget side of the platform services: the message and input boxes behind MsgBox
// and InputBox, the window they are parented to, and the desktop that opens documents.
// The program installs them at start-up; below the windows nothing includes this.
#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>

class QDialog;

namespace velmara {

// The main window once it exists.
void FijarVentanaPrincipal(QWidget* w);
QWidget* VentanaPrincipal();

// The window a box or dialog opened now belongs to: the modal dialog in front, else the
// active window, else the main window. A box parented to the main window while a data or
// report window works over it would drop that window behind the disabled main window.
QWidget* VentanaActiva();

// Gives the keyboard back, when it goes out of scope, to the window and the field that
// had it when it was made: around a box or a dialog, so that the window's keys work again
// without a click once the box has closed.
class FocoDevuelto {
 public:
  FocoDevuelto();
  ~FocoDevuelto();
  FocoDevuelto(const FocoDevuelto&) = delete;
  FocoDevuelto& operator=(const FocoDevuelto&) = delete;

 private:
  QPointer<QWidget> ventana_;
  QPointer<QWidget> foco_;
};

// Runs a dialog modally and returns its result; the keyboard goes back afterwards to the
// window that had it. While answers are scripted (tests) the dialog is not shown: the
// script set with FijarGuionDialogos drives it (and must close it), or, without one, it is
// recorded as a question (kind "Dialogo", its caption) and cancelled.
int EjecutarDialogo(QDialog& d);
void FijarGuionDialogos(std::function<void(QDialog&)> guion);
bool HayGuionDialogos();

// Registers the Qt message and input boxes as the message service and the desktop as
// the opener of documents and addresses. Idempotent.
void InstalarServiciosVentanas();

}  // namespace velmara
