// An exit typed in a document window's card as the user types it.
#pragma once
#include <string>

#include "documents/columnas_documento.h"
#include "documents/registros_documento.h"
#include "documents/sesion_documento.h"

namespace velmara::prueba {

// An exit of 3 A1 to C1 typed for E1, as the user leaves each field.
inline void TeclearSalida(SesionDocumento& s) {
  ModeloEditor& e = s.Editor();
  auto teclear = [&](int columna, const std::string& texto) {
    e.ColumnaActual = columna;
    e.GuardarCelda(texto, e.RegistroActual, columna);
    s.ValidarCampo(columna, false, true);
  };
  teclear(RegDocumento::ProveedorEmpleado, "E1");
  e.GuardarCelda("3", 1, ColumnaRenglon(1, 2));
  e.GuardarCelda("C1", 1, ColumnaRenglon(1, 4));
  teclear(ColumnaRenglon(1, 1), "A1");
  e.UbicarCajaEdicion();
}

}  // namespace velmara::prueba
