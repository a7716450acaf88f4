// Compiled as an engine file would be: it must not compile.
#include <QtWidgets/QWidget>
