/*
 * Builds and runs a fixed-size modal dialog that shows a cost centre's resources and asks how much
 * to load and which group. The constructor fills the bar and the grid, measures both, and sizes
 * the window to the wider one within the screen. A button click validates the quantity and, if it
 * is accepted, stores it with the option and closes the dialog. The calling function then reads
 * both values before the dialog is destroyed.
 */
#include "documents/ventanas/ventana_cargar_centro.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "platform/seleccion_caja.h"
#include "platform/documentos_escritorio.h"
#include "kernel/cajas_dialogos.h"
#include "kernel/numeros.h"
#include "kernel/servicios_cuadricula.h"
#include "kernel/puerta.h"
#include "platform/cp1252.h"
#include "platform/cuadricula_vista.h"
#include "platform/entorno_ventanas.h"
#include "platform/medida_texto.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"

namespace velmara {

namespace {
constexpr int kColumnas = 6;
// The order must match the cell pointers in the constructor, which also treats column 2 as the
// description and column 4 as the quantity.
const char* const kTitulos[kColumnas] = {"Recurso", "Insumo", "Descripción", "Grupo", "Cantidad", "Unidad"};

QLabel* Etiqueta(const QString& texto, double puntos, QWidget* padre) {
  auto* l = new QLabel(texto, padre);
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(puntos);
  f.setBold(true);
  l->setFont(f);
  // Sized at once because the constructor places the bar's widgets by their width and height,
  // without a layout.
  l->adjustSize();
  return l;
}
}  // namespace

CargarCentro::CargarCentro(const CentroCarga& centro, const std::vector<RecursoCentro>& filas, QWidget* padre)
    : QDialog(padre) {
  setObjectName(QStringLiteral("CargarCentro"));
  setWindowTitle(QStringLiteral("Cargar Insumos del Centro de Costos"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  const QString unidad = DeCp1252(centro.Unidad), cantidad = DeCp1252(centro.Cantidad);

  auto* barra = new QWidget(this);
  barra->setObjectName(QStringLiteral("picBarra"));
  QLabel* label1 = Etiqueta(DeCp1252(centro.Nombre), 14.25, barra);
  label1->setObjectName(QStringLiteral("Label1"));
  QLabel* label2 = Etiqueta(QStringLiteral("Total: ") + cantidad + QStringLiteral(" [") + unidad +
                                QStringLiteral("]     Cargar: "),
                            11.25, barra);
  label2->setObjectName(QStringLiteral("Label2"));
  text1_ = new QLineEdit(cantidad, barra);
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->setFixedWidth(90);
  QLabel* label3 = Etiqueta(QStringLiteral(" [") + unidad + u']', 11.25, barra);
  label3->setObjectName(QStringLiteral("Label3"));
  const char* const textos[3] = {"Aplicar &Todos", "Aplicar &MAT", "Aplicar &EQU"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QPushButton(QString::fromUtf8(textos[i]), barra);
    b->setObjectName(QStringLiteral("cmdAplicar%1").arg(i));
    // Keeps Enter in the quantity box from clicking one of these buttons by default.
    b->setAutoDefault(false);
    b->adjustSize();
    // The same filter sits on the buttons, the quantity box and the grid, so Ctrl+C copies from
    // the grid whichever of them has the focus.
    b->installEventFilter(this);
    ConectarOrden(b, QStringLiteral("CargarCentro|Aplicar"), [this, i] { ClickAplicar(i); });
    botones_[size_t(i)] = b;
  }
  text1_->installEventFilter(this);

  // The bar: the name above, the quantities and the buttons below it.
  constexpr int kMargen = 8;
  label1->move(kMargen, kMargen);
  const int y2 = label1->y() + label1->height() + 6;
  // The tallest widget sets the row height and the others are centred in it: a label 20 high in a
  // row of 30 moves down 5.
  const int altoFila = std::max({label2->height(), text1_->sizeHint().height(), botones_[0]->height()});
  label2->move(kMargen, y2 + (altoFila - label2->height()) / 2);
  text1_->setGeometry(label2->x() + label2->width(), y2 + (altoFila - text1_->sizeHint().height()) / 2,
                      text1_->width(), text1_->sizeHint().height());
  label3->move(text1_->x() + text1_->width(), y2 + (altoFila - label3->height()) / 2);
  int x = label3->x() + label3->width() + 2 * kMargen;
  for (QPushButton* b : botones_) {
    b->move(x, y2 + (altoFila - b->height()) / 2);
    x += b->width() + kMargen;
  }
  const int anchoBarra = std::max(x, label1->x() + label1->width() + kMargen);
  const int altoBarra = y2 + altoFila + kMargen;

  // The grid: a caption row and a row per resource.
  vista_ = new VistaCuadricula(grid_, this);
  vista_->setObjectName(QStringLiteral("Grid1"));
  vista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  vista_->installEventFilter(this);
  grid_.IniciarLote();
  grid_.Cols(kColumnas);
  grid_.Rows(int(filas.size()) + 1);
  grid_.FixedRows(1);
  grid_.FixedCols(0);
  grid_.FontName(font().family());
  grid_.FontSize(font().pointSizeF());
  for (int c = 0; c < kColumnas; ++c) {
    grid_.TextMatrix(0, c, QString::fromUtf8(kTitulos[c]));
    grid_.ColAlignment(c, c == 4 ? 1 : 0);
  }
  for (size_t r = 0; r < filas.size(); ++r) {
    const RecursoCentro& f = filas[r];
    const std::string* celdas[kColumnas] = {&f.Recurso, &f.Insumo, &f.Descripcion, &f.Grupo, &f.Cantidad, &f.Unidad};
    for (int c = 0; c < kColumnas; ++c) grid_.TextMatrix(int(r) + 1, c, DeCp1252(*celdas[c]));
  }
  grid_.TerminarLote();
  // Widths come from the texts, so this must follow the filling of the cells and precede the sum
  // of widths below.
  AjustarColumnasGrillaCarga(0, kColumnas - 1);
  vista_->Sincronizar();

  int anchoGrilla = 2;
  // Column widths are kept in twips and the window is measured in pixels; the extra pixel per
  // column leaves room for the grid line.
  for (int c = 0; c < kColumnas; ++c) anchoGrilla += grid_.ColWidth(c) / kTwipsPorPixel + 1;
  const int altoRenglon = vista_->verticalHeader()->defaultSectionSize();
  int altoGrilla = (grid_.Rows()) * (altoRenglon + 1) + 1 + 2 * vista_->frameWidth();
  // Many rows scroll rather than push the window off the screen.
  int anchoMaximo = 1200, altoMaximo = 900;
  if (const QScreen* s = QGuiApplication::primaryScreen())
    anchoMaximo = s->availableGeometry().width() - 40, altoMaximo = s->availableGeometry().height() - 80;
  // The bar's height is taken off first, so that bar and grid together stay within the limit: with
  // 900 available and a bar of 100, the grid gets at most 800.
  altoGrilla = std::min(altoGrilla, altoMaximo - altoBarra);
  anchoGrilla = std::min(anchoGrilla + 2 * vista_->frameWidth(), anchoMaximo);
  const int ancho = std::max(anchoBarra, anchoGrilla);
  // A grid narrower than the bar gives the rest to the description.
  if (anchoGrilla < ancho) {
    // With a bar of 700 pixels and a grid of 600, the description column grows by 100 pixels,
    // converted back to twips.
    grid_.ColWidth(2, grid_.ColWidth(2) + (ancho - anchoGrilla) * kTwipsPorPixel);
    vista_->Sincronizar();
    anchoGrilla = ancho;
  }
  barra->setGeometry(0, 0, ancho, altoBarra);
  vista_->setGeometry(0, altoBarra, anchoGrilla, altoGrilla);
  setFixedSize(ancho, altoBarra + altoGrilla);
  text1_->selectAll();
  text1_->setFocus();
  FijarContextoAyuda(this, 0);  // F1: its section of the manual, found by the window's name
  SeleccionarAlEntrarEnCajas(this);  // a value shown in a box is replaced by what is typed
}

CargarCentro::~CargarCentro() {
  // The view's model watches the grid, which goes before the base class deletes children.
  delete vista_;
  vista_ = nullptr;
}

// Sets each column to 1.2 times its widest text, measured with a space on either side: a text of
// 100 pixels gives 120, stored in twips. Row 0 is included, so a caption longer than its data
// still fits. The measuring font is the dialog's, which the constructor also gives to the grid.
void CargarCentro::AjustarColumnasGrillaCarga(int primera, int ultima) {
  const QFontMetricsF m(font());
  for (int c = primera; c <= ultima; ++c) {
    double mayor = 0;
    for (int r = 0; r < grid_.Rows(); ++r)
      mayor = std::max(mayor, m.horizontalAdvance(u' ' + grid_.TextMatrix(r, c) + u' '));
    grid_.ColWidth(c, int(1.2 * mayor * kTwipsPorPixel));
  }
}

void CargarCentro::ClickAplicar(int i) {
  // Through the table of the dialogs' boxes: above 0, no more than a centre's quantity holds.
  const ValorCaja v = LeerCaja("CargarCentro", "Text1", text1_->text());
  // A refused quantity leaves the dialog open and the option unchanged, with the focus sent back
  // to the box.
  if (!v.Valido) {
    MostrarAviso(v.Rechazo);
    VolverACaja(text1_);
    return;
  }
  // The text is kept as typed, not as the parsed value, so the caller has to convert it.
  cantidad_ = text1_->text();
  // Buttons 0, 1 and 2 give options 1, 2 and 3, which leaves 0 to mean that the dialog was
  // cancelled.
  opcion_ = i + 1;
  accept();
}

void CargarCentro::CopiarGrilla() {
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) app->clipboard()->setText(TextoSeleccionCuadricula(grid_));
}

bool CargarCentro::eventFilter(QObject* o, QEvent* e) {
  // The grid only shows: its focus goes to the first button.
  if (o == vista_ && e->type() == QEvent::FocusIn) {
    botones_[0]->setFocus();
    // The event is not consumed, so the grid still handles its own focus change.
    return false;
  }
  if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_C && k->modifiers() == Qt::ControlModifier) {
      // Qt sends ShortcutOverride before the key press. Accepting it claims the combination from
      // any shortcut, and copying only on KeyPress avoids doing it twice.
      if (e->type() == QEvent::KeyPress) CopiarGrilla();
      e->accept();
      // Consuming the key also stops the quantity box from replacing the clipboard with its own
      // selected text.
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

int MostrarCargarCentro(const CentroCarga& centro, const std::vector<RecursoCentro>& filas, QString* cantidad) {
  CargarCentro d(centro, filas, VentanaActiva());
  CentrarFormulario(&d);
  EjecutarDialogo(d);
  // On a cancel the caller's text is left untouched, so it must not be taken as a new quantity
  // unless the result is above 0.
  if (d.OpcionCargaCentro() != 0) *cantidad = d.CantidadAplicarCentro();
  return d.OpcionCargaCentro();
}

}  // namespace velmara
