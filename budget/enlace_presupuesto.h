// The budget link plugged into the rest of the program: the paths and indexes the store
// lifecycle asks for, and the copy of the budget's general data into the store's window.
#pragma once
#include <functional>

#include "budget/actualizar_presupuesto.h"
#include "budget/importar_presupuesto.h"

namespace velmara {

// Fills the budget hooks of the kernel and the shell (called by ConectarPartesPrograma).
void RegistrarEnlacePresupuesto();
// Takes them back to their defaults.
void QuitarEnlacePresupuesto();

// The refresh of the linked budget as a command: the progress window (input blocked) when
// asked, then what the user is to be told. The pending-recalculation flag it changes is
// written into the store's header, unless grabarCabecera is false: a budget just imported
// whose link the user has still to confirm leaves the header as it was. What the refresh
// did is returned once the user has been told. Inside a long task whose progress window is
// up (enTarea), the refresh tells its steps there instead of on a window of its own (the
// gate's messages still as mostrarAvance says).
ResultadoActualizacion EjecutarActualizacionPresupuesto(bool forzar, bool mostrarAvance, bool grabarCabecera = true,
                                                       Progreso* enTarea = nullptr);
// The refresh above answered "Sí" to "Desea recalcular el presupuesto?": false when it was
// refused or failed (the user told already), and then nothing is made from the budget after it.
bool RecalcularAntesDeUsar();
// The box that tells which budget records an import left out (nothing when none was).
void AvisarOmitidosPresupuesto(const ResultadoImportacion& r, const QString& titulo);
// A whole-budget import (one transaction: EjecutarImportacionPresupuesto) under the progress
// window captioned `titulo`: `preparar` (the budget's paths and main file), the import, the
// store's indexes loaded again; nothing told yet.
ResultadoImportacion ImportarPresupuestoConAvance(const QString& titulo, const PedidoImportacion& pedido,
                                                 const std::function<void()>& preparar);
// What a refresh had to tell, in its boxes (the gate's refusal too with `rechazo`).
void AvisarActualizacion(const ResultadoActualizacion& r, bool rechazo);
// What an import that refreshed the budget had to tell (the main file's read error aside,
// told as it was opened), then why it stopped, under `titulo` (a damaged budget under its
// own title). True when it went through.
bool AvisarImportacion(const ResultadoImportacion& r, const QString& titulo, bool rechazo);
// "Recalcular Presupuesto": the forced refresh, then the question whether the insumos'
// quantities of work are to be updated (not asked of a budget refused as damaged).
void ClickRecalcularPresupuesto();

}  // namespace velmara
