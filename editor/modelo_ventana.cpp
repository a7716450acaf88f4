/*
 * Holds the state behind a window that lists a fixed-length record file one page at a time: the
 * first record shown, the cursor's row, the column widths and the marks. AjustarGeometriaVentana
 * comes first, since it opens the file, counts its records and sizes the page on which the
 * movement, hit-test and row methods rely. Record and row numbers start at 1 throughout, and the
 * cursor is kept as a page start plus a row within that page. Searching, marking and picking all
 * read through LeerRegistroVentana, which refuses numbers outside the file. Sorting and choosing
 * another file close it and drop the type-ahead list, which is built again when next needed.
 */
#include "editor/modelo_ventana.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "editor/escala_vista.h"
#include "editor/marcar_registros.h"
#include "editor/tipos_campo.h"
#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "kernel/estado_proceso.h"
#include "kernel/fechas.h"
#include "kernel/indices_almacen.h"
#include "kernel/numeros.h"
#include "kernel/ordenar.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"

namespace velmara {

namespace {

// Takes k counted from 1 and gives omision for anything outside the vector: with three elements, k
// = 3 reads v[2], while k = 0 or k = 4 gives the default. Callers lean on this instead of testing
// bounds.
template <typename T>
T Elemento(const std::vector<T>& v, int k, T omision = T()) {
  return k >= 1 && size_t(k) <= v.size() ? v[size_t(k - 1)] : omision;
}

bool EsFecha(const QString& formato) { return formato == QLatin1String("FFFFFFFF"); }

// Compares case and all, so callers raise both texts to capitals first. An empty buscado is found
// in any text, which is why the search drops empty words before they get here.
bool Contiene(std::string_view texto, std::string_view buscado) {
  return texto.find(buscado) != std::string_view::npos;
}

}  // namespace

ParametrosVentana ParametrosVentanaPredeterminados() {
  const Configuracion& c = Config();
  ParametrosVentana p;
  // A setting of zero or less counts as not given and leaves the value ParametrosVentana starts
  // with; the font size below follows the same rule.
  if (c.NumeroRenglonesVentanas > 0) p.RenglonesVentana = c.NumeroRenglonesVentanas;
  p.AccionFlechasVentana = c.AccionFlechas;
  p.BusquedaDinamicaActiva = c.BusquedaDinamicaActiva;
  if (c.FuenteTamanoVentanas > 0) p.TamanoFuenteVentana = c.FuenteTamanoVentanas;
  // The exclusive or turns over each of the 24 colour bits, so the cursor contrasts with the cell
  // background: 0x00FF00 gives 0xFF00FF.
  p.ColorCursorVentana = 0xFFFFFFu ^ uint32_t(c.FondoCelda);
  return p;
}

// Appends one column on the right, so calls go from left to right. If the window has a number
// column, its width and alignment must already stand first in AnchosVentana and AlineacionVentana,
// because the model reads the front entry for it. A null format becomes as many blanks as the
// field is long; an empty one that is not null is kept as it is.
void AgregarColumnaVentana(ParametrosVentana* p, CampoRegistro campo, const QString& titulo, int ancho,
                           const QString& formato, int alineacion) {
  p->InicioColumnaVentana.push_back(campo.inicio);
  p->LargoColumnaVentana.push_back(campo.largo);
  p->AnchosVentana.push_back(ancho);
  p->FormatosVentana.push_back(formato.isNull() ? QString(campo.largo, u' ') : formato);
  p->AlineacionVentana.push_back(alineacion);
  if (p->TitulosVentana.empty()) p->TitulosVentana.resize(1);
  // Pads or cuts the caption row to the columns added so far, so the new caption lands under its
  // own column even if earlier ones had none. This needs the old count, hence the increment comes
  // last.
  p->TitulosVentana[0].resize(size_t(p->NumColumnasVentana));
  p->TitulosVentana[0].push_back(titulo);
  ++p->NumColumnasVentana;
}

// ---- Geometry file ----

QString RutaInfoVentana(int numeroVentana) {
  // The number is padded to two digits: window 7 uses VTINFO07.DAT, and 123 is written whole.
  return CarpetaConBarra(CarpetaPrograma()) + QStringLiteral("VTINFO%1.DAT").arg(numeroVentana, 2, 10, QLatin1Char('0'));
}

// Reads the left edge, the top edge and then one width per line. False means that the file is
// missing or cannot be read; a short or damaged file still gives true, with the values not reached
// left as the caller set them.
bool LeerInfoVentana(ParametrosVentana* p) {
  const QString ruta = RutaInfoVentana(p->NumeroVentana);
  std::vector<std::string> lineas;
  if (!ExisteArchivo(ruta) || !LeerLineasTexto(ruta, &lineas)) return false;
  // The first line that is missing or no number ends the reading; what was read stays.
  auto numero = [&](size_t i, int* valor) {
    if (i >= lineas.size()) return false;
    bool ok = false;
    const double v = QString::fromLatin1(RecortarEspacios(lineas[i])).toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > 1e6) return false;
    *valor = int(std::lround(v));
    return true;
  };
  if (!numero(0, &p->IzquierdaVentana) || !numero(1, &p->ArribaVentana)) return true;
  // Column 1 is on the third line, index 2. The vector's size is tested too, since these
  // parameters may not have been through the constructor, which fills short vectors.
  for (int k = 1; k <= p->NumColumnasVentana && size_t(k) <= p->AnchosVentana.size(); ++k)
    if (!numero(size_t(k + 1), &p->AnchosVentana[size_t(k - 1)])) break;
  return true;
}

// Writes the lines in the order LeerInfoVentana expects. A width missing from the vector goes out
// as 0 so that the later lines keep their places. A failure is shown to the user here, so the
// caller need not report it again.
bool GrabarInfoVentana(const ParametrosVentana& p) {
  std::vector<std::string> lineas{std::to_string(p.IzquierdaVentana), std::to_string(p.ArribaVentana)};
  for (int k = 1; k <= p.NumColumnasVentana; ++k) lineas.push_back(std::to_string(Elemento(p.AnchosVentana, k)));
  const QString ruta = RutaInfoVentana(p.NumeroVentana);
  if (GrabarLineasTexto(ruta, lineas)) return true;
  MsgBox(TextoFalloReemplazo(ruta, QStringLiteral("No fue posible grabar el archivo ") + ruta), Msg::Exclamacion);
  return false;
}

// ---- Computed columns ----

ColumnaCalculada LeerColumnaCalculada(std::string_view formato) {
  // The format reads pattern@a,b,operation: "P@3,4,-" gives patron "P", a = 3, b = 4 and operacion
  // "-". valida is set only once the '@' and both commas are found, so test it before using the
  // operands; their range is left to the callers, who know the column count.
  ColumnaCalculada c;
  const size_t arroba = formato.find('@');
  if (arroba == std::string_view::npos) return c;
  c.patron = std::string(formato.substr(0, arroba));
  const std::string_view op = formato.substr(arroba + 1);
  const size_t coma1 = op.find(',');
  const size_t coma2 = coma1 == std::string_view::npos ? std::string_view::npos : op.find(',', coma1 + 1);
  if (coma2 == std::string_view::npos) return c;
  c.a = int(ValorInicial(op.substr(0, coma1)));
  c.b = int(ValorInicial(op.substr(coma1 + 1, coma2 - coma1 - 1)));
  c.operacion = std::string(op.substr(coma2 + 1));
  c.valida = true;
  return c;
}

// ---- The model ----

ModeloVentana::ModeloVentana(ParametrosVentana parametros) : p_(std::move(parametros)) {
  // Every per-column vector reaches the column count, so that no caller's short vector
  // is ever read past its end.
  const int n = std::max(0, p_.NumColumnasVentana);
  // The number column takes an entry at the front of the widths and alignments but has no field in
  // the record. Three columns with numbering therefore need four widths, yet three starts, lengths
  // and formats.
  const int conNumero = p_.ColumnaNumeroVentana > 0 ? 1 : 0;
  p_.InicioColumnaVentana.resize(size_t(n), 1);
  p_.LargoColumnaVentana.resize(size_t(n), 0);
  p_.FormatosVentana.resize(size_t(n));
  p_.AnchosVentana.resize(size_t(n + conNumero), 80);
  p_.AlineacionVentana.resize(size_t(n + conNumero), 0);
  // A negative count turned into size_t would ask for an enormous vector.
  if (p_.FilasTituloVentana < 0) p_.FilasTituloVentana = 0;
  p_.TitulosVentana.resize(size_t(p_.FilasTituloVentana));
  for (auto& fila : p_.TitulosVentana) fila.resize(size_t(n));
  if (p_.PrimerRegistroVentana < 1) p_.PrimerRegistroVentana = 1;
  if (p_.RenglonActualVentana < 1) p_.RenglonActualVentana = 1;
}

// The widths handed back are those in use, so after AnchosParaLaFuente they include the font's
// scale; AnchosAlTamanoDisenado gives them without it.
ResultadoVentana ModeloVentana::Resultado() const {
  ResultadoVentana r;
  r.PrimerRegistroVentana = p_.PrimerRegistroVentana;
  r.RenglonActualVentana = p_.RenglonActualVentana;
  r.RutaVentana = p_.RutaVentana;
  r.MarcasCambiadasVentana = marcasCambiadas_;
  r.ValorCasillaVentana = p_.ValorCasillaVentana;
  r.AnchosVentana = p_.AnchosVentana;
  r.IzquierdaVentana = p_.IzquierdaVentana;
  r.ArribaVentana = p_.ArribaVentana;
  return r;
}

void ModeloVentana::AbrirArchivoVentana() {
  // Closing and zeroing the count first means that each early return below leaves an empty list
  // rather than the previous file's records.
  archivo_.Cerrar();
  numRegistros_ = 0;
  if (p_.LargoRegistroVentana <= 0 || p_.RutaVentana.isEmpty() || !ExisteArchivo(p_.RutaVentana)) return;
  // A mark is a byte rewritten inside the record, so write access is asked for only when marking
  // is on.
  const auto modo = p_.MarcarEnVentana != 0 ? ArchivoRegistros::LecturaEscritura : ArchivoRegistros::Lectura;
  // A file this user may read but not write is still listed and picked from; a mark then
  // fails with the system's reason.
  if (!archivo_.Abrir(p_.RutaVentana, p_.LargoRegistroVentana, modo) &&
      (modo == ArchivoRegistros::Lectura || !archivo_.Abrir(p_.RutaVentana, p_.LargoRegistroVentana))) {
    MsgBox(archivo_.UltimoError(), Msg::Exclamacion);
    return;
  }
  const int64_t n = archivo_.NumRegistros();
  // Row arithmetic is done in int, so a larger count is held at the biggest int.
  numRegistros_ = int(std::min<int64_t>(n, 0x7FFFFFFF));
}

void ModeloVentana::CerrarArchivoVentana() { archivo_.Cerrar(); }

// The test against numRegistros_ lets callers pass a number computed from the page without
// checking it. When it refuses, *reg keeps its old contents, so callers must look at the result.
bool ModeloVentana::LeerRegistroVentana(int n, std::string* reg) {
  if (n < 1 || n > numRegistros_ || !archivo_.Abierto()) return false;
  return archivo_.Leer(n, reg);
}

// Does not check n: both marking methods call it with a record they have just read. A failure is
// shown here and the caller only has to stop.
bool ModeloVentana::EscribirRegistroVentana(int n, const std::string& reg) {
  if (archivo_.Escribir(n, reg)) return true;
  MsgBox(archivo_.UltimoError(), Msg::Exclamacion);
  return false;
}

// With exploring allowed the path appears too, as in "Title [path] - 25"; otherwise the title is
// "Title [25]".
QString ModeloVentana::TituloCompleto() const {
  if (p_.PermitirExplorar != 0)
    return p_.TituloVentana + QStringLiteral(" [") + p_.RutaVentana + QStringLiteral("] - ") +
           QString::number(numRegistros_);
  return p_.TituloVentana + QStringLiteral(" [") + QString::number(numRegistros_) + u']';
}

// The file is opened first because the page can never have more rows than the file has records. A
// height of zero or less means that the screen sets no limit.
void ModeloVentana::AjustarGeometriaVentana(int altoRenglon, int altoDisponible) {
  AbrirArchivoVentana();
  alto_ = std::max(1, altoRenglon);
  int l = std::min(p_.RenglonesVentana, numRegistros_);
  if (altoDisponible > 0) {
    // Each row takes its height plus a one-pixel line, and the frame takes 2 pixels. With 202
    // available, rows of 19 and one caption row: 200 / 20 - 1 = 9 rows. If not even one fits, one
    // is still shown, unless the file is empty.
    const int caben = (altoDisponible - 2) / (alto_ + 1) - p_.FilasTituloVentana;
    l = std::min(l, std::max(1, caben));
  }
  renglones_ = std::max(0, l);
  AcotarPagina();
}

void ModeloVentana::AcotarPagina() {
  // Pulls the page back so that it ends at the last record: with 20 records and 8 rows, a start at
  // 16 becomes 13. An empty file gives 1.
  if (numRegistros_ < p_.PrimerRegistroVentana + renglones_ - 1)
    p_.PrimerRegistroVentana = numRegistros_ - renglones_ + 1;
  if (p_.PrimerRegistroVentana < 1) p_.PrimerRegistroVentana = 1;
  // A cursor row greater than the whole file's count goes back to row 1. This comes before the
  // limit below, which would otherwise leave it on the last row.
  if (numRegistros_ < p_.RenglonActualVentana) p_.RenglonActualVentana = 1;
  // A page made shorter by the screen keeps the cursor on it.
  if (renglones_ > 0 && p_.RenglonActualVentana > renglones_) p_.RenglonActualVentana = renglones_;
  if (p_.RenglonActualVentana < 1) p_.RenglonActualVentana = 1;
}

// Column 0 is the number column. When it is shown the data columns move along by one, so column 3
// is the fourth width; when it is not, column 0 has width 0.
int ModeloVentana::AnchoColumna(int c) const {
  const int k = p_.ColumnaNumeroVentana > 0 ? c + 1 : c;
  if (c == 0 && p_.ColumnaNumeroVentana <= 0) return 0;
  return Elemento(p_.AnchosVentana, k);
}

int ModeloVentana::AlineacionColumna(int c) const {
  const int k = p_.ColumnaNumeroVentana > 0 ? c + 1 : c;
  if (c == 0 && p_.ColumnaNumeroVentana <= 0) return 0;
  return Elemento(p_.AlineacionVentana, k);
}

// Adds a 2-pixel frame and one line pixel after each column. Without numbering, widths 50 and 80
// put column 1 at 2, column 2 at 53 and the right edge at 134. Asking for the column after the
// last gives the full width, as AnchoListaVentana does.
int ModeloVentana::XColumna(int c) const {
  int x = 2;
  if (p_.ColumnaNumeroVentana > 0) {
    if (c == 0) return x;
    x += AnchoColumna(0) + 1;
  }
  for (int k = 1; k < c; ++k) x += AnchoColumna(k) + 1;
  return x;
}

int ModeloVentana::AnchoListaVentana() const { return XColumna(p_.NumColumnasVentana + 1); }

int ModeloVentana::AltoListaVentana() const { return (renglones_ + p_.FilasTituloVentana) * (alto_ + 1) + 2; }

// Caption rows and the frame give 0 or less, and a point below the list can give more than
// renglones_; ElegirRenglon refuses both. With rows of 19 and one caption row, y = 21 gives 0 and
// y = 22 gives row 1.
int ModeloVentana::RenglonEnY(int y) const {
  if (y < 2) return 0;
  return (y - 2) / (alto_ + 1) - p_.FilasTituloVentana + 1;
}

int ModeloVentana::ColumnaEnBorde(int x, int y) const {
  // Borders can be caught only in the caption band, so dragging never starts over the data rows.
  if (!(y > 1 && y < p_.FilasTituloVentana * (alto_ + 1) + 1)) return 0;
  for (int c = 1; c <= p_.NumColumnasVentana; ++c) {
    // A column's right border is where the next one begins. The pointer may be up to 3 pixels off
    // on either side.
    const int borde = XColumna(c + 1);
    if (std::abs(x - borde) < 4) return c;
  }
  return 0;
}

void ModeloVentana::CambiarAnchoColumna(int c, int distancia) {
  if (c < 1 || c > p_.NumColumnasVentana) return;
  int& ancho = p_.AnchosVentana[size_t(c - 1 + (p_.ColumnaNumeroVentana > 0 ? 1 : 0))];
  // The least width of 6 puts neighbouring borders 7 pixels apart, just the breadth of the zone
  // ColumnaEnBorde accepts, so two borders do not compete for the same point.
  ancho = std::max(6, ancho + distancia);
}

// Only widens, taking the longest caption over all the caption rows. medida is taken as it comes,
// without the division by the scale that DarLugarACifras makes.
void ModeloVentana::DarLugarATitulos(const std::function<int(const QString&)>& medida) {
  const size_t desplazamiento = p_.ColumnaNumeroVentana > 0 ? 1 : 0;
  for (int c = 1; c <= p_.NumColumnasVentana; ++c) {
    const size_t k = size_t(c - 1) + desplazamiento;
    if (k >= p_.AnchosVentana.size()) break;
    // A caption is cut at the first character that reaches the column's right edge.
    for (const auto& fila : p_.TitulosVentana)
      if (size_t(c - 1) < fila.size()) p_.AnchosVentana[k] = std::max(p_.AnchosVentana[k], medida(fila[size_t(c - 1)]) + 1);
  }
}

void ModeloVentana::DarLugarACifras(const std::function<int(int caracteres)>& ancho) {
  const size_t desplazamiento = p_.ColumnaNumeroVentana > 0 ? 1 : 0;
  // The widths are scaled for the rows' font afterwards (AnchosParaLaFuente): the room
  // the font needs is asked at the laid-out size.
  const double escala = EscalaAnchos();
  for (int c = 1; c <= p_.NumColumnasVentana; ++c) {
    const size_t k = size_t(c - 1) + desplazamiento;
    if (k >= p_.AnchosVentana.size() || !ColumnaCifraVentana(c)) continue;
    // Rounds up so that scaling back does not lose room. At scale 1.5, a text of 89 pixels needs
    // 90, which is 60 here and 90 again once AnchosParaLaFuente multiplies it.
    const int necesario = int(std::ceil((ancho(LargoCifraVentana(c)) + 1) / escala));
    p_.AnchosVentana[k] = std::max(p_.AnchosVentana[k], necesario);
  }
}

// Never goes below 1: a font smaller than the designed one leaves the widths alone.
double ModeloVentana::EscalaAnchos() const {
  return p_.TamanoFuenteVentana > kTamanoFuenteDisenado ? p_.TamanoFuenteVentana / kTamanoFuenteDisenado : 1.0;
}

// Call it once per layout, since each call multiplies the widths again. A column narrower than its
// designed width is first raised to it: 60 against 80 at scale 1.5 gives 120. Columns beyond the
// end of disenados are not scaled.
void ModeloVentana::AnchosParaLaFuente(const std::vector<int>& disenados) {
  const double escala = EscalaAnchos();
  if (escala == 1) return;
  for (size_t k = 0; k < p_.AnchosVentana.size() && k < disenados.size(); ++k)
    p_.AnchosVentana[k] = int(std::lround(std::max(p_.AnchosVentana[k], disenados[k]) * escala));
}

// Undoes the scale on a copy, so 120 at scale 1.5 comes back as 80. The rows in use are not
// touched.
std::vector<int> ModeloVentana::AnchosAlTamanoDisenado() const {
  std::vector<int> anchos = p_.AnchosVentana;
  const double escala = EscalaAnchos();
  if (escala == 1) return anchos;
  for (int& a : anchos) a = std::max(1, int(std::lround(a / escala)));
  return anchos;
}

// ---- Rows ----

bool ModeloVentana::ColumnaCifraVentana(int c) const { return EsFormatoCifra(ACp1252(Elemento(p_.FormatosVentana, c))); }

// Looks only for the '@', so the format may still be unusable; whoever needs the operands parses
// it and tests valida.
bool ModeloVentana::ColumnaCalculadaVentana(int c) const { return Elemento(p_.FormatosVentana, c).contains(u'@'); }

// A computed result can outgrow both operands: 99 + 99 has three digits and 0 - 99 needs a sign.
// So it gets two characters more than the longer operand. A computed column with bad operands
// falls back to its own field's length.
int ModeloVentana::LargoCifraVentana(int c) const {
  if (ColumnaCalculadaVentana(c)) {
    const ColumnaCalculada cc = LeerColumnaCalculada(ACp1252(Elemento(p_.FormatosVentana, c)));
    if (cc.valida && cc.a >= 1 && cc.a <= p_.NumColumnasVentana && cc.b >= 1 && cc.b <= p_.NumColumnasVentana)
      return std::max(Elemento(p_.LargoColumnaVentana, cc.a), Elemento(p_.LargoColumnaVentana, cc.b)) + 2;
  }
  return Elemento(p_.LargoColumnaVentana, c);
}

// With calcular false a computed column gives the text of its own field; dates are formatted
// either way.
std::string ModeloVentana::TextoColumnaVentana(std::string_view reg, int c, bool calcular) const {
  const CampoRegistro campo{Elemento(p_.InicioColumnaVentana, c), Elemento(p_.LargoColumnaVentana, c)};
  const std::string campoTexto(LeerCampoRecortado(reg, campo));
  const QString formato = Elemento(p_.FormatosVentana, c);
  if (EsFecha(formato)) return FormatearFecha(campoTexto, "-");
  if (calcular && formato.contains(u'@')) {
    const ColumnaCalculada cc = LeerColumnaCalculada(ACp1252(formato));
    // Operands naming a column that does not exist would be read as empty fields, so the column's
    // own text is shown instead.
    if (!cc.valida || cc.a < 1 || cc.a > p_.NumColumnasVentana || cc.b < 1 || cc.b > p_.NumColumnasVentana)
      return campoTexto;
    auto valor = [&](int k) {
      return ConvertirEnNumero(LeerCampoRecortado(
          reg, {Elemento(p_.InicioColumnaVentana, k), Elemento(p_.LargoColumnaVentana, k)}));
    };
    const double a = valor(cc.a), b = valor(cc.b);
    if (cc.operacion == "+") return TextoDeNumero(a + b);
    // A difference goes through the pattern and back to a number before becoming text, so patron
    // can affect it; a sum is turned into text directly and ignores patron.
    if (cc.operacion == "-") return TextoDeNumero(ConvertirEnNumero(FormatearPatron(a - b, cc.patron)));
    return campoTexto;
  }
  return campoTexto;
}

// Gives exactly renglones_ rows, so row r on screen is always element r - 1.
std::vector<RenglonVentana> ModeloVentana::RenglonesPagina(bool calcular) {
  std::vector<RenglonVentana> filas;
  std::string reg;
  for (int r = 1; r <= renglones_; ++r) {
    RenglonVentana fila;
    fila.registro = p_.PrimerRegistroVentana + r - 1;
    // reg is shared by all the rows; without the blank record, a failed read could repeat the row
    // above.
    if (!LeerRegistroVentana(fila.registro, &reg)) reg = RegistroEnBlanco(p_.LargoRegistroVentana);
    fila.negrita = p_.MarcarEnVentana != 0 && LeerByte(reg, p_.PosMarcaVentana) == 'M';
    for (int c = 1; c <= p_.NumColumnasVentana; ++c) fila.textos.push_back(TextoColumnaVentana(reg, c, calcular));
    filas.push_back(std::move(fila));
  }
  return filas;
}

// ---- Moving ----

void ModeloVentana::IrARegistroVentana(int n) {
  if (n < 1 || renglones_ < 1) return;
  // With 25 records and 10 rows, record 23 falls on page 3, which starts at 21. That page would
  // run to 30, so its start moves to 16 and the cursor to row 8. n must not exceed numRegistros_,
  // as nothing here limits it.
  const int pagina = (n + renglones_ - 1) / renglones_;
  p_.PrimerRegistroVentana = (pagina - 1) * renglones_ + 1;
  if (p_.PrimerRegistroVentana + renglones_ - 1 > numRegistros_)
    p_.PrimerRegistroVentana = std::max(1, numRegistros_ - renglones_ + 1);
  p_.RenglonActualVentana = n - p_.PrimerRegistroVentana + 1;
}

// Moves only the page and leaves the cursor's row, so keys that also move the cursor set it
// afterwards. PaginaSiguiente works the same way.
void ModeloVentana::PaginaAnterior() {
  if (renglones_ < 1) return;
  p_.PrimerRegistroVentana = std::max(1, p_.PrimerRegistroVentana - renglones_);
}

void ModeloVentana::PaginaSiguiente() {
  if (renglones_ < 1) return;
  p_.PrimerRegistroVentana = std::min(p_.PrimerRegistroVentana + renglones_, MaximoBarra());
}

void ModeloVentana::InicioPagina() {
  if (renglones_ > 0) p_.RenglonActualVentana = 1;
}

void ModeloVentana::FinPagina() {
  if (renglones_ > 0) p_.RenglonActualVentana = renglones_;
}

// Goes round within the page: up from row 1 lands on the last row, and BajarDentroPagina mirrors
// it.
void ModeloVentana::SubirDentroPagina() {
  if (renglones_ < 1) return;
  p_.RenglonActualVentana = p_.RenglonActualVentana <= 1 ? renglones_ : p_.RenglonActualVentana - 1;
}

void ModeloVentana::BajarDentroPagina() {
  if (renglones_ < 1) return;
  p_.RenglonActualVentana = p_.RenglonActualVentana >= renglones_ ? 1 : p_.RenglonActualVentana + 1;
}

void ModeloVentana::RenglonAnterior() {
  if (renglones_ < 1) return;
  // With AccionFlechasVentana at 0 the arrow turns the page at the edge; with any other value it
  // goes round inside the page.
  if (p_.AccionFlechasVentana == 0 && p_.RenglonActualVentana == 1) {
    if (p_.PrimerRegistroVentana <= 1) return;
    PaginaAnterior();
    p_.RenglonActualVentana = renglones_;
    return;
  }
  SubirDentroPagina();
}

void ModeloVentana::RenglonSiguiente() {
  if (renglones_ < 1) return;
  if (p_.AccionFlechasVentana == 0 && p_.RenglonActualVentana == renglones_) {
    // Turns the page only if a record follows the last one shown: with 20 records and rows 11 to
    // 20 on screen, the cursor stays put.
    if (p_.PrimerRegistroVentana + renglones_ > numRegistros_) return;
    PaginaSiguiente();
    p_.RenglonActualVentana = 1;
    return;
  }
  BajarDentroPagina();
}

void ModeloVentana::PrimeraPagina() {
  p_.PrimerRegistroVentana = 1;
  p_.RenglonActualVentana = 1;
}

void ModeloVentana::UltimaPagina() {
  p_.PrimerRegistroVentana = MaximoBarra();
  // With no rows the cursor is still set to 1, the least value it may have.
  p_.RenglonActualVentana = std::max(1, renglones_);
}

// std::clamp needs its upper limit to be no lower than the lower one, so MaximoBarra must give at
// least 1 even for an empty file.
void ModeloVentana::FijarPrimerRegistro(int n) { p_.PrimerRegistroVentana = std::clamp(n, 1, MaximoBarra()); }

bool ModeloVentana::ElegirRenglon(int r) {
  if (r < 1 || r > renglones_) return false;
  p_.RenglonActualVentana = r;
  return true;
}

// ---- Picking ----

bool ModeloVentana::CodigoActual(QString* codigo) {
  // The code is the trimmed field of column 1, taken raw from the record rather than as displayed.
  // On false, *codigo is not changed.
  const int n = RegistroActual();
  std::string reg;
  if (numRegistros_ < 1 || n < 1 || !LeerRegistroVentana(n, &reg)) return false;
  *codigo = DeCp1252(LeerCampoRecortado(reg, {Elemento(p_.InicioColumnaVentana, 1), Elemento(p_.LargoColumnaVentana, 1)}));
  return true;
}

// The variable is built at the first call, so it is ready even for code that runs while other
// statics are being initialised.
QString& RutaRespuestaVentana() {
  static QString ruta;
  return ruta;
}
namespace {
// The constant exists for its initialiser, which registers at program start a function that
// empties the path kept above.
[[maybe_unused]] const bool kRutaRespuestaRegistrada =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "ruta_respuesta_ventana", [] { RutaRespuestaVentana().clear(); });
}  // namespace

void ModeloVentana::Responder(const QString& respuesta) {
  if (!p_.EtiquetaRetornoVentana) return;
  // The path is stored before the callback runs, so the callback can already ask which file the
  // answer came from.
  RutaRespuestaVentana() = p_.RutaVentana;
  // The empty call first makes even an answer equal to the previous one arrive after a different
  // value.
  p_.EtiquetaRetornoVentana(QString());
  p_.EtiquetaRetornoVentana(respuesta);
}

// ---- Search ----

int ModeloVentana::BuscarTextoVentana(std::string_view texto, int inicio, const OpcionesBusquedaVentana& op) {
  // The record at inicio is left out, so repeating the search from a hit moves on. With 10 records
  // and inicio 4, it scans 5 to 10 and then 1 to 3; backwards, 3 to 1 and then 10 to 5. The result
  // 0 means not found.
  if (!archivo_.Abierto() || inicio > numRegistros_ || texto.empty()) return 0;
  const std::string mayusculas = MayusculasCp1252(texto);
  std::vector<std::string> palabras;
  // A text of blanks alone leaves no words, and the search then treats it as a phrase.
  if (op.cualquierOrden)
    for (std::string& w : DividirTexto(mayusculas, ' '))
      if (!w.empty()) palabras.push_back(std::move(w));  // a double blank is no word
  int encontrado = 0, segundo = 0;
  if (!op.haciaAtras) {
    if (BuscarEnRangoVentana(mayusculas, inicio + 1, numRegistros_, &encontrado, palabras, false)) return encontrado;
    if (BuscarEnRangoVentana(mayusculas, 1, inicio - 1, &segundo, palabras, false)) return segundo;
  } else {
    if (BuscarEnRangoVentana(mayusculas, inicio - 1, 1, &encontrado, palabras, true)) return encontrado;
    if (BuscarEnRangoVentana(mayusculas, numRegistros_, inicio + 1, &segundo, palabras, true)) return segundo;
  }
  // With the words in any order both ranges were scanned whole: the second one's wins.
  return segundo > 0 ? segundo : encontrado;
}

// Works in two ways. With no words it stops at the first record holding the phrase and returns
// true. With words it scans the whole range, leaves the best record in *encontrado and returns
// false, so the caller must look at *encontrado as well. desde and hasta are both included, and a
// range that runs the wrong way is empty.
bool ModeloVentana::BuscarEnRangoVentana(const std::string& textoMayusculas, int desde, int hasta, int* encontrado,
                                         const std::vector<std::string>& palabras, bool haciaAtras) {
  *encontrado = 0;
  const int paso = haciaAtras ? -1 : 1;
  if (haciaAtras ? desde < hasta : desde > hasta) return false;
  const int n = p_.NumColumnasVentana;
  int mejor = 0;
  std::string reg;
  for (int r = desde;; r += paso) {
    if (LeerRegistroVentana(r, &reg)) {
      std::string renglon;
      for (int i = 1; i <= n; ++i) {
        const int c = haciaAtras ? n - i + 1 : i;
        const std::string campo = MayusculasCp1252(LeerCampoRecortado(
            reg, {Elemento(p_.InicioColumnaVentana, c), Elemento(p_.LargoColumnaVentana, c)}));
        if (!palabras.empty()) {
          int cuenta = 0;
          // Words are counted within a single field: two words in one column score 2, but one in
          // each of two columns score 1. The strict comparison below keeps the first record
          // scanned among equals.
          for (const std::string& w : palabras) cuenta += Contiene(campo, w) ? 1 : 0;
          if (cuenta > mejor) {
            mejor = cuenta;
            *encontrado = r;
          }
        } else if (Contiene(campo, textoMayusculas)) {
          *encontrado = r;
          return true;
        }
        renglon += campo;
        renglon += ' ';
      }
      // The fields are joined with a blank in scan order, so a phrase can cross columns: going
      // forward, "BO CO" is found where "TUBO" is followed by "COBRE".
      if (palabras.empty() && Contiene(renglon, textoMayusculas)) {
        *encontrado = r;
        return true;
      }
    }
    // Testing for the end here rather than in the loop's head lets one loop serve both directions.
    if (r == hasta) break;
  }
  return false;
}

// ---- Type-ahead ----

void ModeloVentana::LlenarListaBusqueda() {
  // Each record adds one entry, empty if it could not be read, so entry i is always record i + 1.
  // Column 1 is left out and computed columns give their stored text.
  lista_.clear();
  std::string reg;
  for (int r = 1; r <= numRegistros_; ++r) {
    std::string linea;
    if (LeerRegistroVentana(r, &reg))
      for (int c = 2; c <= p_.NumColumnasVentana; ++c) {
        linea += ' ';
        linea += TextoColumnaVentana(reg, c, false);
      }
    lista_.emplace_back(RecortarEspacios(linea));
  }
  listaLlena_ = true;
}

// Returns an index counted from 0, one less than the record number, or -1. The list is filled at
// the first use and kept until a sort or another file resets listaLlena_, so only that first call
// reads the whole file.
int ModeloVentana::BuscarEnListaBusqueda(std::string_view texto) {
  if (texto.empty()) return -1;
  if (!listaLlena_) LlenarListaBusqueda();
  const std::string buscado = MayusculasCp1252(texto);
  // Matches only the start of each entry, ignoring case, and the first match in file order wins.
  for (size_t i = 0; i < lista_.size(); ++i)
    if (lista_[i].size() >= buscado.size() &&
        MayusculasCp1252(std::string_view(lista_[i]).substr(0, buscado.size())) == buscado)
      return int(i);
  return -1;
}

// ---- Marks ----

bool ModeloVentana::AlternarMarcaVentana(int r) {
  // r is a row on the page, not a record number. Any byte other than 'M' counts as unmarked, and a
  // mark position below 1 means that the record has no place for marks.
  const int n = p_.PrimerRegistroVentana + r - 1;
  std::string reg;
  if (n < 1 || p_.PosMarcaVentana < 1 || !LeerRegistroVentana(n, &reg)) return false;
  FijarByte(reg, p_.PosMarcaVentana, LeerByte(reg, p_.PosMarcaVentana) == 'M' ? ' ' : 'M');
  if (!EscribirRegistroVentana(n, reg)) return false;
  // Set only after the write succeeds, so Resultado does not report a change that never reached
  // the file.
  marcasCambiadas_ = -1;
  return true;
}

// Command 1 flips the current record, 2 marks all, 3 unmarks all, 4 flips all, 5 marks those
// meeting criterios and unmarks the rest, 8 marks from the first to the current one, and 9 from
// the current one to the last. Commands 6 and 7 only show a message.
void ModeloVentana::MarcarRegistrosVentana(int comando, const std::vector<QString>* criterios) {
  if (comando == 6) {
    MsgBox(QStringLiteral("La marcación por rango no opera en esta instancia"), Msg::Exclamacion);
    return;
  }
  if (comando == 7) {
    MsgBox(QStringLiteral("La marcación de Iguales no opera en esta instancia"), Msg::Exclamacion);
    return;
  }
  if (comando < 1 || comando > 9 || (comando == 5 && !criterios)) return;
  if (numRegistros_ < 1 || p_.PosMarcaVentana < 1) return;
  const int actual = RegistroActual();
  int desde = 1, hasta = numRegistros_;
  if (comando == 1) desde = hasta = actual;
  if (comando == 8) hasta = actual;
  if (comando == 9) desde = actual;
  // The current record comes from the page and cursor, so the range is cut to the file after it
  // has been used.
  desde = std::max(desde, 1);
  hasta = std::min(hasta, numRegistros_);

  // A record meets the criteria when at least one is given and each given one occurs in
  // its column (with none, every record is unmarked).
  std::vector<CampoComando> columnas;
  for (int c = 1; c <= p_.NumColumnasVentana; ++c)
    columnas.push_back({Elemento(p_.InicioColumnaVentana, c), Elemento(p_.LargoColumnaVentana, c)});
  const bool alguno = comando == 5 && std::any_of(criterios->begin(), criterios->end(),
                                                   [](const QString& c) { return !c.isEmpty(); });
  auto cumple = [&](const std::string& reg) {
    // Capitals are made on a copy; the record written back keeps its own case.
    return alguno && CumpleCriterios(MayusculasCp1252(reg), columnas, *criterios, false, p_.NumColumnasVentana);
  };

  int marcados = 0;
  std::string reg;
  for (int n = desde; n <= hasta; ++n) {
    // A failed read or write ends the run, but the records already written keep their new marks.
    if (!LeerRegistroVentana(n, &reg)) break;
    const bool marcado = LeerByte(reg, p_.PosMarcaVentana) == 'M';
    bool nuevo = true;
    switch (comando) {
      case 1: case 4: nuevo = !marcado; break;
      case 3: nuevo = false; break;
      case 5: nuevo = cumple(reg); break;
      default: nuevo = true; break;
    }
    FijarByte(reg, p_.PosMarcaVentana, nuevo ? 'M' : ' ');
    if (!EscribirRegistroVentana(n, reg)) break;
    marcasCambiadas_ = -1;
    if (nuevo) ++marcados;
  }
  if (comando == 5)
    MsgBox(QStringLiteral("Se encontraron y marcaron ") + QString::number(marcados) + QStringLiteral(" registros") +
               u'\n' + QStringLiteral(" que contienen el patrón de marcación.") + u'\n',
           Msg::Aceptar, QStringLiteral("Marcación por Patrón"));
}

// ---- Sort and explore ----

bool ModeloVentana::OrdenarArchivoVentana(const std::vector<int>& ordenColumnas, int sentido) {
  // A direction of 0 leaves the file untouched.
  if (sentido == 0) return false;
  std::vector<int> inicios, largos;
  for (int c : ordenColumnas) {
    // Unknown columns are skipped; the rest keep the order given, which is the order the keys are
    // passed to the sort.
    if (c < 1 || c > p_.NumColumnasVentana) continue;
    inicios.push_back(Elemento(p_.InicioColumnaVentana, c));
    largos.push_back(Elemento(p_.LargoColumnaVentana, c));
  }
  // The sort works on the file by its path, so this handle is released first. It is opened again
  // even if the sort fails, so that the window goes on listing.
  CerrarArchivoVentana();
  const bool ok = SortFileGeneralConList(p_.RutaVentana, p_.LargoRegistroVentana, inicios, largos, 0, sentido);
  AbrirArchivoVentana();
  AcotarPagina();
  // The entries match records by position, which sorting changes.
  listaLlena_ = false;
  return ok;
}

// Changes nothing when it returns false. On true the new file is named but not yet open, and
// AjustarGeometriaVentana must run to open it and fit the page.
bool ModeloVentana::ExplorarArchivoVentana(const QString& elegido) {
  if (elegido.isEmpty()) return false;
  const QString ruta = QDir::fromNativeSeparators(elegido);
  const QString carpeta = CarpetaDeRuta(ruta);
  // A name without a folder passes this test and is kept without one.
  if (!carpeta.isEmpty() && !QFileInfo(carpeta).isDir()) {
    MsgBox(QStringLiteral("La carpeta indicada no existe"), Msg::Informacion);
    return false;
  }
  // The name keeps the case the user gave it; store files are found without regard to case.
  p_.RutaVentana = QuitarExtensionNombre(ruta) + u'.' + p_.ExtensionExplorarVentana;
  CerrarArchivoVentana();
  listaLlena_ = false;
  return true;
}

// ---- Record information ----

QString ModeloVentana::TextoInfoVentana(bool calcular) {
  const int n = RegistroActual();
  std::string reg;
  if (numRegistros_ < 1 || n < 1 || !LeerRegistroVentana(n, &reg)) return {};
  QString texto;
  for (int c = 1; c <= p_.NumColumnasVentana; ++c) {
    // Every caption row goes before the value, so captions "Costo" and "Total" over 15 read
    // "Costo: Total: 15".
    for (const auto& fila : p_.TitulosVentana) texto += Elemento(fila, c) + QStringLiteral(": ");
    const CampoRegistro campo{Elemento(p_.InicioColumnaVentana, c), Elemento(p_.LargoColumnaVentana, c)};
    // Only computed columns go through TextoColumnaVentana, so dates appear here as stored.
    texto += DeCp1252(ColumnaCalculadaVentana(c) ? TextoColumnaVentana(reg, c, calcular)
                                                 : std::string(LeerCampoRecortado(reg, campo)));
    texto += u'\n';  // the last field too
  }
  return texto;
}

// ---- Template detail ----

std::vector<RenglonDetalle> ModeloVentana::LlenarDetalleVentana() {
  std::vector<RenglonDetalle> renglones;
  std::string reg;
  if (p_.RenglonActualVentana < 1 || numRegistros_ < 1 || !LeerRegistroVentana(RegistroActual(), &reg))
    return renglones;
  // For type 0 the rows hold a code and a quantity, and the description is looked up elsewhere;
  // for other types the description is in the row itself.
  const bool insumos = p_.TipoPlantilla == 0;
  const int inicio = insumos ? RegDocumento::InicioRenglones : RegContrato::InicioRenglones;
  const int cuantos = insumos ? RegDocumento::Renglones : RegContrato::Renglones;
  const int largo = insumos ? RegDocumento::LargoRenglon : RegContrato::LargoRenglon;
  ArchivoRegistros archivoInsumos;
  std::string insumo;
  for (int i = 0; i < cuantos; ++i) {
    // Rows follow one another at a fixed length: if they began at 101 and took 20 each, i = 2
    // would start at 141.
    const int base = inicio + largo * i;
    RenglonDetalle d;
    d.codigo = std::string(LeerCampoRecortado(reg, {base, 9}));
    // An empty code skips its slot without ending the loop, so rows after a gap are still listed.
    if (d.codigo.empty()) continue;
    if (insumos) {
      const NumeroRegistro k = IndiceBuscarCodigo(IndicesAlmacen().IndiceInsumos, d.codigo);
      // This text stays if the code is not in the index or its record cannot be read, so the row
      // is shown either way.
      d.descripcion = kInsumoNoEncontrado;
      if (k > 0) {
        // Opened at the first code found and reused for the rest, so a document with no known
        // codes never opens it.
        if (!archivoInsumos.Abierto()) archivoInsumos.Abrir(RutasAlmacen().RutaInsumos, RegInsumo::Largo);
        if (archivoInsumos.Leer(k, &insumo))
          d.descripcion = std::string(LeerCampoRecortado(insumo, CampoDe<TipoRegistro::Insumo>(RegInsumo::Descripcion)));
      }
      d.cantidad = std::string(LeerCampoRecortado(reg, {base + 10, kLargoCantidadDetalle}));
    } else {
      d.descripcion = std::string(LeerCampoRecortado(reg, {base + 10, 90}));
      d.cantidad = std::string(LeerCampoRecortado(reg, {base + 100, kLargoCantidadDetalle}));
    }
    renglones.push_back(std::move(d));
  }
  return renglones;
}

}  // namespace velmara
