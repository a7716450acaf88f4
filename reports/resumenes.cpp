/*
 * Computes the store's general, periodic and insumo summaries from its fixed-length records and
 * fills the grids that show them. The general and periodic ones add up documents, contracts and
 * payments under the whole-store lock and save one plain number per line; their readers find a
 * figure by its line position, so writer and reader must change together. The insumo summary
 * gathers the exit lines in memory, sorts and sums them by code and writes fixed-length records,
 * which a listing definition reads and a last pass over the grid completes. Grids are filled from
 * saved files or from the shared totals, so those must be ready first.
 */
#include "reports/resumenes.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "budget/principal.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/estado_proceso.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/numeros.h"
#include "kernel/numeros_campo.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"
#include "reporting/config_impresion.h"
#include "reporting/protocolo_informes.h"

namespace velmara {

namespace {

constexpr CampoRegistro kFechaDocumento = CampoDe<TipoRegistro::Documento>(RegDocumento::Fecha);
constexpr CampoRegistro kTotalDocumento = CampoDe<TipoRegistro::Documento>(RegDocumento::Total);
constexpr CampoRegistro kFrenteDocumento = CampoDe<TipoRegistro::Documento>(RegDocumento::Frente);
// For the annulled marks just the start position is kept, because Anulado tests the single byte
// found there.
constexpr int kAnuladoDocumento = CampoDe<TipoRegistro::Documento>(RegDocumento::Anulado).inicio;
constexpr CampoRegistro kFechaContrato = CampoDe<TipoRegistro::Contrato>(RegContrato::Fecha);
constexpr CampoRegistro kAmortizadoContrato = CampoDe<TipoRegistro::Contrato>(RegContrato::ValorAmortizado);
constexpr CampoRegistro kNominalContrato = CampoDe<TipoRegistro::Contrato>(RegContrato::TotalNominal);
constexpr CampoRegistro kAnticipoContrato = CampoDe<TipoRegistro::Contrato>(RegContrato::ValorAnticipo);
constexpr CampoRegistro kNetoContrato = CampoDe<TipoRegistro::Contrato>(RegContrato::TotalNeto);
constexpr CampoRegistro kRetegarantiasContrato = CampoDe<TipoRegistro::Contrato>(RegContrato::Retegarantias);
constexpr int kAnuladoContrato = CampoDe<TipoRegistro::Contrato>(RegContrato::Anulado).inicio;
constexpr CampoRegistro kFechaPago = CampoDe<TipoRegistro::Pago>(RegPago::Fecha);
constexpr CampoRegistro kNetoPago = CampoDe<TipoRegistro::Pago>(RegPago::TotalNeto);
constexpr int kAnuladoPago = CampoDe<TipoRegistro::Pago>(RegPago::Anulado).inicio;

// Annulled documents, contracts and payments count in no summary.
bool Anulado(std::string_view r, int posicion) { return LeerByte(r, posicion) == 'X'; }

double Numero(std::string_view r, CampoRegistro c) { return ConvertirEnNumero(LeerCampo(r, c)); }

QString Ruta(const QString& ruta) { return ResolverNombre(ruta); }

// Every whole record of the file (missing: none); false with the reason on a read error.
bool Recorrer(const QString& ruta, int largo, QString* error, const std::function<void(std::string_view)>& f) {
  return RecorrerRegistros(Ruta(ruta), largo, error, f);
}

// The whole-store lock for a summary's reading: refused, without a word, while another
// computer or user holds any process of the store.
class LecturaBloqueada {
 public:
  // Checks first that no process of the store is held, then takes the total one. Somebody may take
  // a process between the two steps, so a busy answer from the second gives the same Bloqueado
  // result as the first. Another failure gives Fallido with the file and the reason. The flag is
  // set last, so a refused attempt releases nothing afterwards.
  ResultadoResumen Tomar() {
    if (!VerificarProcesosLibres(false)) return {ResultadoResumen::Bloqueado, TextoResumenBloqueado()};
    const ResultadoTomaProceso t = TomarProcesoSinAviso(ProcesoTotal);
    if (t.estado == ResultadoTomaProceso::Ocupado) return {ResultadoResumen::Bloqueado, TextoResumenBloqueado()};
    if (!t)
      return {ResultadoResumen::Fallido,
              QStringLiteral("No fue posible bloquear el almacén:\r") + t.Archivo + u'\r' + t.Motivo};
    tomado_ = true;
    return {};
  }
  void Soltar() {
    if (tomado_) LiberarProceso(ProcesoTotal);
    tomado_ = false;
  }
  // Gives the lock back on whichever return path the caller leaves by. An earlier call of Soltar
  // does no harm, since the flag is then already down.
  ~LecturaBloqueada() { Soltar(); }

 private:
  bool tomado_ = false;
};

QString FalloGrabacion(const QString& ruta) {
  return TextoFalloReemplazo(ruta, QStringLiteral("No fue posible grabar el archivo\r") + ruta);
}

// A small text file written whole beside the target and put in its place at once.
ResultadoResumen GrabarLineas(const QString& ruta, const std::vector<std::string>& lineas) {
  std::string bytes;
  for (const std::string& l : lineas) bytes += l + "\r\n";
  const QString destino = Ruta(ruta);
  ReemplazoArchivo f(destino);
  // The steps are chained so that Confirmar, which puts the new file in place, is reached only
  // after the opening and the whole write succeeded.
  if (!f.Abierto() || !f.Escribir(bytes) || !f.Confirmar()) return {ResultadoResumen::Fallido, FalloGrabacion(destino)};
  return {};
}

std::string Plano(double v) { return TextoDeNumero(v); }

uint32_t Color(int c) { return uint32_t(c); }

std::string Cifra(double v) { return FormatearCifra(v, Config().DecimalesDinero); }

// The grid emptied to the size, without styles or fixed rows.
void PrepararGrilla(Cuadricula& g, int filas, int columnas) {
  // The fixed counts go to zero before the new size is set, so a small grid is not left with more
  // fixed rows or columns than it has. Callers set their own fixed counts afterwards.
  g.QuitarEstilos();
  g.FixedRows(0);
  g.FixedCols(0);
  g.Rows(filas);
  g.Cols(columnas);
  for (int f = 0; f < filas; ++f)
    for (int c = 0; c < columnas; ++c) g.FijarTextoCelda(f, c, {});
}

void FuenteGrilla(Cuadricula& g) {
  g.FontName(Impresion().FuenteListado);
  // A stored size of zero or less falls back to 8.
  g.FontSize(Impresion().TamanoFuenteListado > 0 ? Impresion().TamanoFuenteListado : 8);
  g.FontBold(false);
}

}  // namespace

QString TextoResumenBloqueado() {
  return TextoAlmacenBloqueado(QStringLiteral("No es posible calcular el informe porque el almacén "));
}

// ---- General summary ------------------------------------------------------------------------

ValoresResumenGeneral& ResumenGeneral() {
  // One instance for the whole program, created at the first call. The calculation and the reader
  // fill it, the writer and the grid take their figures from it.
  static ValoresResumenGeneral v;
  return v;
}

void ReiniciarResumenGeneral() { ResumenGeneral() = ValoresResumenGeneral{}; }

namespace {
// The variable exists for the side effect of its initialiser, which registers the reset during
// static initialisation. Nothing reads its value, hence the maybe_unused.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Motor, "resumen_general", &ReiniciarResumenGeneral);
}  // namespace

// Adds everything up in a local copy and hands it to ResumenGeneral() once the five files have
// been read. A refused lock or a read error therefore leaves the earlier totals in memory and on
// disk as they were.
ResultadoResumen CalcularResumenGeneral() {
  PunteroEspera espera;
  LecturaBloqueada bloqueo;
  if (ResultadoResumen r = bloqueo.Tomar(); !r) return r;
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  ValoresResumenGeneral v;
  // The budget is not read from a file here: it is the direct plus the indirect cost that
  // PrincipalPresupuesto() holds at this moment.
  v.ResumenPresupuesto = PrincipalPresupuesto().CostoDirectoPresupuesto + PrincipalPresupuesto().CostoIndirectoPresupuesto;
  QString error;
  // Returns whether the read went well, so the calls can be chained with && further down: the
  // first failure stops the chain and its reason stays in error.
  auto documentos = [&](const QString& ruta, double& total) {
    return Recorrer(ruta, RegDocumento::Largo, &error, [&](std::string_view r) {
      if (!Anulado(r, kAnuladoDocumento)) total += Numero(r, kTotalDocumento);
    });
  };
  auto pagos = [&](const QString& ruta, double& total) {
    return Recorrer(ruta, RegPago::Largo, &error, [&](std::string_view r) {
      if (!Anulado(r, kAnuladoPago)) total += Numero(r, kNetoPago);
    });
  };
  // Chooses the base for advances given as a percentage: the contract's net total when
  // AnticipoCostoTotal is not zero, its nominal total otherwise.
  const bool sobreNeto = CabeceraAlmacen().AnticipoCostoTotal != 0;
  const bool leido =
      documentos(rutas.RutaEntradas, v.ResumenEntradas) && documentos(rutas.RutaSalidas, v.ResumenSalidas) &&
      pagos(rutas.RutaPagosGenerales, v.ResumenTotalPagosGenerales) && pagos(rutas.RutaPagosMO, v.ResumenTotalPagosManoObra) &&
      Recorrer(rutas.RutaContratos, RegContrato::Largo, &error, [&](std::string_view r) {
        if (Anulado(r, kAnuladoContrato)) return;
        const double neto = Numero(r, kNetoContrato);
        v.ResumenContratos += neto;
        // The advance field holds either an amount or a percentage, told apart by the % sign. An
        // amount is added as it stands; a percentage is multiplied by the chosen base. There is no
        // division by 100 here, so the scaling of the percentage rests on ConvertirEnNumero.
        const std::string_view anticipo = RecortarEspacios(LeerCampo(r, kAnticipoContrato));
        if (anticipo.find('%') != std::string_view::npos)
          v.ResumenAnticipos += ConvertirEnNumero(anticipo) * (sobreNeto ? neto : Numero(r, kNominalContrato));
        else
          v.ResumenAnticipos += ConvertirEnNumero(anticipo);
        v.ResumenAmortizado += Numero(r, kAmortizadoContrato);
        v.ResumenRetegarantias += Numero(r, kRetegarantiasContrato);
      });
  if (!leido) return {ResultadoResumen::Fallido, error};
  ResumenGeneral() = v;
  return GrabarResumenGeneral();  // still under the lock, given back on the way out
}

// Writes nine lines without labels. Their order is the contract with LeerResumenGeneral, which
// assigns them by position: a figure added or moved here must be added or moved in its list of
// pointers too.
ResultadoResumen GrabarResumenGeneral() {
  const ValoresResumenGeneral& v = ResumenGeneral();
  return GrabarLineas(RutasAlmacen().RutaResumenGeneral,
                      {Plano(v.ResumenPresupuesto), Plano(v.ResumenEntradas), Plano(v.ResumenSalidas),
                       Plano(v.ResumenContratos), Plano(v.ResumenTotalPagosGenerales),
                       Plano(v.ResumenTotalPagosManoObra), Plano(v.ResumenAnticipos), Plano(v.ResumenAmortizado),
                       Plano(v.ResumenRetegarantias)});
}

// Starts from zeros, so a missing or unreadable file gives an empty summary and no error. A file
// with fewer than nine lines fills the first totals and leaves the others at zero.
void LeerResumenGeneral() {
  ValoresResumenGeneral& v = ResumenGeneral();
  v = ValoresResumenGeneral{};
  const QString ruta = Ruta(RutasAlmacen().RutaResumenGeneral);
  std::vector<std::string> lineas;
  if (ExisteArchivo(ruta) && LeerLineasTexto(ruta, &lineas)) {
    double* totales[] = {&v.ResumenPresupuesto, &v.ResumenEntradas, &v.ResumenSalidas,
                         &v.ResumenContratos, &v.ResumenTotalPagosGenerales, &v.ResumenTotalPagosManoObra,
                         &v.ResumenAnticipos, &v.ResumenAmortizado, &v.ResumenRetegarantias};
    for (size_t i = 0; i < 9 && i < lineas.size(); ++i) *totales[i] = ConvertirEnNumero(lineas[i]);
  }
  // When ValidarPresupuestoAsociado returns false the stored budget is dropped, and the grid then
  // shows Restante as minus the consumption.
  if (!ValidarPresupuestoAsociado()) v.ResumenPresupuesto = 0;
}

// Draws the totals held in ResumenGeneral() without computing or loading them, so
// CalcularResumenGeneral or LeerResumenGeneral has to run before it.
void LlenarResumenGeneral(Cuadricula& g) {
  EstilosCeldasVentana().clear();
  // Without settings of its own this grid is larger than the listings' Arial 8.
  if (!LeerConfigListado(ListadoResumenGeneral) && !ExisteArchivo(Ruta(RutaConfigListado(ListadoResumenGeneral)))) {
    // Reached only when the settings could not be read and their file does not exist. With a file
    // that exists but cannot be read, the font stays as Impresion() has it.
    Impresion().FuenteListado = QStringLiteral("Arial");
    Impresion().TamanoFuenteListado = 12;
  }
  g.IniciarLote();
  PrepararGrilla(g, 19, 3);
  FuenteGrilla(g);
  g.ColAlignment(0, 0);
  g.ColAlignment(1, 1);
  g.ColAlignment(2, 1);
  const Configuracion& k = Config();
  const ValoresResumenGeneral& v = ResumenGeneral();
  // Goods count as consumed when they leave the store, so the exits enter this sum and the entries
  // do not. With exits of 400, general payments of 250 and labour payments of 150 the consumption
  // is 800; against a budget of 1000, Restante shows 200.
  const double consumido = v.ResumenSalidas + v.ResumenTotalPagosGenerales + v.ResumenTotalPagosManoObra;
  // Titulos paints label and figure in the title colours. Columnas paints the label in the column
  // colours and Mixto puts the column text colour on the title background; both give the figure
  // the colours of the totals.
  enum Colores { Titulos, Columnas, Mixto };
  struct Fila {
    int fila;
    const char* etiqueta;
    int columna;
    double valor;
    Colores colores;
  };
  // Rows 3, 8, 10 and 14 have no entry and stay blank, which separates the blocks. The first
  // number is the grid row and the third value the column of the figure, so a new line has to fit
  // within the 19 rows and 3 columns prepared above.
  const Fila filas[] = {
      {0, "Entradas de Almacén", 2, v.ResumenEntradas, Titulos},
      {1, "Salidas de Almacén", 1, v.ResumenSalidas, Columnas},
      {2, "Saldo", 2, v.ResumenEntradas - v.ResumenSalidas, Titulos},
      {4, "Contratos", 2, v.ResumenContratos, Titulos},
      {5, "Pagos Generales", 1, v.ResumenTotalPagosGenerales, Columnas},
      {6, "Pagos Mano de Obra", 1, v.ResumenTotalPagosManoObra, Columnas},
      {7, "Pendiente Contatos", 2, v.ResumenContratos - v.ResumenTotalPagosGenerales - v.ResumenTotalPagosManoObra,
       Titulos},
      {9, "Consumido", 1, consumido, Columnas},
      {11, "Presupuesto", 1, v.ResumenPresupuesto, Mixto},
      {12, "Consumido", 1, consumido, Columnas},
      {13, "Restante", 1, v.ResumenPresupuesto - consumido, Mixto},
      {15, "Anticipos", 2, v.ResumenAnticipos, Titulos},
      {16, "Amortizado", 2, v.ResumenAmortizado, Titulos},
      {17, "Pendiente Amortizar", 2, v.ResumenAnticipos - v.ResumenAmortizado, Titulos},
      {18, "Retegarantías", 2, v.ResumenRetegarantias, Titulos},
  };
  for (const Fila& f : filas) {
    // The labels are UTF-8 in the source while the cells take Windows-1252 bytes, so accents need
    // this conversion.
    g.FijarTextoCelda(f.fila, 0, ACp1252(QString::fromUtf8(f.etiqueta)));
    g.FijarTextoCelda(f.fila, f.columna, Cifra(f.valor));
    uint32_t texto = Color(k.PrimerPlanoTitulos), fondo = Color(k.SegundoPlanoTitulos);
    uint32_t textoCifra = texto, fondoCifra = fondo;
    if (f.colores != Titulos) {
      texto = Color(k.PrimerPlanoColumnas);
      fondo = Color(f.colores == Columnas ? k.SegundoPlanoColumnas : k.SegundoPlanoTitulos);
      textoCifra = Color(k.PrimerPlanoTotales);
      fondoCifra = Color(k.SegundoPlanoTotales);
    }
    RegistrarEstiloCeldaVentana(f.fila, 0, texto, fondo, false, 0);
    RegistrarEstiloCeldaVentana(f.fila, f.columna, textoCifra, fondoCifra, false, 1);
  }
  g.Row(0);
  g.Col(0);
  g.TerminarLote();
}

// ---- Periodic summary -----------------------------------------------------------------------

namespace {

// Turns a date that begins with year and month into a running month number, so that months can be
// subtracted across years: 202403 gives 2024 * 12 + 3 = 24291. A text shorter than six characters
// gives 0.
int MesAbsoluto(std::string_view fecha) {
  if (fecha.size() < 6) return 0;
  return std::atoi(std::string(fecha.substr(0, 4)).c_str()) * 12 + std::atoi(std::string(fecha.substr(4, 2)).c_str());
}

}  // namespace

// Counts calendar months with both ends included and the days ignored, whichever date comes first:
// from 20231115 to 20240210 it is 24290 - 24287 + 1 = 4.
int MesesPeriodo(const QString& desde, const QString& hasta) {
  std::string d = desde.trimmed().toStdString(), h = hasta.trimmed().toStdString();
  if (h < d) std::swap(d, h);
  return MesAbsoluto(h) - MesAbsoluto(d) + 1;
}

// Spreads the figures over a table with one row per month and six columns: orders, entries, exits,
// contracts, general payments and labour payments. The table is built in memory under the lock and
// saved as a list of numbers, which LlenarGrillaResumenPeriodico reads back.
ResultadoResumen GenerarResumenPeriodico() {
  PunteroEspera espera;
  LecturaBloqueada bloqueo;
  if (ResultadoResumen r = bloqueo.Tomar(); !r) return r;
  // The stored period stays as the user gave it; a reversed one is read in order.
  std::string desde = CabeceraAlmacen().DesdeResumenPeriodo.trimmed().toStdString();
  std::string hasta = CabeceraAlmacen().HastaResumenPeriodo.trimmed().toStdString();
  if (hasta < desde) std::swap(desde, hasta);
  // The floor of 0 keeps the table size valid if the dates should yield a negative count.
  const int meses = std::max(0, MesAbsoluto(hasta) - MesAbsoluto(desde) + 1);
  const int inicio = MesAbsoluto(desde);
  // One row more than there are months: row 0 gathers what came before the period and gives the
  // grid its opening balance.
  std::vector<std::array<double, 6>> tabla(size_t(meses) + 1, std::array<double, 6>{});
  auto sumar = [&](int columna, std::string_view fecha, double valor) {
    fecha = RecortarEspacios(fecha);
    // Dates are compared as text, which follows the calendar as long as they are written year,
    // month, day. The comparison uses the full date: with a period from 20231115, a document of
    // 20231110 goes to row 0 although its month is the first of the period. A blank date also
    // sorts before a filled start date.
    if (fecha < std::string_view(desde)) {
      tabla[0][size_t(columna)] += valor;
      return;
    }
    if (fecha > std::string_view(hasta)) return;
    // With a start of 20231115, a document of 20240105 gives 24289 - 24287 + 1 = 3, the third
    // month.
    const int mes = MesAbsoluto(fecha) - inicio + 1;
    // A malformed date can pass both text comparisons and still give a month outside the table.
    // This test keeps it from writing out of bounds.
    if (mes >= 1 && mes <= meses) tabla[size_t(mes)][size_t(columna)] += valor;
  };
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  QString error;
  auto documentos = [&](const QString& ruta, int columna) {
    return Recorrer(ruta, RegDocumento::Largo, &error, [&](std::string_view r) {
      if (!Anulado(r, kAnuladoDocumento)) sumar(columna, LeerCampo(r, kFechaDocumento), Numero(r, kTotalDocumento));
    });
  };
  auto pagos = [&](const QString& ruta, int columna) {
    return Recorrer(ruta, RegPago::Largo, &error, [&](std::string_view r) {
      if (!Anulado(r, kAnuladoPago)) sumar(columna, LeerCampo(r, kFechaPago), Numero(r, kNetoPago));
    });
  };
  const bool leido =
      documentos(rutas.RutaOrdenes, 0) && documentos(rutas.RutaEntradas, 1) && documentos(rutas.RutaSalidas, 2) &&
      Recorrer(rutas.RutaContratos, RegContrato::Largo, &error,
               [&](std::string_view r) {
                 // Contracts at their nominal value here, as the period's commitments.
                 if (!Anulado(r, kAnuladoContrato)) sumar(3, LeerCampo(r, kFechaContrato), Numero(r, kNominalContrato));
               }) &&
      pagos(rutas.RutaPagosGenerales, 4) && pagos(rutas.RutaPagosMO, 5);
  // From here on just the table in memory is used, so the store is given back before the file is
  // written.
  bloqueo.Soltar();
  if (!leido) return {ResultadoResumen::Fallido, error};
  std::vector<std::string> lineas;
  lineas.reserve(1 + 6 * tabla.size());
  // The month count goes first, then six figures per row beginning with row 0. Column c of month m
  // is therefore at line index 1 + 6 * m + c, the formula the grid uses to read it.
  lineas.push_back(std::to_string(meses));
  for (const auto& mes : tabla)
    for (double x : mes) lineas.push_back(Plano(x));
  return GrabarLineas(rutas.RutaResumenPeriodico, lineas);
}

// Rebuilds the table from the saved file and draws one column per month. A file that is absent,
// unreadable or too short gives the bare labels and a text in Aviso, with Meses left untouched.
GrillaResumenPeriodico LlenarGrillaResumenPeriodico(Cuadricula& g) {
  GrillaResumenPeriodico r;
  EstilosCeldasVentana().clear();
  LeerConfigListado(ListadoResumenPeriodico);
  const QString ruta = Ruta(RutasAlmacen().RutaResumenPeriodico);
  std::vector<std::string> lineas;
  const bool leido = ExisteArchivo(ruta) && LeerLineasTexto(ruta, &lineas) && !lineas.empty();
  // -1 marks that nothing could be read, to tell it from a file that states 0 months.
  const int meses = leido ? int(ConvertirEnNumero(lineas[0])) : -1;
  // The index of a label is its grid row, so this order has to match the row numbers used when the
  // months are filled in.
  static const char* const kEtiquetas[] = {"Período",       "Valor Ordenes",  "Saldo Anterior",
                                           "Valor Entradas", "Valor Salidas", "Nuevo Saldo",
                                           "Valor Contratos", "Valor Pagos Generales", "Valor Pagos Mano de Obra",
                                           "Total Pagos"};
  g.IniciarLote();
  // A file for n months needs the count line and n + 1 rows of six figures: for 3 months 1 + 6 * 4
  // = 25 lines. With fewer, the reads by index below would run past the end of lineas.
  if (meses < 0 || lineas.size() < size_t(1 + 6 * (meses + 1))) {
    // Nothing trustworthy to show: the labels alone, and the user is told.
    PrepararGrilla(g, 10, 1);
    FuenteGrilla(g);
    g.FixedRows(1);
    for (int f = 0; f < 10; ++f) g.FijarTextoCelda(f, 0, ACp1252(QString::fromUtf8(kEtiquetas[f])));
    g.TerminarLote();
    r.Aviso = QStringLiteral(
        "El resumen periódico no está disponible o está incompleto.\r"
        "Elija de nuevo el período de consulta para reconstruirlo.");
    return r;
  }
  r.Meses = meses;
  // With 0 months there are no columns to draw: the texts in the grid are not touched and the
  // caller learns it from Meses.
  if (meses == 0) {
    g.TerminarLote();
    return r;
  }
  PrepararGrilla(g, 10, meses + 1);
  FuenteGrilla(g);
  g.FixedRows(1);
  g.FixedCols(1);
  for (int f = 0; f < 10; ++f) g.FijarTextoCelda(f, 0, ACp1252(QString::fromUtf8(kEtiquetas[f])));
  g.ColAlignment(0, 0);
  auto valor = [&](int mes, int columna) { return ConvertirEnNumero(lineas[size_t(1 + 6 * mes + columna)]); };
  // The opening balance is what entered less what left before the period, both taken from row 0.
  double saldo = valor(0, 1) - valor(0, 2);
  // The file holds the number of months but no dates, so the headings start at the period stored
  // in CabeceraAlmacen(). That period must still be the one the file was generated for, or the
  // figures would stand under the wrong months.
  std::string inicio = CabeceraAlmacen().DesdeResumenPeriodo.trimmed().toStdString();
  std::string fin = CabeceraAlmacen().HastaResumenPeriodo.trimmed().toStdString();
  if (fin < inicio) inicio = fin;
  int anio = inicio.size() >= 6 ? std::atoi(inicio.substr(0, 4).c_str()) : 0;
  int mes = inicio.size() >= 6 ? std::atoi(inicio.substr(4, 2).c_str()) : 1;
  const Configuracion& k = Config();
  for (int m = 1; m <= meses; ++m) {
    char encabezado[16];
    std::snprintf(encabezado, sizeof encabezado, "%02d/%04d", mes, anio);
    g.FijarTextoCelda(0, m, encabezado);
    g.FixedAlignment(m, 2);
    g.ColAlignment(m, 1);
    const double entradas = valor(m, 1), salidas = valor(m, 2), generales = valor(m, 4), manoObra = valor(m, 5);
    g.FijarTextoCelda(1, m, Cifra(valor(m, 0)));
    g.FijarTextoCelda(2, m, Cifra(saldo));
    g.FijarTextoCelda(3, m, Cifra(entradas));
    g.FijarTextoCelda(4, m, Cifra(salidas));
    // The balance moves on between rows 2 and 5, so the order of these lines matters. With a
    // previous balance of 300, entries of 100 and exits of 150, row 2 shows 300 and row 5 shows
    // 250, which becomes row 2 of the next month.
    saldo += entradas - salidas;
    g.FijarTextoCelda(5, m, Cifra(saldo));
    g.FijarTextoCelda(6, m, Cifra(valor(m, 3)));
    g.FijarTextoCelda(7, m, Cifra(generales));
    g.FijarTextoCelda(8, m, Cifra(manoObra));
    g.FijarTextoCelda(9, m, Cifra(generales + manoObra));
    // The two balances and the total of payments get the colours of the totals.
    for (int fila : {2, 5, 9})
      RegistrarEstiloCeldaVentana(fila, m, Color(k.PrimerPlanoTotales), Color(k.SegundoPlanoTotales), false, 1);
    if (++mes > 12) {
      mes = 1;
      ++anio;
    }
  }
  g.Row(1);
  g.Col(1);
  g.TerminarLote();
  return r;
}

// ---- Insumo summary -------------------------------------------------------------------------

namespace {

// Start, counted from 1, and width of the fields of a .RIN record. Bytes 10 and 139 belong to no
// field and stay blank. DefinicionListadoResumenInsumos repeats these positions in its Campos, so
// a change here must be made there as well.
constexpr CampoRegistro kRinInsumo{1, 9}, kRinDescripcion{11, 90}, kRinUnidad{101, 6}, kRinGrupo{107, 3},
    kRinClasificacion{110, 8}, kRinCantidadObra{118, 12}, kRinCentro{130, 9}, kRinDescripcionCentro{140, 90},
    kRinCantidad{230, 12}, kRinValor{242, 12}, kRinFrente{254, 9};

// The value a figure has once written into its field as plain decimal text, decimals
// dropped to fit: the sums add what the record would hold. (Written with the reports'
// thousands separators a ten-digit figure lost its last digit to the field.)
double ValorEnCampo(double v, int decimales, CampoRegistro c) {
  std::string t;
  // A value whose text cannot be made to fit its field is added as it is; whether the finished sum
  // fits is checked when the record is written.
  return TextoCifraCampo(v, decimales, c.largo, &t) ? ValorNumerico(t) : v;
}

// Insumo and centre of an exit line, 9 characters each.
constexpr size_t kLargoCodigos = 18;

// An exit line as the summary keeps it: its codes as written, its document's front and
// what its figures add to the two sums.
struct LineaInsumo {
  // Insumo in the first nine bytes, centre in the last nine, padded as in the file and without a
  // closing zero, so it has to be read with its length.
  char codigos[kLargoCodigos];
  char frente[9];
  double cantidad = 0, valor = 0;
};

// A line's place in the summary: its codes upper-cased as three numbers (bytes 1-8, 9-16,
// then 17-18 followed by the line's number in the file), so that sorting these sorts the
// lines by their codes without regard to case and keeps equal codes in the order of the
// file, touching nothing but themselves.
struct OrdenLinea {
  uint64_t a = 0, b = 0, c = 0;
  // Comparing the three numbers in turn gives the same order as comparing the upper-cased bytes
  // from left to right. Because the line number is part of c, no two entries are equal.
  bool operator<(const OrdenLinea& o) const { return a != o.a ? a < o.a : b != o.b ? b < o.b : c < o.c; }
  // The line number sits in the low bits of c, below the two code bytes, and the cast cuts those
  // bytes off.
  uint32_t Linea() const { return uint32_t(c); }
};

// What a line's quantity and unit value fields, as written, add to the two sums: a
// store's lines repeat a few figures, each worked out once.
struct CifrasLinea {
  // Ten characters of quantity followed by twelve of unit value. The text is compared, not the
  // number, so the same figure written in two ways takes two entries with equal results.
  std::array<char, 22> texto;
  bool operator==(const CifrasLinea&) const = default;
};
struct DispersarCifras {
  size_t operator()(const CifrasLinea& c) const { return std::hash<std::string_view>()({c.texto.data(), c.texto.size()}); }
};

}  // namespace

// Works in three stages: read the lines of the exits that are not annulled, sort them by insumo
// and centre, then write one record per run of equal codes with the data of the two master files.
// A read error, a sum too wide for its field or a failed write ends in Fallido before the new file
// is put in place.
ResultadoResumen GenerarResumenInsumos(Progreso* avance) {
  PunteroEspera espera;
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  const QString destino = Ruta(rutas.RutaResumenInsumos);
  if (avance) avance->Mostrar(QStringLiteral(" Resumen de Insumos"), QStringLiteral("Obteniendo Consumos... "));
  const QString salidas = Ruta(rutas.RutaSalidas);
  const int64_t total = ContarRegistros(salidas, RegDocumento::Largo);
  AvancePorcentaje paso(avance);
  int64_t n = 0;
  const int decimales = Config().DecimalesDinero;
  std::array<unsigned char, 256> mayuscula;
  // Worked out once for the 256 byte values, as the sort keys need eighteen conversions per line.
  for (int b = 0; b < 256; ++b) mayuscula[size_t(b)] = MayusculaCp1252((unsigned char)b);
  // Every line with an insumo, in memory; sorted and summed once all are read.
  std::vector<LineaInsumo> lineas;
  std::vector<OrdenLinea> orden;
  std::unordered_map<CifrasLinea, std::pair<double, double>, DispersarCifras> cifras;
  QString error;
  const bool leido = RecorrerRegistros(salidas, RegDocumento::Largo, &error, [&](std::string_view r) {
    paso.Poner(++n, total);
    if (Anulado(r, kAnuladoDocumento)) return;
    // Cut to the width of the front in .RIN, so the copy into the nine bytes of l.frente cannot
    // overrun.
    const std::string_view frente = LeerCampo(r, kFrenteDocumento).substr(0, kRinFrente.largo);
    CifrasLinea clave;
    for (int k = 1; k <= RegDocumento::Renglones; ++k) {
      const char* renglon = r.data() + (RegDocumento::InicioRenglones + RegDocumento::LargoRenglon * (k - 1) - 1);
      // A line without insumo is skipped and the search goes on, since filled lines may follow a
      // blank one.
      if (RecortarEspacios(std::string_view(renglon, 9)).empty()) continue;
      LineaInsumo& l = lineas.emplace_back();
      std::memcpy(l.codigos, renglon, 9);
      std::memcpy(l.codigos + 9, renglon + RegDocumento::OffsetCentroRenglon, RegDocumento::LargoCentroRenglon);
      std::memset(l.frente, ' ', sizeof l.frente);
      std::memcpy(l.frente, frente.data(), frente.size());
      std::memcpy(clave.texto.data(), renglon + 10, 10);
      std::memcpy(clave.texto.data() + 10, renglon + 20, 12);
      // Finds the pair of results for this text or adds an empty one, which is filled in just
      // below the first time it appears.
      auto [c, nueva] = cifras.try_emplace(clave);
      if (nueva) {
        const double cantidad = ConvertirEnNumero(std::string_view(renglon + 10, 10));
        const double unitario = ConvertirEnNumero(std::string_view(renglon + 20, 12));
        // The quantity is first brought to its variable format and then to the field with 3
        // decimals. The value is worked out from the quantity as read, not from the rounded one:
        // 2.5 at 1000 adds 2500.
        c->second = {ValorEnCampo(ValorNumerico(FormatearNumeroVariable(cantidad)), 3, kRinCantidad),
                     ValorEnCampo(cantidad * unitario, decimales, kRinValor)};
      }
      l.cantidad = c->second.first;
      l.valor = c->second.second;
      OrdenLinea& o = orden.emplace_back();
      // Each step moves the earlier bytes up by eight bits, so the first character ends in the
      // highest byte and weighs most when the numbers are compared.
      for (size_t b = 0; b < 8; ++b) o.a = (o.a << 8) | mayuscula[(unsigned char)l.codigos[b]];
      for (size_t b = 8; b < 16; ++b) o.b = (o.b << 8) | mayuscula[(unsigned char)l.codigos[b]];
      // The last two characters of the centre take the top two bytes and the index of the line in
      // lineas the lower part, so the index decides only between equal codes.
      o.c = (uint64_t(mayuscula[(unsigned char)l.codigos[16]]) << 56) |
            (uint64_t(mayuscula[(unsigned char)l.codigos[17]]) << 48) | uint64_t(lineas.size() - 1);
    }
  });
  if (!leido) {
    if (avance) avance->Cerrar();
    return {ResultadoResumen::Fallido, error};
  }
  cifras = {};
  if (avance) {
    avance->Paso(100);
    avance->Mostrar(QStringLiteral(" Resumen de Insumos"), QStringLiteral("Actualizando Descripciones... "));
  }
  // std::sort does not keep equal elements in order by itself; the line index inside the key does
  // that here, so the sums are added in the order of the file.
  std::sort(orden.begin(), orden.end());
  const TablaIndicesAlmacen& indices = IndicesAlmacen();
  CodigosDeIndice indiceInsumos, indiceCentros;
  indiceInsumos.Construir(indices.IndiceInsumos, 0);
  indiceCentros.Construir(indices.IndiceCentros, 0);
  // The two master files once in memory: one look-up per record costs no system call.
  std::string insumos, centros;
  // A master file that does not exist leaves its text empty. Its look-ups then find nothing and
  // the records keep blank descriptions; the summary does not fail for it.
  if (ExisteArchivo(Ruta(rutas.RutaInsumos))) LeerArchivoCompleto(Ruta(rutas.RutaInsumos), &insumos);
  if (ExisteArchivo(Ruta(rutas.RutaCentros))) LeerArchivoCompleto(Ruta(rutas.RutaCentros), &centros);
  // Record numbers count from 1: record 3 of a 100-byte layout starts at offset 200. A number of
  // 0, or a record that would run past the end of the file, gives an empty view. The view points
  // into bytes, so the two texts must stay unchanged while records are written.
  auto maestro = [](const std::string& bytes, int largo, NumeroRegistro n) {
    const size_t desde = size_t(n - 1) * size_t(largo);
    return n > 0 && desde + size_t(largo) <= bytes.size() ? std::string_view(bytes).substr(desde, size_t(largo))
                                                          : std::string_view();
  };
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);
  // A sum's text in its field (both fields are as wide); sums repeat too. A sum whose whole
  // part does not fit is never cut: the summary stops there, naming the insumo and centre.
  static_assert(kRinCantidad.largo == kRinValor.largo);
  std::unordered_map<double, std::string> textos;
  QString noCabe;
  // Returns a reference into the map, which stays valid while more sums are added. On a sum that
  // does not fit it returns an empty text and fills noCabe, so the caller has to look at noCabe
  // before it goes on.
  auto texto = [&](double x, const char* campo, std::string_view codigos) -> const std::string& {
    auto [t, nuevo] = textos.try_emplace(x);
    if (nuevo && !TextoNumeroCampo(x, kRinCantidad.largo, &t->second)) {
      // The entry was added before the conversion was tried. Left in place, it would pass for a
      // finished text the next time the same sum came up.
      textos.erase(t);
      if (noCabe.isEmpty())
        noCabe = MensajeCampoNoCabe(x, QString::fromLatin1(campo), kRinCantidad.largo,
                                    QStringLiteral("[%1] del centro [%2]")
                                        .arg(DeCp1252(RecortarEspacios(codigos.substr(0, 9))),
                                             DeCp1252(RecortarEspacios(codigos.substr(9, 9))))) +
                 QStringLiteral("\n\nNo se generó el resumen.");
      static const std::string vacio;
      return vacio;
    }
    return t->second;
  };
  // .RIN is written a block of records at a time; each record is blank-filled first, so
  // a field takes its value's bytes and keeps blanks after them.
  constexpr size_t kRegistrosBloque = 3000;
  ReemplazoArchivo f(destino);
  f.SinSincronizar();
  bool grabado = f.Abierto();
  // The block holds a whole number of records, so usados reaches its size exactly and no record is
  // split between two writes.
  std::string bloque(kRegistrosBloque * LargoResumenInsumo, ' ');
  size_t usados = 0;
  AvancePorcentaje paso2(avance);
  std::string_view insumo;
  // The ninth character is compared as a single byte, at most 255, so this start value cannot
  // match and the first record does its look-up.
  uint64_t insumoBuscado = 0, insumoBuscado9 = ~uint64_t(0);  // the upper-cased insumo looked up
  // One record per run of lines whose codes are written alike, in the sorted order: the
  // first line's record, the sums added in that order.
  for (size_t i = 0; grabado && i < orden.size();) {
    const LineaInsumo& primera = lineas[orden[i].Linea()];
    double cantidad = primera.cantidad, valor = primera.valor;
    size_t j = i + 1;
    for (; j < orden.size(); ++j) {
      // A hint to the processor to fetch a line that will soon be needed, because the sorted order
      // jumps about in lineas. It has no effect on the result.
      if (j + 16 < orden.size()) __builtin_prefetch(&lineas[orden[j + 16].Linea()]);
      const LineaInsumo& l = lineas[orden[j].Linea()];
      // The sort disregards case but this test does not: AB1 and ab1 come side by side and still
      // get separate records.
      if (std::memcmp(l.codigos, primera.codigos, kLargoCodigos) != 0) break;
      cantidad += l.cantidad;
      valor += l.valor;
    }
    paso2.Poner(int64_t(j), int64_t(orden.size()));
    char* reg = bloque.data() + usados;
    std::memset(reg, ' ', LargoResumenInsumo);
    // Copies at most the width of the field. A shorter value leaves the blanks behind it, and a
    // longer one is cut and cannot reach the next field.
    auto poner = [reg](CampoRegistro c, std::string_view v) {
      std::memcpy(reg + (c.inicio - 1), v.data(), std::min(v.size(), size_t(c.largo)));
    };
    poner(kRinInsumo, std::string_view(primera.codigos, 9));
    poner(kRinCentro, std::string_view(primera.codigos + 9, 9));
    // The front is no part of the key: the record carries the one of its first line, also when
    // later lines of the run have another.
    poner(kRinFrente, std::string_view(primera.frente, sizeof primera.frente));
    const std::string_view codigos(primera.codigos, kLargoCodigos);
    poner(kRinCantidad, texto(cantidad, "Cantidad", codigos));
    poner(kRinValor, texto(valor, "Valor", codigos));
    // Leaves before the record is counted in usados. The test after the loop then keeps the file
    // from being confirmed.
    if (!noCabe.isEmpty()) break;
    // The lines come by insumo: one look-up while the insumo stays the same (the look-up
    // does not regard case).
    const uint64_t buscado9 = orden[i].b >> 56;
    // The insumo code has nine characters: eight are in a and the ninth is the top byte of b. Both
    // must agree before the previous record is used again.
    if (orden[i].a != insumoBuscado || buscado9 != insumoBuscado9) {
      insumo = maestro(insumos, RegInsumo::Largo,
                       indiceInsumos.Buscar(RecortarEspacios(std::string_view(primera.codigos, 9))));
      insumoBuscado = orden[i].a;
      insumoBuscado9 = buscado9;
    }
    // An insumo that was not found still gets its record, with codes and sums but blank
    // description, unit, group, classification and work quantity.
    if (!insumo.empty()) {
      poner(kRinDescripcion, LeerCampo(insumo, di.Campo(RegInsumo::Descripcion)));
      poner(kRinUnidad, LeerCampo(insumo, di.Campo(RegInsumo::Unidad)));
      poner(kRinGrupo, LeerCampo(insumo, di.Campo(RegInsumo::Grupo)));
      poner(kRinClasificacion, LeerCampo(insumo, di.Campo(RegInsumo::Clasificacion)));
      poner(kRinCantidadObra, LeerCampo(insumo, di.Campo(RegInsumo::CantidadObra)));
    }
    const std::string_view centro = maestro(
        centros, RegCentro::Largo, indiceCentros.Buscar(RecortarEspacios(std::string_view(primera.codigos + 9, 9))));
    if (!centro.empty()) poner(kRinDescripcionCentro, LeerCampo(centro, dc.Campo(RegCentro::Descripcion)));
    reg[LargoResumenInsumo - 1] = '\n';
    usados += LargoResumenInsumo;
    if (usados == bloque.size()) {
      grabado = f.Escribir(bloque);
      usados = 0;
    }
    i = j;
  }
  // Writes what remains in the last, partly filled block, and confirms just when nothing failed
  // before. With no exit lines this produces an empty file, not an error.
  grabado = grabado && noCabe.isEmpty() && f.Escribir(std::string_view(bloque).substr(0, usados)) && f.Confirmar();
  if (avance) {
    avance->Paso(100);
    avance->Cerrar();
  }
  // Tested before grabado, because a sum that does not fit also turns grabado false and would
  // otherwise be reported as a failed write.
  if (!noCabe.isEmpty()) return {ResultadoResumen::Fallido, noCabe};
  if (!grabado) return {ResultadoResumen::Fallido, FalloGrabacion(destino)};
  return {};
}

// The three modes read the same file and differ in order, groups and columns. The fifth visible
// column carries the code of the group, or the front; CompletarResumenInsumos reads it in grid
// column 4 and then removes it, so the order of Visibles must suit that method.
DefinicionListado DefinicionListadoResumenInsumos(int modo) {
  DefinicionListado l;
  l.Titulo = QStringLiteral(" Resumen de Insumos ");
  l.Ruta = Ruta(RutasAlmacen().RutaResumenInsumos);
  l.LargoRegistro = LargoResumenInsumo;
  l.FilasTitulo = 1;
  l.ColumnasFijas = 0;
  l.Campos = {{1, 9, {QStringLiteral(" Insumo ")}},
              {11, 90, {QStringLiteral(" Descripción ")}},
              {101, 6, {QStringLiteral(" Unidad ")}},
              {107, 3, {QStringLiteral(" Grupo ")}},
              {110, 8, {QStringLiteral(" Clasificacion ")}},
              {118, 12, {QStringLiteral(" Cantidad ")}, "C", 1},
              {130, 9, {QStringLiteral(" Centro ")}},
              {140, 90, {QStringLiteral(" Descripcion ")}},
              {230, 12, {QStringLiteral(" Cantidad ")}, "C", 1},
              {242, 12, {QStringLiteral(" Valor ")}, "V", 1},
              {254, 9, {QStringLiteral(" Frente ")}}};
  l.ColumnasEtiquetaSubtotal = 3;
  l.Subtotales = true;
  l.TotalGeneral = false;
  l.ClaveNumerica = 0;
  switch (modo) {
    case ModoResumenCentroInsumo:
      // Positions in Campos counted from 1: 8 is the description of the centre, 2 that of the
      // insumo.
      l.Orden = {8, 2};
      l.Grupos = {8};
      l.Visibles = {2, 1, 9, 10, 7};
      l.Totales = {10};
      break;
    case ModoResumenFrenteInsumo:
      l.Orden = {11, 2};
      l.Grupos = {11};
      l.Visibles = {2, 1, 9, 10, 11};
      l.Totales = {10};
      break;
    default:
      l.Orden = {2, 8};
      l.Grupos = {2};
      l.Visibles = {8, 7, 9, 10, 1};
      // Quantities are totalled in this mode alone, where a group is one insumo description. In
      // the other two a group mixes insumos, whose units may differ.
      l.Totales = {9, 10};
      break;
  }
  FuenteListado(l, modo);
  return l;
}

// Adds to the finished grid the codes of the groups and the units, which the listing itself does
// not place there. It relies on the column order of DefinicionListadoResumenInsumos. A second call
// on the same grid skips the rows, as the fifth column is gone by then.
void CompletarResumenInsumos(int modo, Cuadricula& g) {
  const TablaIndicesAlmacen& indices = IndicesAlmacen();
  ArchivoRegistros insumos;
  const bool hayInsumos = insumos.Abrir(Ruta(RutasAlmacen().RutaInsumos), RegInsumo::Largo);
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  std::string maestro;
  // The insumo's record, when the code is in the index and can be read.
  auto leerInsumo = [&](std::string_view codigo) {
    const NumeroRegistro n = IndiceBuscarCodigo(indices.IndiceInsumos, RecortarEspacios(codigo), 0);
    // On success the record is left in maestro, so unidad() and the field reads are meant to
    // follow directly after a true result.
    return hayInsumos && n > 0 && insumos.Leer(n, &maestro);
  };
  auto unidad = [&] { return std::string(RecortarEspacios(LeerCampo(maestro, di.Campo(RegInsumo::Unidad)))); };
  g.IniciarLote();
  // The loop reads column 4, so a grid with fewer columns is passed over.
  if (g.Cols() >= 5) {
    int grupo = -1;
    bool primera = false;
    for (int f = g.FixedRows(); f < g.Rows(); ++f) {
      // Detail rows have a code in column 1; a row without one is taken as the heading of the
      // group that follows.
      if (RecortarEspacios(g.TextoCelda(f, 1)).empty()) {
        grupo = f;  // a group's heading (or a subtotal, which no detail row follows)
        primera = true;
        continue;
      }
      // By insumo and by centre the group row takes the code of its first detail row (by
      // front the heading already shows the front).
      if (primera && grupo >= 0 && modo != ModoResumenFrenteInsumo) {
        const std::string codigo(RecortarEspacios(g.TextoCelda(f, 4)));
        g.FijarTextoCelda(grupo, 1, codigo);
        // By insumo the heading also receives the work quantity with its unit, for example 120
        // [M3].
        if (modo == ModoResumenInsumoCentro && leerInsumo(codigo))
          g.FijarTextoCelda(grupo, 2,
                            FormatearNumeroVariable(LeerCampo(maestro, di.Campo(RegInsumo::CantidadObra))) + " [" +
                                unidad() + "]");
      }
      primera = false;
      // In the other modes the insumo changes from row to row, so the unit goes behind the
      // quantity of the detail row: 12.5 becomes 12.5 [KG]. A code that is not found leaves the
      // cell as it was.
      if (modo != ModoResumenInsumoCentro && leerInsumo(g.TextoCelda(f, 1)))
        g.FijarTextoCelda(f, 2, std::string(g.TextoCelda(f, 2)) + " [" + unidad() + "]");
    }
  }
  if (g.Rows() > 0 && g.Cols() > 1) g.FijarTextoCelda(0, 1, ACp1252(QStringLiteral("Código")));
  // Column 4 is dropped last, once the loop has taken the codes of the groups from it.
  if (g.Cols() > 4) g.Cols(4);
  g.TerminarLote();
}

ResultadoInforme ListarResumenInsumos(int modo, Cuadricula& g, Progreso* avance) {
  // The grid is completed whatever the listing returned, and the caller still receives the result
  // of the listing.
  const ResultadoInforme r = ListarInforme(DefinicionListadoResumenInsumos(modo), g, avance);
  CompletarResumenInsumos(modo, g);
  return r;
}

}  // namespace velmara
