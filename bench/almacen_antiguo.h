// A store of version 1.62 for the conversion's benchmarks: its header, `documentos`
// documents (3,800 bytes a record) spread over the six kinds, each line naming INS001, and
// `pagosPorTipo` payments (14,014 bytes a record) of each kind, each line naming CEN001.
// With `marcar`, every seventh document carries the mark "M".
#pragma once
#include <QString>
#include <cstdio>
#include <string>

#include "kernel/archivos.h"
#include "tools/conversion_almacen.h"

namespace velmara::banco {

inline bool EscribirAlmacenAntiguo(const QString& base, const std::string& cabecera, int documentos,
                                   int pagosPorTipo, bool marcar) {
  const char* const kDocs[] = {"SOL", "ODC", "EDA", "SDA", "TRA", "ING"};
  if (!GrabarArchivoCompleto(base + QStringLiteral(".CAO"), cabecera)) return false;
  for (int k = 0; k < 6; ++k) {
    std::string bytes;
    const int n = documentos / 6 + (k < documentos % 6 ? 1 : 0);
    bytes.reserve(size_t(n) * 3800);
    for (int i = 0; i < n; ++i) {
      std::string r(3800, ' ');
      char t[16];
      std::snprintf(t, sizeof t, "%09d", i + 1);
      r.replace(0, 9, t);
      r.replace(10, 8, "20240101");
      for (int l = 0; l < 10; ++l) r.replace(size_t(799 + 100 * l), 6, "INS001");
      if (marcar && i % 7 == 0) r[3799] = 'M';
      bytes += r;
    }
    if (!GrabarArchivoCompleto(base + u'.' + QLatin1String(kDocs[k]), bytes)) return false;
  }
  for (const char* ext : {"PGR", "PMO"}) {
    std::string bytes;
    for (int i = 0; i < pagosPorTipo; ++i) {
      std::string r(14014, ' ');
      char t[16];
      std::snprintf(t, sizeof t, "%09d", i + 1);
      r.replace(0, 9, t);
      for (int l = 0; l < 20; ++l) r.replace(size_t(1019 + 134 * l), 6, "CEN001");
      bytes += r;
    }
    if (!GrabarArchivoCompleto(base + u'.' + QLatin1String(ext), bytes)) return false;
  }
  return true;
}

// The conversion of such a store (base without extension) to the current version.
inline PedidoConversion PedidoAlmacenAntiguo(const QString& base) {
  PedidoConversion p;
  p.Base = base;
  p.VersionAlmacen = QStringLiteral("VELMARA 1.62");
  p.PrimerPaso = QStringLiteral("ConvertirA163");
  p.Cabecera = "VELMARA 1.83\r\nOBRA\r\n";
  return p;
}

}  // namespace velmara::banco
