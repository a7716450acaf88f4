// The history windows: one frame over the report window (VentanaInforme), each window
// a record of data (DatosHistorial) and, for what is truly its own, a small class.
//
// The frame adds to the report window what every history has: the period of its kind,
// shown under "Ordenar por..." and changed with the period tool (Ctrl+I), which writes
// the store header, builds the work file again and lists it; the choose tool (Ctrl+Tab),
// the pick list of the history's master file where the user marks records, which
// rebuilds only when a mark changed; the two rows of tools; the print titles with the
// period and HISTORIAL.TXT as export; and the way back to whoever opened it (the main
// window, or the report window that drilled down into it).
#pragma once
#include <QPointer>
#include <vector>

#include "editor/listas_estandar.h"
#include "reporting/menus_informes.h"
#include "histories/historial_maestro.h"
#include "reporting/ventana_informe.h"

class QCheckBox;
class QLabel;

namespace velmara {

struct DatosHistorial {
  QString Nombre;  // "Hinsumos"
  int EntradaTitulo = 0;  // its entry of TitulosInformes, and the title when that is empty
  const char* TituloPredeterminado = "";
  int Tipo = 0;  // the history kind (TipoHistorial)
  QString Tira;  // "tools5": tools5f.bmp and tools5o.bmp
  std::vector<QString> TooltipsOrden;  // the sort tools, mode PrimerModo first
  int PrimerModo = 0, ModoInicial = 0;
  std::vector<int> Modos;  // the sort tools' modes when they do not follow PrimerModo one by one
  QString TooltipElegir;
  int AnchoMinimo = 570, ContextoAyuda = 0, AltoFranja = 74;
  // The pick list of the choose tool (marks at the kind's mark byte) and where it was left.
  ListaEstandar Lista = ListaEstandar::Insumos;
  int NumeroVentanaLista = 0;
  PosicionLista ValoresMenusInformes::*Posicion = nullptr;
  // What the window's list has of its own (its title, widths), applied to the catalogue's.
  std::function<void(ListaColumnaEditor&)> AjustarLista;
  // The tools: the first of the second row (the ones before it on the first row, the
  // period tool set off by one more tool's width) and each tool's step minus 4.
  int PrimeroSegundaFila = 5;
  int AnchoHerramienta = 63;
  int IzquierdaHerramientas = 140;
  // The history's builder; none: the master-record histories' builder of its kind.
  std::function<ResultadoHistorial(bool todasFechas, Progreso* avance)> Generar;
  // Back to the report window that opened it (Hcentros); otherwise always to the main window.
  bool VuelveAlInforme = false;
  QString Exportacion = QStringLiteral("HISTORIAL");  // the default export file, no extension
};

class VentanaHistorial : public VentanaInforme {
  Q_OBJECT
 public:
  explicit VentanaHistorial(DatosHistorial datos, QWidget* padre = nullptr);

  // Form_Load: the period shown and offered, the strip, the listing in the opening mode.
  void CargarHistorial();
  // The period tool: on Aceptar the header is written, the work file built again and listed.
  void CambiarPeriodo();
  // The choose tool: the pick list over the master file; a changed mark rebuilds and lists.
  virtual void ElegirRegistros();
  // The report window the history goes back to (none: the main window).
  void FijarOrigen(QWidget* origen) { origen_ = origen; }

  QLabel* lblPeriodo() { return Rotulo(QStringLiteral("lblPeriodo")); }
  const DatosHistorial& Datos() const { return datos_; }
  QString Titulo() const;
  QString TextoPeriodo() const;
  // Times the work file was built by the window's tools.
  int VecesReconstruido() const { return reconstrucciones_; }
  // The period tool, after the sort tools; the choose tool follows it.
  int BotonPeriodo() const { return int(datos_.TooltipsOrden.size()) + 1; }

 protected:
  // The window's own steps after its work file was built again (before it is listed).
  virtual void TrasReconstruir() {}
  bool TeclaPropia(QKeyEvent* e) override;
  void DisponerControles() override;
  // The controls of the strip placed beside a tool: 12 pixels right of it, the top half
  // the box's height below the tool's.
  ControlFranja CasillaJuntoA(const QString& nombre, const QString& texto, int boton) const;
  bool HayFrentes() const;
  // Runs the history's builder over the period; false (and told) when it failed.
  bool Reconstruir();
  // Gives the opener back: the main window, or the report window that drilled down.
  virtual void Volver();

  DatosHistorial datos_;
  QPointer<QWidget> origen_;
  int reconstrucciones_ = 0;
};

// "Historial de Insumos": modes 9 (by date, with the running balance), 10 and 11.
class Hinsumos : public VentanaHistorial {
  Q_OBJECT
 public:
  explicit Hinsumos(QWidget* padre = nullptr);
  QCheckBox* chkFrentes() { return Casilla(QStringLiteral("chkFrentes")); }
  QCheckBox* chkSoloEyS() { return Casilla(QStringLiteral("chkSoloEyS")); }

 protected:
  void TrasReconstruir() override;

 private:
  void AbrirDocumentoRenglon();
  bool Marcar();
  int frentes_ = 0, soloEyS_ = 0;  // both start unchecked at every opening
};

// "Historial de Centros": modes 6, 7 (at opening) and 8, totals per centre.
class Hcentros : public VentanaHistorial {
  Q_OBJECT
 public:
  explicit Hcentros(QWidget* padre = nullptr);
  QCheckBox* chkFrentes() { return Casilla(QStringLiteral("chkFrentes")); }

 private:
  void AbrirDocumentoRenglon();
};

// "Historial de Empleados": modes 55 (at opening), 56 and 57, quantities only.
class Hempleados : public VentanaHistorial {
  Q_OBJECT
 public:
  explicit Hempleados(QWidget* padre = nullptr);
  QCheckBox* chkFrentes() { return Casilla(QStringLiteral("chkFrentes")); }
};

// "Historial de Proveedores": modes 12 (at opening), 13 and 14 (subtotals by kind).
class Hproveedores : public VentanaHistorial {
  Q_OBJECT
 public:
  explicit Hproveedores(QWidget* padre = nullptr);
};

// "Historial de Traslados/Ingresos": modes 60 (at opening), 61 and 62.
class Htraslados : public VentanaHistorial {
  Q_OBJECT
 public:
  explicit Htraslados(QWidget* padre = nullptr);
};

// "Historial de Pagos": general (TipoPago 7) or labour (8) payments, modes 4 (at
// opening), 5 and 66.
class Hpagos : public VentanaHistorial {
  Q_OBJECT
 public:
  explicit Hpagos(QWidget* padre = nullptr);
};

// "Historial de Precios" of one insumo, chosen in the window: modes 72 (at opening), 73, 74.
class Hprecios : public VentanaHistorial {
  Q_OBJECT
 public:
  explicit Hprecios(QWidget* padre = nullptr);
  QLabel* lblInsumo() { return Rotulo(QStringLiteral("lblInsumo")); }
  // A single pick: another insumo than the listed one rebuilds and lists.
  void ElegirRegistros() override;
  void FijarTitulosImpresion() override;

 protected:
  void DisponerControles() override;
};

// A history window shown modeless over `origen` (a window disabled meanwhile by the
// caller, which the history gives back when it closes) or over the main window.
template <typename V>
V* MostrarHistorial(QWidget* origen) {
  return MostrarVentanaInforme<V>([origen](V* v) {
    v->FijarOrigen(origen);
    if (origen && origen->windowHandle()) {
      v->winId();
      v->windowHandle()->setTransientParent(origen->windowHandle());
    }
    v->CargarHistorial();
  });
}

// Show the window modeless over `origen` (a report window, disabled meanwhile by the
// caller) or, with none, over the disabled main window.
Hinsumos* MostrarHinsumos();
Hcentros* MostrarHcentros(QWidget* origen);
Hempleados* MostrarHempleados();
Hproveedores* MostrarHproveedores();
Htraslados* MostrarHtraslados();
Hpagos* MostrarHpagos();
Hprecios* MostrarHprecios();
Hinsumos* VentanaHinsumosAbierta();
Hcentros* VentanaHcentrosAbierta();
Hempleados* VentanaHempleadosAbierta();
Hproveedores* VentanaHproveedoresAbierta();
Htraslados* VentanaHtrasladosAbierta();
Hpagos* VentanaHpagosAbierta();
Hprecios* VentanaHpreciosAbierta();

}  // namespace velmara
