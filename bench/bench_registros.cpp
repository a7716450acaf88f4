// The payment window on a large file: 20,000 general payments. One sequential read of the
// file is timed against opening the window in its table view until its page is drawn; a
// page turn (PageDown) against reading the 37 records it shows. Prints
// "ratio pagos_abrir_vs_leer_archivo <value>" and "ratio pagos_pagina_vs_leer_pagina <value>".
#include <QApplication>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <string>

#include "bench/carpetas_bench.h"
#include "contracts/registros_contrato.h"
#include "contracts/ventanas/ventana_registro.h"
#include "editor/teclas_editor.h"
#include "kernel/almacen.h"
#include "kernel/estado_ventanas.h"
#include "kernel/indices_almacen.h"
#include "kernel/rutas.h"

using namespace velmara;

namespace {

constexpr int kPagos = 20000;
constexpr int kRenglonesPagina = 37;

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  banco::CarpetasBench carpetas("registros");
  if (!carpetas.Valida()) return 1;
  QString base;
  if (!carpetas.AbrirAlmacen(&base)) return 1;
  const QString ruta = RutasAlmacen().RutaPagosGenerales;
  {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly)) return 1;
    std::string bloque;
    for (int i = 1; i <= kPagos; ++i) {
      std::string r = NuevoRegistroContrato();
      char t[16];
      std::snprintf(t, sizeof t, "PG%07d", i);
      FijarCampoPago(r, 1, t);
      FijarCampoPago(r, 2, t);
      std::snprintf(t, sizeof t, "P%d", i % 97);
      FijarCampoPago(r, 3, t);
      FijarCampoPago(r, 4, "20240101");
      bloque += r;
      if (i % 500 == 0 || i == kPagos) {
        if (archivo.write(bloque.data(), qint64(bloque.size())) != qint64(bloque.size())) return 1;
        bloque.clear();
      }
    }
  }
  CargarIndicesAlmacen(false);
  const qint64 largo = LargoRegistroContrato;

  long long suma = 0;
  const double lectura = banco::Mejor(5, [&] { suma += banco::LeerEnBloques(ruta, int(largo), 64); });
  // The 37 records of one page, read as a view reads them: one read at the page's place.
  const double lecturaPagina = banco::Mejor(20, [&] {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(largo * 5000)) std::abort();
    const QByteArray b = f.read(largo * kRenglonesPagina);
    suma += b.isEmpty() ? 0 : b.back();
  });

  const double abrir = banco::Mejor(10, [&] {
    EstadoVentanas()[16] = VistaVentana{Vista::Tabla, 1, 1, 2, 1};
    LogicaVentanaRegistro v(FamiliaRegistro::Pagos, 7);
    if (!v.Cargar()) std::abort();
    v.Editor().ActivarEditor();
    if (v.Editor().Lienzo.isNull()) std::abort();
    v.Descargar();
  });

  // Where the opening's time goes, step by step.
  double pasos[3] = {1e30, 1e30, 1e30};
  for (int vez = 0; vez < 5; ++vez) {
    auto t0 = std::chrono::steady_clock::now();
    auto Paso = [&](int k) {
      pasos[k] = std::min(pasos[k], banco::Segundos(t0));
      t0 = std::chrono::steady_clock::now();
    };
    EstadoVentanas()[16] = VistaVentana{Vista::Tabla, 1, 1, 2, 1};
    LogicaVentanaRegistro w(FamiliaRegistro::Pagos, 7);
    if (!w.Cargar()) std::abort();
    Paso(0);
    w.Editor().ActivarEditor();
    Paso(1);
    w.Descargar();
    Paso(2);
  }
  std::printf("phase load %.2f ms\n", pasos[0] * 1e3);
  std::printf("phase first_draw %.2f ms\n", pasos[1] * 1e3);
  std::printf("phase unload %.2f ms\n", pasos[2] * 1e3);

  EstadoVentanas()[16] = VistaVentana{Vista::Tabla, 1, 5000, 2, 1};
  LogicaVentanaRegistro v(FamiliaRegistro::Pagos, 7);
  if (!v.Cargar()) std::abort();
  v.Editor().ActivarEditor();
  const int64_t antes = v.Editor().RegistroEnCursor();
  const double pagina = banco::Mejor(20, [&] {
    int tecla = Tecla::AvPag;
    v.TeclaCaja(tecla, 0);
  });
  const int64_t despues = v.Editor().RegistroEnCursor();
  // Where a page turn's time goes: loading the page's rows, drawing them.
  int32_t primero = 5000;
  const double cargaPagina = banco::Mejor(20, [&] {
    primero += kRenglonesPagina;
    v.Editor().CargarRenglones(primero);
  });
  const double dibujoPagina = banco::Mejor(20, [&] { v.Editor().DibujarTabla(); });
  v.Descargar();
  if (despues <= antes) {
    std::fprintf(stderr, "PageDown stayed at record %lld\n", static_cast<long long>(despues));
    return 1;
  }
  std::printf("phase read_%d_payments %.2f ms (%lld)\n", kPagos, lectura * 1e3, suma % 10);
  std::printf("phase read_page %.3f ms\n", lecturaPagina * 1e3);
  std::printf("phase open_table %.2f ms\n", abrir * 1e3);
  std::printf("phase page_down %.3f ms\n", pagina * 1e3);
  std::printf("phase page_load_rows %.3f ms\n", cargaPagina * 1e3);
  std::printf("phase page_draw %.3f ms\n", dibujoPagina * 1e3);
  std::printf("ratio pagos_abrir_vs_leer_archivo %.4f\n", abrir / lectura);
  std::printf("ratio pagos_pagina_vs_leer_pagina %.2f\n", pagina / lecturaPagina);
  return 0;
}
