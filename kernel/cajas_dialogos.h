// Every box of a dialog or input box that takes a number, a percentage or a date, in one
// table: where the box is (its window's name and its own), the caption the user sees, how
// its text is read, and its range as its value is kept: a whole number of the settings file
// (0 to 32767), the width of a record layout's field, a measure of the page (the largest
// with which something still fits, known only when the window checks), a share of the
// whole (0 to 100), a date of the calendar. The windows check what was typed through it at
// "Aceptar", with the words they have always used where they had their own; a test walks
// every row.
#pragma once
#include <QString>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/mensajes.h"

namespace velmara {

// The largest measure of paper, in cm, that the program's settings files take back.
inline constexpr double kMedidaPapelMaxima = 1000;
// A label narrower, lower or with a usable width below this (cm) holds no line of text.
inline constexpr double kMedidaMinimaEtiqueta = 0.5;

// How a box's text is read.
enum class LecturaCaja {
  Numero,      // a number: plain (thousands separators allowed) or a fraction "a/b"; nothing else
  Porcentaje,  // a share: a plain number with or without a final "%" ("5%" is 5)
  Convertir,   // as the number reader reads any text: "n%" n / 100, "%" alone and words 0
  Inicial,     // the number the text begins with, 0 when none
  Fecha,       // a date "YYYYMMDD" of the calendar
  Lista,       // a day, month or year chosen from a date dialog's list: the dialog's own check
};

// Where the range comes from.
enum class OrigenCaja {
  Ajuste,      // a whole number of the settings file: 0 to 32767 at most
  Campo,       // a record layout's field: what its width holds
  Pagina,      // a measure of the page or of the picture: the largest the window works out
  Porcentaje,  // a share of the whole: 0 to 100
  Cuenta,      // a count kept in a whole number of 16 or 32 bits
  Factor,      // a factor: any size its kind holds, some values refused
  Calendario,  // a date
};

struct CajaDialogo {
  const char* Ventana = "";  // the window's object name, or an input box's title
  const char* Caja = "";     // the box's object name, or an input box's question
  const char* Rotulo = "";   // the caption the user sees beside the box (UTF-8)
  LecturaCaja Lectura = LecturaCaja::Numero;
  OrigenCaja Origen = OrigenCaja::Ajuste;
  bool Entero = false;       // rounded to a whole number (halves to even), as it is kept
  double Minimo = 0;
  double Maximo = 0;          // NAN: given by the window when it checks (Pagina)
  bool MinimoExcluido = false;  // the value must be above Minimo
  double Distinto = NAN;      // a value refused inside the range (a factor of 1 or 0)
  // The window's own words, where it always had them (UTF-8; nullptr: the table's words).
  const char* Aviso = nullptr;          // every refusal
  const char* AvisoBajo = nullptr;      // at or below the minimum (a number read as 0 too)
  const char* AvisoAlto = nullptr;      // above the maximum
  const char* AvisoDistinto = nullptr;  // the refused value
  const char* AvisoEntero = nullptr;    // not a whole number
  const char* AvisoVacio = nullptr;     // an empty box
  // What no longer fits with a measure too large, after the value: "con él no cabe en la
  // hoja ninguna fila de la tabla".
  const char* SinLugar = nullptr;
  const char* Restablecer = nullptr;  // below the minimum the box takes this back without a word
  int Estilo = Msg::Exclamacion;      // the refusal's icon
  const char* Titulo = nullptr;       // its title (nullptr: the program's)
};

// The rows, in the order of the windows.
const std::vector<CajaDialogo>& CajasDialogos();
// The row of a box; nullptr when the table has none.
const CajaDialogo* CajaDeDialogo(std::string_view ventana, std::string_view caja);

// What a box's text gives: a value, or the refusal to show (the box then takes the keyboard
// back with its text selected). A box below the minimum of a window that puts its value
// back takes Restablecido instead (the value is then the one put back).
struct ValorCaja {
  bool Valido = false;
  double Valor = 0;
  QString Texto;          // a date: "YYYYMMDD"
  bool Restablecido = false;
  Aviso Rechazo;
};
// maximo: the largest value a Pagina row takes now (NAN: the row's own).
ValorCaja LeerCaja(const CajaDialogo& caja, const QString& texto, double maximo = NAN);
// The same by names; a box the table lacks throws std::logic_error naming it.
ValorCaja LeerCaja(std::string_view ventana, std::string_view caja, const QString& texto, double maximo = NAN);

// A measure as messages and boxes show it: at most two decimals, none when whole ("17.5").
QString TextoMedida(double v);

}  // namespace velmara
