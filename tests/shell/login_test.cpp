#include "shell/login.h"

#include <QCheckBox>
#include <QFile>
#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "kernel/almacen.h"
#include "kernel/permisos.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/arranque.h"
#include "shell/ciclo_almacen.h"
#include "shell/ventana_login.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class LoginPrueba : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    ReiniciarPermisos();
    ReiniciarLogin();
    velmara::Programa() = DatosPrograma{};
    GuionVentanaPermisos() = nullptr;
  }
  void TearDown() override {
    GuionVentanaPermisos() = nullptr;
    ReiniciarPermisos();
    ReiniciarLogin();
    EntornoPrueba::TearDown();
  }
  // Types the new password twice and confirms.
  // `confirmacion` 0: the confirmation is not asked (the two passwords differ).
  static void NuevaClave(const QString& primera, const QString& segunda, int confirmacion = RespAceptar) {
    GuionUsuario::ResponderTexto(primera);
    GuionUsuario::ResponderTexto(segunda);
    if (confirmacion) GuionUsuario::Responder(confirmacion);
  }
  // A fresh start of the program: nothing in memory, the login asks.
  static bool Entrar(const QString& clave, int* nivel) {
    ReiniciarPermisos();
    GuionUsuario::ResponderTexto(clave);
    QString t;
    return IniciarSesionConClave(nivel, &t);
  }
  static std::string Registro() { return prueba::LeerBytes(RutaRegistroAccesos()); }
};

TEST_F(LoginPrueba, CambiarLasClavesYEntrarDeNuevoConCadaUna) {
  NuevaClave(QStringLiteral("secreto"), QStringLiteral("SECRETO"));
  ClickClaveAdmin();
  NuevaClave(QStringLiteral("oper1"), QStringLiteral("oper1"));
  ClickClaveOperador();
  ASSERT_TRUE(QFile::exists(RutaClaves()));

  // Neither password is ever shown, nor kept readable on disk.
  for (const MensajeMostrado& m : GuionUsuario::Mostrados()) {
    EXPECT_FALSE(m.texto.contains(QStringLiteral("SECRETO"), Qt::CaseInsensitive)) << m.texto.toStdString();
    EXPECT_FALSE(m.texto.contains(QStringLiteral("OPER1"), Qt::CaseInsensitive)) << m.texto.toStdString();
  }
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("En realidad desea cambiar la clave?")));
  const std::string archivo = prueba::LeerBytes(RutaClaves());
  EXPECT_EQ(archivo.find("SECRETO"), std::string::npos);
  EXPECT_EQ(archivo.find("OPER1"), std::string::npos);

  int nivel = 5;
  ASSERT_TRUE(Entrar(QStringLiteral("Oper1"), &nivel));
  EXPECT_EQ(nivel, -1);
  EXPECT_NE(Registro().find("LOGIN OPERADOR"), std::string::npos);
  ASSERT_TRUE(Entrar(QStringLiteral("secreto"), &nivel));
  EXPECT_EQ(nivel, 0);
  EXPECT_NE(Registro().find("LOGIN ADMIN"), std::string::npos);

  // An empty new password removes the administrator's: the next start asks nothing.
  GuionUsuario::Limpiar();
  NuevaClave(QString(), QString());
  ClickClaveAdmin();
  ReiniciarPermisos();
  QString t;
  ASSERT_TRUE(IniciarSesionConClave(&nivel, &t));
  EXPECT_EQ(nivel, 0);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty() ||
              GuionUsuario::Mostrados().back().clase != QStringLiteral("Clave"));
}

TEST_F(LoginPrueba, UnaClaveQueNoSeConfirmaNoCambiaNada) {
  struct Caso {
    const char* nombre;
    QString primera, segunda;
    int confirmacion;
  } casos[] = {
      {"distintas", QStringLiteral("UNA"), QStringLiteral("OTRA"), 0},
      {"cancelada", QStringLiteral("UNA"), QStringLiteral("UNA"), RespCancelar},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    GuionUsuario::Limpiar();
    NuevaClave(c.primera, c.segunda, c.confirmacion);
    ClickClaveAdmin();
    EXPECT_FALSE(QFile::exists(RutaClaves()));
    EXPECT_FALSE(ClaveEstablecida(RanuraAdministrador));
  }
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("En realidad desea cambiar la clave?")));
  GuionUsuario::Limpiar();
  NuevaClave(QStringLiteral("UNA"), QStringLiteral("OTRA"), 0);
  ClickClaveAdmin();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Las dos claves digitadas no coinciden.")));
  // Esc on the first box: nothing asked after it.
  GuionUsuario::Limpiar();
  GuionUsuario::ResponderTexto(QString(), false);
  ClickClaveOperador();
  EXPECT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(Login().ResultadoClave, 0);
}

TEST_F(LoginPrueba, CambiarUsuarioFijaElNivelYAnotaElIngreso) {
  ClickCambiarUsuario();
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No se han establecido las claves de Administrador y de Operador"));

  FijarClave(RanuraAdministrador, QStringLiteral("JEFE"));
  FijarClave(RanuraOperador, QStringLiteral("AUXILIA"));
  ASSERT_TRUE(GrabarArchivoClaves());

  GuionUsuario::Limpiar();
  GuionUsuario::ResponderTexto(QStringLiteral("auxilia"));
  ClickCambiarUsuario();
  EXPECT_EQ(Permisos().NivelAcceso, -1);
  EXPECT_EQ(velmara::Programa().ClaveDigitada, QStringLiteral("auxilia"));
  EXPECT_NE(Registro().find("LOGIN OPERADOR\r\n"), std::string::npos);

  // Three wrong tries: refused, the level stays.
  GuionUsuario::Limpiar();
  for (int i = 0; i < 3; ++i) GuionUsuario::ResponderTexto(QStringLiteral("MALA"));
  ClickCambiarUsuario();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Clave errónea; le queda(n) 2 intento(s)")));
  EXPECT_EQ(GuionUsuario::Mostrados().back().texto, QStringLiteral("La clave indicada no es correcta"));
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Cambiar usuario"));
  EXPECT_EQ(Permisos().NivelAcceso, -1);

  // The master access code gives the administrator level and its own word in the log.
  GuionUsuario::Limpiar();
  GuionUsuario::ResponderTexto(QStringLiteral("qen4207"));
  ClickCambiarUsuario();
  EXPECT_EQ(Permisos().NivelAcceso, 0);
  EXPECT_NE(Registro().find("LOGIN CLAVE MAESTRA\r\n"), std::string::npos);
}

TEST_F(LoginPrueba, OpcionesDeCadaAreaEnLaVentanaDePermisos) {
  MatrizDerechos m{};
  m[16][1] = -1;
  OpcionesArea o = ArmarOpciones(16, m);
  EXPECT_EQ(o[2].texto, QStringLiteral("Insumos vs Recursos"));
  EXPECT_EQ(o[13].texto, QStringLiteral("Consumos Equivalentes"));
  EXPECT_TRUE(o[11].visible);
  EXPECT_FALSE(o[6].visible);
  o = ArmarOpciones(2, m);
  EXPECT_EQ(o[2].texto, QStringLiteral("Crear nuevos"));
  EXPECT_EQ(o[5].texto, QStringLiteral("Modificar códigos"));
  EXPECT_FALSE(o[2].habilitada);  // no general access in area 2
  o = ArmarOpciones(8, m);
  EXPECT_EQ(o[11].texto, QStringLiteral("Modificar Numero de Pago "));
  EXPECT_FALSE(o[14].visible);
  o = ArmarOpciones(13, m);
  EXPECT_EQ(o[10].texto, QStringLiteral("Ver Presupuesto"));
  int visibles = 0;
  for (int r = 1; r <= NumeroDerechos; ++r) visibles += ArmarOpciones(3, m)[size_t(r)].visible ? 1 : 0;
  EXPECT_EQ(visibles, 18);
}

// Going from area to area, the window keeps its size: area 1 shows one right, area 3 all.
TEST_F(LoginPrueba, LaVentanaDePermisosConservaSuTamanoEntreAreas) {
  VentanaPermisos v;
  v.show();
  v.layout()->activate();
  const QSize inicial = v.size();
  for (int area : {3, 1, 16, 8, 12, 2}) {
    v.Option1(area - 1)->click();
    v.layout()->activate();
    EXPECT_EQ(v.size(), inicial) << "area " << area;
  }
  v.close();
}

TEST_F(LoginPrueba, LaVentanaDePermisosEditaGrabaYRestauraSoloAlGrabar) {
  // An operator is refused.
  Permisos().NivelAcceso = -1;
  ClickPermisos(0);
  EXPECT_EQ(GuionUsuario::UltimoTexto(),
            QStringLiteral("Su nivel de acceso no le permite acceder a la configuración de Permisos"));
  Permisos().NivelAcceso = 0;

  // The administrator takes away "Crear nuevos" of requisitions and saves.
  GuionVentanaPermisos() = [](VentanaPermisos& v) {
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Configuración de Permisos POR DEFECTO"));
    v.Option1(1)->click();
    EXPECT_EQ(v.AreaActual(), 2);
    ASSERT_TRUE(v.Check3(1)->isChecked());
    v.Check3(1)->click();
    EXPECT_EQ(Permisos().MatrizPermisos[2][2], 0);
    // Clearing "Acceso general" greys the other rights but keeps their values.
    v.Check3(0)->click();
    EXPECT_FALSE(v.Check3(2)->isEnabled());
    EXPECT_EQ(Permisos().MatrizPermisos[2][3], -1);
    v.Check3(0)->click();
    v.Grabar();
  };
  ClickPermisos(0);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Los Permisos se actualizaron")));
  EXPECT_EQ(Permisos().MatrizPermisos[2][2], 0);
  const std::string grabado = prueba::LeerBytes(RutaPermisosGenerales());

  // "Restaurar" without "Grabar": the rights of the file again once the window closes.
  GuionUsuario::Limpiar();
  GuionUsuario::Responder(RespAceptar);
  GuionVentanaPermisos() = [](VentanaPermisos& v) {
    v.Restaurar();
    EXPECT_EQ(Permisos().MatrizPermisos[2][2], -1);
  };
  ClickPermisos(0);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("El programa se dispone a resetear todos los permisos,")));
  EXPECT_EQ(Permisos().MatrizPermisos[2][2], 0);
  EXPECT_EQ(prueba::LeerBytes(RutaPermisosGenerales()), grabado);

  // The store's own rights need a saved store.
  GuionUsuario::Limpiar();
  GuionVentanaPermisos() = [](VentanaPermisos& v) {
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Configuración de Permisos DEL PROYECTO"));
    v.Grabar();
  };
  ClickPermisos(1);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Debe grabar el almacén antes de establecer sus permisos")));
}

// A wrong password is answered inside the password window: it stays shown in its place
// and over everything else while the hash is checked and while the message is up, and
// keys meant for the main window behind it go nowhere.
TEST_F(LoginPrueba, LaVentanaDeClaveNoSeMueveNiDejaPasarTeclasTrasUnaClaveErronea) {
  QLineEdit principal;  // stands for the main window
  principal.setObjectName(QStringLiteral("principal"));
  principal.show();
  FijarVentanaPrincipal(&principal);
  struct Visto {
    bool visible = false;
    bool encima = false;
  };
  std::vector<Visto> durante;
  VentanaClaveAcceso* ventana = nullptr;
  VentanaClaveAcceso v([&](const QString& t) {
    durante.push_back({ventana->isVisible(), QApplication::activeModalWidget() == ventana});
    return t == QStringLiteral("bien");
  });
  ventana = &v;
  v.move(200, 150);
  v.show();
  const QPoint donde = v.pos();
  EXPECT_EQ(QApplication::activeModalWidget(), &v);

  QTest::keyClicks(v.Campo(), QStringLiteral("mala"));
  QTest::keyClick(v.Campo(), Qt::Key_Return);
  ASSERT_EQ(durante.size(), 1u);
  EXPECT_TRUE(durante[0].visible && durante[0].encima) << "the window must stay up during the check";
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Clave errónea; le queda(n) 2 intento(s)")));
  EXPECT_TRUE(v.isVisible());
  EXPECT_EQ(v.pos(), donde);
  EXPECT_EQ(v.result(), 0);
  EXPECT_TRUE(v.Campo()->text().isEmpty());

  // Keys typed at the main window while the password window is up do not reach it.
  QTest::keyClick(principal.windowHandle(), Qt::Key_N);
  EXPECT_TRUE(principal.text().isEmpty());

  QTest::keyClicks(v.Campo(), QStringLiteral("bien"));
  QTest::keyClick(v.Campo(), Qt::Key_Return);
  EXPECT_EQ(v.result(), int(QDialog::Accepted));
  EXPECT_EQ(v.Clave(), QStringLiteral("bien"));
  EXPECT_EQ(v.Intentos(), 1);
  // Once it is gone the main window takes keys again.
  QTest::keyClick(principal.windowHandle(), Qt::Key_N);
  EXPECT_EQ(principal.text(), QStringLiteral("n"));
  FijarVentanaPrincipal(nullptr);
}

TEST_F(LoginPrueba, LaTerceraClaveErroneaCierraLaVentanaRechazada) {
  VentanaClaveAcceso v([](const QString&) { return false; });
  v.show();
  for (int i = 0; i < 3; ++i) {
    QTest::keyClicks(v.Campo(), QStringLiteral("x"));
    QTest::keyClick(v.Campo(), Qt::Key_Return);
  }
  EXPECT_FALSE(v.isVisible());
  EXPECT_EQ(v.result(), int(QDialog::Rejected));
  EXPECT_TRUE(v.Clave().isEmpty());
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("le queda(n) 1 intento(s)")));
  EXPECT_EQ(GuionUsuario::Mostrados().size(), 2u) << "no box after the third try";
}

}  // namespace
}  // namespace velmara
