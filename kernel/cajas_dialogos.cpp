/*
 * Judges the text typed in dialog boxes against one table of rows, each giving a box's reading
 * mode, range and refusal words. A caller names a window and a box, or passes the row itself; the
 * text is read in the row's mode, then tested for the minimum, a whole number, a refused value and
 * the maximum, in that order. The result is either a value or a message with its icon and title.
 * The table is built once, at the first lookup, and stays constant afterwards. The by-name check
 * is also registered with the platform layer during static initialisation, so code there can call
 * it without including the table.
 */
#include "kernel/cajas_dialogos.h"

#include <cfloat>
#include <stdexcept>
#include <string>

#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/fechas.h"
#include "kernel/numeros.h"
#include "kernel/numeros_campo.h"
#include "kernel/numeros_texto.h"
#include "kernel/textos.h"
#include "platform/cp1252.h"
#include "platform/lector_cajas.h"

namespace velmara {

namespace {

using L = LecturaCaja;
using O = OrigenCaja;

constexpr double kMayorAjuste = 32767;  // the settings file keeps 16-bit whole numbers

std::vector<CajaDialogo> Tabla() {
  // A quantity of a cost centre, as its record holds one: what a load of the centre's
  // resources into a document applies.
  const double cantidadCentro = MayorValorCampo(Diseno(TipoRegistro::Centro).LargoCampo(RegCentro::Cantidad));
  // Designated initialisers must keep the field order of CajaDialogo, and a field left out takes
  // its default. Minimo and Maximo both default to 0, so a row read as a number that omits Maximo
  // accepts nothing but 0. Maximo = NAN means that the caller must pass the limit with each check.
  // The first row with a given window and box is the one found, so a second with the same pair
  // would never be reached.
  std::vector<CajaDialogo> t = {
      // Configuracion General.
      {.Ventana = "Configura", .Caja = "Text1(1)", .Rotulo = "Cifras decimales en dineros", .Lectura = L::Convertir,
       .Origen = O::Ajuste, .Entero = true, .Maximo = 9,
       .Aviso = "Debe indicar entre 0 y 9 cifras decimales en dineros"},
      {.Ventana = "Configura", .Caja = "Text1(0)", .Rotulo = "IVA por Defecto", .Lectura = L::Porcentaje,
       .Origen = O::Porcentaje, .Maximo = 100, .Aviso = "Debe indicar un IVA por defecto entre 0 y 100"},
      {.Ventana = "Configura", .Caja = "Text1(9)", .Rotulo = "Vigencia Mínima Contratos (días)",
       .Lectura = L::Convertir, .Origen = O::Ajuste, .Entero = true, .Maximo = kMayorAjuste},
      {.Ventana = "Configura", .Caja = "Text1(5)", .Rotulo = "Ancho (cm)", .Lectura = L::Convertir,
       .Origen = O::Pagina, .Maximo = NAN, .SinLugar = "con él el logotipo no cabe en el ancho de la hoja"},
      {.Ventana = "Configura", .Caja = "Text1(6)", .Rotulo = "Alto (cm)", .Lectura = L::Convertir,
       .Origen = O::Pagina, .Maximo = NAN, .SinLugar = "con él el logotipo no cabe en el alto de la hoja"},
      {.Ventana = "Configura", .Caja = "Text1(7)", .Rotulo = "Margen Superior (cm)", .Lectura = L::Convertir,
       .Origen = O::Pagina, .Maximo = NAN, .SinLugar = "con él no queda lugar en la hoja para el documento"},
      // Fuente de Edición.
      {.Ventana = "FuenteEdicion", .Caja = "Text1(0)",
       .Rotulo = "Tamaño de fuente a utilizar en las pantallas de edición de datos (6-14)", .Lectura = L::Inicial,
       .Origen = O::Ajuste, .Minimo = kFuenteEdicionMinima, .Maximo = kFuenteEdicionMaxima,
       .Aviso = "Debe indicar un tamaño de fuente entre 6 y 14"},
      {.Ventana = "FuenteEdicion", .Caja = "Text1(1)",
       .Rotulo = "Tamaño de fuente a utilizar en las ventanas auxiliares (6-14)", .Lectura = L::Inicial,
       .Origen = O::Ajuste, .Entero = true, .Minimo = kFuenteEdicionMinima, .Maximo = kFuenteEdicionMaxima,
       .Aviso = "Debe indicar un tamaño de fuente entre 6 y 14"},
      {.Ventana = "FuenteEdicion", .Caja = "Text1(2)", .Rotulo = "Número de renglones a visualizar en las ventanas auxiliares",
       .Lectura = L::Inicial, .Origen = O::Ajuste, .Entero = true, .Minimo = 10, .Maximo = kMayorAjuste,
       .AvisoBajo = "Debe indicar un número de renglones mayor o igual que 10"},
      // Datos Generales del Almacén.
      {.Ventana = "General", .Caja = "Text7", .Rotulo = "% Retegarantías", .Lectura = L::Porcentaje,
       .Origen = O::Porcentaje, .Maximo = 100, .Aviso = "Debe indicar un porcentaje de retegarantías entre 0 y 100"},
      // Contratos por Vencer: the input box of "Vigencia Mínima", kept in the settings file.
      {.Ventana = "Vigencia Mínima", .Caja = "Vigencia Mínima de Contrato [días]",
       .Rotulo = "Vigencia Mínima de Contrato [días]", .Lectura = L::Convertir, .Origen = O::Ajuste, .Minimo = 0,
       .Maximo = kMayorAjuste, .MinimoExcluido = true, .AvisoBajo = "Debe indicar un número mayor que cero",
       .AvisoAlto = "Debe indicar un número no mayor que 32767", .AvisoEntero = "Debe indicar un número entero", .Estilo = Msg::Informacion, .Titulo = "Vigencia Mínima"},
      // Imprimir Tabla and its margins: the largest with which a row still fits the page.
      {.Ventana = "PrintGridDlg", .Caja = "txtAmplia(0)", .Rotulo = "Ampliación (%) Hztl.", .Lectura = L::Convertir,
       .Origen = O::Pagina, .Minimo = 10, .Maximo = NAN, .MinimoExcluido = true,
       .SinLugar = "con él no cabe en la hoja ninguna columna de la tabla", .Restablecer = "100"},
      {.Ventana = "PrintGridDlg", .Caja = "txtAmplia(1)", .Rotulo = "Ampliación (%) Vrtcl.", .Lectura = L::Convertir,
       .Origen = O::Pagina, .Minimo = 10, .Maximo = NAN, .MinimoExcluido = true,
       .SinLugar = "con él no cabe en la hoja ninguna fila de la tabla", .Restablecer = "100"},
      {.Ventana = "frmMargens", .Caja = "Text1(0)", .Rotulo = "Izquierda", .Lectura = L::Convertir,
       .Origen = O::Pagina, .Maximo = NAN, .SinLugar = "con él no cabe en la hoja ninguna columna de la tabla"},
      {.Ventana = "frmMargens", .Caja = "Text1(1)", .Rotulo = "Derecha", .Lectura = L::Convertir, .Origen = O::Pagina,
       .Maximo = NAN, .SinLugar = "con él no cabe en la hoja ninguna columna de la tabla"},
      {.Ventana = "frmMargens", .Caja = "Text1(2)", .Rotulo = "Superior", .Lectura = L::Convertir, .Origen = O::Pagina,
       .Maximo = NAN, .SinLugar = "con él no cabe en la hoja ninguna fila de la tabla"},
      {.Ventana = "frmMargens", .Caja = "Text1(3)", .Rotulo = "Inferior", .Lectura = L::Convertir, .Origen = O::Pagina,
       .Maximo = NAN, .SinLugar = "con él no cabe en la hoja ninguna fila de la tabla"},
      // The print confirmation of documents, contracts, payments, charts and the calendar.
      {.Ventana = "PrnMsg", .Caja = "txtCopias", .Rotulo = "Copias", .Lectura = L::Inicial, .Origen = O::Cuenta,
       .Entero = true, .Minimo = 1, .Maximo = kMayorAjuste, .Aviso = "Debe indicar un número válido de copias",
       .Estilo = Msg::Informacion},
      // Impresión etiquetas: what LABELS.INI takes back.
      {.Ventana = "Labels", .Caja = "txtMedida(0)", .Rotulo = "Ancho total", .Lectura = L::Inicial,
       .Origen = O::Campo, .Minimo = kMedidaMinimaEtiqueta, .Maximo = kMedidaPapelMaxima},
      {.Ventana = "Labels", .Caja = "txtMedida(1)", .Rotulo = "Alto total", .Lectura = L::Inicial, .Origen = O::Campo,
       .Minimo = kMedidaMinimaEtiqueta, .Maximo = kMedidaPapelMaxima},
      {.Ventana = "Labels", .Caja = "txtMedida(2)", .Rotulo = "Margen izq. hoja", .Lectura = L::Inicial,
       .Origen = O::Campo, .Maximo = kMedidaPapelMaxima},
      {.Ventana = "Labels", .Caja = "txtMedida(3)", .Rotulo = "Margen sup. hoja", .Lectura = L::Inicial,
       .Origen = O::Campo, .Maximo = kMedidaPapelMaxima},
      {.Ventana = "Labels", .Caja = "txtMedida(4)", .Rotulo = "Separación hztl.", .Lectura = L::Inicial,
       .Origen = O::Campo, .Maximo = kMedidaPapelMaxima},
      {.Ventana = "Labels", .Caja = "txtMedida(5)", .Rotulo = "Separación vrtcl.", .Lectura = L::Inicial,
       .Origen = O::Campo, .Maximo = kMedidaPapelMaxima},
      {.Ventana = "Labels", .Caja = "txtMedida(6)", .Rotulo = "Margen izq. etiq.", .Lectura = L::Inicial,
       .Origen = O::Campo, .Maximo = kMedidaPapelMaxima},
      {.Ventana = "Labels", .Caja = "txtMedida(7)", .Rotulo = "Margen sup. etiq.", .Lectura = L::Inicial,
       .Origen = O::Campo, .Maximo = kMedidaPapelMaxima},
      {.Ventana = "Labels", .Caja = "txtMedida(8)", .Rotulo = "Ancho útil", .Lectura = L::Inicial, .Origen = O::Campo,
       .Minimo = kMedidaMinimaEtiqueta, .Maximo = kMedidaPapelMaxima},
      // Opciones del Gráfico: the largest margins that leave the drawing room.
      {.Ventana = "GrafiOpciones", .Caja = "Text1_1", .Rotulo = "Margen Horiz. (cm)", .Lectura = L::Convertir,
       .Origen = O::Pagina, .Maximo = NAN, .MinimoExcluido = true,
       .AvisoBajo = "Debe indicar un valor positivo para el Margen Horizontal",
       .SinLugar = "con él no queda lugar para el gráfico", .Estilo = Msg::Critico},
      {.Ventana = "GrafiOpciones", .Caja = "Text1_2", .Rotulo = "Margen Vert. (cm)", .Lectura = L::Convertir,
       .Origen = O::Pagina, .Maximo = NAN, .MinimoExcluido = true,
       .AvisoBajo = "Debe indicar un valor positivo para el Margen Vertical",
       .SinLugar = "con él no queda lugar para el gráfico", .Estilo = Msg::Critico},
      {.Ventana = "GrafiOpciones", .Caja = "Text1_3", .Rotulo = "Porcentaje a Detallar (%)", .Lectura = L::Porcentaje,
       .Origen = O::Porcentaje, .Maximo = 100, .MinimoExcluido = true,
       .AvisoBajo = "Debe indicar un valor positivo en el Porcentaje a Detallar", .Estilo = Msg::Critico},
      // The editors' small dialogs.
      {.Ventana = "frmNuevos", .Caja = "txtCantidad", .Rotulo = "Digite el número de registros a insertar",
       .Lectura = L::Inicial, .Origen = O::Cuenta, .Entero = true, .Minimo = -32768, .Maximo = kMayorAjuste},
      {.Ventana = "frmFactor", .Caja = "txtFactor", .Rotulo = "Multiplicar por", .Lectura = L::Inicial,
       .Origen = O::Factor, .Minimo = -FLT_MAX, .Maximo = FLT_MAX, .Distinto = 0,
       .AvisoDistinto = "Debe indicar un valor diferente de cero", .Estilo = Msg::Aceptar},
      {.Ventana = "frmTrans", .Caja = "txtFactor", .Rotulo = "Factor de Conversión", .Lectura = L::Convertir,
       .Origen = O::Factor, .Maximo = DBL_MAX, .MinimoExcluido = true, .Distinto = 1,
       .AvisoBajo = "Debe indicar un factor de conversión mayor que cero",
       .AvisoDistinto = "El factor debe ser diferente de 1", .Estilo = Msg::Informacion},
      {.Ventana = "frmRango", .Caja = "txtCodigoIni", .Rotulo = "Código Inicial", .Lectura = L::Inicial,
       .Origen = O::Cuenta, .Entero = true, .Maximo = NAN},
      // Dates.
      {.Ventana = "fechaDlg", .Caja = "Dia", .Rotulo = "Dia", .Lectura = L::Lista, .Origen = O::Calendario},
      {.Ventana = "fechaDlg", .Caja = "Mes", .Rotulo = "Mes", .Lectura = L::Lista, .Origen = O::Calendario},
      {.Ventana = "fechaDlg", .Caja = "Anio", .Rotulo = "Año", .Lectura = L::Lista, .Origen = O::Calendario},
      {.Ventana = "PeriodoDlg", .Caja = "Dia(0)", .Rotulo = "Desde Dia", .Lectura = L::Lista, .Origen = O::Calendario},
      {.Ventana = "PeriodoDlg", .Caja = "Mes(0)", .Rotulo = "Desde Mes", .Lectura = L::Lista, .Origen = O::Calendario},
      {.Ventana = "PeriodoDlg", .Caja = "Anio(0)", .Rotulo = "Desde Año", .Lectura = L::Lista, .Origen = O::Calendario},
      {.Ventana = "PeriodoDlg", .Caja = "Dia(1)", .Rotulo = "Hasta Dia", .Lectura = L::Lista, .Origen = O::Calendario},
      {.Ventana = "PeriodoDlg", .Caja = "Mes(1)", .Rotulo = "Hasta Mes", .Lectura = L::Lista, .Origen = O::Calendario},
      {.Ventana = "PeriodoDlg", .Caja = "Anio(1)", .Rotulo = "Hasta Año", .Lectura = L::Lista, .Origen = O::Calendario},
      {.Ventana = "FechasCrono", .Caja = "Text1(0)", .Rotulo = "Fecha de Inicio", .Lectura = L::Fecha,
       .Origen = O::Calendario, .Aviso = "La Fecha de Inicio indicada no es válida",
       .AvisoVacio = "Debe indicar una Fecha de Inicio", .Estilo = Msg::Informacion},
      {.Ventana = "FechasCrono", .Caja = "Text1(1)", .Rotulo = "Fecha de Actualización del Cronograma",
       .Lectura = L::Fecha, .Origen = O::Calendario, .Aviso = "La Fecha de Actualización indicada no es válida",
       .AvisoVacio = "Debe indicar una Fecha de Actualización del Cronograma", .Estilo = Msg::Informacion},
      {.Ventana = "ProcesarMO", .Caja = "Text1", .Rotulo = "Fecha de Corte", .Lectura = L::Fecha,
       .Origen = O::Calendario, .Aviso = "La fecha indicada no es correcta",
       .AvisoVacio = "Debe indicar una fecha de corte para los pagos generados", .Titulo = "Datos insuficientes"},
          // A centre's resources loaded into a document: the quantity of the centre to apply.
      {.Ventana = "CargarCentro", .Caja = "Text1", .Rotulo = "Cargar", .Lectura = L::Convertir, .Origen = O::Campo,
       .Maximo = cantidadCentro, .MinimoExcluido = true, .AvisoBajo = "Debe indicar una cantidad a aplicar",
       .Estilo = Msg::Informacion, .Titulo = "Cargar Centro de Costos"},
  };
  return t;
}

// The literals of the table are UTF-8. Optional fields are tested for nullptr before they come
// here, because the choice between a row's own words and the table's depends on that test and not
// on an empty text.
QString U(const char* t) { return QString::fromUtf8(t); }

// A limit as messages write it: every digit of a whole number, at most two decimals.
QString TextoLimite(double v) {
  // From 1e15 on, two decimals mean nothing and the full digits would swamp the message, so six
  // significant digits are shown: FLT_MAX reads 3.40282e+38.
  if (v >= 1e15 || v <= -1e15) return QString::number(v, 'g', 6);
  // Cut down, not rounded, so that the limit shown is not above the real one: 17.509 gives 17.5.
  // The 1e-9 makes up for binary fractions: 0.29 * 100 is 28.999999999999996, which would
  // otherwise be cut to 0.28.
  return QString::fromStdString(TextoNumeroCompleto(std::floor(v * 100 + 1e-9) / 100));
}

// What the row takes, as the second line of its refusal.
QString RangoDe(const CajaDialogo& c, double maximo) {
  // A date row has no numeric limits, so it must leave before they are written.
  if (c.Lectura == L::Fecha) return QStringLiteral("Debe ser una fecha válida, escrita como AAAAMMDD.");
  // The wording for an excluded minimum has 0% written into it, so it suits only percentage rows
  // whose Minimo is 0.
  if (c.Lectura == L::Porcentaje)
    return c.MinimoExcluido ? QStringLiteral("Debe ser un porcentaje mayor que 0% y no mayor que %1%.").arg(TextoLimite(maximo))
                            : QStringLiteral("Debe ser un porcentaje entre %1% y %2%.").arg(TextoLimite(c.Minimo), TextoLimite(maximo));
  const QString clase = c.Entero ? QStringLiteral("un número entero") : QStringLiteral("un número");
  if (c.MinimoExcluido)
    return QStringLiteral("Debe ser %1 mayor que %2 y no mayor que %3.").arg(clase, TextoLimite(c.Minimo), TextoLimite(maximo));
  // Both ends are included here: the copies row reads as a whole number between 1 and 32767.
  return QStringLiteral("Debe ser %1 entre %2 y %3.").arg(clase, TextoLimite(c.Minimo), TextoLimite(maximo));
}

// The table's own refusal: the text, the box and what it takes.
QString Rechazo(const CajaDialogo& c, const QString& texto, double maximo) {
  const QString t = texto.trimmed();
  if (t.isEmpty())
    return QStringLiteral("Debe indicar un valor en [%1].\n").arg(U(c.Rotulo)) + RangoDe(c, maximo);
  // The two texts go in through a single arg() call, which replaces both marks in one pass. With
  // chained calls, a typed "%2" would itself be taken as a mark and replaced by the caption.
  return QStringLiteral("El valor %1 no es válido en [%2].\n").arg(t, U(c.Rotulo)) + RangoDe(c, maximo);
}

// Valido stays false and Valor 0, so a caller must look at Valido before it uses the number. An
// empty title stands for the program's own.
ValorCaja Rechazado(const CajaDialogo& c, const QString& mensaje) {
  ValorCaja v;
  v.Rechazo = {mensaje, c.Estilo, c.Titulo ? U(c.Titulo) : QString()};
  return v;
}

// A number written plainly or as a fraction, with no "%": what a box of numbers takes.
bool LeerNumero(const std::string& t, double* v) {
  // The percent sign is refused here because ConvertirEnNumero would take "5%" as 0.05. The
  // porcentaje mode therefore strips its one final sign before calling.
  if (t.empty() || t.find('%') != std::string::npos || !EsTextoNumerico(t)) return false;
  *v = ConvertirEnNumero(t);
  // *v is already written when this returns false; callers must drop it, as LeerCaja does by
  // returning a fresh refusal.
  return std::isfinite(*v);
}

// Adapter with the plain signature the platform layer takes. It passes no maximum, so it serves
// rows whose Maximo is fixed, such as the copies of PrnMsg; a row with NAN there would refuse
// every value that reached the maximum test. toStdString gives UTF-8, the encoding of the names in
// the table, so accented names match.
LecturaCajaDialogo LeerCajaDeOtraCapa(const QString& ventana, const QString& caja, const QString& texto) {
  const ValorCaja v = LeerCaja(ventana.toStdString(), caja.toStdString(), texto);
  return {v.Valido, v.Valor, v.Rechazo};
}

// The print confirmation sits below the table: it reads its copies through this.
[[maybe_unused]] const bool kLectorInstalado = (InstalarLectorCajas(&LeerCajaDeOtraCapa), true);

}  // namespace

const std::vector<CajaDialogo>& CajasDialogos() {
  // Built at the first call and not at static initialisation, because Tabla() needs the record
  // layouts of another module, whose own statics might not be ready by then. The vector is never
  // changed later, so pointers to its rows stay valid.
  static const std::vector<CajaDialogo> t = Tabla();
  return t;
}

// Both names are needed: "Text1(0)" alone belongs to several windows. The comparison is exact,
// including case and accents.
const CajaDialogo* CajaDeDialogo(std::string_view ventana, std::string_view caja) {
  for (const CajaDialogo& c : CajasDialogos())
    if (ventana == c.Ventana && caja == c.Caja) return &c;
  return nullptr;
}

QString TextoMedida(double v) {
  // Cut down to hundredths, as in TextoLimite, because the result is offered as the largest value
  // that fits. The fixed two decimals guarantee a point in the text, so removing zeros stops
  // there: 17.509 gives "17.50" and then "17.5", while 100 gives "100.00", "100." and "100".
  QString t = QString::number(std::floor(v * 100 + 1e-9) / 100, 'f', 2);
  while (t.endsWith(u'0')) t.chop(1);
  if (t.endsWith(u'.')) t.chop(1);
  return t;
}

// Reads the text in the row's mode and then applies the range tests. Their order matters: the
// first that fails chooses the message, and rounding comes last. Dates and list choices return
// from the switch and never reach the range.
ValorCaja LeerCaja(const CajaDialogo& c, const QString& texto, double maximo) {
  // A limit passed by the caller replaces the row's. If both are NaN, the maximum test below fails
  // for any value.
  if (std::isnan(maximo)) maximo = c.Maximo;
  const std::string t(RecortarEspacios(ACp1252(texto)));
  ValorCaja r;
  // Picks the words from the most particular to the most general: those for this failure, then the
  // row's Aviso, then the table's own text. With 0 copies in PrnMsg there is no AvisoBajo, so
  // Aviso is shown; the label measures have neither and get the table's text.
  auto rechazar = [&](const char* propio) {
    return Rechazado(c, propio ? U(propio) : c.Aviso ? U(c.Aviso) : Rechazo(c, texto, maximo));
  };
  switch (c.Lectura) {
    // The text comes back untouched and unchecked, with Valor left at 0: the date dialog does its
    // own check.
    case L::Lista:
      r.Valido = true;
      r.Texto = texto;
      return r;
    case L::Fecha:
      if (t.empty()) return rechazar(c.AvisoVacio);
      // The length is tested first, so only eight characters reach ValidarFecha. A wrong date gets
      // the row's Aviso, an empty box AvisoVacio.
      if (t.size() != 8 || !ValidarFecha(t)) return rechazar(nullptr);
      r.Valido = true;
      r.Texto = QString::fromLatin1(t);
      // The date as a number keeps calendar order: 20240131 is below 20240201.
      r.Valor = ConvertirEnNumero(t);
      return r;
    case L::Numero:
      if (t.empty()) return rechazar(c.AvisoVacio ? c.AvisoVacio : c.AvisoBajo);
      if (!LeerNumero(t, &r.Valor)) return rechazar(c.AvisoBajo);
      break;
    case L::Porcentaje: {
      std::string n = t;
      // Only one final sign is removed, and the share keeps its size: "5%" gives 5, not 0.05.
      // "5%%" leaves "5%", which LeerNumero refuses, and "%" alone leaves nothing and counts as an
      // empty box.
      if (!n.empty() && n.back() == '%') n.pop_back();
      if (n.empty()) return rechazar(c.AvisoVacio ? c.AvisoVacio : c.AvisoBajo);
      if (!LeerNumero(n, &r.Valor)) return rechazar(c.AvisoBajo);
      break;
    }
    // This mode refuses nothing by itself: words become 0 and the range decides. In frmTrans they
    // fall at the excluded minimum and get AvisoBajo; in the box for money decimals 0 is a valid
    // answer.
    case L::Convertir: r.Valor = ConvertirEnNumero(t); break;
    // Text after the leading number is ignored, and text without one gives 0. In frmFactor that 0
    // lies inside the range and is refused only by Distinto.
    case L::Inicial: r.Valor = ValorInicial(t); break;
  }
  // Tested before the range, so that an infinite or undefined value gets the general refusal and
  // is neither called too low nor replaced by Restablecer.
  if (!std::isfinite(r.Valor)) return rechazar(nullptr);
  // The range is judged on the value as read; a whole number is rounded afterwards.
  const bool bajo = c.MinimoExcluido ? !(r.Valor > c.Minimo) : !(r.Valor >= c.Minimo);
  // Counts as a valid answer, and Restablecido tells the window to show the new value. For the
  // print scale the minimum is excluded, so 10 itself turns into 100, as does any word. The
  // maximum is not tested for the value put back.
  if (bajo && c.Restablecer) {
    r.Valido = true;
    r.Restablecido = true;
    r.Texto = U(c.Restablecer);
    r.Valor = ConvertirEnNumero(c.Restablecer);
    return r;
  }
  if (bajo) return rechazar(c.AvisoBajo);
  // For rows that refuse a fraction instead of rounding it. In "Vigencia Mínima" 0.4 is above the
  // excluded minimum of 0, and rounding it would give that very 0; "5%" is read as 0.05 and stops
  // here too.
  if (!c.Entero && c.AvisoEntero && r.Valor != std::floor(r.Valor)) return rechazar(c.AvisoEntero);
  // An exact comparison: a conversion factor of 1 is refused, 1.001 is not. The NaN default
  // switches the test off.
  if (!std::isnan(c.Distinto) && r.Valor == c.Distinto) return rechazar(c.AvisoDistinto);
  // Written as a negated "<=" so that a NaN limit refuses the value instead of letting it through.
  if (!(r.Valor <= maximo)) {
    if (c.Aviso || c.AvisoAlto || !c.SinLugar) return rechazar(c.AvisoAlto);
    // The page's limit can come out negative when nothing fits at all, so it is shown as 0 at the
    // least. With 30 typed and a limit of 17.509, the message gives 17.5 as the largest value that
    // fits. The single arg() call keeps a typed "%2" as it is.
    return Rechazado(c, QStringLiteral("El valor %1 no es válido en [%2]: %3.\nEl mayor valor que cabe es %4.")
                            .arg(texto.trimmed(), U(c.Rotulo), U(c.SinLugar), TextoMedida(std::max(0.0, maximo))));
  }
  // The limits were applied to the unrounded value: 0.6 copies is refused although it would round
  // to 1, and 9.4 decimals although it would round to 9. With whole limits, an accepted value
  // cannot round out of the range. Halves: 7.5 and 8.5 both give 8.
  if (c.Entero) r.Valor = std::nearbyint(r.Valor);  // the default mode rounds halves to even
  r.Valido = true;
  // Texto is filled for numbers as well, from the value after rounding, so it can differ from what
  // was typed.
  r.Texto = QString::fromStdString(TextoNumeroCompleto(r.Valor));
  return r;
}

ValorCaja LeerCaja(std::string_view ventana, std::string_view caja, const QString& texto, double maximo) {
  const CajaDialogo* c = CajaDeDialogo(ventana, caja);
  // A missing row is a mismatch of names between a window and the table, not a mistake of the
  // user, so it throws and gives no refusal to show. The text names the pair that was not found.
  if (!c) throw std::logic_error("caja sin fila en la tabla de cajas: " + std::string(ventana) + "|" + std::string(caja));
  return LeerCaja(*c, texto, maximo);
}

}  // namespace velmara
