/*
 * Keeps one process-wide state holding the registered view, the history and the hourglass
 * callbacks. The process's progress updates that state first and then forwards the call to the
 * view if there is one, so the history comes out the same with or without a window. AvanceDentro
 * and AvancePorcentaje keep no history: they turn record counts into percentages and write to the
 * Progreso they were given.
 */
#include "kernel/avance.h"
#include "kernel/estado_proceso.h"

namespace velmara {
namespace {

// The view is borrowed: nothing here deletes it, so it must be unregistered before it is
// destroyed.
struct EstadoAvance {
  Progreso* vista = nullptr;
  HistorialAvance historial;
  bool abierto = false;
  void (*ponerEspera)() = nullptr;
  void (*quitarEspera)() = nullptr;
};

EstadoAvance& Estado() {
  static EstadoAvance e;
  return e;
}

class AvanceDelProceso final : public Progreso {
 public:
  void Mostrar(const QString& caption, const QString& titulo) override {
    auto& e = Estado();
    e.historial.Captions << caption;
    e.historial.Titulos << titulo;
    e.historial.Avances.push_back(0);
    e.abierto = true;
    if (e.vista) e.vista->Mostrar(caption, titulo);
  }
  void Preparar(double final) override {
    auto& e = Estado();
    e.historial.Avances.push_back(0);
    e.abierto = true;
    if (e.vista) e.vista->Preparar(final);
  }
  void Titulo(const QString& titulo) override {
    auto& e = Estado();
    e.abierto = true;
    if (e.vista) e.vista->Titulo(titulo);
  }
  void Paso(double avance) override {
    auto& e = Estado();
    e.historial.Avances.push_back(avance);
    e.abierto = true;
    if (e.vista) e.vista->Paso(avance);
  }
  void Ocultar() override {
    if (Estado().vista) Estado().vista->Ocultar();
  }
  void Cerrar() override {
    auto& e = Estado();
    // Only the first close after a set-up or step counts; a repeated one still reaches the view.
    if (e.abierto) e.historial.Cierres++;
    e.abierto = false;
    if (e.vista) e.vista->Cerrar();
  }
  bool Cancelado() override { return Estado().vista && Estado().vista->Cancelado(); }
};

}  // namespace

Progreso::~Progreso() = default;
void Progreso::Mostrar(const QString&, const QString&) {}
void Progreso::Preparar(double) {}
void Progreso::Titulo(const QString&) {}
void Progreso::Paso(double) {}
void Progreso::Ocultar() {}
// AvanceDentro inherits this empty body, which is how an inner task's close leaves the outer
// window up.
void Progreso::Cerrar() {}
bool Progreso::Cancelado() { return false; }

Progreso& AvanceProceso() {
  static AvanceDelProceso p;
  return p;
}

void RegistrarVistaAvance(Progreso* vista) { Estado().vista = vista; }
Progreso* VistaAvanceRegistrada() { return Estado().vista; }

void MostrarAvance(const QString& caption, const QString& titulo) { AvanceProceso().Mostrar(caption, titulo); }

void AvanceDentro::Mostrar(const QString&, const QString& titulo) {
  final_ = 100;
  tarea_.Titulo(titulo);
  tarea_.Paso(0);
}

void AvanceDentro::Preparar(double final) {
  // A count of zero or less falls back to 100, so Paso never divides by zero.
  final_ = final > 0 ? final : 100;
  tarea_.Paso(0);
}

void AvanceDentro::Titulo(const QString& titulo) { tarea_.Titulo(titulo); }
// After Preparar(250), record 50 becomes 100 * 50 / 250 = 20.
void AvanceDentro::Paso(double avance) { tarea_.Paso(final_ == 100 ? avance : 100 * avance / final_); }
bool AvanceDentro::Cancelado() { return tarea_.Cancelado(); }

void AvancePorcentaje::Poner(int64_t hecho, int64_t total) {
  if (!progreso_) return;
  const int v = total > 0 ? int(100 * hecho / total) : 100;
  // With a total of 1000, records 10 to 19 all give 1 and only the first is written. As ultimo_
  // starts at -1, a first 0 is written too.
  if (v == ultimo_) return;
  ultimo_ = v;
  if (!prefijo_.isEmpty()) progreso_->Titulo(prefijo_ + QStringLiteral("... [%1/%2]").arg(hecho).arg(total));
  progreso_->Paso(v);
}

const HistorialAvance& AvanceRegistrado() { return Estado().historial; }
bool AvanceAbierto() { return Estado().abierto; }

void ReiniciarAvance() {
  auto& e = Estado();
  if (e.vista) e.vista->Cerrar();
  e.historial = HistorialAvance{};
  e.abierto = false;
}

PunteroEspera::PunteroEspera() {
  if (Estado().ponerEspera) {
    Estado().ponerEspera();
    activo_ = true;
  }
}

PunteroEspera::~PunteroEspera() {
  // activo_ keeps the calls paired: an object built before the callbacks were registered takes
  // nothing off.
  if (activo_ && Estado().quitarEspera) Estado().quitarEspera();
}

void RegistrarPunteroEspera(void (*poner)(), void (*quitar)()) {
  Estado().ponerEspera = poner;
  Estado().quitarEspera = quitar;
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "avance", [] {
  // Must come before the view is unregistered, because it closes the view through that pointer.
  ReiniciarAvance();
  // Nothing is plugged in before the program's start-up does it.
  RegistrarVistaAvance(nullptr);
  RegistrarPunteroEspera(nullptr, nullptr);
});
}  // namespace

}  // namespace velmara
