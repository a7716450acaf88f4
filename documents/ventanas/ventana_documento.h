// The document window: the editor windows' dialog (editor/ventana_editor.h) over a
// document session, with the status boxes "Aprobada", "Cumplida", "Cerrada" and "Pagada"
// on its canvas, and the openers of the six kinds by their window codes.
#pragma once
#include <memory>

#include "documents/sesion_documento.h"
#include "editor/casillas_estado.h"
#include "editor/ventana_editor.h"

class QCheckBox;

namespace velmara {

class VentanaDocumento : public VentanaEditor {
 public:
  explicit VentanaDocumento(std::unique_ptr<SesionDocumento> sesion, QWidget* padre = nullptr);
  SesionDocumento& Sesion() { return static_cast<SesionDocumento&>(Logica()); }
  QCheckBox* Casilla(int i) const { return (*casillas_)[i]; }  // 0 Aprobada .. 3 Pagada
  void Actualizar() override;

 protected:
  // The canvas's tooltip: the whole path of a cell that shows it cut.
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  std::unique_ptr<CasillasEstado> casillas_;
};

// The options of a kind as the settings give them.
OpcionesDocumento OpcionesDocumentoActuales(int tipo);

// Opens the window of a document window code (10..15); modal returns once it closed.
void AbrirVentanaDocumento(int codigo, bool modal);

// The six document kinds answer their window codes; the print and "Comandos Varios"
// of the window say they are not there yet.
void RegistrarVentanasDocumentos();

}  // namespace velmara
