// Master data brought into the open store: from a delimited text file (one record a line,
// its values separated by TAB or commas, mapped onto the kind's headings) and from another
// store of the current version. Both work on the same five kinds (insumos, employees,
// suppliers, cost centres and exit accounts), described once in a table. Nothing here
// shows anything but the trash's own notice: every routine returns what happened.
#pragma once
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/disenos.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/rutas.h"

namespace velmara {

class Progreso;

// A heading of the text import: its text (blanks included) and the field it fills.
struct EncabezadoImportacion {
  QString Titulo;
  CampoRegistro Campo;
};

// One of the five kinds (1 insumos, 2 employees, 3 suppliers, 4 cost centres, 5 exit
// accounts, the order of the menus).
struct TipoImportacion {
  int Tipo = 0;
  QString Nombre;       // the menu entry and the noun of the store import: "Centros de Costos"
  QString Sustantivo;   // the noun after the count of the text import: " Centros de Costos"
  QString TablaRutasAlmacen::*Ruta = nullptr;
  QString Extension;    // of the source store's file: "CEN"
  int Largo = 0;
  int Proceso = 0;      // the lock of the kind's window
  IndiceCodigos TablaIndicesAlmacen::*Indice = nullptr;
  std::vector<EncabezadoImportacion> Encabezados;  // text import
  std::vector<CampoRegistro> Copiados;             // store import: copied by position
  std::vector<CampoRegistro> Identidad;            // store import: the same record when equal
  CampoRegistro Actualizado;                       // store import: updated in place ({0,0} none)
  std::vector<CampoRegistro> Numericos;            // text import: fields the kind keeps numbers in
  int Area = 0;  // of the operators' rights (kernel/permisos.h); 0: the kind has none
};
// Kind 1 to 5; nullptr outside.
const TipoImportacion* TipoDeImportacion(int tipo);

// What the import windows keep between runs and hand to the run.
struct EstadoImportacionTexto {
  char SeparadorColumnas = '\t';
  QString RutaAlmacenOrigen;  // last source store, without extension (its case kept)
  int FilasMuestra = 8;
  int RegistrosImportados = 0;
};
EstadoImportacionTexto& ImportacionTexto();
void ReiniciarImportacionTexto();

// Table column k takes the values of file column Archivo (1-based); only an active column
// is imported.
struct ColumnaImportacion {
  int Archivo = 0;
  bool Activa = false;
};

// The lines of a text file as Windows-1252 bytes: valid UTF-8 is converted (characters
// outside the code page become "?"), other bytes are taken as they are; CR LF and LF both
// end a line, and a last line without its end counts. False when it cannot be read or is
// not text: a workbook or any zip archive, a NUL byte, a byte that is no character of
// Windows-1252 in a file that is not UTF-8. *error (when given) then tells the user why,
// naming the file as `ruta` gives it.
bool LeerTextoImportacion(const QString& ruta, std::vector<std::string>* lineas, QString* error = nullptr);

// Whether `ruta` names a spreadsheet workbook: by its signature when the file is there
// (an .xlsx is a zip archive), else by its extension.
bool EsLibroHojaCalculo(const QString& ruta);

// The columns of a table for the first line: max(values of the line, headings), each over
// its own file column, active up to the number of headings. An empty file gives the headings.
std::vector<ColumnaImportacion> ContarColumnasImportacion(const std::vector<std::string>& lineas, char separador,
                                                          int encabezados);

// The preview's cells: row 0 the headings ("????" past the kind's), then up to `filas`
// lines, each cell a blank followed by the trimmed value (a single blank when the line has
// no such value).
std::vector<std::vector<std::string>> TablaMuestraImportacion(const std::vector<std::string>& lineas, char separador,
                                                               const std::vector<ColumnaImportacion>& mapa,
                                                               const TipoImportacion& tipo, int filas);

// The record a line gives (blanks when every mapped value is blank or missing): each active
// column's value, trimmed, without enclosing quotes, control characters blanked, cut to its
// field. A number in a number field drops decimals to fit; *numerosCaben (when given) turns
// false when the whole part of one does not fit, and the line is not to be imported.
std::string RegistroDeLinea(std::string_view linea, char separador, const std::vector<ColumnaImportacion>& mapa,
                            const TipoImportacion& tipo, bool* numerosCaben = nullptr);

// The next free code of a file being imported into: 1 + the highest code that is all
// digits (blanks around it aside), as 9 digits. Kept as a running maximum: each code
// written is noted, nothing is scanned again. Empty when the next would not fit 9 digits.
class SiguienteCodigoImportacion {
 public:
  explicit SiguienteCodigoImportacion(const IndiceCodigos& indice);
  void Anotar(std::string_view codigo);
  std::string Dar() const;

 private:
  unsigned long long maximo_ = 0;
};

struct ResultadoImportacionMaestros {
  bool Correcto = true;
  int Escritos = 0;  // records written (also when it stopped part way)
  QString Error;     // empty when all went well or the user was told already (the trash)
  int Omitidas = 0;         // text import: lines left out (no separator, a number column not a number
                            // or too large for its field)
  int PrimeraOmitida = 0;   // the first of them, counted from 1
};

// Whether a line of the text import may become a record: it holds the separator and each
// number field it fills (tipo.Numericos, as `registro` holds them) reads as a number. A
// blank field passes.
bool LineaImportable(std::string_view linea, char separador, std::string_view registro, const TipoImportacion& tipo);

// The text import of a kind into its store file: the text is read first; in mode 2 the
// file goes to the trash (a refusal stops everything, nothing is deleted); then every line
// is appended as a record unless blank, not importable (LineaImportable: left out and
// counted), or equal to the stored record of its code; a code
// that names another record, or none from the file (codeFromFile false, column off or
// blank), gets the next free code. Records written before a failure stay. `avance`, when
// given, is told the share of the lines gone through.
ResultadoImportacionMaestros ImportarTextoDelimitado(const TipoImportacion& tipo, int modo, const QString& archivo,
                                                     char separador, const std::vector<ColumnaImportacion>& mapa,
                                                     Progreso* avance = nullptr);

// The store import of a kind from the store <origen>: the open store, a source without
// the kind's file, and a damaged one (a length that is not a whole number of records, a
// code holding a control byte) are refused before anything changes; in mode 2 the target
// goes to the trash; every source record is added (its code kept when free, a new one when its code
// names a different record), skipped, or, for insumos and centres, updates the price of
// the equal record. The kind's code index of the store is kept current. `avance`, when
// given, is told the share of the source records gone through.
ResultadoImportacionMaestros ImportarDesdeAlmacen(const TipoImportacion& tipo, int modo, const QString& origen,
                                                  Progreso* avance = nullptr);

// Whether the store <origen> is the one open (its base or its header the same file), which
// no import may read; and the words that refuse it.
bool OrigenEsAlmacenAbierto(const QString& origen);
QString TextoImportarAlmacenAbierto();

// Line 1 of the store's header (<base>.CAO); *leida false when the file is missing or empty.
QString VersionAlmacenOrigen(const QString& base, bool* leida);
// Whether such a line names a later version than this program's ("VELMARA 2.00").
bool VersionPosteriorAlmacen(const QString& linea);

// The summary of the open store's record counts: full (the work, the counts of the 16
// files, the version) or the short one after an import. Lines end with CR.
QString TextoResumenAlmacen(bool completo);
// Its title: the open store, or the untitled store's temporary name.
QString TituloResumenAlmacen();

// The chart of accounts PUC.DAT of the program folder from PUC.TXT beside it: line k
// written over record k (Código before the first TAB, Cuenta after it; a line without TAB
// is all Código). The number of lines written; -1 when PUC.TXT cannot be read or PUC.DAT
// written (*error says why).
int CargarPucDesdeTexto(QString* error = nullptr);

}  // namespace velmara
