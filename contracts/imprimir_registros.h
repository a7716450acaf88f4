// Printed contracts and payments laid out as pages of positioned items
// (reporting/paginas_impresas.h).
//
// Which records a print run visits and the print-once right (right "Impresión múltiple")
// are here too. Nothing is shown.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "reporting/paginas_impresas.h"

#include "platform/mensajes.h"

namespace velmara {

// Every copy of one record (a contract, or a payment of kind 7 or 8), each copy from
// page 1 on.
std::vector<PaginaImpresa> ComponerContrato(const std::string& contrato, int copias, const HojaImpresion& hoja);
std::vector<PaginaImpresa> ComponerPago(const std::string& pago, int tipoPago, int copias, const HojaImpresion& hoja);

// The print-once right: allowed (true) with the right 17 of the area, else only for
// range 1 of a record not yet printed (impreso: its printed flag). On a refusal *aviso
// (when given) takes the notice of the kind for the window to show: contracts when
// `contratos`, payments otherwise.
bool PermitirImpresionRegistro(bool contratos, int area, int rango, bool impreso, Aviso* aviso);

}  // namespace velmara
