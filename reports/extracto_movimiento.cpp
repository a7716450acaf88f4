/*
 * Turns the warehouse's document files into two fixed-width work files, the movement extract and
 * the special report, and describes how each is listed, how its codes become names and how a grid
 * is saved as semicolon text. A build loads its sources, sorts each by date and number, merges
 * them by date and writes one record per item line of the documents inside the period. The period
 * comes from the shared warehouse header, paths and indexes from the shared warehouse tables. The
 * builders write by character position and the listing definitions read the same positions, so a
 * layout change has to be made in both. Names are put in afterwards, on the filled grid, because
 * the work files hold codes.
 */
#include "reports/extracto_movimiento.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "budget/costeo.h"
#include "documents/registros_documento.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/disenos.h"
#include "kernel/indices_almacen.h"
#include "kernel/numeros.h"
#include "kernel/numeros_campo.h"
#include "kernel/paralelo.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"
#include "reporting/config_impresion.h"
#include "reporting/hoja_grilla.h"

namespace velmara {

namespace {

// Field starts count from 1, which is why code that addresses a record as bytes subtracts 1. The
// work file fields below count the same way: {31, 10} is bytes 30 to 39.
constexpr const DisenoRegistro& kDoc = Diseno(TipoRegistro::Documento);
constexpr int kLargoDoc = RegDocumento::Largo;
constexpr CampoRegistro kConsecutivo = kDoc.Campo(RegDocumento::Consecutivo);
constexpr CampoRegistro kReferencia = kDoc.Campo(RegDocumento::Referencia);
constexpr CampoRegistro kTercero = kDoc.Campo(RegDocumento::ProveedorEmpleado);
constexpr CampoRegistro kFecha = kDoc.Campo(RegDocumento::Fecha);
constexpr CampoRegistro kCuentaPuc = kDoc.Campo(RegDocumento::CuentaPuc);
constexpr CampoRegistro kFrente = kDoc.Campo(RegDocumento::Frente);
constexpr CampoRegistro kSubtipo = kDoc.Campo(RegDocumento::Subtipo);
constexpr int kPosTipoIva = kDoc.Inicio(RegDocumento::TipoIva);
constexpr int kPosAnulado = kDoc.Inicio(RegDocumento::Anulado);
// Front or store of receipts and transfers: the first 100 characters of Observaciones.
constexpr CampoRegistro kObservaciones100{kDoc.Inicio(RegDocumento::Observaciones), 100};

// Sort key of a record inside its file: date then number, upper-cased as the sorts of
// record files compare.
constexpr size_t kLargoClave = size_t(kFecha.largo + kConsecutivo.largo);
// k holds the folded date followed by the folded number, so one array comparison orders by both. n
// is the record's position in its file, from 0.
struct ClaveOrden {
  std::array<unsigned char, kLargoClave> k;
  uint32_t n;
};

// The merge key: the trimmed date, packed so that integers compare as the texts do.
using ClaveFecha = unsigned __int128;
// The first character goes to the highest byte, so the integer comparison decides on the leftmost
// difference. A shorter text is filled with zero bytes: "20" comes before "201", and a blank date
// packs to 0 and comes first. The 128 bits hold 16 characters; a wider date field would push its
// first characters out.
ClaveFecha FechaRecortada(const char* reg) {
  const std::string_view f = RecortarEspacios(std::string_view(reg + kFecha.inicio - 1, size_t(kFecha.largo)));
  ClaveFecha k = 0;
  for (int i = 0; i < kFecha.largo; ++i) k = (k << 8) | (size_t(i) < f.size() ? (unsigned char)f[size_t(i)] : 0u);
  return k;
}

// The records of one file in date and number order (records of blanks left out).
std::vector<uint32_t> OrdenArchivo(const BytesArchivo& datos) {
  // The division drops an incomplete record at the end of the file, so the loop reads whole
  // records only. An empty or unloaded file gives 0 and an empty order.
  const size_t total = datos.size() / size_t(kLargoDoc);
  std::vector<ClaveOrden> claves;
  claves.reserve(total);
  for (size_t n = 0; n < total; ++n) {
    const char* p = datos.data() + n * size_t(kLargoDoc);
    if (std::string_view(p, size_t(kLargoDoc)).find_first_not_of(' ') == std::string_view::npos) continue;
    ClaveOrden c;
    // The date is compared here as stored, spaces included, while the merge key is trimmed and not
    // upper-cased. The merge looks only at the next record of each file, so the order set here is
    // kept inside a file.
    for (int i = 0; i < kFecha.largo; ++i) c.k[size_t(i)] = MayusculaCp1252((unsigned char)p[kFecha.inicio - 1 + i]);
    for (int i = 0; i < kConsecutivo.largo; ++i)
      c.k[size_t(kFecha.largo + i)] = MayusculaCp1252((unsigned char)p[kConsecutivo.inicio - 1 + i]);
    c.n = uint32_t(n);
    claves.push_back(c);
  }
  auto menor = [](const ClaveOrden& a, const ClaveOrden& b) { return a.k < b.k; };
  // Files already in order skip the sort. The sort is stable so that records with the same date
  // and number stay in file order and repeated builds give the same result.
  if (!std::is_sorted(claves.begin(), claves.end(), menor)) std::stable_sort(claves.begin(), claves.end(), menor);
  std::vector<uint32_t> orden(claves.size());
  for (size_t i = 0; i < claves.size(); ++i) orden[i] = claves[i].n;
  return orden;
}

// The result points into the bytes held by the merge, so it is good only while that object lives
// and its files are not reloaded. Paso.registro counts from 0.
std::string_view Registro(const FusionDocumentos& f, const FusionDocumentos::Paso& p) {
  return std::string_view(f.Archivos[p.fuente].data() + size_t(p.registro) * size_t(kLargoDoc), size_t(kLargoDoc));
}

// Short name for setting a field, which keeps the record layouts in the builders readable as a
// column of positions.
void Poner(std::string& reg, CampoRegistro c, std::string_view valor) { FijarCampo(reg, c, valor); }

// A master file held in memory and found through the store's code index.
struct Maestro {
  // Load it before the lines are formatted: Buscar is const and is called from several chunks at
  // once, so nothing here may change during that phase.
  BytesArchivo datos;
  CodigosDeIndice codigos;
  int largo = 0;
  bool Cargar(const QString& ruta, const IndiceCodigos& indice, int l) {
    largo = l;
    codigos.Construir(indice);
    const QString r = ResolverNombre(ruta);
    // A missing master counts as success with no bytes, so every later search comes back empty and
    // the build goes on with blank accounts. Only a file that exists and can't be read fails.
    return !ExisteArchivo(r) || datos.Cargar(r);
  }
  // The record of the code (trimmed probe); empty when not found.
  std::string_view Buscar(std::string_view codigo) const {
    const NumeroRegistro n = codigos.Buscar(RecortarEspacios(codigo));
    // Index numbers count from 1. The size test covers an index that points past the end of the
    // file: with records of 100 bytes and 250 bytes loaded, record 2 is bytes 100 to 199, while
    // record 3 would need 300 and gives an empty view.
    if (n <= 0 || size_t(n) * size_t(largo) > datos.size()) return {};
    return std::string_view(datos.data() + size_t(n - 1) * size_t(largo), size_t(largo));
  }
};

// Writes the records the merge gives, a run of documents at a time formatted on all
// cores, into the work file; the progress follows the documents walked.
template <typename Linea>
bool EscribirFusion(const FusionDocumentos& fusion, const QString& ruta, Progreso* avance, Linea&& linea,
                    QString* error) {
  // The caller's linea appends zero or more finished records to the chunk's text. It runs on
  // several chunks at a time, so it may write only to the two strings it is handed.
  const QString destino = ResolverNombre(ruta);
  ReemplazoArchivo salida(destino);
  salida.SinSincronizar();
  if (!salida.Abierto()) {
    if (error) *error = TextoFalloReemplazo(destino, QStringLiteral("No fue posible crear el archivo ") + destino);
    return false;
  }
  const size_t total = fusion.Orden.size();
  constexpr size_t kPorTrozo = 4096;
  // A round is at most 8 chunks of 4096 documents, 32768 in all, which bounds the text held in
  // memory before it is written.
  const size_t nucleos = 8;
  std::vector<std::string> trozos(nucleos);
  // The second condition lets an empty merge in once, with zero chunks, and it still reaches
  // Confirmar, so a build with no documents ends with an empty work file and not with an error.
  for (size_t desde = 0; desde < total || desde == 0; desde += kPorTrozo * nucleos) {
    // Rounds the rest up to whole chunks. With 40000 documents the first round takes 8 chunks; the
    // second starts at 32768 with 7232 left and takes 2, the last one cut at 40000 by the min
    // below.
    const size_t cuantos = std::min(nucleos, (total - desde + kPorTrozo - 1) / kPorTrozo);
    HacerEnParalelo(cuantos, [&](size_t t) {
      std::string& s = trozos[t];
      // Clearing keeps the string for reuse by the next round; without it the previous round's
      // records would be written again.
      s.clear();
      const size_t a = desde + t * kPorTrozo, b = std::min(total, a + kPorTrozo);
      std::string reg;
      for (size_t i = a; i < b; ++i) linea(fusion.Orden[i], Registro(fusion, fusion.Orden[i]), reg, s);
    });
    // Chunks are written by their number and not as they finish, which keeps the work file in
    // merge order however the threads were scheduled.
    for (size_t t = 0; t < cuantos; ++t)
      if (!salida.Escribir(trozos[t])) {
        if (error) *error = QStringLiteral("No fue posible grabar el archivo ") + destino;
        return false;
      }
    const size_t hecho = std::min(total, desde + cuantos * kPorTrozo);
    if (avance && total > 0) {
      avance->Titulo(QStringLiteral("Recorriendo Documentos... [%1/%2]").arg(hecho).arg(total));
      // Whole percent of the documents walked, including those that gave no line: 32768 of 40000
      // shows 81.
      avance->Paso(double(int64_t(100 * hecho / total)));
    }
    if (total == 0) break;
  }
  if (!salida.Confirmar()) {
    if (error) *error = QStringLiteral("No fue posible grabar el archivo ") + destino;
    return false;
  }
  return true;
}

// Decides whether a document counts: not annulled, and dated within the period, both ends
// included. The comparison is of text, so the limits must be written in the same form as the
// stored dates. An empty start lets in everything up to the end date; a blank date passes only
// when the start is empty too.
bool EnPeriodo(std::string_view reg, const std::string& desde, const std::string& hasta) {
  if (LeerByte(reg, kPosAnulado) == 'X') return false;
  const std::string_view f = RecortarEspacios(LeerCampo(reg, kFecha));
  return desde <= f && f <= hasta;
}

// Common frame of both builders: open the progress, merge, let hacer write, close the progress.
// The merged files live in this function, so the record views that hacer receives must not outlive
// the call.
template <typename Hacer>
bool Construir(const std::vector<FuenteFusion>& fuentes, Progreso* avance, QString* error, Hacer&& hacer) {
  PunteroEspera espera;
  if (avance) avance->Mostrar(QStringLiteral(" Generar Extracto"), QStringLiteral("Recorrido de Documentos"));
  FusionDocumentos fusion;
  bool ok = FusionarPorFecha(fuentes, &fusion, avance, error);
  if (ok) ok = hacer(fusion);
  if (ok && avance) {
    avance->Titulo(QStringLiteral("Recorriendo Documentos... [OK]"));
    avance->Paso(100);
  }
  // Reached after a failure as well, so the progress is closed on each path; only the final "[OK]"
  // depends on success.
  if (avance) avance->Cerrar();
  return ok;
}

}  // namespace

// ---- The date merge -------------------------------------------------------------------------

bool FusionarPorFecha(const std::vector<FuenteFusion>& fuentes, FusionDocumentos* fusion, Progreso* avance,
                      QString* error) {
  // Any earlier content of the result is dropped first. On failure it is left partly loaded with
  // an empty order, so callers must use it only after true.
  const size_t k = fuentes.size();
  fusion->Archivos.clear();
  fusion->Archivos.resize(k);
  fusion->Orden.clear();
  std::vector<char> leido(k, 1);
  for (size_t i = 0; i < k; ++i) {
    const QString ruta = ResolverNombre(fuentes[i].Ruta);
    // The missing file keeps its empty slot, because a step's source number must go on matching
    // the position in the list of sources.
    if (!ExisteArchivo(ruta)) continue;
    if (avance) avance->Titulo(QStringLiteral("Ordenamiento de ") + fuentes[i].Nombre);
    if (!fusion->Archivos[i].Cargar(ruta)) {
      if (error) *error = QStringLiteral("No fue posible leer el archivo ") + ruta;
      return false;
    }
  }
  // Each file's own order, side by side.
  std::vector<std::vector<uint32_t>> ordenes(k);
  // Dates are packed once here, as the merge compares the same head record many times while it
  // waits for its turn.
  std::vector<std::vector<ClaveFecha>> fechas(k);
  // Each task writes only to its own slot of two vectors sized beforehand, so the tasks share no
  // element they change.
  HacerEnParalelo(k, [&](size_t i) {
    ordenes[i] = OrdenArchivo(fusion->Archivos[i]);
    fechas[i].resize(ordenes[i].size());
    for (size_t j = 0; j < ordenes[i].size(); ++j)
      fechas[i][j] = FechaRecortada(fusion->Archivos[i].data() + size_t(ordenes[i][j]) * size_t(kLargoDoc));
  });
  size_t total = 0;
  for (const auto& o : ordenes) total += o.size();
  fusion->Orden.reserve(total);
  std::vector<size_t> cursor(k, 0);
  for (size_t hecho = 0; hecho < total; ++hecho) {
    // The smallest date; on equal dates the earlier source.
    size_t elegida = k;
    // A plain scan of the heads is enough for the handful of sources used here. The count of steps
    // equals the records left, so at least one source still has a head and elegida ends below k.
    // The strict "<" keeps the earlier source on a tie: with the same date in sources 0 and 2,
    // source 0 goes first.
    for (size_t i = 0; i < k; ++i) {
      if (cursor[i] >= ordenes[i].size()) continue;
      if (elegida == k || fechas[i][cursor[i]] < fechas[elegida][cursor[elegida]]) elegida = i;
    }
    fusion->Orden.push_back({uint32_t(elegida), ordenes[elegida][cursor[elegida]]});
    ++cursor[elegida];
  }
  return true;
}

// The order of this list matters twice: it settles ties of date in the merge, and the special
// report takes its sources by position. The digit becomes the type written in the extract.
std::vector<FuenteFusion> FuentesExtracto() {
  const TablaRutasAlmacen& r = RutasAlmacen();
  return {{r.RutaSolicitudes, '1', QStringLiteral("Solicitudes")}, {r.RutaOrdenes, '2', QStringLiteral("Ordenes")},
          {r.RutaIngresos, '3', QStringLiteral("Ingresos")},       {r.RutaEntradas, '4', QStringLiteral("Entradas")},
          {r.RutaSalidas, '5', QStringLiteral("Salidas")},         {r.RutaTraslados, '6', QStringLiteral("Traslados")}};
}

// Skips the first two sources, requisitions and orders, by position; a source inserted ahead of
// the receipts would change what this report covers.
std::vector<FuenteFusion> FuentesInformeEspecial() {
  std::vector<FuenteFusion> f = FuentesExtracto();
  return {f.begin() + 2, f.end()};
}

// ---- Builders --------------------------------------------------------------------------------

bool GenerarExtractoMovimiento(Progreso* avance, QString* error) {
  // The same list serves the merge and the lines, since a step's source number is looked up in it
  // to get the type digit.
  const std::vector<FuenteFusion> fuentes = FuentesExtracto();
  const std::string desde = CabeceraAlmacen().DesdeExtracto.trimmed().toStdString();
  const std::string hasta = CabeceraAlmacen().HastaExtracto.trimmed().toStdString();
  return Construir(fuentes, avance, error,
                   [&](const FusionDocumentos& fusion) {
    Maestro centros, proveedores;
    const TablaIndicesAlmacen& ix = IndicesAlmacen();
    if (!centros.Cargar(RutasAlmacen().RutaCentros, ix.IndiceCentros, RegCentro::Largo) ||
        !proveedores.Cargar(RutasAlmacen().RutaProveedores, ix.IndiceProveedores, RegProveedor::Largo)) {
      if (error) *error = QStringLiteral("No fue posible leer los centros de costos o los proveedores");
      return false;
    }
    const CampoRegistro cuentaS = Diseno(TipoRegistro::Centro).Campo(RegCentro::CuentaSalida);
    const CampoRegistro cuentaE = Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::CuentaEntrada);
    auto linea = [&](const FusionDocumentos::Paso& p, std::string_view doc, std::string& reg, std::string& salida) {
      // The period is tested here and not in the merge, so documents outside it are merged and
      // counted in the progress but give no line.
      if (!EnPeriodo(doc, desde, hasta)) return;
      const char tipo = fuentes[p.fuente].Digito;
      CodigoRenglon renglones[RegDocumento::Renglones];
      const int n = LeerCodigosRenglones(doc, kDoc, renglones);
      // A document without coded lines leaves no trace in the extract, not even a heading record.
      if (n == 0) return;
      // What every line of the document shares.
      std::string cabecera = RegistroEnBlanco(LargoRegExtracto);
      Poner(cabecera, {1, 9}, LeerCampo(doc, kConsecutivo));
      Poner(cabecera, {11, 9}, LeerCampo(doc, kReferencia));
      Poner(cabecera, {21, 9}, LeerCampo(doc, kTercero));
      Poner(cabecera, {31, 10}, LeerCampo(doc, kFecha));
      // Index 40 is position 41, the Tipo field of the listing; index 112 below is position 113 in
      // the same way.
      cabecera[40] = tipo;
      Poner(cabecera, {42, 5}, RecortarEspacios(LeerCampo(doc, kSubtipo)));
      Poner(cabecera, {103, 9}, RecortarEspacios(LeerCampo(doc, kCuentaPuc)));
      cabecera[112] = LeerByte(doc, kPosTipoIva);
      Poner(cabecera, {114, 100},
            RecortarEspacios(LeerCampo(doc, (tipo == '3' || tipo == '6') ? kObservaciones100 : kFrente)));
      // Only orders and entries take their account from the supplier. An unknown supplier leaves
      // the field blank, and exits fill the same field line by line further down.
      if (tipo == '2' || tipo == '4') {
        const std::string_view pro = proveedores.Buscar(LeerCampo(doc, kTercero));
        if (!pro.empty()) Poner(cabecera, {214, 9}, RecortarEspacios(LeerCampo(pro, cuentaE)));
      }
      // The line break is the record's position 230, after the last field, and each line copy
      // carries it.
      cabecera[229] = '\n';
      for (int i = 0; i < n; ++i) {
        const int r = renglones[i].renglon;
        // Starts again from the shared part for each line: an exit overwrites the party and
        // account, and a centre not found must leave the account blank instead of showing that of
        // the line before.
        reg = cabecera;
        const std::string_view cantidad = LeerCampo(doc, CampoRenglonDocumento(r, RegDocumento::RenglonCantidad));
        const std::string_view valor = LeerCampo(doc, CampoRenglonDocumento(r, RegDocumento::RenglonValorUnitario));
        const std::string_view impuesto = LeerCampo(doc, CampoRenglonDocumento(r, RegDocumento::RenglonImpuesto));
        std::string_view descuento = LeerCampo(doc, CampoRenglonDocumento(r, RegDocumento::RenglonDescuento));
        Poner(reg, {47, 9}, LeerCampo(doc, CampoRenglonDocumento(r, RegDocumento::RenglonInsumo)));
        Poner(reg, {57, 10}, cantidad);
        Poner(reg, {67, 12}, valor);
        if (tipo == '5') {
          // An exit line names its cost centre where other kinds keep a discount.
          const std::string_view centro = LeerCampo(doc, RegDocumento::CampoCentro(r));
          Poner(reg, {21, 9}, centro);
          const std::string_view cen = centros.Buscar(centro);
          if (!cen.empty()) Poner(reg, {214, 9}, RecortarEspacios(LeerCampo(cen, cuentaS)));
          // Without this the centre code would go into the amount calculation as if it were a
          // discount.
          descuento = {};
        }
        double unitario = 0, neto = 0;
        // Requisitions keep both net amounts at 0; their quantity and stated price are still
        // written above.
        if (tipo != '1') {
          const double q = ConvertirEnNumero(cantidad);
          const double bruto = q * ConvertirEnNumero(valor);
          const double total = ImporteConDescuentoImpuesto(bruto, descuento, impuesto);
          // The unit price is rounded first and the line value is worked out from it, so value and
          // price agree on the listing though the value may differ from the total. If rounding
          // were to whole units, a total of 100 for 3 would give 33 and then 99. A quantity of 0
          // leaves both at 0 and avoids the division.
          if (q != 0) {
            unitario = RedondearDinero(total / q);
            neto = RedondearDinero(unitario * q);
          }
        }
        Poner(reg, {79, 12}, AjustarLongitud(unitario, 12));
        Poner(reg, {91, 12}, AjustarLongitud(neto, 12));
        salida += reg;
      }
    };
    return EscribirFusion(fusion, RutasAlmacen().RutaExtracto, avance, linea, error);
  });
}

// Gives the quantity in at most the 6 characters its field has. A number that can't be written in
// that width becomes six asterisks, which fill the field exactly and can't be taken for a smaller
// quantity.
std::string CantidadInformeEspecial(std::string_view cantidad) {
  std::string t;
  if (!TextoNumeroCampo(ConvertirEnNumero(cantidad), 6, &t)) return "******";
  return t;
}

// Works like the extract builder but with a shorter record and no master files: the subtype stands
// for the kind of document, and the unit value is the stated one, without discount or tax.
bool GenerarInformeEspecial(Progreso* avance, QString* error) {
  const std::vector<FuenteFusion> fuentes = FuentesInformeEspecial();
  const std::string desde = CabeceraAlmacen().DesdeExtracto.trimmed().toStdString();
  const std::string hasta = CabeceraAlmacen().HastaExtracto.trimmed().toStdString();
  return Construir(fuentes, avance, error,
                   [&](const FusionDocumentos& fusion) {
    auto linea = [&](const FusionDocumentos::Paso&, std::string_view doc, std::string& reg, std::string& salida) {
      if (!EnPeriodo(doc, desde, hasta)) return;
      CodigoRenglon renglones[RegDocumento::Renglones];
      const int n = LeerCodigosRenglones(doc, kDoc, renglones);
      if (n == 0) return;
      std::string cabecera = RegistroEnBlanco(LargoRegInformeEspecial);
      Poner(cabecera, {1, 9}, LeerCampo(doc, kConsecutivo));
      Poner(cabecera, {21, 9}, LeerCampo(doc, kTercero));
      Poner(cabecera, {31, 10}, LeerCampo(doc, kFecha));
      Poner(cabecera, {42, 5}, RecortarEspacios(LeerCampo(doc, kSubtipo)));
      Poner(cabecera, {75, 9}, RecortarEspacios(LeerCampo(doc, kCuentaPuc)));
      // Index 84 is position 85, shown as Bodega; the line break at index 118 is position 119. The
      // positions between them stay blank.
      cabecera[84] = LeerByte(doc, kPosTipoIva);
      cabecera[118] = '\n';
      for (int i = 0; i < n; ++i) {
        const int r = renglones[i].renglon;
        reg = cabecera;
        Poner(reg, {47, 9}, LeerCampo(doc, CampoRenglonDocumento(r, RegDocumento::RenglonInsumo)));
        Poner(reg, {57, 6},
              CantidadInformeEspecial(LeerCampo(doc, CampoRenglonDocumento(r, RegDocumento::RenglonCantidad))));
        Poner(reg, {63, 12},
              AjustarLongitud(
                  ConvertirEnNumero(LeerCampo(doc, CampoRenglonDocumento(r, RegDocumento::RenglonValorUnitario))),
                  12));
        salida += reg;
      }
    };
    return EscribirFusion(fusion, RutasAlmacen().RutaInformeEspecial, avance, linea, error);
  });
}

// ---- Listings -----------------------------------------------------------------------------

namespace {

// The values are places in the Campos list of the listing definition, counted from 1. A field
// added to one has to be added at the same place in the other, or sorting and columns would point
// at the wrong data.
enum CampoExtracto : int {
  ExDocumento = 1, ExOriginal, ExTercero, ExFecha, ExTipo, ExInsumo, ExCantidad, ExPrecioB, ExPrecioN, ExValorN,
  ExFrente, ExCuenta,
};

// Numbered from 1 in the order of the special report's Campos list, under the same rule as the
// extract's fields.
enum CampoEspecial : int {
  EsNumero = 1, EsTercero, EsFecha, EsSubtipo, EsInsumo, EsCantidad, EsValor, EsSector, EsBodega,
};

// Column of the field in the visible list; -1 when not shown.
int Columna(const std::vector<int>& visibles, int campo) {
  const auto i = std::find(visibles.begin(), visibles.end(), campo);
  return i == visibles.end() ? -1 : int(i - visibles.begin());
}

// The account column goes in after the first six, so those keep their places with or without it:
// Tipo is column 1 and Documento column 2 in both cases. The columns after it move one to the
// right.
std::vector<int> VisiblesExtracto(bool cuentas) {
  std::vector<int> v = {ExFecha, ExTipo, ExDocumento, ExOriginal, ExInsumo, ExTercero};
  if (cuentas) v.push_back(ExCuenta);
  v.insert(v.end(), {ExCantidad, ExPrecioB, ExPrecioN, ExValorN, ExFrente});
  return v;
}

// One list serves the definition, the text columns and the name replacement, so their column
// numbers agree.
const std::vector<int> kVisiblesEspecial = {EsFecha, EsSubtipo, EsNumero, EsInsumo, EsTercero,
                                            EsCantidad, EsValor, EsBodega, EsSector};

// The master record of the code in the file, through its index; empty when not found.
std::string Maestro1(const IndiceCodigos& indice, const QString& ruta, int largo, std::string_view codigo) {
  const NumeroRegistro n = IndiceBuscarCodigo(indice, RecortarEspacios(codigo));
  std::string reg;
  if (n <= 0 || !LeerRegistro(ResolverNombre(ruta), largo, n, &reg)) return {};
  return reg;
}

// Reads a field by its number in the layout of the given record type; reg must be a record of that
// same type.
std::string Recortado(std::string_view reg, TipoRegistro t, int campo) {
  return std::string(RecortarEspacios(LeerCampo(reg, Diseno(t).Campo(campo))));
}

// The name of a code, or the code.
void Nombre(Cuadricula& g, int fila, int col, const IndiceCodigos& indice, const QString& ruta, TipoRegistro t,
            int largo) {
  // A column of -1 is one that is not shown, such as the account when the option is off, so
  // callers need not test it.
  if (col < 0) return;
  const std::string codigo(g.TextoCelda(fila, col));
  const std::string reg = Maestro1(indice, ruta, largo, codigo);
  // An unknown code stays in the cell, so the row can still be identified.
  if (reg.empty()) return;
  std::string nombre;
  switch (t) {
    case TipoRegistro::Empleado:
      // The outer trim removes the joining space when either the first names or the surnames are
      // blank.
      nombre = std::string(RecortarEspacios(Recortado(reg, t, RegEmpleado::Nombres) + " " +
                                            Recortado(reg, t, RegEmpleado::Apellidos)));
      break;
    case TipoRegistro::Proveedor:
      nombre = Recortado(reg, t, RegProveedor::Empresa);
      break;
    case TipoRegistro::Insumo:
      nombre = Recortado(reg, t, RegInsumo::Descripcion) + " [" + Recortado(reg, t, RegInsumo::Unidad) + "]";
      break;
    default:  // centres and accounts: Descripción, field 2
      nombre = Recortado(reg, t, 2);
      break;
  }
  g.FijarTextoCelda(fila, col, nombre);
}

}  // namespace

// Accepts exactly one character from 1 to 6 after trimming: "4" is index 3, ENTRADA. Anything
// else, a word already put in included, gives an empty string.
QString PalabraTipoExtracto(const QString& digito) {
  static const char* const palabras[] = {"SOLICITUD", "ORDEN", "INGRESO", "ENTRADA", "SALIDA", "TRASLADO"};
  const QString d = digito.trimmed();
  if (d.size() != 1 || d[0] < u'1' || d[0] > u'6') return {};
  return QString::fromLatin1(palabras[d[0].unicode() - u'1']);
}

DefinicionListado DefinicionListadoExtracto(const OpcionesExtracto& o, bool verPrecios) {
  DefinicionListado l;
  FuenteListado(l, o.Modo);
  l.Titulo = QStringLiteral(" Extracto del Movimiento");
  l.Ruta = ResolverNombre(RutasAlmacen().RutaExtracto);
  l.LargoRegistro = LargoRegExtracto;
  // Only the format code of the three price columns changes; they stay in the visible list, so
  // column numbers don't depend on the permission.
  const char* precio = verPrecios ? "V" : "-";
  l.Campos = {{1, 9, {QStringLiteral(" Documento ")}},
              {11, 9, {QStringLiteral(" Doc. Original ")}},
              {21, 9, {QStringLiteral(" Empleado/Proveedor/Centro ")}},
              {31, 10, {QStringLiteral(" Fecha ")}, "F"},
              {41, 1, {QStringLiteral(" Tipo ")}},
              {47, 9, {QStringLiteral(" Insumo ")}},
              {57, 10, {QStringLiteral(" Cantidad ")}, "C", 1},
              {67, 12, {QStringLiteral(" Precio B")}, precio, 1},
              {79, 12, {QStringLiteral(" Precio N ")}, precio, 1},
              {91, 12, {QStringLiteral(" Valor N ")}, precio, 1},
              {114, 100, {QString::fromUtf8(" Frente/Almacén ")}},
              {214, 9, {QStringLiteral(" Cuenta E/S ")}}};
  l.FilasTitulo = 1;
  l.ColumnasFijas = 1;
  l.ColumnasEtiquetaSubtotal = 2;
  // Both the sort order and the visible list use field numbers, not character positions. Mode 46
  // groups by item and 47 by type; other modes start with the date.
  switch (o.Modo) {
    case 46:
      l.Orden = {ExInsumo, ExTipo, ExFecha};
      break;
    case 47:
      l.Orden = {ExTipo, ExFecha, ExInsumo};
      break;
    default:
      l.Orden = {ExFecha, ExTipo, ExDocumento, ExInsumo};
      break;
  }
  l.Visibles = VisiblesExtracto(o.Cuentas);
  return l;
}

// Asking without the account column is enough, as it sits to the right of both columns.
int ColumnaDocumentoExtracto() { return Columna(VisiblesExtracto(false), ExDocumento); }
int ColumnaTipoExtracto() { return Columna(VisiblesExtracto(false), ExTipo); }

ColumnasTextoHoja ColumnasTextoExtracto(bool cuentas) {
  return ColumnasTextoCampos(VisiblesExtracto(cuentas),
                             {ExDocumento, ExOriginal, ExInsumo, ExTercero, ExCuenta, ExFrente});
}

// Run it once on a freshly filled grid. It replaces the type digits by words, and a second pass
// would find no digit, blank the Tipo column and look up names as if they were codes.
void NombresExtracto(const OpcionesExtracto& o, Cuadricula& g) {
  if (o.Codigos) return;
  const std::vector<int> v = VisiblesExtracto(o.Cuentas);
  const int cTipo = Columna(v, ExTipo), cInsumo = Columna(v, ExInsumo), cTercero = Columna(v, ExTercero);
  const int cCuenta = Columna(v, ExCuenta);
  const TablaIndicesAlmacen& ix = IndicesAlmacen();
  const TablaRutasAlmacen& r = RutasAlmacen();
  for (int f = g.FixedRows(); f < g.Rows(); ++f) {
    Nombre(g, f, cInsumo, ix.IndiceInsumos, r.RutaInsumos, TipoRegistro::Insumo, RegInsumo::Largo);
    // The digit is kept before its cell is overwritten, because it decides which master the party
    // code belongs to: employees for 1, 3 and 6, suppliers for 2 and 4, cost centres for 5.
    const QString digito = g.TextMatrix(f, cTipo).trimmed();
    g.TextMatrix(f, cTipo, PalabraTipoExtracto(digito));
    if (digito == QLatin1String("1") || digito == QLatin1String("3") || digito == QLatin1String("6")) {
      Nombre(g, f, cTercero, ix.IndiceEmpleados, r.RutaEmpleados, TipoRegistro::Empleado, RegEmpleado::Largo);
    } else if (digito == QLatin1String("2") || digito == QLatin1String("4")) {
      Nombre(g, f, cTercero, ix.IndiceProveedores, r.RutaProveedores, TipoRegistro::Proveedor, RegProveedor::Largo);
      Nombre(g, f, cCuenta, ix.IndiceCuentasEntrada, r.RutaCuentasEntrada, TipoRegistro::CuentaEntrada,
             RegCuentaEntrada::Largo);
    } else if (digito == QLatin1String("5")) {
      Nombre(g, f, cTercero, ix.IndiceCentros, r.RutaCentros, TipoRegistro::Centro, RegCentro::Largo);
      Nombre(g, f, cCuenta, ix.IndiceCuentasSalida, r.RutaCuentasSalida, TipoRegistro::CuentaSalida,
             RegCuentaSalida::Largo);
    }
  }
}

DefinicionListado DefinicionListadoInformeEspecial(int modo) {
  DefinicionListado l;
  FuenteListado(l, modo);
  l.Titulo = QStringLiteral(" Informe Especial");
  l.Ruta = ResolverNombre(RutasAlmacen().RutaInformeEspecial);
  l.LargoRegistro = LargoRegInformeEspecial;
  // The positions must match those GenerarInformeEspecial writes. The order of the entries gives
  // the numbers of CampoEspecial.
  l.Campos = {{1, 9, {QString::fromUtf8(" Número ")}},
              {21, 9, {QStringLiteral(" Empleado/Proveedor/Centro ")}},
              {31, 10, {QStringLiteral(" Fecha ")}, "F"},
              {42, 5, {QStringLiteral(" SubTipo ")}},
              {47, 9, {QStringLiteral(" Insumo ")}},
              {57, 6, {QStringLiteral(" Cantidad ")}, "C", 1},
              {63, 12, {QStringLiteral(" Valor U ")}, "V", 1},
              {75, 9, {QStringLiteral(" Sector ")}},
              {85, 1, {QStringLiteral(" Bodega ")}}};
  l.FilasTitulo = 1;
  l.ColumnasFijas = 0;
  l.ColumnasEtiquetaSubtotal = 2;
  // The same mode numbers as the extract, with the subtype in the place of the type.
  switch (modo) {
    case 46:
      l.Orden = {EsInsumo, EsSubtipo, EsFecha};
      break;
    case 47:
      l.Orden = {EsSubtipo, EsFecha, EsInsumo};
      break;
    default:
      l.Orden = {EsFecha, EsInsumo, EsSubtipo};
      break;
  }
  l.Visibles = kVisiblesEspecial;
  return l;
}

ColumnasTextoHoja ColumnasTextoInformeEspecial() {
  return ColumnasTextoCampos(kVisiblesEspecial, {EsNumero, EsInsumo, EsTercero, EsSector});
}

// This work file has no type digit, so the subtype picks the master for the party. Subtypes
// outside the two groups keep the code, and so does the item column.
void NombresInformeEspecial(Cuadricula& g) {
  const int cSub = Columna(kVisiblesEspecial, EsSubtipo), cTercero = Columna(kVisiblesEspecial, EsTercero);
  const TablaIndicesAlmacen& ix = IndicesAlmacen();
  const TablaRutasAlmacen& r = RutasAlmacen();
  for (int f = g.FixedRows(); f < g.Rows(); ++f) {
    const QString sub = g.TextMatrix(f, cSub).trimmed();
    if (sub == QLatin1String("EA") || sub == QLatin1String("DVEA") || sub == QLatin1String("EADV"))
      Nombre(g, f, cTercero, ix.IndiceProveedores, r.RutaProveedores, TipoRegistro::Proveedor, RegProveedor::Largo);
    else if (sub == QLatin1String("SA") || sub == QLatin1String("AID"))
      Nombre(g, f, cTercero, ix.IndiceCentros, r.RutaCentros, TipoRegistro::Centro, RegCentro::Largo);
  }
}

bool ExportarTextoPuntoComa(const Cuadricula& g, int filaInicial, int filaFinal, int columnaInicial,
                            int columnaFinal, const QString& ruta, QString* error) {
  std::string texto;
  // The last row and column are included, and both ranges are held within the grid, so a range
  // past the end writes the rows there are. An inverted range gives an empty file.
  for (int f = std::max(0, filaInicial); f <= filaFinal && f < g.Rows(); ++f) {
    for (int c = std::max(0, columnaInicial); c <= columnaFinal && c < g.Cols(); ++c) {
      if (c > columnaInicial) texto += ';';
      // Double quotes are removed from the cells, so none reaches the output. Two cells "a" and
      // "b" give a;b and a line break.
      texto += QuitarCaracter(g.TextoCelda(f, c), '"');
    }
    texto += "\r\n";
  }
  ReemplazoArchivo salida(ruta);
  // The text is complete in memory before the file is opened. The three steps stop at the first
  // that fails, and a reason given by the file object takes precedence over the general message.
  if (!salida.Abierto() || !salida.Escribir(texto) || !salida.Confirmar()) {
    if (error)
      *error = salida.Negativa().isEmpty() ? QStringLiteral("No fue posible grabar el archivo ") + ruta : salida.Negativa();
    return false;
  }
  return true;
}

}  // namespace velmara
