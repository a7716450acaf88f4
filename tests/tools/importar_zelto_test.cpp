/*
 * Runs the budget, resource and item imports from their menu entry points against a small budget
 * written to disk, and judges them by the files they leave in the store folder. The fixture
 * prepares both sides; each test then queues the user's answers in the order the dialogs ask for
 * them, calls the entry point, and reads back record counts, header state and messages. The last
 * test leaves the import aside and drives the mode dialog directly.
 */
#include "tools/importar_zelto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <map>

#include "budget/enlace_presupuesto.h"
#include "budget/importar_presupuesto.h"
#include "kernel/almacen.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/rutas.h"
#include "platform/mensajes.h"
#include "shell/ciclo_almacen.h"
#include "tests/apoyo/apoyo.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

namespace velmara {
namespace {

using prueba::LeerBytes;

// The budget and the store live in sibling folders, so the store folder starts empty and whatever
// Archivos() finds there was written by the run under test.
class ImportarZelto : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    Config().DecimalesDinero = 2;
    const QString ppto = Datos() + QStringLiteral("ppto/");
    almacen_ = Datos() + QStringLiteral("almacen/");
    ASSERT_TRUE(QDir().mkpath(ppto));
    ASSERT_TRUE(QDir().mkpath(almacen_));
    base_ = ppto + QStringLiteral("Obra");
    ASSERT_TRUE(prueba::PresupuestoPrueba::Pequeno(base_).Escribir());
    AsignarRutasAlmacen(almacen_ + QStringLiteral("ALMACEN"));
    RegistrarEnlacePresupuesto();
    // The summary window is replaced by a counter, so tests can tell whether it was asked for. The
    // lambda captures this fixture, which is why TearDown resets the services before the object
    // goes away.
    ServiciosAlmacen().MostrarResumenAlmacen = [this](int completo) {
      EXPECT_EQ(completo, 0);
      ++resumenes_;
    };
  }
  void TearDown() override {
    QuitarEnlacePresupuesto();
    ReiniciarServiciosAlmacen();
    EntornoPrueba::TearDown();
  }
  // Maps file name to full contents. Hidden files count too, so a leftover dot file would also
  // break an "empty" check; subfolders are not looked at.
  std::map<QString, std::string> Archivos() const {
    std::map<QString, std::string> m;
    for (const QString& f : QDir(almacen_).entryList(QDir::Files | QDir::Hidden)) m[f] = LeerBytes(almacen_ + f);
    return m;
  }
  // Integer division drops an incomplete last record: three records plus a few stray bytes still
  // give 3.
  size_t Registros(const QString& ruta, int largo) const { return LeerBytes(ruta).size() / size_t(largo); }
  QString almacen_, base_;
  int resumenes_ = 0;
};

// Cancelling the file dialog, the mode or the confirmation changes nothing.
TEST_F(ImportarZelto, CancelarNoCambiaNada) {
  struct Caso {
    const char* nombre;
    int pasos;  // answers given before the cancel: 0 file, 1 mode, 2 confirmation
  };
  for (const Caso c : {Caso{"archivo", 0}, Caso{"modo", 1}, Caso{"confirmacion", 2}}) {
    SCOPED_TRACE(c.nombre);
    for (auto entrada : {&ClickImportarPresupuesto, &ClickImportarRecursos, &ClickImportarItems}) {
      // With 0 steps the second argument is false and the file dialog itself is cancelled. With 1
      // step the mode is answered 0, and with 2 the mode is 1 and the confirmation gets Cancel.
      GuionUsuario::ResponderTexto(base_, c.pasos > 0);
      if (c.pasos >= 1) GuionUsuario::Responder(c.pasos > 1 ? 1 : 0);
      if (c.pasos >= 2) GuionUsuario::Responder(RespCancelar, QStringLiteral("Está seguro de importar"));
      entrada();
      EXPECT_TRUE(Archivos().empty());
      EXPECT_TRUE(CabeceraAlmacen().PresupuestoAsociado.isEmpty());
    }
  }
  EXPECT_EQ(resumenes_, 0);
}

// A budget of another version is refused before anything is written.
TEST_F(ImportarZelto, OtraVersionRechazada) {
  // Only the .ZLT file is overwritten; the rest of the budget stays as SetUp wrote it, so the
  // version text is what sets this budget apart.
  ASSERT_TRUE(prueba::EscribirArchivo(base_ + QStringLiteral(".ZLT"), prueba::Unir(prueba::LineasPrincipal("OBRA 1.6.0"))));
  GuionUsuario::ResponderTexto(base_);
  GuionUsuario::Responder(1);
  GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de importar el Presupuesto"));
  ClickImportarPresupuesto();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Debe abrir el proyecto y convertirlo")));
  EXPECT_TRUE(Archivos().empty());
  EXPECT_TRUE(CabeceraAlmacen().PresupuestoAsociado.isEmpty());
}

// The whole budget: summary, then No to the link keeps the imported masters, leaves the
// store unlinked and its header unwritten.
TEST_F(ImportarZelto, PresupuestoSinVincular) {
  GuionUsuario::ResponderTexto(base_);
  GuionUsuario::Responder(1);
  GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de importar el Presupuesto"));
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea vincular este Almacén"));
  ClickImportarPresupuesto();
  EXPECT_EQ(Importacion().PresupuestoElegido, base_);
  EXPECT_EQ(resumenes_, 1);
  EXPECT_EQ(Registros(RutasAlmacen().RutaInsumos, RegInsumo::Largo), 3u);
  EXPECT_EQ(Registros(RutasAlmacen().RutaCentros, RegCentro::Largo), 2u + 3u);  // with the three AIU elements
  EXPECT_EQ(Registros(RutasAlmacen().RutaCuentasSalida, RegCuentaSalida::Largo), 2u);
  EXPECT_TRUE(CabeceraAlmacen().PresupuestoAsociado.isEmpty());
  EXPECT_FALSE(QFile::exists(RutasAlmacen().RutaPrincipal));
}

// On a store that is open (its header on disk): No to the link leaves the header's bytes
// as they were, and the store reopened is unlinked; Yes writes the link.
TEST_F(ImportarZelto, NoVincularDejaLaCabeceraIntacta) {
  Almacen().AlmacenActual = almacen_ + QStringLiteral("ALMACEN");
  CabeceraAlmacen().NombreObra = QStringLiteral("OBRA SIN PRESUPUESTO");
  ASSERT_TRUE(GrabarCabeceraAlmacen());
  const std::string cabecera = LeerBytes(RutasAlmacen().RutaPrincipal);
  // No must come first: Yes rewrites the header, and the byte comparison with the saved copy would
  // then fail.
  for (const int respuesta : {RespNo, RespSi}) {
    SCOPED_TRACE(respuesta == RespNo ? "No" : "Si");
    GuionUsuario::ResponderTexto(base_);
    GuionUsuario::Responder(1);
    GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de importar el Presupuesto"));
    GuionUsuario::Responder(respuesta, QStringLiteral("Desea vincular este Almacén"));
    ClickImportarPresupuesto();
    // The second pass adds the same budget to a store that already has it, and the count stays at
    // 3: existing insumos are not duplicated.
    EXPECT_EQ(Registros(RutasAlmacen().RutaInsumos, RegInsumo::Largo), 3u);
    // Clears the header in memory so the checks below see what is on disk, not what the import
    // left behind.
    ReiniciarCabeceraAlmacen();
    ASSERT_EQ(LeerCabeceraAlmacen(), ResultadoCabecera::Leida);
    EXPECT_EQ(CabeceraAlmacen().NombreObra, QStringLiteral("OBRA SIN PRESUPUESTO"));
    if (respuesta == RespNo) {
      EXPECT_EQ(LeerBytes(RutasAlmacen().RutaPrincipal), cabecera);
      EXPECT_TRUE(CabeceraAlmacen().PresupuestoAsociado.isEmpty());
    } else {
      // Compares the file name only; the folder part of the stored link is not checked.
      EXPECT_EQ(QFileInfo(CabeceraAlmacen().PresupuestoAsociado).fileName(), QStringLiteral("Obra"));
    }
  }
}

// The resources alone, in add mode, then the success message.
TEST_F(ImportarZelto, RecursosBasicos) {
  GuionUsuario::ResponderTexto(base_);
  GuionUsuario::Responder(1);
  GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de importar los Recursos Básicos"));
  ClickImportarRecursos();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("La importación se realizó exitosamente")));
  EXPECT_EQ(Registros(RutasAlmacen().RutaInsumos, RegInsumo::Largo), 3u);
  // Centres belong to the whole-budget import, so this run must not even create their file.
  EXPECT_FALSE(QFile::exists(RutasAlmacen().RutaCentros));
}

}  // namespace
}  // namespace velmara

namespace velmara {
namespace {

// The mode dialog opens on "add"; a click on the other option's text selects replace.
TEST(ImpoModoVentana, AgregarPorDefectoYEtiquetaSelecciona) {
  ImpoModo d;
  d.show();
  prueba::CapturarPantalla(QStringLiteral("impo_modo"));
  d.ClickAceptar();
  EXPECT_EQ(d.Modo(), 1);
  // A fresh dialog, so the result of 2 can only come from the click below.
  ImpoModo e;
  e.show();
  const auto etiquetas = e.findChildren<QLabel*>();
  QLabel* borrar = nullptr;
  for (QLabel* l : etiquetas)
    if (l->text().startsWith(QStringLiteral("Borrar la información"))) borrar = l;
  ASSERT_NE(borrar, nullptr);
  // The click goes to the label, not to the option button, so this checks that the text passes the
  // choice on.
  QTest::mouseClick(borrar, Qt::LeftButton);
  e.ClickAceptar();
  EXPECT_EQ(e.Modo(), 2);
}

}  // namespace
}  // namespace velmara
