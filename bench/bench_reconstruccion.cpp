// Store rebuild on a large generated store: 20,000 insumos, 2,000 cost centres, 300
// suppliers, 50,000 documents of the six kinds with 500,000 lines, 2,000 contracts with
// 20,000 payments. Prints the rebuild time beside the time of one sequential read of
// all the store's files, and "ratio rebuild_vs_read <value>". The store is generated in
// a temporary folder under /tmp and removed at the end.
//
// VELMARA_BENCH_ESCALA=n divides every count by n (a small store for a quick run), and
// VELMARA_BENCH_COPIA=<folder> copies the store's files after each rebuild into
// <folder>/primera and <folder>/segunda, so that two builds can be compared byte by byte.
// VELMARA_BENCH_REPETIR=n runs the second rebuild n times and reports the fastest.
// VELMARA_BENCH_CORTE=YYYYMMDD sets the inventory cut-off date (documents after it move
// the store's balances but not the inventory copy).
// It also prints the read speed and the machine's load average: the rebuild uses idle
// cores for work on separate files, so a busy machine slows it more than the read.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "contracts/reconstruccion_almacen.h"
#include "contracts/registros_contrato.h"
#include "documents/contexto_imputacion.h"
#include "documents/costeo.h"
#include "documents/registros_documento.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "platform/carpetas.h"
#include "platform/mensajes.h"

using namespace velmara;

namespace {

int kInsumos = 20000;
int kCentros = 2000;
int kProveedores = 300;
int kDocumentos = 50000;
int kLineas = 500000;
int kContratos = 2000;
int kPagos = 20000;

void Escalar(int divisor) {
  if (divisor <= 1) return;
  for (int* n : {&kInsumos, &kCentros, &kProveedores, &kDocumentos, &kLineas, &kContratos, &kPagos})
    *n = std::max(1, *n / divisor);
}

// Copies every file of the store folder into destino (created, emptied first).
void Copiar(const QString& carpeta, const QString& destino) {
  QDir(destino).removeRecursively();
  QDir().mkpath(destino);
  for (const QString& n : QDir(carpeta).entryList(QDir::Files | QDir::Hidden))
    QFile::copy(carpeta + n, destino + QStringLiteral("/") + n);
}

std::string Codigo(const char* prefijo, int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%s%07d", prefijo, n);
  return b;
}

std::string Fecha(int dia) {
  // Two years of dates from 2023-01-01, 28-day months keep it simple and valid.
  const int anio = 2023 + dia / 336;
  const int mes = 1 + (dia % 336) / 28;
  const int d = 1 + dia % 28;
  char b[16];
  std::snprintf(b, sizeof b, "%04d%02d%02d", anio, mes, d);
  return b;
}

std::string Num(double x) { return TextoCifra(x, 2); }

void Generar(std::mt19937& rng) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  std::string isu;
  isu.reserve(size_t(kInsumos) * RegInsumo::Largo);
  const char* grupos[] = {"MAT", "MAT", "MAT", "M.O", "EQU", "OTR"};
  for (int i = 1; i <= kInsumos; ++i) {
    std::string reg = RegistroEnBlanco(RegInsumo::Largo);
    FijarCampo(reg, di.Campo(RegInsumo::Codigo), Codigo("I", i));
    FijarCampo(reg, di.Campo(RegInsumo::Descripcion), "INSUMO DE PRUEBA " + std::to_string(i));
    FijarCampo(reg, di.Campo(RegInsumo::Unidad), "UND");
    FijarCampo(reg, di.Campo(RegInsumo::Grupo), grupos[i % 6]);
    if (i % 3 == 0) {
      FijarCampo(reg, di.Campo(RegInsumo::SaldoInicial), std::to_string(50 + i % 100));
      FijarCampo(reg, di.Campo(RegInsumo::ValorInicial), std::to_string((50 + i % 100) * (10 + i % 37)));
    }
    isu += reg;
  }
  GrabarArchivoCompleto(r.RutaInsumos, isu);

  std::string cen;
  for (int i = 1; i <= kCentros; ++i) {
    std::string reg = RegistroEnBlanco(RegCentro::Largo);
    FijarCampo(reg, Diseno(TipoRegistro::Centro).Campo(RegCentro::Codigo), Codigo("C", i));
    FijarCampo(reg, Diseno(TipoRegistro::Centro).Campo(RegCentro::Descripcion), "CENTRO " + std::to_string(i));
    cen += reg;
  }
  GrabarArchivoCompleto(r.RutaCentros, cen);

  std::string pro;
  for (int i = 1; i <= kProveedores; ++i) {
    std::string reg = RegistroEnBlanco(RegProveedor::Largo);
    FijarCampo(reg, Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::Codigo), Codigo("P", i));
    FijarCampo(reg, Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::Empresa), "PROVEEDOR " + std::to_string(i));
    pro += reg;
  }
  GrabarArchivoCompleto(r.RutaProveedores, pro);

  // Documents: kinds in realistic shares, ten lines on average, files in no order.
  std::uniform_int_distribution<int> dInsumo(1, kInsumos), dCentro(1, kCentros), dProv(1, kProveedores),
      dDia(0, 671), dLineas(1, 19), dCant(1, 40), dPrecio(5, 500);
  const int tipos[20] = {1, 1, 1, 2, 2, 2, 3, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 6, 6};
  std::string docs[6];
  std::vector<std::string> codigosPrevios[6];
  int lineas = 0;
  const DisenoRegistro& dd = Diseno(TipoRegistro::Documento);
  for (int n = 1; n <= kDocumentos; ++n) {
    const int tipo = tipos[n % 20];
    const int restantes = kDocumentos - n + 1;
    int nl = dLineas(rng);
    const int faltan = kLineas - lineas;
    nl = std::max(1, std::min({29, nl, faltan - (restantes - 1)}));
    if (n == kDocumentos) nl = std::min(29, faltan);
    lineas += nl;
    std::string reg = RegistroEnBlanco(RegDocumento::Largo);
    const std::string codigo = Codigo(tipo == 1 ? "S" : tipo == 2 ? "O" : tipo == 3 ? "N" : tipo == 4 ? "E" : tipo == 5 ? "X" : "T", n);
    FijarCampo(reg, dd.Campo(RegDocumento::Consecutivo), codigo);
    FijarCampo(reg, dd.Campo(RegDocumento::Fecha), Fecha(dDia(rng)));
    if (tipo == 4) FijarCampo(reg, dd.Campo(RegDocumento::ProveedorEmpleado), Codigo("P", dProv(rng)));
    const int base = tipo == 2 ? 0 : tipo == 4 ? 1 : tipo == 5 ? 3 : -1;
    if (base >= 0 && !codigosPrevios[base].empty() && n % 2 == 0)
      FijarCampo(reg, dd.Campo(RegDocumento::DocAsociado), codigosPrevios[base][rng() % codigosPrevios[base].size()]);
    if (n % 97 == 0) FijarByte(reg, dd.Inicio(RegDocumento::Anulado), 'X');
    double subtotal = 0;
    for (int i = 1; i <= nl; ++i) {
      // Goods come in by the tens and leave a few at a time, as on a site.
      const int cant = (tipo == 5 || tipo == 6) ? 1 + dCant(rng) / 4 : (tipo >= 3 ? 10 + dCant(rng) : dCant(rng));
      const int precio = dPrecio(rng);
      RenglonDocumento l;
      l.Insumo = Codigo("I", dInsumo(rng));
      l.Cantidad = std::to_string(cant);
      if (tipo != 5 && tipo != 6) l.ValorUnitario = std::to_string(precio);
      if (tipo == 5) l.Cuarto = Codigo("C", dCentro(rng));
      if ((tipo == 3 || tipo == 4) && i % 4 == 0) l.Impuesto = "19%";
      FijarRenglonDocumento(reg, i, l);
      subtotal += double(cant) * precio;
    }
    FijarCampo(reg, dd.Campo(RegDocumento::Subtotal), Num(subtotal));
    FijarCampo(reg, dd.Campo(RegDocumento::Total), Num(subtotal));
    docs[tipo - 1] += reg;
    codigosPrevios[tipo - 1].push_back(codigo);
  }
  const QString* rutas[] = {&r.RutaSolicitudes, &r.RutaOrdenes, &r.RutaIngresos, &r.RutaEntradas, &r.RutaSalidas, &r.RutaTraslados};
  for (int k = 0; k < 6; ++k) GrabarArchivoCompleto(*rutas[k], docs[k]);

  // Contracts of five lines and payments of one to three lines against them.
  std::string con;
  std::vector<std::vector<int>> centrosContrato(kContratos + 1);
  for (int i = 1; i <= kContratos; ++i) {
    std::string reg = NuevoRegistroContrato();
    FijarCampoContrato(reg, RegContrato::Codigo, Codigo("K", i));
    FijarCampoContrato(reg, RegContrato::Contratista, Codigo("P", 1 + i % kProveedores));
    FijarCampoContrato(reg, RegContrato::Fecha, Fecha(i % 600));
    for (int j = 1; j <= 5; ++j) {
      LineaDocumentoPago l;
      const int c = dCentro(rng);
      centrosContrato[size_t(i)].push_back(c);
      l.Codigo = Codigo("C", c);
      l.Descripcion = "ACTIVIDAD " + std::to_string(j);
      l.Cantidad = std::to_string(10 + j);
      l.ValorUnitario = std::to_string(1000 * j);
      FijarLineaPago(reg, j, l);
    }
    con += reg;
  }
  GrabarArchivoCompleto(r.RutaContratos, con);
  std::string pagos[2];
  for (int n = 1; n <= kPagos; ++n) {
    const int k = 1 + int(rng() % kContratos);
    std::string reg = NuevoRegistroContrato();
    FijarCampoPago(reg, RegPago::Consecutivo, Codigo("G", n));
    FijarCampoPago(reg, RegPago::Contrato, Codigo("K", k));
    FijarCampoPago(reg, RegPago::Fecha, Fecha(dDia(rng)));
    double nominal = 0;
    const int nl = 1 + n % 3;
    for (int j = 1; j <= nl; ++j) {
      LineaDocumentoPago l;
      l.Codigo = Codigo("C", centrosContrato[size_t(k)][size_t(j - 1)]);
      l.Cantidad = "1";
      l.ValorUnitario = std::to_string(1000 * j);
      FijarLineaPago(reg, j, l);
      nominal += 1000.0 * j;
    }
    FijarCampoPago(reg, RegPago::TotalNominal, Num(nominal));
    FijarCampoPago(reg, RegPago::ConceptoDescuento1, "IVA");
    FijarCampoPago(reg, RegPago::ValorDescuento1, "16%");
    FijarCampoPago(reg, RegPago::ValorAmortizacion, "10%");
    FijarCampoPago(reg, RegPago::Retegarantias, "5%");
    if (n % 101 == 0) FijarByte(reg, InicioCamposPago(RegPago::Anulado), 'X');
    pagos[n % 2] += reg;
  }
  GrabarArchivoCompleto(r.RutaPagosGenerales, pagos[0]);
  GrabarArchivoCompleto(r.RutaPagosMO, pagos[1]);
}

double Segundos(std::chrono::steady_clock::time_point a) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

// Drops the store's files from the page cache, so the next read comes from the disk.
void VaciarCache(const QString& carpeta) {
  for (const QString& n : QDir(carpeta).entryList(QDir::Files)) {
    const int fd = ::open(QFile::encodeName(carpeta + n).constData(), O_RDONLY);
    if (fd < 0) continue;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

// One sequential read of every file of the store folder.
double LeerTodo(const QString& carpeta, long long* bytes) {
  std::vector<char> buf(1 << 20);
  const auto t0 = std::chrono::steady_clock::now();
  *bytes = 0;
  for (const QString& n : QDir(carpeta).entryList(QDir::Files)) {
    const int fd = ::open(QFile::encodeName(carpeta + n).constData(), O_RDONLY);
    if (fd < 0) continue;
    ssize_t r;
    while ((r = ::read(fd, buf.data(), buf.size())) > 0) *bytes += r;
    ::close(fd);
  }
  return Segundos(t0);
}

}  // namespace

int main() {
  QTemporaryDir raiz(QStringLiteral("/tmp/velmara_bench_reconstruccion_XXXXXX"));
  if (!raiz.isValid()) return 1;
  const QString carpeta = raiz.path() + QStringLiteral("/datos/");
  QDir().mkpath(carpeta);
  QDir().mkpath(raiz.path() + QStringLiteral("/programa"));
  QDir().mkpath(raiz.path() + QStringLiteral("/sistema"));
  qputenv("VELMARA_PROGRAMA", (raiz.path() + QStringLiteral("/programa")).toUtf8());
  qputenv("VELMARA_SISTEMA", (raiz.path() + QStringLiteral("/sistema")).toUtf8());
  qputenv("VELMARA_DATOS", carpeta.toUtf8());
  GuionUsuario::Activar();
  const QString base = carpeta + QStringLiteral("OBRA");
  AsignarRutasAlmacen(base);
  Almacen().AlmacenActual = base;
  Config().DecimalesDinero = 2;
  GrabarArchivoCompleto(RutasAlmacen().RutaPrincipal, "VELMARA 1.83\r\n");

  CabeceraAlmacen().FechaCorteInventario = qEnvironmentVariable("VELMARA_BENCH_CORTE");
  Escalar(qEnvironmentVariableIntValue("VELMARA_BENCH_ESCALA"));
  const QString copia = qEnvironmentVariable("VELMARA_BENCH_COPIA");
  std::mt19937 rng(20240601);
  auto t0 = std::chrono::steady_clock::now();
  Generar(rng);
  std::printf("generate %.2f s\n", Segundos(t0));

  // First rebuild: files in the order they were typed, balances never posted.
  t0 = std::chrono::steady_clock::now();
  if (!ReconstruirAlmacen(0, AvanceProceso()).Correcta()) {
    std::printf("rebuild failed\n");
    return 1;
  }
  const double primera = Segundos(t0);
  if (!copia.isEmpty()) Copiar(carpeta, copia + QStringLiteral("/primera"));

  long long bytes = 0;
  VaciarCache(carpeta);
  const double lecturaDisco = LeerTodo(carpeta, &bytes);  // from the disk, for reference
  const double lectura = LeerTodo(carpeta, &bytes);       // from the page cache, as the rebuild finds it

  // The store as a user keeps it: posted at every save, balances current. A rebuild
  // recomputes everything and rewrites only the files whose bytes differ.
  double reconstruccion = 0;
  const int repetir = std::max(1, qEnvironmentVariableIntValue("VELMARA_BENCH_REPETIR"));
  for (int i = 0; i < repetir; ++i) {
    t0 = std::chrono::steady_clock::now();
    const bool ok = ReconstruirAlmacen(0, AvanceProceso()).Correcta();
    const double s = Segundos(t0);
    if (!ok) {
      std::printf("rebuild failed\n");
      return 1;
    }
    if (repetir > 1) std::printf("rebuild %d: %.3f s\n", i + 1, s);
    if (i == 0 || s < reconstruccion) reconstruccion = s;
  }
  if (!copia.isEmpty()) Copiar(carpeta, copia + QStringLiteral("/segunda"));
  std::printf("store %.1f MB, uncovered exit lines %zu\n", double(bytes) / 1e6, Costeo().SalidasNoImputadas.size());
  std::printf("sequential read %.3f s (from disk, cache dropped: %.3f s)\n", lectura, lecturaDisco);
  // How fast this machine reads, and how busy it was: the ratios below depend on both.
  double carga[1] = {0};
  if (::getloadavg(carga, 1) != 1) carga[0] = -1;
  std::printf("cores %u, load average %.2f\n", std::thread::hardware_concurrency(), carga[0]);
  std::printf("rate sequential_read %.0f MB/s\n", double(bytes) / 1e6 / lectura);
  std::printf("first rebuild (unsorted, never posted) %.3f s\n", primera);
  std::printf("rebuild %.3f s\n", reconstruccion);
  std::printf("ratio first_rebuild_vs_read %.2f\n", primera / lectura);
  std::printf("ratio first_rebuild_vs_rebuild %.2f\n", primera / reconstruccion);
  std::printf("ratio rebuild_vs_disk_read %.2f\n", reconstruccion / lecturaDisco);
  std::printf("ratio rebuild_vs_read %.2f\n", reconstruccion / lectura);
  return 0;
}
