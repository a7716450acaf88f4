#include "documents/envio_documento.h"

#include <QFileInfo>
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
#include "kernel/fechas.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/maestros_otro_almacen.h"
#include "kernel/prefijos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "platform/cp1252.h"

namespace velmara {

namespace {

std::string Recortado(std::string_view s) { return std::string(RecortarEspacios(s)); }

constexpr int L = RegDocumento::Largo;

QString NoEncontrado(const QString& ruta) {
  return QStringLiteral("No se encontró el archivo ") + ruta + QStringLiteral(" del almacén destino.");
}

// The writes of one operation on another store: every file it appends to keeps its
// former length, so a later failure of this store's part can take them back.
class EscrituraOtroAlmacen {
 public:
  explicit EscrituraOtroAlmacen(const QString& base) : base_(base), tx_(base) {}
  TransaccionAlmacen& Tx() { return tx_; }
  // The store's file of the extension; empty (and the reason kept) when it is missing.
  QString Archivo(const char* extension) {
    const QString ruta = ResolverNombre(base_ + QLatin1String(extension));
    if (!ExisteArchivo(ruta)) {
      if (error_.isEmpty()) error_ = NoEncontrado(ruta);
      return {};
    }
    return ruta;
  }
  // Record count + 1 of the file, as the transaction sees it; 0 on failure.
  int64_t Siguiente(const QString& ruta, int largo) {
    const int64_t n = tx_.Largo(ruta);
    if (n < 0) return 0;
    if (!largos_.count(ruta)) largos_[ruta] = n;
    return n / largo + 1;
  }
  bool Escribir(const QString& ruta, int largo, int64_t numero, const std::string& reg) {
    if (!largos_.count(ruta) && Siguiente(ruta, largo) == 0) return false;
    return tx_.Escribir(ruta, (numero - 1) * largo, reg);
  }
  bool Anexar(const QString& ruta, int largo, const std::string& reg) {
    const int64_t n = Siguiente(ruta, largo);
    return n > 0 && tx_.Escribir(ruta, (n - 1) * largo, reg);
  }
  QString Error() const { return !error_.isEmpty() ? error_ : tx_.Resultado().Mensaje(); }
  bool Confirmar() {
    if (!error_.isEmpty()) {
      tx_.Descartar();
      return false;
    }
    return tx_.Confirmar();
  }
  // After the commit: the appended records go again (the files take their former length).
  bool Deshacer(QString* error) {
    TransaccionAlmacen tx(base_);
    for (const auto& [ruta, largo] : largos_)
      if (!tx.Truncar(ruta, largo)) break;
    if (tx.Confirmar()) return true;
    *error = tx.Resultado().Mensaje();
    return false;
  }

 private:
  QString base_;
  TransaccionAlmacen tx_;
  std::map<QString, int64_t> largos_;
  QString error_;
};

// The masters the document names and the other store lacks: the employee whole, the
// insumos with their identity only (code to link and the factor), each once.
bool CopiarMaestros(EscrituraOtroAlmacen& w, const std::string& doc) {
  const TablaIndicesAlmacen& ia = IndicesAlmacen();
  const TablaRutasAlmacen& r = RutasAlmacen();
  const std::string empleado = CampoDocumento(doc, RegDocumento::ProveedorEmpleado);
  if (!empleado.empty()) {
    const NumeroRegistro propio = IndiceBuscarCodigo(ia.IndiceEmpleados, empleado);
    std::string reg;
    if (propio > 0 && LeerRegistro(r.RutaEmpleados, RegEmpleado::Largo, propio, &reg)) {
      const QString ruta = w.Archivo(".EMP");
      if (ruta.isEmpty()) return false;
      IndiceCodigos otro;
      IndiceCargar(false, ruta, RegEmpleado::Largo, 1, 9, &otro);
      if (IndiceBuscarCodigo(otro, empleado) <= 0 && !w.Anexar(ruta, RegEmpleado::Largo, reg)) return false;
    }
  }
  QString rutaInsumos;
  IndiceCodigos otros;
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  for (int i = 1; i <= RegDocumento::Renglones; ++i) {
    const std::string codigo = LeerRenglonDocumento(doc, i).Insumo;
    if (codigo.empty()) continue;
    const NumeroRegistro propio = IndiceBuscarCodigo(ia.IndiceInsumos, codigo);
    std::string reg;
    if (propio <= 0 || !LeerRegistro(r.RutaInsumos, RegInsumo::Largo, propio, &reg)) continue;
    if (rutaInsumos.isEmpty()) {
      rutaInsumos = w.Archivo(".ISU");
      if (rutaInsumos.isEmpty()) return false;
      IndiceCargar(false, rutaInsumos, RegInsumo::Largo, 1, 9, &otros);
    }
    if (IndiceBuscarCodigo(otros, codigo) > 0) continue;
    std::string nuevo = RegistroEnBlanco(RegInsumo::Largo);
    FijarCampo(nuevo, {1, 126}, LeerCampo(reg, {1, 126}));
    FijarCampo(nuevo, di.Campo(RegInsumo::Factor), LeerCampo(reg, di.Campo(RegInsumo::Factor)));
    const int64_t n = w.Siguiente(rutaInsumos, RegInsumo::Largo);
    if (n <= 0 || !w.Escribir(rutaInsumos, RegInsumo::Largo, n, nuevo)) return false;
    IndiceGrabarCodigo(&otros, n, codigo);
  }
  return true;
}

ResultadoOtroAlmacen Falla(const QString& mensaje) {
  ResultadoOtroAlmacen r;
  r.Mensaje = mensaje;
  return r;
}

std::string AlmacenActualTexto() { return ACp1252(Almacen().AlmacenActual); }

// The record of the destination's incomes that is this transfer's income: its reference
// is the transfer and its store this one. 0 when none.
int64_t BuscarIngreso(TransaccionAlmacen& tx, const QString& ruta, const std::string& traslado, std::string* ingreso) {
  const int64_t largo = tx.Largo(ruta);
  if (largo <= 0) return 0;
  const std::string codigo = CampoDocumento(traslado, RegDocumento::Consecutivo);
  const std::string actual = AlmacenActualTexto();
  for (int64_t n = 1; n * L <= largo; ++n) {
    std::string reg;
    if (!tx.Leer(ruta, (n - 1) * L, size_t(L), &reg)) return -1;
    if (!codigo.empty() && CampoDocumento(reg, RegDocumento::Referencia) == codigo &&
        Recortado(LeerCampo(reg, RegDocumento::CampoAlmacenTraslado)) == actual) {
      *ingreso = std::move(reg);
      return n;
    }
  }
  return 0;
}

QString DestinoDe(const std::string& traslado) {
  return DeCp1252(RecortarEspacios(LeerCampo(traslado, RegDocumento::CampoAlmacenTraslado))).trimmed();
}

}  // namespace

EstadoDestino RevisarAlmacenDestino(const QString& ruta) {
  if (ruta.trimmed().isEmpty()) return EstadoDestino::Vacio;
  const QString cao = ResolverNombre(ruta + QStringLiteral(".CAO"));
  // The same store whatever the path's spelling: the canonical paths of the headers.
  const QString canonica = QFileInfo(cao).canonicalFilePath();
  if (ruta == Almacen().AlmacenActual ||
      (!canonica.isEmpty() && canonica == QFileInfo(ResolverNombre(RutasAlmacen().RutaPrincipal)).canonicalFilePath()))
    return EstadoDestino::EnUso;
  std::vector<std::string> lineas;
  if (!QFileInfo(cao).isFile() || !LeerLineasTexto(cao, &lineas)) return EstadoDestino::NoEncontrado;
  if (lineas.empty() || lineas[0] != "VELMARA 1.83") return EstadoDestino::OtraVersion;
  return EstadoDestino::Valido;
}

bool DestinoBloqueado(const QString& ruta, const char* bloqueoTipo) {
  for (const char* ext : {".001", bloqueoTipo, ".000"})
    if (ExisteArchivo(ResolverNombre(ruta + QLatin1String(ext)))) return true;
  return false;
}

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
  IndiceCodigos indice;
  IndiceCargar(false, ruta, L, 1, 9, &indice);
  const std::string codigo = ObtenerSiguienteCodigo(indice);
  if (codigo.empty()) return Falla(QString());
  std::string copia = registro;
  FijarCampoDocumento(copia, RegDocumento::Consecutivo, codigo);
  FijarCampo(copia, RegDocumento::CampoAlmacenEnvio, AlmacenActualTexto());
  FijarCampo(copia, RegDocumento::CampoCodigoEnvio, LeerCampo(registro, {1, 9}));
  FijarByte(copia, RegDocumento::PosEstadoEnvio, 'R');
  if (!w.Anexar(ruta, L, copia) || !CopiarMaestros(w, registro) || !w.Confirmar()) return Falla(w.Error());

  std::string enviado = registro;
  FijarCampo(enviado, RegDocumento::CampoAlmacenEnvio, ACp1252(destino));
  FijarCampo(enviado, RegDocumento::CampoCodigoEnvio, codigo);
  FijarByte(enviado, RegDocumento::PosEstadoEnvio, 'E');
  TransaccionAlmacen tx(BaseAlmacenActual());
  if (!tx.Escribir(RutasAlmacen().RutaSolicitudes, (numero - 1) * L, enviado) || !tx.Confirmar()) {
    QString mensaje = tx.Resultado().Mensaje();
    tx.Descartar();
    QString otro;
    if (!w.Deshacer(&otro)) mensaje += QStringLiteral("\n\n") + otro;
    return Falla(mensaje);
  }
  registro = std::move(enviado);
  ResultadoOtroAlmacen r;
  r.Correcto = true;
  r.Codigo = codigo;
  return r;
}

ResultadoOtroAlmacen GenerarIngresoDestino(const std::string& traslado) {
  const QString destino = DestinoDe(traslado);
  ResultadoOtroAlmacen r;
  if (destino.isEmpty()) {
    r.Correcto = true;
    return r;
  }
  if (RevisarAlmacenDestino(destino) != EstadoDestino::Valido)
    return Falla(QStringLiteral("El Almacén [") + destino + QStringLiteral("] no se encontró"));
  EscrituraOtroAlmacen w(destino);
  const QString ruta = w.Archivo(".ING");
  if (ruta.isEmpty()) return Falla(w.Error());
  std::string anterior;
  const int64_t n = BuscarIngreso(w.Tx(), ruta, traslado, &anterior);
  if (n < 0) return Falla(w.Error());
  std::string codigo;
  if (n > 0) {
    codigo = CampoDocumento(anterior, RegDocumento::Consecutivo);
  } else {
    IndiceCodigos indice;
    IndiceCargar(false, ruta, L, 1, 9, &indice);
    codigo = ObtenerSiguienteCodigo(indice);
    if (codigo.empty()) return Falla(QString());
  }
  std::string ingreso = traslado;
  ingreso.resize(size_t(L), ' ');
  FijarCampoDocumento(ingreso, RegDocumento::Consecutivo, codigo);
  FijarCampo(ingreso, RegDocumento::CampoAlmacenTraslado, AlmacenActualTexto());
  FijarCampoDocumento(ingreso, RegDocumento::Referencia, CampoDocumento(traslado, RegDocumento::Consecutivo));
  const std::string asociado = CampoDocumento(traslado, RegDocumento::DocAsociado);
  FijarCampoDocumento(ingreso, RegDocumento::DocAsociado, std::string(asociado.size() < 9 ? 9 - asociado.size() : 0, ' ') + asociado);
  const bool escrito = n > 0 ? w.Escribir(ruta, L, n, ingreso) : w.Anexar(ruta, L, ingreso);
  if (!escrito || !CopiarMaestros(w, traslado) || !w.Confirmar()) return Falla(w.Error());
  r.Correcto = true;
  r.Codigo = codigo;
  return r;
}

ResultadoOtroAlmacen AnularIngresoDestino(const std::string& traslado) {
  const QString destino = DestinoDe(traslado);
  ResultadoOtroAlmacen r;
  r.Correcto = true;
  if (destino.isEmpty() || RevisarAlmacenDestino(destino) != EstadoDestino::Valido) return r;
  const QString ruta = ResolverNombre(destino + QStringLiteral(".ING"));
  if (!ExisteArchivo(ruta)) return r;
  EscrituraOtroAlmacen w(destino);
  std::string ingreso;
  const int64_t n = BuscarIngreso(w.Tx(), ruta, traslado, &ingreso);
  if (n < 0) return Falla(w.Error());
  if (n == 0) return r;
  FijarByte(ingreso, InicioCamposDocumento(RegDocumento::Anulado), 'X');
  if (!w.Escribir(ruta, L, n, ingreso) || !w.Confirmar()) return Falla(w.Error());
  r.Codigo = CampoDocumento(ingreso, RegDocumento::Consecutivo);
  return r;
}

ResultadoOtroAlmacen GenerarEntradaEquivalente(const std::string& salida, const std::string& proveedor) {
  const QString ruta = RutasAlmacen().RutaEntradas;
  IndiceCodigos* indice = IndiceDeArchivo(ruta);
  if (ruta.isEmpty() || !indice) return Falla(QString());
  if (!VerificarIndiceVigente(ruta)) IndiceCargar(false, ruta, L, 1, 9, indice);
  const auto& prefijos = Prefijos().PrefijosDocumentos;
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
    if (n <= 0 || !LeerRegistro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, n, &reg)) continue;
    FijarCampo(e, CampoRenglonDocumento(i, RegDocumento::RenglonValorUnitario),
               Recortado(LeerCampo(reg, di.Campo(RegInsumo::PrecioBruto))));
    FijarCampo(e, RegDocumento::CampoCentro(i), "");
    if (iva > 0) FijarCampo(e, CampoRenglonDocumento(i, RegDocumento::RenglonImpuesto), TextoDecimalCorto(iva) + "%");
  }
  // The totals of the entry's own prices and taxes.
  OpcionesDocumento o;
  o.Tipo = DocEntradas;
  const std::vector<ColumnaDocumento> cols = DefinirColumnasDocumento(o);
  std::vector<std::string> fila;
  for (const ColumnaDocumento& c : cols) fila.push_back(Recortado(LeerCampo(e, {c.Inicio, c.Largo})));
  std::string totales[4];
  TextosTotalesDocumento(CalcularTotalesDocumento(fila, cols, false, Config().DecimalesDinero), totales);
  for (int k = 0; k < 4; ++k) FijarCampoDocumento(e, RegDocumento::Subtotal + k, totales[k]);

  TransaccionAlmacen tx(BaseAlmacenActual());
  const int64_t largo = tx.Largo(ruta);
  const int64_t numero = largo < 0 ? 0 : largo / L + 1;
  if (numero <= 0 || !tx.Escribir(ruta, (numero - 1) * L, e) || !tx.Confirmar()) {
    const QString mensaje = tx.Resultado().Mensaje();
    tx.Descartar();
    return Falla(mensaje);
  }
  IndiceGrabarCodigo(indice, numero, codigo);
  indice->AnotarHuella(ruta);
  ResultadoOtroAlmacen r;
  r.Correcto = true;
  r.Codigo = codigo;
  return r;
}

}  // namespace velmara
