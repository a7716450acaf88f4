// The print settings of grid printing (one record for the whole process) and the
// font and margins of each listing, kept in LST<nnn>.CFG in the program folder.
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/cuadricula.h"

namespace velmara {

// The sheet columns (1-based, elements 1 to 10; 0 none) that a spreadsheet export writes
// as text, so that codes keep their leading zeros. Ten, not the five the old program
// had: the movement extract with its accounts shows six code columns.
using ColumnasTextoHoja = std::array<int, 11>;

struct ConfigImpresion {
  QString FuenteCabeceras;
  int TamanoCabeceras = 0;
  QString FuenteCuerpo;
  int TamanoCuerpo = 0;
  std::array<QString, 6> Titulos{};         // 1..5
  bool RepetirTitulos = false;
  std::array<QString, 6> FuenteTitulos{};
  std::array<int, 6> TamanoTitulos{};
  std::array<bool, 6> NegritaTitulos{};
  std::array<bool, 6> CursivaTitulos{};
  std::array<int, 6> AlineacionTitulos{};   // 0 left, 1 right, 2 centre
  std::array<int, 6> LineasTrasTitulo{};
  double Interlineado = 0;
  QString FuenteNumeracion;
  int TamanoNumeracion = 0;
  bool NegritaNumeracion = false;
  bool CursivaNumeracion = false;
  int AlineacionNumeracion = 0;
  QString PiePagina;                        // never set: no footer is printed
  QString FuentePie;
  int TamanoPie = 0;
  bool NegritaPie = false;
  bool CursivaPie = false;
  int AlineacionPie = 0;
  int LineasTrasPie = 0;
  int FilaInicial = 0;
  int FilaFinal = 0;
  int ColumnaInicial = 0;
  int ColumnaFinal = 0;
  // Leading grid columns that name a row (a code and its description, a sheet's activity)
  // and so print again at the left of every later column strip; the fixed columns always do.
  int ColumnasRepetidas = 0;
  double MargenIzquierdo = 0;               // cm
  double MargenSuperior = 0;
  double MargenDerecho = 0;
  double MargenInferior = 0;
  double AmpliacionHorizontal = 0;          // 1 = 100 %
  double AmpliacionVertical = 0;
  bool Sombreado = false;
  bool Lineas = false;
  bool RepetirCabeceras = false;
  bool FechaImpresion = false;
  bool NumerarPaginas = false;
  int Modalidad = 0;                        // 0 whole table, 1 page by page, 2 bands
  QString ArchivoExportar;
  QString Creditos;
  int PosicionCreditos = 0;
  QString ArchivoLogo;                      // blank: no logo
  int PosicionLogo = 0;                     // 0 left, 1 centre, 2 right
  double AnchoLogo = 0;                     // cm
  double AltoLogo = 0;
  ColumnasTextoHoja ColumnasTexto{};
};

// The credit line printed on every page.
QString CreditosVelmara();
// What every printed or exported listing takes alike: its headers, body and five titles in
// the listing's font (titles bold, not italic), and from the program's settings the page
// numbers' font, numbering, date, credits and logo.
void PrepararConfigListado(ConfigImpresion& ci, const QString& fuente, int tamano);

// The process's print settings and the values of the listing being printed.
struct ValoresImpresion {
  ConfigImpresion Config;
  Cuadricula* GrillaImpresion = nullptr;
  std::array<double, 5> MargenesListado{0, 2, 2, 2, 2};  // 1 left, 2 right, 3 top, 4 bottom (cm)
  QString FuenteListado = QStringLiteral("Arial");
  int TamanoFuenteListado = 8;
};
ValoresImpresion& Impresion();
inline ConfigImpresion& ConfigImpresionActual() { return Impresion().Config; }
void ReiniciarImpresion();

// Titulos(1 to 5) = "".
void LimpiarTitulosImpresion();

// The sheet columns of a listing that show one of its code fields: `visibles` gives the
// field of each grid column, left to right; the first ten found, left to right.
ColumnasTextoHoja ColumnasTextoCampos(const std::vector<int>& visibles, std::initializer_list<int> codigos);

// The PDF file proposed for a print: named after the first title line that is not blank
// ("Listado" without one), in the data folder.
QString ArchivoPdfPropuesto();
// The PDF file in the data folder named after `nombre`: characters a file name cannot hold
// become blanks, blanks are simplified, no leading or trailing points; "Listado" when
// nothing is left.
QString ArchivoPdfConNombre(const QString& nombre);
// The folder where the program proposes the files a user keeps (a PDF, an exported
// workbook): the data folder of the settings, else the default one; ends in "/".
QString CarpetaArchivosUsuario();

// LST<nnn>.CFG of the program folder (listing 7: LST007.CFG).
QString RutaConfigListado(int numeroListado);
// Sizes and measures read back from a settings file (LST<nnn>.CFG, LABELS.INI): a font
// size is a whole number of points from 1 to 32767 (the 16-bit value the files hold), a
// measure on paper (margin, label measure) from 0 to 1000 cm. Anything else, "nan" and
// "inf" included, is out of range: the value then takes its default, as one that cannot
// be read does, and never reaches the page arithmetic.
bool TamanoFuenteEnRango(double puntos);
bool MedidaPapelEnRango(double cm);
// One value of such a file: a plain number ("." decimals, blanks around); false for
// anything else.
bool LeerNumeroAjuste(const std::string& texto, double* valor);

// Reads the listing's font, size and margins. Without the file: "Arial", 8, margins 2,
// and false. A file that ends before its six values is deleted; the values it lacks
// take their defaults and the result is false. A size or a margin out of range, or one
// that is not a number, takes its default.
bool LeerConfigListado(int numeroListado);
// Writes the three values, replacing the file whole. False when it cannot be written.
bool GrabarConfigListado(int numeroListado);

}  // namespace velmara
