// The payment sheet as a grid: PLANILLA.TMP listed by the report engine with two header
// rows and the totals of its value columns, then, from DESCPLA.TMP, the indirect costs
// (one row per concept but the amortisation and the retention), their total, the total
// values, the acta's value, amortisation, retention and net amount per payment column,
// the advance with its amortisation, and the sheet's signature lines.
//
// Grid column c shows field c + 2 of the work file (the code is not shown): column 0 the
// activity, 2 the contracted quantity, 4 the contracted value.
#pragma once
#include <string>
#include <vector>

#include "reporting/informe.h"

namespace velmara {

// What DESCPLA.TMP says (missing file: n 0, nothing else).
struct DescuentosPlanilla {
  struct Concepto {
    std::string Nombre;
    std::vector<double> Valores;  // contracted, earlier 1..n, acta, accumulated, pending
  };
  int n = 0;
  std::vector<std::pair<std::string, std::string>> Grupos;  // (date, code) of 1..n and the acta
  double Anticipo = 0, AmortizadoAntes = 0, AmortizadoActa = 0, AmortizadoTotal = 0, PorAmortizar = 0;
  std::vector<Concepto> Conceptos;
};
DescuentosPlanilla LeerDescuentosPlanilla();

// Fills the grid. todosCentros: every centre, else only the contracted ones (mark "M");
// desglosar: the earlier columns are titled per payment. The cells to paint are left in
// EstilosCeldasInforme (painted when the report's shading is on).
ResultadoInforme LlenarPlanilla(Cuadricula& grilla, bool todosCentros, bool desglosar);

}  // namespace velmara
