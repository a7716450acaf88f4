// "Fechas del Cronograma": the start date and the projection (cut-off) date of the
// budget comparisons and charts, typed or picked with the calendar, and "A&plicar" to
// take the date of the linked budget's last progress computation. A change of either
// date marks the store as unsaved.
#pragma once
#include <QDialog>
#include <QString>

#include "editor/dialogo_fecha.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace velmara {

struct FechasCronogramaReg {
  QString FechaInicioComparacion;
  QString FechaFinComparacion;
};

struct ResultadoCronograma {
  int DialogoAceptado = 0;  // -1 accepted, 0 cancelled
  FechasCronogramaReg Fechas;  // the dates given, or the accepted ones (trimmed)
  bool Cambiadas = false;   // accepted with a date other than the one given
};

class FechasCrono : public QDialog {
 public:
  // titulo and rotuloFin replace "Fechas del Cronograma" and "Fecha Proyección" when given.
  FechasCrono(const FechasCronogramaReg& fechas, const QString& FechaCorteAvance,
                          const QString& titulo = QString(), const QString& rotuloFin = QString(),
                          QWidget* padre = nullptr);

  const ResultadoCronograma& Resultado() const { return resultado_; }
  QLineEdit* Texto(int i) const { return texto_[i]; }
  QPushButton* BotonCalendario(int i) const { return calendario_[i]; }
  QPushButton* BotonAplicar() const { return aplicar_; }
  QLabel* RotuloAplicar() const { return rotuloAplicar_; }
  void FijarAbridorCalendario(AbridorCalendario a) { abrir_ = std::move(a); }

  void ClickCalendario(int i);
  void ClickAplicar();
  void ClickAceptar();
  void ClickCancelar();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  FechasCronogramaReg cargadas_;
  QString corte_;
  ResultadoCronograma resultado_;
  QLineEdit* texto_[2] = {};
  QPushButton* calendario_[2] = {};
  QPushButton* aplicar_ = nullptr;
  QLabel* rotuloAplicar_ = nullptr;
  AbridorCalendario abrir_;
};

// Shows the dialog; on acceptance with a changed date the open store is marked unsaved
// (AlmacenSinGrabar).
ResultadoCronograma PedirFechasCronograma(const FechasCronogramaReg& fechas, const QString& FechaCorteAvance,
                                          const QString& titulo = QString(), const QString& rotuloFin = QString(),
                                          QWidget* padre = nullptr);

}  // namespace velmara
