#include "shell/registro_dialogos.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include "kernel/configuracion.h"
#include "platform/carpetas.h"
#include "platform/entorno.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/arranque.h"
#include "shell/ayuda.h"
#include "shell/tiras_imagenes.h"
#include "shell/velmaraf.h"
#include "shell/ventana_backconfig.h"
#include "shell/ventana_bdzelto.h"
#include "shell/ventana_configura.h"
#include "shell/ventana_fuente_edicion.h"
#include "shell/ventana_skins.h"
#include "shell/ventana_sombreados.h"
#include "kernel/estado_proceso.h"

namespace velmara {

namespace {

std::function<void(const QString&)>& CarpetaRespaldoHerramientas() {
  static std::function<void(const QString&)> f;
  return f;
}

// While the help windows are plugged into the start-up (a reset of the start-up's hooks
// unplugs them, and the watcher below then stays quiet).
bool Registrado() {
  using Creador = QWidget* (*)();
  const Creador* f = ServiciosPrograma().CrearPresentacion.target<Creador>();
  return f && *f == &CrearPresentacionAbout;
}

// The quick-start assistant is offered at the main window's first activation: the main
// window closes the splash on activation, and this watcher then offers the assistant
// while the start-up's presentation is not over yet.
class VigiaActivacion : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::ActivationChange || pendiente_ || !Registrado()) return false;
    auto* v = qobject_cast<Velmaraf*>(o);
    if (!v || !v->isActiveWindow() || Presentacion().PresentacionTerminada == -1) return false;
    pendiente_ = true;
    Ofrecer(v);
    return false;
  }

 private:
  // Waits until the main window has closed the splash (it processes events meanwhile).
  void Ofrecer(Velmaraf* v) {
    QTimer::singleShot(Presentacion().Ventana ? 50 : 0, v, [this, v] {
      if (Presentacion().Ventana) {
        Ofrecer(v);
        return;
      }
      pendiente_ = false;
      if (Config().MostrarAsistenteInicio != 0) AsistenteInicio();
    });
  }

  bool pendiente_ = false;
};

void RecargarBarra() {
  auto* v = qobject_cast<Velmaraf*>(VentanaPrincipal());
  if (!v) return;
  QString carpeta = CarpetaEsquema(Config().DirectorioSkin);
  const QString nombre = carpeta.isEmpty() ? Config().DirectorioSkin : QFileInfo(carpeta.chopped(1)).fileName();
  SembrarImagenesPrograma(nombre);
  v->CrearBarraHerramientas(CarpetaPrograma() + nombre + u'/');
}

}  // namespace

void MostrarDialogoModal(QDialog& ventana) {
  CentrarFormulario(&ventana);
  EjecutarDialogo(ventana);
}

void AvisarCarpetaRespaldo(const QString& carpeta) {
  if (CarpetaRespaldoHerramientas()) CarpetaRespaldoHerramientas()(carpeta);
}

void RegistrarDialogosConfiguracion(std::function<void(const QString&)> carpetaRespaldo) {
  CarpetaRespaldoHerramientas() = std::move(carpetaRespaldo);

  RegistrarOrdenMenu(QStringLiteral("mnuConfiguraGeneral"), [] { MostrarConfigura(); });
  RegistrarOrdenMenu(QStringLiteral("mnuSkins"), [] {
    if (MostrarSkins()) RecargarBarra();
  });
  RegistrarOrdenMenu(QStringLiteral("mnuColoresImpresión"), [] { MostrarSombreados(); });
  RegistrarOrdenMenu(QStringLiteral("mnuFuenteEdicion"), [] { MostrarFuenteEdicion(); });
  RegistrarOrdenMenu(QStringLiteral("mnuConfiguraBackups"), [] { MostrarBackConfig(); });
  RegistrarOrdenMenu(QStringLiteral("mnuBDZelto"), [] { MostrarBDZelto(); });
  RegistrarOrdenMenu(QStringLiteral("mnuExportarDDE"), [] { AlternarExportacionDirecta(); });

  RegistrarOrdenMenu(QStringLiteral("mnuAyudaContenido"), [] { ClickAyudaContenido(); });
  RegistrarOrdenMenu(QStringLiteral("mnuTutor"), [] { ClickTutor(); });
  RegistrarOrdenMenu(QStringLiteral("mnuGuia"), [] { ClickGuia(); });
  RegistrarOrdenMenu(QStringLiteral("mnuAyudaAsistente"), [] { AsistenteInicio(); });
  RegistrarOrdenMenu(QStringLiteral("mnuAyudaPistas"), [] { MostrarPistas(); });
  RegistrarOrdenMenu(QStringLiteral("mnuWeb"), [] { ClickWeb(); });
  RegistrarOrdenMenu(QStringLiteral("mnuMail"), [] { ClickMail(); });
  RegistrarOrdenMenu(QStringLiteral("mnuAcerca"), [] { MostrarAcercaDe(); });

  ServiciosPrograma().CrearPresentacion = &CrearPresentacionAbout;
  static QPointer<VigiaActivacion> vigia;
  if (qApp && !vigia) {
    vigia = new VigiaActivacion(qApp);
    qApp->installEventFilter(vigia);
  }
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "dialogos", [] {
  FijarGuionDialogos(nullptr);
  CarpetaRespaldoHerramientas() = nullptr;
});
}  // namespace

}  // namespace velmara
