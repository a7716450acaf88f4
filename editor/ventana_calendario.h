// The calendar window: a small frameless month that pops up beside the field or button
// that asked for a date. Keys and mouse pick the day; Enter or a double click accepts,
// Esc, Alt+F4 or the "X" of its title band cancel; Ctrl+P prints the month.
#pragma once
#include <QDialog>
#include <QFont>
#include <QPixmap>

#include "editor/calendario.h"

class QPrinter;

namespace velmara {

class frmFecha : public QDialog {
 public:
  explicit frmFecha(const PeticionFechaReg& PeticionFecha, QWidget* padre = nullptr);

  const DiaCalendario& Mostrado() const { return dia_; }
  const MesCalendario& Mes() const { return mes_; }
  const QPixmap& Imagen() const { return imagen_; }
  QSize Caracter() const { return caracter_; }
  // "YYYYMMDD" once accepted, "" otherwise.
  QString FechaElegida() const;
  // Places the window at the request's position inside the given screen area.
  void Ubicar(const QRect& pantalla);

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void Paso(PasoCalendario paso);
  void Redibujar(bool rojoPorColumna = false);

  PeticionFechaReg peticion_;
  QFont fuente_;
  QSize caracter_;
  DiaCalendario dia_;
  MesCalendario mes_;
  QPixmap imagen_;
  bool aceptado_ = false;
  bool arrastrando_ = false;
  QPoint origenArrastre_;
};

// Shows the calendar modally for the request and writes the answer into its date ("" when
// cancelled); returns that answer. Scripted runs show nothing: they take the answer from
// the queue (kind "Calendario", the request's date as the question).
QString MostrarCalendario(PeticionFechaReg& PeticionFecha, QWidget* padre = nullptr);

// Asks "Desea imprimir el Calendario?" titled "Imprimir Calendario" in the print
// confirmation (without preview; "Con&figurar" chooses a printer or a PDF file) and on
// yes prints the month on the program's printer.
void ImprimirCalendario(int anio, int mes, QWidget* padre = nullptr);

}  // namespace velmara
