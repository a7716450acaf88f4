// "Búsqueda" and "Buscar y Reemplazar": the text to find (and its replacement) with their
// options. The last search stays with the editor between showings (UltimaBusqueda).
#pragma once
#include <QString>

#include "editor/dialogo_comun.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace velmara {

struct ValoresBusqueda {
  QString TextoDialogoBuscar;   // out: the trimmed text, "" when cancelled
  bool BuscarEnCualquierOrden = false;
  bool BuscarHaciaAtras = false;
  QString TextoReemplazo;
  bool PalabrasCompletas = false;
};
// The search the editors share for the life of the process.
ValoresBusqueda& UltimaBusqueda();
void ReiniciarUltimaBusqueda();

struct PeticionBusca {
  QString Titulo = QStringLiteral("Búsqueda");
  QString Etiqueta = QStringLiteral("Escriba el texto a buscar ");
  int LargoMaximo = 0;        // 0: no limit
  bool MostrarOpciones = true;  // the two check boxes
};
// The code look-up of the editor: "Localizar un Registro", or the window's own words.
PeticionBusca PeticionLocalizarRegistro(const QString& titulo = QStringLiteral("Localizar un Registro"),
                                        const QString& etiqueta = QStringLiteral("Código del Registro"));

class frmBusca : public DialogoEditor {
 public:
  frmBusca(const ValoresBusqueda& v, const PeticionBusca& p = {}, QWidget* padre = nullptr);
  // The values as the window leaves them (TextoDialogoBuscar "" unless accepted).
  const ValoresBusqueda& Valores() const { return valores_; }
  QLineEdit* Caja() const { return texto_; }
  QCheckBox* Modo() const { return modo_; }
  QCheckBox* Atras() const { return atras_; }
  void ClickAceptar();

 protected:
  void AlCancelar() override { valores_.TextoDialogoBuscar.clear(); }

 private:
  ValoresBusqueda valores_;
  QLineEdit* texto_ = nullptr;
  QCheckBox* modo_ = nullptr;
  QCheckBox* atras_ = nullptr;
};

class frmReemplaza : public DialogoEditor {
 public:
  explicit frmReemplaza(const ValoresBusqueda& v, QWidget* padre = nullptr);
  const ValoresBusqueda& Valores() const { return valores_; }
  QLineEdit* Caja() const { return texto_; }
  QLineEdit* CajaReemplazo() const { return reemplazo_; }
  QCheckBox* Palabras() const { return palabras_; }
  void ClickAceptar();

 protected:
  void AlCancelar() override { valores_.TextoDialogoBuscar.clear(); }

 private:
  ValoresBusqueda valores_;
  QLineEdit* texto_ = nullptr;
  QLineEdit* reemplazo_ = nullptr;
  QCheckBox* palabras_ = nullptr;
};

// Show the windows on the values given and return the values they leave.
ValoresBusqueda PedirBusqueda(const ValoresBusqueda& v, const PeticionBusca& p = {}, QWidget* padre = nullptr);
ValoresBusqueda PedirReemplazo(const ValoresBusqueda& v, QWidget* padre = nullptr);

}  // namespace velmara
