// The budget imports of the main menu (Archivo > Importar > Zelto) and the add-or-replace
// question every master-data import asks first.
#pragma once
#include <QDialog>
#include <QString>
#include <initializer_list>

class QRadioButton;

namespace velmara {

// What the mode dialog says; every import shows it with these texts unless it gives its own.
struct TextosImpoModo {
  QString Caption = QStringLiteral("Importación: archivo de texto");
  QString Marco = QStringLiteral(" Qué desea hacer? ");
  QString Agregar = QStringLiteral("Agregar a la información existente, los datos extraídos del archivo de importación.");
  QString Borrar = QStringLiteral("Borrar la información existente y crear nueva información a partir de los datos "
                                  "que contiene el archivo de importación.");
  QString Nota = QStringLiteral("IMPORTANTE: El archivo de importación debe ser un archivo plano con extensión TXT, "
                                "delimitado por tabulaciones o comas.");
};

// The mode dialog: add to the existing records or replace them.
class ImpoModo : public QDialog {
 public:
  explicit ImpoModo(QWidget* padre = nullptr, const TextosImpoModo& textos = {});
  // 1 add, 2 replace, 0 cancelled or closed.
  int Modo() const { return modo_; }
  void ClickAceptar();

 private:
  QRadioButton* agregar_;
  QRadioButton* borrar_;
  int modo_ = 0;
};

// Shows ImpoModo over the active window and puts its answer into ModoImportacion.
// Scripted runs take the mode as the answer to the question of class "ImpoModo".
int PreguntarModoImportacion(const TextosImpoModo& textos = {});

// Whether this user may import into the master areas given (an area 0 limits nothing, and
// the administrator is never limited): "Acceso general" of each first, refused as the
// area's window entry refuses it, then "Crear nuevos", and in replace mode (2) "Eliminar".
// When not, the master windows' words are shown, titled `titulo`, and the import stops there,
// before anything else is asked or any file touched.
bool PermiteImportarMaestros(std::initializer_list<int> areas, int modo, const QString& titulo);

// The mode asked (PreguntarModoImportacion), and allowed in the areas given
// (PermiteImportarMaestros); 0 when the user cancelled or may not import in that mode.
int PreguntarModoPermitido(std::initializer_list<int> areas, const QString& titulo);

// "&Presupuesto", "&Recursos Básicos" and "&Items" of Archivo > Importar > Zelto.
void ClickImportarPresupuesto();
void ClickImportarRecursos();
void ClickImportarItems();

}  // namespace velmara
