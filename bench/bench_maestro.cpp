// The insumo window on a store of 100,000 insumos, as the user waits for it: "Insumos"
// from its menu command (the window's code through VerificarAccesoProceso: lock, load,
// index check, first page drawn offscreen) and F3 for a text that only the last record
// holds, from the first record. The window's logic runs headless as its dialog runs it;
// each path is timed against one read of the same file in the same run:
// "ratio maestro_abrir_vs_read" and "ratio maestro_buscar_vs_read".
#include <QApplication>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/carpetas_bench.h"
#include "bench/insumos_generados.h"
#include "editor/comandos_editor.h"
#include "editor/comandos_registro.h"
#include "editor/dialogo_busca.h"
#include "editor/teclas_editor.h"
#include "kernel/almacen.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/disenos.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/ventanas_datos.h"
#include "masters/registro_maestros.h"
#include "masters/ventana_maestro.h"
#include "platform/carpetas.h"

using namespace velmara;

namespace {

constexpr int kInsumos = 100000;
const char* const kBuscado = "CEMENTO GRIS ESPECIAL";  // only the last record holds it

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  banco::CarpetasBench carpetas("maestro");
  if (!carpetas.Valida() || !SembrarCarpetaPrograma()) return 1;
  QString base;
  if (!carpetas.AbrirAlmacen(&base)) return 1;
  CabeceraAlmacen().NombreObra = QStringLiteral("OBRA DE PRUEBA");
  const QString ruta = RutasAlmacen().RutaInsumos;
  const char* grupos[] = {"MAT", "M.O", "EQU", "OTR"};
  if (!banco::EscribirInsumosGenerados(
          ruta, kInsumos,
          [](int i) {
            char t[32];
            std::snprintf(t, sizeof t, "I%07d", i);
            return std::string(t);
          },
          [](int i) { return i == kInsumos ? std::string(kBuscado) : "INSUMO DE PRUEBA NUMERO " + std::to_string(i); },
          [&](int i) { return std::string(grupos[i % 4]); }))
    return 1;
  // The store as opening it leaves it: its indexes loaded, the windows registered; the
  // window's code opens its logic headless, loaded and activated as its dialog does.
  CargarIndicesAlmacen(false);
  RegistrarVentanasMaestros();
  std::unique_ptr<LogicaMaestro> ventana;
  RegistrarVentanaDatos(VentanaInsumos, [&ventana](bool) {
    auto v = std::make_unique<LogicaMaestro>(*MiembroDeVentana(VentanaInsumos));
    if (!v->Cargar()) return;
    v->Editor().ActivarEditor();
    ventana = std::move(v);
  });
  auto Cerrar = [&ventana] {
    if (ventana && !ventana->Descargar()) std::abort();
    ventana.reset();
  };

  long long suma = 0;
  const double lectura = banco::Mejor(7, [&] { suma += banco::LeerEnBloques(ruta, RegInsumo::Largo, 512); });

  // "Insumos" from the menu to its first page; the window closed between runs, untimed.
  auto Abrir = [&] {
    if (!VerificarAccesoProceso(VentanaInsumos, false, false) || !ventana || ventana->Editor().Lienzo.isNull())
      std::abort();
  };
  // For a profiler, "abrir" or "buscar" repeats that path alone.
  const std::string perfil = argc > 1 ? argv[1] : "";
  double abrir = 1e30;
  for (int vez = 0; vez < (perfil == "abrir" ? 300 : perfil.empty() ? 7 : 0); ++vez) {
    abrir = std::min(abrir, banco::Mejor(1, Abrir));
    Cerrar();
  }

  // F3 from the first record for the text the find dialog was given (Shift+F3 repeats it
  // without showing the dialog): one pass through the whole file.
  Abrir();
  UltimaBusqueda().TextoDialogoBuscar = QString::fromLatin1(kBuscado).toLower();
  UltimaBusqueda().BuscarHaciaAtras = false;
  UltimaBusqueda().BuscarEnCualquierOrden = false;
  int32_t hallado = 0;
  double buscar = 1e30;
  for (int vez = 0; vez < (perfil == "buscar" ? 100 : perfil.empty() ? 7 : 0); ++vez) {
    ModeloEditor& e = ventana->Editor();
    e.IrARegistro(1, 1);
    const auto t0 = std::chrono::steady_clock::now();
    int tecla = Tecla::F3;
    ventana->TeclaCaja(tecla, Mayus::Shift);
    buscar = std::min(buscar, banco::Segundos(t0));
    hallado = e.RegistroEnCursor();
  }
  // What the finds answer, as one digest on stderr: texts in one field, across joined
  // fields, in any order, absent, from several cells, both ways.
  if (perfil.empty()) {
    const ArchivoComando a = ventana->ArchivoDeComandos();
    const std::vector<CampoComando> campos = CamposDeEditor(ventana->Editor());
    const char* textos[] = {"cemento gris especial", "numero 99999", "numero 5", "o de p", "I0000007 insumo",
                            "prueba numero 12 und", "und mat", "m.o", "zzz", "12.50", "especial und",
                            "insumo de prueba numero 100000", "\xc9", "gris cemento", "numero 777 prueba",
                            "mat und 1234", "e"};
    unsigned long long huella = 1469598103934665603ull;
    int hallados = 0;
    for (const char* t : textos)
      for (int inicio : {1, 50000, kInsumos})
        for (int columna : {1, 3})
          for (int modo = 0; modo < 4; ++modo) {
            const Hallazgo h = BuscarTexto(a, campos, t, inicio, columna, modo & 1, modo & 2);
            hallados += h.Registro > 0;
            for (long long v : {(long long)h.Registro, (long long)h.Columna}) huella = (huella ^ (unsigned long long)v) * 1099511628211ull;
          }
    std::fprintf(stderr, "digest buscar %016llx (%d found)\n", huella, hallados);
  }
  Cerrar();
  if (!perfil.empty()) return 0;
  if (hallado != kInsumos) {
    std::fprintf(stderr, "F3 reached record %d\n", hallado);
    return 1;
  }
  std::printf("phase read_100k_x_400 %.2f ms (%lld)\n", lectura * 1e3, suma % 10);
  std::printf("phase maestro_abrir %.2f ms\n", abrir * 1e3);
  std::printf("phase maestro_buscar %.2f ms\n", buscar * 1e3);
  std::printf("ratio maestro_abrir_vs_read %.4f\n", abrir / lectura);
  std::printf("ratio maestro_buscar_vs_read %.4f\n", buscar / lectura);
  return 0;
}
