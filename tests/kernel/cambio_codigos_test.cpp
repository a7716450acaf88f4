/*
 * Checks that a table of old and new codes, applied to the data files of a store, rewrites the
 * fields that refer to those codes and leaves the other bytes alone. Each test writes small files
 * with records built field by field, runs AplicarCambioCodigos with a kind such as "I" or "CE",
 * and compares whole files with expected records built by the same helpers. The kind decides which
 * files and which field are searched. The fixture supplies a store named OBRA and a fixed computer
 * and user, which the lock test needs to tell our own windows from another user's.
 */
#include "kernel/cambio_codigos.h"

#include <QFile>

#include "kernel/almacen.h"
#include "kernel/bloqueos.h"
#include "kernel/disenos.h"
#include "kernel/permisos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

// Records built field by field, so that each expected file can be built the same way.
std::string Doc(const std::string& numero, const std::string& tercero, const std::string& asociado,
                const std::vector<std::array<std::string, 4>>& lineas) {
  std::string r = RegistroEnBlanco(RegDocumento::Largo);
  FijarCampo(r, {1, 9}, numero);
  FijarCampo(r, {21, 9}, tercero);
  FijarCampo(r, {148, 600}, "OBSERVACIONES QUE NO CAMBIAN");
  FijarCampo(r, {749, 9}, asociado);
  for (size_t i = 0; i < lineas.size(); ++i) {
    // Lines are 100 bytes apart, so the first starts at 800 and the second at 900.
    const int ini = 800 + 100 * int(i);
    FijarCampo(r, {ini, 9}, lineas[i][0]);
    FijarCampo(r, {ini + 10, 10}, lineas[i][1]);
    FijarCampo(r, {ini + 20, 12}, lineas[i][2]);
    FijarCampo(r, {ini + 32, 12}, lineas[i][3]);
    // Written even for a line given as four empty strings. The expected form of a deleted line
    // therefore still holds "16" here: the change clears the four fields before it and leaves this
    // one.
    FijarCampo(r, {ini + 44, 12}, "16");
  }
  // A mark in the last byte, so that a rewrite that cuts or blanks the end of the record shows up
  // in the comparison.
  r.back() = 'M';
  return r;
}

// Payments and contracts share one layout here except for the header reference, which the callers
// place at 21 for a payment and at 31 for a contract. Lines are 134 bytes apart: 1050, 1184, 1318.
std::string PagoOContrato(const std::string& codigo, int posTercero, const std::string& tercero,
                          const std::vector<std::string>& centros) {
  std::string r = RegistroEnBlanco(RegPago::Largo);
  FijarCampo(r, {1, 9}, codigo);
  FijarCampo(r, {posTercero, 9}, tercero);
  for (size_t i = 0; i < centros.size(); ++i) {
    const int ini = 1050 + 134 * int(i);
    FijarCampo(r, {ini, 9}, centros[i]);
    FijarCampo(r, {ini + 10, 90}, "DESCRIPCION DE LA LINEA");
    FijarCampo(r, {ini + 100, 10}, "3.5");
  }
  return r;
}

// Builds a master record with a single reference at pos. The tests use 241 for suppliers, 137 for
// cost centres and 328 for insumos, each with its own record length.
std::string Maestro(int largo, const std::string& codigo, int pos, const std::string& ref) {
  std::string r = RegistroEnBlanco(largo);
  FijarCampo(r, {1, 9}, codigo);
  FijarCampo(r, {11, 20}, "NOMBRE " + codigo);
  FijarCampo(r, {pos, 9}, ref);
  return r;
}

// Records lie end to end with no separator, so the second one starts exactly one record length
// into the file.
std::string Unir(const std::vector<std::string>& regs) {
  std::string b;
  for (const auto& r : regs) b += r;
  return b;
}

class CambioCodigos : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    ReiniciarPermisos();
    ReiniciarBloqueos();
    ReiniciarRutasAlmacen();
    Permisos().EquipoForzado = QStringLiteral("PC1");
    Permisos().UsuarioForzado = QStringLiteral("LUIS");
    // The store has to be named before its paths are assigned, because they are derived from this
    // value.
    Almacen().AlmacenActual = Datos() + QStringLiteral("OBRA");
    AsignarRutasAlmacen(Almacen().AlmacenActual);
  }
  void TearDown() override {
    ReiniciarPermisos();
    ReiniciarRutasAlmacen();
    prueba::EntornoPrueba::TearDown();
  }
  void Poner(const QString& ruta, const std::vector<std::string>& regs) {
    ASSERT_TRUE(prueba::EscribirBytes(ruta, Unir(regs)));
  }
  // Compares with == inside EXPECT_TRUE so that a failure prints the path and not two whole binary
  // files.
  void Igual(const QString& ruta, const std::vector<std::string>& regs) {
    EXPECT_TRUE(prueba::LeerBytes(ruta) == Unir(regs)) << ruta.toStdString();
  }
};

TEST_F(CambioCodigos, InsumosRenombradosYBorradosEnLasLineasDeLosSeisDocumentos) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Poner(r.RutaSolicitudes, {Doc("SOL1", "E1", "", {{"A1", "10", "100", ""}, {"X", "2", "5", ""}, {"Q", "1", "1", ""}}),
                            Doc("SOL2", "E1", "", {{"ZZ", "1", "1", ""}})});
  Poner(r.RutaSalidas, {Doc("SDA1", "E2", "", {{"B1", "4", "7", "C1"}, {"A1", "5", "8", "C2"}})});
  Poner(r.RutaTraslados, {Doc("TRA1", "E2", "", {{"X", "9", "9", ""}})});
  const std::string plantilla = Doc("PLI1", "", "", {{"A1", "1", "1", ""}});
  Poner(r.RutaPlantillasInsumos, {plantilla});

  // The pairs must act all at once on the codes as first read. Applied one after another, A1 would
  // turn into B1 and then into C1.
  const TablaCambiosCodigo pares = {{"A1", "B1"}, {"B1", "C1"}, {"X", ""}, {"Q", "Q"}};
  ASSERT_TRUE(AplicarCambioCodigos(pares, "I"));

  // A1 becomes B1 and stops there; B1 becomes C1; X leaves empty lines; Q stays.
  Igual(r.RutaSolicitudes, {Doc("SOL1", "E1", "", {{"B1", "10", "100", ""}, {"", "", "", ""}, {"Q", "1", "1", ""}}),
                            Doc("SOL2", "E1", "", {{"ZZ", "1", "1", ""}})});
  Igual(r.RutaSalidas, {Doc("SDA1", "E2", "", {{"C1", "4", "7", "C1"}, {"B1", "5", "8", "C2"}})});
  Igual(r.RutaTraslados, {Doc("TRA1", "E2", "", {{"", "", "", ""}})});
  Igual(r.RutaPlantillasInsumos, {plantilla});  // templates are not touched
  EXPECT_EQ(Almacen().AlmacenModificado, -1);
  // Missing files are not created.
  EXPECT_FALSE(QFile::exists(r.RutaOrdenes));
  EXPECT_FALSE(QFile::exists(r.RutaEntradas));
  // The whole-store lock was held and let go.
  EXPECT_FALSE(QFile::exists(Almacen().AlmacenActual + QStringLiteral(".000")));
  const std::string log = prueba::LeerBytes(Almacen().AlmacenActual + QStringLiteral(".LOG"));
  // Position 0 means the log opens with the taking of the lock; the release only has to appear
  // somewhere after it.
  EXPECT_EQ(log.find("[ACCESO TOT] "), 0u);
  EXPECT_NE(log.find("[SALIDA TOT] "), std::string::npos);
}

TEST_F(CambioCodigos, CentrosEnSalidasPagosYContratosPeroNoEnEntradas) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Poner(r.RutaSalidas, {Doc("SDA1", "E1", "", {{"I1", "1", "1", "C1"}, {"I2", "1", "1", "C9"}})});
  const std::vector<std::string> entradas = {Doc("EDA1", "P1", "", {{"I1", "1", "1", "C1"}})};
  Poner(r.RutaEntradas, entradas);
  // The emptied C2 sits between two C1 lines, which shows that the search goes on past it and that
  // later lines do not move up.
  Poner(r.RutaPagosMO, {PagoOContrato("PMO1", 21, "K1", {"C1", "C2", "C1"})});
  Poner(r.RutaPagosGenerales, {PagoOContrato("PGR1", 21, "K1", {"C3"}), PagoOContrato("PGR2", 21, "K2", {"C2"})});
  Poner(r.RutaContratos, {PagoOContrato("K1", 31, "P1", {"C2", "C1"})});

  ASSERT_TRUE(AplicarCambioCodigos({{"C1", "D1"}, {"C2", ""}}, "C"));

  Igual(r.RutaSalidas, {Doc("SDA1", "E1", "", {{"I1", "1", "1", "D1"}, {"I2", "1", "1", "C9"}})});
  Igual(r.RutaEntradas, entradas);  // there the fourth line field is the discount
  // Deleting a centre clears only the centre field; the description and quantity of that line
  // stay, unlike the deletion of an insumo.
  Igual(r.RutaPagosMO, {PagoOContrato("PMO1", 21, "K1", {"D1", "", "D1"})});
  Igual(r.RutaPagosGenerales, {PagoOContrato("PGR1", 21, "K1", {"C3"}), PagoOContrato("PGR2", 21, "K2", {""})});
  Igual(r.RutaContratos, {PagoOContrato("K1", 31, "P1", {"", "D1"})});
}

// T1 is planted both in the header and in the lines of each file, so a change that strays from the
// header field is caught. The three changes run on the same files, and each starts from what the
// one before left.
TEST_F(CambioCodigos, EncabezadosDeEmpleadosProveedoresYContratos) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  for (const QString* ruta : {&r.RutaSolicitudes, &r.RutaOrdenes, &r.RutaIngresos, &r.RutaEntradas, &r.RutaSalidas,
                              &r.RutaTraslados})
    Poner(*ruta, {Doc("D1", "T1", "", {{"I1", "1", "1", "T1"}})});
  Poner(r.RutaContratos, {PagoOContrato("K1", 31, "T1", {"T1"})});
  Poner(r.RutaPagosMO, {PagoOContrato("PMO1", 21, "T1", {"T1"})});
  Poner(r.RutaPagosGenerales, {PagoOContrato("PGR1", 21, "T1", {"T1"})});

  const std::string cambiado = Doc("D1", "N1", "", {{"I1", "1", "1", "T1"}});
  const std::string igual = Doc("D1", "T1", "", {{"I1", "1", "1", "T1"}});
  ASSERT_TRUE(AplicarCambioCodigos({{"T1", "N1"}}, "E"));  // employees: .SOL .ING .SDA .TRA
  Igual(r.RutaSolicitudes, {cambiado});
  Igual(r.RutaIngresos, {cambiado});
  Igual(r.RutaSalidas, {cambiado});
  Igual(r.RutaTraslados, {cambiado});
  Igual(r.RutaOrdenes, {igual});
  Igual(r.RutaEntradas, {igual});

  ASSERT_TRUE(AplicarCambioCodigos({{"T1", "N2"}}, "P"));  // suppliers: .ODC .EDA and the contractor
  const std::string proveedor = Doc("D1", "N2", "", {{"I1", "1", "1", "T1"}});
  Igual(r.RutaOrdenes, {proveedor});
  Igual(r.RutaEntradas, {proveedor});
  Igual(r.RutaContratos, {PagoOContrato("K1", 31, "N2", {"T1"})});
  // The header of a payment refers to a contract, so a supplier change passes it by even though
  // the code is the same.
  Igual(r.RutaPagosMO, {PagoOContrato("PMO1", 21, "T1", {"T1"})});

  ASSERT_TRUE(AplicarCambioCodigos({{"T1", "N3"}}, "K"));  // contracts: the payments' header
  Igual(r.RutaPagosMO, {PagoOContrato("PMO1", 21, "N3", {"T1"})});
  Igual(r.RutaPagosGenerales, {PagoOContrato("PGR1", 21, "N3", {"T1"})});
  Igual(r.RutaContratos, {PagoOContrato("K1", 31, "N2", {"T1"})});
}

TEST_F(CambioCodigos, ReferenciasDeCuentasYDocumentosAsociados) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Poner(r.RutaProveedores, {Maestro(500, "P1", 241, "CE1"), Maestro(500, "P2", 241, "CE2")});
  Poner(r.RutaCentros, {Maestro(300, "C1", 137, "CS1")});
  Poner(r.RutaOrdenes, {Doc("ODC1", "P1", "SOL7", {}), Doc("ODC2", "P1", "SOL8", {})});
  Poner(r.RutaEntradas, {Doc("EDA1", "P1", "ODC1", {})});
  Poner(r.RutaInsumos, {Maestro(400, "I1", 328, "EDA1"), Maestro(400, "I2", 328, "EDA2")});

  ASSERT_TRUE(AplicarCambioCodigos({{"CE1", "CE9"}}, "CE"));
  ASSERT_TRUE(AplicarCambioCodigos({{"CS1", ""}}, "CS"));
  ASSERT_TRUE(AplicarCambioCodigos({{"SOL7", "SOL17"}}, "SOL"));
  ASSERT_TRUE(AplicarCambioCodigos({{"ODC1", "ODC11"}}, "ODC"));
  ASSERT_TRUE(AplicarCambioCodigos({{"EDA2", "EDA12"}}, "EDA"));

  Igual(r.RutaProveedores, {Maestro(500, "P1", 241, "CE9"), Maestro(500, "P2", 241, "CE2")});
  Igual(r.RutaCentros, {Maestro(300, "C1", 137, "")});
  // ODC1 keeps its own number after the "ODC" change below has run: only references to a document
  // are rewritten, here the one in EDA1.
  Igual(r.RutaOrdenes, {Doc("ODC1", "P1", "SOL17", {}), Doc("ODC2", "P1", "SOL8", {})});
  Igual(r.RutaEntradas, {Doc("EDA1", "P1", "ODC11", {})});
  Igual(r.RutaInsumos, {Maestro(400, "I1", 328, "EDA1"), Maestro(400, "I2", 328, "EDA12")});
}

TEST_F(CambioCodigos, SinCoincidenciasNadaSeReescribe) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Poner(r.RutaSolicitudes, {Doc("SOL1", "E1", "", {{"A1", "1", "1", ""}})});
  const QDateTime antes = QFileInfo(r.RutaSolicitudes).lastModified();
  // None of the pairs may cause a write: A2 is not in the file, A1 maps to itself, and a blank old
  // code must not match the many empty lines of a record, which would otherwise receive B3.
  ASSERT_TRUE(AplicarCambioCodigos({{"A2", "B2"}, {"A1", "A1"}, {"  ", "B3"}}, "I"));
  EXPECT_EQ(Almacen().AlmacenModificado, 0);
  EXPECT_EQ(QFileInfo(r.RutaSolicitudes).lastModified(), antes);
  ASSERT_TRUE(AplicarCambioCodigos({{"A1", "B1"}}, "Z"));  // unknown kind: nothing
  Igual(r.RutaSolicitudes, {Doc("SOL1", "E1", "", {{"A1", "1", "1", ""}})});
}

TEST_F(CambioCodigos, OtroUsuarioConUnaVentanaAbiertaDetieneElCambio) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  const std::vector<std::string> sol = {Doc("SOL1", "E1", "", {{"A1", "1", "1", ""}})};
  Poner(r.RutaSolicitudes, sol);
  // The lock file of window 10 holds its number, the computer and the user, one per line.
  ASSERT_TRUE(prueba::EscribirBytes(Almacen().AlmacenActual + QStringLiteral(".010"), " 10\r\nPC2\r\nANA\r\n"));
  EXPECT_FALSE(AplicarCambioCodigos({{"A1", "B1"}}, "I"));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("por el usuario [ANA]")));
  Igual(r.RutaSolicitudes, sol);
  EXPECT_FALSE(QFile::exists(Almacen().AlmacenActual + QStringLiteral(".000")));
  // Our own windows do not stop it.
  ASSERT_TRUE(prueba::EscribirBytes(Almacen().AlmacenActual + QStringLiteral(".010"), " 10\r\nPC1\r\nLUIS\r\n"));
  // PC1 and LUIS are the names forced in SetUp, so the same lock file now counts as ours and the
  // change goes through.
  EXPECT_TRUE(AplicarCambioCodigos({{"A1", "B1"}}, "I"));
  Igual(r.RutaSolicitudes, {Doc("SOL1", "E1", "", {{"B1", "1", "1", ""}})});
}

}  // namespace
}  // namespace velmara
