/*
 * Turns the equivalent consumption of the chosen cost centres into store documents: for each
 * insumo one entry with the total quantity, and exits that share it out by centre. The supplier,
 * the employee and the date come from the process-wide values behind DocumentosEquivalentes;
 * FaltaParaDocumentosEquivalentes tells which is missing, and the caller has to ask, as the
 * generation does not. The rows are filtered, sorted and walked once, with one entry and one exit
 * open in memory. Both files and the log are written through a single transaction, and the shared
 * indexes are replaced only after it is confirmed.
 */
#include "budget/documentos_equivalentes.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "budget/consumo_equivalente.h"
#include "budget/costeo.h"
#include "documents/celdas_documento.h"
#include "documents/registros_documento.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/bitacora.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/estado_proceso.h"
#include "kernel/fechas.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/maestros_otro_almacen.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "platform/cp1252.h"

namespace velmara {

namespace {

constexpr int kTipoEntrada = 4;  // store-log kinds
constexpr int kTipoSalida = 5;

ValoresDocumentosEquivalentes& Valores() {
  static ValoresDocumentosEquivalentes v;
  return v;
}

[[maybe_unused]] const bool kReinicioRegistrado = EstadoProceso::Registrar(
    CapaEstado::Motor, "documentos_equivalentes", [] { Valores() = ValoresDocumentosEquivalentes{}; });

// Holds a process lock for the run; released when it goes.
class Bloqueo {
 public:
  explicit Bloqueo(int proceso) : proceso_(proceso), tomado_(TomarProceso(proceso)) {}
  ~Bloqueo() {
    // Only a lock this object took is released, so a failed attempt does not free one held
    // elsewhere.
    if (tomado_) LiberarProceso(proceso_);
  }
  // A copy would release the same lock a second time.
  Bloqueo(const Bloqueo&) = delete;
  Bloqueo& operator=(const Bloqueo&) = delete;
  bool Tomado() const { return tomado_; }

 private:
  int proceso_;
  bool tomado_;
};

struct FilaEquivalente {
  std::string insumo, centro;
  double cantidad = 0;
};

// One document file being appended to: its records, its index and the next number.
struct ArchivoDocumentos {
  ArchivoDocumentos(QString r, int tipo) : ruta(std::move(r)), tipoBitacora(tipo) {}
  QString ruta;
  int tipoBitacora = 0;
  // Counts the records in the file plus those appended in this run, so it gives the position of
  // the next one.
  int64_t registros = 0;
  IndiceCodigos indice;
  int64_t nuevos = 0;

  bool Abrir(TransaccionAlmacen& tx) {
    const int64_t largo = tx.Largo(ruta);
    if (largo < 0) return false;
    registros = largo / RegDocumento::Largo;
    // The index is a private copy, so a discarded run leaves the shared one as it was.
    IndiceCargar(false, ruta, RegDocumento::Largo, 1, 9, &indice);
    return true;
  }
  // The next number (empty when none is left: the user has been told).
  std::string Numero() const { return ObtenerSiguienteCodigo(indice); }
  // Writes the record after the last one, then its log line, and moves the index and counters on
  // only when both went well. Numero reads that index, so a document must be appended before the
  // next number is asked for, or both would get the same. With 3 records, the new one is the
  // fourth and starts at 3 x Largo.
  bool Anexar(TransaccionAlmacen& tx, const std::string& reg) {
    const int64_t n = registros + 1;
    if (!tx.Escribir(ruta, (n - 1) * RegDocumento::Largo, reg)) return false;
    const std::string numero(RecortarEspacios(LeerCampo(reg, {1, 9})));
    const QString bitacora = RutaBitacoraAlmacen();
    // Without a log path the document is still appended, with no log line.
    if (!bitacora.isEmpty() && !tx.Anexar(bitacora, LineaDocumentoBitacora(0, numero, tipoBitacora))) return false;
    IndiceGrabarCodigo(&indice, NumeroRegistro(n), numero);
    registros = n;
    ++nuevos;
    return true;
  }
};

struct ErrorGeneracion {
  QString texto;
};

}  // namespace

ValoresDocumentosEquivalentes& DocumentosEquivalentes() { return Valores(); }

// A file that cannot be read counts as no centre chosen; an incomplete record at its end is
// ignored.
int ContarCentrosElegidos() {
  std::string vcn;
  if (!LeerArchivoCompleto(RutaCentrosElegidos(), &vcn)) return 0;
  int n = 0;
  for (size_t p = 0; p + RegCentroElegido::Largo <= vcn.size(); p += RegCentroElegido::Largo)
    if (vcn[p + RegCentroElegido::PosEleccion - 1] != ' ') ++n;
  return n;
}

// Gives the message for the first thing missing, in this order, and an empty text when nothing is.
QString FaltaParaDocumentosEquivalentes() {
  const ValoresDocumentosEquivalentes& v = Valores();
  if (ContarCentrosElegidos() == 0) return QStringLiteral("Debe elegir los Centros de Costos que desea afectar.");
  if (RecortarEspacios(v.ProveedorEquivalente).empty())
    return QStringLiteral("Debe elegir un Proveedor para las Entradas de Almacén.");
  if (RecortarEspacios(v.EmpleadoEquivalente).empty())
    return QStringLiteral("Debe elegir un Empleado para las Salidas de Almacén.");
  if (RecortarEspacios(v.FechaDocumentosEquivalentes).empty())
    return QStringLiteral("Debe indicar una Fecha para los documentos generados.");
  return {};
}

ResultadoDocumentosEquivalentes GenerarDocumentosEquivalentes() {
  ResultadoDocumentosEquivalentes res;
  const ValoresDocumentosEquivalentes& v = Valores();
  const TablaRutasAlmacen& ra = RutasAlmacen();

  // Both locks are held until the function returns. If the second cannot be taken, the destructor
  // of the first releases it on the way out, and the result goes back without a message.
  Bloqueo entradas(ProcesoEntradas);
  if (!entradas.Tomado()) return res;
  Bloqueo salidas(ProcesoSalidas);
  if (!salidas.Tomado()) return res;

  // The chosen centres and the rows, by insumo and then centre.
  std::unordered_map<std::string, bool> elegidos;
  std::string bytes;
  if (LeerArchivoCompleto(RutaCentrosElegidos(), &bytes)) {
    for (size_t p = 0; p + RegCentroElegido::Largo <= bytes.size(); p += RegCentroElegido::Largo) {
      const std::string_view reg(bytes.data() + p, RegCentroElegido::Largo);
      const std::string codigo(LeerCampo(reg, {1, 9}));
      // The first record of a code decides, as a lookup in its index would.
      elegidos.emplace(codigo, reg[RegCentroElegido::PosEleccion - 1] != ' ');
    }
  }
  std::vector<FilaEquivalente> filas;
  // The result of the next read is not checked; without clearing, a failed read could leave the
  // centres' bytes here to be parsed as consumption rows.
  bytes.clear();
  LeerArchivoCompleto(ra.RutaConsumoEquivalente, &bytes);
  using E = RegConsumoEquivalente;
  for (size_t p = 0; p + E::Largo <= bytes.size(); p += E::Largo) {
    const std::string_view reg(bytes.data() + p, E::Largo);
    FilaEquivalente f{std::string(LeerCampo(reg, E::Insumo)), std::string(LeerCampo(reg, E::Centro)),
                      ConvertirEnNumero(LeerCampo(reg, E::Equivalente))};
    // Written as a negation so that a NaN is dropped too, along with zero and negative quantities.
    if (!(f.cantidad > 0)) continue;
    const auto c = elegidos.find(f.centro);
    // A centre that is not in the file of centres counts as not chosen.
    if (c == elegidos.end() || !c->second) continue;
    filas.push_back(std::move(f));
  }
  // The loop below closes an entry whenever the insumo changes, so the rows of one insumo must be
  // together or it would get several entries. Rows with the same insumo and centre keep their file
  // order and a line each.
  std::stable_sort(filas.begin(), filas.end(), [](const FilaEquivalente& a, const FilaEquivalente& b) {
    return a.insumo != b.insumo ? a.insumo < b.insumo : a.centro < b.centro;
  });

  // The budget prices of the insumos (field 28, trimmed; "0" for one not in the file).
  std::unordered_map<std::string, std::string> precios;
  bytes.clear();
  if (LeerArchivoCompleto(ra.RutaInsumos, &bytes)) {
    const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
    for (size_t p = 0; p + RegInsumo::Largo <= bytes.size(); p += RegInsumo::Largo) {
      const std::string_view reg(bytes.data() + p, RegInsumo::Largo);
      // emplace keeps the price of the first record when a code is repeated.
      precios.emplace(std::string(LeerCampo(reg, di.Campo(RegInsumo::Codigo))),
                      std::string(RecortarEspacios(LeerCampo(reg, di.Campo(RegInsumo::PrecioPresupuesto)))));
    }
  }
  // A blank price also gives \"0\", so the price text is never empty.
  const auto precio = [&](const std::string& insumo) {
    const auto i = precios.find(insumo);
    return i == precios.end() || i->second.empty() ? std::string("0") : i->second;
  };

  const DatosCabecera& cab = CabeceraAlmacen();
  const std::string periodo = FormatearFecha(cab.DesdeConsumoEquivalente.toStdString(), "/") + "-" +
                              FormatearFecha(cab.HastaConsumoEquivalente.toStdString(), "/");
  const std::string fecha = v.FechaDocumentosEquivalentes.empty() ? FechaHoy() : v.FechaDocumentosEquivalentes;
  const DisenoRegistro& dd = Diseno(TipoRegistro::Documento);

  TransaccionAlmacen tx(BaseTransaccionAlmacen());
  ArchivoDocumentos ent{ra.RutaEntradas, kTipoEntrada};
  ArchivoDocumentos sal{ra.RutaSalidas, kTipoSalida};
  const auto fallo = [&] {
    res.error = tx.Resultado().Mensaje();
    return res;
  };
  if (!ent.Abrir(tx) || !sal.Abrir(tx)) return fallo();

  // Also used for the total of an entry, which may not fit in 10 characters although each of its
  // rows does. Throwing abandons the whole run.
  const auto cantidad = [](double valor, const std::string& insumo) {
    std::string t;
    if (!TextoNumeroCampo(valor, 10, &t))
      throw ErrorGeneracion{QStringLiteral("La cantidad %1 del insumo [%2] no cabe en el documento.\n\n"
                                           "No se generó ningún documento.")
                                .arg(QString::fromStdString(FormatearNumeroVariable(valor)),
                                     QString::fromStdString(std::string(RecortarEspacios(insumo))))};
    return t;
  };
  // Prepares a document in memory only; its number is not taken until Anexar puts it in the index.
  // Running out of numbers throws without a text, because the user has already been told.
  const auto nuevo = [&](ArchivoDocumentos& a, const std::string& tercero, const QString& texto) {
    const std::string numero = a.Numero();
    if (numero.empty()) throw ErrorGeneracion{};
    std::string reg = RegistroEnBlanco(RegDocumento::Largo);
    FijarCampoDocumento(reg, RegDocumento::Consecutivo, numero);
    FijarCampoDocumento(reg, RegDocumento::ProveedorEmpleado, tercero);
    FijarCampoDocumento(reg, RegDocumento::Fecha, fecha);
    FijarCampoDocumento(reg, RegDocumento::Observaciones, ACp1252(texto) + periodo);
    return reg;
  };

  try {
    std::string entrada, salida, insumoAbierto;
    double total = 0;
    int renglon = 0;
    bool abierto = false;
    // The quantity of the entry is known only after its last row, so it is filled in here, just
    // before the entry is appended.
    const auto cerrarEntrada = [&] {
      FijarCampo(entrada, dd.CampoRenglon(1, RegDocumento::RenglonCantidad), cantidad(total, insumoAbierto));
      // Costing takes only entries with a value: the entry carries the totals of its line.
      if (const QString noCabe = RecalcularTotalesRegistroDocumento(entrada, DocEntradas); !noCabe.isEmpty())
        throw ErrorGeneracion{noCabe + QStringLiteral("\n\nNo se generó ningún documento.")};
      if (!ent.Anexar(tx, entrada)) throw ErrorGeneracion{};
    };
    // With insumo A at 5 in one centre and 3 in another, and B at 2, the run gives an entry of 8
    // and an exit of two lines for A, then an entry of 2 and an exit of one line for B.
    for (const FilaEquivalente& f : filas) {
      const std::string pu = precio(f.insumo);
      const bool otro = !abierto || f.insumo != insumoAbierto;
      if (otro) {
        if (abierto) cerrarEntrada();
        entrada = nuevo(ent, v.ProveedorEquivalente, QStringLiteral("Entrada de Almacén Equivalente generada automáticamente ("));
        FijarRenglonDocumento(entrada, 1, {f.insumo, "", pu, "", ""});
        total = 0;
      }
      // renglon is the next free line, so the exit is full once it passes Renglones. A further
      // exit for the same insumo leaves the entry open and its total growing.
      if (otro || renglon > RegDocumento::Renglones) {
        if (abierto && !sal.Anexar(tx, salida)) throw ErrorGeneracion{};
        salida = nuevo(sal, v.EmpleadoEquivalente, QStringLiteral("Salida de Almacén Equivalente generada automáticamente ("));
        renglon = 1;
      }
      // Set only now: until here abierto and insumoAbierto describe the previous row, which the
      // closing steps above need.
      abierto = true;
      insumoAbierto = f.insumo;
      FijarRenglonDocumento(salida, renglon, {f.insumo, cantidad(f.cantidad, f.insumo), pu, f.centro, ""});
      total += f.cantidad;
      ++renglon;
    }
    // The last entry and exit are still open after the loop. With no rows there are none, and the
    // run ends well with 0 documents.
    if (abierto) {
      cerrarEntrada();
      if (!sal.Anexar(tx, salida)) throw ErrorGeneracion{};
    }
  } catch (const ErrorGeneracion& e) {
    tx.Descartar();
    // The thrown text comes first, then the transaction's own message. With neither, the error is
    // left unset, as when the numbers ran out.
    if (!e.texto.isEmpty()) res.error = e.texto;
    else if (!tx.Resultado().Correcto) res.error = tx.Resultado().Mensaje();
    return res;
  }
  if (!tx.Confirmar()) return fallo();
  // The indexes are published only after the confirmation, so they never list documents that were
  // not written. A run without documents does not mark the store as modified.
  if (ent.nuevos + sal.nuevos > 0) {
    IndicesAlmacen().IndiceEntradas = ent.indice;
    IndicesAlmacen().IndiceSalidas = sal.indice;
    MarcarAlmacenModificado();
  }
  res.correcto = true;
  res.entradas = int(ent.nuevos);
  res.salidas = int(sal.nuevos);
  return res;
}

}  // namespace velmara
