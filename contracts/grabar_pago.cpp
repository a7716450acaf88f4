#include "contracts/grabar_pago.h"

#include "contracts/pagos.h"
#include "contracts/registros_contrato.h"
#include "kernel/listas.h"
#include "kernel/rutas.h"

namespace velmara {

QString RutaPagosTipo(int tipoPago) {
  if (tipoPago == TipoPagoGeneral) return RutasAlmacen().RutaPagosGenerales;
  if (tipoPago == TipoPagoManoObra) return RutasAlmacen().RutaPagosMO;
  return {};
}

ResultadoGrabacion GrabarPagoTransaccion(int tipoPago, int64_t numero, std::string& pago,
                                         const IndicesImputacion& indices) {
  ResultadoGrabacion res;
  const QString ruta = RutaPagosTipo(tipoPago);
  TransaccionAlmacen tx(BaseAlmacenActual());
  ContextoImputacion ctx;
  TablaRegistros pagos;
  PrepararGrabacion(ctx, tx, indices, pagos, ruta, RegPago::Largo);
  std::string anterior;
  try {
    if (ruta.isEmpty()) throw ErrorArchivoImputacion{QStringLiteral("Tipo de pago no válido.")};
    pago.resize(size_t(RegPago::Largo), ' ');
    const int64_t total = pagos.NumRegistros();
    if (numero < 1 || numero > total + 1)
      throw ErrorArchivoImputacion{QStringLiteral("Registro %1 fuera del archivo.").arg(numero)};
    const bool nuevo = numero > total;
    if (nuevo) anterior = NuevoRegistroContrato();
    else pagos.Leer(numero, &anterior);

    pagos.Escribir(numero, pago);
    // The centres of the lines are marked as used.
    std::string cen;
    for (int k = 1; k <= RegPago::Renglones; ++k) {
      const std::string_view centro = RecortarEspacios(LeerCampo(pago, Diseno(TipoRegistro::Pago).CampoRenglon(k, RegPago::RenglonCentro)));
      if (centro.empty()) continue;
      const NumeroRegistro n = ctx.Buscar(indices.DeCentros(), centro, -1);
      if (n <= 0 || n > ctx.Centros.NumRegistros()) continue;
      ctx.Centros.Leer(n, &cen);
      FijarByte(cen, RegCentro::PosMarcaEnUso, 'M');
      ctx.Centros.Escribir(n, cen);
    }
    if (!ReimputarPago(nuevo ? nullptr : &anterior, pago, tipoPago, ctx)) throw ErrorArchivoImputacion{ctx.Error};
    res.RegistroCambiado = !PagoAnulado(pago);
    if (!nuevo) res.AlmacenModificado = true;
  } catch (const ErrorArchivoImputacion& e) {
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
  const std::string frente = CampoPago(pago, RegPago::Frente);
  if (frente != CampoPago(anterior, RegPago::Frente)) AgregarFrente(frente);
  return res;
}

ResultadoGrabacion GrabarPagoTransaccion(int tipoPago, int64_t numero, std::string& pago) {
  IndicesImputacion indices;
  indices.UsarIndicesAlmacen();
  return GrabarPagoTransaccion(tipoPago, numero, pago, indices);
}

}  // namespace velmara
