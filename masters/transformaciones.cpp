/*
 * Changes an insumo or a cost centre to another unit, and copies the centres' descriptions into
 * the lines of contracts and payments. Transformar serves both unit changes from a table of their
 * differences: it asks, confirms, takes the whole store if documents are included, changes the
 * cells in the editor and then saves the page and the document lines in one transaction.
 * ActualizarDescripcionCentros first gathers codes and descriptions and then rewrites the matching
 * lines, also in one transaction. A line matches when its trimmed nine-character code equals the
 * record's.
 */
#include "masters/transformaciones.h"

#include <QStringList>
#include <map>
#include <vector>

#include "kernel/cabecera.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/bloqueos.h"
#include "kernel/disenos.h"
#include "kernel/numeros.h"
#include "kernel/numeros_campo.h"
#include "kernel/registros.h"
#include "kernel/tabla_registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"

namespace velmara {
namespace {

constexpr CampoRegistro kCampoCodigo{1, 9};
constexpr std::string_view kFormatoMaestro = "######0.00";
constexpr std::string_view kFormatoRenglon = "##0.00";

QString U(const char* texto) { return QString::fromUtf8(texto); }

QString BaseAlmacen() { return QuitarExtension(RutasAlmacen().RutaPrincipal); }

// A transformed number written into its field with the pattern's two decimals, or with
// fewer where the field is too short for them; a whole part that does not fit throws
// ErrorTablaRegistros (naming the record and the field), so nothing is written.
void FijarTransformado(std::string& reg, CampoRegistro campo, double v, std::string_view patron) {
  // In a field of 6 characters, 1234.5 becomes "1234.50", which has 7, so it takes the second
  // branch.
  const std::string texto = FormatearPatron(v, patron);
  if (int(texto.size()) <= campo.largo) FijarCampo(reg, campo, texto);
  else FijarNumeroCampo(reg, campo, v);
}

// Where the lines of one file keep what the transformation rewrites (offsets from the
// line's first byte).
struct ArchivoRenglones {
  QString ruta;
  TipoRegistro tipo;
  int desplazamientoCantidad, largoCantidad;
  int desplazamientoValor, largoValor;
  CampoRegistro extra;      // also divided by the factor ({0, 0}: nothing)
  bool extraPorcentaje;     // a rate written with "%" is left as it is
};

// The six files share the document design, so the offsets are worked out once. AnchosRenglon
// counts from 0 and the line's fields from 1, hence the - 1. Requests and orders also pass the
// covered quantity: it is expressed in the old unit too and has to be divided along with the
// line's quantity.
std::vector<ArchivoRenglones> ArchivosInsumo() {
  const TablaRutasAlmacen& r = RutasAlmacen();
  const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
  const int dc = d.DesplazamientoRenglon(RegDocumento::RenglonCantidad);
  const int dv = d.DesplazamientoRenglon(RegDocumento::RenglonValorUnitario);
  const int lc = d.AnchosRenglon[RegDocumento::RenglonCantidad - 1];
  const int lv = d.AnchosRenglon[RegDocumento::RenglonValorUnitario - 1];
  const CampoRegistro cubierta{RegDocumento::OffsetCantidadCubierta, RegDocumento::LargoCantidadCubierta};
  auto doc = [&](const QString& ruta, bool conCubierta) {
    return ArchivoRenglones{ruta, TipoRegistro::Documento, dc, lc, dv, lv, conCubierta ? cubierta : CampoRegistro{},
                            false};
  };
  return {doc(r.RutaSolicitudes, true), doc(r.RutaOrdenes, true),    doc(r.RutaEntradas, false),
          doc(r.RutaSalidas, false),    doc(r.RutaTraslados, false), doc(r.RutaIngresos, false)};
}

// Contracts are walked with their own record design but with the offsets of a payment line, so
// both designs must keep quantity and unit value at the same place in the line.
std::vector<ArchivoRenglones> ArchivosCentro() {
  const TablaRutasAlmacen& r = RutasAlmacen();
  const DisenoRegistro& d = Diseno(TipoRegistro::Pago);
  const int dc = d.DesplazamientoRenglon(RegPago::RenglonCantidad);
  const int dv = d.DesplazamientoRenglon(RegPago::RenglonValorUnitario);
  const int lc = d.AnchosRenglon[RegPago::RenglonCantidad - 1];
  const int lv = d.AnchosRenglon[RegPago::RenglonValorUnitario - 1];
  const CampoRegistro quinto{d.DesplazamientoRenglon(RegPago::RenglonImpuesto),
                             d.AnchosRenglon[RegPago::RenglonImpuesto - 1]};
  return {{r.RutaContratos, TipoRegistro::Contrato, dc, lc, dv, lv, {}, false},
          {r.RutaPagosGenerales, TipoRegistro::Pago, dc, lc, dv, lv, quinto, true},
          {r.RutaPagosMO, TipoRegistro::Pago, dc, lc, dv, lv, quinto, true}};
}

// Every line of the file naming the code keeps its value in the new unit: quantity / f,
// unit value = old value / new quantity (a line without quantity keeps its unit value).
// The changed records are buffered in the transaction; returns how many, -1 when the
// file could not be read (the transaction then says why).
int64_t TransformarRenglones(const ArchivoRenglones& a, const std::string& codigo, double f, TransaccionAlmacen& tx) {
  // A store that has no file of this kind counts as nothing changed, which the caller must be able
  // to tell from the -1 of a failed read.
  if (a.ruta.isEmpty() || !ExisteArchivo(ResolverNombre(a.ruta))) return 0;
  const DisenoRegistro& d = Diseno(a.tipo);
  const int64_t largo = tx.Largo(a.ruta);
  if (largo < 0) return -1;
  // Integer division: bytes after the last whole record are not visited.
  const int64_t total = largo / d.Largo;
  int64_t cambiados = 0;
  std::string reg;
  for (int64_t i = 1; i <= total; ++i) {
    if (!tx.Leer(a.ruta, (i - 1) * d.Largo, size_t(d.Largo), &reg)) return -1;
    bool cambio = false;
    for (int n = 1; n <= d.Renglones; ++n) {
      const int b = d.InicioRenglon(n);
      if (LeerCampoRecortado(reg, {b, kCampoCodigo.largo}) != codigo) continue;
      const CampoRegistro cantidad{b + a.desplazamientoCantidad, a.largoCantidad};
      const CampoRegistro valor{b + a.desplazamientoValor, a.largoValor};
      // Both figures are read before either is written, since the new unit value needs the old
      // quantity.
      const double q = ConvertirEnNumero(LeerCampo(reg, cantidad));
      const double p = ConvertirEnNumero(LeerCampo(reg, valor));
      const double q2 = q / f;
      FijarTransformado(reg, cantidad, q2, kFormatoRenglon);
      // The unrounded q2 is used, so the rounding of the written quantity does not pass into the
      // unit value: 10 at 5.00 with f = 3 is written as 3.33 at 15.00. A line with quantity 0
      // gives q2 = 0, which cannot be a divisor.
      if (q2 != 0) FijarTransformado(reg, valor, p * q / q2, kFormatoRenglon);
      if (a.extra.largo > 0) {
        const CampoRegistro extra{b + a.extra.inicio, a.extra.largo};
        const std::string_view texto = LeerCampo(reg, extra);
        if (!(a.extraPorcentaje && texto.find('%') != std::string_view::npos))
          FijarTransformado(reg, extra, ConvertirEnNumero(texto) / f, kFormatoRenglon);
      }
      cambio = true;
    }
    // One write per record, however many of its lines matched. The count is therefore of
    // documents, not of lines.
    if (cambio) {
      if (!tx.Escribir(a.ruta, (i - 1) * d.Largo, reg)) return -1;
      ++cambiados;
    }
  }
  return cambiados;
}

// What differs between the two transformations.
struct Transformacion {
  // Chooses the record design and the list of document files, and whether the budget price is
  // rewritten too.
  bool insumo;
  const char* nombre;  // "Insumo" / "Centro"
  int columnaUnidad;
  // These columns are divided by the factor, and those of columnasValor are multiplied by it, so
  // that quantity times value stays the same apart from rounding.
  std::vector<int> columnasCantidad;
  std::vector<int> columnasValor;
  // When this column of the record is not blank, the factor is written into columnaFactor. With 0,
  // as for the centres, that step is skipped.
  int columnaVinculo;  // 0: none
  int columnaFactor;
  QStringList lineasSiempre, lineasCantidad, lineasValor, lineasDocumentos;
  QString preguntaFinal;
  QString textoValor;
};

const Transformacion& DatosInsumo() {
  static const Transformacion t{
      true,
      "Insumo",
      RegInsumo::Unidad,
      {RegInsumo::CantidadObra, RegInsumo::SaldoCritico},
      {RegInsumo::PrecioBruto, RegInsumo::PrecioNeto},
      RegInsumo::Vinculo,
      RegInsumo::Factor,
      {U("Al transformar el Insumo, el programa"), U("realizará las siguientes operaciones:"), QString(),
       U("- Aplicará la nueva Unidad y el Factor.")},
      {U("- Calculará y aplicará la nueva Cantidad "), U("   de Obra y Saldo Crítico.")},
      {U("- Calculará y aplicará el nuevo Precio.")},
      {U("- Afectará todos los documentos del "), U("   almacén con los cambios del Insumo.")},
      U("Está seguro de transformar el Insumo?"),
      QStringLiteral("Transformar &Precio")};
  return t;
}

const Transformacion& DatosCentro() {
  static const Transformacion t{
      false,
      "Centro",
      RegCentro::Unidad,
      {RegCentro::Cantidad},
      {RegCentro::ValorUnitario},
      0,
      0,
      {U("Al transformar el Centro, el programa"), U("realizará las siguientes operaciones:"), QString(),
       U("- Aplicará la nueva Unidad.")},
      {U("- Calculará y aplicará la nueva Cantidad de Obra.")},
      {U("- Calculará y aplicará el nuevo Valor Unitario.")},
      {U("- Afectará todos los documentos del "), U("   almacén con los cambios del Centro.")},
      U("Está seguro de transformar el Centro?"),
      QStringLiteral("Transformar &Valor Unitario ")};
  return t;
}

// The cells are changed in the editor before anything is saved, so there are two ways back. Until
// the page has been buffered in the transaction, the old cell values are put back from anteriores.
// After that, the transaction is dropped and the page is redrawn from the file. A new step has to
// be placed with this boundary in mind.
void Transformar(const Transformacion& t, AnfitrionMaestro& anfitrion, const PedirOpcionesTransformacion& pedir) {
  if (anfitrion.Vista() == Vista::Creacion) return;
  const std::string codigo(RecortarEspacios(anfitrion.LeerCelda(1)));
  if (codigo.empty()) return;  // an empty row: a blank code would name every empty line
  const QString nombre = QString::fromLatin1(t.nombre);
  const QString titulo = QStringLiteral("Transformar ") + nombre;

  // The choices of the last transformation are offered again, except the unit, which is the
  // record's own, and the factor, which starts at 1 and so does nothing until the user changes it.
  OpcionesTransformacion op = UltimasOpcionesTransformacion();
  op.UnidadRequerida = std::string(RecortarEspacios(anfitrion.LeerCelda(t.columnaUnidad)));
  op.FactorConversion = 1;
  const DialogoTransformacion dialogo{titulo + QStringLiteral(" [") + DeCp1252(codigo) + u']', t.textoValor,
                                      op.UnidadRequerida};
  if (!pedir || !pedir(dialogo, &op)) return;
  // Kept as soon as the dialog is accepted, even if the user then answers no to the question
  // below.
  UltimasOpcionesTransformacion() = op;
  const double f = op.FactorConversion;
  // Written as a negation so that a NaN is refused along with zero and negative factors. The
  // quantities are divided by f further on.
  if (!(f > 0) || f == 1) return;  // the dialog accepts neither

  QStringList lineas = t.lineasSiempre;
  if (op.TransformarCantidad) lineas += t.lineasCantidad;
  if (op.TransformarValor) lineas += t.lineasValor;
  if (op.AfectarDocumentos) lineas += t.lineasDocumentos;
  lineas << QString() << t.preguntaFinal << QString();
  if (MsgBox(lineas.join(u'\n'), Msg::SiNo | Msg::Pregunta, titulo) != RespSi) return;

  // Rewriting the documents: nobody else may have any part of the store open.
  BloqueoAlmacenCompleto bloqueo;
  // Taken before a cell changes, so a refusal leaves nothing to undo. The lock object is declared
  // outside the condition and thus lives until the method returns, past the commit.
  if (op.AfectarDocumentos && !bloqueo.Tomar()) return;

  const QString rutaMaestro = anfitrion.RutaArchivo();
  const int largo = anfitrion.LargoRegistro();
  const int64_t registro = anfitrion.RegistroActual();

  // The record's cells, through the editor.
  std::map<int, std::string> anteriores;
  // emplace keeps the value already stored for a column, so one that is set twice would still be
  // put back to what it held at the start.
  auto fijar = [&](int columna, const std::string& valor) {
    anteriores.emplace(columna, anfitrion.LeerCelda(columna));
    anfitrion.FijarCelda(columna, valor);
  };
  // A transformed figure whose whole part does not fit its field stops everything before
  // a byte is written, named as Multiplicar names it: value, field, record and width.
  const DisenoRegistro& diseno = Diseno(t.insumo ? TipoRegistro::Insumo : TipoRegistro::Centro);
  QString noCabe;
  // Tries the pattern first and, if the text is too long, asks TextoNumeroCampo for one that fits:
  // in a field of 10, 12345678.9 gives "12345678.90" with 11 characters and goes that way. If that
  // fails too, the cell stays as it was and the first such figure is kept for the message; the
  // remaining columns are still worked through.
  auto transformado = [&](int columna, double v, std::string_view patron = kFormatoMaestro) {
    const CampoRegistro campo = diseno.Campo(columna);
    std::string texto = FormatearPatron(v, patron);
    if (int(texto.size()) > campo.largo && !TextoNumeroCampo(v, campo.largo, &texto, true)) {
      if (noCabe.isEmpty())
        noCabe = MensajeCampoNoCabe(v, QString::fromUtf8(diseno.Describir(columna).nombre), campo.largo,
                                    QStringLiteral("[") + DeCp1252(codigo) + QStringLiteral("] de ") +
                                        QString::fromUtf8(diseno.nombre));
      return;
    }
    fijar(columna, texto);
  };
  // With f = 50, a quantity of 1000 becomes 20 and a price of 3.00 becomes 150.00; the product is
  // 3000 before and after.
  if (op.TransformarCantidad)
    for (int c : t.columnasCantidad) transformado(c, ConvertirEnNumero(anfitrion.LeerCelda(c)) / f);
  if (op.TransformarValor)
    for (int c : t.columnasValor) transformado(c, ConvertirEnNumero(anfitrion.LeerCelda(c)) * f);
  if (t.columnaVinculo > 0 && !RecortarEspacios(anfitrion.LeerCelda(t.columnaVinculo)).empty())
    transformado(t.columnaFactor, f, "#0.00");
  if (!noCabe.isEmpty()) {
    // Columns that did fit were already changed in the editor, so they are put back before
    // leaving.
    for (const auto& [c, v] : anteriores) anfitrion.FijarCelda(c, v);
    MsgBox(noCabe + QStringLiteral("\n\nLa transformación no se realizó."), Msg::Critico, titulo);
    return;
  }
  // The unit comes last, once the record's figures are known to fit, so the editor does not show a
  // new unit beside old figures.
  fijar(t.columnaUnidad, op.UnidadRequerida);

  // The page, the budget price and the documents: one transaction, all of them or none,
  // so that a failure or a kill never leaves the record in one unit and the documents in
  // the other.
  TransaccionAlmacen tx(BaseAlmacen());
  // If the transaction could not be opened, this block is passed over and the failure is reported
  // below with the transaction's own message.
  if (tx.Resultado().Correcto && !anfitrion.GrabarPaginaEn(tx, false)) {
    tx.Descartar();
    for (const auto& [c, v] : anteriores) anfitrion.FijarCelda(c, v);
    MsgBox(QStringLiteral("No fue posible grabar el ") + nombre +
               QStringLiteral(": la transformación se canceló y ningún documento fue modificado."),
           Msg::Exclamacion, titulo);
    return;
  }
  int64_t documentos = 0;
  bool correcto = tx.Resultado().Correcto;
  try {
    // The budget price is not among columnasValor, so it does not pass through the cells and is
    // rewritten in the record itself.
    if (correcto && t.insumo && op.TransformarValor) {
      const CampoRegistro precio = Diseno(TipoRegistro::Insumo).Campo(RegInsumo::PrecioPresupuesto);
      std::string reg;
      // Must be read through the transaction: the page was buffered there a moment ago, and a copy
      // taken from the file would put the old cells back over it. Records count from 1, so record
      // 5 of a 300-byte design starts at byte 1200.
      correcto = tx.Leer(rutaMaestro, (registro - 1) * largo, size_t(largo), &reg);
      if (correcto) {
        FijarTransformado(reg, precio, ConvertirEnNumero(LeerCampo(reg, precio)) * f, kFormatoMaestro);
        correcto = tx.Escribir(rutaMaestro, (registro - 1) * largo, reg);
      }
    }
    if (correcto && op.AfectarDocumentos) {
      for (const ArchivoRenglones& a : t.insumo ? ArchivosInsumo() : ArchivosCentro()) {
        const int64_t n = TransformarRenglones(a, codigo, f, tx);
        // One unreadable or unwritable file stops the loop, and the files already buffered are
        // dropped with it.
        if (n < 0) {
          correcto = false;
          break;
        }
        documentos += n;
      }
    }
  } catch (const ErrorTablaRegistros& e) {
    // Comes from a figure whose whole part does not fit its field in the record or in a document
    // line. The message names it and replaces the transaction's own in the box below, and the
    // transaction is dropped as after any other failure.
    noCabe = e.mensaje;
    correcto = false;
  }
  // Confirmar is called when the steps before it went well, and a failed commit takes the same way
  // out.
  if (!correcto || !tx.Confirmar()) {
    // Nothing was written: the page shows the record as the file holds it.
    tx.Descartar();
    anfitrion.Redibujar(true);
    MsgBox((noCabe.isEmpty() ? tx.Resultado().Mensaje() : noCabe) + QStringLiteral("\n\nLa transformación no se realizó."),
           Msg::Critico, titulo);
    return;
  }
  // The page is told at this point and not earlier, because GrabarPaginaEn had just buffered it
  // and the changes could still have been dropped.
  anfitrion.PaginaConfirmada();
  if (Almacen().AlmacenActual.isEmpty()) Almacen().AlmacenSinGrabar = -1;
  anfitrion.Redibujar(true);
  MsgBox(QStringLiteral("Se modificaron ") + QString::number(documentos) +
             U(" documentos.\nEs necesario reconstruir el almacén\n"),
         Msg::Informacion);
  if (documentos > 0) MarcarAlmacenModificado();
}

}  // namespace

// One object for the life of the program, shared by both transformations: what was chosen for an
// insumo is offered next for a centre.
OpcionesTransformacion& UltimasOpcionesTransformacion() {
  static OpcionesTransformacion o;
  return o;
}

void TransformarInsumo(AnfitrionMaestro& anfitrion, const PedirOpcionesTransformacion& pedir) {
  Transformar(DatosInsumo(), anfitrion, pedir);
}

void TransformarCentro(AnfitrionMaestro& anfitrion, const PedirOpcionesTransformacion& pedir) {
  Transformar(DatosCentro(), anfitrion, pedir);
}

// In the table the user chooses between marked and all records, and any other answer, or having no
// range dialog, ends the call. Outside the table the current record is used without that question.
void ActualizarDescripcionCentros(AnfitrionMaestro& anfitrion, const PedirRangoDescripcion& pedirRango) {
  const VistaMaestro vista = anfitrion.Vista();
  if (vista == Vista::Creacion) return;
  // 0: the current record; 1: the marked ones; 2: all.
  int opcion = 0;
  if (vista == Vista::Tabla) {
    opcion = pedirRango ? pedirRango({QStringLiteral("Actualizar Contratos y Pagos"), QStringLiteral("Registros &marcados"),
                                      QStringLiteral("&Todos los registros")})
                        : 0;
    if (opcion != 1 && opcion != 2) return;
  }
  const QString titulo = U("Actualizar Descripción de Centros");
  if (MsgBox(U("Está seguro de actualizar la Descripción de los Centros en los Contratos y Pagos?"),
             Msg::AceptarCancelar | Msg::Pregunta, titulo) != RespAceptar)
    return;

  BloqueoAlmacenCompleto bloqueo;
  if (!bloqueo.Tomar()) return;

  // The chosen centres, in record order: code and description.
  const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);
  std::vector<std::pair<std::string, std::string>> centros;
  {
    ArchivoRegistros f;
    if (!f.Abrir(anfitrion.RutaArchivo(), RegCentro::Largo, ArchivoRegistros::Lectura)) {
      MsgBox(f.UltimoError(), Msg::Critico, titulo);
      return;
    }
    // Option 0 narrows the loop to a single record. Options 1 and 2 both run from the first to the
    // last, and 1 then skips those without the mark.
    const int64_t desde = opcion == 0 ? anfitrion.RegistroActual() : 1;
    const int64_t hasta = opcion == 0 ? desde : f.NumRegistros();
    std::string reg;
    for (int64_t n = desde; n <= hasta; ++n) {
      if (!f.Leer(n, &reg)) {
        MsgBox(f.UltimoError(), Msg::Critico, titulo);
        return;
      }
      if (opcion == 1 && LeerByte(reg, RegCentro::PosMarca) != 'M') continue;
      std::string codigo(LeerCampoRecortado(reg, dc.Campo(RegCentro::Codigo)));
      if (codigo.empty()) continue;  // a blank code would name every empty line
      // Copies are kept, so the rest of the method no longer needs the centres' file, which goes
      // out of scope with this block.
      centros.emplace_back(std::move(codigo), std::string(LeerCampo(reg, dc.Campo(RegCentro::Descripcion))));
    }
  }

  const TablaRutasAlmacen& r = RutasAlmacen();
  const DisenoRegistro& dp = Diseno(TipoRegistro::Pago);
  // The payment design also serves for the contracts file below, so both must agree in record
  // length, number of lines and place of the description.
  const CampoRegistro descripcion{dp.DesplazamientoRenglon(RegPago::RenglonDescripcion),
                                  dp.AnchosRenglon[RegPago::RenglonDescripcion - 1]};
  TransaccionAlmacen tx(BaseAlmacen());
  int64_t ocurrencias = 0;
  bool correcto = tx.Resultado().Correcto;
  for (const QString& ruta : {r.RutaContratos, r.RutaPagosMO, r.RutaPagosGenerales}) {
    if (!correcto) break;
    std::map<std::string, std::string> descripciones;  // the first centre of each code
    for (const auto& [codigo, texto] : centros) {
      if (RecortarEspacios(texto).empty()) {
        MsgBox(QStringLiteral("No se puede actualizar el Centro ") + DeCp1252(codigo) +
                   U(" por que no tiene descripción"),
               Msg::Informacion);
        continue;
      }
      // emplace does not replace an entry, and centres without a description were skipped above. A
      // repeated code therefore takes the first of its records that has one.
      descripciones.emplace(codigo, texto);
    }
    if (descripciones.empty() || ruta.isEmpty() || !ExisteArchivo(ResolverNombre(ruta))) continue;
    const int64_t largo = tx.Largo(ruta);
    // The assignment inside the condition matters: it leaves correcto false after the break, so
    // the test behind the loops reports the failure instead of committing part of the files. The
    // read and the write below use it in the same way.
    if (!(correcto = largo >= 0)) break;
    const int64_t total = largo / dp.Largo;
    std::string reg;
    for (int64_t i = 1; i <= total && correcto; ++i) {
      if (!(correcto = tx.Leer(ruta, (i - 1) * dp.Largo, size_t(dp.Largo), &reg))) break;
      bool cambio = false;
      for (int n = 1; n <= dp.Renglones; ++n) {
        const int b = dp.InicioRenglon(n);
        auto it = descripciones.find(std::string(LeerCampoRecortado(reg, {b, kCampoCodigo.largo})));
        if (it == descripciones.end()) continue;
        FijarCampo(reg, {b + descripcion.inicio, descripcion.largo}, it->second);
        // Counts lines, unlike TransformarRenglones, which counts records: a payment with three
        // matching lines adds 3.
        ++ocurrencias;
        cambio = true;
      }
      if (cambio) correcto = tx.Escribir(ruta, (i - 1) * dp.Largo, reg);
    }
  }
  if (!correcto || !tx.Confirmar()) {
    MsgBox(tx.Resultado().Mensaje(), Msg::Critico, titulo);
    return;
  }
  if (ocurrencias > 0) {
    if (Almacen().AlmacenActual.isEmpty()) Almacen().AlmacenSinGrabar = -1;
    MsgBox(QStringLiteral("Se encontraron y actualizaron ") + QString::number(ocurrencias) +
               QStringLiteral(" ocurrencias"),
           Msg::Informacion);
  }
  anfitrion.Redibujar(false);
}

}  // namespace velmara
