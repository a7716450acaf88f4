// The main window: menu bar, toolbar, side panel and status line. The start-up builds
// it once; closing it runs the shut-down.
#pragma once
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <functional>
#include <memory>
#include <map>
#include <vector>

namespace velmara {

class BarraHerramientas;
class PanelDescriptivo;

// Shortcut names in the menus as the tooltips write them ("Ctrl+N"), where Qt's own Spanish
// translation would say "Control+N"; it stays ahead of translations installed later.
// Needs the application object; installing twice changes nothing.
void InstalarNombresAtajos();
void QuitarNombresAtajos();

// Commands that later parts of the program plug into menu entries by name.
void RegistrarOrdenMenu(const QString& nombre, std::function<void()> orden);
void QuitarOrdenesMenu();
// Whether the entry does its work, or still only says it is not available.
bool EntradaConstruida(const QString& nombre);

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

  // Each command is one action, shared by the menu, its shortcut, the toolbar and the side
  // panel. Entry by its name ("mnuInsumos", "mnuInformeGrafico(8)", "mnuListArchivos(1)",
  // "opcInventario" for the side panel's inventory ...).
  QAction* Entrada(const QString& nombre) const;
  // True when the entry can be run: it is enabled, and so is every menu above it. (A hidden
  // entry is out of the user's reach already; the program may still run it, as the
  // quick-start assistant does with a blank recent store.)
  bool EntradaDisponible(const QString& nombre) const;
  // Runs an entry's command as its click does; an entry that is not available runs
  // nothing and the answer is false.
  bool EjecutarEntrada(const QString& nombre);
  // An entry's own enabled state; a disabled menu disables every entry under it too.
  void FijarHabilitada(const QString& nombre, bool si);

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

  // Deferred opening: another window asks for a data window ("INSUMOS", "DOCUMENTOS" ...)
  // that opens once the event that asked is over, after the rights test, without a word
  // when refused. Each request opens at most once.
  void SolicitarApertura(const QString& palabra);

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
  void CrearAccionesPropias();
  void AplicarHabilitacion();
  void EjecutarOrden(const QString& nombre);
  void HabilitarPrincipal(bool si);
  void MostrarVersion();
  void MostrarLogUso();

  std::map<QString, QAction*> entradas_;
  std::map<QString, QMenu*> menus_;        // menus and submenus by name
  std::map<QString, QString> padres_;      // entry -> the menu that holds it
  std::map<QString, bool> propias_;        // own enabled state, before the menus above count
  std::vector<QString> ordenEntradas_;     // every menu before the entries it holds
  BarraHerramientas* barra_ = nullptr;
  PanelDescriptivo* panel_ = nullptr;
  QLabel* estado_ = nullptr;
  QString fuentePantalla_;
  // The menu entry running now (its question box may be up): F1 opens its section.
  QString entradaEnCurso_;
};

}  // namespace velmara
