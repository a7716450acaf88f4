// "Criterio de Marcación": one text box per column of the editor, the text each column
// must contain for a record to be marked. The criteria stay between showings
// (CriteriosMarcacion).
#pragma once
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

#include "editor/dialogo_comun.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace velmara {

struct ValoresCriterio {
  std::vector<QString> CriteriosColumna;  // column k at k - 1; "" = any
  bool CriterioCualquierCampo = false;
};
ValoresCriterio& CriteriosMarcacion();
void ReiniciarCriteriosMarcacion();

struct PeticionCriterio {
  QStringList Titulos;           // the first caption row of each column (NumeroCamposCriterio)
  std::vector<bool> Ocultas;     // ColumnaOculta
  ValoresCriterio Valores;
};

struct RespuestaCriterio {
  int DialogoAceptado = 0;
  ValoresCriterio Valores;  // cancelled: only CriterioCualquierCampo taken from the window
};

// Where the fields go, in pixels of the window's inside: a rectangle per column (empty
// for a hidden one) for its caption and its box, how many columns of fields, and the size.
struct DisposicionCriterio {
  std::vector<QRect> Etiqueta, Caja;
  int Columnas = 0;
  QSize Tamano;
  int ArribaBanda = 0;  // the top of the bottom band with the buttons
};
inline constexpr int kArribaCamposCriterio = 64;
inline constexpr int kAltoBandaCriterio = 44;
inline constexpr int kAnchoDisenoCriterio = 420;
// altoDisponible: the inner height the window may take (the screen less the window frame).
DisposicionCriterio CalcularDisposicionCriterio(const std::vector<bool>& ocultas, int anchoEtiqueta, int anchoCaja,
                                                int altoCaja, int altoDisponible);

class frmCriterio : public DialogoEditor {
 public:
  explicit frmCriterio(const PeticionCriterio& p, QWidget* padre = nullptr);
  const RespuestaCriterio& Respuesta() const { return respuesta_; }
  QLineEdit* Caja(int columna) const { return cajas_[size_t(columna - 1)]; }  // 1-based
  QCheckBox* Global() const { return global_; }
  const DisposicionCriterio& Disposicion() const { return disp_; }
  void ClickAceptar();

 protected:
  void AlCancelar() override;
  void showEvent(QShowEvent* e) override;

 private:
  RespuestaCriterio respuesta_;
  std::vector<QLineEdit*> cajas_;
  QCheckBox* global_ = nullptr;
  DisposicionCriterio disp_;
  bool activado_ = false;
};

RespuestaCriterio PedirCriterio(const PeticionCriterio& p, QWidget* padre = nullptr);

}  // namespace velmara
