/*
 * Looks up a master record by a typed code and replaces one code by another throughout the store's
 * documents, for five kinds of code. One table ties each kind to its record layout, master path
 * and index; the lookups pick a row by the enum value and read the path or index of the current
 * store through member pointers. The rewrite runs inside one transaction, with a callback that
 * recomputes document totals, and ends either confirmed or discarded as a whole.
 */
#include "tools/codigos_documentos.h"

#include "documents/celdas_documento.h"
#include "documents/grabar_documento.h"
#include "kernel/almacen.h"
#include "kernel/avance.h"
#include "kernel/cambio_codigos.h"
#include "kernel/disenos.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "platform/cp1252.h"

namespace velmara {

namespace {

// The path and the index are member pointers, resolved on each call against RutasAlmacen() and
// IndicesAlmacen(), so a row holds nothing that belongs to one particular store.
struct Clase {
  DescripcionClaseCodigo d;
  TipoRegistro tipo;
  QString TablaRutasAlmacen::*ruta;
  IndiceCodigos TablaIndicesAlmacen::*indice;
};

// The rows must stand in the order of ClaseCodigo, because DeClase uses the enum value as the
// position: Proveedor is 2 and takes the third row.
const std::array<Clase, NumeroClasesCodigo>& Clases() {
  static const std::array<Clase, NumeroClasesCodigo> c = {{
      {{QStringLiteral("Insumo"), "I", RegInsumo::Largo, RegInsumo::Descripcion, RegInsumo::Descripcion},
       TipoRegistro::Insumo, &TablaRutasAlmacen::RutaInsumos, &TablaIndicesAlmacen::IndiceInsumos},
      {{QStringLiteral("Empleado"), "E", RegEmpleado::Largo, RegEmpleado::Nombres, RegEmpleado::Apellidos},
       TipoRegistro::Empleado, &TablaRutasAlmacen::RutaEmpleados, &TablaIndicesAlmacen::IndiceEmpleados},
      {{QStringLiteral("Proveedor"), "P", RegProveedor::Largo, RegProveedor::Empresa, RegProveedor::Empresa},
       TipoRegistro::Proveedor, &TablaRutasAlmacen::RutaProveedores, &TablaIndicesAlmacen::IndiceProveedores},
      {{QStringLiteral("Centro de costos"), "C", RegCentro::Largo, RegCentro::Descripcion, RegCentro::Descripcion},
       TipoRegistro::Centro, &TablaRutasAlmacen::RutaCentros, &TablaIndicesAlmacen::IndiceCentros},
      {{QStringLiteral("Contratos"), "K", RegContrato::Largo, RegContrato::Observaciones, RegContrato::Observaciones},
       TipoRegistro::Contrato, &TablaRutasAlmacen::RutaContratos, &TablaIndicesAlmacen::IndiceContratos},
  }};
  return c;
}

const Clase& DeClase(ClaseCodigo clase) { return Clases()[size_t(clase)]; }

// Strips blanks only, not tabs. "  A1 " gives a = 2 and b = 4, so "A1"; a text of blanks alone
// ends with a equal to b and comes back empty.
std::string Recortar(std::string_view t) {
  size_t a = 0, b = t.size();
  while (a < b && t[a] == ' ') ++a;
  while (b > a && t[b - 1] == ' ') --b;
  return std::string(t.substr(a, b - a));
}

}  // namespace

const DescripcionClaseCodigo& DescribirClaseCodigo(ClaseCodigo clase) { return DeClase(clase).d; }

QString RutaMaestroClase(ClaseCodigo clase) { return RutasAlmacen().*(DeClase(clase).ruta); }

const IndiceCodigos& IndiceClase(ClaseCodigo clase) { return IndicesAlmacen().*(DeClase(clase).indice); }

MaestroCodigo BuscarMaestroCodigo(ClaseCodigo clase, const QString& codigo) {
  MaestroCodigo m;
  const std::string c = Recortar(ACp1252(codigo));
  if (c.empty()) return m;
  const Clase& k = DeClase(clase);
  const NumeroRegistro n = IndiceBuscarCodigo(IndiceClase(clase), c, 0);
  if (n <= 0) return m;
  std::string reg;
  if (!LeerRegistro(RutaMaestroClase(clase), k.d.LargoRegistro, n, &reg)) return m;
  const DisenoRegistro& d = Diseno(k.tipo);
  const CampoRegistro primero = d.Campo(k.d.CampoNombre);
  const CampoRegistro ultimo = d.Campo(k.d.UltimoCampoNombre);
  m.Encontrado = true;
  m.Codigo = Recortar(CodigoRegistro(reg));
  // The name runs from the start of the first field to the end of the last, with whatever lies
  // between. Fields at 10 (40 long) and 50 (30 long) would give 50 + 30 - 10 = 70 characters. When
  // both are the same field, the length is just that field's.
  m.Nombre = Recortar(LeerCampo(reg, {primero.inicio, ultimo.inicio + ultimo.largo - primero.inicio}));
  return m;
}

ResultadoTransaccion ReescribirCodigoDocumentos(ClaseCodigo clase, const std::string& viejo, const std::string& nuevo,
                                                Progreso* avance) {
  const int modificadoAntes = Almacen().AlmacenModificado;
  TransaccionAlmacen tx(BaseTransaccionAlmacen());
  const TablaCambiosCodigo pares{{viejo, nuevo}};
  // A document that lost lines totals what is left, as its save would; its totals only
  // shrink, so they fit where the old ones did.
  const auto retotalizar = [](const QString& ruta, std::string& registro) {
    // The callback gets only a path, so the document type is found by comparing it with the path
    // of each type; a file that matches none keeps its record as it is.
    for (int tipo = DocSolicitudes; tipo <= DocTraslados; ++tipo)
      if (RutaDocumentosTipo(tipo) == ruta) RecalcularTotalesRegistroDocumento(registro, tipo);
  };
  const bool leido = AplicarCambioCodigosDocumentos(pares, DeClase(clase).d.Letra, tx, retotalizar, avance);
  if (leido) tx.InformarAvance(avance, QStringLiteral("Grabando los documentos..."));
  // A failed read skips Confirmar and falls through to the discard below.
  if (leido && tx.Confirmar()) {
    Almacen().AlmacenModificado = -1;
    return tx.Resultado();
  }
  tx.Descartar();
  Almacen().AlmacenModificado = modificadoAntes;  // nothing was written
  ResultadoTransaccion r = tx.Resultado();
  // Forced to false so that the caller sees a failure even when the transaction recorded none of
  // its own.
  r.Correcto = false;
  return r;
}

}  // namespace velmara
