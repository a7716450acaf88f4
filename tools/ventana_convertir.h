// Opening a store of an older version: the window "Convertir Proyecto " that asks whether
// to convert it (and keep a copy of the old files first), the copy, and the conversion
// itself with its progress and its messages. The store opening calls it through
// ServiciosAlmacen().ConvertirAlmacen (shell/ciclo_almacen.h).
#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace velmara {

// The dialog: its answers go to CicloAlmacen().ConvertirAceptado and GrabarCopiaAntigua
// (both cleared when it opens; the close box and Esc leave them so).
class Convertir : public QDialog {
 public:
  explicit Convertir(QWidget* padre);
  QPushButton* Command1() const { return command1_; }
  QPushButton* Command2() const { return command2_; }
  QPushButton* Command3() const { return command3_; }
  QLabel* Label1() const { return label1_; }

 private:
  void Elegir(bool convertir, bool copia);

  QLabel* label1_ = nullptr;
  QPushButton* command1_ = nullptr;
  QPushButton* command2_ = nullptr;
  QPushButton* command3_ = nullptr;
};

// The label's text for the two version lines.
QString TextoConvertir(const QString& versionActual, const QString& versionAlmacen);

// Copies the files of the store (base path without extension) to "<base>_<sufijo>.*" and
// tells the user where. False, after telling why, when a copy could not be written.
bool GrabarCopiaVersionAnterior(const QString& base, const QString& sufijo);

// The conversion of the store being opened (Almacen().AlmacenActual), whose header's
// first line is `version`: the question, the copy when asked, the steps and the new
// header, all under the whole-store lock. False when declined or when it failed (the user
// has been told; the store is then as it was, or converted at its next opening when the
// message says so).
bool ConvertirAlmacenAbierto(const QString& version);

// Plugs the conversion into the store opening.
void RegistrarConversionAlmacen();

}  // namespace velmara
