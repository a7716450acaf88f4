// Printed records laid out as pages of positioned items (texts in a fixed pitch font,
// pictures), in centimetres of the printable area, so that one painter draws them on the
// printer, a PDF file or the preview page, and tests read them. Text stands on a grid of
// columns of the font's character width: column c starts (c - 1) characters from the
// left, and a number ends in its column. Nothing is shown.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>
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

// Word wrap to `ancho` characters; a word longer than the width is cut. At least one line.
std::vector<QString> AjustarColumnas(const QString& texto, int ancho);

// The page being laid out: the current line's top, the column reached on it and its
// tallest font. Pages are appended to `paginas`, the first one on construction.
class CompositorPagina {
 public:
  CompositorPagina(const HojaImpresion& h, std::vector<PaginaImpresa>& paginas, double puntosBase = 10);

  void Fuente(double puntos, bool negrita) { puntos_ = puntos, negrita_ = negrita; }
  // Text from column `columna` on; a column left of the one reached starts a new line.
  void Texto(int columna, const QString& t);
  // Text ending in column `ultima`.
  void Derecha(int ultima, const QString& t) { Texto(ultima - int(t.size()) + 1, t); }
  void Fin();
  void Vacia();
  void Imagen(double x, double y, double ancho, double alto, const QString& archivo);
  // Lines of the base font that fit below the current position.
  int LineasQueCaben() const;
  void Nueva();
  double Y() const { return y_; }
  void FijarY(double y);

 private:
  const HojaImpresion& h_;
  std::vector<PaginaImpresa>& paginas_;
  double base_;
  double y_ = 0;
  int columna_ = 1;
  double alto_ = 0;
  double puntos_;
  bool negrita_ = false;
};

// The records a print run visits, in order: range 1 the current one, 2 and 3 every record
// (in the creation view, 2, only the last record, just saved); range 2 only those whose
// last byte (of `largo`) is the mark "M". registro(n): record n of the file.
// soloAprobados: only records whose approval flag at `posAprobado` is "X"; the others are
// counted.
struct RegistrosImpresion {
  std::vector<int64_t> Numeros;
  int SinAprobar = 0;
};
RegistrosImpresion ElegirRegistrosImpresion(int rango, int vista, int64_t actual, int64_t total,
                                            const std::function<std::string(int64_t)>& registro, int largo,
                                            int posAprobado, bool soloAprobados);

}  // namespace velmara
