// A document session opened as the window opens it: the kind's remembered view set to the
// view and record given, the page loaded, the editor active.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "documents/sesion_documento.h"
#include "kernel/estado_ventanas.h"
#include "kernel/ventanas_datos.h"

namespace velmara::prueba {

inline std::unique_ptr<SesionDocumento> AbrirSesionDocumento(int tipo, int vista, int registro = 1) {
  OpcionesDocumento o;
  o.Tipo = tipo;
  VistaVentana& v = EstadoVentanas()[VentanaSolicitudes + tipo - 1];
  v.Modo = vista;
  v.PrimerRegistro = 1;
  v.RegistroActual = registro;
  auto s = std::make_unique<SesionDocumento>(o);
  EXPECT_TRUE(s->Cargar());
  s->Editor().ActivarEditor();
  return s;
}

}  // namespace velmara::prueba
