/*
 * Keeps a text grid in two growing memory blocks: a row-major table of slots, each an offset and a
 * length, and one byte buffer the slots point into. A cell's new text reuses its old bytes when it
 * fits and is appended otherwise, so dead bytes gather until a compaction copies the live ones
 * out. Rows and Cols check the capacity before they announce or move anything. Notices to the
 * observer are held back while a batch is open. Engines may also write past the used end of the
 * blocks and have the result adopted afterwards.
 */
#include "platform/cuadricula.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "platform/cp1252.h"
#include "platform/memoria_grande.h"

namespace velmara {

namespace {
// Counted in cells, not bytes: at 8 bytes a slot, a full grid needs 400 MB for its slots alone.
constexpr int64_t kCapacidadEstandar = 50'000'000;
// Shared by every grid in the process. A grid already above a lowered limit keeps its cells; the
// limit is tested at the next change of size.
int64_t capacidadCeldas = kCapacidadEstandar;
// In twips: 960 / 15 = 64 screen pixels.
constexpr int kAnchoColumna = 960;

// The largest released block kept for the next grid.
constexpr size_t kMayorGuardado = size_t(64) << 20;
}  // namespace

// Never shrinks. The new block is obtained and filled before the old one is released, so a failed
// allocation leaves the contents as they were. Any pointer into the old block is invalid after a
// growth.
void MemoriaCeldas::Asegurar(size_t n, size_t conservar) {
  if (n <= capacidad_) return;
  conservar = std::min(conservar, capacidad_);
  char* nuevos;
  size_t capacidad;
  bool grande;
  if (n >= kPaginaGrande) {
    const BloqueGrande b = TomarBloqueGrande(n, kMayorGuardado);
    if (!b.datos) throw std::bad_alloc();
    nuevos = b.datos;
    capacidad = b.bytes;  // a kept block may be larger
    grande = true;
  } else {
    capacidad = n;
    nuevos = static_cast<char*>(std::malloc(n));
    if (!nuevos) throw std::bad_alloc();
    grande = false;
  }
  if (conservar > 0) std::memcpy(nuevos, datos_, conservar);
  Liberar();
  datos_ = nuevos;
  capacidad_ = capacidad;
  grande_ = grande;
}

void MemoriaCeldas::Intercambiar(MemoriaCeldas& otra) noexcept {
  std::swap(datos_, otra.datos_);
  std::swap(capacidad_, otra.capacidad_);
  std::swap(grande_, otra.grande_);
}

// A large block must go back with its real size, which is why Asegurar stores b.bytes and not the
// size asked for. Clearing the fields makes a second call, or the destructor after it, do nothing.
void MemoriaCeldas::Liberar() noexcept {
  if (grande_) DevolverBloqueGrande(BloqueGrande{datos_, capacidad_}, kMayorGuardado);
  else std::free(datos_);
  datos_ = nullptr;
  capacidad_ = 0;
  grande_ = false;
}

int64_t Cuadricula::CapacidadCeldas() { return capacidadCeldas; }
void Cuadricula::FijarCapacidadCeldas(int64_t celdas) { capacidadCeldas = celdas > 0 ? celdas : kCapacidadEstandar; }

Cuadricula::Cuadricula() { Redimensionar(2, 2); filasFijas_ = 1; columnasFijas_ = 1; fila_ = selFila1_ = selFila2_ = 1; col_ = selCol1_ = selCol2_ = 1; filaSuperior_ = colIzquierda_ = 1; }

// Must run before filas_ or columnas_ change, because the count of existing slots comes from them.
// The new slots are zeroed even when the capacity was there already, since rows dropped earlier
// leave old slots behind. Growing to at least double keeps repeated appends of a row cheap.
void Cuadricula::AmpliarRanuras(size_t n) {
  const size_t hay = NumRanuras();
  if (n <= hay) return;
  if (n * sizeof(Ranura) > ranuras_.Capacidad())
    ranuras_.Asegurar(std::max(n * sizeof(Ranura), 2 * ranuras_.Capacidad()), hay * sizeof(Ranura));
  std::memset(static_cast<void*>(Ranuras() + hay), 0, (n - hay) * sizeof(Ranura));
}

void Cuadricula::CrecerTextos(size_t n, size_t conservar) {
  textos_.Asegurar(std::max(n, 2 * textos_.Capacidad()), conservar);
}

// Appends texto, which may be bytes of the buffer itself.
void Cuadricula::AnadirTextos(std::string_view texto) {
  if (texto.empty()) return;
  const size_t n = largoTextos_ + texto.size();
  if (n > textos_.Capacidad()) {
    // The new buffer is filled while the old one is still alive, because texto may point into the
    // old one; that one is freed when nuevos goes out of scope.
    MemoriaCeldas nuevos;
    nuevos.Asegurar(std::max(n, 2 * textos_.Capacidad()), 0);
    if (largoTextos_ > 0) std::memcpy(nuevos.data(), textos_.data(), largoTextos_);
    std::memcpy(nuevos.data() + largoTextos_, texto.data(), texto.size());
    textos_.Intercambiar(nuevos);
  } else {
    std::memmove(textos_.data() + largoTextos_, texto.data(), texto.size());
  }
  largoTextos_ = n;
}

void Cuadricula::Redimensionar(int filas, int columnas) {
  VerificarCapacidad(filas, columnas);
  const size_t total = size_t(filas) * size_t(columnas);
  // With the column count unchanged each cell keeps its index, so rows are added or dropped
  // without moving a slot. With another count every row starts elsewhere: going from 3 to 4
  // columns, cell (1,0) moves from index 3 to index 4, hence the copy into a new table.
  if (columnas == columnas_) {
    AmpliarRanuras(total);
  } else {
    MemoriaCeldas nuevas;
    nuevas.Asegurar(total * sizeof(Ranura), 0);
    Ranura* n = reinterpret_cast<Ranura*>(nuevas.data());
    if (total > 0) std::memset(static_cast<void*>(n), 0, total * sizeof(Ranura));
    const Ranura* v = Ranuras();
    const int fc = std::min(filas, filas_), cc = std::min(columnas, columnas_);
    for (int f = 0; f < fc; ++f)
      for (int c = 0; c < cc; ++c) n[size_t(f) * size_t(columnas) + size_t(c)] = v[size_t(f) * size_t(columnas_) + size_t(c)];
    ranuras_.Intercambiar(nuevas);
    anchos_.resize(size_t(columnas), kAnchoColumna);
    alineaciones_.resize(size_t(columnas), 0);
    alineacionesFijas_.resize(size_t(columnas), 0);
  }
  if (!altos_.empty()) altos_.resize(size_t(filas), altoFila_);
  if (filas < filas_ || columnas < columnas_) {
    for (auto it = estilos_.begin(); it != estilos_.end();) {
      // Undoes Clave: the row is in the high 32 bits, the column in the low 32.
      const int f = int(it->first >> 32), c = int(uint32_t(it->first));
      if (f >= filas || c >= columnas) it = estilos_.erase(it);
      else ++it;
    }
  }
  const bool menos = filas < filas_ || columnas < columnas_;
  filas_ = filas;
  columnas_ = columnas;
  // Needs the new filas_ and columnas_, against which it clamps.
  Acotar();
  if (menos) {
    // Texts of dropped cells are garbage now; reclaim when most of the buffer is.
    size_t vivos = 0;
    const Ranura* r = Ranuras();
    for (size_t i = 0; i < total; ++i) vivos += r[i].largo;
    textosMuertos_ = largoTextos_ - std::min(vivos, largoTextos_);
    // With no live text the buffer is simply reused from its start. Otherwise it is compacted only
    // when more than 1 MiB is dead and that is over half of the bytes in use, so small cuts don't
    // pay for a full copy.
    if (vivos == 0) largoTextos_ = 0, textosMuertos_ = 0;
    else if (textosMuertos_ > (1u << 20) && textosMuertos_ * 2 > largoTextos_) Compactar();
  }
}

// The product is taken in 64 bits, as 50,000 x 50,000 would overflow an int before it could be
// compared.
void Cuadricula::VerificarCapacidad(int filas, int columnas) const {
  if (filas < 0 || columnas < 0 || int64_t(filas) * int64_t(columnas) > capacidadCeldas)
    throw ExcepcionCapacidadCuadricula();
}

// Restores the ranges after any change of size or position. At least one row and one column stay
// scrollable unless the grid has none: 5 fixed rows in a grid of 3 become 2. The fixed counts go
// first because the scroll position may not fall below them.
void Cuadricula::Acotar() {
  filasFijas_ = std::clamp(filasFijas_, 0, std::max(0, filas_ - 1));
  columnasFijas_ = std::clamp(columnasFijas_, 0, std::max(0, columnas_ - 1));
  auto dentro = [](int v, int n) { return std::clamp(v, 0, std::max(0, n - 1)); };
  fila_ = dentro(fila_, filas_);
  col_ = dentro(col_, columnas_);
  selFila1_ = dentro(selFila1_, filas_);
  selFila2_ = dentro(selFila2_, filas_);
  selCol1_ = dentro(selCol1_, columnas_);
  selCol2_ = dentro(selCol2_, columnas_);
  filaSuperior_ = std::clamp(filaSuperior_, filasFijas_, std::max(filasFijas_, filas_ - 1));
  colIzquierda_ = std::clamp(colIzquierda_, columnasFijas_, std::max(columnasFijas_, columnas_ - 1));
}

// Copies the live texts in slot order into a buffer of just their size and rewrites each offset.
// Views obtained from TextoCelda, and bytes written past largoTextos_ but not yet adopted, don't
// survive it.
void Cuadricula::Compactar() {
  Ranura* rs = Ranuras();
  const size_t n = NumRanuras();
  size_t vivos = 0;
  for (size_t i = 0; i < n; ++i) vivos += rs[i].largo;
  MemoriaCeldas nuevo;
  nuevo.Asegurar(vivos, 0);
  size_t largo = 0;
  for (size_t i = 0; i < n; ++i) {
    Ranura& r = rs[i];
    if (r.largo == 0) { r.inicio = 0; continue; }
    const uint32_t inicio = uint32_t(largo);
    std::memcpy(nuevo.data() + largo, textos_.data() + r.inicio, r.largo);
    largo += r.largo;
    r.inicio = inicio;
  }
  textos_.Intercambiar(nuevo);
  largoTextos_ = largo;
  textosMuertos_ = 0;
}

// Only a hint: a request beyond the capacity or the 32-bit text range is ignored instead of
// throwing, and Rows() doesn't change.
void Cuadricula::Reservar(int filas, size_t bytesTextos) {
  if (filas > 0 && columnas_ > 0 && int64_t(filas) * columnas_ <= capacidadCeldas)
    ranuras_.Asegurar(size_t(filas) * size_t(columnas_) * sizeof(Ranura), NumRanuras() * sizeof(Ranura));
  if (bytesTextos < std::numeric_limits<uint32_t>::max()) textos_.Asegurar(bytesTextos, largoTextos_);
}

void Cuadricula::Rows(int n) {
  if (n == filas_) return;
  // Checked before the first notice, so a refused size never leaves the observer told of a change
  // that doesn't follow.
  VerificarCapacidad(n, columnas_);
  // Needs an open batch, since no notice is sent here, and uniform row heights, since altos_ would
  // otherwise have to grow too. Growth can't push the cursor or selection out of range, so no
  // clamping is needed.
  if (n > filas_ && altos_.empty() && lote_ > 0) {
    // Rows appended while a report fills the grid: nothing else moves.
    AmpliarRanuras(size_t(n) * size_t(columnas_));
    filas_ = n;
    return;
  }
  AvisarAntes();
  Redimensionar(n, columnas_);
  AvisarEstructura();
}

void Cuadricula::Cols(int n) {
  if (n == columnas_) return;
  VerificarCapacidad(filas_, n);
  AvisarAntes();
  Redimensionar(filas_, n);
  AvisarEstructura();
}

void Cuadricula::FixedRows(int n) {
  AvisarAntes();
  filasFijas_ = std::max(0, n);
  Acotar();
  AvisarEstructura();
}

void Cuadricula::FixedCols(int n) {
  AvisarAntes();
  columnasFijas_ = std::max(0, n);
  Acotar();
  AvisarEstructura();
}

void Cuadricula::Row(int r) {
  fila_ = std::clamp(r, 0, std::max(0, filas_ - 1));
  selFila1_ = selFila2_ = fila_;
  AvisarVista();
}

void Cuadricula::Col(int c) {
  col_ = std::clamp(c, 0, std::max(0, columnas_ - 1));
  selCol1_ = selCol2_ = col_;
  AvisarVista();
}

// The corners are sorted first and clamped afterwards, so a block reaching past the edge is cut to
// the grid.
void Cuadricula::Seleccionar(int fila1, int col1, int fila2, int col2) {
  selFila1_ = std::min(fila1, fila2);
  selFila2_ = std::max(fila1, fila2);
  selCol1_ = std::min(col1, col2);
  selCol2_ = std::max(col1, col2);
  Acotar();
  AvisarVista();
}

void Cuadricula::TopRow(int r) {
  filaSuperior_ = r;
  Acotar();
  AvisarVista();
}

void Cuadricula::LeftCol(int c) {
  colIzquierda_ = c;
  Acotar();
  AvisarVista();
}

QString Cuadricula::TextMatrix(int fila, int col) const { return DeCp1252(TextoCelda(fila, col)); }

void Cuadricula::TextMatrix(int fila, int col, const QString& texto) { FijarTextoCelda(fila, col, ACp1252(texto)); }

// The view points into the shared buffer, so it is good only until texts are next written or
// compacted. A cell outside the grid reads the same as an empty one.
std::string_view Cuadricula::TextoCelda(int fila, int col) const {
  if (!Dentro(fila, col)) return {};
  const Ranura& r = Ranuras()[size_t(fila) * size_t(columnas_) + size_t(col)];
  if (r.largo == 0) return {};
  return std::string_view(textos_.data() + r.inicio, r.largo);
}

// Replacing "Madrid" by "Roma" keeps the offset and leaves 2 dead bytes; replacing "Roma" by
// "Barcelona" appends 9 bytes and leaves 4 dead. A cell outside the grid is ignored.
void Cuadricula::FijarTextoCelda(int fila, int col, std::string_view texto) {
  if (!Dentro(fila, col)) return;
  Ranura* r = &Ranuras()[size_t(fila) * size_t(columnas_) + size_t(col)];
  if (texto.size() <= r->largo) {
    // Rewritten in place: the old text's room is enough.
    if (!texto.empty()) std::memmove(textos_.data() + r->inicio, texto.data(), texto.size());
    textosMuertos_ += r->largo - texto.size();
    r->largo = uint32_t(texto.size());
  } else {
    // Offsets are 32 bits wide, so the buffer may not pass 4 GB; dead bytes are reclaimed before
    // the grid is declared full.
    if (largoTextos_ + texto.size() > std::numeric_limits<uint32_t>::max()) {
      Compactar();
      if (largoTextos_ + texto.size() > std::numeric_limits<uint32_t>::max()) throw ExcepcionCapacidadCuadricula();
    }
    // Taken before the append, which advances largoTextos_.
    const uint32_t inicio = uint32_t(largoTextos_);
    AnadirTextos(texto);
    textosMuertos_ += r->largo;
    r->inicio = inicio;
    r->largo = uint32_t(texto.size());
  }
  AvisarCeldas(fila, col, fila, col);
}

// The bytes must hold at least the sum of the lengths.
void Cuadricula::FijarTextosFila(int fila, int col, std::string_view bytes, const uint32_t* largos, int n) {
  if (fila < 0 || fila >= filas_ || n <= 0) return;
  const int desde = std::max(col, 0), hasta = std::min(col + n, columnas_);  // [desde, hasta)
  if (desde >= hasta) return;
  size_t inicio = 0;
  // Skips the bytes of cells left of the grid: with col -1 and lengths 3, 2, 4, writing starts at
  // column 0 and byte 3.
  for (int c = col; c < desde; ++c) inicio += largos[c - col];
  Ranura* r = &Ranuras()[size_t(fila) * size_t(columnas_)];
  uint32_t ocupadas = 0;
  size_t fin = inicio;
  for (int c = desde; c < hasta; ++c) {
    ocupadas |= r[c].largo;
    fin += largos[c - col];
  }
  // The lengths were or-ed together, so zero means that no target cell holds text and no dead
  // bytes arise. A row that would pass the 32-bit limit takes the other branch, where
  // FijarTextoCelda can compact.
  if (ocupadas == 0 && largoTextos_ + (fin - inicio) <= std::numeric_limits<uint32_t>::max()) {
    // A new row: its bytes go to the end of the buffer in one piece.
    const uint32_t base = uint32_t(largoTextos_);
    AnadirTextos(bytes.substr(inicio, fin - inicio));
    r = &Ranuras()[size_t(fila) * size_t(columnas_)];
    uint32_t pos = base;
    for (int c = desde; c < hasta; ++c) {
      r[c].inicio = pos;
      r[c].largo = largos[c - col];
      pos += largos[c - col];
    }
  } else {
    const int lote = lote_;
    // Any value above 0 silences the notice of each cell. The former depth is restored on an
    // exception too, or the observer would stay muted.
    lote_ = 1;  // one notice for the row
    size_t pos = inicio;
    try {
      for (int c = desde; c < hasta; ++c) {
        FijarTextoCelda(fila, c, bytes.substr(pos, largos[c - col]));
        pos += largos[c - col];
      }
    } catch (...) {
      lote_ = lote;
      throw;
    }
    lote_ = lote;
  }
  AvisarCeldas(fila, desde, fila, hasta - 1);
}

// Expects the bytes that an engine wrote at the pointer from EspacioTextos. Lengths beyond the
// last column are not counted, so their bytes are not adopted.
void Cuadricula::CerrarFilaEscrita(const uint32_t* largos, int n) {
  const int fila = filas_ - 1;
  const int hasta = std::min(n, columnas_);
  if (fila >= 0 && hasta > 0) {
    size_t fin = 0;
    uint32_t ocupadas = 0;
    Ranura* r = &Ranuras()[size_t(fila) * size_t(columnas_)];
    for (int c = 0; c < hasta; ++c) {
      ocupadas |= r[c].largo;
      fin += largos[c];
    }
    if (ocupadas == 0 && largoTextos_ + fin <= std::numeric_limits<uint32_t>::max()) {
      // The usual case: the bytes are where a new row's would go already.
      uint32_t pos = uint32_t(largoTextos_);
      for (int c = 0; c < hasta; ++c) {
        r[c].inicio = pos;
        r[c].largo = largos[c];
        pos += largos[c];
      }
      largoTextos_ += fin;
      AvisarCeldas(fila, 0, fila, hasta - 1);
    } else {
      // Copied out first, because rewriting cells appends at the very place where these bytes lie.
      const std::string bytes(textos_.data() + largoTextos_, fin);
      FijarTextosFila(fila, 0, bytes, largos, hasta);
    }
  }
  // Inside a batch this takes the short path in Rows.
  Rows(filas_ + 1);
}

// Only reserves: the sizes stay as they are until CerrarFilasEscritas. With 2 rows and filas 3,
// room is made for 5; the caller fills rows 1 to 3 and row 4 becomes the empty one.
Cuadricula::Ranura* Cuadricula::EspacioFilas(int filas, size_t bytes, char** textos) {
  const int64_t total = int64_t(filas_) + filas;
  if (filas < 0 || total > std::numeric_limits<int>::max() || largoTextos_ + bytes > std::numeric_limits<uint32_t>::max())
    throw ExcepcionCapacidadCuadricula();
  VerificarCapacidad(int(total), columnas_);
  const size_t hay = NumRanuras();
  const size_t n = size_t(total) * size_t(columnas_);
  if (n * sizeof(Ranura) > ranuras_.Capacidad()) ranuras_.Asegurar(n * sizeof(Ranura), hay * sizeof(Ranura));
  if (largoTextos_ + bytes > textos_.Capacidad()) textos_.Asegurar(largoTextos_ + bytes, largoTextos_);
  *textos = textos_.data() + largoTextos_;
  return Ranuras() + size_t(std::max(0, filas_ - 1)) * size_t(columnas_);
}

void Cuadricula::CerrarFilasEscritas(int filas, size_t bytes) {
  AvisarAntes();
  largoTextos_ += bytes;
  filas_ += filas;
  // The reserved slots are uninitialized memory, so the closing row must be cleared before
  // anything reads it.
  std::memset(static_cast<void*>(Ranuras() + size_t(filas_ - 1) * size_t(columnas_)), 0, size_t(columnas_) * sizeof(Ranura));
  if (!altos_.empty()) altos_.resize(size_t(filas_), altoFila_);
  Acotar();
  AvisarEstructura();
}

int Cuadricula::ColWidth(int col) const { return (col >= 0 && col < columnas_) ? anchos_[size_t(col)] : 0; }
void Cuadricula::ColWidth(int col, int twips) {
  if (col < 0 || col >= columnas_) return;
  anchos_[size_t(col)] = std::max(0, twips);
  AvisarVista();
}

int Cuadricula::RowHeight(int fila) const {
  if (fila < 0 || fila >= filas_) return 0;
  return altos_.empty() ? altoFila_ : altos_[size_t(fila)];
}
// Heights are stored per row only once one differs. With the default of 240, setting row 3 to 480
// first fills the list with 240 and then changes that entry. A negative row sets the default and
// drops the list.
void Cuadricula::RowHeight(int fila, int twips) {
  twips = std::max(0, twips);
  if (fila < 0) {
    altoFila_ = twips;
    altos_.clear();
  } else if (fila < filas_) {
    if (altos_.empty()) {
      if (twips == altoFila_) return;
      altos_.assign(size_t(filas_), altoFila_);
    }
    altos_[size_t(fila)] = twips;
  }
  AvisarVista();
}

int Cuadricula::ColAlignment(int col) const { return (col >= 0 && col < columnas_) ? alineaciones_[size_t(col)] : 0; }
void Cuadricula::ColAlignment(int col, int a) {
  if (col < 0 || col >= columnas_) return;
  alineaciones_[size_t(col)] = a;
  AvisarCeldas(0, col, filas_ - 1, col);
}
int Cuadricula::FixedAlignment(int col) const { return (col >= 0 && col < columnas_) ? alineacionesFijas_[size_t(col)] : 0; }
void Cuadricula::FixedAlignment(int col, int a) {
  if (col < 0 || col >= columnas_) return;
  alineacionesFijas_[size_t(col)] = a;
  AvisarCeldas(0, col, filas_ - 1, col);
}

void Cuadricula::FontName(const QString& nombre) { fuente_ = nombre; AvisarVista(); }
void Cuadricula::FontSize(double puntos) { tamano_ = puntos; AvisarVista(); }
void Cuadricula::FontBold(bool b) { negrita_ = b; AvisarVista(); }
void Cuadricula::BackColor(uint32_t color) { fondo_ = color; AvisarVista(); }
void Cuadricula::ForeColor(uint32_t color) { texto_ = color; AvisarVista(); }

// The pointer leads into paleta_, so it doesn't outlast a FijarEstilo that adds a new style, or
// QuitarEstilos.
const EstiloCelda* Cuadricula::Estilo(int fila, int col) const {
  if (estilos_.empty()) return nullptr;
  auto it = estilos_.find(Clave(fila, col));
  return it == estilos_.end() ? nullptr : &paleta_[it->second];
}

void Cuadricula::FijarEstilo(int fila, int col, const EstiloCelda& estilo) {
  if (!Dentro(fila, col)) return;
  // A linear search, cheap while the distinct styles are few. Cells store an index and not a
  // pointer, so the palette can grow freely.
  auto p = std::find(paleta_.begin(), paleta_.end(), estilo);
  if (p == paleta_.end()) {
    paleta_.push_back(estilo);
    p = paleta_.end() - 1;
  }
  estilos_[Clave(fila, col)] = uint32_t(p - paleta_.begin());
  AvisarCeldas(fila, col, fila, col);
}

// The palette entry stays, since other cells may share its index; only QuitarEstilos empties the
// palette.
void Cuadricula::QuitarEstilo(int fila, int col) {
  if (estilos_.erase(Clave(fila, col))) AvisarCeldas(fila, col, fila, col);
}

void Cuadricula::QuitarEstilos() {
  if (estilos_.empty()) return;
  estilos_.clear();
  paleta_.clear();
  if (filas_ > 0 && columnas_ > 0) AvisarCeldas(0, 0, filas_ - 1, columnas_ - 1);
}

// Batches nest: only the outermost pair reaches the observer, and a TerminarLote without its
// IniciarLote is ignored.
void Cuadricula::IniciarLote() {
  if (lote_++ == 0 && observador_) observador_->AntesDeCambiarEstructura();
}

void Cuadricula::TerminarLote() {
  if (lote_ > 0 && --lote_ == 0 && observador_) observador_->EstructuraCambiada();
}

void Cuadricula::AvisarAntes() {
  if (observador_ && lote_ == 0) observador_->AntesDeCambiarEstructura();
}
void Cuadricula::AvisarEstructura() {
  if (observador_ && lote_ == 0) observador_->EstructuraCambiada();
}
void Cuadricula::AvisarCeldas(int f1, int c1, int f2, int c2) {
  if (observador_ && lote_ == 0) observador_->CeldasCambiadas(f1, c1, f2, c2);
}
void Cuadricula::AvisarVista() {
  if (observador_ && lote_ == 0) observador_->VistaCambiada();
}

// A style can add bold but not take it from a header cell. It replaces only the on-screen
// alignment; Alineacion keeps the column's.
AspectoCelda AspectoDeCelda(const Cuadricula& g, int fila, int col) {
  AspectoCelda a;
  a.Cabecera = fila < g.FixedRows() || col < g.FixedCols();
  a.Alineacion = a.Cabecera ? g.FixedAlignment(col) : g.ColAlignment(col);
  a.AlineacionPantalla = a.Alineacion;
  a.Negrita = a.Cabecera;
  a.ColorTexto = g.ForeColor();
  a.ColorFondo = g.BackColor();
  if (const EstiloCelda* e = g.Estilo(fila, col)) {
    a.Sombreada = true;
    a.Negrita = a.Negrita || e->Negrita;
    a.AlineacionPantalla = e->Alineacion;
    a.ColorTexto = e->ColorTexto;
    a.ColorFondo = e->ColorFondo;
  }
  return a;
}

}  // namespace velmara
