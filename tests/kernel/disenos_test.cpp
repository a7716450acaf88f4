// The typed layout tables: names, types and widths, as a generic table editor lists them.
#include <array>
#include <set>
#include <string>

#include "kernel/disenos.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

// Written out by hand, so a new TipoRegistro value reaches the table-wide checks below only once
// it is added here.
constexpr TipoRegistro kTodos[] = {
    TipoRegistro::Insumo,   TipoRegistro::Empleado,     TipoRegistro::Proveedor,  TipoRegistro::Centro,
    TipoRegistro::CuentaEntrada, TipoRegistro::CuentaSalida, TipoRegistro::Cotizacion, TipoRegistro::CuentaPuc,
    TipoRegistro::Documento, TipoRegistro::Contrato,    TipoRegistro::Pago,       TipoRegistro::Imputacion,
};

// Every layout lists its fields in entry order, each named, with its width and a place
// inside the record; line fields say their line and their place in it.
TEST(DisenosTipados, CadaCampoTieneNombreTipoYAncho) {
  for (TipoRegistro t : kTodos) {
    const DisenoRegistro& d = Diseno(t);
    ASSERT_EQ(d.tipo, t);
    EXPECT_STRNE(d.nombre, "");
    ASSERT_EQ(int(d.Campos().size()), d.NumeroCampos()) << d.nombre;
    int k = 0;
    for (const CampoDiseno& c : d.Campos()) {
      ++k;
      // Addresses are compared, not contents: Describir(k), counting from 1, must hand out the
      // very entry that Campos() holds, not a copy.
      EXPECT_EQ(&c, &d.Describir(k)) << d.nombre << " " << k;
      EXPECT_STRNE(c.nombre, "") << d.nombre << " " << k;
      EXPECT_GE(c.inicio, 1);
      EXPECT_GE(c.largo, 1);
      // Positions count from 1, so the last byte is inicio + largo - 1: a field at 1 of width 9
      // ends at byte 9 and may fill a record of 9 exactly.
      EXPECT_LE(c.inicio + c.largo - 1, d.Largo) << d.nombre << " " << c.nombre;
      if (c.tipo == TipoCampo::Marca) {
        EXPECT_EQ(c.largo, 1) << d.nombre << " " << c.nombre;
      }
      if (c.tipo == TipoCampo::Fecha) {
        EXPECT_GE(c.largo, 8) << d.nombre << " " << c.nombre;
      }
      if (k <= d.CamposEncabezado) {
        EXPECT_EQ(c.renglon, 0);
      } else {
        EXPECT_EQ(c.renglon, (k - d.CamposEncabezado - 1) / 5 + 1) << d.nombre << " " << k;
        EXPECT_EQ(c.campoRenglon, (k - d.CamposEncabezado - 1) % 5 + 1) << d.nombre << " " << k;
        EXPECT_STREQ(c.nombre, d.CamposDeRenglon()[size_t(c.campoRenglon - 1)].nombre);
      }
    }
    // Header names are unique within a layout, so an editor can find a column by name.
    std::set<std::string> nombres;
    // insert().second is false for a name already in the set. Line fields stay out of it because
    // their names repeat on every line.
    for (const CampoDiseno& c : d.CamposDeEncabezado()) EXPECT_TRUE(nombres.insert(c.nombre).second) << d.nombre << " " << c.nombre;
    // Outside the table: an unnamed field of no width.
    EXPECT_EQ(d.Describir(0).largo, 0);
    EXPECT_EQ(d.Describir(d.NumeroCampos() + 1).largo, 0);
  }
}

TEST(DisenosTipados, TiposDeCamposConocidos) {
  struct Caso {
    TipoRegistro tipo;
    int campo;
    const char* nombre;
    TipoCampo clase;
    int largo;
  };
  // The type cannot be told from the name: "Valor Anticipo" and "Valor Amortización" are
  // percentages, while "Valor Descuento 1" is a plain number one character wider.
  const Caso casos[] = {
      {TipoRegistro::Insumo, RegInsumo::Codigo, "Código", TipoCampo::Codigo, 9},
      {TipoRegistro::Insumo, RegInsumo::Saldo, "Saldo", TipoCampo::Numero, 12},
      {TipoRegistro::Insumo, RegInsumo::FechaPrecio, "Fecha del Precio", TipoCampo::Fecha, 10},
      {TipoRegistro::Insumo, RegInsumo::Grupo, "Grupo", TipoCampo::Texto, 3},
      {TipoRegistro::Documento, RegDocumento::Anulado, "Anulado", TipoCampo::Marca, 1},
      {TipoRegistro::Documento, RegDocumento::DocAsociado, "Doc asociado", TipoCampo::Codigo, 9},
      {TipoRegistro::Documento, RegDocumento::Total, "Total", TipoCampo::Numero, 12},
      {TipoRegistro::Contrato, RegContrato::Retegarantias, "Retegarantías", TipoCampo::Porcentaje, 12},
      {TipoRegistro::Contrato, RegContrato::ValorAnticipo, "Valor Anticipo", TipoCampo::Porcentaje, 12},
      {TipoRegistro::Contrato, RegContrato::ValorDescuento1, "Valor Descuento 1", TipoCampo::Numero, 13},
      {TipoRegistro::Pago, RegPago::ValorAmortizacion, "Valor Amortización", TipoCampo::Porcentaje, 12},
      {TipoRegistro::Pago, RegPago::Retegarantias, "Retegarantías", TipoCampo::Porcentaje, 12},
      {TipoRegistro::Pago, RegPago::Anulado, "Anulado", TipoCampo::Marca, 1},
      {TipoRegistro::Empleado, RegEmpleado::FechaFinalizacion, "Fecha de Finalización", TipoCampo::Fecha, 10},
      {TipoRegistro::Imputacion, RegImputacion::ValorSalidas, "Valor Salidas", TipoCampo::Numero, 14},
  };
  for (const Caso& c : casos) {
    // A constant outside the layout would yield the unnamed field of width 0, so it shows up as
    // failed comparisons rather than a bad read.
    const CampoDiseno& f = Diseno(c.tipo).Describir(c.campo);
    EXPECT_STREQ(f.nombre, c.nombre);
    EXPECT_EQ(f.tipo, c.clase) << c.nombre;
    EXPECT_EQ(f.largo, c.largo) << c.nombre;
  }
  EXPECT_STREQ(NombreTipoCampo(TipoCampo::Numero), "Número");
  EXPECT_STREQ(NombreTipoCampo(TipoCampo::Marca), "Marca");
  EXPECT_STREQ(NombreTipoCampo(TipoCampo::Porcentaje), "Porcentaje");
}

// The five fields of a line, with their offsets from the line's start, as every line
// of the record repeats them.
TEST(DisenosTipados, CamposDeRenglon) {
  struct Caso {
    TipoRegistro tipo;
    std::array<int, 5> desplazamientos;
    std::array<TipoCampo, 5> tipos;
  };
  // Contrato and Pago place their five fields alike and differ only in the type of the last, a
  // number in one and a percentage in the other.
  const Caso casos[] = {
      {TipoRegistro::Documento, {0, 10, 20, 32, 44},
       {TipoCampo::Codigo, TipoCampo::Numero, TipoCampo::Numero, TipoCampo::Porcentaje, TipoCampo::Porcentaje}},
      {TipoRegistro::Contrato, {0, 10, 100, 110, 122},
       {TipoCampo::Codigo, TipoCampo::Texto, TipoCampo::Numero, TipoCampo::Numero, TipoCampo::Numero}},
      {TipoRegistro::Pago, {0, 10, 100, 110, 122},
       {TipoCampo::Codigo, TipoCampo::Texto, TipoCampo::Numero, TipoCampo::Numero, TipoCampo::Porcentaje}},
  };
  for (const Caso& c : casos) {
    const DisenoRegistro& d = Diseno(c.tipo);
    ASSERT_EQ(d.CamposDeRenglon().size(), 5u);
    for (int f = 1; f <= 5; ++f) {
      EXPECT_EQ(d.DesplazamientoRenglon(f), c.desplazamientos[size_t(f - 1)]) << d.nombre << " " << f;
      EXPECT_EQ(d.CamposDeRenglon()[size_t(f - 1)].tipo, c.tipos[size_t(f - 1)]) << d.nombre << " " << f;
      // The last line is the one tried, since an error in the line length adds up over the lines
      // before it. For Pago, field 3 must start 100 bytes after the start of that line.
      EXPECT_EQ(d.CampoRenglon(d.Renglones, f).inicio,
                d.InicioRenglon(d.Renglones) + c.desplazamientos[size_t(f - 1)]);
    }
  }
  EXPECT_TRUE(Diseno(TipoRegistro::Insumo).CamposDeRenglon().empty());
}

// Spans blanked whole by the rebuild hold exactly their fields and the bytes between.
TEST(DisenosTipados, BloquesDelInsumo) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  // Both sides compare the byte one past the end, so a field may finish flush with its block: in a
  // block at 10 of width 20, a field at 25 of width 5 gives 30 <= 30 and fits, and width 6 does
  // not.
  auto dentro = [](CampoRegistro bloque, CampoRegistro c) {
    return c.inicio >= bloque.inicio && c.inicio + c.largo <= bloque.inicio + bloque.largo;
  };
  for (int k = RegInsumo::Solicitudes; k <= RegInsumo::ValorSalidas; ++k)
    EXPECT_TRUE(dentro(RegInsumo::BloqueMovimiento, d.Campo(k))) << k;
  // ValorSaldo has to lie outside, or blanking the movement block would wipe it too.
  EXPECT_FALSE(dentro(RegInsumo::BloqueMovimiento, d.Campo(RegInsumo::ValorSaldo)));
  EXPECT_TRUE(dentro(RegInsumo::BloqueCosteo, d.Campo(RegInsumo::EntradaCosteo)));
  EXPECT_TRUE(dentro(RegInsumo::BloqueCosteo, d.Campo(RegInsumo::ConsumidoEntrada)));
  // This constant is a byte position and not a field number, so it is wrapped as a span of one
  // byte instead of going through Campo().
  EXPECT_TRUE(dentro(RegInsumo::BloqueCosteo, {RegInsumo::PosArchivoEntradaCosteo, 1}));
  for (int k = RegInsumo::UltimaSalidaEquipo; k <= RegInsumo::FechaSalidaEquipo; ++k)
    EXPECT_TRUE(dentro(RegInsumo::BloqueEquipo, d.Campo(k))) << k;
  EXPECT_FALSE(dentro(RegInsumo::BloqueEquipo, d.Campo(RegInsumo::PrecioPresupuesto)));
  // The covered quantity of a document line lies after the line's five fields.
  const CampoRegistro cubierta = RegDocumento::CampoCubierta(29);
  const CampoRegistro quinto = Diseno(TipoRegistro::Documento).CampoRenglon(29, 5);
  EXPECT_EQ(cubierta.inicio, quinto.inicio + quinto.largo);
  EXPECT_LE(cubierta.inicio + cubierta.largo - 1, Diseno(TipoRegistro::Documento).InicioRenglon(30) - 1);
}

}  // namespace
}  // namespace velmara
