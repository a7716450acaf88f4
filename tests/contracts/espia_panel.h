// A stand-in for the message boxes of a contract or payment window: at each question it
// reads the card's totals panel as the user sees it while the box waits (a box's own
// event loop paints what was asked to be painted): the amounts, whether the canvas holds
// the panel of those amounts, and whether the panel's place was painted again. While it
// lives the scripted user is off; it answers every box with `Respuesta`.
#pragma once
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <functional>
#include <vector>

#include "contracts/ventanas/ventana_registro.h"
#include "platform/mensajes.h"

namespace velmara::prueba {

class EspiaPanel : public QObject, public ServicioMensajes {
 public:
  struct Pregunta {
    QString texto;
    std::vector<double> panel;
    bool alDia = false;    // the canvas holds the panel of those amounts
    bool pintado = false;  // and its place was painted again while the box waited
  };

  explicit EspiaPanel(VentanaRegistro& w) : w_(w), previo_(ServicioMensajesRegistrado()) {
    // On a test screen smaller than the card the window scrolls it: the panel is brought
    // into view first, as the user would, before anything is asked.
    const DisposicionFicha& d = w_.LogicaRegistro().Dibujo()->Disposicion();
    QWidget* vista = w_.Vista();
    if (auto* area = qobject_cast<QScrollArea*>(vista->parentWidget() ? vista->parentWidget()->parentWidget() : nullptr)) {
      const QPoint p = w_.Vista()->Lienzo()->mapTo(vista, QPoint(d.XTotalRenglon + 10, d.YTotales + 5));
      area->ensureVisible(p.x(), p.y(), 60, 60);
    }
    QApplication::processEvents();
    GuionUsuario::Desactivar();
    RegistrarServicioMensajes(this);
  }
  ~EspiaPanel() override {
    RegistrarServicioMensajes(previo_);
    GuionUsuario::Activar();
  }

  std::function<int(const QString& texto)> Respuesta = [](const QString&) { return int(RespNo); };
  std::vector<Pregunta> Preguntas;

  int Caja(const QString& texto, int, const QString&) override {
    LogicaVentanaRegistro& v = w_.LogicaRegistro();
    const ModeloEditor& e = v.Editor();
    Pregunta p;
    p.texto = texto;
    pintado_ = false;
    w_.Vista()->Lienzo()->installEventFilter(this);
    QApplication::processEvents();
    w_.Vista()->Lienzo()->removeEventFilter(this);
    p.pintado = pintado_;
    p.panel = v.Dibujo()->Totales();
    QImage fresco = e.Lienzo.copy();
    {
      QPainter pintor(&fresco);
      pintor.setFont(e.FuenteCeldas());
      v.Dibujo()->DibujarTotalesFicha(pintor);
    }
    p.alDia = fresco == e.Lienzo;
    Preguntas.push_back(p);
    return Respuesta(texto);
  }
  QString Entrada(const QString&, const QString&, const QString&, bool* aceptado) override {
    if (aceptado) *aceptado = false;
    return {};
  }

 protected:
  bool eventFilter(QObject*, QEvent* ev) override {
    // The panel's first box (Total Nominal) among the parts painted.
    const DisposicionFicha& d = w_.LogicaRegistro().Dibujo()->Disposicion();
    if (ev->type() == QEvent::Paint &&
        static_cast<QPaintEvent*>(ev)->region().contains(QPoint(d.XTotalRenglon + 10, d.YTotales + 5)))
      pintado_ = true;
    return false;
  }

 private:
  VentanaRegistro& w_;
  ServicioMensajes* previo_;
  bool pintado_ = false;
};

}  // namespace velmara::prueba
