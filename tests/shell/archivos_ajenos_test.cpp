// Two ordinary users of the computer share a store in a folder of their group. A file of
// the store that the first one keeps to himself stops, for the second, whatever reads it:
// the data window, the report or the tool does not open, one box (and one only) names the
// file and its owner and says why, and no file of the store changes; nothing is shown
// empty for want of the file. A save into his file that she may read but not write is
// refused naming him, as the store's opening already named him.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/conexiones.h"
#include "documents/sesion_documento.h"
#include "documents/ventanas/ventana_documento.h"
#include "editor/ventana_editor.h"
#include "kernel/rutas.h"
#include "platform/ventanas.h"
#include "reporting/ventana_informe.h"
#include "tests/apoyo/bytes_carpetas.h"
#include "tests/apoyo/ventana_menu.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/shell/principal_apoyo.h"
#include "tests/shell/salida_tecleada.h"

namespace velmara::prueba {
namespace {

class ArchivosAjenos : public EntornoPrincipal {
 protected:
  void TearDown() override {
    FijarGuionDialogos(nullptr);
    BorrarVentanas<VentanaEditor>();
    BorrarVentanas<VentanaInforme>();
    ventana.reset();
    DesconectarPartesPrograma();
    EntornoPrincipal::TearDown();
  }

  QString Carpeta() const { return Datos() + QStringLiteral("obra/"); }
  QString Base() const { return Carpeta() + QStringLiteral("OBRA"); }
  QString Ruta(const char* extension) const { return Base() + u'.' + QLatin1String(extension); }

  // The program started and a store saved with an insumo, a centre, an employee, a
  // supplier, an entry, an exit, a contract and the inventory's work file; the store's
  // folder is the group's (2775) and every file is the first user's, 0664. The program's
  // own folders are the second user's.
  Velmaraf* Preparar() {
    ConectarPartesPrograma();
    Velmaraf* v = Arrancar(QStringLiteral("M"));
    EXPECT_NE(v, nullptr);
    if (!v) return nullptr;
    ServiciosAlmacen().MostrarResumenAlmacen = [](int) {};
    EXPECT_TRUE(QDir().mkpath(Carpeta()));
    NuevoAlmacenVacio();
    Almacen().AlmacenSinGrabar = -1;
    GuionUsuario::ResponderTexto(Base());
    EXPECT_TRUE(GrabarAlmacen(0));
    const TablaRutasAlmacen& r = RutasAlmacen();
    EXPECT_GT(AgregarRegistro(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "MAT", "10", "100")), 0);
    EXPECT_GT(AgregarRegistro(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1")), 0);
    EXPECT_GT(AgregarRegistro(r.RutaEmpleados, RegEmpleado::Largo, NuevoEmpleado("E1")), 0);
    EXPECT_GT(AgregarRegistro(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1")), 0);
    EXPECT_GT(AgregarRegistro(r.RutaEntradas, RegDocumento::Largo,
                              NuevoDocumento("EDA000001", "20240103", {{"A1", "5", "10", "", ""}}, "", "P1")),
              0);
    EXPECT_GT(AgregarRegistro(r.RutaSalidas, RegDocumento::Largo,
                              NuevoDocumento("SDA000001", "20240104", {{"A1", "2", "", "C1", ""}}, "", "E1")),
              0);
    EXPECT_GT(AgregarRegistro(r.RutaContratos, LargoRegistroContrato, NuevoContrato("K1", "P1", {{"C1", "2", "100"}})),
              0);
    EXPECT_TRUE(EscribirBytes(r.RutaInventario, LeerBytes(r.RutaInsumos)));

    QString motivo;
    EXPECT_TRUE(UsuariosDelEquipo(&motivo)) << motivo.toStdString();
    // Each looked up and kept at once: the lookups share one buffer.
    const passwd* uno = ::getpwnam(kUsuarioUno);
    EXPECT_TRUE(uno);
    if (!uno) return nullptr;
    uidUno_ = uno->pw_uid;
    const passwd* dos = ::getpwnam(kUsuarioDos);
    EXPECT_TRUE(dos);
    if (!dos) return nullptr;
    const uid_t uidDos = dos->pw_uid;
    const gid_t gidDos = dos->pw_gid;
    const group* obra = ::getgrnam(kGrupoObra);
    EXPECT_TRUE(obra);
    if (!obra) return nullptr;
    namespace fs = std::filesystem;
    for (const QString& c : {Programa(), Sistema()})
      for (const auto& e : fs::recursive_directory_iterator(QFile::encodeName(c).toStdString()))
        EXPECT_EQ(::chown(e.path().c_str(), uidDos, gidDos), 0) << e.path();
    for (const QString& c : {Programa(), Sistema()})
      EXPECT_EQ(::chown(QFile::encodeName(c).constData(), uidDos, gidDos), 0);
    EXPECT_EQ(::chown(QFile::encodeName(Carpeta()).constData(), 0, obra->gr_gid), 0);
    EXPECT_EQ(::chmod(QFile::encodeName(Carpeta()).constData(), 02775), 0);
    for (const QString& n : QDir(Carpeta()).entryList(QDir::Files | QDir::Hidden)) {
      EXPECT_EQ(::chown(QFile::encodeName(Carpeta() + n).constData(), uidUno_, obra->gr_gid), 0);
      EXPECT_EQ(::chmod(QFile::encodeName(Carpeta() + n).constData(), 0664), 0);
    }
    GuionUsuario::Limpiar();
    return v;
  }

  // For the rest of its scope the test is the second user (umask 022).
  std::unique_ptr<SinPrivilegios> ComoSegunda() {
    auto u = std::make_unique<SinPrivilegios>(Raiz(), QStringList{Carpeta(), Programa(), Sistema()}, kUsuarioDos,
                                              mode_t(022));
    EXPECT_TRUE(u->Vale());
    return u;
  }

  static void Modo(const QString& ruta, mode_t modo) { ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), modo), 0); }

  // The top-level windows shown but the main window.
  static int VentanasAbiertas(QWidget* principal) {
    QApplication::processEvents();
    int n = 0;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t != principal && t->isVisible()) ++n;
    return n;
  }

  uid_t uidUno_ = 0;
};

// With each file made the first user's alone (0600), the second user's entry that reads
// it: "Entradas de Almacén" (Ctrl+E), "Inventario de Almacén", the insumo master, the
// contracts (Ctrl+K: its own file and the centres and contractors it shows, each asked
// nothing about the budget first) and a report. Each shows one box titled "Acceso
// Denegado" naming the file and its owner, opens no window, and changes no file. Before,
// the entries opened in the creation view on "1 / 0" after the same error twice, and the
// inventory listed an empty grid after a box titled with a function's name.
TEST_F(ArchivosAjenos, LoQueNoPuedeLeerNoSeAbre) {
  if (::geteuid() != 0) GTEST_SKIP() << "two users of the computer are needed, and only root can make them";
  Velmaraf* v = Preparar();
  ASSERT_NE(v, nullptr);
  {
    auto dos = ComoSegunda();
    ASSERT_TRUE(AbrirAlmacen(Base()));
    EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
  }
  const struct {
    const char* extension;
    const char* entrada;
  } casos[] = {{"EDA", "mnuEntradas"},           {"INV", "mnuInventario"}, {"ISU", "mnuInsumos"},
               {"CON", "mnuContratos"},          {"CEN", "mnuContratos"},  {"PRO", "mnuContratos"},
               {"PRO", "mnuResumenProveedores"}, {"SDA", "mnuHistorial(0)"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.entrada);
    const QString privado = Ruta(c.extension);
    Modo(privado, 0600);
    const std::string antes = BytesCarpetas({Carpeta()});
    {
      auto dos = ComoSegunda();
      GuionUsuario::Limpiar();
      v->EjecutarEntrada(QString::fromLatin1(c.entrada));
      EXPECT_EQ(VentanasAbiertas(v), 0);
      ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u) << GuionUsuario::UltimoTexto().toStdString();
      const MensajeMostrado& m = GuionUsuario::Mostrados()[0];
      EXPECT_EQ(m.titulo, QStringLiteral("Acceso Denegado"));
      EXPECT_EQ(m.texto, QStringLiteral("No se puede leer el archivo del almacén:\n%1 (del usuario %2)\nPermiso "
                                        "denegado: este usuario no tiene permiso para leerlo.\n\nNo se abrirá lo que "
                                        "use ese archivo hasta que su dueño, o el administrador del equipo, le dé "
                                        "permiso de lectura sobre él.")
                             .arg(privado, QLatin1String(kUsuarioUno)));
      EXPECT_TRUE(v->isEnabled());
    }
    EXPECT_EQ(BytesCarpetas({Carpeta()}), antes);
    Modo(privado, 0664);
  }
}

// The exits are the first user's, 0644: the second one sees them, and her save of a new
// exit is refused naming him, with nothing written (but the store's log of her window's
// opening and closing).
TEST_F(ArchivosAjenos, LaGrabacionRechazadaNombraAlDueno) {
  if (::geteuid() != 0) GTEST_SKIP() << "two users of the computer are needed, and only root can make them";
  Velmaraf* v = Preparar();
  ASSERT_NE(v, nullptr);
  Modo(Ruta("SDA"), 0644);
  // Every file but the store's log and the window's lock (read as root).
  auto archivos = [&] {
    std::string t;
    for (const QString& n : QDir(Carpeta()).entryList(QDir::Files | QDir::Hidden, QDir::Name))
      if (n != QStringLiteral("OBRA.LOG") && n != QStringLiteral("OBRA.014"))
        t += n.toStdString() + "=" + LeerBytes(Carpeta() + n) + "|";
    return t;
  };
  auto dos = ComoSegunda();
  ASSERT_TRUE(AbrirAlmacen(Base()));
  GuionUsuario::Limpiar();
  EstadoVentanas()[VentanaSalidas] = {Vista::Ficha, 1, 1, 1, 0};
  ASSERT_TRUE(v->EjecutarEntrada(QStringLiteral("mnuSalidas")));
  VentanaDocumento* w = nullptr;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<VentanaDocumento*>(t); d && d->isVisible()) w = d;
  ASSERT_NE(w, nullptr) << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
  // Read as root, who may read every file.
  dos.reset();
  const std::string antes = archivos();
  dos = ComoSegunda();
  SesionDocumento& s = w->Sesion();
  EXPECT_EQ(s.Editor().NumRegistros, 1);
  ASSERT_TRUE(s.CambiarVista(Vista::Creacion));
  TeclearSalida(s);
  GuionUsuario::Limpiar();
  EXPECT_FALSE(s.GrabarDocumento(true));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No fue posible grabar el archivo:\n%1 (del usuario %2)\n")
                                         .arg(Ruta("SDA"), QLatin1String(kUsuarioUno))))
      << GuionUsuario::UltimoTexto().toStdString();
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea grabarlos?"));
  w->close();
  QApplication::processEvents();
  EXPECT_FALSE(HayVentanaDatosAbierta());
  dos.reset();
  EXPECT_EQ(archivos(), antes);
}

}  // namespace
}  // namespace velmara::prueba
