// "Fecha de Proceso": one date chosen with day, month and year lists, or with the
// calendar from its ">>" button. Also the row of three lists that the period dialog
// shares, and how a date dialog is shown (or scripted in tests).
#pragma once
#include <QDialog>
#include <QString>
#include <functional>

#include "editor/calendario.h"
#include "editor/fechas_dialogos.h"

class QComboBox;
class QPushButton;

namespace velmara {

// Day, month and year lists in which the user may also type.
struct ListasFecha {
  QComboBox* Dia = nullptr;
  QComboBox* Mes = nullptr;
  QComboBox* Anio = nullptr;
  // The lists are named "Dia", "Mes" and "Anio" followed by `fila` (their rows of the
  // table of dialog boxes).
  void Crear(QWidget* padre, const QString& fila = QString());
  // Shows a valid "YYYYMMDD" (its year added to the year list when outside it).
  void Mostrar(const QString& fecha);
  // The texts shown and the year list, for the checks.
  FilaFecha Leer() const;
  // Typed text identical to an item selects that item; otherwise no selection.
  void AjustarSeleccion();
  // The date of the selections, 4, 2 and 2 digits (zeros for a list without one).
  QString Fecha() const;
  // After a refusal the keyboard goes to the list to put right, its text selected.
  void Enfocar(CampoFecha lista) const;
};

// Opens the calendar for a request (MostrarCalendario unless a test replaces it).
using AbridorCalendario = std::function<QString(PeticionFechaReg&)>;


class fechaDlg : public QDialog {
 public:
  explicit fechaDlg(const QString& FechaElegida, const QString& titulo = QString(), QWidget* padre = nullptr);

  // The answer: the date, "" when cancelled.
  const QString& FechaElegida() const { return fechaElegida_; }
  ListasFecha& Listas() { return listas_; }
  QPushButton* BotonCalendario() const { return calendario_; }
  void FijarAbridorCalendario(AbridorCalendario a) { abrir_ = std::move(a); }

  void ClickCalendario();
  void ClickHoy();
  void ClickAceptar();
  void ClickCancelar();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QString fechaElegida_;
  ListasFecha listas_;
  QPushButton* calendario_ = nullptr;
  AbridorCalendario abrir_;
};

// Shows "Fecha de Proceso" on the date (today when invalid); returns the chosen date, ""
// when cancelled. The caller may give its own caption.
QString PedirFechaProceso(const QString& FechaElegida, const QString& titulo = QString(), QWidget* padre = nullptr);

// Fills a compact calendar request in the serif face, size 7, placed just right of the
// button of the dialog.
PeticionFechaReg PeticionJuntoBoton(QDialog* dialogo, QWidget* boton, const QString& fecha);

}  // namespace velmara
