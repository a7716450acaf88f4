/*
 * Takes the program from process start to a main window and back down again. IniciarPrograma
 * claims a lock file, checks the number separators, asks for a password, then builds the window,
 * reads settings and tables, prepares an untitled store and may open the one named on the command
 * line. Closing runs in two steps: ConsultarCierre can still refuse, and DescargarPrograma then
 * deletes, saves, logs and gives up the lock. Work belonging to other parts goes through the
 * replaceable hooks of ServiciosPrograma, whose defaults are set here. Programa() carries values
 * from start-up to shut-down, among them the typed password that decides whether a logout record
 * is written.
 */
#include "shell/arranque.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QLineEdit>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QLockFile>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/clases_recursos.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/estado_ventanas.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/pendientes_almacen.h"
#include "kernel/permisos.h"
#include "kernel/rutas.h"
#include "kernel/ventanas_datos.h"
#include "platform/aspecto.h"
#include "platform/entorno.h"
#include "platform/entorno_ventanas.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/dialogo_archivo.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/ciclo_almacen.h"
#include "shell/configuracion_ini.h"
#include "shell/fuentes.h"
#include "shell/menus_logica.h"
#include "shell/recientes.h"
#include "shell/tablas_programa.h"
#include "shell/tiras_imagenes.h"
#include "shell/velmaraf.h"
#include "shell/ventana_avance.h"
#include "kernel/estado_proceso.h"
#include "platform/reloj.h"
#include "shell/ventana_login.h"

namespace velmara {

namespace {

// Owns the lock for as long as this process counts as the running instance. Destroying the
// QLockFile unlocks it, so resetting the pointer is all that a release takes.
struct EstadoArranque {
  std::unique_ptr<QLockFile> instancia;
};

EstadoArranque& Estado() {
  static EstadoArranque e;
  return e;
}

// Returns every line of the file, converted from code page 1252. A file that cannot be read gives
// the same empty list as a file without lines.
QStringList LineasPrimeras(const QString& ruta) {
  std::vector<std::string> lineas;
  QStringList r;
  if (!LeerLineasTexto(ruta, &lineas)) return r;
  for (const auto& l : lineas) r << DeCp1252(l);
  return r;
}

// The first item of a small program file as a number; 0 when missing or not a number.
double PrimerNumero(const QString& ruta) {
  const QStringList l = LineasPrimeras(ruta);
  if (l.isEmpty()) return 0;
  const QString item = l.first().section(u',', 0, 0).trimmed();
  bool ok = false;
  const double v = item.toDouble(&ok);
  return ok ? v : 0;
}

// A small splash with the program's name while the start-up runs.
QWidget* CrearPresentacion() {
  auto* w = new QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  w->setObjectName(QStringLiteral("About"));
  // Closing the splash also deletes it, so whoever keeps a pointer to it must allow for the object
  // being gone.
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->setStyleSheet(QStringLiteral("QWidget#About{background:#27456f;border:2px solid #1a2f4c;}"
                                  "QLabel{color:white;}"));
  auto* capas = new QVBoxLayout(w);
  capas->setContentsMargins(32, 28, 32, 28);
  auto* titulo = new QLabel(QStringLiteral("VELMARA 1.8"), w);
  QFont f = titulo->font();
  f.setPointSize(22);
  f.setBold(true);
  titulo->setFont(f);
  auto* lema = new QLabel(QStringLiteral("Software para Administración y Gerencia de Costos de Obra"), w);
  capas->addWidget(titulo, 0, Qt::AlignHCenter);
  capas->addWidget(lema, 0, Qt::AlignHCenter);
  // The size must be settled before the move below, because the centring uses half of the widget's
  // current rectangle.
  w->adjustSize();
  if (const QScreen* s = QGuiApplication::primaryScreen())
    w->move(s->availableGeometry().center() - w->rect().center());
  return w;
}

void PrepararValoresFijos() {
  DatosPrograma& p = Programa();
  p.NombresProcesos = {QStringLiteral("Solicitudes"),     QStringLiteral("Ordenes"),
                       QStringLiteral("Ingresos"),        QStringLiteral("Entradas"),
                       QStringLiteral("Salidas"),         QStringLiteral("Traslados"),
                       QStringLiteral("Pagos Generales"), QStringLiteral("Pagos Mano de Obra"),
                       QStringLiteral("Insumos"),         QStringLiteral("Empleados"),
                       QStringLiteral("Proveedores"),     QStringLiteral("Centros"),
                       QStringLiteral("Contratos")};
  p.NombresMeses = {QStringLiteral("Enero"),   QStringLiteral("Febrero"),   QStringLiteral("Marzo"),
                    QStringLiteral("Abril"),   QStringLiteral("Mayo"),      QStringLiteral("Junio"),
                    QStringLiteral("Julio"),   QStringLiteral("Agosto"),    QStringLiteral("Septiembre"),
                    QStringLiteral("Octubre"), QStringLiteral("Noviembre"), QStringLiteral("Diciembre")};
  // The two literals join into one string before the split, so the blank after "PMO" matters:
  // without it "PMO" and "PGR" would become a single entry and the list would have 26 items
  // instead of 27.
  p.ExtensionesArchivos = QStringLiteral("CAO ISU EMP PRO CEN CON CE CS COT PFJ FIR SOL ODC ING EDA SDA TRA PMO "
                                         "PGR PLI PLO ATZ CDI IPD FRC CLC UNN")
                              .split(u' ');
  p.LargoCodigo = 9;
}

}  // namespace

// ---- Hooks --------------------------------------------------------------------------------

ServiciosArranque& ServiciosPrograma() { return TablaServicios<ServiciosArranque>(&ReiniciarServiciosPrograma); }

// Puts every hook back to its default, replacing whatever was plugged in. Code that wires in its
// own hooks must therefore do so after this has run, and again after ReiniciarPrograma, which
// calls it.
void ReiniciarServiciosPrograma() {
  ServiciosArranque& s = ServiciosPrograma();
  s.IniciarSesion = IniciarSesionConClave;
  s.PalabrasSalida = PalabrasCierreSesion;
  s.LeerConfiguracion = [] { velmara::LeerConfiguracion(); };
  s.GrabarConfiguracion = [] { velmara::GrabarConfiguracion(); };
  s.ReconstruirTablasPrograma = [] { PrepararTablasPrograma(); };
  s.LeerRecientes = [] {
    velmara::LeerRecientes();
    const Configuracion& c = Config();
    // The configured count is held between 0 and the list's length: a count of 10 with 4 stored
    // names gives 4, and a negative count gives none.
    return c.ListaRecientes.mid(0, std::clamp<qsizetype>(c.CantidadRecientes, 0, c.ListaRecientes.size()));
  };
  // Saving and opening stores come with the store commands; until then, say so.
  s.GrabarAlmacen = [] {
    // The false result matters to ConsultarCierre: answering Yes to the save question then keeps
    // the program open instead of dropping the work.
    AvisarNoDisponible();
    return false;
  };
  s.AbrirAlmacen = [](const QString& base) {
    MsgBox(QStringLiteral("No se pudo abrir el almacén ") + base + QStringLiteral(".\n") + kTextoNoDisponible,
           Msg::Informacion);
  };
  s.GrabarBackupAutomatico = [] {};
  s.EliminarBackupsAntiguos = [] {};
  s.NombreObra = [] { return CabeceraAlmacen().NombreObra; };
  // The order of the pair is decimal first, thousands second. Both are strings, so swapping them
  // would compile and turn the regional check around.
  s.LeerConfigRegional = [] {
    return std::make_pair(LeerConfigRegional(ItemRegional::SeparadorDecimal),
                          LeerConfigRegional(ItemRegional::SeparadorMiles));
  };
  s.CrearPresentacion = CrearPresentacion;
  s.CargarIndiceRecursosBD = [] {};
}

DatosPrograma& Programa() {
  static DatosPrograma d;
  return d;
}

// An emptied hook gives an empty name rather than a call on an empty std::function, which would
// throw.
QString NombreObraActual() {
  const auto& f = ServiciosPrograma().NombreObra;
  return f ? f() : QString();
}

// ---- Single instance ------------------------------------------------------------------------

namespace {
// One lock per user (runtime folder) and program folder, so that test runs and users with
// their own program folder keep apart.
QString RutaInstanciaPrograma() {
  // Where the system offers no runtime folder the temporary folder is used. The program folder's
  // path enters as the first 12 hexadecimal digits of its SHA-1, which keeps the file name short
  // and free of path separators.
  QString carpeta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (carpeta.isEmpty()) carpeta = QDir::tempPath();
  const QByteArray h = QCryptographicHash::hash(CarpetaPrograma().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
  return carpeta + QStringLiteral("/velmara-") + QString::fromLatin1(h) + QStringLiteral(".lock");
}
}  // namespace

bool TomarInstanciaUnica() {
  auto& l = Estado().instancia;
  // A repeated call in the process that already holds the lock succeeds without touching the file.
  // A new QLockFile on the same path would find it taken.
  if (l && l->isLocked()) return true;
  l = std::make_unique<QLockFile>(RutaInstanciaPrograma());
  // Zero also turns off expiry by age, so a program left open for days keeps its lock; with
  // QLockFile's default a lock counts as stale after 30 seconds.
  l->setStaleLockTime(0);  // a lock whose process is gone is taken over
  if (l->tryLock(0)) return true;
  // The failed object is dropped, so the state holds either a held lock or nothing, and a later
  // call starts afresh.
  l.reset();
  return false;
}

void LiberarInstanciaUnica() { Estado().instancia.reset(); }

QString RutaInstanciaUnica() { return RutaInstanciaPrograma(); }

// ---- Regional check -------------------------------------------------------------------------

bool ConfiguracionRegionalCompatible(const QString& decimal, const QString& miles) {
  return decimal != QLatin1String(",") && miles != QLatin1String(".");
}

namespace {
void AvisarConfiguracionRegional() {
  const QString t = QStringLiteral(
      "VELMARA requiere para su correcto funcionamiento\n"
      "que en la configuración regional de Windows, en el \n"
      "Formato para Número y para Moneda, aparezca como \n"
      "separador de miles la coma (,) y como símbolo \n"
      "decimal el punto (.)\n"
      "\n"
      "Desea acceder al Panel de Control para realizar\n"
      "el cambio en este momento?\n");
  const int r = MsgBox(t, Msg::SiNo | Msg::Informacion, QStringLiteral("Configuración Regional Incompatible"));
  // The answer decides just whether the settings panel is launched; the caller ends the program
  // either way. Scripted runs stop here so that no outside process is started.
  if (r != RespSi || GuionUsuario::Activo()) return;
  // The desktop's regional settings, where the machine has them.
  if (!QProcess::startDetached(QStringLiteral("gnome-control-center"), {QStringLiteral("region")}))
    MsgBox(QStringLiteral("No se encontró el panel de configuración regional en este equipo."), Msg::Informacion);
}
}  // namespace

// ---- Login log ------------------------------------------------------------------------------

QString RutaRegistroAccesos() { return CarpetaSistema() + QStringLiteral("VELALO.LOG"); }

void AnotarRegistroAccesos(const QStringList& palabras) {
  QString t = QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd-hh:mm:ss"));
  // The stamp takes 19 characters, so 9 blanks follow and the first word starts at column 29. With
  // two words, such as those of a login that matches both passwords, the second starts at column 1
  // of the next line.
  t = t.leftJustified(28, u' ');
  for (const QString& p : palabras) t += p + QStringLiteral("\r\n");
  QFile f(RutaRegistroAccesos());
  // Opening a file for append creates the file but not its folder, so the folder has to be made
  // first. If the open still fails the record is dropped silently, and login or shut-down goes on.
  CrearCarpetas(CarpetaDeRuta(RutaRegistroAccesos()));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  const std::string b = ACp1252(t);
  f.write(b.data(), qint64(b.size()));
}

// ---- Command line ---------------------------------------------------------------------------

QString BaseLineaComandos(const QString& linea) {
  // The cut at the last point comes before the quotes are removed. For "casa.CAO" typed with
  // quotes, the closing quote goes away with the extension and the leading one is removed next; a
  // quoted name without a point loses both quotes here.
  const int punto = linea.lastIndexOf(u'.');
  QString base = punto >= 0 ? linea.left(punto) : linea;
  if (base.startsWith(u'"')) base.remove(0, 1);
  if (base.endsWith(u'"')) base.chop(1);
  return base;
}

// ---- Login ----------------------------------------------------------------------------------

namespace {
bool ClaveValida(const QString& t) {
  return CoincideClave(RanuraAdministrador, t) || CoincideClave(RanuraOperador, t) || EsClaveMaestra(t);
}
}  // namespace

bool PedirClaveAcceso(QString* clave) {
  // With a real user the window does the counting and the messages. The loop further down serves
  // scripted answers and repeats the same rule of three tries without showing the window.
  if (!GuionUsuario::Activo()) {
    // The window checks each try itself and stays in place until the password is right,
    // the third try fails or the user gives up.
    VentanaClaveAcceso v(ClaveValida);
    CentrarFormulario(&v);
    if (v.exec() != QDialog::Accepted) return false;
    *clave = v.Clave();
    return true;
  }
  for (int intento = 1; intento <= 3; ++intento) {
    QString t;
    bool aceptado = false;
    GuionUsuario::TomarRespuesta(QStringLiteral("Clave"), QStringLiteral("CLAVE DE ACCESO"), nullptr, &t, &aceptado);
    if (!aceptado) return false;
    // The scripted text is cut to 7 characters both for the check and for the value handed back,
    // so the caller compares exactly what was accepted here.
    if (ClaveValida(t.left(7))) {
      *clave = t.left(7);
      return true;
    }
    // The first miss announces 2 tries left and the second announces 1; the third ends the loop
    // without a message and the login is refused.
    if (intento < 3)
      MsgBox(QStringLiteral("Clave errónea; le queda(n) ") + QString::number(3 - intento) +
             QStringLiteral(" intento(s)"));
  }
  return false;
}

// Loads passwords and permissions, then decides whether to ask at all. Level 0 is the
// administrator and -1 the operator. Both outputs are set at the start, so returning true without
// asking leaves level 0 and an empty password, which later means that no logout record is written.
bool IniciarSesionConClave(int* nivel, QString* clave) {
  *nivel = 0;
  clave->clear();
  // The password file is read first because the test for asking depends on it. Its notice is kept
  // in a variable and shown after that of the permissions, right before the password window.
  const Aviso claves = LeerArchivoClaves();
  Permisos().MatrizPermisos = {};
  MostrarAviso(CargarPermisos(0));
  // Told just before the password is asked, which it explains.
  MostrarAviso(claves);
  // A damaged password file leads to the question even when no administrator password could be
  // established from it; the shortcut without a password applies to an undamaged state.
  if (!Permisos().ArchivoClavesDanado && (!ClaveEstablecida(RanuraAdministrador) || !ExisteArchivo(RutaClaves())))
    return true;
  QString t;
  if (!PedirClaveAcceso(&t)) return false;
  QStringList palabras;
  // The operator is tested first: equal passwords give both words and the administrator level.
  if (CoincideClave(RanuraOperador, t)) {
    palabras << QStringLiteral("LOGIN OPERADOR");
    *nivel = -1;
  }
  if (CoincideClave(RanuraAdministrador, t)) {
    palabras << QStringLiteral("LOGIN ADMIN");
    *nivel = 0;
  }
  if (EsClaveMaestra(t)) {
    // A word already noted for a stored password is kept, so the log gets one login record either
    // way, while the level becomes the administrator's.
    if (palabras.isEmpty()) palabras << QStringLiteral("LOGIN CLAVE MAESTRA");
    *nivel = 0;
  }
  AnotarRegistroAccesos(palabras);
  *clave = t;
  return true;
}

// The comparison is made at exit, against the passwords as they stand then. A text that matches
// neither slot gives an empty list, and equal passwords give both words, administrator first.
QStringList PalabrasCierreSesion(const QString& clave) {
  QStringList palabras;
  if (CoincideClave(RanuraAdministrador, clave)) palabras << QStringLiteral("LOGOUT ADMIN");
  if (CoincideClave(RanuraOperador, clave)) palabras << QStringLiteral("LOGOUT OPERADOR");
  return palabras;
}

// ---- Start-up -------------------------------------------------------------------------------

void PrepararAplicacion() {
  QCoreApplication::setApplicationName(QStringLiteral("velmara"));
  InstalarTraduccionQt();
}

std::unique_ptr<Velmaraf> IniciarPrograma(const QString& lineaComandos) {
  // The boxes and the progress window that the engine's questions and tasks use.
  InstalarServiciosVentanas();
  InstalarVentanaAvance();
  DatosPrograma& p = Programa();
  p.LineaComandos = lineaComandos.trimmed();

  // A second instance ends at once, unless asked for with "M".
  if (!TomarInstanciaUnica() && p.LineaComandos != QLatin1String("M")) return nullptr;

  // Font and system-version probes have nothing to find here: this system is supported.

  const auto [decimal, miles] = ServiciosPrograma().LeerConfigRegional();
  p.SimboloMonedaRegional = LeerConfigRegional(ItemRegional::SimboloMoneda);
  if (!ConfiguracionRegionalCompatible(decimal, miles)) {
    AvisarConfiguracionRegional();
    // The lock lives in static state, so returning alone would keep it held until the process
    // ends. Each refusal after this point of the start-up releases it by hand.
    LiberarInstanciaUnica();
    return nullptr;
  }

  int nivel = 0;
  QString clave;
  if (!ServiciosPrograma().IniciarSesion(&nivel, &clave)) {
    LiberarInstanciaUnica();
    return nullptr;
  }
  Permisos().NivelAcceso = nivel;
  p.ClaveDigitada = clave;

  auto ventana = std::make_unique<Velmaraf>();
  // The registered pointer does not own the window; the unique_ptr returned to the caller does.
  // Menus are enabled here for the first time and again near the end, when a store and the tables
  // are in place.
  FijarVentanaPrincipal(ventana.get());
  ventana->HabilitarMenus();

  // Any command line, "M" included, skips the splash. Events are processed at once because the
  // long work that follows does not return to the event loop, and the splash might otherwise stay
  // unpainted.
  if (p.LineaComandos.isEmpty()) {
    Presentacion().PresentacionTerminada = 0;
    Presentacion().Ventana = ServiciosPrograma().CrearPresentacion();
    Presentacion().Inicio = RelojMilisegundos();
    Presentacion().Ventana->show();
    Presentacion().Ventana->repaint();
    QApplication::processEvents();
  }

  CrearCarpetaTemporal(CarpetaPrograma());
  // What a copy killed while it rewrote one of the program's own files left there (the
  // recent stores, the settings, the permissions), as the opening of a store does beside
  // it: never the work of a copy still running.
  for (const QString& c : {CarpetaPrograma(), CarpetaTemporal(), CarpetaSistema()}) BorrarTrabajoAbandonadoCarpeta(c);
  DefinirEstructurasRegistros();
  ServiciosPrograma().LeerConfiguracion();
  // Set after the settings are read, so the path in the program folder replaces whatever value the
  // read may have left.
  Config().RutaConfiguracion = CarpetaPrograma() + QStringLiteral("VELMARA.INI");

  if (Config().VerificarFuenteEdicion != 0 && MedirEscalaFuente(ventana.get()) != 1.0)
    MsgBox(QStringLiteral("VELMARA está diseñado para trabajar de forma\n"
                          "óptima con una configuración de Fuentes Pequeñas.\n"
                          "\n"
                          "Se recomienda modificar el tamaño de fuente en las\n"
                          "características avanzadas de la configuración de pantalla\n"
                          "de Windows\n"),
           Msg::Exclamacion);

  PrepararValoresFijos();
  const QString exporDde = CarpetaPrograma() + QStringLiteral("EXPORDDE.DAT");
  // A missing file means -1 and a ticked menu entry. A file starting with "0", or with something
  // that is no number, gives 0 and clears the tick; a fraction is cut, so "2.7" becomes 2.
  p.ExportacionDirecta = ExisteArchivo(exporDde) ? int(PrimerNumero(exporDde)) : -1;
  ventana->Entrada(QStringLiteral("mnuExportarDDE"))->setChecked(p.ExportacionDirecta != 0);

  ReiniciarEstadoVentanas();
  IniciarOpcionesInformes();
  ventana->MostrarRecientes(ServiciosPrograma().LeerRecientes());
  AsignarClasesRecursos();
  CargarPistas();
  LeerArchivoPrograma();
  ServiciosPrograma().CargarIndiceRecursosBD();

  // The skin's name comes from the settings, so this and the toolbar must stay after
  // LeerConfiguracion.
  SembrarImagenesPrograma(NombreSkin(Config().DirectorioSkin));
  ventana->CrearBarraHerramientas(CarpetaSkin(Config().DirectorioSkin));
  ServiciosPrograma().EliminarBackupsAntiguos();
  // The untitled store is prepared before the command line is handled, so there is a store to work
  // with when no file was named or the named one does not exist.
  NuevoAlmacenVacio();
  ventana->ConfigurarPanelDescriptivo(QFont().family());

  if (!p.LineaComandos.isEmpty()) {
    // For "casa.CAO" the base is "casa", the program folder is put in front, and ".CAO" is added
    // again for the lookup. A name that is not found is passed over without a message.
    QString base = BaseLineaComandos(p.LineaComandos);
    // A relative name is looked for in the program folder, the current folder of the start-up.
    if (QDir::isRelativePath(base)) base = CarpetaPrograma() + base;
    const QString cao = ResolverNombre(base + QStringLiteral(".CAO"));
    if (ExisteArchivo(cao)) {
      ventana->MostrarMaximizada();
      // The base is taken from the resolved path, not from the typed text, so the store opens
      // under the name that ResolverNombre returned.
      ServiciosPrograma().AbrirAlmacen(QuitarExtension(cao));
    }
  }

  ServiciosPrograma().ReconstruirTablasPrograma();

  const QString alan = CarpetaPrograma() + QStringLiteral("ALAN.DAT");
  // Unlike the export file above, a missing file here means off. The flag is -1 when the file
  // exists and its first number is not zero, otherwise 0.
  p.EdicionEspecial = (ExisteArchivo(alan) && PrimerNumero(alan) != 0) ? -1 : 0;
  ventana->OcultarEntradasFijas(p.EdicionEspecial != 0);
  p.EntradaEquivalenteActiva = -1;
  // The chart of accounts of the program folder, kept with the store's indexes.
  IndiceCargar(false, ResolverNombre(CarpetaPrograma() + QStringLiteral("PUC.DAT")), 120, 1, 9,
               &IndicesAlmacen().IndicePuc);
  ventana->HabilitarMenus();
  ventana->ActualizarTitulo();
  return ventana;
}

// ---- Shut-down ------------------------------------------------------------------------------

bool ConsultarCierre() {
  // Cancel, or a Yes whose save fails, returns before anything is deleted. No goes on to the
  // clean-up, and so does a store without changes, which is not asked about.
  EstadoAlmacen& a = Almacen();
  if (a.AlmacenSinGrabar != 0) {
    const int r = MsgBox(QStringLiteral("Ha realizado modificaciones al presente almacén, \n"
                                        "que aún no han sido grabadas. \n"
                                        "\n"
                                        "Desea grabar este almacén antes de abandonar el programa?\n"),
                         Msg::SiNoCancelar | Msg::Pregunta, QStringLiteral("Grabar Almacén"));
    if (r == RespCancelar) return false;
    // A save that did not complete keeps the program open with the work intact.
    if (r == RespSi && !ServiciosPrograma().GrabarAlmacen()) return false;
  }
  // Only the untitled store's files go; the paths point at them first so that the open
  // store's own work files are not purged with them.
  if (!a.AlmacenTemporal.trimmed().isEmpty()) {
    AsignarRutasAlmacen(a.AlmacenTemporal);
    EliminarArchivosAlmacen(a.AlmacenTemporal, false);
  }
  return true;
}

// The lock goes last, so another copy cannot take it while this one is still writing the backup,
// the settings and the log. The untitled store's files may already be gone through
// ConsultarCierre; the name is tested again and then let go.
void DescargarPrograma() {
  EstadoAlmacen& a = Almacen();
  if (!a.AlmacenTemporal.trimmed().isEmpty()) EliminarArchivosAlmacen(a.AlmacenTemporal, false);
  SoltarAlmacenTemporal();
  ServiciosPrograma().GrabarBackupAutomatico();
  ServiciosPrograma().GrabarConfiguracion();
  // An empty password means that none was asked at login, when no login record was written either,
  // so the log gets no logout without its login.
  if (!Programa().ClaveDigitada.isEmpty())
    AnotarRegistroAccesos(ServiciosPrograma().PalabrasSalida(Programa().ClaveDigitada));
  LiberarInstanciaUnica();
}

void ReiniciarPrograma() {
  LiberarInstanciaUnica();
  // The splash may still be up if the start-up was cut short by a test. It is deleted before the
  // state that points to it is replaced, as nothing would refer to it afterwards.
  if (Presentacion().Ventana) delete Presentacion().Ventana.data();
  Presentacion() = EstadoPresentacion{};
  Programa() = DatosPrograma{};
  ReiniciarServiciosMenus();
  ReiniciarServiciosPrograma();
  QuitarOrdenesMenu();
  ReiniciarVentanasDatos();
  IniciarOpcionesInformes();
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
// The registration happens while static objects are initialised, before main. The constant exists
// to make that call run; its value is not read, hence the attribute.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "programa", &ReiniciarPrograma);
}  // namespace

}  // namespace velmara
