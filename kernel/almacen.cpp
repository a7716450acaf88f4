#include "kernel/almacen.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>

#include "kernel/archivos.h"
#include "kernel/avisos.h"
#include "kernel/estado_proceso.h"
#include "kernel/rutas.h"
#include "platform/nombres_archivo.h"

namespace velmara {

EstadoAlmacen& Almacen() {
  static EstadoAlmacen e;
  return e;
}

namespace {

std::function<void()>& CierreAlmacenPerdido() {
  static std::function<void()> c;
  return c;
}

// The header file at that path as it is now.
CabeceraAbierta CabeceraEnDisco(const QString& ruta) {
  CabeceraAbierta c;
  c.ruta = ruta;
  if (ruta.trimmed().isEmpty()) return c;
  struct statx st {};
  if (::statx(AT_FDCWD, QFile::encodeName(ResolverNombre(ruta)).constData(), 0, STATX_TYPE | STATX_INO | STATX_BTIME,
              &st) != 0 ||
      !S_ISREG(st.stx_mode))
    return c;
  c.existe = true;
  c.dispositivo = (uint64_t(st.stx_dev_major) << 32) | st.stx_dev_minor;
  c.nodo = st.stx_ino;
  c.conNacimiento = (st.stx_mask & STATX_BTIME) != 0;
  if (c.conNacimiento) {
    c.nacimientoS = st.stx_btime.tv_sec;
    c.nacimientoNs = st.stx_btime.tv_nsec;
  }
  return c;
}

bool MismoArchivo(const CabeceraAbierta& a, const CabeceraAbierta& b) {
  if (!a.existe || !b.existe || a.dispositivo != b.dispositivo || a.nodo != b.nodo) return false;
  return !a.conNacimiento || !b.conNacimiento || (a.nacimientoS == b.nacimientoS && a.nacimientoNs == b.nacimientoNs);
}

}  // namespace

void ReiniciarAlmacen() {
  Almacen() = EstadoAlmacen{};
  CierreAlmacenPerdido() = nullptr;
}

void AnotarCabeceraAlmacen() { Almacen().Cabecera = CabeceraEnDisco(RutasAlmacen().RutaPrincipal); }

void OlvidarCabeceraAlmacen() { Almacen().Cabecera = CabeceraAbierta{}; }

bool CabeceraAlmacenVigente() {
  CabeceraAbierta& anotada = Almacen().Cabecera;
  const QString& ruta = RutasAlmacen().RutaPrincipal;
  // Nothing noted for the store in use: nothing to compare with.
  if (anotada.ruta.isEmpty() || anotada.ruta != ruta) return true;
  const CabeceraAbierta ahora = CabeceraEnDisco(ruta);
  if (!anotada.existe) {
    // The untitled store's header, written for the first time by this copy.
    if (ahora.existe) anotada = ahora;
    return true;
  }
  return MismoArchivo(anotada, ahora);
}

bool AlmacenEnSuLugar() {
  if (CabeceraAlmacenVigente()) return true;
  Avisar({TextoAlmacenPerdido(QuitarExtension(Almacen().Cabecera.ruta)), Msg::Exclamacion,
          QString::fromUtf8(TituloAlmacenPerdido)});
  // Noted no more: the closing (or, without one, the next check) does not tell it again.
  OlvidarCabeceraAlmacen();
  if (CierreAlmacenPerdido()) CierreAlmacenPerdido()();
  return false;
}

void RegistrarCierreAlmacenPerdido(std::function<void()> cierre) { CierreAlmacenPerdido() = std::move(cierre); }

QString NombreAlmacenParaUsuario(const QString& base) {
  if (QFileInfo(base).fileName().startsWith(QStringLiteral("~~TMP"), Qt::CaseInsensitive))
    return QStringLiteral("(almacén nuevo sin nombre)");
  return base;
}

QString TextoAlmacenPerdido(const QString& base) {
  return QStringLiteral("El almacén\n[") + NombreAlmacenParaUsuario(base) +
         QStringLiteral("]\nya no se encuentra en esa ubicación: fue renombrado, movido o eliminado\n"
                        "desde otra copia del programa, por otro usuario o en otro equipo.\n\n"
                        "No se grabó ningún cambio ni se creó ningún archivo.\n"
                        "El almacén se cerrará; ábralo de nuevo desde su nueva ubicación.\n");
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "almacen", &ReiniciarAlmacen);
}  // namespace

}  // namespace velmara
