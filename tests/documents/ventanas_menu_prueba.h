// The fixture of the tests that open data windows as the main window's menu does: a store
// with an insumo, a cost centre, a supplier and an employee, the program folder seeded
// with its pictures, the document and contract windows registered, and a main window
// shown. A test adds its own records (loading the indexes again) and windows.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "contracts/ventanas/registro_contratos.h"
#include "contracts/ventanas/registro_pagos.h"
#include "documents/ventanas/ventana_documento.h"
#include "editor/caja_edicion.h"
#include "editor/lienzo_editor.h"
#include "editor/logica_ventana_editor.h"
#include "editor/ventana_editor.h"
#include "kernel/ventanas_datos.h"
#include "masters/registro_maestros.h"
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

  // Records `desde` to `hasta` (numbered k, dated 2024-01-0k) of the files that only the
  // windows themselves fill: both account masters, each document kind, the contracts and
  // both payment kinds; the masters and payments, the indexes loaded again. The records name
  // the fixture's first insumo, centre, supplier and employee.
  void AgregarRegistrosVentanas(int desde, int hasta) {
    const TablaRutasAlmacen& r = RutasAlmacen();
    for (int k = desde; k <= hasta; ++k) {
      const std::string n = std::to_string(k);
      Agregar(r.RutaCuentasEntrada, RegCuentaEntrada::Largo, Cuenta(TipoRegistro::CuentaEntrada, "CE" + n));
      Agregar(r.RutaCuentasSalida, RegCuentaSalida::Largo, Cuenta(TipoRegistro::CuentaSalida, "CS" + n));
      for (int tipo = DocSolicitudes; tipo <= DocTraslados; ++tipo) {
        const bool empleado = tipo == DocSolicitudes || tipo == DocIngresos || tipo == DocSalidas || tipo == DocTraslados;
        const std::string cuarto = tipo == DocSalidas ? "C1" : "";
        Agregar(RutaDocumentosTipo(tipo), RegDocumento::Largo,
                NuevoDocumento("D" + n, "2024010" + n, {{"A1", "1", "10", cuarto, ""}}, "", empleado ? "E1" : "P1"));
      }
      Agregar(r.RutaContratos, LargoRegistroContrato, NuevoContrato("K" + n, "P1", {{"C1", "2", "100"}}));
      for (const QString& ruta : {r.RutaPagosGenerales, r.RutaPagosMO})
        Agregar(ruta, LargoRegistroContrato, NuevoPago("G" + n, "2024010" + n, "K1", {{"C1", "1", "100"}}, {}, "", ""));
    }
    CargarIndicesAlmacen(false);
    RegistrarVentanasMaestros();
    RegistrarVentanasPagos();
  }
  // An account of either kind: its code and a name.
  static std::string Cuenta(TipoRegistro tipo, const std::string& codigo) {
    const DisenoRegistro& d = Diseno(tipo);
    std::string r = RegistroEnBlanco(d.Largo);
    FijarCampo(r, d.Campo(1), codigo);
    FijarCampo(r, d.Campo(2), "CUENTA " + codigo);
    return r;
  }

  QWidget principal_;
};

// Puts the edit box on a column of the window's current row, as a click there would, and
// types a text over the cell's (arriving selects it).
inline CajaEdicion* TeclearEnCelda(VentanaEditor* v, int columna, const QString& texto) {
  ModeloEditor& e = v->Logica().Editor();
  e.ColumnaActual = columna;
  e.UbicarCajaEdicion();
  v->Actualizar();
  CajaEdicion* caja = v->Vista()->Caja();
  caja->selectAll();
  QTest::keyClicks(caja, texto);
  return caja;
}

// Closes a window without its question about changes, and deletes it.
inline void CerrarVentanaEditor(VentanaEditor* v) {
  v->Logica().Editor().CambiosPendientes = false;
  v->close();
  QApplication::processEvents();
  BorrarVentanas<VentanaEditor>();
}

}  // namespace velmara::prueba
