// The program's help window: the manual, the tutor and the quick guide shown as pages, with
// the contents, back and forward, a search in the page, and "Abrir en el navegador", which
// hands the page shown to the desktop's browser.
#pragma once
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QWindow>
#include <vector>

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
  // Every picture of the page at its own size where the window's width leaves the room, else
  // as wide as the page (its height in proportion), so that each one shows whole, from a copy
  // made smooth at that size. Done when a page is shown and whenever the page's width
  // changes. A picture the user clicked to see at its own size keeps it.
  void AjustarFiguras();
  // A click at that point of the page: on a picture shown smaller, it is shown at its own size
  // (the page scrolls sideways); on one shown so, smaller again. False when it is on no such
  // picture (or on a link).
  bool AlternarFigura(const QPoint& punto);
  QPushButton* BotonAtras() const { return atras_; }
  QPushButton* BotonAdelante() const { return adelante_; }
  // Keeps the help reachable while a modal window runs: it goes with the modal window in
  // front (and with the main window once the last one has closed).
  void SeguirVentanaModal();
  // Keeps the help in sight over the window of the program the user has just gone to (a
  // data window, a report, the main window, a dialog): the first time it covers it, it goes
  // beside it where the screen leaves the room (that window moved to an edge where that
  // makes it, as F1 in a small dialog does), and it rises over it. Back in a window it was
  // in use with before (a pick list, a file chooser or a dialog that made it move has
  // closed), it goes back where it stood then. A message box, and a dialog waiting for an
  // answer that it would cover, stay in front of the help; other programs' windows are left
  // alone. Wherever it goes, it stays whole on the screen.
  void SeguirVentanaEnUso(QWindow* ventana);
  // The program's window the help last rose over, or null.
  QWindow* SobreVentana() const { return sobre_; }

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  friend bool AbrirVentanaAyuda(const QString&, const QString&);
  // Goes beside the window in use (its frame): true when placed there. With enUsoMovida,
  // that window may go to an edge to make the room (its new corner is returned, for the
  // caller to move it). Where there is no room, the help covers it when cubrir, else both
  // stay where they are.
  // With `cubrible`, the part of the window in use the help may cover, it goes there where
  // there is no room beside it (and counts as placed); a part too low for it has
  // ventanaEnUso made shorter where its kind allows.
  bool PonerJunto(const QRect& enUso, QPoint* enUsoMovida, bool cubrir, const QRect& cubrible = QRect(),
                  QWidget* ventanaEnUso = nullptr);
  // Its frame whole inside the usable area of its screen: smaller where it does not fit,
  // moved in where it stands out.
  void CaberEnPantalla();
  // Makes the help a transient of that window, for the toolkit and for the window manager
  // (which reads it when the window is shown).
  void TransitoriaDe(QWindow* duena);
  QPointer<QWindow> duenaGestor_;  // the owner the window manager knows
  // The window the help now serves, and where the help stood while each window was in use
  // (its corner, as move() takes it, and its size).
  void TomarVentanaEnUso(QWindow* ventana);
  struct LugarJunto {
    QPointer<QWindow> ventana;
    QRect lugar;
  };
  std::vector<LugarJunto> lugares_;
  QPointer<QWindow> enUso_;
  QTextBrowser* navegador_ = nullptr;
  QPushButton *contenido_ = nullptr, *atras_ = nullptr, *adelante_ = nullptr, *navegadorExterno_ = nullptr;
  QLineEdit* buscar_ = nullptr;
  QLabel* aviso_ = nullptr;
  QMetaObject::Connection modalSeguida_;
  QPointer<QWindow> sobre_;
  QRect lugarSobreParte_;  // where PonerJunto put it over a part it may cover (pos and size)
  bool ajustandoFiguras_ = false;
  // The page's pictures as their files hold them, by their full name, and those the user
  // asked to see at their own size.
  QImage FiguraOriginal(const QUrl& propia);
  QHash<QString, QImage> originales_;
  QSet<QString> enteras_;
};

// Where the help goes over the part of a window it may cover (the main window's Menú
// Descriptivo, the right half of a master's card, the lower left of a document, a report's
// grid below its rows) when the screen leaves it no room beside that window: at the part's
// right edge (left edge with izquierda), at the least width worth reading and as tall as
// the part, its frame inside it (a part narrower than that width has the help reach past
// its inner edge, one lower than the least height has it reach up from its bottom edge).
QRect AyudaSobreArea(const QRect& area, const QSize& minimo, const QMargins& marco, bool izquierda = false);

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
