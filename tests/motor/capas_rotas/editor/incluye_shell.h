// Breaks the layers on purpose: the build check must name this file.
#include "shell/ayuda.h"
