// Record layouts of the store files: for each record type, the 1-based start and the
// length of every field. Every reader and writer takes positions from here.
//
// Fixed-length record files: record n (from 1) occupies bytes (n-1)*L+1 .. n*L, the
// count is the file length divided by L, characters 1 to 9 are the code key and the
// last character is the mark ("M" marked, blank not). Texts are left-aligned and
// blank-padded; numbers are number texts; dates "YYYYMMDD"; flags "X" or blank.
//
// The tables are compile-time constants: each field's name, type, start and width are
// given once below, the line fields generated from the line's widths.
#pragma once
#include <array>
#include <cstddef>
#include <span>

namespace velmara {

// One field: 1-based start within the record and length in bytes.
struct CampoRegistro {
  int inicio = 0;
  int largo = 0;
};

// What a field holds, for the readers that parse it and for the editors that show it:
// free text, a number text (amounts, quantities, prices), a number that may also be
// written as a share of the whole with a final "%" (a rate of discount, tax, advance,
// amortisation or retention: 0% to 100%), a date "YYYYMMDD", a flag ("X" or blank), or
// the code of a record (its own or another's).
enum class TipoCampo : unsigned char { Texto, Numero, Porcentaje, Fecha, Marca, Codigo };

// One entry of a layout table: the field's name as the program shows it (UTF-8), what
// it holds, where it lies and, for a line field, its line (1..) and its place in the
// line (1..5); both 0 for header and master fields.
struct CampoDiseno {
  const char* nombre = "";
  TipoCampo tipo = TipoCampo::Texto;
  int inicio = 0;
  int largo = 0;
  int renglon = 0;
  int campoRenglon = 0;
  constexpr CampoRegistro Posicion() const { return {inicio, largo}; }
};

enum class TipoRegistro {
  Insumo, Empleado, Proveedor, Centro, CuentaEntrada, CuentaSalida, Cotizacion, CuentaPuc,
  Documento, Contrato, Pago, Imputacion,
};
inline constexpr int NumeroTiposRegistro = 12;

// Layout of one record type, fixed at compile time. Entry k (1-based) is field k; the
// line-bearing records (documents, contracts, payments) number their line fields on from
// the header: field f (1..5) of line i is entry CamposEncabezado + 5*(i-1) + f.
//
// A generic editor lists a layout's fields with Campos():
//   for (const CampoDiseno& c : Diseno(TipoRegistro::Centro).Campos()) ... c.nombre, c.tipo, c.largo
struct DisenoRegistro {
  TipoRegistro tipo{};
  const char* nombre = "";               // the record kind, as the program names it
  int Largo = 0;                         // record length L
  std::span<const CampoDiseno> campos;   // campos[0] unused; campos[k] is entry k
  int CamposEncabezado = 0;              // header entries (all entries for masters)
  int Renglones = 0;                     // 0 for records without lines
  int InicioRenglones = 0;               // start of line 1
  int LargoRenglon = 0;
  std::array<int, 5> AnchosRenglon{};    // widths of the five line fields
  int PrimerCampoRenglon = 0;            // entry of line 1, field 1

  constexpr int NumeroCampos() const { return int(campos.size()) - 1; }
  // Every field in entry order (header first, then line by line).
  constexpr std::span<const CampoDiseno> Campos() const { return campos.empty() ? campos : campos.subspan(1); }
  // The header (or master) fields only.
  constexpr std::span<const CampoDiseno> CamposDeEncabezado() const {
    return campos.empty() ? campos : campos.subspan(1, size_t(CamposEncabezado));
  }
  // The five fields of line 1 (entries of line i follow every 5 further on); empty for
  // records without lines.
  constexpr std::span<const CampoDiseno> CamposDeRenglon() const {
    return Renglones > 0 ? campos.subspan(size_t(PrimerCampoRenglon), 5) : std::span<const CampoDiseno>{};
  }
  // Entry k with its name and type; an unnamed field of no width outside 1..NumeroCampos().
  constexpr const CampoDiseno& Describir(int k) const {
    return (k >= 1 && k < int(campos.size())) ? campos[size_t(k)] : campos[0];
  }
  // Entry k; {0,0} outside 1..NumeroCampos() (a field of nothing reads blank).
  constexpr CampoRegistro Campo(int k) const { return Describir(k).Posicion(); }
  constexpr int Inicio(int k) const { return Campo(k).inicio; }
  constexpr int LargoCampo(int k) const { return Campo(k).largo; }
  constexpr TipoCampo Tipo(int k) const { return Describir(k).tipo; }
  // Field f (1..5) of line i (1..Renglones); {0,0} outside.
  constexpr CampoRegistro CampoRenglon(int renglon, int f) const {
    if (renglon < 1 || renglon > Renglones || f < 1 || f > 5) return {};
    return Campo(CamposEncabezado + 5 * (renglon - 1) + f);
  }
  // Start of line i (1-based byte position).
  constexpr int InicioRenglon(int renglon) const { return InicioRenglones + LargoRenglon * (renglon - 1); }
  // Field f of a line given as an offset from the line's start (0-based), so that a
  // loop over lines adds the line's start once: CampoRenglon(i, f) is
  // {InicioRenglon(i) + DesplazamientoRenglon(f), AnchosRenglon[f - 1]}.
  constexpr int DesplazamientoRenglon(int f) const { return CampoRenglon(1, f).inicio - InicioRenglones; }
};

// Builds every table (nothing to do: they are compile-time constants; kept for the
// start-up sequence that calls it).
void DefinirEstructurasRegistros();
constexpr const DisenoRegistro& Diseno(TipoRegistro tipo);

// ---- Record types: length, field numbers and single bytes outside the tables ----

struct RegInsumo {
  static constexpr int Largo = 400;
  static constexpr int NumeroCampos = 29;
  enum Campo : int {
    Codigo = 1, Descripcion, Unidad, Grupo, Clasificacion, Vinculo, Factor, CantidadObra,
    SaldoInicial, ValorInicial, Solicitudes, Ordenes, Entradas, Salidas, Saldo, PrecioBruto,
    PrecioNeto, FechaPrecio, ValorEntradas, ValorSalidas, ValorSaldo, SaldoCritico,
    EntradaCosteo, ConsumidoEntrada, UltimaSalidaEquipo, CentroSalidaEquipo, FechaSalidaEquipo,
    PrecioPresupuesto, OrdenPredeterminado,
  };
  static constexpr int PosArchivoEntradaCosteo = 337;  // "E" goods entries, "I" receipts
  static constexpr int PosMarcaEnUso = 399;            // "M" after a document save touched it
  static constexpr int PosMarca = 400;
  // Spans the rebuild blanks whole, the bytes between their fields included: the running
  // quantities and values (Solicitudes to the end of Valor Salidas and beyond), the
  // costing cursor (fields 23 and 24 with the source byte between them) and the
  // equipment's last exit (fields 25 to 27).
  static constexpr CampoRegistro BloqueMovimiento{128, 126};
  static constexpr CampoRegistro BloqueCosteo{328, 22};
  static constexpr CampoRegistro BloqueEquipo{350, 30};
};

struct RegEmpleado {
  static constexpr int Largo = 400;
  static constexpr int NumeroCampos = 15;
  enum Campo : int {
    Codigo = 1, Nombres, Apellidos, Cargo, Cedula, Direccion, Telefono, Celular, Email,
    SalarioOrdinario, SalarioExtra, JornadaOrdinaria, FechaInicio, FechaFinalizacion,
    OrdenPredeterminado,
  };
  static constexpr int PosMarcaEnUso = 399;
  static constexpr int PosMarca = 400;
};

struct RegProveedor {
  static constexpr int Largo = 500;
  static constexpr int NumeroCampos = 14;
  enum Campo : int {
    Codigo = 1, Empresa, Nombres, Apellidos, Direccion, Telefono, Celular, Identificacion, Email,
    CuentaEntrada, Clasificacion, Observaciones, ValorAcumulado, OrdenPredeterminado,
  };
  static constexpr int PosMarcaMovimiento = 497;
  static constexpr int PosMarcaEnUso = 499;
  static constexpr int PosMarca = 500;
};

struct RegCentro {
  static constexpr int Largo = 300;
  static constexpr int NumeroCampos = 13;
  enum Campo : int {
    Codigo = 1, Descripcion, Unidad, Cantidad, Clasificacion, ValorUnitario, CuentaSalida,
    Vinculo, ValorEjecutado, Avance, ValorContratado, CantidadContratada, OrdenPredeterminado,
  };
  static constexpr int PosMarcaResumen = 298;
  static constexpr int PosMarcaEnUso = 299;  // "M" when a contract save touched it
  static constexpr int PosMarca = 300;
};

struct RegCuentaEntrada {
  static constexpr int Largo = 150;
  static constexpr int NumeroCampos = 3;
  enum Campo : int { Codigo = 1, Descripcion, OrdenPredeterminado };
  static constexpr int PosMarca = 150;
};

struct RegCuentaSalida {
  static constexpr int Largo = 160;
  static constexpr int NumeroCampos = 5;
  enum Campo : int { Codigo = 1, Descripcion, Vinculo, Tipo, OrdenPredeterminado };
  static constexpr int PosMarcaTrabajo = 158;
  static constexpr int PosMarca = 160;
};

struct RegCotizacion {
  static constexpr int Largo = 180;
  static constexpr int NumeroCampos = 5;
  enum Campo : int { Codigo = 1, Insumo, Unidad, Proveedor, Precio };
  static constexpr int PosMarca = 180;
};

struct RegCuentaPuc {
  static constexpr int Largo = 120;
  static constexpr int NumeroCampos = 2;
  enum Campo : int { Codigo = 1, Cuenta };
  static constexpr int PosMarca = 120;
};

// Documents of the six kinds and insumo templates: 23 header fields and 29 lines of
// 100 bytes from byte 800 (code 9, quantity 10, unit value 12, discount or cost
// centre 12, own tax 12 at offsets 0, 10, 20, 32, 44 of the line).
struct RegDocumento {
  static constexpr int Largo = 3900;
  static constexpr int CamposEncabezado = 23;
  static constexpr int Renglones = 29;
  static constexpr int NumeroCampos = 168;
  enum Campo : int {
    Consecutivo = 1, Referencia, ProveedorEmpleado, Fecha, CuentaPuc, Frente, Subtipo, TipoIva,
    Subtotal, Descuento, Impuesto, Total, Observaciones, Anulado, DocAsociado, Aprobado, Cumplido,
    Cerrado, Factura, Pagada, CodigoZelto, FechaEntrega, CodigoFacturacion,
  };
  enum CampoRenglon : int { RenglonInsumo = 1, RenglonCantidad, RenglonValorUnitario, RenglonDescuento, RenglonImpuesto };
  static constexpr int InicioRenglones = 800;
  static constexpr int LargoRenglon = 100;
  static constexpr int PrimerCampoRenglon = 24;
  // In each line, outside the table: the quantity that derived documents covered.
  static constexpr int OffsetCantidadCubierta = 56;
  static constexpr int LargoCantidadCubierta = 10;
  static constexpr CampoRegistro CampoCubierta(int renglon) {
    return {InicioRenglones + LargoRenglon * (renglon - 1) + OffsetCantidadCubierta, LargoCantidadCubierta};
  }
  // In exits (and the centre-directed lines of requisitions) the fourth line field holds
  // a cost centre: its code is the field's first 9 bytes.
  static constexpr int LargoCentroRenglon = 9;
  static constexpr int OffsetCentroRenglon = 32;
  static constexpr CampoRegistro CampoCentro(int renglon) {
    return {InicioRenglones + LargoRenglon * (renglon - 1) + OffsetCentroRenglon, LargoCentroRenglon};
  }
  static constexpr CampoRegistro CampoAlmacenTraslado{148, 100};       // receipts and transfers: the other store
  static constexpr CampoRegistro CampoObservacionesTraslado{248, 500};  // receipts and transfers
  static constexpr CampoRegistro CampoAlmacenEnvio{3680, 100};          // requisition sent: the other store
  static constexpr CampoRegistro CampoCodigoEnvio{3780, 9};             // its code there
  static constexpr int PosEstadoEnvio = 3790;    // "E" sent, "R" received
  static constexpr int PosGrupo = 762;           // 3 bytes: the document's group
  static constexpr int PosMarcaImpresion = 766;
  static constexpr int PosSeleccion = 3898;
  static constexpr int PosEnUso = 3899;
  static constexpr int PosMarca = 3900;
};

// Contracts and work templates: 35 header fields and 96 lines of 134 bytes from byte
// 1050 (centre code 9, description 90, quantity 10, unit value 12, executed quantity 12).
struct RegContrato {
  static constexpr int Largo = 14014;
  static constexpr int CamposEncabezado = 35;
  static constexpr int Renglones = 96;
  static constexpr int NumeroCampos = 515;
  enum Campo : int {
    Codigo = 1, ContratoNo, Contratista, Fecha, ValorAmortizado, ValorEjecutado, TotalNominal,
    ConceptoDescuento1, ValorDescuento1, ConceptoDescuento2, ValorDescuento2, ConceptoDescuento3,
    ValorDescuento3, ConceptoDescuento4, ValorDescuento4, ConceptoDescuento5, ValorDescuento5,
    ConceptoDescuento6, ValorDescuento6, ConceptoDescuento7, ValorDescuento7, ConceptoDescuento8,
    ValorDescuento8, ValorAnticipo, TotalNeto, Observaciones, ManoObra, Aprobado, Cumplido, Anulado,
    Retegarantias, FechaInicio, FechaFin, Cerrado, AmortizacionAutomatica,
  };
  enum CampoRenglon : int { RenglonCentro = 1, RenglonDescripcion, RenglonCantidad, RenglonValorUnitario, RenglonCantidadEjecutada };
  static constexpr int InicioRenglones = 1050;
  static constexpr int LargoRenglon = 134;
  static constexpr int PrimerCampoRenglon = 36;
  static constexpr int PosMarcaImpreso = 13915;
  static constexpr int PosMarcaAnticipo = 14011;
  static constexpr int PosSeleccion = 14012;
  static constexpr int PosReferenciaPagos = 14013;
  static constexpr int PosMarca = 14014;
};

// General and labour payments: 29 header fields and 96 lines as in contracts, the fifth
// line field being the line's own tax.
struct RegPago {
  static constexpr int Largo = 14014;
  static constexpr int CamposEncabezado = 29;
  static constexpr int Renglones = 96;
  static constexpr int NumeroCampos = 509;
  enum Campo : int {
    Consecutivo = 1, PagoNo, Contrato, Fecha, CuentaPuc, Frente, TotalNominal,
    ConceptoDescuento1, ValorDescuento1, ConceptoDescuento2, ValorDescuento2, ConceptoDescuento3,
    ValorDescuento3, ConceptoDescuento4, ValorDescuento4, ConceptoDescuento5, ValorDescuento5,
    ConceptoDescuento6, ValorDescuento6, ConceptoDescuento7, ValorDescuento7, ConceptoDescuento8,
    ValorDescuento8, ValorAmortizacion, Retegarantias, TotalNeto, Observaciones, Aprobado, Anulado,
  };
  enum CampoRenglon : int { RenglonCentro = 1, RenglonDescripcion, RenglonCantidad, RenglonValorUnitario, RenglonImpuesto };
  static constexpr int InicioRenglones = 1050;
  static constexpr int LargoRenglon = 134;
  static constexpr int PrimerCampoRenglon = 30;
  static constexpr int PosMarcaImpreso = 1014;
  static constexpr int PosMarca = 14014;
};

// Imputation detail (<store>.IPD): per insumo and cost centre, the quantity and value
// requested for the centre by directed requisitions and issued to it. Byte 100 is a
// line feed.
struct RegImputacion {
  static constexpr int Largo = 100;
  static constexpr int NumeroCampos = 6;
  enum Campo : int { Insumo = 1, Centro, CantidadSolicitada, ValorSolicitado, CantidadSalidas, ValorSalidas };
  static constexpr int PosFinLinea = 100;
};



// ---- The tables ----

namespace disenos {

using T = TipoCampo;

// A master or a header: entry 0 unused, then the fields as listed.
template <size_t N>
constexpr std::array<CampoDiseno, N + 1> Tabla(const CampoDiseno (&campos)[N]) {
  std::array<CampoDiseno, N + 1> t{};
  for (size_t k = 0; k < N; ++k) t[k + 1] = campos[k];
  return t;
}

// A header, then `renglones` lines generated from the five line fields' names, types and
// widths: field 1 at the line start, one blank after it, fields 2 to 5 back to back.
template <size_t E, int R>
constexpr std::array<CampoDiseno, 1 + E + 5 * size_t(R)> TablaConRenglones(const CampoDiseno (&encabezado)[E],
                                                                           const CampoDiseno (&renglon)[5],
                                                                           int inicio, int largoRenglon) {
  std::array<CampoDiseno, 1 + E + 5 * size_t(R)> t{};
  for (size_t k = 0; k < E; ++k) t[k + 1] = encabezado[k];
  size_t k = E + 1;
  for (int i = 1; i <= R; ++i) {
    int pos = inicio + largoRenglon * (i - 1);
    for (int f = 0; f < 5; ++f) {
      t[k++] = {renglon[f].nombre, renglon[f].tipo, pos, renglon[f].largo, i, f + 1};
      pos += renglon[f].largo + (f == 0 ? 1 : 0);
    }
  }
  return t;
}

template <size_t N>
constexpr std::array<int, 5> Anchos(const CampoDiseno (&renglon)[N]) {
  return {renglon[0].largo, renglon[1].largo, renglon[2].largo, renglon[3].largo, renglon[4].largo};
}

inline constexpr CampoDiseno kInsumo[] = {
    {"Código", T::Codigo, 1, 9},
    {"Descripción", T::Texto, 11, 90},
    {"Unidad", T::Texto, 101, 6},
    {"Grupo", T::Texto, 107, 3},
    {"Clasificación", T::Texto, 110, 8},
    {"Vínculo", T::Codigo, 118, 9},
    {"Factor", T::Numero, 312, 4},
    {"Cantidad de Obra", T::Numero, 276, 12},
    {"Saldo Inicial", T::Numero, 288, 12},
    {"Valor Inicial", T::Numero, 300, 12},
    {"Solicitudes", T::Numero, 128, 12},
    {"Ordenes", T::Numero, 140, 12},
    {"Entradas", T::Numero, 152, 12},
    {"Salidas", T::Numero, 164, 12},
    {"Saldo", T::Numero, 176, 12},
    {"Precio Bruto", T::Numero, 188, 10},
    {"Precio Neto", T::Numero, 198, 10},
    {"Fecha del Precio", T::Fecha, 208, 10},
    {"Valor Entradas", T::Numero, 220, 12},
    {"Valor Salidas", T::Numero, 232, 12},
    {"Valor Saldo", T::Numero, 264, 12},
    {"Saldo Crítico", T::Numero, 316, 12},
    {"Entrada en Costeo", T::Codigo, 328, 9},
    {"Consumido de la Entrada", T::Numero, 338, 12},
    {"Última Salida", T::Codigo, 350, 9},
    {"Centro de la Salida", T::Codigo, 360, 9},
    {"Fecha de la Salida", T::Fecha, 370, 10},
    {"Precio Presupuesto", T::Numero, 380, 10},
    // The default order stops at 398 so that writing it never touches byte 399, the
    // "touched by a document" flag.
    {"Orden", T::Numero, 390, 9},
};
inline constexpr CampoDiseno kEmpleado[] = {
    {"Código", T::Codigo, 1, 9},           {"Nombres", T::Texto, 11, 25},
    {"Apellidos", T::Texto, 36, 25},       {"Cargo", T::Texto, 61, 25},
    {"Cédula", T::Texto, 86, 15},          {"Dirección", T::Texto, 101, 45},
    {"Teléfono", T::Texto, 146, 15},       {"Celular", T::Texto, 161, 15},
    {"Email", T::Texto, 176, 50},          {"Salario Ordinario", T::Numero, 226, 12},
    {"Salario Extra", T::Numero, 238, 12}, {"Jornada Ordinaria [H]", T::Numero, 250, 6},
    {"Fecha de Inicio", T::Fecha, 256, 10}, {"Fecha de Finalización", T::Fecha, 266, 10},
    {"Orden", T::Numero, 277, 4},
};
inline constexpr CampoDiseno kProveedor[] = {
    {"Código", T::Codigo, 1, 9},       {"Empresa", T::Texto, 11, 40},      {"Nombres", T::Texto, 51, 25},
    {"Apellidos", T::Texto, 76, 25},   {"Dirección", T::Texto, 101, 45},   {"Teléfono", T::Texto, 146, 15},
    {"Celular", T::Texto, 161, 15},    {"ID (NIT/RFC)", T::Texto, 176, 15}, {"Email", T::Texto, 191, 50},
    {"Cuenta E", T::Codigo, 241, 9},   {"Clasificación", T::Texto, 251, 8}, {"Observaciones", T::Texto, 259, 160},
    {"Valor Acumulado", T::Numero, 419, 12},
    // Default order in the free bytes after Valor Acumulado, clear of Observaciones.
    {"Orden", T::Numero, 431, 4},
};
inline constexpr CampoDiseno kCentro[] = {
    {"Código", T::Codigo, 1, 9},          {"Descripción", T::Texto, 11, 90},
    {"Unidad", T::Texto, 101, 6},         {"Cantidad", T::Numero, 107, 10},
    {"Clasificación", T::Texto, 117, 8},  {"Valor U", T::Numero, 125, 12},
    {"Cuenta S", T::Codigo, 137, 9},      {"Vínculo", T::Codigo, 147, 9},
    {"Valor Ejecutado", T::Numero, 157, 12}, {"Avance", T::Numero, 169, 10},
    {"Valor Contratado", T::Numero, 179, 12}, {"Cantidad Contratada", T::Numero, 191, 10},
    {"Orden", T::Numero, 202, 4},
};
inline constexpr CampoDiseno kCuentaEntrada[] = {
    {"Código", T::Codigo, 1, 9}, {"Descripción", T::Texto, 11, 90}, {"Orden", T::Numero, 102, 4}};
// Default order after Tipo, clear of the work mark at 158.
inline constexpr CampoDiseno kCuentaSalida[] = {{"Código", T::Codigo, 1, 9},
                                                {"Descripción", T::Texto, 11, 90},
                                                {"Vínculo", T::Codigo, 101, 9},
                                                {"Tipo", T::Texto, 111, 1},
                                                {"Orden", T::Numero, 112, 4}};
inline constexpr CampoDiseno kCotizacion[] = {{"Código", T::Codigo, 1, 9},
                                              {"Insumo", T::Texto, 11, 90},
                                              {"Unidad", T::Texto, 101, 6},
                                              {"Proveedor/Contratista", T::Texto, 107, 40},
                                              {"Precio", T::Numero, 147, 10}};
inline constexpr CampoDiseno kCuentaPuc[] = {{"Código", T::Codigo, 1, 9}, {"Cuenta", T::Texto, 11, 100}};

inline constexpr CampoDiseno kDocumento[] = {
    {"Consecutivo", T::Codigo, 1, 9},     {"Referencia", T::Texto, 11, 9},
    {"Proveedor/Empleado", T::Codigo, 21, 9}, {"Fecha", T::Fecha, 31, 10},
    {"Cuenta PUC", T::Codigo, 41, 9},     {"Frente", T::Codigo, 51, 9},
    {"Subtipo", T::Texto, 61, 5},         {"Tipo IVA", T::Texto, 66, 1},
    {"Subtotal", T::Numero, 100, 12},     {"Descuento", T::Numero, 112, 12},
    {"Impuesto", T::Numero, 124, 12},     {"Total", T::Numero, 136, 12},
    {"Observaciones", T::Texto, 148, 600}, {"Anulado", T::Marca, 748, 1},
    {"Doc asociado", T::Codigo, 749, 9},  {"Aprobado", T::Marca, 760, 1},
    {"Cumplido", T::Marca, 761, 1},       {"Cerrado", T::Marca, 765, 1},
    {"Factura", T::Texto, 767, 10},       {"Pagada", T::Marca, 777, 1},
    {"Código Zelto", T::Codigo, 3800, 10}, {"Fecha Entrega", T::Fecha, 3810, 10},
    {"Código Facturación", T::Codigo, 3820, 10},
};
// The fourth field is a discount, or the cost centre in exits (its first 9 bytes, a field
// of its own: RegDocumento::CampoCentro); the fifth the line's tax.
inline constexpr CampoDiseno kRenglonDocumento[5] = {{"Código insumo", T::Codigo, 0, 9},
                                                     {"Cantidad", T::Numero, 0, 10},
                                                     {"Valor Unitario", T::Numero, 0, 12},
                                                     {"Descuento/Centro de Costos", T::Porcentaje, 0, 12},
                                                     {"Impuesto Particular", T::Porcentaje, 0, 12}};

inline constexpr CampoDiseno kContrato[] = {
    {"Código", T::Codigo, 1, 9},           {"Contrato No.", T::Texto, 11, 20},
    {"Contratista", T::Codigo, 31, 9},     {"Fecha", T::Fecha, 41, 10},
    {"Valor Amortizado", T::Numero, 51, 12}, {"Valor Ejecutado", T::Numero, 63, 12},
    {"Total Nominal", T::Numero, 75, 12},
    {"Concepto Descuento 1", T::Texto, 87, 25},  {"Valor Descuento 1", T::Numero, 112, 13},
    {"Concepto Descuento 2", T::Texto, 125, 25}, {"Valor Descuento 2", T::Numero, 150, 13},
    {"Concepto Descuento 3", T::Texto, 163, 25}, {"Valor Descuento 3", T::Numero, 188, 13},
    {"Concepto Descuento 4", T::Texto, 201, 25}, {"Valor Descuento 4", T::Numero, 226, 13},
    {"Concepto Descuento 5", T::Texto, 239, 25}, {"Valor Descuento 5", T::Numero, 264, 13},
    {"Concepto Descuento 6", T::Texto, 277, 25}, {"Valor Descuento 6", T::Numero, 302, 13},
    {"Concepto Descuento 7", T::Texto, 315, 25}, {"Valor Descuento 7", T::Numero, 340, 13},
    {"Concepto Descuento 8", T::Texto, 353, 25}, {"Valor Descuento 8", T::Numero, 378, 13},
    {"Valor Anticipo", T::Porcentaje, 391, 12}, {"Total Neto", T::Numero, 403, 12},
    {"Observaciones", T::Texto, 415, 600},  {"Mano de Obra", T::Marca, 1016, 1},
    {"Aprobado", T::Marca, 1017, 1},        {"Cumplido", T::Marca, 1018, 1},
    {"Anulado", T::Marca, 1019, 1},         {"Retegarantías", T::Porcentaje, 1020, 12},
    {"Fecha Inicio", T::Fecha, 1032, 8},    {"Fecha Fin", T::Fecha, 1040, 8},
    {"Cerrado", T::Marca, 1048, 1},         {"Amortización Automática", T::Marca, 1049, 1},
};
inline constexpr CampoDiseno kRenglonContrato[5] = {{"Centro de Costos", T::Codigo, 0, 9},
                                                    {"Descripción", T::Texto, 0, 90},
                                                    {"Cantidad", T::Numero, 0, 10},
                                                    {"Valor Unitario", T::Numero, 0, 12},
                                                    {"Cantidad Ejecutada", T::Numero, 0, 12}};

inline constexpr CampoDiseno kPago[] = {
    {"Consecutivo", T::Codigo, 1, 9},     {"Pago No.", T::Texto, 11, 9},
    {"Contrato", T::Codigo, 21, 9},       {"Fecha", T::Fecha, 31, 10},
    {"Cuenta PUC", T::Codigo, 41, 9},     {"Frente", T::Codigo, 51, 9},
    {"Total Nominal", T::Numero, 61, 12},
    {"Concepto Descuento 1", T::Texto, 73, 25},  {"Valor Descuento 1", T::Numero, 98, 12},
    {"Concepto Descuento 2", T::Texto, 110, 25}, {"Valor Descuento 2", T::Numero, 135, 13},
    {"Concepto Descuento 3", T::Texto, 148, 25}, {"Valor Descuento 3", T::Numero, 173, 13},
    {"Concepto Descuento 4", T::Texto, 186, 25}, {"Valor Descuento 4", T::Numero, 211, 13},
    {"Concepto Descuento 5", T::Texto, 224, 25}, {"Valor Descuento 5", T::Numero, 249, 13},
    {"Concepto Descuento 6", T::Texto, 262, 25}, {"Valor Descuento 6", T::Numero, 287, 13},
    {"Concepto Descuento 7", T::Texto, 300, 25}, {"Valor Descuento 7", T::Numero, 325, 13},
    {"Concepto Descuento 8", T::Texto, 338, 25}, {"Valor Descuento 8", T::Numero, 363, 13},
    {"Valor Amortización", T::Porcentaje, 376, 12}, {"Retegarantías", T::Porcentaje, 388, 12},
    {"Total Neto", T::Numero, 400, 12},     {"Observaciones", T::Texto, 412, 600},
    {"Aprobado", T::Marca, 1012, 1},        {"Anulado", T::Marca, 1013, 1},
};
inline constexpr CampoDiseno kRenglonPago[5] = {{"Centro de Costos", T::Codigo, 0, 9},
                                                {"Descripción", T::Texto, 0, 90},
                                                {"Cantidad", T::Numero, 0, 10},
                                                {"Valor Unitario", T::Numero, 0, 12},
                                                {"Impuesto Particular", T::Porcentaje, 0, 12}};

inline constexpr CampoDiseno kImputacion[] = {
    {"Insumo", T::Codigo, 1, 9},
    {"Centro de Costos", T::Codigo, 10, 9},
    {"Cantidad Solicitada", T::Numero, 21, 12},
    {"Valor Solicitado", T::Numero, 33, 14},
    {"Cantidad Salidas", T::Numero, 47, 12},
    {"Valor Salidas", T::Numero, 59, 14},
};

inline constexpr auto tInsumo = Tabla(kInsumo);
inline constexpr auto tEmpleado = Tabla(kEmpleado);
inline constexpr auto tProveedor = Tabla(kProveedor);
inline constexpr auto tCentro = Tabla(kCentro);
inline constexpr auto tCuentaEntrada = Tabla(kCuentaEntrada);
inline constexpr auto tCuentaSalida = Tabla(kCuentaSalida);
inline constexpr auto tCotizacion = Tabla(kCotizacion);
inline constexpr auto tCuentaPuc = Tabla(kCuentaPuc);
inline constexpr auto tDocumento = TablaConRenglones<std::size(kDocumento), RegDocumento::Renglones>(
    kDocumento, kRenglonDocumento, RegDocumento::InicioRenglones, RegDocumento::LargoRenglon);
inline constexpr auto tContrato = TablaConRenglones<std::size(kContrato), RegContrato::Renglones>(
    kContrato, kRenglonContrato, RegContrato::InicioRenglones, RegContrato::LargoRenglon);
inline constexpr auto tPago = TablaConRenglones<std::size(kPago), RegPago::Renglones>(
    kPago, kRenglonPago, RegPago::InicioRenglones, RegPago::LargoRenglon);
inline constexpr auto tImputacion = Tabla(kImputacion);

template <size_t N>
constexpr DisenoRegistro Maestro(TipoRegistro tipo, const char* nombre, int largo, const std::array<CampoDiseno, N>& t) {
  return {tipo, nombre, largo, std::span<const CampoDiseno>(t), int(N) - 1, 0, 0, 0, {}, 0};
}
template <size_t N, size_t E>
constexpr DisenoRegistro ConRenglones(TipoRegistro tipo, const char* nombre, int largo,
                                      const std::array<CampoDiseno, N>& t, const CampoDiseno (&)[E],
                                      const CampoDiseno (&renglon)[5], int renglones, int inicio, int largoRenglon) {
  return {tipo, nombre, largo, std::span<const CampoDiseno>(t), int(E), renglones, inicio, largoRenglon,
          Anchos(renglon), int(E) + 1};
}

inline constexpr DisenoRegistro kDisenos[NumeroTiposRegistro] = {
    Maestro(TipoRegistro::Insumo, "Insumos", RegInsumo::Largo, tInsumo),
    Maestro(TipoRegistro::Empleado, "Empleados", RegEmpleado::Largo, tEmpleado),
    Maestro(TipoRegistro::Proveedor, "Proveedores", RegProveedor::Largo, tProveedor),
    Maestro(TipoRegistro::Centro, "Centros de Costos", RegCentro::Largo, tCentro),
    Maestro(TipoRegistro::CuentaEntrada, "Cuentas de Entrada", RegCuentaEntrada::Largo, tCuentaEntrada),
    Maestro(TipoRegistro::CuentaSalida, "Cuentas de Salida", RegCuentaSalida::Largo, tCuentaSalida),
    Maestro(TipoRegistro::Cotizacion, "Cotizaciones", RegCotizacion::Largo, tCotizacion),
    Maestro(TipoRegistro::CuentaPuc, "Cuentas PUC", RegCuentaPuc::Largo, tCuentaPuc),
    ConRenglones(TipoRegistro::Documento, "Documentos", RegDocumento::Largo, tDocumento, kDocumento,
                 kRenglonDocumento, RegDocumento::Renglones, RegDocumento::InicioRenglones, RegDocumento::LargoRenglon),
    ConRenglones(TipoRegistro::Contrato, "Contratos", RegContrato::Largo, tContrato, kContrato, kRenglonContrato,
                 RegContrato::Renglones, RegContrato::InicioRenglones, RegContrato::LargoRenglon),
    ConRenglones(TipoRegistro::Pago, "Pagos", RegPago::Largo, tPago, kPago, kRenglonPago, RegPago::Renglones,
                 RegPago::InicioRenglones, RegPago::LargoRenglon),
    Maestro(TipoRegistro::Imputacion, "Imputaciones", RegImputacion::Largo, tImputacion),
};

}  // namespace disenos

constexpr const DisenoRegistro& Diseno(TipoRegistro tipo) { return disenos::kDisenos[int(tipo)]; }

// A field of a layout as a constant: CampoDe<TipoRegistro::Insumo>(RegInsumo::Saldo).
template <TipoRegistro T>
constexpr CampoRegistro CampoDe(int k) {
  return Diseno(T).Campo(k);
}

// Each table's field count agrees with its record type's.
static_assert(Diseno(TipoRegistro::Insumo).NumeroCampos() == RegInsumo::NumeroCampos);
static_assert(Diseno(TipoRegistro::Empleado).NumeroCampos() == RegEmpleado::NumeroCampos);
static_assert(Diseno(TipoRegistro::Proveedor).NumeroCampos() == RegProveedor::NumeroCampos);
static_assert(Diseno(TipoRegistro::Centro).NumeroCampos() == RegCentro::NumeroCampos);
static_assert(Diseno(TipoRegistro::CuentaEntrada).NumeroCampos() == RegCuentaEntrada::NumeroCampos);
static_assert(Diseno(TipoRegistro::CuentaSalida).NumeroCampos() == RegCuentaSalida::NumeroCampos);
static_assert(Diseno(TipoRegistro::Cotizacion).NumeroCampos() == RegCotizacion::NumeroCampos);
static_assert(Diseno(TipoRegistro::CuentaPuc).NumeroCampos() == RegCuentaPuc::NumeroCampos);
static_assert(Diseno(TipoRegistro::Documento).NumeroCampos() == RegDocumento::NumeroCampos);
static_assert(Diseno(TipoRegistro::Contrato).NumeroCampos() == RegContrato::NumeroCampos);
static_assert(Diseno(TipoRegistro::Pago).NumeroCampos() == RegPago::NumeroCampos);
static_assert(Diseno(TipoRegistro::Imputacion).NumeroCampos() == RegImputacion::NumeroCampos);
static_assert(Diseno(TipoRegistro::Documento).PrimerCampoRenglon == RegDocumento::PrimerCampoRenglon);
static_assert(Diseno(TipoRegistro::Contrato).PrimerCampoRenglon == RegContrato::PrimerCampoRenglon);
static_assert(Diseno(TipoRegistro::Pago).PrimerCampoRenglon == RegPago::PrimerCampoRenglon);
static_assert(Diseno(TipoRegistro::Documento).Campo(168).inicio == 3644);
static_assert(Diseno(TipoRegistro::Contrato).Campo(515).inicio == 13902);

// The name of a field type, for an editor's column header or a message.
const char* NombreTipoCampo(TipoCampo tipo);

// ---- The layout tables under their own names: X(k) is entry k (1-based) ----
constexpr int InicioCamposInsumo(int k) { return Diseno(TipoRegistro::Insumo).Inicio(k); }
constexpr int LargoCamposInsumo(int k) { return Diseno(TipoRegistro::Insumo).LargoCampo(k); }
constexpr int InicioCamposEmpleado(int k) { return Diseno(TipoRegistro::Empleado).Inicio(k); }
constexpr int LargoCamposEmpleado(int k) { return Diseno(TipoRegistro::Empleado).LargoCampo(k); }
constexpr int InicioCamposProveedor(int k) { return Diseno(TipoRegistro::Proveedor).Inicio(k); }
constexpr int AnchoCamposProveedor(int k) { return Diseno(TipoRegistro::Proveedor).LargoCampo(k); }
constexpr int InicioCamposCentro(int k) { return Diseno(TipoRegistro::Centro).Inicio(k); }
constexpr int AnchoCamposCentro(int k) { return Diseno(TipoRegistro::Centro).LargoCampo(k); }
constexpr int InicioCamposCuentaEntrada(int k) { return Diseno(TipoRegistro::CuentaEntrada).Inicio(k); }
constexpr int AnchoCamposCuentaEntrada(int k) { return Diseno(TipoRegistro::CuentaEntrada).LargoCampo(k); }
constexpr int InicioCamposCuentaSalida(int k) { return Diseno(TipoRegistro::CuentaSalida).Inicio(k); }
constexpr int LargoCamposCuentaSalida(int k) { return Diseno(TipoRegistro::CuentaSalida).LargoCampo(k); }
constexpr int InicioCamposCotizacion(int k) { return Diseno(TipoRegistro::Cotizacion).Inicio(k); }
constexpr int AnchoCamposCotizacion(int k) { return Diseno(TipoRegistro::Cotizacion).LargoCampo(k); }
constexpr int InicioCamposPuc(int k) { return Diseno(TipoRegistro::CuentaPuc).Inicio(k); }
constexpr int AnchoCamposPuc(int k) { return Diseno(TipoRegistro::CuentaPuc).LargoCampo(k); }
constexpr int InicioCamposDocumento(int k) { return Diseno(TipoRegistro::Documento).Inicio(k); }
constexpr int LargoCamposDocumento(int k) { return Diseno(TipoRegistro::Documento).LargoCampo(k); }
constexpr int InicioCamposContrato(int k) { return Diseno(TipoRegistro::Contrato).Inicio(k); }
constexpr int AnchoCamposContrato(int k) { return Diseno(TipoRegistro::Contrato).LargoCampo(k); }
constexpr int InicioCamposPago(int k) { return Diseno(TipoRegistro::Pago).Inicio(k); }
constexpr int AnchoCamposPago(int k) { return Diseno(TipoRegistro::Pago).LargoCampo(k); }

inline constexpr int InicioRenglonesDocumento = RegDocumento::InicioRenglones;
inline constexpr int LargoRenglonDocumento = RegDocumento::LargoRenglon;
inline constexpr int PrimerCampoRenglonDocumento = RegDocumento::PrimerCampoRenglon;
inline constexpr std::array<int, 5> AnchoCamposRenglonDocumento = disenos::Anchos(disenos::kRenglonDocumento);
inline constexpr int InicioRenglonesContrato = RegContrato::InicioRenglones;
inline constexpr int LargoRenglonContrato = RegContrato::LargoRenglon;
inline constexpr int PrimerCampoRenglonContrato = RegContrato::PrimerCampoRenglon;
inline constexpr std::array<int, 5> AnchoCamposRenglonContrato = disenos::Anchos(disenos::kRenglonContrato);
inline constexpr int InicioRenglonesPago = RegPago::InicioRenglones;
inline constexpr int LargoRenglonPago = RegPago::LargoRenglon;
inline constexpr int PrimerCampoRenglonPago = RegPago::PrimerCampoRenglon;
inline constexpr std::array<int, 5> AnchoCamposRenglonPago = disenos::Anchos(disenos::kRenglonPago);

// Layout used for a store file given by its extension ("ISU", "SOL", "PGR", case
// ignored; .INV and .MOV use the insumo layout); nullptr for files without one.
const DisenoRegistro* DisenoDeExtension(const char* extension);

}  // namespace velmara
