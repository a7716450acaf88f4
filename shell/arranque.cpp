#include "shell/arranque.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QLockFile>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <pwd.h>
#include <unistd.h>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "shell/menus_logica.h"
#include "shell/tiras_imagenes.h"
#include "shell/velmaraf.h"

namespace velmara {

namespace {

struct EstadoArranque {
  std::unique_ptr<QLockFile> instancia;
};

EstadoArranque& Estado() {
  static EstadoArranque e;
  return e;
}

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
  p.ExtensionesArchivos = QStringLiteral("CAO ISU EMP PRO CEN CON CE CS COT PFJ FIR SOL ODC ING EDA SDA TRA PMO "
                                         "PGR PLI PLO ATZ CDI IPD FRC CLC UNN")
                              .split(u' ');
  p.LargoCodigo = 9;
}

}  // namespace

// ---- Hooks --------------------------------------------------------------------------------

ServiciosArranque& ServiciosPrograma() {
  static ServiciosArranque s;
  static bool iniciado = false;
  if (!iniciado) {
    iniciado = true;
    ReiniciarServiciosPrograma();
  }
  return s;
}

void ReiniciarServiciosPrograma() {
  ServiciosArranque& s = ServiciosPrograma();
  // Without a password file nobody is asked a password and the level is administrator.
  s.IniciarSesion = [](int* nivel, QString* clave) {
    *nivel = 0;
    clave->clear();
    return true;
  };
  s.PalabrasSalida = [](const QString&) { return QStringList(); };
  // Until the settings file is wired in, the values the window needs get their defaults.
  s.LeerConfiguracion = [] {
    Configuracion& c = Config();
    if (c.DirectorioDatos.isEmpty()) c.DirectorioDatos = CarpetaDatosPredeterminada();
    if (c.DirectorioSkin.isEmpty()) c.DirectorioSkin = QStringLiteral("Skin01");
  };
  s.GrabarConfiguracion = [] {};
  s.ReconstruirTablasPrograma = [] {};
  s.LeerRecientes = [] { return QStringList(); };
  s.GrabarAlmacen = [] {
    AvisarNoDisponible();
    return false;
  };
  s.AbrirAlmacen = [](const QString& base) {
    MsgBox(QStringLiteral("No se pudo abrir el almacén ") + base + QStringLiteral(".\n") + kTextoNoDisponible,
           Msg::Informacion);
  };
  s.GrabarBackupAutomatico = [] {};
  s.NombreObra = [] {
    const QStringList l = LineasPrimeras(CarpetaPrograma() + QStringLiteral("GENERAL.DAT"));
    return l.isEmpty() ? QStringLiteral("Nombre de la Obra") : l.first();
  };
  s.LeerConfigRegional = [] {
    // Numbers follow LC_NUMERIC, which the system locale reflects.
    const QLocale l = QLocale::system();
    return std::make_pair(l.decimalPoint(), l.groupSeparator());
  };
}

DatosPrograma& Programa() {
  static DatosPrograma d;
  return d;
}

QString NombreObraActual() {
  const auto& f = ServiciosPrograma().NombreObra;
  return f ? f() : QString();
}

QString NombreUsuarioSistema() {
  if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
  return qEnvironmentVariable("USER");
}

// ---- Single instance ------------------------------------------------------------------------

namespace {
// One lock per user (runtime folder) and program folder, so that test runs and users with
// their own program folder keep apart.
QString RutaInstancia() {
  QString carpeta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (carpeta.isEmpty()) carpeta = QDir::tempPath();
  const QByteArray h = QCryptographicHash::hash(CarpetaPrograma().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
  return carpeta + QStringLiteral("/velmara-") + QString::fromLatin1(h) + QStringLiteral(".lock");
}
}  // namespace

bool TomarInstanciaUnica() {
  auto& l = Estado().instancia;
  if (l && l->isLocked()) return true;
  l = std::make_unique<QLockFile>(RutaInstancia());
  l->setStaleLockTime(0);  // a lock whose process is gone is taken over
  if (l->tryLock(0)) return true;
  l.reset();
  return false;
}

void LiberarInstanciaUnica() { Estado().instancia.reset(); }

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
  t = t.leftJustified(28, u' ');
  for (const QString& p : palabras) t += p + QStringLiteral("\r\n");
  QFile f(RutaRegistroAccesos());
  CrearCarpetas(CarpetaDeRuta(RutaRegistroAccesos()));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  const std::string b = ACp1252(t);
  f.write(b.data(), qint64(b.size()));
}

// ---- Command line ---------------------------------------------------------------------------

QString BaseLineaComandos(const QString& linea) {
  const int punto = linea.lastIndexOf(u'.');
  QString base = punto >= 0 ? linea.left(punto) : linea;
  if (base.startsWith(u'"')) base.remove(0, 1);
  if (base.endsWith(u'"')) base.chop(1);
  return base;
}

// ---- Untitled store -------------------------------------------------------------------------

void EliminarArchivosAlmacen(const QString& base) {
  if (base.trimmed().isEmpty()) return;
  const QString carpeta = CarpetaDeRuta(base);
  const QString nombre = base.mid(carpeta.size()) + u'.';
  QDir d(carpeta.isEmpty() ? QStringLiteral(".") : carpeta);
  for (const QString& f : d.entryList(QDir::Files | QDir::Hidden)) {
    // "<name>.<ext>" only: a store named "OBRA" never takes the files of "OBRA.DOS".
    if (!f.startsWith(nombre, Qt::CaseInsensitive)) continue;
    if (f.mid(nombre.size()).contains(u'.') || f.size() == nombre.size()) continue;
    BorrarArchivo(d.filePath(f));
  }
}

void NuevoAlmacenVacio() {
  EstadoAlmacen& a = Almacen();
  a.AlmacenActual.clear();
  if (!a.AlmacenTemporal.trimmed().isEmpty()) EliminarArchivosAlmacen(a.AlmacenTemporal);
  QString carpeta = Config().DirectorioDatos.isEmpty() ? CarpetaDatosPredeterminada() : Config().DirectorioDatos;
  if (!carpeta.endsWith(u'/')) carpeta += u'/';
  CrearCarpetas(carpeta);
  const QStringList existentes = QDir(carpeta).entryList(QDir::Files | QDir::Hidden);
  QString elegido;
  for (int n = 0; n < 1000; ++n) {
    const QString prefijo = QStringLiteral("~~TMP%1.").arg(n);
    bool usado = false;
    for (const QString& f : existentes)
      if (f.startsWith(prefijo, Qt::CaseInsensitive)) {
        usado = true;
        break;
      }
    elegido = carpeta + prefijo.chopped(1);
    if (!usado) break;
  }
  a.AlmacenTemporal = elegido;
  EliminarArchivosAlmacen(a.AlmacenTemporal);
  IniciarOpcionesInformes();
  a.AlmacenSinGrabar = 0;
}

// ---- Start-up -------------------------------------------------------------------------------

std::unique_ptr<Velmaraf> IniciarPrograma(const QString& lineaComandos) {
  DatosPrograma& p = Programa();
  p.LineaComandos = lineaComandos.trimmed();

  // A second instance ends at once, unless asked for with "M".
  if (!TomarInstanciaUnica() && p.LineaComandos != QLatin1String("M")) return nullptr;

  // Font and system-version probes have nothing to find here: this system is supported.

  const auto [decimal, miles] = ServiciosPrograma().LeerConfigRegional();
  p.SimboloMonedaRegional = QLocale::system().currencySymbol();
  if (!ConfiguracionRegionalCompatible(decimal, miles)) {
    AvisarConfiguracionRegional();
    LiberarInstanciaUnica();
    return nullptr;
  }

  int nivel = 0;
  QString clave;
  if (!ServiciosPrograma().IniciarSesion(&nivel, &clave)) {
    LiberarInstanciaUnica();
    return nullptr;
  }
  Sesion().NivelAcceso = nivel;
  p.ClaveDigitada = clave;

  auto ventana = std::make_unique<Velmaraf>();
  FijarVentanaPrincipal(ventana.get());
  ventana->HabilitarMenus();

  if (p.LineaComandos.isEmpty()) {
    Presentacion().PresentacionTerminada = 0;
    Presentacion().Ventana = CrearPresentacion();
    Presentacion().Inicio.start();
    Presentacion().Ventana->show();
    Presentacion().Ventana->repaint();
    QApplication::processEvents();
  }

  CrearCarpetas(CarpetaPrograma() + QStringLiteral("Temp/"));
  ServiciosPrograma().LeerConfiguracion();
  Config().RutaConfiguracion = CarpetaPrograma() + QStringLiteral("VELMARA.INI");

  PrepararValoresFijos();
  const QString exporDde = CarpetaPrograma() + QStringLiteral("EXPORDDE.DAT");
  p.ExportacionDirecta = ExisteArchivo(exporDde) ? int(PrimerNumero(exporDde)) : -1;
  ventana->Entrada(QStringLiteral("mnuExportarDDE"))->setChecked(p.ExportacionDirecta != 0);

  IniciarOpcionesInformes();
  ventana->MostrarRecientes(ServiciosPrograma().LeerRecientes());

  const QString esquema = Config().DirectorioSkin.isEmpty() ? QStringLiteral("Skin01") : Config().DirectorioSkin;
  SembrarImagenesPrograma(esquema);
  ventana->CrearBarraHerramientas(CarpetaPrograma() + esquema + u'/');
  NuevoAlmacenVacio();
  ventana->ConfigurarPanelDescriptivo(QFont().family());

  if (!p.LineaComandos.isEmpty()) {
    QString base = BaseLineaComandos(p.LineaComandos);
    // A relative name is looked for in the program folder, the current folder of the start-up.
    if (QDir::isRelativePath(base)) base = CarpetaPrograma() + base;
    const QString cao = ResolverNombre(base + QStringLiteral(".CAO"));
    if (ExisteArchivo(cao)) {
      ventana->showMaximized();
      ServiciosPrograma().AbrirAlmacen(QuitarExtension(cao));
    }
  }

  ServiciosPrograma().ReconstruirTablasPrograma();

  const QString alan = CarpetaPrograma() + QStringLiteral("ALAN.DAT");
  p.EdicionEspecial = (ExisteArchivo(alan) && PrimerNumero(alan) != 0) ? -1 : 0;
  ventana->OcultarEntradasFijas(p.EdicionEspecial != 0);
  p.EntradaEquivalenteActiva = -1;
  ventana->HabilitarMenus();
  ventana->ActualizarTitulo();
  return ventana;
}

// ---- Shut-down ------------------------------------------------------------------------------

bool ConsultarCierre() {
  EstadoAlmacen& a = Almacen();
  if (a.AlmacenSinGrabar != 0) {
    const int r = MsgBox(QStringLiteral("Ha realizado modificaciones al presente almacén, \n"
                                        "que aún no han sido grabadas. \n"
                                        "\n"
                                        "Desea grabar este almacén antes de abandonar el programa?\n"),
                         Msg::SiNoCancelar | Msg::Pregunta, QStringLiteral("Grabar Almacén"));
    if (r == RespCancelar) return false;
    if (r == RespSi) {
      // A save that did not complete keeps the program open with the work intact.
      if (!ServiciosPrograma().GrabarAlmacen()) return false;
    } else if (a.AlmacenActual.isEmpty() || a.AlmacenActual == a.AlmacenTemporal) {
      EliminarArchivosAlmacen(a.AlmacenTemporal);
    }
  } else {
    EliminarArchivosAlmacen(a.AlmacenTemporal);
  }
  if (!a.AlmacenTemporal.trimmed().isEmpty()) EliminarArchivosAlmacen(a.AlmacenTemporal);
  return true;
}

void DescargarPrograma() {
  EstadoAlmacen& a = Almacen();
  if (!a.AlmacenTemporal.trimmed().isEmpty()) EliminarArchivosAlmacen(a.AlmacenTemporal);
  ServiciosPrograma().GrabarBackupAutomatico();
  ServiciosPrograma().GrabarConfiguracion();
  if (!Programa().ClaveDigitada.isEmpty())
    AnotarRegistroAccesos(ServiciosPrograma().PalabrasSalida(Programa().ClaveDigitada));
  LiberarInstanciaUnica();
}

void ReiniciarPrograma() {
  LiberarInstanciaUnica();
  if (Presentacion().Ventana) delete Presentacion().Ventana.data();
  Presentacion() = EstadoPresentacion{};
  Programa() = DatosPrograma{};
  ReiniciarSesionMenus();
  ReiniciarServiciosMenus();
  ReiniciarServiciosPrograma();
  QuitarOrdenesMenu();
  Apertura() = ValoresApertura{};
  IniciarOpcionesInformes();
}

}  // namespace velmara
