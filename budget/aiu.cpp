#include "budget/aiu.h"

#include <QFileInfo>
#include <algorithm>

#include "budget/costeo.h"
#include "budget/principal.h"
#include "budget/texto_presupuesto.h"
#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "kernel/numeros.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"

namespace velmara {

QString RutaArchivoAIU() { return CarpetaConBarra(CarpetaPrograma()) + QStringLiteral("AIU.DAT"); }

bool LeerArchivoAIU() {
  ArchivoPrincipalPresupuesto& p = PrincipalPresupuesto();
  p.Texto23.clear();
  const QString ruta = ResolverNombre(RutaArchivoAIU());
  if (!QFileInfo(ruta).isFile()) {
    const double iva = Config().IVAVigente;
    p.TablaAIU = {{"Administración", 0, 0, 1, 0},
                  {"Imprevistos", 0, 0, 1, 0},
                  {"Utilidad", 0, 0, 1, 0},
                  {"IVA sobre Utilidad", iva, iva, 2, 0}};
    for (ElementoAIU& e : p.TablaAIU) e.Nombre = ACp1252(QString::fromUtf8(e.Nombre));
    p.AIUUltimoSobreTotal = 0;
    p.AIUUltimoSobreIndirectos = 0;
    p.AIUPorcentajeAlterno = 0;
    GrabarArchivoAIU();
    return true;
  }
  LectorSecuencial l;
  int16_t n = 0;
  if (!l.Abrir(ruta) || !l.Entero(&n)) return false;
  p.TablaAIU.assign(size_t(std::max<int16_t>(n, 0)), ElementoAIU{});
  for (ElementoAIU& e : p.TablaAIU)
    if (!l.Linea(&e.Nombre) || !l.Doble(&e.Porcentaje) || !l.Entero(&e.Tipo)) return false;
  for (int16_t* f : {&p.AIUUltimoSobreTotal, &p.AIUUltimoSobreIndirectos, &p.AIUPorcentajeAlterno})
    if (!l.Fin() && !l.Entero(f)) return false;
  return true;
}

bool GrabarArchivoAIU() {
  const ArchivoPrincipalPresupuesto& p = PrincipalPresupuesto();
  EscritorSecuencial e;
  e.Numero(double(p.TablaAIU.size()));
  for (const ElementoAIU& x : p.TablaAIU) {
    e.Linea(x.Nombre);
    e.Numero(x.Porcentaje);
    e.Numero(x.Tipo);
  }
  e.Numero(p.AIUUltimoSobreTotal);
  e.Numero(p.AIUUltimoSobreIndirectos);
  e.Numero(p.AIUPorcentajeAlterno);
  return GrabarArchivoCompleto(RutaArchivoAIU(), e.Texto());
}

namespace {

void Calcular(bool alterno) {
  ArchivoPrincipalPresupuesto& p = PrincipalPresupuesto();
  p.FactorAIU = 0;
  double suma = 0, anterior = 0;
  const size_t n = p.TablaAIU.size();
  for (size_t i = 0; i < n; ++i) {
    ElementoAIU& e = p.TablaAIU[i];
    const double porcentaje = (alterno ? e.PorcentajeAlterno : e.Porcentaje) / 100;
    // A first element has nothing to chain to: of kind 2 it counts as kind 1.
    double f = e.Tipo == 2 && i > 0 ? anterior * porcentaje : porcentaje;
    f = ConvertirEnNumero(FormatearPatron(f, "#.######"));
    const bool ultimo = i + 1 == n;
    if (ultimo && p.AIUUltimoSobreTotal != 0) {
      e.Valor = RedondearDinero(RedondearDinero(p.CostoDirectoPresupuesto + p.CostoIndirectoPresupuesto) * f);
    } else if (ultimo && p.AIUUltimoSobreIndirectos != 0) {
      f = porcentaje;
      e.Valor = RedondearDinero(suma * f);
      p.FactorAIU *= 1 + f;
    } else {
      e.Valor = RedondearDinero(p.CostoDirectoPresupuesto * f);
      p.FactorAIU += f;
    }
    suma += e.Valor;
    anterior = f;
  }
}

}  // namespace

void CalcularFactorAIU() {
  ArchivoPrincipalPresupuesto& p = PrincipalPresupuesto();
  double normal = 0;
  if (p.AIUPorcentajeAlterno != 0) {
    Calcular(false);
    normal = p.FactorAIU;
  }
  Calcular(p.AIUPorcentajeAlterno != 0);
  p.RelacionFactoresAIU =
      p.AIUPorcentajeAlterno != 0 && p.ValorAlternoAIU != 0 ? (1 + normal) / (1 + p.FactorAIU) : 1;
}

}  // namespace velmara
