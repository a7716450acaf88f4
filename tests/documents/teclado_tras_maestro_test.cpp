// A master record offered from a document ("Desea crearlo?" answered Sí) opens its window
// over the document; when the user leaves it with Esc, the document window, not the
// disabled main window behind it, has the keyboard again, in the field the user left, and
// the next keys typed reach that field.
#include <QApplication>
#include <QPointer>
#include <functional>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "documents/columnas_documento.h"
#include "documents/ventanas/ventana_documento.h"
#include "editor/caja_edicion.h"
#include "editor/lienzo_editor.h"
#include "masters/registro_maestros.h"
#include "masters/ventana_maestros.h"
#include "platform/mensajes.h"
#include "tests/apoyo/ventana_menu.h"
#include "tests/documents/ventanas_menu_prueba.h"

namespace velmara::prueba {
namespace {

// Runs f on a master window as soon as it is shown (within its own modal loop).
class AlMostrarMaestro final : public QObject {
 public:
  explicit AlMostrarMaestro(std::function<void(VentanaMaestro*)> f) : f_(std::move(f)) {
    qApp->installEventFilter(this);
  }
  ~AlMostrarMaestro() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show)
      if (auto* m = dynamic_cast<VentanaMaestro*>(o); m && m->isWindow()) {
        ++veces;
        QPointer<VentanaMaestro> p(m);
        QTimer::singleShot(0, m, [this, p] {
          if (p) f_(p);
        });
      }
    return false;
  }
  int veces = 0;

 private:
  std::function<void(VentanaMaestro*)> f_;
};

class TecladoTrasMaestro : public VentanasDesdeMenu {
 protected:
  void SetUp() override {
    VentanasDesdeMenu::SetUp();
    RegistrarVentanasMaestros();
    principal_.setEnabled(false);  // as the menu leaves it while a data window works
    QApplication::processEvents();
  }
  void TearDown() override {
    BorrarVentanas<VentanaMaestro>();
    VentanasDesdeMenu::TearDown();
  }
};

TEST_F(TecladoTrasMaestro, ElDocumentoRecuperaElTecladoEnSuCampo) {
  const struct {
    const char* caso;
    int columna;
    const char* codigo;
    const char* pregunta;
    const char* maestro;  // the caption of the master window that opens
  } casos[] = {
      {"proveedor de la cabecera", RegDocumento::ProveedorEmpleado, "P9", "El Proveedor [P9] no existe", "PROVEEDORES"},
      {"insumo de un renglón", ColumnaRenglon(1, 1), "N9", "El insumo [N9] no existe.", "INSUMOS"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    principal_.setEnabled(false);
    VentanaEditor* w = AbrirDesdeMenu<VentanaEditor>(VentanaOrdenes, Vista::Creacion);
    ASSERT_NE(w, nullptr);
    // The edit box on the field, as a click there puts it.
    ModeloEditor& e = w->Logica().Editor();
    e.ColumnaActual = c.columna;
    e.UbicarCajaEdicion();
    w->Actualizar();
    CajaEdicion* caja = w->Vista()->Caja();
    ASSERT_EQ(QApplication::activeWindow(), w);
    ASSERT_EQ(QApplication::focusWidget(), caja);

    QString titulo;
    QWindow* duenoMaestro = nullptr;
    // In the master window, once it is up: whose window it is, then Esc as the keyboard
    // gives it.
    AlMostrarMaestro alMostrar([&](VentanaMaestro* m) {
      titulo = m->windowTitle();
      duenoMaestro = m->windowHandle()->transientParent();
      QTest::keyClick(m->windowHandle(), Qt::Key_Escape);
      if (m->isVisible()) {
        ADD_FAILURE() << "Esc left the master window open";
        static_cast<QDialog*>(m)->reject();
      }
    });
    GuionUsuario::Limpiar();
    GuionUsuario::Responder(RespSi, QString::fromUtf8(c.pregunta));
    for (const char* k = c.codigo; *k; ++k) QTest::keyClick(w->windowHandle(), *k);
    QTest::keyClick(w->windowHandle(), Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(alMostrar.veces, 1);
    EXPECT_TRUE(titulo.contains(QString::fromUtf8(c.maestro))) << titulo.toStdString();
    ASSERT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Desea crearlo?")));
    // The master window belonged to the document window: that is the window the window
    // manager hands the keyboard back to when it closes.
    EXPECT_EQ(duenoMaestro, w->windowHandle());

    // The document window has the keyboard, in its edit box.
    EXPECT_FALSE(principal_.isEnabled());
    ASSERT_EQ(QApplication::activeWindow(), w);
    ASSERT_EQ(QApplication::focusWidget(), caja);
    EXPECT_TRUE(caja->isVisible());
    // And what the user types next reaches it.
    for (const char k : {'7', '7'}) QTest::keyClick(QGuiApplication::focusWindow(), k);
    EXPECT_EQ(caja->text(), QStringLiteral("77"));

    GuionUsuario::Responder(RespNo, QStringLiteral("Desea grabarlos?"));
    w->close();
    QApplication::processEvents();
    BorrarVentanas<VentanaEditor>();
  }
}

}  // namespace
}  // namespace velmara::prueba
