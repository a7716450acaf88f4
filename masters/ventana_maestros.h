// The master-data window: a dialog that hosts the table editor's canvas, edit box and
// scroll bar over one LogicaMaestro, with the toolbar of image buttons (20 entries, each a
// QAction enabled by view and rights), the two navigation buttons and the line of the
// documents the user came from. Everything it does is the logic's; the window shows it.
#pragma once
#include <QDialog>
#include <QPixmap>
#include <array>
#include <memory>

#include "masters/ventana_maestro.h"
#include "shell/navegacion.h"
#include "shell/tiras_imagenes.h"

class QAction;
class QLabel;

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

class VentanaMaestro : public QDialog {
 public:
  explicit VentanaMaestro(const MiembroMaestro& miembro, QWidget* padre = nullptr);
  ~VentanaMaestro() override;

  // The load: false when the window could not open (its lock was refused).
  bool Cargar();
  LogicaMaestro& Logica() { return *logica_; }
  PanelEditor* Vista() { return vista_; }
  QAction* AccionHerramienta(int i) const { return acciones_[size_t(i)]; }
  ImagenHerramienta* Imagen(int i) const { return imagenes_[size_t(i)]; }
  // Toolbar entry i clicked: the pressed face for a tenth of a second, then the command.
  void PulsarHerramienta(int i);
  // The widgets follow the model and the logic.
  void Actualizar();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  bool TeclaAnfitrion(int& codigo, int shift);
  void DespuesDeTecla();

  std::unique_ptr<LogicaMaestro> logica_;
  PanelEditor* vista_ = nullptr;
  picPick picPickOff_, picPickOn_;
  std::array<QAction*, NumHerramientas> acciones_{};
  std::array<ImagenHerramienta*, NumHerramientas> imagenes_{};
  ElementosNavegacion navegacion_;
  QLabel* retorno_ = nullptr;
  bool activada_ = false;
  bool descargada_ = false;
  // The key the edit box passed on to the editor, for the steps after it.
  int teclaPendiente_ = 0, shiftPendiente_ = 0, vistaAntes_ = -1;
};

// Opens the window of a code (registered with RegistrarMiembroMaestro); modal returns
// once it closed.
void AbrirVentanaMaestro(int codigo, bool modal);

}  // namespace velmara
