/*
 * Tests creating a new store from a saved base store and rebuilding missing .CAO headers. The
 * windows are driven by scripts placed in ServiciosAlmacenBasado, and answers and messages pass
 * through GuionUsuario, so a script or answer must be in place before the command that uses it.
 * Results are read from the files beside Almacen().AlmacenTemporal and from shared program state
 * such as CabeceraAlmacen and RutasAlmacen. That state outlives a test, so the fixture resets it
 * before and after.
 */
#include "shell/almacen_basado.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "kernel/almacen.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/permisos.h"
#include "kernel/rutas.h"
#include "platform/mensajes.h"
#include "shell/ciclo_almacen.h"
#include "shell/datos_generales.h"
#include "kernel/firmas.h"
#include "kernel/prefijos.h"
#include "shell/tablas_programa.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class AlmacenBasadoPrueba : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    Reiniciar();
    Config().DirectorioDatos = Datos();
    // Must follow Reiniciar, which resets these services and would drop the stub.
    ServiciosAlmacen().MostrarResumenAlmacen = [](int) {};
  }
  void TearDown() override {
    Reiniciar();
    EntornoPrueba::TearDown();
  }
  static void Reiniciar() {
    ReiniciarCicloAlmacen();
    ReiniciarServiciosAlmacen();
    // Drops the window scripts too; one of them holds a reference to a local variable of its test
    // and must not outlive it.
    ServiciosAlmacenBasado() = ServiciosBasado{};
    ReiniciarBasado();
    ReiniciarCabeceraAlmacen();
    ReiniciarPermisos();
    ReiniciarRutasAlmacen();
    ReiniciarPrefijos();
    ReiniciarFirmas();
    ReiniciarTablasPrograma();
    ReiniciarAlmacen();
  }
  // A saved store with a header naming its work and a few master files of one byte each.
  QString CrearBase(const QString& nombre) {
    // Starts from an empty store so the header fields set below belong to it. Each master file
    // holds "dato" plus its extension, for example "dato.COT", so a later read shows which file
    // was copied.
    NuevoAlmacenVacio();
    DatosCabecera& h = CabeceraAlmacen();
    h.NombreObra = QStringLiteral("OBRA BASE");
    h.PropietarioObra = QStringLiteral("DUEÑO BASE");
    h.PresupuestoAsociado = Datos() + QStringLiteral("PPTO");
    h.AnticipoCostoTotal = 1;
    for (const char* e : {".ISU", ".PRO", ".CE", ".COT", ".SOL"})
      EXPECT_TRUE(prueba::EscribirBytes(Almacen().AlmacenTemporal + QLatin1String(e), std::string("dato") + e));
    const QString base = Datos() + nombre;
    // The store is still untitled, so the save asks for a path; the answer has to be queued first.
    GuionUsuario::ResponderTexto(base);
    EXPECT_TRUE(GrabarAlmacen(0));
    return base;
  }
  // Runs "Nuevo Basado en..." ticking the boxes i (0..7) on the base store.
  void Basar(const QString& base, std::initializer_list<int> casillas) {
    // Capturing casillas copies a view, not the numbers. Their array lasts until the caller's
    // statement ends, so the script has to run within this call, as ClickNuevoBasado makes it do.
    ServiciosAlmacenBasado().GuionBasar = [base, casillas](VentanaBasar& v) {
      v.Text1()->setText(base);
      // click() rather than setChecked(), so that ticking one box can tick its companion as it
      // does for a user.
      for (int i : casillas) v.Check1(i)->click();
      v.ClickAceptar();
    };
    ClickNuevoBasado();
  }
};

TEST_F(AlmacenBasadoPrueba, SoloCotizacionesCopiaSoloEseArchivoYDatosPredeterminados) {
  const QString base = CrearBase(QStringLiteral("BASE"));
  Basar(base, {7});
  const QString t = Almacen().AlmacenTemporal;
  EXPECT_TRUE(Almacen().AlmacenActual.isEmpty());
  EXPECT_EQ(prueba::LeerBytes(t + QStringLiteral(".COT")), "dato.COT");
  for (const char* e : {".ISU", ".PRO", ".CE", ".SOL"}) EXPECT_FALSE(QFile::exists(t + QLatin1String(e))) << e;
  EXPECT_NE(CabeceraAlmacen().NombreObra, QStringLiteral("OBRA BASE"));
  EXPECT_TRUE(CabeceraAlmacen().Comentarios.isEmpty());
  EXPECT_TRUE(CabeceraAlmacen().PresupuestoAsociado.isEmpty());
  EXPECT_EQ(CicloAlmacen().FechaModificacion, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
  EXPECT_EQ(Almacen().AlmacenSinGrabar, 0);
  // Box numbers are shifted by one here: box 7 sets slot 8, and slot 0 stays 0.
  EXPECT_EQ(Basado().OpcionesBasado, (std::array<int, 9>{0, 0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST_F(AlmacenBasadoPrueba, DatosGeneralesYProveedoresTraenLaCabeceraYLasCuentasDeEntrada) {
  const QString base = CrearBase(QStringLiteral("BASE"));
  // Read before the new store is made, to compare the copied header byte for byte.
  const std::string cabecera = prueba::LeerBytes(base + QStringLiteral(".CAO"));
  // Clicking box 3 also ticks box 5, which is why both .PRO and .CE are expected below.
  Basar(base, {0, 3});
  const QString t = Almacen().AlmacenTemporal;
  EXPECT_EQ(prueba::LeerBytes(t + QStringLiteral(".CAO")), cabecera);
  EXPECT_EQ(CabeceraAlmacen().NombreObra, QStringLiteral("OBRA BASE"));
  EXPECT_EQ(CabeceraAlmacen().PropietarioObra, QStringLiteral("DUEÑO BASE"));
  EXPECT_EQ(CabeceraAlmacen().PresupuestoAsociado, Datos() + QStringLiteral("PPTO"));
  EXPECT_EQ(CabeceraAlmacen().AnticipoCostoTotal, 1);
  EXPECT_EQ(prueba::LeerBytes(t + QStringLiteral(".PRO")), "dato.PRO");
  EXPECT_EQ(prueba::LeerBytes(t + QStringLiteral(".CE")), "dato.CE");
  // Documents never come along.
  EXPECT_FALSE(QFile::exists(t + QStringLiteral(".SOL")));
  // The new store is saved under a name of its own like any untitled store.
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("HIJA"));
  ASSERT_TRUE(GrabarAlmacen(0));
  EXPECT_EQ(prueba::LeerBytes(Datos() + QStringLiteral("HIJA.PRO")), "dato.PRO");
}

TEST_F(AlmacenBasadoPrueba, LaVentanaBasarAvisaYMarcaLasCuentasConSusMaestros) {
  VentanaBasar v;
  v.Check1(3)->click();
  EXPECT_TRUE(v.Check1(5)->isChecked());
  // The link works one way: unticking 3 leaves 5 ticked.
  v.Check1(3)->click();
  EXPECT_TRUE(v.Check1(5)->isChecked());
  v.Check1(4)->click();
  EXPECT_TRUE(v.Check1(6)->isChecked());

  // With no option chosen in the three calls, the messages show the order of the checks: blank
  // path (spaces count as blank), then missing base, then no information chosen.
  std::array<bool, NumeroOpcionesBasado> ninguna{};
  EXPECT_FALSE(AceptarBasar(QStringLiteral("  "), ninguna));
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Debe elegir un almacén base"));
  EXPECT_FALSE(AceptarBasar(Datos() + QStringLiteral("NADA"), ninguna));
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("El Almacén Base indicado no existe"));
  // A .CAO file alone is enough for the base to count as existing, which lets the call reach the
  // last check.
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("EXISTE.CAO"), "VELMARA 1.83\r\n"));
  EXPECT_FALSE(AceptarBasar(Datos() + QStringLiteral("EXISTE"), ninguna));
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Debe elegir la información a utilizar"));

  // Cancelling leaves the fresh untitled store.
  NuevoAlmacenVacio();
  // The temporary path is compared afterwards to show that cancelling did not start another store.
  const QString antes = Almacen().AlmacenTemporal;
  ServiciosAlmacenBasado().GuionBasar = [](VentanaBasar& v) { v.reject(); };
  ClickNuevoBasado();
  EXPECT_TRUE(Almacen().AlmacenActual.isEmpty());
  EXPECT_EQ(Almacen().AlmacenTemporal, antes);
}

TEST_F(AlmacenBasadoPrueba, ExplorarListaLosAlmacenesSinCabeceraYRecuperarLaEscribe) {
  const QString c = Raiz() + QStringLiteral("obras/");
  ASSERT_TRUE(QDir().mkpath(c));
  for (const char* n : {"OBRA1.ISU", "OBRA1.SDA", "OBRA2.CAO", "OBRA2.ISU", "~~TMP3.ISU", "abierta.pgr", "NOTAS.TXT"})
    ASSERT_TRUE(prueba::EscribirBytes(c + QLatin1String(n), "x"));
  // OBRA1 has two files but is listed once. OBRA2 has its .CAO, and the ~~ file and the .TXT are
  // passed over. "abierta" comes before "OBRA1", so the order is not by plain character code,
  // where capitals go first.
  EXPECT_EQ(ExplorarAlmacenesSinCabecera(c), (QStringList{QStringLiteral("abierta"), QStringLiteral("OBRA1")}));

  // The open store keeps its own header values while another one is rebuilt.
  const QString base = CrearBase(QStringLiteral("ABIERTA"));
  // Changed in memory after the save, so a recovery that reloaded the header from disk would bring
  // back "OBRA BASE" and fail the check below.
  CabeceraAlmacen().NombreObra = QStringLiteral("SIN GRABAR AUN");
  Basado().CarpetaRecuperacion = c;
  ServiciosAlmacenBasado().GuionRecupera = [](VentanaRecupera& v) {
    // Pressed before exploring, while the list is empty; the second press has a filled list but no
    // row chosen. Each gives its own message.
    v.ClickRecuperar();
    v.ClickExplorar();
    ASSERT_EQ(v.List1()->count(), 2);
    v.ClickRecuperar();
    // Row 1 is OBRA1, after "abierta"; once recovered it leaves the list, so one entry remains.
    v.List1()->setCurrentRow(1);
    v.ClickRecuperar();
    EXPECT_EQ(v.List1()->count(), 1);
  };
  ClickRecuperarProyectos();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No hay almacenes para recuperar")));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Debe elegir un almacén de la lista")));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Se recuperó el almacén OBRA1.\n\n")));
  const std::string escrito = prueba::LeerBytes(c + QStringLiteral("OBRA1.CAO"));
  // rfind with position 0 can match only at the start, so this tests that the file begins with the
  // version line.
  EXPECT_EQ(escrito.rfind("VELMARA 1.83\r\n", 0), 0u);
  // The accented letters are single bytes (E9, E1), as the header file stores them, not the
  // two-byte UTF-8 forms.
  const std::string nota = "Almac\xE9n recuperado autom\xE1ticamente por VELMARA el " +
                           QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString() + "\r\n";
  EXPECT_NE(escrito.find(nota), std::string::npos);
  EXPECT_EQ(CabeceraAlmacen().NombreObra, QStringLiteral("SIN GRABAR AUN"));
  EXPECT_EQ(RutasAlmacen().RutaPrincipal, base + QStringLiteral(".CAO"));
  // OBRA1 now has the .CAO just written, so a second recovery is refused.
  EXPECT_FALSE(RecuperarCabecera(c, QStringLiteral("OBRA1")));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("El archivo está disponible, no necesita ser recuperado")));

  // With unsaved changes the command first asks to save; No ends it.
  GuionUsuario::Limpiar();
  Almacen().AlmacenSinGrabar = -1;
  bool mostrada = false;
  ServiciosAlmacenBasado().GuionRecupera = [&mostrada](VentanaRecupera&) { mostrada = true; };
  GuionUsuario::Responder(RespNo);
  ClickRecuperarProyectos();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Debe grabar el almacén para acceder a la")));
  EXPECT_FALSE(mostrada);
}

TEST_F(AlmacenBasadoPrueba, UnAlmacenBaseBloqueadoPorOtroNoSeUsa) {
  const QString base = CrearBase(QStringLiteral("BASE"));
  // A .000 file beside the base, naming another machine and user, marks it as in use.
  ASSERT_TRUE(prueba::EscribirBytes(base + QStringLiteral(".000"), " 0\r\nOTRO-EQUIPO\r\notro\r\n"));
  Basar(base, {1});
  // CrearBase did write an .ISU for the base, so its absence here means it was not copied.
  EXPECT_FALSE(QFile::exists(Almacen().AlmacenTemporal + QStringLiteral(".ISU")));
}

}  // namespace
}  // namespace velmara
