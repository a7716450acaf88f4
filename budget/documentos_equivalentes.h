// The warehouse documents of the equivalent consumption: per insumo, one entry from a
// supplier for the whole quantity, and exits to an employee with one line per chosen centre
// (byte 298 of its <store>.VCN record), at most 29 lines each. They are appended unposted:
// the next rebuild of the store posts them. Each entry carries its totals as a save writes
// them, so that the exits' costing draws on it.
#pragma once
#include <QString>
#include <string>

namespace velmara {

// Kept while the program runs: the supplier of the entries, the employee of the exits and
// the documents' date ("YYYYMMDD"; today when empty).
struct ValoresDocumentosEquivalentes {
  std::string ProveedorEquivalente;
  std::string EmpleadoEquivalente;
  std::string FechaDocumentosEquivalentes;
};
ValoresDocumentosEquivalentes& DocumentosEquivalentes();

// Records of <store>.VCN whose byte 298 is not blank.
int ContarCentrosElegidos();

// Why the documents cannot be generated yet (no chosen centre, supplier, employee or date,
// in that order); empty when they can.
QString FaltaParaDocumentosEquivalentes();

struct ResultadoDocumentosEquivalentes {
  bool correcto = false;
  int entradas = 0, salidas = 0;  // documents appended
  QString error;                  // to show when not correcto and not empty (a refused lock has been told)
};

// Appends the documents in one transaction, together with their lines in the store log,
// while holding the entry and exit locks; marks the store for a rebuild. Nothing is written
// when a lock is refused, a number or quantity does not fit, or a write fails.
ResultadoDocumentosEquivalentes GenerarDocumentosEquivalentes();

}  // namespace velmara
