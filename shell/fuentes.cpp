/*
 * Asks for a font, through the desktop dialog or a scripted answer, and measures how large the
 * system draws text; the caller's values change only after acceptance.
 */
#include "shell/fuentes.h"

#include <QFontMetrics>
#include <QWidget>

#include "platform/dialogo_archivo.h"
#include "platform/mensajes.h"
#include "kernel/campos_texto.h"

namespace velmara {
namespace {

const QString kTitulo = QStringLiteral("Elección de la Fuente");

// What the user chose: family and size, or nothing when cancelled.
bool PreguntarFuente(const QString& nombre, int tamano, QWidget* padre, QString* elegido, double* puntos) {
  if (GuionUsuario::Activo()) {
    QString texto;
    bool aceptado = false;
    GuionUsuario::TomarRespuesta(QStringLiteral("Fuente"), kTitulo + u' ' + nombre + u'|' + QString::number(tamano),
                                 nullptr, &texto, &aceptado);
    if (!aceptado) return false;
    *elegido = texto.section(u'|', 0, 0);
    *puntos = texto.section(u'|', 1, 1).toDouble();
    return true;
  }
  QFont inicial(nombre);
  // Qt rejects point sizes of 0 or less, so the font then keeps its default size.
  if (tamano > 0) inicial.setPointSize(tamano);
  QFont f = inicial;
  if (!ElegirFuenteEscritorio(padre, kTitulo, &f)) return false;
  *elegido = f.family();
  *puntos = f.pointSizeF();
  return true;
}

}  // namespace

void ElegirFuente(QString& nombre, int& tamano, QWidget* padre) {
  QString elegido;
  double puntos = 0;
  if (!PreguntarFuente(nombre, tamano, padre, &elegido, &puntos)) return;
  if (!elegido.isEmpty()) nombre = elegido;
  // Unreadable scripted text yields 0 and a font sized in pixels yields -1, so both keep the old
  // size; 10.5 becomes 10.
  if (puntos > 0) tamano = int(RedondearPar(puntos));
}

double MedirEscalaFuente(QWidget* ventana) {
  // "Arial" of the laid-out windows is Liberation Sans on this system.
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPointSize(12);
  f.setBold(false);
  f.setItalic(false);
  // Passing the window uses its screen's resolution.
  const QFontMetrics m = ventana ? QFontMetrics(f, ventana) : QFontMetrics(f);
  const int ancho = m.horizontalAdvance(u'W');
  // A width of 20 gives 0.75; the test avoids dividing by zero.
  return ancho > 0 ? 15.0 / ancho : 1.0;
}

}  // namespace velmara
