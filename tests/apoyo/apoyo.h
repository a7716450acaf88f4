// Test support: every test that touches files or asks the user something derives from
// EntornoPrueba, which gives it fresh program, system and data folders in a temporary
// folder, scripted answers, and settings and folder caches back at their start state.
#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <string>

namespace velmara::prueba {

class EntornoPrueba : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString Raiz() const { return raiz_.path() + u'/'; }
  QString Programa() const { return Raiz() + QStringLiteral("programa/"); }
  QString Sistema() const { return Raiz() + QStringLiteral("sistema/"); }
  QString Datos() const { return Raiz() + QStringLiteral("datos/"); }

 private:
  QTemporaryDir raiz_;
};

// Whole-file helpers for assertions on bytes.
std::string LeerBytes(const QString& ruta);
bool EscribirBytes(const QString& ruta, const std::string& bytes);

}  // namespace velmara::prueba
