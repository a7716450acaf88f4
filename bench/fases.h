// The phases of a task timed in one run on one clock: each phase ends where the next
// begins, so they add up to the run's whole. Of several runs the one with the shortest
// whole is kept, its phases with it (the best of each phase over different runs would not
// add up to any run, and a whole less a phase timed in another run can come out negative).
#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

#include "kernel/avance.h"

namespace velmara::banco {

// Seconds on the steady clock.
inline double RelojContinuo() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class Fases {
 public:
  explicit Fases(size_t cuantas, std::function<double()> reloj = &RelojContinuo)
      : reloj_(std::move(reloj)), actual_(cuantas, 0.0), mejor_(cuantas, 0.0) {}

  // A run starts: its first phase from now.
  void Empezar() {
    inicio_ = ultimo_ = reloj_();
    actual_.assign(actual_.size(), 0.0);
  }
  // Phase k (again) up to now, from the previous stamp.
  void Hasta(size_t k) {
    const double t = reloj_();
    actual_[k] += t - ultimo_;
    ultimo_ = t;
  }
  // The run ends at its last stamp; kept when it is the shortest yet.
  void Terminar() {
    const double total = ultimo_ - inicio_;
    if (total < total_) {
      total_ = total;
      mejor_ = actual_;
    }
  }

  double Total() const { return total_; }
  double Fase(size_t k) const { return mejor_[k]; }

 private:
  std::function<double()> reloj_;
  double inicio_ = 0, ultimo_ = 0;
  std::vector<double> actual_, mejor_;
  double total_ = 1e30;
};

// A task's progress, stamped into three phases of one run: what comes before its first
// report (kAntes), what lies between its first report and its last (kDurante), and what
// follows its last report until Terminar (kDespues).
class FasesPorAvance final : public Progreso {
 public:
  enum : size_t { kAntes, kDurante, kDespues, kFases };
  explicit FasesPorAvance(std::function<double()> reloj = &RelojContinuo) : fases_(kFases, std::move(reloj)) {}
  void Empezar() {
    fases_.Empezar();
    informado_ = false;
  }
  void Terminar() {
    fases_.Hasta(kDespues);
    fases_.Terminar();
  }
  const Fases& Mejor() const { return fases_; }

  void Mostrar(const QString&, const QString&) override { Sellar(); }
  void Preparar(double) override { Sellar(); }
  void Titulo(const QString&) override { Sellar(); }
  void Paso(double) override { Sellar(); }
  void Ocultar() override { Sellar(); }
  void Cerrar() override { Sellar(); }

 private:
  void Sellar() {
    fases_.Hasta(informado_ ? kDurante : kAntes);
    informado_ = true;
  }
  Fases fases_;
  bool informado_ = false;
};

}  // namespace velmara::banco
