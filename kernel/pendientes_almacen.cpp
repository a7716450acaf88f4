#include "kernel/pendientes_almacen.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <string>
#include <vector>

#include "kernel/archivos.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/ordenar.h"
#include "kernel/reemplazo.h"
#include "kernel/transaccion.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/zip.h"

namespace velmara {

QString PresupuestoDeCabecera(const QString& rutaCabecera) {
  const QString ruta = ResolverNombre(rutaCabecera);
  std::vector<std::string> lineas;
  // A plain file only: a FIFO in its place would hold the opening for ever.
  if (!QFileInfo(ruta).isFile() || !LeerLineasTexto(ruta, &lineas) || lineas.size() < 6) return {};
  if (!VersionesCabeceraConocidas().contains(DeCp1252(lineas[0]))) return {};
  // As the budget link takes it: the whole line, a path written on another system with
  // its "\" separators.
  QString base = DeCp1252(lineas[5]);
  base.replace(u'\\', u'/');
  return base.trimmed().isEmpty() ? QString() : base;
}

ResultadoPendientes CompletarPendientesAlmacen(const QString& base) {
  ResultadoPendientes r;
  const auto fallar = [&](const QString& texto) {
    r.Correcto = false;
    r.error = texto;
    return r;
  };
  const QString revisar = QStringLiteral("\nRevise que la carpeta del almacén permita escribir y vuelva a abrirlo.");
  // A save cut short is undone before anything else reads the files it touched.
  if (QString e; !DeshacerTransaccionesPendientes(base, &e))
    // The error says what to do: whose file stops it, or to look at the folder.
    return fallar(QStringLiteral("No fue posible deshacer la última grabación incompleta del almacén:\n") + base +
                  u'\n' + e);
  // A rebuild or a conversion killed during its renames is finished: its journal was
  // written only once every new file was complete. Both name their new files alike and
  // each removes the new files no journal of its own names, so the one whose journal is
  // there goes first (two never wait at once: each runs under the whole-store lock and
  // the opening finishes it before anything else runs).
  const bool conversion = QFileInfo::exists(RutaDiarioConversion(base));
  const auto reconstruccion = [&](QString* e) { return CompletarReconstruccionPendiente(base, e); };
  const auto convertir = [&](QString* e) { return CompletarReemplazoPendiente(ArchivosConversion(base), e); };
  const auto falloReconstruccion = [&](const QString& e) {
    return fallar(e.isEmpty() ? QStringLiteral("No fue posible completar la última reconstrucción del almacén:\n") +
                                    base + revisar
                              : e);
  };
  const auto falloConversion = [&](const QString& e) {
    return fallar(e.isEmpty() ? QStringLiteral("No fue posible completar la última conversión del almacén:\n") +
                                    base + revisar
                              : e);
  };
  if (conversion) {
    if (QString e; !convertir(&e)) return falloConversion(e);
    if (QString e; !reconstruccion(&e)) return falloReconstruccion(e);
  } else {
    if (QString e; !reconstruccion(&e)) return falloReconstruccion(e);
    if (QString e; !convertir(&e)) return falloConversion(e);
  }
  r.ConversionCompletada = conversion;
  // The budget the store is linked to, whose refresh also rewrote the store's copy of it.
  const QString presupuesto = PresupuestoDeCabecera(base + QStringLiteral(".CAO"));
  if (!presupuesto.isEmpty()) {
    QString e;
    if (!CompletarReemplazoPendiente(ArchivosActualizacionPresupuesto(presupuesto, base + QStringLiteral(".CDI")), &e))
      r.aviso = e;
  }
  // Work files of tasks that were killed: those of tasks still at work stay.
  QString carpeta = CarpetaDeRuta(base);
  if (carpeta.isEmpty()) carpeta = QStringLiteral(".");
  BorrarTrabajoOrdenAbandonado(carpeta);
  BorrarEscriturasBloqueoAbandonadas(base);
  BorrarGruposTrabajoAbandonados(base);
  // A restore killed while it extracted left its staging folder here; a backup killed
  // while it wrote beside the store, its archive not yet whole.
  BorrarTrabajoZipAbandonado(carpeta);
  // The new files of rewrites and copies (a journal among them) and the locks of shared
  // files, here and beside the linked budget; and the journals' new files as older
  // versions of the program named them, before they were known from their lock.
  BorrarTemporalesAbandonados(base);
  const QString nombre = QFileInfo(base).fileName();
  BorrarArchivosTrabajoAbandonados(carpeta, {nombre + QStringLiteral(".~RCJ.??????"), nombre + QStringLiteral(".~CVJ.??????")});
  if (!presupuesto.isEmpty()) {
    const QFileInfo fp(presupuesto);
    BorrarTemporalesAbandonados(presupuesto);
    BorrarTrabajoOrdenAbandonado(fp.absolutePath());
    BorrarArchivosTrabajoAbandonados(fp.absolutePath(), {fp.fileName() + QStringLiteral(".~PRJ.??????")});
  }
  return r;
}

void BorrarTrabajoAbandonadoCarpeta(const QString& carpeta) {
  if (carpeta.trimmed().isEmpty() || !QFileInfo(carpeta).isDir()) return;
  BorrarTemporalesAbandonadosCarpeta(carpeta);
  BorrarTrabajoOrdenAbandonado(carpeta);
  // Work groups are named after the file they serve: those of a store's file are its own.
  // (the anchor's name, ".~gt" and six characters; its work files add a point and more).
  const QDir dir(carpeta);
  const QString marca = QStringLiteral(".~gt");
  QSet<QString> bases;
  for (const QString& n : dir.entryList({u'*' + marca + QStringLiteral("??????*")}, QDir::Files | QDir::Hidden | QDir::System)) {
    const QString base = n.left(n.lastIndexOf(marca, -1, Qt::CaseInsensitive));
    if (!base.isEmpty() && CabeceraAlmacenDeArchivo(dir.filePath(n)).isEmpty()) bases.insert(base);
  }
  for (const QString& base : bases) BorrarGruposTrabajoAbandonados(dir.filePath(base));
}

}  // namespace velmara
