// The dialogs of fixed border keep their shape: a size of their own that neither a grip nor
// the window manager changes, and a title bar without minimise or maximise buttons (with
// the close button, or none for those that close only through their own buttons).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <functional>
#include <memory>

#include "kernel/configuracion.h"
#include "platform/entorno.h"
#include "platform/ventanas.h"
#include "shell/almacen_basado.h"
#include "shell/configuracion_ini.h"
#include "shell/datos_generales.h"
#include "shell/ventana_backconfig.h"
#include "shell/ventana_bdzelto.h"
#include "shell/ventana_configura.h"
#include "shell/ventana_firmas.h"
#include "shell/ventana_fuente_edicion.h"
#include "shell/ventana_login.h"
#include "shell/ventana_prefijos.h"
#include "shell/ventana_skins.h"
#include "shell/ventana_sombreados.h"
#include "tests/apoyo/apoyo.h"
#include "tools/combinar.h"
#include "tools/importar_zelto.h"
#include "tools/ventana_pravonel.h"
#include "tools/ventana_respaldo.h"

namespace velmara {
namespace {

// Builds a series of dialogs from one table, shows each in turn and checks that its size and title
// bar buttons hold. The fixture first points the shared configuration at an INI path under the
// test's program folder and loads the defaults, so the dialogs are created with that state in
// place. Each row pairs a way of creating a dialog with the title bar expected of it, and a single
// loop applies the same checks to all rows.
class BordesFijos : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    Config().RutaConfiguracion = Programa() + QStringLiteral("VELMARA.INI");
    ConfiguracionPredeterminada();
    ReiniciarEntorno();
  }
  void TearDown() override {
    // Runs before the base class tears down, the reverse of the order in SetUp.
    ReiniciarEntorno();
    prueba::EntornoPrueba::TearDown();
  }
};

TEST_F(BordesFijos, CadaDialogoConservaSuTamanoYSoloLosBotonesDeSuBarra) {
  enum Barra { ConCerrar, SinBotones };
  const struct {
    const char* titulo;
    // A factory rather than an instance: the dialog is created only when the loop reaches its row,
    // and the caller owns the returned pointer.
    std::function<QDialog*()> crear;
    Barra barra;
  } casos[] = {
      {"Importación: archivo de texto", [] { return new ImpoModo; }, ConCerrar},
      {"Fuente de Edición", [] { return new VentanaFuenteEdicion; }, ConCerrar},
      {"Recuperar Almacenes", [] { return new VentanaRecupera; }, ConCerrar},
      {"Importación de Archivos Pravonel", [] { return new frmTaviro; }, ConCerrar},
      {"Clave de acceso", [] { return new VentanaClaveAcceso([](const QString&) { return true; }); }, SinBotones},
      {"Clave nueva", [] { return new VentanaClaveNueva(QStringLiteral("CLAVE NUEVA")); }, SinBotones},
      {"Nuevo Almacén Basado en ...", [] { return new VentanaBasar; }, ConCerrar},
      {"Configuración de Backups", [] { return new VentanaBackConfig; }, ConCerrar},
      {"Colores de sombreado", [] { return new VentanaSombreados; }, ConCerrar},
      {"Base de Datos Zelto", [] { return new VentanaBDZelto; }, SinBotones},
      {"Esquemas de color", [] { return new VentanaSkins; }, ConCerrar},
      {"Firmas de Documentos", [] { return new VentanaFirmas; }, ConCerrar},
      {"Configuracion General", [] { return new VentanaConfigura; }, SinBotones},
      {"Configuración de Permisos", [] { return new VentanaPermisos; }, ConCerrar},
      // Those that kept their shape already.
      {"Backup", [] { return new VentanaRespaldo(ModoVentanaRespaldo::Backup); }, ConCerrar},
      {"Combinar", [] { return new Combinar; }, ConCerrar},
      {"Datos Generales", [] { return new VentanaGeneral; }, SinBotones},
      {"Prefijos", [] { return new VentanaPrefijos; }, ConCerrar},
  };
  for (const auto& c : casos) {
    // The title only labels failures with the row they came from; it is not compared with the
    // dialog's own caption.
    SCOPED_TRACE(c.titulo);
    std::unique_ptr<QDialog> d(c.crear());
    d->show();
    // Lets pending show and layout events run, so the size read next is the settled one.
    QApplication::processEvents();
    const QSize tamano = d->size();
    // Equal limits make Qt clamp any resize: a 400 x 300 dialog asked below for 700 x 500 stays at
    // 400 x 300.
    EXPECT_EQ(d->minimumSize(), d->maximumSize());
    EXPECT_FALSE(d->isSizeGripEnabled());
    // Enlarged as the window manager would.
    d->resize(tamano + QSize(300, 200));
    QApplication::processEvents();
    EXPECT_EQ(d->size(), tamano);
    const Qt::WindowFlags f = d->windowFlags();
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowContextHelpButtonHint);
    EXPECT_TRUE(f & Qt::WindowTitleHint);
    // Compared as two booleans, so it fails both when an expected close button is missing and when
    // a SinBotones dialog has one.
    EXPECT_EQ(bool(f & Qt::WindowCloseButtonHint), c.barra == ConCerrar);
    d->hide();
  }
}

}  // namespace
}  // namespace velmara
