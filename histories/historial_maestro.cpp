/*
 * Filters the store's document and payment files into history work files, and turns such files
 * into grids with readable names. One generator serves the master histories: it loads the marked
 * codes into a set, scans the source files its kind reads, writes one record per matching line
 * into memory and replaces the work file at the end. The listing functions then describe columns,
 * order and groups, and the naming functions exchange codes for words. Naming goes by fixed grid
 * columns, so a change to the visible fields of a listing needs the same change in its naming
 * function. The periods live in the store's header and are handed out by reference.
 */
#include "histories/historial_maestro.h"

#include "histories/historial_cadenas.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/fechas.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/ventanas_datos.h"
#include "platform/cp1252.h"

namespace velmara {

namespace {

// The document and payment files in the order they are read, with the kind digit written.
struct FuenteHistorial {
  // Written into each record as its kind. The naming functions and the running balance later
  // decide by this digit what a code refers to and how a quantity counts.
  char digito;
  QString TablaRutasAlmacen::*ruta;
  const char* nombre;
  // Chooses both the record length and the layout used to read the file, so it must agree with the
  // route.
  bool pago;
};

// A new source also needs its digit in DigitosDeTipo, or the generator will not read it for any
// kind.
const FuenteHistorial kFuentes[] = {
    {'1', &TablaRutasAlmacen::RutaSolicitudes, "Solicitudes de Insumos", false},
    {'2', &TablaRutasAlmacen::RutaOrdenes, "Ordenes de Compra", false},
    {'3', &TablaRutasAlmacen::RutaIngresos, "Ingresos de Insumos", false},
    {'4', &TablaRutasAlmacen::RutaEntradas, "Entradas de Almacén", false},
    {'5', &TablaRutasAlmacen::RutaSalidas, "Salidas de Almacén", false},
    {'6', &TablaRutasAlmacen::RutaTraslados, "Traslados de Insumos", false},
    {'7', &TablaRutasAlmacen::RutaPagosGenerales, "Pagos Generales", true},
    {'8', &TablaRutasAlmacen::RutaPagosMO, "Pagos Mano de Obra", true},
};

// The digits each kind reads.
std::string_view DigitosDeTipo(int tipo) {
  // Kinds without a case read no source. Since RutaHistorialMaestro sends unknown kinds to the
  // insumo history, generating one of them would replace that file with an empty one; the
  // generator is meant for these five kinds.
  switch (tipo) {
    case HistorialInsumos: return "123456";
    case HistorialEmpleados: return "1356";
    case HistorialProveedores: return "24";
    case HistorialCentros: return "578";
    case HistorialTraslados: return "36";
    default: return "";
  }
}

struct MaestroHistorial {
  QString TablaRutasAlmacen::*ruta;
  int largo;
};

// Transfers fall to the default because their lines are chosen by insumo, as in the insumo
// history. The record length must belong to the same master as the route.
MaestroHistorial MaestroDeTipo(int tipo) {
  switch (tipo) {
    case HistorialEmpleados: return {&TablaRutasAlmacen::RutaEmpleados, RegEmpleado::Largo};
    case HistorialProveedores: return {&TablaRutasAlmacen::RutaProveedores, RegProveedor::Largo};
    case HistorialCentros: return {&TablaRutasAlmacen::RutaCentros, RegCentro::Largo};
    default: return {&TablaRutasAlmacen::RutaInsumos, RegInsumo::Largo};
  }
}

// The value as FormatearCifra shows it with the money decimals, read back.
double ValorMostrado(double v) { return ConvertirEnNumero(FormatearCifra(v, Config().DecimalesDinero)); }

void Poner(std::string& reg, CampoRegistro c, std::string_view valor) { FijarCampo(reg, c, valor); }

// One object serves one run: the chosen codes and the output only grow and are not cleared.
// Ejecutar loads the codes, sends each source through Recorrer, and Documento or Pago add the
// records.
class Generador {
 public:
  Generador(int tipo, bool todasFechas, Progreso* avance) : tipo_(tipo), todas_(todasFechas), avance_(avance) {
    // The bounds are copied in the file's code page, so they can be compared with record bytes
    // directly and stay fixed for the whole run.
    desde_ = ACp1252(DesdeHistorial(tipo).trimmed());
    hasta_ = ACp1252(HastaHistorial(tipo).trimmed());
  }

  ResultadoHistorial Ejecutar() {
    ResultadoHistorial r;
    PunteroEspera espera;
    // The selection has to be loaded before any source is read, because Elegido rejects every key
    // while the set is empty.
    if (!Elegidos(r)) return r;
    for (const FuenteHistorial& f : kFuentes) {
      if (DigitosDeTipo(tipo_).find(f.digito) == std::string_view::npos) continue;
      const QString ruta = ResolverNombre(RutasAlmacen().*(f.ruta));
      // A source file that does not exist counts as one without documents, not as an error.
      if (!ExisteArchivo(ruta)) continue;
      // Returning here leaves the old work file whole: the records gathered so far are in memory
      // only.
      if (!Recorrer(f, ruta, r)) return r;
    }
    const QString destino = ResolverNombre(RutaHistorialMaestro(tipo_));
    ReemplazoArchivo nuevo(destino);
    nuevo.SinSincronizar();
    if (!nuevo.Abierto() || !nuevo.Escribir(salida_) || !nuevo.Confirmar()) {
      r.Correcto = false;
      r.Mensaje = TextoFalloReemplazo(destino, QStringLiteral("No fue posible grabar el archivo ") + destino);
      return r;
    }
    r.Registros = int64_t(salida_.size() / RegHistorialMaestro::Largo);
    return r;
  }

 private:
  // Keeps the codes exactly as CodigoRegistro gives them, blanks included; Elegido pads its keys
  // to the same form. Trimming on one side alone would make short codes stop matching.
  bool Elegidos(ResultadoHistorial& r) {
    const MaestroHistorial m = MaestroDeTipo(tipo_);
    const int pos = PosicionMarcaHistorial(tipo_);
    QString error;
    const bool ok = RecorrerRegistros(ResolverNombre(RutasAlmacen().*(m.ruta)), m.largo, &error, [&](std::string_view reg) {
      if (LeerByte(reg, pos) != ' ') elegidos_.insert(std::string(CodigoRegistro(reg)));
    });
    if (!ok) {
      r.Correcto = false;
      r.Mensaje = error;
    }
    return ok;
  }

  // Reads one source from start to end. Returns false with the message in r when the reading
  // fails, which makes Ejecutar stop before writing.
  bool Recorrer(const FuenteHistorial& f, const QString& ruta, ResultadoHistorial& r) {
    const int largo = f.pago ? RegPago::Largo : RegDocumento::Largo;
    const int64_t total = ContarRegistros(ruta, largo);
    if (avance_) avance_->Mostrar(QStringLiteral(" Historial"), QStringLiteral("Recorriendo ") +
                                                                     QString::fromUtf8(f.nombre) + QStringLiteral("..."));
    AvancePorcentaje porcentaje(avance_);
    int64_t n = 0;
    QString error;
    const bool ok = RecorrerRegistros(ruta, largo, &error, [&](std::string_view reg) {
      if (f.pago)
        Pago(f.digito, reg);
      else
        Documento(f.digito, reg);
      if (avance_) porcentaje.Poner(++n, total);
    });
    // Done before looking at the result, so the progress closes after a failure as well.
    if (avance_) {
      avance_->Paso(100);
      avance_->Cerrar();
    }
    if (!ok) {
      r.Correcto = false;
      r.Mensaje = error;
    }
    return ok;
  }

  // The bounds themselves belong to the period: from 20240101 to 20240131, a document of 20240131
  // enters and one of 20240201 does not. The comparison is textual, so the trimming of both sides
  // matters.
  bool EnPeriodo(std::string_view fecha) const {
    if (todas_) return true;
    const std::string_view f = RecortarEspacios(fecha);
    return f >= std::string_view(desde_) && f <= std::string_view(hasta_);
  }

  // Writes one history record per chosen line, not per document. The tests that concern the whole
  // document, annulment and period, come first and spare the reading of its lines.
  void Documento(char digito, std::string_view reg) {
    const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
    if (RecortarEspacios(LeerCampo(reg, d.Campo(RegDocumento::Anulado))) == "X") return;
    if (!EnPeriodo(LeerCampo(reg, d.Campo(RegDocumento::Fecha)))) return;
    const std::string_view persona = LeerCampo(reg, d.Campo(RegDocumento::ProveedorEmpleado));
    // Receipts and transfers carry the other store where the others carry the front.
    const bool otroAlmacen = digito == '3' || digito == '6';
    const std::string_view frente = RecortarEspacios(
        otroAlmacen ? LeerCampo(reg, RegDocumento::CampoAlmacenTraslado) : LeerCampo(reg, d.Campo(RegDocumento::Frente)));
    for (int i = 1; i <= RegDocumento::Renglones; ++i) {
      const std::string_view insumo = LeerCampo(reg, d.CampoRenglon(i, RegDocumento::RenglonInsumo));
      // A blank line is skipped and not taken as the end, so lines after a gap still count.
      if (RecortarEspacios(insumo).empty()) continue;
      const std::string_view centro = LeerCampo(reg, RegDocumento::CampoCentro(i));
      std::string_view clave;
      // Employees and suppliers are matched by the party in the header, so their documents give
      // all their filled lines or none. For centres and insumos each line is decided by itself.
      switch (tipo_) {
        case HistorialEmpleados:
        case HistorialProveedores: clave = persona; break;
        case HistorialCentros: clave = centro; break;
        default: clave = insumo; break;
      }
      if (!Elegido(clave)) continue;
      std::string h = RegistroBase(reg, d.Campo(RegDocumento::Consecutivo), d.Campo(RegDocumento::Referencia),
                                   d.Campo(RegDocumento::Fecha), digito);
      // An exit is charged to its centre, but the employee history groups by this same field and
      // therefore needs the person there.
      Poner(h, RegHistorialMaestro::Posicion(RegHistorialMaestro::Imputacion),
            digito == '5' && tipo_ != HistorialEmpleados ? centro : persona);
      Poner(h, RegHistorialMaestro::Posicion(RegHistorialMaestro::Insumo), insumo);
      const std::string_view cantidad = LeerCampo(reg, d.CampoRenglon(i, RegDocumento::RenglonCantidad));
      const std::string_view valor = LeerCampo(reg, d.CampoRenglon(i, RegDocumento::RenglonValorUnitario));
      Poner(h, RegHistorialMaestro::Posicion(RegHistorialMaestro::Cantidad), cantidad);
      // The employee history shows quantities only: the unit value is copied as stored and the
      // total stays blank.
      if (tipo_ == HistorialEmpleados) {
        Poner(h, RegHistorialMaestro::Posicion(RegHistorialMaestro::ValorUnitario), valor);
      } else if (digito == '1') {
        // Requisitions carry no price: both values are 0.
        Valores(h, 0, 0, true);
      } else {
        // The net amount is worked out for the whole line and Valores divides it again by the
        // quantity, so the unit value written already includes discount and tax.
        const double q = ConvertirEnNumero(cantidad);
        double neto = q * ConvertirEnNumero(valor);
        // Only orders and goods entries have the line's discount and tax applied; receipts, exits
        // and transfers stay at quantity times unit value.
        if (digito == '2' || digito == '4')
          neto = AplicarDescuentoImpuesto(neto, LeerCampo(reg, d.CampoRenglon(i, RegDocumento::RenglonDescuento)),
                                          LeerCampo(reg, d.CampoRenglon(i, RegDocumento::RenglonImpuesto)));
        Valores(h, q, neto, false);
      }
      Frente(h, frente);
      salida_ += h;
    }
  }

  // The counterpart of Documento for the two payment files. They are read for the centre history
  // alone, so the key is the line's centre without looking at the kind.
  void Pago(char digito, std::string_view reg) {
    const DisenoRegistro& d = Diseno(TipoRegistro::Pago);
    if (RecortarEspacios(LeerCampo(reg, d.Campo(RegPago::Anulado))) == "X") return;
    if (!EnPeriodo(LeerCampo(reg, d.Campo(RegPago::Fecha)))) return;
    const double nominal = ConvertirEnNumero(LeerCampo(reg, d.Campo(RegPago::TotalNominal)));
    const double neto = ConvertirEnNumero(LeerCampo(reg, d.Campo(RegPago::TotalNeto)));
    // Spreads the payment's difference between net and nominal over its lines in proportion. With
    // nominal 1000 and net 1100 the factor is 1.1, so a line of 10 at 50 is written as 550, or 55
    // each. A nominal of zero or less leaves the lines as they are and avoids the division.
    const double factor = nominal > 0 ? 1 + (neto - nominal) / nominal : 1;
    const std::string_view contrato = LeerCampo(reg, d.Campo(RegPago::Contrato));
    const std::string_view frente = RecortarEspacios(LeerCampo(reg, d.Campo(RegPago::Frente)));
    for (int i = 1; i <= RegPago::Renglones; ++i) {
      const std::string_view centro = LeerCampo(reg, d.CampoRenglon(i, RegPago::RenglonCentro));
      if (RecortarEspacios(centro).empty()) continue;
      if (!Elegido(centro)) continue;
      std::string h = RegistroBase(reg, d.Campo(RegPago::Consecutivo), d.Campo(RegPago::PagoNo), d.Campo(RegPago::Fecha),
                                   digito);
      Poner(h, RegHistorialMaestro::Posicion(RegHistorialMaestro::Imputacion), centro);
      // The insumo field holds the contract for payments. NombrarHcentros looks at the kind digit
      // to know in which file to search for this code.
      Poner(h, RegHistorialMaestro::Posicion(RegHistorialMaestro::Insumo), contrato);
      const std::string_view cantidad = LeerCampo(reg, d.CampoRenglon(i, RegPago::RenglonCantidad));
      Poner(h, RegHistorialMaestro::Posicion(RegHistorialMaestro::Cantidad), cantidad);
      const double q = ConvertirEnNumero(cantidad);
      Valores(h, q, q * ConvertirEnNumero(LeerCampo(reg, d.CampoRenglon(i, RegPago::RenglonValorUnitario))) * factor,
              false);
      Frente(h, frente);
      salida_ += h;
    }
  }

  // An empty selection means nothing is chosen, not everything. The key is brought to exactly nine
  // characters, so "A12" is searched as "A12" and six blanks, the form in which the master codes
  // were stored.
  bool Elegido(std::string_view clave) const {
    if (elegidos_.empty()) return false;
    std::string c(clave);
    c.resize(9, ' ');
    return elegidos_.count(c) > 0;
  }

  // Fills what documents and payments have in common; the fields not set here or by the caller
  // remain blank. For a payment, the reference is its payment number.
  std::string RegistroBase(std::string_view reg, CampoRegistro consecutivo, CampoRegistro referencia,
                           CampoRegistro fecha, char digito) const {
    std::string h = RegistroEnBlanco(RegHistorialMaestro::Largo);
    Poner(h, RegHistorialMaestro::Posicion(RegHistorialMaestro::Documento), LeerCampo(reg, consecutivo));
    Poner(h, RegHistorialMaestro::Posicion(RegHistorialMaestro::DocumentoOriginal), LeerCampo(reg, referencia));
    Poner(h, RegHistorialMaestro::Posicion(RegHistorialMaestro::Fecha), LeerCampo(reg, fecha));
    FijarByte(h, RegHistorialMaestro::Posicion(RegHistorialMaestro::Tipo).inicio, digito);
    // The line feed sits inside the fixed length and does not add a byte, so the size of the
    // output still divides evenly into records.
    FijarByte(h, RegHistorialMaestro::PosFinLinea, '\n');
    return h;
  }

  // Unit and total as the money decimals show them; a requisition's are 0.
  static void Valores(std::string& h, double q, double neto, bool sinPrecio) {
    double unitario = 0, total = 0;
    if (!sinPrecio) {
      // The unit value is rounded first and the total is taken from the rounded value, so the two
      // agree on screen. With two decimals, a net of 100 for 3 units gives 33.33 and a total of
      // 99.99, not 100. A quantity of zero gives 0 for both.
      unitario = ValorMostrado(q != 0 ? neto / q : 0);
      total = ValorMostrado(unitario * q);
    }
    Poner(h, RegHistorialMaestro::Posicion(RegHistorialMaestro::ValorUnitario), AjustarLongitud(unitario, 12));
    Poner(h, RegHistorialMaestro::Posicion(RegHistorialMaestro::ValorTotal), AjustarLongitud(total, 12));
  }

  // In the transfer history this text names the other store and has its own position;
  // ListadoHtraslados reads it through the same constant, so the two move together.
  void Frente(std::string& h, std::string_view frente) const {
    Poner(h, tipo_ == HistorialTraslados ? RegHistorialMaestro::FrenteTraslados
                                         : RegHistorialMaestro::Posicion(RegHistorialMaestro::Frente),
          frente);
  }

  int tipo_;
  bool todas_;
  Progreso* avance_;
  std::string desde_, hasta_;
  std::unordered_set<std::string> elegidos_;
  // The whole new work file, held in memory until every source has been read without error.
  std::string salida_;
};

}  // namespace

QString RutaHistorialMaestro(int tipo) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  switch (tipo) {
    case HistorialEmpleados: return r.RutaHistorialEmpleados;
    case HistorialProveedores: return r.RutaHistorialProveedores;
    case HistorialCentros: return r.RutaHistorialCentros;
    case HistorialTraslados: return r.RutaHistorialTraslados;
    default: return r.RutaHistorialInsumos;
  }
}

// For the master histories the position is in the master record; for the chain kinds it is in the
// base document or contract itself. Positions count from 1, as LeerByte expects.
int PosicionMarcaHistorial(int tipo) {
  switch (tipo) {
    case HistorialEmpleados: return RegEmpleado::PosMarcaEnUso;
    case HistorialProveedores: return RegProveedor::PosMarcaEnUso;
    case HistorialCentros: return RegCentro::PosMarcaEnUso;
    case HistorialSolicitudes:
    case HistorialOrdenes:
    case HistorialEntradas: return RegDocumento::PosSeleccion;
    case HistorialContratos: return RegContrato::PosSeleccion;
    default: return RegInsumo::PosMarca;
  }
}

// Returns the header's own field, not a copy: an assignment to the result changes the store's
// period. Unknown kinds give the insumo period.
QString& DesdeHistorial(int tipo) {
  DatosCabecera& c = CabeceraAlmacen();
  switch (tipo) {
    case HistorialEmpleados: return c.PeriodoEmpleadosDesde;
    case HistorialProveedores: return c.PeriodoProveedoresDesde;
    case HistorialCentros: return c.PeriodoCentrosDesde;
    case HistorialTraslados: return c.PeriodoTrasladosDesde;
    // Kinds 4 and 5 share one period, so changing it for one changes it for the other.
    case 4:
    case 5: return c.PeriodoPagosDesde;
    case -1: return c.PeriodoPreciosDesde;
    case HistorialSolicitudes: return c.PeriodoSolicitudesDesde;
    case HistorialOrdenes: return c.PeriodoOrdenesDesde;
    case HistorialEntradas: return c.PeriodoEntradasDesde;
    case HistorialContratos: return c.PeriodoContratosDesde;
    case HistorialDocumentos: return c.PeriodoDocumentosDesde;
    default: return c.PeriodoInsumosDesde;
  }
}

// The cases must mirror those of DesdeHistorial; a kind present in only one of them would mix the
// bounds of two different periods.
QString& HastaHistorial(int tipo) {
  DatosCabecera& c = CabeceraAlmacen();
  switch (tipo) {
    case HistorialEmpleados: return c.PeriodoEmpleadosHasta;
    case HistorialProveedores: return c.PeriodoProveedoresHasta;
    case HistorialCentros: return c.PeriodoCentrosHasta;
    case HistorialTraslados: return c.PeriodoTrasladosHasta;
    case 4:
    case 5: return c.PeriodoPagosHasta;
    case -1: return c.PeriodoPreciosHasta;
    case HistorialSolicitudes: return c.PeriodoSolicitudesHasta;
    case HistorialOrdenes: return c.PeriodoOrdenesHasta;
    case HistorialEntradas: return c.PeriodoEntradasHasta;
    case HistorialContratos: return c.PeriodoContratosHasta;
    case HistorialDocumentos: return c.PeriodoDocumentosHasta;
    default: return c.PeriodoInsumosHasta;
  }
}

// Gives the routes as they stand in the table, unresolved, and for all the sources whatever the
// kind of history.
QStringList FuentesHistorialMaestro() {
  QStringList l;
  for (const FuenteHistorial& f : kFuentes) l << RutasAlmacen().*(f.ruta);
  return l;
}

ResultadoHistorial GenerarHistorialMaestro(int tipo, bool todasFechas, Progreso* avance) {
  return Generador(tipo, todasFechas, avance).Ejecutar();
}

// Sets or clears the filter byte that ListadoHinsumos names in Filtro, so it has to run before
// that listing is loaded. With solo, entries and exits get an 'X' and the rest a blank; without it
// every flag is cleared. A missing work file is a success with nothing to do.
bool MarcarEntradasSalidas(const QString& ruta, bool solo, Progreso* avance, QString* error) {
  const QString resuelta = ResolverNombre(ruta);
  if (!ExisteArchivo(resuelta)) return true;
  std::string bytes;
  if (!LeerArchivoCompleto(resuelta, &bytes)) {
    if (error) *error = QStringLiteral("No fue posible leer el archivo ") + resuelta;
    return false;
  }
  // Bytes after the last full record are not examined, but they are written back with the rest.
  const int64_t total = int64_t(bytes.size()) / RegHistorialMaestro::Largo;
  if (avance) avance->Mostrar(QStringLiteral(" Filtrando Informe "), QStringLiteral("Avance... "));
  AvancePorcentaje porcentaje(avance);
  bool cambio = false;
  for (int64_t n = 0; n < total; ++n) {
    const size_t base = size_t(n) * RegHistorialMaestro::Largo;
    const std::string_view reg(bytes.data() + base, RegHistorialMaestro::Largo);
    const int digito = int(ConvertirEnNumero(LeerCampo(reg, RegHistorialMaestro::Posicion(RegHistorialMaestro::Tipo))));
    const char marca = solo && (digito == 4 || digito == 5) ? 'X' : ' ';
    // The position counts from 1 within the record and the string from 0, hence the subtraction.
    char& byte = bytes[base + RegHistorialMaestro::PosEntradasSalidas - 1];
    // Remembers whether any flag really changed. Calling again with the same choice then leaves
    // the file on disk untouched.
    cambio = cambio || byte != marca;
    byte = marca;
    if (avance) porcentaje.Poner(n + 1, total);
  }
  // The file is replaced whole: a failure leaves every flag as it was.
  bool ok = true;
  if (cambio) {
    ReemplazoArchivo nuevo(resuelta);
    nuevo.SinSincronizar();
    ok = nuevo.Abierto() && nuevo.Escribir(bytes) && nuevo.Confirmar();
    if (!ok && error) *error = TextoFalloReemplazo(resuelta, QStringLiteral("No fue posible grabar el archivo ") + resuelta);
  }
  if (avance) {
    avance->Paso(100);
    avance->Cerrar();
  }
  return ok;
}

// ---- Listings --------------------------------------------------------------------------------

namespace {

// The nine columns common to the master histories, with the titles that vary. Orden, Grupos,
// Totales and Visibles refer to them by place, counting from 1, so inserting one in the middle
// would shift all those lists; extra columns are appended after the ninth.
std::vector<CampoListado> CamposHistorial(const char* titulo2, const char* titulo3, const char* titulo6,
                                          int alineacion2, bool verPrecios) {
  const char* dinero = verPrecios ? "V" : "-";
  return {
      {1, 9, {QStringLiteral(" Documento ")}},
      {11, 9, {QString::fromUtf8(titulo2)}, {}, alineacion2},
      {21, 9, {QString::fromUtf8(titulo3)}},
      {31, 10, {QStringLiteral(" Fecha ")}, "F"},
      {41, 1, {QStringLiteral(" Tipo ")}},
      {42, 9, {QString::fromUtf8(titulo6)}},
      {52, 10, {QStringLiteral(" Cantidad ")}, "C", 1},
      {62, 12, {QStringLiteral(" Valor U ")}, dinero, 1},
      {74, 12, {QStringLiteral(" Valor T ")}, dinero, 1},
  };
}

const CampoListado kCampoFrente{86, 9, {QStringLiteral(" Frente ")}};

}  // namespace

DefinicionListado ListadoHinsumos(const QString& ruta, const OpcionesHinsumos& o) {
  DefinicionListado l;
  l.Ruta = ResolverNombre(ruta);
  l.LargoRegistro = RegHistorialMaestro::Largo;
  l.Titulo = QStringLiteral(" Historial de Insumos");
  l.Campos = CamposHistorial(" Doc. Original ", " Empleado/Proveedor/Centro ", " Insumo ", 0, o.VerPrecios);
  l.Totales = {7, 9};
  l.Grupos = {6};
  // This mode is the one MostrarHistorialSaldos can work on: it alone has the balance column, as
  // field 10, which moves Frente to 11.
  if (o.Modo == PrimerModoHinsumos) {
    // The Saldo column only holds the place of the running balance.
    l.Campos.push_back({86, 9, {QStringLiteral(" Saldo ")}, "C", 1});
    l.Campos.push_back(kCampoFrente);
    // Insumo, date, kind, document: the balance is carried down the rows in this order. Within one
    // day the kind digit puts receipts and entries, 3 and 4, before exits and transfers, 5 and 6.
    l.Orden = {6, 4, 5, 1};
    // MostrarHistorialSaldos relies on these places: kind in grid column 1, quantity in 2, party
    // or centre in 5 and balance in 6, counting from 0.
    l.Visibles = {4, 5, 7, 8, 9, 3, 10, 1};
    if (o.Frentes) l.Visibles.push_back(11);
    l.ColumnasFijas = 1;
  } else {
    l.Campos.push_back(kCampoFrente);
    l.Visibles = {4, 5, 7, 8, 9, 3, 1};
    // Without the balance column Frente is field 10.
    if (o.Frentes) l.Visibles.push_back(10);
    if (o.Modo == PrimerModoHinsumos + 1) {
      l.Orden = {6, 5, 4, 1};
      l.ColumnasFijas = 1;
    } else {
      // The order begins with the three grouping fields, in the same sequence as Grupos, so the
      // rows of each group stand together for their subtotals.
      l.Orden = {6, 5, 3, 4, 1};
      l.Grupos = {6, 5, 3};
      l.Subtotales = true;
    }
  }
  if (o.SoloEntradasSalidas) l.Filtro = RegHistorialMaestro::PosEntradasSalidas;
  return l;
}

QString PalabraTipoDocumento(const QString& digito) {
  static const char* const kPalabras[] = {"SOLICITUD", "ORDEN", "INGRESO", "ENTRADA", "SALIDA", "TRASLADO"};
  const QString d = digito.trimmed();
  // Exactly one digit from 1 to 6 is translated: "4" takes index 3, ENTRADA. Anything else comes
  // back untouched, blanks included, and NombrarHempleados relies on that to recognise what is not
  // a kind.
  if (d.size() == 1 && d[0] >= u'1' && d[0] <= u'6') return QString::fromLatin1(kPalabras[d[0].unicode() - u'1']);
  return digito;
}

// Finds a master record by its code and returns it whole. A blank code, an unknown one and a
// failed read all give an empty string, so callers treat them alike and usually leave the code on
// screen.
std::string RegistroMaestro(const QString& ruta, int largo, const QString& codigo) {
  const QString c = codigo.trimmed();
  if (c.isEmpty()) return {};
  const NumeroRegistro n = BuscarCodigoAlmacen(ruta, ACp1252(c));
  std::string reg;
  if (n <= 0 || !LeerRegistro(ResolverNombre(ruta), largo, n, &reg)) return {};
  return reg;
}

QString NombreEmpleado(const QString& codigo) {
  const std::string e = RegistroMaestro(RutasAlmacen().RutaEmpleados, RegEmpleado::Largo, codigo);
  if (e.empty()) return {};
  const DisenoRegistro& d = Diseno(TipoRegistro::Empleado);
  return (DeCp1252(RecortarEspacios(LeerCampo(e, d.Campo(RegEmpleado::Nombres)))) + u' ' +
          DeCp1252(RecortarEspacios(LeerCampo(e, d.Campo(RegEmpleado::Apellidos)))))
      .trimmed();
}

namespace {

QString Texto(std::string_view reg, CampoRegistro c) { return DeCp1252(RecortarEspacios(LeerCampo(reg, c))); }

// "Nombres Apellidos" of an employee, the company of a supplier, the description of a
// centre: the name of a document's imputation by its kind; the code when unknown.
QString NombreImputacion(const QString& digito, const QString& codigo) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  const QString d = digito.trimmed();
  if (d == QLatin1String("1") || d == QLatin1String("3") || d == QLatin1String("6")) {
    const QString nombre = NombreEmpleado(codigo);
    return nombre.isEmpty() ? codigo : nombre;
  }
  if (d == QLatin1String("2") || d == QLatin1String("4")) {
    const std::string p = RegistroMaestro(r.RutaProveedores, RegProveedor::Largo, codigo);
    return p.empty() ? codigo : Texto(p, Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::Empresa));
  }
  if (d == QLatin1String("5")) {
    const std::string c = RegistroMaestro(r.RutaCentros, RegCentro::Largo, codigo);
    return c.empty() ? codigo : Texto(c, Diseno(TipoRegistro::Centro).Campo(RegCentro::Descripcion));
  }
  // Payments and any other kind keep the code as it came.
  return codigo;
}

// A heading row of an insumo: "[code]", its description and "[unit]"; false when the
// code is not an insumo of the store. *saldo: its initial balance.
bool NombrarCabeceraInsumo(Cuadricula& g, int fila, double* saldo) {
  // When the code is unknown, neither the row nor *saldo is touched, so the caller's balance stays
  // as it was.
  const QString codigo = g.TextMatrix(fila, 0);
  const std::string reg = RegistroMaestro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, codigo);
  if (reg.empty()) return false;
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  g.TextMatrix(fila, 0, u'[' + codigo.trimmed() + u']');
  g.TextMatrix(fila, 1, Texto(reg, d.Campo(RegInsumo::Descripcion)));
  g.TextMatrix(fila, 2, u'[' + Texto(reg, d.Campo(RegInsumo::Unidad)) + u']');
  if (saldo) *saldo = ConvertirEnNumero(RecortarEspacios(LeerCampo(reg, d.Campo(RegInsumo::SaldoInicial))));
  return true;
}

bool FilaVacia(const Cuadricula& g, int fila) {
  for (int c = 0; c < g.Cols(); ++c)
    if (!g.TextMatrix(fila, c).trimmed().isEmpty()) return false;
  return true;
}

}  // namespace

void NombrarHinsumos(Cuadricula& g) {
  for (int fila = g.FixedRows(); fila < g.Rows(); ++fila) {
    const QString tipo = g.TextMatrix(fila, 1);
    // A row without a kind is not a document's. It changes only if its first column holds a known
    // insumo code, so blank and total rows pass through untouched.
    if (tipo.trimmed().isEmpty()) {
      NombrarCabeceraInsumo(g, fila, nullptr);
      continue;
    }
    g.TextMatrix(fila, 5, NombreImputacion(tipo, g.TextMatrix(fila, 5)));
    g.TextMatrix(fila, 1, PalabraTipoDocumento(tipo));
  }
}

// Walks the rows once from top to bottom, carrying the stock balance, and writes it after each
// movement. It needs the grid of the first insumo mode, whose order and columns it takes for
// granted, and it must see the kind digits before they are turned into words.
void MostrarHistorialSaldos(Cuadricula& g) {
  constexpr int kSaldo = 6;
  double saldo = 0;
  QString marca;  // carried from row to row, across insumos
  const QString insuficiente = QStringLiteral("[INSUFIC]");
  for (int fila = g.FixedRows(); fila < g.Rows(); ++fila) {
    if (FilaVacia(g, fila)) continue;
    const QString tipo = g.TextMatrix(fila, 1).trimmed();
    // A heading restarts the balance from the insumo's initial one. If its code is unknown the row
    // goes on below with no kind, and shows the balance carried so far.
    if (tipo.isEmpty() && NombrarCabeceraInsumo(g, fila, &saldo)) {
      g.TextMatrix(fila, kSaldo, DeCp1252(FormatearNumeroVariable(saldo)) + u' ' + marca);
      continue;
    }
    const double q = ConvertirTextoEnNumero(g.TextMatrix(fila, 2));
    // A purchase order moves no stock; it just clears the mark when there is a balance.
    // Requisitions have no branch and change neither.
    if (tipo == QLatin1String("2")) {
      if (saldo > 0) marca.clear();
    } else if (tipo == QLatin1String("3")) {
      // A receipt adds to the balance but leaves the mark as it was, unlike a goods entry.
      saldo += q;
    } else if (tipo == QLatin1String("4")) {
      saldo += q;
      if (saldo > 0) marca.clear();
    } else if (tipo == QLatin1String("5")) {
      // An exit is subtracted even when it exceeds the balance: with 5 in stock, an exit of 8
      // leaves -3 and sets the mark. The margin of 0.0001 keeps the rounding of doubles from
      // marking an exit that takes exactly what there is.
      marca = q - saldo > 0.0001 ? insuficiente : QString();
      saldo -= q;
    } else if (tipo == QLatin1String("6")) {
      // A transfer larger than the balance is marked and not subtracted: with 5 in stock, one of 8
      // leaves 5. A transfer of 5 leaves 0 and clears the mark.
      if (q - saldo > 0.0001) {
        marca = insuficiente;
      } else {
        saldo -= q;
        marca.clear();
      }
    }
    if (!tipo.isEmpty()) {
      g.TextMatrix(fila, 5, NombreImputacion(tipo, g.TextMatrix(fila, 5)));
      g.TextMatrix(fila, 1, PalabraTipoDocumento(tipo));
    }
    g.TextMatrix(fila, kSaldo, DeCp1252(FormatearNumeroVariable(saldo)) + u' ' + marca);
  }
  // The minimum keeps a grid without columns from being asked for a fixed one.
  g.FixedCols(std::min(1, g.Cols()));
}

DefinicionListado ListadoHcentros(const QString& ruta, int modo, bool frentes) {
  DefinicionListado l;
  l.Ruta = ResolverNombre(ruta);
  l.LargoRegistro = RegHistorialMaestro::Largo;
  l.Titulo = QStringLiteral(" Historial de Centros de Costos ");
  // The values are shown to every user.
  l.Campos = CamposHistorial(" Documento Original ", " Empleado ", " Insumo / Contratista ", 1, true);
  l.Campos.push_back(kCampoFrente);
  // Field 3 holds the centre in this history, for exits as well as payments, since the generator
  // writes it there.
  l.Grupos = {3};
  l.Subtotales = true;
  l.TotalGeneral = true;
  l.Totales = {9};
  if (modo == PrimerModoHcentros) {
    l.Orden = {3, 4, 1, 6, 5};
    l.Visibles = {4, 6, 7, 8, 9, 5, 1};
  } else {
    // The second mode sorts by insumo or contract; the remaining one by kind first, which keeps
    // exits, general payments and labour payments apart within a centre.
    l.Orden = modo == PrimerModoHcentros + 1 ? std::vector<int>{3, 6, 4, 1, 5} : std::vector<int>{3, 5, 6, 4, 1};
    l.Visibles = {6, 4, 7, 8, 9, 5, 1};
  }
  if (frentes) l.Visibles.push_back(10);
  return l;
}

void NombrarHcentros(Cuadricula& g, int modo) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  // The insumo or contract is the second visible column in the first mode and the first in the
  // others; the kind is in column 5 in all of them.
  const int colCodigo = modo == PrimerModoHcentros ? 1 : 0;
  for (int fila = g.FixedRows(); fila < g.Rows(); ++fila) {
    // Document rows have a date or a code in the second column, so a blank there means a heading
    // or a total. A total finds no centre and stays as it is.
    if (g.TextMatrix(fila, 1).trimmed().isEmpty()) {
      const std::string c = RegistroMaestro(r.RutaCentros, RegCentro::Largo, g.TextMatrix(fila, 0));
      if (!c.empty()) {
        const DisenoRegistro& d = Diseno(TipoRegistro::Centro);
        g.TextMatrix(fila, 0, Texto(c, d.Campo(RegCentro::Descripcion)) + QStringLiteral(" [") +
                                  Texto(c, d.Campo(RegCentro::Unidad)) + u']');
      }
      continue;
    }
    const QString tipo = g.TextMatrix(fila, 5).trimmed();
    const QString codigo = g.TextMatrix(fila, colCodigo);
    if (tipo == QLatin1String("5")) {
      g.TextMatrix(fila, 5, QStringLiteral("SALIDA"));
      const std::string i = RegistroMaestro(r.RutaInsumos, RegInsumo::Largo, codigo);
      if (!i.empty()) {
        const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
        g.TextMatrix(fila, colCodigo, Texto(i, d.Campo(RegInsumo::Descripcion)) + QStringLiteral(" [") +
                                          Texto(i, d.Campo(RegInsumo::Unidad)) + u']');
      }
    } else if (tipo == QLatin1String("7") || tipo == QLatin1String("8")) {
      g.TextMatrix(fila, 5, tipo == QLatin1String("7") ? QStringLiteral("GENERAL") : QStringLiteral("MANO OBRA"));
      // Two steps lead to the name: the code gives the contract, and the contract gives the
      // contractor, searched among the suppliers. If either is missing the contract code stays
      // visible, with the kind already in words.
      const std::string k = RegistroMaestro(r.RutaContratos, RegContrato::Largo, codigo);
      if (k.empty()) continue;
      const QString contratista = Texto(k, Diseno(TipoRegistro::Contrato).Campo(RegContrato::Contratista));
      const std::string p = RegistroMaestro(r.RutaProveedores, RegProveedor::Largo, contratista);
      if (p.empty()) continue;
      g.TextMatrix(fila, colCodigo, Texto(p, Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::Empresa)) +
                                        QStringLiteral(" [") + codigo.trimmed() + u']');
    }
  }
}

DefinicionListado ListadoHempleados(const QString& ruta, int modo, bool frentes) {
  DefinicionListado l;
  l.Ruta = ResolverNombre(ruta);
  l.LargoRegistro = RegHistorialMaestro::Largo;
  l.Titulo = QStringLiteral(" Historial de Empleados");
  // Quantities only.
  l.Campos = CamposHistorial(" Doc. Original ", " Empleado ", " Insumo ", 1, true);
  // Index 8 is field 9, which loses its money format here. Neither it nor field 8 is among the
  // visible ones, so no value reaches this grid.
  l.Campos[8] = {74, 12, {QStringLiteral(" Impuesto ")}, {}, 1};
  l.Campos.push_back(kCampoFrente);
  l.Grupos = {3};
  if (modo == PrimerModoHempleados)
    l.Orden = {3, 4, 1, 6, 5};
  else if (modo == PrimerModoHempleados + 1)
    l.Orden = {3, 6, 4, 1, 5};
  else
    l.Orden = {3, 5, 4, 1, 6};
  // NombrarHempleados counts on this arrangement in the three modes: date, insumo, kind, quantity
  // and document.
  l.Visibles = {4, 6, 5, 7, 1};
  if (frentes) l.Visibles.push_back(10);
  return l;
}

void NombrarHempleados(Cuadricula& g) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  for (int fila = g.FixedRows(); fila < g.Rows(); ++fila) {
    const QString tipo = g.TextMatrix(fila, 2);
    const QString palabra = PalabraTipoDocumento(tipo);
    const QString insumo = g.TextMatrix(fila, 1);
    if (!insumo.trimmed().isEmpty()) {
      const std::string i = RegistroMaestro(r.RutaInsumos, RegInsumo::Largo, insumo);
      if (!i.empty()) {
        const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
        g.TextMatrix(fila, 1, Texto(i, d.Campo(RegInsumo::Descripcion)) + QStringLiteral(" [") +
                                  Texto(i, d.Campo(RegInsumo::Unidad)) + u']');
      }
    } else {
      // On a heading the second column is free, so the code stays in the first, in brackets, and
      // the name goes beside it.
      const QString codigo = g.TextMatrix(fila, 0);
      const QString nombre = NombreEmpleado(codigo);
      if (!nombre.isEmpty()) {
        g.TextMatrix(fila, 0, u'[' + codigo + u']');
        g.TextMatrix(fila, 1, nombre);
      }
    }
    // Anything but a kind digit leaves the column empty.
    g.TextMatrix(fila, 2, palabra == tipo ? QString() : palabra);
  }
}

DefinicionListado ListadoHproveedores(const QString& ruta, int modo, bool verPrecios) {
  DefinicionListado l;
  l.Ruta = ResolverNombre(ruta);
  l.LargoRegistro = RegHistorialMaestro::Largo;
  l.Titulo = QStringLiteral(" Historial de Proveedores ");
  l.Campos = CamposHistorial(" Doc. Original ", " Empleado ", " Insumo ", 1, verPrecios);
  l.Totales = {9};
  l.Grupos = {3};
  if (modo == PrimerModoHproveedores) {
    l.Orden = {3, 4, 1, 6, 5};
    l.Visibles = {4, 6, 7, 8, 9, 5, 1};
  } else {
    l.Visibles = {6, 4, 7, 8, 9, 5, 1};
    if (modo == PrimerModoHproveedores + 1) {
      l.Orden = {3, 6, 4, 1, 5};
    } else {
      l.Orden = {3, 5, 6, 4, 1};
      // The one mode with a second group, the kind, and with subtotals, so the amounts in Totales
      // are also added up per kind.
      l.Grupos = {3, 5};
      l.Subtotales = true;
    }
  }
  return l;
}

void NombrarHproveedores(Cuadricula& g, int modo) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  // Follows the visible fields of ListadoHproveedores: the first mode puts the date before the
  // insumo, the others the insumo before the date.
  const int colInsumo = modo == PrimerModoHproveedores ? 1 : 0;
  for (int fila = g.FixedRows(); fila < g.Rows(); ++fila) {
    if (!g.TextMatrix(fila, 1).trimmed().isEmpty()) {
      const std::string i = RegistroMaestro(r.RutaInsumos, RegInsumo::Largo, g.TextMatrix(fila, colInsumo));
      if (!i.empty()) {
        const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
        g.TextMatrix(fila, colInsumo, Texto(i, d.Campo(RegInsumo::Descripcion)) + QStringLiteral(" [") +
                                          Texto(i, d.Campo(RegInsumo::Unidad)) + u']');
      }
    } else {
      const std::string p = RegistroMaestro(r.RutaProveedores, RegProveedor::Largo, g.TextMatrix(fila, 0));
      if (!p.empty()) g.TextMatrix(fila, 0, Texto(p, Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::Empresa)));
    }
    // Done for headings too: their blank kind is returned unchanged.
    g.TextMatrix(fila, 5, PalabraTipoDocumento(g.TextMatrix(fila, 5)));
  }
}

DefinicionListado ListadoHtraslados(const QString& ruta, int modo, bool verPrecios) {
  DefinicionListado l;
  l.Ruta = ResolverNombre(ruta);
  l.LargoRegistro = RegHistorialMaestro::Largo;
  l.Titulo = QStringLiteral(" Historial de Traslados/Ingresos ");
  l.Campos = CamposHistorial(" Doc. Original ", " Empleado ", " Insumo ", 1, verPrecios);
  // The other store becomes field 10, and the three modes show it whatever they group by.
  l.Campos.push_back({RegHistorialMaestro::FrenteTraslados.inicio, RegHistorialMaestro::FrenteTraslados.largo,
                      {QStringLiteral(" Almacen ")}});
  if (modo == PrimerModoHtraslados) {
    l.Orden = {4, 6, 5};
    l.Grupos = {4};
    l.Visibles = {6, 7, 8, 9, 5, 1, 4, 10};
  } else if (modo == PrimerModoHtraslados + 1) {
    l.Orden = {6, 4, 5};
    l.Grupos = {6};
    l.Visibles = {4, 7, 8, 9, 5, 1, 6, 10};
  } else {
    l.Orden = {5, 4, 6};
    l.Grupos = {5};
    l.Visibles = {4, 6, 7, 8, 9, 1, 10, 5};
  }
  return l;
}

// Grid column of the kind, counting from 0 along the visible fields: the mode grouped by kind
// moves it to the end, the other two have it fifth.
int ColumnaTipoHtraslados(int modo) { return modo == PrimerModoHtraslados + 2 ? 7 : 4; }

// Takes the other store's base path, without extension, and reads the work's name from the header
// file beside it. Whatever goes wrong gives an empty text, and NombrarHtraslados then keeps the
// path on screen.
QString NombreOtroAlmacen(const QString& base) {
  QString ruta = base.trimmed();
  if (ruta.isEmpty()) return {};
  // Stored paths may carry backslashes; Qt works with forward ones on every platform.
  ruta.replace(u'\\', u'/');
  const QString cabecera = ResolverNombre(ruta + QStringLiteral(".CAO"));
  const QFileInfo info(cabecera);
  if (!info.isFile()) return {};
  QFile f(cabecera);
  if (!f.open(QIODevice::ReadOnly)) return {};
  // Two lines at most: the version and the work's name.
  QByteArray linea;
  for (int i = 0; i < 2; ++i) {
    linea = f.readLine(4096);
    // Gives up here only when the file has no first line. If the second is the one missing, linea
    // ends up empty and the check after the loop returns.
    if (linea.isEmpty() && f.atEnd() && i < 1) return {};
  }
  while (linea.endsWith('\n') || linea.endsWith('\r')) linea.chop(1);
  if (linea.trimmed().isEmpty()) return {};
  return DeCp1252(std::string_view(linea.constData(), size_t(linea.size())));
}

namespace {

QString NombreInsumo(const QString& codigo) {
  const std::string i = RegistroMaestro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, codigo);
  if (i.empty()) return codigo;
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  return Texto(i, d.Campo(RegInsumo::Descripcion)) + QStringLiteral(" [") + Texto(i, d.Campo(RegInsumo::Unidad)) + u']';
}

QString PalabraTraslado(const QString& digito) {
  const QString d = digito.trimmed();
  if (d == QLatin1String("3")) return QStringLiteral("INGRESO");
  if (d == QLatin1String("6")) return QStringLiteral("TRASLADO");
  return digito;
}

}  // namespace

void NombrarHtraslados(Cuadricula& g, int modo) {
  const int colTipo = ColumnaTipoHtraslados(modo);
  // The store column is the last one except when grouped by kind, where the kind takes that place.
  const int colAlmacen = modo == PrimerModoHtraslados + 2 ? 6 : 7;
  for (int fila = g.FixedRows(); fila < g.Rows(); ++fila) {
    if (g.TextMatrix(fila, 1).trimmed().isEmpty()) {
      const QString grupo = g.TextMatrix(fila, 0);
      // With both columns blank it is a total or a separator, and there is nothing to name.
      if (grupo.trimmed().isEmpty()) continue;
      if (modo == PrimerModoHtraslados)
        g.TextMatrix(fila, 0, QString::fromStdString(FormatearFecha(grupo.trimmed().toStdString(), "/")));
      else if (modo == PrimerModoHtraslados + 1)
        g.TextMatrix(fila, 0, NombreInsumo(grupo));
      else
        g.TextMatrix(fila, 0, PalabraTraslado(grupo));
      continue;
    }
    g.TextMatrix(fila, colTipo, PalabraTraslado(g.TextMatrix(fila, colTipo)));
    // The insumo is in the first column when grouped by date and in the second when grouped by
    // kind. Grouped by insumo, it is the heading that names it.
    if (modo == PrimerModoHtraslados) g.TextMatrix(fila, 0, NombreInsumo(g.TextMatrix(fila, 0)));
    if (modo == PrimerModoHtraslados + 2) g.TextMatrix(fila, 1, NombreInsumo(g.TextMatrix(fila, 1)));
    const QString almacen = NombreOtroAlmacen(g.TextMatrix(fila, colAlmacen));
    if (!almacen.isEmpty()) g.TextMatrix(fila, colAlmacen, almacen);
  }
}

// Columns of the payment history, whose records also split the cost into direct, indirect and
// total. As elsewhere, the field numbers below count from 1 along Campos.
DefinicionListado ListadoHpagos(const QString& ruta, int modo, int tipo) {
  DefinicionListado l;
  l.Ruta = ResolverNombre(ruta);
  l.LargoRegistro = 200;
  l.Titulo = tipo == 5 ? QStringLiteral(" Historial de Pagos de M.O. ") : QStringLiteral(" Historial de Pagos Generales ");
  // The amounts are shown to every user.
  l.Campos = {
      {1, 9, {QStringLiteral(" Documento ")}},
      {11, 9, {QStringLiteral(" Doc. Original ")}, {}, 1},
      {21, 9, {QStringLiteral(" Contratista ")}},
      {31, 10, {QStringLiteral(" Fecha ")}, "F"},
      {41, 1, {QStringLiteral(" Tipo ")}},
      {42, 9, {QStringLiteral(" Centro ")}},
      {52, 10, {QStringLiteral(" Cantidad ")}, "C", 1},
      {62, 12, {QStringLiteral(" Valor U ")}, "V", 1},
      {74, 12, {QStringLiteral(" Costo Directo ")}, "V", 1},
      {86, 12, {QStringLiteral(" Costo Indirecto ")}, "V", 1},
      {98, 12, {QStringLiteral(" Costo Total ")}, "V", 1},
      {110, 9, {QStringLiteral(" Contrato ")}},
  };
  l.Subtotales = true;
  l.TotalGeneral = true;
  if (modo == PrimerModoHpagos + 1) {
    l.Orden = {6, 4, 3, 5};
    l.Grupos = {6};
    l.Visibles = {4, 3, 7, 8, 9, 10, 11, 1, 12};
    // The quantity, field 7, is added up only by centre. Grouped by contractor, the lines may
    // belong to centres with different units and the sum would mean nothing.
    l.Totales = {7, 9, 10, 11};
  } else {
    // The contract mode differs in its order alone, which puts the contract first; the group is
    // still the contractor.
    l.Orden = modo == ModoContratoHpagos ? std::vector<int>{12, 3, 4, 6, 5} : std::vector<int>{3, 4, 6, 5};
    l.Grupos = {3};
    l.Visibles = {4, 6, 7, 8, 9, 10, 11, 1, 12};
    l.Totales = {9, 10, 11};
  }
  return l;
}

// Heading and second column are opposites: by centre, the heading is a centre and the rows name
// contractors; otherwise the heading is a contractor and the rows name centres.
void NombrarHpagos(Cuadricula& g, int modo) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  const bool porCentro = modo == PrimerModoHpagos + 1;
  auto empresa = [&r](const QString& codigo) {
    const std::string p = RegistroMaestro(r.RutaProveedores, RegProveedor::Largo, codigo);
    return p.empty() ? QString() : Texto(p, Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::Empresa));
  };
  // The unit goes with the name on the rows, where quantities are read, and is left off the
  // headings. Like empresa, it gives an empty text for an unknown code, and the cell then keeps
  // the code.
  auto centro = [&r](const QString& codigo, bool conUnidad) {
    const std::string c = RegistroMaestro(r.RutaCentros, RegCentro::Largo, codigo);
    if (c.empty()) return QString();
    const DisenoRegistro& d = Diseno(TipoRegistro::Centro);
    QString t = Texto(c, d.Campo(RegCentro::Descripcion));
    if (conUnidad) t += QStringLiteral(" [") + Texto(c, d.Campo(RegCentro::Unidad)) + u']';
    return t;
  };
  for (int fila = g.FixedRows(); fila < g.Rows(); ++fila) {
    const QString c0 = g.TextMatrix(fila, 0), c1 = g.TextMatrix(fila, 1);
    if (c1.trimmed().isEmpty()) {
      if (c0.trimmed().isEmpty()) continue;  // subtotal and total rows
      const QString nombre = porCentro ? centro(c0, false) : empresa(c0);
      if (!nombre.isEmpty()) g.TextMatrix(fila, 0, nombre);
      continue;
    }
    const QString nombre = porCentro ? empresa(c1) : centro(c1, true);
    if (!nombre.isEmpty()) g.TextMatrix(fila, 1, nombre);
  }
}

}  // namespace velmara
