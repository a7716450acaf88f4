// Tests with several real processes: each child is this test program run again on one
// disabled test, which reads orders from its standard input, one a line, and answers
// each with one line "VELMARA <answer>" on its standard output. The parent gives the
// same order to every child at once and collects the answers, so children race for
// real without anyone sleeping or timing anything.
#pragma once
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmara::prueba {

class ProcesosHijos {
 public:
  // Starts one child per entry of `entornos` (variables added to this process's own) on
  // the disabled test `prueba` ("Suite.DISABLED_Nombre").
  bool Iniciar(const QString& prueba, const std::vector<std::map<QString, QString>>& entornos) {
    for (const auto& variables : entornos) {
      auto p = std::make_unique<QProcess>();
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      // A child must not write over the parent's test report.
      env.remove(QStringLiteral("GTEST_OUTPUT"));
      env.remove(QStringLiteral("XML_OUTPUT_FILE"));
      // Nor take the parent's shard of the tests: its one test is outside any shard.
      for (const char* v : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        env.remove(QLatin1String(v));
      for (const auto& [k, v] : variables) env.insert(k, v);
      p->setProcessEnvironment(env);
      p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      p->start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + prueba});
      if (!p->waitForStarted(60000)) return false;
      hijos_.push_back(std::move(p));
    }
    return true;
  }
  // Gives the order to every child, then returns their answers in order (empty text
  // for a child that ended or did not answer).
  std::vector<std::string> Ordenar(const std::string& orden) {
    for (auto& p : hijos_) p->write((orden + "\n").c_str());
    for (auto& p : hijos_) p->waitForBytesWritten(60000);
    std::vector<std::string> r;
    for (auto& p : hijos_) r.push_back(Respuesta(*p));
    return r;
  }
  // Ends the children; true when all of them ended well.
  bool Terminar() {
    bool bien = true;
    for (auto& p : hijos_) {
      p->write("FIN\n");
      p->closeWriteChannel();
      bien = p->waitForFinished(60000) && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0 && bien;
    }
    hijos_.clear();
    return bien;
  }
  // Kills the children at once (SIGKILL), as the system ends a program: nothing of theirs
  // runs after it, and whatever they held stays behind.
  void Matar() {
    for (auto& p : hijos_) {
      p->kill();
      p->waitForFinished(60000);
    }
    hijos_.clear();
  }
  ~ProcesosHijos() {
    for (auto& p : hijos_) {
      p->kill();
      p->waitForFinished(60000);
    }
  }

  // In the child: the next order ("FIN" at the end of the input) and the answer.
  static std::string LeerOrden() {
    std::string linea;
    if (!std::getline(std::cin, linea)) return "FIN";
    return linea;
  }
  static void Responder(const std::string& respuesta) { std::cout << "VELMARA " << respuesta << std::endl; }

 private:
  static std::string Respuesta(QProcess& p) {
    for (;;) {
      while (p.canReadLine()) {
        const std::string linea = p.readLine().trimmed().toStdString();
        if (linea.rfind("VELMARA ", 0) == 0) return linea.substr(8);
      }
      if (p.state() != QProcess::Running || !p.waitForReadyRead(60000)) return {};
    }
  }
  std::vector<std::unique_ptr<QProcess>> hijos_;
};

}  // namespace velmara::prueba
