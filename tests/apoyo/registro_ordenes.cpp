/*
 * Turns inotify events into a list of the files that commands touched without their rows naming
 * them. The gate's hooks push a frame when a command starts and pop it when it ends, and queued
 * events go to the frame on top. Since events carry no command, the queue has to be drained before
 * each change of the stack or of the set-aside depth, or they would be credited to the wrong one.
 * A popped frame is then judged against its row, and new faults join the list.
 */
#include "tests/apoyo/registro_ordenes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <sys/inotify.h>
#include <unistd.h>

#include <vector>

#include "kernel/archivos.h"
#include "kernel/puerta.h"
#include "kernel/rutas.h"

namespace velmara::prueba {
namespace {
RegistroOrdenes* gActivo = nullptr;

constexpr uint32_t kLectura = IN_OPEN | IN_ACCESS;
// IN_CLOSE_WRITE counts a file opened for writing as written even if no byte changed.
constexpr uint32_t kEscritura = IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

// The form in which paths are compared: absolute and in capitals, so that names differing only in
// case match.
QString Normal(const QString& ruta) { return QFileInfo(ruta).absoluteFilePath().toUpper(); }
}  // namespace

struct RegistroOrdenes::Estado {
  int fd = -1;
  QHash<int, QString> carpetas;  // watch -> folder ("/…/", as given)
  struct Marco {
    QString clave;
    QHash<QString, bool> tocados;  // path (as the folder holds it) -> written
  };
  // A stack because commands can nest: while an inner one works, events are its own, and the outer
  // one receives them again after the pop.
  std::vector<Marco> pila;
  QStringList faltas;
  QSet<QString> vistas;  // each fault told once
  // A depth, not a flag, so that set-aside stretches can nest; above zero, events are read and
  // dropped.
  int aparte = 0;

  // Every event queued so far, to the command at work now (none: dropped).
  void Vaciar() {
    alignas(struct inotify_event) char bufer[16384];
    for (;;) {
      const ssize_t n = ::read(fd, bufer, sizeof bufer);
      // The descriptor does not block, so an empty queue makes the read fail and ends the loop.
      if (n <= 0) return;
      for (ssize_t i = 0; i < n;) {
        const auto* ev = reinterpret_cast<const struct inotify_event*>(bufer + i);
        // Events vary in size: the header plus the padded name. Stepping on before the filter lets
        // a skipped event still advance the loop.
        i += ssize_t(sizeof(struct inotify_event)) + ev->len;
        if (aparte > 0 || pila.empty() || ev->len == 0 || !(ev->mask & (kLectura | kEscritura))) continue;
        const QString ruta = carpetas.value(ev->wd) + QFile::decodeName(ev->name);
        // VELMARA_REGISTRO=1: every file event and the command it goes to (to look into a row
        // by hand).
        if (qEnvironmentVariableIsSet("VELMARA_REGISTRO"))
          qWarning("registro %s: %s", qPrintable(pila.back().clave), qPrintable(ruta));
        // The first event of a file enters it as read; one write event marks it written, and later
        // reads do not undo that.
        bool& escrito = pila.back().tocados[ruta];
        escrito = escrito || (ev->mask & kEscritura) != 0;
      }
    }
  }

  // The store file of the path table that the path names (the store's folder, its name),
  // or empty: work files, locks, logs and other files are not the table's.
  static QString ArchivoAlmacen(const QString& ruta) {
    for (int n = 1; n <= NumeroRutasAlmacen; ++n) {
      const QString* r = RutaAlmacen(n);
      if (!r || r->isEmpty() || ArchivoTrabajoPrograma(QFileInfo(*r).fileName())) continue;
      if (Normal(*r) == Normal(ruta)) return ResolverNombre(*r);
    }
    return {};
  }

  void Revisar(const Marco& m, const OrdenPuerta* fila, const ContextoOrden& c) {
    if (!fila) return;
    QSet<QString> leidos, escritos, presupuesto;
    for (const QString& r : ArchivosEscritosOrden(*fila, c)) escritos << Normal(r);
    for (const QString& r : ArchivosLeidosOrden(*fila, c)) leidos << Normal(r);
    QString base;
    for (const QString& r : ArchivosPresupuestoOrden(*fila, c, &base)) presupuesto << Normal(r);
    // The budget files the gate knows, of the budget the command was let read.
    static const char* const kPresupuesto[] = {"ZLT", "REC", "APU", "ITM", "FRN", "ACT", "FCP", "IGR", "CRN"};
    for (auto it = m.tocados.begin(); it != m.tocados.end(); ++it) {
      const QString& ruta = it.key();
      const bool escrito = it.value();
      QString falta;
      if (!ArchivoAlmacen(ruta).isEmpty()) {
        const QString n = Normal(ruta);
        // A file the row writes may also be read, but not the reverse: if the row writes A and
        // reads B, reading A passes and writing B is a fault.
        if (escrito ? !escritos.contains(n) : !escritos.contains(n) && !leidos.contains(n))
          falta = escrito ? QStringLiteral("escrito") : QStringLiteral("leído");
      } else if (!base.isEmpty() || !c.Presupuesto.isEmpty()) {
        // The base name reported for the row comes first; the context's budget serves only when
        // that is empty.
        const QString b = base.isEmpty() ? c.Presupuesto : base;
        const QFileInfo fi(ruta);
        bool delPresupuesto = false;
        for (const char* e : kPresupuesto)
          delPresupuesto = delPresupuesto || Normal(fi.absoluteFilePath()) ==
                                                 Normal(QuitarExtensionNombre(b) + u'.' + QLatin1String(e));
        // Reading and writing are not told apart here: either one on an unnamed budget file gives
        // the same fault.
        if (delPresupuesto && !presupuesto.contains(Normal(ruta))) falta = QStringLiteral("leído del presupuesto");
      }
      if (falta.isEmpty()) continue;
      const QString linea = m.clave + QStringLiteral(": ") + ruta + QStringLiteral(" (") + falta + u')';
      if (!vistas.contains(linea)) {
        vistas << linea;
        faltas << linea;
      }
    }
  }
};

RegistroOrdenes::RegistroOrdenes(const QStringList& carpetas) : e_(std::make_unique<Estado>()) {
  e_->fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  for (const QString& c : carpetas) {
    // The closing slash matters, since event names are appended directly to this text. The watch
    // covers the folder's own entries, not those of its subfolders.
    const QString carpeta = CarpetaConBarra(QFileInfo(c).absoluteFilePath());
    const int w = ::inotify_add_watch(e_->fd, QFile::encodeName(carpeta).constData(), kLectura | kEscritura);
    if (w >= 0) e_->carpetas.insert(w, carpeta);
  }
  gActivo = this;
  VigilarOrdenes({[this](const QString& clave) {
                    e_->Vaciar();
                    e_->pila.push_back({clave, {}});
                  },
                  [this](const QString&, const OrdenPuerta* fila, const ContextoOrden& c) {
                    e_->Vaciar();
                    // A command already at work when the record was made has no frame to pop.
                    if (e_->pila.empty()) return;
                    const Estado::Marco m = std::move(e_->pila.back());
                    e_->pila.pop_back();
                    e_->Revisar(m, fila, c);
                  },
                  // The gate's own reading of a row's files, for the row it judges.
                  [this](bool revisando) {
                    // Draining first settles both edges: on entry, earlier events still go to the
                    // command; on leaving, those of the gate's reading are dropped while the depth
                    // is still raised.
                    e_->Vaciar();
                    e_->aparte += revisando ? 1 : -1;
                  }});
}

RegistroOrdenes::~RegistroOrdenes() {
  // The hooks hold this object, so they are removed before its state goes.
  VigilarOrdenes({});
  // A record made later may have taken the place; it stays active.
  if (gActivo == this) gActivo = nullptr;
  if (e_->fd >= 0) ::close(e_->fd);
}

void RegistroOrdenes::Aparte(const std::function<void()>& f) {
  e_->Vaciar();
  ++e_->aparte;
  f();
  // Must come before the depth drops, or what f did would be charged to the command at work.
  e_->Vaciar();
  --e_->aparte;
}

QStringList RegistroOrdenes::SinNombrar() const { return e_->faltas; }
// The lines already told stay remembered, so a repeated fault is not listed again after this.
void RegistroOrdenes::Olvidar() { e_->faltas.clear(); }
RegistroOrdenes* RegistroOrdenes::Activo() { return gActivo; }

void ApartadoDelRegistro(const std::function<void()>& f) {
  if (RegistroOrdenes* r = RegistroOrdenes::Activo()) r->Aparte(f);
  else f();
}

}  // namespace velmara::prueba
