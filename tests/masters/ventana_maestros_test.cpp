// The insumo window's widgets over a real store (offscreen): the toolbar's images and
// actions follow the view, the keys reach the logic, the window saves what is typed and
// gives its lock back when it closes. With VELMARA_CAPTURAS=<folder> it also leaves a
// picture of each view there.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTest>

#include "editor/caja_edicion.h"
#include "editor/lienzo_editor.h"
#include "kernel/bloqueos.h"
#include "kernel/estado_ventanas.h"
#include "kernel/ventanas_datos.h"
#include "masters/ventana_maestros.h"
#include "platform/carpetas.h"
#include "tests/masters/ventana_prueba.h"

namespace velmara::prueba {
namespace {

class VentanaInsumosWidgets : public VentanaInsumosPrueba {
 protected:
  void SetUp() override {
    VentanaInsumosPrueba::SetUp();
    ASSERT_TRUE(SembrarCarpetaPrograma());
  }
};

TEST_F(VentanaInsumosWidgets, LasTresVistasConSuBarraYSusTeclas) {
  std::vector<std::string> regs;
  const char* nombres[] = {"CEMENTO GRIS PORTLAND", "ARENA DE RIO", "GRAVA 3/4", "VARILLA CORRUGADA 1/2",
                           "ALAMBRE NEGRO", "OFICIAL DE OBRA", "AYUDANTE", "MEZCLADORA 1 SACO"};
  const char* unidades[] = {"BTO", "M3", "M3", "UND", "KG", "HH", "HH", "DIA"};
  const char* grupos[] = {"MAT", "MAT", "MAT", "MAT", "MAT", "M.O", "M.O", "EQU"};
  for (int i = 0; i < 40; ++i) {
    char codigo[16];
    std::snprintf(codigo, sizeof codigo, "%d", 1001 + i);
    std::string r = InsumoVentana(codigo, std::string(nombres[i % 8]) + (i >= 8 ? " " + std::to_string(i) : ""),
                                  unidades[i % 8], grupos[i % 8]);
    FijarCampo(r, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Saldo), std::to_string(10 * i + 5));
    FijarCampo(r, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::CantidadObra), std::to_string(100 + i));
    regs.push_back(r);
  }
  EscribirInsumos(regs);
  EstadoVentanas()[VentanaInsumos] = {Vista::Tabla, 1, 1, 1, 0};

  VentanaMaestro w(*[] {
    static const MiembroMaestro m = MiembroInsumos();
    return &m;
  }());
  ASSERT_NO_FATAL_FAILURE(Mostrar(w));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("INSUMOS - OBRA DE PRUEBA"));
  // The table view: its button pressed and disabled, the hidden entries hidden.
  EXPECT_FALSE(w.AccionHerramienta(0)->isEnabled());
  EXPECT_TRUE(w.AccionHerramienta(1)->isEnabled());
  EXPECT_FALSE(w.Imagen(13)->isVisibleTo(&w));
  EXPECT_TRUE(w.Imagen(19)->isVisibleTo(&w));
  EXPECT_EQ(w.Imagen(0)->pos(), QPoint(120, 6));
  Capturar(w, QStringLiteral("insumos_tabla.png"));

  // Ctrl+U through the edit box: the card.
  QTest::keyClick(w.Vista()->Caja(), Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(Editor().ModoEditor, Vista::Ficha);
  EXPECT_FALSE(w.AccionHerramienta(1)->isEnabled());
  Capturar(w, QStringLiteral("insumos_ficha.png"));

  // The creation button: a new record, typed and saved with Page Down.
  w.AccionHerramienta(2)->trigger();
  EXPECT_EQ(Editor().ModoEditor, Vista::Creacion);
  Capturar(w, QStringLiteral("insumos_creacion.png"));
  CajaEdicion* caja = w.Vista()->Caja();
  EXPECT_EQ(Editor().ColumnaActual, 1);
  QTest::keyClick(caja, Qt::Key_Tab);
  QTest::keyClicks(caja, "BLOQUE DE CONCRETO");
  QTest::keyClick(caja, Qt::Key_Tab);
  QTest::keyClicks(caja, "UND");
  QTest::keyClick(caja, Qt::Key_Tab);
  QTest::keyClicks(caja, "MAT");
  QTest::keyClick(caja, Qt::Key_PageDown);
  EXPECT_EQ(Insumo(41, RegInsumo::Descripcion), "BLOQUE DE CONCRETO");
  EXPECT_EQ(Insumo(41, RegInsumo::Grupo), "MAT");

  ASSERT_TRUE(w.close());
  EXPECT_FALSE(ProcesoEsNuestro(VentanaInsumos));
  EXPECT_EQ(EstadoVentanas()[VentanaInsumos].Modo, Vista::Creacion);
}


// Esc closes the window; the repeats of an Esc held down (the one that answered a
// question) do not.
TEST_F(VentanaInsumosWidgets, EscRepetidoNoCierraLaVentana) {
  LlenarInsumos(3);
  EstadoVentanas()[VentanaInsumos] = {Vista::Tabla, 1, 1, 1, 0};
  static const MiembroMaestro m = MiembroInsumos();
  VentanaMaestro w(m);
  ASSERT_NO_FATAL_FAILURE(Mostrar(w));
  CajaEdicion* caja = w.Vista()->Caja();
  for (int i = 0; i < 3; ++i) {
    QKeyEvent repetida(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)), true);
    QApplication::sendEvent(caja, &repetida);
    QKeyEvent aLaVentana(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)), true);
    QApplication::sendEvent(&w, &aLaVentana);
  }
  QApplication::processEvents();
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(ProcesoEsNuestro(VentanaInsumos));
  EXPECT_EQ(principalHabilitada_, 0);
  QTest::keyClick(caja, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(ProcesoEsNuestro(VentanaInsumos));
  EXPECT_EQ(principalHabilitada_, 1);
}


// An insumo shown from the inventory: the buttons that do nothing there look dimmed.
TEST_F(VentanaInsumosWidgets, DesdeUnInformeLosBotonesInutilesSeVenApagados) {
  LlenarInsumos(3);
  static const MiembroMaestro m = MiembroInsumos();
  auto imagenes = [&](bool desdeInforme) {
    EstadoVentanas()[VentanaInsumos] = {Vista::Ficha, 1, 2, 1, 0};
    VentanasDatos().EditorDesdeInforme = desdeInforme;
    VentanaMaestro w(m);
    EXPECT_TRUE(w.Cargar());
    VentanasDatos().EditorDesdeInforme = false;
    std::vector<QImage> r;
    for (int i = 0; i < 9; ++i) {
      r.push_back(w.Imagen(i)->grab().toImage());
      EXPECT_EQ(w.AccionHerramienta(i)->isEnabled(), desdeInforme ? !(i == 0 || i == 1 || i == 4 || i == 6 || i == 7) : i != 1) << i;
    }
    w.close();
    return r;
  };
  const std::vector<QImage> normal = imagenes(false), informe = imagenes(true);
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    if (i == 0 || i == 4 || i == 6 || i == 7) EXPECT_NE(informe[size_t(i)], normal[size_t(i)]);
    else EXPECT_EQ(informe[size_t(i)], normal[size_t(i)]);  // the pressed view and the usable ones
  }
}

}  // namespace
}  // namespace velmara::prueba
