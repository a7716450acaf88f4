// A printed master list keeps the margins the user chose in its print dialog: the
// program as it is put together writes them to the settings file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/conexiones.h"
#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "platform/cuadricula.h"
#include "reporting/config_impresion.h"
#include "reporting/exportar_listado.h"
#include "shell/configuracion_ini.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class MargenesListado : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    ini_ = Programa() + QStringLiteral("VELMARA.INI");
    Config().RutaConfiguracion = ini_;
    ConfiguracionPredeterminada();
    ConectarPartesPrograma();
  }
  void TearDown() override {
    DesconectarPartesPrograma();
    EntornoPrueba::TearDown();
  }
  // Lines 3 to 46 of the settings file: the margins, four a row.
  std::vector<std::string> Margenes() {
    std::vector<std::string> l;
    EXPECT_TRUE(LeerLineasTexto(ini_, &l));
    if (l.size() < 46) return {};
    return std::vector<std::string>(l.begin() + 2, l.begin() + 46);
  }
  // Prints list kind `tipo` with the dialog answering the given margins.
  void Imprimir(int tipo, double izquierdo, double inferior) {
    Cuadricula g;
    EnganchesListado().MostrarDialogoImpresion = [&] {
      ConfigImpresionActual().MargenIzquierdo = izquierdo;
      ConfigImpresionActual().MargenInferior = inferior;
    };
    ExportarListadoTexto(tipo, g, [](Cuadricula& x) { x.Rows(3); x.Cols(2); }, QStringLiteral("Arial"), 8, 30 + tipo);
  }
  QString ini_;
};

TEST_F(MargenesListado, LosMargenesElegidosLleganAlArchivoDeConfiguracion) {
  std::vector<std::string> esperados(44, "2");
  ASSERT_EQ(Margenes(), esperados);

  Imprimir(4, 1.5, 3.25);  // CENTROS DE COSTOS: row 4
  esperados[12] = "1.5";
  esperados[15] = "3.25";
  EXPECT_EQ(Margenes(), esperados);

  // Kinds without a row of their own keep nothing; the file is written as it was.
  Imprimir(13, 0.5, 0.5);
  EXPECT_EQ(Margenes(), esperados);

  // Read back at the next start.
  ReiniciarConfiguracion();
  Config().RutaConfiguracion = ini_;
  LeerConfiguracion();
  EXPECT_EQ(Config().MargenesBasesDatos[3][0], 1.5);
  EXPECT_EQ(Config().MargenesBasesDatos[3][3], 3.25);
}

}  // namespace
}  // namespace velmara
