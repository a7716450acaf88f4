// The listing's progress on the shared progress window.
#include "kernel/avance.h"
#include "reporting/informe.h"

namespace velmara {

namespace {
// Drives the shared progress window for a listing and keeps no state of its own: Mostrar sets the
// range to 0..100 before it shows the window, so Avance can pass its percentage on unchanged until
// Cerrar closes it.
class AvanceCompartido : public AvanceInforme {
 public:
  void Mostrar(const QString& caption, const QString& titulo) override {
    ProtocoloAvance& v = VentanaAvance();
    v.Mover(100, 100);
    v.Center(-1);
    v.Marcas(0);
    v.Ancho(300);
    v.Caption(caption);
    v.Inicio(0);
    v.Final(100);
    v.Salto(1);
    v.Avance(0);
    v.Titulo(titulo);
    v.Mostrar();
  }
  void Avance(int porcentaje) override { VentanaAvance().Avance(porcentaje); }
  void Cerrar() override { VentanaAvance().Cerrar(); }
};
}  // namespace

AvanceInforme& AvanceVentanaCompartida() {
  static AvanceCompartido a;
  return a;
}

}  // namespace velmara
