// The program's help window: the manual, the tutor and the quick guide shown as pages, with
// the contents, back and forward, a search in the page, and "Abrir en el navegador", which
// hands the page shown to the desktop's browser.
#pragma once
#include <QWidget>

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

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QTextBrowser* navegador_ = nullptr;
  QPushButton *contenido_ = nullptr, *atras_ = nullptr, *adelante_ = nullptr, *navegadorExterno_ = nullptr;
  QLineEdit* buscar_ = nullptr;
  QLabel* aviso_ = nullptr;
};

// The one help window, created on first use and shown over the window the user works in
// (a modal window keeps the help usable). Installed as the program's help viewer.
bool AbrirVentanaAyuda(const QString& ruta, const QString& seccion);
// The window once opened, or null.
VentanaAyuda* VentanaAyudaAbierta();
void CerrarVentanaAyuda();

}  // namespace velmara
