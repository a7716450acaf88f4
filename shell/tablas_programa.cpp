/*
 * Builds, repairs and looks up fixed-record tables in the program folder, and prepares the general
 * data a new store starts with. Paths, subtype rows and report titles live in one shared state;
 * the paths must be set before a table is created, read or checked, which PrepararTablasPrograma
 * does at start-up. Sector and tax-type checks read their file on each call, while subtype checks
 * use the rows LeerSubtipos loaded, so a change to SUBTIPO.DAT counts only after it runs again.
 */
#include "shell/tablas_programa.h"

#include <QFile>
#include <utility>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/fechas.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "kernel/campos_texto.h"
#include "kernel/estado_proceso.h"

namespace velmara {
namespace {

struct Fila {
  const char* codigo;  // UTF-8 here, Windows-1252 on disk
  const char* descripcion;
};

// Fixed-length records of blanks with the code and the description at their places,
// each cut to its field.
std::string Registros(std::initializer_list<Fila> filas, int largo, int largoCodigo, int largoDescripcion) {
  std::string r;
  for (const Fila& f : filas) {
    std::string reg(size_t(largo), ' ');
    // Converted before cutting, so widths count bytes on disk: "Administración" takes 14 bytes in
    // Windows-1252 but 15 in UTF-8.
    const std::string c = ACp1252(QString::fromUtf8(f.codigo)).substr(0, size_t(largoCodigo));
    const std::string d = ACp1252(QString::fromUtf8(f.descripcion)).substr(0, size_t(largoDescripcion));
    reg.replace(0, c.size(), c);
    // Overwrites as many blanks as it writes, so the record keeps its length. This needs both
    // widths to fit in `largo` (5 + 100 in 110, 9 + 100 in 120, 9 + 60 in 70); otherwise the
    // string could grow and shift every later record.
    reg.replace(size_t(largoCodigo), d.size(), d);
    r += reg;
  }
  return r;
}

bool GrabarTabla(const QString& ruta, const std::string& bytes) {
  if (GrabarArchivoCompleto(ruta, bytes)) return true;
  MsgBox(TextoFalloReemplazo(ruta, QStringLiteral("No se pudo grabar la tabla\n") + ruta), Msg::Exclamacion);
  return false;
}

// True when the table is missing or holds less than one record.
bool FaltaOCorta(const QString& ruta, int largo) {
  std::string b;
  if (!ExisteArchivo(ruta) || !LeerArchivoCompleto(ruta, &b)) return true;
  // Only the size is tested, not the contents: a 110-byte SUBTIPO.DAT full of blanks passes, one
  // of 109 bytes does not.
  return b.size() < size_t(largo);
}

QString Hoy() { return QString::fromLatin1(FechaHoy()); }

}  // namespace

EstadoTablasPrograma& TablasPrograma() {
  static EstadoTablasPrograma e;
  return e;
}

void ReiniciarTablasPrograma() {
  // Clears the paths along with the rows and titles, so AsignarRutasTablasPrograma has to run
  // again before the next table access.
  TablasPrograma() = EstadoTablasPrograma{};
}

void AsignarRutasTablasPrograma() {
  auto& t = TablasPrograma();
  // File names are appended directly, so the folder must already end in a separator.
  const QString p = CarpetaPrograma();
  t.RutaSubtipos = p + QStringLiteral("SUBTIPO.DAT");
  t.RutaSectores = p + QStringLiteral("SECTORES.DAT");
  t.RutaTiposIVA = p + QStringLiteral("TIPOIVA.DAT");
}

// Five records of 110 bytes, 550 in all, which LeerSubtipos turns into five rows.
std::string SubtiposPredeterminados() {
  return Registros({{"EA", "Entradas por compra"},
                    {"SA", "Salidas por consumo"},
                    {"DVEA", "Devoluciones de compra"},
                    {"EADV", "Devoluciones de material en consumo"},
                    {"AID", "Salidas por desperdicios"}},
                   LargoSubtipo, 5, 100);
}

std::string SectoresPredeterminados() {
  return Registros({{"1000101", "Sector Uno"},
                    {"1000201", "Sector Dos"},
                    {"1009001", "Administración"},
                    {"1009101", "Ventas"}},
                   LargoSector, 9, 100);
}

std::string TiposIvaPredeterminados() {
  return Registros({{"1", "Edificaciones"}, {"2", "Urbanismo"}}, LargoTipoIva, 9, 60);
}

// Changes the file only: SubtiposMovimiento keeps its old rows until LeerSubtipos runs.
bool CrearSubtiposPredeterminados() { return GrabarTabla(TablasPrograma().RutaSubtipos, SubtiposPredeterminados()); }
bool CrearSectoresPredeterminados() { return GrabarTabla(TablasPrograma().RutaSectores, SectoresPredeterminados()); }
bool CrearTiposIvaPredeterminados() { return GrabarTabla(TablasPrograma().RutaTiposIVA, TiposIvaPredeterminados()); }

void LeerSubtipos() {
  auto& t = TablasPrograma();
  // Emptied before the file is tried, so a missing or unreadable file leaves no rows rather than
  // stale ones.
  t.SubtiposMovimiento.clear();
  std::string b;
  if (!ExisteArchivo(t.RutaSubtipos) || !LeerArchivoCompleto(t.RutaSubtipos, &b)) return;
  // A trailing part of a record of half or more counts as a row, which stays empty.
  const size_t filas = size_t(RedondearPar(double(b.size()) / LargoSubtipo));
  t.SubtiposMovimiento.resize(filas);
  // The second condition stops at the last whole record. With 300 bytes, 300 / 110 = 2.73 gives
  // three rows; rows 0 and 1 are filled, and row 2 stays empty because its record would end at
  // byte 330.
  for (size_t i = 0; i < filas && (i + 1) * LargoSubtipo <= b.size(); ++i) {
    const std::string_view reg = std::string_view(b).substr(i * LargoSubtipo, LargoSubtipo);
    // Offsets count from 0: code in bytes 0 to 4, description in 5 to 104; the last five bytes of
    // the record are not read.
    t.SubtiposMovimiento[i] = {RecortarBlancos(reg.substr(0, 5)), RecortarBlancos(reg.substr(5, 100))};
  }
}

namespace {
bool CodigoEnTabla(const QString& ruta, int largo, const std::string& codigo) {
  const std::string buscado = RecortarBlancos(codigo);
  std::string b;
  // A blank code is refused before the search, as it would otherwise match a record whose code
  // field is blank.
  if (buscado.empty() || !ExisteArchivo(ruta) || !LeerArchivoCompleto(ruta, &b)) return false;
  // Visits whole records only and ignores a trailing part. The code width of 9 is fixed because
  // both tables searched here share it. For tax type "2" in the 140-byte default table, the record
  // at offset 0 holds "1" and the one at offset 70 matches.
  for (size_t i = 0; (i + 1) * size_t(largo) <= b.size(); ++i)
    if (RecortarBlancos(std::string_view(b).substr(i * size_t(largo), 9)) == buscado) return true;
  return false;
}
}  // namespace

bool ExisteSector(const std::string& codigo) { return CodigoEnTabla(TablasPrograma().RutaSectores, LargoSector, codigo); }
bool ExisteTipoIva(const std::string& codigo) { return CodigoEnTabla(TablasPrograma().RutaTiposIVA, LargoTipoIva, codigo); }
bool ExisteSubtipo(const std::string& codigo) {
  const std::string buscado = RecortarBlancos(codigo);
  // Searches the loaded rows, so before LeerSubtipos has run no code is found.
  for (const auto& fila : TablasPrograma().SubtiposMovimiento)
    if (fila[0] == buscado) return true;
  return false;
}

namespace {
// A table that ships with the program gets the shipped copy again when it is missing or
// holds less than one record, as the pick lists over it would offer nothing.
void RestaurarTablaIncluida(const char* nombre, int largo) {
  const QString ruta = CarpetaPrograma() + QLatin1String(nombre);
  if (!FaltaOCorta(ruta, largo)) return;
  QFile incluida(QStringLiteral(":/recursos/programa/") + QLatin1String(nombre));
  // Without a built-in copy the table is left as it was, with no message.
  if (!incluida.open(QIODevice::ReadOnly)) return;
  const QByteArray b = incluida.readAll();
  // The explicit length keeps any zero bytes, where a plain C string would end at the first.
  GrabarTabla(ruta, std::string(b.constData(), size_t(b.size())));
}
}  // namespace

// Paths come first because the steps on the three look-up tables use them, and LeerSubtipos last
// so that it loads rows just written. The results of the writes are not checked here: a failure
// shows its message and the next table is still tried.
void PrepararTablasPrograma() {
  AsignarRutasTablasPrograma();
  auto& t = TablasPrograma();
  if (FaltaOCorta(t.RutaSubtipos, LargoSubtipo)) CrearSubtiposPredeterminados();
  if (FaltaOCorta(t.RutaSectores, LargoSector)) CrearSectoresPredeterminados();
  if (FaltaOCorta(t.RutaTiposIVA, LargoTipoIva)) CrearTiposIvaPredeterminados();
  RestaurarTablaIncluida("GRUPOS.DAT", LargoTablaCodigos);
  RestaurarTablaIncluida("TIPOCOST.DAT", LargoTablaCodigos);
  LeerSubtipos();
}

// Worked out at each call, so it does not depend on AsignarRutasTablasPrograma.
QString RutaDatosGenerales() { return CarpetaPrograma() + QStringLiteral("GENERAL.DAT"); }

const QStringList& TitulosInformesPredeterminados() {
  // The position of a title is its identity: GrabarDatosGenerales writes entry i on line i + 5 of
  // GENERAL.DAT, after three names and the count. Keep the order, and keep the number of entries
  // equal to CantidadTitulosInformes.
  static const QStringList t = {
      QStringLiteral("INVENTARIO DE ALMACEN"),
      QStringLiteral("RELACION DE CANTIDADES PENDIENTES"),
      QStringLiteral("HISTORIAL DE INSUMOS"),
      QStringLiteral("HISTORIAL DE EMPLEADOS"),
      QStringLiteral("HISTORIAL DE PROVEEDORES"),
      QStringLiteral("HISTORIAL DE CENTROS DE COSTOS"),
      QStringLiteral("HISTORIAL DE PAGOS DE MANO DE OBRA"),
      QStringLiteral("INFORME COMPARATIVO INSUMOS VS RECURSOS"),
      QStringLiteral("INFORME COMPARATIVO CENTOS DE COSTOS VS ITEMS"),
      QStringLiteral("INFORME COMPARATIVO ANALISIS UNITARIOS"),
      QStringLiteral("RESUMEN DE PROVEEDORES / CONTRATISTAS"),
      QStringLiteral("HISTORIAL DE PAGOS GENERALES"),
      QStringLiteral("PLANILLA TOTAL"),
      QStringLiteral("PLANILLA PARCIAL"),
      QStringLiteral("RESUMEN DE CENTROS DE COSTOS"),
      QStringLiteral("MOVIMIENTO PARCIAL"),
      QStringLiteral("FACTURAS POR PAGAR"),
      QStringLiteral("EXTRACTO DEL MOVIMIENTO"),
      QStringLiteral("INFORME ESPECIAL DEL MOVIMIENTO"),
      QStringLiteral("PLAN DE SUMINISTROS"),
      QStringLiteral("DESGLOSE DE CONSUMOS Y RESTANTES"),
      QStringLiteral("DOCUMENTOS PENDIENTES"),
      QStringLiteral("SALIDA DE EQUIPOS"),
      QStringLiteral("RESUMEN DE DOCUMENTOS"),
      QStringLiteral("RESUMEN DE CUENTAS DE SALIDA"),
      QStringLiteral("RESUMEN DE INSUMOS"),
      QStringLiteral("RESUMEN DE PAGOS POR CENTROS"),
      QStringLiteral("RESUMEN GENERAL"),
      QStringLiteral("HISTORIAL DE SOLICITUDES"),
      QStringLiteral("HISTORIAL DE ORDENES"),
      QStringLiteral("HISTORIAL DE ENTRADAS"),
      QStringLiteral("HISTORIAL DE CONTRATOS"),
      QStringLiteral("HISTORIAL DE PRECIOS"),
      QStringLiteral("INFORME DE INSUMOS CRITICOS"),
      QStringLiteral("INFORME DE CONTRATOS POR VENCER"),
      QStringLiteral("RESUMEN PERIODICO"),
  };
  return t;
}

void DatosGeneralesPredeterminados() {
  DatosCabecera& c = CabeceraAlmacen();
  std::vector<std::string> l;
  const QString ruta = RutaDatosGenerales();
  // A failed read drops whatever lines it may have delivered, so all three names then come from
  // the built-in texts.
  if (!ExisteArchivo(ruta) || !LeerLineasTexto(ruta, &l)) l.clear();
  // The fallback works line by line: a file of two lines supplies the work and owner and leaves
  // the contractor to the built-in text. A line that is present but empty stays empty.
  auto linea = [&](size_t i, const char* omision) {
    return i < l.size() ? DeCp1252(l[i]) : QString::fromUtf8(omision);
  };
  c.NombreObra = linea(0, "Nombre de la Obra");
  c.PropietarioObra = linea(1, "Propietario de la Obra");
  c.NombreContratista = linea(2, "Nombre del Contratista");
  c.Comentarios.clear();
  c.PresupuestoAsociado.clear();
  // Taken once, so every period below gets the same date even if midnight passes meanwhile.
  const QString hoy = Hoy();
  for (QString* f : {&c.PeriodoInsumosDesde, &c.PeriodoInsumosHasta, &c.PeriodoEmpleadosDesde,
                     &c.PeriodoEmpleadosHasta, &c.PeriodoProveedoresDesde, &c.PeriodoProveedoresHasta,
                     &c.PeriodoCentrosDesde, &c.PeriodoCentrosHasta, &c.PeriodoTrasladosDesde,
                     &c.PeriodoTrasladosHasta, &c.PeriodoPagosDesde, &c.PeriodoPagosHasta, &c.DesdeInventario,
                     &c.HastaInventario, &c.PeriodoSolicitudesDesde, &c.PeriodoSolicitudesHasta,
                     &c.PeriodoOrdenesDesde, &c.PeriodoOrdenesHasta, &c.PeriodoEntradasDesde,
                     &c.PeriodoEntradasHasta, &c.PeriodoContratosDesde, &c.PeriodoContratosHasta,
                     &c.DesdeFormatoManoObra, &c.HastaFormatoManoObra, &c.DesdePagosCentros, &c.HastaPagosCentros,
                     &c.PeriodoPreciosDesde, &c.PeriodoPreciosHasta, &c.PeriodoDocumentosDesde,
                     &c.PeriodoDocumentosHasta})
    *f = hoy;
  Almacen().AlmacenModificado = 0;
  c.RecalcularPresupuesto = -1;
  c.OpcionAvanceRecursos = 0;
  c.OpcionAvanceItems = 0;
  c.OpcionAvanceDesglose = 0;
  c.OpcionDineroItems = 1;
  c.OpcionPorcentajeItems = 0;
  c.AmortizacionCostoTotal = 0;
  c.RetegarantiaCostoTotal = 0;
  c.AnticipoCostoTotal = 0;
  c.PorcentajeRetegarantia = 0;
  // Must precede the save, which takes the titles from this state. Titles already in GENERAL.DAT
  // are not read, so the save replaces them with the built-in ones.
  TablasPrograma().TitulosInformes = TitulosInformesPredeterminados();
  GrabarDatosGenerales();
}

bool GrabarDatosGenerales() {
  const DatosCabecera& c = CabeceraAlmacen();
  std::vector<std::string> l = {ACp1252(c.NombreObra), ACp1252(c.PropietarioObra), ACp1252(c.NombreContratista),
                                TextoNumeroLinea(CantidadTitulosInformes)};
  const QStringList& t = TablasPrograma().TitulosInformes;
  // Always writes as many title lines as the count above announces: a list of 30 titles is
  // followed by six empty lines, and entries beyond 36 are left out.
  for (int i = 0; i < CantidadTitulosInformes; ++i) l.push_back(i < t.size() ? ACp1252(t[i]) : std::string());
  const QString ruta = RutaDatosGenerales();
  if (GrabarLineasTexto(ruta, l)) return true;
  MsgBox(TextoFalloReemplazo(
             ruta, QStringLiteral("No se pudieron grabar los datos generales predeterminados en el archivo\n") + ruta),
         Msg::Exclamacion);
  return false;
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
// Initialised for its side effect, the registration; nothing reads the value, hence maybe_unused.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "tablas_programa", &ReiniciarTablasPrograma);
}  // namespace

}  // namespace velmara
