// Precompiled header of the windows (shell and every subsystem with windows, the widget
// part of platform, the program, tests): the engine's and the widget base class.
#pragma once
#include "motor.h"
#include <QtWidgets/QWidget>
