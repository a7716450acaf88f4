/*
 * Splits the grid to be printed into pages, measuring in twips. CalcularMetricasPagina turns the
 * print settings and the page device into shared metrics; ConstruirTablaPaginas then cuts the rows
 * into bands and each band into column strips, one page per strip. The metrics have to be computed
 * before the table, and again after a change of settings, device or grid. ColumnasPagina gives the
 * columns to draw on a page, repeated ones included. The two functions that look for the largest
 * margin or enlargement try values in the shared settings and put everything back on return.
 */
#include "reporting/paginas.h"

#include <QFileInfo>
#include <cmath>

#include "kernel/estado_proceso.h"
#include "kernel/servicios_cuadricula.h"
#include "reporting/config_impresion.h"

namespace velmara {

namespace {
PaginaSinImpresora sinImpresora;
DispositivoPagina* dispositivo = nullptr;
}  // namespace

// The device is not owned or deleted here: it has to outlive its use, or be replaced first. A null
// pointer brings back the device without a printer.
void FijarDispositivoPagina(DispositivoPagina* d) { dispositivo = d; }
DispositivoPagina& DispositivoPaginaActual() { return dispositivo ? *dispositivo : sinImpresora; }

EstadoPaginas& Paginas() {
  static EstadoPaginas e;
  return e;
}
void ReiniciarPaginas() { Paginas() = EstadoPaginas(); }

void ObtenerMargenFisico(double& x, double& y) { DispositivoPaginaActual().MargenFisico(x, y); }

namespace {
// Margins from the print settings, net of the physical offset on the left and top.
void Margenes(MetricasPagina& m) {
  const ConfigImpresion& ci = ConfigImpresionActual();
  const DispositivoPagina& d = DispositivoPaginaActual();
  // Without a printer the offsets stay 0 and the margins are used whole.
  m.DesplazamientoX = m.DesplazamientoY = 0;
  if (d.HayImpresora()) ObtenerMargenFisico(m.DesplazamientoX, m.DesplazamientoY);
  m.AnchoPagina = std::round(d.AnchoImprimible());
  m.AltoPagina = std::round(d.AltoImprimible());
  // The setting counts from the paper's edge, so the offset is taken off: 2 cm with an offset of
  // 0.5 cm leaves 1.5 cm. A margin smaller than the offset gives 0, not a negative position.
  m.MargenIzquierdo = std::max(0.0, std::round(ci.MargenIzquierdo * kTwipsPorCm - m.DesplazamientoX));
  m.MargenSuperior = std::max(0.0, std::round(ci.MargenSuperior * kTwipsPorCm - m.DesplazamientoY));
  m.MargenDerecho = std::round(ci.MargenDerecho * kTwipsPorCm);
  m.MargenInferior = std::round(ci.MargenInferior * kTwipsPorCm);
}
}  // namespace

void LeerMedidasPagina() {
  ValoresImpresion& v = Impresion();
  v.Config.MargenIzquierdo = v.MargenesListado[1];
  v.Config.MargenDerecho = v.MargenesListado[2];
  v.Config.MargenSuperior = v.MargenesListado[3];
  v.Config.MargenInferior = v.MargenesListado[4];
  // Refreshes the sheet size and the margins; row height, logo and title heights wait for
  // CalcularMetricasPagina.
  Margenes(Paginas().Metricas);
}

// Needs the page size and margins already in the metrics. A blank path or a missing file counts as
// no logo, and the zeros then clear what an earlier logo left.
void UbicarLogo() {
  const ConfigImpresion& ci = ConfigImpresionActual();
  MetricasPagina& m = Paginas().Metricas;
  m.HayLogo = !ci.ArchivoLogo.trimmed().isEmpty() && QFileInfo(ci.ArchivoLogo).isFile();
  if (!m.HayLogo) {
    m.AnchoLogo = m.AltoLogo = m.IzquierdaLogo = m.ArribaLogo = 0;
    return;
  }
  m.AnchoLogo = ci.AnchoLogo * kTwipsPorCm;
  m.AltoLogo = ci.AltoLogo * kTwipsPorCm;
  m.ArribaLogo = m.MargenSuperior;
  // On a page 12000 wide with a logo of 3000, the centred logo starts at 4500; at the right, with
  // a margin of 1000, it starts at 8000.
  switch (ci.PosicionLogo) {
    case 1: m.IzquierdaLogo = (m.AnchoPagina - m.AnchoLogo) / 2; break;
    case 2: m.IzquierdaLogo = m.AnchoPagina - m.MargenDerecho - m.AnchoLogo; break;
    default: m.IzquierdaLogo = m.MargenIzquierdo; break;
  }
}

void CalcularMetricasPagina() {
  const ConfigImpresion& ci = ConfigImpresionActual();
  const DispositivoPagina& d = DispositivoPaginaActual();
  MetricasPagina& m = Paginas().Metricas;
  m.FilaInicial = ci.FilaInicial;
  m.FilaFinal = ci.FilaFinal;
  m.ColumnaInicial = ci.ColumnaInicial;
  m.ColumnaFinal = ci.ColumnaFinal;
  m.AmpliacionHorizontal = ci.AmpliacionHorizontal;
  m.AmpliacionVertical = ci.AmpliacionVertical;
  Margenes(m);
  const Cuadricula* g = Impresion().GrillaImpresion;
  // The height of row 0 stands for every row of the print. Without a grid it is 0, which
  // filasQueCaben turns into no rows.
  m.AltoFila = g ? std::round(g->RowHeight(0) * ci.AmpliacionVertical) : 0;
  UbicarLogo();
  m.AnchoTitulo = m.AnchoPagina - m.MargenIzquierdo - m.MargenDerecho;
  if (m.HayLogo) {
    // A logo at either side takes its width from the titles; a centred one does not.
    if (ci.PosicionLogo != 1) m.AnchoTitulo -= m.AnchoLogo;
    m.AnchoTitulo -= 170.1;
  }
  double T = 0;
  for (size_t i = 1; i <= 5; ++i) {
    const QString titulo = ci.Titulos[i].trimmed();
    // A blank title takes no room, not even its trailing lines.
    if (titulo.isEmpty()) continue;
    const auto med = d.Medidor({ci.FuenteTitulos[i], double(ci.TamanoTitulos[i]), ci.NegritaTitulos[i], ci.CursivaTitulos[i]});
    const std::vector<QString> lineas = AjustarTextoAncho(titulo, m.AnchoTitulo, *med);
    // A title that wraps into two lines of 200 at a spacing of 1.5 takes 600, and one trailing
    // line adds 200 more. The wrapping depends on AnchoTitulo, so the logo has to be placed first.
    T += double(lineas.size()) * med->AltoTexto() * ci.Interlineado;
    T += med->AltoTexto() * ci.LineasTrasTitulo[i];
  }
  if (m.HayLogo) {
    // A centred logo adds its height to the titles, while a side logo shares their band and the
    // taller of the two counts. Titles of 800 and a logo of 1000 give 2026.8 centred and 1226.8 at
    // a side.
    if (ci.PosicionLogo == 1) T += m.AltoLogo + 226.8;
    else T = std::max(T, m.AltoLogo + 226.8);
  }
  m.AltoCabeceraPrimera = T;
  m.AltoCabeceraSiguientes = ci.RepetirTitulos ? T : 0;
  if (ci.NumerarPaginas || ci.FechaImpresion) {
    const auto med = d.Medidor({ci.FuenteNumeracion, double(ci.TamanoNumeracion), ci.NegritaNumeracion, ci.CursivaNumeracion});
    const double h = med->AltoTexto();
    // The numbering line shares the header band, so it sets a minimum height and is not added.
    // Later pages keep that minimum even when the titles are not repeated.
    m.AltoCabeceraPrimera = std::max(m.AltoCabeceraPrimera, h);
    m.AltoCabeceraSiguientes = std::max(m.AltoCabeceraSiguientes, h);
  }
  m.AltoPie = 0;
}

namespace {
QString TamanoHoja(const MetricasPagina& m) {
  return QStringLiteral("Intente con un tamaño de hoja mayor que el actual (%1 X %2 cms)")
      .arg(m.AnchoPagina / kTwipsPorCm, 0, 'f', 2)
      .arg(m.AltoPagina / kTwipsPorCm, 0, 'f', 2);
}
}  // namespace

namespace {
// The block's leading columns that later strips repeat (the fixed ones and those the
// print names), as many of them as take no more than half the usable width; and their width.
std::vector<int> ColumnasRepetidas(double* ancho = nullptr) {
  const EstadoPaginas& e = Paginas();
  const MetricasPagina& m = e.Metricas;
  const ConfigImpresion& ci = ConfigImpresionActual();
  const Cuadricula* g = Impresion().GrillaImpresion;
  std::vector<int> v;
  double suma = 0;
  if (g) {
    // This is a column index, not a count from the block's start: with 2 here and a block starting
    // at column 1, column 1 alone repeats.
    const int hasta = std::max(g->FixedCols(), ci.ColumnasRepetidas);
    const double mitad = (m.AnchoPagina - m.MargenIzquierdo - m.MargenDerecho) / 2;
    for (int c = ci.ColumnaInicial; c < hasta && c < ci.ColumnaFinal; ++c) {
      // ColumnaMasAngosta and ConstruirTablaPaginas use this same width, one pixel over ColWidth;
      // the three must change together or the strips no longer fit the page.
      const double w = (g->ColWidth(c) + kTwipsPorPixel) * m.AmpliacionHorizontal;
      // Stops at the first column that does not fit, so the repeated ones stay a leading run. With
      // a half of 5000 and widths 3000 and 2500, the first alone is repeated.
      if (suma + w > mitad) break;
      suma += w;
      v.push_back(c);
    }
  }
  if (ancho) *ancho = suma;
  return v;
}
}  // namespace

// A strip of columns 4 to 6 with 0 and 1 repeated gives 0, 1, 4, 5, 6. The first strip repeats
// nothing, and a repeated column at or after the strip's start is left out so that it is not drawn
// twice.
std::vector<int> ColumnasPagina(const PaginaTabla& pagina) {
  const ConfigImpresion& ci = ConfigImpresionActual();
  std::vector<int> v;
  if (pagina.ColumnaInicial > ci.ColumnaInicial)
    for (const int c : ColumnasRepetidas())
      if (c < pagina.ColumnaInicial) v.push_back(c);
  for (int c = pagina.ColumnaInicial; c <= pagina.ColumnaFinal; ++c) v.push_back(c);
  return v;
}

namespace {

// The print settings as they were, back when the measuring that changed them ends.
class ConfigGuardada {
 public:
  // Has to be created before the first change to the settings. The destructor then restores
  // settings and metrics on each return path, after the result has been computed.
  ConfigGuardada() : config_(ConfigImpresionActual()), metricas_(Paginas().Metricas) {}
  ~ConfigGuardada() {
    ConfigImpresionActual() = config_;
    Paginas().Metricas = metricas_;
  }

 private:
  ConfigImpresion config_;
  MetricasPagina metricas_;
};

// The narrowest column of the block at the horizontal enlargement (twips; 0 without one).
double ColumnaMasAngosta(double ampliacion) {
  const ConfigImpresion& ci = ConfigImpresionActual();
  const Cuadricula* g = Impresion().GrillaImpresion;
  double menor = 0;
  if (!g) return 0;
  for (int c = ci.ColumnaInicial; c <= ci.ColumnaFinal && c < g->Cols(); ++c) {
    // Hidden columns have no width and must not decide the minimum.
    if (g->ColWidth(c) <= 0) continue;
    const double w = (g->ColWidth(c) + kTwipsPorPixel) * ampliacion;
    if (menor == 0 || w < menor) menor = w;
  }
  return menor;
}

// The height a page's band takes besides its data rows, for the first band and the later
// ones (twips), with the row height as the metrics give it.
double AltoFijoBanda(const MetricasPagina& m, bool primera) {
  const ConfigImpresion& ci = ConfigImpresionActual();
  const Cuadricula* g = Impresion().GrillaImpresion;
  const int fijas = g ? g->FixedRows() : 0;
  double h = primera ? m.AltoCabeceraPrimera : m.AltoCabeceraSiguientes;
  // The first band carries the header rows in any case, later ones when they repeat. Titles of 800
  // and two header rows of 300 take 1400.
  if (primera || ci.RepetirCabeceras) h += fijas * m.AltoFila;
  return h;
}

}  // namespace

double MayorMargenQueCabe(int lado, const std::array<double, 4>& margenes) {
  ConfigGuardada guardada;
  ConfigImpresion& ci = ConfigImpresionActual();
  // Sets the margin asked about to 0 and the others as given, in the order left, right, top,
  // bottom; what the page then leaves free is the answer.
  ci.MargenIzquierdo = lado == 0 ? 0 : margenes[0];
  ci.MargenDerecho = lado == 1 ? 0 : margenes[1];
  ci.MargenSuperior = lado == 2 ? 0 : margenes[2];
  ci.MargenInferior = lado == 3 ? 0 : margenes[3];
  CalcularMetricasPagina();
  const MetricasPagina& m = Paginas().Metricas;
  double libre = 0;  // what the page leaves, with the margin at 0, beyond one column or row
  if (lado <= 1) {
    libre = m.AnchoPagina - m.MargenIzquierdo - m.MargenDerecho - ColumnaMasAngosta(m.AmpliacionHorizontal);
    // Margenes will take the offset off again: 10 cm free with an offset of 0.5 cm allows a
    // setting of 10.5 cm.
    if (lado == 0) libre += m.DesplazamientoX;  // the left margin counts from the paper's edge
  } else {
    // The titles wrap as wide as the side margins leave them; every band needs a row.
    libre = m.AltoPagina - m.MargenSuperior - m.MargenInferior - m.AltoFila -
            std::max(AltoFijoBanda(m, true), AltoFijoBanda(m, false));
    if (lado == 2) libre += m.DesplazamientoY;
  }
  // In centimetres; negative when one column or row does not fit even with this margin at 0.
  return libre / kTwipsPorCm;
}

double MayorAmpliacionQueCabe(int eje) {
  ConfigGuardada guardada;
  ConfigImpresion& ci = ConfigImpresionActual();
  const Cuadricula* g = Impresion().GrillaImpresion;
  if (!g) return 0;
  if (eje == 0) {
    ci.AmpliacionHorizontal = 1;
    CalcularMetricasPagina();
    const MetricasPagina& m = Paginas().Metricas;
    const double columna = ColumnaMasAngosta(1);
    if (columna <= 0) return 0;
    // Measured at an enlargement of 1, so the quotient is the largest factor, given as a
    // percentage: 9000 usable over a narrowest column of 600 gives 1500.
    return 100 * (m.AnchoPagina - m.MargenIzquierdo - m.MargenDerecho) / columna;
  }
  ci.AmpliacionVertical = 1;
  CalcularMetricasPagina();
  const MetricasPagina& m = Paginas().Metricas;
  const int fijas = g->FixedRows();
  const double fila = g->RowHeight(0);
  if (fila <= 0) return 0;
  // The header rows grow with the rows; the titles do not.
  const double cabecera = std::max(m.AltoCabeceraPrimera, ci.RepetirCabeceras ? m.AltoCabeceraSiguientes : 0.0);
  // The page must hold the header rows and one data row. With 12000 left, one header row and rows
  // of 300, the result is 2000 percent.
  return 100 * (m.AltoPagina - m.MargenSuperior - m.MargenInferior - cabecera) / ((fijas + 1) * fila);
}

ResultadoPaginas ConstruirTablaPaginas() {
  EstadoPaginas& e = Paginas();
  const MetricasPagina& m = e.Metricas;
  const ConfigImpresion& ci = ConfigImpresionActual();
  const Cuadricula* g = Impresion().GrillaImpresion;
  // Emptied first, so a refusal below does not leave the pages of an earlier print. Without a grid
  // the result is a failure with no message.
  e.TablaPaginas.clear();
  e.TotalPaginas = 0;
  e.FranjasColumnas = 0;
  e.BandasFilas = 0;
  ResultadoPaginas res;
  if (!g) {
    res.Correcto = false;
    return res;
  }
  const double altoUtil = m.AltoPagina - m.MargenSuperior - m.MargenInferior;
  const double anchoUtil = m.AnchoPagina - m.MargenIzquierdo - m.MargenDerecho;
  const int fijas = g->FixedRows();
  auto filasQueCaben = [&](bool primera) {
    double h = altoUtil - (primera ? m.AltoCabeceraPrimera : m.AltoCabeceraSiguientes);
    if (primera || ci.RepetirCabeceras) h -= fijas * m.AltoFila;
    // Whole rows count: 14000 usable, titles of 1400 and two header rows of 300 leave 12000, or 40
    // rows. A row height of 0 gives no rows and avoids the division.
    return m.AltoFila > 0 ? int(std::floor(h / m.AltoFila)) : 0;
  };
  // A page that holds no row would give pages without rows up to the limit: refused now.
  const int cabenPrimera = filasQueCaben(true);
  // Later bands are tested when the first cannot hold all the rows, so a short table is not
  // refused over a band it does not need.
  const bool otrasBandas = ci.FilaFinal - ci.FilaInicial + 1 > cabenPrimera;
  if (cabenPrimera < 1 || (otrasBandas && filasQueCaben(false) < 1)) {
    res.Correcto = false;
    res.Mensaje = QStringLiteral("En la hoja no cabe ni una fila de la tabla con sus títulos y cabeceras;\n") + TamanoHoja(m);
    return res;
  }
  auto anchoColumna = [&](int c) { return (g->ColWidth(c) + kTwipsPorPixel) * m.AmpliacionHorizontal; };
  double anchoFijas = 0;
  ColumnasRepetidas(&anchoFijas);
  int filaBanda = ci.FilaInicial, colFranja = ci.ColumnaInicial, franja = 1;
  e.BandasFilas = 1;
  // Goes across the strips of a band before moving down to the next. It ends because each page
  // takes at least one row and one column: 100 rows at 40 a page in two strips give 3 bands and 6
  // pages.
  while (true) {
    const int caben = filasQueCaben(filaBanda == ci.FilaInicial);
    const int ultimaFila = std::min(filaBanda + caben - 1, ci.FilaFinal);
    // A column as wide as the page gets a strip of its own (and is clipped). Later strips
    // have the room the repeated fixed columns leave.
    const double anchoFranja = colFranja > ci.ColumnaInicial ? anchoUtil - anchoFijas : anchoUtil;
    int ultimaCol = colFranja;
    double suma = anchoColumna(colFranja);
    if (suma < anchoFranja) {
      for (int c = colFranja + 1; c <= ci.ColumnaFinal; ++c) {
        const double w = anchoColumna(c);
        // The sum has to stay below the strip's width: in 9000, columns of 4000 and 3000 fit, and
        // one of 2500 would make 9500 and opens the next strip.
        if (w >= anchoFranja || !(suma + w < anchoFranja)) break;
        suma += w;
        ultimaCol = c;
      }
    }
    // Tested before adding, so the table does not grow past the limit. The pages already built
    // stay in it, and Correcto tells the caller that they are not the whole print.
    if (e.TotalPaginas >= kMaximoPaginas) {
      res.Correcto = false;
      res.Mensaje = QStringLiteral("La Memoria es insuficiente para alojar el total de páginas;\n") + TamanoHoja(m);
      break;
    }
    e.TablaPaginas.push_back({filaBanda, colFranja, ultimaFila, ultimaCol, 0});
    ++e.TotalPaginas;
    // franja starts again at 1 in each band, so the maximum is kept as the number of strips.
    e.FranjasColumnas = std::max(e.FranjasColumnas, franja);
    if (ultimaCol < ci.ColumnaFinal) {
      colFranja = ultimaCol + 1;
      ++franja;
    } else if (ultimaFila >= ci.FilaFinal) {
      break;
    } else {
      filaBanda = ultimaFila + 1;
      colFranja = ci.ColumnaInicial;
      franja = 1;
      ++e.BandasFilas;
    }
  }
  return res;
}

namespace {
// The reset also drops the device pointer, so later measuring uses the device without a printer
// until another is set.
[[maybe_unused]] const bool kReinicioRegistrado = EstadoProceso::Registrar(CapaEstado::Motor, "paginas", [] {
  ReiniciarPaginas();
  FijarDispositivoPagina(nullptr);
});
}  // namespace

}  // namespace velmara
