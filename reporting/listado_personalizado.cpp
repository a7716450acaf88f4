/*
 * Turns a file of fixed-length records into a listing grid, working on a private copy so that
 * sorting does not reorder the edited file. The column state comes from a small text file and
 * decides which fields become grid columns. CopiarArchivoListado has to run first, because the
 * sort and the grid builder both read RutaListado; a sort shows up once the grid is built again.
 * Fields and positions count from 1 with slot 0 unused, while grid rows and columns count from 0.
 */
#include "reporting/listado_personalizado.h"

#include <algorithm>
#include <cmath>

#include "kernel/archivos.h"
#include "kernel/estado_proceso.h"
#include "kernel/ordenar.h"
#include "kernel/registros.h"
#include "kernel/servicios_cuadricula.h"
#include "kernel/textos.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/medida_texto.h"
#include "reporting/config_impresion.h"
#include "reporting/exportar_listado.h"
#include "reporting/informe.h"

namespace velmara {

namespace {

// An index outside the vector reads as 0, which the callers take as "no field" or "hidden", so a
// vector shorter than F needs no check of its own.
int Elemento(const std::vector<int>& v, int i) { return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : 0; }

// Field f (from 1) of the listed record; an empty one beyond the fields.
const CampoListado& Campo(const DefinicionListado& l, int f) {
  static const CampoListado kNinguno;
  return f >= 1 && size_t(f) <= l.Campos.size() ? l.Campos[size_t(f - 1)] : kNinguno;
}

}  // namespace

// Returns the one shared vector by reference, so a change by one caller is seen by the others. The
// members of the same name in ColumnasListado are separate data, and the functions below work on
// those.
std::vector<int>& OrdenColumnasListado() {
  static std::vector<int> v;
  return v;
}

std::vector<int>& VisibleColumnaListado() {
  static std::vector<int> v;
  return v;
}

namespace {
// The initialiser does the work: it registers the emptying of both shared vectors, and the
// constant's value is not read.
[[maybe_unused]] const bool kReinicioRegistrado = EstadoProceso::Registrar(CapaEstado::Motor, "listado", [] {
  OrdenColumnasListado().clear();
  VisibleColumnaListado().clear();
});
}  // namespace

QString RutaColumnasListado(int n) {
  return CarpetaPrograma() + QStringLiteral("COLDAT") + QString::number(n) + QStringLiteral(".DAT");
}

ColumnasListado LeerColumnasListado(int n, int F) {
  ColumnasListado c;
  // One slot more than F, so that positions index directly. The zeros are what leaves a position
  // hidden when the file ends early.
  c.OrdenColumnasListado.assign(size_t(F) + 1, 0);
  c.VisibleColumnaListado.assign(size_t(F) + 1, 0);
  const QString ruta = RutaColumnasListado(n);
  std::vector<std::string> lineas;
  // A file that exists but cannot be read takes the same path as a missing one. The defaults are
  // returned even if saving them fails.
  if (!ExisteArchivo(ruta) || !LeerLineasTexto(ruta, &lineas)) {
    for (int p = 1; p <= F; ++p) {
      c.OrdenColumnasListado[size_t(p)] = p;
      c.VisibleColumnaListado[size_t(p)] = -1;
    }
    GrabarColumnasListado(n, c);
    return c;
  }
  auto entero = [](const std::string& s, bool* bien) {
    const QString t = QString::fromLatin1(s).trimmed();
    return t.toInt(bien);
  };
  for (int p = 1; p <= F; ++p) {
    // Each position takes two lines, field and then visibility: position 3 reads lineas[4] and
    // lineas[5].
    const size_t i = size_t(p - 1) * 2;
    bool b1 = false, b2 = false;
    if (i + 1 >= lineas.size()) {
      // Short file: the next opening starts from the defaults.
      BorrarArchivo(ruta);
      break;
    }
    const int campo = entero(lineas[i], &b1);
    const int visible = entero(lineas[i + 1], &b2);
    // A pair that is not numeric, or names a field outside 1..F, ends the reading as a short file
    // does: earlier pairs are kept, and with the file deleted the next opening gets the defaults.
    if (!b1 || !b2 || campo < 1 || campo > F) {
      BorrarArchivo(ruta);
      break;
    }
    c.OrdenColumnasListado[size_t(p)] = campo;
    c.VisibleColumnaListado[size_t(p)] = visible != 0 ? -1 : 0;
  }
  return c;
}

// Writes the line pairs LeerColumnasListado expects, without slot 0. A position still at field 0
// is written as 0, which the next reading rejects.
bool GrabarColumnasListado(int n, const ColumnasListado& c) {
  std::vector<std::string> lineas;
  for (size_t p = 1; p < c.OrdenColumnasListado.size(); ++p) {
    lineas.push_back(std::to_string(c.OrdenColumnasListado[p]));
    lineas.push_back(std::to_string(Elemento(c.VisibleColumnaListado, int(p))));
  }
  return GrabarLineasTexto(RutaColumnasListado(n), lineas);
}

// The separator is skipped by taking both ends: "20240101-20240331" gives 20240101 and 20240331.
// An empty period gives two empty limits, which ConstruirListadoGrilla treats as no filter.
void LimitesPeriodoListado(const QString& periodo, QString* desde, QString* hasta) {
  if (periodo == QLatin1String("TODO")) {
    *desde = QStringLiteral("19900101");
    *hasta = QStringLiteral("20501231");
  } else {
    *desde = periodo.left(8);
    *hasta = periodo.right(8);
  }
}

bool CopiarArchivoListado(const PeticionListado& p) {
  std::string bytes;
  const QString origen = ResolverNombre(p.RutaArchivoActual);
  // A failed read returns before the copy is touched; a missing source leaves bytes empty and goes
  // on.
  if (ExisteArchivo(origen) && !LeerArchivoCompleto(origen, &bytes)) return false;
  return GrabarArchivoCompleto(p.RutaListado, bytes);
}

int ConstruirListadoGrilla(const PeticionListado& p, const ColumnasListado& c, const QString& periodo,
                            Cuadricula& g) {
  QString desdeQ, hastaQ;
  LimitesPeriodoListado(periodo, &desdeQ, &hastaQ);
  const std::string desde = desdeQ.toStdString(), hasta = hastaQ.toStdString();
  const int F = p.NumColumnas;
  const DefinicionListado& l = p.Listado;
  g.IniciarLote();
  LimpiarCuadricula(g);
  // One row beyond the headers is there from the start: it is the free row the first record is
  // written into.
  g.Rows(l.FilasTitulo + 1);
  g.FixedRows(l.FilasTitulo);
  g.Cols(std::max(1, F));
  // Shown positions become the grid's columns.
  std::vector<int> campos;
  for (int pos = 1; pos <= F; ++pos) {
    const int f = Elemento(c.OrdenColumnasListado, pos);
    // Skipped positions leave no gap in the grid: with order 3, 1, 2 and field 1 hidden, fields 3
    // and 2 go to columns 0 and 1.
    if (f < 1 || Elemento(c.VisibleColumnaListado, pos) == 0) continue;
    campos.push_back(f);
  }
  // The code fields shown (by the file's layout) keep their zeros in an export, at the grid
  // columns where they stand; in a file of no known layout, field 1 where it is shown.
  std::vector<CampoRegistro> mostrados;
  for (int f : campos) mostrados.push_back({Campo(l, f).Inicio, Campo(l, f).Largo});
  ColumnasTextoHoja texto = ColumnasCodigoLista(p.RutaArchivoActual, mostrados, 0);
  // Entries of texto are grid columns counted from 1, with 0 meaning none found. With fields 3, 1,
  // 2 shown, field 1 gives 2.
  if (texto[1] == 0) {
    const auto uno = std::find(campos.begin(), campos.end(), 1);
    texto[1] = uno == campos.end() ? 1 : int(uno - campos.begin()) + 1;
  }
  ConfigImpresionActual().ColumnasTexto = texto;
  g.Cols(std::max<int>(1, int(campos.size())));
  // At least one column stays unfrozen: three frozen columns in the definition with two shown give
  // one.
  g.FixedCols(std::min<int>(l.ColumnasFijas, std::max(0, g.Cols() - 1)));
  EstilosCeldasInforme().clear();
  for (size_t k = 0; k < campos.size(); ++k) {
    const CampoListado& campo = Campo(l, campos[k]);
    const int col = int(k);
    const int a = campo.Alineacion;
    for (int r = 1; r <= l.FilasTitulo; ++r) {
      g.TextMatrix(r - 1, col, size_t(r) <= campo.Titulos.size() ? campo.Titulos[size_t(r - 1)] : QString());
      // Headers: black on light grey, bold.
      RegistrarEstiloCelda(r - 1, col, 0x000000, 0xC0C0C0, true, a);
    }
    g.ColAlignment(col, a);
    g.FixedAlignment(col, a);
  }
  int listados = 0;
  ArchivoRegistros archivo;
  const int L = l.LargoRegistro;
  // With no record length, or a copy that does not open, the grid keeps its headers and one empty
  // row and the result is 0.
  if (L > 0 && archivo.Abrir(p.RutaListado, L)) {
    const int64_t n = archivo.NumRegistros();
    std::string reg;
    const bool filtrar = p.FiltrarPeriodoListado != 0 && p.CampoFechaListado > 0;
    const CampoRegistro campoFecha{Campo(l, p.CampoFechaListado).Inicio, Campo(l, p.CampoFechaListado).Largo};
    for (int64_t i = 1; i <= n; ++i) {
      if (!archivo.Leer(i, &reg)) break;
      // A blank at the mark's position, counted from 1, means unmarked. A record too short to hold
      // the mark is listed.
      if (p.SoloMarcadosListado != 0 && p.PosicionMarca > 0 && size_t(p.PosicionMarca) <= reg.size() &&
          reg[size_t(p.PosicionMarca - 1)] == ' ')
        continue;
      if (filtrar && !(desde.empty() && hasta.empty())) {
        const std::string fecha(LeerCampoRecortado(reg, campoFecha));
        if (!(desde <= fecha && fecha <= hasta)) continue;
      }
      // The last row is the free one; after filling it another is added. Two header rows and three
      // records grow the grid from 3 rows to 6, and the trim below leaves 5.
      const int fila = g.Rows() - 1;
      for (size_t k = 0; k < campos.size(); ++k) {
        const CampoListado& campo = Campo(l, campos[k]);
        g.FijarTextoCelda(fila, int(k), LeerCampoRecortado(reg, {campo.Inicio, campo.Largo}));
      }
      g.Rows(g.Rows() + 1);
      ++listados;
    }
  }
  // The last, empty row goes.
  if (g.Rows() > l.FilasTitulo + 1) g.Rows(g.Rows() - 1);
  g.TerminarLote();
  return listados;
}

void AutoajustarColumnasListado(int primera, int ultima, Cuadricula& g,
                                const std::function<void(int64_t hecho, int64_t total)>& avance) {
  const auto medidor = CrearMedidorPantalla({g.FontName(), g.FontSize(), g.FontBold(), false});
  // The grid draws a cell's text between a blank of whole pixels at each side, and its
  // column line takes the cell's last pixel: the width is counted in whole pixels so that
  // the widest text is never cut.
  const double px = kTwipsPorPixel;
  const double blancos = 2 * std::round(medidor->AnchoTextoCp1252(" ") / px);
  // The header rows print bold: they are measured so, or paper would cut their last letter.
  const auto negrita = CrearMedidorPantalla({g.FontName(), g.FontSize(), true, false});
  g.IniciarLote();
  // Limits beyond the grid are cut to it. An empty range gives a total of 0 and measures nothing.
  const int desde = std::max(0, primera), hasta = std::min(ultima, g.Cols() - 1);
  const int64_t total = int64_t(std::max(0, hasta - desde + 1)) * g.Rows();
  for (int c = desde; c <= hasta; ++c) {
    double ancho = 0;
    for (int f = 0; f < g.Rows(); ++f) {
      ancho = std::max(ancho, (f < g.FixedRows() ? *negrita : *medidor).AnchoTextoCp1252(g.TextoCelda(f, c)));
      if (avance) avance(int64_t(c - desde) * g.Rows() + f + 1, total);
    }
    // The small subtraction keeps rounding noise from adding a pixel to a text of exact width. A
    // text of 40.2 pixels with blanks of 3 gives 41 + 6 + 1 = 48 pixels.
    g.ColWidth(c, int(std::ceil(ancho / px - 1e-9) + blancos + 1) * kTwipsPorPixel);
  }
  g.TerminarLote();
}

std::vector<int> JerarquiaPropuesta(const ColumnasListado& c, int F, bool empezarConColumnaActual, int columnaActual) {
  std::vector<int> j(size_t(F) + 1, 0);
  if (!empezarConColumnaActual) {
    for (int p = 1; p <= F; ++p) j[size_t(p)] = Elemento(c.OrdenColumnasListado, p);
    return j;
  }
  for (int p = 1; p <= F; ++p) j[size_t(p)] = p;
  const int primero = columnaActual + 1;
  // With F = 4 and current column 2, fields 1 and 3 change places: 3, 2, 1, 4. A column outside
  // the range leaves the natural order.
  if (primero >= 1 && primero <= F) std::swap(j[1], j[size_t(primero)]);
  return j;
}

bool OrdenarArchivoListado(const PeticionListado& p, const std::vector<int>& jerarquia, int sentido) {
  std::vector<int> inicios, largos;
  for (size_t k = 1; k < jerarquia.size(); ++k) {
    const int f = jerarquia[k];
    // Positions without a field give no sort key. Inicios and largos stay parallel, one entry each
    // per key, in order of precedence.
    if (f < 1) continue;
    inicios.push_back(Campo(p.Listado, f).Inicio);
    largos.push_back(Campo(p.Listado, f).Largo);
  }
  return SortFileGeneralConList(p.RutaListado, p.Listado.LargoRegistro, inicios, largos, 0, sentido == 2 ? 2 : 1, 0,
                                QString(), QStringLiteral("Ordenando"), false);
}

}  // namespace velmara
