#include "kernel/paralelo.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <system_error>
#include <utility>

#include "kernel/avance.h"

namespace velmara {

namespace {
constexpr size_t kHilosPorRonda = 8;  // the caller's among them
// A crew grows to this many times its own threads when rounds started side by side (or
// inside one another) find its threads busy: each round has the threads it asks for.
constexpr size_t kMasHilos = 8;
}  // namespace

// One call's tasks. It lives on the caller's stack: the caller leaves only once no thread
// of the crew works on it any more.
struct Cuadrilla::Ronda {
  const std::function<void(size_t)>* tarea;
  size_t cuantas;
  std::vector<std::exception_ptr> errores;
  std::atomic<size_t> proxima{0};
  size_t ayudantes = 0;  // crew threads that may still join (under the crew's lock)
  size_t dentro = 0;     // crew threads working on it (under the crew's lock)
};

void HacerEnParalelo(size_t cuantas, const std::function<void(size_t)>& tarea) { Cuadrilla::Una().Hacer(cuantas, tarea); }

void HacerEnParaleloContando(size_t cuantas, const std::function<void(size_t)>& tarea,
                             const std::function<void(size_t hechas)>& contar) {
  if (!contar) return HacerEnParalelo(cuantas, tarea);
  std::atomic<size_t> hechas{0};
  size_t dichas = 0;
  auto decir = [&] {
    const size_t h = hechas.load(std::memory_order_relaxed);
    if (h == dichas) return;
    dichas = h;
    contar(h);
  };
  Cuadrilla::Una().Hacer(
      cuantas,
      [&](size_t k) {
        tarea(k);
        hechas.fetch_add(1, std::memory_order_relaxed);
      },
      decir);
  decir();
}

Cuadrilla& Cuadrilla::Una() {
  static Cuadrilla* c = new Cuadrilla(std::clamp(std::thread::hardware_concurrency(), 1u, unsigned(kHilosPorRonda)) - 1);
  return *c;
}

Cuadrilla::Cuadrilla(unsigned hilos) : maximo_(hilos) {
  std::lock_guard<std::mutex> l(m_);
  Arrancar(maximo_);
}

Cuadrilla::~Cuadrilla() {
  {
    std::lock_guard<std::mutex> l(m_);
    fin_ = true;
  }
  hay_.notify_all();
  for (std::thread& t : hilos_) t.join();
}

// Starts up to `cuantos` more threads, as many as the system gives (under the lock).
size_t Cuadrilla::Arrancar(size_t cuantos) {
  size_t hechos = 0;
  try {
    for (; hechos < cuantos && hilos_.size() < kMasHilos * maximo_; ++hechos) hilos_.emplace_back([this] { Esperar(); });
  } catch (const std::system_error&) {
    // No more threads to be had now: the ones there are do the work.
  }
  return hechos;
}

size_t Cuadrilla::Hilos() {
  std::lock_guard<std::mutex> l(m_);
  return std::min<size_t>(hilos_.size(), maximo_) + 1;
}

void Cuadrilla::Trabajar(Ronda& r, const std::function<void()>* entre) {
  for (size_t k; (k = r.proxima.fetch_add(1)) < r.cuantas;) {
    try {
      (*r.tarea)(k);
    } catch (...) {
      r.errores[k] = std::current_exception();
    }
    if (entre && *entre) (*entre)();
  }
}

// A round a crew thread may join (under the lock).
Cuadrilla::Ronda* Cuadrilla::Libre() {
  for (Ronda* r : rondas_)
    if (r->ayudantes > 0 && r->proxima.load() < r->cuantas) return r;
  return nullptr;
}

void Cuadrilla::Esperar() {
  std::unique_lock<std::mutex> l(m_);
  for (;;) {
    Ronda* r = nullptr;
    ++libres_;
    hay_.wait(l, [&] { return fin_ || (r = Libre()) != nullptr; });
    --libres_;
    if (fin_) return;
    --r->ayudantes;
    ++r->dentro;
    l.unlock();
    Trabajar(*r, nullptr);
    l.lock();
    if (--r->dentro == 0) listo_.notify_all();
  }
}

void Cuadrilla::Hacer(size_t cuantas, const std::function<void(size_t)>& tarea, const std::function<void()>& entreDado) {
  if (cuantas == 0) return;
  // What entre throws waits until the tasks, which may use the caller's objects, are done.
  std::exception_ptr falloEntre;
  std::function<void()> entre;
  if (entreDado)
    entre = [&] {
      if (falloEntre) return;
      try {
        entreDado();
      } catch (...) {
        falloEntre = std::current_exception();
      }
    };
  Ronda r;
  r.tarea = &tarea;
  r.cuantas = cuantas;
  r.errores.resize(cuantas);
  const size_t ayudantes = std::min<size_t>(std::min(cuantas, kHilosPorRonda) - 1, maximo_);
  bool publicada = false;
  if (ayudantes > 0) {
    size_t llamar;
    {
      std::lock_guard<std::mutex> l(m_);
      // The waiting threads not yet called for other rounds, and new ones for the rest.
      size_t prometidos = 0;
      for (const Ronda* o : rondas_)
        if (o->proxima.load() < o->cuantas) prometidos += o->ayudantes;
      llamar = std::min(ayudantes, libres_ > prometidos ? libres_ - prometidos : 0);
      r.ayudantes = llamar + (llamar < ayudantes ? Arrancar(ayudantes - llamar) : 0);
      publicada = r.ayudantes > 0;
      if (publicada) rondas_.push_back(&r);
    }
    for (size_t i = 0; i < llamar; ++i) hay_.notify_one();
  }
  Trabajar(r, &entre);
  if (publicada) {
    std::unique_lock<std::mutex> l(m_);
    rondas_.erase(std::find(rondas_.begin(), rondas_.end(), &r));
    while (r.dentro > 0) {
      if (!entre) {
        listo_.wait(l, [&] { return r.dentro == 0; });
      } else if (!listo_.wait_for(l, std::chrono::milliseconds(5), [&] { return r.dentro == 0; })) {
        l.unlock();
        entre();
        l.lock();
      }
    }
  }
  for (const std::exception_ptr& e : r.errores)
    if (e) std::rethrow_exception(e);
  if (falloEntre) std::rethrow_exception(falloEntre);
}

AvanceEnParalelo::AvanceEnParalelo(Progreso* avance, int64_t total, std::function<QString()> titulo)
    : avance_(avance), total_(total), titulo_(std::move(titulo)), hilo_(std::this_thread::get_id()) {
  Informar();
}

void AvanceEnParalelo::Sumar(int64_t hechos) {
  hechos_.fetch_add(hechos, std::memory_order_relaxed);
  Informar();
}

void AvanceEnParalelo::Hacer(size_t cuantas, const std::function<void(size_t)>& tarea) {
  Cuadrilla::Una().Hacer(cuantas, tarea, [this] { Informar(); });
  Informar();
}

void AvanceEnParalelo::Informar() {
  if (!avance_ || std::this_thread::get_id() != hilo_) return;
  if (titulo_) {
    if (QString t = titulo_(); !t.isEmpty() && t != tituloPuesto_) {
      tituloPuesto_ = std::move(t);
      avance_->Titulo(tituloPuesto_);
    }
  }
  const int64_t hechos = hechos_.load(std::memory_order_relaxed);
  const int p = total_ > 0 ? int(std::min<int64_t>(100, 100 * hechos / total_)) : 100;
  if (p == ultimo_) return;
  ultimo_ = p;
  avance_->Paso(p);
}

TareaAparte::TareaAparte(std::function<void()> tarea, std::function<void()> detener)
    : tarea_(std::move(tarea)), detener_(std::move(detener)) {
  try {
    hilo_ = std::thread([this] { Correr(); });
  } catch (const std::system_error&) {
    // No thread to be had: Terminar runs it here.
  }
}

TareaAparte::~TareaAparte() {
  if (!hilo_.joinable()) return;
  if (detener_) detener_();
  hilo_.join();
}

void TareaAparte::Correr() {
  hecha_ = true;
  try {
    tarea_();
  } catch (...) {
    fallo_ = std::current_exception();
  }
}

void TareaAparte::Terminar() {
  if (hilo_.joinable()) hilo_.join();
  else if (!hecha_) Correr();
  if (fallo_) std::rethrow_exception(std::exchange(fallo_, nullptr));
}

}  // namespace velmara
