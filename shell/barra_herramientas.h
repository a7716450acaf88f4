// The main window's toolbar of ten picture buttons and its side panel "Menú Descriptivo"
// with the eight entries of the daily work.
#pragma once
#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <vector>

#include "shell/tiras_imagenes.h"

namespace velmara {

// The toolbar ("Picture1"). Buttons are labels that show one cell of the strip at rest
// and, for a tenth of a second after a click, the same cell of the pressed strip.
class BarraHerramientas : public QWidget {
  Q_OBJECT
 public:
  explicit BarraHerramientas(QWidget* padre = nullptr);

  static constexpr int NumeroBotones = 10;
  // Tooltip of button 1..10.
  static QString TextoBoton(int boton);

  // Loads both strips of the colour-scheme folder and fills the button table.
  void CrearBarraHerramientas(const QString& carpetaEsquema);
  // Places the buttons in three groups (1-3, 4-9, 10) and sets the bar's height.
  void DisponerBarraHerramientas();
  // After a change of colour scheme: new pictures, same positions.
  void RecargarImagenes(const QString& carpetaEsquema);

  // Presses button 0..9 as a click does: pressed face, short wait, normal face, command.
  void PulsarBoton(int indice);

  const std::vector<BotonHerramienta>& BotonesBarra() const { return botones_; }
  QLabel* imgTool(int indice) const { return imagenes_.at(size_t(indice)); }
  const picPick& picPickOff() const { return off_; }
  const picPick& picPickOn() const { return on_; }

 signals:
  // Button 0..9 was clicked; its command runs in the window.
  void Orden(int indice);

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  picPick off_, on_;
  std::vector<BotonHerramienta> botones_;
  std::vector<QLabel*> imagenes_;
};

// The look and contents of the side panel.
struct ConfigPanelDescriptivo {
  int IzquierdaPanel = 0, ArribaPanel = 0, MargenDerechoPanel = 0, MargenInferiorPanel = 0;
  int AnchoIconos = 76, BordePanel = 6;
  QString TituloPanel;
  QString FuenteTituloPanel; int TamanoTituloPanel = 10; bool NegritaTituloPanel = false;
  QString FuenteEntrada; int TamanoEntrada = 10; bool NegritaEntrada = true;
  int SangriaEntrada = 10, ArribaEntradas = 30, AnchoEntrada = 170, AltoEntrada = 20, PasoEntradas = 74;
  QString FuenteDescripcion; int TamanoDescripcion = 10; bool NegritaDescripcion = false;
  QColor ColorRotulo = Qt::black;
  QString FuenteRotulo; int TamanoRotulo = 9; bool NegritaRotulo = false;
  int ArribaIconos = 20;
  QColor ColorMarco = QColor(128, 128, 128);
  int PasoIconos = 80, SeparacionRotulo = 4;
  int NumeroEntradas = 8;
  QStringList TitulosEntradas, DescripcionesEntradas;
};

// The main window's values: titles and descriptions of the eight entries, fonts, sizes.
ConfigPanelDescriptivo ConfiguracionPanelPrincipal(const QString& fuentePantalla);

// The side panel ("picBrowser"). Its drawing is kept as a picture; hovering highlights an
// entry title or frames an icon over that picture.
class PanelDescriptivo : public QWidget {
  Q_OBJECT
 public:
  explicit PanelDescriptivo(QWidget* padre = nullptr);

  void Configurar(const ConfigPanelDescriptivo& c, const QString& archivoIconos);
  void DibujarPanelDescriptivo();

  void ResaltarTituloPanel(int k);
  void ResaltarIconoPanel(int k);
  void RestaurarPanel();

  int TituloResaltado() const { return tituloResaltado_; }
  int IconoEnmarcado() const { return iconoEnmarcado_; }
  bool PanelCargado() const { return cargado_; }
  QLabel* lblBrowser(int k) const { return k < int(titulos_.size()) ? titulos_[size_t(k)] : nullptr; }
  QLabel* txtBrowser(int k) const { return k < int(descripciones_.size()) ? descripciones_[size_t(k)] : nullptr; }
  QLabel* txtTool(int k) const { return k < int(rotulos_.size()) ? rotulos_[size_t(k)] : nullptr; }
  QLabel* imgBrowser(int k) const { return k < int(iconos_.size()) ? iconos_[size_t(k)] : nullptr; }
  const QPixmap& Dibujo() const { return dibujo_; }

 signals:
  void OpcionElegida(int k);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void leaveEvent(QEvent*) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void ColoresTitulo(QLabel* l, bool resaltado);
  void VigilarVentanas();

  ConfigPanelDescriptivo config_;
  picPick clip_;
  QPixmap dibujo_;
  std::vector<QLabel*> titulos_, descripciones_, rotulos_, iconos_;
  int tituloResaltado_ = -1, iconoEnmarcado_ = -1;
  bool cargado_ = false;
  bool vigilando_ = false;
};

}  // namespace velmara
