/*
 * Writes contracts and work templates into the store, and carries a contract's prices into its
 * payments. A contract save builds each record from what the caller gives plus the fields that
 * payment posting owns, then moves the contracted totals of the cost centres by the difference
 * between the stored and the new lines. Those writes share one TransaccionAlmacen: a failure is
 * thrown as ErrorTablaRegistros, caught once and discarded, and nothing reaches the files before
 * Confirmar. Shared lists and indices are touched after that point, so a failed save leaves them
 * alone. Template functions reuse the contract layout, with the template's name kept in
 * Observaciones.
 */
#include "contracts/grabar_contrato.h"

#include <map>
#include <set>

#include "contracts/contratos_reglas.h"
#include "contracts/celdas_registro.h"
#include "contracts/registros_contrato.h"
#include "contracts/pagos.h"
#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/indices_almacen.h"
#include "platform/cp1252.h"
#include "kernel/listas.h"
#include "kernel/numeros.h"
#include "kernel/numeros_campo.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/tabla_registros.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "kernel/ventanas_datos.h"

namespace velmara {

// A `grabado` of any length but a full record counts as "no stored version" and blanks the fields;
// callers rely on this by passing an empty string. With a full record the bytes are copied as they
// stand, without converting numbers, so the stored format survives. `contrato` must already have
// its full length for the copy.
void TomarCamposDePagos(std::string& contrato, const std::string& grabado) {
  if (grabado.size() != size_t(RegContrato::Largo)) {
    for (int k : {RegContrato::ValorAmortizado, RegContrato::ValorEjecutado, RegContrato::Cumplido})
      FijarCampoContrato(contrato, k, "");
    for (int i = 1; i <= RegContrato::Renglones; ++i) {
      LineaDocumentoPago l = LeerLineaPago(contrato, i);
      l.Quinto.clear();
      FijarLineaPago(contrato, i, l);
    }
    return;
  }
  const DisenoRegistro& d = Diseno(TipoRegistro::Contrato);
  // Field positions count from 1 and string offsets from 0: a field with inicio 5 and largo 3
  // takes offsets 4 to 6 in both records.
  auto Copiar = [&](CampoRegistro c) { contrato.replace(size_t(c.inicio - 1), size_t(c.largo), grabado, size_t(c.inicio - 1), size_t(c.largo)); };
  for (int k : {RegContrato::ValorAmortizado, RegContrato::ValorEjecutado, RegContrato::Cumplido}) Copiar(d.Campo(k));
  for (int i = 1; i <= RegContrato::Renglones; ++i) Copiar(d.CampoRenglon(i, RegContrato::RenglonCantidadEjecutada));
}

// Blank codes are dropped first, since a payment with no contract would otherwise match them; if
// none is left the answer is false without opening a file. The two payment files are then read in
// turn until one holds a match.
bool HayPagosDeContratos(const std::vector<std::string>& codigos, QString* error) {
  // std::less<> lets count() look up other string types without first building a std::string.
  std::set<std::string, std::less<>> buscados;
  for (const std::string& c : codigos)
    if (!RecortarEspacios(c).empty()) buscados.emplace(RecortarEspacios(c));
  if (buscados.empty()) return false;
  const CampoRegistro contrato = Diseno(TipoRegistro::Pago).Campo(RegPago::Contrato);
  for (const QString& ruta : {RutasAlmacen().RutaPagosGenerales, RutasAlmacen().RutaPagosMO}) {
    bool hay = false;
    QString fallo;
    const bool leido = RecorrerRegistros(ruta, RegPago::Largo, &fallo, [&](std::string_view pago) {
      if (!hay && buscados.count(LeerCampoRecortado(pago, contrato))) hay = true;
    });
    // Tested before `hay`, so that a file that could not be read through is reported in *error
    // even when a match had turned up earlier in it.
    if (!leido) {
      if (error) *error = fallo;
      return true;
    }
    if (hay) return true;
  }
  return false;
}

// The empty stored version selects the blanking branch. Retegarantias is cleared here because
// TomarCamposDePagos leaves it alone: the user can edit that field, so a save decides on it
// separately.
void BlanquearCamposDePagos(std::string& contrato) {
  TomarCamposDePagos(contrato, {});
  FijarCampoContrato(contrato, RegContrato::Retegarantias, "");
}

// The records in `contratos` are changed in place and end up holding what was written. For each
// one the order matters: read the stored version, merge the posting's fields, write, then adjust
// the centres from both versions.
ResultadoGrabacion GrabarContratoTransaccion(std::vector<ContratoGrabar>& contratos, const TablaCambiosCodigo& pares) {
  ResultadoGrabacion res;
  const QString ruta = RutasAlmacen().RutaContratos;
  const QString rutaCentros = RutasAlmacen().RutaCentros;
  const CampoRegistro campoValor = Diseno(TipoRegistro::Centro).Campo(RegCentro::ValorContratado);
  const CampoRegistro campoCantidad = Diseno(TipoRegistro::Centro).Campo(RegCentro::CantidadContratada);
  TransaccionAlmacen tx(BaseAlmacenActual());
  TablaRegistros tabla, centros;
  tabla.Preparar(ruta, RegContrato::Largo);
  tabla.UsarTransaccion(&tx);
  centros.Preparar(rutaCentros, RegCentro::Largo);
  centros.UsarTransaccion(&tx);
  std::vector<std::string> anteriores;
  try {
    // The code change raises the same exception as a table failure, so the catch below undoes it
    // together with the contracts.
    if (!pares.empty() && !AplicarCambioCodigos(pares, "K", tx)) throw ErrorTablaRegistros{tx.Resultado().Motivo};
    for (ContratoGrabar& c : contratos) {
      c.Registro.resize(size_t(RegContrato::Largo), ' ');
      // Counted again for each contract, as an earlier one in the list may have been appended.
      // With 10 records, 1 to 11 are accepted and 12 is refused, so no gap can appear in the file.
      const int64_t total = tabla.NumRegistros();
      if (c.Numero < 1 || c.Numero > total + 1)
        throw ErrorTablaRegistros{QStringLiteral("Registro %1 fuera del archivo.").arg(c.Numero)};
      std::string anterior;
      // `anterior` stays empty for a new contract, and that emptiness is the test for "new" from
      // here on.
      if (c.Numero <= total) tabla.Leer(c.Numero, &anterior);
      TomarCamposDePagos(c.Registro, anterior);
      if (c.RetegarantiasSinCambio && !anterior.empty()) {
        const CampoRegistro r = Diseno(TipoRegistro::Contrato).Campo(RegContrato::Retegarantias);
        c.Registro.replace(size_t(r.inicio - 1), size_t(r.largo), anterior, size_t(r.inicio - 1), size_t(r.largo));
      }
      tabla.Escribir(c.Numero, c.Registro);
      // The centres: the stored version's lines taken back, the new ones added.
      std::map<NumeroRegistro, std::pair<double, double>> cambios;  // centre: value, quantity
      std::map<NumeroRegistro, bool> nuevos;
      // Nets the changes by centre before any centre is written, so a centre on several lines is
      // read and written once. A stored line of 10 at 500 and a new one of 12 at 500 give -5000 +
      // 6000 = 1000 in value and -10 + 12 = 2 in quantity. Lines with a blank or unknown code add
      // nothing.
      auto Sumar = [&](const std::string& reg, double signo, bool marcar) {
        for (int i = 1; i <= RegContrato::Renglones; ++i) {
          const LineaDocumentoPago l = LeerLineaPago(reg, i);
          if (l.Codigo.empty()) continue;
          const NumeroRegistro n = BuscarCodigoAlmacen(rutaCentros, l.Codigo);
          if (n <= 0) continue;
          const double q = ValorCelda(l.Cantidad);
          auto& par = cambios[n];
          // Rounded line by line, the same way for both versions, so an unchanged line nets to
          // zero.
          par.first += signo * RedondearDinero(q * ValorCelda(l.ValorUnitario));
          par.second += signo * q;
          // Set for centres of the new version alone; one that appears just in the stored lines
          // has its totals lowered but its mark left as it is.
          if (marcar) nuevos[n] = true;
        }
      };
      if (!anterior.empty()) Sumar(anterior, -1, false);
      Sumar(c.Registro, 1, true);
      std::string cen;
      for (const auto& [n, par] : cambios) {
        // The number comes from a code lookup, so it is checked against the file's real length
        // before reading.
        if (n > centros.NumRegistros()) continue;
        centros.Leer(n, &cen);
        const double valor = ConvertirEnNumero(LeerCampo(cen, campoValor)) + par.first;
        const double cantidad = ConvertirEnNumero(LeerCampo(cen, campoCantidad)) + par.second;
        FijarNumeroCampo(cen, campoValor, valor, true);
        FijarNumeroCampo(cen, campoCantidad, cantidad, true);
        if (nuevos.count(n)) FijarByte(cen, RegCentro::PosMarcaEnUso, 'M');
        centros.Escribir(n, cen);
      }
      if (!anterior.empty()) res.AlmacenModificado = true;
      // Pushed once per contract, in list order, so that index i matches contratos[i] after the
      // commit.
      anteriores.push_back(std::move(anterior));
    }
    // A stored contract written again, or renumbered contracts, call for a rebuild; the
    // mark is stored with the save.
    if ((res.AlmacenModificado || !pares.empty()) && !GrabarMarcaReconstruccion(tx, -1))
      throw ErrorTablaRegistros{tx.Resultado().Motivo};
  } catch (const ErrorTablaRegistros& e) {
    // A failed transaction already names its file and reason. Otherwise the error arose here, such
    // as a number out of range, and the result is filled in with the contracts file.
    if (!tx.Resultado().Correcto) {
      res.Transaccion = tx.Resultado();
    } else {
      res.Transaccion.Correcto = false;
      res.Transaccion.Archivo = ruta;
      res.Transaccion.Motivo = e.mensaje;
    }
    tx.Descartar();
    return res;
  }
  if (!tx.Confirmar()) {
    res.Transaccion = tx.Resultado();
    return res;
  }
  // New concept names join the store's list of indirect items.
  for (size_t i = 0; i < contratos.size(); ++i)
    for (int k = RegContrato::ConceptoDescuento1; k <= RegContrato::ConceptoDescuento8; k += 2) {
      // Names sit in every other field, hence the step of 2. Comparing with the stored version
      // leaves out names that the save did not change.
      const std::string nombre = CampoContrato(contratos[i].Registro, k);
      if (nombre != CampoContrato(anteriores[i], k)) AgregarIndirecto(nombre);
    }
  return res;
}


// Both payment files are read from end to end, and annulled payments are repriced like the others.
// *cuantos is set after a successful commit and left untouched on failure.
ResultadoGrabacion ActualizarPreciosPagos(const std::string& contrato, int* cuantos) {
  ResultadoGrabacion res;
  int n = 0;
  const std::string codigo = CampoContrato(contrato, RegContrato::Codigo);
  TransaccionAlmacen tx(BaseAlmacenActual());
  const QString rutas[2] = {RutasAlmacen().RutaPagosGenerales, RutasAlmacen().RutaPagosMO};
  QString actual;
  try {
    for (const QString& ruta : rutas) {
      actual = ruta;
      TablaRegistros pagos;
      pagos.Preparar(ruta, RegPago::Largo);
      pagos.UsarTransaccion(&tx);
      std::string pago;
      for (int64_t r = 1; r <= pagos.NumRegistros(); ++r) {
        pagos.Leer(r, &pago);
        if (CampoPago(pago, RegPago::Contrato) != codigo) continue;
        bool cambio = false;
        for (int i = 1; i <= RegContrato::Renglones; ++i) {
          const LineaDocumentoPago lc = LeerLineaPago(contrato, i);
          for (int j = 1; j <= RegPago::Renglones; ++j) {
            LineaDocumentoPago lp = LeerLineaPago(pago, j);
            if (lp.Codigo != lc.Codigo) continue;
            lp.ValorUnitario = lc.ValorUnitario;
            FijarLineaPago(pago, j, lp);
            cambio = true;
          }
        }
        if (!cambio) continue;
        // Its totals follow the new prices.
        double nominal = 0;
        // Adds up all the payment's lines, not just the repriced ones, since the total replaces
        // the stored one.
        for (int j = 1; j <= RegPago::Renglones; ++j) {
          const LineaDocumentoPago lp = LeerLineaPago(pago, j);
          if (!lp.Codigo.empty()) nominal += RedondearDinero(ValorCelda(lp.Cantidad) * ValorCelda(lp.ValorUnitario));
        }
        ImportesConceptos imp;
        const DatosCabecera& cab = CabeceraAlmacen();
        CalcularImportesConceptos(imp, nominal, pago, TipoRegistro::Pago, cab.AmortizacionCostoTotal, cab.RetegarantiaCostoTotal,
                                  Config().DecimalesDinero);
        // The eight amounts, indexed from 1, are added with their own sign: a nominal of 1000 with
        // amounts of -50 and -20 gives a net of 930.
        double neto = nominal;
        for (int k = 1; k <= 8; ++k) neto += imp.Valores[size_t(k)];
        FijarNumeroCampo(pago, Diseno(TipoRegistro::Pago).Campo(RegPago::TotalNominal), nominal);
        FijarNumeroCampo(pago, Diseno(TipoRegistro::Pago).Campo(RegPago::TotalNeto), neto);
        pagos.Escribir(r, pago);
        ++n;
      }
    }
    if (n > 0 && !GrabarMarcaReconstruccion(tx, -1)) throw ErrorTablaRegistros{tx.Resultado().Motivo};
  } catch (const ErrorTablaRegistros& e) {
    res.Transaccion = tx.Resultado();
    // `actual` tells which of the two files was being worked on when the error did not come from
    // the transaction.
    if (res.Transaccion.Correcto) res.Transaccion = {false, actual, e.mensaje};
    tx.Descartar();
    return res;
  }
  if (!tx.Confirmar()) {
    res.Transaccion = tx.Resultado();
    return res;
  }
  if (cuantos) *cuantos = n;
  res.AlmacenModificado = n > 0;
  return res;
}

namespace {
QString RutaPlantillasObraDe(const QString& base) {
  return base.isEmpty() ? RutasAlmacen().RutaPlantillasObra : ResolverNombre(base + QStringLiteral(".PLO"));
}
}  // namespace

// Reads the catalogue from the start and returns the first match. An unreadable record ends the
// search with 0, and *codigo is not touched unless a template is found.
int64_t BuscarPlantillaObra(const QString& nombre, std::string* codigo, const QString& base) {
  const QString ruta = RutaPlantillasObraDe(base);
  const int64_t total = ContarRegistrosContrato(ruta);
  const std::string buscado = ACp1252(nombre.trimmed());
  std::string reg;
  for (int64_t n = 1; n <= total; ++n) {
    if (!LeerRegistro(ruta, RegContrato::Largo, n, &reg)) break;
    if (CompararSinMayusculas(CampoContrato(reg, RegContrato::Observaciones), buscado) == 0) {
      if (codigo) *codigo = CampoContrato(reg, RegContrato::Codigo);
      return n;
    }
  }
  return 0;
}

// `contrato` is taken by value, so the code, name and blank mark set here do not reach the
// caller's record.
bool GrabarPlantillaObraEn(int64_t n, const std::string& codigo, const QString& nombre, std::string contrato,
                           const QString& base, ResultadoTransaccion* resultado) {
  const QString ruta = RutaPlantillasObraDe(base);
  contrato.resize(size_t(RegContrato::Largo), ' ');
  FijarCampoContrato(contrato, RegContrato::Codigo, codigo);
  FijarCampoContrato(contrato, RegContrato::Observaciones, ACp1252(nombre.trimmed()));
  FijarByte(contrato, RegContrato::PosMarca, ' ');
  TransaccionAlmacen tx(base.isEmpty() ? BaseTransaccionAlmacen() : base);
  // Positions count from 1: with records of 14014 bytes, template 3 starts at offset 28028.
  tx.Escribir(ResolverNombre(ruta), (n - 1) * RegContrato::Largo, contrato);
  if (!tx.Confirmar()) {
    if (resultado) *resultado = tx.Resultado();
    return false;
  }
  if (resultado) *resultado = {};
  // The index in memory belongs to the open store. It is updated after the commit, so a failed
  // write leaves it as it was.
  if (!base.isEmpty()) return true;
  IndiceGrabarCodigo(&IndicesAlmacen().IndicePlantillasObra, n, codigo);
  IndicesAlmacen().IndicePlantillasObra.AnotarHuella(ruta);
  return true;
}

// Blanking must come last, because the copied lines bring the template's own executed quantities
// with them.
void CargarLineasPlantilla(std::string& contrato, const std::string& plantilla) {
  for (int i = 1; i <= RegContrato::Renglones; ++i) FijarLineaPago(contrato, i, LeerLineaPago(plantilla, i));
  BlanquearCamposDePagos(contrato);
}

}  // namespace velmara
