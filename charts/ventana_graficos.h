// "Gráfico Estadístico": the chart of the current kind under a strip of five tools
// (options, save, print, restore, help), with the centre list of the per-centre charts
// and the "Costo Total " box of the budget charts. The chart is painted by the one paint
// routine; with the polygon style, holding the left button over it shows the series'
// values at the pointer.
#pragma once
#include <QDialog>
#include <QPointer>

#include "charts/dibujo_grafico.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace velmara {

class FranjaInforme;

// picGrafico: paints the computed chart and the read-out's line.
class LienzoGrafico : public QWidget {
  Q_OBJECT
 public:
  explicit LienzoGrafico(QWidget* padre = nullptr);
  void FijarGrafico(GraficoCalculado g);
  const GraficoCalculado& Grafico() const { return grafico_; }
  QLabel* lblInfo() const { return info_; }
  // The read-out at x with the button held or not (the mouse handler calls it).
  void Lectura(double x, bool botonIzquierdo);
  int VecesPintado() const { return vecesPintado_; }
  double LineaLectura() const { return lineaX_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  GraficoCalculado grafico_;
  QLabel* info_ = nullptr;
  double lineaX_ = -1;
  int vecesPintado_ = 0;
};

class Graficos : public QDialog {
  Q_OBJECT
 public:
  explicit Graficos(QWidget* padre = nullptr);
  ~Graficos() override;

  // Form_Load: strip, tools, list, box, the chart prepared; sized to 90 % of the screen.
  void Cargar();
  // Draws the prepared chart for the chart box's present size.
  void Redibujar();

  // The tools' actions.
  void Opciones();
  void GrabarOpciones();
  void Imprimir();
  void CopiarImagen();
  void CopiarDatos();

  FranjaInforme* Franja() const { return franja_; }
  LienzoGrafico* picGrafico() const { return lienzo_; }
  QComboBox* Combo1() const { return combo_; }
  QCheckBox* Check1() const { return casilla_; }
  QLabel* Label1() const { return rotulo_; }
  int VecesDibujado() const { return vecesDibujado_; }
  const DescripcionDibujo& Descripcion() const { return dd_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void UbicarHerramientas();
  void PulsarHerramienta(int i);
  // Its key of the gate's table (kernel/puerta.h).
  QString ClaveHerramienta(int i) const;
  void CambioCentro();
  void CambioCostoTotal();
  void Disponer();

  FranjaInforme* franja_ = nullptr;
  LienzoGrafico* lienzo_ = nullptr;
  QComboBox* combo_ = nullptr;
  QCheckBox* casilla_ = nullptr;
  QLabel* rotulo_ = nullptr;
  DescripcionDibujo dd_;
  bool Cargando = true;
  bool cerrada_ = false;
  int vecesDibujado_ = 0;
};

// The name the chart of a kind (1..11) asks its help with: the window's name and the kind,
// so that each chart finds its own section; the window's name alone without a kind.
QString NombreAyudaGrafico(int tipo);

}  // namespace velmara
