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
#include "bench/fases.h"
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

  // Where the time goes, phase by phase, in the same runs as the whole.
  int32_t ultimo = 0;
  banco::Fases pasos(4);
  for (int vez = 0; vez < (perfil ? 300 : 7); ++vez) {
    ModeloEditor& e = EditorTabla();
    pasos.Empezar();
    e.Reiniciar();
    ConfigurarInsumos(e, ruta, indiceAlmacen);
    pasos.Hasta(0);
    e.IniciarEditor();
    pasos.Hasta(1);
    e.ActivarEditor();
    pasos.Hasta(2);
    int tecla = Tecla::Fin;
    e.TeclaEditor(tecla, Mayus::Ctrl);
    pasos.Hasta(3);
    pasos.Terminar();
    ultimo = e.RegistroEnCursor();
    if (e.Lienzo.isNull()) std::abort();
  }
  if (ultimo != kRegistros) {
    std::fprintf(stderr, "Ctrl+End reached record %d\n", ultimo);
    return 1;
  }
  const double editor = pasos.Total();
  EditorTabla().Reiniciar();
  std::printf("phase configure_and_copy_index %.2f ms\n", pasos.Fase(0) * 1e3);
  std::printf("phase open %.2f ms\n", pasos.Fase(1) * 1e3);
  std::printf("phase first_draw %.2f ms\n", pasos.Fase(2) * 1e3);
  std::printf("phase ctrl_end %.2f ms\n", pasos.Fase(3) * 1e3);
  std::printf("phase read_100k_x_400 %.2f ms (%lld)\n", lectura * 1e3, suma % 10);
  std::printf("phase editor_open_ctrl_end_draw %.2f ms\n", editor * 1e3);
  std::printf("ratio editor_open_vs_read %.4f\n", editor / lectura);
  return 0;
}
