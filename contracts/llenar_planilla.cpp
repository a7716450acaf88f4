/*
 * Fills a grid with the payment sheet of a contract. LeerDescuentosPlanilla reads the work file of
 * payment groups, advance figures and concepts; LlenarPlanilla describes the columns of the
 * sheet's record file from it and has ListarInforme list the rows with their subtotals. It then
 * appends indirect costs, totals, net payments, advance and signatures under that listing. The
 * number n of earlier payment groups fixes the column layout and the count of amounts per concept,
 * so both work files must agree on it.
 */
#include "contracts/llenar_planilla.h"

#include "contracts/planilla_pagos.h"
#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "kernel/fechas.h"
#include "kernel/firmas.h"
#include "kernel/numeros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"
#include "reporting/config_impresion.h"

namespace velmara {

// Reads one value per line, in this order: n; n + 1 pairs of date and code; five advance amounts;
// the number of concepts; then for each its name and n + 4 amounts. With n = 2 that is three pairs
// and six amounts per concept. Without the file the result is left at its defaults.
DescuentosPlanilla LeerDescuentosPlanilla() {
  DescuentosPlanilla d;
  std::vector<std::string> l;
  const QString ruta = ResolverNombre(RutasAlmacen().RutaTrabajoDescripcionPlanilla);
  if (!ExisteArchivo(ruta) || !LeerLineasTexto(ruta, &l)) return d;
  size_t i = 0;
  // Both readers advance the same `i`, so the order of the calls below is the order of the file.
  // Past the last line they go on with empty text instead of reading outside the list.
  auto texto = [&]() { return i < l.size() ? l[i++] : std::string(); };
  auto numero = [&]() { return ConvertirEnNumero(texto()); };
  d.n = std::max(0, int(numero()));
  // A damaged file cannot ask for more columns than it holds lines.
  if (size_t(d.n) > l.size()) d.n = 0;
  // One pair more than n: the last one belongs to the acta itself.
  for (int k = 0; k <= d.n; ++k) {
    // Two separate statements, because the order in which arguments of one call are evaluated is
    // not fixed, and date and code could change places.
    std::string fecha(RecortarEspacios(texto()));
    std::string codigo(RecortarEspacios(texto()));
    d.Grupos.emplace_back(std::move(fecha), std::move(codigo));
  }
  d.Anticipo = numero();
  d.AmortizadoAntes = numero();
  d.AmortizadoActa = numero();
  d.AmortizadoTotal = numero();
  d.PorAmortizar = numero();
  const int m = std::max(0, int(numero()));
  // Also stops when the lines run out, so a count too high adds no concepts beyond the file's end.
  for (int k = 0; k < m && i < l.size(); ++k) {
    DescuentosPlanilla::Concepto c;
    c.Nombre = texto();
    for (int j = 0; j < d.n + 4; ++j) c.Valores.push_back(numero());
    d.Conceptos.push_back(std::move(c));
  }
  return d;
}

namespace {

// A money amount as the sheet shows it; "---" for zero.
std::string Dinero(double v) { return FormatearMoneda(v, Config().DecimalesDinero); }

// The number a money cell of the grid shows (its currency sign left out).
double NumeroDeCelda(const Cuadricula& g, int fila, int col) {
  std::string t(g.TextoCelda(fila, col));
  const std::string signo = ACp1252(Config().SignoMonedaInformes);
  // An empty sign must skip the loop: find would match it at once each time, and erasing nothing
  // would never end.
  if (!signo.empty())
    for (size_t p; (p = t.find(signo)) != std::string::npos;) t.erase(p, signo.size());
  return ConvertirEnNumero(t);
}

// Adds a row at the bottom and returns its index, so the sheet's layout follows the order of these
// calls.
int NuevaFila(Cuadricula& g) {
  g.Rows(g.Rows() + 1);
  return g.Rows() - 1;
}

}  // namespace

ResultadoInforme LlenarPlanilla(Cuadricula& g, bool todosCentros, bool desglosar) {
  const DescuentosPlanilla d = LeerDescuentosPlanilla();
  const int n = d.n;
  // Six fixed fields, two for each earlier group, two for the acta, three accumulated and three
  // pending. With n = 2 that makes 18.
  const int campos = 2 * n + 14;
  const int largo = ValoresPlanilla().LargoRegistroPlanilla;

  DefinicionListado l;
  FuenteListado(l, 1);
  l.Titulo = QStringLiteral(" Planilla de Pagos ");
  l.Ruta = ResolverNombre(RutasAlmacen().RutaTrabajoPlanilla);
  l.LargoRegistro = largo;
  l.FilasTitulo = 2;
  l.Subtotales = true;
  l.Filtro = todosCentros ? 0 : largo;

  // Start bytes count from 1, and entry 0 is a filler so that the field number can be the index.
  const int inicios[] = {0, 1, 11, 101, 107, 117, 129};
  const int largos[] = {0, 9, 90, 6, 10, 12, 12};
  l.Campos.resize(size_t(campos));
  for (int f = 1; f <= campos; ++f) {
    CampoListado& k = l.Campos[size_t(f - 1)];
    // From field 7 on the fields are 12 bytes wide and follow each other without a gap: field 7
    // starts at byte 141, field 8 at 153.
    k.Inicio = f <= 6 ? inicios[f] : 141 + 12 * (f - 7);
    k.Largo = f <= 6 ? largos[f] : 12;
    k.Alineacion = 1;
  }
  // Takes the field number from 1 and replaces the alignment set in the loop above. The calls use
  // "C" for quantities, "V" for values and "%" for percentages.
  auto titulo = [&](int f, const std::string& t1, const std::string& t2, const char* tipo, int alineacion) {
    CampoListado& k = l.Campos[size_t(f - 1)];
    k.Titulos = {DeCp1252(t1), DeCp1252(t2)};
    k.Tipo = tipo;
    k.Alineacion = alineacion;
  };
  titulo(1, " Codigo ", "", "", 0);
  titulo(2, " Actividad ", "", "", 0);
  titulo(3, " Unidad ", "", "", 0);
  titulo(4, " Cantidad ", " Contrato ", "C", 1);
  titulo(5, " Precio ", " Unitario ", "V", 1);
  titulo(6, " Valor ", " Total ", "V", 1);
  auto fecha = [](const std::string& f) { return FormatearFecha(f, "/"); };
  auto acta = [](const std::string& codigo) { return std::string(" Acta ").append(codigo); };
  for (int j = 1; j <= n; ++j) {
    const auto& [f, codigo] = d.Grupos[size_t(j - 1)];
    // Broken down, each earlier group is titled with its own code and date; otherwise its columns
    // just say "Anterior".
    if (desglosar) {
      titulo(7 + 2 * (j - 1), acta(codigo), " Cantidad ", "C", 1);
      titulo(8 + 2 * (j - 1), fecha(f), " Valor ", "V", 1);
    } else {
      titulo(7 + 2 * (j - 1), " Cantidad ", " Anterior ", "C", 1);
      titulo(8 + 2 * (j - 1), " Valor ", " Anterior ", "V", 1);
    }
  }
  // The pair after the n earlier ones; the check covers a result read without a file, which may
  // hold no pairs.
  const std::pair<std::string, std::string> delActa =
      size_t(n) < d.Grupos.size() ? d.Grupos[size_t(n)] : std::pair<std::string, std::string>();
  titulo(2 * n + 7, acta(delActa.second), " Cantidad ", "C", 1);
  titulo(2 * n + 8, fecha(delActa.first), " Valor ", "V", 1);
  titulo(2 * n + 9, " Cantidad ", " Acumulada ", "C", 1);
  titulo(2 * n + 10, " Porcentaje ", " Acumulado ", "%", 1);
  titulo(2 * n + 11, " Valor ", " Acumulado ", "V", 1);
  titulo(2 * n + 12, " Cantidad ", " Pendiente ", "C", 1);
  titulo(2 * n + 13, " Porcentaje ", " Pendiente ", "%", 1);
  titulo(2 * n + 14, " Valor ", " Pendiente ", "V", 1);

  // Every field but the code is shown: grid column c is field c + 2.
  for (int f = 2; f <= campos; ++f) l.Visibles.push_back(f);
  // The grid columns of a concept's n + 4 amounts: contracted, earlier values, acta,
  // accumulated and pending values; their fields are summed.
  std::vector<int> columnas = {4};
  for (int j = 1; j <= n; ++j) columnas.push_back(6 + 2 * (j - 1));
  columnas.push_back(2 * n + 6);
  columnas.push_back(2 * n + 9);
  columnas.push_back(2 * n + 12);
  for (int col : columnas) l.Totales.push_back(col + 2);

  ResultadoInforme r = ListarInforme(l, g, nullptr);
  if (!r.Correcto) return r;

  const Configuracion& k = Config();
  const uint32_t pc = uint32_t(k.PrimerPlanoColumnas), sc = uint32_t(k.SegundoPlanoColumnas);
  const uint32_t pt = uint32_t(k.PrimerPlanoTitulos), st = uint32_t(k.SegundoPlanoTitulos);
  // Holds only while the listing is asked for subtotals and nothing has been appended, so it is
  // taken before any new row.
  const int directo = g.Rows() - 2;  // the engine's subtotal row, then one empty row
  g.FijarTextoCelda(directo, 0, "TOTAL COSTO DIRECTO");
  RegistrarEstiloCelda(directo, 0, pc, sc, true, 0);
  // The engine's empty last row becomes the heading of the concepts appended next.
  g.FijarTextoCelda(directo + 1, 0, "COSTO INDIRECTO");
  RegistrarEstiloCelda(directo + 1, 0, pc, st, true, 0);

  const size_t a = columnas.size();  // n + 4
  std::vector<double> indirecto(a, 0), amortizacion(a, 0), retencion(a, 0);
  for (const DescuentosPlanilla::Concepto& k2 : d.Conceptos) {
    // Amortisation and retention are kept apart: they do not count as indirect cost and only enter
    // the net payment further down. The names must match exactly, as they are read untrimmed;
    // repeated ones add up.
    if (k2.Nombre == "AMORTIZACION") {
      for (size_t i = 0; i < a && i < k2.Valores.size(); ++i) amortizacion[i] += k2.Valores[i];
      continue;
    }
    if (k2.Nombre == "RETEGARANTIAS") {
      for (size_t i = 0; i < a && i < k2.Valores.size(); ++i) retencion[i] += k2.Valores[i];
      continue;
    }
    const int fila = NuevaFila(g);
    g.FijarTextoCelda(fila, 0, k2.Nombre);
    // Bounded by both lists, so a concept with fewer amounts leaves its remaining cells untouched.
    for (size_t i = 0; i < a && i < k2.Valores.size(); ++i) {
      g.FijarTextoCelda(fila, columnas[i], Dinero(k2.Valores[i]));
      indirecto[i] += k2.Valores[i];
    }
  }
  const int filaIndirecto = NuevaFila(g);
  g.FijarTextoCelda(filaIndirecto, 0, "TOTAL COSTO INDIRECTO");
  RegistrarEstiloCelda(filaIndirecto, 0, pc, st, true, 0);
  const int filaTotales = NuevaFila(g);
  g.FijarTextoCelda(filaTotales, 0, "VALORES TOTALES");
  RegistrarEstiloCelda(filaTotales, 0, pc, sc, true, 0);
  std::vector<double> totales(a, 0);
  for (size_t i = 0; i < a; ++i) {
    // The direct cost is read back from the subtotal row's text, so it carries the rounding shown
    // there. A cell of 1,000,000 with 150,000 of indirect cost gives 1,150,000.
    totales[i] = NumeroDeCelda(g, directo, columnas[i]) + indirecto[i];
    g.FijarTextoCelda(filaIndirecto, columnas[i], Dinero(indirecto[i]));
    RegistrarEstiloCelda(filaIndirecto, columnas[i], pt, st, false, 1);
    g.FijarTextoCelda(filaTotales, columnas[i], Dinero(totales[i]));
    RegistrarEstiloCelda(filaTotales, columnas[i], pc, sc, false, 1);
  }

  // Per payment column (earlier ones, the acta, the accumulated): what is to be paid.
  NuevaFila(g);
  // The declarations are evaluated from left to right, so the four rows stand in the order
  // written.
  const int filaActa = NuevaFila(g), filaAmortizacion = NuevaFila(g), filaRetencion = NuevaFila(g),
            filaNeto = NuevaFila(g);
  g.FijarTextoCelda(filaActa, 0, "VALOR ACTA");
  g.FijarTextoCelda(filaAmortizacion, 0, "AMORTIZACION ANTICIPO");
  g.FijarTextoCelda(filaRetencion, 0, "RETEN. / DEVOL. GARANTIA");
  g.FijarTextoCelda(filaNeto, 0, "NETO A PAGAR");
  // Leaves out the first and last amounts, contracted and pending, which are not payments. With n
  // = 2 it fills columns 6, 8, 10 and 13.
  for (size_t i = 1; i + 1 < a; ++i) {
    const int col = columnas[i];
    g.FijarTextoCelda(filaActa, col, Dinero(totales[i]));
    g.FijarTextoCelda(filaAmortizacion, col, Dinero(amortizacion[i]));
    g.FijarTextoCelda(filaRetencion, col, Dinero(retencion[i]));
    // The deductions are added with the sign they have in the file: 1,150,000 with -200,000 and
    // -50,000 gives 900,000.
    g.FijarTextoCelda(filaNeto, col, Dinero(totales[i] + amortizacion[i] + retencion[i]));
  }

  NuevaFila(g);
  const std::pair<const char*, double> anticipo[] = {{"VALOR ANTICIPO", d.Anticipo},
                                                     {"VALOR AMORTIZADO ANTERIOR", d.AmortizadoAntes},
                                                     {"VALOR AMORTIZADO ACTA", d.AmortizadoActa},
                                                     {"VALOR AMORTIZADO TOTAL", d.AmortizadoTotal},
                                                     {"VALOR POR AMORTIZAR", d.PorAmortizar}};
  for (const auto& [etiqueta, valor] : anticipo) {
    const int fila = NuevaFila(g);
    g.FijarTextoCelda(fila, 0, etiqueta);
    g.FijarTextoCelda(fila, 2, Dinero(valor));
  }

  // The sheets' three signatures.
  bool primera = true;
  // The signature texts of this sheet are entries 18 to 20, counted from 0.
  for (int j = 18; j <= 20; ++j) {
    std::string firma(RecortarEspacios(ACp1252(Firmas().TextosFirmas[size_t(j)])));
    if (firma.empty()) continue;
    // The two spacing rows are added only once a text is found, so a sheet without signatures gets
    // no empty rows at its end.
    if (primera) {
      NuevaFila(g);
      NuevaFila(g);
      primera = false;
    }
    NuevaFila(g);
    std::string raya(39, '_');
    raya.append(4, ' ');
    g.FijarTextoCelda(NuevaFila(g), 0, raya);
    g.FijarTextoCelda(NuevaFila(g), 0, firma.append(4, ' '));
  }
  // The listing's own result; the rows added since do not change it.
  return r;
}

}  // namespace velmara
