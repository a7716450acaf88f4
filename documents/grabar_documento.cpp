#include "documents/grabar_documento.h"

#include <algorithm>

#include "documents/imputacion.h"
#include "documents/reconstruccion.h"
#include "documents/registros_documento.h"
#include "kernel/archivos.h"
#include "kernel/bitacora.h"
#include "kernel/cabecera.h"
#include "kernel/listas.h"
#include "kernel/rutas.h"

namespace velmara {

void AnotarFallo(ResultadoGrabacion& res, const TransaccionAlmacen& tx, const QString& archivo, const QString& texto) {
  if (!tx.Resultado().Correcto) {
    res.Transaccion = tx.Resultado();
  } else {
    res.Transaccion.Correcto = false;
    res.Transaccion.Archivo = archivo;
    res.Transaccion.Motivo = texto;
  }
}

bool DocumentoAnulado(std::string_view registro) {
  return LeerByte(registro, InicioCamposDocumento(RegDocumento::Anulado)) == 'X';
}

bool ReimputarDocumento(const std::string* anterior, std::string& nuevo, int tipo, ContextoImputacion& ctx,
                        bool* cambiado) {
  if (cambiado) *cambiado = false;
  ctx.Error.clear();
  ctx.ErrorValor = false;
  if (anterior && !DocumentoAnulado(*anterior)) {
    std::string viejo = *anterior;  // the costs the reversal writes into it are not kept
    ImputarDocumento(viejo, ModoReversar, tipo, ctx);
    if (!ctx.Error.isEmpty()) return false;
  }
  if (!DocumentoAnulado(nuevo)) {
    bool escrito = ImputarDocumento(nuevo, ModoAplicar, tipo, ctx);
    if (!ctx.Error.isEmpty()) return false;
    if (tipo == DocSalidas || tipo == DocTraslados) {
      // An exit's or a transfer's totals are those of its lines at cost, as the rebuild
      // writes them (the window totalled a transfer at the last entry prices).
      const std::string antes = nuevo;
      RecalcularTotalesSalida(nuevo, ctx.DecimalesDinero);
      escrito = escrito || nuevo != antes;
    }
    if (cambiado) *cambiado = escrito;
  }
  return true;
}

bool ReimputarDocumento(const std::string* anterior, std::string& nuevo, int tipo, const IndicesImputacion& indices,
                        QString* error, bool* cambiado) {
  return ImputarConContexto(&indices, error, [&](ContextoImputacion& ctx) {
    return ReimputarDocumento(anterior, nuevo, tipo, ctx, cambiado);
  });
}

QString RutaDocumentosTipo(int tipo) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  switch (tipo) {
    case DocSolicitudes: return r.RutaSolicitudes;
    case DocOrdenes: return r.RutaOrdenes;
    case DocIngresos: return r.RutaIngresos;
    case DocEntradas: return r.RutaEntradas;
    case DocSalidas: return r.RutaSalidas;
    case DocTraslados: return r.RutaTraslados;
    default: return {};
  }
}

QString BaseAlmacenActual() { return QuitarExtension(RutasAlmacen().RutaPrincipal); }

namespace {

// The insumos of the lines are marked as touched by a save. Their prices are posting's
// alone (incomes and entries, by date), so that a save and a rebuild leave the same
// price: an exit's line holds the net price, a requisition's or an order's a quote.
// An entry of equipment the stock does not cover calls for a rebuild.
// Calls hacer(line, insumo record number) for each line whose insumo is in the store.
template <typename F>
void ParaCadaInsumoDeLineas(const std::string& imagen, ContextoImputacion& ctx, F hacer) {
  for (int i = 1; i <= RegDocumento::Renglones; ++i) {
    const std::string_view codigo = RecortarEspacios(LeerCampo(imagen, CampoRenglonDocumento(i, RegDocumento::RenglonInsumo)));
    if (codigo.empty()) continue;
    const NumeroRegistro n = ctx.Buscar(ctx.Indices->DeInsumos(), codigo, -1);
    if (n <= 0 || n > ctx.Insumos.NumRegistros()) continue;
    hacer(i, n);
  }
}

void MarcarInsumos(const std::string& imagen, int tipo, ContextoImputacion& ctx, ResultadoGrabacion& res) {
  if (!ctx.Indices) return;
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  std::string r;
  ParaCadaInsumoDeLineas(imagen, ctx, [&](int i, NumeroRegistro n) {
    ctx.Insumos.Leer(n, &r);
    FijarByte(r, RegInsumo::PosMarcaEnUso, 'M');
    ctx.Insumos.Escribir(n, r);
    const double q = LeerNumeroCampo(imagen, CampoRenglonDocumento(i, RegDocumento::RenglonCantidad));
    const double s = LeerNumeroCampo(r, di.Campo(RegInsumo::Saldo));
    if (tipo == DocEntradas && RecortarEspacios(LeerCampo(r, di.Campo(RegInsumo::Grupo))) == "EQU" && s - q < 0)
      res.AlmacenModificado = true;
  });
}

// Goods exits list the insumos of their lines that the save left below their critical
// balance while the work still needs more than what is left: read once posted, as they
// stand now, whether the exit is new or saved again. An annulled version takes nothing
// out of the stock (annulling an exit puts its quantities back), so it lists none.
void AnotarInsumosCriticos(const std::string& imagen, int tipo, ContextoImputacion& ctx, ResultadoGrabacion& res) {
  if (tipo != DocSalidas || !ctx.Indices || DocumentoAnulado(imagen)) return;
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  std::vector<NumeroRegistro> vistos;  // an insumo on several lines is listed once
  std::string r;
  ParaCadaInsumoDeLineas(imagen, ctx, [&](int, NumeroRegistro n) {
    if (std::find(vistos.begin(), vistos.end(), n) != vistos.end()) return;
    vistos.push_back(n);
    ctx.Insumos.Leer(n, &r);
    const double s = LeerNumeroCampo(r, di.Campo(RegInsumo::Saldo));
    const double x = LeerNumeroCampo(r, di.Campo(RegInsumo::Salidas));
    const double c = LeerNumeroCampo(r, di.Campo(RegInsumo::CantidadObra));
    const double k = LeerNumeroCampo(r, di.Campo(RegInsumo::SaldoCritico));
    if (k > 0 && s < k && c - x > s) {
      res.InsumosCriticos += std::string(LeerCampo(r, di.Campo(RegInsumo::Descripcion)));
      res.InsumosCriticos += '\r';
    }
  });
}

}  // namespace

void PrepararGrabacion(ContextoImputacion& ctx, TransaccionAlmacen& tx, const IndicesImputacion& indices,
                       TablaRegistros& tabla, const QString& ruta, int largo) {
  ctx.Indices = &indices;
  ctx.PrepararArchivos(RutasAlmacen());
  ctx.TomarConfiguracion();
  ctx.UsarTransaccion(&tx);
  tabla.Preparar(ruta, largo);
  tabla.UsarTransaccion(&tx);
}

bool GrabarDocumentosEnTransaccion(TransaccionAlmacen& tx, int tipo, std::vector<DocumentoGrabar>& documentos,
                                   const IndicesImputacion& indices, ResultadoGrabacion& res) {
  const QString ruta = RutaDocumentosTipo(tipo);
  ContextoImputacion ctx;
  TablaRegistros tabla;
  PrepararGrabacion(ctx, tx, indices, tabla, ruta, RegDocumento::Largo);
  const DisenoRegistro& dd = Diseno(TipoRegistro::Documento);
  try {
    if (ruta.isEmpty()) throw ErrorArchivoImputacion{QStringLiteral("Tipo de documento no válido.")};
    for (DocumentoGrabar& doc : documentos) {
      doc.Imagen.resize(size_t(RegDocumento::Largo), ' ');
      const int64_t total = tabla.NumRegistros();
      if (doc.Numero < 1 || doc.Numero > total + 1)
        throw ErrorArchivoImputacion{QStringLiteral("Registro %1 fuera del archivo.").arg(doc.Numero)};
      doc.Nuevo = doc.Numero > total;
      if (doc.Nuevo) doc.Anterior = RegistroEnBlanco(RegDocumento::Largo);
      else tabla.Leer(doc.Numero, &doc.Anterior);
      if (doc.Construir) {
        doc.Imagen = doc.Construir(doc.Anterior);
        doc.Imagen.resize(size_t(RegDocumento::Largo), ' ');
      }

      tabla.Escribir(doc.Numero, doc.Imagen);
      const QString bitacora = RutaBitacoraAlmacen();
      if (!bitacora.isEmpty()) {
        const std::string_view codigo = RecortarEspacios(LeerCampo(doc.Imagen, dd.Campo(RegDocumento::Consecutivo)));
        if (!tx.Anexar(bitacora, LineaDocumentoBitacora(0, codigo, tipo))) throw ErrorArchivoImputacion{};
      }
      MarcarInsumos(doc.Imagen, tipo, ctx, res);

      bool cambiado = false;
      if (!ReimputarDocumento(doc.Nuevo ? nullptr : &doc.Anterior, doc.Imagen, tipo, ctx, &cambiado))
        throw ctx.ErrorAnotado();
      if (!doc.Nuevo) res.AlmacenModificado = true;
      if (cambiado) tabla.Escribir(doc.Numero, doc.Imagen);
      AnotarInsumosCriticos(doc.Imagen, tipo, ctx, res);
      res.RegistroCambiado = res.RegistroCambiado || cambiado;
    }
    // A stored version posted again calls for a rebuild; the mark is stored with the save.
    if (res.AlmacenModificado && !GrabarMarcaReconstruccion(tx, -1)) throw ErrorArchivoImputacion{};
  } catch (const ErrorArchivoImputacion& e) {
    AnotarFallo(res, tx, ruta, e.mensaje);
    return false;
  }
  return true;
}

void AgregarFrentesGrabados(int tipo, const std::vector<DocumentoGrabar>& documentos) {
  // The fronts list follows the exits file (it is rebuilt from it when stale), so it is
  // brought up to date after the save rather than inside it.
  if (tipo != DocSalidas) return;
  const DisenoRegistro& dd = Diseno(TipoRegistro::Documento);
  for (const DocumentoGrabar& doc : documentos) {
    const std::string_view frente = RecortarEspacios(LeerCampo(doc.Imagen, dd.Campo(RegDocumento::Frente)));
    if (frente != RecortarEspacios(LeerCampo(doc.Anterior, dd.Campo(RegDocumento::Frente)))) AgregarFrente(frente);
  }
}

ResultadoGrabacion GrabarDocumentoTransaccion(int tipo, int64_t numero, std::string& imagen,
                                              const IndicesImputacion& indices) {
  ResultadoGrabacion res;
  TransaccionAlmacen tx(BaseAlmacenActual());
  std::vector<DocumentoGrabar> docs(1);
  docs[0].Numero = numero;
  docs[0].Imagen = std::move(imagen);
  const bool ok = GrabarDocumentosEnTransaccion(tx, tipo, docs, indices, res);
  imagen = std::move(docs[0].Imagen);
  if (!ok) {
    tx.Descartar();
    return res;
  }
  if (!tx.Confirmar()) {
    res.Transaccion = tx.Resultado();
    return res;
  }
  docs[0].Imagen = imagen;
  AgregarFrentesGrabados(tipo, docs);
  return res;
}

ResultadoGrabacion GrabarDocumentoTransaccion(int tipo, int64_t numero, std::string& imagen) {
  IndicesImputacion indices;
  indices.UsarIndicesAlmacen();
  return GrabarDocumentoTransaccion(tipo, numero, imagen, indices);
}

}  // namespace velmara
