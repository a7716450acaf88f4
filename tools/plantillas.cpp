/*
 * Runs the dialog that lists one catalogue of the open store's templates and lets the user view,
 * find, rename, delete or send them. The constructor reads the catalogue once into entradas_ and
 * fills list1_ in the same order; from then on a row number indexes both, so a change has to touch
 * the two together. Commands turn the current row into a record number, leave the file work to
 * tools/plantillas_almacen.h or EliminarRegistrosArchivo, and change the list only after success.
 * The grid is derived from the current row and is filled only while details are wanted.
 */
#include "tools/plantillas.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "documents/envio_documento.h"
#include "editor/comandos_registro.h"
#include "kernel/almacen.h"
#include "kernel/avance.h"
#include "kernel/configuracion.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/transaccion.h"
#include "kernel/puerta.h"
#include "platform/cuadricula_vista.h"
#include "platform/dialogo_archivo.h"
#include "platform/documentos_escritorio.h"
#include "platform/entorno_ventanas.h"
#include "platform/medida_texto.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "tools/menus_importar.h"

namespace velmara {

namespace {

constexpr int kMargen = 8;
constexpr int kAnchoLista = 330;
constexpr int kAltoLista = 220;
constexpr int kAnchoBoton = 120;
constexpr int kAltoBoton = 27;
constexpr int kFilasGrid = 8;  // the caption row and seven lines without scrolling

const QString kDebeElegir = QStringLiteral("Debe elegir una plantilla de la lista");

// Push buttons inside a QDialog are auto-default unless told otherwise, and Enter in the list
// would then click one of them.
QPushButton* Boton(const QString& texto, const QString& ayuda, QWidget* padre) {
  auto* b = new QPushButton(texto, padre);
  b->setToolTip(ayuda);
  b->setAutoDefault(false);
  return b;
}

// Gives a reference to the store's shared index, not a copy, so that reloading it after a deletion
// reaches whoever else uses IndicesAlmacen().
IndiceCodigos& IndiceCatalogo(int tipo) {
  return tipo == 0 ? IndicesAlmacen().IndicePlantillasInsumos : IndicesAlmacen().IndicePlantillasObra;
}

}  // namespace

void ClickAdministrarPlantillas(int tipoPlantilla) {
  if (GuionUsuario::Activo()) {
    GuionUsuario::TomarRespuesta(QStringLiteral("Plantillas"), DescribirCatalogoPlantillas(tipoPlantilla).Titulo,
                                 nullptr, nullptr, nullptr);
    return;
  }
  Plantillas d(tipoPlantilla, VentanaPrincipal());
  EjecutarDialogo(d);
}

Plantillas::Plantillas(int tipoPlantilla, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      catalogo_(DescribirCatalogoPlantillas(tipoPlantilla)) {
  setObjectName(QStringLiteral("Plantillas"));
  setWindowTitle(catalogo_.Titulo);

  label1_ = new QLabel(QStringLiteral("Plantillas existentes "), this);
  list1_ = new QListWidget(this);
  list1_->setObjectName(QStringLiteral("List1"));
  cmdBuscar_ = Boton(QStringLiteral("&Buscar"), QStringLiteral("Buscar por la descripción de la plantilla"), this);
  cmdRenombrar_ =
      Boton(QStringLiteral("&Renombrar"), QStringLiteral("Cambiar el nombre a la plantilla seleccionada"), this);
  cmdEliminar_ = Boton(QStringLiteral("&Eliminar"), QStringLiteral("Eliminar la plantilla seleccioada"), this);
  cmdEnviar_ = Boton(QStringLiteral("En&viar >>"), QStringLiteral("Enviar (Copiar) la plantilla a otro proyecto"), this);
  cmdCerrar_ = Boton(QStringLiteral("&Cerrar"), QString(), this);
  chkDetalle_ = new QCheckBox(QStringLiteral("Ver &detalles"), this);
  chkDetalle_->setToolTip(QStringLiteral("Ver la composición de la plantilla"));

  // Fixed places, as a form with a grid that folds away below the buttons.
  const int altoEtiqueta = QFontMetrics(label1_->font()).height() + 4;
  const int arribaLista = kMargen + altoEtiqueta;
  label1_->setGeometry(kMargen, kMargen, kAnchoLista, altoEtiqueta);
  list1_->setGeometry(kMargen, arribaLista, kAnchoLista, kAltoLista);
  const int x = kMargen + kAnchoLista + kMargen;
  int y = arribaLista;
  // Each button takes 27 pixels and a gap of 6, so the five end 159 pixels below the list's top.
  // The check box is flush with the list's bottom, at 220, which leaves it up to 61 pixels before
  // it would touch the last button.
  for (QPushButton* b : {cmdBuscar_, cmdRenombrar_, cmdEliminar_, cmdEnviar_, cmdCerrar_}) {
    b->setGeometry(x, y, kAnchoBoton, kAltoBoton);
    y += kAltoBoton + 6;
  }
  const int altoCasilla = std::max(22, chkDetalle_->sizeHint().height());
  const int abajoBotones = arribaLista + kAltoLista;
  chkDetalle_->setGeometry(x, abajoBotones - altoCasilla, kAnchoBoton, altoCasilla);

  // The smallest shape used here: the fixed caption row 0 and one line, which stays blank when
  // there is nothing to show. MostrarDetalles goes back to it before each filling.
  grid1_.Cols(3);
  grid1_.Rows(2);
  grid1_.FixedRows(1);
  grid1_.FixedCols(0);
  grid1_.TextMatrix(0, 0, QStringLiteral("Código"));
  grid1_.TextMatrix(0, 1, QStringLiteral("Descripción"));
  grid1_.TextMatrix(0, 2, QStringLiteral("Cantidad"));
  grid1_.ColAlignment(2, 1);
  grid1_.FixedAlignment(2, 1);
  vista_ = new VistaCuadricula(grid1_, this);
  vista_->setObjectName(QStringLiteral("Grid1"));
  // NoFocus keeps clicks and Tab away, but a setFocus from code would still reach the view; the
  // event filter installed below handles that case.
  vista_->setFocusPolicy(Qt::NoFocus);
  vista_->setSelectionMode(QAbstractItemView::NoSelection);
  vista_->horizontalHeader()->setHighlightSections(false);
  vista_->installEventFilter(this);
  const int altoFila = QFontMetrics(vista_->font()).height() + 4;
  // From the left margin to the buttons' right edge: 346 + 120 - 8 = 458 pixels, which with a
  // margin on both sides makes the window 474 wide.
  const int anchoGrid = x + kAnchoBoton - kMargen;
  const int arribaGrid = abajoBotones + kMargen;
  const int altoGrid = altoFila * kFilasGrid + 4;
  vista_->setGeometry(kMargen, arribaGrid, anchoGrid, altoGrid);
  grid1_.ColWidth(0, 80 * kTwipsPorPixel);
  // The middle column takes what the two columns of 80 leave, less 5 pixels: 458 - 165 = 293.
  // Widths are reckoned in pixels and converted, because the grid model takes twips.
  grid1_.ColWidth(1, std::max(1, anchoGrid - 165) * kTwipsPorPixel);
  grid1_.ColWidth(2, 80 * kTwipsPorPixel);
  grid1_.RowHeight(-1, altoFila * kTwipsPorPixel);
  vista_->Sincronizar();

  // Folded, the window ends just above the grid; unfolded it shows the grid with the
  // same gap below it as above.
  altoSinDetalle_ = arribaGrid;
  // With a font height of 16 for label and grid, the list runs from 28 to 248 and the grid starts
  // at 256 and is 8 * 20 + 4 = 164 high. The window is then 256 high when folded and 256 + 8 + 164
  // = 428 when unfolded.
  separacion_ = arribaGrid - abajoBotones;
  setFixedSize(kMargen + anchoGrid + kMargen, altoSinDetalle_);

  entradas_ = LeerListaPlantillas(catalogo_.Tipo);
  for (const EntradaPlantilla& e : entradas_) list1_->addItem(e.Descripcion);
  list1_->installEventFilter(this);

  // The window's file: the open store's templates of its kind.
  const auto propio = [this] {
    ContextoOrden c;
    c.Propio << RutaCatalogoPlantillas(catalogo_.Tipo);
    return c;
  };
  // Finding works on the descriptions already in memory, so unlike the next three commands it
  // names no file.
  ConectarOrden(cmdBuscar_, QStringLiteral("Plantillas|Buscar"), [this] { BuscarPlantilla(true); });
  ConectarOrden(cmdRenombrar_, QStringLiteral("Plantillas|Renombrar"), [this] { Renombrar(); }, propio);
  ConectarOrden(cmdEliminar_, QStringLiteral("Plantillas|Eliminar"), [this] { Eliminar(); }, propio);
  ConectarOrden(cmdEnviar_, QStringLiteral("Plantillas|Enviar"), [this] { Enviar(); }, propio);
  ConectarOrden(cmdCerrar_, QStringLiteral("Plantillas|Cerrar"), this, &QDialog::reject);
  connect(chkDetalle_, &QCheckBox::toggled, this, [this](bool v) { VerDetalles(v); });
  // With the grid folded, moving through the list reads no template; VerDetalles catches up when
  // the grid is unfolded.
  connect(list1_, &QListWidget::currentRowChanged, this, [this] {
    if (chkDetalle_->isChecked()) MostrarDetalles();
  });

  CentrarFormulario(this);
  // The check box is still off, so this runs the handler above without loading the grid. An empty
  // catalogue has no current row, and the commands then find no record.
  if (list1_->count() > 0) list1_->setCurrentRow(0);
  list1_->setFocus();
  FijarContextoAyuda(this, 0);  // F1: its section of the manual, found by the window's name
}

Plantillas::~Plantillas() = default;

// Uses the view's real height, so it holds only once the constructor has placed the grid.
int Plantillas::AltoConDetalle() const { return altoSinDetalle_ + separacion_ + vista_->height(); }

// The numbers are copies: after Eliminar, an earlier result no longer matches, because the higher
// record numbers have moved down by one.
std::vector<int64_t> Plantillas::RegistrosLista() const {
  std::vector<int64_t> r;
  for (const EntradaPlantilla& e : entradas_) r.push_back(e.Registro);
  return r;
}

// Gives 0 unless the current row has an entry and is really selected, since Qt can keep a current
// item whose selection was cleared. A result above 0 also proves that currentRow() is a valid
// index, which the commands rely on right afterwards.
int64_t Plantillas::RegistroSeleccionado() const {
  const int i = list1_->currentRow();
  return i >= 0 && size_t(i) < entradas_.size() && list1_->currentItem()->isSelected() ? entradas_[size_t(i)].Registro
                                                                                       : 0;
}

// The size is fixed, so folding means fixing another height at the same width. Growing may push
// the bottom edge off the screen, hence the correction for a window already shown.
void Plantillas::AplicarAlto() {
  setFixedSize(width(), chkDetalle_->isChecked() ? AltoConDetalle() : altoSinDetalle_);
  if (isVisible()) MantenerEnPantalla(this);
}

// Serves the check box and direct callers. From the check box the state already equals `ver`; from
// code, setChecked emits toggled, so the body runs once nested and once more after it, with the
// same result.
void Plantillas::VerDetalles(bool ver) {
  if (chkDetalle_->isChecked() != ver) chkDetalle_->setChecked(ver);  // runs this again
  AplicarAlto();
  if (ver) MostrarDetalles();
  list1_->setFocus();
}

void Plantillas::MostrarDetalles() {
  // The grid is emptied first: with no template left to show (the last one deleted), the
  // lines of the one that is gone must not stay on screen.
  const int i = list1_->currentRow();
  // Keep returns out of the stretch from here to TerminarLote, or the batch would stay open.
  grid1_.IniciarLote();
  grid1_.Rows(2);
  for (int c = 0; c < 3; ++c) grid1_.TextMatrix(1, c, QString());
  // Goes by the current row alone, selected or not, unlike the commands. Record 0 leaves the
  // single blank line set above.
  const int64_t r = i >= 0 && size_t(i) < entradas_.size() ? entradas_[size_t(i)].Registro : 0;
  if (r > 0) {
    int fila = 1;
    for (const LineaPlantilla& l : LineasPlantilla(catalogo_.Tipo, r)) {
      // Row 1 exists already and further rows are added as needed: three lines fill rows 1 to 3
      // and leave Rows() at 4.
      if (fila >= grid1_.Rows()) grid1_.Rows(fila + 1);
      grid1_.TextMatrix(fila, 0, l.Codigo);
      grid1_.TextMatrix(fila, 1, l.Nombre);
      grid1_.TextMatrix(fila, 2, l.Cantidad);
      ++fila;
    }
  }
  grid1_.TerminarLote();
}

void Plantillas::BuscarPlantilla(bool preguntar) {
  if (list1_->count() == 0) return;
  // Shift+F3 with no earlier text has nothing to go on with, so it asks too. The answer is kept
  // trimmed, so blanks alone count as no text.
  if (preguntar || textoBuscado_.isEmpty())
    textoBuscado_ = InputBox(QStringLiteral("Digite el texto a buscar"), QStringLiteral("Buscar Plantilla")).trimmed();
  if (!textoBuscado_.isEmpty()) {
    QStringList descripciones;
    for (const EntradaPlantilla& e : entradas_) descripciones << e.Descripcion;
    const int i = BuscarEntradaPlantilla(descripciones, list1_->currentRow(), textoBuscado_);
    // Without a match the current row stays where it was and no message is shown.
    if (i >= 0) list1_->setCurrentRow(i);
  }
  list1_->setFocus();
}

void Plantillas::Renombrar() {
  const QString titulo = QStringLiteral("Renombrar Plantilla");
  const int64_t r = RegistroSeleccionado();
  if (r <= 0) {
    MsgBox(kDebeElegir, Msg::Informacion, titulo);
    return;
  }
  const int i = list1_->currentRow();
  const QString anterior = entradas_[size_t(i)].Descripcion;
  const QString nombre =
      InputBox(QStringLiteral("Introduzca el nuevo nombre para la plantilla\n\n") + anterior, titulo, anterior);
  // A blank answer or the unchanged name ends the command before anything is written.
  if (nombre.trimmed().isEmpty() || nombre == anterior) return;
  // The record is written first; entry and list item follow only on success, so a failed write
  // leaves the old name on show.
  const ResultadoTransaccion t = RenombrarPlantilla(catalogo_.Tipo, r, nombre);
  if (!t.Correcto) {
    MsgBox(t.Mensaje(), Msg::Critico, titulo);
    return;
  }
  // The list keeps its order until the window is opened again.
  entradas_[size_t(i)].Descripcion = nombre.trimmed();
  list1_->item(i)->setText(nombre.trimmed());
  list1_->setFocus();
}

void Plantillas::Eliminar() {
  const QString titulo = QStringLiteral("Eliminar Plantilla");
  const int64_t r = RegistroSeleccionado();
  if (r <= 0) {
    MsgBox(kDebeElegir, Msg::Informacion, titulo);
    return;
  }
  const int i = list1_->currentRow();
  if (MsgBox(QStringLiteral("En realidad desea eliminar la plantilla\n\n") + entradas_[size_t(i)].Descripcion,
             Msg::SiNo | Msg::Pregunta, titulo) != RespSi)
    return;
  ArchivoComando a;
  a.Ruta = RutaCatalogoPlantillas(catalogo_.Tipo);
  a.LargoRegistro = catalogo_.LargoRegistro;
  a.PosicionMarca = catalogo_.LargoRegistro;
  // The code index is left out of the deletion, so this method reloads it itself below.
  a.ConIndiceCodigos = false;
  a.BaseTransaccion = BaseTransaccionAlmacen();
  // A failure was told and left the file as it was: the list stays as it is.
  if (!EliminarRegistrosArchivo(a, r)) return;
  // The index leads from a code to a record number, and the deletion shifts the numbers behind the
  // removed record, so it is read anew from the file.
  IndiceCargar(false, a.Ruta, a.LargoRegistro, 1, 9, &IndiceCatalogo(catalogo_.Tipo));
  QuitarEntradaPlantilla(&entradas_, i);
  // takeItem hands the item to the caller, hence the delete. It can also move the current row and
  // so run MostrarDetalles while entradas_ is already one shorter than the list; the call below
  // fills the grid again once both agree.
  delete list1_->takeItem(i);
  if (chkDetalle_->isChecked()) MostrarDetalles();
  list1_->setFocus();
}

void Plantillas::Enviar() {
  const QString titulo = QStringLiteral("Enviar Plantilla");
  const int64_t r = RegistroSeleccionado();
  if (r <= 0) {
    MsgBox(kDebeElegir, Msg::Informacion, titulo);
    return;
  }
  const QString descripcion = entradas_[size_t(list1_->currentRow())].Descripcion;
  // A copy, so that a cancelled choice leaves the remembered destination alone. An accepted one is
  // stored at once, whether or not the sending then succeeds.
  QString destino = RutaAlmacenDestino();
  if (!ElegirArchivo(19, &destino, Config().DirectorioDatos) || destino.isEmpty()) return;
  RutaAlmacenDestino() = destino;
  ResultadoEnvioPlantilla res;
  {
    // The inner block ends this object's life before any of the messages below opens.
    PunteroEspera espera;
    res = EnviarPlantilla(catalogo_.Tipo, r, destino);
  }
  switch (res.Resultado) {
    // Two messages come in a row here: the unreadable header, then, by falling through, the one
    // about the version.
    case ResultadoEnvioPlantilla::CabeceraIlegible:
      MsgBox(QStringLiteral("Ocurrió un ERROR inesperado al leer el archivo principal del almacén.\r\r"), Msg::Critico);
      [[fallthrough]];
    case ResultadoEnvioPlantilla::OtraVersion:
      AvisarVersionAlmacen(destino, res.Version);
      break;
    case ResultadoEnvioPlantilla::NombreExistente:
      MsgBox(QStringLiteral("Ya existe una plantilla con el nombre\n\n<") + descripcion +
                 QStringLiteral(">\n\nEn el almacén elegido"),
             Msg::Exclamacion, titulo);
      break;
    case ResultadoEnvioPlantilla::Fallo:
      // EnviarPlantilla leaves the transaction untouched when the destination has no free code,
      // which the user has been told by then; only a transaction that failed is reported here.
      if (!res.Transaccion.Correcto) MsgBox(res.Transaccion.Mensaje(), Msg::Critico, titulo);
      break;
    case ResultadoEnvioPlantilla::Enviada:
      MsgBox(QStringLiteral("La plantilla \n\n<") + descripcion +
                 QStringLiteral(">\n\nse copió exitosamente en el almacén\n\n<") + destino + u'>',
             Msg::Exclamacion, titulo);
      break;
  }
  list1_->setFocus();
}

bool Plantillas::eventFilter(QObject* o, QEvent* e) {
  if (o == list1_ && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_F3) {
      // F3 asks for a new text; Shift+F3 goes on with the last one.
      BuscarPlantilla(!(k->modifiers() & Qt::ShiftModifier));
      // Returning true ends the key's handling, so the list does not see F3; other keys go on to
      // it as usual.
      return true;
    }
  }
  // The grid only shows: the focus stays on the list.
  if (o == vista_ && e->type() == QEvent::FocusIn) {
    list1_->setFocus();
    // Returning false lets the view finish its own FocusIn handling although the focus has just
    // moved on.
    return false;
  }
  return QDialog::eventFilter(o, e);
}

}  // namespace velmara
