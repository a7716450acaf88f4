// "Eliminación de registros" and its recaptioned uses ("Recodificación de registros",
// "Duplicar registros"): two options and, when asked, the first code of a renumbering.
#pragma once
#include <QString>
#include <cstdint>

#include "editor/dialogo_comun.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace velmara {

struct PeticionRango {
  QString Titulo = QStringLiteral("Eliminación de registros");
  QString Opcion1 = QStringLiteral("&Todos los marcados");
  QString Opcion2 = QStringLiteral("&Unicamente el actual");
  int Preseleccion = 2;        // 1 or 2
  bool MostrarCodigo = false;  // the line "Código Inicial: "
  int Digitos = 0;             // most digits the code may have; 0 = as many as 32 bits hold
  bool MostrarDigitos = false; // the label "digitos" beside the code shows Digitos
};

struct RespuestaRango {
  int OpcionRango = 0;          // 1 first option, 2 second, 0 cancelled
  std::int32_t CodigoInicial = 0;  // 0 when blank
};

// The answer of Aceptar: the option chosen and the whole value of the code typed.
RespuestaRango AceptarRango(int opcion, const QString& textoCodigo);
// The most characters the code box takes.
int LargoCodigoRango(int digitos);

class frmRango : public DialogoEditor {
 public:
  explicit frmRango(const PeticionRango& p = {}, QWidget* padre = nullptr);
  const RespuestaRango& Respuesta() const { return respuesta_; }
  QRadioButton* Opcion(int i) const { return i == 1 ? opcion1_ : opcion2_; }
  QLineEdit* CajaCodigo() const { return codigo_; }
  QLabel* EtiquetaDigitos() const { return digitos_; }
  void ClickAceptar();

 protected:
  void AlCancelar() override { respuesta_ = {}; }
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  RespuestaRango respuesta_;
  QRadioButton* opcion1_ = nullptr;
  QRadioButton* opcion2_ = nullptr;
  QLineEdit* codigo_ = nullptr;
  QLabel* digitos_ = nullptr;
};

RespuestaRango PedirRango(const PeticionRango& p = {}, QWidget* padre = nullptr);

}  // namespace velmara
