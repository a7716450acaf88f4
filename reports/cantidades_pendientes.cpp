/*
 * Turns the running totals of each insumo into pending quantities and their values, then describes
 * how the result is listed. GenerarCantidadesPendientes builds the new content in memory and
 * replaces the work file only after the whole insumo file has been read. ListadoPendientes points
 * the listing at that file, so generation comes first for fresh figures. Both rely on the same
 * byte positions, and the sort buttons and the listing share one table of modes.
 */
#include "reports/cantidades_pendientes.h"

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"

namespace velmara {

namespace {

// claves are the listing fields to sort by, most significant first. corte is the field whose
// change closes a group, 0 for no groups. numerica is the 1-based place in claves of the quantity
// key, 0 when the keys hold no quantity: group, classification and orders give 3.
struct ModoPendientes {
  const char* tooltip;
  std::vector<int> claves;
  int corte;
  int numerica;
};

// The position in this table is the mode minus 24, for the tooltips and the listing alike, so a
// row moved here changes what a mode number means. Mode 30 takes index 6: group, classification,
// entries.
const std::vector<ModoPendientes>& Modos() {
  static const std::vector<ModoPendientes> m = {
      {" Insumo [Ctrl+1] ", {PenInsumo}, 0, 0},
      {" Ordenes [Ctrl+2] ", {PenOrdenes}, 0, 1},
      {" Entradas [Ctrl+3] ", {PenEntradas}, 0, 1},
      {" Salidas [Ctrl+4] ", {PenSalidas}, 0, 1},
      {" Grupo - Clf - Insumo [Ctrl+5] ", {PenGrupo, PenClasificacion, PenInsumo}, PenClasificacion, 0},
      {" Grupo - Clf - Ordenes [Ctrl+6] ", {PenGrupo, PenClasificacion, PenOrdenes}, PenClasificacion, 3},
      {" Grupo - Clf - Entradas [Ctrl+7] ", {PenGrupo, PenClasificacion, PenEntradas}, PenClasificacion, 3},
      {" Grupo - Clf - Salidas [Ctrl+8] ", {PenGrupo, PenClasificacion, PenSalidas}, PenClasificacion, 3},
      {" Grupo - Insumo [Ctrl+9] ", {PenGrupo, PenInsumo}, PenGrupo, 0},
      {" Grupo - Ordenes", {PenGrupo, PenOrdenes}, PenGrupo, 2},
      {" Grupo - Entradas", {PenGrupo, PenEntradas}, PenGrupo, 2},
      {" Grupo - Salidas", {PenGrupo, PenSalidas}, PenGrupo, 2},
  };
  return m;
}

// The quantity as shown (at most three decimals) and read back.
double Cantidad(double v) { return ConvertirEnNumero(FormatearNumeroVariable(v)); }
double Dinero(double v) { return ConvertirEnNumero(FormatearCifra(v, Config().DecimalesDinero)); }

}  // namespace

const std::vector<QString>& TextosModosPendientes() {
  static const std::vector<QString> t = [] {
    std::vector<QString> v;
    for (const ModoPendientes& m : Modos()) v.push_back(QString::fromUtf8(m.tooltip));
    return v;
  }();
  return t;
}

ResultadoTrabajo GenerarCantidadesPendientes(Progreso* avance) {
  ResultadoTrabajo r;
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  const QString isu = ResolverNombre(rutas.RutaInsumos);
  const int64_t total = ContarRegistros(isu, RegInsumo::Largo);
  if (avance) avance->Mostrar(QStringLiteral(" Relación de Pendientes"), QStringLiteral("Calculando..."));
  AvancePorcentaje paso(avance);
  std::string salida;
  int64_t i = 0;
  const bool leido = RecorrerRegistros(isu, RegInsumo::Largo, &r.error, [&](std::string_view reg) {
    paso.Poner(++i, total);
    auto numero = [&](int campo) { return ConvertirEnNumero(LeerCampo(reg, d.Campo(campo))); };
    // Each stage is subtracted from the one before it. With 100 requested, 70 ordered, 75 entered
    // and 40 issued, the results are 30, -5 and 35; the insumo stays because one of them is above
    // zero. At a net price of 2 the values are 60, -10 and 70. Rounding comes before the test, so
    // a tiny remainder of the subtraction does not list an insumo.
    const double ordenar = Cantidad(numero(RegInsumo::Solicitudes) - numero(RegInsumo::Ordenes));
    const double entrar = Cantidad(numero(RegInsumo::Ordenes) - numero(RegInsumo::Entradas));
    const double salir = Cantidad(numero(RegInsumo::Entradas) - numero(RegInsumo::Salidas));
    if (ordenar <= 0 && entrar <= 0 && salir <= 0) return;
    const double neto = numero(RegInsumo::PrecioNeto);
    // These positions must agree with l.Campos in ListadoPendientes. Byte 10 and bytes 220 to 240
    // belong to no field and keep what the blank record holds.
    std::string s = RegistroEnBlanco(LargoPendiente);
    PonerTexto(s, 1, 9, LeerCampo(reg, d.Campo(RegInsumo::Codigo)));
    PonerTexto(s, 11, 90, LeerCampo(reg, d.Campo(RegInsumo::Descripcion)));
    PonerTexto(s, 101, 6, LeerCampo(reg, d.Campo(RegInsumo::Unidad)));
    PonerTexto(s, 107, 3, LeerCampo(reg, d.Campo(RegInsumo::Grupo)));
    PonerTexto(s, 110, 8, LeerCampo(reg, d.Campo(RegInsumo::Clasificacion)));
    PonerTexto(s, 118, 12, TextoDeNumero(ordenar));
    PonerTexto(s, 130, 12, TextoDeNumero(entrar));
    PonerTexto(s, 142, 12, TextoDeNumero(salir));
    PonerTexto(s, 154, 10, LeerCampo(reg, d.Campo(RegInsumo::PrecioBruto)));
    PonerTexto(s, 164, 10, LeerCampo(reg, d.Campo(RegInsumo::PrecioNeto)));
    PonerTexto(s, 174, 10, LeerCampo(reg, d.Campo(RegInsumo::FechaPrecio)));
    PonerTexto(s, 184, 12, TextoDeNumero(Dinero(ordenar * neto)));
    PonerTexto(s, 196, 12, TextoDeNumero(Dinero(entrar * neto)));
    PonerTexto(s, 208, 12, TextoDeNumero(Dinero(salir * neto)));
    salida += s;
    ++r.registros;
  });
  if (avance) {
    avance->Paso(100);
    avance->Cerrar();
  }
  // A failed read ends here, before the write, so partial content never replaces the previous work
  // file.
  if (!leido) return r;
  r.error = GrabarArchivoTrabajo(rutas.RutaPendientes, salida);
  return r;
}

DefinicionListado ListadoPendientes(int modo, bool grupoClf, bool dinero) {
  // An unknown mode becomes 24 before it is used, which keeps the index into Modos() between 0 and
  // 11.
  if (modo < PrimerModoPendientes || modo > UltimoModoPendientes) modo = PrimerModoPendientes;
  DefinicionListado l;
  FuenteListado(l, modo);
  l.Titulo = QStringLiteral(" Relación de Pendientes");
  l.Ruta = ResolverNombre(RutasAlmacen().RutaPendientes);
  l.LargoRegistro = LargoPendiente;
  // The order of this list fixes the field numbers: the enum counts from 1, so PenOrdenes, 6, is
  // the sixth entry, at byte 118.
  l.Campos = {{1, 9, {QStringLiteral(" Código ")}},
              {11, 90, {QStringLiteral(" Insumo ")}},
              {101, 6, {QStringLiteral(" Unidad ")}},
              {107, 3, {QStringLiteral(" Grupo ")}},
              {110, 8, {QStringLiteral(" Clasificación ")}},
              {118, 12, {QStringLiteral(" Ordenes")}, "C", 1},
              {130, 12, {QStringLiteral(" Entradas ")}, "C", 1},
              {142, 12, {QStringLiteral(" Salidas ")}, "C", 1},
              {154, 10, {QStringLiteral(" Precio Bruto ")}, "V", 1},
              {164, 10, {QStringLiteral(" Precio Neto ")}, "V", 1},
              {174, 10, {QStringLiteral(" Fecha ")}, "F", 1},
              {184, 12, {QStringLiteral(" Vlr Ordenes ")}, "V", 1},
              {196, 12, {QStringLiteral(" Vlr Entradas ")}, "V", 1},
              {208, 12, {QStringLiteral(" Vlr Salidas ")}, "V", 1}};
  const ModoPendientes& m = Modos()[size_t(modo - PrimerModoPendientes)];
  l.Orden = m.claves;
  l.ClaveNumerica = m.numerica;
  if (m.corte > 0) l.Grupos = {m.corte};
  l.Subtotales = true;
  l.TotalGeneral = true;
  l.Visibles = {PenCodigo, PenInsumo, PenUnidad};
  if (grupoClf) l.Visibles.insert(l.Visibles.end(), {PenGrupo, PenClasificacion});
  l.Visibles.insert(l.Visibles.end(), {PenOrdenes, PenEntradas, PenSalidas});
  if (dinero)
    l.Visibles.insert(l.Visibles.end(),
                      {PenPrecioBruto, PenPrecioNeto, PenFecha, PenValorOrdenes, PenValorEntradas, PenValorSalidas});
  l.Totales = {PenValorOrdenes, PenValorEntradas, PenValorSalidas};
  return l;
}

}  // namespace velmara
