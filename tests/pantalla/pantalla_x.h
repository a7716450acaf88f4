// A real X display for the tests of this program: an Xvfb server and the openbox window
// manager on a display of their own (scripts/setup installs both), and what the window
// manager does with the program's windows, read from the window system itself.
#pragma once
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

struct xcb_connection_t;

namespace velmara::prueba {

// The server and the window manager, started on a free display and stopped with the object.
class ServidorX {
 public:
  ServidorX() = default;
  ~ServidorX();
  ServidorX(const ServidorX&) = delete;
  ServidorX& operator=(const ServidorX&) = delete;

  // Starts both at the screen size given and waits (bounded) until the window manager
  // manages the display; false with the reason when either cannot start.
  bool Iniciar(int ancho, int alto, QString* error);
  // ":<n>", once started.
  const QString& Pantalla() const { return pantalla_; }

 private:
  QProcess servidor_;
  QProcess gestor_;
  QString pantalla_;
};

// A connection of its own to the display named by DISPLAY, to ask the window manager and
// the server what the program's connection is not told.
class VistaX {
 public:
  VistaX();
  ~VistaX();
  VistaX(const VistaX&) = delete;
  VistaX& operator=(const VistaX&) = delete;

  bool Valida() const { return conexion_ != nullptr; }
  // The client windows the window manager manages, from the bottom of the stack to the top.
  std::vector<uint32_t> Pila();
  // The window's frame on the screen (its client area and the frame the window manager
  // says it drew around it).
  QRect Marco(uint32_t ventana);
  // Its client area on the screen.
  QRect Cliente(uint32_t ventana);
  // The window it is a transient of, as the window manager reads it (0: none).
  uint32_t Dueno(uint32_t ventana);
  // Whether the window manager keeps it as a modal window.
  bool Modal(uint32_t ventana);
  // The window's title as the window manager shows it.
  QString Titulo(uint32_t ventana);
  // Returns once the window manager has handled everything that reached it before (a click
  // included): a request it answers on a window of ours, waited for (bounded). False when no
  // answer came.
  bool Sincronizar();
  // Whether the window manager manages the display now (it names itself on the root window).
  bool HayGestor();
  // A point of the window's client area that no window above it covers, in the stacking
  // order now; false when it has none. With `desde`, the first such point from there on
  // (rows first), in steps of 6 pixels.
  bool PuntoALaVista(uint32_t ventana, QPoint* punto, const QPoint& desde = QPoint());
  // A click of the left button at that point of the screen, as a user makes it (xdotool).
  bool Clic(const QPoint& punto);
  // Keys typed as a user types them, to the window that has the keyboard (xdotool's names:
  // "Escape", "ctrl+g").
  bool Teclear(const QString& teclas);
  // The window the window manager says is active (0: none).
  uint32_t Activa();
  // The window the server sends the keys to (0: none, or the root window).
  uint32_t Foco();

 private:
  uint32_t Atomo(const char* nombre);
  xcb_connection_t* conexion_ = nullptr;
  uint32_t raiz_ = 0;
  uint32_t testigo_ = 0;  // an unmapped window of ours the window manager answers on
};

}  // namespace velmara::prueba
