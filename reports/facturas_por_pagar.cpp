/*
 * Scans the goods entries once, builds a fixed-width record in memory for each open invoice, and
 * writes them all out together at the end. The listing definition describes those same byte
 * positions to the report engine, so a start or width changed in the builder must change there
 * too. Company names are not in the work file: they are put into the grid once it is filled, by a
 * lookup on the supplier code.
 */
#include "reports/facturas_por_pagar.h"

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/disenos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "platform/cp1252.h"
#include "platform/cuadricula.h"

namespace velmara {

ResultadoTrabajo GenerarFacturasPorPagar(Progreso* avance) {
  ResultadoTrabajo r;
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
  const QString eda = ResolverNombre(rutas.RutaEntradas);
  const int64_t total = ContarRegistros(eda, RegDocumento::Largo);
  if (avance) avance->Mostrar(QStringLiteral(" Facturas por Pagar"), QStringLiteral("Revisando Entradas de Almacén..."));
  AvancePorcentaje paso(avance);
  std::string salida;
  int64_t i = 0;
  const bool leido = RecorrerRegistros(eda, RegDocumento::Largo, &r.error, [&](std::string_view reg) {
    // Counted before the tests, so skipped entries move the progress too.
    paso.Poner(++i, total);
    auto campo = [&](int k) { return LeerCampoRecortado(reg, d.Campo(k)); };
    if (campo(RegDocumento::Anulado) == "X" || campo(RegDocumento::Pagada) == "X") return;
    if (campo(RegDocumento::Factura).empty()) return;
    // Bytes 10, 20, 30 and 72 to 100 are never filled and keep what the blank record gives them.
    std::string s = RegistroEnBlanco(LargoFacturaPorPagar);
    PonerTexto(s, 1, 9, campo(RegDocumento::Consecutivo));
    PonerTexto(s, 11, 9, campo(RegDocumento::Referencia));
    PonerTexto(s, 21, 9, campo(RegDocumento::ProveedorEmpleado));
    PonerTexto(s, 31, 10, campo(RegDocumento::Factura));
    PonerTexto(s, 41, 10, campo(RegDocumento::Fecha));
    PonerTexto(s, 51, 12, campo(RegDocumento::Total));
    PonerTexto(s, 63, 9, campo(RegDocumento::DocAsociado));
    salida += s;
    ++r.registros;
  });
  // Closed before the result is looked at, so a failed read does not leave the progress open.
  if (avance) {
    avance->Paso(100);
    avance->Cerrar();
  }
  // A failed read stops here, and the half-gathered records never replace the work file. A full
  // read with no open invoice still writes it, empty.
  if (!leido) return r;
  r.error = GrabarArchivoTrabajo(rutas.RutaFacturasPagar, salida);
  return r;
}

DefinicionListado ListadoFacturasPorPagar(int modo) {
  DefinicionListado l;
  FuenteListado(l, modo);
  l.Negrita = false;
  l.Titulo = QStringLiteral(" Facturas por Pagar ");
  l.Ruta = ResolverNombre(RutasAlmacen().RutaFacturasPagar);
  l.LargoRegistro = LargoFacturaPorPagar;
  l.ColumnasFijas = 1;
  l.Campos = {{1, 9, {QStringLiteral(" EDA ")}},
              {11, 9, {QStringLiteral(" Referencia ")}},
              {21, 9, {QStringLiteral(" Proveedor ")}},
              {31, 10, {QStringLiteral(" Factura ")}},
              {41, 10, {QStringLiteral(" Fecha ")}, "F", 2},
              {51, 12, {QStringLiteral(" Total ")}, "V", 1},
              {63, 9, {QStringLiteral(" ODC ")}}};
  // A closing row with nothing summed, as the report has always ended.
  l.Subtotales = true;
  l.ColumnasEtiquetaSubtotal = 3;
  l.Visibles = {1, 2, 3, 4, 5, 6, 7};
  // Field numbers from 1 in Campos: 3 is the supplier, 5 the date, which also serves for an
  // unknown mode.
  l.Orden = {modo == ModoFacturasProveedor ? 3 : 5};
  return l;
}

// Works on a filled grid and once per filling, since a second pass would look up company names as
// if they were codes.
bool NombresProveedoresFacturas(Cuadricula& grilla, QString* error) {
  MaestroPorCodigo proveedores;
  if (!proveedores.Cargar(RutasAlmacen().RutaProveedores, RegProveedor::Largo, error)) return false;
  const CampoRegistro empresa = Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::Empresa);
  for (int f = grilla.FixedRows(); f < grilla.Rows(); ++f) {
    const std::string codigo = ACp1252(grilla.TextMatrix(f, 2).trimmed());
    if (codigo.empty()) continue;
    // A code not found stays in its cell.
    if (const std::string_view p = proveedores.Buscar(codigo); !p.empty())
      grilla.TextMatrix(f, 2, DeCp1252(LeerCampoRecortado(p, empresa)));
  }
  return true;
}

}  // namespace velmara
