// The record of the files each command touches, against its row of the gate's table
// (kernel/puerta.h): while it lives, every file of the open store (the files of its path
// table in its folder) and every file of the budget the command reads that a command at
// work opens, writes, makes, renames or deletes is noted under that command, as the system
// tells it (inotify on the watched folders: whatever opened the file, the program's layer or
// a library's). When the command ends, a store file it opened that its row names neither
// among the files it reads nor among those it writes, one it changed that its row does not
// name among those it writes, and a budget file its row does not name, is a fault: the row
// names too few files.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace velmara::prueba {

class RegistroOrdenes {
 public:
  // Watches the folders (the store's, the budget's) and the commands at work.
  explicit RegistroOrdenes(const QStringList& carpetas);
  ~RegistroOrdenes();
  RegistroOrdenes(const RegistroOrdenes&) = delete;
  RegistroOrdenes& operator=(const RegistroOrdenes&) = delete;

  // What the test itself does to the files (a fault put in place, a snapshot read) is
  // nobody's command.
  void Aparte(const std::function<void()>& f);
  // The faults found so far, one a line: "<key>: <file> (leído|escrito)".
  QStringList SinNombrar() const;
  void Olvidar();
  // The one alive, or null.
  static RegistroOrdenes* Activo();

 private:
  struct Estado;
  std::unique_ptr<Estado> e_;
};

// What a test does to the files while a command is at work, apart from it when a record
// is alive (else plainly).
void ApartadoDelRegistro(const std::function<void()>& f);

}  // namespace velmara::prueba
