/*
 * Reads the insumo file once, puts each record's balance, critical balance, work quantity and
 * issues through one test, and gathers those that pass as 150-byte lines. The shortfall is worked
 * out at that moment and stored as text, so the listing shows the figures of the last build. The
 * listing definition repeats the record's byte positions and must change along with the builder.
 */
#include "reports/insumos_criticos.h"

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/disenos.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"

namespace velmara {

bool EsInsumoCritico(double saldo, double saldoCritico, double cantidadObra, double salidas) {
  if (saldoCritico <= 0 || saldo > saldoCritico) return false;
  // With a balance of 5 and a critical balance of 10, a work quantity of 100 with 80 issued leaves
  // 20 to issue, more than 5, so it is critical; with 96 issued only 4 remain and it is not.
  return cantidadObra == 0 || cantidadObra - salidas > saldo;
}

ResultadoTrabajo GenerarInsumosCriticos(Progreso* avance) {
  ResultadoTrabajo r;
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  const QString isu = ResolverNombre(rutas.RutaInsumos);
  const int64_t total = ContarRegistros(isu, RegInsumo::Largo);
  if (avance) avance->Mostrar(QStringLiteral(" Insumos Críticos"), QStringLiteral("Chequeando Insumos"));
  AvancePorcentaje paso(avance, QStringLiteral("Chequeando Insumos "));
  std::string salida;
  int64_t i = 0;
  const bool leido = RecorrerRegistros(isu, RegInsumo::Largo, &r.error, [&](std::string_view reg) {
    paso.Poner(++i, total);
    const double saldo = ConvertirEnNumero(LeerCampo(reg, d.Campo(RegInsumo::Saldo)));
    const double critico = ConvertirEnNumero(LeerCampo(reg, d.Campo(RegInsumo::SaldoCritico)));
    const double obra = ConvertirEnNumero(LeerCampo(reg, d.Campo(RegInsumo::CantidadObra)));
    const double salidas = ConvertirEnNumero(LeerCampo(reg, d.Campo(RegInsumo::Salidas)));
    if (!EsInsumoCritico(saldo, critico, obra, salidas)) return;
    std::string s = RegistroEnBlanco(LargoInsumoCritico);
    PonerTexto(s, 1, 9, LeerCampo(reg, d.Campo(RegInsumo::Codigo)));
    PonerTexto(s, 11, 90, LeerCampo(reg, d.Campo(RegInsumo::Descripcion)));
    PonerTexto(s, 101, 6, LeerCampo(reg, d.Campo(RegInsumo::Unidad)));
    PonerTexto(s, 107, 12, TextoDeNumero(saldo));
    PonerTexto(s, 119, 12, TextoDeNumero(critico));
    // Never negative, because the test let through only balances at or below the critical one: 10
    // and 4 give 6, equal balances give 0.
    PonerTexto(s, 131, 12, TextoDeNumero(critico - saldo));
    // Index 149 is byte 150, the last of the record, so the line feed is part of
    // LargoInsumoCritico and not added to it.
    s[LargoInsumoCritico - 1] = '\n';
    salida += s;
    ++r.registros;
  });
  if (avance) {
    avance->Titulo(QStringLiteral("Chequeando Insumos ... [OK]"));
    avance->Paso(100);
    avance->Cerrar();
  }
  // After a failed read the work file is left as it was.
  if (!leido) return r;
  r.error = GrabarArchivoTrabajo(rutas.RutaInsumosCriticos, salida);
  return r;
}

DefinicionListado ListadoInsumosCriticos(int modo) {
  DefinicionListado l;
  FuenteListado(l, modo);
  l.Titulo = QStringLiteral(" Informe de Insumos Críticos ");
  l.Ruta = ResolverNombre(RutasAlmacen().RutaInsumosCriticos);
  l.LargoRegistro = LargoInsumoCritico;
  l.Campos = {{1, 9, {QStringLiteral(" Código ")}},
              {11, 90, {QStringLiteral(" Descripción ")}},
              {101, 6, {QStringLiteral(" Unidad ")}},
              {107, 12, {QStringLiteral(" Saldo Actual ")}, "C", 1},
              {119, 12, {QStringLiteral(" Saldo Crítico ")}, "C", 1},
              // Shown as written, not formatted.
              {131, 12, {QStringLiteral(" Cantidad Requerida ")}, "", 1}};
  l.ColumnasFijas = 1;
  l.Visibles = {1, 2, 3, 4, 5, 6};
  // Field 2 is the description, field 1 the code; any mode but ModoCriticosInsumo sorts by code.
  l.Orden = {modo == ModoCriticosInsumo ? 2 : 1};
  return l;
}

}  // namespace velmara
