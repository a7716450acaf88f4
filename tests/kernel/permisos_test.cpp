#include "kernel/permisos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/almacen.h"
#include "kernel/estado_ventanas.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/ventanas_datos.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"
#include "tests/kernel/archivo_codigos.h"
#include "tests/kernel/procesos_hijos.h"

namespace velmara {
namespace {

class Permisos_ : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    ReiniciarPermisos();
    Permisos().EquipoForzado = QStringLiteral("PC1");
    Permisos().UsuarioForzado = QStringLiteral("luis");
  }
  void TearDown() override {
    ReiniciarPermisos();
    prueba::EntornoPrueba::TearDown();
  }

  static std::string N(int v) { return v < 0 ? std::to_string(v) + "\r\n" : " " + std::to_string(v) + "\r\n"; }
  // A block of a file: key and areas x rights entries from a rule.
  template <class F>
  static std::string Bloque(const std::string& clave, int areas, int derechos, F valor) {
    std::string b = clave + "\r\n";
    for (int a = 1; a <= areas; ++a)
      for (int r = 1; r <= derechos; ++r) b += N(valor(a, r));
    return b;
  }
  static std::string Encabezado(const std::string& version, int areas, int derechos) {
    return version + "\r\n" + N(areas) + N(derechos);
  }
  QString General() const { return Sistema() + QStringLiteral("VLMAUTHZ.DAT"); }
  static const MatrizDerechos& M() { return Permisos().MatrizPermisos; }
};

TEST_F(Permisos_, SinArchivoGeneralTodoAbiertoMenosIngresosYNadaSeEscribe) {
  (void)CargarPermisos(0);
  for (int a = 1; a <= NumeroAreas; ++a)
    for (int r = 1; r <= NumeroDerechos; ++r)
      EXPECT_EQ(M()[a][r], (a == AreaIngresos && r >= 2) ? 0 : -1) << a << "," << r;
  EXPECT_FALSE(QFile::exists(General()));
}

TEST_F(Permisos_, GrabarYLeerDevuelveLaMismaMatrizConLosBytesDelFormato) {
  for (int a = 1; a <= NumeroAreas; ++a)
    for (int r = 1; r <= NumeroDerechos; ++r) Permisos().MatrizPermisos[a][r] = short((a * r) % 3 == 0 ? -1 : 0);
  const MatrizDerechos antes = M();
  ASSERT_TRUE(GrabarPermisos(0));
  const auto regla = [](int a, int r) { return (a * r) % 3 == 0 ? -1 : 0; };
  EXPECT_EQ(prueba::LeerBytes(General()), Encabezado("1.8.4", 16, 18) + Bloque("PC1@luis", 16, 18, regla));
  ReiniciarPermisos();
  Permisos().EquipoForzado = QStringLiteral("PC1");
  Permisos().UsuarioForzado = QStringLiteral("luis");
  (void)CargarPermisos(0);
  EXPECT_EQ(M(), antes);
}

TEST_F(Permisos_, DosUsuariosDeUnEquipoConservanCadaUnoSuBloque) {
  const std::string ana = Bloque("PC1@ana", 16, 18, [](int a, int r) { return a == r ? -1 : 0; });
  ASSERT_TRUE(prueba::EscribirBytes(General(), Encabezado("1.8.4", 16, 18) + ana));
  (void)CargarPermisos(0);  // no block for luis: his matrix stays as it was (all denied)
  EXPECT_EQ(M(), MatrizDerechos{});
  Permisos().MatrizPermisos[AreaSalidas][DerechoAccesoGeneral] = -1;
  ASSERT_TRUE(GrabarPermisos(0));
  const std::string luis = Bloque("PC1@luis", 16, 18, [](int a, int r) { return a == 6 && r == 1 ? -1 : 0; });
  EXPECT_EQ(prueba::LeerBytes(General()), Encabezado("1.8.4", 16, 18) + ana + luis);
  // Saving again replaces luis's block in place and leaves ana's untouched.
  Permisos().MatrizPermisos[AreaSalidas][DerechoAccesoGeneral] = 0;
  ASSERT_TRUE(GrabarPermisos(0));
  EXPECT_EQ(prueba::LeerBytes(General()),
            Encabezado("1.8.4", 16, 18) + ana + Bloque("PC1@luis", 16, 18, [](int, int) { return 0; }));
}

TEST_F(Permisos_, ArchivoDelAlmacenSobreponeAlGeneralSoloConBloquePropio) {
  Almacen().AlmacenActual = Datos() + QStringLiteral("OBRA");
  ASSERT_TRUE(prueba::EscribirBytes(General(), Encabezado("1.8.4", 16, 18) +
                                                   Bloque("PC1@luis", 16, 18, [](int, int) { return -1; })));
  const QString atz = Datos() + QStringLiteral("OBRA.ATZ");
  ASSERT_TRUE(prueba::EscribirBytes(atz, Encabezado("1.8.4", 16, 18) +
                                             Bloque("PC9@otro", 16, 18, [](int, int) { return 0; })));
  (void)CargarPermisos(0);
  (void)CargarPermisos(1);
  EXPECT_EQ(M()[AreaInsumos][DerechoEliminar], -1);
  ASSERT_TRUE(prueba::EscribirBytes(
      atz, Encabezado("1.8.4", 16, 18) + Bloque("PC1@luis", 16, 18, [](int a, int) { return a == 2 ? -1 : 0; })));
  (void)CargarPermisos(0);
  (void)CargarPermisos(1);
  EXPECT_EQ(M()[AreaInsumos][DerechoEliminar], 0);
  EXPECT_EQ(M()[AreaSolicitudes][DerechoEliminar], -1);
  Permisos().NivelAcceso = -1;
  EXPECT_FALSE(TieneDerecho(AreaInsumos, DerechoAccesoGeneral));
  EXPECT_TRUE(TieneDerecho(AreaSolicitudes, DerechoAccesoGeneral));
  Permisos().NivelAcceso = 0;
  EXPECT_TRUE(TieneDerecho(AreaInsumos, DerechoAccesoGeneral));  // the administrator always passes
}

TEST_F(Permisos_, Version183De15Por14SeAmpliaYSeReescribe) {
  const auto propio = [](int a, int r) { return (a + r) % 2 ? -1 : 0; };
  const auto ajeno = [](int, int r) { return r <= 2 ? -1 : 0; };
  ASSERT_TRUE(prueba::EscribirBytes(General(), Encabezado("1.8.3", 15, 14) + Bloque("PC2@ana", 15, 14, ajeno) +
                                                   Bloque("PC1@luis", 15, 14, propio)));
  (void)CargarPermisos(0);
  for (int a = 1; a <= 15; ++a) {
    for (int r = 1; r <= 14; ++r) EXPECT_EQ(M()[a][r], propio(a, r));
    for (int r = 15; r <= 18; ++r) EXPECT_EQ(M()[a][r], -1);
  }
  const auto luis = [&](int a, int r) { return a <= 15 ? (r <= 14 ? propio(a, r) : -1) : 0; };
  const auto ana = [&](int a, int r) { return a <= 15 && r <= 14 ? ajeno(a, r) : 0; };
  EXPECT_EQ(prueba::LeerBytes(General()),
            Encabezado("1.8.4", 16, 18) + Bloque("PC2@ana", 16, 18, ana) + Bloque("PC1@luis", 16, 18, luis));
}

// The oldest files: areas and rights, then one matrix without key. Each old area a has
// only right a granted, so every new area shows which old area it came from.
struct CasoAntiguo {
  int areas;
  int derechos;
  // Old area each new area 1..15 comes from for rights 1..R: 0 only right 1 (the new
  // "Datos Generales"), -1 all granted.
  std::array<int, 16> origen;
};

class PermisosAntiguos : public Permisos_, public ::testing::WithParamInterface<CasoAntiguo> {};

TEST_P(PermisosAntiguos, SeConviertenParaElUsuarioActual) {
  const CasoAntiguo& c = GetParam();
  std::string b = N(c.areas) + N(c.derechos);
  for (int a = 1; a <= c.areas; ++a)
    for (int r = 1; r <= c.derechos; ++r) b += N(a == r ? -1 : 0);
  ASSERT_TRUE(prueba::EscribirBytes(General(), b));
  (void)CargarPermisos(0);
  for (int a = 1; a <= 15; ++a) {
    for (int r = 1; r <= c.derechos; ++r) {
      int esperado;
      const int o = c.origen[size_t(a)];
      if (o == 0)
        esperado = r == 1 ? -1 : 0;
      else if (o == -1)
        esperado = -1;
      else
        esperado = o == r ? -1 : 0;
      if (c.derechos < 14 && r == 14 && (a == 2 || a == 3)) esperado = -1;
      if (c.areas == 14 && a >= 2 && ((c.derechos == 9 && (r == 10 || r == 11)) || (c.derechos == 10 && r == 11) ||
                                      (c.derechos == 11 && (r == 12 || r == 13))))
        esperado = -1;
      EXPECT_EQ(M()[a][r], esperado) << "area " << a << " derecho " << r;
    }
  }
  if (c.areas == 14 && c.derechos == 9) {
    for (int a = 2; a <= 14; ++a) EXPECT_TRUE(M()[a][10] == -1 && M()[a][11] == -1) << "area " << a;
  }
  if (c.derechos < 14) {
    EXPECT_EQ(M()[2][14], -1);
    EXPECT_EQ(M()[3][14], -1);
  }
  // Rewritten in the current form for this computer and user.
  const std::string escrito = prueba::LeerBytes(General());
  EXPECT_EQ(escrito.substr(0, 17), "1.8.4\r\n 16\r\n 18\r\n");
  EXPECT_EQ(escrito.substr(17, 10), "PC1@luis\r\n");
  const MatrizDerechos leida = M();
  ReiniciarPermisos();
  Permisos().EquipoForzado = QStringLiteral("PC1");
  Permisos().UsuarioForzado = QStringLiteral("luis");
  (void)CargarPermisos(0);
  EXPECT_EQ(M(), leida);
}

INSTANTIATE_TEST_SUITE_P(
    Formas, PermisosAntiguos,
    ::testing::Values(
        // 14 areas, 9 rights: one place lower, rights 10 and 11 granted.
        CasoAntiguo{14, 9, {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        // 10 areas: the areas added since then come granted.
        CasoAntiguo{10, 12, {0, 0, 1, 2, -1, 3, 4, -1, 5, 6, 7, -1, -1, 8, 9, 10}},
        // 12 areas: every old area finds one place, none is lost or doubled.
        CasoAntiguo{12, 12, {0, 0, 1, 2, -1, 3, 4, -1, 5, 6, 7, 8, 9, 10, 11, 12}}));

TEST_F(Permisos_, ArchivoVacioOAjenoNoCambiaNada) {
  ASSERT_TRUE(prueba::EscribirBytes(General(), ""));
  (void)CargarPermisos(0);
  EXPECT_EQ(M(), MatrizDerechos{});
  ASSERT_TRUE(prueba::EscribirBytes(General(), "hola\r\nmundo\r\n"));
  (void)CargarPermisos(0);
  EXPECT_EQ(M(), MatrizDerechos{});
  EXPECT_EQ(prueba::LeerBytes(General()), "hola\r\nmundo\r\n");
}

// A file that cannot be read whole (a damaged version line, a block cut short, a stray
// text) is told to the user and never applied, converted or rewritten: every user's
// rights stay in it as they were.
TEST_F(Permisos_, ArchivoDanadoSeAvisaYNuncaSeReescribe) {
  const auto todo = [](int, int) { return -1; };
  const std::string ana = Bloque("PC2@ana", 16, 18, todo);
  const std::string luis = Bloque("PC1@luis", 16, 18, todo);
  const std::vector<std::string> danados = {
      Encabezado("1.8.5", 16, 18) + ana + luis,                       // an unknown version
      Encabezado("1.8.4x", 16, 18) + ana + luis,                      // a version with a stray letter
      Encabezado("1.8.4", 16, 18) + ana + luis.substr(0, 60),          // the last block cut short
      Encabezado("1.8.4", 16, 18) + ana + "basura\r\n",              // a stray line where a key goes
      Encabezado("1.8.4", 16, 18) + ana.substr(0, ana.size() - 4) + "x\r\n" + luis,  // a word for an entry
      Encabezado("1.8.4", 40, 18) + ana,                              // more areas than there are
      N(14) + N(9) + N(-1),                                           // an old matrix cut short
      N(14) + N(9) + "uno\r\n",                                    // an old matrix with a word
  };
  for (const std::string& bytes : danados) {
    SCOPED_TRACE(bytes.substr(0, 40));
    ASSERT_TRUE(prueba::EscribirBytes(General(), bytes));
    GuionUsuario::Limpiar();
    Permisos().MatrizPermisos = MatrizDerechos{};
    MostrarAviso(CargarPermisos(0));  // as the windows show it
    EXPECT_EQ(M(), MatrizDerechos{});
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("El archivo de permisos está dañado y no se puede leer completo:\n") +
                                       General()));
    EXPECT_EQ(prueba::LeerBytes(General()), bytes);
    // Saving the matrix does not rewrite it either.
    GuionUsuario::Limpiar();
    Permisos().MatrizPermisos[AreaSalidas][DerechoAccesoGeneral] = -1;
    Aviso aviso;
    EXPECT_FALSE(GrabarPermisos(0, &aviso));
    MostrarAviso(aviso);
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No se grabaron los permisos")));
    EXPECT_EQ(prueba::LeerBytes(General()), bytes);
  }
  EXPECT_FALSE(QFileInfo::exists(General() + QStringLiteral(".~LK")));
  // The same store file, whole, is read and saved as ever.
  ASSERT_TRUE(prueba::EscribirBytes(General(), Encabezado("1.8.4", 16, 18) + ana + luis));
  GuionUsuario::Limpiar();
  (void)CargarPermisos(0);
  EXPECT_EQ(M()[AreaSalidas][DerechoAprobar], -1);
  Permisos().MatrizPermisos[AreaSalidas][DerechoAprobar] = 0;
  EXPECT_TRUE(GrabarPermisos(0));
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  EXPECT_EQ(prueba::LeerBytes(General()),
            Encabezado("1.8.4", 16, 18) + ana +
                Bloque("PC1@luis", 16, 18, [](int a, int r) { return a == AreaSalidas && r == DerechoAprobar ? 0 : -1; }));
}

// The matrix each user saves in round n of the test below: its bits name the user and
// the round, so a block lost or left from an earlier round shows.
MatrizDerechos MatrizDeRonda(int usuario, int ronda) {
  MatrizDerechos m{};
  for (int r = 1; r <= 12; ++r) m[1][r] = (ronda >> (r - 1)) & 1 ? -1 : 0;
  for (int r = 1; r <= 4; ++r) m[2][r] = (usuario >> (r - 1)) & 1 ? -1 : 0;
  return m;
}

// Four users on four real processes save their permissions at the same moment, round
// after round: every round ends with each user's own block, as that user saved it.
TEST_F(Permisos_, UsuariosQueGrabanALaVezConservanCadaUnoSuBloque) {
  constexpr int kUsuarios = 4;
  std::vector<std::map<QString, QString>> entornos;
  for (int u = 1; u <= kUsuarios; ++u)
    entornos.push_back({{QStringLiteral("VELMARA_SISTEMA"), Sistema()},
                        {QStringLiteral("VELMARA_PRUEBA_USUARIO"), QString::number(u)}});
  prueba::ProcesosHijos hijos;
  ASSERT_TRUE(hijos.Iniciar(QStringLiteral("PermisosEntreProcesos.DISABLED_Grabar"), entornos));
  for (int ronda = 1; ronda <= 40; ++ronda) {
    const auto r = hijos.Ordenar("GRABAR " + std::to_string(ronda));
    ASSERT_EQ(r, std::vector<std::string>(kUsuarios, "ok")) << "ronda " << ronda;
    for (int u = 1; u <= kUsuarios; ++u) {
      Permisos().UsuarioForzado = QStringLiteral("usuario%1").arg(u);
      Permisos().MatrizPermisos = MatrizDerechos{};
      LeerMatrizPermisos(0);
      ASSERT_EQ(M(), MatrizDeRonda(u, ronda)) << "ronda " << ronda << " usuario " << u;
    }
  }
  EXPECT_TRUE(hijos.Terminar());
  EXPECT_FALSE(QFileInfo::exists(General() + QStringLiteral(".~LK")));
}

// Run only by the test above, in a separate process: saves its user's matrix of round n
// on each "GRABAR n".
TEST(PermisosEntreProcesos, DISABLED_Grabar) {
  const int usuario = qEnvironmentVariableIntValue("VELMARA_PRUEBA_USUARIO");
  ASSERT_GT(usuario, 0);
  ReiniciarPermisos();
  Permisos().EquipoForzado = QStringLiteral("PC1");
  Permisos().UsuarioForzado = QStringLiteral("usuario%1").arg(usuario);
  GuionUsuario::Activar();
  for (std::string orden = prueba::ProcesosHijos::LeerOrden(); orden != "FIN"; orden = prueba::ProcesosHijos::LeerOrden()) {
    if (orden.rfind("GRABAR ", 0) != 0) continue;
    Permisos().MatrizPermisos = MatrizDeRonda(usuario, std::stoi(orden.substr(7)));
    prueba::ProcesosHijos::Responder(GrabarPermisos(0) ? "ok" : "error");
  }
}

TEST_F(Permisos_, ElArchivoDeClavesNoGuardaNingunaClaveRecuperable) {
  FijarClave(RanuraAdministrador, QStringLiteral("Ñandú7"));
  FijarClave(RanuraOperador, QStringLiteral("oper1"));
  ASSERT_TRUE(GrabarArchivoClaves());
  const std::string b = prueba::LeerBytes(Sistema() + QStringLiteral("VELALO.PWD"));
  for (const char* clave : {"Ñandú7", "ÑANDÚ7", "oper1", "OPER1"}) {
    const std::string c1252 = ACp1252(QString::fromUtf8(clave));
    EXPECT_EQ(b.find(c1252), std::string::npos) << clave;
    EXPECT_EQ(b.find(clave), std::string::npos) << clave;
  }
  // Nor the character codes one a line, as the older file kept them.
  EXPECT_EQ(b.find("\r\n79\r\n"), std::string::npos);
  EXPECT_EQ(b.rfind("$argon2id$", 0), 0u);
  // Salted: the same password never gives the same line twice.
  const std::string h1 = Permisos().ClavesUsuarios[1];
  FijarClave(RanuraAdministrador, QStringLiteral("Ñandú7"));
  EXPECT_NE(Permisos().ClavesUsuarios[1], h1);

  ReiniciarPermisos();
  EXPECT_TRUE(LeerArchivoClaves().Vacio());
  EXPECT_FALSE(Permisos().ArchivoClavesDanado);
  EXPECT_TRUE(ClaveEstablecida(RanuraAdministrador));
  EXPECT_TRUE(CoincideClave(RanuraAdministrador, QStringLiteral("ñandú7")));
  EXPECT_TRUE(CoincideClave(RanuraAdministrador, QStringLiteral("ÑANDÚ7")));
  EXPECT_FALSE(CoincideClave(RanuraAdministrador, QStringLiteral("oper1")));
  EXPECT_TRUE(CoincideClave(RanuraOperador, QStringLiteral("OPER1")));
  EXPECT_FALSE(CoincideClave(RanuraOperador, QString()));
}

TEST_F(Permisos_, SinClavesNoQuedaArchivoDeClaves) {
  // The trash of this test lives in its own folder.
  struct Papelera {
    explicit Papelera(const QString& carpeta) {
      QDir().mkpath(carpeta);
      qputenv("XDG_DATA_HOME", carpeta.toUtf8());
    }
    ~Papelera() { qunsetenv("XDG_DATA_HOME"); }
  } papelera(Raiz() + QStringLiteral("xdg"));
  FijarClave(RanuraOperador, QStringLiteral("x"));
  ASSERT_TRUE(GrabarArchivoClaves());
  ASSERT_TRUE(QFile::exists(RutaClaves()));
  FijarClave(RanuraOperador, QString());
  EXPECT_TRUE(GrabarArchivoClaves());
  EXPECT_FALSE(QFile::exists(RutaClaves()));
  EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("Papelera")));
  // In the trash, not deleted for good, and holding no password any more.
  EXPECT_EQ(prueba::LeerBytes(Raiz() + QStringLiteral("xdg/Trash/files/VELALO.PWD")), "\r\n\r\n");
}

// A whole password file this user may not read (its permissions 000) is told as one that
// cannot be read, with its permissions (and its owner when it is another user's), never as
// damaged nor with advice to restore a backup; the login stays closed: the right password
// is refused. The file is left as it was.
TEST_F(Permisos_, ArchivoDeClavesIlegibleDiceSusPermisos) {
  FijarClave(RanuraAdministrador, QStringLiteral("Jefe1"));
  ASSERT_TRUE(GrabarArchivoClaves());
  const QString ruta = RutaClaves();
  const std::string bytes = prueba::LeerBytes(ruta);
  ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0), 0);
  ReiniciarPermisos();
  Aviso a;
  {
    prueba::SinPrivilegios usuario(Raiz(), {Sistema()});
    ASSERT_TRUE(usuario.Vale());
    a = LeerArchivoClaves();
    EXPECT_TRUE(Permisos().ArchivoClavesDanado);
    EXPECT_FALSE(CoincideClave(RanuraAdministrador, QStringLiteral("Jefe1")));
  }
  const QString dueno = ::geteuid() == 0 ? QStringLiteral(" y es del usuario root") : QString();
  EXPECT_TRUE(a.Texto.startsWith(QStringLiteral("El archivo de claves no se puede leer:\n") + ruta + u'\n' +
                                 TextoErrno(EACCES) + QStringLiteral("\n\nEste usuario no tiene permiso para leerlo: sus "
                                                                     "permisos son ---------") +
                                 dueno + QStringLiteral(".\n")))
      << a.Texto.toStdString();
  EXPECT_EQ(a.Estilo & 0x70, int(Msg::Exclamacion));
  EXPECT_FALSE(a.Texto.contains(QStringLiteral("dañado")));
  EXPECT_FALSE(a.Texto.contains(QStringLiteral("copia de seguridad")));
  ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0600), 0);
  EXPECT_EQ(prueba::LeerBytes(ruta), bytes);

  // The permissions file, read at the same login, the same way.
  const QString permisos = RutaPermisosGenerales();
  ASSERT_TRUE(prueba::EscribirBytes(permisos, "1.8.4\r\n"));
  ASSERT_EQ(::chmod(QFile::encodeName(permisos).constData(), 0), 0);
  {
    prueba::SinPrivilegios usuario(Raiz(), {Sistema()});
    ASSERT_TRUE(usuario.Vale());
    a = CargarPermisos(0);
  }
  EXPECT_TRUE(a.Texto.startsWith(QStringLiteral("El archivo de permisos no se puede leer:\n") + permisos +
                                 QStringLiteral("\n\nEste usuario no tiene permiso para leerlo: sus permisos son ---------") +
                                 dueno + QStringLiteral(".\nNo se aplicaron sus permisos")))
      << a.Texto.toStdString();
  EXPECT_FALSE(a.Texto.contains(QStringLiteral("dañado")));
  EXPECT_FALSE(a.Texto.contains(QStringLiteral("copia de seguridad")));
  ASSERT_EQ(::chmod(QFile::encodeName(permisos).constData(), 0600), 0);
}

TEST_F(Permisos_, ArchivoDeClavesDanadoNoAbreSinClave) {
  ASSERT_TRUE(prueba::EscribirBytes(RutaClaves(), "12\r\n34\r\n"));
  EXPECT_FALSE(LeerArchivoClaves().Vacio());
  EXPECT_TRUE(Permisos().ArchivoClavesDanado);
  EXPECT_TRUE(ClaveEstablecida(RanuraAdministrador));
  EXPECT_FALSE(CoincideClave(RanuraAdministrador, QStringLiteral("12")));
  // A file that ends early leaves the later slot empty.
  ReiniciarPermisos();
  FijarClave(RanuraAdministrador, QStringLiteral("a"));
  const std::string h = Permisos().ClavesUsuarios[1];
  ASSERT_TRUE(prueba::EscribirBytes(RutaClaves(), h));
  ReiniciarPermisos();
  EXPECT_TRUE(LeerArchivoClaves().Vacio());
  EXPECT_FALSE(Permisos().ArchivoClavesDanado);
  EXPECT_TRUE(CoincideClave(RanuraAdministrador, QStringLiteral("A")));
  EXPECT_FALSE(ClaveEstablecida(RanuraOperador));
  // Setting the damaged password anew writes the other line back as it was read; the file
  // is whole again once both are set.
  ASSERT_TRUE(prueba::EscribirBytes(RutaClaves(), "basura\r\n" + h + "\r\n"));
  ReiniciarPermisos();
  EXPECT_FALSE(LeerArchivoClaves().Vacio());
  EXPECT_TRUE(CoincideClave(RanuraOperador, QStringLiteral("a")));
  FijarClave(RanuraAdministrador, QStringLiteral("b"));
  ASSERT_TRUE(GrabarArchivoClaves());
  EXPECT_FALSE(Permisos().ArchivoClavesDanado);
  ReiniciarPermisos();
  EXPECT_TRUE(LeerArchivoClaves().Vacio());
  EXPECT_TRUE(CoincideClave(RanuraAdministrador, QStringLiteral("B")));
  EXPECT_TRUE(CoincideClave(RanuraOperador, QStringLiteral("A")));
}

TEST_F(Permisos_, ClaveMaestraEsUnAjusteGuardadoSoloComoHash) {
  EXPECT_TRUE(EsClaveMaestra(QStringLiteral("qen4207")));
  EXPECT_FALSE(EsClaveMaestra(QStringLiteral("QEN420")));
  ASSERT_TRUE(FijarClaveMaestra(QStringLiteral("Llave9")));
  const std::string b = prueba::LeerBytes(RutaClaveMaestra());
  EXPECT_EQ(b.find("LLAVE9"), std::string::npos);
  EXPECT_EQ(b.find("Llave9"), std::string::npos);
  ReiniciarPermisos();
  EXPECT_FALSE(EsClaveMaestra(QStringLiteral("QEN4207")));
  EXPECT_TRUE(EsClaveMaestra(QStringLiteral("LLAVE9")));
}

// Opening a document from a report row: the rights test, the record, the view put back.
class AbrirDesdeInforme : public Permisos_ {
 protected:
  void SetUp() override {
    Permisos_::SetUp();
    ReiniciarRutasAlmacen();
    ReiniciarEstadoVentanas();
    ReiniciarIndicesAlmacen();
    ReiniciarVentanasDatos();
    QuitarRegistroVentanasDatos();
    Almacen().AlmacenActual = Datos() + QStringLiteral("OBRA");
    AsignarRutasAlmacen(Almacen().AlmacenActual);
    prueba::EscribirArchivoCodigos(RutasAlmacen().RutaSalidas, 3900, {"SDA000001", "SDA000002"});
    prueba::EscribirArchivoCodigos(RutasAlmacen().RutaPagosMO, 14014, {"PMO000001"});
    prueba::EscribirArchivoCodigos(RutasAlmacen().RutaInsumos, 400, {"000000001", "000000002", "000000003"});
    for (int c = 1; c <= NumeroVentanasDatos; ++c)
      RegistrarVentanaDatos(c, [this, c](bool modal) {
        const VistaVentana& v = EstadoVentanas()[c];
        abiertas.push_back({c, modal, v.Modo, v.RegistroActual, v.LineaActual, VentanasDatos().AbiertoDesdeInforme});
      });
  }
  void TearDown() override {
    QuitarRegistroVentanasDatos();
    ReiniciarEstadoVentanas();
    ReiniciarIndicesAlmacen();
    ReiniciarRutasAlmacen();
    Permisos_::TearDown();
  }
  struct Apertura {
    int codigo;
    bool modal;
    int modo;
    int registro;
    int linea;
    bool desdeInforme;
    bool operator==(const Apertura&) const = default;
  };
  std::vector<Apertura> abiertas;
};

TEST_F(AbrirDesdeInforme, ElAdministradorAbreCualquierDocumentoEnSuRegistro) {
  Permisos().NivelAcceso = 0;  // the matrix denies everything
  const VistaVentana antes = EstadoVentanas()[VentanaSalidas];
  EXPECT_TRUE(AbrirDocumentoDesdeInforme("SDA000002", "SALIDA").Vacio());
  EXPECT_EQ(abiertas, (std::vector<Apertura>{{VentanaSalidas, true, 1, 2, 1, true}}));
  EXPECT_EQ(VentanasDatos().TipoDocumentoActual, 5);
  EXPECT_FALSE(VentanasDatos().AbiertoDesdeInforme);
  EXPECT_EQ(EstadoVentanas()[VentanaSalidas].Modo, antes.Modo);
  EXPECT_EQ(EstadoVentanas()[VentanaSalidas].RegistroActual, antes.RegistroActual);
  EXPECT_TRUE(AbrirDocumentoDesdeInforme("PMO000001", "PAGOSMO").Vacio());
  EXPECT_EQ(VentanasDatos().TipoPago, 8);
  EXPECT_EQ(abiertas.back(), (Apertura{VentanaPagosManoObra, true, 1, 1, 1, true}));
  // Unknown numbers and words open nothing.
  EXPECT_TRUE(AbrirDocumentoDesdeInforme("sda000002", "SALIDA").Vacio());
  EXPECT_TRUE(AbrirDocumentoDesdeInforme("SDA000002", "FACTURA").Vacio());
  EXPECT_EQ(abiertas.size(), 2u);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

TEST_F(AbrirDesdeInforme, ElOperadorNecesitaElAccesoGeneralDelArea) {
  Permisos().NivelAcceso = -1;
  const Aviso negado = AbrirDocumentoDesdeInforme("SDA000002", "SALIDA");
  EXPECT_TRUE(abiertas.empty());
  EXPECT_EQ(negado.Texto, QStringLiteral("Su nivel de acceso no le permite acceder a este tipo de documento"));
  EXPECT_EQ(negado.Estilo, Msg::Critico);
  Permisos().MatrizPermisos[AreaSalidas][DerechoAccesoGeneral] = -1;
  EXPECT_TRUE(AbrirDocumentoDesdeInforme("SDA000002", "SALIDA").Vacio());
  EXPECT_EQ(abiertas.size(), 1u);
  // Insumos: "Acceso general" or "Crear nuevos" is enough.
  GuionUsuario::Limpiar();
  EXPECT_EQ(AbrirInsumoDesdeCodigo("000000003", "INS").Texto,
            QStringLiteral("Su nivel de acceso no le permite acceder a o crear INSUMOS"));
  // The engine showed nothing: the window that asked shows the notice.
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  Permisos().MatrizPermisos[AreaInsumos][DerechoCrear] = -1;
  VentanasDatos().EditorDesdeInforme = true;
  EXPECT_TRUE(AbrirInsumoDesdeCodigo("000000003", "INS").Vacio());
  EXPECT_EQ(abiertas.back(), (Apertura{VentanaInsumos, true, 1, 3, 2, false}));
  EXPECT_FALSE(VentanasDatos().EditorDesdeInforme);
  EXPECT_TRUE(AbrirInsumoDesdeCodigo("000000003", "CEN").Vacio());
  EXPECT_EQ(abiertas.size(), 2u);
}

}  // namespace
}  // namespace velmara
