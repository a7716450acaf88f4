// The labour registration sheet: a workbook for a period, the chosen employees and the
// chosen cost centres, in one of three layouts (Normal: centres by rows, employees by
// column groups of four; Transpuesto: the other way round; simplified: one row per day,
// employee and class of hour), filled in by hand, then read back into labour contracts
// and labour payments of the store. Qt Core only: questions go through a callback.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

namespace velmara {

class HojaLibro;
class LibroHoja;
class Progreso;

// Marks of the choice in the master files (1-based byte).
inline constexpr int kMarcaEleccionEmpleado = 398;
inline constexpr int kMarcaEleccionCentro = 298;

enum class DisenoFormatoMO { Normal, Transpuesto, Simplificado };

struct EmpleadoFormatoMO {
  std::string Codigo, Nombre;  // Nombre: "Nombres Apellidos", trimmed
  double SalarioOrdinario = 0, SalarioExtra = 0, Jornada = 0;
};
struct CentroFormatoMO {
  std::string Codigo, Descripcion;
};

// The records marked "M" at the choice byte, in file order.
std::vector<EmpleadoFormatoMO> EmpleadosElegidosMO();
std::vector<CentroFormatoMO> CentrosElegidosMO();
// How many are chosen (kind 1 employees, 2 centres).
int ContarMarcados(int tipo);

// "<folder>/<store> YYYYMMDD-YYYYMMDD.xlsx".
QString NombreFormatoMO(const QString& carpeta, const QString& almacen, const QString& desde, const QString& hasta);

// Fills the sheet cell for cell (row 1 the note, the header, the day blocks or sections).
void ConstruirFormatoMO(HojaLibro& hoja, DisenoFormatoMO diseno, const QString& desde, const QString& hasta,
                        const std::vector<EmpleadoFormatoMO>& empleados, const std::vector<CentroFormatoMO>& centros,
                        Progreso* avance);

// Builds the layout with the current choice and writes it to `ruta` through a temporary
// file and a rename. False with *error (Spanish) when it could not be written.
bool GenerarFormatoMO(const QString& ruta, DisenoFormatoMO diseno, const QString& desde, const QString& hasta,
                      Progreso* avance, QString* error);

// Minutes since midnight of "HH:MMA"/"HH:MMP" (twelve-hour: 12:MMA is MM, 12:MMP 720 + MM);
// 0 for no time (blank or not six characters), -1 for a bad time.
int ConvertirEnMinutos(const QString& texto);
// "hh:mm" of a number of minutes (605 -> "10:05").
QString HorasMinutosMO(double minutos);

// ---- documents from a read sheet

struct LecturaFormatoMO {
  std::vector<std::string> CodigosEmpleado;
  std::vector<double> SalarioOrdinario, SalarioExtra, JornadaOrdinaria, MinutosExtra;
  std::vector<std::vector<double>> MinutosEmpleadoCentro;  // [employee][centre]
  std::vector<std::string> CodigosCentro, DescripcionesCentro;
  std::vector<double> ValoresUnitariosCentro;
  std::string FechaCorte, Frente, Periodo;  // Periodo: "yyyy/mm/dd - yyyy/mm/dd"
};

// One hours row of the simplified sheet, consolidated or not (fields as read).
struct FilaFormatoMO {
  std::string Centro, Fecha, Empleado, Cantidad, Horas, TotalHoras, ValorHora, ValorTotal, Frente;
};
// The 120-byte work record of a row and back.
std::string RegistroFilaFormatoMO(const FilaFormatoMO& f);
FilaFormatoMO LeerFilaFormatoMO(std::string_view reg);
inline constexpr int kLargoFilaFormatoMO = 120;

struct ResultadoDocumentosMO {
  int Contratos = 0;          // contracts written (one payment each)
  bool Correcto = true;
  QString Mensaje;            // why not, for the user
};

// Appends the labour contracts and payments of the detailed sheet (one transaction:
// all or none), unposted; the store is marked for a rebuild.
ResultadoDocumentosMO GenerarContratosPagos(const LecturaFormatoMO& l, Progreso* avance);
// The same from the consolidated rows of the simplified sheet (sorted by employee,
// Frente and centre; rows without a positive Vlr Total are left out by the caller).
ResultadoDocumentosMO GenerarContratosPagosSimplificado(const std::vector<FilaFormatoMO>& filas,
                                                        const std::string& fechaCorte, const std::string& periodo,
                                                        Progreso* avance);

// ---- processing a filled sheet

struct PreguntasProcesarMO {
  // The error list: true to create the documents all the same.
  std::function<bool(const QString&)> GenerarConErrores;
};

struct ResultadoProcesarMO {
  bool Correcto = false;
  int Contratos = 0;
  QString Mensaje;            // the closing message or the failure
  QStringList Errores;        // the lines of the error list
};

// Checks of the detailed sheet before the question: the period, employees and centres.
// Empty when fine; else the message and *titulo.
QString RevisarFormatoMO(const QString& ruta, QString* desde, QString* hasta, QString* titulo);

// Reads the sheet at `ruta` (the layout from the setting and cell B7), writes the totals
// back into the workbook and creates the documents with `fechaCorte`. Locks 5 and 17 are
// held meanwhile.
ResultadoProcesarMO ProcesarFormatoMO(const QString& ruta, const std::string& fechaCorte,
                                      const PreguntasProcesarMO& preguntas, Progreso* avance);

}  // namespace velmara
