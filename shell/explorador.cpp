#include "shell/explorador.h"

#include <QApplication>
#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>
#include <memory>
#include <utility>

#include <sys/stat.h>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/bitacora.h"
#include "kernel/configuracion.h"
#include "kernel/rutas.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/entorno.h"
#include "platform/mensajes.h"
#include "platform/dialogo_archivo.h"
#include "platform/documentos_escritorio.h"
#include "platform/zip.h"
#include "shell/ciclo_almacen.h"
#include "kernel/estado_proceso.h"

namespace velmara {

namespace {

const QString U = QStringLiteral("Proyecto");
const QString Extension = QStringLiteral(".CAO");

QString SinBarraFinal(QString c) {
  while (c.size() > 1 && c.endsWith(u'/')) c.chop(1);
  return c;
}

QString ConBarra(const QString& c) { return c.endsWith(u'/') ? c : c + u'/'; }

// Paths are compared upper-cased, as stores moved from other systems may differ in case.
bool MismaRuta(const QString& a, const QString& b) {
  return !a.isEmpty() && !b.isEmpty() && a.toUpper() == b.toUpper();
}

void OrdenarSinMayusculas(QStringList& l) {
  std::sort(l.begin(), l.end(), [](const QString& a, const QString& b) {
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
  });
}

void Pitar() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

void ProcesarEventos() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Pseudo and system file systems that are no place for a user's stores.
bool EsSistemaVirtual(const QStorageInfo& v) {
  static const QStringList virtuales = {
      QStringLiteral("proc"),      QStringLiteral("sysfs"),      QStringLiteral("tmpfs"),
      QStringLiteral("devtmpfs"),  QStringLiteral("devpts"),     QStringLiteral("cgroup"),
      QStringLiteral("cgroup2"),   QStringLiteral("securityfs"), QStringLiteral("pstore"),
      QStringLiteral("debugfs"),   QStringLiteral("tracefs"),    QStringLiteral("configfs"),
      QStringLiteral("fusectl"),   QStringLiteral("mqueue"),     QStringLiteral("hugetlbfs"),
      QStringLiteral("binfmt_misc"), QStringLiteral("autofs"),   QStringLiteral("bpf"),
      QStringLiteral("efivarfs"),  QStringLiteral("rpc_pipefs"), QStringLiteral("nsfs"),
      QStringLiteral("ramfs"),     QStringLiteral("squashfs"),   QStringLiteral("overlay"),
  };
  return virtuales.contains(QString::fromLatin1(v.fileSystemType()), Qt::CaseInsensitive);
}

}  // namespace

// ---- Services ----------------------------------------------------------------------------

namespace {
// The zip backup as the explorer makes it when the program plugs in nothing else: the
// warning of a list cut short is shown over the explorer.
int ComprimirRespaldoExplorador(const QString& archivo, const QStringList& lista, const QString& carpeta,
                                QString* detalle) {
  OpcionesZip op;
  op.aviso = MostrarAviso;
  return ComprimirArchivos(archivo, lista, carpeta, op, detalle);
}
}  // namespace

ServiciosDelExplorador& ServiciosExplorador() {
  static ServiciosDelExplorador s = [] {
    ServiciosDelExplorador x;
    x.ComprimirRespaldo = &ComprimirRespaldoExplorador;
    return x;
  }();
  return s;
}

void ReiniciarServiciosExplorador() {
  ServiciosExplorador() = ServiciosDelExplorador{};
  ServiciosExplorador().ComprimirRespaldo = &ComprimirRespaldoExplorador;
}

// ---- Places --------------------------------------------------------------------------------

QString CarpetaInicioExplorador() {
  const QString datos = Config().DirectorioDatos.trimmed();
  if (!datos.isEmpty() && QFileInfo(datos).isDir()) return SinBarraFinal(datos);
  return SinBarraFinal(CarpetaPrograma());
}

QStringList ObtenerDrives() {
  QStringList raices{QStringLiteral("/")};
  const QString home = SinBarraFinal(QDir::homePath());
  QStringList otras;
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    if (!v.isValid() || !v.isReady() || EsSistemaVirtual(v)) continue;
    const QString r = SinBarraFinal(v.rootPath());
    if (r == QLatin1String("/")) continue;
    // The user's own mounts: removable media, mount points and what lies under home.
    const bool delUsuario = r.startsWith(QStringLiteral("/media/")) || r.startsWith(QStringLiteral("/mnt/")) ||
                            r.startsWith(QStringLiteral("/run/media/")) || r == home ||
                            r.startsWith(home + u'/');
    if (delUsuario && !otras.contains(r)) otras << r;
  }
  OrdenarSinMayusculas(otras);
  return raices + otras;
}

namespace {
// A user folder of the desktop (XDG user directories) and the name it shows: the folder's
// own name, which the desktop chose in the user's language ("Escritorio", "Schreibtisch"),
// or the Spanish name given, on the home folder, when the desktop has none of its own.
std::pair<QString, QString> CarpetaDeUsuario(QStandardPaths::StandardLocation lugar, const QString& nombre,
                                             const QString& home) {
  const QString ruta = SinBarraFinal(QStandardPaths::writableLocation(lugar));
  if (ruta.isEmpty() || ruta == home || !QFileInfo(ruta).isDir()) return {home, nombre};
  const QString propio = QFileInfo(ruta).fileName();
  return {ruta, propio.isEmpty() ? nombre : propio};
}
}  // namespace

std::vector<EntradaArbol> DatosDirTree() {
  const QString home = SinBarraFinal(QDir::homePath());
  const auto [escritorio, nombreEscritorio] =
      CarpetaDeUsuario(QStandardPaths::DesktopLocation, QStringLiteral("Escritorio"), home);
  const auto [documentos, nombreDocumentos] =
      CarpetaDeUsuario(QStandardPaths::DocumentsLocation, QStringLiteral("Documentos"), home);

  std::vector<EntradaArbol> t;
  t.push_back({escritorio, LugarEscritorio, 0, 0, nombreEscritorio});
  t.push_back({CarpetaInicioExplorador(), LugarCarpeta, 1, 1, {}});
  t.push_back({QStringLiteral("Mi_PC"), LugarMiPC, 1, 1, QStringLiteral("Mi PC")});
  for (const QString& d : ObtenerDrives()) t.push_back({d, LugarUnidad, 2, 3, {}});
  t.push_back({documentos, LugarCarpeta, 2, 3, nombreDocumentos});
  t.push_back({home, LugarCarpeta, 1, 1, QStringLiteral("Carpeta personal")});
  return t;
}

QString DisplayName(const EntradaArbol& e) {
  if (!e.nombre.isEmpty()) return e.nombre;
  if (e.tipo == LugarMiPC) return QStringLiteral("Mi PC");
  if (e.ruta == QLatin1String("/")) return QStringLiteral("/");
  const QString n = QFileInfo(e.ruta).fileName();
  return n.isEmpty() ? e.ruta : n;
}

QString IlegalChar(const QString& nombre, int tipo) {
  if (tipo != 0 && tipo != 1) return nombre.isEmpty() ? QString() : nombre.left(1);
  const QString signos = tipo == 0 ? QStringLiteral(" !#$%&'()-.^_{}~@`") : QStringLiteral(" !#$%'()-^_{}@`");
  const QString letras = QStringLiteral("ÜÄÖß");
  for (qsizetype i = 0; i < nombre.size(); ++i) {
    const QChar c = nombre.at(i).toUpper();
    const char16_t u = c.unicode();
    const bool ok = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || signos.contains(c) || letras.contains(c);
    if (!ok) return QString(nombre.at(i));
  }
  // A name beginning with a point would make a hidden file here: the store would vanish
  // from every list.
  if (nombre.startsWith(u'.')) return QStringLiteral(".");
  return {};
}

QStringList ProyectosDeCarpeta(const QString& carpeta) {
  QDir d(carpeta);
  QStringList l;
  if (!d.exists()) return l;
  for (const QFileInfo& fi : d.entryInfoList(QDir::Files | QDir::Readable | QDir::NoDotAndDotDot)) {
    const QString n = fi.fileName();
    if (n.size() <= Extension.size() || !n.endsWith(Extension, Qt::CaseInsensitive)) continue;
    // The untitled store of a running program is no project of the user's.
    if (EsArchivoDeTrabajo(n)) continue;
    l << n.left(n.size() - Extension.size());
  }
  OrdenarSinMayusculas(l);
  return l;
}

QStringList SubcarpetasDe(const QString& carpeta) {
  QStringList l = QDir(carpeta).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  OrdenarSinMayusculas(l);
  return l;
}

// ---- Copying a store ---------------------------------------------------------------------

bool CopiarArchivosProyecto(const QString& baseOrigen, const QString& baseDestino, const QString& titulo) {
  // Each copy is written beside its target under a name the opening of a store knows
  // (ReemplazoArchivo), so that a copy killed half-way leaves nothing for good; a new file
  // takes the mode any new file gets there, a replaced one that file's own.
  std::vector<std::unique_ptr<ReemplazoArchivo>> hechas;
  std::vector<QString> destinos;
  QString fallo;
  for (std::string_view e : ExtensionesArchivos) {
    const QString ext = QString::fromLatin1(e.data(), qsizetype(e.size()));
    const QString origen = ResolverNombre(baseOrigen + u'.' + ext);
    if (!QFileInfo(origen).isFile()) continue;
    QFile in(origen);
    destinos.push_back(ResolverNombre(baseDestino + u'.' + ext));
    hechas.push_back(std::make_unique<ReemplazoArchivo>(destinos.back()));
    ReemplazoArchivo& out = *hechas.back();
    const bool abierto = out.Abierto();  // not, when the target is another user's file
    bool ok = in.open(QIODevice::ReadOnly) && abierto;
    QByteArray bloque;
    while (ok) {
      bloque = in.read(1 << 20);
      if (bloque.isEmpty()) {
        ok = in.atEnd() && in.error() == QFileDevice::NoError;
        break;
      }
      ok = out.Escribir(std::string_view(bloque.constData(), size_t(bloque.size())));
    }
    ok = ok && out.Cerrar();
    if (!ok) {
      fallo = abierto || !in.isOpen() ? origen : destinos.back();
      break;
    }
  }
  if (fallo.isEmpty()) {
    // Every copy is complete: put them in place.
    for (size_t i = 0; i < hechas.size(); ++i) {
      if (hechas[i]->Confirmar()) continue;
      fallo = destinos[i];
      // The copies already in place are ours: take them away again.
      for (size_t j = 0; j < i; ++j) QFile::remove(destinos[j]);
      break;
    }
  }
  if (fallo.isEmpty()) return true;
  hechas.clear();  // the copies not put in place go
  // A name the file system cannot hold is no matter of space or permissions.
  if (NombreDemasiadoLargo(baseDestino, true)) {
    MsgBox(QStringLiteral("No se pudo copiar el archivo:\n") + fallo +
               QStringLiteral("\n\nEl nombre indicado es demasiado largo para un nombre de archivo.\n"
                              "Escriba un nombre más corto. No se hizo ningún cambio."),
           Msg::Critico, titulo);
    return false;
  }
  // Another user's file that this one may not replace is named with its owner.
  const bool destino = std::find(destinos.begin(), destinos.end(), fallo) != destinos.end();
  if (const QString negativa = destino ? NegativaReemplazo(fallo) : QString(); !negativa.isEmpty()) {
    MsgBox(negativa + QStringLiteral("\n\nNo se hizo ningún cambio."), Msg::Critico, titulo);
    return false;
  }
  MsgBox(QStringLiteral("No se pudo copiar el archivo:\n") + fallo +
             QStringLiteral("\n\nRevise que haya espacio suficiente y permiso de escritura en la carpeta destino.\n"
                            "No se hizo ningún cambio."),
         Msg::Critico, titulo);
  return false;
}

QString TextoInformacionProyecto(const QString& base) {
  auto cantidad = [&](const char* ext, qint64 largo) -> QString {
    const QFileInfo fi(ResolverNombre(base + u'.' + QLatin1String(ext)));
    // A store keeps no file of a kind until its first record: none is no record.
    if (!fi.exists()) return QStringLiteral("0");
    if (!fi.isFile()) return {};
    const qint64 n = fi.size() / largo;
    // A file that is not a whole number of records is shown as doubtful.
    return QString::number(n) + (fi.size() % largo ? QStringLiteral("??") : QString());
  };
  // Only the first lines are wanted: a damaged or foreign header file of megabytes without a
  // line end must not become a box the window system cannot lay out.
  std::vector<QString> lineas;
  QFile cabecera(ResolverNombre(base + Extension));
  if (cabecera.open(QIODevice::ReadOnly)) {
    const QByteArray inicio = cabecera.read(4096);
    for (QByteArray l : inicio.split('\n')) {
      if (lineas.size() == 4) break;
      if (l.endsWith('\r')) l.chop(1);
      std::string t(l.constData(), size_t(std::min<qsizetype>(l.size(), 255)));
      std::replace_if(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }, ' ');
      lineas.push_back(DeCp1252(t));
    }
  }
  auto linea = [&](size_t i) { return i < lineas.size() ? lineas[i] : QString(); };
  QStringList t;
  t << QStringLiteral("Obra:  ") + linea(1) << QStringLiteral("Contratista:  ") + linea(3)
    << QStringLiteral("Propietario:  ") + linea(2) << QString()
    << cantidad("ISU", 400) + QStringLiteral(" Insumos ")
    << cantidad("CEN", 300) + QStringLiteral(" Centros de Costo ")
    << cantidad("EMP", 400) + QStringLiteral(" Empleados ")
    << cantidad("PRO", 500) + QStringLiteral(" Proveedores / Contratistas ")
    << cantidad("CON", 14014) + QStringLiteral(" Contratos ") << QString()
    << QStringLiteral(" Revisión: ") + linea(0);
  return t.join(u'\n');
}

// ---- The explorer ------------------------------------------------------------------------

Explorador::Explorador() = default;

void Explorador::Cargar() {
  Almacen().AlmacenElegido.clear();
  marca_.clear();
  cortado_ = false;
  seleccion_.clear();
  FijarCarpeta(CarpetaInicioExplorador());
}

bool Explorador::FijarCarpeta(const QString& carpeta) {
  const QString c = SinBarraFinal(carpeta);
  if (c.isEmpty() || !QFileInfo(c).isDir()) return false;
  carpeta_ = c;
  if (AlCambiarCarpetas) AlCambiarCarpetas();
  ActualizarLista();
  return true;
}

void Explorador::ActualizarLista() {
  PunteroEspera reloj;
  proyectos_ = ProyectosDeCarpeta(carpeta_);
  if (!proyectos_.contains(seleccion_)) seleccion_.clear();
  if (AlCambiarProyectos) AlCambiarProyectos();
}

QString Explorador::TextoEstado() const {
  return QStringLiteral("[ ") + carpeta_ + QStringLiteral(" ] - ") + QString::number(proyectos_.size()) + u' ' +
         U + u's';
}

QString Explorador::BaseEn(const QString& carpeta, const QString& nombre) const {
  return ConBarra(carpeta) + nombre;
}

QString Explorador::BaseSeleccionada() const {
  return seleccion_.isEmpty() ? QString() : BaseEn(carpeta_, seleccion_);
}

QString Explorador::TextoMarca() const {
  if (marca_.isEmpty()) return {};
  return (cortado_ ? QStringLiteral("CORTADO: ") : QStringLiteral("COPIADO: ")) + marca_;
}

void Explorador::CancelarCopiado() {
  marca_.clear();
  cortado_ = false;
  if (AlCambiarMarca) AlCambiarMarca();
}

bool Explorador::SinSeleccion(const QString& titulo) {
  if (!seleccion_.isEmpty()) return false;
  MsgBox(QStringLiteral("No ha seleccionado un ") + U, Msg::Informacion, titulo);
  CancelarCopiado();
  return true;
}

// The list was drawn a while ago: another copy of the program, another user or a file
// manager may have renamed, moved or deleted the store since. False, after saying so and
// drawing the list again, when its header is no longer there.
bool Explorador::ProyectoPresente(const QString& base, const QString& titulo) {
  if (QFileInfo(ResolverNombre(base + Extension)).isFile()) return true;
  MsgBox(QStringLiteral("No se encontró el ") + U + QStringLiteral(" [") + base + u']', Msg::Informacion, titulo);
  ActualizarLista();
  return false;
}

// Whole-store work (rename, move, delete) leaves alone the store open in the main window
// and any store that another computer or user is working in.
bool Explorador::PuedeMoverOEliminar(const QString& base, const QString& titulo, const QString& verbo) {
  const EstadoAlmacen& a = Almacen();
  if (MismaRuta(base, a.AlmacenActual) || MismaRuta(base, a.AlmacenTemporal)) {
    MsgBox(QStringLiteral("No puede ") + verbo + QStringLiteral(" el ") + U + QStringLiteral(" que está abierto.\n"),
           Msg::Critico, titulo);
    return false;
  }
  return AlmacenLibreDeBloqueos(base);
}

bool Explorador::ElegirProyecto() {
  if (seleccion_.isEmpty()) return false;
  const QString base = BaseSeleccionada();
  if (!ProyectoPresente(base, QString())) return false;
  if (!AccesoCarpetaConAviso(ResolverNombre(base + Extension))) return false;
  Almacen().AlmacenElegido = base;
  return true;
}

QString Explorador::PedirNombreNuevo(const QString& pregunta, const QString& inicial, const QString& titulo,
                                     QString* nombre) {
  bool aceptado = false;
  QString nuevo = InputBox(pregunta, titulo, inicial, &aceptado).trimmed();
  if (!aceptado || nuevo.isEmpty()) return {};
  if (nuevo.toUpper().endsWith(Extension)) nuevo = nuevo.left(nuevo.size() - Extension.size()).trimmed();
  if (nuevo.isEmpty()) return {};
  if (!IlegalChar(nuevo, 0).isEmpty()) {
    MsgBox(QStringLiteral("El nuevo nombre indicado para el ") + U + QStringLiteral(" contiene caracteres no permitidos."),
           Msg::AceptarCancelar, titulo);
    return {};
  }
  const QString base = BaseEn(carpeta_, nuevo);
  if (QFileInfo(ResolverNombre(base + Extension)).exists()) {
    MsgBox(QStringLiteral("Ya existe un ") + U + QStringLiteral(" con el nombre [") + nuevo +
               QStringLiteral("] en esta carpeta"),
           Msg::Informacion, titulo);
    return {};
  }
  *nombre = nuevo;
  return base;
}

void Explorador::RenombrarProyecto() {
  const QString titulo = QStringLiteral("Renombrar ") + U;
  if (SinSeleccion(titulo)) return;
  const QString nombre = seleccion_;
  const QString viejo = BaseSeleccionada();
  if (!ProyectoPresente(viejo, titulo)) return;
  if (!PuedeMoverOEliminar(viejo, titulo, QStringLiteral("renombrar"))) return;
  QString nuevo;
  const QString base = PedirNombreNuevo(QStringLiteral("Escriba el nuevo nombre para el ") + U + QStringLiteral(" [") +
                                            nombre + u']',
                                        nombre, titulo, &nuevo);
  if (base.isEmpty()) return;
  {
    PunteroEspera reloj;
    if (!CopiarArchivosProyecto(viejo, base, titulo)) return;
    // Its lists, formats and report files go with it, as in "Cambiar Nombre".
    MoverArchivosAdicionales(viejo, base);
  }
  RegistrarActividad(RutaLogUso(), base, ActividadGrabar);
  ProcesarEventos();
  {
    PunteroEspera reloj;
    if (EliminarArchivosAlmacen(viejo, true)) RegistrarActividad(RutaLogUso(), viejo, ActividadEliminar);
  }
  seleccion_ = nuevo;
  ActualizarLista();
}

void Explorador::DuplicarProyecto() {
  const QString titulo = QStringLiteral("Duplicar ") + U;
  if (SinSeleccion(titulo)) return;
  const QString nombre = seleccion_;
  const QString origen = BaseSeleccionada();
  if (!ProyectoPresente(origen, titulo)) return;
  QString nuevo;
  const QString base = PedirNombreNuevo(QStringLiteral("Escriba el nombre para el ") + U +
                                            QStringLiteral(" duplicado de [") + nombre + u']',
                                        nombre + QStringLiteral(" (copia)"), titulo, &nuevo);
  if (base.isEmpty()) return;
  {
    PunteroEspera reloj;
    if (!CopiarArchivosProyecto(origen, base, titulo)) return;
  }
  ProcesarEventos();
  ActualizarLista();
}

void Explorador::Marcar(bool cortar) {
  const QString titulo = (cortar ? QStringLiteral("Cortar ") : QStringLiteral("Copiar ")) + U;
  if (SinSeleccion(titulo)) return;
  if (!ProyectoPresente(BaseSeleccionada(), titulo)) return;
  CancelarCopiado();
  marca_ = BaseSeleccionada();
  cortado_ = cortar;
  if (AlCambiarMarca) AlCambiarMarca();
}

void Explorador::OperacionCortar() { Marcar(true); }
void Explorador::OperacionCopiar() { Marcar(false); }

void Explorador::OperacionPegar() {
  if (marca_.isEmpty()) {
    Pitar();
    return;
  }
  const QString titulo = QStringLiteral("Pegar ") + U;
  const QString origen = CarpetaDeRuta(marca_);
  const QString destino = ConBarra(carpeta_);
  const QString nombre = marca_.mid(origen.size());
  if (MismaRuta(origen, destino)) {
    MsgBox(QStringLiteral("No puede Pegar el ") + U + QStringLiteral(" en la misma carpeta"), Msg::Exclamacion, titulo);
    return;
  }
  if (QFileInfo(ResolverNombre(destino + nombre + Extension)).exists()) {
    MsgBox(QStringLiteral("Ya existe un ") + U + QStringLiteral(" con el nombre [") + nombre +
               QStringLiteral("] en esta carpeta"),
           Msg::Informacion, titulo);
    return;
  }
  if (!ProyectoPresente(marca_, titulo)) {
    CancelarCopiado();
    return;
  }
  // Moving a store is a whole-store task on its source.
  if (cortado_ && !PuedeMoverOEliminar(marca_, titulo, QStringLiteral("mover"))) {
    CancelarCopiado();
    return;
  }
  const int r = MsgBox(QStringLiteral("Desea Pegar el ") + U + QStringLiteral(" [") + nombre +
                           QStringLiteral("] en esta carpeta?"),
                       Msg::SiNo | Msg::Pregunta, titulo);
  if (r == RespSi) {
    const QString base = destino + nombre;
    bool copiado = false;
    {
      PunteroEspera reloj;
      copiado = CopiarArchivosProyecto(marca_, base, titulo);
      // A store moved takes its lists, formats and report files along.
      if (copiado && cortado_) MoverArchivosAdicionales(marca_, base);
    }
    if (copiado) {
      RegistrarActividad(RutaLogUso(), base, ActividadGrabar);
      ProcesarEventos();
      if (cortado_) {
        PunteroEspera reloj;
        if (EliminarArchivosAlmacen(marca_, true)) RegistrarActividad(RutaLogUso(), marca_, ActividadEliminar);
      }
      ActualizarLista();
    }
  }
  CancelarCopiado();
}

void Explorador::OperacionEliminar() {
  const QString titulo = QStringLiteral("Eliminar ") + U;
  if (SinSeleccion(titulo)) return;
  const QString base = BaseSeleccionada();
  if (!ProyectoPresente(base, titulo)) return;
  if (!PuedeMoverOEliminar(base, titulo, QStringLiteral("eliminar"))) return;
  if (MsgBox(QStringLiteral("En realidad desea eliminar el ") + U + QStringLiteral(" [") + seleccion_ +
                 QStringLiteral("] ?"),
             Msg::SiNo | Msg::Pregunta, titulo) != RespSi)
    return;
  {
    PunteroEspera reloj;
    // A file the trash refused stays where it is (the user has been told): not logged.
    if (EliminarArchivosAlmacen(base, true)) RegistrarActividad(RutaLogUso(), base, ActividadEliminar);
  }
  ActualizarLista();
}

bool Explorador::OperacionCrearCarpeta() {
  bool aceptado = false;
  const QString nombre =
      InputBox(QStringLiteral("Escriba el nombre de la carpeta que desea crear dentro de \n\n") + carpeta_,
               QStringLiteral("Nueva Carpeta"), QString(), &aceptado)
          .trimmed();
  if (!aceptado || nombre.isEmpty()) return false;
  if (!IlegalChar(nombre, 1).isEmpty()) {
    MsgBox(QStringLiteral("El nuevo nombre indicado para el ") + U + QStringLiteral(" contiene caracteres no permitidos."),
           Msg::Aceptar, QStringLiteral("Renombrar ") + U);
    return false;
  }
  const QString ruta = ConBarra(carpeta_) + nombre;
  if (QFileInfo(ruta).exists()) {
    MsgBox(QStringLiteral("Ya existe un carpeta con el nombre: ") + nombre, Msg::Informacion,
           QStringLiteral("Crear Carpeta"));
    return false;
  }
  if (!CrearCarpetas(ruta)) return false;  // the failure has been reported
  if (AlCambiarCarpetas) AlCambiarCarpetas();
  return true;
}

void Explorador::OperacionBackup() {
  const QString titulo = QStringLiteral("Copia de Seguridad");
  if (SinSeleccion(QStringLiteral("Backup de ") + U)) return;
  const QString base = BaseSeleccionada();
  if (!ProyectoPresente(base, titulo)) return;
  const QString nombre = seleccion_;
  const QString carpeta = ConBarra(carpeta_);
  if (MsgBox(QStringLiteral("Está a punto de realizar una copia de seguridad del ") + U + QStringLiteral(" [") + nombre +
                 QStringLiteral("]\n\nAsegúrese de que hay suficiente espacio en  [") + carpeta_ +
                 QStringLiteral("]\n\nDesea crear la Copia de Seguridad?"),
             Msg::SiNo | Msg::Pregunta, titulo) != RespSi)
    return;
  int r = ZipErrorEscritura;
  QString detalle;
  {
    PunteroEspera reloj;
    ListarArchivosRespaldo(base, [](const Aviso& pregunta) { return MostrarAviso(pregunta) == RespSi; });
    // The zip layer writes the new archive under a temporary name and replaces an older
    // one of that name only once it is complete.
    const QString archivo = carpeta + nombre + QStringLiteral(".ZIP");
    if (ServiciosExplorador().ComprimirRespaldo)
      r = ServiciosExplorador().ComprimirRespaldo(archivo, RutasAlmacen().ListaArchivosRespaldo, carpeta, &detalle);
  }
  if (r != 0) {
    MsgBox(QStringLiteral("Ocurrió un error al intentar crear la copia\nde seguridad.\n") +
               DetalleFalloCopia(r, detalle, QStringLiteral("\n")),
           Msg::Informacion, titulo);
    return;
  }
  if (MsgBox(QStringLiteral("Se creó la copia de seguridad: [") + nombre +
                 QStringLiteral(".ZIP]\nDesea abrir la carpeta destino ?\n"),
             Msg::SiNo | Msg::Pregunta, titulo) == RespSi) {
    // The one service that opens folders: a folder no program of this computer shows is told.
    QString c = carpeta_;
    while (c.size() > 1 && c.endsWith(u'/')) c.chop(1);
    AbrirDocumentoPermitido(c, ClaseDocumento::Carpeta);
  }
}

void Explorador::OperacionInformacion() {
  if (seleccion_.isEmpty()) {
    MsgBox(QStringLiteral("No ha seleccionado un ") + U, Msg::Informacion);
    return;
  }
  const QString base = BaseSeleccionada();
  if (!ProyectoPresente(base, QString())) return;
  MsgBox(TextoInformacionProyecto(base), Msg::Informacion, base);
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "explorador", &ReiniciarServiciosExplorador);
}  // namespace

}  // namespace velmara
