/*
 * Lets the user reorder a list of column names with the mouse and returns the new order with a
 * direction or with visibility flags. The free functions hold the rules and work on plain vectors;
 * frmOrden keeps nombres_ as its only state of the list and maps mouse events to them through
 * Arrastrar, Soltar and ClickDerecho. The labels stay where they are: after each change Pintar
 * rewrites their text and colours from nombres_. The answer is built from nombres_ only in
 * ClickAceptar, so a cancelled window gives back the order it was asked with.
 */
#include "editor/dialogo_orden.h"

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "platform/entorno.h"
#include "platform/entorno_ventanas.h"
#include "platform/ventanas.h"
#include "kernel/puerta.h"

namespace velmara {

namespace {
constexpr int TemaAyudaOrden = 8;
constexpr int kIzquierdaMarco = 8;
constexpr int kAnchoMarco = 200;
constexpr int kIzquierdaDerecha = kIzquierdaMarco + kAnchoMarco + 10;
constexpr int kAnchoDerecha = 300;
constexpr int kAnchoVentana = kIzquierdaDerecha + kAnchoDerecha + 8;
constexpr int kAltoMarcoSentido = 70;
}  // namespace

// Column numbers start at 1 and captions at 0: Orden {3, 1} with captions A, B, C loads C and then
// A. A number outside the captions keeps its entry with an empty caption, so the answer has as
// many columns as the request.
std::vector<NombreOrden> CargarNombresOrden(const PeticionOrden& p) {
  std::vector<NombreOrden> v;
  for (size_t i = 0; i < p.Orden.size(); ++i) {
    NombreOrden n;
    n.Columna = p.Orden[i];
    if (n.Columna >= 1 && n.Columna <= p.Titulos.size()) n.Titulo = p.Titulos[n.Columna - 1];
    // Visible goes by position in the list, not by column number. A position beyond its end counts
    // as shown.
    n.Oculta = p.ModoConfigurarColumnas && i < p.Visible.size() && p.Visible[i] == 0;
    v.push_back(n);
  }
  return v;
}

// The two names trade places and those between them do not shift: dropping index 0 on index 2 in
// A, B, C gives C, B, A. An arrastrado of -1 is turned away here, which lets Soltar call this with
// no drag under way.
void SoltarNombreOrden(std::vector<NombreOrden>& nombres, int arrastrado, int destino) {
  const int n = int(nombres.size());
  if (arrastrado < 0 || destino < 0 || arrastrado >= n || destino >= n || arrastrado == destino) return;
  // The whole entry is swapped, so a hidden column stays hidden at its new position.
  std::swap(nombres[size_t(arrastrado)], nombres[size_t(destino)]);
}

void ClickDerechoNombreOrden(std::vector<NombreOrden>& nombres, int i, bool configurar) {
  if (!configurar || i < 0 || i >= int(nombres.size())) return;
  nombres[size_t(i)].Oculta = !nombres[size_t(i)].Oculta;
}

RespuestaOrden AceptarOrden(const PeticionOrden& p, const std::vector<NombreOrden>& nombres, bool ascendente) {
  RespuestaOrden r;
  r.Visible = p.Visible;
  for (const NombreOrden& n : nombres) r.Orden.push_back(n.Columna);
  if (p.ModoConfigurarColumnas) {
    // The flags are rebuilt in the same order as r.Orden, so that entry k of both vectors speaks
    // of the same column.
    r.Visible.clear();
    for (const NombreOrden& n : nombres) r.Visible.push_back(n.Oculta ? 0 : -1);
  }
  r.SentidoOrden = ascendente ? 1 : 2;
  return r;
}

QString TextoExplicacionOrden(bool configurar) {
  const QString inicio = QStringLiteral("En la lista de la izquierda aparecen los NOMBRES de todas las columnas ");
  const QString arrastre = QStringLiteral("Para cambiar una columna de posición, ARRASTRE SU NOMBRE con el ratón hasta ") +
                           QStringLiteral("el nombre de la columna en la cual quiere que quede ubicada.");
  // The paragraphs are parted by carriage returns; the constructor changes them to line feeds
  // before the label gets the text.
  const QString dos = QStringLiteral("\r\r");
  if (configurar)
    return inicio + QStringLiteral("del listado.") + dos + arrastre + dos +
           QStringLiteral("Para ocultar una columna haga CLICK DERECHO sobre su ") +
           QStringLiteral("nombre y aparecerá sobre fondo gris; para reactivarla haga de nuevo ") +
           QStringLiteral("click derecho sobre ella.");
  return inicio + QStringLiteral("del listado para que se establezca la jerarquía de ordenamiento deseada.") + dos +
         arrastre + dos + QStringLiteral("Una vez establecida la jerarquía de ordenamiento, ") +
         QStringLiteral("haga click en Aceptar para que el listado sea reordenado.");
}

QString TituloMarcoOrden(bool configurar) {
  return configurar ? QStringLiteral(" Columnas ") : QStringLiteral(" Ordenar por... ");
}

QColor FondoNombreOrden(bool oculta) { return oculta ? QColor(192, 192, 192) : QColor(255, 255, 255); }
QColor TextoNombreOrden(bool oculta) { return oculta ? QColor(128, 128, 128) : QColor(0, 0, 0); }
QColor FondoArrastreOrden() { return QColor(255, 255, 0); }

// Places everything from heights measured beforehand. With 3 names of height 20 the last name
// starts at 20 + 2 * 26 = 72 and ends at 92, so the frame is 112 high and asks for a window of 8 +
// 112 + 70 = 190, unless the minimum height is larger.
DisposicionOrden CalcularDisposicionOrden(int nombres, int altoNombre, int arribaExplicacion, int altoExplicacion,
                                          int altoBotones) {
  DisposicionOrden d;
  d.AltoNombre = altoNombre;
  const int ultimo = nombres > 0 ? d.ArribaNombre(nombres) + altoNombre : d.PrimerNombre;
  d.AltoMarco = ultimo + 20;
  // Adding TwipsPorPixel - 1 makes the integer division round up, so the window is not a pixel
  // short of the minimum.
  d.Alto = std::max(kIzquierdaMarco + d.AltoMarco + 70, (kAltoMinimoOrdenTwips + TwipsPorPixel - 1) / TwipsPorPixel);
  d.ArribaExplicacion = arribaExplicacion;
  d.ArribaBotones = arribaExplicacion + altoExplicacion + 16;
  d.AltoBotones = altoBotones;
  // A long explanation can push the buttons past the bottom. Buttons at 294 with height 25 and a
  // margin of 16 need 335; against an Alto of 300 the window grows by 35. It does not shrink when
  // there is room to spare.
  const int falta = d.ArribaBotones + altoBotones + 16 - d.Alto;
  if (falta > 0) d.Alto += falta;
  return d;
}

frmOrden::frmOrden(const PeticionOrden& p, QWidget* padre)
    : DialogoEditor(QStringLiteral("Jerarquía de Ordenamiento"), TemaAyudaOrden, padre), peticion_(p) {
  setObjectName(QStringLiteral("frmOrden"));  // the help finds its section by this name
  // Seeds the answer with the request, so it is already valid as a cancelled one: SentidoOrden is
  // still 0.
  respuesta_.Orden = p.Orden;
  respuesta_.Visible = p.Visible;
  nombres_ = CargarNombresOrden(p);

  auto* marco = new QGroupBox(TituloMarcoOrden(p.ModoConfigurarColumnas), this);
  const int altoNombre = fontMetrics().height() + 6;
  for (size_t i = 0; i < nombres_.size(); ++i) {
    auto* e = new QLabel(marco);
    e->setFrameShape(QFrame::Box);
    e->setAutoFillBackground(true);
    e->setIndent(4);
    // A QLabel has no click signal, so the window watches its mouse events. etiquetas_ must keep
    // the same order and length as nombres_, since one index serves both.
    e->installEventFilter(this);
    etiquetas_.push_back(e);
  }

  auto* sentido = new QGroupBox(QStringLiteral(" Orden "), this);
  ascendente_ = new QRadioButton(QStringLiteral(" &Ascendente "), sentido);
  descendente_ = new QRadioButton(QStringLiteral(" &Descendente "), sentido);
  ascendente_->setChecked(true);
  sentido->setGeometry(kIzquierdaDerecha, 8, kAnchoDerecha, kAltoMarcoSentido - 8);
  ascendente_->setGeometry(12, 24, 130, 24);
  descendente_->setGeometry(150, 24, 140, 24);

  auto* explicacion = new QLabel(TextoExplicacionOrden(p.ModoConfigurarColumnas).replace(u'\r', u'\n'), this);
  explicacion->setWordWrap(true);
  // The height of wrapped text depends on its width, and the buttons go below it, so it is
  // measured at the final column width before the layout is worked out.
  const int altoExplicacion = explicacion->heightForWidth(kAnchoDerecha);

  auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  const int altoBoton = aceptar->sizeHint().height();
  disp_ = CalcularDisposicionOrden(int(nombres_.size()), altoNombre, kAltoMarcoSentido + 8, altoExplicacion, altoBoton);

  marco->setGeometry(kIzquierdaMarco, 8, kAnchoMarco, disp_.AltoMarco);
  for (size_t i = 0; i < etiquetas_.size(); ++i)
    etiquetas_[i]->setGeometry(10, disp_.ArribaNombre(int(i) + 1), kAnchoMarco - 20, altoNombre);
  explicacion->setGeometry(kIzquierdaDerecha, disp_.ArribaExplicacion, kAnchoDerecha, altoExplicacion);
  const int anchoBoton = 100;
  aceptar->setGeometry(kIzquierdaDerecha + kAnchoDerecha / 2 - anchoBoton - 5, disp_.ArribaBotones, anchoBoton, altoBoton);
  cancelar->setGeometry(kIzquierdaDerecha + kAnchoDerecha / 2 + 5, disp_.ArribaBotones, anchoBoton, altoBoton);
  FijarBotones(aceptar, cancelar);
  ConectarOrden(aceptar, ClaveOrden(QStringLiteral("Aceptar")), this, &frmOrden::ClickAceptar);

  setFixedSize(kAnchoVentana, disp_.Alto);
  Pintar();
  CentrarFormulario(this);
}

void frmOrden::Pintar() {
  for (size_t i = 0; i < etiquetas_.size(); ++i) {
    QLabel* e = etiquetas_[i];
    e->setText(nombres_[i].Titulo);
    QPalette pal = e->palette();
    const bool oculta = nombres_[i].Oculta;
    // The drag colour wins over the grey background of a hidden name, while the text colour below
    // still shows that it is hidden.
    pal.setColor(QPalette::Window, int(i) == arrastrado_ ? FondoArrastreOrden() : FondoNombreOrden(oculta));
    pal.setColor(QPalette::WindowText, TextoNombreOrden(oculta));
    e->setPalette(pal);
  }
}

// An index outside the list leaves no name being dragged.
void frmOrden::Arrastrar(int i) {
  arrastrado_ = i >= 0 && i < int(nombres_.size()) ? i : -1;
  Pintar();
}

void frmOrden::Soltar(int destino) {
  SoltarNombreOrden(nombres_, arrastrado_, destino);
  // Cleared before painting, or the dropped name would stay yellow. This also happens when the
  // drop changed nothing.
  arrastrado_ = -1;
  Pintar();
}

void frmOrden::ClickDerecho(int i) {
  ClickDerechoNombreOrden(nombres_, i, peticion_.ModoConfigurarColumnas);
  Pintar();
}

bool frmOrden::eventFilter(QObject* o, QEvent* e) {
  const auto it = std::find(etiquetas_.begin(), etiquetas_.end(), o);
  if (it != etiquetas_.end()) {
    const int i = int(it - etiquetas_.begin());
    if (e->type() == QEvent::MouseButtonPress) {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::LeftButton) Arrastrar(i);
      else if (m->button() == Qt::RightButton) ClickDerecho(i);
      return true;
    }
    // Qt sends the release to the label where the button went down, not to the one under the
    // pointer, so i is still the source here. The point is therefore carried to window coordinates
    // and compared with the rectangle of each label in those same coordinates.
    if (e->type() == QEvent::MouseButtonRelease && arrastrado_ >= 0) {
      auto* m = static_cast<QMouseEvent*>(e);
      const QPoint donde = etiquetas_[size_t(i)]->mapTo(this, m->position().toPoint());
      // Stays -1 when the release falls in a gap between names or outside them, and Soltar then
      // only ends the drag.
      int destino = -1;
      for (size_t k = 0; k < etiquetas_.size(); ++k)
        if (QRect(etiquetas_[k]->mapTo(this, QPoint(0, 0)), etiquetas_[k]->size()).contains(donde)) destino = int(k);
      Soltar(destino);
      return true;
    }
  }
  return DialogoEditor::eventFilter(o, e);
}

void frmOrden::ClickAceptar() {
  respuesta_ = AceptarOrden(peticion_, nombres_, ascendente_->isChecked());
  accept();
}

// nombres_ may already be rearranged by now, so the lists come from peticion_, which the mouse
// does not touch.
void frmOrden::AlCancelar() {
  respuesta_.SentidoOrden = 0;
  respuesta_.Orden = peticion_.Orden;
  respuesta_.Visible = peticion_.Visible;
}

RespuestaOrden PedirOrden(const PeticionOrden& p, QWidget* padre) {
  frmOrden d(p, padre);
  EjecutarDialogo(d);
  return d.Respuesta();
}

}  // namespace velmara
