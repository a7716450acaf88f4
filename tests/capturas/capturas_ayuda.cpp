// The tutor and the quick guide played as a reader follows them, and their pictures. This
// program reads each page, takes out of it what the reader is told to do, in the page's
// order, and does exactly that in the real windows of VELMARA, run whole in a temporary
// folder: the menu entries it names, the keys it names, the texts it says to type, the
// buttons, the rows to choose in a list, the answers to the program's questions. The
// pages carry marks for that, which the help window shows as ordinary text:
//
//   <span class="menu">Almacen ▸ Insumos</span>    choose the menu entry
//   <span class="tecla atajo">Ctrl+I</span>       the entry's shortcut (compared, not pressed)
//   <span class="tecla">Enter</span>              press the key
//   <b class="campo">Fecha</b>                    the cursor stands on this field, where the
//                                                 window opened or the keys named took it;
//                                                 data-campo gives the caption when the
//                                                 words differ
//   <b class="texto">20260302</b>                 type this into the field just named (in a
//                                                 dialog's box it must replace what the box
//                                                 showed)
//   <b class="clic">Aceptar</b>                   click this button, box or option
//   <b class="elija">000000001</b>                in the list, take the row with this code
//   <b class="archivo">CASA TUTOR</b>             the name written in the file chooser
//   <span class="mensaje">Desea ...?</span>       the program says this ("[...]" stands for a
//                                                 part that changes)
//   <b class="respuesta">No</b>                   the reader's answer to the message right after
//                                                 it, or else to the one right before it
//   <span class="cifra" data-fila="CEM01" data-columna="Saldo">5</span>
//                                                 the report window shows this figure there;
//                                                 with data-campo, the field of the card or
//                                                 the box of the dialog in front
//   <table class="registros">                     one record per row: the key marked "tecla
//                                                 entre" before the table, pressed once, takes
//                                                 the cursor from the field of one heading to
//                                                 the field of the next; each cell is typed in
//                                                 the field of its heading (an empty one is
//                                                 passed over), each row saved with "tecla tras"
//                                                 after its last written cell
//   <img src="imagenes/x.png">                    the picture of the window in front, now
//   <span class="aparte">...</span>               an aside: nothing in it is played
//   <span class="seguida">...</span>              played only when the page follows another one
//                                                 in the same program (the reader who goes on
//                                                 from the tutor to the quick guide)
//
// What the program says must be what the page says, in its order: a question or a notice
// the page does not name, one it names that does not come, a text typed in a field other
// than the one the page names, a menu entry out of reach, a figure the window does not
// show, all fail the run.
//
//   capturas_ayuda <carpeta>     plays the quick guide as a reader who starts with it, then
//                                the tutor and the quick guide after it in one program, as
//                                a reader who follows both; each run in a program of its own
//                                (scripts/capturas gives resources/ayuda/imagenes/). The
//                                pictures go to <carpeta>, each made where it first shows.
//   capturas_ayuda --recorrido <n> <carpeta>
//                                plays run n alone (0 the quick guide, 1 the tutor and the
//                                guide after it): the tests give each run an entry of its own.
//   capturas_ayuda --recorridos <n>
//                                ends with 0 when the program has n runs, so that a new run
//                                gets its entry.
//
// It ends with 1 when anything failed.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "app/conexiones.h"
#include "editor/estado_editor.h"
#include "editor/lienzo_editor.h"
#include "editor/modelo_editor.h"
#include "editor/modelo_ventana.h"
#include "editor/ventana_editor.h"
#include "editor/ventana_lista.h"
#include "documents/sesion_documento.h"
#include "kernel/almacen.h"
#include "kernel/cabecera.h"
#include "kernel/permisos.h"
#include "platform/carpetas.h"
#include "platform/cuadricula.h"
#include "platform/documentos_escritorio.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/ventana_informe.h"
#include "shell/arranque.h"
#include "shell/datos_generales.h"
#include "shell/menus_logica.h"
#include "shell/velmaraf.h"
#include "shell/ventana_ayuda.h"
#include "tests/apoyo/apoyo.h"
#include "tests/shell/lo_que_se_lee.h"

namespace velmara {
namespace {

// The runs, each in a program of its own, and the pages each plays in order: the quick guide
// as the reader who starts with it; the tutor, and the quick guide after it as the reader who
// goes on in the same program. A picture is made in the first page that shows it.
const std::vector<std::vector<const char*>> kRecorridos = {{"guia/guiavelmara.html"},
                                                           {"tutor.html", "guia/guiavelmara.html"}};

QString g_salida;  // where the pictures go
// The reader keeps the page open in the help window while he follows it (VELMARA_CON_AYUDA
// set): on the screen the run has, the help must leave in sight what each window opened
// is read by, before and after F1 in it.
bool g_conAyuda = false;
QString g_raiz;    // the temporary folder, shown as an ordinary home folder in the pictures
const QString kCasa = QStringLiteral("/home/usuario/");
int g_fallos = 0;

void Decir(const QString& t) {
  std::printf("%s\n", qUtf8Printable(t));
  std::fflush(stdout);
}

// ---- the marks of a page

struct Marca {
  QString clase;  // menu, atajo, tecla, entre, tras, campo, texto, clic, elija, archivo, mensaje,
                  // respuesta, cifra, figura, registros
  QString texto;
  QMap<QString, QString> datos;                 // the data- attributes
  QStringList columnas;                         // registros: the headings
  std::vector<QStringList> filas;               // registros: the cells
  QString paso;                                 // the section it is in
};

QString Texto(QString html) {
  html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
  html.replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  html.replace(QStringLiteral("&nbsp;"), QStringLiteral(" ")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  html.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return html.simplified();
}

QMap<QString, QString> Datos(const QString& atributos) {
  QMap<QString, QString> r;
  static const QRegularExpression re(QStringLiteral("data-([a-z]+)=\"([^\"]*)\""));
  for (auto it = re.globalMatch(atributos); it.hasNext();) {
    const auto m = it.next();
    r[m.captured(1)] = Texto(m.captured(2));
  }
  return r;
}

// Where the element opened at `desde` (its tag name given) closes, counting elements of the
// same name inside it; the position just after its closing tag.
int Cierre(const QString& html, int desde, const QString& nombre) {
  const QRegularExpression re(QStringLiteral("<(/?)") + nombre + QStringLiteral("[\\s>]"));
  int nivel = 1;
  for (auto it = re.globalMatch(html, desde); it.hasNext();) {
    const auto m = it.next();
    nivel += m.captured(1).isEmpty() ? 1 : -1;
    if (nivel == 0) return int(html.indexOf(u'>', m.capturedStart()) + 1);
  }
  return int(html.size());
}

// The marks from the page's first section on (what comes before it describes, it asks
// for nothing).
std::vector<Marca> LeerMarcas(const QString& html, bool seguida) {
  std::vector<Marca> r;
  static const QRegularExpression etiqueta(
      QStringLiteral("<h2 id=\"([^\"]*)\"|<img src=\"([^\"]*)\"|<table class=\"registros\"|<(span|b) class=\"([^\"]*)\"([^>]*)>"));
  QString paso;
  int i = int(html.indexOf(QStringLiteral("<h2")));
  if (i < 0) return r;
  for (QRegularExpressionMatch m = etiqueta.match(html, i); m.hasMatch(); m = etiqueta.match(html, i)) {
    i = int(m.capturedEnd());
    Marca k;
    if (!m.captured(1).isEmpty()) {
      paso = m.captured(1);
      continue;
    }
    if (!m.captured(2).isEmpty()) {
      k.clase = QStringLiteral("figura");
      k.texto = QFileInfo(m.captured(2)).completeBaseName();
      k.datos[QStringLiteral("src")] = m.captured(2);
    } else if (m.captured(3).isEmpty()) {
      const int fin = Cierre(html, i, QStringLiteral("table"));
      const QString tabla = html.mid(i, fin - i);
      i = fin;
      k.clase = QStringLiteral("registros");
      static const QRegularExpression th(QStringLiteral("<th>(.*?)</th>")), fila(QStringLiteral("<tr>(.*?)</tr>")),
          td(QStringLiteral("<td>(.*?)</td>"));
      for (auto it = th.globalMatch(tabla); it.hasNext();) k.columnas << Texto(it.next().captured(1));
      for (auto it = fila.globalMatch(tabla); it.hasNext();) {
        QStringList celdas;
        for (auto jt = td.globalMatch(it.next().captured(1)); jt.hasNext();) celdas << Texto(jt.next().captured(1));
        if (!celdas.isEmpty()) k.filas.push_back(celdas);
      }
    } else {
      const QString nombre = m.captured(3);
      const QStringList clases = m.captured(4).split(u' ', Qt::SkipEmptyParts);
      const int fin = Cierre(html, i, nombre);
      const QString dentro = html.mid(i, fin - i - nombre.size() - 3);
      // An aside is never played; a part for the reader who goes on from another page,
      // only then (its marks are read as the page's own).
      if (clases.value(0) == QStringLiteral("aparte") || (clases.value(0) == QStringLiteral("seguida") && !seguida)) {
        i = fin;
        continue;
      }
      static const QSet<QString> conocidas{QStringLiteral("menu"),    QStringLiteral("tecla"),   QStringLiteral("campo"),
                                           QStringLiteral("texto"),   QStringLiteral("clic"),    QStringLiteral("elija"),
                                           QStringLiteral("archivo"), QStringLiteral("mensaje"), QStringLiteral("respuesta"),
                                           QStringLiteral("cifra")};
      if (!conocidas.contains(clases.value(0))) continue;  // an ordinary span (emphasis, a path)
      i = fin;
      k.clase = clases.value(0);
      if (k.clase == QStringLiteral("tecla") && clases.size() > 1) k.clase = clases[1];  // atajo, entre, tras
      k.texto = Texto(dentro);
      k.datos = Datos(m.captured(5));
    }
    k.paso = paso;
    r.push_back(k);
  }
  // Each answer goes with the message right after it ("responda No a «...»"), or else with
  // the one right before it («...»: "responda Sí").
  std::vector<Marca> pareadas;
  for (size_t j = 0; j < r.size(); ++j) {
    if (r[j].clase != QStringLiteral("respuesta")) {
      pareadas.push_back(r[j]);
      continue;
    }
    const QString respuesta = QStringLiteral("respuesta");
    if (j + 1 < r.size() && r[j + 1].clase == QStringLiteral("mensaje") && !r[j + 1].datos.contains(respuesta))
      r[j + 1].datos[respuesta] = r[j].texto;
    else if (!pareadas.empty() && pareadas.back().clase == QStringLiteral("mensaje") &&
             !pareadas.back().datos.contains(respuesta))
      pareadas.back().datos[respuesta] = r[j].texto;
    else
      pareadas.push_back(r[j]);  // an answer to nothing: the run says so
  }
  return pareadas;
}

bool Pasiva(const Marca& k) {
  static const QSet<QString> pasivas{QStringLiteral("campo"),     QStringLiteral("mensaje"), QStringLiteral("respuesta"),
                                     QStringLiteral("archivo"),   QStringLiteral("atajo"),   QStringLiteral("entre"),
                                     QStringLiteral("tras"),      QStringLiteral("cifra"),   QStringLiteral("figura")};
  return pasivas.contains(k.clase);
}

// ---- the run

std::vector<Marca> g_marcas;
size_t g_i = 0;                 // the next mark to play
QString g_pagina;               // the page played, for the messages
QSet<QString> g_propias;        // the pictures this page makes
QStringList g_guardadas;
Velmaraf* g_principal = nullptr;
QPointer<QWidget> g_trabajo;    // the data or report window the last menu entry opened
std::vector<QWidget*> g_dialogos;  // the dialogs being played, innermost last
QString g_campo;                // the field the page named last
QPointer<QWidget> g_campoDialogo;  // in a dialog: the box of that field
QAction* g_menu = nullptr;      // the entry chosen last
QString g_entre, g_tras;        // the keys of the next table of records
// What the program said and was not yet matched with the page, and what the page said.
size_t g_mostrados = 0;
struct Esperado {
  QString clase;  // mensaje or archivo
  QString texto;
  QString respuesta;
  QString paso;
};
std::vector<Esperado> g_esperados;

QString Donde() {
  if (g_marcas.empty()) return g_pagina;
  const Marca& k = g_marcas[std::min(g_i, g_marcas.size()) - (g_i > 0 ? 1 : 0)];
  return QStringLiteral("%1#%2").arg(g_pagina, k.paso);
}

void Fallo(const QString& t) {
  ++g_fallos;
  std::fprintf(stderr, "FALLO (%s): %s\n", qUtf8Printable(Donde()), qUtf8Printable(t));
  std::fflush(stderr);
}
void FalloGuion(const QString& t) { Fallo(t); }

void Procesar() {
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

QString SinAtajo(QString t) {
  t = t.section(u'\t', 0, 0);
  t.remove(u'&');
  return t.trimmed();
}

bool Igual(const QString& a, const QString& b) { return SinAtajo(a).compare(SinAtajo(b), Qt::CaseInsensitive) == 0; }

// ---- pictures

// The widest picture the help window's page shows whole, inside a numbered step too; a wider
// window is scaled down to it.
constexpr int kAnchoPagina = 760;

// The picture as the page shows it: no wider than the page, and with a palette of its own
// most frequent colours, every pixel taking the nearest of them. (A fixed palette with
// dithering strews specks over the flat grey of the windows.)
QImage ParaPagina(const QImage& captura) {
  QImage img = captura.convertToFormat(QImage::Format_RGB32);
  if (img.width() > kAnchoPagina) img = img.scaledToWidth(kAnchoPagina, Qt::SmoothTransformation);
  QHash<QRgb, int> cuenta;
  for (int y = 0; y < img.height(); ++y) {
    const auto* fila = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) ++cuenta[fila[x]];
  }
  std::vector<std::pair<int, QRgb>> colores;
  for (auto it = cuenta.cbegin(); it != cuenta.cend(); ++it) colores.emplace_back(-it.value(), it.key());
  std::sort(colores.begin(), colores.end());
  QList<QRgb> paleta;
  for (size_t i = 0; i < colores.size() && i < 256; ++i) paleta << colores[i].second;
  return img.convertToFormat(QImage::Format_Indexed8, paleta);
}

void Guardar(QWidget* w, const QString& nombre) {
  Procesar();
  const QImage img = ParaPagina(w->grab().toImage());
  QImageWriter escritor(g_salida + nombre + QStringLiteral(".png"), "png");
  if (!escritor.write(img)) {
    Fallo(nombre + QStringLiteral(": ") + escritor.errorString());
    return;
  }
  g_guardadas << nombre;
  Decir(QStringLiteral("  %1.png  %2x%3  \"%4\"").arg(nombre).arg(img.width()).arg(img.height()).arg(w->windowTitle()));
}

// The same, with the temporary folder in its labels and boxes shown as an ordinary one
// for the picture and put back after.
void GuardarSinTemporal(QWidget* w, const QString& nombre) {
  std::vector<std::function<void()>> volver;
  for (QLabel* l : w->findChildren<QLabel*>())
    if (const QString t = l->text(); t.contains(g_raiz)) {
      l->setText(QString(t).replace(g_raiz, kCasa));
      volver.push_back([l, t] { l->setText(t); });
    }
  for (QLineEdit* l : w->findChildren<QLineEdit*>())
    if (const QString t = l->text(); t.contains(g_raiz)) {
      l->setText(QString(t).replace(g_raiz, kCasa));
      volver.push_back([l, t] { l->setText(t); });
    }
  for (QListWidget* l : w->findChildren<QListWidget*>())
    for (int i = 0; i < l->count(); ++i)
      if (QListWidgetItem* it = l->item(i); it->text().contains(g_raiz)) {
        const QString t = it->text();
        it->setText(QString(t).replace(g_raiz, kCasa));
        volver.push_back([it, t] { it->setText(t); });
      }
  Guardar(w, nombre);
  for (auto& f : volver) f();
}

// The main window as the user sees it, with the day of the tutor's month-end on its status
// line (the run's own day is whatever day it runs).
void GuardarPrincipal(Velmaraf* v, const QString& nombre) {
  DatosEstado d;
  auto sinTemporal = [](QString ruta) { return ruta.replace(g_raiz, kCasa); };
  d.AlmacenActual = sinTemporal(Almacen().AlmacenActual);
  d.AlmacenTemporal = sinTemporal(Almacen().AlmacenTemporal);
  d.AlmacenSinGrabar = Almacen().AlmacenSinGrabar;
  d.AlmacenModificado = Almacen().AlmacenModificado;
  d.NivelAcceso = Permisos().NivelAcceso;
  d.Hoy = QStringLiteral("20260331");
  d.FechaCorteInventario = CabeceraAlmacen().FechaCorteInventario;
  const QString antes = v->Panel3D1()->text();
  v->Panel3D1()->setText(TextoEstado(d));
  GuardarSinTemporal(v, nombre);
  v->Panel3D1()->setText(antes);
}

// ---- the window in front and its fields

QWidget* Frente() {
  if (!g_dialogos.empty()) return g_dialogos.back();
  if (QWidget* m = QApplication::activeModalWidget()) return m;
  if (g_trabajo && g_trabajo->isVisible()) return g_trabajo;
  return g_principal;
}

// The caption of an editor column. A document's card has the captions of its lines and
// totals in its picture, so its columns are named by the document's own column model.
QString TituloColumna(VentanaEditor* w, int c) {
  ModeloEditor& e = w->Logica().Editor();
  if (c < 1 || c > e.NumColumnas()) return {};
  if (auto* d = dynamic_cast<SesionDocumento*>(&w->Logica()); d && size_t(c) <= d->Columnas().size())
    return d->Columnas()[size_t(c - 1)].Titulo.trimmed();
  QStringList partes;
  for (const QString& t : e.Col(c).Titulos)
    if (!t.trimmed().isEmpty()) partes << t.trimmed();
  return partes.join(u' ');
}

QString CampoActual(VentanaEditor* w) { return TituloColumna(w, w->Logica().Editor().ColumnaActual); }

// The box of a dialog's field: the one its label stands beside (or above).
QWidget* CajaDeRotulo(QWidget* dialogo, const QString& nombre) {
  for (QLabel* l : dialogo->findChildren<QLabel*>()) {
    if (!l->isVisible() || !Igual(l->text(), nombre)) continue;
    if (l->buddy()) return l->buddy();
    for (QGridLayout* g : dialogo->findChildren<QGridLayout*>()) {
      const int i = g->indexOf(l);
      if (i < 0) continue;
      int fila = 0, columna = 0, filas = 0, columnas = 0;
      g->getItemPosition(i, &fila, &columna, &filas, &columnas);
      for (const auto& [f, c] : {std::pair{fila, columna + columnas}, std::pair{fila + filas, columna}})
        if (QLayoutItem* it = g->itemAtPosition(f, c); it && it->widget() && it->widget()->focusPolicy() != Qt::NoFocus)
          return it->widget();
    }
  }
  return nullptr;
}

// Where the keys of the window in front go: an editor's edit box, a list's rows, or the
// window's focused box.
QWidget* Receptor(QWidget* w) {
  if (auto* e = dynamic_cast<VentanaEditor*>(w)) return e->Vista()->CajaEnUso();
  if (auto* l = qobject_cast<Ventana*>(w)) return l->Lienzo();
  if (QWidget* f = w->focusWidget()) return f;
  return w;
}

// Each key name as the pages write it.
bool Tecla(const QString& nombre, int* tecla, Qt::KeyboardModifiers* mods) {
  static const QMap<QString, int> teclas{
      {QStringLiteral("Enter"), Qt::Key_Return}, {QStringLiteral("Tab"), Qt::Key_Tab},
      {QStringLiteral("AvPág"), Qt::Key_PageDown}, {QStringLiteral("RePág"), Qt::Key_PageUp},
      {QStringLiteral("Esc"), Qt::Key_Escape},    {QStringLiteral("Inicio"), Qt::Key_Home},
      {QStringLiteral("Fin"), Qt::Key_End},       {QStringLiteral("Supr"), Qt::Key_Delete},
      {QStringLiteral("Insertar"), Qt::Key_Insert}, {QStringLiteral("Abajo"), Qt::Key_Down},
      {QStringLiteral("Arriba"), Qt::Key_Up}};
  QStringList partes = nombre.split(u'+');
  *mods = Qt::NoModifier;
  while (partes.size() > 1) {
    const QString m = partes.takeFirst();
    if (m == QStringLiteral("Ctrl")) *mods |= Qt::ControlModifier;
    else if (m == QStringLiteral("May") || m == QStringLiteral("Shift")) *mods |= Qt::ShiftModifier;
    else if (m == QStringLiteral("Alt")) *mods |= Qt::AltModifier;
    else return false;
  }
  const QString t = partes.value(0);
  if (teclas.contains(t)) *tecla = teclas[t];
  else if (t.size() == 1 && t[0].isLetterOrNumber()) *tecla = t[0].toUpper().unicode();
  else if (t.size() == 2 && t[0] == u'F' && t[1].isDigit()) *tecla = Qt::Key_F1 + t[1].digitValue() - 1;
  else return false;
  return true;
}

// ---- what the program says

int CodigoRespuesta(const QString& r) {
  if (Igual(r, QStringLiteral("Sí"))) return RespSi;
  if (Igual(r, QStringLiteral("No"))) return RespNo;
  if (Igual(r, QStringLiteral("Cancelar"))) return RespCancelar;
  if (Igual(r, QStringLiteral("Aceptar")) || Igual(r, QStringLiteral("acepte"))) return RespAceptar;
  return 0;
}

// The message's text holds the page's words ("[...]" stands for any part).
bool Dice(QString mostrado, const QString& pagina) {
  mostrado = mostrado.replace(u'\r', u' ').replace(u'\n', u' ').simplified();
  qsizetype desde = 0;
  for (const QString& trozo : pagina.split(QStringLiteral("[...]"))) {
    const QString t = trozo.simplified();
    if (t.isEmpty()) continue;
    desde = mostrado.indexOf(t, desde);
    if (desde < 0) return false;
    desde += t.size();
  }
  return true;
}

// Everything the program said since the last look against what the page has said so far,
// in order; then whatever the page has said that did not come.
void Cotejar() {
  const auto& m = GuionUsuario::Mostrados();
  for (; g_mostrados < m.size(); ++g_mostrados) {
    const MensajeMostrado& d = m[g_mostrados];
    const QString t = QString(d.texto).replace(u'\r', u' ').replace(u'\n', u' ').simplified();
    Decir(QStringLiteral("  el programa dice [%1]: %2").arg(d.clase, t));
    const QString clase = d.clase == QStringLiteral("MsgBox") || d.clase == QStringLiteral("InputBox")
                              ? QStringLiteral("mensaje")
                              : QStringLiteral("archivo");
    if (g_esperados.empty() || g_esperados.front().clase != clase ||
        (clase == QStringLiteral("mensaje") && !Dice(t, g_esperados.front().texto))) {
      Fallo(QStringLiteral("el texto no dice \"%1\" aquí").arg(t));
      continue;
    }
    const Esperado e = g_esperados.front();
    g_esperados.erase(g_esperados.begin());
    if (clase != QStringLiteral("mensaje")) continue;
    const bool pregunta = BotonesEstilo(d.estilo).size() > 1;
    if (pregunta && e.respuesta.isEmpty()) Fallo(QStringLiteral("el texto no dice qué responder a \"%1\"").arg(t));
    if (!pregunta && !e.respuesta.isEmpty())
      Fallo(QStringLiteral("\"%1\" es un aviso, no una pregunta: no se responde %2").arg(t, e.respuesta));
    if (pregunta && !e.respuesta.isEmpty() && d.respuesta != CodigoRespuesta(e.respuesta))
      Fallo(QStringLiteral("a \"%1\" no se respondió %2").arg(t, e.respuesta));
  }
  for (const Esperado& e : g_esperados)
    Fallo(QStringLiteral("el programa no dijo \"%1\" (%2)").arg(e.texto, e.paso));
  g_esperados.clear();
}

// Before an action: the answers that the page gives after it, up to the next action, go to
// the scripted user in their order.
void ResponderLoQueSigue() {
  // The scripted user is not told which question each answer is for (the page writes a
  // line break of a box as a blank): Cotejar compares the texts and the answers given.
  for (size_t j = g_i; j < g_marcas.size() && Pasiva(g_marcas[j]); ++j) {
    const Marca& k = g_marcas[j];
    if (k.clase == QStringLiteral("mensaje") && k.datos.contains(QStringLiteral("respuesta"))) {
      const QString r = k.datos.value(QStringLiteral("respuesta"));
      if (!CodigoRespuesta(r)) Fallo(QStringLiteral("respuesta desconocida: ") + r);
      GuionUsuario::Responder(CodigoRespuesta(r));
    } else if (k.clase == QStringLiteral("archivo")) {
      GuionUsuario::ResponderTexto(g_raiz + QStringLiteral("datos/") + k.texto);
    }
  }
}

// ---- playing

void Reproducir(QWidget* dialogo);

// Runs the action; a window that it opens modally (a list, a dialog of the program's own)
// is played in until it closes.
void ConModales(const std::function<void()>& accion) {
  QSet<QWidget*> vistos;
  if (QWidget* m = QApplication::activeModalWidget()) vistos.insert(m);
  QTimer espera;
  espera.setInterval(20);
  QObject::connect(&espera, &QTimer::timeout, [&] {
    QWidget* m = QApplication::activeModalWidget();
    if (!m || vistos.contains(m) || (!g_dialogos.empty() && g_dialogos.back() == m)) return;
    vistos.insert(m);
    espera.stop();
    Reproducir(m);
    if (m->isVisible()) {
      Fallo(QStringLiteral("el texto deja abierta la ventana \"%1\"").arg(m->windowTitle()));
      m->close();
    }
    espera.start();
  });
  espera.start();
  accion();
  espera.stop();
  Procesar();
}

// Where the help stands now over the window in front: what it covers there of what that
// window is read by fails the run.
void MirarAyuda(const QString& momento) {
  if (!g_conAyuda) return;
  VentanaAyuda* a = VentanaAyudaAbierta();
  QWidget* w = Frente();
  if (!a || !a->isVisible() || !w || w == a) return;
  Procesar();
  const QStringList cubiertas = prueba::CubiertasPorAyuda(w, a);
  const QRect m = a->frameGeometry();
  Decir(QStringLiteral("  ayuda en %1,%2 %3x%4 sobre \"%5\" (%6)")
            .arg(m.x()).arg(m.y()).arg(m.width()).arg(m.height()).arg(w->windowTitle().trimmed(), momento));
  if (!cubiertas.isEmpty())
    Fallo(QStringLiteral("%1: la ayuda cubre en \"%2\" %3")
              .arg(momento, w->windowTitle().trimmed(), cubiertas.join(QStringLiteral(", "))));
}

// The reader opens the page in the help window (Ayuda ▸ Tutor, Ayuda ▸ Guía Rápida) before
// the first window it sends him to.
QString g_paginaEnAyuda;
void AbrirPaginaEnAyuda() {
  if (!g_conAyuda || g_paginaEnAyuda == g_pagina) return;
  g_paginaEnAyuda = g_pagina;
  // From the main window's menu, the window in use.
  QApplication::setActiveWindow(g_principal);
  Procesar();
  if (!(g_pagina.startsWith(QStringLiteral("guia")) ? ClickGuia() : ClickTutor()) || !VentanaAyudaAbierta())
    Fallo(QStringLiteral("la ayuda no abre la página"));
  Procesar();
}

// F1 in the window the menu entry opened: its page in the help, which goes where that
// window's rule puts it; then back to the page being followed.
void F1EnVentana() {
  if (!g_conAyuda || !g_trabajo || !g_trabajo->isVisible()) return;
  MirarAyuda(QStringLiteral("al abrirse"));
  QPointer<VentanaAyuda> a = VentanaAyudaAbierta();
  const QString pagina = a ? a->PaginaActual() : QString();
  QWidget* w = g_trabajo;
  QApplication::setActiveWindow(w);
  QWidget* campo = Receptor(w) ? Receptor(w) : w;
  ConModales([&] { QTest::keyClick(campo, Qt::Key_F1); });
  MirarAyuda(QStringLiteral("con F1"));
  if (a && !pagina.isEmpty()) a->MostrarPagina(pagina);
  if (w->isVisible()) QApplication::setActiveWindow(w);
  Procesar();
}

void ElegirMenu(const Marca& k) {
  if (!g_dialogos.empty() || (g_trabajo && g_trabajo->isVisible()) || !g_principal->isEnabled()) {
    Fallo(QStringLiteral("%1: la ventana principal no está a mano (\"%2\" sigue abierta)")
              .arg(k.texto, Frente()->windowTitle()));
    return;
  }
  AbrirPaginaEnAyuda();
  QList<QAction*> acciones = g_principal->menuBar()->actions();
  QAction* a = nullptr;
  for (const QString& parte : k.texto.split(QStringLiteral(" ▸ "))) {
    a = nullptr;
    for (QAction* x : acciones)
      if (x->isVisible() && SinAtajo(x->text()) == parte) a = x;
    if (!a) break;
    if (a->menu()) acciones = a->menu()->actions();
  }
  g_menu = a;
  if (!a || a->menu()) {
    Fallo(QStringLiteral("no hay entrada ") + k.texto);
    return;
  }
  if (!a->isEnabled()) {
    Fallo(k.texto + QStringLiteral(": la entrada está deshabilitada"));
    return;
  }
  Decir(QStringLiteral("> ") + k.texto);
  QSet<QWidget*> antes;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) antes.insert(w);
  // The backup window shows only with the scripted answers put aside; its own questions
  // take them again.
  const bool respaldo = k.texto.contains(QStringLiteral("Copia de Seguridad"));
  if (respaldo) GuionUsuario::Desactivar();
  ConModales([&] {
    if (respaldo) {
      QTimer::singleShot(0, [] {
        GuionUsuario::Activar();
        GuionUsuario::Estricto(true);
      });
    }
    a->trigger();
  });
  GuionUsuario::Activar();
  GuionUsuario::Estricto(true);
  g_campo.clear();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !antes.contains(w) && !qobject_cast<QMenu*>(w) && w != VentanaAyudaAbierta()) {
      g_trabajo = w;
      // The pictures keep a reader's screen: no wider than 1000 nor higher than 720. With
      // the help open, the windows keep the size they take on the run's screen.
      if (!g_conAyuda && (w->width() > 1000 || w->height() > 720))
        w->resize(qMin(w->width(), 1000), qMin(w->height(), 720));
      Procesar();
    }
  F1EnVentana();
}

void ComprobarAtajo(const Marca& k) {
  const QString atajo = g_menu ? g_menu->shortcut().toString(QKeySequence::NativeText) : QString();
  if (atajo.compare(k.texto, Qt::CaseInsensitive) != 0)
    Fallo(QStringLiteral("el atajo de la entrada es \"%1\", el texto dice %2").arg(atajo, k.texto));
}

// Whether the page names, before its next action, the field the cursor now stands on.
bool NombraElCampo() {
  for (size_t j = g_i; j < g_marcas.size() && Pasiva(g_marcas[j]); ++j)
    if (g_marcas[j].clase == QStringLiteral("campo")) return true;
  return false;
}

// `nombrar`: a key the page names on its own, which must then name where Enter or Tab
// took the cursor.
void Pulsar(const QString& nombre, bool nombrar = false) {
  int tecla = 0;
  Qt::KeyboardModifiers mods;
  if (!Tecla(nombre, &tecla, &mods)) {
    Fallo(QStringLiteral("tecla desconocida: ") + nombre);
    return;
  }
  QPointer<QWidget> w = Frente();
  QWidget* r = Receptor(w);
  if (QWidget* ventana = r->window(); ventana != QApplication::activeWindow()) QApplication::setActiveWindow(ventana);
  ConModales([&] { QTest::keyClick(r, Qt::Key(tecla), mods); });
  Procesar();
  if (auto* e = dynamic_cast<VentanaEditor*>(w.data()); e && e->isVisible()) {
    Decir(QStringLiteral("  %1 -> %2").arg(nombre, CampoActual(e)));
    if (nombrar && mods == Qt::NoModifier && (tecla == Qt::Key_Return || tecla == Qt::Key_Tab) && !NombraElCampo())
      Fallo(QStringLiteral("después de %1 el texto no nombra el campo al que llega, \"%2\"").arg(nombre, CampoActual(e)));
  } else {
    Decir(QStringLiteral("  ") + nombre);
  }
}

// The field the page names: where the cursor stands (in a dialog, where the reader puts it).
void NombrarCampo(const QString& nombre) {
  g_campo = nombre;
  QWidget* w = Frente();
  if (auto* e = dynamic_cast<VentanaEditor*>(w)) {
    if (!Igual(CampoActual(e), nombre))
      Fallo(QStringLiteral("el cursor está en \"%1\", el texto nombra \"%2\"").arg(CampoActual(e), nombre));
    return;
  }
  g_campoDialogo = CajaDeRotulo(w, nombre);
  if (!g_campoDialogo) {
    Fallo(QStringLiteral("\"%1\" no tiene un campo \"%2\"").arg(w->windowTitle(), nombre));
    return;
  }
  // The reader moves the cursor only with the keys the page names: the window opened on
  // this box, or those keys took it there.
  if (w != QApplication::activeWindow()) QApplication::setActiveWindow(w);
  Procesar();
  QWidget* f = w->focusWidget();
  if (f != g_campoDialogo && !g_campoDialogo->isAncestorOf(f)) {
    QString donde = f ? f->objectName() : QString();
    for (QLabel* l : w->findChildren<QLabel*>())
      if (f && l->isVisible() && CajaDeRotulo(w, l->text()) == f) donde = SinAtajo(l->text());
    Fallo(QStringLiteral("el cursor está en \"%1\", el texto nombra \"%2\"").arg(donde, nombre));
  }
}

// The text of a dialog's box as it shows it.
QString TextoCaja(QWidget* caja) {
  if (auto* l = qobject_cast<QLineEdit*>(caja)) return l->text();
  if (auto* p = qobject_cast<QPlainTextEdit*>(caja)) return p->toPlainText();
  if (auto* c = qobject_cast<QComboBox*>(caja)) return c->currentText();
  return {};
}

// Types the text key by key, accented letters included.
void Escribir(QWidget* caja, const QString& texto) {
  for (const QChar c : texto) {
    if (c.unicode() < 128) {
      QTest::keyClick(caja, char(c.unicode()));
      continue;
    }
    const auto tecla = Qt::Key(c.toUpper().unicode());
    QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c));
    QKeyEvent soltada(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(c));
    QApplication::sendEvent(caja, &pulsada);
    QApplication::sendEvent(caja, &soltada);
  }
  Procesar();
}

void EscribirTexto(const QString& texto) {
  QWidget* w = Frente();
  if (g_campo.isEmpty()) Fallo(QStringLiteral("el texto no dice en qué campo se escribe \"%1\"").arg(texto));
  if (auto* e = dynamic_cast<VentanaEditor*>(w)) {
    if (!g_campo.isEmpty() && !Igual(CampoActual(e), g_campo))
      Fallo(QStringLiteral("\"%1\" cae en \"%2\", el texto dice \"%3\"").arg(texto, CampoActual(e), g_campo));
    Decir(QStringLiteral("  escribe \"%1\" en %2").arg(texto, CampoActual(e)));
    const int columna = e->Logica().Editor().ColumnaActual;
    const QPointer<QWidget> sigue = e;
    ConModales([&] { Escribir(Receptor(w), texto); });
    if (sigue && e->isVisible() && e->Logica().Editor().ColumnaActual != columna)
      Fallo(QStringLiteral("al escribir \"%1\" el cursor pasó a \"%2\"").arg(texto, CampoActual(e)));
    return;
  }
  QWidget* f = w->focusWidget();
  if (!g_campoDialogo || !f || (f != g_campoDialogo && !g_campoDialogo->isAncestorOf(f)))
    Fallo(QStringLiteral("\"%1\" no cae en el campo \"%2\"").arg(texto, g_campo));
  Decir(QStringLiteral("  escribe \"%1\" en %2").arg(texto, g_campo));
  Escribir(f ? f : w, texto);
  // The page says to write the text over what the box showed: the box holds it alone.
  if (g_campoDialogo && TextoCaja(g_campoDialogo) != texto)
    Fallo(QStringLiteral("\"%1\" muestra \"%2\" después de escribir \"%3\"")
              .arg(g_campo, TextoCaja(g_campoDialogo), texto));
}

// The button, box or option of the window in front with that caption.
void Clic(const QString& nombre) {
  QWidget* w = Frente();
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
    if (b->isVisible() && Igual(b->text(), nombre)) {
      if (!b->isEnabled()) Fallo(QStringLiteral("\"%1\" está deshabilitado").arg(nombre));
      Decir(QStringLiteral("  clic en ") + nombre);
      ConModales([&] { b->click(); });
      return;
    }
  for (QLabel* l : w->findChildren<QLabel*>())
    if (l->isVisible() && Igual(l->text(), nombre)) {
      Decir(QStringLiteral("  clic en ") + nombre);
      ConModales([&] { QTest::mouseClick(l, Qt::LeftButton); });
      return;
    }
  Fallo(QStringLiteral("\"%1\" no tiene \"%2\"").arg(w->windowTitle(), nombre));
}

// In the list in front: down to the row of the code, and Enter.
void ElegirFila(const QString& codigo) {
  auto* l = qobject_cast<Ventana*>(Frente());
  if (!l) {
    Fallo(QStringLiteral("no hay una lista abierta para elegir ") + codigo);
    return;
  }
  QString actual;
  for (int n = 0; n < 200 && (!l->Modelo().CodigoActual(&actual) || actual != codigo); ++n)
    QTest::keyClick(l->Lienzo(), Qt::Key_Down);
  if (actual != codigo) {
    Fallo(QStringLiteral("la lista \"%1\" no tiene %2").arg(l->windowTitle().trimmed(), codigo));
    return;
  }
  Decir(QStringLiteral("  en la lista \"%1\" elige %2").arg(l->windowTitle().trimmed(), codigo));
  ConModales([&] { QTest::keyClick(l->Lienzo(), Qt::Key_Return); });
}

// The number of a figure as the windows write it ("1,600,000", "304000.00", "19.00%").
double Numero(QString t) {
  t.remove(u',');
  const bool porcentaje = t.endsWith(u'%');
  if (porcentaje) t.chop(1);
  bool ok = false;
  const double v = t.trimmed().toDouble(&ok);
  return ok ? (porcentaje ? v / 100 : v) : -1e300;
}

// A field of the record on the card: its cell as the card writes it; a figure with
// thousands separators is one of the card's totals, compared by its value.
void CifraFicha(VentanaEditor* w, const Marca& k) {
  Procesar();
  ModeloEditor& e = w->Logica().Editor();
  const QString campo = k.datos.value(QStringLiteral("campo"));
  int c = 0;
  for (int j = 1; j <= e.NumColumnas() && !c; ++j)
    if (Igual(TituloColumna(w, j), campo)) c = j;
  if (!c) {
    Fallo(QStringLiteral("la ventana no tiene el campo ") + campo);
    return;
  }
  const QString celda = QString::fromStdString(e.TextoCelda(1, c)).trimmed();
  Decir(QStringLiteral("  %1: %2").arg(campo, celda));
  const bool igual = k.texto.contains(u',') ? qAbs(Numero(celda) - Numero(k.texto)) < 0.005 : celda == k.texto;
  if (!igual) Fallo(QStringLiteral("%1: la ventana muestra %2, el texto dice %3").arg(campo, celda, k.texto));
}

// A dialog's box: its text as shown.
void CifraDialogo(QWidget* w, const Marca& k) {
  const QString campo = k.datos.value(QStringLiteral("campo"));
  QWidget* caja = CajaDeRotulo(w, campo);
  if (!qobject_cast<QLineEdit*>(caja) && !qobject_cast<QPlainTextEdit*>(caja) && !qobject_cast<QComboBox*>(caja))
    return Fallo(QStringLiteral("\"%1\" no tiene un campo \"%2\"").arg(w->windowTitle(), campo));
  const QString texto = TextoCaja(caja);
  Decir(QStringLiteral("  %1: %2").arg(campo, texto));
  if (texto != k.texto) Fallo(QStringLiteral("%1: la ventana muestra %2, el texto dice %3").arg(campo, texto, k.texto));
}

// A report's cell: the row whose first column is `fila`, the column whose caption (its
// heading rows joined) holds `columna`.
void Cifra(const Marca& k) {
  if (auto* w = dynamic_cast<VentanaEditor*>(Frente())) return CifraFicha(w, k);
  if (!g_dialogos.empty()) return CifraDialogo(g_dialogos.back(), k);
  auto* informe = qobject_cast<VentanaInforme*>(Frente());
  if (!informe) {
    Fallo(QStringLiteral("no hay un informe que muestre ") + k.texto);
    return;
  }
  Cuadricula& g = informe->Grilla();
  const QString fila = k.datos.value(QStringLiteral("fila")), columna = k.datos.value(QStringLiteral("columna"));
  int c = -1;
  for (int j = 0; j < g.Cols() && c < 0; ++j) {
    QStringList titulo;
    for (int i = 0; i < g.FixedRows(); ++i) titulo << g.TextMatrix(i, j).trimmed();
    if (titulo.join(u' ').simplified().contains(columna)) c = j;
  }
  QString mostrado;
  bool hay = false;
  for (int i = g.FixedRows(); i < g.Rows() && c >= 0 && !hay; ++i)
    if (g.TextMatrix(i, 0).trimmed() == fila) mostrado = g.TextMatrix(i, c).trimmed(), hay = true;
  Decir(QStringLiteral("  %1 / %2: %3").arg(fila, columna, mostrado));
  if (!hay) Fallo(QStringLiteral("la ventana no muestra %1 / %2").arg(fila, columna));
  else if (mostrado != k.texto) Fallo(QStringLiteral("%1 / %2: la ventana muestra %3, el texto dice %4").arg(fila, columna, mostrado, k.texto));
}

void Figura(const Marca& k) {
  if (!g_propias.contains(k.texto)) return;
  if (g_guardadas.contains(k.texto)) {
    Fallo(QStringLiteral("la figura %1 sale dos veces").arg(k.texto));
    return;
  }
  QWidget* w = Frente();
  if (w == g_principal) GuardarPrincipal(g_principal, k.texto);
  else GuardarSinTemporal(w, k.texto);
}

// One record per row, as a reader types it: the cursor stands on the first heading's field;
// the key between the columns, pressed once, must take it to the next heading's field, and
// so on; each cell is typed in its field (an empty one is passed over) and, after the row's
// last written cell, the key after the row saves it.
void Registros(const Marca& k) {
  auto* w = dynamic_cast<VentanaEditor*>(Frente());
  if (!w) {
    Fallo(QStringLiteral("no hay una ventana de datos para la tabla"));
    return;
  }
  if (g_entre.isEmpty() || g_tras.isEmpty()) Fallo(QStringLiteral("el texto no dice con qué teclas se llena la tabla"));
  for (size_t f = 0; f < k.filas.size(); ++f) {
    const QStringList& fila = k.filas[f];
    qsizetype ultima = std::min(fila.size(), k.columnas.size()) - 1;
    while (ultima > 0 && fila[ultima].isEmpty()) --ultima;
    for (qsizetype j = 0; j <= ultima; ++j) {
      if (j > 0) Pulsar(g_entre);
      if (!Igual(CampoActual(w), k.columnas[j]))
        Fallo(QStringLiteral("%1: el cursor está en \"%2\", la tabla dice \"%3\"")
                  .arg(fila.value(0), CampoActual(w), k.columnas[j]));
      if (fila[j].isEmpty()) continue;
      g_campo = k.columnas[j];
      EscribirTexto(fila[j]);
    }
    // What the page says after the table answers the last save.
    Cotejar();
    if (f + 1 == k.filas.size()) ResponderLoQueSigue();
    Pulsar(g_tras);
  }
}

void Jugar(const Marca& k) {
  const QString& c = k.clase;
  if (!Pasiva(k)) {
    Cotejar();
    ResponderLoQueSigue();
  }
  if (c == QStringLiteral("menu")) ElegirMenu(k);
  else if (c == QStringLiteral("atajo")) ComprobarAtajo(k);
  else if (c == QStringLiteral("tecla")) Pulsar(k.texto, true);
  else if (c == QStringLiteral("entre")) g_entre = k.texto;
  else if (c == QStringLiteral("tras")) g_tras = k.texto;
  else if (c == QStringLiteral("campo")) NombrarCampo(k.datos.value(QStringLiteral("campo"), k.texto));
  else if (c == QStringLiteral("texto")) EscribirTexto(k.texto);
  else if (c == QStringLiteral("clic")) Clic(k.texto);
  else if (c == QStringLiteral("elija")) ElegirFila(k.texto);
  else if (c == QStringLiteral("mensaje") || c == QStringLiteral("archivo"))
    g_esperados.push_back({c, k.texto, k.datos.value(QStringLiteral("respuesta")), k.paso});
  else if (c == QStringLiteral("respuesta")) Fallo(QStringLiteral("respuesta sin pregunta: ") + k.texto);
  else if (c == QStringLiteral("cifra")) {
    Cifra(k);
    MirarAyuda(QStringLiteral("cifra ") + k.texto);
  } else if (c == QStringLiteral("figura")) {
    Figura(k);
    MirarAyuda(QStringLiteral("figura ") + k.texto);
  }
  else if (c == QStringLiteral("registros")) Registros(k);
  else Fallo(QStringLiteral("marca desconocida: ") + c + QStringLiteral(" ") + k.texto);
}

// Plays the page's marks from the next one on: in the dialog given until it closes, or
// (none given) to the page's end.
void Reproducir(QWidget* dialogo) {
  if (dialogo) {
    g_dialogos.push_back(dialogo);
    Decir(QStringLiteral("  [ventana \"%1\"]").arg(dialogo->windowTitle().trimmed()));
  }
  const QString campo = g_campo;
  while (g_i < g_marcas.size() && (!dialogo || dialogo->isVisible())) {
    const Marca& k = g_marcas[g_i++];
    Jugar(k);
  }
  if (dialogo) {
    g_dialogos.pop_back();
    g_campo = campo;
  }
}

QString LeerPagina(const QString& relativa) {
  QFile f(QStringLiteral(VELMARA_FUENTES "/resources/ayuda/") + relativa);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The pictures shown by the pages played before page `pagina` of run `recorrido`.
QSet<QString> FigurasAnteriores(size_t recorrido, size_t pagina) {
  QSet<QString> r;
  for (size_t n = 0; n <= recorrido; ++n)
    for (size_t i = 0; i < kRecorridos[n].size() && (n < recorrido || i < pagina); ++i)
      for (const Marca& k : LeerMarcas(LeerPagina(QString::fromLatin1(kRecorridos[n][i])), i > 0))
        if (k.clase == QStringLiteral("figura")) r.insert(k.texto);
  return r;
}

// Plays one page in the program as it stands; the first page of a run begins at the
// assistant that the program's first activation offers.
void JugarPagina(size_t recorrido, size_t pagina) {
  const QString relativa = QString::fromLatin1(kRecorridos[recorrido][pagina]);
  Decir(QStringLiteral("--- ") + relativa + (pagina > 0 ? QStringLiteral(" (a continuación)") : QString()));
  g_pagina = relativa;
  const QString html = LeerPagina(relativa);
  if (html.isEmpty()) return Fallo(QStringLiteral("no se lee la página"));
  g_marcas = LeerMarcas(html, pagina > 0);
  g_i = 0;
  g_campo.clear();
  g_menu = nullptr;
  g_entre.clear();
  g_tras.clear();
  g_trabajo.clear();
  // The pictures of this page that no page played before shows.
  const QSet<QString> anteriores = FigurasAnteriores(recorrido, pagina);
  g_propias.clear();
  for (const Marca& k : g_marcas)
    if (k.clase == QStringLiteral("figura") && !anteriores.contains(k.texto)) g_propias.insert(k.texto);
  if (pagina == 0) {
    // The first activation offers the assistant, where the page begins. On a display the
    // window becomes active a moment after it shows: events are let through until the
    // assistant's marks are being played (or a few seconds went by without it).
    g_principal->activateWindow();
    QApplication::setActiveWindow(g_principal);
    for (int i = 0; i < 200 && g_i == 0; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  Reproducir(nullptr);
  Cotejar();
  for (const QString& n : g_propias)
    if (!g_guardadas.contains(n)) Fallo(QStringLiteral("falta la figura ") + n);
}

int JugarRecorrido(size_t recorrido) {
  QTemporaryDir raiz;
  if (!raiz.isValid()) return 2;
  const QString r = raiz.path() + u'/';
  for (const char* c : {"programa", "sistema", "datos", "xdg"}) QDir().mkpath(r + QLatin1String(c));
  qputenv("VELMARA_PROGRAMA", (r + QStringLiteral("programa/")).toUtf8());
  qputenv("VELMARA_SISTEMA", (r + QStringLiteral("sistema/")).toUtf8());
  qputenv("VELMARA_DATOS", (r + QStringLiteral("datos/")).toUtf8());
  qputenv("HOME", (r + QStringLiteral("xdg")).toUtf8());
  qputenv("XDG_DATA_HOME", (r + QStringLiteral("xdg")).toUtf8());
  g_raiz = r;

  // The start state of a test: every value group reset from these folders, the program's
  // clock simulated (no waits), strict scripted answers.
  prueba::EstadoInicial();
  GuionUsuario::FijarAvisoFallo(&FalloGuion);
  SembrarCarpetaPrograma();
  ConectarPartesPrograma();
  // The program's dialogs are played in as they come.
  auto jugarDialogo = [](QDialog& d) {
    d.show();
    Procesar();
    Reproducir(&d);
    if (d.isVisible()) {
      Fallo(QStringLiteral("el texto deja abierta la ventana \"%1\"").arg(d.windowTitle()));
      d.reject();
    }
    d.hide();
  };
  FijarGuionDialogos(jugarDialogo);
  ServiciosDatosGenerales().GuionVentana = [jugarDialogo](VentanaGeneral& g) { jugarDialogo(g); };
  std::unique_ptr<Velmaraf> principal = IniciarPrograma(QStringLiteral("M"));
  if (!principal) {
    Fallo(QStringLiteral("el programa no arrancó"));
    return 1;
  }
  g_principal = principal.get();
  // The regional currency sign of the reader the pictures show, whatever this computer's
  // settings say: the stores made from here on take it.
  Programa().SimboloMonedaRegional = QStringLiteral("$");
  // Large enough for the whole side panel; with the help open, the whole screen as a reader
  // of that screen has it.
  if (g_conAyuda)
    g_principal->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  else
    g_principal->resize(1000, 780);
  g_principal->show();
  for (size_t i = 0; i < kRecorridos[recorrido].size(); ++i) JugarPagina(recorrido, i);
  GuionUsuario::ComprobarRespuestasUsadas();

  ServiciosDatosGenerales().GuionVentana = nullptr;
  FijarGuionDialogos(nullptr);
  g_trabajo.clear();
  principal.reset();
  g_principal = nullptr;
  DesconectarPartesPrograma();
  return g_fallos == 0 ? 0 : 1;
}

}  // namespace
}  // namespace velmara

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--recorridos") == 0) {
    const unsigned long n = std::strtoul(argv[2], nullptr, 10);
    if (n == velmara::kRecorridos.size()) return 0;
    std::fprintf(stderr, "capturas_ayuda tiene %zu recorridos, no %lu\n", velmara::kRecorridos.size(), n);
    return 1;
  }
  QApplication app(argc, argv);
  velmara::g_conAyuda = qEnvironmentVariableIsSet("VELMARA_CON_AYUDA");
  velmara::PrepararAplicacion();
  std::setlocale(LC_NUMERIC, "C");
  velmara::InstalarTraducciones();
  QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 9));
  QStringList args = QApplication::arguments();
  if (args.size() == 4 && args[1] == QStringLiteral("--recorrido")) {
    velmara::g_salida = QDir(args[3]).absolutePath() + u'/';
    QDir().mkpath(velmara::g_salida);
    const size_t n = args[2].toUInt();
    return n < velmara::kRecorridos.size() ? velmara::JugarRecorrido(n) : 2;
  }
  if (args.size() != 2) {
    std::fprintf(stderr, "uso: capturas_ayuda <carpeta>\n");
    return 2;
  }
  // Each run in a program of its own, as a reader who starts it for those pages.
  int r = 0;
  for (size_t n = 0; n < velmara::kRecorridos.size(); ++n) {
    QStringList paginas;
    for (const char* p : velmara::kRecorridos[n]) paginas << QString::fromLatin1(p);
    std::printf("=== %s\n", qUtf8Printable(paginas.join(QStringLiteral(", "))));
    std::fflush(stdout);
    QProcess uno;
    uno.setProcessChannelMode(QProcess::ForwardedChannels);
    uno.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--recorrido"), QString::number(n), args[1]});
    if (!uno.waitForFinished(-1) || uno.exitStatus() != QProcess::NormalExit || uno.exitCode() != 0) r = 1;
  }
  return r;
}
