// "Recalcular Presupuesto" with the real progress window and question box: the window
// shows each stage, the question is the main window's child and No leaves the insumos.
// With VELMARA_CAPTURAS set (under Xvfb) both are captured.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "budget/archivos_presupuesto.h"
#include "budget/enlace_presupuesto.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/rutas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/ciclo_almacen.h"
#include "shell/ventana_avance.h"
#include "tests/apoyo/apoyo.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

namespace velmara {
namespace {

// With VELMARA_CAPTURAS set, the screen as the windows on it paint themselves, one picture
// per visible top-level window (the tests run on the offscreen platform).
void Guardar(const QString& nombre) {
  const QString carpeta = qEnvironmentVariable("VELMARA_CAPTURAS");
  if (carpeta.isEmpty()) return;
  QApplication::processEvents();
  int k = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) w->grab().save(carpeta + u'/' + nombre + u'_' + QString::number(++k) + QStringLiteral(".png"));
}

// Passes everything on to the progress window and notes its headings; captures the screen
// once the costing of the items is under way.
class Espia : public Progreso {
 public:
  explicit Espia(Progreso* real) : real_(real) {}
  void Mostrar(const QString& c, const QString& t) override {
    real_->Mostrar(c, t);
    titulos.push_back(c + u'|' + t);
  }
  void Preparar(double f) override { real_->Preparar(f); }
  void Titulo(const QString& t) override {
    real_->Titulo(t);
    titulos.push_back(t);
    if (t == QStringLiteral(" Calculando Actividades")) Guardar(QStringLiteral("presupuesto_avance"));
  }
  void Paso(double a) override { real_->Paso(a); }
  void Ocultar() override { real_->Ocultar(); }
  void Cerrar() override { real_->Cerrar(); }
  bool Cancelado() override { return real_->Cancelado(); }
  QStringList titulos;

 private:
  Progreso* real_;
};

class VentanasRecalculoPresupuesto : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    InstalarServiciosVentanas();
    InstalarVentanaAvance();
    real_ = VistaAvanceRegistrada();
    GuionUsuario::Desactivar();
    Config().DecimalesDinero = 2;
    const QString base = Datos() + QStringLiteral("OBRA");
    ASSERT_TRUE(prueba::PresupuestoPrueba::Grande(base, 400).Escribir());
    AsignarRutasAlmacen(Datos() + QStringLiteral("ALMACEN"));
    CabeceraAlmacen().PresupuestoAsociado = base;
    AsignarArchivosPresupuesto(base);
    RegistrarEnlacePresupuesto();
  }
  void TearDown() override {
    GuionUsuario::Activar();
    RegistrarServicioMensajes(previo_);
    FijarVentanaPrincipal(nullptr);
    RegistrarVistaAvance(previaVista_);
    QuitarEnlacePresupuesto();
    ReiniciarServiciosAlmacen();
    EntornoPrueba::TearDown();
  }
  ServicioMensajes* previo_ = ServicioMensajesRegistrado();
  Progreso* previaVista_ = VistaAvanceRegistrada();
  Progreso* real_ = nullptr;
};

TEST_F(VentanasRecalculoPresupuesto, AvanceYPreguntaDeCantidadesDeObra) {
  QWidget principal;
  principal.setWindowTitle(QStringLiteral("VELMARA"));
  principal.resize(1000, 700);
  principal.show();
  FijarVentanaPrincipal(&principal);
  QApplication::processEvents();
  ASSERT_NE(real_, nullptr);
  Espia espia(real_);
  RegistrarVistaAvance(&espia);
  QWidget* padre = nullptr;
  QString texto;
  // The progress window lets events through while it works: the box is answered once it is up.
  QTimer vigia;
  vigia.setInterval(20);
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!caja || !caja->isVisible()) return;
    vigia.stop();
    Guardar(QStringLiteral("presupuesto_pregunta"));
    padre = caja->parentWidget();
    texto = caja->text();
    caja->button(QMessageBox::No)->click();
  });
  vigia.start();
  ClickRecalcularPresupuesto();
  EXPECT_EQ(padre, &principal);
  EXPECT_TRUE(texto.contains(QStringLiteral("Recursos Básicos asociados en el presupuesto?"))) << texto.toStdString();
  EXPECT_TRUE(espia.titulos.contains(QStringLiteral(" Cálculo|Calculando Análisis Básicos...")));
  EXPECT_TRUE(espia.titulos.contains(QStringLiteral(" Calculando Items")));
  EXPECT_TRUE(espia.titulos.contains(QStringLiteral(" Listado de Recursos Acarreados por Items")));
  EXPECT_TRUE(QFile::exists(RutasPresupuesto().RutaRAC));
}

}  // namespace
}  // namespace velmara
