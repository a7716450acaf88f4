// The record commands as the editor's keys run them: the option dialog, the questions and
// warnings with their titles, the command on the file and its report. The key dispatch
// has stored the edit box and saved the page first; afterwards it refreshes the view
// (and, when no record is left, opens the creation view).
#pragma once
#include <QStringList>
#include <vector>

#include "editor/comandos_registro.h"
#include "editor/dialogo_orden.h"

namespace velmara {

// F3 (repetir: Shift+F3 with a previous text): asks "Búsqueda" unless repeating, keeps
// the search in UltimaBusqueda and searches from the cell after (registro, columna).
// Nothing found: "No se encontraron más coincidencias". Cancelled: Registro -1.
Hallazgo ComandoBuscar(const ArchivoComando& a, const std::vector<CampoComando>& columnas, NumeroRegistro registro,
                       int columna, bool repetir);
// F4: "Buscar y Reemplazar", the confirmation, the replacement and its report. Returns
// the count, -1 when cancelled or refused. recorrido: the report's first line, when the
// window names what it went through.
int ComandoReemplazar(const ArchivoComando& a, const std::vector<CampoComando>& columnas,
                      const QString& recorrido = {});
// F7: "Jerarquía de Ordenamiento" on the order given (the current column first when
// asked), then the sort. *orden keeps the order chosen for the next F7. True when sorted.
bool ComandoOrdenar(const ArchivoComando& a, const std::vector<CampoComando>& columnas, const QStringList& titulos,
                    std::vector<int>* orden, bool columnaActualPrimero, int columnaActual);
// Ctrl+Shift+Delete. vistaFicha: the card view asks for the current record only. True
// when records were deleted.
bool EliminarRegistros(const ArchivoComando& a, bool vistaFicha, NumeroRegistro actual, bool permiteEliminar);
// Ctrl+Shift+X: the current record to the copy and out of the file. True when cut.
bool CortarRegistro(const ArchivoComando& a, NumeroRegistro actual);
// Ctrl+Shift+D: "Duplicar registros" (card view: the question, then a paste of the
// current record, the copy buffer kept as it was). The copies made, -1 when none.
int ComandoDuplicar(const ArchivoComando& a, bool vistaFicha, NumeroRegistro actual, const CampoComando* sinCopia);
// Ctrl+Insert: "Insertar Empleados", then the blank records after the current one.
int ComandoInsertar(const ArchivoComando& a, NumeroRegistro actual);
// Ctrl+Shift+R: "Recodificación de registros" with its first code; the pairs of the run.
bool ComandoRecodificar(const ArchivoComando& a, int digitos,
                        std::vector<std::pair<std::string, std::string>>* cambios);
// Ctrl+Shift+A: "Conversión de Texto" on the current column.
bool ComandoMayusculas(const ArchivoComando& a, const CampoComando& columna, NumeroRegistro actual);
// Ctrl+Shift+F: "Multiplicar " + the factor column's caption.
bool ComandoMultiplicar(const ArchivoComando& a, const CampoComando& columna, const QString& tituloColumna);

}  // namespace velmara
