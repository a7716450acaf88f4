// "Listado de ...": the listing window that every master, document, contract and payment
// editor opens modally from its listing command. It follows the report-window pattern
// (strip "toolsL", find, font, help, Esc) and fills its grid itself from a private copy
// of the editor's file, with the columns the user ordered and hid (COLDAT<n>.DAT), a
// sort on any hierarchy of fields and an optional period on a date field.
#pragma once
#include "reporting/listado_personalizado.h"
#include "reporting/ventana_informe.h"

namespace velmara {

class Listados : public VentanaInforme {
  Q_OBJECT
 public:
  explicit Listados(PeticionListado p, QWidget* padre = nullptr);

  // Form_Load: copy of the file, the editor's column order kept, columns read, listing.
  void CargarListado();

  void ConstruirListado() { Listar(); }
  void CambiarPeriodo();
  void OrdenarListado(bool empezarConColumnaActual);
  void ConfigurarColumnasListado();
  void ImprimirListado();

  int NumeroColumnas() const { return p_.NumColumnas; }
  const PeticionListado& Peticion() const { return p_; }

 protected:
  bool TeclaPropia(QKeyEvent* e) override;
  void ClickGrilla() override;
  void DobleClickDatos() override;
  void TrasListar() override;

 private:
  // With no record listed the grid's one empty row stays hidden: only the header shows.
  void OcultarFilaVacia();
  DefinicionInforme Definir();
  bool Llenar();
  void Descargar();
  QStringList TitulosCampos() const;

  PeticionListado p_;
  std::vector<int> ordenEditor_, visibleEditor_;
  bool sinFilas_ = false;
};

// Shows the listing modally; returns when it is closed.
void MostrarListado(const PeticionListado& p);

}  // namespace velmara
