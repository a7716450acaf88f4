/*
 * Reads and writes fixed-length records by number over one of three backings, chosen anew in each
 * call: the memory image if one is set, else the transaction, else the file itself. Records count
 * from 1, so record n starts at byte (n - 1) times the length. Either a path or an image must be
 * given before use, and giving one closes what was there. The transaction pointer outlives
 * closing, so whoever set it must also clear it before the transaction goes away.
 */
#include "kernel/tabla_registros.h"

#include <QFileInfo>

#include "kernel/archivos.h"
#include "kernel/restos.h"
#include "kernel/transaccion.h"

namespace velmara {

// ---- TablaRegistros ----

void TablaRegistros::Preparar(const QString& ruta, int largo) {
  // Closing first also drops a memory image, which would otherwise keep precedence over the new
  // path. Nothing is opened here.
  Cerrar();
  ruta_ = ruta;
  largo_ = largo;
}

// The image is borrowed, so it must outlive its use here. A path set earlier is kept but ignored
// while the image is in place.
void TablaRegistros::UsarMemoria(BytesArchivo* datos, int largo) {
  Cerrar();
  memoria_ = datos;
  largo_ = largo;
}

// Path and length stay, so the table can be used again in file mode; clearing the attempt flag
// makes the next read look for the file afresh.
void TablaRegistros::Cerrar() {
  archivo_.Cerrar();
  memoria_ = nullptr;
  intentado_ = false;
}

bool TablaRegistros::AbrirSiExiste(bool crear) {
  if (archivo_.Abierto()) return true;
  if (ruta_.isEmpty()) return false;
  if (!crear) {
    // A missing file is looked for once; later reads count it as empty without asking the disk
    // again, until a write creates it or the table is closed.
    if (intentado_) return false;
    intentado_ = true;
    if (!QFileInfo::exists(ResolverNombre(ruta_))) return false;
  }
  // Even a read opens the file for writing too, so a later write goes through the same open file.
  if (!archivo_.Abrir(ruta_, largo_, crear ? ArchivoRegistros::Crear : ArchivoRegistros::LecturaEscritura))
    throw ErrorTablaRegistros{archivo_.UltimoError()};
  return true;
}

namespace {

[[noreturn]] void FalloTransaccion(const TransaccionAlmacen& t) {
  throw ErrorTablaRegistros{t.Resultado().Mensaje()};
}

}  // namespace

int64_t TablaRegistros::NumRegistros() {
  // Whole division leaves a partial tail out of the count: 650 bytes in records of 300 are 2
  // records.
  if (memoria_) return largo_ > 0 ? int64_t(memoria_->size()) / largo_ : 0;
  if (transaccion_) {
    if (ruta_.isEmpty() || largo_ <= 0) return 0;
    const int64_t bytes = transaccion_->Largo(ruta_);
    if (bytes < 0) FalloTransaccion(*transaccion_);
    return bytes / largo_;
  }
  if (!AbrirSiExiste(false)) return 0;
  return archivo_.NumRegistros();
}

void TablaRegistros::Leer(int64_t n, std::string* reg) {
  if (memoria_) {
    if (n < 1 || n > NumRegistros())
      throw ErrorTablaRegistros{QStringLiteral("Registro %1 fuera del archivo.").arg(n)};
    reg->assign(memoria_->data() + size_t(n - 1) * size_t(largo_), size_t(largo_));
    return;
  }
  if (transaccion_) {  // which checks the record lies inside the file, and names it when not
    if (!transaccion_->Leer(ruta_, (n - 1) * largo_, size_t(largo_), reg)) FalloTransaccion(*transaccion_);
    return;
  }
  if (!AbrirSiExiste(false) || !archivo_.Leer(n, reg))
    throw ErrorTablaRegistros{archivo_.UltimoError().isEmpty() ? QStringLiteral("No existe el archivo:\n%1").arg(ruta_)
                                                                  : archivo_.UltimoError()};
}

void TablaRegistros::Escribir(int64_t n, std::string_view reg) {
  if (int(reg.size()) != largo_)
    throw ErrorTablaRegistros{QStringLiteral("Registro de largo incorrecto.")};
  if (memoria_) {
    const int64_t total = NumRegistros();
    if (n < 1 || n > total + 1)
      throw ErrorTablaRegistros{QStringLiteral("Registro %1 fuera del archivo.").arg(n)};
    // With 650 bytes and records of 300, record 3 is the append slot. The image is cut to 600
    // first, or the new record would start at byte 650 and be out of step with its number.
    if (n == total + 1) {
      memoria_->Recortar(size_t(total) * size_t(largo_));  // a partial tail gives way
      memoria_->Agregar(reg);
    } else {
      memoria_->Reemplazar(size_t(n - 1) * size_t(largo_), reg);
    }
    return;
  }
  if (transaccion_) {
    // As a file: slots 1 .. count + 1 (the transaction refuses any other), a partial
    // tail giving way to the new record once it is kept beside the file.
    const int64_t largo = transaccion_->Largo(ruta_);
    // True only when the write would cover a partial tail. If the tail cannot be kept, the
    // exception leaves before the write reaches the transaction.
    if (largo > 0 && largo % largo_ != 0 && n == largo / largo_ + 1) {
      QString resto;
      int codigo = 0;
      if (!GuardarRestoArchivo(ruta_, largo_, &resto, &codigo))
        throw ErrorTablaRegistros{TextoRestoNoGuardado(ruta_, codigo)};
    }
    if (!transaccion_->Escribir(ruta_, (n - 1) * largo_, reg)) FalloTransaccion(*transaccion_);
    return;
  }
  AbrirSiExiste(true);
  if (!archivo_.Escribir(n, reg)) throw ErrorTablaRegistros{archivo_.UltimoError()};
}

void TablaRegistros::EscribirCampo(int64_t n, CampoRegistro campo, std::string_view valor) {
  // A field that starts outside the record is passed over without an error.
  if (campo.inicio < 1 || campo.largo <= 0 || campo.inicio > largo_) return;
  if (memoria_) {
    if (n < 1 || n > NumRegistros())
      throw ErrorTablaRegistros{QStringLiteral("Registro %1 fuera del archivo.").arg(n)};
    std::string bytes(valor.substr(0, size_t(campo.largo)));
    // Pads or cuts to the field's width, but never past the record's end: in 180-byte records a
    // field at 175 of width 10 gets 6 bytes, so the next record is not touched.
    bytes.resize(size_t(std::min(campo.largo, largo_ - campo.inicio + 1)), ' ');
    memoria_->Reemplazar(size_t(n - 1) * size_t(largo_) + size_t(campo.inicio - 1), bytes);
    return;
  }
  // Outside memory the whole record is read, changed and written back, so the range checks of
  // those two calls apply.
  std::string reg;
  Leer(n, &reg);
  FijarCampo(reg, campo, valor);
  Escribir(n, reg);
}

const char* TablaRegistros::Datos(int64_t n) const {
  if (!memoria_ || n < 1 || largo_ <= 0 || n > int64_t(memoria_->size()) / largo_) return nullptr;
  return memoria_->data() + size_t(n - 1) * size_t(largo_);
}

char* TablaRegistros::DatosEscribibles(int64_t n) {
  // Serves only as the test of mode and range; the address is taken anew from the writable buffer.
  if (!Datos(n)) return nullptr;
  return memoria_->Escribible() + size_t(n - 1) * size_t(largo_);
}

}  // namespace velmara
