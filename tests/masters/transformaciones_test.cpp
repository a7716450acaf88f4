/*
 * Runs the unit change of an insumo or a cost centre, and the copying of centre descriptions into
 * contracts and payments, against store files on disk. A fixture appends known records and keeps
 * their bytes in strings; a test then scripts the user's answers, calls the operation through a
 * test host and compares a picture of the files with one built from those strings. Transaction
 * control, locks, forced machine and user names and scripted boxes are shared state, so the base
 * fixture resets the first two around each test. Some tests repeat an operation with a failure at
 * successive writes, to show that the files move together or not at all.
 */
#include "masters/transformaciones.h"

#include "contracts/registros_contrato.h"
#include "kernel/bloqueos.h"
#include "kernel/numeros_campo.h"
#include "kernel/permisos.h"
#include "kernel/tabla_registros.h"
#include "kernel/transaccion.h"
#include "platform/mensajes.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/documents/fotos.h"
#include "tests/masters/anfitrion_prueba.h"

namespace velmara::prueba {
namespace {

// Finds the field through the layout of the given record type and changes the string in memory;
// nothing reaches a file until the record is appended or saved. Tests use it both to prepare a
// record and to work out the expected one, always on copies once the fixture is set up.
void FijarRenglon(std::string& reg, TipoRegistro tipo, int renglon, int campo, const std::string& valor) {
  FijarCampo(reg, Diseno(tipo).CampoRenglon(renglon, campo), valor);
}

// A store with its insumos, centres, documents, contracts and payments, and the
// whole-store lock free; pictures leave out the store log that the locks write to.
class Reescritura : public AlmacenPrueba {
 protected:
  // The store has to exist before the rest. Transaction control and locks outlive a test, so both
  // are reset here, and the forced PC1 and LUIS make our own locks differ from the PC2 and ANA
  // that Ajeno writes.
  void SetUp() override {
    AlmacenPrueba::SetUp();
    ReiniciarControlTransaccion();
    ReiniciarBloqueos();
    Permisos().EquipoForzado = QStringLiteral("PC1");
    Permisos().UsuarioForzado = QStringLiteral("LUIS");
  }
  void TearDown() override {
    ReiniciarControlTransaccion();
    ReiniciarBloqueos();
    AlmacenPrueba::TearDown();
  }
  // Comparing two of these pictures covers the other store files as well as the ones a test
  // expects to change, so a stray write to an unrelated file also makes the test fail.
  Foto Tomar() const {
    Foto f = TomarFoto(Datos());
    f.erase(QStringLiteral("OBRA.LOG"));
    return f;
  }
  // Plants another user's lock as a file named after the process number padded to three digits:
  // process 7 would give the extension .007. It holds the number after a space, then the machine
  // and the user, one per line. A failed ASSERT leaves this helper but not the test that called
  // it.
  void Ajeno(int proceso) const {
    ASSERT_TRUE(EscribirBytes(base_ + QStringLiteral(".%1").arg(proceso, 3, 10, QLatin1Char('0')),
                              " " + std::to_string(proceso) + "\r\nPC2\r\nANA\r\n"));
  }
  // Counts the boxes that asked something, leaving out plain notices. The & binds tighter than the
  // ?:, so the style is masked first and each matching box adds one.
  static int Preguntas() {
    int n = 0;
    for (const MensajeMostrado& m : GuionUsuario::Mostrados()) n += m.estilo & (Msg::SiNo | Msg::AceptarCancelar) ? 1 : 0;
    return n;
  }
};

// --- Unit transformation of an insumo ---------------------------------------------

class TransformarInsumoPrueba : public Reescritura {
 protected:
  void SetUp() override {
    Reescritura::SetUp();
    const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
    const TablaRutasAlmacen& r = RutasAlmacen();
    // H1 is appended first, which makes HR record 2. The tests set host.actual to 2 for this
    // reason, and a rewrite that landed on the first record would show up.
    otro_ = NuevoInsumo("H1", "MAT", "", "");
    hora_ = NuevoInsumo("HR", "EQU", "", "");
    FijarCampo(hora_, d.Campo(RegInsumo::Unidad), "HORA");
    // The link is what lets the factor change: with it the expected factor becomes 8.00, while the
    // test that blanks it expects the factor to stay at 1.
    FijarCampo(hora_, d.Campo(RegInsumo::Vinculo), "R1");
    FijarCampo(hora_, d.Campo(RegInsumo::Factor), "1");
    FijarCampo(hora_, d.Campo(RegInsumo::CantidadObra), "80");
    FijarCampo(hora_, d.Campo(RegInsumo::SaldoCritico), "16");
    FijarCampo(hora_, d.Campo(RegInsumo::PrecioBruto), "5000");
    FijarCampo(hora_, d.Campo(RegInsumo::PrecioNeto), "5000");
    FijarCampo(hora_, d.Campo(RegInsumo::PrecioPresupuesto), "5000");
    Agregar(r.RutaInsumos, RegInsumo::Largo, otro_);
    Agregar(r.RutaInsumos, RegInsumo::Largo, hora_);

    sol_ = NuevoDocumento("S1", "20240101", {{"HR", "16", "5000", "", ""}, {"H1", "3", "10", "", ""}});
    FijarCampo(sol_, RegDocumento::CampoCubierta(1), "8");
    // The order has no HR line. Its file must stay byte for byte the same and must not add to the
    // count of modified documents.
    odc_ = NuevoDocumento("O1", "20240102", {{"H1", "3", "10", "", ""}});
    eda_ = NuevoDocumento("E1", "20240103", {{"HR", "12.3456", "100", "", ""}});
    // HR sits on the second line here, so matching has to go by the code on each line and not by
    // position.
    sda_ = NuevoDocumento("X1", "20240104", {{"H1", "1", "10", "C1", ""}, {"HR", "16", "5000", "C1", ""}});
    tra_ = NuevoDocumento("T1", "20240105", {{"HR", "0", "700", "", ""}, {"HR", "8", "10", "", ""}});
    Agregar(r.RutaSolicitudes, RegDocumento::Largo, sol_);
    Agregar(r.RutaOrdenes, RegDocumento::Largo, odc_);
    Agregar(r.RutaEntradas, RegDocumento::Largo, eda_);
    Agregar(r.RutaSalidas, RegDocumento::Largo, sda_);
    Agregar(r.RutaTraslados, RegDocumento::Largo, tra_);
  }

  // The store as the transformation HORA -> DIA by 8 with every option leaves it,
  // worked by hand.
  Foto Esperada(const Foto& antes) const {
    const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
    std::string hora = hora_;
    FijarCampo(hora, d.Campo(RegInsumo::Unidad), "DIA");
    FijarCampo(hora, d.Campo(RegInsumo::Factor), "8.00");
    FijarCampo(hora, d.Campo(RegInsumo::CantidadObra), "10.00");
    FijarCampo(hora, d.Campo(RegInsumo::SaldoCritico), "2.00");
    FijarCampo(hora, d.Campo(RegInsumo::PrecioBruto), "40000.00");
    FijarCampo(hora, d.Campo(RegInsumo::PrecioNeto), "40000.00");
    FijarCampo(hora, d.Campo(RegInsumo::PrecioPresupuesto), "40000.00");
    const auto D = TipoRegistro::Documento;
    std::string sol = sol_, eda = eda_, sda = sda_, tra = tra_;
    FijarRenglon(sol, D, 1, 2, "2.00");
    FijarRenglon(sol, D, 1, 3, "40000.00");
    FijarCampo(sol, RegDocumento::CampoCubierta(1), "1.00");
    FijarRenglon(eda, D, 1, 2, "1.54");  // 12.3456 / 8 = 1.5432
    // The value is multiplied on its own, 100 x 8, and is not adjusted for the rounding of the
    // quantity. The line's amount therefore moves from 1234.56 to 1.54 x 800 = 1232.
    FijarRenglon(eda, D, 1, 3, "800.00");
    FijarRenglon(sda, D, 2, 2, "2.00");
    FijarRenglon(sda, D, 2, 3, "40000.00");
    FijarRenglon(tra, D, 1, 2, "0.00");  // no quantity: the unit value stays
    FijarRenglon(tra, D, 2, 2, "1.00");
    FijarRenglon(tra, D, 2, 3, "80.00");
    Foto f = antes;
    // The file is the two records end to end in the order they were appended, so H1's untouched
    // bytes are compared as well.
    f[QStringLiteral("OBRA.ISU")] = otro_ + hora;
    f[QStringLiteral("OBRA.SOL")] = sol;
    f[QStringLiteral("OBRA.EDA")] = eda;
    f[QStringLiteral("OBRA.SDA")] = sda;
    f[QStringLiteral("OBRA.TRA")] = tra;
    return f;
  }

  static PedirOpcionesTransformacion Dialogo(OpcionesTransformacion respuesta, DialogoTransformacion* visto = nullptr) {
    return [=](const DialogoTransformacion& d, OpcionesTransformacion* op) {
      if (visto) *visto = d;
      EXPECT_EQ(op->UnidadRequerida, d.UnidadActual);
      EXPECT_EQ(op->FactorConversion, 1);
      *op = respuesta;
      return true;
    };
  }
  // Eight hours make one day, so the factor is how many old units go into one new unit. The three
  // flags switch on the quantity, the value and the documents.
  static OpcionesTransformacion Todo() { return {"DIA", 8, true, true, true}; }

  // The records exactly as appended. Tests change copies of them, so these stay valid as the old
  // state when a rollback is checked.
  std::string otro_, hora_, sol_, odc_, eda_, sda_, tra_;
};

TEST_F(TransformarInsumoPrueba, HoraADiaConTodasLasOpciones) {
  const Foto antes = Tomar();
  AnfitrionPrueba host(RutasAlmacen().RutaInsumos, TipoRegistro::Insumo);
  host.actual = 2;
  DialogoTransformacion visto;
  // The scripted answer is tied to a piece of the box's text, so it has to be queued before the
  // operation runs.
  GuionUsuario::Responder(RespSi, QStringLiteral("Está seguro de transformar el Insumo?"));

  TransformarInsumo(host, Dialogo(Todo(), &visto));

  EXPECT_EQ(Diferencias(Tomar(), Esperada(antes)), "");
  EXPECT_EQ(visto.Titulo, QStringLiteral("Transformar Insumo [HR]"));
  EXPECT_EQ(visto.TextoValor, QStringLiteral("Transformar &Precio"));
  EXPECT_EQ(visto.UnidadActual, "HORA");
  const auto& m = GuionUsuario::Mostrados();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].titulo, QStringLiteral("Transformar Insumo"));
  EXPECT_EQ(m[0].texto, QStringLiteral("Al transformar el Insumo, el programa\n"
                                       "realizará las siguientes operaciones:\n\n"
                                       "- Aplicará la nueva Unidad y el Factor.\n"
                                       "- Calculará y aplicará la nueva Cantidad \n"
                                       "   de Obra y Saldo Crítico.\n"
                                       "- Calculará y aplicará el nuevo Precio.\n"
                                       "- Afectará todos los documentos del \n"
                                       "   almacén con los cambios del Insumo.\n\n"
                                       "Está seguro de transformar el Insumo?\n"));
  // Documents are counted, not lines: S1, E1, X1 and T1 make 4, although T1 has two HR lines and
  // five lines change in all.
  EXPECT_EQ(m[1].texto, QStringLiteral("Se modificaron 4 documentos.\nEs necesario reconstruir el almacén\n"));
  // The flag goes to -1 when documents were rewritten; the tests that refuse the change, or leave
  // the documents out, expect it still at 0.
  EXPECT_EQ(Almacen().AlmacenModificado, -1);
  EXPECT_FALSE(ProcesoEsNuestro(ProcesoTotal));  // the whole-store lock was given back
  EXPECT_GE(host.redibujos, 1);
  // The check boxes are offered again as they were left.
  EXPECT_TRUE(UltimasOpcionesTransformacion().AfectarDocumentos);
}

// Without the documents option no document changes, the box says 0 and no rebuild is
// called for; an unlinked insumo keeps its factor; the budget price waits for the value
// option.
TEST_F(TransformarInsumoPrueba, SoloLaUnidadSinDocumentos) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  std::string hora = hora_;
  FijarCampo(hora, d.Campo(RegInsumo::Vinculo), "");
  ASSERT_TRUE(GrabarRegistro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, 2, hora));
  // Taken after the unlinked record has been saved, so the only differences left to explain are
  // those of the transformation itself.
  Foto esperada = Tomar();
  FijarCampo(hora, d.Campo(RegInsumo::Unidad), "DIA");
  FijarCampo(hora, d.Campo(RegInsumo::CantidadObra), "10.00");
  FijarCampo(hora, d.Campo(RegInsumo::SaldoCritico), "2.00");
  esperada[QStringLiteral("OBRA.ISU")] = otro_ + hora;
  AnfitrionPrueba host(RutasAlmacen().RutaInsumos, TipoRegistro::Insumo);
  host.actual = 2;
  GuionUsuario::Responder(RespSi, QStringLiteral("- Calculará y aplicará la nueva Cantidad \n   de Obra"));

  // Only the quantity flag is on: 80 / 8 gives 10.00 and 16 / 8 gives 2.00, while the three prices
  // keep their 5000.
  TransformarInsumo(host, Dialogo({"DIA", 8, true, false, false}));

  EXPECT_EQ(Diferencias(Tomar(), esperada), "");
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Se modificaron 0 documentos.\nEs necesario reconstruir el almacén\n"));
  EXPECT_EQ(Almacen().AlmacenModificado, 0);
}

// A factor whose price does not fit its field is refused in the words Multiplicar uses
// (value, field, record and width) before anything is written: every file as it was and
// the page's cells back to their old values. Before, the box named nothing.
TEST_F(TransformarInsumoPrueba, PrecioQueNoCabeSeNombraComoEnMultiplicar) {
  const Foto antes = Tomar();
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  // The reference message is obtained by storing the same product directly: 5000 x 10000000000 is
  // 50000000000000, 14 digits for a field of 10. The write throws and its text is kept, so the two
  // wordings are compared with each other as well as with the literal below.
  QString multiplicar;
  try {
    std::string reg = hora_;
    FijarNumeroCampo(reg, d.Campo(RegInsumo::PrecioBruto), 5000 * 10000000000.0);
  } catch (const ErrorTablaRegistros& e) {
    multiplicar = e.mensaje;
  }
  // Without an exception the text would be empty and the comparison further down would prove
  // nothing, so the test stops here.
  ASSERT_FALSE(multiplicar.isEmpty());
  AnfitrionPrueba host(RutasAlmacen().RutaInsumos, TipoRegistro::Insumo);
  host.actual = 2;
  GuionUsuario::Responder(RespSi, QStringLiteral("Está seguro de transformar el Insumo?"));
  TransformarInsumo(host, Dialogo({"DIA", 10000000000.0, false, true, true}));
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
  EXPECT_EQ(GuionUsuario::UltimoTexto(), multiplicar + QStringLiteral("\n\nLa transformación no se realizó."));
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("El valor 50000000000000 del campo [Precio Bruto] del registro "
                                                         "[HR] de Insumos\nno cabe en sus 10 caracteres.\n\n"
                                                         "La transformación no se realizó."));
  // The cells are keyed by field number, which allows each one to be checked against the same
  // field of the stored record; the number is printed if one differs.
  for (const auto& [c, v] : host.Celdas()) EXPECT_EQ(v, std::string(LeerCampo(hora_, d.Campo(c)))) << c;
  EXPECT_EQ(Almacen().AlmacenModificado, 0);
}

// A refused page save stops before any document: every file as it was and the page's
// cells back to their old values. The creation view, a cancelled dialog and a No change
// nothing either.
TEST_F(TransformarInsumoPrueba, GrabacionRechazadaNoTocaNingunDocumento) {
  const Foto antes = Tomar();
  AnfitrionPrueba host(RutasAlmacen().RutaInsumos, TipoRegistro::Insumo);
  host.actual = 2;
  // The host refuses the save of the page, a failure that comes from outside the transaction's own
  // file writes.
  host.rechazarGrabacion = true;
  GuionUsuario::Responder(RespSi, QStringLiteral("Está seguro de transformar el Insumo?"));
  TransformarInsumo(host, Dialogo(Todo()));
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
  EXPECT_TRUE(GuionUsuario::UltimoTexto().startsWith(QStringLiteral("No fue posible grabar el Insumo")));
  for (const auto& [c, v] : host.Celdas())
    EXPECT_EQ(v, std::string(LeerCampo(hora_, Diseno(TipoRegistro::Insumo).Campo(c)))) << c;
  EXPECT_EQ(Almacen().AlmacenModificado, 0);

  host.rechazarGrabacion = false;
  GuionUsuario::Limpiar();
  host.vista = Vista::Creacion;
  TransformarInsumo(host, [](const DialogoTransformacion&, OpcionesTransformacion*) -> bool {
    ADD_FAILURE() << "no dialog in the creation view";
    return false;
  });
  host.vista = Vista::Ficha;
  TransformarInsumo(host, [](const DialogoTransformacion&, OpcionesTransformacion*) { return false; });
  GuionUsuario::Responder(RespNo, QStringLiteral("Está seguro de transformar el Insumo?"));
  TransformarInsumo(host, Dialogo(Todo()));
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
  // The same host served all four attempts and its counter was not reset. The single save is the
  // refused one, so the creation view, the cancelled dialog and the No did not get as far as
  // saving.
  EXPECT_EQ(host.grabaciones, 1);
}

// A line whose new quantity would not fit its field stops the transformation before
// anything is written, naming the document and the field: no digit is ever cut.
TEST_F(TransformarInsumoPrueba, CantidadQueNoCabeNoSeCorta) {
  const auto D = TipoRegistro::Documento;
  std::string sda = sda_;
  // The width comes from the layout, so the line starts with the largest whole number its field
  // can hold.
  const int ancho = Diseno(D).CampoRenglon(2, 2).largo;
  FijarRenglon(sda, D, 2, 2, std::string(size_t(ancho), '9'));
  ASSERT_TRUE(GrabarRegistro(RutasAlmacen().RutaSalidas, RegDocumento::Largo, 1, sda));
  const Foto antes = Tomar();
  AnfitrionPrueba host(RutasAlmacen().RutaInsumos, TipoRegistro::Insumo);
  host.actual = 2;
  GuionUsuario::Responder(RespSi, QStringLiteral("Está seguro de transformar el Insumo?"));
  // A factor below 1 makes quantities grow: 9999999999 / 0.1 is 99999999990, one digit more than
  // the field has. The box must show that full number.
  TransformarInsumo(host, Dialogo({"MIN", 0.1, true, true, true}));
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
  const QString texto = GuionUsuario::UltimoTexto();
  EXPECT_TRUE(texto.contains(QStringLiteral("99999999990"))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("[X1]"))) << texto.toStdString();
  EXPECT_TRUE(texto.endsWith(QStringLiteral("La transformación no se realizó."))) << texto.toStdString();
  EXPECT_EQ(Almacen().AlmacenModificado, 0);
  EXPECT_FALSE(ProcesoEsNuestro(ProcesoTotal));
}

// Another user holding a document process, or the whole store, stops the transformation
// with the lock's box before anything is written or changed on the page.
TEST_F(TransformarInsumoPrueba, BloqueoDeOtroUsuarioDetieneLaReescritura) {
  // One lock covers a single document file that has an HR line, the other the whole store. Either
  // must be enough to stop the work on all the files.
  for (int proceso : {int(ProcesoSalidas), int(ProcesoTotal)}) {
    SCOPED_TRACE(proceso);
    Ajeno(proceso);
    // The picture comes after the foreign lock file is written, so whatever that file adds is in
    // both pictures.
    const Foto antes = Tomar();
    GuionUsuario::Limpiar();
    AnfitrionPrueba host(RutasAlmacen().RutaInsumos, TipoRegistro::Insumo);
    host.actual = 2;
    GuionUsuario::Responder(RespSi, QStringLiteral("Está seguro de transformar el Insumo?"));
    TransformarInsumo(host, Dialogo(Todo()));
    EXPECT_EQ(Diferencias(Tomar(), antes), "");
    EXPECT_EQ(GuionUsuario::Mostrados().back().titulo,
              proceso == ProcesoTotal ? QStringLiteral("Almacén Bloqueado") : QStringLiteral("Proceso Bloqueado"));
    // No cell was touched and no save was tried, which shows that the locks are taken before the
    // page is changed; there is nothing to put back on this path.
    EXPECT_TRUE(host.Celdas().empty());
    EXPECT_EQ(host.grabaciones, 0);
    // The lock is removed by hand so that the next round meets only its own.
    QFile::remove(base_ + QStringLiteral(".%1").arg(proceso, 3, 10, QLatin1Char('0')));
  }
}

// A failure at any write leaves every file as it was, the saved record included, and
// says which file failed.
TEST_F(TransformarInsumoPrueba, FalloEnCadaEscrituraDejaTodoComoEstaba) {
  const Foto antes = Tomar();
  const Foto despues = Esperada(antes);
  // The operation is repeated with the failure moved one write further until the first lambda
  // returns true, which happens when the store reaches the complete new state. The last lambda
  // checks the box shown after a failed run.
  const int paso = FallarCadaEscritura(
      {.foto = [this] { return Tomar(); }, .tope = 20},
      [&] {
        // Each run must start from the same files, and a new host keeps cells or counts of a
        // failed run from leaking into the next.
        ReponerFoto(Datos(), antes);
        AnfitrionPrueba host(RutasAlmacen().RutaInsumos, TipoRegistro::Insumo);
        host.actual = 2;
        GuionUsuario::Responder(RespSi, QStringLiteral("Está seguro de transformar el Insumo?"));
        TransformarInsumo(host, Dialogo(Todo()));
        return Tomar() == despues;
      },
      [](int) {
        EXPECT_TRUE(GuionUsuario::UltimoTexto().startsWith(QStringLiteral("No fue posible grabar el archivo:")));
        EXPECT_TRUE(GuionUsuario::UltimoTexto().endsWith(QStringLiteral("La transformación no se realizó.")));
      });
  // The journal, the insumo and four document files.
  EXPECT_EQ(paso, 7);
}

// Killed at any write and the store opened again: the insumo and its documents are both
// in the old unit or both in the new one, never the record in one and the lines in the
// other.
TEST_F(TransformarInsumoPrueba, MuertoEnCadaEscrituraQuedaTodoAntesODespues) {
  const Foto antes = Tomar();
  const Foto despues = Esperada(antes);
  // Unlike the previous test, the counter handed over is that of the transaction, and the result
  // is judged only after recovery, as no message to the user can be expected from a program that
  // died.
  const int paso = FallarCadaEscritura(
      {.contador = EscriturasTransaccion(true), .foto = [this] { return Tomar(); }, .tope = 20}, [&] {
        ReponerFoto(Datos(), antes);
        {
          // The host lives in its own block, so it is gone before the store is opened again.
          AnfitrionPrueba host(RutasAlmacen().RutaInsumos, TipoRegistro::Insumo);
          host.actual = 2;
          GuionUsuario::Responder(RespSi, QStringLiteral("Está seguro de transformar el Insumo?"));
          TransformarInsumo(host, Dialogo(Todo()));
        }
        // Opened again.
        ReiniciarControlTransaccion();
        // ASSERT_TRUE returns without a value, which a lambda returning bool does not allow. The
        // inner lambda gives it a place to do so; a failed assertion leaves only that inner one.
        [this] {
          QString error;
          ASSERT_TRUE(DeshacerTransaccionesPendientes(base_, &error)) << error.toStdString();
        }();
        return Tomar() == despues;
      });
  EXPECT_EQ(paso, 7);
}

// --- Unit transformation of a cost centre -----------------------------------------

TEST_F(Reescritura, TransformarCentroReescribeContratosYPagos) {
  const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);
  const TablaRutasAlmacen& r = RutasAlmacen();
  std::string centro = NuevoCentro("C1");
  FijarCampo(centro, dc.Campo(RegCentro::Unidad), "M2");
  FijarCampo(centro, dc.Campo(RegCentro::Cantidad), "10");
  FijarCampo(centro, dc.Campo(RegCentro::ValorUnitario), "100");
  Agregar(r.RutaCentros, RegCentro::Largo, centro);
  const auto K = TipoRegistro::Contrato, P = TipoRegistro::Pago;
  std::string contrato = NuevoRegistroContrato();
  FijarRenglon(contrato, K, 60, 1, "C1");
  FijarRenglon(contrato, K, 60, 3, "10");
  FijarRenglon(contrato, K, 60, 4, "100");
  FijarRenglon(contrato, K, 60, 5, "4");  // the executed quantity stays as it is
  // The blank record helper for contracts serves for payments too. What makes this a payment is
  // the Pago layout used to fill it and the file and record length it is appended with.
  std::string general = NuevoRegistroContrato();
  FijarRenglon(general, P, 1, 1, "C1");
  FijarRenglon(general, P, 1, 3, "4");
  FijarRenglon(general, P, 1, 4, "100");
  // A plain number in this field is divided like the quantity, 50 / 2 = 25.00, whereas the 16% of
  // the labour payment below must be left as text.
  FijarRenglon(general, P, 1, 5, "50");
  std::string obra = NuevoRegistroContrato();
  FijarRenglon(obra, P, 2, 1, "C1");
  FijarRenglon(obra, P, 2, 3, "6");
  FijarRenglon(obra, P, 2, 4, "30");
  FijarRenglon(obra, P, 2, 5, "16%");
  Agregar(r.RutaContratos, RegContrato::Largo, contrato);
  Agregar(r.RutaPagosGenerales, RegPago::Largo, general);
  Agregar(r.RutaPagosMO, RegPago::Largo, obra);
  // Taken once all records are on disk; from here on the strings are changed only to work out the
  // expected files.
  Foto esperada = Tomar();
  FijarCampo(centro, dc.Campo(RegCentro::Unidad), "M4");
  FijarCampo(centro, dc.Campo(RegCentro::Cantidad), "5.00");
  FijarCampo(centro, dc.Campo(RegCentro::ValorUnitario), "200.00");
  FijarRenglon(contrato, K, 60, 3, "5.00");
  FijarRenglon(contrato, K, 60, 4, "200.00");
  FijarRenglon(general, P, 1, 3, "2.00");
  FijarRenglon(general, P, 1, 4, "200.00");
  FijarRenglon(general, P, 1, 5, "25.00");
  FijarRenglon(obra, P, 2, 3, "3.00");
  FijarRenglon(obra, P, 2, 4, "60.00");  // a rate stays a rate
  esperada[QStringLiteral("OBRA.CEN")] = centro;
  esperada[QStringLiteral("OBRA.CON")] = contrato;
  esperada[QStringLiteral("OBRA.PGR")] = general;
  esperada[QStringLiteral("OBRA.PMO")] = obra;

  AnfitrionPrueba host(r.RutaCentros, TipoRegistro::Centro);
  host.vista = Vista::Ficha;
  DialogoTransformacion visto;
  GuionUsuario::Responder(RespSi, QStringLiteral("Está seguro de transformar el Centro?"));
  TransformarCentro(host, [&](const DialogoTransformacion& d, OpcionesTransformacion* op) {
    visto = d;
    *op = {"M4", 2, true, true, true};
    return true;
  });

  EXPECT_EQ(Diferencias(Tomar(), esperada), "");
  EXPECT_EQ(visto.Titulo, QStringLiteral("Transformar Centro [C1]"));
  EXPECT_EQ(visto.TextoValor, QStringLiteral("Transformar &Valor Unitario "));
  const auto& m = GuionUsuario::Mostrados();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].titulo, QStringLiteral("Transformar Centro"));
  EXPECT_EQ(m[0].texto, QStringLiteral("Al transformar el Centro, el programa\n"
                                       "realizará las siguientes operaciones:\n\n"
                                       "- Aplicará la nueva Unidad.\n"
                                       "- Calculará y aplicará la nueva Cantidad de Obra.\n"
                                       "- Calculará y aplicará el nuevo Valor Unitario.\n"
                                       "- Afectará todos los documentos del \n"
                                       "   almacén con los cambios del Centro.\n\n"
                                       "Está seguro de transformar el Centro?\n"));
  // One contract and two payments. The centre's own record is not counted.
  EXPECT_EQ(m[1].texto, QStringLiteral("Se modificaron 3 documentos.\nEs necesario reconstruir el almacén\n"));
}

// --- Centre descriptions into contracts and payments -------------------------------

class Descripciones : public Reescritura {
 protected:
  void SetUp() override {
    Reescritura::SetUp();
    const TablaRutasAlmacen& r = RutasAlmacen();
    const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);
    std::string c1 = NuevoCentro("C1"), c2 = NuevoCentro("C2"), c3 = NuevoCentro("C3");
    FijarCampo(c1, dc.Campo(RegCentro::Descripcion), "MUROS NUEVOS");
    FijarCampo(c2, dc.Campo(RegCentro::Descripcion), "");
    FijarCampo(c3, dc.Campo(RegCentro::Descripcion), "PISOS");
    FijarByte(c1, RegCentro::PosMarca, 'M');
    FijarByte(c2, RegCentro::PosMarca, 'M');
    for (const std::string& c : {c1, c2, c3}) Agregar(r.RutaCentros, RegCentro::Largo, c);
    contrato_ = NuevoContrato("K1", "P1", {{"C9", "1", "1"}, {"C9", "1", "1"}, {"C1", "1", "1"}, {"C9", "1", "1"},
                                           {"C3", "1", "1"}});
    FijarRenglon(contrato_, TipoRegistro::Contrato, 70, 1, "C1");
    // An old description is already there, so the copy must overwrite and not just fill blanks.
    FijarRenglon(contrato_, TipoRegistro::Contrato, 70, 2, "VIEJA");
    obra_ = NuevoPago("M1", "20240201", "K1", {{"C1", "2", "3"}}, {}, "", "");
    FijarRenglon(obra_, TipoRegistro::Pago, 1, 1, " C1");  // codes are compared trimmed
    Agregar(r.RutaContratos, RegContrato::Largo, contrato_);
    Agregar(r.RutaPagosMO, RegPago::Largo, obra_);
  }
  // Stands in for the range dialog: 0 is a cancelled dialog, 1 takes the marked centres and 2
  // takes them all. As with Dialogo, visto is held by pointer and must outlive the call.
  static PedirRangoDescripcion Rango(int opcion, DialogoRango* visto = nullptr) {
    return [=](const DialogoRango& d) {
      if (visto) *visto = d;
      return opcion;
    };
  }
  std::string contrato_, obra_;
};

// The marked centres: C1 on lines 3 and 70 of a contract and on line 1 of a labour
// payment gives 3 occurrences; the marked C2 without description is reported once per
// target file and skipped; the unmarked C3 keeps its lines.
TEST_F(Descripciones, MarcadosActualizanTresOcurrencias) {
  Foto esperada = Tomar();
  std::string contrato = contrato_, obra = obra_;
  FijarRenglon(contrato, TipoRegistro::Contrato, 3, 2, "MUROS NUEVOS");
  FijarRenglon(contrato, TipoRegistro::Contrato, 70, 2, "MUROS NUEVOS");
  FijarRenglon(obra, TipoRegistro::Pago, 1, 2, "MUROS NUEVOS");
  esperada[QStringLiteral("OBRA.CON")] = contrato;
  esperada[QStringLiteral("OBRA.PMO")] = obra;
  AnfitrionPrueba host(RutasAlmacen().RutaCentros, TipoRegistro::Centro);
  DialogoRango visto;
  GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de actualizar la Descripción"));

  ActualizarDescripcionCentros(host, Rango(1, &visto));

  EXPECT_EQ(Diferencias(Tomar(), esperada), "");
  EXPECT_EQ(visto.Titulo, QStringLiteral("Actualizar Contratos y Pagos"));
  EXPECT_EQ(visto.Opcion1, QStringLiteral("Registros &marcados"));
  EXPECT_EQ(visto.Opcion2, QStringLiteral("&Todos los registros"));
  const auto& m = GuionUsuario::Mostrados();
  // One question, three notices about C2 and the result. The three target files are contracts,
  // general payments and labour payments; the notice comes for general payments as well, though
  // this fixture adds none.
  ASSERT_EQ(m.size(), 5u);
  EXPECT_EQ(m[0].titulo, QStringLiteral("Actualizar Descripción de Centros"));
  EXPECT_EQ(m[0].estilo, Msg::AceptarCancelar | Msg::Pregunta);
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(m[size_t(i)].texto, QStringLiteral("No se puede actualizar el Centro C2 por que no tiene descripción"));
  EXPECT_EQ(m[4].texto, QStringLiteral("Se encontraron y actualizaron 3 ocurrencias"));
  EXPECT_FALSE(ProcesoEsNuestro(ProcesoTotal));
}

// The card view takes the centre shown, marked or not; the table view's second option
// takes every centre; Cancel and a cancelled dialog change nothing.
TEST_F(Descripciones, FichaYTodosLosRegistros) {
  const Foto antes = Tomar();
  AnfitrionPrueba host(RutasAlmacen().RutaCentros, TipoRegistro::Centro);
  ActualizarDescripcionCentros(host, Rango(0));
  GuionUsuario::Responder(RespCancelar, QStringLiteral("Está seguro de actualizar la Descripción"));
  ActualizarDescripcionCentros(host, Rango(1));
  EXPECT_EQ(Diferencias(Tomar(), antes), "");

  host.vista = Vista::Ficha;
  // Record 3 is C3, which carries no mark. It has one line, the fifth of the contract, hence the
  // single occurrence.
  host.actual = 3;
  GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de actualizar la Descripción"));
  ActualizarDescripcionCentros(host, [](const DialogoRango&) {
    ADD_FAILURE() << "no range dialog in the card view";
    return 0;
  });
  std::string contrato = contrato_;
  FijarRenglon(contrato, TipoRegistro::Contrato, 5, 2, "PISOS");
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaContratos), contrato);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Se encontraron y actualizaron 1 ocurrencias"));

  host.vista = Vista::Tabla;
  GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de actualizar la Descripción"));
  ActualizarDescripcionCentros(host, Rango(2));
  // C1 gives three and C3 one. The C3 line already had its description from the step before and is
  // counted again, so the total is of lines matched, not of lines whose text differed.
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Se encontraron y actualizaron 4 ocurrencias"));
  FijarRenglon(contrato, TipoRegistro::Contrato, 3, 2, "MUROS NUEVOS");
  FijarRenglon(contrato, TipoRegistro::Contrato, 70, 2, "MUROS NUEVOS");
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaContratos), contrato);
}

// A failure at any write leaves both files as they were; another user's lock stops the
// copy before anything is read.
TEST_F(Descripciones, FalloEnCadaEscrituraYBloqueoAjeno) {
  const Foto antes = Tomar();
  const int paso = FallarCadaEscritura(
      {.foto = [this] { return Tomar(); }, .tope = 10},
      [&] {
        ReponerFoto(Datos(), antes);
        AnfitrionPrueba host(RutasAlmacen().RutaCentros, TipoRegistro::Centro);
        GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de actualizar la Descripción"));
        ActualizarDescripcionCentros(host, Rango(1));
        // Any difference from the starting files counts as finished. This is stricter than it
        // looks: a failed run that left one of the two files changed would end the loop early and
        // upset the count below.
        return Tomar() != antes;
      },
      [](int) {
        EXPECT_TRUE(GuionUsuario::UltimoTexto().startsWith(QStringLiteral("No fue posible grabar el archivo:")));
      });
  // Three writes, so the fourth run is the first to finish. The general payments file has no
  // matching line and adds no write.
  EXPECT_EQ(paso, 4);  // the journal, the contract, the labour payment

  // The last run succeeded and left the new descriptions in place, so the old files are put back
  // before the lock is tried.
  ReponerFoto(Datos(), antes);
  // Only the labour payments are held by the other user, yet the contracts must stay unchanged
  // too.
  Ajeno(ProcesoPagosManoObra);
  const Foto bloqueado = Tomar();
  GuionUsuario::Limpiar();
  AnfitrionPrueba host(RutasAlmacen().RutaCentros, TipoRegistro::Centro);
  GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de actualizar la Descripción"));
  ActualizarDescripcionCentros(host, Rango(1));
  EXPECT_EQ(Diferencias(Tomar(), bloqueado), "");
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Proceso Bloqueado"));
  // The boxes were cleared just before, so this counts one run: the user is asked to confirm once
  // and the lock's box comes as a notice, not as a second question.
  EXPECT_EQ(Preguntas(), 1);
}

}  // namespace
}  // namespace velmara::prueba
