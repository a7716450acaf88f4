// The contract window (code 5, "Contratos"): the record editor over the store's contracts
// with the contract's own rules: the rights locks of each view, a new contract's code in
// Código and Contrato No. with today's date, the five flag boxes, the totals, the save
// with its checks and questions (one transaction with the centres' contracted totals
// and the code changes carried into the payments), annul, delete, the payments' price
// update, the work templates, and a contractor or cost centre created from the card.
#pragma once
#include <array>
#include <memory>

#include "contracts/contratos_reglas.h"
#include "contracts/grabar_contrato.h"
#include "contracts/ventanas/ventana_registro.h"
#include "editor/casillas_estado.h"

class QCheckBox;

namespace velmara {

class LogicaVentanaContratos : public LogicaVentanaRegistro {
 public:
  explicit LogicaVentanaContratos(AperturaVentana apertura = {});

  // The flag boxes: 0 Mano de Obra, 1 Amortizar Auto, 2 Aprobado, 3 Cumplido, 4 Cerrado.
  static constexpr std::array<int, 5> CampoCasilla = {27, 35, 28, 29, 34};
  bool Casilla(int i) const;
  bool CasillaHabilitada(int i) const;
  bool CasillasVisibles() const;
  // A click on box i that set it to `valor` (a click while SuprimirClicks is set does nothing).
  void ClickCasilla(int i, bool valor);
  bool SuprimirClicks = false;

  // The record of a row of the page as the cells hold it, and the cells from a record.
  std::string RegistroDeFila(int fila) const;
  void FilaDesdeRegistro(int fila, const std::string& reg);
  // The row of the current record (the table's current row, else 1).
  int FilaActual() const;

  void CalcularTotalesContrato();
  bool GrabarContratos(bool mostrarMensajes);
  void CrearComponenteContrato();
  void AnularActivarContrato();
  void ActualizarPagos();
  void GrabarPlantillaObra();
  void CargarPlantillaObra();
  bool ElegirPlantillaObra();
  void EliminarContratos();
  // Whether a payment names contract n (0: any of the marked ones); a payment file that
  // cannot be read answers true with *error.
  bool ContratoConPagos(int32_t n, QString* error = nullptr);
  // The payment-reference flag (byte 14013) of contract n (0: of a marked one).
  bool ContratoReferido(int32_t n);
  bool CompactarArchivoContratos(int32_t n);

  // The cell rule of a field of the current record (the editor's check of a cell).
  bool ValidarCelda(int campo, bool mostrarMensajes);
  // The print run of the contract just created, after the save's offer.
  void ImprimirCreado();
  // The print run of the command (rights, save and guard already passed).
  void EjecutarImpresion();

 protected:
  void InstalarGanchos() override;
  bool QuitarRegistro(int32_t n) override { return CompactarArchivoContratos(n); }

 private:
  ContratoEnEdicion EnEdicion(int fila);
  // The page save's hooks: its checks and questions, its transaction, its follow-up.
  bool ValidarGrabacion(bool mostrar);
  ResultadoTransaccion EscribirGrabacion();
  void TrasGrabar(bool mostrar);
  std::vector<ContratoGrabar> pendientes_;
  TablaCambiosCodigo paresPendientes_;
  ResultadoGrabacion resultado_;
  // Retegarantías of each row as it was read (the save keeps a value the user left alone
  // from the file, where payments post it).
  std::vector<std::string> retegarantiasLeidas_;
  bool RetegarantiasSinCambio(int fila, const std::string& reg) const;
};

class Kontratos : public VentanaRegistro {
 public:
  explicit Kontratos(std::unique_ptr<LogicaVentanaContratos> logica, QWidget* padre = nullptr);
  LogicaVentanaContratos& Contratos() { return static_cast<LogicaVentanaContratos&>(Logica()); }
  QCheckBox* Casilla(int i) const { return (*casillas_)[i]; }
  void Actualizar() override;

 private:
  std::unique_ptr<CasillasEstado> casillas_;
};

}  // namespace velmara
