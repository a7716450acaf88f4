/*
 * Fills the first sheet of a workbook from a report grid by two routes. The direct one copies
 * cells, merges ranges, styles columns and adds titles; the other writes a block of the grid as
 * tab-separated lines and rebuilds a sheet from that text. Writer and reader of those lines share
 * a fixed order, so a change in one needs the same change in the other. Both routes build the
 * table from sheet row 1 and insert the titles last, because the insertion moves the table down.
 */
#include "reporting/hoja_grilla.h"

#include <QFileInfo>

#include "kernel/avance.h"
#include "kernel/numeros.h"
#include "platform/cp1252.h"

namespace velmara {

namespace {

constexpr int kGrisSombreado = 15;  // light grey of the spreadsheet's palette

// The looks of one sheet column of a table whose header rows start at `primera`: the
// header rows take the header alignment (grey when shaded, outlined with borders), the
// rows below the column's alignment (grey too for a heading column when shaded, and
// outlined with borders); then the column is fitted to its texts.
void EstilosColumna(HojaLibro& h, int col, int primera, int fijas, int ultima, int alinFija, int alin,
                    bool columnaFija, bool sombreado, bool bordes) {
  // With primera 1, fijas 2 and ultima 10 the header block is rows 1 to 2 and the body rows 3 to
  // 10; a block without rows is skipped, so no reversed range is built.
  if (fijas > 0) {
    const RangoHoja r{primera, col, primera + fijas - 1, col};
    h.Alinear(r, alinFija);
    if (sombreado) h.Rellenar(r, ColorIndiceHoja(kGrisSombreado));
    if (bordes) h.BordeAlrededor(r);
  }
  if (primera + fijas <= ultima) {
    const RangoHoja r{primera + fijas, col, ultima, col};
    h.Alinear(r, columnaFija ? alinFija : alin);
    if (columnaFija && sombreado) h.Rellenar(r, ColorIndiceHoja(kGrisSombreado));
    if (bordes) h.BordeAlrededor(r);
  }
  h.AjustarColumna(col);
}

// The non-blank titles, in their order, as whole rows inserted above the table.
void AgregarTitulos(HojaLibro& h, const QStringList& titulos) {
  // All the rows go in first, so two titles move a table from row 1 to row 3 and then take rows 1
  // and 2 in order.
  for (int i = 0; i < titulos.size(); ++i) h.InsertarFila(1);
  for (int i = 0; i < titulos.size(); ++i) h.Texto(i + 1, 1, titulos[i]);
}

QStringList TitulosNoVacios(const std::array<QString, 6>& titulos) {
  QStringList t;
  for (int i = 1; i <= 5; ++i)
    if (!titulos[size_t(i)].trimmed().isEmpty()) t << titulos[size_t(i)];
  return t;
}

bool EsColumnaTexto(const ColumnasTextoHoja& columnas, int columnaHoja) {
  for (size_t i = 1; i < columnas.size(); ++i)
    if (columnas[i] == columnaHoja) return true;
  return false;
}

}  // namespace

bool ConstruirLibroGrilla(const Cuadricula& grilla, const OpcionesHojaGrilla& opciones, LibroHoja* libro,
                          Progreso* avance, QString* error) {
  if (avance) avance->Titulo(TituloExportacion::Iniciando);
  HojaLibro& h = libro->Hojas() ? libro->Hoja(0) : libro->AgregarHoja();
  const int filas = grilla.Rows(), cols = grilla.Cols();

  if (avance) avance->Titulo(TituloExportacion::Datos);
  AvancePorcentaje pasos(avance);
  for (int c = 0; c < cols; ++c)
    if (EsColumnaTexto(opciones.ColumnasTexto, c + 1) && filas > 0)
      h.FormatoNumero({1, c + 1, filas, c + 1}, QStringLiteral("@"));
  for (int i = 1; i <= filas; ++i) {
    for (int c = 0; c < cols; ++c) h.Valor(i, c + 1, grilla.TextMatrix(i - 1, c));
    pasos.Poner(i, filas);
  }

  if (avance) avance->Titulo(TituloExportacion::Combinando);
  for (const QString& texto : opciones.CeldasCombinadas) {
    RangoHoja r;
    // A bad range ends the export with the cells and earlier merges already in the workbook, but
    // no styles or titles.
    if (!LeerRangoHoja(texto, &r)) {
      if (error) *error = QStringLiteral("Rango de celdas inválido: ") + texto;
      return false;
    }
    h.Combinar(r);
  }

  if (avance) avance->Titulo(TituloExportacion::Estilos);
  AvancePorcentaje pasosColumnas(avance);
  const int fijas = std::min(grilla.FixedRows(), filas);
  for (int c = 0; c < cols; ++c) {
    pasosColumnas.Poner(c, cols);
    EstilosColumna(h, c + 1, 1, fijas, filas, grilla.FixedAlignment(c), grilla.ColAlignment(c),
                   c < grilla.FixedCols(), opciones.Sombreado, opciones.Bordes);
  }

  if (avance) avance->Titulo(TituloExportacion::Bordes);
  for (const BordeExportacion& b : opciones.BordesExportacion) {
    // A cell with a negative position is skipped. Row 0, column 2 becomes C1, which is still its
    // place because the titles come later.
    if (b.Fila < 0 || b.Columna < 0) continue;
    const RangoHoja r{b.Fila + 1, b.Columna + 1, b.Fila + 1, b.Columna + 1};
    if (b.ColorIndice != -1) h.Rellenar(r, ColorIndiceHoja(b.ColorIndice));
    if (b.Borde != 0) h.BordeAlrededor(r);
  }

  if (avance) avance->Titulo(TituloExportacion::Titulos);
  AgregarTitulos(h, TitulosNoVacios(opciones.Titulos));
  return true;
}

// ---- the template way ------------------------------------------------------------------------

namespace {

// One line of the data file: every value followed by a tab, then CR LF.
void Linea(std::string* s, const std::vector<std::string>& valores) {
  for (const std::string& v : valores) {
    *s += v;
    *s += '\t';
  }
  *s += "\r\n";
}

// Fills a one-value line with zeros up to the block's width: 5 over 3 columns gives 5, 0, 0. The
// minimum of one keeps v[0] valid for a width of 0 or less.
std::vector<std::string> PrimeroYCeros(const std::string& primero, int columnas) {
  std::vector<std::string> v(size_t(std::max(columnas, 1)), "0");
  v[0] = primero;
  return v;
}

std::string Entero(long long n) { return std::to_string(n); }
std::string Booleano(bool b) { return b ? "-1" : "0"; }

// A text on one line of the data file: tabs and line breaks would end its value or line.
std::string EnUnaLinea(QString t) {
  t.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
  return ACp1252(t);
}

// Inner quotes are removed so that the outer pair alone marks a text; the reader strips just that
// pair.
std::string Citado(const QString& texto) { return '"' + EnUnaLinea(SuprimirComillas(texto)) + '"'; }

}  // namespace

std::string DatosPlantilla(const Cuadricula& grilla, const ConfigImpresion& config, const QString& destino) {
  const int f1 = config.FilaInicial, f2 = config.FilaFinal;
  const int c1 = config.ColumnaInicial, c2 = config.ColumnaFinal;
  // Both ends count: columns 2 to 4 give k = 3, and column 2 becomes sheet column 1.
  const int k = c2 - c1 + 1;
  std::string s;
  // The position of a line is its meaning: target, rows, header rows, columns, shading, lines, two
  // lines of alignments, the repeat flag, the title count, the titles, then the rows.
  Linea(&s, PrimeroYCeros(Citado(destino), k));
  Linea(&s, PrimeroYCeros(Entero(f2 - f1 + 1), k));
  Linea(&s, PrimeroYCeros(Entero(grilla.FixedRows()), k));
  Linea(&s, PrimeroYCeros(Entero(k), k));
  Linea(&s, PrimeroYCeros(Booleano(config.Sombreado), k));
  Linea(&s, PrimeroYCeros(Booleano(config.Lineas), k));
  std::vector<std::string> fijas, normales;
  for (int c = c1; c <= c2; ++c) {
    fijas.push_back(Entero(grilla.FixedAlignment(c)));
    // The heading columns' alignment is settled here, since the file doesn't carry the number of
    // fixed columns.
    normales.push_back(Entero(c < grilla.FixedCols() ? grilla.FixedAlignment(c) : grilla.ColAlignment(c)));
  }
  Linea(&s, fijas);
  Linea(&s, normales);
  Linea(&s, PrimeroYCeros(Booleano(config.RepetirTitulos), k));
  const QStringList titulos = TitulosNoVacios(config.Titulos);
  Linea(&s, PrimeroYCeros(Entero(titulos.size()), k));
  for (const QString& t : titulos) Linea(&s, PrimeroYCeros(EnUnaLinea(t), k));
  for (int f = f1; f <= f2; ++f) {
    std::vector<std::string> valores;
    for (int c = c1; c <= c2; ++c) {
      const QString texto = grilla.TextMatrix(f, c);
      double v = 0;
      // In a text column 007 is written in quotes, which the reader keeps as text instead of
      // turning it into 7.
      if (!EsColumnaTexto(config.ColumnasTexto, c - c1 + 1) && LeerNumeroHoja(texto, &v))
        valores.push_back(TextoDeNumero(v));
      else
        valores.push_back(Citado(texto));
    }
    Linea(&s, valores);
  }
  return s;
}

namespace {

// The values of one line (the tab after the last one ends it).
QStringList Valores(const std::string& linea) {
  QStringList v = DeCp1252(linea).split(u'\t');
  // Each value ends in a tab, so the split leaves one empty piece at the end; only that one is
  // dropped.
  if (!v.isEmpty() && v.last().isEmpty()) v.removeLast();
  return v;
}

}  // namespace

bool LibroDesdeDatosPlantilla(const std::string& datos, LibroHoja* libro, QString* error) {
  std::vector<std::string> lineas;
  size_t inicio = 0;
  while (inicio < datos.size()) {
    size_t fin = datos.find('\n', inicio);
    if (fin == std::string::npos) fin = datos.size();
    std::string l = datos.substr(inicio, fin - inicio);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lineas.push_back(std::move(l));
    inicio = fin + 1;
  }
  auto fallar = [&](const QString& por) {
    if (error) *error = QStringLiteral("El archivo de datos de la hoja está dañado: ") + por;
    return false;
  };
  auto primero = [&](size_t i, bool* ok) {
    const QStringList v = Valores(lineas[i]);
    return v.isEmpty() ? (*ok = false, 0) : v[0].toInt(ok);
  };
  // primero indexes lineas without a check, so this test has to come before the figures are read.
  if (lineas.size() < 10) return fallar(QStringLiteral("faltan líneas de encabezado"));
  bool ok1, ok2, ok3, ok4, ok5, ok6;
  const int filas = primero(1, &ok1), fijas = primero(2, &ok2), columnas = primero(3, &ok3);
  const bool sombreado = primero(4, &ok4) != 0, bordes = primero(5, &ok5) != 0;
  const int nTitulos = primero(9, &ok6);
  // Ten fixed lines, the titles and the rows must all be there: 2 titles and 5 rows need 17 lines.
  // Further lines are ignored.
  if (!(ok1 && ok2 && ok3 && ok4 && ok5 && ok6) || filas < 0 || columnas < 1 || nTitulos < 0 ||
      lineas.size() < size_t(10 + nTitulos + filas))
    return fallar(QStringLiteral("sus cifras no concuerdan"));
  const QStringList alinFijas = Valores(lineas[6]), alineaciones = Valores(lineas[7]);
  // The styling loop indexes both lists once per column, so a short one is refused here, while the
  // workbook is still untouched.
  if (alinFijas.size() < columnas || alineaciones.size() < columnas)
    return fallar(QStringLiteral("faltan alineaciones"));

  HojaLibro& h = libro->Hojas() ? libro->Hoja(0) : libro->AgregarHoja();
  for (int f = 1; f <= filas; ++f) {
    // Row f follows the ten fixed lines and the titles: with 2 titles, row 1 is at index 12. A
    // short row leaves its last cells unwritten.
    const QStringList v = Valores(lineas[size_t(9 + nTitulos + f)]);
    for (int c = 1; c <= columnas && c <= v.size(); ++c) {
      const QString& t = v[c - 1];
      if (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"')) {
        h.Texto(f, c, t.mid(1, t.size() - 2));
        continue;
      }
      bool ok = false;
      const double n = t.toDouble(&ok);
      if (ok) h.Numero(f, c, n);
      else h.Texto(f, c, t);
    }
  }
  // The header count was only checked to be a number: 3 in a table of 2 rows becomes 2.
  const int fijasTabla = std::clamp(fijas, 0, filas);
  for (int c = 1; c <= columnas; ++c)
    EstilosColumna(h, c, 1, fijasTabla, filas, alinFijas[c - 1].toInt(), alineaciones[c - 1].toInt(), false,
                   sombreado, bordes);
  QStringList titulos;
  for (int i = 0; i < nTitulos; ++i) {
    const QStringList v = Valores(lineas[size_t(10 + i)]);
    titulos << (v.isEmpty() ? QString() : v[0]);
  }
  AgregarTitulos(h, titulos);
  return true;
}

QString ExtraerCarpetaRuta(const QString& ruta) {
  const int i = std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\'));
  return i < 0 ? QString() : ruta.left(i + 1);
}

QString SuprimirComillas(const QString& texto) {
  QString t = texto;
  return t.remove(u'"');
}

QString RutaLibroExportado(const QString& destino) {
  const QFileInfo fi(destino);
  if (fi.suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0) return destino;
  const QString nombre = fi.fileName();
  // The dot is searched in the file name alone, so one in a folder doesn't count: v1.2/informe.xls
  // loses its last 4 characters and becomes v1.2/informe.xlsx. A leading dot starts no extension:
  // .perfil gives .perfil.xlsx.
  const int punto = nombre.lastIndexOf(u'.');
  const QString base = punto > 0 ? destino.left(destino.size() - (nombre.size() - punto)) : destino;
  return base + QStringLiteral(".xlsx");
}

}  // namespace velmara
