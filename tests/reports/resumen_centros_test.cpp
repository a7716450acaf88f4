// The cost-centre and front summaries on small stores: what each of the four files holds,
// the payment's spread over its lines, the summary marks, and that a failed build keeps
// the previous files and marks.
#include "editor/dialogo_fecha.h"
#include "kernel/transaccion.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/menus_informes.h"
#include "reporting/protocolo_informes.h"
#include "reports/menus_centros_costos.h"
#include "reports/resumen_centros.h"
#include "reports/ventana_resumen_centros.h"
#include <QCoreApplication>
#include <QFile>
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/documents/almacen_prueba.h"

namespace velmara::prueba {
namespace {

// One summary record, trimmed fields.
struct Fila {
  // Amounts are kept as text, so equality also checks how they are written: "1000" would not equal
  // "1000.00". In the expected rows consumido is salidas + generales + manoObra, and restante is
  // presupuesto less consumido.
  std::string frente, centro, presupuesto, salidas, generales, manoObra, consumido, restante;
  bool operator==(const Fila&) const = default;
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the same
// namespace as Fila; without it a failed comparison would print raw bytes.
void PrintTo(const Fila& f, std::ostream* os) {
  *os << "{" << f.frente << "|" << f.centro << "|" << f.presupuesto << "|" << f.salidas << "|" << f.generales << "|"
      << f.manoObra << "|" << f.consumido << "|" << f.restante << "}";
}

// Builds the records the summaries read and cuts the resulting files back into Fila values. The
// tests that call GenerarResumenCentros directly depend on the cut-off date set in SetUp; those
// that go through the menus replace it from the date dialog.
class ResumenCentros : public AlmacenPrueba {
 protected:
  // The budget expected for a centre is cantidad times valor: "10" and "100" give 1000.
  static std::string Centro(const std::string& codigo, const std::string& cantidad, const std::string& valor) {
    std::string r = NuevoCentro(codigo);
    FijarCampo(r, Diseno(TipoRegistro::Centro).Campo(RegCentro::Cantidad), cantidad);
    FijarCampo(r, Diseno(TipoRegistro::Centro).Campo(RegCentro::ValorUnitario), valor);
    return r;
  }
  // neto is set apart from the lines on purpose: its ratio to the sum of quantity times value
  // decides how much of each line is charged. To have the lines charged in full, pass a neto equal
  // to that sum.
  static std::string Pago(const std::string& codigo, const std::string& fecha, const std::string& frente,
                          const std::vector<LineaContrato>& lineas, const std::string& neto, bool anulado = false) {
    std::string r = NuevoPago(codigo, fecha, "1", lineas, {}, "", "", anulado);
    FijarCampoPago(r, RegPago::Frente, frente);
    FijarCampoPago(r, RegPago::TotalNeto, neto);
    return r;
  }
  // The front belongs to the document, so its lines share it; charging two fronts takes two
  // documents.
  static std::string Salida(const std::string& codigo, const std::string& fecha, const std::string& frente,
                            const std::vector<Linea>& lineas) {
    std::string r = NuevoDocumento(codigo, fecha, lineas);
    FijarCampo(r, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Frente), frente);
    return r;
  }
  // A size that is not a whole number of records fails the test but does not stop the reading, so
  // the complete records still appear in the comparison.
  static std::vector<Fila> Filas(const QString& ruta) {
    const std::string b = LeerBytes(ruta);
    EXPECT_EQ(b.size() % LargoResumenCentro, 0u);
    std::vector<Fila> v;
    auto t = [](std::string_view r, int i, int l) { return std::string(LeerCampoRecortado(r, {i, l})); };
    // The bound leaves out a cut last record, which keeps substr at full length and makes r.back()
    // the record's real last byte.
    for (size_t i = 0; i + LargoResumenCentro <= b.size(); i += LargoResumenCentro) {
      const std::string_view r = std::string_view(b).substr(i, LargoResumenCentro);
      EXPECT_EQ(r.back(), '\n');
      // Pairs of starting position, counted from 1, and length. The six amounts lie back to back
      // in 12 characters each, from 117 to 188; positions 20 to 116 are not compared, so a change
      // there goes unnoticed by these tests.
      v.push_back({t(r, 1, 9), t(r, 11, 9), t(r, 117, 12), t(r, 129, 12), t(r, 141, 12), t(r, 153, 12), t(r, 165, 12),
                   t(r, 177, 12)});
    }
    return v;
  }
  void SetUp() override {
    AlmacenPrueba::SetUp();
    // The cut-off day itself counts: the payment of 20240131 in the first test is included, while
    // the exit of 20240201 is not.
    CabeceraAlmacen().FechaCorteResumenCentros = QStringLiteral("20240131");
  }
  void TearDown() override {
    // The dialog script and the build hook are reached through global functions and would
    // otherwise stay set for the next test.
    FijarGuionDialogos(nullptr);
    ServiciosMenusInformes().GenerarResumenCentros = nullptr;
    AlmacenPrueba::TearDown();
  }
};

TEST_F(ResumenCentros, CuatroArchivosPorCentroYFrente) {
  const QString cen = RutasAlmacen().RutaCentros;
  ASSERT_TRUE(EscribirBytes(cen, Centro("C1", "10", "100") + Centro("C2", "2", "50") + Centro("C3", "1", "30")));
  // Only the first line adds to C1: 2 x 10 = 20. The second has a blank insumo, and its 5 x 5 = 25
  // is missing from the expected 20.
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaSalidas,
                            Salida("1", "20240110", "F2", {{"I1", "2", "10", "C1", ""}, {"", "5", "5", "C1", ""}}) +
                                // dated the day after the cut-off: not counted
                                Salida("2", "20240201", "F1", {{"I1", "1", "99", "C1", ""}})));
  // Neto 75 % of the nominal value: each line is charged 75 %.
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaPagosGenerales,
                            Pago("1", "20240131", "F1", {{"C1", "4", "10"}, {"C2", "2", "10"}}, "45") +
                                Pago("2", "20240105", "F1", {{"C1", "1", "1000"}}, "1000", true)));
  // Here neto equals the nominal value, 1 x 7, so C1 is charged the full 7.
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaPagosMO, Pago("1", "20240120", "F1", {{"C1", "1", "7"}}, "7")));

  const ResultadoResumenCentros r = GenerarResumenCentros(nullptr);
  ASSERT_TRUE(r.Correcto()) << r.error.toStdString();
  EXPECT_FALSE(r.centroDesconocido);

  // C1 on two fronts: one record here, its front the first in order; C3 untouched.
  EXPECT_EQ(Filas(RutasAlmacen().RutaResumenCentros),
            (std::vector<Fila>{{"F1", "C1", "1000", "20", "30", "7", "57", "943"},
                               {"F1", "C2", "100", "0", "15", "0", "15", "85"},
                               {"", "C3", "30", "0", "0", "0", "0", "30"}}));
  // One record per centre and front with charges, ordered by centre and then front; C3 has none
  // and is absent. Both C1 records carry the whole budget of 1000, so 963 and 980 are each front's
  // own remainder and budgets must not be added across rows.
  EXPECT_EQ(Filas(RutasAlmacen().RutaResumenCentrosDetallado),
            (std::vector<Fila>{{"F1", "C1", "1000", "0", "30", "7", "37", "963"},
                               {"F2", "C1", "1000", "20", "0", "0", "20", "980"},
                               {"F1", "C2", "100", "0", "15", "0", "15", "85"}}));
  // The same three records ordered by front and then centre, which brings the two F1 rows
  // together.
  EXPECT_EQ(Filas(RutasAlmacen().RutaResumenFrentesDetallado),
            (std::vector<Fila>{{"F1", "C1", "1000", "0", "30", "7", "37", "963"},
                               {"F1", "C2", "100", "0", "15", "0", "15", "85"},
                               {"F2", "C1", "1000", "20", "0", "0", "20", "980"}}));
  // By front: the remaining value is the first record's budget less the front's sums.
  EXPECT_EQ(Filas(RutasAlmacen().RutaResumenFrentes),
            (std::vector<Fila>{{"F1", "C1", "1000", "0", "45", "7", "52", "948"},
                               {"F2", "C1", "1000", "20", "0", "0", "20", "980"}}));
  // Only the summary marks changed in the centre file.
  std::string esperado = Centro("C1", "10", "100") + Centro("C2", "2", "50") + Centro("C3", "1", "30");
  // Positions count from 1, hence the - 1 for the string index. The next line adds one record
  // length to reach C2; C3 stays unmarked because nothing was charged to it.
  esperado[RegCentro::PosMarcaResumen - 1] = 'M';
  esperado[RegCentro::Largo + RegCentro::PosMarcaResumen - 1] = 'M';
  EXPECT_EQ(LeerBytes(cen), esperado);
}

TEST_F(ResumenCentros, CentroDesconocidoNoCuentaYSeAvisa) {
  std::string c1 = Centro("C1", "1", "10");
  c1[RegCentro::PosMarcaResumen - 1] = 'M';  // an old mark is cleared
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCentros, c1));
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaPagosMO, Pago("1", "20240101", "", {{"XX", "1", "5"}}, "5") +
                                                          Pago("2", "20240101", "", {{"YY", "1", "5"}}, "5")));
  const ResultadoResumenCentros r = GenerarResumenCentros(nullptr);
  ASSERT_TRUE(r.Correcto());
  // An unknown centre is reported through this flag and is not an error: the build still ends
  // correctly and writes its files.
  EXPECT_TRUE(r.centroDesconocido);
  EXPECT_EQ(Filas(RutasAlmacen().RutaResumenCentros), (std::vector<Fila>{{"", "C1", "10", "0", "0", "0", "0", "10"}}));
  EXPECT_TRUE(Filas(RutasAlmacen().RutaResumenCentrosDetallado).empty());
  // Comparing the whole file shows both that the old mark went and that no other byte of the
  // record moved.
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaCentros), Centro("C1", "1", "10"));
  EXPECT_FALSE(TextoInconsistenciasImputaciones().isEmpty());
}

// Every write of the build failing in turn leaves the four files and the centre file
// as they were.
TEST_F(ResumenCentros, UnFalloDejaLosArchivosAnteriores) {
  const TablaRutasAlmacen& t = RutasAlmacen();
  ASSERT_TRUE(EscribirBytes(t.RutaCentros, Centro("C1", "1", "10") + Centro("C2", "1", "20")));
  ASSERT_TRUE(EscribirBytes(t.RutaPagosGenerales, Pago("1", "20240101", "F1", {{"C1", "1", "5"}}, "5")));
  const std::vector<QString> rutas{t.RutaCentros, t.RutaResumenCentros, t.RutaResumenFrentes,
                                   t.RutaResumenCentrosDetallado, t.RutaResumenFrentesDetallado};
  // The loop starts at 1 to spare the real centre file at index 0. Each summary gets its own
  // letter, 'b' to 'e', so contents swapped between files would differ.
  for (size_t i = 1; i < rutas.size(); ++i) ASSERT_TRUE(EscribirBytes(rutas[i], std::string(200, char('a' + i))));
  const int paso = FallarCadaEscritura({.carpetas = {Datos()}, .tope = 40},
                                       [] { return GenerarResumenCentros(nullptr).Correcto(); });
  EXPECT_GE(paso, 6);  // five writes failed
  // After the failed runs a normal build must still work. Its two records are C1, which has a
  // charge, and C2, which has none but is listed too.
  ASSERT_TRUE(GenerarResumenCentros(nullptr).Correcto());
  EXPECT_EQ(Filas(t.RutaResumenCentros).size(), 2u);
}

// The composition chart's preparation builds the summaries through the menus' hook; two
// lines charged to unknown centres give one message after the build.
TEST_F(ResumenCentros, LaPreparacionConstruyeYAvisaUnaVez) {
  RegistrarMenusCentrosCostos();
  // With the store marked as unchanged, the flow does not go through a store rebuild and the
  // scripted answer below is the one needed.
  velmara::Almacen().AlmacenModificado = 0;
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCentros, Centro("C1", "1", "10")));
  // Both dates fall after the fixture's cut-off and count only because the dialog moves it to
  // 20240229. The first payment's neto of 9 matches 5 + 4, so C1 is charged 4 and keeps 10 - 4 =
  // 6; the 5 for XX goes to no centre.
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaPagosMO, Pago("1", "20240201", "", {{"XX", "1", "5"}, {"C1", "1", "4"}}, "9") +
                                                          Pago("2", "20240201", "", {{"YY", "1", "5"}}, "5")));
  FijarGuionDialogos([](QDialog& d) {
    auto* f = dynamic_cast<fechaDlg*>(&d);
    ASSERT_NE(f, nullptr);
    f->Listas().Mostrar(QStringLiteral("20240229"));
    f->ClickAceptar();
  });
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir el resumen AHORA?"));
  EXPECT_TRUE(PreviosComposicionProyecto());
  int avisos = 0;
  // The rebuild question is a message too, so the notices are picked out by title.
  for (const MensajeMostrado& m : GuionUsuario::Mostrados())
    if (m.titulo == QStringLiteral("Inconsistencias en Imputaciones")) {
      ++avisos;
      EXPECT_EQ(m.texto, TextoInconsistenciasImputaciones());
    }
  EXPECT_EQ(avisos, 1);
  EXPECT_EQ(Filas(RutasAlmacen().RutaResumenCentros), (std::vector<Fila>{{"", "C1", "10", "0", "0", "4", "4", "6"}}));
}

// "Res&umen de Centros": No to the new date writes nothing and opens nothing; Yes builds
// and opens the window.
TEST_F(ResumenCentros, MenuConstruyeYAbreLaVentana) {
  RegistrarMenusCentrosCostos();
  velmara::Almacen().AlmacenModificado = 0;
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCentros, Centro("C1", "1", "10")));
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaPagosMO, Pago("1", "20240201", "", {{"C1", "1", "4"}}, "4")));
  // Shared by both clicks, so the two runs choose the same date and differ only in the answer to
  // the question.
  auto fecha = [](QDialog& d) {
    auto* f = dynamic_cast<fechaDlg*>(&d);
    ASSERT_NE(f, nullptr);
    f->Listas().Mostrar(QStringLiteral("20240229"));
    f->ClickAceptar();
  };
  FijarGuionDialogos(fecha);
  // Taken before the first click: a build would put the summary mark on C1, so equal bytes
  // afterwards show that No stopped it in time.
  const std::string cen = LeerBytes(RutasAlmacen().RutaCentros);
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea reconstruir el resumen AHORA?"));
  ClickResumenCentros();
  EXPECT_EQ(VentanaResumenCentrosAbierta(), nullptr);
  EXPECT_FALSE(QFile::exists(RutasAlmacen().RutaResumenCentros));
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaCentros), cen);
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir el resumen AHORA?"));
  ClickResumenCentros();
  ASSERT_NE(VentanaResumenCentrosAbierta(), nullptr);
  EXPECT_EQ(Filas(RutasAlmacen().RutaResumenCentros).size(), 1u);
  // Closing can leave events queued; processing them here delivers them before TearDown takes the
  // store away.
  VentanaResumenCentrosAbierta()->close();
  QCoreApplication::processEvents();
}

// "Res&umen de Centros" in a store without exits or payments: N5 with the information
// icon, and the menu goes on to its date and summary; the chart's preparation stops there.
TEST_F(ResumenCentros, MenuSinImputacionesAvisaYSigue) {
  RegistrarMenusCentrosCostos();
  velmara::Almacen().AlmacenModificado = 0;
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCentros, Centro("C1", "1", "10")));
  FijarGuionDialogos([](QDialog& d) {
    auto* f = dynamic_cast<fechaDlg*>(&d);
    ASSERT_NE(f, nullptr);
    f->Listas().Mostrar(QStringLiteral("20240229"));
    f->ClickAceptar();
  });
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir el resumen AHORA?"));
  ClickResumenCentros();
  ASSERT_FALSE(GuionUsuario::Mostrados().empty());
  // The notice has to come before the rebuild question, hence front(). This is a reference into
  // the recorded list, so it must be used before Limpiar below.
  const MensajeMostrado& n5 = GuionUsuario::Mostrados().front();
  EXPECT_EQ(n5.texto, TextoAviso(AvisoInforme::N5));
  // The mask 0x70 keeps the icon bits of the style and drops the button bits.
  EXPECT_EQ(n5.estilo & 0x70, int(Msg::Informacion));
  ASSERT_NE(VentanaResumenCentrosAbierta(), nullptr);
  // The date chosen in the dialog replaces the fixture's 20240131 in the store header.
  EXPECT_EQ(CabeceraAlmacen().FechaCorteResumenCentros, QStringLiteral("20240229"));
  VentanaResumenCentrosAbierta()->close();
  QCoreApplication::processEvents();
  // The composition chart has nothing to draw: N5 in a plain box, and no date asked.
  GuionUsuario::Limpiar();
  // Replaces the script that accepts the date; left in place, that one would answer an unwanted
  // dialog without failing the test.
  FijarGuionDialogos([](QDialog&) { ADD_FAILURE() << "no date is asked"; });
  EXPECT_FALSE(PreviosComposicionProyecto());
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados().front().estilo & 0x70, 0);
}

}  // namespace
}  // namespace velmara::prueba
