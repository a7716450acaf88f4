/*
 * Builds the work files that show how much of a base document is still pending after the documents
 * linked to it, then prepares their listings. A public generator describes its chain in a Cadena,
 * and GenerarCadena does the rest: it collects base and linked lines, sorts them so that each
 * key's lines meet, runs the pending quantity through them, sorts them again and replaces the work
 * file. The listing functions then tell which bytes of that file are columns, and the naming
 * functions turn codes in the filled grid into words. Naming runs once per grid, because it ends
 * by dropping the column it reads.
 */
#include "histories/historial_cadenas.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "histories/historial_precios.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"

namespace velmara {

namespace {

// What one chain is made of: the base file and its linked files, where a work record
// takes each value, and how the work file is ordered before and after the pending pass.
struct Cadena {
  int largo = 0;  // of a work record
  QString rutaBase;
  // The length and the number of lines hold for the linked files too, which are read with these
  // same values. Any byte but a blank at posicionMarca marks the record as chosen.
  int largoBase = 0, posicionMarca = 0, renglones = 0;
  CampoRegistro anulado, fecha;
  CampoRegistro anuladoVinculado, asociado;  // of a linked record: annulled, the base's code
  struct Vinculado {
    QString ruta;
    char digito;
  };
  // Read in this order. It settles the order of the work records before the first sort, and so
  // among records whose sort keys are equal.
  std::vector<Vinculado> vinculados;
  // Must sort before the digit of every linked file, so that in orden1 a key's base lines come
  // ahead of the lines that take from them.
  char digitoBase = ' ';
  // Fields 1 to 5 (and the digit) of a work record from a base or linked header.
  std::function<std::string(std::string_view reg, char digito)> plantilla;
  // The key (insumo or centre) of line i, as stored.
  std::function<std::string_view(std::string_view reg, int i)> clave;
  // The line's values (key, quantity, unit value) on a work record; the factor of the
  // record's unit values, once per record.
  std::function<void(std::string& h, std::string_view reg, int i, double factor)> linea;
  // May be left empty; the linked lines are then given a factor of 1.
  std::function<double(std::string_view reg)> factor;
  // All five are places in the work record, not in the base or linked one. The pending pass reads
  // four of them and writes campoPendiente.
  CampoRegistro campoClave, campoCantidad, campoPendiente, campoDigito, campoBase;
  // orden1 must begin with base, key and digit, since the pending pass only compares a record with
  // the base line before it. orden2 is the order the file is left in.
  std::vector<CampoRegistro> orden1, orden2;
  QString caption, tituloRecopilando, captionPendientes;
};

// Stable order of the records (each `largo` bytes, one after another) by the key fields
// compared without regard to case, as the store's sort orders them.
void Ordenar(std::string& datos, int largo, const std::vector<CampoRegistro>& claves) {
  // largo must not be zero, and datos must hold whole records: bytes after the last full record
  // would be lost in the copy below.
  const size_t n = datos.size() / size_t(largo);
  size_t lk = 0;
  for (const CampoRegistro& c : claves) lk += size_t(c.largo);
  // Built once, on the first call, so folding a byte costs one lookup however many records are
  // sorted.
  static const std::array<char, 256> mayuscula = [] {
    std::array<char, 256> t{};
    for (int b = 0; b < 256; ++b) t[size_t(b)] = char(MayusculaCp1252(static_cast<unsigned char>(b)));
    return t;
  }();
  // One flat buffer of folded keys, lk bytes per record. The fields have fixed widths, so
  // comparing the joined bytes equals comparing field after field: fields of 9 and 10 bytes make a
  // 19-byte key, and the second counts only when the first 9 bytes tie.
  std::string llaves(n * lk, ' ');
  for (size_t i = 0; i < n; ++i) {
    char* k = &llaves[i * lk];
    const char* r = datos.data() + i * size_t(largo);
    for (const CampoRegistro& c : claves)
      for (int j = 0; j < c.largo; ++j) *k++ = mayuscula[static_cast<unsigned char>(r[c.inicio - 1 + j])];
  }
  // Only the indices are sorted; each record is copied once, at the end. 32 bits set the limit on
  // the number of records.
  std::vector<uint32_t> indices(n);
  std::iota(indices.begin(), indices.end(), uint32_t(0));
  // Stability matters: records with equal keys stay in the order they were collected, so repeated
  // lines come out the same way each time.
  std::stable_sort(indices.begin(), indices.end(), [&llaves, lk](uint32_t a, uint32_t b) {
    return std::memcmp(llaves.data() + a * lk, llaves.data() + b * lk, lk) < 0;
  });
  std::string ordenados;
  ReservarBytes(ordenados, datos.size());
  for (size_t j = 0; j < n; ++j) ordenados.append(datos.data() + indices[j] * size_t(largo), size_t(largo));
  datos.swap(ordenados);
}

// The pending quantity of every record, in file order: a base line starts the running
// quantity of its key (or adds to it when the same key repeats), each linked line takes
// its quantity away.
void CalcularPendientes(std::string& datos, int largo, const Cadena& c, Progreso* avance) {
  // The running quantity as text, and the base and key of the last base line. They are copies,
  // kept from one record to the next.
  std::string p, b0, i0;
  AvancePorcentaje porcentaje(avance);
  const size_t n = datos.size() / size_t(largo);
  for (size_t i = 0; i < n; ++i) {
    if (avance) porcentaje.Poner(int64_t(i + 1), int64_t(n));
    const std::string_view h(datos.data() + i * size_t(largo), size_t(largo));
    const char d = LeerByte(h, c.campoDigito.inicio);
    const std::string_view b = RecortarEspacios(LeerCampo(h, c.campoBase));
    const std::string_view x = RecortarEspacios(LeerCampo(h, c.campoClave));
    const std::string_view q = RecortarEspacios(LeerCampo(h, c.campoCantidad));
    // Only base lines move b0 and i0. A linked line whose key its base lacks therefore starts from
    // an empty quantity, and so does the next one of that key: they don't add up.
    const bool otro = b != b0 || x != i0;
    if (d == c.digitoBase) {
      // A base line of 10 shows 10 pending; a second one of the same key with 5 shows 15, and a
      // linked line of 4 after them shows 11.
      if (otro)
        p = q;
      else
        p = TextoSinCero(ConvertirEnNumero(p) + ConvertirEnNumero(q));
      b0 = b;
      i0 = x;
    } else {
      if (otro) p.clear();
      p = TextoSinCero(ConvertirEnNumero(p) - ConvertirEnNumero(q));
    }
    // Right-aligned to the field's width. The copy is also bounded by that width, so a longer text
    // can't run over the bytes that follow the field.
    const std::string texto = AlinearDerecha(p, c.campoPendiente.largo);
    std::memcpy(&datos[i * size_t(largo) + size_t(c.campoPendiente.inicio - 1)], texto.data(),
                std::min(texto.size(), size_t(c.campoPendiente.largo)));
  }
}

// The work records of one linked record: its lines, and which keys they hold.
struct RegistrosVinculado {
  // Kept apart from the lines because the keys this record leaves out need a line with the same
  // header.
  std::string plantilla;
  std::string lineas;  // its work records, one after another
};

// Works in passes: the marked codes, the base records with those codes, the linked files, the
// joined lines, the two sorts around the pending pass, and the replacement of destino. A failed
// read or write comes back as Correcto false with the message. The dates are compared with raw
// file bytes, so desde and hasta must come in the file's encoding.
ResultadoHistorial GenerarCadena(const Cadena& c, bool todasFechas, const std::string& desde,
                                 const std::string& hasta, const QString& destino, Progreso* avance) {
  ResultadoHistorial r;
  PunteroEspera espera;
  auto fallo = [&r](const QString& m) {
    r.Correcto = false;
    r.Mensaje = m;
    return r;
  };
  QString error;
  const QString rutaBase = ResolverNombre(c.rutaBase);
  // The chosen base records' codes.
  std::unordered_set<std::string> elegidos;
  // Choosing goes by code, not by record: the next pass takes every record whose code was marked
  // here, even one that carries no mark itself. Codes are trimmed on both sides so that padding
  // can't keep them apart.
  if (!RecorrerRegistros(rutaBase, c.largoBase, &error, [&](std::string_view reg) {
        if (LeerByte(reg, c.posicionMarca) != ' ') elegidos.insert(std::string(RecortarEspacios(CodigoRegistro(reg))));
      }))
    return fallo(error);

  // The base lines of every base record followed, with the keys they hold.
  struct Base {
    std::string codigo;
    std::string registros;            // its work records, one after another
    std::vector<std::string> claves;  // trimmed, line order
  };
  std::vector<Base> bases;
  std::string h;  // the work record being filled
  // Codes of the base records that gave at least one line. Linked records pointing elsewhere are
  // ignored.
  std::unordered_set<std::string> buscados;
  // With nothing chosen the reading is skipped, but the run goes on to the end and leaves an empty
  // work file with 0 records.
  if (!elegidos.empty() && ExisteArchivo(rutaBase)) {
    const int64_t total = ContarRegistros(rutaBase, c.largoBase);
    if (avance) avance->Mostrar(c.caption, c.tituloRecopilando);
    AvancePorcentaje porcentaje(avance);
    int64_t n = 0;
    if (!RecorrerRegistros(rutaBase, c.largoBase, &error, [&](std::string_view reg) {
          if (avance) porcentaje.Poner(++n, total);
          if (RecortarEspacios(LeerCampo(reg, c.anulado)) == "X") return;
          const std::string_view fecha = RecortarEspacios(LeerCampo(reg, c.fecha));
          // Text comparison, both ends included, so the stored dates must sort as text in date
          // order. A blank date falls below any desde that isn't empty and is left out; an empty
          // hasta leaves out every dated record.
          if (!todasFechas && (fecha < std::string_view(desde) || fecha > std::string_view(hasta))) return;
          const std::string codigo(RecortarEspacios(CodigoRegistro(reg)));
          if (!elegidos.count(codigo)) return;
          Base b;
          b.codigo = codigo;
          const std::string plantilla = c.plantilla(reg, c.digitoBase);
          for (int i = 1; i <= c.renglones; ++i) {
            const std::string_view clave = RecortarEspacios(c.clave(reg, i));
            // An empty line is stepped over and doesn't end the record, so lines after a gap still
            // count.
            if (clave.empty()) continue;
            h.assign(plantilla);
            // Factor 1: base lines keep their own unit values.
            c.linea(h, reg, i, 1);
            b.registros += h;
            b.claves.emplace_back(clave);
          }
          // A base record without lines has nothing pending, and since its code isn't added to
          // buscados its linked records are dropped too.
          if (b.registros.empty()) return;
          buscados.insert(codigo);
          bases.push_back(std::move(b));
        })) {
      if (avance) avance->Cerrar();
      return fallo(error);
    }
  }

  // Each linked file read once: the linked records grouped by the base they point to,
  // in file order, the files in their order.
  std::unordered_map<std::string, std::vector<RegistrosVinculado>> porBase;
  if (!buscados.empty()) {
    for (const Cadena::Vinculado& v : c.vinculados) {
      const QString ruta = ResolverNombre(v.ruta);
      // A linked file that doesn't exist yet is no failure: its documents are simply absent from
      // the chain.
      if (!ExisteArchivo(ruta)) continue;
      if (!RecorrerRegistros(ruta, c.largoBase, &error, [&](std::string_view reg) {
            // Linked records are held neither to the marks nor to the dates. A payment made after
            // hasta still lowers what is pending on a contract inside the period.
            if (RecortarEspacios(LeerCampo(reg, c.anuladoVinculado)) == "X") return;
            const std::string base(RecortarEspacios(LeerCampo(reg, c.asociado)));
            if (!buscados.count(base)) return;
            RegistrosVinculado rv;
            rv.plantilla = c.plantilla(reg, v.digito);
            // Worked out once per record, as it depends on the header totals and not on the line.
            const double factor = c.factor ? c.factor(reg) : 1;
            for (int i = 1; i <= c.renglones; ++i) {
              const std::string_view clave = RecortarEspacios(c.clave(reg, i));
              if (clave.empty()) continue;
              h.assign(rv.plantilla);
              c.linea(h, reg, i, factor);
              rv.lineas += h;
            }
            // Added even when it has no lines. Every key of its base then gets a line without
            // quantity further down, so the document still shows in the history.
            porBase[base].push_back(std::move(rv));
          })) {
        if (avance) avance->Cerrar();
        return fallo(error);
      }
    }
  }

  // The records one after another, each of the work file's length.
  size_t cuantos = 0;
  // An upper bound, to reserve the memory in one go. It counts a filler line for every base key: a
  // linked record with 2 lines on a base with 3 keys reserves 5 records, though only 3 are written
  // when both lines match.
  for (const Base& b : bases) {
    cuantos += b.registros.size();
    const auto k = porBase.find(b.codigo);
    if (k != porBase.end())
      for (const RegistrosVinculado& rv : k->second) cuantos += rv.lineas.size() + b.claves.size() * size_t(c.largo);
  }
  std::string registros;
  ReservarBytes(registros, cuantos);
  const size_t largo = size_t(c.largo);
  for (Base& b : bases) {
    registros += b.registros;
    const auto k = porBase.find(b.codigo);
    if (k == porBase.end()) continue;
    // One flag per base key, shared by all the linked records of this base. The loop that adds the
    // missing keys clears each flag it finds set, so the next linked record starts with none.
    std::vector<char> presente(b.claves.size(), 0);
    for (const RegistrosVinculado& rv : k->second) {
      registros += rv.lineas;
      for (size_t o = 0; o + largo <= rv.lineas.size(); o += largo) {
        const std::string_view clave =
            RecortarEspacios(LeerCampo(std::string_view(rv.lineas).substr(o, largo), c.campoClave));
        const auto e = std::find(b.claves.begin(), b.claves.end(), clave);
        if (e != b.claves.end()) presente[size_t(e - b.claves.begin())] = 1;
      }
      // A key of the base that this linked record leaves out: pending as before.
      for (size_t e = 0; e < b.claves.size(); ++e) {
        if (presente[e]) {
          presente[e] = 0;
          continue;
        }
        // The line has the linked document's header and the key, but no quantity, so the pending
        // pass takes nothing away. With a base of A 10 and B 5 and a linked record of A 4, the
        // added line lets that document show A 6 and B 5 pending.
        h.assign(rv.plantilla);
        FijarCampo(h, c.campoClave, b.claves[e]);
        registros += h;
      }
    }
  }
  if (avance) {
    avance->Paso(100);
    avance->Cerrar();
  }

  // Has to come before the pending pass, which expects a base's lines grouped by key with the base
  // lines first.
  Ordenar(registros, c.largo, c.orden1);
  if (avance) avance->Mostrar(c.captionPendientes, QStringLiteral("Calculando Cantidades Pendientes..."));
  CalcularPendientes(registros, c.largo, c, avance);
  if (avance) {
    avance->Paso(100);
    avance->Cerrar();
  }
  // The pending quantity is already written in each record, so it travels with it and this order
  // can change without altering any figure.
  Ordenar(registros, c.largo, c.orden2);
  ReemplazoArchivo nuevo(destino);
  nuevo.SinSincronizar();
  // The old file goes only once the new one is complete: renamed over an existing file,
  // the new one would first be forced to the disk.
  if (!nuevo.Abierto() || !nuevo.Escribir(registros) || !nuevo.Cerrar() || !BorrarArchivo(destino) ||
      !nuevo.Confirmar())
    return fallo(QStringLiteral("No fue posible grabar el archivo ") + destino);
  r.Registros = int64_t(registros.size()) / c.largo;
  return r;
}

}  // namespace

// Gives the path as configured; the generators pass it through ResolverNombre. A tipo other than
// the three document histories gets the contracts file, not an error.
QString RutaHistorialCadena(int tipo) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  switch (tipo) {
    case HistorialSolicitudes: return r.RutaHistorialSolicitudes;
    case HistorialOrdenes: return r.RutaHistorialOrdenes;
    case HistorialEntradas: return r.RutaHistorialEntradas;
    default: return r.RutaHistorialContratos;
  }
}

// The digits tell base from linked and not the kind of document: an entry is '3' in the history of
// orders but '2' as the base of its own. Whatever they are, the base's must stay the lower one,
// because the first sort relies on it.
char DigitoBaseAsociados(int tipo) { return tipo == HistorialSolicitudes ? '1' : '2'; }
char DigitoVinculadoAsociados(int tipo) { return tipo == HistorialSolicitudes ? '2' : '3'; }

ResultadoHistorial GenerarHistorialAsociados(int tipo, bool todasFechas, Progreso* avance) {
  using H = RegHistorialAsociados;
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
  Cadena c;
  c.largo = H::Largo;
  static const char* const kNombres[] = {"Solicitudes", "Ordenes", "Entradas"};
  static const char* const kTextos[] = {"Solicitudes y Ordenes...", "Ordenes y Entradas...", "Entradas y Salidas..."};
  // Index of the three tables around it, which must keep the same order. It needs the three type
  // constants to be consecutive, and a tipo outside them falls to the nearest end.
  const int k = std::clamp(tipo, int(HistorialSolicitudes), int(HistorialEntradas)) - HistorialSolicitudes;
  const QString bases[] = {rutas.RutaSolicitudes, rutas.RutaOrdenes, rutas.RutaEntradas};
  const QString vinculados[] = {rutas.RutaOrdenes, rutas.RutaEntradas, rutas.RutaSalidas};
  c.rutaBase = bases[k];
  // Base and linked files hold the same kind of record here, so one length, one line count and one
  // annulled field serve both.
  c.largoBase = RegDocumento::Largo;
  c.posicionMarca = RegDocumento::PosSeleccion;
  c.renglones = RegDocumento::Renglones;
  c.anulado = d.Campo(RegDocumento::Anulado);
  c.fecha = d.Campo(RegDocumento::Fecha);
  c.anuladoVinculado = c.anulado;
  c.asociado = d.Campo(RegDocumento::DocAsociado);
  c.digitoBase = DigitoBaseAsociados(tipo);
  c.vinculados = {{vinculados[k], DigitoVinculadoAsociados(tipo)}};
  // Copied so that the function stored in c doesn't have to reach back into c.
  const char digitoBase = c.digitoBase;
  c.plantilla = [&d, digitoBase](std::string_view reg, char digito) {
    std::string h = RegistroEnBlanco(H::Largo);
    // A base document heads its own chain; a linked one names its base.
    const CampoRegistro propio = digito == digitoBase ? d.Campo(RegDocumento::Consecutivo)
                                                      : d.Campo(RegDocumento::DocAsociado);
    // Trimmed because this text ties a linked line to its base in the sort and in the pending
    // pass: both must be written alike.
    FijarCampo(h, H::Posicion(H::Base), RecortarEspacios(LeerCampo(reg, propio)));
    FijarCampo(h, H::Posicion(H::Documento), LeerCampo(reg, d.Campo(RegDocumento::Consecutivo)));
    FijarCampo(h, H::Posicion(H::Referencia), LeerCampo(reg, d.Campo(RegDocumento::Referencia)));
    FijarCampo(h, H::Posicion(H::Imputacion), LeerCampo(reg, d.Campo(RegDocumento::ProveedorEmpleado)));
    FijarCampo(h, H::Posicion(H::Fecha), LeerCampo(reg, d.Campo(RegDocumento::Fecha)));
    FijarByte(h, H::Posicion(H::Nivel).inicio, digito);
    FijarByte(h, H::PosFinLinea, '\n');
    return h;
  };
  // Returns a view into the record just read, so GenerarCadena copies the key before moving to the
  // next record.
  c.clave = [&d](std::string_view reg, int i) { return LeerCampo(reg, d.CampoRenglon(i, RegDocumento::RenglonInsumo)); };
  // The factor goes unused: these work records carry quantities only, no unit values.
  c.linea = [&d](std::string& h, std::string_view reg, int i, double) {
    FijarCampo(h, H::Posicion(H::Insumo), LeerCampo(reg, d.CampoRenglon(i, RegDocumento::RenglonInsumo)));
    FijarCampo(h, H::Posicion(H::Cantidad), LeerCampo(reg, d.CampoRenglon(i, RegDocumento::RenglonCantidad)));
  };
  c.campoBase = H::Posicion(H::Base);
  c.campoClave = H::Posicion(H::Insumo);
  c.campoCantidad = H::Posicion(H::Cantidad);
  c.campoPendiente = H::Posicion(H::Pendiente);
  c.campoDigito = H::Posicion(H::Nivel);
  auto p = [](int campo) { return H::Posicion(campo); };
  // Base lines first within each key, then the linked ones by date and document: the order in
  // which quantities are taken away.
  c.orden1 = {p(H::Base), p(H::Insumo), p(H::Nivel), p(H::Fecha), p(H::Documento)};
  // Whole documents together: the base document, then each linked one by date, with its lines by
  // insumo.
  c.orden2 = {p(H::Base), p(H::Nivel), p(H::Fecha), p(H::Documento), p(H::Insumo)};
  c.caption = QStringLiteral(" Historial de ") + QString::fromLatin1(kNombres[k]);
  c.tituloRecopilando = QStringLiteral("Recopilando ") + QString::fromLatin1(kTextos[k]);
  c.captionPendientes = QStringLiteral(" Historial de Ordenes");
  return GenerarCadena(c, todasFechas, ACp1252(DesdeHistorial(tipo).trimmed()), ACp1252(HastaHistorial(tipo).trimmed()),
                       ResolverNombre(RutaHistorialCadena(tipo)), avance);
}

// The same process with two linked files. Contract and payment headers are read through different
// layouts, but the lines of both through the contract's, so those line fields must stay in the
// same place in both records.
ResultadoHistorial GenerarHistorialContratos(bool todasFechas, Progreso* avance) {
  using H = RegHistorialContratos;
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  const DisenoRegistro& dc = Diseno(TipoRegistro::Contrato);
  const DisenoRegistro& dp = Diseno(TipoRegistro::Pago);
  Cadena c;
  c.largo = H::Largo;
  c.rutaBase = rutas.RutaContratos;
  c.largoBase = RegContrato::Largo;
  c.posicionMarca = RegContrato::PosSeleccion;
  c.renglones = RegContrato::Renglones;
  // Contracts and payments share the line layout; their headers differ.
  c.anulado = dc.Campo(RegContrato::Anulado);
  c.fecha = dc.Campo(RegContrato::Fecha);
  c.anuladoVinculado = dp.Campo(RegPago::Anulado);
  c.asociado = dp.Campo(RegPago::Contrato);
  // The base must be the lowest digit for the first sort. Of the payments, '8' puts the general
  // ones ahead of the '9' ones for the same centre.
  c.digitoBase = '0';
  c.vinculados = {{rutas.RutaPagosGenerales, '8'}, {rutas.RutaPagosMO, '9'}};
  const int decimales = Config().DecimalesDinero;
  c.plantilla = [&dc, &dp](std::string_view reg, char digito) {
    std::string h = RegistroEnBlanco(H::Largo);
    if (digito == '0') {
      const std::string_view codigo = RecortarEspacios(LeerCampo(reg, dc.Campo(RegContrato::Codigo)));
      FijarCampo(h, H::Posicion(H::Contrato), codigo);
      FijarCampo(h, H::Posicion(H::Codigo), codigo);
      // Cut to its first 9 characters; the payment number is copied without a cut.
      FijarCampo(h, H::Posicion(H::Numero), LeerCampo(reg, dc.Campo(RegContrato::ContratoNo)).substr(0, 9));
      FijarCampo(h, H::Posicion(H::Fecha), RecortarEspacios(LeerCampo(reg, dc.Campo(RegContrato::Fecha))));
    } else {
      FijarCampo(h, H::Posicion(H::Contrato), RecortarEspacios(LeerCampo(reg, dp.Campo(RegPago::Contrato))));
      FijarCampo(h, H::Posicion(H::Codigo), LeerCampo(reg, dp.Campo(RegPago::Consecutivo)));
      FijarCampo(h, H::Posicion(H::Numero), LeerCampo(reg, dp.Campo(RegPago::PagoNo)));
      FijarCampo(h, H::Posicion(H::Fecha), RecortarEspacios(LeerCampo(reg, dp.Campo(RegPago::Fecha))));
    }
    FijarByte(h, H::Posicion(H::Tipo).inicio, digito);
    FijarByte(h, H::PosFinLinea, '\n');
    return h;
  };
  c.clave = [&dc](std::string_view reg, int i) {
    return LeerCampo(reg, dc.CampoRenglon(i, RegContrato::RenglonCentro));
  };
  c.factor = [&dp](std::string_view reg) {
    // The payment's additions and deductions shared over its unit values.
    const double nominal = ConvertirEnNumero(LeerCampo(reg, dp.Campo(RegPago::TotalNominal)));
    const double neto = ConvertirEnNumero(LeerCampo(reg, dp.Campo(RegPago::TotalNeto)));
    // A nominal of 1000 paid as a net of 900 gives 1 + (900 - 1000) / 1000 = 0.9, so a unit value
    // of 50 becomes 45. A nominal of zero or less gives 1, which avoids the division and leaves
    // the values as they are.
    return nominal > 0 ? 1 + (neto - nominal) / nominal : 1;
  };
  c.linea = [&dc, decimales](std::string& h, std::string_view reg, int i, double factor) {
    FijarCampo(h, H::Posicion(H::Centro), LeerCampo(reg, dc.CampoRenglon(i, RegContrato::RenglonCentro)));
    FijarCampo(h, H::Posicion(H::Cantidad), LeerCampo(reg, dc.CampoRenglon(i, RegContrato::RenglonCantidad)));
    const std::string_view valor = LeerCampo(reg, dc.CampoRenglon(i, RegContrato::RenglonValorUnitario));
    // The digit is read from the work record itself, so h must already hold the template when this
    // runs. Contract values are copied as stored, without rounding.
    if (LeerByte(h, H::Posicion(H::Tipo).inicio) == '0') {
      FijarCampo(h, H::Posicion(H::ValorUnitario), valor);
      return;
    }
    // The adjusted value goes through its formatted text and back, so that what is stored has the
    // configured money decimals and not the tail of the product.
    FijarCampo(h, H::Posicion(H::ValorUnitario),
               AjustarLongitud(ConvertirEnNumero(FormatearCifra(factor * ConvertirEnNumero(valor), decimales)), 12));
  };
  c.campoBase = H::Posicion(H::Contrato);
  c.campoClave = H::Posicion(H::Centro);
  c.campoCantidad = H::Posicion(H::Cantidad);
  c.campoPendiente = H::Posicion(H::Pendiente);
  c.campoDigito = H::Posicion(H::Tipo);
  auto p = [](int campo) { return H::Posicion(campo); };
  // Same pattern as for documents: contract, centre and digit come first, as the pending pass
  // requires.
  c.orden1 = {p(H::Contrato), p(H::Centro), p(H::Tipo), p(H::Fecha), p(H::Codigo)};
  c.orden2 = {p(H::Contrato), p(H::Tipo), p(H::Fecha), p(H::Codigo), p(H::Centro)};
  c.caption = QStringLiteral(" Historial de Contratos");
  c.tituloRecopilando = QStringLiteral("Recopilando Contratos y Pagos...");
  c.captionPendientes = c.caption;
  return GenerarCadena(c, todasFechas, ACp1252(CabeceraAlmacen().PeriodoContratosDesde.trimmed()),
                       ACp1252(CabeceraAlmacen().PeriodoContratosHasta.trimmed()),
                       ResolverNombre(RutaHistorialCadena(HistorialContratos)), avance);
}

// ---- Listings ---------------------------------------------------------------------------

namespace {

QString Recortado(const Cuadricula& g, int fila, int col) { return g.TextMatrix(fila, col).trimmed(); }

// "Description [unit]" of a centre; empty when the store does not hold it.
QString NombreCentro(const QString& codigo) {
  const std::string c = RegistroMaestro(RutasAlmacen().RutaCentros, RegCentro::Largo, codigo);
  // The empty answer lets the caller leave the code in the cell, so an unknown centre still shows
  // something.
  if (c.empty()) return {};
  const DisenoRegistro& d = Diseno(TipoRegistro::Centro);
  return DeCp1252(RecortarEspacios(LeerCampo(c, d.Campo(RegCentro::Descripcion)))) + QStringLiteral(" [") +
         DeCp1252(RecortarEspacios(LeerCampo(c, d.Campo(RegCentro::Unidad)))) + u']';
}

// The last column leaves the grid: what it held is on the group rows.
void QuitarUltimaColumna(Cuadricula& g) {
  // The last remaining column is never removed.
  if (g.Cols() > 1) g.Cols(g.Cols() - 1);
}

}  // namespace

// Text that isn't one of the three digits returns untouched, blanks included, so a cell with
// anything else keeps what it had.
QString PalabraTipoContrato(const QString& digito) {
  const QString d = digito.trimmed();
  if (d == QLatin1String("0")) return QStringLiteral("CONTRATO");
  if (d == QLatin1String("8")) return QStringLiteral("PAGO GENERAL");
  if (d == QLatin1String("9")) return QStringLiteral("PAGO M.O.");
  return digito;
}

// Each field gives its first byte, counted from 1, and its width, and must agree with the records
// the generator writes. Orden, Grupos and Visibles name fields by their place in Campos, also from
// 1: {1, 6, 5, 4, 2} is contract, centre, type, date, code, the same as the generator's first
// sort.
DefinicionListado ListadoHcontras(const QString& ruta, int modo) {
  DefinicionListado l;
  l.Ruta = ResolverNombre(ruta);
  l.LargoRegistro = RegHistorialContratos::Largo;
  l.Titulo = QStringLiteral(" Historial de Contratos");
  // The amounts are shown to every user.
  l.Campos = {
      {1, 9, {QStringLiteral(" Contrato asociado")}},
      {11, 9, {QStringLiteral(" Codigo ")}},
      {21, 9, {QStringLiteral(" Número ")}},
      {31, 10, {QStringLiteral(" Fecha ")}, "F"},
      {41, 1, {QStringLiteral(" Tipo ")}},
      {42, 9, {QStringLiteral(" Centro ")}},
      {52, 10, {QStringLiteral(" Cantidad ")}, "C", 1},
      {62, 12, {QStringLiteral(" Valor U ")}, "V", 1},
      {74, 10, {QStringLiteral(" Cant.Pendiente ")}, "C", 1},
  };
  // This mode groups by centre; any other value groups by type and then by code. In both, the
  // first grouping field goes last in Visibles, where NombrarHcontras looks for it.
  if (modo == PrimerModoHcontras + 1) {
    l.Orden = {1, 6, 5, 4, 2};
    l.Grupos = {6};
    l.Visibles = {5, 2, 3, 1, 4, 7, 8, 9, 6};
  } else {
    l.Orden = {1, 5, 4, 2, 6};
    l.Grupos = {5, 2};
    l.Visibles = {2, 3, 1, 4, 6, 7, 8, 9, 5};
  }
  return l;
}

// Column numbers here follow Visibles, counted from 0. Changing that order means changing the
// columns read and written here.
void NombrarHcontras(Cuadricula& g, int modo) {
  const bool porCentro = modo == PrimerModoHcontras + 1;
  const int ultima = 8;
  for (int fila = g.FixedRows(); fila < g.Rows(); ++fila) {
    // A row with nothing in the ninth column is taken as a group row. Once that column is gone no
    // row passes the test, so a second call would treat group rows as details.
    const bool grupo = g.Cols() > ultima && Recortado(g, fila, ultima).isEmpty();
    if (grupo) {
      const QString c0 = Recortado(g, fila, 0);
      if (c0.isEmpty()) continue;
      if (porCentro) {
        const QString nombre = NombreCentro(c0);
        if (!nombre.isEmpty()) g.TextMatrix(fila, 0, nombre);
      } else {
        g.TextMatrix(fila, 0, PalabraTipoContrato(c0));
      }
    } else if (porCentro) {
      // In this mode the type is the first visible column, so the detail rows carry the word
      // there.
      g.TextMatrix(fila, 0, PalabraTipoContrato(g.TextMatrix(fila, 0)));
    } else {
      // Here column 4 is the centre, fifth in Visibles.
      const QString nombre = NombreCentro(Recortado(g, fila, 4));
      if (!nombre.isEmpty()) g.TextMatrix(fila, 4, nombre);
    }
  }
  QuitarUltimaColumna(g);
}

// ---- Hasociados ------------------------------------------------------------------------------

namespace {

// Texts of one chain; palabras holds the word for the base document and then the one for the
// linked document.
struct DatosCadena {
  const char* listado;
  const char* campo1;
  const char* palabras[2];
};
const DatosCadena& DeCadena(int tipo) {
  static const DatosCadena k[] = {
      {" Historial de Solicitudes", " SOL asociada", {"SOLICITUD", "ORDEN"}},
      {" Historial de Ordenes de Compra", " ODC asociada", {"ORDEN", "ENTRADA"}},
      {" Historial de Entradas de Alamcén", " EDA asociada", {"ENTRADA", "SALIDA"}},
  };
  return k[std::clamp(tipo, int(HistorialSolicitudes), int(HistorialEntradas)) - HistorialSolicitudes];
}

// The same digit reads differently by chain: '2' is ORDEN under requisitions and orders but
// ENTRADA under entries. Any other text comes back as it was.
QString PalabraNivel(int tipo, const QString& digito) {
  const QString d = digito.trimmed();
  if (d.size() == 1 && d[0] == QChar(DigitoBaseAsociados(tipo))) return QString::fromUtf8(DeCadena(tipo).palabras[0]);
  if (d.size() == 1 && d[0] == QChar(DigitoVinculadoAsociados(tipo)))
    return QString::fromUtf8(DeCadena(tipo).palabras[1]);
  return digito;
}

QString NombreInsumo(const QString& codigo, bool codigos) {
  const std::string i = RegistroMaestro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, codigo);
  if (i.empty()) return {};
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  QString t = DeCp1252(RecortarEspacios(LeerCampo(i, d.Campo(RegInsumo::Descripcion)))) + QStringLiteral(" [") +
              DeCp1252(RecortarEspacios(LeerCampo(i, d.Campo(RegInsumo::Unidad)))) + u']';
  // With codigos the code goes in front, as in "[A1] Cement [kg]"; without it only "Cement [kg]"
  // is given.
  if (codigos) t = u'[' + DeCp1252(RecortarEspacios(LeerCampo(i, d.Campo(RegInsumo::Codigo)))) + QStringLiteral("] ") + t;
  return t;
}

}  // namespace

// Built like ListadoHcontras, with one more header field, so the detail columns after it shift by
// one: in the mode grouped by type the insumo is column 5 of the grid, counted from 0.
DefinicionListado ListadoHasociados(const QString& ruta, int tipo, int modo) {
  DefinicionListado l;
  l.Ruta = ResolverNombre(ruta);
  l.LargoRegistro = RegHistorialAsociados::Largo;
  l.Titulo = QString::fromUtf8(DeCadena(tipo).listado);
  l.Campos = {
      {1, 9, {QString::fromUtf8(DeCadena(tipo).campo1)}},
      {11, 9, {QStringLiteral(" Codigo ")}},
      {21, 9, {QStringLiteral(" Ref/Remis ")}},
      {31, 9, {QStringLiteral(" Proveedor ")}},
      {41, 10, {QStringLiteral(" Fecha ")}, "F"},
      {51, 1, {QStringLiteral(" Tipo ")}},
      {52, 9, {QStringLiteral(" Insumo ")}},
      {62, 10, {QStringLiteral(" Cantidad ")}, "C", 1},
      {72, 10, {QStringLiteral(" Pendiente ")}, "C", 1},
  };
  if (modo == PrimerModoHasociados + 1) {
    l.Orden = {1, 7, 5, 6, 2};
    l.Grupos = {7};
    l.Visibles = {6, 2, 3, 1, 4, 5, 8, 9, 7};
  } else {
    l.Orden = {1, 5, 6, 2, 7};
    l.Grupos = {6, 2};
    l.Visibles = {2, 3, 1, 4, 5, 7, 8, 9, 6};
  }
  return l;
}

void NombrarHasociados(Cuadricula& g, int tipo, int modo, bool codigos) {
  const bool porInsumo = modo == PrimerModoHasociados + 1;
  const int ultima = 8;
  const QString proveedores = RutasAlmacen().RutaProveedores;
  // The path and the field are looked up once, outside the loop, as they are the same for every
  // row.
  const CampoRegistro empresa = Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::Empresa);
  for (int fila = g.FixedRows(); fila < g.Rows(); ++fila) {
    const bool grupo = g.Cols() > ultima && Recortado(g, fila, ultima).isEmpty();
    if (grupo) {
      const QString c0 = Recortado(g, fila, 0);
      if (c0.isEmpty()) continue;
      if (porInsumo) {
        const QString nombre = NombreInsumo(c0, codigos);
        if (!nombre.isEmpty()) g.TextMatrix(fila, 0, nombre);
      } else {
        g.TextMatrix(fila, 0, PalabraNivel(tipo, c0));
      }
    } else if (porInsumo) {
      // Grouped by insumo, a detail row changes only its first column; the supplier column keeps
      // the code.
      g.TextMatrix(fila, 0, PalabraNivel(tipo, g.TextMatrix(fila, 0)));
    } else {
      // A requisition names the employee who asked for it; the other documents a supplier.
      const QString codigo = Recortado(g, fila, 3);
      QString tercero;
      // The digit in the last column tells the requisition from the orders linked to it, whose
      // code is looked up among the suppliers. This is why that column can only go after the loop.
      if (tipo == HistorialSolicitudes && Recortado(g, fila, ultima) == QString(QChar(DigitoBaseAsociados(tipo)))) {
        tercero = NombreEmpleado(codigo);
      } else if (const std::string p = RegistroMaestro(proveedores, RegProveedor::Largo, codigo); !p.empty()) {
        tercero = DeCp1252(RecortarEspacios(LeerCampo(p, empresa)));
      }
      // A code not found in its master file stays in the cell.
      if (!tercero.isEmpty()) g.TextMatrix(fila, 3, tercero);
      const QString nombre = NombreInsumo(Recortado(g, fila, 5), codigos);
      if (!nombre.isEmpty()) g.TextMatrix(fila, 5, nombre);
    }
  }
  QuitarUltimaColumna(g);
}

}  // namespace velmara
