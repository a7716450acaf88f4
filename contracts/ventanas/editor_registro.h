// The record editor of the contract and payment windows: each window owns a ModeloEditor
// laid out here over its file (.CON, or the .PGR or .PMO of its payment kind): the
// record and column model from the record layout, a designed card of the 96 lines shown
// 24 at a time, the code index, the cell rules of these windows and the proposed codes.
// The window's own rules come in by role (RolesEditorRegistro): its column model,
// which columns each view shows, its defaults of a new record, its cell check, totals,
// save and unload question, and the description boxes of coded fields.
#pragma once
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/modelo_editor.h"

class QPainter;
class QRect;

namespace velmara {

enum class FamiliaRegistro { Contratos, Pagos };

// Fields of a record (header, then 96 lines of 5) and the first field of line 1.
int NumCamposRegistro(FamiliaRegistro f);
int CampoInicioRenglones(FamiliaRegistro f);
inline constexpr int RenglonesRegistro = 96;
inline constexpr int CamposPorRenglon = 5;
inline constexpr int RenglonesPorPaginaRegistro = 24;
inline constexpr int FilasTablaRegistro = 37;

// A field's caption as the window names it in its messages ("Contratista " keeps its
// blank), UTF-8.
QString TituloCampoRegistro(FamiliaRegistro f, int campo);

// The texts of a coded field's description box on the card (the third is never used).
struct DescripcionCampoRegistro {
  QString Texto1, Texto2;
};

struct RolesEditorRegistro {
  // The window's column model over the one laid out here (captions, formats, widths, card
  // places, locks); and the columns shown in each view.
  std::function<void(ModeloEditor& e)> ModeloColumnas;
  std::function<void(ModeloEditor& e, int vista)> ColumnasPorVista;
  // A new record's defaults, over the proposed code already written in field 1.
  std::function<void(std::string& registro)> RegistroNuevo;
  // The cell check (field, with messages): false refuses.
  std::function<bool(int campo, bool mostrarMensajes)> ValidarCelda;
  // The totals of the current record (11 for a contract, 12 for a payment), after each
  // read and each edit of the card; the window writes its computed cells too.
  std::function<void(std::vector<double>& totales)> Totales;
  // What a coded field of the current record stands for, beside it on the card. Empty:
  // DescripcionCampo below.
  std::function<DescripcionCampoRegistro(int campo)> DescripcionCampo;
};

// The card's own measures of a family, in pixels of its picture: the Observaciones box,
// the width of the eight concepts, the column of line totals and the totals panel, the
// "ANULADO" stamp, and the description boxes beside the coded fields.
struct DisposicionFicha {
  int CampoObservaciones = 0, AnchoCajaObservaciones = 420, AltoCajaObservaciones = 0;
  int AnchoConcepto = 260;
  int XTotalRenglon = 855, AnchoTotalRenglon = 120, YTotales = 0;
  int PosicionMarcaX = 0, PosicionMarcaY = 0;
  int PosicionAnuladoX = 211, PosicionAnuladoY = 90;
  int CampoAnulado = 0, CampoTotalNominal = 7, CampoTotalNeto = 0, NumTotales = 0;
  int UltimoCampoTotales = 0;  // fields 8 up to this one change the totals
  int XCajaCodigo = 0, YCajaCodigo = 0, AnchoCajaCodigo = 0;
  int XCajaFecha = 0, YCajaFecha = 0, AnchoCajaFecha = 130;
  int XCajaCuenta = 0, YCajaCuenta = 0, AnchoCajaCuenta = 0;  // payments only
  int XCajaAnticipo = 0, YCajaAnticipo = 0, AnchoCajaAnticipo = 0;  // payments only
  int XCajaUnidad = 673, AnchoCajaUnidad = 60;
  // The amounts the program computes or posts (totals, amortised, executed, retained):
  // shown on the card as money, as the totals panel shows them.
  std::vector<int> CamposImporte;
};
const DisposicionFicha& DisposicionDe(FamiliaRegistro f);

// The figures of the card's foot, left of its totals panel, that the window is read by: the
// contract's advance; the payment's amortisation and retentions, their sum with the net
// total, and its contract's advance. Each box in the card's measures (rows `altoFila`
// high) and where its caption begins on the card's picture (the box's own left when it has
// none).
struct CajaPieFicha {
  QString Nombre;
  QRect Caja;
  int XTitulo = 0;
  QRect ConTitulo() const { return QRect(QPoint(XTitulo, Caja.top()), Caja.bottomRight()); }
};
std::vector<CajaPieFicha> CajasPieFicha(FamiliaRegistro f, int altoFila);

// What a window of the family draws over the editor's own card: the line totals and
// the totals panel, the description boxes of coded fields, the Observaciones box and
// "ANULADO". It keeps the current record's totals. ConfigurarEditorRegistro makes one
// per editor and plugs it into the editor's drawing hook.
class VistaRegistro {
 public:
  VistaRegistro(ModeloEditor& e, FamiliaRegistro f, RolesEditorRegistro roles);
  FamiliaRegistro Familia() const { return familia_; }
  const DisposicionFicha& Disposicion() const { return DisposicionDe(familia_); }
  // TotalesRegistro: entry e (1..11 or 12) at [e - 1]; empty until the window computes them.
  const std::vector<double>& Totales() const { return totales_; }
  void CalcularTotales();
  // The texts of a coded field (the window's role, else DescripcionCampo below).
  DescripcionCampoRegistro Descripcion(int campo) const;

  // The editor's drawing hook: after the whole card (renglon 0) the descriptions, the
  // totals and the stamp; after one cell its box and, for a field that counts, the
  // totals. Nothing in the table view.
  void Dibujar(QPainter& p, int renglon, int columna);
  void DibujarTotalesFicha(QPainter& p);
  void DibujarDescripcionCampo(QPainter& p, int campo, bool conTotales);
  // The same on the editor's canvas, outside a drawing (a page turn, a pick).
  void DibujarDescripcionCampo(int campo, bool conTotales);
  // The text an amount field of DisposicionFicha::CamposImporte shows on the card.
  QString TextoImporte(int campo) const;
  // The box of the card's record indicator showing `indicador` ("n / N").
  QRect RectIndicador(const QString& indicador) const;

 private:
  bool CampoDeTotales(int campo) const;
  void Recuadro(QPainter& p, const QRect& r);  // cleared back to the picture
  void TextoEn(QPainter& p, int x, int y, const QString& t);
  void DibujarImporte(QPainter& p, int campo);

  ModeloEditor& e_;
  FamiliaRegistro familia_;
  RolesEditorRegistro roles_;
  std::vector<double> totales_;
};

// The description of a coded field from the store: the contractor's company and tax
// number (contracts, field 3), the payment's contract (field 3: company, number and
// object; its advance), a date in words ("Fecha inválida" when it is none), the account
// of a payment (field 5), a line's cost centre (its description and unit).
DescripcionCampoRegistro DescripcionCampo(const ModeloEditor& e, FamiliaRegistro f, int campo);
// The same for a field's trimmed stored text.
DescripcionCampoRegistro DescripcionCodigoCampo(FamiliaRegistro f, int campo, const std::string& codigo);

// The field that Enter, Up or Down (key codes 13, 38, 40) leads to from the current field
// of the card by the window's field order (the header's own order, then the lines of the
// page); 0 when the key has no move there.
int CampoPorOrdenFicha(const ModeloEditor& e, FamiliaRegistro f, int tecla);

// The picture of a view of the family (0 table "contra01.bmp", 1 card "contra02.bmp", 2 the
// card of a new record "contra03.bmp"; "pgr" and "pmo" alike) of the colour scheme's folder;
// the first scheme's when the chosen scheme has none, and the card's for a new record
// when neither has its own. Labour payments: laborales.
QString ImagenRegistro(FamiliaRegistro f, bool laborales, int vista);

// The field that Home or End (key codes 36, 35) leads to from the current field of the
// card (Home forward, End backward while the field is locked or hidden); 0 when none.
int CampoInicioFinFicha(const ModeloEditor& e, FamiliaRegistro f, int tecla);

// The card's own keys, each after the cell was stored, checked and described: Enter, Up,
// Down, Home and End by the field order; Tab and Right, Shift+Tab and Left inside the
// lines of the page. False leaves the key to the editor (Shift+Enter and Ctrl+Enter are
// the editor's own).
bool TeclaFichaRegistro(ModeloEditor& e, FamiliaRegistro f, int& codigo, int shift);

// Lays out `e` over `ruta` for the family (the payment prefix names a payment kind's
// codes; contracts have none) and plugs the roles, the cell rules and the card's drawing
// into its hooks: the columns with their captions, widths, formats and card places, the
// table and card pictures at their origins, which columns each view shows and locks
// (the window's own rules after them). The view, first record, row and field to open at
// are the caller's (EstadoVentanas). The drawing is returned; the editor's hooks hold it.
std::shared_ptr<VistaRegistro> ConfigurarEditorRegistro(ModeloEditor& e, FamiliaRegistro f, const QString& ruta,
                                                        const std::string& prefijo, const RolesEditorRegistro& roles,
                                                        bool laborales = false);

// Opens the editor laid out above: in the creation view on its first field when the file
// is missing or holds no whole record; the column rules of the view; then the first drawing.
void AbrirEditorRegistro(ModeloEditor& e, const RolesEditorRegistro& roles);

// Switches the view (0 table, 1 card, 2 creation) with the column rules of the new one:
// false when the save or the unload question kept the current view.
bool CambiarModalidad(ModeloEditor& e, int nueva);

}  // namespace velmara
