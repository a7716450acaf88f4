/*
 * Tests the generation of warehouse entries and exits from equivalent consumption, working on real
 * files in a test folder. SetUp writes the insumos, the consumption rows and the chosen centres,
 * and fills the shared values for supplier, employee and date; GenerarDocumentosEquivalentes reads
 * them and appends to the two document files, which Leer turns back into structures. Cases that
 * must write nothing compare snapshots of the folder taken before and after. Others make writes
 * fail, run the store rebuild on the generated documents, or drive the GenerarEquiv dialog with
 * scripted answers.
 */
#include "budget/documentos_equivalentes.h"

#include <QApplication>
#include <QFile>
#include <QLabel>

#include "budget/consumo_equivalente.h"
#include "budget/ventanas_comparativos.h"
#include "contracts/reconstruccion_almacen.h"
#include "documents/registros_documento.h"
#include "kernel/almacen.h"
#include "kernel/avance.h"
#include "kernel/bloqueos.h"
#include "kernel/fechas.h"
#include "kernel/indices_almacen.h"
#include "platform/mensajes.h"
#include "kernel/permisos.h"
#include "kernel/transaccion.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/budget/almacen_comparativo.h"
#include "tests/documents/fotos.h"

namespace velmara {
namespace {

using prueba::Diferencias;
using prueba::Foto;
using prueba::LeerBytes;
using prueba::TomarFoto;

// Builds one consumption row. Field positions count from 1 while the string counts from 0, hence
// the - 1 when the carriage return is put in place.
std::string Ceq(const std::string& insumo, const std::string& centro, const std::string& cantidad) {
  std::string r = RegistroEnBlanco(RegConsumoEquivalente::Largo);
  FijarCampo(r, RegConsumoEquivalente::Insumo, insumo);
  FijarCampo(r, RegConsumoEquivalente::Centro, centro);
  FijarCampo(r, RegConsumoEquivalente::Equivalente, cantidad);
  r[RegConsumoEquivalente::PosRetorno - 1] = '\r';
  return r;
}

// A chosen-centres row is an ordinary centre record with an X in one byte; a blank there means the
// centre is listed but not chosen.
std::string Vcn(const std::string& centro, bool elegido) {
  std::string r = prueba::Centro(centro, "1", "", "");
  r[RegCentroElegido::PosEleccion - 1] = elegido ? 'X' : ' ';
  return r;
}

// The zero keeps text order equal to number order up to 30. Without it C10 would sort before C2
// and the expected line order of the exits would no longer be 1 to 30.
std::string Centro2(int i) { return "C" + std::string(i < 10 ? "0" : "") + std::to_string(i); }

struct Doc {
  std::string numero, tercero, fecha, observaciones;
  std::vector<RenglonDocumento> renglones;
};
// Cuts the file into whole records, leaving out a shorter remainder at the end. Blank lines are
// skipped, so the size of renglones is the number of filled lines, while an index in it is not
// necessarily the line's position in the record.
std::vector<Doc> Leer(const QString& ruta) {
  const std::string b = LeerBytes(ruta);
  std::vector<Doc> docs;
  for (size_t p = 0; p + RegDocumento::Largo <= b.size(); p += RegDocumento::Largo) {
    const std::string_view reg(b.data() + p, RegDocumento::Largo);
    Doc d{CampoDocumento(reg, RegDocumento::Consecutivo), CampoDocumento(reg, RegDocumento::ProveedorEmpleado),
          CampoDocumento(reg, RegDocumento::Fecha), CampoDocumento(reg, RegDocumento::Observaciones), {}};
    for (int i = 1; i <= RegDocumento::Renglones; ++i)
      if (!LeerRenglonDocumento(reg, i).Vacio()) d.renglones.push_back(LeerRenglonDocumento(reg, i));
    docs.push_back(d);
  }
  return docs;
}

class DocumentosEquivalentesPrueba : public prueba::AlmacenComparativo {
 protected:
  // Transaction control, locks, permissions and the current store are shared by the process, so
  // they are put into a known state before the files are written. Machine and user are forced so
  // that the lock left by Ajeno belongs to somebody else.
  void SetUp() override {
    AlmacenComparativo::SetUp();
    ReiniciarControlTransaccion();
    ReiniciarBloqueos();
    Permisos().EquipoForzado = QStringLiteral("PC1");
    Permisos().UsuarioForzado = QStringLiteral("LUIS");
    Almacen().AlmacenActual = Datos() + QStringLiteral("OBRA");
    const TablaRutasAlmacen& r = RutasAlmacen();
    std::string ins1 = prueba::Insumo("INS1", "R1", "0");
    // The blanks around the price are deliberate: the generated lines must carry 4500 without
    // them. INS2 is given no budget price and is expected at 0.
    FijarCampo(ins1, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::PrecioPresupuesto), " 4500 ");
    ASSERT_TRUE(prueba::EscribirBytes(r.RutaInsumos, ins1 + prueba::Insumo("INS2", "R2", "2")));
    // INS1 on 30 chosen centres (1..30), unsorted; INS2 on a chosen and an unchosen one;
    // a row of 0 and an insumo missing from the file.
    std::string ceq, vcn;
    for (int i = 30; i >= 1; --i) ceq += Ceq("INS1", Centro2(i), std::to_string(i));
    // What remains after filtering decides the counts used below: INS1 adds up to 1 + 2 + ... + 30
    // = 465, INS2 keeps just the 2.5 on C03, INSX keeps 1, and INS3 drops out because its centre
    // is not on the list. That makes three entries.
    ceq += Ceq("INS2", "NOELEG", "7") + Ceq("INS2", Centro2(3), "2.5") + Ceq("INS2", Centro2(4), "0") +
           Ceq("INSX", Centro2(5), "1") + Ceq("INS3", "NINGUNO", "8");
    for (int i = 1; i <= 30; ++i) vcn += Vcn(Centro2(i), true);
    vcn += Vcn("NOELEG", false);
    ASSERT_TRUE(prueba::EscribirBytes(r.RutaConsumoEquivalente, ceq));
    ASSERT_TRUE(prueba::EscribirBytes(RutaCentrosElegidos(), vcn));
    // This period does not filter the rows, which carry no date here; it reappears, with slashes,
    // in the remarks of the documents.
    CabeceraAlmacen().DesdeConsumoEquivalente = QStringLiteral("20240101");
    CabeceraAlmacen().HastaConsumoEquivalente = QStringLiteral("20240131");
    ValoresDocumentosEquivalentes& v = DocumentosEquivalentes();
    v.ProveedorEquivalente = "PROV1";
    v.EmpleadoEquivalente = "EMP1";
    v.FechaDocumentosEquivalentes = "20240205";
  }
  // The shared controls are released before the base class takes its environment down, so that
  // nothing stays held for the next test.
  void TearDown() override {
    ReiniciarControlTransaccion();
    ReiniciarBloqueos();
    AlmacenComparativo::TearDown();
  }
  // The log is left out because even a refused or failed run may add lock lines to it, which would
  // make an otherwise untouched folder look changed.
  Foto Tomar() const {
    Foto f = TomarFoto(Datos());
    f.erase(QStringLiteral("OBRA.LOG"));  // the locks log their taking and release
    return f;
  }
  // Plays another user by writing a lock file whose extension is the process number padded to
  // three digits, so 13 gives OBRA.013. The machine and user inside differ from those forced in
  // SetUp; with the same ones the lock might pass for our own.
  void Ajeno(int proceso) const {
    ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("OBRA.%1").arg(proceso, 3, 10, QLatin1Char('0')),
                                      " " + std::to_string(proceso) + "\r\nPC2\r\nANA\r\n"));
  }
};

TEST_F(DocumentosEquivalentesPrueba, FaltasEnOrden) {
  struct Caso {
    bool centros;
    std::string proveedor, empleado, fecha;
    const char* falta;
  };
  // Each case fills in one more value than the one before, so the message shows which check comes
  // first. A supplier made of a single blank counts as missing.
  const std::vector<Caso> casos = {
      {false, "", "", "", "Debe elegir los Centros de Costos que desea afectar."},
      {true, " ", "", "", "Debe elegir un Proveedor para las Entradas de Almacén."},
      {true, "P", "", "", "Debe elegir un Empleado para las Salidas de Almacén."},
      {true, "P", "E", "", "Debe indicar una Fecha para los documentos generados."},
      {true, "P", "E", "20240101", ""},
  };
  const std::string vcn = LeerBytes(RutaCentrosElegidos());
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.falta);
    // The case without centres still has a file with one row in it, so it is the missing mark, not
    // a missing file, that brings the message.
    ASSERT_TRUE(prueba::EscribirBytes(RutaCentrosElegidos(), c.centros ? vcn : Vcn("C01", false)));
    DocumentosEquivalentes() = {c.proveedor, c.empleado, c.fecha};
    EXPECT_EQ(FaltaParaDocumentosEquivalentes(), QString::fromUtf8(c.falta));
  }
  // The last case left the full list in place: 31 rows, of which NOELEG is not marked.
  EXPECT_EQ(ContarCentrosElegidos(), 30);
}

// One entry per insumo for the sum of its chosen rows, exits of at most 29 lines; a second
// run appends the same set with the next numbers. The store log names each document and the
// store is due for a rebuild.
TEST_F(DocumentosEquivalentesPrueba, EntradaPorInsumoYSalidasDe29Renglones) {
  // The base data already holds two exits, which are dropped from the list further down so that
  // the checks see just the generated ones.
  const std::vector<Doc> salidasPrevias = Leer(RutasAlmacen().RutaSalidas);
  ASSERT_EQ(salidasPrevias.size(), 2u);
  for (int vuelta = 0; vuelta < 2; ++vuelta) {
    SCOPED_TRACE(vuelta);
    const ResultadoDocumentosEquivalentes r = GenerarDocumentosEquivalentes();
    ASSERT_TRUE(r.correcto) << r.error.toStdString();
    // Four exits come from three insumos because the 30 lines of INS1 take two documents, 29 and
    // 1; INS2 and INSX have one each. Different insumos do not share a document.
    EXPECT_EQ(r.entradas, 3);
    EXPECT_EQ(r.salidas, 4);
    EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    EXPECT_EQ(Almacen().AlmacenModificado, -1);
  }
  const std::vector<Doc> ent = Leer(RutasAlmacen().RutaEntradas);
  std::vector<Doc> sal = Leer(RutasAlmacen().RutaSalidas);
  ASSERT_EQ(ent.size(), 6u);
  ASSERT_EQ(sal.size(), 10u);
  sal.erase(sal.begin(), sal.begin() + 2);
  // The document files hold one byte per letter, so the accented letters are written as byte
  // escapes; UTF-8 text would not match.
  const std::string obsE = "Entrada de Almac\xE9n Equivalente generada autom\xE1ticamente (2024/01/01-2024/01/31";
  const std::string obsS = "Salida de Almac\xE9n Equivalente generada autom\xE1ticamente (2024/01/01-2024/01/31";
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const Doc& e = ent[size_t(k)];
    EXPECT_EQ(e.numero, "00000000" + std::to_string(k + 1));
    EXPECT_EQ(e.tercero, "PROV1");
    EXPECT_EQ(e.fecha, "20240205");
    EXPECT_EQ(e.observaciones, obsE);
    ASSERT_EQ(e.renglones.size(), 1u);
    // Both runs must give the same three entries, hence k % 3. The quantity is the sum over the
    // chosen centres.
    const char* esperado[3][3] = {{"INS1", "465", "4500"}, {"INS2", "2.5", "0"}, {"INSX", "1", "0"}};
    EXPECT_EQ(e.renglones[0].Insumo, esperado[k % 3][0]);
    EXPECT_EQ(e.renglones[0].Cantidad, esperado[k % 3][1]);
    EXPECT_EQ(e.renglones[0].ValorUnitario, esperado[k % 3][2]);
    // The fourth column holds the centre in an exit and stays empty in an entry, which is not tied
    // to one centre.
    EXPECT_EQ(e.renglones[0].Cuarto, "");
  }
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    const Doc& s = sal[size_t(k)];
    // Numbering goes on from 000000002 although two exits were there before, so the next number is
    // not the record count plus one. The single digit added to eight zeros works because the
    // highest number is 9.
    EXPECT_EQ(s.numero, "00000000" + std::to_string(k + 2));
    EXPECT_EQ(s.tercero, "EMP1");
    EXPECT_EQ(s.fecha, "20240205");
    EXPECT_EQ(s.observaciones, obsS);
  }
  for (int vuelta = 0; vuelta < 2; ++vuelta) {
    const Doc* s = &sal[size_t(4 * vuelta)];
    ASSERT_EQ(s[0].renglones.size(), 29u);
    ASSERT_EQ(s[1].renglones.size(), 1u);
    for (int i = 0; i < 29; ++i) {
      const RenglonDocumento& l = s[0].renglones[size_t(i)];
      // The rows were stored from centre 30 down to 1, so finding quantity i + 1 on centre i + 1
      // also proves that the lines are sorted by centre.
      EXPECT_EQ(l.Insumo + l.Cantidad + "/" + l.ValorUnitario + l.Cuarto,
                "INS1" + std::to_string(i + 1) + "/4500" + Centro2(i + 1));
    }
    // The texts are joined to compare three fields at once: INS130C30 reads as INS1, quantity 30,
    // centre C30.
    EXPECT_EQ(s[1].renglones[0].Insumo + s[1].renglones[0].Cantidad + s[1].renglones[0].Cuarto, "INS130C30");
    ASSERT_EQ(s[2].renglones.size(), 1u);
    EXPECT_EQ(s[2].renglones[0].Insumo + s[2].renglones[0].Cantidad + s[2].renglones[0].Cuarto, "INS22.5C03");
    ASSERT_EQ(s[3].renglones.size(), 1u);
    EXPECT_EQ(s[3].renglones[0].Insumo + s[3].renglones[0].Cantidad + s[3].renglones[0].Cuarto, "INSX1C05");
  }
  const std::string log = LeerBytes(Datos() + QStringLiteral("OBRA.LOG"));
  // The first and last number of each kind are looked up, between tabs so that a number cannot
  // match inside a longer one.
  for (const char* numero : {"000000001\tEDA", "000000006\tEDA", "000000002\tSDA", "000000009\tSDA"})
    EXPECT_NE(log.find(std::string("\t") + numero + "\t"), std::string::npos) << numero;
  // Both lock files must be gone after a successful run, or the next one would find the processes
  // taken.
  EXPECT_FALSE(QFile::exists(Datos() + QStringLiteral("OBRA.013")));
  EXPECT_FALSE(QFile::exists(Datos() + QStringLiteral("OBRA.014")));
}

// Rows only on unchosen centres, a chosen centre without rows: no document, nothing written,
// and the run reports 0 and 0.
TEST_F(DocumentosEquivalentesPrueba, SinFilasElegidasNoSeEscribeNada) {
  // The list is not empty and one centre is marked, so the run gets past the choice of centres and
  // ends without documents because no row matches. That counts as success, not as an error.
  ASSERT_TRUE(prueba::EscribirBytes(RutaCentrosElegidos(), Vcn("C01", false) + Vcn("OTRO", true)));
  const Foto antes = Tomar();
  const ResultadoDocumentosEquivalentes r = GenerarDocumentosEquivalentes();
  EXPECT_TRUE(r.correcto);
  EXPECT_EQ(r.entradas + r.salidas, 0);
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
}

// Holding any one of the three locks is enough to stop the whole run: entries, exits or the entire
// store.
TEST_F(DocumentosEquivalentesPrueba, BloqueoDeOtroUsuarioNoEscribeNada) {
  for (int proceso : {int(ProcesoEntradas), int(ProcesoSalidas), int(ProcesoTotal)}) {
    SCOPED_TRACE(proceso);
    Ajeno(proceso);
    // The snapshot is taken after the foreign lock is written, so the comparison also catches a
    // run that deletes or overwrites it, or that leaves behind a lock of its own.
    const Foto antes = Tomar();
    GuionUsuario::Limpiar();
    const ResultadoDocumentosEquivalentes r = GenerarDocumentosEquivalentes();
    EXPECT_FALSE(r.correcto);
    EXPECT_EQ(Diferencias(Tomar(), antes), "");
    ASSERT_FALSE(GuionUsuario::Mostrados().empty());
    // A lock on the whole store is announced under a different title than a lock on a single
    // process.
    EXPECT_EQ(GuionUsuario::Mostrados().back().titulo,
              proceso == ProcesoTotal ? QStringLiteral("Almacén Bloqueado") : QStringLiteral("Proceso Bloqueado"));
    // Removed so that the next round is stopped by its own lock and not by this one.
    QFile::remove(Datos() + QStringLiteral("OBRA.%1").arg(proceso, 3, 10, QLatin1Char('0')));
  }
}

TEST_F(DocumentosEquivalentesPrueba, FalloEnCadaEscrituraDejaLosArchivosIntactos) {
  ResultadoDocumentosEquivalentes r;
  // Runs the generation repeatedly with a write made to fail, comparing snapshots after the
  // failures, up to 20 steps. The return value says how many steps it took.
  const int paso = prueba::FallarCadaEscritura(
      {.foto = [this] { return Tomar(); }, .tope = 20},
      [&] {
        // Reset before each attempt so that the check after a failure shows that this attempt did
        // not mark the store for a rebuild.
        Almacen().AlmacenModificado = 0;
        r = GenerarDocumentosEquivalentes();
        return r.correcto;
      },
      [&](int) {
        // Only the lock's own lines reach the log outside the save.
        EXPECT_EQ(prueba::LeerBytes(Datos() + QStringLiteral("OBRA.LOG")).find("[GRABAR]"), std::string::npos);
        EXPECT_TRUE(r.error.contains(QStringLiteral("No queda espacio en el disco."))) << r.error.toStdString();
        EXPECT_EQ(Almacen().AlmacenModificado, 0);
      });
  // The journal, both document files and the log.
  EXPECT_GE(paso, 4);
  // Three entries are the yield of one complete run; anything left behind by a failed attempt
  // would raise the count.
  EXPECT_EQ(Leer(RutasAlmacen().RutaEntradas).size(), 3u);
}

// The documents wait unposted until the next rebuild takes them into the insumo's balance.
TEST_F(DocumentosEquivalentesPrueba, LaReconstruccionLosImputa) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  // Reads the file again at each call because the rebuild rewrites it. INS1 is the first record,
  // so the first RegInsumo::Largo bytes are enough.
  const auto entradas = [&] {
    std::string isu = LeerBytes(RutasAlmacen().RutaInsumos);
    return Valor(isu.substr(0, RegInsumo::Largo), d.Campo(RegInsumo::Entradas));
  };
  // A first rebuild settles the balance from the data already there; without it the final
  // difference could include more than the generated entry.
  ASSERT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
  const double antes = entradas();
  const std::string isu = LeerBytes(RutasAlmacen().RutaInsumos);
  ASSERT_TRUE(GenerarDocumentosEquivalentes().correcto);
  // Generating must leave the insumos file byte for byte as it was; the 465 appear only once the
  // second rebuild has run.
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaInsumos), isu);
  ASSERT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
  EXPECT_EQ(entradas(), antes + 465);
}

// The generated entry is valued as a save values it: the rebuild costs the exits at the
// budget price, charges the centres with it and leaves no value on the stock they emptied.
TEST_F(DocumentosEquivalentesPrueba, LaReconstruccionCuestaLasSalidasAlPrecioDelPresupuesto) {
  const TablaRutasAlmacen& ra = RutasAlmacen();
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);
  // One insumo at 14500 and two centres keep the sums checkable: 180 + 30 = 210 units, and 210 x
  // 14500 = 3045000.
  std::string ins1 = prueba::Insumo("INS1", "R1", "0");
  FijarCampo(ins1, di.Campo(RegInsumo::PrecioPresupuesto), "14500");
  ASSERT_TRUE(prueba::EscribirBytes(ra.RutaInsumos, ins1));
  // The earlier exits are cleared so that they neither draw on the stock nor charge the centres.
  ASSERT_TRUE(prueba::EscribirBytes(ra.RutaSalidas, ""));
  // Only the generated exits charge the centres here.
  ASSERT_TRUE(prueba::EscribirBytes(ra.RutaPagosGenerales, ""));
  ASSERT_TRUE(prueba::EscribirBytes(ra.RutaPagosMO, ""));
  ASSERT_TRUE(prueba::EscribirBytes(ra.RutaConsumoEquivalente, Ceq("INS1", "CEN1", "180") + Ceq("INS1", "CEN4", "30")));
  ASSERT_TRUE(prueba::EscribirBytes(RutaCentrosElegidos(), Vcn("CEN1", true) + Vcn("CEN4", true)));
  ASSERT_TRUE(GenerarDocumentosEquivalentes().correcto);
  const std::string entrada = LeerBytes(ra.RutaEntradas);
  // The size of exactly one record also proves that both consumption rows went into a single
  // entry.
  ASSERT_EQ(entrada.size(), size_t(RegDocumento::Largo));
  for (int k : {int(RegDocumento::Subtotal), int(RegDocumento::Total)})
    EXPECT_EQ(CampoDocumento(entrada, k), "3045000") << k;

  ASSERT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
  const std::string cen = LeerBytes(ra.RutaCentros);
  // Returns -1 for a code that is not in the file, so a missing centre cannot be mistaken for one
  // charged with 0.
  const auto ejecutado = [&](const std::string& codigo) {
    for (size_t p = 0; p + RegCentro::Largo <= cen.size(); p += RegCentro::Largo) {
      const std::string r = cen.substr(p, RegCentro::Largo);
      if (Texto(r, dc.Campo(RegCentro::Codigo)) == codigo) return Valor(r, dc.Campo(RegCentro::ValorEjecutado));
    }
    return -1.0;
  };
  // The entry's value is split by quantity: 180 x 14500 = 2610000 here and 30 x 14500 = 435000 for
  // CEN4, together the 3045000 of the exits.
  EXPECT_EQ(ejecutado("CEN1"), 2610000);
  EXPECT_EQ(ejecutado("CEN4"), 435000);
  const std::string isu = LeerBytes(ra.RutaInsumos).substr(0, RegInsumo::Largo);
  EXPECT_EQ(Valor(isu, di.Campo(RegInsumo::Saldo)), 0);
  EXPECT_EQ(Valor(isu, di.Campo(RegInsumo::ValorSalidas)), 3045000);
  // Checked apart from the quantity because a stock of 0 could still carry a value if the exits
  // were costed at another price than the entry.
  EXPECT_EQ(Valor(isu, di.Campo(RegInsumo::ValorSaldo)), 0);
}

// The dialog shows the choices, refuses in order before asking, asks before writing and
// reports the documents appended.
TEST_F(DocumentosEquivalentesPrueba, DialogoRechazaPreguntaYGenera) {
  const TablaRutasAlmacen& ra = RutasAlmacen();
  std::string pro = RegistroEnBlanco(RegProveedor::Largo), emp = RegistroEnBlanco(RegEmpleado::Largo);
  const DisenoRegistro& dp = Diseno(TipoRegistro::Proveedor);
  const DisenoRegistro& de = Diseno(TipoRegistro::Empleado);
  FijarCampo(pro, dp.Campo(RegProveedor::Codigo), "PROV1");
  FijarCampo(pro, dp.Campo(RegProveedor::Empresa), "CEMENTOS S.A. ");
  FijarCampo(emp, de.Campo(RegEmpleado::Codigo), "EMP1");
  FijarCampo(emp, de.Campo(RegEmpleado::Nombres), "JUAN");
  FijarCampo(emp, de.Campo(RegEmpleado::Apellidos), "P\xC9REZ");
  ASSERT_TRUE(prueba::EscribirBytes(ra.RutaProveedores, pro));
  ASSERT_TRUE(prueba::EscribirBytes(ra.RutaEmpleados, emp));
  // The indices are loaded after the supplier and employee files are written, since the dialog has
  // to find the new codes to show their names.
  CargarIndicesAlmacen(false);
  // An empty date makes the dialog put today's date into the shared values, not just into its
  // label.
  DocumentosEquivalentes().FechaDocumentosEquivalentes.clear();
  GenerarEquiv g;
  EXPECT_EQ(g.lblCentros()->text(), QStringLiteral("30 Centros elegidos"));
  EXPECT_EQ(g.lblProveedor()->text(), QStringLiteral("[PROV1] CEMENTOS S.A."));
  EXPECT_EQ(g.lblEmpleado()->text(), QStringLiteral("[EMP1] JUAN PÉREZ"));
  EXPECT_EQ(DocumentosEquivalentes().FechaDocumentosEquivalentes, FechaHoy());  // today when never chosen
  EXPECT_EQ(g.lblFecha()->text(), QString::fromStdString(FormatearFecha(FechaHoy(), "/")));
  g.show();
  prueba::CapturarPantalla(QStringLiteral("generar_equiv"));
  // A code no longer in its file leaves the label as it was.
  DocumentosEquivalentes().ProveedorEquivalente = "GONE";
  g.ActualizarDatos();
  EXPECT_EQ(g.lblProveedor()->text(), QStringLiteral("[PROV1] CEMENTOS S.A."));

  // Taken before the refusal and the answer No, so the one comparison below covers both.
  const Foto antes = Tomar();
  DocumentosEquivalentes().EmpleadoEquivalente.clear();
  g.Generar();
  // A single message means the refusal came in place of the question, not after it.
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, QStringLiteral("Debe elegir un Empleado para las Salidas de Almacén."));
  EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Generar Documentos"));
  DocumentosEquivalentes().EmpleadoEquivalente = "EMP1";
  const QString pregunta = QStringLiteral("En realidad desea generar nuevas Entradas y Salidas de almacén correspondientes "
                                          "a los Insumos y cantidades relacionadas en el informe, e imputadas a los "
                                          "Centros de Costos, Empleado y Proveedor indicados?");
  // The answer is tied to the full text of the question, so a change of wording in the dialog has
  // to be made here too.
  GuionUsuario::Responder(RespNo, pregunta);
  g.Generar();
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
  GuionUsuario::Responder(RespSi, pregunta);
  g.Generar();
  EXPECT_EQ(GuionUsuario::UltimoTexto(),
            QStringLiteral("Se generaron 3 Entrada(s) de Almacén y \n4 Salida(s) de Almacén."));
  EXPECT_EQ(Leer(ra.RutaEntradas).size(), 3u);
  // The entries take the supplier code from the shared values, not the one still shown in the
  // label.
  EXPECT_EQ(Leer(ra.RutaEntradas)[0].tercero, "GONE");
}

// The dialog keeps its content's size: there is nothing for the desktop to stretch, so it
// draws no resize strip under the buttons; a longer supplier name widens it rather than
// being cut.
TEST_F(DocumentosEquivalentesPrueba, DialogoDeTamanoFijoQueCreceConElNombre) {
  const TablaRutasAlmacen& ra = RutasAlmacen();
  const DisenoRegistro& dp = Diseno(TipoRegistro::Proveedor);
  std::string pro = RegistroEnBlanco(RegProveedor::Largo);
  FijarCampo(pro, dp.Campo(RegProveedor::Codigo), "PROV1");
  FijarCampo(pro, dp.Campo(RegProveedor::Empresa), "CEMENTOS");
  ASSERT_TRUE(prueba::EscribirBytes(ra.RutaProveedores, pro));
  CargarIndicesAlmacen(false);
  GenerarEquiv g;
  g.show();
  // Lets the pending layout and show events run, so that the sizes compared next are the settled
  // ones.
  QApplication::processEvents();
  // Equal minimum and maximum sizes are what makes the window fixed.
  EXPECT_EQ(g.minimumSize(), g.maximumSize());
  EXPECT_EQ(g.size(), g.minimumSize());
  const int ancho = g.width();
  FijarCampo(pro, dp.Campo(RegProveedor::Empresa), "CEMENTOS Y AGREGADOS DEL NORTE DE LA SABANA");
  // The name changes while the code, the position and the length of the record stay, so the
  // indices are not loaded again; ActualizarDatos has to read the name from the file.
  ASSERT_TRUE(prueba::EscribirBytes(ra.RutaProveedores, pro));
  g.ActualizarDatos();
  // The fixed size must be worked out again for the longer name and then locked at the new width,
  // as the next check confirms.
  EXPECT_GT(g.width(), ancho);
  EXPECT_EQ(g.minimumSize(), g.maximumSize());
  // A label at least as wide as its size hint shows the whole name; growth of the window alone
  // would not prove that.
  EXPECT_GE(g.lblProveedor()->width(), g.lblProveedor()->sizeHint().width());
  g.close();
}

}  // namespace
}  // namespace velmara
