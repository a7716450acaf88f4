// The movement extract and the special report: their work files built from small stores.
#include "reports/extracto_movimiento.h"

#include <QDir>

#include "kernel/archivos.h"
#include "kernel/indices_almacen.h"
#include "tests/documents/almacen_prueba.h"

namespace velmara::prueba {
namespace {

// One document to put on file: `tipo` chooses the file through RutaTipo, and `anulado` comes last
// with a default so that a row names it only when the document is voided.
struct Doc {
  char tipo;  // '1'..'6'
  std::string codigo, fecha;
  std::vector<Linea> lineas;
  std::string tercero;
  bool anulado = false;
};

// Each test fills the January 2024 store through Documentos, runs a build, and cuts the work file
// into records of 230 bytes to look at their fields.
class ExtractoMovimiento : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    CabeceraAlmacen().DesdeExtracto = QStringLiteral("20240101");
    CabeceraAlmacen().HastaExtracto = QStringLiteral("20240131");
  }
  // The array follows the numbering of the kinds, so '3' gives index 2, RutaIngresos. `tipo` must
  // lie between '1' and '6'; there is no check.
  static QString RutaTipo(char tipo) {
    const TablaRutasAlmacen& r = RutasAlmacen();
    const QString rutas[] = {r.RutaSolicitudes, r.RutaOrdenes, r.RutaIngresos,
                             r.RutaEntradas,    r.RutaSalidas, r.RutaTraslados};
    return rutas[tipo - '1'];
  }
  // Records are appended in the order of the list, not by date or number, so a test decides which
  // record number each document gets within its kind.
  void Documentos(const std::vector<Doc>& docs) {
    for (const Doc& d : docs) {
      std::string r = NuevoDocumento(d.codigo, d.fecha, d.lineas, "", d.tercero, d.anulado);
      // The reference is derived from the document's own number, "RS1" for "S1", so a check can
      // tell that it came from the right document.
      FijarCampo(r, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Referencia), "R" + d.codigo);
      Agregar(RutaTipo(d.tipo), RegDocumento::Largo, r);
    }
  }
  // An empty file gives no records. A tail shorter than `largo` is left out of the result, but the
  // remainder check below reports it.
  static std::vector<std::string> Registros(const QString& ruta, int largo) {
    const std::string b = LeerBytes(ruta);
    std::vector<std::string> v;
    for (size_t i = 0; i + size_t(largo) <= b.size(); i += size_t(largo)) v.push_back(b.substr(i, size_t(largo)));
    EXPECT_EQ(b.size() % size_t(largo), 0u);
    return v;
  }
  // `inicio` counts from 1, as the record layouts do, while an index such as r[i][229] counts from
  // 0. The padding is removed, so a blank field reads as "".
  static std::string F(const std::string& reg, int inicio, int largo) {
    return std::string(RecortarEspacios(LeerCampo(reg, {inicio, largo})));
  }
  // Document number and insumo of each record, "S1/I1".
  static std::vector<std::string> Lineas(const QString& ruta) {
    std::vector<std::string> v;
    for (const std::string& r : Registros(ruta, 230)) v.push_back(F(r, 1, 9) + "/" + F(r, 47, 9));
    return v;
  }
  // A failed build is reported with EXPECT, since ASSERT cannot be used in a function that returns
  // a value; the file is then read all the same.
  static std::string Extracto(bool construir = true) {
    QString error;
    if (construir) {
      EXPECT_TRUE(GenerarExtractoMovimiento(nullptr, &error)) << error.toStdString();
    }
    return LeerBytes(RutasAlmacen().RutaExtracto);
  }
};

// Which documents and lines come out, and in which order, as a table of stores.
TEST_F(ExtractoMovimiento, FusionPorFechaYClase) {
  // Both limits belong to the period: S2 and S3 fall on them and come out, S1 and S4 are a day
  // outside. Date goes before kind, so T1 of the 9th leads although its kind is the last; on the
  // 10th the kind decides, then the number, so S1 precedes S2 though filed after it. The third
  // store keeps only N1's second line.
  const struct Caso {
    const char* nombre;
    std::vector<Doc> docs;
    std::vector<std::string> esperado;
  } casos[] = {
      {"ambos limites",
       {{'1', "S1", "20231231", {{"I1", "1", "0"}}},
        {'1', "S2", "20240101", {{"I1", "1", "0"}}},
        {'1', "S3", "20240131", {{"I2", "1", "0"}}},
        {'1', "S4", "20240201", {{"I1", "1", "0"}}}},
       {"S2/I1", "S3/I2"}},
      {"misma fecha: clase y numero",
       {{'5', "X1", "20240110", {{"I1", "1", "5", "C1"}}},
        {'1', "S2", "20240110", {{"I1", "1", "0"}}},
        {'4', "E1", "20240110", {{"I1", "1", "5"}}},
        {'1', "S1", "20240110", {{"I1", "1", "0"}}},
        {'2', "O1", "20240110", {{"I1", "1", "5"}}},
        {'6', "T1", "20240109", {{"I1", "1", "5"}}}},
       {"T1/I1", "S1/I1", "S2/I1", "O1/I1", "E1/I1", "X1/I1"}},
      {"fecha en blanco, anulado y lineas sin insumo",
       {{'1', "S1", "", {{"I1", "1", "0"}}},
        {'2', "O1", "20240105", {{"I1", "1", "5"}}, "", true},
        {'3', "N1", "20240105", {{"", "1", "5"}, {"I3", "2", "5"}}}},
       {"N1/I3"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // All the cases share one store, so the documents of the case before must go or they would
    // come out in this one too.
    for (char t = '1'; t <= '6'; ++t) QFile::remove(RutaTipo(t));
    Documentos(c.docs);
    Extracto();
    EXPECT_EQ(Lineas(RutasAlmacen().RutaExtracto), c.esperado);
  }
}

// The fields of each kind: counterpart, account, net values, front or store.
TEST_F(ExtractoMovimiento, CamposPorClase) {
  std::string cen = NuevoCentro("C1");
  FijarCampo(cen, Diseno(TipoRegistro::Centro).Campo(RegCentro::CuentaSalida), "CS01");
  Agregar(RutasAlmacen().RutaCentros, RegCentro::Largo, cen);
  std::string pro = NuevoProveedor("P1");
  FijarCampo(pro, Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::CuentaEntrada), "CE01");
  Agregar(RutasAlmacen().RutaProveedores, RegProveedor::Largo, pro);
  // Loaded once both records are on file, so that the indexes cover C1 and P1. C9 is left without
  // a record on purpose.
  CargarIndicesAlmacen(false);
  Documentos({{'1', "S1", "20240102", {{"I1", "3", "100"}}, "EMP1"},
              {'2', "O1", "20240103", {{"I1", "2", "100", "10%", "19%"}}, "P1"},
              {'3', "N1", "20240104", {{"I1", "3", "1/3"}}, "EMP1"},
              {'5', "X1", "20240105", {{"I1", "3", "10", "C1"}, {"I2", "0", "10", "C9"}}, "EMP1"}});
  std::string ing = LeerBytes(RutasAlmacen().RutaIngresos);
  // The name has exactly the 11 characters it replaces, so the record keeps its length. The file
  // holds only N1, so an offset from the start of the file is also one within its record.
  ing.replace(size_t(147), 11, "ALMACEN SUR");
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaIngresos, ing));
  Extracto();
  const std::vector<std::string> r = Registros(RutasAlmacen().RutaExtracto, 230);
  // Four documents give five records because X1 has two lines. The loop below indexes `esperado`
  // by record, so the count has to be settled first.
  ASSERT_EQ(r.size(), 5u);
  // O1: 100 less 10% is 90, plus 19% is 107.1, and two of them 214.2. N1: 1/3 is rounded to 0.33
  // before multiplying by 3, hence 0.99 and not 1. S1, a request, has no values. X1 shows its
  // line's centre instead of EMP1; its second line has quantity 0, so even the unit value is 0,
  // and C9 gives no account.
  const struct {
    const char *tercero, *tipo, *unitario, *neto, *frente, *cuenta;
  } esperado[] = {
      {"EMP1", "1", "0", "0", "", ""},
      {"P1", "2", "107.1", "214.2", "", "CE01"},
      {"EMP1", "3", "0.33", "0.99", "ALMACEN SUR", ""},
      {"C1", "5", "10", "30", "", "CS01"},
      {"C9", "5", "0", "0", "", ""},
  };
  for (size_t i = 0; i < r.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(F(r[i], 21, 9), esperado[i].tercero);
    EXPECT_EQ(F(r[i], 41, 1), esperado[i].tipo);
    EXPECT_EQ(F(r[i], 79, 12), esperado[i].unitario);
    EXPECT_EQ(F(r[i], 91, 12), esperado[i].neto);
    EXPECT_EQ(F(r[i], 114, 100), esperado[i].frente);
    EXPECT_EQ(F(r[i], 214, 9), esperado[i].cuenta);
    EXPECT_EQ(F(r[i], 11, 9), "R" + F(r[i], 1, 9));
    EXPECT_EQ(r[i][229], '\n');
  }
  // The request still carries its quantity and its price as typed; only the unit and net values
  // come out as 0.
  EXPECT_EQ(F(r[0], 57, 10), "3");
  EXPECT_EQ(F(r[0], 67, 12), "100");
}

// The store's files are read, never sorted, created or written; the indexes stay valid.
TEST_F(ExtractoMovimiento, ArchivosDelAlmacenIntactos) {
  {
    // With no document files at all the build succeeds and leaves an empty work file, and looking
    // for the missing files must not create them.
    QString error;
    ASSERT_TRUE(GenerarExtractoMovimiento(nullptr, &error));
    EXPECT_TRUE(QFileInfo::exists(RutasAlmacen().RutaExtracto));
    EXPECT_TRUE(LeerBytes(RutasAlmacen().RutaExtracto).empty());
    for (char t = '1'; t <= '6'; ++t) EXPECT_FALSE(QFileInfo::exists(RutaTipo(t)));
    ASSERT_TRUE(GenerarInformeEspecial(nullptr, &error));
    EXPECT_TRUE(LeerBytes(RutasAlmacen().RutaInformeEspecial).empty());
    for (char t = '1'; t <= '6'; ++t) EXPECT_FALSE(QFileInfo::exists(RutaTipo(t)));
  }
  // Filed out of order on purpose: E9 is first in its file but last by date, and X2 stands before
  // X1, so a build that sorted the files in place would change their bytes.
  Documentos({{'4', "E9", "20240120", {{"I1", "1", "5"}}},
              {'4', "E1", "20240102", {{"I2", "1", "5"}}},
              {'4', "e5", "20240102", {{"I3", "1", "5"}}},
              {'5', "X2", "20240103", {{"I1", "1", "5", "C1"}}},
              {'5', "X1", "20240103", {{"I1", "1", "5", "C1"}}}});
  CargarIndicesAlmacen(false);
  const QDir datos(Datos());
  // The work files, which the builds do write, are left out by their endings. Since names are
  // compared along with contents, a file added or removed also shows.
  auto foto = [&] {
    std::map<QString, std::string> m;
    for (const QString& n : datos.entryList(QDir::Files))
      if (!n.endsWith(QStringLiteral(".EXT")) && !n.endsWith(QStringLiteral(".ALA"))) m[n] = LeerBytes(Datos() + n);
    return m;
  };
  const auto antes = foto();
  const NumeroRegistro e9 = IndiceBuscarCodigo(IndicesAlmacen().IndiceEntradas, "E9");
  Extracto();
  QString error;
  ASSERT_TRUE(GenerarInformeEspecial(nullptr, &error));
  EXPECT_EQ(foto(), antes);
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceEntradas, "E9"), e9);
  // E9 was the first entry appended, so its record number is 1 as long as the file keeps its
  // order.
  EXPECT_EQ(e9, 1);
  // Same date: numbers compared without regard to case.
  EXPECT_EQ(Lineas(RutasAlmacen().RutaExtracto),
            (std::vector<std::string>{"E1/I2", "e5/I3", "X1/I1", "X2/I1", "E9/I1"}));
}

// A build that cannot write its work file leaves the old one whole, whichever write fails.
TEST_F(ExtractoMovimiento, FalloDeEscrituraDejaElAnterior) {
  std::vector<Doc> docs;
  // Kinds rotate through all six and days run from 02 up to 28 and round to 01: i = 8 gives "09",
  // i = 9 gives "10", i = 28 gives "01". Every date falls within the period.
  for (int i = 1; i <= 40; ++i)
    docs.push_back({char('1' + i % 6), "D" + std::to_string(i), "202401" + std::string(i % 28 < 9 ? "0" : "") +
                                                                   std::to_string(i % 28 + 1),
                    {{"I1", "1", "5"}, {"I2", "2", "5"}}});
  Documentos(docs);
  QString error;
  ASSERT_TRUE(GenerarExtractoMovimiento(nullptr, &error));
  ASSERT_TRUE(GenerarInformeEspecial(nullptr, &error));
  const std::string extracto = LeerBytes(RutasAlmacen().RutaExtracto);
  const std::string especial = LeerBytes(RutasAlmacen().RutaInformeEspecial);
  // 40 documents of two lines each make 80 records, so none was dropped.
  ASSERT_EQ(extracto.size(), size_t(80 * 230));
  // Contents that no build produces, so a file touched even in part is told from the old one.
  const std::string viejo(230 * 3, 'V');
  for (const QString& ruta : {RutasAlmacen().RutaExtracto, RutasAlmacen().RutaInformeEspecial}) {
    const bool esExtracto = ruta == RutasAlmacen().RutaExtracto;
    const size_t largo = (esExtracto ? extracto : especial).size();
    ASSERT_TRUE(EscribirBytes(ruta, viejo));
    const QStringList archivos = QDir(Datos()).entryList(QDir::Files);
    // The limit grows by seven records at a time, which makes the write fail at the very start,
    // midway and near the end. It stays below `largo`, since at that size the file would fit.
    for (rlim_t limite = 0; limite < largo; limite += 230 * 7) {
      SCOPED_TRACE(limite);
      // Cleared on each pass, so that a message from the pass before cannot satisfy the check
      // below.
      error.clear();
      const bool hecho = ConDiscoLleno(limite, [&] {
        return esExtracto ? GenerarExtractoMovimiento(nullptr, &error) : GenerarInformeEspecial(nullptr, &error);
      });
      EXPECT_FALSE(hecho);
      EXPECT_FALSE(error.isEmpty());
      EXPECT_EQ(LeerBytes(ruta), viejo);
      // The list of names is the same as before, so a failed build leaves no partial file behind.
      EXPECT_EQ(QDir(Datos()).entryList(QDir::Files), archivos);
    }
    // Whole, the same request writes it again.
    ASSERT_TRUE(esExtracto ? GenerarExtractoMovimiento(nullptr, &error) : GenerarInformeEspecial(nullptr, &error));
    EXPECT_EQ(LeerBytes(ruta), esExtracto ? extracto : especial);
  }
}

// The special report: four kinds, its own fields, the quantity that fits six characters.
TEST_F(ExtractoMovimiento, InformeEspecial) {
  Documentos({{'1', "S1", "20240105", {{"I1", "1", "0"}}},
              {'2', "O1", "20240105", {{"I1", "1", "5"}}},
              {'6', "T1", "20240105", {{"I1", "1234567", "5"}}, "EMP1"},
              {'3', "N1", "20240105", {{"I1", "12.3456789", "3/4"}}, "EMP1"},
              {'5', "X1", "20240104", {{"I2", "2", "7", "C1"}}, "EMP2"}});
  // X1 is the only document in this file, so fields set from the start of the bytes fall in its
  // record.
  std::string sda = LeerBytes(RutasAlmacen().RutaSalidas);
  FijarCampo(sda, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Subtipo), "AID");
  FijarCampo(sda, Diseno(TipoRegistro::Documento).Campo(RegDocumento::CuentaPuc), "PUC1");
  FijarByte(sda, Diseno(TipoRegistro::Documento).Inicio(RegDocumento::TipoIva), 'B');
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaSalidas, sda));
  QString error;
  ASSERT_TRUE(GenerarInformeEspecial(nullptr, &error));
  const std::vector<std::string> r = Registros(RutasAlmacen().RutaInformeEspecial, 230);
  // S1 and O1 are within the period but their kinds are not in this report. X1 comes first by its
  // date, then N1 and T1 by kind.
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(F(r[0], 1, 9), "X1");
  EXPECT_EQ(F(r[0], 21, 9), "EMP2");
  EXPECT_EQ(F(r[0], 42, 5), "AID");
  EXPECT_EQ(F(r[0], 57, 6), "2");
  EXPECT_EQ(F(r[0], 63, 12), "7");
  EXPECT_EQ(F(r[0], 75, 9), "PUC1");
  EXPECT_EQ(F(r[0], 85, 1), "B");
  // The line end is the 119th byte here, not the last; the rest of the 230 is blank.
  EXPECT_EQ(r[0][118], '\n');
  EXPECT_EQ(r[0].find_first_not_of(' ', 119), std::string::npos);
  EXPECT_EQ(F(r[1], 1, 9), "N1");
  EXPECT_EQ(F(r[1], 57, 6), "12.346");
  EXPECT_EQ(F(r[1], 63, 12), "0.75");
  EXPECT_EQ(F(r[2], 1, 9), "T1");
  EXPECT_EQ(F(r[2], 57, 6), "******");
}

TEST(CantidadInformeEspecial, SeisCaracteresSinCortarCifras) {
  // Decimals are rounded to whatever room is left: 12.3456789 gives 12.346, and -12345.6 gives
  // -12346 because the sign takes a place. The zero before the point is dropped. A whole part that
  // does not fit becomes asterisks instead of a shortened number, an empty text counts as 0, and a
  // fraction is worked out first.
  const struct {
    const char *texto, *esperado;
  } casos[] = {{"1234567", "******"}, {"123456", "123456"}, {"12.3456789", "12.346"}, {"0.5", ".5"},
               {"5", "5"},             {"", "0"},             {"-12345.6", "-12346"}, {"3/4", ".75"}};
  for (const auto& c : casos) EXPECT_EQ(CantidadInformeEspecial(c.texto), c.esperado) << c.texto;
}

}  // namespace
}  // namespace velmara::prueba
