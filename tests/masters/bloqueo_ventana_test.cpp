// A window whose lock "Resetear acceso almacén" removed while it was open: before its page
// save, each record command and its marks write, the window looks at its lock again. Gone,
// the lock is taken again and the command goes on; held by another user (who opened the
// window after the reset), the command is refused with one box and no file changes.
#include <QFile>
#include <functional>
#include <string>
#include <vector>

#include "editor/comandos_editor.h"
#include "editor/comandos_registro.h"
#include "editor/marcar_registros.h"
#include "kernel/bloqueos.h"
#include "kernel/estado_ventanas.h"
#include "kernel/ventanas_datos.h"
#include "platform/mensajes.h"
#include "tests/apoyo/bytes_carpetas.h"
#include "tests/masters/ventana_prueba.h"

namespace velmara::prueba {
namespace {

class BloqueoVentana : public VentanaInsumosPrueba {
 protected:
  void SetUp() override {
    VentanaInsumosPrueba::SetUp();
    ReiniciarBloqueos();
    ReiniciarRegistroCopiado();
    Permisos().EquipoForzado = QStringLiteral("PC1");
    Permisos().UsuarioForzado = QStringLiteral("LUIS");
  }
  void TearDown() override {
    ReiniciarBloqueos();
    ReiniciarRegistroCopiado();
    VentanaInsumosPrueba::TearDown();
  }
  QString Lock(int p) const { return base_ + QStringLiteral(".%1").arg(p, 3, 10, QLatin1Char('0')); }
  // Three insumos, the second one marked; only the first has a quantity of the work (the
  // column a multiplication and a fill work on).
  void Preparar() {
    std::string uno = InsumoVentana("I0001", "insumo uno");
    FijarCampo(uno, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::CantidadObra), "10");
    std::string marcado = InsumoVentana("I0002", "insumo dos");
    marcado.back() = 'M';
    EscribirInsumos({uno, marcado, InsumoVentana("I0003", "insumo tres")});
    ASSERT_TRUE(QFile::remove(Lock(ProcesoInsumos)) || !QFile::exists(Lock(ProcesoInsumos)));
  }
};

// One writing command of the window: true when it wrote.
struct Comando {
  const char* nombre;
  std::function<bool(LogicaMaestro& v)> correr;
};

const std::vector<Comando>& Comandos() {
  static const std::vector<Comando> c = {
      {"grabar la pagina",
       [](LogicaMaestro& v) {
         ModeloEditor& e = v.Editor();
         e.ColumnaActual = 2;
         e.Caja.Texto = QStringLiteral("OTRA DESCRIPCION");
         e.GuardarCelda("OTRA DESCRIPCION", e.RegistroActual, 2);
         return v.GrabarPagina(true);
       }},
      {"insertar", [](LogicaMaestro& v) { return InsertarRegistros(v.ArchivoDeComandos(), 1, 1, ""); }},
      {"pegar",
       [](LogicaMaestro& v) {
         const ArchivoComando a = v.ArchivoDeComandos();
         return CopiarRegistro(a, 1) && PegarRegistro(a, 1, nullptr);
       }},
      {"duplicar", [](LogicaMaestro& v) { return DuplicarRegistros(v.ArchivoDeComandos(), 2, 1) > 0; }},
      {"recodificar",
       [](LogicaMaestro& v) {
         std::vector<std::pair<std::string, std::string>> cambios;
         return RecodificarRegistros(v.ArchivoDeComandos(), 1, 500, &cambios);
       }},
      {"eliminar", [](LogicaMaestro& v) { return EliminarRegistrosArchivo(v.ArchivoDeComandos(), 1); }},
      {"ordenar",
       [](LogicaMaestro& v) {
         return OrdenarArchivoEditor(v.ArchivoDeComandos(), CamposDeEditor(v.Editor()), {2}, 2);
       }},
      {"mayusculas",
       [](LogicaMaestro& v) { return CambiarMayusculas(v.ArchivoDeComandos(), CamposDeEditor(v.Editor())[1], 1, 2, 1); }},
      {"reemplazar",
       [](LogicaMaestro& v) {
         return ReemplazarTexto(v.ArchivoDeComandos(), CamposDeEditor(v.Editor()), "INSUMO", "MATERIAL", false) > 0;
       }},
      {"llenar",
       [](LogicaMaestro& v) {
         const ModeloEditor& e = v.Editor();
         return LlenarColumnaVacia(v.ArchivoDeComandos(), CamposDeEditor(e)[size_t(e.ColumnaFactor - 1)], "7") > 0;
       }},
      {"multiplicar",
       [](LogicaMaestro& v) {
         const ModeloEditor& e = v.Editor();
         return MultiplicarColumna(v.ArchivoDeComandos(), CamposDeEditor(e)[size_t(e.ColumnaFactor - 1)], 2, 2);
       }},
      {"mover marcados", [](LogicaMaestro& v) { return MoverMarcadosEditor(v.ArchivoDeComandos(), 1); }},
      {"marcar todos",
       [](LogicaMaestro& v) {
         ContextoMarca m;
         m.Archivo = v.ArchivoDeComandos();
         m.Columnas = CamposDeEditor(v.Editor());
         m.RegistroActual = 1;
         return MarcarRegistros(m, 2) >= 0;
       }},
  };
  return c;
}

// Another user opened the insumos after the reset and holds them: nothing the window
// would write reaches the disk, and the user is told once why and what to do.
TEST_F(BloqueoVentana, TomadoPorOtroUsuarioNingunComandoEscribe) {
  EstadoVentanas()[VentanaInsumos] = {Vista::Tabla, 1, 1, 1, 0};
  for (const Comando& c : Comandos()) {
    SCOPED_TRACE(c.nombre);
    Preparar();
    auto v = Abrir();
    ASSERT_TRUE(ProcesoEsNuestro(ProcesoInsumos));
    ASSERT_GT(Editor().ColumnaFactor, 0);
    ASSERT_TRUE(EscribirBytes(Lock(ProcesoInsumos), " 1\r\nPC2\r\nANA\r\n"));
    const std::string antes = BytesCarpetas({Datos()});
    GuionUsuario::Limpiar();
    EXPECT_FALSE(c.correr(*v));
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Acceso Reseteado"));
    EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, TextoAccesoReseteado(QStringLiteral("PC2"), QStringLiteral("ANA")));
    EXPECT_EQ(GuionUsuario::Mostrados()[0].texto,
              QStringLiteral("El acceso a este almacén fue reseteado mientras esta ventana\n"
                             "estaba abierta, y el proceso está siendo utilizado ahora\n"
                             "en el equipo [PC2]\n"
                             "por el usuario [ANA].\n\n"
                             "No se grabó ningún cambio. Cierre esta ventana sin grabar y\n"
                             "vuelva a abrirla cuando el proceso esté libre.\n"));
    EXPECT_EQ(BytesCarpetas({Datos()}), antes);
    // Closed without saving, the window leaves the other user's lock alone.
    v->Editor().CambiosPendientes = false;
    ASSERT_TRUE(v->Descargar());
    EXPECT_EQ(LeerBytes(Lock(ProcesoInsumos)), " 1\r\nPC2\r\nANA\r\n");
  }
}

// The lock file was simply removed (nobody took the window since): each command takes it
// again, as the window's load did, and goes on.
TEST_F(BloqueoVentana, BorradoSeTomaDeNuevoYElComandoSigue) {
  EstadoVentanas()[VentanaInsumos] = {Vista::Tabla, 1, 1, 1, 0};
  for (const Comando& c : Comandos()) {
    SCOPED_TRACE(c.nombre);
    Preparar();
    auto v = Abrir();
    ASSERT_TRUE(QFile::remove(Lock(ProcesoInsumos)));
    const std::string isu = LeerBytes(Isu());
    const std::string log = LeerBytes(base_ + QStringLiteral(".LOG"));
    GuionUsuario::Limpiar();
    EXPECT_TRUE(c.correr(*v));
    EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_NE(LeerBytes(Isu()), isu);
    EXPECT_TRUE(ProcesoEsNuestro(ProcesoInsumos));
    // Taken again: logged as the load's take was.
    const std::string nuevo = LeerBytes(base_ + QStringLiteral(".LOG")).substr(log.size());
    EXPECT_EQ(nuevo.rfind("[ACCESO INS] ", 0), 0u) << nuevo;
    ASSERT_TRUE(v->Descargar());
    EXPECT_FALSE(QFile::exists(Lock(ProcesoInsumos)));
  }
}

// While the lock is the window's own, a command neither rewrites nor logs it.
TEST_F(BloqueoVentana, PropioNoSeTocaAlGrabar) {
  Preparar();
  auto v = Abrir();
  const std::string lock = LeerBytes(Lock(ProcesoInsumos));
  const std::string log = LeerBytes(base_ + QStringLiteral(".LOG"));
  EXPECT_TRUE(Comandos()[0].correr(*v));
  EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_EQ(LeerBytes(Lock(ProcesoInsumos)), lock);
  EXPECT_EQ(LeerBytes(base_ + QStringLiteral(".LOG")), log);
  ASSERT_TRUE(v->Descargar());
}

// Gone while another user rewrites the whole store: the window waits for him, as its
// opening would ("Almacén Bloqueado"), and its own lock is not left behind.
TEST_F(BloqueoVentana, BorradoMientrasOtroUsuarioTieneElAlmacenEntero) {
  Preparar();
  auto v = Abrir();
  ASSERT_TRUE(QFile::remove(Lock(ProcesoInsumos)));
  ASSERT_TRUE(EscribirBytes(Lock(ProcesoTotal), " 0\r\nPC2\r\nANA\r\n"));
  const std::string antes = BytesCarpetas({Datos()});
  GuionUsuario::Limpiar();
  EXPECT_FALSE(Comandos()[0].correr(*v));
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Almacén Bloqueado"));
  EXPECT_EQ(BytesCarpetas({Datos()}), antes);
  v->Editor().CambiosPendientes = false;
  ASSERT_TRUE(v->Descargar());
}

}  // namespace
}  // namespace velmara::prueba
