// Several users saving on one store at the same time: each is a process forked from the
// test once the store is set up (so it has the store open as the test has), held at a
// pipe until all are forked, and then let go together. A child tells how it went only
// by its exit status; it leaves with _exit, so nothing of the test's runs twice. Fork only
// while the test holds no posting lock: a forked child shares its parent's open files,
// and with them the lock.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace velmara::prueba {

class CarreraProcesos {
 public:
  CarreraProcesos() = default;
  CarreraProcesos(const CarreraProcesos&) = delete;
  CarreraProcesos& operator=(const CarreraProcesos&) = delete;
  // Children never let go (a test that stopped half-way) end at once.
  ~CarreraProcesos() {
    Soltar(false);
    for (pid_t p : hijos_) ::waitpid(p, nullptr, 0);
  }

  // Forks a child that waits for the start and then runs `parte` (true: all went as it
  // should). False when the child could not be made.
  bool Agregar(const std::function<bool()>& parte) {
    if (salida_[0] < 0 && ::pipe(salida_) != 0) return false;
    const pid_t p = ::fork();
    if (p < 0) return false;
    if (p == 0) {
      ::close(salida_[1]);
      char c = 0;
      const bool ok = ::read(salida_[0], &c, 1) == 1 && parte();
      ::_exit(ok ? 0 : 1);
    }
    hijos_.push_back(p);
    return true;
  }

  // Lets every child go at once and waits for them all: true when each one ended well.
  bool Correr() {
    Soltar(true);
    bool bien = true;
    for (pid_t p : hijos_) {
      int estado = 0;
      bien = ::waitpid(p, &estado, 0) == p && WIFEXITED(estado) && WEXITSTATUS(estado) == 0 && bien;
    }
    hijos_.clear();
    return bien;
  }

 private:
  void Soltar(bool ir) {
    if (salida_[1] < 0) return;
    const std::vector<char> ya(hijos_.size(), 'y');
    if (ir && !ya.empty()) (void)!::write(salida_[1], ya.data(), ya.size());
    ::close(salida_[1]);
    ::close(salida_[0]);
    salida_[0] = salida_[1] = -1;
  }

  int salida_[2] = {-1, -1};
  std::vector<pid_t> hijos_;
};

}  // namespace velmara::prueba
