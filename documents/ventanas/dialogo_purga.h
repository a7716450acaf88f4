// "Purgar Documentos": which documents to purge (the marked ones or all; in the card the
// current one) and what to remove from their lines.
#pragma once
#include "documents/sesion_documento.h"
#include "editor/dialogo_comun.h"

class QCheckBox;
class QRadioButton;

namespace velmara {

class frmPurgaD : public DialogoEditor {
 public:
  // ficha: the first option reads "&Documento Actual" and the second is disabled.
  frmPurgaD(bool ficha, int opciones, QWidget* padre = nullptr);
  const SesionDocumento::RespuestaPurga& Respuesta() const { return respuesta_; }
  QRadioButton* Opcion(int i) const { return opcion_[i]; }
  QCheckBox* Casilla(int bit) const;
  void ClickAceptar();

 protected:
  void AlCancelar() override { respuesta_ = {}; }

 private:
  SesionDocumento::RespuestaPurga respuesta_;
  QRadioButton* opcion_[2] = {};
  QCheckBox* vacios_ = nullptr;
  QCheckBox* sinCantidad_ = nullptr;
  QCheckBox* inexistentes_ = nullptr;
};

SesionDocumento::RespuestaPurga PedirPurga(bool ficha, int opciones, QWidget* padre);

}  // namespace velmara
