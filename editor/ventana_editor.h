// The editor windows' widgets: a dialog that hosts the table editor's canvas, edit box
// and scroll bar over one LogicaVentanaEditor, with the shared toolbar of 20 image
// buttons (each a QAction enabled by view and rights), the two navigation buttons and
// the line of the documents the user came from. Everything it does is the logic's; the
// window shows it.
#pragma once
#include <QDialog>
#include <QPixmap>
#include <array>
#include <functional>
#include <memory>

#include "editor/logica_ventana_editor.h"
#include "editor/navegacion.h"
#include "platform/aspecto.h"

class QAction;
class QLabel;

class QScrollArea;

namespace velmara {

class PanelEditor;

// One toolbar image: its picture (a cell of a strip) drawn as it is, enabled or not.
class ImagenHerramienta : public QWidget {
 public:
  ImagenHerramienta(QAction* accion, QWidget* padre);
  void FijarImagen(const QPixmap& p);
  QAction* Accion() const { return accion_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  QAction* accion_;
  QPixmap imagen_;
};

// The 20-button toolbar of the editor windows: the colour scheme's two strips (at rest
// and pressed), one action and one image per entry, placed and shown as Herramientas
// says.
class BarraHerramientasEditor {
 public:
  // The images go on lienzo, the actions belong to dueno; pulsar(i) runs entry i; the
  // strips are the scheme's <tira>f.bmp and <tira>o.bmp.
  BarraHerramientasEditor(const std::array<Herramienta, NumHerramientas>& herramientas, QWidget* lienzo,
                          QWidget* dueno, const std::function<void(int)>& pulsar,
                          const QString& tira = QStringLiteral("tools1"));
  // The images at their places, as large as the page shows (escala: editor/escala_vista.h).
  void Actualizar(const std::array<Herramienta, NumHerramientas>& herramientas, double escala = 1);
  // The pressed face of entry i for a tenth of a second (entries past the views go back
  // to rest afterwards).
  void Destellar(int i);
  QAction* Accion(int i) const { return acciones_[size_t(i)]; }
  ImagenHerramienta* Imagen(int i) const { return imagenes_[size_t(i)]; }

 private:
  picPick apagada_, pulsada_;
  std::array<QAction*, NumHerramientas> acciones_{};
  std::array<ImagenHerramienta*, NumHerramientas> imagenes_{};
  double escala_ = 1;
};

class VentanaEditor : public QDialog {
 public:
  VentanaEditor(std::unique_ptr<LogicaVentanaEditor> logica, QWidget* padre = nullptr);
  ~VentanaEditor() override;

  // The load: false when the window could not open (its lock was refused).
  bool Cargar();
  LogicaVentanaEditor& Logica() { return *logica_; }
  const LogicaVentanaEditor& Logica() const { return *logica_; }
  PanelEditor* Vista() { return vista_; }
  QAction* AccionHerramienta(int i) const { return barra_->Accion(i); }
  ImagenHerramienta* Imagen(int i) const { return barra_->Imagen(i); }
  // Toolbar entry i clicked: the pressed face for a tenth of a second, then the command.
  void PulsarHerramienta(int i);
  // The widgets follow the model and the logic (a family with widgets of its own adds them).
  virtual void Actualizar();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  bool TeclaAnfitrion(int& codigo, int shift);
  // The window as large as its page, or as the screen allows (the page then scrolls), and
  // inside the screen.
  void AjustarAPantalla();
  // The page scrolled as far as the edit box, whole and with a margin, needs.
  void MostrarCaja();
  void DespuesDeTecla();

  std::unique_ptr<LogicaVentanaEditor> logica_;
  QScrollArea* area_ = nullptr;
  PanelEditor* vista_ = nullptr;
  std::unique_ptr<BarraHerramientasEditor> barra_;
  ElementosNavegacion navegacion_;
  QLabel* retorno_ = nullptr;
  bool activada_ = false;
  bool descargada_ = false;
  // The key the edit box passed on to the editor, for the steps after it.
  int teclaPendiente_ = 0, shiftPendiente_ = 0, vistaAntes_ = -1;
};

// How far, in pixels on the screen, the page shows round the edit box after every move.
inline constexpr int kMargenCajaVisible = 6;
// Scrolls the area, on each axis, by the least that shows `zona` (in the coordinates of
// the area's page) with `margen` round it, as far as the page reaches; a zone larger than
// the view shows its left or top part.
void MostrarEnArea(QScrollArea& area, const QRect& zona, int margen);

// The editor's record command as the keys start it (find, replace, locate, sort, insert,
// delete, marking, recode, multiply, case, copy, cut, paste, move, duplicate), run by the
// editor's own dispatcher (editor/comandos_editor.h) on the window's file with the
// window's kind and rights; afterwards the editor is reopened on the file and redrawn,
// in the window's creation view when no record is left.
bool EjecutarComandoVentana(ComandoEditor comando, int shift, LogicaVentanaEditor& ventana);

// Shows a window just made. When it cannot load it is deleted and the main window, which
// its opener disabled, is enabled again (not when a report holds it); modal runs it to its
// end; otherwise it shows and deletes itself when closed.
void MostrarVentanaEditor(VentanaEditor* v, bool modal, bool desdeInforme);

}  // namespace velmara
