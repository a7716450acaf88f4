// The master-data windows without widgets: each is the editor windows' frame
// (editor/logica_ventana_editor.h) over a member row, plus what only the masters have:
// the exchange with the shared master database (toolbar entry 13, the database pick
// list of column 1), the transformations (Ctrl+Shift+T, "Actualizar Contratos") and the
// code-change cascade of a page save.
//
// Adding a window: write its member row (a function returning a MiembroMaestro, like
// MiembroInsumos in masters/insumos.h) and register it with RegistrarMiembroMaestro.
#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "editor/logica_ventana_editor.h"
#include "masters/base_datos.h"
#include "masters/transformaciones.h"

namespace velmara {

class LogicaMaestro;

// ---- The member table ---------------------------------------------------------------

// The row of one window: the frame's description and the masters' own part.
struct MiembroMaestro : DescripcionVentanaEditor {
  QString TipoCambio;            // kind of code change ("I"); empty: none
  QString LineaCambio1, LineaCambio2, LineaCambio5;
  std::optional<MaestroBaseDatos> BaseDatos;
  bool EnviarEnCreacion = true;
  // Ctrl+Shift+T after a successful save; empty: none.
  std::function<void(LogicaMaestro&)> Transformar;
  std::function<void(LogicaMaestro&)> ActualizarContratos;
};

// ---- What the masters ask of their dialogs beyond the frame's -----------------------

struct ServiciosMaestros {
  PedirOpcionesTransformacion Transformacion;
  PedirRangoDescripcion Rango;
};
ServiciosMaestros& ServiciosVentanasMaestros();
void ReiniciarServiciosMaestros();

// ---- The window ---------------------------------------------------------------------

class LogicaMaestro : public LogicaVentanaEditor {
 public:
  explicit LogicaMaestro(const MiembroMaestro& miembro, AperturaVentana apertura = {});

  const MiembroMaestro& Miembro() const { return m_; }

  void EnviarBaseDatos() override;
  bool OfreceEnviarBaseDatos() const override;
  QString Aviso(const QString& palabra) override;
  ArchivoComando ArchivoDeComandos() override;
  bool TeclaDeVentana(int codigo, int shift) const override;
  // What its save writes beside the page: every file that names a code the page changed,
  // and the header's rebuild mark when a watched field changed (the insumos' initial
  // balances).
  QStringList ArchivosEscritos() const override;

 protected:
  void InstalarGanchos() override;
  bool TeclaCajaPropia(int& codigo, int shift) override;
  void EjecutarVariosPropio(const ComandoVarios& c) override;
  void ListaBaseDatosCerrada(const QString& ruta) override;
  void TraerDeBaseDatos(const std::string& codigo) override;

 private:
  MiembroMaestro m_;
  // The user accepted the "CAMBIO" of the page being saved: its save carries the codes.
  bool cascada_ = false;
};

// The windows of the program: the member row of each window code, shown by
// VerificarAccesoProceso through the registered opener (masters/registro_maestros.h).
void RegistrarMiembroMaestro(MiembroMaestro miembro);
const MiembroMaestro* MiembroDeVentana(int codigo);
// Every registered window's row, by window code.
std::vector<const MiembroMaestro*> MiembrosMaestros();

}  // namespace velmara
