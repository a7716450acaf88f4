// The synchronisation dialogs: "Crear Archivo de Sincronización" packs chosen files of
// the open store into <folder>/<store name>.SYN; "Usar Archivo de Sincronización" unpacks
// such a file into the folder of a store to update, replacing its files (the packing is
// in tools/sincronizacion_paquete.h).
#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace velmara {

// The last folder of either dialog and the last chosen .SYN file (without extension).
struct EstadoSincronizacion {
  QString CarpetaSincronizacion;
  QString ArchivoSincronizacion;
};
EstadoSincronizacion& Sincronizacion();
void ReiniciarSincronizacion();

// F1 in either dialog, with its help topic (the shell sets it).
std::function<void(int tema)>& AyudaSincronizacion();

// The menu entries. In a scripted run the opening of a dialog is recorded as a question
// of kind "SincroCrear" / "SincroUsar" and nothing is shown.
void ClickSincronizacionCrear();
void ClickSincronizacionUsar();

class SincroCrear : public QDialog {
  Q_OBJECT
 public:
  explicit SincroCrear(QWidget* padre = nullptr);
  void ElegirCarpetaDestino();  // ">>"
  void MarcarTodos(bool si);    // "&Todos" / "&Ninguno"
  int Aceptar();                // the packer's result; 0 when refused before packing
  QCheckBox* Casilla(int i) const { return check_[i]; }
  QString Carpeta() const;
  bool AceptarHabilitado() const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QLabel* etiqueta_[2] = {};
  QCheckBox* check_[16] = {};
  QPushButton* aceptar_ = nullptr;
};

class SincroUsar : public QDialog {
  Q_OBJECT
 public:
  explicit SincroUsar(QWidget* padre = nullptr);
  void ElegirArchivoSincronizacion();  // ">>" (0)
  void ElegirCarpetaAlmacen();         // ">>" (1)
  int Aceptar();                       // the unpacker's result; 0 when refused before it
  QString Archivo() const;
  QString Carpeta() const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QLabel* etiqueta_[2] = {};
  QPushButton* aceptar_ = nullptr;
};

}  // namespace velmara
