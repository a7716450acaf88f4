/*
 * Holds the table of paths of the open store and does the work on its files as a group: naming,
 * copying, moving, deleting, listing for backup and testing access. AsignarRutasAlmacen fills the
 * table from a base path (folder and store name without extension), and many of the functions
 * below read it, so it has to be filled before they are of use. kEntradas ties each numbered path
 * to its suffix and its member of the table. Two sets of files matter throughout: the extensions
 * in ExtensionesArchivos, and the additional ones known only to kEntradas or recognised as chart
 * caches. Names are matched without regard to case, because a store copied from elsewhere may
 * spell them differently.
 */
#include "kernel/rutas.h"
#include "platform/archivos_trabajo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/archivos_trabajo.h"
#include "kernel/avisos.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "kernel/estado_proceso.h"

namespace velmara {
namespace {

// Describes one path of the table. The pointer to member lets the same loop fill, number or list
// the paths without naming each one.
struct EntradaRuta {
  const char* sufijo;  // appended to the base, or a program-folder file name
  QString TablaRutasAlmacen::*miembro;
  bool carpetaPrograma;
};

using T = TablaRutasAlmacen;
// The position in this array, counted from 1, is the number that RutaAlmacen and SufijoRutaAlmacen
// take, so an entry inserted in the middle shifts the numbers after it. The array size is fixed:
// with too few entries the rest would hold null pointers, which the loops below would then use. A
// store entry's suffix must begin with a point, since ArchivosDelAlmacen tells the two kinds apart
// by it and ArchivosAdicionalesAlmacen skips the first character.
const EntradaRuta kEntradas[NumeroRutasAlmacen] = {
    {".CAO", &T::RutaPrincipal, false},
    {".ISU", &T::RutaInsumos, false},
    {".EMP", &T::RutaEmpleados, false},
    {".PRO", &T::RutaProveedores, false},
    {".CEN", &T::RutaCentros, false},
    {".CON", &T::RutaContratos, false},
    {".CE", &T::RutaCuentasEntrada, false},
    {".CS", &T::RutaCuentasSalida, false},
    {".COT", &T::RutaCotizaciones, false},
    {".PFJ", &T::RutaPrefijos, false},
    {".FIR", &T::RutaFirmas, false},
    {".SOL", &T::RutaSolicitudes, false},
    {".ODC", &T::RutaOrdenes, false},
    {".ING", &T::RutaIngresos, false},
    {".EDA", &T::RutaEntradas, false},
    {".SDA", &T::RutaSalidas, false},
    {".TRA", &T::RutaTraslados, false},
    {".PMO", &T::RutaPagosMO, false},
    {".PGR", &T::RutaPagosGenerales, false},
    {".PLI", &T::RutaPlantillasInsumos, false},
    {".PLO", &T::RutaPlantillasObra, false},
    {".ATZ", &T::RutaPermisosAlmacen, false},
    {".AMO", &T::RutaActasManoObra, false},
    {".AGR", &T::RutaActasGenerales, false},
    {".INV", &T::RutaInventario, false},
    {".MOV", &T::RutaMovimiento, false},
    {".EXT", &T::RutaExtracto, false},
    {".PEN", &T::RutaPendientes, false},
    {".HSI", &T::RutaHistorialInsumos, false},
    {".HSE", &T::RutaHistorialEmpleados, false},
    {".HSP", &T::RutaHistorialProveedores, false},
    {".HSC", &T::RutaHistorialCentros, false},
    {".IYT", &T::RutaHistorialTraslados, false},
    {".HSG", &T::RutaHistorialPagosGenerales, false},
    {".HSA", &T::RutaHistorialPagosMO, false},
    {".HSSO", &T::RutaHistorialSolicitudes, false},
    {".HED", &T::RutaHistorialEntradas, false},
    {".HSO", &T::RutaHistorialOrdenes, false},
    {".HPR", &T::RutaHistorialPrecios, false},
    {".HKO", &T::RutaHistorialContratos, false},
    {".HDC", &T::RutaHistorialDocumentos, false},
    {".RFR", &T::RutaResumenFrentes, false},
    {".RCN", &T::RutaResumenCentros, false},
    {".RCF", &T::RutaResumenCentrosDetallado, false},
    {".RFC", &T::RutaResumenFrentesDetallado, false},
    {".RPG", &T::RutaResumenPagos, false},
    {".RPC", &T::RutaResumenPagosCentros, false},
    {".RKA", &T::RutaResumenCuentas, false},
    {".RIN", &T::RutaResumenInsumos, false},
    {".RGR", &T::RutaResumenGeneral, false},
    {".RPE", &T::RutaResumenPeriodico, false},
    {"RVI.TMP", &T::RutaTrabajoRecursosInsumos, true},
    {"IVC.TMP", &T::RutaTrabajoItemsCentros, true},
    {"APUSR2.TMP", &T::RutaTrabajoApusReales, true},
    {"PLANILLA.TMP", &T::RutaTrabajoPlanilla, true},
    {"DESCPLA.TMP", &T::RutaTrabajoDescripcionPlanilla, true},
    {".CRI", &T::RutaInsumosCriticos, false},
    {".SDE", &T::RutaSalidasEquipos, false},
    {".ALA", &T::RutaInformeEspecial, false},
    {".FRC", &T::RutaFrentes, false},
    {".CLN", &T::RutaClasesInsumos, false},
    {".UNN", &T::RutaUnidadesInsumos, false},
    {".CLC", &T::RutaClasesCentros, false},
    {".UNC", &T::RutaUnidadesCentros, false},
    {".IKP", &T::RutaListaIKP, false},
    {".CUM", &T::RutaDocumentosPendientes, false},
    {".FXP", &T::RutaFacturasPagar, false},
    {".VRF", &T::RutaVerificacion, false},
    {".DSV", &T::RutaSinVinculo, false},
    {".FPG", &T::RutaFormatoPlanillaGeneral, false},
    {".FPM", &T::RutaFormatoPlanillaMO, false},
    {".KPV", &T::RutaContratosPorVencer, false},
    {".CEQ", &T::RutaConsumoEquivalente, false},
    {".CDI", &T::RutaCopiaRecursosItems, false},
    {".IPD", &T::RutaImputaciones, false},
    {".LMD", &T::RutaUltimasPosiciones, false},
    {".LST", &T::RutaListado, false},
    {".KJ", &T::RutaContratoPlanilla, false},
    {".VCN", &T::RutaCentrosEquivalentes, false},
    {".INS", &T::RutaInsumosAntiguos, false},
};

// Path of a store file of a base; an existing file with its name in another case wins.
QString RutaDeExtension(const QString& base, const QString& extension) {
  return ResolverNombre(base + u'.' + extension);
}

// Copies src over dst through a temporary file beside dst, so an interrupted copy leaves
// dst as it was. The permission bits of the source travel with it.
bool CopiarSobre(const QString& src, const QString& dst) {
  QFile in(src);
  if (!in.open(QIODevice::ReadOnly)) return false;
  ReemplazoArchivo out(dst);
  if (!out.Abierto()) return false;
  // The mode is read from the open handle, so it belongs to the very file being copied. If it
  // cannot be read, the copy goes on without setting it.
  struct stat st {};
  if (::fstat(in.handle(), &st) == 0) out.Permisos(unsigned(st.st_mode));
  while (!in.atEnd()) {
    const QByteArray bloque = in.read(1 << 20);
    // An empty block alone may just mean the end of the file; together with an error it means the
    // data is incomplete, and returning before Confirmar leaves dst untouched.
    if (bloque.isEmpty() && in.error() != QFileDevice::NoError) return false;
    if (!out.Escribir(std::string_view(bloque.constData(), size_t(bloque.size())))) return false;
  }
  // The read error is tested before Confirmar, so a source that was only partly read never
  // replaces dst.
  return in.error() == QFileDevice::NoError && out.Confirmar();
}

// Canonical paths see through symbolic links but are empty for a file that does not exist, so two
// different missing files would compare equal. That is why they are used only when both exist,
// with absolute paths otherwise.
bool MismoArchivo(const QString& a, const QString& b) {
  const QFileInfo fa(a), fb(b);
  if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
  return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// A read-only file system counts as denied access, the same as missing permissions. Other errors,
// such as a full disk, do not.
bool EsErrorAcceso(int e) { return e == EACCES || e == EPERM || e == EROFS; }

}  // namespace

QString RutaPuc() { return ResolverNombre(CarpetaConBarra(CarpetaPrograma()) + QStringLiteral("PUC.DAT")); }

// Numbers count from 1 and the array from 0, hence i - 1. A number out of range gives an empty
// string.
QString ExtensionArchivo(int i) {
  if (i < 1 || i > NumeroExtensiones) return {};
  const std::string_view e = ExtensionesArchivos[size_t(i - 1)];
  return QString::fromLatin1(e.data(), qsizetype(e.size()));
}

// The single table lives for the whole process and is created on first use. Resetting it assigns
// over the same object, so pointers handed out by RutaAlmacen stay valid and simply see the new
// values.
TablaRutasAlmacen& RutasAlmacen() {
  static TablaRutasAlmacen t;
  return t;
}

// Clears everything in the table, including the backup list and the two texts that
// LeerArchivoPrograma stores there, not only the paths.
void ReiniciarRutasAlmacen() { RutasAlmacen() = TablaRutasAlmacen{}; }

// Returns a pointer into the shared table, so writing through it changes the open store's path.
// Null for a number outside 1..NumeroRutasAlmacen.
QString* RutaAlmacen(int n) {
  if (n < 1 || n > NumeroRutasAlmacen) return nullptr;
  return &(RutasAlmacen().*(kEntradas[n - 1].miembro));
}

QString SufijoRutaAlmacen(int n) {
  if (n < 1 || n > NumeroRutasAlmacen) return {};
  return QString::fromLatin1(kEntradas[n - 1].sufijo);
}

// Expects a bare file name without a folder: "rvi.tmp" matches "RVI.TMP", but a full path would
// match nothing.
bool ArchivoTrabajoPrograma(const QString& nombre) {
  for (const EntradaRuta& e : kEntradas)
    if (e.carpetaPrograma && nombre.compare(QLatin1String(e.sufijo), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Changes only the members listed in kEntradas; the web page, support address and backup list in
// the same table keep their values.
void AsignarRutasAlmacen(const QString& base) {
  TablaRutasAlmacen& t = RutasAlmacen();
  const QString programa = CarpetaPrograma();
  // One listing of the store's folder tells which names exist in another case, instead
  // of one folder scan per missing file.
  QHash<QString, QString> enDisco;  // upper-cased name -> name on disk
  // Exact names are kept apart from the upper-cased ones because a folder may hold both OBRA.ISU
  // and obra.isu, which share one key in enDisco. The exact spelling then has to win.
  QSet<QString> exactos;
  if (!base.isEmpty()) {
    const QFileInfo fi(base);
    const QDir dir = fi.dir();
    if (dir.exists()) {
      const QStringList nombres = dir.entryList({fi.fileName() + QStringLiteral(".*")}, QDir::Files);
      for (const QString& n : nombres) {
        enDisco.insert(n.toUpper(), n);
        exactos.insert(n);
      }
    }
  }
  const QString carpetaBase = CarpetaDeRuta(base);
  const QString nombreBase = base.mid(carpetaBase.size());
  for (const EntradaRuta& e : kEntradas) {
    if (e.carpetaPrograma) {
      t.*(e.miembro) = ResolverNombre(programa + QLatin1String(e.sufijo));
      continue;
    }
    // For the base /d/OBRA and the suffix .ISU the name is OBRA.ISU. If only obra.isu is on disk,
    // the path becomes /d/obra.isu; if neither exists, it stays /d/OBRA.ISU, the name a new file
    // would get.
    const QString nombre = nombreBase + QLatin1String(e.sufijo);
    const auto it = enDisco.constFind(nombre.toUpper());
    t.*(e.miembro) = carpetaBase + (it != enDisco.constEnd() && !exactos.contains(nombre) ? *it : nombre);
  }
}

QString BuscarNombreTemporal(const QString& carpeta) {
  const QString c = CarpetaConBarra(carpeta);
  // One listing of the folder instead of a thousand lookups.
  QSet<int> usados;
  QDir dir(c.isEmpty() ? QStringLiteral(".") : c);
  const QStringList nombres = dir.entryList({QStringLiteral("~~TMP*")}, QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& n : nombres) {
    qsizetype punto = n.indexOf(u'.');
    if (punto < 0) punto = n.size();
    bool ok = false;
    // The first five characters are "~~TMP", so the number lies between them and the first point,
    // or the end of the name when there is none.
    const int k = n.mid(5, punto - 5).toInt(&ok);
    // Converting the number back to text accepts only the spelling this function produces:
    // "~~TMP7.DAT" marks 7 as used, while "~~TMP007" does not, as 7 written back is not "007".
    if (ok && k >= 0 && k <= 999 && QString::number(k) == n.mid(5, punto - 5)) usados.insert(k);
  }
  // Takes the lowest free number: with 0, 1 and 3 in use the result is ~~TMP2. No file is created,
  // so the name is not reserved for the caller.
  int n = 0;
  while (n < 999 && usados.contains(n)) ++n;
  return c + QStringLiteral("~~TMP") + QString::number(n);
}

// Returns the destination path, and an empty string only when the path has no file name or the
// copy failed. A source that is not a regular file also gives the destination path, although
// nothing was copied, so a result does not prove that the file is there.
QString CopiarArchivoACarpeta(const QString& carpeta, const QString& ruta) {
  const QString origen = ResolverNombre(ruta);
  const QString nombre = QFileInfo(origen).fileName();
  if (nombre.isEmpty()) return {};
  const QString destino = ResolverNombre(CarpetaConBarra(carpeta) + nombre);
  if (!QFileInfo(origen).isFile()) return destino;
  // Copying a file onto itself is pointless, so a source already in the folder counts as copied.
  if (MismoArchivo(origen, destino)) return destino;
  if (!CopiarSobre(origen, destino)) return {};
  return destino;
}

QStringList ArchivosTrabajoInformes() {
  const TablaRutasAlmacen& t = RutasAlmacen();
  const QString programa = CarpetaPrograma();
  QStringList lista = {
      t.RutaExtracto,
      ResolverNombre(programa + QStringLiteral("RESUCENT.TMP")),
      ResolverNombre(programa + QStringLiteral("RESUPROV.TMP")),
      t.RutaPendientes,
      t.RutaHistorialInsumos,
      t.RutaHistorialEmpleados,
      t.RutaHistorialProveedores,
      t.RutaHistorialCentros,
      t.RutaHistorialTraslados,
      t.RutaHistorialPagosGenerales,
      t.RutaHistorialPagosMO,
      t.RutaHistorialSolicitudes,
      t.RutaHistorialOrdenes,
      t.RutaHistorialPrecios,
      t.RutaHistorialContratos,
      t.RutaHistorialDocumentos,
      t.RutaResumenGeneral,
      t.RutaResumenFrentes,
      t.RutaResumenCentros,
      t.RutaResumenCentrosDetallado,
      t.RutaResumenFrentesDetallado,
      t.RutaResumenPagos,
      t.RutaResumenPagosCentros,
      t.RutaResumenCuentas,
      t.RutaResumenInsumos,
      t.RutaTrabajoRecursosInsumos,
      t.RutaTrabajoItemsCentros,
      t.RutaTrabajoApusReales,
      t.RutaTrabajoPlanilla,
      t.RutaTrabajoDescripcionPlanilla,
      t.RutaInsumosCriticos,
      t.RutaDocumentosPendientes,
      t.RutaFacturasPagar,
      t.RutaVerificacion,
      t.RutaSinVinculo,
  };
  // Members not yet assigned are empty; they are removed so that callers such as
  // EliminarArchivosTrabajo get only real paths.
  lista.removeAll(QString());
  return lista;
}

// The report files and chart caches go in every mode. Mode 1 also deletes the inventory file and
// mode 2 the movement file; any other value deletes neither.
void EliminarArchivosTrabajo(int modo) {
  TablaRutasAlmacen& t = RutasAlmacen();
  if (modo == 1) {
    BorrarArchivo(t.RutaInventario);
    // Set together with the loss of the inventory file. CopiarAlmacenComo saves and restores this
    // value around its own clean-up.
    Almacen().AlmacenModificado = -1;
  } else if (modo == 2) {
    BorrarArchivo(t.RutaMovimiento);
  }
  for (const QString& r : ArchivosTrabajoInformes()) BorrarArchivo(r);

  // Chart caches: exactly "<store>.D" and two digits. A store name may itself contain
  // a point, so a wider pattern would take another store's files (OBRA and OBRA.DOS).
  const QString base = Almacen().AlmacenActual;
  if (base.isEmpty()) return;
  const QFileInfo fi(base);
  QDir dir = fi.dir();
  const QString nombreBase = fi.fileName();
  const QStringList nombres = dir.entryList({nombreBase + QStringLiteral(".D??")}, QDir::Files);
  for (const QString& n : nombres) {
    // The filter ignores case and a point is part of the pattern, so length and prefix are checked
    // again before deleting. For the store OBRA, OBRA.D07 has 4 + 4 = 8 characters and ends in two
    // digits, so it qualifies.
    if (n.size() != nombreBase.size() + 4) continue;
    if (n.left(nombreBase.size()).compare(nombreBase, Qt::CaseInsensitive) != 0) continue;
    const QChar d1 = n.at(n.size() - 2), d2 = n.at(n.size() - 1);
    if (!(d1 >= u'0' && d1 <= u'9' && d2 >= u'0' && d2 <= u'9')) continue;
    BorrarArchivo(dir.filePath(n));
  }
}

// Lists the files on disk that belong to the store but that a loop over ExtensionesArchivos would
// miss: the other suffixes of kEntradas and the chart caches. Since it reads the folder, it must
// run before the files are renamed or deleted.
QStringList ArchivosAdicionalesAlmacen(const QString& base) {
  QStringList rutas;
  if (base.trimmed().isEmpty()) return rutas;
  const QFileInfo fi(base);
  const QDir dir = fi.dir();
  const QString nombreBase = fi.fileName();
  auto delCatalogo = [](const QString& ext) {
    for (std::string_view e : ExtensionesArchivos)
      if (ext.compare(QLatin1String(e.data(), qsizetype(e.size())), Qt::CaseInsensitive) == 0) return true;
    return false;
  };
  auto adicional = [&](const QString& ext) {
    if (delCatalogo(ext)) return false;
    // The + 1 skips the suffix's point, because ext comes without one.
    for (const EntradaRuta& e : kEntradas)
      if (!e.carpetaPrograma && ext.compare(QLatin1String(e.sufijo + 1), Qt::CaseInsensitive) == 0) return true;
    return ext.size() == 3 && ext.at(0).toUpper() == u'D' && ext.at(1).isDigit() && ext.at(2).isDigit();
  };
  // Name filters match without regard to case: a store copied from elsewhere keeps its names.
  for (const QString& n : dir.entryList({nombreBase + QStringLiteral(".*")}, QDir::Files | QDir::Hidden)) {
    if (n.size() <= nombreBase.size() + 1 || n.left(nombreBase.size()).compare(nombreBase, Qt::CaseInsensitive) != 0)
      continue;
    // Everything after the store's name and its point is taken as the extension. For the store
    // OBRA, the file OBRA.DOS.MOV gives "DOS.MOV", which matches no entry, so files of a store
    // named OBRA.DOS are left alone.
    if (adicional(n.mid(nombreBase.size() + 1))) rutas << dir.filePath(n);
  }
  return rutas;
}

// Swaps the extension for .LST, so /d/OBRA.ISU gives /d/OBRA.LST. When the file shares the open
// store's base path, the table's own listing path is returned instead, which keeps the spelling
// found on disk.
QString RutaListadoDe(const QString& archivo) {
  const QFileInfo info(archivo);
  const QString sinExtension =
      info.suffix().isEmpty() ? archivo : archivo.left(archivo.size() - info.suffix().size() - 1);
  const TablaRutasAlmacen& t = RutasAlmacen();
  if (!t.RutaListado.isEmpty() && !t.RutaPrincipal.isEmpty() &&
      QFileInfo(sinExtension).absoluteFilePath().compare(QFileInfo(QuitarExtension(t.RutaPrincipal)).absoluteFilePath(),
                                                          Qt::CaseInsensitive) == 0)
    return t.RutaListado;
  return sinExtension + QStringLiteral(".LST");
}

// Moves only the additional files; those in ExtensionesArchivos are left to the caller. A failure
// does not stop the loop, so false can mean that some files moved and others did not.
bool MoverArchivosAdicionales(const QString& viejaBase, const QString& nuevaBase) {
  bool ok = true;
  const qsizetype largo = QFileInfo(viejaBase).fileName().size();
  for (const QString& origen : ArchivosAdicionalesAlmacen(viejaBase)) {
    // Only the length of the old name is cut off, which keeps the rest as spelled on disk: from
    // OBRA to /d/CASA, obra.mov becomes /d/CASA.mov.
    const QString destino = nuevaBase + QFileInfo(origen).fileName().mid(largo);
    if (RenombrarSobre(QFile::encodeName(origen), QFile::encodeName(destino)) == 0) continue;
    // Another file system (a store pasted into another disk): copied, then the old one goes.
    ok = errno == EXDEV && CopiarSobre(origen, destino) && BorrarRuta(QFile::encodeName(origen)) == 0 && ok;
  }
  return ok;
}

bool EliminarArchivosAlmacen(const QString& base, bool aPapelera) {
  bool ok = true;
  // The open store's own files go only by the program's own doing (its untitled work thrown
  // away, its old name after a rename): the checks on the open store's writes stand aside.
  const QString principal = RutasAlmacen().RutaPrincipal;
  // The optional lets the object be created only when base is the open store, yet live until the
  // function returns, so it also covers the work files deleted at the end.
  std::optional<SinJuicio> propio;
  if (!base.isEmpty() && !principal.trimmed().isEmpty() &&
      QDir::cleanPath(QFileInfo(QuitarExtension(principal)).absoluteFilePath())
              .compare(QDir::cleanPath(QFileInfo(base).absoluteFilePath()), Qt::CaseInsensitive) == 0)
    propio.emplace();
  if (!base.isEmpty()) {
    QStringList rutas;
    for (std::string_view e : ExtensionesArchivos)
      rutas << RutaDeExtension(base, QString::fromLatin1(e.data(), qsizetype(e.size())));
    rutas << ArchivosAdicionalesAlmacen(base);
    for (const QString& ruta : rutas) {
      if (!QFileInfo(ruta).isFile()) continue;
      // The deletion stands before ok in the expression, so the remaining files are still tried
      // after one has failed.
      ok = (aPapelera ? EnviarAPapelera(ruta) : BorrarArchivo(ruta)) && ok;
    }
  }
  // These calls act on the open store's table, not on base, so the open store's work files go even
  // when another store is being deleted.
  EliminarArchivosTrabajo(1);
  EliminarArchivosTrabajo(2);
  return ok;
}

// Copies the header and the files in ExtensionesArchivos; inventory, movement or chart files known
// only as additional ones are not copied. The table still points to the old store afterwards.
bool CopiarAlmacenComo(const QString& nuevaBase) {
  const QString principal = ResolverNombre(RutasAlmacen().RutaPrincipal);
  if (principal.isEmpty() || nuevaBase.isEmpty()) return false;
  const QString viejaBase = QuitarExtension(principal);
  // Saving a store onto its own name would first throw away the very files to copy.
  if (MismoArchivo(principal, RutaDeExtension(nuevaBase, QStringLiteral("CAO")))) return true;
  // A target that keeps some of its old files would mix two stores: stop instead. Clearing
  // the target changes nothing in the store being copied: whether its balances need a
  // rebuild stays as it was.
  const int modificado = Almacen().AlmacenModificado;
  const bool limpio = EliminarArchivosAlmacen(nuevaBase, true);
  Almacen().AlmacenModificado = modificado;
  if (!limpio) return false;
  bool ok = true;
  if (QFileInfo(principal).isFile()) ok = CopiarSobre(principal, nuevaBase + QStringLiteral(".CAO"));
  // Starts at 2 because the CAO header was copied just above. Files the store does not have are
  // skipped, and one failed copy makes the result false without stopping the others.
  for (int i = 2; i <= NumeroExtensiones; ++i) {
    const QString ext = ExtensionArchivo(i);
    const QString origen = RutaDeExtension(viejaBase, ext);
    if (!QFileInfo(origen).isFile()) continue;
    ok = CopiarSobre(origen, nuevaBase + u'.' + ext) && ok;
  }
  return ok;
}

// Leaves its result in ListaArchivosRespaldo, replacing the previous list. Paths go in whether or
// not the files exist, so the user of the list has to check. Without a preguntar function the
// budget is never offered.
void ListarArchivosRespaldo(const QString& base, const std::function<bool(const Aviso& pregunta)>& preguntar) {
  QStringList& lista = RutasAlmacen().ListaArchivosRespaldo;
  lista.clear();
  for (int i = 1; i <= NumeroExtensiones; ++i) lista << RutaDeExtension(base, ExtensionArchivo(i));

  QString presupuesto;
  std::vector<std::string> lineas;
  const QString cao = RutaDeExtension(base, QStringLiteral("CAO"));
  if (QFileInfo(cao).isFile() && LeerLineasTexto(cao, &lineas) && !lineas.empty()) {
    static const char* const versiones[] = {"VELMARA 1.0",  "VELMARA 1.01", "VELMARA 1.20",
                                            "VELMARA 1.30", "VELMARA 1.31", "VELMARA 1.40",
                                            "VELMARA 1.50", "VELMARA 1.60", "VELMARA 1.83"};
    bool conocida = false;
    for (const char* v : versiones) conocida = conocida || lineas[0] == v;
    // The sixth line is read as the budget's path only under a first line from the list above;
    // with any other header its meaning is not assumed. Backslashes become slashes so that the
    // path works here.
    if (conocida && lineas.size() >= 6) presupuesto = DeCp1252(lineas[5]).replace(u'\\', u'/');
  }
  if (!preguntar || presupuesto.trimmed().isEmpty()) return;
  if (!QFileInfo(ResolverNombre(presupuesto + QStringLiteral(".ZLT"))).isFile()) return;
  if (!preguntar({QStringLiteral("Desea incluir el Presupuesto en la copia de seguridad?"), Msg::SiNo | Msg::Pregunta,
                  QStringLiteral("Backup")}))
    return;
  for (const char* e : {"ZLT", "REC", "APU", "ITM", "TAP", "TIT", "FRN", "ACT", "CRN"})
    lista << RutaDeExtension(presupuesto, QString::fromLatin1(e));
}

// Gives copies of the table's paths, in the order of kEntradas. Some may be empty when the table
// is not filled, so callers have to skip those.
QStringList ArchivosDelAlmacen() {
  QStringList rutas;
  for (int n = 1; n <= NumeroRutasAlmacen; ++n)
    if (SufijoRutaAlmacen(n).startsWith(u'.')) rutas << *RutaAlmacen(n);  // not the program folder's work files
  return rutas;
}

QString TextoArchivosAlmacenSinPermiso() {
  QStringList rutas = ArchivosDelAlmacen();
  // The store's log, every save's, is no entry of the table.
  if (const QString& cabecera = RutasAlmacen().RutaPrincipal; !cabecera.isEmpty())
    rutas << ResolverNombre(QuitarExtension(cabecera) + QStringLiteral(".LOG"));
  QStringList lineas;
  for (const QString& ruta : rutas) {
    if (ruta.isEmpty()) continue;
    const QByteArray nativa = QFile::encodeName(ruta);
    // AT_EACCESS tests the effective user, the one that opening a file would use. Only EACCES is
    // reported: a file that does not exist yet gives ENOENT and is no permission problem.
    if (::faccessat(AT_FDCWD, nativa.constData(), R_OK | W_OK, AT_EACCESS) == 0 || errno != EACCES) continue;
    lineas << RutaConDueno(ruta);
  }
  if (lineas.isEmpty()) return {};
  return QStringLiteral("Este usuario no tiene permiso para leer y escribir los siguientes archivos del almacén:\n") +
         lineas.join(u'\n') +
         QStringLiteral("\n\nNo se podrá grabar lo que use esos archivos hasta que el dueño de cada uno, o el "
                        "administrador del equipo, le dé permiso de lectura y escritura sobre ellos.");
}

Aviso AvisoArchivosSinLectura(const QStringList& rutas) {
  QStringList vistos, lineas;
  for (const QString& pedida : rutas) {
    if (pedida.trimmed().isEmpty()) continue;
    const QString ruta = ResolverNombre(pedida);
    // Compared after the name is resolved, so two spellings that lead to the same file produce one
    // line in the notice.
    if (vistos.contains(ruta)) continue;
    vistos << ruta;
    if (!PuedeLeerArchivo(ruta)) lineas << RutaConDueno(ruta);
  }
  if (lineas.isEmpty()) return {};
  const bool uno = lineas.size() == 1;
  const QString texto =
      uno ? QStringLiteral("No se puede leer el archivo del almacén:\n%1\nPermiso denegado: este usuario no tiene "
                           "permiso para leerlo.\n\nNo se abrirá lo que use ese archivo hasta que su dueño, o el "
                           "administrador del equipo, le dé permiso de lectura sobre él.")
          : QStringLiteral("No se pueden leer los siguientes archivos del almacén:\n%1\nPermiso denegado: este usuario "
                           "no tiene permiso para leerlos.\n\nNo se abrirá lo que use esos archivos hasta que el dueño "
                           "de cada uno, o el administrador del equipo, le dé permiso de lectura sobre ellos.");
  return {texto.arg(lineas.join(u'\n')), Msg::Exclamacion, QStringLiteral("Acceso Denegado")};
}

// The notice is built once and serves both purposes: it is passed to Avisar, and its being empty
// is the answer.
bool ArchivosLegibles(const QStringList& rutas) {
  const Aviso aviso = AvisoArchivosSinLectura(rutas);
  Avisar(aviso);
  return aviso.Vacio();
}

// The checks run from cheapest to most intrusive, and the first failure decides the result and the
// notice. A path that is not an existing regular file counts as permitted, so the caller must deal
// with a missing file itself.
int ProbarAccesoCarpeta(const QString& ruta, Aviso* aviso) {
  const QString r = ResolverNombre(ruta);
  const QFileInfo fi(r);
  if (!fi.exists() || !fi.isFile()) return AccesoPermitido;
  const QString ultima = QStringLiteral("Contacte a su Administrador para mayor información.");
  auto denegar = [&](const QString& texto) {
    if (aviso) *aviso = {texto, Msg::Exclamacion, QStringLiteral("Acceso Denegado")};
  };
  auto denegarPor = [&](const QString& l1, const QString& l2) {
    denegar(QStringLiteral("El proyecto que intenta abrir:\n%1\n%2\n%3\n\n%4").arg(r, l1, l2, ultima));
  };
  // Read-only: this user may not write the file.
  if (::access(QFile::encodeName(r).constData(), W_OK) != 0) {
    denegar(QStringLiteral("El proyecto que intenta abrir:\n%1\nEstá protegido contra escritura.\n\n%2").arg(r, ultima));
    return AccesoSoloLectura;
  }
  // Hidden: the name begins with a point.
  if (fi.fileName().startsWith(u'.')) {
    denegarPor(QStringLiteral("Es un proyecto oculto del sistema y no se"), QStringLiteral("ha permitido el acceso."));
    return AccesoOculto;
  }
  // Write test with a file of our own: a fixed name could be another user's test file.
  int resultado = AccesoPermitido;
  bool avisado = false;
  // Returns true when the error means denied access and false for any other. The notice is set
  // just once, even if several steps fail for the same reason.
  auto fallo = [&](int e) {
    if (!EsErrorAcceso(e)) return false;
    resultado = AccesoCarpetaDenegada;
    if (!avisado) {
      avisado = true;
      denegarPor(QStringLiteral("Está ubicado en una carpeta de red a la cual"),
                 QStringLiteral("usted no tiene permitido el acceso."));
    }
    return true;
  };
  QByteArray plantilla = QFile::encodeName(fi.absolutePath() + QStringLiteral("/FOLDRTST_XXXXXX.TMP"));
  // The 4 is the length of ".TMP", the fixed ending after the X's.
  const int fd = CrearArchivoUnico(&plantilla, 4);
  if (fd < 0) {
    fallo(errno);
    return resultado;
  }
  static const char linea[] = "PRUEBA DE ACCESO A LA CARPETA\r\n";
  // After an error that is not about access, later errors are no longer judged. If the write fails
  // with ENOSPC, fallo returns false, seguir becomes false and the result stays AccesoPermitido,
  // yet close and unlink still run.
  bool seguir = true;
  if (::write(fd, linea, sizeof(linea) - 1) != ssize_t(sizeof(linea) - 1)) seguir = fallo(errno);
  if (::close(fd) != 0 && seguir) seguir = fallo(errno);
  // The test file goes away whatever happened above.
  if (::unlink(plantilla.constData()) != 0 && seguir) fallo(errno);
  return resultado;
}

// The first line is the web page and the second the support address. A missing file, or an empty
// or absent line, leaves the present value as it was.
void LeerArchivoPrograma() {
  const QString ruta = ResolverNombre(CarpetaPrograma() + QStringLiteral("PROGRAMA.DAT"));
  if (!QFileInfo(ruta).isFile()) return;
  std::vector<std::string> lineas;
  if (!LeerLineasTexto(ruta, &lineas)) return;
  TablaRutasAlmacen& t = RutasAlmacen();
  if (lineas.size() >= 1 && !lineas[0].empty()) t.PaginaWeb = DeCp1252(lineas[0]).trimmed();
  if (lineas.size() >= 2 && !lineas[1].empty()) t.CorreoSoporte = DeCp1252(lineas[1]).trimmed();
}

// Moves the text to the front, adding it first when it is new, so there are no duplicates and the
// oldest drops off. With a maximum of 3, adding D to A, B, C gives D, A, B; adding C gives C, A,
// B. A negative maximum means no limit.
void AgregarAListaRecientes(QStringList& lista, int maximo, const QString& texto) {
  qsizetype i = lista.indexOf(texto);
  if (i < 0) {
    lista.append(texto);
    i = lista.size() - 1;
  }
  lista.move(i, 0);
  if (maximo >= 0 && lista.size() > maximo) lista.resize(maximo);
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
// The variable exists only so that its initialiser runs at program start and registers the reset;
// nothing reads it.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Nucleo, "rutas_almacen", &ReiniciarRutasAlmacen);
}  // namespace

}  // namespace velmara
