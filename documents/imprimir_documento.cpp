/*
 * Turns a stored document record into the pages to print, laid out in character columns, and also
 * supplies its totals and a name for a range of printed documents. ComponerDocumento first
 * resolves everything that is the same for every copy: title, party, associated document, totals
 * and the wrapped texts of the lines in use. It then lays out each copy from those prepared texts,
 * top to bottom, adding its pages to one shared vector. Codes that lead to no record leave a blank
 * or a notice on the page and do not stop the printing. The settings, store paths and signatures
 * come from the program's global state, so these have to be loaded before a call.
 */
#include "documents/imprimir_documento.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "documents/celdas_documento.h"
#include "documents/imputacion.h"
#include "documents/registros_documento.h"
#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/fechas.h"
#include "kernel/firmas.h"
#include "kernel/numeros.h"
#include "kernel/permisos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/ventanas_datos.h"
#include "platform/cp1252.h"

namespace velmara {
namespace {

// Record fields hold Windows-1252 bytes, so they pass through here before they join any QString;
// otherwise accents and Ñ would print wrongly.
QString Q(std::string_view s) { return DeCp1252(s); }

// Columns of the page.
constexpr int kIzquierda = 4, kDerecha = 54, kDescripcion = 15, kCantidad = 46, kUnidad = 55, kCodigoCentro = 62,
              kCentro = 72, kValorU = 68, kValorT = 81, kDescuento = 92, kIva = 103, kRotuloTotal = 65, kFinRegla = 107;
// The rule covers columns 4 to 106: kIzquierda + 103 = 107, which is kFinRegla, the first column
// past it. The three constants have to change together.
constexpr int kAnchoRegla = 103;
// Starting columns of up to three signatures in a row, 35 apart. A signature's line is 29
// characters long, so six columns stay free between neighbours.
constexpr int kFirmas[3] = {4, 39, 74};

// Finds a record by its code. An empty code, an unknown one and a failed read all give an empty
// string, which callers treat as "no record".
std::string Leido(const QString& ruta, int largo, const std::string& codigo) {
  if (codigo.empty()) return {};
  const NumeroRegistro n = BuscarCodigoAlmacen(ruta, codigo);
  std::string r;
  if (n <= 0 || !LeerRegistro(ruta, largo, n, &r)) return {};
  return r;
}
// An empty record gives an empty text, so a lookup that failed can be passed straight in and its
// label prints with nothing after it.
QString Campo(const std::string& reg, TipoRegistro t, int k) {
  return reg.empty() ? QString() : Q(LeerCampoRecortado(reg, Diseno(t).Campo(k)));
}

// The fixed texts of one kind of document and where its signatures start.
struct Tipo {
  const char* Titulo;
  const char* Corto;
  int PrimeraFirma;  // 1-based entry of TextosFirmas; 0 none
};
// Indexed directly by the document kind, so the order must follow the kinds' numbering. Entry 0 is
// a filler, and callers check for 1 to 6 before indexing. A kind with signatures uses three
// consecutive entries: orders start at 4 and take 4, 5 and 6.
constexpr Tipo kTipos[7] = {{"", "", 0},
                            {"SOLICITUD DE INSUMOS", "SOLICITUD", 1},
                            {"ORDEN DE COMPRA", "OC", 4},
                            {"INGRESO DE INSUMOS", "INGRESO", 0},
                            {"ENTRADA DE ALMACEN", "ENTRADA", 7},
                            {"SALIDA DE ALMACEN", "SALIDA", 10},
                            {"TRASLADO DE INSUMOS", "TRASLADO", 22}};

QString Dinero(double v) { return Q(FormatearCifra(v, Config().DecimalesDinero)); }
// A discount or tax cell: "%" texts as a percentage, others as money.
QString DineroOPorcentaje(const std::string& celda) {
  if (!celda.empty() && celda.back() == '%') return Q(TextoPorcentaje(celda));
  return Q(FormatearCifra(std::string_view(celda), Config().DecimalesDinero));
}

// Tells the totals whether a discount or tax cell is a rate to apply to the line or an amount to
// take as it is.
bool EsPorcentaje(const std::string& t) { return t.find('%') != std::string::npos; }

// The description of a tax type in the program's table (records of 70 bytes: code 9,
// description 60).
QString DescripcionTipoIva(const QString& ruta, const std::string& codigo) {
  // An empty path or an unreadable table gives an empty description; the caller still prints the
  // code.
  std::string todo;
  if (ruta.isEmpty() || !LeerArchivoCompleto(ruta, &todo)) return {};
  // Only 69 of the 70 bytes are read, so a last record without its final byte still counts: in a
  // file of 139 bytes the second record starts at 70 and ends exactly at 139.
  for (size_t i = 0; i + 69 <= todo.size(); i += 70)
    if (RecortarEspacios(std::string_view(todo).substr(i, 9)) == codigo)
      return Q(RecortarEspacios(std::string_view(todo).substr(i + 9, 60)));
  return {};
}

}  // namespace

// Codes A1 and A3 of kind 5 give "SALIDA DE ALMACEN A1-A3"; when both codes are the same it
// appears once. A kind outside 1 to 6 gives an empty name.
QString NombreDocumentosImpresos(int tipo, const std::string& primero, const std::string& ultimo) {
  if (tipo < 1 || tipo > 6) return {};
  QString nombre = QString::fromLatin1(kTipos[tipo].Titulo);
  const QString desde = Q(CampoDocumento(primero, RegDocumento::Consecutivo));
  const QString hasta = Q(CampoDocumento(ultimo, RegDocumento::Consecutivo));
  if (!desde.isEmpty()) nombre += u' ' + desde;
  if (!hasta.isEmpty() && hasta != desde) nombre += u'-' + hasta;
  return nombre;
}

// Adds up the lines that name an insumo, working from the stored cells and not from totals kept in
// the record. Quantity 2 at 500 with "10%" discount and "20%" tax gives a value of 1000, a
// discount of 100, a tax of 20% of 900 = 180 and a total of 1080.
TotalesImpresion TotalesDocumentoImpreso(const std::string& reg) {
  TotalesImpresion t;
  for (int i = 1; i <= RegDocumento::Renglones; ++i) {
    const RenglonDocumento l = LeerRenglonDocumento(reg, i);
    if (l.Insumo.empty()) continue;
    // Each line is rounded before it is added, so the subtotal is a sum of rounded values and not
    // the rounding of a sum.
    const double valor = RedondearDinero(ValorNumericoDocumento(l.Cantidad) * ValorNumericoDocumento(l.ValorUnitario));
    // A percentage multiplies the value directly, so ValorNumericoDocumento has to return "10%" as
    // 0.1, not as 10.
    const double descuento =
        EsPorcentaje(l.Cuarto) ? ValorNumericoDocumento(l.Cuarto) * valor : ValorNumericoDocumento(l.Cuarto);
    // A tax rate applies to the value after the discount, so the discount must be worked out
    // first.
    const double impuesto = EsPorcentaje(l.Impuesto)
                                ? RedondearDinero(ValorNumericoDocumento(l.Impuesto) * (valor - descuento))
                                : ValorNumericoDocumento(l.Impuesto);
    t.Subtotal += valor;
    t.Descuento += descuento;
    t.Impuesto += impuesto;
  }
  t.Total = t.Subtotal - t.Descuento + t.Impuesto;
  return t;
}

std::vector<PaginaImpresa> ComponerDocumento(const std::string& reg, const OpcionesDocumento& o, int copias,
                                             const HojaImpresion& h, const TablasImpresionDocumento& tablas) {
  std::vector<PaginaImpresa> paginas;
  const int tipo = o.Tipo;
  // Guards the index into kTipos and the fixed-position field reads below; a wrong kind or a short
  // record yields no pages.
  if (tipo < 1 || tipo > 6 || reg.size() < size_t(RegDocumento::Largo)) return paginas;
  const Configuracion& cfg = Config();
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  // Pre-printed paper: rules, headings and signature captions are replaced by blank lines, so that
  // what follows keeps its height on the sheet.
  const bool soloTexto = cfg.UsarFormatoDocumentos != 0;
  const bool resaltar = cfg.ResaltarReferenciaODC != 0;
  const bool clasificacion = tipo == DocOrdenes && cfg.ImprimirClasificacionODC != 0;
  const bool centros = o.CuartoEsCentro();
  // Decides which file the party's code is looked up in: employees for these four kinds, suppliers
  // for orders and entries. The party block below must follow the same choice.
  const bool empleado = tipo == DocSolicitudes || tipo == DocIngresos || tipo == DocSalidas || tipo == DocTraslados;
  // Converts columns to centimetres for images, which are placed by measure: column k starts at (k
  // - 1) * ancho.
  const double ancho = AnchoCaracterCm(PuntosDocumento);
  auto F = [&](int k) { return Q(CampoDocumento(reg, k)); };
  auto Bytes = [&](int k) { return CampoDocumento(reg, k); };
  // Receipts and transfers keep the other store and their observations in wider fields.
  const bool traslado = tipo == DocIngresos || tipo == DocTraslados;
  const QString frente = traslado ? Q(LeerCampoRecortado(reg, RegDocumento::CampoAlmacenTraslado)) : F(RegDocumento::Frente);
  const QString observaciones =
      traslado ? Q(LeerCampoRecortado(reg, RegDocumento::CampoObservacionesTraslado)) : F(RegDocumento::Observaciones);

  // What is looked up once for every copy.
  QString titulo = QString::fromLatin1(kTipos[tipo].Titulo);
  // Approval and closing are shown for requisitions and orders alone; a missing approval is stated
  // too, while an open document gets no mark.
  if (tipo == DocSolicitudes || tipo == DocOrdenes) {
    titulo += F(RegDocumento::Aprobado) == u"X" ? QStringLiteral(" [APROBADA]") : QStringLiteral(" [SIN APROBAR]");
    if (F(RegDocumento::Cerrado) == u"X") titulo += QStringLiteral(" [CERRADA]");
  }
  QString lineaCodigo = resaltar ? QStringLiteral("REFERENCIA ") + QString::fromLatin1(kTipos[tipo].Corto) + u':' +
                                       F(RegDocumento::Referencia)
                                 : QStringLiteral("CODIGO: ") + F(RegDocumento::Consecutivo);
  if (!F(RegDocumento::Anulado).isEmpty()) lineaCodigo += QStringLiteral(" - [ANULADO]");
  const std::string fecha = Bytes(RegDocumento::Fecha);
  // A date that does not validate is printed as stored, so the reader sees what the record holds.
  const QString textoFecha = ValidarFecha(fecha) ? Q(FormatearFecha(fecha, "/")) : Q(fecha);
  const QString imprimio = (u'[' + ObtenerNombreEquipo() + QStringLiteral("] - [") + ObtenerNombreUsuario() + u']').toUpper();
  const std::string parte = Bytes(RegDocumento::ProveedorEmpleado);
  // The code belongs to an employee or to a supplier depending on the kind; the same field serves
  // both.
  const std::string tercero = empleado ? Leido(rutas.RutaEmpleados, RegEmpleado::Largo, parte)
                                       : Leido(rutas.RutaProveedores, RegProveedor::Largo, parte);
  const std::string asociado = Bytes(RegDocumento::DocAsociado);
  // Stays empty unless the document is an entry or an order with an associated document; the
  // printing below repeats that condition.
  QString vinculo;
  if (!asociado.empty() && tipo == DocEntradas) {
    vinculo = resaltar ? QStringLiteral("ORDEN REFERENCIA: ") +
                             Campo(Leido(rutas.RutaOrdenes, RegDocumento::Largo, asociado), TipoRegistro::Documento,
                                   RegDocumento::Referencia)
                       : QStringLiteral("ORDEN: ") + Q(asociado);
  } else if (!asociado.empty() && tipo == DocOrdenes) {
    // An order leads to its requisition and from there to the employee who made it, two lookups in
    // a chain. If the requisition is not found, the employee's code is empty too and the text ends
    // up as "SOLICITUD: 15 [ -  ]".
    const std::string sol = Leido(rutas.RutaSolicitudes, RegDocumento::Largo, asociado);
    const QString quien = Campo(sol, TipoRegistro::Documento, RegDocumento::ProveedorEmpleado);
    // The code was converted for display, so it goes back to Windows-1252 bytes to be searched
    // for.
    const std::string e = Leido(rutas.RutaEmpleados, RegEmpleado::Largo, ACp1252(quien));
    vinculo = QStringLiteral("SOLICITUD: ") + Q(asociado) + QStringLiteral(" [") + quien + QStringLiteral(" - ") +
              Campo(e, TipoRegistro::Empleado, RegEmpleado::Nombres) + u' ' +
              Campo(e, TipoRegistro::Empleado, RegEmpleado::Apellidos) + u']';
  }
  const TotalesImpresion totales = TotalesDocumentoImpreso(reg);

  // The lines in use, their texts and wrapped descriptions.
  struct LineaImpresa {
    QString Codigo, Cantidad, Unidad, ValorU, ValorT, Descuento, Iva, CodigoCentro;
    // Texts already cut to the width of their columns. The first row prints element 0 of
    // Descripcion, and of Centro when CodigoCentro is set, so neither may be empty then.
    std::vector<QString> Descripcion, Centro;
  };
  // Built once and reused by every copy, so the insumos and centres are read from disk a single
  // time.
  std::vector<LineaImpresa> lineas;
  for (int i = 1; i <= RegDocumento::Renglones; ++i) {
    const RenglonDocumento r = LeerRenglonDocumento(reg, i);
    if (r.Insumo.empty()) continue;
    LineaImpresa l;
    const std::string cantidad = FormatearNumeroVariable(std::string_view(r.Cantidad));
    l.Cantidad = Q(cantidad);
    l.ValorU = Q(FormatearCifra(std::string_view(r.ValorUnitario), cfg.DecimalesDinero));
    // Multiplies the quantity as formatted for the page, so the value agrees with the quantity
    // printed beside it.
    l.ValorT = Dinero(ConvertirEnNumero(cantidad) * ValorNumericoDocumento(r.ValorUnitario));
    l.Descuento = DineroOPorcentaje(r.Cuarto);
    l.Iva = DineroOPorcentaje(r.Impuesto);
    const std::string insumo = Leido(rutas.RutaInsumos, RegInsumo::Largo, r.Insumo);
    l.Codigo = Q(r.Insumo);
    // A line whose insumo is missing is still printed, with its code, quantity and values, and the
    // notice takes the place of the description.
    if (insumo.empty()) {
      l.Descripcion = {QStringLiteral("NO SE ENCONTRO EL INSUMO")};
    } else {
      // Wrapped at 46 - 15 = 31 columns, the space up to the quantity.
      l.Descripcion = AjustarColumnas(Campo(insumo, TipoRegistro::Insumo, RegInsumo::Descripcion), kCantidad - kDescripcion);
      l.Unidad = Campo(insumo, TipoRegistro::Insumo, RegInsumo::Unidad).left(8);
      // The classification replaces the code only when the insumo was found; otherwise the stored
      // code stays as the one clue to the line.
      if (clasificacion) l.Codigo = Campo(insumo, TipoRegistro::Insumo, RegInsumo::Clasificacion);
    }
    // Read by the record's own line number i, which differs from the position in `lineas` once an
    // unused line has been skipped.
    const std::string centro(RecortarEspacios(LeerCampo(reg, RegDocumento::CampoCentro(i))));
    if (centros && !centro.empty()) {
      l.CodigoCentro = Q(centro);
      const std::string c = Leido(rutas.RutaCentros, RegCentro::Largo, centro);
      l.Centro = c.empty() ? std::vector<QString>{QStringLiteral("NO SE ENCONTRO EL CENTRO")}
                           : AjustarColumnas(Campo(c, TipoRegistro::Centro, RegCentro::Descripcion), 111 - kCentro);
    }
    lineas.push_back(std::move(l));
  }

  // The sheet must allow a logo, the setting must name one and the file must exist; if any of
  // these fails, the heading uses the full width.
  const bool logo = h.Logo && !cfg.ArchivoLogotipo.trimmed().isEmpty() && QFileInfo::exists(cfg.ArchivoLogotipo);
  // Rounded up to whole columns: a 4 cm logo with characters of 0.15 cm takes 27, leaving 103 - 27
  // = 76 for the name of the work.
  const int anchoLogo = logo ? int(std::ceil(cfg.TamanoHorizontalLogotipo / ancho)) : 0;
  const int primera = kTipos[tipo].PrimeraFirma;
  // The three signatures of a kind share one image name, picked by group: first entries 1, 4, 7,
  // 10 and 22 give indexes 0, 1, 2, 3 and 7.
  const QString imagen = primera > 0 ? Firmas().ImagenesFirmas[size_t((primera - 1) / 3)].trimmed() : QString();

  // Zero or negative copies still print one.
  for (int copia = 1; copia <= std::max(1, copias); ++copia) {
    CompositorPagina c(h, paginas, PuntosDocumento);
    // A page that runs out goes on at the top of a new sheet.
    auto Cabe = [&](int n) {
      // Must be called before the first text of a row; called halfway, it could leave the row
      // split between two sheets.
      if (c.LineasQueCaben() < n) c.Nueva();
    };
    auto Regla = [&] {
      // A pre-printed form already has its rules, so only the line is used up.
      if (soloTexto) return c.Fin();
      Cabe(1);
      c.Texto(kIzquierda, QString(kAnchoRegla, u'='));
      c.Fin();
    };
    auto Linea = [&](int columna, const QString& t) {
      Cabe(1);
      c.Texto(columna, t);
      c.Fin();
    };
    QString encabezado = titulo;
    // The first copy is the original and the count starts after it: the third one printed is
    // "COPIA #2".
    if (cfg.NumerarCopiasDocumentos != 0)
      encabezado += QString(30, u' ') + (copia == 1 ? QStringLiteral("ORIGINAL") : QStringLiteral("COPIA #%1").arg(copia - 1));
    if (logo)
      c.Imagen((kFinRegla - 1) * ancho - cfg.TamanoHorizontalLogotipo, h.MargenSuperior, cfg.TamanoHorizontalLogotipo,
               cfg.TamanoVerticalLogotipo, cfg.ArchivoLogotipo);
    // A '|' in the name of the work forces a new line. The pieces are wrapped short of the logo,
    // which is already placed at the right.
    for (const QString& parteObra : CabeceraAlmacen().NombreObra.split(u'|'))
      for (const QString& l : AjustarColumnas(parteObra.trimmed(), kAnchoRegla - anchoLogo)) Linea(kIzquierda, l.toUpper());
    c.Fuente(PuntosTituloDocumento, true);
    Linea(kIzquierda, encabezado);
    Linea(kIzquierda, lineaCodigo);
    // Back to the body size, on which the column positions and `ancho` are based.
    c.Fuente(PuntosDocumento, false);
    // When the reference is highlighted it already stands in the code line above, so it is not
    // repeated.
    if (!resaltar) Linea(kIzquierda, QStringLiteral("REFERENCIA: ") + F(RegDocumento::Referencia));
    if (!asociado.empty() && (tipo == DocEntradas || tipo == DocOrdenes)) {
      c.Texto(kIzquierda, vinculo);
      if (tipo == DocEntradas && !F(RegDocumento::Factura).isEmpty())
        c.Texto(kDerecha, QStringLiteral("FACTURA: ") + F(RegDocumento::Factura));
      c.Fin();
    }
    c.Texto(kIzquierda, QStringLiteral("FECHA: ") + textoFecha);
    if (tipo == DocEntradas && !F(RegDocumento::Factura).isEmpty())
      c.Texto(kDerecha, QStringLiteral("PAGADA: [") + F(RegDocumento::Pagada) + u']');
    c.Fin();
    if (tipo == DocSalidas) Linea(kIzquierda, QStringLiteral("FRENTE: ") + frente.toUpper());
    if (cfg.BloquearAprobados != 0) Linea(kIzquierda, QStringLiteral("IMPRIMIO: ") + imprimio);
    Regla();

    // The party.
    if (empleado) {
      // Trimmed after joining, so the space between names and surnames does not remain when one of
      // them is blank.
      c.Texto(kIzquierda, QStringLiteral("EMPLEADO: ") + (Campo(tercero, TipoRegistro::Empleado, RegEmpleado::Nombres) + u' ' +
                                                          Campo(tercero, TipoRegistro::Empleado, RegEmpleado::Apellidos))
                                                             .trimmed()
                                                             .toUpper());
      c.Texto(kDerecha, QStringLiteral("CEDULA: ") + Campo(tercero, TipoRegistro::Empleado, RegEmpleado::Cedula));
      c.Fin();
      c.Texto(kIzquierda, QStringLiteral("CARGO: ") + Campo(tercero, TipoRegistro::Empleado, RegEmpleado::Cargo));
      c.Texto(kDerecha, QStringLiteral("TELEFONO: ") + Campo(tercero, TipoRegistro::Empleado, RegEmpleado::Telefono));
      c.Fin();
      // For incomes and transfers `frente` holds the other store, taken from the wider field, and
      // not a work front.
      if (tipo == DocIngresos) Linea(kIzquierda, QStringLiteral("ALMACEN ORIGEN: ") + frente);
      if (tipo == DocTraslados) Linea(kIzquierda, QStringLiteral("ALMACEN DESTINO: ") + frente);
    } else {
      c.Texto(kIzquierda, QStringLiteral("SEÑOR(ES): ") + Campo(tercero, TipoRegistro::Proveedor, RegProveedor::Empresa).toUpper());
      c.Texto(kDerecha, cfg.SiglaIdentificacionFiscal + u' ' +
                            Campo(tercero, TipoRegistro::Proveedor, RegProveedor::Identificacion));
      c.Fin();
      c.Texto(kIzquierda, QStringLiteral("DIRECCION: ") + Campo(tercero, TipoRegistro::Proveedor, RegProveedor::Direccion));
      c.Texto(kDerecha, QStringLiteral("TELEFONO: ") + Campo(tercero, TipoRegistro::Proveedor, RegProveedor::Telefono));
      c.Fin();
    }
    Regla();

    // Column headings.
    const bool valores = tipo == DocOrdenes || tipo == DocEntradas;
    // Incomes and transfers show values without discount or tax columns; requisitions and exits
    // show quantities alone.
    const bool valoresSimples = tipo == DocIngresos || tipo == DocTraslados;
    if (soloTexto) {
      // One blank line stands where the headings would be, except on a requisition without
      // centres.
      if (!(tipo == DocSolicitudes && !centros)) c.Fin();
    } else {
      c.Texto(kIzquierda, clasificacion ? QStringLiteral("CLASIF") : QStringLiteral("CODIGO"));
      c.Texto(kDescripcion, QStringLiteral("DESCRIPCION"));
      c.Texto(kCantidad, QStringLiteral("CANTIDAD"));
      c.Texto(kUnidad, QStringLiteral("UNIDAD"));
      if (valores || valoresSimples) {
        c.Texto(kValorU, QStringLiteral("VALOR U"));
        c.Texto(kValorT, QStringLiteral("VALOR T"));
      }
      if (valores) {
        c.Texto(kDescuento, QStringLiteral("DESCTO"));
        c.Texto(kIva, QStringLiteral("IVA"));
      }
      if (centros) {
        c.Texto(kCodigoCentro, QStringLiteral("  CODIGO"));
        c.Texto(kCentro, QStringLiteral("CENTRO"));
      }
      c.Fin();
    }
    Regla();

    // The lines.
    const int finCantidad = kCantidad + 7, finValorU = kValorU + 6, finValorT = kValorT + 6, finDescuento = kDescuento + 5,
              finIva = kIva + 2;
    for (const auto& l : lineas) {
      Cabe(1);
      c.Texto(kIzquierda, l.Codigo);
      c.Texto(kDescripcion, l.Descripcion[0]);
      // Figures end under the last letter of their heading: CANTIDAD starts at column 46 and has
      // eight letters, so quantities end at 53.
      c.Derecha(finCantidad, l.Cantidad);
      c.Texto(kUnidad, l.Unidad);
      if (valores || valoresSimples) {
        c.Derecha(finValorU, l.ValorU);
        c.Derecha(finValorT, l.ValorT);
      }
      if (valores) {
        c.Derecha(finDescuento, l.Descuento);
        c.Derecha(finIva, l.Iva);
      }
      if (!l.CodigoCentro.isEmpty()) {
        c.Texto(kCodigoCentro, l.CodigoCentro);
        c.Texto(kCentro, l.Centro[0]);
      }
      c.Fin();
      // Further pieces of the description and the centre share rows. With three pieces and two,
      // the first extra row carries both and the second only the description.
      const size_t mas = std::max(l.Descripcion.size(), l.Centro.size());
      for (size_t k = 1; k < mas; ++k) {
        // Set once something is written in this row. It keeps the room check from running twice
        // and avoids a blank row when the settings suppress the remaining pieces.
        bool algo = false;
        if (cfg.DividirInsumoDocumentos != 0 && k < l.Descripcion.size()) {
          Cabe(1);
          c.Texto(kDescripcion, l.Descripcion[k]);
          algo = true;
        }
        if (cfg.DividirCentroDocumentos != 0 && k < l.Centro.size()) {
          if (!algo) Cabe(1);
          c.Texto(kCentro, l.Centro[k]);
          algo = true;
        }
        if (algo) c.Fin();
      }
    }
    // Pre-printed forms: the totals always on the same line.
    if (soloTexto)
      for (int i = int(lineas.size()); i < RegDocumento::Renglones; ++i) {
        // One blank row for each line of the record not in use, so a document with few lines takes
        // as many base rows as a full one.
        Cabe(1);
        c.Fin();
      }

    Regla();
    // The amount ends in the same column as the VALOR T figures, so the totals stand under the
    // values they add up.
    auto Total = [&](const QString& rotulo, double v) {
      Cabe(1);
      c.Texto(kRotuloTotal, rotulo);
      c.Derecha(finValorT, Dinero(v));
      c.Fin();
    };
    if (valores) {
      Total(QStringLiteral("SUBTOTAL "), totales.Subtotal);
      Total(QStringLiteral("DESCUENTO "), totales.Descuento);
      Total(QStringLiteral("IVA "), totales.Impuesto);
      Total(QStringLiteral("TOTAL "), totales.Total);
      Regla();
    } else if (valoresSimples) {
      Total(QStringLiteral("TOTAL "), totales.Total);
      Regla();
    }
    const std::string tipoIva = Bytes(RegDocumento::TipoIva);
    if (o.EdicionEspecial && (tipo == DocEntradas || tipo == DocSalidas) && !tipoIva.empty())
      Linea(kIzquierda, QStringLiteral("TIPO IVA: [") + Q(tipoIva).toUpper() + QStringLiteral("] ") +
                            DescripcionTipoIva(tablas.RutaTiposIva, tipoIva));
    const std::string cuenta = Bytes(RegDocumento::CuentaPuc);
    if (!cuenta.empty()) {
      // An account that is not found leaves the name blank, but its code is still printed.
      const QString nombre = Campo(Leido(tablas.RutaPuc, RegCuentaPuc::Largo, cuenta), TipoRegistro::CuentaPuc,
                                   RegCuentaPuc::Cuenta);
      for (const QString& l :
           AjustarColumnas(QStringLiteral("CUENTA PUC: [") + Q(cuenta).toUpper() + QStringLiteral("] ") + nombre, kAnchoRegla))
        Linea(kIzquierda, l.toUpper());
      Regla();
    }
    // As in the name of the work, '|' separates lines; each is then wrapped to the width of the
    // rule.
    if (!observaciones.isEmpty())
      for (const QString& parteObs : observaciones.split(u'|'))
        for (const QString& l : AjustarColumnas(parteObs.trimmed(), kAnchoRegla)) Linea(kIzquierda, l.toUpper());

    // Signatures side by side or one below the other.
    if (primera > 0) {
      const EstadoFirmas& fir = Firmas();
      // The flag reads the other way round from its name: -1 places the signatures side by side,
      // any other value stacks them.
      const bool horizontales = fir.FirmasVerticales == -1;
      // The tallest signature, so that a row of them is not cut by the page's end.
      const int alturaImagen = int(std::ceil(2 / AltoLineaCm(PuntosDocumento)));
      // Room above, the line to sign on and the caption. With an image 5 lines high and the text
      // "A|B" this is 5 + 2 + 1 = 8, where the 2 covers the signing line and the first caption
      // line.
      int lineasFirma = 0;
      for (int j = 0; j < 3; ++j)
        lineasFirma = std::max(lineasFirma, std::max(3, alturaImagen) + 2 +
                                                int(fir.TextosFirmas[size_t(primera - 1 + j)].count(u'|')));
      // `arriba` is where the current row of signatures starts and `masBajo` the lowest point any
      // of them has reached.
      double arriba = c.Y(), masBajo = c.Y();
      int columna = 0;
      for (int j = 0; j < 3; ++j) {
        const size_t entrada = size_t(primera - 1 + j);
        const QString texto = fir.TextosFirmas[entrada];
        // A blank signature takes no column, so the next one moves into its place.
        if (texto.trimmed().isEmpty()) continue;
        // Room is checked only when a row starts, because its signatures must share one sheet.
        // After a page change both marks have to restart from the new position.
        if (columna == 0 && c.LineasQueCaben() < lineasFirma) {
          c.Nueva();
          arriba = masBajo = c.Y();
        }
        const int col = horizontales ? kFirmas[columna] : kFirmas[2];
        // Signatures of a row are drawn one after another, so each goes back up to the row's top.
        c.FijarY(arriba);
        const QString archivo = imagen + QStringLiteral(".BMP");
        if (fir.FirmasConImagen[entrada] == 1 && !imagen.isEmpty() && QFileInfo::exists(archivo)) {
          c.Imagen((col - 1) * ancho, arriba, 6, 2, archivo);
          // The image is 2 cm high and is placed by coordinates, so the position is moved below it
          // by hand.
          c.FijarY(arriba + 2);
        } else {
          c.Vacia(), c.Vacia(), c.Vacia();
        }
        if (soloTexto) {
          // Two blank lines replace the signing line and the caption.
          c.Vacia(), c.Vacia();
        } else {
          c.Texto(col, QString(29, u'_'));
          c.Fin();
          for (const QString& p : texto.split(u'|')) {
            c.Texto(col, p.trimmed());
            c.Fin();
          }
        }
        masBajo = std::max(masBajo, c.Y());
        // Stacked signatures stop at the first condition, so `columna` stays at 0 and each one
        // starts a row with its own room check.
        if (horizontales && ++columna < 3) continue;
        columna = 0;
        arriba = masBajo;
        // The position must be at the new row's top before the next room check measures what is
        // left.
        c.FijarY(arriba);
      }
      // The last signature drawn may be shorter than its neighbours, so the position ends below
      // the lowest of them.
      c.FijarY(masBajo);
    }
  }
  return paginas;
}

}  // namespace velmara
