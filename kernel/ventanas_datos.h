// How the kernel reaches the data windows of the subsystems above it: the editors of
// master data, documents, contracts and payments are known by a window code (1..17) and
// each subsystem registers, once, the function that shows its window for a code. The
// values a caller hands to the window before showing it live here too, so that kernel
// code (the lock test, the return stack, opening from a report) can set them; the
// remembered views are in kernel/estado_ventanas.h.
//
//   1 Insumos   2 Empleados   3 Proveedores   4 Centros   5 Kontratos (contracts)
//   6 CE (entry accounts)   7 CS (exit accounts)   8 CotizacionesI   9 PUC
//   10..15 Documentos, kinds 1..6 (the kind is the window's: TipoDocumentoDeVentana)
//   16, 17 Pagos, general (TipoPago 7) and labour (TipoPago 8)
#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "kernel/indice.h"

#include "platform/mensajes.h"

namespace velmara {

inline constexpr int NumeroVentanasDatos = 17;

enum CodigoVentanaDatos : int {
  VentanaInsumos = 1, VentanaEmpleados = 2, VentanaProveedores = 3, VentanaCentros = 4,
  VentanaContratos = 5, VentanaCuentasEntrada = 6, VentanaCuentasSalida = 7, VentanaCotizaciones = 8,
  VentanaPuc = 9, VentanaSolicitudes = 10, VentanaOrdenes = 11, VentanaIngresos = 12,
  VentanaEntradas = 13, VentanaSalidas = 14, VentanaTraslados = 15, VentanaPagosGenerales = 16,
  VentanaPagosManoObra = 17,
};

// The document kind of a document window's code (10..15 give 1..6): each document window
// is registered under its own code, so its opener hands the kind to the window.
constexpr int TipoDocumentoDeVentana(int codigo) { return codigo - VentanaSolicitudes + 1; }

struct EstadoVentanasDatos {
  int TipoDocumentoActual = 1;  // 1..6: the kind opened last, that "DOCUMENTOS" opens again
  int TipoPago = 7;             // 7 general, 8 labour, read by the payment window
  bool AbiertoDesdeInforme = false;
  bool EditorDesdeInforme = false;
  // The code proposed to a window opened to create one record (a document's missing
  // insumo or supplier); empty: the next free one.
  std::string CodigoPropuesto;
};

EstadoVentanasDatos& VentanasDatos();
void ReiniciarVentanasDatos();  // values only; registered windows stay

// Name of the window of a code ("Insumos" .. "Pagos"), empty outside 1..17.
QString NombreVentanaDatos(int codigo);

// Shows the window of the code; with modal set it returns once the window has closed.
using AbridorVentanaDatos = std::function<void(bool modal)>;
// `archivos`: the store files the window reads as it loads (its own, and those it shows
// codes from), for an entry that asks or works before opening it.
void RegistrarVentanaDatos(int codigo, AbridorVentanaDatos abridor, std::function<QStringList()> archivos = {});
bool HayVentanaDatos(int codigo);
// The files registered with the window of the code; none when it registered none.
QStringList ArchivosVentanaDatos(int codigo);
// False when the code has no window or none was registered for it.
bool AbrirVentanaDatos(int codigo, bool modal);

// Deferred opening: the main window's trigger takes a word ("INSUMOS", "EMPLEADOS",
// "PROVEEDORES", "CENTROS", "CONTRATOS", "DOCUMENTOS", "PAGOS"), tests the right and
// opens the window once the current one has finished closing. The main window
// registers the handler.
using ManejadorAperturaDiferida = std::function<void(const QString& palabra)>;
void RegistrarAperturaDiferida(ManejadorAperturaDiferida manejador);
void SolicitarAperturaDiferida(const QString& palabra);

// Forgets every registered window and handler (tests).
void QuitarRegistroVentanasDatos();

// Opens, modally, the document, contract or payment named in a report or history row,
// on that record. Kind words: "SOLICITUD", "ORDEN", "INGRESO", "ENTRADA", "SALIDA",
// "TRASLADO", "CONTRATO", "PAGOSG", "PAGOSMO"; any other does nothing. An operator
// without the right "Acceso general" of the kind's area is refused: the notice returned
// is for the calling window to show. A number the file does not hold opens nothing. The
// window's remembered view is put back afterwards. numero is as stored (Windows-1252),
// compared exactly.
Aviso AbrirDocumentoDesdeInforme(std::string_view numero, std::string_view palabra);

// Opens, modally, the insumo window on the insumo with that code (kind "INS" only).
// An operator with neither "Acceso general" nor "Crear nuevos" of Insumos is refused
// (the notice returned).
Aviso AbrirInsumoDesdeCodigo(std::string_view codigo, std::string_view tipo);

// Opens "http://" followed by the address (the web page of the program's data) with the
// desktop's browser. Only a valid http address with a host is opened; false otherwise
// or when the desktop refused.
bool AbrirDireccionWeb(const QString& direccion);

// The record of a code in one of the store's indexed files, searched in the store's
// kept code index (exactly, first record wins); an index that no longer describes its
// file is loaded again first. 0 when absent or the file does not exist.
NumeroRegistro BuscarCodigoAlmacen(const QString& ruta, std::string_view codigo);

}  // namespace velmara
