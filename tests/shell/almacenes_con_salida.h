// Stores of their own folders, each with an insumo, a cost centre, an employee and one
// exit, in the program started as the user starts it: for the tests of data windows over
// the main window and of stores that change under an open program.
#pragma once
#include <QApplication>
#include <QDir>
#include <QStringList>
#include <string>

#include "app/conexiones.h"
#include "documents/columnas_documento.h"
#include "documents/registros_documento.h"
#include "documents/sesion_documento.h"
#include "documents/ventanas/ventana_documento.h"
#include "editor/ventana_editor.h"
#include "kernel/archivos.h"
#include "kernel/disenos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "platform/ventanas.h"
#include "tests/apoyo/ventana_menu.h"
#include "tests/shell/salida_tecleada.h"
#include "tests/shell/principal_apoyo.h"

namespace velmara::prueba {

inline std::string RegistroConCampos(TipoRegistro tipo, int largo,
                                     std::initializer_list<std::pair<int, std::string>> campos) {
  const DisenoRegistro& d = Diseno(tipo);
  std::string r = RegistroEnBlanco(largo);
  for (const auto& [k, v] : campos) FijarCampo(r, d.Campo(k), v);
  return r;
}

class VentanaDatosAbierta : public EntornoPrincipal {
 protected:
  void TearDown() override {
    FijarGuionDialogos(nullptr);
    BorrarVentanas<VentanaEditor>();
    ventana.reset();
    DesconectarPartesPrograma();
    EntornoPrincipal::TearDown();
  }

  // The program started, a store of its own folder for each name: an insumo, a cost
  // centre, an employee and one exit of 2 A1 to C1, saved and left open.
  Velmaraf* ArrancarConAlmacenes(const QStringList& nombres) {
    ConectarPartesPrograma();
    Velmaraf* v = Arrancar(QStringLiteral("M"));
    EXPECT_NE(v, nullptr);
    if (!v) return nullptr;
    ServiciosAlmacen().MostrarResumenAlmacen = [](int) {};
    for (const QString& n : nombres) {
      EXPECT_TRUE(QDir().mkpath(Datos() + n));
      NuevoAlmacenVacio();
      Almacen().AlmacenSinGrabar = -1;
      GuionUsuario::ResponderTexto(Base(n));
      EXPECT_TRUE(GrabarAlmacen(0));
      const TablaRutasAlmacen& r = RutasAlmacen();
      EXPECT_GT(AgregarRegistro(r.RutaInsumos, RegInsumo::Largo,
                                RegistroConCampos(TipoRegistro::Insumo, RegInsumo::Largo,
                                                  {{RegInsumo::Codigo, "A1"}, {RegInsumo::Descripcion, "ARENA"},
                                                   {RegInsumo::Unidad, "M3"}, {RegInsumo::Grupo, "MAT"}})),
                0);
      EXPECT_GT(AgregarRegistro(r.RutaCentros, RegCentro::Largo,
                                RegistroConCampos(TipoRegistro::Centro, RegCentro::Largo,
                                                  {{RegCentro::Codigo, "C1"}, {RegCentro::Descripcion, "CIMIENTOS"}})),
                0);
      EXPECT_GT(AgregarRegistro(r.RutaEmpleados, RegEmpleado::Largo,
                                RegistroConCampos(TipoRegistro::Empleado, RegEmpleado::Largo,
                                                  {{RegEmpleado::Codigo, "E1"}, {RegEmpleado::Nombres, "ANA"}})),
                0);
      std::string salida = RegistroConCampos(TipoRegistro::Documento, RegDocumento::Largo,
                                             {{RegDocumento::Consecutivo, "SDA000001"},
                                              {RegDocumento::Fecha, "20240104"},
                                              {RegDocumento::ProveedorEmpleado, "E1"}});
      FijarCampo(salida, CampoRenglonDocumento(1, 1), "A1");
      FijarCampo(salida, CampoRenglonDocumento(1, 2), "2");
      FijarCampo(salida, CampoRenglonDocumento(1, 4), "C1");
      EXPECT_GT(AgregarRegistro(r.RutaSalidas, RegDocumento::Largo, salida), 0);
    }
    GuionUsuario::Limpiar();
    return v;
  }

 public:
  QString Base(const QString& n) const { return Datos() + n + QStringLiteral("/OBRA"); }
  QString Carpeta(const QString& n) const { return Datos() + n + u'/'; }

  // "Salidas de Almacén" from the menu, in the creation view: the window it opened.
  static VentanaDocumento* AbrirSalidas(Velmaraf* v) {
    EstadoVentanas()[VentanaSalidas] = {Vista::Creacion, 1, 1, 1, 0};
    EXPECT_TRUE(v->EjecutarEntrada(QStringLiteral("mnuSalidas")));
    VentanaDocumento* w = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<VentanaDocumento*>(t); d && d->isVisible()) w = d;
    QApplication::processEvents();
    return w;
  }
};

}  // namespace velmara::prueba
