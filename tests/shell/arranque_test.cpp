// Start-up and shut-down on temporary program, system and data folders.
#include <QApplication>
#include <QDir>
#include <QLockFile>

#include "kernel/almacen.h"
#include "kernel/configuracion.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/rutas.h"
#include "shell/ciclo_almacen.h"
#include "platform/reloj.h"
#include "tests/shell/principal_apoyo.h"

namespace velmara {
namespace {

using prueba::EntornoPrincipal;
using prueba::EscribirBytes;
using prueba::LeerBytes;

class ArranquePrueba : public EntornoPrincipal {
 protected:
  // Files of the untitled store as the data windows would leave them.
  void CrearArchivosTemporales() {
    for (const char* ext : {".CAO", ".ISU", ".LOG"})
      ASSERT_TRUE(EscribirBytes(Almacen().AlmacenTemporal + QString::fromLatin1(ext), "x"));
  }
  bool HayTemporales() const { return QFile::exists(Almacen().AlmacenTemporal + QStringLiteral(".CAO")); }
  static void Claves(const QString& admin, const QString& oper) {
    FijarClave(RanuraAdministrador, admin);
    FijarClave(RanuraOperador, oper);
    ASSERT_TRUE(GrabarArchivoClaves());
    ReiniciarPermisos();
  }
  QString Registro() const { return QString::fromLatin1(LeerBytes(Sistema() + QStringLiteral("VELALO.LOG"))); }
};

TEST_F(ArranquePrueba, PreparaCarpetasTablasYAlmacenSinTitulo) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  // Settings written with defaults, program tables rebuilt, the "Temp" folder made.
  EXPECT_TRUE(QFile::exists(Programa() + QStringLiteral("VELMARA.INI")));
  for (const char* t : {"SUBTIPO.DAT", "SECTORES.DAT", "TIPOIVA.DAT", "GRUPOS.DAT", "TIPOCOST.DAT"})
    EXPECT_GE(QFileInfo(Programa() + QString::fromLatin1(t)).size(), 30) << t;
  EXPECT_TRUE(QFileInfo(Programa() + QStringLiteral("Temp")).isDir());
  EXPECT_TRUE(Almacen().AlmacenActual.isEmpty());
  EXPECT_EQ(QFileInfo(Almacen().AlmacenTemporal).fileName(), QStringLiteral("~~TMP0"));
  EXPECT_EQ(Almacen().AlmacenSinGrabar, 0);
  EXPECT_EQ(velmara::Programa().NombresProcesos.size(), 13);
  EXPECT_EQ(velmara::Programa().NombresMeses.value(8), QStringLiteral("Septiembre"));
  EXPECT_EQ(velmara::Programa().ExtensionesArchivos.size(), 27);
  EXPECT_EQ(velmara::Programa().ExtensionesArchivos.value(26), QStringLiteral("UNN"));
  EXPECT_TRUE(v->Entrada(QStringLiteral("mnuExportarDDE"))->isChecked());
  // No password file: nobody asked, nothing in the login log.
  EXPECT_EQ(Permisos().NivelAcceso, 0);
  EXPECT_FALSE(QFile::exists(Sistema() + QStringLiteral("VELALO.LOG")));
}

TEST_F(ArranquePrueba, SoloUnaInstanciaSalvoConM) {
  QLockFile otra(RutaInstanciaUnica());
  ASSERT_TRUE(otra.tryLock(0));
  EXPECT_EQ(Arrancar(QString()), nullptr);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());  // ends silently
  EXPECT_NE(Arrancar(QStringLiteral(" M ")), nullptr);
  // No splash with a command line.
  EXPECT_TRUE(Presentacion().Ventana.isNull());
}

TEST_F(ArranquePrueba, ElBloqueoDeUnaInstanciaTerminadaNoImpideArrancar) {
  // A lock left by a program that ended abnormally (its process is gone).
  QDir().mkpath(QFileInfo(RutaInstanciaUnica()).absolutePath());
  ASSERT_TRUE(EscribirBytes(RutaInstanciaUnica(), "2147483000\nvelmara\n\n"));
  EXPECT_NE(Arrancar(QStringLiteral("Obra")), nullptr);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

TEST_F(ArranquePrueba, PresentacionSinLineaDeComandos) {
  Velmaraf* v = Arrancar(QString());
  ASSERT_NE(v, nullptr);
  ASSERT_FALSE(Presentacion().Ventana.isNull());
  EXPECT_EQ(Presentacion().PresentacionTerminada, 0);
  v->Activar();
  // Held a second on the program's clock (simulated here: nothing waits for real).
  EXPECT_GT(RelojMilisegundos() - Presentacion().Inicio, 1000);
  EXPECT_EQ(Presentacion().PresentacionTerminada, -1);
  EXPECT_EQ(v->windowTitle(), QStringLiteral("VELMARA - Nombre de la Obra"));
  QApplication::processEvents();
  EXPECT_TRUE(Presentacion().Ventana.isNull());
}

// The window system adds the application's display name to every caption unless none is
// set; the captions are exactly the program's own texts.
TEST_F(ArranquePrueba, LaAplicacionNoAnadeSuNombreALosTitulos) {
  const QString nombre = QCoreApplication::applicationName();
  PrepararAplicacion();
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName())
      << "a display name of its own ends every caption in \" \u2014 \" and that name";
  // Qt's own dialogs and buttons speak Spanish.
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Abrir"));
  QCoreApplication::setApplicationName(nombre);
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  v->ActualizarTitulo();
  EXPECT_EQ(v->windowTitle(), QStringLiteral("VELMARA - ") + CabeceraAlmacen().NombreObra);
}

TEST(ConfiguracionRegional, SoloComaDecimalOPuntoDeMilesSeRechazan) {
  struct Caso {
    const char* decimal;
    const char* miles;
    bool pasa;
  };
  const Caso casos[] = {{".", ",", true}, {".", " ", true}, {".", "'", true},
                        {",", ".", false}, {",", " ", false}, {".", ".", false}};
  for (const Caso& c : casos)
    EXPECT_EQ(ConfiguracionRegionalCompatible(QString::fromLatin1(c.decimal), QString::fromLatin1(c.miles)), c.pasa)
        << c.decimal << c.miles;
}

TEST_F(ArranquePrueba, ConfiguracionRegionalIncompatibleTerminaElPrograma) {
  ServiciosPrograma().LeerConfigRegional = [] { return std::make_pair(QStringLiteral(","), QStringLiteral(".")); };
  GuionUsuario::Responder(RespNo);
  EXPECT_EQ(Arrancar(), nullptr);
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Configuración Regional Incompatible"));
  EXPECT_TRUE(GuionUsuario::Mostrados()[0].texto.startsWith(
      QStringLiteral("VELMARA requiere para su correcto funcionamiento\n")));
  // The lock was given back: the next start-up with good separators runs.
  ReiniciarServiciosPrograma();
  EXPECT_NE(Arrancar(), nullptr);
}

TEST_F(ArranquePrueba, ClaveErradaYLuegoCorrectaDelOperador) {
  Claves(QStringLiteral("Jefe1"), QStringLiteral("Oper"));
  GuionUsuario::ResponderTexto(QStringLiteral("nada"));
  GuionUsuario::Responder(RespAceptar);  // the box that counts the tries left
  GuionUsuario::ResponderTexto(QStringLiteral("oPER"));
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Clave errónea; le queda(n) 2 intento(s)")));
  EXPECT_EQ(Permisos().NivelAcceso, -1);
  EXPECT_FALSE(v->Entrada(QStringLiteral("mnuConfiguraGeneral"))->isEnabled());
  EXPECT_TRUE(v->Panel3D1()->text().contains(QStringLiteral("OPERADOR")));
  const QString r = Registro();
  EXPECT_EQ(r.size(), 28 + 16);
  EXPECT_EQ(r.mid(19, 9), QString(9, u' '));
  EXPECT_TRUE(r.endsWith(QStringLiteral("LOGIN OPERADOR\r\n")));
  // The password is never written anywhere in the clear.
  EXPECT_FALSE(QString::fromLatin1(LeerBytes(Sistema() + QStringLiteral("VELALO.PWD"))).contains(
      QStringLiteral("OPER"), Qt::CaseInsensitive));
  // Leaving writes the logout line.
  ASSERT_TRUE(ConsultarCierre());
  DescargarPrograma();
  EXPECT_TRUE(Registro().endsWith(QStringLiteral("LOGOUT OPERADOR\r\n")));
}

TEST_F(ArranquePrueba, TresClavesErradasOCancelarTerminan) {
  Claves(QStringLiteral("Jefe1"), QString());
  for (int i = 0; i < 3; ++i) {
    GuionUsuario::ResponderTexto(QStringLiteral("mala"));
    if (i < 2) GuionUsuario::Responder(RespAceptar);
  }
  EXPECT_EQ(Arrancar(), nullptr);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("le queda(n) 1 intento(s)")));
  int preguntas = 0;
  for (const auto& m : GuionUsuario::Mostrados()) preguntas += m.clase == QLatin1String("Clave");
  EXPECT_EQ(preguntas, 3);
  EXPECT_FALSE(QFile::exists(Sistema() + QStringLiteral("VELALO.LOG")));
  GuionUsuario::ResponderTexto(QString(), false);
  EXPECT_EQ(Arrancar(), nullptr);
}

TEST_F(ArranquePrueba, ClavesIgualesYClaveMaestra) {
  Claves(QStringLiteral("Igual"), QStringLiteral("igual"));
  GuionUsuario::ResponderTexto(QStringLiteral("IGUAL"));
  ASSERT_NE(Arrancar(), nullptr);
  EXPECT_EQ(Permisos().NivelAcceso, 0);
  EXPECT_TRUE(Registro().endsWith(QStringLiteral("LOGIN OPERADOR\r\nLOGIN ADMIN\r\n")));
  ventana.reset();
  ReiniciarPrograma();

  QFile::remove(Sistema() + QStringLiteral("VELALO.LOG"));
  GuionUsuario::ResponderTexto(QStringLiteral("qen4207"));
  ASSERT_NE(Arrancar(), nullptr);
  EXPECT_EQ(Permisos().NivelAcceso, 0);
  EXPECT_TRUE(Registro().endsWith(QStringLiteral("LOGIN CLAVE MAESTRA\r\n")));
  // The code matches neither password: the logout record is the stamp alone, no line end.
  ASSERT_TRUE(ConsultarCierre());
  DescargarPrograma();
  const QString r = Registro();
  EXPECT_EQ(r.size(), 28 + 21 + 28);
  EXPECT_TRUE(r.endsWith(QString(9, u' ')));
}

// A damaged password file is told once, just before the password is asked, and keeps
// the login closed: a damaged line answers no password, the right one included, and three
// tries end the program with nothing written; an intact line still opens, and so does the
// master access code. The file is left as it was.
TEST_F(ArranquePrueba, ArchivoDeClavesDanadoSeAvisaYNoAbreSinClaveValida) {
  Claves(QStringLiteral("Jefe1"), QStringLiteral("Oper"));
  const QString pwd = Sistema() + QStringLiteral("VELALO.PWD");
  const QStringList lineas = QString::fromLatin1(LeerBytes(pwd)).split(QStringLiteral("\r\n"));
  ASSERT_GE(lineas.size(), 2);
  const std::string admin = lineas[0].toStdString(), oper = lineas[1].toStdString();
  struct Caso {
    const char* nombre;
    std::string bytes;  // empty with carpeta: a folder in its place
    bool carpeta;
    bool adminEntra;  // its line is intact: the right password still opens
  };
  const std::vector<Caso> casos = {
      {"clave del administrador cortada", admin.substr(0, admin.size() - 3) + "\r\n" + oper + "\r\n", false, false},
      {"sin clave del administrador y una línea ajena", "\r\nbasura\r\n", false, false},
      {"forma antigua, un número por letra", "74\r\n69\r\n70\r\n69\r\n49\r\n-1\r\n", false, false},
      {"archivo vacío", "", false, false},
      {"una carpeta con su nombre", "", true, false},
      {"una línea de más", admin + "\r\n" + oper + "\r\nx\r\n", false, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QFile::remove(pwd);
    QDir(pwd).removeRecursively();
    QFile::remove(Sistema() + QStringLiteral("VELALO.LOG"));
    if (c.carpeta) {
      ASSERT_TRUE(QDir().mkpath(pwd));
    } else {
      ASSERT_TRUE(EscribirBytes(pwd, c.bytes));
    }
    for (const bool maestra : {false, true}) {
      SCOPED_TRACE(maestra ? "clave maestra" : "clave del administrador");
      ventana.reset();
      Reiniciar();
      GuionUsuario::Limpiar();
      const int tries = maestra || c.adminEntra ? 1 : 3;
      for (int i = 0; i < tries; ++i) GuionUsuario::ResponderTexto(maestra ? QStringLiteral("qen4207") : QStringLiteral("jefe1"));
      Velmaraf* v = Arrancar();
      // Told once, before the first try.
      int avisos = 0, primeraClave = -1, aviso = -1;
      const auto& m = GuionUsuario::Mostrados();
      for (int i = 0; i < int(m.size()); ++i) {
        if (m[size_t(i)].clase == QLatin1String("Clave") && primeraClave < 0) primeraClave = i;
        if (m[size_t(i)].texto.startsWith(QStringLiteral("El archivo de claves está dañado y no se puede leer completo:\n") + pwd)) {
          ++avisos;
          aviso = i;
        }
      }
      EXPECT_EQ(avisos, 1);
      EXPECT_GE(primeraClave, 0) << "no password was asked";
      EXPECT_LT(aviso, primeraClave);
      EXPECT_EQ(m[size_t(std::max(aviso, 0))].estilo & 0x70, int(Msg::Exclamacion));
      EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("ingrese con la clave maestra")));
      if (maestra || c.adminEntra) {
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(Permisos().NivelAcceso, 0);
        EXPECT_TRUE(Registro().endsWith(maestra ? QStringLiteral("LOGIN CLAVE MAESTRA\r\n") : QStringLiteral("LOGIN ADMIN\r\n")));
      } else {
        EXPECT_EQ(v, nullptr);
        EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Clave errónea; le queda(n) 1 intento(s)")));
        EXPECT_FALSE(QFile::exists(Sistema() + QStringLiteral("VELALO.LOG")));
      }
      if (c.carpeta) {
        EXPECT_TRUE(QFileInfo(pwd).isDir());
      } else {
        EXPECT_EQ(LeerBytes(pwd), c.bytes);
      }
    }
  }
}

TEST(LineaDeComandos, NombreBaseDelAlmacen) {
  EXPECT_EQ(BaseLineaComandos(QStringLiteral("\"/datos/Obra 1.CAO\"")), QStringLiteral("/datos/Obra 1"));
  EXPECT_EQ(BaseLineaComandos(QStringLiteral("/datos/Obra1")), QStringLiteral("/datos/Obra1"));
  EXPECT_EQ(BaseLineaComandos(QStringLiteral("/datos.2024/Obra1")), QStringLiteral("/datos"));
}

TEST_F(ArranquePrueba, AlmacenDeLaLineaDeComandos) {
  QStringList abiertos;
  ServiciosPrograma().AbrirAlmacen = [&](const QString& base) { abiertos << base; };
  ASSERT_TRUE(EscribirBytes(Datos() + QStringLiteral("Obra1.CAO"), "VELMARA 1.83\r\n"));
  Velmaraf* v = Arrancar(QStringLiteral("\"") + Datos() + QStringLiteral("Obra1.CAO\""));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(abiertos, QStringList{Datos() + QStringLiteral("Obra1")});
  EXPECT_TRUE(v->isVisible());
  EXPECT_TRUE(Presentacion().Ventana.isNull());
  ventana.reset();
  ReiniciarPrograma();
  ServiciosPrograma().AbrirAlmacen = [&](const QString& base) { abiertos << base; };
  ASSERT_NE(Arrancar(Datos() + QStringLiteral("NoExiste")), nullptr);
  EXPECT_EQ(abiertos.size(), 1);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

TEST_F(ArranquePrueba, EdicionEspecialMuestraSuInforme) {
  ASSERT_TRUE(EscribirBytes(Programa() + QStringLiteral("ALAN.DAT"), " 1\r\n"));
  ASSERT_TRUE(EscribirBytes(Programa() + QStringLiteral("EXPORDDE.DAT"), " 0\r\n"));
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->Entrada(QStringLiteral("mnuEspecial"))->isVisible());
  EXPECT_FALSE(v->Entrada(QStringLiteral("mnuExportarDDE"))->isChecked());
}

TEST_F(ArranquePrueba, PlanDeCuentasIndexadoAlArrancar) {
  ReiniciarIndicesAlmacen();
  std::string puc;
  for (const std::string c : {"1105", "110505", "2205"}) puc += c + std::string(120 - c.size(), ' ');
  ASSERT_TRUE(EscribirBytes(Programa() + QStringLiteral("PUC.DAT"), puc));
  ASSERT_NE(Arrancar(), nullptr);
  const IndiceCodigos& indice = IndicesAlmacen().IndicePuc;
  EXPECT_EQ(IndiceContarCodigos(indice), 3);
  EXPECT_EQ(IndiceBuscarCodigo(indice, "110505"), 2);
  EXPECT_TRUE(VerificarIndiceVigente(Programa() + QStringLiteral("PUC.DAT")));
  // A new untitled store reloads the store's indexes, not the chart of accounts.
  NuevoAlmacenVacio();
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndicePuc, "2205"), 3);
  ReiniciarIndicesAlmacen();
}

TEST_F(ArranquePrueba, PreguntaDeGrabarAlSalirYLoQueQuedaEnDisco) {
  int respaldos = 0, grabaciones = 0;
  bool grabarBien = false;
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  ServiciosPrograma().GrabarBackupAutomatico = [&] { ++respaldos; };
  ServiciosPrograma().GrabarAlmacen = [&] {
    ++grabaciones;
    return grabarBien;
  };
  v->show();
  CrearArchivosTemporales();
  Almacen().AlmacenSinGrabar = -1;

  // Cancel: the program stays, nothing touched.
  GuionUsuario::Responder(RespCancelar);
  EXPECT_FALSE(v->close());
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Grabar Almacén"));
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto,
            QStringLiteral("Ha realizado modificaciones al presente almacén, \nque aún no han sido grabadas. \n\n"
                           "Desea grabar este almacén antes de abandonar el programa?\n"));
  EXPECT_TRUE(HayTemporales());
  EXPECT_EQ(respaldos, 0);

  // Yes with a save that did not complete: the program stays and the work is kept.
  GuionUsuario::Responder(RespSi);
  EXPECT_FALSE(v->close());
  EXPECT_EQ(grabaciones, 1);
  EXPECT_TRUE(HayTemporales());
  EXPECT_TRUE(v->isVisible());

  // No: the untitled store's files go, the backup hook runs, the settings are written.
  QFile::remove(Programa() + QStringLiteral("VELMARA.INI"));
  GuionUsuario::Responder(RespNo);
  EXPECT_TRUE(v->close());
  EXPECT_FALSE(HayTemporales());
  EXPECT_FALSE(QFile::exists(Almacen().AlmacenTemporal + QStringLiteral(".ISU")));
  EXPECT_EQ(respaldos, 1);
  EXPECT_TRUE(QFile::exists(Programa() + QStringLiteral("VELMARA.INI")));
}

TEST_F(ArranquePrueba, SiConGrabacionCompletaYAlmacenConNombre) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  ServiciosPrograma().GrabarAlmacen = [] { return true; };
  CrearArchivosTemporales();
  Almacen().AlmacenSinGrabar = -1;
  GuionUsuario::Responder(RespSi);
  EXPECT_TRUE(ConsultarCierre());
  EXPECT_FALSE(HayTemporales());  // saved elsewhere; the untitled copy goes

  // A named store answered No keeps its files.
  const QString obra = Datos() + QStringLiteral("Obra1");
  ASSERT_TRUE(EscribirBytes(obra + QStringLiteral(".CAO"), "x"));
  Almacen().AlmacenActual = obra;
  AsignarRutasAlmacen(obra);
  AnotarCabeceraAlmacen();
  Almacen().AlmacenSinGrabar = -1;
  GuionUsuario::Responder(RespNo);
  EXPECT_TRUE(ConsultarCierre());
  EXPECT_TRUE(QFile::exists(obra + QStringLiteral(".CAO")));
}

}  // namespace
}  // namespace velmara

namespace velmara {
namespace {

// With the store commands plugged in as the program does: the save question's Yes saves
// the untitled store under the name the user gives.
class SalidaConAlmacenesPrueba : public prueba::EntornoPrincipal {
 protected:
  void SetUp() override {
    EntornoPrincipal::SetUp();
    ReiniciarCicloAlmacen();
    RegistrarOrdenesAlmacen();
  }
  void TearDown() override {
    EntornoPrincipal::TearDown();
    ReiniciarServiciosAlmacen();
    ReiniciarCicloAlmacen();
  }
};

TEST_F(SalidaConAlmacenesPrueba, SiGrabaConNombreYCancelarElNombreNoSale) {
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  v->show();
  const QString temporal = Almacen().AlmacenTemporal;
  ASSERT_TRUE(prueba::EscribirBytes(temporal + QStringLiteral(".ISU"), std::string(400, 'A')));
  Almacen().AlmacenSinGrabar = -1;

  // Yes, then the name dialog cancelled: the program stays and the work is kept.
  GuionUsuario::Responder(RespSi);
  GuionUsuario::ResponderTexto(QString(), false);
  EXPECT_FALSE(v->close());
  EXPECT_TRUE(QFile::exists(temporal + QStringLiteral(".ISU")));

  // Yes and a name: the store is saved there and the untitled files go.
  GuionUsuario::Limpiar();
  GuionUsuario::Responder(RespSi);
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("Puente.CAO"));
  EXPECT_TRUE(v->close());
  EXPECT_TRUE(QFile::exists(Datos() + QStringLiteral("Puente.CAO")));
  EXPECT_EQ(prueba::LeerBytes(Datos() + QStringLiteral("Puente.ISU")), std::string(400, 'A'));
  EXPECT_FALSE(QFile::exists(temporal + QStringLiteral(".ISU")));
}

// A damaged permission file is told once at a start-up that opens a store from the
// command line, though the start-up reads the general file before the login, for the
// untitled store and again for the store: each damaged file one box. A store opened later
// tells only a damage that changed since.
using PermisosDanadosAlArrancar = SalidaConAlmacenesPrueba;

TEST_F(PermisosDanadosAlArrancar, CadaArchivoDanadoSeAvisaUnaVez) {
  const QString base = Datos() + QStringLiteral("OBRA");
  ASSERT_NE(Arrancar(), nullptr);
  CabeceraAlmacen().NombreObra = QStringLiteral("Obra");
  GuionUsuario::ResponderTexto(base);
  ASSERT_TRUE(GrabarAlmacen(0));
  ventana.reset();
  Reiniciar();
  ReiniciarCicloAlmacen();
  RegistrarOrdenesAlmacen();
  const QString general = Sistema() + QStringLiteral("VLMAUTHZ.DAT");
  ASSERT_TRUE(prueba::EscribirBytes(general, "1.8.4\r\n 16\r\n 18\r\nbasura\r\n"));
  ASSERT_TRUE(prueba::EscribirBytes(base + QStringLiteral(".ATZ"), "1.8.9\r\n"));
  auto avisos = [](const QString& ruta) {
    int n = 0;
    for (const auto& m : GuionUsuario::Mostrados())
      n += m.texto.startsWith(QStringLiteral("El archivo de permisos está dañado y no se puede leer completo:\n") + ruta);
    return n;
  };
  GuionUsuario::Limpiar();
  Velmaraf* v = Arrancar(base + QStringLiteral(".CAO"));
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(Almacen().AlmacenActual, base);
  EXPECT_EQ(avisos(general), 1);
  EXPECT_EQ(avisos(base + QStringLiteral(".ATZ")), 1);
  EXPECT_EQ(avisos(QString()), 2);

  // The store opened again: the same damage, not told again; a changed one is.
  ASSERT_TRUE(prueba::EscribirBytes(base + QStringLiteral(".ATZ"), "1.8.4\r\n 16\r\n"));
  GuionUsuario::Limpiar();
  ASSERT_TRUE(AbrirAlmacen(base));
  EXPECT_EQ(avisos(general), 0);
  EXPECT_EQ(avisos(base + QStringLiteral(".ATZ")), 1);
  EXPECT_EQ(avisos(QString()), 1);
}

}  // namespace
}  // namespace velmara
