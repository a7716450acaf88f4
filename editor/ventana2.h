// `Ventana2`: the pick window with a detail grid under the list, for the template
// catalogues. The check box of the strip shows and hides a strip captioned "Detalles" and
// a grid with the lines (code, description, quantity) of the template at the cursor.
// Everything else is the pick window's (editor/ventana_lista.h); the rows show the "@"
// columns' own fields.
#pragma once
#include <memory>

#include "editor/ventana_lista.h"
#include "platform/cuadricula.h"

namespace velmara {

class VistaCuadricula;

class Ventana2 : public Ventana {
  Q_OBJECT
 public:
  explicit Ventana2(ParametrosVentana p, QWidget* padre = nullptr);
  ~Ventana2() override;

  Cuadricula& Grid1() { return grid1_; }
  QWidget* picDetalle() const { return picDetalle_; }
  VistaCuadricula* VistaGrid1() const { return vista_; }
  int AltoVentanaSinDetalle() const { return altoSinDetalle_; }

  // Fills the grid with the lines of the current template (only while the box is ticked).
  void LlenarDetalleVentana();

  void RedibujarVentana(bool detalle = true) override;
  void CambioColumnas() override;
  bool CalculaColumnas() const override { return false; }

 protected:
  void DisponerVentana() override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void AplicarAltoDetalle();
  void ClickCasillaDetalle();

  Cuadricula grid1_;
  VistaCuadricula* vista_ = nullptr;
  QWidget* picDetalle_ = nullptr;
  int altoGrid_ = 0;
};

// What both callers of the twin window set for its check box: "Ver &Detalles" at 190, 7 on
// the panel colour, black text on a light panel (above 10499999) and white on a dark one,
// and the box showing and hiding the detail.
void PrepararCasillaDetalle(ParametrosVentana* p);

// Everything the two template lists pass besides the return label and the remembered first
// record and row: tipoPlantilla 0 the insumo templates of the documents (.PLI, window 50),
// 1 the work templates of the contracts (.PLO, window 51); placed 320, 170 pixels from the
// caller's left and top; close on pick; no marking, sort or explore; the check box.
ParametrosVentana ParametrosPlantillasVentana(int tipoPlantilla, int izquierdaLlamador, int arribaLlamador);

ResultadoVentana MostrarVentana2(const ParametrosVentana& p, QWidget* padre = nullptr);

}  // namespace velmara
