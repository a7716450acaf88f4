// Whether the open store is still where this copy of the program opened it, whatever
// another copy, another user or a file manager did meanwhile to its files.
#include <QDir>
#include <QFile>
#include <functional>
#include <string>

#include "kernel/almacen.h"
#include "kernel/cabecera.h"
#include "kernel/rutas.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"
#include "tests/apoyo/bytes_carpetas.h"

namespace velmara {
namespace {

using prueba::EscribirBytes;
using prueba::LeerBytes;

class AlmacenEnSuLugarPrueba : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    ReiniciarRutasAlmacen();
    ReiniciarCabeceraAlmacen();
    carpeta_ = Raiz() + QStringLiteral("obras/");
    ASSERT_TRUE(QDir().mkpath(carpeta_));
  }
  void TearDown() override {
    ReiniciarRutasAlmacen();
    ReiniciarCabeceraAlmacen();
    prueba::EntornoPrueba::TearDown();
  }

 public:
  QString Base(const QString& nombre = QStringLiteral("OBRA_C")) const { return carpeta_ + nombre; }

  // A named store with its header and one insumo, open and noted as this copy opens it.
  void AbrirAlmacenDePrueba() {
    ASSERT_TRUE(EscribirBytes(Base() + QStringLiteral(".CAO"), "VELMARA 1.83\r\nOBRA GAMMA\r\n"));
    ASSERT_TRUE(EscribirBytes(Base() + QStringLiteral(".ISU"), std::string(400, 'I')));
    Almacen().AlmacenActual = Base();
    AsignarRutasAlmacen(Base());
    AnotarCabeceraAlmacen();
  }
  // Every file of the store moved to another name, as another copy's "Cambiar Nombre" does.
  void Renombrar(const QString& nuevo) {
    QDir d(carpeta_);
    for (const QString& n : d.entryList({QStringLiteral("OBRA_C.*")}, QDir::Files))
      ASSERT_TRUE(d.rename(n, nuevo + n.mid(n.indexOf(u'.'))));
  }

 protected:
  QString carpeta_;
};

// Each thing done to the store's files from outside, and whether this copy still finds its
// store where it opened it. The program's own header saves write into the same file, so
// that they (made by this copy or by another copy with the same store open) never count
// as a store gone; a header deleted and written again, or another store made under the
// old name, does.
TEST_F(AlmacenEnSuLugarPrueba, LoQueOtroHaceConLosArchivosDelAlmacen) {
  struct Caso {
    const char* nombre;
    std::function<void(AlmacenEnSuLugarPrueba&)> hacer;
    bool enSuLugar;
  };
  const Caso casos[] = {
      {"nada", [](AlmacenEnSuLugarPrueba&) {}, true},
      {"la cabecera grabada por el programa", [](AlmacenEnSuLugarPrueba&) { ASSERT_TRUE(GrabarCabeceraAlmacen()); },
       true},
      {"la cabecera reescrita en su archivo",
       [](AlmacenEnSuLugarPrueba& p) {
         ASSERT_TRUE(EscribirBytes(p.Base() + QStringLiteral(".CAO"), "VELMARA 1.83\r\nOTRO NOMBRE\r\n"));
       },
       true},
      {"renombrado", [](AlmacenEnSuLugarPrueba& p) { p.Renombrar(QStringLiteral("OBRA_C2")); }, false},
      {"eliminado",
       [](AlmacenEnSuLugarPrueba& p) {
         for (const char* e : {".CAO", ".ISU"}) ASSERT_TRUE(QFile::remove(p.Base() + QLatin1String(e)));
       },
       false},
      {"otro almacén con su nombre",
       [](AlmacenEnSuLugarPrueba& p) {
         p.Renombrar(QStringLiteral("OBRA_C2"));
         ASSERT_TRUE(EscribirBytes(p.Base() + QStringLiteral(".CAO"), "VELMARA 1.83\r\nOBRA GAMMA\r\n"));
       },
       false},
      {"la cabecera borrada y escrita de nuevo",
       [](AlmacenEnSuLugarPrueba& p) {
         ASSERT_TRUE(QFile::remove(p.Base() + QStringLiteral(".CAO")));
         ASSERT_TRUE(EscribirBytes(p.Base() + QStringLiteral(".CAO"), "VELMARA 1.83\r\nOBRA GAMMA\r\n"));
       },
       false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    for (const QString& n : QDir(carpeta_).entryList(QDir::Files)) QFile::remove(carpeta_ + n);
    ReiniciarAlmacen();
    int cierres = 0;
    RegistrarCierreAlmacenPerdido([&cierres] { ++cierres; });
    AbrirAlmacenDePrueba();
    c.hacer(*this);
    const std::string antes = prueba::BytesCarpetas({carpeta_});
    GuionUsuario::Limpiar();
    EXPECT_EQ(CabeceraAlmacenVigente(), c.enSuLugar);
    EXPECT_EQ(AlmacenEnSuLugar(), c.enSuLugar);
    if (c.enSuLugar) {
      EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
      EXPECT_EQ(cierres, 0);
    } else {
      // Told once, with the store's path, and closed.
      ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
      EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QString::fromUtf8(TituloAlmacenPerdido));
      EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, TextoAlmacenPerdido(Base()));
      EXPECT_TRUE(GuionUsuario::Mostrados()[0].texto.contains(Base()));
      EXPECT_EQ(cierres, 1);
      // Nothing more is told until another store is noted.
      EXPECT_TRUE(AlmacenEnSuLugar());
      EXPECT_EQ(GuionUsuario::Mostrados().size(), 1u);
    }
    // The check itself writes and creates nothing.
    EXPECT_EQ(prueba::BytesCarpetas({carpeta_}), antes);
  }
}

// The untitled store has no header until the program writes one (its save): from then on
// it is checked the same way, and named as the user knows it.
TEST_F(AlmacenEnSuLugarPrueba, ElAlmacenSinTituloSeVerificaIgual) {
  const QString temporal = Datos() + QStringLiteral("~~TMP1");
  Almacen().AlmacenTemporal = temporal;
  AsignarRutasAlmacen(temporal);
  AnotarCabeceraAlmacen();
  EXPECT_TRUE(CabeceraAlmacenVigente());
  ASSERT_TRUE(GrabarCabeceraAlmacen(ParteCabecera::Todo));
  EXPECT_TRUE(CabeceraAlmacenVigente());
  ASSERT_TRUE(GrabarCabeceraAlmacen());
  EXPECT_TRUE(CabeceraAlmacenVigente());
  ASSERT_TRUE(QFile::remove(temporal + QStringLiteral(".CAO")));
  GuionUsuario::Limpiar();
  EXPECT_FALSE(AlmacenEnSuLugar());
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_TRUE(GuionUsuario::Mostrados()[0].texto.startsWith(
      QStringLiteral("El almacén\n[(almacén nuevo sin nombre)]\nya no se encuentra en esa ubicación")));
  EXPECT_FALSE(GuionUsuario::Mostrados()[0].texto.contains(QStringLiteral("~~TMP")));
  // Without a closing registered the header is not written again where it was.
  EXPECT_FALSE(QFile::exists(temporal + QStringLiteral(".CAO")));
}

}  // namespace
}  // namespace velmara
