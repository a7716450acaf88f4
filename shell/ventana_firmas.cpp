/*
 * Edits the signature texts, signature pictures and layout printed for each document type, and
 * saves them. LogicaFirmas holds a working copy of the shared tables behind Firmas(): Cargar fills
 * it, and Aceptar checks it, writes it and only then replaces the tables. VentanaFirmas builds its
 * boxes from that copy, so Cargar runs before any widget exists. Picture check boxes go through
 * the logic at each click, while texts, picture names and layout reach it only when TomarValores
 * runs on accepting. Signatures are numbered in one flat row, three to a document type, so
 * signature k belongs to type k / 3.
 */
#include "shell/ventana_firmas.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "kernel/archivos.h"
#include "kernel/puerta.h"
#include "kernel/rutas.h"
#include "platform/carpetas.h"
#include "platform/entorno_ventanas.h"
#include "platform/seleccion_caja.h"
#include "platform/botones_dialogo.h"
#include "platform/dialogo_archivo.h"
#include "platform/documentos_escritorio.h"
#include "platform/mensajes.h"
#include "shell/ciclo_almacen.h"
#include "shell/registro_dialogos.h"

namespace velmara {

namespace {

// The position of a caption is the document type g used for Imagenes and for signatures 3 * g to 3
// * g + 2. Reordering the captions alone would put them over another type's data.
const char* const kGrupos[CantidadTiposFirma] = {
    " Solicitudes ",     " Ordenes de Compra ",     " Entradas de Almacén ",
    " Salidas de Almacén ", " Pagos Generales ",    " Pagos de Mano de Obra ",
    " Planillas ",       " Traslados ",             " Contratos "};

// A long picture path is read from the box's tooltip, kept equal to its text.
class CajaRuta : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  // The tooltip is renewed just before the base class handles the event that shows it, so text
  // typed or set since the last time appears without tracking changes.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ToolTip) setToolTip(text());
    return QLineEdit::event(e);
  }
};

}  // namespace

void LogicaFirmas::Cargar() {
  const auto& f = Firmas();
  for (int i = 0; i < CantidadFirmas; ++i) {
    Textos[size_t(i)] = f.TextosFirmas[size_t(i)];
    ConImagen[size_t(i)] = f.FirmasConImagen[size_t(i)] == 1;
  }
  // Picture names go one to a document type, not one to a signature, hence the copy outside the
  // loop.
  Imagenes = f.ImagenesFirmas;
  // Here -1 stands for the horizontal layout, whatever the field's name suggests, and any other
  // value loads as vertical. Aceptar writes the same coding back.
  Horizontales = f.FirmasVerticales == -1;
}

// Keeps at most one signature with a picture in each group of three, since the group shares one
// picture name. Unmarking touches nothing else, so a group may have none; an index out of range is
// ignored.
void LogicaFirmas::MarcarImagen(int k, bool marcada) {
  if (k < 0 || k >= CantidadFirmas) return;
  ConImagen[size_t(k)] = marcada;
  if (!marcada) return;
  // Integer division finds the group's first signature: k = 7 gives 6, so marking 7 clears 6 and
  // 8.
  const int primera = 3 * (k / 3);
  for (int j = primera; j < primera + 3; ++j)
    if (j != k) ConImagen[size_t(j)] = false;
}

LogicaFirmas::Resultado LogicaFirmas::Aceptar() {
  // Names carry no extension: "gerente" is looked up as "gerente.BMP". A blank name means no
  // picture and passes. The first missing file ends the check, before anything has been written.
  for (const QString& nombre : Imagenes) {
    // The extension is matched without regard to case, as picture files come from anywhere.
    if (nombre.trimmed().isEmpty() || ExisteArchivo(ResolverNombre(nombre + QStringLiteral(".BMP")))) continue;
    MsgBox(QStringLiteral("La firma ") + nombre + QStringLiteral(" No se encontró"), Msg::Informacion);
    return Resultado::Rechazado;
  }
  // The tables take the new values only once the file holds them.
  EstadoFirmas f = Firmas();
  // f began as a copy of the current tables, so whatever this window does not edit is written back
  // unchanged.
  for (int i = 0; i < CantidadFirmas; ++i) {
    f.TextosFirmas[size_t(i)] = Textos[size_t(i)];
    f.FirmasConImagen[size_t(i)] = ConImagen[size_t(i)] ? 1 : 0;
  }
  f.ImagenesFirmas = Imagenes;
  f.FirmasVerticales = Horizontales ? -1 : 0;
  int error = 0;
  if (!EscribirFirmas(f, &error)) {
    QString texto = QStringLiteral("Ocurrió un error al grabar las firmas (%1)").arg(error);
    // Another user's file that this one may not replace: which file, and whose.
    if (const QString negativa = NegativaReemplazo(RutasAlmacen().RutaFirmas); !negativa.isEmpty())
      texto += QStringLiteral("\n\n") + negativa;
    MsgBox(texto, Msg::Exclamacion, QStringLiteral("Error"));
    return Resultado::NoGrabado;
  }
  Firmas() = f;
  return Resultado::Grabado;
}

VentanaFirmas::VentanaFirmas(QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("Firmas"));
  setWindowTitle(QStringLiteral("Firmas de Documentos"));
  logica_.Cargar();

  auto* capas = new QVBoxLayout(this);
  auto* instruccion = new QLabel(
      QStringLiteral("Diligencie únicamente las firmas que desea que aparezcan en cada documento. Introduzca el "
                     "símbolo \" | \" para separar renglones. Elija un archivo con una imagen digital de una firma "
                     "y marque la casilla de verificación de la firma a la cual corresponda."),
      this);
  instruccion->setWordWrap(true);
  capas->addWidget(instruccion);

  auto* rejilla = new QGridLayout;
  for (int g = 0; g < CantidadTiposFirma; ++g) {
    auto* marco = new QGroupBox(QString::fromUtf8(kGrupos[g]), this);
    auto* m = new QGridLayout(marco);
    m->setContentsMargins(6, 4, 6, 6);
    m->setVerticalSpacing(3);
    for (int j = 0; j < 3; ++j) {
      // The flat index that every signature array shares: group 2, box 1 is signature 7.
      // TomarValores walks the same arrays up to CantidadFirmas, so that must stay three times
      // CantidadTiposFirma.
      const int k = 3 * g + j;
      auto* t = new QLineEdit(logica_.Textos[size_t(k)], marco);
      t->setMinimumWidth(190);
      auto* c = new QCheckBox(QStringLiteral("Firma %1 ").arg(j + 1), marco);
      c->setChecked(logica_.ConImagen[size_t(k)]);
      // `clicked` comes from the user only: loading and the clearing below stay quiet.
      connect(c, &QCheckBox::clicked, this, [this, k](bool si) { ClickImagen(k, si); });
      m->addWidget(t, j, 0, 1, 2);
      m->addWidget(c, j, 2);
      textos_[size_t(k)] = t;
      imagenes_[size_t(k)] = c;
    }
    m->addWidget(new QLabel(QStringLiteral("Imagen "), marco), 3, 0);
    auto* fila = new QHBoxLayout;
    auto* ruta = new CajaRuta(logica_.Imagenes[size_t(g)], marco);
    auto* boton = new QPushButton(QStringLiteral(">>"), marco);
    boton->setFixedWidth(30);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a text box
    // could then open the file chooser instead of accepting.
    boton->setAutoDefault(false);
    ConectarOrden(boton, QStringLiteral("Firmas|Imagen"), [this, g] { ClickVentana(g); });
    fila->addWidget(ruta);
    fila->addWidget(boton);
    m->addLayout(fila, 3, 1, 1, 2);
    m->setColumnStretch(1, 1);
    archivos_[size_t(g)] = ruta;
    botones_[size_t(g)] = boton;
    // Groups fill the grid by rows of three: group 5 lands in row 1, column 2.
    rejilla->addWidget(marco, g / 3, g % 3);
  }
  capas->addLayout(rejilla);

  auto* distribucion = new QGroupBox(QStringLiteral(" Distribución "), this);
  auto* d = new QHBoxLayout(distribucion);
  horizontales_ = new QRadioButton(QStringLiteral("Horizontales"), distribucion);
  verticales_ = new QRadioButton(QStringLiteral("Verticales"), distribucion);
  (logica_.Horizontales ? horizontales_ : verticales_)->setChecked(true);
  d->addWidget(horizontales_);
  d->addWidget(verticales_);
  const auto [pie, aceptar, cancelar] = FilaAceptarCancelar(this, {distribucion});
  aceptar->setObjectName(QStringLiteral("Aceptar"));
  cancelar->setObjectName(QStringLiteral("Cancelar"));
  pie->setAlignment(aceptar, Qt::AlignBottom);
  pie->setAlignment(cancelar, Qt::AlignBottom);
  capas->addLayout(pie);

  ConectarOrden(aceptar, QStringLiteral("Firmas|Aceptar"), [this] { ClickAceptar(); });
  ConectarOrden(cancelar, QStringLiteral("Firmas|Cancelar"), [this] { reject(); });
  SeleccionarAlEntrarEnCajas(this);
  BordeFijo(this);
}

// The logic decides which marks remain, then the whole group is redrawn from it, because marking
// one box may have cleared another.
void VentanaFirmas::ClickImagen(int k, bool marcada) {
  logica_.MarcarImagen(k, marcada);
  const int primera = 3 * (k / 3);
  for (int j = primera; j < primera + 3; ++j) {
    const QSignalBlocker b(imagenes_[size_t(j)]);
    imagenes_[size_t(j)]->setChecked(logica_.ConImagen[size_t(j)]);
  }
}

// The chooser starts from the box's present text, and the box changes only if it reports a choice.
// The logic does not see the new name until TomarValores.
void VentanaFirmas::ClickVentana(int g) {
  QString valor = archivos_[size_t(g)]->text();
  if (ElegirArchivo(17, &valor, DirectorioDatosActual())) archivos_[size_t(g)]->setText(valor);
}

// Check boxes are copied directly, without MarcarImagen; one picture per group still holds because
// ClickImagen has kept the boxes in step with the logic.
void VentanaFirmas::TomarValores() {
  for (int i = 0; i < CantidadFirmas; ++i) {
    logica_.Textos[size_t(i)] = textos_[size_t(i)]->text();
    logica_.ConImagen[size_t(i)] = imagenes_[size_t(i)]->isChecked();
  }
  for (int g = 0; g < CantidadTiposFirma; ++g) logica_.Imagenes[size_t(g)] = archivos_[size_t(g)]->text();
  logica_.Horizontales = horizontales_->isChecked();
}

void VentanaFirmas::ClickAceptar() {
  // Must come first: otherwise Aceptar would check and save the texts and names loaded at opening,
  // not those on screen.
  TomarValores();
  // A missing picture keeps the window open; a failed write was reported and closes it.
  if (logica_.Aceptar() != LogicaFirmas::Resultado::Rechazado) accept();
}

// Only F1 without modifiers is taken for help; other keys go on to QDialog, which gives Escape and
// Enter their usual meaning.
void VentanaFirmas::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
    MostrarAyuda(ContextoAyuda, objectName());
    return;
  }
  QDialog::keyPressEvent(e);
}

void MostrarFirmas() {
  // A signature file this user may not read (it would show as the default signatures) was
  // refused by the menu entry's gate, as the data windows are.
  VentanaFirmas v;
  MostrarDialogoModal(v);
}

}  // namespace velmara
