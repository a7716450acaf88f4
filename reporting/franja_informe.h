// The strip across the top of a report window (and of any window of picture buttons, such
// as a chart window): its caption and line, the picture buttons cut from the window's two
// strips ("off" and "on") with their tooltips, pressed look and keys, and the window's own
// controls (check boxes, combos, option groups, labels), all described as data.
//
// A window describes its strip with a DefinicionFranja: the buttons (BotonInforme) in
// toolbar order, where their rows start, and the controls (ControlFranja) with the value
// each one loads and saves. The strip creates and places them; the window gives them
// their values and saves them (reporting/ventana_informe.h).
#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/aspecto.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QRadioButton;

namespace velmara {

struct OpcionesInformes;

// ---- Buttons --------------------------------------------------------------------------------

enum class AccionBotonInforme { Orden, Buscar, Imprimir, Fuente, Ayuda, Propia };

struct BotonInforme {
  QString Tooltip;
  int Celda = 0;  // cell of the strips (1-based)
  AccionBotonInforme Accion = AccionBotonInforme::Propia;
  int Modo = 0;  // sort buttons: the listing number they choose
  std::function<void()> Propia;
  bool Visible = true;
};

// A sort button (Ctrl+1, Ctrl+2... in toolbar order) choosing listing `modo`.
BotonInforme BotonOrden(const QString& tooltip, int celda, int modo);
// A button of the window's own.
BotonInforme BotonPropio(const QString& tooltip, int celda, std::function<void()> accion);
// The buttons every report strip ends with, with their usual tooltips.
BotonInforme BotonBuscarInforme(int celda);    // " Buscar en el informe [F3] "
BotonInforme BotonImprimirInforme(int celda);  // " Imprimir el informe [Ctrl+P] "
BotonInforme BotonFuenteInforme(int celda);    // " Elegir Tipo de Letra [Ctrl+F] "
BotonInforme BotonAyudaInforme(int celda);     // " Ayuda [F1] "

// ---- Controls -------------------------------------------------------------------------------

enum class TipoControlFranja { Casilla, Lista, Opciones, Rotulo };

// One control of the strip. Its value is an integer kept outside the window (an option
// of OpcionesVentanasInforme, a value of the store header, a window's own): a check box
// keeps ValorMarcado checked and 0 clear (any value but 0 checks it); a combo its entry's
// index; an option group 0 for its first entry and -1 for the second (-2 for a third...).
// The window loads the value when it opens, with the control's change handler held off,
// and saves it when it closes (and when the user changes it, with GuardarAlCambiar); a
// control the window hid keeps its value as it was.
struct ControlFranja {
  TipoControlFranja Tipo = TipoControlFranja::Casilla;
  QString Nombre;        // object name; an option group's buttons are Nombre_0, Nombre_1...
  QString Texto;         // a check box's or a label's caption
  QStringList Entradas;  // a combo's entries, an option group's captions
  QString Tooltip;
  QStringList Tooltips;  // an option group's, per entry
  // The value loaded and saved: a member of OpcionesVentanasInforme, or any other place.
  int OpcionesInformes::*Opcion = nullptr;
  std::function<int&()> Valor;
  int ValorMarcado = -1;
  // A change by the user: the value is saved at once with GuardarAlCambiar (a builder
  // reads it), AlCambiar runs (false: nothing more), then the report is listed again when
  // ListarAlCambiar; the grid gets the focus.
  bool GuardarAlCambiar = false;
  std::function<bool()> AlCambiar;
  bool ListarAlCambiar = true;

  // Where it stands: Separacion pixels after the right edge of button TrasBoton (1-based)
  // and centred on its height, or after the previous control at its top when TrasBoton
  // is 0; at Izquierda pixels when that is not negative; on the strip's bottom line (18
  // pixels high, 6 above the edge) with LineaInferior; under the previous control, at its
  // left and 2 pixels lower, with Debajo.
  int TrasBoton = 0;
  int Separacion = 12;
  int Izquierda = -1;
  bool LineaInferior = false;
  bool Debajo = false;
  int Ancho = 0;             // fixed width (combos); 0: its own
  bool AlargaLinea = false;  // Line1 runs to its right edge
};

// The controls most strips hold.
ControlFranja CasillaFranja(const QString& nombre, const QString& texto, int OpcionesInformes::*opcion);
ControlFranja RotuloFranja(const QString& nombre);
// "&Dinero ": the money columns shown.
ControlFranja CasillaDinero(int OpcionesInformes::*opcion);

// ---- The strip ------------------------------------------------------------------------------

struct DefinicionFranja {
  QString Etiqueta;  // Label1
  QString Tira;      // base name of the strips: <Tira>f.bmp and <Tira>o.bmp
  std::vector<BotonInforme> Botones;
  int BotonSegundaFila = 0;  // first button (1-based) of the second row; 0: one row
  int IzquierdaFila1 = 140;  // pixels; -1: 10 pixels after Label1
  int IzquierdaFila2 = -1;   // -1: as the first row
  int ArribaFila1 = 8;       // pixels; the second row is at 42
  int AltoFranja = 74;
  int AnchoLinea = 0;  // Line1's length; 0: to the last button of the first row
  std::vector<ControlFranja> Controles;
};

class FranjaInforme : public QWidget {
  Q_OBJECT
 public:
  explicit FranjaInforme(QWidget* padre = nullptr);

  // Creates the controls of the definition (once; before Disponer when the window needs
  // them early).
  void CrearControles(const DefinicionFranja& d);
  // Caption, line, buttons and controls laid out as the definition says; the buttons show
  // their "off" faces. Again after a change of the definition's buttons.
  void Disponer(const DefinicionFranja& d);

  // Button i (1-based) as a click: the "on" face for a moment, then "off" again unless it
  // stays lit (an active sort button).
  void Pulsar(int i, bool quedaEncendido);
  void Encender(int i, bool on);
  bool Encendido(int i) const;

  // The button a key presses in a report window: Ctrl+1, Ctrl+2... the sort buttons in
  // toolbar order, F3 find, Ctrl+P print, Ctrl+F font; 0 none (or the button is hidden).
  int BotonDeTecla(const QKeyEvent& e) const;
  // The first shown button of the action; 0 none.
  int BotonDe(AccionBotonInforme a) const;

  QLabel* Label1() const { return etiqueta_; }
  QFrame* Line1() const { return linea_; }
  QLabel* imgTool(int i) const;  // 1-based
  int NumeroBotones() const { return int(botones_.size()); }
  std::vector<BotonHerramienta>& Tabla() { return tabla_; }
  const std::vector<BotonHerramienta>& Tabla() const { return tabla_; }

  // The controls: by object name (an option group's frame by its name), and typed.
  QWidget* Control(const QString& nombre) const;
  QCheckBox* Casilla(const QString& nombre) const;
  QComboBox* Lista(const QString& nombre) const;
  QRadioButton* Opcion(const QString& nombre, int i) const;
  QLabel* Rotulo(const QString& nombre) const;
  const std::vector<QWidget*>& Controles() const { return controles_; }
  // The right edge of the rightmost control shown, 0 none.
  int DerechaControles() const;

  // Text in black on a light panel, white on a dark one.
  static void ColorTexto(QWidget* w);

 signals:
  // A click on button i (1-based).
  void Pulsado(int i);
  // A change of control k (0-based in the definition's order) by the user.
  void Cambiado(int k);

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* e) override;

 private:
  void DisponerControles(const DefinicionFranja& d);

  QLabel* etiqueta_ = nullptr;
  QFrame* linea_ = nullptr;
  std::vector<BotonInforme> definidos_;
  std::vector<QLabel*> botones_;
  std::vector<bool> encendidos_;
  std::vector<BotonHerramienta> tabla_;
  picPick off_, on_;
  std::vector<QWidget*> controles_;  // in the definition's order
};

// The strip pictures of a window: <skin folder>/<base>f.bmp and o.bmp of the program
// folder, or the built-in ones when those are missing.
QString RutaTiraInforme(const QString& base, bool encendida);

}  // namespace velmara
