// The usage log's window on a log of 100,000 lines: the window loaded (the log read into
// the grid, the columns fitted, the window sized) and its first page painted offscreen,
// against one read of the same file in the same run:
//  ratio usage_log_vs_read   goal 5
// Each figure is the best of five runs, the two taken by turns.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "bench/carpetas_bench.h"
#include "kernel/bitacora.h"
#include "kernel/configuracion.h"
#include "tools/ventana_log_uso.h"

using namespace velmara;
using namespace velmara::banco;

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const CarpetasBench carpetas("log_uso");
  if (!carpetas.Valida()) return 1;
  Config().FondoInformes = 16777215;

  constexpr int kLineas = 100000;
  const char* acciones[] = {"Abrir", "Grabar", "Eliminar"};
  std::string log;
  log.reserve(size_t(kLineas) * 90);
  char t[160];
  for (int i = 0; i < kLineas; ++i) {
    std::snprintf(t, sizeof t, "%s\t/home/usuario/obras/OBRA %05d\t2026/%02d/%02d\t%02d:%02d:%02d\tEQUIPO%d\tUSUARIO%d\r\n",
                  acciones[i % 3], i % 5000, 1 + i % 12, 1 + i % 28, i % 24, i % 60, (i * 7) % 60, i % 9, i % 13);
    log += t;
  }
  if (!GrabarArchivoCompleto(RutaLogUso(), log)) return 1;

  long long suma = 0;
  int filas = 0;
  double lectura = 1e30, ventana = 1e30, llenado = 1e30, carga = 1e30;
  for (int i = 0; i < 5; ++i) {
    lectura = std::min(lectura, Mejor(1, [&] {
      QFile f(RutaLogUso());
      if (!f.open(QIODevice::ReadOnly)) std::abort();
      const QByteArray b = f.readAll();
      suma += b.size() + b.count('\n');
    }));
    llenado = std::min(llenado, Mejor(1, [&] {
      Huso w(1);
      w.LlenarLog();
    }));
    carga = std::min(carga, Mejor(1, [&] {
      Huso w(1);
      w.Cargar();
    }));
    ventana = std::min(ventana, Mejor(1, [&] {
      Huso w(1);
      w.Cargar();
      w.show();
      const QImage pagina = w.grab().toImage();
      suma += pagina.width();
      filas = w.Grilla().Rows() - 1;
    }));
  }
  double cargaMedia[1] = {0};
  if (::getloadavg(cargaMedia, 1) != 1) cargaMedia[0] = -1;
  std::printf("cores %u, load average %.2f (checksum %lld)\n", std::thread::hardware_concurrency(), cargaMedia[0], suma);
  std::printf("phase read_log %.2f ms\n", lectura * 1e3);
  std::printf("phase usage_log_fill %.2f ms (the grid alone, within the window's time)\n", llenado * 1e3);
  std::printf("phase usage_log_load %.2f ms (filled, fitted and sized, not shown)\n", carga * 1e3);
  std::printf("phase usage_log_window %.2f ms (%d rows)\n", ventana * 1e3, filas);
  std::printf("ratio usage_log_vs_read %.2f\n", ventana / lectura);
  return 0;
}
