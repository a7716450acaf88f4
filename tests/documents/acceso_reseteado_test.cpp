// Two copies of the program of one user on one computer (the second started with "M")
// on one store, each in a process of its own. Copy 1 holds "Salidas de Almacén"; copy 2 is
// refused, resets the store's access, opens the exits itself and saves one. Copy 1's save
// and record commands are then refused, and every file keeps its bytes: before, copy 1's
// save wrote over copy 2's exit and took its stock back.
#include <QFile>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "documents/sesion_documento.h"
#include "kernel/bloqueos.h"
#include "kernel/numeros.h"
#include "tests/documents/fotos.h"
#include "tests/documents/sesion_prueba.h"
#include "tests/kernel/procesos_hijos.h"

namespace velmara::prueba {
namespace {

// Typing as the user does: a header field left, then a line's quantity, centre and insumo.
void Teclear(SesionDocumento& s, int columna, const std::string& texto) {
  ModeloEditor& e = s.Editor();
  e.ColumnaActual = columna;
  e.GuardarCelda(texto, e.RegistroActual, columna);
  s.ValidarCampo(columna, false, true);
}
void TeclearSalida(SesionDocumento& s, const std::string& cantidad) {
  Teclear(s, RegDocumento::ProveedorEmpleado, "E1");
  s.Editor().GuardarCelda(cantidad, 1, ColumnaRenglon(1, 2));
  s.Editor().GuardarCelda("C1", 1, ColumnaRenglon(1, 4));
  Teclear(s, ColumnaRenglon(1, 1), "A1");
  s.Editor().UbicarCajaEdicion();  // the edit box over the cell left, holding its text
}

void PrepararCopia(const QString& base) {
  ReiniciarPermisos();
  ReiniciarBloqueos();
  Permisos().EquipoForzado = QStringLiteral("PC1");
  Permisos().UsuarioForzado = QStringLiteral("LUIS");
  Prefijos().PrefijosDocumentos = {"SOL", "ODC", "ING", "EDA", "SDA", "TRA"};
  Config().DecimalesDinero = 2;
  AsignarRutasAlmacen(base);
  Almacen().AlmacenActual = base;
}

// Copy 2, in its own process: "RESETEAR" removes every lock of the store, as
// Herramientas > Resetear acceso almacén > Sí does; "SALIDA <quantity>" opens the exits
// (taking their lock), types an exit of A1 and saves it, answering with its number, and
// keeps the window open; "FIN" closes the window and ends.
void AtenderSegundaCopia() {
  const QString base = qEnvironmentVariable("VELMARA_PRUEBA_ALMACEN");
  ASSERT_FALSE(base.isEmpty());
  PrepararCopia(base);
  ReiniciarEstadoVentanas();
  CargarIndicesAlmacen(false);
  GuionUsuario::Activar();
  std::unique_ptr<SesionDocumento> salidas;
  for (std::string orden = ProcesosHijos::LeerOrden(); orden != "FIN"; orden = ProcesosHijos::LeerOrden()) {
    GuionUsuario::Limpiar();
    if (orden == "RESETEAR") {
      for (int p = 0; p < NumeroProcesos; ++p) QFile::remove(ObtenerArchivoBloqueo(p));
      ProcesosHijos::Responder("ok");
    } else if (orden.rfind("SALIDA ", 0) == 0) {
      salidas = AbrirSesionDocumento(DocSalidas, Vista::Creacion);
      TeclearSalida(*salidas, orden.substr(7));
      const std::string numero = salidas->Editor().CeldasEditor[0][0];
      GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
      const bool grabada = salidas->GrabarDocumento(true);
      ProcesosHijos::Responder(grabada ? numero : "0");
      salidas->Editor().UbicarCajaEdicion();
    } else {
      ProcesosHijos::Responder("?");
    }
  }
  if (salidas) salidas->EditMovi_Unload(false);
}

class AccesoReseteado : public SesionPrueba {
 protected:
  void SetUp() override {
    SesionPrueba::SetUp();
    ReiniciarBloqueos();
    const TablaRutasAlmacen& r = RutasAlmacen();
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "MAT", "80", "800"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
    Agregar(r.RutaEmpleados, RegEmpleado::Largo, NuevoEmpleado("E1"));
    std::string salida = NuevoDocumento("SDA000001", "20240104", {{"A1", "2", "", "C1", ""}}, "", "E1");
    FijarCampoDocumento(salida, RegDocumento::Referencia, "R1");
    Agregar(r.RutaSalidas, RegDocumento::Largo, salida);
    Reconstruir();
    PrepararCopia(base_);
    GuionUsuario::Limpiar();
  }
  void TearDown() override {
    ReiniciarBloqueos();
    SesionPrueba::TearDown();
  }
  bool IniciarCopia(ProcesosHijos& copia) {
    return copia.Iniciar(QStringLiteral("SegundaCopiaDocumentos.DISABLED_Atender"),
                         {{{QStringLiteral("VELMARA_PRUEBA_ALMACEN"), base_}}});
  }
  // The command's last box, and its only one of the kind: the refusal of a window whose
  // access was reset, naming who has it now.
  static void RechazoAccesoReseteado() {
    const auto& m = GuionUsuario::Mostrados();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(std::count_if(m.begin(), m.end(), [](const MensajeMostrado& x) { return x.titulo == QStringLiteral("Acceso Reseteado"); }), 1);
    EXPECT_EQ(m.back().titulo, QStringLiteral("Acceso Reseteado"));
    EXPECT_EQ(m.back().texto, TextoAccesoReseteado(QStringLiteral("PC1"), QStringLiteral("LUIS")));
  }
  static std::string CampoLinea(const std::string& r, int k, int f) {
    return std::string(RecortarEspacios(LeerCampo(r, CampoRenglonDocumento(k, f))));
  }
};

// Both copies type a new exit; both are numbered SDA000002. Copy 2 saves its own after the
// reset and keeps its window open: copy 1's save is refused, and the store keeps copy 2's
// exit and its posting. A cut, a delete and an annulment of copy 1's window are refused
// too. Once copy 2 has closed its window, the lock is simply gone: copy 1 takes it again.
TEST_F(AccesoReseteado, LaOtraCopiaTomaLaVentanaYLaPrimeraNoEscribe) {
  SesionDocumento& s = Abrir(DocSalidas, Vista::Creacion);
  ASSERT_EQ(E().CeldasEditor[0][0], "SDA000002");
  TeclearSalida(s, "3");

  ProcesosHijos copia;
  ASSERT_TRUE(IniciarCopia(copia));
  ASSERT_EQ(copia.Ordenar("RESETEAR"), std::vector<std::string>{"ok"});
  EXPECT_FALSE(QFile::exists(ObtenerArchivoBloqueo(ProcesoSalidas)));
  ASSERT_EQ(copia.Ordenar("SALIDA 5"), std::vector<std::string>{"SDA000002"});
  EXPECT_EQ(ValorNumerico(Insumo(1, RegInsumo::Salidas)), 2 + 5);
  const Foto antes = TomarFoto(Datos());

  GuionUsuario::Limpiar();
  EXPECT_FALSE(s.GrabarDocumento(true));
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  RechazoAccesoReseteado();
  EXPECT_EQ(Diferencias(TomarFoto(Datos()), antes), "");
  EXPECT_EQ(Campo(Documento(DocSalidas, 2), TipoRegistro::Documento, RegDocumento::Consecutivo), "SDA000002");
  EXPECT_EQ(CampoLinea(Documento(DocSalidas, 2), 1, RegDocumento::RenglonCantidad), "5");

  // The same window on the stored exit: what would write is refused, nothing is asked.
  E().CambiosPendientes = false;
  ASSERT_TRUE(s.CambiarVista(Vista::Ficha));
  E().RegistroActual = 1;
  E().RefrescarEditor(1);
  struct Comando {
    const char* nombre;
    std::function<void()> correr;
  };
  const Comando comandos[] = {
      {"cortar", [&] { EXPECT_FALSE(s.CortarDocumento()); }},
      {"eliminar",
       [&] {
         GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de eliminar el Documento?"));
         s.EliminarDocumentos();
       }},
      {"anular", [&] { EXPECT_FALSE(s.AnularDocumento()); }},
  };
  for (const Comando& c : comandos) {
    SCOPED_TRACE(c.nombre);
    GuionUsuario::Limpiar();
    c.correr();
    ASSERT_NO_FATAL_FAILURE(RechazoAccesoReseteado());
    EXPECT_EQ(Diferencias(TomarFoto(Datos()), antes), "");
  }

  // Copy 2 closes its window: its lock goes with it, and copy 1's next save takes the
  // lock again (a fresh quantity on its stored exit) and goes on.
  ASSERT_TRUE(copia.Terminar());
  EXPECT_FALSE(QFile::exists(ObtenerArchivoBloqueo(ProcesoSalidas)));
  E().RegistroActual = 1;
  E().RefrescarEditor(1);
  E().GuardarCelda("4", 1, ColumnaRenglon(1, 2));
  GuionUsuario::Limpiar();
  EXPECT_TRUE(s.GrabarDocumento(true)) << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_TRUE(ProcesoEsNuestro(ProcesoSalidas));
  EXPECT_EQ(CampoLinea(Documento(DocSalidas, 1), 1, RegDocumento::RenglonCantidad), "4");
  EXPECT_EQ(CampoLinea(Documento(DocSalidas, 2), 1, RegDocumento::RenglonCantidad), "5");
  EXPECT_EQ(ValorNumerico(Insumo(1, RegInsumo::Salidas)), 4 + 5);
}

// Run only by the test above, in a separate process.
TEST(SegundaCopiaDocumentos, DISABLED_Atender) { AtenderSegundaCopia(); }

}  // namespace
}  // namespace velmara::prueba
