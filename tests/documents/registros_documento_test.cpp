// Document lines as typed values, and the bytes of a file as the rebuild holds them.
#include "documents/registros_documento.h"

#include <sys/stat.h>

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

}  // namespace
}  // namespace velmara::prueba
