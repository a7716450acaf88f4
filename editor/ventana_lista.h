// The pick window `Ventana`: a modal list of any fixed-length record file, painted one
// page at a time on a canvas under a strip of five buttons, that hands the chosen code
// back to its caller through the caller's return label. The list itself (paging, texts,
// search, marks, sort, explore) is ModeloVentana (editor/modelo_ventana.h); this window
// paints it, takes keys and mouse, and calls it.
//
//   ParametrosVentana p = ParametrosVentanaPredeterminados();
//   p.RutaVentana = ...; ... p.EtiquetaRetornoVentana = [&](const QString& s) { ... };
//   ResultadoVentana r = MostrarVentana(p);
#pragma once
#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/dialogo_busca.h"
#include "kernel/puerta.h"
#include "editor/dialogo_criterio.h"
#include "editor/dialogo_orden.h"
#include "editor/modelo_ventana.h"
#include "platform/aspecto.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QScrollBar;

class QFontMetricsF;

namespace velmara {

// The dialogs and services the pick windows call. The program's own are used unless a
// test replaces them.
struct ServiciosVentanaLista {
  // F1 and the Ayuda button.
  std::function<void(int tema)> MostrarAyuda;
  // The find dialog (frmBusca): the text and options it leaves, TextoDialogoBuscar ""
  // when cancelled.
  std::function<ValoresBusqueda(const ValoresBusqueda& v, QWidget* ventana)> PedirBusqueda;
  // The marking dialog (frmMarca): the chosen command 1..9, 0 when cancelled.
  std::function<int(QWidget* ventana)> PedirComandoMarca;
  // The criterion dialog (frmCriterio) over the window's columns (CopiarColumnasAEditor).
  std::function<RespuestaCriterio(const PeticionCriterio& p, QWidget* ventana)> PedirCriterios;
  // The order dialog (frmOrden) over the window's columns: the direction (0 cancelled)
  // and the column order the user arranged.
  std::function<RespuestaOrden(const PeticionOrden& p, QWidget* ventana)> PedirOrden;
  // The explore file dialog: the chosen file, "" when cancelled.
  std::function<QString(QWidget* ventana, const ParametrosVentana& p)> ElegirArchivoExplorar;
};
ServiciosVentanaLista& ServiciosVentanas();
void ReiniciarServiciosVentanas();

// The window's columns as the criterion dialog of the editor takes them: the first
// caption row, no hidden column, the criteria kept from the last marking.
PeticionCriterio CopiarColumnasAEditor(const ParametrosVentana& p);
// The sort dialog's offer: every caption row of each column, the identity order, sort mode.
PeticionOrden ColumnasOrdenVentana(const ParametrosVentana& p);

// The five buttons of the strip, in order.
enum BotonVentana { BotonBuscar = 0, BotonMarcar, BotonOrdenar, BotonExplorar, BotonAyuda };
QString TextoBotonVentana(int boton);  // " Buscar [F3] " ...
// The width of the widest figure of n characters in the font: n of its widest digit (a
// sign or a point is narrower).
int AnchoCifras(const QFontMetricsF& fm, int caracteres);

class LienzoVentana;
class BarraVentana;

class Ventana : public QDialog {
  Q_OBJECT
 public:
  static constexpr int AltoBarraVentana = 32;

  explicit Ventana(ParametrosVentana p, QWidget* padre = nullptr);
  ~Ventana() override;

  ModeloVentana& Modelo() { return modelo_; }
  ResultadoVentana Resultado() const;

  // Parts, for tests.
  LienzoVentana* Lienzo() const { return lienzo_; }
  QScrollBar* Barra() const { return vtVScroll_; }
  QLineEdit* CajaBusqueda() const { return text1_; }
  QCheckBox* Casilla() const { return check1_; }
  QLabel* Boton(int i) const { return imgTool_[size_t(i)]; }
  const std::array<BotonHerramienta, 5>& BotonesVentana() const { return botones_; }

  // The key handler (codes and modifiers of Qt); true when the key was taken.
  bool TeclaVentana(int tecla, Qt::KeyboardModifiers mods, const QString& texto);
  // Commands.
  void ElegirActual(bool dobleClic);
  void BuscarSiguienteVentana(bool repetir, const QString& inicial = QString());
  void MostrarDialogoMarcar();
  void AplicarMarca(int comando);
  void OrdenarArchivo();
  void ExplorarArchivo();
  void MostrarInfo();
  void ClickBoton(int i);
  // A command of the list behind the gate (kernel/puerta.h, "Lista|<boton>").
  OrdenEnCurso OrdenLista(const QString& boton);
  void ClickCasilla();
  void CambioCajaBusqueda(const QString& texto);

  // After every change of page or cursor: the rows, the bar, the scroll bar (and the
  // detail of the twin window).
  virtual void RedibujarVentana(bool detalle = true);
  // After a column was dragged: laid out, framed and drawn again.
  virtual void CambioColumnas();
  // Whether the rows compute the "@" columns (the twin window shows their fields).
  virtual bool CalculaColumnas() const { return true; }

 protected:
  // The layout: geometry, canvas, scroll bar, window size and place.
  virtual void DisponerVentana();
  // Widens the last column so that the list is as wide as its caption needs.
  void EnsancharParaTitulo();
  // The width of the list the window shows (all of it, or the screen's width when its
  // columns are wider), and where the list ends below.
  int AnchoVisibleLista() const;
  int AbajoLista() const;
  void done(int r) override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void showEvent(QShowEvent* e) override;

  ModeloVentana modelo_;
  // The widths as the list opened (in pixels), and those to keep for a column the user left
  // as it opened: without the room its figures took at this size of the letter.
  std::vector<int> anchosAbiertos_, anchosAGuardar_;
  bool cargando_ = true;
  QWidget* picBarra_ = nullptr;
  LienzoVentana* lienzo_ = nullptr;
  QScrollArea* areaLista_ = nullptr;
  QScrollBar* vtVScroll_ = nullptr;
  QCheckBox* check1_ = nullptr;
  QLineEdit* text1_ = nullptr;
  std::array<QLabel*, 5> imgTool_{};
  std::array<BotonHerramienta, 5> botones_{};
  QPixmap normal_[5], pulsado_[5];
  int altoSinDetalle_ = 0;

  friend class LienzoVentana;

 private:
  void CargarBotones();
  void UbicarCajaBusqueda();
  void MostrarCajaBusqueda(const QString& texto);
  void IrARegistro(int n);
  void CambioBarra(int valor);
};

// Shows the window modally and gives back what the caller reads afterwards.
ResultadoVentana MostrarVentana(const ParametrosVentana& p, QWidget* padre = nullptr);

// The list canvas: the frame kept as its background picture, the rows, the XOR bar, the
// row clicks and the column drag.
class LienzoVentana : public QWidget {
  Q_OBJECT
 public:
  LienzoVentana(Ventana* ventana, ModeloVentana* modelo);

  // Draws the frame (caption band, lines, captions) into the background picture.
  void DibujarMarcoVentana();
  // The canvas as it shows now (background, rows, bar), as an image.
  QImage Imagen() const;
  bool Arrastrando() const { return columnaArrastre_ > 0; }
  QFont FuenteRenglones(bool negrita) const;
  QFont FuenteTitulos() const;
  // Writes the page's rows on a painter over the frame (the canvas draws them on its
  // picture; a test may record what they write).
  void DibujarRenglonesVentana(QPainter& p) const;
  // The whole text of the row's cell at a point of the canvas where it shows cut (ending in
  // "…"), as its tooltip tells it; empty elsewhere.
  QString TextoEnteroEn(const QPoint& punto) const;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void DibujarCursorVentana(QPainter& p) const;

  Ventana* ventana_;
  ModeloVentana* modelo_;
  QImage fondo_;
  int columnaArrastre_ = 0;
  int xArrastre_ = 0;
  int xGuia_ = -1;
};

}  // namespace velmara
