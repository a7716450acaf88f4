// Document lines as typed values, and the bytes of a file as the rebuild holds them.
#include "documents/registros_documento.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <utility>

#include "documents/reconstruccion.h"
#include "kernel/bytes_archivo.h"
#include "tests/documents/almacen_prueba.h"

namespace velmara::prueba {
namespace {

TEST(RenglonesDocumento, EscribirYLeerCadaCampoEnSuLugar) {
  std::string r = RegistroEnBlanco(RegDocumento::Largo);
  FijarRenglonDocumento(r, 2, {"A1", "12.5", "300", "CENTRO12345X", "19%"});
  FijarRenglonDocumento(r, 29, {"Z9", "1", "", "", ""});
  FijarCampoDocumento(r, RegDocumento::Fecha, "20240105");
  const RenglonDocumento l = LeerRenglonDocumento(r, 2);
  EXPECT_EQ(l.Insumo, "A1");
  EXPECT_EQ(l.Cantidad, "12.5");
  EXPECT_EQ(l.ValorUnitario, "300");
  EXPECT_EQ(l.Cuarto, "CENTRO12345X");
  EXPECT_EQ(l.Impuesto, "19%");
  EXPECT_EQ(CampoDocumento(r, RegDocumento::Fecha), "20240105");
  // Line 2 starts at byte 900; one blank follows the code.
  EXPECT_EQ(r.substr(899, 12), "A1        12");
  EXPECT_TRUE(LeerRenglonDocumento(r, 1).Vacio());
  EXPECT_TRUE(LeerRenglonDocumento(r, 30).Vacio());
  EXPECT_EQ(CampoDocumento(r, RegDocumento::PrimerCampoRenglon), "");  // a line field is not a header field

  RenglonesImputables renglones;
  ASSERT_EQ(LeerRenglonesImputables(r, renglones), 2);
  EXPECT_EQ(renglones[0].renglon, 2);
  EXPECT_EQ(renglones[0].codigo, "A1");
  EXPECT_EQ(renglones[0].cantidad, 12.5);
  EXPECT_EQ(renglones[0].valorUnitario, 300);
  EXPECT_EQ(renglones[0].cuarto, "CENTRO12345X");
  EXPECT_EQ(renglones[0].centro, "CENTRO123");  // a centre code is 9 characters
  EXPECT_EQ(renglones[0].quinto, "19%");
  EXPECT_EQ(renglones[1].renglon, 29);
  EXPECT_EQ(renglones[1].valorUnitario, 0);
}

TEST(RenglonesDocumento, BlanquearCoberturaDejaLoDemas) {
  std::string r = NuevoDocumento("S1", "20240101", {{"A1", "10", "5", "", ""}});
  const std::string antes = r;
  FijarCampo(r, RegDocumento::CampoCubierta(1), "7");
  FijarCampo(r, RegDocumento::CampoCubierta(29), "3");
  FijarByte(r, Diseno(TipoRegistro::Documento).Inicio(RegDocumento::Cumplido), 'X');
  BlanquearCobertura(r);
  EXPECT_EQ(r, antes);
}

class BytesArchivoPrueba : public EntornoPrueba {};

// Writes into the bytes never reach the file; only a write that changes a byte counts
// as a change. The same whether the file is mapped or read into memory of its own.
TEST_F(BytesArchivoPrueba, CambiosSoloEnMemoriaYSoloSiDifieren) {
  const QString ruta = Datos() + QStringLiteral("ARCHIVO.DAT");
  const std::string original = "ABCDEFGHIJ0123456789";
  EscribirBytes(ruta, original);
  for (const bool propio : {false, true}) {
    SCOPED_TRACE(propio ? "own memory" : "mapped");
    BytesArchivo b;
    ASSERT_TRUE(b.Cargar(ruta, propio));
    EXPECT_EQ(b.Vista(), original);
    EXPECT_TRUE(b.SinCambios());
    b.Reemplazar(2, "CDE");  // the same bytes
    b.Blanquear(20, 5);      // past the end: nothing
    EXPECT_TRUE(b.SinCambios());
    b.Reemplazar(18, "XYZ");  // cut at the end
    EXPECT_FALSE(b.SinCambios());
    EXPECT_EQ(b.Vista(), "ABCDEFGHIJ01234567XY");
    EXPECT_EQ(LeerBytes(ruta), original);

    BytesArchivo c;
    ASSERT_TRUE(c.Cargar(ruta, propio));
    c.Blanquear(0, 3);
    EXPECT_EQ(c.Vista().substr(0, 4), "   D");
    EXPECT_FALSE(c.SinCambios());
    c.Agregar("!!");
    c.Recortar(21);
    EXPECT_EQ(c.Vista(), "   DEFGHIJ0123456789!");

    BytesArchivo d;
    ASSERT_TRUE(d.Cargar(ruta, propio));
    d.Escribible()[0] = 'A';  // unwatched: counts as changed, whatever it wrote
    EXPECT_FALSE(d.SinCambios());
    EXPECT_EQ(LeerBytes(ruta), original);

    BytesArchivo vacio;
    const QString rutaVacia = Datos() + QStringLiteral("VACIO.DAT");
    EscribirBytes(rutaVacia, "");
    ASSERT_TRUE(vacio.Cargar(rutaVacia, propio));
    EXPECT_TRUE(vacio.empty());
    EXPECT_TRUE(vacio.SinCambios());
    EXPECT_FALSE(BytesArchivo().Cargar(Datos() + QStringLiteral("NO_EXISTE.DAT"), propio));
  }
}

// A file of several megabytes read into memory of its own (large pages) holds every byte,
// the last one included, and a write near its end stays in memory.
TEST_F(BytesArchivoPrueba, ArchivoGrandeEnMemoriaPropia) {
  const QString ruta = Datos() + QStringLiteral("GRANDE.DAT");
  std::string original(size_t(5) << 20, ' ');
  for (size_t i = 0; i < original.size(); ++i) original[i] = char('A' + (i * 7 + i / 4093) % 26);
  EscribirBytes(ruta, original);
  BytesArchivo b;
  ASSERT_TRUE(b.Cargar(ruta, true));
  ASSERT_EQ(b.size(), original.size());
  EXPECT_TRUE(b.Vista() == original);
  EXPECT_TRUE(b.SinCambios());
  b.Reemplazar(original.size() - 1, "!");
  EXPECT_FALSE(b.SinCambios());
  EXPECT_EQ(b.Vista().back(), '!');
  EXPECT_TRUE(LeerBytes(ruta) == original);
}

// Room reserved holds the appends that fill it where they are, touched beforehand or not;
// a mapped file has no room of its own to reserve and is left as it is.
TEST_F(BytesArchivoPrueba, ReservarGuardaLugarSinMoverNada) {
  for (const bool presente : {false, true}) {
    SCOPED_TRACE(presente ? "written beforehand" : "reserved only");
    BytesArchivo b;
    b.Asignar("ABC");
    const size_t bytes = size_t(3) << 20;
    if (presente) b.ReservarPresente(bytes);
    else b.Reservar(bytes);
    EXPECT_EQ(b.Vista(), "ABC");
    const char* antes = b.data();
    const std::string bloque(4096, 'x');
    while (b.size() + bloque.size() <= bytes) b.Agregar(bloque);
    EXPECT_EQ(b.data(), antes);
    EXPECT_EQ(b.Vista().substr(0, 4), "ABCx");
    EXPECT_EQ(b.Vista().back(), 'x');
  }
  const QString ruta = Datos() + QStringLiteral("MAPA.DAT");
  ASSERT_TRUE(EscribirBytes(ruta, "0123456789"));
  BytesArchivo m;
  ASSERT_TRUE(m.Cargar(ruta));
  m.Reservar(1 << 20);
  m.ReservarPresente(1 << 20);
  EXPECT_EQ(m.Vista(), "0123456789");
  EXPECT_TRUE(m.SinCambios());
}

// A record of the length given, its code at byte 1 and its date at byte 31.
std::string RegistroOrden(size_t largo, std::string_view codigo, std::string_view fecha, char relleno) {
  std::string r(largo, ' ');
  r.replace(0, codigo.size(), codigo);
  r.replace(30, fecha.size(), fecha);
  if (largo > 60) r[largo - 1] = relleno;  // tells records of equal keys apart
  return r;
}

// The records end up by date, then code, letter case ignored, those of equal keys in the
// order of the file; blank records and a partial tail leave; a file in order and without
// them keeps its bytes where they are, uncopied. Large files are copied in slices side by
// side: the result is the same.
TEST_F(BytesArchivoPrueba, OrdenarPorFechaYCodigo) {
  struct Caso {
    const char* nombre;
    size_t largo;
    std::vector<std::string> registros;  // "" a blank record
    std::string cola;                    // a partial record at the end
    std::vector<int> orden;              // indexes into registros, in the order expected
    bool sinCopia;
  };
  const size_t D = RegDocumento::Largo, P = RegPago::Largo;
  const std::vector<Caso> casos = {
      {"dates then codes, case ignored, ties in file order, blanks out", D,
       {RegistroOrden(D, "B", "20240102", '1'), RegistroOrden(D, "a", "20240102", '2'), "",
        RegistroOrden(D, "A", "20240102", '3'), RegistroOrden(D, "Z", "20231231", '4'),
        RegistroOrden(D, "a", "20240102", '5')},
       "",
       {4, 1, 3, 5, 0},
       false},
      {"a partial tail leaves", P,
       {RegistroOrden(P, "P2", "20240301", '1'), RegistroOrden(P, "P1", "20240201", '2')},
       "P3 ",
       {1, 0},
       false},
      {"in order: kept where it is", D,
       {RegistroOrden(D, "A", "20240101", '1'), RegistroOrden(D, "a", "20240101", '2'),
        RegistroOrden(D, "B", "20240101", '3'), RegistroOrden(D, "A", "20240102", '4')},
       "",
       {0, 1, 2, 3},
       true},
      {"in order but for a blank record", D,
       {RegistroOrden(D, "A", "20240101", '1'), "", RegistroOrden(D, "B", "20240101", '3')},
       "",
       {0, 2},
       false},
      {"only blank records", D, {"", ""}, "", {}, false},
  };
  const QString ruta = Datos() + QStringLiteral("ORDEN.DAT");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    std::string archivo;
    for (const std::string& r : c.registros) archivo += r.empty() ? std::string(c.largo, ' ') : r;
    archivo += c.cola;
    std::string esperado;
    for (int i : c.orden) esperado += c.registros[size_t(i)];
    for (const bool propio : {false, true}) {
      SCOPED_TRACE(propio ? "own memory" : "mapped");
      ASSERT_TRUE(EscribirBytes(ruta, archivo));
      BytesArchivo b;
      ASSERT_TRUE(b.Cargar(ruta, propio));
      const char* antes = b.data();
      OrdenarPorFechaImagen(b, int(c.largo));
      EXPECT_TRUE(b.Vista() == esperado);
      EXPECT_EQ(b.SinCambios(), c.sinCopia);
      if (c.sinCopia) EXPECT_EQ(b.data(), antes);
      EXPECT_TRUE(LeerBytes(ruta) == archivo);
    }
  }

  // Thousands of records of few dates and codes (many equal keys), some blank: what a
  // stable sort of the keys gives.
  std::mt19937 rng(7);
  std::vector<std::string> registros;
  std::string archivo;
  for (int i = 0; i < 9000; ++i) {
    std::string r;
    if (rng() % 50 == 0) {
      r = std::string(D, ' ');
    } else {
      std::string codigo = "C" + std::to_string(rng() % 40);
      if (rng() % 2) codigo[0] = 'c';
      r = RegistroOrden(D, codigo, "202401" + std::to_string(10 + rng() % 20), ' ');
      r.replace(D - 8, 6, std::to_string(100000 + i));
    }
    archivo += r;
    registros.push_back(r);
  }
  std::vector<std::pair<std::string, size_t>> claves;  // date and code in capitals, record
  for (size_t i = 0; i < registros.size(); ++i) {
    if (registros[i].find_first_not_of(' ') == std::string::npos) continue;
    std::string k = registros[i].substr(30, 10) + registros[i].substr(0, 9);
    for (char& ch : k) ch = char(std::toupper((unsigned char)ch));
    claves.emplace_back(std::move(k), i);
  }
  std::stable_sort(claves.begin(), claves.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string esperado;
  for (const auto& c : claves) esperado += registros[c.second];
  ASSERT_TRUE(EscribirBytes(ruta, archivo));
  BytesArchivo b;
  ASSERT_TRUE(b.Cargar(ruta));
  OrdenarPorFechaImagen(b, int(D));
  EXPECT_TRUE(b.Vista() == esperado);
  EXPECT_TRUE(LeerBytes(ruta) == archivo);
}

}  // namespace
}  // namespace velmara::prueba
