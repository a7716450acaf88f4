// The document window without widgets: the editor windows' frame
// (editor/logica_ventana_editor.h) over one of the six document kinds, with its own
// editor, the column table of the kind, what the editor does not keep (the base
// document and its lines, an exit's group, a requisition's sending marks, the status
// boxes) and the save of a document: every check first, then the page's records, their
// postings and a renumbering's cascade in one store transaction.
//
// The kind comes as a value at construction. Tests drive a whole session headless; the
// window around it shows the editor's canvas and the status boxes.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "documents/columnas_documento.h"
#include "documents/grabar_documento.h"
#include "documents/recursos_centro.h"
#include "documents/validar_documento.h"
#include "editor/comandos_renglones.h"
#include "editor/logica_ventana_editor.h"
#include "editor/renglones_ficha.h"
#include "editor/modelo_ventana.h"

class QPainter;

namespace velmara {

// The document window's description for a kind (its file, the files it shows names from).
DescripcionVentanaEditor DescripcionDocumento(const OpcionesDocumento& o);

class SesionDocumento;

// The master window of code `ventana` (1 insumos, 2 employees, 3 suppliers, 4 centres)
// opened modally in its creation view to add one record with the code proposed: the
// number of the record added, 0 when none was (or the user may not create there).
int64_t CrearMaestroParaDocumento(int ventana, const std::string& propuesto);

// What a code or date of a document column stands for: the supplier or employee (two
// lines), the date in words, the account (the sector in the special edition), the other
// store of an income or transfer (its name when its store file gives one), a line's
// insumo (name, gross price, unit) or cost centre; empty texts when the code is absent
// or the column is none of these.
struct DescripcionCampoDocumento {
  std::string Texto1, Texto2, Texto3;
};
DescripcionCampoDocumento DescribirCodigoDocumento(const OpcionesDocumento& o, int columna, const std::string& celda);
// What the find compares after a stored field's own text: the description above, an
// entry's base document beside its number, "APROBADA" and "CUMPLIDA" for their flags.
std::string DescripcionBusquedaDocumento(const OpcionesDocumento& o, const std::string& registro, int columna);

// What a document save hands to the pieces around it, and what its checks read from
// the program. Empty members do nothing (a check passes).
struct ServiciosDocumento {
  // After the commit of a new goods entry while the budget's resources follow prices.
  std::function<void(const std::string& imagen)> RecogerInsumosParaRecursos;
  // "Imprimir Documento" answered Yes after a creation.
  std::function<void(SesionDocumento& s)> ImprimirDocumento;
  // A master window opened to create a record; empty: CrearMaestroParaDocumento.
  std::function<int64_t(int ventana, const std::string& propuesto)> CrearMaestro;
  std::function<bool(const std::string&)> ExisteSector, ExisteTipoIva, ExisteSubtipo;
  bool EntradaEquivalenteActiva = false;
  // The window's print (toolbar entry 7, Ctrl+P); the program says what is not there yet.
  std::function<void(SesionDocumento& s)> ImprimirDocumentos;
  // Commands of "Comandos Varios" whose dialogs live in the window library: the entries
  // summary, the centre's resources, purging, the document and order workbooks.
  std::function<void(SesionDocumento& s)> ExportarResumenEntradas, CargarRecursosCentro, PurgarDocumentos,
      ExportarDocumentos, ExportarSiesa;
  // What the window draws over the editor's cells (the editor's drawing hook).
  std::function<void(SesionDocumento& s, QPainter& p, int renglon, int columna)> Dibujar;
  // The program folder's tables the pick lists show.
  std::function<QString()> RutaPuc, RutaSectores, RutaSubtipos, RutaTiposIva;
};
ServiciosDocumento& ServiciosDocumentos();
void ReiniciarServiciosDocumentos();

// "Comandos Varios" of the document window: the 27 captions for a kind, and which the
// view (0 table, 1 "1 x 1", 2 creation) hides for it.
inline constexpr int NumComandosVarios = 27;
QStringList TextosComandosVarios(int tipo);
std::vector<bool> OcultosComandosVarios(int vista, int tipo, bool actualizarRecursos);
// Where the lines of a document lie in its row of cells.
inline constexpr FormaRenglones kFormaRenglonesDocumento{PrimeraColumnaRenglon, RenglonesDocumento, CamposPorRenglon};

// The destination store a transfer took last (its path without extension, as the user
// gave it), where the next choice starts.
std::string& UltimoAlmacenDestino();

// The status boxes of the card views.
struct CasillasDocumento {
  bool Aprobada = false, Cumplida = false, Cerrada = false, Pagada = false;
  bool AprobadaHabilitada = true;
};

class SesionDocumento : public LogicaVentanaEditor {
 public:
  explicit SesionDocumento(const OpcionesDocumento& opciones, AperturaVentana apertura = {});

  int Tipo() const { return o_.Tipo; }
  const OpcionesDocumento& Opciones() const { return o_; }
  const std::vector<ColumnaDocumento>& Columnas() const { return columnas_; }
  int Margen() const { return ajuste_.Margen; }

  // Kept beside the editor's cells, loaded with each page.
  std::string DocAsociadoActual;
  std::vector<RenglonAsociado> RenglonesAsociado;
  std::string GrupoSalida;
  std::string AlmacenEnvio, CodigoEnvio, EstadoEnvio;
  CasillasDocumento Casillas;
  bool ValidacionPendiente = false;
  // The column whose check refused the text just stored (0: none).
  int ColumnaRechazada = 0;

  // A status box clicked by the user (Pagada without an invoice stays clear).
  void MarcarCasilla(bool CasillasDocumento::*casilla, bool valor);

  // The save of the covered rows, through the frame's page save: true when nothing was
  // pending or all was written.
  bool GrabarDocumento(bool mostrarAviso);
  // Creating and changing documents (a save, a record command) in the documents' words.
  bool PermiteCambio(CambioRegistros cambio, bool mostrar = true) const override;
  // Asks about unsaved changes; true when the window may close or change view.
  bool EditMovi_Unload(bool mantenerAbierto);
  // The checks of the window's row (1 in the card views) as a whole.
  bool ValidarDocumento(int renglon, bool mostrarAviso);
  // The check of one column of the current row after the user left it.
  bool ValidarCampo(int columna, bool mostrarAviso, bool ofrecerCrear);
  // The totals of the current row into cells 9..12.
  void CalcularTotales();
  // The prefix of the kind and the next number of the window's file.
  std::string Prefijo() const;
  std::string SiguienteNumero() const;

  // The checks' view of row `renglon` of the page.
  ContextoDocumento Contexto(int renglon) const;
  // Row `renglon`'s cells (1 in the card views).
  FilaDocumento& Fila(int renglon);

  // The window's create command: the master of the column under the cursor (employee
  // or supplier, a line's insumo or cost centre) created and its code put in the cell.
  void CrearMaestroDesdeDocumento();

  // ---- Links ----
  // The list a goods exit picks its base from: 1 requisitions, 2 goods entries.
  int BaseSalida = 1;
  // The base document chosen (by its number): checked, then its pending lines copied
  // into a new document, or (in "1 x 1") the stored document saved and linked only.
  void UsarDocumentoBase(const std::string& codigo);
  // Removes the current document's link (Comandos Varios).
  void DesvincularOrdenEntrada();

  // ---- Record commands on the kind's file (all or nothing, each in one transaction) ----
  // n empty numbered documents after record `despues` (the code given when n is 1).
  bool InsertarRegistrosDocumento(int64_t n, int64_t despues, const std::string& codigo);
  // opcion 1: the marked documents copied to the end; 2: the current one after itself.
  // The copies get new numbers, lose their links and status, are logged and posted.
  int RegistrosDuplicar(int opcion);
  // opcion 1: the marked documents take free numbers (from `inicial` when above 0);
  // 2: every document is numbered in file order. References follow the new numbers.
  bool RecodificarDocumentos(int opcion, int32_t inicial);
  // The current column's text: 1 upper case, 2 lower, 3 first letter upper; alcance 1
  // the current document, 2 all.
  bool CambiarMayusculasColumna(int tipo, int alcance);
  bool CopiarRegistroActual();
  void AjustarBarraRegistros();

  // ---- Deleting, cutting, pasting, annulling (each document posted or taken back) ----
  // True when a document of the range (record n; 0 the marked ones; -1 all) is used by
  // another window or document.
  bool DocumentoEnUso(int64_t n);
  // Takes record n (0: the marked documents) out of the file in one transaction with
  // their reversals and their lines of the log; a deleted transfer's income is annulled.
  bool EliminarRegistrosDocumento(int64_t n);
  // The delete command of the views, with its questions; the view follows.
  void EliminarDocumentos();
  // The current document into the copy buffer, and out of the file.
  bool CortarDocumento();
  // The copy buffer written after the current document, with a new code when its own is
  // taken, and posted.
  bool InsertarDocumentoCopiado();
  // Annuls the current document, or makes an annulled one active again, through the save.
  bool AnularDocumento();

  // ---- Purging ----
  struct RespuestaPurga {
    bool Aceptado = false;
    int OpcionRango = 0;  // 1 the marked documents (the current one in the card), 2 all
    int Opciones = 0;     // OpcionesPurga
  };
  // The purge dialog: the card view's form (its first option the current document) and
  // the options shown.
  using DialogoPurga = std::function<RespuestaPurga(bool ficha, int opciones)>;
  void PurgarDocumentos(const DialogoPurga& dialogo);

  // ---- Other stores and derived documents ----
  // The current requisition sent to a store the user chooses.
  void EnviarDocumento();
  // The goods entry equivalent to the current exit ("1 x 1").
  void GenerarEntradaEquivalente();
  ArchivoComando ArchivoDeComandos() override;
  // The same, storing the rebuild mark with the command's own writes when `marca` says
  // what the command changed leaves balances only a rebuild puts right.
  ArchivoComando ArchivoDeComandosConMarca(std::function<bool(const CambiosComandoRegistro&)> marca);

  // What the last save left (for the window and the tests).
  ResultadoGrabacion UltimaGrabacion;

  // ---- The window's commands ----
  // Which status boxes the current view shows: a window opened in a view shows them a
  // little otherwise than one switched to it.
  struct CasillasVisibles {
    bool Aprobada = false, Cumplida = false, Cerrada = false, Pagada = false;
  };
  CasillasVisibles Visibles() const;
  // The toolbar of the documents: places, faces and what the view offers.
  void UbicarHerramientas() override;
  void EjecutarHerramienta(int i) override;
  void TeclaVentana(int& codigo, int shift) override;
  void TeclaCaja(int& codigo, int shift) override;
  bool TeclaDeVentana(int codigo, int shift) const override;
  // Card views: the column Enter, Down, Up, Home or End leads to from `columna` by the
  // card's order (the header's last field to line 1, Observaciones to Consecutivo ...),
  // and Tab, Right, Left and Shift+Tab within the lines; 0 in the table view and where
  // the editor's own order holds.
  int CampoSiguienteFicha(int tecla, int shift, int columna) const;
  // Ctrl+Shift+D in the creation view: the last document loaded as a new one, with the
  // kind's next number and none of its status, base, payment, print or sending marks.
  void DuplicarUltimoDocumento();
  // The view switch keeping the current document (false: the save or the question kept it).
  bool CambiarVistaHerramienta(int vista) override;
  // Saves and closes the window to open another document kind (1..6) or a payment
  // window (7 general, 8 labour).
  void SaltarATipoDocumento(int tipo);
  void ComandoControlArriba();
  void ComandoControlAbajo();
  // The master record of the current cell ("1 x 1"), the document kept on the return stack.
  bool AbrirMaestroDeCelda(char letra);
  // The editor's record commands as documents take them: find also in what the codes
  // stand for, replace skipping approved documents for a user who may not change them,
  // sort by the first six columns, every command checked against the user's rights.
  // editor: the command as every editor window runs it.
  bool ComandoDocumento(ComandoEditor comando, int shift, const std::function<bool(ComandoEditor, int)>& editor);
  // Deleting the current document (and cutting it): its rights, with the refusal shown.
  bool PuedeEliminarDocumento();
  // An operator without "Imprimir sin aprobar" prints only approved requisitions and
  // orders: true, with the refusal told, when a print may not even start (from the table,
  // or the document shown or just created is not approved).
  bool ImpresionSinAprobarRehusada(bool recienCreado = false);

  // ---- "Comandos Varios" and the lines of the card ----
  void MenuVarios() override;
  // A document's save posts into the masters, contracts, imputations and the documents it
  // is based on, and checks quantities and prices against the linked budget.
  QStringList ArchivosEscritos() const override;
  QString PresupuestoLeido() const override;
  void EjecutarVariosDocumento(int entrada);
  // The line under the cursor, 0 on a header field.
  int RenglonActual() const;
  // Delete, insert, copy, cut, paste and sort the card's lines; its clipboard is kept
  // from one document to the next.
  ComandosRenglones Lineas{GanchosLineasDocumento()};
  void MatrizPegar();
  void ConsolidarInsumos(bool mostrarMensaje);
  void UsarPendientes();
  void MultiplicarPrecios();
  void PreciosRefrescar();
  void DescuentoEquivalente() {}
  // The line commands' keys (the card views') and Ctrl+D.
  enum class TeclaLinea { Ninguna, Descuento, Eliminar, Insertar, Matriz, Copiar, Cortar, Pegar, Ordenar, Pendientes,
                          Factor, Precios };
  TeclaLinea TeclaRenglones(int codigo, int shift) const;
  void EjecutarTeclaRenglones(TeclaLinea l);
  // Every line without quantity of every document of the file blanked, in place.
  bool EliminarSinCantidad();
  // Per line of the card, "<record>:<line>" of the stored line it came from: its covered
  // quantity follows it when lines move, and a line from elsewhere has none.
  std::vector<std::string> OrigenRenglones;

  // ---- Pick lists ----
  // Ctrl+Tab: the list, calendar or store dialog of the current column.
  void AbrirListaColumnaDocumento();
  // The destination store of a transfer into the current cell.
  void VentanaAlmacenes();

  // The insumo templates list (its pick goes to PlantillaElegida).
  void ListaPlantillasInsumos();
  std::string ProveedorEntradaEquivalente;  // an exit's supplier for its equivalent entry
  std::string PlantillaElegida;
  bool EligiendoCentroCarga = false;        // a centre is picked for its budget's resources
  std::string CentroElegidoCarga;

  // ---- Insumo templates and a centre's budget resources ----
  // The card's document kept as a template under a name asked for (Ctrl+Shift+G).
  void GrabarPlantillaInsumos();
  // A new document's lines from a template picked, quantities times a factor (Ctrl+Shift+P).
  void CargarPlantillaInsumos();
  QString FactorPlantilla;  // the factor typed last in this window
  // The lines of the card from what a picked centre's budget item consumes. The dialog
  // shows the centre and its rows, and answers the option (0 cancelled) and the quantity.
  using DialogoCargaCentro =
      std::function<int(const CentroCarga& centro, const std::vector<RecursoCentro>& filas, QString* cantidad)>;
  void CargarRecursosCentro(const DialogoCargaCentro& dialogo);

 protected:
  void InstalarGanchos() override;
  bool TeclaCajaPropia(int& codigo, int shift) override;
  // A pick answered through label `etiqueta` (1..9): stored where it belongs.
  void CodigoElegido(int etiqueta, const std::string& codigo) override;

 private:
  friend void ConfigurarEditorDocumento(LogicaVentanaEditor& v);
  friend void AjustarColumnasVistaDocumento(LogicaVentanaEditor& v);
  void PaginaCargada();
  // The page save's hooks: its checks and questions, its transaction, its follow-up.
  struct GrabacionDocumento;
  bool ValidarGrabacion(bool mostrar);
  ResultadoTransaccion EscribirGrabacion();
  void TrasGrabar();
  std::shared_ptr<GrabacionDocumento> pendiente_;
  void BloquearPreciosEntrada();
  // After a command rewrote the file: the editor reads it again.
  void Releer();
  // A key as the edit box receives it (a "Comandos Varios" entry).
  void EnviarTecla(int codigo, int shift);
  RenglonesFicha Renglones();
  GanchosRenglones GanchosLineasDocumento();
  void RedibujarRenglones();
  std::string ImagenDeRenglon(int renglon, const std::string& almacenado) const;
  // The lists.
  QPoint Origen() const;
  void MostrarListaDocumento(ParametrosVentana& p, int etiqueta, PosicionLista* posicion);
  void CalendarioDocumento();
  void ListaInsumosDocumento();
  void ListaProveedoresDocumento();
  void ListaEmpleadosDocumento();
  void ListaCentrosDocumento();
  void ListaBaseDocumento(int tipo);
  void ListaCuentasPucDocumento();
  void ListaSectoresDocumento();
  void ListaFrentesDocumento();
  void ListaSubtiposDocumento();
  void ListaTiposIvaDocumento();

  OpcionesDocumento o_;
  bool vistaDeApertura_ = true;  // the view is the one the window opened in
  std::vector<ColumnaDocumento> columnas_;
  AjusteVistaDocumento ajuste_;
};

// The layout routine and the view's column rules of a document window.
void ConfigurarEditorDocumento(LogicaVentanaEditor& v);
void AjustarColumnasVistaDocumento(LogicaVentanaEditor& v);

}  // namespace velmara
