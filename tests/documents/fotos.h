// Every file of a folder with its bytes, and a short account of how two such pictures
// differ, for tests that compare a whole store before and after.
#pragma once
#include <QDir>
#include <QFile>
#include <QString>
#include <algorithm>
#include <map>
#include <string>

#include "tests/apoyo/apoyo.h"

namespace velmara::prueba {

using Foto = std::map<QString, std::string>;

inline Foto TomarFoto(const QString& carpeta) {
  Foto f;
  for (const QString& n : QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name)) f[n] = LeerBytes(carpeta + n);
  return f;
}

// Puts the folder back as the picture shows it.
inline void ReponerFoto(const QString& carpeta, const Foto& f) {
  for (const QString& n : QDir(carpeta).entryList(QDir::Files | QDir::Hidden))
    if (!f.count(n)) QFile::remove(carpeta + n);
  for (const auto& [n, bytes] : f) EscribirBytes(carpeta + n, bytes);
}

// The picture without the store's posting lock, which an open transaction holds (a file
// of its own beside the store, gone when the transaction ends): what the store's files
// hold while a save is buffered.
inline Foto SinBloqueoGrabacion(Foto f) {
  for (auto it = f.begin(); it != f.end();)
    it = it->first.endsWith(QStringLiteral(".~TB")) ? f.erase(it) : std::next(it);
  return f;
}

// Fixed-width numbers that read 0 written as blanks: a value taken back to zero is
// written "0" where it had been blank, and both read as 0.
inline Foto CerosEnBlanco(Foto f) {
  for (auto& [n, d] : f)
    for (size_t i = 0; i < d.size(); ++i)
      if (d[i] == '0' && (i == 0 || d[i - 1] == ' ') && (i + 1 == d.size() || d[i + 1] == ' ')) d[i] = ' ';
  return f;
}

// Empty when equal; otherwise each file that differs, the first byte where, and the
// bytes around it.
inline std::string Diferencias(const Foto& a, const Foto& b) {
  std::string t;
  auto nota = [&](const QString& n, const std::string* x, const std::string* y) {
    t += n.toStdString();
    if (!x || !y) {
      t += x ? " only in the first\n" : " only in the second\n";
      return;
    }
    size_t i = 0;
    while (i < x->size() && i < y->size() && (*x)[i] == (*y)[i]) ++i;
    const size_t desde = i >= 10 ? i - 10 : 0;
    t += " byte " + std::to_string(i) + ": [" + x->substr(std::min(desde, x->size()), 30) + "] vs [" +
         y->substr(std::min(desde, y->size()), 30) + "]\n";
  };
  for (const auto& [n, x] : a) {
    auto it = b.find(n);
    if (it == b.end()) nota(n, &x, nullptr);
    else if (it->second != x) nota(n, &x, &it->second);
  }
  for (const auto& [n, y] : b)
    if (!a.count(n)) nota(n, nullptr, &y);
  return t;
}

}  // namespace velmara::prueba
