#include "budget/presupuesto_real.h"

#include <cerrno>
#include <unordered_set>

#include "budget/analisis_reales.h"
#include "budget/principal.h"
#include "budget/tabla_codigos.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/disenos.h"
#include "kernel/disenos_presupuesto.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/transaccion.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"

namespace velmara {

namespace {

using A = RegAnalisisReal;
using R = RegAnalisisBasico;

// A failed write of the new budget, in the box of a failed write of a budget's main file:
// the file that failed (never the save's own work files) and its owner, when it is another
// user's; another user's save in progress as the transaction tells it.
QString TextoFalloTransaccion(const ResultadoTransaccion& t) {
  if (t.Ocupado || t.Codigo == 0) return t.Mensaje();
  return TextoFalloGrabarPresupuesto(t.SinPermiso ? RutaConDueno(t.Archivo) : t.Archivo, t.Codigo);
}

}  // namespace

ResultadoPresupuestoReal EscribirPresupuestoReal(const QString& base) {
  ResultadoPresupuestoReal r;
  PunteroEspera espera;
  std::string trabajo, isu, cen;
  const TablaRutasAlmacen& ra = RutasAlmacen();
  if (!LeerArchivoComparativo(ra.RutaTrabajoApusReales, &trabajo, &r.error) ||
      !LeerArchivoComparativo(ra.RutaInsumos, &isu, &r.error) || !LeerArchivoComparativo(ra.RutaCentros, &cen, &r.error))
    return r;
  const TablaCodigos insumos(std::move(isu), RegInsumo::Largo), centros(std::move(cen), RegCentro::Largo);
  if (r.error = NegativaPresupuestoReal(base); !r.error.isEmpty()) return r;

  // The main file from the held values with the store's names; the linked budget's values
  // are given back afterwards.
  const DatosCabecera& c = CabeceraAlmacen();
  const ArchivoPrincipalPresupuesto guardado = PrincipalPresupuesto();
  ArchivoPrincipalPresupuesto& p = PrincipalPresupuesto();
  p.NombreObraPresupuesto = ACp1252(c.NombreObra);
  p.ContratistaObra = ACp1252(c.PropietarioObra);
  p.ContratanteObra = ACp1252(c.NombreContratista);
  p.Texto5.clear();
  p.PorcentajeLineasH = 0;
  p.PorcentajeLineasP = 0;
  p.Porcentaje9 = 0;
  p.DescripcionPresupuesto = ACp1252(QStringLiteral(
      "Presupuesto generado automáticamente por VELMARA a partir de los análisis unitarios reales del almacén"));
  p.Entero11 = 0;
  p.Entero12 = 1;
  p.Lista1.clear();
  p.Lista2.clear();
  p.Texto23.clear();
  // The main file goes with the resources and the items: a failure leaves none of them new.
  std::string zlt = TextoPresupuesto();
  PrincipalPresupuesto() = guardado;

  const size_t total = trabajo.size() / A::Largo;
  auto registro = [&](size_t i) { return std::string_view(trabajo.data() + i * A::Largo, A::Largo); };
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);

  // One resource per insumo, in the order the listing left.
  std::string rec;
  std::unordered_set<std::string> escritos;
  for (size_t i = 0; i < total; ++i) {
    const std::string_view w = registro(i);
    std::string codigo(LeerCampoRecortado(w, A::Insumo));
    if (!escritos.insert(codigo).second) continue;
    std::string recurso = RegistroEnBlanco(RegRecursoBasico::Largo);
    FijarCampo(recurso, RegRecursoBasico::Codigo, codigo);
    FijarCampo(recurso, RegRecursoBasico::Descripcion, LeerCampo(w, A::Descripcion));
    FijarCampo(recurso, RegRecursoBasico::Unidad, LeerCampo(w, A::Unidad));
    FijarCampo(recurso, RegRecursoBasico::Clase, LeerCampo(w, A::Grupo));
    FijarCampo(recurso, RegRecursoBasico::Clasificacion, LeerCampo(w, A::Clasificacion));
    const std::string_view insumo = insumos.Buscar(codigo);
    if (!insumo.empty()) FijarCampo(recurso, RegRecursoBasico::Precio, LeerCampoRecortado(insumo, di.Campo(RegInsumo::PrecioNeto)));
    rec += recurso;
  }
  // The main file, the resources and the items replace their files together, or none does.
  TransaccionAlmacen tx(base);
  const QString rutaRec = base + QStringLiteral(".REC");
  if (!tx.Reemplazar(ResolverNombre(base + QStringLiteral(".ZLT")), std::move(zlt)) || !tx.Reemplazar(rutaRec, std::move(rec))) {
    tx.Descartar();
    r.error = TextoFalloTransaccion(tx.Resultado());
    return r;
  }

  // One item per run of records of one centre; an item takes at most 22 components.
  std::string itm, item;
  std::string anterior;
  int componentes = 0;
  bool avisado = false;
  for (size_t i = 0; i < total; ++i) {
    const std::string_view w = registro(i);
    const std::string centro(LeerCampoRecortado(w, A::Centro));
    if (i == 0 || centro != anterior) {
      if (i > 0 && !anterior.empty()) itm += item;
      item = RegistroEnBlanco(R::Largo);
      componentes = 0;
      avisado = false;
    }
    anterior = centro;
    if (centro.empty()) continue;
    if (componentes == R::NumeroComponentes) {
      if (!avisado)
        r.avisos << QStringLiteral("El centro de costos %1 tiene más de %2 insumos: su ítem lleva los primeros %2.")
                        .arg(DeCp1252(centro))
                        .arg(R::NumeroComponentes);
      avisado = true;
      continue;
    }
    FijarCampo(item, R::Codigo, centro);
    const std::string_view c = centros.Buscar(centro);
    if (!c.empty()) {
      FijarCampo(item, R::Descripcion, LeerCampoRecortado(c, dc.Campo(RegCentro::Descripcion)));
      FijarCampo(item, R::Unidad, LeerCampoRecortado(c, dc.Campo(RegCentro::Unidad)));
    }
    const int j = ++componentes;
    FijarCampo(item, R::Componente(j, R::CodigoComp), LeerCampoRecortado(w, A::Insumo));
    FijarCampo(item, R::Componente(j, R::DescripcionComp), LeerCampo(w, A::Descripcion));
    FijarCampo(item, R::Componente(j, R::CantidadComp), LeerCampo(w, A::RendimientoReal));
    FijarCampo(item, R::Componente(j, R::TipoLinea), "R");
    FijarCampo(item, R::Componente(j, R::TipoCodigo), "R");
  }
  if (total > 0 && !anterior.empty()) itm += item;
  const QString rutaItm = base + QStringLiteral(".ITM");
  if (!tx.Reemplazar(rutaItm, std::move(itm)) || !tx.Confirmar()) {
    tx.Descartar();
    r.error = TextoFalloTransaccion(tx.Resultado());
    return r;
  }
  // The old budget's companion goes once the new budget stands: a generation that failed
  // has touched nothing.
  const QString lmo = ResolverNombre(base + QStringLiteral(".LMO"));
  if (ExisteArchivo(lmo) && !BorrarArchivo(lmo)) r.error = QStringLiteral("No fue posible borrar el archivo:\n%1").arg(lmo);
  return r;
}

QString NegativaPresupuestoReal(const QString& base) {
  for (const char* e : {".ZLT", ".REC", ".ITM", ".LMO"}) {
    const QString ruta = ResolverNombre(base + QLatin1String(e));
    if (!NegativaReemplazo(ruta).isEmpty()) return TextoFalloGrabarPresupuesto(RutaConDueno(ruta), EACCES);
  }
  return {};
}

}  // namespace velmara
