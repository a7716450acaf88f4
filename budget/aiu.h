// Indirect costs (AIU): the elements of the budget's main file, or of AIU.DAT in the
// program folder when the main file carries none, turned into the total factor that the
// recalculation multiplies with the direct cost.
#pragma once
#include <QString>

namespace velmara {

// AIU.DAT in the program folder.
QString RutaArchivoAIU();

// Reads AIU.DAT into the open budget's table and flags (a flag missing at the end keeps its
// value); when it is missing, the four default elements, flags off, written to AIU.DAT.
// Main-file item 23 becomes "" in both cases. False when the file exists but is damaged
// (the elements read so far stay).
bool LeerArchivoAIU();
// Writes AIU.DAT whole from the table and the three flags.
bool GrabarArchivoAIU();

// FactorAIU, each element's value and RelacionFactoresAIU from the table, the flags and the
// costs of the last recalculation.
void CalcularFactorAIU();

}  // namespace velmara
