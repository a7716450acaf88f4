/*
 * Creates a new store from parts of an existing one, and writes default headers for stores that
 * lack theirs. For a new store, VentanaBasar collects the base name and the ticks, AceptarBasar
 * checks them into Basado(), and LlenarAlmacenBasado copies the chosen files to the temporary
 * store and loads it. For recovery, VentanaRecupera lists names found by
 * ExplorarAlmacenesSinCabecera and hands the selected one to RecuperarCabecera. Both windows keep
 * their choices in the shared Basado() state, and under a user script a registered hook drives
 * them instead of the modal loop.
 */
#include "shell/almacen_basado.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "kernel/almacen.h"
#include "kernel/indices_almacen.h"
#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/rutas.h"
#include "platform/seleccion_caja.h"
#include "platform/botones_dialogo.h"
#include "platform/dialogo_archivo.h"
#include "platform/entorno.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/ciclo_almacen.h"
#include "shell/tablas_programa.h"
#include "platform/documentos_escritorio.h"
#include "kernel/estado_proceso.h"
#include "kernel/puerta.h"

namespace velmara {

namespace {

// Options count from 1, so the empty entry fills place 0 and option 4 gives ".PRO". The order must
// match the check box texts in VentanaBasar, which start one place lower.
const char* const kExtensiones[NumeroOpcionesBasado + 1] = {"", ".CAO", ".ISU", ".EMP", ".PRO",
                                                             ".CEN", ".CE", ".CS", ".COT"};

// A store file whose name may be spelled in another case on disk, or the path as given.
QString Archivo(const QString& base, const QString& extension) { return ResolverNombre(base + extension); }

// Copies the file over the target, replacing it whole. False when it could not.
bool CopiarReemplazando(const QString& origen, const QString& destino) {
  // The whole file is read into memory first; if that fails, the target is not written at all.
  std::string b;
  return LeerArchivoCompleto(origen, &b) && GrabarArchivoCompleto(destino, b);
}

}  // namespace

// The single state of both windows, created on first use. It outlives them, so a base name or
// folder chosen once is offered again the next time.
EstadoBasado& Basado() {
  static EstadoBasado e;
  return e;
}

void ReiniciarBasado() { Basado() = EstadoBasado{}; }

ServiciosBasado& ServiciosAlmacenBasado() {
  static ServiciosBasado s;
  return s;
}

QString ExtensionOpcionBasado(int opcion) {
  // An option outside the table gives an empty string instead of reading past its ends.
  if (opcion < 1 || opcion > NumeroOpcionesBasado) return {};
  return QString::fromLatin1(kExtensiones[opcion]);
}

// ---- Based on another -----------------------------------------------------------------------

bool AceptarBasar(const QString& texto, const std::array<bool, NumeroOpcionesBasado>& casillas) {
  // Checks in turn for a blank name, a missing base header and no ticks, and stores nothing until
  // all three pass. The base must have its .CAO file even when its general data are not wanted.
  const QString base = texto.trimmed();
  if (base.isEmpty()) {
    MsgBox(QStringLiteral("Debe elegir un almacén base"), Msg::Exclamacion);
    return false;
  }
  if (!ExisteArchivo(Archivo(base, QStringLiteral(".CAO")))) {
    MsgBox(QStringLiteral("El Almacén Base indicado no existe"), Msg::Exclamacion);
    return false;
  }
  if (std::none_of(casillas.begin(), casillas.end(), [](bool b) { return b; })) {
    MsgBox(QStringLiteral("Debe elegir la información a utilizar"), Msg::Exclamacion);
    return false;
  }
  EstadoBasado& e = Basado();
  e.AlmacenBase = base;
  // Boxes count from 0 and options from 1: casillas[3], the suppliers, becomes OpcionesBasado[4].
  for (int i = 0; i < NumeroOpcionesBasado; ++i) e.OpcionesBasado[size_t(i + 1)] = casillas[size_t(i)] ? 1 : 0;
  return true;
}

// Needs the options left by AceptarBasar and a temporary store already in place. The header is
// settled first, then the other files are copied, and the indices are loaded last, when the files
// they describe are there.
void LlenarAlmacenBasado() {
  const EstadoBasado& e = Basado();
  const QString temporal = Almacen().AlmacenTemporal;
  bool avisar = false;
  if (e.OpcionesBasado[1] != 0 &&
      !CopiarReemplazando(Archivo(e.AlmacenBase, QStringLiteral(".CAO")), temporal + QStringLiteral(".CAO")))
    avisar = true;
  AsignarRutasAlmacen(temporal);
  // With no header file at the new paths, one is written from the values in memory, so that the
  // read below has a file to work on.
  if (!ExisteArchivo(ResolverNombre(RutasAlmacen().RutaPrincipal))) GrabarCabeceraAlmacen(ParteCabecera::Todo);
  if (LeerCabeceraAlmacen() != ResultadoCabecera::Leida) {
    // A base header this version cannot read gives no general data: the defaults instead.
    avisar = e.OpcionesBasado[1] != 0;
    DatosGeneralesPredeterminados();
    GrabarCabeceraAlmacen(ParteCabecera::Todo);
  }
  // Without the general data option the store starts from the defaults, dated today and with no
  // comments, whatever header was read above.
  if (e.OpcionesBasado[1] == 0) {
    DatosGeneralesPredeterminados();
    CicloAlmacen().FechaModificacion = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    CabeceraAlmacen().Comentarios.clear();
  }
  QStringList fallidos;
  for (int i = 2; i <= NumeroOpcionesBasado; ++i) {
    if (e.OpcionesBasado[size_t(i)] == 0) continue;
    const QString origen = Archivo(e.AlmacenBase, ExtensionOpcionBasado(i));
    // A base store need not have every file. A missing one is passed over and does not count as a
    // failed copy.
    if (!ExisteArchivo(origen)) continue;
    if (!CopiarReemplazando(origen, temporal + ExtensionOpcionBasado(i))) fallidos << QFileInfo(origen).fileName();
  }
  AsignarRutasAlmacen(temporal);
  // Failures are gathered and told after the copying, so one bad file does not keep the others
  // from being copied.
  if (avisar)
    MsgBox(QStringLiteral("No se pudieron leer los Datos Generales del almacén base.\n"
                          "El nuevo almacén tiene los Datos Generales predeterminados.\n"),
           Msg::Exclamacion);
  if (!fallidos.isEmpty())
    MsgBox(QStringLiteral("No se pudieron copiar estos archivos del almacén base:\n") + fallidos.join(u'\n') + u'\n',
           Msg::Exclamacion);
  CargarIndicesAlmacen(false);
  ActualizarTituloPrincipal();
  // The store just filled counts as having no unsaved changes; ClickRecuperarProyectos looks at
  // this same mark before it asks to save.
  Almacen().AlmacenSinGrabar = 0;
  if (ServiciosAlmacen().MostrarResumenAlmacen) ServiciosAlmacen().MostrarResumenAlmacen(1);
}

// Offers to save the open store before anything is replaced. The empty store is made before the
// dialog, so cancelling the dialog leaves the user in that new empty store, not in the previous
// one.
void ClickNuevoBasado() {
  if (!PreguntarGrabarAntesDeSalir(PreguntaSalida::NuevoBasado)) return;
  NuevoAlmacenVacio();
  bool aceptado = false;
  {
    VentanaBasar v;
    // A script's hook has to accept the window itself: a QDialog starts out rejected, so with no
    // hook, or one that does nothing, the command ends here.
    if (GuionUsuario::Activo()) {
      if (ServiciosAlmacenBasado().GuionBasar) ServiciosAlmacenBasado().GuionBasar(v);
    } else {
      CentrarFormulario(&v);
      EjecutarDialogo(v);
    }
    aceptado = v.result() == QDialog::Accepted;
  }
  if (!aceptado) return;
  // The base store's files are read whole: nobody else may be rewriting them.
  if (!AlmacenLibreDeBloqueos(Basado().AlmacenBase)) return;
  LlenarAlmacenBasado();
}

VentanaBasar::VentanaBasar(QWidget* padre) : QDialog(padre ? padre : VentanaPrincipal()) {
  setObjectName(QStringLiteral("Basar"));
  setWindowTitle(QStringLiteral("Nuevo Almacén Basado en ..."));
  auto* capas = new QVBoxLayout(this);
  auto* arriba = new QHBoxLayout;
  arriba->addWidget(new QLabel(QStringLiteral("Almacén Base "), this));
  auto* ventana = new QPushButton(QStringLiteral(">>"), this);
  ventana->setObjectName(QStringLiteral("cmdVentana"));
  // Keeps Enter from pressing this button as the dialog's automatic default.
  ventana->setAutoDefault(false);
  ventana->setFixedWidth(36);
  text1_ = new QLineEdit(this);
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->setText(Basado().AlmacenBase);
  arriba->addWidget(text1_, 1);
  arriba->addWidget(ventana);
  capas->addLayout(arriba);
  auto* marco = new QGroupBox(QStringLiteral(" Datos a utilizar "), this);
  auto* rejilla = new QGridLayout(marco);
  // Same order as kExtensiones from its place 1; moving a text alone would make its box copy a
  // different file.
  const char* const textos[] = {" &Datos Generales ",  "&Insumos",          "Emp&leados",        "&Proveedores",
                                "Cent&ros de Costos", "Cuentas de Entrada", "Cuentas de Salida", "Cotizaciones "};
  for (int i = 0; i < NumeroOpcionesBasado; ++i) {
    auto* c = new QCheckBox(QString::fromUtf8(textos[i]), marco);
    c->setObjectName(QStringLiteral("Check1(%1)").arg(i));
    // Fills columns of four: box 5 goes to row 1, column 1.
    rejilla->addWidget(c, i % 4, i / 4);
    casillas_[size_t(i)] = c;
    // Uses clicked, which setChecked does not emit, so the boxes ticked by ClickCasilla do not set
    // off further ticks.
    connect(c, &QCheckBox::clicked, this, [this, i] { ClickCasilla(i); });
  }
  capas->addWidget(marco);
  const auto [botones, aceptar, cancelar] = FilaAceptarCancelar(this);
  capas->addLayout(botones);
  setMinimumWidth(460);
  ConectarOrden(ventana, QStringLiteral("Basar|Almacen"), this, &VentanaBasar::ClickVentana);
  ConectarOrden(aceptar, QStringLiteral("Basar|Aceptar"), this, &VentanaBasar::ClickAceptar);
  ConectarOrden(cancelar, QStringLiteral("Basar|Cancelar"), this, &QDialog::reject);
  SeleccionarAlEntrarEnCajas(this);
  FijarContextoAyuda(this, 0);  // F1: its section of the manual, found by the window's name
  BordeFijo(this);
}

// The chosen base is stored at once and stays there even if the dialog is then cancelled. Text
// typed by hand reaches the state only through AceptarBasar.
void VentanaBasar::ClickVentana() {
  QString elegido = Basado().AlmacenBase;
  if (!ElegirArchivo(6, &elegido, DirectorioDatosActual(), Almacen().AlmacenActual)) return;
  Basado().AlmacenBase = elegido;
  text1_->setText(elegido);
}

void VentanaBasar::ClickCasilla(int i) {
  // Works one way only: clearing a box leaves its partner ticked, and the partner can be cleared
  // by hand afterwards.
  if (!casillas_[size_t(i)]->isChecked()) return;
  // Suppliers come with their entry accounts, cost centres with their exit accounts.
  if (i == 3) casillas_[5]->setChecked(true);
  if (i == 4) casillas_[6]->setChecked(true);
}

// When AceptarBasar refuses, the dialog stays open with its entries, so the user can correct them.
void VentanaBasar::ClickAceptar() {
  std::array<bool, NumeroOpcionesBasado> c{};
  for (int i = 0; i < NumeroOpcionesBasado; ++i) c[size_t(i)] = casillas_[size_t(i)]->isChecked();
  if (AceptarBasar(text1_->text(), c)) accept();
}

// ---- Recovery of headers ----------------------------------------------------------------------

QStringList ExplorarAlmacenesSinCabecera(const QString& carpeta) {
  // Groups the folder's files by name and keeps the names that have data but no header. With PRO
  // and CEN among the extensions, "OBRA.PRO" and "OBRA.CEN" give one "OBRA", and none at all if
  // "OBRA.CAO" is there.
  QDir d(carpeta);
  QSet<QString> extensiones;
  // Every store extension but the header's and the last one of the list.
  for (int i = 2; i <= NumeroExtensiones - 1; ++i) extensiones.insert(ExtensionArchivo(i));
  QStringList nombres;
  QSet<QString> vistos;
  for (const QFileInfo& fi : d.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
    const QString n = fi.fileName();
    const int punto = n.lastIndexOf(u'.');
    // Passes over names with no dot or with nothing before it. The last dot is the one that
    // counts, so "OBRA.V2.PRO" belongs to "OBRA.V2".
    if (punto <= 0) continue;
    if (!extensiones.contains(n.mid(punto + 1).toUpper())) continue;
    const QString nombre = n.left(punto);
    if (vistos.contains(nombre)) continue;
    // Marked before the tests below, so a rejected name is not looked up on disk again for each of
    // its other files.
    vistos.insert(nombre);
    if (nombre.startsWith(QLatin1String("~~TMP"), Qt::CaseInsensitive)) continue;
    if (ExisteArchivo(ResolverNombre(d.filePath(nombre + QStringLiteral(".CAO"))))) continue;
    nombres << nombre;
  }
  std::sort(nombres.begin(), nombres.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return nombres;
}

// Writes a default header by pointing the global store state at the other path for a moment, since
// GrabarCabeceraAlmacen works on that state. An existing header is refused, so this does not
// overwrite one.
bool RecuperarCabecera(const QString& carpeta, const QString& nombre) {
  const QString ruta = QDir(carpeta).filePath(nombre + QStringLiteral(".CAO"));
  if (ExisteArchivo(ResolverNombre(ruta))) {
    MsgBox(QStringLiteral("El archivo está disponible, no necesita ser recuperado"), Msg::Exclamacion);
    return false;
  }
  // The open store's values are kept apart while the defaults are written elsewhere.
  const DatosCabecera guardada = CabeceraAlmacen();
  const int modificado = Almacen().AlmacenModificado;
  const QString principal = RutasAlmacen().RutaPrincipal;
  RutasAlmacen().RutaPrincipal = ruta;
  DatosGeneralesPredeterminados();
  CabeceraAlmacen().Comentarios = QStringLiteral("Almacén recuperado automáticamente por VELMARA el ") +
                                  QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
  Almacen().AlmacenModificado = 0;
  const bool ok = GrabarCabeceraAlmacen(ParteCabecera::Todo);
  // Path, header values and modified mark go back before the result is looked at, so a failed
  // write also leaves the open store as it was. No return may be added between the switch and this
  // point.
  RutasAlmacen().RutaPrincipal = principal;
  CabeceraAlmacen() = guardada;
  Almacen().AlmacenModificado = modificado;
  if (!ok) {
    MsgBox(QStringLiteral("No se pudo grabar el archivo:\n") + ruta, Msg::Critico);
    return false;
  }
  return true;
}

// Unsaved changes must be saved first: any answer but Yes, or a failed save, ends the command
// before the window opens.
void ClickRecuperarProyectos() {
  if (Almacen().AlmacenSinGrabar != 0) {
    const int r = MsgBox(QStringLiteral("Ha realizado modificaciones al presente almacén, \n"
                                        "que aún no han sido grabadas. \n\n"
                                        "Debe grabar el almacén para acceder a la\n"
                                        "ventana de recuperación de archivos.\n\n"
                                        "Desea grabar el almacén ahora?\n\n"),
                         Msg::SiNo | Msg::Pregunta, QStringLiteral("Recuperar Almacenes"));
    if (r != RespSi) return;
    if (!GrabarAlmacen(0)) return;
  }
  EstadoBasado& e = Basado();
  // A blank folder becomes the data folder, and a folder that no longer exists is cleared;
  // ClickExplorar then asks for one.
  if (e.CarpetaRecuperacion.trimmed().isEmpty()) e.CarpetaRecuperacion = DirectorioDatosActual();
  if (!ExisteCarpeta(e.CarpetaRecuperacion)) e.CarpetaRecuperacion.clear();
  VentanaRecupera v;
  if (GuionUsuario::Activo()) {
    if (ServiciosAlmacenBasado().GuionRecupera) ServiciosAlmacenBasado().GuionRecupera(v);
    return;
  }
  CentrarFormulario(&v);
  EjecutarDialogo(v);
}

VentanaRecupera::VentanaRecupera(QWidget* padre) : QDialog(padre ? padre : VentanaPrincipal()) {
  setObjectName(QStringLiteral("Recupera"));
  setWindowTitle(QStringLiteral("Recuperar Almacenes"));
  auto* capas = new QVBoxLayout(this);
  auto* arriba = new QHBoxLayout;
  arriba->addWidget(new QLabel(QStringLiteral("Elija la carpeta que desea explorar "), this));
  auto* ventana = new QPushButton(QStringLiteral(">>"), this);
  ventana->setObjectName(QStringLiteral("cmdVentana"));
  ventana->setAutoDefault(false);
  ventana->setFixedWidth(36);
  arriba->addWidget(ventana);
  arriba->addStretch(1);
  capas->addLayout(arriba);
  etiqueta_ = new QLabel(Basado().CarpetaRecuperacion, this);
  etiqueta_->setObjectName(QStringLiteral("Label1"));
  // Shows the path literally, so characters that look like markup are not interpreted.
  etiqueta_->setTextFormat(Qt::PlainText);
  capas->addWidget(etiqueta_);
  lista_ = new QListWidget(this);
  lista_->setObjectName(QStringLiteral("List1"));
  capas->addWidget(lista_, 1);
  auto* botones = new QHBoxLayout;
  auto* explorar = new QPushButton(QStringLiteral("&Explorar"), this);
  auto* recuperar = new QPushButton(QStringLiteral("&Recuperar"), this);
  auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
  // Enter explores the folder; the other buttons give up the automatic default so that it cannot
  // move to them.
  explorar->setDefault(true);
  recuperar->setAutoDefault(false);
  cerrar->setAutoDefault(false);
  botones->addStretch(1);
  botones->addWidget(explorar);
  botones->addWidget(recuperar);
  botones->addWidget(cerrar);
  capas->addLayout(botones);
  setMinimumSize(420, 320);
  ConectarOrden(ventana, QStringLiteral("Recupera|Carpeta"), this, &VentanaRecupera::ClickVentana);
  ConectarOrden(explorar, QStringLiteral("Recupera|Explorar"), this, &VentanaRecupera::ClickExplorar);
  ConectarOrden(recuperar, QStringLiteral("Recupera|Recuperar"), this, &VentanaRecupera::ClickRecuperar);
  ConectarOrden(cerrar, QStringLiteral("Recupera|Cerrar"), this, &QDialog::reject);
  connect(lista_, &QListWidget::itemDoubleClicked, this, [this] { ClickRecuperar(); });
  FijarContextoAyuda(this, 0);  // F1: its section of the manual, found by the window's name
  BordeFijo(this);
}

void VentanaRecupera::ClickVentana() {
  // An empty answer means no folder was chosen and changes nothing. Otherwise the state and the
  // label are set together, so the path shown is the one the buttons use.
  QString c = ElegirCarpeta(this, QStringLiteral("Elija la carpeta"), Basado().CarpetaRecuperacion);
  if (c.isEmpty()) return;
  c = CarpetaConBarra(c);
  Basado().CarpetaRecuperacion = c;
  etiqueta_->setText(c);
}

void VentanaRecupera::ClickExplorar() {
  const QString carpeta = Basado().CarpetaRecuperacion;
  if (carpeta.trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Debe elegir la carpeta a explorar"), Msg::Informacion);
    return;
  }
  // Emptied first, because addItems appends and a second search would otherwise repeat the names.
  lista_->clear();
  lista_->addItems(ExplorarAlmacenesSinCabecera(carpeta));
}

void VentanaRecupera::ClickRecuperar() {
  if (lista_->count() == 0) {
    MsgBox(QStringLiteral("No hay almacenes para recuperar"), Msg::Informacion);
    return;
  }
  QListWidgetItem* item = lista_->currentItem();
  // In a list the current item can be there without being selected, so both are tested before a
  // header is written.
  if (!item || !item->isSelected()) {
    MsgBox(QStringLiteral("Debe elegir un almacén de la lista"), Msg::Informacion);
    return;
  }
  // Copied now because the item is deleted before the final message uses its name.
  const QString nombre = item->text();
  if (!RecuperarCabecera(Basado().CarpetaRecuperacion, nombre)) return;
  // takeItem hands the item over to the caller, so it has to be deleted here. The name leaves the
  // list only after its header has been written.
  delete lista_->takeItem(lista_->row(item));
  MsgBox(QStringLiteral("Se recuperó el almacén ") + nombre + QStringLiteral(".\n\n"), Msg::Informacion);
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
// Registers the reset while the program's static objects are being set up; the constant is there
// only to run that call. The hooks are cleared along with the choices, so a script has to set its
// own again afterwards.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "almacen_basado", [] {
  ReiniciarBasado();
  ServiciosAlmacenBasado() = ServiciosBasado{};
});
}  // namespace

}  // namespace velmara
