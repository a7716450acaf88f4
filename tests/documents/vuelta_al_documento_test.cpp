// Going back to a document from a master opened on one of its cells: the document that
// opens again is the one the user left, of its own kind, whatever kind of document the
// user opened in between.
#include <QApplication>
#include <QTest>
#include <optional>

#include "documents/columnas_documento.h"
#include "documents/ventanas/ventana_documento.h"
#include "editor/caja_edicion.h"
#include "editor/lienzo_editor.h"
#include "kernel/bloqueos.h"
#include "kernel/permisos.h"
#include "kernel/pila_retorno.h"
#include "masters/ventana_maestros.h"
#include "shell/menus_logica.h"
#include "tests/apoyo/ventana_menu.h"
#include "tests/documents/ventanas_menu_prueba.h"

namespace velmara::prueba {
namespace {

class VueltaAlDocumento : public VentanasDesdeMenu {
 protected:
  void SetUp() override {
    VentanasDesdeMenu::SetUp();
    AgregarRegistrosVentanas(1, 2);
    VaciarPilaRetorno();
    // The main window's deferred opening: the word read when it is asked for, the window
    // opened once the asking window has gone, after the rights test and without a message.
    RegistrarAperturaDiferida([this](const QString& palabra) {
      const std::optional<DestinoMenu> d = DestinoPalabra(palabra);
      if (!d) return;
      QMetaObject::invokeMethod(
          &principal_, [this, destino = *d] { AbrirDestino(destino, [this](bool si) { principal_.setEnabled(si); }, true); },
          Qt::QueuedConnection);
    });
  }
  void TearDown() override {
    BorrarVentanas<VentanaEditor>();
    VaciarPilaRetorno();
    VentanasDesdeMenu::TearDown();
  }

  // Opens a menu entry's window in a view, record and column: the window shown, or null.
  template <class Ventana>
  Ventana* Menu(const DestinoMenu& d, int vista, int registro, int columna) {
    EstadoVentanas()[d.codigo] = {vista, 1, registro, columna, 0};
    EXPECT_TRUE(AbrirDestino(d, [this](bool si) { principal_.setEnabled(si); }));
    return Abierta<Ventana>();
  }
  // The visible window of the class, drawn; null when none.
  template <class Ventana>
  static Ventana* Abierta() {
    QApplication::processEvents();
    Ventana* w = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<Ventana*>(t); d && d->isVisible()) w = d;
    if (w) {
      w->Logica().Editor().ActivarEditor();
      w->Actualizar();
    }
    return w;
  }
};

// An operator without the right to the insumos presses Ctrl+Down on a line's insumo of a
// goods entry: the entry closes and the insumo window does not open (the refusal says
// nothing), the entry waiting on the way back. The operator then works in the goods exits
// and opens the suppliers; Ctrl+Up there goes back to the goods entry, at its record and
// line, not to a goods exit.
TEST_F(VueltaAlDocumento, VuelveAlDocumentoDeSuTipo) {
  Permisos().NivelAcceso = -1;
  for (int area : {AreaEntradas, AreaSalidas, AreaProveedores})
    for (int d = 1; d <= NumeroDerechos; ++d) Permisos().MatrizPermisos[size_t(area)][size_t(d)] = -1;
  const int columna = ColumnaRenglon(1, 1);

  VentanaDocumento* entrada = Menu<VentanaDocumento>(DestinoOpcion(2), Vista::Ficha, 2, columna);
  ASSERT_NE(entrada, nullptr);
  ASSERT_TRUE(ProcesoEsNuestro(VentanaEntradas));
  ASSERT_EQ(entrada->Logica().Editor().ColumnaActual, columna);
  QTest::keyClick(entrada->Vista()->Caja(), Qt::Key_Down, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(Abierta<VentanaEditor>(), nullptr);
  EXPECT_TRUE(principal_.isEnabled());
  ASSERT_EQ(Retorno().NivelesRetorno(), 1);
  BorrarVentanas<VentanaEditor>();

  VentanaDocumento* salida = Menu<VentanaDocumento>(DestinoOpcion(3), Vista::Ficha, 1, 2);
  ASSERT_NE(salida, nullptr);
  ASSERT_TRUE(ProcesoEsNuestro(VentanaSalidas));
  CerrarVentanaEditor(salida);

  VentanaMaestro* proveedores = Menu<VentanaMaestro>(*DestinoEntrada(QStringLiteral("mnuSe")), Vista::Ficha, 1, 2);
  ASSERT_NE(proveedores, nullptr);
  // Closing the goods exits left the entry waiting.
  ASSERT_EQ(Retorno().NivelesRetorno(), 1);
  ASSERT_EQ(proveedores->Logica().Editor().ModoEditor, Vista::Ficha);
  QTest::keyClick(proveedores->Vista()->Caja(), Qt::Key_Up, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_FALSE(proveedores->isVisible());
  EXPECT_EQ(Retorno().NivelesRetorno(), 0);

  VentanaDocumento* vuelta = Abierta<VentanaDocumento>();
  ASSERT_NE(vuelta, nullptr);
  EXPECT_EQ(vuelta->Sesion().Tipo(), DocEntradas);
  EXPECT_TRUE(ProcesoEsNuestro(VentanaEntradas));
  EXPECT_FALSE(ProcesoEsNuestro(VentanaSalidas));
  const ModeloEditor& e = vuelta->Logica().Editor();
  EXPECT_EQ(e.ModoEditor, Vista::Ficha);
  EXPECT_EQ(e.RegistroActual, 2);
  EXPECT_EQ(e.ColumnaActual, columna);
  CerrarVentanaEditor(vuelta);
}

// With a goods entry waiting on the way back, closing a data window goes back to it only
// when the window is one a document jumps to (a master, an account master, the contracts);
// the others keep their own view, give the main window back and leave the entry waiting.
TEST_F(VueltaAlDocumento, SoloLosMaestrosVuelvenAlCerrar) {
  const struct {
    int codigo;
    bool vuelve;
  } casos[] = {
      {VentanaInsumos, true},         {VentanaEmpleados, true},         {VentanaProveedores, true},
      {VentanaCentros, true},         {VentanaContratos, true},         {VentanaCuentasEntrada, true},
      {VentanaCuentasSalida, true},   {VentanaCotizaciones, false},     {VentanaPuc, false},
      {VentanaSolicitudes, false},    {VentanaOrdenes, false},          {VentanaIngresos, false},
      {VentanaEntradas, false},       {VentanaSalidas, false},          {VentanaTraslados, false},
      {VentanaPagosGenerales, false}, {VentanaPagosManoObra, false},
  };
  int habilitada = 0;
  ServiciosVentanasEditor().HabilitarPrincipal = [&] { ++habilitada; };
  const int columna = ColumnaRenglon(1, 1);
  for (const auto& c : casos) {
    SCOPED_TRACE(NombreVentanaDatos(c.codigo).toStdString());
    EstadoVentanas()[VentanaEntradas] = {Vista::Tabla, 1, 1, 2, 0};
    VaciarPilaRetorno();
    Retorno().PilaRetorno.push_back({"D2", 'E', std::to_string(columna)});
    VentanasDatos().TipoDocumentoActual = DocSalidas;
    VentanaEditor* w = AbrirDesdeMenu<VentanaEditor>(c.codigo, Vista::Ficha, 1, 2);
    ASSERT_NE(w, nullptr);
    const int vista = w->Logica().Editor().ModoEditor;
    EstadoVentanas()[c.codigo] = {};
    habilitada = 0;
    w->Logica().Editor().CambiosPendientes = false;
    w->close();
    QApplication::processEvents();
    VentanaDocumento* vuelta = Abierta<VentanaDocumento>();
    if (c.vuelve) {
      EXPECT_EQ(Retorno().NivelesRetorno(), 0);
      EXPECT_EQ(habilitada, 0);
      ASSERT_NE(vuelta, nullptr);
      EXPECT_EQ(vuelta->Sesion().Tipo(), DocEntradas);
      EXPECT_EQ(vuelta->Logica().Editor().RegistroActual, 2);
      EXPECT_EQ(vuelta->Logica().Editor().ColumnaActual, columna);
    } else {
      EXPECT_EQ(Retorno().NivelesRetorno(), 1);
      EXPECT_EQ(habilitada, 1);
      EXPECT_EQ(vuelta, nullptr);
      EXPECT_EQ(EstadoVentanas()[c.codigo].Modo, vista);
      EXPECT_EQ(EstadoVentanas()[c.codigo].RegistroActual, 1);
    }
    BorrarVentanas<VentanaEditor>();
  }
}

}  // namespace
}  // namespace velmara::prueba
