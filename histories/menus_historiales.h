// The history entries of the main window ("&Historiales" under "&Informes"), the history
// hook of the report windows, and "Purgar Informes".
//
// A menu entry checks that the store holds what the history needs, offers to rebuild the
// work file when it is missing or older than a document or payment file, and opens the
// window over the disabled main window. A report window that drills down into a history
// marks the record of its row first and calls the hook with its word: the hook builds
// the history over all dates, disables that window and opens the history over it, which
// gives it back when it closes.
#pragma once
#include <QString>

namespace velmara {

// "&Historial de Insumos" (Ctrl+H) and "Historial de &Centros".
void ClickHistorialInsumos();
void ClickHistorialCentros();
// "Historial de &Empleados" and "Historial de Proveedore&s".
void ClickHistorialEmpleados();
void ClickHistorialProveedores();
// "Historial Traslados/Ingresos".
void ClickHistorialTraslados();
// "Historial Pagos &Generales" (7) and "Historial Pagos &Mano de Obra" (8).
void ClickHistorialPagos(int tipoPago);
// "Historial de Precios".
void ClickHistorialPrecios();
// "Historial de Contratos".
void ClickHistorialContratos();
// "Historial de Solicitudes" (7), "Historial de Ordenes" (8), "Historial de Entradas" (9).
void ClickHistorialAsociados(int tipo);
// "Resumen de Documentos" (under "&Generales").
void ClickResumenDocumentos();
// "Purgar Informes": asked first, then every report work file is deleted.
void ClickPurgarInformes();

// The hook of the report windows (EnganchesInforme().AbrirHistorial): the opener's word,
// "IVSC", "RESUCENTROS", "RESUPAGOSC" for the cost-centre history, "PAGOS", "PLANILLA",
// "PENDIENTES" for the contract history, "SOLICITUD", "ORDEN" for the requisitions' and
// orders' chains; any other shows the not-available notice.
void AbrirHistorialDesdeInforme(const QString& palabra);

// Connects the entries and the hook.
void RegistrarMenusHistoriales();

}  // namespace velmara
