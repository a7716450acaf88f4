/*
 * Loads the code indexes of the open store and decides whether one of them still describes its
 * file on disk. A single table pairs a path member with a record length and an index member;
 * CargarIndicesAlmacen walks it to load, and IndiceDeArchivo searches it to find the index of a
 * path. VerificarIndiceVigente builds on that lookup and then compares index and file, cheapest
 * evidence first. The indexes live in one process-wide object, and paths are read from
 * RutasAlmacen at the time of the call, so the store's paths must be set before loading.
 */
#include "kernel/indices_almacen.h"

#include <fcntl.h>
#include <unistd.h>
#include "kernel/rutas_presupuesto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/indice_avance.h"
#include "kernel/rutas.h"
#include "platform/archivos_trabajo.h"
#include "platform/carpetas.h"
#include "kernel/estado_proceso.h"

namespace velmara {
namespace {

// Path and index are pointers to members, not addresses: they are applied to the current tables at
// each use, so the rows stay right when the store's paths change.
struct FilaIndice {
  const char* texto;  // progress text, nullptr for none
  QString TablaRutasAlmacen::*ruta;
  int largo;
  IndiceCodigos TablaIndicesAlmacen::*indice;
};

// In the order of loading.
const FilaIndice kFilas[] = {
    {"Cargando Recursos...", &TablaRutasAlmacen::RutaInsumos, 400, &TablaIndicesAlmacen::IndiceInsumos},
    {"Cargando Empleados...", &TablaRutasAlmacen::RutaEmpleados, 400, &TablaIndicesAlmacen::IndiceEmpleados},
    {"Cargando Proveedores...", &TablaRutasAlmacen::RutaProveedores, 500, &TablaIndicesAlmacen::IndiceProveedores},
    {"Cargando Centros...", &TablaRutasAlmacen::RutaCentros, 300, &TablaIndicesAlmacen::IndiceCentros},
    {"Cargando Contratos...", &TablaRutasAlmacen::RutaContratos, 14014, &TablaIndicesAlmacen::IndiceContratos},
    {"Cargando Cuentas Entrada...", &TablaRutasAlmacen::RutaCuentasEntrada, 150, &TablaIndicesAlmacen::IndiceCuentasEntrada},
    {"Cargando Cuentas Salida...", &TablaRutasAlmacen::RutaCuentasSalida, 160, &TablaIndicesAlmacen::IndiceCuentasSalida},
    {"Cargando Cotizaciones...", &TablaRutasAlmacen::RutaCotizaciones, 180, &TablaIndicesAlmacen::IndiceCotizaciones},
    {"Cargando Solicitudes...", &TablaRutasAlmacen::RutaSolicitudes, 3900, &TablaIndicesAlmacen::IndiceSolicitudes},
    {"Cargando Ordenes...", &TablaRutasAlmacen::RutaOrdenes, 3900, &TablaIndicesAlmacen::IndiceOrdenes},
    {"Cargando Ingresos...", &TablaRutasAlmacen::RutaIngresos, 3900, &TablaIndicesAlmacen::IndiceIngresos},
    {"Cargando Entradas...", &TablaRutasAlmacen::RutaEntradas, 3900, &TablaIndicesAlmacen::IndiceEntradas},
    {"Cargando Salidas...", &TablaRutasAlmacen::RutaSalidas, 3900, &TablaIndicesAlmacen::IndiceSalidas},
    {"Cargando Traslados...", &TablaRutasAlmacen::RutaTraslados, 3900, &TablaIndicesAlmacen::IndiceTraslados},
    {"Cargando Pagos...", &TablaRutasAlmacen::RutaPagosMO, 14014, &TablaIndicesAlmacen::IndicePagosManoObra},
    {"Cargando Pagos...", &TablaRutasAlmacen::RutaPagosGenerales, 14014, &TablaIndicesAlmacen::IndicePagosGenerales},
    {"Cargando Frentes...", &TablaRutasAlmacen::RutaFrentes, 20, &TablaIndicesAlmacen::IndiceFrentes},
    {"Cargando Clasificaciones Insumos...", &TablaRutasAlmacen::RutaClasesInsumos, 20, &TablaIndicesAlmacen::IndiceClasesInsumos},
    {"Cargando Unidades Insumos...", &TablaRutasAlmacen::RutaUnidadesInsumos, 20, &TablaIndicesAlmacen::IndiceUnidadesInsumos},
    {"Cargando Clasificaciones Centros...", &TablaRutasAlmacen::RutaClasesCentros, 20, &TablaIndicesAlmacen::IndiceClasesCentros},
    {"Cargando Unidades Centros...", &TablaRutasAlmacen::RutaUnidadesCentros, 20, &TablaIndicesAlmacen::IndiceUnidadesCentros},
    {"Cargando Plantillas Insumos...", &TablaRutasAlmacen::RutaPlantillasInsumos, 3900, &TablaIndicesAlmacen::IndicePlantillasInsumos},
    {"Cargando Plantillas Obra...", &TablaRutasAlmacen::RutaPlantillasObra, 14014, &TablaIndicesAlmacen::IndicePlantillasObra},
    {nullptr, &TablaRutasAlmacen::RutaCopiaRecursosItems, 180, &TablaIndicesAlmacen::IndiceCopiaRecursosItems},
};
// Has to equal the number of rows before the linked-budget one. With 24 rows the loading loop
// covers 0 to 22, and kFilas[23] is loaded on its own, which also keeps its null text away from
// the progress heading.
constexpr int kFilasAlmacen = 23;  // the last row loads only with a linked budget
constexpr int kLargoPuc = 120;

// The name is compared without regard to case but the folder exactly, after both are made absolute
// and cleaned, so a PUC.DAT in another folder is not taken for the chart of accounts.
bool EsPuc(const QString& ruta) {
  const QFileInfo fi(ruta);
  return fi.fileName().compare(QStringLiteral("PUC.DAT"), Qt::CaseInsensitive) == 0 &&
         QDir::cleanPath(QFileInfo(CarpetaPrograma()).absoluteFilePath()) == QDir::cleanPath(fi.absolutePath());
}

// Without surrounding blanks (blanks only, as codes are padded with them).
QByteArray SinBlancos(QByteArray s) {
  qsizetype i = 0, j = s.size();
  while (i < j && s[i] == ' ') ++i;
  while (j > i && s[j - 1] == ' ') --j;
  return s.mid(i, j - i);
}

// The code sits in the first nine characters of the record, the same nine that
// VerificarIndiceVigente reads back from the file.
void CargarFila(const FilaIndice& f, bool mostrarAvance) {
  IndiceCargar(mostrarAvance, RutasAlmacen().*f.ruta, f.largo, 1, 9, &(IndicesAlmacen().*f.indice));
}

}  // namespace

TablaIndicesAlmacen& IndicesAlmacen() {
  static TablaIndicesAlmacen t;
  return t;
}

// Assigns over the existing object, so references and pointers already taken from IndicesAlmacen
// or IndiceDeArchivo stay valid and see the reset indexes.
void ReiniciarIndicesAlmacen() { IndicesAlmacen() = TablaIndicesAlmacen{}; }

EnlacePresupuestoIndices& EnlacePresupuesto() {
  static EnlacePresupuestoIndices e;
  return e;
}

void CargarIndicesAlmacen(bool mostrarAvance) {
  for (int i = 0; i < kFilasAlmacen; ++i) {
    if (mostrarAvance) avance_indices::Mostrar(QStringLiteral("VELMARA"), QString::fromUtf8(kFilas[i].texto));
    CargarFila(kFilas[i], mostrarAvance);
  }
  const EnlacePresupuestoIndices& enlace = EnlacePresupuesto();
  // The hook is tested first: while no budget layer has set it, the gate is not evaluated at all.
  if (enlace.CargarIndicesPresupuesto && ValidarPresupuestoAsociado())
    enlace.CargarIndicesPresupuesto(mostrarAvance);
  if (mostrarAvance) avance_indices::Cerrar();

  const QString& copia = RutasAlmacen().RutaCopiaRecursosItems;
  if (!CabeceraAlmacen().PresupuestoAsociado.isEmpty() && !copia.isEmpty() && ExisteArchivo(copia)) {
    CargarFila(kFilas[kFilasAlmacen], mostrarAvance);
    if (mostrarAvance) avance_indices::Cerrar();
  }
}

// Paths are compared as exact strings and the first matching row wins. When nullptr is returned,
// largoRegistro is left untouched.
IndiceCodigos* IndiceDeArchivo(const QString& ruta, int* largoRegistro) {
  // Without this, an empty argument would match the first row whose store path is not set.
  if (ruta.isEmpty()) return nullptr;
  for (const FilaIndice& f : kFilas) {
    if (RutasAlmacen().*f.ruta == ruta) {
      if (largoRegistro) *largoRegistro = f.largo;
      return &(IndicesAlmacen().*f.indice);
    }
  }
  if (EsPuc(ruta)) {
    if (largoRegistro) *largoRegistro = kLargoPuc;
    return &IndicesAlmacen().IndicePuc;
  }
  return nullptr;
}

bool VerificarIndiceVigente(const QString& ruta) {
  int L = 0;
  const IndiceCodigos* indice = IndiceDeArchivo(ruta, &L);
  if (!indice) return false;

  QFile f(ruta);
  if (!f.exists()) {
    // A missing file is created empty, as the window that asks is about to open it.
    const int fd = AbrirArchivo(QFile::encodeName(ruta), O_WRONLY | O_CREAT | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    return true;
  }
  // A FIFO or a device in place of the file would hold this open for ever.
  if (!QFileInfo(ruta).isFile()) return false;
  if (!f.open(QIODevice::ReadOnly)) return false;
  // Whole records only; a trailing fragment is dropped. With L = 400, a file of 1250 bytes counts
  // 3 records and the last one starts at byte 800. A file shorter than one record counts as empty.
  const qint64 n = f.size() / L;
  if (n <= 0) return true;

  QByteArray ultimo(L, ' ');
  if (!f.seek((n - 1) * L) || f.read(ultimo.data(), L) != L) return false;
  f.close();
  const QByteArray codigoArchivo = SinBlancos(ultimo.left(9));

  // An index whose blocks end before the file's last record cannot describe it.
  if (n > qint64(indice->Capacidad())) return false;
  // Slots are numbered from 1 like records, so record n is described by slot n; the capacity test
  // above has to come first for that slot to exist.
  const std::string_view ranura = indice->Ranura(NumeroRegistro(n));
  const QByteArray codigoIndice = SinBlancos(QByteArray(ranura.data(), qsizetype(ranura.size())));
  // The last code alone would miss records inserted or removed further up, and the count alone
  // would miss a replaced last record, so both must agree.
  if (codigoIndice != codigoArchivo || IndiceContarCodigos(*indice) != n) return false;

  // Same count and last code: a save by another user still shows in the file itself.
  const HuellaArchivo& cargada = indice->Huella();
  if (cargada.ruta.isEmpty()) return true;  // built in memory, not loaded from the file
  // The path is compared as well, since an index may still hold what was loaded from a different
  // file.
  return cargada.ruta == ruta && cargada == LeerHuellaArchivo(ruta);
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
// The variable exists for its initialiser, which registers the reset during static initialisation.
// The reset also clears the budget hook, so the budget layer must hand it in again afterwards.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "indices_almacen", [] {
  ReiniciarIndicesAlmacen();
  EnlacePresupuesto() = EnlacePresupuestoIndices{};
});
}  // namespace

}  // namespace velmara
