#include "shell/avance_hasta_ventana.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace velmara {

// What the tasks say, passed on to the view that was registered, the window kept up.
class AvanceHastaVentana::Vista final : public Progreso {
 public:
  explicit Vista(Progreso* real) : real_(real) {}
  void Mostrar(const QString& caption, const QString& titulo) override {
    final_ = 100;
    if (!abierta_) {
      abierta_ = true;
      real_->Mostrar(caption, titulo);
      return;
    }
    real_->Titulo(titulo);
    real_->Paso(0);
  }
  void Preparar(double final) override {
    if (!abierta_) {
      abierta_ = true;
      real_->Preparar(final);
      return;
    }
    // A count of records, shown as its share of the bar the window already has.
    final_ = final > 0 ? final : 100;
    real_->Paso(0);
  }
  void Titulo(const QString& titulo) override { real_->Titulo(titulo); }
  void Paso(double avance) override { real_->Paso(final_ == 100 ? avance : 100 * avance / final_); }
  bool Cancelado() override { return real_->Cancelado(); }

 private:
  Progreso* real_;
  bool abierta_ = false;
  double final_ = 100;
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
  if (ventana && ventana->isVisible()) EsperarEnPantalla(ventana);
  Cerrar();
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
