// The generated store of the budget-versus-actual benchmarks: the large generated store,
// a generated budget of `items` items (resources items / 2) linked to it and refreshed,
// its insumos linked to the resources and its centres to the items (quantity 100,
// progress 40), the schedule read, the comparison dated 2024-02-01. Header only.
#pragma once

#include <QString>
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include "bench/almacen_generado.h"
#include "bench/carpetas_bench.h"
#include "budget/actualizar_presupuesto.h"
#include "budget/archivos_presupuesto.h"
#include "budget/cronograma.h"
#include "kernel/almacen.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/rutas_presupuesto.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

namespace velmara::banco {

// False (after saying why) when the budget could not be written or refreshed.
// VELMARA_BENCH_ESCALA=n divides every store count by n; VELMARA_BENCH_ITEMS=n sets the items.
inline bool GenerarAlmacenConPresupuesto(const CarpetasBench& carpetas) {
  if (!carpetas.AbrirAlmacen()) return false;
  const QString carpeta = carpetas.Datos();
  Config().DecimalesDinero = 2;
  Escalar(qEnvironmentVariableIntValue("VELMARA_BENCH_ESCALA"));
  std::mt19937 rng(20240601);
  Generar(rng);

  int items = qEnvironmentVariableIntValue("VELMARA_BENCH_ITEMS");
  if (items <= 0) items = 2000;
  const int recursos = std::max(1, items / 2);
  const QString base = carpeta + QStringLiteral("PRESUPUESTO");
  if (!prueba::PresupuestoPrueba::Grande(base, items).Escribir()) {
    std::printf("budget write failed\n");
    return false;
  }
  CabeceraAlmacen().PresupuestoAsociado = base;
  AsignarArchivosPresupuesto(base);
  if (!ActualizarPresupuestoVinculado(true, false).recalculado) {
    std::printf("budget refresh failed\n");
    return false;
  }
  const TablaRutasAlmacen& r = RutasAlmacen();
  Vincular(r.RutaInsumos, RegInsumo::Largo, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Vinculo),
           [&](size_t i) { return CodigoNumerado('R', int(i) % recursos + 1); });
  Vincular(r.RutaCentros, RegCentro::Largo, Diseno(TipoRegistro::Centro).Campo(RegCentro::Vinculo),
           [&](size_t i) { return CodigoNumerado('I', int(i) % items + 1); });
  Vincular(r.RutaCentros, RegCentro::Largo, Diseno(TipoRegistro::Centro).Campo(RegCentro::Cantidad),
           [](size_t) { return std::string("100"); });
  Vincular(r.RutaCentros, RegCentro::Largo, Diseno(TipoRegistro::Centro).Campo(RegCentro::Avance),
           [](size_t) { return std::string("40"); });
  LeerCronogramaPresupuesto();
  CabeceraAlmacen().FechaFinComparacion = QStringLiteral("20240201");
  return true;
}

}  // namespace velmara::banco
