// The budget's main file (<budget>.ZLT): general data, indirect-cost elements, resource
// classes and the settings costing needs. A sequential text file whose first line is the
// version of the budgeting program that wrote it; this program reads versions 1.5.2 to
// 1.8.4 (converting 1.0 first) and always writes 1.8.4.
#pragma once
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace velmara {

// One indirect-cost element. Percentages in percent; kind 1 = of the direct cost, 2 = of
// the previous element's factor; valor is computed (money).
struct ElementoAIU {
  std::string Nombre;
  double Porcentaje = 0;
  double PorcentajeAlterno = 0;
  int16_t Tipo = 1;
  double Valor = 0;
};

// The values of the open budget's main file, process-wide. Texts are Windows-1252. The
// general texts and numbers without a role here are carried unchanged to the next write.
struct ArchivoPrincipalPresupuesto {
  std::string NombreObraPresupuesto;  // 2
  std::string ContratistaObra;        // 3
  std::string ContratanteObra;        // 4
  std::string Texto5, Texto6;         // 5, 6
  float PorcentajeLineasH = 5;        // 7
  float PorcentajeLineasP = 82;       // 8
  float Porcentaje9 = 5;              // 9
  std::string DescripcionPresupuesto; // 10
  int16_t Entero11 = 0;               // 11
  int16_t Entero12 = 0;               // 12
  std::vector<ElementoAIU> TablaAIU;  // 13, 14
  int16_t AIUUltimoSobreTotal = 0;    // 16
  std::string Lista1, Lista2;         // 17, 18 (scrambled texts of the budgeting program)
  std::string Texto19;                // 19
  int16_t Entero20 = 0;               // 20
  std::string Texto21;                // 21
  int16_t AIUUltimoSobreIndirectos = 0;  // 22
  std::string Texto23;                // 23
  // 24: the currency sign is the store's (CabeceraAlmacen().SimboloMoneda).
  float PorcentajeLineasA = 0;        // 25
  std::string NombreArchivoTrabajo;   // 26
  int16_t Entero27 = 0;               // 27
  float Numero28 = 0, Numero29 = 0;   // 28, 29
  int16_t AIUPorcentajeAlterno = 0;   // 30
  double ValorAlternoAIU = 0;         // 31

  // Results of the indirect-cost factor and the costs of the last recalculation.
  double FactorAIU = 0;
  double RelacionFactoresAIU = 1;
  double CostoDirectoPresupuesto = 0;
  double CostoIndirectoPresupuesto = 0;
};
ArchivoPrincipalPresupuesto& PrincipalPresupuesto();
void ReiniciarPrincipalPresupuesto();

// The defaults set before every read; the lists' and the other values without a default stay.
void DatosGeneralesPresupuestoDefecto();

// Nothing here shows anything: each operation returns the text the user is to be shown
// (the caller shows it in an error box), empty when all went well.

// Reads the main file at RutasPresupuesto().RutaPresupuesto through the reader of its
// version (a version 1.0 budget is converted and read the next time). Sets
// Config().SignoMonedaInformes. An unknown version line reads nothing.
QString AbrirPresupuesto();

// The readers of each version: read RutaPresupuesto; on a read error they keep what was
// read and return the text that says so.
QString LeerPresupuesto152();
QString LeerPresupuesto160();
QString LeerPresupuesto184();

// Writes a main file of version "OBRA 1.8.4" from the values, replacing the file only once
// it is whole; a failure leaves the file as it was.
QString GrabarPresupuesto(const QString& ruta);
// Its failure box: "Ocurrió un error al tratar de acceder a ", the path as given (with its
// owner, for another user's file), an empty line, the reason for the system's error number
// e, and "No se han grabado los cambios.".
QString TextoFalloGrabarPresupuesto(const QString& ruta, int e);
// The text of that main file, for a caller that writes it in a transaction of its own.
std::string TextoPresupuesto();

// The conversion of a version 1.0 budget: the main file becomes "OBRA 1.5.2" (every other
// line as it was), .ACT is widened from 120 to 180 bytes a record through its field map and
// .REC from 155 to 255 with blanks; all or none.
QString ConvertirPresupuestoVersion10();

}  // namespace velmara
