// Prefixes of the numbers proposed for new documents, one per record kind (1 Solicitudes
// ... 13 Contratos). The store keeps them in its ".PFJ" file (RutasAlmacen().RutaPrefijos);
// PREFIJOS.DAT in the program folder, same format, holds those a store without its own
// file receives. Format (CR LF, Windows-1252): line 1 the count ("13"), then one prefix a
// line in record-kind order; a prefix is read up to its first comma, quotes removed.
#pragma once
#include <QString>
#include <string>
#include <vector>

namespace velmara {

struct EstadoPrefijos {
  int CantidadPrefijos = 13;
  // Entry i - 1 is the prefix of record kind i (Windows-1252); empty means none.
  std::vector<std::string> PrefijosDocumentos;
};

EstadoPrefijos& Prefijos();
void ReiniciarPrefijos();

QString RutaPrefijosPredeterminados();

// Rewrites the store's prefix file whole. False on failure, *error then holding the text
// for the user.
bool GrabarPrefijos(QString* error = nullptr);
// The same content to PREFIJOS.DAT of the program folder.
bool GrabarPrefijosPredeterminados(QString* error = nullptr);

// Loads the store's prefixes; without its own file the store takes PREFIJOS.DAT and
// keeps a copy of its own from then on. With neither file every prefix is empty. A
// count above CantidadPrefijos is lowered to it; a file that ends early or whose count
// is not a number keeps what it could read. False when a file could not be read or the
// copy not written, *error then holding the text for the user.
bool LeerPrefijos(QString* error = nullptr);

}  // namespace velmara
