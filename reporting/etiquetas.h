// Address labels on sheets of labels: one label per selected record of a fixed-length
// record file, in a fixed-pitch font. The sheet's nine measures (cm) and the font are
// kept in LABELS.INI in the program folder. The placing of every line on the sheets is
// worked out here, without a printer; the window layer draws it.
#pragma once
#include <QString>
#include <array>
#include <vector>

#include "kernel/cajas_dialogos.h"
#include "platform/medida_texto.h"

namespace velmara {

struct TrabajoEtiquetasReg {
  QString ArchivoOrigenEtiquetas;
  int LargoRegistroEtiquetas = 0;
  QString FuenteEtiquetas;           // "": find a fixed-pitch font
  int TamanoEtiquetas = 9;
  int InterlineadoEtiquetas = 1;
  bool TodosRegistrosEtiquetas = false;
  int InicioMarcaEtiquetas = 0;      // 1-based
  int LargoMarcaEtiquetas = 0;
  QString ValorMarcaEtiquetas;
  std::array<int, 10> InicioCamposEtiquetas{};  // fields 1 to 9 at 0 to 8
  std::array<int, 10> LargoCamposEtiquetas{};
  std::array<double, 10> MedidasEtiqueta{};     // measures 1 to 9 at 0 to 8
};
TrabajoEtiquetasReg& TrabajoEtiquetas();
void ReiniciarTrabajoEtiquetas();

// The measures when LABELS.INI is missing: 8.6, 2.3, 0.1, 0.2, 0.5, 0.2, 2, 1, 6.6.
std::array<double, 10> MedidasEtiquetaPredeterminadas();
// The captions of the nine measure boxes.
QString TituloMedidaEtiqueta(int medida);  // 1..9

QString RutaConfigEtiquetas();
// A measure as a plain number, never with an exponent ("0.0000001", "8.6"): the dialog's
// boxes take digits and a point only, and read what they show.
QString TextoMedidaEtiqueta(double cm);
// kMedidaMinimaEtiqueta (kernel/cajas_dialogos.h): a label narrower, lower or with a usable
// width below it holds no line of text.
// The measures (1 to 9 at 0 to 8) that leave no printable label, one line each with its
// caption and value ("Ancho total: 0.0000001 cm"); empty when the label is printable.
QString MedidasSinEtiqueta(const std::array<double, 10>& medidas);
// Reads the measures, font name and size; a missing file or a value that cannot be read
// leaves the defaults (font "" and size 9). Measures that leave no printable label are
// refused: they take their defaults too, and *aviso (optional) gets the message that
// names the file and them. True when the file was read whole and accepted.
bool LeerConfigEtiquetas(QString* aviso = nullptr);
// Writes LABELS.INI whole. False when it cannot be written.
bool GrabarConfigEtiquetas();

// Word wrap at single blanks: a word joins the line while the line, a blank and the word
// stay strictly narrower than the width. An empty text gives one empty line.
std::vector<QString> DividirTextoEtiqueta(const QString& texto, double ancho, const MedidorTexto& medidor);

// Labels a sheet holds, for a printable area in cm.
struct HojaEtiquetas {
  int FilasHoja = 0;
  int EtiquetasFila = 0;
};
HojaEtiquetas CalcularHojaEtiquetas(double anchoImprimible, double altoImprimible);

// The four lines and the tag of a record.
struct TextoEtiqueta {
  std::array<QString, 4> Lineas;
  QString Marca;  // "[tag]"
};
TextoEtiqueta ArmarEtiqueta(const std::string& registro);

// One text to draw, in cm of the printable area.
struct TextoColocado {
  int Hoja = 1;
  double X = 0, Y = 0;
  QString Texto;
};
// Every text of the job on the sheets. medidor measures in cm; altoLinea in cm;
// desplazamiento the printer's physical offset in cm.
std::vector<TextoColocado> ColocarEtiquetas(double anchoImprimible, double altoImprimible, double desplazamientoX,
                                            double desplazamientoY, double altoLinea, const MedidorTexto& medidor);

}  // namespace velmara
