#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/cp1252.h"
#include "platform/carpetas.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

TEST(Cp1252, TodosLosBytesVanYVuelven) {
  std::string todos;
  for (int i = 0; i < 256; ++i) todos.push_back(char(i));
  QString u = DeCp1252(todos);
  ASSERT_EQ(u.size(), 256);
  EXPECT_EQ(ACp1252(u), todos);
  EXPECT_EQ(u[0x80], QChar(0x20AC));  // euro, which Latin-1 gets wrong
  EXPECT_EQ(u[0xF1], QChar(u'ñ'));
}

TEST(Cp1252, MayusculasYComparacionSinCaso) {
  EXPECT_EQ(DeCp1252(MayusculasCp1252(ACp1252(QStringLiteral("año cañón ÿ")))), QStringLiteral("AÑO CAÑÓN Ÿ"));
  EXPECT_EQ(CompararSinMayusculas(ACp1252(QStringLiteral("niño")), ACp1252(QStringLiteral("NIÑO"))), 0);
  EXPECT_LT(CompararSinMayusculas("abc", "ABD"), 0);
  EXPECT_EQ(ACp1252(QStringLiteral("中")), "?");
}

class Carpetas : public prueba::EntornoPrueba {};

TEST_F(Carpetas, SeTomanDelEntornoYSeSiembranLosRecursos) {
  EXPECT_EQ(CarpetaPrograma(), Programa());
  EXPECT_EQ(CarpetaSistema(), Sistema());
  EXPECT_EQ(CarpetaDatosPredeterminada(), Datos());
  EXPECT_TRUE(QFile::exists(Programa() + QStringLiteral("LEAME.TXT")));
}

// Default answers, as the scripted user gives them outside strict mode.
TEST_F(Carpetas, GuionRespondeYRegistra) {
  GuionUsuario::Estricto(false);
  GuionUsuario::Responder(RespNo);
  EXPECT_EQ(MsgBox(QStringLiteral("¿Grabar?"), Msg::SiNoCancelar), RespNo);
  EXPECT_EQ(MsgBox(QStringLiteral("Otra"), Msg::SiNo | Msg::Boton2), RespNo);  // default button
  EXPECT_EQ(MsgBox(QStringLiteral("Aviso")), RespAceptar);
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 3u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("VELMARA"));
  GuionUsuario::ResponderTexto(QStringLiteral("OBRA1"));
  bool ok = false;
  EXPECT_EQ(InputBox(QStringLiteral("Nombre")), QStringLiteral("OBRA1"));
  EXPECT_EQ(InputBox(QStringLiteral("Nombre"), {}, {}, &ok), QString());
  EXPECT_FALSE(ok);
}

// Strict mode, which every test runs in: a question nobody queued an answer for, an
// answer that meets another question, and an answer never used are each a failure with
// the question's text; notices take no answer.
TEST_F(Carpetas, GuionEstrictoNoDejaPasarPreguntasImprevistas) {
  ASSERT_TRUE(GuionUsuario::EsEstricto());
  int r = 0;
  EXPECT_NONFATAL_FAILURE(r = MsgBox(QStringLiteral("¿Borrar la obra?"), Msg::SiNo | Msg::Boton2),
                          "Unexpected question (MsgBox): ¿Borrar la obra?");
  EXPECT_EQ(r, RespNo);  // the default button, as before
  GuionUsuario::Responder(RespSi);
  EXPECT_NONFATAL_FAILURE(MsgBox(QStringLiteral("¿Grabar?"), Msg::AceptarCancelar), "is not a button");
  GuionUsuario::Responder(RespSi, QStringLiteral("¿Borrar"));
  EXPECT_NONFATAL_FAILURE(r = MsgBox(QStringLiteral("¿Grabar?"), Msg::SiNo), "met another question");
  EXPECT_EQ(r, RespSi);  // the default button; the answer is spent
  EXPECT_NONFATAL_FAILURE(InputBox(QStringLiteral("Nombre")), "Unexpected question (InputBox): Nombre");
  EXPECT_NONFATAL_FAILURE(
      GuionUsuario::TomarRespuesta(QStringLiteral("ElegirArchivo"), QStringLiteral("Abrir"), nullptr, nullptr, nullptr),
      "Unexpected question (ElegirArchivo): Abrir");

  // A notice leaves the queued answer to the question after it.
  GuionUsuario::Responder(RespNo, QStringLiteral("¿Seguir"));
  EXPECT_EQ(MsgBox(QStringLiteral("Aviso"), Msg::Exclamacion), RespAceptar);
  EXPECT_EQ(MsgBox(QStringLiteral("¿Seguir?"), Msg::SiNo), RespNo);
  GuionUsuario::ResponderTexto(QStringLiteral("OBRA"), true, QStringLiteral("Nombre"));
  EXPECT_EQ(InputBox(QStringLiteral("Nombre del almacén")), QStringLiteral("OBRA"));

  GuionUsuario::Responder(RespSi, QStringLiteral("¿Salir"));
  EXPECT_NONFATAL_FAILURE(GuionUsuario::ComprobarRespuestasUsadas(), "never asked: 6 for \"¿Salir\"");
  GuionUsuario::ComprobarRespuestasUsadas();  // dropped: nothing left to report
  GuionUsuario::Responder(RespNo);
  EXPECT_NONFATAL_FAILURE(GuionUsuario::Limpiar(), "never asked: 7");  // clearing does not hide it
}

}  // namespace
}  // namespace velmara
