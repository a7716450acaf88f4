/*
 * Tests the labour sheet from end to end: a workbook is generated for a period, filled as a user
 * would, processed, and the contracts and payments it leaves in the store are read back. The
 * fixture sets up a small store whose employees and centres are chosen so that the figures can be
 * worked by hand, and its helpers generate, fill and read the workbooks. Most tests follow the
 * order generate, fill, process, compare; one hands a ready-made reading straight to the document
 * step. The later tests turn to refusals and failures: wrong cells, writes that fail, locks held
 * by others and leftover files. There the store or the workbook is compared with a picture taken
 * beforehand, so the picture must come after the sheet is filled and before it is processed.
 */
#include "contracts/formato_mo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

#include "kernel/archivos.h"
#include "kernel/bloqueos.h"
#include "kernel/numeros.h"
#include "kernel/transaccion.h"
#include "platform/cp1252.h"
#include "platform/libro_hoja.h"
#include "platform/mensajes.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/apoyo/miembros_libro.h"
#include <algorithm>
#include <tuple>
#include "tests/documents/almacen_prueba.h"
#include "tests/documents/fotos.h"

namespace velmara::prueba {
namespace {

// Builds an employee record field by field on a blank one. The code is added to the surname and
// the given name has spaces around it, so the sheet must show "ANA PEREZ 000000012": the name
// trimmed, then a surname that already ends in the code. Figures are passed as text, as the record
// stores them.
std::string NuevoEmpleado(const std::string& codigo, const std::string& salario, const std::string& extra,
                          const std::string& jornada, bool elegido = true) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Empleado);
  std::string r = RegistroEnBlanco(RegEmpleado::Largo);
  FijarCampo(r, d.Campo(RegEmpleado::Codigo), codigo);
  FijarCampo(r, d.Campo(RegEmpleado::Nombres), " ANA ");
  FijarCampo(r, d.Campo(RegEmpleado::Apellidos), "PEREZ " + codigo);
  FijarCampo(r, d.Campo(RegEmpleado::SalarioOrdinario), salario);
  FijarCampo(r, d.Campo(RegEmpleado::SalarioExtra), extra);
  FijarCampo(r, d.Campo(RegEmpleado::JornadaOrdinaria), jornada);
  // The mark's position counts from 1 and the string's index from 0, hence the subtraction. A
  // record without the 'M' must stay out of the sheets, which is what NOELEGIDO and CX are there
  // to show.
  if (elegido) r[kMarcaEleccionEmpleado - 1] = 'M';
  return r;
}

// A centre with its unit value, the figure that later turns money into a quantity: 24000 charged
// to a centre worth 10000 would be 2.4 units.
std::string CentroMO(const std::string& codigo, const std::string& valor, bool elegido = true) {
  std::string r = NuevoCentro(codigo);
  FijarCampo(r, Diseno(TipoRegistro::Centro).Campo(RegCentro::ValorUnitario), valor);
  if (elegido) r[kMarcaEleccionCentro - 1] = 'M';
  return r;
}

// The store shared by the tests: three chosen employees and two chosen centres, with an unchosen
// record placed among each. Any count of 3 or 2 in a sheet therefore shows that the mark was
// obeyed, and that the order of the files was kept.
class FormatoMO : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    // The transaction state and the workbook's write control are shared by the whole process. They
    // are cleared here and again before the base tears down, so that a failure asked for by one
    // test cannot reach the next one.
    ReiniciarControlTransaccion();
    ControlPruebasEscrituraHoja() = {};
    const TablaRutasAlmacen& r = RutasAlmacen();
    // The ordinary day of this employee is 0, and ten hours in one day then give no overtime. E2,
    // with a day of 8 hours and 5000 for each extra hour, is the one that gives some.
    Agregar(r.RutaEmpleados, RegEmpleado::Largo, NuevoEmpleado("000000012", "900000", "0", "0"));
    Agregar(r.RutaEmpleados, RegEmpleado::Largo, NuevoEmpleado("NOELEGIDO", "1", "1", "1", false));
    Agregar(r.RutaEmpleados, RegEmpleado::Largo, NuevoEmpleado("E2", "1000000", "5000", "8"));
    Agregar(r.RutaEmpleados, RegEmpleado::Largo, NuevoEmpleado("E3", "800", "0", "8"));
    Agregar(r.RutaCentros, RegCentro::Largo, CentroMO("C1", "10000"));
    Agregar(r.RutaCentros, RegCentro::Largo, CentroMO("CX", "1", false));
    Agregar(r.RutaCentros, RegCentro::Largo, CentroMO("C2", "40000"));
    // The indices are loaded after the records are added, so that they cover them; an employee or
    // centre added later would need a new load.
    CargarIndicesAlmacen(false);
    // The value the tests of the Normal sheet work under. The test of the simplified sheet changes
    // it to 0 before it generates and processes.
    Config().TipoFormatoManoObra = 1;
    carpeta_ = Raiz() + QStringLiteral("mo/");
    QDir().mkpath(carpeta_);
  }
  void TearDown() override {
    ReiniciarControlTransaccion();
    ControlPruebasEscrituraHoja() = {};
    AlmacenPrueba::TearDown();
  }
  // Writes a workbook for the period, January 2024 unless told otherwise, and returns its path. A
  // failure is recorded without stopping the test, so the path comes back even when no workbook
  // was written. The name depends on the folder, the base and the period, not on the layout: two
  // calls for the same period write the same file.
  QString Generar(DisenoFormatoMO d, const QString& desde = QStringLiteral("20240101"),
                  const QString& hasta = QStringLiteral("20240131")) {
    const QString ruta = NombreFormatoMO(carpeta_, base_, desde, hasta);
    QString error;
    EXPECT_TRUE(GenerarFormatoMO(ruta, d, desde, hasta, &AvanceProceso(), &error)) << error.toStdString();
    return ruta;
  }
  static HojaLeida Leer(const QString& ruta) {
    std::vector<HojaLeida> hojas;
    QString error;
    EXPECT_TRUE(LeerLibroHoja(ruta, &hojas, &error)) << error.toStdString();
    // When nothing could be read an empty sheet is returned, so the first element of an empty list
    // is never touched and the caller's comparisons fail on their own.
    return hojas.empty() ? HojaLeida{} : hojas[0];
  }
  // Types into the first sheet of the workbook as a user would, and saves it.
  static void Llenar(const QString& ruta, const std::vector<std::tuple<int, int, QString>>& celdas) {
    LibroHoja libro;
    QString error;
    // ASSERT needs a function that returns void, which is why the error is not handed back. It
    // leaves only this helper: the calling test goes on with the sheet unfilled.
    ASSERT_TRUE(CargarLibroHoja(ruta, &libro, &error)) << error.toStdString();
    for (const auto& [f, c, v] : celdas) libro.Hoja(0).Valor(f, c, v);
    ASSERT_TRUE(libro.Grabar(ruta, &error)) << error.toStdString();
  }
  std::string Doc(const QString& ruta, int64_t n) const { return Registro(ruta, RegContrato::Largo, n); }

  QString carpeta_;
};

// Each layout, written for 31 days, 3 chosen employees and 2 chosen centres, holds its
// cells where the readers look for them.
TEST_F(FormatoMO, CadaDisenoTieneSusCeldas) {
  // The size of a sheet follows from its blocks. Normal: a block has a row per centre plus 4, here
  // 6, and starts at row 8; 31 days fill 186 rows, so the summary block starts at 194 and, with
  // its three extra rows for salary and overtime, ends at 201. Its columns are 2 plus 4 for each
  // of 3 employees, 14.
  struct Caso {
    DisenoFormatoMO diseno;
    int filas, columnas;
    std::vector<std::tuple<int, int, const char*>> celdas;
  };
  // Transposed: the block has a row per employee plus 4, here 7, so the summary starts at 8 + 31 x
  // 7 = 225 and ends at 230; 2 + 2 x 4 columns and three for the totals give 13. Simplified: each
  // centre has 31 x 3 x 2 = 186 rows, a NORMAL and an EXTRA one per employee and day, so C1 takes
  // rows 8 to 193 and C2 rows 198 to 383. The 125000 of E2 is its salary of 1000000 over a day of
  // 8; with a day of 0 the value is 0.
  const Caso casos[] = {
      {DisenoFormatoMO::Normal, 201, 14,
       {{3, 2, "20240101-20240131"}, {4, 2, "3"}, {5, 2, "2"}, {6, 1, "FRENTE"}, {7, 2, "0"},
        {8, 3, "000000012"}, {8, 7, "E2"}, {8, 11, "E3"}, {9, 1, "FECHA"}, {9, 2, "2024/01/01 - LUNES"},
        {9, 3, "ANA PEREZ 000000012"}, {10, 1, "CODIGO"}, {10, 2, "CENTRO"}, {10, 3, "HORA INI"}, {10, 6, "HORA FIN"},
        {11, 1, "C1"}, {11, 2, "CENTRO C1"}, {12, 1, "C2"}, {15, 2, "2024/01/02 - MARTES"},
        {195, 2, "RESUMEN 2024/01/01-2024/01/31"}, {196, 3, "TOTAL HORAS"}, {196, 4, ""}, {197, 1, "C1"},
        {199, 2, "SALARIO"}, {200, 2, "HORAS EXTRA"}, {201, 2, "VALOR EXTRA"}}},
      {DisenoFormatoMO::Transpuesto, 230, 13,
       {{7, 2, "1"}, {8, 3, "C1"}, {8, 7, "C2"}, {9, 3, "CENTRO C1"}, {10, 2, "EMPLEADO"}, {11, 1, "000000012"},
        {11, 2, "ANA PEREZ 000000012"}, {13, 1, "E3"}, {226, 2, "RESUMEN 2024/01/01-2024/01/31"},
        {227, 11, "SALARIO"}, {227, 12, "HORAS EXTRA"}, {227, 13, "VALOR EXTRA"}, {228, 1, "000000012"}}},
      {DisenoFormatoMO::Simplificado, 383, 9,
       {{3, 1, "PERIODO"}, {3, 2, "20240101-20240131"}, {4, 1, ""}, {5, 1, "C1"}, {5, 2, "CENTRO C1"},
        {7, 1, "Fecha"}, {7, 9, "Clase H"}, {8, 1, "2024/01/01"}, {8, 2, "000000012"}, {8, 6, "0"},
        {8, 9, "NORMAL"}, {9, 9, "EXTRA"}, {10, 2, "E2"}, {10, 6, "125000"}, {11, 6, "5000"}, {195, 1, "C2"},
        {383, 1, "2024/01/31"}, {383, 2, "E3"}, {383, 9, "EXTRA"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(int(c.diseno));
    // The three layouts share the period and so the file name: each pass writes over the workbook
    // of the one before, and the reading must come before the next pass.
    const QString ruta = Generar(c.diseno);
    EXPECT_TRUE(ruta.endsWith(QStringLiteral("/mo/OBRA 20240101-20240131.xlsx")));
    const HojaLeida h = Leer(ruta);
    EXPECT_EQ(h.Texto(1, 1).left(30), QStringLiteral("IMPORTANTE: SOLO DEBE DILIGENC"));
    EXPECT_EQ(h.filas, c.filas);
    EXPECT_EQ(h.columnas, c.columnas);
    for (const auto& [f, col, v] : c.celdas)
      EXPECT_EQ(h.Texto(f, col), QString::fromUtf8(v)) << NombreCeldaHoja(f, col).toStdString();
    if (c.diseno == DisenoFormatoMO::Normal) {
      // The employee's name over the four cells of the group; codes and decorations.
      EXPECT_NE(std::find(h.combinadas.begin(), h.combinadas.end(), RangoHoja{9, 3, 9, 6}), h.combinadas.end());
      EXPECT_EQ(h.Celda(8, 3)->fondo, ColorIndiceHoja(16));
      // The cells for the times carry the text format and hold no number, so that a time such as
      // 07:00A stays as it was typed.
      EXPECT_EQ(h.Celda(11, 3)->formato, QStringLiteral("@"));
      EXPECT_FALSE(h.Celda(11, 3)->esNumero);
    }
    if (c.diseno == DisenoFormatoMO::Simplificado) {
      // The simplified sheet multiplies within the row: E is C x D and G is E x F. The row after
      // the last one must be empty, which shows that the sections end where the count says.
      EXPECT_EQ(h.Celda(8, 5)->formula, QStringLiteral("=+C8*D8"));
      EXPECT_EQ(h.Celda(8, 7)->formula, QStringLiteral("=+E8*F8"));
      EXPECT_EQ(h.Texto(384, 1), QString());
    }
  }
}

TEST_F(FormatoMO, ConvertirEnMinutos) {
  // Text that is not 6 characters long counts as no time and gives 0, even 7:30A or 07:30AM. Six
  // characters that do not make a time give -1, as 7:30AM does with its colon out of place. P adds
  // 720 minutes except at 12, so 05:15P is 315 + 720 = 1035 and 12:30P is 750; 12:30A is 30, and
  // an hour of 13 with A is kept as 780.
  const std::pair<const char*, int> casos[] = {
      {"07:30A", 450}, {"05:15P", 1035}, {"00:00A", 0}, {"12:30A", 30}, {"12:30P", 750}, {"13:00A", 780},
      {"07:30p", 1170}, {"", 0}, {"   ", 0}, {"7:30A", 0}, {"07:30AM", 0}, {"07:30X", -1}, {"07-30A", -1},
      {"ab:cdA", -1}, {"7:30AM", -1}, {"07:3 A", -1},
  };
  for (const auto& [t, m] : casos) EXPECT_EQ(ConvertirEnMinutos(QString::fromLatin1(t)), m) << t;
  EXPECT_EQ(HorasMinutosMO(605), QStringLiteral("10:05"));
  EXPECT_EQ(HorasMinutosMO(0), QStringLiteral("00:00"));
}

// A Normal sheet filled and processed: the totals back in the sheet and one contract and
// one payment per employee with hours, at the worked figures.
TEST_F(FormatoMO, ProcesarNormalCreaContratosYPagos) {
  const QString ruta = Generar(DisenoFormatoMO::Normal, QStringLiteral("20240101"), QStringLiteral("20240103"));
  // Blocks of 6 rows from row 8: C1 on row R+3, C2 on R+4; employee groups C, G, K.
  Llenar(ruta, {{6, 2, QStringLiteral("F9")},
                {11, 3, QStringLiteral("07:00A")}, {11, 4, QStringLiteral("05:00P")},    // day 1, C1: 10 h
                {17, 3, QStringLiteral("07:00A")}, {17, 4, QStringLiteral("05:00P")},    // day 2, C1: 10 h
                {24, 3, QStringLiteral("07:00A")}, {24, 4, QStringLiteral("05:00P")},    // day 3, C2: 10 h
                {11, 7, QStringLiteral("07:00A")}, {11, 8, QStringLiteral("12:00P")},    // E2, day 1: 5 h
                {11, 9, QStringLiteral("01:00P")}, {11, 10, QStringLiteral("06:00P")}}); // + 5 h: 2 h extra
  // Counts the questions asked while processing. The callback would accept, but a sheet without
  // errors must not ask at all, so the count has to stay at 0.
  int preguntas = 0;
  const ResultadoProcesarMO r = ProcesarFormatoMO(ruta, "20240205", {[&](const QString&) { return ++preguntas, true; }},
                                                  &AvanceProceso());
  ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
  EXPECT_EQ(preguntas, 0);
  EXPECT_EQ(r.Errores, QStringList{});
  // E3 was given no hours, so of the three employees in the sheet only two get documents.
  EXPECT_EQ(r.Contratos, 2);
  EXPECT_EQ(r.Mensaje, QStringLiteral("Se generaron 2 Contratos y Pagos con Fecha de Corte 2024/02/05"));
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  ASSERT_EQ(ContarRegistrosContrato(rutas.RutaContratos), 2);
  ASSERT_EQ(ContarRegistrosContrato(rutas.RutaPagosMO), 2);
  const std::string k = Doc(rutas.RutaContratos, 1), p = Doc(rutas.RutaPagosMO, 1);
  EXPECT_EQ(CampoContrato(k, RegContrato::Codigo), "000000001");
  EXPECT_EQ(CampoContrato(k, RegContrato::Contratista), "000000012");
  EXPECT_EQ(CampoContrato(k, RegContrato::Fecha), "20240205");
  EXPECT_EQ(CampoContrato(k, RegContrato::ManoObra), "X");
  // Read without trimming, to check that the total is aligned to the right in its field; the other
  // checks compare the bare value.
  EXPECT_EQ(std::string(LeerCampo(k, Diseno(TipoRegistro::Contrato).Campo(RegContrato::TotalNominal))), "   900000.00");
  EXPECT_EQ(CampoContrato(k, RegContrato::Observaciones),
            ACp1252(QStringLiteral("Contrato generado automáticamente para imputación de mano de obra por administración "
                                   "registrada en el período 2024/01/01 - 2024/01/03. Salario = ")) +
                FormatearCifra(900000.0, 2) + " Total por Horas Extra = --- Fequiv = 0.6667");
  EXPECT_EQ(CampoPago(p, RegPago::Observaciones).substr(0, 20), "Pago de Mano de Obra");
  // The salary is shared by hours weighted with each centre's unit value. 20 h x 10000 + 10 h x
  // 40000 = 600000, which is 0.6667 of the salary of 900000, the Fequiv in the remarks. Hours
  // divided by that factor give the quantities, 20 / 0.6667 = 30 and 10 / 0.6667 = 15, and 30 x
  // 10000 + 15 x 40000 is again 900000.
  EXPECT_EQ(LeerLineaPago(k, 1).Codigo, "C1");
  EXPECT_EQ(LeerLineaPago(k, 1).Cantidad, "30.00");
  EXPECT_EQ(LeerLineaPago(k, 1).ValorUnitario, "10000.00");
  EXPECT_EQ(LeerLineaPago(k, 2).Codigo, "C2");
  EXPECT_EQ(LeerLineaPago(k, 2).Cantidad, "15.00");
  EXPECT_TRUE(LeerLineaPago(k, 3).Vacia());
  EXPECT_EQ(CampoPago(p, RegPago::Consecutivo), "000000001");
  EXPECT_EQ(CampoPago(p, RegPago::Contrato), "000000001");
  EXPECT_EQ(CampoPago(p, RegPago::Frente), "F9");
  EXPECT_EQ(CampoPago(p, RegPago::TotalNeto), "900000.00");
  EXPECT_EQ(LeerLineaPago(p, 2).Cantidad, "15.00");
  EXPECT_EQ(CampoContrato(Doc(rutas.RutaContratos, 2), RegContrato::Contratista), "E2");
  EXPECT_EQ(CampoPago(Doc(rutas.RutaPagosMO, 2), RegPago::Contrato), "000000002");
  EXPECT_EQ(Almacen().AlmacenModificado, -1);
  // The summary block at row 8 + 3 x 6 = 26.
  const HojaLeida h = Leer(ruta);
  // The summary repeats the shape of a day's block: C1 and C2 on rows 29 and 30, then salary,
  // extra hours and extra value on 31 to 33. E2 worked 10 h on a day of 8, so 2 h extra at 5000
  // make 10000.
  EXPECT_EQ(h.Texto(29, 3), QStringLiteral("20:00"));
  EXPECT_EQ(h.Texto(30, 3), QStringLiteral("10:00"));
  EXPECT_EQ(h.Texto(31, 3), QStringLiteral("900000"));
  EXPECT_TRUE(h.Celda(31, 3)->esNumero);
  EXPECT_EQ(h.Texto(29, 7), QStringLiteral("10:00"));
  EXPECT_EQ(h.Texto(32, 7), QStringLiteral("02:00"));
  EXPECT_EQ(h.Texto(33, 7), QStringLiteral("10000"));
  EXPECT_EQ(h.Texto(6, 2), QStringLiteral("F9"));
}

// Errors of the sheet are listed in one question; No writes no document but the totals.
TEST_F(FormatoMO, ErroresDelFormato) {
  const QString ruta = Generar(DisenoFormatoMO::Normal, QStringLiteral("20240101"), QStringLiteral("20240101"));
  // An empty cell counts as minute 0 and a malformed one as -1, which explains the list expected
  // below. 05:00P in column 3 with nothing in column 4 is 1020 against 0, a start after its end.
  // 09:00A in column 8 lacks its start, reported at column 7. 05:00X in column 12 is reported
  // twice: as a wrong format, and because 480 is greater than -1. In column 3, 07:30X gives one
  // error, since -1 is not after 1020.
  Llenar(ruta, {{11, 3, QStringLiteral("07:30X")}, {11, 4, QStringLiteral("05:00P")},
                {11, 5, QStringLiteral("05:00P")}, {11, 6, QStringLiteral("04:00P")},
                {12, 3, QStringLiteral("05:00P")},          // only the end of a period: an error, nothing counted
                {12, 8, QStringLiteral("09:00A")},          // only the start
                {12, 11, QStringLiteral("08:00A")}, {12, 12, QStringLiteral("05:00X")}});  // a bad end: both errors
  QString pregunta;
  // The callback keeps the text of the question and answers No. The processing still counts as
  // correct: the user's refusal is not a failure, and the final message tells of 0 contracts.
  const ResultadoProcesarMO r = ProcesarFormatoMO(ruta, "20240105", {[&](const QString& t) { return pregunta = t, false; }},
                                                  &AvanceProceso());
  ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
  EXPECT_EQ(r.Contratos, 0);
  EXPECT_EQ(r.Errores, (QStringList{QStringLiteral("Formato de Hora incorrecto en Fila 11 Columna 3"),
                                    QStringLiteral("Hora inicial posterior a hora final11 Columna 6"),
                                    QStringLiteral("Hora inicial posterior a hora final12 Columna 4"),
                                    QStringLiteral("Formato de Hora incorrecto en Fila 12 Columna 7"),
                                    QStringLiteral("Formato de Hora incorrecto en Fila 12 Columna 12"),
                                    QStringLiteral("Hora inicial posterior a hora final12 Columna 12")}));
  EXPECT_TRUE(pregunta.startsWith(QStringLiteral("El formato de registro de mano de obra elegido presenta los siguientes errores:\n\n")));
  EXPECT_TRUE(pregunta.endsWith(QStringLiteral("\nDesea generar los Pagos?")));
  EXPECT_EQ(ContarRegistrosContrato(RutasAlmacen().RutaContratos), 0);
  EXPECT_EQ(r.Mensaje, QStringLiteral("Se generaron 0 Contratos y Pagos con Fecha de Corte 2024/01/05"));
}

// An employee on 100 centres gets a contract of 96 lines and one of 4, each with its payment.
TEST_F(FormatoMO, CienCentrosDanDosContratos) {
  // The reading is filled in by hand, without a workbook, since a sheet of 101 centres would add
  // nothing to what is tested. The lists run in parallel: position k of the minutes, codes,
  // descriptions and values is the same centre, so all must have 101 elements.
  LecturaFormatoMO l;
  l.CodigosEmpleado = {"E2"};
  l.SalarioOrdinario = {100000};
  l.SalarioExtra = {0};
  l.JornadaOrdinaria = {0};
  l.MinutosExtra = {0};
  // With one hour on each of 100 centres worth 1000, the weighted hours come to 100000, exactly
  // the salary.
  l.MinutosEmpleadoCentro.assign(1, std::vector<double>(101, 60));
  l.MinutosEmpleadoCentro[0][50] = 0;  // a centre without minutes gives no line
  for (int k = 0; k < 101; ++k) {
    l.CodigosCentro.push_back("K" + std::to_string(k));
    l.DescripcionesCentro.push_back("D");
    l.ValoresUnitariosCentro.push_back(1000);
  }
  l.FechaCorte = "20240301";
  const ResultadoDocumentosMO r = GenerarContratosPagos(l, nullptr);
  ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
  EXPECT_EQ(r.Contratos, 2);
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  const std::string k1 = Doc(rutas.RutaContratos, 1), k2 = Doc(rutas.RutaContratos, 2);
  EXPECT_FALSE(LeerLineaPago(k1, 96).Vacia());
  EXPECT_EQ(LeerLineaPago(k1, 51).Codigo, "K51");
  EXPECT_EQ(LeerLineaPago(k2, 4).Codigo, "K100");
  EXPECT_TRUE(LeerLineaPago(k2, 5).Vacia());
  EXPECT_EQ(CampoContrato(k2, RegContrato::Codigo), "000000002");
  EXPECT_EQ(CampoPago(Doc(rutas.RutaPagosMO, 2), RegPago::Contrato), "000000002");
  EXPECT_EQ(CampoPago(Doc(rutas.RutaPagosMO, 2), RegPago::Consecutivo), "000000002");
  // A second run takes the next codes.
  ASSERT_TRUE(GenerarContratosPagos(l, nullptr).Correcto);
  EXPECT_EQ(CampoContrato(Doc(rutas.RutaContratos, 3), RegContrato::Codigo), "000000003");
}

// The simplified sheet: rows of one employee with Frentes F1, F1 and F2 on centres C1,
// C2 and C1 give two pairs; the workbook keeps its formulas.
TEST_F(FormatoMO, ProcesarSimplificado) {
  // The layout is an argument when generating but not when processing, so the setting has to be
  // changed from the 1 left by SetUp before this sheet is processed.
  Config().TipoFormatoManoObra = 0;
  const QString ruta = Generar(DisenoFormatoMO::Simplificado, QStringLiteral("20240101"), QStringLiteral("20240101"));
  // 3 employees, 1 day: section C1 rows 8 to 13, C2 from row 15 (captions 17, rows 18 to 23).
  Llenar(ruta, {{8, 3, QStringLiteral("2")}, {8, 4, QStringLiteral("8")}, {8, 6, QStringLiteral("1000")}, {8, 8, QStringLiteral("F1")},
                {18, 3, QStringLiteral("1")}, {18, 4, QStringLiteral("4")}, {18, 6, QStringLiteral("2000")}, {18, 8, QStringLiteral("F1")},
                {9, 3, QStringLiteral("1")}, {9, 4, QStringLiteral("2")}, {9, 6, QStringLiteral("5000")}, {9, 8, QStringLiteral("F2")}});
  // Saving the filled workbook brings its formulas up to date: 2 x 8 = 16 is read back although
  // only C8 and D8 were typed.
  EXPECT_EQ(Leer(ruta).Texto(8, 5), QStringLiteral("16"));
  const ResultadoProcesarMO r = ProcesarFormatoMO(ruta, "20240110", {}, &AvanceProceso());
  ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
  EXPECT_EQ(r.Contratos, 2);
  const TablaRutasAlmacen& rutas = RutasAlmacen();
  // One payment for each pair of employee and Frente. F1 gathers row 8 of C1, 16 x 1000 = 16000,
  // and row 18 of C2, 4 x 2000 = 8000, for a total of 24000; F2 has only row 9.
  ASSERT_EQ(ContarRegistrosContrato(rutas.RutaPagosMO), 2);
  const std::string p1 = Doc(rutas.RutaPagosMO, 1), p2 = Doc(rutas.RutaPagosMO, 2);
  EXPECT_EQ(CampoPago(p1, RegPago::Frente), "F1");
  EXPECT_EQ(LeerLineaPago(p1, 1).Codigo, "C1");
  EXPECT_EQ(LeerLineaPago(p1, 1).Cantidad, "1.6");  // 16 h x 1000 / 10000
  EXPECT_EQ(LeerLineaPago(p1, 2).Codigo, "C2");
  EXPECT_EQ(LeerLineaPago(p1, 2).Cantidad, "0.2");  // 4 h x 2000 / 40000
  EXPECT_EQ(CampoPago(p1, RegPago::TotalNominal), "24000.00");
  EXPECT_EQ(CampoPago(p2, RegPago::Frente), "F2");
  EXPECT_EQ(LeerLineaPago(p2, 1).Codigo, "C1");
  EXPECT_TRUE(LeerLineaPago(p2, 2).Vacia());
  const std::string k1 = Doc(rutas.RutaContratos, 1);
  EXPECT_EQ(CampoContrato(k1, RegContrato::Contratista), "000000012");
  EXPECT_EQ(CampoContrato(k1, RegContrato::Observaciones),
            ACp1252(QStringLiteral("Contrato generado automáticamente para imputación de mano de obra por administración "
                                   "registrada en el período 2024/01/01 - 2024/01/01")));
  EXPECT_EQ(Leer(ruta).Celda(8, 7)->formula, QStringLiteral("=+E8*F8"));
  // No work file is left beside the store.
  EXPECT_EQ(QDir(Datos()).entryList({QStringLiteral("*.TMP")}, QDir::Files), QStringList{});
}

// A processing killed while it wrote the workbook leaves a hidden file beside it: the next
// processing (or a new workbook of that name) removes it, and never the hidden file of a
// writer still at work.
TEST_F(FormatoMO, TemporalesDelLibroAbandonadosSeBorran) {
  const QString ruta = Generar(DisenoFormatoMO::Normal, QStringLiteral("20240101"), QStringLiteral("20240101"));
  const QString nombre = QFileInfo(ruta).fileName();
  // Three leftovers that differ in one thing each: the first belongs to this workbook and nobody
  // holds it, the second is held through a lock, and the third carries the name of another
  // workbook.
  const QString muerto = carpeta_ + u'.' + nombre + QStringLiteral(".Ab12Cd");
  const QString vivo = carpeta_ + u'.' + nombre + QStringLiteral(".Zy98Xw");
  const QString ajeno = carpeta_ + QStringLiteral(".OTRO.xlsx.Ab12Cd");
  for (const QString& r : {muerto, vivo, ajeno}) ASSERT_TRUE(EscribirBytes(r, "a medias"));
  // This descriptor plays the writer still at work. Its lock lasts while it is open, so it must
  // not be closed until the processing has been checked; once closed, the next generation finds
  // the file abandoned and removes it.
  const int fd = ::open(QFile::encodeName(vivo).constData(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(BloquearArchivoTrabajo(fd));
  const ResultadoProcesarMO r = ProcesarFormatoMO(ruta, "20240105", {}, nullptr);
  EXPECT_TRUE(r.Correcto) << r.Mensaje.toStdString();
  EXPECT_FALSE(QFile::exists(muerto));
  EXPECT_TRUE(QFile::exists(vivo));
  EXPECT_TRUE(QFile::exists(ajeno));
  ::close(fd);
  Generar(DisenoFormatoMO::Normal, QStringLiteral("20240101"), QStringLiteral("20240101"));
  EXPECT_FALSE(QFile::exists(vivo));
  EXPECT_EQ(QDir(carpeta_).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral(".OTRO.xlsx.Ab12Cd"), nombre}));
}

// A failure at any write leaves the store's files as they were and tells how many
// documents were written; a failing workbook save comes after the documents.
TEST_F(FormatoMO, FalloEnCadaEscritura) {
  const QString ruta = Generar(DisenoFormatoMO::Normal, QStringLiteral("20240101"), QStringLiteral("20240101"));
  Llenar(ruta, {{11, 3, QStringLiteral("07:00A")}, {11, 4, QStringLiteral("05:00P")},
                {11, 7, QStringLiteral("07:00A")}, {11, 8, QStringLiteral("09:00A")}});
  // The store's log records the locks taken; the documents' files are compared.
  auto foto = [this] {
    Foto f = TomarFoto(Datos());
    f.erase(QStringLiteral("OBRA.LOG"));
    return f;
  };
  const Foto antes = foto();
  const std::string libro = LeerBytes(ruta);
  // Declared outside the lambdas so that the check can look at the result of the run that has just
  // failed.
  ResultadoProcesarMO r;
  const int paso = FallarCadaEscritura(
      {.foto = foto, .tope = 20},
      [&] {
        r = ProcesarFormatoMO(ruta, "20240105", {}, nullptr);
        return r.Correcto;
      },
      [&](int) {
        // Two employees have hours, yet the count is 0 at every failing step: the documents of one
        // are never left without those of the other. The workbook is not touched either.
        EXPECT_TRUE(r.Mensaje.contains(QStringLiteral("ya grabados: 0"))) << r.Mensaje.toStdString();
        ASSERT_EQ(LeerBytes(ruta), libro);
      });
  EXPECT_GE(paso, 3);
  // Puts the store's files back as they were, and then reloads the indices, which would otherwise
  // still describe the files just replaced.
  ReponerFoto(Datos(), antes);
  ReiniciarIndicesAlmacen();
  CargarIndicesAlmacen(false);
  const std::string procesado = LeerBytes(ruta);
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    ControlPruebasEscrituraHoja() = {};
    // Now the workbook's own writes fail, the first and then the second. The control is cleared on
    // each pass so that the count starts again. The documents come before the workbook, so the
    // message must tell of 2 written, while the workbook keeps its previous bytes.
    ControlPruebasEscrituraHoja().FallarEnEscritura = n;
    const ResultadoProcesarMO r = ProcesarFormatoMO(ruta, "20240105", {}, nullptr);
    EXPECT_FALSE(r.Correcto);
    EXPECT_TRUE(r.Mensaje.contains(QStringLiteral("ya grabados: 2"))) << r.Mensaje.toStdString();
    EXPECT_EQ(LeerBytes(ruta), procesado);
  }
}

// A workbook that is not one gives a message; so does a sheet with wrong counts.
TEST_F(FormatoMO, LibroDanadoOErroneo) {
  const QString roto = carpeta_ + QStringLiteral("roto.xlsx");
  // The first bytes are those of a zip file, as a real workbook's are, so the file looks right at
  // its start and only fails when it is opened further.
  ASSERT_TRUE(EscribirBytes(roto, "PK\x03\x04 no es un libro"));
  ResultadoProcesarMO r = ProcesarFormatoMO(roto, "20240105", {}, nullptr);
  EXPECT_FALSE(r.Correcto);
  EXPECT_FALSE(r.Mensaje.isEmpty());
  const QString ruta = Generar(DisenoFormatoMO::Normal, QStringLiteral("20240101"), QStringLiteral("20240101"));
  // One cell is spoilt in each case: a month 13 in the period, no employees, a negative count of
  // centres, and one far beyond what the sheet holds.
  const std::pair<std::tuple<int, int, QString>, const char*> casos[] = {
      {{3, 2, QStringLiteral("'20241301-20240101")}, "Las fechas del período del formato son erróneas"},
      {{4, 2, QStringLiteral("0")}, "La información de Empleados del formato es errónea"},
      {{5, 2, QStringLiteral("-1")}, "La información de Centros de Costos del formato es errónea"},
      {{5, 2, QStringLiteral("99999999")}, "La información de Centros de Costos del formato es errónea"},
  };
  const std::string bytes = LeerBytes(ruta);
  for (const auto& [celda, mensaje] : casos) {
    SCOPED_TRACE(mensaje);
    // Each case starts from the sound workbook; otherwise the wrong period of the first case would
    // hide the errors of the others. The check alone and the full processing must give the same
    // message.
    ASSERT_TRUE(EscribirBytes(ruta, bytes));
    Llenar(ruta, {celda});
    QString d, h, t;
    EXPECT_EQ(RevisarFormatoMO(ruta, &d, &h, &t), QString::fromUtf8(mensaje));
    r = ProcesarFormatoMO(ruta, "20240105", {}, nullptr);
    EXPECT_EQ(r.Mensaje, QString::fromUtf8(mensaje));
  }
  EXPECT_EQ(ContarRegistrosContrato(RutasAlmacen().RutaContratos), 0);
}


// LibreOffice Calc opens a generated and filled sheet with its cells (codes with their
// leading zeros, the merged names, the times as typed); the copy Calc saves is processed
// into the same documents.
TEST_F(FormatoMO, CalcAbreYGuardaElFormato) {
  const QString ruta = Generar(DisenoFormatoMO::Normal, QStringLiteral("20240101"), QStringLiteral("20240103"));
  Llenar(ruta, {{6, 2, QStringLiteral("F9")},
                {11, 3, QStringLiteral("07:00A")}, {11, 4, QStringLiteral("05:00P")},
                {17, 3, QStringLiteral("07:00A")}, {17, 4, QStringLiteral("05:00P")},
                {24, 3, QStringLiteral("07:00A")}, {24, 4, QStringLiteral("05:00P")}});
  const QString csv = ConvertirConCalc(Raiz(), {ruta}, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false"),
                                       {carpeta_});
  ASSERT_FALSE(csv.isEmpty());
  QFile f(csv + QStringLiteral("OBRA 20240101-20240103.csv"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const std::vector<QStringList> filas = LeerCsv(QString::fromUtf8(f.readAll()));
  // Checked before indexing, as row 27 is the last one looked at. The rows and columns of the CSV
  // count from 0, so filas[7].value(2) is row 8, column 3 of the sheet.
  ASSERT_GE(filas.size(), 27u);
  EXPECT_EQ(filas[2].value(1), QStringLiteral("20240101-20240103"));
  EXPECT_EQ(filas[3].value(1), QStringLiteral("3"));
  EXPECT_EQ(filas[7].value(2), QStringLiteral("000000012"));
  EXPECT_EQ(filas[8].value(1), QStringLiteral("2024/01/01 - LUNES"));
  EXPECT_EQ(filas[8].value(2), QStringLiteral("ANA PEREZ 000000012"));
  EXPECT_EQ(filas[9].value(2), QStringLiteral("HORA INI"));
  EXPECT_EQ(filas[10].value(0), QStringLiteral("C1"));
  EXPECT_EQ(filas[10].value(2), QStringLiteral("07:00A"));
  EXPECT_EQ(filas[26].value(1), QStringLiteral("RESUMEN 2024/01/01-2024/01/03"));
  const QString xlsx = ConvertirConCalc(Raiz(), {ruta}, QStringLiteral("xlsx:Calc MS Excel 2007 XML"), {carpeta_});
  ASSERT_FALSE(xlsx.isEmpty());
  // The copy written by Calc is processed, not the original. The hours are those of the first
  // employee in the Normal test, so the quantities 30.00 and 15.00 must come out again.
  const ResultadoProcesarMO r = ProcesarFormatoMO(xlsx + QStringLiteral("OBRA 20240101-20240103.xlsx"), "20240205", {}, nullptr);
  ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
  EXPECT_EQ(r.Contratos, 1);
  const std::string k = Doc(RutasAlmacen().RutaContratos, 1);
  EXPECT_EQ(CampoContrato(k, RegContrato::Contratista), "000000012");
  EXPECT_EQ(LeerLineaPago(k, 1).Cantidad, "30.00");
  EXPECT_EQ(LeerLineaPago(k, 2).Cantidad, "15.00");
  EXPECT_EQ(CampoPago(Doc(RutasAlmacen().RutaPagosMO, 1), RegPago::Frente), "F9");
  EXPECT_EQ(Leer(xlsx + QStringLiteral("OBRA 20240101-20240103.xlsx")).Texto(29, 3), QStringLiteral("20:00"));
}


// While another user holds the labour payments (or the contracts), nothing is processed
// and the lock taken meanwhile is given back.
TEST_F(FormatoMO, RechazadoMientrasOtroUsuarioTieneLosPagos) {
  const QString ruta = Generar(DisenoFormatoMO::Normal, QStringLiteral("20240101"), QStringLiteral("20240101"));
  Llenar(ruta, {{11, 3, QStringLiteral("07:00A")}, {11, 4, QStringLiteral("05:00P")}});
  for (int proceso : {int(ProcesoContratos), int(ProcesoPagosManoObra)}) {
    SCOPED_TRACE(proceso);
    // Makes another user's lock by hand: the process number, the machine and the user, a line
    // each. The last two must appear in the message.
    ASSERT_TRUE(EscribirBytes(ObtenerArchivoBloqueo(proceso), " " + std::to_string(proceso) + "\r\nOTRO-EQUIPO\r\nOTRO-USUARIO\r\n"));
    // The store's log records the locks; every other file is compared.
    auto foto = [this] {
      Foto f = TomarFoto(Datos());
      f.erase(QStringLiteral("OBRA.LOG"));
      return f;
    };
    const Foto antes = foto();
    const std::string libro = LeerBytes(ruta);
    GuionUsuario::Limpiar();
    const ResultadoProcesarMO r = ProcesarFormatoMO(ruta, "20240105", {}, nullptr);
    EXPECT_FALSE(r.Correcto);
    // One message, that names who holds them.
    EXPECT_EQ(r.Mensaje, QStringLiteral("Los contratos o los pagos de mano de obra están en uso por otro usuario.\n\n"
                                        "Equipo [OTRO-EQUIPO], usuario [OTRO-USUARIO]."));
    // The refusal travels in the result and no message box is shown by the processing itself, so
    // the caller can show it once.
    EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    EXPECT_EQ(Diferencias(foto(), antes), "");
    EXPECT_EQ(LeerBytes(ruta), libro);
    ASSERT_TRUE(QFile::remove(ObtenerArchivoBloqueo(proceso)));
  }
  // The test removed the locks it made, so any OBRA.0* file still here would be one that the
  // processing took and did not give back.
  EXPECT_EQ(QDir(Datos()).entryList({QStringLiteral("OBRA.0*")}, QDir::Files), QStringList{});
}

// On a full disk the lock files cannot be written: nobody holds them, so the user is told
// why they could not be written, not that another user has them; nothing is processed.
TEST_F(FormatoMO, BloqueoQueNoSePuedeEscribirNoEsDeOtroUsuario) {
  const QString ruta = Generar(DisenoFormatoMO::Normal, QStringLiteral("20240101"), QStringLiteral("20240101"));
  Llenar(ruta, {{11, 3, QStringLiteral("07:00A")}, {11, 4, QStringLiteral("05:00P")}});
  const Foto antes = TomarFoto(Datos());
  const std::string libro = LeerBytes(ruta);
  GuionUsuario::Limpiar();
  const ResultadoProcesarMO r =
      ConDiscoLleno(0, [&] { return ProcesarFormatoMO(ruta, "20240105", {}, nullptr); });
  EXPECT_FALSE(r.Correcto);
  // The contracts' lock is the one named, and the reason given by the system follows it. The store
  // is compared whole here, its log included.
  EXPECT_EQ(r.Mensaje, QStringLiteral("No se pudo crear el archivo de bloqueo:\n") + ObtenerArchivoBloqueo(ProcesoContratos) +
                           QStringLiteral("\nEl archivo excede el tamaño permitido."));
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  EXPECT_EQ(Diferencias(TomarFoto(Datos()), antes), "");
  EXPECT_EQ(LeerBytes(ruta), libro);
}


// A workbook our own writer made and a user filled, kept with the tests: processed into the
// documents, with only the cells written by the processing changed in it.
TEST_F(FormatoMO, LibroGuardadoConLasPruebas) {
  const QString ruta = carpeta_ + QStringLiteral("OBRA 20240101-20240103.xlsx");
  ASSERT_TRUE(QFile::copy(QStringLiteral(VELMARA_DATOS_PRUEBA "formato_mo_lleno.xlsx"), ruta));
  // The copy takes the permissions of the file kept with the tests, which may be read-only, and
  // the processing has to write its totals in it.
  QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
  const std::vector<std::pair<std::string, std::string>> antes = MiembrosLibro(ruta);
  ASSERT_FALSE(antes.empty());
  const ResultadoProcesarMO r = ProcesarFormatoMO(ruta, "20240205", {}, nullptr);
  ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
  EXPECT_EQ(r.Contratos, 1);
  const std::string k = Doc(RutasAlmacen().RutaContratos, 1);
  EXPECT_EQ(CampoContrato(k, RegContrato::Contratista), "000000012");
  EXPECT_EQ(LeerLineaPago(k, 1).Cantidad, "30.00");
  EXPECT_EQ(LeerLineaPago(k, 2).Cantidad, "15.00");
  EXPECT_EQ(CampoPago(Doc(RutasAlmacen().RutaPagosMO, 1), RegPago::Frente), "F9");
  const HojaLeida h = Leer(ruta);
  EXPECT_EQ(h.Texto(29, 3), QStringLiteral("20:00"));
  EXPECT_EQ(h.Texto(30, 3), QStringLiteral("10:00"));
  EXPECT_EQ(h.Texto(31, 3), QStringLiteral("900000"));
  const std::vector<std::pair<std::string, std::string>> despues = MiembrosLibro(ruta);
  // The members must be the same, in the same order; only the sheet's own may differ in content. A
  // change in any other would mean that the processing rewrote parts of the user's workbook it had
  // no need to touch.
  ASSERT_EQ(despues.size(), antes.size());
  for (size_t i = 0; i < antes.size(); ++i) {
    EXPECT_EQ(despues[i].first, antes[i].first);
    if (antes[i].first != "xl/worksheets/sheet1.xml") {
      EXPECT_EQ(despues[i].second, antes[i].second) << antes[i].first;
    }
  }
}

}  // namespace
}  // namespace velmara::prueba
