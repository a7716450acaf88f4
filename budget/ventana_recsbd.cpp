/*
 * Shows insumos beside their basic resources, lets the user mark rows, make one new or pick its
 * resource, and then runs the update. The rows come from a document and the dialog opens only when
 * there are some. The data lives in logica_ and the grid is its display, one row lower because of
 * the titles. Handlers therefore change logica_ first and rewrite the cells from it afterwards.
 * Column widths are measured from the grid's text, so the grid must be filled before the window is
 * sized.
 */
#include "budget/ventana_recsbd.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "platform/documentos_escritorio.h"
#include "editor/ventana_lista.h"
#include "kernel/avance.h"
#include "kernel/configuracion.h"
#include "kernel/fechas.h"
#include "kernel/numeros.h"
#include "kernel/puerta.h"
#include "platform/cp1252.h"
#include "platform/cuadricula_vista.h"
#include "platform/entorno_ventanas.h"
#include "platform/medida_texto.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"

namespace velmara {

namespace {

// The three tables below hold one entry per column in the same order, so a column added or moved
// must change in all of them, and in the cell numbers used by MostrarFila.
constexpr int kColumnas = kColumnasRecsBD;
// Pixels of the columns of fixed width; 1 and 5 share the rest.
constexpr int kAnchos[kColumnas] = {60, 0, 60, 60, 60, 0, 60, 60, 70, 40};
constexpr int kAlineaciones[kColumnas] = {0, 0, 2, 1, 0, 0, 2, 1, 2, 2};
const char* const kTitulos[kColumnas] = {"Código", "Insumo",         "Unidad", "Precio I", "Código",
                                         "Recurso Básico", "Unidad", "Precio R", "Fecha",    "X"};
constexpr int kAltoBoton = 25;

QString Precio(const QString& valor) {
  return u' ' + QString::fromStdString(FormatearCifra(ConvertirEnNumero(valor), Config().DecimalesDinero));
}

// Only a text of 8 characters is formatted as a date. Anything else, an empty one included, shows
// as "//", which ClickNuevo uses to blank the cell.
QString Fecha(const QString& f) {
  const std::string t = ACp1252(f.trimmed());
  return t.size() == 8 ? QString::fromStdString(FormatearFecha(t, "/")) : QStringLiteral("//");
}

// An empty text means there is nothing to tell and no box opens. Success is tested before the
// warning flag, so a correct result gets the information icon even if both are set.
void ResultadoEnCaja(const ResultadoRecursosBD& r) {
  if (r.Texto.isEmpty()) return;
  const int icono = r.Correcto ? Msg::Informacion : r.Advertencia ? Msg::Exclamacion : Msg::Critico;
  MsgBox(r.Texto, icono, r.Titulo);
}

}  // namespace

RecsBD::RecsBD(TablaInsumosRecursos filas, QString fecha, QWidget* padre)
    : QDialog(padre), logica_(std::move(filas), std::move(fecha)) {
  setObjectName(QStringLiteral("RecsBD"));
  setWindowTitle(QStringLiteral("Actualizar Recursos Zelto"));
  label1_ = new QLabel(QStringLiteral("Seleccione los Insumos que desea actualizar en la base de datos de Recursos "
                                      "Básicos de Zelto, activando con dobleclic la marca de verificación [X] a la "
                                      "derecha de cada uno."),
                       this);
  label1_->setObjectName(QStringLiteral("Label1"));
  label1_->setWordWrap(true);
  vista_ = new VistaCuadricula(grid_, this);
  vista_->setObjectName(QStringLiteral("Grid1"));
  vista_->setSelectionBehavior(QAbstractItemView::SelectRows);
  vista_->setSelectionMode(QAbstractItemView::SingleSelection);
  vista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The dialog sees the list's key presses first, which lets eventFilter take the space bar.
  vista_->installEventFilter(this);
  connect(vista_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { Alternar(); });
  cmdNuevo_ = new QPushButton(QStringLiteral("Definir como &Nuevo"), this);
  cmdNuevo_->setObjectName(QStringLiteral("cmdNuevo"));
  cmdModificar_ = new QPushButton(QStringLiteral("&Elegir Recurso de la BD"), this);
  cmdModificar_->setObjectName(QStringLiteral("cmdModificar"));
  cmdCerrar_ = new QPushButton(QStringLiteral("&Cerrar"), this);
  cmdCerrar_->setObjectName(QStringLiteral("cmdCerrar"));
  cmdActualizar_ = new QPushButton(QStringLiteral("Actualizar"), this);
  cmdActualizar_->setObjectName(QStringLiteral("cmdActualizar"));
  // Otherwise Enter pressed in the list could click one of these buttons, as Qt makes push buttons
  // in a dialog auto-default.
  for (QPushButton* b : {cmdNuevo_, cmdModificar_, cmdCerrar_, cmdActualizar_}) b->setAutoDefault(false);
  ConectarOrden(cmdNuevo_, QStringLiteral("RecsBD|Nuevo"), [this] { ClickNuevo(); });
  ConectarOrden(cmdModificar_, QStringLiteral("RecsBD|Modificar"), [this] { ClickModificar(); });
  ConectarOrden(cmdCerrar_, QStringLiteral("RecsBD|Cerrar"), this, &QDialog::reject);
  ConectarOrden(cmdActualizar_, QStringLiteral("RecsBD|Actualizar"), [this] { ClickActualizar(); });
  // ClickModificar opens its list through this callable, not by a direct call.
  MostrarLista = [this](const ParametrosVentana& p) { return MostrarVentana(p, this); };

  // Must come before the width is worked out, since AnchoDescripcionesEnteras measures the texts
  // already in the grid.
  Llenar();
  // As wide as the descriptions need, where the screen allows: the window is centred before
  // it shows, which would otherwise narrow it to two thirds of the screen.
  int ancho = AnchoDescripcionesEnteras();
  // The minimum must not exceed the screen: with 1366 pixels available it is at most 1350, even if
  // the descriptions need more.
  if (const QScreen* s = QGuiApplication::primaryScreen()) ancho = std::min(ancho, s->availableGeometry().width() - 16);
  setMinimumWidth(ancho);
  resize(std::max(sizeHint().width(), ancho), sizeHint().height());
  vista_->setFocus();
  FijarContextoAyuda(this, 0);  // F1: its section of the manual, found by the window's name
}

QSize RecsBD::sizeHint() const {
  QSize tamano(900, 480);
  // Each side is limited separately: an available area of 800 by 600 gives 784 by 480.
  if (const QScreen* s = QGuiApplication::primaryScreen())
    tamano = tamano.boundedTo(s->availableGeometry().size() - QSize(16, 48));
  return tamano;
}

RecsBD::~RecsBD() {
  // The view's model watches the grid, which goes before the base class deletes children.
  delete vista_;
  vista_ = nullptr;
}

void RecsBD::Llenar() {
  grid_.IniciarLote();
  grid_.Cols(kColumnas);
  // One row more than the data, for the titles. With no data only that row exists, which is why
  // row 1 is selected only after a test.
  grid_.Rows(logica_.Filas() + 1);
  grid_.FixedRows(1);
  grid_.FixedCols(0);
  grid_.FontName(font().family());
  // The columns' pixel widths were made for a small font.
  grid_.FontSize(8);
  for (int c = 0; c < kColumnas; ++c) {
    grid_.TextMatrix(0, c, QString::fromUtf8(kTitulos[c]));
    grid_.ColAlignment(c, kAlineaciones[c]);
    grid_.FixedAlignment(c, 2);
  }
  for (int r = 0; r < logica_.Filas(); ++r) MostrarFila(r);
  if (logica_.Filas() > 0) grid_.Row(1);
  grid_.Col(0);
  grid_.TerminarLote();
  vista_->Sincronizar();
}

// Rewrites one whole grid row from the table. Columns 0 to 8 show fields 1 to 9, so each field
// number is one above its column, and the last column shows the mark.
void RecsBD::MostrarFila(int r) {
  const FilaInsumoRecurso& f = logica_.Fila(r);
  const int g = r + 1;
  grid_.TextMatrix(g, 0, f[1]);
  grid_.TextMatrix(g, 1, f[2]);
  grid_.TextMatrix(g, 2, f[3]);
  grid_.TextMatrix(g, 3, Precio(f[4]));
  grid_.TextMatrix(g, 4, f[5]);
  // The notice goes to the grid only; the description in the table stays blank.
  grid_.TextMatrix(g, 5, f[6].trimmed().isEmpty() ? QStringLiteral("NO EXISTE, SE AGREGARÁ") : f[6]);
  grid_.TextMatrix(g, 6, f[7]);
  grid_.TextMatrix(g, 7, Precio(f[8]));
  grid_.TextMatrix(g, 8, Fecha(f[9]));
  grid_.TextMatrix(g, 9, logica_.Marcada(r) ? QStringLiteral("X") : QString());
}

int RecsBD::FilaActual() const {
  // With one title row, grid row 3 is table row 2. The title row gives -1, on which the callers
  // return without doing anything.
  const int r = grid_.Row() - grid_.FixedRows();
  return r >= 0 && r < logica_.Filas() ? r : -1;
}

// Serves both the double click and the space bar. The cell is written from what logica_ reports
// after the change, so the X shown follows the table.
void RecsBD::Alternar() {
  const int r = FilaActual();
  if (r < 0) return;
  logica_.Alternar(r);
  grid_.TextMatrix(r + 1, 9, logica_.Marcada(r) ? QStringLiteral("X") : QString());
}

void RecsBD::ClickNuevo() {
  const int r = FilaActual();
  if (r < 0) return;
  if (MsgBox(QStringLiteral("En realidad desea definir como Nuevo el Insumo [") + logica_.Fila(r)[1] +
                 QStringLiteral("] ?"),
             Msg::SiNo | Msg::Pregunta, QStringLiteral("Actualizar Recursos")) != RespSi)
    return;
  logica_.DefinirNuevo(r);
  // Has to run before the date cell is blanked, because it writes the date kept in the table.
  MostrarFila(r);
  // The row's price date stays in the table; the grid shows it empty.
  grid_.TextMatrix(r + 1, 8, Fecha(QString()));
}

void RecsBD::ClickModificar() {
  // The row is fixed before the list opens, so the choice is applied to the row the user started
  // from.
  const int r = FilaActual();
  if (r < 0) return;
  QString version;
  const DisenoRecursosBD* d = PrepararRecursosBD(&version);
  // Without a usable layout the list cannot be described, so the version message is shown and the
  // row stays unchanged.
  if (!d) {
    ResultadoEnCaja(VersionRecursosBDIncompatible(version));
    return;
  }
  // The record length and the columns are taken from the layout just returned, so the list reads
  // the fields where this database has them.
  ParametrosVentana p = ParametrosVentanaPredeterminados();
  p.RutaVentana = RutaRecursosBD();
  p.LargoRegistroVentana = d->Largo;
  p.TituloVentana = QStringLiteral(" Recursos Básicos BD Zelto");
  p.IzquierdaVentana = x() + 320;
  p.ArribaVentana = y() + 220;
  p.FilasTituloVentana = 1;
  p.ColumnaNumeroVentana = 0;
  AgregarColumnaVentana(&p, d->Codigo, QStringLiteral(" Código "), 80);
  AgregarColumnaVentana(&p, d->Descripcion, QStringLiteral(" Descripcion "), 200);
  AgregarColumnaVentana(&p, d->Unidad, QStringLiteral(" Unidad "), 60);
  AgregarColumnaVentana(&p, d->Clase, QStringLiteral(" Grupo "), 60);
  AgregarColumnaVentana(&p, d->Precio, QStringLiteral(" Precio "), 60, QStringLiteral("######0.00"), 1);
  // Matches the five columns added above; adding or removing one means changing this number too.
  p.NumColumnasVentana = 5;
  p.FuenteVentana = QStringLiteral("Arial");
  p.FuenteTitulosVentana = QStringLiteral("Arial");
  p.TamanoFuenteTitulosVentana = 8;
  p.RelieveVentana = -1;
  p.CerrarAlElegir = -1;
  p.PermitirExplorar = -1;
  p.FiltroExplorarVentana = QStringLiteral("Recursos Básicos (*.REC)|*.REC");
  p.ExtensionExplorarVentana = QStringLiteral("REC");
  p.NumeroVentana = 36;
  // The return label: cleared, then the answer.
  QString elegido;
  p.EtiquetaRetornoVentana = [&elegido](const QString& s) { elegido = s; };
  // The answer arrives through the callback, which holds a reference to the local elegido; that
  // variable must outlive this call.
  MostrarLista(p);
  // No choice, or the special Control-Tab answer, leaves the row as it was. So does a choice that
  // ElegirRecurso refuses on the next line.
  if (elegido.trimmed().isEmpty() || elegido == kRespuestaControlTab) return;
  if (!logica_.ElegirRecurso(r, elegido)) return;
  MostrarFila(r);
}

void RecsBD::ClickActualizar() {
  if (MsgBox(QStringLiteral("Está seguro de Actualizar/Agregar a la Base de Datos \n"
                            "de Recursos Básicos los Insumos seleccionados?"),
             Msg::SiNo | Msg::Pregunta, QStringLiteral("Actualizar Recursos Básicos")) != RespSi)
    return;
  const int col = grid_.Col();
  ResultadoRecursosBD r;
  {
    // The inner block ends the wait pointer's life before the result box opens.
    PunteroEspera espera;
    r = logica_.Actualizar();
  }
  // Only a successful update clears the X cells. After a failure they stay, so the user still sees
  // what was selected.
  if (r.Correcto)
    for (int i = 0; i < logica_.Filas(); ++i) grid_.TextMatrix(i + 1, 9, QString());
  grid_.Col(col);
  ResultadoEnCaja(r);
}

// Space toggles the current row, as a double click does. Returning true keeps the key from the
// view, which would otherwise handle it as well; the current column is put back after the change.
bool RecsBD::eventFilter(QObject* objeto, QEvent* e) {
  if (objeto == vista_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space) {
    const int col = grid_.Col();
    Alternar();
    grid_.Col(col);
    return true;
  }
  return QDialog::eventFilter(objeto, e);
}

// Gives the pixel width of each column, leaving 0 for the two descriptions. Callers rely on that
// zero: it adds nothing to their sums, and resizeEvent takes it as the sign of a column that
// shares the rest.
std::array<int, kColumnasRecsBD> RecsBD::AnchosFijos() const {
  std::array<int, kColumnas> r{};
  std::copy(std::begin(kAnchos), std::end(kAnchos), r.begin());
  // The two code columns show every code whole at the grid's font (a nine-digit code at
  // least, and their caption): the cell draws its text one pixel in and cuts what does not
  // fit before the grid line.
  QFont negrita = vista_->font();
  negrita.setBold(true);
  const QFontMetrics datos(vista_->font()), titulo(negrita);
  for (const int c : {0, 4}) {
    // The caption is measured in bold and the codes in the normal font; the data loop starts at 1
    // to skip the title row.
    int ancho = std::max(datos.horizontalAdvance(QStringLiteral("000000000")), titulo.horizontalAdvance(grid_.TextMatrix(0, c)));
    for (int f = 1; f < grid_.Rows(); ++f) ancho = std::max(ancho, datos.horizontalAdvance(grid_.TextMatrix(f, c)));
    // Widths only grow: a longest code of 70 pixels turns 60 into 74, while one of 50 leaves 60.
    r[size_t(c)] = std::max(r[size_t(c)], ancho + 4);
  }
  return r;
}

// Inverts the arithmetic of resizeEvent, so a margin changed there must change here. Both
// descriptions get the width of the longer, because the rest is split in halves. With fixed
// columns of 470, a frame of 1, a scroll bar of 17 and a longest text of 200, the result is 64 + 2
// + 17 + 470 + 10 + 408 = 971. Resizing to 971 leaves 408 to share, 204 for each.
int RecsBD::AnchoDescripcionesEnteras() const {
  int fijas = 0;
  for (int a : AnchosFijos()) fijas += a;
  QFont negrita = vista_->font();
  negrita.setBold(true);
  const QFontMetrics datos(vista_->font()), titulo(negrita);
  int descripcion = 0;
  for (const int c : {1, 5}) {
    descripcion = std::max(descripcion, titulo.horizontalAdvance(grid_.TextMatrix(0, c)));
    for (int f = 1; f < grid_.Rows(); ++f) descripcion = std::max(descripcion, datos.horizontalAdvance(grid_.TextMatrix(f, c)));
  }
  // The frame and the scroll bar as the resize lays them out.
  return 64 + 2 * vista_->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vista_) + fijas +
         kColumnas + 2 * (descripcion + 4);
}

void RecsBD::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // Everything is placed from the top down: the label wraps, so its height depends on this width,
  // and the grid starts below it.
  const int ancho = width() - 64;
  label1_->setGeometry(32, 8, ancho, label1_->heightForWidth(ancho));
  const int arriba = label1_->geometry().bottom() + 8;
  // Keeps 32 pixels above and below the buttons. With height 480 and arriba 50 the grid gets 341,
  // the buttons start at 423 and end at 448. In a very low window the grid still keeps 60.
  const int alto = std::max(60, height() - arriba - kAltoBoton - 64);
  vista_->setGeometry(32, arriba, ancho, alto);
  const std::array<int, kColumnas> anchos = AnchosFijos();
  int fijas = 0;
  for (int a : anchos) fijas += a;
  // The descriptions share what the fixed columns leave inside the frame and the scroll bar.
  const int interior = ancho - 2 * vista_->frameWidth() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vista_);
  // At least 80 pixels are shared, 40 for each description, even when the fixed columns already
  // fill the window. One pixel per column is set aside for the grid lines.
  const int resto = std::max(80, interior - fijas - kColumnas);
  for (int c = 0; c < kColumnas; ++c) grid_.ColWidth(c, (anchos[c] > 0 ? anchos[c] : resto / 2) * kTwipsPorPixel);
  vista_->Sincronizar();
  const int abajo = arriba + alto + 32;
  const int anchoBoton = 110;
  // Placed before the close button, whose position is computed from this one's.
  cmdActualizar_->setGeometry(width() - 32 - anchoBoton, abajo, anchoBoton, kAltoBoton);
  cmdCerrar_->setGeometry(cmdActualizar_->x() - 32 - anchoBoton, abajo, anchoBoton, kAltoBoton);
  cmdNuevo_->setGeometry(32, abajo, 150, kAltoBoton);
  cmdModificar_->setGeometry(32 + 150 + 16, abajo, 170, kAltoBoton);
}

// The dialog works on its own rows and lives on the stack, so it is gone when EjecutarDialogo
// returns.
void MostrarRecsBD(const TablaInsumosRecursos& InsumosParaRecursos, const QString& FechaActualizacionRecursos) {
  RecsBD w(InsumosParaRecursos, FechaActualizacionRecursos, VentanaActiva());
  CentrarFormulario(&w);
  EjecutarDialogo(w);
}

void RecogerInsumosParaRecursos(const std::string& documento) {
  TablaInsumosRecursos filas;
  QString fecha;
  const ResultadoRecursosBD r = InsumosParaRecursosDocumento(documento, &filas, &fecha);
  // A failure is reported and no window opens; a correct result without rows ends silently.
  if (!r.Correcto) {
    MsgBox(r.Texto, r.Advertencia ? Msg::Exclamacion : Msg::Critico, r.Titulo);
    return;
  }
  if (!filas.empty()) MostrarRecsBD(filas, fecha);
}

}  // namespace velmara
