// Small pop-ups of the editors: "Comandos Varios" (a window's further commands as a column
// of buttons), "Insertar Empleados" (how many blank records to insert) and "Orden
// Predeterminado" (store the current order as the default one, or apply it).
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "editor/dialogo_comun.h"

class QLineEdit;

namespace velmara {

// --- Comandos Varios -----------------------------------------------------------------

struct PeticionVarios {
  QStringList TextosComandosVarios;  // entry i at i - 1, with its shortcut
  std::vector<bool> OcultosComandosVarios;  // true: no button for that entry
  int AltoBotonVarios = 25;          // pixels; 0 keeps the designed height
};

// Where the buttons go, in pixels: the top of each entry's button (-1 for a hidden
// entry) and the window's inner height.
struct DisposicionVarios {
  std::vector<int> Arriba;
  int AltoBoton = 0;
  int AltoInterior = 0;
};
inline constexpr int kArribaVarios = 8;      // the designed button's top
inline constexpr int kAltoDisenoVarios = 23;  // and height
DisposicionVarios CalcularDisposicionVarios(const PeticionVarios& p);

class Varios : public DialogoEditor {
 public:
  explicit Varios(const PeticionVarios& p, QWidget* padre = nullptr);
  int ComandoVarios() const { return comando_; }
  QPushButton* Boton(int entrada) const { return botones_[size_t(entrada - 1)]; }  // 1-based
  void ClickComando(int entrada);

 protected:
  void AlCancelar() override { comando_ = 0; }

 private:
  int comando_ = 0;
  std::vector<QPushButton*> botones_;
};
int PedirComandoVarios(const PeticionVarios& p, QWidget* padre = nullptr);

// --- Insertar Empleados --------------------------------------------------------------

// The records a text asks for: its numeric value rounded to a whole number, halves to
// even; 0 for a text that is not a number or a count outside 32 bits.
std::int32_t CantidadDeTexto(const QString& texto);

class frmNuevos : public DialogoEditor {
 public:
  explicit frmNuevos(QWidget* padre = nullptr);
  std::int32_t CantidadNuevos() const { return cantidad_; }
  QLineEdit* Caja() const { return caja_; }
  void ClickAceptar();

 protected:
  void AlCancelar() override { cantidad_ = 0; }

 private:
  std::int32_t cantidad_ = 0;
  QLineEdit* caja_ = nullptr;
};
std::int32_t PedirCantidadNuevos(QWidget* padre = nullptr);

// --- Orden Predeterminado ------------------------------------------------------------

QString TextoOrdenPredeterminado();

class OrdenPre : public DialogoEditor {
 public:
  explicit OrdenPre(QWidget* padre = nullptr);
  int DialogoAceptado() const { return respuesta_; }  // 1 Fijar, 2 Aplicar, 0 Cancelar
  void Elegir(int respuesta);

 protected:
  void AlCancelar() override { respuesta_ = 0; }

 private:
  int respuesta_ = 0;
};
int PedirOrdenPredeterminado(QWidget* padre = nullptr);

}  // namespace velmara
