// The widget side of the platform services: the message and input boxes behind MsgBox
// and InputBox, the window they are parented to, and the desktop that opens documents.
// The program installs them at start-up; below the windows nothing includes this.
#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QDialog;
class QMessageBox;

namespace velmara {

// The main window once it exists.
void FijarVentanaPrincipal(QWidget* w);
QWidget* VentanaPrincipal();

// The data windows open now (masters, documents, contracts, payments): each says when it
// has loaded and when it unloads. While one is open the main window stays disabled,
// whichever other window (a report, a history, a chart, a dialog) closes meanwhile.
void FijarVentanaDatosAbierta(const void* ventana, bool abierta);
bool HayVentanaDatosAbierta();
// Enables the main window and (activar) gives it the keyboard, unless a data window is
// still open: then the main window stays disabled and the working window on top keeps the
// keyboard. True when the main window was enabled.
bool HabilitarVentanaPrincipal(bool activar = true);
// Once the events now pending have run, gives the keyboard to the working window on top,
// unless a modal dialog has it: the disabled main window, made active by a click or by a
// window closing over it, takes no key. True when a working window is open.
bool DevolverTecladoAVentanaDeTrabajo();

// The window a box or dialog opened now belongs to: the modal dialog in front, else the
// active window, else the working window on top, else the main window. A box parented to
// the main window while a data or report window works over it would drop that window
// behind the disabled main window; so the main window is never the answer while a working
// window is open, not even just after a box closed and nothing is active yet.
QWidget* VentanaActiva();

// A data or report window about to be shown: it becomes a transient of the main window
// (it stays above it; not its child widget, which the disabled main window would disable)
// and joins the working windows while it is visible, the one last shown or activated on
// top. Idempotent. One opened for a window that waits for it (dueno, e.g. a master window
// opened modally from a document) is that window's transient instead, so that the window
// manager hands the keyboard back to it, not to the main window, when it closes.
void RegistrarVentanaTrabajo(QWidget* w, QWidget* dueno = nullptr);
// The working window on top, or null when none is open.
QWidget* VentanaTrabajoSuperior();

// The parent a box or dialog gets: the one its caller proposes, unless that is missing
// or the main window while a working window is open; then VentanaActiva().
QWidget* PadreDialogo(QWidget* propuesto);

// Gives the keyboard back, when it goes out of scope, to the window and the field that
// had it when it was made: around a box or a dialog, so that the window's keys work again
// without a click once the box has closed.
class FocoDevuelto {
 public:
  FocoDevuelto();
  // To the window given and the field it last had, whether it is active now or not.
  explicit FocoDevuelto(QWidget* ventana);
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

// The dialogs being run now (EjecutarDialogo), innermost last, also while a script drives
// them: a dialog run another way says so with this guard for as long as it runs.
class DialogoEnCurso {
 public:
  explicit DialogoEnCurso(QDialog& d);
  ~DialogoEnCurso();
  DialogoEnCurso(const DialogoEnCurso&) = delete;
  DialogoEnCurso& operator=(const DialogoEnCurso&) = delete;

 private:
  QPointer<QDialog> dialogo_;
};
// Closes them all, the innermost first (each as its Esc does: rejected), and every other
// window shown but the main window and those `exceptuar` keeps: a store that was closed
// under them takes its windows along.
void CerrarVentanasAbiertas(const std::function<bool(QWidget*)>& exceptuar = {});

// Registers the Qt message and input boxes as the message service and the desktop as
// the opener of documents and addresses. Idempotent.
void InstalarServiciosVentanas();
// The box's text is written line by line: the box is as wide as its longest line, so that
// none breaks in two, as far as a screen of that width allows; a line that shows a path
// may take the whole width, so that a path is not broken in the middle of a name.
void AnchoSegunLineas(QMessageBox& caja, const QString& texto, int anchoPantalla);
// Each time the toolkit has laid the box out (its show event, a layout request): the width
// AnchoSegunLineas asked for where the toolkit kept the box narrower, and the box kept on
// its screen.
void AplicarAnchoLineas(QMessageBox& caja);
// The box MsgBox shows for a screen `anchoPantalla` pixels wide, with its buttons (each
// button's answer in its property "respuesta"), icon and caption, sized to its text. The
// caller shows it.
std::unique_ptr<QMessageBox> CrearCajaMensaje(const QString& texto, int estilo, const QString& titulo, QWidget* padre,
                                              int anchoPantalla);

}  // namespace velmara
