// Runs the engine in a process with Qt Core only: no QApplication, no QGuiApplication,
// no message service, no progress view. Its questions go nowhere and it still answers.
#include <QCoreApplication>
#include <cstdio>

#include "contracts/reconstruccion_almacen.h"
#include "kernel/avance.h"
#include "kernel/rutas.h"
#include "platform/mensajes.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  using namespace velmara;
  int fallos = 0;
  if (ServicioMensajesRegistrado() != nullptr || VistaAvanceRegistrada() != nullptr) {
    std::fprintf(stderr, "a window service is registered in an engine-only program\n");
    ++fallos;
  }
  // No store in use: refused with its text, and nothing shown.
  const ResultadoReconstruccion r = ReconstruirAlmacen(0, AvanceProceso());
  if (r.estado != ResultadoReconstruccion::Rechazada || r.texto != TextoSinAlmacen()) {
    std::fprintf(stderr, "the rebuild without a store was not refused\n");
    ++fallos;
  }
  // A box without a service answers its default button.
  if (MsgBox(QStringLiteral("prueba"), Msg::SiNo | Msg::Boton2) != RespNo) {
    std::fprintf(stderr, "a box without a service did not answer its default button\n");
    ++fallos;
  }
  return fallos == 0 ? 0 : 1;
}
