#include "kernel/cambio_codigos.h"

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/bloqueos.h"
#include "kernel/disenos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "platform/mensajes.h"

namespace velmara {
namespace {

constexpr int kLargoCodigo = 9;

// The pairs that change something, blanks trimmed.
TablaCambiosCodigo Efectivos(const TablaCambiosCodigo& pares) {
  TablaCambiosCodigo r;
  for (const CambioCodigo& p : pares) {
    CambioCodigo c{std::string(RecortarEspacios(p.viejo)), std::string(RecortarEspacios(p.nuevo))};
    // A blank field refers to nothing: a pair without old code (a record that had no
    // code yet) must not write its code into every empty line of the store.
    if (!c.viejo.empty() && c.viejo != c.nuevo) r.push_back(std::move(c));
  }
  return r;
}

// Tests the 9-character field at the 1-based position and replaces it by the new code
// of the first pair whose old code equals it. Returns the pair applied, or nullptr.
const CambioCodigo* CambiarCampo(std::string& reg, int inicio, const TablaCambiosCodigo& pares) {
  const std::string actual(LeerCampoRecortado(reg, {inicio, kLargoCodigo}));
  for (const CambioCodigo& p : pares) {
    if (p.viejo == actual) {
      FijarCampo(reg, {inicio, kLargoCodigo}, AjustarLongitud(p.nuevo, kLargoCodigo));
      return &p;
    }
  }
  return nullptr;
}

// Where a kind of code sits in one file.
struct Destino {
  const QString* ruta;
  int largo;
  int inicioEncabezado;  // 0: a line field instead
  int desplazamientoRenglon;
  int renglones;
  int inicioRenglones;
  int largoRenglon;
  bool blanquearInsumo;
};

bool RecorrerArchivo(const Destino& d, const TablaCambiosCodigo& pares) {
  if (d.ruta->isEmpty() || !ExisteArchivo(ResolverNombre(*d.ruta))) return true;  // nothing refers to it
  ArchivoRegistros f;
  if (!f.Abrir(*d.ruta, d.largo, ArchivoRegistros::LecturaEscritura)) {
    MsgBox(f.UltimoError(), Msg::Critico);
    return false;
  }
  const int64_t n = f.NumRegistros();
  std::string reg;
  for (int64_t i = 1; i <= n; ++i) {
    if (!f.Leer(i, &reg)) {
      MsgBox(f.UltimoError(), Msg::Critico);
      return false;
    }
    bool cambio = false;
    if (d.inicioEncabezado > 0) {
      cambio = CambiarCampo(reg, d.inicioEncabezado, pares) != nullptr;
    } else {
      for (int r = 1; r <= d.renglones; ++r) {
        const int inicioRenglon = d.inicioRenglones + d.largoRenglon * (r - 1);
        const CambioCodigo* p = CambiarCampo(reg, inicioRenglon + d.desplazamientoRenglon, pares);
        if (!p) continue;
        cambio = true;
        if (d.blanquearInsumo && p->nuevo.empty()) {
          // A deleted insumo leaves an empty line: no quantity, no unit value.
          FijarCampo(reg, {inicioRenglon + 10, 10}, "");
          FijarCampo(reg, {inicioRenglon + 20, 12}, "");
        }
      }
    }
    if (cambio) {
      if (!f.Escribir(i, reg)) {
        MsgBox(f.UltimoError(), Msg::Critico);
        return false;
      }
      Almacen().AlmacenModificado = -1;
    }
  }
  return true;
}

}  // namespace

bool AplicarCambioCodigosDocumentos(const TablaCambiosCodigo& paresDados, std::string_view tipo) {
  const TablaCambiosCodigo pares = Efectivos(paresDados);
  if (pares.empty()) return true;
  const TablaRutasAlmacen& r = RutasAlmacen();
  const int encDoc = InicioCamposDocumento(RegDocumento::ProveedorEmpleado);
  const int encPago = InicioCamposPago(RegPago::Contrato);
  const int encContrato = InicioCamposContrato(RegContrato::Contratista);
  auto cabecera = [](const QString* ruta, int largo, int inicio) {
    return Destino{ruta, largo, inicio, 0, 0, 0, 0, false};
  };
  auto renglon = [](const QString* ruta, int largo, int desplazamiento, int renglones, int inicio, int largoRenglon,
                    bool blanquear) {
    return Destino{ruta, largo, 0, desplazamiento, renglones, inicio, largoRenglon, blanquear};
  };
  auto documento = [&](const QString* ruta, int desplazamiento, bool blanquear) {
    return renglon(ruta, RegDocumento::Largo, desplazamiento, RegDocumento::Renglones, RegDocumento::InicioRenglones,
                   RegDocumento::LargoRenglon, blanquear);
  };
  auto pagoOContrato = [&](const QString* ruta) {
    return renglon(ruta, RegPago::Largo, 0, RegPago::Renglones, RegPago::InicioRenglones, RegPago::LargoRenglon, false);
  };

  // In file order .SOL .ODC .ING .EDA .SDA .TRA .PMO .PGR .CON.
  std::vector<Destino> destinos;
  if (tipo == "I") {
    for (const QString* ruta : {&r.RutaSolicitudes, &r.RutaOrdenes, &r.RutaIngresos, &r.RutaEntradas, &r.RutaSalidas,
                                &r.RutaTraslados})
      destinos.push_back(documento(ruta, 0, true));
  } else if (tipo == "E") {
    for (const QString* ruta : {&r.RutaSolicitudes, &r.RutaIngresos, &r.RutaSalidas, &r.RutaTraslados})
      destinos.push_back(cabecera(ruta, RegDocumento::Largo, encDoc));
  } else if (tipo == "P") {
    destinos.push_back(cabecera(&r.RutaOrdenes, RegDocumento::Largo, encDoc));
    destinos.push_back(cabecera(&r.RutaEntradas, RegDocumento::Largo, encDoc));
    destinos.push_back(cabecera(&r.RutaContratos, RegContrato::Largo, encContrato));
  } else if (tipo == "C") {
    // In goods exits the fourth line field holds the cost centre; in other documents
    // it is a discount and stays as it is.
    destinos.push_back(documento(&r.RutaSalidas, 32, false));
    destinos.push_back(pagoOContrato(&r.RutaPagosMO));
    destinos.push_back(pagoOContrato(&r.RutaPagosGenerales));
    destinos.push_back(pagoOContrato(&r.RutaContratos));
  } else if (tipo == "K") {
    destinos.push_back(cabecera(&r.RutaPagosMO, RegPago::Largo, encPago));
    destinos.push_back(cabecera(&r.RutaPagosGenerales, RegPago::Largo, encPago));
  } else {
    return true;
  }
  PunteroEspera reloj;
  for (const Destino& d : destinos)
    if (!RecorrerArchivo(d, pares)) return false;
  return true;
}

bool AplicarCambioCodigosReferencias(const TablaCambiosCodigo& paresDados, std::string_view tipo) {
  const TablaCambiosCodigo pares = Efectivos(paresDados);
  if (pares.empty()) return true;
  const TablaRutasAlmacen& r = RutasAlmacen();
  Destino d{nullptr, 0, 0, 0, 0, 0, 0, false};
  if (tipo == "CE") {
    d = {&r.RutaProveedores, RegProveedor::Largo, InicioCamposProveedor(RegProveedor::CuentaEntrada), 0, 0, 0, 0, false};
  } else if (tipo == "CS") {
    d = {&r.RutaCentros, RegCentro::Largo, InicioCamposCentro(RegCentro::CuentaSalida), 0, 0, 0, 0, false};
  } else if (tipo == "SOL") {
    d = {&r.RutaOrdenes, RegDocumento::Largo, InicioCamposDocumento(RegDocumento::DocAsociado), 0, 0, 0, 0, false};
  } else if (tipo == "ODC") {
    d = {&r.RutaEntradas, RegDocumento::Largo, InicioCamposDocumento(RegDocumento::DocAsociado), 0, 0, 0, 0, false};
  } else if (tipo == "EDA") {
    d = {&r.RutaInsumos, RegInsumo::Largo, InicioCamposInsumo(RegInsumo::EntradaCosteo), 0, 0, 0, 0, false};
  } else {
    return true;
  }
  PunteroEspera reloj;
  return RecorrerArchivo(d, pares);
}

bool AplicarCambioCodigos(const TablaCambiosCodigo& pares, std::string_view tipo) {
  const bool documentos = tipo == "I" || tipo == "E" || tipo == "C" || tipo == "K" || tipo == "P";
  const bool referencias = tipo == "CE" || tipo == "CS" || tipo == "SOL" || tipo == "ODC" || tipo == "EDA";
  if (!documentos && !referencias) return true;
  if (Efectivos(pares).empty()) return true;
  BloqueoAlmacenCompleto bloqueo;
  if (!bloqueo.Tomar()) return false;
  return documentos ? AplicarCambioCodigosDocumentos(pares, tipo) : AplicarCambioCodigosReferencias(pares, tipo);
}

}  // namespace velmara
