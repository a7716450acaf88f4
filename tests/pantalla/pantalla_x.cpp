/*
 * Starts a private X server with a window manager, then reads window state back from them over raw
 * xcb. ServidorX launches Xvfb, learns its display number, launches openbox there and waits for
 * the manager's mark on the root window. VistaX opens a separate connection to the display in
 * DISPLAY, so that variable must name the running server before one is built. Its queries read
 * properties that the window manager publishes, or ask the server for geometry and focus. Clicks
 * and keys go through xdotool, so call Sincronizar after them before trusting the stacking order
 * or the active window.
 */
#include "tests/pantalla/pantalla_x.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <xcb/xcb.h>

#include "platform/gestor_ventanas.h"

namespace velmara::prueba {

namespace {

constexpr int kEsperaArranque = 20000;  // milliseconds for the server and the window manager to start
constexpr int kEsperaRespuesta = 5000;  // milliseconds for an answer of the window manager

// Waits for the next event of the connection until the deadline; null when none came.
xcb_generic_event_t* SiguienteEvento(xcb_connection_t* c, const QDeadlineTimer& limite) {
  // The queue is tried before the deadline, so an event that has already arrived is returned even
  // when time is up. The caller owns the event and must free it. Nothing is flushed here, so
  // requests have to be sent before waiting.
  for (;;) {
    if (xcb_generic_event_t* e = xcb_poll_for_event(c)) return e;
    if (xcb_connection_has_error(c) || limite.hasExpired()) return nullptr;
    pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
    ::poll(&p, 1, int(std::max<qint64>(1, limite.remainingTime())));
  }
}

// The values of a property of 32-bit items (windows, cardinals, atoms).
std::vector<uint32_t> Valores32(xcb_connection_t* c, xcb_window_t w, xcb_atom_t propiedad) {
  std::vector<uint32_t> v;
  // The limit of 4096 counts 32-bit units, so at most 4096 items come back. A vanished window
  // gives a null reply and an absent property gives format 0; both end as an empty vector.
  xcb_get_property_reply_t* r =
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, propiedad, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
  if (r && r->format == 32) {
    const auto* datos = static_cast<const uint32_t*>(xcb_get_property_value(r));
    // The length is in bytes: three window ids are 12 bytes, and 12 / 4 gives 3 items.
    v.assign(datos, datos + xcb_get_property_value_length(r) / 4);
  }
  std::free(r);
  return v;
}

}  // namespace

// ---------------------------------------------------------------- ServidorX

ServidorX::~ServidorX() {
  // The window manager goes first, while its display still exists; the server follows. Each gets a
  // polite stop and is killed only if it outlasts the wait.
  for (QProcess* p : {&gestor_, &servidor_}) {
    if (p->state() == QProcess::NotRunning) continue;
    p->terminate();
    if (!p->waitForFinished(kEsperaRespuesta)) {
      p->kill();
      p->waitForFinished(kEsperaRespuesta);
    }
  }
}

bool ServidorX::Iniciar(int ancho, int alto, QString* error) {
  // The server picks a free display itself and names it on its output once it takes clients.
  servidor_.setStandardErrorFile(QProcess::nullDevice());
  servidor_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                           QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(ancho).arg(alto),
                                           QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  if (!servidor_.waitForStarted(kEsperaArranque)) {
    *error = QStringLiteral("Xvfb no arrancó: ") + servidor_.errorString();
    return false;
  }
  // One deadline covers both the wait for the display number and the later wait for the window
  // manager's mark, so a slow server leaves less time for the second.
  const QDeadlineTimer limite(kEsperaArranque);
  QByteArray salida;
  // The number may arrive in pieces, so output is gathered until its newline: "99\n" becomes
  // ":99".
  while (!salida.contains('\n')) {
    if (!servidor_.waitForReadyRead(int(std::max<qint64>(1, limite.remainingTime())))) {
      *error = QStringLiteral("Xvfb no dio su pantalla");
      return false;
    }
    salida += servidor_.readAllStandardOutput();
  }
  pantalla_ = u':' + QString::fromLatin1(salida.trimmed());

  // Only openbox gets this environment. The test process's own DISPLAY is left alone here, which
  // is why the connection below names the display explicitly.
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  entorno.insert(QStringLiteral("DISPLAY"), pantalla_);
  gestor_.setProcessEnvironment(entorno);
  gestor_.setStandardOutputFile(QProcess::nullDevice());
  gestor_.setStandardErrorFile(QProcess::nullDevice());
  gestor_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
  if (!gestor_.waitForStarted(kEsperaArranque)) {
    *error = QStringLiteral("openbox no arrancó: ") + gestor_.errorString();
    return false;
  }
  // Managing once it names itself on the root window.
  xcb_connection_t* c = xcb_connect(pantalla_.toLatin1().constData(), nullptr);
  // xcb_connect reports failure through an error state, not a null pointer, and even a failed
  // connection has to be disconnected.
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    *error = QStringLiteral("sin conexión con ") + pantalla_;
    return false;
  }
  const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  // Property changes are subscribed to before the first read. If openbox sets its mark between a
  // read and the wait, an event is then queued and the loop reads again instead of sleeping until
  // the deadline.
  const uint32_t mascara = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(c, raiz, XCB_CW_EVENT_MASK, &mascara);
  const xcb_atom_t marca = AtomoX(c, "_NET_SUPPORTING_WM_CHECK");
  bool listo = false;
  while (!listo && gestor_.state() == QProcess::Running) {
    listo = !Valores32(c, raiz, marca).empty();
    if (listo) break;
    // The event's content does not matter: any change on the root window is just a reason to read
    // the mark again. Null means that time ran out or the connection broke.
    xcb_generic_event_t* e = SiguienteEvento(c, limite);
    if (!e) break;
    std::free(e);
  }
  xcb_disconnect(c);
  if (!listo) *error = QStringLiteral("openbox no tomó la pantalla ") + pantalla_;
  return listo;
}

// ---------------------------------------------------------------- VistaX

VistaX::VistaX() {
  // A null name makes xcb use DISPLAY. On failure conexion_ stays null, and the queries answer
  // with empty, 0 or false.
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return;
  }
  conexion_ = c;
  const xcb_screen_t* pantalla = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  raiz_ = pantalla->root;
  testigo_ = xcb_generate_id(c);
  const uint32_t mascara = XCB_EVENT_MASK_PROPERTY_CHANGE;
  // Never mapped, so it does not appear on the screen. Its property-change mask is what lets
  // Sincronizar see the window manager's answer.
  xcb_create_window(c, XCB_COPY_FROM_PARENT, testigo_, raiz_, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    pantalla->root_visual, XCB_CW_EVENT_MASK, &mascara);
  xcb_flush(c);
}

VistaX::~VistaX() {
  if (conexion_) xcb_disconnect(conexion_);
}

// Does not check the connection; callers must do so first.
uint32_t VistaX::Atomo(const char* nombre) { return AtomoX(conexion_, nombre); }

std::vector<uint32_t> VistaX::Pila() {
  if (!conexion_) return {};
  return Valores32(conexion_, raiz_, Atomo("_NET_CLIENT_LIST_STACKING"));
}

QRect VistaX::Cliente(uint32_t ventana) {
  if (!conexion_) return {};
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(conexion_, xcb_get_geometry(conexion_, ventana), nullptr);
  // The server gives a window's position relative to its parent, which may be the manager's frame.
  // Translating the window's own (0, 0) to the root gives screen coordinates; only the size comes
  // from the geometry.
  xcb_translate_coordinates_reply_t* t =
      xcb_translate_coordinates_reply(conexion_, xcb_translate_coordinates(conexion_, ventana, raiz_, 0, 0), nullptr);
  QRect r;
  if (g && t) r = QRect(t->dst_x, t->dst_y, g->width, g->height);
  std::free(g);
  std::free(t);
  return r;
}

QRect VistaX::Marco(uint32_t ventana) {
  if (!conexion_) return {};
  QRect r = Cliente(ventana);
  const std::vector<uint32_t> m = Valores32(conexion_, ventana, Atomo("_NET_FRAME_EXTENTS"));  // left, right, top, bottom
  // The extents come as left, right, top, bottom, while adjust takes left, top, right, bottom. A
  // client area of 400x300 at (100, 50) with extents 1, 1, 20, 5 becomes 402x325 at (99, 30).
  // Without extents the client area is returned as it is.
  if (!r.isNull() && m.size() == 4) r.adjust(-int(m[0]), -int(m[2]), int(m[1]), int(m[3]));
  return r;
}

uint32_t VistaX::Dueno(uint32_t ventana) {
  if (!conexion_) return 0;
  const std::vector<uint32_t> d = Valores32(conexion_, ventana, XCB_ATOM_WM_TRANSIENT_FOR);
  return d.empty() ? 0 : d.front();
}

bool VistaX::Modal(uint32_t ventana) {
  if (!conexion_) return false;
  const std::vector<uint32_t> estado = Valores32(conexion_, ventana, Atomo("_NET_WM_STATE"));
  return std::find(estado.begin(), estado.end(), Atomo("_NET_WM_STATE_MODAL")) != estado.end();
}

QString VistaX::Titulo(uint32_t ventana) {
  if (!conexion_) return {};
  QString t;
  // The second name is read only when the first gives no text.
  for (const char* nombre : {"_NET_WM_NAME", "WM_NAME"}) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        conexion_, xcb_get_property(conexion_, 0, ventana, Atomo(nombre), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    if (r && r->format == 8)
      t = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    std::free(r);
    if (!t.isEmpty()) break;
  }
  return t;
}

bool VistaX::HayGestor() {
  return conexion_ && !Valores32(conexion_, raiz_, Atomo("_NET_SUPPORTING_WM_CHECK")).empty();
}

bool VistaX::Sincronizar() {
  if (!conexion_) return false;
  const xcb_atom_t extension = Atomo("_NET_FRAME_EXTENTS");
  // What an earlier answer left queued is not this one.
  while (xcb_generic_event_t* e = xcb_poll_for_event(conexion_)) std::free(e);
  // The window manager answers the request in turn, after what reached it before: it writes
  // the frame it would draw around this window, which is never shown, on the window.
  xcb_client_message_event_t m;
  std::memset(&m, 0, sizeof m);
  m.response_type = XCB_CLIENT_MESSAGE;
  m.format = 32;
  m.window = testigo_;
  m.type = Atomo("_NET_REQUEST_FRAME_EXTENTS");
  // The message goes to the root window with the substructure masks, which is how a client request
  // reaches the window manager.
  xcb_send_event(conexion_, 0, raiz_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&m));
  xcb_flush(conexion_);
  const QDeadlineTimer limite(kEsperaRespuesta);
  while (xcb_generic_event_t* e = SiguienteEvento(conexion_, limite)) {
    // The mask drops the top bit, which marks events sent by another client. Window and atom must
    // both match, so other property changes on the witness window do not count as the answer.
    const bool respuesta = (e->response_type & 0x7F) == XCB_PROPERTY_NOTIFY &&
                           reinterpret_cast<xcb_property_notify_event_t*>(e)->window == testigo_ &&
                           reinterpret_cast<xcb_property_notify_event_t*>(e)->atom == extension;
    std::free(e);
    if (respuesta) return true;
  }
  return false;
}

bool VistaX::Clic(const QPoint& punto) {
  QProcess p;
  // The point is in screen coordinates, as Cliente and PuntoALaVista give them. A missing xdotool
  // also ends in false, because the wait fails.
  p.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(punto.x()), QString::number(punto.y()),
                                     QStringLiteral("click"), QStringLiteral("1")});
  // xdotool ends once the server has taken the click (it waits for the server's reply).
  return p.waitForFinished(kEsperaRespuesta) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool VistaX::PuntoALaVista(uint32_t ventana, QPoint* punto, const QPoint& desde) {
  const std::vector<uint32_t> pila = Pila();
  const auto donde = std::find(pila.begin(), pila.end(), ventana);
  if (donde == pila.end()) return false;
  std::vector<QRect> encima;
  // The stack runs from bottom to top, so what follows the window lies above it. Whole frames are
  // used, since a title bar covers a point too.
  for (auto w = donde + 1; w != pila.end(); ++w) encima.push_back(Marco(*w));
  const QRect cliente = Cliente(ventana);
  // A `desde` of (0, 0) counts as not given. The start is copied before `punto` is written, so a
  // caller may pass the same point for both.
  const QPoint inicio = desde.isNull() ? cliente.topLeft() + QPoint(4, 4) : desde;
  // Only the first row begins at the starting x; later rows go back to the left edge plus 4. For a
  // client area whose left is 100 and a start of (300, 100), the search tries (300, 100), (306,
  // 100) and so on, then continues from (104, 106).
  for (int y = inicio.y(); y < cliente.bottom() - 2; y += 6)
    for (int x = y == inicio.y() ? inicio.x() : cliente.left() + 4; x < cliente.right() - 2; x += 6) {
      const QPoint p(x, y);
      if (std::none_of(encima.begin(), encima.end(), [&](const QRect& r) { return r.contains(p); })) {
        *punto = p;
        return true;
      }
    }
  // `punto` keeps its earlier value when no point is found.
  return false;
}

bool VistaX::Teclear(const QString& teclas) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), {QStringLiteral("key"), teclas});
  return p.waitForFinished(kEsperaRespuesta) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

uint32_t VistaX::Activa() {
  if (!conexion_) return 0;
  const std::vector<uint32_t> a = Valores32(conexion_, raiz_, Atomo("_NET_ACTIVE_WINDOW"));
  return a.empty() ? 0 : a.front();
}

uint32_t VistaX::Foco() {
  if (!conexion_) return 0;
  xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(conexion_, xcb_get_input_focus(conexion_), nullptr);
  // Focus on the root window is reported as 0, so callers can compare the result directly with a
  // window id.
  const uint32_t f = r && r->focus != raiz_ ? r->focus : 0;
  std::free(r);
  return f;
}

}  // namespace velmara::prueba
