/*
 * Holds the one process-wide group of chart values and moves parts of it to and from the two text
 * files kept beside the store. Options are written and read as a fixed sequence of lines without
 * names, so the writer and the reader must agree on the order. The chart data is only written
 * here, from the values that the preparation left. A reset registered at start-up puts the group
 * back to its default options.
 */
#include "charts/datos_grafico.h"

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/estado_proceso.h"
#include "kernel/fechas.h"
#include "kernel/numeros.h"
#include "platform/cp1252.h"

namespace velmara {

namespace {
[[maybe_unused]] const bool kRegistrado =
    EstadoProceso::Registrar(CapaEstado::Motor, "graficos", [] { ReiniciarGraficos(); });

// Builds the store's path plus a dot, the letter and the kind in two digits, so kind 7 with "F"
// ends in ".F07". An untitled store gives an empty path, which the callers test before touching a
// file.
QString RutaGrafico(const char* letra, int tipo) {
  const QString base = Almacen().AlmacenActual;
  if (base.isEmpty()) return QString();
  return base + u'.' + QLatin1String(letra) + QStringLiteral("%1").arg(tipo, 2, 10, QLatin1Char('0'));
}

std::string Booleano(bool b) { return b ? "#TRUE#" : "#FALSE#"; }

// A line of the options file read as its field's kind; false when it is not one.
bool LeerEntero(const std::string& l, int* v) {
  bool ok = false;
  const int n = QString::fromLatin1(l.c_str()).trimmed().toInt(&ok);
  // The target is written only after a good conversion, so a refused line leaves the option with
  // its earlier value. The two readers below keep the same rule.
  if (ok) *v = n;
  return ok;
}
bool LeerSimple(const std::string& l, double* v) {
  bool ok = false;
  const double n = QString::fromLatin1(l.c_str()).trimmed().toDouble(&ok);
  if (ok) *v = n;
  return ok;
}
bool LeerBooleano(const std::string& l, bool* v) {
  const QString t = QString::fromLatin1(l.c_str()).trimmed().toUpper();
  if (t == QLatin1String("#TRUE#")) *v = true;
  else if (t == QLatin1String("#FALSE#")) *v = false;
  else return false;
  return true;
}

}  // namespace

const std::array<int, 16>& PaletaGraficoFija() {
  // Colours are picked by position, here and in the drawing, so reordering the table would
  // recolour the charts.
  static const std::array<int, 16> p{0,        11281664, 2263842, 11303680, 1708,  11272335, 39877,   14145495,
                                     8421504, 14626816, 2929708, 14655488, 2271,  14614714, 50168,   15132390};
  return p;
}

OpcionesGrafico OpcionesPredeterminadas() {
  OpcionesGrafico o;
  const auto& p = PaletaGraficoFija();
  o.ColorTitulo = p[8];
  o.ColorEjes = p[1];
  o.ColorFondoGrafico = p[7];
  // The date is taken at each call, so the defaults built on another day carry another footnote.
  o.NotaPie = DeCp1252(ObtenerFechaHoyTexto());
  return o;
}

EstadoGraficos& EstadoGrafico() {
  static EstadoGraficos e;
  return e;
}

void ReiniciarGraficos() {
  EstadoGrafico() = EstadoGraficos{};
  // A fresh EstadoGraficos has zero colours and no footnote in its options, which is why the
  // defaults are set in a second step.
  EstadoGrafico().Opciones = OpcionesPredeterminadas();
}

QString RutaOpcionesGrafico(int tipo) { return RutaGrafico("F", tipo); }
QString RutaDatosGrafico(int tipo) { return RutaGrafico("D", tipo); }

// The position of a value is its only identification in the file: a field added or moved here
// needs the same change in the readers of LeerOpcionesGrafico.
std::vector<std::string> LineasOpcionesGrafico(const OpcionesGrafico& o) {
  auto n = [](long long v) { return std::to_string(v); };
  return {n(o.EstiloGrafico),
          ACp1252(o.FuenteTitulo),
          n(o.TamanoTitulo),
          Booleano(o.NegritaTitulo),
          n(o.AlineacionTitulo),
          n(o.ColorTitulo),
          ACp1252(o.FuenteEjes),
          n(o.TamanoEjes),
          Booleano(o.NegritaEjes),
          n(o.ColorEjes),
          n(o.ColorFondoGrafico),
          ACp1252(o.NotaPie),
          Booleano(o.MostrarNotaPie),
          TextoDeNumero(o.MargenHorizontal),
          TextoDeNumero(o.MargenVertical),
          Booleano(o.LineasHorizontales),
          Booleano(o.LineasVerticales),
          Booleano(o.Barras3D),
          Booleano(o.MostrarValores),
          Booleano(o.MostrarClase),
          Booleano(o.AlternarEtiquetas),
          Booleano(o.IncluirNumeracion),
          TextoDeNumero(o.PorcentajeDetallar)};
}

bool LeerOpcionesGrafico(int tipo) {
  OpcionesGrafico& o = EstadoGrafico().Opciones;
  const QString ruta = RutaOpcionesGrafico(tipo);
  if (ruta.isEmpty() || !ExisteArchivo(ruta)) {
    o = OpcionesPredeterminadas();
    return false;
  }
  std::vector<std::string> l;
  if (!LeerLineasTexto(ResolverNombre(ruta), &l)) return false;
  // One reader per line, in the file's order; each takes its line or refuses it.
  auto texto = [](QString* v) { return [v](const std::string& s) { *v = DeCp1252(s); return true; }; };
  auto entero = [](int* v) { return [v](const std::string& s) { return LeerEntero(s, v); }; };
  auto simple = [](double* v) { return [v](const std::string& s) { return LeerSimple(s, v); }; };
  auto booleano = [](bool* v) { return [v](const std::string& s) { return LeerBooleano(s, v); }; };
  // Each reader writes straight into the shared options, so the lines accepted before a failure
  // have already taken effect.
  const std::function<bool(const std::string&)> lectores[] = {
      entero(&o.EstiloGrafico),      texto(&o.FuenteTitulo),        entero(&o.TamanoTitulo),
      booleano(&o.NegritaTitulo),    entero(&o.AlineacionTitulo),   entero(&o.ColorTitulo),
      texto(&o.FuenteEjes),          entero(&o.TamanoEjes),         booleano(&o.NegritaEjes),
      entero(&o.ColorEjes),          entero(&o.ColorFondoGrafico),  texto(&o.NotaPie),
      booleano(&o.MostrarNotaPie),   simple(&o.MargenHorizontal),   simple(&o.MargenVertical),
      booleano(&o.LineasHorizontales), booleano(&o.LineasVerticales), booleano(&o.Barras3D),
      booleano(&o.MostrarValores),   booleano(&o.MostrarClase),     booleano(&o.AlternarEtiquetas),
      booleano(&o.IncluirNumeracion), simple(&o.PorcentajeDetallar)};
  size_t i = 0;
  for (const auto& lector : lectores) {
    if (i >= l.size()) {
      // Cut short: the file goes, what was read stays.
      BorrarArchivo(ResolverNombre(ruta));
      return false;
    }
    if (!lector(l[i])) return false;
    ++i;
  }
  // Lines after the last expected one are not looked at, so a longer file still loads as complete.
  return true;
}

bool GrabarOpcionesGrafico(int tipo) {
  const QString ruta = RutaOpcionesGrafico(tipo);
  if (ruta.isEmpty()) return false;
  return GrabarLineasTexto(ResolverNombre(ruta), LineasOpcionesGrafico(EstadoGrafico().Opciones));
}

bool GrabarDatosGrafico(int tipo) {
  const QString ruta = RutaDatosGrafico(tipo);
  if (ruta.isEmpty()) return false;
  const DatosGrafico& d = EstadoGrafico().Datos;
  std::vector<std::string> l;
  // The two counts come first, then each category's label followed by its values. Two categories
  // with one series make 2 + 2 * (1 + 1) = 6 lines. The counts must stay within the sizes of the
  // arrays, as the indexes are not checked.
  l.push_back(std::to_string(d.NumeroCategorias));
  l.push_back(std::to_string(d.NumeroSeries));
  for (int c = 1; c <= d.NumeroCategorias; ++c) {
    l.push_back(ACp1252(d.EtiquetasGrafico[size_t(c)]));
    for (int s = 1; s <= d.NumeroSeries; ++s) l.push_back(TextoDeNumero(d.Valor(c, s)));
  }
  return GrabarLineasTexto(ResolverNombre(ruta), l);
}

}  // namespace velmara
