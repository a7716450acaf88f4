// The report engine on a store-sized work file: 100,000 records of the inventory layout
// (400 bytes) listed into the grid with a group break on the insumo group, subtotals
// and a grand total, against one sequential read of the same file in the same run.
//  ratio report_vs_read         listing of the file in its order / the read
//  ratio report_sort_vs_read    the sort of the work file by group and code alone / the read
//  ratio report_sorted_vs_read  the listing with that sort first / the read
// Also prints the phases (read, listing with plain text cells, full listing, sort) so
// that one sees where the time goes. Each figure is the best of several runs. The first
// listing of the process (the one that meets fresh memory) goes to stderr, and with
// VELMARA_CADA_VEZ set every run's time.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "bench/carpetas_bench.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/registros.h"
#include "platform/cuadricula_vista.h"
#include "reporting/informe.h"

using namespace velmara;

namespace {

constexpr int kRegistros = 100000;

bool Grabar(const QString& ruta, const std::string& bytes) {
  QFile f(ruta);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

void Poner(std::string& r, CampoRegistro c, const std::string& v) { r.replace(size_t(c.inicio - 1), std::min(v.size(), size_t(c.largo)), v.substr(0, size_t(c.largo))); }

// The records in random group order (as the stock left them), or grouped (as a report
// builder writes them, or as the last listing sorted them).
std::string Archivo(bool agrupado) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  std::mt19937 azar(2024);
  const char* grupos[] = {"MAT", "M.O", "EQU", "OTR", "SUB", "TRA", "HER", "ADM"};
  std::string b;
  b.reserve(size_t(kRegistros) * 400);
  char t[64];
  for (int i = 0; i < kRegistros; ++i) {
    std::string r(400, ' ');
    std::snprintf(t, sizeof t, "%09u", unsigned(azar() % 900000000u + 1));
    Poner(r, d.Campo(RegInsumo::Codigo), t);
    Poner(r, d.Campo(RegInsumo::Descripcion), "INSUMO DE PRUEBA NUMERO " + std::to_string(i));
    Poner(r, d.Campo(RegInsumo::Unidad), "M3");
    Poner(r, d.Campo(RegInsumo::Grupo), grupos[agrupado ? (i * 8 / kRegistros) : int(azar() % 8)]);
    std::snprintf(t, sizeof t, "%.2f", double(azar() % 100000) / 100);
    Poner(r, d.Campo(RegInsumo::Entradas), t);
    std::snprintf(t, sizeof t, "%.3f", double(azar() % 100000) / 1000);
    Poner(r, d.Campo(RegInsumo::Salidas), t);
    std::snprintf(t, sizeof t, "%.2f", double(azar() % 1000000) / 100);
    Poner(r, d.Campo(RegInsumo::Saldo), t);
    std::snprintf(t, sizeof t, "%.2f", double(azar() % 10000000) / 10);
    Poner(r, d.Campo(RegInsumo::PrecioNeto), t);
    std::snprintf(t, sizeof t, "%.2f", double(azar() % 100000000) / 10);
    Poner(r, d.Campo(RegInsumo::ValorSaldo), t);
    b += r;
  }
  return b;
}

// An inventory listing: code, description, unit, entries, exits, balance, price, value;
// groups by the insumo group, subtotals and total of the value.
DefinicionListado Configurar(const QString& ruta, bool ordenar, bool textoPlano) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  DefinicionListado c;
  c.Ruta = ruta;
  c.LargoRegistro = RegInsumo::Largo;
  const int F = RegInsumo::NumeroCampos;
  for (int f = 1; f <= F; ++f) c.Campos.push_back({d.Inicio(f), d.LargoCampo(f), {QStringLiteral("Título")}});
  if (!textoPlano) {
    for (int f : {RegInsumo::Entradas, RegInsumo::Salidas, RegInsumo::Saldo}) c.Campos[size_t(f - 1)].Tipo = "C";
    for (int f : {RegInsumo::PrecioNeto, RegInsumo::ValorSaldo}) c.Campos[size_t(f - 1)].Tipo = "V";
  }
  c.ColumnasFijas = 1;
  c.Visibles = {RegInsumo::Codigo,  RegInsumo::Descripcion, RegInsumo::Unidad,     RegInsumo::Entradas,
                RegInsumo::Salidas, RegInsumo::Saldo,       RegInsumo::PrecioNeto, RegInsumo::ValorSaldo};
  c.Totales = {RegInsumo::ValorSaldo};
  c.Grupos = {RegInsumo::Grupo};
  if (ordenar) c.Orden = {RegInsumo::Grupo, RegInsumo::Codigo};
  c.Subtotales = c.TotalGeneral = true;
  c.Titulo = QStringLiteral("Inventario");
  return c;
}

// FNV-1a of every cell's bytes and every recorded style, so that a change of the engine
// can be checked to list the same report, byte for byte.
uint64_t Huella(const Cuadricula& g) {
  uint64_t h = 1469598103934665603ull;
  auto mezclar = [&](const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
  };
  for (int f = 0; f < g.Rows(); ++f)
    for (int c = 0; c < g.Cols(); ++c) {
      const std::string_view t = g.TextoCelda(f, c);
      mezclar(t.data(), t.size());
      mezclar("|", 1);
    }
  for (const EstiloCeldaInforme& e : EstilosCeldasInforme()) {
    const int32_t v[] = {e.Fila, e.Columna, int32_t(e.ColorTexto), int32_t(e.ColorFondo), e.Negrita, e.Alineacion};
    mezclar(v, sizeof v);
  }
  return h;
}

// The best of several runs; the first (which meets the process's fresh memory) in primera.
double Mejor(int veces, const std::function<void()>& preparar, const std::function<void()>& medir,
             double* primera = nullptr) {
  double mejor = 1e30;
  for (int i = 0; i < veces; ++i) {
    preparar();
    QElapsedTimer t;
    t.start();
    medir();
    mejor = std::min(mejor, double(t.nsecsElapsed()) / 1e9);
    if (i == 0 && primera) *primera = double(t.nsecsElapsed()) / 1e9;
    if (std::getenv("VELMARA_CADA_VEZ")) std::fprintf(stderr, "run %.1f ms\n", double(t.nsecsElapsed()) / 1e6);
  }
  return mejor;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstalarMedidorPantalla();
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  Config().DecimalesDinero = 2;
  Config().SeparadorMilesInformes = -1;
  Config().SignoMonedaInformes = QStringLiteral("$");
  const QString ruta = dir.path() + QStringLiteral("/OBRA.INV");
  const std::string agrupado = Archivo(true);
  const std::string mezclado = Archivo(false);
  if (!Grabar(ruta, agrupado)) return 1;

  long long suma = 0;
  auto nada = [] {};
  const double lectura = Mejor(7, nada, [&] { suma += banco::LeerEnBloques(ruta, RegInsumo::Largo, 512); });

  int64_t filas = 0;
  uint64_t huella = 0;
  bool conHuella = false;  // outside the timed runs
  auto listar = [&](bool ordenar, bool plano) {
    return [&, ordenar, plano] {
      Cuadricula grilla;
      const ResultadoInforme r = ListarInforme(Configurar(ruta, ordenar, plano), grilla, nullptr);
      if (!r.Correcto) std::abort();
      filas = grilla.Rows();
      if (conHuella) huella = Huella(grilla);
    };
  };
  // The sort alone, from the file in random order; the listing of a file already in key
  // order costs as the plain one.
  auto desordenar = [&] { if (!Grabar(ruta, mezclado)) std::abort(); };
  auto soloOrdenar = [&] {
    Cuadricula grilla;
    DefinicionListado l = Configurar(ruta, true, false);
    l.Visibles.clear();
    l.Filtro = 400 + 1;
    ListarInforme(l, grilla, nullptr);
  };
  if (argc > 1 && std::string(argv[1]) == "perfil") {  // for a profiler: one phase alone
    // perfil [plano|orden|ordenado] [runs]: the listing (plain text cells with "plano"),
    // the sort alone ("orden") or the sort and the listing ("ordenado"), 20 runs unless told.
    const std::string que = argc > 2 ? argv[2] : "";
    const int dicho = argc > 2 ? std::atoi(argv[argc - 1]) : 0;
    const int veces = dicho > 0 ? dicho : 20;
    if (que == "orden") Mejor(veces, desordenar, soloOrdenar);
    else if (que == "ordenado") Mejor(veces, desordenar, listar(true, false));
    else Mejor(veces, nada, listar(false, que == "plano"));
    return 0;
  }
  double primeraLista = 0;
  const double plano = Mejor(5, nada, listar(false, true), &primeraLista);
  const double informe = Mejor(5, nada, listar(false, false));
  const int64_t filasInforme = filas;
  conHuella = true;
  listar(false, false)();
  const uint64_t huellaInforme = huella;
  const double ordenado = Mejor(3, desordenar, listar(true, false));
  desordenar();
  listar(true, false)();
  conHuella = false;
  const uint64_t huellaOrdenado = huella;
  const double soloOrden = Mejor(3, desordenar, soloOrdenar);

  // Column widths fitted to the listing, measured in the screen font.
  Cuadricula ajustada;
  ListarInforme(Configurar(ruta, false, false), ajustada, nullptr);
  const double ajuste = Mejor(3, nada, [&] { AutoajustarColumnasGrilla(0, ajustada.Cols() - 1, ajustada); });

  double carga[1] = {0};
  if (::getloadavg(carga, 1) != 1) carga[0] = -1;
  std::printf("cores %u, load average %.2f\n", std::thread::hardware_concurrency(), carga[0]);
  std::printf("rate read_100k_x_400 %.0f records/s\n", kRegistros / lectura);
  std::printf("rate report_100k_inventory %.0f records/s\n", kRegistros / informe);
  std::printf("phase read %.1f ms\n", lectura * 1e3);
  std::printf("phase report_plain_text_cells %.1f ms\n", plano * 1e3);
  std::printf("phase report_formatted %.1f ms (grid rows %lld)\n", informe * 1e3, (long long)filasInforme);
  std::printf("phase sort_by_group_and_code %.1f ms\n", soloOrden * 1e3);
  std::printf("phase report_sorted %.1f ms\n", ordenado * 1e3);
  std::printf("phase autofit_columns %.1f ms\n", ajuste * 1e3);
  std::fprintf(stderr, "phase first_listing_of_the_process %.1f ms\n", primeraLista * 1e3);
  std::printf("check report_texts %016llx report_sorted_texts %016llx\n", (unsigned long long)huellaInforme,
              (unsigned long long)huellaOrdenado);
  std::printf("ratio report_vs_read %.2f\n", informe / lectura);
  std::printf("ratio report_sort_vs_read %.2f\n", soloOrden / lectura);
  std::printf("ratio report_sorted_vs_read %.2f\n", ordenado / lectura);
  return suma == 42 ? 2 : 0;
}
