// The archive layer against Info-ZIP's own tools, and against archives that must not be
// extracted (hostile names, truncated or corrupted data).
#include "platform/zip.h"

#include <QDir>
#include <QDirIterator>
#include <algorithm>

#include "platform/mensajes.h"
#include "tests/tools/fixture_respaldo.h"

namespace velmara {
namespace {

using prueba::ArchivoArtesanal;
using prueba::EscribirBytes;
using prueba::LeerBytes;

QStringList Contenido(const QString& carpeta) {
  return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class ArchivosZip : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    origen_ = Raiz() + QStringLiteral("origen/");
    destino_ = Raiz() + QStringLiteral("destino/");
    QDir().mkpath(origen_);
    QDir().mkpath(destino_);
  }
  QString origen_, destino_;
};

TEST_F(ArchivosZip, ComprimeNombresDesnudosQueUnzipAceptaYLosRestaura) {
  std::string grande;
  for (int i = 0; i < 200000; ++i) grande += char(i * 7 % 251);
  ASSERT_TRUE(EscribirBytes(origen_ + "OBRA.CAO", "VELMARA 1.83\r\nObra\r\n"));
  ASSERT_TRUE(EscribirBytes(origen_ + "OBRA.ISU", grande));
  ASSERT_TRUE(EscribirBytes(origen_ + "OBRA.emp", "minúsculas en disco"));  // looked up without case
  const QString otra = Raiz() + QStringLiteral("presupuesto/");
  QDir().mkpath(otra);
  ASSERT_TRUE(EscribirBytes(otra + "PPTO.ZLT", "presupuesto en otra carpeta"));
  const QStringList lista{origen_ + "OBRA.CAO", origen_ + "OBRA.ISU", origen_ + "OBRA.EMP",
                          origen_ + "OBRA.ATZ" /* missing: skipped */, otra + "PPTO.ZLT"};
  const QString zipRuta = Raiz() + QStringLiteral("OBRA_20260101.ZIP");
  std::vector<int> avances;
  OpcionesZip op;
  op.avance = [&](int p) { avances.push_back(p); };
  ASSERT_EQ(ComprimirArchivos(zipRuta, lista, origen_, op), ZipCorrecto);
  ASSERT_FALSE(avances.empty());
  EXPECT_EQ(avances.back(), 100);

  QString salida;
  EXPECT_EQ(prueba::EjecutarPrograma(QStringLiteral("unzip"), {QStringLiteral("-t"), zipRuta}, &salida), 0) << salida.toStdString();
  EXPECT_TRUE(salida.contains(QStringLiteral("No errors detected"))) << salida.toStdString();
  ASSERT_EQ(prueba::EjecutarPrograma(QStringLiteral("zipinfo"), {QStringLiteral("-1"), zipRuta}, &salida), 0);
  EXPECT_EQ(salida.split(u'\n', Qt::SkipEmptyParts),
            (QStringList{"OBRA.CAO", "OBRA.ISU", "OBRA.EMP", "PPTO.ZLT"}));
  // No temporary file is left beside the archive.
  EXPECT_EQ(Contenido(Raiz()).filter(QStringLiteral(".velmara")), QStringList());

  // Info-ZIP extracts the same bytes ...
  const QString porUnzip = Raiz() + QStringLiteral("unzip/");
  ASSERT_EQ(prueba::EjecutarPrograma(QStringLiteral("unzip"), {QStringLiteral("-q"), zipRuta, QStringLiteral("-d"), porUnzip}), 0);
  EXPECT_EQ(LeerBytes(porUnzip + "OBRA.ISU"), grande);
  // ... and so do we, replacing a file of the same name without a question.
  ASSERT_TRUE(EscribirBytes(destino_ + "OBRA.CAO", "viejo"));
  ASSERT_EQ(DescomprimirArchivos(zipRuta, destino_), ZipCorrecto);
  EXPECT_EQ(LeerBytes(destino_ + "OBRA.CAO"), "VELMARA 1.83\r\nObra\r\n");
  EXPECT_EQ(LeerBytes(destino_ + "OBRA.ISU"), grande);
  EXPECT_EQ(LeerBytes(destino_ + "OBRA.EMP"), "minúsculas en disco");
  EXPECT_EQ(LeerBytes(destino_ + "PPTO.ZLT"), "presupuesto en otra carpeta");
  EXPECT_EQ(Contenido(destino_), (QStringList{"OBRA.CAO", "OBRA.EMP", "OBRA.ISU", "PPTO.ZLT"}));
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

TEST_F(ArchivosZip, NombreConAcentosSeLeeIgualConUnzip) {
  ASSERT_TRUE(EscribirBytes(origen_ + "AÑO.CAO", "x"));
  const QString zipRuta = Raiz() + QStringLiteral("A.ZIP");
  ASSERT_EQ(ComprimirArchivos(zipRuta, {origen_ + "AÑO.CAO"}, origen_), ZipCorrecto);
  const QString porUnzip = Raiz() + QStringLiteral("unzip/");
  ASSERT_EQ(prueba::EjecutarPrograma(QStringLiteral("unzip"), {QStringLiteral("-q"), zipRuta, QStringLiteral("-d"), porUnzip}), 0);
  EXPECT_EQ(Contenido(porUnzip), QStringList{QStringLiteral("AÑO.CAO")});
}

TEST_F(ArchivosZip, MasDeDosMilNombresAvisaYTomaLosPrimeros) {
  QStringList lista;
  for (int i = 1; i <= 2001; ++i) lista << QStringLiteral("F%1.DAT").arg(i);
  ASSERT_TRUE(EscribirBytes(origen_ + "F1.DAT", "1"));
  ASSERT_TRUE(EscribirBytes(origen_ + "F2000.DAT", "2000"));
  ASSERT_TRUE(EscribirBytes(origen_ + "F2001.DAT", "2001"));
  const QString zipRuta = Raiz() + QStringLiteral("MUCHOS.ZIP");
  OpcionesZip op;
  op.aviso = MostrarAviso;  // as the backup windows show it
  ASSERT_EQ(ComprimirArchivos(zipRuta, lista, origen_, op), ZipCorrecto);
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto,
            QStringLiteral("Demasiados archivos para comprimir (2001). Se incluirán 2000 archivos"));
  EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Backup"));
  QStringList miembros;
  ASSERT_EQ(LeerIndiceZip(zipRuta, &miembros, nullptr), ZipCorrecto);
  EXPECT_EQ(miembros, (QStringList{"F1.DAT", "F2000.DAT"}));
}

TEST_F(ArchivosZip, FallosAlComprimirNoDejanArchivo) {
  const QString zipRuta = Raiz() + QStringLiteral("NADA.ZIP");
  EXPECT_EQ(ComprimirArchivos(zipRuta, {origen_ + "NO.CAO"}, origen_), ZipSinArchivos);
  EXPECT_FALSE(QFile::exists(zipRuta));
  ASSERT_TRUE(EscribirBytes(origen_ + "OBRA.CAO", "x"));
  EXPECT_EQ(ComprimirArchivos(Raiz() + QStringLiteral("no/existe/A.ZIP"), {origen_ + "OBRA.CAO"}, origen_),
            ZipErrorEscritura);
}

TEST_F(ArchivosZip, ArchivoHechoPorZipSinExtensionEnLaRuta) {
  ASSERT_TRUE(EscribirBytes(origen_ + "OBRA.CAO", "cabecera"));
  ASSERT_TRUE(EscribirBytes(origen_ + "OBRA.PRO", std::string(5000, 'p')));
  // Info-ZIP's zip, run in the store's folder so the members are bare names.
  ASSERT_EQ(prueba::EjecutarPrograma(QStringLiteral("zip"), {QStringLiteral("-q"), Raiz() + "COPIA.ZIP", "OBRA.CAO", "OBRA.PRO"},
                     nullptr, origen_),
            0);
  ASSERT_EQ(DescomprimirArchivos(Raiz() + "COPIA", destino_), ZipCorrecto);
  EXPECT_EQ(LeerBytes(destino_ + "OBRA.CAO"), "cabecera");
  EXPECT_EQ(LeerBytes(destino_ + "OBRA.PRO"), std::string(5000, 'p'));
  EXPECT_EQ(DescomprimirArchivos(Raiz() + "NINGUNO", destino_), ZipNoEncontrado);
}

TEST_F(ArchivosZip, NombresPeligrososRechazanTodoElArchivo) {
  ASSERT_TRUE(EscribirBytes(destino_ + "OBRA.CAO", "original"));
  const std::vector<std::string> malos = {"../FUERA.CAO", "/tmp/ABSOLUTO.CAO", "sub/OBRA.ISU",
                                          "C:OBRA.ISU",   "..\\FUERA.CAO",     "OBRA..CAO"};
  for (const std::string& malo : malos) {
    SCOPED_TRACE(malo);
    const QString zipRuta = Raiz() + QStringLiteral("MALO.ZIP");
    // A good member first: it must not be written either.
    ASSERT_TRUE(ArchivoArtesanal(zipRuta, {{"OBRA.CAO", "del archivo"}, {malo, "intruso"}}));
    QString detalle;
    EXPECT_EQ(DescomprimirArchivos(zipRuta, destino_, {}, &detalle), ZipMiembroInseguro);
    EXPECT_EQ(detalle, QString::fromStdString(malo));
    EXPECT_EQ(Contenido(destino_), QStringList{"OBRA.CAO"});
    EXPECT_EQ(LeerBytes(destino_ + "OBRA.CAO"), "original");
    EXPECT_EQ(Contenido(Raiz()).filter(QStringLiteral("FUERA")), QStringList());
  }
  EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/ABSOLUTO.CAO")));
  // The caller's filter refuses the whole archive too.
  ASSERT_TRUE(ArchivoArtesanal(Raiz() + "OTRO.ZIP", {{"OBRA.CAO", "a"}, {"LEAME.TXT", "b"}}));
  OpcionesZip op;
  op.aceptarMiembro = [](const QString& n) { return n.endsWith(QLatin1String(".CAO")); };
  EXPECT_EQ(DescomprimirArchivos(Raiz() + "OTRO.ZIP", destino_, op), ZipMiembroRechazado);
  EXPECT_EQ(LeerBytes(destino_ + "OBRA.CAO"), "original");
}

TEST_F(ArchivosZip, ArchivoTruncadoOCorruptoNoEscribeNada) {
  std::string datos;
  for (int i = 0; i < 100000; ++i) datos += char('A' + i % 26);
  ASSERT_TRUE(EscribirBytes(origen_ + "OBRA.CAO", "cabecera nueva"));
  ASSERT_TRUE(EscribirBytes(origen_ + "OBRA.ISU", datos));
  const QString zipRuta = Raiz() + QStringLiteral("BUENO.ZIP");
  ASSERT_EQ(ComprimirArchivos(zipRuta, {origen_ + "OBRA.CAO", origen_ + "OBRA.ISU"}, origen_), ZipCorrecto);
  const std::string bueno = LeerBytes(zipRuta);
  ASSERT_TRUE(EscribirBytes(destino_ + "OBRA.CAO", "original"));

  const QString truncado = Raiz() + QStringLiteral("TRUNCADO.ZIP");
  ASSERT_TRUE(EscribirBytes(truncado, bueno.substr(0, bueno.size() * 2 / 3)));
  EXPECT_EQ(DescomprimirArchivos(truncado, destino_), ZipDanado);
  EXPECT_EQ(Contenido(destino_), QStringList{"OBRA.CAO"});
  EXPECT_EQ(LeerBytes(destino_ + "OBRA.CAO"), "original");

  // Same length, one byte of the second member's data changed: its check fails after
  // the first member was already read, and still nothing reaches the folder.
  std::string corrupto = bueno;
  const size_t pos = corrupto.find("OBRA.ISU") + 8 + 40;
  corrupto[pos] = char(corrupto[pos] ^ 0x55);
  const QString malo = Raiz() + QStringLiteral("CORRUPTO.ZIP");
  ASSERT_TRUE(EscribirBytes(malo, corrupto));
  EXPECT_NE(DescomprimirArchivos(malo, destino_), ZipCorrecto);
  EXPECT_EQ(Contenido(destino_), QStringList{"OBRA.CAO"});
  EXPECT_EQ(LeerBytes(destino_ + "OBRA.CAO"), "original");

  // A folder where a member should go: refused before any member is moved in.
  ASSERT_TRUE(QDir().mkpath(destino_ + "OBRA.ISU"));
  EXPECT_EQ(DescomprimirArchivos(zipRuta, destino_), ZipErrorEscritura);
  EXPECT_EQ(LeerBytes(destino_ + "OBRA.CAO"), "original");
  EXPECT_EQ(Contenido(destino_), (QStringList{"OBRA.CAO", "OBRA.ISU"}));
  ASSERT_TRUE(QDir(destino_ + "OBRA.ISU").removeRecursively());

  const QString ajeno = Raiz() + QStringLiteral("AJENO.ZIP");
  ASSERT_TRUE(EscribirBytes(ajeno, "esto no es un zip"));
  EXPECT_EQ(DescomprimirArchivos(ajeno, destino_), ZipDanado);
}

// A symbolic link among the members refuses the whole archive, and says so.
TEST_F(ArchivosZip, EnlaceSimbolicoRechazaTodoElArchivoYSeLlamaPorSuNombre) {
  ASSERT_TRUE(EscribirBytes(destino_ + "OBRA.CAO", "original"));
  const QString zipRuta = Raiz() + QStringLiteral("ENLACE.ZIP");
  ASSERT_TRUE(prueba::ArchivoConEnlace(zipRuta, {{"OBRA.CAO", "del archivo"}}, "OBRA.ISU", "/etc/passwd"));
  QString detalle;
  EXPECT_EQ(DescomprimirArchivos(zipRuta, destino_, {}, &detalle), ZipMiembroEnlace);
  EXPECT_EQ(detalle, QStringLiteral("OBRA.ISU"));
  EXPECT_EQ(Contenido(destino_), QStringList{"OBRA.CAO"});
  EXPECT_EQ(LeerBytes(destino_ + "OBRA.CAO"), "original");
  EXPECT_TRUE(DescripcionErrorZip(ZipMiembroEnlace).contains(QStringLiteral("enlace simbólico")));
  EXPECT_FALSE(DescripcionErrorZip(ZipMiembroEnlace).contains(QStringLiteral("carpetas")));
}

// A member that inflates past the size it declares is cut off at that size: not one byte
// more reaches the disk, even in the staging folder, and the archive is refused.
TEST_F(ArchivosZip, MiembroQueExcedeSuTamanoDeclaradoSeDetieneAhi) {
  const std::string ceros(8 << 20, '\0');
  const QString zipRuta = Raiz() + QStringLiteral("BOMBA.ZIP");
  ASSERT_TRUE(ArchivoArtesanal(zipRuta, {{"OBRA.ISU", ceros}}));
  std::string bytes = LeerBytes(zipRuta);
  ASSERT_LT(bytes.size(), size_t(1) << 20);
  // The uncompressed size, in the local header (offset 22) and the central one (24).
  auto poner = [&](size_t en, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[en + size_t(i)] = char((v >> (8 * i)) & 0xFF);
  };
  ASSERT_EQ(bytes.compare(0, 4, "PK\x03\x04"), 0);
  poner(22, 400);
  const size_t central = bytes.find("PK\x01\x02");
  ASSERT_NE(central, std::string::npos);
  poner(central + 24, 400);
  ASSERT_TRUE(EscribirBytes(zipRuta, bytes));
  ASSERT_TRUE(EscribirBytes(destino_ + "OBRA.CAO", "original"));

  // The staging folder is looked at every time the extraction reports its progress.
  qint64 mayor = 0;
  OpcionesZip op;
  op.avance = [&](int) {
    QDirIterator it(destino_, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      it.next();
      if (it.fileInfo().fileName() != QLatin1String("OBRA.CAO")) mayor = std::max(mayor, it.fileInfo().size());
    }
  };
  EXPECT_EQ(DescomprimirArchivos(zipRuta, destino_, op), ZipDanado);
  EXPECT_LE(mayor, 400);
  EXPECT_EQ(Contenido(destino_), QStringList{"OBRA.CAO"});
  EXPECT_EQ(LeerBytes(destino_ + "OBRA.CAO"), "original");
}

// An archive whose members declare more than the target's disk has free is refused
// before anything is written, not even a staging folder.
TEST_F(ArchivosZip, SinEspacioParaLoDeclaradoNoEscribeNada) {
  const QString zipRuta = Raiz() + QStringLiteral("ENORME.ZIP");
  ASSERT_TRUE(EscribirBytes(zipRuta, prueba::ZipCrudo("OBRA.ISU", "hola", uint64_t(1) << 50, true)));
  ASSERT_TRUE(EscribirBytes(destino_ + "OBRA.CAO", "original"));
  QString detalle;
  EXPECT_EQ(DescomprimirArchivos(zipRuta, destino_, {}, &detalle), ZipSinEspacio);
  EXPECT_EQ(Contenido(destino_), QStringList{"OBRA.CAO"});
  // Nor is a folder that does not exist yet created.
  const QString nueva = Raiz() + QStringLiteral("nueva/sub/");
  EXPECT_EQ(DescomprimirArchivos(zipRuta, nueva), ZipSinEspacio);
  EXPECT_FALSE(QFileInfo::exists(Raiz() + QStringLiteral("nueva")));
  // The same member declaring what it holds comes out whole.
  ASSERT_TRUE(EscribirBytes(zipRuta, prueba::ZipCrudo("OBRA.ISU", "hola", 4, true)));
  EXPECT_EQ(DescomprimirArchivos(zipRuta, destino_), ZipCorrecto);
  EXPECT_EQ(LeerBytes(destino_ + "OBRA.ISU"), "hola");
}

// libzip's "not found" of a size field without its ZIP64 data is a damaged archive, not
// a missing one.
TEST_F(ArchivosZip, TamanoSinSuCampoZip64EsArchivoDanado) {
  const QString zipRuta = Raiz() + QStringLiteral("ROTO.ZIP");
  ASSERT_TRUE(EscribirBytes(zipRuta, prueba::ZipCrudo("OBRA.ISU", "hola", 0xFFFFFFFFu, false)));
  EXPECT_EQ(DescomprimirArchivos(zipRuta, destino_), ZipDanado);
  EXPECT_EQ(LeerIndiceZip(zipRuta, nullptr, nullptr), ZipDanado);
  EXPECT_EQ(LeerIndiceZip(Raiz() + QStringLiteral("NO_ESTA.ZIP"), nullptr, nullptr), ZipNoEncontrado);
  EXPECT_TRUE(Contenido(destino_).isEmpty());
  // A folder in place of the archive is no archive either.
  ASSERT_TRUE(QDir().mkpath(Raiz() + QStringLiteral("CARPETA.ZIP")));
  EXPECT_EQ(LeerIndiceZip(Raiz() + QStringLiteral("CARPETA.ZIP"), nullptr, nullptr), ZipDanado);
}

}  // namespace
}  // namespace velmara
