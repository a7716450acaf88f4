#include "histories/ventana_historial_cadenas.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>

#include "histories/estado_historiales.h"
#include "histories/historial_cadenas.h"
#include "kernel/disenos.h"
#include "kernel/rutas.h"
#include "kernel/ventanas_datos.h"
#include "platform/cuadricula_vista.h"
#include "reporting/config_impresion.h"
#include "shell/menus_logica.h"
#include "shell/velmaraf.h"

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
  d.PrimerModo = d.ModoInicial = PrimerModoHcontras;
  d.TooltipElegir = QStringLiteral(" Elegir Contratos [Ctrl+Tab] ");
  d.AnchoMinimo = 500;
  d.ContextoAyuda = 62;
  d.Lista = ListaEstandar::Contratos;
  d.NumeroVentanaLista = 4;
  d.Posicion = &ValoresMenusInformes::VentanaContratos;
  d.AjustarLista = [](ListaColumnaEditor& l) {
    const DisenoRegistro& c = Diseno(TipoRegistro::Contrato);
    AgregarColumnaLista(l, c.Campo(RegContrato::ManoObra), QStringLiteral(" M.O "), 40, 2);
    AgregarColumnaLista(l, c.Campo(RegContrato::TotalNominal), QStringLiteral(" Valor Total"), 80, 1,
                        QStringLiteral("#######0.00"));
  };
  d.PrimeroSegundaFila = 4;
  d.IzquierdaHerramientas = 150;
  d.Generar = [](bool todas, Progreso* avance) { return GenerarHistorialContratos(todas, avance); };
  d.Exportacion = QStringLiteral("HISTCONT");
  return d;
}

}  // namespace

Hcontras::Hcontras(QWidget* padre) : VentanaHistorial(DatosHcontras(), padre) {
  def_.Listado = [this] { return ListadoHcontras(Historiales().RutaHistorialActual, NumeroListado()); };
  def_.CompletarListado = [this] {
    ConfigImpresionActual().ColumnasTexto[1] = 1;
    NombrarHcontras(grilla_, NumeroListado());
  };
  // A data row opens nothing here.
}

void Hcontras::Volver() {
  // Back to the window named by the opener's word: the payment window, the payment sheet
  // (its grid focused) or the pending documents; the main window otherwise.
  const QString palabra = Historiales().VentanaOrigenHistorial;
  QWidget* o = origen_;
  if (!palabra.isEmpty() && o) {
    if (palabra != QLatin1String("PAGOS")) VentanasDatos().AbiertoDesdeInforme = false;
    o->setEnabled(true);
    o->activateWindow();
    auto* informe = qobject_cast<VentanaInforme*>(o);
    if (palabra == QLatin1String("PLANILLA") && informe && informe->Vista())
      informe->Vista()->setFocus();
    else
      o->setFocus();
    return;
  }
  if (QWidget* p = VentanaPrincipal()) {
    p->setEnabled(true);
    p->activateWindow();
  }
}

// ---- Hasociados -----------------------------------------------------------------------------

namespace {

DatosHistorial DatosHasociados() {
  const int tipo = std::clamp(Historiales().TipoHistorial, int(HistorialSolicitudes), int(HistorialEntradas));
  static const char* const kTitulos[] = {"HISTORIAL DE SOLICITUDES", "HISTORIAL DE ORDENES", "HISTORIAL DE ENTRADAS"};
  DatosHistorial d;
  d.Nombre = QStringLiteral("Hasociados");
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
    l.Ruta = [tipo] {
      const TablaRutasAlmacen& r = RutasAlmacen();
      return tipo == HistorialSolicitudes ? r.RutaSolicitudes : tipo == HistorialOrdenes ? r.RutaOrdenes
                                                                                          : r.RutaEntradas;
    };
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
  def_.Listado = [this] {
    return ListadoHasociados(Historiales().RutaHistorialActual, datos_.Tipo, NumeroListado());
  };
  def_.CompletarListado = [this] {
    ConfigImpresionActual().ColumnasTexto[1] = NumeroListado() == PrimerModoHasociados ? 1 : 2;
    NombrarHasociados(grilla_, datos_.Tipo, NumeroListado(), chkCodigos()->isChecked());
  };
  // A data row opens nothing here.
}

void Hasociados::DisponerControles() {
  VentanaHistorial::DisponerControles();
  // "&Códigos" 12 pixels right of the last tool, centred on it; the line ends past it.
  const int ultima = NumeroBotones();
  QLabel* tool = imgTool(ultima);
  QCheckBox* c = chkCodigos();
  c->adjustSize();
  c->move(tool->x() + tool->width() + 12, tool->y() + (tool->height() - c->height()) / 2);
  Line1()->setGeometry(Label1()->x(), Line1()->y(), c->x() + c->width() + 10 - Label1()->x(), Line1()->height());
}

// ---- Opening --------------------------------------------------------------------------------

Hcontras* MostrarHcontras(QWidget* origen) { return MostrarHistorial<Hcontras>(origen); }
Hcontras* VentanaHcontrasAbierta() { return VentanaInformeAbierta<Hcontras>(); }
Hasociados* MostrarHasociados(QWidget* origen) { return MostrarHistorial<Hasociados>(origen); }
Hasociados* VentanaHasociadosAbierta() { return VentanaInformeAbierta<Hasociados>(); }

}  // namespace velmara
