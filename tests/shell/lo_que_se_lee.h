// What each kind of window is read by, which the help window must leave in sight wherever
// it goes over it: for the tests that open the help over the program's windows (the walk of
// every menu, the tutor and the quick guide played as a reader follows them).
#pragma once
#include <QLabel>
#include <QListWidget>
#include <algorithm>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <utility>
#include <vector>

#include "charts/ventana_graficos.h"
#include "editor/escala_vista.h"
#include "editor/lienzo_editor.h"
#include "editor/logica_ventana_editor.h"
#include "editor/ventana_editor.h"
#include "platform/cuadricula_vista.h"
#include "platform/medidas_ventana.h"
#include "reporting/franja_informe.h"
#include "reporting/ventana_informe.h"
#include "shell/ventana_explorador.h"

namespace velmara::prueba {

inline QRect Global(const QWidget* w, const QRect& r) { return QRect(w->mapToGlobal(r.topLeft()), r.size()); }

// What a window is read by, which the help must leave in sight (global coordinates): a
// report's strip, headings, rows and totals; a chart's tools and legend; the figures of a
// contract's or a payment's card beside its totals panel; the explorer's
// toolbar, tree of places, folders and store names; of any window with a rule for the help,
// all but the part the rule lets it cover.
inline std::vector<std::pair<QString, QRect>> LoQueSeLee(QWidget* w) {
  std::vector<std::pair<QString, QRect>> r;
  if (auto* informe = qobject_cast<VentanaInforme*>(w)) {
    r.emplace_back(QStringLiteral("la franja"), Global(informe->Franja(), informe->Franja()->rect()));
    VistaCuadricula* vista = informe->Vista();
    const int filas = vista->model()->rowCount();
    const int abajo = filas > 0 ? vista->rowViewportPosition(filas - 1) + vista->rowHeight(filas - 1) : 0;
    const QPoint fin = vista->viewport()->mapTo(vista, QPoint(0, std::min(abajo, vista->viewport()->height())));
    r.emplace_back(QStringLiteral("los títulos, las filas y los totales"),
                   Global(vista, QRect(QPoint(0, 0), QPoint(vista->width() - 1, fin.y() - 1))));
  } else if (auto* grafico = qobject_cast<Graficos*>(w)) {
    r.emplace_back(QStringLiteral("las herramientas"), Global(grafico->Franja(), grafico->Franja()->rect()));
    const LienzoGrafico* l = grafico->picGrafico();
    const GraficoCalculado& g = l->Grafico();
    if (!g.Leyenda.isEmpty() && g.ancho > 0 && g.alto > 0) {
      const double sx = l->width() / g.ancho, sy = l->height() / g.alto;
      r.emplace_back(QStringLiteral("la leyenda"),
                     Global(l, QRectF(g.Leyenda.left() * sx, g.Leyenda.top() * sy, g.Leyenda.width() * sx,
                                      g.Leyenda.height() * sy)
                                   .toAlignedRect()));
    }
  } else if (auto* datos = dynamic_cast<VentanaEditor*>(w)) {
    // A card with figures at its foot beside its totals (a contract, a payment).
    const DescripcionVentanaEditor& d = datos->Logica().Descripcion();
    const ModeloEditor& e = datos->Logica().Editor();
    if (d.CifrasPieFicha && e.ModoEditor != Vista::Tabla)
      for (const DescripcionVentanaEditor::CifraPie& c : d.CifrasPieFicha(e))
        r.emplace_back(c.Nombre, Global(datos->Vista()->Lienzo(), Ampliar(c.Lugar, e.EscalaVista)));
  } else if (auto* explorador = qobject_cast<VentanaExplorador*>(w)) {
    r.emplace_back(QStringLiteral("la barra"), Global(explorador->Boton(0)->parentWidget(),
                                                      explorador->Boton(0)->parentWidget()->rect()));
    r.emplace_back(QStringLiteral("el árbol de lugares"), Global(explorador->Arbol(), explorador->Arbol()->rect()));
    r.emplace_back(QStringLiteral("las carpetas"), Global(explorador->Dir1(), explorador->Dir1()->rect()));
    QListWidget* lista = explorador->File1();
    for (int i = 0; i < lista->count(); ++i) {
      const QRect fila = lista->visualItemRect(lista->item(i));
      const int ancho = lista->iconSize().width() + lista->fontMetrics().horizontalAdvance(lista->item(i)->text()) + 8;
      r.emplace_back(QStringLiteral("el nombre ") + lista->item(i)->text(),
                     Global(lista->viewport(), QRect(fila.topLeft(), QSize(ancho, fila.height()))));
    }
  }
  return r;
}

// What the help covers of what the window is read by; for a window with a rule, also
// whether it covers more of the window than the part the rule gives it (and what it lacks
// of its least size there).
inline QStringList CubiertasPorAyuda(QWidget* w, const QWidget* ayuda) {
  QStringList c;
  const QRect marco = ayuda->frameGeometry();
  for (const auto& [nombre, rect] : LoQueSeLee(w))
    if (marco.intersects(rect)) c << nombre;
  if (const ReglaAyuda* regla = ReglaAyudaDe(*w)) {
    const QRect sobre = marco.intersected(Global(w, w->rect()));
    // Over a part narrower or lower than the help's least size, the help goes past it by
    // what it lacks (a small screen's card or document). Its frame counted as the program
    // counts it when it places the help, before the window manager has framed it: the
    // larger of the real one and the one it reckons with.
    QRect permitida = ParteParaAyuda(*w);
    const QSize conMarco = ayuda->size().grownBy(MarcoVentanaEstable(*ayuda)).expandedTo(marco.size());
    if (permitida.width() < conMarco.width())
      permitida.setCoords(std::min(permitida.left(), marco.left()), permitida.top(),
                          std::max(permitida.right(), marco.right()), permitida.bottom());
    if (permitida.height() < conMarco.height())
      permitida.setCoords(permitida.left(), std::min(permitida.top(), marco.top()), permitida.right(),
                          std::max(permitida.bottom(), marco.bottom()));
    if (!sobre.isEmpty() && !permitida.contains(sobre)) {
      const QRect parte = ParteParaAyuda(*w);
      const auto texto = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
      };
      c << QStringLiteral("más de lo que deja la regla de %1 (%2 a la vista): la ayuda en %3, la parte en %4")
               .arg(QString::fromUtf8(regla->clase), QString::fromUtf8(regla->enVista), texto(marco), texto(parte));
    }
  }
  return c;
}

}  // namespace velmara::prueba
