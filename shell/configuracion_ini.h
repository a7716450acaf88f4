// VELMARA.INI, the settings file of the program folder.
//
// Current layout "[VELMARA18]", 120 lines ended by CR LF, Windows-1252:
//   1       the section tag
//   2       "Margenes Bases de Datos L-R-T-B"
//   3..46   the 44 margins of MargenesBasesDatos, row by row (left, right, top, bottom)
//   47..120 one line per setting in a fixed order: the key text, which ends in "= ",
//           followed at once by the value.
// Settings are found by line number; the key is only written. Older layouts
// "[VELMARA10]", "[VELMARA15]" and "[VELMARA17]" stop earlier and carry the recent-stores
// list after their last setting; reading them fills Config().ListaRecientes.
#pragma once
#include <QString>

namespace velmara {

// Fills Config() from the file at start-up (and after the general settings dialog has
// written it): defaults when missing or unusable, older layouts upgraded, data folder
// checked, derived values (FormatoDinero, SignoMonedaInformes, BusquedaDinamicaActiva) set.
void LeerConfiguracion();

// Readers of each layout; called only by LeerConfiguracion.
void LeerConfiguracion10();
void LeerConfiguracion15();
void LeerConfiguracion17();
void LeerConfiguracion18();

// Rewrites the whole file in the current layout from Config(), through a temporary file
// that replaces the old one only when complete. On failure the old file stays, the user
// is told, and the result is false.
bool GrabarConfiguracion();

// Every default value, then GrabarConfiguracion.
void ConfiguracionPredeterminada();

// The settings file path: Config().RutaConfiguracion, or VELMARA.INI of the program
// folder while the start-up has not set it.
QString RutaArchivoConfiguracion();

// "##########" for no decimals, else 9 - D "#", ".", D - 1 "#" and "0" (D at most 9).
QString CalcularFormatoDinero(int decimales);

// Number of setting lines of the current layout and of the whole file.
inline constexpr int kLineasAjustes = 74;
inline constexpr int kLineasConfiguracion = 120;

}  // namespace velmara
