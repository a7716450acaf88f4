// The marking commands of the editor (the "Marcar" window's nine operations and their
// keys): each writes the mark byte of the records of its range straight into the file;
// the caller refreshes the page afterwards.
#pragma once
#include <QStringList>
#include <string>
#include <vector>

#include "editor/comandos_registro.h"

namespace velmara {

// What the marking needs of the editor.
struct ContextoMarca {
  ArchivoComando Archivo;
  std::vector<CampoComando> Columnas;
  QStringList Titulos;              // the first caption row of each column, for the criteria
  int NumeroCamposCriterio = -1;    // -1: every column
  NumeroRegistro RegistroActual = 0;  // the current record's number in the file
  int ColumnaActual = 1;
  std::string TextoCelda;           // the current cell as shown (Windows-1252)
};

// The range chosen last in "Marcación de un Rango".
struct RangoMarcacionValores {
  NumeroRegistro RegistroDesde = 0, RegistroHasta = 0;
};
RangoMarcacionValores& RangoMarcacion();
void ReiniciarRangoMarcacion();

// Whether a record (upper case) meets the criteria of the columns not hidden.
bool CumpleCriterios(std::string_view registroMayusculas, const std::vector<CampoComando>& columnas,
                     const std::vector<QString>& criterios, bool cualquierCampo, int numeroCampos);

// Runs operation 1..9 (0 and others do nothing); asks what it needs (criteria, range,
// the "Marcar Iguales" question) and reports after 5, 6 and 7. Returns the records
// marked by 5 to 9, -1 when nothing was done.
int MarcarRegistros(const ContextoMarca& c, int comando);

}  // namespace velmara
