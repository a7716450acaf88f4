/*
 * Works in stages over one list of rows, each pairing a chosen insumo with a budget item that
 * carries its resource. The rows are created from the sorted .RIT listing, then receive a centre
 * from the centres file, then add up paid quantities from the two payment files, and are finally
 * written out as records. Each stage needs the one before it, and a stage that leaves nothing to
 * work on ends the run with no error and generado still false. Output is held in memory until all
 * figures are known to fit.
 */
#include "budget/consumo_equivalente.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "budget/costeo.h"
#include "budget/recalculo.h"
#include "budget/reparto_pagos.h"
#include "budget/tabla_codigos.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"

namespace velmara {

namespace {

using E = RegConsumoEquivalente;
using T = RegRecursoItem;
const QString kCaption = QStringLiteral(" Consumo Equivalente");

// One insumo in one budget item. The centre and its quantity stay empty until the centres are
// read, and pagado grows while the payments are read.
struct FilaEquivalencia {
  std::string insumo, item, centro;
  double cantidadCentro = 0, presupuestado = 0, pagado = 0;
};

// A quantity rounded to three decimals at most, as plain decimal text into its field.
bool Cantidad(std::string& reg, CampoRegistro campo, double v) {
  // The rounding goes through the formatted text and back, so the number stored is the one that
  // text shows. A false return means it does not fit, and the field is then left untouched.
  const double r = ConvertirEnNumero(FormatearNumeroVariable(v));
  std::string t;
  if (!TextoNumeroCampo(r, campo.largo, &t)) return false;
  FijarCampo(reg, campo, t);
  return true;
}

}  // namespace

QString RutaCentrosElegidos() { return RutasAlmacen().RutaCentrosEquivalentes; }

ResultadoConsumoEquivalente GenerarConsumoEquivalente() {
  ResultadoConsumoEquivalente res;
  PunteroEspera espera;
  const TablaRutasAlmacen& ra = RutasAlmacen();
  const DatosCabecera& cab = CabeceraAlmacen();
  Progreso& av = AvanceProceso();
  av.Mostrar(kCaption, QStringLiteral("Recopilando Insumos... "));
  struct Elegido {
    std::string codigo, vinculo;
    double factor = 0;
  };
  std::vector<Elegido> elegidos;
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  if (!RecorrerRegistros(ResolverNombre(ra.RutaInsumos), RegInsumo::Largo, &res.error, [&](std::string_view r) {
        // A blank mark means the insumo was not chosen.
        if (LeerByte(r, RegInsumo::PosMarcaEnUso) == ' ') return;
        // The codes are copied into strings because the list is used long after this record has
        // been visited.
        elegidos.push_back({std::string(LeerCampoRecortado(r, di.Campo(RegInsumo::Codigo))),
                            std::string(LeerCampoRecortado(r, di.Campo(RegInsumo::Vinculo))),
                            ConvertirEnNumero(LeerCampo(r, di.Campo(RegInsumo::Factor)))});
      })) {
    av.Cerrar();
    return res;
  }
  if (elegidos.empty()) {
    av.Cerrar();
    return res;
  }

  std::string rit;
  const QString rutaRit = RutasPresupuesto().RutaRIT;
  if (!LeerArchivoPresupuesto(rutaRit, T::Largo, &rit, &res.error)) {
    av.Cerrar();
    return res;
  }
  // The binary search below depends on this order: resource first, then item within the resource.
  // The sorted text is compared with what was read so that the file is rewritten only if its order
  // changed.
  const std::string ordenado = OrdenarRegistros(rit, T::Largo, {{1, 9}, {T::Item.inicio, T::Item.largo}});
  const bool reordenar = ordenado != rit;
  rit = ordenado;
  av.Titulo(QStringLiteral("Obteniendo Rendimientos... "));
  const size_t m = rit.size() / T::Largo;
  auto registroRit = [&](size_t k) { return std::string_view(rit.data() + k * T::Largo, T::Largo); };
  std::vector<FilaEquivalencia> filas;
  for (const Elegido& e : elegidos) {
    if (e.vinculo.empty()) continue;
    // Fields are compared with their padding, so the trimmed link is filled back to nine
    // characters: "R12" gets six blanks. Without them no equal run would be found.
    std::string clave = e.vinculo;
    clave.resize(9, ' ');
    // The first row of the resource's run, then the whole run.
    size_t bajo = 0, alto = m;
    // Halves the range until bajo is the first row whose resource is not below clave, or m when
    // there is none.
    while (bajo < alto) {
      const size_t medio = (bajo + alto) / 2;
      if (LeerCampo(registroRit(medio), T::Recurso) < std::string_view(clave)) bajo = medio + 1;
      else alto = medio;
    }
    for (size_t k = bajo; k < m && LeerCampo(registroRit(k), T::Recurso) == clave; ++k) {
      const std::string_view r = registroRit(k);
      // A budget quantity of 50 with a Factor of 25 becomes 2; a Factor of 0 or less leaves it as
      // read.
      double presupuestado = ConvertirEnNumero(LeerCampo(r, T::Cantidad));
      if (e.factor > 0) presupuestado /= e.factor;  // the Factor converts budget quantities by division
      filas.push_back({e.codigo, std::string(LeerCampoRecortado(r, T::Item)), {}, 0, presupuestado, 0});
    }
  }
  if (filas.empty()) {
    av.Cerrar();
    return res;
  }

  av.Mostrar(kCaption, QStringLiteral("Obteniendo Equivalencias... "));
  // Maps each item to its rows, because several insumos may share an item; the centres file then
  // needs a single pass.
  std::unordered_map<std::string, std::vector<size_t>> filasDeItem;
  for (size_t i = 0; i < filas.size(); ++i) filasDeItem[filas[i].item].push_back(i);
  std::string cen;
  if (!LeerArchivoComparativo(ra.RutaCentros, &cen, &res.error)) {
    av.Cerrar();
    return res;
  }
  const TablaCodigos centros(std::move(cen), RegCentro::Largo);
  const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);
  bool conCentro = false;
  // With several centres on one item the last one in the file wins.
  for (size_t k = 0; k < centros.Cantidad(); ++k) {
    const std::string_view c = centros.Registro(k);
    const auto it = filasDeItem.find(std::string(LeerCampoRecortado(c, dc.Campo(RegCentro::Vinculo))));
    // Rows with a blank item are skipped here, since a centre without a link would otherwise match
    // them.
    if (it == filasDeItem.end() || it->first.empty()) continue;
    for (size_t i : it->second) {
      filas[i].centro = LeerCampoRecortado(c, dc.Campo(RegCentro::Codigo));
      filas[i].cantidadCentro = ConvertirEnNumero(LeerCampo(c, dc.Campo(RegCentro::Cantidad)));
      conCentro = true;
    }
  }
  // No row reached a centre, so the run ends before any file is touched, the sorted .RIT included.
  if (!conCentro) {
    av.Cerrar();
    return res;
  }

  av.Mostrar(kCaption, QStringLiteral("Calculando Cantidades Pagadas... "));
  // Built only now because a later centre in the file may have replaced an earlier one in a row.
  // Rows without a centre are left out.
  std::unordered_map<std::string, std::vector<size_t>> filasDeCentro;
  for (size_t i = 0; i < filas.size(); ++i)
    if (!filas[i].centro.empty()) filasDeCentro[filas[i].centro].push_back(i);
  // The limits are compared with the payment date as text, character by character, and both ends
  // are included.
  const std::string desde = cab.DesdeConsumoEquivalente.trimmed().toStdString();
  const std::string hasta = cab.HastaConsumoEquivalente.trimmed().toStdString();
  const DisenoRegistro& dp = Diseno(TipoRegistro::Pago);
  // Both payment files add to the same rows, so general and labour payments of a centre are summed
  // together.
  for (const QString* ruta : {&ra.RutaPagosGenerales, &ra.RutaPagosMO}) {
    const bool leido = RecorrerRegistros(ResolverNombre(*ruta), RegPago::Largo, &res.error, [&](std::string_view p) {
      if (LeerByte(p, dp.Inicio(RegPago::Anulado)) == 'X') return;  // annulled: counts nowhere
      const std::string_view fecha = LeerCampoRecortado(p, dp.Campo(RegPago::Fecha));
      if (fecha < std::string_view(desde) || fecha > std::string_view(hasta)) return;
      // Each line of a payment has a centre of its own, so one payment can feed several centres.
      for (int j = 1; j <= RegPago::Renglones; ++j) {
        const std::string_view centro = LeerCampoRecortado(p, dp.CampoRenglon(j, RegPago::RenglonCentro));
        if (centro.empty()) continue;
        const auto it = filasDeCentro.find(std::string(centro));
        if (it == filasDeCentro.end()) continue;
        const double q = ConvertirEnNumero(LeerCampo(p, dp.CampoRenglon(j, RegPago::RenglonCantidad)));
        // The whole paid quantity goes to every row of the centre; it is not divided among them,
        // as each row scales its own resource by it.
        for (size_t i : it->second) filas[i].pagado += q;
      }
    });
    if (!leido) {
      av.Cerrar();
      return res;
    }
  }

  av.Mostrar(kCaption, QStringLiteral("Calculando Consumos... "));
  std::string ceq, vcn;
  ceq.reserve(filas.size() * E::Largo);
  std::unordered_set<std::string> copiados;
  // A row with 50 budgeted in a centre of quantity 120, of which 30 was paid, gets 50 * 30 / 120 =
  // 12.5. The share is not capped, so paying more than the centre's quantity gives more than was
  // budgeted.
  for (const FilaEquivalencia& f : filas) {
    std::string reg = RegistroEnBlanco(E::Largo);
    FijarCampo(reg, E::Insumo, f.insumo);
    FijarCampo(reg, E::Centro, f.centro);
    // No centre, or a centre of quantity 0: nothing is equivalent.
    const double equivalente = f.cantidadCentro != 0 ? f.presupuestado * f.pagado / f.cantidadCentro : 0;
    if (!Cantidad(reg, E::Equivalente, equivalente) || !Cantidad(reg, E::Presupuestado, f.presupuestado)) {
      av.Cerrar();
      res.error = QStringLiteral("El valor %1 del insumo [%2] no cabe en\n%3\n\nNo se generó el consumo equivalente.")
                      .arg(QString::fromStdString(TextoDeNumero(equivalente)), QString::fromStdString(f.insumo),
                           ra.RutaConsumoEquivalente);
      return res;
    }
    reg[E::PosRetorno - 1] = '\r';
    ceq += reg;
    // The row itself is already in ceq; only the copy of its centre is skipped when there is none
    // or it was copied before.
    if (f.centro.empty() || !copiados.insert(f.centro).second) continue;
    const std::string_view c = centros.Buscar(f.centro);
    if (c.empty()) continue;
    std::string copia(c);
    // Clears the choice byte in the copy, so the new list of centres starts with none chosen.
    copia[RegCentroElegido::PosEleccion - 1] = ' ';
    vcn += copia;
  }
  av.Paso(100);
  av.Cerrar();
  // The .RIT is saved on its own, ahead of the transaction. It holds the same records in another
  // order, and a failure here leaves the two result files as they were.
  if (reordenar && !GrabarArchivoCompleto(ResolverNombre(rutaRit), rit)) {
    res.error = QStringLiteral("No fue posible grabar el archivo:\n%1").arg(ResolverNombre(rutaRit));
    return res;
  }
  // The consumptions and the chosen centres replace their files together, or neither does.
  TransaccionAlmacen tx(BaseTransaccionAlmacen());
  if (!tx.Reemplazar(ra.RutaConsumoEquivalente, std::move(ceq)) || !tx.Reemplazar(RutaCentrosElegidos(), std::move(vcn)) ||
      !tx.Confirmar()) {
    tx.Descartar();
    res.error = tx.Resultado().Mensaje();
    return res;
  }
  // Set only after both replacements are confirmed; the earlier exits leave it false.
  res.generado = true;
  return res;
}

}  // namespace velmara
