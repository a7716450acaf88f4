// Importing a PRAVONEL store of a tendering data folder (DATOS.TAV and five text files)
// into the open, new and empty store: the work's data and indirect-cost elements, the
// insumos, suppliers, cost centres with their exit accounts, one placeholder employee,
// and the requisitions, purchase orders, goods entries and goods exits with their lines.
// The documents are not posted: the store is left for a rebuild.
//
// The folder's files are found without regard to case; their text is Windows-1252.
#pragma once
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "kernel/transaccion.h"

namespace velmara {

class Progreso;

// The edition of a folder: the first item of its DATOS.TAV as the tag ("" without that
// file). A folder that holds the five text files too is importable; one with none of them
// is of an older edition; one that lacks only some is incomplete (Faltan names them).
struct EdicionPravonel {
  QString Etiqueta;
  bool HayDatos = false;  // DATOS.TAV is there
  bool Importable = false;
  bool Antigua = false;
  QStringList Faltan;     // the text files missing, in the order of the import
};
EdicionPravonel DetectarVersionPravonel(const QString& carpeta);

// The file of the folder with that name, found without regard to case ("" when none).
QString ArchivoPravonel(const QString& carpeta, const QString& nombre);

// DATOS.TAV's items: separated by commas or line ends, enclosing double quotes removed.
std::vector<std::string> LeerItemsPravonel(const std::string& bytes);

// One line of a text file: its TAB-separated fields, each character below 32 blanked.
// Relleno: the line's first field is ten asterisks (a filler the readers skip, still
// counted among the announced lines).
struct LineaPravonel {
  std::vector<std::string> Campos;
  bool Relleno = false;
  // Field n (from 1); "" past the line's end.
  const std::string& Campo(size_t n) const;
};
// The data lines a text file announces in its first line (from its 21st character on),
// as far as the file goes.
std::vector<LineaPravonel> LeerTextoPravonel(const std::string& bytes);

// "YYYYMMDD" of a six-digit "YYMMDD": "20" in front, or "19" when the year's two digits
// are above those of `anioActual` (the documents of the 1990s).
std::string FechaPravonel(const std::string& campo, int anioActual);

// Reads the folder and writes every store file it fills (and the header) in one store
// transaction over the open store's base; the progress shows each phase. On failure
// nothing was written and the result says why.
ResultadoTransaccion ImportarAlmacenPravonel(const QString& carpeta, Progreso& avance);

}  // namespace velmara
