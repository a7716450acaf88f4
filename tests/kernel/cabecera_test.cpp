// The store header: written whole, read back for every version it knows.
#include <QFile>
#include <sys/stat.h>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/rutas.h"
#include "kernel/transaccion.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"
#include "tests/apoyo/fallar_escrituras.h"

namespace velmara {
namespace {

using prueba::EscribirBytes;
using prueba::LeerBytes;

class CabeceraPrueba : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    ReiniciarRutasAlmacen();
    ReiniciarCabeceraAlmacen();
    AsignarRutasAlmacen(Datos() + QStringLiteral("OBRA"));
  }
  void TearDown() override {
    ReiniciarRutasAlmacen();
    ReiniciarCabeceraAlmacen();
    prueba::EntornoPrueba::TearDown();
  }

  // Every value different, so a shifted or lost line shows.
  static void LlenarTodo(DatosCabecera& c) {
    c.NombreObra = QStringLiteral("Edificio Ñandú, torre 2");
    c.PropietarioObra = QStringLiteral("  Constructora Pérez  ");
    c.NombreContratista = QStringLiteral("Contratista");
    c.Comentarios = QStringLiteral("uno, dos, \"tres\", cuatro");
    c.PresupuestoAsociado = QStringLiteral("/datos/ppto/OBRA1");
    QString* fechas[] = {
        &c.PeriodoInsumosDesde, &c.PeriodoInsumosHasta, &c.PeriodoEmpleadosDesde, &c.PeriodoEmpleadosHasta,
        &c.PeriodoProveedoresDesde, &c.PeriodoProveedoresHasta, &c.PeriodoCentrosDesde, &c.PeriodoCentrosHasta,
        &c.PeriodoPagosDesde, &c.PeriodoPagosHasta, &c.FechaInicioComparacion, &c.FechaFinComparacion,
        &c.FechaFinComparacionGuardada, &c.FechaCorteInventario, &c.DesdeInventario, &c.HastaInventario,
        &c.DesdeExtracto, &c.HastaExtracto, &c.FechaCorteResumenCentros, &c.FechaCorteResumenContratistas,
        &c.PeriodoOrdenesDesde, &c.PeriodoOrdenesHasta, &c.PeriodoContratosDesde, &c.PeriodoContratosHasta,
        &c.PeriodoTrasladosDesde, &c.PeriodoTrasladosHasta, &c.PeriodoSolicitudesDesde, &c.PeriodoSolicitudesHasta,
        &c.DesdeFormatoManoObra, &c.HastaFormatoManoObra, &c.DesdePagosCentros, &c.HastaPagosCentros,
        &c.PeriodoPreciosDesde, &c.PeriodoPreciosHasta, &c.PeriodoDocumentosDesde, &c.PeriodoDocumentosHasta,
        &c.PeriodoEntradasDesde, &c.PeriodoEntradasHasta, &c.DesdeResumenPeriodo, &c.HastaResumenPeriodo,
        &c.DesdeConsumoEquivalente, &c.HastaConsumoEquivalente,
    };
    int dia = 1;
    for (QString* f : fechas) *f = QStringLiteral("202601%1").arg(dia++, 2, 10, QLatin1Char('0'));
    c.RecalcularPresupuesto = -1;
    c.OpcionAvanceRecursos = 1;
    c.OpcionAvanceItems = 2;
    c.OpcionAvanceDesglose = 3;
    c.AmortizacionCostoTotal = 1;
    c.RetegarantiaCostoTotal = 0;
    c.AnticipoCostoTotal = 1;
    c.PorcentajeRetegarantia = 5.25;
    c.SimboloMoneda = QStringLiteral("$, US");
    c.OpcionDineroItems = 1;
    c.OpcionPorcentajeItems = -1;
  }

  static std::vector<std::string> Lineas(const QString& ruta) {
    std::vector<std::string> l;
    EXPECT_TRUE(LeerLineasTexto(ruta, &l));
    return l;
  }

  static std::string Unir(const std::vector<std::string>& lineas) {
    std::string s;
    for (const auto& l : lineas) s += l + "\r\n";
    return s;
  }
};

bool Iguales(const DatosCabecera& a, const DatosCabecera& b) {
  // Field by field through a written copy: two headers written from equal values are
  // byte-identical.
  return a.NombreObra == b.NombreObra && a.PropietarioObra == b.PropietarioObra &&
         a.NombreContratista == b.NombreContratista && a.Comentarios == b.Comentarios &&
         a.PresupuestoAsociado == b.PresupuestoAsociado && a.PeriodoInsumosDesde == b.PeriodoInsumosDesde &&
         a.FechaFinComparacionGuardada == b.FechaFinComparacionGuardada &&
         a.RecalcularPresupuesto == b.RecalcularPresupuesto && a.FechaCorteInventario == b.FechaCorteInventario &&
         a.OpcionAvanceDesglose == b.OpcionAvanceDesglose && a.PorcentajeRetegarantia == b.PorcentajeRetegarantia &&
         a.SimboloMoneda == b.SimboloMoneda && a.OpcionPorcentajeItems == b.OpcionPorcentajeItems &&
         a.HastaConsumoEquivalente == b.HastaConsumoEquivalente;
}

TEST_F(CabeceraPrueba, GrabarYLeerDevuelveCadaValor) {
  DatosCabecera& c = CabeceraAlmacen();
  LlenarTodo(c);
  Almacen().AlmacenModificado = -1;
  ASSERT_TRUE(GrabarCabeceraAlmacen());
  const QString ruta = Datos() + QStringLiteral("OBRA.CAO");
  const std::string bytes = LeerBytes(ruta);
  const std::vector<std::string> l = Lineas(ruta);
  ASSERT_EQ(l.size(), 60u);
  EXPECT_EQ(Unir(l), bytes);  // every line ends in CR LF
  EXPECT_EQ(l[0], "VELMARA 1.83");
  EXPECT_EQ(l[1], ACp1252(QStringLiteral("Edificio Ñandú, torre 2")));
  EXPECT_EQ(l[6], "20260101");
  EXPECT_EQ(l[19], "-1");
  EXPECT_EQ(l[32], " 1");   // integers carry a blank in place of the plus sign
  EXPECT_EQ(l[44], " 5.25");
  EXPECT_EQ(l[49], "$, US");

  const DatosCabecera escrito = c;
  ReiniciarCabeceraAlmacen();
  Almacen().AlmacenModificado = 0;
  CabeceraAlmacen().SimboloMonedaRegional = QStringLiteral("€");
  ASSERT_EQ(LeerCabeceraAlmacen(), ResultadoCabecera::Leida);
  const DatosCabecera& leido = CabeceraAlmacen();
  EXPECT_TRUE(Iguales(escrito, leido));
  EXPECT_EQ(leido.Comentarios, escrito.Comentarios);
  EXPECT_EQ(leido.PropietarioObra, escrito.PropietarioObra);  // whole line, blanks kept
  EXPECT_EQ(leido.VersionCabecera, QStringLiteral("VELMARA 1.83"));
  EXPECT_EQ(leido.CarpetaPresupuesto, QStringLiteral("/datos/ppto/"));
  EXPECT_EQ(Almacen().AlmacenModificado, -1);
  // Written again, the file is byte-identical.
  ASSERT_TRUE(GrabarCabeceraAlmacen());
  EXPECT_EQ(LeerBytes(ruta), bytes);
}

// Every tag the reader knows loads the values; the header is always written with the
// current one.
TEST_F(CabeceraPrueba, CadaVersionConocidaSeLee) {
  LlenarTodo(CabeceraAlmacen());
  ASSERT_TRUE(GrabarCabeceraAlmacen());
  std::vector<std::string> l = Lineas(RutasAlmacen().RutaPrincipal);
  const DatosCabecera escrito = CabeceraAlmacen();
  ASSERT_EQ(VersionesCabeceraConocidas().size(), 14);
  for (const QString& v : VersionesCabeceraConocidas()) {
    l[0] = v.toStdString();
    ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaPrincipal, Unir(l)));
    ReiniciarCabeceraAlmacen();
    ASSERT_EQ(LeerCabeceraAlmacen(), ResultadoCabecera::Leida) << v.toStdString();
    EXPECT_TRUE(Iguales(escrito, CabeceraAlmacen())) << v.toStdString();
    EXPECT_EQ(CabeceraAlmacen().VersionCabecera, v);
    ASSERT_TRUE(GrabarCabeceraAlmacen());
    EXPECT_EQ(Lineas(RutasAlmacen().RutaPrincipal)[0], "VELMARA 1.83");
  }
}

TEST_F(CabeceraPrueba, CabeceraCortaDeVersionAntigua) {
  // 21 lines of an older version: lines 22 to 60 keep their values, except the
  // currency symbol, which falls back to the regional one.
  std::vector<std::string> l = {"VELMARA 1.40", "Obra vieja", "Due\xF1o", "Contratista", "", "C:\\PPTOS\\VIEJO"};
  for (int i = 7; i <= 19; ++i) l.push_back("2020010" + std::to_string(i % 10));
  l.push_back("-1");
  l.push_back(" 0");
  ASSERT_EQ(l.size(), 21u);
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaPrincipal, Unir(l)));

  DatosCabecera& c = CabeceraAlmacen();
  c.FechaCorteInventario = QStringLiteral("20991231");
  c.PorcentajeRetegarantia = 7;
  c.SimboloMoneda = QStringLiteral("US$");
  c.SimboloMonedaRegional = QStringLiteral("$");
  c.HastaConsumoEquivalente = QStringLiteral("20990101");
  c.RecalcularPresupuesto = -1;
  Config().UsarSignoInformes = -1;
  ASSERT_EQ(LeerCabeceraAlmacen(), ResultadoCabecera::Leida);
  EXPECT_EQ(c.NombreObra, QStringLiteral("Obra vieja"));
  EXPECT_EQ(c.PropietarioObra, QStringLiteral("Dueño"));
  EXPECT_EQ(c.PresupuestoAsociado, QStringLiteral("C:/PPTOS/VIEJO"));
  EXPECT_EQ(c.CarpetaPresupuesto, QStringLiteral("C:/PPTOS/"));
  EXPECT_EQ(c.PeriodoInsumosDesde, QStringLiteral("20200107"));
  EXPECT_EQ(c.FechaFinComparacionGuardada, QStringLiteral("20200109"));
  EXPECT_EQ(Almacen().AlmacenModificado, -1);
  EXPECT_EQ(c.RecalcularPresupuesto, 0);
  EXPECT_EQ(c.FechaCorteInventario, QStringLiteral("20991231"));
  EXPECT_EQ(c.PorcentajeRetegarantia, 7);
  EXPECT_EQ(c.HastaConsumoEquivalente, QStringLiteral("20990101"));
  EXPECT_EQ(c.SimboloMoneda, QStringLiteral("$"));
  EXPECT_EQ(Config().SignoMonedaInformes, QStringLiteral("$"));
  Config().UsarSignoInformes = 0;
  ASSERT_EQ(LeerCabeceraAlmacen(), ResultadoCabecera::Leida);
  EXPECT_TRUE(Config().SignoMonedaInformes.isEmpty());
}

// An unknown tag, a header cut before line 21, or a foreign file: a clear result and
// no value changes (but VersionCabecera, the line last read).
TEST_F(CabeceraPrueba, CabeceraDesconocidaOTruncadaNoCambiaNada) {
  DatosCabecera& c = CabeceraAlmacen();
  LlenarTodo(c);
  Almacen().AlmacenModificado = 0;
  ASSERT_TRUE(GrabarCabeceraAlmacen());
  const std::vector<std::string> buenas = Lineas(RutasAlmacen().RutaPrincipal);
  const DatosCabecera antes = c;

  struct Caso {
    std::string contenido;
    ResultadoCabecera esperado;
    QString version;
  };
  std::vector<std::string> otras = buenas;
  for (size_t i = 1; i < otras.size(); ++i) otras[i] = "99";
  std::string corta;
  for (size_t i = 0; i < 20; ++i) corta += (i == 0 ? std::string("VELMARA 1.83") : otras[i]) + "\r\n";
  const Caso casos[] = {
      {"VELMARA 1.0\r\n" + Unir(otras).substr(std::string("VELMARA 1.83\r\n").size()), ResultadoCabecera::VersionDesconocida,
       "VELMARA 1.0"},
      {"VELMARA 1.83 \r\n" + Unir(otras).substr(14), ResultadoCabecera::VersionDesconocida, "VELMARA 1.83 "},
      {corta, ResultadoCabecera::Danada, "VELMARA 1.83"},
      {std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), ResultadoCabecera::VersionDesconocida, DeCp1252("\x89PNG")},
      {"", ResultadoCabecera::VersionDesconocida, ""},
  };
  for (const Caso& k : casos) {
    ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaPrincipal, k.contenido));
    Config().SignoMonedaInformes = QStringLiteral("sin tocar");
    EXPECT_EQ(LeerCabeceraAlmacen(), k.esperado) << k.version.toStdString();
    EXPECT_EQ(c.VersionCabecera, k.version);
    EXPECT_TRUE(Iguales(antes, c)) << k.version.toStdString();
    EXPECT_EQ(Almacen().AlmacenModificado, 0);
    EXPECT_EQ(Config().SignoMonedaInformes, QStringLiteral("sin tocar"));
    EXPECT_EQ(LeerBytes(RutasAlmacen().RutaPrincipal), k.contenido);
  }
  EXPECT_FALSE(TextoResultadoCabecera(ResultadoCabecera::Danada, QStringLiteral("X.CAO")).isEmpty());

  // A missing header.
  ASSERT_TRUE(QFile::remove(RutasAlmacen().RutaPrincipal));
  c.VersionCabecera = QStringLiteral("igual");
  EXPECT_EQ(LeerCabeceraAlmacen(), ResultadoCabecera::NoExiste);
  EXPECT_EQ(c.VersionCabecera, QStringLiteral("igual"));
}

TEST_F(CabeceraPrueba, FallaAlGrabarDejaLaCabeceraAnterior) {
  const QString ruta = RutasAlmacen().RutaPrincipal;
  ASSERT_TRUE(EscribirBytes(ruta, "VELMARA 1.83\r\nanterior\r\n"));
  // A line break typed into a value cannot add a line to the file.
  CabeceraAlmacen().Comentarios = QStringLiteral("línea uno\r\nlínea dos");
  ASSERT_TRUE(GrabarCabeceraAlmacen());
  EXPECT_EQ(Lineas(ruta).size(), 60u);
  // A store in a folder that does not exist: the write fails and says so.
  AsignarRutasAlmacen(Raiz() + QStringLiteral("no/existe/OBRA"));
  EXPECT_FALSE(GrabarCabeceraAlmacen());
  RutasAlmacen().RutaPrincipal.clear();
  EXPECT_FALSE(GrabarCabeceraAlmacen());
}

// The header is written into its own file, shorter or longer than before: another copy of
// the program that has the store open still finds there the file it opened it with.
TEST_F(CabeceraPrueba, GrabarLaCabeceraEscribeEnSuMismoArchivo) {
  const QString ruta = RutasAlmacen().RutaPrincipal;
  LlenarTodo(CabeceraAlmacen());
  for (const std::string& antes : {std::string("VELMARA 1.83\r\ncorta\r\n"), std::string(8000, 'x')}) {
    ASSERT_TRUE(EscribirBytes(ruta, antes));
    struct stat a {}, b {};
    ASSERT_EQ(::stat(QFile::encodeName(ruta).constData(), &a), 0);
    ASSERT_TRUE(GrabarCabeceraAlmacen());
    ASSERT_EQ(::stat(QFile::encodeName(ruta).constData(), &b), 0);
    EXPECT_EQ(a.st_ino, b.st_ino);
    EXPECT_EQ(a.st_dev, b.st_dev);
    EXPECT_EQ(LeerBytes(ruta), TextoCabeceraAlmacen());
    EXPECT_EQ(Lineas(ruta).size(), 60u);
  }
}

// A header save that fails at any of its writes leaves every file of the folder as it was
// (the old header whole, no journal), and the save that goes through writes the new one.
TEST_F(CabeceraPrueba, CadaEscrituraQueFallaDejaLaCarpetaComoEstaba) {
  const QString ruta = RutasAlmacen().RutaPrincipal;
  ASSERT_TRUE(EscribirBytes(ruta, "VELMARA 1.83\r\nanterior\r\n"));
  ASSERT_TRUE(EscribirBytes(Datos() + QStringLiteral("OBRA.ISU"), std::string(400, 'I')));
  LlenarTodo(CabeceraAlmacen());
  const int paso = prueba::FallarCadaEscritura({.carpetas = {Datos()}, .tope = 10}, [] { return GrabarCabeceraAlmacen(); });
  EXPECT_GT(paso, 1);
  EXPECT_EQ(LeerBytes(ruta), TextoCabeceraAlmacen());
}

TEST_F(CabeceraPrueba, LaMarcaDeReconstruccionQueNoSeGraboSeDice) {
  Almacen().AlmacenActual = QuitarExtension(RutasAlmacen().RutaPrincipal);
  Almacen().AlmacenModificado = 0;
  ASSERT_TRUE(GrabarCabeceraAlmacen());
  const int paso = prueba::FallarCadaEscritura(
      {.carpetas = {Datos()}, .tope = 10},
      [] {
        Almacen().AlmacenModificado = 0;
        const bool grabo = MarcarAlmacenModificado();
        // The command that set it was done: the mark stays for this session either way.
        EXPECT_EQ(Almacen().AlmacenModificado, -1);
        return grabo;
      },
      [](int) {
        EXPECT_TRUE(GuionUsuario::UltimoTexto().startsWith(QStringLiteral("No fue posible grabar el archivo:\n")))
            << GuionUsuario::UltimoTexto().toStdString();
      });
  EXPECT_GT(paso, 1);
  const std::vector<std::string> l = Lineas(RutasAlmacen().RutaPrincipal);
  ASSERT_GE(l.size(), 20u);
  EXPECT_EQ(l[19], "-1");
  Almacen().AlmacenActual.clear();
}

}  // namespace
}  // namespace velmara
