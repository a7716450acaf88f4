// The serif face of the compact calendars is the one the program's old serif font name
// stands for on this system, and it is a face the machine really has.
#include <QFont>
#include <QFontInfo>

#include "editor/calendario.h"
#include "editor/dialogo_fecha.h"
#include "platform/medida_texto.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class FuenteCalendario : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    ReiniciarServiciosFechas();
  }
};

TEST_F(FuenteCalendario, ElCalendarioCompactoUsaLaSerifDelSistema) {
  EXPECT_EQ(ServiciosFechas().FuenteSerif, MapearFuente(QStringLiteral("MS Serif")));
  EXPECT_EQ(ServiciosFechas().FuenteSerif, QStringLiteral("Liberation Serif"));
  EXPECT_EQ(QFontInfo(QFont(ServiciosFechas().FuenteSerif)).family(), QStringLiteral("Liberation Serif"));

  // The process-date dialog's ">>" asks for it.
  fechaDlg d(QStringLiteral("20260315"));
  QString pedida;
  d.FijarAbridorCalendario([&](PeticionFechaReg& p) {
    pedida = p.Fuente;
    return QString();
  });
  d.ClickCalendario();
  EXPECT_EQ(pedida, QStringLiteral("Liberation Serif"));
}

}  // namespace
}  // namespace velmara
