// The fixture of the tests that open data windows as the main window's menu does: a store
// with an insumo, a cost centre, a supplier and an employee, the program folder seeded
// with its pictures, the document and contract windows registered, and a main window
// shown. A test adds its own records (loading the indexes again) and windows.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "contracts/ventanas/registro_contratos.h"
#include "documents/ventanas/ventana_documento.h"
#include "editor/logica_ventana_editor.h"
#include "editor/ventana_editor.h"
#include "kernel/ventanas_datos.h"
#include "platform/carpetas.h"
#include "platform/entorno_ventanas.h"
#include "shell/menus_logica.h"
#include "tests/apoyo/ventana_menu.h"
#include "tests/documents/sesion_prueba.h"

namespace velmara::prueba {

class VentanasDesdeMenu : public SesionPrueba {
 protected:
  void SetUp() override {
    SesionPrueba::SetUp();
    ReiniciarVentanasDatos();
    const TablaRutasAlmacen& r = RutasAlmacen();
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "MAT", "8", "80"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
    Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
    Agregar(r.RutaEmpleados, RegEmpleado::Largo, NuevoEmpleado("E1"));
    CargarIndicesAlmacen(false);
    ASSERT_TRUE(SembrarCarpetaPrograma());
    Config().DirectorioSkin = QStringLiteral("Skin01");
    RegistrarVentanasDocumentos();
    RegistrarVentanaContratos();
    ServiciosVentanasEditor().HabilitarPrincipal = [] {};
    InstalarServiciosVentanas();
    principal_.setWindowTitle(QStringLiteral("Principal"));
    principal_.resize(900, 700);
    principal_.show();
    FijarVentanaPrincipal(&principal_);
    QApplication::processEvents();
  }
  void TearDown() override {
    BorrarVentanas<VentanaEditor>();
    FijarVentanaPrincipal(nullptr);
    QuitarRegistroVentanasDatos();
    ReiniciarServiciosMenus();
    SesionPrueba::TearDown();
  }

  QWidget principal_;
};

}  // namespace velmara::prueba
