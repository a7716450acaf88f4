#include "masters/cotizaciones.h"

#include "kernel/archivos.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "masters/configuracion_maestros.h"
#include "masters/listas_maestros.h"

namespace velmara {

void ConfigurarTablaCotizaciones(LogicaMaestro& v) {
  ConfigurarEditorMaestro(v, TipoRegistro::Cotizacion, RutasAlmacen().RutaCotizaciones,
                          {{80, nullptr, 0}, {585, nullptr, 0}, {80, nullptr, 0}, {260, nullptr, 0}, {100, "######0.00", 1}},
                          {"cotiza01.bmp", "cotiza02.bmp", "", 131, 93, -354, 151},
                          &IndicesAlmacen().IndiceCotizaciones);
  ModeloEditor& e = v.Editor();
  for (int c : {RegCotizacion::Insumo, RegCotizacion::Unidad, RegCotizacion::Proveedor}) e.Col(c).Obligatoria = true;
  e.VerificarUsoRegistros = false;
  e.ColumnaFactor = RegCotizacion::Precio;
}

void AjustarColumnasVistaCotizaciones(LogicaMaestro& v) {
  ModeloEditor& e = v.Editor();
  if (e.NumColumnas() < RegCotizacion::Precio) return;
  const bool tabla = e.ModoEditor == Vista::Tabla;
  e.Col(RegCotizacion::Proveedor).Oculta = tabla;
  e.Col(RegCotizacion::Precio).Alineacion = tabla ? 1 : 0;
  e.Col(RegCotizacion::Insumo).Ancho = 585;
}

bool ElegidoCotizaciones(LogicaMaestro& v, int etiqueta, const std::string& codigo) {
  if (etiqueta != 1 && etiqueta != 2) return false;
  ModeloEditor& e = v.Editor();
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
  const int columna = e.ColumnaActual;
  e.CeldaEditor(texto, e.RegistroActual, columna, true);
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
  m.LargoRegistro = RegCotizacion::Largo;
  m.ConfigurarEditor = &ConfigurarTablaCotizaciones;
  m.AjustarColumnasVista = &AjustarColumnasVistaCotizaciones;
  m.Varios = {
      VariosDuplicar(),
      OcultoEn(VariosMover(), false, true, true),
      OcultoEn(VariosCopiar(), false, true, true),
      OcultoEn(VariosCortar(), false, true, true),
      OcultoEn(VariosPegar(), false, true, true),
      OcultoEn(VariosMultiplicar(), false, true, true),
      OcultoEn(VariosLlenar(), false, true, true),
      VariosDeshacer(),
  };
  m.NumeroListado = 11;
  m.TituloListado = QStringLiteral("Cotizaciones");
  m.ColumnasListado = 4;
  m.TipoListaImpresion = 11;
  m.BaseDatos = MaestroBaseDatos::Cotizaciones;
  m.SinRetorno = true;

  ListaColumnaMaestro bd;
  bd.Columna = RegCotizacion::Codigo;
  bd.Tipo = ListaColumnaMaestro::BaseDatos;
  bd.Ruta = [] { return RutaBaseDatosLista(MaestroBaseDatos::Cotizaciones); };
  bd.LargoRegistro = RegCotizacion::Largo;
  bd.Etiqueta = 3;
  bd.Titulo = QStringLiteral(" Cotizaciones ");
  bd.DesplazamientoX = 320;
  bd.DesplazamientoY = 100;
  bd.NumeroVentana = 9;
  bd.Columnas = {{1, 9, QStringLiteral(" Código "), 80, 0, {}},
                 {11, 90, QStringLiteral(" Insumo "), 250, 0, {}},
                 {101, 6, QStringLiteral(" Unidad "), 40, 0, {}},
                 {107, 40, QStringLiteral(" Proveedor "), 150, 0, {}},
                 {147, 10, QStringLiteral(" Precio "), 80, 1, QStringLiteral("######0.00")}};
  bd.Posicion = &PosicionesListas::Cotizaciones;
  bd.Maestro = MaestroBaseDatos::Cotizaciones;
  bd.ExtensionExplorar = QStringLiteral("COT");
  bd.FiltroExplorar = QStringLiteral("Cotizaciones (*.COT)|*.COT");

  ListaColumnaMaestro insumos;
  insumos.Columna = RegCotizacion::Insumo;
  insumos.Tipo = ListaColumnaMaestro::Archivo;
  insumos.Ruta = [] { return RutasAlmacen().RutaInsumos; };
  insumos.LargoRegistro = RegInsumo::Largo;
  insumos.Etiqueta = 1;
  insumos.Titulo = QStringLiteral(" Insumos ");
  insumos.DesplazamientoX = 320;
  insumos.DesplazamientoY = 170;
  insumos.NumeroVentana = 10;
  insumos.Columnas = {{1, 9, QStringLiteral(" Código "), 80, 0, {}},
                      {11, 90, QStringLiteral(" Descripcion "), 200, 0, {}},
                      {101, 6, QStringLiteral(" Unidad "), 60, 0, {}},
                      {107, 3, QStringLiteral(" Grupo "), 60, 0, {}},
                      {176, 12, QStringLiteral(" Saldo "), 80, 1, QStringLiteral("######0.00")}};
  insumos.Posicion = &PosicionesListas::VentanaInsumos;

  ListaColumnaMaestro proveedores;
  proveedores.Columna = RegCotizacion::Proveedor;
  proveedores.Tipo = ListaColumnaMaestro::Archivo;
  proveedores.Ruta = [] { return RutasAlmacen().RutaProveedores; };
  proveedores.LargoRegistro = RegProveedor::Largo;
  proveedores.Etiqueta = 2;
  proveedores.Titulo = QStringLiteral(" Proveedores ");
  proveedores.DesplazamientoX = 320;
  proveedores.DesplazamientoY = 170;
  proveedores.NumeroVentana = 11;
  proveedores.Columnas = {{1, 9, QStringLiteral(" Código "), 80, 0, {}},
                          {11, 40, QStringLiteral(" Empresa "), 160, 0, {}},
                          {146, 15, QStringLiteral(" Teléfono "), 80, 1, {}},
                          {259, 160, QStringLiteral(" Observaciones "), 200, 0, {}}};
  proveedores.Posicion = &PosicionesListas::VentanaProveedores;
  m.Listas = {bd, insumos, proveedores};
  m.Elegido = &ElegidoCotizaciones;
  m.ClaseArchivo = QStringLiteral("COT");
  return m;
}

}  // namespace velmara
