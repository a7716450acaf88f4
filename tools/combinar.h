// The "Combinar información " dialog: brings the records of a backup archive into the
// open store (the work itself is in tools/combinar_respaldo.h).
#pragma once
#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace velmara {

// The last backup chosen to combine (path without extension).
QString& RutaAlmacenCombinar();

// The menu entry. In a scripted run the opening of the dialog is recorded as a question
// of kind "Combinar" and nothing is shown.
void ClickCombinar();

class Combinar : public QDialog {
  Q_OBJECT
 public:
  explicit Combinar(QWidget* padre = nullptr);
  void ElegirRespaldo();      // ">>"
  void AlternarRecordados();  // "..."
  void TomarDeLista(int fila);
  void MarcarTodos(bool si);  // "&Todos" / "&Ninguno"
  bool Iniciar();             // true when the backup was combined
  QCheckBox* Casilla(int i) const { return check_[i]; }
  QCheckBox* Existentes() const { return existentes_; }
  QString Texto() const;
  void FijarTexto(const QString& t);
  bool ListaVisible() const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Avance(const QString& texto, bool siempre);
  QLabel* etiqueta_ = nullptr;
  QListWidget* lista_ = nullptr;
  QCheckBox* check_[17] = {};
  QCheckBox* existentes_ = nullptr;
  QPushButton* iniciar_ = nullptr;
  qint64 ultimoAvance_ = -1;
};

}  // namespace velmara
