// Opening the table editor on a large file: 100,000 insumo records. The store's index of
// the file is loaded as opening the store does (not timed); then one sequential read of
// the file is timed against the editor's opening with the insumos layout, Ctrl+End and
// the drawing of the last page offscreen, and "ratio editor_open_vs_read <value>" is
// printed. A view reads only the page it shows, so the ratio stays far below 1.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/carpetas_bench.h"
#include "bench/insumos_generados.h"
#include "editor/modelo_editor.h"
#include "tests/apoyo/editor_tabla.h"
#include "editor/teclas_editor.h"
#include "kernel/disenos.h"
#include "kernel/indice.h"
#include "kernel/registros.h"
#include "platform/mensajes.h"

using namespace velmara;

namespace {

constexpr int kRegistros = 100000;

void ConfigurarInsumos(ModeloEditor& e, const QString& ruta, const IndiceCodigos& indiceAlmacen) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  e.RutaArchivoActual = ruta;
  e.LargoRegistroActual = RegInsumo::Largo;
  e.PosicionMarca = RegInsumo::PosMarca;
  e.ConIndiceCodigos = true;
  IndiceCopiar(indiceAlmacen, &e.IndiceCodigosEditor);
  const int anchos[] = {70, 250, 45, 40, 70, 70, 50, 80, 80, 90};
  e.Columnas.clear();
  for (int c = 1; c <= 10; ++c) e.Columnas.push_back(ColumnaDesdeDiseno(d, c, anchos[c - 1]));
  e.Col(2).Obligatoria = true;
  e.ColumnaLista = 4;
  e.ValoresLista = {"MAT", "M.O", "EQU", "OTR"};
  e.MostrarPosicion = true;
  e.MostrarUltimoCodigo = true;
  e.RenglonesPagina = 37;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  GuionUsuario::Activar();
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  const QString ruta = dir.path() + QStringLiteral("/OBRA.ISU");
  if (!banco::EscribirInsumosGenerados(
          ruta, kRegistros,
          [](int i) {
            char t[32];
            std::snprintf(t, sizeof t, "%09d", i);
            return std::string(t);
          },
          [](int i) { return "Insumo de prueba número " + std::to_string(i); }, [](int) { return std::string("MAT"); }))
    return 1;
  // The store's index of the file, as opening the store loads it.
  IndiceCodigos indiceAlmacen;
  if (IndiceCargar(false, ruta, RegInsumo::Largo, 1, 9, &indiceAlmacen) != kRegistros) return 1;

  const bool perfil = argc > 1 && std::string(argv[1]) == "perfil";  // for a profiler: the editor alone
  long long suma = 0;
  const double lectura = banco::Mejor(7, [&] { suma += banco::LeerEnBloques(ruta, RegInsumo::Largo, 512); });

  int32_t ultimo = 0;
  const double editor = banco::Mejor(perfil ? 300 : 7, [&] {
    ModeloEditor& e = EditorTabla();
    e.Reiniciar();
    ConfigurarInsumos(e, ruta, indiceAlmacen);
    e.IniciarEditor();
    e.ActivarEditor();
    int tecla = Tecla::Fin;
    e.TeclaEditor(tecla, Mayus::Ctrl);
    ultimo = e.RegistroEnCursor();
    if (e.Lienzo.isNull()) std::abort();
  });
  if (ultimo != kRegistros) {
    std::fprintf(stderr, "Ctrl+End reached record %d\n", ultimo);
    return 1;
  }
  // Where the time goes, step by step.
  double pasos[4] = {1e30, 1e30, 1e30, 1e30};
  for (int vez = 0; vez < 7; ++vez) {
    ModeloEditor& e = EditorTabla();
    auto t0 = std::chrono::steady_clock::now();
    auto Paso = [&](int k) {
      const auto t1 = std::chrono::steady_clock::now();
      pasos[k] = std::min(pasos[k], std::chrono::duration<double>(t1 - t0).count());
      t0 = t1;
    };
    e.Reiniciar();
    ConfigurarInsumos(e, ruta, indiceAlmacen);
    Paso(0);
    e.IniciarEditor();
    Paso(1);
    e.ActivarEditor();
    Paso(2);
    int tecla = Tecla::Fin;
    e.TeclaEditor(tecla, Mayus::Ctrl);
    Paso(3);
  }
  EditorTabla().Reiniciar();
  std::printf("phase configure_and_copy_index %.2f ms\n", pasos[0] * 1e3);
  std::printf("phase open %.2f ms\n", pasos[1] * 1e3);
  std::printf("phase first_draw %.2f ms\n", pasos[2] * 1e3);
  std::printf("phase ctrl_end %.2f ms\n", pasos[3] * 1e3);
  std::printf("phase read_100k_x_400 %.2f ms (%lld)\n", lectura * 1e3, suma % 10);
  std::printf("phase editor_open_ctrl_end_draw %.2f ms\n", editor * 1e3);
  std::printf("ratio editor_open_vs_read %.4f\n", editor / lectura);
  return 0;
}
