// Opening the document window on a large file: 100,000 requisitions. The store's indexes
// are loaded as opening the store does (not timed); then one sequential read of the
// file is timed against the window's opening in its table view (its index taken from the
// store's fresh one), Ctrl+End and the drawing of the last page offscreen, and
// "ratio documentos_open_vs_read <value>" is printed. A view reads only its page.
#include <QApplication>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <string>

#include "bench/carpetas_bench.h"
#include "bench/fases.h"
#include "documents/registros_documento.h"
#include "documents/sesion_documento.h"
#include "editor/teclas_editor.h"
#include "kernel/almacen.h"
#include "kernel/disenos.h"
#include "kernel/estado_ventanas.h"
#include "kernel/indices_almacen.h"
#include "kernel/prefijos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/ventanas_datos.h"

using namespace velmara;

namespace {

constexpr int kDocumentos = 100000;

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  banco::CarpetasBench carpetas("documentos");
  if (!carpetas.Valida()) return 1;
  QString base;
  if (!carpetas.AbrirAlmacen(&base)) return 1;
  Prefijos().PrefijosDocumentos = {"SOL", "ODC", "ING", "EDA", "SDA", "TRA"};
  const QString ruta = RutasAlmacen().RutaSolicitudes;
  {
    // Written in blocks: the file is some 390 MB.
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly)) return 1;
    const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
    std::string bloque;
    for (int i = 1; i <= kDocumentos; ++i) {
      std::string r = RegistroEnBlanco(RegDocumento::Largo);
      char t[32];
      std::snprintf(t, sizeof t, "SOL%06d", i);
      FijarCampo(r, d.Campo(RegDocumento::Consecutivo), t);
      FijarCampo(r, d.Campo(RegDocumento::Referencia), t);
      FijarCampo(r, d.Campo(RegDocumento::Fecha), "20240101");
      char proveedor[16], insumo[16];
      std::snprintf(proveedor, sizeof proveedor, "E%d", i % 97);
      std::snprintf(insumo, sizeof insumo, "A%d", i % 1009);
      FijarCampo(r, d.Campo(RegDocumento::ProveedorEmpleado), proveedor);
      FijarRenglonDocumento(r, 1, {insumo, std::to_string(i % 50 + 1), "", "", ""});
      bloque += r;
      if (i % 1000 == 0 || i == kDocumentos) {
        if (archivo.write(bloque.data(), qint64(bloque.size())) != qint64(bloque.size())) return 1;
        bloque.clear();
      }
    }
  }
  // The store's indexes, as opening the store loads them.
  CargarIndicesAlmacen(false);

  long long suma = 0;
  const double lectura = banco::Mejor(5, [&] { suma += banco::LeerEnBloques(ruta, RegDocumento::Largo, 128); });

  const bool perfil = argc > 1 && std::string(argv[1]) == "perfil";  // for a profiler: the window alone
  // Where the time goes, phase by phase, in the same runs as the whole.
  int64_t ultimo = 0;
  banco::Fases pasos(4);
  for (int vez = 0; vez < (perfil ? 300 : 5); ++vez) {
    pasos.Empezar();
    EstadoVentanas()[VentanaSolicitudes] = {Vista::Tabla, 1, 1, 2, 0};
    OpcionesDocumento o;
    o.Tipo = DocSolicitudes;
    SesionDocumento s(o);
    if (!s.Cargar()) std::abort();
    pasos.Hasta(0);
    s.Editor().ActivarEditor();
    pasos.Hasta(1);
    int tecla = Tecla::Fin;
    s.TeclaCaja(tecla, Mayus::Ctrl);
    pasos.Hasta(2);
    ultimo = s.Editor().RegistroEnCursor();
    if (s.Editor().Lienzo.isNull() || !s.Descargar()) std::abort();
    pasos.Hasta(3);
    pasos.Terminar();
  }
  const double ventana = pasos.Total();
  std::printf("phase load %.2f ms\n", pasos.Fase(0) * 1e3);
  std::printf("phase first_draw %.2f ms\n", pasos.Fase(1) * 1e3);
  std::printf("phase ctrl_end %.2f ms\n", pasos.Fase(2) * 1e3);
  std::printf("phase unload %.2f ms\n", pasos.Fase(3) * 1e3);
  if (ultimo != kDocumentos) {
    std::fprintf(stderr, "Ctrl+End reached document %lld\n", static_cast<long long>(ultimo));
    return 1;
  }
  std::printf("phase read_100k_x_3900 %.2f ms (%lld)\n", lectura * 1e3, suma % 10);
  std::printf("phase documentos_open_ctrl_end_draw %.2f ms\n", ventana * 1e3);
  std::printf("ratio documentos_open_vs_read %.4f\n", ventana / lectura);
  return 0;
}
