/*
 * Rewrites files of fixed-length records into another record length or field layout, and also
 * copies, extends and walks such files. The rewriting functions read the old file in blocks, write
 * the result through NuevoArchivo into a new file beside the target, and put it in the target's
 * place only at the end, so a failure before that leaves the old content as it was. Field maps are
 * reduced to plain byte copies and run by RehacerRegistros. Two function-local statics are shared
 * without any lock: the test control, which can make a chosen write fail, and the progress the
 * record loops report to.
 */
#include "tools/conversion_registros.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/avance.h"
#include "kernel/registros.h"
#include "platform/archivos_trabajo.h"
#include "platform/carpetas.h"

namespace velmara {

// The one instance that each NuevoArchivo counts itself in. With Escrituras at 0, a
// FallarEnEscritura of 2 lets the first file through and fails the second; 0 or less fails none.
ControlConversion& ControlPruebasConversion() {
  static ControlConversion c;
  return c;
}

void ReiniciarControlConversion() { ControlPruebasConversion() = ControlConversion{}; }

ResultadoConversion FalloConversion(const QString& archivo, const QString& motivo) {
  ResultadoConversion r;
  r.Correcto = false;
  r.Archivo = archivo;
  r.Motivo = motivo;
  return r;
}

// Repeats the fields of one line for each line of the group, adding the line's start to the
// field's own position. With desdeViejo 100, largoViejo 20 and a field at 1, the line k = 2 reads
// from 100 + 40 + 1 = 141.
MapaCampos ExpandirLineas(const LineasMapa& g) {
  MapaCampos m;
  // A negative count is held at 0 because, turned into size_t, it would ask for an enormous
  // reservation; the loop then adds nothing.
  m.reserve(size_t(std::max(0, g.lineas)) * g.campos.size());
  for (int k = 0; k < g.lineas; ++k) {
    const int viejo = g.desdeViejo + g.largoViejo * k;
    const int nuevo = g.desdeNuevo + g.largoNuevo * k;
    for (const CampoMapa& c : g.campos)
      m.push_back({viejo + c.inicioViejo, c.anchoViejo, nuevo + c.inicioNuevo, c.anchoNuevo});
  }
  return m;
}

// Header entries stay first and the groups follow in their order. The copies run in that same
// order, so where two entries overlap in the new record the later one wins.
MapaCampos ArmarMapa(MapaCampos cabecera, const std::vector<LineasMapa>& grupos) {
  for (const LineasMapa& g : grupos) {
    const MapaCampos lineas = ExpandirLineas(g);
    cabecera.insert(cabecera.end(), lineas.begin(), lineas.end());
  }
  return cabecera;
}

namespace {

// A code of 0 becomes EIO, so that a failure isn't explained with the text for no error.
ResultadoConversion FalloSistema(const QString& archivo, int codigo) {
  return FalloConversion(archivo, TextoErrno(codigo ? codigo : EIO));
}

// Returning true with fewer bytes than asked means the file ended, not that it failed; callers
// look at *leidos to tell. One read may return less than requested, hence the loop.
bool LeerTodo(int fd, char* destino, size_t cuantos, size_t* leidos) {
  *leidos = 0;
  while (*leidos < cuantos) {
    const ssize_t r = ::read(fd, destino + *leidos, cuantos - *leidos);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) break;
    *leidos += size_t(r);
  }
  return true;
}

bool EscribirTodo(int fd, const char* datos, size_t cuantos) {
  while (cuantos > 0) {
    const ssize_t w = ::write(fd, datos, cuantos);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      // A write of 0 bytes doesn't set errno, and the callers take their reason from it.
      if (w == 0) errno = ENOSPC;
      return false;
    }
    datos += w;
    cuantos -= size_t(w);
  }
  return true;
}

// The new file beside the target: unique name, the target's permissions (or a new file's).
class NuevoArchivo {
 public:
  explicit NuevoArchivo(const QString& destino) : destino_(destino) {
    ControlConversion& c = ControlPruebasConversion();
    ++c.Escrituras;
    fallar_ = c.FallarEnEscritura > 0 && c.Escrituras == c.FallarEnEscritura;
    // Kept in the target's folder so that the final rename doesn't have to cross file systems.
    temporal_ = QFile::encodeName(destino) + ".~cvXXXXXX";
    fd_ = CrearArchivoUnico(&temporal_);
    if (fd_ < 0) {
      codigo_ = errno;
      return;
    }
    struct stat st;
    // The mask keeps the permission bits, with setuid, setgid and sticky, and drops the file type
    // that st_mode also carries.
    const mode_t modo = ::stat(QFile::encodeName(destino).constData(), &st) == 0
                            ? (st.st_mode & 07777)
                            : mode_t(ModoArchivoNuevo(destino));
    ::fchmod(fd_, modo);
  }
  // Unless Confirmar succeeded, the new file is deleted here, so callers can return at any failure
  // without cleaning up.
  ~NuevoArchivo() {
    if (fd_ >= 0) ::close(fd_);
    if (!hecho_ && !temporal_.isEmpty()) ::unlink(temporal_.constData());
  }
  bool Abierto() const { return fd_ >= 0; }
  bool Escribir(const char* datos, size_t cuantos) {
    if (fallar_) {
      // A full disk: half of the bytes, then the failure.
      EscribirTodo(fd_, datos, cuantos / 2);
      codigo_ = ENOSPC;
      return false;
    }
    if (!EscribirTodo(fd_, datos, cuantos)) {
      // Saved at once, since later calls may change errno before Fallo reads it.
      codigo_ = errno;
      return false;
    }
    return true;
  }
  // To be called once, after the last write. Closing comes before the rename because close can
  // still report a write error, and the target must not be replaced by a file that may be
  // incomplete.
  ResultadoConversion Confirmar() {
    // Needed for files with no content: they never reach Escribir, so the requested failure has to
    // show here.
    if (fallar_) return FalloSistema(destino_, ENOSPC);
    const int fd = fd_;
    // Cleared before closing, so the destructor can't close the same descriptor number a second
    // time, even when close fails.
    fd_ = -1;
    if (::close(fd) != 0) return FalloSistema(destino_, errno);
    if (RenombrarSobre(temporal_, QFile::encodeName(destino_)) != 0)
      return FalloSistema(destino_, errno);
    hecho_ = true;
    return {};
  }
  ResultadoConversion Fallo() const { return FalloSistema(destino_, codigo_ ? codigo_ : EIO); }

 private:
  QString destino_;
  QByteArray temporal_;
  int fd_ = -1;
  int codigo_ = 0;
  bool fallar_ = false;
  bool hecho_ = false;
};

// The progress the record loops report to while an AvanceRegistrosConversion lives.
Progreso*& AvanceRegistros() {
  static Progreso* avance = nullptr;
  return avance;
}

}  // namespace

// Remembers the progress that was set before, so nested objects work as long as they are destroyed
// in reverse order, as scopes do.
AvanceRegistrosConversion::AvanceRegistrosConversion(Progreso* avance) : anterior_(AvanceRegistros()) {
  AvanceRegistros() = avance;
}

AvanceRegistrosConversion::~AvanceRegistrosConversion() { AvanceRegistros() = anterior_; }

// Gives rehacer each old record at its full length and a blank new one, of which it fills only
// what it needs, within largoNuevo bytes. Records are reported counting from 1, to porRegistro
// when given and otherwise to the percentage.
ResultadoConversion RehacerRegistros(const QString& ruta, int largoViejo, int largoNuevo,
                                     const RehacerRegistro& rehacer,
                                     const std::function<void(int64_t, int64_t)>& porRegistro) {
  // Without a progress of its own, the one of the conversion under way, if any.
  AvancePorcentaje porcentaje(AvanceRegistros());
  if (largoViejo <= 0 || largoNuevo <= 0)
    return FalloConversion(ruta, QStringLiteral("largo de registro no válido"));
  const QByteArray nativa = QFile::encodeName(ruta);
  int entrada = ::open(nativa.constData(), O_RDONLY | O_CLOEXEC);
  int64_t largo = 0;
  if (entrada < 0) {
    // A missing file counts as empty: the loop doesn't run and an empty file is created.
    if (errno != ENOENT) return FalloSistema(ruta, errno);
  } else {
    struct stat st;
    if (::fstat(entrada, &st) != 0) {
      // Kept aside because close may overwrite errno.
      const int codigo = errno;
      ::close(entrada);
      return FalloSistema(ruta, codigo);
    }
    largo = st.st_size;
  }
  struct Cerrar {
    int fd;
    ~Cerrar() {
      if (fd >= 0) ::close(fd);
    }
  } cerrar{entrada};
  NuevoArchivo salida(ruta);
  if (!salida.Abierto()) return salida.Fallo();
  // Rounded up so a cut last record counts: 250 bytes in records of 100 give 349 / 100 = 3, the
  // third with 50 bytes read and 50 blanks.
  const int64_t total = (largo + largoViejo - 1) / largoViejo;
  // Blocks of whole records, a few megabytes each.
  const int64_t porBloque = std::clamp<int64_t>((int64_t(4) << 20) / std::max(largoViejo, largoNuevo), 1,
                                                std::max<int64_t>(total, 1));
  std::string viejo(size_t(porBloque * largoViejo), ' ');
  std::string nuevo(size_t(porBloque * largoNuevo), ' ');
  for (int64_t n = 0; n < total; n += porBloque) {
    const int64_t cuantos = std::min(porBloque, total - n);
    size_t leidos = 0;
    if (!LeerTodo(entrada, viejo.data(), size_t(cuantos * largoViejo), &leidos)) return FalloSistema(ruta, errno);
    // The last record cut short is padded with blanks (a file shrunk meanwhile, too).
    std::fill(viejo.begin() + ptrdiff_t(leidos), viejo.begin() + ptrdiff_t(cuantos * largoViejo), ' ');
    // The buffer is reused, so without this the bytes rehacer leaves alone would show the previous
    // block's records.
    std::fill(nuevo.begin(), nuevo.begin() + ptrdiff_t(cuantos * largoNuevo), ' ');
    for (int64_t k = 0; k < cuantos; ++k) {
      rehacer(std::string_view(viejo.data() + k * largoViejo, size_t(largoViejo)), nuevo.data() + k * largoNuevo);
      if (porRegistro)
        porRegistro(n + k + 1, total);
      else
        porcentaje.Poner(n + k + 1, total);
    }
    if (!salida.Escribir(nuevo.data(), size_t(cuantos * largoNuevo))) return salida.Fallo();
  }
  return salida.Confirmar();
}

ResultadoConversion ReorganizarCamposArchivo(const QString& ruta, const MapaCampos& mapa, int largoViejo,
                                             int largoNuevo) {
  // Every old record is whole here, so what each entry copies is the same for all of them.
  struct Copia {
    size_t desde, hacia, cuantos;
  };
  std::vector<Copia> copias;
  for (const CampoMapa& c : mapa) {
    // Positions count from 1, so a start or width of 0 or less marks an entry with nothing to
    // copy.
    if (c.inicioViejo <= 0 || c.anchoViejo <= 0 || c.inicioNuevo <= 0 || c.anchoNuevo <= 0) continue;
    if (c.inicioViejo > largoViejo || c.inicioNuevo > largoNuevo) continue;
    // Cut to what the old record holds, then to the new field and the new record. With largoViejo
    // 100, a field of 10 at 95 gives 6 bytes; in a new field of 8 the last 2 stay blank.
    const int tomado = std::min(c.anchoViejo, largoViejo - c.inicioViejo + 1);
    const int cuantos = std::min({tomado, c.anchoNuevo, largoNuevo - c.inicioNuevo + 1});
    if (cuantos > 0) copias.push_back({size_t(c.inicioViejo - 1), size_t(c.inicioNuevo - 1), size_t(cuantos)});
  }
  // Capturing by reference is sound because RehacerRegistros finishes all its calls before copias
  // goes out of scope.
  return RehacerRegistros(ruta, largoViejo, largoNuevo, [&copias](std::string_view viejo, char* nuevo) {
    for (const Copia& c : copias) std::memcpy(nuevo + c.hacia, viejo.data() + c.desde, c.cuantos);
  });
}

// A single entry spanning the whole record: going from 80 to 100 adds 20 blanks at the end, and
// from 100 to 80 drops the last 20 bytes.
ResultadoConversion CambiarLongitudRegistros(const QString& ruta, int largoViejo, int largoNuevo) {
  return ReorganizarCamposArchivo(ruta, {Mover(1, largoViejo, 1, largoNuevo)}, largoViejo, largoNuevo);
}

namespace {
// origen's bytes (none when origen is empty or missing and faltaVale) and then `anexo`,
// into destino.
ResultadoConversion CopiarConAnexo(const QString& origen, const QString& destino, std::string_view anexo,
                                   bool faltaVale) {
  int entrada = -1;
  if (!origen.isEmpty()) {
    entrada = ::open(QFile::encodeName(origen).constData(), O_RDONLY | O_CLOEXEC);
    if (entrada < 0 && !(faltaVale && errno == ENOENT)) return FalloSistema(origen, errno);
  }
  struct Cerrar {
    int fd;
    ~Cerrar() {
      if (fd >= 0) ::close(fd);
    }
  } cerrar{entrada};
  // origen and destino may be the same file: the old one is read through its open descriptor while
  // the new one grows apart, until Confirmar swaps them.
  NuevoArchivo salida(destino);
  if (!salida.Abierto()) return salida.Fallo();
  if (entrada >= 0) {
    struct stat st;
    // The size only sets the buffer, since the loop reads until the end anyway. It is at least 1
    // because a read into an empty buffer would look like the end of the file.
    const size_t largo = ::fstat(entrada, &st) == 0 ? size_t(std::max<off_t>(st.st_size, 0)) : 0;
    std::string bloque(std::clamp<size_t>(largo, 1, size_t(4) << 20), '\0');
    for (;;) {
      size_t leidos = 0;
      if (!LeerTodo(entrada, bloque.data(), bloque.size(), &leidos)) return FalloSistema(origen, errno);
      if (leidos == 0) break;
      if (!salida.Escribir(bloque.data(), leidos)) return salida.Fallo();
    }
  }
  if (!anexo.empty() && !salida.Escribir(anexo.data(), anexo.size())) return salida.Fallo();
  return salida.Confirmar();
}
}  // namespace

// Here a missing origin is a failure, unlike in AnexarAlArchivo.
ResultadoConversion CopiarArchivoEntero(const QString& origen, const QString& destino) {
  return CopiarConAnexo(origen, destino, {}, false);
}

// Rewrites the whole file instead of appending in place, so a failed write can't leave half of
// datos at its end. A missing file is created with datos alone.
ResultadoConversion AnexarAlArchivo(const QString& ruta, std::string_view datos) {
  return CopiarConAnexo(ruta, ruta, datos, true);
}

// Calls leer with each record and its number from 1 until it returns false. Stopping that way, or
// finding no file, still gives a correct result, so the caller must keep what it found. The view
// points into a reused buffer and must not be kept after the call.
ResultadoConversion RecorrerRegistros(const QString& ruta, int largo,
                                      const std::function<bool(int64_t, std::string_view)>& leer) {
  if (largo <= 0) return FalloConversion(ruta, QStringLiteral("largo de registro no válido"));
  const int entrada = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
  if (entrada < 0) return errno == ENOENT ? ResultadoConversion{} : FalloSistema(ruta, errno);
  struct Cerrar {
    int fd;
    ~Cerrar() { ::close(fd); }
  } cerrar{entrada};
  struct stat st;
  // If the size can't be had, blocks hold one record and the reading still goes on to the end.
  const int64_t registros = ::fstat(entrada, &st) == 0 ? (int64_t(st.st_size) + largo - 1) / largo : 1;
  const int64_t porBloque = std::clamp<int64_t>((int64_t(4) << 20) / largo, 1, std::max<int64_t>(registros, 1));
  std::string bloque(size_t(porBloque * largo), ' ');
  int64_t n = 0;
  for (;;) {
    size_t leidos = 0;
    if (!LeerTodo(entrada, bloque.data(), bloque.size(), &leidos)) return FalloSistema(ruta, errno);
    if (leidos == 0) break;
    const size_t cuantos = (leidos + size_t(largo) - 1) / size_t(largo);
    std::fill(bloque.begin() + ptrdiff_t(leidos), bloque.begin() + ptrdiff_t(cuantos * size_t(largo)), ' ');
    for (size_t k = 0; k < cuantos; ++k)
      if (!leer(++n, std::string_view(bloque.data() + k * size_t(largo), size_t(largo)))) return {};
    // A block not filled means the end was reached. A file that ends exactly on a block takes one
    // more turn, which reads 0 bytes and leaves above.
    if (leidos < bloque.size()) break;
  }
  return {};
}

}  // namespace velmara
