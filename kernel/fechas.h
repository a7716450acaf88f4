// Dates and holidays.
//
// A date is a FechaTexto: eight digits "YYYYMMDD". The text sorts like the date, so the
// program compares dates as plain texts. The words are Spanish and Windows-1252
// ("Miércoles", "Sábado").
//
// The holidays of every store are listed in FIESTAS.DAT in the program folder, one date
// a line, ascending. The table is read at most once per run, by the first EsDiaNoHabil.
#pragma once
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmara {

bool EsBisiesto(int anio);

// Eight digits forming a real calendar date; any four-digit year, 0000 included.
bool ValidarFecha(std::string_view texto);

// "YYYY" sep "MM" sep "DD" from the trimmed date, not validated; empty unless 8 characters.
std::string FormatearFecha(std::string_view fecha, std::string_view separador);

// "Enero 5 de 2004"; empty unless exactly 8 characters. The parts are not validated (a
// month outside 1 to 12 gives no month name).
std::string ConvertirFechaTexto(std::string_view fecha);

// Today's date worded as ConvertirFechaTexto does.
std::string ObtenerFechaHoyTexto();

// Today as FechaTexto.
std::string FechaHoy();

// "Ene 5 2004" (empty unless 8 characters) and "Ene-5-2004".
std::string FormatearFechaCorta(std::string_view fecha);
std::string FormatearFechaGuiones(std::string_view fecha);

// "Domingo" to "Sábado" for the date (an impossible day carries into the next month:
// January 32 is February 1); empty unless 8 characters.
std::string ObtenerDiaSemana(std::string_view fecha);

// The date moved by years, months and days, carrying as a calendar does (20040131 plus one
// month is 20040302). Empty for a text that is not 8 characters or a result outside the
// years 0000 to 9999.
std::string SumarAFecha(std::string_view fecha, int anios, int meses, int dias);

// Days between two dates, whichever comes first; 0 when a year is outside 100 to 9999.
int32_t CalcularDiasEntreFechas(std::string_view fecha1, std::string_view fecha2);

// Packs an 8-digit date into four characters (codificar true) or unpacks four such
// characters into the 8 digits; each pair of digits is one printable character. Any other
// input gives the empty text.
std::string CodificarFechaLetras(std::string_view texto, bool codificar);

// --- Holidays ------------------------------------------------------------------------

struct TablaFestivos {
  std::vector<std::string> Festivos;  // FechaTexto values, ascending
  bool FestivosCargados = false;      // FIESTAS.DAT has been read in this run
  int NumFestivos() const { return int(Festivos.size()); }
};

TablaFestivos& EstadoFestivos();
void ReiniciarFestivos();

// Full path of FIESTAS.DAT in the program folder.
QString RutaFestivos();

// Appends the dates of FIESTAS.DAT (items end at a line end or a comma; quotes dropped)
// to the table, kept ascending. Nothing when the file is missing.
void CargarFestivos();

// Rewrites FIESTAS.DAT with the table, one date a line. False when the write failed (the
// old file then stays whole).
bool GrabarFestivos();

// True for a Sunday or a listed holiday. Saturday is a working day. Reads FIESTAS.DAT on
// the first call of the run.
bool EsDiaNoHabil(int16_t anio, int16_t mes, int16_t dia);

// False when the date is a skipped day: a Sunday (saltarDomingos), a Saturday
// (saltarSabados) or a holiday in the table as it stands (saltarFestivos; this does not
// read FIESTAS.DAT). True otherwise.
bool VerificarDiaLaborable(std::string_view fecha, bool saltarDomingos, bool saltarSabados,
                           bool saltarFestivos);

// Position (from 1) of the date in the ascending list between positions bajo and alto,
// found by halving the range; 0 when it is not there.
int BuscarFestivo(const std::vector<std::string>& lista, int bajo, int alto, std::string_view fecha);

}  // namespace velmara
