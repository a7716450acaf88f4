/*
 * Carries documents from the current store into others and turns an exit into an entry within the
 * same store. EscrituraOtroAlmacen gathers the changes to one other store, with code indexes that
 * follow its own appends, and CopiarMaestros adds the employee and insumos the document needs
 * there. A request is sent in one call, while transfers take two steps:
 * IngresosTraslados::Preparar checks the destinations and sets up their incomes, then Confirmar
 * commits them linked with the caller's transaction. GenerarEntradaEquivalente needs no other
 * store and commits its own transaction.
 */
#include "documents/envio_documento.h"

#include <QFileInfo>
#include <algorithm>
#include <map>
#include <vector>

#include "documents/celdas_documento.h"
#include "documents/columnas_documento.h"
#include "documents/grabar_documento.h"
#include "documents/imputacion.h"
#include "documents/registros_documento.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "kernel/estado_proceso.h"
#include "kernel/fechas.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/maestros_otro_almacen.h"
#include "kernel/prefijos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "kernel/transaccion_enlazada.h"
#include "platform/cp1252.h"

namespace velmara {

namespace {

std::string Recortado(std::string_view s) { return std::string(RecortarEspacios(s)); }

// Requests, incomes and entries are all read and written here with this one record length, so
// record n starts at byte (n - 1) * L.
constexpr int L = RegDocumento::Largo;

QString NoEncontrado(const QString& ruta) {
  return QStringLiteral("No se encontró el archivo ") + ruta + QStringLiteral(" del almacén destino.");
}

// One operation's writes into another store (CambioOtroAlmacen): its files, and the
// codes of its record files as the change sees them (appends included).
class EscrituraOtroAlmacen {
 public:
  explicit EscrituraOtroAlmacen(const QString& base) : base_(base), cambio_(base) {}
  CambioOtroAlmacen& Cambio() { return cambio_; }
  // The store's file of the extension; empty (and the reason kept) when it is missing,
  // unless `crear`: then the path the first append creates.
  QString Archivo(const char* extension, bool crear = false) {
    const QString ruta = ResolverNombre(base_ + QLatin1String(extension));
    if (!crear && !ExisteArchivo(ruta)) {
      // Only the first missing file is kept, and Error() puts it ahead of the result of the
      // change, so the message names the earliest cause.
      if (error_.isEmpty()) error_ = NoEncontrado(ruta);
      return {};
    }
    return ruta;
  }
  // The code index of a record file (codes at 1 / 9), read through the change once and
  // kept in step with what it appends.
  const IndiceCodigos& Indice(const QString& ruta, int largo) {
    auto [it, nuevo] = indices_.try_emplace(ruta);
    if (nuevo) {
      // A negative length counts as an empty file, and the division drops an incomplete last
      // record: 450 bytes at 200 per record give 2 records.
      const int64_t total = std::max<int64_t>(cambio_.Largo(ruta), 0) / largo;
      std::string todo;
      if (total > 0 && cambio_.Leer(ruta, 0, size_t(total * largo), &todo))
        for (int64_t n = 1; n <= total; ++n)
          IndiceGrabarCodigo(&it->second, n, std::string_view(todo).substr(size_t((n - 1) * largo), 9));
    }
    return it->second;
  }
  // Record `numero` of the file read through the change.
  bool Leer(const QString& ruta, int largo, int64_t numero, std::string* reg) {
    return cambio_.Leer(ruta, (numero - 1) * largo, size_t(largo), reg);
  }
  bool Escribir(const QString& ruta, int largo, int64_t numero, const std::string& reg) {
    return cambio_.Escribir(ruta, (numero - 1) * largo, reg);
  }
  // Appended after the file's last whole record; the index learns its code.
  bool Anexar(const QString& ruta, int largo, const std::string& reg) {
    Indice(ruta, largo);  // read before the file grows
    const int64_t largoActual = cambio_.Largo(ruta);
    if (largoActual < 0) return false;
    // Counts whole records only, so a trailing fragment is overwritten: with 430 bytes and records
    // of 200, the new one is number 3 and starts at byte 400.
    const int64_t numero = largoActual / largo + 1;
    if (!Escribir(ruta, largo, numero, reg)) return false;
    IndiceGrabarCodigo(&indices_[ruta], numero, std::string_view(reg).substr(0, 9));
    return true;
  }
  QString Error() const { return !error_.isEmpty() ? error_ : cambio_.Resultado().Mensaje(); }

 private:
  QString base_;
  CambioOtroAlmacen cambio_;
  std::map<QString, IndiceCodigos> indices_;
  QString error_;
};

// The masters the document names and the other store lacks: the employee whole, the
// insumos with their identity only (code to link and the factor), each once.
bool CopiarMaestros(EscrituraOtroAlmacen& w, const std::string& doc) {
  // A master that this store lacks too is passed over without error; false means that a file is
  // missing in the other store or a write failed.
  const TablaIndicesAlmacen& ia = IndicesAlmacen();
  const TablaRutasAlmacen& r = RutasAlmacen();
  const std::string empleado = CampoDocumento(doc, RegDocumento::ProveedorEmpleado);
  if (!empleado.empty()) {
    const NumeroRegistro propio = IndiceBuscarCodigo(ia.IndiceEmpleados, empleado);
    std::string reg;
    if (propio > 0 && LeerRegistro(r.RutaEmpleados, RegEmpleado::Largo, propio, &reg)) {
      const QString ruta = w.Archivo(".EMP");
      if (ruta.isEmpty()) return false;
      if (IndiceBuscarCodigo(w.Indice(ruta, RegEmpleado::Largo), empleado) <= 0 &&
          !w.Anexar(ruta, RegEmpleado::Largo, reg))
        return false;
    }
  }
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  for (int i = 1; i <= RegDocumento::Renglones; ++i) {
    const std::string codigo = LeerRenglonDocumento(doc, i).Insumo;
    if (codigo.empty()) continue;
    const NumeroRegistro propio = IndiceBuscarCodigo(ia.IndiceInsumos, codigo);
    std::string reg;
    if (propio <= 0 || !LeerRegistro(r.RutaInsumos, RegInsumo::Largo, propio, &reg)) continue;
    const QString ruta = w.Archivo(".ISU");
    if (ruta.isEmpty()) return false;
    // Anexar adds each new code to the index, so an insumo named on two lines is found here the
    // second time and not appended twice.
    if (IndiceBuscarCodigo(w.Indice(ruta, RegInsumo::Largo), codigo) > 0) continue;
    // Starting from a blank record means that nothing but the first 126 bytes and the factor
    // travels; the other fields of this store's insumo stay behind.
    std::string nuevo = RegistroEnBlanco(RegInsumo::Largo);
    FijarCampo(nuevo, {1, 126}, LeerCampo(reg, {1, 126}));
    FijarCampo(nuevo, di.Campo(RegInsumo::Factor), LeerCampo(reg, di.Campo(RegInsumo::Factor)));
    if (!w.Anexar(ruta, RegInsumo::Largo, nuevo)) return false;
  }
  return true;
}

ResultadoOtroAlmacen Falla(const QString& mensaje) {
  ResultadoOtroAlmacen r;
  r.Mensaje = mensaje;
  return r;
}

// Incomes are stamped with this text and BuscarIngreso later compares against it, so both must
// keep using the same form.
std::string AlmacenActualTexto() { return ACp1252(Almacen().AlmacenActual); }

QString DestinoDe(const std::string& traslado) {
  // An empty string stands for a transfer that does not exist on that side of the change, such as
  // the former state of a new one; it yields no destination.
  if (traslado.size() < size_t(L)) return {};
  return DeCp1252(RecortarEspacios(LeerCampo(traslado, RegDocumento::CampoAlmacenTraslado))).trimmed();
}

// One store whatever the spelling of its path: its header's canonical path when it has
// one.
QString ClaveDestino(const QString& destino) {
  // Qt returns an empty canonical path when the file does not exist; the path as typed then serves
  // as the key.
  const QString cao = QFileInfo(ResolverNombre(destino + QStringLiteral(".CAO"))).canonicalFilePath();
  return cao.isEmpty() ? destino : cao;
}

}  // namespace

QString& RutaAlmacenDestino() {
  static QString r;
  return r;
}
[[maybe_unused]] const bool kDestinoRegistrado =
    EstadoProceso::Registrar(CapaEstado::Motor, "almacen_destino_envio", [] { RutaAlmacenDestino().clear(); });

// The order of the checks decides the answer: the store in use is reported before its header is
// read, and the version is compared only once the header could be read.
EstadoDestino RevisarAlmacenDestino(const QString& ruta) {
  if (ruta.trimmed().isEmpty()) return EstadoDestino::Vacio;
  const QString cao = ResolverNombre(ruta + QStringLiteral(".CAO"));
  // The same store whatever the path's spelling: the canonical paths of the headers.
  const QString canonica = QFileInfo(cao).canonicalFilePath();
  // The test for an empty path matters because two missing files would both give an empty
  // canonical path and pass for the same store.
  if (ruta == Almacen().AlmacenActual ||
      (!canonica.isEmpty() && canonica == QFileInfo(ResolverNombre(RutasAlmacen().RutaPrincipal)).canonicalFilePath()))
    return EstadoDestino::EnUso;
  std::vector<std::string> lineas;
  if (!QFileInfo(cao).isFile() || !LeerLineasTexto(cao, &lineas)) return EstadoDestino::NoEncontrado;
  if (lineas.empty() || lineas[0] != "VELMARA 1.83") return EstadoDestino::OtraVersion;
  return EstadoDestino::Valido;
}

// Any one of the three files is enough to block, and only its presence counts, not its contents.
// The answer holds for the moment of the call.
bool DestinoBloqueado(const QString& ruta, const char* bloqueoTipo) {
  for (const char* ext : {".001", bloqueoTipo, ".000"})
    if (ExisteArchivo(ResolverNombre(ruta + QLatin1String(ext)))) return true;
  return false;
}

// The two copies end up pointing at each other: if request 12 gets code 45 in the destination, the
// copy there is marked 'R' with this store and code 12, and the one here 'E' with the destination
// and code 45.
ResultadoOtroAlmacen EnviarSolicitudAlmacen(std::string& registro, int64_t numero, const QString& destino) {
  if (LeerByte(registro, RegDocumento::PosEstadoEnvio) == 'E')
    return Falla(QStringLiteral("El presente Documento ya ha sido enviado anteriormente.\n"
                                "Si desea enviarlo nuevamente debe eliminarlo y volverlo\n"
                                "a crear y también eliminar el ingreso generado con el código\n[") +
                 DeCp1252(LeerCampo(registro, RegDocumento::CampoCodigoEnvio)) + QStringLiteral("] en el almacén:\n") +
                 DeCp1252(RecortarEspacios(LeerCampo(registro, RegDocumento::CampoAlmacenEnvio))));
  EscrituraOtroAlmacen w(destino);
  const QString ruta = w.Archivo(".SOL");
  if (ruta.isEmpty()) return Falla(w.Error());
  // The code comes from the destination's own requests, since the number used here may already be
  // taken there.
  const std::string codigo = ObtenerSiguienteCodigo(w.Indice(ruta, L));
  if (codigo.empty()) return Falla(QString());
  std::string copia = registro;
  FijarCampoDocumento(copia, RegDocumento::Consecutivo, codigo);
  FijarCampo(copia, RegDocumento::CampoAlmacenEnvio, AlmacenActualTexto());
  FijarCampo(copia, RegDocumento::CampoCodigoEnvio, LeerCampo(registro, {1, 9}));
  FijarByte(copia, RegDocumento::PosEstadoEnvio, 'R');
  if (!w.Anexar(ruta, L, copia) || !CopiarMaestros(w, registro)) return Falla(w.Error());

  // The sent mark goes on a separate copy, so the caller's record stays untouched if anything
  // below fails.
  std::string enviado = registro;
  FijarCampo(enviado, RegDocumento::CampoAlmacenEnvio, ACp1252(destino));
  FijarCampo(enviado, RegDocumento::CampoCodigoEnvio, codigo);
  FijarByte(enviado, RegDocumento::PosEstadoEnvio, 'E');
  TransaccionAlmacen tx(BaseAlmacenActual());
  tx.Escribir(RutasAlmacen().RutaSolicitudes, (numero - 1) * L, enviado);
  ResultadoTransaccion res;
  // Both stores are confirmed in one linked call; separate commits could leave a request marked as
  // sent with no copy in the destination, or the reverse.
  if (!ConfirmarEnlazadas(tx, {&w.Cambio()}, &res)) return Falla(res.Mensaje());
  registro = std::move(enviado);
  ResultadoOtroAlmacen r;
  r.Correcto = true;
  r.Codigo = codigo;
  return r;
}

// ---- A transfer's income in its destination ----

AvisoDestino RevisarDestinosTraslados(const std::vector<TrasladoCambiado>& traslados) {
  AvisoDestino a;
  // Each refusal fills the shared notice and returns it, so the first problem found ends the check
  // and later transfers are not looked at.
  auto Refusa = [&](const QString& texto, const QString& titulo = {}) {
    a.Correcto = false;
    a.Mensaje = texto;
    a.Titulo = titulo;
    return a;
  };
  // The former destination is checked along with the new one because moving a transfer away means
  // annulling an income there, which a block on that store must also prevent.
  for (const TrasladoCambiado& t : traslados)
    for (const std::string* doc : {&t.Nuevo, &t.Anterior}) {
      const QString destino = DestinoDe(*doc);
      if (destino.isEmpty()) continue;
      const EstadoDestino estado = RevisarAlmacenDestino(destino);
      // A former destination that is no store (any more) holds no income to annul.
      if (doc == &t.Anterior && estado != EstadoDestino::Valido) continue;
      switch (estado) {
        case EstadoDestino::Valido:
        case EstadoDestino::Vacio: break;
        case EstadoDestino::EnUso: return Refusa(QStringLiteral("No puede hacer un Traslado al Almacén en uso"));
        case EstadoDestino::NoEncontrado:
          return Refusa(QStringLiteral("El Almacén [") + destino + QStringLiteral("] no se encontró"));
        case EstadoDestino::OtraVersion:
          return Refusa(QStringLiteral("El Almacén [") + destino +
                        QStringLiteral("] corresponde a otra versión de VELMARA.No es posible realizar el Traslado,"));
      }
      if (DestinoBloqueado(destino, ".012"))
        return Refusa(QStringLiteral("En el almacén destino está abierto el proceso de\nInsumos o el de Ingresos por lo cual no es posible\n"
                                     "realizar el Traslado.\n\nIntente hacerlo más tarde o asegúrese que en dicho equipo\n"
                                     "el almacén no esté abierto y proceda a resetear el acceso\nal almacén.\n"),
                      QStringLiteral("Proceso Bloqueado"));
    }
  return a;
}

// Everything prepared for one destination store goes through the single change held here, so a
// later transfer sees the incomes that an earlier one wrote.
struct IngresosTraslados::Destino {
  explicit Destino(const QString& ruta) : base(ruta), w(ruta) {}
  QString base;
  EscrituraOtroAlmacen w;

  // The record of the destination's incomes that is the transfer's income: its
  // reference is the transfer's code and its store this one. 0 when none; -1 on failure.
  int64_t BuscarIngreso(const QString& ruta, const std::string& codigo, std::string* ingreso) {
    // An empty code would match any income from this store whose reference is blank.
    if (codigo.empty()) return 0;
    const int64_t total = std::max<int64_t>(w.Cambio().Largo(ruta), 0) / L;
    const std::string actual = AlmacenActualTexto();
    for (int64_t n = 1; n <= total; ++n) {
      std::string reg;
      if (!w.Leer(ruta, L, n, &reg)) return -1;
      // The reference alone is not enough: another store may have sent a transfer with the same
      // code, so the store of origin must match too.
      if (CampoDocumento(reg, RegDocumento::Referencia) == codigo &&
          Recortado(LeerCampo(reg, RegDocumento::CampoAlmacenTraslado)) == actual) {
        *ingreso = std::move(reg);
        return n;
      }
    }
    return 0;
  }

  // The income of `traslado` written: in place of the one `anterior` (the same transfer
  // as stored before, or empty) or the transfer itself already has here, else appended.
  bool Escribir(const std::string& anterior, const std::string& traslado) {
    const QString ruta = w.Archivo(".ING", true);
    std::string previo;
    int64_t n = 0;
    // The code the transfer had before is tried first, so an income is still found after the
    // transfer's code changes. A hit or a failure (-1) both stop the search.
    for (const std::string* doc : {&anterior, &traslado}) {
      if (n != 0 || doc->empty()) continue;
      n = BuscarIngreso(ruta, CampoDocumento(*doc, RegDocumento::Consecutivo), &previo);
    }
    if (n < 0) return false;
    std::string codigo;
    // An income being replaced keeps its own code and place in the file; only a new one takes the
    // next code of the destination.
    if (n > 0) {
      codigo = CampoDocumento(previo, RegDocumento::Consecutivo);
    } else {
      codigo = ObtenerSiguienteCodigo(w.Indice(ruta, L));
      if (codigo.empty()) return false;
    }
    // The income is rebuilt whole from the transfer, so whatever the old one held is replaced, its
    // annulled mark included, unless the transfer carries one itself. The resize brings the record
    // to exactly L bytes.
    std::string ingreso = traslado;
    ingreso.resize(size_t(L), ' ');
    FijarCampoDocumento(ingreso, RegDocumento::Consecutivo, codigo);
    FijarCampo(ingreso, RegDocumento::CampoAlmacenTraslado, AlmacenActualTexto());
    // This code and the store name set above are the pair BuscarIngreso looks for; without them a
    // later edit would append a second income.
    FijarCampoDocumento(ingreso, RegDocumento::Referencia, CampoDocumento(traslado, RegDocumento::Consecutivo));
    FijarCampoDocumento(ingreso, RegDocumento::DocAsociado,
                        AlinearDerecha(CampoDocumento(traslado, RegDocumento::DocAsociado), 9));
    const bool escrito = n > 0 ? w.Escribir(ruta, L, n, ingreso) : w.Anexar(ruta, L, ingreso);
    return escrito && CopiarMaestros(w, traslado);
  }

  // The income of the transfer, when the destination holds one, marked annulled.
  bool Anular(const std::string& traslado) {
    // The file is looked up directly and not through Archivo, which would record an error: with no
    // incomes file there is simply nothing to annul.
    const QString ruta = ResolverNombre(base + QStringLiteral(".ING"));
    if (!ExisteArchivo(ruta)) return true;
    std::string ingreso;
    const int64_t n = BuscarIngreso(ruta, CampoDocumento(traslado, RegDocumento::Consecutivo), &ingreso);
    // Finding no income counts as success, while -1 is a failed read and is passed on as false.
    if (n <= 0) return n == 0;
    FijarByte(ingreso, InicioCamposDocumento(RegDocumento::Anulado), 'X');
    return w.Escribir(ruta, L, n, ingreso);
  }
};

// Defined here, where Destino is a complete type, because destroying the owning pointers in
// destinos_ requires it.
IngresosTraslados::IngresosTraslados() = default;
IngresosTraslados::~IngresosTraslados() = default;

// Nothing is committed here. After a refusal destinos_ may already hold part of the changes, so
// the caller must not go on to Confirmar.
AvisoDestino IngresosTraslados::Preparar(const std::vector<TrasladoCambiado>& traslados) {
  AvisoDestino aviso = RevisarDestinosTraslados(traslados);
  if (!aviso.Correcto) return aviso;
  // Keyed by ClaveDestino, so two spellings of one store share one Destino. The raw pointers stay
  // good as destinos_ grows, because the vector moves the owning pointers and not the objects.
  std::map<QString, Destino*> porClave;
  auto DestinoPara = [&](const QString& destino) {
    Destino*& d = porClave[ClaveDestino(destino)];
    if (!d) {
      destinos_.push_back(std::make_unique<Destino>(destino));
      d = destinos_.back().get();
    }
    return d;
  };
  for (const TrasladoCambiado& t : traslados) {
    const QString nuevo = DestinoDe(t.Nuevo), anterior = DestinoDe(t.Anterior);
    // Decides between editing and moving. A transfer still bound for store A has its income there
    // rewritten; one moved from A to B has it annulled in A and written in B.
    const bool mismo = !nuevo.isEmpty() && !anterior.isEmpty() && ClaveDestino(nuevo) == ClaveDestino(anterior);
    // Moved elsewhere or taken out: the income where it was no longer counts.
    if (!anterior.isEmpty() && !mismo && RevisarAlmacenDestino(anterior) == EstadoDestino::Valido) {
      Destino* d = DestinoPara(anterior);
      if (!d->w.Cambio().Resultado().Correcto || !d->Anular(t.Anterior)) {
        aviso.Correcto = false;
        aviso.Mensaje = d->w.Error();
        return aviso;
      }
    }
    if (nuevo.isEmpty()) continue;
    Destino* d = DestinoPara(nuevo);
    // The former transfer is passed on only when the destination is the same; after a move its
    // income lies in the other store and has been dealt with above.
    if (!d->w.Cambio().Resultado().Correcto || !d->Escribir(mismo ? t.Anterior : std::string(), t.Nuevo)) {
      aviso.Correcto = false;
      aviso.Mensaje = d->w.Error();
      return aviso;
    }
  }
  return aviso;
}

bool IngresosTraslados::Vacio() const {
  for (const auto& d : destinos_)
    if (!d->w.Cambio().Vacio()) return false;
  return true;
}

// The caller's transaction and the change of each destination go into one linked commit, so this
// call takes the place of confirming tx separately.
bool IngresosTraslados::Confirmar(TransaccionAlmacen& tx, ResultadoTransaccion* r) {
  std::vector<CambioOtroAlmacen*> otras;
  for (const auto& d : destinos_) otras.push_back(&d->w.Cambio());
  return ConfirmarEnlazadas(tx, otras, r);
}

// Makes an entry in the current store from an exit record, with the given supplier, today's date
// and prices from the insumo master. The exit itself is only read.
ResultadoOtroAlmacen GenerarEntradaEquivalente(const std::string& salida, const std::string& proveedor) {
  const QString ruta = RutasAlmacen().RutaEntradas;
  IndiceCodigos* indice = IndiceDeArchivo(ruta);
  if (ruta.isEmpty() || !indice) return Falla(QString());
  // The next code is drawn from this index, so an outdated one is reloaded first; otherwise a code
  // already in the file could be given again.
  if (!VerificarIndiceVigente(ruta)) IndiceCargar(false, ruta, L, 1, 9, indice);
  const auto& prefijos = Prefijos().PrefijosDocumentos;
  // Document kinds count from 1 and the list from 0; a list too short for the entries gives an
  // empty prefix.
  const std::string prefijo = prefijos.size() >= size_t(DocEntradas) ? Recortado(prefijos[size_t(DocEntradas - 1)]) : "";
  const std::string codigo = ObtenerSiguienteCodigoPrefijo(prefijo, *indice);
  if (codigo.empty()) return Falla(QString());

  std::string e = salida;
  e.resize(size_t(L), ' ');
  FijarCampoDocumento(e, RegDocumento::Consecutivo, codigo);
  FijarCampoDocumento(e, RegDocumento::Referencia, codigo);
  FijarCampoDocumento(e, RegDocumento::ProveedorEmpleado, proveedor);
  FijarCampoDocumento(e, RegDocumento::Fecha, FechaHoy());
  FijarCampoDocumento(e, RegDocumento::DocAsociado, "");
  const double iva = Config().IVAVigente;
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  for (int i = 1; i <= RegDocumento::Renglones; ++i) {
    const std::string insumo = LeerRenglonDocumento(e, i).Insumo;
    if (insumo.empty()) continue;
    const NumeroRegistro n = IndiceBuscarCodigo(IndicesAlmacen().IndiceInsumos, insumo);
    std::string reg;
    // A line whose insumo cannot be found or read keeps the price, centre and tax copied from the
    // exit.
    if (n <= 0 || !LeerRegistro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, n, &reg)) continue;
    FijarCampo(e, CampoRenglonDocumento(i, RegDocumento::RenglonValorUnitario),
               Recortado(LeerCampo(reg, di.Campo(RegInsumo::PrecioBruto))));
    FijarCampo(e, RegDocumento::CampoCentro(i), "");
    // The current rate replaces the line's tax only when it is above zero; a rate of 19 is written
    // as "19%".
    if (iva > 0) FijarCampo(e, CampoRenglonDocumento(i, RegDocumento::RenglonImpuesto), TextoDecimalCorto(iva) + "%");
  }
  // The totals of the entry's own prices and taxes.
  if (const QString noCabe = RecalcularTotalesRegistroDocumento(e, DocEntradas); !noCabe.isEmpty()) return Falla(noCabe);

  TransaccionAlmacen tx(BaseAlmacenActual());
  const int64_t largo = tx.Largo(ruta);
  // A length that could not be read becomes record number 0, which the next test treats as a
  // failure.
  const int64_t numero = largo < 0 ? 0 : largo / L + 1;
  if (numero <= 0 || !tx.Escribir(ruta, (numero - 1) * L, e) || !tx.Confirmar()) {
    // The message is taken before the transaction is discarded, while its result still describes
    // the failure.
    const QString mensaje = tx.Resultado().Mensaje();
    tx.Descartar();
    return Falla(mensaje);
  }
  // The index learns the code only after the commit, so a failed write leaves no code in it
  // without a record behind it.
  IndiceGrabarCodigo(indice, numero, codigo);
  indice->AnotarHuella(ruta);
  ResultadoOtroAlmacen r;
  r.Correcto = true;
  r.Codigo = codigo;
  return r;
}

}  // namespace velmara
