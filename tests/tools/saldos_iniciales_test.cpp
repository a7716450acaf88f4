// Clearing the initial balances: the question, the two fields of every insumo, the locks
// of other users and failed writes.
#include "tools/saldos_iniciales.h"

#include "kernel/almacen.h"
#include "kernel/bloqueos.h"
#include "kernel/permisos.h"
#include "kernel/transaccion.h"
#include "platform/mensajes.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/documents/fotos.h"

namespace velmara::prueba {
namespace {

const QString kPregunta = QStringLiteral("En realidad desea borrar los Saldos Iniciales ahora?");

class BorrarSaldos : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    ReiniciarControlTransaccion();
    ReiniciarBloqueos();
    Permisos().EquipoForzado = QStringLiteral("PC1");
    Permisos().UsuarioForzado = QStringLiteral("LUIS");
    std::string uno = NuevoInsumo("A1", "MAT", "10", "5000");
    FijarByte(uno, RegInsumo::PosMarcaEnUso, 'M');
    FijarByte(uno, RegInsumo::PosMarca, 'X');
    insumos_ = uno + NuevoInsumo("A2", "EQU", "-3.5", "123456789.12") + NuevoInsumo("A3", "MAT", "", "");
    // A short tail left by a damaged write is not a record: it stays as it is.
    ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaInsumos, insumos_ + "COLA"));
  }
  void TearDown() override {
    ReiniciarControlTransaccion();
    ReiniciarBloqueos();
    AlmacenPrueba::TearDown();
  }
  Foto Tomar() const {
    Foto f = TomarFoto(Datos());
    f.erase(QStringLiteral("OBRA.LOG"));  // the locks write to it
    return f;
  }
  std::string insumos_;
};

TEST_F(BorrarSaldos, CancelarNoCambiaNada) {
  const Foto antes = Tomar();
  GuionUsuario::Responder(RespCancelar, kPregunta);
  EXPECT_FALSE(BorrarSaldosIniciales());
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
  EXPECT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(Almacen().AlmacenModificado, 0);
}

// Both fields of every record blank, every other byte as it was (marks and the tail
// included), the store marked for a rebuild, the whole-store lock given back.
TEST_F(BorrarSaldos, CamposEnBlancoYLoDemasIgual) {
  GuionUsuario::Responder(RespAceptar, kPregunta);
  EXPECT_TRUE(BorrarSaldosIniciales());
  std::string esperado = insumos_ + "COLA";
  for (size_t k = 0; k < 3; ++k) esperado.replace(k * 400 + 287, 24, 24, ' ');
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaInsumos), esperado);
  EXPECT_EQ(Insumo(1, RegInsumo::Saldo), "10");  // the running balance waits for the rebuild
  EXPECT_EQ(Almacen().AlmacenModificado, -1);
  EXPECT_FALSE(QFile::exists(base_ + ".000"));
  const auto& m = GuionUsuario::Mostrados();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].titulo, QStringLiteral("Borrar Saldos Iniciales"));
  EXPECT_EQ(m[0].estilo, Msg::AceptarCancelar);
  EXPECT_EQ(m[0].texto, QStringLiteral("VELMARA se dispone a borrar los saldos iniciales\n"
                                       "y su valor para todos los Insumos del almacén.\n\n"
                                       "TENGA EN CUENTA QUE ESTA OPERACION ES IRREVERSIBLE\n"
                                       "Y SE RECOMIENDA HACER UNA COPIA DE SEGURIDAD ANTES\n"
                                       "DE PROCEDER.\n\n") +
                            kPregunta);
  EXPECT_EQ(m[1].titulo, QStringLiteral("VELMARA"));  // no title of its own
  EXPECT_EQ(m[1].texto, QStringLiteral("Los Saldos Iniciales y su valor se eliminaron totalmente.\n"
                                       "Es necesario que reconstruya el almacén para que estos cambios\n"
                                       "apliquen y los informes sean veraces. \n"));
}

// Any lock of another user (the whole store, a master, a payment kind) refuses it with
// the file untouched; the lock of ours left by a crash does not.
TEST_F(BorrarSaldos, RechazadoMientrasOtroUsuarioTieneUnBloqueo) {
  for (int proceso : {ProcesoTotal, ProcesoInsumos, ProcesoPagosManoObra}) {
    SCOPED_TRACE(proceso);
    const QString ruta = base_ + QStringLiteral(".%1").arg(proceso, 3, 10, QLatin1Char('0'));
    ASSERT_TRUE(EscribirBytes(ruta, " " + std::to_string(proceso) + "\r\nPC2\r\nANA\r\n"));
    const Foto antes = Tomar();
    GuionUsuario::Limpiar();
    GuionUsuario::Responder(RespAceptar, kPregunta);
    EXPECT_FALSE(BorrarSaldosIniciales());
    EXPECT_EQ(Diferencias(Tomar(), antes), "");
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("[PC2]")) && GuionUsuario::SeMostro(QStringLiteral("[ANA]")));
    EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("se eliminaron totalmente")));
    EXPECT_EQ(Almacen().AlmacenModificado, 0);
    QFile::remove(ruta);
  }
  ASSERT_TRUE(EscribirBytes(base_ + ".000", " 0\r\nPC1\r\nLUIS\r\n"));
  GuionUsuario::Limpiar();
  GuionUsuario::Responder(RespAceptar, kPregunta);
  EXPECT_TRUE(BorrarSaldosIniciales());
  EXPECT_EQ(Insumo(2, RegInsumo::SaldoInicial), "");
}

// A failure at any write leaves every file as it was and says which file failed.
TEST_F(BorrarSaldos, FalloEnCadaEscrituraDejaTodoComoEstaba) {
  const Foto antes = Tomar();
  const int paso = FallarCadaEscritura(
      {.foto = [this] { return Tomar(); }, .tope = 10},
      [&] {
        ReponerFoto(Datos(), antes);
        Almacen().AlmacenModificado = 0;
        GuionUsuario::Responder(RespAceptar, kPregunta);
        return BorrarSaldosIniciales();
      },
      [](int) {
        EXPECT_TRUE(GuionUsuario::UltimoTexto().startsWith(QStringLiteral("No fue posible grabar el archivo:")));
        EXPECT_EQ(Almacen().AlmacenModificado, 0);
      });
  // The journal and the insumo file.
  EXPECT_EQ(paso, 3);
}

}  // namespace
}  // namespace velmara::prueba
