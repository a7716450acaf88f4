/*
 * Lets the user choose a folder and imports its data into a new store. ClickImportarPravonel
 * drives it: the question about unsaved work, the dialog, a check that the data file is there,
 * then the empty store that ImportarPravonel fills. The dialog and the driver share one string,
 * the reference returned by CarpetaPravonel, so a picked folder needs no handing back. The engine
 * runs under the progress window, and its result decides whether the store's header and indices
 * are refreshed.
 */
#include "tools/ventana_pravonel.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "kernel/cabecera.h"
#include "kernel/almacen.h"
#include "kernel/avance.h"
#include "kernel/estado_proceso.h"
#include "kernel/indices_almacen.h"
#include "kernel/puerta.h"
#include "platform/documentos_escritorio.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/ciclo_almacen.h"
#include "tools/pravonel.h"

namespace velmara {

namespace {
// The constant exists for its initializer, which registers at program start a function that
// empties the remembered folder.
[[maybe_unused]] const bool kCarpetaRegistrada =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "carpeta_pravonel", [] { CarpetaPravonel().clear(); });

// An empty text would come out as "/", the root folder, so both callers rule it out first.
QString ConBarra(const QString& c) { return c.endsWith(u'/') ? c : c + u'/'; }
}  // namespace

QString& CarpetaPravonel() {
  static QString c;
  return c;
}

frmTaviro::frmTaviro(QWidget* padre) : QDialog(PadreDialogo(padre)) {
  setWindowTitle(QStringLiteral("Importación de Archivos Pravonel"));
  auto* texto = new QLabel(QStringLiteral("Elija el almacén Pravonel "), this);
  auto* elegir = new QPushButton(QStringLiteral(">>"), this);
  elegir->setAutoDefault(false);
  elegir->setFixedWidth(elegir->fontMetrics().horizontalAdvance(QStringLiteral(">>")) + 20);
  lblCarpeta_ = new QLabel(CarpetaPravonel(), this);
  lblCarpeta_->setMinimumWidth(360);
  auto* linea = new QFrame(this);
  linea->setFrameShape(QFrame::HLine);
  linea->setFrameShadow(QFrame::Sunken);
  auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  aceptar->setDefault(true);
  cancelar->setAutoDefault(false);
  ConectarOrden(elegir, QStringLiteral("Pravonel|Elegir"), [this] { ClickElegir(); });
  ConectarOrden(aceptar, QStringLiteral("Pravonel|Aceptar"), [this] { ClickAceptar(); });
  ConectarOrden(cancelar, QStringLiteral("Pravonel|Cancelar"), this, &QDialog::reject);

  auto* fila = new QHBoxLayout;
  fila->addWidget(elegir);
  fila->addWidget(lblCarpeta_, 1);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(aceptar);
  botones->addWidget(cancelar);
  auto* todo = new QVBoxLayout(this);
  todo->addWidget(texto);
  todo->addLayout(fila);
  todo->addWidget(linea);
  todo->addLayout(botones);
  BordeFijo(this);
  adjustSize();
  CentrarFormulario(this);
}

// The pick is stored at once, so it stays in CarpetaPravonel even if the dialog is then cancelled;
// cancelling the picker changes nothing.
void frmTaviro::ClickElegir() {
  const QString c = ElegirCarpeta(this, QStringLiteral("Elija la carpeta"));
  if (c.isEmpty()) return;
  CarpetaPravonel() = ConBarra(c);
  lblCarpeta_->setText(CarpetaPravonel());
}

void frmTaviro::ClickAceptar() {
  if (lblCarpeta_->text().trimmed().isEmpty()) {
    MsgBox(QStringLiteral("Debe elegir el almacén Pravonel"), Msg::Informacion);
    return;
  }
  // Set here alone, so Cancelar, Escape and the close box leave it false and the driver stops.
  aceptado_ = true;
  accept();
}

void frmTaviro::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    MostrarAyuda(43);
    return;
  }
  QDialog::keyPressEvent(e);
}

void ImportarPravonel(const QString& carpeta) {
  const EdicionPravonel e = DetectarVersionPravonel(carpeta);
  // Data is present but incomplete: the missing files are named, in the singular for one and
  // joined with commas for more. This case comes first because the next test would catch it too
  // and speak of a version instead.
  if (!e.Importable && !e.Antigua && e.HayDatos) {
    MsgBox((e.Faltan.size() == 1 ? QStringLiteral("Falta el archivo ") : QStringLiteral("Faltan los archivos ")) +
               e.Faltan.join(QStringLiteral(", ")) + QStringLiteral(" en la carpeta\n") +
               QDir::toNativeSeparators(carpeta) + QStringLiteral("\n\nNo es posible importar el almacén PRAVONEL."),
           Msg::Critico);
    return;
  }
  if (!e.Importable) {
    MsgBox(QStringLiteral("Los archivos corresponden a la versión ") +
               (e.Antigua ? QStringLiteral("antigua [") : QStringLiteral("[")) + e.Etiqueta +
               QStringLiteral("], que no es importable por VELMARA"),
           Msg::Critico);
    return;
  }
  Progreso& avance = AvanceProceso();
  avance.Mostrar(QStringLiteral(" Importación Pravonel"), QStringLiteral("Importando..."));
  const ResultadoTransaccion r = ImportarAlmacenPravonel(carpeta, avance);
  avance.Cerrar();
  // On failure the return leaves header, indices and modified marks untouched. The progress window
  // is already closed, so it does not stay open behind the message.
  if (!r.Correcto) {
    MsgBox(r.Mensaje(), Msg::Critico);
    return;
  }
  AnotarCabeceraAlmacen();  // the new store's header, made just now
  CargarIndicesAlmacen(true);
  MarcarAlmacenModificado();
  Almacen().AlmacenSinGrabar = -1;
}

void ClickImportarPravonel() {
  if (!PreguntarGrabarAntesDeSalir(PreguntaSalida::ImportarPravonel)) return;
  QString& carpeta = CarpetaPravonel();
  if (carpeta.trimmed().isEmpty()) carpeta = DirectorioDatosActual();
  // A folder that no longer exists is dropped, so the dialog opens with an empty label and Aceptar
  // refuses until one is picked.
  if (!QDir(carpeta).exists()) carpeta.clear();
  {
    frmTaviro d(VentanaActiva());
    EjecutarDialogo(d);
    if (!d.DialogoAceptado()) return;
  }
  carpeta = ConBarra(carpeta);
  // Checked before NuevoAlmacenVacio, so a folder without this file leaves the open store as it
  // was.
  if (ArchivoPravonel(carpeta, QStringLiteral("DATOS.TAV")).isEmpty()) {
    MsgBox(QStringLiteral("No se encontró un alamcén PRAVONEL en ") + QDir::toNativeSeparators(carpeta),
           Msg::Informacion);
    return;
  }
  NuevoAlmacenVacio();
  ImportarPravonel(carpeta);
  ActualizarTituloPrincipal();
  if (ServiciosAlmacen().MostrarResumenAlmacen) ServiciosAlmacen().MostrarResumenAlmacen(1);
}

}  // namespace velmara
