// Re-laying the records of a fixed-length record file: a new record length, or every
// record rebuilt field by field through a field map. Used by the store conversion to older
// versions' layouts and open to any task that must widen a record file.
//
// Both operations stream the file in blocks of whole records (memory stays bounded
// whatever the file's size), write the new records to a uniquely named file beside it
// and rename that over the file once complete: until then the file is as it was. A
// missing file becomes an empty one. A last record cut short is padded with blanks and
// converted as a whole record. Neither flushes the new file to disk: the caller that
// makes the result final does (the conversion's replacement does).
#pragma once
#include <QString>
#include <functional>
#include <string_view>
#include <vector>

namespace velmara {

class Progreso;

// One entry of a field map: the old text at inicioViejo/anchoViejo (1-based start, width
// in bytes) goes to inicioNuevo/anchoNuevo of the new record. An entry whose old start or
// width is not above 0 is inert: nothing is copied for it. The text taken is cut at the
// old record's end, written over at most the new width and never past the new record's
// end; an entry that starts beyond the new record writes nothing.
struct CampoMapa {
  int inicioViejo = 0;
  int anchoViejo = 0;
  int inicioNuevo = 0;
  int anchoNuevo = 0;
};
using MapaCampos = std::vector<CampoMapa>;

// A field that stays where it is with its width.
inline CampoMapa Igual(int inicio, int ancho) { return {inicio, ancho, inicio, ancho}; }
inline CampoMapa Mover(int inicioViejo, int anchoViejo, int inicioNuevo, int anchoNuevo) {
  return {inicioViejo, anchoViejo, inicioNuevo, anchoNuevo};
}

// A group of lines: "n lines of w from b", with each line field given as its offset (0:
// the line's first byte) and width, on the old and on the new side.
struct LineasMapa {
  int lineas = 0;
  int largoViejo = 0, desdeViejo = 0;  // w and b of the old record
  int largoNuevo = 0, desdeNuevo = 0;  // w and b of the new record
  std::vector<CampoMapa> campos;       // offsets and widths within a line
};
// The group's entries, line by line and field by field within each line.
MapaCampos ExpandirLineas(const LineasMapa& grupo);
// The header entries followed by the groups' entries, in that order.
MapaCampos ArmarMapa(MapaCampos cabecera, const std::vector<LineasMapa>& grupos = {});

// What an operation came to: done, or the file and the system's reason.
struct ResultadoConversion {
  bool Correcto = true;
  QString Archivo;
  QString Motivo;
  explicit operator bool() const { return Correcto; }
};
ResultadoConversion FalloConversion(const QString& archivo, const QString& motivo);

// Every record takes the new length: its bytes stay in place, blanks are added or the
// record is cut on the right.
ResultadoConversion CambiarLongitudRegistros(const QString& ruta, int largoViejo, int largoNuevo);

// Every record is rebuilt through the map: a new record of blanks, then the entries in
// order (a later one writes over an earlier one).
ResultadoConversion ReorganizarCamposArchivo(const QString& ruta, const MapaCampos& mapa, int largoViejo,
                                             int largoNuevo);

// The one loop under both: each old record (whole, padded when cut short) handed to
// `rehacer` with the new record's room (largoNuevo blanks) to fill. `porRegistro`, when
// set, is told each record's number and the count (a progress bar).
using RehacerRegistro = std::function<void(std::string_view viejo, char* nuevo)>;
ResultadoConversion RehacerRegistros(const QString& ruta, int largoViejo, int largoNuevo,
                                     const RehacerRegistro& rehacer,
                                     const std::function<void(int64_t n, int64_t total)>& porRegistro = {});

// While one lives, the record loops of RehacerRegistros that are given no `porRegistro`
// of their own move `avance` from 0 to 100 over each file they rewrite, so that a step of
// a conversion shows its advance inside its files, not only from one title to the next.
class AvanceRegistrosConversion {
 public:
  explicit AvanceRegistrosConversion(Progreso* avance);
  ~AvanceRegistrosConversion();
  AvanceRegistrosConversion(const AvanceRegistrosConversion&) = delete;
  AvanceRegistrosConversion& operator=(const AvanceRegistrosConversion&) = delete;

 private:
  Progreso* anterior_;
};

// Every record of the file read in order (whole, padded when cut short), without writing
// anything; a missing file has none. `leer` returns false to stop.
ResultadoConversion RecorrerRegistros(const QString& ruta, int largo,
                                      const std::function<bool(int64_t n, std::string_view registro)>& leer);

// The bytes appended at the end of the file (created when missing), through a new file
// renamed into place.
ResultadoConversion AnexarAlArchivo(const QString& ruta, std::string_view datos);

// A file copied whole to another name through a new file renamed into place (the target is
// replaced only when the copy is complete).
ResultadoConversion CopiarArchivoEntero(const QString& origen, const QString& destino);

// For tests: FallarEnEscritura n > 0 makes the n-th file these operations write fail as a
// full disk would (the new file is removed, the target stays as it was).
struct ControlConversion {
  int FallarEnEscritura = 0;
  int Escrituras = 0;
};
ControlConversion& ControlPruebasConversion();
void ReiniciarControlConversion();

}  // namespace velmara
