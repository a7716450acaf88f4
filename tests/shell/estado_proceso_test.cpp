/*
 * Checks that process-wide state can be put back to its start values, so that one test cannot
 * change the outcome of the next. EstadoProceso keeps a list of named groups, and one call resets
 * them. Config(), Almacen() and the other accessors hand out shared objects, so a value written
 * through them stays until that reset. The last test has no fixture and changes nothing: it reads
 * the clock and the scripted user as it finds them.
 */
#include "kernel/estado_proceso.h"

#include <algorithm>

#include "documents/costeo.h"
#include "editor/modelo_ventana.h"
#include "kernel/almacen.h"
#include "kernel/configuracion.h"
#include "kernel/permisos.h"
#include "kernel/pila_retorno.h"
#include "kernel/rutas.h"
#include "kernel/ventanas_datos.h"
#include "masters/transformaciones.h"
#include "platform/mensajes.h"
#include "platform/reloj.h"
#include "shell/ciclo_almacen.h"
#include "shell/login.h"
#include "tests/apoyo/apoyo.h"
#include "tools/respaldo.h"

namespace velmara {
namespace {

// Each layer's groups are registered and reset lowest layer first.
TEST(EstadoProcesoPrueba, CadaGrupoRegistradoEnOrdenDeCapas) {
  const std::vector<std::string> g = EstadoProceso::Grupos();
  for (const char* n : {"plataforma/carpetas", "plataforma/entorno", "nucleo/configuracion", "nucleo/almacen",
                        "nucleo/rutas_almacen", "nucleo/pila_retorno", "motor/costeo", "herramientas/respaldo",
                        "ventanas/programa", "ventanas/ciclo_almacen", "ventanas/login"})
    EXPECT_NE(std::find(g.begin(), g.end(), n), g.end()) << n;
  auto capa = [](const std::string& s) { return s.substr(0, s.find('/')); };
  const std::vector<std::string> orden = {"plataforma", "nucleo", "motor", "herramientas", "ventanas"};
  // The rank is the position of the text before the slash: "nucleo/almacen" gives "nucleo", which
  // is 1. A layer missing from the list ranks 5, after all the known ones.
  auto rango = [&](const std::string& s) { return std::find(orden.begin(), orden.end(), capa(s)) - orden.begin(); };
  EXPECT_TRUE(std::is_sorted(g.begin(), g.end(), [&](const auto& a, const auto& b) { return rango(a) < rango(b); }));
  EXPECT_EQ(std::adjacent_find(g.begin(), g.end()), g.end()) << "a group registered twice";
}

// One call puts every group back to its start state.
TEST(EstadoProcesoPrueba, UnaLlamadaDejaTodoComoAlEmpezar) {
  // Each value set here must differ from its start value, or the checks after the reset would pass
  // without one.
  Config().DecimalesDinero = 4;
  Almacen().AlmacenActual = QStringLiteral("/tmp/OBRA");
  RutasAlmacen().RutaPrincipal = QStringLiteral("/tmp/OBRA.CAO");
  Permisos().NivelAcceso = -1;
  Retorno().PilaRetorno.push_back({"1", 'S', "2"});
  VentanasDatos().TipoDocumentoActual = 4;
  Costeo().ReconstruccionEnCurso = true;
  Respaldo().CarpetaRespaldo = QStringLiteral("/tmp");
  Login().ResultadoClave = -1;
  UltimasOpcionesTransformacion().FactorConversion = 3;
  RutaRespuestaVentana() = QStringLiteral("/tmp/OBRA.ISU");
  EstadoProceso::ReiniciarTodo();
  // Comparing with a newly built Configuracion keeps the test right when a default changes.
  EXPECT_EQ(Config().DecimalesDinero, Configuracion{}.DecimalesDinero);
  EXPECT_TRUE(Almacen().AlmacenActual.isEmpty());
  EXPECT_TRUE(RutasAlmacen().RutaPrincipal.isEmpty());
  EXPECT_EQ(Permisos().NivelAcceso, EstadoPermisos{}.NivelAcceso);
  EXPECT_EQ(Retorno().NivelesRetorno(), 0);
  // The start value here is 1, not 0, so a plain zeroing of the state would fail.
  EXPECT_EQ(VentanasDatos().TipoDocumentoActual, 1);
  EXPECT_FALSE(Costeo().ReconstruccionEnCurso);
  EXPECT_TRUE(Respaldo().CarpetaRespaldo.isEmpty());
  EXPECT_EQ(Login().ResultadoClave, 0);
  EXPECT_EQ(UltimasOpcionesTransformacion().FactorConversion, OpcionesTransformacion{}.FactorConversion);
  EXPECT_TRUE(RutaRespuestaVentana().isEmpty());
}

// The shared start of every test: the simulated clock at 0 and strict answers.
TEST(EstadoProcesoPrueba, CadaPruebaEmpiezaConRelojSimuladoYGuionEstricto) {
  EXPECT_TRUE(RelojSimulado());
  EXPECT_EQ(RelojNanosegundos(), 0);
  EXPECT_TRUE(GuionUsuario::Activo());
  EXPECT_TRUE(GuionUsuario::EsEstricto());
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

}  // namespace
}  // namespace velmara
