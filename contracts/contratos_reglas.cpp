/*
 * Decides whether a contract record may be saved and computes its totals. VerificarContrato
 * computes the totals, tests that they fit their fields, runs ValidarCampoContrato on the visible
 * fields until one fails, then computes and tests again. The rules work in place on c.Registro and
 * share c.Totales, which has to follow the record's changes. Line rules read the cost centre from
 * the store and, for a labour contract, the share from the budget. What a rule tells or asks goes
 * through Rehusar, Preguntar or CompararPresupuesto, whose answer becomes the rule's result.
 */
#include "contracts/contratos_reglas.h"

#include <algorithm>

#include "contracts/celdas_registro.h"
#include "contracts/registros_contrato.h"
#include "kernel/configuracion.h"
#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/fechas.h"
#include "kernel/numeros.h"
#include "kernel/numeros_campo.h"
#include "kernel/permisos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/textos.h"
#include "kernel/ventanas_datos.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"

namespace velmara {
namespace {

constexpr int kInicioLineas = RegContrato::PrimerCampoRenglon;
constexpr size_t kLargoComposicion = 100;  // the budget's .IGR: each item's share of each class

QString Q(std::string_view s) { return DeCp1252(s); }

double Valor(std::string_view reg, int campo) { return ValorCelda(CampoContrato(reg, campo)); }

// Line of a line field and the field's place in it (1..5).
int LineaDe(int campo) { return (campo - kInicioLineas) / 5 + 1; }

// A cost centre of the store, read whole; empty when the code is not found.
std::string LeerCentro(std::string_view codigo) {
  const QString ruta = RutasAlmacen().RutaCentros;
  const NumeroRegistro n = BuscarCodigoAlmacen(ruta, codigo);
  std::string reg;
  if (n <= 0 || !LeerRegistro(ruta, RegCentro::Largo, n, &reg)) return {};
  return reg;
}
double ValorCentro(std::string_view cen, int campo) {
  return ValorCelda(RecortarEspacios(LeerCampo(cen, Diseno(TipoRegistro::Centro).Campo(campo))));
}
std::string TextoCentro(std::string_view cen, int campo) {
  return std::string(RecortarEspacios(LeerCampo(cen, Diseno(TipoRegistro::Centro).Campo(campo))));
}

bool Operador() { return Permisos().NivelAcceso != 0; }

// "ask" and "refuse" of the rules, through the window's box (ContratoEnEdicion::Avisar);
// without one nothing is shown and a question is answered No.
int Avisar(const ContratoEnEdicion& c, const QString& texto, int estilo, const QString& titulo = {}) {
  return c.Avisar ? c.Avisar(Aviso{texto, estilo, titulo}) : RespNo;
}
// The result is false with or without the box, so a rule can return this call directly as its
// refusal.
bool Rehusar(const ContratoEnEdicion& c, bool mostrar, const QString& texto, int icono = Msg::Exclamacion,
             const QString& titulo = {}) {
  if (mostrar) Avisar(c, texto, icono, titulo);
  return false;
}
bool Preguntar(const ContratoEnEdicion& c, bool mostrar, const QString& texto) {
  if (!mostrar) return true;
  return Avisar(c, texto, Msg::SiNo | Msg::Pregunta) == RespSi;
}

// The budget comparison of a line: over `limite`, refused without "Sobrepasar
// presupuesto", else asked.
bool CompararPresupuesto(const ContratoEnEdicion& c, bool mostrar, const QString& inicio, const QString& rehusado, const QString& pregunta) {
  // An operator without the right is refused even when no message is shown, while a silent
  // question passes. Access level 0 skips the test of the right and goes straight to the question.
  // The pending figure appears in the question's text, not in the refusal's.
  if (Operador() && !TieneDerecho(AreaContratos, DerechoSobrepasarPresupuesto))
    return Rehusar(c, mostrar, inicio + rehusado + QStringLiteral("\n\nSu nivel de acceso no le permite grabar este documento\n\n"),
                   Msg::Informacion);
  return Preguntar(c, mostrar, inicio + pregunta + QStringLiteral("\n\nDesea grabar el documento de todos modos?\n"));
}

// The box of a damaged budget, as a refusal of the rule that needed its figure. Shown also
// where the rule runs without messages (after each cell edit): what it refuses is no input
// of the user's, and without the box the line would be left without its value unexplained.
bool RehusarPresupuestoDanado(const ContratoEnEdicion& c, const QString& dano) {
  const Aviso a = AvisoPresupuestoDanado(dano);
  return Rehusar(c, true, a.Texto, a.Estilo, a.Titulo);
}

std::string TextoPlano(double v) { return TextoDeNumero(v); }

// A total into its field with as many decimals as fit; a total whose whole part does not
// fit leaves the field blank, never cut (the save refuses it: TotalesCaben).
void FijarTotal(std::string& reg, int campo, double v) {
  std::string t;
  FijarCampoContrato(reg, campo, TextoNumeroCampo(v, Diseno(TipoRegistro::Contrato).LargoCampo(campo), &t, true) ? t : "");
}

// Whether the Total Nominal and the Total Neto fit their fields; told when not.
bool TotalesCaben(const ContratoEnEdicion& c, bool mostrar) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Contrato);
  // The values come from c.Totales and not from the record, where FijarTotal has already blanked a
  // total that did not fit. c.Totales must hold its eleven entries here.
  for (const auto& [campo, v] : {std::pair{int(RegContrato::TotalNominal), c.Totales[0]},
                                 std::pair{int(RegContrato::TotalNeto), c.Totales[10]}}) {
    std::string t;
    if (TextoNumeroCampo(v, d.LargoCampo(campo), &t, true)) continue;
    return Rehusar(c, mostrar,
                   MensajeCampoNoCabe(v, QString::fromUtf8(d.Describir(campo).nombre), d.LargoCampo(campo),
                                      QStringLiteral("[") + Q(CampoContrato(c.Registro, RegContrato::Codigo)) +
                                          QStringLiteral("]")) +
                       QStringLiteral("\n\nNo se grabó ningún cambio."));
  }
  return true;
}

}  // namespace

std::vector<double> CalcularTotalesContrato(std::string& reg) {
  std::vector<double> t(11, 0.0);
  double nominal = 0;
  for (int i = 1; i <= RegContrato::Renglones; ++i) {
    const LineaDocumentoPago l = LeerLineaPago(reg, i);
    // A line without a description adds nothing, whatever its quantity and unit value. Each
    // product is rounded on its own, so the total is the sum of the rounded line values.
    if (l.Descripcion.empty()) continue;
    nominal += RedondearDinero(ValorCelda(l.Cantidad) * ValorCelda(l.ValorUnitario));
  }
  FijarTotal(reg, RegContrato::TotalNominal, nominal);
  const bool sobreNeto = CabeceraAlmacen().AnticipoCostoTotal == 1;
  // A percentage applies to base, a plain figure stands as an amount: over a nominal of 1000, -5%
  // and -50 both give -50. Items keep their sign and are added, so a deduction must be entered as
  // negative to lower the net.
  auto Evaluar = [&](int campo, double base) {
    const std::string s = CampoContrato(reg, campo);
    if (s.empty()) return 0.0;
    const double v = s.find('%') != std::string::npos ? ValorCelda(s) * base : ValorCelda(s);
    return RedondearDinero(v);
  };
  double suma = 0;
  for (int j = 1; j <= 8; ++j) {
    // The value fields of the eight items lie two apart: j = 1 gives field 9 and j = 8 gives field
    // 23.
    t[size_t(j)] = Evaluar(7 + 2 * j, nominal);
    suma += t[size_t(j)];
  }
  t[9] = sobreNeto ? 0 : Evaluar(RegContrato::ValorAnticipo, nominal);
  const double neto = nominal + suma;
  FijarTotal(reg, RegContrato::TotalNeto, neto);
  t[0] = nominal;
  t[10] = neto;
  // An advance reckoned on the net has to wait until the eight items are summed; t[9] was left at
  // 0 above for this case.
  if (sobreNeto) {
    const std::string s = CampoContrato(reg, RegContrato::ValorAnticipo);
    t[9] = s.find('%') != std::string::npos ? ValorCelda(s) * neto : ValorCelda(s);
  }
  return t;
}

double CantidadCentroEnContratoGrabado(std::string_view grabado, std::string_view centro) {
  // A new contract has an empty stored version, which gives 0 here. A centre repeated over several
  // lines counts with the sum of them.
  if (grabado.size() < size_t(RegContrato::Largo)) return 0;
  double q = 0;
  for (int i = 1; i <= RegContrato::Renglones; ++i) {
    const LineaDocumentoPago l = LeerLineaPago(grabado, i);
    if (l.Codigo == RecortarEspacios(centro)) q += ValorCelda(l.Cantidad);
  }
  return q;
}

double PorcentajeManoObraPresupuesto(std::string_view item, QString* dano) {
  // dano must point to a string: it is cleared before the first test, so a result of 0 with an
  // empty text means there is no share to be had, not damage.
  dano->clear();
  if (!ValidarPresupuestoAsociado()) return 0;
  // A share read from a damaged budget would be compared as the budget's own.
  if (*dano = DanoPresupuestoAsociado(); !dano->isEmpty()) return 0;
  const QString ruta = RutasPresupuesto().RutaIGR;
  std::string datos;
  if (ruta.isEmpty() || !ExisteArchivo(ruta) || !LeerArchivoCompleto(ruta, &datos)) return 0;
  if (*dano = TextoDanoArchivoPresupuesto(ruta, kLargoComposicion, datos); !dano->isEmpty()) return 0;
  const std::string_view clave = RecortarEspacios(item);
  // Records follow one another without separators: the item code is in the first 9 bytes, its
  // share in 10 bytes from offset 20. The first match wins, and a tail shorter than a record is
  // not read.
  for (size_t p = 0; p + kLargoComposicion <= datos.size(); p += kLargoComposicion) {
    const std::string_view r(datos.data() + p, kLargoComposicion);
    if (RecortarEspacios(r.substr(0, 9)) == clave) return ConvertirEnNumero(r.substr(20, 10));
  }
  return 0;
}

bool ValidarCampoContrato(ContratoEnEdicion& c, int campo, bool mostrar, bool recalcular) {
  std::string& reg = c.Registro;
  auto Recalcular = [&] {
    if (recalcular) c.Totales = CalcularTotalesContrato(reg);
  };
  auto Total = [&](size_t k) {
    // Missing totals are computed on first need, even when recalcular is false. Otherwise the
    // vector is taken as it stands, so a caller that changes the record without recalcular must
    // refresh it first.
    if (c.Totales.size() != 11) c.Totales = CalcularTotalesContrato(reg);
    return c.Totales[k];
  };
  if (campo == RegContrato::Contratista) {
    const std::string p = CampoContrato(reg, campo);
    if (!p.empty() && BuscarCodigoAlmacen(RutasAlmacen().RutaProveedores, p) <= 0)
      return Rehusar(c, mostrar, QStringLiteral("El Contratista indicado no existe"));
    return true;
  }
  if (campo == RegContrato::Fecha || campo == RegContrato::FechaInicio || campo == RegContrato::FechaFin) {
    const std::string f = CampoContrato(reg, campo);
    // The contract's own date is required; the start and end dates may stay blank.
    if (campo != RegContrato::Fecha && f.empty()) return true;
    if (!ValidarFecha(f))
      return Rehusar(c, mostrar, QStringLiteral("La fecha [") + Q(f) + QStringLiteral("] \nno es Válida.\n"), Msg::Exclamacion,
                     QStringLiteral("Fecha no válida"));
    return true;
  }
  if (campo == RegContrato::TotalNominal) {
    Recalcular();
    return true;
  }
  if (campo >= RegContrato::ConceptoDescuento1 && campo <= RegContrato::ValorDescuento8) {
    Recalcular();
    if (Total(10) < 0) return Rehusar(c, mostrar, QStringLiteral("El total del Documento es negativo."));
    return true;
  }
  if (campo == RegContrato::ValorAnticipo) {
    Recalcular();
    if (Total(9) > Valor(reg, RegContrato::TotalNominal))
      return Rehusar(c, mostrar, QStringLiteral("El valor del Anticipo es superior al valor del Contrato"));
    return true;
  }
  if (campo < kInicioLineas || campo > RegContrato::NumeroCampos || !c.Ficha) return true;

  // A line of the card.
  const int linea = LineaDe(campo);
  const int k = (campo - kInicioLineas) % 5 + 1;
  LineaDocumentoPago l = LeerLineaPago(reg, linea);
  const QString centro = Q(l.Codigo);
  const bool manoObra = CampoContrato(reg, RegContrato::ManoObra) == "X";
  auto Escribir = [&] { FijarLineaPago(reg, linea, l); };
  if (k == RegContrato::RenglonCantidadEjecutada) return true;
  // Without a centre a line may not hold a description or figures: clearing the centre empties the
  // other three texts, while a check of one of those empties just that one. The executed quantity
  // is left alone.
  if (l.Codigo.empty()) {
    if (k == RegContrato::RenglonCentro) l.Descripcion.clear(), l.Cantidad.clear(), l.ValorUnitario.clear();
    else if (k == RegContrato::RenglonDescripcion) l.Descripcion.clear();
    else if (k == RegContrato::RenglonCantidad) l.Cantidad.clear();
    else l.ValorUnitario.clear();
    Escribir();
    if (k != RegContrato::RenglonDescripcion) Recalcular();
    return true;
  }
  const std::string cen = LeerCentro(l.Codigo);
  if (k == RegContrato::RenglonCentro) {
    bool ok = true;
    if (!cen.empty()) {
      l.Descripcion = TextoCentro(cen, RegCentro::Descripcion);
      double u = ValorCelda(l.ValorUnitario);
      // A labour line takes its unit value from the budget's labour share: a damaged budget
      // is named, at the line and at the save, before the line is found without a price.
      QString dano;
      const double share = manoObra ? PorcentajeManoObraPresupuesto(TextoCentro(cen, RegCentro::Vinculo), &dano) : 0;
      // The labour share scales only the unit value just taken from the centre.
      if (dano.isEmpty() && u == 0 && recalcular) {
        u = ValorCentro(cen, RegCentro::ValorUnitario);
        if (u != 0 && manoObra) u = RedondearDinero(u * share / 100);
        l.ValorUnitario = u != 0 ? TextoPlano(u) : std::string();
      }
      if (!dano.isEmpty()) ok = RehusarPresupuestoDanado(c, dano);
      else if (u == 0) ok = Rehusar(c, mostrar, QStringLiteral("El centro [") + centro + QStringLiteral("] no tiene precio."));
      else if (ValorCelda(l.Cantidad) == 0)
        ok = Rehusar(c, mostrar, QStringLiteral("Al centro [") + centro + QStringLiteral("] no se le ha asignado cantidad."));
    } else if (mostrar) {
      // An unknown centre is refused only with messages on; the line then loses its texts but
      // keeps the code. Silent, the line passes with its texts unchanged.
      Avisar(c, QStringLiteral("El centro [") + centro + QStringLiteral("] no existe."), Msg::Exclamacion);
      l.Descripcion.clear(), l.Cantidad.clear(), l.ValorUnitario.clear();
      ok = false;
    }
    Escribir();
    Recalcular();
    return ok;
  }
  if (k == RegContrato::RenglonDescripcion) {
    if (!l.Descripcion.empty()) return true;
    return Rehusar(c, mostrar,
                   QStringLiteral("Debe indicar una descripción de la actividad a desarrollar por el contratista [") + centro +
                       QStringLiteral("] \n"),
                   Msg::Exclamacion, QStringLiteral("Descripción no válida"));
  }
  bool ok = true;
  // A centre that is not found has no budget to compare with, so its quantity and unit value pass.
  if (!cen.empty()) {
    QString dano;
    const double share = manoObra ? PorcentajeManoObraPresupuesto(TextoCentro(cen, RegCentro::Vinculo), &dano) : 0;
    if (!dano.isEmpty()) return RehusarPresupuestoDanado(c, dano);
    const double q = ValorCelda(l.Cantidad), u = ValorCelda(l.ValorUnitario);
    const double P = ValorCentro(cen, RegCentro::ValorUnitario);
    if (k == RegContrato::RenglonCantidad) {
      const double B = ValorCentro(cen, RegCentro::Cantidad);
      const double CQ = ValorCentro(cen, RegCentro::CantidadContratada), CV = ValorCentro(cen, RegCentro::ValorContratado);
      double BV = B * P;
      if (manoObra) BV = RedondearDinero(BV * share / 100);
      const double LV = q * u;
      // What this contract had stored for the centre is added to the pending part, so saving it
      // again unchanged is not measured against the pending part alone. Budget 100, contracted 80,
      // stored 30: 20 are pending and the line may hold 50. At a unit value of 10, with 800 of
      // 1000 contracted, the value limit is 200 pending plus 300 stored, which 50 units just
      // reach.
      const double O = c.Creacion ? 0 : CantidadCentroEnContratoGrabado(c.Grabado, l.Codigo);
      const double OV = u * O;
      const double PQ = std::max(0.0, B - CQ), PV = std::max(0.0, BV - CV);
      // A centre without a budgeted quantity or value is not compared on that side. The value is
      // tested only after the quantity has passed, so a No to the first question ends the check
      // without a second box.
      if (B > 0 && q > PQ + O)
        ok = CompararPresupuesto(c, mostrar, QStringLiteral("La cantidad indicada para el Centro de Costos [") + centro + QStringLiteral("]\n"),
                                 QStringLiteral("supera la cantidad pendiente por contratar."),
                                 QStringLiteral("supera la cantidad pendiente por contratar que es de ") +
                                     Q(FormatearNumeroVariable(PQ)));
      if (ok && BV > 0 && LV > OV + PV)
        ok = CompararPresupuesto(c, mostrar, QStringLiteral("El valor total para el Centro de Costos [") + centro + QStringLiteral("]\n"),
                                 QStringLiteral("supera el valor pendiente por contratar."),
                                 QStringLiteral("supera el valor pendiente por contratar que es de ") +
                                     Q(FormatearCifra(PV, Config().DecimalesDinero)));
    } else {
      // The unit value is held against the centre's price, cut to the labour share for a labour
      // contract: price 900 and share 40 allow up to 360.
      const double BU = manoObra ? RedondearDinero(P * share / 100) : P;
      if (u > BU)
        ok = CompararPresupuesto(c, mostrar, QStringLiteral("El valor unitario para el Centro de Costos [") + centro + QStringLiteral("]\n"),
                                 QStringLiteral("supera el valor presupuestado."),
                                 QStringLiteral("supera el valor presupuestado que es de ") +
                                     Q(FormatearCifra(BU, Config().DecimalesDinero)));
    }
  }
  Recalcular();
  return ok;
}

bool VerificarContrato(ContratoEnEdicion& c, bool mostrar, const std::function<bool(int)>& oculto) {
  // Totals that cannot be written stop the save before any question about the lines.
  c.Totales = CalcularTotalesContrato(c.Registro);
  if (!TotalesCaben(c, mostrar)) return false;
  // Fields run in ascending order and the first refusal ends the save. recalcular is false, so no
  // unit value is filled in on the way and c.Totales stays as computed above.
  for (int campo = 1; campo <= RegContrato::NumeroCampos; ++campo) {
    if (oculto && oculto(campo)) continue;
    if (!ValidarCampoContrato(c, campo, mostrar, false)) return false;
  }
  // The line rules may have emptied texts of lines without a centre, so the totals are computed
  // and measured again on the record as it will be saved.
  c.Totales = CalcularTotalesContrato(c.Registro);
  if (!TotalesCaben(c, mostrar)) return false;
  // Written as a negated comparison so that a total that is not a number is refused too.
  if (!(c.Totales[0] > 0))
    return Rehusar(c, mostrar, QStringLiteral("El valor total del Contrato debe ser mayor que cero"));
  return true;
}

}  // namespace velmara
