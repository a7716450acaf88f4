// The bytes of one record file while the store rebuild works on it in memory.
//
// A file is mapped privately (reading it costs no copy and no fresh memory; a page is
// copied only when it is written), or holds bytes of its own (a file made anew, or one
// whose records were reordered). Reemplazar writes only bytes that differ and remembers
// whether any did, so a file the rebuild left as it found it is known to be unchanged
// without reading it again. Writes through Escribible are not watched: such a file is
// compared with the disk before it is replaced.
//
// The mapping relies on the whole-store lock the rebuild holds: no user of the program
// changes the files meanwhile.
#pragma once
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace velmara {

class BytesArchivo {
 public:
  BytesArchivo() = default;
  ~BytesArchivo();
  BytesArchivo(const BytesArchivo&) = delete;
  BytesArchivo& operator=(const BytesArchivo&) = delete;
  BytesArchivo(BytesArchivo&& otro) noexcept;
  BytesArchivo& operator=(BytesArchivo&& otro) noexcept;

  // The whole file, mapped (false when it cannot be opened, read or mapped).
  // `propio`: read into memory of its own instead (large pages for a large file), for a
  // file the caller will change nearly all over: a mapped page written is copied alone,
  // with a fault and a flush of every core's view of it, which costs far more than one
  // read of the whole file. Either way the bytes count as loaded (SinCambios).
  bool Cargar(const QString& ruta, bool propio = false);
  // Bytes of its own: a copy of another file's, or the given ones.
  void CopiarDe(const BytesArchivo& otro);
  void Asignar(std::string bytes);
  // Bytes of its own, `largo` of them, for the caller to fill (through the pointer it
  // returns, from several threads at once if it likes): fresh anonymous memory, whose
  // pages are not cleared first by one thread alone.
  char* Crear(size_t largo);

  const char* data() const { return mapa_ ? mapa_ : propio_.data(); }
  size_t size() const { return mapa_ ? largoMapa_ : propio_.size(); }
  bool empty() const { return size() == 0; }
  std::string_view Vista() const { return {data(), size()}; }

  // Writes bytes at an offset (within the file), only where they differ.
  void Reemplazar(size_t desde, std::string_view bytes);
  // Blanks a span, only where it is not blank already.
  void Blanquear(size_t desde, size_t largo);
  // Appends at the end, or drops the bytes from `largo` on.
  void Agregar(std::string_view bytes);
  void Recortar(size_t largo);
  void Vaciar();
  // Room for that many bytes, so that appending does not move them.
  void Reservar(size_t bytes);
  // The same, and the room written once now, so that the appends that fill it do not
  // fault its memory in page by page (for a caller that reserves on an idle core).
  void ReservarPresente(size_t bytes);
  // For writes the caller makes itself.
  char* Escribible();

  // True when the bytes are still those the file held when it was loaded.
  bool SinCambios() const { return cargado_ && !cambiado_ && !escrito_; }

 private:
  void HacerPropio();
  void Liberar();
  // Fresh anonymous memory of `largo` bytes into mapa_ (large pages when large); false
  // when none could be had.
  bool ReservarAnonima(size_t largo);

  char* mapa_ = nullptr;  // the file mapped, or the anonymous memory of Crear
  size_t largoMapa_ = 0;
  std::string propio_;
  bool cargado_ = false;   // the bytes came from the file
  bool cambiado_ = false;  // a watched write changed a byte, or the size changed
  bool escrito_ = false;   // Escribible was handed out
};

}  // namespace velmara
