/*
 * Runs the two dialogs that move store data through a .SYN file: one packs chosen files of the
 * open store, the other unpacks such a file over the store in a chosen folder. The entry points
 * fill in the default folder and open the dialog, unless GuionUsuario is active. Choices live in
 * the state behind Sincronizacion(), which outlasts the dialogs and shares one folder between
 * them. Each dialog's Aceptar works from the paths its labels show, checks them, asks for
 * confirmation and hands the job to EmpaquetarArchivos or DesempaquetarArchivos. When unpacking,
 * this code also supplies the overwrite question and the lock on the destination store.
 */
#include "tools/sincronizacion.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/bloqueos.h"
#include "kernel/configuracion.h"
#include "kernel/indices_almacen.h"
#include "kernel/rutas.h"
#include "kernel/puerta.h"
#include "platform/dialogo_archivo.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "tools/restaurar.h"
#include "tools/sincronizacion_paquete.h"

namespace velmara {
namespace {

// The order is fixed: the caption at index i belongs to ExtensionSincronizacion(i + 1), as
// SincroCrear::Aceptar pairs them. Moving a caption without its extension would make a box pack
// another file than the one it names.
constexpr const char* kCasillas[EntradasSincronizacion] = {
    " &Datos Generales ", "&Insumos",          "Emp&leados",          "&Proveedores",
    "Cent&ros de Costos", "Cuentas de Entrada", "Cuentas de Salida",   "Cotizaciones ",
    "Solicitudes",        "Ordenes de Compra",  "Ingresos de Insumos", "Entradas",
    "Salidas",            "Traslados de Insumos", "Pagos Generales",   "Pagos de M.O."};

// Fills the shared folder only while it is blank, so an earlier choice survives. The open store's
// folder comes first, then the data folder of the settings, which covers the case of no open
// store. The value is written to the shared state, so calling this again is harmless and the
// dialogs' constructors read the same folder.
QString CarpetaPorDefecto() {
  EstadoSincronizacion& e = Sincronizacion();
  if (e.CarpetaSincronizacion.trimmed().isEmpty()) {
    e.CarpetaSincronizacion = CarpetaDeRuta(Almacen().AlmacenActual);
    if (e.CarpetaSincronizacion.trimmed().isEmpty()) e.CarpetaSincronizacion = CarpetaConBarra(Config().DirectorioDatos);
  }
  return e.CarpetaSincronizacion;
}

QPushButton* BotonVentana(QWidget* padre) {
  auto* b = new QPushButton(QStringLiteral(">>"), padre);
  // Push buttons in a QDialog are auto-default, so one with the focus would take the Enter key.
  // With this off, Enter stays with Aceptar.
  b->setAutoDefault(false);
  b->setFixedWidth(32);
  return b;
}

QLabel* EtiquetaRuta(QWidget* padre) {
  auto* l = new QLabel(padre);
  l->setMinimumWidth(380);
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return l;
}

// The store of the folder may be the open one (its own lock service) or another (its lock
// files read here). The returned value holds lock 0 of the open store while it lives.
std::shared_ptr<void> BloquearDestino(const QString& base) {
  // Null means the destination may not be written. For the open store, both the check of its locks
  // and the whole-store lock must succeed. The lock object travels inside the shared_ptr<void>,
  // which still runs its real destructor, so the lock lasts exactly as long as the caller keeps
  // the value.
  const QString actual = Almacen().AlmacenActual;
  if (!actual.isEmpty() && base.compare(actual, Qt::CaseInsensitive) == 0) {
    if (!VerificarProcesosLibres()) return nullptr;
    auto b = std::make_shared<BloqueoAlmacenCompleto>();
    if (!b->Tomar()) return nullptr;
    return b;
  }
  QString equipo, usuario;
  if (BloqueoAjeno(base, &equipo, &usuario)) {
    MsgBox(QStringLiteral("El almacén [%1] está siendo utilizado actualmente\n"
                          "en el equipo [%2] por el usuario [%3]\n"
                          "o no se cerró adecuadamente en ese equipo.\n\n"
                          "No se puede sincronizar sobre él.\n")
               .arg(base, equipo, usuario),
           Msg::Informacion, QStringLiteral("Almacén Bloqueado"));
    return nullptr;
  }
  // Another store has no lock object here; the dummy int only makes the pointer non-null, which
  // tells "go ahead" from the refusals above.
  return std::make_shared<int>(0);
}

}  // namespace

// One instance for the whole run, created at the first call. ReiniciarSincronizacion blanks it,
// after which CarpetaPorDefecto works out the folder again from the store open at that time.
EstadoSincronizacion& Sincronizacion() {
  static EstadoSincronizacion e;
  return e;
}
void ReiniciarSincronizacion() { Sincronizacion() = {}; }

// Returned by reference so that the help handler can be assigned from outside. It starts empty,
// and calling an empty std::function throws, so the key handlers test it before use.
std::function<void(int)>& AyudaSincronizacion() {
  static std::function<void(int)> f;
  return f;
}

// Packing reads the open store's files from disk, so a store that is absent or still the temporary
// one is turned away first. The default folder is set before the GuionUsuario branch, so the
// shared state is filled on that path too, although no dialog is built.
void ClickSincronizacionCrear() {
  const EstadoAlmacen& a = Almacen();
  if (a.AlmacenActual.isEmpty() || a.AlmacenActual == a.AlmacenTemporal) {
    MsgBox(QStringLiteral("No hay un Almacén en uso o no se ha grabado aún."), Msg::Informacion);
    return;
  }
  CarpetaPorDefecto();
  if (GuionUsuario::Activo()) {
    GuionUsuario::TomarRespuesta(QStringLiteral("SincroCrear"), QStringLiteral("Crear Archivo de Sincronización"),
                                 nullptr, nullptr, nullptr);
    return;
  }
  SincroCrear d(VentanaPrincipal());
  EjecutarDialogo(d);
}

// Needs no open store, unlike the creation entry: the destination is whatever folder the dialog
// shows, and without a store the default comes from the settings.
void ClickSincronizacionUsar() {
  CarpetaPorDefecto();
  if (GuionUsuario::Activo()) {
    GuionUsuario::TomarRespuesta(QStringLiteral("SincroUsar"), QStringLiteral("Usar Archivo de Sincronización"),
                                 nullptr, nullptr, nullptr);
    return;
  }
  SincroUsar d(VentanaPrincipal());
  EjecutarDialogo(d);
}

SincroCrear::SincroCrear(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Crear Archivo de Sincronización"));
  auto* g = new QGridLayout(this);
  g->addWidget(new QLabel(QStringLiteral("Almacén actual "), this), 0, 0, 1, 2);
  etiqueta_[0] = EtiquetaRuta(this);
  g->addWidget(etiqueta_[0], 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Crear Archivo de Sincronización en "), this), 2, 0, 1, 2);
  QPushButton* ventana = BotonVentana(this);
  etiqueta_[1] = EtiquetaRuta(this);
  g->addWidget(ventana, 3, 0);
  g->addWidget(etiqueta_[1], 3, 1);

  auto* marco = new QGroupBox(QStringLiteral(" Datos a sincronizar "), this);
  auto* gm = new QGridLayout(marco);
  for (int i = 0; i < EntradasSincronizacion; ++i) {
    check_[i] = new QCheckBox(QString::fromUtf8(kCasillas[i]), marco);
    gm->addWidget(check_[i], i % 8, i / 8);
  }
  auto* todos = new QPushButton(QStringLiteral("&Todos"), marco);
  auto* ninguno = new QPushButton(QStringLiteral("&Ninguno"), marco);
  for (QPushButton* b : {todos, ninguno}) b->setAutoDefault(false);
  auto* bm = new QHBoxLayout;
  bm->addStretch();
  bm->addWidget(todos);
  bm->addWidget(ninguno);
  gm->addLayout(bm, 8, 0, 1, 2);
  g->addWidget(marco, 4, 0, 1, 2);

  aceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
  aceptar_->setDefault(true);
  auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  cancelar->setAutoDefault(false);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(aceptar_);
  botones->addWidget(cancelar);
  g->addLayout(botones, 5, 0, 1, 2);

  ConectarOrden(ventana, QStringLiteral("SincroCrear|Carpeta"), [this] { ElegirCarpetaDestino(); });
  ConectarOrden(todos, QStringLiteral("SincroCrear|Todos"), [this] { MarcarTodos(true); });
  ConectarOrden(ninguno, QStringLiteral("SincroCrear|Ninguno"), [this] { MarcarTodos(false); });
  ConectarOrden(aceptar_, QStringLiteral("SincroCrear|Aceptar"), [this] { Aceptar(); });
  ConectarOrden(cancelar, QStringLiteral("SincroCrear|Cancelar"), this, &QDialog::reject);

  // Linux names keep their case: the store is shown as it is named.
  etiqueta_[0]->setText(Almacen().AlmacenActual);
  etiqueta_[1]->setText(CarpetaPorDefecto());
  // Comes after the labels got their texts, so that the size hint takes the paths into account.
  setFixedSize(sizeHint());
  CentrarFormulario(this);
}

QString SincroCrear::Carpeta() const { return etiqueta_[1]->text(); }
bool SincroCrear::AceptarHabilitado() const { return aceptar_->isEnabled(); }

// Cancelling returns an empty folder and changes nothing. A choice goes to both the shared state
// and the label: Aceptar reads the label, while the next dialog of either kind starts from the
// state.
void SincroCrear::ElegirCarpetaDestino() {
  QString c = ElegirCarpeta(this, QStringLiteral("Elija la carpeta"), QString(), 1);
  if (c.isEmpty()) return;
  c = CarpetaConBarra(c);
  Sincronizacion().CarpetaSincronizacion = c;
  etiqueta_[1]->setText(c);
}

void SincroCrear::MarcarTodos(bool si) {
  for (QCheckBox* c : check_) c->setChecked(si);
}

// Returns 0 when a check or the question stops it before packing, otherwise the result of
// EmpaquetarArchivos, where -1 is handled as success. The dialog stays open afterwards, so another
// selection or folder can be tried.
int SincroCrear::Aceptar() {
  QString f = Carpeta().trimmed();
  if (f.isEmpty()) {
    MsgBox(QStringLiteral("Debe elegir una carpeta para grabar el archivo de sincronización"), Msg::Informacion);
    return 0;
  }
  bool alguna = false;
  for (QCheckBox* c : check_) alguna = alguna || c->isChecked();
  if (!alguna) {
    MsgBox(QStringLiteral("Debe elegir la información a Incluir"), Msg::Informacion);
    return 0;
  }
  const QString almacen = Almacen().AlmacenActual;
  QStringList lista;
  for (int n = 1; n <= EntradasSincronizacion; ++n)
    lista << (check_[n - 1]->isChecked() ? ResolverNombre(almacen + u'.' + ExtensionSincronizacion(n)) : QString());
  if (MsgBox(QStringLiteral("VELMARA está a punto de crear un archivo de \n"
                            "sincronización del almacén [%1].\n\n"
                            "Asegúrese de que [%2]\n"
                            "tenga suficiente espacio.\n\n"
                            "Desea crear el Archivo de Sincronización?")
                 .arg(almacen, f),
             Msg::AceptarCancelar | Msg::Pregunta, QStringLiteral("Archivo de Sincronización")) != RespAceptar)
    return 0;

  // The button is disabled against a second start, and pending events are run once so that it is
  // also drawn that way. User input is held back during that call.
  aceptar_->setEnabled(false);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // CarpetaDeRuta keeps the final slash, so cutting its length leaves the bare name: "/datos/obra"
  // gives "obra" and the file "obra.SYN". The target folder loses its slash next because the
  // message below puts its own between folder and name.
  const QString n = almacen.mid(CarpetaDeRuta(almacen).size());
  f = CarpetaSinBarra(f);
  QString mensaje;
  int r;
  {
    // The inner block ends the wait pointer before a message box opens.
    PunteroEspera reloj;
    r = EmpaquetarArchivos(lista, Config().DirectorioDatos, f, n + QStringLiteral(".SYN"), &mensaje);
  }
  if (r == -1)
    MsgBox(QStringLiteral("Se ha creado un archivo de sincronización\n"
                          "en la siguiente ubicación:\n\n"
                          "[%1/%2.SYN]\n\n")
               .arg(f, n),
           Msg::Informacion);
  else
    MsgBox(mensaje, Msg::Informacion);
  aceptar_->setEnabled(true);
  return r;
}

// F1 is taken only when a help handler is set; otherwise it goes on to QDialog with the other
// keys, which keeps Enter and Escape working.
void SincroCrear::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1 && AyudaSincronizacion()) {
    AyudaSincronizacion()(44);
    return;
  }
  QDialog::keyPressEvent(e);
}

SincroUsar::SincroUsar(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Usar Archivo de Sincronización"));
  auto* g = new QGridLayout(this);
  g->addWidget(new QLabel(QStringLiteral("Elija el archivo de sincronización a utilizar "), this), 0, 0, 1, 2);
  QPushButton* archivo = BotonVentana(this);
  etiqueta_[0] = EtiquetaRuta(this);
  g->addWidget(archivo, 1, 0);
  g->addWidget(etiqueta_[0], 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Elija la carpeta donde está el almacén a sincronizar "), this), 2, 0, 1, 2);
  QPushButton* carpeta = BotonVentana(this);
  etiqueta_[1] = EtiquetaRuta(this);
  g->addWidget(carpeta, 3, 0);
  g->addWidget(etiqueta_[1], 3, 1);

  aceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
  aceptar_->setDefault(true);
  auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  cancelar->setAutoDefault(false);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(aceptar_);
  botones->addWidget(cancelar);
  g->addLayout(botones, 4, 0, 1, 2);

  ConectarOrden(archivo, QStringLiteral("SincroUsar|Archivo"), [this] { ElegirArchivoSincronizacion(); });
  ConectarOrden(carpeta, QStringLiteral("SincroUsar|Carpeta"), [this] { ElegirCarpetaAlmacen(); });
  ConectarOrden(aceptar_, QStringLiteral("SincroUsar|Aceptar"), [this] { Aceptar(); });
  ConectarOrden(cancelar, QStringLiteral("SincroUsar|Cancelar"), this, &QDialog::reject);

  // Shown without its extension, the form in which the shared state keeps it; Aceptar adds ".SYN"
  // again.
  etiqueta_[0]->setText(Sincronizacion().ArchivoSincronizacion);
  etiqueta_[1]->setText(CarpetaPorDefecto());
  setFixedSize(sizeHint());
  CentrarFormulario(this);
}

QString SincroUsar::Archivo() const { return etiqueta_[0]->text(); }
QString SincroUsar::Carpeta() const { return etiqueta_[1]->text(); }

// The picker works on a copy, so giving up leaves state and label untouched. The extension is
// removed before storing: "/media/obra.SYN" is kept as "/media/obra", and storing it whole would
// make Aceptar look for "obra.SYN.SYN".
void SincroUsar::ElegirArchivoSincronizacion() {
  QString v = Sincronizacion().ArchivoSincronizacion;
  if (!ElegirArchivo(16, &v, Config().DirectorioDatos, Almacen().AlmacenActual)) return;
  Sincronizacion().ArchivoSincronizacion = QuitarExtensionNombre(v);
  etiqueta_[0]->setText(Sincronizacion().ArchivoSincronizacion);
}

void SincroUsar::ElegirCarpetaAlmacen() {
  QString c = ElegirCarpeta(this, QStringLiteral("Elija la carpeta"), QString(), 1);
  if (c.isEmpty()) return;
  c = CarpetaConBarra(c);
  Sincronizacion().CarpetaSincronizacion = c;
  etiqueta_[1]->setText(c);
}

// Returns 0 while a check or the question stops it, with the dialog still open for a correction.
// Once the unpacking has been tried, it returns the package result and the dialog closes, whatever
// that result is.
int SincroUsar::Aceptar() {
  const QString v = Archivo().trimmed();
  if (v.isEmpty()) {
    MsgBox(QStringLiteral("Debe elegir un archivo de sincronización"), Msg::Informacion);
    return 0;
  }
  const QString s = ResolverNombre(v + QStringLiteral(".SYN"));
  if (!ExisteArchivo(s)) {
    MsgBox(QStringLiteral("No se encontró el archivo de sincronización elegido"), Msg::Informacion);
    return 0;
  }
  QString t = Carpeta().trimmed();
  if (t.isEmpty()) {
    MsgBox(QStringLiteral("Debe elegir una carpeta para sincronizar el almacén"), Msg::Informacion);
    return 0;
  }
  // Splits the resolved path, so the name carries its extension: "/media/obra.SYN" gives "/media/"
  // and "obra.SYN". Both folders keep or gain a slash for the question and lose it before the
  // unpacking.
  QString p = CarpetaDeRuta(s);
  const QString n = s.mid(p.size());
  if (MsgBox(QStringLiteral("VELMARA está a punto de sincronizar los archivos \n"
                            "del almacén [%1%2]\n"
                            "usando [%3]. \n\n"
                            "Tenga presente que al sincronizar, la información\n"
                            "será reemplazada y esta operación no es reversible.\n\n"
                            "Desea realizar la Sincronización?")
                 .arg(CarpetaConBarra(t), n, s),
             Msg::AceptarCancelar | Msg::Pregunta, QStringLiteral("Sincronizar Almacén")) != RespAceptar)
    return 0;

  aceptar_->setEnabled(false);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  p = CarpetaSinBarra(p);
  t = CarpetaSinBarra(t);
  // The unpacking gets its decisions through these two callbacks. Only an explicit Sí allows a
  // file to be overwritten; closing the box any other way counts as no. BloquearDestino shows its
  // own message when another user holds the store.
  PreguntasPaquete preguntas;
  preguntas.sobreescribir = [](const QString& o) {
    return MsgBox(QStringLiteral("El archivo %1\nya existe, desea sobreescribirlo?\n").arg(o),
                  Msg::SiNo | Msg::Pregunta) == RespSi;
  };
  preguntas.bloquear = BloquearDestino;
  QString mensaje;
  int r;
  {
    PunteroEspera reloj;
    r = DesempaquetarArchivos(n, p, t, preguntas, &mensaje);
  }
  if (r == PaqueteCorrecto) {
    // The open store may be the one whose files were just replaced, so its indexes are loaded
    // again; with no store open there is nothing to refresh.
    if (!Almacen().AlmacenActual.isEmpty()) CargarIndicesAlmacen(false);
    MsgBox(QStringLiteral("Se ha sincronizado el almacén [%1/%2]\n"
                          "usando [%3]\n\n"
                          "Recuerde que debe Reconstruir el Almacén \n"
                          "para que toda la información quede actualizada\n")
               .arg(t, n, s),
           Msg::Informacion);
  } else if (r == PaqueteNoValido) {
    QString texto = QStringLiteral("El archivo [%1] no es un archivo de sincronización").arg(s);
    if (!mensaje.isEmpty()) texto += QStringLiteral("\n\n") + mensaje;
    MsgBox(texto, Msg::Informacion, QStringLiteral("Imposible Sincronizar"));
  } else if (r == PaqueteError) {
    QString texto = QStringLiteral("Ha ocurrido un error al tratar de leer la unidad [%1]").arg(p);
    if (!mensaje.isEmpty()) texto += QStringLiteral("\n\n") + mensaje;
    MsgBox(texto, Msg::Informacion);
  }
  aceptar_->setEnabled(true);
  accept();
  return r;
}

void SincroUsar::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1 && AyudaSincronizacion()) {
    AyudaSincronizacion()(45);
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace velmara
