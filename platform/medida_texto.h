// Text measures without widgets. Grids, page tables and the text-fitting services ask a
// MedidorTexto how wide and how tall a text is in one font, in twips (1/1440 inch,
// 15 to a screen pixel). The window layer installs measurers that use the real fonts of
// the screen or the printer; without them (command-line runs, engine tests) an
// approximate measurer gives stable widths from the character count.
#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <string_view>

namespace velmara {

// Screen pixels to twips at 96 dpi.
inline constexpr int kTwipsPorPixel = 15;
// Twips per centimetre.
inline constexpr double kTwipsPorCm = 567.0;

struct FuenteTexto {
  QString nombre;      // as the program keeps it ("Arial"); mapped when a real font is made
  double tamano = 8;   // points
  bool negrita = false;
  bool cursiva = false;
};

class MedidorTexto {
 public:
  virtual ~MedidorTexto() = default;
  // Width of the text, in twips. The Windows-1252 form serves grid cells.
  virtual double AnchoTexto(const QString& texto) const = 0;
  virtual double AnchoTextoCp1252(std::string_view texto) const;
  // Height of one line of text, in twips.
  virtual double AltoTexto() const = 0;

  // Width of the widest single Windows-1252 character (a bound for any text: n
  // characters are never wider than n times this), and whether the ten digits are all
  // equally wide (then numbers of one shape measure alike). Worked out once.
  double AnchoMaximoCaracter() const;
  bool DigitosDeIgualAncho() const;

 private:
  void Caracteres() const;
  mutable double anchoMaximo_ = -1;
  mutable bool digitosIguales_ = false;
};

// Widths proportional to the character count: 0.55 of the size per character, the
// line 1.2 of the size (1 point is 20 twips).
class MedidorAproximado : public MedidorTexto {
 public:
  explicit MedidorAproximado(const FuenteTexto& fuente) : fuente_(fuente) {}
  double AnchoTexto(const QString& texto) const override;
  double AnchoTextoCp1252(std::string_view texto) const override;
  double AltoTexto() const override;

 private:
  FuenteTexto fuente_;
};

// Measures on screen in the given font: the installed maker, else the approximate one.
using FabricaMedidor = std::function<std::unique_ptr<MedidorTexto>(const FuenteTexto&)>;
std::unique_ptr<MedidorTexto> CrearMedidorPantalla(const FuenteTexto& fuente);
void InstalarFabricaMedidorPantalla(FabricaMedidor fabrica);  // empty: back to approximate

// The families of the old font names on this system: "MS Sans Serif" the UI font
// (empty result: the caller uses the system font), "Arial" Liberation Sans,
// "Courier New" Liberation Mono, "MS Serif" and "Times New Roman" Liberation Serif;
// any other name as it is.
QString MapearFuente(const QString& nombre);

}  // namespace velmara
