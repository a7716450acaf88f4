// Every file of a few folders with its bytes, to compare a store before and after a command.
#pragma once
#include <QDir>
#include <QStringList>
#include <string>

#include "tests/apoyo/apoyo.h"

namespace velmara::prueba {

// Every file of the folders (hidden ones too), by name, with its bytes.
inline std::string BytesCarpetas(const QStringList& carpetas) {
  std::string t;
  for (const QString& c : carpetas)
    for (const QString& n : QDir(c).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
      t += n.toStdString() + "=" + LeerBytes(c + n) + "|";
  return t;
}

}  // namespace velmara::prueba
