// The backup dialog ("Backup (Copia de Seguridad)") and the restore dialog ("Restaurar
// copia de seguridad"): one window class for both. It shows the store (or backup) and the
// folder, offers the remembered entries in a pop-up list, and hands the two texts to
// IniciarCopiaSeguridad / RestaurarCopiaSeguridad, which do the work.
#pragma once
#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace velmara {

enum class ModoVentanaRespaldo { Backup, Restaurar };

// Opens the dialog modally (the menu entries). In a scripted run the opening is recorded
// as a question of kind "VentanaRespaldo" and nothing is shown.
void MostrarVentanaRespaldo(ModoVentanaRespaldo modo);

class VentanaRespaldo : public QDialog {
  Q_OBJECT
 public:
  explicit VentanaRespaldo(ModoVentanaRespaldo modo, QWidget* padre = nullptr);

  // The commands, callable without clicks.
  void ElegirOrigen();                 // ">>" of the store (backup) or archive (restore)
  void ElegirDestino();                // ">>" of the folder
  void AlternarRecordados(int cual);   // "..." 0: stores/backups, 1: folders
  void TomarDeLista(int fila);         // a choice from the pop-up list
  bool AbrirCarpetaDestino();          // backup only; false, after telling why, when not opened
  bool Iniciar();

  QString TextoOrigen() const;
  QString TextoDestino() const;
  bool ListaVisible() const;
  QStringList EntradasLista() const;
  bool Ocupado() const;  // "Comprimiendo..." / "Extrayendo..." shown

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void OcultarLista();
  void MarcarOcupado(bool si);
  QString ArchivoRecordados(int cual) const;

  ModoVentanaRespaldo modo_;
  QLabel* etiqueta_[2] = {nullptr, nullptr};
  QLabel* aviso_ = nullptr;
  QListWidget* lista_ = nullptr;
  QPushButton* iniciar_ = nullptr;
  QStringList recordados_[2];
  int listaSirve_ = -1;
};

}  // namespace velmara
