/*
 * Builds the work file of equipment issues and describes the listing that reads it. The generator
 * loads the cost centres first, makes one pass over the insumo file and gathers fixed-length
 * records in memory, which are written in a single call at the end. The listing function repeats
 * the same positions and record length, so a change of layout has to be made in both.
 */
#include "reports/salidas_equipos.h"

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/disenos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"

namespace velmara {

ResultadoTrabajo GenerarSalidasEquipos(Progreso* avance) {
  ResultadoTrabajo r;
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  MaestroPorCodigo centros;
  // Without the centres nothing can be resolved, so this leaves before the progress window is
  // shown and there is none to close.
  if (!centros.Cargar(rutas.RutaCentros, RegCentro::Largo, &r.error)) return r;
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);
  std::string salida;
  if (avance) avance->Mostrar(QStringLiteral(" Salidas de Equipos"), QStringLiteral("Revisando Insumos..."));
  const QString isu = ResolverNombre(rutas.RutaInsumos);
  const int64_t total = ContarRegistros(isu, RegInsumo::Largo);
  AvancePorcentaje paso(avance);
  int64_t i = 0;
  const bool leido = RecorrerRegistros(isu, RegInsumo::Largo, &r.error, [&](std::string_view reg) {
    paso.Poner(++i, total);
    if (LeerCampoRecortado(reg, di.Campo(RegInsumo::Grupo)) != "EQU") return;
    if (LeerCampoRecortado(reg, di.Campo(RegInsumo::UltimaSalidaEquipo)).empty()) return;
    std::string s = RegistroEnBlanco(LargoSalidaEquipo);
    FijarCampo(s, {1, 9}, LeerCampo(reg, di.Campo(RegInsumo::Codigo)));
    FijarCampo(s, {11, 90}, LeerCampo(reg, di.Campo(RegInsumo::Descripcion)));
    const std::string_view centro = LeerCampoRecortado(reg, di.Campo(RegInsumo::CentroSalidaEquipo));
    const std::string_view c = centros.Buscar(centro);
    // A code with no centre record is written as it stands, so the row still tells where the
    // equipment went. Positions count from 1: 90 characters from 101 end at 190, just before the
    // date at 191.
    PonerTexto(s, 101, 90, c.empty() ? centro : LeerCampo(c, dc.Campo(RegCentro::Descripcion)));
    PonerTexto(s, 191, 10, LeerCampo(reg, di.Campo(RegInsumo::FechaSalidaEquipo)));
    salida += s;
    ++r.registros;
  });
  if (avance) {
    avance->Paso(100);
    avance->Cerrar();
  }
  // Tested only after the progress window is closed; a scan that broke off drops the records
  // gathered so far and the work file is not written.
  if (!leido) return r;
  r.error = GrabarArchivoTrabajo(rutas.RutaSalidasEquipos, salida);
  return r;
}

DefinicionListado ListadoSalidasEquipos(int modo) {
  DefinicionListado l;
  FuenteListado(l, modo);
  l.Titulo = QStringLiteral(" Salidas de Equipos ");
  l.Ruta = ResolverNombre(RutasAlmacen().RutaSalidasEquipos);
  l.LargoRegistro = LargoSalidaEquipo;
  l.Campos = {{1, 9, {QStringLiteral(" Codigo ")}},
              {11, 90, {QStringLiteral(" Equipo ")}},
              {101, 90, {QStringLiteral(" Centro ")}},
              {191, 10, {QStringLiteral(" Fecha ")}, "F"}};
  // Subtotal and total rows with nothing summed: they stay empty, as the report has always shown.
  l.Subtotales = true;
  l.TotalGeneral = true;
  l.ColumnasEtiquetaSubtotal = 2;
  switch (modo) {
    case ModoSalidasCentro:
      // Numbers are places in Campos counted from 1: centre, code, date. The centre is the group,
      // so it is left out of the visible columns.
      l.Orden = {3, 1, 4};
      l.Grupos = {3};
      l.Visibles = {1, 2, 4};
      break;
    case ModoSalidasFecha:
      // The date leads the columns; the order stays the centre's.
      l.Orden = {3, 1, 2};
      l.Visibles = {4, 1, 2, 3};
      break;
    default:
      l.Orden = {1, 2, 3};
      l.Visibles = {1, 2, 3, 4};
      break;
  }
  return l;
}

}  // namespace velmara
