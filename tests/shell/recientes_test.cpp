/*
 * Checks how the recent-works list passes between the shared Config() and the bytes of the file at
 * RutaRecientes(). Each test sets up one side, calls LeerRecientes or GrabarRecientes, and
 * inspects the result.
 */
#include "shell/recientes.h"

#include <QFile>

#include "kernel/configuracion.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class AlmacenesRecientes : public prueba::EntornoPrueba {};

TEST_F(AlmacenesRecientes, SinArchivoLaListaQuedaComoEstaYNoSeEscribeNada) {
  // Starts from one entry, so a read that emptied the list would show as a count of 0.
  Config().ListaRecientes = {QStringLiteral("/viejo/OBRA")};
  Config().CantidadRecientes = 1;
  LeerRecientes();
  EXPECT_EQ(Config().CantidadRecientes, 1);
  EXPECT_FALSE(QFile::exists(RutaRecientes()));
  EXPECT_EQ(RutaRecientes(), Programa() + QStringLiteral("RECIENTE.DAT"));
}

TEST_F(AlmacenesRecientes, CadaLineaEsUnaEntradaSinLimiteYVuelveIgual) {
  // Split after \xF1 because the hex escape would otherwise take the following "a" as another
  // digit.
  const std::string seis = "/obras/UNO\r\n\r\nC:\\Obras\\Pe\xF1" "a\n/obras/CUATRO\r\n/obras/CINCO\r\n/obras/SEIS\r\n";
  ASSERT_TRUE(prueba::EscribirBytes(RutaRecientes(), seis));
  LeerRecientes();
  const Configuracion& c = Config();
  // The blank second line counts as an entry; the final line ending adds no seventh.
  ASSERT_EQ(c.CantidadRecientes, 6);
  EXPECT_EQ(c.ListaRecientes[0], QStringLiteral("/obras/UNO"));
  EXPECT_TRUE(c.ListaRecientes[1].isEmpty());
  EXPECT_EQ(c.ListaRecientes[2], QStringLiteral("/Obras/Peña"));
  ASSERT_TRUE(GrabarRecientes());
  // The rewrite keeps the converted path and ends the third line, read with a bare \n, in \r\n.
  EXPECT_EQ(prueba::LeerBytes(RutaRecientes()),
            "/obras/UNO\r\n\r\n/Obras/Pe\xF1" "a\r\n/obras/CUATRO\r\n/obras/CINCO\r\n/obras/SEIS\r\n");
}

TEST_F(AlmacenesRecientes, SeEscribenSoloLasEntradasEnUsoYUnaListaVaciaDaUnArchivoVacio) {
  Config().ListaRecientes = {QStringLiteral("/a/UNO"), QStringLiteral("/a/DOS"), QStringLiteral("/a/TRES")};
  Config().CantidadRecientes = 2;
  ASSERT_TRUE(GrabarRecientes());
  EXPECT_EQ(prueba::LeerBytes(RutaRecientes()), "/a/UNO\r\n/a/DOS\r\n");
  Config().CantidadRecientes = 0;
  ASSERT_TRUE(GrabarRecientes());
  EXPECT_TRUE(QFile::exists(RutaRecientes()));
  EXPECT_EQ(prueba::LeerBytes(RutaRecientes()), "");
  // The list still holds three entries here, so finding it empty shows that reading an empty file
  // clears it, unlike a missing one.
  LeerRecientes();
  EXPECT_EQ(Config().CantidadRecientes, 0);
  EXPECT_TRUE(Config().ListaRecientes.isEmpty());
}

}  // namespace
}  // namespace velmara
