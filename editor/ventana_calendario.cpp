#include "editor/ventana_calendario.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScreen>

#include "editor/dibujo_calendario.h"
#include "kernel/fechas.h"
#include "platform/confirmar_impresion.h"
#include "platform/impresora.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"

namespace velmara {

namespace {

QString Hoy() { return QString::fromStdString(FechaHoy()); }

constexpr int TemaAyudaCalendario = 34;

}  // namespace

frmFecha::frmFecha(const PeticionFechaReg& PeticionFecha, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::FramelessWindowHint), peticion_(PeticionFecha) {
  setObjectName(QStringLiteral("frmFecha"));  // the help finds its section by this name
  setModal(true);
  // A blank title: an empty one would be replaced by the program's name.
  setWindowTitle(QStringLiteral(" "));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);

  QString nombre = peticion_.Fuente.trimmed();
  if (nombre.isEmpty()) nombre = ServiciosFechas().FuentePantalla;
  fuente_ = nombre.isEmpty() ? QApplication::font() : QFont(nombre);
  fuente_.setPointSize(peticion_.Tamano > 0 ? peticion_.Tamano : 8);
  fuente_.setBold(peticion_.Negrita);
  caracter_ = MedirCaracter(fuente_);
  // The small sizes the callers ask for were meant for bitmap fonts that drew them large:
  // the same face is scaled, cells and all, until its digits are as tall as the desktop's
  // own text.
  const int legible = QFontMetrics(QApplication::font()).height();
  if (caracter_.height() > 0 && caracter_.height() < legible) {
    fuente_.setPointSizeF(fuente_.pointSizeF() * legible / caracter_.height());
    caracter_ = MedirCaracter(fuente_);
  }

  dia_ = DiaInicialCalendario(peticion_.Fecha, Hoy());
  mes_ = ArmarMes(dia_.Anio, dia_.Mes, peticion_.Compacto != 0);
  setFixedSize(TamanoCalendario(caracter_.width(), caracter_.height(), peticion_.Compacto != 0));
  Redibujar();

  const QPoint pedido(peticion_.Izquierda / TwipsPorPixel, peticion_.Arriba / TwipsPorPixel);
  QScreen* pantalla = QGuiApplication::screenAt(pedido);
  if (!pantalla) pantalla = QGuiApplication::primaryScreen();
  if (pantalla) Ubicar(pantalla->availableGeometry());
}

QString frmFecha::FechaElegida() const { return aceptado_ ? dia_.Texto() : QString(); }

void frmFecha::Ubicar(const QRect& pantalla) {
  move(UbicarCalendario(peticion_.Izquierda, peticion_.Arriba, size(), pantalla));
}

void frmFecha::Redibujar(bool rojoPorColumna) {
  if (mes_.Anio != dia_.Anio || mes_.Mes != dia_.Mes) mes_ = ArmarMes(dia_.Anio, dia_.Mes, peticion_.Compacto != 0);
  imagen_ = DibujarCalendario(mes_, fuente_);
  int fila = 0, columna = 0;
  if (mes_.Celda(dia_.Dia, &fila, &columna)) {
    // A mouse pick marks the Sunday column in red; the keys follow the day's own flag.
    const bool rojo = rojoPorColumna ? columna == 0 : mes_.NoHabil[fila][columna];
    ResaltarDia(&imagen_, mes_, fila, columna, rojo, fuente_);
  }
  update();
}

void frmFecha::Paso(PasoCalendario paso) {
  dia_ = DarPaso(dia_, paso, mes_, Hoy());
  Redibujar();
}

void frmFecha::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, imagen_);
}

void frmFecha::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Redibujar();
}

void frmFecha::closeEvent(QCloseEvent* e) {
  if (!aceptado_) setResult(QDialog::Rejected);
  QDialog::closeEvent(e);
}

void frmFecha::keyPressEvent(QKeyEvent* e) {
  // Each key with the shift state its row names; any other state does nothing.
  const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
  const bool sin = m == Qt::NoModifier, ctrl = m == Qt::ControlModifier;
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!sin) return;
      aceptado_ = true;
      accept();
      return;
    case Qt::Key_Escape:
      if (sin) reject();
      return;
    case Qt::Key_F4:
      if (m == Qt::AltModifier) reject();
      return;
    case Qt::Key_Left: if (sin) Paso(PasoCalendario::DiaAnterior); return;
    case Qt::Key_Right: if (sin) Paso(PasoCalendario::DiaSiguiente); return;
    case Qt::Key_Up:
      if (sin || ctrl) Paso(ctrl ? PasoCalendario::AnioAnterior : PasoCalendario::SemanaAnterior);
      return;
    case Qt::Key_Down:
      if (sin || ctrl) Paso(ctrl ? PasoCalendario::AnioSiguiente : PasoCalendario::SemanaSiguiente);
      return;
    case Qt::Key_PageUp: if (sin) Paso(PasoCalendario::MesAnterior); return;
    case Qt::Key_PageDown: if (sin) Paso(PasoCalendario::MesSiguiente); return;
    case Qt::Key_Home: if (sin) Paso(PasoCalendario::Hoy); return;
    case Qt::Key_P:
      if (ctrl) ImprimirCalendario(dia_.Anio, dia_.Mes, this);
      return;
    case Qt::Key_F1:
      if (sin && ServiciosFechas().MostrarAyuda) ServiciosFechas().MostrarAyuda(TemaAyudaCalendario, objectName());
      return;
    default:
      e->ignore();
  }
}

void frmFecha::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const ToqueCalendario t = TocarCalendario(e->position().toPoint(), caracter_.width(), caracter_.height(),
                                            imagen_.width(), mes_);
  switch (t.tipo) {
    case ToqueCalendario::Cerrar:
      reject();
      return;
    case ToqueCalendario::Arrastrar:
      arrastrando_ = true;
      origenArrastre_ = e->globalPosition().toPoint() - pos();
      return;
    case ToqueCalendario::Dia:
      dia_.Dia = mes_.Dia[t.fila][t.columna];
      Redibujar(true);
      return;
    case ToqueCalendario::Nada:
      return;
  }
}

void frmFecha::mouseMoveEvent(QMouseEvent* e) {
  if (arrastrando_) move(e->globalPosition().toPoint() - origenArrastre_);
}

void frmFecha::mouseReleaseEvent(QMouseEvent*) { arrastrando_ = false; }

void frmFecha::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const ToqueCalendario t = TocarCalendario(e->position().toPoint(), caracter_.width(), caracter_.height(),
                                            imagen_.width(), mes_);
  if (t.tipo != ToqueCalendario::Dia) return;
  dia_.Dia = mes_.Dia[t.fila][t.columna];
  if (peticion_.EditarFestivos) {
    AlternarFestivo(dia_.Texto());
    mes_ = ArmarMes(dia_.Anio, dia_.Mes, peticion_.Compacto != 0);
    Redibujar();
    return;
  }
  aceptado_ = true;
  accept();
}

QString MostrarCalendario(PeticionFechaReg& PeticionFecha, QWidget* padre) {
  if (GuionUsuario::Activo()) {
    QString respuesta;
    bool aceptado = false;
    GuionUsuario::TomarRespuesta(QStringLiteral("Calendario"), PeticionFecha.Fecha, nullptr, &respuesta, &aceptado);
    PeticionFecha.Fecha = aceptado ? respuesta : QString();
    return PeticionFecha.Fecha;
  }
  QWidget* dueno = PadreDialogo(padre);
  FocoDevuelto foco(dueno);  // the keyboard back to the window that asked for the date
  frmFecha v(PeticionFecha, dueno);
  v.exec();
  PeticionFecha.Fecha = v.FechaElegida();
  return PeticionFecha.Fecha;
}

void ImprimirCalendario(int anio, int mes, QWidget* padre) {
  const QString titulo = QStringLiteral("Imprimir Calendario");
  // The month is one page: no preview is offered.
  ValoresImpresionDocumento().MostrarVistaPrevia = false;
  if (ConfirmarImpresion(QStringLiteral("Desea imprimir el Calendario?"), titulo, padre) == 0) return;
  // Printing to a PDF file asks for the file first, as every print does.
  if (!ConfirmarDestinoImpresion(padre)) return;
  // A job of its own on the printer chosen, since the month sets its own page margins.
  QPrinter impresora(QPrinter::HighResolution);
  CopiarImpresoraSistema(impresora);
  if (!DibujarCalendario(anio, mes, &impresora))
    MsgBox(QStringLiteral("No fue posible imprimir el Calendario"), Msg::Exclamacion, titulo);
}

}  // namespace velmara
