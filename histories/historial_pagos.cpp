/*
 * Builds the payments work file in three passes, each feeding the next: suppliers give the set of
 * marked contractor codes, contracts give the contractor of each contract code, and payments are
 * kept or dropped by looking up their contract in that map. The kept lines gather in one string,
 * which replaces the old file at the end, so a failed read leaves the previous file as it was.
 * With no contractor marked, the last two passes are skipped and an empty file is written.
 */
#include "histories/historial_pagos.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"

namespace velmara {

namespace {

// The value as FormatearCifra shows it with the money decimals, read back.
double ValorMostrado(double v) { return ConvertirEnNumero(FormatearCifra(v, Config().DecimalesDinero)); }

// Cuts or pads a code to nine characters, so "AB" becomes "AB" and seven spaces. The marked
// contractors and the contractor read from a contract both go through it; without it, equal codes
// with different padding would not match.
std::string Codigo9(std::string_view c) {
  std::string s(c.substr(0, 9));
  s.resize(9, ' ');
  return s;
}

}  // namespace

// A kind other than HistorialPagosManoObra gets the general payments path.
QString RutaHistorialPagos(int tipo) {
  return tipo == HistorialPagosManoObra ? RutasAlmacen().RutaHistorialPagosMO : RutasAlmacen().RutaHistorialPagosGenerales;
}

ResultadoHistorial GenerarHistorialPagos(int tipo, bool todasFechas, Progreso* avance) {
  ResultadoHistorial r;
  PunteroEspera espera;
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  auto fallo = [&r](const QString& m) {
    r.Correcto = false;
    r.Mensaje = m;
    return r;
  };
  // The chosen contractors.
  std::unordered_set<std::string> elegidos;
  QString error;
  if (!RecorrerRegistros(ResolverNombre(rutas.RutaProveedores), RegProveedor::Largo, &error, [&](std::string_view reg) {
        if (LeerByte(reg, RegProveedor::PosMarcaEnUso) != ' ') elegidos.insert(Codigo9(CodigoRegistro(reg)));
      }))
    return fallo(error);
  // The contractor of each contract, the first record of a code counting.
  std::unordered_map<std::string, std::string> contratistas;
  const CampoRegistro campoContratista = Diseno(TipoRegistro::Contrato).Campo(RegContrato::Contratista);
  if (!elegidos.empty() &&
      !RecorrerRegistros(ResolverNombre(rutas.RutaContratos), RegContrato::Largo, &error, [&](std::string_view reg) {
        // The key is trimmed because the payment's contract is trimmed before the lookup below;
        // emplace ignores a code already present.
        contratistas.emplace(std::string(RecortarEspacios(CodigoRegistro(reg))),
                             Codigo9(LeerCampo(reg, campoContratista)));
      }))
    return fallo(error);

  const bool manoObra = tipo == HistorialPagosManoObra;
  // The digit stored is one more than the kind: kind 4 writes 5 and kind 5 writes 6.
  const char digito = manoObra ? '6' : '5';
  // The limits are compared with the payment's date as text, character by character, so the three
  // must share one format that sorts by date.
  const std::string desde = ACp1252(CabeceraAlmacen().PeriodoPagosDesde.trimmed());
  const std::string hasta = ACp1252(CabeceraAlmacen().PeriodoPagosHasta.trimmed());
  const DisenoRegistro& d = Diseno(TipoRegistro::Pago);
  std::string salida;
  const QString rutaPagos = ResolverNombre(manoObra ? rutas.RutaPagosMO : rutas.RutaPagosGenerales);
  if (!elegidos.empty() && ExisteArchivo(rutaPagos)) {
    const int64_t total = ContarRegistros(rutaPagos, RegPago::Largo);
    if (avance)
      avance->Mostrar(QStringLiteral(" Historial"), manoObra ? QStringLiteral("Recorriendo Pagos de Mano de Obra...")
                                                             : QStringLiteral("Recorriendo Pagos Generales..."));
    AvancePorcentaje porcentaje(avance);
    int64_t n = 0;
    const bool ok = RecorrerRegistros(rutaPagos, RegPago::Largo, &error, [&](std::string_view reg) {
      if (avance) porcentaje.Poner(++n, total);
      if (RecortarEspacios(LeerCampo(reg, d.Campo(RegPago::Anulado))) == "X") return;
      const std::string_view fecha = RecortarEspacios(LeerCampo(reg, d.Campo(RegPago::Fecha)));
      if (!todasFechas && (fecha < std::string_view(desde) || fecha > std::string_view(hasta))) return;
      const std::string_view contrato = LeerCampo(reg, d.Campo(RegPago::Contrato));
      const auto k = contratistas.find(std::string(RecortarEspacios(contrato)));
      // A contract record with a blank code would put an empty key in the map, so the blank test
      // keeps payments without a contract out even then.
      if (k == contratistas.end() || RecortarEspacios(contrato).empty() || !elegidos.count(k->second)) return;
      const double nominal = ConvertirEnNumero(LeerCampo(reg, d.Campo(RegPago::TotalNominal)));
      const double neto = ConvertirEnNumero(LeerCampo(reg, d.Campo(RegPago::TotalNeto)));
      // Spreads the payment's difference between net and nominal over its lines in proportion.
      // Nominal 1000 and net 1100 give 1.1, so a line of 200 totals 220, with 20 as indirect. A
      // nominal of zero or less gives 1, hence no indirect, and avoids the division.
      const double factor = nominal > 0 ? 1 + (neto - nominal) / nominal : 1;
      for (int i = 1; i <= RegPago::Renglones; ++i) {
        const std::string_view centro = LeerCampo(reg, d.CampoRenglon(i, RegPago::RenglonCentro));
        if (RecortarEspacios(centro).empty()) continue;
        std::string h = RegistroEnBlanco(RegHistorialPagos::Largo);
        auto poner = [&h](int campo, std::string_view v) { FijarCampo(h, RegHistorialPagos::Posicion(campo), v); };
        poner(RegHistorialPagos::Documento, LeerCampo(reg, d.Campo(RegPago::Consecutivo)));
        poner(RegHistorialPagos::PagoNo, LeerCampo(reg, d.Campo(RegPago::PagoNo)));
        poner(RegHistorialPagos::Contratista, k->second);
        poner(RegHistorialPagos::Fecha, LeerCampo(reg, d.Campo(RegPago::Fecha)));
        FijarByte(h, RegHistorialPagos::Posicion(RegHistorialPagos::Tipo).inicio, digito);
        poner(RegHistorialPagos::Centro, centro);
        const std::string_view cantidad = LeerCampo(reg, d.CampoRenglon(i, RegPago::RenglonCantidad));
        const std::string_view valor = LeerCampo(reg, d.CampoRenglon(i, RegPago::RenglonValorUnitario));
        poner(RegHistorialPagos::Cantidad, cantidad);
        const double unitario = ConvertirEnNumero(valor);
        const double directo = ConvertirEnNumero(cantidad) * unitario;
        const double totalLinea = factor * directo;
        poner(RegHistorialPagos::ValorUnitario, AjustarLongitud(ValorMostrado(unitario), 12));
        poner(RegHistorialPagos::Directo, AjustarLongitud(ValorMostrado(directo), 12));
        poner(RegHistorialPagos::Indirecto, AjustarLongitud(ValorMostrado(totalLinea - directo), 12));
        poner(RegHistorialPagos::Total, AjustarLongitud(ValorMostrado(totalLinea), 12));
        poner(RegHistorialPagos::Contrato, contrato);
        FijarByte(h, RegHistorialPagos::PosFinLinea, '\n');
        salida += h;
      }
    });
    // The progress closes before the result is checked, so that a failed read does not leave it
    // open.
    if (avance) {
      avance->Paso(100);
      avance->Cerrar();
    }
    if (!ok) return fallo(error);
  }
  const QString destino = ResolverNombre(RutaHistorialPagos(tipo));
  ReemplazoArchivo nuevo(destino);
  nuevo.SinSincronizar();
  // Each step runs only if the one before succeeded, so a failed write is not confirmed.
  if (!nuevo.Abierto() || !nuevo.Escribir(salida) || !nuevo.Confirmar())
    return fallo(TextoFalloReemplazo(destino, QStringLiteral("No fue posible grabar el archivo ") + destino));
  // Each record added is Largo bytes long, so 600 bytes are 3 records.
  r.Registros = int64_t(salida.size() / RegHistorialPagos::Largo);
  return r;
}

}  // namespace velmara
