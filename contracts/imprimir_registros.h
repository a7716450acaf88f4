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

// What a print run of contracts, or of payments of kind 7 or 8, is called, for the file it
// may go to: the printed title of the first record's kind and its code, followed by "-"
// and the code of the last record when there are several ("PAGO GENERAL PG0000007").
QString NombreContratosImpresos(const std::string& primero, const std::string& ultimo);
QString NombrePagosImpresos(int tipoPago, const std::string& primero, const std::string& ultimo);

// The print-once right: allowed (true) with the right 17 of the area, else only for
// range 1 of a record not yet printed (impreso: its printed flag). On a refusal *aviso
// (when given) takes the notice of the kind for the window to show: contracts when
// `contratos`, payments otherwise.
bool PermitirImpresionRegistro(bool contratos, int area, int rango, bool impreso, Aviso* aviso);

}  // namespace velmara
