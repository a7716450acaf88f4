#include "tests/apoyo/apoyo.h"

#include <QDir>
#include <QFile>

#include "kernel/almacen.h"
#include "kernel/configuracion.h"
#include "platform/carpetas.h"
#include "platform/mensajes.h"

namespace velmara::prueba {

void EntornoPrueba::SetUp() {
  ASSERT_TRUE(raiz_.isValid());
  for (const QString& c : {Programa(), Sistema(), Datos()}) QDir().mkpath(c);
  qputenv("VELMARA_PROGRAMA", Programa().toUtf8());
  qputenv("VELMARA_SISTEMA", Sistema().toUtf8());
  qputenv("VELMARA_DATOS", Datos().toUtf8());
  ReiniciarCarpetas();
  ReiniciarConfiguracion();
  ReiniciarAlmacen();
  GuionUsuario::Activar();
  GuionUsuario::Limpiar();
}

void EntornoPrueba::TearDown() {
  GuionUsuario::Limpiar();
  ReiniciarCarpetas();
}

std::string LeerBytes(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray b = f.readAll();
  return std::string(b.constData(), size_t(b.size()));
}

bool EscribirBytes(const QString& ruta, const std::string& bytes) {
  QFile f(ruta);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

}  // namespace velmara::prueba
