#include "kernel/bloqueos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "kernel/almacen.h"
#include "kernel/permisos.h"
#include "kernel/transaccion.h"
#include "kernel/ventanas_datos.h"
#include "platform/entorno.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"
#include "tests/apoyo/bytes_carpetas.h"
#include "tests/kernel/copia_programa.h"
#include "tests/kernel/procesos_hijos.h"

namespace velmara {
namespace {

const QString kFinales = QStringLiteral(
    "Intente acceder más tarde o asegúrese que en dicho equipo\n"
    "el almacén no esté abierto y proceda a resetear el acceso\n"
    "al almacén.\n");

class Bloqueos : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    ReiniciarPermisos();
    ReiniciarBloqueos();
    ReiniciarVentanasDatos();
    QuitarRegistroVentanasDatos();
    ComoUsuario("PC1", "LUIS");
    Almacen().AlmacenActual = Base();
  }
  void TearDown() override {
    QuitarRegistroVentanasDatos();
    ReiniciarPermisos();
    prueba::EntornoPrueba::TearDown();
  }
  QString Base() const { return Datos() + QStringLiteral("OBRA"); }
  QString Lock(int p) const { return Base() + QStringLiteral(".%1").arg(p, 3, 10, QLatin1Char('0')); }
  static void ComoUsuario(const char* equipo, const char* usuario) {
    Permisos().EquipoForzado = QString::fromUtf8(equipo);
    Permisos().UsuarioForzado = QString::fromUtf8(usuario);
  }
  void Ajeno(int p, const char* equipo = "PC2", const char* usuario = "ANA") {
    ASSERT_TRUE(prueba::EscribirBytes(Lock(p), " " + std::to_string(p) + "\r\n" + equipo + "\r\n" + usuario + "\r\n"));
  }
  std::string Log() const { return prueba::LeerBytes(Base() + QStringLiteral(".LOG")); }
  // The lines of a lock file, without their line ends.
  std::vector<std::string> Lineas(int p) const {
    const QString t = QString::fromLatin1(prueba::LeerBytes(Lock(p)));
    std::vector<std::string> v;
    for (const QString& l : t.split(QStringLiteral("\r\n"))) v.push_back(l.toStdString());
    if (!v.empty() && v.back().empty()) v.pop_back();
    return v;
  }
  // The lock names this computer and user and, on its fourth line, this very process:
  // its id, the moment it started and the computer's start.
  void EsDeEsteProceso(int p, const std::string& equipo = "PC1", const std::string& usuario = "LUIS") const {
    const std::vector<std::string> l = Lineas(p);
    ASSERT_EQ(l.size(), 4u) << prueba::LeerBytes(Lock(p));
    EXPECT_EQ(l[0], " " + std::to_string(p));
    EXPECT_EQ(l[1], equipo);
    EXPECT_EQ(l[2], usuario);
    static const QRegularExpression patron(QStringLiteral("^(\\d+) \\d+ [0-9a-f-]+$"));
    const QRegularExpressionMatch m = patron.match(QString::fromStdString(l[3]));
    ASSERT_TRUE(m.hasMatch()) << l[3];
    EXPECT_EQ(m.captured(1).toLongLong(), qint64(::getpid()));
  }
  // Every file of the data folder with its bytes, but the store log, which each take and
  // release appends to.
  std::string FotoSinBitacora() const {
    std::string t;
    for (const QString& n : QDir(Datos()).entryList(QDir::Files | QDir::Hidden, QDir::Name))
      if (!n.endsWith(QStringLiteral(".LOG"))) t += n.toStdString() + "=" + prueba::LeerBytes(Datos() + n) + "|";
    return t;
  }
  // Starts a second copy of the program on this store as user LUIS of PC1.
  bool OtraCopia(prueba::ProcesosHijos& hijos) const {
    return hijos.Iniciar(QStringLiteral("BloqueoEntreProcesos.DISABLED_OtraCopia"),
                         {{{QStringLiteral("VELMARA_PRUEBA_ALMACEN"), Base()}}});
  }
  static QString TextoProcesoBloqueado(const QString& equipo, const QString& usuario) {
    return QStringLiteral("El proceso al que trata de acceder está siendo utilizado\nactualmente en el equipo [") +
           equipo + QStringLiteral("]\npor el usuario [") + usuario +
           QStringLiteral("]\no el almacén no se cerró adecuadamente en ese equipo.\n\n") + kFinales;
  }
  static QString TextoAlmacenBloqueado(const QString& equipo, const QString& usuario) {
    return QStringLiteral("En el equipo [") + equipo + QStringLiteral("] usuario [") + usuario +
           QStringLiteral("] se están realizando\ncálculos que impiden temporalmente el acceso al proceso "
                          "solicitado.\n\n") +
           kFinales;
  }
};

TEST_F(Bloqueos, TomarYLiberarEscribenElArchivoYLaBitacora) {
  ASSERT_TRUE(TomarProceso(ProcesoSalidas));
  EsDeEsteProceso(ProcesoSalidas);
  LiberarProceso(ProcesoSalidas);
  EXPECT_FALSE(QFile::exists(Lock(14)));
  const QString log = QString::fromLatin1(Log());
  static const QRegularExpression patron(QStringLiteral(
      "^\\[ACCESO SDA\\] \\d{4}/\\d\\d/\\d\\d-\\d\\d:\\d\\d:\\d\\d\r\n\\[SALIDA SDA\\] \\d{4}/\\d\\d/\\d\\d-\\d\\d:\\d\\d:\\d\\d\r\n$"));
  EXPECT_TRUE(patron.match(log).hasMatch()) << log.toStdString();
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

TEST_F(Bloqueos, ProcesoDeOtroUsuarioSeRechazaYElSuyoLePertenece) {
  Ajeno(ProcesoSalidas);
  const std::string antes = prueba::LeerBytes(Lock(14));
  int abiertas = 0;
  RegistrarVentanaDatos(VentanaSalidas, [&](bool) { ++abiertas; });

  EXPECT_FALSE(VerificarAccesoProceso(ProcesoSalidas, true, false));
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Proceso Bloqueado"));
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, TextoProcesoBloqueado(QStringLiteral("PC2"), QStringLiteral("ANA")));
  EXPECT_EQ(GuionUsuario::Mostrados()[0].estilo, int(Msg::Informacion));
  EXPECT_EQ(abiertas, 0);
  // Neither taking nor releasing touches someone else's lock.
  EXPECT_FALSE(TomarProceso(ProcesoSalidas));
  LiberarProceso(ProcesoSalidas);
  EXPECT_EQ(prueba::LeerBytes(Lock(14)), antes);
  EXPECT_EQ(Log().find("[ACCESO SDA]"), std::string::npos);

  // ANA on PC2 gets in, and takes her lock over.
  ComoUsuario("PC2", "ANA");
  GuionUsuario::Limpiar();
  EXPECT_TRUE(VerificarAccesoProceso(ProcesoSalidas, true, false));
  EXPECT_EQ(abiertas, 1);
  EXPECT_TRUE(TomarProceso(ProcesoSalidas));
  LiberarProceso(ProcesoSalidas);
  EXPECT_FALSE(QFile::exists(Lock(14)));
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

TEST_F(Bloqueos, NombresFueraDeWindows1252ReconocenSuBloqueo) {
  ComoUsuario("equipo-\u674e", "\u674e");
  ASSERT_TRUE(TomarProceso(ProcesoInsumos));
  EXPECT_TRUE(VerificarAccesoProceso(ProcesoInsumos, false, true));
  LiberarProceso(ProcesoInsumos);
  EXPECT_FALSE(QFile::exists(Lock(1)));
}

TEST_F(Bloqueos, MismoUsuarioEnOtroEquipoTambienSeRechaza) {
  Ajeno(ProcesoInsumos, "PC2", "LUIS");
  EXPECT_FALSE(VerificarAccesoProceso(ProcesoInsumos, false, true));
  EXPECT_FALSE(TomarProceso(ProcesoInsumos));
}

TEST_F(Bloqueos, UnBloqueoPropioAbandonadoSeRetoma) {
  ASSERT_TRUE(prueba::EscribirBytes(Lock(5), " 5\r\n PC1\r\nLUIS \r\n"));
  EXPECT_TRUE(VerificarAccesoProceso(ProcesoContratos, false, true));
  EXPECT_TRUE(TomarProceso(ProcesoContratos));
  EsDeEsteProceso(ProcesoContratos);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

// A second copy of the program, of the same user on the same computer (started with
// "M"), holds the lock of the goods exits: this copy may neither open that window nor
// take the lock, no whole-store task runs, and its release leaves the other copy's lock
// alone; nothing but the store log changes. While that copy holds the whole-store lock,
// no window opens here. Once it has ended without releasing anything (a crash), its locks
// are taken over without a word.
TEST_F(Bloqueos, OtraCopiaDelMismoUsuarioRechazaComoOtroUsuario) {
  ASSERT_TRUE(prueba::EscribirBytes(Base() + QStringLiteral(".SDA"), std::string(2000, 'S')));
  int abiertas = 0;
  RegistrarVentanaDatos(VentanaSalidas, [&](bool) { ++abiertas; });
  RegistrarVentanaDatos(VentanaInsumos, [&](bool) { ++abiertas; });
  prueba::ProcesosHijos copia;
  ASSERT_TRUE(OtraCopia(copia));
  ASSERT_EQ(copia.Ordenar("TOMAR 14"), std::vector<std::string>{"1"});
  const std::string antes = FotoSinBitacora();
  ASSERT_EQ(Lineas(14).size(), 4u);

  EXPECT_FALSE(VerificarAccesoProceso(ProcesoSalidas, true, false));
  EXPECT_EQ(abiertas, 0);
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Proceso Bloqueado"));
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, TextoProcesoBloqueado(QStringLiteral("PC1"), QStringLiteral("LUIS")));
  EXPECT_FALSE(ProcesoEsNuestro(ProcesoSalidas));
  EXPECT_FALSE(TomarProceso(ProcesoSalidas));
  EXPECT_EQ(TomarProcesoSinAviso(ProcesoSalidas).estado, ResultadoTomaProceso::Ocupado);
  GuionUsuario::Limpiar();
  EXPECT_FALSE(VerificarProcesosLibres());
  ASSERT_FALSE(GuionUsuario::Mostrados().empty());
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Proceso Bloqueado"));
  {
    BloqueoAlmacenCompleto total;
    EXPECT_FALSE(total.Tomar());
  }
  EXPECT_FALSE(QFile::exists(Lock(0)));
  LiberarProceso(ProcesoSalidas);
  EXPECT_EQ(FotoSinBitacora(), antes);

  // The other copy's whole-store task keeps every window here shut.
  ASSERT_EQ(copia.Ordenar("TOMAR 0"), std::vector<std::string>{"1"});
  GuionUsuario::Limpiar();
  EXPECT_FALSE(VerificarAccesoProceso(ProcesoInsumos, false, false));
  ASSERT_FALSE(GuionUsuario::Mostrados().empty());
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Almacén Bloqueado"));
  EXPECT_FALSE(TomarProceso(ProcesoInsumos));
  EXPECT_FALSE(QFile::exists(Lock(1)));
  EXPECT_EQ(abiertas, 0);

  // It ends holding locks 0 and 14.
  ASSERT_TRUE(copia.Terminar());
  ASSERT_TRUE(QFile::exists(Lock(0)) && QFile::exists(Lock(14)));
  GuionUsuario::Limpiar();
  EXPECT_TRUE(VerificarAccesoProceso(ProcesoSalidas, true, false));
  EXPECT_EQ(abiertas, 1);
  EXPECT_TRUE(TomarProceso(ProcesoSalidas));
  EsDeEsteProceso(ProcesoSalidas);
  EXPECT_TRUE(ProcesoEsNuestro(ProcesoSalidas));
  LiberarProceso(ProcesoSalidas);
  EXPECT_FALSE(QFile::exists(Lock(14)));
  {
    BloqueoAlmacenCompleto total;
    EXPECT_TRUE(total.Tomar());
    EsDeEsteProceso(ProcesoTotal);
  }
  EXPECT_FALSE(QFile::exists(Lock(0)));
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

// What the fourth line of a lock of this computer and user says about its holder, to
// this copy's windows and to the checks of a store that is not open here. The other
// copy's line is read from a lock it takes and gives back; it keeps running.
TEST_F(Bloqueos, LaCuartaLineaDistingueUnaCopiaVivaDeUnaCaida) {
  prueba::ProcesosHijos copia;
  ASSERT_TRUE(OtraCopia(copia));
  ASSERT_EQ(copia.Ordenar("TOMAR 14"), std::vector<std::string>{"1"});
  const QStringList viva = QString::fromStdString(Lineas(14).at(3)).split(u' ');
  ASSERT_EQ(viva.size(), 3);
  ASSERT_EQ(copia.Ordenar("SOLTAR 14"), std::vector<std::string>{"ok"});
  ASSERT_FALSE(QFile::exists(Lock(14)));
  ASSERT_TRUE(TomarProceso(ProcesoOrdenes));
  const QStringList propia = QString::fromStdString(Lineas(11).at(3)).split(u' ');
  ASSERT_EQ(propia.size(), 3);
  LiberarProceso(ProcesoOrdenes);
  const auto linea = [](const QString& pid, const QString& inicio, const QString& arranque) {
    return (pid + u' ' + inicio + u' ' + arranque).toStdString();
  };
  const QString otroInicio = QString::number(viva[1].toULongLong() + 1);
  enum Dueno { Propio, Caido, Ajeno };
  struct Caso {
    const char* que;
    std::string equipoUsuario, cuarta;
    Dueno dueno;
  };
  const Caso casos[] = {
      {"written before locks named their copy", "PC1\r\nLUIS", "", Caido},
      {"the other copy, running", "PC1\r\nLUIS", linea(viva[0], viva[1], viva[2]), Ajeno},
      {"its number, given to a later process", "PC1\r\nLUIS", linea(viva[0], otroInicio, viva[2]), Caido},
      {"its number and start, before the computer started again", "PC1\r\nLUIS",
       linea(viva[0], viva[1], QStringLiteral("00000000-0000-0000-0000-000000000000")), Caido},
      {"a number no process has", "PC1\r\nLUIS", linea(QStringLiteral("999999999"), viva[1], viva[2]), Caido},
      {"a line that names nothing", "PC1\r\nLUIS", "copia", Caido},
      {"this copy", "PC1\r\nLUIS", linea(propia[0], propia[1], propia[2]), Propio},
      {"this copy's number from an earlier process", "PC1\r\nLUIS", linea(propia[0], otroInicio, propia[2]), Caido},
      {"another user on this computer, gone", "PC1\r\nANA", linea(QStringLiteral("999999999"), viva[1], viva[2]), Caido},
      {"another user on this computer, its run ended", "PC1\r\nANA", linea(viva[0], otroInicio, viva[2]), Caido},
      {"another user on this computer, running", "PC1\r\nANA", linea(viva[0], viva[1], viva[2]), Ajeno},
      {"another user on this computer, naming no run", "PC1\r\nANA", "", Ajeno},
      {"another computer, this copy's line", "PC2\r\nLUIS", linea(propia[0], propia[1], propia[2]), Ajeno},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const std::string bytes = " 3\r\n" + c.equipoUsuario + "\r\n" + (c.cuarta.empty() ? "" : c.cuarta + "\r\n");
    ASSERT_TRUE(prueba::EscribirBytes(Lock(3), bytes));
    GuionUsuario::Limpiar();
    EXPECT_EQ(ProcesoEsNuestro(ProcesoProveedores), c.dueno == Propio);
    EXPECT_EQ(VerificarAccesoProceso(ProcesoProveedores, false, true), c.dueno != Ajeno);
    EXPECT_EQ(GuionUsuario::Mostrados().size(), c.dueno == Ajeno ? 1u : 0u);
    QString equipo, usuario;
    EXPECT_EQ(BloqueoAjeno(Base(), &equipo, &usuario), c.dueno == Ajeno);
    if (c.dueno == Ajeno) {
      EXPECT_EQ((equipo + QStringLiteral("\r\n") + usuario).toStdString(), c.equipoUsuario);
    }
    // Released here only when it is this copy's.
    LiberarProceso(ProcesoProveedores);
    EXPECT_EQ(QFile::exists(Lock(3)), c.dueno != Propio);
    if (c.dueno == Propio) continue;
    EXPECT_EQ(prueba::LeerBytes(Lock(3)), bytes);
    const size_t antesLog = Log().size();
    EXPECT_EQ(TomarProceso(ProcesoProveedores), c.dueno == Caido);
    if (c.dueno == Caido) {
      EsDeEsteProceso(ProcesoProveedores);
      // The store's log notes whose lock was taken over, before the access line.
      const QStringList anotado = QString::fromLatin1(Log().substr(antesLog)).split(QStringLiteral("\r\n"));
      ASSERT_GE(anotado.size(), 2);
      static const QRegularExpression retoma(QStringLiteral("^\\[RETOMA PRO\\] \\d{4}/\\d\\d/\\d\\d-\\d\\d:\\d\\d:\\d\\d\t(.*)$"));
      const QRegularExpressionMatch m = retoma.match(anotado[0]);
      ASSERT_TRUE(m.hasMatch()) << anotado[0].toStdString();
      EXPECT_EQ(m.captured(1).replace(u'\t', QStringLiteral("\r\n")).toStdString(), c.equipoUsuario);
      EXPECT_TRUE(anotado[1].startsWith(QStringLiteral("[ACCESO PRO] "))) << anotado[1].toStdString();
      LiberarProceso(ProcesoProveedores);
      EXPECT_FALSE(QFile::exists(Lock(3)));
    } else {
      EXPECT_EQ(prueba::LeerBytes(Lock(3)), bytes);
    }
  }
  ASSERT_TRUE(QFile::remove(Lock(3)) || !QFile::exists(Lock(3)));
  EXPECT_TRUE(copia.Terminar());
}

TEST_F(Bloqueos, BloqueoTotalAjenoCierraElAlmacenEntero) {
  Ajeno(ProcesoTotal, "PC3", "EVA");
  int abiertas = 0;
  RegistrarVentanaDatos(VentanaInsumos, [&](bool) { ++abiertas; });
  EXPECT_FALSE(VerificarAccesoProceso(ProcesoInsumos, false, false));
  EXPECT_EQ(abiertas, 0);
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Almacén Bloqueado"));
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, TextoAlmacenBloqueado(QStringLiteral("PC3"), QStringLiteral("EVA")));
  GuionUsuario::Limpiar();
  EXPECT_FALSE(VerificarProcesosLibres());
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Almacén Bloqueado"));
  BloqueoAlmacenCompleto b;
  EXPECT_FALSE(b.Tomar());
}

TEST_F(Bloqueos, ProcesosLibresMiraCadaBloqueoEnOrden) {
  EXPECT_TRUE(VerificarProcesosLibres());
  Ajeno(ProcesoPagosManoObra, "PC2", "ANA");
  Ajeno(ProcesoOrdenes, "PC4", "JOSE");
  EXPECT_FALSE(VerificarProcesosLibres());
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, TextoProcesoBloqueado(QStringLiteral("PC4"), QStringLiteral("JOSE")));
}

TEST_F(Bloqueos, AbrirVentanaSoloCuandoSePideYConSuModo) {
  std::vector<std::pair<int, bool>> abiertas;
  for (int c = 1; c <= NumeroVentanasDatos; ++c)
    RegistrarVentanaDatos(c, [&abiertas, c](bool modal) { abiertas.emplace_back(c, modal); });
  EXPECT_TRUE(VerificarAccesoProceso(ProcesoTotal, false, false));  // process 0 has no window
  EXPECT_TRUE(VerificarAccesoProceso(ProcesoCentros, false, true));
  EXPECT_TRUE(VerificarAccesoProceso(ProcesoPagosGenerales, true, false));
  EXPECT_TRUE(VerificarAccesoProceso(ProcesoCuentasSalida, false, false));
  EXPECT_EQ(abiertas, (std::vector<std::pair<int, bool>>{{16, true}, {7, false}}));
  EXPECT_FALSE(AbrirVentanaDatos(18, false));
  EXPECT_EQ(NombreVentanaDatos(5), QStringLiteral("Kontratos"));
}

TEST_F(Bloqueos, ArchivosYNombresCortos) {
  QString corto = QStringLiteral("X");
  EXPECT_TRUE(ObtenerArchivoBloqueo(18, &corto).isEmpty());
  EXPECT_TRUE(ObtenerArchivoBloqueo(-1, &corto).isEmpty());
  EXPECT_EQ(corto, QStringLiteral("X"));
  EXPECT_EQ(ObtenerArchivoBloqueo(0, &corto), Lock(0));
  EXPECT_EQ(corto, QStringLiteral("TOT"));
  EXPECT_EQ(ObtenerArchivoBloqueo(8, &corto), Lock(8));
  EXPECT_EQ(corto, QStringLiteral("CTZ"));
  EXPECT_EQ(ObtenerArchivoBloqueo(17, &corto), Lock(17));
  EXPECT_EQ(corto, QStringLiteral("PMO"));
}

TEST_F(Bloqueos, AlmacenSinNombreNoBloqueaNiRegistra) {
  Almacen().AlmacenActual = QStringLiteral("  ");
  EXPECT_TRUE(TomarProceso(ProcesoInsumos));
  EXPECT_TRUE(VerificarAccesoProceso(ProcesoInsumos, false, true));
  LiberarProceso(ProcesoInsumos);
  EXPECT_TRUE(QDir(Datos()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(Bloqueos, BloqueoIlegibleEsUnErrorDeConcurrencia) {
  Ajeno(ProcesoCentros);
  QFile::setPermissions(Lock(4), QFileDevice::Permissions());
  {
    prueba::SinPrivilegios usuario(Raiz(), {Datos()});
    ASSERT_TRUE(usuario.Vale());
    ASSERT_FALSE(QFile(Lock(4)).open(QIODevice::ReadOnly));
    EXPECT_FALSE(VerificarAccesoProceso(ProcesoCentros, false, true));
  }
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Ocurrió un error al chequear la concurrencia")));
  QFile::setPermissions(Lock(4), QFile::ReadOwner | QFile::WriteOwner);
}

// Two users of the computer on one store whose header is not in the folder: the lock the
// first one's window takes has the mode any new file gets (0666 less the umask), so the
// second one (as root, the test works as "nobody") is told who holds the process
// ("Proceso Bloqueado"), not that the lock could not be checked.
TEST_F(Bloqueos, OtroUsuarioDelEquipoLeeQuienTieneElProceso) {
  for (const mode_t mascara : {mode_t(022), mode_t(002)}) {
    SCOPED_TRACE(mascara);
    const mode_t antes = ::umask(mascara);
    ComoUsuario("PC1", "LUIS");
    ASSERT_TRUE(TomarProceso(ProcesoSalidas));
    ::umask(antes);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Lock(14)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u & ~unsigned(mascara)) << std::oct << (st.st_mode & 07777);
    GuionUsuario::Limpiar();
    {
      ComoUsuario("PC1", "ANA");
      prueba::SinPrivilegios usuario(Raiz(), {Datos()});
      ASSERT_TRUE(usuario.Vale());
      EXPECT_FALSE(VerificarAccesoProceso(ProcesoSalidas, false, true));
    }
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
    EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Proceso Bloqueado"));
    EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, TextoProcesoBloqueado(QStringLiteral("PC1"), QStringLiteral("LUIS")));
    ComoUsuario("PC1", "LUIS");
    LiberarProceso(ProcesoSalidas);
    ASSERT_FALSE(QFile::exists(Lock(14)));
  }
}

// On a full disk a lock file cannot be written: nobody holds it, and the user is told
// why it could not be written, never that another user has the process. His own lock left
// by a crash still lets him in: the old file names him; the access line the full disk
// refuses him is told.
TEST_F(Bloqueos, BloqueoQueNoSePuedeEscribirDiceElMotivo) {
  EXPECT_FALSE(prueba::ConDiscoLleno(0, [] { return TomarProceso(ProcesoSalidas); }));
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, QStringLiteral("No se pudo crear el archivo de bloqueo:\n") + Lock(14) +
                                                     QStringLiteral("\nEl archivo excede el tamaño permitido."));
  EXPECT_EQ(QDir(Datos()).entryList(QDir::Files | QDir::Hidden), QStringList{});
  const ResultadoTomaProceso r = prueba::ConDiscoLleno(0, [] { return TomarProcesoSinAviso(ProcesoSalidas); });
  EXPECT_EQ(r.estado, ResultadoTomaProceso::Fallido);
  EXPECT_EQ(r.Archivo, Lock(14));
  EXPECT_EQ(r.Motivo, QStringLiteral("El archivo excede el tamaño permitido."));
  // Held by another user: told apart, with who holds it.
  Ajeno(ProcesoSalidas);
  const ResultadoTomaProceso otro = TomarProcesoSinAviso(ProcesoSalidas);
  EXPECT_EQ(otro.estado, ResultadoTomaProceso::Ocupado);
  EXPECT_EQ(otro.Equipo, QStringLiteral("PC2"));
  EXPECT_EQ(otro.Usuario, QStringLiteral("ANA"));
  EXPECT_FALSE(otro.Total);
  // His own, from before a crash.
  Ajeno(ProcesoSalidas, "PC1", "LUIS");
  GuionUsuario::Limpiar();
  EXPECT_TRUE(prueba::ConDiscoLleno(0, [] { return TomarProceso(ProcesoSalidas); }));
  EXPECT_EQ(prueba::LeerBytes(Lock(14)), " 14\r\nPC1\r\nLUIS\r\n");
  // The full disk took his access line in the store's log: told, not dropped.
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto,
            QStringLiteral("No fue posible anotar la entrada a este proceso en el registro del almacén:\n") + Datos() +
                QStringLiteral("OBRA.LOG\nEl archivo excede el tamaño permitido."));
  EXPECT_EQ(GuionUsuario::Mostrados()[0].estilo & 0x70, int(Msg::Exclamacion));
}

// One process takes the posting lock again by counting (a whole-store task runs its
// saves inside it), whatever case it names the store with. The file goes with its last
// holder; one a crash left behind is removed by the next save's recovery, never one
// that is held.
TEST_F(Bloqueos, GrabacionSeComparteDentroDelProceso) {
  EsperaBloqueoGrabacionMs() = 0;
  const QString archivo = Datos() + QStringLiteral("OBRA.~TB");
  {
    BloqueoGrabacion a(Base()), b(Datos() + QStringLiteral("obra"));
    ASSERT_TRUE(a.Tomar());
    EXPECT_EQ(a.Archivo(), archivo);
    ASSERT_TRUE(b.Tomar());
    a.Soltar();
    EXPECT_TRUE(DeshacerTransaccionesPendientes(Base()));
    EXPECT_TRUE(QFile::exists(archivo));
  }
  EXPECT_FALSE(QFile::exists(archivo));
  {
    BloqueoAlmacenCompleto total;
    ASSERT_TRUE(total.Tomar());
    EXPECT_TRUE(QFile::exists(archivo));
    TransaccionAlmacen tx(Base());
    ASSERT_TRUE(tx.Anexar(Base() + QStringLiteral(".ISU"), "x"));
    EXPECT_TRUE(tx.Confirmar());
  }
  EXPECT_EQ(prueba::LeerBytes(Base() + QStringLiteral(".ISU")), "x");
  EXPECT_FALSE(QFile::exists(archivo));
  ASSERT_TRUE(prueba::EscribirBytes(archivo, ""));
  EXPECT_TRUE(DeshacerTransaccionesPendientes(Base()));
  EXPECT_FALSE(QFile::exists(archivo));
}

// The posting lock between two real processes: while another user's save holds it, a
// save waits for it and goes on once it is let go; held for the whole wait, the save is
// refused with the message and writes nothing, and so is a whole-store task.
TEST_F(Bloqueos, GrabacionEsperaAOtroUsuarioOSeRechaza) {
  const QString isu = Base() + QStringLiteral(".ISU");
  ASSERT_TRUE(prueba::EscribirBytes(isu, "AAAA"));
  prueba::ProcesosHijos hijos;
  ASSERT_TRUE(hijos.Iniciar(QStringLiteral("BloqueoEntreProcesos.DISABLED_Grabacion"),
                            {{{QStringLiteral("VELMARA_PRUEBA_ALMACEN"), Base()}}}));
  ASSERT_EQ(hijos.Ordenar("TOMAR"), std::vector<std::string>{"1"});
  EXPECT_TRUE(QFile::exists(Datos() + QStringLiteral("OBRA.~TB")));
  EsperaBloqueoGrabacionMs() = 0;
  {
    TransaccionAlmacen tx(Base());
    EXPECT_FALSE(tx.Escribir(isu, 0, "BB"));
    EXPECT_FALSE(tx.Confirmar());
    EXPECT_TRUE(tx.Resultado().Ocupado);
    EXPECT_EQ(tx.Resultado().Mensaje(), TextoGrabacionOcupada());
  }
  EXPECT_EQ(prueba::LeerBytes(isu), "AAAA");
  {
    BloqueoAlmacenCompleto total;
    EXPECT_FALSE(total.Tomar());
    EXPECT_EQ(GuionUsuario::UltimoTexto(), TextoGrabacionOcupada());
    EXPECT_FALSE(QFile::exists(Lock(0)));
  }
  // Let go while the save waits for it.
  EsperaBloqueoGrabacionMs() = 600000;
  int esperas = 0;
  AlEsperarBloqueoGrabacion() = [&] {
    ++esperas;
    EXPECT_EQ(hijos.Ordenar("SOLTAR"), std::vector<std::string>{"ok"});
  };
  {
    TransaccionAlmacen tx(Base());
    EXPECT_TRUE(tx.Escribir(isu, 0, "BB"));
    EXPECT_TRUE(tx.Confirmar()) << tx.Resultado().Mensaje().toStdString();
  }
  EXPECT_EQ(esperas, 1);
  EXPECT_EQ(prueba::LeerBytes(isu), "BBAA");
  EXPECT_FALSE(QFile::exists(Datos() + QStringLiteral("OBRA.~TB")));
  EXPECT_TRUE(hijos.Terminar());
}

TEST_F(Bloqueos, TareasAnidadasCompartenElBloqueoTotal) {
  {
    BloqueoAlmacenCompleto exterior;
    ASSERT_TRUE(exterior.Tomar());
    {
      BloqueoAlmacenCompleto interior;
      ASSERT_TRUE(interior.Tomar());
    }
    EXPECT_TRUE(ProcesoEsNuestro(ProcesoTotal));  // the inner task did not release it
  }
  EXPECT_FALSE(QFile::exists(Lock(0)));
}

TEST_F(Bloqueos, DireccionWebSoloComoEnlaceHttpConServidor) {
  ReiniciarEntorno();
  EXPECT_TRUE(AbrirDireccionWeb(QStringLiteral("www.velmara.example/soporte")));
  EXPECT_FALSE(AbrirDireccionWeb(QString()));
  EXPECT_FALSE(AbrirDireccionWeb(QStringLiteral("a b\" & calc")));
  EXPECT_FALSE(AbrirDireccionWeb(QStringLiteral("/etc/passwd")));
  EXPECT_EQ(PeticionesEscritorio(), QStringList{QStringLiteral("http://www.velmara.example/soporte")});
  ReiniciarEntorno();
}

// Two real processes race for one lock: exactly one gets it. Two users on a free lock;
// and two copies of one user on the lock a crash of his left behind, which only one of
// them may take over. Each contender is this test program run again on the disabled test
// below; each says on its output when it is ready, and both are let go together by a
// line on their input.
TEST_F(Bloqueos, DosProcesosCompitenYSoloUnoGana) {
  const QString programa = QCoreApplication::applicationFilePath();
  struct Ronda {
    const char* usuarios[2];
    const char* antes;  // the lock file before the race, or none
  };
  const Ronda rondas[] = {{{"ANA", "LUIS"}, nullptr},
                          {{"ANA", "LUIS"}, nullptr},
                          {{"LUIS", "LUIS"}, " 5\r\nPC1\r\nLUIS\r\n"},
                          {{"LUIS", "LUIS"}, " 5\r\nPC1\r\nLUIS\r\n999999999 1 0\r\n"}};
  for (int ronda = 0; ronda < int(std::size(rondas)); ++ronda) {
    const Ronda& r = rondas[ronda];
    if (r.antes) {
      ASSERT_TRUE(prueba::EscribirBytes(Lock(5), r.antes));
    }
    std::vector<std::unique_ptr<QProcess>> hijos;
    std::vector<QString> salidas;
    for (int i = 0; i < 2; ++i) {
      salidas.push_back(Raiz() + QStringLiteral("ronda%1_%2").arg(ronda).arg(i));
      auto p = std::make_unique<QProcess>();
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(QStringLiteral("VELMARA_PRUEBA_ALMACEN"), Base());
      env.insert(QStringLiteral("VELMARA_PRUEBA_USUARIO"), QString::fromLatin1(r.usuarios[i]));
      env.insert(QStringLiteral("VELMARA_PRUEBA_RESULTADO"), salidas.back());
      p->setProcessEnvironment(env);
      p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      p->start(programa, {QStringLiteral("--gtest_also_run_disabled_tests"),
                          QStringLiteral("--gtest_filter=BloqueoEntreProcesos.DISABLED_Contendiente")});
      ASSERT_TRUE(p->waitForStarted(20000));
      hijos.push_back(std::move(p));
    }
    const auto esperar = [](QProcess& p, const QByteArray& linea) {
      QByteArray leido;
      while (!leido.contains(linea) && p.state() == QProcess::Running)
        if (p.waitForReadyRead(-1)) leido += p.readAllStandardOutput();
      leido += p.readAllStandardOutput();
      EXPECT_TRUE(leido.contains(linea)) << leido.toStdString();
    };
    for (auto& p : hijos) esperar(*p, "VELMARA_LISTO\n");
    for (auto& p : hijos) p->write("ya\n");
    for (auto& p : hijos) p->waitForBytesWritten(-1);
    // The winner holds the lock until both have answered: the loser never finds it free
    // because the winner has gone.
    for (auto& p : hijos) esperar(*p, "VELMARA_HECHO\n");
    std::vector<std::string> resultados;
    for (const QString& salida : salidas) resultados.push_back(prueba::LeerBytes(salida));
    ASSERT_TRUE((resultados[0] == "1" && resultados[1] == "0") || (resultados[0] == "0" && resultados[1] == "1"))
        << "ronda " << ronda << ": " << resultados[0] << "/" << resultados[1];
    const std::string ganador = r.usuarios[resultados[0] == "1" ? 0 : 1];
    const std::string lock = prueba::LeerBytes(Lock(5));
    EXPECT_EQ(lock.substr(0, lock.find(ganador)), " 5\r\nPC1\r\n") << lock;
    for (auto& p : hijos) p->write("fin\n");
    for (auto& p : hijos) {
      p->closeWriteChannel();
      ASSERT_TRUE(p->waitForFinished(-1));
      EXPECT_EQ(p->exitCode(), 0);
    }
    ASSERT_TRUE(QFile::remove(Lock(5)));
  }
}

// The whole-store lock and a process lock of two users on two real processes: in every
// round both try at once, and each holds what it got until both have answered. Never may
// both hold at the same time.
TEST_F(Bloqueos, BloqueoTotalYDeProcesoSeExcluyenEntreProcesos) {
  prueba::ProcesosHijos hijos;
  // Each look at a lock lists the folder, and every listing takes fresh memory while the
  // address sanitizer keeps what was freed in quarantine: over 300 rounds that quarantine,
  // not the locks, was most of the cost. The children keep a small one.
  const QString asan = qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":quarantine_size_mb=16");
  ASSERT_TRUE(hijos.Iniciar(QStringLiteral("BloqueoEntreProcesos.DISABLED_TotalOProceso"),
                            {{{QStringLiteral("VELMARA_PRUEBA_ALMACEN"), Base()},
                              {QStringLiteral("VELMARA_PRUEBA_USUARIO"), QStringLiteral("ANA")},
                              {QStringLiteral("VELMARA_PRUEBA_PROCESO"), QStringLiteral("0")},
                              {QStringLiteral("ASAN_OPTIONS"), asan}},
                             {{QStringLiteral("VELMARA_PRUEBA_ALMACEN"), Base()},
                              {QStringLiteral("VELMARA_PRUEBA_USUARIO"), QStringLiteral("LUIS")},
                              {QStringLiteral("VELMARA_PRUEBA_PROCESO"), QStringLiteral("5")},
                              {QStringLiteral("ASAN_OPTIONS"), asan}}}));
  int ambos = 0, alguno = 0;
  for (int ronda = 0; ronda < 300; ++ronda) {
    const auto r = hijos.Ordenar("TOMAR");
    ASSERT_EQ(r.size(), 2u);
    ASSERT_TRUE((r[0] == "1" || r[0] == "0") && (r[1] == "1" || r[1] == "0")) << r[0] << "/" << r[1];
    if (r[0] == "1" && r[1] == "1") ++ambos;
    if (r[0] == "1" || r[1] == "1") ++alguno;
    ASSERT_EQ(hijos.Ordenar("SOLTAR"), (std::vector<std::string>{"ok", "ok"}));
    ASSERT_FALSE(QFile::exists(Lock(0)));
    ASSERT_FALSE(QFile::exists(Lock(5)));
  }
  EXPECT_EQ(ambos, 0);
  EXPECT_GT(alguno, 0);
  EXPECT_TRUE(hijos.Terminar());
}

// Run only by the test above, in a separate process: takes the whole-store lock (0) or
// the process lock it is given on each "TOMAR", answers 1 or 0, and gives it back on
// "SOLTAR".
TEST(BloqueoEntreProcesos, DISABLED_TotalOProceso) {
  const QString almacen = qEnvironmentVariable("VELMARA_PRUEBA_ALMACEN");
  ASSERT_FALSE(almacen.isEmpty());
  const int proceso = qEnvironmentVariableIntValue("VELMARA_PRUEBA_PROCESO");
  ReiniciarPermisos();
  ReiniciarBloqueos();
  Permisos().EquipoForzado = QStringLiteral("PC1");
  Permisos().UsuarioForzado = qEnvironmentVariable("VELMARA_PRUEBA_USUARIO");
  Almacen().AlmacenActual = almacen;
  GuionUsuario::Activar();
  BloqueoAlmacenCompleto total;
  bool tomado = false;
  for (std::string orden = prueba::ProcesosHijos::LeerOrden(); orden != "FIN"; orden = prueba::ProcesosHijos::LeerOrden()) {
    GuionUsuario::Limpiar();
    if (orden == "TOMAR") {
      tomado = proceso == ProcesoTotal ? total.Tomar() : TomarProceso(proceso);
      prueba::ProcesosHijos::Responder(tomado ? "1" : "0");
    } else if (orden == "SOLTAR") {
      if (tomado && proceso == ProcesoTotal) total.Soltar();
      if (tomado && proceso != ProcesoTotal) LiberarProceso(proceso);
      tomado = false;
      prueba::ProcesosHijos::Responder("ok");
    }
  }
}

// Run only by GrabacionEsperaAOtroUsuarioOSeRechaza, in a separate process: takes the
// store's posting lock on "TOMAR" (answers 1 or 0) and lets it go on "SOLTAR".
TEST(BloqueoEntreProcesos, DISABLED_Grabacion) {
  const QString almacen = qEnvironmentVariable("VELMARA_PRUEBA_ALMACEN");
  ASSERT_FALSE(almacen.isEmpty());
  std::optional<BloqueoGrabacion> grabacion;
  for (std::string orden = prueba::ProcesosHijos::LeerOrden(); orden != "FIN"; orden = prueba::ProcesosHijos::LeerOrden()) {
    if (orden == "TOMAR") {
      grabacion.emplace(almacen);
      prueba::ProcesosHijos::Responder(grabacion->Tomar() ? "1" : "0");
    } else if (orden == "SOLTAR") {
      grabacion.reset();
      prueba::ProcesosHijos::Responder("ok");
    }
  }
}

// Run only by DosProcesosCompitenYSoloUnoGana, in a separate process: writes 1 or 0 once
// it has tried, then waits for the end of its input before it ends.
TEST(BloqueoEntreProcesos, DISABLED_Contendiente) {
  const QString almacen = qEnvironmentVariable("VELMARA_PRUEBA_ALMACEN");
  const QString resultado = qEnvironmentVariable("VELMARA_PRUEBA_RESULTADO");
  ASSERT_FALSE(almacen.isEmpty());
  ReiniciarPermisos();
  Permisos().EquipoForzado = QStringLiteral("PC1");
  Permisos().UsuarioForzado = qEnvironmentVariable("VELMARA_PRUEBA_USUARIO");
  Almacen().AlmacenActual = almacen;
  GuionUsuario::Activar();
  std::printf("VELMARA_LISTO\n");
  std::fflush(stdout);
  std::string linea;
  std::getline(std::cin, linea);  // the go
  const bool gano = TomarProceso(ProcesoContratos);
  ASSERT_TRUE(prueba::EscribirBytes(resultado, gano ? "1" : "0"));
  std::printf("VELMARA_HECHO\n");
  std::fflush(stdout);
  std::getline(std::cin, linea);  // the end: the lock stays, as after a crash
}

// Run only by the tests of two copies of one user, in a separate process.
TEST(BloqueoEntreProcesos, DISABLED_OtraCopia) { prueba::AtenderComoOtraCopia(); }

}  // namespace
}  // namespace velmara
