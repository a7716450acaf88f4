// The program's help window: the manual, the tutor and the quick guide shown as pages, with
// the contents, back and forward, a search in the page, and "Abrir en el navegador", which
// hands the page shown to the desktop's browser.
#pragma once
#include <QPointer>
#include <QWidget>
#include <QWindow>

class QLineEdit;
class QPushButton;
class QTextBrowser;
class QLabel;

namespace velmara {

class VentanaAyuda : public QWidget {
 public:
  explicit VentanaAyuda(QWidget* padre = nullptr);
  // Shows the page file (absolute path) at its section; false when it cannot be read.
  bool MostrarPagina(const QString& ruta, const QString& seccion = {});
  void Contenido();
  // Finds the text in the page from the selection on (backwards when atras), wrapping
  // once; false and a word in the window when the page does not have it.
  bool BuscarEnPagina(const QString& texto, bool atras = false);
  // Hands the page shown to the desktop; false when it is no page of the help folders.
  bool AbrirEnNavegador();
  // The page shown (absolute path) and its section.
  QString PaginaActual() const;
  QString SeccionActual() const;
  QTextBrowser* Navegador() const { return navegador_; }
  QPushButton* BotonAtras() const { return atras_; }
  QPushButton* BotonAdelante() const { return adelante_; }
  // Keeps the help reachable while a modal window runs: it goes with the modal window in
  // front (and with the main window once the last one has closed).
  void SeguirVentanaModal();
  // Keeps the help in sight over the window of the program the user has just gone to (a
  // data window, a report, the main window, a dialog): the first time it covers it, it goes
  // beside it where the screen leaves the room (that window moved to an edge where that
  // makes it, as F1 in a small dialog does), and it rises over it. A message box, and a
  // dialog waiting for an answer that it would cover, stay in front of the help; other
  // programs' windows are left alone.
  void SeguirVentanaEnUso(QWindow* ventana);
  // The program's window the help last rose over, or null.
  QWindow* SobreVentana() const { return sobre_; }

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  friend bool AbrirVentanaAyuda(const QString&, const QString&);
  // Goes beside the window in use (its frame): true when placed there. With enUsoMovida,
  // that window may go to an edge to make the room (its new corner is returned, for the
  // caller to move it). Where there is no room, the help covers it when cubrir, else both
  // stay where they are.
  bool PonerJunto(const QRect& enUso, QPoint* enUsoMovida, bool cubrir);
  QTextBrowser* navegador_ = nullptr;
  QPushButton *contenido_ = nullptr, *atras_ = nullptr, *adelante_ = nullptr, *navegadorExterno_ = nullptr;
  QLineEdit* buscar_ = nullptr;
  QLabel* aviso_ = nullptr;
  QMetaObject::Connection modalSeguida_;
  QPointer<QWindow> sobre_;
  QPointer<QWindow> puestaJunto_;  // the window it last went beside
};

// The one help window, created on first use and shown over the window the user works in,
// beside it where the screen leaves the room. A top-level window of its own, no child of
// the main window but its transient: it takes input whatever window is open, the disabled
// main window and modal windows included, stays over the program's windows while it is
// open, and stays open when the window it was asked from closes. Installed as the
// program's help viewer.
bool AbrirVentanaAyuda(const QString& ruta, const QString& seccion);
// The window once opened, or null.
VentanaAyuda* VentanaAyudaAbierta();
void CerrarVentanaAyuda();

}  // namespace velmara
