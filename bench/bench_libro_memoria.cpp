// The peak memory of loading a labour workbook whose shared strings hold 200,000 long
// names (about 9 MB of text) while its sheet names only a few of them, as the labour
// import loads it (CargarLibroHoja), against the size of the workbook's file:
//   ratio libro_pico_vs_archivo: how far the load raised the process's peak resident
//     memory, over the file's size.
// Then the time of loading a workbook of a large sheet (100,000 rows of a name and four
// numbers), against one inflate of every member of its file:
//   ratio libro_carga_vs_inflar: the load (CargarLibroHoja), each part inflated once.
// A small valid workbook is loaded first, so that the libraries' first use is behind;
// memory freed before the load goes back to the system first. The workbooks are written
// in a temporary folder under /tmp and removed at the end.
#include <malloc.h>
#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/carpetas_bench.h"
#include "platform/libro_hoja.h"

using namespace velmara;

namespace {

bool Parte(zip_t* z, const char* nombre, const std::string& texto) {
  char* copia = static_cast<char*>(std::malloc(texto.size()));
  std::memcpy(copia, texto.data(), texto.size());
  zip_source_t* s = zip_source_buffer(z, copia, texto.size(), 1);
  return s && zip_file_add(z, nombre, s, ZIP_FL_ENC_UTF_8) >= 0;
}

// A workbook of one sheet (its <sheetData>) and the shared strings' items given.
bool Libro(const QString& ruta, const std::string& datos, const std::string& items) {
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) return false;
  const bool ok =
      Parte(z, "xl/_rels/workbook.xml.rels",
            R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
            R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)") &&
      Parte(z, "xl/workbook.xml",
            R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
            R"(<sheets><sheet name="Registro" sheetId="1" r:id="rId1"/></sheets></workbook>)") &&
      Parte(z, "xl/sharedStrings.xml",
            R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + items + "</sst>") &&
      Parte(z, "xl/worksheets/sheet1.xml",
            R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + datos +
                "</worksheet>");
  if (!ok) {
    zip_discard(z);
    return false;
  }
  return zip_close(z) == 0;
}

// A field of /proc/self/status in kB.
long long Kb(const char* campo) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& l : f.readAll().split('\n'))
    if (l.startsWith(campo)) return l.mid(qsizetype(std::strlen(campo))).trimmed().split(' ').value(0).toLongLong();
  return -1;
}

// Inflates every member in pieces of 64 KB; the bytes inflated, -1 on an error.
long long Inflar(const QString& ruta) {
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &err);
  if (!z) return -1;
  long long total = 0;
  std::vector<char> b(size_t(1) << 16);
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
    zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
    if (!f) {
      total = -1;
      break;
    }
    zip_int64_t n;
    while ((n = zip_fread(f, b.data(), b.size())) > 0) total += n;
    zip_fclose(f);
  }
  zip_discard(z);
  return total;
}

}  // namespace

int main() {
  const banco::CarpetasBench carpetas("libro_memoria");
  if (!carpetas.Valida()) return 1;
  const QString previo = carpetas.Datos() + QStringLiteral("previo.xlsx");
  const QString ruta = carpetas.Datos() + QStringLiteral("mano_obra.xlsx");
  // The sheet of a labour format: a title, the period, a few workers named by the strings.
  std::string datos = R"(<sheetData><row r="1"><c r="A1" t="s"><v>0</v></c></row>)";
  for (int f = 2; f <= 40; ++f)
    datos += "<row r=\"" + std::to_string(f) + "\"><c r=\"A" + std::to_string(f) + "\" t=\"s\"><v>" +
             std::to_string(f * 4999) + "</v></c><c r=\"B" + std::to_string(f) + "\"><v>" + std::to_string(f * 1000) +
             "</v></c></row>";
  datos += "</sheetData>";
  {
    std::string pocos;
    for (int i = 0; i < 200000; ++i) pocos += "<si><t>x</t></si>";
    std::string items;
    items.reserve(size_t(10) << 20);
    uint32_t semilla = 20240601;
    for (int i = 0; i < 200000; ++i) {
      // Surnames and names of random letters, so that the part does not shrink to nothing.
      std::string nombre;
      for (int k = 0; k < 38; ++k) {
        semilla = semilla * 1103515245u + 12345u;
        nombre += k % 10 == 9 ? ' ' : char('A' + (semilla >> 16) % 26);
      }
      items += "<si><t>" + nombre + "</t></si>";
    }
    if (!Libro(previo, datos, pocos) || !Libro(ruta, datos, items)) {
      std::printf("workbooks not written\n");
      return 1;
    }
    std::printf("shared strings %.1f MB of XML\n", double(items.size()) / 1e6);
  }
  QString error;
  {
    LibroHoja libro;
    if (!CargarLibroHoja(previo, &libro, &error)) {
      std::printf("%s\n", error.toUtf8().constData());
      return 1;
    }
  }
  malloc_trim(0);
  QFile limpiar(QStringLiteral("/proc/self/clear_refs"));  // the peak starts again from here
  if (!limpiar.open(QIODevice::WriteOnly) || limpiar.write("5") != 1) return 1;
  limpiar.close();
  const long long antes = Kb("VmRSS:");
  long long pico = 0;
  {
    LibroHoja libro;
    if (!CargarLibroHoja(ruta, &libro, &error) || libro.Hoja(0).UltimaFila() != 40) {
      std::printf("%s\n", error.toUtf8().constData());
      return 1;
    }
    pico = Kb("VmHWM:");
  }
  if (antes <= 0 || pico <= 0) return 1;
  const double archivo = double(QFileInfo(ruta).size());
  double carga[1] = {0};
  if (::getloadavg(carga, 1) != 1) carga[0] = -1;
  std::printf("cores %u, load average %.2f\n", std::thread::hardware_concurrency(), carga[0]);
  std::printf("workbook file %.1f MB, load raised the peak by %.1f MB\n", archivo / 1e6, double(pico - antes) * 1024 / 1e6);
  std::printf("ratio libro_pico_vs_archivo %.2f\n", double(pico - antes) * 1024 / archivo);

  // Time: a sheet of 100,000 rows, a name from 5,000 shared strings and four numbers each.
  const QString grande = carpetas.Datos() + QStringLiteral("hoja_grande.xlsx");
  {
    std::string filas = "<sheetData>";
    filas.reserve(size_t(16) << 20);
    for (int f = 1; f <= 100000; ++f) {
      const std::string n = std::to_string(f);
      filas += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"s\"><v>" + std::to_string(f % 5000) + "</v></c>";
      for (const char* c : {"B", "C", "D", "E"})
        filas += std::string("<c r=\"") + c + n + "\"><v>" + std::to_string(f * 37 % 100003) + ".25</v></c>";
      filas += "</row>";
    }
    filas += "</sheetData>";
    std::string nombres;
    for (int i = 0; i < 5000; ++i) nombres += "<si><t>TRABAJADOR " + std::to_string(i) + "</t></si>";
    if (!Libro(grande, filas, nombres)) {
      std::printf("workbook not written\n");
      return 1;
    }
  }
  long long marca = 0;
  const double inflar = banco::Mejor(3, [&] { marca += Inflar(grande); });
  bool cargado = true;
  const double lectura = banco::Mejor(3, [&] {
    LibroHoja libro;
    cargado = cargado && CargarLibroHoja(grande, &libro, &error) && libro.Hoja(0).UltimaFila() == 100000;
  });
  if (!cargado || marca < 0) {
    std::printf("%s\n", error.toUtf8().constData());
    return 1;
  }
  if (::getloadavg(carga, 1) != 1) carga[0] = -1;
  std::printf("cores %u, load average %.2f (%lld)\n", std::thread::hardware_concurrency(), carga[0], marca % 7);
  std::printf("large sheet: load %.3f s, one inflate of the file %.3f s\n", lectura, inflar);
  std::printf("ratio libro_carga_vs_inflar %.2f\n", lectura / inflar);
  return 0;
}
