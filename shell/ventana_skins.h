// "Esquemas de color": the colour schemes of the program folder (subfolders whose name
// begins with "SKIN"), each with its toolbar strips, its preview "insumo03.bmp" and its
// six window colours in "colors.dat".
#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "platform/aspecto.h"  // CarpetaEsquema

class QLabel;
class QListWidget;

namespace velmara {

// Every name of the program folder that begins with "SKIN" (any case), with its first
// letter in upper case and the rest in lower case, sorted.
QStringList ListarEsquemas();
// The six colours of a "colors.dat": numbers one per line or separated by commas;
// nothing when the file is missing or holds fewer than six numbers.
std::optional<std::array<int, 6>> LeerColoresEsquema(const QString& ruta);

class LogicaSkins {
 public:
  QStringList Lista;
  int Seleccion = -1;

  void Cargar();
  // The preview picture of the selected entry (empty when none).
  QString RutaVistaPrevia() const;
  bool Aceptar();
};

class VentanaSkins : public QDialog {
 public:
  explicit VentanaSkins(QWidget* padre = nullptr);
  LogicaSkins& Logica() { return logica_; }
  QListWidget* Lista() const { return lista_; }
  QLabel* Vista() const { return vista_; }
  void Seleccionar(int fila);
  void ClickAceptar();

 private:
  void MostrarVista();
  LogicaSkins logica_;
  QListWidget* lista_ = nullptr;
  QLabel* vista_ = nullptr;
};

// Shows the window; true when a scheme was chosen (the window's result).
bool MostrarSkins();

}  // namespace velmara
