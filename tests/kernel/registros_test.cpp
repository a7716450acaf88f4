// Record layouts and the record reader/writer on real files.
#include <QDir>
#include <QFile>
#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "kernel/disenos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/tabla_registros.h"
#include "kernel/transaccion.h"
#include "platform/cp1252.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

using prueba::EscribirBytes;
using prueba::LeerBytes;

TEST(DisenosRegistros, TablasDeDocumentosContratosYPagos) {
  DefinirEstructurasRegistros();
  const DisenoRegistro& doc = Diseno(TipoRegistro::Documento);
  EXPECT_EQ(doc.NumeroCampos(), 168);
  EXPECT_EQ(doc.Inicio(24), 800);
  EXPECT_EQ(doc.LargoCampo(24), 9);
  EXPECT_EQ(doc.Inicio(168), 3644);
  EXPECT_EQ(doc.LargoCampo(168), 12);
  // Line fields at offsets 0, 10, 20, 32, 44 of the line.
  const int offs[] = {0, 10, 20, 32, 44};
  for (int f = 1; f <= 5; ++f) EXPECT_EQ(doc.CampoRenglon(3, f).inicio, 1000 + offs[f - 1]) << f;

  const DisenoRegistro& con = Diseno(TipoRegistro::Contrato);
  EXPECT_EQ(con.NumeroCampos(), 515);
  EXPECT_EQ(con.Inicio(515), 13902);
  EXPECT_EQ(con.LargoCampo(515), 12);
  const DisenoRegistro& pag = Diseno(TipoRegistro::Pago);
  EXPECT_EQ(pag.NumeroCampos(), 509);
  EXPECT_EQ(pag.Inicio(30), 1050);
  EXPECT_EQ(pag.LargoCampo(30), 9);
  EXPECT_EQ(pag.Inicio(509), 13902);
  EXPECT_EQ(AnchoCamposPago(509), 12);
  const int offc[] = {0, 10, 100, 110, 122};
  for (int f = 1; f <= 5; ++f) EXPECT_EQ(con.CampoRenglon(2, f).inicio, 1184 + offc[f - 1]) << f;
  // Outside the table reads as an empty field.
  EXPECT_EQ(con.Campo(516).largo, 0);
  EXPECT_EQ(doc.CampoRenglon(30, 1).largo, 0);
  EXPECT_EQ(doc.CampoRenglon(1, 6).largo, 0);
}

TEST(DisenosRegistros, CamposMaestrosYOrdenPredeterminado) {
  EXPECT_EQ(InicioCamposInsumo(RegInsumo::Factor), 312);  // not in position order
  EXPECT_EQ(Diseno(TipoRegistro::Insumo).NumeroCampos(), 29);
  // Default-order fields stay clear of Observaciones, the touched flag and the marks.
  EXPECT_EQ(InicioCamposInsumo(29), 390);
  EXPECT_EQ(LargoCamposInsumo(29), 9);
  EXPECT_EQ(InicioCamposProveedor(14), 431);
  EXPECT_EQ(AnchoCamposProveedor(14), 4);
  EXPECT_EQ(InicioCamposCuentaSalida(RegCuentaSalida::OrdenPredeterminado), 112);
  EXPECT_EQ(LargoCamposCuentaSalida(RegCuentaSalida::OrdenPredeterminado), 4);
  EXPECT_EQ(InicioCamposEmpleado(15), 277);
  EXPECT_EQ(InicioCamposCentro(13), 202);
  EXPECT_EQ(InicioCamposCuentaEntrada(3), 102);
  EXPECT_EQ(AnchoCamposPuc(2), 100);
}

// No two fields of a record overlap, and none covers the mark, the in-use bytes or the
// other single-byte flags that the program keeps outside the tables.
TEST(DisenosRegistros, NingunCampoSeSolapaNiPisaMarcas) {
  struct Caso {
    TipoRegistro tipo;
    int largo;
    std::vector<int> bytesLibres;
  };
  const Caso casos[] = {
      {TipoRegistro::Insumo, 400, {337, 399, 400}},
      {TipoRegistro::Empleado, 400, {398, 399, 400}},
      {TipoRegistro::Proveedor, 500, {497, 498, 499, 500}},
      {TipoRegistro::Centro, 300, {298, 299, 300}},
      {TipoRegistro::CuentaEntrada, 150, {150}},
      {TipoRegistro::CuentaSalida, 160, {158, 160}},
      {TipoRegistro::Cotizacion, 180, {180}},
      {TipoRegistro::CuentaPuc, 120, {120}},
      {TipoRegistro::Documento, 3900, {762, 763, 764, 766, 3898, 3899, 3900}},
      {TipoRegistro::Contrato, 14014, {13915, 14011, 14012, 14013, 14014}},
      {TipoRegistro::Pago, 14014, {1014, 14014}},
      {TipoRegistro::Imputacion, 100, {100}},
  };
  for (const Caso& c : casos) {
    const DisenoRegistro& d = Diseno(c.tipo);
    EXPECT_EQ(d.Largo, c.largo);
    std::vector<int> uso(size_t(c.largo) + 1, 0);
    for (int k = 1; k <= d.NumeroCampos(); ++k) {
      const CampoRegistro f = d.Campo(k);
      ASSERT_GE(f.inicio, 1);
      ASSERT_LE(f.inicio + f.largo - 1, c.largo) << int(c.tipo) << " campo " << k;
      for (int p = f.inicio; p < f.inicio + f.largo; ++p) {
        EXPECT_EQ(uso[size_t(p)], 0) << int(c.tipo) << " byte " << p << " campos " << uso[size_t(p)] << " y " << k;
        uso[size_t(p)] = k;
      }
    }
    for (int b : c.bytesLibres) EXPECT_EQ(uso[size_t(b)], 0) << int(c.tipo) << " byte " << b;
  }
}

TEST(DisenosRegistros, DisenoPorExtension) {
  EXPECT_EQ(DisenoDeExtension("isu"), &Diseno(TipoRegistro::Insumo));
  EXPECT_EQ(DisenoDeExtension(".MOV"), &Diseno(TipoRegistro::Insumo));
  EXPECT_EQ(DisenoDeExtension("Pli"), &Diseno(TipoRegistro::Documento));
  EXPECT_EQ(DisenoDeExtension("PLO"), &Diseno(TipoRegistro::Contrato));
  EXPECT_EQ(DisenoDeExtension("PMO"), &Diseno(TipoRegistro::Pago));
  EXPECT_EQ(DisenoDeExtension("CE"), &Diseno(TipoRegistro::CuentaEntrada));
  EXPECT_EQ(DisenoDeExtension("CAO"), nullptr);
  EXPECT_EQ(DisenoDeExtension("C"), nullptr);
  EXPECT_EQ(DisenoDeExtension(nullptr), nullptr);
}

TEST(CamposRegistro, LeerYFijarSinSalirDelRegistro) {
  std::string reg = RegistroEnBlanco(20);
  FijarCampo(reg, {1, 9}, "ABC");
  FijarCampo(reg, {11, 5}, "0123456789");  // cut to the width
  EXPECT_EQ(reg, std::string("ABC       01234     "));
  EXPECT_EQ(LeerCampo(reg, {1, 9}), "ABC      ");
  EXPECT_EQ(LeerCampoRecortado(reg, {1, 9}), "ABC");
  EXPECT_EQ(CodigoRegistro(reg), "ABC      ");
  // A field reaching past the end gives what is there; one beyond gives nothing.
  EXPECT_EQ(LeerCampo(reg, {18, 10}), "   ");
  EXPECT_EQ(LeerCampo(reg, {21, 5}), "");
  EXPECT_EQ(LeerCampo(reg, {0, 5}), "");
  FijarCampo(reg, {18, 10}, "XYZW");  // only 3 bytes are inside
  EXPECT_EQ(reg.size(), 20u);
  EXPECT_EQ(reg.substr(17), "XYZ");
  FijarCampo(reg, {25, 3}, "Q");
  FijarCampo(reg, {-3, 3}, "Q");
  FijarByte(reg, 21, 'M');
  FijarByte(reg, 0, 'M');
  EXPECT_EQ(reg.size(), 20u);
  EXPECT_EQ(LeerByte(reg, 21), ' ');
  FijarByte(reg, 20, 'M');
  EXPECT_EQ(MarcaRegistro(reg), 'M');
  // An empty value, even one with no buffer behind it, blanks the field.
  FijarCampo(reg, {1, 9}, std::string_view{});
  EXPECT_EQ(LeerCampo(reg, {1, 9}), "         ");
}

class ArchivoRegistrosPrueba : public prueba::EntornoPrueba {
 protected:
  // A small insumo file of n records, each with its code, a description with an
  // accented letter and its mark.
  std::string ArmarInsumos(const QString& ruta, int n) {
    ArchivoRegistros f;
    EXPECT_TRUE(f.Abrir(ruta, RegInsumo::Largo, ArchivoRegistros::Crear)) << f.UltimoError().toStdString();
    std::string todo;
    const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
    for (int i = 1; i <= n; ++i) {
      std::string reg = RegistroEnBlanco(RegInsumo::Largo);
      FijarCampo(reg, d.Campo(RegInsumo::Codigo), std::to_string(100000000 + i));
      FijarCampo(reg, d.Campo(RegInsumo::Descripcion), ACp1252(QStringLiteral("Cemento gris Ñandú %1").arg(i)));
      FijarCampo(reg, d.Campo(RegInsumo::Grupo), "MAT");
      FijarCampo(reg, d.Campo(RegInsumo::Saldo), "12.5");
      FijarByte(reg, RegInsumo::PosMarca, i % 2 ? 'M' : ' ');
      EXPECT_EQ(f.Agregar(reg), i);
      todo += reg;
    }
    return todo;
  }
};

TEST_F(ArchivoRegistrosPrueba, EscribeYLeeByteAByte) {
  const QString ruta = Datos() + QStringLiteral("OBRA.ISU");
  const std::string todo = ArmarInsumos(ruta, 5);
  EXPECT_EQ(LeerBytes(ruta), todo);  // no separators, record n at (n-1)*400

  ArchivoRegistros f;
  ASSERT_TRUE(f.Abrir(ruta, RegInsumo::Largo, ArchivoRegistros::LecturaEscritura));
  EXPECT_EQ(f.NumRegistros(), 5);
  EXPECT_EQ(f.BytesSobrantes(), 0);
  std::string reg;
  ASSERT_TRUE(f.Leer(3, &reg));
  EXPECT_EQ(reg, todo.substr(800, 400));
  EXPECT_EQ(DeCp1252(LeerCampoRecortado(reg, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Descripcion))),
            QStringLiteral("Cemento gris Ñandú 3"));
  // Rewrite record 2 in place.
  FijarCampo(reg, {1, 9}, "ZZZ");
  ASSERT_TRUE(f.Escribir(2, reg));
  std::string esperado = todo;
  esperado.replace(400, 400, reg);
  EXPECT_EQ(LeerBytes(ruta), esperado);
  // A batch read gives the records back to back.
  std::string varios;
  ASSERT_TRUE(f.LeerVarios(2, 3, &varios));
  EXPECT_EQ(varios, esperado.substr(400, 1200));
  EXPECT_FALSE(f.LeerVarios(4, 3, &varios));
  EXPECT_TRUE(varios.empty());
  // A batch write puts whole records back in place and never beyond the last one or
  // with part of a record; a refused one leaves the file as it was.
  ASSERT_TRUE(f.LeerVarios(3, 2, &varios));
  FijarCampo(varios, {1, 9}, "YYY");
  FijarCampo(varios, {401, 9}, "XXX");
  ASSERT_TRUE(f.EscribirVarios(3, varios));
  esperado.replace(800, 800, varios);
  EXPECT_EQ(LeerBytes(ruta), esperado);
  for (const auto& [n, bytes] : std::vector<std::pair<int64_t, size_t>>{{5, 800}, {6, 400}, {0, 400}, {1, 399}, {1, 0}})
    EXPECT_FALSE(f.EscribirVarios(n, std::string(bytes, 'Q'))) << n << ' ' << bytes;
  EXPECT_FALSE(f.UltimoError().isEmpty());
  EXPECT_EQ(LeerBytes(ruta), esperado);
  // Writing slot count+1 appends; truncating keeps the first records.
  ASSERT_TRUE(f.Escribir(6, reg));
  EXPECT_EQ(f.NumRegistros(), 6);
  ASSERT_TRUE(f.Truncar(4));
  EXPECT_EQ(LeerBytes(ruta), esperado.substr(0, 1600));
  EXPECT_FALSE(f.Truncar(5));
}

TEST_F(ArchivoRegistrosPrueba, DocumentoConRenglonesEnSuLugar) {
  const QString ruta = Datos() + QStringLiteral("OBRA.SOL");
  const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
  std::string reg = RegistroEnBlanco(RegDocumento::Largo);
  FijarCampo(reg, d.Campo(RegDocumento::Consecutivo), "000000001");
  FijarCampo(reg, d.Campo(RegDocumento::Fecha), "20260315");
  FijarCampo(reg, d.CampoRenglon(1, RegDocumento::RenglonInsumo), "INS001");
  FijarCampo(reg, d.CampoRenglon(29, RegDocumento::RenglonImpuesto), "19.5");
  QString error;
  ASSERT_EQ(AgregarRegistro(ruta, RegDocumento::Largo, reg, &error), 1) << error.toStdString();
  ASSERT_EQ(AgregarRegistro(ruta, RegDocumento::Largo, RegistroEnBlanco(RegDocumento::Largo), &error), 2);
  const std::string bytes = LeerBytes(ruta);
  ASSERT_EQ(bytes.size(), 7800u);
  EXPECT_EQ(bytes.substr(30, 8), "20260315");
  EXPECT_EQ(bytes.substr(799, 9), "INS001   ");
  EXPECT_EQ(bytes.substr(3643, 12), "19.5        ");
  EXPECT_EQ(ContarRegistros(ruta, RegDocumento::Largo), 2);
  std::string leido;
  ASSERT_TRUE(LeerRegistro(ruta, RegDocumento::Largo, 1, &leido));
  EXPECT_EQ(leido, reg);
  // Contract lines: line 96 ends at 13913.
  const DisenoRegistro& c = Diseno(TipoRegistro::Contrato);
  const CampoRegistro ultimo = c.CampoRenglon(96, 5);
  EXPECT_EQ(ultimo.inicio + ultimo.largo - 1, 13913);
}

// A truncated file (a partial record at its end) and a foreign file never read past
// their end, fail with a clear message and are left as they were.
// A FIFO in place of a store file is refused in every mode without waiting for a writer
// (opening it for reading alone would wait for ever); a folder is refused too.
TEST_F(ArchivoRegistrosPrueba, ArchivoQueNoEsRegularSeRechazaSinEsperar) {
  const QString fifo = Datos() + QStringLiteral("OBRA.ISU");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  const QString carpeta = Datos() + QStringLiteral("OBRA.CEN");
  ASSERT_TRUE(QDir().mkpath(carpeta));
  for (const QString& ruta : {fifo, carpeta}) {
    for (auto modo : {ArchivoRegistros::Lectura, ArchivoRegistros::LecturaEscritura, ArchivoRegistros::Crear}) {
      ArchivoRegistros f;
      EXPECT_FALSE(f.Abrir(ruta, RegInsumo::Largo, modo)) << ruta.toStdString() << " " << int(modo);
      // A folder opened for writing is refused by the system itself ("Es una carpeta").
      EXPECT_TRUE(f.UltimoError().startsWith(QStringLiteral("No es un archivo de datos")) ||
                  (ruta == carpeta && f.UltimoError().contains(QStringLiteral("Es una carpeta"))))
          << f.UltimoError().toStdString();
    }
  }
  EXPECT_EQ(ContarRegistros(fifo, RegInsumo::Largo), 0);
  // A regular file opened the same way reads and writes as ever (no non-blocking mode left).
  const QString bueno = Datos() + QStringLiteral("BUENO.ISU");
  const std::string todo = ArmarInsumos(bueno, 2);
  ArchivoRegistros f;
  ASSERT_TRUE(f.Abrir(bueno, RegInsumo::Largo));
  std::string reg;
  ASSERT_TRUE(f.Leer(2, &reg));
  EXPECT_EQ(reg, todo.substr(RegInsumo::Largo));
}

TEST_F(ArchivoRegistrosPrueba, ArchivoTruncadoOAjenoDaErrorYNoCambia) {
  const QString ruta = Datos() + QStringLiteral("OBRA.ISU");
  const std::string todo = ArmarInsumos(ruta, 3);
  const std::string truncado = todo.substr(0, 1000);  // 2.5 records
  ASSERT_TRUE(EscribirBytes(ruta, truncado));

  ArchivoRegistros f;
  ASSERT_TRUE(f.Abrir(ruta, RegInsumo::Largo, ArchivoRegistros::LecturaEscritura));
  EXPECT_EQ(f.NumRegistros(), 2);
  EXPECT_EQ(f.BytesSobrantes(), 200);
  std::string reg = "x";
  for (int64_t n : {int64_t(3), int64_t(0), int64_t(-1), int64_t(1) << 40}) {
    EXPECT_FALSE(f.Leer(n, &reg)) << n;
    EXPECT_TRUE(reg.empty());
    EXPECT_FALSE(f.UltimoError().isEmpty());
  }
  EXPECT_TRUE(f.UltimoError().contains(QStringLiteral("no tiene el registro")));
  // Writes that do not fit are refused without touching the file.
  EXPECT_FALSE(f.Escribir(4, todo.substr(0, 400)));
  EXPECT_FALSE(f.Escribir(1, "corto"));
  EXPECT_TRUE(f.UltimoError().contains(QStringLiteral("5 caracteres en lugar de 400")));
  EXPECT_EQ(LeerBytes(ruta), truncado);
  // Appending replaces the partial tail: the file is whole again, records 1-2 intact, and
  // the tail's bytes are kept beside it first.
  EXPECT_EQ(f.Agregar(todo.substr(800, 400)), 3);
  EXPECT_EQ(LeerBytes(ruta), todo);
  EXPECT_EQ(LeerBytes(ruta + QStringLiteral(".RESTO")), truncado.substr(800));
  f.Cerrar();
  // So does a cut, and a record appended through a save's transaction; other bytes take
  // a name of their own.
  ASSERT_TRUE(EscribirBytes(ruta, todo + "otro resto"));
  ASSERT_TRUE(f.Abrir(ruta, RegInsumo::Largo, ArchivoRegistros::LecturaEscritura));
  ASSERT_TRUE(f.Truncar(2));
  f.Cerrar();
  EXPECT_EQ(LeerBytes(ruta), todo.substr(0, 800));
  EXPECT_EQ(LeerBytes(ruta + QStringLiteral(".RESTO2")), "otro resto");
  ASSERT_TRUE(EscribirBytes(ruta, todo.substr(0, 800) + "tercer resto"));
  {
    TransaccionAlmacen tx(Datos() + QStringLiteral("OBRA"));
    TablaRegistros t;
    t.Preparar(ruta, RegInsumo::Largo);
    t.UsarTransaccion(&tx);
    t.Escribir(3, todo.substr(800, 400));
    ASSERT_TRUE(tx.Confirmar());
  }
  EXPECT_EQ(LeerBytes(ruta), todo);
  EXPECT_EQ(LeerBytes(ruta + QStringLiteral(".RESTO3")), "tercer resto");
  EXPECT_EQ(LeerBytes(ruta + QStringLiteral(".RESTO")), truncado.substr(800));

  // A foreign text file shorter than one record holds no record at all.
  const QString ajeno = Datos() + QStringLiteral("AJENO.CEN");
  const std::string texto = "esto no es un archivo de registros\r\n";
  ASSERT_TRUE(EscribirBytes(ajeno, texto));
  ASSERT_TRUE(f.Abrir(ajeno, RegCentro::Largo));
  EXPECT_EQ(f.NumRegistros(), 0);
  EXPECT_FALSE(f.Leer(1, &reg));
  EXPECT_FALSE(f.Escribir(1, RegistroEnBlanco(RegCentro::Largo)));  // opened for reading
  EXPECT_TRUE(f.UltimoError().contains(QStringLiteral("sólo para lectura")));
  f.Cerrar();
  EXPECT_EQ(LeerBytes(ajeno), texto);

  // A missing file, a folder or an empty path: refused with a message, nothing created.
  QString error;
  EXPECT_FALSE(LeerRegistro(Datos() + QStringLiteral("NADA.ISU"), 400, 1, &reg, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("No existe el archivo")));
  EXPECT_FALSE(QFile::exists(Datos() + QStringLiteral("NADA.ISU")));
  EXPECT_FALSE(f.Abrir(Datos(), 400));
  EXPECT_FALSE(f.Abrir(QString(), 400));
  EXPECT_FALSE(f.Abrir(ruta, 0));
  EXPECT_EQ(f.NumRegistros(), 0);
  EXPECT_FALSE(f.Leer(1, &reg));
  EXPECT_EQ(ContarRegistros(Datos() + QStringLiteral("NADA.ISU"), 400), 0);
}

// A write that fails half-way (here: the file-size limit, as a full disk would) is
// reported and leaves no half record behind.
TEST_F(ArchivoRegistrosPrueba, AgregadoFallidoNoDejaMedioRegistro) {
  const QString ruta = Datos() + QStringLiteral("OBRA.ISU");
  const std::string todo = ArmarInsumos(ruta, 2);
  ArchivoRegistros f;
  ASSERT_TRUE(f.Abrir(ruta, RegInsumo::Largo, ArchivoRegistros::LecturaEscritura));
  const int64_t n = prueba::ConDiscoLleno(1000, [&] { return f.Agregar(todo.substr(0, 400)); });
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(f.UltimoError().contains(QStringLiteral("No se pudo grabar")));
  f.Cerrar();
  EXPECT_EQ(LeerBytes(ruta), todo);
}

TEST_F(ArchivoRegistrosPrueba, NombreSinDistinguirMayusculas) {
  const std::string todo = ArmarInsumos(Datos() + QStringLiteral("obra.isu"), 2);
  ArchivoRegistros f;
  ASSERT_TRUE(f.Abrir(Datos() + QStringLiteral("OBRA.ISU"), RegInsumo::Largo, ArchivoRegistros::Crear));
  EXPECT_TRUE(f.Ruta().endsWith(QStringLiteral("obra.isu")));
  EXPECT_EQ(f.NumRegistros(), 2);
  // Moving the open file to another object keeps it usable.
  ArchivoRegistros g = std::move(f);
  EXPECT_FALSE(f.Abierto());
  std::string reg;
  ASSERT_TRUE(g.Leer(2, &reg));
  EXPECT_EQ(reg, todo.substr(400));
  EXPECT_FALSE(QFile::exists(Datos() + QStringLiteral("OBRA.ISU")));
}

}  // namespace
}  // namespace velmara
