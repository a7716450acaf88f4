// The code indexes of the open store's files, one per file, loaded together whenever the
// store changes or its files were rewritten wholesale, and the test an editor window
// makes when it loads: does the index of its file still describe the file? Another user
// on another computer may have saved records in the shared store meanwhile, or a tool
// may have rewritten the file.
#pragma once
#include <QString>
#include <functional>

#include "kernel/indice.h"

namespace velmara {

struct TablaIndicesAlmacen {
  IndiceCodigos IndiceInsumos;             // .ISU 400
  IndiceCodigos IndiceEmpleados;           // .EMP 400
  IndiceCodigos IndiceProveedores;         // .PRO 500
  IndiceCodigos IndiceCentros;             // .CEN 300
  IndiceCodigos IndiceContratos;           // .CON 14014
  IndiceCodigos IndiceCuentasEntrada;      // .CE 150
  IndiceCodigos IndiceCuentasSalida;       // .CS 160
  IndiceCodigos IndiceCotizaciones;        // .COT 180
  IndiceCodigos IndiceSolicitudes;         // .SOL 3900
  IndiceCodigos IndiceOrdenes;             // .ODC 3900
  IndiceCodigos IndiceIngresos;            // .ING 3900
  IndiceCodigos IndiceEntradas;            // .EDA 3900
  IndiceCodigos IndiceSalidas;             // .SDA 3900
  IndiceCodigos IndiceTraslados;           // .TRA 3900
  IndiceCodigos IndicePagosManoObra;       // .PMO 14014
  IndiceCodigos IndicePagosGenerales;      // .PGR 14014
  IndiceCodigos IndiceFrentes;             // .FRC 20
  IndiceCodigos IndiceClasesInsumos;       // .CLN 20
  IndiceCodigos IndiceUnidadesInsumos;     // .UNN 20
  IndiceCodigos IndiceClasesCentros;       // .CLC 20
  IndiceCodigos IndiceUnidadesCentros;     // .UNC 20
  IndiceCodigos IndicePlantillasInsumos;   // .PLI 3900
  IndiceCodigos IndicePlantillasObra;      // .PLO 14014
  IndiceCodigos IndiceCopiaRecursosItems;  // .CDI 180, only with a linked budget
  // The chart of accounts, PUC.DAT of the program folder (120): loaded at start-up, not
  // here, but kept here so that the freshness test finds it.
  IndiceCodigos IndicePuc;
};

TablaIndicesAlmacen& IndicesAlmacen();
void ReiniciarIndicesAlmacen();

// The budget link lives above the kernel; it hands in its own step of the loading, run
// when the linked budget passes the gate (ValidarPresupuestoAsociado, silently).
struct EnlacePresupuestoIndices {
  std::function<void(bool)> CargarIndicesPresupuesto;  // the budget's own indexes (progress flag)
};
EnlacePresupuestoIndices& EnlacePresupuesto();

// Builds the indexes of the 23 store files from the current store paths ("Cargando
// Recursos...", "Cargando Empleados..." ... in the shared progress window when asked),
// then the linked budget's indexes when the budget is usable, then the copy of the
// budget's resources per item when a budget is linked and that file exists (otherwise
// IndiceCopiaRecursosItems is left as it was). A missing file gives an empty index.
void CargarIndicesAlmacen(bool mostrarAvance);

// True when the index kept for that store file still describes it: the index holds as
// many codes as the file has records, its code for the last record is the file's last
// code, and the file has the size, modification time and identity it had when the index
// was loaded (IndiceCargar) or last noted (IndiceCodigos::AnotarHuella). An empty file
// is always described. A path that is not one of the indexed files (IndiceDeArchivo), or
// an index that does not reach the file's last record, gives false, never a message. A
// missing file is created empty, as the editor windows expect to open it.
// The editor windows ask for RutaInsumos, RutaEmpleados, RutaProveedores, RutaCentros,
// RutaContratos, RutaCuentasEntrada, RutaCuentasSalida, RutaCotizaciones, PUC.DAT of the
// program folder, the six document paths, RutaPagosMO and RutaPagosGenerales.
bool VerificarIndiceVigente(const QString& ruta);

// The index kept for a store file path and the file's record length; nullptr when the
// path is not one of the indexed files (the 24 of CargarIndicesAlmacen and PUC.DAT).
IndiceCodigos* IndiceDeArchivo(const QString& ruta, int* largoRegistro = nullptr);

}  // namespace velmara
