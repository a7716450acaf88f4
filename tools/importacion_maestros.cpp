/*
 * Brings master records into the open store, either from a delimited text or from the same master
 * of another store. Both routes are driven by one table that gives, for each kind, its file,
 * record length, index and fields. Text passes through reading, splitting into a blank record and
 * a check of its numbers; a store's records are compared by code and identity fields. Both routes
 * read the source whole before they touch the target, and after each write they update the code
 * index and the highest code seen, because the next record is judged against them. The remaining
 * functions recognise a source, compose summaries and build the PUC file from its text.
 */
#include "tools/importacion_maestros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/estado_proceso.h"
#include "kernel/numeros.h"
#include "kernel/numeros_campo.h"
#include "kernel/numeros_texto.h"
#include "kernel/permisos.h"
#include "kernel/registros.h"
#include "kernel/textos.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/nombres_archivo.h"

namespace velmara {

namespace {

QString T(const char* s) { return QString::fromUtf8(s); }

// The initialisers are positional: after the index come the headings a text can fill, the fields
// copied from another store, the identity fields, the one field whose change updates a record, and
// the numeric fields. Fields are a 1-based start and a width. Path and index are pointers to
// members, resolved at each import, so they follow the store that is open then.
std::vector<TipoImportacion> ConstruirTipos() {
  std::vector<TipoImportacion> t(5);
  // Budgeted quantity and opening balances have headings but are not among the copied fields: a
  // text can set them, while an import from another store leaves them as they are in the target.
  t[0] = {1, T("Insumos"), T(" Insumos"), &TablaRutasAlmacen::RutaInsumos, T("ISU"), RegInsumo::Largo,
          ProcesoInsumos, &TablaIndicesAlmacen::IndiceInsumos,
          {{T(" Código "), {1, 9}}, {T(" Descripción "), {11, 90}}, {T(" Unidad "), {101, 6}},
           {T(" Grupo "), {107, 3}}, {T(" Clasificación "), {110, 8}}, {T(" Cant Presup "), {276, 12}},
           {T(" Precio Bruto"), {188, 10}}, {T(" Saldo Inicial"), {288, 12}},
           {T(" Valor Saldo Inicial"), {300, 12}}},
          {{1, 9}, {11, 90}, {101, 6}, {107, 3}, {110, 8}, {188, 10}},
          {{11, 90}, {101, 6}, {107, 3}},
          {188, 10},
          {{276, 12}, {188, 10}, {288, 12}, {300, 12}}};
  // The last two copied fields, at 256 and 266, have no heading, so only an import from another
  // store can bring them. No update field is given, so an employee already present is left
  // untouched.
  t[1] = {2, T("Empleados"), T(" Empleados"), &TablaRutasAlmacen::RutaEmpleados, T("EMP"), RegEmpleado::Largo,
          ProcesoEmpleados, &TablaIndicesAlmacen::IndiceEmpleados,
          {{T(" Código "), {1, 9}}, {T(" Nombres "), {11, 25}}, {T(" Apellidos "), {36, 25}},
           {T(" Cargo "), {61, 25}}, {T(" Cédula "), {86, 15}}, {T(" Dirección "), {101, 45}},
           {T(" Teléfono"), {146, 15}}, {T(" Celular "), {161, 15}}, {T(" Mail "), {176, 50}},
           {T(" Salario Ordinario "), {226, 12}}, {T(" Salario Extra "), {238, 12}},
           {T(" Jornada [H]"), {250, 6}}},
          {{1, 9}, {11, 25}, {36, 25}, {61, 25}, {86, 15}, {101, 45}, {146, 15}, {161, 15}, {176, 50},
           {226, 12}, {238, 12}, {250, 6}, {256, 10}, {266, 10}},
          {{11, 25}, {36, 25}, {86, 15}},
          {},
          {{226, 12}, {238, 12}, {250, 6}}};
  t[2] = {3, T("Proveedores"), T(" Proveedores"), &TablaRutasAlmacen::RutaProveedores, T("PRO"),
          RegProveedor::Largo, ProcesoProveedores, &TablaIndicesAlmacen::IndiceProveedores,
          {{T(" Código "), {1, 9}}, {T(" Empresa "), {11, 40}}, {T(" Nombres "), {51, 25}},
           {T(" Apellidos "), {76, 25}}, {T(" Dirección "), {101, 45}}, {T(" Teléfono "), {146, 15}},
           {T(" Celular "), {161, 15}}, {T(" NIT/RFC "), {176, 15}}, {T(" Email "), {191, 50}},
           {T(" Clasificación "), {251, 8}}},
          {{1, 9}, {11, 40}, {51, 25}, {76, 25}, {101, 45}, {146, 15}, {161, 15}, {176, 15}, {191, 50},
           {241, 9}, {251, 8}, {259, 160}},
          {{11, 40}, {176, 15}},
          {},
          {}};
  // Classification and the field at 137 are part of the identity: a centre with the same code and
  // description but another classification counts as a different centre.
  t[3] = {4, T("Centros de Costos"), T(" Centros de Costos"), &TablaRutasAlmacen::RutaCentros, T("CEN"),
          RegCentro::Largo, ProcesoCentros, &TablaIndicesAlmacen::IndiceCentros,
          {{T(" Código "), {1, 9}}, {T(" Descripción "), {11, 90}}, {T(" Unidad "), {101, 6}},
           {T(" Cantidad "), {107, 10}}, {T(" Clasificación "), {117, 8}}, {T(" Valor U "), {125, 12}},
           {T(" Cuenta S "), {137, 9}}},
          {{1, 9}, {11, 90}, {101, 6}, {117, 8}, {125, 12}, {137, 9}},
          {{11, 90}, {101, 6}, {117, 8}, {137, 9}},
          {125, 12},
          {{107, 10}, {125, 12}}};
  t[4] = {5, T("Cuentas de Salida"), T(" Cuentas de Salida"), &TablaRutasAlmacen::RutaCuentasSalida, T("CS"),
          RegCuentaSalida::Largo, ProcesoCuentasSalida, &TablaIndicesAlmacen::IndiceCuentasSalida,
          {{T(" Código "), {1, 9}}, {T(" Descripción "), {11, 90}}},
          {{1, 9}, {11, 90}},
          {{11, 90}},
          {},
          {}};
  // Exit accounts belong to no area: their window is open to every operator.
  t[0].Area = AreaInsumos;
  t[1].Area = AreaEmpleados;
  t[2].Area = AreaProveedores;
  t[3].Area = AreaCentros;
  return t;
}

// The code takes the same nine bytes in the five kinds, which lets both imports handle it without
// looking at the kind.
constexpr CampoRegistro kCodigo{1, 9};
constexpr unsigned long long kMaximoCodigo = 999999999ull;

// Removes blanks only, not tabs, and returns a view into the same text, which must stay alive
// while the result is used.
std::string_view Recortar(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A value as it is imported: trimmed and without enclosing double quotes, again while it
// starts and ends with one (a lone quote leaves nothing).
std::string_view ValorImportado(std::string_view v) {
  // Only enclosing quotes go; doubled quotes inside are not joined. The value "tubo 3""" becomes
  // tubo 3"", since it no longer starts with a quote after the first pass.
  v = Recortar(v);
  while (!v.empty() && v.front() == '"' && v.back() == '"') v = v.size() == 1 ? std::string_view() : Recortar(v.substr(1, v.size() - 2));
  return v;
}

// Start and width must both match, so a numeric field has to be written identically in the
// headings and in the numeric list.
bool EsCampoNumerico(const TipoImportacion& tipo, CampoRegistro campo) {
  return std::any_of(tipo.Numericos.begin(), tipo.Numericos.end(),
                     [&](CampoRegistro c) { return c.inicio == campo.inicio && c.largo == campo.largo; });
}

// Also true for an empty text.
bool TodoBlancos(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// The form in which two stores' fields are compared: case and surrounding blanks do not count, so
// "Arena" and "ARENA " are the same.
std::string Identidad(std::string_view reg, CampoRegistro c) { return MayusculasCp1252(LeerCampoRecortado(reg, c)); }

// Records written before a failure are not taken back, which is why the message says how many
// there were.
QString TextoFalloEscritura(const QString& ruta, const QString& motivo, int escritos) {
  return QStringLiteral("Ocurrió un error al grabar el archivo ") + QDir::toNativeSeparators(ruta) + u'\r' + motivo +
         QStringLiteral("\r\rSe importaron ") + QString::number(escritos) + QStringLiteral(" registros antes del error.");
}

QString TextoSinCodigos(int escritos) {
  return QStringLiteral("No quedan códigos numéricos libres de 9 dígitos: la importación se detuvo.\r\rSe importaron ") +
         QString::number(escritos) + QStringLiteral(" registros.");
}

}  // namespace

const TipoImportacion* TipoDeImportacion(int tipo) {
  // Built on the first call and kept until the program ends, so callers may hold the pointer. Type
  // 1 is entry 0; a number outside 1 to 5 gives nullptr.
  static const std::vector<TipoImportacion> kTipos = ConstruirTipos();
  return tipo >= 1 && tipo <= 5 ? &kTipos[size_t(tipo - 1)] : nullptr;
}

EstadoImportacionTexto& ImportacionTexto() {
  static EstadoImportacionTexto e;
  return e;
}

// Assigns over the same object, so references already taken from ImportacionTexto stay valid and
// see the reset state.
void ReiniciarImportacionTexto() { ImportacionTexto() = EstadoImportacionTexto{}; }

namespace {
// The variable exists for its initialiser, which registers the reset while static objects are
// being built.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Motor, "importacion_maestros", &ReiniciarImportacionTexto);
}  // namespace

namespace {

// A zip archive (an .xlsx is one) or an older binary workbook, by the first bytes.
bool FirmaLibroHoja(std::string_view b) {
  using namespace std::string_view_literals;
  return b.starts_with("PK\x03\x04"sv) || b.starts_with("PK\x05\x06"sv) || b.starts_with("PK\x07\x08"sv) ||
         b.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv);
}

// The five bytes Windows-1252 gives no character.
bool SinCaracterCp1252(unsigned char c) { return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D; }

// Text that a spreadsheet saves as "Unicode text": UTF-16 with its byte-order mark, or
// without one when every character is one the import could read (its other byte is 0,
// always on the same side) and the file holds whole characters.
bool EsTextoUtf16(std::string_view b) {
  using namespace std::string_view_literals;
  if (b.starts_with("\xFF\xFE"sv) || b.starts_with("\xFE\xFF"sv)) return true;
  // Without a mark, an empty file or an odd number of bytes cannot be whole two-byte characters.
  if (b.size() < 2 || b.size() % 2 != 0) return false;
  // Zeros are counted apart for even and odd offsets, because the side they fall on tells the byte
  // order.
  size_t ceroPar = 0, ceroImpar = 0;
  for (size_t i = 0; i < b.size(); ++i)
    if (b[i] == 0) ++(i % 2 == 0 ? ceroPar : ceroImpar);
  const size_t pares = b.size() / 2;
  // A, tab, B in little-endian order is 41 00 09 00 42 00: three pairs, three zeros at odd offsets
  // and none at even ones, so it is UTF-16. A text with one character above U+00FF breaks the
  // count and is left to the zero-byte check of the reader.
  return (ceroImpar == pares && ceroPar == 0) || (ceroPar == pares && ceroImpar == 0);
}

QString TextoNoEsTexto(const QString& ruta, bool libro) {
  const QString nombre = QStringLiteral("El archivo ") + QDir::toNativeSeparators(ruta);
  if (libro)
    return nombre + QStringLiteral(" no es un archivo de texto: es un libro de hoja de cálculo o un archivo "
                                   "comprimido.\r\rGuárdelo como texto delimitado por tabulaciones e impórtelo de "
                                   "nuevo.\r\rNo se importó ningún registro.");
  return nombre + QStringLiteral(" no es un archivo de texto: contiene caracteres que no son texto.\r\r"
                                 "No se importó ningún registro.");
}

QString TextoUtf16(const QString& ruta) {
  return QStringLiteral("El archivo ") + QDir::toNativeSeparators(ruta) +
         QStringLiteral(" es texto Unicode (UTF-16), que la importación no puede leer.\r\r"
                        "Guárdelo como texto delimitado por tabulaciones o como texto UTF-8 e impórtelo de "
                        "nuevo.\r\rNo se importó ningún registro.");
}

}  // namespace

// Judged by content whenever the file opens, so a plain text named .xls is not taken for a
// workbook. The extension decides only when the file cannot be opened.
bool EsLibroHojaCalculo(const QString& ruta) {
  QFile f(ResolverNombre(ruta));
  if (f.open(QIODevice::ReadOnly)) {
    // Eight bytes are enough, being the length of the longest signature compared.
    const QByteArray inicio = f.read(8);
    return FirmaLibroHoja(std::string_view(inicio.constData(), size_t(inicio.size())));
  }
  const QString ext = QFileInfo(ruta).suffix().toLower();
  return ext == QLatin1String("xlsx") || ext == QLatin1String("xlsm") || ext == QLatin1String("xls") ||
         ext == QLatin1String("ods");
}

// On failure the lines are left empty and the reason goes to `error`, which may be null. The
// checks run from the most specific to the most general: a workbook or a UTF-16 text usually holds
// zero bytes too, and would otherwise get the vaguer message about characters that are not text.
bool LeerTextoImportacion(const QString& ruta, std::vector<std::string>* lineas, QString* error) {
  lineas->clear();
  std::string bytes;
  if (!LeerArchivoCompleto(ResolverNombre(ruta), &bytes)) {
    if (error)
      *error = QStringLiteral("No fue posible leer el archivo ") + QDir::toNativeSeparators(ruta) +
               QStringLiteral("\r\rNo se importó ningún registro.");
    return false;
  }
  // Read as lines, a workbook or any other binary file would become records of junk.
  if (FirmaLibroHoja(bytes)) {
    if (error) *error = TextoNoEsTexto(ruta, true);
    return false;
  }
  // Lines of 8-bit text only: the user learns how to save the file so that it reads.
  if (EsTextoUtf16(bytes)) {
    if (error) *error = TextoUtf16(ruta);
    return false;
  }
  // `ajeno` is only noted here, not refused, because such a byte is normal inside UTF-8: "Á" is C3
  // 81, and 81 has no character in Windows-1252.
  bool ascii = true, ajeno = false;
  for (unsigned char c : bytes) {
    if (c == 0) {
      if (error) *error = TextoNoEsTexto(ruta, false);
      return false;
    }
    if (c >= 0x80) ascii = false;
    if (SinCaracterCp1252(c)) ajeno = true;
  }
  if (!ascii) {
    // The whole text is decoded in one call; stateless, so that a sequence cut at the end of the
    // file counts as an error instead of being held for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (!utf8.hasError()) {
      // Valid UTF-8 is brought to Windows-1252, the encoding of the records. Text that is not
      // valid UTF-8 is taken as Windows-1252 already, unless it holds a byte which that encoding
      // leaves without a character.
      bytes = ACp1252(texto);
    } else if (ajeno) {
      if (error) *error = TextoNoEsTexto(ruta, false);
      return false;
    }
  }
  // Splits at line feeds and drops one carriage return before each. "a", CR, LF, "b", LF gives two
  // lines, as the final line feed opens no third one. Empty lines in between are kept, so that a
  // position in the list is still the line number in the file.
  size_t desde = 0;
  while (desde < bytes.size()) {
    size_t fin = bytes.find('\n', desde);
    if (fin == std::string::npos) fin = bytes.size();
    size_t largo = fin - desde;
    if (largo > 0 && bytes[desde + largo - 1] == '\r') --largo;
    lineas->emplace_back(bytes, desde, largo);
    desde = fin + 1;
  }
  return true;
}

// Proposes the first mapping, in which heading k takes file column k. Only the first line is
// counted. With 9 headings, a line of 12 values gives 12 entries, the last three inactive; a line
// of 4 gives 9 active entries, of which the last five find no value when the file has no longer
// lines.
std::vector<ColumnaImportacion> ContarColumnasImportacion(const std::vector<std::string>& lineas, char separador,
                                                          int encabezados) {
  const int f = lineas.empty() ? 0 : int(DividirLinea(lineas.front(), separador).size());
  const int n = std::max(f, encabezados);
  std::vector<ColumnaImportacion> mapa(static_cast<size_t>(n));
  for (int k = 1; k <= n; ++k) mapa[size_t(k - 1)] = {k, k <= encabezados};
  return mapa;
}

// The first row holds the titles and up to `filas` lines follow. Inactive columns are shown as
// well, and enclosing quotes are kept, so the sample is nearer to the file's text than to the
// record that will be written.
std::vector<std::vector<std::string>> TablaMuestraImportacion(const std::vector<std::string>& lineas, char separador,
                                                               const std::vector<ColumnaImportacion>& mapa,
                                                               const TipoImportacion& tipo, int filas) {
  std::vector<std::vector<std::string>> t;
  std::vector<std::string> titulos;
  for (size_t k = 0; k < mapa.size(); ++k)
    titulos.push_back(k < tipo.Encabezados.size() ? ACp1252(tipo.Encabezados[k].Titulo) : std::string("????"));
  t.push_back(std::move(titulos));
  for (size_t i = 0; i < lineas.size() && int(i) < filas; ++i) {
    const std::vector<std::string> valores = DividirLinea(lineas[i], separador);
    std::vector<std::string> fila;
    for (const ColumnaImportacion& c : mapa) {
      // File columns count from 1; a column that this line does not have shows as a blank cell,
      // which keeps the rows of equal width.
      if (c.Archivo >= 1 && size_t(c.Archivo) <= valores.size())
        fila.push_back(' ' + std::string(Recortar(valores[size_t(c.Archivo - 1)])));
      else
        fila.push_back(" ");
    }
    t.push_back(std::move(fila));
  }
  return t;
}

// Entry k of the map fills heading k of the kind, taking the file column that the entry names.
// When `numerosCaben` comes back false the record still holds the unadjusted text and must not be
// written.
std::string RegistroDeLinea(std::string_view linea, char separador, const std::vector<ColumnaImportacion>& mapa,
                            const TipoImportacion& tipo, bool* numerosCaben) {
  if (numerosCaben) *numerosCaben = true;
  std::string reg = RegistroEnBlanco(tipo.Largo);
  // The line's values as views (no copy per value: a large file has many).
  thread_local std::vector<std::string_view> valores;
  // Clearing keeps the capacity for the next line. The views point into `linea` and mean nothing
  // after this call.
  valores.clear();
  // Quotes do not protect a separator. The value after the last separator is added too: "a;b;"
  // split at semicolons gives a, b and an empty value, and an empty line gives one empty value.
  for (size_t desde = 0;;) {
    const size_t fin = linea.find(separador, desde);
    valores.push_back(linea.substr(desde, fin == std::string_view::npos ? std::string_view::npos : fin - desde));
    if (fin == std::string_view::npos) break;
    desde = fin + 1;
  }
  for (size_t k = 0; k < mapa.size() && k < tipo.Encabezados.size(); ++k) {
    const ColumnaImportacion& c = mapa[k];
    // An inactive column, or one missing from a short line, leaves its field in blanks.
    if (!c.Activa || c.Archivo < 1 || size_t(c.Archivo) > valores.size()) continue;
    std::string_view v = ValorImportado(valores[size_t(c.Archivo - 1)]);
    const CampoRegistro campo = tipo.Encabezados[k].Campo;
    // A number loses decimals to fit its field, never a digit of its whole part.
    std::string ajustado;
    // Text that is not a number goes in as it is; LineaImportable finds it in the field afterwards
    // and turns the line away.
    if (EsCampoNumerico(tipo, campo) && EsTextoNumerico(v)) {
      if (!TextoNumeroParaCampo(v, campo.largo, &ajustado)) {
        if (numerosCaben) *numerosCaben = false;
      } else {
        // The view now points to `ajustado`, which is why that string is declared outside this
        // block: it has to live until the field is set.
        v = ajustado;
      }
    }
    FijarCampo(reg, campo, v);
    // Control characters become blanks, in the field only.
    const size_t desde = size_t(campo.inicio - 1);
    // The range ends with the value or with the field, whichever is shorter. For the field at 11
    // of width 90 and a value of 5 bytes, offsets 10 to 14 are looked at.
    const size_t hasta = std::min(reg.size(), desde + std::min(v.size(), size_t(campo.largo)));
    // The cast matters where char is signed: accented letters would compare as negative numbers
    // and be blanked together with the control characters.
    for (size_t i = desde; i < hasta; ++i)
      if (static_cast<unsigned char>(reg[i]) < 32) reg[i] = ' ';
  }
  return reg;
}

// A line without the separator is refused even if its text would fill a field. The numeric check
// also turns away a title line that puts words in a numeric column; suppliers and exit accounts
// have no numeric fields, so for them the separator is the only condition.
bool LineaImportable(std::string_view linea, char separador, std::string_view registro, const TipoImportacion& tipo) {
  if (linea.find(separador) == std::string_view::npos) return false;
  for (CampoRegistro c : tipo.Numericos) {
    const std::string_view v = LeerCampoRecortado(registro, c);
    // A blank numeric field is accepted, since a column may be absent or empty.
    if (!v.empty() && !EsTextoNumerico(v)) return false;
  }
  return true;
}

// Goes through the whole index once, so that afterwards each new code costs one addition and not a
// search.
SiguienteCodigoImportacion::SiguienteCodigoImportacion(const IndiceCodigos& indice) {
  for (NumeroRegistro n = 1; n <= indice.Capacidad(); ++n) Anotar(indice.Ranura(n));
}

// Only codes made wholly of digits count: "A12" is ignored, while "000000120" sets the highest to
// 120. Nothing is reserved by Dar, so a code handed out must be passed here once it is written, or
// the next call gives the same one.
void SiguienteCodigoImportacion::Anotar(std::string_view codigo) {
  codigo = Recortar(codigo);
  // The limit of nine digits also keeps the sum below from overflowing.
  if (codigo.empty() || codigo.size() > 9) return;
  unsigned long long v = 0;
  for (char c : codigo) {
    if (c < '0' || c > '9') return;
    v = v * 10 + unsigned(c - '0');
  }
  if (v > maximo_) maximo_ = v;
}

// One more than the highest code, so gaps left by lower codes are not filled. An empty result
// means that 999999999 is taken, and the callers stop there.
std::string SiguienteCodigoImportacion::Dar() const {
  if (maximo_ >= kMaximoCodigo) return {};
  std::string s = std::to_string(maximo_ + 1);
  // The check above keeps the number within nine digits, so the count of zeros cannot go below 0:
  // 121 takes six and becomes "000000121".
  return std::string(9 - s.size(), '0') + s;
}

// Mode 2 sends the present file to the trash and starts a new one; any other mode adds to it.
// Existing records are not rewritten: a line is appended, skipped as a duplicate or counted as
// omitted.
ResultadoImportacionMaestros ImportarTextoDelimitado(const TipoImportacion& tipo, int modo, const QString& archivo,
                                                     char separador, const std::vector<ColumnaImportacion>& mapa,
                                                     Progreso* avance) {
  ResultadoImportacionMaestros r;
  // The text is read whole before anything of the store changes.
  std::vector<std::string> lineas;
  if (!LeerTextoImportacion(archivo, &lineas, &r.Error)) {
    r.Correcto = false;
    return r;
  }
  const QString destino = ResolverNombre(RutasAlmacen().*tipo.Ruta);
  // Another user's file that this one may not read or write is not sent to the trash (where
  // its owner could not get it back) nor written.
  if (r.Error = NegativaReemplazo(destino); !r.Error.isEmpty()) {
    r.Correcto = false;
    return r;
  }
  // Done only after the text has been read and the target accepted, so that a bad source leaves
  // the store's file in place.
  if (modo == 2 && !EnviarAPapelera(destino)) {
    r.Correcto = false;  // the trash refused: the user was told, nothing changed
    return r;
  }
  // The file supplies the codes when the heading of the code is active.
  bool codigosDelArchivo = false;
  for (size_t k = 0; k < mapa.size() && k < tipo.Encabezados.size(); ++k)
    if (tipo.Encabezados[k].Campo.inicio == kCodigo.inicio && mapa[k].Activa) codigosDelArchivo = true;

  ArchivoRegistros f;
  if (!f.Abrir(destino, tipo.Largo, ArchivoRegistros::Crear)) {
    r.Correcto = false;
    r.Error = TextoFalloEscritura(destino, f.UltimoError(), 0);
    return r;
  }
  IndiceCodigos indice;
  // Loaded after the trash step, so that in mode 2 the old codes neither clash with the new ones
  // nor raise the next free code.
  IndiceCargar(false, destino, tipo.Largo, 1, 9, &indice);
  SiguienteCodigoImportacion siguiente(indice);
  int64_t n = f.NumRegistros();
  std::string guardado;
  AvancePorcentaje paso(avance);
  for (size_t i = 0; i < lineas.size(); ++i) {
    paso.Poner(int64_t(i), int64_t(lineas.size()));
    const std::string& linea = lineas[i];
    bool numerosCaben = true;
    std::string reg = RegistroDeLinea(linea, separador, mapa, tipo, &numerosCaben);
    // A line that leaves the record empty is passed over without counting as omitted.
    if (TodoBlancos(reg)) continue;
    if (!numerosCaben || !LineaImportable(linea, separador, reg, tipo)) {
      // The count is compared before it is raised, so the line number, counted from 1, is stored
      // for the first omission only.
      if (r.Omitidas++ == 0) r.PrimeraOmitida = int(i + 1);
      continue;
    }
    // The code of the file is kept only when it is present and not yet in the index. A taken code
    // with an identical record is a duplicate; with any other content the line is given a new
    // code. Importing the same file again therefore adds such a line once more, since its own code
    // still belongs to the other record.
    bool nuevo = true;
    const std::string_view codigo = LeerCampo(reg, kCodigo);
    if (codigosDelArchivo && !TodoBlancos(codigo)) {
      const NumeroRegistro rr = IndiceBuscarCodigo(indice, codigo, 0);
      if (rr > 0) {
        // The whole record is compared byte by byte, so a difference in a single field makes it a
        // different record.
        if (f.Leer(rr, &guardado) && guardado == reg) continue;  // the same record: a duplicate
      } else {
        nuevo = false;
      }
    }
    if (nuevo) {
      const std::string c = siguiente.Dar();
      if (c.empty()) {
        r.Correcto = false;
        r.Error = TextoSinCodigos(r.Escritos);
        // Leaves the loop and not the function, so the file is still closed and the records
        // already written are reported.
        break;
      }
      FijarCampo(reg, kCodigo, c);
    }
    if (!f.Escribir(n + 1, reg)) {
      r.Correcto = false;
      r.Error = TextoFalloEscritura(destino, f.UltimoError(), r.Escritos);
      break;
    }
    // Raised only after a successful write, so the next record follows the last one really stored.
    ++n;
    ++r.Escritos;
    // Without these two steps a code repeated further down the same text would not be found, and
    // the next automatic code could repeat one just written.
    IndiceGrabarCodigo(&indice, NumeroRegistro(n), LeerCampo(reg, kCodigo));
    siguiente.Anotar(LeerCampo(reg, kCodigo));
  }
  f.Cerrar();
  if (r.Correcto) paso.Poner(1, 1);
  return r;
}

// `base` comes without extension. `leida` must not be null; it is false when the header is
// missing, unreadable or without lines, and the text is then empty.
QString VersionAlmacenOrigen(const QString& base, bool* leida) {
  std::vector<std::string> lineas;
  const QString cao = ResolverNombre(base + QStringLiteral(".CAO"));
  *leida = ExisteArchivo(cao) && LeerLineasTexto(cao, &lineas) && !lineas.empty();
  return *leida ? DeCp1252(lineas.front()) : QString();
}

QString TextoImportarAlmacenAbierto() {
  return QStringLiteral("No es posible importar desde el almacén que está abierto.");
}

// Compared as numbers, not as text. A line without the prefix, or whose remainder is not a number,
// does not count as later. The current version must carry the same prefix, since the same count of
// characters is cut from it.
bool VersionPosteriorAlmacen(const QString& linea) {
  const QString prefijo = QStringLiteral("VELMARA ");
  if (!linea.startsWith(prefijo)) return false;
  bool leida = false;
  const double version = linea.mid(prefijo.size()).trimmed().toDouble(&leida);
  return leida && version > QString::fromLatin1(VersionActualCabecera).mid(prefijo.size()).toDouble();
}

namespace {

// The temporary name stands in while the current one is empty; if both are empty, no store is
// taken as open.
QString AlmacenAbierto() {
  return Almacen().AlmacenActual.isEmpty() ? Almacen().AlmacenTemporal : Almacen().AlmacenActual;
}

}  // namespace

bool OrigenEsAlmacenAbierto(const QString& origen) {
  const QString abierto = AlmacenAbierto();
  if (abierto.isEmpty()) return false;
  // Compares the paths as text, so it works even when the files do not exist.
  if (QFileInfo(origen).absoluteFilePath() == QFileInfo(abierto).absoluteFilePath()) return true;
  // The same header reached by another name (a link, another spelling of the folder).
  const QFileInfo a(ResolverNombre(origen + QStringLiteral(".CAO"))), b(ResolverNombre(abierto + QStringLiteral(".CAO")));
  // Both must exist because the canonical path of a missing file is empty, and two missing headers
  // would then pass for the same one.
  return a.exists() && b.exists() && a.canonicalFilePath() == b.canonicalFilePath();
}

// Each source record has one of four outcomes: appended with its own code when that is free,
// skipped when the same element is already there unchanged, written over the stored one when only
// its update field differs, or appended with a new code when the code belongs to a different
// element.
ResultadoImportacionMaestros ImportarDesdeAlmacen(const TipoImportacion& tipo, int modo, const QString& origen,
                                                  Progreso* avance) {
  ResultadoImportacionMaestros r;
  const QString destino = ResolverNombre(RutasAlmacen().*tipo.Ruta);
  const QString fuente = ResolverNombre(origen + u'.' + tipo.Extension);
  // The open store would be read while it is written (or sent to the trash first).
  const QFileInfo a(fuente), b(destino);
  if ((a.exists() && b.exists() && a.canonicalFilePath() == b.canonicalFilePath()) || OrigenEsAlmacenAbierto(origen)) {
    r.Correcto = false;
    r.Error = TextoImportarAlmacenAbierto();
    return r;
  }
  if (!ExisteArchivo(fuente)) {
    r.Correcto = false;
    r.Error = QStringLiteral("El almacén ") + QDir::toNativeSeparators(origen) + QStringLiteral("\rno tiene el archivo de ") +
              tipo.Nombre + QStringLiteral(".\r\rNo se importó ningún registro.");
    return r;
  }
  std::string origenBytes;
  if (!LeerArchivoCompleto(fuente, &origenBytes)) {
    r.Correcto = false;
    r.Error = QStringLiteral("No fue posible leer el archivo ") + QDir::toNativeSeparators(fuente) +
              QStringLiteral("\r\rNo se importó ningún registro.");
    return r;
  }
  // A damaged source is refused whole, before the target is touched.
  if (const QString dano = DanoArchivoRegistros(origenBytes, tipo.Largo); !dano.isEmpty()) {
    r.Correcto = false;
    r.Error = QStringLiteral("El archivo ") + QDir::toNativeSeparators(fuente) + QStringLiteral("\restá dañado: ") + dano +
              QStringLiteral(".\r\rNo se importó ningún registro.");
    return r;
  }
  if (r.Error = NegativaReemplazo(destino); !r.Error.isEmpty()) {
    r.Correcto = false;
    return r;
  }
  if (modo == 2 && !EnviarAPapelera(destino)) {
    r.Correcto = false;
    return r;
  }
  // The store's own index is worked on, by reference, so it has to be brought in line with the
  // file on each way out from here.
  IndiceCodigos& indice = IndicesAlmacen().*tipo.Indice;
  ArchivoRegistros f;
  if (!f.Abrir(destino, tipo.Largo, ArchivoRegistros::Crear)) {
    // The old file may already be in the trash, so the index is reloaded even though the open
    // failed; otherwise it would go on naming records that are gone.
    IndiceCargar(false, destino, tipo.Largo, 1, 9, &indice);
    r.Correcto = false;
    r.Error = TextoFalloEscritura(destino, f.UltimoError(), 0);
    return r;
  }
  IndiceCargar(false, destino, tipo.Largo, 1, 9, &indice);
  SiguienteCodigoImportacion siguiente(indice);
  int64_t n = f.NumRegistros();
  const size_t L = size_t(tipo.Largo);
  std::string guardado;
  AvancePorcentaje paso(avance);
  for (size_t desde = 0; desde + L <= origenBytes.size(); desde += L) {
    paso.Poner(int64_t(desde / L), int64_t(origenBytes.size() / L));
    const std::string_view src(origenBytes.data() + desde, L);
    std::string codigo(LeerCampo(src, kCodigo));
    // Looked up in the index as it stands now, so a code repeated inside the source meets the
    // record written a moment earlier.
    const NumeroRegistro rr = IndiceBuscarCodigo(indice, codigo, 0);
    int64_t posicion = 0;
    std::string reg;
    if (rr > 0 && f.Leer(rr, &guardado)) {
      bool igual = true;
      // The identity fields must all agree for the two records to be the same element; for an
      // insumo these are description, unit and group.
      for (CampoRegistro c : tipo.Identidad)
        if (Identidad(src, c) != Identidad(guardado, c)) igual = false;
      if (igual) {
        // The update field is compared as text too. An insumo priced 1200 in the store and 1350 in
        // the source goes on to be updated; with equal prices, or in a kind without an update
        // field, nothing is written.
        if (tipo.Actualizado.largo == 0 || Identidad(src, tipo.Actualizado) == Identidad(guardado, tipo.Actualizado))
          continue;
        posicion = rr;
        // Starting from the stored record keeps the fields that are not copied, such as an
        // insumo's opening balance.
        reg = guardado;
      } else {
        codigo = siguiente.Dar();
        if (codigo.empty()) {
          r.Correcto = false;
          r.Error = TextoSinCodigos(r.Escritos);
          break;
        }
      }
    }
    // Zero means that no stored record is being updated, so the record goes after the last one.
    if (posicion == 0) {
      posicion = n + 1;
      reg = RegistroEnBlanco(tipo.Largo);
    }
    for (CampoRegistro c : tipo.Copiados) FijarCampo(reg, c, LeerCampo(src, c));
    // Must follow the copy: the code is among the copied fields, and the source's code would
    // otherwise replace a newly assigned one.
    FijarCampo(reg, kCodigo, codigo);
    if (!f.Escribir(posicion, reg)) {
      r.Correcto = false;
      r.Error = TextoFalloEscritura(destino, f.UltimoError(), r.Escritos);
      break;
    }
    // An update in place leaves the last record number as it was.
    if (posicion > n) n = posicion;
    ++r.Escritos;
    IndiceGrabarCodigo(&indice, NumeroRegistro(posicion), codigo);
    siguiente.Anotar(codigo);
  }
  f.Cerrar();
  if (r.Correcto) paso.Poner(1, 1);
  // Done after the close, and also when an error ended the loop, because the records written until
  // then are in both the file and the index.
  indice.AnotarHuella(destino);
  return r;
}

QString TituloResumenAlmacen() {
  return Almacen().AlmacenActual.isEmpty() ? Almacen().AlmacenTemporal : Almacen().AlmacenActual;
}

// The short form reports insumos, centres and exit accounts after an import; the complete one adds
// the header's data and the other files. Counts come from file sizes, so no record is read.
QString TextoResumenAlmacen(bool completo) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  auto linea = [](const QString& ruta, int largo, const char* texto) {
    const QFileInfo fi(ResolverNombre(ruta));
    // A missing file counts as 0 records, and a last record cut short is not counted.
    const qint64 n = fi.isFile() ? fi.size() / largo : 0;
    return QString::number(n) + QString::fromUtf8(texto) + u'\r';
  };
  QString t;
  if (!completo) {
    t = QStringLiteral("La importación se realizó exitosamente\r\r");
    t += linea(r.RutaInsumos, RegInsumo::Largo, " Insumos ");
    t += linea(r.RutaCentros, RegCentro::Largo, " Centros ");
    t += linea(r.RutaCuentasSalida, RegCuentaSalida::Largo, " Cuentas de Salida ") + u'\r';
    return t;
  }
  const DatosCabecera& h = CabeceraAlmacen();
  t = QStringLiteral("Obra:  ") + h.NombreObra + QStringLiteral("\rPropietario:  ") + h.PropietarioObra +
      QStringLiteral("\rContratista:  ") + h.NombreContratista + QStringLiteral("\r\r");
  t += linea(r.RutaInsumos, RegInsumo::Largo, " Insumos ");
  t += linea(r.RutaEmpleados, RegEmpleado::Largo, " Empleados ");
  t += linea(r.RutaProveedores, RegProveedor::Largo, " Proveedores/Contratistas ");
  t += linea(r.RutaCentros, RegCentro::Largo, " Centros ");
  t += linea(r.RutaContratos, RegContrato::Largo, " Contratos ");
  t += linea(r.RutaCuentasEntrada, RegCuentaEntrada::Largo, " Cuentas de Entrada ");
  t += linea(r.RutaCuentasSalida, RegCuentaSalida::Largo, " Cuentas de Salida ") + u'\r';
  t += linea(r.RutaCotizaciones, RegCotizacion::Largo, " Cotizaciones ") + u'\r';
  t += linea(r.RutaSolicitudes, RegDocumento::Largo, " Solicitudes de Insumos ");
  t += linea(r.RutaOrdenes, RegDocumento::Largo, " Ordenes de Compra");
  t += linea(r.RutaEntradas, RegDocumento::Largo, " Entradas de Almacén");
  t += linea(r.RutaSalidas, RegDocumento::Largo, " Salidas  de Almacén");
  t += linea(r.RutaTraslados, RegDocumento::Largo, " Traslados de Insumos");
  t += linea(r.RutaIngresos, RegDocumento::Largo, " Ingresos de Insumos") + u'\r';
  t += linea(r.RutaPagosMO, RegPago::Largo, " Pagos de Mano de Obra");
  t += linea(r.RutaPagosGenerales, RegPago::Largo, " Pagos Generales") + u'\r';
  t += QStringLiteral(" Revisión: ") + QString::fromLatin1(VersionActualCabecera) + u'\r';
  return t;
}

// Returns the number of records written, or -1 with the reason in `error`, which may be null. Each
// line gives one record, even an empty line, and records written before a failure stay in the
// file.
int CargarPucDesdeTexto(QString* error) {
  const QString texto = CarpetaPrograma() + QStringLiteral("PUC.TXT");
  const QString puc = ResolverNombre(CarpetaPrograma() + QStringLiteral("PUC.DAT"));
  std::vector<std::string> lineas;
  if (!LeerLineasTexto(ResolverNombre(texto), &lineas)) {
    if (error) *error = QStringLiteral("No fue posible leer el archivo ") + QDir::toNativeSeparators(texto);
    return -1;
  }
  ArchivoRegistros f;
  if (!f.Abrir(puc, RegCuentaPuc::Largo, ArchivoRegistros::Crear)) {
    if (error) *error = f.UltimoError();
    return -1;
  }
  int k = 0;
  for (const std::string& l : lineas) {
    std::string reg = RegistroEnBlanco(RegCuentaPuc::Largo);
    const size_t tab = l.find('\t');
    const std::string_view linea(l);
    // Without a tab the whole line is taken as the code, because a length of npos reaches to the
    // end.
    FijarCampo(reg, {1, 9}, Recortar(linea.substr(0, tab)));
    // The check is needed because npos + 1 wraps to 0, and the whole line would then be written as
    // the description too.
    if (tab != std::string::npos) FijarCampo(reg, {11, 100}, Recortar(linea.substr(tab + 1)));
    // Offset 110 is byte 111, the first one after the description, which fills bytes 11 to 110.
    reg[110] = '\n';
    if (!f.Escribir(k + 1, reg)) {
      if (error) *error = f.UltimoError();
      return -1;
    }
    ++k;
  }
  return k;
}

}  // namespace velmara
