/*
 * Jumps from a line of a document to the master record it names, and back to the document
 * afterwards. Both directions work alike: a type letter picks the destination, the code is looked
 * up in that file, the remembered view of the target window is set, and a deferred opening is
 * requested. The jump pushes the document's number, type and line on a stack that the return pops,
 * so nested jumps unwind last in, first out. The stack and its in-progress flag are one state
 * shared by the whole process.
 */
#include "kernel/pila_retorno.h"

#include <QString>
#include <cstdlib>

#include "kernel/estado_ventanas.h"
#include "kernel/rutas.h"
#include "kernel/ventanas_datos.h"
#include "kernel/estado_proceso.h"

namespace velmara {
namespace {

// A null ruta marks a type letter with no destination; callers test it before anything else. It
// points into the table of RutasAlmacen rather than holding a copy.
struct Destino {
  const QString* ruta = nullptr;
  int ventana = 0;  // window code whose remembered view is set
  const char* palabra = "";
  int tipoPago = 0;       // 7 or 8 for the payment window
  int tipoDocumento = 0;  // 1..6 for the document window
};

NumeroRegistro BuscarCodigo(const Destino& d, std::string_view codigo) {
  return d.ruta ? BuscarCodigoAlmacen(*d.ruta, codigo) : 0;
}

Destino DestinoMaestro(char tipo) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  switch (tipo) {
    case 'I': return {&r.RutaInsumos, VentanaInsumos, "INSUMOS"};
    case 'L': return {&r.RutaEmpleados, VentanaEmpleados, "EMPLEADOS"};
    case 'P': return {&r.RutaProveedores, VentanaProveedores, "PROVEEDORES"};
    case 'C': return {&r.RutaCentros, VentanaCentros, "CENTROS"};
    case 'K': return {&r.RutaContratos, VentanaContratos, "CONTRATOS"};
    default: return {};
  }
}

// The letters are not those of DestinoMaestro: only 'K' means the same in both. A zero tipoPago or
// tipoDocumento makes the return leave that setting as it stands, as with contracts.
Destino DestinoDocumento(char tipo) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  switch (tipo) {
    case 'O': return {&r.RutaSolicitudes, VentanaSolicitudes, "DOCUMENTOS", 0, TipoDocumentoDeVentana(VentanaSolicitudes)};
    case 'M': return {&r.RutaOrdenes, VentanaOrdenes, "DOCUMENTOS", 0, TipoDocumentoDeVentana(VentanaOrdenes)};
    case 'E': return {&r.RutaEntradas, VentanaEntradas, "DOCUMENTOS", 0, TipoDocumentoDeVentana(VentanaEntradas)};
    case 'S': return {&r.RutaSalidas, VentanaSalidas, "DOCUMENTOS", 0, TipoDocumentoDeVentana(VentanaSalidas)};
    case 'A': return {&r.RutaPagosGenerales, VentanaPagosGenerales, "PAGOS", 7};
    case 'B': return {&r.RutaPagosMO, VentanaPagosManoObra, "PAGOS", 8};
    case 'K': return {&r.RutaContratos, VentanaContratos, "CONTRATOS"};
    default: return {};
  }
}

void FijarVista(int ventana, NumeroRegistro registro, int linea) {
  VistaVentana& v = EstadoVentanas()[ventana];
  v.Modo = 1;
  v.PrimerRegistro = 1;
  v.RegistroActual = registro;
  v.LineaActual = linea;
  if (ventana == VentanaContratos) v.QuintoValor = 1;
}

}  // namespace

EstadoPilaRetorno& Retorno() {
  static EstadoPilaRetorno e;
  return e;
}

void VaciarPilaRetorno() { Retorno() = EstadoPilaRetorno{}; }

bool AbrirMaestroDesdeDocumento(std::string_view numero, char tipoDocumento, std::string_view codigo,
                                char tipoMaestro, int linea, const std::function<bool()>& descargarVentana) {
  const Destino d = DestinoMaestro(tipoMaestro);
  if (!d.ruta) return false;
  // Looked up before anything changes, so an unknown code leaves both the stack and the open
  // window as they were.
  const NumeroRegistro registro = BuscarCodigo(d, codigo);
  if (registro == 0) return false;

  EstadoPilaRetorno& pila = Retorno();
  pila.PilaRetorno.push_back({std::string(numero), tipoDocumento, std::to_string(linea)});
  bool cerrada = true;
  if (descargarVentana) {
    // While this is set VolverDocumentoAnterior returns false at once, so a return asked for
    // during the unloading cannot consume the entry just pushed.
    pila.SaltoEnCurso = true;
    cerrada = descargarVentana();
    pila.SaltoEnCurso = false;
  }
  // The window refused to close: the entry comes off again, or a later return would go to a
  // document that was never left.
  if (!cerrada) {
    pila.PilaRetorno.pop_back();
    return false;
  }
  FijarVista(d.ventana, registro, 1);
  SolicitarAperturaDiferida(QString::fromLatin1(d.palabra));
  return true;
}

bool VuelveAlDocumentoAlCerrar(int codigoVentana) {
  switch (codigoVentana) {
    case VentanaInsumos:
    case VentanaEmpleados:
    case VentanaProveedores:
    case VentanaCentros:
    case VentanaContratos:
    case VentanaCuentasEntrada:
    case VentanaCuentasSalida: return true;
    default: return false;
  }
}

bool VolverDocumentoAnterior() {
  EstadoPilaRetorno& pila = Retorno();
  if (pila.SaltoEnCurso || pila.PilaRetorno.empty()) return false;
  // Copied because pop_back destroys the element. The entry is spent even if the lookup below
  // fails, so the next call tries the one beneath it.
  const EntradaRetorno e = pila.PilaRetorno.back();
  pila.PilaRetorno.pop_back();
  const Destino d = DestinoDocumento(e.Tipo);
  if (!d.ruta) return false;
  const NumeroRegistro registro = BuscarCodigo(d, e.Numero);
  if (registro == 0) return false;  // deleted meanwhile
  FijarVista(d.ventana, registro, int(std::strtol(e.Linea.c_str(), nullptr, 10)));
  // The window of the entry's own kind: the user may have opened another kind since the
  // jump (a master whose window was refused leaves its entry waiting).
  if (d.tipoDocumento != 0) VentanasDatos().TipoDocumentoActual = d.tipoDocumento;
  if (d.tipoPago != 0) VentanasDatos().TipoPago = d.tipoPago;
  SolicitarAperturaDiferida(QString::fromLatin1(d.palabra));
  return true;
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
// The constant exists only so that its initialiser registers the reset at program start.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "pila_retorno", &VaciarPilaRetorno);
}  // namespace

}  // namespace velmara
