#include "platform/confirmar_impresion.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/documentos_escritorio.h"
#include "platform/entorno_ventanas.h"
#include "platform/impresora.h"
#include "platform/lector_cajas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "platform/seleccion_caja.h"

namespace velmara {

ValoresPrnMsg& ValoresImpresionDocumento() {
  static ValoresPrnMsg v;
  return v;
}

void ReiniciarValoresImpresionDocumento() { ValoresImpresionDocumento() = ValoresPrnMsg(); }

namespace {

// A printer with a sheet coming out, drawn for this dialog.
QPixmap DibujoImpresora() {
  QPixmap pm(48, 48);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 1.5));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(13, 4, 22, 16));  // the sheet going in
  p.setBrush(QColor(150, 155, 165));
  QPainterPath cuerpo;
  cuerpo.addRoundedRect(QRectF(4, 16, 40, 18), 3, 3);
  p.drawPath(cuerpo);
  p.setBrush(QColor(90, 95, 105));
  p.drawRect(QRectF(8, 30, 32, 4));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(11, 32, 26, 13));  // the printed sheet
  p.setPen(QPen(QColor(60, 60, 60), 1));
  for (int y = 36; y <= 42; y += 3) p.drawLine(QPointF(14, y), QPointF(34, y));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 200, 60));
  p.drawEllipse(QPointF(38, 21), 1.8, 1.8);
  return pm;
}

}  // namespace

int CopiasDeTexto(const QString& texto) {
  // The leading number of the text, as the old value reader took it.
  QString numero;
  bool punto = false;
  for (const QChar c : texto.trimmed()) {
    if (c.isDigit()) numero += c;
    else if (c == u'.' && !punto) {
      punto = true;
      numero += c;
    } else if (c == u' ') continue;
    else break;
  }
  const double v = numero.toDouble();
  if (v < 1 || v > 32767) return 0;  // a count of copies is a 16-bit whole number
  return int(std::floor(v + 0.5));
}

PrnMsg::PrnMsg(QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("PrnMsg"));
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
  auto* raiz = new QGridLayout(this);
  Image1 = new QLabel(this);
  Image1->setPixmap(DibujoImpresora());
  Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  raiz->addWidget(Image1, 0, 0, 2, 1);
  lblMsg = new QLabel(this);
  lblMsg->setWordWrap(true);
  lblMsg->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 36);
  raiz->addWidget(lblMsg, 0, 1, 1, 2);

  auto* opciones = new QHBoxLayout;
  chkLogo = new QCheckBox(QStringLiteral("&Logo"), this);
  lblCopias = new QLabel(QStringLiteral("C&opias "), this);
  txtCopias = new QLineEdit(QStringLiteral("1"), this);
  txtCopias->setObjectName(QStringLiteral("txtCopias"));
  txtCopias->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
  lblCopias->setBuddy(txtCopias);
  opciones->addWidget(chkLogo);
  opciones->addStretch();
  opciones->addWidget(lblCopias);
  opciones->addWidget(txtCopias);
  raiz->addLayout(opciones, 1, 1, 1, 2);

  auto* botones = new QHBoxLayout;
  cmdConfigurar = new QPushButton(QStringLiteral("Con&figurar"), this);
  cmdPreview = new QPushButton(QStringLiteral("&Vista Previa"), this);
  cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  cmdAceptar->setDefault(true);
  botones->addWidget(cmdConfigurar);
  botones->addWidget(cmdPreview);
  botones->addStretch();
  botones->addWidget(cmdCancelar);
  botones->addWidget(cmdAceptar);
  raiz->addLayout(botones, 2, 0, 1, 3);

  // Load: the kept copies (1 when below 1) and logo option.
  ValoresPrnMsg& v = ValoresImpresionDocumento();
  v.VistaPreviaPedida = 0;
  v.ImpresionAceptada = 0;
  txtCopias->setText(QString::number(v.NumeroCopias < 1 ? 1 : v.NumeroCopias));
  chkLogo->setChecked(v.ImprimirLogoDocumento != 0);
  chkLogo->setVisible(v.MostrarLogo);
  lblCopias->setVisible(v.MostrarCopias);
  txtCopias->setVisible(v.MostrarCopias);
  cmdPreview->setVisible(v.MostrarVistaPrevia);

  connect(cmdAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
  connect(cmdPreview, &QPushButton::clicked, this, [this] { VistaPrevia(); });
  connect(cmdCancelar, &QPushButton::clicked, this, [this] { reject(); });
  connect(cmdConfigurar, &QPushButton::clicked, this, [this] { ConfigurarImpresora(this); });
  // Their keys of the program's table of commands (the choice goes back to the command that
  // printed, which passed its gate): the layer below the engine names them, no more.
  cmdAceptar->setProperty("velmaraOrden", QStringLiteral("PrnMsg|Aceptar"));
  cmdPreview->setProperty("velmaraOrden", QStringLiteral("PrnMsg|Vista previa"));
  cmdCancelar->setProperty("velmaraOrden", QStringLiteral("PrnMsg|Cancelar"));
  cmdConfigurar->setProperty("velmaraOrden", QStringLiteral("PrnMsg|Configurar"));
  FijarContextoAyuda(this, 0);  // F1: its section of the manual, found by the window's name
  SeleccionarAlEntrarEnCajas(this);  // a value shown in a box is replaced by what is typed
}

void PrnMsg::Aceptar() {
  // The copies through the program's table of dialog boxes when it is there (a count the
  // settings keep in 16 bits); the same rule without it.
  int copias = 0;
  Aviso rechazo{QStringLiteral("Debe indicar un número válido de copias"), Msg::Informacion};
  if (const LectorCajas lector = LectorCajasInstalado()) {
    const LecturaCajaDialogo l = lector(objectName(), txtCopias->objectName(), txtCopias->text());
    if (l.Valido) copias = int(l.Valor);
    else rechazo = l.Rechazo;
  } else {
    copias = CopiasDeTexto(txtCopias->text());
  }
  if (copias < 1) {
    MsgBox(rechazo.Texto, rechazo.Estilo, windowTitle());
    VolverACaja(txtCopias);
    return;
  }
  ValoresPrnMsg& v = ValoresImpresionDocumento();
  v.ImpresionAceptada = -1;
  v.NumeroCopias = copias;
  v.ImprimirLogoDocumento = chkLogo->isChecked() ? -1 : 0;
  accept();
}

void PrnMsg::VistaPrevia() {
  ValoresPrnMsg& v = ValoresImpresionDocumento();
  v.ImpresionAceptada = -1;
  v.NumeroCopias = 1;
  v.ImprimirLogoDocumento = chkLogo->isChecked() ? -1 : 0;
  v.VistaPreviaPedida = -1;
  accept();
}

void PrnMsg::reject() {
  ValoresImpresionDocumento().ImpresionAceptada = 0;
  QDialog::reject();
}

int ConfirmarImpresion(const QString& mensaje, const QString& titulo, QWidget* padre) {
  int r = 0;
  {
    PrnMsg d(padre);
    d.setWindowTitle(titulo);
    d.lblMsg->setText(mensaje);
    d.adjustSize();
    d.setFixedSize(d.sizeHint());
    CentrarFormulario(&d);
    EjecutarDialogo(d);
    r = ValoresImpresionDocumento().ImpresionAceptada;
  }
  ValoresPrnMsg& v = ValoresImpresionDocumento();
  v.MostrarCopias = false;
  v.MostrarLogo = false;
  v.MostrarVistaPrevia = true;
  return r;
}

}  // namespace velmara
