/*
 * Checks the integrity report of a store, from the faults in its records to the window that lists
 * them. Poblar fills the store with known faults, GenerarVerificacionAlmacen writes them as
 * 80-byte records to the RutaVerificacion work file, and FilasVerificacion gives them as display
 * rows. ClickVerificar puts a question in front of this and returns a window for the faulty store,
 * but null when the store is clean, the user cancels or a lock is held. Answers must be queued in
 * GuionUsuario before the click.
 */
#include <QFile>
#include <QLabel>
#include <QWidget>

#include "documents/costeo.h"
#include "kernel/bloqueos.h"
#include "kernel/estado_ventanas.h"
#include "kernel/indices_almacen.h"
#include "kernel/ventanas_datos.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/protocolo_informes.h"
#include "tests/documents/almacen_prueba.h"
#include "tools/menus_importar.h"
#include "tools/verificacion_almacen.h"

namespace velmara::prueba {
namespace {

// Adds a main window to the store fixture, because the report window disables it while open and
// enables it again on closing.
class VerificacionPrueba : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    principal_.resize(400, 300);
    FijarVentanaPrincipal(&principal_);
  }
  void TearDown() override {
    // The registered pointer refers to a member of this fixture, so it is cleared before
    // principal_ is destroyed.
    FijarVentanaPrincipal(nullptr);
    // A test may register a handler that captures its local variables by reference. Those are gone
    // by now, so the handler must not stay registered.
    QuitarRegistroVentanasDatos();
    AlmacenPrueba::TearDown();
  }
  // One problem of each kind, and records that give none.
  void Poblar() {
    const TablaRutasAlmacen& r = RutasAlmacen();
    // I1 ends in "0" where I2 has "100"; that difference makes exit D1 report VALOR INI for I1
    // alone. Codes ending in X or Y are never added to the store, and each gives one NO EXISTE.
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("I1", "001", "5", "0"));
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("I2", "001", "5", "100"));
    Agregar(r.RutaEmpleados, RegEmpleado::Largo, NuevoEmpleado("E1"));
    Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
    Agregar(r.RutaContratos, RegContrato::Largo, NuevoContrato("K1", "P1", {{"C1", "1", "10"}}));
    Agregar(r.RutaSolicitudes, RegDocumento::Largo, NuevoDocumento("S1", "20240101", {{"IX", "1", "1", "", ""}}, "", "EX"));
    Agregar(r.RutaSolicitudes, RegDocumento::Largo, NuevoDocumento("S2", "20240101", {}));  // blank employee
    Agregar(r.RutaOrdenes, RegDocumento::Largo,
            NuevoDocumento("O1", "20240101", {{"I2", "1", "1", "", ""}, {"I2", "1", "1", "", ""}}, "SX", "P1"));
    Agregar(r.RutaEntradas, RegDocumento::Largo, NuevoDocumento("N1", "20240101", {{"I2", "1", "1", "", ""}}, "O1", "PX"));
    Agregar(r.RutaSalidas, RegDocumento::Largo,
            NuevoDocumento("D1", "20240102", {{"I1", "1", "", "C1", ""}, {"I2", "1", "", "CX", ""}}, "", "E1"));
    // D2 is the second record of the exits file, the number the window test expects after its
    // double click.
    Agregar(r.RutaSalidas, RegDocumento::Largo,
            NuevoDocumento("D2", "20240102", {{"IY", "1", "", "C1", ""}}, "", "E1", true));  // annulled: examined
    Agregar(r.RutaPagosMO, RegPago::Largo,
            NuevoPago("M1", "20240103", "KX", {{"C1", "1", "1"}, {"CY", "1", "1"}}, {}, "", ""));
    Agregar(r.RutaPagosGenerales, RegPago::Largo, NuevoPago("G1", "20240103", "K1", {{"C1", "1", "1"}}, {}, "", ""));
    // Runs after the last Agregar so that the indexes take in every record added above.
    CargarIndicesAlmacen(false);
  }
  static std::string Reg(const char* elemento, const char* tipo, const char* documento, const char* codigo,
                         const char* problema) {
    // Each field is a start column, counted from 1, and a length. Columns 10, 40 and 51 to 80 are
    // never set and must stay blank in the file.
    std::string r(80, ' ');
    FijarCampo(r, {1, 9}, elemento);
    FijarCampo(r, {11, 10}, tipo);
    FijarCampo(r, {21, 10}, documento);
    FijarCampo(r, {31, 9}, codigo);
    FijarCampo(r, {41, 10}, problema);
    return r;
  }
  QWidget principal_;
};

// Every problem once, sorted by problem, element kind, element and document kind.
TEST_F(VerificacionPrueba, UnProblemaDeCadaClase) {
  Poblar();
  // The negative balances come from this list, not from the records Poblar adds. TRA is put before
  // SDA on purpose of order: the report must still show SALIDA ahead of TRASLADO.
  Costeo().SalidasNoImputadas = {{"TRA", "T1", "I2"}, {"SDA", "D1", "I2"}};
  const ResultadoVerificacion v = GenerarVerificacionAlmacen();
  ASSERT_TRUE(v.Correcto) << v.Error.toStdString();
  const std::string esperado =
      Reg("CX", "CENTRO", "SALIDA", "D1", "NO EXISTE") + Reg("CY", "CENTRO", "PAGOSMO", "M1", "NO EXISTE") +
      Reg("KX", "CONTRATO", "PAGOSMO", "M1", "NO EXISTE") + Reg("EX", "EMPLEADO", "SOLICITUD", "S1", "NO EXISTE") +
      Reg("IX", "INSUMO", "SOLICITUD", "S1", "NO EXISTE") + Reg("IY", "INSUMO", "SALIDA", "D2", "NO EXISTE") +
      Reg("PX", "PROVEEDOR", "ENTRADA", "N1", "NO EXISTE") + Reg("SX", "SOLICITUD", "ORDEN", "O1", "NO EXISTE") +
      Reg("I2", "INSUMO", "SALIDA", "D1", "SALDO NEG") + Reg("I2", "INSUMO", "TRASLADO", "T1", "SALDO NEG") +
      Reg("I1", "INSUMO", "SALIDA", "D1", "VALOR INI");
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaVerificacion), esperado);
  // Eight missing references, two negative balances and one initial value.
  EXPECT_EQ(v.Problemas, 11);
  EXPECT_EQ(ContarProblemasVerificacion(), 11);
  // The rows: a repeated element shows once.
  const auto filas = FilasVerificacion();
  ASSERT_EQ(filas.size(), 11u);
  // Rows count from 0, so the eight NO EXISTE rows come first and the two for I2 are 8 and 9. The
  // second leaves its element blank because it repeats the row above.
  EXPECT_EQ(filas[8], (std::vector<QString>{"I2", "INSUMO", "SALIDA", "D1", "SALDO NEG"}));
  EXPECT_EQ(filas[9], (std::vector<QString>{"", "INSUMO", "TRASLADO", "T1", "SALDO NEG"}));
}

// "No" without a work file, and a clean store rebuilt: the message alone, no window.
TEST_F(VerificacionPrueba, SinInconsistencias) {
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea reconstruir el informe de verificación AHORA?"));
  EXPECT_EQ(ClickVerificar(), nullptr);
  EXPECT_EQ(GuionUsuario::Mostrados().back().texto, QStringLiteral("El almacén no presenta inconsistencias.\r"));
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Almacén Completo"));
  EXPECT_FALSE(QFile::exists(RutasAlmacen().RutaVerificacion));
  GuionUsuario::Limpiar();
  Agregar(RutasAlmacen().RutaInsumos, RegInsumo::Largo, NuevoInsumo("I1", "001", "5", "10"));
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir"));
  EXPECT_EQ(ClickVerificar(), nullptr);
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Almacén Completo"));
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaVerificacion), "");
  GuionUsuario::Limpiar();
  // Cancelling ends there: the question is the only thing shown, with no message about the result.
  GuionUsuario::Responder(RespCancelar, QStringLiteral("Desea reconstruir"));
  EXPECT_EQ(ClickVerificar(), nullptr);
  EXPECT_EQ(GuionUsuario::Mostrados().size(), 1u);
}

// Another user's lock: "Proceso Bloqueado", nothing rebuilt, no work file.
TEST_F(VerificacionPrueba, BloqueoAjeno) {
  Poblar();
  // Writes the exits lock by hand in the name of another machine and user, before the click tries
  // to rebuild.
  ASSERT_TRUE(EscribirBytes(ObtenerArchivoBloqueo(ProcesoSalidas), " 14\r\nOTRO-EQUIPO\r\nOTRO-USUARIO\r\n"));
  // Kept to prove that the rebuild never began: the store file must be identical afterwards, not
  // just the report absent.
  const std::string insumos = LeerBytes(RutasAlmacen().RutaInsumos);
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir"));
  EXPECT_EQ(ClickVerificar(), nullptr);
  EXPECT_EQ(GuionUsuario::Mostrados().back().texto, TextoAlmacenBloqueado());
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Proceso Bloqueado"));
  EXPECT_FALSE(QFile::exists(RutasAlmacen().RutaVerificacion));
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaInsumos), insumos);
}

// Yes rebuilds and lists: the window over the disabled main window, repeated elements
// blank, a double click on a row opens its document on its record.
TEST_F(VerificacionPrueba, Ventana) {
  Poblar();
  int abierta = 0;
  NumeroRegistro registro = 0;
  // Takes the place of the exits window: it counts openings and notes the current record at the
  // moment of opening, which must already be set by then.
  RegistrarVentanaDatos(VentanaSalidas, [&](bool) {
    ++abierta;
    registro = EstadoVentanas()[VentanaSalidas].RegistroActual;
  });
  principal_.show();
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir"));
  Verifica* v = ClickVerificar();
  ASSERT_NE(v, nullptr);
  CapturarPantalla(QStringLiteral("verifica"));
  EXPECT_FALSE(principal_.isEnabled());
  EXPECT_EQ(v->windowTitle(), QStringLiteral("Verificación de Integridad del Proyecto"));
  EXPECT_EQ(v->Label1()->text(), QStringLiteral("Inconsistencias encontradas"));
  EXPECT_EQ(v->NumeroListado(), 54);
  Cuadricula& g = v->Grilla();
  ASSERT_EQ(g.Cols(), 5);
  EXPECT_EQ(g.TextMatrix(0, 2), QStringLiteral(" Aparece en "));
  // Row 0 holds the headings, so the search starts at 1 and 0 can mean that D2 was not found.
  int fila = 0;
  for (int f = 1; f < g.Rows(); ++f)
    if (g.TextMatrix(f, 2) == QStringLiteral("SALIDA") && g.TextMatrix(f, 3) == QStringLiteral("D2")) fila = f;
  ASSERT_GT(fila, 0);
  // Calls the grid's double-click handler directly instead of sending a mouse event.
  v->DefinicionPropia().DobleClick(g, fila);
  EXPECT_EQ(abierta, 1);
  // D2 was the second exit added, after D1, so its record number is 2.
  EXPECT_EQ(registro, 2);
  v->close();
  EXPECT_TRUE(principal_.isEnabled());
}

}  // namespace
}  // namespace velmara::prueba

namespace velmara::prueba {
namespace {

// The work file is replaced whole or not at all: a write that fails keeps the last one.
TEST_F(VerificacionPrueba, FalloDeEscrituraConservaElInformeAnterior) {
  Poblar();
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaVerificacion, "anterior"));
  // Only the generation runs under the simulated full disk; the store and the earlier report are
  // written beforehand, so the failure can only hit the new report.
  const ResultadoVerificacion v = ConDiscoLleno(100, [] { return GenerarVerificacionAlmacen(); });
  EXPECT_FALSE(v.Correcto);
  EXPECT_TRUE(v.Error.contains(QStringLiteral("No fue posible grabar el archivo")));
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaVerificacion), "anterior");
}

}  // namespace
}  // namespace velmara::prueba
