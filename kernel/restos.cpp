/*
 * Finds record files that end in a partial record and copies those trailing bytes into a separate
 * file beside the original. The scan of the open store's paths looks only at file lengths, and its
 * list becomes the message for the user. GuardarRestoArchivo starts from a path, cuts the tail out
 * of the bytes on disk and hands it to GuardarResto, which does the writing. A caller needs a true
 * result before it overwrites or cuts the original, since the tail may exist nowhere else.
 */
#include "kernel/restos.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/archivos.h"
#include "kernel/disenos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "platform/carpetas.h"

namespace velmara {

std::vector<RegistroParcial> ArchivosConRegistroParcial() {
  const TablaRutasAlmacen& r = RutasAlmacen();
  const struct {
    const QString* ruta;
    int largo;
  } archivos[] = {
      {&r.RutaInsumos, RegInsumo::Largo},           {&r.RutaEmpleados, RegEmpleado::Largo},
      {&r.RutaProveedores, RegProveedor::Largo},    {&r.RutaCentros, RegCentro::Largo},
      {&r.RutaContratos, RegContrato::Largo},       {&r.RutaCuentasEntrada, RegCuentaEntrada::Largo},
      {&r.RutaCuentasSalida, RegCuentaSalida::Largo}, {&r.RutaCotizaciones, RegCotizacion::Largo},
      {&r.RutaSolicitudes, RegDocumento::Largo},    {&r.RutaOrdenes, RegDocumento::Largo},
      {&r.RutaIngresos, RegDocumento::Largo},       {&r.RutaEntradas, RegDocumento::Largo},
      {&r.RutaSalidas, RegDocumento::Largo},        {&r.RutaTraslados, RegDocumento::Largo},
      {&r.RutaPagosMO, RegPago::Largo},             {&r.RutaPagosGenerales, RegPago::Largo},
      {&r.RutaPlantillasInsumos, RegDocumento::Largo}, {&r.RutaPlantillasObra, RegContrato::Largo},
      {&r.RutaImputaciones, RegImputacion::Largo},
  };
  std::vector<RegistroParcial> v;
  for (const auto& a : archivos) {
    // A path still empty in the table and a file that does not exist are both passed over, not
    // reported as damage.
    if (a.ruta->isEmpty()) continue;
    const QFileInfo fi(ResolverNombre(*a.ruta));
    if (!fi.isFile()) continue;
    // For example, with records of 100 bytes a file of 1050 gives 1050 % 100 = 50 and is listed
    // with 50 bytes; a file of 1000 gives 0 and is left out.
    if (const int64_t resto = int64_t(fi.size()) % a.largo; resto > 0) v.push_back({fi.filePath(), resto});
  }
  return v;
}

QString TextoRegistrosParciales(const std::vector<RegistroParcial>& archivos) {
  if (archivos.empty()) return {};
  QString t = QStringLiteral("Los siguientes archivos del almacén terminan en un registro\n"
                             "incompleto; fueron cortados o dañados fuera del programa:\n\n");
  for (const RegistroParcial& a : archivos)
    t += QStringLiteral("%1: %2 bytes sobrantes\n").arg(a.archivo).arg(a.bytes);
  t += QStringLiteral("\nEl programa lee cada archivo hasta su último registro completo.\n"
                      "Los bytes sobrantes no se borran: antes de reescribir el archivo\n"
                      "se guardan junto a él, en un archivo de extensión .RESTO.\n"
                      "Revise estos archivos o recupérelos de una copia de seguridad.");
  return t;
}

namespace {

// True when the file holds exactly these bytes.
bool MismosBytes(const QString& ruta, std::string_view bytes) {
  // The size is compared first, so a file of another length is rejected without being read.
  std::string actual;
  return QFileInfo(ruta).size() == qint64(bytes.size()) && LeerArchivoCompleto(ruta, &actual) && actual == bytes;
}

}  // namespace

bool GuardarResto(const QString& ruta, std::string_view bytes, QString* resto, int* codigo, bool* creado) {
  resto->clear();
  if (creado) *creado = false;
  if (bytes.empty()) return true;
  // Readable by whoever may read the file itself (taken before the new file exists).
  const mode_t modo = mode_t(ModoArchivoNuevo(ruta));
  for (int n = 1; n < 1000; ++n) {
    const QString nombre = ruta + QStringLiteral(".RESTO") + (n > 1 ? QString::number(n) : QString());
    const QByteArray nativa = QFile::encodeName(nombre);
    // O_EXCL makes the open fail when the name is taken, so an earlier RESTO file is never
    // overwritten. The file starts as 0600 and gets its final mode only after all the bytes are
    // in.
    const int fd = ::open(nativa.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      // Only a taken name is worth trying the next number; any other error ends the search and is
      // reported below.
      if (errno != EEXIST) break;
      if (MismosBytes(nombre, bytes)) {
        *resto = nombre;
        return true;
      }
      continue;
    }
    size_t hecho = 0;
    bool ok = true;
    while (ok && hecho < bytes.size()) {
      // write may accept fewer bytes than asked, so the loop goes on from hecho, and a call
      // interrupted by a signal is repeated.
      const ssize_t w = ::write(fd, bytes.data() + hecho, bytes.size() - hecho);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) ok = false;
      else hecho += size_t(w);
    }
    ok = ok && ::fchmod(fd, modo) == 0 && ::fsync(fd) == 0;
    // Saved now because close and unlink may change errno before it is reported.
    const int error = errno;
    ok = ::close(fd) == 0 && ok;
    if (ok) {
      *resto = nombre;
      if (creado) *creado = true;
      return true;
    }
    ::unlink(nativa.constData());  // half a copy is no copy
    if (codigo) *codigo = error ? error : ENOSPC;
    return false;
  }
  if (codigo) *codigo = errno ? errno : EEXIST;
  return false;
}

bool GuardarRestoArchivo(const QString& ruta, int largo, QString* resto, int* codigo) {
  resto->clear();
  const QString real = ResolverNombre(ruta);
  const QFileInfo fi(real);
  if (largo <= 0 || !fi.isFile() || fi.size() % largo == 0) return true;
  std::string todo;
  if (!LeerArchivoCompleto(real, &todo)) {
    if (codigo) *codigo = errno ? errno : EIO;
    return false;
  }
  // The tail is measured on the bytes just read, not on the size taken earlier, so the cut matches
  // the data in hand.
  const size_t cola = todo.size() % size_t(largo);
  return GuardarResto(real, std::string_view(todo).substr(todo.size() - cola), resto, codigo);
}

QString TextoRestoNoGuardado(const QString& ruta, int codigo) {
  return QStringLiteral("No se pudieron guardar aparte los bytes del registro incompleto del archivo:\n%1\n%2")
      .arg(ruta, TextoErrno(codigo));
}

QString TextoRestosGuardados(const std::vector<QString>& restos) {
  if (restos.empty()) return {};
  QString t = QStringLiteral("Los bytes de los registros incompletos, que el almacén no usa,\n"
                             "se conservaron sin cambios en:\n");
  for (const QString& r : restos) t += u'\n' + r;
  return t;
}

}  // namespace velmara
