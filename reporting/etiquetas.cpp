/*
 * Works out where each text of a label job goes, and keeps the job's settings on disk. All
 * functions share the record behind TrabajoEtiquetas: LeerConfigEtiquetas fills its measures and
 * font, the caller sets the source file and field positions, and ColocarEtiquetas reads it all.
 * That function asks CalcularHojaEtiquetas how many labels fit, builds each chosen record's lines
 * with ArmarEtiqueta, wraps them with DividirTextoEtiqueta and returns positions in cm.
 */
#include "reporting/etiquetas.h"

#include <cmath>

#include "kernel/archivos.h"
#include "kernel/estado_proceso.h"
#include "kernel/numeros.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "reporting/config_impresion.h"

namespace velmara {

std::array<double, 10> MedidasEtiquetaPredeterminadas() { return {8.6, 2.3, 0.1, 0.2, 0.5, 0.2, 2, 1, 6.6, 0}; }

TrabajoEtiquetasReg& TrabajoEtiquetas() {
  // The struct alone starts with every measure at 0, which leaves no printable label, so the first
  // use puts the defaults in.
  static TrabajoEtiquetasReg t = [] {
    TrabajoEtiquetasReg r;
    r.MedidasEtiqueta = MedidasEtiquetaPredeterminadas();
    return r;
  }();
  return t;
}

void ReiniciarTrabajoEtiquetas() {
  TrabajoEtiquetasReg r;
  r.MedidasEtiqueta = MedidasEtiquetaPredeterminadas();
  TrabajoEtiquetas() = r;
}

QString TituloMedidaEtiqueta(int medida) {
  static const char* const kTitulos[9] = {"Ancho total ",        "Alto total ",         "Margen izq. hoja ",
                                          "Margen sup. hoja ",   "Separación hztl. ",   "Separación vrtcl. ",
                                          "Margen izq. etiq.  ", "Margen sup. etiq.  ", "Ancho útil "};
  if (medida < 1 || medida > 9) return {};
  return QString::fromUtf8(kTitulos[medida - 1]);
}

QString RutaConfigEtiquetas() { return CarpetaConBarra(CarpetaPrograma()) + QStringLiteral("LABELS.INI"); }

QString TextoMedidaEtiqueta(double cm) {
  // Ten decimals, then the trailing zeros go: 8.6 passes through "8.6000000000" and 2 ends as "2".
  // A tiny negative value rounds to "-0", which is shown as "0".
  QString t = QString::number(cm, 'f', 10);
  if (t.contains(u'.')) {
    while (t.endsWith(u'0')) t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
  }
  return t == QStringLiteral("-0") ? QStringLiteral("0") : t;
}

namespace {
// The measures that make the label's own size: width, height and usable width.
constexpr std::array<size_t, 3> kTamanoEtiqueta = {0, 1, 8};
}  // namespace

QString MedidasSinEtiqueta(const std::array<double, 10>& medidas) {
  QString t;
  // The test is written as "not at least the minimum" so that a NaN, which fails every comparison,
  // is reported too.
  for (const size_t i : kTamanoEtiqueta)
    if (!(medidas[i] >= kMedidaMinimaEtiqueta))
      t += TituloMedidaEtiqueta(int(i) + 1).trimmed() + QStringLiteral(": ") + TextoMedidaEtiqueta(medidas[i]) +
           QStringLiteral(" cm\n");
  return t;
}

bool LeerConfigEtiquetas(QString* aviso) {
  TrabajoEtiquetasReg& t = TrabajoEtiquetas();
  t.MedidasEtiqueta = MedidasEtiquetaPredeterminadas();
  t.FuenteEtiquetas.clear();
  t.TamanoEtiquetas = 9;
  if (aviso) aviso->clear();
  std::vector<std::string> lineas;
  const QString ruta = ResolverNombre(RutaConfigEtiquetas());
  if (!ExisteArchivo(ruta) || !LeerLineasTexto(ruta, &lineas)) return false;
  bool entero = lineas.size() >= 11;
  // A value that cannot be read keeps its default.
  std::array<double, 10> leidas = t.MedidasEtiqueta;
  for (size_t i = 0; i < 9; ++i) {
    double v = 0;
    if (i < lineas.size() && LeerNumeroAjuste(lineas[i], &v) && MedidaPapelEnRango(v)) leidas[i] = v;
    else entero = false;
  }
  // A label too small to hold a line of text is none: its sheet would count labels by the
  // hundred million and print nothing legible.
  const QString sinEtiqueta = MedidasSinEtiqueta(leidas);
  // The notice above had to be built first, while the refused values were still there.
  // t.MedidasEtiqueta still holds the defaults here: a width of 0 goes back to 8.6 and the other
  // accepted measures stay.
  for (const size_t i : kTamanoEtiqueta)
    if (!(leidas[i] >= kMedidaMinimaEtiqueta)) leidas[i] = t.MedidasEtiqueta[i];
  t.MedidasEtiqueta = leidas;
  if (!sinEtiqueta.isEmpty()) {
    entero = false;
    if (aviso)
      *aviso = QStringLiteral("Las medidas del archivo\n") + ruta +
               QStringLiteral("\nno dejan una etiqueta imprimible (cada una debe ser de al menos %1 cm):\n\n")
                   .arg(TextoMedidaEtiqueta(kMedidaMinimaEtiqueta)) +
               sinEtiqueta + QStringLiteral("\nSe toman en su lugar las medidas predeterminadas.");
  }
  if (lineas.size() > 9) t.FuenteEtiquetas = DeCp1252(lineas[9]);
  double tam = 0;
  if (lineas.size() > 10 && LeerNumeroAjuste(lineas[10], &tam) && TamanoFuenteEnRango(tam)) t.TamanoEtiquetas = int(tam);
  else entero = false;
  return entero;
}

// The order of the lines is the file's format and must match what LeerConfigEtiquetas reads by
// position.
bool GrabarConfigEtiquetas() {
  const TrabajoEtiquetasReg& t = TrabajoEtiquetas();
  std::vector<std::string> lineas;
  for (size_t i = 0; i < 9; ++i) lineas.push_back(TextoMedidaEtiqueta(t.MedidasEtiqueta[i]).toStdString());
  lineas.push_back(ACp1252(t.FuenteEtiquetas));
  lineas.push_back(std::to_string(t.TamanoEtiquetas));
  return GrabarLineasTexto(ResolverNombre(RutaConfigEtiquetas()), lineas);
}

// With one unit per letter and a width of 10, "uno dos tres" gives "uno dos" (7) and "tres", since
// the whole would take 12. A word wider than the width is not cut; it gets its own line.
std::vector<QString> DividirTextoEtiqueta(const QString& texto, double ancho, const MedidorTexto& medidor) {
  const QStringList palabras = texto.split(u' ');
  std::vector<QString> lineas{palabras.value(0)};
  for (qsizetype i = 1; i < palabras.size(); ++i) {
    const QString prueba = lineas.back() + u' ' + palabras[i];
    if (medidor.AnchoTexto(prueba) < ancho) lineas.back() = prueba;
    else lineas.push_back(palabras[i]);
  }
  return lineas;
}

HojaEtiquetas CalcularHojaEtiquetas(double anchoImprimible, double altoImprimible) {
  const auto& m = TrabajoEtiquetas().MedidasEtiqueta;
  HojaEtiquetas h;
  // A tiny epsilon keeps 27.94 - 0.2 = 27.74 from becoming 11.0999 rows by rounding.
  // Measures typed in the dialog may be anything: a count that cannot be is none.
  auto cuantas = [](double q) { return q >= 0 && q < 1e9 ? int(q) : 0; };
  // Each label is counted with its gap, the last one included. With the default measures and 27.94
  // cm of height, 27.74 / 2.5 gives 11 rows; 20 cm of width gives 19.9 / 9.1, so 2 labels.
  if (m[1] + m[5] > 0) h.FilasHoja = cuantas(std::floor((altoImprimible - m[3]) / (m[1] + m[5]) + 1e-9));
  if (m[0] + m[4] > 0) h.EtiquetasFila = cuantas(std::floor((anchoImprimible - m[2]) / (m[0] + m[4]) + 1e-9));
  return h;
}

TextoEtiqueta ArmarEtiqueta(const std::string& registro) {
  const TrabajoEtiquetasReg& t = TrabajoEtiquetas();
  std::array<QString, 10> f;
  for (size_t i = 0; i < 9; ++i) {
    const int inicio = t.InicioCamposEtiquetas[i], largo = t.LargoCamposEtiquetas[i];
    // Starts are 1-based. A field without a position, or one that begins past the record's end,
    // stays empty; one that runs over the end is cut there by substr.
    if (inicio < 1 || largo < 1 || size_t(inicio - 1) >= registro.size()) continue;
    f[i + 1] = DeCp1252(registro.substr(size_t(inicio - 1), size_t(largo))).trimmed();
  }
  TextoEtiqueta e;
  e.Lineas[0] = (f[1] + u' ' + f[2]).trimmed();
  e.Lineas[1] = f[3].isEmpty() ? QString() : QStringLiteral("Atn: ") + f[3];
  e.Lineas[2] = (f[4] + u' ' + f[5]).trimmed();
  // Field 7 is preferred and field 8 stands in when it is empty. "Centro" with the number 555
  // gives "Centro-(Tel.555)".
  const QString telefono = f[7].isEmpty() ? f[8] : f[7];
  e.Lineas[3] = telefono.isEmpty() ? f[6] : f[6] + QStringLiteral("-(Tel.") + telefono + u')';
  e.Marca = u'[' + f[9].toLower() + u']';
  return e;
}

std::vector<TextoColocado> ColocarEtiquetas(double anchoImprimible, double altoImprimible, double desplazamientoX,
                                            double desplazamientoY, double altoLinea, const MedidorTexto& medidor) {
  const TrabajoEtiquetasReg& t = TrabajoEtiquetas();
  std::vector<TextoColocado> textos;
  std::string bytes;
  if (t.LargoRegistroEtiquetas < 1 || !ExisteArchivo(t.ArchivoOrigenEtiquetas) ||
      !LeerArchivoCompleto(t.ArchivoOrigenEtiquetas, &bytes))
    return textos;
  const auto& m = t.MedidasEtiqueta;
  const HojaEtiquetas hoja = CalcularHojaEtiquetas(anchoImprimible, altoImprimible);
  if (hoja.FilasHoja < 1 || hoja.EtiquetasFila < 1) return textos;
  const size_t largo = size_t(t.LargoRegistroEtiquetas);
  // Whole division: an incomplete record at the end of the file is ignored.
  const size_t registros = bytes.size() / largo;
  int fila = 1, columna = 1, numeroHoja = 1;
  for (size_t j = 0; j < registros; ++j) {
    const std::string registro = bytes.substr(j * largo, largo);
    if (!t.TodosRegistrosEtiquetas) {
      const int inicio = t.InicioMarcaEtiquetas, n = t.LargoMarcaEtiquetas;
      const QString marca = (inicio >= 1 && size_t(inicio - 1) < registro.size())
                                ? DeCp1252(registro.substr(size_t(inicio - 1), size_t(std::max(0, n))))
                                : QString();
      // The mark is compared with its blanks, untrimmed. A record passed over here does not use up
      // a label position, as the column moves on only at the end of the loop.
      if (marca != t.ValorMarcaEtiquetas) continue;
    }
    // With the default measures and a printer offset of 0.4 both ways, column 2 starts at 0.1 +
    // 9.1 + 2 - 0.4 = 10.8 and row 3 at 0.2 + 5 + 1 - 0.4 = 5.8. A negative result is held at the
    // edge.
    const double x = std::max(0.0, m[2] + (columna - 1) * (m[0] + m[4]) + m[6] - desplazamientoX);
    double y = std::max(0.0, m[3] + (fila - 1) * (m[1] + m[5]) + m[7] - desplazamientoY);
    const TextoEtiqueta e = ArmarEtiqueta(registro);
    for (const QString& linea : e.Lineas) {
      if (linea.isEmpty()) continue;
      for (const QString& parte : DividirTextoEtiqueta(linea, m[8], medidor)) {
        textos.push_back({numeroHoja, x, y, parte});
        y += altoLinea;
      }
    }
    // The tag ends the last printed line at the usable width.
    textos.push_back({numeroHoja, x + m[8] - medidor.AnchoTexto(e.Marca), y - altoLinea, e.Marca});
    // Labels fill a row, then the next row, then the next sheet. At 2 by 11 a sheet takes 22, so
    // the 23rd chosen record opens sheet 2.
    if (++columna > hoja.EtiquetasFila) {
      columna = 1;
      if (++fila > hoja.FilasHoja) {
        fila = 1;
        ++numeroHoja;
      }
    }
  }
  return textos;
}

namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Motor, "etiquetas", &ReiniciarTrabajoEtiquetas);
}  // namespace

}  // namespace velmara
