// The fixture of the tests that drive the contract and payment windows as the menu opens
// them: a store with two cost centres (C1, C2) and a supplier (P1), the prefixes of every
// kind, the program folder seeded with its pictures, both windows registered, and every
// piece of shared state (rights, transactions, remembered views, the way back) as a new
// process has it. A test adds its records in Registros(), before the indexes are loaded;
// the windows the user is sent to (the deferred openings) are kept in palabras_.
#pragma once
#include <gtest/gtest.h>

#include <QStringList>

#include "contracts/ventanas/registro_contratos.h"
#include "contracts/ventanas/registro_pagos.h"
#include "contracts/ventanas/ventana_registro.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/estado_ventanas.h"
#include "kernel/indices_almacen.h"
#include "kernel/permisos.h"
#include "kernel/pila_retorno.h"
#include "kernel/prefijos.h"
#include "kernel/transaccion.h"
#include "kernel/ventanas_datos.h"
#include "platform/carpetas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/menus_logica.h"
#include "tests/apoyo/ventana_menu.h"
#include "tests/documents/almacen_prueba.h"

namespace velmara::prueba {

class VentanasRegistroPrueba : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    ReiniciarControlTransaccion();
    ReiniciarPermisos();
    ReiniciarServiciosVentanasEditor();
    ReiniciarEstadoVentanas();
    ReiniciarVentanasDatos();
    VaciarPilaRetorno();
    FijarGuionDialogos(nullptr);
    CabeceraAlmacen().NombreObra = QStringLiteral("OBRA DE PRUEBA");
    Prefijos().PrefijosDocumentos = {"SOL", "ODC", "ING", "EDA", "SDA", "TRA", "PG", "PM"};
    const TablaRutasAlmacen& r = RutasAlmacen();
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C2"));
    Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
    ASSERT_NO_FATAL_FAILURE(Registros());
    CargarIndicesAlmacen(false);
    ASSERT_TRUE(SembrarCarpetaPrograma());
    Config().DirectorioSkin = QStringLiteral("Skin01");
    Config().FondoFormato = 16777215;
    Config().FondoCelda = 2936308;
    RegistrarVentanasPagos();
    RegistrarVentanaContratos();
    RegistrarAperturaDiferida([this](const QString& palabra) { palabras_ << palabra; });
    ServiciosVentanasEditor().HabilitarPrincipal = [] {};
    GuionUsuario::Limpiar();
  }
  void TearDown() override {
    BorrarVentanas<VentanaRegistro>();
    QuitarRegistroVentanasDatos();
    FijarGuionDialogos(nullptr);
    ReiniciarControlTransaccion();
    ReiniciarPermisos();
    ReiniciarServiciosVentanasEditor();
    ReiniciarServiciosMenus();
    VaciarPilaRetorno();
    AlmacenPrueba::TearDown();
  }
  // The test's own records, written before the indexes are loaded.
  virtual void Registros() {}

  QStringList palabras_;
};

}  // namespace velmara::prueba
