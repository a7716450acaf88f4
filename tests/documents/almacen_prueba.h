// Small stores for the posting tests, built record by record through the layouts.
#pragma once
#include <QString>
#include <string>
#include <vector>

#include "contracts/registros_contrato.h"
#include "documents/contexto_imputacion.h"
#include "documents/costeo.h"
#include "documents/reconstruccion.h"
#include "documents/registros_documento.h"
#include "kernel/almacen.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "tests/apoyo/apoyo.h"

namespace velmara::prueba {

// One line of a stock document, every field as the text to be stored. FijarRenglonDocumento takes
// the five in this order, and an empty one is allowed: {"A1", "2", "", "C1", ""} is an exit of 2
// of A1 to centre C1 with no unit value.
struct Linea {
  std::string codigo;
  std::string cantidad;
  std::string valor;
  std::string cuarto;  // discount, or the cost centre of an exit
  std::string quinto;  // own tax
};

// Returns the record only; it reaches the store when a test passes it to Agregar. With "80" and
// "800" both the opening and the current balance hold 80 units worth 800, and the movement fields
// stay blank.
inline std::string NuevoInsumo(const std::string& codigo, const std::string& grupo, const std::string& saldoInicial,
                               const std::string& valorInicial) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  std::string r = RegistroEnBlanco(RegInsumo::Largo);
  FijarCampo(r, d.Campo(RegInsumo::Codigo), codigo);
  FijarCampo(r, d.Campo(RegInsumo::Descripcion), "INSUMO " + codigo);
  FijarCampo(r, d.Campo(RegInsumo::Unidad), "UND");
  FijarCampo(r, d.Campo(RegInsumo::Grupo), grupo);
  FijarCampo(r, d.Campo(RegInsumo::SaldoInicial), saldoInicial);
  FijarCampo(r, d.Campo(RegInsumo::ValorInicial), valorInicial);
  // As a rebuild leaves it: the stock starts at the opening balance.
  FijarCampo(r, d.Campo(RegInsumo::Saldo), saldoInicial);
  FijarCampo(r, d.Campo(RegInsumo::ValorSaldo), valorInicial);
  return r;
}

// Only the code and a text derived from it are filled ("C1" gives "CENTRO C1"); the other fields
// stay blank. The employee and supplier builders below work the same way.
inline std::string NuevoCentro(const std::string& codigo) {
  std::string r = RegistroEnBlanco(RegCentro::Largo);
  FijarCampo(r, Diseno(TipoRegistro::Centro).Campo(RegCentro::Codigo), codigo);
  FijarCampo(r, Diseno(TipoRegistro::Centro).Campo(RegCentro::Descripcion), "CENTRO " + codigo);
  return r;
}

inline std::string NuevoEmpleado(const std::string& codigo) {
  std::string r = RegistroEnBlanco(RegEmpleado::Largo);
  FijarCampo(r, Diseno(TipoRegistro::Empleado).Campo(RegEmpleado::Codigo), codigo);
  FijarCampo(r, Diseno(TipoRegistro::Empleado).Campo(RegEmpleado::Nombres), "EMPLEADO " + codigo);
  return r;
}

inline std::string NuevoProveedor(const std::string& codigo) {
  std::string r = RegistroEnBlanco(RegProveedor::Largo);
  FijarCampo(r, Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::Codigo), codigo);
  FijarCampo(r, Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::Empresa), "PROVEEDOR " + codigo);
  return r;
}

// Builds an unposted document: the stock record doesn't change here, so a test that needs its
// effect must rebuild or post afterwards.
inline std::string NuevoDocumento(const std::string& codigo, const std::string& fecha, const std::vector<Linea>& lineas,
                                  const std::string& asociado = "", const std::string& proveedor = "",
                                  bool anulado = false) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
  std::string r = RegistroEnBlanco(RegDocumento::Largo);
  FijarCampo(r, d.Campo(RegDocumento::Consecutivo), codigo);
  FijarCampo(r, d.Campo(RegDocumento::Fecha), fecha);
  FijarCampo(r, d.Campo(RegDocumento::ProveedorEmpleado), proveedor);
  FijarCampo(r, d.Campo(RegDocumento::DocAsociado), asociado);
  // The annulled mark is a single byte, set by its position in the record rather than as a text
  // field.
  if (anulado) FijarByte(r, d.Inicio(RegDocumento::Anulado), 'X');
  double subtotal = 0;
  for (size_t i = 0; i < lineas.size(); ++i) {
    // Document lines are numbered from 1, the vector from 0.
    const int n = int(i) + 1;
    FijarRenglonDocumento(r, n, {lineas[i].codigo, lineas[i].cantidad, lineas[i].valor, lineas[i].cuarto, lineas[i].quinto});
    // The factors are read back from the record, so the subtotal agrees with what the fields
    // really hold. It also lets a line go without a value, where std::stod would throw on the
    // empty text.
    subtotal += LeerNumeroCampo(r, CampoRenglonDocumento(n, RegDocumento::RenglonCantidad)) *
                LeerNumeroCampo(r, CampoRenglonDocumento(n, RegDocumento::RenglonValorUnitario));
  }
  // Subtotal and total are the same figure: a line's discount or own tax is stored but not
  // counted. A line of 2 at 10 gives 20 in both, whatever its fourth and fifth fields say.
  FijarCampo(r, d.Campo(RegDocumento::Subtotal), TextoCifra(subtotal, 2));
  FijarCampo(r, d.Campo(RegDocumento::Total), TextoCifra(subtotal, 2));
  return r;
}

// A line of a contract or of a payment. Quantity and value must both be numbers, since the
// builders pass them to std::stod, which throws on empty text.
struct LineaContrato {
  std::string centro;
  std::string cantidad;
  std::string valor;
};

// The code doubles as the contract number and the date is fixed. The advance is stored as given
// and isn't taken off the nominal total: lines of 2 at 100 and 3 at 50 give 350 with or without
// it.
inline std::string NuevoContrato(const std::string& codigo, const std::string& contratista,
                                 const std::vector<LineaContrato>& lineas, const std::string& anticipo = "") {
  std::string r = NuevoRegistroContrato();
  FijarCampoContrato(r, RegContrato::Codigo, codigo);
  FijarCampoContrato(r, RegContrato::ContratoNo, codigo);
  FijarCampoContrato(r, RegContrato::Contratista, contratista);
  FijarCampoContrato(r, RegContrato::Fecha, "20240101");
  FijarCampoContrato(r, RegContrato::ValorAnticipo, anticipo);
  double nominal = 0;
  for (size_t i = 0; i < lineas.size(); ++i) {
    LineaDocumentoPago l;
    l.Codigo = lineas[i].centro;
    l.Descripcion = "OBRA " + lineas[i].centro;
    l.Cantidad = lineas[i].cantidad;
    l.ValorUnitario = lineas[i].valor;
    // Contracts and payments start from the same blank record and share this line writer, also
    // numbered from 1.
    FijarLineaPago(r, int(i) + 1, l);
    nominal += std::stod(l.Cantidad) * std::stod(l.ValorUnitario);
  }
  FijarCampoContrato(r, RegContrato::TotalNominal, TextoCifra(nominal, 2));
  return r;
}

struct ConceptoPrueba {
  std::string nombre;
  std::string valor;
};

// The deductions, amortization and retention are stored as given, neither computed nor subtracted:
// the nominal total is the plain sum of quantity by value over the lines. Unlike a contract's,
// these lines carry no description.
inline std::string NuevoPago(const std::string& codigo, const std::string& fecha, const std::string& contrato,
                             const std::vector<LineaContrato>& lineas, const std::vector<ConceptoPrueba>& conceptos,
                             const std::string& amortizacion, const std::string& retencion, bool anulado = false) {
  std::string r = NuevoRegistroContrato();
  FijarCampoPago(r, RegPago::Consecutivo, codigo);
  FijarCampoPago(r, RegPago::PagoNo, codigo);
  FijarCampoPago(r, RegPago::Contrato, contrato);
  FijarCampoPago(r, RegPago::Fecha, fecha);
  double nominal = 0;
  for (size_t i = 0; i < lineas.size(); ++i) {
    LineaDocumentoPago l;
    l.Codigo = lineas[i].centro;
    l.Cantidad = lineas[i].cantidad;
    l.ValorUnitario = lineas[i].valor;
    FijarLineaPago(r, int(i) + 1, l);
    nominal += std::stod(l.Cantidad) * std::stod(l.ValorUnitario);
  }
  FijarCampoPago(r, RegPago::TotalNominal, TextoCifra(nominal, 2));
  // A payment is given at most eight deductions; a ninth is dropped without failing the test.
  for (size_t i = 0; i < conceptos.size() && i < 8; ++i) {
    // Names and values alternate in the layout, so each concept lies two field numbers after the
    // one before: the third (i = 2) is written at ConceptoDescuento1 + 4 and ValorDescuento1 + 4.
    FijarCampoPago(r, RegPago::ConceptoDescuento1 + 2 * int(i), conceptos[i].nombre);
    FijarCampoPago(r, RegPago::ValorDescuento1 + 2 * int(i), conceptos[i].valor);
  }
  FijarCampoPago(r, RegPago::ValorAmortizacion, amortizacion);
  FijarCampoPago(r, RegPago::Retegarantias, retencion);
  if (anulado) FijarByte(r, InicioCamposPago(RegPago::Anulado), 'X');
  return r;
}

// A fixture with a store named OBRA in the data folder and two money decimals.
class AlmacenPrueba : public EntornoPrueba {
 protected:
  // Derived fixtures call this first and then add their records. The indexes are left reset, not
  // loaded, so they must be loaded or rebuilt once those records are in place.
  void SetUp() override {
    EntornoPrueba::SetUp();
    // This state belongs to the process, and tests run one after another in it, so whatever an
    // earlier test left must go before the store is set up.
    ReiniciarCosteo();
    ReiniciarControlReconstruccion();
    ReiniciarControlReemplazo();
    ReiniciarCabeceraAlmacen();
    ReiniciarAvance();
    ReiniciarIndicesAlmacen();
    base_ = Datos() + QStringLiteral("OBRA");
    // Has to come before any use of RutasAlmacen(), including the write of the main file below and
    // each Agregar of a derived fixture.
    AsignarRutasAlmacen(base_);
    Almacen().AlmacenActual = base_;
    Config().DecimalesDinero = 2;
    EscribirBytes(RutasAlmacen().RutaPrincipal, "VELMARA 1.83\r\n");
  }
  // Resets the same state again, so a later test under another fixture doesn't inherit this store;
  // the base fixture is torn down last, in reverse order of SetUp.
  void TearDown() override {
    ReiniciarCosteo();
    ReiniciarControlReconstruccion();
    ReiniciarControlReemplazo();
    ReiniciarCabeceraAlmacen();
    ReiniciarAvance();
    ReiniciarIndicesAlmacen();
    EntornoPrueba::TearDown();
  }

  // A failed ASSERT leaves only this function, and the caller carries on; wrap the call in
  // ASSERT_NO_FATAL_FAILURE where the test must stop. `largo` must be the record length of that
  // file's type.
  static void Agregar(const QString& ruta, int largo, const std::string& reg) {
    ASSERT_GT(AgregarRegistro(ruta, largo, reg), 0);
  }
  // Record numbers start at 1. EXPECT is used because ASSERT can't appear in a function that
  // returns a value, so after a failed read the test goes on with whatever `r` holds.
  static std::string Registro(const QString& ruta, int largo, int64_t n) {
    std::string r;
    EXPECT_TRUE(LeerRegistro(ruta, largo, n, &r));
    return r;
  }
  // Returns a trimmed copy, so the result outlives the temporary record that Insumo and Centro
  // pass in.
  static std::string Campo(const std::string& reg, TipoRegistro t, int k) {
    return std::string(RecortarEspacios(LeerCampo(reg, Diseno(t).Campo(k))));
  }
  // Reads the record by its path on every call, so a test sees what is stored now, even when
  // another process wrote it.
  std::string Insumo(int64_t n, int campo) const {
    return Campo(Registro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, n), TipoRegistro::Insumo, campo);
  }
  std::string Centro(int64_t n, int campo) const {
    return Campo(Registro(RutasAlmacen().RutaCentros, RegCentro::Largo, n), TipoRegistro::Centro, campo);
  }

  // Root path of the store, from which its file routes are assigned; a test can hand it to a
  // second process to open the same store.
  QString base_;
};

}  // namespace velmara::prueba
