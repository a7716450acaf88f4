/*
 * Asks for one search text per column and spreads the boxes over as many columns of fields as the
 * screen height demands. PedirCriterio builds the dialog from a request, runs it and returns a
 * copy of its answer; it does not store anything in CriteriosMarcacion. The constructor copies the
 * request's values into the answer, measures the captions and places the widgets where
 * CalcularDisposicionCriterio says. Texts, boxes and rectangles share one index, hidden columns
 * included.
 */
#include "editor/dialogo_criterio.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "kernel/estado_proceso.h"
#include "platform/entorno_ventanas.h"
#include "platform/ventanas.h"
#include "kernel/puerta.h"

namespace velmara {

namespace {
constexpr int TemaAyudaCriterio = 6;
constexpr int kMargen = 8;
constexpr int kMarcoVentana = 40;  // title bar and borders the window adds to its inside

// The initializer does the work, during static initialization: it hands over the reset function
// under its name. The variable itself is not read.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "criterios_marcacion", &ReiniciarCriteriosMarcacion);
}  // namespace

ValoresCriterio& CriteriosMarcacion() {
  static ValoresCriterio v;
  return v;
}
// Assigns over the same object, so a reference from CriteriosMarcacion() stays valid, though its
// vector of texts becomes empty.
void ReiniciarCriteriosMarcacion() { CriteriosMarcacion() = ValoresCriterio{}; }

// Fills downwards, then starts again at the top, further right. With captions 80 wide, boxes of
// 150 by 22 and 200 available, the limit is 156: boxes go at y 64, 90 and 116, and the fourth,
// which would end at 164, moves to x 262, y 64. The window becomes 506 by 200 with its band at
// 156.
DisposicionCriterio CalcularDisposicionCriterio(const std::vector<bool>& ocultas, int anchoEtiqueta, int anchoCaja,
                                                int altoCaja, int altoDisponible) {
  DisposicionCriterio d;
  const int anchoCampo = anchoEtiqueta + 6 + anchoCaja;
  const int limite = altoDisponible - kAltoBandaCriterio;  // the last box must end above the band
  int x = kMargen, y = kArribaCamposCriterio, anchoColumna = 0, masAncho = 0, fondo = kArribaCamposCriterio;
  d.Columnas = 0;
  for (bool oculta : ocultas) {
    if (oculta) {
      // Empty rectangles keep the index equal to the column's; y does not move, so a hidden column
      // leaves no gap.
      d.Etiqueta.emplace_back();
      d.Caja.emplace_back();
      continue;
    }
    if (d.Columnas == 0) d.Columnas = 1;
    // The second condition places the first box of a column even when it does not fit; without it
    // a very low window would open a column with nothing in it.
    if (y + altoCaja > limite && y > kArribaCamposCriterio) {  // a new column of fields
      x += masAncho + 18;
      y = kArribaCamposCriterio;
      anchoColumna = 0;
      ++d.Columnas;
    }
    d.Etiqueta.emplace_back(x, y, anchoEtiqueta, altoCaja);
    d.Caja.emplace_back(x + anchoEtiqueta + 6, y, anchoCaja, altoCaja);
    anchoColumna = std::max(anchoColumna, anchoCampo);
    masAncho = std::max(masAncho, anchoColumna);
    fondo = std::max(fondo, y + altoCaja);
    y += altoCaja + 4;
  }
  if (d.Columnas <= 1) {
    // A single column takes just the height it needs plus one spare row: one box 22 high ends at
    // 86, and 86 + 26 + 44 gives 156.
    const int alto = fondo + altoCaja + 4 + kAltoBandaCriterio;
    d.Tamano = QSize(std::max(kAnchoDisenoCriterio, x + masAncho + kMargen), alto);
  } else {
    d.Tamano = QSize(std::max(kAnchoDisenoCriterio, x + masAncho + kMargen), altoDisponible);
  }
  d.ArribaBanda = d.Tamano.height() - kAltoBandaCriterio;
  return d;
}

frmCriterio::frmCriterio(const PeticionCriterio& p, QWidget* padre)
    : DialogoEditor(QStringLiteral("Criterio de Marcación"), TemaAyudaCriterio, padre) {
  setObjectName(QStringLiteral("frmCriterio"));  // the help finds its section by this name
  respuesta_.Valores = p.Valores;
  const int n = int(p.Titulos.size());
  // Gives exactly one text per caption, adding empty ones or dropping the surplus; the loops below
  // and ClickAceptar index by this size.
  respuesta_.Valores.CriteriosColumna.resize(size_t(n));

  auto* explicacion = new QLabel(QStringLiteral("Introduzca texto en los campos que desee usar como criterio de "
                                                "búsqueda. Los campos en blanco se ignoran."),
                                 this);
  explicacion->setWordWrap(true);
  explicacion->setGeometry(kMargen, kMargen, kAnchoDisenoCriterio - 2 * kMargen, 30);
  global_ = new QCheckBox(QStringLiteral("En cualquier campo"), this);
  global_->setToolTip(QStringLiteral("Buscar todos los textos en cualquier campo"));
  global_->setGeometry(kMargen, kMargen + 32, kAnchoDisenoCriterio - 2 * kMargen, 20);
  global_->setChecked(p.Valores.CriterioCualquierCampo);

  int anchoEtiqueta = 0;
  for (const QString& t : p.Titulos) anchoEtiqueta = std::max(anchoEtiqueta, fontMetrics().horizontalAdvance(t) + 4);
  const int altoCaja = QLineEdit().sizeHint().height();
  std::vector<bool> ocultas(size_t(n), false);
  // Ocultas may be shorter than Titulos; the columns it does not reach are shown.
  for (int i = 0; i < n && size_t(i) < p.Ocultas.size(); ++i) ocultas[size_t(i)] = p.Ocultas[size_t(i)];
  const QScreen* pantalla = QGuiApplication::primaryScreen();
  const int altoDisponible = (pantalla ? pantalla->availableGeometry().height() : 768) - kMarcoVentana;
  disp_ = CalcularDisposicionCriterio(ocultas, anchoEtiqueta, 150, altoCaja, altoDisponible);

  for (int i = 0; i < n; ++i) {
    auto* e = new QLabel(p.Titulos[i], this);
    // Hidden columns get a box too, so their earlier texts come back in the answer and
    // Caja(columna) finds the right box.
    auto* c = new QLineEdit(respuesta_.Valores.CriteriosColumna[size_t(i)], this);
    e->setBuddy(c);
    e->setVisible(!ocultas[size_t(i)]);
    c->setVisible(!ocultas[size_t(i)]);
    if (!ocultas[size_t(i)]) {
      e->setGeometry(disp_.Etiqueta[size_t(i)]);
      c->setGeometry(disp_.Caja[size_t(i)]);
    }
    cajas_.push_back(c);
  }
  // The bottom band: two separator lines and the buttons centred as a pair.
  const int ancho = disp_.Tamano.width();
  for (int k = 0; k < 2; ++k) {
    auto* linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(k == 0 ? QFrame::Sunken : QFrame::Plain);
    linea->setGeometry(kMargen, disp_.ArribaBanda + k, ancho - 2 * kMargen, 2);
  }
  auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  const int anchoBoton = 100, altoBoton = aceptar->sizeHint().height();
  const int arribaBoton = disp_.ArribaBanda + (kAltoBandaCriterio - altoBoton) / 2;
  // The pair leaves 12 pixels around the centre: in a width of 420, Aceptar spans 104 to 204 and
  // Cancelar 216 to 316.
  aceptar->setGeometry(ancho / 2 - anchoBoton - 6, arribaBoton, anchoBoton, altoBoton);
  cancelar->setGeometry(ancho / 2 + 6, arribaBoton, anchoBoton, altoBoton);
  FijarBotones(aceptar, cancelar);
  ConectarOrden(aceptar, ClaveOrden(QStringLiteral("Aceptar")), this, &frmCriterio::ClickAceptar);
  setFixedSize(disp_.Tamano);
  CentrarFormulario(this);
}

void frmCriterio::showEvent(QShowEvent* e) {
  DialogoEditor::showEvent(e);
  // The keyboard goes to the first shown box on the first showing only; a later one keeps the
  // focus where it was.
  if (activado_) return;
  activado_ = true;
  for (QLineEdit* c : cajas_)
    if (!c->isHidden()) {
      c->setFocus();
      break;
    }
}

void frmCriterio::ClickAceptar() {
  // Texts are trimmed, so a box with nothing but spaces counts as blank.
  for (size_t i = 0; i < cajas_.size(); ++i) respuesta_.Valores.CriteriosColumna[i] = cajas_[i]->text().trimmed();
  respuesta_.Valores.CriterioCualquierCampo = global_->isChecked();
  respuesta_.DialogoAceptado = -1;
  accept();
}

void frmCriterio::AlCancelar() {
  // The column texts still hold the request's values here, because the boxes are read only on
  // acceptance.
  respuesta_.Valores.CriterioCualquierCampo = global_->isChecked();
  respuesta_.DialogoAceptado = 0;
}

RespuestaCriterio PedirCriterio(const PeticionCriterio& p, QWidget* padre) {
  frmCriterio d(p, padre);
  EjecutarDialogo(d);
  return d.Respuesta();
}

}  // namespace velmara
