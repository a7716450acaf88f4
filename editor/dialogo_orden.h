// "Jerarquía de Ordenamiento": the names of a listing's columns one under another, put in
// order by dragging one name onto another. It chooses the editor's sort order and
// direction, and, in column configuration, the order of a listing's columns and which of
// them are hidden (right click).
#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

#include "editor/dialogo_comun.h"

class QGroupBox;
class QLabel;
class QRadioButton;

namespace velmara {

struct PeticionOrden {
  QStringList Titulos;          // TitulosColumnasOrden: the caption of column k at k - 1
  std::vector<int> Orden;       // OrdenColumnasListado: the column at each position (NumColumnasOrden)
  std::vector<int> Visible;     // VisibleColumnaListado by position: -1 shown, 0 hidden (configuration)
  bool ModoConfigurarColumnas = false;
};

struct RespuestaOrden {
  int SentidoOrden = 0;      // 1 ascending, 2 descending, 0 cancelled
  std::vector<int> Orden;    // as given when cancelled
  std::vector<int> Visible;  // as given when cancelled or not configuring
};

// One name of the list: its caption, its column and whether it shows as hidden.
struct NombreOrden {
  QString Titulo;
  int Columna = 0;
  bool Oculta = false;
  bool operator==(const NombreOrden&) const = default;
};

std::vector<NombreOrden> CargarNombresOrden(const PeticionOrden& p);
// Dropping name `arrastrado` on name `destino` (0-based): they swap captions, columns and
// colours. A drop on itself or outside the list changes nothing.
void SoltarNombreOrden(std::vector<NombreOrden>& nombres, int arrastrado, int destino);
// Right click in column configuration: hidden becomes shown and shown hidden.
void ClickDerechoNombreOrden(std::vector<NombreOrden>& nombres, int i, bool configurar);
// The answer of Aceptar.
RespuestaOrden AceptarOrden(const PeticionOrden& p, const std::vector<NombreOrden>& nombres, bool ascendente);

// The explanatory text for sort or for column configuration.
QString TextoExplicacionOrden(bool configurar);
// " Ordenar por... " or " Columnas ".
QString TituloMarcoOrden(bool configurar);

// Colours of a name: white with black text, or grey with dark-grey text when hidden;
// yellow while dragged.
QColor FondoNombreOrden(bool oculta);
QColor TextoNombreOrden(bool oculta);
QColor FondoArrastreOrden();

// Where things go, in pixels of the window's inside.
struct DisposicionOrden {
  int ArribaNombre(int p) const { return PrimerNombre + (p - 1) * (AltoNombre + 6); }  // in the frame, p from 1
  int PrimerNombre = 20;
  int AltoNombre = 0;
  int AltoMarco = 0;       // the names' frame
  int ArribaExplicacion = 0;
  int ArribaBotones = 0;
  int AltoBotones = 0;
  int Alto = 0;            // the window
};
inline constexpr int kAltoMinimoOrdenTwips = 4530;
DisposicionOrden CalcularDisposicionOrden(int nombres, int altoNombre, int arribaExplicacion, int altoExplicacion,
                                          int altoBotones);

class frmOrden : public DialogoEditor {
 public:
  explicit frmOrden(const PeticionOrden& p, QWidget* padre = nullptr);
  const RespuestaOrden& Respuesta() const { return respuesta_; }
  const std::vector<NombreOrden>& Nombres() const { return nombres_; }
  QLabel* Etiqueta(int i) const { return etiquetas_[size_t(i)]; }
  QRadioButton* Descendente() const { return descendente_; }
  const DisposicionOrden& Disposicion() const { return disp_; }

  // What the mouse does, for the window and for tests (0-based names).
  void Arrastrar(int i);
  void Soltar(int destino);  // -1: dropped elsewhere
  void ClickDerecho(int i);
  void ClickAceptar();

 protected:
  void AlCancelar() override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Pintar();

  PeticionOrden peticion_;
  RespuestaOrden respuesta_;
  std::vector<NombreOrden> nombres_;
  std::vector<QLabel*> etiquetas_;
  QRadioButton* ascendente_ = nullptr;
  QRadioButton* descendente_ = nullptr;
  DisposicionOrden disp_;
  int arrastrado_ = -1;
};

RespuestaOrden PedirOrden(const PeticionOrden& p, QWidget* padre = nullptr);

}  // namespace velmara
