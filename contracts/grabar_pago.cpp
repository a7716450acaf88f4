/*
 * Saves, posts and removes payments, keeping contracts and cost centres in step with the payment
 * files. The functions taking a TransaccionAlmacen work inside the caller's transaction and leave
 * Confirmar or Descartar to it; the others open and close their own. A ContextoImputacion tied to
 * that transaction carries the posting, and failures travel as ErrorArchivoImputacion to one catch
 * that notes them in the result. When stored payments are posted again, taken back or applied, the
 * rebuild mark is written in the same transaction.
 */
#include "contracts/grabar_pago.h"

#include "contracts/pagos.h"
#include "contracts/registros_contrato.h"
#include "kernel/cabecera.h"
#include "kernel/listas.h"
#include "kernel/rutas.h"

namespace velmara {

// An unknown type gives an empty path, which the writing functions turn into an error.
QString RutaPagosTipo(int tipoPago) {
  if (tipoPago == TipoPagoGeneral) return RutasAlmacen().RutaPagosGenerales;
  if (tipoPago == TipoPagoManoObra) return RutasAlmacen().RutaPagosMO;
  return {};
}

// Fills Nuevo and Anterior of each element, which AgregarFrentesPagos needs later. On false, part
// of the list may already be written into `tx`, so the caller must discard it.
bool GrabarPagosEnTransaccion(TransaccionAlmacen& tx, int tipoPago, std::vector<PagoGrabar>& lista,
                              const IndicesImputacion& indices, ResultadoGrabacion& res) {
  const QString ruta = RutaPagosTipo(tipoPago);
  ContextoImputacion ctx;
  TablaRegistros pagos;
  PrepararGrabacion(ctx, tx, indices, pagos, ruta, RegPago::Largo);
  try {
    // Thrown inside the try so that a bad type is reported the same way as a failed write.
    if (ruta.isEmpty()) throw ErrorArchivoImputacion{QStringLiteral("Tipo de pago no válido.")};
    for (PagoGrabar& p : lista) {
      std::string& pago = p.Registro;
      pago.resize(size_t(RegPago::Largo), ' ');
      const int64_t total = pagos.NumRegistros();
      if (p.Numero < 1 || p.Numero > total + 1)
        throw ErrorArchivoImputacion{QStringLiteral("Registro %1 fuera del archivo.").arg(p.Numero)};
      // Decided before the write, because appending the record raises the count it is compared
      // with.
      p.Nuevo = p.Numero > total;
      // A new payment gets a fresh record here so that AgregarFrentesPagos has something to
      // compare with; the posting is given a null pointer instead, as there is nothing to take
      // back.
      if (p.Nuevo) p.Anterior = NuevoRegistroContrato();
      else pagos.Leer(p.Numero, &p.Anterior);

      pagos.Escribir(p.Numero, pago);
      // The centres of the lines are marked as used.
      std::string cen;
      for (int k = 1; k <= RegPago::Renglones; ++k) {
        const std::string_view centro =
            RecortarEspacios(LeerCampo(pago, Diseno(TipoRegistro::Pago).CampoRenglon(k, RegPago::RenglonCentro)));
        if (centro.empty()) continue;
        const NumeroRegistro n = ctx.Buscar(indices.DeCentros(), centro, -1);
        if (n <= 0 || n > ctx.Centros.NumRegistros()) continue;
        // Goes through ctx.Centros, the posting context's own table, and reads the centre again
        // for each line, so the mark is set on its current record.
        ctx.Centros.Leer(n, &cen);
        FijarByte(cen, RegCentro::PosMarcaEnUso, 'M');
        ctx.Centros.Escribir(n, cen);
      }
      if (!ReimputarPago(p.Nuevo ? nullptr : &p.Anterior, pago, tipoPago, ctx)) throw ctx.ErrorAnotado();
      // Becomes true as soon as one payment of the list is not annulled, and later ones do not
      // reset it.
      res.RegistroCambiado = res.RegistroCambiado || !PagoAnulado(pago);
      if (!p.Nuevo) res.AlmacenModificado = true;
    }
    // A stored payment posted again calls for a rebuild; the mark is stored with the save.
    if (res.AlmacenModificado && !GrabarMarcaReconstruccion(tx, -1)) throw ErrorArchivoImputacion{};
  } catch (const ErrorArchivoImputacion& e) {
    AnotarFallo(res, tx, ruta, e.mensaje);
    return false;
  }
  return true;
}

// Call it after the commit: it relies on Anterior as the save filled it, and offers a Frente to
// the list when it differs from the stored one.
void AgregarFrentesPagos(const std::vector<PagoGrabar>& lista) {
  for (const PagoGrabar& p : lista) {
    const std::string frente = CampoPago(p.Registro, RegPago::Frente);
    if (frente != CampoPago(p.Anterior, RegPago::Frente)) AgregarFrente(frente);
  }
}

ResultadoGrabacion GrabarPagoTransaccion(int tipoPago, int64_t numero, std::string& pago,
                                         const IndicesImputacion& indices) {
  ResultadoGrabacion res;
  TransaccionAlmacen tx(BaseAlmacenActual());
  std::vector<PagoGrabar> lista(1);
  lista[0].Numero = numero;
  lista[0].Registro = std::move(pago);
  const bool ok = GrabarPagosEnTransaccion(tx, tipoPago, lista, indices, res);
  // The record was moved into the list, so it is handed back before the result is tested; the
  // caller has it again on failure too.
  pago = lista[0].Registro;
  if (!ok) {
    tx.Descartar();
    return res;
  }
  if (!tx.Confirmar()) {
    res.Transaccion = tx.Resultado();
    return res;
  }
  AgregarFrentesPagos(lista);
  return res;
}

// `archivo` is the content of a whole payment file. `registro` selects what is examined: -1 all
// records, 0 those marked 'M', any other value that single record. The integer division leaves out
// a partial record at the end: two and a half records count as 2.
bool HayPagosEnUso(std::string_view archivo, int64_t registro) {
  const int64_t total = int64_t(archivo.size()) / RegPago::Largo;
  for (int64_t i = 1; i <= total; ++i) {
    const std::string_view r = archivo.substr(size_t(i - 1) * RegPago::Largo, RegPago::Largo);
    const bool examinado = registro == -1 || (registro == 0 && r[RegPago::PosMarca - 1] == 'M') || registro == i;
    if (examinado && r[RegContrato::PosReferenciaPagos - 1] == 'M') return true;
  }
  return false;
}

// `registro` 0 removes the records marked 'M', a positive number just that one. The kept records
// close up: taking 2 out of 4 turns records 3 and 4 into 2 and 3, so numbers held from before no
// longer apply.
ResultadoGrabacion CompactarArchivoPagos(int tipoPago, int64_t registro, const IndicesImputacion& indices,
                                         int64_t* eliminados) {
  ResultadoGrabacion res;
  if (eliminados) *eliminados = 0;
  const QString ruta = RutaPagosTipo(tipoPago);
  TransaccionAlmacen tx(BaseAlmacenActual());
  ContextoImputacion ctx;
  TablaRegistros pagos;
  PrepararGrabacion(ctx, tx, indices, pagos, ruta, RegPago::Largo);
  int64_t quitados = 0;
  try {
    if (ruta.isEmpty()) throw ErrorArchivoImputacion{QStringLiteral("Tipo de pago no válido.")};
    const int64_t total = pagos.NumRegistros();
    std::string conservados, r;
    conservados.reserve(size_t(total) * RegPago::Largo);
    // Whole copies are kept, because the postings are taken back after the file has been replaced.
    std::vector<std::string> retirados;
    for (int64_t i = 1; i <= total; ++i) {
      pagos.Leer(i, &r);
      r.resize(size_t(RegPago::Largo), ' ');
      const bool quitar = registro == 0 ? r[RegPago::PosMarca - 1] == 'M' : i == registro;
      if (quitar) retirados.push_back(r);
      else conservados += r;
    }
    quitados = int64_t(retirados.size());
    // With nothing to remove the file is not rewritten.
    if (quitados > 0) {
      // A partial record at the end (a file cut short) stays there, as in the other
      // compactions: it is not the compaction's to drop.
      if (const int64_t largo = tx.Largo(ruta); largo > total * RegPago::Largo) {
        std::string cola;
        if (!tx.Leer(ruta, total * RegPago::Largo, size_t(largo - total * RegPago::Largo), &cola))
          throw ErrorArchivoImputacion{};
        conservados += cola;
      }
      if (!tx.Reemplazar(ruta, std::move(conservados))) throw ErrorArchivoImputacion{};
      // An annulled payment was taken back when it was annulled.
      for (std::string& p : retirados) {
        if (PagoAnulado(p)) continue;
        // -1 takes the payment's posting back. If the removed payments were all annulled,
        // AlmacenModificado stays false and no rebuild mark is written.
        if (!AplicarPagoContrato(p, -1, tipoPago, ctx)) throw ctx.ErrorAnotado();
        res.AlmacenModificado = true;
      }
    }
    if (res.AlmacenModificado && !GrabarMarcaReconstruccion(tx, -1)) throw ErrorArchivoImputacion{};
  } catch (const ErrorArchivoImputacion& e) {
    AnotarFallo(res, tx, ruta, e.mensaje);
    tx.Descartar();
    return res;
  }
  if (!tx.Confirmar()) {
    res.Transaccion = tx.Resultado();
    return res;
  }
  // Reported after the commit; on failure it keeps the 0 set at the start.
  if (eliminados) *eliminados = quitados;
  return res;
}

// Posts payments that are already in the file, by record number. The numbers are not checked
// against the count here, so they must belong to existing records.
bool AplicarPagosEnTransaccion(TransaccionAlmacen& tx, int tipoPago, const std::vector<int64_t>& numeros,
                               const IndicesImputacion& indices, ResultadoGrabacion& res) {
  const QString ruta = RutaPagosTipo(tipoPago);
  ContextoImputacion ctx;
  TablaRegistros pagos;
  PrepararGrabacion(ctx, tx, indices, pagos, ruta, RegPago::Largo);
  try {
    if (ruta.isEmpty()) throw ErrorArchivoImputacion{QStringLiteral("Tipo de pago no válido.")};
    std::string pago;
    for (int64_t n : numeros) {
      pagos.Leer(n, &pago);
      pago.resize(size_t(RegPago::Largo), ' ');
      if (PagoAnulado(pago)) continue;
      // The record stays as written: the posting's "Total Neto" is its copy's only.
      if (!AplicarPagoContrato(pago, 0, tipoPago, ctx)) throw ctx.ErrorAnotado();
      res.AlmacenModificado = true;
    }
    if (res.AlmacenModificado && !GrabarMarcaReconstruccion(tx, -1)) throw ErrorArchivoImputacion{};
  } catch (const ErrorArchivoImputacion& e) {
    AnotarFallo(res, tx, ruta, e.mensaje);
    return false;
  }
  return true;
}

// For callers without indices of their own: works with those of the open store.
ResultadoGrabacion GrabarPagoTransaccion(int tipoPago, int64_t numero, std::string& pago) {
  IndicesImputacion indices;
  indices.UsarIndicesAlmacen();
  return GrabarPagoTransaccion(tipoPago, numero, pago, indices);
}

}  // namespace velmara
