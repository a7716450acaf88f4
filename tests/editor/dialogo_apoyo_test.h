// Shared by the tests of the editor's small dialogs: a fixture that scripts the dialogs
// and keys sent to a widget.
#pragma once
#include <QDialog>
#include <QKeyEvent>
#include <QTest>
#include <functional>

#include "editor/dialogo_fecha.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "tests/apoyo/apoyo.h"

namespace velmara::prueba {

// The next dialogs shown run this script, cast to their class.
template <typename D>
void GuionDialogo(std::function<void(D&)> f) {
  FijarGuionDialogos([f](QDialog& q) { f(dynamic_cast<D&>(q)); });
}

class DialogosEditor : public EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    FijarGuionDialogos(nullptr);
  }
  void TearDown() override {
    FijarGuionDialogos(nullptr);
    EntornoPrueba::TearDown();
  }
  template <typename D>
  static void Guion(std::function<void(D&)> f) {
    GuionDialogo<D>(std::move(f));
  }
};

}  // namespace velmara::prueba
