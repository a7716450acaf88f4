// Whose child a box is: a chain of boxes and dialogs asked from a document window or from
// the contract window, opened as the menu opens them over the disabled main window, all
// belong to that window, even when nothing is active just after a box closed or the user
// clicked the greyed main window; and the window itself stays above the main window and
// fits the screen.
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "contracts/ventanas/registro_contratos.h"
#include "documents/ventanas/ventana_documento.h"
#include "editor/logica_ventana_editor.h"
#include "editor/ventana_editor.h"
#include "kernel/estado_ventanas.h"
#include "kernel/ventanas_datos.h"
#include "platform/aspecto.h"
#include "platform/carpetas.h"
#include "platform/dialogo_archivo.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/menus_logica.h"
#include "tests/apoyo/ventana_menu.h"
#include "tests/documents/ventanas_menu_prueba.h"

namespace velmara::prueba {
namespace {

class PadresCajas : public VentanasDesdeMenu {
 protected:
  void SetUp() override {
    VentanasDesdeMenu::SetUp();
    principal_.setEnabled(false);  // as the menu leaves it while a data window works
    QApplication::processEvents();
  }
  void TearDown() override {
    GuionUsuario::Activar();
    RegistrarServicioMensajes(previo_);
    VentanasDesdeMenu::TearDown();
  }

  // Closes the next box or dialog as soon as it is up, noting whose child it is.
  void AlAbrir() {
    QTimer::singleShot(0, [this] {
      QWidget* caja = QApplication::activeModalWidget();
      padres_.push_back(caja ? caja->parentWidget() : nullptr);
      if (auto* m = qobject_cast<QMessageBox*>(caja)) m->defaultButton()->click();
      else if (auto* d = qobject_cast<QDialog*>(caja)) d->reject();
    });
  }

  // The boxes a command asks one after another, with real boxes: a message, then, with
  // nothing active, a question, then, after a click on the main window, a dialog whose
  // caller named the main window, and a file dialog named for no window.
  void CadenaDeCajas() {
    padres_.clear();
    GuionUsuario::Desactivar();
    AlAbrir();
    MsgBox(QStringLiteral("Documento Anulado"), Msg::Aceptar | Msg::Informacion);
    QApplication::setActiveWindow(nullptr);
    AlAbrir();
    MsgBox(QStringLiteral("Desea imprimir el Documento"), Msg::SiNo | Msg::Pregunta);
    QApplication::setActiveWindow(&principal_);
    AlAbrir();
    QDialog rango(&principal_);
    EjecutarDialogo(rango);
    QApplication::setActiveWindow(nullptr);
    AlAbrir();
    MostrarDialogoGrabar(nullptr, QStringLiteral("Exportar"), QStringLiteral("Hoja Excel (*.xlsx)"),
                         QStringLiteral("xlsx"), QStringLiteral("Exportar"), Datos() + QStringLiteral("PLANILLA.xlsx"));
    GuionUsuario::Activar();
  }

  void ComprobarVentana(QWidget* w) {
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->windowHandle(), nullptr);
    EXPECT_EQ(w->windowHandle()->transientParent(), principal_.windowHandle());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(VentanaTrabajoSuperior(), w);
    // It fits the screen (here smaller than its page), title bar and borders counted.
    const QRect util = w->screen()->availableGeometry();
    const QRect conMarco(w->pos(), w->size().grownBy(MarcoVentana(*w)));
    EXPECT_TRUE(util.contains(conMarco)) << conMarco.width() << "x" << conMarco.height() << " at " << conMarco.x()
                                         << "," << conMarco.y();
    CadenaDeCajas();
    ASSERT_EQ(padres_.size(), 4u);
    for (size_t i = 0; i < padres_.size(); ++i) EXPECT_EQ(padres_[i], w) << "box " << i + 1;
  }

  std::vector<QWidget*> padres_;
  ServicioMensajes* previo_ = ServicioMensajesRegistrado();
};

TEST_F(PadresCajas, DesdeUnaVentanaDeDocumentos) {
  VentanaEditor* w = AbrirDesdeMenu<VentanaEditor>(VentanaSalidas, Vista::Tabla);
  ComprobarVentana(w);
  // Once the window has closed the main window owns the boxes again.
  w->close();
  QApplication::processEvents();
  EXPECT_EQ(VentanaTrabajoSuperior(), nullptr);
  EXPECT_EQ(VentanaActiva(), &principal_);
}

TEST_F(PadresCajas, DesdeLaVentanaDeContratos) {
  VentanaEditor* w = AbrirDesdeMenu<VentanaEditor>(VentanaContratos, Vista::Tabla);
  ComprobarVentana(w);
  // A document window opened over it takes the boxes while it is on top, and gives them
  // back when it closes.
  EstadoVentanas()[VentanaEntradas] = {Vista::Tabla, 1, 1, 2, 0};
  EXPECT_EQ(Servicios().AbrirVentanaDatos(VentanaEntradas), -1);
  QApplication::processEvents();
  VentanaEditor* d = nullptr;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* v = dynamic_cast<VentanaEditor*>(t); v && v != w && v->isVisible()) d = v;
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(VentanaTrabajoSuperior(), d);
  QApplication::setActiveWindow(nullptr);
  EXPECT_EQ(VentanaActiva(), d);
  d->close();
  QApplication::processEvents();
  QApplication::setActiveWindow(nullptr);
  EXPECT_EQ(VentanaActiva(), w);
}

}  // namespace
}  // namespace velmara::prueba
