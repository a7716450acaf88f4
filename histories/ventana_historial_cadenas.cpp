/*
 * Builds three history windows by filling a DatosHistorial record for each and hanging lambdas on
 * the frame's def_. A tool or control leads to Generar, which builds the work file; Listado then
 * describes the listing for the mode in use, and CompletarListado works on the filled grid. The
 * windows share state through Historiales(): the path of the current history, the kind to open,
 * the class of document summarised and the word naming the opener. TipoHistorial must therefore be
 * set before an Hasociados is constructed, because its record is fixed at that moment.
 */
#include "histories/ventana_historial_cadenas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>

#include "histories/estado_historiales.h"
#include "histories/historial_cadenas.h"
#include "histories/historial_documentos.h"
#include "kernel/avance.h"
#include "kernel/fechas.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "editor/ventana_lista.h"
#include "kernel/disenos.h"
#include "kernel/rutas.h"
#include "kernel/ventanas_datos.h"
#include "platform/cuadricula_vista.h"
#include "reporting/config_impresion.h"
#include "reporting/protocolo_informes.h"
#include "shell/menus_logica.h"
#include "shell/velmaraf.h"
#include "platform/ventanas.h"

namespace velmara {

// ---- Hcontras -------------------------------------------------------------------------------

namespace {

DatosHistorial DatosHcontras() {
  DatosHistorial d;
  d.Nombre = QStringLiteral("Hcontras");
  d.EntradaTitulo = 32;
  d.TituloPredeterminado = "HISTORIAL DE CONTRATOS";
  d.Tipo = HistorialContratos;
  d.Tira = QStringLiteral("tools19");
  d.TooltipsOrden = {QStringLiteral(" Contrato [Ctrl+1] "), QStringLiteral(" Centro [Ctrl+2] ")};
  // Modos stays empty, so the sort tools take consecutive modes from PrimerModo: Ctrl+1 lists by
  // contract and Ctrl+2, one mode higher, by centre. A new sort tool would need the next mode
  // number or a filled Modos.
  d.PrimerModo = d.ModoInicial = PrimerModoHcontras;
  d.TooltipElegir = QStringLiteral(" Elegir Contratos [Ctrl+Tab] ");
  d.AnchoMinimo = 500;
  d.ContextoAyuda = 62;
  d.Lista = ListaEstandar::Contratos;
  d.NumeroVentanaLista = 4;
  d.Posicion = &ValoresMenusInformes::VentanaContratos;
  // The columns are added after those the catalogue already gives the contract list; nothing is
  // cleared here, so the catalogue's title, path and columns stay in force.
  d.AjustarLista = [](ListaColumnaEditor& l) {
    const DisenoRegistro& c = Diseno(TipoRegistro::Contrato);
    AgregarColumnaLista(l, c.Campo(RegContrato::ManoObra), QStringLiteral(" M.O "), 40, 2);
    AgregarColumnaLista(l, c.Campo(RegContrato::TotalNominal), QStringLiteral(" Valor Total"), 80, 1,
                        QStringLiteral("#######0.00"));
  };
  // With two sort tools the period tool is number 3 (BotonPeriodo is 2 + 1) and the choose tool
  // number 4, so the second row starts at the choose tool. Adding a sort tool shifts both numbers
  // and this value has to follow.
  d.PrimeroSegundaFila = 4;
  d.IzquierdaHerramientas = 150;
  // Without a builder of its own the frame would fall back to the one for master-record histories.
  d.Generar = [](bool todas, Progreso* avance) { return GenerarHistorialContratos(todas, avance); };
  d.Exportacion = QStringLiteral("HISTCONT");
  return d;
}

}  // namespace

Hcontras::Hcontras(QWidget* padre) : VentanaHistorial(DatosHcontras(), padre) {
  def_.Listado = [this] {
    // The path and the mode are read at every listing, not captured, so a relist follows the
    // current ones. The text columns are worked out again from l.Visibles for the same reason:
    // they depend on the columns this listing shows.
    DefinicionListado l = ListadoHcontras(Historiales().RutaHistorialActual, NumeroListado());
    // Contracts, payments and centres keep their zeros in an export.
    ConfigImpresionActual().ColumnasTexto = ColumnasTextoCampos(l.Visibles, {1, 2, 3, 6});
    return l;
  };
  def_.CompletarListado = [this] { NombrarHcontras(grilla_, NumeroListado()); };
  // A data row opens nothing here.
}

void Hcontras::Volver() {
  // Back to the window named by the opener's word: the payment window, the payment sheet
  // or the pending documents (a report with its grid focused); the main window otherwise.
  const QString palabra = Historiales().VentanaOrigenHistorial;
  // origen_ is a QPointer, so it turns null if the opener was destroyed while the history was
  // open; the test below then sends control to the main window instead of a dangling pointer.
  QWidget* o = origen_;
  if (!palabra.isEmpty() && o) {
    if (palabra != QLatin1String("PAGOS")) VentanasDatos().AbiertoDesdeInforme = false;
    // The base Volver is not called on this path: this record leaves VuelveAlInforme false, so the
    // base would go to the main window and leave the opener disabled.
    ContinuarVentana(o);
    return;
  }
  HabilitarVentanaPrincipal();
}

// ---- Hasociados -----------------------------------------------------------------------------

namespace {

DatosHistorial DatosHasociados() {
  // The kind is read once and clamped, which keeps the index into kTitulos within 0 to 2: a stored
  // 3 becomes 7 (requisitions) and a 12 becomes 9 (entries). The lambdas below capture this copy,
  // so a later change of the shared kind does not alter a window already open.
  const int tipo = std::clamp(Historiales().TipoHistorial, int(HistorialSolicitudes), int(HistorialEntradas));
  static const char* const kTitulos[] = {"HISTORIAL DE SOLICITUDES", "HISTORIAL DE ORDENES", "HISTORIAL DE ENTRADAS"};
  DatosHistorial d;
  d.Nombre = QStringLiteral("Hasociados");
  // The three titles stand in a row in the same order as the kinds: 7 gives entry 29, 8 gives 30
  // and 9 gives 31.
  d.EntradaTitulo = 29 + (tipo - HistorialSolicitudes);
  d.TituloPredeterminado = kTitulos[tipo - HistorialSolicitudes];
  d.Tipo = tipo;
  d.Tira = QStringLiteral("tools15");
  d.TooltipsOrden = {QStringLiteral(" Documento [Ctrl+1] "), QStringLiteral(" Insumo [Ctrl+2] ")};
  d.PrimerModo = d.ModoInicial = PrimerModoHasociados;
  d.TooltipElegir = QStringLiteral(" Elegir Documentos [Ctrl+Tab] ");
  d.AnchoMinimo = 580;
  d.ContextoAyuda = 54;
  d.NumeroVentanaLista = tipo == HistorialSolicitudes ? 44 : 45;
  d.Posicion = &ValoresMenusInformes::VentanaDocumentos;
  // The chain's base documents, 80 and 70 pixels from the window's corner.
  d.AjustarLista = [tipo](ListaColumnaEditor& l) {
    // The path is looked up when the list asks for it. The kind is captured by value because this
    // lambda outlives the function that makes it.
    l.Ruta = [tipo] {
      const TablaRutasAlmacen& r = RutasAlmacen();
      return tipo == HistorialSolicitudes ? r.RutaSolicitudes : tipo == HistorialOrdenes ? r.RutaOrdenes
                                                                                          : r.RutaEntradas;
    };
    // d.Lista keeps its default, the insumo list, so what describes that list's records is
    // replaced here: path, record length, title and columns. Leaving the old columns in would read
    // document records with another layout.
    l.LargoRegistro = RegDocumento::Largo;
    l.Titulo = tipo == HistorialSolicitudes ? QStringLiteral(" Solicitudes de Insumos ")
               : tipo == HistorialOrdenes   ? QStringLiteral(" Ordenes de Compra ")
                                            : QStringLiteral(" Entradas de Alamcén ");
    l.DesplazamientoX = 80;
    l.DesplazamientoY = 70;
    l.Columnas.clear();
    const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
    const CampoRegistro fecha = d.Campo(RegDocumento::Fecha);
    AgregarColumnaLista(l, d.Campo(RegDocumento::Consecutivo),
                        tipo == HistorialSolicitudes ? QStringLiteral(" Código  ") : QStringLiteral(" Código "), 80);
    AgregarColumnaLista(l, d.Campo(RegDocumento::Referencia), QStringLiteral(" Referencia "), 80);
    AgregarColumnaLista(l, d.Campo(RegDocumento::ProveedorEmpleado), QStringLiteral(" Proveedor "), 100);
    // Takes 8 characters from the start of the date field, whatever length the layout gives it.
    AgregarColumnaLista(l, {fecha.inicio, 8}, QStringLiteral(" Fecha "), 80, 1);
    if (tipo != HistorialSolicitudes)
      AgregarColumnaLista(l, {d.Campo(RegDocumento::Cumplido).inicio, 1}, QStringLiteral(" Cumplido "), 80, 2);
  };
  d.PrimeroSegundaFila = 4;
  d.IzquierdaHerramientas = 150;
  d.Generar = [tipo](bool todas, Progreso* avance) { return GenerarHistorialAsociados(tipo, todas, avance); };
  d.VuelveAlInforme = true;
  d.Exportacion = QStringLiteral("HISTODCS");
  return d;
}

}  // namespace

Hasociados::Hasociados(QWidget* padre) : VentanaHistorial(DatosHasociados(), padre) {
  ControlFranja codigos = CasillaJuntoA(QStringLiteral("chkCodigos"), QStringLiteral("&Códigos"), 0);
  codigos.Opcion = &OpcionesInformes::OpcionCodigosDiscriminado;
  def_.Controles.push_back(codigos);
  // Uses datos_.Tipo, the kind fixed at construction, rather than the shared TipoHistorial, so the
  // listing always matches the work file Generar builds for this window.
  def_.Listado = [this] {
    DefinicionListado l = ListadoHasociados(Historiales().RutaHistorialActual, datos_.Tipo, NumeroListado());
    // The documents, their references, suppliers and insumos keep their zeros in an export.
    ConfigImpresionActual().ColumnasTexto = ColumnasTextoCampos(l.Visibles, {1, 2, 3, 4, 7});
    return l;
  };
  def_.CompletarListado = [this] {
    NombrarHasociados(grilla_, datos_.Tipo, NumeroListado(), chkCodigos()->isChecked());
  };
  // A data row opens nothing here.
}

void Hasociados::DisponerControles() {
  // The frame must place the tools first, since the check box and the line are positioned from the
  // tool's final coordinates.
  VentanaHistorial::DisponerControles();
  // "&Códigos" 12 pixels right of the last tool, centred on it; the line ends past it.
  const int ultima = NumeroBotones();
  QLabel* tool = imgTool(ultima);
  QCheckBox* c = chkCodigos();
  // Sized before it is moved, because both its centring and the end of the line use its
  // dimensions. A box 17 high beside a tool 24 high goes (24 - 17) / 2 = 3 pixels below the tool's
  // top.
  c->adjustSize();
  c->move(tool->x() + tool->width() + 12, tool->y() + (tool->height() - c->height()) / 2);
  // setGeometry takes a width, hence the subtraction: with the label at x 8 and a box at 300 that
  // is 70 wide, the width is 372 and the line ends at 380.
  Line1()->setGeometry(Label1()->x(), Line1()->y(), c->x() + c->width() + 10 - Label1()->x(), Line1()->height());
}

// ---- Hdocus ---------------------------------------------------------------------------------

namespace {

DatosHistorial DatosHdocus() {
  DatosHistorial d;
  d.Nombre = QStringLiteral("Hdocus");
  d.EntradaTitulo = 24;
  d.TituloPredeterminado = "RESUMEN DE DOCUMENTOS";
  d.Tipo = HistorialDocumentos;
  d.Tira = QStringLiteral("tools27");
  d.TooltipsOrden = {QStringLiteral(" Fecha [Ctrl+1] "), QStringLiteral(" Proveedor/Empleado [Ctrl+2] ")};
  d.PrimerModo = d.ModoInicial = PrimerModoHdocus;
  d.TooltipElegir = QStringLiteral(" Elegir [Ctrl+Tab] ");
  d.AnchoMinimo = 580;
  d.ContextoAyuda = 55;
  // The period tool is number 3 here too, but it opens the second row, leaving just the two sort
  // tools and the kind list on the first. Lista, Posicion and AjustarLista stay unset because
  // ElegirRegistros builds its own list.
  d.PrimeroSegundaFila = 3;
  d.IzquierdaHerramientas = 154;
  d.Generar = [](bool todas, Progreso* avance) { return GenerarHistorialDocumentos(todas, avance); };
  d.Exportacion = QStringLiteral("RESUDOCS");
  return d;
}

}  // namespace

Hdocus::Hdocus(QWidget* padre) : VentanaHistorial(DatosHdocus(), padre) {
  ControlFranja clase;
  clase.Tipo = TipoControlFranja::Lista;
  clase.Nombre = QStringLiteral("Combo1");
  clase.Entradas = {QStringLiteral("Solicitudes"), QStringLiteral("Ordenes de Compra"),
                    QStringLiteral("Entradas de Almacén"), QStringLiteral("Salidas de Almacén")};
  // Returns a reference, so the list reads and writes the shared class directly; the builder, the
  // listing and the pick list all take the class from there.
  clase.Valor = []() -> int& { return Historiales().ClaseResumenDocumentos; };
  clase.GuardarAlCambiar = true;
  clase.AlCambiar = [this] { return CambiarClase(); };
  clase.TrasBoton = 2;
  clase.Separacion = 20;
  def_.Controles.push_back(clase);
  def_.Listado = [this] {
    // This history is read from its own fixed path, not from RutaHistorialActual. The class and
    // the permission to see prices are asked again at each listing, as both shape its columns.
    DefinicionListado l = ListadoHdocus(RutasAlmacen().RutaHistorialDocumentos, Historiales().ClaseResumenDocumentos,
                                        NumeroListado(), PuedeVerPreciosInformes());
    ConfigImpresionActual().ColumnasTexto = ColumnasTextoCampos(l.Visibles, {1, 2, 3, 9});
    return l;
  };
  def_.CompletarListado = [this] {
    NombrarHdocus(grilla_, Historiales().ClaseResumenDocumentos, NumeroListado());
  };
  def_.Profundizar = [this] { AbrirDocumentoRenglon(); };
  // The first title line carries the day of printing, not the period.
  def_.TituloImpresion = [this] {
    return Titulo() + QStringLiteral(" [") + QString::fromStdString(FormatearFecha(FechaHoy(), "/")) +
           QStringLiteral("] ");
  };
}

// Does not list by itself, unlike ElegirRegistros: the result goes back to the strip's change
// handling, with false meaning that the build failed.
bool Hdocus::CambiarClase() {
  // The kind is saved already: the work file is built for it and listed in the same mode.
  return Reconstruir();
}

void Hdocus::ElegirRegistros() {
  const int clase = Historiales().ClaseResumenDocumentos;
  const bool empleados = ResumenDeEmpleados(clase);
  ListaColumnaEditor l = ListaDelCatalogo(empleados ? ListaEstandar::Empleados : ListaEstandar::Proveedores);
  l.NumeroVentana = empleados ? 31 : 33;
  // The mark byte depends on the class, so the marks made for one summary are kept apart from
  // those other histories set on the same master file.
  l.PosicionMarca = PosicionMarcaResumen(clase);
  l.Etiqueta = empleados ? 1 : 2;
  l.Columnas.clear();
  if (empleados) {
    l.Titulo = QStringLiteral(" Empleados ");
    // Each pair is a start and a length within the employee record: names take 11 to 35, surnames
    // 36 to 60 and the post 61 to 85.
    AgregarColumnaLista(l, {1, 9}, QStringLiteral(" Código "), 80);
    AgregarColumnaLista(l, {11, 25}, QStringLiteral(" Nombres "), 100);
    AgregarColumnaLista(l, {36, 25}, QStringLiteral(" Apellidos "), 100);
    AgregarColumnaLista(l, {61, 25}, QStringLiteral(" Cargo "), 100);
  } else {
    const DisenoRegistro& d = Diseno(TipoRegistro::Proveedor);
    l.Titulo = QStringLiteral(" Proveedores/Contratistas ");
    AgregarColumnaLista(l, d.Campo(RegProveedor::Codigo), QStringLiteral(" Código "), 80);
    AgregarColumnaLista(l, d.Campo(RegProveedor::Empresa), QStringLiteral(" Empresa "), 200);
  }
  ValoresMenusInformes& v = ValoresInformes();
  // False means there is nothing to rebuild, so the present listing stays. Employees and suppliers
  // each keep their own remembered list position.
  if (!ElegirMarcados(l, this, empleados ? &v.VentanaEmpleados : &v.VentanaProveedores)) return;
  Reconstruir();
  Listar();
}

void Hdocus::AbrirDocumentoRenglon() {
  // Heading, subtotal and total rows hold no document.
  const int f = grilla_.Row();
  if (!FilaDocumentoHdocus(grilla_, f)) return;
  const QString numero = grilla_.TextMatrix(f, 0).trimmed();
  // The column is noted before the document opens and put back afterwards, so the user returns to
  // the same cell.
  const int col = grilla_.Col();
  MostrarAviso(
      AbrirDocumentoDesdeInforme(ACp1252(numero), ACp1252(PalabraClaseResumen(Historiales().ClaseResumenDocumentos))));
  grilla_.Col(col);
}

void Hdocus::DisponerControles() {
  VentanaHistorial::DisponerControles();
  // The kind list 20 pixels right of the second tool, centred on it; the line ends 2
  // pixels past it.
  QComboBox* c = Combo1();
  QLabel* tool = imgTool(2);
  // The tool number and the gap repeat TrasBoton and Separacion from the constructor; change them
  // together.
  c->move(tool->x() + tool->width() + 20, tool->y() + (tool->height() - c->height()) / 2);
  Line1()->setGeometry(Label1()->x(), Line1()->y(), c->x() + c->width() + 2 - Label1()->x(), Line1()->height());
}

void Hdocus::Volver() {
  // Saved before the base gives control back, so the class last shown is already recorded when the
  // main window is active again.
  OpcionesVentanasInforme().ClaseResumenDocumentosAnterior = Historiales().ClaseResumenDocumentos;
  VentanaHistorial::Volver();
}

// ---- Opening --------------------------------------------------------------------------------

Hcontras* MostrarHcontras(QWidget* origen) { return MostrarHistorial<Hcontras>(origen); }
Hcontras* VentanaHcontrasAbierta() { return VentanaInformeAbierta<Hcontras>(); }
Hasociados* MostrarHasociados(QWidget* origen) { return MostrarHistorial<Hasociados>(origen); }
Hasociados* VentanaHasociadosAbierta() { return VentanaInformeAbierta<Hasociados>(); }
// There is no opener to return to, so closing always leads to the main window.
Hdocus* MostrarHdocus() { return MostrarHistorial<Hdocus>(nullptr); }
Hdocus* VentanaHdocusAbierta() { return VentanaInformeAbierta<Hdocus>(); }

}  // namespace velmara
