// The editor's vertical scroll bar: it follows the model's EstadoBarra without telling
// the model (the program's own changes are ignored) and passes the user's moves to
// CambioBarraEditor.
#pragma once
#include <QScrollBar>
#include <functional>

#include "editor/estado_editor.h"

namespace velmara {

class ModeloEditor;

class BarraEditor : public QScrollBar {
 public:
  BarraEditor(ModeloEditor& modelo, QWidget* padre = nullptr);
  void Aplicar(const EstadoBarra& barra);
  // Before the model sees a move of the user (the host hands over the edit box's text).
  std::function<void()> AntesDeCambio;
  std::function<void()> Cambio;

 private:
  ModeloEditor& modelo_;
};

}  // namespace velmara
