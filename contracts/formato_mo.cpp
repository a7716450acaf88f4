/*
 * Builds the workbook in which labour hours are written down, and turns a filled one into
 * contracts and payments. GenerarFormatoMO lays out the marked employees and centres in one of
 * three layouts; ProcesarFormatoMO takes two locks, loads the workbook and hands it to the
 * detailed or the simplified reader by configuration. Both readers collect errors, ask whether to
 * go on, and end in an AnexoDocumentos, which adds the pairs in one transaction. Builders and
 * readers share no layout table, just the same row and column arithmetic, so a change on one side
 * needs the same change on the other.
 */
#include "contracts/formato_mo.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "contracts/registros_contrato.h"
#include "kernel/cabecera.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/bloqueos.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/fechas.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/maestros_otro_almacen.h"
#include "kernel/numeros.h"
#include "kernel/numeros_campo.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "platform/cp1252.h"
#include "platform/libro_hoja.h"

namespace velmara {
namespace {

constexpr int kGris = 15, kGrisOscuro = 16, kAmarillo = 36;

const QString kNotaDetallada = QStringLiteral(
    "IMPORTANTE: SOLO DEBE DILIGENCIAR LAS COLUMNAS HORA INI Y HORA FIN, CON FORMATO HH:MMA O HH:MMP");
const QString kNotaSimplificada = QStringLiteral(
    "IMPORTANTE: SOLO DEBE DILIGENCIAR LAS COLUMNAS CANTIDAD, HORAS, VALOR HORA Y FRENTE. ELIMINE RENGLONES QUE NO "
    "USE");
const QString kContratoTexto = QStringLiteral(
    "Contrato generado automáticamente para imputación de mano de obra por administración ");
const QString kPagoTexto = QStringLiteral(
    "Pago de Mano de Obra generado automáticamente para imputación de mano de obra por administración ");

// Columns 1 and 2 hold the row's code and name; each group then takes four, two pairs of start and
// end time: group 1 begins at column 3, group 2 at column 7.
int GrupoMO(int g) { return 3 + 4 * (g - 1); }  // first column of group g (from 1)

std::string CampoMO(std::string_view reg, TipoRegistro t, int k) {
  return std::string(LeerCampoRecortado(reg, Diseno(t).Campo(k)));
}
double NumeroMO(std::string_view reg, TipoRegistro t, int k) { return ConvertirEnNumero(LeerCampo(reg, Diseno(t).Campo(k))); }

// A typed text that the sheet keeps as text whatever it holds.
QString ComoTexto(const std::string& s) { return u'\'' + DeCp1252(s); }

void Decorar(HojaLibro& h, int f1, int c1, int f2, int c2, int color) {
  const RangoHoja r{f1, c1, f2, c2};
  if (color >= 0) h.Rellenar(r, ColorIndiceHoja(color));
  h.BordeAlrededor(r);
}
void PonerCelda(HojaLibro& h, int f, int c, const QString& v, int color) {
  h.Valor(f, c, v);
  Decorar(h, f, c, f, c, color);
}
void Enmarcar(HojaLibro& h, int f, int c, int n, bool hora) {
  for (int k = 0; k < n; ++k) Decorar(h, f, c + k, f, c + k, -1);
  // Text format keeps a typed 07:30A as those six characters, the form ConvertirEnMinutos reads.
  if (hora) h.FormatoNumero({f, c, f, c + n - 1}, QStringLiteral("@"));
}

QString FechaBarras(const std::string& f) { return QString::fromStdString(FormatearFecha(f, "/")); }

void PasoMO(Progreso* a, double p) {
  if (a) a->Paso(p);
}
void TituloMO(Progreso* a, const QString& t) {
  if (a) a->Titulo(t);
}

// The detailed layouts: rows of a block are `filas`, column groups are `grupos`.
struct LadoMO {
  // The two lists run in parallel: entry i of both belongs to the same employee or centre.
  std::vector<std::string> codigos;
  std::vector<std::string> nombres;
};

void ConstruirDetallado(HojaLibro& h, bool transpuesto, const std::string& desde, const std::string& hasta,
                        const LadoMO& filas, const LadoMO& grupos, Progreso* avance) {
  const int nf = int(filas.codigos.size()), ng = int(grupos.codigos.size());
  // Rows and groups trade places with the layout: transposed, employees are the rows and centres
  // the groups. E and C are sorted back here so that the header cells carry the right counts.
  const int E = transpuesto ? nf : ng, C = transpuesto ? ng : nf;
  // Both ends count, so the 1st to the 15th gives 15. D divides the progress below, so the period
  // must hold at least one day.
  const int D = CalcularDiasEntreFechas(desde, hasta) + 1;
  // Cells B3 to B7 are what the processing relies on later: period, counts of employees and
  // centres, Frente and the layout flag. RevisarFormatoMO checks the counts and ProcesarDetallado
  // rebuilds its positions from them, so moving one here breaks the reading of the sheet.
  h.Valor(1, 1, kNotaDetallada);
  h.Valor(3, 1, QStringLiteral("PERIODO"));
  h.Valor(3, 2, QString::fromStdString("'" + desde + "-" + hasta));
  h.Valor(4, 1, QStringLiteral("EMPLEADOS"));
  h.Valor(4, 2, QString::number(E));
  h.Valor(5, 1, QStringLiteral("CENTROS"));
  h.Valor(5, 2, QString::number(C));
  h.Valor(6, 1, QStringLiteral("FRENTE"));
  h.FormatoNumero({6, 2, 6, 2}, QStringLiteral("@"));
  h.Valor(7, 1, QStringLiteral("Transpuesto"));
  h.Valor(7, 2, transpuesto ? QStringLiteral("1") : QStringLiteral("0"));
  TituloMO(avance, QStringLiteral("Procesando Información..."));
  // One block for each day and a last one, j = D + 1, for the summary. A block takes nf + 4 rows:
  // codes, names, titles, nf rows of data and a blank one. With ten data rows the blocks begin at
  // rows 8, 22, 36 and so on.
  for (int j = 1; j <= D + 1; ++j) {
    const bool resumen = j == D + 1;
    const int R = 8 + (j - 1) * (nf + 4);
    TituloMO(avance, QStringLiteral("Dia %1/%2").arg(j).arg(D));
    PasoMO(avance, std::min(100, 100 * j / D));
    const std::string dia = SumarAFecha(desde, 0, 0, j - 1);
    PonerCelda(h, R + 1, 1, resumen ? QString() : QStringLiteral("FECHA"), kGris);
    PonerCelda(h, R + 1, 2,
          resumen ? QStringLiteral("RESUMEN ") + FechaBarras(desde) + u'-' + FechaBarras(hasta)
                  : FechaBarras(dia) + QStringLiteral(" - ") + DeCp1252(MayusculasCp1252(ObtenerDiaSemana(dia))),
          kAmarillo);
    PonerCelda(h, R + 2, 1, QStringLiteral("CODIGO"), kGrisOscuro);
    PonerCelda(h, R + 2, 2, transpuesto ? QStringLiteral("EMPLEADO") : QStringLiteral("CENTRO"), kGrisOscuro);
    for (int g = 1; g <= ng; ++g) {
      const int G = GrupoMO(g);
      PonerCelda(h, R, G, ComoTexto(grupos.codigos[size_t(g - 1)]), kGrisOscuro);
      h.Combinar({R + 1, G, R + 1, G + 3});
      h.Valor(R + 1, G, ComoTexto(grupos.nombres[size_t(g - 1)]));
      Decorar(h, R + 1, G, R + 1, G + 3, kGris);
      // The day blocks title four time columns; the summary uses the first of the group for the
      // total hours and leaves the other three titles blank.
      for (int k = 0; k < 4; ++k) {
        QString t;
        if (!resumen) t = k % 2 ? QStringLiteral("HORA FIN") : QStringLiteral("HORA INI");
        else if (k == 0) t = QStringLiteral("TOTAL HORAS");
        PonerCelda(h, R + 2, G + k, t, kAmarillo);
      }
      for (int i = 1; i <= nf; ++i) Enmarcar(h, R + 2 + i, G, 4, !resumen);
    }
    for (int i = 1; i <= nf; ++i) {
      PonerCelda(h, R + 2 + i, 1, ComoTexto(filas.codigos[size_t(i - 1)]), kGrisOscuro);
      PonerCelda(h, R + 2 + i, 2, ComoTexto(filas.nombres[size_t(i - 1)]), kGris);
    }
    // The summary has room for salary, extra hours and extra value: three columns right of the
    // last centre when employees are rows, three rows below the last centre when they are groups.
    // ProcesarDetallado fills these same cells.
    if (!resumen) continue;
    static const QString kTotales[3] = {QStringLiteral("SALARIO"), QStringLiteral("HORAS EXTRA"),
                                        QStringLiteral("VALOR EXTRA")};
    if (transpuesto) {
      const int G = GrupoMO(C + 1);
      for (int k = 0; k < 3; ++k) PonerCelda(h, R + 2, G + k, kTotales[k], kGrisOscuro);
      for (int i = 1; i <= nf; ++i) Enmarcar(h, R + 2 + i, G, 3, false);
    } else {
      for (int k = 0; k < 3; ++k) {
        PonerCelda(h, R + 3 + C + k, 2, kTotales[k], kGrisOscuro);
        for (int g = 1; g <= ng; ++g) Enmarcar(h, R + 3 + C + k, GrupoMO(g), 4, false);
      }
    }
  }
}

// Lists, for each centre, two rows per day and employee, one for normal and one for extra hours.
// Quantity, hours and Frente are left for the user; the other columns are filled in or computed by
// the sheet.
void ConstruirSimplificado(HojaLibro& h, const std::string& desde, const std::string& hasta,
                           const std::vector<EmpleadoFormatoMO>& empleados, const std::vector<CentroFormatoMO>& centros,
                           Progreso* avance) {
  const int D = CalcularDiasEntreFechas(desde, hasta) + 1;
  const int E = int(empleados.size()), C = int(centros.size());
  const int dec = Config().DecimalesDinero;
  auto cifra = [dec](double v) {
    return v > 0 ? QString::fromStdString(FormatearCifra(v, dec)) : QStringLiteral("0");
  };
  std::vector<QString> ordinario, extra;
  for (const EmpleadoFormatoMO& e : empleados) {
    // The ordinary hour is SalarioOrdinario divided by Jornada, 40 over 8 giving 5, with 0 where
    // either is missing. The extra rate goes in undivided.
    ordinario.push_back(e.SalarioOrdinario > 0 && e.Jornada > 0 ? cifra(e.SalarioOrdinario / e.Jornada)
                                                                : QStringLiteral("0"));
    extra.push_back(cifra(e.SalarioExtra));
  }
  h.Valor(1, 1, kNotaSimplificada);
  h.Valor(3, 1, QStringLiteral("PERIODO"));
  h.Valor(3, 2, QString::fromStdString("'" + desde + "-" + hasta));
  TituloMO(avance, QStringLiteral("Procesando Información..."));
  static const char* kTitulos[9] = {"Fecha", "Personal", "Cantidad", "Horas", "Total Hs",
                                    "Vlr Hora", "Vlr Total", "Frente", "Clase H"};
  for (int c = 1; c <= C; ++c) {
    TituloMO(avance, QStringLiteral("Centro %1/%2").arg(c).arg(C));
    PasoMO(avance, 100 * c / C);
    // A block is the centre's row, a blank row, the titles, 2 * D * E rows and a blank row. 15
    // days and 2 employees make 60 rows, so the second centre starts at row 69.
    // ProcesarSimplificado needs that last blank row to find the end of a centre.
    const int S = 5 + (c - 1) * (2 * D * E + 4);
    PonerCelda(h, S, 1, ComoTexto(centros[size_t(c - 1)].Codigo), kGrisOscuro);
    PonerCelda(h, S, 2, ComoTexto(centros[size_t(c - 1)].Descripcion), kGrisOscuro);
    for (int k = 0; k < 9; ++k) PonerCelda(h, S + 2, k + 1, QString::fromLatin1(kTitulos[k]), kAmarillo);
    int r = S + 3;
    for (int d = 0; d < D; ++d) {
      const QString fecha = u'\'' + FechaBarras(SumarAFecha(desde, 0, 0, d));
      for (int e = 0; e < E; ++e) {
        for (int x = 0; x < 2; ++x, ++r) {
          const QString n = QString::number(r);
          h.Valor(r, 1, fecha);
          h.Valor(r, 2, ComoTexto(empleados[size_t(e)].Codigo));
          // The sheet multiplies quantity by hours, and the result by the hourly value; TextoHoja
          // evaluates both formulas when the sheet is read back, so they follow what the user
          // typed.
          h.Valor(r, 5, QStringLiteral("=+C") + n + QStringLiteral("*D") + n);
          h.Valor(r, 6, x ? extra[size_t(e)] : ordinario[size_t(e)]);
          h.Valor(r, 7, QStringLiteral("=+E") + n + QStringLiteral("*F") + n);
          h.FormatoNumero({r, 8, r, 8}, QStringLiteral("@"));
          h.Valor(r, 9, x ? QStringLiteral("EXTRA") : QStringLiteral("NORMAL"));
        }
      }
    }
  }
}

// Goes through the file record by record and keeps those with an M in the byte marca. The record
// passed to tomar is a view into a local buffer, so tomar has to return copies. An unreadable file
// gives an empty list, the same as nothing marked.
template <typename T, typename F>
std::vector<T> LeerElegidos(const QString& ruta, int largo, int marca, F tomar) {
  std::vector<T> v;
  std::string datos;
  if (!LeerArchivoCompleto(ruta, &datos)) return v;
  for (size_t p = 0; p + size_t(largo) <= datos.size(); p += size_t(largo)) {
    const std::string_view reg(datos.data() + p, size_t(largo));
    if (LeerByte(reg, marca) == 'M') v.push_back(tomar(reg));
  }
  return v;
}

// ---- reading a sheet

QString TextoHoja(const HojaLibro& h, int f, int c) {
  // A cell that the sheet does not hold reads as an empty text, so callers need no test of their
  // own.
  const CeldaHoja* x = h.Celda(f, c);
  if (!x) return QString();
  // A formula's value as the sheet stands (a workbook read back keeps the formula).
  if (!x->formula.isEmpty()) return QString::fromStdString(TextoDeNumero(h.ValorFormula(x->formula)));
  switch (x->tipo) {
    case CeldaHoja::Texto: return x->texto;
    case CeldaHoja::Numero: return QString::fromStdString(TextoDeNumero(x->numero));
    default: return QString();
  }
}
std::string BytesDe(const QString& s) { return ACp1252(s); }
double NumeroHoja(const HojaLibro& h, int f, int c) { return ConvertirEnNumero(BytesDe(TextoHoja(h, f, c).trimmed())); }

std::string PeriodoTexto(const std::string& desde, const std::string& hasta) {
  return FormatearFecha(desde, "/") + " - " + FormatearFecha(hasta, "/");
}

std::string Codigo9(long long n) {
  std::string s = std::to_string(n);
  return std::string(s.size() < 9 ? 9 - s.size() : 0, '0') + s;
}

// A number text of the sheet as its field of `ancho` takes it: the text itself, or the
// value with fewer decimals where the field is short of room; false when even its whole
// part does not fit (a digit is never cut).
bool NumeroEnCampo(std::string* texto, int ancho) {
  if (int(texto->size()) <= ancho) return true;
  std::string t;
  if (!TextoNumeroCampo(ConvertirEnNumero(*texto), ancho, &t, true)) return false;
  *texto = std::move(t);
  return true;
}

// Appends new contracts and payments in one transaction; codes are taken in order from
// the highest in each index.
class AnexoDocumentos {
 public:
  // Counts the records of both files and takes the next code of both indexes; without either code
  // nothing can be added. The caller then asks for CodigoContrato and CodigoPago, fills the pair
  // with them, passes it to Agregar, and closes with Terminar.
  AnexoDocumentos() : tx_(BaseTransaccionAlmacen()) {
    const TablaRutasAlmacen& r = RutasAlmacen();
    rutaCon_ = r.RutaContratos;
    rutaPmo_ = r.RutaPagosMO;
    nCon_ = Registros(rutaCon_);
    nPmo_ = Registros(rutaPmo_);
    const std::string a = ObtenerSiguienteCodigo(IndicesAlmacen().IndiceContratos);
    const std::string b = a.empty() ? a : ObtenerSiguienteCodigo(IndicesAlmacen().IndicePagosManoObra);
    if (a.empty() || b.empty()) {
      ok_ = false;
      mensaje_ = QStringLiteral("No hay códigos libres para los contratos o pagos.");
    }
    sigCon_ = std::atoll(a.c_str());
    sigPmo_ = std::atoll(b.c_str());
  }
  bool Vale() const { return ok_ && nCon_ >= 0 && nPmo_ >= 0; }
  // Nothing is written: the message says why.
  void Rehusar(const QString& mensaje) {
    ok_ = false;
    mensaje_ = mensaje;
  }
  std::string CodigoContrato() { return Codigo9(sigCon_); }
  // Appends the pair; the codes move on.
  bool Agregar(const std::string& contrato, const std::string& pago) {
    // A tenth digit would not fit a code, so the run is refused as a whole.
    if (sigCon_ > 999999999 || sigPmo_ > 999999999) {
      ok_ = false;
      mensaje_ = QStringLiteral("No hay códigos libres para los contratos o pagos.");
      return false;
    }
    // A record goes right after the last one: with 20 in the file the offset is 20 record lengths,
    // and the new one gets number 21. Contracts and payments are counted separately, since the two
    // files need not hold the same number of records.
    if (!tx_.Escribir(rutaCon_, nCon_ * LargoRegistroContrato, contrato) ||
        !tx_.Escribir(rutaPmo_, nPmo_ * LargoRegistroContrato, pago))
      return false;
    // Number and code are noted here and enter the indexes in Terminar, after the transaction is
    // confirmed; a discarded run leaves the indexes as they were.
    nuevosCon_.emplace_back(++nCon_, Codigo9(sigCon_++));
    nuevosPmo_.emplace_back(++nPmo_, Codigo9(sigPmo_++));
    return true;
  }
  std::string CodigoPago() const { return Codigo9(sigPmo_); }
  ResultadoDocumentosMO Terminar() {
    ResultadoDocumentosMO r;
    // A refused run is discarded whole, including the pairs already added for earlier employees.
    if (!ok_) {
      tx_.Descartar();
      r.Correcto = false;
      r.Mensaje = mensaje_;
      return r;
    }
    if (nCon_ < 0 || nPmo_ < 0 || !tx_.Confirmar()) {
      tx_.Descartar();
      r.Correcto = false;
      r.Mensaje = tx_.Resultado().Mensaje();
      return r;
    }
    for (const auto& [n, c] : nuevosCon_) IndiceGrabarCodigo(&IndicesAlmacen().IndiceContratos, NumeroRegistro(n), c);
    for (const auto& [n, c] : nuevosPmo_) IndiceGrabarCodigo(&IndicesAlmacen().IndicePagosManoObra, NumeroRegistro(n), c);
    r.Contratos = int(nuevosCon_.size());
    if (r.Contratos > 0) MarcarAlmacenModificado();
    return r;
  }

 private:
  int64_t Registros(const QString& ruta) {
    const int64_t l = tx_.Largo(ruta);
    if (l < 0) return -1;
    // Rounds to the nearest whole record: a file of 2.3 records counts 2, so the next one is
    // written over the tail; 2.6 counts 3.
    return (l + LargoRegistroContrato / 2) / LargoRegistroContrato;
  }
  TransaccionAlmacen tx_;
  QString rutaCon_, rutaPmo_;
  int64_t nCon_ = 0, nPmo_ = 0;
  long long sigCon_ = 1, sigPmo_ = 1;
  bool ok_ = true;
  QString mensaje_;
  std::vector<std::pair<int64_t, std::string>> nuevosCon_, nuevosPmo_;
};

struct DocumentoMO {
  std::vector<LineaDocumentoPago> lineas;
  double total = 0;
};

// The contract and the payment of one document; a number that does not fit its field
// gives the message naming it (nothing is written then), else the empty text.
QString LlenarPar(std::string* con, std::string* pago, const std::string& codCon, const std::string& codPago,
                  const std::string& empleado, const std::string& fecha, const std::string& frente,
                  const std::string& textoCon, const std::string& textoPago, DocumentoMO d) {
  const DisenoRegistro& dp = Diseno(TipoRegistro::Pago);
  const QString registro = QStringLiteral("[") + DeCp1252(codPago) + QStringLiteral("]");
  // The total right-aligned with its two decimals, as the sheet writes it.
  std::string total = FormatearPatron(d.total, "########0.00");
  if (!NumeroEnCampo(&total, dp.LargoCampo(RegPago::TotalNominal)))
    return MensajeCampoNoCabe(d.total, QStringLiteral("Total Nominal"), dp.LargoCampo(RegPago::TotalNominal), registro);
  total = AlinearDerecha(total, dp.LargoCampo(RegPago::TotalNominal));
  // d is a copy, so texts shortened to fit their fields go into both records below without
  // changing the caller's document. The checks come before the two records are begun, so a refusal
  // leaves con and pago untouched.
  for (size_t i = 0; i < d.lineas.size(); ++i) {
    LineaDocumentoPago& l = d.lineas[i];
    for (auto [texto, f] : {std::pair{&l.Cantidad, int(RegPago::RenglonCantidad)},
                            std::pair{&l.ValorUnitario, int(RegPago::RenglonValorUnitario)}}) {
      const double v = ConvertirEnNumero(*texto);
      if (!NumeroEnCampo(texto, dp.AnchosRenglon[size_t(f - 1)]))
        return MensajeCampoNoCabe(v, QString::fromUtf8(dp.CamposDeRenglon()[size_t(f - 1)].nombre) +
                                         QStringLiteral(" del renglón %1").arg(i + 1),
                                  dp.AnchosRenglon[size_t(f - 1)], registro);
    }
  }
  *con = NuevoRegistroContrato();
  *pago = NuevoRegistroContrato();
  // Contract and payment are made to match: same date, totals and lines, with the contract's code
  // in the payment. The X in ManoObra is what makes ValidarCampoContrato apply the labour share
  // when the contract is edited later.
  FijarCampoContrato(*con, RegContrato::Codigo, codCon);
  FijarCampoContrato(*con, RegContrato::ContratoNo, codCon);
  FijarCampoContrato(*con, RegContrato::Contratista, empleado);
  FijarCampoContrato(*con, RegContrato::Fecha, fecha);
  FijarCampoContrato(*con, RegContrato::TotalNominal, total);
  FijarCampoContrato(*con, RegContrato::TotalNeto, total);
  FijarCampoContrato(*con, RegContrato::Observaciones, textoCon);
  FijarCampoContrato(*con, RegContrato::ManoObra, "X");
  FijarCampoPago(*pago, RegPago::Consecutivo, codPago);
  FijarCampoPago(*pago, RegPago::PagoNo, codPago);
  FijarCampoPago(*pago, RegPago::Contrato, codCon);
  FijarCampoPago(*pago, RegPago::Fecha, fecha);
  FijarCampoPago(*pago, RegPago::Frente, frente);
  FijarCampoPago(*pago, RegPago::TotalNominal, total);
  FijarCampoPago(*pago, RegPago::TotalNeto, total);
  FijarCampoPago(*pago, RegPago::Observaciones, textoPago);
  for (size_t i = 0; i < d.lineas.size(); ++i) {
    // The same lines go into both records, so the payment covers the whole contract. The caller
    // must keep to at most RegContrato::Renglones lines.
    FijarLineaPago(*con, int(i) + 1, d.lineas[i]);
    FijarLineaPago(*pago, int(i) + 1, d.lineas[i]);
  }
  return {};
}

struct ErroresMO {
  QStringList lineas;
  void Agregar(int fila, int columna, int tipo) {
    // tipo 1 is a bad time or a date of the wrong length, 2 an end before its start, 5 a date that
    // is not valid. Other numbers add nothing.
    switch (tipo) {
      case 1: lineas << QStringLiteral("Formato de Hora incorrecto en Fila %1 Columna %2").arg(fila).arg(columna); break;
      case 2: lineas << QStringLiteral("Hora inicial posterior a hora final%1 Columna %2").arg(fila).arg(columna); break;
      case 5:
        lineas << QStringLiteral("Formato de Hora o Fecha incorrectos en Fila %1 Columna %2").arg(fila).arg(columna);
        break;
    }
  }
};

QString PreguntaErrores(const QStringList& errores) {
  QString t = QStringLiteral("El formato de registro de mano de obra elegido presenta los siguientes errores:\n\n");
  for (const QString& e : errores) t += e + u'\n';
  return t + QStringLiteral("\nDesea generar los Pagos?");
}

QString FallaConDocumentos(const QString& motivo, int contratos) {
  return motivo + QStringLiteral("\nContratos y Pagos ya grabados: %1").arg(contratos);
}

// The workbook is written through a hidden file beside it (platform/libro_hoja.h); one
// left by a processing that was killed is removed when the workbook is next used, also
// under the name older versions gave it. Those of a writer still at work are locked and stay.
void BorrarTemporalesLibroAbandonados(const QString& libro) {
  const QFileInfo fi(libro);
  const QString oculto = u'.' + fi.fileName();
  BorrarArchivosTrabajoAbandonados(fi.absolutePath(), {oculto + QStringLiteral(".??????"),
                                                       oculto + QLatin1String(kMarcaTemporal) + QStringLiteral("??????")});
}

// Holds locks 5 and 17 for the run; gives back only what it took. A lock held by
// another user and a lock file that cannot be written are told apart: the first names
// who holds it, the second says why the file could not be written.
class BloqueosDocumentosMO {
 public:
  // Empty when both are held; else the text for the user.
  QString Tomar() {
    for (int p : {int(ProcesoContratos), int(ProcesoPagosManoObra)}) {
      // A process that was already ours before this run is not noted, so the destructor leaves it
      // held for whoever took it.
      const bool antes = ProcesoEsNuestro(p);
      const ResultadoTomaProceso r = TomarProcesoSinAviso(p);
      switch (r.estado) {
        case ResultadoTomaProceso::Tomado: break;
        // Returning here with the first lock already taken is covered by the destructor, which
        // gives back what tomados_ lists.
        case ResultadoTomaProceso::Ocupado:
          return QStringLiteral("Los contratos o los pagos de mano de obra están en uso por otro usuario.\n\n"
                                "Equipo [%1], usuario [%2].")
              .arg(r.Equipo, r.Usuario);
        case ResultadoTomaProceso::Ilegible:
          return QStringLiteral("Ocurrió un error al chequear la concurrencia:\n") + r.Archivo;
        case ResultadoTomaProceso::Fallido:
          return QStringLiteral("No se pudo crear el archivo de bloqueo:\n") + r.Archivo + u'\n' + r.Motivo;
      }
      if (!antes) tomados_.push_back(p);
    }
    return {};
  }
  ~BloqueosDocumentosMO() {
    for (int p : tomados_) LiberarProceso(p);
  }

 private:
  std::vector<int> tomados_;
};

// Reads the times day by day, writes the totals into the summary block, creates the documents and
// saves the workbook, in that order. RevisarFormatoMO must have passed before: the counts in B4
// and B5 size the loops and tables here without another test.
ResultadoProcesarMO ProcesarDetallado(LibroHoja& libro, const QString& ruta, const std::string& fechaCorte,
                                      const PreguntasProcesarMO& preguntas, Progreso* avance) {
  ResultadoProcesarMO res;
  HojaLibro& h = libro.Hoja(0);
  const QString b3 = TextoHoja(h, 3, 2).trimmed();
  const std::string desde = BytesDe(b3.mid(0, 8)), hasta = BytesDe(b3.mid(9, 8));
  const int E = int(NumeroHoja(h, 4, 2)), C = int(NumeroHoja(h, 5, 2));
  const bool transpuesto = NumeroHoja(h, 7, 2) != 0;
  LecturaFormatoMO l;
  l.Frente = BytesDe(TextoHoja(h, 6, 2).trimmed());
  l.FechaCorte = fechaCorte;
  l.Periodo = PeriodoTexto(desde, hasta);
  const int D = CalcularDiasEntreFechas(desde, hasta) + 1;
  const int nf = transpuesto ? E : C;
  ErroresMO err;
  if (avance) avance->Mostrar(QStringLiteral(" Procesar Formato Mano de Obra"), QStringLiteral("Iniciando proceso..."));

  TituloMO(avance, QStringLiteral("Lectura de Centros..."));
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  for (int k = 1; k <= C; ++k) {
    // Codes are taken from the first day's block: groups lie along row 8, rows go down column 1
    // from row 11. The later blocks are read by position, so codes changed there have no effect.
    const QString t = transpuesto ? TextoHoja(h, 8, GrupoMO(k)) : TextoHoja(h, 10 + k, 1);
    const std::string cod = BytesDe(t.trimmed());
    double vu = 0;
    std::string desc;
    const NumeroRegistro n = IndiceBuscarCodigo(IndicesAlmacen().IndiceCentros, cod);
    std::string reg;
    if (n > 0 && LeerRegistro(rutas.RutaCentros, RegCentro::Largo, n, &reg)) {
      vu = NumeroMO(reg, TipoRegistro::Centro, RegCentro::ValorUnitario);
      desc = std::string(LeerCampo(reg, Diseno(TipoRegistro::Centro).Campo(RegCentro::Descripcion)));
      if (vu == 0) err.lineas << QStringLiteral("Centro de costos [") + DeCp1252(cod) + QStringLiteral("] sin Valor Unitario");
    }
    // Codes that were not found are pushed too, with 0 and no description: the order of these
    // lists must remain the order of the rows or groups on the sheet.
    l.CodigosCentro.push_back(cod);
    l.DescripcionesCentro.push_back(desc);
    l.ValoresUnitariosCentro.push_back(vu);
  }
  TituloMO(avance, QStringLiteral("Lectura de Empleados..."));
  for (int i = 1; i <= E; ++i) {
    const QString t = transpuesto ? TextoHoja(h, 10 + i, 1) : TextoHoja(h, 8, GrupoMO(i));
    const std::string cod = BytesDe(t.trimmed());
    double so = 0, se = 0, jo = 0;
    const NumeroRegistro n = IndiceBuscarCodigo(IndicesAlmacen().IndiceEmpleados, cod);
    std::string reg;
    if (n > 0 && LeerRegistro(rutas.RutaEmpleados, RegEmpleado::Largo, n, &reg)) {
      so = NumeroMO(reg, TipoRegistro::Empleado, RegEmpleado::SalarioOrdinario);
      se = NumeroMO(reg, TipoRegistro::Empleado, RegEmpleado::SalarioExtra);
      jo = NumeroMO(reg, TipoRegistro::Empleado, RegEmpleado::JornadaOrdinaria);
      if (so == 0) err.lineas << QStringLiteral("Empleado [") + DeCp1252(cod) + QStringLiteral("] sin Salario");
    }
    l.CodigosEmpleado.push_back(cod);
    l.SalarioOrdinario.push_back(so);
    l.SalarioExtra.push_back(se);
    l.JornadaOrdinaria.push_back(jo);
  }
  l.MinutosEmpleadoCentro.assign(size_t(E), std::vector<double>(size_t(C), 0));
  l.MinutosExtra.assign(size_t(E), 0);

  TituloMO(avance, QStringLiteral("Conteo de Minutos laborados..."));
  for (int d = 1; d <= D; ++d) {
    // The same arithmetic as in ConstruirDetallado: the day's block begins at B and its first data
    // row is B + 3. Which of i and k picks the row and which the group depends on the layout,
    // while the tables stay employee by centre.
    const int B = 8 + (d - 1) * (nf + 4);
    PasoMO(avance, 100 * d / D);
    for (int i = 1; i <= E; ++i) {
      double delDia = 0;
      for (int k = 1; k <= C; ++k) {
        const int fila = transpuesto ? B + 2 + i : B + 2 + k;
        const int col = GrupoMO(transpuesto ? k : i);
        double trabajado = 0;
        // A group holds two periods of the same day: columns col and col + 1, then col + 2 and col
        // + 3.
        for (int p = 0; p < 2; ++p) {
          const int ca = col + 2 * p, cb = ca + 1;
          const QString ta = TextoHoja(h, fila, ca), tb = TextoHoja(h, fila, cb);
          const int ma = ConvertirEnMinutos(ta), mb = ConvertirEnMinutos(tb);
          if (ma == -1) err.Agregar(fila, ca, 1);
          // Each check on its own: a bad end time also stands before its start.
          if (mb == -1) err.Agregar(fila, cb, 1);
          // From 10:00P to 02:00A reads as 1320 and 120, so a shift past midnight is reported here
          // as an end before its start.
          if (mb < ma) err.Agregar(fila, cb, 2);  // also a start without its end
          // A period with only one of its times is an error and counts nothing.
          const bool hayA = !ta.trimmed().isEmpty(), hayB = !tb.trimmed().isEmpty();
          // A blank time reads as 0 minutes, so an end without a start passes the comparison above
          // and needs this test.
          if (!hayA && hayB) err.Agregar(fila, ca, 1);
          if (hayA != hayB) continue;
          trabajado += mb - ma;
        }
        l.MinutosEmpleadoCentro[size_t(i - 1)][size_t(k - 1)] += trabajado;
        delDia += trabajado;
      }
      // Extra time is reckoned by employee and day, over the centres together: with a working day
      // of 8 hours, 480 minutes, a day of 600 adds 120. Short days are not set off against long
      // ones. Without a working day on record there is no extra time.
      const double jornada = l.JornadaOrdinaria[size_t(i - 1)] * 60;
      if (jornada > 0 && delDia > jornada) l.MinutosExtra[size_t(i - 1)] += delDia - jornada;
    }
  }

  // The totals into the summary block.
  const int S = 8 + D * (nf + 4);
  for (int i = 1; i <= E; ++i) {
    for (int k = 1; k <= C; ++k) {
      const double m = l.MinutosEmpleadoCentro[size_t(i - 1)][size_t(k - 1)];
      // The apostrophe keeps 07:05 a text, so that the sheet does not turn it into a time of its
      // own. Combinations without minutes are written empty, which replaces a figure left by an
      // earlier processing.
      const QString t = u'\'' + (m > 0 ? HorasMinutosMO(m) : QString());
      if (transpuesto) h.Valor(S + 2 + i, GrupoMO(k), t);
      else h.Valor(S + 2 + k, GrupoMO(i), t);
    }
    const size_t x = size_t(i - 1);
    // The first of the three places ConstruirDetallado titled for salary, extra hours and extra
    // value: they run to the right when employees are rows, and down when they are groups.
    const int fs = transpuesto ? S + 2 + i : S + 3 + C, cs = transpuesto ? GrupoMO(C + 1) : GrupoMO(i);
    h.Valor(fs, cs, QString::fromStdString(FormatearCifra(l.SalarioOrdinario[x], 0)));
    if (l.MinutosExtra[x] > 0) {
      const QString extra = u'\'' + HorasMinutosMO(l.MinutosExtra[x]);
      const QString valor = QString::fromStdString(FormatearCifra(l.SalarioExtra[x] * l.MinutosExtra[x] / 60, 0));
      if (transpuesto) {
        h.Valor(fs, cs + 1, extra);
        h.Valor(fs, cs + 2, valor);
      } else {
        h.Valor(fs + 1, cs, extra);
        h.Valor(fs + 2, cs, valor);
      }
    }
  }
  res.Errores = err.lineas;
  // Errors do not stop the run by themselves: the user may go on with what could be read. Without
  // the callback the answer counts as no. After a no the summary is still saved below, so the
  // workbook shows the hours even when no document is made.
  if (err.lineas.isEmpty() || (preguntas.GenerarConErrores && preguntas.GenerarConErrores(PreguntaErrores(err.lineas)))) {
    // Documents come first, the workbook after. If saving the workbook fails, the documents are
    // already confirmed, which is why that message carries their number, while a failure here
    // reports 0.
    const ResultadoDocumentosMO d = GenerarContratosPagos(l, avance);
    if (!d.Correcto) {
      if (avance) avance->Cerrar();
      res.Mensaje = FallaConDocumentos(d.Mensaje, 0);
      return res;
    }
    res.Contratos = d.Contratos;
  }
  // Only the cells written here change in the user's workbook; the rest of it stays as it was.
  QString error;
  if (!libro.GrabarCambios(ruta, &error)) {
    if (avance) avance->Cerrar();
    res.Mensaje = FallaConDocumentos(error, res.Contratos);
    return res;
  }
  if (avance) avance->Cerrar();
  res.Correcto = true;
  return res;
}

ResultadoProcesarMO ProcesarSimplificado(const HojaLibro& h, const std::string& fechaCorte,
                                         const PreguntasProcesarMO& preguntas, Progreso* avance) {
  ResultadoProcesarMO res;
  const QString b3 = TextoHoja(h, 3, 2).trimmed();
  const std::string periodo = PeriodoTexto(BytesDe(b3.mid(0, 8)), BytesDe(b3.mid(9, 8)));
  ErroresMO err;
  if (avance) avance->Mostrar(QStringLiteral(" Procesar Formato Mano de Obra"), QStringLiteral("Iniciando proceso..."));
  // The rows go through work files of the store's folder, consolidated by employee,
  // Frente and centre; a run that is killed leaves them to the store's next opening.
  const GrupoTrabajo grupo(Almacen().AlmacenActual);
  const QString tmp = grupo.Ruta(QStringLiteral("TMP")), tm2 = grupo.Ruta(QStringLiteral("TM2"));
  if (!grupo.Creado()) {
    if (avance) avance->Cerrar();
    res.Mensaje = QStringLiteral("No fue posible crear un archivo de trabajo en la carpeta del almacén.");
    return res;
  }
  std::string filas;
  const int ultima = h.UltimaFila();
  int r = 5;
  auto A = [&](int f) { return TextoHoja(h, f, 1).trimmed(); };
  // Walks the sheet centre by centre. From the centre's row, 5 for the first, two steps reach the
  // titles and one more the first data row; a blank in column 1 or 2 ends the centre, and the row
  // after it is the next centre's. The end is found and not computed, so the user may delete rows
  // as the note on the sheet tells him to.
  while (r <= ultima && !A(r).isEmpty()) {
    const std::string centro = BytesDe(A(r));
    r += 2;
    TituloMO(avance, QStringLiteral("Leyendo Fila...%1").arg(r));
    for (;;) {
      ++r;
      const QString a = A(r), b = TextoHoja(h, r, 2).trimmed();
      if (a.isEmpty() || b.isEmpty()) break;
      if (a.size() != 10) {
        err.Agregar(r, 1, 1);
        break;
      }
      // The date comes as year, month and day with one character between them; those at positions
      // 4 and 7 are dropped to give the eight characters ValidarFecha gets.
      const std::string fecha = BytesDe(a.mid(0, 4) + a.mid(5, 2) + a.mid(8, 2));
      if (!ValidarFecha(fecha)) {
        err.Agregar(r, 1, 5);
        break;
      }
      FilaFormatoMO f;
      f.Centro = centro;
      f.Fecha = fecha;
      f.Empleado = BytesDe(b);
      f.Cantidad = BytesDe(TextoHoja(h, r, 3).trimmed());
      f.Horas = BytesDe(TextoHoja(h, r, 4).trimmed());
      f.TotalHoras = BytesDe(TextoHoja(h, r, 5).trimmed());
      f.ValorHora = BytesDe(TextoHoja(h, r, 6).trimmed());
      f.ValorTotal = BytesDe(TextoHoja(h, r, 7).trimmed());
      f.Frente = BytesDe(TextoHoja(h, r, 8).trimmed());
      filas += RegistroFilaFormatoMO(f);
    }
    ++r;
  }
  PasoMO(avance, 100);
  if (!GrabarArchivoCompleto(tmp, filas)) {
    if (avance) avance->Cerrar();
    res.Mensaje = QStringLiteral("No fue posible grabar el archivo de trabajo ") + tmp;
    return res;
  }
  std::string consolidado;
  // The numbers are starts and widths from RegistroFilaFormatoMO: the keys are employee (20),
  // Frente (84) and centre (1); the sums are quantity, hours, total hours and total value. The
  // date is no key, so the days of a period fall together. Employee and Frente come first because
  // the documents are split where one of them changes.
  if (!ConsolidarRegistros(tmp, tm2, kLargoFilaFormatoMO, {20, 84, 1}, {9, 12, 9}, {30, 40, 50, 72},
                           {10, 10, 10, 12}, avance != nullptr) ||
      !LeerArchivoCompleto(tm2, &consolidado)) {
    if (avance) avance->Cerrar();
    res.Mensaje = QStringLiteral("No fue posible consolidar el archivo de trabajo ") + tmp;
    return res;
  }
  res.Errores = err.lineas;
  if (err.lineas.isEmpty() || (preguntas.GenerarConErrores && preguntas.GenerarConErrores(PreguntaErrores(err.lineas)))) {
    std::vector<FilaFormatoMO> v;
    for (size_t p = 0; p + kLargoFilaFormatoMO <= consolidado.size(); p += kLargoFilaFormatoMO) {
      FilaFormatoMO f = LeerFilaFormatoMO(std::string_view(consolidado).substr(p, kLargoFilaFormatoMO));
      // Rows nobody filled in have a total of 0 and are left out here, so that they open no
      // document.
      if (ConvertirEnNumero(f.ValorTotal) > 0) v.push_back(std::move(f));
    }
    const ResultadoDocumentosMO d = GenerarContratosPagosSimplificado(v, fechaCorte, periodo, avance);
    if (!d.Correcto) {
      if (avance) avance->Cerrar();
      res.Mensaje = FallaConDocumentos(d.Mensaje, 0);
      return res;
    }
    res.Contratos = d.Contratos;
  }
  if (avance) avance->Cerrar();
  res.Correcto = true;
  return res;
}

}  // namespace

std::vector<EmpleadoFormatoMO> EmpleadosElegidosMO() {
  return LeerElegidos<EmpleadoFormatoMO>(RutasAlmacen().RutaEmpleados, RegEmpleado::Largo, kMarcaEleccionEmpleado,
                                         [](std::string_view r) {
                                           const TipoRegistro t = TipoRegistro::Empleado;
                                           EmpleadoFormatoMO e;
                                           e.Codigo = CampoMO(r, t, RegEmpleado::Codigo);
                                           e.Nombre = CampoMO(r, t, RegEmpleado::Nombres) + " " +
                                                      CampoMO(r, t, RegEmpleado::Apellidos);
                                           e.SalarioOrdinario = NumeroMO(r, t, RegEmpleado::SalarioOrdinario);
                                           e.SalarioExtra = NumeroMO(r, t, RegEmpleado::SalarioExtra);
                                           e.Jornada = NumeroMO(r, t, RegEmpleado::JornadaOrdinaria);
                                           return e;
                                         });
}

std::vector<CentroFormatoMO> CentrosElegidosMO() {
  return LeerElegidos<CentroFormatoMO>(RutasAlmacen().RutaCentros, RegCentro::Largo, kMarcaEleccionCentro,
                                       [](std::string_view r) {
                                         return CentroFormatoMO{CampoMO(r, TipoRegistro::Centro, RegCentro::Codigo),
                                                                CampoMO(r, TipoRegistro::Centro, RegCentro::Descripcion)};
                                       });
}

int ContarMarcados(int tipo) {
  return tipo == 1 ? int(EmpleadosElegidosMO().size()) : int(CentrosElegidosMO().size());
}

QString NombreFormatoMO(const QString& carpeta, const QString& almacen, const QString& desde, const QString& hasta) {
  return CarpetaConBarra(carpeta) + QFileInfo(almacen).fileName() + u' ' + desde + u'-' + hasta +
         QStringLiteral(".xlsx");
}

void ConstruirFormatoMO(HojaLibro& h, DisenoFormatoMO diseno, const QString& desde, const QString& hasta,
                        const std::vector<EmpleadoFormatoMO>& empleados, const std::vector<CentroFormatoMO>& centros,
                        Progreso* avance) {
  const std::string d = desde.toStdString(), a = hasta.toStdString();
  if (diseno == DisenoFormatoMO::Simplificado) {
    ConstruirSimplificado(h, d, a, empleados, centros, avance);
  } else {
    LadoMO emp, cen;
    for (const EmpleadoFormatoMO& e : empleados) {
      emp.codigos.push_back(e.Codigo);
      emp.nombres.push_back(e.Nombre);
    }
    for (const CentroFormatoMO& c : centros) {
      cen.codigos.push_back(c.Codigo);
      cen.nombres.push_back(c.Descripcion);
    }
    const bool t = diseno == DisenoFormatoMO::Transpuesto;
    ConstruirDetallado(h, t, d, a, t ? emp : cen, t ? cen : emp, avance);
  }
  for (int c = 1; c <= h.UltimaColumna(); ++c) h.AjustarColumna(c);
}

bool GenerarFormatoMO(const QString& ruta, DisenoFormatoMO diseno, const QString& desde, const QString& hasta,
                      Progreso* avance, QString* error) {
  BorrarTemporalesLibroAbandonados(ruta);
  if (avance) avance->Mostrar(QStringLiteral(" Generar Formato Mano de Obra"), QStringLiteral("Iniciando formato..."));
  LibroHoja libro;
  ConstruirFormatoMO(libro.AgregarHoja(QStringLiteral("Formato")), diseno, desde, hasta, EmpleadosElegidosMO(),
                     CentrosElegidosMO(), avance);
  if (avance) {
    avance->Paso(100);
    avance->Cerrar();
  }
  return libro.Grabar(ruta, error);
}

int ConvertirEnMinutos(const QString& texto) {
  if (texto.trimmed().isEmpty() || texto.size() != 6) return 0;
  const QChar ap = texto.at(5).toUpper();
  // -1 marks a text that is no time, as distinct from the 0 of an empty cell; ProcesarDetallado
  // reports it.
  if ((ap != u'A' && ap != u'P') || !texto.contains(u':')) return -1;
  bool ok1 = false, ok2 = false;
  const QString hh = texto.mid(0, 2), mm = texto.mid(3, 2);
  auto digitos = [](const QString& s) { return s.size() == 2 && s[0].isDigit() && s[1].isDigit(); };
  if (!digitos(hh) || !digitos(mm)) return -1;
  int h = hh.toInt(&ok1), m = mm.toInt(&ok2);
  if (h == 12) h = 0;  // twelve-hour: 12:30A is half past midnight, 12:30P half past noon
  // 01:30P gives 60 + 30 + 720 = 810, and 12:30P gives 0 + 30 + 720 = 750.
  return 60 * h + m + (ap == u'P' ? 720 : 0);
}

// 125 minutes give 02:05, and a part of a minute is dropped. Hours are padded to two places but
// may take more: 6000 minutes give 100:00.
QString HorasMinutosMO(double minutos) {
  const long long m = (long long)std::floor(minutos);
  return QStringLiteral("%1:%2").arg(m / 60, 2, 10, QChar(u'0')).arg(m % 60, 2, 10, QChar(u'0'));
}

std::string RegistroFilaFormatoMO(const FilaFormatoMO& f) {
  std::string r(kLargoFilaFormatoMO, ' ');
  // Starts count from 1, and byte 29 stays blank between employee and quantity. LeerFilaFormatoMO
  // and the keys and sums in ProcesarSimplificado repeat these positions as plain numbers, so the
  // three have to change together.
  const std::pair<const std::string*, CampoRegistro> campos[] = {
      {&f.Centro, {1, 9}},      {&f.Fecha, {10, 10}},     {&f.Empleado, {20, 9}},
      {&f.Cantidad, {30, 10}},  {&f.Horas, {40, 10}},     {&f.TotalHoras, {50, 10}},
      {&f.ValorHora, {60, 12}}, {&f.ValorTotal, {72, 12}}, {&f.Frente, {84, 12}}};
  for (const auto& [v, c] : campos) FijarCampo(r, c, *v);
  r[kLargoFilaFormatoMO - 1] = '\n';
  return r;
}

FilaFormatoMO LeerFilaFormatoMO(std::string_view reg) {
  auto c = [reg](int i, int l) { return std::string(LeerCampoRecortado(reg, {i, l})); };
  return {c(1, 9), c(10, 10), c(20, 9), c(30, 10), c(40, 10), c(50, 10), c(60, 12), c(72, 12), c(84, 12)};
}

ResultadoDocumentosMO GenerarContratosPagos(const LecturaFormatoMO& l, Progreso* avance) {
  TituloMO(avance, QStringLiteral("Generando Contratos y Pagos..."));
  AnexoDocumentos anexo;
  const int E = int(l.CodigosEmpleado.size()), C = int(l.CodigosCentro.size());
  const int dec = Config().DecimalesDinero;
  for (int i = 0; i < E && anexo.Vale(); ++i) {
    PasoMO(avance, 100 * (i + 1) / E);
    double valor = 0;
    for (int k = 0; k < C; ++k) valor += l.MinutosEmpleadoCentro[size_t(i)][size_t(k)] / 60 * l.ValoresUnitariosCentro[size_t(k)];
    const double so = l.SalarioOrdinario[size_t(i)], ex = l.MinutosExtra[size_t(i)];
    const double valorExtra = ex > 0 && l.JornadaOrdinaria[size_t(i)] > 0 ? ex / 60 * l.SalarioExtra[size_t(i)] : 0;
    // Keeps both sides of the division below above zero; an employee without a salary or without
    // valued hours gets no documents.
    if (!(so > 0 && valor > 0)) continue;
    // Scales the hours so that the documents add up to what was earned. Salary 1000 and no extra,
    // 100 hours at 20: valor is 2000 and fequiv 2. A centre with 60 hours gets 30 units and one
    // with 40 gets 20, which at 20 each make 600 + 400 = 1000.
    const double fequiv = valor / (so + valorExtra);
    const std::string resto = ACp1252(QStringLiteral("registrada en el período ")) + l.Periodo + ". Salario = " +
                              FormatearCifra(so, dec) + " Total por Horas Extra = " + FormatearCifra(valorExtra, dec) +
                              " Fequiv = " + FormatearPatron(fequiv, "####0.0000");
    const std::string textoCon = ACp1252(kContratoTexto) + resto, textoPago = ACp1252(kPagoTexto) + resto;
    // Contracts of at most 96 lines, one per centre with minutes.
    std::vector<DocumentoMO> docs(1);
    for (int k = 0; k < C; ++k) {
      const double m = l.MinutosEmpleadoCentro[size_t(i)][size_t(k)];
      if (!(m > 0)) continue;
      // A full record opens another document for the same employee, with its own codes and its own
      // total.
      if (docs.back().lineas.size() == size_t(RegContrato::Renglones)) docs.emplace_back();
      LineaDocumentoPago x;
      x.Codigo = l.CodigosCentro[size_t(k)];
      x.Descripcion = l.DescripcionesCentro[size_t(k)];
      x.Cantidad = FormatearPatron(m / 60 / fequiv, "######0.00");
      x.ValorUnitario = FormatearPatron(l.ValoresUnitariosCentro[size_t(k)], "########0.00");
      // The total is built from the formatted texts and not from the exact figures, so it agrees
      // with the lines as stored.
      docs.back().total += ConvertirEnNumero(x.ValorUnitario) * ConvertirEnNumero(x.Cantidad);
      docs.back().lineas.push_back(std::move(x));
    }
    for (const DocumentoMO& d : docs) {
      std::string con, pago;
      const QString noCabe = LlenarPar(&con, &pago, anexo.CodigoContrato(), anexo.CodigoPago(),
                                       l.CodigosEmpleado[size_t(i)], l.FechaCorte, l.Frente, textoCon, textoPago, d);
      // One figure that does not fit refuses the whole run: Vale turns false, both loops end and
      // Terminar discards.
      if (!noCabe.isEmpty()) anexo.Rehusar(noCabe);
      if (!anexo.Vale() || !anexo.Agregar(con, pago)) break;
    }
  }
  return anexo.Terminar();
}

ResultadoDocumentosMO GenerarContratosPagosSimplificado(const std::vector<FilaFormatoMO>& filas,
                                                        const std::string& fechaCorte, const std::string& periodo,
                                                        Progreso* avance) {
  if (avance) avance->Mostrar(QStringLiteral(" Procesar Formato Mano de Obra"), QStringLiteral("Generando Contratos y Pagos..."));
  AnexoDocumentos anexo;
  const std::string resto = ACp1252(QStringLiteral("registrada en el período ")) + periodo;
  const std::string textoCon = ACp1252(kContratoTexto) + resto, textoPago = ACp1252(kPagoTexto) + resto;
  DocumentoMO actual;
  std::string empleado, frente;
  // False until the first row, so that no document is written before one was begun.
  bool hay = false;
  auto escribir = [&]() {
    if (!hay || !(actual.total > 0)) return true;  // a pair of zero total is dropped
    std::string con, pago;
    const QString noCabe = LlenarPar(&con, &pago, anexo.CodigoContrato(), anexo.CodigoPago(), empleado, fechaCorte,
                                     frente, textoCon, textoPago, actual);
    if (noCabe.isEmpty()) return anexo.Agregar(con, pago);
    anexo.Rehusar(noCabe);
    return false;
  };
  for (size_t n = 0; n < filas.size() && anexo.Vale(); ++n) {
    PasoMO(avance, double(100 * (n + 1) / filas.size()));
    const FilaFormatoMO& f = filas[n];
    // The rows have to arrive grouped by employee and Frente, since a document ends wherever
    // either changes; the same employee coming back later would open another pair. A full record
    // also ends a document.
    if (!hay || f.Empleado != empleado || f.Frente != frente ||
        actual.lineas.size() == size_t(RegContrato::Renglones)) {
      if (!escribir()) break;
      actual = DocumentoMO{};
      empleado = f.Empleado;
      frente = f.Frente;
      hay = true;
    }
    LineaDocumentoPago x;
    x.Codigo = f.Centro;
    std::string vu;
    std::string reg;
    const NumeroRegistro k = IndiceBuscarCodigo(IndicesAlmacen().IndiceCentros, f.Centro);
    if (k > 0 && LeerRegistro(RutasAlmacen().RutaCentros, RegCentro::Largo, k, &reg)) {
      x.Descripcion = CampoMO(reg, TipoRegistro::Centro, RegCentro::Descripcion);
      vu = CampoMO(reg, TipoRegistro::Centro, RegCentro::ValorUnitario);
    } else {
      x.Descripcion = "NO SE ENCONTRO EL CENTRO";
    }
    const double u = ConvertirEnNumero(vu), total = ConvertirEnNumero(f.ValorTotal);
    // The sheet gives a value, not units: 500 at a unit value of 20 is stored as 25 units. The
    // test of u keeps a centre without a price from dividing by zero; its quantity is then 0.
    x.Cantidad = FormatearNumeroVariable(u > 0 ? total / u : 0);
    x.ValorUnitario = FormatearPatron(u, "########0.00");
    // Adds the sheet's value at two decimals rather than quantity by price, whose rounding could
    // move it.
    actual.total += ConvertirEnNumero(FormatearPatron(total, "########0.00"));
    actual.lineas.push_back(std::move(x));
  }
  // The last document has no following row to set off its writing, so it is written here unless
  // the run was refused.
  if (anexo.Vale()) escribir();
  if (avance) {
    avance->Paso(100);
    avance->Cerrar();
  }
  return anexo.Terminar();
}

// The three pointers must be set. The title is given at once and changed only where the workbook
// cannot be used; the dates are filled in before they are checked, so once a sheet is loaded the
// caller has them even with an error.
QString RevisarFormatoMO(const QString& ruta, QString* desde, QString* hasta, QString* titulo) {
  *titulo = QStringLiteral("Información incorrecta");
  LibroHoja libro;
  QString error;
  if (!CargarLibroHoja(ruta, &libro, &error) || libro.Hojas() == 0) {
    *titulo = QStringLiteral("Procesar Formato");
    return error.isEmpty() ? QStringLiteral("El libro no tiene hojas.") : error;
  }
  const HojaLibro& h = libro.Hoja(0);
  const QString b3 = TextoHoja(h, 3, 2).trimmed();
  *desde = b3.mid(0, 8);
  *hasta = b3.mid(9, 8);
  if (!ValidarFecha(BytesDe(*desde)) || !ValidarFecha(BytesDe(*hasta)))
    return QStringLiteral("Las fechas del período del formato son erróneas");
  // Counts a sheet cannot hold are as wrong as none.
  const double E = NumeroHoja(h, 4, 2), C = NumeroHoja(h, 5, 2);
  const int D = CalcularDiasEntreFechas(BytesDe(*desde), BytesDe(*hasta)) + 1;
  const bool t = NumeroHoja(h, 7, 2) != 0;
  auto cabe = [D](double filas, double grupos) {
    // 8 + (D + 1) * (filas + 4) is the row after the summary block, and 5 + 4 * grupos the last of
    // the three extra columns. The strict comparison leaves the one row more that the extra rows
    // need when employees are groups.
    return 8 + (D + 1) * (filas + 4) < kFilasHoja && 5 + 4 * grupos < kColumnasHoja;
  };
  // The employees are first tried with a single centre, so that the message names the count that
  // is wrong; the centres are then tried together with them. The counts stay doubles here, as a
  // huge figure would not fit an int.
  if (!(E > 0) || !(t ? cabe(E, 1) : cabe(1, E))) return QStringLiteral("La información de Empleados del formato es errónea");
  if (!(C > 0) || !(t ? cabe(E, C) : cabe(C, E)))
    return QStringLiteral("La información de Centros de Costos del formato es errónea");
  return QString();
}

ResultadoProcesarMO ProcesarFormatoMO(const QString& ruta, const std::string& fechaCorte,
                                      const PreguntasProcesarMO& preguntas, Progreso* avance) {
  ResultadoProcesarMO res;
  BorrarTemporalesLibroAbandonados(ruta);
  // Lives to the end of the function: the destructor gives the locks back on each return, after
  // documents and workbook have been written.
  BloqueosDocumentosMO bloqueos;
  if (const QString falla = bloqueos.Tomar(); !falla.isEmpty()) {
    res.Mensaje = falla;
    return res;
  }
  LibroHoja libro;
  QString error;
  if (!CargarLibroHoja(ruta, &libro, &error) || libro.Hojas() == 0) {
    res.Mensaje = error.isEmpty() ? QStringLiteral("El libro no tiene hojas.") : error;
    return res;
  }
  // The configuration decides how the sheet is read, not the sheet itself. The detailed sheet
  // carries the counts that RevisarFormatoMO tests; the simplified one has none and goes straight
  // to its reader.
  if (Config().TipoFormatoManoObra != 1) res = ProcesarSimplificado(libro.Hoja(0), fechaCorte, preguntas, avance);
  else {
    QString d, h, t;
    const QString falla = RevisarFormatoMO(ruta, &d, &h, &t);
    if (!falla.isEmpty()) {
      res.Mensaje = falla;
      return res;
    }
    res = ProcesarDetallado(libro, ruta, fechaCorte, preguntas, avance);
  }
  if (res.Correcto)
    res.Mensaje = QStringLiteral("Se generaron %1 Contratos y Pagos con Fecha de Corte ").arg(res.Contratos) +
                  QString::fromStdString(FormatearFecha(fechaCorte, "/"));
  return res;
}

}  // namespace velmara
