/*
 * Describes the chart of accounts window to the shared master window code: a two-column layout
 * over a single file, and the member row that points to it. The row names no column routine, no
 * database and no pick lists, so those members keep their defaults.
 */
#include "masters/puc.h"

#include "kernel/archivos.h"
#include "kernel/indices_almacen.h"
#include "masters/configuracion_maestros.h"
#include "platform/carpetas.h"

namespace velmara {

void ConfigurarTablaPuc(LogicaVentanaEditor& v) {
  ConfigurarEditorMaestro(v, TipoRegistro::CuentaPuc, RutaPuc(), {{80, nullptr, 0}, {500, nullptr, 0}},
                          {"puc01.bmp", "puc02.bmp", "puc03.bmp", 140, 77, -269, 151, 780}, &IndicesAlmacen().IndicePuc);
  ModeloEditor& e = v.Editor();
  e.RenglonesPagina = 26;
  e.Col(RegCuentaPuc::Cuenta).Obligatoria = true;
}

MiembroMaestro MiembroPuc() {
  MiembroMaestro m;
  m.Codigo = 9;
  m.Nombre = QStringLiteral("Plan único de cuentas - PUC");
  m.PrefijoTitulo = QStringLiteral("Plan único de cuentas - P.U.C.");
  m.TituloSinObra = true;
  m.Area = 0;
  m.ContextoAyuda = 7;
  m.XNavegacion = 0;
  m.XHerramientas = 140;
  m.TextoMarcar = QStringLiteral(" Marcar Cuentas [Ctrl+Shift+Tab] ");
  m.TextoEliminar = QStringLiteral(" Eliminar Cuentas [Ctrl+Shift+Supr] ");
  // The function itself is stored, not its result, so the row asks for the path when it is needed.
  // The layout routine above calls it and passes the path of that moment.
  m.RutaArchivo = &RutaPuc;
  m.LargoRegistro = RegCuentaPuc::Largo;
  m.ConfigurarEditor = &ConfigurarTablaPuc;
  m.Varios = VariosConRenglones(false);
  m.NumeroListado = 14;
  m.TituloListado = QStringLiteral("PUC");
  m.ColumnasListado = 2;
  m.TipoListaImpresion = 14;
  m.CtrlF = false;
  m.VistaDelEditor = true;
  m.TeclasAlEditor = true;
  m.ArchivoDelPrograma = true;
  m.SinRetorno = true;
  m.ClaseArchivo = QStringLiteral("PUC");
  return m;
}

}  // namespace velmara
