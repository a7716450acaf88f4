// A document session opened as the window opens it, and the fixture of the tests that
// drive such sessions on a store in a temporary folder.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "contracts/reconstruccion_almacen.h"
#include "documents/grabar_documento.h"
#include "documents/sesion_documento.h"
#include "editor/logica_ventana_editor.h"
#include "kernel/almacen.h"
#include "kernel/avance.h"
#include "kernel/estado_ventanas.h"
#include "kernel/indices_almacen.h"
#include "kernel/permisos.h"
#include "kernel/prefijos.h"
#include "kernel/transaccion.h"
#include "kernel/ventanas_datos.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "tests/documents/almacen_prueba.h"

namespace velmara::prueba {

// The kind's remembered view set to the view and record given, the page loaded, the
// editor active.
inline std::unique_ptr<SesionDocumento> AbrirSesionDocumento(int tipo, int vista, int registro = 1) {
  OpcionesDocumento o;
  o.Tipo = tipo;
  o.DireccionarSolicitudes = Config().DireccionarSolicitudes != 0;  // as the window takes it
  VistaVentana& v = EstadoVentanas()[VentanaSolicitudes + tipo - 1];
  v.Modo = vista;
  v.PrimerRegistro = 1;
  v.RegistroActual = registro;
  auto s = std::make_unique<SesionDocumento>(o);
  EXPECT_TRUE(s->Cargar());
  s->Editor().ActivarEditor();
  return s;
}

// A store in a temporary folder for the document sessions' tests: transactions, rights,
// the document and editor services reset around each test, the remembered views cleared,
// the six document prefixes set, and at most one session open at a time.
class SesionPrueba : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    ReiniciarServicios();
    ReiniciarEstadoVentanas();
    Prefijos().PrefijosDocumentos = {"SOL", "ODC", "ING", "EDA", "SDA", "TRA"};
  }
  void TearDown() override {
    sesion_.reset();
    FijarGuionDialogos(nullptr);
    ReiniciarServicios();
    AlmacenPrueba::TearDown();
  }
  static void ReiniciarServicios() {
    ReiniciarControlTransaccion();
    ReiniciarPermisos();
    ReiniciarServiciosDocumentos();
    ReiniciarServiciosVentanasEditor();
  }
  // The store rebuilt from what its files hold, its indexes loaded, nothing pending.
  void Reconstruir() {
    ASSERT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
    CargarIndicesAlmacen(false);
    Almacen().AlmacenModificado = 0;
  }

 public:
  // The window of the kind, opened in a view on a record.
  SesionDocumento& Abrir(int tipo, int vista, int registro = 1) {
    sesion_.reset();
    sesion_ = AbrirSesionDocumento(tipo, vista, registro);
    return *sesion_;
  }
  ModeloEditor& E() { return sesion_->Editor(); }
  // The cell of a line's field on the card's first row.
  std::string& Celda(int k, int f) { return sesion_->Fila(1)[size_t(ColumnaRenglon(k, f) - 1)]; }
  std::string Documento(int tipo, int64_t n) { return Registro(RutaDocumentosTipo(tipo), RegDocumento::Largo, n); }

  std::unique_ptr<SesionDocumento> sesion_;
};

}  // namespace velmara::prueba
