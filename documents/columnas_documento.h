// The column table of the document window: the six kinds (requisitions, purchase orders,
// incomes, goods entries, goods exits, transfers) on the 3900-byte document record, 23
// header columns and 29 lines of 5 columns, and the rules that hide and lock them by
// kind, view and the user's rights. Every other rule of the window reads and writes the
// record through this table. Plain data: the window turns it into its editor's columns.
#pragma once
#include <QString>
#include <string>
#include <vector>

#include "documents/imputacion.h"
#include "kernel/disenos.h"

namespace velmara {

inline constexpr int NumColumnasDocumento = RegDocumento::NumeroCampos;       // 168
inline constexpr int PrimeraColumnaRenglon = RegDocumento::PrimerCampoRenglon;  // 24
inline constexpr int CamposPorRenglon = 5;
inline constexpr int RenglonesDocumento = RegDocumento::Renglones;              // 29

// Column of field f (1..5) of line k (1..29).
constexpr int ColumnaRenglon(int k, int f) { return PrimeraColumnaRenglon + CamposPorRenglon * (k - 1) + (f - 1); }
// The line (1..29) and field (1..5) of a line column; 0 for a header column.
constexpr int RenglonDeColumna(int c) { return c >= PrimeraColumnaRenglon ? (c - PrimeraColumnaRenglon) / 5 + 1 : 0; }
constexpr int CampoDeColumna(int c) { return c >= PrimeraColumnaRenglon ? (c - PrimeraColumnaRenglon) % 5 + 1 : 0; }

// The kinds' file words, "SOL" .. "TRA" (empty outside 1..6).
const char* PalabraTipoDocumento(int tipo);

// Settings and state the layout depends on besides the kind and the user's rights.
struct OpcionesDocumento {
  int Tipo = 0;                         // 1..6
  bool EdicionEspecial = false;
  bool DireccionarSolicitudes = false;
  bool HabilitarExportacionSiesa = false;
  // Lines whose fourth field is a cost centre (exits; requisitions while directed).
  bool CuartoEsCentro() const { return Tipo == DocSalidas || (Tipo == DocSolicitudes && DireccionarSolicitudes); }
};

// What a kind opens with: caption, file of the current store, pictures.
struct DatosTipoDocumento {
  QString Titulo;
  QString Ruta;
  QString ImagenTabla, ImagenFicha;
};
DatosTipoDocumento PrepararDatosTipoDocumento(const OpcionesDocumento& o);

struct ColumnaDocumento {
  QString Titulo;
  int Inicio = 0, Largo = 0;  // 1-based start and length in the record
  int Ancho = 80;             // pixels
  std::string Formato;
  int Alineacion = 0;         // 0 left, 1 right, 2 centred
  bool Oculta = false, Bloqueada = false, Obligatoria = false;
  int XFicha = 0, YFicha = 0;
  int AltoFicha = 0;          // card: the edit box's height when taller than a row
  int AnchoCajaFicha = 0;     // card: the edit box's width when it has its own
};

// The 168 columns of the kind (index c - 1 is column c), before the view's rules. An
// operator without "Ver precios, impuestos, desctos." sees the four totals as stars.
std::vector<ColumnaDocumento> DefinirColumnasDocumento(const OpcionesDocumento& o);

// The view's rules (0 table, 1 "1 x 1", 2 creation) applied to a table DefinirColumnas
// made: hidden and locked columns, captions and the fields that move in incomes and
// transfers. Returns the table margin of the view and whether the arrows show.
struct AjusteVistaDocumento {
  int Margen = 225;
  bool Flechas = true;
};
AjusteVistaDocumento AjustarColumnasDocumento(std::vector<ColumnaDocumento>& cols, int vista, const OpcionesDocumento& o);

// The words the card's picture shows over column c (a line's field, a total, the
// observations), which messages name: a line's fourth field is "Descuento", or "Centro de
// Costos" in the kinds where it holds the centre. Empty for the header's other fields,
// whose captions the window draws from their titles.
QString RotuloFichaDocumento(int columna, const OpcionesDocumento& o);

}  // namespace velmara
