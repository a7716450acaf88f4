#include "platform/entorno_ventanas.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "platform/dialogo_archivo.h"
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

void CentrarFormulario(QWidget* ventana) {
  if (!ventana) return;
  // A window not shown yet still has Qt's provisional size: it takes the size its layout
  // asks for first, so that it is centred whole and its buttons stay on the screen.
  if (!ventana->isVisible()) ventana->adjustSize();
  const QScreen* s = PantallaPrincipal();
  const QRect pantalla = s ? s->geometry() : QRect(0, 0, 1024, 768);
  const QPoint p = PosicionCentrada(pantalla.size(), CalcularAlturaUtil(), ventana->frameGeometry().size());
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
  if (GuionUsuario::Activo()) {
    bool aceptado = false;
    GuionUsuario::TomarRespuesta(QStringLiteral("ElegirCarpeta"), titulo, nullptr, &elegida, &aceptado);
    if (!aceptado) return {};
  } else {
    elegida = MostrarDialogoCarpeta(propietario, titulo, inicial);
  }
  return SinBarraFinal(elegida);
}

}  // namespace velmara
