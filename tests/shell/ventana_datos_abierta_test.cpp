// A data window over the main window, as a storekeeper works with two stores: while
// "Salidas de Almacén" is open nothing of the main window acts and no other window gives it
// back; and a window left open from a store that is no longer the open one writes nothing
// into the store open now (nor into its own).
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>

#include "app/conexiones.h"
#include "documents/columnas_documento.h"
#include "documents/registros_documento.h"
#include "documents/sesion_documento.h"
#include "documents/ventanas/ventana_documento.h"
#include "editor/logica_ventana_editor.h"
#include "editor/ventana_editor.h"
#include "kernel/archivos.h"
#include "kernel/disenos.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "platform/cuadricula.h"
#include "platform/ventanas.h"
#include "reporting/ventana_informe.h"
#include "shell/barra_herramientas.h"
#include "tests/apoyo/bytes_carpetas.h"
#include "tests/apoyo/ventana_menu.h"
#include "tests/shell/salida_tecleada.h"
#include "tests/shell/almacenes_con_salida.h"
#include "tests/shell/principal_apoyo.h"

namespace velmara::prueba {
namespace {

// With the exits open the main window is disabled, and neither its side panel, its
// toolbar, its menus nor its keys open anything, close the store or open another: no box,
// no dialog, the same store. A report window closing, or a master window's unload asking
// for the main window, leaves it disabled while the exits are open; a click on it gives
// the keyboard back to the exits. Closing the exits gives the main window back.
TEST_F(VentanaDatosAbierta, NadaDeLaPrincipalActuaMientrasHayUnaVentanaDeDatos) {
  Velmaraf* v = ArrancarConAlmacenes({QStringLiteral("A")});
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(AbrirAlmacen(Base(QStringLiteral("A"))));
  GuionUsuario::Limpiar();
  VentanaDocumento* w = AbrirSalidas(v);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(v->isEnabled());
  EXPECT_TRUE(HayVentanaDatosAbierta());
  int dialogos = 0;
  FijarGuionDialogos([&](QDialog& d) {
    ++dialogos;
    d.reject();
  });

  struct Intento {
    const char* nombre;
    std::function<void()> hacer;
  };
  const Intento intentos[] = {
      {"panel Inventario", [&] { v->Panel()->ElegirOpcion(4); }},
      {"panel Contratos", [&] { v->Panel()->ElegirOpcion(5); }},
      {"barra Insumos", [&] { v->Barra()->PulsarBoton(3); }},
      {"Ctrl+W", [&] { EXPECT_FALSE(v->EjecutarEntrada(QStringLiteral("mnuCerrar"))); }},
      {"Ctrl+A", [&] { EXPECT_FALSE(v->EjecutarEntrada(QStringLiteral("mnuAbrir"))); }},
      {"Inventario", [&] { EXPECT_FALSE(v->EjecutarEntrada(QStringLiteral("mnuInventario"))); }},
      {"Reconstruir", [&] { EXPECT_FALSE(v->EjecutarEntrada(QStringLiteral("mnuReconstruir"))); }},
      {"Contratos", [&] { EXPECT_FALSE(v->EjecutarEntrada(QStringLiteral("mnuContratos"))); }},
      {"Insumos", [&] { EXPECT_FALSE(v->EjecutarEntrada(QStringLiteral("mnuInsumos"))); }},
      // The window manager's close button of the disabled main window.
      {"cerrar la principal", [&] { EXPECT_FALSE(v->close()); }},
  };
  const std::string antes = BytesCarpetas({Carpeta(QStringLiteral("A"))});
  for (const Intento& i : intentos) {
    SCOPED_TRACE(i.nombre);
    GuionUsuario::Limpiar();
    i.hacer();
    QApplication::processEvents();
    EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_EQ(dialogos, 0);
    EXPECT_EQ(Almacen().AlmacenActual, Base(QStringLiteral("A")));
    EXPECT_FALSE(v->isEnabled());
    int abiertas = 0;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->isVisible() && dynamic_cast<VentanaEditor*>(t)) ++abiertas;
    EXPECT_EQ(abiertas, 1);
  }
  EXPECT_EQ(BytesCarpetas({Carpeta(QStringLiteral("A"))}), antes);

  // What gives the main window back when it closes leaves it disabled now.
  {
    DefinicionInforme d;
    auto informe = std::make_unique<VentanaInforme>(d);
    VentanaInforme* p = informe.get();
    p->Definicion().Listar = [p] {
      p->Grilla().Rows(2);
      p->Grilla().Cols(1);
      p->Grilla().FixedRows(1);
      return true;
    };
    p->Cargar();
    p->show();
    p->close();
    QApplication::processEvents();
    EXPECT_FALSE(v->isEnabled());
  }
  ASSERT_TRUE(ServiciosVentanasEditor().HabilitarPrincipal);
  ServiciosVentanasEditor().HabilitarPrincipal();
  QApplication::processEvents();
  EXPECT_FALSE(v->isEnabled());

  // A click on the disabled main window: the keyboard stays with the exits.
  w->activateWindow();
  QApplication::processEvents();
  v->activateWindow();
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), w);

  w->close();
  QApplication::processEvents();
  EXPECT_FALSE(HayVentanaDatosAbierta());
  EXPECT_TRUE(v->isEnabled());
  EXPECT_EQ(dialogos, 0);
}

// The exits of store A stay open while another store becomes the open one, whichever way
// that came about (the main window no longer lets it happen). The window's save and its
// record commands are then refused with a box naming store A, and no file of either store
// changes; before, the exit was written and posted into the store open now. Closing the
// window without saving gives the main window back.
class VentanaDeOtroAlmacen : public VentanaDatosAbierta {
 protected:
  void Probar(const std::function<bool(VentanaDeOtroAlmacen&)>& cambiar) {
    Velmaraf* v = ArrancarConAlmacenes({QStringLiteral("A"), QStringLiteral("B")});
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(AbrirAlmacen(Base(QStringLiteral("A"))));
    VentanaDocumento* w = AbrirSalidas(v);
    ASSERT_NE(w, nullptr);
    SesionDocumento& s = w->Sesion();
    TeclearSalida(s);
    ASSERT_TRUE(s.Editor().CambiosPendientes);

    ASSERT_TRUE(cambiar(*this));
    const QStringList carpetas = {Carpeta(QStringLiteral("A")), Carpeta(QStringLiteral("B")), Datos()};
    const std::string antes = BytesCarpetas(carpetas);
    const QString aviso = QStringLiteral("Esta ventana se abrió con el almacén\n[") + Base(QStringLiteral("A")) +
                          QStringLiteral("]\nque ya no es el almacén abierto.\n\n"
                                         "No se grabó ningún cambio. Cierre esta ventana sin grabar y\n"
                                         "vuelva a abrirla desde el almacén abierto.\n");
    auto rechazada = [&] {
      ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u) << GuionUsuario::UltimoTexto().toStdString();
      EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Almacén Cerrado"));
      EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, aviso);
      EXPECT_EQ(BytesCarpetas(carpetas), antes);
    };
    GuionUsuario::Limpiar();
    EXPECT_FALSE(s.GrabarDocumento(true));
    rechazada();

    // A stored exit in the card: what would write is refused the same way.
    s.Editor().CambiosPendientes = false;
    ASSERT_TRUE(s.CambiarVista(Vista::Ficha));
    s.Editor().RegistroActual = 1;
    s.Editor().RefrescarEditor(1);
    GuionUsuario::Limpiar();
    EXPECT_FALSE(s.CortarDocumento());
    rechazada();
    GuionUsuario::Limpiar();
    EXPECT_FALSE(s.AnularDocumento());
    rechazada();

    // Closed without saving: its lock in A goes with it (none was taken in B).
    const QString bloqueoA = Base(QStringLiteral("A")) + QStringLiteral(".014");
    EXPECT_TRUE(QFile::exists(bloqueoA));
    EXPECT_FALSE(QFile::exists(Base(QStringLiteral("B")) + QStringLiteral(".014")));
    GuionUsuario::Limpiar();
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_FALSE(QFile::exists(bloqueoA));
    EXPECT_FALSE(HayVentanaDatosAbierta());
    EXPECT_TRUE(v->isEnabled());
  }
};

TEST_F(VentanaDeOtroAlmacen, AbiertoOtroAlmacen) {
  Probar([](VentanaDeOtroAlmacen& p) { return AbrirAlmacen(p.Base(QStringLiteral("B"))); });
}

TEST_F(VentanaDeOtroAlmacen, CerradoElAlmacen) {
  Probar([](VentanaDeOtroAlmacen&) {
    NuevoAlmacenVacio();
    return true;
  });
}

TEST_F(VentanaDeOtroAlmacen, AbiertoOtraVezElMismoAlmacen) {
  Probar([](VentanaDeOtroAlmacen& p) { return AbrirAlmacen(p.Base(QStringLiteral("A"))); });
}

}  // namespace
}  // namespace velmara::prueba
