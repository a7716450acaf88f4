/*
 * Decides whether a document row may be stored, and builds the record it becomes. ValidarDocumento
 * runs the check of each visible column, which hands the cells of the lines to ValidarRenglon, and
 * then ValidarCantidadesMatriz compares quantities and prices with the budget, the base document
 * and the stock. The column checks work on the row in place: they may blank or propose cells as
 * well as refuse them. Two flags steer them: mostrar lets a refusal be told, and ofrecer marks a
 * cell the user has just left, where values are proposed, totals renewed and a missing master
 * offered for creation. Codes are looked up in the store's indexes, and messages and questions go
 * through the context's box.
 */
#include "documents/validar_documento.h"

#include <QFileInfo>
#include <map>

#include "documents/celdas_documento.h"
#include "documents/contexto_imputacion.h"
#include "documents/envio_documento.h"
#include "documents/grabar_documento.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "kernel/fechas.h"
#include "kernel/indices_almacen.h"
#include "kernel/maestros_otro_almacen.h"
#include "kernel/numeros.h"
#include "kernel/permisos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"

namespace velmara {
namespace {

std::string Recortado(std::string_view s) { return std::string(RecortarEspacios(s)); }
QString Q(std::string_view s) { return DeCp1252(s); }

// Columns count from 1 while the row's vector counts from 0. A column outside the row reads as
// empty, so a short row needs no check by the caller.
std::string Celda(const FilaDocumento& fila, int c) {
  return c >= 1 && size_t(c) <= fila.size() ? Recortado(fila[size_t(c - 1)]) : std::string();
}
// A write outside the row is dropped without notice. Characters that cannot be printed are
// replaced here, so what the checks put in a cell can go into a record.
void Fijar(FilaDocumento& fila, int c, const std::string& valor) {
  if (c >= 1 && size_t(c) <= fila.size()) fila[size_t(c - 1)] = ReemplazarCaracteresNoImprimibles(valor);
}
// The cell as its column's format shows it, or the bare trimmed text when there is no column table
// or the table is too short. With a table, c must be 1 or more, since only the upper end is
// tested.
std::string Texto(const FilaDocumento& fila, int c, const ContextoDocumento& ctx) {
  if (!ctx.Columnas || size_t(c) > ctx.Columnas->size()) return Celda(fila, c);
  return TextoCeldaDocumento(Celda(fila, c), (*ctx.Columnas)[size_t(c - 1)].Formato);
}
double Valor(const FilaDocumento& fila, int c, const ContextoDocumento& ctx) {
  return ValorNumericoDocumento(Texto(fila, c, ctx));
}

// What the checks tell or ask goes through the window's box (ctx.Avisar); without one
// nothing is shown and a question is answered No.
int Avisar(const ContextoDocumento& ctx, const QString& texto, int estilo, const QString& titulo = {}) {
  return ctx.Avisar ? ctx.Avisar(Aviso{texto, estilo, titulo}) : RespNo;
}
// The result is false whether or not anything is shown, so a check can refuse and tell why in one
// return statement.
bool Mostrar(const ContextoDocumento& ctx, bool mostrar, const QString& texto, int icono = Msg::Exclamacion) {
  if (mostrar) Avisar(ctx, texto, icono);
  return false;
}

// Whether the row's version is annulled, as posting reads the record it becomes: the
// field's first character.
bool FilaAnulada(const FilaDocumento& fila) {
  const std::string anulado = Celda(fila, RegDocumento::Anulado);
  return !anulado.empty() && anulado[0] == 'X';
}
// Whether the row's stored version is annulled (a new document has none).
bool AlmacenadoAnulado(const ContextoDocumento& ctx) {
  if (!ctx.LeerAlmacenado) return false;
  const std::string r = ctx.LeerAlmacenado();
  return !r.empty() && DocumentoAnulado(r);
}

// The insumo's record (empty when the code is not in the store, or when its record could
// not be read: *error then says why).
std::string LeerInsumo(const std::string& codigo, QString* error = nullptr) {
  // An empty or unknown code gives 0 and leaves *error untouched. That is how a caller tells a
  // missing insumo (empty record, empty error) from one whose record failed to read.
  const NumeroRegistro n = codigo.empty() ? 0 : IndiceBuscarCodigo(IndicesAlmacen().IndiceInsumos, codigo);
  std::string r;
  if (n <= 0) return {};
  QString motivo;
  if (!LeerRegistro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, n, &r, &motivo)) {
    if (error) *error = motivo.isEmpty() ? QStringLiteral("No fue posible leer el insumo.") : motivo;
    return {};
  }
  return r;
}
std::string CampoInsumo(const std::string& r, int k) { return Recortado(LeerCampo(r, Diseno(TipoRegistro::Insumo).Campo(k))); }
double NumeroInsumo(const std::string& r, int k) { return ValorNumerico(CampoInsumo(r, k)); }

// The proposed unit value of a line: the gross price for requisitions, orders and
// entries, the net price for exits and transfers.
std::string PrecioPropuesto(const std::string& insumo, int tipo) {
  return CampoInsumo(insumo, tipo == DocSalidas || tipo == DocTraslados ? RegInsumo::PrecioNeto : RegInsumo::PrecioBruto);
}
// A rate of zero or less gives an empty text, so the tax cell stays blank instead of showing a
// zero percentage.
std::string ImpuestoVigente() {
  const double iva = Config().IVAVigente;
  return iva > 0 ? TextoDecimalCorto(iva) + "%" : std::string();
}

// Turns each state of the chosen path into its refusal, and only Valido passes. The path is
// trimmed first, so a cell of blanks counts as no store given.
bool ValidarAlmacenDestino(const std::string& texto, bool mostrar, const ContextoDocumento& ctx) {
  const QString ruta = Q(texto).trimmed();
  switch (RevisarAlmacenDestino(ruta)) {
    case EstadoDestino::Valido: return true;
    case EstadoDestino::Vacio: return Mostrar(ctx, mostrar, QStringLiteral("Debe indicar un Almacén destino del traslado"));
    case EstadoDestino::EnUso: return Mostrar(ctx, mostrar, QStringLiteral("No puede hacer un Traslado al Almacén en uso"));
    case EstadoDestino::NoEncontrado:
      return Mostrar(ctx, mostrar, QStringLiteral("El Almacén [") + ruta + QStringLiteral("] no se encontró"));
    case EstadoDestino::OtraVersion:
      return Mostrar(ctx, mostrar, QStringLiteral("El Almacén [") + ruta +
                                  QStringLiteral("] corresponde a otra versión de VELMARA.No es posible realizar el Traslado,"));
  }
  return false;
}

// Whether a record of that master area may be created from a document: the area's
// "Acceso general" first (an operator barred from the area is offered nothing), then
// "Crear nuevos".
bool PuedeCrearMaestro(int area) { return TieneDerecho(area, DerechoAccesoGeneral) && TieneDerecho(area, DerechoCrear); }

// The rights area of a document kind is its number plus one, as ValidarCantidadesMatriz also
// computes it.
bool PuedeVerPrecios(int tipo) { return TieneDerecho(tipo + 1, DerechoModificarPrecios); }

// Checks one cell of a line according to its field. The insumo (field 1) carries most of the work,
// as it fills or clears its neighbours; field 4 is checked when it holds a cost centre; the other
// cells only have to belong to a line with an insumo.
bool ValidarRenglon(FilaDocumento& fila, int c, bool mostrar, bool ofrecer, const ContextoDocumento& ctx) {
  const int tipo = ctx.Opciones.Tipo;
  const int k = RenglonDeColumna(c), f = CampoDeColumna(c);
  const int cIns = ColumnaRenglon(k, 1), cCant = ColumnaRenglon(k, 2), cValor = ColumnaRenglon(k, 3),
            cCuarto = ColumnaRenglon(k, 4), cQuinto = ColumnaRenglon(k, 5);
  const std::string ins = Celda(fila, cIns);
  bool ok = true;
  // Totals are renewed only when the user leaves a cell. The check of the whole document passes
  // ofrecer as false and so judges the totals as they stand in the row.
  auto Totales = [&] {
    if (ofrecer) ActualizarTotalesDocumento(fila, ctx);
  };
  if (f == 1) {
    std::string cant = Celda(fila, cCant), valor = Celda(fila, cValor), quinto = Celda(fila, cQuinto);
    QString error;
    const std::string r = ins.empty() ? std::string() : LeerInsumo(ins, &error);
    if (ins.empty()) {
      // A line that lost its insumo must not keep a quantity or amounts that belong to nothing, as
      // they would still be stored with the row.
      cant.clear();
      valor.clear();
      quinto.clear();
    } else if (!error.isEmpty()) {
      // An insumo of the store that could not be read is no missing one: nothing to create.
      ok = Mostrar(ctx, true, error);
    } else if (!r.empty()) {
      // Proposals fill only cells whose value is zero, so a price or tax the user typed is kept.
      // They are made before the price check below, which therefore judges the proposed price: an
      // order's insumo with a gross price of its own is not refused for an empty price cell.
      if (ofrecer) {
        if ((tipo == DocOrdenes || tipo == DocEntradas) && ValorNumericoDocumento(quinto) == 0) quinto = ImpuestoVigente();
        if (ValorNumericoDocumento(valor) == 0) valor = PrecioPropuesto(r, tipo);
      }
      // Only orders and entries must have a price, and a missing price is reported before a
      // missing quantity. Requisitions, incomes, exits and transfers need only the quantity.
      if ((tipo == DocOrdenes || tipo == DocEntradas) && ValorNumericoDocumento(valor) == 0)
        ok = Mostrar(ctx, mostrar, QStringLiteral("El insumo [") + Q(ins) + QStringLiteral("] no tiene precio."));
      else if (ValorNumericoDocumento(cant) == 0)
        ok = Mostrar(ctx, mostrar, QStringLiteral("Al insumo [") + Q(ins) + QStringLiteral("] no se le ha asignado cantidad."));
    } else {
      const QString mensaje = QStringLiteral("El insumo [") + Q(ins) + QStringLiteral("] no existe.");
      ok = false;
      // With mostrar set, or for a user who may not create insumos, the code is refused and its
      // quantity and price cleared, while the code itself stays in the cell to be corrected.
      // Otherwise creation is offered, but only if the cell was just left and the context can open
      // the master window.
      if (mostrar || !PuedeCrearMaestro(AreaInsumos)) {
        Mostrar(ctx, mostrar, mensaje);
        cant.clear();
        valor.clear();
      } else if (ofrecer && ctx.CrearMaestro) {
        if (ctx.UbicarCaja) ctx.UbicarCaja();
        const bool si = Avisar(ctx, mensaje + QStringLiteral("\n\nDesea crearlo?"), Msg::SiNo | Msg::Pregunta,
                               QStringLiteral("Crear Insumo")) == RespSi;
        // The insumo is read again under the code typed in the cell, not by the number returned. A
        // record added under another code therefore counts as none, and the cell is blanked below.
        const std::string nuevo = si && ctx.CrearMaestro(1, ins) > 0 ? LeerInsumo(ins) : std::string();
        if (!nuevo.empty()) {
          ok = true;
          // A new insumo brings its own price and tax, which replace whatever the line had, unlike
          // the proposals for an existing one.
          valor = PrecioPropuesto(nuevo, tipo);
          if (tipo == DocOrdenes || tipo == DocEntradas) quinto = ImpuestoVigente();
        } else {
          Fijar(fila, cIns, "");
        }
      }
    }
    Fijar(fila, cCant, cant);
    // A user without the right to prices gets the quantity written back but neither price nor tax,
    // so no proposed amount reaches cells that user may not handle.
    if (PuedeVerPrecios(tipo)) {
      Fijar(fila, cValor, valor);
      Fijar(fila, cQuinto, quinto);
    }
    Totales();
    return ok;
  }
  // Only where the options say the fourth field is a centre; for other kinds the cell falls
  // through to the general rule at the end.
  if (f == 4 && ctx.Opciones.CuartoEsCentro()) {
    const std::string centro = Celda(fila, cCuarto);
    if (!centro.empty() && IndiceBuscarCodigo(IndicesAlmacen().IndiceCentros, centro) <= 0)
      return Mostrar(ctx, mostrar, QStringLiteral("El centro de costos [") + Q(centro) + QStringLiteral("] no existe"));
    // A centre is required only on a line that has an insumo, so the unused lines of the card pass
    // with both cells empty.
    if (centro.empty() && !ins.empty())
      return Mostrar(ctx, mostrar, QStringLiteral("Debe indicar un Centro de Costos para el insumo [") + Q(ins) +
                                  QStringLiteral("].\n\n"));
    return true;
  }
  // Without an insumo the cell just typed is blanked rather than refused, so stray figures never
  // enter the totals computed next.
  if (ins.empty()) Fijar(fila, c, "");
  Totales();
  return true;
}

}  // namespace

// Computes the totals from the lines and writes the four texts into consecutive cells from
// Subtotal on. Without the column table nothing is computed and the cells keep their old text.
void ActualizarTotalesDocumento(FilaDocumento& fila, const ContextoDocumento& ctx) {
  if (!ctx.Columnas) return;
  const TotalesDocumento t =
      CalcularTotalesDocumento(fila, *ctx.Columnas, ctx.Opciones.CuartoEsCentro(), Config().DecimalesDinero);
  std::string textos[4];
  TextosTotalesDocumento(t, textos);
  for (int i = 0; i < 4; ++i) Fijar(fila, RegDocumento::Subtotal + i, textos[i]);
}

// Checks one column, header or line, and returns true when it may stay as it is. A column with no
// rule of its own passes.
bool ValidarCampoDocumento(FilaDocumento& fila, int c, bool mostrar, bool ofrecer, const ContextoDocumento& ctx) {
  const int tipo = ctx.Opciones.Tipo;
  // In the table view (Modo 0) the cells of the lines are accepted unchecked; only the header
  // columns are judged there.
  if (c >= PrimeraColumnaRenglon) return ctx.Modo == 0 || ValidarRenglon(fila, c, mostrar, ofrecer, ctx);
  const std::string t = Celda(fila, c);
  switch (c) {
    case RegDocumento::ProveedorEmpleado: {
      // The same column holds an employee for requisitions, incomes, exits and transfers, and a
      // supplier for orders and entries, so the kind chooses the index, the wording and the master
      // window.
      const bool empleado = tipo == DocSolicitudes || tipo == DocIngresos || tipo == DocSalidas || tipo == DocTraslados;
      if (!empleado && tipo != DocOrdenes && tipo != DocEntradas) return true;
      const IndiceCodigos& ind = empleado ? IndicesAlmacen().IndiceEmpleados : IndicesAlmacen().IndiceProveedores;
      // An empty code is not excused: it fails here like an unknown one and is reported as not
      // existing.
      if (!t.empty() && IndiceBuscarCodigo(ind, t) > 0) return true;
      const QString mensaje = (empleado ? QStringLiteral("El Empleado [") : QStringLiteral("El Proveedor [")) + Q(t) +
                              QStringLiteral("] no existe");
      // This refusal is told even when mostrar is false, because a user without the right to
      // create the master gets no question that would explain it.
      if (mostrar || !PuedeCrearMaestro(empleado ? AreaEmpleados : AreaProveedores)) {
        Avisar(ctx, mensaje, Msg::Exclamacion);
        return false;
      }
      // Reached when creation is allowed but nothing may be asked now, as in a silent check of the
      // whole document: it fails without a message and the cell keeps its text.
      if (!ofrecer || !ctx.CrearMaestro) return false;
      if (ctx.UbicarCaja) ctx.UbicarCaja();
      if (Avisar(ctx, mensaje + QStringLiteral("\n\nDesea crearlo?"), Msg::SiNo | Msg::Pregunta,
                 empleado ? QStringLiteral("Crear Empleado") : QStringLiteral("Crear Proveedor")) == RespSi &&
          ctx.CrearMaestro(empleado ? 2 : 3, empleado ? std::string() : t) > 0)
        return true;
      // The question was answered No or no record was added, so the refused code is taken out of
      // the cell.
      Fijar(fila, c, "");
      return false;
    }
    case RegDocumento::Fecha:
      if (ValidarFecha(t)) return true;
      if (mostrar)
        Avisar(ctx, QStringLiteral("La fecha [") + Q(t) + QStringLiteral("] \nno es Válida.\n"), Msg::Exclamacion,
               QStringLiteral("Fecha no válida"));
      return false;
    case RegDocumento::CuentaPuc:
      if (t.empty()) return true;
      // In the special edition this column holds a sector, not an account. Sectors are checked
      // through the context's hook, and without a hook any text passes.
      if (ctx.Opciones.EdicionEspecial) {
        if (!ctx.ExisteSector || ctx.ExisteSector(t)) return true;
        return Mostrar(ctx, mostrar, QStringLiteral("El sector [") + Q(t) + QStringLiteral("] no existe"));
      }
      if (IndiceBuscarCodigo(IndicesAlmacen().IndicePuc, t) > 0) return true;
      return Mostrar(ctx, mostrar, QStringLiteral("La cuenta PUC [") + Q(t) + QStringLiteral("] no existe"));
    case RegDocumento::Frente:
      // Only a transfer keeps its destination store in this column; for the other kinds the text
      // is free.
      return tipo != DocTraslados || ValidarAlmacenDestino(t, mostrar, ctx);
    case RegDocumento::Subtipo:
      // An empty subtype is passed to the hook like any other text, whereas an empty IVA type
      // below is accepted without asking.
      if (!ctx.ExisteSubtipo || ctx.ExisteSubtipo(t)) return true;
      return Mostrar(ctx, mostrar, QStringLiteral("El SubTipo de Documento no es válido"));
    case RegDocumento::TipoIva:
      if (t.empty() || !ctx.ExisteTipoIva || ctx.ExisteTipoIva(t)) return true;
      return Mostrar(ctx, mostrar, QStringLiteral("El Tipo de Iva [") + Q(t) + QStringLiteral("] no existe"));
    case RegDocumento::Descuento:
    case RegDocumento::Impuesto: {
      // Leaving the discount or tax cell only renews the totals, so the user can go on typing. The
      // sign of the total is judged later, when the column is checked with ofrecer false.
      if (ofrecer) {
        ActualizarTotalesDocumento(fila, ctx);
        return true;
      }
      // Reads the total cell as it stands, without recomputing it. Zero passes and only a negative
      // total is refused.
      if (ValorNumericoDocumento(Celda(fila, RegDocumento::Total)) >= 0) return true;
      return Mostrar(ctx, mostrar, QStringLiteral("El total del Documento es negativo."));
    }
    default: return true;
  }
}

// Stops at the first column that refuses. Hidden columns are skipped, since the user could not
// correct them. ofrecer is false throughout, so nothing is created or totalled here, yet the
// column checks may still blank cells of the row. The column table must hold an entry for every
// document column, as it is indexed without a test.
bool ValidarDocumento(FilaDocumento& fila, bool mostrar, const ContextoDocumento& ctx) {
  if (!ctx.Columnas) return false;
  for (int c = 1; c <= NumColumnasDocumento; ++c)
    if (!(*ctx.Columnas)[size_t(c - 1)].Oculta && !ValidarCampoDocumento(fila, c, mostrar, false, ctx)) return false;
  // An annulled version posts nothing, so none of its quantities is checked: annulling
  // never asks about budget, base document or stock. Re-activating posts the document
  // again as a new one does, so it is checked as a new one, in the table too.
  if (FilaAnulada(fila)) return true;
  // In the table view a document that is active in the file has passed once its columns have; the
  // quantities are compared only when this save brings an annulled one back.
  if (ctx.Modo == 0 && !AlmacenadoAnulado(ctx)) return true;
  return ValidarCantidadesMatriz(fila, mostrar, ctx);
}

// Finds how much of a resource one budget item takes. False means the detail could not be
// consulted (no file, resource not in the index, file not opened), and the caller then keeps the
// overall budget. True with cantidad at 0 means the resource is there but no row of it names this
// item, which the caller treats as a budget of nothing.
bool ObtenerCantidadDetallada(const QString& ruta, const IndiceCodigos& indice, std::string_view recurso,
                              std::string_view item, double& cantidad) {
  cantidad = 0;
  if (ruta.trimmed().isEmpty() || !ExisteArchivo(ResolverNombre(ruta))) return false;
  const NumeroRegistro n = IndiceBuscarCodigo(indice, recurso);
  if (n <= 0) return false;
  ArchivoRegistros f;
  if (!f.Abrir(ResolverNombre(ruta), 180, ArchivoRegistros::Lectura)) return false;
  const std::string_view buscado = RecortarEspacios(item);
  std::string r;
  // The rows of a resource must lie together, with the index pointing at the first: the scan
  // starts there and ends at the first row of another resource or at the item sought.
  for (int64_t i = n; i <= f.NumRegistros() && f.Leer(i, &r); ++i) {
    if (RecortarEspacios(LeerCampo(r, {1, 9})) != RecortarEspacios(recurso)) break;
    if (RecortarEspacios(LeerCampo(r, {165, 9})) == buscado) {
      cantidad = ValorNumerico(RecortarEspacios(LeerCampo(r, {118, 12})));
      break;
    }
  }
  return true;
}

// Tells the common group of the document's insumos and whether one is repeated. Where a
// requisition is directed to centres, the same insumo for two different centres is no repetition;
// in other documents the centre is not looked at.
InsumosDocumento VerificarInsumosDocumento(const FilaDocumento& fila, const OpcionesDocumento& o) {
  InsumosDocumento r;
  const bool conCentro = o.Tipo == DocSolicitudes && o.DireccionarSolicitudes;
  for (int i = 1; i <= RenglonesDocumento; ++i) {
    const std::string ins = Celda(fila, ColumnaRenglon(i, 1));
    if (ins.empty()) continue;
    if (const std::string reg = LeerInsumo(ins); !reg.empty()) {
      const std::string grupo = CampoInsumo(reg, RegInsumo::Grupo);
      // The first group found stands until a different one turns up: EQU and EQU give EQU, while
      // EQU and any other give MIX, which no later line can undo. Insumos that cannot be read do
      // not take part.
      if (r.Grupo.empty()) r.Grupo = grupo;
      else if (r.Grupo != grupo) r.Grupo = "MIX";
    }
    for (int j = i + 1; j <= RenglonesDocumento; ++j)
      if (Celda(fila, ColumnaRenglon(j, 1)) == ins &&
          (!conCentro || Celda(fila, ColumnaRenglon(j, 4)) == Celda(fila, ColumnaRenglon(i, 4))))
        r.Repetido = true;
  }
  return r;
}

// Starts from the stored record and overwrites only the fields that have a column, so what the row
// does not show (a sending mark, for instance) survives the save if no column covers it. For a new
// document the stored text is empty and the rest becomes blanks.
std::string ImagenDocumento(const FilaDocumento& fila, const std::vector<ColumnaDocumento>& cols, std::string almacenado) {
  almacenado.resize(size_t(RegDocumento::Largo), ' ');
  for (int c = 1; c <= NumColumnasDocumento && size_t(c) <= cols.size(); ++c) {
    const ColumnaDocumento& col = cols[size_t(c - 1)];
    FijarCampo(almacenado, {col.Inicio, col.Largo}, AjustarLongitud(Celda(fila, c), col.Largo));
  }
  return almacenado;
}

// Reads the base document a new one draws on. The result has its full number of lines even when
// the record cannot be read, in which case all of them are empty, so callers may index the lines
// without testing for failure.
DocumentoAsociado LeerDocumentoAsociado(const QString& ruta, int64_t n, bool mismoCentro) {
  DocumentoAsociado d;
  d.Renglones.assign(size_t(RenglonesDocumento), {});
  std::string r;
  if (n <= 0 || !LeerRegistro(ResolverNombre(ruta), RegDocumento::Largo, n, &r)) return d;
  const DisenoRegistro& dd = Diseno(TipoRegistro::Documento);
  auto Campo = [&](CampoRegistro c) { return Recortado(LeerCampo(r, c)); };
  d.Referencia = Campo(dd.Campo(RegDocumento::Referencia));
  d.Proveedor = Campo(dd.Campo(RegDocumento::ProveedorEmpleado));
  d.Observaciones = Campo(dd.Campo(RegDocumento::Observaciones));
  d.OtroAlmacen = Campo(RegDocumento::CampoAlmacenEnvio);
  d.EstadoEnvio = Campo({RegDocumento::PosEstadoEnvio, 1});
  d.Anulado = Campo(dd.Campo(RegDocumento::Anulado)) == "X";
  d.Aprobado = Campo(dd.Campo(RegDocumento::Aprobado)) == "X";
  d.Cumplido = Campo(dd.Campo(RegDocumento::Cumplido)) == "X";
  d.Cerrado = Campo(dd.Campo(RegDocumento::Cerrado)) == "X";
  for (int k = 1; k <= RenglonesDocumento; ++k) {
    RenglonAsociado& e = d.Renglones[size_t(k - 1)];
    e.Insumo = Campo(dd.CampoRenglon(k, 1));
    if (e.Insumo.empty()) continue;
    e.Cantidad = ValorNumericoDocumento(Campo(dd.CampoRenglon(k, 2)));
    e.ValorUnitario = ValorNumericoDocumento(Campo(dd.CampoRenglon(k, 3)));
    e.Cuarto = Campo(dd.CampoRenglon(k, 4));
    e.Quinto = Campo(dd.CampoRenglon(k, 5));
    e.Cubierta = ValorNumericoDocumento(Campo(RegDocumento::CampoCubierta(k)));
  }
  for (size_t k = 0; k + 1 < d.Renglones.size(); ++k) {
    RenglonAsociado& a = d.Renglones[k];
    if (a.Insumo.empty()) continue;
    for (size_t j = k + 1; j < d.Renglones.size(); ++j) {
      RenglonAsociado& b = d.Renglones[j];
      // With mismoCentro the fourth field must match too, so the pending quantities of different
      // centres are not mixed.
      if (b.Insumo != a.Insumo || (mismoCentro && b.Cuarto != a.Cuarto)) continue;
      a.Cantidad += b.Cantidad;
      a.Cubierta += b.Cubierta;
      b = RenglonAsociado{};
    }
  }
  return d;
}

namespace {

// The budget link of a centre, by its code (empty when the centre has none or is not found).
class VinculosCentros {
 public:
  // Empty answers are remembered as well, so an unknown or unlinked centre is looked up once per
  // check. The reference returned stays valid while more centres are added, because a std::map
  // does not move its elements.
  const std::string& De(const std::string& centro) {
    const auto hallado = vinculos_.find(centro);
    if (hallado != vinculos_.end()) return hallado->second;
    std::string vinculo, reg;
    const NumeroRegistro n = centro.empty() ? 0 : IndiceBuscarCodigo(IndicesAlmacen().IndiceCentros, centro);
    if (n > 0 && LeerRegistro(RutasAlmacen().RutaCentros, RegCentro::Largo, n, &reg))
      vinculo = Recortado(LeerCampo(reg, Diseno(TipoRegistro::Centro).Campo(RegCentro::Vinculo)));
    return vinculos_.emplace(centro, std::move(vinculo)).first->second;
  }

 private:
  std::map<std::string, std::string> vinculos_;
};

// What the imputation detail holds of each insumo for the centres linked to each budget
// item: requested by directed requisitions, or issued by exits. A centre's item budgets
// that item's centres only, so what other items' centres took does not count against it.
class ImputadoPorItem {
 public:
  // Shares the caller's cache of centre links by reference, so that object must outlive this one.
  ImputadoPorItem(bool solicitado, VinculosCentros& vinculos) : solicitado_(solicitado), vinculos_(vinculos) {}
  double Cantidad(const std::string& insumo, const std::string& item) {
    // The imputation file is read whole, but only at the first question, so a document with no
    // line under an item's budget never pays for it.
    if (!cargado_) Cargar();
    const auto hallado = cantidades_.find({insumo, item});
    return hallado == cantidades_.end() ? 0 : hallado->second;
  }

 private:
  void Cargar() {
    // Set before the file is tried, so a missing or unreadable file is not tried again for each
    // line and every quantity reads as 0.
    cargado_ = true;
    const QString ruta = ResolverNombre(RutasAlmacen().RutaImputaciones);
    if (RutasAlmacen().RutaImputaciones.trimmed().isEmpty() || !ExisteArchivo(ruta)) return;
    ArchivoRegistros f;
    if (!f.Abrir(ruta, RegImputacion::Largo, ArchivoRegistros::Lectura)) return;
    const DisenoRegistro& d = Diseno(TipoRegistro::Imputacion);
    const CampoRegistro cantidad =
        d.Campo(solicitado_ ? RegImputacion::CantidadSolicitada : RegImputacion::CantidadSalidas);
    std::string r;
    for (int64_t n = 1; n <= f.NumRegistros() && f.Leer(n, &r); ++n) {
      const std::string& item = vinculos_.De(Recortado(LeerCampo(r, d.Campo(RegImputacion::Centro))));
      if (item.empty()) continue;
      // Centres linked to the same item add up: if two of them hold 4 and 6 of an insumo, the item
      // holds 10 of it.
      cantidades_[{Recortado(LeerCampo(r, d.Campo(RegImputacion::Insumo))), item}] += LeerNumeroCampo(r, cantidad);
    }
  }

  bool solicitado_;
  VinculosCentros& vinculos_;
  bool cargado_ = false;
  std::map<std::pair<std::string, std::string>, double> cantidades_;
};

}  // namespace

// Whether saving this row depends on budget figures, which decides if a damaged budget must stop
// it. Orders and entries always do, for their prices. Exits and directed requisitions do only if
// some line with an insumo names a centre linked to an item. An annulled row or a store without a
// checked budget never does.
bool GrabacionLeePresupuesto(const FilaDocumento& fila, const ContextoDocumento& ctx) {
  const int tipo = ctx.Opciones.Tipo;
  if (!ValidarPresupuestoAsociado() || FilaAnulada(fila)) return false;
  if (tipo == DocOrdenes || tipo == DocEntradas) return true;
  const bool dirigido = tipo == DocSalidas || (tipo == DocSolicitudes && ctx.Opciones.DireccionarSolicitudes);
  if (!dirigido) return false;
  VinculosCentros vinculos;
  for (int k = 1; k <= RenglonesDocumento; ++k)
    if (!Celda(fila, ColumnaRenglon(k, 1)).empty() && !vinculos.De(Celda(fila, ColumnaRenglon(k, 4))).empty())
      return true;
  return false;
}

// Compares each line, in order, with the budget quantity, the budget price, the base document and
// the stock. The first limit not passed ends the check with false. The row is only read, never
// changed.
bool ValidarCantidadesMatriz(const FilaDocumento& fila, bool mostrar, const ContextoDocumento& ctx) {
  const int tipo = ctx.Opciones.Tipo;
  const int area = tipo + 1;
  struct Entrada {
    std::string codigo, cuarto, vinculoCentro;
    double cantidad = 0, valor = 0;
  };
  std::vector<Entrada> entradas;
  VinculosCentros vinculos;
  for (int k = 1; k <= RenglonesDocumento; ++k) {
    Entrada e;
    e.codigo = Celda(fila, ColumnaRenglon(k, 1));
    if (e.codigo.empty()) continue;
    e.cantidad = Valor(fila, ColumnaRenglon(k, 2), ctx);
    e.valor = Valor(fila, ColumnaRenglon(k, 3), ctx);
    e.cuarto = Celda(fila, ColumnaRenglon(k, 4));
    e.vinculoCentro = vinculos.De(e.cuarto);
    entradas.push_back(std::move(e));
  }
  if (entradas.empty())
    return Mostrar(ctx, mostrar, QStringLiteral("El documento no incluye ningún Insumo"), Msg::Informacion);
  // What the stored version already counts (the "1 x 1" view changes a stored document);
  // an annulled one counts nothing.
  std::map<std::string, double> almacenado, enDocumento;
  // The same per insumo and budget item of the lines' centres.
  std::map<std::pair<std::string, std::string>, double> almacenadoItem;
  // Only the "1 x 1" view replaces a stored active document. The quantities of that version are
  // already in the store's accumulated figures, so they are gathered here to be taken out again;
  // otherwise saving a document unchanged would count it twice.
  if (ctx.Modo == 1 && ctx.LeerAlmacenado) {
    std::string r = ctx.LeerAlmacenado();
    if (!r.empty() && DocumentoAnulado(r)) r.clear();
    const DisenoRegistro& dd = Diseno(TipoRegistro::Documento);
    for (int k = 1; k <= RenglonesDocumento && !r.empty(); ++k) {
      const std::string ins = Recortado(LeerCampo(r, dd.CampoRenglon(k, 1)));
      if (ins.empty()) continue;
      const double q = ValorNumericoDocumento(Recortado(LeerCampo(r, dd.CampoRenglon(k, 2))));
      almacenado[ins] += q;
      const std::string& item = vinculos.De(Recortado(LeerCampo(r, dd.CampoRenglon(k, 4))));
      if (!item.empty()) almacenadoItem[{ins, item}] += q;
    }
  }
  for (const Entrada& e : entradas) enDocumento[e.codigo] += e.cantidad;
  const bool enlazado = ValidarPresupuestoAsociado();
  const bool dirigido = tipo == DocSalidas || (tipo == DocSolicitudes && ctx.Opciones.DireccionarSolicitudes);
  // A figure of a damaged budget is neither compared nor passed over: the save stops there,
  // naming the damaged files. Only what reads the budget needs it sound: the budget price of
  // orders and entries, and the budget of the item a directed line's centre is linked to.
  if (enlazado) {
    if (GrabacionLeePresupuesto(fila, ctx))
      if (const QString dano = DanoPresupuestoAsociado(); !dano.isEmpty()) {
        if (mostrar && ctx.Avisar) ctx.Avisar(AvisoPresupuestoDanado(dano));
        return false;
      }
  }
  struct Rotulos {
    const char *uno, *dos, *tres;
    int acumulado;
  };
  // The last choice also takes in transfers and incomes, but its words and accumulated field are
  // used for exits alone, since the budget comparison below leaves those two kinds out.
  const Rotulos rot = tipo == DocSolicitudes ? Rotulos{"Solicitada", "Solicitar", "", RegInsumo::Solicitudes}
                      : tipo == DocOrdenes  ? Rotulos{"Ordenada", "Ordenar", "Solicitud", RegInsumo::Ordenes}
                      : tipo == DocEntradas ? Rotulos{"a ingresar", "ingresar", "Orden de Compra", RegInsumo::Entradas}
                                            : Rotulos{"a consumir", "consumir", "", RegInsumo::Salidas};
  const QString negado = QStringLiteral("Su nivel de acceso no le permite grabar este documento\n\n");
  const QString pregunta = QStringLiteral("Desea grabar el documento de todos modos?\n");
  // A limit a right lets the user pass: refused without it, asked with it.
  auto Exceso = [&](const QString& inicio, int derecho, const QString& resto) {
    if (!TieneDerecho(area, derecho)) return Mostrar(ctx, mostrar, inicio + negado, Msg::Informacion);
    // In a silent check a user with the right passes without being asked. When asked, only Yes
    // lets the document through, and with no box to ask in the answer is No.
    if (!mostrar) return true;
    return Avisar(ctx, inicio + resto + pregunta, Msg::SiNo | Msg::Pregunta) == RespSi;
  };
  ImputadoPorItem imputado(tipo == DocSolicitudes, vinculos);
  std::map<std::string, bool> existenciaVista;
  for (const Entrada& e : entradas) {
    const std::string r = LeerInsumo(e.codigo);
    // Without its record there is no figure to compare, so the line is passed over here; the
    // column check of the insumo is what refuses an unknown code.
    if (r.empty()) continue;
    const QString desc = Q(CampoInsumo(r, RegInsumo::Descripcion));
    const QString unidad = Q(CampoInsumo(r, RegInsumo::Unidad));
    const std::string vinculo = CampoInsumo(r, RegInsumo::Vinculo);
    const double p = almacenado.count(e.codigo) ? almacenado[e.codigo] : 0;
    double b = NumeroInsumo(r, RegInsumo::CantidadObra);
    // What others have taken, leaving out this document's stored version. With 50 accumulated, 20
    // of them stored here, and a budget of 60, a is 30: a new quantity of 25 gives 55 and passes,
    // while 35 gives 65 and exceeds, with 30 told as remaining.
    double a = NumeroInsumo(r, rot.acumulado) - p;
    double precioPresupuesto = 0;
    QString textoPrecio;
    bool sinRecurso = false;
    if (enlazado) {
      // The link is padded to the nine characters of the key field, since the search compares it
      // with the field as stored.
      const std::string clave = AjustarLongitud(vinculo, 9);
      const int64_t nr = vinculo.empty() ? 0 : BuscarRegistroEnArchivo(RutasPresupuesto().RutaRecursosPresupuesto, 255, 1, 9, clave);
      std::string rec;
      if (nr > 0 && LeerRegistro(ResolverNombre(RutasPresupuesto().RutaRecursosPresupuesto), 255, nr, &rec)) {
        textoPrecio = Q(Recortado(LeerCampo(rec, {118, 12})));
        precioPresupuesto = ValorNumerico(Recortado(LeerCampo(rec, {118, 12})));
      }
      double q = 0;
      if (dirigido && !e.vinculoCentro.empty() &&
          ObtenerCantidadDetallada(RutasAlmacen().RutaCopiaRecursosItems, IndicesAlmacen().IndiceCopiaRecursosItems,
                                   vinculo, e.vinculoCentro, q)) {
        // The item's own quantity replaces the overall budget of the insumo. Zero here means the
        // item has none of the resource, which sinRecurso records because a plain zero budget sets
        // no limit below.
        b = q;
        sinRecurso = q == 0;
        // Against the item's own budget, what its centres already hold of the insumo.
        const std::pair<std::string, std::string> clave{e.codigo, e.vinculoCentro};
        a = imputado.Cantidad(e.codigo, e.vinculoCentro) - (almacenadoItem.count(clave) ? almacenadoItem[clave] : 0);
      }
    }
    const double q = e.cantidad;
    const QString cabeza = QStringLiteral("[") + Q(e.codigo) + QStringLiteral("] ") + desc;
    // A budget of zero counts as no limit, except where the item's detail was read and gave none.
    // Reaching the budget exactly is allowed.
    if (tipo != DocTraslados && tipo != DocIngresos && (sinRecurso || (b > 0 && q + a > b))) {
      const QString inicio = QStringLiteral("La cantidad ") + QString::fromUtf8(rot.uno) + QStringLiteral(" del insumo ") +
                             cabeza + QStringLiteral(" hace que se sobrepase el presupuesto de ") +
                             Q(FormatearNumeroVariable(b)) + QStringLiteral(" [") + unidad + QStringLiteral("]\n\n");
      if (!Exceso(inicio, DerechoSobrepasarPresupuesto,
                  QStringLiteral("La cantidad restante por ") + QString::fromUtf8(rot.dos) +
                      QStringLiteral(" según el presupuesto es de ") + Q(FormatearNumeroVariable(b - a)) +
                      QStringLiteral(" [") + unidad + QStringLiteral("]\n\n")))
        return false;
    }
    // An insumo with no resource found in the budget has a budget price of 0, so any price above
    // zero counts as exceeding it.
    if ((tipo == DocOrdenes || tipo == DocEntradas) && enlazado && e.valor > precioPresupuesto) {
      const QString inicio = QStringLiteral("El precio del insumo ") + cabeza +
                             QStringLiteral(" es mayor que el del presupuesto [") + textoPrecio + QStringLiteral("].\n\n");
      if (!Exceso(inicio, DerechoSobrepasarPresupuesto, QString())) return false;
    }
    if (!ctx.DocAsociado.empty()) {
      for (const RenglonAsociado& l : ctx.Asociado) {
        if (l.Insumo != e.codigo) continue;
        // What the base document still has open: 10 asked for with 4 covered leaves 6, so a line
        // of 7 exceeds it and a line of 6 does not.
        const double pendiente = l.Cantidad - l.Cubierta;
        if (q > pendiente) {
          const QString tres = QString::fromUtf8(rot.tres);
          const QString inicio = QStringLiteral("La cantidad digitada del insumo ") + cabeza + QStringLiteral(" supera la ") +
                                 tres + QStringLiteral(" asociada [") + Q(ctx.DocAsociado) + QStringLiteral("] \n\n");
          if (!Exceso(inicio, DerechoSobrepasarRequerimiento,
                      QStringLiteral("La cantidad restante según la ") + tres + QStringLiteral(" asociada es de ") +
                          Q(FormatearNumeroVariable(pendiente)) + QStringLiteral(" [") + unidad + QStringLiteral("]\n\n")))
            return false;
        }
        // Only the first base line of the insumo is compared. That line holds the whole quantity
        // when repeated lines were joined as LeerDocumentoAsociado does.
        break;
      }
    }
    // The stock cannot be passed: every line of the insumo together against what is on hand.
    const bool equipoEquivalente =
        tipo == DocSalidas && CampoInsumo(r, RegInsumo::Grupo) == "EQU" && ctx.EntradaEquivalenteActiva;
    // The stock is checked once per insumo, because enDocumento already sums all its lines. An
    // exit of group EQU is left out while equivalent entries are active.
    if ((tipo == DocSalidas || tipo == DocTraslados) && !equipoEquivalente && !existenciaVista[e.codigo]) {
      existenciaVista[e.codigo] = true;
      // The stored version of this document has already lowered the balance, so its quantity is
      // added back. With 5 on hand and 8 in the stored exit, 13 are available, and changing the
      // exit to 12 passes.
      const double disponible = NumeroInsumo(r, RegInsumo::Saldo) + p;
      if (enDocumento[e.codigo] > disponible)
        return Mostrar(ctx, mostrar,
                       QStringLiteral("La cantidad digitada del insumo ") + cabeza +
                           QStringLiteral("\n supera saldo disponible que es de ") + Q(TextoDeNumero(disponible)) +
                           QStringLiteral(" [") + unidad + QStringLiteral("]\n"),
                       Msg::Informacion);
    }
  }
  return true;
}

}  // namespace velmara
