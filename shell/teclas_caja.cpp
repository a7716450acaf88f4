#include "shell/teclas_caja.h"

#include <QLineEdit>

namespace velmara {

void FiltrarTecla(const QLineEdit* caja, int& codigo, const QString& mascara) {
  // A selection is replaced by the key: the caret counts from its start.
  const int cursor = caja->hasSelectedText() ? caja->selectionStart() : caja->cursorPosition();
  FiltrarTecla(caja->text(), cursor, codigo, mascara);
}

void FiltrarTeclaTipoCampo(const QLineEdit* caja, int& codigo, const QString& tipo) {
  FiltrarTeclaTipoCampo(caja->text(), codigo, tipo);
}

}  // namespace velmara
