// Signatures printed at the end of documents, kept per store in its ".FIR" file
// (RutasAlmacen().RutaFirmas). Nine kinds: 1 Solicitudes, 2 Ordenes de Compra,
// 3 Entradas de Almacén, 4 Salidas de Almacén, 5 Pagos Generales, 6 Pagos de Mano de
// Obra, 7 Planillas, 8 Traslados, 9 Contratos; three signatures each.
//
// ".FIR" (CR LF, Windows-1252), 65 lines: "FIRMAS180", FirmasVerticales, 27 captions,
// 27 picture flags, 9 picture paths. Numbers carry a blank in place of the plus sign;
// captions and paths are whole lines (they may hold commas).
// FIRMAS.DAT of the program folder, only read, in an older layout: "FIRMAS141" (8 kinds),
// "FIRMAS140" (7 kinds) or no tag line (6 kinds: captions, then when present flags and
// pictures, then when present FirmasVerticales); it is also read when it carries the
// current tag. A store without ".FIR" takes it and gets its own file at once.
#pragma once
#include <QString>
#include <array>

namespace velmara {

inline constexpr int CantidadTiposFirma = 9;
inline constexpr int CantidadFirmas = 27;

struct EstadoFirmas {
  // Entry 3 * (k - 1) + (j - 1) is signature j of kind k; "|" separates caption lines.
  std::array<QString, CantidadFirmas> TextosFirmas;
  // 1 when that signature is printed with its kind's picture.
  std::array<int, CantidadFirmas> FirmasConImagen{};
  // Picture of each kind: a path without extension (the file adds ".BMP"); empty when none.
  std::array<QString, CantidadTiposFirma> ImagenesFirmas;
  // -1: the three signatures side by side; 0: one under the other.
  int FirmasVerticales = 0;
};

EstadoFirmas& Firmas();
void ReiniciarFirmas();

QString RutaFirmasPredeterminadas();

// Rewrites the store's ".FIR" whole in the current layout from `f`; on failure the file
// stays as it was and *error takes the system's error number.
bool EscribirFirmas(const EstadoFirmas& f, int* error = nullptr);
// The same from the tables. False on failure, *error then holding the text for the user.
bool GrabarFirmas(QString* error = nullptr);

// Loads the store's signatures (defaults first: "FIRMA SOLICITUDES" ... as signature 1).
// False when a file could not be read or the store's copy not written, *error then
// holding the text for the user.
bool LeerFirmas(QString* error = nullptr);

// Readers of FIRMAS.DAT by layout; called only by LeerFirmas.
bool LeerFirmas24(QString* error = nullptr);
bool LeerFirmas21(QString* error = nullptr);
bool LeerFirmas18(QString* error = nullptr);

}  // namespace velmara
