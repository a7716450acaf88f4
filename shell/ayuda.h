// The help menu and the windows around it: the quick-start assistant offered after the
// start-up, the product window (splash and "Acerca de"), the tips window, the help file,
// tutor and quick guide, the web and mail entries, and the "Exportación Directa (DDE)"
// option kept in EXPORDDE.DAT. Handing a document to the desktop and the help file, tutor
// and quick guide are platform's (platform/documentos_escritorio.h).
#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <array>
#include <functional>

#include "kernel/programa.h"
#include "platform/documentos_escritorio.h"  // documents, help file, tutor, quick guide
#include "shell/tiras_imagenes.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace velmara {

// ---- Web and mail ------------------------------------------------------------------------
// Built in when PROGRAMA.DAT gives none (the web page: kernel/programa.h).
extern const QString kCorreoFabricante;
// The mail link: "mailto:" the address, subject "Usuario " and the program's name, body
// "Texto del mensaje", each part encoded; an invalid URL when the address is not one
// plain address.
QUrl EnlaceCorreo(const QString& correo, const QString& nombrePrograma);
// The menu entries; false when nothing was opened (the user is told). The web page is
// opened only as an http address with a host (kernel/ventanas_datos.h).
bool ClickWeb();
bool ClickMail();

// ---- "Exportación Directa (DDE)" -----------------------------------------------------------
// Inverts the option, keeps it in Programa().ExportacionDirecta and rewrites EXPORDDE.DAT
// (-1 or 0 on one line). Returns the new value.
int AlternarExportacionDirecta();
QString RutaExportacionDirecta();

// ---- Quick start -------------------------------------------------------------------------
struct ValoresAsistente {
  QString TituloAsistente;
  QString ImagenEncabezadoAsistente;
  int AnchoAsistente = 0;
  int AltoAsistente = 0;
  int NumeroOpcionesAsistente = 0;
  QString IconosAsistenteNormal;
  QString IconosAsistenteResaltado;
  int PasoIconosAsistente = 0;
  int SeparacionIconosAsistente = 0;
  std::array<BotonHerramienta, 5> OpcionesAsistente{};
  std::array<QString, 5> DescripcionesAsistente{};
  int OpcionAsistente = 0;   // 1..5, 0 none
  int RecienteAsistente = 0; // 1..n, 0 none
};
ValoresAsistente& Asistente();
void IniciarQuikStart();
// "Versión: " text of the assistant's footer.
extern const QString kVersionPrograma;

// The commands the assistant runs (the store commands plug in here; defaults are the
// main window's entries).
struct OrdenesAsistente {
  std::function<void()> Nuevo, Abrir, NuevoBasado, Guia, Tutor;
  std::function<void(int)> Reciente;
};
OrdenesAsistente& OrdenesDelAsistente();

// Shows the assistant and runs what was chosen.
void AsistenteInicio();
// What the assistant runs for the values left by the window.
void EjecutarEleccionAsistente();

class QuickStart : public QDialog {
 public:
  explicit QuickStart(QWidget* padre = nullptr);
  void Inicializar_QuickStart();
  // Clicks and keys, as the mouse and keyboard give them.
  void ClickOpcion(int i);   // 0..4
  void ClickReciente(int i); // 0..n-1
  void Tecla(int tecla, const QString& texto);
  QCheckBox* Check1() const { return check1_; }
  QLabel* LblReciente(int i) const;
  int CantidadEtiquetasRecientes() const { return int(recientes_.size()); }
  QLabel* LblOpcion(int i) const { return opciones_[size_t(i)]; }
  QLabel* ImgTool(int i) const { return iconos_[size_t(i)]; }
  // Highlight of the element under the mouse: kind 0 icon, 1 caption, 2 recent, -1 none
  // (every kind back to normal); index -1 takes the kind's highlight away.
  void Resaltar(int clase, int indice);
  // The highlighted element of a kind, -1 for none.
  int Resaltado(int clase) const { return resaltado_[clase]; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  void Dibujar();
  picPick picPickOff_, picPickOn_;
  std::array<QLabel*, 5> iconos_{};
  std::array<QLabel*, 5> opciones_{};
  std::vector<QLabel*> recientes_;
  std::vector<int> numeroReciente_;  // entry number of each label
  QCheckBox* check1_ = nullptr;
  QLabel* fondo_ = nullptr;
  int resaltado_[3] = {-1, -1, -1};
  bool cargando_ = false;
};

// ---- About ---------------------------------------------------------------------------------
// The two lines printed on the product picture: the system the program runs on with its
// version ("Linux 6.12") and " [EXE: " date "]", and the program folder.
QStringList TextosAcercaDe();

class About : public QDialog {
 public:
  // splash: shown without "&Cerrar" while the start-up runs.
  explicit About(bool splash, QWidget* padre = nullptr);
  QPushButton* Cerrar() const { return cerrar_; }
  // The program folder as the picture shows it: whole where it fits before the edge (or
  // "&Cerrar"), else shortened in the middle, and where it goes.
  QString CarpetaMostrada() const;
  QRect LugarCarpeta() const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  static constexpr int kIzquierdaTextos = 330, kArribaTextos = 228;
  QFont FuenteTextos() const;
  QPushButton* cerrar_ = nullptr;
  QPixmap imagen_;
};
// The start-up's splash (not modal, above other windows); deletes itself when closed.
QWidget* CrearPresentacionAbout();
void MostrarAcercaDe();

// ---- Tips ----------------------------------------------------------------------------------
// Picks the tip to show: with none, 0; with one, 1; else a random one other than the last.
int ElegirPista(int numeroPistas, int ultima);

class Pistas : public QDialog {
 public:
  explicit Pistas(QWidget* padre = nullptr);
  void MostrarPistaAzar();
  QString Titulo() const;
  QString Texto() const;
  int PistaMostrada() const { return ultima_; }
  QPushButton* Siguiente() const { return siguiente_; }
  QCheckBox* Casilla() const { return check_; }

 private:
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QPushButton* siguiente_ = nullptr;
  QCheckBox* check_ = nullptr;
  int ultima_ = 0;
  bool cargando_ = false;
};
void MostrarPistas();

// Tests: forgets the assistant's values and the last tip.
void ReiniciarAyuda();

}  // namespace velmara
