/*
 * Exercises the file helpers on real files: text lines, whole-file replacement, permissions,
 * fixed-length records, saved window positions, tips and the trash. The usual path through a test
 * is to write known bytes under the folder given by Datos(), call one helper, then compare its
 * result, the bytes left on disk and the messages that GuionUsuario recorded. Failures are
 * provoked for real, by a folder without write permission, a file-size limit or a plain file
 * standing where a folder should go. The helpers share state that outlives a call, such as budget
 * paths, window states and progress history, so the fixtures reset it around each test. The trash
 * tests also redirect an environment variable, which has to be put back afterwards.
 */
#include "kernel/archivos.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>

#include <unistd.h>

#include "kernel/almacen.h"
#include "kernel/avance.h"
#include "kernel/estado_ventanas.h"
#include "kernel/rutas_presupuesto.h"
#include "platform/archivos_trabajo.h"
#include "platform/carpetas.h"
#include "platform/mensajes.h"
#include "platform/reloj.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

// The base environment is set up first and torn down last, so the resets run while it is in place.
// Progress and budget paths are reset on both sides, so a test that links a budget or drives the
// progress window leaves nothing to the next one.
class Archivos : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    ReiniciarArchivos();
    ReiniciarEstadoVentanas();
    ReiniciarAvance();
    ReiniciarRutasPresupuesto();
  }
  void TearDown() override {
    ReiniciarAvance();
    ReiniciarRutasPresupuesto();
    prueba::EntornoPrueba::TearDown();
  }
};

// Records of 6 bytes: a digit, a mark at 2, then "abc" and the digit again.
std::string Registro(char n, bool marcado) { return std::string{n, marcado ? '*' : ' ', 'a', 'b', 'c', n}; }

// The reader takes CRLF, a bare LF and a last line with no ending at all; the writer ends each
// line with CRLF. The 13 bytes read here therefore come back as 16, and a read followed by a write
// is not byte-neutral.
TEST_F(Archivos, LineasDeTextoConCualquierFinDeLinea) {
  const QString r = Datos() + QStringLiteral("T.DAT");
  ASSERT_TRUE(prueba::EscribirBytes(r, "uno\r\ndos\ntres"));
  std::vector<std::string> l;
  ASSERT_TRUE(LeerLineasTexto(r, &l));
  EXPECT_EQ(l, (std::vector<std::string>{"uno", "dos", "tres"}));
  ASSERT_TRUE(GrabarLineasTexto(r, l));
  EXPECT_EQ(prueba::LeerBytes(r), "uno\r\ndos\r\ntres\r\n");
  EXPECT_FALSE(LeerLineasTexto(Datos() + QStringLiteral("NO.DAT"), &l));
}

TEST_F(Archivos, ExistenciaComodinesYNombresSinCaso) {
  const QString r = Datos() + QStringLiteral("OBRA.isu");
  ASSERT_TRUE(prueba::EscribirBytes(r, "x"));
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral(".oculto"), "x"));
  EXPECT_TRUE(ExisteArchivo(r));
  EXPECT_TRUE(ExisteArchivo(Datos() + QStringLiteral("OBRA.*")));
  // A name that begins with a point is hidden and does not count as existing, even when asked for
  // by its exact path. A folder does not count as a file either.
  EXPECT_FALSE(ExisteArchivo(Datos() + QStringLiteral(".oculto")));
  EXPECT_FALSE(ExisteArchivo(Datos()));
  // The answer is the spelling found on disk, OBRA.isu, and not the one asked for, so the result
  // can be opened on a file system that tells case apart.
  EXPECT_EQ(ResolverNombre(Datos() + QStringLiteral("OBRA.ISU")), r);
  EXPECT_TRUE(BorrarArchivo(r));
  EXPECT_FALSE(ExisteArchivo(r));
  // QuitarExtension does not stop at the folder separator: with no extension in the name, the
  // point of the folder is the one cut and "/a.b/OBRA" shrinks to "/a". It suits only paths known
  // to have an extension or no other point; QuitarExtensionNombre covers the rest.
  EXPECT_EQ(QuitarExtension(QStringLiteral("/a.b/OBRA")), QStringLiteral("/a"));
  EXPECT_EQ(CarpetaDeRuta(QStringLiteral("/x/y/OBRA.CAO")), QStringLiteral("/x/y/"));
}

TEST_F(Archivos, FechasCarpetasYArchivosDeSoloLectura) {
  const QString r = Datos() + QStringLiteral("OBRA.ISU");
  // A missing file gives an empty stamp, not an error.
  EXPECT_EQ(ObtenerFechaArchivo(r), QString());
  ASSERT_TRUE(prueba::EscribirBytes(r, "x"));
  {
    QFile f(r);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // QFile sets a file time only on an open file, hence the block: it also closes the file before
    // its date is read. The moment is local time with one-digit values in it, so the stamp must
    // pad them: 23:05:09 becomes 230509.
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 2, 29), QTime(23, 5, 9)), QFileDevice::FileModificationTime));
  }
  EXPECT_EQ(ObtenerFechaArchivo(r), QStringLiteral("20240229230509"));
  QFile::setPermissions(r, QFile::ReadOwner);
  EXPECT_TRUE(ExisteArchivo(r)) << "a read-only file is a normal file";
  QFile::setPermissions(r, QFile::ReadOwner | QFile::WriteOwner);

  // An empty or blank path counts as an existing folder. This fits CarpetaDeRuta, which gives an
  // empty folder for a bare name such as B.TXT, so the folder of a bare name passes the check.
  EXPECT_TRUE(ExisteCarpeta(QString()));
  EXPECT_TRUE(ExisteCarpeta(QStringLiteral("   ")));
  EXPECT_TRUE(ExisteCarpeta(Datos()));
  // cleanPath drops the final slash, so a folder is recognised with and without it.
  EXPECT_TRUE(ExisteCarpeta(QDir::cleanPath(Datos())));
  EXPECT_FALSE(ExisteCarpeta(Datos() + QStringLiteral("nada/")));
  EXPECT_EQ(CarpetaDeRuta(QStringLiteral("B.TXT")), QString());
  EXPECT_EQ(QuitarExtension(QStringLiteral("/a/OBRA.ISU")), QStringLiteral("/a/OBRA"));
  EXPECT_EQ(QuitarExtension(QStringLiteral("OBRA")), QStringLiteral("OBRA"));
}

// Paths that may have no extension (a linked budget's base, a logo, a chosen file) keep a
// point of a folder name.
TEST_F(Archivos, QuitarExtensionNombreSoloMiraElNombreDelArchivo) {
  // Only a point after the last separator counts, with "/" and "\" both taken as separators, and
  // only the last such point is cut: PRES.v2.ZLT loses .ZLT and keeps .v2. A path that ends in a
  // separator has no file name and comes back whole.
  const struct {
    const char* ruta;
    const char* esperada;
  } casos[] = {
      {"/home/j.perez/PRES", "/home/j.perez/PRES"},
      {"/home/j.perez/PRES.ZLT", "/home/j.perez/PRES"},
      {"/obras.2024/PRES.v2.ZLT", "/obras.2024/PRES.v2"},
      {"C:\\DAT.V2\\OBRA", "C:\\DAT.V2\\OBRA"},
      {"OBRA.ISU", "OBRA"},
      {"OBRA", "OBRA"},
      {"/a.b/", "/a.b/"},
      {"", ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(QuitarExtensionNombre(QString::fromUtf8(c.ruta)), QString::fromUtf8(c.esperada)) << c.ruta;
}

TEST_F(Archivos, CrearCarpetasCreaCadaNivelOAvisaDelFallo) {
  const QString honda = Datos() + QStringLiteral("uno/dos/tres");
  EXPECT_TRUE(CrearCarpetas(honda));
  EXPECT_TRUE(QFileInfo(honda).isDir());
  EXPECT_TRUE(CrearCarpetas(honda));  // already there
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());

  // A file stands where a folder level should go: no user can create it.
  const QString archivo = Datos() + QStringLiteral("ocupado");
  ASSERT_TRUE(prueba::EscribirBytes(archivo, "x"));
  // The message names the whole path asked for, not the level that could not be made, and the file
  // in the way must survive the attempt.
  EXPECT_FALSE(CrearCarpetas(archivo + QStringLiteral("/sub")));
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto,
            QStringLiteral("Error al tratar de crear el Directorio ") + archivo +
                QStringLiteral("/sub en el disco de destino."));
  EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Instalación suite TAVIRO"));
  EXPECT_EQ(GuionUsuario::Mostrados()[0].estilo, Msg::Exclamacion);
  EXPECT_EQ(prueba::LeerBytes(archivo), "x");
}

TEST_F(Archivos, UnaGrabacionFallidaDejaElArchivoAnterior) {
  const QString carpeta = Datos() + QStringLiteral("solo_lectura/");
  ASSERT_TRUE(CrearCarpetas(carpeta));
  const QString r = carpeta + QStringLiteral("A.DAT");
  ASSERT_TRUE(GrabarArchivoCompleto(r, "viejo"));
  {
    // Replacing a file needs a new name in its folder, so a folder that refuses writing is enough
    // to make the save fail. The guard lives only inside this block, which leaves the folder
    // normal again for what follows.
    prueba::SinEscritura guardia(Raiz(), carpeta);
    // Root is not held back by permission bits, so the test first makes sure that the refusal
    // really works; otherwise the expected failure below would prove nothing.
    ASSERT_TRUE(guardia.Vale()) << "the folder is still writable";
    EXPECT_FALSE(GrabarArchivoCompleto(r, "nuevo"));
  }
  EXPECT_EQ(prueba::LeerBytes(r), "viejo");
}

// A full disk (here a file-size limit) cuts a write short: the whole replacement fails,
// the old file stays byte for byte and nothing is left beside it. A work file, replaced
// without waiting for the disk, is checked the same way.
TEST_F(Archivos, UnDiscoLlenoNoDejaUnArchivoCortado) {
  const QString r = Datos() + QStringLiteral("A.DAT");
  for (const bool sincronizar : {true, false}) {
    SCOPED_TRACE(sincronizar ? "synced" : "work file");
    ASSERT_TRUE(GrabarArchivoCompleto(r, std::string(3000, 'v')));
    const QStringList antes = QDir(Datos()).entryList(QDir::Files);
    // The chain stops at the first step that fails, and without Confirmar the old file must stay.
    // The replacement object is destroyed when the lambda returns, so the folder listing compared
    // below is taken after it has cleaned up. SinSincronizar comes before anything is written.
    const auto grabar = [&](const std::string& bytes) {
      ReemplazoArchivo f(r);
      if (!sincronizar) f.SinSincronizar();
      return f.Abierto() && f.Escribir(bytes) && f.Confirmar();
    };
    // The limit of 4000 bytes lies above the 3000 of the old file and below the 9000 of the new
    // one, so the write starts well and breaks midway.
    const bool ok = prueba::ConDiscoLleno(4000, [&] { return grabar(std::string(9000, 'n')); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(prueba::LeerBytes(r), std::string(3000, 'v'));
    EXPECT_EQ(QDir(Datos()).entryList(QDir::Files), antes);
    // With the limit lifted the same steps succeed, which shows that the limit alone caused the
    // failure and that the failed attempt left nothing that blocks a later one.
    ASSERT_TRUE(grabar(std::string(3500, 'n')));
    EXPECT_EQ(prueba::LeerBytes(r), std::string(3500, 'n'));
  }
}

// A rewritten file keeps its permission bits; a new one gets the usual ones.
TEST_F(Archivos, LaGrabacionConservaLosPermisos) {
  const QString r = Datos() + QStringLiteral("A.DAT");
  ASSERT_TRUE(GrabarArchivoCompleto(r, "uno"));
  // The umask can be read only by setting it, so it is set to 0 and put back at once.
  const mode_t mascara = ::umask(0);
  ::umask(mascara);
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(r).constData(), &st), 0);
  // A new file gets 0666 less the umask: with a umask of 022 that is 0644.
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mascara);
  // 0640 differs from what a new file gets under a common umask such as 022, so bits that were not
  // carried over to the replacement would show.
  ASSERT_EQ(::chmod(QFile::encodeName(r).constData(), 0640), 0);
  ASSERT_TRUE(GrabarArchivoCompleto(r, "dos"));
  ASSERT_EQ(::stat(QFile::encodeName(r).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Beside a store a file made or rewritten whole takes the read and write bits of its
// store's header (found without regard to case, the longest name first; a dated backup
// is its store's), whatever the umask; a file of no store in that folder takes the bits
// every header there gives, and its owner's; elsewhere the rule above holds.
TEST_F(Archivos, JuntoAUnAlmacenLosPermisosDeSuCabecera) {
  // Under this umask an ordinary new file would be 0600, so any group bit seen below can come only
  // from the rule for stores.
  const mode_t mascara = ::umask(077);
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("OBRA.CAO"), "VELMARA 1.83\r\n"));
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("OBRA.DOS.cao"), "VELMARA 1.83\r\n"));
  ASSERT_EQ(::chmod(QFile::encodeName(Datos() + QStringLiteral("OBRA.CAO")).constData(), 0664), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(Datos() + QStringLiteral("OBRA.DOS.cao")).constData(), 0640), 0);
  struct Caso {
    const char* nombre;
    unsigned modo;
  };
  // OBRA.DOS.SDA fits both headers and takes 0640 from the longer name. OBRAS.SDA merely begins
  // like OBRA and belongs to no store, as OTRA.ISU does; both get the bits common to the two
  // headers, 0664 and 0640, which is 0640.
  for (const Caso& c : {Caso{"OBRA.ISU", 0664}, Caso{"OBRA.DOS.SDA", 0640}, Caso{"obra.log", 0664},
                        Caso{"OBRA_20261216.ZIP", 0664}, Caso{"OBRA.DOS_20261216.ZIP", 0640}, Caso{"OBRAS.SDA", 0640},
                        Caso{"OTRA.ISU", 0640}}) {
    SCOPED_TRACE(c.nombre);
    const QString r = Datos() + QLatin1String(c.nombre);
    // The zero stands for a file not yet made and skips the chmod. The second round starts from
    // 0600, which the usual rule of keeping a file's own bits would preserve; beside a store the
    // header's bits must win.
    for (const mode_t antes : {mode_t(0), mode_t(0600)}) {  // made new, then rewritten over a private one
      if (antes) ASSERT_EQ(::chmod(QFile::encodeName(r).constData(), antes), 0);
      ASSERT_TRUE(GrabarArchivoCompleto(r, "uno"));
      struct stat st {};
      ASSERT_EQ(::stat(QFile::encodeName(r).constData(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, c.modo) << std::oct << (st.st_mode & 0777);
    }
  }
  // Appended to, as a log is, and made by exclusive create, as a lock is.
  const QString bitacora = Datos() + QStringLiteral("OBRA.DOS.LOG");
  // The log does not exist yet, so appending also creates it; what is appended does not matter
  // here, only the bits the new file gets.
  ASSERT_TRUE(AnexarArchivo(bitacora, Datos() + QStringLiteral("OBRA.CAO")));
  // The name is a template: the call replaces the X's in place, so afterwards the array holds the
  // real path, which is the one examined below. The caller owns the descriptor and closes it.
  QByteArray unico = QFile::encodeName(Datos() + QStringLiteral("OBRA.~twXXXXXX"));
  const int fd = CrearArchivoUnico(&unico);
  ASSERT_GE(fd, 0);
  ::close(fd);
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(bitacora).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  ASSERT_EQ(::stat(unico.constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0664u);
  ::umask(mascara);
}

TEST_F(Archivos, MoverMarcadosLosPoneDelanteDelDestinoConservandoElOrden) {
  const QString r = Datos() + QStringLiteral("M.DAT");
  std::string original;
  // Records 2 and 5 carry the mark, with unmarked ones before, between and after them, so a change
  // of order within either group would show.
  for (char n = '1'; n <= '6'; ++n) original += Registro(n, n == '2' || n == '5');
  ASSERT_TRUE(prueba::EscribirBytes(r, original + "xy"));  // a cut last record stays at the end

  // Records are 6 bytes long, the mark is at character 2 and the destination is record 4 as
  // numbered before the move. Taking 2 and 5 out and putting them before 4 gives 1 3 2 5 4 6, with
  // the cut "xy" still last.
  ASSERT_TRUE(MoverMarcados(r, 6, 2, 4, true));
  EXPECT_EQ(prueba::LeerBytes(r), Registro('1', false) + Registro('3', false) + Registro('2', true) +
                                      Registro('5', true) + Registro('4', false) + Registro('6', false) + "xy");
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  // No work file is left beside it.
  EXPECT_EQ(QDir(Datos()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("M.DAT")});

  // Past the end: the marked records go last.
  ASSERT_TRUE(MoverMarcados(r, 6, 2, 99, true));
  // The marks survive the first move, so the second call finds the same two records. The four
  // unmarked ones fill 4 x 6 = 24 bytes, and the marked pair takes the next 12, still ahead of
  // "xy".
  EXPECT_EQ(prueba::LeerBytes(r).substr(24, 12), Registro('2', true) + Registro('5', true));
}

TEST_F(Archivos, MoverMarcadosSinMarcasAvisaYNoTocaElArchivo) {
  const QString r = Datos() + QStringLiteral("M.DAT");
  const std::string original = Registro('1', false) + Registro('2', false);
  ASSERT_TRUE(prueba::EscribirBytes(r, original));
  EXPECT_FALSE(MoverMarcados(r, 6, 2, 1, true));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No hay registros marcados")));
  EXPECT_EQ(prueba::LeerBytes(r), original);

  GuionUsuario::Limpiar();
  // A missing file is answered like one without marks, and asking must not create it.
  EXPECT_FALSE(MoverMarcados(Datos() + QStringLiteral("NO.DAT"), 6, 2, 1, true));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No hay registros marcados")));
  EXPECT_FALSE(ExisteArchivo(Datos() + QStringLiteral("NO.DAT")));
}

TEST_F(Archivos, MoverMarcadosEnCarpetaSoloLecturaDejaElArchivoEntero) {
  const QString carpeta = Datos() + QStringLiteral("ro/");
  CrearCarpetas(carpeta);
  const QString r = carpeta + QStringLiteral("M.DAT");
  // Record 2 is marked so that the call gets past the notice about missing marks and fails at the
  // writing itself, as the message checked below shows.
  const std::string original = Registro('1', false) + Registro('2', true);
  ASSERT_TRUE(prueba::EscribirBytes(r, original));
  // The file itself may be written by the user the guard becomes: only the folder stops it.
  ASSERT_TRUE(QFile::setPermissions(r, QFileDevice::Permissions(0x6666)));
  {
    prueba::SinEscritura guardia(Raiz(), carpeta);
    ASSERT_TRUE(guardia.Vale()) << "the folder is still writable";
    EXPECT_FALSE(MoverMarcados(r, 6, 2, 1, true));
  }
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No fue posible grabar el archivo ")));
  EXPECT_EQ(prueba::LeerBytes(r), original);
}

TEST_F(Archivos, ConsolidarSumaPorClaveYDejaElOrigenOrdenado) {
  // Record of 8: key at 1/2, a sum field at 3/4, a text at 7/2.
  const QString origen = Datos() + QStringLiteral("C.DAT");
  const QString destino = Datos() + QStringLiteral("D.DAT");
  // The key "A " appears twice, with "a " between the two in the sorted order, and one record is
  // entirely blank. This sets the sorting rule, which ignores case, against the grouping rule,
  // which does not.
  ASSERT_TRUE(prueba::EscribirBytes(origen, std::string("A 2   x1") + "B 5   x2" + "        " + "a 1.5 x4" +
                                                "A 3   x3"));
  ASSERT_TRUE(prueba::EscribirBytes(destino, "viejo contenido"));

  // The lists pair up as start and width: the key starts at 1 and is 2 wide, the field to add
  // starts at 3 and is 4 wide.
  ASSERT_TRUE(ConsolidarRegistros(origen, destino, 8, {1}, {2}, {3}, {4}, true));
  // Keys sort without regard to case but group exactly; the blank record left the source.
  EXPECT_EQ(prueba::LeerBytes(origen), std::string("A 2   x1") + "a 1.5 x4" + "A 3   x3" + "B 5   x2");
  // The sort keeps the original order of equal keys, so "a " lands between the two "A " records.
  // Only neighbours with exactly the same key are added together, so 2 and 3 stay apart here.
  EXPECT_EQ(prueba::LeerBytes(destino), std::string("A 2   x1") + "a 1.5 x4" + "A 3   x3" + "B 5   x2");

  ASSERT_TRUE(prueba::EscribirBytes(origen, std::string("A 2   x1") + "B 5   x2" + "A 3   x3" + "A 0.25x4"));
  ASSERT_TRUE(ConsolidarRegistros(origen, destino, 8, {1}, {2}, {3}, {4}, true));
  // The three "A " records are now neighbours: 2 + 3 + 0.25 = 5.25, which just fills the 4
  // characters. The text outside the key and the sum, x1, comes from the first record of the
  // group.
  EXPECT_EQ(prueba::LeerBytes(destino), std::string("A 5.25x1") + "B 5   x2");
  // The source is sorted but keeps its single records; only the destination holds sums.
  EXPECT_EQ(prueba::LeerBytes(origen), std::string("A 2   x1") + "A 3   x3" + "A 0.25x4" + "B 5   x2");

  // Both tasks drove the progress window and closed it.
  const HistorialAvance& h = AvanceRegistrado();
  EXPECT_TRUE(h.Captions.contains(QStringLiteral("Ordenando Bloques")));
  EXPECT_TRUE(h.Captions.contains(QStringLiteral(" Análisis Reales")));
  EXPECT_TRUE(h.Titulos.contains(QStringLiteral("Consolidando Consumos... ")));
  EXPECT_EQ(h.Avances.back(), 100);
  EXPECT_FALSE(AvanceAbierto());
}

TEST_F(Archivos, ConsolidarUnOrigenVacioOAusenteDaUnDestinoVacio) {
  const QString origen = Datos() + QStringLiteral("C.DAT");
  const QString destino = Datos() + QStringLiteral("D.DAT");
  ASSERT_TRUE(prueba::EscribirBytes(destino, "viejo"));
  // A missing source is a success with nothing to add: the old destination is emptied rather than
  // kept, and the source is not created.
  ASSERT_TRUE(ConsolidarRegistros(origen, destino, 8, {1}, {2}, {3}, {4}, false));
  EXPECT_TRUE(QFileInfo(destino).isFile());
  EXPECT_EQ(prueba::LeerBytes(destino), "");
  EXPECT_FALSE(QFileInfo::exists(origen));

  ASSERT_TRUE(prueba::EscribirBytes(origen, ""));
  ASSERT_TRUE(ConsolidarRegistros(origen, destino, 8, {1}, {2}, {3}, {4}, false));
  EXPECT_EQ(prueba::LeerBytes(destino), "");
}

TEST_F(Archivos, ConsolidarConClaveDemasiadoLargaNoTocaNada) {
  const QString origen = Datos() + QStringLiteral("C.DAT");
  const QString destino = Datos() + QStringLiteral("D.DAT");
  // The records B1 and A2 are out of order on purpose. Had the source been sorted before the
  // refusal, it would read A2B1.
  ASSERT_TRUE(prueba::EscribirBytes(origen, "B1A2"));
  ASSERT_TRUE(prueba::EscribirBytes(destino, "viejo"));
  // The two key parts add up to 1000 + 25 = 1025 characters, which is refused with a message
  // before either file is changed.
  EXPECT_FALSE(ConsolidarRegistros(origen, destino, 2, {1, 1}, {1000, 25}, {2}, {1}, false));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Imposible procesar la información")));
  EXPECT_EQ(prueba::LeerBytes(origen), "B1A2");
  EXPECT_EQ(prueba::LeerBytes(destino), "viejo");
}

TEST_F(Archivos, InsertarCopiaRegistro) {
  struct Caso {
    int posicion, origen;
    std::string esperado;
  } casos[] = {
      {2, 0, "11222233"},  // the gap keeps the record that was there
      {2, 1, "11112233"},
      {2, 4, "11332233"},  // record 4 after the move is the old record 3
      {4, 1, "11223311"},  // at the end
      {4, 0, "112233  "},
      {9, 2, "11223322"},  // past the end: at the end
  };
  const QString r = Datos() + QStringLiteral("I.DAT");
  for (const Caso& c : casos) {
    ASSERT_TRUE(prueba::EscribirBytes(r, "112233"));
    // A gap is opened at the position first and the origin is read afterwards, so origins after
    // the gap are numbered one higher: with position 2, origin 4 is the old record 3. Origin 0
    // copies nothing: inside the file the gap keeps its old content, at the end the new record is
    // blank.
    ASSERT_TRUE(InsertarCopiaRegistro(r, 2, c.posicion, c.origen));
    EXPECT_EQ(prueba::LeerBytes(r), c.esperado) << c.posicion << " " << c.origen;
  }
}

TEST_F(Archivos, DesplazarCodigosSoloSobreElUmbral) {
  const QString r = Datos() + QStringLiteral("K.DAT");
  ASSERT_TRUE(prueba::EscribirBytes(r, "000000005A" "000000010B" "000000099C" "ABCDEFGHID"));
  // Code 5 lies below the threshold and stays, while 10 becomes 110 and 99 becomes 199, again
  // padded with zeros to nine digits. A code that is not a number is left as it is.
  ASSERT_TRUE(DesplazarCodigos(r, 10, 9, 100));
  EXPECT_EQ(prueba::LeerBytes(r), "000000005A" "000000110B" "000000199C" "ABCDEFGHID");
}

TEST_F(Archivos, LeerRegistroPresupuestoDeTapYTit) {
  const QString tap = Datos() + QStringLiteral("P.TAP");
  const QString tit = Datos() + QStringLiteral("P.TIT");
  std::string r1(2048, 'a'), r2(2048, 'b');
  // A tab and a zero byte stand for the control characters that must come back as spaces, with the
  // record keeping its 2048 characters.
  r2[0] = '\t';
  r2[10] = '\0';
  ASSERT_TRUE(prueba::EscribirBytes(tap, r1 + r2));
  ASSERT_TRUE(prueba::EscribirBytes(tit, std::string(2048, 't')));
  // With no path set the reader gives a full blank record instead of failing, and a record number
  // past the end gets the same below, so callers can cut fields out of the result without checking
  // its length.
  EXPECT_EQ(LeerRegistroPresupuesto(1, false), std::string(2048, ' ')) << "no budget linked yet";
  RutasPresupuesto().RutaPresupuestoTAP = tap;
  RutasPresupuesto().RutaPresupuestoTIT = tit;
  std::string esperado = r2;
  esperado[0] = esperado[10] = ' ';
  // Records are numbered from 1, so number 2 starts at byte 2048. The second argument picks the
  // file: false reads the TAP, true the TIT.
  EXPECT_EQ(LeerRegistroPresupuesto(2, false), esperado);
  EXPECT_EQ(LeerRegistroPresupuesto(1, true), std::string(2048, 't'));
  EXPECT_EQ(LeerRegistroPresupuesto(3, false), std::string(2048, ' '));
}

TEST_F(Archivos, UltimasPosicionesIdaYVuelta) {
  EXPECT_FALSE(GrabarUltimasPosiciones()) << "an untitled store keeps no file";
  Almacen().AlmacenActual = Datos() + QStringLiteral("OBRA");
  // The three probes are the first window, the only one with a fifth value, and the last one; a
  // slip in the line layout would move at least one of them.
  EstadoVentanas()[1].RegistroActual = 250;
  EstadoVentanas()[5].QuintoValor = 7;
  EstadoVentanas()[17].LineaActual = -3;
  ASSERT_TRUE(GrabarUltimasPosiciones());
  const QString ruta = Datos() + QStringLiteral("OBRA.LMD");
  std::vector<std::string> l;
  ASSERT_TRUE(LeerLineasTexto(ruta, &l));
  // Seventeen windows of 4 lines each, plus the fifth value of window 5, make 17 x 4 + 1 = 69.
  // Window 5 starts at line index 4 x 4 = 16, and its extra line at 20 pushes window 6 to 21 and
  // window 17 to 65, whose fourth line is 68.
  ASSERT_EQ(l.size(), 69u);
  // Numbers that are not negative carry a leading space where the minus sign would go, so 0 is "
  // 0" but -3 is "-3".
  EXPECT_EQ(l[0], " 0");    // insumos: view 0
  EXPECT_EQ(l[2], " 250");  // its current record
  EXPECT_EQ(l[16], " 2");   // contracts: view 2 ...
  EXPECT_EQ(l[20], " 7");   // ... and their fifth value
  EXPECT_EQ(l[21], " 0");   // entry accounts begin right after it
  EXPECT_EQ(l[37], " 2");   // the document windows open in view 2
  EXPECT_EQ(l[68], "-3");

  // The states go back to their defaults first, so the values checked next can come only from the
  // file.
  ReiniciarEstadoVentanas();
  ASSERT_TRUE(LeerUltimasPosiciones());
  EXPECT_EQ(EstadoVentanas()[1].RegistroActual, 250);
  EXPECT_EQ(EstadoVentanas()[5].QuintoValor, 7);
  EXPECT_EQ(EstadoVentanas()[17].LineaActual, -3);

  // A damaged file changes nothing.
  l.pop_back();
  ASSERT_TRUE(GrabarLineasTexto(ruta, l));
  ReiniciarEstadoVentanas();
  // A file with 68 lines is refused for its length, and below one with 69 lines for a last line
  // that is not a number.
  EXPECT_FALSE(LeerUltimasPosiciones());
  l.push_back("x");
  ASSERT_TRUE(GrabarLineasTexto(ruta, l));
  EXPECT_FALSE(LeerUltimasPosiciones());
  // Window 1 still has its default of 1, although its own line with 250 is sound: the file is
  // checked to its end before any value is applied.
  EXPECT_EQ(EstadoVentanas()[1].RegistroActual, 1);
}

TEST_F(Archivos, PistasEnParesDeLineas) {
  // The program folder comes seeded with the shipped tips: start from none.
  QFile::remove(CarpetaPrograma() + QStringLiteral("PISTAS.DAT"));
  CargarPistas();
  EXPECT_EQ(NumeroPistas(), 0);
  ASSERT_TRUE(prueba::EscribirBytes(Programa() + QStringLiteral("PISTAS.DAT"),
                                    "Atajos\r\nF9 abre la calculadora.|Esc cierra.\r\nSin texto\r\n"));
  // Lines go in pairs, title then text, and "|" in the text becomes a line break. The last title
  // has no line after it and still makes a tip, with an empty text.
  CargarPistas();
  ASSERT_EQ(NumeroPistas(), 2);
  EXPECT_EQ(TablaPistas()[0].Titulo, QStringLiteral("Atajos"));
  EXPECT_EQ(TablaPistas()[0].Texto, QStringLiteral("F9 abre la calculadora.\nEsc cierra."));
  EXPECT_EQ(TablaPistas()[1].Titulo, QStringLiteral("Sin texto"));
  EXPECT_EQ(TablaPistas()[1].Texto, QString());
  // A file that disappears leaves the tips loaded.
  ASSERT_TRUE(BorrarArchivo(Programa() + QStringLiteral("PISTAS.DAT")));
  CargarPistas();
  EXPECT_EQ(NumeroPistas(), 2);
}

TEST_F(Archivos, CarpetaTemporalYAnexar) {
  ASSERT_TRUE(CrearCarpetaTemporal(Programa()));
  EXPECT_EQ(CarpetaTemporal(), Programa() + QStringLiteral("Temp/"));
  EXPECT_TRUE(ExisteCarpeta(CarpetaTemporal()));
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("archivo"), "x"));
  // A plain file bears the name given as the parent folder, so the temporary folder cannot be made
  // below it and the call reports failure.
  EXPECT_FALSE(CrearCarpetaTemporal(Datos() + QStringLiteral("archivo/")));

  const QString a = Datos() + QStringLiteral("A.DAT"), b = Datos() + QStringLiteral("B.DAT");
  ASSERT_TRUE(prueba::EscribirBytes(a, "uno"));
  // The length is given because a plain literal would end at the zero byte. Appending must carry
  // that byte over: 3 + 4 = 7 bytes.
  ASSERT_TRUE(prueba::EscribirBytes(b, std::string("dos\0", 4)));
  ASSERT_TRUE(AnexarArchivo(a, b));
  EXPECT_EQ(prueba::LeerBytes(a), std::string("unodos\0", 7));
  // A missing source fails and leaves the target at its 7 bytes, while a missing target is
  // created.
  EXPECT_FALSE(AnexarArchivo(a, Datos() + QStringLiteral("NO.DAT")));
  EXPECT_EQ(prueba::LeerBytes(a).size(), 7u);
  ASSERT_TRUE(AnexarArchivo(Datos() + QStringLiteral("NUEVO.DAT"), b));
  EXPECT_EQ(prueba::LeerBytes(Datos() + QStringLiteral("NUEVO.DAT")), std::string("dos\0", 4));
}

TEST_F(Archivos, BorrarEnCarpetaSoloLecturaFallaSinEsperarSinFin) {
  const QString carpeta = Datos() + QStringLiteral("ro/");
  CrearCarpetas(carpeta);
  const QString r = carpeta + QStringLiteral("A.DAT");
  ASSERT_TRUE(prueba::EscribirBytes(r, "x"));
  {
    prueba::SinEscritura guardia(Raiz(), carpeta);
    ASSERT_TRUE(guardia.Vale()) << "the folder is still writable";
    // Removing a name needs write permission on its folder, not on the file.
    EXPECT_FALSE(BorrarArchivo(r));
    EXPECT_EQ(NanosegundosPausados(), 0);  // refused at once: no wait for the name to go
  }
  EXPECT_TRUE(ExisteArchivo(r));
}

// Adds a private trash to the fixture. The home trash lies in the Trash folder below
// XDG_DATA_HOME, so pointing that variable into the test's own root keeps the user's real trash
// untouched and lets a test look inside it or block it.
class Papelera : public Archivos {
 protected:
  void SetUp() override {
    Archivos::SetUp();
    antes_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (Raiz() + QStringLiteral("xdg")).toUtf8());
    QDir().mkpath(Raiz() + QStringLiteral("xdg"));
  }
  void TearDown() override {
    // A null value means that the variable was not set at all, which differs from set but empty,
    // so it is removed again rather than set to an empty string.
    if (antes_.isNull())
      qunsetenv("XDG_DATA_HOME");
    else
      qputenv("XDG_DATA_HOME", antes_);
    Archivos::TearDown();
  }
  QByteArray antes_;
};

TEST_F(Papelera, EnviaLosArchivosQueCoinciden) {
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("OBRA.D01"), "1"));
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("OBRA.D02"), "2"));
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("OBRA.ISU"), "3"));
  EXPECT_TRUE(EnviarAPapelera(Datos() + QStringLiteral("OBRA.D*")));
  EXPECT_FALSE(ExisteArchivo(Datos() + QStringLiteral("OBRA.D01")));
  EXPECT_FALSE(ExisteArchivo(Datos() + QStringLiteral("OBRA.D02")));
  EXPECT_TRUE(ExisteArchivo(Datos() + QStringLiteral("OBRA.ISU")));
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  // Still recoverable from the trash.
  EXPECT_TRUE(ExisteArchivo(Raiz() + QStringLiteral("xdg/Trash/files/OBRA.D01")));
  // A pattern that matches nothing counts as success and shows no message.
  EXPECT_TRUE(EnviarAPapelera(Datos() + QStringLiteral("NADA.*")));
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

TEST_F(Papelera, SinPapeleraAvisaYDejaElArchivo) {
  // A trash that cannot be made: its place is taken by a plain file.
  ASSERT_TRUE(prueba::EscribirBytes(Raiz() + QStringLiteral("xdg/Trash"), "no es carpeta"));
  const QString r = Datos() + QStringLiteral("OBRA.D01");
  ASSERT_TRUE(prueba::EscribirBytes(r, "1"));

  // No question is asked (strict answers would fail the test), so not even a careless Yes
  // could delete the file: one notice only.
  EXPECT_FALSE(EnviarAPapelera(r));
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  // The low three bits of the style hold the set of buttons: a lone accept button means that the
  // user was told and not asked.
  EXPECT_EQ(GuionUsuario::Mostrados()[0].estilo & 7, int(Msg::Aceptar));
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, QStringLiteral("Ocurrió un error al tratar de enviar el archivo ") + r +
                                                  QStringLiteral(" a la Papelera de Reciclaje"));
  EXPECT_TRUE(ExisteArchivo(r));
}

TEST_F(Papelera, EnCarpetaSoloLecturaSoloAvisa) {
  const QString carpeta = Datos() + QStringLiteral("ro/");
  CrearCarpetas(carpeta);
  const QString r = carpeta + QStringLiteral("A.DAT");
  ASSERT_TRUE(prueba::EscribirBytes(r, "x"));
  {
    prueba::SinEscritura guardia(Raiz(), carpeta);
    ASSERT_TRUE(guardia.Vale()) << "the folder is still writable";
    // Moving a file to the trash takes its name out of the folder, so the guarded folder stops it
    // and the file must stay where it was.
    EXPECT_FALSE(EnviarAPapelera(r));
  }
  EXPECT_TRUE(ExisteArchivo(r));
  // One warning, no question.
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].estilo, int(Msg::Exclamacion));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral(" a la Papelera de Reciclaje")));
}

}  // namespace
}  // namespace velmara
