// "Transformar Insumo" (and "Transformar Centro"): the unit a record is to be converted
// to, the factor between the units and what the conversion touches.
#pragma once
#include <QString>

#include "editor/dialogo_comun.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace velmara {

struct ValoresTransformar {
  QString UnidadActualTransformar;  // in only
  QString UnidadRequerida;
  double FactorConversion = 0;
  bool TransformarCantidad = false;
  bool TransformarValorUnitario = false;
  bool AfectarDocumentos = false;
};

struct PeticionTrans {
  QString Titulo = QStringLiteral("Transformar Insumo");
  QString TextoValorUnitario = QStringLiteral("Transformar &Valor Unitario ");  // callers may recaption it
  ValoresTransformar Valores;
};

struct RespuestaTrans {
  int DialogoAceptado = 0;       // -1 accepted, 0 cancelled
  ValoresTransformar Valores;    // what was typed by the last Aceptar (also when refused), else as given
};

// The factor box's text for a factor.
QString TextoFactorTrans(double factor);
// Aceptar's check of the typed factor: the refusal's text, empty when accepted.
QString ComprobarFactorTrans(double factor);

class frmTrans : public DialogoEditor {
 public:
  explicit frmTrans(const PeticionTrans& p, QWidget* padre = nullptr);
  const RespuestaTrans& Respuesta() const { return respuesta_; }
  QLineEdit* CajaUnidad() const { return unidad_; }
  QLineEdit* CajaFactor() const { return factor_; }
  QCheckBox* Cantidad() const { return cantidad_; }
  QCheckBox* ValorUnitario() const { return valor_; }
  QCheckBox* Documentos() const { return docs_; }
  void ClickAceptar();

 protected:
  void AlCancelar() override { respuesta_.DialogoAceptado = 0; }

 private:
  RespuestaTrans respuesta_;
  QLineEdit* unidad_ = nullptr;
  QLineEdit* factor_ = nullptr;
  QCheckBox* cantidad_ = nullptr;
  QCheckBox* valor_ = nullptr;
  QCheckBox* docs_ = nullptr;
};

RespuestaTrans PedirTransformacion(const PeticionTrans& p, QWidget* padre = nullptr);

}  // namespace velmara
