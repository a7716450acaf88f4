/*
 * Describes the pick lists of the store's master files as data and turns such a list into the
 * parameters of a pick window. ListaDelCatalogo builds the list, the caller changes what it needs,
 * and ParametrosDeLista translates it just before showing. ElegirMarcados does that last step
 * itself for lists that mark records: it opens the window, waits for its result and reports
 * whether a mark changed. AbrirLista of the data windows also calls ParametrosDeLista, then sets
 * closing and exploring its own way.
 */
#include "editor/listas_estandar.h"

#include <QWidget>
#include <algorithm>

#include "editor/ventana_lista.h"
#include "kernel/disenos.h"
#include "kernel/rutas.h"

namespace velmara {

namespace {

// A list of a master file of the store with its leading columns.
ListaColumnaEditor Lista(QString (*ruta)(), int largo, const char* titulo, TipoRegistro tipo,
                         std::initializer_list<std::pair<int, int>> campos,
                         std::initializer_list<const char*> titulos) {
  ListaColumnaEditor l;
  l.Tipo = ListaColumnaEditor::Archivo;
  // Kept as a function and called in ParametrosDeLista, so the path is looked up when the list is
  // shown, not when it is described.
  l.Ruta = ruta;
  l.LargoRegistro = largo;
  l.Titulo = QString::fromUtf8(titulo);
  l.DesplazamientoX = 320;
  l.DesplazamientoY = 170;
  const DisenoRegistro& d = Diseno(tipo);
  auto t = titulos.begin();
  // Fields and captions are walked side by side, and only the fields end the loop: each field
  // needs its caption at the same position, or *t++ runs past the list. For insumos,
  // {RegInsumo::Unidad, 60} is third and takes " Unidad ".
  for (const auto& [campo, ancho] : campos) AgregarColumnaLista(l, d.Campo(campo), QString::fromUtf8(*t++), ancho);
  return l;
}

}  // namespace

ListaColumnaEditor ListaDelCatalogo(ListaEstandar lista) {
  switch (lista) {
    case ListaEstandar::Insumos:
      return Lista(
          [] { return RutasAlmacen().RutaInsumos; }, RegInsumo::Largo, " Insumos ", TipoRegistro::Insumo,
          {{RegInsumo::Codigo, 80}, {RegInsumo::Descripcion, 200}, {RegInsumo::Unidad, 60}, {RegInsumo::Grupo, 60}},
          {" Código ", " Descripcion ", " Unidad ", " Grupo "});
    case ListaEstandar::Centros:
      return Lista([] { return RutasAlmacen().RutaCentros; }, RegCentro::Largo, " Centros de Costos ",
                   TipoRegistro::Centro,
                   {{RegCentro::Codigo, 80}, {RegCentro::Descripcion, 160}, {RegCentro::Unidad, 60}},
                   {" Código ", " Descripción ", " Unidad "});
    case ListaEstandar::Proveedores:
      return Lista([] { return RutasAlmacen().RutaProveedores; }, RegProveedor::Largo, " Proveedores ",
                   TipoRegistro::Proveedor, {{RegProveedor::Codigo, 80}, {RegProveedor::Empresa, 160}},
                   {" Código ", " Empresa "});
    case ListaEstandar::Empleados:
      return Lista([] { return RutasAlmacen().RutaEmpleados; }, RegEmpleado::Largo, " Empleados ",
                   TipoRegistro::Empleado,
                   {{RegEmpleado::Codigo, 80},
                    {RegEmpleado::Nombres, 160},
                    {RegEmpleado::Apellidos, 160},
                    {RegEmpleado::Cargo, 160}},
                   {" Código ", " Nombres ", " Apellidos ", " Cargo "});
    case ListaEstandar::Contratos:
      return Lista([] { return RutasAlmacen().RutaContratos; }, RegContrato::Largo, " Contratos ",
                   TipoRegistro::Contrato,
                   {{RegContrato::Codigo, 80},
                    {RegContrato::ContratoNo, 80},
                    {RegContrato::Contratista, 80},
                    {RegContrato::Observaciones, 180}},
                   {" Código ", " No. Contrato ", " Contratista ", " Objeto "});
    case ListaEstandar::CuentasEntrada:
      return Lista([] { return RutasAlmacen().RutaCuentasEntrada; }, RegCuentaEntrada::Largo, " Cuentas de Entrada ",
                   TipoRegistro::CuentaEntrada, {{RegCuentaEntrada::Codigo, 80}, {RegCuentaEntrada::Descripcion, 200}},
                   {" Código ", " Descripcion "});
    case ListaEstandar::CuentasSalida:
      return Lista([] { return RutasAlmacen().RutaCuentasSalida; }, RegCuentaSalida::Largo, " Cuentas de Salida ",
                   TipoRegistro::CuentaSalida, {{RegCuentaSalida::Codigo, 80}, {RegCuentaSalida::Descripcion, 200}},
                   {" Código ", " Descripcion "});
  }
  // Reached only by a value outside the enum, which gets a default list description.
  return {};
}

void AgregarColumnaLista(ListaColumnaEditor& lista, CampoRegistro campo, const QString& titulo, int ancho,
                         int alineacion, const QString& formato) {
  lista.Columnas.push_back({campo.inicio, campo.largo, titulo, ancho, alineacion, formato});
}

ParametrosVentana ParametrosDeLista(const ListaColumnaEditor& l, QPoint origen) {
  ParametrosVentana p = ParametrosVentanaPredeterminados();
  p.RutaVentana = l.Ruta ? l.Ruta() : QString();
  p.LargoRegistroVentana = l.LargoRegistro;
  p.TituloVentana = l.Titulo;
  p.NumColumnasVentana = int(l.Columnas.size());
  p.FilasTituloVentana = 1;
  p.TitulosVentana.assign(1, {});
  // These vectors run in parallel: entry i of each one describes column i, so a column adds to all
  // six in one pass.
  for (const ColumnaListaEditor& c : l.Columnas) {
    p.InicioColumnaVentana.push_back(c.Inicio);
    p.LargoColumnaVentana.push_back(c.Largo);
    p.AnchosVentana.push_back(c.Ancho);
    p.AlineacionVentana.push_back(c.Alineacion);
    // Without a format, the column gets one blank for each position of the field: a Largo of 9
    // gives nine spaces.
    p.FormatosVentana.push_back(c.Formato.isEmpty() ? QString(c.Largo, u' ') : c.Formato);
    p.TitulosVentana[0].push_back(c.Titulo);
  }
  // With the catalogue's offsets, a window at (100, 50) puts the list at (420, 220).
  p.IzquierdaVentana = origen.x() + l.DesplazamientoX;
  p.ArribaVentana = origen.y() + l.DesplazamientoY;
  p.CentrarVentana = 0;
  p.RelieveVentana = -1;
  p.ColumnaNumeroVentana = 0;
  p.FuenteVentana = p.FuenteTitulosVentana = QStringLiteral("Arial");
  // A list of values sets both sizes; the others set only the captions' and keep the default size
  // for the rows.
  if (l.Tipo == ListaColumnaEditor::Valores) {
    p.TamanoFuenteVentana = 9;
    p.TamanoFuenteTitulosVentana = 9;
  } else {
    p.TamanoFuenteTitulosVentana = 8;
  }
  p.NumeroVentana = l.NumeroVentana;
  p.AyudaVentana = TemaAyudaVentana;
  // The same test on PosicionMarca decides both marking and closing: at 398 the list marks and
  // stays open, at 0 it does not mark and a pick closes it. The flags use -1 for yes.
  p.MarcarEnVentana = l.PosicionMarca > 0 ? -1 : 0;
  p.PosMarcaVentana = l.PosicionMarca;
  p.PermitirOrdenar = 0;
  // A list that marks stays open for more marks.
  p.CerrarAlElegir = l.PosicionMarca > 0 ? 0 : -1;
  p.PermitirExplorar = l.ExtensionExplorar.isEmpty() ? 0 : -1;
  p.ExtensionExplorarVentana = l.ExtensionExplorar;
  p.FiltroExplorarVentana = l.FiltroExplorar;
  return p;
}

bool ElegirMarcados(const ListaColumnaEditor& lista, QWidget* ventana, PosicionLista* posicion) {
  ParametrosVentana p = ParametrosDeLista(lista, ventana ? QPoint(ventana->x(), ventana->y()) : QPoint());
  if (posicion) {
    // Places count from 1, so a remembered 0 becomes 1; without a place the defaults stand.
    p.PrimerRegistroVentana = std::max(1, posicion->Primero);
    p.RenglonActualVentana = std::max(1, posicion->Renglon);
  }
  // Picking a row does nothing: only the marks count, in the file given (no other file
  // is explored, so the caption never names one).
  p.EtiquetaRetornoVentana = [](const QString&) {};
  // Has to come after ParametrosDeLista, which allows exploring when the list names an extension.
  p.PermitirExplorar = 0;
  const auto& mostrar = ServiciosVentanasEditor().MostrarLista;
  // A registered service shows the list in place of MostrarVentana; MostrarListaCampo, by
  // contrast, shows nothing without one.
  const ResultadoVentana r = mostrar ? mostrar(p) : MostrarVentana(p, ventana);
  if (posicion) {
    posicion->Primero = r.PrimerRegistroVentana;
    posicion->Renglon = r.RenglonActualVentana;
  }
  return r.MarcasCambiadasVentana != 0;
}

}  // namespace velmara
