/*
 * Pins the default contents of the program's fixed-width tables and of the general data text file,
 * and the cases in which a file already on disk is kept. The tests put files in a given state,
 * call the shell functions, then compare raw bytes, loaded rows or header fields. Table paths,
 * subtype rows and report titles live in the state behind TablasPrograma(), the work's texts and
 * dates in CabeceraAlmacen(). Both outlive a single test, so the fixture resets them first.
 * Lengths are counted in CP1252 bytes, one for each character.
 */
#include "shell/tablas_programa.h"

#include <QDate>
#include <QFile>

#include "kernel/almacen.h"
#include "kernel/cabecera.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

// One record as the file holds it: code and description left-aligned in their fields.
std::string Reg(const char* codigo, size_t largoCodigo, const char* descripcion, size_t largo) {
  // Converting before padding keeps the widths right for accented text, which takes more bytes in
  // UTF-8. The second length is that of the whole record, code included: "EA" with 5 and 110 gives
  // two letters, three blanks and a description field of 105 bytes. A text longer than its field
  // would be cut by resize.
  std::string r = ACp1252(QString::fromUtf8(codigo));
  r.resize(largoCodigo, ' ');
  r += ACp1252(QString::fromUtf8(descripcion));
  r.resize(largo, ' ');
  return r;
}

class TablasDelPrograma : public prueba::EntornoPrueba {
 protected:
  // Paths are assigned after the reset because they are part of the state being reset. No table is
  // prepared or read here, so each test decides what is on disk before the first load.
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    ReiniciarTablasPrograma();
    ReiniciarCabeceraAlmacen();
    AsignarRutasTablasPrograma();
  }
  // Read-only view for the checks; a test that must change a path or the titles goes through
  // TablasPrograma() itself.
  const EstadoTablasPrograma& T() { return TablasPrograma(); }
};

TEST_F(TablasDelPrograma, LasTablasQueFaltanSeEscribenConSusFilasPredeterminadas) {
  // A file that is already absent just makes remove return false, which does not matter here.
  for (const QString& r : {T().RutaSubtipos, T().RutaSectores, T().RutaTiposIVA}) QFile::remove(r);
  PrepararTablasPrograma();
  // Row order counts as well as content, because the whole file is compared: five records of 110
  // bytes make the 550 checked below.
  const std::string subtipos = Reg("EA", 5, "Entradas por compra", 110) + Reg("SA", 5, "Salidas por consumo", 110) +
                               Reg("DVEA", 5, "Devoluciones de compra", 110) +
                               Reg("EADV", 5, "Devoluciones de material en consumo", 110) +
                               Reg("AID", 5, "Salidas por desperdicios", 110);
  const std::string sectores = Reg("1000101", 9, "Sector Uno", 120) + Reg("1000201", 9, "Sector Dos", 120) +
                               Reg("1009001", 9, "Administración", 120) + Reg("1009101", 9, "Ventas", 120);
  const std::string tipos = Reg("1", 9, "Edificaciones", 70) + Reg("2", 9, "Urbanismo", 70);
  EXPECT_EQ(prueba::LeerBytes(T().RutaSubtipos), subtipos);
  EXPECT_EQ(subtipos.size(), 550u);
  EXPECT_EQ(prueba::LeerBytes(T().RutaSectores), sectores);
  EXPECT_EQ(sectores.size(), 480u);
  // Guards the expected text itself: the accented letter must be the single byte F3, or the 480
  // bytes of four 120-byte records would not add up.
  EXPECT_NE(sectores.find("Administraci\xF3n"), std::string::npos);
  EXPECT_EQ(prueba::LeerBytes(T().RutaTiposIVA), tipos);
  // The rows are already in memory without a call to LeerSubtipos, so preparing the tables also
  // loads the subtypes. Their fields come back without the padding blanks.
  ASSERT_EQ(T().SubtiposMovimiento.size(), 5u);
  EXPECT_EQ(T().SubtiposMovimiento[0][0], "EA");
  EXPECT_EQ(T().SubtiposMovimiento[0][1], "Entradas por compra");
  EXPECT_EQ(T().SubtiposMovimiento[4][0], "AID");
  EXPECT_EQ(T().SubtiposMovimiento[4][1], "Salidas por desperdicios");
  // The copies installed in a new program folder hold the same rows.
  for (const char* n : {"SUBTIPO.DAT", "SECTORES.DAT", "TIPOIVA.DAT"}) {
    QFile f(QStringLiteral(":/recursos/programa/") + QLatin1String(n));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << n;
    EXPECT_EQ(f.readAll().toStdString(), prueba::LeerBytes(Programa() + QLatin1String(n))) << n;
  }
}

// A new program folder gets the insumo groups and the exit-account types that ship with
// the program; a copy left empty or cut short gets them again, one of the user's is kept.
TEST_F(TablasDelPrograma, GruposYTiposDeCostoSeInstalanEnLaCarpetaDelPrograma) {
  // Gives an empty string when the resource cannot be opened. The size checks below turn that into
  // a failure, so that two empty texts can't pass as equal.
  auto incluida = [](const char* n) {
    QFile f(QStringLiteral(":/recursos/programa/") + QLatin1String(n));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  };
  const QString grupos = Programa() + QStringLiteral("GRUPOS.DAT");
  const QString tipos = Programa() + QStringLiteral("TIPOCOST.DAT");
  const std::string gruposIncluidos = incluida("GRUPOS.DAT");
  ASSERT_EQ(gruposIncluidos.size(), 120u);
  for (const char* g : {"MAT", "M.O", "EQU", "OTR"}) EXPECT_NE(gruposIncluidos.find(g), std::string::npos) << g;
  ASSERT_GE(incluida("TIPOCOST.DAT").size(), 30u);

  QFile::remove(grupos);
  QFile::remove(tipos);
  PrepararTablasPrograma();
  EXPECT_EQ(prueba::LeerBytes(grupos), gruposIncluidos);
  EXPECT_EQ(prueba::LeerBytes(tipos), incluida("TIPOCOST.DAT"));

  ASSERT_TRUE(prueba::EscribirBytes(grupos, ""));
  ASSERT_TRUE(prueba::EscribirBytes(tipos, "MA"));
  PrepararTablasPrograma();
  EXPECT_EQ(prueba::LeerBytes(grupos), gruposIncluidos);
  EXPECT_EQ(prueba::LeerBytes(tipos), incluida("TIPOCOST.DAT"));

  // Exactly one 30-byte record, a quarter of the 120 bytes shipped, is enough for the file to
  // count as the user's own.
  const std::string propio = Reg("XYZ", 3, "Propio", 30);
  ASSERT_TRUE(prueba::EscribirBytes(grupos, propio));
  PrepararTablasPrograma();
  EXPECT_EQ(prueba::LeerBytes(grupos), propio);
}

TEST_F(TablasDelPrograma, SoloSeReemplazaLaTablaMasCortaQueUnRegistro) {
  // 50 bytes don't reach one 120-byte sector record, so this table is replaced, while the other
  // two hold exactly one record each and stay as they are.
  ASSERT_TRUE(prueba::EscribirBytes(T().RutaSectores, std::string(50, 'x')));
  const std::string tipoPropio = Reg("9", 9, "Propio", 70);
  ASSERT_TRUE(prueba::EscribirBytes(T().RutaTiposIVA, tipoPropio));
  const std::string subtipoPropio = Reg("XX", 5, "Mio", 110);
  ASSERT_TRUE(prueba::EscribirBytes(T().RutaSubtipos, subtipoPropio));
  PrepararTablasPrograma();
  EXPECT_EQ(prueba::LeerBytes(T().RutaSectores).size(), 480u);
  EXPECT_EQ(prueba::LeerBytes(T().RutaSectores).substr(0, 9), "1000101  ");
  EXPECT_EQ(prueba::LeerBytes(T().RutaTiposIVA), tipoPropio);
  EXPECT_EQ(prueba::LeerBytes(T().RutaSubtipos), subtipoPropio);
  ASSERT_EQ(T().SubtiposMovimiento.size(), 1u);
  EXPECT_EQ(T().SubtiposMovimiento[0][1], "Mio");

  // The boundary from below: 69 bytes, one short of a record, and the user's row gives way to the
  // two default ones.
  ASSERT_TRUE(prueba::EscribirBytes(T().RutaTiposIVA, tipoPropio.substr(0, 69)));
  PrepararTablasPrograma();
  EXPECT_EQ(prueba::LeerBytes(T().RutaTiposIVA), Reg("1", 9, "Edificaciones", 70) + Reg("2", 9, "Urbanismo", 70));
}

TEST_F(TablasDelPrograma, RegistroFinalIncompletoDaUnaFilaVacia) {
  // 110 + 55 = 165 bytes, one and a half records. The cut record still has its code and
  // description readable, yet it must load as a row with both fields empty rather than as "SA".
  const std::string dos = Reg("EA", 5, "Entradas", 110) + Reg("SA", 5, "Salidas", 55);
  ASSERT_TRUE(prueba::EscribirBytes(T().RutaSubtipos, dos));
  LeerSubtipos();
  ASSERT_EQ(T().SubtiposMovimiento.size(), 2u);
  EXPECT_EQ(T().SubtiposMovimiento[0][1], "Entradas");
  EXPECT_TRUE(T().SubtiposMovimiento[1][0].empty());
  EXPECT_TRUE(T().SubtiposMovimiento[1][1].empty());
}

// A document's sector, tax type and subtype are looked up exactly, blanks trimmed; only a
// subtype table with an empty row takes a blank subtype.
TEST_F(TablasDelPrograma, CodigosDeSectorTipoDeIvaYSubtipo) {
  // "S22" is there so that looking up "S2" would show a match by prefix. Sectors and tax types
  // need no loading call after the file is written; subtypes are looked up in the rows
  // LeerSubtipos loaded, hence the call after each rewrite.
  ASSERT_TRUE(prueba::EscribirBytes(T().RutaSectores, Reg("S1", 9, "Vivienda", 120) + Reg("S22", 9, "Vías", 120)));
  ASSERT_TRUE(prueba::EscribirBytes(T().RutaTiposIVA, Reg("16", 9, "General", 70)));
  ASSERT_TRUE(prueba::EscribirBytes(T().RutaSubtipos, Reg("EA", 5, "Entradas", 110)));
  LeerSubtipos();
  const struct {
    bool (*existe)(const std::string&);
    const char* codigo;
    bool esperado;
  } casos[] = {{&ExisteSector, "S22", true},  {&ExisteSector, " S1 ", true}, {&ExisteSector, "s1", false},
               {&ExisteSector, "S2", false},  {&ExisteSector, "", false},    {&ExisteTipoIva, "16", true},
               {&ExisteTipoIva, "19", false}, {&ExisteSubtipo, "EA", true},  {&ExisteSubtipo, "", false}};
  for (const auto& c : casos) EXPECT_EQ(c.existe(c.codigo), c.esperado) << c.codigo;
  ASSERT_TRUE(prueba::EscribirBytes(T().RutaSubtipos, Reg("EA", 5, "Entradas", 110) + Reg("SA", 5, "Salidas", 55)));
  LeerSubtipos();
  EXPECT_TRUE(ExisteSubtipo(""));
  // With the file gone the code found a moment ago is no longer found, so the sector lookup must
  // not answer from rows remembered earlier.
  ASSERT_TRUE(QFile::remove(T().RutaSectores));
  EXPECT_FALSE(ExisteSector("S1"));
}

// GENERAL.DAT as DatosGeneralesPredeterminados writes it for the given three texts.
std::string General(const char* obra, const char* propietario, const char* contratista) {
  // The three texts are taken as CP1252 bytes already, while the titles are converted here. The
  // fourth line announces the 36 titles that follow, one to a line.
  std::string b = std::string(obra) + "\r\n" + propietario + "\r\n" + contratista + "\r\n 36\r\n";
  for (const QString& t : TitulosInformesPredeterminados()) b += ACp1252(t) + "\r\n";
  return b;
}

TEST_F(TablasDelPrograma, DatosGeneralesSinArchivoUsanLosTextosPropios) {
  QFile::remove(RutaDatosGenerales());
  // Values unlike the expected ones are set first, so the checks can tell what the call overwrites
  // (the modified flag goes from -1 to 0) from what it leaves alone (currency symbol and
  // DesdeExtracto).
  Almacen().AlmacenModificado = -1;
  CabeceraAlmacen().SimboloMoneda = QStringLiteral("$");
  CabeceraAlmacen().DesdeExtracto = QStringLiteral("20200101");
  DatosGeneralesPredeterminados();
  const DatosCabecera& c = CabeceraAlmacen();
  EXPECT_EQ(c.NombreObra, QStringLiteral("Nombre de la Obra"));
  EXPECT_EQ(c.PropietarioObra, QStringLiteral("Propietario de la Obra"));
  EXPECT_EQ(c.NombreContratista, QStringLiteral("Nombre del Contratista"));
  const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
  // A sample of the period fields, from both ends of the ranges: each starts at the current date.
  for (const QString* f : {&c.PeriodoInsumosDesde, &c.PeriodoPagosHasta, &c.DesdeInventario, &c.HastaPagosCentros,
                           &c.PeriodoDocumentosHasta, &c.PeriodoEntradasDesde, &c.DesdeFormatoManoObra})
    EXPECT_EQ(*f, hoy);
  EXPECT_EQ(c.DesdeExtracto, QStringLiteral("20200101"));
  EXPECT_EQ(c.SimboloMoneda, QStringLiteral("$"));
  EXPECT_EQ(Almacen().AlmacenModificado, 0);
  EXPECT_EQ(c.RecalcularPresupuesto, -1);
  EXPECT_EQ(c.OpcionDineroItems, 1);
  ASSERT_EQ(TablasPrograma().TitulosInformes.size(), 36);
  EXPECT_EQ(TablasPrograma().TitulosInformes[8], QStringLiteral("INFORME COMPARATIVO CENTOS DE COSTOS VS ITEMS"));
  EXPECT_EQ(TablasPrograma().TitulosInformes[35], QStringLiteral("RESUMEN PERIODICO"));
  const std::string esperado = General("Nombre de la Obra", "Propietario de la Obra", "Nombre del Contratista");
  EXPECT_EQ(prueba::LeerBytes(RutaDatosGenerales()), esperado);
  // The copy installed in a new program folder is the same file.
  QFile f(QStringLiteral(":/recursos/programa/GENERAL.DAT"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().toStdString(), esperado);
}

TEST_F(TablasDelPrograma, DatosGeneralesDeUnaSolaLinea) {
  // The literal is split because a hex escape takes in every hex digit after it, and the "a" of
  // the name would be read as part of it. The text has no line end, so it also covers a last line
  // that is not closed.
  ASSERT_TRUE(prueba::EscribirBytes(RutaDatosGenerales(), "Edificio Pi\xF1""a, etapa 2"));
  DatosGeneralesPredeterminados();
  EXPECT_EQ(CabeceraAlmacen().NombreObra, QStringLiteral("Edificio Piña, etapa 2"));
  EXPECT_EQ(CabeceraAlmacen().PropietarioObra, QStringLiteral("Propietario de la Obra"));
  // The file is completed on disk too: the name found is kept, and the missing lines are filled
  // with the default texts and titles.
  EXPECT_EQ(prueba::LeerBytes(RutaDatosGenerales()),
            General("Edificio Pi\xF1" "a, etapa 2", "Propietario de la Obra", "Nombre del Contratista"));
}

TEST_F(TablasDelPrograma, PredeterminarLlevaLosTextosALaSiguienteObraNueva) {
  CabeceraAlmacen().NombreObra = QStringLiteral("Torre Norte");
  CabeceraAlmacen().PropietarioObra = QStringLiteral("Inversiones Núñez");
  CabeceraAlmacen().NombreContratista = QStringLiteral("Constructora Sur");
  // Titles unlike the defaults, to show that only the three texts carry over to the next work.
  TablasPrograma().TitulosInformes = QStringList(36, QStringLiteral("OTRO"));
  ASSERT_TRUE(GrabarDatosGenerales());
  // Without this reset the names would still be in memory and the checks would pass even if
  // nothing had been read back from the file.
  ReiniciarCabeceraAlmacen();
  DatosGeneralesPredeterminados();
  EXPECT_EQ(CabeceraAlmacen().NombreObra, QStringLiteral("Torre Norte"));
  EXPECT_EQ(CabeceraAlmacen().PropietarioObra, QStringLiteral("Inversiones Núñez"));
  EXPECT_EQ(CabeceraAlmacen().NombreContratista, QStringLiteral("Constructora Sur"));
  EXPECT_EQ(TablasPrograma().TitulosInformes, TitulosInformesPredeterminados());
}

TEST_F(TablasDelPrograma, UnaTablaQueNoSePuedeEscribirAvisaSinRomper) {
  // A plain file stands where the path needs a folder, so opening anything beneath it fails
  // without depending on permissions.
  ASSERT_TRUE(prueba::EscribirBytes(Raiz() + QStringLiteral("no_carpeta"), "x"));
  TablasPrograma().RutaSubtipos = Raiz() + QStringLiteral("no_carpeta/SUBTIPO.DAT");
  EXPECT_FALSE(CrearSubtiposPredeterminados());
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No se pudo grabar la tabla")));
  // Reading a table that could not be created must end with no rows, not with a default set kept
  // in memory.
  LeerSubtipos();
  EXPECT_TRUE(T().SubtiposMovimiento.empty());
}

}  // namespace
}  // namespace velmara
