/*
 * Tests the project explorer, first as logic without a window and then through its dialog and the
 * main window. A project is a set of files sharing one base path, so the tests write those files
 * byte by byte, run a command and compare the bytes, the trash, the usage log and the messages
 * shown. Answers to questions are queued in GuionUsuario before the command that asks them.
 * Commands act on the selected store of the current folder, while a cut or copy leaves a mark that
 * a later paste uses. The last tests of each fixture bring in a second program that renames stores
 * behind the explorer's back.
 */
#include "shell/explorador.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <map>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/bitacora.h"
#include "kernel/configuracion.h"
#include "kernel/rutas.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/entorno.h"
#include "platform/mensajes.h"
#include "platform/zip.h"
#include "shell/ciclo_almacen.h"
#include "shell/registro_explorador.h"
#include "shell/ventana_explorador.h"
#include "tests/apoyo/apoyo.h"
#include "tests/apoyo/bytes_carpetas.h"
#include "tests/shell/copia_que_cambia.h"
#include "tests/shell/principal_apoyo.h"

namespace velmara {
namespace {

// A data folder with stores written byte by byte, the trash kept inside the test folder.
class ExploradorPrueba : public prueba::EntornoPrueba {
 protected:
  // The base set-up comes first because Raiz() and Datos() are used right after it. XDG_DATA_HOME
  // must point inside the test folder before a store is deleted, since the desktop trash is found
  // through it; otherwise the files would land in the trash of whoever runs the tests. Both folder
  // paths end in a slash, which is why names are joined to them directly and chopped(1) gives the
  // form the explorer shows.
  void SetUp() override {
    EntornoPrueba::SetUp();
    antesXdg_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (Raiz() + QStringLiteral("xdg")).toUtf8());
    ReiniciarServiciosExplorador();
    ReiniciarAlmacen();
    ReiniciarRutasAlmacen();
    Config().DirectorioDatos = Datos();
    QDir().mkpath(Datos());
  }
  // Services are reset here because tests replace some of them with lambdas that refer to their
  // own local variables.
  void TearDown() override {
    ReiniciarServiciosExplorador();
    ReiniciarServiciosAlmacen();
    ReiniciarAlmacen();
    // qgetenv gives an empty result both for a variable that was not set and for one set to
    // nothing, so both cases end as not set.
    if (antesXdg_.isEmpty())
      qunsetenv("XDG_DATA_HOME");
    else
      qputenv("XDG_DATA_HOME", antesXdg_);
    EntornoPrueba::TearDown();
  }

  // A store of a header, two insumos, one employee and a prefix file; returns its files'
  // bytes by extension.
  std::map<QString, std::string> CrearProyecto(const QString& carpeta, const QString& nombre, const QString& obra,
                                               const QString& extCao = QStringLiteral("CAO")) {
    // The map is keyed by the upper-case extension even when extCao writes the header file as
    // "cao", so ComprobarProyecto suits stores made with the default extension. Records are 400
    // bytes wide: "INS001   CEMENTO" is 16 characters plus 384 spaces, "INS002   ARENA" is 14 plus
    // 386, and the employee is 14 plus 386. The information test relies on these sizes for its
    // counts.
    std::map<QString, std::string> f;
    f[QStringLiteral("CAO")] =
        ACp1252(QStringLiteral("VELMARA 1.83\r\n") + obra + QStringLiteral("\r\nPROPIETARIO S.A.\r\nCONSTRUCTORA PEÑA\r\n"));
    f[QStringLiteral("ISU")] = std::string("INS001   CEMENTO") + std::string(384, ' ') + "INS002   ARENA" +
                               std::string(386, ' ');
    f[QStringLiteral("EMP")] = std::string("EMP001   JUAN ") + std::string(386, 'x');
    f[QStringLiteral("PFJ")] = "SOL\r\nODC\r\n";
    QDir().mkpath(carpeta);
    for (const auto& [ext, bytes] : f)
      EXPECT_TRUE(prueba::EscribirBytes(carpeta + nombre + u'.' + (ext == QLatin1String("CAO") ? extCao : ext), bytes));
    return f;
  }
  // Compares the files named in the map and no others; an extra file under the same base goes
  // unnoticed here, so tests pair this with Quedan or QuedaAlgo.
  static void ComprobarProyecto(const QString& base, const std::map<QString, std::string>& f) {
    for (const auto& [ext, bytes] : f) EXPECT_EQ(prueba::LeerBytes(base + u'.' + ext), bytes) << (base + u'.' + ext).toStdString();
  }
  // Looks for the extensions in ExtensionesArchivos, spelled as they are there. The size is passed
  // along with the pointer because a string_view need not end in a zero byte.
  static bool QuedaAlgo(const QString& base) {
    for (std::string_view e : ExtensionesArchivos)
      if (QFileInfo::exists(base + u'.' + QString::fromLatin1(e.data(), qsizetype(e.size())))) return true;
    return false;
  }
  // The desktop trash keeps the deleted files in "files" and its notes about them elsewhere, so
  // the count is one entry for each file sent. A trash not yet made gives an empty list.
  QStringList EnPapelera() const { return QDir(Raiz() + QStringLiteral("xdg/Trash/files")).entryList(QDir::Files); }
  // The store's files beside its 27: value lists, a payment-sheet format, a kept report.
  static std::map<QString, std::string> CrearAdicionales(const QString& base) {
    std::map<QString, std::string> f;
    for (const char* e : {"CLN", "UNC", "IKP", "FPG", "HED"}) {
      f[QLatin1String(e)] = std::string("lista ") + e;
      EXPECT_TRUE(prueba::EscribirBytes(base + u'.' + QLatin1String(e), f[QLatin1String(e)]));
    }
    return f;
  }
  // No file at all under the base but its audit log.
  static QStringList Quedan(const QString& base) {
    const QFileInfo fi(base);
    QStringList l = fi.dir().entryList({fi.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    l.removeAll(fi.fileName() + QStringLiteral(".LOG"));
    return l;
  }
  static QString LogUso() { return DeCp1252(prueba::LeerBytes(RutaLogUso())); }
  // Finds the working files of an unfinished copy, hidden ones too. Tests expect none after a
  // command, whether it worked or failed.
  static QStringList Temporales(const QString& carpeta) {
    return QDir(carpeta).entryList({QStringLiteral("*.~re*")}, QDir::Files | QDir::Hidden);
  }
  // An explorer in the data folder with the store selected.
  Explorador& En(const QString& nombre) {
    ex_.Cargar();
    ex_.Seleccionar(nombre);
    return ex_;
  }

  Explorador ex_;
  QByteArray antesXdg_;
};

TEST_F(ExploradorPrueba, ListaLosProyectosDeUnaCarpetaSinDistinguirMayusculas) {
  CrearProyecto(Datos(), QStringLiteral("OBRA1"), QStringLiteral("UNO"));
  CrearProyecto(Datos(), QStringLiteral("bodega"), QStringLiteral("DOS"), QStringLiteral("cao"));
  CrearProyecto(Datos(), QStringLiteral("Casa Sur"), QStringLiteral("TRES"), QStringLiteral("Cao"));
  // Three near misses: a file of another kind, a name with ".CAO" in the middle, and a folder
  // whose name ends in ".CAO". None may be listed.
  prueba::EscribirBytes(Datos() + QStringLiteral("NOTAS.TXT"), "x");
  prueba::EscribirBytes(Datos() + QStringLiteral("VIEJO.CAO.BAK"), "x");
  QDir().mkpath(Datos() + QStringLiteral("CARPETA.CAO"));
  // The untitled store of a running program is no project.
  prueba::EscribirBytes(Datos() + QStringLiteral("~~TMP0.CAO"), "VELMARA 1.83\r\n");

  ex_.Cargar();
  EXPECT_EQ(ex_.Carpeta(), Datos().chopped(1));
  // The order ignores case: by character code the capitals would come first, giving "Casa Sur",
  // "OBRA1", "bodega". The extension is matched the same way, as CAO, cao and Cao are all found.
  EXPECT_EQ(ex_.Proyectos(), (QStringList{QStringLiteral("bodega"), QStringLiteral("Casa Sur"), QStringLiteral("OBRA1")}));
  EXPECT_EQ(ex_.TextoEstado(), QStringLiteral("[ ") + Datos().chopped(1) + QStringLiteral(" ] - 3 Proyectos"));
  EXPECT_TRUE(Almacen().AlmacenElegido.isEmpty());

  // A data folder that no longer exists: the explorer starts in the program folder.
  Config().DirectorioDatos = Raiz() + QStringLiteral("no-existe/");
  ex_.Cargar();
  // The tree must follow the same fallback as the list, or its data entry would lead to a folder
  // that is not there.
  EXPECT_EQ(ex_.Carpeta(), CarpetaPrograma().chopped(1));
  EXPECT_EQ(DatosDirTree()[1].ruta, CarpetaPrograma().chopped(1));
}

TEST_F(ExploradorPrueba, ElArbolTieneEscritorioDatosMiPcUnidadesDocumentosYCarpetaPersonal) {
  const std::vector<EntradaArbol> t = DatosDirTree();
  const QStringList unidades = ObtenerDrives();
  ASSERT_FALSE(unidades.isEmpty());
  EXPECT_EQ(unidades.front(), QStringLiteral("/"));
  // Five fixed places plus the drives: desktop, data folder and Mi PC at 0 to 2, the drives from
  // 3, then the documents and the home folder. With one drive that makes 6 entries, with the
  // documents at 4 and home at 5.
  ASSERT_EQ(t.size(), size_t(5 + unidades.size()));
  EXPECT_EQ(t[0].tipo, LugarEscritorio);
  EXPECT_EQ(t[1].ruta, Datos().chopped(1));
  EXPECT_EQ(t[1].nivel, 1);
  EXPECT_EQ(t[2].ruta, QStringLiteral("Mi_PC"));
  EXPECT_EQ(DisplayName(t[2]), QStringLiteral("Mi PC"));
  for (qsizetype i = 0; i < unidades.size(); ++i) {
    EXPECT_EQ(t[size_t(3 + i)].tipo, LugarUnidad);
    // The parent is counted from 1, while the vector is indexed from 0: parent 3 is the entry
    // t[2], Mi PC. The documents folder also hangs from it, though it is no drive.
    EXPECT_EQ(t[size_t(3 + i)].padre, 3);
    EXPECT_EQ(t[size_t(3 + i)].nivel, 2);
  }
  EXPECT_EQ(t[size_t(3 + unidades.size())].padre, 3);
  EXPECT_EQ(t.back().ruta, QDir::homePath());
  EXPECT_EQ(t.back().nivel, 1);
  // Each place by its own name, the special folders as the desktop names them, even where
  // they are all the home folder.
  EXPECT_EQ(DisplayName(t[0]), QStringLiteral("Escritorio"));
  EXPECT_EQ(DisplayName(t[1]), QStringLiteral("datos"));
  EXPECT_EQ(DisplayName(t[size_t(3 + unidades.size())]), QStringLiteral("Documentos"));
  EXPECT_EQ(DisplayName(t.back()), QStringLiteral("Carpeta personal"));
  EXPECT_EQ(DisplayName(t[3]), QStringLiteral("/"));
  // No pseudo file system is offered as a drive.
  for (const QString& u : unidades) EXPECT_FALSE(u.startsWith(QStringLiteral("/proc"))) << u.toStdString();
}

TEST_F(ExploradorPrueba, CaracteresPermitidosEnNombres) {
  struct Caso {
    const char* nombre;
    int tipo;
    const char* ilegal;
  };
  // The expected text is the character refused, or empty when the name is accepted. Kind 0 takes
  // "&", "~" and a dot inside the name but refuses a leading dot; kind 1 refuses all three. Kind 2
  // refuses even a plain "x". Accents are not treated alike: Ü and ß pass under kind 0, while Ñ
  // and ó do not.
  const Caso casos[] = {
      {"obra 2", 0, ""},      {"Obra_(1)-b.v2", 0, ""},  {"MÜLLER ßtraße", 0, ""}, {"OBRAÑ", 0, "Ñ"},
      {"edificación", 0, "ó"}, {"a/b", 0, "/"},          {"a&b~c.d", 0, ""},       {"a&b", 1, "&"},
      {"a.b", 1, "."},         {"a~b", 1, "~"},           {"carpeta 2024", 1, ""},  {".oculto", 0, "."},
      {"x", 2, "x"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(IlegalChar(QString::fromUtf8(c.nombre), c.tipo), QString::fromUtf8(c.ilegal)) << c.nombre;
}

TEST_F(ExploradorPrueba, RenombrarCopiaCadaArchivoRegistraYEnviaElViejoALaPapelera) {
  const auto f = CrearProyecto(Datos(), QStringLiteral("OBRA1"), QStringLiteral("UNO"));
  const auto adicionales = CrearAdicionales(Datos() + QStringLiteral("OBRA1"));
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("OBRA1.LOG"), "bitacora"));
  CrearProyecto(Datos(), QStringLiteral("OTRA"), QStringLiteral("DOS"));
  Explorador& ex = En(QStringLiteral("OBRA1"));

  // Ñ is refused before any file is touched; so is a name in use.
  GuionUsuario::ResponderTexto(QStringLiteral("OBRAÑ"));
  GuionUsuario::Responder(RespAceptar, QStringLiteral("contiene caracteres no permitidos"));
  ex.RenombrarProyecto();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("El nuevo nombre indicado para el Proyecto contiene caracteres no permitidos.")));
  // The typed name differs in case and carries the extension, yet it must clash with OTRA. The
  // message shows [otra], so the extension is dropped before the name is compared and shown.
  GuionUsuario::ResponderTexto(QStringLiteral("otra.cao"));
  ex.RenombrarProyecto();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Ya existe un Proyecto con el nombre [otra] en esta carpeta")));
  ComprobarProyecto(Datos() + QStringLiteral("OBRA1"), f);
  EXPECT_TRUE(EnPapelera().isEmpty());

  // Forgetting the earlier boxes makes front() below the first question of this rename.
  GuionUsuario::Limpiar();
  // Outer spaces and a typed extension are removed: "  obra 2.CAO " becomes the store "obra 2",
  // not "obra 2.CAO.CAO".
  GuionUsuario::ResponderTexto(QStringLiteral("  obra 2.CAO "));
  ex.RenombrarProyecto();
  EXPECT_EQ(GuionUsuario::Mostrados().front().texto, QStringLiteral("Escriba el nuevo nombre para el Proyecto [OBRA1]"));
  ComprobarProyecto(Datos() + QStringLiteral("obra 2"), f);
  // Its lists, format and kept report go with it; only its audit log stays.
  ComprobarProyecto(Datos() + QStringLiteral("obra 2"), adicionales);
  EXPECT_EQ(Quedan(Datos() + QStringLiteral("OBRA1")), QStringList());
  EXPECT_EQ(prueba::LeerBytes(Datos() + QStringLiteral("OBRA1.LOG")), "bitacora");
  // Nine files leave the old name, but the trash receives four, the number written by
  // CrearProyecto. The five lists and formats reach the new name without leaving an old copy in
  // the trash.
  EXPECT_EQ(EnPapelera().size(), 4);
  const QString log = LogUso();
  EXPECT_TRUE(log.contains(Datos() + QStringLiteral("obra 2")));
  EXPECT_TRUE(log.contains(QStringLiteral("Grabar")));
  EXPECT_TRUE(log.contains(QStringLiteral("Eliminar")));
  // The new store is logged as saved before the old one is logged as deleted. This matches the
  // order that keeps the data whole: the copy must be complete before the original goes.
  EXPECT_LT(log.indexOf(QStringLiteral("Grabar")), log.indexOf(QStringLiteral("Eliminar")));
  EXPECT_EQ(ex.Proyectos(), (QStringList{QStringLiteral("obra 2"), QStringLiteral("OTRA")}));
  EXPECT_TRUE(Temporales(Datos()).isEmpty());
}

TEST_F(ExploradorPrueba, DuplicarDejaElOrigenYNoRegistraNada) {
  const auto f = CrearProyecto(Datos(), QStringLiteral("OBRA1"), QStringLiteral("UNO"));
  Explorador& ex = En(QStringLiteral("OBRA1"));
  GuionUsuario::ResponderTexto(QStringLiteral("OBRA1 (copia)"));
  ex.DuplicarProyecto();
  EXPECT_EQ(GuionUsuario::Mostrados().front().texto,
            QStringLiteral("Escriba el nombre para el Proyecto duplicado de [OBRA1]"));
  ComprobarProyecto(Datos() + QStringLiteral("OBRA1"), f);
  ComprobarProyecto(Datos() + QStringLiteral("OBRA1 (copia)"), f);
  // The log file itself must be missing, which also proves that no other action of this test wrote
  // to it.
  EXPECT_FALSE(QFileInfo::exists(RutaLogUso()));
  EXPECT_EQ(ex.Proyectos().size(), 2);

  // Cancelling the name changes nothing.
  GuionUsuario::ResponderTexto(QString(), false);
  ex.DuplicarProyecto();
  EXPECT_EQ(ex.Proyectos().size(), 2);
}

TEST_F(ExploradorPrueba, UnaCopiaQueFallaAMitadNoDejaRastroYElOrigenQuedaIntacto) {
  const auto f = CrearProyecto(Datos(), QStringLiteral("OBRA1"), QStringLiteral("UNO"));
  // A store file that cannot be read part-way through the copy (reading this file fails).
  ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), Datos() + QStringLiteral("OBRA1.CON")));
  Explorador& ex = En(QStringLiteral("OBRA1"));
  GuionUsuario::ResponderTexto(QStringLiteral("COPIA"));
  ex.DuplicarProyecto();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No se pudo copiar el archivo:\n") + Datos() +
                                     QStringLiteral("OBRA1.CON")));
  // Files copied before the failing one must be taken away again, otherwise half a store would
  // appear in the list as a project. The working files must go as well.
  EXPECT_FALSE(QuedaAlgo(Datos() + QStringLiteral("COPIA")));
  EXPECT_TRUE(Temporales(Datos()).isEmpty());
  ComprobarProyecto(Datos() + QStringLiteral("OBRA1"), f);

  // A rename that cannot copy keeps the old store where it was.
  GuionUsuario::ResponderTexto(QStringLiteral("NUEVO"));
  ex.RenombrarProyecto();
  EXPECT_FALSE(QuedaAlgo(Datos() + QStringLiteral("NUEVO")));
  ComprobarProyecto(Datos() + QStringLiteral("OBRA1"), f);
  // An empty trash and a missing log show that the rename gave up before its second half: the
  // original is neither sent away nor recorded as deleted unless the whole copy worked.
  EXPECT_TRUE(EnPapelera().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(RutaLogUso()));
}

// A name too long for the file system is refused with that cause, not with one about
// disk space or permissions; nothing changes.
TEST_F(ExploradorPrueba, NombreDemasiadoLargoSeRechazaPorSuLargo) {
  const auto f = CrearProyecto(Datos(), QStringLiteral("OBRA1"), QStringLiteral("UNO"));
  Explorador& ex = En(QStringLiteral("OBRA1"));
  // Common Linux file systems allow 255 bytes in a file name; 300 letters pass that even before
  // the extension is added. Every letter is a permitted one, so the length is the one reason to
  // refuse.
  const QString largo = QString(300, u'N');
  GuionUsuario::ResponderTexto(largo);
  ex.RenombrarProyecto();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("El nombre indicado es demasiado largo para un nombre de archivo.")));
  EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("espacio suficiente")));
  ComprobarProyecto(Datos() + QStringLiteral("OBRA1"), f);
  EXPECT_TRUE(EnPapelera().isEmpty());
  EXPECT_TRUE(Temporales(Datos()).isEmpty());
  // The list still holds the old name alone, so the refused rename left neither a new entry nor a
  // gap.
  EXPECT_EQ(ex.Proyectos(), QStringList{QStringLiteral("OBRA1")});
}

TEST_F(ExploradorPrueba, CopiarYCortarParaPegarEnOtraCarpeta) {
  const auto f = CrearProyecto(Datos(), QStringLiteral("OBRA1"), QStringLiteral("UNO"));
  const auto g = CrearProyecto(Datos(), QStringLiteral("OBRA2"), QStringLiteral("DOS"));
  const auto adicionales = CrearAdicionales(Datos() + QStringLiteral("OBRA2"));
  const QString destino = Datos() + QStringLiteral("ARCHIVO/");
  QDir().mkpath(destino);
  Explorador& ex = En(QStringLiteral("OBRA1"));

  // Paste with no mark does nothing; into the same folder it is refused and the mark stays.
  ex.OperacionPegar();
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  ex.OperacionCopiar();
  EXPECT_EQ(ex.TextoMarca(), QStringLiteral("COPIADO: ") + Datos() + QStringLiteral("OBRA1"));
  // This refusal comes without a question, and the mark survives it so that the user can move to
  // another folder and paste there, as the next step does.
  ex.OperacionPegar();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No puede Pegar el Proyecto en la misma carpeta")));
  EXPECT_TRUE(ex.HayMarca());

  // Copy: the source stays, the target is logged as saved.
  ASSERT_TRUE(ex.FijarCarpeta(destino));
  GuionUsuario::Responder(RespSi);
  ex.OperacionPegar();
  ComprobarProyecto(destino + QStringLiteral("OBRA1"), f);
  ComprobarProyecto(Datos() + QStringLiteral("OBRA1"), f);
  // A paste that works uses up the mark, even for a copy; a second paste needs a new Copiar.
  EXPECT_FALSE(ex.HayMarca());
  EXPECT_EQ(ex.Proyectos(), QStringList{QStringLiteral("OBRA1")});

  // The name already there: refused, the mark stays.
  ASSERT_TRUE(ex.FijarCarpeta(Datos()));
  ex.Seleccionar(QStringLiteral("OBRA1"));
  ex.OperacionCopiar();
  ASSERT_TRUE(ex.FijarCarpeta(destino));
  // The same messages were shown earlier in this test, so they are cleared to make sure the
  // refusal comes from this paste.
  GuionUsuario::Limpiar();
  ex.OperacionPegar();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Ya existe un Proyecto con el nombre [OBRA1] en esta carpeta")));
  EXPECT_TRUE(ex.HayMarca());

  // Cut: the files move, the source goes to the trash, both are logged.
  ASSERT_TRUE(ex.FijarCarpeta(Datos()));
  ex.Seleccionar(QStringLiteral("OBRA2"));
  ex.OperacionCortar();
  // "CORTADO: " is nine characters long with its colon and space; the path follows it, as in the
  // copy mark above.
  EXPECT_EQ(ex.TextoMarca().left(9), QStringLiteral("CORTADO: "));
  ASSERT_TRUE(ex.FijarCarpeta(destino));
  GuionUsuario::Limpiar();
  GuionUsuario::Responder(RespSi);
  ex.OperacionPegar();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Desea Pegar el Proyecto [OBRA2] en esta carpeta?")));
  ComprobarProyecto(destino + QStringLiteral("OBRA2"), g);
  ComprobarProyecto(destino + QStringLiteral("OBRA2"), adicionales);
  EXPECT_EQ(Quedan(Datos() + QStringLiteral("OBRA2")), QStringList());
  // The copy made earlier sent nothing to the trash, so these four are the files of OBRA2. As with
  // a rename, its five additional files move without passing through it.
  EXPECT_EQ(EnPapelera().size(), 4);
  // The log names both ends of the move: the new path as saved and the old one as deleted.
  EXPECT_TRUE(LogUso().contains(destino + QStringLiteral("OBRA2")));
  EXPECT_TRUE(LogUso().contains(Datos() + QStringLiteral("OBRA2")));

  // Answering No clears the mark and copies nothing.
  ASSERT_TRUE(ex.FijarCarpeta(Datos()));
  ex.Seleccionar(QStringLiteral("OBRA1"));
  ex.OperacionCortar();
  ASSERT_TRUE(ex.FijarCarpeta(Raiz()));
  // Declining is treated as giving up the whole operation, unlike the two refusals above, where
  // the mark was kept for another try.
  GuionUsuario::Responder(RespNo);
  ex.OperacionPegar();
  EXPECT_FALSE(ex.HayMarca());
  EXPECT_FALSE(QuedaAlgo(Raiz() + QStringLiteral("OBRA1")));
}

TEST_F(ExploradorPrueba, ElProyectoAbiertoOBloqueadoPorOtroNoSeRenombraMueveNiElimina) {
  const auto f = CrearProyecto(Datos(), QStringLiteral("OBRA1"), QStringLiteral("UNO"));
  const auto g = CrearProyecto(Datos(), QStringLiteral("ABIERTA"), QStringLiteral("DOS"));
  const QString destino = Datos() + QStringLiteral("OTRA/");
  QDir().mkpath(destino);
  // The numbered extension marks a user working in the store. Its second line is the computer
  // name, which the refusal must show so that the person at the keyboard knows who holds the
  // store.
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("OBRA1.005"), " 5\r\nOTRO-EQUIPO\r\notro\r\n"));
  // Setting the path is enough for the explorer to take ABIERTA as the open store; nothing is
  // really opened, so its files stay free to compare.
  Almacen().AlmacenActual = Datos() + QStringLiteral("ABIERTA");

  // Refused before anything is asked (strict answers fail the test on any question).
  Explorador& ex = En(QStringLiteral("OBRA1"));
  ex.RenombrarProyecto();
  ex.OperacionEliminar();
  ex.OperacionCortar();
  ASSERT_TRUE(ex.FijarCarpeta(destino));
  // The paste is tried as well because a cut that left a mark could still move the locked store at
  // this point.
  ex.OperacionPegar();
  EXPECT_FALSE(QuedaAlgo(Datos() + QStringLiteral("NUEVO")));
  EXPECT_FALSE(QuedaAlgo(destino + QStringLiteral("OBRA1")));
  ComprobarProyecto(Datos() + QStringLiteral("OBRA1"), f);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("OTRO-EQUIPO")));

  // The store open in the main window: delete, rename and move are refused.
  ASSERT_TRUE(ex.FijarCarpeta(Datos()));
  ex.Seleccionar(QStringLiteral("ABIERTA"));
  GuionUsuario::Limpiar();
  ex.OperacionEliminar();  // refused before any question
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No puede eliminar el Proyecto que está abierto.\n")));
  ex.RenombrarProyecto();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No puede renombrar el Proyecto que está abierto.\n")));
  ex.OperacionCortar();
  ASSERT_TRUE(ex.FijarCarpeta(destino));
  // The message is looked for after both the cut and the paste, so the test holds whichever of the
  // two refuses. What matters is that the files stay and nothing reaches the target.
  ex.OperacionPegar();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No puede mover el Proyecto que está abierto.\n")));
  ComprobarProyecto(Datos() + QStringLiteral("ABIERTA"), g);
  EXPECT_FALSE(QuedaAlgo(destino + QStringLiteral("ABIERTA")));
  EXPECT_TRUE(EnPapelera().isEmpty());

  // A copy of a store another user works in is allowed: it only reads.
  ASSERT_TRUE(ex.FijarCarpeta(Datos()));
  ex.Seleccionar(QStringLiteral("OBRA1"));
  ex.OperacionCopiar();
  ASSERT_TRUE(ex.FijarCarpeta(destino));
  GuionUsuario::Responder(RespSi);
  ex.OperacionPegar();
  // Compares the four store files alone; the .005 file is not in the map and so is not looked at.
  ComprobarProyecto(destino + QStringLiteral("OBRA1"), f);
}

TEST_F(ExploradorPrueba, EliminarPreguntaYEnviaALaPapelera) {
  CrearProyecto(Datos(), QStringLiteral("OBRA1"), QStringLiteral("UNO"));
  // Starts with nothing selected, so the first delete must complain instead of taking the first
  // store in the list.
  Explorador& ex = En(QString());
  ex.OperacionEliminar();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No ha seleccionado un Proyecto")));
  ex.Seleccionar(QStringLiteral("OBRA1"));
  GuionUsuario::Responder(RespNo);
  ex.OperacionEliminar();
  // No leaves the store in place. The next call asks again, as an answer is not remembered.
  EXPECT_TRUE(QuedaAlgo(Datos() + QStringLiteral("OBRA1")));
  GuionUsuario::Responder(RespSi);
  ex.OperacionEliminar();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("En realidad desea eliminar el Proyecto [OBRA1] ?")));
  EXPECT_FALSE(QuedaAlgo(Datos() + QStringLiteral("OBRA1")));
  EXPECT_EQ(EnPapelera().size(), 4);
  EXPECT_TRUE(LogUso().contains(QStringLiteral("Eliminar")));
  EXPECT_TRUE(ex.Proyectos().isEmpty());
  // The selection must go with the store; a name left selected would make the next command act on
  // files that no longer exist.
  EXPECT_TRUE(ex.Seleccion().isEmpty());
}

TEST_F(ExploradorPrueba, SiLaPapeleraRechazaNadaSeBorraParaSiempre) {
  const auto f = CrearProyecto(Datos(), QStringLiteral("OBRA1"), QStringLiteral("UNO"));
  // A trash that cannot be made: its place is taken by a file.
  QDir().mkpath(Raiz() + QStringLiteral("xdg"));
  // A plain file named Trash stops the folder of that name from being made, so the move to the
  // trash fails. The rule under test is that a failed move ends the deletion: the files are not
  // removed directly instead, and the log does not claim they were.
  ASSERT_TRUE(prueba::EscribirBytes(Raiz() + QStringLiteral("xdg/Trash"), "no"));
  Explorador& ex = En(QStringLiteral("OBRA1"));
  GuionUsuario::Responder(RespSi);
  ex.OperacionEliminar();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("a la Papelera de Reciclaje")));
  ComprobarProyecto(Datos() + QStringLiteral("OBRA1"), f);
  EXPECT_FALSE(LogUso().contains(QStringLiteral("Eliminar")));
  EXPECT_EQ(ex.Proyectos(), QStringList{QStringLiteral("OBRA1")});
}

TEST_F(ExploradorPrueba, ElegirDejaLaRutaBaseEnAlmacenElegido) {
  CrearProyecto(Datos(), QStringLiteral("Obra1"), QStringLiteral("UNO"), QStringLiteral("cao"));
  Explorador& ex = En(QString());
  EXPECT_FALSE(ex.ElegirProyecto());
  EXPECT_TRUE(Almacen().AlmacenElegido.isEmpty());
  ex.Seleccionar(QStringLiteral("Obra1"));
  EXPECT_TRUE(ex.ElegirProyecto());
  // The result is the base path without extension, in the case of the name on disk, though the
  // header file was written as "cao".
  EXPECT_EQ(Almacen().AlmacenElegido, Datos() + QStringLiteral("Obra1"));
  // Loading again forgets the choice.
  ex.Cargar();
  EXPECT_TRUE(Almacen().AlmacenElegido.isEmpty());
}

// The list was drawn, then another copy of the program renamed the store: each command on
// it says that the store was not found, asks nothing, writes nothing, and draws the list
// again, where the store shows under its new name.
TEST_F(ExploradorPrueba, CadaOrdenSobreUnProyectoQueOtraCopiaRenombroDiceQueNoEsta) {
  const auto f = CrearProyecto(Datos(), QStringLiteral("OBRA1"), QStringLiteral("UNO"));
  prueba::CopiaQueCambia otra;
  // The helper program renames the files itself, so the explorer gets no notice of the change,
  // just as with another user on a shared folder.
  ASSERT_TRUE(otra.Iniciar());
  struct Orden {
    const char* nombre;
    QString titulo;
    std::function<void(Explorador&)> hacer;
  };
  // Each row pairs a command with the title its message must carry. Información and Elegir use the
  // general program title, while the rest use their own.
  const Orden ordenes[] = {
      {"Información", QStringLiteral("VELMARA"), [](Explorador& e) { e.OperacionInformacion(); }},
      {"Elegir", QStringLiteral("VELMARA"), [](Explorador& e) { EXPECT_FALSE(e.ElegirProyecto()); }},
      {"Renombrar", QStringLiteral("Renombrar Proyecto"), [](Explorador& e) { e.RenombrarProyecto(); }},
      {"Duplicar", QStringLiteral("Duplicar Proyecto"), [](Explorador& e) { e.DuplicarProyecto(); }},
      {"Cortar", QStringLiteral("Cortar Proyecto"), [](Explorador& e) { e.OperacionCortar(); }},
      {"Copiar", QStringLiteral("Copiar Proyecto"), [](Explorador& e) { e.OperacionCopiar(); }},
      {"Eliminar", QStringLiteral("Eliminar Proyecto"), [](Explorador& e) { e.OperacionEliminar(); }},
      {"Backup", QStringLiteral("Copia de Seguridad"), [](Explorador& e) { e.OperacionBackup(); }},
  };
  const QString viejo = Datos() + QStringLiteral("OBRA1"), nuevo = Datos() + QStringLiteral("OBRA2");
  for (const Orden& o : ordenes) {
    SCOPED_TRACE(o.nombre);
    Explorador& ex = En(QStringLiteral("OBRA1"));
    ASSERT_EQ(ex.Proyectos(), QStringList{QStringLiteral("OBRA1")});
    // The answer is the number of files renamed: CAO, ISU, EMP and PFJ make 4. It is checked so
    // that a rename that did nothing cannot let the command pass.
    ASSERT_EQ(otra.Ordenar("RENOMBRAR", {viejo, nuevo}), "4");
    // Taken after the other program's rename, so any difference found later is the work of the
    // command itself.
    const std::string antes = prueba::BytesCarpetas({Datos()});
    const QStringList papelera = EnPapelera();
    GuionUsuario::Limpiar();
    o.hacer(ex);
    // Exactly one box means that the name, confirmation and paste questions were never reached.
    // The count is an ASSERT because the lines below read the first entry.
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, QStringLiteral("No se encontró el Proyecto [") + viejo + u']');
    EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, o.titulo);
    EXPECT_EQ(prueba::BytesCarpetas({Datos()}), antes);
    EXPECT_EQ(EnPapelera(), papelera);
    // The stale entry is replaced at once, and the checks below make sure that no selection, mark
    // or choice still points to the old path.
    EXPECT_EQ(ex.Proyectos(), QStringList{QStringLiteral("OBRA2")});
    EXPECT_TRUE(ex.Seleccion().isEmpty());
    EXPECT_FALSE(ex.HayMarca());
    EXPECT_TRUE(Almacen().AlmacenElegido.isEmpty());
    // Puts the old name back so that the next command starts from the same state. After eight
    // commands, and so sixteen renames, the bytes must still be those first written.
    ASSERT_EQ(otra.Ordenar("RENOMBRAR", {nuevo, viejo}), "4");
  }
  ComprobarProyecto(viejo, f);
  EXPECT_TRUE(otra.Terminar());
}

TEST_F(ExploradorPrueba, InformacionMuestraNombresYCantidades) {
  CrearProyecto(Datos(), QStringLiteral("OBRA1"), QStringLiteral("EDIFICIO ÁLAMO"));
  // A contract file of one whole record and a half: doubtful.
  prueba::EscribirBytes(Datos() + QStringLiteral("OBRA1.CON"), std::string(14014 + 7000, ' '));
  EXPECT_EQ(TextoInformacionProyecto(Datos() + QStringLiteral("OBRA1")),
            QStringLiteral("Obra:  EDIFICIO ÁLAMO\nContratista:  CONSTRUCTORA PEÑA\nPropietario:  PROPIETARIO S.A.\n\n"
                           "2 Insumos \n0 Centros de Costo \n1 Empleados \n0 Proveedores / Contratistas \n1?? Contratos \n\n"
                           " Revisión: VELMARA 1.83"));
  // A header of two lines: empty owner and contractor.
  prueba::EscribirBytes(Datos() + QStringLiteral("CORTA.CAO"), "VELMARA 1.83\r\nCORTA\r\n");
  Explorador& ex = En(QStringLiteral("CORTA"));
  ex.OperacionInformacion();
  ASSERT_FALSE(GuionUsuario::Mostrados().empty());
  // The box is titled with the store's path without extension, which tells apart stores of the
  // same name in different folders.
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, Datos() + QStringLiteral("CORTA"));
  // A store with no record yet, as this program saves a new one: its figures are noughts.
  EXPECT_TRUE(GuionUsuario::UltimoTexto().startsWith(
      QStringLiteral("Obra:  CORTA\nContratista:  \nPropietario:  \n\n0 Insumos \n0 Centros de Costo \n0 Empleados ")));
  // A foreign header of megabytes without a line end gives a box of a few short lines.
  prueba::EscribirBytes(Datos() + QStringLiteral("AJENO.CAO"), std::string(3'000'000, '\0'));
  const QString t = TextoInformacionProyecto(Datos() + QStringLiteral("AJENO"));
  // Both checks matter: the line must be cut even though no line end is found, and the zero bytes
  // must not reach the box.
  EXPECT_LT(t.size(), 1000);
  EXPECT_FALSE(t.contains(QChar(0)));
}

TEST_F(ExploradorPrueba, BackupCreaElZipJuntoAlProyectoYReemplazaElAnterior) {
  const auto f = CrearProyecto(Datos(), QStringLiteral("OBRA1"), QStringLiteral("UNO"));
  prueba::EscribirBytes(Datos() + QStringLiteral("OBRA1.ZIP"), "viejo");
  int llamadas = 0;
  // Wraps the real archiver to count its calls, so the archive is truly written and its contents
  // can be read back below.
  ServiciosExplorador().ComprimirRespaldo = [&](const QString& a, const QStringList& l, const QString& c, QString* d) {
    ++llamadas;
    return ComprimirArchivos(a, l, c, {}, d);
  };
  Explorador& ex = En(QStringLiteral("OBRA1"));
  GuionUsuario::Responder(RespNo);  // declined: nothing
  ex.OperacionBackup();
  EXPECT_EQ(llamadas, 0);
  GuionUsuario::Limpiar();
  // Two answers are queued in the order of the questions: first to make the copy, then to open its
  // folder.
  GuionUsuario::Responder(RespSi);
  GuionUsuario::Responder(RespSi);  // open the folder
  ex.OperacionBackup();
  EXPECT_EQ(llamadas, 1);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Asegúrese de que hay suficiente espacio en  [") + Datos().chopped(1) +
                                     u']'));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Se creó la copia de seguridad: [OBRA1.ZIP]")));
  QStringList miembros;
  QString comentario;
  // The file held the text "viejo" before, so an index that can be read proves it was replaced and
  // not added to.
  ASSERT_EQ(LeerIndiceZip(Datos() + QStringLiteral("OBRA1.ZIP"), &miembros, &comentario), ZipCorrecto);
  miembros.sort();
  // The members are sorted first, as their order in the archive is not part of the rule. The list
  // also shows that the archive does not contain itself, though it has the store's own base name.
  EXPECT_EQ(miembros, (QStringList{QStringLiteral("OBRA1.CAO"), QStringLiteral("OBRA1.EMP"), QStringLiteral("OBRA1.ISU"),
                                   QStringLiteral("OBRA1.PFJ")}));
  EXPECT_EQ(PeticionesEscritorio().size(), 1);
  EXPECT_EQ(PeticionesEscritorio().back(), QUrl::fromLocalFile(Datos().chopped(1)).toString());

  // "Desea abrir la carpeta destino ?" ▸ Sí on a computer where no program shows folders:
  // the user is told, rather than left waiting for a window that never comes.
  struct Escritorio {
    ~Escritorio() { EscritorioGuionAbre(true); }
  } escritorio;
  EscritorioGuionAbre(false);
  GuionUsuario::Limpiar();
  GuionUsuario::Responder(RespSi);
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea abrir la carpeta destino ?"));
  ex.OperacionBackup();
  // The request is counted even when the desktop cannot carry it out, so the total goes from 1 to
  // 2.
  EXPECT_EQ(PeticionesEscritorio().size(), 2);
  EXPECT_EQ(GuionUsuario::UltimoTexto(),
            QStringLiteral("No fue posible abrir la carpeta ") + Datos().chopped(1) + QStringLiteral("\nen este equipo."));
  EscritorioGuionAbre(true);

  // A failed archive says so.
  ServiciosExplorador().ComprimirRespaldo = [](const QString&, const QStringList&, const QString&, QString*) {
    return 3;
  };
  GuionUsuario::Limpiar();
  GuionUsuario::Responder(RespSi);
  ex.OperacionBackup();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Ocurrió un error al intentar crear la copia\nde seguridad.")));
}

TEST_F(ExploradorPrueba, NuevaCarpeta) {
  ex_.Cargar();
  int avisos = 0;
  ex_.AlCambiarCarpetas = [&] { ++avisos; };
  GuionUsuario::ResponderTexto(QStringLiteral("mal&nombre"));
  EXPECT_FALSE(ex_.OperacionCrearCarpeta());
  GuionUsuario::ResponderTexto(QStringLiteral(" Obras 2024 "));
  EXPECT_TRUE(ex_.OperacionCrearCarpeta());
  EXPECT_TRUE(QFileInfo(Datos() + QStringLiteral("Obras 2024")).isDir());
  GuionUsuario::ResponderTexto(QStringLiteral("Obras 2024"));
  EXPECT_FALSE(ex_.OperacionCrearCarpeta());
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Ya existe un carpeta con el nombre: Obras 2024")));
  // Three names are tried and one notice is given: the illegal name and the repeated one change no
  // folder, so they must not make the tree reload. The accepted name was trimmed first.
  EXPECT_EQ(avisos, 1);
}

// ---- The window ---------------------------------------------------------------------------

TEST_F(ExploradorPrueba, VentanaListaElijeConEnterYEscQuitaPrimeroLaMarca) {
  CrearProyecto(Datos(), QStringLiteral("OBRA1"), QStringLiteral("UNO"));
  CrearProyecto(Datos(), QStringLiteral("OBRA2"), QStringLiteral("DOS"));
  CrearProyecto(Datos(), QStringLiteral("OBRA3"), QStringLiteral("TRES"));
  QDir().mkpath(Datos() + QStringLiteral("Archivo"));
  Config().FondoPanel = 14406611;
  VentanaExplorador v;
  v.Cargar();
  v.resize(1000, 640);
  EXPECT_EQ(v.windowTitle(), QStringLiteral("Explorador de Proyectos"));
  EXPECT_EQ(v.File1()->count(), 3);
  EXPECT_EQ(v.Estado()->text(), QStringLiteral("[ ") + Datos().chopped(1) + QStringLiteral(" ] - 3 Proyectos"));
  // Places in the tree are counted from 1, so 2 is the data folder, which DatosDirTree holds at
  // index 1. DirTreeChDir below takes the same numbers.
  EXPECT_EQ(v.Arbol()->Actual(), 2);
  EXPECT_EQ(v.Boton(0)->toolTip(), QStringLiteral(" Renombrar Proyecto [F2] "));
  EXPECT_EQ(v.Boton(1)->x(), 30 + 79);
  EXPECT_EQ(v.Boton(1)->y(), 8);
  const QList<QTreeWidgetItem*> hallados = v.Dir1()->findItems(QStringLiteral("Archivo"), Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(hallados.size(), 1);
  EXPECT_EQ(v.Dir1()->currentItem()->text(0), QStringLiteral("datos"));
  // Activating a folder moves there.
  emit v.Dir1()->itemActivated(hallados.front(), 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(v.Logica().Carpeta(), Datos() + QStringLiteral("Archivo"));
  EXPECT_EQ(v.File1()->count(), 0);
  v.DirTreeChDir(2);
  EXPECT_EQ(v.File1()->count(), 3);

  // Tree keys: Home the desktop, End the last place, Mi PC leaves the lists as they are.
  QTest::keyClick(v.Arbol(), Qt::Key_Home);
  EXPECT_EQ(v.Arbol()->Actual(), 1);
  // Up on the first place stays there and does not wrap round to the last.
  QTest::keyClick(v.Arbol(), Qt::Key_Up);
  EXPECT_EQ(v.Arbol()->Actual(), 1);
  QTest::keyClick(v.Arbol(), Qt::Key_End);
  EXPECT_EQ(v.Arbol()->Actual(), int(v.Arbol()->Entradas().size()));
  // Mi PC is a heading and not a real folder, so the status line shows its name without a project
  // count. Going back to 2 restores a folder for the steps that follow.
  v.DirTreeChDir(3);
  EXPECT_EQ(v.Estado()->text(), QStringLiteral("[ Mi PC ]"));
  v.DirTreeChDir(2);

  // A copy shows the mark; Esc clears it and only then closes.
  v.File1()->setCurrentRow(1);
  QTest::keyClick(v.File1(), Qt::Key_C, Qt::ControlModifier);
  // The window has not been shown yet, and until then isVisible() would be false for every child.
  // isHidden() tells whether the label itself was hidden.
  EXPECT_FALSE(v.Label1()->isHidden());
  EXPECT_EQ(v.Label1()->toolTip(), QStringLiteral("COPIADO: ") + Datos() + QStringLiteral("OBRA2"));
  EXPECT_EQ(v.Logica().TextoMarca(), v.Label1()->toolTip());
  // The window is shown before Esc is pressed, otherwise the check that it stayed open would mean
  // nothing.
  v.show();
  QTest::keyClick(&v, Qt::Key_Escape);
  EXPECT_TRUE(v.Label1()->isHidden());
  EXPECT_TRUE(v.isVisible());

  QTest::keyClick(v.File1(), Qt::Key_Return);
  EXPECT_EQ(v.result(), QDialog::Accepted);
  EXPECT_EQ(Almacen().AlmacenElegido, Datos() + QStringLiteral("OBRA2"));

  // Delete key in the list asks about the selected store.
  v.show();
  GuionUsuario::Limpiar();
  GuionUsuario::Responder(RespNo);
  QTest::keyClick(v.File1(), Qt::Key_Delete);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("[OBRA2]")));
  v.hide();

  // A picture of the window for a look by eye, when asked for.
  const QByteArray captura = qgetenv("VELMARA_CAPTURA_EXPLORADOR");
  if (!captura.isEmpty()) {
    v.Logica().Seleccionar(QStringLiteral("OBRA1"));
    v.Logica().OperacionCortar();
    v.Logica().ActualizarLista();
    v.grab().save(QString::fromLocal8Bit(captura));
  }
}

// The main window's "Administrador de Proyectos": the store chosen in the explorer opens.
class ExploradorEnVentana : public prueba::EntornoPrincipal {
 protected:
  void SetUp() override {
    EntornoPrincipal::SetUp();
    qputenv("XDG_DATA_HOME", (Raiz() + QStringLiteral("xdg")).toUtf8());
    ReiniciarServiciosAlmacen();
    // Replaces the summary with an empty function, so opening a store shows no box that would need
    // an answer. It must follow the reset, which would otherwise undo it. Registering the commands
    // comes last, and the tests then run them by menu name.
    ServiciosAlmacen().MostrarResumenAlmacen = [](int) {};
    RegistrarOrdenesAlmacen();
    RegistrarExplorador();
  }
  void TearDown() override {
    EntornoPrincipal::TearDown();
    ReiniciarServiciosAlmacen();
    qunsetenv("XDG_DATA_HOME");
  }
};

TEST_F(ExploradorEnVentana, ElProyectoElegidoSeAbreEnLaVentanaPrincipal) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  Config().DirectorioDatos = Datos();
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("OBRA"));
  v->EjecutarEntrada(QStringLiteral("mnuGrabar"));
  v->EjecutarEntrada(QStringLiteral("mnuCerrar"));
  // The store is saved and then closed, so the path found at the end can have come from the
  // explorer alone.
  ASSERT_TRUE(Almacen().AlmacenActual.isEmpty());

  bool visto = false;
  // The explorer is modal, so EjecutarEntrada does not return until it closes. A timer of 0 set
  // beforehand fires inside the dialog's own event loop and plays the user there. References to
  // local variables are valid because the test function is still waiting.
  QTimer::singleShot(0, [&] {
    VentanaExplorador* e = ObtenerVentanaExplorador();
    visto = e->isVisible() && e->isModal();
    // The window's list shows file names with their extension, unlike Proyectos(), which gives the
    // bare names.
    const QList<QListWidgetItem*> l = e->File1()->findItems(QStringLiteral("OBRA.CAO"), Qt::MatchExactly);
    if (l.size() == 1) e->File1()->setCurrentItem(l.front());
    QTest::keyClick(e->File1(), Qt::Key_Return);
    // Closes the dialog if Enter did not, so that a failure shows up in the checks below instead
    // of hanging the run.
    if (e->isVisible()) e->reject();
  });
  v->EjecutarEntrada(QStringLiteral("mnuExplorador"));
  EXPECT_TRUE(visto);
  EXPECT_EQ(Almacen().AlmacenActual, Datos() + QStringLiteral("OBRA"));
  EXPECT_FALSE(GuionUsuario::SeMostro(kTextoNoDisponible));
}

// The explorer open, a store in its list, and another copy of the program renames that
// store: "Información" (Ctrl+I) and the choice (Enter) in the window each say that it was
// not found, and nothing opens; "Abrir Almacén" given the old name (as a list drawn
// before shows it) says that the store was not found, and the store open stays open.
TEST_F(ExploradorEnVentana, UnProyectoQueOtraCopiaRenombroNoSeAbreYSeDiceQueNoEsta) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  Config().DirectorioDatos = Datos();
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("OBRA"));
  // This store stays open for the rest of the test; it is the one that must survive the failed
  // attempts to open another.
  v->EjecutarEntrada(QStringLiteral("mnuGrabar"));
  ASSERT_EQ(Almacen().AlmacenActual, Datos() + QStringLiteral("OBRA"));
  const QString viejo = Datos() + QStringLiteral("OBRA1"), nuevo = Datos() + QStringLiteral("OBRA2");
  ASSERT_TRUE(prueba::EscribirBytes(viejo + QStringLiteral(".CAO"), "VELMARA 1.83\r\nUNO\r\nDUENO\r\nCONTRATISTA\r\n"));
  ASSERT_TRUE(prueba::EscribirBytes(viejo + QStringLiteral(".ISU"), std::string(800, 'I')));
  prueba::CopiaQueCambia otra;
  ASSERT_TRUE(otra.Iniciar());
  const QString noEsta = QStringLiteral("No se encontró el Proyecto [") + viejo + u']';

  QStringList lista;
  std::string antes;
  QTimer::singleShot(0, [&] {
    VentanaExplorador* e = ObtenerVentanaExplorador();
    const QList<QListWidgetItem*> l = e->File1()->findItems(QStringLiteral("OBRA1.CAO"), Qt::MatchExactly);
    if (l.size() == 1) e->File1()->setCurrentItem(l.front());
    // The answer is 2 here because this store has just two files, CAO and ISU. The rename happens
    // with the item already selected, so the list on screen is out of date.
    EXPECT_EQ(otra.Ordenar("RENOMBRAR", {viejo, nuevo}), "2");
    antes = prueba::BytesCarpetas({Datos()});
    GuionUsuario::Limpiar();
    QTest::keyClick(e->File1(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(GuionUsuario::UltimoTexto(), noEsta);
    // The names are collected now, after the message, to prove further down that the list was
    // drawn again with the new name.
    for (int i = 0; i < e->File1()->count(); ++i) lista << e->File1()->item(i)->text();
    // The name it had, chosen again before the list is looked at.
    EXPECT_EQ(otra.Ordenar("RENOMBRAR", {nuevo, viejo}), "2");
    // Refreshing while the old name is back on disk puts it in the list again; the rename that
    // follows makes that list stale a second time, now for Enter.
    e->Logica().ActualizarLista();
    const QList<QListWidgetItem*> k = e->File1()->findItems(QStringLiteral("OBRA1.CAO"), Qt::MatchExactly);
    if (k.size() == 1) e->File1()->setCurrentItem(k.front());
    EXPECT_EQ(otra.Ordenar("RENOMBRAR", {viejo, nuevo}), "2");
    GuionUsuario::Limpiar();
    QTest::keyClick(e->File1(), Qt::Key_Return);
    EXPECT_EQ(GuionUsuario::UltimoTexto(), noEsta);
    if (e->isVisible()) e->reject();
  });
  v->EjecutarEntrada(QStringLiteral("mnuExplorador"));
  EXPECT_TRUE(lista.contains(QStringLiteral("OBRA2.CAO")));
  EXPECT_FALSE(lista.contains(QStringLiteral("OBRA1.CAO")));
  EXPECT_EQ(Almacen().AlmacenActual, Datos() + QStringLiteral("OBRA"));
  // The snapshot was taken inside the dialog after the first rename. Renaming there and back again
  // ends with the same names, so it still holds as the expected state.
  EXPECT_EQ(prueba::BytesCarpetas({Datos()}), antes);

  GuionUsuario::Limpiar();
  // Gives the old path by hand, going round the explorer, to show that the open command makes its
  // own check.
  GuionUsuario::ResponderTexto(viejo);
  v->EjecutarEntrada(QStringLiteral("mnuAbrir"));
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No se encontró el almacén ") + viejo);
  // A missing store must be reported as not found, not as a file that cannot be opened, which
  // would send the user looking for a different cause.
  EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("No se puede abrir el archivo")));
  // The check for the store must come before the current one is closed, or a wrong name would
  // leave the user with nothing open.
  EXPECT_EQ(Almacen().AlmacenActual, Datos() + QStringLiteral("OBRA"));
  EXPECT_EQ(prueba::BytesCarpetas({Datos()}), antes);
  EXPECT_TRUE(otra.Terminar());
}

}  // namespace
}  // namespace velmara
