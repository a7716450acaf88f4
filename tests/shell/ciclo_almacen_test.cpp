#include "shell/ciclo_almacen.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/reemplazo.h"
#include "kernel/almacen.h"
#include "app/conexiones.h"
#include "editor/logica_ventana_editor.h"
#include "editor/ventana_editor.h"
#include "kernel/archivos.h"
#include "kernel/bitacora.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/indices_almacen.h"
#include "kernel/indice.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/configuracion.h"
#include "kernel/permisos.h"
#include "kernel/rutas.h"
#include "kernel/transaccion.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "platform/dialogo_archivo.h"
#include "platform/ventanas.h"
#include "shell/almacen_basado.h"
#include "shell/datos_generales.h"
#include "kernel/firmas.h"
#include "shell/login.h"
#include "shell/menus_logica.h"
#include "kernel/prefijos.h"
#include "shell/recientes.h"
#include "shell/tablas_programa.h"
#include "tests/apoyo/bytes_carpetas.h"
#include "tests/shell/principal_apoyo.h"

namespace velmara {
namespace {

// Fresh folders, no store, the summary box counted instead of shown, trash kept inside
// the test folder.
class CicloAlmacenPrueba : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    antesXdg_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (Raiz() + QStringLiteral("xdg")).toUtf8());
    Reiniciar();
    Config().DirectorioDatos = Datos();
    ServiciosAlmacen().MostrarResumenAlmacen = [this](int) { ++resumenes; };
  }
  void TearDown() override {
    Reiniciar();
    if (antesXdg_.isEmpty())
      qunsetenv("XDG_DATA_HOME");
    else
      qputenv("XDG_DATA_HOME", antesXdg_);
    EntornoPrueba::TearDown();
  }
  static void Reiniciar() {
    ReiniciarCicloAlmacen();
    ReiniciarServiciosAlmacen();
    ReiniciarServiciosDatosGenerales();
    ServiciosAlmacenBasado() = ServiciosBasado{};
    ReiniciarBasado();
    ReiniciarLogin();
    ReiniciarCabeceraAlmacen();
    ReiniciarPermisos();
    ReiniciarRutasAlmacen();
    ReiniciarPrefijos();
    ReiniciarFirmas();
    ReiniciarTablasPrograma();
    ReiniciarAlmacen();
  }
  // A file of one insumo record, to follow the store's data through the commands.
  static std::string RegistroInsumo() { return std::string("INS001   CEMENTO GRIS") + std::string(379, ' '); }

  // Prepares an untitled store with a work name and one insumo, saved under base.
  void CrearAlmacen(const QString& base, const QString& obra) {
    NuevoAlmacenVacio();
    CabeceraAlmacen().NombreObra = obra;
    Almacen().AlmacenSinGrabar = -1;
    ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaInsumos, RegistroInsumo()));
    GuionUsuario::ResponderTexto(base);
    ASSERT_TRUE(GrabarAlmacen(0));
  }
  static QStringList Recientes() { return Config().ListaRecientes.mid(0, Config().CantidadRecientes); }

  int resumenes = 0;
  QByteArray antesXdg_;
};

TEST_F(CicloAlmacenPrueba, UnUsuarioCreaGrabaCierraReabreGrabaComoRenombraYElimina) {
  NuevoAlmacenVacio();
  EXPECT_TRUE(Almacen().AlmacenActual.isEmpty());
  EXPECT_EQ(Almacen().AlmacenTemporal, Datos() + QStringLiteral("~~TMP0"));
  const QString temporal = Almacen().AlmacenTemporal;

  // "Nuevo": the general-data window takes the work's names.
  ServiciosDatosGenerales().GuionVentana = [](VentanaGeneral& v) {
    CamposGenerales c = v.Leer();
    c.Obra = QStringLiteral("EDIFICIO ÁLAMO");
    c.Propietario = QStringLiteral("INVERSIONES PEÑA");
    c.Anticipo = 1;
    v.Mostrar(c);
    v.ClickAceptar();
  };
  int importaciones = 0;
  const auto importar = ServiciosAlmacen().NuevoAlmacen;
  ServiciosAlmacen().NuevoAlmacen = [&] {
    ++importaciones;
    if (importar) importar();
  };
  ClickNuevo();
  EXPECT_EQ(CabeceraAlmacen().NombreObra, QStringLiteral("EDIFICIO ÁLAMO"));
  EXPECT_EQ(CabeceraAlmacen().AnticipoCostoTotal, 1);
  EXPECT_EQ(Almacen().AlmacenSinGrabar, -1);
  EXPECT_EQ(importaciones, 0);  // no budget linked: nothing to import
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaInsumos, RegistroInsumo()));

  // "Grabar" on an untitled store asks for a name; the whole file set goes there.
  const QString obra1 = Datos() + QStringLiteral("OBRA1");
  GuionUsuario::ResponderTexto(obra1);
  ClickGrabar();
  EXPECT_EQ(Almacen().AlmacenActual, obra1);
  EXPECT_EQ(Almacen().AlmacenSinGrabar, 0);
  EXPECT_EQ(RutasAlmacen().RutaPrincipal, obra1 + QStringLiteral(".CAO"));
  const std::string cabecera = prueba::LeerBytes(obra1 + QStringLiteral(".CAO"));
  EXPECT_EQ(cabecera.rfind("VELMARA 1.83\r\nEDIFICIO \xC1LAMO\r\nINVERSIONES PE\xD1" "A\r\n", 0), 0u);
  EXPECT_EQ(cabecera, prueba::LeerBytes(temporal + QStringLiteral(".CAO")));
  EXPECT_EQ(prueba::LeerBytes(obra1 + QStringLiteral(".ISU")), RegistroInsumo());
  EXPECT_EQ(prueba::LeerBytes(RutaRecientes()), ACp1252(obra1) + "\r\n");
  EXPECT_NE(prueba::LeerBytes(RutaLogUso()).find(ACp1252(QStringLiteral("Grabar\t") + obra1)), std::string::npos);
  EXPECT_EQ(CicloAlmacen().FechaModificacion, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));

  // "Cerrar": a fresh untitled store; the old temporary files go.
  ClickCerrar();
  EXPECT_TRUE(Almacen().AlmacenActual.isEmpty());
  EXPECT_FALSE(QFile::exists(temporal + QStringLiteral(".CAO")));
  EXPECT_NE(CabeceraAlmacen().NombreObra, QStringLiteral("EDIFICIO ÁLAMO"));

  // Reopened from the recent list.
  ClickReciente(1);
  EXPECT_EQ(Almacen().AlmacenActual, obra1);
  EXPECT_EQ(CabeceraAlmacen().NombreObra, QStringLiteral("EDIFICIO ÁLAMO"));
  EXPECT_EQ(CabeceraAlmacen().AnticipoCostoTotal, 1);
  EXPECT_EQ(resumenes, 1);
  EXPECT_NE(prueba::LeerBytes(RutaLogUso()).find(ACp1252(QStringLiteral("Abrir\t") + obra1)), std::string::npos);

  // "Grabar Como" another name: the old store stays, the new one is current and first.
  const QString obra2 = Datos() + QStringLiteral("OBRA2");
  GuionUsuario::ResponderTexto(obra2);
  ClickGrabarComo();
  EXPECT_EQ(Almacen().AlmacenActual, obra2);
  EXPECT_TRUE(QFile::exists(obra1 + QStringLiteral(".CAO")));
  EXPECT_EQ(prueba::LeerBytes(obra2 + QStringLiteral(".ISU")), RegistroInsumo());
  EXPECT_EQ(Recientes(), (QStringList{obra2, obra1}));

  // "Cambiar Nombre": the files move, the old ones go to the trash.
  const QString obra3 = Datos() + QStringLiteral("OBRA3");
  const std::string cabecera2 = prueba::LeerBytes(obra2 + QStringLiteral(".CAO"));
  GuionUsuario::ResponderTexto(obra3);
  ClickRenombrar();
  EXPECT_EQ(Almacen().AlmacenActual, obra3);
  EXPECT_EQ(RutasAlmacen().RutaInsumos, obra3 + QStringLiteral(".ISU"));
  EXPECT_FALSE(QFile::exists(obra2 + QStringLiteral(".CAO")));
  EXPECT_FALSE(QFile::exists(obra2 + QStringLiteral(".ISU")));
  EXPECT_EQ(prueba::LeerBytes(obra3 + QStringLiteral(".CAO")), cabecera2);
  EXPECT_EQ(prueba::LeerBytes(obra3 + QStringLiteral(".ISU")), RegistroInsumo());
  EXPECT_EQ(Recientes(), (QStringList{obra3, obra1}));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Se ha cambiado el nombre del almacén \n") + obra2 +
                                     QStringLiteral("\npor \n") + obra3));

  // "Eliminar": the open store is refused, another one goes to the trash and the list.
  GuionUsuario::ResponderTexto(obra3);
  ClickEliminar();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No puede eliminar el almacén que está abierto.")));
  EXPECT_TRUE(QFile::exists(obra3 + QStringLiteral(".CAO")));

  GuionUsuario::ResponderTexto(obra1);
  GuionUsuario::Responder(RespSi);
  ClickEliminar();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("En realidad desea eliminar el almacén \n") + obra1 +
                                     QStringLiteral("?\n")));
  EXPECT_FALSE(QFile::exists(obra1 + QStringLiteral(".CAO")));
  EXPECT_FALSE(QFile::exists(obra1 + QStringLiteral(".ISU")));
  EXPECT_EQ(Recientes(), QStringList{obra3});
  EXPECT_EQ(prueba::LeerBytes(RutaRecientes()), ACp1252(obra3) + "\r\n");
  EXPECT_TRUE(QDir(Raiz() + QStringLiteral("xdg/Trash/files")).exists());
}

// The files of a folder with their sizes and times, to see what a command wrote.
QStringList Huellas(const QString& carpeta) {
  QStringList l;
  for (const QFileInfo& fi : QDir(carpeta).entryInfoList(QDir::Files, QDir::Name))
    l << fi.fileName() + u' ' + QString::number(fi.size()) + u' ' +
             QString::number(fi.lastModified().toMSecsSinceEpoch());
  return l;
}

TEST_F(CicloAlmacenPrueba, AbrirUnAlmacenNoEscribeArchivosQueNoTenia) {
  const QString obra = Datos() + QStringLiteral("PALMAS");
  CrearAlmacen(obra, QStringLiteral("EDIFICIO LAS PALMAS"));
  ClickCerrar();
  // Only the store's own files, and a report built after its last change.
  for (const QString& f : QDir(Datos()).entryList(QDir::Files))
    if (!f.startsWith(QStringLiteral("PALMAS."))) QFile::remove(Datos() + f);
  ASSERT_TRUE(prueba::EscribirBytes(obra + QStringLiteral(".INV"), "inventario"));
  const QStringList antes = Huellas(Datos());

  ASSERT_TRUE(AbrirAlmacen(obra));
  EXPECT_EQ(Huellas(Datos()), antes);
  // Opened once more: still nothing written.
  ASSERT_TRUE(AbrirAlmacen(obra));
  EXPECT_EQ(Huellas(Datos()), antes);
}

TEST_F(CicloAlmacenPrueba, UnAlmacenNuevoGrabadoNoPideReconstruir) {
  NuevoAlmacenVacio();
  EXPECT_EQ(Almacen().AlmacenModificado, 0);
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("VACIO"));
  ASSERT_TRUE(GrabarAlmacen(0));
  EXPECT_EQ(Almacen().AlmacenModificado, 0);
  // Saved again under another name, and reopened: still nothing to rebuild.
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("OTRO"));
  ASSERT_TRUE(GrabarAlmacen(-1));
  EXPECT_EQ(Almacen().AlmacenModificado, 0);
  ASSERT_TRUE(AbrirAlmacen(Datos() + QStringLiteral("VACIO")));
  EXPECT_EQ(Almacen().AlmacenModificado, 0);

  // A real change is still flagged through a save under another name.
  Almacen().AlmacenModificado = -1;
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("TERCERO"));
  ASSERT_TRUE(GrabarAlmacen(-1));
  EXPECT_EQ(Almacen().AlmacenModificado, -1);
}

// A run that ended without closing (its process gone) leaves its untitled store behind;
// the next untitled store removes it, and only it.
TEST_F(CicloAlmacenPrueba, LosArchivosSinTituloDeUnaEjecucionTerminadaSeEliminan) {
  const QString d = Datos();
  // A lock naming a process that no longer runs, as a killed program leaves it.
  ASSERT_TRUE(prueba::EscribirBytes(d + QStringLiteral("~~TMP0.LCK"), "2147483000\nvelmara\n\n"));
  for (const char* ext : {".CAO", ".ISU", ".INV"})
    ASSERT_TRUE(prueba::EscribirBytes(d + QStringLiteral("~~TMP0") + QLatin1String(ext), "x"));
  // One still in use by another running program, and one without a lock: both stay.
  QLockFile enUso(d + QStringLiteral("~~TMP1.LCK"));
  ASSERT_TRUE(enUso.tryLock(0));
  for (const char* n : {"~~TMP1.CAO", "~~TMP10.CAO", "~~TMP2.CAO"})
    ASSERT_TRUE(prueba::EscribirBytes(d + QLatin1String(n), "x"));

  NuevoAlmacenVacio();
  QStringList quedan = QDir(d).entryList({QStringLiteral("~~TMP*")}, QDir::Files | QDir::Hidden, QDir::Name);
  EXPECT_EQ(quedan, (QStringList{QStringLiteral("~~TMP0.LCK"), QStringLiteral("~~TMP1.CAO"),
                                 QStringLiteral("~~TMP1.LCK"), QStringLiteral("~~TMP10.CAO"),
                                 QStringLiteral("~~TMP2.CAO")}));
  EXPECT_EQ(Almacen().AlmacenTemporal, d + QStringLiteral("~~TMP0"));

  // Saved under a name and closed: nothing of the untitled store stays behind.
  GuionUsuario::ResponderTexto(d + QStringLiteral("OBRA"));
  ASSERT_TRUE(GrabarAlmacen(0));
  EXPECT_TRUE(QFile::exists(d + QStringLiteral("~~TMP0.CAO")));
  ClickCerrar();
  EXPECT_FALSE(QFile::exists(d + QStringLiteral("~~TMP0.CAO")));
  ReiniciarCicloAlmacen();
  quedan = QDir(d).entryList({QStringLiteral("~~TMP0*")}, QDir::Files | QDir::Hidden);
  EXPECT_TRUE(quedan.isEmpty()) << quedan.join(u' ').toStdString();
  EXPECT_TRUE(QFile::exists(d + QStringLiteral("~~TMP1.CAO")));
}

TEST_F(CicloAlmacenPrueba, UnaEntradaRecientePreguntaAntesDeDejarUnAlmacenSinGrabar) {
  CrearAlmacen(Datos() + QStringLiteral("OBRA"), QStringLiteral("OBRA UNO"));
  ClickCerrar();
  CabeceraAlmacen().NombreObra = QStringLiteral("TRABAJO SIN GRABAR");
  Almacen().AlmacenSinGrabar = -1;
  const QString temporal = Almacen().AlmacenTemporal;
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaInsumos, RegistroInsumo()));

  GuionUsuario::Responder(RespCancelar);
  ClickReciente(1);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Desea grabar este almacén antes de abrir otro?")));
  EXPECT_TRUE(Almacen().AlmacenActual.isEmpty());
  EXPECT_EQ(CabeceraAlmacen().NombreObra, QStringLiteral("TRABAJO SIN GRABAR"));
  EXPECT_TRUE(QFile::exists(temporal + QStringLiteral(".ISU")));

  // Yes, and then the name dialog cancelled: nothing is opened and nothing is lost.
  GuionUsuario::Responder(RespSi);
  GuionUsuario::ResponderTexto(QString(), false);
  ClickReciente(1);
  EXPECT_TRUE(Almacen().AlmacenActual.isEmpty());
  EXPECT_EQ(Almacen().AlmacenSinGrabar, -1);
  EXPECT_TRUE(QFile::exists(temporal + QStringLiteral(".ISU")));

  GuionUsuario::Responder(RespNo);
  ClickReciente(1);
  EXPECT_EQ(Almacen().AlmacenActual, Datos() + QStringLiteral("OBRA"));
  EXPECT_EQ(CabeceraAlmacen().NombreObra, QStringLiteral("OBRA UNO"));
}

TEST_F(CicloAlmacenPrueba, UnGrabadoCanceladoTrasResponderSiNoBorraElAlmacenSinTitulo) {
  NuevoAlmacenVacio();
  const QString temporal = Almacen().AlmacenTemporal;
  Almacen().AlmacenSinGrabar = -1;
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaInsumos, RegistroInsumo()));
  for (auto orden : {ClickNuevo, ClickCerrar}) {
    GuionUsuario::Responder(RespSi);
    GuionUsuario::ResponderTexto(QString(), false);
    orden();
    EXPECT_EQ(Almacen().AlmacenTemporal, temporal);
    EXPECT_EQ(Almacen().AlmacenSinGrabar, -1);
    EXPECT_EQ(prueba::LeerBytes(temporal + QStringLiteral(".ISU")), RegistroInsumo());
  }
  // Cancel keeps it too; No throws the untitled work away.
  GuionUsuario::Responder(RespCancelar);
  ClickCerrar();
  EXPECT_EQ(Almacen().AlmacenTemporal, temporal);
  GuionUsuario::Responder(RespNo);
  ClickCerrar();
  EXPECT_FALSE(QFile::exists(temporal + QStringLiteral(".ISU")));
  EXPECT_EQ(Almacen().AlmacenSinGrabar, 0);
}

TEST_F(CicloAlmacenPrueba, UnaCabeceraVaciaODanadaSeReparaConDatosPredeterminados) {
  const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
  struct Caso {
    const char* nombre;
    std::string bytes;
  } casos[] = {{"VACIO", ""}, {"CORTA", "VELMARA 1.83\r\nOBRA CORTADA\r\nDUE\xD1O\r\n"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    GuionUsuario::Limpiar();
    NuevoAlmacenVacio();
    const QString base = Datos() + QString::fromLatin1(c.nombre);
    ASSERT_TRUE(prueba::EscribirBytes(base + QStringLiteral(".CAO"), c.bytes));
    ASSERT_TRUE(AbrirAlmacen(base));
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral(
        "Ocurrió un ERROR al leer el archivo principal del almacén.\n\nEl sistema ha recuperado el almacén pero "
        "debe revisarlo para\ncorregir posibles pérdidas de información en los Datos Generales.")));
    EXPECT_EQ(CabeceraAlmacen().Comentarios, QStringLiteral("Almacén recuperado automáticamente por VELMARA el ") + hoy);
    const std::string escrito = prueba::LeerBytes(base + QStringLiteral(".CAO"));
    EXPECT_EQ(escrito.rfind("VELMARA 1.83\r\n", 0), 0u);
    EXPECT_NE(escrito.find("Almac\xE9n recuperado autom\xE1ticamente por VELMARA el " + hoy.toStdString() + "\r\n"),
              std::string::npos);
    EXPECT_EQ(Almacen().AlmacenActual, base);
  }
}

TEST_F(CicloAlmacenPrueba, UnAlmacenRechazadoDejaAbiertoElAnterior) {
  CrearAlmacen(Datos() + QStringLiteral("BUENO"), QStringLiteral("OBRA BUENA"));
  const QString bueno = Almacen().AlmacenActual;
  const std::string antigua = "VELMARA 1.50\r\nOBRA VIEJA\r\n";
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("VIEJA.CAO"), antigua));
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("FUTURA.CAO"), "VELMARA 9.99\r\nX\r\n"));
  // A "folder" that is a regular file.
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("ARCHIVO"), "no soy una carpeta"));

  struct Caso {
    QString base;
    QString aviso;
  } casos[] = {
      {Datos() + QStringLiteral("VIEJA"), QStringLiteral("todavía no puede convertirlo a la versión VELMARA 1.83")},
      {Datos() + QStringLiteral("FUTURA"),
       QStringLiteral("No se puede abrir el archivo \n[") + Datos() +
           QStringLiteral("FUTURA]\n\nEl archivo no es un almacén válido, o fué creado con una versión de\n"
                          "VELMARA más reciente que la que está utilizando")},
      // No header at the path (gone since it was listed, or never there): not found.
      {Datos() + QStringLiteral("ARCHIVO/OBRA"), QStringLiteral("No se encontró el almacén ") + Datos() + QStringLiteral("ARCHIVO/OBRA")},
      {Datos() + QStringLiteral("NOEXISTE"), QStringLiteral("No se encontró el almacén ") + Datos() + QStringLiteral("NOEXISTE")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.base.toStdString());
    GuionUsuario::Limpiar();
    EXPECT_FALSE(AbrirAlmacen(c.base));
    EXPECT_TRUE(GuionUsuario::SeMostro(c.aviso));
    EXPECT_EQ(Almacen().AlmacenActual, bueno);
    EXPECT_EQ(RutasAlmacen().RutaPrincipal, bueno + QStringLiteral(".CAO"));
    EXPECT_EQ(CabeceraAlmacen().NombreObra, QStringLiteral("OBRA BUENA"));
  }
  EXPECT_EQ(prueba::LeerBytes(Datos() + QStringLiteral("VIEJA.CAO")), antigua);
  EXPECT_EQ(Recientes(), QStringList{bueno});

  // A store this user may not write, or in a folder he may not write, is refused by the
  // access test. Root writes anywhere, so the test then runs as the user "nobody".
  const auto abierta = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                       QFile::ReadOther | QFile::ExeOther;
  ASSERT_TRUE(QDir().mkpath(Datos() + QStringLiteral("cerrada")));
  for (const QString& c : {Raiz(), Datos()}) ASSERT_TRUE(QFile::setPermissions(c, abierta));
  const QString lectura = Datos() + QStringLiteral("LECTURA.CAO");
  const QString cerrada = Datos() + QStringLiteral("cerrada/LIBRE.CAO");
  ASSERT_TRUE(prueba::EscribirBytes(lectura, "VELMARA 1.83\r\n"));
  ASSERT_TRUE(prueba::EscribirBytes(cerrada, "VELMARA 1.83\r\n"));
  ASSERT_TRUE(QFile::setPermissions(lectura, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  ASSERT_TRUE(QFile::setPermissions(cerrada, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                                 QFile::WriteOther));
  ASSERT_TRUE(QFile::setPermissions(Datos() + QStringLiteral("cerrada"), abierta & ~QFile::WriteOwner));
  std::optional<prueba::SinPrivilegios> usuario(std::in_place, Raiz(), QStringList{Datos()});
  ASSERT_TRUE(usuario->Vale());
  const struct {
    QString base;
    QString aviso;
  } accesos[] = {{QuitarExtension(lectura), lectura}, {QuitarExtension(cerrada), cerrada}};
  for (const auto& c : accesos) {
    GuionUsuario::Limpiar();
    EXPECT_FALSE(AbrirAlmacen(c.base));
    if (GuionUsuario::Mostrados().empty()) {
      ADD_FAILURE() << "no refusal shown";  // no ASSERT while posing as another user
      continue;
    }
    EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Acceso Denegado"));
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("El proyecto que intenta abrir:\n") + c.aviso));
    EXPECT_EQ(Almacen().AlmacenActual, bueno);
    EXPECT_EQ(RutasAlmacen().RutaPrincipal, bueno + QStringLiteral(".CAO"));
  }
  usuario.reset();
  QFile::setPermissions(Datos() + QStringLiteral("cerrada"), abierta);
}

// A rebuild killed during its renames leaves a journal; opening the store finishes it
// before anything is read, and a store whose files cannot be put right is not opened.
TEST_F(CicloAlmacenPrueba, AlAbrirSeTerminaUnaReconstruccionInterrumpida) {
  CrearAlmacen(Datos() + QStringLiteral("OBRA"), QStringLiteral("OBRA"));
  const QString base = Almacen().AlmacenActual;
  const QString insumos = RutasAlmacen().RutaInsumos;
  const std::string nuevo = std::string("INS001   CEMENTO BLANCO") + std::string(377, ' ');
  const QString temporal = insumos + QStringLiteral(".~rc000001");
  ASSERT_TRUE(prueba::EscribirBytes(temporal, nuevo));
  ASSERT_TRUE(prueba::EscribirBytes(RutaDiarioReconstruccion(base),
                                    QFile::encodeName(temporal).toStdString() + "\t" +
                                        QFile::encodeName(insumos).toStdString() + "\n"));

  ASSERT_TRUE(AbrirAlmacen(base));
  EXPECT_EQ(prueba::LeerBytes(insumos), nuevo);
  EXPECT_FALSE(QFile::exists(RutaDiarioReconstruccion(base)));
  EXPECT_FALSE(QFile::exists(temporal));

  // A rename that cannot be made (a folder stands where the file goes).
  GuionUsuario::Limpiar();
  const QString centros = RutasAlmacen().RutaCentros;
  QFile::remove(centros);
  ASSERT_TRUE(QDir().mkpath(centros));
  ASSERT_TRUE(prueba::EscribirBytes(centros + QStringLiteral(".~rc000002"), "nuevo"));
  ASSERT_TRUE(prueba::EscribirBytes(RutaDiarioReconstruccion(base),
                                    QFile::encodeName(centros + QStringLiteral(".~rc000002")).toStdString() + "\t" +
                                        QFile::encodeName(centros).toStdString() + "\n"));
  CrearAlmacen(Datos() + QStringLiteral("OTRA"), QStringLiteral("OTRA"));
  EXPECT_FALSE(AbrirAlmacen(base));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No fue posible completar la última reconstrucción del almacén")));
  EXPECT_EQ(Almacen().AlmacenActual, Datos() + QStringLiteral("OTRA"));
}

// Files that end in a partial record (a copy cut short) are named at the opening, in one
// message with the bytes after each one's last whole record; the store opens, and its
// files are not touched.
TEST_F(CicloAlmacenPrueba, AlAbrirSeAvisanLosArchivosCortados) {
  CrearAlmacen(Datos() + QStringLiteral("OBRA"), QStringLiteral("OBRA"));
  const QString base = Almacen().AlmacenActual;
  const TablaRutasAlmacen r = RutasAlmacen();
  const struct {
    QString ruta;
    int largo;
    int enteros;
    int sobrantes;
  } cortados[] = {{r.RutaInsumos, 400, 1, 123}, {r.RutaSalidas, 3900, 2, 3899}, {r.RutaPagosGenerales, 14014, 1, 9014}};
  for (const auto& c : cortados)
    ASSERT_TRUE(prueba::EscribirBytes(c.ruta, std::string(size_t(c.largo * c.enteros + c.sobrantes), 'A')));
  std::map<QString, std::string> antes;
  for (const QString& n : QDir(Datos()).entryList({QStringLiteral("OBRA.*")}, QDir::Files))
    antes[n] = prueba::LeerBytes(Datos() + n);
  CrearAlmacen(Datos() + QStringLiteral("OTRA"), QStringLiteral("OTRA"));
  GuionUsuario::Limpiar();

  ASSERT_TRUE(AbrirAlmacen(base));
  int avisos = 0;
  for (const MensajeMostrado& m : GuionUsuario::Mostrados()) {
    if (m.titulo != QStringLiteral("Registros incompletos")) continue;
    ++avisos;
    for (const auto& c : cortados)
      EXPECT_TRUE(m.texto.contains(c.ruta + QStringLiteral(": %1 bytes sobrantes").arg(c.sobrantes)))
          << m.texto.toStdString();
    EXPECT_FALSE(m.texto.contains(r.RutaCentros));
  }
  EXPECT_EQ(avisos, 1);
  for (const auto& [n, bytes] : antes)
    if (!n.endsWith(QStringLiteral(".LOG"))) EXPECT_EQ(prueba::LeerBytes(Datos() + n), bytes) << n.toStdString();
  EXPECT_EQ(IndiceContarCodigos(IndicesAlmacen().IndiceSalidas), 2);  // the whole records only

  // A store whose files are whole says nothing of it.
  GuionUsuario::Limpiar();
  ASSERT_TRUE(AbrirAlmacen(Datos() + QStringLiteral("OTRA")));
  for (const MensajeMostrado& m : GuionUsuario::Mostrados()) EXPECT_NE(m.titulo, QStringLiteral("Registros incompletos"));
}

// A refresh of the linked budget killed during its renames is finished by the store's
// opening, with the store's own copy of the budget's resources per item.
TEST_F(CicloAlmacenPrueba, AlAbrirSeTerminaUnaActualizacionDelPresupuesto) {
  CrearAlmacen(Datos() + QStringLiteral("OBRA"), QStringLiteral("OBRA"));
  const QString base = Almacen().AlmacenActual;
  const QString presupuesto = Raiz() + QStringLiteral("PRES");
  CabeceraAlmacen().PresupuestoAsociado = presupuesto;
  ASSERT_TRUE(GrabarCabeceraAlmacen(ParteCabecera::Todo));
  const QString rec = presupuesto + QStringLiteral(".REC"), cdi = base + QStringLiteral(".CDI");
  ASSERT_TRUE(prueba::EscribirBytes(rec, "viejo"));
  ASSERT_TRUE(prueba::EscribirBytes(rec + QStringLiteral(".~rcAb12Cd"), "nuevo"));
  ASSERT_TRUE(prueba::EscribirBytes(cdi + QStringLiteral(".~rcEf34Gh"), "copia nueva"));
  auto linea = [](const QString& de, const QString& a) {
    return QFile::encodeName(de).toStdString() + "\t" + QFile::encodeName(a).toStdString() + "\n";
  };
  ASSERT_TRUE(prueba::EscribirBytes(RutaDiarioActualizacionPresupuesto(presupuesto),
                                    linea(rec + QStringLiteral(".~rcAb12Cd"), rec) +
                                        linea(cdi + QStringLiteral(".~rcEf34Gh"), cdi)));
  CrearAlmacen(Datos() + QStringLiteral("OTRA"), QStringLiteral("OTRA"));
  GuionUsuario::Limpiar();

  ASSERT_TRUE(AbrirAlmacen(base));
  EXPECT_EQ(prueba::LeerBytes(rec), "nuevo");
  EXPECT_EQ(prueba::LeerBytes(cdi), "copia nueva");
  EXPECT_FALSE(QFile::exists(RutaDiarioActualizacionPresupuesto(presupuesto)));
}

// A FIFO in place of a record file does not hold the opening for ever: the file is
// refused, the user is told which one, and the store opens with the rest.
TEST_F(CicloAlmacenPrueba, UnArchivoQueNoEsRegularNoDetieneLaApertura) {
  CrearAlmacen(Datos() + QStringLiteral("OBRA"), QStringLiteral("OBRA"));
  const QString base = Almacen().AlmacenActual;
  const QString insumos = RutasAlmacen().RutaInsumos;
  const QString salidas = RutasAlmacen().RutaSalidas;
  CrearAlmacen(Datos() + QStringLiteral("OTRA"), QStringLiteral("OTRA"));
  for (const QString& r : {insumos, salidas}) {
    QFile::remove(r);
    ASSERT_EQ(::mkfifo(QFile::encodeName(r).constData(), 0644), 0);
  }
  GuionUsuario::Limpiar();
  EXPECT_TRUE(AbrirAlmacen(base));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No es un archivo de datos:\n") + insumos));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No es un archivo de datos:\n") + salidas));
  // Any file of the store, the text ones too: the opening comes back (opened or refused).
  for (std::string_view e : ExtensionesArchivos) {
    const QString r = base + u'.' + QString::fromLatin1(e.data(), qsizetype(e.size()));
    SCOPED_TRACE(r.toStdString());
    const QString copia = r + QStringLiteral(".copia");
    const bool habia = QFile::rename(r, copia);
    ASSERT_EQ(::mkfifo(QFile::encodeName(r).constData(), 0644), 0);
    GuionUsuario::Limpiar();
    AbrirAlmacen(base);
    QFile::remove(r);
    if (habia) {
      ASSERT_TRUE(QFile::rename(copia, r));
    }
  }
}

// A journal that names a file outside the store is refused: the store is not opened,
// the user is told which file is wrong, and nothing (the journal included) is touched.
// A new name longer than the file system takes is refused for that reason, by "Cambiar
// Nombre" as by "Grabar Como"; the store keeps its name and files.
TEST_F(CicloAlmacenPrueba, NombreDemasiadoLargoSeRechazaPorSuLargo) {
  CrearAlmacen(Datos() + QStringLiteral("OBRA"), QStringLiteral("OBRA"));
  const QString base = Almacen().AlmacenActual;
  const std::string cabecera = prueba::LeerBytes(base + QStringLiteral(".CAO"));
  const QString largo = Datos() + QString(300, u'N');
  GuionUsuario::Limpiar();
  GuionUsuario::ResponderTexto(largo);
  ClickRenombrar();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("El nombre indicado es demasiado largo para un nombre de archivo.")));
  EXPECT_EQ(Almacen().AlmacenActual, base);
  EXPECT_EQ(prueba::LeerBytes(base + QStringLiteral(".CAO")), cabecera);
  GuionUsuario::Limpiar();
  GuionUsuario::ResponderTexto(largo);
  ClickGrabarComo();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("El nombre indicado es demasiado largo para un nombre de archivo.")));
  EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("permiso de escritura")));
  EXPECT_EQ(Almacen().AlmacenActual, base);
  EXPECT_TRUE(NombreDemasiadoLargo(largo, true));
  EXPECT_FALSE(NombreDemasiadoLargo(base, true));
  EXPECT_TRUE(NombreDemasiadoLargo(Datos() + QString(252, u'N'), true));
  EXPECT_FALSE(NombreDemasiadoLargo(Datos() + QString(251, u'N'), true));
}

TEST_F(CicloAlmacenPrueba, AlAbrirUnDiarioAjenoSeRechazaYNoTocaNada) {
  CrearAlmacen(Datos() + QStringLiteral("OBRA"), QStringLiteral("OBRA"));
  const QString base = Almacen().AlmacenActual;
  const QString victima = Raiz() + QStringLiteral("importante.txt");
  ASSERT_TRUE(prueba::EscribirBytes(victima, "no se borra"));
  const std::string diario = "\t" + QFile::encodeName(victima).toStdString() + "\n";
  ASSERT_TRUE(prueba::EscribirBytes(RutaDiarioReconstruccion(base), diario));
  CrearAlmacen(Datos() + QStringLiteral("OTRA"), QStringLiteral("OTRA"));
  GuionUsuario::Limpiar();
  EXPECT_FALSE(AbrirAlmacen(base));
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_TRUE(GuionUsuario::UltimoTexto().contains(QStringLiteral("no pertenece a este almacén:\n") + victima))
      << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_EQ(prueba::LeerBytes(victima), "no se borra");
  EXPECT_EQ(prueba::LeerBytes(RutaDiarioReconstruccion(base)), diario);
  EXPECT_EQ(Almacen().AlmacenActual, Datos() + QStringLiteral("OTRA"));
}

// A save killed half-way leaves its undo journal; opening the store puts the files back
// before anything is read.
TEST_F(CicloAlmacenPrueba, AlAbrirSeDeshaceUnaGrabacionInterrumpida) {
  CrearAlmacen(Datos() + QStringLiteral("OBRA"), QStringLiteral("OBRA"));
  const QString base = Almacen().AlmacenActual;
  const std::string antes = prueba::LeerBytes(RutasAlmacen().RutaInsumos);
  // Counted from this save on (the store's header is saved through the journal too).
  ReiniciarControlTransaccion();
  ControlPruebasTransaccion().FallarEnEscritura = 3;
  ControlPruebasTransaccion().Cortar = true;
  {
    TransaccionAlmacen tx(base);
    ASSERT_TRUE(tx.Escribir(RutasAlmacen().RutaInsumos, 0, "INS999   "));
    ASSERT_TRUE(tx.Anexar(RutasAlmacen().RutaCentros, std::string(300, 'C')));
    ASSERT_FALSE(tx.Confirmar());
  }
  ReiniciarControlTransaccion();
  ASSERT_NE(prueba::LeerBytes(RutasAlmacen().RutaInsumos), antes);
  ASSERT_TRUE(AbrirAlmacen(base));
  EXPECT_EQ(prueba::LeerBytes(RutasAlmacen().RutaInsumos), antes);
  EXPECT_FALSE(QFile::exists(RutasAlmacen().RutaCentros));
  EXPECT_TRUE(QDir(Datos()).entryList({QStringLiteral("OBRA.~tx*")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(CicloAlmacenPrueba, UnAlmacenAntiguoPasaALaConversionYQuedaMarcadoParaReconstruir) {
  EXPECT_EQ(BuscarVersionAlmacen(QStringLiteral("VELMARA 1.50")).sufijo, QStringLiteral("v150"));
  EXPECT_EQ(BuscarVersionAlmacen(QStringLiteral("VELMARA 1.50")).paso, QStringLiteral("ConvertirA160"));
  EXPECT_TRUE(BuscarVersionAlmacen(QStringLiteral("VELMARA 1.80")).sufijo.isEmpty());
  EXPECT_TRUE(BuscarVersionAlmacen(QStringLiteral("VELMARA 1.83")).paso.isEmpty());

  NuevoAlmacenVacio();
  CabeceraAlmacen().NombreObra = QStringLiteral("OBRA VIEJA");
  ASSERT_TRUE(GrabarCabeceraAlmacen(ParteCabecera::Todo));
  std::string bytes = prueba::LeerBytes(RutasAlmacen().RutaPrincipal);
  bytes.replace(0, 12, "VELMARA 1.50");
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("VIEJA.CAO"), bytes));
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("ERRONEA.CAO"), "ERROR\r\n"));
  NuevoAlmacenVacio();
  Almacen().AlmacenModificado = 0;

  // Without converters an older store is left as it is, also one marked "ERROR".
  EXPECT_FALSE(AbrirAlmacen(Datos() + QStringLiteral("ERRONEA")));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("fue grabado con la versión ERROR.")));

  QStringList pedidas;
  bool acepta = false;
  ServiciosAlmacen().ConvertirAlmacen = [&](const QString& v) {
    pedidas << v;
    return acepta;
  };
  EXPECT_FALSE(AbrirAlmacen(Datos() + QStringLiteral("VIEJA")));
  EXPECT_EQ(prueba::LeerBytes(Datos() + QStringLiteral("VIEJA.CAO")), bytes);
  EXPECT_TRUE(Almacen().AlmacenActual.isEmpty());
  acepta = true;
  ASSERT_TRUE(AbrirAlmacen(Datos() + QStringLiteral("VIEJA")));
  EXPECT_EQ(pedidas, (QStringList{QStringLiteral("VELMARA 1.50"), QStringLiteral("VELMARA 1.50")}));
  EXPECT_EQ(CicloAlmacen().VersionAlmacen, QStringLiteral("VELMARA 1.50"));
  EXPECT_EQ(CicloAlmacen().VersionActual, QStringLiteral("VELMARA 1.83"));
  EXPECT_EQ(prueba::LeerBytes(Datos() + QStringLiteral("VIEJA.CAO")).rfind("VELMARA 1.83\r\nOBRA VIEJA\r\n", 0), 0u);
  EXPECT_EQ(Almacen().AlmacenModificado, -1);
  EXPECT_EQ(CabeceraAlmacen().NombreObra, QStringLiteral("OBRA VIEJA"));
}

TEST_F(CicloAlmacenPrueba, AlAbrirAvisaDelPresupuestoPerdidoYDeLosContratosPorVencer) {
  NuevoAlmacenVacio();
  CabeceraAlmacen().PresupuestoAsociado = Datos() + QStringLiteral("PPTO");
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("CON_PPTO"));
  ASSERT_TRUE(GrabarAlmacen(0));
  const QString base = Almacen().AlmacenActual;
  const QString perdido = QStringLiteral("No se encontró el presupuesto asociado:\n\n") + Datos() +
                          QStringLiteral("PPTO\n\nEs posible que el archivo no exista en esa ubicación,\n"
                                         "que la carpeta no exista, o que no se tenga permitido el acceso.\n\n"
                                         "El programa no aplicará el control presupuestal detallado.\n");
  const QString sinCantidades = QStringLiteral("No se encontraron las cantidades de obra detalladas por Item");

  // The missing budget is told only when the setting asks for it.
  ASSERT_TRUE(AbrirAlmacen(base));
  EXPECT_FALSE(GuionUsuario::SeMostro(perdido));
  Config().ChequearPresupuestosAbrir = -1;
  ASSERT_TRUE(AbrirAlmacen(base));
  EXPECT_TRUE(GuionUsuario::SeMostro(perdido));

  // A budget that is there but whose quantities the store lacks: told whatever the setting.
  Config().ChequearPresupuestosAbrir = 0;
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("PPTO.ZLT"), "OBRA 1.8.4\r\n"));
  GuionUsuario::Limpiar();
  ASSERT_TRUE(AbrirAlmacen(base));
  EXPECT_TRUE(GuionUsuario::SeMostro(sinCantidades));
  ASSERT_TRUE(prueba::EscribirBytes(base + QStringLiteral(".CDI"), "x"));
  GuionUsuario::Limpiar();
  ASSERT_TRUE(AbrirAlmacen(base));
  EXPECT_FALSE(GuionUsuario::SeMostro(sinCantidades));

  Config().ChequearContratosAbrir = -1;
  ServiciosAlmacen().GenerarContratosPorVencer = [] { return 2; };
  ASSERT_TRUE(AbrirAlmacen(base));
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Contratos por Vencer"));
  EXPECT_TRUE(GuionUsuario::UltimoTexto().startsWith(QStringLiteral("Se han detectado contratos vencidos")));
}

// The linked budget is a base path without extension: a point in a folder name (a home
// folder like /home/j.perez) is part of it, for the budget menus as for the store opening.
TEST_F(CicloAlmacenPrueba, PresupuestoEnCarpetaConPuntoEsValido) {
  ASSERT_TRUE(QDir().mkpath(Datos() + QStringLiteral("j.perez/obras.2024")));
  const QString base = Datos() + QStringLiteral("j.perez/obras.2024/PRES");
  ASSERT_TRUE(prueba::EscribirBytes(base + QStringLiteral(".ZLT"), "OBRA 1.8.4\r\n"));
  // A file where the point of the folder would cut the path must not be taken instead.
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("j.perez/obras.ZLT"), "OBRA 1.8.2\r\n"));
  CabeceraAlmacen().PresupuestoAsociado = base;
  EXPECT_TRUE(ValidarPresupuestoAsociado());
  ASSERT_TRUE(prueba::EscribirBytes(base + QStringLiteral(".ZLT"), "OBRA 1.8.2\r\n"));
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("j.perez/obras.ZLT"), "OBRA 1.8.4\r\n"));
  EXPECT_FALSE(ValidarPresupuestoAsociado());
  CabeceraAlmacen().PresupuestoAsociado = Datos() + QStringLiteral("j.perez/NINGUNO");
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("j.ZLT"), "OBRA 1.8.4\r\n"));
  EXPECT_FALSE(ValidarPresupuestoAsociado());
}

TEST_F(CicloAlmacenPrueba, GrabarComoConSuPropioNombreYRespuestasQueNoGraban) {
  CrearAlmacen(Datos() + QStringLiteral("MIO"), QStringLiteral("MIA"));
  Almacen().AlmacenSinGrabar = -1;
  GuionUsuario::Limpiar();
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("MIO"));
  EXPECT_TRUE(GrabarAlmacen(-1));
  EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("desea reemplazarlo")));
  EXPECT_EQ(Almacen().AlmacenSinGrabar, 0);

  // An untitled store that declines to replace an existing store stays untitled.
  NuevoAlmacenVacio();
  const QString temporal = Almacen().AlmacenTemporal;
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaInsumos, "X"));
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("MIO"));
  GuionUsuario::Responder(RespNo);
  EXPECT_FALSE(GrabarAlmacen(0));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("El archivo ya existe, desea reemplazarlo?")));
  EXPECT_TRUE(Almacen().AlmacenActual.isEmpty());
  EXPECT_EQ(prueba::LeerBytes(temporal + QStringLiteral(".ISU")), "X");
  EXPECT_EQ(prueba::LeerBytes(Datos() + QStringLiteral("MIO.ISU")), RegistroInsumo());

  // The temporary name itself is refused.
  GuionUsuario::ResponderTexto(temporal);
  EXPECT_FALSE(GrabarAlmacen(0));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Debe escribir un nombre de archivo válido")));
  EXPECT_TRUE(Almacen().AlmacenActual.isEmpty());

  // The name the dialog proposes is NUEVO in the data folder.
  GuionUsuario::Limpiar();
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("NUEVO"));
  EXPECT_TRUE(GrabarAlmacen(0));
  EXPECT_TRUE(GuionUsuario::Mostrados().front().texto.endsWith(QStringLiteral("|NUEVO")) ||
              GuionUsuario::Mostrados().front().texto.endsWith(Datos() + QStringLiteral("NUEVO")));
  EXPECT_TRUE(QFile::exists(Datos() + QStringLiteral("NUEVO.CAO")));
}

TEST_F(CicloAlmacenPrueba, ListaDeRecientesDeCuatroLaMasRecientePrimero) {
  auto r = [](const char* n) { return QStringLiteral("/obras/") + QLatin1String(n); };
  for (const char* n : {"D", "C", "B", "A"}) AgregarReciente(r(n));
  EXPECT_EQ(Recientes(), (QStringList{r("A"), r("B"), r("C"), r("D")}));
  AgregarReciente(r("E"));
  EXPECT_EQ(Recientes(), (QStringList{r("E"), r("A"), r("B"), r("C")}));
  AgregarReciente(r("B"));
  EXPECT_EQ(Recientes(), (QStringList{r("B"), r("E"), r("A"), r("C")}));
  AgregarReciente(r("b"));  // exact comparison: another entry
  EXPECT_EQ(Recientes(), (QStringList{r("b"), r("B"), r("E"), r("A")}));
  QuitarReciente(r("E"));
  EXPECT_EQ(Recientes(), (QStringList{r("b"), r("B"), r("A")}));
  for (const char* n : {"b", "B", "A"}) QuitarReciente(r(n));
  EXPECT_EQ(Config().CantidadRecientes, 0);

  // An entry whose store is gone says so and stays in the list.
  AgregarReciente(Datos() + QStringLiteral("PERDIDA"));
  ClickReciente(1);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No se encontró el almacén ") + Datos() +
                                     QStringLiteral("PERDIDA")));
  EXPECT_EQ(Config().CantidadRecientes, 1);
}

TEST_F(CicloAlmacenPrueba, ResetearAccesoBorraLosBloqueosDeTodosYLosDeOtroImpidenRenombrarYEliminar) {
  CrearAlmacen(Datos() + QStringLiteral("AJENO"), QStringLiteral("AJENA"));
  CrearAlmacen(Datos() + QStringLiteral("PROPIO"), QStringLiteral("PROPIA"));
  const std::string otro = " 5\r\nOTRO-EQUIPO\r\notro\r\n";
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("AJENO.005"), otro));

  // Deleting a store another user works in is refused (before its question).
  GuionUsuario::Limpiar();
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("AJENO"));
  ClickEliminar();
  EXPECT_TRUE(QFile::exists(Datos() + QStringLiteral("AJENO.CAO")));
  EXPECT_TRUE(QFile::exists(Datos() + QStringLiteral("AJENO.ISU")));

  // So is renaming the open store while another user holds one of its locks (before the
  // new name is asked).
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("PROPIO.013"), " 13\r\nOTRO-EQUIPO\r\notro\r\n"));
  ClickRenombrar();
  EXPECT_EQ(Almacen().AlmacenActual, Datos() + QStringLiteral("PROPIO"));
  EXPECT_FALSE(QFile::exists(Datos() + QStringLiteral("OTRO_NOMBRE.CAO")));

  // The reset removes every lock file of the open store, whoever holds it.
  for (int p = 0; p < NumeroProcesos; ++p)
    ASSERT_TRUE(prueba::EscribirBytes(ObtenerArchivoBloqueo(p).isEmpty()
                                          ? Datos() + QStringLiteral("PROPIO.%1").arg(p, 3, 10, QLatin1Char('0'))
                                          : ObtenerArchivoBloqueo(p),
                                      otro));
  GuionUsuario::Limpiar();
  GuionUsuario::Responder(RespSi);
  ClickResetearAcceso();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Usted se dispone a Resetear el Acceso del almacén:\n") + Datos() +
                                     QStringLiteral("PROPIO.CAO\n")));
  for (int p = 0; p < NumeroProcesos; ++p)
    EXPECT_FALSE(QFile::exists(Datos() + QStringLiteral("PROPIO.%1").arg(p, 3, 10, QLatin1Char('0')))) << p;
  EXPECT_TRUE(QFile::exists(Datos() + QStringLiteral("AJENO.005")));

  // Without a named store there is nothing to reset.
  NuevoAlmacenVacio();
  GuionUsuario::Limpiar();
  ClickResetearAcceso();
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No ha abierto ningún almacén"));
}

// "Eliminar Almacén", "Cambiar Nombre" and "Grabar Almacén Como..." over a store whose
// lock another computer, user or running copy holds are refused before any of their
// questions (the new name, "En realidad desea eliminar...?", "...ya existe, desea
// reemplazarlo?"), as the store explorer refuses them: no question is put, no file changes.
TEST_F(CicloAlmacenPrueba, LosBloqueosDeOtroSeDicenAntesDeCualquierPregunta) {
  const QString ajeno = Datos() + QStringLiteral("AJENO");
  const QString propio = Datos() + QStringLiteral("PROPIO");
  CrearAlmacen(ajeno, QStringLiteral("AJENA"));
  CrearAlmacen(propio, QStringLiteral("PROPIA"));
  struct Caso {
    const char* nombre;
    QString bloqueo;        // the lock file the other one holds
    QString eleccion;       // the store chosen in the command's file dialog, if it has one first
    std::function<void()> orden;
  };
  const Caso casos[] = {
      {"Eliminar Almacén", ajeno + QStringLiteral(".005"), ajeno, [] { ClickEliminar(); }},
      {"Cambiar Nombre del almacén abierto", propio + QStringLiteral(".013"), QString(), [] { ClickRenombrar(); }},
      {"Cambiar Nombre por el de otro", ajeno + QStringLiteral(".005"), ajeno, [] { ClickRenombrar(); }},
      {"Grabar Almacén Como otro", ajeno + QStringLiteral(".005"), ajeno, [] { EXPECT_FALSE(GrabarAlmacen(-1)); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_TRUE(prueba::EscribirBytes(c.bloqueo, " 5\r\nOTRO-EQUIPO\r\notro\r\n"));
    const std::string antes = prueba::BytesCarpetas({Datos()});
    GuionUsuario::Limpiar();
    if (!c.eleccion.isEmpty()) GuionUsuario::ResponderTexto(c.eleccion);
    c.orden();
    // The refusal, naming who holds it, and nothing asked besides the store to act on.
    const auto& m = GuionUsuario::Mostrados();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.back().titulo, QStringLiteral("Proceso Bloqueado"));
    EXPECT_TRUE(m.back().texto.contains(QStringLiteral("[OTRO-EQUIPO]")));
    EXPECT_EQ(m.size(), c.eleccion.isEmpty() ? 1u : 2u);
    EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("desea")));
    EXPECT_EQ(Almacen().AlmacenActual, propio);
    EXPECT_EQ(prueba::BytesCarpetas({Datos()}), antes);
    ASSERT_TRUE(QFile::remove(c.bloqueo));
  }
}

// The real "Resetear Acceso" question keeps each of its lines on one line: the box is wide
// enough for the longest ("... NINGUN OTRO USUARIO" used to leave "USUARIO" alone), and No
// removes no lock.
TEST_F(CicloAlmacenPrueba, LaPreguntaDeResetearAccesoNoParteSusLineas) {
  Almacen().AlmacenActual = Datos() + QStringLiteral("PROPIO");
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("PROPIO.014"), " 14\r\nOTRO-EQUIPO\r\notro\r\n"));
  struct Restaurar {
    ServicioMensajes* previo = ServicioMensajesRegistrado();
    ~Restaurar() {
      GuionUsuario::Activar();
      RegistrarServicioMensajes(previo);
    }
  } restaurar;
  InstalarServiciosVentanas();
  GuionUsuario::Desactivar();
  QString texto;
  QStringList partidas;
  bool vista = false;
  QTimer::singleShot(0, [&] {
    auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(caja, nullptr);
    vista = true;
    auto* etiqueta = caja->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (etiqueta) {
      texto = etiqueta->text();
      // Laid out at its width, each line takes the height it takes with no width limit.
      for (const QString& linea : texto.split(u'\n')) {
        etiqueta->setText(linea);
        if (etiqueta->heightForWidth(etiqueta->width()) > etiqueta->heightForWidth(100000)) partidas << linea;
      }
      etiqueta->setText(texto);
    }
    caja->button(QMessageBox::No)->click();
  });
  ClickResetearAcceso();
  ASSERT_TRUE(vista);
  EXPECT_TRUE(texto.contains(QStringLiteral("ASEGURESE DE QUE NINGUN OTRO USUARIO\n")));
  EXPECT_TRUE(partidas.isEmpty()) << "broken in two: " << partidas.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(QFile::exists(Datos() + QStringLiteral("PROPIO.014")));
}

// The untitled store is named nowhere by its work files' base: not in the status line, not
// in the save dialog's list, not in the title of its summary.
TEST_F(CicloAlmacenPrueba, ElAlmacenSinTituloNoMuestraSuNombreDeTrabajo) {
  NuevoAlmacenVacio();
  ASSERT_TRUE(Almacen().AlmacenTemporal.contains(QStringLiteral("~~TMP")));
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaPrincipal, "VELMARA 1.83\r\n"));
  MostrarResumenAlmacenBasico(1);
  MostrarResumenAlmacenBasico(0);
  for (const MensajeMostrado& m : GuionUsuario::Mostrados()) {
    EXPECT_FALSE(m.titulo.contains(QStringLiteral("~~"))) << m.titulo.toStdString();
    EXPECT_EQ(m.titulo, QStringLiteral("VELMARA"));
  }
  DatosEstado d;
  d.AlmacenActual = Almacen().AlmacenActual;
  d.AlmacenTemporal = Almacen().AlmacenTemporal;
  EXPECT_TRUE(TextoEstado(d).startsWith(QStringLiteral(" [] [¡SIN GRABAR!]")));
  EXPECT_TRUE(EsArchivoDeTrabajo(QFileInfo(RutasAlmacen().RutaPrincipal).fileName()))
      << "the file dialogs hide it";

  CrearAlmacen(Datos() + QStringLiteral("OBRA1"), QStringLiteral("obra"));
  GuionUsuario::Limpiar();
  MostrarResumenAlmacenBasico(1);
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, Datos() + QStringLiteral("OBRA1"));
}

TEST_F(CicloAlmacenPrueba, PropiedadesDelAlmacenSinTituloYConNombre) {
  NuevoAlmacenVacio();
  MostrarPropiedadesAlmacen();
  EXPECT_TRUE(GuionUsuario::UltimoTexto().endsWith(QStringLiteral("ARCHIVOS: \n\n Sin grabar!\n")));
  CrearAlmacen(Datos() + QStringLiteral("PROP"), QStringLiteral("obra de prueba"));
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaCentros, std::string(1536, ' ')));
  GuionUsuario::Limpiar();
  MostrarPropiedadesAlmacen();
  const MensajeMostrado& m = GuionUsuario::Mostrados().back();
  EXPECT_EQ(m.titulo, QStringLiteral("Propiedades de PROP"));
  EXPECT_TRUE(m.texto.startsWith(QStringLiteral("OBRA: Obra De Prueba\n")));
  EXPECT_TRUE(m.texto.contains(QStringLiteral("TAMAÑO: 1.89 Kb\n")));
  EXPECT_TRUE(m.texto.contains(QStringLiteral("    Prop.cen (1.50 Kb)\n")));
}

// The commands through the real main window, as the menus reach them.
class CicloEnVentana : public prueba::EntornoPrincipal {
 protected:
  void SetUp() override {
    EntornoPrincipal::SetUp();
    qputenv("XDG_DATA_HOME", (Raiz() + QStringLiteral("xdg")).toUtf8());
    ReiniciarCicloAlmacen();
    ReiniciarServiciosAlmacen();
    ServiciosAlmacen().MostrarResumenAlmacen = [](int) {};
    RegistrarOrdenesAlmacen();
  }
  void TearDown() override {
    EntornoPrincipal::TearDown();
    ReiniciarServiciosAlmacen();
    qunsetenv("XDG_DATA_HOME");
  }
};

TEST_F(CicloEnVentana, GrabarDesdeElMenuQuitaSinGrabarYAgregaLaEntradaReciente) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  Config().DirectorioDatos = Datos();
  Almacen().AlmacenSinGrabar = -1;
  v->ActualizarTitulo();
  EXPECT_TRUE(v->Panel3D1()->text().contains(QStringLiteral("[¡SIN GRABAR!]")));
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("NUEVO"));
  v->EjecutarEntrada(QStringLiteral("mnuGrabar"));
  EXPECT_TRUE(QFile::exists(Datos() + QStringLiteral("NUEVO.CAO")));
  EXPECT_FALSE(v->Panel3D1()->text().contains(QStringLiteral("[¡SIN GRABAR!]")));
  EXPECT_TRUE(v->Entrada(QStringLiteral("mnuListArchivos(1)"))->isVisible());
  EXPECT_EQ(v->Entrada(QStringLiteral("mnuListArchivos(1)"))->text(), QStringLiteral("&1 ") + Datos() +
                                                                          QStringLiteral("NUEVO"));
  v->EjecutarEntrada(QStringLiteral("mnuCerrar"));
  EXPECT_TRUE(Almacen().AlmacenActual.isEmpty());
  v->EjecutarEntrada(QStringLiteral("mnuListArchivos(1)"));
  EXPECT_EQ(Almacen().AlmacenActual, Datos() + QStringLiteral("NUEVO"));
}

TEST_F(CicloEnVentana, UnAlmacenNuevoGrabadoYSalirNoDejaArchivosDeTrabajo) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  Config().DirectorioDatos = Datos();
  ServiciosDatosGenerales().GuionVentana = [](VentanaGeneral& w) {
    CamposGenerales c = w.Leer();
    c.Obra = QStringLiteral("Edificio Las Palmas");
    w.Mostrar(c);
    w.ClickAceptar();
  };
  v->EjecutarEntrada(QStringLiteral("mnuNuevo"));
  ServiciosDatosGenerales().GuionVentana = nullptr;
  const QString temporal = Almacen().AlmacenTemporal;
  ASSERT_FALSE(temporal.isEmpty());
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("PALMAS"));
  v->EjecutarEntrada(QStringLiteral("mnuGrabar"));
  ASSERT_TRUE(QFile::exists(Datos() + QStringLiteral("PALMAS.CAO")));
  // A new empty store just saved has nothing to rebuild.
  EXPECT_FALSE(v->Panel3D1()->text().contains(QStringLiteral("[RECONSTRUIR ALMACEN]")));

  EXPECT_TRUE(v->close());
  QApplication::processEvents();
  EXPECT_TRUE(QDir(Datos()).entryList({QStringLiteral("~~TMP*")}, QDir::Files | QDir::Hidden).isEmpty())
      << QDir(Datos()).entryList(QDir::Files).join(u' ').toStdString();
  EXPECT_TRUE(QFile::exists(Datos() + QStringLiteral("PALMAS.CAO")));
}

// "Listados" over the insumos writes the store's listing copy, and other windows keep files
// beside the store under its name (one for each entry of the path table in its folder, and
// the chart caches): "Cambiar Nombre" takes every one along with its bytes, and "Eliminar
// Almacén" every one of the store it deletes; under the old name only the log stays.
TEST_F(CicloEnVentana, CambiarNombreYEliminarLlevanCadaArchivoDelAlmacenMenosLaBitacora) {
  ConectarPartesPrograma();
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  Config().DirectorioDatos = Datos();
  const QString obra1 = Datos() + QStringLiteral("OBRA1"), obra2 = Datos() + QStringLiteral("OBRA2");
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaInsumos, std::string("INS001   CEMENTO") + std::string(384, ' ')));
  GuionUsuario::ResponderTexto(obra1);
  v->EjecutarEntrada(QStringLiteral("mnuGrabar"));
  ASSERT_EQ(Almacen().AlmacenActual, obra1);

  // The listing of the insumos, from their window, as its command opens it.
  v->EjecutarEntrada(QStringLiteral("mnuInsumos"));
  auto* insumos = dynamic_cast<VentanaEditor*>(VentanaTrabajoSuperior());
  ASSERT_NE(insumos, nullptr);
  QTimer::singleShot(0, [] {
    if (QWidget* listado = QApplication::activeModalWidget()) listado->close();
  });
  insumos->Logica().AbrirListadoPersonalizado();
  insumos->close();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(QFile::exists(obra1 + QStringLiteral(".LST")));
  EXPECT_EQ(RutasAlmacen().RutaListado, obra1 + QStringLiteral(".LST"));

  // Every other file of the table in the store's folder, and a chart cache.
  QStringList sufijos = {QStringLiteral(".D03")};
  for (int n = 1; n <= NumeroRutasAlmacen; ++n)
    if (const QString s = SufijoRutaAlmacen(n); s.startsWith(u'.')) sufijos << s;
  for (const QString& s : sufijos)
    if (!QFile::exists(obra1 + s)) ASSERT_TRUE(prueba::EscribirBytes(obra1 + s, s.toStdString()));
  ASSERT_TRUE(prueba::EscribirBytes(obra1 + QStringLiteral(".LOG"), "bitacora"));
  const auto delAlmacen = [this](const QString& base) {
    std::map<QString, std::string> m;
    const QString nombre = QFileInfo(base).fileName();
    for (const QString& n : QDir(Datos()).entryList({nombre + QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
      m[n.mid(nombre.size())] = prueba::LeerBytes(Datos() + n);
    return m;
  };
  std::map<QString, std::string> antes = delAlmacen(obra1);
  ASSERT_EQ(antes.size(), size_t(sufijos.size() + 1));

  GuionUsuario::ResponderTexto(obra2);
  v->EjecutarEntrada(QStringLiteral("mnuRenombrar"));
  ASSERT_EQ(Almacen().AlmacenActual, obra2);
  EXPECT_EQ(delAlmacen(obra1), (std::map<QString, std::string>{{QStringLiteral(".LOG"), "bitacora"}}));
  std::map<QString, std::string> despues = delAlmacen(obra2);
  antes.erase(QStringLiteral(".LOG"));
  despues.erase(QStringLiteral(".LOG"));  // the new name's own log, if it has one
  // The header is written again under its new name; every other file keeps its bytes, but
  // the report work files, which are purged and made again when asked for.
  antes.erase(QStringLiteral(".CAO"));
  ASSERT_TRUE(despues.erase(QStringLiteral(".CAO")));
  for (const auto& [sufijo, bytes] : despues) EXPECT_EQ(bytes, antes[sufijo]) << sufijo.toStdString();
  for (const char* s : {".ISU", ".LST", ".KJ", ".VCN", ".INS", ".LMD", ".CLN", ".FPG", ".HED", ".CEQ"})
    EXPECT_EQ(despues[QLatin1String(s)], antes[QLatin1String(s)]) << s;

  // Saved as another store, then the renamed one deleted: nothing of it stays but its log.
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("OBRA3"));
  v->EjecutarEntrada(QStringLiteral("mnuGrabarComo"));
  ASSERT_EQ(Almacen().AlmacenActual, Datos() + QStringLiteral("OBRA3"));
  GuionUsuario::ResponderTexto(obra2);
  GuionUsuario::Responder(RespSi);
  v->EjecutarEntrada(QStringLiteral("mnuEliminar"));
  std::map<QString, std::string> quedan = delAlmacen(obra2);
  quedan.erase(QStringLiteral(".LOG"));
  for (const auto& [sufijo, bytes] : quedan) ADD_FAILURE() << "queda " << sufijo.toStdString();
  DesconectarPartesPrograma();
}

}  // namespace
}  // namespace velmara
