/*
 * Packs chosen store files into one zip archive and brings such an archive back into a store
 * folder, by running the external programs zip and unzip. Packing copies the files one at a time
 * into a work folder, adds them under numbered names, puts the name list in last and only then
 * writes the finished archive to its destination. Unpacking lists the members, extracts them to a
 * staging folder and checks the name list before it asks for the store's lock and moves the files
 * in as one transaction. Both directions report through a result code and a message text.
 */
#include "tools/sincronizacion_paquete.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStorageInfo>
#include <map>

#include "kernel/archivos.h"
#include "kernel/transaccion.h"
#include "platform/carpetas.h"
#include "platform/zip.h"

namespace velmara {
namespace {

// Positions count from 1: ExtensionSincronizacion(1) gives "CAO" and ExtensionSincronizacion(16)
// gives "PMO", so a change of order changes what a number means. NombreSincronizable uses the same
// table as its list of permitted extensions.
constexpr const char* kExtensiones[EntradasSincronizacion] = {"CAO", "ISU", "EMP", "PRO", "CEN", "CE",  "CS",  "COT",
                                                               "SOL", "ODC", "ING", "EDA", "SDA", "TRA", "PGR", "PMO"};
constexpr int kEsperaMs = 120000;  // the archiver gets about two minutes per call

// Runs an archiver program with its arguments; true when it ended by itself with one of
// the accepted exit codes. *salida gets its standard output.
bool Ejecutar(const QString& programa, const QStringList& argumentos, std::initializer_list<int> aceptados,
              QString* mensaje, QByteArray* salida = nullptr, bool* sinPrograma = nullptr) {
  QProcess p;
  // Standard error stays apart because DesempaquetarArchivos reads the output line by line as
  // member names; a warning mixed in would be taken for a member and refused.
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.start(programa, argumentos, QIODevice::ReadOnly);
  if (!p.waitForStarted(kEsperaMs)) {
    // Only this branch sets *sinPrograma, which lets a caller tell a program that did not start
    // from one that ran and failed.
    if (sinPrograma) *sinPrograma = true;
    *mensaje = QStringLiteral("No se pudo ejecutar el programa \"%1\". Verifique que esté instalado en el equipo.")
                   .arg(programa);
    return false;
  }
  QByteArray leido;
  // waitForFinished also returns false for a process that has already ended, so the state is
  // looked at before the wait counts as a timeout.
  while (!p.waitForFinished(kEsperaMs)) {
    if (p.state() == QProcess::NotRunning) break;
    p.kill();
    // The kill is not immediate; this wait of up to five seconds lets the process end before p is
    // destroyed.
    p.waitForFinished(5000);
    *mensaje = QStringLiteral("El programa \"%1\" no terminó a tiempo.").arg(programa);
    return false;
  }
  leido = p.readAllStandardOutput();
  // After a crash the exit code means nothing, so this test comes before the codes are compared.
  if (p.exitStatus() != QProcess::NormalExit) {
    *mensaje = QStringLiteral("El programa \"%1\" terminó de forma anormal.").arg(programa);
    return false;
  }
  for (int c : aceptados)
    if (p.exitCode() == c) {
      // Filled only on an accepted code; on other outcomes the caller's buffer stays as it was.
      if (salida) *salida = leido;
      return true;
    }
  *mensaje = QStringLiteral("El programa \"%1\" terminó con el código de error %2.").arg(programa).arg(p.exitCode());
  const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
  if (!err.isEmpty()) *mensaje += u'\n' + err;
  return false;
}

// Reads the whole file into memory before writing, so a source that cannot be read leaves the
// destination untouched.
bool CopiarArchivo(const QString& origen, const QString& destino) {
  std::string bytes;
  if (!LeerArchivoCompleto(origen, &bytes)) return false;
  return GrabarArchivoCompleto(destino, bytes);
}

QString NombreDeRuta(const QString& ruta) { return ruta.mid(CarpetaDeRuta(ruta).size()); }

// Number from a NAMES.DAT line ("blank n blank"); -1 when the line holds no plain number.
int NumeroLinea(const QString& linea) {
  // " 12 " gives 12; an empty line or "12a" gives -1, which the callers refuse through their lower
  // limits.
  bool ok = false;
  const int n = linea.trimmed().toInt(&ok);
  return ok ? n : -1;
}

// Why a write into the folder failed: its free space when the disk is full.
QString TextoFalloEscritura(const QString& d, qint64 necesario) {
  // necesario is the number of bytes that had to fit. Where no size is known yet the caller passes
  // 1, and the text about missing space then appears only with zero bytes free.
  QStorageInfo info(d);
  if (info.isValid() && info.bytesAvailable() >= 0 && info.bytesAvailable() < necesario)
    return QStringLiteral("El disco en la unidad %1 no tiene espacio.").arg(d);
  return QStringLiteral("Ha ocurrido un error al tratar de escribir en la unidad %1").arg(d);
}

}  // namespace

QString ExtensionSincronizacion(int n) {
  if (n < 1 || n > EntradasSincronizacion) return {};
  return QLatin1String(kExtensiones[n - 1]);
}

bool NombreSincronizable(const QString& nombre) {
  // An accepted name is later joined to the destination folder, so a separator of either kind is
  // refused: the file must land directly in that folder.
  if (!NombreMiembroSeguro(nombre) || nombre.contains(u'/') || nombre.contains(u'\\')) return false;
  // The last dot decides: "obra.isu" gives ISU and passes, "obra.isu.exe" gives EXE and fails. A
  // dot at position 0, as in ".ISU", is refused because no base name would remain.
  const qsizetype punto = nombre.lastIndexOf(u'.');
  if (punto <= 0) return false;
  const QString ext = nombre.mid(punto + 1).toUpper();
  for (const char* e : kExtensiones)
    if (ext == QLatin1String(e)) return true;
  return false;
}

// With -j the member is stored without its folder, so the work copy of position 3 becomes plain
// 3.TMP. The "--" ends the options, so a file name that starts with a dash is not read as one.
bool AgregarAlPaquete(const QString& f, const QString& z, QString* mensaje) {
  // 12: zip had nothing to do, which leaves the archive as it was.
  return Ejecutar(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-j"), QStringLiteral("-X"), z,
                                          QStringLiteral("--"), f},
                  {0, 12}, mensaje);
}

// -o overwrites without asking, since nobody could answer a prompt here, and -j drops stored
// folders, so the members land directly in f.
bool ExtraerPaquete(const QString& z, const QString& f, QString* mensaje) {
  // A missing archive counts as success with nothing extracted.
  if (!QFileInfo::exists(z)) return true;
  // 1: warnings only, every member was extracted.
  if (Ejecutar(QStringLiteral("unzip"), {QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("-j"), z,
                                         QStringLiteral("-d"), f},
               {0, 1}, mensaje))
    return true;
  *mensaje = QStringLiteral("Ha ocurrido un error al tratar de leer la unidad %1\n%2").arg(CarpetaDeRuta(z), *mensaje);
  return false;
}

// For a list of four entries whose third is empty the members are 1.TMP, 2.TMP and 4.TMP, and
// NAMES.DAT starts with " 4 ", the size of the list and not the number packed. Unpacking depends
// on this, as it takes that first number as the upper limit for the positions. The returns before
// the final write leave d/n untouched.
int EmpaquetarArchivos(const QStringList& lista, const QString& w, const QString& d, const QString& n,
                       QString* mensaje) {
  // Anchored, so that a packing killed half-way leaves nothing for good in the folder.
  const CarpetaTrabajoZip trabajo(QDir(w).absolutePath());
  if (!trabajo.Vale()) {
    *mensaje = TextoFalloEscritura(w, 1);
    return 0;
  }
  const QString t = trabajo.Ruta();
  const QString z = t + QStringLiteral("/paquete.zip");
  QString nombres = QStringLiteral(" %1 \r\n").arg(lista.size());
  for (int i = 0; i < lista.size(); ++i) {
    const QString e = lista.at(i).trimmed();
    if (e.isEmpty()) continue;
    const QString origen = ResolverNombre(e);
    if (!ExisteArchivo(origen)) continue;
    const QString copia = t + QStringLiteral("/%1.TMP").arg(i + 1);
    if (!CopiarArchivo(origen, copia)) {
      *mensaje = QStringLiteral("No se pudo leer el archivo %1").arg(origen);
      return 0;
    }
    if (!AgregarAlPaquete(copia, z, mensaje)) {
      *mensaje = TextoFalloEscritura(w, QFileInfo(copia).size()) + u'\n' + *mensaje;
      return 0;
    }
    // Removing the copy once it is zipped keeps the room needed in w to one uncompressed file at a
    // time beside the archive.
    QFile::remove(copia);
    nombres += QStringLiteral(" %1 \r\n%2\r\n").arg(i + 1).arg(NombreDeRuta(e));
  }
  // The list goes in last because its text is complete only after the loop. When no file was
  // packed, the archive still gets this list and the packing succeeds.
  const QString lista_ = t + QStringLiteral("/NAMES.DAT");
  if (!GrabarArchivoCompleto(lista_, nombres.toStdString()) || !AgregarAlPaquete(lista_, z, mensaje)) {
    *mensaje = TextoFalloEscritura(w, nombres.size());
    return 0;
  }
  std::string bytes;
  if (!QFileInfo::exists(z) || !LeerArchivoCompleto(z, &bytes)) {
    *mensaje = QStringLiteral("Ha ocurrido un error al tratar de escribir en la unidad %1").arg(w);
    return 0;
  }
  // The old archive of that name stays whole until the new one is complete; another
  // user's that this one may not replace is named with its owner.
  if (!GrabarArchivoCompleto(d + u'/' + n, bytes)) {
    *mensaje = NegativaReemplazo(d + u'/' + n);
    if (mensaje->isEmpty()) *mensaje = TextoFalloEscritura(d, qint64(bytes.size()));
    return 0;
  }
  return -1;
}

int DesempaquetarArchivos(const QString& n, const QString& s, const QString& d, const PreguntasPaquete& preguntas,
                          QString* mensaje) {
  const QString a = ResolverNombre(s + u'/' + n);
  if (!QFileInfo(a).isFile()) return PaqueteNoValido;
  const QString z = QFileInfo(a).absoluteFilePath();
  const QString destino = QDir(d).absolutePath();

  // The member list first: nothing but n.TMP and NAMES.DAT is extracted.
  QByteArray salida;
  bool sinPrograma = false;
  // -Z1 prints the bare member names, one per line, without extracting anything.
  if (!Ejecutar(QStringLiteral("unzip"), {QStringLiteral("-Z1"), z}, {0}, mensaje, &salida, &sinPrograma)) {
    // Otherwise not a zip archive, or an empty one.
    return sinPrograma ? PaqueteError : PaqueteNoValido;
  }
  static const QRegularExpression miembroNumerado(QStringLiteral("^([0-9]{1,2})\\.TMP$"),
                                                  QRegularExpression::CaseInsensitiveOption);
  bool conNombres = false;
  std::map<int, QString> miembros;  // n -> member name as stored
  for (const QByteArray& l : salida.split('\n')) {
    const QString m = QString::fromUtf8(l).remove(u'\r');
    if (m.isEmpty()) continue;
    if (m.compare(QStringLiteral("NAMES.DAT"), Qt::CaseInsensitive) == 0) {
      conNombres = true;
      continue;
    }
    const auto c = miembroNumerado.match(m);
    // "01.TMP" and "1.TMP" both give 1, so the second of them is refused as a duplicate. "17.TMP"
    // is out of range, and a name with a folder does not match and gives 0.
    const int k = c.hasMatch() ? c.captured(1).toInt() : 0;
    if (k < 1 || k > EntradasSincronizacion || miembros.count(k)) {
      *mensaje = QStringLiteral("El archivo contiene un miembro no permitido: %1").arg(m);
      return PaqueteNoValido;
    }
    miembros[k] = m;
  }
  if (!conNombres) return PaqueteNoValido;

  // Anchored: an unpacking killed half-way leaves its staging to the next opening of the store.
  const CarpetaTrabajoZip preparado(destino);
  if (!preparado.Vale()) {
    *mensaje = QStringLiteral("Ha ocurrido un error al tratar de escribir en la unidad %1").arg(destino);
    return PaqueteError;
  }
  const QString p = preparado.Ruta();
  if (!ExtraerPaquete(z, p, mensaje)) return PaqueteError;

  QString archivoNombres;
  // The search ignores case because the member check above accepted the list's name in any case.
  for (const QString& e : QDir(p).entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (e.compare(QStringLiteral("NAMES.DAT"), Qt::CaseInsensitive) == 0) archivoNombres = p + u'/' + e;
  std::vector<std::string> lineas;
  if (archivoNombres.isEmpty() || !LeerLineasTexto(archivoNombres, &lineas)) return PaqueteNoValido;

  // Every pair is checked before anything moves.
  struct Par {
    int n;
    QString nombre;
    QString miembro;
  };
  std::vector<Par> pares;
  const int cuenta = lineas.empty() ? -1 : NumeroLinea(QString::fromLatin1(lineas[0]));
  if (cuenta < 0 || cuenta > EntradasSincronizacion) {
    *mensaje = QStringLiteral("La lista de archivos del paquete no es válida.");
    return PaqueteNoValido;
  }
  QString base;
  for (size_t i = 1; i + 1 < lineas.size() && int(pares.size()) < cuenta; i += 2) {
    const int k = NumeroLinea(QString::fromLatin1(lineas[i]));
    const QString nombre = QString::fromUtf8(lineas[i + 1]);
    const QString b = nombre.left(nombre.lastIndexOf(u'.'));
    // base is empty only before the first pair, so that pair sets the store name and the later
    // ones must agree with it.
    if (k < 1 || k > cuenta || !miembros.count(k) || !NombreSincronizable(nombre) ||
        (!base.isEmpty() && b.compare(base, Qt::CaseInsensitive) != 0)) {
      *mensaje = QStringLiteral("La lista de archivos del paquete nombra un archivo no permitido: %1").arg(nombre);
      return PaqueteNoValido;
    }
    base = b;
    QString extraido;
    for (const QString& e : QDir(p).entryList(QDir::Files))
      if (e.compare(miembros[k], Qt::CaseInsensitive) == 0) extraido = p + u'/' + e;
    if (extraido.isEmpty()) return PaqueteError;
    pares.push_back({k, nombre, extraido});
  }
  // A list without pairs is a success that takes no lock and starts no transaction.
  if (pares.empty()) return PaqueteCorrecto;

  // Declared before tx and so destroyed after it: the lock is still held while the transaction
  // object goes away.
  std::shared_ptr<void> bloqueo;
  if (preguntas.bloquear) {
    bloqueo = preguntas.bloquear(destino + u'/' + base);
    if (!bloqueo) return PaqueteBloqueado;
  }

  // Another user's file that this one may not replace is refused before any question.
  for (const Par& par : pares)
    if (*mensaje = NegativaReemplazo(ResolverNombre(destino + u'/' + par.nombre)); !mensaje->isEmpty())
      return PaqueteError;
  TransaccionAlmacen tx(destino + u'/' + base);
  std::vector<const Par*> rechazados;
  for (const Par& par : pares) {
    const QString o = ResolverNombre(destino + u'/' + par.nombre);
    // Without a sobreescribir function an existing file is kept. A file that does not exist yet
    // moves in without a question.
    if (QFileInfo::exists(o) && !(preguntas.sobreescribir && preguntas.sobreescribir(o))) {
      rechazados.push_back(&par);
      continue;
    }
    std::string bytes;
    if (!LeerArchivoCompleto(par.miembro, &bytes)) return PaqueteError;
    if (!tx.Reemplazar(o, std::move(bytes))) {
      *mensaje = tx.Resultado().Mensaje();
      return PaqueteError;
    }
  }
  // The copies of refused files are written only after this succeeds, so a failed transaction
  // leaves no n.TMP in the destination.
  if (!tx.Confirmar()) {
    *mensaje = tx.Resultado().Mensaje();
    return PaqueteError;
  }
  // A file kept at the user's word leaves its new copy beside it.
  for (const Par* par : rechazados)
    if (!CopiarArchivo(par->miembro, destino + QStringLiteral("/%1.TMP").arg(par->n))) {
      *mensaje = QStringLiteral("Ha ocurrido un error al tratar de escribir en la unidad %1").arg(destino);
      return PaqueteError;
    }
  return PaqueteCorrecto;
}

}  // namespace velmara
