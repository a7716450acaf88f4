// A store in a temporary folder with the insumo window's logic over it, headless.
#pragma once
#include <QApplication>
#include <QStringList>
#include <memory>
#include <string>

#include "editor/modelo_editor.h"
#include "kernel/cabecera.h"
#include "kernel/indices_almacen.h"
#include "kernel/permisos.h"
#include "kernel/rutas.h"
#include "masters/insumos.h"
#include "masters/ventana_maestro.h"
#include "masters/ventana_maestros.h"
#include "tests/documents/almacen_prueba.h"

namespace velmara::prueba {

inline std::string InsumoVentana(const std::string& codigo, const std::string& descripcion,
                                 const std::string& unidad = "UND", const std::string& grupo = "MAT") {
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  std::string r = RegistroEnBlanco(RegInsumo::Largo);
  FijarCampo(r, d.Campo(RegInsumo::Codigo), codigo);
  FijarCampo(r, d.Campo(RegInsumo::Descripcion), descripcion);
  FijarCampo(r, d.Campo(RegInsumo::Unidad), unidad);
  FijarCampo(r, d.Campo(RegInsumo::Grupo), grupo);
  return r;
}

class VentanaInsumosPrueba : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    CabeceraAlmacen().NombreObra = QStringLiteral("OBRA DE PRUEBA");
    ReiniciarServiciosMaestros();
    ReiniciarServiciosVentanasEditor();
    ReiniciarPermisos();
    ServiciosVentanasEditor().HabilitarPrincipal = [this] { ++principalHabilitada_; };
  }
  void TearDown() override {
    UltimaVentana() = nullptr;
    ReiniciarServiciosMaestros();
    ReiniciarServiciosVentanasEditor();
    ReiniciarPermisos();
    AlmacenPrueba::TearDown();
  }

  QString Isu() const { return RutasAlmacen().RutaInsumos; }
  // The window the test opened last, and its editor.
  static LogicaVentanaEditor*& UltimaVentana() {
    static LogicaVentanaEditor* v = nullptr;
    return v;
  }
  static ModeloEditor& Editor() { return UltimaVentana()->Editor(); }

  // n insumos "I0001".. with descriptions "INSUMO 1"..; the store's index loaded.
  void LlenarInsumos(int n) {
    std::string todo;
    for (int i = 1; i <= n; ++i) {
      char codigo[16];
      std::snprintf(codigo, sizeof codigo, "I%04d", i);
      todo += InsumoVentana(codigo, "INSUMO " + std::to_string(i));
    }
    EscribirBytes(Isu(), todo);
    IndiceCargar(false, Isu(), RegInsumo::Largo, 1, 9, &IndicesAlmacen().IndiceInsumos);
  }
  void EscribirInsumos(const std::vector<std::string>& regs) {
    std::string todo;
    for (const std::string& r : regs) todo += r;
    EscribirBytes(Isu(), todo);
    IndiceCargar(false, Isu(), RegInsumo::Largo, 1, 9, &IndicesAlmacen().IndiceInsumos);
  }

  std::unique_ptr<LogicaMaestro> Abrir(AperturaVentana apertura = {}) {
    auto v = std::make_unique<LogicaMaestro>(MiembroInsumos(), apertura);
    UltimaVentana() = v.get();
    EXPECT_TRUE(v->Cargar());
    Editor().ActivarEditor();
    return v;
  }

  // The window loaded and shown, its editor drawn, as the user first sees it.
  static void Mostrar(VentanaMaestro& w) {
    UltimaVentana() = &w.Logica();
    ASSERT_TRUE(w.Cargar());
    w.show();
    QApplication::processEvents();
    Editor().ActivarEditor();
    w.Actualizar();
  }

  // Types a text into a column of the current row, as the edit box would leave it.
  static void Escribir(int columna, const std::string& texto) {
    ModeloEditor& e = Editor();
    e.ColumnaActual = columna;
    e.Caja.Texto = QString::fromLatin1(texto.c_str());
    e.GuardarCelda(texto, e.RegistroActual, columna);
  }

  int principalHabilitada_ = 0;
};

}  // namespace velmara::prueba
