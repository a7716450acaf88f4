#include "kernel/cambio_codigos.h"

#include <algorithm>

#include "kernel/almacen.h"
#include "kernel/cabecera.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/bloqueos.h"
#include "kernel/disenos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"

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

// Records read at a time: a page of reads instead of one read per record.
constexpr int64_t kBloqueRegistros = 64;

// The records read of all the files a cascade goes through, for its progress.
struct CuentaRegistros {
  AvancePorcentaje paso;
  int64_t hecho = 0;
  int64_t total = 0;
};

bool RecorrerArchivo(const Destino& d, const TablaCambiosCodigo& pares, TransaccionAlmacen& tx,
                     const AjusteRenglonesVaciados& vaciados = {}, CuentaRegistros* cuenta = nullptr) {
  if (d.ruta->isEmpty()) return true;  // nothing refers to it
  const int64_t largoArchivo = tx.Largo(*d.ruta);  // a missing file holds no record
  if (largoArchivo < 0) return false;
  const int64_t n = largoArchivo / d.largo;
  const size_t L = size_t(d.largo);
  std::string bloque;
  bool marcado = false;  // the rebuild mark stored with the first record changed
  for (int64_t desde = 1; desde <= n; desde += kBloqueRegistros) {
    const int64_t cuantos = std::min(kBloqueRegistros, n - desde + 1);
    if (!tx.Leer(*d.ruta, (desde - 1) * d.largo, size_t(cuantos) * L, &bloque)) return false;
    for (int64_t k = 0; k < cuantos; ++k) {
      if (cuenta) cuenta->paso.Poner(++cuenta->hecho, cuenta->total);
      std::string reg = bloque.substr(size_t(k) * L, L);
      bool cambio = false, vaciado = false;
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
            vaciado = true;
          }
        }
      }
      if (vaciado && vaciados) vaciados(*d.ruta, reg);
      if (cambio) {
        if (!tx.Escribir(*d.ruta, (desde + k - 1) * d.largo, reg)) return false;
        Almacen().AlmacenModificado = -1;
        if (!marcado && !GrabarMarcaReconstruccion(tx, -1)) return false;
        marcado = true;
      }
    }
  }
  return true;
}

// The cascade in a transaction of its own: every file or none. A failure's text for the
// user goes to *error.
template <typename F>
bool EnTransaccionPropia(F&& aplicar, QString* error) {
  const int modificadoAntes = Almacen().AlmacenModificado;
  TransaccionAlmacen tx(BaseTransaccionAlmacen());
  if (aplicar(tx) && tx.Confirmar()) return true;
  tx.Descartar();
  Almacen().AlmacenModificado = modificadoAntes;  // nothing changed after all
  if (error) *error = tx.Resultado().Mensaje();
  return false;
}

}  // namespace

bool AplicarCambioCodigosDocumentos(const TablaCambiosCodigo& paresDados, std::string_view tipo,
                                    TransaccionAlmacen& tx, const AjusteRenglonesVaciados& vaciados,
                                    Progreso* avance) {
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
  CuentaRegistros cuenta{AvancePorcentaje(avance)};
  for (const Destino& d : destinos) {
    if (d.ruta->isEmpty()) continue;
    const int64_t largo = tx.Largo(*d.ruta);
    if (largo > 0) cuenta.total += largo / d.largo;
  }
  for (const Destino& d : destinos)
    if (!RecorrerArchivo(d, pares, tx, vaciados, &cuenta)) return false;
  if (avance) avance->Paso(100);
  return true;
}

bool AplicarCambioCodigosReferencias(const TablaCambiosCodigo& paresDados, std::string_view tipo,
                                     TransaccionAlmacen& tx) {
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
  return RecorrerArchivo(d, pares, tx);
}

namespace {
bool EsDocumentos(std::string_view tipo) { return tipo == "I" || tipo == "E" || tipo == "C" || tipo == "K" || tipo == "P"; }
bool EsReferencias(std::string_view tipo) {
  return tipo == "CE" || tipo == "CS" || tipo == "SOL" || tipo == "ODC" || tipo == "EDA";
}
}  // namespace

bool AplicarCambioCodigos(const TablaCambiosCodigo& pares, std::string_view tipo, TransaccionAlmacen& tx) {
  if (EsDocumentos(tipo)) return AplicarCambioCodigosDocumentos(pares, tipo, tx);
  if (EsReferencias(tipo)) return AplicarCambioCodigosReferencias(pares, tipo, tx);
  return true;
}

bool AplicarCambioCodigosDocumentos(const TablaCambiosCodigo& pares, std::string_view tipo, QString* error) {
  if (Efectivos(pares).empty() || !EsDocumentos(tipo)) return true;
  return EnTransaccionPropia([&](TransaccionAlmacen& tx) { return AplicarCambioCodigosDocumentos(pares, tipo, tx); }, error);
}

bool AplicarCambioCodigosReferencias(const TablaCambiosCodigo& pares, std::string_view tipo, QString* error) {
  if (Efectivos(pares).empty() || !EsReferencias(tipo)) return true;
  return EnTransaccionPropia([&](TransaccionAlmacen& tx) { return AplicarCambioCodigosReferencias(pares, tipo, tx); }, error);
}

bool AplicarCambioCodigos(const TablaCambiosCodigo& pares, std::string_view tipo, QString* error) {
  if (!EsDocumentos(tipo) && !EsReferencias(tipo)) return true;
  if (Efectivos(pares).empty()) return true;
  BloqueoAlmacenCompleto bloqueo;
  if (!bloqueo.Tomar()) return false;
  return EnTransaccionPropia([&](TransaccionAlmacen& tx) { return AplicarCambioCodigos(pares, tipo, tx); }, error);
}

}  // namespace velmara
