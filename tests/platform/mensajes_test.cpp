#include "platform/mensajes.h"

#include <gtest/gtest.h>

#include "tests/apoyo/apoyo.h"

namespace velmara::prueba {
namespace {

// A service that records what reached it and answers as told.
struct ServicioGrabador : ServicioMensajes {
  int respuesta = RespSi;
  QStringList cajas;
  int Caja(const QString& texto, int estilo, const QString& titulo) override {
    cajas << QStringLiteral("%1|%2|%3").arg(titulo, texto).arg(estilo);
    return respuesta;
  }
  QString Entrada(const QString& pregunta, const QString& titulo, const QString& inicial, bool* aceptado) override {
    cajas << titulo + u'|' + pregunta + u'|' + inicial;
    *aceptado = true;
    return QStringLiteral("escrito");
  }
};

class Mensajes : public EntornoPrueba {
 protected:
  void TearDown() override {
    RegistrarServicioMensajes(previo_);
    GuionUsuario::Activar();
    EntornoPrueba::TearDown();
  }
  ServicioMensajes* previo_ = ServicioMensajesRegistrado();
};

// Without a script the registered service shows the box, with "VELMARA" for an empty title.
TEST_F(Mensajes, SinGuionLaCajaLlegaAlServicio) {
  ServicioGrabador s;
  RegistrarServicioMensajes(&s);
  GuionUsuario::Desactivar();
  EXPECT_EQ(MsgBox(QStringLiteral("¿Seguro?"), Msg::SiNo | Msg::Pregunta), RespSi);
  bool aceptado = false;
  EXPECT_EQ(InputBox(QStringLiteral("Nombre"), QStringLiteral("Título"), QStringLiteral("X"), &aceptado),
            QStringLiteral("escrito"));
  EXPECT_TRUE(aceptado);
  EXPECT_EQ(s.cajas, (QStringList{QStringLiteral("VELMARA|¿Seguro?|%1").arg(Msg::SiNo | Msg::Pregunta),
                                  QStringLiteral("Título|Nombre|X")}));
  // With the script active the service is never asked.
  GuionUsuario::Activar();
  GuionUsuario::Responder(RespNo);
  EXPECT_EQ(MsgBox(QStringLiteral("Otra"), Msg::SiNo), RespNo);
  EXPECT_EQ(s.cajas.size(), 2);
}

// Without a service nor a script nobody can answer: the default button, and a cancelled input.
TEST_F(Mensajes, SinServicioRespondeElBotonPorDefecto) {
  RegistrarServicioMensajes(nullptr);
  GuionUsuario::Desactivar();
  struct Caso {
    int estilo;
    int respuesta;
  };
  for (const Caso& c : {Caso{Msg::Aceptar, RespAceptar}, Caso{Msg::SiNo | Msg::Boton2, RespNo},
                        Caso{Msg::SiNoCancelar | Msg::Boton3, RespCancelar},
                        Caso{Msg::AbortarReintentarIgnorar | Msg::Boton2, RespReintentar},
                        Caso{Msg::ReintentarCancelar | Msg::Boton3, RespCancelar}})
    EXPECT_EQ(MsgBox(QStringLiteral("Sin ventanas"), c.estilo), c.respuesta) << c.estilo;
  bool aceptado = true;
  EXPECT_EQ(InputBox(QStringLiteral("Nombre"), QString(), QStringLiteral("X"), &aceptado), QString());
  EXPECT_FALSE(aceptado);
}

}  // namespace
}  // namespace velmara::prueba
