// The toolbar pictures the program brings (the strips themselves, picPick and the record
// each toolbar keeps per button, are platform's: platform/aspecto.h).
#pragma once
#include <QString>

#include "platform/aspecto.h"

namespace velmara {

// Copies the built-in toolbar and panel pictures into the program folder (the colour
// scheme folder for toolbar strips) where they are missing. Returns false on a write error.
bool SembrarImagenesPrograma(const QString& directorioSkin);

}  // namespace velmara
