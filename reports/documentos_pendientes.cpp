/*
 * Builds the work file of pending documents, marks which of its records to list, and prepares the
 * listing and its names. Two builders write to the same path with different layouts, so the file
 * holds the result of whichever ran last. For the document listing the order is
 * GenerarDocumentosPendientes, MarcacionRegistros, the listing definition that filters on the
 * mark, and then NombresDocumentosPendientes over the filled grid. Party and order lookups use the
 * store's code indexes, whose record numbers must match the files read here.
 * MarcarDocumentoHistorial stands apart and works on a document file inside a transaction.
 */
#include "reports/documentos_pendientes.h"

#include <algorithm>
#include <array>

#include "documents/registros_documento.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/bytes_archivo.h"
#include "kernel/disenos.h"
#include "kernel/indices_almacen.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"

namespace velmara {

namespace {

constexpr int kLargo = LargoRegDocumentoPendiente;

// The fields a source gives, by meaning.
struct CamposFuente {
  // These let one loop read three record layouts. An asociado of length 0 means the source has no
  // associated document, and the output field is then left blank.
  CampoRegistro numero, referencia, tercero, fecha, asociado;
  int anulado, aprobado, cumplido, cerrado;  // 0: the flag does not exist
};

constexpr CampoRegistro CampoDoc(int k) { return Diseno(TipoRegistro::Documento).Campo(k); }
constexpr CampoRegistro CampoCon(int k) { return Diseno(TipoRegistro::Contrato).Campo(k); }
constexpr CampoRegistro CampoPag(int k) { return Diseno(TipoRegistro::Pago).Campo(k); }

constexpr CamposFuente kDocumento{CampoDoc(RegDocumento::Consecutivo),  CampoDoc(RegDocumento::Referencia),
                                  CampoDoc(RegDocumento::ProveedorEmpleado), CampoDoc(RegDocumento::Fecha),
                                  CampoDoc(RegDocumento::DocAsociado),  CampoDoc(RegDocumento::Anulado).inicio,
                                  CampoDoc(RegDocumento::Aprobado).inicio, CampoDoc(RegDocumento::Cumplido).inicio,
                                  CampoDoc(RegDocumento::Cerrado).inicio};
constexpr CamposFuente kContrato{CampoCon(RegContrato::Codigo),   CampoCon(RegContrato::ContratoNo),
                                 CampoCon(RegContrato::Contratista), CampoCon(RegContrato::Fecha),
                                 {0, 0},                           CampoCon(RegContrato::Anulado).inicio,
                                 CampoCon(RegContrato::Aprobado).inicio, CampoCon(RegContrato::Cumplido).inicio,
                                 CampoCon(RegContrato::Cerrado).inicio};
// Both tercero and asociado start as the contract code. The builder later replaces the first with
// the contractor and keeps the second, so the listing can show both.
constexpr CamposFuente kPago{CampoPag(RegPago::Consecutivo), CampoPag(RegPago::PagoNo), CampoPag(RegPago::Contrato),
                             CampoPag(RegPago::Fecha),       CampoPag(RegPago::Contrato), CampoPag(RegPago::Anulado).inicio,
                             CampoPag(RegPago::Aprobado).inicio, 0, 0};

// The class digit is copied into the output record, where MarcacionRegistros selects by it. The
// address in campos also matters: the builder recognises both kinds of payment by comparing it
// with kPago.
struct Fuente {
  QString ruta;
  int largo;
  char clase;
  const char* nombre;
  const CamposFuente* campos;
};

// The result is a view into reg, so the record's memory must outlive it.
std::string_view Recortar(std::string_view reg, CampoRegistro c) { return RecortarEspacios(LeerCampo(reg, c)); }

void Poner(std::string& reg, CampoRegistro c, std::string_view valor) { FijarCampo(reg, c, RecortarEspacios(valor)); }

// A file read whole into memory; a missing one is empty.
bool Cargar(const QString& ruta, BytesArchivo* datos, QString* error) {
  const QString r = ResolverNombre(ruta);
  // datos is left untouched when the file is missing, so callers must pass it in empty for
  // "missing" to read as "no records".
  if (!ExisteArchivo(r)) return true;
  if (datos->Cargar(r)) return true;
  if (error) *error = QStringLiteral("No fue posible leer el archivo ") + r;
  return false;
}

// The whole content replaces the work file (the old one stays when this fails).
bool GrabarTrabajo(const QString& ruta, std::string_view bytes, QString* error) {
  const QString destino = ResolverNombre(ruta);
  ReemplazoArchivo salida(destino);
  salida.SinSincronizar();
  if (salida.Abierto() && salida.Escribir(bytes) && salida.Confirmar()) return true;
  if (error) *error = TextoFalloReemplazo(destino, QStringLiteral("No fue posible grabar el archivo ") + destino);
  return false;
}

}  // namespace

bool GenerarDocumentosPendientes(Progreso* avance, QString* error) {
  PunteroEspera espera;
  const TablaRutasAlmacen& r = RutasAlmacen();
  const Fuente fuentes[] = {
      {r.RutaSolicitudes, RegDocumento::Largo, '1', "Solicitudes", &kDocumento},
      {r.RutaOrdenes, RegDocumento::Largo, '2', "Ordenes", &kDocumento},
      {r.RutaContratos, RegContrato::Largo, '9', "Contratos", &kContrato},
      {r.RutaPagosGenerales, RegPago::Largo, '7', "Pagos Generales", &kPago},
      {r.RutaPagosMO, RegPago::Largo, '8', "Pagos M.O.", &kPago},
  };
  // The contracts are held for the whole run because payments find their contractor in them.
  // Loading them before the progress box opens means this early return has nothing to close.
  BytesArchivo contratos;
  if (!Cargar(r.RutaContratos, &contratos, error)) return false;
  const IndiceCodigos& indiceContratos = IndicesAlmacen().IndiceContratos;
  const CampoRegistro contratista = CampoCon(RegContrato::Contratista);
  std::string salida;
  for (const Fuente& f : fuentes) {
    if (avance)
      avance->Mostrar(QStringLiteral(" Documentos Pendientes"),
                      QStringLiteral("Revisando ") + QString::fromLatin1(f.nombre) + QStringLiteral("..."));
    BytesArchivo datos;
    if (!Cargar(f.ruta, &datos, error)) {
      if (avance) avance->Cerrar();
      return false;
    }
    const CamposFuente& c = *f.campos;
    const int64_t total = int64_t(datos.size() / size_t(f.largo));
    AvancePorcentaje paso(avance);
    for (int64_t n = 1; n <= total; ++n) {
      paso.Poner(n, total);
      const std::string_view reg(datos.data() + size_t(n - 1) * size_t(f.largo), size_t(f.largo));
      const bool anulado = LeerByte(reg, c.anulado) == 'X';
      const bool cerrado = c.cerrado && LeerByte(reg, c.cerrado) == 'X';
      const char aprobado = LeerByte(reg, c.aprobado);
      // Payments have no fulfilled flag, so it is taken as already set and approval alone decides.
      // A payment with a blank approval is pending; once approved it is skipped. A document or
      // contract stays pending while either flag is blank.
      const char cumplido = c.cumplido ? LeerByte(reg, c.cumplido) : 'X';
      if (anulado || cerrado || (aprobado != ' ' && cumplido != ' ')) continue;
      std::string p = RegistroEnBlanco(kLargo);
      Poner(p, {1, 9}, LeerCampo(reg, c.numero));
      Poner(p, {11, 9}, LeerCampo(reg, c.referencia));
      std::string_view tercero = Recortar(reg, c.tercero);
      if (&c == &kPago) {
        // A payment's party is the contractor of its contract.
        const NumeroRegistro k = IndiceBuscarCodigo(indiceContratos, tercero);
        // Record numbers count from 1, so record k ends at byte k * Largo. The test keeps an index
        // entry beyond the loaded bytes from being read; in that case, or when the contract is not
        // found, the party stays the contract code.
        if (k > 0 && size_t(k) * RegContrato::Largo <= contratos.size())
          tercero = Recortar(std::string_view(contratos.data() + size_t(k - 1) * RegContrato::Largo,
                                              RegContrato::Largo),
                             contratista);
      }
      Poner(p, {21, 9}, tercero);
      Poner(p, {31, 10}, LeerCampo(reg, c.fecha));
      if (c.asociado.largo > 0) Poner(p, {41, 9}, LeerCampo(reg, c.asociado));
      // Index 50 is position 51 counted from 1, the place MarcacionRegistros reads the class from.
      // The two flags follow unchanged at 52 and 53, a blank still meaning that the step is not
      // done.
      p[50] = f.clase;
      p[51] = aprobado;
      p[52] = cumplido;
      salida += p;
    }
    if (avance) avance->Paso(100);
  }
  const bool ok = GrabarTrabajo(r.RutaDocumentosPendientes, salida, error);
  if (avance) avance->Cerrar();
  return ok;
}

// Matches goods entries with their purchase orders, line by line. Every line becomes a record; a
// first sort lets the pending quantity be computed in one pass, and a second prepares the
// extraction. The old work file is deleted at the start, so a later failure leaves no file, unlike
// GenerarDocumentosPendientes, which keeps the previous one. Without an orders file the result is
// success and no work file.
bool GenerarOrdenesPorCumplir(Progreso* avance, QString* error) {
  PunteroEspera espera;
  const TablaRutasAlmacen& r = RutasAlmacen();
  const QString trabajo = ResolverNombre(r.RutaDocumentosPendientes);
  if (ExisteArchivo(trabajo) && !BorrarArchivo(trabajo)) {
    if (error) *error = QStringLiteral("No fue posible borrar el archivo ") + trabajo;
    return false;
  }
  if (!ExisteArchivo(ResolverNombre(r.RutaOrdenes))) return true;
  if (avance)
    avance->Mostrar(QStringLiteral(" Ordenes por Cumplir"), QStringLiteral("Recopilando Ordenes de Compra y Entradas..."));
  BytesArchivo entradas, ordenes;
  if (!Cargar(r.RutaEntradas, &entradas, error) || !Cargar(r.RutaOrdenes, &ordenes, error)) {
    if (avance) avance->Cerrar();
    return false;
  }
  const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
  constexpr int L = RegDocumento::Largo;
  std::vector<std::string> registros;
  std::vector<std::string> codigosOrden;
  // Writes one record per item line of the document. From position 31 on the layout differs from
  // the one above: party at 31, date at 41, class at 51, item at 52, quantity at 62, and 72 left
  // for the pending quantity. orden is the key that joins both sides: an entry gives its
  // associated document, an order its own number.
  auto escribir = [&](std::string_view doc, std::string_view orden, char clase) {
    CodigoRenglon renglones[RegDocumento::Renglones];
    const int n = LeerCodigosRenglones(doc, d, renglones);
    for (int i = 0; i < n; ++i) {
      const int k = renglones[i].renglon;
      std::string p = RegistroEnBlanco(kLargo);
      FijarCampo(p, {1, 9}, orden);
      FijarCampo(p, {11, 9}, LeerCampo(doc, d.Campo(RegDocumento::Consecutivo)));
      FijarCampo(p, {21, 9}, LeerCampo(doc, d.Campo(RegDocumento::Referencia)));
      FijarCampo(p, {31, 9}, LeerCampo(doc, d.Campo(RegDocumento::ProveedorEmpleado)));
      FijarCampo(p, {41, 10}, LeerCampo(doc, d.Campo(RegDocumento::Fecha)));
      p[50] = clase;
      FijarCampo(p, {52, 9}, LeerCampo(doc, d.CampoRenglon(k, RegDocumento::RenglonInsumo)));
      FijarCampo(p, {62, 10}, LeerCampo(doc, d.CampoRenglon(k, RegDocumento::RenglonCantidad)));
      p[85] = '\n';
      registros.push_back(std::move(p));
    }
  };
  const int64_t nEntradas = int64_t(entradas.size() / L);
  for (int64_t n = 1; n <= nEntradas; ++n) {
    const std::string_view doc(entradas.data() + size_t(n - 1) * L, L);
    if (LeerByte(doc, d.Inicio(RegDocumento::Anulado)) == 'X') continue;
    const std::string_view asociado = LeerCampo(doc, d.Campo(RegDocumento::DocAsociado));
    if (RecortarEspacios(asociado).empty()) continue;
    // Only orders named by some entry are collected, each spelling once. The same order written
    // twice would have its quantities added twice below, so 100 ordered would start as 200.
    if (std::find(codigosOrden.begin(), codigosOrden.end(), asociado) == codigosOrden.end())
      codigosOrden.emplace_back(asociado);
    escribir(doc, asociado, '3');
  }
  for (const std::string& codigo : codigosOrden) {
    const NumeroRegistro k =
        IndiceBuscarCodigo(IndicesAlmacen().IndiceOrdenes, MayusculasCp1252(std::string(RecortarEspacios(codigo))));
    // An order that is not in the index, or whose record lies beyond the loaded file, adds no
    // lines.
    if (k <= 0 || size_t(k) * L > ordenes.size()) continue;
    const std::string_view doc(ordenes.data() + size_t(k - 1) * L, L);
    if (LeerByte(doc, d.Inicio(RegDocumento::Anulado)) == 'X') continue;
    escribir(doc, LeerCampo(doc, d.Campo(RegDocumento::Consecutivo)), '2');
  }
  // Keys compared without regard to case; equal keys keep their order either way.
  auto clave = [](const std::string& p, std::initializer_list<CampoRegistro> campos) {
    std::string k;
    for (CampoRegistro c : campos) k += MayusculasCp1252(std::string(LeerCampo(p, c)));
    return k;
  };
  if (avance) avance->Titulo(QStringLiteral("Recopilando Información"));
  // Order and item come first, so their lines sit together; the class follows, putting order lines
  // ('2') before entries ('3'), and then the date. The running quantity below depends on this
  // sequence.
  std::stable_sort(registros.begin(), registros.end(), [&](const std::string& a, const std::string& b) {
    return clave(a, {{1, 9}, {52, 9}, {51, 1}, {41, 10}}) < clave(b, {{1, 9}, {52, 9}, {51, 1}, {41, 10}});
  });
  if (avance) avance->Titulo(QStringLiteral("Calculando Cantidades Pendientes..."));
  double pendiente = 0;
  std::string ordenAnterior, insumoAnterior;
  for (std::string& p : registros) {
    const std::string orden(LeerCampo(p, {1, 9})), insumo(LeerCampo(p, {52, 9}));
    const double q = ConvertirEnNumero(LeerCampo(p, {62, 10}));
    if (p[50] == '2') {
      // The first order line of an order and item starts the balance and further ones add to it;
      // entries then subtract. Order lines of 60 and 40 followed by entries of 30 and 20 leave 60,
      // 100, 70 and 50, each stored in its own record.
      if (orden != ordenAnterior || insumo != insumoAnterior) pendiente = q;
      else pendiente += q;
      ordenAnterior = orden;
      insumoAnterior = insumo;
    } else {
      pendiente -= q;
    }
    FijarCampo(p, {72, 10}, AlinearDerecha(pendiente, 10));
  }
  if (avance) avance->Titulo(QStringLiteral("Ordenando Informe"));
  // Descending by class puts the entries ahead of the order lines and keeps those of one order and
  // item adjacent. The extraction below needs that, as it compares a record only with the one
  // before it.
  std::stable_sort(registros.begin(), registros.end(), [&](const std::string& a, const std::string& b) {
    return clave(a, {{51, 1}, {1, 9}, {52, 9}}) > clave(b, {{51, 1}, {1, 9}, {52, 9}});
  });
  if (avance) avance->Titulo(QStringLiteral("Extrayendo Ordenes por Cumplir..."));
  std::string salida;
  std::string previo;
  for (const std::string& p : registros) {
    const std::string par = std::string(LeerCampo(p, {1, 9})) + std::string(LeerCampo(p, {52, 9}));
    if (p[50] == '3' && par != previo && ConvertirEnNumero(LeerCampo(p, {72, 10})) > 0) salida += p;
    previo = par;
  }
  const bool ok = GrabarTrabajo(r.RutaDocumentosPendientes, salida, error);
  if (avance) avance->Cerrar();
  return ok;
}

// Sets the list mark on records of the given class whose approval or fulfilment flag, as
// porAprobar chooses, is blank, and clears it on the rest, so marks from an earlier call do not
// linger. A missing work file counts as success.
bool MarcacionRegistros(int clase, bool porAprobar, QString* error) {
  const QString ruta = ResolverNombre(RutasAlmacen().RutaDocumentosPendientes);
  if (!ExisteArchivo(ruta)) return true;
  ArchivoRegistros a;
  if (!a.Abrir(ruta, kLargo, ArchivoRegistros::LecturaEscritura)) {
    if (error) *error = a.UltimoError();
    return false;
  }
  const int64_t n = a.NumRegistros();
  std::string todo;
  if (n > 0 && !a.LeerVarios(1, n, &todo)) {
    if (error) *error = a.UltimoError();
    return false;
  }
  const int estado = porAprobar ? PosAprobadoPendiente : PosCumplidoPendiente;
  // Runs of changed records are written back as they end; nothing else is written.
  int64_t inicio = -1;
  // Writes the run from inicio up to but not including hasta, both counted from 0, while
  // EscribirVarios counts from 1. If records 3 to 5 change, inicio is 2 and the call at k = 5
  // writes three records starting at record 3. A negative inicio means no run is open.
  auto grabar = [&](int64_t hasta) {
    if (inicio < 0) return true;
    const bool ok = a.EscribirVarios(inicio + 1, std::string_view(todo).substr(size_t(inicio) * kLargo,
                                                                               size_t(hasta - inicio) * kLargo));
    inicio = -1;
    return ok;
  };
  for (int64_t k = 0; k < n; ++k) {
    char* p = todo.data() + size_t(k) * kLargo;
    const std::string_view reg(p, kLargo);
    const bool lista = int(ConvertirEnNumero(LeerCampo(reg, {51, 1}))) == clase && LeerByte(reg, estado) == ' ';
    const char marca = lista ? 'X' : ' ';
    if (p[PosListaPendiente - 1] == marca) {
      if (!grabar(k)) break;
      continue;
    }
    p[PosListaPendiente - 1] = marca;
    if (inicio < 0) inicio = k;
  }
  // The first call writes a run that reaches the end of the file. The error text must be tested as
  // well: a failed write inside the loop has already reset inicio, so this call would return true.
  if (!grabar(n) || !a.UltimoError().isEmpty()) {
    if (error) *error = a.UltimoError();
    return false;
  }
  return true;
}

DefinicionListado DefinicionListadoDocumentosPendientes(int modo) {
  DefinicionListado l;
  FuenteListado(l, modo);
  l.Titulo = QStringLiteral(" Listado de Documentos Pendientes");
  l.Ruta = ResolverNombre(RutasAlmacen().RutaDocumentosPendientes);
  l.LargoRegistro = kLargo;
  l.Campos = {{1, 9, {QStringLiteral(" Codigo ")}},
              {11, 9, {QStringLiteral(" Referencia ")}},
              {21, 9, {QStringLiteral(" Empleado ")}},
              {31, 10, {QStringLiteral(" Fecha ")}, "F"},
              {41, 9, {QStringLiteral(" Asociado ")}}};
  l.Filtro = PosListaPendiente;
  l.FilasTitulo = 1;
  l.ColumnasFijas = 0;
  l.ColumnasEtiquetaSubtotal = 2;
  // Field 1 is the code and 4 the date: mode 52 sorts by code and then date, other modes by date
  // and then code.
  l.Orden = modo == 52 ? std::vector<int>{1, 4} : std::vector<int>{4, 1};
  l.Visibles = {1, 2, 3, 4, 5};
  return l;
}

void NombresDocumentosPendientes(int clase, Cuadricula& g) {
  const TablaIndicesAlmacen& ix = IndicesAlmacen();
  const TablaRutasAlmacen& r = RutasAlmacen();
  const bool empleados = clase == 1;
  const IndiceCodigos& indice = empleados ? ix.IndiceEmpleados : ix.IndiceProveedores;
  const QString ruta = ResolverNombre(empleados ? r.RutaEmpleados : r.RutaProveedores);
  const int largo = empleados ? RegEmpleado::Largo : RegProveedor::Largo;
  // Column 2, counted from 0, is the listing's third field, the party. Its code is replaced by a
  // name: employees for class 1, suppliers otherwise. A code that is not found, or whose record
  // cannot be read, stays in the cell.
  for (int f = g.FixedRows(); f < g.Rows() && g.Cols() > 2; ++f) {
    const std::string codigo(RecortarEspacios(g.TextoCelda(f, 2)));
    const NumeroRegistro n = IndiceBuscarCodigo(indice, codigo);
    std::string reg;
    if (n <= 0 || !LeerRegistro(ruta, largo, n, &reg)) continue;
    std::string nombre;
    if (empleados) {
      const DisenoRegistro& d = Diseno(TipoRegistro::Empleado);
      // RecortarEspacios returns a view of the joined temporary, so the copy into a string has to
      // happen within this same statement.
      nombre = std::string(RecortarEspacios(std::string(Recortar(reg, d.Campo(RegEmpleado::Nombres))) + " " +
                                            std::string(Recortar(reg, d.Campo(RegEmpleado::Apellidos)))));
    } else {
      nombre = std::string(Recortar(reg, Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::Empresa)));
    }
    g.FijarTextoCelda(f, 2, nombre);
  }
  // Requisitions and contracts have no associated document to show.
  if ((clase == 1 || clase == 9) && g.Cols() > 4) g.Cols(4);
}

// Leaves 'M' on the given record and a blank on the others, in one transaction. A number outside
// the file, such as 0, just clears the marks. Early returns come before Confirmar, so a failure
// midway does not confirm a partial change.
ResultadoTransaccion MarcarDocumentoHistorial(const QString& rutaDada, int64_t registro) {
  const QString ruta = ResolverNombre(rutaDada);
  TransaccionAlmacen tx(BaseTransaccionAlmacen());
  const int64_t largo = tx.Largo(ruta);
  if (largo < 0) return tx.Resultado();
  const int64_t total = largo / RegDocumento::Largo;
  std::string byte;
  for (int64_t n = 1; n <= total; ++n) {
    // Positions count from 1 and file offsets from 0, hence both subtractions: with records of 100
    // bytes and the mark at 5, record 3 gives 200 + 5 - 1 = 204.
    const int64_t pos = (n - 1) * RegDocumento::Largo + RegDocumento::PosSeleccion - 1;
    const char marca = n == registro ? 'M' : ' ';
    if (!tx.Leer(ruta, pos, 1, &byte)) return tx.Resultado();
    // Only bytes that differ are written, which keeps the transaction down to the few marks that
    // change.
    if (byte[0] != marca && !tx.Escribir(ruta, pos, std::string(1, marca))) return tx.Resultado();
  }
  tx.Confirmar();
  return tx.Resultado();
}

}  // namespace velmara
