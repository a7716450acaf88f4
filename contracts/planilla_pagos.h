// The payment sheet's work files. GenerarPlanillaPagos reads the payments of one kind
// (7 general, .PGR; 8 labour, .PMO), the contracts and the cost centres of the open store
// and writes, in the user's program folder:
//
// PLANILLA.TMP (RegPlanilla): one record per centre record, in the centres file's order,
// of LargoRegistroPlanilla = 245 + 24 n bytes, n being the number of earlier-payment
// column pairs (one per earlier payment of the chosen contract with the breakdown, else
// one for all of them). Fields (1-based start, width):
//   1 code 1/9, 2 activity 11/90, 3 unit 101/6, 4 contracted quantity 107/10,
//   5 unit value 117/12, 6 contracted value 129/12, then 12 wide from 141: per earlier
//   group k quantity and value, the acta's quantity and value, accumulated quantity,
//   percentage and value, pending quantity, percentage and value; byte 245 + 24 n is
//   "M" when the centre was contracted (quantity or value above 0).
// Numbers are plain texts without thousands separators ("1500.5", ".5"; money at the
// money decimals, "---" for zero; percentages "40.00"), formatted only when shown. A
// number that does not fit its field stops the sheet with a message: the files keep
// their former content.
//
// DESCPLA.TMP (DescuentosPlanilla), CR LF lines: n; n pairs (date, code) of the earlier
// groups ("ACTAS", "ANTERIORES" without the breakdown); the acta's date and code (empty
// when no counted payment is dated on the cut-off date); the advance, amortised before,
// amortised by the acta, amortised in total, still to amortise; m; m concept blocks:
// the name, then contracted, earlier 1..n, acta, accumulated and pending amounts.
//
// Both files are replaced together or not at all, in one transaction of the program
// folder (kernel/transaccion.h, BaseTransaccionTrabajo): a sheet cut short by the end of
// the program is undone when the next one is built.
#pragma once
#include <QString>
#include <string>
#include <string_view>

#include "kernel/indice.h"
#include "kernel/transaccion.h"

namespace velmara {

struct EstadoPlanilla {
  int LargoRegistroPlanilla = 269;  // of the last PLANILLA.TMP written
};
EstadoPlanilla& ValoresPlanilla();
void ReiniciarPlanilla();

struct ResultadoPlanilla {
  bool Generada = false;  // false with Correcto: the payments file holds no whole record
  bool Correcto = true;   // false: nothing was written; Mensaje says why
  QString Mensaje;
};

// The work files for the kind (7 or 8), all contracts or the one of a code, and the
// cut-off date "YYYYMMDD". A code that names no contract, a blank one too, gives every
// centre with all amounts empty. With desglosar, one contract's earlier payments get a
// column pair each; with all contracts the sheet always has the one pair "ACTAS" /
// "ANTERIORES".
ResultadoPlanilla GenerarPlanillaPagos(int tipo, bool todos, std::string_view contrato, std::string_view fechaCorte,
                                       bool desglosar);

// The list of payment dates (8-byte records, each distinct non-blank "Fecha" of the
// payments file, sorted): rebuilt when the payments file exists and is empty, or the
// list is missing, or the payments file was written after it. A missing payments file
// leaves the list alone. False (the list as it was, *error says why) on a failure.
bool GenerarFechas(const QString& rutaPagos, const QString& rutaLista, QString* error = nullptr);

// Hands the contract of record `registro` to the contracts history: its selection byte
// (14012) becomes "M" and that of every other contract blank, written in place, nothing
// else of the records, all or none.
ResultadoTransaccion MarcarContratoHistorial(NumeroRegistro registro);
// The same for the cost centre of record `registro` (1-based) at byte 299 of the centre
// file, for the cost-centre history.
ResultadoTransaccion MarcarCentroHistorial(NumeroRegistro registro);

// The texts of the work file: quantities ("12.5", ".5", "-.25", "0"), money at the
// decimals ("1500.00", "---" for zero) and percentages ("40.00").
std::string TextoCantidadPlanilla(double v);
std::string TextoDineroPlanilla(double v, int decimales);
std::string TextoPorcentajePlanilla(double v);

}  // namespace velmara
