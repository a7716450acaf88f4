// A small store on disk for the backup and restore tests, and the tools they use to
// look at archives from outside (Info-ZIP's own programs, run without a shell).
#pragma once
#include <zip.h>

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
