// The way back from a master record to the document it was opened from.
//
// From a line or header field of a document, contract or payment the user can jump to
// the master record named there (insumo, employee, supplier, cost centre, contract): the
// document's window closes and the master window opens on that record. When the master
// window closes, the document opens again at the same line. Jumps nest (payment to
// contract, contract line to cost centre), so the documents to come back to wait on a
// stack. Windows are never opened here: the target's word goes to the main window's
// deferred opening (SolicitarAperturaDiferida), which tests the right and opens it once
// the closing window is gone.
//
// Document kind letters: "O" requisitions, "M" purchase orders, "E" goods entries,
// "S" goods exits, "K" contracts, "A" general payments, "B" labour payments.
// Master kinds: "I" insumo, "L" employee, "P" supplier, "C" cost centre, "K" contract.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmara {

struct EntradaRetorno {
  std::string Numero;  // document number as stored (Windows-1252)
  char Tipo = ' ';     // kind letter
  std::string Linea;   // line to come back to, a number as text
};

struct EstadoPilaRetorno {
  std::vector<EntradaRetorno> PilaRetorno;
  int NivelesRetorno() const { return int(PilaRetorno.size()); }
  bool SaltoEnCurso = false;  // a jump is closing its document window
};

EstadoPilaRetorno& Retorno();
// Empties the stack: for a new untitled store, an opened store, and when the document
// or payment window switches to another kind.
void VaciarPilaRetorno();

// Pushes the document and sends the user to the master record with that code. The
// calling window is closed through descargarVentana, which answers false when the
// window stayed open (the user cancelled its closing); then nothing else happens.
// False when the kind is unknown, the code is not in the master file, or the window
// stayed open: the document stays where it is and the stack as it was.
bool AbrirMaestroDesdeDocumento(std::string_view numero, char tipoDocumento, std::string_view codigo,
                                char tipoMaestro, int linea, const std::function<bool()>& descargarVentana);

// Whether closing the data window of that code goes back to the document on top of the
// stack: the masters, the account masters and the contracts. The windows of documents,
// payments, quotations and the chart of accounts never do, even with entries waiting
// (left by a jump whose master window was refused): they keep their view and give the
// main window back.
bool VuelveAlDocumentoAlCerrar(int codigoVentana);

// Pops the last document and reopens it at its line, in the window of its own kind.
// Nothing when the stack is empty or while a jump is closing its window (the contract
// window calls this when it closes).
// False when nothing was reopened (empty stack, unknown kind, document deleted meanwhile).
bool VolverDocumentoAnterior();

}  // namespace velmara
