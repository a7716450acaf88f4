// Printed contracts and payments laid out as pages of positioned items (texts in a fixed
// pitch font, pictures), in centimetres of the printable area, so that one painter draws
// them on the printer, a PDF file or the preview page, and tests read them. Text stands
// on a grid of columns of the font's character width: column c starts (c - 1) characters
// from the left, and a number ends in its column.
//
// Which records a print run visits and the print-once right (right "Impresión múltiple")
// are here too. Nothing is shown.
#pragma once
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace velmara {

inline constexpr const char* FuenteDocumentos = "Liberation Mono";

struct ElementoPagina {
  double X = 0, Y = 0;  // cm: the text's top-left corner, or the picture's
  QString Texto;        // empty for a picture
  double Puntos = 10;
  bool Negrita = false;
  QString Imagen;       // picture file
  double Ancho = 0, Alto = 0;
};
using PaginaImpresa = std::vector<ElementoPagina>;

// A character's width and a line's height of the font at a size, in cm.
double AnchoCaracterCm(double puntos);
double AltoLineaCm(double puntos);

struct HojaImpresion {
  double AnchoCm = 19.05, AltoCm = 25.4;  // printable area
  double MargenSuperior = 0;              // net of the printer's offset, at least 0
  bool Logo = false;                      // the logo asked for in the confirmation
};

// Every copy of one record (a contract, or a payment of kind 7 or 8), each copy from
// page 1 on.
std::vector<PaginaImpresa> ComponerContrato(const std::string& contrato, int copias, const HojaImpresion& hoja);
std::vector<PaginaImpresa> ComponerPago(const std::string& pago, int tipoPago, int copias, const HojaImpresion& hoja);

// The records a run visits, in order: range 1 the current one, 2 and 3 every record
// (in the creation view only the last record, just created); marked: whether record n
// carries "M" in its mark byte (range 2 prints only those).
struct RegistrosImpresion {
  std::vector<int64_t> Numeros;
  int SinAprobar = 0;  // left out for an operator without "Imprimir sin aprobar"
};
// registros(n): the record n of the file. soloAprobados: only records whose approval
// flag is "X" (at `posAprobado`).
RegistrosImpresion ElegirRegistrosImpresion(int rango, int vista, int64_t actual, int64_t total,
                                            const std::function<std::string(int64_t)>& registro, int posAprobado,
                                            bool soloAprobados);

// The print-once right: allowed (true) with the right 17 of the area, else only for
// range 1 of a record not yet printed (impreso: its printed flag). Shows the refusal of
// the kind when mostrar: contracts when `contratos`, payments otherwise.
bool PermitirImpresionRegistro(bool contratos, int area, int rango, bool impreso, bool mostrar);

}  // namespace velmara
