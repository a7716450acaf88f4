/*
 * Runs the help side of the program: the quick-start assistant, the product window, the tips
 * window, the web and mail entries and the direct export option. The assistant works in three
 * steps around one shared ValoresAsistente: IniciarQuikStart fills in its texts and sizes, the
 * modal QuickStart window writes the user's choice into it, and EjecutarEleccionAsistente turns
 * that choice into a main window entry once the window is gone. The windows also share the
 * program's configuration and the PresentacionTerminada mark, which decides whether About offers
 * its close button. Yes/no options are kept as -1 and 0.
 */
#include "shell/ayuda.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QUrlQuery>

#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "kernel/numeros.h"
#include "kernel/rutas.h"
#include "kernel/ventanas_datos.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/documentos_escritorio.h"
#include "platform/entorno.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/arranque.h"
#include "shell/configuracion_ini.h"
#include "shell/registro_dialogos.h"
#include "shell/velmaraf.h"
#include "kernel/estado_proceso.h"
#include "kernel/puerta.h"

namespace velmara {

// ---- Web and mail ------------------------------------------------------------------------

const QString kCorreoFabricante = QStringLiteral("soporte@velmara.example");

// The address must match the pattern whole, so a list of addresses, or one carrying "?" and extra
// mail fields, gives an invalid QUrl. A dot and a final part of two letters or more are required
// after the "@". ClickMail tells the user when the result is invalid.
QUrl EnlaceCorreo(const QString& correo, const QString& nombrePrograma) {
  static const QRegularExpression simple(
      QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}$"));
  const QString c = correo.trimmed();
  if (!simple.match(c).hasMatch()) return QUrl();
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(c);
  QUrlQuery q;
  // QUrlQuery expects its values already encoded. Encoding them first keeps a "&" or "=" in the
  // program's name inside the subject: "A&B" travels as "A%26B" and does not start another field.
  q.addQueryItem(QStringLiteral("subject"),
                 QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("Usuario ") + nombrePrograma)));
  q.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("Texto del mensaje"))));
  url.setQuery(q);
  return url;
}

bool ClickWeb() {
  // A page made only of spaces counts as none, and the built-in one is used.
  const QString d = RutasAlmacen().PaginaWeb.trimmed();
  const QString direccion = d.isEmpty() ? QString::fromLatin1(kPaginaWebFabricante) : d;
  if (!AbrirDireccionWeb(direccion)) {
    MsgBox(QStringLiteral("No fue posible abrir la página web ") + direccion, Msg::Exclamacion);
    return false;
  }
  return true;
}

bool ClickMail() {
  // The address is tested trimmed but passed on as written; EnlaceCorreo trims it again, and the
  // message below shows the user the configured text.
  const QString c = RutasAlmacen().CorreoSoporte.trimmed().isEmpty() ? kCorreoFabricante : RutasAlmacen().CorreoSoporte;
  // completeBaseName drops only the last extension, so the subject carries the executable's name
  // without ".exe" but keeps any earlier dots.
  const QString programa = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  const QUrl url = EnlaceCorreo(c, programa);
  if (!url.isValid()) {
    MsgBox(QStringLiteral("La dirección de correo de soporte no es válida:\n") + c, Msg::Exclamacion);
    return false;
  }
  // The fully encoded form keeps the escapes made in EnlaceCorreo; a prettier form could decode
  // some of them before the link reaches the desktop.
  if (!AbrirConEscritorio(url.toString(QUrl::FullyEncoded))) {
    MsgBox(QStringLiteral("No fue posible abrir el programa de correo en este equipo."), Msg::Exclamacion);
    return false;
  }
  return true;
}

// ---- "Exportación Directa (DDE)" -----------------------------------------------------------

QString RutaExportacionDirecta() { return CarpetaPrograma() + QStringLiteral("EXPORDDE.DAT"); }

int AlternarExportacionDirecta() {
  DatosPrograma& p = Programa();
  // Any value other than 0 counts as on, so it turns to 0, and 0 turns to -1.
  p.ExportacionDirecta = p.ExportacionDirecta != 0 ? 0 : -1;
  // Without a main window of this type, or without the entry, only the tick is skipped; the option
  // still changes and is still written.
  if (auto* v = qobject_cast<Velmaraf*>(VentanaPrincipal()))
    if (QAction* a = v->Entrada(QStringLiteral("mnuExportarDDE"))) a->setChecked(p.ExportacionDirecta != 0);
  // A failed write is reported but not undone: memory and the menu keep the new value while the
  // file was not rewritten with it.
  if (!GrabarLineasTexto(RutaExportacionDirecta(), {TextoNumeroLinea(p.ExportacionDirecta)}))
    MsgBox(TextoFalloReemplazo(RutaExportacionDirecta(),
                               QStringLiteral("No fue posible grabar el archivo ") + RutaExportacionDirecta()),
           Msg::Exclamacion);
  return p.ExportacionDirecta;
}

// ---- Quick start -------------------------------------------------------------------------

const QString kVersionPrograma = QStringLiteral("VELMARA 1.8.3");

// One instance, built on first use and returned by reference, so what QuickStart writes is what
// EjecutarEleccionAsistente reads.
ValoresAsistente& Asistente() {
  static ValoresAsistente v;
  return v;
}

// Must run before a QuickStart is built, since its constructor takes the window size, title and
// pictures from here. It leaves OpcionAsistente and RecienteAsistente alone; the constructor sets
// those to 0.
void IniciarQuikStart() {
  ValoresAsistente& a = Asistente();
  a.TituloAsistente = QStringLiteral("VELMARA") + QStringLiteral(": ") +
                      QStringLiteral("Administración y Gerencia de Costos de Obra");
  a.ImagenEncabezadoAsistente = CarpetaPrograma() + QStringLiteral("qsheader.bmp");
  a.AnchoAsistente = 760;
  a.AltoAsistente = 580;
  // Also the number of columns the icon strips are cut into. It has to agree with the five-element
  // arrays and the loops up to 5 in this code.
  a.NumeroOpcionesAsistente = 5;
  a.IconosAsistenteNormal = CarpetaPrograma() + QStringLiteral("toolsqf.bmp");
  a.IconosAsistenteResaltado = CarpetaPrograma() + QStringLiteral("toolsqo.bmp");
  // Vertical distance in pixels from one option to the next; with a separation of 0 the fifth
  // option starts 4 * 77 = 308 pixels below the first.
  a.PasoIconosAsistente = 77;
  a.SeparacionIconosAsistente = 0;
  const char* const titulos[5] = {" Crear un Nuevo Almacén ", " Abrir un Almacén Existente ",
                                  " Crear un Almacén a Partir de Otro ", " Abrir la Guía Rápida ",
                                  " Abrir el Tutor Electrónico "};
  const char* const descripciones[5] = {"Inicie un proyecto en blanco", "Abra un Almacén grabado con anterioridad",
                                        "Cree un Almacén usando como base otro ya existente",
                                        "Obtenga instrucciones para empezar a usar el programa rápidamente",
                                        "Realice ejercicios guiado paso a paso por el tutor electrónico"};
  for (int i = 0; i < 5; ++i) {
    // The titles carry a space at each end, which Dibujar trims before showing them. fromUtf8 is
    // needed for the accented letters in these narrow strings.
    a.OpcionesAsistente[size_t(i)].tooltip = QString::fromUtf8(titulos[i]);
    a.DescripcionesAsistente[size_t(i)] = QString::fromUtf8(descripciones[i]);
  }
}

namespace {
// Looks the main window up at each call, so the commands below can be stored before it exists.
// With no such window the call does nothing.
void EntradaPrincipal(const QString& nombre) {
  if (auto* v = qobject_cast<Velmaraf*>(VentanaPrincipal())) v->EjecutarEntrada(nombre);
}
}  // namespace

namespace {
OrdenesAsistente OrdenesIniciales() {
  OrdenesAsistente r;
  r.Nuevo = [] { EntradaPrincipal(QStringLiteral("mnuNuevo")); };
  r.Abrir = [] { EntradaPrincipal(QStringLiteral("mnuAbrir")); };
  r.NuevoBasado = [] { EntradaPrincipal(QStringLiteral("mnuNuevoBasado")); };
  r.Guia = [] { EntradaPrincipal(QStringLiteral("mnuGuia")); };
  r.Tutor = [] { EntradaPrincipal(QStringLiteral("mnuTutor")); };
  // The number is the entry's place in the recent list, counted from 1: the third entry runs
  // "mnuListArchivos(3)".
  r.Reciente = [](int i) { EntradaPrincipal(QStringLiteral("mnuListArchivos(%1)").arg(i)); };
  return r;
}
}  // namespace

// Filled with the defaults on first use only. A command replaced through this reference stays
// replaced until the registered restart at the end of the file puts the defaults back.
OrdenesAsistente& OrdenesDelAsistente() {
  static OrdenesAsistente o = OrdenesIniciales();
  return o;
}

// An empty command is skipped, and option 0 or one outside 1 to 5 runs nothing.
void EjecutarEleccionAsistente() {
  const ValoresAsistente& a = Asistente();
  const OrdenesAsistente& o = OrdenesDelAsistente();
  switch (a.OpcionAsistente) {
    case 1: if (o.Nuevo) o.Nuevo(); break;
    case 2: if (o.Abrir) o.Abrir(); break;
    case 3: if (o.NuevoBasado) o.NuevoBasado(); break;
    case 4: if (o.Guia) o.Guia(); break;
    case 5: if (o.Tutor) o.Tutor(); break;
    default: break;
  }
  // Tested apart from the option, so both would run if both were set. The window avoids that: each
  // choice it stores puts the other value at 0.
  if (a.RecienteAsistente > 0 && o.Reciente) o.Reciente(a.RecienteAsistente);
}

void AsistenteInicio() {
  IniciarQuikStart();
  // From here on an About window shows its close button, because its constructor tests this mark
  // for -1.
  Presentacion().PresentacionTerminada = -1;
  {
    // The inner block destroys the assistant before the chosen command runs, so a command that
    // opens its own dialog does not have this one still alive behind it. The choice survives
    // because it is kept in Asistente(), not in the window.
    QuickStart v;
    MostrarDialogoModal(v);
  }
  // Lets pending events, such as the repaint of what the assistant covered, be handled before a
  // command that may take long.
  QApplication::processEvents();
  EjecutarEleccionAsistente();
}

namespace {

const QColor kColorOpcion(0, 97, 183);
const QColor kColorReciente(80, 80, 80);
const QColor kColorEncima(255, 0, 0);

// Shortens a path from its middle so that it fits the width in the font.
QString RecortarTextoAncho(const QString& texto, const QFont& fuente, int ancho) {
  // A negative width, possible once margins are subtracted, is taken as 0.
  return QFontMetrics(fuente).elidedText(texto, Qt::ElideMiddle, std::max(ancho, 0));
}

// Changes the text colour alone, on a copy of the label's own palette, so the rest of its look is
// kept.
void PintarColor(QLabel* l, const QColor& c) {
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, c);
  l->setPalette(p);
}

}  // namespace

QuickStart::QuickStart(QWidget* padre)
    : QDialog(padre ? padre : VentanaPrincipal(),
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("QuickStart"));
  cargando_ = true;
  ValoresAsistente& a = Asistente();
  // Both values start at "nothing chosen", so closing the window from its title bar runs no
  // command and does not repeat an earlier choice.
  a.OpcionAsistente = 0;
  a.RecienteAsistente = 0;
  fondo_ = new QLabel(this);
  // Without mouse tracking Qt sends move events only while a button is held. The background label
  // covers the whole window, so its moves are what tell that the mouse has left an icon or
  // caption.
  fondo_->setMouseTracking(true);
  fondo_->installEventFilter(this);
  setMouseTracking(true);

  check1_ = new QCheckBox(QStringLiteral("Mostrar este Asistente al inicio"), this);
  check1_->setObjectName(QStringLiteral("Check1"));
  connect(check1_, &QCheckBox::toggled, this, [](bool si) {
    Config().MostrarAsistenteInicio = si ? -1 : 0;
    GrabarConfiguracion();
  });
  // Ticking it here runs its handler, as the window has always done.
  check1_->setChecked(Config().MostrarAsistenteInicio != 0);

  Inicializar_QuickStart();
  setWindowTitle(a.TituloAsistente);
  setFixedSize(a.AnchoAsistente, a.AltoAsistente);
  // Comes after setFixedSize, since rect() must already have the final size for the window to be
  // centred.
  if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
  QFont f = font();
  f.setPointSize(8);
  // Set before Dibujar, which paints and measures with font().
  setFont(f);
  Dibujar();
  cargando_ = false;
  FijarContextoAyuda(this, 0);  // F1: its section of the manual, found by the window's name
}

void QuickStart::Inicializar_QuickStart() {
  const ValoresAsistente& a = Asistente();
  picPickOff_.SetPicture(a.IconosAsistenteNormal);
  picPickOn_.SetPicture(a.IconosAsistenteResaltado);
  // Both strips are cut into the same single row of cells, so a cell number picks the normal and
  // the highlighted look of the same option.
  for (picPick* p : {&picPickOff_, &picPickOn_}) {
    p->SetCols(a.NumeroOpcionesAsistente);
    p->SetRows(1);
  }
  for (int i = 0; i < 5; ++i) {
    // Labels are made only where missing, so calling this again reloads the strips without
    // stacking second icons.
    if (!iconos_[size_t(i)]) {
      iconos_[size_t(i)] = new QLabel(this);
      iconos_[size_t(i)]->setObjectName(QStringLiteral("imgTool(%1)").arg(i));
      iconos_[size_t(i)]->setMouseTracking(true);
      iconos_[size_t(i)]->setCursor(Qt::PointingHandCursor);
      iconos_[size_t(i)]->installEventFilter(this);
    }
  }
}

// An index out of range gives null, which Resaltar relies on when a recent label is no longer
// there.
QLabel* QuickStart::LblReciente(int i) const {
  return i >= 0 && i < int(recientes_.size()) ? recientes_[size_t(i)] : nullptr;
}

// Paints the fixed parts (header, boxes, descriptions, footer) into one pixmap for the background
// label, and places real labels over it for whatever reacts to the mouse.
void QuickStart::Dibujar() {
  const ValoresAsistente& a = Asistente();
  const int W = a.AnchoAsistente, H = a.AltoAsistente, m = 16;
  QPixmap lienzo(W, H);
  lienzo.fill(palette().color(QPalette::Window));
  QPainter p(&lienzo);
  p.setFont(font());

  // Header picture; the colour of its pixel (1, 1) is the header colour.
  QPixmap cabecera;
  // Without a loadable header picture a plain 60 pixel band takes its place, and its colour then
  // serves for the bands and footer as well.
  if (!cabecera.load(a.ImagenEncabezadoAsistente)) {
    cabecera = QPixmap(W, 60);
    cabecera.fill(QColor(39, 69, 111));
  }
  // The min calls keep the sampled point inside a picture only one pixel wide or high.
  const QColor colorCabecera = cabecera.toImage().pixelColor(std::min(1, cabecera.width() - 1), std::min(1, cabecera.height() - 1));
  // Painted under the picture so that one narrower than the window still seems to fill the whole
  // width.
  p.fillRect(0, 0, W, cabecera.height(), colorCabecera);
  p.drawPixmap(0, 0, cabecera);
  p.setPen(QColor(192, 192, 192));
  p.drawLine(0, cabecera.height() - 1, W - 1, cabecera.height() - 1);
  // Last row of the header; the boxes below are measured from it, so a taller picture pushes them
  // down.
  const int T = cabecera.height() - 1;

  const QColor gris(192, 192, 192);
  // An outline whose lines lie on the rectangle's own first and last rows and columns
  // (Qt strokes one pixel outside the bottom-right corner), so that what is placed just
  // below a band does not cover its line.
  auto marco = [&](const QRect& r) { p.drawRect(r.adjusted(0, 0, -1, -1)); };
  // Draws one titled box and returns its title band, from whose bottom the callers place their
  // contents. With a 60 pixel header, T is 59, the box runs from row 75 to row 542 and the band
  // ends at row 107.
  auto caja = [&](int x1, int x2, const QString& titulo) {
    const int y1 = T + m, y2 = H - 2 * m - 6;
    p.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), Qt::white);
    p.setPen(gris);
    marco(QRect(QPoint(x1, y1), QPoint(x2, y2)));
    const QRect banda(QPoint(x1, y1), QPoint(x2, y1 + 2 * m));
    p.fillRect(banda, colorCabecera);
    marco(banda);
    // Light text on a dark header colour and dark on a light one, since the colour comes from the
    // picture. The footer and the check box follow the same rule.
    p.setPen(colorCabecera.lightness() < 128 ? Qt::white : Qt::black);
    QFont fb = font();
    fb.setBold(true);
    p.setFont(fb);
    p.drawText(banda, Qt::AlignCenter, titulo);
    p.setFont(font());
    return banda;
  };
  // The left box gets a third of the width left after three margins. For W = 760 and m = 16 it
  // spans 16 to 16 + 712 / 3 = 253, and the right one 269 to 744.
  const int izq1 = m, izq2 = m + (W - 3 * m) / 3;
  const QRect bandaIzq = caja(izq1, izq2, QStringLiteral("Proyectos Recientes"));
  const int der1 = izq2 + m, der2 = W - m;
  const QRect bandaDer = caja(der1, der2, QStringLiteral("Acceso Rápido"));

  // Recent stores.
  for (QLabel* l : recientes_) delete l;
  recientes_.clear();
  numeroReciente_.clear();
  const Configuracion& c = Config();
  int y = bandaIzq.bottom() + 4;
  for (int i = 1; i <= c.CantidadRecientes && i <= c.ListaRecientes.size(); ++i) {
    const QString ruta = c.ListaRecientes[i - 1];
    // A blank entry gets no label and no gap, but the numbering goes on. With entry 2 blank, the
    // labels at positions 0 and 1 stand for entries 1 and 3, and numeroReciente_ holds 1 and 3.
    if (ruta.trimmed().isEmpty()) continue;
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("lblReciente(%1)").arg(i - 1));
    const int ancho = (izq2 - izq1) - 8;
    l->setGeometry(izq1 + 4, y, ancho, 16);
    // The 12 pixels taken off leave room for the number in front; the whole path stays in the
    // tooltip.
    l->setText(QString::number(i) + QStringLiteral(". ") + RecortarTextoAncho(ruta, l->font(), ancho - 12));
    l->setToolTip(ruta);
    l->setTextFormat(Qt::PlainText);
    PintarColor(l, kColorReciente);
    l->setCursor(Qt::PointingHandCursor);
    l->setMouseTracking(true);
    l->installEventFilter(this);
    recientes_.push_back(l);
    numeroReciente_.push_back(i);
    y += 16;
  }

  // Options.
  int x = der1 + 1 + 10;
  int yi = bandaDer.bottom() + 1;
  QFont negrita = font();
  negrita.setPointSize(10);
  negrita.setBold(true);
  for (int i = 0; i < 5; ++i) {
    QLabel* ic = iconos_[size_t(i)];
    ic->move(x, yi);
    // Cells are counted from 1 and options from 0, hence the i + 1.
    picPickOff_.CopyCell(i + 1, ic);
    ic->setVisible(true);
    ic->setEnabled(true);
    if (!opciones_[size_t(i)]) {
      opciones_[size_t(i)] = new QLabel(this);
      opciones_[size_t(i)]->setObjectName(QStringLiteral("lblOpcion(%1)").arg(i));
      opciones_[size_t(i)]->setMouseTracking(true);
      opciones_[size_t(i)]->setCursor(Qt::PointingHandCursor);
      opciones_[size_t(i)]->installEventFilter(this);
    }
    QLabel* t = opciones_[size_t(i)];
    t->setFont(negrita);
    PintarColor(t, kColorOpcion);
    t->setText(a.OpcionesAsistente[size_t(i)].tooltip.trimmed());
    t->adjustSize();
    t->move(x + 97, yi + 20);
    p.setPen(Qt::black);
    p.setFont(font());
    // The description is painted on the background, so it does not react to the mouse as the icon
    // and the caption do.
    p.drawText(QRect(x + 97, yi + 40, der2 - x - 97 - 4, 32), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               a.DescripcionesAsistente[size_t(i)]);
    yi += a.PasoIconosAsistente + a.SeparacionIconosAsistente;
  }

  // Footer.
  const QRect pie(0, H - 22, W, 22);
  p.fillRect(pie, colorCabecera);
  p.setPen(gris);
  p.drawLine(0, H - 22, W - 1, H - 22);
  p.setPen(colorCabecera.lightness() < 128 ? Qt::white : Qt::black);
  p.drawText(QRect(4, H - 22, W / 2, 22), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Versión: ") + kVersionPrograma);
  // Painting must end before the pixmap is handed to the background label.
  p.end();

  fondo_->setGeometry(0, 0, W, H);
  fondo_->setPixmap(lienzo);
  // The background covers the whole window, so it has to lie below the other widgets or it would
  // hide them and take their clicks.
  fondo_->lower();
  check1_->setStyleSheet(QStringLiteral("QCheckBox{background:%1;color:%2;}")
                             .arg(colorCabecera.name(), colorCabecera.lightness() < 128 ? QStringLiteral("white")
                                                                                      : QStringLiteral("black")));
  check1_->adjustSize();
  check1_->move(W - 4 - check1_->width(), H - 11 - check1_->height() / 2);
  check1_->raise();
}

// Takes the option from 0 and stores it from 1, as 0 means none: the first icon gives
// OpcionAsistente = 1. accept() then ends the modal dialog, and the command runs later, in
// AsistenteInicio.
void QuickStart::ClickOpcion(int i) {
  Asistente().OpcionAsistente = i + 1;
  Asistente().RecienteAsistente = 0;
  accept();
}

// Takes the label's position, not the entry number; numeroReciente_ gives the number, which
// differs once a blank entry has been skipped.
void QuickStart::ClickReciente(int i) {
  if (i < 0 || i >= int(numeroReciente_.size())) return;
  Asistente().OpcionAsistente = 0;
  Asistente().RecienteAsistente = numeroReciente_[size_t(i)];
  accept();
}

void QuickStart::Tecla(int tecla, const QString& texto) {
  if (tecla == Qt::Key_Escape) {
    Asistente().OpcionAsistente = 0;
    Asistente().RecienteAsistente = 0;
    reject();
    return;
  }
  // A digit is the entry number itself, as printed before each path, so it does not go through
  // numeroReciente_. With CantidadRecientes at 4, "4" is accepted and "5" is ignored.
  if (texto.size() == 1 && texto[0] >= u'1' && texto[0] <= u'9') {
    const int n = texto[0].unicode() - u'0';
    if (n <= Config().CantidadRecientes) {
      Asistente().OpcionAsistente = 0;
      Asistente().RecienteAsistente = n;
      accept();
    }
  }
}

// The base class is not called, so QDialog's own handling of Enter and Escape does not apply;
// Tecla deals with Escape itself.
void QuickStart::keyPressEvent(QKeyEvent* e) { Tecla(e->key(), e->text()); }

// Keeps at most one highlighted element per kind, its index in resaltado_. The old one gets its
// normal look back before the new one is painted.
void QuickStart::Resaltar(int clase, int indice) {
  auto quitar = [this](int k) {
    const int i = resaltado_[k];
    if (i < 0) return;
    if (k == 0) picPickOff_.CopyCell(i + 1, iconos_[size_t(i)]);
    else if (k == 1) PintarColor(opciones_[size_t(i)], kColorOpcion);
    else if (QLabel* l = LblReciente(i)) PintarColor(l, kColorReciente);
    resaltado_[k] = -1;
  };
  if (clase < 0) {
    for (int k = 0; k < 3; ++k) quitar(k);
    return;
  }
  // The mouse sends many moves over the same element; this avoids repainting it for each one.
  if (resaltado_[clase] == indice) return;
  quitar(clase);
  if (indice < 0) return;
  if (clase == 0) picPickOn_.CopyCell(indice + 1, iconos_[size_t(indice)]);
  else if (clase == 1) PintarColor(opciones_[size_t(indice)], kColorEncima);
  else if (QLabel* l = LblReciente(indice)) PintarColor(l, kColorEncima);
  resaltado_[clase] = indice;
}

void QuickStart::mouseMoveEvent(QMouseEvent* e) {
  // A move that reaches the window itself is over no icon, caption or recent entry, so every
  // highlight goes.
  Resaltar(-1, -1);
  QDialog::mouseMoveEvent(e);
}

// Receives the events of the background, icons, captions and recent labels before they do. It
// finds which one sent the event and passes it to Resaltar or to a click method; returning true
// stops the event there.
bool QuickStart::eventFilter(QObject* o, QEvent* e) {
  const QEvent::Type tipo = e->type();
  if (tipo != QEvent::MouseMove && tipo != QEvent::MouseButtonRelease && tipo != QEvent::Leave)
    return QDialog::eventFilter(o, e);
  const bool clic = tipo == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
  if (o == fondo_) {
    if (tipo == QEvent::MouseMove) Resaltar(-1, -1);
    return false;
  }
  // The element under the mouse: its kind (0 icon, 1 caption, 2 recent store) and index.
  int clase = -1, indice = -1;
  for (int i = 0; i < 5 && clase < 0; ++i) {
    if (o == iconos_[size_t(i)]) clase = 0, indice = i;
    else if (o == opciones_[size_t(i)]) clase = 1, indice = i;
  }
  for (int i = 0; i < int(recientes_.size()) && clase < 0; ++i)
    if (o == recientes_[size_t(i)]) clase = 2, indice = i;
  if (clase < 0) return QDialog::eventFilter(o, e);
  if (tipo == QEvent::Leave) {
    // Leaving it, or a window coming over it, takes its highlight away.
    if (resaltado_[clase] == indice) Resaltar(clase, -1);
    return false;
  }
  if (clic) {
    clase == 2 ? ClickReciente(indice) : ClickOpcion(indice);
    return true;
  }
  // Releasing any button but the left one chooses nothing and goes on to the label.
  if (tipo == QEvent::MouseButtonRelease) return false;
  Resaltar(clase, indice);
  // Not passed on: the window's own move would give the normal look back at once.
  return true;
}

// ---- About ---------------------------------------------------------------------------------

QStringList TextosAcercaDe() {
  const QFileInfo exe(QCoreApplication::applicationFilePath());
  // If the file or its date can't be read the date is left empty, and the line ends in " [EXE: ]".
  const QString fecha = exe.exists() && exe.lastModified().isValid()
                            ? exe.lastModified().toString(QStringLiteral("yyyy/MM/dd"))
                            : QString();
  return {ObtenerSiglaSistema() + u' ' + ObtenerVersionWindows() + QStringLiteral(" [EXE: ") + fecha + QStringLiteral("]"),
          CarpetaPrograma()};
}

namespace {
// The product picture, drawn here rather than kept as a file.
QPixmap ImagenProducto() {
  QPixmap img(600, 290);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, 290);
  g.setColorAt(0, QColor(39, 69, 111));
  g.setColorAt(1, QColor(20, 36, 60));
  p.fillRect(img.rect(), g);
  // A stylised building: columns and slabs.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(242, 193, 78));
  // Each column is 18 pixels taller than the one before and starts 18 higher, so all of them end
  // at row 250: 120 + 130, 102 + 148, 84 + 166 and 66 + 184. The slab drawn next, from row 248,
  // covers their feet.
  for (int i = 0; i < 4; ++i) p.drawRect(40 + i * 44, 120 - i * 18, 30, 130 + i * 18);
  p.setBrush(QColor(255, 255, 255, 60));
  p.drawRect(30, 248, 200, 6);
  p.setPen(Qt::white);
  QFont f(QStringLiteral("Liberation Sans"));
  // Sizes in pixels, not points, keep the text within its rectangles whatever the screen's
  // resolution.
  f.setPixelSize(46);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(260, 40, 320, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VELMARA"));
  f.setPixelSize(15);
  f.setBold(false);
  p.setFont(f);
  p.drawText(QRect(262, 100, 330, 44), Qt::AlignLeft | Qt::TextWordWrap,
             QStringLiteral("Administración y Gerencia de Costos de Obra"));
  f.setPixelSize(13);
  p.setFont(f);
  p.setPen(QColor(242, 193, 78));
  p.drawText(QRect(262, 150, 320, 20), Qt::AlignLeft, kVersionPrograma);
  return img;
}
}  // namespace

About::About(bool splash, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::FramelessWindowHint |
                         (splash ? Qt::WindowStaysOnTopHint | Qt::SplashScreen : Qt::WindowFlags())) {
  setObjectName(QStringLiteral("About"));
  imagen_ = ImagenProducto();
  // The window takes the picture's size, and the button's place and the room for the folder are
  // measured from it.
  setFixedSize(imagen_.size());
  cerrar_ = new QPushButton(QStringLiteral("&Cerrar"), this);
  cerrar_->adjustSize();
  // At the bottom right; lowered below the two lines of text where the picture leaves the
  // room, so that the program folder runs to the picture's edge.
  const int abajo = height() - cerrar_->height();
  const int bajoTextos = kArribaTextos + 2 * QFontMetrics(FuenteTextos()).height() + 4;
  // With a line height of 13 and a button 24 high, the texts end at 228 + 26 + 4 = 258 and abajo
  // is 290 - 24 = 266, so the button goes to max(254, min(258, 264)) = 258. The inner limit keeps
  // it 2 pixels off the bottom edge under a larger font.
  cerrar_->move(width() - cerrar_->width() - 12, std::max(abajo - 12, std::min(bajoTextos, abajo - 2)));
  cerrar_->setVisible(Presentacion().PresentacionTerminada == -1);
  ConectarOrden(cerrar_, QStringLiteral("About|Cerrar"), this, &QDialog::close);
  if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
  // Has to follow the placing and showing of the button, as CarpetaMostrada shortens the folder
  // according to both. The tooltip is set only when something was cut.
  if (CarpetaMostrada() != TextosAcercaDe().value(1)) setToolTip(TextosAcercaDe().value(1));
  FijarContextoAyuda(this, 0);  // F1: its section of the manual, found by the window's name
}

QFont About::FuenteTextos() const {
  QFont f = font();
  f.setPointSize(8);
  return f;
}

QRect About::LugarCarpeta() const {
  const QFontMetrics m(FuenteTextos());
  // Second text line, one line height below the first. On the 600 pixel picture it is 600 - 8 -
  // 330 = 262 pixels wide before the button is considered.
  QRect r(kIzquierdaTextos, kArribaTextos + m.height(), width() - 8 - kIzquierdaTextos, m.height());
  // "&Cerrar" sits at the picture's bottom right: the folder ends before it.
  if (!cerrar_->isHidden() && r.intersects(cerrar_->geometry())) r.setRight(cerrar_->x() - 7);
  return r;
}

QString About::CarpetaMostrada() const {
  // A long folder keeps its start and its end, the whole of it in the tooltip.
  // The toolkit's elision may come out a pixel wider than asked: asked again a pixel
  // narrower until it fits.
  const QFontMetrics fm(FuenteTextos());
  const QString carpeta = TextosAcercaDe().value(1);
  const int ancho = LugarCarpeta().width();
  QString t = fm.elidedText(carpeta, Qt::ElideMiddle, ancho);
  // The bound on menos ends the search even when no shortened form fits the width.
  for (int menos = 1; fm.horizontalAdvance(t) > ancho && menos < ancho; ++menos)
    t = fm.elidedText(carpeta, Qt::ElideMiddle, ancho - menos);
  return t;
}

void About::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, imagen_);
  const QFont f = FuenteTextos();
  p.setFont(f);
  p.setPen(Qt::white);
  const QStringList t = TextosAcercaDe();
  // drawText with a point takes the baseline, so the font's ascent is added to the top of the
  // line.
  p.drawText(kIzquierdaTextos, kArribaTextos + QFontMetrics(f).ascent(), t.value(0));
  p.drawText(LugarCarpeta().left(), LugarCarpeta().top() + QFontMetrics(f).ascent(), CarpetaMostrada());
}

void About::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    // Goes through close(), as the button does, so that closeEvent runs and leaves its mark.
    close();
    return;
  }
  QDialog::keyPressEvent(e);
}

void About::closeEvent(QCloseEvent* e) {
  // Once the product window has been closed, later ones are built with their close button.
  Presentacion().PresentacionTerminada = -1;
  QDialog::closeEvent(e);
}

QWidget* CrearPresentacionAbout() {
  auto* w = new About(true);
  // Needed because nothing here keeps the pointer to delete it. The window is returned unshown,
  // and the caller must not use the pointer after it closes.
  w->setAttribute(Qt::WA_DeleteOnClose);
  return w;
}

void MostrarAcercaDe() {
  About v(false, VentanaPrincipal());
  MostrarDialogoModal(v);
}

// ---- Tips ----------------------------------------------------------------------------------

namespace {
// Outlives the window, so opening the tips again does not begin with the one shown last.
int& UltimaPista() {
  static int n = 0;
  return n;
}
}  // namespace

int ElegirPista(int numeroPistas, int ultima) {
  if (numeroPistas < 1) return 0;
  if (numeroPistas == 1) return 1;
  // Starting from the last tip makes the loop draw at least once. It can end because there are two
  // tips or more here. generateDouble stays below 1, so with 10 tips a draw of 0.37 gives int(3.7)
  // + 1 = 4, and the result stays within 1 to 10.
  int n = ultima;
  while (n == ultima) n = int(QRandomGenerator::global()->generateDouble() * numeroPistas) + 1;
  return n;
}

Pistas::Pistas(QWidget* padre)
    : QDialog(padre ? padre : VentanaPrincipal(),
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Pistas"));
  setWindowTitle(QStringLiteral("Pista del Día"));
  cargando_ = true;
  // Picture1: the tip's page, a grey strip with a bulb down its left side.
  auto* picture1 = new QLabel(this);
  picture1->setObjectName(QStringLiteral("Picture1"));
  const QSize tam(430, 230);
  QPixmap pagina(tam);
  pagina.fill(Qt::white);
  {
    QPainter p(&pagina);
    p.setRenderHint(QPainter::Antialiasing);
    // Starts at pixel 2 and ends two pixels short of the bottom, leaving room for the two-line
    // frame drawn afterwards.
    p.fillRect(QRect(QPoint(2, 2), QPoint(62, tam.height() - 3)), QColor(128, 128, 128));  // Shape1
    p.setBrush(QColor(255, 236, 130));
    p.setPen(QPen(QColor(90, 70, 10), 1.5));
    p.drawEllipse(QPointF(32, 36), 14, 14);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(26, 50, 12, 9));
    // Sunken frame: dark grey and black above and left, white and light grey below and right.
    p.setRenderHint(QPainter::Antialiasing, false);
    const int w = tam.width() - 1, h = tam.height() - 1;
    p.setPen(QColor(128, 128, 128));
    p.drawLine(0, 0, w, 0);
    p.drawLine(0, 0, 0, h);
    p.setPen(Qt::white);
    p.drawLine(0, h, w, h);
    p.drawLine(w, 0, w, h);
    p.setPen(Qt::black);
    p.drawLine(1, 1, w - 1, 1);
    p.drawLine(1, 1, 1, h - 1);
    p.setPen(QColor(192, 192, 192));
    p.drawLine(1, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, 1, w - 1, h - 1);
  }
  picture1->setPixmap(pagina);
  picture1->setGeometry(10, 10, tam.width(), tam.height());

  // A child of picture1, so its coordinates count from the page's corner: 76 clears the grey
  // strip, which ends at 62, and a width of 430 - 90 = 340 leaves 14 pixels on the right.
  label1_ = new QLabel(picture1);
  label1_->setObjectName(QStringLiteral("Label1"));
  QFont ft = label1_->font();
  ft.setBold(true);
  ft.setPointSize(ft.pointSize() + 2);
  label1_->setFont(ft);
  // Plain text shows any "<" or "&" in a tip as written instead of reading it as markup.
  label1_->setTextFormat(Qt::PlainText);
  label1_->setGeometry(76, 14, tam.width() - 90, 28);
  label2_ = new QLabel(picture1);
  label2_->setObjectName(QStringLiteral("Label2"));
  label2_->setTextFormat(Qt::PlainText);
  label2_->setWordWrap(true);
  label2_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label2_->setGeometry(76, 48, tam.width() - 90, tam.height() - 60);

  auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
  siguiente_ = new QPushButton(QStringLiteral("&Siguiente Pista"), this);
  check_ = new QCheckBox(QStringLiteral(" &Mostrar Pistas al Iniciar"), this);
  cerrar->adjustSize();
  siguiente_->adjustSize();
  check_->adjustSize();
  // QRect's bottom() and right() name the last pixel inside, hence the + 1. The page covers rows
  // 10 to 239, so the buttons start at 239 + 1 + 10 = 250.
  const int yb = picture1->geometry().bottom() + 1 + 10;
  cerrar->move(picture1->geometry().right() + 1 - cerrar->width(), yb);
  siguiente_->move(cerrar->x() - 10 - siguiente_->width(), yb);
  check_->move(picture1->x() + 2, yb + (cerrar->height() - check_->height()) / 2);
  // Set before the signal is connected, so showing the stored option does not save it again.
  check_->setChecked(Config().MostrarPistas != 0);
  setFixedSize(cerrar->geometry().right() + 1 + 10, cerrar->geometry().bottom() + 1 + 10);
  cerrar->setDefault(true);
  // Enter is kept for closing: an auto-default button would become the default one whenever it had
  // the focus.
  siguiente_->setAutoDefault(false);

  ConectarOrden(cerrar, QStringLiteral("Pistas|Cerrar"), this, &QDialog::accept);
  ConectarOrden(siguiente_, QStringLiteral("Pistas|Siguiente"), this, &Pistas::MostrarPistaAzar);
  connect(check_, &QCheckBox::toggled, this, [this](bool si) {
    Config().MostrarPistas = si ? -1 : 0;
    if (!cargando_) GrabarConfiguracion();
  });
  // Needs the final size fixed above.
  CentrarFormulario(this);
  MostrarPistaAzar();
  cargando_ = false;
}

void Pistas::MostrarPistaAzar() {
  // The number counts from 1 and is used as n - 1 in the table, so NumeroPistas() must not exceed
  // the number of tips in TablaPistas().
  const int n = ElegirPista(NumeroPistas(), UltimaPista());
  // With no tips the labels explain it, and both records of the last tip stay as they were.
  if (n == 0) {
    label1_->setText(QStringLiteral("No hay archivo de Pistas"));
    label2_->setText(QStringLiteral("Lo sentimos mucho, pero no es posible mostrar las pistas porque ") +
                     QStringLiteral("no se encuentra el archivo correspondiente. Para corregir esta ") +
                     QStringLiteral("situación, por favor reinstale el programa, y si el error persiste ") +
                     QStringLiteral("póngase en contacto con su distribuidor."));
    return;
  }
  const Pista& p = TablaPistas()[size_t(n - 1)];
  label1_->setText(p.Titulo);
  label2_->setText(p.Texto);
  // Kept twice: the shared value stops the next draw from repeating this tip, and the window's own
  // is what PistaMostrada returns.
  UltimaPista() = n;
  ultima_ = n;
}

QString Pistas::Titulo() const { return label1_->text(); }
QString Pistas::Texto() const { return label2_->text(); }

void MostrarPistas() {
  Pistas v;
  MostrarDialogoModal(v);
}

// Puts back only the values and the last tip; the assistant's commands are restored by the
// registered function below.
void ReiniciarAyuda() {
  Asistente() = ValoresAsistente{};
  UltimaPista() = 0;
}

// Back to the start state with the rest of the process (tests run each case from there).
namespace {
// The constant exists so that its initialiser registers the restart function when the program
// loads, with no call needed from elsewhere. That function also puts the default commands back,
// dropping any that were plugged in.
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Ventanas, "ayuda", [] {
  ReiniciarAyuda();
  OrdenesDelAsistente() = OrdenesIniciales();
});
}  // namespace

}  // namespace velmara
