// A budget file set made from a few lines of C++: main file, AIU.DAT, resources, analyses,
// items and chapters, activities, schedule settings, and the files of a version 1.0
// budget. Every record is written at its byte positions by this file's own code.
#pragma once
#include <QString>
#include <string>
#include <vector>

namespace velmara::prueba {

struct RecursoPrueba {
  std::string codigo, descripcion, unidad, clase, precio;
  std::string cantidadObra = {};  // 140 / 12
};

// A component line: code, description, quantity, waste, line kind, type ("R" resource,
// "A" analysis).
struct ComponentePrueba {
  std::string codigo, descripcion, cantidad, desperdicio;
  char linea = 'R';
  char tipo = 'R';
};

// An analysis, an item or a chapter (nivel above "0").
struct AnalisisPrueba {
  std::string codigo, numero, descripcion, unidad, cantidad, clase, actividad, participacion, nivel;
  std::vector<ComponentePrueba> componentes;  // at most 22
  std::string clasificacion = {};             // of an item (148 / 8)
  std::string precio = {};                    // unit price (185 / 12)
};

struct ActividadPrueba {
  std::string codigo, nombre, inicio, duracion, avance, cuadrillas, valor, cantidad, valorDirecto;
};

// Record bytes (Windows-1252 texts as given).
std::string RegistroRecurso(const RecursoPrueba& r);          // 255 bytes
std::string RegistroRecurso10(const RecursoPrueba& r);        // 155 bytes, version 1.0
std::string RegistroAnalisis(const AnalisisPrueba& a);        // 2815 bytes
std::string RegistroActividad(const ActividadPrueba& a);      // 180 bytes
std::string RegistroActividad10(const ActividadPrueba& a);    // 120 bytes, version 1.0

// The 31 items of a version "OBRA 1.8.4" main file with a value in each, as lines; an
// AIU table of three elements (the third of kind 2) and four renamed classes.
std::vector<std::string> LineasPrincipal184();
// The same budget as the older versions write it ("OBRA 1.5.2", "OBRA 1.5.3", "OBRA 1.6.0",
// "OBRA 1.6.1", "OBRA 1.8.2", "OBRA 1.0").
std::vector<std::string> LineasPrincipal(const std::string& version);
// Lines joined with CR LF, a last CR LF included.
std::string Unir(const std::vector<std::string>& lineas);

class PresupuestoPrueba {
 public:
  explicit PresupuestoPrueba(QString base) : base_(std::move(base)) {}
  const QString& Base() const { return base_; }
  QString Ruta(const char* extension) const { return base_ + u'.' + QLatin1String(extension); }

  std::vector<std::string> principal = LineasPrincipal184();
  std::vector<RecursoPrueba> recursos;
  std::vector<AnalisisPrueba> analisis;
  std::vector<AnalisisPrueba> items;
  std::vector<ActividadPrueba> actividades;
  std::vector<std::string> cronograma;  // .CRN lines; none: no file
  bool version10 = false;               // .REC and .ACT of 155 and 120 bytes

  // A small budget: three resources (material, labour, equipment), an analysis, two items
  // and a chapter, two activities, schedule settings from 2024-01-05 (a Friday).
  static PresupuestoPrueba Pequeno(const QString& base);
  // n items over n / 2 resources and n / 10 analyses, for the benchmarks.
  static PresupuestoPrueba Grande(const QString& base, int n);

  // Writes the files that have content (.ZLT always). False when a write failed.
  bool Escribir() const;

 private:
  QString base_;
};

// AIU.DAT lines: n, then name, percentage and kind per element, then the three flags.
std::vector<std::string> LineasAIU(const std::vector<std::string>& elementos, int sobreTotal, int sobreIndirectos,
                                   int alterno);

bool EscribirArchivo(const QString& ruta, const std::string& bytes);

}  // namespace velmara::prueba
