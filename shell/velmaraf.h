// The main window: menu bar, toolbar, side panel and status line. The start-up builds
// it once; closing it runs the shut-down.
#pragma once
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>

namespace velmara {

class BarraHerramientas;
class PanelDescriptivo;

// A hidden label that other windows write a word into ("" first, then the word) so that
// the main window acts on it after they close. Writing the same text again does nothing.
class EtiquetaAviso : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
  void Escribir(const QString& texto);
 signals:
  void Cambio(const QString& texto);
};

// Commands that later parts of the program plug into menu entries by name.
void RegistrarOrdenMenu(const QString& nombre, std::function<void()> orden);
void QuitarOrdenesMenu();

// The splash shown while the program starts, and whether it is done.
struct EstadoPresentacion {
  QPointer<QWidget> Ventana;
  qint64 Inicio = -1;  // when it appeared, on the program's monotonic clock (ms); -1 none
  int PresentacionTerminada = 0;
};
EstadoPresentacion& Presentacion();

class Velmaraf : public QMainWindow {
  Q_OBJECT
 public:
  explicit Velmaraf(QWidget* padre = nullptr);
  ~Velmaraf() override;

  // Menu entry by its name ("mnuInsumos", "mnuInformeGrafico(8)", "mnuListArchivos(1)" ...).
  QAction* Entrada(const QString& nombre) const;
  // Runs an entry's command as a click does (also for entries that are disabled: tests).
  void EjecutarEntrada(const QString& nombre);

  // Enables and disables entries for the current level, rights and linked budget.
  void HabilitarMenus();
  // Caption "VELMARA - " and the work's name; status text of the open store.
  void ActualizarTitulo();
  QString TextoEstadoActual() const;
  // Hides the entries that this version never shows; shows "Informe Especial" when asked.
  void OcultarEntradasFijas(bool edicionEspecial);
  // Fills the recent-stores entries 1..4 (empty texts hide them).
  void MostrarRecientes(const QStringList& rutas);

  // Toolbar and side panel, from the colour-scheme folder and the program folder.
  void CrearBarraHerramientas(const QString& carpetaEsquema);
  void ConfigurarPanelDescriptivo(const QString& fuentePantalla);

  void AbrirOpcionMenu(int opcion);

  EtiquetaAviso* lbl_DDE() const { return dde_; }
  BarraHerramientas* Barra() const { return barra_; }
  PanelDescriptivo* Panel() const { return panel_; }
  QLabel* Panel3D1() const { return estado_; }

  // Shows the window maximised (sized to the screen first, for desktops without a
  // window manager).
  void MostrarMaximizada();

  // The first activation after the splash, also callable by tests.
  void Activar();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void ConstruirMenus();
  void HabilitarPrincipal(bool si);
  void CambioDDE(const QString& palabra);
  void OrdenBarra(int indice);
  void MostrarVersion();
  void MostrarLogUso();

  std::map<QString, QAction*> entradas_;
  BarraHerramientas* barra_ = nullptr;
  PanelDescriptivo* panel_ = nullptr;
  QLabel* estado_ = nullptr;
  EtiquetaAviso* dde_ = nullptr;
  QString fuentePantalla_;
};

}  // namespace velmara
