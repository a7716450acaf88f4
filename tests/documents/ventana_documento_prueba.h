// The fixture of the tests that drive the document window as the menu opens it: a store
// with two insumos (A1, A2), a cost centre (C1), a supplier (P1) and an employee (E1),
// rebuilt and indexed, the program folder seeded with its pictures and colours, the
// document windows registered, no way back pending. A test adds its documents in
// Documentos(), before the store is rebuilt; the windows the user is sent to (the
// deferred openings) are kept in palabras_.
#pragma once
#include <gtest/gtest.h>

#include <QStringList>

#include "contracts/reconstruccion_almacen.h"
#include "documents/ventanas/ventana_documento.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/pila_retorno.h"
#include "kernel/ventanas_datos.h"
#include "platform/carpetas.h"
#include "shell/menus_logica.h"
#include "tests/apoyo/ventana_menu.h"
#include "tests/documents/sesion_prueba.h"

namespace velmara::prueba {

class VentanasDocumentoPrueba : public SesionPrueba {
 protected:
  void SetUp() override {
    SesionPrueba::SetUp();
    ReiniciarVentanasDatos();
    VaciarPilaRetorno();
    CabeceraAlmacen().NombreObra = QStringLiteral("OBRA DE PRUEBA");
    const TablaRutasAlmacen& r = RutasAlmacen();
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "MAT", "8", "80"));
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A2", "MAT", "4", "40"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
    Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
    Agregar(r.RutaEmpleados, RegEmpleado::Largo, NuevoEmpleado("E1"));
    ASSERT_NO_FATAL_FAILURE(Documentos());
    ASSERT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
    CargarIndicesAlmacen(false);
    ASSERT_TRUE(SembrarCarpetaPrograma());
    Config().DirectorioSkin = QStringLiteral("Skin01");
    Config().FondoFormato = 16777215;
    Config().FondoCelda = 2936308;
    Config().FondoInfo = 14054755;
    RegistrarVentanasDocumentos();
    RegistrarAperturaDiferida([this](const QString& palabra) { palabras_ << palabra; });
    ServiciosVentanasEditor().HabilitarPrincipal = [] {};
    GuionUsuario::Limpiar();
  }
  void TearDown() override {
    FijarGuionDialogos(nullptr);
    BorrarVentanas<VentanaDocumento>();
    QuitarRegistroVentanasDatos();
    ReiniciarServiciosMenus();
    VaciarPilaRetorno();
    SesionPrueba::TearDown();
  }
  // The test's own documents, written before the store is rebuilt.
  virtual void Documentos() {}

  // The window the menu entry of a kind opens (through its window code, as the main
  // window's entries reach it), in the view given.
  VentanaDocumento* DesdeMenu(int tipo, int vista, int registro = 1, int columna = 2) {
    return AbrirDesdeMenu<VentanaDocumento>(VentanaSolicitudes + tipo - 1, vista, registro, columna);
  }

  QStringList palabras_;
};

}  // namespace velmara::prueba
