// The edit box laid over the current cell: a frameless line edit in the editor's two
// colours (navigation, editing inside the box). Every key goes first to the model's key
// dispatch; the keys it leaves alone are filtered by the column's type and then typed.
#pragma once
#include <QLineEdit>
#include <functional>

#include "editor/estado_editor.h"

namespace velmara {

class ModeloEditor;

class CajaEdicion : public QLineEdit {
 public:
  CajaEdicion(ModeloEditor& modelo, QWidget* padre = nullptr);

  // Takes the place, text, caret, limits and colours the model asks for.
  void Aplicar(const EstadoCaja& caja);
  // Hands the box's text and caret to the model (before the model reads them).
  void Entregar();
  // Called after every key the model handled.
  std::function<void()> Cambio;
  // Called with each key code and shift state before the model sees it: the host's own
  // keys (true = handled, the model does not see it).
  std::function<bool(int& codigo, int shift)> TeclaAnfitrion;

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  ModeloEditor& modelo_;
};

}  // namespace velmara
