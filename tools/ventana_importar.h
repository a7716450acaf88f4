// "Configuración de campos a importar": the first lines of a text file under the kind's
// headings, where the user moves headings between columns (a click on one, then a click
// on the other), switches columns off and on (any other button) and picks the separator.
#pragma once
#include <QDialog>
#include <string>
#include <vector>

#include "tools/importacion_maestros.h"

class QLabel;
class QRadioButton;
class QScrollBar;
class QFrame;

namespace velmara {

class TablaImportar;

class Importar : public QDialog {
 public:
  // lineas: the file's lines; separador: TAB or "," (anything else is taken as ",").
  Importar(const TipoImportacion& tipo, std::vector<std::string> lineas, char separador, QWidget* padre = nullptr);

  bool ImportacionAceptada() const { return aceptada_; }
  const std::vector<ColumnaImportacion>& MapaColumnas() const { return mapa_; }
  std::vector<ColumnaImportacion>& MapaColumnas() { return mapa_; }
  char SeparadorColumnas() const { return separador_; }
  // The cells shown: row 0 the headings, then the sample.
  const std::vector<std::vector<std::string>>& Celdas() const { return celdas_; }
  int ColumnaMovida() const { return movida_; }  // 0: no move pending
  QScrollBar* Barra() const { return barra_; }
  QWidget* Tabla() const;
  QWidget* Punta() const;

  // The table's actions, by table column (1-based), as the mouse gives them.
  void ClickIzquierdo(int columna, const QPoint& puntero = {});
  void ClickOtro(int columna);
  void ElegirSeparador(char separador);
  void ClickAceptar();
  void MoverPunta(const QPoint& puntero);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void Contar();
  void Muestra();
  void Disponer();
  void CancelarMovimiento();

  const TipoImportacion& tipo_;
  std::vector<std::string> lineas_;
  char separador_;
  std::vector<ColumnaImportacion> mapa_;
  std::vector<std::vector<std::string>> celdas_;
  bool aceptada_ = false;
  int movida_ = 0;
  QLabel* etiqueta_;
  QFrame* marco_;
  TablaImportar* tabla_;
  QScrollBar* barra_;
  QLabel* punta_;
  QWidget* separadores_;
  QRadioButton* tabulacion_;
  QRadioButton* coma_;
  QWidget* aceptar_;
  QWidget* cancelar_;
};

}  // namespace velmara
