// The inventory from its menu command on a store that needs a rebuild: the cut-off date
// dialog (the stored date accepted), the question answered yes, the rebuild under the
// store's lock, the header saved, and the inventory window loaded until its grid is
// filled, as the menu runs it (headless: the window is not painted). Against the rebuild
// alone on the same store in the same run:
//  ratio inventario_menu_vs_rebuild   goal 1.3
// The store is the generated one of the rebuild bench (VELMARA_BENCH_ESCALA=n divides its
// counts by n). Each figure is the best of three runs, the two taken by turns.
#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "bench/almacen_generado.h"
#include "bench/carpetas_bench.h"
#include "contracts/reconstruccion_almacen.h"
#include "editor/dialogo_fecha.h"
#include "kernel/almacen.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/fechas.h"
#include "kernel/rutas.h"
#include "platform/cuadricula_vista.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/menus_informes.h"
#include "reports/ventana_inventario.h"
#include "shell/menus_logica.h"

using namespace velmara;
using namespace velmara::banco;

namespace {

// A digest of what the grid shows: every cell's bytes, the widths, heights and alignments,
// so that two builds can be compared (printed on stderr).
QByteArray HuellaGrilla(const Cuadricula& g) {
  QCryptographicHash h(QCryptographicHash::Sha1);
  auto numero = [&](int v) { h.addData(QByteArrayView(reinterpret_cast<const char*>(&v), sizeof v)); };
  numero(g.Rows());
  numero(g.Cols());
  numero(g.FixedRows());
  numero(g.FixedCols());
  for (int c = 0; c < g.Cols(); ++c) {
    numero(g.ColWidth(c));
    numero(g.ColAlignment(c));
    numero(g.FixedAlignment(c));
  }
  for (int f = 0; f < g.Rows(); ++f) {
    numero(g.RowHeight(f));
    for (int c = 0; c < g.Cols(); ++c) {
      const std::string_view t = g.TextoCelda(f, c);
      numero(int(t.size()));
      h.addData(QByteArrayView(t.data(), qsizetype(t.size())));
    }
  }
  return h.result().toHex();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstalarMedidorPantalla();
  const CarpetasBench carpetas("inventario_menu");
  if (!carpetas.Valida()) return 1;
  QString base;
  if (!carpetas.AbrirAlmacen(&base)) return 1;
  Config().DecimalesDinero = 2;
  CabeceraAlmacen().FechaCorteInventario = QString::fromStdString(FechaHoy());
  Escalar(qEnvironmentVariableIntValue("VELMARA_BENCH_ESCALA"));
  std::mt19937 rng(20240601);
  Generar(rng);
  // The first rebuild posts the generated store; the runs below find it as a user does.
  if (!ReconstruirAlmacen(0, AvanceProceso()).Correcta()) {
    std::printf("rebuild failed\n");
    return 1;
  }

  RegistrarMenusInventario();
  // The cut-off date dialog: the stored date, accepted.
  FijarGuionDialogos([](QDialog& d) {
    auto* f = dynamic_cast<fechaDlg*>(&d);
    if (!f) std::abort();
    f->Listas().Mostrar(CabeceraAlmacen().FechaCorteInventario);
    f->ClickAceptar();
  });
  long long filas = 0;
  QByteArray huella;
  // The rebuild alone and the menu command by turns, so that a change of the machine's
  // load weighs on both alike.
  double rebuild = 1e30, menu = 1e30;
  for (int i = 0; i < 3; ++i) {
    rebuild = std::min(rebuild, Mejor(1, [] {
      Almacen().AlmacenModificado = 1;
      if (!ReconstruirAlmacen(0, AvanceProceso()).Correcta()) std::abort();
    }));
    menu = std::min(menu, Mejor(1, [&] {
      Almacen().AlmacenModificado = 1;
      GuionUsuario::Responder(RespSi);
      Servicios().MostrarInventario();
      Inventario* v = VentanaInventarioAbierta();
      if (!v || Almacen().AlmacenModificado != 0) std::abort();
      filas = v->Grilla().Rows();
      huella = HuellaGrilla(v->Grilla());
      v->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }));
  }
  FijarGuionDialogos(nullptr);
  // The window alone on the rebuilt store (marks, sort and listing), for where the time goes.
  const double bajoBloqueo = Mejor(3, [] {
    Almacen().AlmacenModificado = 1;
    if (!ReconstruirBajoBloqueo(0)) std::abort();
  });
  QByteArray huellaSola;
  const double ventana = Mejor(3, [&] {
    Inventario v;
    v.CargarInventario();
    huellaSola = HuellaGrilla(v.Grilla());
  });

  double carga[1] = {0};
  if (::getloadavg(carga, 1) != 1) carga[0] = -1;
  std::printf("cores %u, load average %.2f\n", std::thread::hardware_concurrency(), carga[0]);
  std::printf("phase rebuild %.1f ms\n", rebuild * 1e3);
  std::printf("phase rebuild_under_lock %.1f ms\n", bajoBloqueo * 1e3);
  std::printf("phase inventory_window_alone %.1f ms\n", ventana * 1e3);
  std::printf("phase inventory_from_menu %.1f ms (grid rows %lld)\n", menu * 1e3, filas);
  std::fprintf(stderr, "grid digest from menu %s, window alone %s\n", huella.constData(), huellaSola.constData());
  std::printf("ratio inventario_menu_vs_rebuild %.2f\n", menu / rebuild);
  return 0;
}
