#include "kernel/transaccion_enlazada.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

#include "kernel/archivos.h"
#include "kernel/registros.h"
#include "platform/archivos_trabajo.h"

namespace velmara {

namespace {

QByteArray Nativo(const QString& ruta) { return QFile::encodeName(ruta); }

QString PrefijoNota(const QString& base) { return base + QStringLiteral(".~tp"); }
QString RutaMarca(const QString& base, const QString& sufijo) { return base + QStringLiteral(".T") + sufijo; }

// ---- Notes ----

constexpr char kMagia[] = "VLMENL1\n";
constexpr char kFin[] = "FIN\n";

struct RangoNota {
  qint64 desde = 0;
  QByteArray datos;
};
struct ArchivoNota {
  QString nombre;  // in the store's folder
  bool existia = false;
  qint64 largo = 0;
  std::vector<RangoNota> rangos;
};
// 'A' in the store that decides (the other stores' bases); 'B' in each other store (the
// deciding store's base and what to put back).
struct Nota {
  qint8 rol = 0;
  QStringList bases;
  std::vector<ArchivoNota> archivos;
};

QByteArray Serializar(const Nota& n) {
  QByteArray b;
  {
    QDataStream o(&b, QIODevice::WriteOnly);
    o.setVersion(QDataStream::Qt_6_0);
    o.writeRawData(kMagia, 8);
    o << n.rol << n.bases << quint32(n.archivos.size());
    for (const ArchivoNota& a : n.archivos) {
      o << a.nombre << a.existia << a.largo << quint32(a.rangos.size());
      for (const RangoNota& r : a.rangos) o << r.desde << r.datos;
    }
  }
  b += QCryptographicHash::hash(b, QCryptographicHash::Sha256);
  b += kFin;
  return b;
}

// False for a note that is not whole: cut short while being written (no store had
// changed yet) or damaged.
bool Interpretar(const QByteArray& b, Nota* n) {
  const qsizetype cola = 32 + 4;
  if (b.size() < 8 + cola || !b.startsWith(QByteArray(kMagia, 8)) || !b.endsWith(kFin)) return false;
  const QByteArray cuerpo = b.left(b.size() - cola);
  if (QCryptographicHash::hash(cuerpo, QCryptographicHash::Sha256) != b.mid(cuerpo.size(), 32)) return false;
  QDataStream l(cuerpo);
  l.setVersion(QDataStream::Qt_6_0);
  l.skipRawData(8);
  quint32 archivos = 0;
  l >> n->rol >> n->bases >> archivos;
  for (quint32 i = 0; i < archivos && l.status() == QDataStream::Ok; ++i) {
    ArchivoNota a;
    quint32 rangos = 0;
    l >> a.nombre >> a.existia >> a.largo >> rangos;
    for (quint32 k = 0; k < rangos && l.status() == QDataStream::Ok; ++k) {
      RangoNota r;
      l >> r.desde >> r.datos;
      a.rangos.push_back(std::move(r));
    }
    n->archivos.push_back(std::move(a));
  }
  return l.status() == QDataStream::Ok && l.atEnd() && (n->rol == 'A' || n->rol == 'B');
}

// The tests' failure injection (ControlPruebasTransaccion) counts the notes' writes with
// the stores' own.
bool FallaDePrueba() {
  ControlTransaccion& c = ControlPruebasTransaccion();
  ++c.Escrituras;
  if (c.FallarEnEscritura <= 0 || c.Escrituras != c.FallarEnEscritura) return false;
  if (c.Cortar && c.AlCortar) c.AlCortar();
  return true;
}
// The tests' kill: past the failing write nothing more is done, as in a dead process.
bool Cortado() {
  const ControlTransaccion& c = ControlPruebasTransaccion();
  return c.Cortar && c.FallarEnEscritura > 0 && c.Escrituras >= c.FallarEnEscritura;
}

void SincronizarCarpetaDe(const QString& ruta) {
  const int fd = ::open(Nativo(QFileInfo(ruta).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

// A note being written: its file, locked while the change runs.
struct NotaAbierta {
  QString ruta;
  int fd = -1;
};

// Creates the note's file (mkstemp-style when `plantilla`, else exactly that name) and
// locks it; false when it exists already or cannot be made (errno says why).
bool CrearNota(const QString& ruta, bool plantilla, NotaAbierta* n) {
  for (int intento = 0; intento < 20; ++intento) {
    QByteArray nombre = Nativo(ruta);
    int fd;
    if (plantilla) {
      nombre += "XXXXXX";
      fd = CrearArchivoUnico(&nombre);
    } else {
      fd = AbrirArchivo(nombre, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC);
    }
    if (fd < 0) return false;
    // Someone settling this folder may have taken it for a note left behind: another name.
    if (BloquearArchivoTrabajo(fd)) {
      n->ruta = QFile::decodeName(nombre);
      n->fd = fd;
      return true;
    }
    ::close(fd);
    if (!plantilla) {
      errno = EEXIST;
      return false;
    }
  }
  errno = EEXIST;
  return false;
}

bool EscribirNota(const NotaAbierta& n, const Nota& contenido, int* error) {
  const QByteArray b = Serializar(contenido);
  const bool falla = FallaDePrueba();
  const qsizetype cuanto = falla ? b.size() / 2 : b.size();
  qsizetype hecho = 0;
  while (hecho < cuanto) {
    const ssize_t w = ::pwrite(n.fd, b.constData() + hecho, size_t(cuanto - hecho), off_t(hecho));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      *error = w < 0 ? errno : ENOSPC;
      return false;
    }
    hecho += w;
  }
  if (falla) {
    *error = ENOSPC;
    return false;
  }
  if (::fdatasync(n.fd) != 0) {
    *error = errno;
    return false;
  }
  SincronizarCarpetaDe(n.ruta);
  return true;
}

// Removes the note, for good on disk (unless a dead process is being played), and lets
// it go.
void CerrarNota(NotaAbierta& n, bool borrar) {
  if (n.fd < 0) return;
  if (borrar) {
    ::unlink(Nativo(n.ruta).constData());
    SincronizarCarpetaDe(n.ruta);
  }
  ::close(n.fd);
  n.fd = -1;
}

// The mark goes for good before the note that names it: a note without its mark would
// take the other stores' parts back.
void BorrarMarca(const QString& base, const QString& sufijo) {
  const QString marca = ResolverNombre(RutaMarca(base, sufijo));
  if (QFile::remove(marca)) SincronizarCarpetaDe(marca);
}

// ---- Putting another store back ----

// What the store's files hold now where the change will write.
bool TomarAntes(const std::map<QString, std::vector<std::pair<int64_t, int64_t>>>& tramos, Nota* nota,
                ResultadoTransaccion* r) {
  for (const auto& [ruta, rangos] : tramos) {
    ArchivoNota a;
    a.nombre = QFileInfo(ruta).fileName();
    const int fd = ::open(Nativo(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT) {
      *r = {false, ruta, TextoErrno(errno)};
      return false;
    }
    if (fd >= 0) {
      struct stat st {};
      if (::fstat(fd, &st) != 0) {
        *r = {false, ruta, TextoErrno(errno)};
        ::close(fd);
        return false;
      }
      a.existia = true;
      a.largo = qint64(st.st_size);
      for (const auto& [desde, cuantos] : rangos) {
        const int64_t fin = std::min<int64_t>(desde + cuantos, a.largo);
        if (desde >= fin) continue;
        RangoNota x;
        x.desde = desde;
        x.datos.resize(qsizetype(fin - desde));
        qsizetype hecho = 0;
        while (hecho < x.datos.size()) {
          const ssize_t l = ::pread(fd, x.datos.data() + hecho, size_t(x.datos.size() - hecho), off_t(desde + hecho));
          if (l < 0 && errno == EINTR) continue;
          if (l <= 0) {
            *r = {false, ruta, l < 0 ? TextoErrno(errno) : QStringLiteral("El archivo se acortó durante la lectura.")};
            ::close(fd);
            return false;
          }
          hecho += l;
        }
        a.rangos.push_back(std::move(x));
      }
      ::close(fd);
    }
    nota->archivos.push_back(std::move(a));
  }
  return true;
}

// Puts the store's files back as the note shows them, in one transaction of the store;
// files the change created go.
bool DevolverOtro(const QString& base, const Nota& nota, ResultadoTransaccion* r) {
  const QDir carpeta = QFileInfo(base).dir();
  TransaccionAlmacen tx(base);
  for (const ArchivoNota& a : nota.archivos) {
    const QString ruta = carpeta.filePath(a.nombre);
    for (const RangoNota& x : a.rangos) {
      const int64_t largo = tx.Largo(ruta);
      if (largo < 0) break;
      if (x.desde <= largo) tx.Escribir(ruta, x.desde, std::string_view(x.datos.constData(), size_t(x.datos.size())));
    }
    const int64_t largo = tx.Largo(ruta);
    if (largo > a.largo) tx.Truncar(ruta, a.largo);
  }
  const bool ok = tx.Confirmar();
  *r = tx.Resultado();
  if (!ok) return false;
  for (const ArchivoNota& a : nota.archivos) {
    const QString ruta = ResolverNombre(carpeta.filePath(a.nombre));
    if (!a.existia && QFileInfo(ruta).isFile() && QFileInfo(ruta).size() == 0) QFile::remove(ruta);
  }
  return true;
}

// ---- Settling ----

enum class Apertura { Abierta, Ausente, Ocupada, Error };

// Opens and locks a note left behind; Ocupada while its change still runs somewhere.
Apertura AbrirNota(const QString& ruta, NotaAbierta* n, Nota* contenido, bool* valida, QString* motivo) {
  const QByteArray nativo = Nativo(ruta);
  const int fd = ::open(nativo.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return Apertura::Ausente;
    *motivo = TextoErrno(errno);
    return Apertura::Error;
  }
  struct flock f {};
  f.l_type = F_WRLCK;
  f.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &f) != 0) {
    ::close(fd);
    return Apertura::Ocupada;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    *motivo = QStringLiteral("No es un archivo de datos.");
    return Apertura::Error;
  }
  if (st.st_nlink == 0) {  // settled meanwhile by someone else
    ::close(fd);
    return Apertura::Ausente;
  }
  QByteArray b(qsizetype(st.st_size), '\0');
  qsizetype hecho = 0;
  while (hecho < b.size()) {
    const ssize_t l = ::pread(fd, b.data() + hecho, size_t(b.size() - hecho), off_t(hecho));
    if (l < 0 && errno == EINTR) continue;
    if (l <= 0) break;
    hecho += l;
  }
  b.resize(hecho);
  n->ruta = ruta;
  n->fd = fd;
  *valida = Interpretar(b, contenido);
  return Apertura::Abierta;
}

// Settles the other store's note: its part stands with the mark, else it is put back.
// Ocupada when that note is held by a change or settling still running.
Apertura ResolverOtra(const QString& rutaNota, const QString& baseOtra, bool marca, QString* error) {
  NotaAbierta n;
  Nota nota;
  bool valida = false;
  QString motivo;
  const Apertura a = AbrirNota(rutaNota, &n, &nota, &valida, &motivo);
  if (a == Apertura::Error) *error = QStringLiteral("No fue posible abrir el archivo:\n%1\n%2").arg(rutaNota, motivo);
  if (a != Apertura::Abierta) return a;
  if (valida && !marca) {
    ResultadoTransaccion r;
    if (!DevolverOtro(baseOtra, nota, &r)) {
      *error = r.Mensaje();
      CerrarNota(n, false);
      return Apertura::Error;
    }
  }
  CerrarNota(n, true);
  return Apertura::Ausente;
}

bool ExisteMarca(const QString& base, const QString& sufijo) {
  return QFileInfo(ResolverNombre(RutaMarca(base, sufijo))).isFile();
}

}  // namespace

// ---- The other store's writes ----

CambioOtroAlmacen::CambioOtroAlmacen(const QString& base) : tx_(base) {}

bool CambioOtroAlmacen::Escribir(const QString& ruta, int64_t desde, std::string_view datos) {
  if (!tx_.Escribir(ruta, desde, datos)) return false;
  tramos_[QFileInfo(ResolverNombre(ruta)).absoluteFilePath()].emplace_back(desde, int64_t(datos.size()));
  return true;
}

bool CambioOtroAlmacen::Anexar(const QString& ruta, std::string_view datos) {
  const int64_t largo = tx_.Largo(ruta);
  return largo >= 0 && Escribir(ruta, largo, datos);
}

// ---- Confirming ----

bool ConfirmarEnlazadas(TransaccionAlmacen& propia, const std::vector<CambioOtroAlmacen*>& todas,
                        ResultadoTransaccion* r) {
  *r = ResultadoTransaccion{};
  std::vector<CambioOtroAlmacen*> otras;
  for (CambioOtroAlmacen* o : todas)
    if (o && !o->Vacio()) otras.push_back(o);
  auto Descartar = [&] {
    propia.Descartar();
    for (CambioOtroAlmacen* o : todas)
      if (o) o->tx_.Descartar();
  };
  auto Falla = [&](const ResultadoTransaccion& x) {
    *r = x;
    Descartar();
    return false;
  };
  if (!propia.Resultado().Correcto) return Falla(propia.Resultado());
  for (CambioOtroAlmacen* o : otras)
    if (!o->Resultado().Correcto) return Falla(o->Resultado());
  if (otras.empty()) {
    const bool ok = propia.Confirmar();
    *r = propia.Resultado();
    return ok;
  }

  // 1. What every other store holds now where its change writes.
  std::vector<Nota> notas(otras.size());
  for (size_t i = 0; i < otras.size(); ++i) {
    notas[i].rol = 'B';
    notas[i].bases = {propia.Base()};
    ResultadoTransaccion x;
    if (!TomarAntes(otras[i]->tramos_, &notas[i], &x)) return Falla(x);
  }

  // 2. The notes under one name: this store's written first, so that a note found in
  // another store always has this store's beside it.
  NotaAbierta propiaNota;
  std::vector<NotaAbierta> otrasNotas(otras.size());
  auto Soltar = [&](bool borrar) {
    for (NotaAbierta& n : otrasNotas) CerrarNota(n, borrar);
    CerrarNota(propiaNota, borrar);
  };
  Nota decide;
  decide.rol = 'A';
  for (CambioOtroAlmacen* o : otras) decide.bases << o->Base();
  int e = 0;
  QString sufijo;
  // The notes are the change's own work files, which the user never chose: a failure with
  // one is told of the first file the change writes in that store.
  const QString primero = propia.PrimerArchivo().isEmpty() ? otras.front()->tx_.PrimerArchivo() : propia.PrimerArchivo();
  for (int intento = 0; intento < 20 && sufijo.isEmpty(); ++intento) {
    if (!CrearNota(PrefijoNota(propia.Base()), true, &propiaNota)) return Falla({false, primero, TextoErrno(errno)});
    if (!EscribirNota(propiaNota, decide, &e)) {
      Soltar(!Cortado());
      return Falla({false, primero, TextoErrno(e)});
    }
    const QString s = propiaNota.ruta.right(6);
    bool libres = true;
    for (size_t i = 0; i < otras.size() && libres; ++i) {
      const QString ruta = PrefijoNota(otras[i]->Base()) + s;
      if (!CrearNota(ruta, false, &otrasNotas[i])) {
        e = errno;
        Soltar(true);
        if (e != EEXIST) return Falla({false, otras[i]->tx_.PrimerArchivo(), TextoErrno(e)});
        libres = false;
      }
    }
    if (libres) sufijo = s;
  }
  if (sufijo.isEmpty()) return Falla({false, primero, TextoErrno(EEXIST)});
  for (size_t i = 0; i < otras.size(); ++i) {
    if (EscribirNota(otrasNotas[i], notas[i], &e)) continue;
    Soltar(!Cortado());
    return Falla({false, otras[i]->tx_.PrimerArchivo(), TextoErrno(e)});
  }

  // 3. The other stores, each whole or not at all.
  size_t hechas = 0;
  while (hechas < otras.size() && otras[hechas]->tx_.Confirmar()) ++hechas;
  ResultadoTransaccion fallo;
  if (hechas < otras.size()) {
    fallo = otras[hechas]->tx_.Resultado();
  } else {
    // 4. This store with the mark: from here on every part stands.
    const QString marca = RutaMarca(propia.Base(), sufijo);
    propia.Escribir(marca, 0, "X");
    if (propia.Confirmar()) {
      // The other stores' notes go first: once they are gone the mark decides nothing.
      for (NotaAbierta& n : otrasNotas) CerrarNota(n, true);
      BorrarMarca(propia.Base(), sufijo);
      CerrarNota(propiaNota, true);
      return true;
    }
    fallo = propia.Resultado();
  }
  if (Cortado()) {
    Soltar(false);
    return Falla(fallo);
  }
  // The other stores already written go back as they were; what cannot, the notes put
  // back at the next opening or save of either store.
  QString pendiente;
  for (size_t i = 0; i < hechas; ++i) {
    ResultadoTransaccion x;
    if (!DevolverOtro(otras[i]->Base(), notas[i], &x)) pendiente = x.Mensaje();
  }
  Soltar(pendiente.isEmpty());
  if (!pendiente.isEmpty())
    fallo.Motivo += QStringLiteral("\n%1\nSe restaurará antes de la próxima grabación de ese almacén.").arg(pendiente);
  return Falla(fallo);
}

// ---- Settling what a dead process left ----

bool ResolverCambiosEnlazados(const QString& base, const QStringList& nombres, QString* error) {
  const QFileInfo fb(base);
  const QDir carpeta = fb.dir();
  const QString prefijo = fb.fileName() + QStringLiteral(".~tp");
  bool todo = true;
  auto fallo = [&](const QString& texto) {
    todo = false;
    if (error && error->isEmpty()) *error = texto;
  };
  for (const QString& nombre : nombres) {
    if (!nombre.startsWith(prefijo, Qt::CaseInsensitive) || nombre.size() != prefijo.size() + 6) continue;
    const QString sufijo = nombre.right(6);
    NotaAbierta n;
    Nota nota;
    bool valida = false;
    QString motivo;
    const Apertura a = AbrirNota(carpeta.filePath(nombre), &n, &nota, &valida, &motivo);
    if (a == Apertura::Error)
      fallo(QStringLiteral("No fue posible abrir el archivo:\n%1\n%2").arg(carpeta.filePath(nombre), motivo));
    if (a != Apertura::Abierta) continue;
    // A note cut short was being written when its process died: no store had changed.
    if (!valida) {
      CerrarNota(n, true);
      continue;
    }
    if (nota.rol == 'A') {
      // This store decided: its mark says whether the others keep their parts. Its own
      // journals are undone by now, so the mark is final.
      const bool marca = ExisteMarca(base, sufijo);
      bool quedan = false;
      for (const QString& otra : nota.bases) {
        QString e;
        const Apertura x = ResolverOtra(PrefijoNota(otra) + sufijo, otra, marca, &e);
        if (x == Apertura::Ausente) continue;
        quedan = true;
        if (x == Apertura::Error) fallo(e);
      }
      if (quedan) {
        CerrarNota(n, false);
        continue;
      }
      BorrarMarca(base, sufijo);
      CerrarNota(n, true);
      continue;
    }
    // This store took part; the deciding store's own pending saves are undone first, so
    // that its mark is final.
    const QString decide = nota.bases.value(0);
    QString e;
    if (decide.isEmpty() || !QFileInfo(decide).dir().exists()) {
      fallo(QStringLiteral("No fue posible consultar el almacén:\n%1\npara completar la última grabación de este "
                           "almacén.")
                .arg(decide));
      CerrarNota(n, false);
      continue;
    }
    if (!DeshacerTransaccionesPendientes(decide, &e)) {
      fallo(e);
      CerrarNota(n, false);
      continue;
    }
    if (!ExisteMarca(decide, sufijo)) {
      ResultadoTransaccion r;
      if (!DevolverOtro(base, nota, &r)) {
        fallo(r.Mensaje());
        CerrarNota(n, false);
        continue;
      }
    }
    CerrarNota(n, true);
  }
  return todo;
}

}  // namespace velmara
