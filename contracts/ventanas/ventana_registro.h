// The frame of the contract window (code 5) and of the payment window (16 general, 17
// labour) on the shared editor frame: their rows (file, caption, rights area, help,
// "Comandos Varios" of each view), the toolbar as these windows place it, the window's
// keys and the edit box's own, the deletion and print guards, "Editar Componente".
//
// Every button, menu entry and navigation button sends its key to the edit box
// (TeclaCaja), so a command has one road and one set of guards. The commands that belong
// to the windows' own issues (printing, creating a contractor, templates, the contract
// history, another payment kind, annulling, the price update, copying a payment) come in
// as ComandosVentanaRegistro; an empty one does nothing.
#pragma once
#include <functional>
#include <memory>

#include "contracts/ventanas/editor_registro.h"
#include "editor/logica_ventana_editor.h"
#include "editor/renglones_ficha.h"
#include "editor/ventana_editor.h"

class QLabel;

namespace velmara {

class LogicaVentanaRegistro;

struct ComandosVentanaRegistro {
  // Button 7 and Ctrl+P, once the guard passed and the record was saved: the print run.
  std::function<void(LogicaVentanaRegistro&)> Imprimir;
  // Ctrl+Insert and button 17 in the card views: a contractor or cost centre from the
  // contract, a contract from the payment.
  std::function<void(LogicaVentanaRegistro&)> Crear;
  // Contracts: Ctrl+Shift+G and Ctrl+Shift+P, the work templates.
  std::function<void(LogicaVentanaRegistro&)> GrabarPlantilla, CargarPlantilla;
  // Payments: Ctrl+Shift+K in the card views, the contract's history.
  std::function<void(LogicaVentanaRegistro&)> HistorialContrato;
  // Payments: Ctrl+O, M, E, S, J, B, the window of another kind (1, 2, 4, 5, 7, 8).
  std::function<void(LogicaVentanaRegistro&, int tipo)> CambiarTipo;
  // "Anular/Activar Documento"; contracts' "Actualizar Precios Pagos" (after the save);
  // payments' "Copiar un Pago".
  std::function<void(LogicaVentanaRegistro&)> AnularActivar, ActualizarPrecios, CopiarPago;
  // Payments: the contract picked for field 1 or 2 (the payment's link to it); the chart
  // of accounts for field 5.
  std::function<void(LogicaVentanaRegistro&, const std::string& codigo)> AsociarContrato;
  std::function<void(LogicaVentanaRegistro&)> ListaCuentasPuc;
  // The unit value a picked cost centre gives a line (its "Valor U" and record): a labour
  // contract scales it. Empty: the centre's own.
  std::function<std::string(LogicaVentanaRegistro&, const std::string& valor, const std::string& centro)> ValorCentro;
};

class LogicaVentanaRegistro : public LogicaVentanaEditor {
 public:
  // tipoPago: 7 general payments, 8 labour payments; ignored for contracts.
  LogicaVentanaRegistro(FamiliaRegistro familia, int tipoPago, RolesEditorRegistro roles = {},
                        ComandosVentanaRegistro comandos = {}, AperturaVentana apertura = {});

  // The window's layout routine: the editor laid out over its file with the roles.
  void ConfigurarRegistro();
  // Beeps given (a refused save of Ctrl+Up or "Editar Componente").
  int Pitidos = 0;

  FamiliaRegistro Familia() const { return familia_; }
  int TipoPago() const { return tipoPago_; }
  VistaRegistro* Dibujo() const { return dibujo_.get(); }

  void UbicarHerramientas() override;
  void EjecutarHerramienta(int i) override;
  void TeclaVentana(int& codigo, int shift) override;
  void TeclaCaja(int& codigo, int shift) override;
  bool TeclaDeVentana(int codigo, int shift) const override;

  // Ctrl+Down: the payment's "Editar Componente" (card view, after the save; the cost
  // centre of a line, or the contract of field 1); nothing in the contract window.
  void ComandoControlAbajo();
  // Ctrl+Up of the payment window: the save of the card, a beep when it refuses.
  void ComandoControlArriba();

  // Ctrl+Tab: the pick list or the calendar of the current field.
  void AbrirVentanaCampo();
  void ElegirContrato();
  void ElegirProveedor();
  // Stays open: every pick fills one more line.
  void ElegirCentro();
  void ElegirIndirecto();
  void ElegirFrente();
  // An answer of a pick list into return label 1 to 6 (lbl_Ventana).
  void CodigoElegido(int etiqueta, const std::string& pick) override;
  // The lines of another contract (not its quantities; its executed quantities blank) or
  // of another payment (all five fields) into the record on screen, after the question.
  void CopiarContrato(const std::string& codigo);
  void CopiarPago(const std::string& codigo);
  // The payment window's own lists: the payments of its kind for "Copiar un Pago" (their
  // answer goes to CopiarPago) and the chart of accounts for "Cuenta PUC".
  void MostrarListaPagos();
  void MostrarListaCuentasPuc();
  std::string ClavePlantillaElegida;  // the work template picked last (label 6)

  // The window's file as the record commands take it: the family's codes (a contract's
  // nine digits, a payment's kind prefix), the rights of each change, what a duplicate
  // loses, the payments a paste or a duplicate creates applied in the same transaction,
  // a contract recode carried into the payments.
  ArchivoComando ArchivoDeComandos() override;
  bool PermiteCambio(CambioRegistros cambio, bool mostrar = true) const override;
  // The payment kind's code prefix; "" for contracts.
  std::string PrefijoCodigos() const;
  // The record commands as these windows run them: find and replace through what codes
  // stand for, locate by the family's words, cut through the window's removal, and the
  // rights of each; the others go on to `editor`.
  bool ComandoRegistro(ComandoEditor c, int shift, const std::function<bool(ComandoEditor, int)>& editor);

  // The lines of the record on the card, in memory (the save writes them): delete and
  // insert a line, copy, cut and paste one through the window's line clipboard, sort
  // them by their code, and the zero unit values filled from the cost centres. The
  // current line is the one of the current field when it lies in the page shown.
  ComandosRenglones Lineas;
  void PreciosRefrescar();

 protected:
  void EjecutarVariosPropio(const ComandoVarios& c) override;
  // A contract's save carries its centres and the payments a code change reaches; a
  // payment's, its contract. Contracts check the labour share against the linked budget.
  QStringList ArchivosEscritos() const override;
  QString PresupuestoLeido() const override;
  // The card's totals worked out again from its cells and shown, while a save asks its
  // questions (a value typed and saved at once was never checked on leaving its cell).
  void MostrarTotalesFicha();
  // The window's removal of record n (the compaction, which for a payment takes its
  // posting back) with the count and index following the file; true when removed.
  virtual bool QuitarRegistro(int32_t) { return false; }

 private:
  bool Contratos() const { return familia_ == FamiliaRegistro::Contratos; }
  RenglonesFicha Renglones();
  int RenglonActual();
  void RedibujarRenglones();
  GanchosRenglones GanchosLineasRegistro();
  bool duplicandoFicha_ = false;  // Ctrl+Shift+D of the card view is running
  // The save with messages, after the edit box was stored; false when it refused.
  bool Grabar();
  void Imprimir();
  void Pitido();
  void MostrarListaRegistro(ParametrosVentana& p, int etiqueta, PosicionLista* posicion);
  // The deletion guard: true when the user may delete the record on the row.
  bool PuedeEliminar();
  void CortarRegistroVentana();
  void DuplicarUltimo();
  // Fill and case change: a locked column or a user without "Modificar existentes" is refused.
  bool PuedeCambiarColumna();

  FamiliaRegistro familia_;
  int tipoPago_;
  RolesEditorRegistro roles_;
  ComandosVentanaRegistro comandos_;
  std::shared_ptr<VistaRegistro> dibujo_;
};

// The window: the editor frame's widgets over a LogicaVentanaRegistro, with the page
// scroller of the card's lines (its frame at 8, 150 on the canvas, 30 by 410: the upper
// arrow the previous page, the lower the next), shown in the card views only.
class VentanaRegistro : public VentanaEditor {
 public:
  explicit VentanaRegistro(std::unique_ptr<LogicaVentanaRegistro> logica, QWidget* padre = nullptr);
  LogicaVentanaRegistro& LogicaRegistro() { return static_cast<LogicaVentanaRegistro&>(Logica()); }
  QWidget* MarcoDesplazador() const { return marco_; }
  QLabel* FlechaDesplazador(int indice) const { return indice == 0 ? arriba_ : abajo_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void ActualizarDesplazador();

  QWidget* marco_ = nullptr;
  QLabel *arriba_ = nullptr, *abajo_ = nullptr, *etiqueta_ = nullptr;
};

// The window's row: file, caption, lock and rights, help, the entries of "Comandos
// Varios" with the views that offer them.
DescripcionVentanaEditor DescripcionVentanaRegistro(FamiliaRegistro familia, int tipoPago);

}  // namespace velmara
