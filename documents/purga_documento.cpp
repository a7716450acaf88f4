/*
 * Edits one document record in memory in two passes: the first blanks the lines that the options
 * select, the second moves the remaining lines up. The order matters, because the slots emptied by
 * the first pass are gaps for the second. Writing the record back is left to the caller.
 */
#include "documents/purga_documento.h"

#include "documents/celdas_documento.h"
#include "documents/registros_documento.h"
#include "kernel/estado_proceso.h"
#include "kernel/registros.h"
#include "kernel/textos.h"

namespace velmara {

int& OpcionesPurga() {
  static int opciones = PurgaVacios;
  return opciones;
}

namespace {
// Initialising this constant runs the registration at start-up; its value is not read.
[[maybe_unused]] const bool kOpcionesRegistradas =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "opciones_purga", [] { OpcionesPurga() = PurgaVacios; });

constexpr int kRenglones = RegDocumento::Renglones;

CampoRegistro Ranura(int i) {
  return {RegDocumento::InicioRenglones + RegDocumento::LargoRenglon * (i - 1), RegDocumento::LargoRenglon};
}
}  // namespace

bool PurgarRegistroDocumento(std::string& registro, int opciones, const IndiceCodigos& insumos) {
  bool cambiado = false;
  const std::string blanco(size_t(RegDocumento::LargoRenglon), ' ');
  auto Codigo = [&](int i) { return std::string(RecortarEspacios(LeerCampo(registro, CampoRenglonDocumento(i, RegDocumento::RenglonInsumo)))); };
  for (int i = 1; i <= kRenglones; ++i) {
    const std::string codigo = Codigo(i);
    if (codigo.empty()) continue;
    const double cantidad =
        ValorNumericoDocumento(RecortarEspacios(LeerCampo(registro, CampoRenglonDocumento(i, RegDocumento::RenglonCantidad))));
    const bool sinCantidad = cantidad == 0 && (opciones & PurgaSinCantidad);
    // The two conditions never overlap: a line of quantity 0 goes only by PurgaSinCantidad, even
    // when its insumo is unknown.
    const bool inexistente = cantidad != 0 && (opciones & PurgaInexistentes) && IndiceBuscarCodigo(insumos, codigo, 0) <= 0;
    if (sinCantidad || inexistente) {
      FijarCampo(registro, Ranura(i), blanco);
      cambiado = true;
    }
  }
  if (opciones & PurgaVacios) {
    int vacios = 0;
    for (int i = 1; i <= kRenglones; ++i)
      if (Codigo(i).empty()) ++vacios;
    if (vacios >= 1 && vacios < kRenglones) {
      int destino = 1;
      for (int i = 1; i <= kRenglones; ++i) {
        if (Codigo(i).empty()) continue;
        if (i != destino) {
          const std::string linea(LeerCampo(registro, Ranura(i)));
          FijarCampo(registro, Ranura(destino), linea);
          FijarCampo(registro, Ranura(i), blanco);
        }
        ++destino;
      }
      cambiado = true;
    }
  }
  return cambiado;
}

}  // namespace velmara
