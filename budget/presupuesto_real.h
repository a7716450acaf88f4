// A new budget written from the real unit analyses: one resource per insumo at its net
// price, one item per cost centre whose components are the centre's insumos with their
// real yields as quantities, and a main file carrying the store's names.
#pragma once
#include <QString>
#include <QStringList>

namespace velmara {

struct ResultadoPresupuestoReal {
  QString error;        // why the generation stopped (nothing announces success then)
  QStringList avisos;   // centres with more insumos than an item takes
};

// Writes the budget whose base path (no extension) is given, from RutaTrabajoApusReales
// read in the order it stands (the listing left it sorted): .ZLT, .REC and .ITM replace
// their files together, or none does, then its .LMO is deleted. A failure stops at once.
// The held values of the linked budget's main file are the same afterwards.
ResultadoPresupuestoReal EscribirPresupuestoReal(const QString& base);

// Empty when this user may replace the budget's files of that base (.ZLT, .REC, .ITM, and
// remove its .LMO); otherwise the box of a failed write naming the first file he may not
// read or write and its owner. Asked before anything is written, and before the question
// whether to replace an existing budget.
QString NegativaPresupuestoReal(const QString& base);

}  // namespace velmara
