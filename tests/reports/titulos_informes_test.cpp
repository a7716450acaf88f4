// Report windows whose grid is narrower than their caption are as wide as the caption
// needs (as far as the screen allows), so that the desktop does not cut it in the middle.
#include "histories/menus_historiales.h"
#include "histories/ventana_historial.h"
#include "platform/entorno_ventanas.h"
#include "reports/menus_informes_generales.h"
#include "reports/ventana_resumen_proveedores.h"
#include "reports/ventanas_resumenes.h"
#include "tests/reports/almacen_ceros_prueba.h"

namespace velmara::prueba {
namespace {

using TitulosInformes = AlmacenCeros;

TEST_F(TitulosInformes, LasVentanasMuestranSuTituloEntero) {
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

}  // namespace
}  // namespace velmara::prueba
