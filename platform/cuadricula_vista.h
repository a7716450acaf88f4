// The grid on screen: a table model over a Cuadricula and the view that shows it.
// The model hands Qt only the rows that the view paints; fixed rows become the lines
// of the column headers and fixed columns the row headers, so they stay in place while
// the rest scrolls. Coloured cells are painted with their style (background, text
// colour, bold, alignment with one blank of margin).
#pragma once
#include <QAbstractTableModel>
#include <QTableView>

#include "platform/cuadricula.h"

namespace velmara {

class ModeloCuadricula : public QAbstractTableModel, public Cuadricula::Observador {
  Q_OBJECT
 public:
  explicit ModeloCuadricula(Cuadricula& grilla, QObject* padre = nullptr);
  ~ModeloCuadricula() override;

  Cuadricula& Grilla() const { return grilla_; }

  int rowCount(const QModelIndex& padre = QModelIndex()) const override;
  int columnCount(const QModelIndex& padre = QModelIndex()) const override;
  QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
  QVariant headerData(int seccion, Qt::Orientation o, int rol = Qt::DisplayRole) const override;

  // Grid row and column of a model index and back.
  int FilaGrilla(int filaModelo) const { return filaModelo + grilla_.FixedRows(); }
  int ColGrilla(int colModelo) const { return colModelo + grilla_.FixedCols(); }

  void AntesDeCambiarEstructura() override;
  void EstructuraCambiada() override;
  void CeldasCambiadas(int fila1, int col1, int fila2, int col2) override;
  void VistaCambiada() override;

 signals:
  void VistaGrillaCambiada();

 private:
  Cuadricula& grilla_;
  bool reiniciando_ = false;
};

class VistaCuadricula : public QTableView {
  Q_OBJECT
 public:
  explicit VistaCuadricula(Cuadricula& grilla, QWidget* padre = nullptr);

  Cuadricula& Grilla() const { return modelo_->Grilla(); }
  ModeloCuadricula* Modelo() const { return modelo_; }
  // Takes the grid's widths, font, current cell and top row.
  void Sincronizar();

 protected:
  void currentChanged(const QModelIndex& actual, const QModelIndex& anterior) override;
  void selectionChanged(const QItemSelection& elegidos, const QItemSelection& quitados) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* e) override;
  // Over a cell whose text shows cut (ending in "…"), the tooltip tells it whole.
  bool viewportEvent(QEvent* e) override;

 private:
  ModeloCuadricula* modelo_;
  bool sincronizando_ = false;
};

// Installs the screen measurer that uses the real fonts (QFontMetricsF).
void InstalarMedidorPantalla();

}  // namespace velmara
