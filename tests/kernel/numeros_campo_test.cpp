// Numbers in fixed fields: a text too long for its field loses decimals, never a digit
// of its whole part; a whole part too long is refused, with the field's largest value or
// with the record and the field named.
#include "kernel/numeros_campo.h"

#include <gtest/gtest.h>

#include <string>

#include "kernel/registros.h"
#include "kernel/tabla_registros.h"

namespace velmara {
namespace {

TEST(NumerosCampo, UnTextoQueNoCabeSoloPierdeDecimales) {
  struct Caso {
    const char* texto;
    int ancho;
    const char* queda;  // nullptr: refused
  };
  const Caso casos[] = {
      {"12345678901", 10, nullptr},          // eleven digits in ten
      {"9999999999", 10, "9999999999"},      // the field's largest value
      {" 12.5 ", 10, "12.5"},                // fits as typed
      {"1234567890.", 10, "1234567890"},     // the point alone goes
      {"1234567.126", 10, "1234567.13"},     // a decimal goes, rounded
      {"123456789.75", 10, "123456790"},     // every decimal goes
      {"-1234567890", 10, nullptr},          // the sign takes a place
      {"-123456789", 10, "-123456789"},      // the field's smallest value
      {"12345678901%", 12, "12345678901%"},  // a percentage keeps its "%"
      {"123456789012%", 12, nullptr},
      {"12345678.126%", 12, "12345678.13%"},
      {"100000000/3", 10, "33333333.3"},     // a fraction too long by its value
      {"1.5E+15", 12, nullptr},              // sixteen digits, however written
      {"doce mil millones", 10, nullptr},
  };
  for (const Caso& c : casos) {
    std::string t = "sin tocar";
    EXPECT_EQ(TextoNumeroParaCampo(c.texto, c.ancho, &t), c.queda != nullptr) << c.texto;
    if (c.queda) {
      EXPECT_EQ(t, c.queda) << c.texto;
    }
  }
  EXPECT_EQ(MayorValorCampo(10), 9999999999.0);
  EXPECT_EQ(MenorValorCampo(10), -999999999.0);
  EXPECT_EQ(TextoNumeroCompleto(1.5e18), "1500000000000000000");
  EXPECT_EQ(TextoNumeroAjustado(4999999999500.0, 12), "4999999999500");
  EXPECT_EQ(TextoNumeroAjustado(0.5, 12), ".5");
  EXPECT_EQ(TextoNumeroAjustado(0.5, 12, true), "0.5");
  EXPECT_EQ(MensajeCeldaNoCabe("12345678901", QStringLiteral(" Cantidad "), 10),
            QStringLiteral("El valor 12345678901 no cabe en el campo [Cantidad], de 10 caracteres.\n"
                           "El mayor valor que admite es 9999999999."));
  EXPECT_EQ(MensajeCeldaNoCabe("-12345678901%", QStringLiteral("Valor Descuento"), 12),
            QStringLiteral("El valor -12345678901% no cabe en el campo [Valor Descuento], de 12 caracteres.\n"
                           "El menor valor que admite es -9999999999%."));
}

// A share of the whole is 0% to 100%: a cell's text written with "%" must be a plain
// number in that range before it (a value without "%" is not judged here); a box of its
// own takes the number with or without its "%", and nothing else.
TEST(NumerosCampo, UnPorcentajeVaDeCeroACien) {
  struct Caso {
    const char* texto;
    bool celda;       // a cell takes it
    const char* caja;  // what a box reads; nullptr: refused
  };
  const Caso casos[] = {
      {"0%", true, "0"},          {"100%", true, "100"},     {" 12.345% ", true, "12.345"},
      {"-1%", false, nullptr},    {"101%", false, nullptr},  {"100.01%", false, nullptr},
      {"12345678901%", false, nullptr}, {"1/2%", false, nullptr}, {"%", false, nullptr},
      {"abc%", false, nullptr},   {"5%x", false, nullptr},   {"5%%", false, nullptr},
      {"5", true, "5"},           {"101", true, nullptr},    {"-1", true, nullptr},
      {"abc", true, nullptr},     {"", true, nullptr},       {"3/4", true, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(PorcentajeDeCeldaValido(c.texto), c.celda);
    double v = -7;
    EXPECT_EQ(LeerPorcentaje(c.texto, &v), c.caja != nullptr);
    EXPECT_EQ(v, c.caja ? std::stod(c.caja) : -7);
  }
  EXPECT_EQ(MensajePorcentajeNoValido(" 101% ", QStringLiteral(" Retegarantias ")),
            QStringLiteral("El porcentaje 101% no es válido en el campo [Retegarantias].\nDebe estar entre 0% y 100%."));
}

// A value written into a record's number field: decimals dropped to fit; a whole part that
// does not fit throws, naming the value, the field and the record, and the record keeps
// its bytes.
TEST(NumerosCampo, UnValorQueNoCabeNoSeEscribe) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Centro);
  std::string centro = RegistroEnBlanco(d.Largo);
  FijarCampo(centro, d.Campo(RegCentro::Codigo), "C1");
  FijarNumeroCampo(centro, d.Campo(RegCentro::ValorContratado), 123456.125678901, true);
  EXPECT_EQ(LeerCampo(centro, d.Campo(RegCentro::ValorContratado)), "123456.12568");
  FijarNumeroCampo(centro, d.Campo(RegCentro::CantidadContratada), 0.5);
  EXPECT_EQ(LeerCampo(centro, d.Campo(RegCentro::CantidadContratada)), "0.5       ");
  const std::string antes = centro;
  try {
    FijarNumeroCampo(centro, d.Campo(RegCentro::ValorEjecutado), 1481481468120000.0);
    ADD_FAILURE() << "escrito";
  } catch (const ErrorTablaRegistros& e) {
    EXPECT_EQ(e.mensaje, QStringLiteral("El valor 1481481468120000 del campo [Valor Ejecutado] del registro [C1] de "
                                        "Centros de Costos\nno cabe en sus 12 caracteres."));
  }
  EXPECT_EQ(centro, antes);
  // A line field is named with its line.
  const CampoRegistro cantidad = Diseno(TipoRegistro::Documento).CampoRenglon(3, RegDocumento::RenglonCantidad);
  std::string documento = RegistroEnBlanco(RegDocumento::Largo);
  FijarCampo(documento, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Consecutivo), "SOL000001");
  EXPECT_EQ(UbicarCampo(documento, cantidad).Campo, QStringLiteral("Cantidad del renglón 3"));
  EXPECT_EQ(UbicarCampo(documento, cantidad).Registro, QStringLiteral("[SOL000001] de Documentos"));
}

}  // namespace
}  // namespace velmara
