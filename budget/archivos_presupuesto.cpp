#include "budget/archivos_presupuesto.h"

#include "kernel/clases_recursos.h"
#include "kernel/estado_proceso.h"
#include "kernel/indice_avance.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"

namespace velmara {

TablaIndicesPresupuesto& IndicesPresupuesto() {
  static TablaIndicesPresupuesto t;
  return t;
}

void ReiniciarIndicesPresupuesto() { IndicesPresupuesto() = TablaIndicesPresupuesto{}; }

void AsignarArchivosPresupuesto(const QString& base) {
  RutasPresupuestoVinculado& r = RutasPresupuesto();
  struct Ruta {
    QString RutasPresupuestoVinculado::*ruta;
    const char* extension;
  };
  // The catalogue's order.
  static constexpr Ruta kRutas[] = {
      {&RutasPresupuestoVinculado::RutaPresupuesto, "ZLT"},
      {&RutasPresupuestoVinculado::RutaRecursosPresupuesto, "REC"},
      {&RutasPresupuestoVinculado::RutaAPU, "APU"},
      {&RutasPresupuestoVinculado::RutaITM, "ITM"},
      {&RutasPresupuestoVinculado::RutaPresupuestoTAP, "TAP"},
      {&RutasPresupuestoVinculado::RutaPresupuestoTIT, "TIT"},
      {&RutasPresupuestoVinculado::RutaFRN, "FRN"},
      {&RutasPresupuestoVinculado::RutaACT, "ACT"},
      {&RutasPresupuestoVinculado::RutaFCP, "FCP"},
      {&RutasPresupuestoVinculado::RutaCRN, "CRN"},
      {&RutasPresupuestoVinculado::RutaCLF, "CLF"},
      {&RutasPresupuestoVinculado::RutaCLI, "CLI"},
      {&RutasPresupuestoVinculado::RutaUND, "UND"},
      {&RutasPresupuestoVinculado::RutaLMO, "LMO"},
      {&RutasPresupuestoVinculado::RutaREF, "REF"},
      {&RutasPresupuestoVinculado::RutaPRM, "PRM"},
      {&RutasPresupuestoVinculado::RutaRAC, "RAC"},
      {&RutasPresupuestoVinculado::RutaBAC, "BAC"},
      {&RutasPresupuestoVinculado::RutaRIT, "RIT"},
      {&RutasPresupuestoVinculado::RutaRCL, "RCL"},
      {&RutasPresupuestoVinculado::RutaRCP, "RCP"},
      {&RutasPresupuestoVinculado::RutaBIT, "BIT"},
      {&RutasPresupuestoVinculado::RutaBCL, "BCL"},
      {&RutasPresupuestoVinculado::RutaBCP, "BCP"},
      {&RutasPresupuestoVinculado::RutaCCP, "CCP"},
      {&RutasPresupuestoVinculado::RutaPCL, "PCL"},
      {&RutasPresupuestoVinculado::RutaIGR, "IGR"},
      {&RutasPresupuestoVinculado::RutaINV, "INV"},
      {&RutasPresupuestoVinculado::RutaDET, "DET"},
      {&RutasPresupuestoVinculado::RutaDUR, "DUR"},
  };
  static_assert(std::size(kRutas) == 30);
  QString b = base;
  b.replace(u'\\', u'/');
  for (const Ruta& x : kRutas) r.*x.ruta = b + u'.' + QLatin1String(x.extension);
}

void CargarIndicesPresupuesto(bool mostrarAvance) {
  const RutasPresupuestoVinculado& r = RutasPresupuesto();
  TablaIndicesPresupuesto& t = IndicesPresupuesto();
  struct Fila {
    const QString* ruta;
    int largo;
    IndiceCodigos* indice;
    const char* titulo;
  };
  const Fila filas[] = {
      {&r.RutaRecursosPresupuesto, RegRecursoBasico::Largo, &t.IndiceRecursosBasicos, "Cargando Recursos..."},
      {&r.RutaAPU, RegAnalisisBasico::Largo, &t.IndiceAnalisisBasicos, "Cargando Análisis Básicos..."},
      {&r.RutaITM, RegItemPresupuesto::Largo, &t.IndiceItems, "Cargando Items..."},
      {&r.RutaFRN, RegFrente::Largo, &t.IndiceFrentesPresupuesto, "Cargando Frentes..."},
      {&r.RutaACT, RegActividad::Largo, &t.IndiceActividades, "Cargando Actividades..."},
      {&r.RutaFCP, RegFactor::Largo, &t.IndiceFactoresPresupuesto, "Cargando Factores..."},
  };
  for (const Fila& f : filas) {
    if (mostrarAvance) avance_indices::Mostrar(QStringLiteral("VELMARA"), QString::fromUtf8(f.titulo));
    *f.indice = IndiceCodigos{};
    if (!f.ruta->isEmpty()) IndiceCargar(mostrarAvance, *f.ruta, f.largo, 1, 9, f.indice);
  }
  if (mostrarAvance) avance_indices::Cerrar();
}

double CantidadManoObraAnalisis(std::string_view registro, std::string* unidad, const LectorComponentes& leer,
                                bool maximo, bool equipo) {
  const ClasesRecursos& clases = Clases();
  const std::string& manoObra = clases.CodigosClasesDefecto[1];
  const std::string& equipos = clases.CodigosClasesDefecto[2];
  double suma = 0, mayor = 0;
  std::string componente;
  for (int j = 1; j <= RegAnalisisBasico::NumeroComponentes; ++j) {
    using R = RegAnalisisBasico;
    const std::string_view codigo = LeerCampoRecortado(registro, R::Componente(j, R::CodigoComp));
    if (codigo.empty()) continue;
    const char tipoLinea = char(std::toupper(static_cast<unsigned char>(LeerByte(registro, R::Componente(j, R::TipoLinea).inicio))));
    if (tipoLinea == 'H' || tipoLinea == 'P') continue;
    const char tipo = char(std::toupper(static_cast<unsigned char>(LeerByte(registro, R::Componente(j, R::TipoCodigo).inicio))));
    std::string_view clase, unidadLinea;
    if (tipo == 'R') {
      const NumeroRegistro n = IndiceBuscarCodigo(IndicesPresupuesto().IndiceRecursosBasicos, codigo, -1);
      if (n <= 0 || !leer(true, n, &componente)) continue;
      clase = LeerCampoRecortado(componente, RegRecursoBasico::Clase);
      unidadLinea = LeerCampoRecortado(componente, RegRecursoBasico::Unidad);
    } else if (tipo == 'A') {
      const NumeroRegistro n = IndiceBuscarCodigo(IndicesPresupuesto().IndiceAnalisisBasicos, codigo, -1);
      if (n <= 0 || !leer(false, n, &componente)) continue;
      clase = LeerCampoRecortado(componente, R::Clase);
      unidadLinea = LeerCampoRecortado(componente, R::Unidad);
    } else {
      continue;
    }
    if (clase != manoObra && !(equipo && clase == equipos)) continue;
    const double cantidad = ConvertirEnNumero(LeerCampo(registro, R::Componente(j, R::CantidadComp))) *
                            (1 + ConvertirEnNumero(LeerCampo(registro, R::Componente(j, R::Desperdicio))));
    suma += cantidad;
    if (cantidad > mayor) {
      mayor = cantidad;
      if (unidad) *unidad = std::string(unidadLinea);
    }
  }
  return maximo ? mayor : suma;
}

double CantidadManoObraAnalisis(std::string_view registro, std::string* unidad, ArchivoRegistros& rec,
                                ArchivoRegistros& apu, bool maximo, bool equipo) {
  return CantidadManoObraAnalisis(
      registro, unidad,
      [&](bool recurso, int64_t n, std::string* r) { return (recurso ? rec : apu).Leer(n, r); }, maximo, equipo);
}

namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Motor, "indices_presupuesto", &ReiniciarIndicesPresupuesto);
}  // namespace

}  // namespace velmara
