/*
 * Exercises copying a master record (employee, insumo, centre, supplier) from another store's base
 * file into the current store, plus the helpers beside it: next code, search by field and index
 * reload. A copying test writes fixed-length records to a BD file as the source, may fill the
 * store's own file as well, and calls a Traer function with an index. It then checks the returned
 * code, the exact bytes of the store file and, in several cases, the record number in the index.
 * Paths and the shared indexes are global, so the fixture resets them around each test and points
 * the paths at a fresh store before any records are written.
 */
#include "kernel/maestros_otro_almacen.h"

#include <QFile>

#include "kernel/almacen.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

// A record of length L: code at 1, then (start, text) pairs.
std::string Reg(int largo, const std::string& codigo, std::vector<std::pair<int, std::string>> campos) {
  // Bytes that no pair sets stay blank, so whole-file comparisons also show which fields were left
  // out of a copy.
  std::string r = RegistroEnBlanco(largo);
  FijarCampo(r, {1, 9}, codigo);
  // The width is the text's own length, so nothing is cut or padded: {101, "BULTO"} fills
  // positions 101 to 105.
  for (auto& [ini, texto] : campos) FijarCampo(r, {ini, int(texto.size())}, texto);
  return r;
}

// Fixture with an empty store OBRA under Datos() and source files under Raiz(), both written
// through Poner.
class MaestrosOtroAlmacen : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    // The resets come before AsignarRutasAlmacen, which fills the path table again for this test's
    // store.
    ReiniciarRutasAlmacen();
    ReiniciarIndicesAlmacen();
    Almacen().AlmacenActual = Datos() + QStringLiteral("OBRA");
    AsignarRutasAlmacen(Almacen().AlmacenActual);
  }
  // The shared tables are reset here too, so indexes and paths of this store do not reach the next
  // test.
  void TearDown() override {
    ReiniciarIndicesAlmacen();
    ReiniciarRutasAlmacen();
    prueba::EntornoPrueba::TearDown();
  }
  QString BaseDatos(const char* ext) const { return Raiz() + QStringLiteral("BD.") + QLatin1String(ext); }
  // Records are joined with no separator and replace the file's content, so record n starts at
  // byte (n - 1) x length. A failed ASSERT leaves just this helper; the calling test goes on.
  static void Poner(const QString& ruta, const std::vector<std::string>& regs) {
    std::string b;
    for (const auto& r : regs) b += r;
    ASSERT_TRUE(prueba::EscribirBytes(ruta, b));
  }
  // Builds an index on the code in positions 1 to 9. It belongs to the test and is separate from
  // the ones in IndicesAlmacen().
  static IndiceCodigos Indice(const QString& ruta, int largo) {
    IndiceCodigos i;
    IndiceCargar(false, ruta, largo, 1, 9, &i);
    return i;
  }
};

// An employee that the store already has under another code is reused: E8 matches record 2 on its
// name fields, so 000000002 comes back. The blanks around the requested code are ignored.
TEST_F(MaestrosOtroAlmacen, EmpleadoIgualConOtroCodigoSeReutiliza) {
  Poner(BaseDatos("EMP"), {Reg(400, "E7", {{11, "ANA"}}), Reg(400, "E8", {{11, "JUAN"}, {36, "PEREZ"}})});
  Poner(RutasAlmacen().RutaEmpleados, {Reg(400, "000000001", {{11, "OTRO"}}), Reg(400, "000000002", {{11, "JUAN"}, {36, "PEREZ"}})});
  const std::string antes = prueba::LeerBytes(RutasAlmacen().RutaEmpleados);
  IndiceCodigos ind = Indice(RutasAlmacen().RutaEmpleados, 400);
  EXPECT_EQ(TraerEmpleado(" E8 ", BaseDatos("EMP"), &ind), "000000002");
  // Reusing a record must leave the store file byte for byte as it was.
  EXPECT_EQ(prueba::LeerBytes(RutasAlmacen().RutaEmpleados), antes);
  EXPECT_EQ(TraerEmpleado("E99", BaseDatos("EMP"), &ind), "");  // not in the source
  // A missing source file gives the same empty answer as an unknown code.
  EXPECT_EQ(TraerEmpleado("E7", Raiz() + QStringLiteral("NO.EMP"), &ind), "");
  // A free code is kept as it is.
  EXPECT_EQ(TraerEmpleado("E7", BaseDatos("EMP"), &ind), "E7");
  // The new record goes after the two existing ones, and the caller's index learns of it without
  // being reloaded.
  EXPECT_EQ(IndiceBuscarCodigo(ind, "E7"), 3);
  EXPECT_EQ(prueba::LeerBytes(RutasAlmacen().RutaEmpleados), antes + Reg(400, "E7", {{11, "ANA"}}));
}

// Code 000000010 belongs to ARENA in this store, so CEMENTO GRIS needs a new one. It follows the
// highest number in use, 42 + 1 = 43, and does not fill the gap at 11.
TEST_F(MaestrosOtroAlmacen, InsumoConCodigoOcupadoTomaElSiguienteLibre) {
  const std::string fuente = Reg(400, "000000010", {{11, "CEMENTO GRIS"}, {101, "BULTO"}, {107, "MAT"}, {110, "AGLOM"},
                                                  {118, "R-77"}, {128, "500"}, {188, "25000"}, {399, "MX"}});
  Poner(BaseDatos("ISU"), {fuente});
  Poner(RutasAlmacen().RutaInsumos, {Reg(400, "000000010", {{11, "ARENA"}}), Reg(400, "000000042", {{11, "GRAVA"}})});
  const std::string antes = prueba::LeerBytes(RutasAlmacen().RutaInsumos);
  IndiceCodigos ind = Indice(RutasAlmacen().RutaInsumos, 400);
  EXPECT_EQ(TraerInsumo("000000010", BaseDatos("ISU"), &ind), "000000043");
  // Fields 1 to 5 only: no link, quantities, prices, flags or mark.
  const std::string esperado =
      Reg(400, "000000043", {{11, "CEMENTO GRIS"}, {101, "BULTO"}, {107, "MAT"}, {110, "AGLOM"}});
  EXPECT_TRUE(prueba::LeerBytes(RutasAlmacen().RutaInsumos) == antes + esperado);
  EXPECT_EQ(IndiceBuscarCodigo(ind, "000000043"), 3);
  EXPECT_EQ(prueba::LeerBytes(RutasAlmacen().RutaUnidadesInsumos), Reg(20, "BULTO", {}));
  EXPECT_EQ(prueba::LeerBytes(RutasAlmacen().RutaClasesInsumos), Reg(20, "AGLOM", {}));
  // The unit list has its index in the shared table, which is updated along with the file even
  // though ind is the test's own.
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceUnidadesInsumos, "BULTO"), 1);
  // Brought again: the same insumo is found (compared on description, unit and group).
  EXPECT_EQ(TraerInsumo("000000010", BaseDatos("ISU"), &ind), "000000043");
  // Finding the existing insumo adds no second BULTO to the list.
  EXPECT_EQ(prueba::LeerBytes(RutasAlmacen().RutaUnidadesInsumos), Reg(20, "BULTO", {}));
  // Another insumo of the same unit leaves the list as it is; a new class joins it.
  Poner(BaseDatos("ISU"), {fuente, Reg(400, "000000011", {{11, "CAL"}, {101, "BULTO"}, {110, "aglom"}})});
  // Code 11 is free and is kept, although higher numbers are already in use.
  EXPECT_EQ(TraerInsumo("000000011", BaseDatos("ISU"), &ind), "000000011");
  EXPECT_EQ(prueba::LeerBytes(RutasAlmacen().RutaUnidadesInsumos), Reg(20, "BULTO", {}));
  // Class names compare with case, so aglom is a new entry after AGLOM.
  EXPECT_EQ(prueba::LeerBytes(RutasAlmacen().RutaClasesInsumos), Reg(20, "AGLOM", {}) + Reg(20, "aglom", {}));
}

// The copied centre loses the fields at 107, 137, 147 and 157; the supplier loses those at 191,
// 241 and 259. The expected records leave these positions blank.
TEST_F(MaestrosOtroAlmacen, CentroYProveedorLlevanSoloSuParteCopiada) {
  Poner(BaseDatos("CEN"), {Reg(300, "C1", {{11, "CIMIENTOS"}, {101, "M3"}, {107, "12"}, {117, "OBRA"}, {125, "900"},
                                           {137, "CS1"}, {147, "ITEM4"}, {157, "777"}, {169, "50%"}, {300, "M"}})});
  // Neither the index nor the store file holds anything yet, so the first copy has to create the
  // file.
  IndiceCodigos centros;
  EXPECT_EQ(TraerCentro("C1", BaseDatos("CEN"), &centros), "C1");
  EXPECT_TRUE(prueba::LeerBytes(RutasAlmacen().RutaCentros) ==
              Reg(300, "C1", {{11, "CIMIENTOS"}, {101, "M3"}, {117, "OBRA"}, {125, "900"}, {169, "50%"}, {300, "M"}}));
  EXPECT_EQ(prueba::LeerBytes(RutasAlmacen().RutaUnidadesCentros), Reg(20, "M3", {}));
  EXPECT_EQ(prueba::LeerBytes(RutasAlmacen().RutaClasesCentros), Reg(20, "OBRA", {}));

  Poner(BaseDatos("PRO"), {Reg(500, "P1", {{11, "ACME"}, {176, "900123"}, {191, "a@b.co"}, {241, "CE1"}, {259, "NOTA"}})});
  IndiceCodigos prov;
  EXPECT_EQ(TraerProveedor("P1", BaseDatos("PRO"), &prov), "P1");
  EXPECT_TRUE(prueba::LeerBytes(RutasAlmacen().RutaProveedores) == Reg(500, "P1", {{11, "ACME"}, {176, "900123"}}));
}

// An empty index starts at 1, padded to nine digits. Codes with letters do not count: reading 1E3
// as 1000 would give 000001001 instead of 000000006.
TEST_F(MaestrosOtroAlmacen, SiguienteCodigoNumerico) {
  IndiceCodigos ind;
  EXPECT_EQ(ObtenerSiguienteCodigo(ind), "000000001");
  IndiceGrabarCodigo(&ind, 1, "000000005");
  IndiceGrabarCodigo(&ind, 2, "1E3");
  IndiceGrabarCodigo(&ind, 3, "A7");
  IndiceGrabarCodigo(&ind, 4, "3d9");
  EXPECT_EQ(ObtenerSiguienteCodigo(ind), "000000006");
  IndiceGrabarCodigo(&ind, 5, "999999999");
  // One more than 999999999 needs ten digits, so the answer is empty and the user is told.
  EXPECT_EQ(ObtenerSiguienteCodigo(ind), "");
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No quedan códigos libres")));
}

// The number is read after the first three characters, whatever they are: XYZ000099 moves the next
// SOL code to 99 + 1 = 100. With six digits left after the prefix, SOL999999 exhausts the range.
TEST_F(MaestrosOtroAlmacen, SiguienteCodigoConPrefijo) {
  IndiceCodigos ind;
  IndiceGrabarCodigo(&ind, 1, "SOL000007");
  IndiceGrabarCodigo(&ind, 2, "SOL000012");
  IndiceGrabarCodigo(&ind, 3, "AB0000003");  // another prefix takes part the same way
  EXPECT_EQ(ObtenerSiguienteCodigoPrefijo("SOL", ind), "SOL000013");
  IndiceGrabarCodigo(&ind, 4, "XYZ000099");
  EXPECT_EQ(ObtenerSiguienteCodigoPrefijo("SOL", ind), "SOL000100");
  IndiceGrabarCodigo(&ind, 5, "SOL999999");
  EXPECT_EQ(ObtenerSiguienteCodigoPrefijo("SOL", ind), "");
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No quedan códigos libres")));
}

TEST_F(MaestrosOtroAlmacen, BuscarRegistroPorCampoExacto) {
  const QString ruta = Datos() + QStringLiteral("X.DAT");
  // The file does not exist yet, which counts as not found.
  EXPECT_EQ(BuscarRegistroEnArchivo(ruta, 20, 1, 9, "A1       "), 0);
  Poner(ruta, {Reg(20, "B1", {{11, "uno"}}), Reg(20, "A1", {{11, "dos"}}), Reg(20, "A1", {{11, "tres"}})});
  // Records count from 1, and the first of the two A1 records wins.
  EXPECT_EQ(BuscarRegistroEnArchivo(ruta, 20, 1, 9, "A1       "), 2);
  EXPECT_EQ(BuscarRegistroEnArchivo(ruta, 20, 1, 9, "A1"), 0);  // no trimming
  EXPECT_EQ(BuscarRegistroEnArchivo(ruta, 20, 11, 4, "tres"), 3);
  // Upper and lower case are different values here.
  EXPECT_EQ(BuscarRegistroEnArchivo(ruta, 20, 11, 4, "TRES"), 0);
}

TEST_F(MaestrosOtroAlmacen, IndiceDelArchivoDeLaVentanaSeRecarga) {
  Poner(RutasAlmacen().RutaEmpleados, {Reg(400, "E1", {})});
  // The file holds a record, so the empty index checked below shows that it was not loaded, not
  // that there was nothing to load.
  Poner(RutasAlmacen().RutaCotizaciones, {Reg(180, "Q1", {})});
  RecargarIndiceVentana(RutasAlmacen().RutaEmpleados);
  RecargarIndiceVentana(RutasAlmacen().RutaCotizaciones);  // not a file of the pick lists
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceEmpleados, "E1"), 1);
  EXPECT_TRUE(IndicesAlmacen().IndiceCotizaciones.Vacio());
  // A record created meanwhile in the pick window is found afterwards.
  Poner(RutasAlmacen().RutaEmpleados, {Reg(400, "E1", {}), Reg(400, "E2", {})});
  // The index still describes the one-record file until this second reload.
  RecargarIndiceVentana(RutasAlmacen().RutaEmpleados);
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceEmpleados, "E2"), 2);
}

}  // namespace
}  // namespace velmara
