// The two navigation buttons of the data windows, clicked as the user clicks them. In every
// window that shows them, in its table view and its "1 x 1" view, "Ir al final" takes the
// cursor where Ctrl+Fin takes it (the last record) and "Ir al inicio" where Ctrl+Inicio
// takes it (the first); the arrows that turn the line pages of a contract or payment card
// turn them.
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "contracts/ventanas/registro_contratos.h"
#include "contracts/ventanas/registro_pagos.h"
#include "documents/columnas_documento.h"
#include "editor/lienzo_editor.h"
#include "editor/logica_ventana_editor.h"
#include "editor/ventana_editor.h"
#include "kernel/estado_ventanas.h"
#include "masters/registro_maestros.h"
#include "tests/apoyo/ventana_menu.h"
#include "tests/documents/ventanas_menu_prueba.h"

namespace velmara::prueba {
namespace {

constexpr int kRegistros = 4;

class BotonesNavegacion : public VentanasDesdeMenu {
 protected:
  void SetUp() override {
    VentanasDesdeMenu::SetUp();
    const TablaRutasAlmacen& r = RutasAlmacen();
    // Every file of the windows holds kRegistros records (the fixture gave the first one
    // of each master).
    for (int k = 2; k <= kRegistros; ++k) {
      const std::string n = std::to_string(k);
      Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A" + n, "MAT", "8", "80"));
      Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C" + n));
      Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P" + n));
      Agregar(r.RutaEmpleados, RegEmpleado::Largo, NuevoEmpleado("E" + n));
    }
    AgregarRegistrosVentanas(1, kRegistros);
  }
};

// Where the cursor stands: the record and the column.
struct Lugar {
  int32_t registro = 0;
  int columna = 0;
  bool operator==(const Lugar&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Lugar& l) { return o << l.registro << "/" << l.columna; }

Lugar LugarDe(VentanaEditor* v) {
  const ModeloEditor& e = v->Logica().Editor();
  return {e.RegistroEnCursor(), e.ColumnaActual};
}

TEST_F(BotonesNavegacion, CadaBotonLlevaAlPrimeroOAlUltimoRegistroComoSuTecla) {
  const struct {
    int codigo;
    const char* nombre;
  } ventanas[] = {
      {VentanaInsumos, "Insumos"},          {VentanaEmpleados, "Empleados"},     {VentanaProveedores, "Proveedores"},
      {VentanaCentros, "Centros"},          {VentanaCuentasEntrada, "Cuentas E"}, {VentanaCuentasSalida, "Cuentas S"},
      {VentanaSolicitudes, "Solicitudes"},  {VentanaOrdenes, "Ordenes"},         {VentanaIngresos, "Ingresos"},
      {VentanaEntradas, "Entradas"},        {VentanaSalidas, "Salidas"},         {VentanaTraslados, "Traslados"},
      {VentanaContratos, "Contratos"},      {VentanaPagosGenerales, "Pagos Generales"},
      {VentanaPagosManoObra, "Pagos M.O."},
  };
  for (const auto& c : ventanas) {
    for (const int vista : {Vista::Tabla, Vista::Ficha}) {
      SCOPED_TRACE(std::string(c.nombre) + (vista == Vista::Tabla ? " tabla" : " 1 x 1"));
      VentanaEditor* v = AbrirDesdeMenu<VentanaEditor>(c.codigo, vista, 2);
      ASSERT_NE(v, nullptr);
      ASSERT_EQ(v->Logica().Editor().ModoEditor, vista);
      ASSERT_EQ(v->Logica().Editor().NumRegistros, kRegistros);
      ASSERT_EQ(LugarDe(v).registro, 2);
      QWidget* lienzo = v->Vista()->Lienzo();
      QLabel* inicio = lienzo->findChild<QLabel*>(QStringLiteral("imgNav0"));
      QLabel* fin = lienzo->findChild<QLabel*>(QStringLiteral("imgNav1"));
      ASSERT_TRUE(inicio && fin);
      ASSERT_TRUE(inicio->isVisibleTo(v) && fin->isVisibleTo(v));

      // Where the keys take the cursor.
      QTest::keyClick(v->Vista()->CajaEnUso(), Qt::Key_End, Qt::ControlModifier);
      const Lugar alFinal = LugarDe(v);
      QTest::keyClick(v->Vista()->CajaEnUso(), Qt::Key_Home, Qt::ControlModifier);
      const Lugar alInicio = LugarDe(v);
      ASSERT_EQ(alFinal.registro, kRegistros);
      ASSERT_EQ(alInicio.registro, 1);

      // The buttons take it to the same places.
      QTest::mouseClick(fin, Qt::LeftButton);
      EXPECT_EQ(LugarDe(v), alFinal);
      QTest::mouseClick(inicio, Qt::LeftButton);
      EXPECT_EQ(LugarDe(v), alInicio);
      QTest::mouseClick(fin, Qt::LeftButton);
      EXPECT_EQ(LugarDe(v), alFinal);
      EXPECT_FALSE(v->Logica().Editor().CambiosPendientes);
      v->close();
      QApplication::processEvents();
      BorrarVentanas<VentanaEditor>();
    }
  }
}

TEST_F(BotonesNavegacion, LasFlechasDeLaFichaPasanLasPaginasDeRenglones) {
  for (const int codigo : {VentanaContratos, VentanaPagosGenerales, VentanaPagosManoObra}) {
    SCOPED_TRACE(codigo);
    VentanaEditor* v = AbrirDesdeMenu<VentanaEditor>(codigo, Vista::Ficha, 2);
    ASSERT_NE(v, nullptr);
    ModeloEditor& e = v->Logica().Editor();
    EstadoDesplazador& d = e.DesplazadorRenglones;
    ASSERT_TRUE(d.MarcoDesplazador && d.ImagenScroll && d.ImagenDesplazador);
    ASSERT_TRUE(d.MarcoDesplazador->isVisibleTo(v));
    ASSERT_GT(d.TotalPaginasLineas, 2);
    ASSERT_EQ(d.PaginaLineas, 1);
    const int primero = e.PrimerRenglon;
    QTest::mouseClick(d.ImagenDesplazador, Qt::LeftButton);
    EXPECT_EQ(d.PaginaLineas, 2);
    EXPECT_EQ(e.PrimerRenglon, primero + e.RenglonesPorPagina);
    QTest::mouseClick(d.ImagenDesplazador, Qt::LeftButton);
    EXPECT_EQ(d.PaginaLineas, 3);
    QTest::mouseClick(d.ImagenScroll, Qt::LeftButton);
    EXPECT_EQ(d.PaginaLineas, 2);
    QTest::mouseClick(d.ImagenScroll, Qt::LeftButton);
    EXPECT_EQ(d.PaginaLineas, 1);
    EXPECT_EQ(e.PrimerRenglon, primero);
    EXPECT_EQ(LugarDe(v).registro, 2);
    v->close();
    QApplication::processEvents();
    BorrarVentanas<VentanaEditor>();
  }
}

}  // namespace
}  // namespace velmara::prueba
