// Report windows as the desktop shows them: as wide as their caption needs (as far as the
// screen allows), so that the title bar does not cut it in the middle; and where they
// stand, with their frame inside the screen, also after they list again.
#include <QComboBox>
#include <QScreen>

#include "histories/menus_historiales.h"
#include "histories/ventana_historial.h"
#include "platform/entorno_ventanas.h"
#include "reports/menus_informes_generales.h"
#include "reports/ventana_inventario.h"
#include "reports/ventana_resumen_proveedores.h"
#include "reports/ventanas_resumenes.h"
#include "tests/reports/almacen_ceros_prueba.h"

namespace velmara::prueba {
namespace {

using MedidasInformes = AlmacenCeros;

TEST_F(MedidasInformes, LasVentanasMuestranSuTituloEntero) {
  CabeceraAlmacen().NombreObra = QStringLiteral("EDIFICIO CENTRAL DE OFICINAS");
  struct Caso {
    const char* nombre;
    std::function<QWidget*()> abrir;
  };
  const Caso casos[] = {
      {"resumen general",
       [] {
         // Shown modal by its entry: built and loaded as the entry does, without the loop.
         auto* v = new ResuGral(VentanaPrincipal());
         v->setAttribute(Qt::WA_DeleteOnClose);
         v->Definicion().HabilitarPrincipalAlCerrar = false;
         v->Cargar();
         v->show();
         return static_cast<QWidget*>(v);
       }},
      {"resumen de insumos", Entrada<ResuInsu>(ClickResumenInsumos, 1)},
      {"resumen de proveedores", Entrada<ResuProv>(ClickResumenProveedores)},
      {"historial de proveedores", Entrada<Hproveedores>(ClickHistorialProveedores, 1)},
      {"historial de traslados", Entrada<Htraslados>(ClickHistorialTraslados, 1)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QPointer<QWidget> v = c.abrir();
    ASSERT_TRUE(v);
    QApplication::processEvents();
    GuionUsuario::ComprobarRespuestasUsadas();
    const int titulo = AnchoParaTitulo(*v);
    ASSERT_LT(titulo, EspacioUtilVentana(*v).width()) << "the caption fits the screen";
    EXPECT_GE(v->width(), titulo) << v->windowTitle().toStdString();
    v->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The partial movement listed again, for the "Marcados" filter and after "Elegir": the
// window keeps its place, its frame (the desktop's, thinner than the one counted before
// it was shown) inside the screen.
TEST_F(MedidasInformes, ElMovimientoParcialNoSeMueveAlListarDeNuevo) {
  auto marcar = [](const ParametrosVentana&) {
    ResultadoVentana r;
    r.MarcasCambiadasVentana = 1;  // the user marked an insumo
    return r;
  };
  EnganchesInforme().MostrarVentana = marcar;
  ServiciosVentanasEditor().MostrarLista = marcar;
  ValoresInformes().InventarioMovimientoParcial = true;
  MostrarVentanaInventario();
  QPointer<Inventario> v = VentanaInventarioAbierta();
  ASSERT_TRUE(v);
  QApplication::processEvents();
  const QRect util = v->screen()->availableGeometry();
  const QPoint donde = v->pos();
  const QSize tamano = v->size();
  ASSERT_NE(v->frameGeometry(), v->geometry()) << "the window has a frame";
  EXPECT_TRUE(util.contains(v->frameGeometry()));
  const int veces = v->VecesListado();
  v->Combo1()->setCurrentIndex(FiltroMarcados);
  QApplication::processEvents();
  v->PulsarBoton(8);  // "Elegir"
  QApplication::processEvents();
  EXPECT_EQ(v->VecesListado(), veces + 2);
  EXPECT_EQ(v->size(), tamano);
  EXPECT_EQ(v->pos(), donde);
  EXPECT_TRUE(util.contains(v->frameGeometry()))
      << v->frameGeometry().y() << " + " << v->frameGeometry().height() << " > " << util.bottom();
  v->close();
}

}  // namespace
}  // namespace velmara::prueba
