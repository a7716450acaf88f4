/*
 * Fills the descriptor a generic master window works from, here for quotations: fixed values, list
 * definitions and pointers to the functions that set up the editor, fit its columns to the view
 * and take a pick. The labels given to the lists when the descriptor is built decide what the pick
 * function does with them. Paths and indexes are fetched from the store objects on use, so nothing
 * is kept here between calls. The editor needs its columns before the view or a pick can work on
 * them.
 */
#include "masters/cotizaciones.h"

#include "kernel/archivos.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "masters/configuracion_maestros.h"
#include "masters/listas_maestros.h"

namespace velmara {

void ConfigurarTablaCotizaciones(LogicaVentanaEditor& v) {
  ConfigurarEditorMaestro(v, TipoRegistro::Cotizacion, RutasAlmacen().RutaCotizaciones,
                          {{80, nullptr, 0}, {585, nullptr, 0}, {80, nullptr, 0}, {260, nullptr, 0}, {100, "######0.00", 1}},
                          {"cotiza01.bmp", "cotiza02.bmp", "", 131, 93, -354, 151, 975},
                          &IndicesAlmacen().IndiceCotizaciones);
  ModeloEditor& e = v.Editor();
  for (int c : {RegCotizacion::Insumo, RegCotizacion::Unidad, RegCotizacion::Proveedor}) e.Col(c).Obligatoria = true;
  // Has to follow the shared setup, which sets the in-use check too and would otherwise overwrite
  // this value.
  e.VerificarUsoRegistros = false;
  e.ColumnaFactor = RegCotizacion::Precio;
}

void AjustarColumnasVistaCotizaciones(LogicaVentanaEditor& v) {
  ModeloEditor& e = v.Editor();
  // An editor that has not been given its columns yet is left alone, since Col would be asked for
  // columns it lacks.
  if (e.NumColumnas() < RegCotizacion::Precio) return;
  const bool tabla = e.ModoEditor == Vista::Tabla;
  // Written both ways, so going from the table to the card brings the supplier back.
  e.Col(RegCotizacion::Proveedor).Oculta = tabla;
  e.Col(RegCotizacion::Precio).Alineacion = tabla ? 1 : 0;
  e.Col(RegCotizacion::Insumo).Ancho = 585;
}

bool ElegidoCotizaciones(LogicaVentanaEditor& v, int etiqueta, const std::string& codigo) {
  if (etiqueta != 1 && etiqueta != 2) return false;
  ModeloEditor& e = v.Editor();
  // The text starts as the code itself: when the index lacks the code or the record cannot be
  // read, the cell gets the code instead of a blank.
  std::string texto = codigo, unidad;
  const bool insumo = etiqueta == 1;
  const IndiceCodigos& indice = insumo ? IndicesAlmacen().IndiceInsumos : IndicesAlmacen().IndiceProveedores;
  const int32_t n = IndiceBuscarCodigo(indice, codigo);
  std::string reg;
  if (n > 0) {
    const TipoRegistro tipo = insumo ? TipoRegistro::Insumo : TipoRegistro::Proveedor;
    const QString ruta = insumo ? RutasAlmacen().RutaInsumos : RutasAlmacen().RutaProveedores;
    if (LeerRegistro(ruta, Diseno(tipo).Largo, n, &reg)) {
      const DisenoRegistro& d = Diseno(tipo);
      texto = std::string(RecortarEspacios(LeerCampo(reg, d.Campo(insumo ? int(RegInsumo::Descripcion) : int(RegProveedor::Empresa)))));
      if (insumo) unidad = std::string(RecortarEspacios(LeerCampo(reg, d.Campo(RegInsumo::Unidad))));
    }
  }
  // Remembered before the first write, so the unit cell and the move to the right are both counted
  // from the cell picked.
  const int columna = e.ColumnaActual;
  e.CeldaEditor(texto, e.RegistroActual, columna, true);
  // Written even when the unit is empty, so the unit of a former insumo does not stay beside the
  // new one.
  if (insumo && columna + 1 <= e.NumColumnas()) e.CeldaEditor(unidad, e.RegistroActual, columna + 1, true);
  if (columna + 1 <= e.NumColumnas()) e.ColumnaActual = columna + 1;
  e.RefrescarEditor(0);
  return true;
}

MiembroMaestro MiembroCotizaciones() {
  MiembroMaestro m;
  m.Codigo = 8;
  m.Nombre = QStringLiteral("Cotizaciones");
  m.PrefijoTitulo = QStringLiteral("Cotizaciones - ");
  m.Area = 0;
  m.ContextoAyuda = 14;
  m.XNavegacion = 0;
  m.TextoMarcar = QStringLiteral(" Marcar Cotizaciones [Ctrl+Shift+Tab] ");
  m.TextoEliminar = QStringLiteral(" Eliminar Cotizaciones [Ctrl+Shift+Supr] ");
  m.RutaArchivo = [] { return RutasAlmacen().RutaCotizaciones; };
  // Each quotation is shown with its insumo and its supplier.
  m.ArchivosMostrados = [] { return QStringList{RutasAlmacen().RutaInsumos, RutasAlmacen().RutaProveedores}; };
  m.LargoRegistro = RegCotizacion::Largo;
  m.ConfigurarEditor = &ConfigurarTablaCotizaciones;
  m.AjustarColumnasVista = &AjustarColumnasVistaCotizaciones;
  m.Varios = VariosConRenglones(true);
  m.NumeroListado = 11;
  m.TituloListado = QStringLiteral("Cotizaciones");
  m.ColumnasListado = 4;
  m.TipoListaImpresion = 11;
  m.BaseDatos = MaestroBaseDatos::Cotizaciones;
  m.SinRetorno = true;

  // Positions count from 1: the unit at 101 with 6 characters ends at 106, and the supplier
  // follows at 107.
  ListaColumnaEditor bd = ListaBaseDatosMaestro(
      MaestroBaseDatos::Cotizaciones, RegCotizacion::Largo, QStringLiteral(" Cotizaciones "), 100, 9,
      {{1, 9, QStringLiteral(" Código "), 80, 0, {}},
       {11, 90, QStringLiteral(" Insumo "), 250, 0, {}},
       {101, 6, QStringLiteral(" Unidad "), 40, 0, {}},
       {107, 40, QStringLiteral(" Proveedor "), 150, 0, {}},
       {147, 10, QStringLiteral(" Precio "), 80, 1, QStringLiteral("######0.00")}},
      &PosicionesListas::Cotizaciones, QStringLiteral("COT"), QStringLiteral("Cotizaciones"));
  // ElegidoCotizaciones returns false for this label and leaves the editor untouched.
  bd.Etiqueta = 3;
  ListaColumnaEditor insumos = ListaDelCatalogo(ListaEstandar::Insumos);
  insumos.Columna = RegCotizacion::Insumo;
  insumos.NumeroVentana = 10;
  insumos.Posicion = &PosicionesListas::VentanaInsumos;
  AgregarColumnaLista(insumos, {176, 12}, QStringLiteral(" Saldo "), 80, 1, QStringLiteral("######0.00"));
  insumos.Etiqueta = 1;
  ListaColumnaEditor proveedores = ListaDelCatalogo(ListaEstandar::Proveedores);
  proveedores.Columna = RegCotizacion::Proveedor;
  proveedores.NumeroVentana = 11;
  proveedores.Posicion = &PosicionesListas::VentanaProveedores;
  AgregarColumnaLista(proveedores, {146, 15}, QStringLiteral(" Teléfono "), 80, 1);
  AgregarColumnaLista(proveedores, {259, 160}, QStringLiteral(" Observaciones "), 200);
  proveedores.Etiqueta = 2;
  // The lists are copied into the descriptor here, so changes to the local ones must come before
  // this line.
  m.Listas = {bd, insumos, proveedores};
  m.Elegido = &ElegidoCotizaciones;
  m.ClaseArchivo = QStringLiteral("COT");
  return m;
}

}  // namespace velmara
