// A small store on disk for the backup and restore tests, and the tools they use to
// look at archives from outside (Info-ZIP's own programs, run without a shell).
#pragma once
#include <zip.h>
#include <zlib.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kernel/almacen.h"
#include "kernel/avance.h"
#include "kernel/configuracion.h"
#include "kernel/rutas.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"
#include "tools/respaldo.h"

namespace velmara::prueba {

inline int EjecutarPrograma(const QString& programa, const QStringList& argumentos, QString* salida = nullptr,
                            const QString& carpeta = QString()) {
  QProcess p;
  if (!carpeta.isEmpty()) p.setWorkingDirectory(carpeta);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(programa, argumentos);
  if (!p.waitForFinished(60000)) return -1;
  if (salida) *salida = QString::fromLocal8Bit(p.readAll());
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// An archive written with libzip directly, members given as (name, bytes).
inline bool ArchivoArtesanal(const QString& ruta, const std::vector<std::pair<std::string, std::string>>& miembros) {
  int ze = 0;
  zip_t* za = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &ze);
  if (!za) return false;
  for (const auto& [nombre, datos] : miembros) {
    zip_source_t* zs = zip_source_buffer(za, datos.data(), datos.size(), 0);
    if (!zs || zip_file_add(za, nombre.c_str(), zs, ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(zs);
      zip_discard(za);
      return false;
    }
  }
  return zip_close(za) == 0;
}

// An archive of one stored member built byte by byte, for what no archiver writes: a
// declared size that lies. declarado is the size the member declares; with zip64 it is
// written in a ZIP64 field (any size), without it in the 32-bit fields as it is (so
// 0xFFFFFFFF without its ZIP64 field, as a broken writer leaves it).
inline std::string ZipCrudo(const std::string& nombre, const std::string& datos, uint64_t declarado, bool zip64) {
  auto u16 = [](std::string& b, uint32_t v) { b += char(v & 0xFF), b += char((v >> 8) & 0xFF); };
  auto u32 = [&](std::string& b, uint32_t v) { u16(b, v & 0xFFFF), u16(b, v >> 16); };
  auto u64 = [&](std::string& b, uint64_t v) { u32(b, uint32_t(v)), u32(b, uint32_t(v >> 32)); };
  const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(datos.data()), uInt(datos.size())));
  std::string extraLocal, extraCentral;
  if (zip64) {
    u16(extraLocal, 1), u16(extraLocal, 16), u64(extraLocal, declarado), u64(extraLocal, datos.size());
    u16(extraCentral, 1), u16(extraCentral, 8), u64(extraCentral, declarado);
  }
  const uint32_t version = zip64 ? 45 : 20;
  std::string local;
  u32(local, 0x04034b50), u16(local, version), u16(local, 0), u16(local, 0), u16(local, 0), u16(local, 0);
  u32(local, crc);
  u32(local, zip64 ? 0xFFFFFFFF : uint32_t(datos.size()));
  u32(local, zip64 ? 0xFFFFFFFF : uint32_t(declarado));
  u16(local, uint32_t(nombre.size())), u16(local, uint32_t(extraLocal.size()));
  local += nombre + extraLocal + datos;
  std::string central;
  u32(central, 0x02014b50), u16(central, version), u16(central, version), u16(central, 0), u16(central, 0);
  u16(central, 0), u16(central, 0), u32(central, crc), u32(central, uint32_t(datos.size()));
  u32(central, zip64 ? 0xFFFFFFFF : uint32_t(declarado));
  u16(central, uint32_t(nombre.size())), u16(central, uint32_t(extraCentral.size()));
  u16(central, 0), u16(central, 0), u16(central, 0), u32(central, 0), u32(central, 0);
  central += nombre + extraCentral;
  std::string fin;
  u32(fin, 0x06054b50), u16(fin, 0), u16(fin, 0), u16(fin, 1), u16(fin, 1);
  u32(fin, uint32_t(central.size())), u32(fin, uint32_t(local.size())), u16(fin, 0);
  return local + central + fin;
}

// An archive whose member `nombre` is a symbolic link to `destino`, beside ordinary ones.
inline bool ArchivoConEnlace(const QString& ruta, const std::vector<std::pair<std::string, std::string>>& miembros,
                             const std::string& nombre, const std::string& destino) {
  int ze = 0;
  zip_t* za = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &ze);
  if (!za) return false;
  auto agregar = [&](const std::string& n, const std::string& d) -> zip_int64_t {
    zip_source_t* zs = zip_source_buffer(za, d.data(), d.size(), 0);
    const zip_int64_t i = zs ? zip_file_add(za, n.c_str(), zs, ZIP_FL_ENC_UTF_8) : -1;
    if (i < 0) zip_source_free(zs);
    return i;
  };
  for (const auto& [n, d] : miembros)
    if (agregar(n, d) < 0) return zip_discard(za), false;
  const zip_int64_t i = agregar(nombre, destino);
  if (i < 0 || zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (0120777u) << 16) != 0)
    return zip_discard(za), false;
  return zip_close(za) == 0;
}

// Every file of a folder (hidden ones too) with its bytes.
inline std::map<QString, std::string> FotoCarpeta(const QString& carpeta) {
  std::map<QString, std::string> r;
  const QDir d(carpeta);
  for (const QString& n : d.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
    r[n] = LeerBytes(d.filePath(n));
  return r;
}

class EntornoRespaldo : public EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    ReiniciarRespaldo();
    ReiniciarRutasAlmacen();
    ReiniciarAvance();
    carpetaObra_ = Datos() + QStringLiteral("obra/");
    QDir().mkpath(carpetaObra_);
    base_ = carpetaObra_ + QStringLiteral("OBRA");
  }
  void TearDown() override {
    ReiniciarAvance();
    ReiniciarRespaldo();
    ReiniciarRutasAlmacen();
    EntornoPrueba::TearDown();
  }

  // A store with a header (line 6: the linked budget's base, may be empty) and a few
  // record files of varied bytes, Windows-1252 accents included.
  void CrearAlmacen(const QString& presupuesto = QString()) {
    std::string cab = "VELMARA 1.83\r\nEdificio Ca\xf1" "averal\r\nPropietario\r\nContratista\r\n\r\n";
    cab += presupuesto.toStdString() + "\r\n";
    for (int i = 7; i <= 60; ++i) cab += "\r\n";
    ASSERT_TRUE(EscribirBytes(base_ + ".CAO", cab));
    std::string insumos;
    for (int r = 0; r < 300; ++r) {
      std::string reg(400, ' ');
      const std::string codigo = std::to_string(100000 + r);
      reg.replace(0, codigo.size(), codigo);
      reg.replace(9, 14, "Cemento gris \xe9");
      reg[399] = char(r % 256);
      insumos += reg;
    }
    ASSERT_TRUE(EscribirBytes(base_ + ".ISU", insumos));
    ASSERT_TRUE(EscribirBytes(base_ + ".PRO", std::string(500, 'P')));
    ASSERT_TRUE(EscribirBytes(base_ + ".CEN", std::string(300 * 3, 'C')));
    ASSERT_TRUE(EscribirBytes(base_ + ".UNN", "M3\r\nKG\r\n"));
    ASSERT_TRUE(EscribirBytes(base_ + ".SOL", ""));  // a store without requisitions yet
  }

  QString carpetaObra_;
  QString base_;
};

}  // namespace velmara::prueba
