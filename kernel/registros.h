// One reader/writer for every fixed-length record file of a store.
//
//   ArchivoRegistros f;
//   if (!f.Abrir(RutasAlmacen().RutaInsumos, RegInsumo::Largo)) MsgBox(f.UltimoError()...);
//   std::string reg;
//   for (int64_t n = 1; n <= f.NumRegistros(); ++n) { f.Leer(n, &reg); ... LeerCampo(reg, c) ... }
//
// Records are Windows-1252 bytes in std::string, exactly L bytes long. Record n (from 1)
// is at byte offset (n-1)*L; the count is the file length divided by L, so a partial
// record at the end (a truncated or foreign file) is never read: reading outside 1..count
// fails with a clear message and changes nothing. A write goes to a whole record slot
// 1..count+1; writing slot count+1 (or appending) on a file with a partial tail, or
// cutting the file, replaces that tail, so the file is whole again afterwards: the tail
// is first kept beside the file (kernel/restos.h), and nothing is written when it
// cannot be.
//
// The file stays open between calls, so a batch of reads or writes costs one system call
// each; field access works on string_views and allocates nothing.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "kernel/disenos.h"

namespace velmara {

class ArchivoRegistros {
 public:
  enum Modo { Lectura, LecturaEscritura, Crear /* read-write, created when missing */ };

  ArchivoRegistros() = default;
  ~ArchivoRegistros();
  ArchivoRegistros(const ArchivoRegistros&) = delete;
  ArchivoRegistros& operator=(const ArchivoRegistros&) = delete;
  ArchivoRegistros(ArchivoRegistros&& otro) noexcept;
  ArchivoRegistros& operator=(ArchivoRegistros&& otro) noexcept;

  // Opens the file (its name looked up without regard to case). A missing file fails in
  // modes Lectura and LecturaEscritura; Crear creates it empty with the name as given.
  bool Abrir(const QString& ruta, int largoRegistro, Modo modo = Lectura);
  void Cerrar();
  bool Abierto() const { return fd_ >= 0; }
  const QString& Ruta() const { return ruta_; }
  int LargoRegistro() const { return largo_; }

  // Whole records in the file now (file length / L); 0 when closed or on error.
  int64_t NumRegistros() const;
  // Bytes after the last whole record (non-zero for a truncated or foreign file).
  int64_t BytesSobrantes() const;

  // Reads record n into *reg (resized to L). False, with UltimoError, when n is outside
  // 1..NumRegistros() or the read fails; *reg is then left empty.
  bool Leer(int64_t n, std::string* reg);
  // Reads records n .. n+cuantos-1 back to back into *regs (cuantos*L bytes).
  bool LeerVarios(int64_t n, int64_t cuantos, std::string* regs);
  // Writes record n (1..NumRegistros()+1); reg must be exactly L bytes.
  bool Escribir(int64_t n, std::string_view reg);
  // Writes records n .. n+k-1 from regs (k*L bytes, k >= 1) in one write; they must lie
  // within 1..NumRegistros(). Meant for rewriting records read with LeerVarios.
  bool EscribirVarios(int64_t n, std::string_view regs);
  // Appends a record; returns its number, 0 on failure.
  int64_t Agregar(std::string_view reg);
  // Cuts the file to its first n records (n <= NumRegistros()).
  bool Truncar(int64_t n);
  // Forces written records to disk.
  bool Sincronizar();

  // Spanish message of the last failure, for a message box.
  const QString& UltimoError() const { return error_; }

 private:
  bool Fallo(const QString& texto);
  // The bytes after the last whole record, kept beside the file before they are written over.
  bool GuardarSobrantes();
  bool EscribirEn(int64_t desplazamiento, std::string_view datos);

  int fd_ = -1;
  int largo_ = 0;
  bool escritura_ = false;
  QString ruta_;
  QString error_;
};

// ---- Fields of a record in memory (1-based positions) ----

// The bytes of the field that lie inside the record; shorter (or empty) when the field
// reaches past the end of reg. Never reads outside reg.
// Inline: the posting and rebuild loops call it for every field of every line.
inline std::string_view LeerCampo(std::string_view reg, CampoRegistro campo) {
  if (campo.inicio < 1 || campo.largo <= 0) return {};
  const size_t desde = size_t(campo.inicio - 1);
  if (desde >= reg.size()) return {};
  return reg.substr(desde, size_t(campo.largo));
}
// The same without leading and trailing blanks.
std::string_view LeerCampoRecortado(std::string_view reg, CampoRegistro campo);
// Writes valor left-aligned, blank-padded or cut to the field's width. Positions outside
// reg are not written.
void FijarCampo(std::string& reg, CampoRegistro campo, std::string_view valor);
// Single byte at a 1-based position; ' ' outside reg.
inline char LeerByte(std::string_view reg, int posicion) {
  if (posicion < 1 || size_t(posicion) > reg.size()) return ' ';
  return reg[size_t(posicion - 1)];
}
void FijarByte(std::string& reg, int posicion, char c);

// A record of L blanks.
inline std::string RegistroEnBlanco(int largo) { return std::string(size_t(largo > 0 ? largo : 0), ' '); }
// Key of a record: characters 1 to 9 as stored.
inline std::string_view CodigoRegistro(std::string_view reg) { return LeerCampo(reg, {1, 9}); }
// Mark of a record: its last character.
inline char MarcaRegistro(std::string_view reg) { return reg.empty() ? ' ' : reg.back(); }

// The reason of a system error number in Spanish, for a message box.
QString TextoErrno(int e);

// ---- One-shot helpers (open, act, close) ----
int64_t ContarRegistros(const QString& ruta, int largoRegistro);  // 0 when missing
bool LeerRegistro(const QString& ruta, int largoRegistro, int64_t n, std::string* reg, QString* error = nullptr);
bool GrabarRegistro(const QString& ruta, int largoRegistro, int64_t n, std::string_view reg, QString* error = nullptr);
int64_t AgregarRegistro(const QString& ruta, int largoRegistro, std::string_view reg, QString* error = nullptr);

// Reads the whole records of a file in large blocks and hands each to f (a partial tail
// is left out); a missing file counts as empty. False, with *error, on a read error.
bool RecorrerRegistros(const QString& ruta, int largo, QString* error,
                       const std::function<void(std::string_view)>& f);
// What makes a record file unfit to be read record by record, as a phrase for the user:
// a length that is not a whole number of records (a file cut short would read as a
// shorter one), or a record whose code (characters 1 to 9) holds a byte below the blank,
// which no code typed or imported can hold. Empty when the bytes are sound.
QString DanoArchivoRegistros(std::string_view bytes, int largo);
// The same of a file, read a block at a time; a missing file is sound. False, with
// *error, when the file cannot be read.
bool DanoArchivoRegistros(const QString& ruta, int largo, QString* dano, QString* error);

// The same under a progress window: caption and heading shown, the bar moved by the share
// of records read, and 100 at the end.
bool RecorrerRegistrosConAvance(const QString& ruta, int largo, const QString& caption, const QString& titulo,
                                QString* error, const std::function<void(std::string_view)>& f);

}  // namespace velmara
