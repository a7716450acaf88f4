// "Colores de sombreado": the shading colours of printed reports (column headers,
// titles, totals), as colour values red + 256 green + 65536 blue.
#pragma once
#include <QColor>
#include <QDialog>
#include <array>

#include "platform/aspecto.h"  // ColorDesdeValor, ValorDesdeColor

class QLineEdit;

namespace velmara {

// The colour dialog titled "Colores Disponibles", preset to the colour; the preset comes
// back when it is cancelled. Scripted runs take the answer from GuionUsuario (class
// "Color", the answer's text the colour value).
int ElegirColorDisponible(QWidget* padre, int valor);

class LogicaSombreados {
 public:
  // Text2(0) column headers, Text2(1) titles, Text2(2) totals.
  std::array<int, 3> Muestras{};

  void Cargar();
  // ">>" of swatch i: the colour dialog paints it.
  void ElegirColor(int i, QWidget* padre = nullptr);
  // "&Restaurar": the default colours painted, not stored.
  void Restaurar();
  void Aceptar();
  void Cancelar();
};

class VentanaSombreados : public QDialog {
 public:
  explicit VentanaSombreados(QWidget* padre = nullptr);
  LogicaSombreados& Logica() { return logica_; }
  QLineEdit* Muestra(int i) const { return muestras_[size_t(i)]; }
  void ClickColor(int i);
  void ClickRestaurar();
  void ClickAceptar();
  void reject() override;

 private:
  void Pintar();
  LogicaSombreados logica_;
  std::array<QLineEdit*, 3> muestras_{};
};

void MostrarSombreados();

}  // namespace velmara
