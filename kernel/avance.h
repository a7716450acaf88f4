// What a long task (loading indexes, sorting, consolidating, rebuilding, backing up)
// tells the user of its advance, and what it asks back. Tasks speak to a Progreso: set
// it up (Mostrar, or Preparar for a count of records), write Paso while they work (a
// percentage, or a record number after Preparar), then close it. Whether anything is
// drawn is the windows' business: they register the progress window as the view of
// AvanceProceso() at start-up (shell/ventana_avance.h); without one nothing is shown.
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace velmara {

class Progreso {
 public:
  virtual ~Progreso();
  // The standard set-up: caption, heading, scale 0 to 100, bar at 0, shown.
  virtual void Mostrar(const QString& caption, const QString& titulo);
  // Keeps caption and heading: scale 0 to final, bar at 0, shown.
  virtual void Preparar(double final);
  // A new heading over the bar.
  virtual void Titulo(const QString& titulo);
  // A step: the bar's new value.
  virtual void Paso(double avance);
  // Hidden; it keeps its state for the next step.
  virtual void Ocultar();
  // Closed: the next set-up starts from the defaults.
  virtual void Cerrar();
  // Whether the user asked to stop. A task that can stop checks it between its steps.
  virtual bool Cancelado();
};

// The progress of this process: it records what tasks did (AvanceRegistrado) and passes
// everything on to the registered view.
Progreso& AvanceProceso();
// The view (the progress window); nullptr: none.
void RegistrarVistaAvance(Progreso* vista);
Progreso* VistaAvanceRegistrada();

// AvanceProceso().Mostrar(caption, titulo).
void MostrarAvance(const QString& caption, const QString& titulo);

// A task run inside another task whose progress window is up: its set-ups become new
// headings over that window's bar (its caption stays the outer task's), its steps move
// that bar (a record number after Preparar as its share of the count), its closes leave
// the window to the outer task, and whether the user cancelled is the outer task's answer.
class AvanceDentro final : public Progreso {
 public:
  explicit AvanceDentro(Progreso& tarea) : tarea_(tarea) {}
  void Mostrar(const QString& caption, const QString& titulo) override;
  void Preparar(double final) override;
  void Titulo(const QString& titulo) override;
  void Paso(double avance) override;
  bool Cancelado() override;

 private:
  Progreso& tarea_;
  double final_ = 100;
};

// Writes done/total as a whole percentage, only when it moves; with a prefix, the heading
// becomes "<prefix>... [done/total]" at each move.
class AvancePorcentaje {
 public:
  explicit AvancePorcentaje(Progreso* progreso, QString prefijo = QString())
      : progreso_(progreso), prefijo_(std::move(prefijo)) {}
  void Poner(int64_t hecho, int64_t total);

 private:
  Progreso* progreso_;
  QString prefijo_;
  int ultimo_ = -1;
};

// What tasks did with AvanceProceso() since the last reset, for tests: every step, the
// captions and headings of each Mostrar, and the number of closes.
struct HistorialAvance {
  std::vector<double> Avances;
  QStringList Captions;
  QStringList Titulos;
  int Cierres = 0;
};
const HistorialAvance& AvanceRegistrado();
// Set up (or stepped) and not closed since.
bool AvanceAbierto();

// Closes the view, clears the history.
void ReiniciarAvance();

// The hourglass pointer for the life of the object (what the windows registered; nothing
// without them).
class PunteroEspera {
 public:
  PunteroEspera();
  ~PunteroEspera();
  PunteroEspera(const PunteroEspera&) = delete;
  PunteroEspera& operator=(const PunteroEspera&) = delete;

 private:
  bool activo_ = false;
};
void RegistrarPunteroEspera(void (*poner)(), void (*quitar)());

}  // namespace velmara
