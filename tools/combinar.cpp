/*
 * Runs the dialog that merges a chosen backup into the open store. The label is both the input
 * that Iniciar reads and the line where progress appears. Iniciar works in stages: it checks the
 * choice, extracts the archive to a temporary folder, asks for confirmation, checks the version,
 * takes the whole-store lock and only then runs CombinarAlmacen under the progress window. The
 * indexes are reloaded before the lock is released.
 */
#include "tools/combinar.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/indices_almacen.h"
#include "kernel/rutas.h"
#include "kernel/puerta.h"
#include "platform/dialogo_archivo.h"
#include "platform/documentos_escritorio.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "platform/zip.h"
#include "shell/ventana_avance.h"
#include "tools/combinar_respaldo.h"
#include "tools/respaldo.h"
#include "tools/restaurar.h"

namespace velmara {
namespace {

// The order must match kTipos in combinar_respaldo.cpp, because the state of box i is passed on as
// elegidos[i]. Position 0 also decides whether Iniciar reads the store's header again.
constexpr const char* kCasillas[TiposCombinar] = {
    " &Datos Generales ", "&Insumos",          "Emp&leados",        "&Proveedores",      "Cent&ros de Costos",
    "Contratos ",         "Cuentas de Entrada", "Cuentas de Salida", "Cotizaciones ",     "Solicitudes",
    "Ordenes de Compra",  "Entradas",          "Salidas",           "Traslados ",        "Ingresos ",
    "Pagos Generales",    "Pagos de M.O."};
const QString kRecordados = QStringLiteral("COMBINAR.RCF");
constexpr qint64 kPausaAvanceMs = 150;  // the progress text changes at a pace one can read

}  // namespace

// The static outlives the dialog, so the constructor can show the last backup picked with the file
// dialog when the command is opened again.
QString& RutaAlmacenCombinar() {
  static QString r;
  return r;
}

void ClickCombinar() {
  if (Almacen().AlmacenActual.trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Debe abrir un almacén para de Combinar Información"), Msg::Informacion);
    return;
  }
  if (!VerificarProcesosLibres()) return;
  Combinar d(VentanaPrincipal());
  EjecutarDialogo(d);
}

Combinar::Combinar(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Combinar información "));
  setObjectName(QStringLiteral("Combinar"));
  auto* g = new QGridLayout(this);
  g->addWidget(new QLabel(QStringLiteral("Elija la copia de seguridad que desea combinar con el almacén actual"), this),
               0, 0, 1, 3);
  auto boton = [this](const QString& t, const QString& ayuda) {
    auto* b = new QPushButton(t, this);
    // Auto-default is switched off on each button except iniciar_, which leaves Enter to start the
    // run.
    b->setAutoDefault(false);
    b->setFixedWidth(32);
    b->setToolTip(ayuda);
    return b;
  };
  QPushButton* ventana = boton(QStringLiteral(">>"), QStringLiteral("Ubique e indique el archivo"));
  QPushButton* recientes = boton(QStringLiteral("..."), QStringLiteral("Archivos recientes"));
  etiqueta_ = new QLabel(this);
  etiqueta_->setMinimumWidth(420);
  g->addWidget(ventana, 1, 0);
  g->addWidget(etiqueta_, 1, 1);
  g->addWidget(recientes, 1, 2);

  auto* marco = new QGroupBox(QStringLiteral(" Datos a combinar  "), this);
  auto* gm = new QGridLayout(marco);
  for (int i = 0; i < TiposCombinar; ++i) {
    check_[i] = new QCheckBox(QString::fromUtf8(kCasillas[i]), marco);
    // Nine boxes to a column: box 8 goes to row 8 of the first column, box 9 to row 0 of the
    // second and box 16 to row 7. Row 9 stays free for the two buttons below.
    gm->addWidget(check_[i], i % 9, i / 9);
  }
  auto* todos = new QPushButton(QStringLiteral("&Todos"), marco);
  auto* ninguno = new QPushButton(QStringLiteral("&Ninguno"), marco);
  for (QPushButton* b : {todos, ninguno}) b->setAutoDefault(false);
  auto* bm = new QHBoxLayout;
  bm->addStretch();
  bm->addWidget(todos);
  bm->addWidget(ninguno);
  gm->addLayout(bm, 9, 0, 1, 2);
  g->addWidget(marco, 2, 0, 1, 3);
  existentes_ = new QCheckBox(QStringLiteral("Actualizar existentes "), this);
  existentes_->setToolTip(QStringLiteral("Actualizar los registros existentes además de los nuevos "));
  g->addWidget(existentes_, 3, 0, 1, 3);

  iniciar_ = new QPushButton(QStringLiteral("&Iniciar"), this);
  auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
  cerrar->setAutoDefault(false);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(iniciar_);
  botones->addWidget(cerrar);
  g->addLayout(botones, 4, 0, 1, 3);

  // The list is a child of the dialog but in no layout; AlternarRecordados lays it over the label.
  // It needs the event filter because, while it has the focus, key presses reach it before the
  // dialog.
  lista_ = new QListWidget(this);
  lista_->hide();
  lista_->installEventFilter(this);

  ConectarOrden(ventana, QStringLiteral("Combinar|Respaldo"), [this] { ElegirRespaldo(); });
  ConectarOrden(recientes, QStringLiteral("Combinar|Recientes"), [this] { AlternarRecordados(); });
  connect(lista_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) { TomarDeLista(lista_->row(it)); });
  ConectarOrden(todos, QStringLiteral("Combinar|Todos"), [this] { MarcarTodos(true); });
  ConectarOrden(ninguno, QStringLiteral("Combinar|Ninguno"), [this] { MarcarTodos(false); });
  ConectarOrden(iniciar_, QStringLiteral("Combinar|Iniciar"), [this] { Iniciar(); });
  ConectarOrden(cerrar, QStringLiteral("Combinar|Cerrar"), this, &QDialog::reject);

  etiqueta_->setText(RutaAlmacenCombinar());
  // Taken after the label has its text, so that a long remembered path counts in the fixed size.
  setFixedSize(sizeHint());
  CentrarFormulario(this);
  FijarContextoAyuda(this, 0);  // F1: its section of the manual, found by the window's name
}

QString Combinar::Texto() const { return etiqueta_->text(); }
void Combinar::FijarTexto(const QString& t) { etiqueta_->setText(t); }
// Asks for the list's own hidden flag, so the answer does not depend on whether the dialog itself
// is on screen.
bool Combinar::ListaVisible() const { return !lista_->isHidden(); }

void Combinar::ElegirRespaldo() {
  QString v = RutaAlmacenCombinar();
  // When no file is chosen, both the remembered path and the label stay as they were.
  if (!ElegirArchivo(18, &v, Config().DirectorioDatos, Almacen().AlmacenActual)) return;
  // The extension is dropped because Iniciar adds ".ZIP" and ".CAO" to this base itself.
  RutaAlmacenCombinar() = QuitarExtensionNombre(v);
  etiqueta_->setText(RutaAlmacenCombinar());
}

void Combinar::AlternarRecordados() {
  if (ListaVisible()) {
    lista_->hide();
    return;
  }
  const QStringList entradas = LeerRecordados(kRecordados);
  if (entradas.isEmpty()) return;
  lista_->clear();
  lista_->addItems(entradas);
  lista_->setGeometry(etiqueta_->x(), etiqueta_->y(), etiqueta_->width(), 90);
  // With a row already current, Enter in eventFilter can take an entry at once.
  lista_->setCurrentRow(0);
  lista_->show();
  lista_->raise();
  lista_->setFocus();
}

void Combinar::TomarDeLista(int fila) {
  if (fila < 0 || fila >= lista_->count()) return;
  // Only the label changes, and that is enough for Iniciar; RutaAlmacenCombinar keeps the last
  // path picked with the file dialog.
  etiqueta_->setText(lista_->item(fila)->text());  // the list stays open
}

void Combinar::MarcarTodos(bool si) {
  for (QCheckBox* c : check_) c->setChecked(si);
}

// Drops texts that come too soon after the last one shown. With texts at 0, 100 and 160 ms, the
// first and third appear and the second is lost. `siempre` skips the test, and its text starts a
// new pause too.
void Combinar::Avance(const QString& texto, bool siempre) {
  const qint64 ahora = QDateTime::currentMSecsSinceEpoch();
  if (!siempre && ultimoAvance_ >= 0 && ahora - ultimoAvance_ < kPausaAvanceMs) return;
  ultimoAvance_ = ahora;
  etiqueta_->setText(texto);
  // Lets the label repaint during the long run while keeping clicks and keys from being handled in
  // the middle of it.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Returns true only after a successful merge, which also closes the dialog. Each false return
// leaves the dialog open, including the user's "no" to the question.
bool Combinar::Iniciar() {
  const QString b = Texto().trimmed();
  if (b.isEmpty()) {
    MsgBox(QStringLiteral("Debe elegir una copia de seguridad"), Msg::Informacion);
    return false;
  }
  const QString actual = Almacen().AlmacenActual;
  if (b == actual) {
    MsgBox(QStringLiteral("Debe elegir un archivo diferente al que tiene abierto"), Msg::Informacion);
    return false;
  }
  // The backup is read in a private folder of this user, removed when the command ends.
  QTemporaryDir w(QDir::tempPath() + QStringLiteral("/velmara-combinar-XXXXXX"));
  if (!w.isValid()) {
    MsgBox(QStringLiteral("No se pudo crear la carpeta temporal para combinar."), Msg::Critico,
           QStringLiteral("Combinar Información"));
    return false;
  }
  const QString zip = ResolverNombre(b + QStringLiteral(".ZIP"));
  int rz = ZipCorrecto;
  QString detalle;
  {
    // A large backup takes a while to read: the progress window shows it from the start.
    PunteroEspera reloj;
    OpcionesZip op;
    // MiembroRestaurable decides which members of the archive are extracted.
    op.aceptarMiembro = MiembroRestaurable;
    rz = DescomprimirConAvance(QStringLiteral("Combinar Información"), zip, w.path(), op, &detalle);
  }
  const QString cabeceraJunto = ResolverNombre(b + QStringLiteral(".CAO"));
  // A failed extraction and an archive without a usable header both give an empty base, so one
  // branch reports both and `rz` chooses the wording. The base lies inside the temporary folder,
  // so `w` must live until CombinarAlmacen has returned.
  const QString k = rz == ZipCorrecto ? BaseRespaldoExtraido(w.path(), ExisteArchivo(cabeceraJunto) ? cabeceraJunto : QString())
                                      : QString();
  if (k.isEmpty()) {
    // A backup this user may not read is whole for all he knows: not "incomplete".
    QString texto = ErrorZipDePermiso(rz) ? QStringLiteral("VELMARA no pudo realizar la combinación porque\n"
                                                          "no pudo leer la copia de seguridad [%1.ZIP].\n")
                                                .arg(b)
                                          : QStringLiteral("VELMARA no pudo realizar la combinación porque\n"
                                                           "la copia de seguridad [%1.ZIP]\n"
                                                           "no está completa. \n")
                                                .arg(b);
    if (rz != ZipCorrecto) texto += u'\n' + TextoFalloZip(rz, detalle);
    MsgBox(texto, Msg::Critico, QStringLiteral("Combinar Información"));
    return false;
  }
  if (MsgBox(QStringLiteral("VELMARA está a punto de combinar los datos \n"
                            "de la copia de seguridad [%1.ZIP]\n"
                            "con el almacén [%2]. \n\n"
                            "Tenga presente esta operación no es reversible. \n\n"
                            "Desea realizar la Combinación?")
                 .arg(b, RutasAlmacen().RutaPrincipal),
             Msg::SiNo | Msg::Pregunta, QStringLiteral("Combinar Información")) != RespSi)
    return false;
  std::vector<std::string> lineas;
  LeerLineasTexto(ResolverNombre(k + QStringLiteral(".CAO")), &lineas);
  // The first line of the backup's header must equal VersionCombinable. Testing for empty first
  // keeps lineas[0] valid and refuses a header that gave no lines.
  if (lineas.empty() || lineas[0] != VersionCombinable) {
    MsgBox(QStringLiteral("La copia de seguridad elegida no corresponde a la versión \n"
                          "actual del programa. Debe convertirla para poder combinarla\n"
                          "con el almacén en uso.\n"),
           Msg::Exclamacion);
    return false;
  }
  // Taken only after the confirmation, so that the whole store is not held while a question waits
  // for its answer; for the same reason it is released before the closing messages.
  BloqueoAlmacenCompleto bloqueo;
  if (!bloqueo.Tomar()) return false;
  std::array<bool, TiposCombinar> elegidos{};
  for (int i = 0; i < TiposCombinar; ++i) elegidos[size_t(i)] = check_[i]->isChecked();
  // Disabled because Avance processes events during the run; it is enabled again before the result
  // is examined, so success and failure both get it back.
  iniciar_->setEnabled(false);
  ResultadoTransaccion r;
  // The question just answered leaves the screen; the dialog's line and the progress window
  // follow the run.
  EjecutarConAvance(QStringLiteral("Combinar Información"), QStringLiteral("Combinando..."), [&](Progreso& avance) {
    PunteroEspera reloj;
    // Forgets the time of an earlier run, so the first text of this one is shown without a pause.
    ultimoAvance_ = -1;
    r = CombinarAlmacen(
        k, actual, elegidos, existentes_->isChecked(),
        [this](const QString& t) {
          // The opening text of a kind ends in " ..." and its closing one in "[Completado]"; both
          // are always shown. A count such as "Combinando Insumos... [3/50]" matches neither and
          // is subject to the pause.
          Avance(t, t.endsWith(QStringLiteral("[Completado]")) || t.endsWith(QStringLiteral(" ...")));
        },
        &avance);
    // The header file is replaced only when kind 0 was chosen and the transaction succeeded, so
    // only then is it read again. The indexes are reloaded either way, still under the lock.
    if (r.Correcto && elegidos[0]) LeerCabeceraAlmacen();
    CargarIndicesAlmacen(false);
    Avance(QStringLiteral("Eliminando archivos temporales..."), true);
  });
  bloqueo.Soltar();
  iniciar_->setEnabled(true);
  if (!r.Correcto) {
    // The progress texts have overwritten the label. Putting the path back lets the user press
    // Iniciar again with the same choice.
    etiqueta_->setText(b);
    MsgBox(r.Mensaje(), Msg::Critico, QStringLiteral("Combinar Información"));
    return false;
  }
  etiqueta_->setText(QStringLiteral("Fin de la Combinación"));
  // Only a backup that was really combined enters the list that AlternarRecordados offers.
  RecordarEntrada(kRecordados, b);
  MsgBox(QStringLiteral("Se han combiando los datos de la copia de seguridad [%1.ZIP]\n"
                        "con el almacén [%2]\n")
             .arg(b, RutasAlmacen().RutaPrincipal),
         Msg::Informacion);
  accept();
  return true;
}

void Combinar::keyPressEvent(QKeyEvent* e) {
  // Escape closes just the open list; passed on to QDialog it would reject the whole dialog.
  if (e->key() == Qt::Key_Escape && ListaVisible()) {
    lista_->hide();
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

// Handles keys while the list has the focus. Returning true ends the event here, so Enter takes
// the current entry without also reaching the default button, and Escape hides the list without
// closing the dialog.
bool Combinar::eventFilter(QObject* o, QEvent* e) {
  if (o == lista_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && lista_->currentRow() >= 0) {
      TomarDeLista(lista_->currentRow());
      return true;
    }
    if (k->key() == Qt::Key_Escape) {
      lista_->hide();
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

}  // namespace velmara
