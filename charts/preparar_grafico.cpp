/*
 * Turns the chart kind held in EstadoGrafico() into figures, and those into a drawing.
 * PrepararDatosGrafico runs first and fills the shared options, series and data;
 * DescripcionGrafico then chooses the words and settings, and CalcularGrafico the engine. Both of
 * these branch on the same pairs of style and kind, so a new pair has to be added to both.
 * MayorMargenGrafico repeats the last two steps with trial margins, and TextoDatosGrafico writes
 * the prepared figures out as text.
 */
#include "charts/preparar_grafico.h"

#include <algorithm>

#include "budget/cronograma.h"
#include "charts/datos_almacen_grafico.h"
#include "charts/datos_avance_grafico.h"
#include "charts/datos_grafico.h"
#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/fechas.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "platform/cp1252.h"
#include "platform/medida_texto.h"

namespace velmara {

QString CaptionGrafico(int tipo) {
  // Slot 0 is a filler so that the kind is the index. A new kind needs its caption here and a
  // higher limit in the test below.
  static const char* const c[] = {"",
                                  "Composición del Costo Total",
                                  "Composición de Centros de Costos",
                                  "Recursos Representativos",
                                  "Centros Representativos",
                                  "Proveedores Representativos",
                                  "Contratistas  Representativos",
                                  "Avance e Inversión General del Proyecto",
                                  "Avance e Inversión por Centros",
                                  "Avance General del Proyecto",
                                  "Avance por Centros",
                                  "Valor Ganado"};
  return tipo >= 1 && tipo <= 11 ? QString::fromUtf8(c[tipo]) : QString();
}

// These kinds match the calls in PrepararDatosGrafico: 2 passes true for centres, while 8 and 10
// pass false as the first argument of DatosAvance.
bool GraficoPorCentro(int tipo) { return tipo == 2 || tipo == 8 || tipo == 10; }

bool EstiloPermitido(int tipo, int estilo) {
  // Stricter than CalcularGrafico, which would also draw kinds 1 to 4 as a polygon.
  if (tipo >= 1 && tipo <= 4) return estilo == EstiloBarras || estilo == EstiloTorta;
  if (tipo >= 7 && tipo <= 10) return estilo == EstiloSectores;
  // Kinds 5, 6 and 11 draw nothing as rings: that style is not offered.
  return estilo != EstiloSectores;
}

ResultadoPreparacion PrepararDatosGrafico() {
  EstadoGraficos& g = EstadoGrafico();
  const int tipo = g.TipoGrafico;
  ResultadoPreparacion r;
  // Whether the file was there when the reading began (a file cut short is gone after it).
  const QString rutaOpciones = RutaOpcionesGrafico(tipo);
  r.existiaOpciones = !rutaOpciones.isEmpty() && ExisteArchivo(ResolverNombre(rutaOpciones));
  LeerOpcionesGrafico(tipo);
  OpcionesGrafico& o = g.Opciones;
  g.TituloGrafico = CabeceraAlmacen().NombreObra;
  g.SubtituloGrafico = CabeceraAlmacen().PropietarioObra;
  // Series and data are emptied before anything is read, so a damaged budget or an unknown kind
  // ends with no figures instead of those of the previous chart.
  g.Serie.Limpiar();
  DatosGrafico& d = g.Datos;
  d = DatosGrafico{};
  const auto& p = PaletaGraficoFija();
  // A budget chart of a damaged budget draws none of its figures and keeps no data of it.
  if (tipo >= 7 && ValidarPresupuestoAsociado()) r.presupuestoDanado = DanoPresupuestoAsociado();
  // The damage is looked up only from kind 7 on, so this is true for every store chart.
  const bool conPresupuesto = r.presupuestoDanado.isEmpty();
  switch (tipo) {
    case 1:
    case 2:
      DatosComposicionProyectoCentros(tipo == 2);
      // Overrides whatever the options file said; only a chart without a file starts with
      // alternated labels.
      o.AlternarEtiquetas = false;
      if (!r.existiaOpciones) {
        o.EstiloGrafico = EstiloTorta;
        o.AlternarEtiquetas = true;
      }
      break;
    case 3: DatosInsumosRepresentativos(); break;
    case 4: DatosCentrosRepresentativos(); break;
    case 5: DatosProveedoresRepresentativos(); break;
    case 6: DatosContratistasRepresentativos(); break;
    case 7:
    case 8:
    case 9:
    case 10:
      // The first flag marks the kinds that are not split by centre (7 and 9), the second those
      // that show investment as well as progress (7 and 8). Kind 8 therefore passes false and
      // true.
      if (conPresupuesto) DatosAvance(tipo == 7 || tipo == 9, tipo == 7 || tipo == 8);
      o.AlternarEtiquetas = false;
      if (!r.existiaOpciones) {
        o.EstiloGrafico = EstiloSectores;
        o.ColorTitulo = p[8];
        o.FuenteTitulo = QStringLiteral("Arial");
        o.TamanoTitulo = 20;
        o.NegritaTitulo = true;
        o.FuenteEjes = QStringLiteral("Arial");
        o.TamanoEjes = 20;
        o.NegritaEjes = true;
        o.MostrarValores = true;
      }
      break;
    case 11: {
      if (!r.existiaOpciones) o.EstiloGrafico = EstiloPoligono;
      if (!conPresupuesto) break;
      DatosInversionPeriodos(false);
      const int N = g.NumeroPeriodos;
      const int A = g.NumeroActividades;
      // Running totals by period, with slot 0 as the zero they start from: period amounts of 10, 5
      // and 20 become 10, 15 and 35. In InversionPeriodos, period i is in row i + 1, and the
      // amount added is in column A + 1.
      std::vector<double> planeado(size_t(N + 1), 0.0), ganado(size_t(N + 1), 0.0);
      for (int i = 1; i <= N; ++i)
        planeado[size_t(i)] = planeado[size_t(i - 1)] + g.InversionPeriodos[size_t(i + 1)][size_t(A + 1)];
      // The earned amounts are read from the same table as the planned ones, so the planned totals
      // must be added up before this call.
      DatosInversionPeriodos(true);
      for (int i = 1; i <= N; ++i)
        ganado[size_t(i)] = ganado[size_t(i - 1)] + g.InversionPeriodos[size_t(i + 1)][size_t(A + 1)];
      DatosConsumoPeriodos();
      for (int i = 1; i <= N; ++i) g.Serie.Agregar(g.EtiquetasPeriodo[size_t(i + 1)], planeado[size_t(i)]);
      // Slot 0 is a filler. Series 1 has a point for every period, while series 2 and 3 have their
      // own last period and may be shorter.
      d.PuntosSerie = {0, N, g.UltimoPeriodoAvanzado, g.UltimoPeriodoConsumido};
      // Series 2 and 3 go in below, once the count is known.
      d.NumeroSeries = 3;
      // Periods beyond the category limit are left out here, just as series 1 is cut further down.
      const int n = std::min(N, kMaximoCategorias);
      for (int c = 1; c <= n; ++c) {
        d.Valor(c, 2) = ganado[size_t(c)];
        // A period that the consumed series does not reach counts as zero instead of being read
        // past the end.
        d.Valor(c, 3) = c < int(g.ValoresSerie3.size()) ? g.ValoresSerie3[size_t(c)] : 0;
      }
      break;
    }
    default: break;
  }
  // Kinds 3 to 6 share this default. It applies only without an options file, so a saved style is
  // kept.
  if ((tipo >= 3 && tipo <= 6) && !r.existiaOpciones) o.EstiloGrafico = EstiloBarras;
  d.NumeroCategorias = g.Serie.NumeroDatos;
  // With 230 entries and a limit of 200, the first 200 are kept and demasiados tells the caller to
  // warn the user.
  if (d.NumeroCategorias > kMaximoCategorias) {
    r.demasiados = true;
    d.NumeroCategorias = kMaximoCategorias;
  }
  d.NumeroSeries = tipo == 11 ? 3 : 1;
  // Series and data both count from 1. Series 1 is copied here for every kind, and for kind 11 it
  // joins the two series stored above.
  for (int c = 1; c <= d.NumeroCategorias; ++c) {
    d.EtiquetasGrafico[size_t(c)] = g.Serie.EtiquetasDatos[size_t(c)];
    d.Valor(c, 1) = g.Serie.ValoresSerie1[size_t(c)];
  }
  // Figures of a damaged budget are not saved. The range is worked out last because it needs all
  // the series in place.
  if (conPresupuesto) GrabarDatosGrafico(tipo);
  CalcularMinimoMaximo(d, nullptr, &g.MinimoDatos, &g.MaximoDatos);
  return r;
}

std::vector<EntradaCentroGrafico> ListaCentrosGrafico() {
  std::vector<EntradaCentroGrafico> l;
  const QString ruta = RutasAlmacen().RutaCentros;
  if (ruta.isEmpty() || !ExisteArchivo(ResolverNombre(ruta))) return l;
  int n = 0;
  const CampoRegistro nombre = Diseno(TipoRegistro::Centro).Campo(RegCentro::Descripcion);
  RecorrerRegistros(ResolverNombre(ruta), RegCentro::Largo, nullptr, [&](std::string_view reg) {
    // Counts every record, including those without a name, so the number stays the record's
    // position: with the second of three names blank, the list holds 1 and 3.
    ++n;
    QString t = DeCp1252(LeerCampoRecortado(reg, nombre)).toLower();
    // A blank name leaves here, before its first letter is touched. Otherwise OBRA GRIS becomes
    // Obra gris.
    if (t.isEmpty()) return;
    t[0] = t[0].toUpper();
    l.push_back({t, n});
  });
  return l;
}

DescripcionDibujo DescripcionGrafico(double anchoCaja, double altoCaja) {
  DescripcionDibujo dd;
  dd.AnchoCaja = anchoCaja;
  dd.AltoCaja = altoCaja;
  // On screen the drawing is as high as its box; the printer output replaces this value after the
  // call.
  dd.AltoEscala = altoCaja;
  const EstadoGraficos& g = EstadoGrafico();
  const int tipo = g.TipoGrafico, estilo = g.Opciones.EstiloGrafico;
  const bool total = Config().GraficosCostoTotal != 0;
  // Both tables are indexed by kind and reach only to 6, so every use needs the range test that
  // stands before it.
  static const char* const ejeX[] = {"", "Grupo", "Centro", "Recursos", "Centro", "Proveedor", "Contratista"};
  static const char* const categoria[] = {"", "Grupo", "Centro", "Recurso", "Centro", "Proveedor", "Contratista"};
  // The total or direct cost setting changes only the words of kind 11.
  const QString acumulado = total ? QStringLiteral("Costo Total Acumulado") : QStringLiteral("Costo Directo Acumulado");
  dd.NombreEjeY = QStringLiteral("Costo Directo");
  dd.PalabraSerie = QStringLiteral("Costo Directo");
  dd.PalabraAporte = QStringLiteral("Aporte");
  if (estilo == EstiloBarras || estilo == EstiloPoligono) {
    if (tipo >= 1 && tipo <= 6) {
      PrepararGraficoBarrasPoligono(dd);
      dd.NombreEjeX = QString::fromUtf8(ejeX[tipo]);
    } else if (tipo == 11) {
      // The words are set after this call, so they stand whatever it writes into dd.
      PrepararGraficoBarrasPoligono(dd);
      dd.NombreEjeX = QStringLiteral("Período");
      dd.MostrarNotaPieDibujo = true;
      dd.NotaPieDibujo = QStringLiteral("Inicio: ") + DeCp1252(ConvertirFechaTexto(Cronograma().FechaInicioAvance));
      dd.NombreEjeY = acumulado;
    }
  } else if (estilo == EstiloTorta) {
    if (tipo >= 1 && tipo <= 6) {
      PrepararGraficoTorta(dd);
      dd.PalabraCategoria = QString::fromUtf8(categoria[tipo]);
    } else if (tipo == 11) {
      PrepararGraficoTorta(dd);
      dd.PalabraCategoria = QStringLiteral("Período");
      dd.PalabraSerie = acumulado;
    }
  } else if (estilo == EstiloSectores && tipo >= 7 && tipo <= 10) {
    PrepararGraficoCorona(dd);
  }
  return dd;
}

GraficoCalculado CalcularGrafico(const DescripcionDibujo& dd, const MedidorFuente& medidor) {
  const EstadoGraficos& g = EstadoGrafico();
  const int tipo = g.TipoGrafico, estilo = g.Opciones.EstiloGrafico;
  const bool barras = estilo == EstiloBarras || estilo == EstiloPoligono;
  if (barras && ((tipo >= 1 && tipo <= 6) || tipo == 11)) return CalcularBarrasPoligono(dd, g.Datos, medidor);
  if (estilo == EstiloTorta && ((tipo >= 1 && tipo <= 6) || tipo == 11)) return CalcularTorta(dd, g.Datos, medidor);
  if (estilo == EstiloSectores && tipo >= 7 && tipo <= 10) return CalcularSectores(dd, g.Datos, medidor);
  // A pair of style and kind that no engine draws gives a drawing with a size but no steps, which
  // paints as an empty chart.
  GraficoCalculado vacio;
  vacio.ancho = dd.AnchoCaja;
  vacio.alto = dd.AltoEscala;
  return vacio;
}

namespace {

// Whether the drawing still shows its figure, as a reader reads it: the bars' or the
// polygon's area, the pie, the ring. A style that draws nothing has nothing to lose.
bool FiguraVisible(const GraficoCalculado& g) {
  if (g.pasos.empty()) return true;
  const double m = kFiguraMinimaGrafico;
  // The ring is judged by its diameter, so a radius of half the minimum is enough. The pie and the
  // bars' area must reach the minimum in both directions.
  if (g.RadioExterior > 0) return 2 * g.RadioExterior >= m;
  if (!g.Elipse.isNull()) return g.Elipse.width() >= m && g.Elipse.height() >= m;
  return g.Area.width() >= m && g.Area.height() >= m;
}

}  // namespace

// Finds the largest margin by trial: DescripcionGrafico and CalcularGrafico work from the shared
// options, so each trial is written into the real option and the old value is put back at the end.
// Returns -1 when the figure is too small even with no margin.
double MayorMargenGrafico(int eje, double anchoCaja, double altoCaja, const MedidorFuente& medidor) {
  OpcionesGrafico& o = EstadoGrafico().Opciones;
  double& margen = eje == 0 ? o.MargenHorizontal : o.MargenVertical;
  const double anterior = margen;
  auto cabe = [&](double cm) {
    margen = cm;
    return FiguraVisible(CalcularGrafico(DescripcionGrafico(anchoCaja, altoCaja), medidor));
  };
  // The search starts from the box's longer side in centimetres, taken as a margin too large
  // without being tested.
  double bajo = 0, alto = std::max(anchoCaja, altoCaja) * kTwipsPorPixel / kTwipsPorCm;
  double r = -1;
  if (cabe(bajo)) {
    // The figure shrinks as the margin grows: the last margin that keeps it, to a hundredth.
    while (alto - bajo > 0.001) {
      const double medio = (bajo + alto) / 2;
      (cabe(medio) ? bajo : alto) = medio;
    }
    // The low end is the last margin that passed, so the result is one that keeps the figure. From
    // 16 cm the search takes 14 halvings, each with a full calculation.
    r = bajo;
  }
  // The last trial may have been one that hid the figure, so the user's margin must be restored
  // before returning.
  margen = anterior;
  return r;
}

// Writes one line per category: label, tab, value, carriage return. A value of zero or more gets a
// leading space where a minus sign would stand. Only series 1 is written, also for kind 11.
QString TextoDatosGrafico() {
  const DatosGrafico& d = EstadoGrafico().Datos;
  QString t;
  for (int c = 1; c <= d.NumeroCategorias; ++c) {
    const double v = d.Valor(c, 1);
    t += d.EtiquetasGrafico[size_t(c)] + u'\t' + (v >= 0 ? QStringLiteral(" ") : QString()) +
         QString::fromStdString(TextoDeNumero(v)) + u'\r';
  }
  return t;
}

}  // namespace velmara
