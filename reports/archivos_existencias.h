// What the stock and summary builders share: the result they hand back, the whole-file
// write of a work file, and the master records looked up by code.
//
// A work file is written beside itself and put in place by one rename when complete, so
// a build that fails leaves the previous file as it was, with its old time: it never
// looks fresher than its sources.
#pragma once
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velmara {

// What a builder did: empty error when the work file was written.
struct ResultadoTrabajo {
  QString error;          // the text to show (the work file is then as it was)
  int64_t registros = 0;  // records written
  bool Correcto() const { return error.isEmpty(); }
};

// Writes the file whole (found without regard to case, created with the case given).
// Empty, or the text of the failure.
QString GrabarArchivoTrabajo(const QString& ruta, std::string_view bytes);

// "No fue posible leer el archivo" / "grabar": the path and the system's reason.
QString TextoErrorLectura(const QString& ruta, int codigo);

// The records of a master file by code (trimmed, exact case; the first record of a code
// wins, as in the code index). A missing file gives none.
class MaestroPorCodigo {
 public:
  bool Cargar(const QString& ruta, int largo, QString* error);
  // The record of the code, empty when none.
  std::string_view Buscar(std::string_view codigo) const;

 private:
  std::string bytes_;
  int largo_ = 1;
  std::unordered_map<std::string_view, size_t> indice_;
};

// The trimmed text written left-justified into the record at 1-based inicio, cut to largo.
void PonerTexto(std::string& reg, int inicio, int largo, std::string_view valor);

}  // namespace velmara
