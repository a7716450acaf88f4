// The window "Explorador de Proyectos": a toolbar across the top, the drawn tree of
// places at the left with the folder list beneath it, the stores of the current folder
// at the right and a status line. Its commands are those of Explorador
// (shell/explorador.h); the window draws, takes keys and mouse, and closes when a store
// was chosen.
#pragma once
#include <QDialog>
#include <QListWidget>
#include <QTreeWidget>
#include <QWidget>
#include <array>
#include <vector>

#include "shell/explorador.h"
#include "shell/tiras_imagenes.h"

class QLabel;

namespace velmara {

// The tree of places, drawn row by row: icon, name, and grey lines to the parent.
class ArbolLugares : public QWidget {
  Q_OBJECT
 public:
  explicit ArbolLugares(QWidget* padre = nullptr);
  void FijarEntradas(std::vector<EntradaArbol> entradas);
  const std::vector<EntradaArbol>& Entradas() const { return entradas_; }
  int AltoFila() const;
  int AltoNecesario() const { return AltoFila() * int(entradas_.size()) + 12; }
  // The highlighted entry, 1-based (0: none).
  int Actual() const { return actual_; }
  void Resaltar(int indice);

 signals:
  // The user moved to entry i (click or key); the window changes place.
  void Elegida(int indice);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QRect RectanguloTexto(int indice) const;
  std::vector<EntradaArbol> entradas_;
  int actual_ = 0;
};

class VentanaExplorador : public QDialog {
  Q_OBJECT
 public:
  explicit VentanaExplorador(QWidget* padre = nullptr);

  // What the window does each time it is shown: the logic's loading, the tree built and
  // the start folder selected.
  void Cargar();

  Explorador& Logica() { return logica_; }
  ArbolLugares* Arbol() const { return arbol_; }
  QTreeWidget* Dir1() const { return dir1_; }
  QListWidget* File1() const { return file1_; }
  QLabel* Estado() const { return estado_; }
  QLabel* Label1() const { return label1_; }
  QLabel* Boton(int i) const { return imgTool_[size_t(i)]; }

  // The tree's change of place (1-based entry).
  void DirTreeChDir(int indice);
  // A click on toolbar button i (0..9): pressed face, then the command.
  void ClickBoton(int i);
  // The command of toolbar button i without the pressed face.
  void EjecutarBoton(int i);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void Ubicar();
  void UbicarHerramientasExplorador();
  void LlenarCarpetas();
  void LlenarProyectos();
  void MostrarMarca();
  void Elegir();
  bool TeclaLista(QKeyEvent* k);

  Explorador logica_;
  QWidget* panel_ = nullptr;
  std::array<QLabel*, 10> imgTool_{};
  std::array<BotonHerramienta, 10> botones_;
  picPick picPickOff_;
  picPick picPickOn_;
  QLabel* label1_ = nullptr;
  ArbolLugares* arbol_ = nullptr;
  QTreeWidget* dir1_ = nullptr;
  QListWidget* file1_ = nullptr;
  QLabel* estado_ = nullptr;
  int anterior_ = 0;
  bool llenando_ = false;
  bool primeraActivacion_ = true;
};

// Shows the explorer modally (one window, made on first use). Almacen().AlmacenElegido
// holds the chosen store afterwards, or is empty.
void MostrarVentanaExplorador();
// The window, made on first use (tests).
VentanaExplorador* ObtenerVentanaExplorador();

// Writes the built-in faces of the explorer's toolbar into the colour-scheme folder
// where they are missing.
void SembrarImagenesExplorador();

}  // namespace velmara
