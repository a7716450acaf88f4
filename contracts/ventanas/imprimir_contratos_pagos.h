// The print runs of contracts and payments: each record laid out (contracts/
// imprimir_registros.h) and drawn by one painter (reporting/imprimir_paginas.h) on the
// printer (a real one or a PDF file) or, page by page, on the preview page VPrinter. A
// record printed on paper is marked as printed in its file.
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

#include "contracts/imprimir_registros.h"
#include "reporting/imprimir_paginas.h"

class QPainter;
class QWidget;

namespace velmara {

class LogicaVentanaRegistro;

// The print runs: the records (numbers of the contracts file, or of the payments file of
// the kind), in copies, on paper (true) or in the preview. Nothing is printed without a
// printer ("No hay impresora instalada!").
void ImprimirContratos(const std::vector<int64_t>& numeros, bool papel, int copias, QWidget* padre = nullptr);
void ImprimirPagos(int tipoPago, const std::vector<int64_t>& numeros, bool papel, int copias, QWidget* padre = nullptr);

// The print command of a contract or payment window once its record is saved: the range
// dialog, then ImprimirDesdeVentana.
void ComandoImprimirVentana(LogicaVentanaRegistro& v);
// The print run of a window for range `rango` (1 the record on screen, 2 the marked ones,
// 3 all): the confirmation, shown again after each preview; on paper the print-once right;
// for a user without "Imprimir sin aprobar" only the approved records, with the number
// left out. `creado`: the offer that follows the save of a new record (its own texts).
void ImprimirDesdeVentana(LogicaVentanaRegistro& v, int rango, bool creado);

// The print-once right of each window (range 1 reads the current record's printed flag).
bool PermitirImpresionContrato(int rango, const std::string& actual, bool mostrar);
bool PermitirImpresionPago(int tipoPago, int rango, const std::string& actual, bool mostrar);

}  // namespace velmara
