// The payment window (codes 16 general and 17 labour): the record editor's frame over the
// kind's file with what is particular to payments: the rights that lock fields in each
// view, a new payment's defaults, the check box "Aprobado", the copy of the payment's
// contract and its link, the totals, the checks of each field and of the whole payment,
// the save with its posting, annul, delete and the change to another kind.
#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "contracts/grabar_pago.h"
#include "contracts/pagos_reglas.h"
#include "contracts/ventanas/registro_pagos.h"
#include "contracts/ventanas/ventana_registro.h"
#include "editor/casillas_estado.h"

class QCheckBox;

namespace velmara {

class LogicaVentanaPagos : public LogicaVentanaRegistro {
 public:
  // tipoPago 7 general, 8 labour.
  explicit LogicaVentanaPagos(int tipoPago, AperturaVentana apertura = {});

  // The contract of the payment shown (of the last row read in the table view).
  const ContextoContratoPago& Contexto() const { return contexto_; }
  const TotalesPago& Totales() const { return totales_; }

  // Row r of the page (1-based; the card's record is row 1) as a 14014-byte record: every
  // field from its cell, the row's mark, every other byte a blank.
  std::string RegistroDeFila(int r) const;
  // The row of the current record.
  int FilaActual() const;

  // The link of the current payment to a contract (its pick), after its checks and question.
  void AsociarContratoPago(const std::string& codigo);
  // The amounts of row r, written into "Total Nominal" and "Total Neto".
  void CalcularTotalesPago(int r);
  // The rule of one field of row r: true accepted.
  bool ValidarCampoPago(int r, int campo, bool mostrarMensajes, bool recalcular);
  // The checks of the whole payment of row r, before it is saved.
  bool VerificarPago(int r, bool mostrarMensajes);
  // The save of the rows held: every row checked before any is written, then one transaction.
  bool GrabarPagos(bool mostrarMensajes);
  // "Anular/Activar Documento": the flag of the card's payment, saved with the next save.
  void AnularActivarPago();
  // Ctrl+Shift+Supr: the payment of the card, or the marked or current ones of the table.
  void EliminarPagos();
  // Ctrl+O, M, E, S, J, B: the window of another document (1..6) or payment kind (7, 8).
  void CambiarTipoVentana(int tipo);

  // Ctrl+Shift+K: the history of the payment's contract (that contract alone selected).
  void MostrarHistorialContrato();
  // " Crear Contrato " on "Contrato": a new contract in the contract window, into the field.
  void CrearContratoDesdePago();
  // The contract window, modal, in its creation view; the record of the contract created
  // meanwhile, 0 when none (or the rights refuse).
  int32_t AbrirContratosCreacion(const std::string& codigoPropuesto);

  // "Aprobado" of the current payment and whether the user may change it now.
  bool Aprobado() const;
  bool AprobadoHabilitado() const;
  void MarcarAprobado(bool valor);

 protected:
  void InstalarGanchos() override;
  bool QuitarRegistro(int32_t n) override;

 private:
  static RolesEditorRegistro Roles(LogicaVentanaPagos* v);
  static ComandosVentanaRegistro Comandos(LogicaVentanaPagos* v);
  std::vector<std::string>& Fila(int r);
  const std::vector<std::string>& Fila(int r) const;
  std::string Celda(int r, int campo) const;
  void FijarCelda(int r, int campo, const std::string& texto);
  void FilaDesdeRegistro(int r, const std::string& reg);
  void LeerContexto(int r);
  // The amounts again after a change of row r; the card's panel follows the current row.
  void ActualizarTotales(int r);
  bool Permitido(int derecho) const;
  // The page save's hooks: its checks, its transaction, its follow-up.
  bool ValidarGrabacion(bool mostrar);
  ResultadoTransaccion EscribirGrabacion();
  void TrasGrabar();
  std::vector<PagoGrabar> pendientes_;
  ResultadoGrabacion resultado_;

  ContextoContratoPago contexto_;
  std::string codigoContexto_;
  TotalesPago totales_;
};

class VentanaPagos : public VentanaRegistro {
 public:
  explicit VentanaPagos(std::unique_ptr<LogicaVentanaPagos> logica, QWidget* padre = nullptr);
  LogicaVentanaPagos& Pagos() { return static_cast<LogicaVentanaPagos&>(Logica()); }
  QCheckBox* CasillaAprobado() const { return (*aprobado_)[0]; }
  void Actualizar() override;

 private:
  std::unique_ptr<CasillasEstado> aprobado_;
};

// Opens the payment window of code 16 or 17 (VentanasDatos().TipoPago follows the code).
void AbrirVentanaPagos(int codigo, bool modal);

}  // namespace velmara
