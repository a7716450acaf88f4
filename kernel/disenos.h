// Record layouts of the store files: for each record type, the 1-based start and the
// length of every field. Every reader and writer takes positions from here.
//
// Fixed-length record files: record n (from 1) occupies bytes (n-1)*L+1 .. n*L, the
// count is the file length divided by L, characters 1 to 9 are the code key and the
// last character is the mark ("M" marked, blank not). Texts are left-aligned and
// blank-padded; numbers are number texts; dates "YYYYMMDD"; flags "X" or blank.
//
// The tables are built once (DefinirEstructurasRegistros, or on first use) and never
// change afterwards.
#pragma once
#include <array>
#include <vector>

namespace velmara {

// One field: 1-based start within the record and length in bytes.
struct CampoRegistro {
  int inicio = 0;
  int largo = 0;
};

enum class TipoRegistro {
  Insumo, Empleado, Proveedor, Centro, CuentaEntrada, CuentaSalida, Cotizacion, CuentaPuc,
  Documento, Contrato, Pago,
};

// Layout of one record type. Entry k (1-based) is field k; the line-bearing records
// (documents, contracts, payments) number their line fields on from the header:
// field f (1..5) of line i is entry CamposEncabezado + 5*(i-1) + f.
struct DisenoRegistro {
  TipoRegistro tipo{};
  int Largo = 0;                        // record length L
  std::vector<CampoRegistro> campos;    // campos[0] unused; campos[k] is entry k
  int CamposEncabezado = 0;             // header entries (all entries for masters)
  int Renglones = 0;                    // 0 for records without lines
  int InicioRenglones = 0;              // start of line 1
  int LargoRenglon = 0;
  std::array<int, 5> AnchosRenglon{};   // widths of the five line fields
  int PrimerCampoRenglon = 0;           // entry of line 1, field 1

  int NumeroCampos() const { return int(campos.size()) - 1; }
  // Entry k; {0,0} outside 1..NumeroCampos() (a field of nothing reads blank).
  CampoRegistro Campo(int k) const {
    return (k >= 1 && k < int(campos.size())) ? campos[size_t(k)] : CampoRegistro{};
  }
  int Inicio(int k) const { return Campo(k).inicio; }
  int LargoCampo(int k) const { return Campo(k).largo; }
  // Field f (1..5) of line i (1..Renglones); {0,0} outside.
  CampoRegistro CampoRenglon(int renglon, int f) const {
    if (renglon < 1 || renglon > Renglones || f < 1 || f > 5) return {};
    return Campo(CamposEncabezado + 5 * (renglon - 1) + f);
  }
  // Start of line i (1-based byte position).
  int InicioRenglon(int renglon) const { return InicioRenglones + LargoRenglon * (renglon - 1); }
};

// Builds every table (idempotent; the first call of Diseno builds them as well).
void DefinirEstructurasRegistros();
const DisenoRegistro& Diseno(TipoRegistro tipo);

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
  static constexpr int OffsetCantidadCubierta = 56;  // in each line: 10 bytes, derived documents' posting
  static constexpr int LargoCantidadCubierta = 10;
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

// ---- The layout tables under their own names: X(k) is entry k (1-based) ----
inline int InicioCamposInsumo(int k) { return Diseno(TipoRegistro::Insumo).Inicio(k); }
inline int LargoCamposInsumo(int k) { return Diseno(TipoRegistro::Insumo).LargoCampo(k); }
inline int InicioCamposEmpleado(int k) { return Diseno(TipoRegistro::Empleado).Inicio(k); }
inline int LargoCamposEmpleado(int k) { return Diseno(TipoRegistro::Empleado).LargoCampo(k); }
inline int InicioCamposProveedor(int k) { return Diseno(TipoRegistro::Proveedor).Inicio(k); }
inline int AnchoCamposProveedor(int k) { return Diseno(TipoRegistro::Proveedor).LargoCampo(k); }
inline int InicioCamposCentro(int k) { return Diseno(TipoRegistro::Centro).Inicio(k); }
inline int AnchoCamposCentro(int k) { return Diseno(TipoRegistro::Centro).LargoCampo(k); }
inline int InicioCamposCuentaEntrada(int k) { return Diseno(TipoRegistro::CuentaEntrada).Inicio(k); }
inline int AnchoCamposCuentaEntrada(int k) { return Diseno(TipoRegistro::CuentaEntrada).LargoCampo(k); }
inline int InicioCamposCuentaSalida(int k) { return Diseno(TipoRegistro::CuentaSalida).Inicio(k); }
inline int LargoCamposCuentaSalida(int k) { return Diseno(TipoRegistro::CuentaSalida).LargoCampo(k); }
inline int InicioCamposCotizacion(int k) { return Diseno(TipoRegistro::Cotizacion).Inicio(k); }
inline int AnchoCamposCotizacion(int k) { return Diseno(TipoRegistro::Cotizacion).LargoCampo(k); }
inline int InicioCamposPuc(int k) { return Diseno(TipoRegistro::CuentaPuc).Inicio(k); }
inline int AnchoCamposPuc(int k) { return Diseno(TipoRegistro::CuentaPuc).LargoCampo(k); }
inline int InicioCamposDocumento(int k) { return Diseno(TipoRegistro::Documento).Inicio(k); }
inline int LargoCamposDocumento(int k) { return Diseno(TipoRegistro::Documento).LargoCampo(k); }
inline int InicioCamposContrato(int k) { return Diseno(TipoRegistro::Contrato).Inicio(k); }
inline int AnchoCamposContrato(int k) { return Diseno(TipoRegistro::Contrato).LargoCampo(k); }
inline int InicioCamposPago(int k) { return Diseno(TipoRegistro::Pago).Inicio(k); }
inline int AnchoCamposPago(int k) { return Diseno(TipoRegistro::Pago).LargoCampo(k); }

inline constexpr int InicioRenglonesDocumento = RegDocumento::InicioRenglones;
inline constexpr int LargoRenglonDocumento = RegDocumento::LargoRenglon;
inline constexpr int PrimerCampoRenglonDocumento = RegDocumento::PrimerCampoRenglon;
inline constexpr std::array<int, 5> AnchoCamposRenglonDocumento = {9, 10, 12, 12, 12};
inline constexpr int InicioRenglonesContrato = RegContrato::InicioRenglones;
inline constexpr int LargoRenglonContrato = RegContrato::LargoRenglon;
inline constexpr int PrimerCampoRenglonContrato = RegContrato::PrimerCampoRenglon;
inline constexpr std::array<int, 5> AnchoCamposRenglonContrato = {9, 90, 10, 12, 12};
inline constexpr int InicioRenglonesPago = RegPago::InicioRenglones;
inline constexpr int LargoRenglonPago = RegPago::LargoRenglon;
inline constexpr int PrimerCampoRenglonPago = RegPago::PrimerCampoRenglon;
inline constexpr std::array<int, 5> AnchoCamposRenglonPago = {9, 90, 10, 12, 12};

// Layout used for a store file given by its extension ("ISU", "SOL", "PGR", case
// ignored; .INV and .MOV use the insumo layout); nullptr for files without one.
const DisenoRegistro* DisenoDeExtension(const char* extension);

}  // namespace velmara
