// Shared by the main-window tests: fresh folders, no one logged in, nothing registered,
// and the program's start-up at hand.
#pragma once
#include <QFileInfo>
#include <QTest>
#include <memory>

#include "kernel/almacen.h"
#include "kernel/cabecera.h"
#include "kernel/estado_ventanas.h"
#include "kernel/permisos.h"
#include "kernel/ventanas_datos.h"
#include "platform/documentos_escritorio.h"
#include "platform/entorno.h"
#include "platform/mensajes.h"
#include "shell/arranque.h"
#include "shell/ciclo_almacen.h"
#include "shell/menus_logica.h"
#include "shell/tablas_programa.h"
#include "shell/velmaraf.h"
#include "shell/ventana_ayuda.h"
#include "tests/apoyo/apoyo.h"

namespace velmara::prueba {

class EntornoPrincipal : public EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    Reiniciar();
  }
  void TearDown() override {
    ventana.reset();
    Reiniciar();
    EntornoPrueba::TearDown();
  }
  static void Reiniciar() {
    ReiniciarPrograma();
    ReiniciarCicloAlmacen();
    ReiniciarPermisos();
    ReiniciarCabeceraAlmacen();
    ReiniciarEstadoVentanas();
    ReiniciarTablasPrograma();
    QuitarRegistroVentanasDatos();
  }
  // Starts the program as "velmara <linea>"; "M" skips the splash and its one-second wait.
  Velmaraf* Arrancar(const QString& linea = QStringLiteral("M")) {
    ventana = IniciarPrograma(linea);
    return ventana.get();
  }
  // An operator whose rights are the listed (area, right) pairs, -1 each.
  static void Operador(std::initializer_list<std::pair<int, int>> derechos) {
    Permisos().NivelAcceso = -1;
    Permisos().MatrizPermisos = {};
    for (auto [a, d] : derechos) Permisos().MatrizPermisos[size_t(a)][size_t(d)] = -1;
  }

  std::unique_ptr<Velmaraf> ventana;
};

// The program's environment with the manual seeded; the help window is closed and its viewer
// unset after each test.
class EntornoAyuda : public EntornoPrincipal {
 protected:
  void SetUp() override {
    EntornoPrincipal::SetUp();
    ASSERT_TRUE(SembrarAyuda());
  }
  void TearDown() override {
    CerrarVentanaAyuda();
    FijarVisorAyuda(nullptr);
    ReiniciarEntorno();
    EntornoPrincipal::TearDown();
  }
  // The help window is open on the page and section.
  static void EnSuSeccion(const QString& pagina, const QString& seccion) {
    VentanaAyuda* a = VentanaAyudaAbierta();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(QFileInfo(a->PaginaActual()).fileName(), pagina);
    EXPECT_EQ(a->SeccionActual(), seccion);
  }
  // F1 in the window, shown, opens the help window on the page and section, with no question.
  static void F1EnSuSeccion(QWidget* w, const QString& pagina, const QString& seccion) {
    CerrarVentanaAyuda();
    GuionUsuario::Limpiar();
    w->show();
    QTest::keyClick(w, Qt::Key_F1);
    EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    EnSuSeccion(pagina, seccion);
  }
};

}  // namespace velmara::prueba
