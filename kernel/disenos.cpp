#include "kernel/disenos.h"

#include <cctype>
#include <cstring>
#include <initializer_list>

namespace velmara {
namespace {

DisenoRegistro Maestro(TipoRegistro tipo, int largo, std::initializer_list<CampoRegistro> campos) {
  DisenoRegistro d;
  d.tipo = tipo;
  d.Largo = largo;
  d.campos.reserve(campos.size() + 1);
  d.campos.push_back({});
  for (const CampoRegistro& c : campos) d.campos.push_back(c);
  d.CamposEncabezado = int(campos.size());
  return d;
}

// Header entries as listed, then the line fields generated: field 1 at the line start,
// one blank after it, fields 2 to 5 back to back.
DisenoRegistro ConRenglones(TipoRegistro tipo, int largo, std::initializer_list<CampoRegistro> encabezado,
                            int renglones, int inicio, int largoRenglon, std::array<int, 5> anchos) {
  DisenoRegistro d = Maestro(tipo, largo, encabezado);
  d.Renglones = renglones;
  d.InicioRenglones = inicio;
  d.LargoRenglon = largoRenglon;
  d.AnchosRenglon = anchos;
  d.PrimerCampoRenglon = d.CamposEncabezado + 1;
  d.campos.reserve(d.campos.size() + size_t(renglones) * 5);
  for (int i = 1; i <= renglones; ++i) {
    int pos = inicio + largoRenglon * (i - 1);
    d.campos.push_back({pos, anchos[0]});
    pos += anchos[0] + 1;
    for (int f = 1; f < 5; ++f) {
      d.campos.push_back({pos, anchos[size_t(f)]});
      pos += anchos[size_t(f)];
    }
  }
  return d;
}

struct Tablas {
  DisenoRegistro d[11];

  Tablas() {
    d[int(TipoRegistro::Insumo)] = Maestro(
        TipoRegistro::Insumo, RegInsumo::Largo,
        {{1, 9},     {11, 90},   {101, 6},   {107, 3},   {110, 8},   {118, 9},   {312, 4},   {276, 12},
         {288, 12},  {300, 12},  {128, 12},  {140, 12},  {152, 12},  {164, 12},  {176, 12},  {188, 10},
         {198, 10},  {208, 10},  {220, 12},  {232, 12},  {264, 12},  {316, 12},  {328, 9},   {338, 12},
         {350, 9},   {360, 9},   {370, 10},  {380, 10},
         // The default order stops at 398 so that writing it never touches byte 399,
         // the "touched by a document" flag.
         {390, 9}});
    d[int(TipoRegistro::Empleado)] = Maestro(
        TipoRegistro::Empleado, RegEmpleado::Largo,
        {{1, 9}, {11, 25}, {36, 25}, {61, 25}, {86, 15}, {101, 45}, {146, 15}, {161, 15}, {176, 50},
         {226, 12}, {238, 12}, {250, 6}, {256, 10}, {266, 10}, {277, 4}});
    d[int(TipoRegistro::Proveedor)] = Maestro(
        TipoRegistro::Proveedor, RegProveedor::Largo,
        {{1, 9}, {11, 40}, {51, 25}, {76, 25}, {101, 45}, {146, 15}, {161, 15}, {176, 15}, {191, 50},
         {241, 9}, {251, 8}, {259, 160}, {419, 12},
         // Default order in the free bytes after Valor Acumulado, clear of Observaciones.
         {431, 4}});
    d[int(TipoRegistro::Centro)] = Maestro(
        TipoRegistro::Centro, RegCentro::Largo,
        {{1, 9}, {11, 90}, {101, 6}, {107, 10}, {117, 8}, {125, 12}, {137, 9}, {147, 9}, {157, 12},
         {169, 10}, {179, 12}, {191, 10}, {202, 4}});
    d[int(TipoRegistro::CuentaEntrada)] =
        Maestro(TipoRegistro::CuentaEntrada, RegCuentaEntrada::Largo, {{1, 9}, {11, 90}, {102, 4}});
    // Default order after Tipo, clear of the work mark at 158.
    d[int(TipoRegistro::CuentaSalida)] = Maestro(TipoRegistro::CuentaSalida, RegCuentaSalida::Largo,
                                                 {{1, 9}, {11, 90}, {101, 9}, {111, 1}, {112, 4}});
    d[int(TipoRegistro::Cotizacion)] = Maestro(TipoRegistro::Cotizacion, RegCotizacion::Largo,
                                               {{1, 9}, {11, 90}, {101, 6}, {107, 40}, {147, 10}});
    d[int(TipoRegistro::CuentaPuc)] = Maestro(TipoRegistro::CuentaPuc, RegCuentaPuc::Largo, {{1, 9}, {11, 100}});
    d[int(TipoRegistro::Documento)] = ConRenglones(
        TipoRegistro::Documento, RegDocumento::Largo,
        {{1, 9},    {11, 9},    {21, 9},    {31, 10},   {41, 9},     {51, 9},     {61, 5},     {66, 1},
         {100, 12}, {112, 12},  {124, 12},  {136, 12},  {148, 600},  {748, 1},    {749, 9},    {760, 1},
         {761, 1},  {765, 1},   {767, 10},  {777, 1},   {3800, 10},  {3810, 10},  {3820, 10}},
        RegDocumento::Renglones, RegDocumento::InicioRenglones, RegDocumento::LargoRenglon,
        AnchoCamposRenglonDocumento);
    d[int(TipoRegistro::Contrato)] = ConRenglones(
        TipoRegistro::Contrato, RegContrato::Largo,
        {{1, 9},     {11, 20},   {31, 9},    {41, 10},   {51, 12},   {63, 12},   {75, 12},
         {87, 25},   {112, 13},  {125, 25},  {150, 13},  {163, 25},  {188, 13},  {201, 25},
         {226, 13},  {239, 25},  {264, 13},  {277, 25},  {302, 13},  {315, 25},  {340, 13},
         {353, 25},  {378, 13},  {391, 12},  {403, 12},  {415, 600}, {1016, 1},  {1017, 1},
         {1018, 1},  {1019, 1},  {1020, 12}, {1032, 8},  {1040, 8},  {1048, 1},  {1049, 1}},
        RegContrato::Renglones, RegContrato::InicioRenglones, RegContrato::LargoRenglon,
        AnchoCamposRenglonContrato);
    d[int(TipoRegistro::Pago)] = ConRenglones(
        TipoRegistro::Pago, RegPago::Largo,
        {{1, 9},    {11, 9},    {21, 9},    {31, 10},   {41, 9},    {51, 9},    {61, 12},   {73, 25},
         {98, 12},  {110, 25},  {135, 13},  {148, 25},  {173, 13},  {186, 25},  {211, 13},  {224, 25},
         {249, 13}, {262, 25},  {287, 13},  {300, 25},  {325, 13},  {338, 25},  {363, 13},  {376, 12},
         {388, 12}, {400, 12},  {412, 600}, {1012, 1},  {1013, 1}},
        RegPago::Renglones, RegPago::InicioRenglones, RegPago::LargoRenglon, AnchoCamposRenglonPago);
  }
};

const Tablas& LasTablas() {
  static const Tablas t;
  return t;
}

bool IgualSinMayusculas(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

}  // namespace

void DefinirEstructurasRegistros() { (void)LasTablas(); }

const DisenoRegistro& Diseno(TipoRegistro tipo) { return LasTablas().d[int(tipo)]; }

const DisenoRegistro* DisenoDeExtension(const char* extension) {
  if (!extension) return nullptr;
  if (*extension == '.') ++extension;
  struct Par {
    const char* ext;
    TipoRegistro tipo;
  };
  static constexpr Par pares[] = {
      {"ISU", TipoRegistro::Insumo},        {"INV", TipoRegistro::Insumo},     {"MOV", TipoRegistro::Insumo},
      {"EMP", TipoRegistro::Empleado},      {"PRO", TipoRegistro::Proveedor},  {"CEN", TipoRegistro::Centro},
      {"CE", TipoRegistro::CuentaEntrada},  {"CS", TipoRegistro::CuentaSalida}, {"COT", TipoRegistro::Cotizacion},
      {"SOL", TipoRegistro::Documento},     {"ODC", TipoRegistro::Documento},  {"ING", TipoRegistro::Documento},
      {"EDA", TipoRegistro::Documento},     {"SDA", TipoRegistro::Documento},  {"TRA", TipoRegistro::Documento},
      {"PLI", TipoRegistro::Documento},     {"CON", TipoRegistro::Contrato},   {"PLO", TipoRegistro::Contrato},
      {"PGR", TipoRegistro::Pago},          {"PMO", TipoRegistro::Pago},
  };
  for (const Par& p : pares)
    if (IgualSinMayusculas(p.ext, extension)) return &Diseno(p.tipo);
  return nullptr;
}

}  // namespace velmara
