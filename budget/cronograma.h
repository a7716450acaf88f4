// The budget's schedule: its settings (.CRN), the calendar of non-working days, and for
// each activity at a cut-off date the share that should be done by then and the planned
// investment. Also the durations file (.DUR) and the repair of crew counts in .ACT.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace velmara {

// What the program uses of .CRN, and the calendar built from it.
struct EstadoCronograma {
  int32_t DiasCronograma = 0;
  int32_t DiasPorPeriodoCronograma = 1;
  std::string FechaInicioAvance;  // "YYYYMMDD", day 0 of the schedule
  std::string FechaCorteAvance;   // "YYYYMMDD", default cut-off of the comparisons

  // Non-working days: (day offset from the start, kind 1 Sunday, 7 Saturday, 2 holiday),
  // ordered by day; a holiday on a weekend gives two entries of the same day.
  struct DiaNoLaborable {
    int32_t Dia = 0;
    int Tipo = 0;
  };
  std::vector<DiaNoLaborable> CalendarioObra;
  // Which kinds of day extend an activity. No setting is tied to them: all off, so added
  // days are 0 and elapsed working days are calendar days.
  bool DomingoNoLaborable = false;
  bool SabadoNoLaborable = false;
  bool FestivoNoLaborable = false;
};
EstadoCronograma& Cronograma();
void ReiniciarCronograma();

// One activity of .ACT as the comparisons see it at a cut-off date.
struct ActividadCronograma {
  std::string Codigo;  // 9 characters as stored
  std::string Nombre;
  int16_t Inicio = 0;
  int16_t Duracion = 0;
  int16_t DiasAgregados = 0;
  float Avance = 0;      // percent
  float Programado = 0;  // percent that should be done at the cut-off
  double Valor = 0, Cantidad = 0, ValorDirecto = 0;
  double ValorAvance = 0, ValorProgramado = 0;
};

// Reads the assigned .CRN; false, with the defaults set, when it is missing.
bool LeerCronogramaPresupuesto();

// The non-working days of days 0 to dias - 1 from the start date (empty for 0 days or a
// blank date), against the holiday table.
void ConstruirCalendario(const std::string& fechaInicio, int32_t dias);

// The days by which an interval [inicio, fin) must grow to keep its working days, counting
// again over each extension unless unaPasada.
int32_t ContarDiasNoLaborables(int32_t inicio, int32_t fin, bool unaPasada);

// Fills the table from .ACT at the cut-off ("YYYYMMDD"; blank: before every activity).
// The basis is the value with indirect costs (conIndirectos) or the direct value. A missing
// .ACT leaves the table as it was.
void CalcularInversionActividades(std::vector<ActividadCronograma>* tabla, const std::string& corte,
                                  bool conIndirectos, bool mostrarAvance);

// Writes .DUR: per item of level 0 with a known activity, its quantity carried to the
// activity and the durations from its largest labour and equipment yields.
bool CalcularDuracionesActividades(const std::vector<ActividadCronograma>& tabla);

// Every activity whose crew count reads 0 gets "  1"; every other byte stays.
bool RepararCuadrillasActividades();

}  // namespace velmara
