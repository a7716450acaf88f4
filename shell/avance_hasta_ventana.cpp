#include "shell/avance_hasta_ventana.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace velmara {

// What the tasks say, passed on to the view that was registered, but for their closes and
// hides: a task's set-up on the window already up gives it the task's caption and heading.
class AvanceHastaVentana::Vista final : public Progreso {
 public:
  explicit Vista(Progreso* real) : real_(real) {}
  void Mostrar(const QString& caption, const QString& titulo) override { real_->Mostrar(caption, titulo); }
  void Preparar(double final) override { real_->Preparar(final); }
  void Titulo(const QString& titulo) override { real_->Titulo(titulo); }
  void Paso(double avance) override { real_->Paso(avance); }
  bool Cancelado() override { return real_->Cancelado(); }

 private:
  Progreso* real_;
};

AvanceHastaVentana::AvanceHastaVentana() : anterior_(VistaAvanceRegistrada()) {
  bloqueo_.emplace();
  if (!anterior_) return;
  vista_ = std::make_unique<Vista>(anterior_);
  RegistrarVistaAvance(vista_.get());
}

AvanceHastaVentana::~AvanceHastaVentana() { Cerrar(); }

void AvanceHastaVentana::Cerrar() {
  if (cerrado_) return;
  cerrado_ = true;
  if (vista_) {
    RegistrarVistaAvance(anterior_);
    vista_.reset();
  }
  AvanceProceso().Cerrar();
  bloqueo_.reset();
}

void AvanceHastaVentana::HastaEnPantalla(QWidget* ventana) {
  const QPointer<QWidget> v(ventana);
  if (v && v->isVisible()) EsperarEnPantalla(v);
  Cerrar();
  // The window manager gave it no keyboard while the progress window stood over the
  // program, though the toolkit counts it active: the keys would go to the window it left
  // active (the disabled main window, the help) and, once the list closes, nowhere.
  if (v && v->isVisible()) {
    v->raise();
    v->activateWindow();
  }
}

void EsperarEnPantalla(QWidget* ventana) {
  constexpr int kEsperaMaxima = 2000;  // milliseconds
  // What runs meanwhile may close the window.
  const QPointer<QWidget> v(ventana);
  const QPointer<QWindow> w(ventana->windowHandle());
  if (!w) return;
  QElapsedTimer reloj;
  reloj.start();
  QTimer despertador;  // the wait below returns at least this often
  despertador.start(5);
  while (v && w && v->isVisible() && !w->isExposed() && reloj.elapsed() < kEsperaMaxima)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
  // What the mapping asked for is painted now.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (v && v->isVisible()) v->repaint();
}

}  // namespace velmara
