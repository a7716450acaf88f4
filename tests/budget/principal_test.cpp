#include "budget/principal.h"

#include <QFile>

#include "budget/aiu.h"
#include "budget/archivos_presupuesto.h"
#include "kernel/cabecera.h"
#include "kernel/clases_recursos.h"
#include "kernel/configuracion.h"
#include "kernel/transaccion.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

namespace velmara {
namespace {

using prueba::LeerBytes;
using prueba::PresupuestoPrueba;

class Principal : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    base_ = Datos() + QStringLiteral("OBRA");
    AsignarArchivosPresupuesto(base_);
  }
  void TearDown() override {
    ReiniciarControlTransaccion();
    EntornoPrueba::TearDown();
  }
  QString base_;
};

// Every item, the scrambled lists and the texts without a role come back as they were,
// to the byte, in a file written by this program.
TEST_F(Principal, EscribirYLeerConservaCadaItem) {
  PresupuestoPrueba p(base_);
  ASSERT_TRUE(p.Escribir());
  EXPECT_EQ(AbrirPresupuesto(), QString());
  const ArchivoPrincipalPresupuesto& a = PrincipalPresupuesto();
  EXPECT_EQ(a.NombreObraPresupuesto, "Edificio Las Acacias");
  EXPECT_EQ(a.ContratanteObra, "Municipio de Tunja");
  EXPECT_EQ(a.PorcentajeLineasH, 6.5f);
  EXPECT_EQ(a.Entero11, 7);
  EXPECT_EQ(a.Entero12, 3);
  ASSERT_EQ(a.TablaAIU.size(), 3u);
  EXPECT_EQ(a.TablaAIU[1].PorcentajeAlterno, 0.5);
  EXPECT_EQ(a.TablaAIU[2].Tipo, 2);
  EXPECT_EQ(Clases().CodigosClasesProyecto[1], "MO ");
  EXPECT_EQ(Clases().NombresClasesProyecto[3], "Varios");
  EXPECT_EQ(a.Lista1, "12.45.7.0.33");
  EXPECT_EQ(a.Texto23, "veintitres");
  EXPECT_EQ(CabeceraAlmacen().SimboloMoneda, QStringLiteral("$"));
  EXPECT_EQ(a.Numero29, -1.25f);
  EXPECT_EQ(a.AIUPorcentajeAlterno, 1);
  EXPECT_EQ(a.ValorAlternoAIU, 1500000.75);

  const QString copia = Datos() + QStringLiteral("COPIA.ZLT");
  ASSERT_EQ(GrabarPresupuesto(copia), QString());
  EXPECT_EQ(LeerBytes(copia), prueba::Unir(prueba::LineasPrincipal184()));
}

// The older versions: which items each carries, what the missing ones become.
TEST_F(Principal, VersionesAnterioresLeenSusItems) {
  struct Caso {
    const char* version;
    int16_t entero12;
    double alterno;
    const char* texto21;
  };
  for (const Caso& c : {Caso{"OBRA 1.5.2", 0, 0, "veintiuno"}, Caso{"OBRA 1.5.3", 3, 0, "veintiuno"},
                        Caso{"OBRA 1.6.0", 3, 0, "veintiuno"}, Caso{"OBRA 1.8.2", 3, 0, "veintiuno"}}) {
    SCOPED_TRACE(c.version);
    PrincipalPresupuesto().Entero12 = 9;
    PrincipalPresupuesto().AIUPorcentajeAlterno = 1;
    PresupuestoPrueba p(base_);
    p.principal = prueba::LineasPrincipal(c.version);
    ASSERT_TRUE(p.Escribir());
    EXPECT_EQ(AbrirPresupuesto(), QString());
    const ArchivoPrincipalPresupuesto& a = PrincipalPresupuesto();
    EXPECT_EQ(a.DescripcionPresupuesto, "Bloque de aulas, fase 2");
    EXPECT_EQ(a.Entero12, c.entero12);
    ASSERT_EQ(a.TablaAIU.size(), 3u);
    EXPECT_EQ(a.TablaAIU[0].Porcentaje, 10);
    EXPECT_EQ(a.TablaAIU[0].PorcentajeAlterno, c.alterno);
    EXPECT_EQ(a.Lista2, "9.8.77.1");
    EXPECT_EQ(a.Texto21, c.texto21);
    EXPECT_EQ(a.AIUPorcentajeAlterno, 0);
  }
}

// A 1.6.1 file that ends after the second list reads cleanly: the later items keep what
// they held (19 to 22) or the readers' zeros (25 to 29); a file cut inside the required
// items is told to the user and keeps what was read.
TEST_F(Principal, ArchivoCortoLeeHastaDondeLlega) {
  PresupuestoPrueba p(base_);
  p.principal = prueba::LineasPrincipal("OBRA 1.6.1");
  p.principal.resize(p.principal.size() - 11);
  ASSERT_EQ(p.principal.back(), "9.8.77.1");
  ASSERT_TRUE(p.Escribir());
  ArchivoPrincipalPresupuesto& a = PrincipalPresupuesto();
  a.Texto19 = "antes";
  a.PorcentajeLineasA = 9;
  a.NombreArchivoTrabajo = "VIEJO";
  EXPECT_EQ(AbrirPresupuesto(), QString());
  EXPECT_EQ(a.Texto19, "antes");
  EXPECT_EQ(a.PorcentajeLineasA, 0);
  EXPECT_EQ(a.NombreArchivoTrabajo, "");
  EXPECT_EQ(a.Lista2, "9.8.77.1");

  p.principal.resize(12);  // cut inside the AIU elements
  p.principal.push_back("no es un numero");
  ASSERT_TRUE(p.Escribir());
  EXPECT_TRUE(AbrirPresupuesto().startsWith(QStringLiteral("Ocurrió un ERROR al leer el archivo principal del proyecto.\n\n")));
  EXPECT_EQ(a.NombreObraPresupuesto, "Edificio Las Acacias");
  EXPECT_EQ(a.Entero12, 3);
}

// Without elements in the main file the program folder's AIU.DAT gives them (written with
// the four defaults when missing); the classes and the rest still come from the main file.
TEST_F(Principal, SinElementosTomaAiuDat) {
  Config().IVAVigente = 19;
  PresupuestoPrueba p(base_);
  std::vector<std::string>& l = p.principal;
  l[12] = " 0 ";
  l.erase(l.begin() + 13, l.begin() + 13 + 12);
  ASSERT_TRUE(p.Escribir());
  EXPECT_EQ(AbrirPresupuesto(), QString());
  const ArchivoPrincipalPresupuesto& a = PrincipalPresupuesto();
  ASSERT_EQ(a.TablaAIU.size(), 4u);
  EXPECT_EQ(a.TablaAIU[0].Nombre, "Administraci\xF3n");
  EXPECT_EQ(a.TablaAIU[3].Porcentaje, 19);
  EXPECT_EQ(a.TablaAIU[3].Tipo, 2);
  EXPECT_EQ(Clases().CodigosClasesProyecto[1], "MO ");
  EXPECT_EQ(a.Texto23, "veintitres");
  EXPECT_EQ(LeerBytes(RutaArchivoAIU()),
            " 4 \r\nAdministraci\xF3n\r\n 0 \r\n 1 \r\nImprevistos\r\n 0 \r\n 1 \r\nUtilidad\r\n 0 \r\n 1 \r\n"
            "IVA sobre Utilidad\r\n 19 \r\n 2 \r\n 0 \r\n 0 \r\n 0 \r\n");
}

// A version 1.0 budget opened once is a 1.5.2 budget with widened records, its general data
// read the next time; a failed write anywhere leaves every file as it was, and the next
// opening converts it whole, never widening a file twice.
TEST_F(Principal, Version10SeConvierteUnaSolaVez) {
  PresupuestoPrueba p = PresupuestoPrueba::Pequeno(base_);
  p.principal = prueba::LineasPrincipal("OBRA 1.0");
  p.version10 = true;
  ASSERT_TRUE(p.Escribir());
  const QString zlt = p.Ruta("ZLT"), rec = p.Ruta("REC"), act = p.Ruta("ACT");
  const std::string antes[] = {LeerBytes(zlt), LeerBytes(rec), LeerBytes(act)};
  std::vector<std::string> esperado = prueba::LineasPrincipal("OBRA 1.0");
  esperado[0] = "OBRA 1.5.2";
  std::string recursos, actividades;
  for (const auto& r : p.recursos) recursos += prueba::RegistroRecurso(r);
  for (auto a : p.actividades) {
    a.cuadrillas.clear();
    a.nombre = a.nombre.substr(0, 30);
    actividades += prueba::RegistroActividad(a);
  }

  for (int falla = 1;; ++falla) {
    SCOPED_TRACE(falla);
    ASSERT_TRUE(prueba::EscribirBytes(zlt, antes[0]) && prueba::EscribirBytes(rec, antes[1]) &&
                prueba::EscribirBytes(act, antes[2]));
    ControlPruebasTransaccion() = ControlTransaccion{};
    ControlPruebasTransaccion().FallarEnEscritura = falla;
    const QString aviso = AbrirPresupuesto();
    const bool fallo = ControlPruebasTransaccion().Escrituras >= falla;
    ControlPruebasTransaccion() = ControlTransaccion{};
    EXPECT_EQ(aviso.isEmpty(), !fallo) << aviso.toStdString();
    if (fallo) {
      EXPECT_EQ(LeerBytes(zlt), antes[0]);
      EXPECT_EQ(LeerBytes(rec), antes[1]);
      EXPECT_EQ(LeerBytes(act), antes[2]);
      EXPECT_EQ(AbrirPresupuesto(), QString());
    }
    EXPECT_EQ(PrincipalPresupuesto().NombreObraPresupuesto, "Obra sin nombre");
    EXPECT_EQ(LeerBytes(zlt), prueba::Unir(esperado));
    EXPECT_EQ(LeerBytes(rec), recursos);
    EXPECT_EQ(LeerBytes(act), actividades);
    // Opened again: read as 1.5.2, nothing widened again.
    EXPECT_EQ(AbrirPresupuesto(), QString());
    EXPECT_EQ(PrincipalPresupuesto().NombreObraPresupuesto, "Edificio Las Acacias");
    EXPECT_EQ(LeerBytes(rec), recursos);
    EXPECT_EQ(LeerBytes(act), actividades);
    if (!fallo) break;
  }
}

// A write that cannot replace the file says so and leaves it whole.
TEST_F(Principal, GrabarFallidoDejaElArchivo) {
  PresupuestoPrueba p(base_);
  ASSERT_TRUE(p.Escribir());
  ASSERT_EQ(AbrirPresupuesto(), QString());
  PrincipalPresupuesto().NombreObraPresupuesto = "OTRA";
  const std::string antes = LeerBytes(p.Ruta("ZLT"));
  // The file itself may be written by the user the guard becomes: only the folder stops it.
  ASSERT_TRUE(QFile::setPermissions(p.Ruta("ZLT"), QFileDevice::Permissions(0x6666)));
  QString aviso;
  {
    prueba::SinEscritura guardia(Raiz(), Datos());
    ASSERT_TRUE(guardia.Vale());
    aviso = GrabarPresupuesto(p.Ruta("ZLT"));
  }
  EXPECT_EQ(LeerBytes(p.Ruta("ZLT")), antes);
  EXPECT_EQ(aviso.toStdString(), (QStringLiteral("Ocurrió un error al tratar de acceder a \n") + p.Ruta("ZLT") +
                       QStringLiteral("\n\nEl archivo está protegido contra escritura.\nNo se han grabado los cambios.\n")).toStdString());
}

}  // namespace
}  // namespace velmara
