/*
 * Copies the supplier file whole into a work file in the program folder and describes the listing
 * that reads this copy. The copy has to be made first, because the definition just carries the
 * path, a filter and the column choices, and reads nothing itself.
 */
#include "reports/resumen_proveedores.h"

#include <cerrno>

#include "kernel/archivos.h"
#include "kernel/disenos.h"
#include "kernel/rutas.h"
#include "platform/carpetas.h"

namespace velmara {

QString RutaResumenProveedores() { return CarpetaPrograma() + QStringLiteral("RESUPROV.TMP"); }

ResultadoTrabajo CopiarResumenProveedores() {
  ResultadoTrabajo r;
  const QString pro = ResolverNombre(RutasAlmacen().RutaProveedores);
  std::string bytes;
  errno = 0;
  // A missing supplier file is no error: bytes stays empty and an empty copy is written. errno is
  // cleared beforehand so that a stale code is not reported; EIO stands in when the read sets
  // none.
  if (ExisteArchivo(pro) && !LeerArchivoCompleto(pro, &bytes)) {
    r.error = TextoErrorLectura(pro, errno != 0 ? errno : EIO);
    return r;
  }
  r.registros = int64_t(bytes.size() / RegProveedor::Largo);
  r.error = GrabarArchivoTrabajo(RutaResumenProveedores(), bytes);
  return r;
}

DefinicionListado ListadoResumenProveedores(int modo, bool movidos) {
  DefinicionListado l;
  FuenteListado(l, modo);
  l.Negrita = false;
  l.Titulo = QStringLiteral(" Resumen de Proveedores/Contratistas ");
  l.Ruta = ResolverNombre(RutaResumenProveedores());
  l.LargoRegistro = RegProveedor::Largo;
  l.Campos = {{1, 9, {QStringLiteral(" Código ")}},
              {11, 40, {QStringLiteral(" Empresa ")}},
              {51, 25, {QStringLiteral(" Nombres ")}},
              {76, 25, {QStringLiteral(" Apellidos ")}},
              {101, 45, {QStringLiteral(" Dirección ")}},
              {146, 15, {QStringLiteral(" Teléfono")}},
              {161, 15, {QStringLiteral(" Celular ")}},
              {176, 15, {QStringLiteral(" NIT/RFC ")}},
              {241, 9, {QStringLiteral(" Cuenta E ")}},
              {251, 8, {QStringLiteral(" Clasificación ")}},
              {259, 160, {QStringLiteral(" Observaciones ")}},
              {419, 12, {QStringLiteral(" Acumulado ")}, "C", 1}};
  l.ColumnasEtiquetaSubtotal = 2;
  l.Subtotales = true;
  if (modo == ModoProveedoresClasificacion) {
    // Numbers in Orden, Grupos, Visibles and Totales are positions in Campos counted from 1: 10 is
    // Clasificación, 2 Empresa.
    l.Orden = {10, 2};
    l.Grupos = {10};
    l.TotalGeneral = true;
  } else {
    l.Orden = {2};
  }
  if (movidos) l.Filtro = RegProveedor::PosMarcaMovimiento;
  l.Visibles = {1, 2, 10, 12};
  l.Totales = {12};
  return l;
}

}  // namespace velmara
