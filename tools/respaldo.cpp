/*
 * Makes dated ZIP backups of a store, on request or automatically, and removes the old ones. Both
 * ways build the list of files, name the archive after the store and the day, and compress it
 * under a progress window. CambiosSinRespaldo ties the automatic copy to real changes: it is set
 * when something changes and cleared after a successful automatic copy. The purge relies on the
 * date at the end of the names, so the naming and the purge must be changed together.
 */
#include "tools/respaldo.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/configuracion.h"
#include "kernel/fechas.h"
#include "kernel/rutas.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "platform/zip.h"
#include "shell/ventana_avance.h"
#include "tools/ventana_respaldo.h"
#include "kernel/estado_proceso.h"

namespace velmara {
namespace {

// Holds the shell's save routine, which stays empty until FijarGrabarAlmacen is called. Callers
// must test it first, since calling an empty std::function throws.
std::function<bool()>& GrabarAlmacenDelShell() {
  static std::function<bool()> f;
  return f;
}

// Fixed width with the year first, so comparing two of these texts compares the dates; the purge
// depends on it.
QString Hoy(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }



}  // namespace

EstadoRespaldo& Respaldo() {
  static EstadoRespaldo e;
  return e;
}

// Also forgets the shell's save routine, so FijarGrabarAlmacen has to be called again afterwards.
void ReiniciarRespaldo() {
  Respaldo() = EstadoRespaldo{};
  GrabarAlmacenDelShell() = nullptr;
}

// The automatic backup only tests for a value other than zero and sets 0 once its copy has
// succeeded.
void MarcarCambiosSinRespaldo() { Almacen().CambiosSinRespaldo = -1; }

void FijarGrabarAlmacen(std::function<bool()> grabar) { GrabarAlmacenDelShell() = std::move(grabar); }

// A file that cannot be read gives an empty list. Blank lines are skipped and do not count towards
// the maximum.
QStringList LeerRecordados(const QString& nombreArchivo) {
  std::vector<std::string> lineas;
  QStringList r;
  if (!LeerLineasTexto(CarpetaPrograma() + nombreArchivo, &lineas)) return r;
  for (const std::string& l : lineas) {
    if (r.size() >= MaximoRecordados) break;
    QString t = DeCp1252(l);
    if (!t.trimmed().isEmpty()) r << t;
  }
  return r;
}

bool GrabarRecordados(const QString& nombreArchivo, const QStringList& entradas) {
  std::vector<std::string> lineas;
  for (const QString& e : entradas) lineas.push_back(ACp1252(e));
  return GrabarLineasTexto(CarpetaPrograma() + nombreArchivo, lineas);
}

void RecordarEntrada(const QString& nombreArchivo, const QString& texto) {
  QStringList l = LeerRecordados(nombreArchivo);
  AgregarAListaRecientes(l, MaximoRecordados, texto);
  GrabarRecordados(nombreArchivo, l);
}

// For a store OBRA on 5 March 2024 this gives OBRA_20240305. The folder must come back with its
// final separator, or the name would begin with it. Copies of one store on the same day share a
// name, so the later replaces the earlier.
QString NombreCopiaSeguridad(const QString& almacen, const QDate& dia) {
  return almacen.mid(CarpetaDeRuta(almacen).size()) + u'_' + Hoy(dia);
}

namespace {

// Connects the ZIP routine's percentage to the progress window. `op` is taken by reference because
// `tarea` must use the very object that receives the callback; the callback refers to `avance` and
// is valid only while the task runs.
int ConAvanceDeArchivo(const QString& caption, const QString& titulo, OpcionesZip& op,
                       const std::function<int()>& tarea) {
  return EjecutarConAvance(caption, titulo, [&](Progreso& avance) {
    op.avance = [&avance](int p) { avance.Paso(p); };
    return tarea();
  });
}

}  // namespace

int ComprimirConAvance(const QString& titulo, const QString& archivo, const QStringList& lista, const QString& carpeta,
                       QString* detalle) {
  OpcionesZip op;
  op.aviso = MostrarAviso;
  return ConAvanceDeArchivo(QStringLiteral("Backup"), titulo, op,
                            [&] { return ComprimirArchivos(archivo, lista, carpeta, op, detalle); });
}

// `op` comes by value, so the progress callback ends up in this copy and not in the caller's
// options.
int DescomprimirConAvance(const QString& caption, const QString& archivo, const QString& destino, OpcionesZip op,
                          QString* detalle) {
  return ConAvanceDeArchivo(caption, QStringLiteral("Extrayendo..."), op,
                            [&] { return DescomprimirArchivos(archivo, destino, op, detalle); });
}

void AbrirBackup() {
  EstadoAlmacen& a = Almacen();
  if (a.AlmacenSinGrabar) {
    const int r = MsgBox(QStringLiteral("Ha realizado modificaciones al presente almacén, \n"
                                        "que aún no han sido grabadas. \n\n"
                                        "Desea grabar este almacén antes de crear\n"
                                        "la Copia de Seguridad?\n\n"),
                         Msg::SiNoCancelar | Msg::Pregunta, QStringLiteral("Grabar Cambios"));
    // Cancelling gives up the backup altogether, while answering no goes on with the files as they
    // were last saved.
    if (r == RespCancelar) return;
    if (r == RespSi) {
      // A save that fails or is cancelled stops here: the backup would miss the changes.
      if (!GrabarAlmacenDelShell() || !GrabarAlmacenDelShell()()) return;
    }
  }
  EstadoRespaldo& e = Respaldo();
  // Only blank fields are filled in, so a store or folder chosen earlier is offered again.
  if (e.AlmacenRespaldo.trimmed().isEmpty()) e.AlmacenRespaldo = a.AlmacenActual;
  if (e.CarpetaRespaldo.trimmed().isEmpty()) {
    e.CarpetaRespaldo = CarpetaDeRuta(a.AlmacenActual);
    if (e.CarpetaRespaldo.trimmed().isEmpty()) e.CarpetaRespaldo = Config().DirectorioDatos;
  }
  MostrarVentanaRespaldo(ModoVentanaRespaldo::Backup);
}

// True only when the archive was written. `ocupado`, which may be empty, is called with true after
// the user has confirmed and with false once the work is over; the early exits do not call it at
// all.
bool IniciarCopiaSeguridad(const QString& almacen, const QString& carpeta, const std::function<void(bool)>& ocupado) {
  const QString s = almacen.trimmed();
  QString f = carpeta.trimmed();
  if (s.isEmpty()) {
    MsgBox(QStringLiteral("Debe elegir un almacén para la copia de seguridad"), Msg::Informacion);
    return false;
  }
  if (f.isEmpty()) {
    MsgBox(QStringLiteral("Debe elegir una carpeta para grabar la copia de seguridad"), Msg::Informacion);
    return false;
  }
  if (MsgBox(QStringLiteral("VELMARA está a punto de realizar una copia de seguridad\n"
                            "de los archivos del almacén [%1]\n\n"
                            "Asegúrese de que hay suficiente espacio en \n"
                            "[%2]\n\n"
                            "Desea crear la Copia de Seguridad?")
                 .arg(s, f),
             Msg::AceptarCancelar | Msg::Pregunta, QStringLiteral("Copia de Seguridad")) != RespAceptar)
    return false;

  if (ocupado) ocupado(true);
  int r = ZipErrorEscritura;
  QString detalle;
  const QString d = CarpetaDeRuta(s);
  const QString n = NombreCopiaSeguridad(s, QDate::currentDate());
  f = CarpetaConBarra(f);
  {
    // The inner block ends the wait pointer before the closing messages appear.
    PunteroEspera reloj;
    // Must run before the compression, which takes its files from the list in RutasAlmacen().
    ListarArchivosRespaldo(s, [](const Aviso& pregunta) { return MostrarAviso(pregunta) == RespSi; });
    // The new archive replaces one of the same name only once it is complete.
    r = ComprimirConAvance(QStringLiteral("Comprimiendo..."), f + n + QStringLiteral(".ZIP"),
                           RutasAlmacen().ListaArchivosRespaldo, d, &detalle);
  }
  if (ocupado) ocupado(false);
  // Store and folder are remembered even when the copy failed, so the user can try again without
  // typing them.
  RecordarEntrada(QStringLiteral("BACKUP1.RCF"), s);
  RecordarEntrada(QStringLiteral("BACKUP2.RCF"), f);
  if (r == ZipCorrecto) {
    MsgBox(QStringLiteral("Se ha creado una copia de seguridad\n"
                          "en la siguiente ubicación:\n\n"
                          "[%1]\n\n")
               .arg(f + n + QStringLiteral(".ZIP")),
           Msg::Informacion);
    return true;
  }
  MsgBox(QStringLiteral("Ocurrió un error al intentar crear la copia\n"
                        "de seguridad.\n\n") +
             DetalleFalloCopia(r, detalle),
         Msg::Informacion);
  return false;
}

void GrabarBackupAutomatico() {
  const Configuracion& c = Config();
  EstadoAlmacen& a = Almacen();
  const QString carpeta = c.CarpetaBackups.trimmed();
  // The cheap settings come first and the folder is looked up on disk only if they pass. The
  // temporary store is never copied, nor one without changes since its last automatic copy.
  if (!c.GrabarBackupsAuto || a.AlmacenActual.isEmpty() || a.AlmacenActual == a.AlmacenTemporal ||
      carpeta.isEmpty() || !ExisteCarpeta(carpeta) || !a.CambiosSinRespaldo)
    return;
  // A store renamed or deleted elsewhere: nothing of it is left here to copy.
  if (!AlmacenEnSuLugar()) return;

  QWidget* principal = VentanaPrincipal();
  // The window stays disabled while the copy runs, so the store cannot be changed through it
  // halfway. There may be no main window, hence the tests.
  if (principal) principal->setEnabled(false);
  int r = ZipErrorEscritura;
  QString detalle;
  {
    PunteroEspera reloj;
    const QString d = CarpetaDeRuta(a.AlmacenActual);
    const QString n = NombreCopiaSeguridad(a.AlmacenActual, QDate::currentDate());
    // No question callback is passed here, unlike in the manual backup.
    ListarArchivosRespaldo(a.AlmacenActual);
    r = ComprimirConAvance(QStringLiteral("Copia de seguridad automática..."),
                           CarpetaConBarra(carpeta) + n + QStringLiteral(".ZIP"), RutasAlmacen().ListaArchivosRespaldo,
                           d, &detalle);
  }
  if (principal) HabilitarVentanaPrincipal(false);
  if (r == ZipCorrecto) {
    // Cleared only on success; after a failure the mark remains and the next call tries again.
    a.CambiosSinRespaldo = 0;
    return;
  }
  MsgBox(QStringLiteral("Ocurrió un error al Grabar la Copia de Seguridad\n"
                        "Automática del almacén:\n") +
             a.AlmacenActual + QStringLiteral("Por favor revise la configuración de Backups.\n") +
             DetalleFalloCopia(r, detalle, QStringLiteral("\n")),
         Msg::Critico);
}

// Options 1 to 6 stand for 7 days, 15 days, 1, 3 and 6 months, and 1 year; any other gives an
// invalid date, on which the purge stops. One month back from 31 March 2024 is 31 February, which
// carries into 2 March.
QDate LimitePurgaBackups(const QDate& hoy, int eliminarAnterioresA) {
  int anos = 0, meses = 0, dias = 0;
  switch (eliminarAnterioresA) {
    case 1: dias = 7; break;
    case 2: dias = 15; break;
    case 3: meses = 1; break;
    case 4: meses = 3; break;
    case 5: meses = 6; break;
    case 6: anos = 1; break;
    default: return {};
  }
  // Year, month and day are taken back at once; a day beyond the end of the month
  // carries into the next one.
  const std::string c = SumarAFecha(Hoy(hoy).toStdString(), -anos, -meses, -dias);
  return QDate::fromString(QString::fromStdString(c), QStringLiteral("yyyyMMdd"));
}

void EliminarBackupsAntiguos() { EliminarBackupsAntiguosAl(QDate::currentDate()); }

// Does nothing unless automatic backups are on, the folder exists and an age is chosen. The day is
// a parameter, so the result depends on it and not on the clock.
void EliminarBackupsAntiguosAl(const QDate& hoy) {
  const Configuracion& c = Config();
  const QString carpeta = c.CarpetaBackups.trimmed();
  if (!c.GrabarBackupsAuto || carpeta.isEmpty() || !ExisteCarpeta(carpeta) || c.EliminarAnterioresA <= 0) return;
  PunteroEspera reloj;
  const QDate limite = LimitePurgaBackups(hoy, c.EliminarAnterioresA);
  if (!limite.isValid()) return;
  const QString corte = Hoy(limite);

  QStringList viejos;
  const QStringList nombres = QDir(carpeta).entryList({QStringLiteral("*.ZIP")}, QDir::Files, QDir::NoSort);
  for (const QString& nombre : nombres) {
    // The last 12 characters are the eight digits of the date and ".ZIP"; a name must have
    // something in front of them.
    if (nombre.size() <= 12) continue;
    // OBRA_20240305.ZIP has 17 characters, so the 8 from position 5 are 20240305. The store's name
    // is not looked at, so backups of other stores in the folder age out too.
    const QString sello = nombre.mid(nombre.size() - 12, 8);
    // Strictly earlier: a backup of the limit day itself is kept.
    if (!ValidarFecha(sello.toStdString()) || !(sello < corte)) continue;
    viejos << nombre;
  }
  for (const QString& nombre : viejos) {
    // Stops at the first file that cannot be deleted, with a single message; the rest are found
    // again on the next run.
    if (!BorrarArchivo(CarpetaConBarra(carpeta) + nombre)) {
      MsgBox(QStringLiteral("Ocurrión un error al tratar de eliminar los Backups Automáticos obsoletos"),
             Msg::Exclamacion);
      return;
    }
  }
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
// The initialiser runs for its effect, registering the reset during static initialisation; the
// value itself is not read.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Herramientas, "respaldo", &ReiniciarRespaldo);
}  // namespace

}  // namespace velmara
