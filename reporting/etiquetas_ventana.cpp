/*
 * Asks which records get a label and with what measures, then prints them. ImprimirEtiquetas runs
 * the whole job: it shows the Labels dialog, goes on only if it was accepted, checks the source
 * file, the font, the destination and the fit on the sheet, and draws the texts that
 * ColocarEtiquetas returns. Dialog and printing share the record behind TrabajoEtiquetas. The
 * measures reach it only once all nine boxes pass, while the choice of records is stored as soon
 * as it changes.
 */
#include "reporting/etiquetas_ventana.h"

#include <QApplication>
#include <cmath>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "kernel/archivos.h"
#include "kernel/cajas_dialogos.h"
#include "kernel/numeros.h"
#include "kernel/puerta.h"
#include "platform/seleccion_caja.h"
#include "platform/dibujo_texto.h"
#include "platform/entorno_ventanas.h"
#include "platform/impresora.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/dibujo_paginas.h"
#include "reporting/etiquetas.h"
#include "reporting/impresora_pagina.h"

namespace velmara {

namespace {

// Measures of a painter in twips, given in cm.
class MedidorCm : public MedidorTexto {
 public:
  explicit MedidorCm(const QPainter& p) : m_(p) {}
  double AnchoTexto(const QString& t) const override { return m_.AnchoTexto(t) / kTwipsPorCm; }
  double AltoTexto() const override { return m_.AltoTexto() / kTwipsPorCm; }

 private:
  MedidorPintor m_;
};
}  // namespace

Labels::Labels(QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("Labels"));
  setWindowTitle(QStringLiteral("Impresión etiquetas"));
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
  // Read before the boxes are built, because they are filled from the job. The notice is only kept
  // here; ImprimirEtiquetas shows it once the dialog exists.
  LeerConfigEtiquetas(&AvisoMedidas);
  TrabajoEtiquetasReg& t = TrabajoEtiquetas();
  auto* raiz = new QVBoxLayout(this);
  // Ties the window to the layout's size, so it grows and shrinks as the measures are shown or
  // hidden.
  raiz->setSizeConstraint(QLayout::SetFixedSize);
  auto* arriba = new QHBoxLayout;
  auto* marco = new QGroupBox(this);
  auto* lm = new QVBoxLayout(marco);
  optSeleccionados = new QRadioButton(QStringLiteral("Usuarios &seleccionados"), marco);
  optTodos = new QRadioButton(QStringLiteral("Todos los &usuarios"), marco);
  (t.TodosRegistrosEtiquetas ? optTodos : optSeleccionados)->setChecked(true);
  lm->addWidget(optSeleccionados);
  lm->addWidget(optTodos);
  arriba->addWidget(marco);
  auto* botones = new QVBoxLayout;
  cmdImpresora = new QPushButton(QStringLiteral("&Impresora"), this);
  cmdMedidas = new QPushButton(QStringLiteral("&Medidas >>"), this);
  cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  cmdAceptar->setDefault(true);
  cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  for (QPushButton* b : {cmdAceptar, cmdCancelar, cmdImpresora, cmdMedidas}) botones->addWidget(b);
  arriba->addLayout(botones);
  raiz->addLayout(arriba);

  marcoMedidas = new QFrame(this);
  auto* lmed = new QGridLayout(marcoMedidas);
  auto* divisor = new QFrame(marcoMedidas);
  divisor->setFrameShape(QFrame::HLine);
  divisor->setFrameShadow(QFrame::Sunken);
  lmed->addWidget(divisor, 0, 0, 1, 4);
  auto* rojo = new QLabel(QStringLiteral("Medidas en (cm) "), marcoMedidas);
  QPalette pr = rojo->palette();
  pr.setColor(QPalette::WindowText, Qt::red);
  rojo->setPalette(pr);
  lmed->addWidget(rojo, 1, 0, 1, 4);
  for (int i = 0; i < 9; ++i) {
    auto* l = new QLabel(TituloMedidaEtiqueta(i + 1), marcoMedidas);
    txtMedida[i] = new QLineEdit(TextoMedidaEtiqueta(t.MedidasEtiqueta[size_t(i)]), marcoMedidas);
    // Aceptar passes this name to LeerCaja to say which box it is reading, so changing it here
    // alone breaks that lookup.
    txtMedida[i]->setObjectName(QStringLiteral("txtMedida(%1)").arg(i));
    txtMedida[i]->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000.0000")) + 14);
    txtMedida[i]->installEventFilter(this);
    l->setBuddy(txtMedida[i]);
    // Two measures to a row, below the divider and the caption: box 5 has its label in row 4,
    // column 2, and its edit in column 3.
    lmed->addWidget(l, 2 + i / 2, (i % 2) * 2);
    lmed->addWidget(txtMedida[i], 2 + i / 2, (i % 2) * 2 + 1);
  }
  raiz->addWidget(marcoMedidas);
  marcoMedidas->hide();

  // One connection is enough: the two buttons share a parent and exclude each other, so choosing
  // the other one toggles this one off. The choice stays in the job even if the dialog is
  // cancelled.
  connect(optTodos, &QRadioButton::toggled, this, [](bool m) { TrabajoEtiquetas().TodosRegistrosEtiquetas = m; });
  ConectarOrden(cmdImpresora, QStringLiteral("Etiquetas|Impresora"), [this] { ConfigurarImpresora(this); });
  ConectarOrden(cmdMedidas, QStringLiteral("Etiquetas|Medidas"), [this] { AlternarMedidas(); });
  ConectarOrden(cmdAceptar, QStringLiteral("Etiquetas|Aceptar"), [this] { Aceptar(); });
  ConectarOrden(cmdCancelar, QStringLiteral("Etiquetas|Cancelar"), this, &QDialog::reject);
  adjustSize();
  CentrarFormulario(this);
  // Moved after the size is settled and the form centred; the top edge is kept from going above
  // the screen's origin.
  move(x(), std::max(0, y() - 80));
  SeleccionarAlEntrarEnCajas(this);  // a value shown in a box is replaced by what is typed
}

void Labels::AlternarMedidas() {
  // isHidden tells whether the frame itself was hidden. isVisible would also be false while the
  // dialog is not yet on screen.
  const bool mostrar = marcoMedidas->isHidden();
  marcoMedidas->setVisible(mostrar);
  cmdMedidas->setText(mostrar ? QStringLiteral("&Medidas <<") : QStringLiteral("&Medidas >>"));
  adjustSize();
}

bool Labels::eventFilter(QObject* o, QEvent* e) {
  // Returning true swallows the key: after "8.6" a second point is refused, and a minus sign
  // always is. Backspace, Tab and shortcuts carry no printable text and pass. Pasted text is not
  // filtered here, so Aceptar still has to check each box.
  if (e->type() == QEvent::KeyPress) {
    auto* caja = qobject_cast<QLineEdit*>(o);
    const QString t = static_cast<QKeyEvent*>(e)->text();
    if (caja && t.size() == 1 && t[0].isPrint() && !t[0].isDigit()) {
      // A point only when the box has none yet; nothing else but digits.
      if (t[0] != u'.' || caja->text().contains(u'.')) return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

void Labels::Aceptar() {
  TrabajoEtiquetasReg& t = TrabajoEtiquetas();
  // Works on a copy, so a refused box leaves the job's measures untouched and the dialog open.
  std::array<double, 10> medidas = t.MedidasEtiqueta;
  // Each measure through the table of the dialogs' boxes: what LABELS.INI takes back.
  for (int i = 0; i < 9; ++i) {
    const ValorCaja v = LeerCaja("Labels", txtMedida[i]->objectName().toStdString(), txtMedida[i]->text());
    if (!v.Valido) {
      // The frame is opened first, since a box that is hidden cannot take the focus or show what
      // is wrong.
      if (marcoMedidas->isHidden()) AlternarMedidas();
      MsgBox(v.Rechazo.Texto, v.Rechazo.Estilo, windowTitle());
      VolverACaja(txtMedida[i]);
      return;
    }
    medidas[size_t(i)] = v.Valor;
  }
  // Each number may be acceptable by itself and still be too small for a label, so this is checked
  // once all nine are known.
  if (const QString faltan = MedidasSinEtiqueta(medidas); !faltan.isEmpty()) {
    if (marcoMedidas->isHidden()) AlternarMedidas();
    MsgBox(QStringLiteral("Estas medidas no dejan una etiqueta imprimible (cada una debe ser de al menos %1 cm):\n\n")
                   .arg(TextoMedidaEtiqueta(kMedidaMinimaEtiqueta)) +
               faltan,
           Msg::Exclamacion, windowTitle());
    return;
  }
  t.MedidasEtiqueta = medidas;
  Aceptado = true;
  // A failed write does not stop the job: the measures are already in the shared record and serve
  // this printing, but the file keeps what it had.
  if (!GrabarConfigEtiquetas())
    MsgBox(QStringLiteral("No fue posible grabar las medidas en ") + RutaConfigEtiquetas(), Msg::Exclamacion,
           windowTitle());
  accept();
}

// The first match in the order of the system's list wins; neither font is preferred. A mapped
// family is returned as "Courier New" because the caller maps the name again. An empty result
// means that neither was found.
QString BuscarFuenteFija() {
  const QStringList familias = QFontDatabase::families();
  for (const QString& f : familias) {
    if (f == QStringLiteral("Roman 17cpi")) return f;
    if (f == MapearFuente(QStringLiteral("Courier New")) || f == QStringLiteral("Courier New"))
      return QStringLiteral("Courier New");
  }
  return {};
}

void ImprimirEtiquetas(QWidget* padre) {
  {
    // The inner block destroys the dialog before any printing starts; what it decided lives on in
    // TrabajoEtiquetas.
    Labels d(padre);
    if (!d.AvisoMedidas.isEmpty()) MsgBox(d.AvisoMedidas, Msg::Exclamacion, d.windowTitle());
    EjecutarDialogo(d);
    if (!d.Aceptado) return;
  }
  TrabajoEtiquetasReg& t = TrabajoEtiquetas();
  std::string bytes;
  if (t.LargoRegistroEtiquetas < 1 || !ExisteArchivo(t.ArchivoOrigenEtiquetas)) return;
  // A file shorter than one record has nothing to print, so the job ends without a message.
  if (QFileInfo(t.ArchivoOrigenEtiquetas).size() / t.LargoRegistroEtiquetas == 0) return;
  // The font found is kept in the job only. LABELS.INI was written before this, so it still holds
  // the empty name.
  if (t.FuenteEtiquetas.isEmpty()) t.FuenteEtiquetas = BuscarFuenteFija();
  if (t.FuenteEtiquetas.isEmpty()) {
    MsgBox(QStringLiteral("Imposible hallar fuente fija"), Msg::Informacion);
    return;
  }
  if (!ConfirmarDestinoImpresion(padre)) return;
  QPrinter& impresora = ImpresoraSistema();
  {
    // Measures that fit no label on this printer's sheet would print empty pages.
    const PaginaImpresora pagina(impresora);
    // Measured after the destination is confirmed, since another printer or paper changes the
    // printable area.
    const double ancho = pagina.AnchoImprimible() / kTwipsPorCm, alto = pagina.AltoImprimible() / kTwipsPorCm;
    const HojaEtiquetas hoja = CalcularHojaEtiquetas(ancho, alto);
    if (hoja.FilasHoja < 1 || hoja.EtiquetasFila < 1) {
      MsgBox(QStringLiteral("Con las medidas del archivo\n") + RutaConfigEtiquetas() +
                 QStringLiteral("\nno cabe ninguna etiqueta en la hoja de la impresora (%1 x %2 cm imprimibles).")
                     .arg(TextoMedidaEtiqueta(std::round(ancho * 100) / 100), TextoMedidaEtiqueta(std::round(alto * 100) / 100)),
             Msg::Exclamacion, QStringLiteral("Impresión etiquetas"));
      return;
    }
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QPainter p;
  bool correcto = p.begin(&impresora);
  if (correcto) {
    // Must come after begin and before any measuring: MedidorCm divides twips by kTwipsPorCm,
    // which is right only under this scale. The returned surface is not needed because no lines
    // are drawn.
    PrepararPintorImpresora(p, impresora);
    QFont f;
    f.setFamily(MapearFuente(t.FuenteEtiquetas));
    f.setPixelSize(std::max(1, t.TamanoEtiquetas * 20));
    p.setFont(f);
    p.setPen(Qt::black);
    PaginaImpresora pagina(impresora);
    double dx = 0, dy = 0;
    pagina.MargenFisico(dx, dy);
    const MedidorCm medidor(p);
    // A line spacing below 1 would lay the lines over one another, so it counts as 1.
    const double altoLinea = medidor.AltoTexto() * std::max(1, t.InterlineadoEtiquetas);
    const auto textos = ColocarEtiquetas(pagina.AnchoImprimible() / kTwipsPorCm, pagina.AltoImprimible() / kTwipsPorCm,
                                         dx / kTwipsPorCm, dy / kTwipsPorCm, altoLinea, medidor);
    int hoja = 1;
    for (const TextoColocado& c : textos) {
      // The texts come in sheet order and each label gives at least its tag, so the number rises
      // by one at a time and one newPage is enough. Sheet 1 was opened by begin.
      if (c.Hoja != hoja) {
        impresora.newPage();
        hoja = c.Hoja;
      }
      ImprimirTextoAlineado(p, c.Texto, c.X * kTwipsPorCm, c.Y * kTwipsPorCm, 3);
    }
    correcto = p.end();
    AjustarArchivoImpreso(impresora);
  }
  // Reached whether or not the painter could start, so the wait cursor is gone before the error
  // message appears.
  QApplication::restoreOverrideCursor();
  if (!correcto)
    MsgBox(QStringLiteral("No fue posible imprimir en ") + DescripcionImpresora(), Msg::Exclamacion,
           QStringLiteral("Error de Impresión"));
}

}  // namespace velmara
