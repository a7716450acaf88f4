// The master-record histories: for the insumos, employees, suppliers or cost centres the
// user has marked, one 200-byte record per document or payment line that touches one of
// them (RegHistorialMaestro), written into the kind's work file beside the store; the
// listings of the insumo and cost-centre history windows over that file; and the passes
// that turn the codes of a listed grid into names.
//
// Nothing here shows anything: the windows (histories/ventana_historial.h) ask, show
// and size; these functions read the store, write the work file and fill the grid.
#pragma once
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/disenos.h"
#include "platform/cuadricula.h"
#include "reporting/informe.h"

namespace velmara {

class Progreso;

// History kinds (TipoHistorial) of the master-record histories.
enum TipoHistorialMaestro : int {
  HistorialInsumos = 0, HistorialEmpleados = 1, HistorialProveedores = 2, HistorialCentros = 3,
  HistorialTraslados = 6,
};

// One line of a master-record history: 200 bytes, no header, a line feed at 197.
// Field 10 is the document's front (the other store of receipts and transfers), 9 wide,
// 100 wide in the transfers' file (.IYT). Byte 199 is the insumo history's entries-and-
// exits flag.
struct RegHistorialMaestro {
  static constexpr int Largo = 200;
  enum Campo : int {
    Documento = 1, DocumentoOriginal, Imputacion, Fecha, Tipo, Insumo, Cantidad, ValorUnitario, ValorTotal, Frente,
  };
  static constexpr CampoRegistro Campos[11] = {
      {0, 0}, {1, 9}, {11, 9}, {21, 9}, {31, 10}, {41, 1}, {42, 9}, {52, 10}, {62, 12}, {74, 12}, {86, 9},
  };
  static constexpr CampoRegistro Posicion(int campo) { return campo >= 1 && campo <= 10 ? Campos[campo] : Campos[0]; }
  static constexpr CampoRegistro FrenteTraslados{86, 100};
  static constexpr int PosFinLinea = 197;
  static constexpr int PosEntradasSalidas = 199;
};

// The kind's work file (RutasAlmacen), its period in the store header, and its mark byte.
QString RutaHistorialMaestro(int tipo);
int PosicionMarcaHistorial(int tipo);
QString& DesdeHistorial(int tipo);
QString& HastaHistorial(int tipo);
// The record of a code in a master file of the store; empty when it holds no such code.
std::string RegistroMaestro(const QString& ruta, int largo, const QString& codigo);
// "Nombres Apellidos" of the employee of that code; empty when the store has none.
QString NombreEmpleado(const QString& codigo);
// The document and payment files whose changes make every master history stale.
QStringList FuentesHistorialMaestro();

struct ResultadoHistorial {
  bool Correcto = true;  // false: the work file is as it was; Mensaje says why
  QString Mensaje;
  int64_t Registros = 0;
};

// Writes the kind's work file (0, 1, 2, 3 or 6) for the marked master records: every
// line of the kind's documents and payments whose key is one of them, annulled ones
// left out, within the kind's period (both ends included) unless todasFechas. Missing
// files read as empty; the work file replaces the old one whole. Progress: " Historial",
// "Recorriendo <file>..." per file read.
ResultadoHistorial GenerarHistorialMaestro(int tipo, bool todasFechas, Progreso* avance);

// Byte 199 of every record of the insumo history: "X" for goods entries and exits when
// solo, blank otherwise, written in place. False with the reason on a failure.
bool MarcarEntradasSalidas(const QString& ruta, bool solo, Progreso* avance, QString* error = nullptr);

// ---- Insumo history (Hinsumos) ------------------------------------------------------------

inline constexpr int PrimerModoHinsumos = 9;  // 9 by date (running balance), 10 kind, 11 imputation

struct OpcionesHinsumos {
  int Modo = PrimerModoHinsumos;
  bool Frentes = false;  // "&Frentes" checked and the store has fronts
  bool SoloEntradasSalidas = false;
  bool VerPrecios = true;
};
DefinicionListado ListadoHinsumos(const QString& ruta, const OpcionesHinsumos& o);
// Modes 10 and 11: kind words and names for the codes of the listed grid.
void NombrarHinsumos(Cuadricula& grilla);
// Mode 9: names, and the running balance with "[INSUFIC]" in the Saldo column.
void MostrarHistorialSaldos(Cuadricula& grilla);
// The kind word of a kind digit ("1" "SOLICITUD" ... "6" "TRASLADO"); the text itself otherwise.
QString PalabraTipoDocumento(const QString& digito);

// ---- Cost-centre history (Hcentros) -------------------------------------------------------

inline constexpr int PrimerModoHcentros = 6;  // 6 by date, 7 insumo or contractor, 8 kind
inline constexpr int ModoInicialHcentros = 7;

DefinicionListado ListadoHcentros(const QString& ruta, int modo, bool frentes);
// Centre names on heading and total rows, "SALIDA", "GENERAL", "MANO OBRA" and the names
// of insumos and contractors on data rows.
void NombrarHcentros(Cuadricula& grilla, int modo);

// ---- Employee history (Hempleados) ------------------------------------------------------

inline constexpr int PrimerModoHempleados = 55;  // 55 by date, 56 insumo, 57 kind of document

DefinicionListado ListadoHempleados(const QString& ruta, int modo, bool frentes);
// Kind words, insumo names on data rows, "[code]" and the full name on employee rows.
void NombrarHempleados(Cuadricula& grilla);

// ---- Supplier history (Hproveedores) ------------------------------------------------------

inline constexpr int PrimerModoHproveedores = 12;  // 12 by date, 13 insumo, 14 kind with subtotals

DefinicionListado ListadoHproveedores(const QString& ruta, int modo, bool verPrecios);
// Insumo names on data rows, the supplier's company on its rows, kind words.
void NombrarHproveedores(Cuadricula& grilla, int modo);

// ---- Payments (Hpagos) --------------------------------------------------------------------

inline constexpr int PrimerModoHpagos = 4;     // 4 by contractor, 5 by cost centre
inline constexpr int ModoContratoHpagos = 66;  // by contract, grouped by contractor

// The listing of the payment histories' work file (kind 4 general, 5 labour).
DefinicionListado ListadoHpagos(const QString& ruta, int modo, int tipo);
// Companies and centres for their codes.
void NombrarHpagos(Cuadricula& grilla, int modo);

// ---- Transfers and receipts (Htraslados) ------------------------------------------------

inline constexpr int PrimerModoHtraslados = 60;  // 60 by date, 61 insumo, 62 kind of document

DefinicionListado ListadoHtraslados(const QString& ruta, int modo, bool verPrecios);
// Kind words, insumo names, dates of the date rows, and the other store by its work's
// name (line 2 of its header) where that header can be read.
void NombrarHtraslados(Cuadricula& grilla, int modo);
// The grid columns of the kind and of the other store in the mode.
int ColumnaTipoHtraslados(int modo);
// Line 2 of the header of the store at `base` (a path without extension, "\" read as
// "/"); empty when that header is not a readable file or its line 2 is blank.
QString NombreOtroAlmacen(const QString& base);

}  // namespace velmara
