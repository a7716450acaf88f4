// The lines of a card (the documents' 29 lines of five fields, the contracts' and
// payments' 96): deleting, inserting, copying, cutting and pasting a line through the
// window's one-line clipboard, sorting the lines by their first field, and the rows of a
// clipboard text. They work on one row of the editor's cells; the window recomputes,
// redraws and marks the record changed.
//
// A family may keep one hidden cell per line beside the row (the documents keep there
// where the line's covered quantity comes from): it moves with its line.
#pragma once
#include <string>
#include <string_view>
#include <vector>

class QString;
class QWidget;

namespace velmara {

// Where the lines lie in the row of cells (index c - 1 is column c).
struct FormaRenglones {
  int PrimeraColumna = 1;    // column of field 1 of line 1
  int NumRenglones = 0;
  int CamposPorRenglon = 0;
};

// The window's line clipboard: the fields of one line and its hidden cell.
struct RenglonCopiado {
  std::vector<std::string> Campos;
  std::string Oculto;
  // Some field, trimmed, is not blank.
  bool HayClipMatrix() const;
};

class RenglonesFicha {
 public:
  // ocultos: one hidden cell per line, or null when the family keeps none.
  RenglonesFicha(FormaRenglones forma, std::vector<std::string>& fila, std::vector<std::string>* ocultos = nullptr);

  const FormaRenglones& Forma() const { return f_; }
  // The line of a column, 0 for a header column.
  int RenglonDeColumna(int columna) const;
  int Columna(int renglon, int campo) const { return f_.PrimeraColumna + (renglon - 1) * f_.CamposPorRenglon + campo - 1; }
  std::string& Campo(int renglon, int campo);
  const std::string& Campo(int renglon, int campo) const;
  // Field 1, trimmed, is not blank.
  bool EnUso(int renglon) const;
  // Inserting would push the last line out.
  bool UltimoEnUso() const { return EnUso(f_.NumRenglones); }

  // The lines below move up one; the last becomes blank.
  void Eliminar(int renglon);
  // A blank line at `renglon`, the lines from it moving down. Refused (false, nothing
  // moved) while the last line is in use: its content would be lost.
  bool Insertar(int renglon);
  // conOculto: the hidden cell travels too (a cut); a copy is a new line.
  RenglonCopiado Copiar(int renglon, bool conOculto) const;
  void Poner(int renglon, const RenglonCopiado& r);
  // Insertar, then the clipboard into the new line.
  bool Pegar(int renglon, const RenglonCopiado& r);
  void Intercambiar(int a, int b);
  // Selection sort by field 1 as held (byte order: "10" before "9", "Z" before "a"),
  // then the lines without a code moved behind the others, which keep their order.
  void Ordenar();
  // Every line without a code removed, the following lines moving up.
  void CerrarHuecos();
  void Vaciar(int renglon);

 private:
  size_t Indice(int renglon, int campo) const { return size_t(Columna(renglon, campo) - 1); }
  void CopiarSobre(int destino, int origen);

  FormaRenglones f_;
  std::vector<std::string>& fila_;
  std::vector<std::string>* ocultos_;
};

// The rows of a clipboard text: rows split at line feeds (a carriage return before one is
// dropped, a last empty row too), cells at tabs.
std::vector<std::vector<std::string>> FilasPortapapeles(std::string_view texto);

// The refusal of an insert or paste while the last line is in use, as the windows show it.
QString TextoUltimoRenglonEnUso(int numRenglones);
void AvisarUltimoRenglonEnUso(int numRenglones, const QString& titulo);

}  // namespace velmara
