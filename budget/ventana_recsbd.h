// "Actualizar Recursos Zelto": the insumos of a warehouse document beside the resources of
// the budget program's database they are linked to; the user marks which to update or
// add, declares an insumo new or picks another resource, and writes the marked rows.
#pragma once
#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "budget/recursos_bd.h"
#include "editor/modelo_ventana.h"
#include "platform/cuadricula.h"

class QLabel;
class QPushButton;

namespace velmara {

class VistaCuadricula;

inline constexpr int kColumnasRecsBD = 10;

class RecsBD : public QDialog {
 public:
  RecsBD(TablaInsumosRecursos filas, QString fecha, QWidget* padre = nullptr);
  ~RecsBD() override;

  ActualizacionRecursosBD& Logica() { return logica_; }
  Cuadricula& Grid1() { return grid_; }
  VistaCuadricula* Vista() const { return vista_; }

  // The buttons and the grid's toggle, on the current row.
  void ClickNuevo();
  void ClickModificar();
  void ClickActualizar();
  void Alternar();

  // The pick window over the database (tests answer it here).
  std::function<ResultadoVentana(const ParametrosVentana& p)> MostrarLista;

  // The window's size at start, within the screen (the window has no layout to ask).
  QSize sizeHint() const override;
  // Pixels of the columns of fixed width (0 for the two descriptions, which share the rest).
  std::array<int, kColumnasRecsBD> AnchosFijos() const;
  // The width at which both descriptions (the insumo's and the resource's) show whole.
  int AnchoDescripcionesEnteras() const;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* e) override;

 private:
  void Llenar();
  void MostrarFila(int r);
  int FilaActual() const;

  ActualizacionRecursosBD logica_;
  Cuadricula grid_;
  VistaCuadricula* vista_ = nullptr;
  QLabel* label1_ = nullptr;
  QPushButton* cmdNuevo_ = nullptr;
  QPushButton* cmdModificar_ = nullptr;
  QPushButton* cmdCerrar_ = nullptr;
  QPushButton* cmdActualizar_ = nullptr;
};

// The modal window over the active one, for the insumos collected from a document and the
// document's date "YYYYMMDD".
void MostrarRecsBD(const TablaInsumosRecursos& InsumosParaRecursos, const QString& FechaActualizacionRecursos);

// A document's insumos (its 3900-byte record) offered to update the database's resources:
// the box of an unreadable version, nothing when no line names an insumo.
void RecogerInsumosParaRecursos(const std::string& documento);

}  // namespace velmara
