#include "kernel/paralelo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmara {
namespace {

// Every task of every size runs exactly once, on crews of every size (the process's,
// none, one thread, several).
TEST(Paralelo, CadaTareaUnaVez) {
  Cuadrilla ninguno(0), uno(1), varios(5);
  for (Cuadrilla* c : {&Cuadrilla::Una(), &ninguno, &uno, &varios})
    for (size_t cuantas : {size_t(0), size_t(1), size_t(2), size_t(7), size_t(8), size_t(9), size_t(1000)}) {
      std::vector<std::atomic<int>> veces(cuantas);
      c->Hacer(cuantas, [&](size_t k) { veces[k].fetch_add(1); });
      for (size_t k = 0; k < cuantas; ++k) ASSERT_EQ(veces[k].load(), 1) << "task " << k << " of " << cuantas;
    }
  EXPECT_EQ(ninguno.Hilos(), 1u);
  EXPECT_EQ(varios.Hilos(), 6u);
}

// The lowest-numbered failure comes out, and only once every task has run.
TEST(Paralelo, FalloDeMenorNumero) {
  for (const size_t cuantas : {size_t(3), size_t(64)}) {
    std::atomic<size_t> hechas{0};
    try {
      HacerEnParalelo(cuantas, [&](size_t k) {
        hechas.fetch_add(1);
        if (k % 2 == 1) throw std::runtime_error(std::to_string(k));
      });
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "1");
    }
    EXPECT_EQ(hechas.load(), cuantas);
  }
}

// Tasks that spread work of their own, two levels down, on a crew smaller than the work,
// and from two callers at once: nothing waits for ever, everything is done.
TEST(Paralelo, LlamadasAnidadasYSimultaneas) {
  Cuadrilla pequena(2);
  for (Cuadrilla* c : {&Cuadrilla::Una(), &pequena}) {
    std::atomic<int> hojas{0};
    auto arbol = [&] {
      c->Hacer(6, [&](size_t) {
        c->Hacer(5, [&](size_t) { c->Hacer(4, [&](size_t) { hojas.fetch_add(1); }); });
      });
    };
    std::thread otro(arbol);
    arbol();
    otro.join();
    EXPECT_EQ(hojas.load(), 2 * 6 * 5 * 4);
  }
  // HacerEnParalelo inside itself, with a failure deep down reaching the outer caller.
  EXPECT_THROW(HacerEnParalelo(4, [](size_t i) {
                 HacerEnParalelo(4, [i](size_t j) {
                   if (i == 2 && j == 3) throw std::logic_error("dentro");
                 });
               }),
               std::logic_error);
}

// The caller's `entre` runs between its tasks; what it throws comes after the tasks' own
// failure and only once all tasks are done.
TEST(Paralelo, EntreDelLlamador) {
  Cuadrilla solo(0), c(3);
  int llamadas = 0;
  solo.Hacer(50, [](size_t) {}, [&] { ++llamadas; });
  EXPECT_EQ(llamadas, 50);
  const std::thread::id llamador = std::this_thread::get_id();
  bool fuera = false;
  c.Hacer(50, [](size_t) {}, [&] { fuera = fuera || std::this_thread::get_id() != llamador; });
  EXPECT_FALSE(fuera);
  std::atomic<size_t> hechas{0};
  // Alone, the caller runs every task, so entre surely runs (with helpers they may take
  // them all before it does).
  EXPECT_THROW(solo.Hacer(20, [&](size_t) { hechas.fetch_add(1); }, [] { throw std::out_of_range("entre"); }),
               std::out_of_range);
  EXPECT_EQ(hechas.load(), 20u);
  EXPECT_THROW(c.Hacer(
                   20, [](size_t k) { if (k == 5) throw std::logic_error("tarea"); }, [] { throw std::out_of_range("entre"); }),
               std::logic_error);
}

TEST(TareaAparte, TerminarEsperaYRelanza) {
  std::atomic<int> hecho{0};
  {
    TareaAparte t([&] { hecho.store(1); });
    EXPECT_TRUE(t.Aparte());
    t.Terminar();
    EXPECT_EQ(hecho.load(), 1);
  }
  TareaAparte falla([] { throw std::runtime_error("aparte"); });
  EXPECT_THROW(falla.Terminar(), std::runtime_error);
}

// Left without Terminar, a task that waits for the caller is told to stop and waited for;
// its failure is dropped.
TEST(TareaAparte, AbandonadaSeDetiene) {
  std::atomic<bool> parar{false};
  std::atomic<int> salio{0};
  try {
    TareaAparte t(
        [&] {
          for (bool v = parar.load(); !v; v = parar.load()) parar.wait(v);
          salio.store(1);
          throw std::runtime_error("perdida");
        },
        [&] {
          parar.store(true);
          parar.notify_all();
        });
    throw std::logic_error("el llamador falla");
  } catch (const std::logic_error&) {
  }
  EXPECT_EQ(salio.load(), 1);
}

// In a child process whose user may start no thread (as the system refuses them when it
// has none left), the crew works on the caller's thread alone and the task apart runs at
// Terminar, here.
TEST(Paralelo, SinHilosDelSistema) {
  const pid_t hijo = ::fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    const rlimit ninguno{0, 0};
    if (::setrlimit(RLIMIT_NPROC, &ninguno) != 0) ::_exit(11);
    try {
      std::thread([] {}).join();
      ::_exit(12);  // the system still gives threads: nothing here would be shown
    } catch (const std::system_error&) {
    }
    Cuadrilla c(4);
    if (c.Hilos() != 1) ::_exit(13);
    std::vector<int> veces(100, 0);
    const std::thread::id aqui = std::this_thread::get_id();
    bool fuera = false;
    c.Hacer(veces.size(), [&](size_t k) {
      ++veces[k];
      fuera = fuera || std::this_thread::get_id() != aqui;
      if (k == 7) c.Hacer(3, [&](size_t) {});
    });
    for (int v : veces)
      if (v != 1) ::_exit(14);
    if (fuera) ::_exit(15);
    bool corrio = false;
    TareaAparte t([&] { corrio = std::this_thread::get_id() == aqui; });
    if (t.Aparte() || corrio) ::_exit(16);
    t.Terminar();
    if (!corrio) ::_exit(17);
    TareaAparte falla([] { throw std::runtime_error("aqui"); });
    try {
      falla.Terminar();
      ::_exit(18);
    } catch (const std::runtime_error&) {
    }
    bool abandonada = false;
    { TareaAparte sinTerminar([&] { abandonada = true; }); }
    ::_exit(abandonada ? 19 : 0);
  }
  int estado = 0;
  ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
  ASSERT_TRUE(WIFEXITED(estado));
  EXPECT_EQ(WEXITSTATUS(estado), 0) << "10-11: could not drop to a user without threads; 12: threads still start; "
                                       "13-19: see the child's checks";
}

}  // namespace
}  // namespace velmara
