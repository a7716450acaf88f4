// "Administrar Plantillas": the open store's insumo templates (tipo 0) or work templates
// (tipo 1) listed by description, with their composition in a grid that "Ver &detalles"
// shows below, and the commands to find, rename, delete and send a template to another
// store (the files' side is in tools/plantillas_almacen.h).
#pragma once
#include <QDialog>
#include <vector>

#include "platform/cuadricula.h"
#include "tools/plantillas_almacen.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace velmara {

class VistaCuadricula;

// The menu entries "Plantillas de Insumos" (0) and "Plantillas de Obra" (1). In a
// scripted run the opening is recorded as a question of kind "Plantillas" and nothing is
// shown.
void ClickAdministrarPlantillas(int tipoPlantilla);

class Plantillas : public QDialog {
  Q_OBJECT
 public:
  explicit Plantillas(int tipoPlantilla, QWidget* padre = nullptr);
  ~Plantillas() override;

  // Fills the grid with the lines of the selected template.
  void MostrarDetalles();
  // Finds the next template whose description holds the search text; asks for the text
  // when asked anew or when none was given yet.
  void BuscarPlantilla(bool preguntar);
  void Renombrar();
  void Eliminar();
  void Enviar();
  void VerDetalles(bool ver);

  QListWidget* List1() const { return list1_; }
  Cuadricula& Grid1() { return grid1_; }
  QCheckBox* chkDetalle() const { return chkDetalle_; }
  int AltoSinDetalle() const { return altoSinDetalle_; }
  int AltoConDetalle() const;
  // The record number each entry of the list names, in list order.
  std::vector<int64_t> RegistrosLista() const;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  int64_t RegistroSeleccionado() const;
  void AplicarAlto();

  CatalogoPlantillas catalogo_;
  std::vector<EntradaPlantilla> entradas_;  // in list order
  QString textoBuscado_;
  QLabel* label1_ = nullptr;
  QListWidget* list1_ = nullptr;
  QPushButton* cmdBuscar_ = nullptr;
  QPushButton* cmdRenombrar_ = nullptr;
  QPushButton* cmdEliminar_ = nullptr;
  QPushButton* cmdEnviar_ = nullptr;
  QPushButton* cmdCerrar_ = nullptr;
  QCheckBox* chkDetalle_ = nullptr;
  Cuadricula grid1_;
  VistaCuadricula* vista_ = nullptr;
  int altoSinDetalle_ = 0;
  int separacion_ = 0;  // from the buttons' bottom to the grid's top
};

}  // namespace velmara
