// A code cascade is one store transaction: on a store in a temporary folder, every write
// of it fails in turn and every file must stay byte for byte as it was; once nothing
// fails, the files hold what the cascade has always written. Also the cascade inside a
// caller's transaction, together with a write of the caller's own.
#include <QDir>
#include <QFile>
#include <array>
#include <functional>

#include "kernel/almacen.h"
#include "kernel/bloqueos.h"
#include "kernel/cambio_codigos.h"
#include "kernel/permisos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/transaccion.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/documents/fotos.h"

namespace velmara {
namespace {

using prueba::Foto;

// Records built field by field at their byte positions, so that the expected files are
// built apart from the code under test.
using Lineas = std::vector<std::array<std::string, 4>>;

std::string Doc(const std::string& numero, const std::string& tercero, const Lineas& lineas) {
  std::string r = RegistroEnBlanco(RegDocumento::Largo);
  FijarCampo(r, {1, 9}, numero);
  FijarCampo(r, {21, 9}, tercero);
  FijarCampo(r, {148, 600}, "OBSERVACIONES");
  for (size_t i = 0; i < lineas.size(); ++i) {
    const int ini = 800 + 100 * int(i);
    FijarCampo(r, {ini, 9}, lineas[i][0]);
    FijarCampo(r, {ini + 10, 10}, lineas[i][1]);
    FijarCampo(r, {ini + 20, 12}, lineas[i][2]);
    FijarCampo(r, {ini + 32, 12}, lineas[i][3]);
    FijarCampo(r, {ini + 44, 12}, "16");
  }
  return r;
}

std::string Pago(const std::string& codigo, int posTercero, const std::string& tercero,
                 const std::vector<std::string>& centros) {
  std::string r = RegistroEnBlanco(RegPago::Largo);
  FijarCampo(r, {1, 9}, codigo);
  FijarCampo(r, {posTercero, 9}, tercero);
  for (size_t i = 0; i < centros.size(); ++i) {
    const int ini = 1050 + 134 * int(i);
    FijarCampo(r, {ini, 9}, centros[i]);
    FijarCampo(r, {ini + 10, 90}, "LINEA");
  }
  return r;
}

std::string Maestro(int largo, const std::string& codigo, int pos, const std::string& ref) {
  std::string r = RegistroEnBlanco(largo);
  FijarCampo(r, {1, 9}, codigo);
  FijarCampo(r, {11, 20}, "NOMBRE " + codigo);
  FijarCampo(r, {pos, 9}, ref);
  return r;
}

// Many requisitions, so that the cascade reads past its first block of records: the
// ones at 1, 64, 65 and the last name A1; the rest Z9.
constexpr int kSolicitudes = 130;
std::string Solicitudes(const std::string& a1) {
  std::string b;
  for (int i = 1; i <= kSolicitudes; ++i) {
    const bool lleva = i == 1 || i == 64 || i == 65 || i == kSolicitudes;
    b += Doc("S" + std::to_string(i), "E1", {{lleva ? a1 : "Z9", "2", "10", ""}, {"Z9", "1", "1", ""}});
  }
  return b;
}

class CascadaTransaccion : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    ReiniciarPermisos();
    ReiniciarBloqueos();
    ReiniciarRutasAlmacen();
    ReiniciarControlTransaccion();
    Permisos().EquipoForzado = QStringLiteral("PC1");
    Permisos().UsuarioForzado = QStringLiteral("LUIS");
    Almacen().AlmacenActual = Datos() + QStringLiteral("OBRA");
    AsignarRutasAlmacen(Almacen().AlmacenActual);
    const TablaRutasAlmacen& r = RutasAlmacen();
    // Insumos A1 (renamed B1) and X (deleted); centres C1 (renamed D1).
    Poner(r.RutaSolicitudes, Solicitudes("A1"));
    Poner(r.RutaOrdenes, Doc("O1", "P1", {{"X", "3", "4", ""}, {"A1", "1", "1", "5"}}));
    Poner(r.RutaEntradas, Doc("E1", "P1", {{"Q", "1", "1", "C1"}}));  // nothing of it changes
    Poner(r.RutaSalidas, Doc("D1", "E2", {{"A1", "4", "7", "C1"}, {"Q", "5", "8", "C2"}}));
    Poner(r.RutaPagosMO, Pago("PMO1", 21, "K1", {"C1", "C2", "C1"}));
    Poner(r.RutaContratos, Pago("K1", 31, "P1", {"C2", "C1"}));
    Poner(r.RutaProveedores, Maestro(RegProveedor::Largo, "P1", 241, "CE1"));
    Poner(r.RutaInsumos, Maestro(RegInsumo::Largo, "A1", 328, "E1") + Maestro(RegInsumo::Largo, "X", 328, ""));
  }
  void TearDown() override {
    ReiniciarControlTransaccion();
    ReiniciarPermisos();
    ReiniciarRutasAlmacen();
    prueba::EntornoPrueba::TearDown();
  }
  static void Poner(const QString& ruta, const std::string& bytes) { ASSERT_TRUE(prueba::EscribirBytes(ruta, bytes)); }
  // Every file of the store but its log, which the whole-store lock writes to.
  Foto Tomar() const {
    Foto f = prueba::TomarFoto(Datos());
    f.erase(QStringLiteral("OBRA.LOG"));
    return f;
  }
  Foto Archivo(Foto f, const QString& ruta, const std::string& bytes) const {
    f[QFileInfo(ruta).fileName()] = bytes;
    return f;
  }
  // What the insumo change writes: the documents' lines follow A1 and X.
  Foto DespuesInsumos(const Foto& antes) const {
    const TablaRutasAlmacen& r = RutasAlmacen();
    Foto f = Archivo(antes, r.RutaSolicitudes, Solicitudes("B1"));
    f = Archivo(f, r.RutaOrdenes, Doc("O1", "P1", {{"", "", "", ""}, {"B1", "1", "1", "5"}}));
    return Archivo(f, r.RutaSalidas, Doc("D1", "E2", {{"B1", "4", "7", "C1"}, {"Q", "5", "8", "C2"}}));
  }

  // Runs the cascade with each write failing in turn until one run goes through; every
  // failed run leaves every file as it was and tells the user which file failed.
  // Returns the number of the write that no longer failed.
  int FallarCadaEscritura(const std::function<bool(QString*)>& aplicar) {
    QString error;
    return prueba::FallarCadaEscritura(
        {.foto = [this] { return Tomar(); }, .tope = 21},
        [&] {
          Almacen().AlmacenModificado = 0;
          error.clear();
          return aplicar(&error);
        },
        [&](int) {
          EXPECT_TRUE(error.startsWith(QStringLiteral("No fue posible grabar el archivo:\n"))) << error.toStdString();
          EXPECT_TRUE(GuionUsuario::Mostrados().empty());  // the caller tells the user
          EXPECT_EQ(Almacen().AlmacenModificado, 0);  // nothing changed after all
        });
  }
};

TEST_F(CascadaTransaccion, CambioDeInsumosTodoONada) {
  const Foto antes = Tomar();
  const int paso = FallarCadaEscritura([](QString* e) { return AplicarCambioCodigos({{"A1", "B1"}, {"X", ""}}, "I", e); });
  EXPECT_EQ(paso, 8);  // the journal, four records of .SOL (two blocks of reads), .ODC and .SDA
  EXPECT_EQ(prueba::Diferencias(Tomar(), DespuesInsumos(antes)), "");
  EXPECT_EQ(Almacen().AlmacenModificado, -1);
  // The whole-store lock was let go after every run, and no journal is left.
  EXPECT_FALSE(QFile::exists(Almacen().AlmacenActual + QStringLiteral(".000")));
  EXPECT_TRUE(QDir(Datos()).entryList({QStringLiteral("OBRA.~t*")}, QDir::Files | QDir::Hidden).isEmpty());
}

// The other kinds over their files, the callers that hold the lock themselves included.
TEST_F(CascadaTransaccion, CentrosCuentasYDocumentosAsociadosTodoONada) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  struct Caso {
    const char* tipo;
    TablaCambiosCodigo pares;
    std::function<bool(const TablaCambiosCodigo&, std::string_view, QString*)> aplicar;
    int escrituras;  // the first run that goes through: the journal and each record, plus one
    std::function<Foto(const Foto&)> despues;
  };
  const std::vector<Caso> casos = {
      {"C", {{"C1", "D1"}, {"C2", ""}}, [](auto& p, auto t, QString* e) { return AplicarCambioCodigos(p, t, e); }, 5,
       [&](const Foto& f) {
         Foto g = Archivo(f, r.RutaSalidas, Doc("D1", "E2", {{"A1", "4", "7", "D1"}, {"Q", "5", "8", ""}}));
         g = Archivo(g, r.RutaPagosMO, Pago("PMO1", 21, "K1", {"D1", "", "D1"}));
         return Archivo(g, r.RutaContratos, Pago("K1", 31, "P1", {"", "D1"}));
       }},
      {"CE", {{"CE1", "CE2"}}, [](auto& p, auto t, QString* e) { return AplicarCambioCodigosReferencias(p, t, e); }, 3,
       [&](const Foto& f) { return Archivo(f, r.RutaProveedores, Maestro(RegProveedor::Largo, "P1", 241, "CE2")); }},
      {"EDA", {{"E1", "E7"}}, [](auto& p, auto t, QString* e) { return AplicarCambioCodigosReferencias(p, t, e); }, 3,
       [&](const Foto& f) {
         return Archivo(f, r.RutaInsumos,
                        Maestro(RegInsumo::Largo, "A1", 328, "E7") + Maestro(RegInsumo::Largo, "X", 328, ""));
       }},
      {"P", {{"P1", "P2"}}, [](auto& p, auto t, QString* e) { return AplicarCambioCodigosDocumentos(p, t, e); }, 5,
       [&](const Foto& f) {
         Foto g = Archivo(f, r.RutaOrdenes, Doc("O1", "P2", {{"X", "3", "4", ""}, {"A1", "1", "1", "5"}}));
         g = Archivo(g, r.RutaEntradas, Doc("E1", "P2", {{"Q", "1", "1", "C1"}}));
         return Archivo(g, r.RutaContratos, Pago("K1", 31, "P2", {"C2", "C1"}));
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    const Foto antes = Tomar();
    EXPECT_EQ(FallarCadaEscritura([&](QString* e) { return c.aplicar(c.pares, c.tipo, e); }), c.escrituras);
    EXPECT_EQ(prueba::Diferencias(Tomar(), c.despues(antes)), "");
    prueba::ReponerFoto(Datos(), antes);
  }
}

// The caller's transaction: the cascade and the caller's own record are written together
// at its Confirmar, or neither is.
TEST_F(CascadaTransaccion, DentroDeLaTransaccionDelLlamador) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  const Foto antes = Tomar();
  const std::string renombrado = Maestro(RegInsumo::Largo, "B1", 328, "E1");
  const Foto despues = Archivo(DespuesInsumos(antes), r.RutaInsumos, renombrado + Maestro(RegInsumo::Largo, "X", 328, ""));
  const int paso = FallarCadaEscritura([&](QString* error) {
    TransaccionAlmacen tx(BaseTransaccionAlmacen());
    EXPECT_TRUE(AplicarCambioCodigos({{"A1", "B1"}, {"X", ""}}, "I", tx));
    EXPECT_TRUE(tx.Escribir(r.RutaInsumos, 0, renombrado));
    // Buffered only: nothing reached the disk, nothing was shown.
    EXPECT_EQ(prueba::Diferencias(prueba::SinBloqueoGrabacion(Tomar()), antes), "");
    EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    if (tx.Confirmar()) return true;
    *error = tx.Resultado().Mensaje();
    Almacen().AlmacenModificado = 0;
    return false;
  });
  EXPECT_EQ(paso, 9);  // the journal, four records of .SOL, .ODC, .SDA and the insumos
  EXPECT_EQ(prueba::Diferencias(Tomar(), despues), "");
}

// A process killed half-way leaves its journal; the next opening puts every file back.
TEST_F(CascadaTransaccion, UnCorteSeDeshaceAlAbrir) {
  const Foto antes = Tomar();
  for (int paso = 2; paso <= 4; ++paso) {
    SCOPED_TRACE(paso);
    GuionUsuario::Limpiar();
    ReiniciarControlTransaccion();
    ControlPruebasTransaccion().FallarEnEscritura = paso;
    ControlPruebasTransaccion().Cortar = true;
    EXPECT_FALSE(AplicarCambioCodigos({{"A1", "B1"}, {"X", ""}}, "I"));
    EXPECT_NE(prueba::Diferencias(Tomar(), antes), "");
    ASSERT_TRUE(DeshacerTransaccionesPendientes(Almacen().AlmacenActual));
    EXPECT_EQ(prueba::Diferencias(Tomar(), antes), "");
  }
}

// A file that cannot be read stops the cascade before anything is written.
TEST_F(CascadaTransaccion, UnArchivoIlegibleNoDejaNadaAMedias) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  QFile::remove(r.RutaSalidas);
  ASSERT_TRUE(QDir().mkpath(r.RutaSalidas));  // a folder where the exits should be
  const Foto antes = Tomar();
  QString error;
  EXPECT_FALSE(AplicarCambioCodigos({{"A1", "B1"}}, "I", &error));
  EXPECT_EQ(prueba::Diferencias(Tomar(), antes), "");
  EXPECT_TRUE(error.startsWith(QStringLiteral("No fue posible grabar el archivo:\n")));
  EXPECT_TRUE(error.contains(QFileInfo(r.RutaSalidas).fileName()));
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

}  // namespace
}  // namespace velmara
