// "Período de proceso": a start and an end date, each with day, month and year lists and
// a ">>" calendar button, or the whole history with "&Todo" when the caller offers it.
// The accepted period is also written to the period file of the program folder.
#pragma once
#include <QDialog>
#include <QString>

#include "editor/dialogo_fecha.h"

class QPushButton;

namespace velmara {

struct ResultadoPeriodo {
  int DialogoAceptado = 0;  // -1 accepted ("&Aceptar" or "&Todo"), 0 cancelled
  QString PeriodoElegido;   // "YYYYMMDD-YYYYMMDD" or "TODO"; on cancel the period as loaded
};

class PeriodoDlg : public QDialog {
 public:
  PeriodoDlg(const QString& PeriodoElegido, bool conTodo, QWidget* padre = nullptr);

  const ResultadoPeriodo& Resultado() const { return resultado_; }
  ListasFecha& Listas(int fila) { return filas_[fila]; }
  QPushButton* BotonCalendario(int fila) const { return calendario_[fila]; }
  QPushButton* BotonTodo() const { return todo_; }
  void FijarAbridorCalendario(AbridorCalendario a) { abrir_ = std::move(a); }

  void ClickCalendario(int fila);
  void ClickAceptar();
  void ClickTodo();
  void ClickCancelar();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  ResultadoPeriodo resultado_;
  ListasFecha filas_[2];
  QPushButton* calendario_[2] = {};
  QPushButton* todo_ = nullptr;
  AbridorCalendario abrir_;
};

// Shows the dialog on the period (normalised: 17 characters, valid halves, earlier first).
ResultadoPeriodo PedirPeriodo(const QString& PeriodoElegido, bool conTodo = false, QWidget* padre = nullptr);

}  // namespace velmara
