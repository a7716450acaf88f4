// The options of the column commands: "Conversión de Texto" (case of a cell or a column)
// and "Multiplicación por un Factor" (a number column of the marked or of all records).
#pragma once
#include <QString>

#include "editor/dialogo_comun.h"

class QLineEdit;
class QRadioButton;

namespace velmara {

struct RespuestaCase {
  int DialogoAceptado = 0;
  int TipoMayusculas = 1;     // 1 upper case, 2 lower case, 3 title
  int AlcanceMayusculas = 1;  // 1 the current cell, 2 the whole column
};

class frmCase : public DialogoEditor {
 public:
  explicit frmCase(QWidget* padre = nullptr);
  const RespuestaCase& Respuesta() const { return respuesta_; }
  QRadioButton* Tipo(int i) const { return tipo_[i - 1]; }
  QRadioButton* Alcance(int i) const { return alcance_[i - 1]; }
  void ClickAceptar();

 protected:
  void AlCancelar() override { respuesta_.DialogoAceptado = 0; }

 private:
  RespuestaCase respuesta_;
  QRadioButton* tipo_[3] = {};
  QRadioButton* alcance_[2] = {};
};
RespuestaCase PedirMayusculas(QWidget* padre = nullptr);

struct RespuestaFactor {
  int DialogoAceptado = 0;
  float FactorPrecios = 0;
  int SeleccionFactor = 0;  // 1 marked records, 2 all, 0 cancelled
};
// The factor a text gives (its leading number, as typed) and Aceptar's refusal, empty
// when accepted.
float FactorDeTexto(const QString& texto);
QString ComprobarFactor(float factor);

class frmFactor : public DialogoEditor {
 public:
  // titulo: the editor gives "Multiplicar " + the column's caption. Without conSeleccion
  // both options show disabled (the lines of one document have no marks).
  explicit frmFactor(const QString& titulo = QStringLiteral("Multiplicación por un Factor"), QWidget* padre = nullptr,
                     bool conSeleccion = true);
  const RespuestaFactor& Respuesta() const { return respuesta_; }
  QLineEdit* Caja() const { return factor_; }
  QRadioButton* Todos() const { return todos_; }
  void ClickAceptar();

 protected:
  void AlCancelar() override {
    respuesta_.SeleccionFactor = 0;
    respuesta_.DialogoAceptado = 0;
  }

 private:
  RespuestaFactor respuesta_;
  QLineEdit* factor_ = nullptr;
  QRadioButton* marcados_ = nullptr;
  QRadioButton* todos_ = nullptr;
};
RespuestaFactor PedirFactor(const QString& titulo, QWidget* padre = nullptr, bool conSeleccion = true);

}  // namespace velmara
