// A record file seen record by record, on disk, through a save's transaction or as a
// byte image in memory, behind one interface: posting, the record commands and the
// store rebuild read and write through it alike. A read or write failure throws
// ErrorTablaRegistros with the text for the user.
#pragma once
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/bytes_archivo.h"
#include "kernel/registros.h"

namespace velmara {

class TransaccionAlmacen;

struct ErrorTablaRegistros {
  QString mensaje;
  // The cause is a value too wide for its field, not a file that could not be read or
  // written: what the user is told says only that.
  bool Valor = false;
};

// A record file on disk or in memory. In file mode the file is opened on first use (a
// missing file reads as empty and is created by the first write). Memory mode works on
// a byte image owned by the caller; a write one past the last record appends.
class TablaRegistros {
 public:
  void Preparar(const QString& ruta, int largo);
  void UsarMemoria(BytesArchivo* datos, int largo);
  // File mode through a save's transaction (kernel/transaccion.h): reads see its
  // buffered writes, and nothing reaches the file before it is confirmed. Null: direct.
  void UsarTransaccion(TransaccionAlmacen* transaccion) { transaccion_ = transaccion; }
  void Cerrar();

  bool EnMemoria() const { return memoria_ != nullptr; }
  int Largo() const { return largo_; }
  int64_t NumRegistros();
  // Throw ErrorTablaRegistros on failure.
  void Leer(int64_t n, std::string* reg);
  void Escribir(int64_t n, std::string_view reg);
  // Writes one field of record n (1..NumRegistros()), cut or blank-padded to its width:
  // in memory only the bytes that differ are written.
  void EscribirCampo(int64_t n, CampoRegistro campo, std::string_view valor);
  // Memory mode: the bytes of record n (1..NumRegistros()); nullptr in file mode.
  const char* Datos(int64_t n) const;
  // The same, to be edited where they lie.
  char* DatosEscribibles(int64_t n);

 private:
  bool AbrirSiExiste(bool crear);

  ArchivoRegistros archivo_;
  BytesArchivo* memoria_ = nullptr;
  TransaccionAlmacen* transaccion_ = nullptr;
  QString ruta_;
  int largo_ = 0;
  bool intentado_ = false;
};

}  // namespace velmara
