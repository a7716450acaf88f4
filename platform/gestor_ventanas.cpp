#include "platform/gestor_ventanas.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace velmara {

uint32_t AtomoX(xcb_connection_t* conexion, const char* nombre) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
      conexion, xcb_intern_atom(conexion, 0, uint16_t(std::strlen(nombre)), nombre), nullptr);
  const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(r);
  return a;
}

void EncimaDelPrograma(QWidget* ventana) {
  if (!ventana || !ventana->isWindow() || QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return;
  const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_window_t w = xcb_window_t(ventana->winId());
  // A transient of the root window is a transient of its whole group (the toolkit names one
  // window of the program, or its group leader, which the window manager does not take so).
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &raiz);
  const xcb_atom_t estado = AtomoX(c, "_NET_WM_STATE");
  const xcb_atom_t modal = AtomoX(c, "_NET_WM_STATE_MODAL");
  const xcb_atom_t sinBarra = AtomoX(c, "_NET_WM_STATE_SKIP_TASKBAR");
  if (estado != XCB_ATOM_NONE && modal != XCB_ATOM_NONE) {
    // A mapped window's state changes through the window manager: a request to the root
    // window (the toolkit wrote the state it knows as the window was mapped).
    xcb_client_message_event_t e;
    std::memset(&e, 0, sizeof e);
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = w;
    e.type = estado;
    e.data.data32[0] = 1;  // add
    e.data.data32[1] = modal;
    e.data.data32[2] = sinBarra;
    e.data.data32[3] = 1;  // from an application
    xcb_send_event(c, 0, raiz, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
  }
  xcb_flush(c);
}

void TransitoriaEnGestor(QWidget* ventana, QWindow* duena) {
  if (!ventana || !duena || !ventana->isWindow() || QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return;
  const xcb_window_t duenaX = xcb_window_t(duena->winId());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(ventana->winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                      XCB_ATOM_WINDOW, 32, 1, &duenaX);
  xcb_flush(c);
}

}  // namespace velmara
