#include "platform/entorno_ventanas.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QGridLayout>
#include <QLayout>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

#include "platform/dialogo_archivo.h"
#include "platform/medidas_ventana.h"
#include "platform/mensajes.h"

namespace velmara {
namespace {

QScreen* PantallaPrincipal() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
  return QGuiApplication::primaryScreen();
}

// Room the panels keep at the top and bottom of the screen, in pixels.
int AltoPaneles(const QScreen* s) {
  if (!s) return 0;
  return std::max(0, s->geometry().height() - s->availableGeometry().height());
}

QString SinBarraFinal(QString ruta) {
  while (ruta.size() > 1 && ruta.endsWith(u'/')) ruta.chop(1);
  return ruta;
}

}  // namespace

int LeerBarraTareas(bool* siempreArriba, bool* autoOcultar, int* alto) {
  const int room = AltoPaneles(PantallaPrincipal());
  // Panels that keep their room behave as a bar always on top; no room at all is what
  // an auto-hiding bar gives.
  const int estado = room > 0 ? 2 : 1;
  if (siempreArriba) *siempreArriba = (estado & 2) != 0;
  if (autoOcultar) *autoOcultar = (estado & 1) != 0;
  if (alto) *alto = room;
  return estado;
}

int CalcularAlturaUtil() {
  const QScreen* s = PantallaPrincipal();
  const int altoPantalla = s ? s->geometry().height() : 768;
  bool autoOcultar = false;
  int alto = 0;
  LeerBarraTareas(nullptr, &autoOcultar, &alto);
  return AlturaUtilTwips(altoPantalla, alto, autoOcultar);
}

namespace {
// Common desktops draw title bars of 24 to 37 pixels and borders of up to 4.
QMargins MarcoPrevisto(const QWidget& ventana) {
  const QStyle* estilo = ventana.style();
  const int titulo = estilo ? estilo->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &ventana) : 0;
  return QMargins(4, std::max(36, titulo + 8), 4, 4);
}
}  // namespace

QMargins MarcoVentana(const QWidget& ventana) {
  const QRect f = ventana.frameGeometry(), g = ventana.geometry();
  if (ventana.isVisible() && f != g)
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
  return MarcoPrevisto(ventana);
}

QMargins MarcoVentanaEstable(const QWidget& ventana) {
  const QMargins real = MarcoVentana(ventana), previsto = MarcoPrevisto(ventana);
  // Sizes count each axis whole: the estimate stands unless the real frame takes more.
  const bool alto = real.top() + real.bottom() > previsto.top() + previsto.bottom();
  const bool ancho = real.left() + real.right() > previsto.left() + previsto.right();
  return QMargins(ancho ? real.left() : previsto.left(), alto ? real.top() : previsto.top(),
                  ancho ? real.right() : previsto.right(), alto ? real.bottom() : previsto.bottom());
}

namespace {
QRect AreaUtil(const QWidget& ventana) {
  const QScreen* s = ventana.screen() ? ventana.screen() : QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}
}  // namespace

QRect VentanaCentradaEnArea(const QRect& util, const QSize& deseado, const QMargins& marco) {
  const QSize cabe(std::max(1, util.width() - marco.left() - marco.right()),
                   std::max(1, util.height() - marco.top() - marco.bottom()));
  const QSize tamano = deseado.boundedTo(cabe);
  const QSize conMarco = tamano.grownBy(marco);
  return QRect(util.topLeft() + QPoint(std::max(0, util.width() - conMarco.width()) / 2,
                                       std::max(0, util.height() - conMarco.height()) / 2),
               tamano);
}

namespace {
// The best place beside `visible`: the side that leaves the largest window of at least
// `minimo`, level with `visible` where it can; empty when no side does.
QRect MejorLado(const QRect& util, const QSize& deseado, const QMargins& marco, const QRect& visible,
                const QSize& minimo) {
  enum Lado { Derecha, Izquierda, Abajo, Arriba };
  const QRect lados[] = {
      QRect(QPoint(visible.right() + 1, util.top()), util.bottomRight()),
      QRect(util.topLeft(), QPoint(visible.left() - 1, util.bottom())),
      QRect(QPoint(util.left(), visible.bottom() + 1), util.bottomRight()),
      QRect(util.topLeft(), QPoint(util.right(), visible.top() - 1)),
  };
  QRect mejor;
  qint64 mejorArea = 0;
  for (int lado = Derecha; lado <= Arriba; ++lado) {
    const QRect area = lados[lado].intersected(util);
    if (area.isEmpty()) continue;
    const QSize tamano = deseado.boundedTo(area.size().shrunkBy(marco));
    if (tamano.width() < minimo.width() || tamano.height() < minimo.height()) continue;
    const qint64 superficie = qint64(tamano.width()) * tamano.height();
    if (superficie <= mejorArea) continue;
    const QSize conMarco = tamano.grownBy(marco);
    auto nivelado = [](int centro, int largo, int desde, int hasta) {
      return std::clamp(centro - largo / 2, desde, std::max(desde, hasta + 1 - largo));
    };
    QPoint esquina;
    if (lado == Derecha || lado == Izquierda) {
      esquina.setX(lado == Derecha ? area.left() : area.right() + 1 - conMarco.width());
      esquina.setY(nivelado(visible.center().y(), conMarco.height(), area.top(), area.bottom()));
    } else {
      esquina.setY(lado == Abajo ? area.top() : area.bottom() + 1 - conMarco.height());
      esquina.setX(nivelado(visible.center().x(), conMarco.width(), area.left(), area.right()));
    }
    mejor = QRect(esquina, tamano);
    mejorArea = superficie;
  }
  return mejor;
}
}  // namespace

namespace {
std::vector<ReglaAyuda>& Reglas() {
  static std::vector<ReglaAyuda> r;
  return r;
}
}  // namespace

bool RegistrarReglaAyuda(ReglaAyuda regla) {
  Reglas().push_back(std::move(regla));
  return true;
}

const std::vector<ReglaAyuda>& ReglasAyuda() { return Reglas(); }

const ReglaAyuda* ReglaAyudaDe(const QWidget& ventana) {
  for (const ReglaAyuda& r : Reglas())
    if (r.Es(ventana)) return &r;
  return nullptr;
}

QRect ParteParaAyuda(const QWidget& ventana) {
  const ReglaAyuda* r = ReglaAyudaDe(ventana);
  if (!r) return {};
  const QRect parte = r->Parte(ventana).intersected(ventana.rect());
  return parte.isEmpty() ? QRect() : QRect(ventana.mapToGlobal(parte.topLeft()), parte.size());
}

bool AcortarParaAyuda(QWidget& ventana, int pixeles) {
  const ReglaAyuda* r = ReglaAyudaDe(ventana);
  return pixeles > 0 && r && r->Acortar && r->Acortar(ventana, pixeles);
}

QRect VentanaJuntoA(const QRect& util, const QSize& deseado, const QMargins& marco, const QRect& visible,
                    const QSize& minimo, QPoint* visibleMovido) {
  if (visibleMovido) *visibleMovido = visible.topLeft();
  const QRect junto = MejorLado(util, deseado, marco, visible, minimo);
  if (!junto.isEmpty()) return junto;
  // No side of it has the room where it stands: the window in sight goes to the screen's
  // left edge (or top edge) to make room beside it, when it may be moved.
  if (visibleMovido)
    for (const QPoint esquina : {QPoint(util.left(), visible.top()), QPoint(visible.left(), util.top())}) {
      const QRect movido(esquina, visible.size());
      const QRect r = MejorLado(util, deseado, marco, movido, minimo);
      if (r.isEmpty()) continue;
      *visibleMovido = esquina;
      return r;
    }
  // No room beside it at all: the help covers as little of it as it can, at the least width
  // worth reading, on the side away from it (moved to the right edge where it may be), so
  // that most of that window, its right part with its buttons, stays in sight and in reach.
  const QSize cabe = util.size().shrunkBy(marco);
  QRect enSitio = visible;
  if (visibleMovido && visible.width() < util.width()) {
    *visibleMovido = QPoint(util.right() + 1 - visible.width(), visible.top());
    enSitio.moveTopLeft(*visibleMovido);
  }
  const int libreDerecha = util.right() - enSitio.right(), libreIzquierda = enSitio.left() - util.left();
  const int libre = std::max(libreDerecha, libreIzquierda) - marco.left() - marco.right();
  const QSize tamano = QSize(std::max(minimo.width(), libre), deseado.height()).boundedTo(deseado).boundedTo(cabe);
  const QSize conMarco = tamano.grownBy(marco);
  const int x = libreIzquierda >= libreDerecha ? util.left() : util.right() + 1 - conMarco.width();
  const int y = std::clamp(enSitio.center().y() - conMarco.height() / 2, util.top(),
                           std::max(util.top(), util.bottom() + 1 - conMarco.height()));
  return QRect(QPoint(x, y), tamano);
}

QSize EspacioUtilVentana(const QWidget& ventana) {
  const QMargins m = MarcoVentana(ventana);
  const QRect util = AreaUtil(ventana);
  return QSize(std::max(1, util.width() - m.left() - m.right()), std::max(1, util.height() - m.top() - m.bottom()));
}

void MantenerEnPantalla(QWidget* ventana) {
  if (!ventana) return;
  const QRect util = AreaUtil(*ventana);
  const QSize conMarco = ventana->size().grownBy(MarcoVentana(*ventana));
  // move() places the frame's corner.
  QPoint p = ventana->isVisible() ? ventana->frameGeometry().topLeft() : ventana->pos();
  p.setX(std::max(util.left(), std::min(p.x(), util.left() + util.width() - conMarco.width())));
  p.setY(std::max(util.top(), std::min(p.y(), util.top() + util.height() - conMarco.height())));
  if (p != (ventana->isVisible() ? ventana->frameGeometry().topLeft() : ventana->pos())) ventana->move(p);
}

int AnchoParaTitulo(const QWidget& ventana) {
  QFont fuente = QApplication::font("QMdiSubWindowTitleBar");
  fuente.setBold(true);
  // Icon, buttons and paddings of a title bar take up to about 130 pixels.
  return QFontMetrics(fuente).horizontalAdvance(ventana.windowTitle()) + 130;
}

void AnchoSegunTitulo(QWidget& ventana) {
  const int ancho = AnchoParaTitulo(ventana);
  // A window whose layout fixes its size (as dialogs and boxes do) grows through a spacer
  // in that layout; the property remembers the width already asked for.
  static const char* const kAnchoPedido = "velmaraAnchoTitulo";
  if (QLayout* l = ventana.layout(); l && ventana.property(kAnchoPedido).toInt() < ancho) {
    const QMargins m = l->contentsMargins();
    auto* espacio = new QSpacerItem(std::max(0, ancho - m.left() - m.right()), 0, QSizePolicy::Minimum,
                                    QSizePolicy::Minimum);
    auto* caja = qobject_cast<QBoxLayout*>(l);
    if (auto* rejilla = qobject_cast<QGridLayout*>(l)) {
      rejilla->addItem(espacio, rejilla->rowCount(), 0, 1, std::max(1, rejilla->columnCount()));
    } else if (caja && (caja->direction() == QBoxLayout::TopToBottom || caja->direction() == QBoxLayout::BottomToTop)) {
      caja->addItem(espacio);
    } else {
      delete espacio;
      espacio = nullptr;
    }
    if (espacio) {
      ventana.setProperty(kAnchoPedido, ancho);
      l->activate();
    }
  }
  if (ventana.maximumWidth() < ancho) ventana.setMaximumWidth(ancho);
  if (ventana.minimumWidth() < ancho) ventana.setMinimumWidth(ancho);
  if (ventana.width() < ancho) ventana.resize(ancho, ventana.height());
}

void BordeFijo(QDialog* dialogo, BotonesTitulo botones) {
  if (!dialogo) return;
  Qt::WindowFlags f = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (botones == BotonesTitulo::Cerrar) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  const bool visible = dialogo->isVisible();
  dialogo->setWindowFlags(f);
  dialogo->setSizeGripEnabled(false);
  if (QLayout* capas = dialogo->layout())
    capas->setSizeConstraint(QLayout::SetFixedSize);
  else
    dialogo->setFixedSize(dialogo->size());
  if (visible) dialogo->show();  // new flags hide a window
}

void CentrarFormulario(QWidget* ventana) {
  if (!ventana) return;
  // A window not shown yet still has Qt's provisional size: it takes the size its layout
  // asks for first, so that it is centred whole and its buttons stay on the screen.
  if (!ventana->isVisible()) ventana->adjustSize();
  const QScreen* s = PantallaPrincipal();
  const QRect pantalla = s ? s->geometry() : QRect(0, 0, 1024, 768);
  // The frame as it was counted before the window was first shown (a thinner real one does
  // not count), so that a window centred again once shown stays where it stood and its
  // size, measured the same way, keeps it on the screen.
  const QMargins m = MarcoVentanaEstable(*ventana);
  const QSize conMarco = ventana->size().grownBy(m);
  const QPoint p = PosicionCentrada(pantalla.size(), CalcularAlturaUtil(), conMarco);
  ventana->move(pantalla.topLeft() + p);
}

void MostrarMedidasBarraTareas() {
  int alto = 0;
  LeerBarraTareas(nullptr, nullptr, &alto);
  const QScreen* s = PantallaPrincipal();
  const int ancho = (alto > 0 && s) ? s->geometry().width() : 0;
  MsgBox(QStringLiteral("Width:") + QString::number(ancho));
  MsgBox(QStringLiteral(" Height:") + QString::number(alto));
}

QString ElegirCarpeta(QWidget* propietario, const QString& titulo, const QString& carpetaInicial, int banderas) {
  Q_UNUSED(banderas);  // only file-system folders exist here
  const QString inicial = carpetaInicial.isEmpty() ? QString() : SinBarraFinal(carpetaInicial);
  QString elegida;
  if (RespuestasCalladas()) return {};
  if (GuionUsuario::Activo()) {
    bool aceptado = false;
    GuionUsuario::TomarRespuesta(QStringLiteral("ElegirCarpeta"), titulo, nullptr, &elegida, &aceptado);
    if (!aceptado) elegida.clear();
  } else {
    elegida = MostrarDialogoCarpeta(propietario, titulo, inicial);
  }
  if (!SeguirTrasRespuesta()) return {};
  return SinBarraFinal(elegida);
}

}  // namespace velmara
