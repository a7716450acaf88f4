#include "platform/ventanas.h"

#include <QApplication>
#include <QDialog>
#include <QDesktopServices>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "platform/documentos_escritorio.h"
#include "platform/entorno.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"

namespace velmara {
namespace {

QPointer<QWidget>& Principal() {
  static QPointer<QWidget> w;
  return w;
}

QMessageBox::StandardButton BotonQt(int r) {
  switch (r) {
    case RespCancelar: return QMessageBox::Cancel;
    case RespAbortar: return QMessageBox::Abort;
    case RespReintentar: return QMessageBox::Retry;
    case RespIgnorar: return QMessageBox::Ignore;
    case RespSi: return QMessageBox::Yes;
    case RespNo: return QMessageBox::No;
    default: return QMessageBox::Ok;
  }
}

QString TextoBoton(int r) {
  switch (r) {
    case RespCancelar: return QStringLiteral("Cancelar");
    case RespAbortar: return QStringLiteral("Anular");
    case RespReintentar: return QStringLiteral("Reintentar");
    case RespIgnorar: return QStringLiteral("Omitir");
    case RespSi: return QStringLiteral("Sí");
    case RespNo: return QStringLiteral("No");
    default: return QStringLiteral("Aceptar");
  }
}

// The letter that answers a box with that button, as the platform's own boxes take it
// (typed alone or with Alt, no underline shown): 0 for Aceptar and Cancelar, which Enter
// and Esc give.
int TeclaBoton(int r) {
  switch (r) {
    case RespAbortar: return Qt::Key_A;
    case RespReintentar: return Qt::Key_R;
    case RespIgnorar: return Qt::Key_O;
    case RespSi: return Qt::Key_S;
    case RespNo: return Qt::Key_N;
    default: return 0;
  }
}

// The box of MsgBox: the letter of a button presses it; its text has the width asked for
// it (AnchoSegunLineas) once it is up.
class CajaQt final : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;
  void Tecla(int tecla, QAbstractButton* boton) { teclas_.push_back({tecla, boton}); }

 protected:
  void showEvent(QShowEvent* e) override {
    QMessageBox::showEvent(e);
    AplicarAnchoLineas(*this);
  }
  // The toolkit lays the box out again on each layout request.
  bool event(QEvent* e) override {
    const bool r = QMessageBox::event(e);
    if (e->type() == QEvent::LayoutRequest) AplicarAnchoLineas(*this);
    return r;
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (!(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
      for (const auto& [tecla, boton] : teclas_)
        if (e->key() == tecla) {
          boton->click();
          return;
        }
    QMessageBox::keyPressEvent(e);
  }

 private:
  std::vector<std::pair<int, QAbstractButton*>> teclas_;
};

}  // namespace

namespace {

// Whether a line of a box shows a path: a word that begins with "/" (or "~/"), alone or
// after a bracket, a parenthesis, a quote, "=" or ":". A fraction ("1/2"), a date or a
// slash between two words is ordinary text, which wraps.
bool LineaConRuta(const QString& linea) {
  static const QRegularExpression ruta(QStringLiteral(R"((^|[\s\[\("'=:])~?/[^\s/])"));
  return linea.contains(ruta);
}

// The widest the toolkit makes a message box on a screen of that width (past it, it
// breaks lines anywhere, in the middle of a word).
int TopeCajaToolkit(int pantalla) { return pantalla <= 1024 ? pantalla : std::min(pantalla - 480, 1000); }

// The width the box asked for its text (AnchoSegunLineas), kept on the box for when it is up.
constexpr char kAnchoCaja[] = "velmaraAnchoCaja";

}  // namespace

void AnchoSegunLineas(QMessageBox& caja, const QString& texto, int pantalla) {
  auto* etiqueta = caja.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (!etiqueta || !caja.layout()) return;
  caja.ensurePolished();
  etiqueta->ensurePolished();
  const QFontMetrics medida(etiqueta->font());
  // A line that shows a path is never broken in the middle of a name: it may take the whole
  // screen. Other texts keep to a box of a reasonable width on a large screen, and wrap
  // between their words.
  int anchoTexto = 0, anchoRutas = 0;
  for (const QString& linea : texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
    int& ancho = LineaConRuta(linea) ? anchoRutas : anchoTexto;
    ancho = std::max(ancho, medida.horizontalAdvance(linea));
  }
  const int topeTexto = TopeCajaToolkit(pantalla);
  // What the icon, the margins and the spacing take of the box is left to them.
  const int resto = caja.layout()->totalSizeHint().width() - etiqueta->sizeHint().width();
  // The label's own margins and indent come before its text; a few pixels spare keep a
  // line whose measure rounds differently from breaking.
  const QMargins m = etiqueta->contentsMargins();
  const int margenes = m.left() + m.right() + 2 * etiqueta->margin() + std::max(0, etiqueta->indent()) + 4;
  const int deTexto = anchoTexto ? std::min(anchoTexto + margenes, topeTexto - resto) : 0;
  const int deRutas = anchoRutas ? std::min(anchoRutas + margenes, pantalla - resto) : 0;
  const int pedido = std::max({0, deTexto, deRutas});
  // The toolkit sizes the box for the screen it stands on each time it lays it out, and
  // past its own limit it keeps the box narrower than its label, cutting every line at the
  // box's edge: the label asks no more than that limit, and the box grows to the rest once
  // the toolkit has laid it out (AplicarAnchoLineas).
  const QScreen* s = caja.screen() ? caja.screen() : QGuiApplication::primaryScreen();
  const int topeToolkit = TopeCajaToolkit(s ? s->availableGeometry().width() : pantalla) - resto;
  etiqueta->setMinimumWidth(std::clamp(pedido, 0, std::max(0, topeToolkit)));
  caja.setProperty(kAnchoCaja, pedido > topeToolkit ? pedido + resto : 0);
}

void AplicarAnchoLineas(QMessageBox& caja) {
  const int pedido = caja.property(kAnchoCaja).toInt();
  if (!caja.layout() || pedido <= caja.width()) return;
  // The label is left at the toolkit's limit (past it the toolkit breaks lines anywhere):
  // the box grows, and the label with it.
  caja.layout()->activate();
  const int alto = caja.layout()->hasHeightForWidth() ? caja.layout()->totalHeightForWidth(pedido)
                                                      : caja.layout()->totalMinimumSize().height();
  caja.setFixedSize(pedido, alto);
  // Grown, it stays on its screen.
  if (const QScreen* s = caja.screen()) {
    const QRect util = s->availableGeometry();
    QPoint lugar = caja.pos();
    if (lugar.x() + pedido > util.right() + 1) lugar.setX(std::max(util.left(), util.right() + 1 - pedido));
    if (lugar.y() + alto > util.bottom() + 1) lugar.setY(std::max(util.top(), util.bottom() + 1 - alto));
    if (lugar != caja.pos()) caja.move(lugar);
  }
}

std::unique_ptr<QMessageBox> CrearCajaMensaje(const QString& texto, int estilo, const QString& titulo, QWidget* padre,
                                              int anchoPantalla) {
  auto caja = std::make_unique<CajaQt>(padre);
  caja->setWindowTitle(titulo);
  caja->setText(texto);
  switch (estilo & 0x70) {
    case Msg::Critico: caja->setIcon(QMessageBox::Critical); break;
    case Msg::Pregunta: caja->setIcon(QMessageBox::Question); break;
    case Msg::Exclamacion: caja->setIcon(QMessageBox::Warning); break;
    case Msg::Informacion: caja->setIcon(QMessageBox::Information); break;
    default: break;
  }
  const auto botones = BotonesEstilo(estilo);
  const int porDefecto = BotonPorDefectoEstilo(estilo);
  QAbstractButton* escape = nullptr;
  QPushButton* primero = nullptr;
  for (int b : botones) {
    QPushButton* boton = caja->addButton(BotonQt(b));
    boton->setText(TextoBoton(b));
    boton->setProperty("respuesta", b);
    if (const int tecla = TeclaBoton(b)) caja->Tecla(tecla, boton);
    if (!primero) primero = boton;
    if (b == porDefecto) caja->setDefaultButton(boton);
    if (b == RespCancelar || (b == RespNo && !escape)) escape = boton;
  }
  if (!escape && botones.size() == 1) escape = primero;
  if (escape) caja->setEscapeButton(escape);
  AnchoSegunLineas(*caja, texto, anchoPantalla);
  AnchoSegunTitulo(*caja);  // the box sizes itself to its text, the caption counted too
  // F1: the help of the window it speaks for (the entry of the main window that asks).
  FijarAyudaDeLaVentanaDuena(caja.get());
  return caja;
}

namespace {

class CajasQt final : public ServicioMensajes {
 public:
  int Caja(const QString& texto, int estilo, const QString& titulo) override {
    FocoDevuelto foco;
    QWidget* padre = VentanaActiva();
    const QScreen* s = padre && padre->screen() ? padre->screen() : QGuiApplication::primaryScreen();
    const std::unique_ptr<QMessageBox> caja =
        CrearCajaMensaje(texto, estilo, titulo, padre, s ? s->availableGeometry().width() : 1024);
    caja->exec();
    if (QAbstractButton* pulsado = caja->clickedButton()) return pulsado->property("respuesta").toInt();
    const auto botones = BotonesEstilo(estilo);
    return botones.size() == 1 ? botones.front() : RespCancelar;
  }

  QString Entrada(const QString& pregunta, const QString& titulo, const QString& inicial, bool* aceptado) override {
    FocoDevuelto foco;
    QInputDialog caja(VentanaActiva());
    caja.setWindowTitle(titulo);
    caja.setLabelText(pregunta);
    caja.setTextValue(inicial);
    caja.setOkButtonText(QStringLiteral("Aceptar"));
    caja.setCancelButtonText(QStringLiteral("Cancelar"));
    caja.sizeHint();  // makes its layout, which fixes its least and greatest size
    AnchoSegunTitulo(caja);
    FijarAyudaDeLaVentanaDuena(&caja);
    const bool ok = caja.exec() == QDialog::Accepted;
    if (aceptado) *aceptado = ok;
    return ok ? caja.textValue() : QString();
  }
};

}  // namespace

void FijarVentanaPrincipal(QWidget* w) { Principal() = w; }
QWidget* VentanaPrincipal() { return Principal().data(); }

FocoDevuelto::FocoDevuelto() : ventana_(QApplication::activeWindow()), foco_(QApplication::focusWidget()) {}

FocoDevuelto::FocoDevuelto(QWidget* ventana)
    : ventana_(ventana ? ventana->window() : nullptr), foco_(ventana_ ? ventana_->focusWidget() : nullptr) {}

FocoDevuelto::~FocoDevuelto() {
  if (!ventana_ || !ventana_->isVisible()) return;
  ventana_->activateWindow();
  // A field the dialog took away (a rebuilt toolbar) leaves the keys with the window.
  if (foco_ && foco_->isVisible() && foco_->isEnabled() && foco_->window() == ventana_)
    foco_->setFocus(Qt::ActiveWindowFocusReason);
  else if (!ventana_->focusWidget())
    ventana_->setFocus(Qt::ActiveWindowFocusReason);
}

namespace {

// The working windows, the top one last.
std::vector<QPointer<QWidget>>& PilaTrabajo() {
  static std::vector<QPointer<QWidget>> pila;
  return pila;
}

void QuitarDePila(QWidget* w) {
  auto& pila = PilaTrabajo();
  std::erase_if(pila, [w](const QPointer<QWidget>& p) { return !p || p.data() == w; });
}

void PonerEncima(QWidget* w) {
  QuitarDePila(w);
  PilaTrabajo().emplace_back(w);
}

// Keeps a working window's place in the stack as it is shown, activated, hidden or gone.
class VigiaTrabajo final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = static_cast<QWidget*>(o);
    switch (e->type()) {
      case QEvent::Show:
      case QEvent::WindowActivate:
        if (w->isVisible()) PonerEncima(w);
        break;
      case QEvent::Hide:
        QuitarDePila(w);
        break;
      default: break;
    }
    return false;
  }
};

}  // namespace

void RegistrarVentanaTrabajo(QWidget* w, QWidget* dueno) {
  if (!w) return;
  if (dueno) dueno = dueno->window();
  if (!dueno || dueno == w || !dueno->windowHandle()) dueno = Principal().data();
  if (dueno && dueno != w && dueno->windowHandle()) {
    w->winId();
    if (w->windowHandle()) w->windowHandle()->setTransientParent(dueno->windowHandle());
  }
  static const char* const kVigilada = "velmaraVentanaTrabajo";
  if (!w->property(kVigilada).toBool()) {
    w->setProperty(kVigilada, true);
    auto* vigia = new VigiaTrabajo(w);
    w->installEventFilter(vigia);
    QObject::connect(w, &QObject::destroyed, [w] { QuitarDePila(w); });
  }
  if (w->isVisible()) PonerEncima(w);
}

QWidget* VentanaTrabajoSuperior() {
  auto& pila = PilaTrabajo();
  for (auto i = pila.rbegin(); i != pila.rend(); ++i)
    if (*i && (*i)->isVisible()) return i->data();
  return nullptr;
}

namespace {
std::vector<const void*>& VentanasDatosAbiertas() {
  static std::vector<const void*> v;
  return v;
}
}  // namespace

void FijarVentanaDatosAbierta(const void* ventana, bool abierta) {
  auto& v = VentanasDatosAbiertas();
  std::erase(v, ventana);
  if (abierta && ventana) v.push_back(ventana);
}

bool HayVentanaDatosAbierta() { return !VentanasDatosAbiertas().empty(); }

bool DevolverTecladoAVentanaDeTrabajo() {
  if (!VentanaTrabajoSuperior()) return false;
  QMetaObject::invokeMethod(
      qApp,
      [] {
        if (QApplication::activeModalWidget()) return;
        if (QWidget* w = VentanaTrabajoSuperior();
            w && w->isVisible() && w != QApplication::activeWindow()) {
          w->raise();
          w->activateWindow();
        }
      },
      Qt::QueuedConnection);
  return true;
}

bool HabilitarVentanaPrincipal(bool activar) {
  QWidget* p = Principal().data();
  if (HayVentanaDatosAbierta()) {
    if (p) p->setEnabled(false);
    // Once the window that asked (a report closing now) is gone from the screen.
    DevolverTecladoAVentanaDeTrabajo();
    return false;
  }
  if (!p) return false;
  p->setEnabled(true);
  if (activar) p->activateWindow();
  return true;
}

QWidget* VentanaActiva() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  QWidget* trabajo = VentanaTrabajoSuperior();
  if (QWidget* activa = QApplication::activeWindow(); activa && activa->isVisible())
    if (!(trabajo && activa == Principal().data())) return activa;
  return trabajo ? trabajo : Principal().data();
}

QWidget* PadreDialogo(QWidget* propuesto) {
  if (!propuesto) return VentanaActiva();
  if (propuesto->window() == Principal().data() && VentanaTrabajoSuperior()) return VentanaActiva();
  return propuesto;
}

void InstalarServiciosVentanas() {
  static CajasQt cajas;
  RegistrarServicioMensajes(&cajas);
  FijarAbridorEscritorio([](const QUrl& url) { return QDesktopServices::openUrl(url); });
}

namespace {
std::function<void(QDialog&)>& GuionDialogo() {
  static std::function<void(QDialog&)> g;
  return g;
}
}  // namespace

void FijarGuionDialogos(std::function<void(QDialog&)> guion) { GuionDialogo() = std::move(guion); }
bool HayGuionDialogos() { return bool(GuionDialogo()); }

namespace {
std::vector<QPointer<QDialog>>& DialogosEnCurso() {
  static std::vector<QPointer<QDialog>> v;
  return v;
}
}  // namespace

DialogoEnCurso::DialogoEnCurso(QDialog& d) : dialogo_(&d) { DialogosEnCurso().push_back(dialogo_); }

DialogoEnCurso::~DialogoEnCurso() {
  auto& v = DialogosEnCurso();
  for (auto it = v.rbegin(); it != v.rend(); ++it)
    if (*it == dialogo_) {
      v.erase(std::next(it).base());
      break;
    }
  std::erase_if(v, [](const QPointer<QDialog>& d) { return d.isNull(); });
}

void CerrarVentanasAbiertas(const std::function<bool(QWidget*)>& exceptuar) {
  // A copy: closing one may end another's run.
  const std::vector<QPointer<QDialog>> enCurso = DialogosEnCurso();
  for (auto it = enCurso.rbegin(); it != enCurso.rend(); ++it)
    if (QDialog* d = it->data(); d && !(exceptuar && exceptuar(d))) d->reject();
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  QWidget* principal = Principal().data();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != principal && w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip &&
        !(exceptuar && exceptuar(w)))
      w->close();
}

namespace {
int MostrarDialogo(QDialog& d) {
  const DialogoEnCurso enCurso(d);
  if (!GuionUsuario::Activo()) {
    FocoDevuelto foco;
    return d.exec();
  }
  if (GuionDialogo()) {
    FocoDevuelto foco;
    GuionUsuario::Preguntando(QStringLiteral("Dialogo"), d.windowTitle());
    GuionDialogo()(d);
    return d.result();
  }
  GuionUsuario::TomarRespuesta(QStringLiteral("Dialogo"), d.windowTitle(), nullptr, nullptr, nullptr);
  d.reject();
  return d.result();
}
}  // namespace

int EjecutarDialogo(QDialog& d) {
  // A refused command that runs out opens nothing more.
  if (RespuestasCalladas()) {
    d.setResult(QDialog::Rejected);
    return QDialog::Rejected;
  }
  // A dialog asked for without its window, or for the main window while a working window
  // is open, belongs to the window in front.
  if (QWidget* padre = PadreDialogo(d.parentWidget()); padre && padre != d.parentWidget() && padre != &d)
    d.setParent(padre, d.windowFlags());
  const int r = MostrarDialogo(d);
  // The command that waited on it goes on only while what it was let do still holds.
  if (!SeguirTrasRespuesta()) {
    d.setResult(QDialog::Rejected);
    return QDialog::Rejected;
  }
  return r;
}

}  // namespace velmara
