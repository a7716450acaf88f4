// "Prefijos de Codificación": the prefixes of the numbers proposed for the six document
// kinds and the two payment kinds of the open store, and the defaults for new stores.
#pragma once
#include <QDialog>
#include <QString>
#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velmara {

inline constexpr int CantidadPrefijosVentana = 8;

// What the window edits, apart from its widgets.
class LogicaPrefijos {
 public:
  std::array<QString, CantidadPrefijosVentana> Nombres;  // row captions
  std::array<QString, CantidadPrefijosVentana> Textos;   // row texts as typed

  // Captions from the record-kind names, texts from the store's prefixes 1 to 8.
  void Cargar();
  // The trimmed texts become the store's prefixes 1 to 8 and its prefix file is written.
  bool Grabar();
  // After the question, the shown prefixes with the store's 9 to 13 go to PREFIJOS.DAT;
  // the store's own prefixes stay as they were. False on No or on a failed write.
  bool Predeterminar();
};

class VentanaPrefijos : public QDialog {
 public:
  explicit VentanaPrefijos(QWidget* padre = nullptr);
  LogicaPrefijos& Logica() { return logica_; }
  QLineEdit* Texto(int i) const { return textos_[size_t(i)]; }
  QLabel* Etiqueta(int i) const { return etiquetas_[size_t(i)]; }
  void ClickGrabar();
  void ClickPredeterminar();

 private:
  void TomarTextos();
  LogicaPrefijos logica_;
  std::array<QLabel*, CantidadPrefijosVentana> etiquetas_{};
  std::array<QLineEdit*, CantidadPrefijosVentana> textos_{};
};

void MostrarPrefijos();

}  // namespace velmara
