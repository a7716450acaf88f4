// "Marcación de un Rango": the first and last record of a range, each shown by its record
// number and typed or stepped by its code in the editor's code index.
#pragma once
#include <QString>

#include "editor/dialogo_comun.h"
#include "kernel/indice.h"

class QLabel;
class QLineEdit;

namespace velmara {

struct LimitesRango {
  NumeroRegistro RegistroDesde = 0;
  NumeroRegistro RegistroHasta = 0;  // both 0 when cancelled
  bool operator==(const LimitesRango&) const = default;
};

// The range the window opens on: each limit within 1..total.
LimitesRango LimitesIniciales(NumeroRegistro desde, NumeroRegistro hasta, NumeroRegistro total);
// The record of a typed code (trimmed), 0 when the index does not hold it.
NumeroRegistro RegistroDeCodigo(const IndiceCodigos& indice, const QString& codigo);
// The code shown for a record (trimmed); "" for 0.
QString CodigoDeRegistro(const IndiceCodigos& indice, NumeroRegistro n);
// Up, Down, Ctrl+Home and Ctrl+End on a limit; other keys leave it.
NumeroRegistro PasoLimite(NumeroRegistro n, int tecla, bool control, NumeroRegistro total);

// Aceptar: both codes looked up again. A code not found gives the warning's text and the
// box (0 or 1) to focus; otherwise the ordered range.
struct ComprobacionLimites {
  QString Mensaje;
  int Caja = -1;
  LimitesRango Rango;
};
ComprobacionLimites ComprobarLimites(const IndiceCodigos& indice, const QString& codigo0, const QString& codigo1);

class frmLimites : public DialogoEditor {
 public:
  frmLimites(const IndiceCodigos& indice, NumeroRegistro desde, NumeroRegistro hasta, NumeroRegistro total,
             QWidget* padre = nullptr);
  const LimitesRango& Respuesta() const { return respuesta_; }
  QLineEdit* Caja(int i) const { return codigo_[i]; }
  QLabel* Numero(int i) const { return numero_[i]; }
  void ClickAceptar();

 protected:
  void AlCancelar() override { respuesta_ = {}; }
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Mostrar(int i, NumeroRegistro n);

  const IndiceCodigos& indice_;
  NumeroRegistro total_ = 0;
  NumeroRegistro registro_[2] = {0, 0};
  LimitesRango respuesta_;
  QLineEdit* codigo_[2] = {};
  QLabel* numero_[2] = {};
};

LimitesRango PedirLimites(const IndiceCodigos& indice, NumeroRegistro desde, NumeroRegistro hasta,
                          NumeroRegistro total, QWidget* padre = nullptr);

}  // namespace velmara
