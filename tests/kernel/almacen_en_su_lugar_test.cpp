// Whether the open store is still where this copy of the program opened it, whatever
// another copy, another user or a file manager did meanwhile to its files.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <functional>
#include <string>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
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

// A new header put in place of the old one by a rename that this process does not make,
// as another copy's restore or combination does it.
void ReemplazarDesdeFuera(const QString& cabecera) {
  const QString nueva = cabecera + QStringLiteral(".otra");
  ASSERT_TRUE(EscribirBytes(nueva, "VELMARA 1.83\r\nOBRA RESTAURADA\r\n"));
  ASSERT_EQ(::rename(QFile::encodeName(nueva).constData(), QFile::encodeName(cabecera).constData()), 0);
}

// The same by this program: a whole-file rewrite of the header, put in place by a rename.
void ReemplazarDesdeElPrograma(const QString& cabecera) {
  ReemplazoArchivo r(cabecera);
  ASSERT_TRUE(r.Abierto() && r.Escribir("VELMARA 1.83\r\nOBRA COMBINADA\r\n") && r.Confirmar());
}

// What a store is to this copy afterwards.
enum class Queda { EnSuLugar, Reemplazado, Ausente };

// Each thing done to the store's files, and whether this copy still finds its store where
// it opened it. The program's own header saves write into the same file, and its own
// whole-file replacements of the header (a combination, a restore into the open store)
// note the new file, so that they never count as a store gone; a header deleted and
// written again, another store made under the old name, or a header replaced by another
// copy does, even when this copy replaces it again afterwards.
TEST_F(AlmacenEnSuLugarPrueba, LoQueOtroHaceConLosArchivosDelAlmacen) {
  struct Caso {
    const char* nombre;
    std::function<void(AlmacenEnSuLugarPrueba&)> hacer;
    Queda queda;
  };
  const Caso casos[] = {
      {"nada", [](AlmacenEnSuLugarPrueba&) {}, Queda::EnSuLugar},
      {"la cabecera grabada por el programa", [](AlmacenEnSuLugarPrueba&) { ASSERT_TRUE(GrabarCabeceraAlmacen()); },
       Queda::EnSuLugar},
      {"la cabecera reescrita en su archivo",
       [](AlmacenEnSuLugarPrueba& p) {
         ASSERT_TRUE(EscribirBytes(p.Base() + QStringLiteral(".CAO"), "VELMARA 1.83\r\nOTRO NOMBRE\r\n"));
       },
       Queda::EnSuLugar},
      {"la cabecera reemplazada por el programa",
       [](AlmacenEnSuLugarPrueba& p) {
         ReemplazarDesdeElPrograma(p.Base() + QStringLiteral(".CAO"));
         ReemplazarDesdeElPrograma(p.Base() + QStringLiteral(".CAO"));
       },
       Queda::EnSuLugar},
      {"renombrado", [](AlmacenEnSuLugarPrueba& p) { p.Renombrar(QStringLiteral("OBRA_C2")); }, Queda::Ausente},
      {"eliminado",
       [](AlmacenEnSuLugarPrueba& p) {
         for (const char* e : {".CAO", ".ISU"}) ASSERT_TRUE(QFile::remove(p.Base() + QLatin1String(e)));
       },
       Queda::Ausente},
      {"otro almacén con su nombre",
       [](AlmacenEnSuLugarPrueba& p) {
         p.Renombrar(QStringLiteral("OBRA_C2"));
         ASSERT_TRUE(EscribirBytes(p.Base() + QStringLiteral(".CAO"), "VELMARA 1.83\r\nOBRA GAMMA\r\n"));
       },
       Queda::Reemplazado},
      {"la cabecera borrada y escrita de nuevo",
       [](AlmacenEnSuLugarPrueba& p) {
         ASSERT_TRUE(QFile::remove(p.Base() + QStringLiteral(".CAO")));
         ASSERT_TRUE(EscribirBytes(p.Base() + QStringLiteral(".CAO"), "VELMARA 1.83\r\nOBRA GAMMA\r\n"));
       },
       Queda::Reemplazado},
      {"la cabecera reemplazada por otro",
       [](AlmacenEnSuLugarPrueba& p) { ReemplazarDesdeFuera(p.Base() + QStringLiteral(".CAO")); },
       Queda::Reemplazado},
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
    const bool enSuLugar = c.queda == Queda::EnSuLugar;
    EXPECT_EQ(CabeceraAlmacenVigente(), enSuLugar);
    EXPECT_EQ(AlmacenEnSuLugar(), enSuLugar);
    if (enSuLugar) {
      EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
      EXPECT_EQ(cierres, 0);
    } else {
      // Told once, with the store's path, and closed.
      ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
      EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QString::fromUtf8(TituloAlmacenPerdido));
      EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, TextoAlmacenPerdido(Base(), c.queda == Queda::Reemplazado));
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

// A header replaced by another copy, which this copy then goes to replace in its turn (a
// combination, a restore): the program's replacement is refused, the other's header stays,
// and once the program is back in its loop the store is told as replaced and closed.
TEST_F(AlmacenEnSuLugarPrueba, ElProgramaNoReemplazaLaCabeceraDeOtro) {
  int cierres = 0;
  RegistrarCierreAlmacenPerdido([&cierres] { ++cierres; });
  AbrirAlmacenDePrueba();
  const QString cabecera = Base() + QStringLiteral(".CAO");
  ReemplazarDesdeFuera(cabecera);
  const std::string antes = prueba::BytesCarpetas({carpeta_});
  GuionUsuario::Limpiar();
  {
    ReemplazoArchivo r(cabecera);
    EXPECT_FALSE(r.Abierto() && r.Escribir("VELMARA 1.83\r\nOBRA COMBINADA\r\n") && r.Confirmar());
  }
  EXPECT_EQ(prueba::BytesCarpetas({carpeta_}), antes);
  EXPECT_FALSE(AlmacenEnSuLugar());
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  QCoreApplication::processEvents();
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, TextoAlmacenPerdido(Base(), true));
  EXPECT_EQ(cierres, 1);
}

// What the user is told: for a header replaced, that the store was replaced; for one that
// is gone, that it was renamed, moved or deleted; each time that nothing was written and
// that the store is to be opened again, never a new place it may not have.
TEST(TextoAlmacenPerdido, ReemplazadoORenombradoMovidoOEliminado) {
  const QString base = QStringLiteral("/datos/OBRA");
  EXPECT_EQ(TextoAlmacenPerdido(base, true),
            QStringLiteral("El almacén\n[/datos/OBRA]\n"
                           "fue reemplazado desde otra copia del programa, por otro usuario o en otro equipo:\n"
                           "su archivo principal ya no es el que se abrió (una copia de seguridad restaurada\n"
                           "o combinada en él, u otro almacén grabado con su nombre).\n\n"
                           "No se grabó ningún cambio ni se creó ningún archivo.\n"
                           "El almacén se cerrará; ábralo de nuevo para trabajar con lo que contiene ahora.\n"));
  EXPECT_EQ(TextoAlmacenPerdido(base, false),
            QStringLiteral("El almacén\n[/datos/OBRA]\n"
                           "ya no se encuentra en esa ubicación: fue renombrado, movido o eliminado\n"
                           "desde otra copia del programa, por otro usuario o en otro equipo.\n\n"
                           "No se grabó ningún cambio ni se creó ningún archivo.\n"
                           "El almacén se cerrará; si aún existe con otro nombre o en otra carpeta,\n"
                           "ábralo de nuevo desde allí.\n"));
  for (bool reemplazado : {true, false})
    EXPECT_FALSE(TextoAlmacenPerdido(base, reemplazado).contains(QStringLiteral("nueva ubicación")));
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
