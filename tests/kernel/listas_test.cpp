#include "kernel/listas.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "kernel/disenos.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class Listas : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    ReiniciarIndicesAlmacen();
    ReiniciarRutasAlmacen();
    AsignarRutasAlmacen(Datos() + QStringLiteral("OBRA"));
  }
  void TearDown() override {
    ReiniciarIndicesAlmacen();
    ReiniciarRutasAlmacen();
    prueba::EntornoPrueba::TearDown();
  }

  // Records of a type with some fields set (field number, value).
  static void Escribir(const QString& ruta, TipoRegistro tipo, const std::vector<std::vector<std::pair<int, std::string>>>& filas) {
    const DisenoRegistro& d = Diseno(tipo);
    std::string b;
    for (const auto& fila : filas) {
      std::string r = RegistroEnBlanco(d.Largo);
      for (const auto& [campo, valor] : fila) FijarCampo(r, d.Campo(campo), valor);
      b += r;
    }
    ASSERT_TRUE(prueba::EscribirBytes(ruta, b));
  }
  // The records of a list as they are on disk.
  static std::vector<std::string> Valores(const QString& ruta, int largo) {
    const std::string b = prueba::LeerBytes(ruta);
    std::vector<std::string> v;
    for (size_t i = 0; i + size_t(largo) <= b.size(); i += size_t(largo)) v.push_back(b.substr(i, size_t(largo)));
    return v;
  }
  static std::string R(const std::string& valor, int largo = 20) {
    std::string r = valor;
    r.resize(size_t(largo), ' ');
    return r;
  }
  static void Envejecer(const QString& ruta, int segundos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-segundos), QFileDevice::FileModificationTime));
  }
};

TEST_F(Listas, FrontsRebuiltSortedThenGrown) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Escribir(r.RutaSalidas, TipoRegistro::Documento,
           {{{1, "1"}, {RegDocumento::Frente, "F2"}}, {{1, "2"}, {RegDocumento::Frente, "F1"}},
            {{1, "3"}, {RegDocumento::Frente, "F2"}}, {{1, "4"}}});
  ReconstruirListasAuxiliares();
  EXPECT_EQ(Valores(r.RutaFrentes, 20), (std::vector<std::string>{R("F1"), R("F2")}));
  const IndiceCodigos& ind = IndicesAlmacen().IndiceFrentes;
  EXPECT_NE(IndiceBuscarCodigo(ind, "F1"), 0);
  EXPECT_NE(IndiceBuscarCodigo(ind, "F2"), 0);

  AgregarFrente(" F0 ");
  AgregarFrente("F1");
  AgregarFrente("   ");
  EXPECT_EQ(Valores(r.RutaFrentes, 20), (std::vector<std::string>{R("F1"), R("F2"), R("F0")}));
  EXPECT_EQ(IndiceBuscarCodigo(ind, "F0"), 3);

  // Not stale any more: the list stays as it grew, unsorted, until the exits change.
  ReconstruirListaFrentes();
  EXPECT_EQ(Valores(r.RutaFrentes, 20).back(), R("F0"));
  Envejecer(r.RutaFrentes, 60);
  ReconstruirListaFrentes();
  EXPECT_EQ(Valores(r.RutaFrentes, 20), (std::vector<std::string>{R("F1"), R("F2")}));

  // No exits at all: an empty list, and neither file is written for it.
  QFile::remove(r.RutaSalidas);
  QFile::remove(r.RutaFrentes);
  ReconstruirListaFrentes();
  EXPECT_TRUE(Valores(r.RutaFrentes, 20).empty());
  EXPECT_FALSE(QFile::exists(r.RutaSalidas));
  EXPECT_FALSE(QFile::exists(r.RutaFrentes));
}

// Opening a store whose documents, contracts and payments do not exist yet reads them as
// empty: no file appears, so nothing looks newer than the reports built before.
TEST_F(Listas, MissingSourcesAndEmptyListsWriteNothing) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  ASSERT_TRUE(prueba::EscribirBytes(r.RutaPrincipal, "VELMARA 1.83\r\n"));
  ReconstruirListasAuxiliares();
  EXPECT_EQ(QDir(Datos()).entryList(QDir::Files), QStringList{QStringLiteral("OBRA.CAO")});

  // Lists that are empty already stay as they are when their sources hold nothing.
  Escribir(r.RutaSalidas, TipoRegistro::Documento, {{{1, "1"}}});
  ASSERT_TRUE(prueba::EscribirBytes(r.RutaFrentes, ""));
  ASSERT_TRUE(prueba::EscribirBytes(r.RutaListaIKP, ""));
  Envejecer(r.RutaFrentes, 60);
  Envejecer(r.RutaListaIKP, 60);
  const QDateTime antesFrentes = QFileInfo(r.RutaFrentes).lastModified();
  const QDateTime antesIkp = QFileInfo(r.RutaListaIKP).lastModified();
  ReconstruirListasAuxiliares();
  EXPECT_EQ(QFileInfo(r.RutaFrentes).lastModified(), antesFrentes);
  EXPECT_EQ(QFileInfo(r.RutaListaIKP).lastModified(), antesIkp);
  EXPECT_EQ(QDir(Datos()).entryList(QDir::Files),
            (QStringList{QStringLiteral("OBRA.CAO"), QStringLiteral("OBRA.FRC"), QStringLiteral("OBRA.IKP"),
                         QStringLiteral("OBRA.SDA")}));

  // A list that held values is emptied when its source lost them all.
  ASSERT_TRUE(prueba::EscribirBytes(r.RutaFrentes, R("F9")));
  Envejecer(r.RutaFrentes, 60);
  Escribir(r.RutaSalidas, TipoRegistro::Documento, {{{1, "1"}}});
  ReconstruirListaFrentes();
  EXPECT_TRUE(Valores(r.RutaFrentes, 20).empty());
}

TEST_F(Listas, UnitsAndClassesOfInsumosAndCentres) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  // Without the source file the four lists are left alone.
  ReconstruirListasAuxiliares();
  EXPECT_FALSE(QFile::exists(r.RutaUnidadesInsumos));
  EXPECT_FALSE(QFile::exists(r.RutaClasesCentros));

  Escribir(r.RutaInsumos, TipoRegistro::Insumo,
           {{{1, "1"}, {3, "M3"}, {5, "ZCLASE"}}, {{1, "2"}, {3, "kg"}, {5, "ACLASE"}}, {{1, "3"}, {3, "M3"}}});
  Escribir(r.RutaCentros, TipoRegistro::Centro, {{{1, "1"}, {3, "GL"}, {5, "OBRA"}}, {{1, "2"}, {3, "ML"}}});
  ReconstruirListasAuxiliares();
  EXPECT_EQ(Valores(r.RutaUnidadesInsumos, 20), (std::vector<std::string>{R("kg"), R("M3")}));  // case aside
  EXPECT_EQ(Valores(r.RutaClasesInsumos, 20), (std::vector<std::string>{R("ACLASE"), R("ZCLASE")}));
  EXPECT_EQ(Valores(r.RutaUnidadesCentros, 20), (std::vector<std::string>{R("GL"), R("ML")}));
  EXPECT_EQ(Valores(r.RutaClasesCentros, 20), (std::vector<std::string>{R("OBRA")}));

  // Values compare exactly: m3 is not M3. Values are cut to the field's width.
  AgregarUnidadInsumo("m3");
  AgregarUnidadInsumo("M3");
  AgregarClaseCentro("CLASEMUYLARGA");
  EXPECT_EQ(Valores(r.RutaUnidadesInsumos, 20), (std::vector<std::string>{R("kg"), R("M3"), R("m3")}));
  EXPECT_EQ(Valores(r.RutaClasesCentros, 20).back(), R("CLASEMUY"));

  // A list newer than its source is kept; an empty one is rebuilt.
  ASSERT_TRUE(prueba::EscribirBytes(r.RutaUnidadesCentros, R("PROPIA")));
  Envejecer(r.RutaCentros, 60);
  ReconstruirListaUnidadesCentros();
  EXPECT_EQ(Valores(r.RutaUnidadesCentros, 20), (std::vector<std::string>{R("PROPIA")}));
  ASSERT_TRUE(prueba::EscribirBytes(r.RutaUnidadesCentros, ""));
  ReconstruirListaUnidadesCentros();
  EXPECT_EQ(Valores(r.RutaUnidadesCentros, 20), (std::vector<std::string>{R("GL"), R("ML")}));
}

TEST_F(Listas, IndirectCostNames) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  AgregarIndirecto("Administraci\xf3n de obra");
  AgregarIndirecto("  administraci\xf3n de obra ");
  AgregarIndirecto("");
  EXPECT_EQ(Valores(r.RutaListaIKP, 30), (std::vector<std::string>{R("ADMINISTRACI\xd3N DE OBRA", 30)}));

  // A rebuild keeps the names as typed, once each, sorted.
  Escribir(r.RutaContratos, TipoRegistro::Contrato,
           {{{1, "K1"}, {RegContrato::ConceptoDescuento1, "Utilidad"}, {RegContrato::ConceptoDescuento8, "Admon"}}});
  Escribir(r.RutaPagosGenerales, TipoRegistro::Pago,
           {{{1, "P1"}, {RegPago::ConceptoDescuento1, "Admon"}, {RegPago::ConceptoDescuento2, "Imprevistos"}}});
  Escribir(r.RutaPagosMO, TipoRegistro::Pago, {{{1, "M1"}, {RegPago::ConceptoDescuento8, "admon"}}});
  Envejecer(r.RutaListaIKP, 60);
  ReconstruirListaIndirectos();
  EXPECT_EQ(Valores(r.RutaListaIKP, 30), (std::vector<std::string>{R("Admon", 30), R("admon", 30),
                                                                     R("Imprevistos", 30), R("Utilidad", 30)}));
  // The concept fields are where the layouts put them.
  EXPECT_EQ(Diseno(TipoRegistro::Contrato).Inicio(RegContrato::ConceptoDescuento8), 353);
  EXPECT_EQ(Diseno(TipoRegistro::Pago).Inicio(RegPago::ConceptoDescuento2), 110);
  EXPECT_EQ(Diseno(TipoRegistro::Pago).Inicio(RegPago::ConceptoDescuento8), 338);
}

}  // namespace
}  // namespace velmara
