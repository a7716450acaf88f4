// "Firmas de Documentos": the signature blocks printed at the foot of documents,
// payments, payment sheets, transfers and contracts, kept in the store's ".FIR".
#pragma once
#include <QDialog>
#include <QString>
#include <array>

#include "kernel/firmas.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velmara {

// What the window edits, apart from its widgets.
class LogicaFirmas {
 public:
  std::array<QString, CantidadFirmas> Textos;
  std::array<bool, CantidadFirmas> ConImagen{};
  std::array<QString, CantidadTiposFirma> Imagenes;
  bool Horizontales = false;

  void Cargar();
  // Signature k (0-based) ticked or cleared by the user; a tick clears the other two of
  // its kind, as only one signature of a kind carries the picture.
  void MarcarImagen(int k, bool marcada);
  enum class Resultado { Rechazado, Grabado, NoGrabado };
  // Refuses a picture name whose ".BMP" is missing (message, nothing changed); else the
  // store's tables take the values once the file is written. When the file could not be
  // written the tables keep their former values.
  Resultado Aceptar();
};

class VentanaFirmas : public QDialog {
 public:
  explicit VentanaFirmas(QWidget* padre = nullptr);
  LogicaFirmas& Logica() { return logica_; }
  QLineEdit* Texto(int i) const { return textos_[size_t(i)]; }
  QCheckBox* Imagen(int i) const { return imagenes_[size_t(i)]; }
  QLineEdit* Archivo(int g) const { return archivos_[size_t(g)]; }
  QPushButton* BotonArchivo(int g) const { return botones_[size_t(g)]; }
  QRadioButton* Horizontales() const { return horizontales_; }
  QRadioButton* Verticales() const { return verticales_; }
  void ClickAceptar();
  void ClickVentana(int g);
  // The window's help context.
  static constexpr int ContextoAyuda = 52;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void ClickImagen(int k, bool marcada);
  void TomarValores();
  LogicaFirmas logica_;
  std::array<QLineEdit*, CantidadFirmas> textos_{};
  std::array<QCheckBox*, CantidadFirmas> imagenes_{};
  std::array<QLineEdit*, CantidadTiposFirma> archivos_{};
  std::array<QPushButton*, CantidadTiposFirma> botones_{};
  QRadioButton* horizontales_ = nullptr;
  QRadioButton* verticales_ = nullptr;
};

void MostrarFirmas();

}  // namespace velmara
