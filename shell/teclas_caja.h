// The keystroke filters of kernel/teclas.h applied to an edit box: its text and caret.
#pragma once
#include "kernel/teclas.h"

class QLineEdit;

namespace velmara {

void FiltrarTecla(const QLineEdit* caja, int& codigo, const QString& mascara);
void FiltrarTeclaTipoCampo(const QLineEdit* caja, int& codigo, const QString& tipo);

}  // namespace velmara
