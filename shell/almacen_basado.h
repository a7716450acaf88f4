// Two commands that work with whole files of other stores: a new untitled store filled
// with the general data and master files of an existing one ("Nuevo Basado en..."), and
// the recovery of stores whose header file (".CAO") was lost ("Recuperar Almacenes").
#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace velmara {

inline constexpr int NumeroOpcionesBasado = 8;

struct EstadoBasado {
  QString AlmacenBase;
  // 1..8 (index 0 unused): 1 general data, 2 insumos, 3 employees, 4 suppliers, 5 cost
  // centres, 6 entry accounts, 7 exit accounts, 8 quotations; 1 ticked, 0 clear.
  std::array<int, NumeroOpcionesBasado + 1> OpcionesBasado{};
  QString CarpetaRecuperacion;  // kept for the rest of the run
};
EstadoBasado& Basado();
void ReiniciarBasado();

// The extension each option copies (".CAO", ".ISU" ...), 1..8.
QString ExtensionOpcionBasado(int opcion);

// ---- "Nuevo Almacén Basado en ..." ---------------------------------------------------------
// The window's "&Aceptar" on the base path typed and the eight boxes: true (and the
// result set) when accepted; otherwise the warning was shown.
bool AceptarBasar(const QString& texto, const std::array<bool, NumeroOpcionesBasado>& casillas);
// Fills the prepared untitled store from AlmacenBase with the chosen options.
void LlenarAlmacenBasado();
void ClickNuevoBasado();

class VentanaBasar : public QDialog {
 public:
  explicit VentanaBasar(QWidget* padre = nullptr);
  QLineEdit* Text1() const { return text1_; }
  QCheckBox* Check1(int i) const { return casillas_[size_t(i)]; }
  void ClickVentana();
  void ClickCasilla(int i);
  void ClickAceptar();

 private:
  QLineEdit* text1_;
  std::array<QCheckBox*, NumeroOpcionesBasado> casillas_{};
};

// ---- "Recuperar Almacenes" -----------------------------------------------------------------
// Names (sorted, without regard to case) of the stores of the folder that have other
// store files but no ".CAO"; untitled stores' files ("~~TMP...") are left out.
QStringList ExplorarAlmacenesSinCabecera(const QString& carpeta);
// Writes a new header with default general data and the dated recovery note. The open
// store's header values stay as they were. False when the header exists already or
// could not be written (the user has been told).
bool RecuperarCabecera(const QString& carpeta, const QString& nombre);
void ClickRecuperarProyectos();

class VentanaRecupera : public QDialog {
 public:
  explicit VentanaRecupera(QWidget* padre = nullptr);
  QListWidget* List1() const { return lista_; }
  QLabel* Label1() const { return etiqueta_; }
  void ClickVentana();
  void ClickExplorar();
  void ClickRecuperar();

 private:
  QLabel* etiqueta_;
  QListWidget* lista_;
};

// Tests only: called in place of the modal showing while answers are scripted.
struct ServiciosBasado {
  std::function<void(VentanaBasar&)> GuionBasar;
  std::function<void(VentanaRecupera&)> GuionRecupera;
};
ServiciosBasado& ServiciosAlmacenBasado();

}  // namespace velmara
