// Work spread over the machine's cores, and work on a thread of its own.
#pragma once
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace velmara {

class Progreso;

// Runs tarea(0) .. tarea(cuantas - 1) on up to eight threads (the caller's among them)
// and returns when all are done; an exception one of them threw is rethrown then (the
// lowest-numbered one). The tasks share nothing that any of them writes. A task may
// itself call it. The threads are the process's Cuadrilla.
void HacerEnParalelo(size_t cuantas, const std::function<void(size_t)>& tarea);
// The same, and the caller's thread (the one that drives a progress window) is told how
// many tasks have ended each time that count grows, while it works or waits. Without
// `contar`, HacerEnParalelo.
void HacerEnParaleloContando(size_t cuantas, const std::function<void(size_t)>& tarea,
                             const std::function<void(size_t hechas)>& contar);

// Threads kept for work spread over the cores: started with the crew, they wait for the
// next round. Each round's tasks are taken one by one by the caller and by the threads
// it was given; a round started from inside a task, or beside another, gets threads
// started for it where the crew's are busy, and its caller is always among its workers,
// so that none waits on a thread that is busy elsewhere. Where the system gives fewer
// threads, or none, the ones there are (the caller's at least) do the work.
class Cuadrilla {
 public:
  // The process's: a thread fewer than the cores, at most seven (never freed: its threads
  // wait as long as the process lives).
  static Cuadrilla& Una();
  // A crew of at most `hilos` threads of its own; its end waits for them to stop.
  explicit Cuadrilla(unsigned hilos);
  ~Cuadrilla();
  Cuadrilla(const Cuadrilla&) = delete;
  Cuadrilla& operator=(const Cuadrilla&) = delete;

  // Threads that work on a round: the crew's and the caller's.
  size_t Hilos();
  // Runs tarea(0) .. tarea(cuantas - 1) on up to eight of them, and returns when all are
  // done; the lowest-numbered exception a task threw is rethrown then. The caller's
  // thread calls entre() between its tasks and now and then while it waits (what entre
  // throws is rethrown after the tasks' own).
  void Hacer(size_t cuantas, const std::function<void(size_t)>& tarea, const std::function<void()>& entre = {});

 private:
  struct Ronda;
  size_t Arrancar(size_t cuantos);
  void Esperar();
  Ronda* Libre();
  static void Trabajar(Ronda& r, const std::function<void()>* entre);

  const unsigned maximo_;
  std::mutex m_;
  std::condition_variable hay_, listo_;
  std::vector<std::thread> hilos_;
  std::vector<Ronda*> rondas_;  // rounds with tasks not taken yet
  size_t libres_ = 0;           // threads waiting for a round
  bool fin_ = false;
};

// Work spread over the cores that the progress window follows: the tasks count what they
// have done (Sumar, from any thread, every so many records rather than at each); the
// thread that drives the window (the one that made this object), while it works on a task
// of its own or waits for the others, moves the bar to the share of the total done and,
// when a heading is given, shows the one it answers then. Hacer runs the tasks as
// HacerEnParalelo does. Without a progress (null) it only counts.
class AvanceEnParalelo {
 public:
  AvanceEnParalelo(Progreso* avance, int64_t total, std::function<QString()> titulo = {});
  void Sumar(int64_t hechos);
  void Hacer(size_t cuantas, const std::function<void(size_t)>& tarea);

 private:
  void Informar();

  Progreso* avance_;
  int64_t total_;
  std::function<QString()> titulo_;
  std::atomic<int64_t> hechos_{0};
  std::thread::id hilo_;
  int ultimo_ = -1;
  QString tituloPuesto_;
};

// A task run on a thread of its own when one can be had. Terminar() waits for it, or runs
// it here when there was no thread, and rethrows what it threw. Left without Terminar
// (the caller's own work threw, or it needs nothing more of the task), a task still on
// its thread is asked to stop through `detener`, when given, and waited for; what it
// threw is then dropped, and a task that had no thread is not run. The task may use the caller's objects
// declared before this one.
class TareaAparte {
 public:
  explicit TareaAparte(std::function<void()> tarea, std::function<void()> detener = {});
  ~TareaAparte();
  TareaAparte(const TareaAparte&) = delete;
  TareaAparte& operator=(const TareaAparte&) = delete;

  // Whether it runs on a thread of its own.
  bool Aparte() const { return hilo_.joinable(); }
  void Terminar();

 private:
  void Correr();

  std::function<void()> tarea_, detener_;
  std::exception_ptr fallo_;
  bool hecha_ = false;
  std::thread hilo_;
};

}  // namespace velmara
