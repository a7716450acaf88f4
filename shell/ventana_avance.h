// The shared progress window. Tasks below the windows speak to the Progreso of
// kernel/avance.h; InstalarVentanaAvance makes this window its view. Windows may also
// drive it through its slots: set it up (MostrarVentanaAvance, or slot by slot), write
// Avance while they work (a percentage, or a record number with Final set to the record
// count), then close it. Writing any slot loads the window when it is not loaded;
// Cerrar unloads it, so the next task finds the defaults again.
//
// Single-threaded: writing Avance repaints the bar at once; each step of a task also
// lets the screen keep up, without taking the user's input (see BloqueoEntradaAvance).
//
// Two forms implement the slots: frmAvanceC (a bar of a left cap, a stretched middle
// piece and a right cap; the one in use) and frmAvanceW (a row of blue blocks).
// Without a QApplication (command-line runs) the forms keep their slots and geometry
// but show nothing.
#pragma once
#include <QPoint>
#include <QString>
#include <QStringList>
#include <vector>

#include "kernel/avance.h"

class QWidget;
class QPainter;
class QLabel;

namespace velmara {

class ProtocoloAvance {
 public:
  virtual ~ProtocoloAvance();

  // Slots. Truth values are -1 and 0.
  void Caption(const QString& texto);  // title bar
  QString Caption() const { return caption_; }
  void Titulo(const QString& texto);  // heading above the bar
  QString Titulo() const { return titulo_; }
  void Center(int valor);  // -1: centre on the screen when it lays itself out
  int Center() const { return center_; }
  void Marcas(int valor);  // tick marks with values under the bar
  int Marcas() const { return marcas_; }
  void Inicio(double valor);
  double Inicio() const { return inicio_; }
  void Final(double valor);
  double Final() const { return final_; }
  void Salto(double valor);
  double Salto() const { return salto_; }
  void Texto3D(int valor);  // tick labels with a white copy over a black shadow
  int Texto3D() const { return texto3D_; }
  // Current value; every change redraws the bar.
  void Avance(double valor);
  double Avance() const { return avance_; }

  // Inner width of the window in pixels: the one asked for, or wider where the caption or
  // the heading would not show whole; while the window is on the screen it never narrows.
  void Ancho(int pixeles);
  int Ancho() const;
  int Alto() const;

  // Modeless, a transient of the window in use; the window manager keeps it above every
  // window of the program whatever the user clicks until it closes, and it never takes the
  // keyboard. Once it returns the window is on the screen, painted.
  void Mostrar();
  void Ocultar();
  void Cerrar();   // unloads it
  void Mover(int x, int y);
  QPoint Posicion() const;

  bool Cargada() const { return cargada_; }
  bool Visible() const;
  bool Dispuesta() const { return dispuesta_; }  // laid out since it was loaded
  QWidget* Ventana() const { return ventana_; }

  // What the last layout drew under the bar: each tick's label and its x.
  struct MarcaEscala {
    QString texto;
    int x = 0;
  };
  const std::vector<MarcaEscala>& MarcasDibujadas() const { return marcasDibujadas_; }

  // Painting hooks of the Qt window (not for tasks).
  virtual void PintarFormulario(QPainter& p);
  virtual void PintarAreaBarra(QPainter&) {}

 protected:
  ProtocoloAvance() = default;

  void Cargar();        // load on the first slot write
  void Disponer();      // layout: position, title, bar area, ticks
  int AltoTitulo() const;
  int AltoTexto() const;  // height of "W" in the window's font
  int AltoBarra() const;  // h of the layout
  int AnchoInterior() const;

  virtual void DisponerBarra() = 0;          // this form's own part of the layout
  virtual void DibujarBarraAvance() = 0;     // redraw for the current Avance
  virtual bool MarcasActivas() const = 0;    // how this form reads Marcas
  virtual void CrearElementos() {}           // child widgets of the form
  virtual void OlvidarElementos() {}         // the window is gone

  void Repintar();
  void AjustarAncho();  // the window's width for the width asked, its caption and its heading

  QWidget* ventana_ = nullptr;
  QLabel* etiquetaTitulo_ = nullptr;
  bool cargada_ = false;
  bool dispuesta_ = false;

 private:
  friend class VentanaAvanceQt;
  void RestablecerRanuras();
  void AntesDeEscribir();

  QString caption_;
  QString titulo_;
  int center_ = 0;
  int marcas_ = 0;
  double inicio_ = 0;
  double final_ = 100;
  double salto_ = 1;
  int texto3D_ = 0;
  double avance_ = 0;
  int ancho_ = 300;       // asked for
  int anchoVentana_ = 0;  // taken
  int alto_ = 0;
  QPoint posicion_;
  std::vector<MarcaEscala> marcasDibujadas_;
  int yMarcas_ = 0;
};

// The bar of three pictures: left cap, middle piece stretched to any width, right cap.
class frmAvanceC : public ProtocoloAvance {
 public:
  static constexpr int AnchoExtremo = 6;  // width of each cap

  int AnchoLibre() const;    // room the middle piece may take
  int AnchoCentral() const { return anchoCentral_; }
  int FinEscala() const { return finEscala_; }
  void PintarAreaBarra(QPainter& p) override;

 protected:
  void DisponerBarra() override;
  void DibujarBarraAvance() override;
  bool MarcasActivas() const override { return Marcas() != 0; }
  void CrearElementos() override;
  void OlvidarElementos() override;

 private:
  int anchoCentral_ = 0;
  int finEscala_ = 0;
  QWidget* areaBarra_ = nullptr;
};

// The bar of blue blocks, 10 pixels wide every 13 pixels.
class frmAvanceW : public ProtocoloAvance {
 public:
  int BloquesQueCaben() const;
  int BloquesDibujados() const { return bloquesPintados_; }
  void PintarFormulario(QPainter& p) override;

 protected:
  void DisponerBarra() override;
  void DibujarBarraAvance() override;
  bool MarcasActivas() const override { return Marcas() == -1; }
  void OlvidarElementos() override;

 private:
  int ultimoK_ = 0;
  int bloquesPintados_ = 0;
};

// The progress window of this process (frmAvanceC unless another form was assigned).
ProtocoloAvance& VentanaAvance();
void AsignarVentanaAvance(ProtocoloAvance& forma);
frmAvanceC& FormularioAvanceC();
frmAvanceW& FormularioAvanceW();

// The standard set-up: centred, no tick marks, 300 pixels wide, the caption, a scale
// of 0 to 100 in steps of 1, Avance 0 and the title; shown modeless and painted at once.
void MostrarVentanaAvance(const QString& caption, const QString& titulo);

// Closes both forms and assigns frmAvanceC again.
void ReiniciarVentanaAvance();

// Makes the progress window the view of the process's progress (AvanceProceso) and the
// hourglass the pointer of PunteroEspera. Idempotent.
void InstalarVentanaAvance();

// For the life of the object the user's clicks, keys and close requests reach no window
// while the task runs, and those made meanwhile are dropped when it ends, not delivered
// to the menus afterwards. Blocks nest; the input comes back when the outermost ends, on
// every path out of its scope. The progress window is no modal window meanwhile: every
// window takes input again as soon as the block ends.
class BloqueoEntradaAvance {
 public:
  BloqueoEntradaAvance();
  ~BloqueoEntradaAvance();
  BloqueoEntradaAvance(const BloqueoEntradaAvance&) = delete;
  BloqueoEntradaAvance& operator=(const BloqueoEntradaAvance&) = delete;
};
bool EntradaBloqueadaPorAvance();

// Brings the screen up to date before a long task: the box or dialog just answered leaves
// it, and every window shown paints again what that one covered, without taking the
// user's input. Setting the progress window up (the process's progress: Mostrar, Preparar)
// does it.
void RefrescarPantalla();

// A long task under the progress window: the window set up (caption, heading, bar at 0)
// over a screen brought up to date, the user's input held back while the task reports its
// steps to the process's progress it is given, and the window closed on every way out.
template <typename Tarea>
decltype(auto) EjecutarConAvance(const QString& caption, const QString& titulo, Tarea&& tarea) {
  BloqueoEntradaAvance bloqueo;
  struct Cierre {
    ~Cierre() { AvanceProceso().Cerrar(); }
  } cierre;
  AvanceProceso().Mostrar(caption, titulo);
  return tarea(AvanceProceso());
}

}  // namespace velmara
