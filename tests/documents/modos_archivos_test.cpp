// The permission bits of the files a store's folder gets, for a store that several users
// of the computer share: every file the program creates or rewrites beside a store (the
// lock of an open window, the records and log of a save, what a rebuild and a report
// write, the journal a save cut short leaves) takes the read and write bits of the store's
// header, whatever the umask of the user at work; files outside a store keep the mode any
// new file gets. A lock only its owner could read told the next user "Ocurrió un error al
// chequear la concurrencia" instead of who holds the window, and a log only its maker
// could write stopped every save of the other user.
#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "documents/sesion_documento.h"
#include "editor/comandos_registro.h"
#include "kernel/archivos.h"
#include "kernel/bloqueos.h"
#include "kernel/ordenar.h"
#include "kernel/transaccion.h"
#include "platform/zip.h"
#include "reports/insumos_criticos.h"
#include "shell/ciclo_almacen.h"
#include "tests/apoyo/apoyo.h"
#include "tests/documents/sesion_prueba.h"

namespace velmara::prueba {
namespace {

unsigned Modo(const QString& ruta) {
  struct stat st {};
  return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

// The process's umask for the life of the object.
class Mascara {
 public:
  explicit Mascara(mode_t m) : antes_(::umask(m)) {}
  ~Mascara() { ::umask(antes_); }

 private:
  mode_t antes_;
};

class ModosArchivos : public SesionPrueba {
 protected:
  void SetUp() override {
    SesionPrueba::SetUp();
    const TablaRutasAlmacen& r = RutasAlmacen();
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "MAT", "100", "1000"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
    Agregar(r.RutaEmpleados, RegEmpleado::Largo, NuevoEmpleado("E1"));
    Reconstruir();
    GuionUsuario::Limpiar();
  }
  void TearDown() override {
    ReiniciarControlTransaccion();
    SesionPrueba::TearDown();
  }
  // Every file of the folder and its mode.
  std::map<QString, unsigned> Modos() const {
    std::map<QString, unsigned> m;
    for (const QString& n : QDir(Datos()).entryList(QDir::Files | QDir::Hidden | QDir::System)) m[n] = Modo(Datos() + n);
    return m;
  }
  // An exit of A1 typed in the window and saved.
  void GrabarSalida(SesionDocumento& s) {
    ModeloEditor& e = s.Editor();
    e.ColumnaActual = RegDocumento::ProveedorEmpleado;
    e.GuardarCelda("E1", e.RegistroActual, e.ColumnaActual);
    s.ValidarCampo(e.ColumnaActual, false, true);
    e.GuardarCelda("1", 1, ColumnaRenglon(1, 2));
    e.GuardarCelda("C1", 1, ColumnaRenglon(1, 4));
    e.ColumnaActual = ColumnaRenglon(1, 1);
    e.GuardarCelda("A1", 1, e.ColumnaActual);
    s.ValidarCampo(e.ColumnaActual, false, true);
    GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
    ASSERT_TRUE(s.GrabarDocumento(true)) << GuionUsuario::UltimoTexto().toStdString();
    e.UbicarCajaEdicion();  // the edit box over the new page's cell
  }
  // A requisition of A1 typed in the window and saved; false when the save is refused
  // (`grabada`: the save is expected to go through, and then asks whether to print).
  bool GrabarSolicitud(SesionDocumento& s, bool grabada) {
    ModeloEditor& e = s.Editor();
    e.GuardarCelda("1", 1, ColumnaRenglon(1, 2));
    e.ColumnaActual = ColumnaRenglon(1, 1);
    e.GuardarCelda("A1", 1, e.ColumnaActual);
    s.ValidarCampo(e.ColumnaActual, false, true);
    if (grabada) GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
    return s.GrabarDocumento(true);
  }
};

// Under each umask: the store's files as they were given the header's mode, 0660, which
// no umask gives. Then a window is opened, an exit saved, the store rebuilt, a report
// built, the header rewritten, the exits sorted, a backup made beside the store and
// restored elsewhere, and a save cut short by a kill. The lock while the window is open,
// and every file at the end, have the header's mode; the file restored into a folder
// with no store has the mode a new file gets.
TEST_F(ModosArchivos, NuevosConLosPermisosDeLaCabecera) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  constexpr unsigned cabecera = 0660;
  for (const mode_t mascara : {mode_t(022), mode_t(002), mode_t(077)}) {
    SCOPED_TRACE(mascara);
    const Mascara m(mascara);
    const unsigned nuevo = 0666u & ~unsigned(mascara);
    for (const auto& [n, modo] : Modos()) ASSERT_EQ(::chmod(QFile::encodeName(Datos() + n).constData(), cabecera), 0);

    SesionDocumento& s = Abrir(DocSalidas, Vista::Creacion);
    EXPECT_EQ(Modo(ObtenerArchivoBloqueo(ProcesoSalidas)), cabecera) << std::oct << Modo(ObtenerArchivoBloqueo(ProcesoSalidas));
    GrabarSalida(s);
    EXPECT_EQ(Modo(ObtenerArchivoBloqueo(ProcesoSalidas)), cabecera);
    ASSERT_TRUE(s.EditMovi_Unload(false));
    sesion_.reset();

    ASSERT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
    ASSERT_TRUE(GenerarInsumosCriticos(nullptr).Correcto());
    ASSERT_TRUE(ExisteArchivo(r.RutaInsumosCriticos));
    ASSERT_TRUE(GrabarLineasTexto(r.RutaPrincipal, {"VELMARA 1.83"}));
    ASSERT_TRUE(SortFileGeneralConList(r.RutaSalidas, RegDocumento::Largo, {1}, {9}, 0, 2));
    // A backup beside the store, and the store restored from it into another folder.
    const QString copia = Datos() + QStringLiteral("OBRA-COPIA.ZIP");
    QFile::remove(copia);
    ASSERT_EQ(ComprimirArchivos(copia, {QStringLiteral("OBRA.SDA")}, Datos()), int(ZipCorrecto));
    const QString restaurado = Raiz() + QStringLiteral("restaurado/");
    ASSERT_EQ(DescomprimirArchivos(copia, restaurado), int(ZipCorrecto));
    EXPECT_EQ(Modo(restaurado + QStringLiteral("OBRA.SDA")), nuevo) << std::oct << Modo(restaurado + QStringLiteral("OBRA.SDA"));
    QDir(restaurado).removeRecursively();
    QFile::remove(copia);

    // A save killed half-way leaves its journal for whoever opens the store next.
    ReiniciarControlTransaccion();
    ControlPruebasTransaccion().FallarEnEscritura = 2;
    ControlPruebasTransaccion().Cortar = true;
    {
      TransaccionAlmacen tx(BaseTransaccionAlmacen());
      ASSERT_TRUE(tx.Escribir(r.RutaInsumos, 0, "B1"));
      EXPECT_FALSE(tx.Confirmar());
    }
    ReiniciarControlTransaccion();
    bool diario = false;
    for (const auto& [n, modo] : Modos()) {
      SCOPED_TRACE(n.toStdString());
      diario = diario || n.contains(QStringLiteral(".~tx"));
      EXPECT_EQ(modo, cabecera) << std::oct << modo;
    }
    EXPECT_TRUE(diario);
    ASSERT_TRUE(DeshacerTransaccionesPendientes(base_));
  }
}

// Two ordinary users of the computer in one group share a store in a folder of that
// group (setgid, 2775) whose header the group may write. The first one opens the store
// and rebuilds it with umask 022: what he writes stays the group's. The second one then
// saves a requisition, and her access is logged. A file she may not write (a log left
// by an older program, only his) is named with its owner when she opens the store, her
// access line that cannot be written is told, and her save is refused having written
// nothing and left no journal. With umask 077 her opening leaves every file readable by
// him. A journal she left that he may not undo is named with her, and what to do; she
// undoes it by opening the store.
TEST_F(ModosArchivos, DosUsuariosDelEquipoEnUnAlmacen) {
  QString motivo;
  if (::geteuid() != 0) GTEST_SKIP() << "two users of the computer are needed, and only root can make them";
  ASSERT_TRUE(UsuariosDelEquipo(&motivo)) << motivo.toStdString();
  const passwd* uno = ::getpwnam(kUsuarioUno);
  const group* obra = ::getgrnam(kGrupoObra);
  ASSERT_TRUE(uno && obra);
  const uid_t uidUno = uno->pw_uid;
  const gid_t gidObra = obra->gr_gid;
  const TablaRutasAlmacen& r = RutasAlmacen();
  const QString log = base_ + QStringLiteral(".LOG");
  auto nativo = [](const QString& ruta) { return QFile::encodeName(ruta); };
  // The store as the group keeps it: his files, the group's, 0664, in a 2775 folder.
  ASSERT_EQ(::chown(nativo(Datos()).constData(), 0, gidObra), 0);
  ASSERT_EQ(::chmod(nativo(Datos()).constData(), 02775), 0);
  for (const auto& [n, modo] : Modos()) {
    ASSERT_EQ(::chown(nativo(Datos() + n).constData(), uidUno, gidObra), 0);
    ASSERT_EQ(::chmod(nativo(Datos() + n).constData(), 0664), 0);
  }
  // Each user's program and system folders are his own in real life; here both may work in them.
  for (const QString& c : {Programa(), Sistema()}) {
    ASSERT_EQ(::chmod(nativo(c).constData(), 0777), 0);
    for (const QString& n : QDir(c).entryList(QDir::Files | QDir::Hidden)) ::chmod(nativo(c + n).constData(), 0666);
  }
  const QStringList carpetas = {Datos(), Programa(), Sistema()};
  auto archivosDelAlmacen = [&] {
    QStringList a;
    for (const auto& [n, modo] : Modos())
      if (!n.contains(QStringLiteral(".~"))) a << n;
    return a;
  };
  auto diarios = [&] { return QDir(Datos()).entryList({QStringLiteral("OBRA.~t*")}, QDir::Files | QDir::Hidden); };
  auto lineasAcceso = [&] { return QString::fromLatin1(LeerBytes(log)).count(QStringLiteral("[ACCESO ")); };
  GuionUsuario::Limpiar();

  // He opens the store and rebuilds it.
  {
    SinPrivilegios usuario(Raiz(), carpetas, kUsuarioUno, 022);
    ASSERT_TRUE(usuario.Vale());
    ASSERT_TRUE(AbrirAlmacen(base_));
    ASSERT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
  }
  EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
  for (const auto& [n, modo] : Modos()) EXPECT_EQ(modo, 0664u) << n.toStdString() << " " << std::oct << modo;

  // His log as an older program left it, only his: she is told at the opening and when
  // her window's access cannot be logged; her save is refused and leaves nothing behind.
  ASSERT_EQ(::chmod(nativo(log).constData(), 0644), 0);
  ASSERT_TRUE(QFile::exists(log));
  {
    SinPrivilegios usuario(Raiz(), carpetas, kUsuarioDos, 022);
    ASSERT_TRUE(usuario.Vale());
    GuionUsuario::Limpiar();
    ASSERT_TRUE(AbrirAlmacen(base_));
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Este usuario no tiene permiso para leer y escribir los siguientes "
                                                      "archivos del almacén:\n%1 (del usuario %2)")
                                           .arg(log, QLatin1String(kUsuarioUno))))
        << GuionUsuario::UltimoTexto().toStdString();
    std::map<QString, std::string> antes;
    for (const QString& n : archivosDelAlmacen()) antes[n] = LeerBytes(Datos() + n);
    GuionUsuario::Limpiar();
    SesionDocumento& s = Abrir(DocSolicitudes, Vista::Creacion);
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No fue posible anotar el acceso a ")));
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("El archivo es del usuario %1").arg(QLatin1String(kUsuarioUno))));
    EXPECT_FALSE(GrabarSolicitud(s, false));
    EXPECT_TRUE(GuionUsuario::SeMostro(log)) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("dejar los archivos como estaban")));
    EXPECT_TRUE(diarios().isEmpty()) << diarios().join(u' ').toStdString();
    if (s.Editor().CambiosPendientes) GuionUsuario::Responder(RespNo);  // closed without saving
    ASSERT_TRUE(s.EditMovi_Unload(false));
    sesion_.reset();
    for (const QString& n : archivosDelAlmacen())
      if (antes.count(n)) EXPECT_EQ(LeerBytes(Datos() + n), antes[n]) << n.toStdString();
  }
  ASSERT_EQ(::chmod(nativo(log).constData(), 0664), 0);

  // With the log the group's again, her requisition is saved and her access logged.
  {
    SinPrivilegios usuario(Raiz(), carpetas, kUsuarioDos, 022);
    ASSERT_TRUE(usuario.Vale());
    GuionUsuario::Limpiar();
    ASSERT_TRUE(AbrirAlmacen(base_));
    const int accesos = lineasAcceso();
    SesionDocumento& s = Abrir(DocSolicitudes, Vista::Creacion);
    EXPECT_TRUE(GrabarSolicitud(s, true)) << GuionUsuario::UltimoTexto().toStdString();
    ASSERT_TRUE(s.EditMovi_Unload(false));
    sesion_.reset();
    EXPECT_EQ(lineasAcceso(), accesos + 1);
    EXPECT_TRUE(diarios().isEmpty());
  }
  EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();

  // With umask 077 her opening, and a save of hers cut short, leave every file his to read.
  {
    SinPrivilegios usuario(Raiz(), carpetas, kUsuarioDos, 077);
    ASSERT_TRUE(usuario.Vale());
    ASSERT_TRUE(AbrirAlmacen(base_));
    ReiniciarControlTransaccion();
    ControlPruebasTransaccion().FallarEnEscritura = 2;
    ControlPruebasTransaccion().Cortar = true;
    TransaccionAlmacen tx(BaseTransaccionAlmacen());
    ASSERT_TRUE(tx.Escribir(r.RutaInsumos, 0, "B1"));
    EXPECT_FALSE(tx.Confirmar());
    ReiniciarControlTransaccion();
  }
  ASSERT_EQ(diarios().size(), 1);
  for (const auto& [n, modo] : Modos()) EXPECT_EQ(modo, 0664u) << n.toStdString() << " " << std::oct << modo;
  {
    SinPrivilegios usuario(Raiz(), carpetas, kUsuarioUno, 022);
    ASSERT_TRUE(usuario.Vale());
    for (const QString& n : QDir(Datos()).entryList(QDir::Files | QDir::Hidden)) {
      QFile f(Datos() + n);
      EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << n.toStdString();
    }
  }

  // Her journal made only hers (as an older program left it): his opening names her and
  // what to do, and changes nothing; her own opening undoes it.
  const QString diario = Datos() + diarios().front();
  ASSERT_EQ(::chmod(nativo(diario).constData(), 0600), 0);
  std::map<QString, std::string> antes;
  for (const QString& n : archivosDelAlmacen()) antes[n] = LeerBytes(Datos() + n);
  {
    SinPrivilegios usuario(Raiz(), carpetas, kUsuarioUno, 022);
    ASSERT_TRUE(usuario.Vale());
    GuionUsuario::Limpiar();
    EXPECT_FALSE(AbrirAlmacen(base_));
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No fue posible deshacer la última grabación incompleta")));
    EXPECT_TRUE(GuionUsuario::SeMostro(diario));
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("El archivo es del usuario %1").arg(QLatin1String(kUsuarioDos))))
        << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("%1 debe abrir el almacén").arg(QLatin1String(kUsuarioDos))));
  }
  for (const QString& n : archivosDelAlmacen()) EXPECT_EQ(LeerBytes(Datos() + n), antes[n]) << n.toStdString();
  {
    SinPrivilegios usuario(Raiz(), carpetas, kUsuarioDos, 022);
    ASSERT_TRUE(usuario.Vale());
    GuionUsuario::Limpiar();
    EXPECT_TRUE(AbrirAlmacen(base_)) << GuionUsuario::UltimoTexto().toStdString();
  }
  EXPECT_TRUE(diarios().isEmpty());
  for (const auto& [n, modo] : Modos()) EXPECT_EQ(modo, 0664u) << n.toStdString() << " " << std::oct << modo;
}

}  // namespace
}  // namespace velmara::prueba
