#include "kernel/almacen.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>

#include "kernel/archivos.h"
#include "kernel/avisos.h"
#include "kernel/estado_proceso.h"
#include "kernel/puerta.h"
#include "kernel/rutas.h"
#include "platform/archivos_trabajo.h"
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

// The file at that path (encoded for the file system) as it is now.
CabeceraAbierta ArchivoEnDisco(const char* nativa) {
  CabeceraAbierta c;
  struct statx st {};
  if (::statx(AT_FDCWD, nativa, 0, STATX_TYPE | STATX_INO | STATX_BTIME, &st) != 0 || !S_ISREG(st.stx_mode)) return c;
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

// The header file at that path as it is now.
CabeceraAbierta CabeceraEnDisco(const QString& ruta) {
  CabeceraAbierta c;
  if (!ruta.trimmed().isEmpty()) c = ArchivoEnDisco(QFile::encodeName(ResolverNombre(ruta)).constData());
  c.ruta = ruta;
  return c;
}

bool MismoArchivo(const CabeceraAbierta& a, const CabeceraAbierta& b) {
  if (!a.existe || !b.existe || a.dispositivo != b.dispositivo || a.nodo != b.nodo) return false;
  return !a.conNacimiento || !b.conNacimiento || (a.nacimientoS == b.nacimientoS && a.nacimientoNs == b.nacimientoNs);
}

// A file this copy puts in place of the header it works with (a combination or a restore
// into the open store, a synchronisation, a conversion, whatever command it is) is the
// store's header from then on: the replacement is this copy's own, not another's. Asked
// before each rename of the program: is its target the header noted?
bool ReemplazaCabeceraAnotada(const char* destino) {
  const CabeceraAbierta& anotada = Almacen().Cabecera;
  return !anotada.ruta.isEmpty() && anotada.existe && MismoArchivo(anotada, ArchivoEnDisco(destino));
}

// Told once that rename is done: the new file, when it stands at the header's own path.
void AnotarCabeceraReemplazada(const char* destino) {
  CabeceraAbierta& anotada = Almacen().Cabecera;
  const CabeceraAbierta enSuRuta = CabeceraEnDisco(anotada.ruta);
  if (MismoArchivo(enSuRuta, ArchivoEnDisco(destino))) anotada = enSuRuta;
}

[[maybe_unused]] const bool kReemplazosVigilados =
    (VigilarRenombres(&ReemplazaCabeceraAnotada, &AnotarCabeceraReemplazada), true);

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

Aviso AvisoAlmacenPerdido() {
  const QString& ruta = Almacen().Cabecera.ruta;
  return {TextoAlmacenPerdido(QuitarExtension(ruta), CabeceraEnDisco(ruta).existe), Msg::Exclamacion,
          QString::fromUtf8(TituloAlmacenPerdido)};
}

void CerrarAlmacenNoEncontrado() {
  // Noted no more: the closing (or, without one, the next check) does not tell it again.
  OlvidarCabeceraAlmacen();
  Almacen().AperturaPerdida = Almacen().AperturasAlmacen;
  if (CierreAlmacenPerdido()) CierreAlmacenPerdido()();
}

bool AlmacenEnSuLugar() {
  if (CabeceraAlmacenVigente()) return true;
  // Refused already: told once, at the end of the command at work (or back in the loop).
  if (OrdenRechazada()) return false;
  // A command at work is refused with it: told, and the store closed, at its end.
  if (HayOrdenEnCurso()) {
    RechazarOrden({AvisoAlmacenPerdido(), true});
    return false;
  }
  Avisar(AvisoAlmacenPerdido());
  CerrarAlmacenNoEncontrado();
  return false;
}

void RegistrarCierreAlmacenPerdido(std::function<void()> cierre) { CierreAlmacenPerdido() = std::move(cierre); }

QString NombreAlmacenParaUsuario(const QString& base) {
  if (QFileInfo(base).fileName().startsWith(QStringLiteral("~~TMP"), Qt::CaseInsensitive))
    return QStringLiteral("(almacén nuevo sin nombre)");
  return base;
}

QString TextoAlmacenPerdido(const QString& base, bool reemplazado) {
  const QString almacen = QStringLiteral("El almacén\n[") + NombreAlmacenParaUsuario(base) + QStringLiteral("]\n");
  const QString nada = QStringLiteral("No se grabó ningún cambio ni se creó ningún archivo.\n");
  if (reemplazado)
    return almacen +
           QStringLiteral("fue reemplazado desde otra copia del programa, por otro usuario o en otro equipo:\n"
                          "su archivo principal ya no es el que se abrió (una copia de seguridad restaurada\n"
                          "o combinada en él, u otro almacén grabado con su nombre).\n\n") +
           nada + QStringLiteral("El almacén se cerrará; ábralo de nuevo para trabajar con lo que contiene ahora.\n");
  return almacen +
         QStringLiteral("ya no se encuentra en esa ubicación: fue renombrado, movido o eliminado\n"
                        "desde otra copia del programa, por otro usuario o en otro equipo.\n\n") +
         nada +
         QStringLiteral("El almacén se cerrará; si aún existe con otro nombre o en otra carpeta,\n"
                        "ábralo de nuevo desde allí.\n");
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "almacen", &ReiniciarAlmacen);
}  // namespace

}  // namespace velmara
