// The large store of the benchmarks: 20,000 insumos, 2,000 cost centres, 300 suppliers,
// 50,000 documents of the six kinds with 500,000 lines, 2,000 contracts of five lines
// with 20,000 payments of one to three lines (half general, half labour). Generar writes
// it into the open store's paths; Escalar(n) divides every count by n first.
#pragma once
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "contracts/registros_contrato.h"
#include "documents/contexto_imputacion.h"
#include "documents/registros_documento.h"
#include "kernel/archivos.h"
#include "kernel/disenos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"

namespace velmara::banco {

// Builds a synthetic store in memory, one string of fixed-length records per file, and writes each
// file whole to the open store's paths. The counts below are shared, mutable state that Generar
// reads as it runs, so Escalar has to come before it. Records refer to each other through numbered
// codes, so a reference is made by drawing a number within the count of the target master. Once
// the files exist, Vincular rewrites one field across a whole file, and the digest functions
// reduce contents to a number that runs can compare.
inline int kInsumos = 20000;
inline int kCentros = 2000;
inline int kProveedores = 300;
inline int kDocumentos = 50000;
inline int kLineas = 500000;
inline int kContratos = 2000;
inline int kPagos = 20000;

// A divisor of 1 or less, such as an unset environment variable read as 0, leaves the counts
// alone. No count falls below 1, which keeps the random ranges and the modulo operations in
// Generar valid. Calls accumulate: 10 and then 10 again divides by 100.
inline void Escalar(int divisor) {
  if (divisor <= 1) return;
  for (int* n : {&kInsumos, &kCentros, &kProveedores, &kDocumentos, &kLineas, &kContratos, &kPagos})
    *n = std::max(1, *n / divisor);
}

// Zero padding makes text order match numeric order: Codigo("I", 42) gives I0000042. The buffer
// holds 15 characters, so a long prefix would be cut.
inline std::string Codigo(const char* prefijo, int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%s%07d", prefijo, n);
  return b;
}

inline std::string Fecha(int dia) {
  // Two years of dates from 2023-01-01, 28-day months keep it simple and valid.
  const int anio = 2023 + dia / 336;
  // Twelve months of 28 days make a year of 336: day 0 gives 20230101 and day 671, the last that
  // Generar draws, gives 20241228.
  const int mes = 1 + (dia % 336) / 28;
  const int d = 1 + dia % 28;
  char b[16];
  std::snprintf(b, sizeof b, "%04d%02d%02d", anio, mes, d);
  return b;
}

inline std::string Num(double x) { return TextoCifra(x, 2); }

// The output depends on the order of the draws from rng, so adding, removing or moving one changes
// all the random data after it, and any digest taken from it.
inline void Generar(std::mt19937& rng) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  std::string isu;
  isu.reserve(size_t(kInsumos) * RegInsumo::Largo);
  const char* grupos[] = {"MAT", "MAT", "MAT", "M.O", "EQU", "OTR"};
  for (int i = 1; i <= kInsumos; ++i) {
    std::string reg = RegistroEnBlanco(RegInsumo::Largo);
    FijarCampo(reg, di.Campo(RegInsumo::Codigo), Codigo("I", i));
    FijarCampo(reg, di.Campo(RegInsumo::Descripcion), "INSUMO DE PRUEBA " + std::to_string(i));
    FijarCampo(reg, di.Campo(RegInsumo::Unidad), "UND");
    FijarCampo(reg, di.Campo(RegInsumo::Grupo), grupos[i % 6]);
    // Every third insumo opens with stock, its value being quantity times a unit price of 10 to
    // 46. Insumo 3 gets 53 units at 13, which is 689.
    if (i % 3 == 0) {
      FijarCampo(reg, di.Campo(RegInsumo::SaldoInicial), std::to_string(50 + i % 100));
      FijarCampo(reg, di.Campo(RegInsumo::ValorInicial), std::to_string((50 + i % 100) * (10 + i % 37)));
    }
    isu += reg;
  }
  GrabarArchivoCompleto(r.RutaInsumos, isu);

  std::string cen;
  for (int i = 1; i <= kCentros; ++i) {
    std::string reg = RegistroEnBlanco(RegCentro::Largo);
    FijarCampo(reg, Diseno(TipoRegistro::Centro).Campo(RegCentro::Codigo), Codigo("C", i));
    FijarCampo(reg, Diseno(TipoRegistro::Centro).Campo(RegCentro::Descripcion), "CENTRO " + std::to_string(i));
    cen += reg;
  }
  GrabarArchivoCompleto(r.RutaCentros, cen);

  std::string pro;
  for (int i = 1; i <= kProveedores; ++i) {
    std::string reg = RegistroEnBlanco(RegProveedor::Largo);
    FijarCampo(reg, Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::Codigo), Codigo("P", i));
    FijarCampo(reg, Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::Empresa), "PROVEEDOR " + std::to_string(i));
    pro += reg;
  }
  GrabarArchivoCompleto(r.RutaProveedores, pro);

  // Documents: kinds in realistic shares, ten lines on average, files in no order.
  std::uniform_int_distribution<int> dInsumo(1, kInsumos), dCentro(1, kCentros), dProv(1, kProveedores),
      dDia(0, 671), dLineas(1, 19), dCant(1, 40), dPrecio(5, 500);
  // Indexed by n % 20, so the shares are exact over each run of twenty documents: 3, 3, 1, 4, 7
  // and 2 for kinds 1 to 6.
  const int tipos[20] = {1, 1, 1, 2, 2, 2, 3, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 6, 6};
  std::string docs[6];
  // Codes already issued, by kind minus one, so that an associated document is one that has been
  // generated.
  std::vector<std::string> codigosPrevios[6];
  int lineas = 0;
  const DisenoRegistro& dd = Diseno(TipoRegistro::Documento);
  for (int n = 1; n <= kDocumentos; ++n) {
    const int tipo = tipos[n % 20];
    const int restantes = kDocumentos - n + 1;
    int nl = dLineas(rng);
    const int faltan = kLineas - lineas;
    // Holds back one line for each document still to come: with 5 lines and 3 documents left, this
    // one takes at most 3. It relies on kLineas being no smaller than kDocumentos, which Escalar
    // preserves.
    nl = std::max(1, std::min({29, nl, faltan - (restantes - 1)}));
    // The last document takes what is left, up to 29 lines, so kLineas is an upper limit that low
    // draws may not reach.
    if (n == kDocumentos) nl = std::min(29, faltan);
    lineas += nl;
    std::string reg = RegistroEnBlanco(RegDocumento::Largo);
    const std::string codigo = Codigo(tipo == 1 ? "S" : tipo == 2 ? "O" : tipo == 3 ? "N" : tipo == 4 ? "E" : tipo == 5 ? "X" : "T", n);
    FijarCampo(reg, dd.Campo(RegDocumento::Consecutivo), codigo);
    FijarCampo(reg, dd.Campo(RegDocumento::Fecha), Fecha(dDia(rng)));
    if (tipo == 4) FijarCampo(reg, dd.Campo(RegDocumento::ProveedorEmpleado), Codigo("P", dProv(rng)));
    // Index of the kind referred to: kind 2 points to kind 1, kind 4 to kind 2, and kind 5 to kind
    // 4. The emptiness test below must come before the modulo, which would otherwise divide by
    // zero.
    const int base = tipo == 2 ? 0 : tipo == 4 ? 1 : tipo == 5 ? 3 : -1;
    if (base >= 0 && !codigosPrevios[base].empty() && n % 2 == 0)
      FijarCampo(reg, dd.Campo(RegDocumento::DocAsociado), codigosPrevios[base][rng() % codigosPrevios[base].size()]);
    if (n % 97 == 0) FijarByte(reg, dd.Inicio(RegDocumento::Anulado), 'X');
    double subtotal = 0;
    for (int i = 1; i <= nl; ++i) {
      // Goods come in by the tens and leave a few at a time, as on a site.
      const int cant = (tipo == 5 || tipo == 6) ? 1 + dCant(rng) / 4 : (tipo >= 3 ? 10 + dCant(rng) : dCant(rng));
      // Drawn for every kind, although the lines of kinds 5 and 6 store no unit value.
      const int precio = dPrecio(rng);
      RenglonDocumento l;
      l.Insumo = Codigo("I", dInsumo(rng));
      l.Cantidad = std::to_string(cant);
      if (tipo != 5 && tipo != 6) l.ValorUnitario = std::to_string(precio);
      if (tipo == 5) l.Cuarto = Codigo("C", dCentro(rng));
      if ((tipo == 3 || tipo == 4) && i % 4 == 0) l.Impuesto = "19%";
      FijarRenglonDocumento(reg, i, l);
      subtotal += double(cant) * precio;
    }
    FijarCampo(reg, dd.Campo(RegDocumento::Subtotal), Num(subtotal));
    FijarCampo(reg, dd.Campo(RegDocumento::Total), Num(subtotal));
    docs[tipo - 1] += reg;
    codigosPrevios[tipo - 1].push_back(codigo);
  }
  // The order must follow the kind numbers, since docs[k] holds kind k + 1.
  const QString* rutas[] = {&r.RutaSolicitudes, &r.RutaOrdenes, &r.RutaIngresos, &r.RutaEntradas, &r.RutaSalidas, &r.RutaTraslados};
  for (int k = 0; k < 6; ++k) GrabarArchivoCompleto(*rutas[k], docs[k]);

  // Contracts of five lines and payments of one to three lines against them.
  std::string con;
  // Remembers the centres of each contract's lines so that payments can charge the same ones.
  // Contracts count from 1, hence the extra, unused slot.
  std::vector<std::vector<int>> centrosContrato(kContratos + 1);
  for (int i = 1; i <= kContratos; ++i) {
    std::string reg = NuevoRegistroContrato();
    FijarCampoContrato(reg, RegContrato::Codigo, Codigo("K", i));
    FijarCampoContrato(reg, RegContrato::Contratista, Codigo("P", 1 + i % kProveedores));
    FijarCampoContrato(reg, RegContrato::Fecha, Fecha(i % 600));
    for (int j = 1; j <= 5; ++j) {
      LineaDocumentoPago l;
      const int c = dCentro(rng);
      centrosContrato[size_t(i)].push_back(c);
      l.Codigo = Codigo("C", c);
      l.Descripcion = "ACTIVIDAD " + std::to_string(j);
      l.Cantidad = std::to_string(10 + j);
      l.ValorUnitario = std::to_string(1000 * j);
      FijarLineaPago(reg, j, l);
    }
    con += reg;
  }
  GrabarArchivoCompleto(r.RutaContratos, con);
  std::string pagos[2];
  for (int n = 1; n <= kPagos; ++n) {
    const int k = 1 + int(rng() % kContratos);
    std::string reg = NuevoRegistroContrato();
    FijarCampoPago(reg, RegPago::Consecutivo, Codigo("G", n));
    FijarCampoPago(reg, RegPago::Contrato, Codigo("K", k));
    FijarCampoPago(reg, RegPago::Fecha, Fecha(dDia(rng)));
    double nominal = 0;
    // One to three lines, within the five each contract has, so the lookup of the centre below
    // stays in range.
    const int nl = 1 + n % 3;
    for (int j = 1; j <= nl; ++j) {
      LineaDocumentoPago l;
      l.Codigo = Codigo("C", centrosContrato[size_t(k)][size_t(j - 1)]);
      l.Cantidad = "1";
      // Same unit value as line j of the contract, so a payment of three lines totals 1000 + 2000
      // + 3000 = 6000.
      l.ValorUnitario = std::to_string(1000 * j);
      FijarLineaPago(reg, j, l);
      nominal += 1000.0 * j;
    }
    FijarCampoPago(reg, RegPago::TotalNominal, Num(nominal));
    FijarCampoPago(reg, RegPago::ConceptoDescuento1, "IVA");
    FijarCampoPago(reg, RegPago::ValorDescuento1, "16%");
    FijarCampoPago(reg, RegPago::ValorAmortizacion, "10%");
    FijarCampoPago(reg, RegPago::Retegarantias, "5%");
    if (n % 101 == 0) FijarByte(reg, InicioCamposPago(RegPago::Anulado), 'X');
    // Odd numbers go to the labour file and even ones to the general file, which share a single
    // run of consecutive numbers.
    pagos[n % 2] += reg;
  }
  GrabarArchivoCompleto(r.RutaPagosGenerales, pagos[0]);
  GrabarArchivoCompleto(r.RutaPagosMO, pagos[1]);
}

// A 64-bit FNV-1a digest of the bytes: a benchmark's check that a faster build writes
// the same output, equal from one build to the next.
inline unsigned long long Huella(std::string_view bytes) {
  unsigned long long h = 1469598103934665603ull;
  // The unsigned cast gives bytes above 127 the same result whether or not char is signed, and the
  // product wraps modulo 2^64 by design.
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

inline unsigned long long HuellaContenido(const QString& ruta) {
  std::string bytes;
  LeerArchivoCompleto(ruta, &bytes);
  return Huella(bytes);
}

// Sets field `campo` of every record of the file to texto(n), n from 0.
template <typename F>
void Vincular(const QString& ruta, int largo, CampoRegistro campo, F&& texto) {
  std::string bytes;
  LeerArchivoCompleto(ruta, &bytes);
  std::string r;
  // Only complete records are visited, and a shorter tail is written back as it was. largo must be
  // above zero for the loop to end.
  for (size_t i = 0; (i + 1) * size_t(largo) <= bytes.size(); ++i) {
    r.assign(bytes.data() + i * size_t(largo), size_t(largo));
    FijarCampo(r, campo, texto(i));
    // Copies over the record in place, so r must still be largo bytes long after the field is set,
    // or the next record would be overwritten.
    std::copy(r.begin(), r.end(), bytes.begin() + std::ptrdiff_t(i * size_t(largo)));
  }
  GrabarArchivoCompleto(ruta, bytes);
}

}  // namespace velmara::banco
