/*
 * Drives the history menu entries and the purge of work files the way a user would, by calling the
 * Click functions against a test store. Each test adds just the records the next check needs,
 * clicks, and looks at the notice or question shown, the window opened and the work file on disk.
 * GuionUsuario plays the user: an answer has to be given through Responder, with the text of the
 * question, before the click that asks it, while the texts shown are read afterwards. The open
 * windows are reached through functions that return null when there is none.
 */
#include "histories/menus_historiales.h"

#include <QFile>

#include "histories/estado_historiales.h"
#include "histories/historial_cadenas.h"
#include "histories/historial_maestro.h"
#include "histories/ventana_historial.h"
#include "histories/ventana_historial_cadenas.h"
#include "shell/menus_logica.h"
#include "kernel/almacen.h"
#include "kernel/configuracion.h"
#include "platform/mensajes.h"
#include "reporting/protocolo_informes.h"
#include "shell/tiras_imagenes.h"
#include "tests/documents/almacen_prueba.h"

namespace velmara::prueba {
namespace {

// Fixture for tests that may open real history windows: it supplies the skin images beforehand and
// closes whatever is left open afterwards.
class MenusHistoriales : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    // The skin name in the configuration and the one the images are seeded under have to agree,
    // and both are set after the base SetUp has prepared the store.
    Config().DirectorioSkin = QStringLiteral("Skin01");
    SembrarImagenesPrograma(QStringLiteral("Skin01"));
  }
  void TearDown() override {
    // A failed ASSERT leaves a test before its own close(), so each window is closed here, while
    // the store still exists. The casts give the different window types one common type, which the
    // braced list needs.
    for (QWidget* w : {static_cast<QWidget*>(VentanaHinsumosAbierta()), static_cast<QWidget*>(VentanaHcentrosAbierta()),
                       static_cast<QWidget*>(VentanaHcontrasAbierta()), static_cast<QWidget*>(VentanaHasociadosAbierta()),
                       static_cast<QWidget*>(VentanaHdocusAbierta())})
      if (w) w->close();
    AlmacenPrueba::TearDown();
  }
  // Moves a file's modification time back by the given seconds. The file is opened first because
  // setFileTime works only on an open file. With 3600 a source file becomes an hour older than a
  // history just built, so the comparison does not hang on two writes made moments apart. An
  // ASSERT failing in here ends this helper, not the calling test.
  static void Envejecer(const QString& ruta, int segundos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-segundos), QFileDevice::FileModificationTime));
  }
  // Builds the question through TextoPregunta, so the answer is registered under the program's own
  // wording.
  static QString Pregunta() {
    LineasPregunta l;
    l.W = QStringLiteral("Historial");
    l.V = QStringLiteral("documentos grabados");
    return TextoPregunta(PreguntaInforme::C, l);
  }
};

// The checks in order: no insumos, then no movement; each shows its notice and opens nothing.
TEST_F(MenusHistoriales, ComprobacionesEnOrden) {
  ClickHistorialInsumos();
  EXPECT_EQ(GuionUsuario::UltimoTexto(), TextoAviso(AvisoInforme::N2));
  Agregar(RutasAlmacen().RutaInsumos, RegInsumo::Largo, NuevoInsumo("I1", "MAT", "0", "0"));
  ClickHistorialCentros();
  EXPECT_EQ(GuionUsuario::UltimoTexto(), TextoAviso(AvisoInforme::N7));
  // The payment histories ask for cost centres, not insumos.
  ClickHistorialPagos(7);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), TextoAviso(AvisoInforme::N3));
  // The transfers' history asks for receipts or transfers, whatever else the store holds.
  Agregar(RutasAlmacen().RutaSalidas, RegDocumento::Largo, NuevoDocumento("X1", "20240110", {{"I1", "1", "5", "C1", ""}}));
  // X1 is an exit: it counts as movement, but it is neither a receipt nor a transfer, so this
  // entry must still refuse.
  ClickHistorialTraslados();
  EXPECT_TRUE(GuionUsuario::UltimoTexto().startsWith(QStringLiteral("No hay registrado ningún Trasalado o Ingreso")));
  EXPECT_EQ(VentanaHinsumosAbierta(), nullptr);
  EXPECT_EQ(VentanaHcentrosAbierta(), nullptr);
  // The refusal has to come before the build, or an empty work file would be left behind.
  EXPECT_FALSE(QFileInfo::exists(RutasAlmacen().RutaHistorialCentros));
}

// A stale work file asks "Reconstruir Historial": No opens nothing and builds nothing;
// Yes builds and opens. A fresh file asks nothing.
TEST_F(MenusHistoriales, ReconstruirSoloCuandoVencido) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("I1", "MAT", "0", "0"));
  Agregar(r.RutaSalidas, RegDocumento::Largo, NuevoDocumento("X1", "20240110", {{"I1", "1", "5", "C1", ""}}));
  // No history file has been built yet, and a missing file counts as stale, so the question is
  // asked.
  GuionUsuario::Responder(RespNo, Pregunta());
  ClickHistorialInsumos();
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Reconstruir Historial"));
  EXPECT_EQ(VentanaHinsumosAbierta(), nullptr);
  EXPECT_FALSE(QFileInfo::exists(r.RutaHistorialInsumos));
  GuionUsuario::Responder(RespSi, Pregunta());
  ClickHistorialInsumos();
  ASSERT_NE(VentanaHinsumosAbierta(), nullptr);
  EXPECT_TRUE(QFileInfo::exists(r.RutaHistorialInsumos));
  EXPECT_EQ(Historiales().TipoHistorial, HistorialInsumos);
  VentanaHinsumosAbierta()->close();
  // Fresh now: nothing asked.
  Envejecer(r.RutaSalidas, 3600);
  // Comparing the number of messages before and after proves that nothing was asked, which the
  // last text alone could not show.
  const size_t antes = GuionUsuario::Mostrados().size();
  ClickHistorialInsumos();
  EXPECT_EQ(GuionUsuario::Mostrados().size(), antes);
  EXPECT_NE(VentanaHinsumosAbierta(), nullptr);
}

// The purge asks first; Yes deletes the store's work files and leaves those of another
// store whose name begins with this one's (OBRA.DOS beside OBRA) alone.
TEST_F(MenusHistoriales, PurgaRespetaOtroAlmacen) {
  // The name starts with this store's name and a dot, so a purge matching by that prefix alone
  // would also take OBRA.DOS.HSI.
  const QString otra = Datos() + QStringLiteral("OBRA.DOS");
  const QStringList propios = {base_ + QStringLiteral(".HSI"), base_ + QStringLiteral(".HSC"),
                               base_ + QStringLiteral(".D01"), base_ + QStringLiteral(".INV")};
  // The last entry belongs to this store, yet it is not a work file and must survive too.
  const QStringList ajenos = {otra + QStringLiteral(".HSI"), otra + QStringLiteral(".D01"),
                              otra + QStringLiteral(".CAO"), base_ + QStringLiteral(".HED")};
  // All the files hold the same single byte, so only their names can decide which ones go.
  for (const QString& f : propios + ajenos) ASSERT_TRUE(EscribirBytes(f, "x"));
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea ejecutar la purga de informes?"));
  ClickPurgarInformes();
  for (const QString& f : propios) EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea ejecutar la purga de informes?"));
  ClickPurgarInformes();
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Purgar informes"));
  for (const QString& f : propios) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
  for (const QString& f : ajenos) EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
  EXPECT_EQ(Almacen().AlmacenModificado, -1);
}

// The chain histories' entries: each check in order with its notice; then the rebuild
// question, No opening nothing, Yes building and opening the window of the chain.
TEST_F(MenusHistoriales, CadenasYResumenDeDocumentos) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  // Each Agregar below satisfies exactly one check, so the next click stops at the following one:
  // centre, contract, payment for the contracts; insumo, order, entry for the orders.
  ClickHistorialContratos();
  EXPECT_EQ(GuionUsuario::UltimoTexto(), TextoAviso(AvisoInforme::N3));
  Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
  ClickHistorialContratos();
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No hay registrado ningún Contrato\ren el almacén.\r"));
  Agregar(r.RutaContratos, RegContrato::Largo, NuevoContrato("K1", "P1", {{"C1", "1", "1"}}));
  ClickHistorialContratos();
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No hay registrado ningún Pago\ren el almacén.\r"));
  ClickHistorialAsociados(HistorialOrdenes);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), TextoAviso(AvisoInforme::N2));
  Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("I1", "MAT", "0", "0"));
  ClickHistorialAsociados(HistorialOrdenes);
  EXPECT_TRUE(GuionUsuario::UltimoTexto().startsWith(QStringLiteral("No hay registrada ninguna Orden")));
  Agregar(r.RutaOrdenes, RegDocumento::Largo, NuevoDocumento("O1", "20240110", {{"I1", "1", "5", "", ""}}));
  ClickHistorialAsociados(HistorialOrdenes);
  EXPECT_TRUE(GuionUsuario::UltimoTexto().startsWith(QStringLiteral("No hay registrada ninguna Entrada")));
  // E1 carries O1 as its source document, which gives the order a chain to list.
  Agregar(r.RutaEntradas, RegDocumento::Largo, NuevoDocumento("E1", "20240110", {{"I1", "1", "5", "", ""}}, "O1"));
  // Pregunta() does not serve here: the chain entries write "Documentos grabados" with a capital,
  // and the answer has to match the text.
  LineasPregunta l;
  l.W = QStringLiteral("Historial");
  l.V = QStringLiteral("Documentos grabados");
  GuionUsuario::Responder(RespNo, TextoPregunta(PreguntaInforme::C, l));
  ClickHistorialAsociados(HistorialOrdenes);
  EXPECT_EQ(VentanaHasociadosAbierta(), nullptr);
  EXPECT_FALSE(QFileInfo::exists(r.RutaHistorialOrdenes));
  GuionUsuario::Responder(RespSi, TextoPregunta(PreguntaInforme::C, l));
  ClickHistorialAsociados(HistorialOrdenes);
  ASSERT_NE(VentanaHasociadosAbierta(), nullptr);
  EXPECT_EQ(VentanaHasociadosAbierta()->Datos().Tipo, HistorialOrdenes);
  EXPECT_TRUE(QFileInfo::exists(r.RutaHistorialOrdenes));
  VentanaHasociadosAbierta()->close();
  // The document summary: rebuilt when the kind differs from the one last shown.
  OpcionesVentanasInforme().ClaseResumenDocumentosAnterior = -1;
  // The summary uses the lower-case wording again, hence Pregunta().
  GuionUsuario::Responder(RespSi, Pregunta());
  ClickResumenDocumentos();
  ASSERT_NE(VentanaHdocusAbierta(), nullptr);
  EXPECT_TRUE(QFileInfo::exists(r.RutaHistorialDocumentos));
  VentanaHdocusAbierta()->close();
  // Once the window has been shown and closed, the kind it listed, 0, has replaced the -1 that
  // forced the rebuild.
  EXPECT_EQ(OpcionesVentanasInforme().ClaseResumenDocumentosAnterior, 0);
}

}  // namespace
}  // namespace velmara::prueba
