/*
 * Builds the lines of both logs, converts them to Windows-1252 and hands them to AgregarLinea,
 * which adds the line end and appends them. An untitled store has an empty log path, which the
 * store log functions take as success with nothing to write. When an append fails,
 * RegistrarAccesoProceso tells the user itself, while the document and activity functions only
 * return false.
 */
#include "kernel/bitacora.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <string>

#include "kernel/almacen.h"
#include "kernel/avisos.h"
#include "kernel/archivos.h"
#include "kernel/permisos.h"
#include "kernel/registros.h"
#include "platform/archivos_trabajo.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"

namespace velmara {
namespace {

// One append of the whole line: O_APPEND puts it at the end even when another
// process appends at the same moment.
// *error: the system's reason when it fails.
bool AgregarLinea(const QString& ruta, const std::string& linea, int* error = nullptr) {
  // This failure leaves *error untouched, so the caller's initial value stands.
  if (ruta.isEmpty()) return false;
  const std::string datos = linea + "\r\n";
  const int fd = AbrirArchivo(QFile::encodeName(ruta), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = errno;
    return false;
  }
  size_t hecho = 0;
  bool ok = true;
  int e = 0;
  // write may take only part of the data, so the loop goes on from the first byte not yet written;
  // a call interrupted by a signal is repeated.
  while (hecho < datos.size()) {
    const ssize_t n = ::write(fd, datos.data() + hecho, datos.size() - hecho);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false, e = errno;
      break;
    }
    if (n == 0) {
      // A write of 0 bytes sets no errno, so a full disk is reported; stopping here also keeps the
      // loop from running forever.
      ok = false, e = ENOSPC;
      break;
    }
    hecho += size_t(n);
  }
  // Some file systems report a failed write only at close, so its result counts too. An earlier
  // write error is kept, being the first cause.
  if (::close(fd) != 0 && ok) ok = false, e = errno;
  if (!ok && error) *error = e ? e : EIO;
  return ok;
}

QDateTime Ahora(const QDateTime& m) { return m.isValid() ? m : QDateTime::currentDateTime(); }

}  // namespace

QString SelloBitacora(const QDateTime& momento) {
  return Ahora(momento).toString(QStringLiteral("yyyy/MM/dd-HH:mm:ss"));
}

QString RutaBitacoraAlmacen() {
  if (Almacen().AlmacenActual.trimmed().isEmpty()) return {};
  return ResolverNombre(Almacen().AlmacenActual + QStringLiteral(".LOG"));
}

QString RutaLogUso() { return CarpetaSistema() + QStringLiteral("LOGVELMARA.DAT"); }

QString CodigoTipoBitacora(int tipo) {
  // The empty first entry lets tipo be the index itself: 1 gives SOL and 9 gives KON, while 0 and
  // 10 are turned away below.
  static const char* const codigos[] = {"", "SOL", "ODC", "ING", "EDA", "SDA", "TRA", "PGR", "PMO", "KON"};
  if (tipo < 1 || tipo > 9) return {};
  return QString::fromLatin1(codigos[tipo]);
}

bool RegistrarAccesoProceso(const QString& nombreCorto, bool salida, const QString& equipoPrevio,
                            const QString& usuarioPrevio) {
  const QString ruta = RutaBitacoraAlmacen();
  if (ruta.isEmpty()) return true;  // untitled stores keep no log
  const QString sello = SelloBitacora();
  QString linea = (salida ? QStringLiteral("[SALIDA ") : QStringLiteral("[ACCESO ")) + nombreCorto +
                  QStringLiteral("] ") + sello;
  // One known name is enough to write the takeover line. It is put in front with its own line end,
  // so both lines share one stamp and go out in a single append.
  if (!equipoPrevio.isEmpty() || !usuarioPrevio.isEmpty())
    linea = QStringLiteral("[RETOMA ") + nombreCorto + QStringLiteral("] ") + sello + u'\t' + equipoPrevio + u'\t' +
            usuarioPrevio + QStringLiteral("\r\n") + linea;
  int e = 0;
  if (AgregarLinea(ruta, ACp1252(linea), &e)) return true;
  // The store's log is its users' record of who worked in it: a line lost is told.
  Avisar({QStringLiteral("No fue posible anotar %1 en el registro del almacén:\n%2\n%3")
              .arg(salida ? QStringLiteral("la salida de este proceso") : QStringLiteral("la entrada a este proceso"),
                   ruta, TextoErrno(e)) +
              ConsejoArchivoAjeno(ruta, e),
          Msg::Exclamacion});
  return false;
}

bool RegistrarDocumento(int accion, std::string_view numero, int tipo) {
  const QString ruta = RutaBitacoraAlmacen();
  if (ruta.isEmpty()) return true;
  std::string linea = LineaDocumentoBitacora(accion, numero, tipo);
  // Drops the two bytes of CR LF already in the line; otherwise a blank line would follow each
  // document.
  linea.resize(linea.size() - 2);  // AgregarLinea ends it
  return AgregarLinea(ruta, linea);
}

std::string LineaDocumentoBitacora(int accion, std::string_view numero, int tipo) {
  std::string linea = accion == 1 ? "[ELIMINAR]" : "[GRABAR]";
  linea += '\t';
  linea += ACp1252(SelloBitacora());
  linea += '\t';
  // Added byte for byte, as it is already in the log's encoding; the QString fields are the ones
  // that need ACp1252.
  linea += numero;
  linea += '\t';
  linea += ACp1252(CodigoTipoBitacora(tipo));
  linea += '\t';
  linea += ACp1252(ObtenerNombreEquipo());
  linea += '\t';
  linea += ACp1252(ObtenerNombreUsuario());
  linea += "\r\n";
  return linea;
}

bool RegistrarActividad(const QString& rutaLog, const QString& objeto, int accion) {
  QString palabra;
  switch (accion) {
    case ActividadGrabar: palabra = QStringLiteral("Grabar"); break;
    case ActividadAbrir: palabra = QStringLiteral("Abrir"); break;
    case ActividadEliminar: palabra = QStringLiteral("Eliminar"); break;
    // An unknown action leaves before any folder or file is created.
    default: return false;
  }
  // The clock is read once, so date and time belong to the same moment even at midnight.
  const QDateTime ahora = QDateTime::currentDateTime();
  const QString linea = palabra + u'\t' + objeto + u'\t' + ahora.toString(QStringLiteral("yyyy/MM/dd")) + u'\t' +
                        ahora.toString(QStringLiteral("HH:mm:ss")) + u'\t' + ObtenerNombreEquipo() + u'\t' +
                        ObtenerNombreUsuario();
  // Comes before the append because opening with O_CREAT makes a missing file but not its missing
  // folder.
  CrearCarpetas(CarpetaDeRuta(rutaLog));
  return AgregarLinea(rutaLog, ACp1252(linea));
}

}  // namespace velmara
