/*
 * Keeps one table, shared by the whole process, of window openers indexed by window code, and
 * opens a window on a chosen record by writing that record into the window's remembered view
 * before showing it. Opening from a report follows a fixed order: kind word to row, right, record
 * number through the code index, view saved and set, window shown, view put back. A code can be
 * shown only after a subsystem has registered its opener. The same index search serves other
 * callers that need a record number, and web addresses are checked before the desktop gets them.
 */
#include "kernel/ventanas_datos.h"

#include <QUrl>

#include "kernel/bloqueos.h"
#include "kernel/disenos.h"
#include "kernel/estado_ventanas.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/permisos.h"
#include "kernel/rutas.h"
#include "platform/entorno.h"
#include "kernel/estado_proceso.h"

namespace velmara {
namespace {

// Codes index the arrays directly, so slot 0 stays empty. An empty function means that nothing was
// registered for the code.
struct Registro {
  std::array<AbridorVentanaDatos, NumeroVentanasDatos + 1> abridores;
  std::array<std::function<QStringList()>, NumeroVentanasDatos + 1> archivos;
  ManejadorAperturaDiferida diferida;
};

// Built on first use, so a registration made during static initialisation finds it ready whatever
// the order of the source files.
Registro& Reg() {
  static Registro r;
  return r;
}

}  // namespace

EstadoVentanasDatos& VentanasDatos() {
  static EstadoVentanasDatos e;
  return e;
}

void ReiniciarVentanasDatos() { VentanasDatos() = EstadoVentanasDatos{}; }

QString NombreVentanaDatos(int codigo) {
  // Indexed by the code itself, with an empty entry for 0: 12 gives "Documentos" and 17 "Pagos".
  // The table needs NumeroVentanasDatos + 1 entries, because the range test below lets every code
  // up to that number through.
  static const char* const nombres[] = {"",           "Insumos", "Empleados",     "Proveedores", "Centros",
                                        "Kontratos",  "CE",      "CS",            "CotizacionesI", "PUC",
                                        "Documentos", "Documentos", "Documentos", "Documentos",  "Documentos",
                                        "Documentos", "Pagos",   "Pagos"};
  if (codigo < 1 || codigo > NumeroVentanasDatos) return {};
  return QString::fromLatin1(nombres[codigo]);
}

// Registering a code again replaces both functions, so leaving out `archivos` also drops the list
// given earlier.
void RegistrarVentanaDatos(int codigo, AbridorVentanaDatos abridor, std::function<QStringList()> archivos) {
  if (codigo < 1 || codigo > NumeroVentanasDatos) return;
  Reg().abridores[size_t(codigo)] = std::move(abridor);
  Reg().archivos[size_t(codigo)] = std::move(archivos);
}

QStringList ArchivosVentanaDatos(int codigo) {
  if (codigo < 1 || codigo > NumeroVentanasDatos || !Reg().archivos[size_t(codigo)]) return {};
  // Asked for on every call instead of being kept, so the list can follow a change of store.
  return Reg().archivos[size_t(codigo)]();
}

bool HayVentanaDatos(int codigo) {
  return codigo >= 1 && codigo <= NumeroVentanasDatos && bool(Reg().abridores[size_t(codigo)]);
}

bool AbrirVentanaDatos(int codigo, bool modal) {
  if (!HayVentanaDatos(codigo)) return false;
  // A copy: the window may register or replace openers while it is shown.
  AbridorVentanaDatos abrir = Reg().abridores[size_t(codigo)];
  abrir(modal);
  return true;
}

void RegistrarAperturaDiferida(ManejadorAperturaDiferida manejador) { Reg().diferida = std::move(manejador); }

void SolicitarAperturaDiferida(const QString& palabra) {
  // Copied for the same reason as an opener: the handler may be replaced while it runs. Without a
  // handler the request is dropped.
  ManejadorAperturaDiferida m = Reg().diferida;
  if (m) m(palabra);
}

void QuitarRegistroVentanasDatos() { Reg() = Registro{}; }

// ---- Opening a data window on a record named in a report

Aviso AbrirDocumentoDesdeInforme(std::string_view numero, std::string_view palabra) {
  struct Fila {
    const char* palabra;
    int area;
    const QString* ruta;
    int ventana;
    int tipoDocumento;  // 0: none
    int tipoPago;       // 0: none
  };
  const TablaRutasAlmacen& r = RutasAlmacen();
  const Fila filas[] = {
      {"SOLICITUD", AreaSolicitudes, &r.RutaSolicitudes, VentanaSolicitudes, 1, 0},
      {"ORDEN", AreaOrdenes, &r.RutaOrdenes, VentanaOrdenes, 2, 0},
      {"INGRESO", AreaIngresos, &r.RutaIngresos, VentanaIngresos, 3, 0},
      {"ENTRADA", AreaEntradas, &r.RutaEntradas, VentanaEntradas, 4, 0},
      {"SALIDA", AreaSalidas, &r.RutaSalidas, VentanaSalidas, 5, 0},
      {"TRASLADO", AreaTraslados, &r.RutaTraslados, VentanaTraslados, 6, 0},
      {"CONTRATO", AreaContratos, &r.RutaContratos, VentanaContratos, 0, 0},
      {"PAGOSG", AreaPagosGenerales, &r.RutaPagosGenerales, VentanaPagosGenerales, 0, 7},
      {"PAGOSMO", AreaPagosManoObra, &r.RutaPagosMO, VentanaPagosManoObra, 0, 8},
  };
  const Fila* f = nullptr;
  // The comparison is exact, case included. The words are all different, so at most one row
  // matches and the loop needs no early exit.
  for (const Fila& x : filas)
    if (palabra == x.palabra) f = &x;
  if (!f) return {};
  if (!TieneDerecho(f->area, DerechoAccesoGeneral))
    return {QStringLiteral("Su nivel de acceso no le permite acceder a este tipo de documento"), Msg::Critico, {}};
  NumeroRegistro registro = 0;
  {
    // The inner block ends the life of `reloj` with the search, before any window is shown.
    PunteroEspera reloj;
    registro = BuscarCodigoAlmacen(*f->ruta, numero);
  }
  if (registro == 0) return {};

  // This is a copy, while `v` below refers to the live entry that the window reads.
  const VistaVentana guardada = EstadoVentanas()[f->ventana];
  VistaVentana& v = EstadoVentanas()[f->ventana];
  v.Modo = 1;
  v.PrimerRegistro = 1;
  v.RegistroActual = registro;
  v.LineaActual = 1;
  EstadoVentanasDatos& d = VentanasDatos();
  d.AbiertoDesdeInforme = true;
  // A 0 in the row leaves the earlier value alone: "ORDEN" sets kind 2 and does not touch
  // TipoPago.
  if (f->tipoDocumento) d.TipoDocumentoActual = f->tipoDocumento;
  if (f->tipoPago) d.TipoPago = f->tipoPago;
  VerificarAccesoProceso(f->ventana, true, false);
  VentanasDatos().AbiertoDesdeInforme = false;
  // Looked up again instead of written through `v`, so the restore does not depend on that
  // reference still being good after the window ran.
  EstadoVentanas()[f->ventana] = guardada;
  return {};
}

Aviso AbrirInsumoDesdeCodigo(std::string_view codigo, std::string_view tipo) {
  // Either right is enough. The test comes before the kind, so an operator with neither is refused
  // for any `tipo`.
  if (!TieneDerecho(AreaInsumos, DerechoAccesoGeneral) && !TieneDerecho(AreaInsumos, DerechoCrear)) {
    return {QStringLiteral("Su nivel de acceso no le permite acceder a o crear INSUMOS"), Msg::Critico, {}};
  }
  if (tipo != "INS") return {};
  const NumeroRegistro registro = BuscarCodigoAlmacen(RutasAlmacen().RutaInsumos, codigo);
  if (registro == 0) return {};
  const VistaVentana guardada = EstadoVentanas()[VentanaInsumos];
  VistaVentana& v = EstadoVentanas()[VentanaInsumos];
  v.Modo = 1;
  v.PrimerRegistro = 1;
  v.RegistroActual = registro;
  v.LineaActual = 2;
  VerificarAccesoProceso(VentanaInsumos, true, false);
  VentanasDatos().EditorDesdeInforme = false;
  EstadoVentanas()[VentanaInsumos] = guardada;
  return {};
}

bool AbrirDireccionWeb(const QString& direccion) {
  const QString d = direccion.trimmed();
  if (d.isEmpty()) return false;
  // Strict mode makes a malformed address invalid, where the tolerant one would try to correct it.
  const QUrl url(QStringLiteral("http://") + d, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty() || url.scheme() != QLatin1String("http")) return false;
  return AbrirConEscritorio(url.toString());
}

// Records are numbered from 1, which leaves 0 free to mean "not found".
NumeroRegistro BuscarCodigoAlmacen(const QString& ruta, std::string_view codigo) {
  if (ruta.isEmpty() || !ExisteArchivo(ResolverNombre(ruta))) return 0;
  // Filled in by IndiceDeArchivo; the reload below needs this record length.
  int largo = 0;
  IndiceCodigos* indice = IndiceDeArchivo(ruta, &largo);
  if (!indice) return 0;
  // Another user may have added or removed records since the index was loaded.
  if (!VerificarIndiceVigente(ruta)) IndiceCargar(false, ruta, largo, 1, 9, indice);
  return IndiceBuscarCodigo(*indice, codigo, -1);
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "ventanas_datos", [] {
  ReiniciarVentanasDatos();
  QuitarRegistroVentanasDatos();  // nothing registers before start-up wires the program
});
}  // namespace

}  // namespace velmara
