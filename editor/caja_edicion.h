// The edit box laid over the current cell: a frameless line edit in the editor's two
// colours (navigation, editing inside the box) and the grid font; a multi-line box where
// the window's designed card gives a field several lines. Every key goes first to the
// host's own keys, then to the model's key dispatch; the keys left alone are filtered by
// the column's type and then typed.
#pragma once
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>

#include "editor/estado_editor.h"

namespace velmara {

class ModeloEditor;

// The host's own keys, before the model sees them (true = handled).
using TeclaAnfitrionEditor = std::function<bool(int& codigo, int shift)>;

// How a key typed into an edit box goes on: Consumida (the box types nothing), Teclear
// (the box handles it as usual) or Reemplazar (the box types *reemplazo instead).
enum class DestinoTecla { Consumida, Teclear, Reemplazar };
DestinoTecla RutearTeclaCaja(ModeloEditor& modelo, const QKeyEvent& e, const TeclaAnfitrionEditor& anfitrion,
                             QString* reemplazo);

class CajaEdicion : public QLineEdit {
 public:
  CajaEdicion(ModeloEditor& modelo, QWidget* padre = nullptr);

  // Takes the place, text, caret, limits and colours the model asks for.
  void Aplicar(const EstadoCaja& caja);
  // Hands the box's text and caret to the model (before the model reads them).
  void Entregar();
  // Called after every key the model handled.
  std::function<void()> Cambio;
  TeclaAnfitrionEditor TeclaAnfitrion;

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  ModeloEditor& modelo_;
};

// The same for a field of several lines: the text wraps inside the box; the keys are the
// single-line box's (Enter and Tab move between fields).
class CajaMultilinea : public QPlainTextEdit {
 public:
  CajaMultilinea(ModeloEditor& modelo, QWidget* padre = nullptr);
  void Aplicar(const EstadoCaja& caja);
  void Entregar();
  std::function<void()> Cambio;
  TeclaAnfitrionEditor TeclaAnfitrion;

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  ModeloEditor& modelo_;
  int largoMaximo_ = 0;
};

}  // namespace velmara
