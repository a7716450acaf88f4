// The automatic backup as the program plugs it in: at shut-down and when the user leaves
// the store, written only when the store changed since its last backup.
#include <QDate>
#include <QDir>
#include <QFile>

#include "kernel/almacen.h"
#include "kernel/configuracion.h"
#include "shell/arranque.h"
#include "shell/ciclo_almacen.h"
#include "tests/tools/fixture_respaldo.h"
#include "tools/respaldo.h"

namespace velmara {
namespace {

class RespaldoAlSalir : public prueba::EntornoRespaldo {
 protected:
  void SetUp() override {
    EntornoRespaldo::SetUp();
    ReiniciarServiciosPrograma();
    ReiniciarCicloAlmacen();
    destino_ = Raiz() + QStringLiteral("copias/");
    ASSERT_TRUE(QDir().mkpath(destino_));
    CrearAlmacen();
    Config().GrabarBackupsAuto = -1;
    Config().CarpetaBackups = destino_.chopped(1);
    Almacen().AlmacenActual = base_;
    Almacen().AlmacenTemporal = Datos() + QStringLiteral("~~TMP0");
    Almacen().AlmacenSinGrabar = 0;
    Almacen().CambiosSinRespaldo = 0;
    // Wired as the program does it.
    ServiciosPrograma().GrabarBackupAutomatico = [] { GrabarBackupAutomatico(); };
  }
  void TearDown() override {
    ReiniciarServiciosPrograma();
    ReiniciarCicloAlmacen();
    EntornoRespaldo::TearDown();
  }
  QString Archivo() const {
    return destino_ + QStringLiteral("OBRA_") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".ZIP");
  }
  void Salir() {
    ASSERT_TRUE(ConsultarCierre());
    DescargarPrograma();
  }
  QString destino_;
};

TEST_F(RespaldoAlSalir, AlCerrarElProgramaSoloSiElAlmacenCambio) {
  Salir();
  EXPECT_FALSE(QFile::exists(Archivo()));

  MarcarCambiosSinRespaldo();
  Salir();
  ASSERT_TRUE(QFile::exists(Archivo()));
  QString salida;
  EXPECT_EQ(prueba::EjecutarPrograma(QStringLiteral("unzip"), {QStringLiteral("-t"), Archivo()}, &salida), 0)
      << salida.toStdString();
  EXPECT_EQ(Almacen().CambiosSinRespaldo, 0);
}

TEST_F(RespaldoAlSalir, AlCerrarElAlmacenCambiado) {
  ClickCerrar();
  EXPECT_FALSE(QFile::exists(Archivo()));

  Almacen().AlmacenActual = base_;
  MarcarCambiosSinRespaldo();
  ClickCerrar();
  EXPECT_TRUE(QFile::exists(Archivo()));
  EXPECT_TRUE(Almacen().AlmacenActual.isEmpty());  // the untitled store is the one open now
  EXPECT_EQ(prueba::LeerBytes(base_ + QStringLiteral(".ISU")).size(), 300u * 400u);
}

}  // namespace
}  // namespace velmara
