// The store header: written whole, read back for every version it knows.
#include <QFile>
#include <map>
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
    // A store with a name: its header is written by every command that stores a value.
    Almacen().AlmacenActual = Datos() + QStringLiteral("OBRA");
  }
  void TearDown() override {
    Almacen().AlmacenActual.clear();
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
}

// ---- Two copies of the program on one store -------------------------------------------
//
// The other copy's save is the header file as it leaves it: here its lines rewritten.

class CabeceraDosCopias : public CabeceraPrueba {
 protected:
  // The store as both copies opened it, read by this one.
  void SetUp() override {
    CabeceraPrueba::SetUp();
    LlenarTodo(CabeceraAlmacen());
    Almacen().AlmacenModificado = 0;
    ASSERT_TRUE(GrabarCabeceraAlmacen());
    ASSERT_EQ(LeerCabeceraAlmacen(), ResultadoCabecera::Leida);
    abierta_ = Lineas(RutasAlmacen().RutaPrincipal);
  }
  // The other copy saves its comment, the rebuild mark, an inventory period and the
  // retention percentage; the header's lines as it leaves them.
  std::vector<std::string> GrabaLaOtraCopia() {
    std::vector<std::string> l = abierta_;
    l[4] = "COMENTARIO DE LA OTRA COPIA";
    l[19] = "-1";
    l[22] = "20270101";
    l[44] = " 7.5";
    EXPECT_TRUE(EscribirBytes(RutasAlmacen().RutaPrincipal, Unir(l)));
    return l;
  }
  // What this copy changes meanwhile: the owner and the budget link in "Datos Generales"
  // (not saved), the price-history period and the pending recalculation.
  static void CambiaEstaCopia() {
    DatosCabecera& c = CabeceraAlmacen();
    c.PropietarioObra = QStringLiteral("DUEÑO DE ESTA COPIA");
    c.PresupuestoAsociado = QStringLiteral("/datos/ppto/NUEVO");
    c.PeriodoPreciosDesde = QStringLiteral("20280101");
    c.RecalcularPresupuesto = 0;
  }
  // This copy's values hold what the other copy saved and what this one changed.
  static void ValoresDeAmbas() {
    const DatosCabecera& c = CabeceraAlmacen();
    EXPECT_EQ(c.Comentarios, QStringLiteral("COMENTARIO DE LA OTRA COPIA"));
    EXPECT_EQ(Almacen().AlmacenModificado, -1);
    EXPECT_EQ(c.DesdeInventario, QStringLiteral("20270101"));
    EXPECT_EQ(c.PorcentajeRetegarantia, 7.5);
    EXPECT_EQ(c.PropietarioObra, QStringLiteral("DUEÑO DE ESTA COPIA"));
    EXPECT_EQ(c.PresupuestoAsociado, QStringLiteral("/datos/ppto/NUEVO"));
    EXPECT_EQ(c.PeriodoPreciosDesde, QStringLiteral("20280101"));
    EXPECT_EQ(c.RecalcularPresupuesto, 0);
  }

  std::vector<std::string> abierta_;
};

// Each kind of write reads the header as it stands and changes only the lines this copy
// changed that belong to it: a report's keeps the unsaved general data out of the file, a
// budget link made by a command adds the link, the store's save adds the rest. Nothing the
// other copy saved is put back; written again, nothing changes; the general data left
// out are still this copy's to save.
TEST_F(CabeceraDosCopias, CadaEscrituraCambiaSoloLasLineasDeEstaCopia) {
  struct Caso {
    ParteCabecera parte;
    std::vector<int> lineas;  // this copy's lines the write stores
  };
  const Caso casos[] = {
      {ParteCabecera::Informes, {21, 48}},
      {ParteCabecera::Vinculo, {6, 21, 48}},
      {ParteCabecera::Todo, {3, 6, 21, 48}},
  };
  const std::map<int, std::string> propias = {
      {3, ACp1252(QStringLiteral("DUEÑO DE ESTA COPIA"))}, {6, "/datos/ppto/NUEVO"}, {21, " 0"}, {48, "20280101"}};
  const QString ruta = RutasAlmacen().RutaPrincipal;
  for (const Caso& k : casos) {
    SCOPED_TRACE(int(k.parte));
    ASSERT_TRUE(EscribirBytes(ruta, Unir(abierta_)));
    ASSERT_EQ(LeerCabeceraAlmacen(), ResultadoCabecera::Leida);
    std::vector<std::string> esperadas = GrabaLaOtraCopia();
    CambiaEstaCopia();
    ASSERT_TRUE(GrabarCabeceraAlmacen(k.parte));
    for (int n : k.lineas) esperadas[size_t(n - 1)] = propias.at(n);
    EXPECT_EQ(LeerBytes(ruta), Unir(esperadas));
    ValoresDeAmbas();
    EXPECT_EQ(CabeceraAlmacen().CarpetaPresupuesto, QStringLiteral("/datos/ppto/"));
    ASSERT_TRUE(GrabarCabeceraAlmacen(k.parte));
    EXPECT_EQ(LeerBytes(ruta), Unir(esperadas));
    // The store's save then stores what was left for it, and only that.
    ASSERT_TRUE(GrabarCabeceraAlmacen(ParteCabecera::Todo));
    for (const auto& [n, linea] : propias) esperadas[size_t(n - 1)] = linea;
    EXPECT_EQ(LeerBytes(ruta), Unir(esperadas));
    ValoresDeAmbas();
  }
}

// Before a command shows or uses the header: what the other copy saved is read again,
// what this copy changed and has not saved stays; the file is not written; once read,
// nothing more is to be read until the file changes again.
TEST_F(CabeceraDosCopias, RefrescarTraeLoGrabadoPorLaOtraCopiaYConservaLoPropio) {
  const QString ruta = RutasAlmacen().RutaPrincipal;
  EXPECT_FALSE(RefrescarCabeceraAlmacen());
  const std::vector<std::string> otra = GrabaLaOtraCopia();
  CambiaEstaCopia();
  Config().UsarSignoInformes = -1;
  EXPECT_TRUE(RefrescarCabeceraAlmacen());
  ValoresDeAmbas();
  EXPECT_EQ(LeerBytes(ruta), Unir(otra));
  EXPECT_FALSE(RefrescarCabeceraAlmacen());
  // The other copy's new currency symbol reaches the reports' sign.
  std::vector<std::string> moneda = otra;
  moneda[49] = "EUR";
  ASSERT_TRUE(EscribirBytes(ruta, Unir(moneda)));
  EXPECT_TRUE(RefrescarCabeceraAlmacen());
  EXPECT_EQ(CabeceraAlmacen().SimboloMoneda, QStringLiteral("EUR"));
  EXPECT_EQ(Config().SignoMonedaInformes, QStringLiteral("EUR"));
  Config().UsarSignoInformes = 0;
  // Another store made under this one's name is no header of this store's.
  ASSERT_TRUE(QFile::remove(ruta));
  EXPECT_FALSE(RefrescarCabeceraAlmacen());
  EXPECT_EQ(CabeceraAlmacen().SimboloMoneda, QStringLiteral("EUR"));
}

// The rebuild mark this copy stored, cleared since by the other copy's rebuild, is not
// stored again by this copy's next write; a period the other copy stored meanwhile stays.
TEST_F(CabeceraDosCopias, LaMarcaQueOtraCopiaBorroNoVuelve) {
  const QString ruta = RutasAlmacen().RutaPrincipal;
  ASSERT_TRUE(MarcarAlmacenModificado());
  std::vector<std::string> l = Lineas(ruta);
  ASSERT_EQ(l[19], "-1");
  l[19] = " 0";
  l[21] = "20270303";
  ASSERT_TRUE(EscribirBytes(ruta, Unir(l)));
  CabeceraAlmacen().PeriodoPreciosDesde = QStringLiteral("20280101");
  ASSERT_TRUE(GrabarCabeceraAlmacen());
  l[47] = "20280101";
  EXPECT_EQ(LeerBytes(ruta), Unir(l));
  EXPECT_EQ(Almacen().AlmacenModificado, 0);
  EXPECT_EQ(CabeceraAlmacen().FechaCorteInventario, QStringLiteral("20270303"));
}

// The untitled store's header is first made by its save: a report's period waits in
// memory (and with it the general data typed, unsaved); the save writes them all.
TEST_F(CabeceraPrueba, ElAlmacenSinNombreSoloGrabaSuCabeceraAlGrabarse) {
  Almacen().AlmacenActual.clear();
  const QString ruta = RutasAlmacen().RutaPrincipal;
  LlenarTodo(CabeceraAlmacen());
  EXPECT_TRUE(GrabarCabeceraAlmacen());
  EXPECT_FALSE(QFile::exists(ruta));
  EXPECT_TRUE(GrabarCabeceraAlmacen(ParteCabecera::Todo));
  EXPECT_EQ(LeerBytes(ruta), TextoCabeceraAlmacen());
}

// A write over the other copy's header that fails at any of its writes leaves every file
// of the folder as it was and this copy's values as they were (what it changed still its
// own, what the other copy saved not yet taken); the write that goes through stores them.
TEST_F(CabeceraDosCopias, CadaEscrituraQueFallaSobreOtraCopiaNoCambiaNada) {
  const QString ruta = RutasAlmacen().RutaPrincipal;
  ASSERT_TRUE(EscribirBytes(Datos() + QStringLiteral("OBRA.ISU"), std::string(400, 'I')));
  std::vector<std::string> esperadas = GrabaLaOtraCopia();
  CambiaEstaCopia();
  const DatosCabecera antes = CabeceraAlmacen();
  const int paso = prueba::FallarCadaEscritura(
      {.carpetas = {Datos()}, .tope = 10}, [] { return GrabarCabeceraAlmacen(); },
      [&](int) {
        EXPECT_TRUE(Iguales(CabeceraAlmacen(), antes));
        EXPECT_EQ(CabeceraAlmacen().LineasLeidas, antes.LineasLeidas);
        EXPECT_EQ(Almacen().AlmacenModificado, 0);
      });
  EXPECT_GT(paso, 1);
  esperadas[20] = " 0";
  esperadas[47] = "20280101";
  EXPECT_EQ(LeerBytes(ruta), Unir(esperadas));
  ValoresDeAmbas();
}

}  // namespace
}  // namespace velmara
