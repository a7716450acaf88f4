// The pending documents: the work file, its list flags and the selection bytes.
#include "reports/documentos_pendientes.h"

#include <QDir>

#include "kernel/archivos.h"
#include "kernel/indices_almacen.h"
#include "kernel/transaccion.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/documents/almacen_prueba.h"

namespace velmara::prueba {
namespace {

// Checks which documents wait for approval or fulfilment, how the list flags follow the kind and
// question asked, and how the selection byte is written. The helpers turn a string of flag letters
// into a record; the tests append these to the store files, load the indexes, run a generator and
// read back its work file in 200-byte records. Column starts count from 1 in the field helpers,
// while direct indexing counts from 0, so x[198] is byte 199.
class DocumentosPendientes : public AlmacenPrueba {
 protected:
  // A document with its flags: "A" approved, "C" fulfilled, "X" annulled, "Z" closed.
  static std::string Documento(const std::string& codigo, const std::string& flags, const std::string& tercero = "E1",
                               const std::string& asociado = "") {
    // The annulled flag goes in through the builder's last argument; the other flags are written
    // over the finished record. Letters can come in any order, and "AC" sets two of them.
    std::string r = NuevoDocumento(codigo, "20240105", {{"I1", "1", "5"}}, asociado, tercero,
                                   flags.find('X') != std::string::npos);
    const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
    if (flags.find('A') != std::string::npos) FijarByte(r, d.Inicio(RegDocumento::Aprobado), 'X');
    if (flags.find('C') != std::string::npos) FijarByte(r, d.Inicio(RegDocumento::Cumplido), 'X');
    if (flags.find('Z') != std::string::npos) FijarByte(r, d.Inicio(RegDocumento::Cerrado), 'X');
    return r;
  }
  static std::string Contrato(const std::string& codigo, const std::string& numero, const std::string& flags) {
    std::string r = NuevoContrato(codigo, "K1", {{"C1", "1", "10"}});
    FijarCampoContrato(r, RegContrato::ContratoNo, numero);
    if (flags.find('A') != std::string::npos) FijarCampoContrato(r, RegContrato::Aprobado, "X");
    if (flags.find('C') != std::string::npos) FijarCampoContrato(r, RegContrato::Cumplido, "X");
    if (flags.find('X') != std::string::npos) FijarCampoContrato(r, RegContrato::Anulado, "X");
    if (flags.find('Z') != std::string::npos) FijarCampoContrato(r, RegContrato::Cerrado, "X");
    return r;
  }
  // Only "A" and "X" have an effect on a payment; another letter is ignored.
  static std::string Pago(const std::string& codigo, const std::string& contrato, const std::string& flags) {
    std::string r = NuevoPago(codigo, "20240110", contrato, {{"C1", "1", "10"}}, {}, "", "",
                              flags.find('X') != std::string::npos);
    if (flags.find('A') != std::string::npos) FijarCampoPago(r, RegPago::Aprobado, "X");
    return r;
  }
  static std::vector<std::string> Registros() {
    const std::string b = LeerBytes(RutasAlmacen().RutaDocumentosPendientes);
    EXPECT_EQ(b.size() % 200, 0u);
    std::vector<std::string> v;
    // Cuts whole records only; the check above reports a file that does not divide evenly.
    for (size_t i = 0; i + 200 <= b.size(); i += 200) v.push_back(b.substr(i, 200));
    return v;
  }
  static std::string F(const std::string& r, int inicio, int largo) {
    return std::string(RecortarEspacios(LeerCampo(r, {inicio, largo})));
  }
  // "kind:number:approved:fulfilled" of each record.
  static std::vector<std::string> Resumen() {
    // An approved order without fulfilment gives "2:O1:X:", the last part empty because blanks are
    // trimmed.
    std::vector<std::string> v;
    for (const std::string& r : Registros())
      v.push_back(F(r, 51, 1) + ":" + F(r, 1, 9) + ":" + F(r, 52, 1) + ":" + F(r, 53, 1));
    return v;
  }
};

TEST_F(DocumentosPendientes, QuienesEsperanAprobacionOCumplimiento) {
  QString error;
  // On an empty store the run succeeds with no records, and it must not create the source files it
  // looked for.
  ASSERT_TRUE(GenerarDocumentosPendientes(nullptr, &error));
  EXPECT_TRUE(Registros().empty());
  for (const QString& r : {RutasAlmacen().RutaSolicitudes, RutasAlmacen().RutaOrdenes, RutasAlmacen().RutaContratos,
                           RutasAlmacen().RutaPagosGenerales, RutasAlmacen().RutaPagosMO})
    EXPECT_FALSE(QFileInfo::exists(r));

  const QString sol = RutasAlmacen().RutaSolicitudes, odc = RutasAlmacen().RutaOrdenes;
  // Of the four requests only S1 may be listed: S2 has both marks, S3 is annulled and S4 closed.
  Agregar(sol, RegDocumento::Largo, Documento("S1", ""));
  Agregar(sol, RegDocumento::Largo, Documento("S2", "AC"));
  Agregar(sol, RegDocumento::Largo, Documento("S3", "X"));
  Agregar(sol, RegDocumento::Largo, Documento("S4", "Z"));
  // O1 lacks fulfilment and O2 approval, so both are pending; O3 also lacks fulfilment but is
  // annulled, which takes it out.
  Agregar(odc, RegDocumento::Largo, Documento("O1", "A", "P1", "S1"));
  Agregar(odc, RegDocumento::Largo, Documento("O2", "C", "P1"));
  Agregar(odc, RegDocumento::Largo, Documento("O3", "AX"));
  // A number of twenty digits, to see it cut to the first nine further down.
  Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, Contrato("K01", "12345678901234567890", ""));
  Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, Contrato("K02", "N2", "ACZ"));
  Agregar(RutasAlmacen().RutaPagosGenerales, RegPago::Largo, Pago("G1", "K01", ""));
  Agregar(RutasAlmacen().RutaPagosGenerales, RegPago::Largo, Pago("G2", "K01", "A"));
  // K99 is not in the contracts file, so this payment has no contractor to be found.
  Agregar(RutasAlmacen().RutaPagosMO, RegPago::Largo, Pago("M1", "K99", ""));
  Agregar(RutasAlmacen().RutaPagosMO, RegPago::Largo, Pago("M2", "K01", "X"));
  // Loaded again after the last record is added and before the generator runs.
  CargarIndicesAlmacen(false);
  ASSERT_TRUE(GenerarDocumentosPendientes(nullptr, &error));
  // Contracts, kind 9, come before the payments, kinds 7 and 8, so the file is not in order of
  // kind. Payments carry the fulfilled mark though none was set, which leaves approval as the only
  // thing they can wait for; G2, already approved, is absent.
  EXPECT_EQ(Resumen(), (std::vector<std::string>{"1:S1::", "2:O1:X:", "2:O2::X", "9:K01::", "7:G1::X", "8:M1::X"}));
  const std::vector<std::string> r = Registros();
  EXPECT_EQ(F(r[0], 21, 9), "E1");
  EXPECT_EQ(F(r[1], 41, 9), "S1");
  EXPECT_EQ(F(r[1], 21, 9), "P1");
  EXPECT_EQ(F(r[3], 11, 9), "123456789");
  EXPECT_EQ(F(r[3], 21, 9), "K1");
  EXPECT_EQ(F(r[3], 41, 9), "");
  // A payment names its contract's contractor, or keeps the contract when it is gone.
  EXPECT_EQ(F(r[4], 21, 9), "K1");
  // The contract code is kept in its own column even when the contractor is found.
  EXPECT_EQ(F(r[4], 41, 9), "K01");
  EXPECT_EQ(F(r[5], 21, 9), "K99");
  EXPECT_EQ(F(r[0], 31, 10), "20240105");
  for (const std::string& x : r) EXPECT_EQ(x[198], ' ');

  // The list flags: approved-unfulfilled orders only under "Por Cumplir"; payments never.
  const struct {
    int clase;
    // True asks for records without approval, false for those without fulfilment. S1 lacks both
    // and appears under either; O2 appears only under true and O1 only under false.
    bool aprobar;
    std::vector<std::string> listados;
  } casos[] = {{2, true, {"O2"}}, {2, false, {"O1"}}, {1, true, {"S1"}}, {1, false, {"S1"}},
               {7, true, {"G1"}}, {7, false, {}},     {8, false, {}},     {9, true, {"K01"}}};
  for (const auto& c : casos) {
    // Names the failing case by a number: kind 2 with approval is 21, without it 20.
    SCOPED_TRACE(c.clase * 10 + c.aprobar);
    // The cases share one work file, so each call must also clear the marks of the one before: O2,
    // marked first, may not remain when O1 is asked for.
    ASSERT_TRUE(MarcacionRegistros(c.clase, c.aprobar, &error));
    std::vector<std::string> v;
    for (const std::string& x : Registros())
      if (x[198] == 'X') v.push_back(F(x, 1, 9));
    EXPECT_EQ(v, c.listados);
  }
}

// The selection byte: written alone, in place, "M" for the chosen record, blank for the
// others; a failed write leaves every byte of the file as it was.
TEST_F(DocumentosPendientes, SeleccionParaElHistorial) {
  const QString odc = RutasAlmacen().RutaOrdenes;
  for (const char* c : {"O1", "O2", "O3"}) Agregar(odc, RegDocumento::Largo, Documento(c, "A"));
  std::string b = LeerBytes(odc);
  // The first record holds an old "M" and the third a stray letter, so blanking has to cover both.
  // Positions count from 1, hence the subtraction.
  b[RegDocumento::PosSeleccion - 1] = 'M';
  b[RegDocumento::Largo * 2 + RegDocumento::PosSeleccion - 1] = 'Q';
  ASSERT_TRUE(EscribirBytes(odc, b));
  std::string esperado = b;
  esperado[RegDocumento::PosSeleccion - 1] = ' ';
  // The number 2 passed below means the second record, which starts one record length into the
  // file.
  esperado[RegDocumento::Largo + RegDocumento::PosSeleccion - 1] = 'M';
  esperado[RegDocumento::Largo * 2 + RegDocumento::PosSeleccion - 1] = ' ';
  // The helper repeats the call under write failures and must return a positive number for the
  // test to count.
  EXPECT_GT(FallarCadaEscritura({.carpetas = {Datos()}, .tope = 8}, [&] { return MarcarDocumentoHistorial(odc, 2).Correcto; }),
            0);
  EXPECT_EQ(LeerBytes(odc), esperado);
  // The file already has its final marks here, so repeating the call must succeed and change
  // nothing.
  EXPECT_TRUE(MarcarDocumentoHistorial(odc, 2).Correcto);
  EXPECT_EQ(LeerBytes(odc), esperado);
  // No file with "~tx" in its name may stay in the data folder after the failures.
  EXPECT_EQ(QDir(Datos()).entryList(QDir::Files).filter(QStringLiteral("~tx")).size(), 0);
}

// The builder nothing calls: order lines still to be received after their entries.
TEST_F(DocumentosPendientes, OrdenesPorCumplir) {
  QString error;
  // A work file from an earlier run: with no orders to list it must be removed, not left to pass
  // for a current result.
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaDocumentosPendientes, std::string(200, 'V')));
  ASSERT_TRUE(GenerarOrdenesPorCumplir(nullptr, &error));
  EXPECT_FALSE(QFileInfo::exists(RutasAlmacen().RutaDocumentosPendientes));
  const QString odc = RutasAlmacen().RutaOrdenes, eda = RutasAlmacen().RutaEntradas;
  Agregar(odc, RegDocumento::Largo, NuevoDocumento("O1", "20240101", {{"I1", "10", "5"}, {"I2", "4", "5"}}, "", "P1"));
  Agregar(odc, RegDocumento::Largo, NuevoDocumento("O2", "20240101", {{"I1", "3", "5"}}, "", "P1"));
  Agregar(eda, RegDocumento::Largo, NuevoDocumento("E1", "20240102", {{"I1", "6", "5"}, {"I2", "4", "5"}}, "O1", "P1"));
  Agregar(eda, RegDocumento::Largo, NuevoDocumento("E2", "20240103", {{"I1", "1", "5"}}, "O1", "P1"));
  // E3 is annulled, the last argument, so its unit of I1 does not count as received.
  Agregar(eda, RegDocumento::Largo, NuevoDocumento("E3", "20240103", {{"I1", "1", "5"}}, "O1", "P1", true));
  CargarIndicesAlmacen(false);
  ASSERT_TRUE(GenerarOrdenesPorCumplir(nullptr, &error));
  const std::vector<std::string> r = Registros();
  // O1/I1: 10 ordered, the first entry leaves 4 (the second 3); O1/I2 received whole; O2
  // received nothing and is not listed.
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(F(r[0], 1, 9), "O1");
  EXPECT_EQ(F(r[0], 11, 9), "E1");
  EXPECT_EQ(F(r[0], 51, 1), "3");
  EXPECT_EQ(F(r[0], 52, 9), "I1");
  EXPECT_EQ(F(r[0], 62, 10), "6");
  // Read untrimmed to check the alignment: 10 ordered less 6 received is 4, set to the right of
  // ten columns.
  EXPECT_EQ(LeerCampo(r[0], {72, 10}), "         4");
  // The line break is byte 86 of a record that still takes up 200, so the file has to be cut by
  // length and not by lines.
  EXPECT_EQ(r[0][85], '\n');
}

}  // namespace
}  // namespace velmara::prueba
