/*
 * Rewrites the fixed-length record files of an older store, version by version, up to the 1.83
 * layouts. ConvertirDesde finds the first step in an ordered chain and runs it and those after it.
 * A step relies on the record lengths and byte positions its predecessors left, so the order is
 * part of the format. Many steps lengthen the records, move fields through a position map, then
 * fill in what the new version needs from other files. They share a path table and a context
 * holding the progress window, the starting version and the rebuild mark. The first failure ends
 * the chain and undoes nothing.
 */
#include "tools/conversion_pasos.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/archivos.h"
#include "kernel/disenos.h"
#include "kernel/indice.h"
#include "kernel/maestros_otro_almacen.h"
#include "kernel/numeros.h"
#include "platform/cp1252.h"

namespace velmara {

// Only joins names: base "x" gives "x.CAO", "x.ISU" and so on, without looking at the disk.
// ConvertirArchivosAlmacen passes the base of its work group, which is what keeps the steps away
// from the store's own files. An extension here must match the one under which the file was taken
// into the group, or the step would look for a name that is not there.
TablaRutasAlmacen RutasConversion(const QString& base) {
  TablaRutasAlmacen t;
  auto r = [&base](const char* ext) { return base + u'.' + QLatin1String(ext); };
  t.RutaPrincipal = r("CAO");
  t.RutaInsumos = r("ISU");
  t.RutaEmpleados = r("EMP");
  t.RutaProveedores = r("PRO");
  t.RutaCentros = r("CEN");
  t.RutaContratos = r("CON");
  t.RutaCuentasEntrada = r("CE");
  t.RutaCuentasSalida = r("CS");
  t.RutaCotizaciones = r("COT");
  t.RutaPrefijos = r("PFJ");
  t.RutaFirmas = r("FIR");
  t.RutaSolicitudes = r("SOL");
  t.RutaOrdenes = r("ODC");
  t.RutaIngresos = r("ING");
  t.RutaEntradas = r("EDA");
  t.RutaSalidas = r("SDA");
  t.RutaTraslados = r("TRA");
  t.RutaPagosMO = r("PMO");
  t.RutaPagosGenerales = r("PGR");
  t.RutaPlantillasInsumos = r("PLI");
  t.RutaPlantillasObra = r("PLO");
  t.RutaPermisosAlmacen = r("ATZ");
  t.RutaActasManoObra = r("AMO");
  t.RutaActasGenerales = r("AGR");
  t.RutaFrentes = r("FRC");
  t.RutaClasesInsumos = r("CLN");
  t.RutaUnidadesInsumos = r("UNN");
  t.RutaClasesCentros = r("CLC");
  t.RutaCopiaRecursosItems = r("CDI");
  t.RutaImputaciones = r("IPD");
  return t;
}

namespace {

// ---- Small record helpers ----------------------------------------------------------

std::string_view Campo(std::string_view registro, int inicio, int ancho) {
  // Positions count from 1, as in the field maps. A start outside the record gives an empty view,
  // and a field that runs past the end is cut by substr, so a short record can't be read beyond
  // its bytes. The view is valid only as long as the record's buffer.
  if (inicio < 1 || size_t(inicio - 1) >= registro.size()) return {};
  return registro.substr(size_t(inicio - 1), size_t(ancho));
}

// NUL bytes count as blanks at both ends, so a field never filled in reads as empty whether it
// holds spaces or zeros. The result is a view into the same bytes, not a copy.
std::string_view Recortado(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\0')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.remove_suffix(1);
  return t;
}

// The text left-aligned in the field, blank-padded or cut to its width.
void Poner(char* registro, int inicio, int ancho, std::string_view texto) {
  // The caller must make sure the field lies inside the record, since no length is known here. The
  // text must not overlap the field it is written to, because memcpy does not allow it.
  char* p = registro + inicio - 1;
  const size_t n = std::min(texto.size(), size_t(ancho));
  std::memcpy(p, texto.data(), n);
  std::memset(p + n, ' ', size_t(ancho) - n);
}

// A value of a payment or contract concept becomes negative: "1500" gives "1500-", a
// percentage "10%" gives "-10%" (a trailing sign after "%" would read as 0), a value that
// already begins with "-" stays. The text is written from the field's first byte over as
// many bytes as it has; the rest of the field keeps its bytes.
void NegarConcepto(char* registro, int inicio, int ancho) {
  const std::string_view valor = Recortado(std::string_view(registro + inicio - 1, size_t(ancho)));
  if (valor.empty() || valor.front() == '-') return;
  // The new text is built in a string of its own because valor is a view of the very bytes the
  // copy below overwrites.
  std::string nuevo = valor.back() == '%' ? "-" + std::string(valor) : std::string(valor) + "-";
  // A text longer than the field is cut: a 12-character value with its trailing sign needs 13
  // bytes, which is why the 1.50 maps widen the values before this runs.
  std::memcpy(registro + inicio - 1, nuevo.data(), std::min(nuevo.size(), size_t(ancho)));
}

std::string Blancos(size_t n) { return std::string(n, ' '); }

// ---- The step frame ------------------------------------------------------------------

class Marco {
 public:
  // Lives for the whole of a step, so the wait cursor and the record-by-record progress end with
  // it on each way out, early failures included. The context's progreso must not be null: the
  // titles use it unchecked.
  explicit Marco(ContextoConversion& c) : c_(c), registros_(c.progreso) {}
  void Titulo(const char* titulo) { c_.progreso->Mostrar(QStringLiteral("VELMARA"), QString::fromUtf8(titulo)); }
  // The closing title, the bar full, the window closed, the store marked for a rebuild.
  ResultadoConversion Fin(const char* titulo) {
    // Meant as the step's last act on success. A step that fails returns before reaching it, so
    // the window stays open and ConvertirDesde closes it.
    Titulo(titulo);
    c_.progreso->Paso(100);
    c_.progreso->Cerrar();
    c_.AlmacenModificado = -1;
    return {};
  }

 private:
  // A reference, so the rebuild mark set in Fin reaches the caller's context; the context must
  // outlive the step.
  ContextoConversion& c_;
  PunteroEspera espera_;
  AvanceRegistrosConversion registros_;  // the bar moves inside each file too
};

// The same operation on several files in order, up to the first failure.
template <typename F>
ResultadoConversion Cada(std::initializer_list<const QString*> archivos, F&& f) {
  // Files handled before the failing one stay converted. That does no harm to the store because
  // the steps run on the work group, which replaces the store's files only after the whole chain
  // succeeds.
  for (const QString* a : archivos)
    if (ResultadoConversion r = f(*a); !r) return r;
  return {};
}

// Changes the record length only. The maps applied afterwards still read the old positions, but in
// records that already have the new length, so both lengths passed to Reorganizar are then the new
// one.
ResultadoConversion Alargar(std::initializer_list<const QString*> archivos, int viejo, int nuevo) {
  return Cada(archivos, [&](const QString& a) { return CambiarLongitudRegistros(a, viejo, nuevo); });
}

// Moves fields by one map in several files that share a layout. viejo is the length the records
// have now, nuevo the length they get; they are equal when Alargar has already run.
ResultadoConversion Reorganizar(std::initializer_list<const QString*> archivos, const MapaCampos& mapa, int viejo,
                                int nuevo) {
  return Cada(archivos, [&](const QString& a) { return ReorganizarCamposArchivo(a, mapa, viejo, nuevo); });
}

// Each record rewritten in place of itself by `cambiar` (its length kept).
template <typename F>
ResultadoConversion Recorrer(const QString& ruta, int largo, F&& cambiar) {
  // The new record starts as a full copy, so cambiar touches only the bytes it means to change. It
  // gets a bare pointer and must keep within largo bytes itself.
  return RehacerRegistros(ruta, largo, largo, [&](std::string_view viejo, char* nuevo) {
    std::memcpy(nuevo, viejo.data(), viejo.size());
    cambiar(nuevo);
  });
}

ResultadoConversion Borrar(const QString& ruta) {
  // A file that is already absent counts as deleted, so stores that never had it convert as well.
  if (!QFileInfo::exists(ruta) || QFile::remove(ruta)) return {};
  return FalloConversion(ruta, QStringLiteral("no se pudo borrar"));
}

// A plain copy that replaces the target, when the source exists.
ResultadoConversion CopiarSiExiste(const QString& origen, const QString& destino) {
  // Without a source the target is left as it is, and that is a success, not a failure.
  if (!QFileInfo::exists(origen)) return {};
  return CopiarArchivoEntero(origen, destino);
}

// The code index of a record file (key 1/9).
IndiceCodigos Indice(const QString& ruta, int largo) {
  // The number found for a code is its record's place in the file, counted from 1, and 0 means not
  // found; the steps use it to reach data they gathered in file order.
  IndiceCodigos i;
  IndiceCargar(false, ruta, largo, 1, 9, &i);
  return i;
}

// ---- The field maps, as the layouts of each version give them ------------------------

// Documents 1.01 to 1.20.
const MapaCampos& MapaDocumentos120() {
  // Header positions count from 1, positions within a line from 0. The last row reads: 20 lines of
  // 40 bytes from byte 89 become 20 lines of 40 bytes from byte 400. So the second line's field at
  // offset 28 goes from byte 157 to byte 468. The fields at 41 to 88 move to 100 to 147 to free
  // the room that the ones from 1090 and 1100 take.
  static const MapaCampos m = ArmarMapa(
      {Igual(1, 9), Igual(11, 9), Igual(21, 9), Igual(31, 10), Mover(1090, 9, 41, 9), Mover(1100, 5, 61, 5),
       Mover(41, 12, 100, 12), Mover(53, 12, 112, 12), Mover(65, 12, 124, 12), Mover(77, 12, 136, 12),
       Mover(889, 200, 148, 200), Mover(1089, 1, 348, 1), Mover(1105, 1, 66, 1)},
      {{20, 40, 89, 40, 400, {Igual(0, 9), Igual(10, 6), Igual(16, 12), Igual(28, 12)}}});
  return m;
}

// Payments 1.01 to 1.20.
const MapaCampos& MapaPagos120() {
  // Everything from byte 51 on shifts by ten, lines included (560 to 570), which opens bytes 51 to
  // 60; the next map reads a 9-byte field there.
  static const MapaCampos m = ArmarMapa(
      {Igual(1, 9), Igual(11, 9), Igual(21, 9), Igual(31, 10), Igual(41, 9), Mover(51, 12, 61, 12),
       Mover(63, 25, 73, 25), Mover(88, 12, 98, 12), Mover(100, 25, 110, 25), Mover(125, 12, 135, 12),
       Mover(137, 25, 147, 25), Mover(162, 12, 172, 12), Mover(174, 25, 184, 25), Mover(199, 12, 209, 12),
       Mover(211, 25, 221, 25), Mover(236, 12, 246, 12), Mover(248, 12, 258, 12), Mover(260, 200, 270, 200)},
      {{18, 40, 560, 40, 570, {Igual(0, 9), Igual(10, 6), Igual(16, 12), Igual(28, 12)}}});
  return m;
}

// The 14 header fields of the documents from 1.21 to 1.31.
MapaCampos CabeceraDocumentos130() {
  // Shared by the 1.30 and 1.31 maps, which differ only in the lines, so a change here affects
  // both.
  return {Igual(1, 9),   Igual(11, 9),  Igual(21, 9),   Igual(31, 10),  Igual(41, 9),    Igual(51, 9),
          Igual(61, 5),  Igual(66, 1),  Igual(100, 12), Igual(112, 12), Igual(124, 12), Igual(136, 12),
          Igual(148, 200), Igual(348, 1)};
}

// The 17 payment header fields unchanged from 1.21 to 1.40.
MapaCampos CabeceraPagos130() {
  // Shared by the 1.30 and 1.40 maps, which add their own moves from byte 258 on. Returned by
  // value because each caller appends to its copy.
  return {Igual(1, 9),    Igual(11, 9),   Igual(21, 9),   Igual(31, 10),  Igual(41, 9),   Igual(51, 9),
          Igual(61, 12),  Igual(73, 25),  Igual(98, 12),  Igual(110, 25), Igual(135, 12), Igual(147, 25),
          Igual(172, 12), Igual(184, 25), Igual(209, 12), Igual(221, 25), Igual(246, 12)};
}

const MapaCampos& MapaPagos130() {
  static const MapaCampos m = [] {
    MapaCampos c = CabeceraPagos130();
    // The entry without a source stands for the new 12-byte field at 258; the two old fields from
    // there on move 12 bytes up to make room for it.
    c.insert(c.end(), {CampoMapa{0, 0, 258, 12}, Mover(258, 12, 270, 12), Mover(270, 200, 282, 200)});
    return ArmarMapa(c, {{18, 40, 570, 44, 570,
                          {Igual(0, 9), Mover(10, 6, 10, 10), Mover(16, 12, 20, 12), Mover(28, 12, 32, 12)}}});
  }();
  return m;
}

const MapaCampos& MapaDocumentos130() {
  // A line grows from 40 to 44 bytes because its second field widens from 6 to 10, pushing the two
  // after it up by 4. Twenty lines of 44 from byte 400 end at 1279, inside the 1380-byte record.
  static const MapaCampos m = ArmarMapa(
      CabeceraDocumentos130(),
      {{20, 40, 400, 44, 400, {Igual(0, 9), Mover(10, 6, 10, 10), Mover(16, 12, 20, 12), Mover(28, 12, 32, 12)}}});
  return m;
}

const MapaCampos& MapaDocumentos131() {
  // The line's fields keep their offsets; only the distance between lines grows, from 44 to 54.
  // The second line therefore starts at 454 instead of 444.
  static const MapaCampos m = ArmarMapa(
      CabeceraDocumentos130(), {{20, 44, 400, 54, 400, {Igual(0, 9), Igual(10, 10), Igual(20, 12), Igual(32, 12)}}});
  return m;
}

// Documents 1.31 to 1.40; goods exits take the fourth line field as the line's centre.
MapaCampos MapaDocumentos140(bool salidas) {
  // The header fields at 112 and 124 change places. In the lines, both variants give the same
  // layout: a field at 32 and a value at 44. An exit's fourth field holds the centre that
  // ConvertirA120 put there, so it stays at 32 and narrows to 9 bytes; in the other documents it
  // moves to 44.
  return ArmarMapa({Igual(1, 111), Mover(112, 12, 124, 12), Mover(124, 12, 112, 12), Igual(136, 12), Igual(148, 200),
                    Igual(348, 1), Igual(349, 9)},
                   {{20, 54, 400, 56, 400,
                     {Igual(0, 9), Igual(10, 10), Igual(20, 12), salidas ? Mover(32, 12, 32, 9) : Mover(32, 12, 44, 12)}}});
}

const MapaCampos& MapaPagos140() {
  static const MapaCampos m = [] {
    MapaCampos c = CabeceraPagos130();
    // Fields from 258 move up by 111 bytes, room for three more pairs of a 25-byte name and a
    // 12-byte value, which the 1.50 map reads at 258, 295 and 332. Lines grow from 44 to 134 bytes
    // to take a 90-byte description at offset 10, which ConvertirA140 fills in.
    c.insert(c.end(), {Mover(258, 12, 369, 12), Mover(270, 12, 381, 12), Mover(282, 200, 393, 200)});
    return ArmarMapa(c, {{18, 44, 570, 134, 600,
                          {Igual(0, 9), Mover(10, 10, 100, 10), Mover(20, 12, 110, 12), Mover(32, 12, 122, 12)}}});
  }();
  return m;
}

const MapaCampos& MapaContratos140() {
  // Runs on records already lengthened to 13574 bytes, so targets beyond 600 would be valid too.
  // The value lands at 75, where ConvertirA140 reads it afterwards to create the contract's line.
  static const MapaCampos m = {Igual(1, 9),          Mover(11, 9, 31, 9),    Mover(21, 20, 11, 20),
                               Mover(41, 200, 408, 200), Mover(241, 12, 75, 12), Mover(253, 10, 41, 10),
                               Mover(283, 12, 384, 12),  Mover(495, 12, 51, 12), Mover(507, 12, 63, 12)};
  return m;
}

// The line of payments and contracts from 1.40 on.
std::vector<CampoMapa> CamposLinea134() {
  // Offsets count from 0 within a 134-byte line: code, description and three amounts.
  // ConvertirA140 writes the same layout by hand for contracts, at 610, 620, 710, 720 and 732.
  return {Igual(0, 9), Igual(10, 90), Igual(100, 10), Igual(110, 12), Igual(122, 12)};
}

const MapaCampos& MapaPagos150() {
  // Values widen from 12 to 13 bytes to hold a sign, so each pair pushes the following ones one
  // byte further: the second value stays at 135, the third goes from 172 to 173, the last from 357
  // to 363. The first value is the exception, since the name after it stays at 110.
  static const MapaCampos m = ArmarMapa(
      {Igual(1, 9),           Igual(11, 9),           Igual(21, 9),           Igual(31, 10),
       Igual(41, 9),          Igual(51, 9),           Igual(61, 12),          Igual(73, 25),
       Mover(98, 12, 98, 13), Igual(110, 25),         Mover(135, 12, 135, 13), Mover(147, 25, 148, 25),
       Mover(172, 12, 173, 13), Mover(184, 25, 186, 25), Mover(209, 12, 211, 13), Mover(221, 25, 224, 25),
       Mover(246, 12, 249, 13), Mover(258, 25, 262, 25), Mover(283, 12, 287, 13), Mover(295, 25, 300, 25),
       Mover(320, 12, 325, 13), Mover(332, 25, 338, 25), Mover(357, 12, 363, 13), Mover(369, 12, 376, 12),
       Mover(381, 12, 388, 12), Mover(393, 200, 400, 200)},
      {{96, 134, 600, 134, 1010, CamposLinea134()}});
  return m;
}

const MapaCampos& MapaContratos150() {
  // Here the name after the first value does move, from 124 to 125, so all eight values have a
  // full 13 bytes and stand 38 bytes apart, from 112 to 378. The long text at the end grows from
  // 200 to 600 bytes, up to byte 1014, and the 96 lines start at 1020.
  static const MapaCampos m = ArmarMapa(
      {Igual(1, 9),             Igual(11, 20),            Igual(31, 9),             Igual(41, 10),
       Igual(51, 12),           Igual(63, 12),            Igual(75, 12),            Igual(87, 25),
       Mover(112, 12, 112, 13), Mover(124, 25, 125, 25), Mover(149, 12, 150, 13), Mover(161, 25, 163, 25),
       Mover(187, 12, 188, 13), Mover(199, 25, 201, 25), Mover(224, 12, 226, 13), Mover(236, 25, 239, 25),
       Mover(261, 12, 264, 13), Mover(273, 25, 277, 25), Mover(298, 12, 302, 13), Mover(310, 25, 315, 25),
       Mover(335, 12, 340, 13), Mover(347, 25, 353, 25), Mover(372, 12, 378, 13), Mover(384, 12, 391, 12),
       Mover(396, 12, 403, 12), Mover(408, 200, 415, 600)},
      {{96, 134, 610, 134, 1020, CamposLinea134()}});
  return m;
}

const MapaCampos& MapaProveedores160() {
  // Fields from 191 on move up by 50 bytes, leaving 191 to 240 free. The last one then ends at
  // 430, beyond the old 420-byte record, so the file must be lengthened first.
  static const MapaCampos m = {Igual(1, 9),    Igual(11, 40),  Igual(51, 25),  Igual(76, 25),
                               Igual(101, 45), Igual(146, 15), Igual(161, 15), Igual(176, 15),
                               Mover(191, 9, 241, 9), Mover(201, 8, 251, 8), Mover(209, 160, 259, 160),
                               Mover(369, 12, 419, 12)};
  return m;
}

const MapaCampos& MapaDocumentos160() {
  // The byte at 2124, the last of the old record, becomes the last of the new one. Its old place
  // now falls within the lines, which grow from 56 to 100 bytes and reach byte 3299.
  static const MapaCampos m =
      ArmarMapa({Igual(1, 359), Mover(2124, 1, 3400, 1)},
                {{29, 56, 400, 100, 400, {Igual(0, 9), Igual(10, 10), Igual(20, 12), Igual(32, 12), Igual(44, 12)}}});
  return m;
}

const MapaCampos& MapaEmpleados161() {
  // Opens 62 bytes from 176 to 237, which the 1.62 map reads as two fields of 50 and 12.
  static const MapaCampos m = {Igual(1, 9),    Igual(11, 25),  Igual(36, 25),  Igual(61, 25),
                               Igual(86, 15),  Igual(101, 45), Igual(146, 15), Igual(161, 15),
                               Mover(176, 10, 238, 10), Mover(186, 10, 248, 10)};
  return m;
}

const MapaCampos& MapaDocumentos161() {
  // The text at 148 grows by 400 bytes, and what follows moves up by the same 400. The 100-byte
  // field at 3680 begins inside the last line's span (3600 to 3699), but after that line's last
  // field, which ends at 3665. A new line field beyond offset 79 would run into it.
  static const MapaCampos m = ArmarMapa(
      {Igual(1, 147), Mover(148, 200, 148, 600), Mover(348, 1, 748, 1), Mover(349, 9, 749, 9), Mover(360, 1, 760, 1),
       Mover(361, 1, 761, 1), Mover(362, 3, 762, 3), Mover(3280, 100, 3680, 100), Mover(3380, 9, 3780, 9),
       Mover(3390, 1, 3790, 1)},
      {{29, 100, 400, 100, 800,
        {Igual(0, 9), Igual(10, 10), Igual(20, 12), Igual(32, 12), Igual(44, 12), Igual(56, 10)}}});
  return m;
}

const MapaCampos& MapaPagos161() {
  // Opens 12 bytes at 388 and brings the lines to 1020, where contracts have had them since 1.50.
  // From here on both kinds of record are 14014 bytes with lines in the same place, which lets one
  // map serve both at 1.80. 12864 is 96 lines of 134 bytes.
  static const MapaCampos m = {Igual(1, 387),          Mover(388, 12, 400, 12),      Mover(400, 600, 412, 600),
                               Mover(1001, 1, 1012, 1), Mover(1002, 1, 1013, 1),     Mover(1010, 12864, 1020, 12864),
                               Mover(13974, 1, 14014, 1)};
  return m;
}

const MapaCampos& MapaEmpleados162() {
  // Opens 18 bytes from 238 to 255 by moving the last two fields up; the record length stays at
  // 400.
  static const MapaCampos m = {Igual(1, 9),    Igual(11, 25),  Igual(36, 25),  Igual(61, 25),
                               Igual(86, 15),  Igual(101, 45), Igual(146, 15), Igual(161, 15),
                               Igual(176, 50), Igual(226, 12), Mover(238, 10, 256, 10), Mover(248, 10, 266, 10)};
  return m;
}

// Contracts and payments to 1.80: from a 1.63 store, 4336-byte records with 24 lines from
// 1020 (contracts also with retention and dates at 4250); from an older store, 14014-byte
// records with 96 lines from 1020 and the mark in the last byte.
const MapaCampos& MapaContratos180Desde163() {
  // Moving the lines from 1020 to 1050 opens 30 bytes, and the 28 from 4250 go into them, ending
  // at 1047. 3216 is 24 lines of 134 bytes.
  static const MapaCampos m = {Igual(1, 1019), Mover(1020, 3216, 1050, 3216), Mover(4250, 28, 1020, 28)};
  return m;
}
const MapaCampos& MapaPagos180Desde163() {
  static const MapaCampos m = {Igual(1, 1019), Mover(1020, 3216, 1050, 3216)};
  return m;
}
const MapaCampos& Mapa180Anterior() {
  // Source and target records are both 14014 bytes, so the last byte keeps its place while the
  // lines move up by 30. They then end at 13913, well short of it.
  static const MapaCampos m = {Igual(1, 1019), Mover(1020, 12864, 1050, 12864), Igual(14014, 1)};
  return m;
}

const MapaCampos& MapaDocumentos183() {
  // The new 100 bytes go in just before the last byte, which moves from 3800 to 3900 so that it
  // remains the last.
  static const MapaCampos m = {Igual(1, 3799), Mover(3800, 1, 3900, 1)};
  return m;
}

// Texts the steps write into the records they create.
constexpr const char* kContratoGenerado =
    "Contrato generado automáticamente por VELMARA al convertir almacén versión anterior, con código, fecha, "
    "contratista y valor equivalente al del Pago asociado.";
constexpr const char* kCuentaCreada = "CUENTA CREADA PARA CONTRATOS AL CONVERTIR A VERSION 1.40";
constexpr const char* kItemCreado = "ITEM CREADO PARA CONTRATOS AL CONVERTIR A VERSION 1.40";

// A file of contracts or payments must hold whole records of the length the step reads.
ResultadoConversion ComprobarRegistrosEnteros(const QString& ruta, int largo) {
  const QFileInfo fi(ruta);
  // A missing or empty file passes. With 14014-byte records, 28028 bytes pass as two records,
  // while 28030 leave a remainder of 2 and fail. Only the size is tested, not the contents.
  if (!fi.exists() || fi.size() % largo == 0) return {};
  return FalloConversion(ruta, QStringLiteral("El archivo no tiene registros completos de %1 caracteres (%2 caracteres).")
                                   .arg(largo)
                                   .arg(fi.size()));
}

}  // namespace

// ---- The steps -------------------------------------------------------------------------

ResultadoConversion ConvertirA101(const TablaRutasAlmacen& t, ContextoConversion& c) {
  Marco m(c);
  const auto docs = {&t.RutaSolicitudes, &t.RutaOrdenes, &t.RutaEntradas, &t.RutaSalidas};
  m.Titulo("Conviertiendo Documentos Versión 1.00");
  // The four kinds share one layout. The list is an initializer_list of pointers into t, so it
  // must not outlive this function.
  if (auto r = Alargar(docs, 1099, 1129); !r) return r;
  m.Titulo("Conviertiendo Actas Versión 1.00");
  // The old last byte would go to 14014/2, outside the 1290-byte record: it is dropped.
  static const MapaCampos actas = {Igual(1, 40),          Mover(41, 12, 51, 12),   Mover(65, 12, 88, 12),
                                   Mover(77, 12, 248, 12), Mover(89, 800, 560, 3840), Mover(1099, 2, 14014, 2)};
  // Goes from 1099 to 1290 bytes in a single pass, so the map reads the old record directly. The
  // files remain the actas' own; the payment files come from them in the next step.
  if (auto r = Reorganizar({&t.RutaActasGenerales, &t.RutaActasManoObra}, actas, 1099, 1290); !r) return r;
  return m.Fin("Fin de la conversión a v1.01");
}

ResultadoConversion ConvertirA120(const TablaRutasAlmacen& t, ContextoConversion& c) {
  Marco m(c);
  const auto docs = {&t.RutaSolicitudes, &t.RutaOrdenes, &t.RutaEntradas, &t.RutaSalidas};
  const auto pagos = {&t.RutaPagosGenerales, &t.RutaPagosMO};
  m.Titulo("Conviertiendo Documentos Versión 1.01");
  if (auto r = Alargar(docs, 1129, 1300); !r) return r;
  // The payment files start as copies of the actas and are the only ones carried forward from
  // here. The copies must come before the lengthening below, which works on the payment files. An
  // existing payment file is replaced, but only when there is an actas file.
  if (auto r = CopiarSiExiste(t.RutaActasGenerales, t.RutaPagosGenerales); !r) return r;
  if (auto r = CopiarSiExiste(t.RutaActasManoObra, t.RutaPagosMO); !r) return r;
  m.Titulo("Conviertiendo Actas Versión 1.01");
  if (auto r = Alargar(pagos, 1290, 1390); !r) return r;
  m.Titulo("Actualizando Documentos Versión 1.01");
  if (auto r = Reorganizar(docs, MapaDocumentos120(), 1300, 1300); !r) return r;
  // The cost centre of a whole exit goes into each of its lines.
  if (auto r = Recorrer(t.RutaSalidas, 1300,
                        [](char* reg) {
                          // Copied out first because the header field is blanked once the lines
                          // have it.
                          const std::string centro(reg + 20, 9);
                          for (int k = 0; k < 20; ++k) {
                            // Lines start at byte 400, hence 399 from the pointer: k = 0 is byte
                            // 400, k = 1 is byte 440. Lines without a code are unused and stay
                            // untouched.
                            char* linea = reg + 399 + 40 * k;
                            if (Recortado(std::string_view(linea, 9)).empty()) continue;
                            Poner(linea, 29, 12, centro);
                          }
                          // From now on the centre lives only in the lines; later maps carry it
                          // from offset 28 to 32, where the 1.40 layout keeps it.
                          std::memset(reg + 20, ' ', 9);
                        });
      !r)
    return r;
  m.Titulo("Actualizando Actas Versión 1.01");
  if (auto r = Reorganizar(pagos, MapaPagos120(), 1390, 1390); !r) return r;
  return m.Fin("Fin de la conversión a v1.20");
}

ResultadoConversion ConvertirA121(const TablaRutasAlmacen& t, ContextoConversion& c) {
  Marco m(c);
  m.Titulo("Conviertiendo Insumos Versión 1.20");
  // Unlike most steps, this one lengthens and remaps in one pass, from 320 to 400 bytes. Only the
  // 2-byte field at 318 changes place, to 398; the order of the other entries does not matter.
  static const MapaCampos insumos = {
      Igual(1, 9),    Igual(11, 90),  Igual(101, 6),  Igual(107, 3),  Igual(110, 8),  Igual(118, 9),
      Igual(312, 4),  Igual(276, 12), Igual(288, 12), Igual(300, 12), Igual(128, 12), Igual(140, 12),
      Igual(152, 12), Igual(164, 12), Igual(176, 12), Igual(188, 10), Igual(198, 10), Igual(208, 10),
      Igual(220, 12), Igual(232, 12), Igual(264, 12), Mover(318, 2, 398, 2)};
  if (auto r = ReorganizarCamposArchivo(t.RutaInsumos, insumos, 320, 400); !r) return r;
  return m.Fin("Fin de la conversión a v1.21");
}

ResultadoConversion ConvertirA130(const TablaRutasAlmacen& t, ContextoConversion& c) {
  Marco m(c);
  const auto docs = {&t.RutaSolicitudes, &t.RutaOrdenes, &t.RutaEntradas, &t.RutaSalidas};
  const auto pagos = {&t.RutaPagosGenerales, &t.RutaPagosMO};
  m.Titulo("Conviertiendo Documentos Versión 1.21");
  if (auto r = Alargar(docs, 1300, 1380); !r) return r;
  m.Titulo("Conviertiendo Pagos Versión 1.21");
  if (auto r = Alargar(pagos, 1390, 1390); !r) return r;
  m.Titulo("Actualizando Pagos Versión 1.21");
  if (auto r = Reorganizar(pagos, MapaPagos130(), 1390, 1390); !r) return r;
  // One contract for each payment code not in the contracts yet, shared by all its
  // payments of both kinds. A blank code gets none.
  {
    if (auto r = AnexarAlArchivo(t.RutaContratos, {}); !r) return r;  // created when missing
    IndiceCodigos indice = Indice(t.RutaContratos, 600);
    // The count of records already in the file, so the next contract's record number is this plus
    // one. generados counts only the new ones and numbers them from 000000001.
    int64_t contratos = QFileInfo(t.RutaContratos).size() / 600;
    int64_t generados = 0;
    std::string nuevos;
    const std::string comentario = ACp1252(QString::fromUtf8(kContratoGenerado));
    for (const QString* pago : pagos) {
      ResultadoConversion r = RecorrerRegistros(*pago, 1390, [&](int64_t, std::string_view reg) {
        const std::string codigo(Recortado(Campo(reg, 21, 9)));
        // Codes created in this run are found here too, because each is entered in the index at
        // once. With 12 contracts on file and payments coded A, A, B, the first A creates record
        // 13, the second finds it, and B creates record 14.
        if (codigo.empty() || IndiceBuscarCodigo(indice, codigo) != 0) return true;
        ++generados;
        ++contratos;
        std::string k = Blancos(600);
        char numero[16];
        std::snprintf(numero, sizeof numero, "%09lld", static_cast<long long>(generados));
        Poner(k.data(), 1, 9, codigo);
        Poner(k.data(), 11, 9, codigo);
        Poner(k.data(), 21, 20, numero);
        Poner(k.data(), 41, 200, comentario);
        nuevos += k;
        // The record is not in the file yet. The number is the one it will have, since nuevos is
        // appended in this same order after both payment files are read.
        IndiceGrabarCodigo(&indice, NumeroRegistro(contratos), codigo);
        return true;
      });
      if (!r) return r;
    }
    if (!nuevos.empty())
      if (auto r = AnexarAlArchivo(t.RutaContratos, nuevos); !r) return r;
  }
  m.Titulo("Actualizando Documentos Versión 1.21");
  if (auto r = Reorganizar(docs, MapaDocumentos130(), 1380, 1380); !r) return r;
  return m.Fin("Fin de la conversión a v1.30");
}

ResultadoConversion ConvertirA131(const TablaRutasAlmacen& t, ContextoConversion& c) {
  Marco m(c);
  const auto docs = {&t.RutaSolicitudes, &t.RutaOrdenes, &t.RutaEntradas, &t.RutaSalidas};
  m.Titulo("Conviertiendo Documentos Versión 1.30");
  // Makes room for the 54-byte lines: twenty of them from 400 end at 1479, past the old 1380
  // bytes.
  if (auto r = Alargar(docs, 1380, 1580); !r) return r;
  m.Titulo("Conviertiendo Pagos Versión 1.30");
  if (auto r = Alargar({&t.RutaPagosGenerales, &t.RutaPagosMO}, 1390, 1462); !r) return r;
  m.Titulo("Actualizando Documentos Versión 1.30");
  if (auto r = Reorganizar(docs, MapaDocumentos131(), 1580, 1580); !r) return r;
  return m.Fin("Fin de la conversión a v1.31");
}

ResultadoConversion ConvertirA140(const TablaRutasAlmacen& t, ContextoConversion& c) {
  Marco m(c);
  const auto pagos = {&t.RutaPagosGenerales, &t.RutaPagosMO};
  m.Titulo("Conviertiendo Documentos Versión 1.31");
  // The lengths must grow before the maps below run, because the new lines reach far beyond the
  // old records: in payments, 96 lines of 134 bytes from 600 end at 13463.
  if (auto r = Alargar({&t.RutaSolicitudes, &t.RutaOrdenes, &t.RutaEntradas, &t.RutaSalidas}, 1580, 2124); !r)
    return r;
  m.Titulo("Conviertiendo Pagos Versión 1.31");
  if (auto r = Alargar(pagos, 1462, 13564); !r) return r;
  m.Titulo("Conviertiendo Contratos Versión 1.31");
  if (auto r = CambiarLongitudRegistros(t.RutaContratos, 600, 13574); !r) return r;
  m.Titulo("Actualizando Documentos Versión 1.31");
  if (auto r = Reorganizar({&t.RutaSolicitudes, &t.RutaOrdenes, &t.RutaEntradas}, MapaDocumentos140(false), 2124,
                           2124);
      !r)
    return r;
  if (auto r = ReorganizarCamposArchivo(t.RutaSalidas, MapaDocumentos140(true), 2124, 2124); !r) return r;
  m.Titulo("Actualizando Pagos Versión 1.31");
  if (auto r = Reorganizar(pagos, MapaPagos140(), 13564, 13564); !r) return r;
  // Each payment line takes the description of its cost centre.
  IndiceCodigos centros = Indice(t.RutaCentros, 200);
  std::vector<std::string> descripciones;  // by record number of the centres' file
  if (auto r = RecorrerRegistros(t.RutaCentros, 200,
                                 [&](int64_t, std::string_view reg) {
                                   // Each record adds an entry, even a blank one, so that record n
                                   // is at position n - 1. Skipping any would give later centres
                                   // the wrong description.
                                   descripciones.emplace_back(Recortado(Campo(reg, 11, 90)));
                                   return true;
                                 });
      !r)
    return r;
  for (const QString* pago : {&t.RutaPagosMO, &t.RutaPagosGenerales}) {
    if (auto r = Recorrer(*pago, 13564,
                          [&](char* reg) {
                            for (int k = 0; k < 96; ++k) {
                              // Runs after the map, on the new layout: k = 0 is byte 600, k = 1 is
                              // byte 734. Of the 96 lines only the first 18 can come from the old
                              // record; the rest are passed over as blank.
                              char* linea = reg + 599 + 134 * k;
                              const std::string codigo(Recortado(std::string_view(linea, 9)));
                              if (codigo.empty()) continue;
                              const NumeroRegistro n = IndiceBuscarCodigo(centros, codigo);
                              // A code with no centre leaves the line's description as it was;
                              // that is not an error.
                              if (n > 0 && size_t(n) <= descripciones.size())
                                Poner(linea, 11, 90, descripciones[size_t(n - 1)]);
                            }
                          });
        !r)
      return r;
  }
  m.Titulo("Actualizando Contratos Versión 1.31");
  if (auto r = ReorganizarCamposArchivo(t.RutaContratos, MapaContratos140(), 13574, 13574); !r) return r;
  // A new exit account and a new cost centre that carry the contracts' whole value.
  const std::string cuenta = ObtenerSiguienteCodigo(Indice(t.RutaCuentasSalida, 160));
  // Uses the index loaded before the new centre is appended, so the code is free among the
  // existing centres.
  const std::string centro = ObtenerSiguienteCodigo(centros);
  // Both codes are tested before either record is written, so the new centre never refers to an
  // account that could not be created.
  if (cuenta.empty() || centro.empty())
    return FalloConversion(cuenta.empty() ? t.RutaCuentasSalida : t.RutaCentros,
                           QStringLiteral("No queda un código libre para el registro que crea la conversión."));
  {
    std::string k = Blancos(160);
    Poner(k.data(), 1, 9, cuenta);
    Poner(k.data(), 11, 90, kCuentaCreada);
    if (auto r = AnexarAlArchivo(t.RutaCuentasSalida, k); !r) return r;
    std::string e = Blancos(200);
    Poner(e.data(), 1, 9, centro);
    Poner(e.data(), 11, 90, kItemCreado);
    Poner(e.data(), 101, 6, "PESOS");
    Poner(e.data(), 125, 12, "1.00");
    // Ties the new centre to the account just created, so the account's code must be known first.
    Poner(e.data(), 137, 9, cuenta);
    if (auto r = AnexarAlArchivo(t.RutaCentros, e); !r) return r;
  }
  if (auto r = Recorrer(t.RutaContratos, 13574,
                        [&](char* reg) {
                          // Read at byte 75, where the map above put the value, so this pass must
                          // follow it. Every contract gets one line against the same centre: a
                          // value of 5000 is written as 5000 at 710, with 1.00 at 720 and 0 at
                          // 732.
                          const double total = ConvertirEnNumero(std::string_view(reg + 74, 12));
                          Poner(reg, 610, 9, centro);
                          Poner(reg, 620, 90, kItemCreado);
                          Poner(reg, 710, 10, TextoDeNumero(total));
                          Poner(reg, 720, 12, "1.00");
                          Poner(reg, 732, 12, "0");
                        });
      !r)
    return r;
  // Deleting the work copy is how a step drops a file of the store: ConvertirArchivosAlmacen finds
  // it gone and removes the store's file if its extension is among the removable ones.
  if (auto r = Borrar(t.RutaFrentes); !r) return r;
  if (auto r = Borrar(t.RutaClasesInsumos); !r) return r;
  return m.Fin("Fin de la conversión a v1.40");
}

ResultadoConversion ConvertirA150(const TablaRutasAlmacen& t, ContextoConversion& c) {
  Marco m(c);
  const auto pagos = {&t.RutaPagosGenerales, &t.RutaPagosMO};
  m.Titulo("Conviertiendo Pagos Versión 1.40");
  // Needed before the map: the lines move to 1010 and end at 13873, beyond the old 13564 bytes.
  if (auto r = Alargar(pagos, 13564, 13974); !r) return r;
  m.Titulo("Conviertiendo Contratos Versión 1.40");
  if (auto r = CambiarLongitudRegistros(t.RutaContratos, 13574, 14014); !r) return r;
  m.Titulo("Actualizando Pagos Versión 1.40");
  if (auto r = Reorganizar(pagos, MapaPagos150(), 13974, 13974); !r) return r;
  // The first value kept its 12 bytes: the map's 13th (byte 110) is the first letter of
  // the second concept's name, which the sign must not overwrite nor end on.
  static const CampoRegistro kConceptosPago[] = {{98, 12},  {135, 13}, {173, 13}, {211, 13},
                                                 {249, 13}, {287, 13}, {325, 13}, {363, 13}};
  if (auto r = Cada(pagos,
                    [](const QString& a) {
                      return Recorrer(a, 13974, [](char* reg) {
                        for (CampoRegistro c : kConceptosPago) NegarConcepto(reg, c.inicio, c.largo);
                      });
                    });
      !r)
    return r;
  m.Titulo("Actualizando Contratos Versión 1.40");
  // Positions after the map, so the signs go in only once the values have moved and widened.
  // Running this on the old layout would write into the names.
  static const int kConceptosContrato[] = {112, 150, 188, 226, 264, 302, 340, 378};
  if (auto r = ReorganizarCamposArchivo(t.RutaContratos, MapaContratos150(), 14014, 14014); !r) return r;
  if (auto r = Recorrer(t.RutaContratos, 14014,
                        [](char* reg) {
                          for (int inicio : kConceptosContrato) NegarConcepto(reg, inicio, 13);
                        });
      !r)
    return r;
  if (auto r = Borrar(t.RutaFrentes); !r) return r;
  if (auto r = Borrar(t.RutaClasesInsumos); !r) return r;
  return m.Fin("Fin de la conversión a v1.50");
}

ResultadoConversion ConvertirA160(const TablaRutasAlmacen& t, ContextoConversion& c) {
  Marco m(c);
  const auto docs = {&t.RutaSolicitudes, &t.RutaOrdenes, &t.RutaEntradas,
                     &t.RutaSalidas,     &t.RutaTraslados, &t.RutaIngresos};
  m.Titulo("Conviertiendo Centros Versión 1.50");
  // Centres only get longer; no map follows, so their fields keep their positions.
  if (auto r = CambiarLongitudRegistros(t.RutaCentros, 200, 300); !r) return r;
  m.Titulo("Conviertiendo Documentos Versión 1.50");
  // Transfers and incomes join here for the first time; earlier steps do not touch them, and they
  // are read as 2124-byte records like the rest.
  if (auto r = Alargar(docs, 2124, 3400); !r) return r;
  if (auto r = CambiarLongitudRegistros(t.RutaProveedores, 420, 500); !r) return r;
  m.Titulo("Actualizando Insumos Versión 1.50");
  if (auto r = ReorganizarCamposArchivo(t.RutaProveedores, MapaProveedores160(), 500, 500); !r) return r;
  m.Titulo("Actualizando Documentos Versión 1.50");
  if (auto r = Reorganizar(docs, MapaDocumentos160(), 3400, 3400); !r) return r;
  m.Titulo("Revisión Contratos Versión 1.50");
  // A contract paid by a labour payment is a labour contract.
  const IndiceCodigos contratos = Indice(t.RutaContratos, 14014);
  // Indexed by record number, which starts at 1, hence the extra place; position 0 is unused.
  std::vector<char> deManoObra(size_t(contratos.Capacidad()) + 1, 0);
  bool alguno = false;
  // Only the labour payments are read, at the 13974 bytes they have until 1.61. The contract code
  // is at byte 21, the same field from which ConvertirA130 created contracts.
  if (auto r = RecorrerRegistros(t.RutaPagosMO, 13974,
                                 [&](int64_t, std::string_view reg) {
                                   const std::string codigo(Recortado(Campo(reg, 21, 9)));
                                   if (codigo.empty()) return true;
                                   const NumeroRegistro n = IndiceBuscarCodigo(contratos, codigo);
                                   if (n > 0 && size_t(n) < deManoObra.size()) deManoObra[size_t(n)] = alguno = true;
                                   return true;
                                 });
      !r)
    return r;
  // Without a match the contracts file is not rewritten at all.
  if (alguno) {
    int64_t n = 0;
    if (auto r = Recorrer(t.RutaContratos, 14014,
                          [&](char* reg) {
                            // Counts records in file order from 1, which matches the numbers the
                            // index gave.
                            ++n;
                            // This is byte 1016, in the gap between the long text, which ends at
                            // 1014, and the first line at 1020.
                            if (size_t(n) < deManoObra.size() && deManoObra[size_t(n)]) reg[1015] = 'X';
                          });
        !r)
      return r;
  }
  return m.Fin("Fin de la conversión a v1.60");
}

ResultadoConversion ConvertirA161(const TablaRutasAlmacen& t, ContextoConversion& c) {
  Marco m(c);
  const auto docs = {&t.RutaSolicitudes, &t.RutaOrdenes, &t.RutaEntradas,
                     &t.RutaSalidas,     &t.RutaTraslados, &t.RutaIngresos};
  const auto pagos = {&t.RutaPagosGenerales, &t.RutaPagosMO};
  m.Titulo("Conviertiendo Empleados Versión 1.60");
  if (auto r = CambiarLongitudRegistros(t.RutaEmpleados, 250, 400); !r) return r;
  m.Titulo("Conviertiendo Documentos Versión 1.60");
  if (auto r = Alargar(docs, 3400, 3800); !r) return r;
  // Payments grow by 40 bytes to the contracts' length; ConvertirA180 depends on both being 14014
  // for stores that came through here.
  if (auto r = Alargar(pagos, 13974, 14014); !r) return r;
  m.Titulo("Actualizando Empleados Versión 1.60");
  if (auto r = ReorganizarCamposArchivo(t.RutaEmpleados, MapaEmpleados161(), 400, 400); !r) return r;
  m.Titulo("Actualizando Documentos Versión 1.60");
  if (auto r = Reorganizar(docs, MapaDocumentos161(), 3800, 3800); !r) return r;
  m.Titulo("Actualizando Pagos Versión 1.60");
  if (auto r = Reorganizar(pagos, MapaPagos161(), 14014, 14014); !r) return r;
  return m.Fin("Fin de la conversión a v1.61");
}

ResultadoConversion ConvertirA162(const TablaRutasAlmacen& t, ContextoConversion& c) {
  Marco m(c);
  m.Titulo("Actualizando Empleados Versión 1.61");
  // Reads the layout ConvertirA161 left, in records that already have 400 bytes, so nothing is
  // lengthened.
  if (auto r = ReorganizarCamposArchivo(t.RutaEmpleados, MapaEmpleados162(), 400, 400); !r) return r;
  return m.Fin("Fin de la conversión a v1.62");
}

// No record changes between these versions; the step only marks the store for a rebuild, without
// titles or progress.
ResultadoConversion ConvertirA163(const TablaRutasAlmacen&, ContextoConversion& c) {
  const PunteroEspera espera;
  c.AlmacenModificado = -1;
  return {};
}

ResultadoConversion ConvertirA180(const TablaRutasAlmacen& t, ContextoConversion& c) {
  Marco m(c);
  // This is the version the store had when the conversion began, not the one it has reached. A
  // 1.62 store passes through ConvertirA163 too, but its records are still 14014 bytes, so it must
  // not take the 1.63 branch.
  const bool desde163 = c.VersionInicial == QLatin1String("VELMARA 1.63");
  const int largo = desde163 ? 4336 : 14014;
  // Records of another length would be cut apart: the conversion stops before any change.
  for (const QString* a : {&t.RutaContratos, &t.RutaPagosGenerales, &t.RutaPagosMO})
    if (auto r = ComprobarRegistrosEnteros(*a, largo); !r) return r;
  m.Titulo("Conviertiendo Cuentas Salida Versión 1.63");
  AvancePorcentaje avance(c.progreso);
  if (auto r = RehacerRegistros(
          t.RutaCuentasSalida, 160, 160,
          [](std::string_view viejo, char* nuevo) {
            std::memcpy(nuevo, viejo.data(), viejo.size());
            // Byte 111 of each exit account, set to the same value in all of them whatever it
            // held; the other bytes are copied.
            nuevo[110] = 'D';
          },
          [&](int64_t n, int64_t total) { avance.Poner(n, total); });
      !r)
    return r;
  c.progreso->Paso(100);
  m.Titulo("Actualizando Contratos Versión 1.63");
  // Both layouts end at 14014 bytes. Coming from 1.63 the records grow from 4336; otherwise only
  // the lines move, by 30 bytes.
  if (auto r = ReorganizarCamposArchivo(t.RutaContratos, desde163 ? MapaContratos180Desde163() : Mapa180Anterior(),
                                        largo, 14014);
      !r)
    return r;
  m.Titulo("Actualizando Pagos Versión 1.63");
  if (auto r = Reorganizar({&t.RutaPagosGenerales, &t.RutaPagosMO},
                           desde163 ? MapaPagos180Desde163() : Mapa180Anterior(), largo, 14014);
      !r)
    return r;
  return m.Fin("Fin de la conversión a v1.80");
}

ResultadoConversion ConvertirA182(const TablaRutasAlmacen& t, ContextoConversion& c) {
  // The insumos of a 1.80 store are in the file of the store's name with ".INS"; the
  // steps of older stores already converted .ISU, which stays.
  if (c.VersionInicial != QLatin1String("VELMARA 1.80")) return {};
  // The table has no entry for this file, so its name is derived from the header's: "x.CAO" gives
  // "x.INS". ConvertirArchivosAlmacen has placed it in the work group under that name. It replaces
  // .ISU when it exists; otherwise .ISU stays.
  const QString ins = QuitarExtensionNombre(t.RutaPrincipal) + QStringLiteral(".INS");
  return CopiarSiExiste(ins, t.RutaInsumos);
}

ResultadoConversion ConvertirA183(const TablaRutasAlmacen& t, ContextoConversion& c) {
  Marco m(c);
  const AvanceRegistrosConversion porArchivo(nullptr);  // this step moves the bar file by file
  m.Titulo("Conviertiendo Documentos 1.8.2");
  const QString* docs[] = {&t.RutaSolicitudes, &t.RutaOrdenes, &t.RutaEntradas,
                           &t.RutaSalidas,     &t.RutaTraslados, &t.RutaIngresos};
  for (int k = 0; k < 6; ++k) {
    if (auto r = ReorganizarCamposArchivo(*docs[k], MapaDocumentos183(), 3800, 3900); !r) return r;
    // The integer division gives 16, 33, 50, 66 and 83; the last file sets exactly 100.
    c.progreso->Paso(k < 5 ? double(100 * (k + 1) / 6) : 100.0);
  }
  // Closes the window without going through Fin, so this step does not set the rebuild mark. A
  // conversion that starts at ConvertirA182 or ConvertirA183 leaves AlmacenModificado as it was.
  c.progreso->Cerrar();
  return {};
}

ResultadoConversion ConvertirDesde(const QString& primerPaso, const TablaRutasAlmacen& rutas, ContextoConversion& c) {
  using Paso = ResultadoConversion (*)(const TablaRutasAlmacen&, ContextoConversion&);
  struct Fila {
    const char* nombre;
    Paso paso;
  };
  // The order is the order of conversion, since a step can only read what the one before it wrote.
  // A new step goes at the end.
  static const Fila kCadena[] = {
      {"ConvertirA101", &ConvertirA101}, {"ConvertirA120", &ConvertirA120}, {"ConvertirA121", &ConvertirA121},
      {"ConvertirA130", &ConvertirA130}, {"ConvertirA131", &ConvertirA131}, {"ConvertirA140", &ConvertirA140},
      {"ConvertirA150", &ConvertirA150}, {"ConvertirA160", &ConvertirA160}, {"ConvertirA161", &ConvertirA161},
      {"ConvertirA162", &ConvertirA162}, {"ConvertirA163", &ConvertirA163}, {"ConvertirA180", &ConvertirA180},
      {"ConvertirA182", &ConvertirA182}, {"ConvertirA183", &ConvertirA183},
  };
  // No step to run is a success: the files stay as they are.
  if (primerPaso.isEmpty()) return {};
  bool empezado = false;
  for (const Fila& f : kCadena) {
    // Once true it stays true, so the named step and all later ones run: "ConvertirA162" runs 162,
    // 163, 180, 182 and 183.
    empezado = empezado || primerPaso == QLatin1String(f.nombre);
    if (!empezado) continue;
    if (ResultadoConversion r = f.paso(rutas, c); !r) {
      // A failing step returned before closing the window, so it is closed here.
      c.progreso->Cerrar();
      return r;
    }
  }
  // A name not in the chain ran nothing; it is reported as a failure so the store is not given a
  // new header over unconverted files.
  if (!empezado) return FalloConversion(rutas.RutaPrincipal, QStringLiteral("Paso de conversión desconocido: ") + primerPaso);
  return {};
}

}  // namespace velmara
