// The pictures of the tutor and the quick guide. This program runs VELMARA whole in a
// temporary folder, builds the tutor's store in the tutor's order (a new store and its
// general data, the insumos, suppliers, employees, exit accounts and centres, the
// requisition, its order and the goods entry, two exits, a labour contract with two
// payments, the inventory, the centre summary, the verification and the backup), opens
// each pictured window by its menu path as the user does, and saves it as it paints itself
// in indexed colours.
//
//   capturas_ayuda <carpeta>     (scripts/capturas gives resources/ayuda/imagenes/)
//
// It ends with 1 when a window of its list did not open, a menu path is missing or
// disabled, a save failed or the program asked something the script does not answer.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFont>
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
#include <QSet>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <functional>
#include <tuple>

#include "app/conexiones.h"
#include "contracts/registros_contrato.h"
#include "contracts/ventanas/ventana_contratos.h"
#include "editor/caja_edicion.h"
#include "editor/dialogo_fecha.h"
#include "editor/estado_editor.h"
#include "editor/modelo_editor.h"
#include "editor/ventana_editor.h"
#include "editor/ventana_lista.h"
#include "editor/lienzo_editor.h"
#include "reporting/ventana_informe.h"
#include "kernel/almacen.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/estado_ventanas.h"
#include "kernel/indices_almacen.h"
#include "kernel/permisos.h"
#include "kernel/prefijos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/ventanas_datos.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/arranque.h"
#include "shell/datos_generales.h"
#include "shell/menus_logica.h"
#include "shell/velmaraf.h"
#include "platform/cuadricula.h"
#include "tests/apoyo/apoyo.h"
#include "tools/respaldo.h"
#include "tools/ventana_respaldo.h"

namespace velmara {
namespace {

// The windows this program must picture, in the tutor's order.
const char* const kLista[] = {
    "asistente",       "datos_generales", "principal",   "insumos_creacion", "insumos",          "proveedores", "empleados",
    "cuentas_salida",  "centros",     "solicitud",        "orden_compra",     "entrada",     "salida",
    "contrato",        "pago_mano_obra", "fecha_corte",   "inventario",       "resumen_centros", "backup",
};

// The month of the tutor and the day the pictures say it is.
constexpr const char* kMes = "202603";
constexpr const char* kHoy = "20260331";

// The month-end values of the centres as the tutor writes them: the cement costed with
// the order's tax (30 and 15 bultos at 32,000 plus 19%) and, in CC02, the two payments
// (110 m2 at 18,000).
const QString kConsumidoCC01 = QStringLiteral("1,142,400");
const QString kConsumidoCC02 = QStringLiteral("2,551,200");

QString g_salida;
QString g_raiz;  // the temporary folder, shown as an ordinary home folder in the pictures
const QString kCasa = QStringLiteral("/home/usuario/");
QStringList g_guardadas;
int g_fallos = 0;

void Decir(const QString& t) { std::printf("%s\n", qUtf8Printable(t)); std::fflush(stdout); }
void Fallo(const QString& t) {
  ++g_fallos;
  std::fprintf(stderr, "FALLO: %s\n", qUtf8Printable(t));
  std::fflush(stderr);
}
void FalloGuion(const QString& t) { Fallo(t); }

void Procesar() {
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

std::string Dia(int d) { return std::string(kMes) + (d < 10 ? "0" : "") + std::to_string(d); }

// What the program said since the step began (Comprobar judges it at the step's end).
// The answers queued for the step stay queued until its end.
QList<MensajeMostrado> g_dichos;
size_t g_anotados = 0;

void Anotar() {
  const auto& m = GuionUsuario::Mostrados();
  for (; g_anotados < m.size(); ++g_anotados) g_dichos << m[g_anotados];
}

// Saves the widget as it paints itself, in at most 256 colours.
void Guardar(QWidget* w, const QString& nombre) {
  if (!w) {
    Fallo(QStringLiteral("no hay ventana para ") + nombre);
    return;
  }
  Procesar();
  const QImage img = w->grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
  QImageWriter escritor(g_salida + nombre + QStringLiteral(".png"), "png");
  if (!escritor.write(img)) {
    Fallo(nombre + QStringLiteral(": ") + escritor.errorString());
    return;
  }
  g_guardadas << nombre;
  Decir(QStringLiteral("%1.png  %2x%3  \"%4\"").arg(nombre).arg(img.width()).arg(img.height()).arg(w->windowTitle()));
}

// The same, with the temporary folder in its labels and boxes shown as an ordinary one
// for the picture and put back after.
void GuardarSinTemporal(QWidget* w, const QString& nombre) {
  std::vector<std::function<void()>> volver;
  if (w) {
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
  }
  Guardar(w, nombre);
  for (auto& f : volver) f();
}

QString SinAtajo(QString t) {
  t = t.section(u'\t', 0, 0);
  t.remove(u'&');
  return t.trimmed();
}

// The entry the user reaches by that menu path ("Almacen ▸ Insumos").
QAction* Entrada(QMainWindow* v, const QString& camino) {
  QList<QAction*> acciones = v->menuBar()->actions();
  QAction* a = nullptr;
  for (const QString& parte : camino.split(QStringLiteral(" ▸ "))) {
    a = nullptr;
    for (QAction* x : acciones)
      if (x->isVisible() && SinAtajo(x->text()) == parte) a = x;
    if (!a) break;
    if (a->menu()) acciones = a->menu()->actions();
  }
  if (!a) Fallo(QStringLiteral("no hay entrada ") + camino);
  return a;
}

QSet<QWidget*> Abiertas() {
  QSet<QWidget*> r;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) r.insert(w);
  return r;
}

// Types the text into the edit box key by key, accented letters included.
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
}

// Chooses the menu path and returns the window it opened.
QWidget* Elegir(QMainWindow* v, const QString& camino) {
  const QSet<QWidget*> antes = Abiertas();
  QAction* a = Entrada(v, camino);
  if (!a) return nullptr;
  if (!a->isEnabled()) {
    Fallo(camino + QStringLiteral(": la entrada está deshabilitada"));
    return nullptr;
  }
  Decir(QStringLiteral("> ") + camino);
  a->trigger();
  Procesar();
  Anotar();
  for (QWidget* w : Abiertas())
    if (!antes.contains(w) && !qobject_cast<QMenu*>(w)) return w;
  return nullptr;
}

void Cerrar(QWidget* w) {
  if (!w) return;
  w->close();
  Procesar();
  Anotar();
}

// The main window as the user sees it, with the day of the pictures on its status line.
void GuardarPrincipal(Velmaraf* v, const QString& nombre) {
  DatosEstado d;
  auto sinTemporal = [](QString ruta) { return ruta.replace(g_raiz, kCasa); };
  d.AlmacenActual = sinTemporal(Almacen().AlmacenActual);
  d.AlmacenTemporal = sinTemporal(Almacen().AlmacenTemporal);
  d.AlmacenSinGrabar = Almacen().AlmacenSinGrabar;
  d.AlmacenModificado = Almacen().AlmacenModificado;
  d.NivelAcceso = Permisos().NivelAcceso;
  d.Hoy = QString::fromLatin1(kHoy);
  d.FechaCorteInventario = CabeceraAlmacen().FechaCorteInventario;
  if (QLabel* estado = v->Panel3D1()) estado->setText(TextoEstado(d));
  GuardarSinTemporal(v, nombre);
}

// ---- typing through the windows

// Each text the program said in the step must be one the tutor names for that step (a
// refusal or a warning it does not name fails the capture), and each named one must have
// come.
void Comprobar(const QString& paso, const QStringList& esperados = {}) {
  Anotar();
  QSet<int> vistos;
  for (const MensajeMostrado& m : g_dichos) {
    const QString t = QString(m.texto).replace(u'\r', u' ').replace(u'\n', u' ').simplified();
    Decir(QStringLiteral("  el programa dice [%1]: %2").arg(m.clase, t));
    if (m.clase != QStringLiteral("MsgBox")) continue;
    int k = 0;
    while (k < esperados.size() && !t.contains(esperados[k])) ++k;
    if (k == esperados.size()) Fallo(paso + QStringLiteral(": el tutor no dice \"") + t + u'"');
    else vistos.insert(k);
  }
  for (int k = 0; k < esperados.size(); ++k)
    if (!vistos.contains(k)) Fallo(paso + QStringLiteral(": el programa no dijo \"") + esperados[k] + u'"');
  g_dichos.clear();
  // An answer the step queued and the program never asked for fails too.
  GuionUsuario::Limpiar();
  g_anotados = 0;
}

QWidget* Caja(VentanaEditor* w) { return w->Vista()->CajaEnUso(); }

void Tecla(VentanaEditor* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
  QTest::keyClick(Caja(w), k, m);
  Procesar();
  Anotar();
}

void Teclear(VentanaEditor* w, const QString& texto) {
  Escribir(Caja(w), texto);
  Procesar();
}

// Presses the key (Tab, Enter) until the cursor stands on the field, as the user does.
bool Ir(VentanaEditor* w, Qt::Key k, int campo) {
  ModeloEditor& e = w->Logica().Editor();
  for (int i = 0; i < 200 && e.ColumnaActual != campo; ++i) Tecla(w, k);
  if (e.ColumnaActual == campo) return true;
  Fallo(QStringLiteral("%1: con %2 no se llega al campo %3 (queda en %4)")
            .arg(w->windowTitle(), QKeySequence(k).toString()).arg(campo).arg(e.ColumnaActual));
  return false;
}

// Types the fields in the order given, moving with the key between them.
void Llenar(VentanaEditor* w, Qt::Key k, const std::vector<std::pair<int, QString>>& campos) {
  for (const auto& [campo, texto] : campos)
    if (Ir(w, k, campo)) Teclear(w, texto);
}

// Runs the action; the first modal window it opens (a pick list, a dialog) is handed to
// `dentro`, which must close it.
bool ConModal(const std::function<void()>& accion, const std::function<void(QWidget*)>& dentro) {
  QWidget* antes = QApplication::activeModalWidget();
  bool visto = false;
  QTimer espera;
  espera.setInterval(20);
  QObject::connect(&espera, &QTimer::timeout, [&] {
    QWidget* m = QApplication::activeModalWidget();
    if (!m || m == antes || visto) return;
    visto = true;
    espera.stop();
    dentro(m);
  });
  espera.start();
  accion();
  espera.stop();
  return visto;
}

// Ctrl+Tab on the field: the pick list opens, the user takes its row with Enter.
void ElegirDeLista(VentanaEditor* w, const QString& codigo) {
  QString fila;
  const bool abierta = ConModal([&] { Tecla(w, Qt::Key_Tab, Qt::ControlModifier); },
                                [&](QWidget* m) {
                                  auto* lista = qobject_cast<Ventana*>(m);
                                  if (!lista) {
                                    Fallo(QStringLiteral("se abrió \"") + m->windowTitle() + QStringLiteral("\" en lugar de la lista"));
                                    m->close();
                                    return;
                                  }
                                  Decir(QStringLiteral("  lista \"") + m->windowTitle().trimmed() + u'"');
                                  QTest::keyClick(lista->Lienzo(), Qt::Key_Return);
                                  if (m->isVisible()) m->close();
                                });
  if (!abierta) Fallo(QStringLiteral("Ctrl+Tab no abrió la lista para ") + codigo);
}

// Opens a data window by its menu path in the view given.
VentanaEditor* AbrirEditor(Velmaraf* v, const QString& camino, int codigoVentana, int vista, int registro = 1) {
  EstadoVentanas()[codigoVentana] = {vista, 1, registro, 1, 0};
  auto* w = dynamic_cast<VentanaEditor*>(Elegir(v, camino));
  if (!w) Fallo(QStringLiteral("no se abrió ") + camino);
  else Anotar();
  return w;
}

// Field k (1 code, 2 quantity, 3 unit value, 4 discount or centre) of a document's first line.
constexpr int RenglonDocumento(int k) { return RegDocumento::PrimerCampoRenglon + k - 1; }

int64_t Registros(const QString& ruta, int largo) { return ContarRegistros(ruta, largo); }

void DebeHaber(const QString& que, const QString& ruta, int largo, int64_t n) {
  const int64_t hay = Registros(ruta, largo);
  if (hay != n) Fallo(QStringLiteral("%1: el archivo tiene %2 registros, el tutor espera %3").arg(que).arg(hay).arg(n));
}

// Saves the record with AvPág; the program's questions take the answers queued before.
void Grabar(VentanaEditor* w) { Tecla(w, Qt::Key_PageDown); }

// ---- the figures of the tutor's text against the windows

QString g_tutor;  // the tutor's page as the help window reads it

void TextoDice(const QString& frase) {
  if (!g_tutor.contains(frase)) Fallo(QStringLiteral("el tutor no dice \"") + frase + u'"');
}

// The cell of the report grid at the row whose first column is `fila` and the column
// whose caption (its heading rows joined) is `columna`.
QString Celda(Cuadricula& g, const QString& fila, const QString& columna) {
  int c = -1;
  for (int j = 0; j < g.Cols() && c < 0; ++j) {
    QStringList titulo;
    for (int i = 0; i < g.FixedRows(); ++i) titulo << g.TextMatrix(i, j).trimmed();
    if (titulo.join(u' ').simplified().contains(columna)) c = j;
  }
  for (int i = g.FixedRows(); i < g.Rows() && c >= 0; ++i)
    if (g.TextMatrix(i, 0).trimmed() == fila) return g.TextMatrix(i, c).trimmed();
  Fallo(QStringLiteral("la ventana no muestra %1 / %2").arg(fila, columna));
  return {};
}

// What the window shows equals the figure the tutor writes in that sentence.
void Cifra(QWidget* w, const QString& fila, const QString& columna, const QString& cifra, const QString& frase) {
  auto* informe = qobject_cast<VentanaInforme*>(w);
  if (!informe) {
    Fallo(QStringLiteral("no hay informe para ") + fila);
    return;
  }
  const QString mostrado = Celda(informe->Grilla(), fila, columna);
  Decir(QStringLiteral("  %1 %2: %3").arg(fila, columna, mostrado));
  if (mostrado != cifra) Fallo(QStringLiteral("%1 %2: la ventana muestra %3, el tutor dice %4").arg(fila, columna, mostrado, cifra));
  TextoDice(frase);
}

void AjustarTamano(QWidget* w) {
  if (w && (w->width() > 1000 || w->height() > 720)) w->resize(qMin(w->width(), 1000), qMin(w->height(), 720));
}

int Ejecutar() {
  QTemporaryDir raiz;
  if (!raiz.isValid()) return 2;
  const QString r = raiz.path() + u'/';
  for (const char* c : {"programa", "sistema", "datos", "copias", "xdg"}) QDir().mkpath(r + QLatin1String(c));
  qputenv("VELMARA_PROGRAMA", (r + QStringLiteral("programa/")).toUtf8());
  qputenv("VELMARA_SISTEMA", (r + QStringLiteral("sistema/")).toUtf8());
  g_raiz = r;
  qputenv("VELMARA_DATOS", (r + QStringLiteral("datos/")).toUtf8());
  qputenv("HOME", (r + QStringLiteral("xdg")).toUtf8());
  qputenv("XDG_DATA_HOME", (r + QStringLiteral("xdg")).toUtf8());

  // The start state of a test: every value group reset from these folders, the program's
  // clock simulated (no waits), strict scripted answers.
  prueba::EstadoInicial();
  GuionUsuario::FijarAvisoFallo(&FalloGuion);
  SembrarCarpetaPrograma();
  ConectarPartesPrograma();
  // The dialogs the program opens on the way: the cut-off date is pictured and accepted as
  // it comes (the last day of the month); any other is a question the script did not expect.
  FijarGuionDialogos([](QDialog& d) {
    if (auto* f = dynamic_cast<fechaDlg*>(&d)) {
      f->show();
      if (!g_guardadas.contains(QStringLiteral("fecha_corte"))) Guardar(f, QStringLiteral("fecha_corte"));
      Decir(QStringLiteral("  diálogo \"") + f->windowTitle() + QStringLiteral("\" aceptado"));
      f->ClickAceptar();
      f->hide();
      return;
    }
    // The quick-start assistant of the first activation: pictured and closed.
    if (d.windowTitle().startsWith(QStringLiteral("VELMARA: "))) {
      d.show();
      GuardarSinTemporal(&d, QStringLiteral("asistente"));
      d.reject();
      d.hide();
      return;
    }
    Fallo(QStringLiteral("diálogo inesperado: ") + QString::fromLatin1(d.metaObject()->className()) + u' ' + d.windowTitle());
    d.reject();
  });
  std::unique_ptr<Velmaraf> principal = IniciarPrograma(QStringLiteral("M"));
  if (!principal) {
    Fallo(QStringLiteral("el programa no arrancó"));
    return 1;
  }
  Velmaraf* v = principal.get();
  v->resize(960, 640);
  v->show();
  // The first activation, as the program's start gives it: it shows the assistant.
  v->Activar();
  Procesar();
  Anotar();

  // Paso 1: a new store; its general data window opens by itself.
  ServiciosDatosGenerales().GuionVentana = [](VentanaGeneral& g) {
    CamposGenerales c = g.Leer();
    c.Obra = QStringLiteral("Casa de dos pisos");
    c.Propietario = QStringLiteral("Familia Ramírez");
    g.Mostrar(c);
    g.show();
    Guardar(&g, QStringLiteral("datos_generales"));
    g.ClickAceptar();
    g.hide();
  };
  Elegir(v, QStringLiteral("Archivo ▸ Nuevo Almacén"));
  GuionUsuario::ResponderTexto(r + QStringLiteral("datos/CASA TUTOR"));
  Elegir(v, QStringLiteral("Archivo ▸ Grabar Almacén"));
  Decir(QStringLiteral("  almacén: ") + Almacen().AlmacenActual);
  GuardarPrincipal(v, QStringLiteral("principal"));

  Comprobar(QStringLiteral("paso 1"));

  // Paso 2: the four insumos, typed in the window and saved with AvPág.
  const TablaRutasAlmacen& t = RutasAlmacen();
  if (VentanaEditor* w = AbrirEditor(v, QStringLiteral("Almacen ▸ Insumos"), VentanaInsumos, Vista::Tabla)) {
    AjustarTamano(w);
    Tecla(w, Qt::Key_N, Qt::ControlModifier);
    struct Insumo {
      const char *codigo, *descripcion, *unidad, *critico, *obra;
    };
    const Insumo insumos[] = {{"CEM01", "Cemento gris", "bulto", "20", "120"},
                              {"ARE01", "Arena de río", "m3", "2", nullptr},
                              {"GRA01", "Grava", "m3", "2", nullptr},
                              {"LAD01", "Ladrillo común", "und", "500", nullptr}};
    int n = 0;
    for (const Insumo& i : insumos) {
      std::vector<std::pair<int, QString>> campos{{RegInsumo::Codigo, QString::fromUtf8(i.codigo)},
                                                  {RegInsumo::Descripcion, QString::fromUtf8(i.descripcion)},
                                                  {RegInsumo::Unidad, QString::fromUtf8(i.unidad)},
                                                  {RegInsumo::Grupo, QStringLiteral("MAT")}};
      if (i.obra) campos.push_back({RegInsumo::CantidadObra, QString::fromUtf8(i.obra)});
      campos.push_back({RegInsumo::SaldoCritico, QString::fromUtf8(i.critico)});
      Llenar(w, Qt::Key_Tab, campos);
      if (++n == 4) Guardar(w, QStringLiteral("insumos_creacion"));
      Grabar(w);
      DebeHaber(QString::fromUtf8(i.codigo), t.RutaInsumos, RegInsumo::Largo, n);
    }
    Tecla(w, Qt::Key_T, Qt::ControlModifier);
    Guardar(w, QStringLiteral("insumos"));
    Cerrar(w);
  }
  Comprobar(QStringLiteral("paso 2"));

  // Paso 3: suppliers, employees, the exit account and the centres, typed the same way.
  struct Maestro {
    const char* camino;
    int codigo;
    const char* nombre;
    QString ruta;
    int largo;
    std::vector<std::vector<std::pair<int, QString>>> registros;
  };
  const std::vector<Maestro> maestros{
      {"Almacen ▸ Proveedores", VentanaProveedores, "proveedores", t.RutaProveedores, RegProveedor::Largo,
       {{{RegProveedor::Codigo, QStringLiteral("PRO01")},
         {RegProveedor::Empresa, QStringLiteral("Depósito El Constructor")},
         {RegProveedor::Direccion, QStringLiteral("Calle 10 # 5-20")},
         {RegProveedor::Telefono, QStringLiteral("6015550101")},
         {RegProveedor::Identificacion, QStringLiteral("900123456-1")}},
        {{RegProveedor::Codigo, QStringLiteral("PRO02")},
         {RegProveedor::Empresa, QStringLiteral("Mampostería Gómez")},
         {RegProveedor::Direccion, QStringLiteral("Carrera 7 # 3-15")},
         {RegProveedor::Telefono, QStringLiteral("3105550202")},
         {RegProveedor::Identificacion, QStringLiteral("79555123")}}}},
      {"Almacen ▸ Empleados", VentanaEmpleados, "empleados", t.RutaEmpleados, RegEmpleado::Largo,
       {{{RegEmpleado::Codigo, QStringLiteral("EMP01")},
         {RegEmpleado::Nombres, QStringLiteral("Ana")},
         {RegEmpleado::Apellidos, QStringLiteral("Torres")},
         {RegEmpleado::Cargo, QStringLiteral("Almacenista")}},
        {{RegEmpleado::Codigo, QStringLiteral("EMP02")},
         {RegEmpleado::Nombres, QStringLiteral("Luis")},
         {RegEmpleado::Apellidos, QStringLiteral("Pardo")},
         {RegEmpleado::Cargo, QStringLiteral("Residente de obra")}}}},
      {"Almacen ▸ Cuentas de Salida", VentanaCuentasSalida, "cuentas_salida", t.RutaCuentasSalida, RegCuentaSalida::Largo,
       {{{RegCuentaSalida::Codigo, QStringLiteral("CS01")}, {RegCuentaSalida::Descripcion, QStringLiteral("Obra negra")}}}},
      {"Almacen ▸ Centros de Costos", VentanaCentros, "centros", t.RutaCentros, RegCentro::Largo,
       {{{RegCentro::Codigo, QStringLiteral("CC01")},
         {RegCentro::Descripcion, QStringLiteral("Cimentación")},
         {RegCentro::Unidad, QStringLiteral("gl")},
         {RegCentro::Cantidad, QStringLiteral("1")},
         {RegCentro::CuentaSalida, QStringLiteral("CS01")}},
        {{RegCentro::Codigo, QStringLiteral("CC02")},
         {RegCentro::Descripcion, QStringLiteral("Muros primer piso")},
         {RegCentro::Unidad, QStringLiteral("m2")},
         {RegCentro::Cantidad, QStringLiteral("120")},
         {RegCentro::CuentaSalida, QStringLiteral("CS01")}}}},
  };
  for (const Maestro& m : maestros) {
    VentanaEditor* w = AbrirEditor(v, QString::fromUtf8(m.camino), m.codigo, Vista::Tabla);
    if (!w) continue;
    AjustarTamano(w);
    Tecla(w, Qt::Key_N, Qt::ControlModifier);
    int n = 0;
    for (const auto& campos : m.registros) {
      Llenar(w, Qt::Key_Tab, campos);
      Grabar(w);
      DebeHaber(QString::fromLatin1(m.nombre), m.ruta, m.largo, ++n);
    }
    Tecla(w, Qt::Key_T, Qt::ControlModifier);
    Guardar(w, QString::fromLatin1(m.nombre));
    Cerrar(w);
    Comprobar(QStringLiteral("paso 3, ") + QString::fromLatin1(m.nombre));
  }

  // Paso 4: the requisition, its purchase order and the goods entry. In a document card
  // Enter goes from field to field and from the last header field to the first line.
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir"));
  if (VentanaEditor* w = AbrirEditor(v, QStringLiteral("Documentos ▸ Solicitudes de Insumos"), VentanaSolicitudes, Vista::Tabla)) {
    AjustarTamano(w);
    Tecla(w, Qt::Key_N, Qt::ControlModifier);
    Llenar(w, Qt::Key_Return,
           {{RegDocumento::ProveedorEmpleado, QStringLiteral("EMP02")},
            {RegDocumento::Fecha, QString::fromStdString(Dia(2))},
            {RenglonDocumento(1), QStringLiteral("CEM01")},
            {RenglonDocumento(2), QStringLiteral("50")}});
    Grabar(w);
    DebeHaber(QStringLiteral("solicitud"), t.RutaSolicitudes, RegDocumento::Largo, 1);
    Cerrar(w);
  }
  Comprobar(QStringLiteral("paso 4, solicitud"), {QStringLiteral("Desea imprimir")});
  struct Derivado {
    const char* camino;
    int codigo;
    QString ruta;
    const char* pregunta;
    std::vector<std::pair<int, QString>> campos;
  };
  const Derivado derivados[] = {
      {"Documentos ▸ Ordenes de Compra", VentanaOrdenes, t.RutaOrdenes, "como base para generar esta Orden",
       {{RegDocumento::ProveedorEmpleado, QStringLiteral("PRO01")},
        {RegDocumento::Fecha, QString::fromStdString(Dia(3))},
        {RenglonDocumento(3), QStringLiteral("32000")}}},
      {"Documentos ▸ Entradas de Almacén", VentanaEntradas, t.RutaEntradas, "como base para generar esta Entrada",
       {{RegDocumento::Referencia, QStringLiteral("R-1020")}, {RegDocumento::Fecha, QString::fromStdString(Dia(5))}}},
  };
  for (const Derivado& d : derivados) {
    VentanaEditor* w = AbrirEditor(v, QString::fromUtf8(d.camino), d.codigo, Vista::Tabla);
    if (!w) continue;
    AjustarTamano(w);
    Tecla(w, Qt::Key_N, Qt::ControlModifier);
    GuionUsuario::Responder(RespSi, QString::fromUtf8(d.pregunta));
    ElegirDeLista(w, QString::fromUtf8(d.camino));
    Llenar(w, Qt::Key_Return, d.campos);
    GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir"));
    Grabar(w);
    DebeHaber(QString::fromUtf8(d.camino), d.ruta, RegDocumento::Largo, 1);
    Cerrar(w);
    Comprobar(QString::fromUtf8(d.camino), {QString::fromUtf8(d.pregunta), QStringLiteral("Desea imprimir")});
  }

  // Paso 5: two exits to the centres; the second leaves the cement under its critical
  // balance.
  if (VentanaEditor* w = AbrirEditor(v, QStringLiteral("Documentos ▸ Salidas de Almacén"), VentanaSalidas, Vista::Tabla)) {
    AjustarTamano(w);
    Tecla(w, Qt::Key_N, Qt::ControlModifier);
    for (const auto& [dia, cantidad, centro] : {std::tuple{8, "30", "CC01"}, std::tuple{20, "15", "CC02"}}) {
      Llenar(w, Qt::Key_Return,
             {{RegDocumento::ProveedorEmpleado, QStringLiteral("EMP02")},
              {RegDocumento::Fecha, QString::fromStdString(Dia(dia))},
              {RenglonDocumento(1), QStringLiteral("CEM01")},
              {RenglonDocumento(2), QString::fromLatin1(cantidad)},
              {RenglonDocumento(4), QString::fromLatin1(centro)}});
      GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir"));
      Grabar(w);
    }
    DebeHaber(QStringLiteral("salidas"), t.RutaSalidas, RegDocumento::Largo, 2);
    Cerrar(w);
  }
  Comprobar(QStringLiteral("paso 5"), {QStringLiteral("Desea imprimir"), QStringLiteral("saldos inferiores al saldo crítico")});
  for (const Maestro& m : {Maestro{"Documentos ▸ Solicitudes de Insumos", VentanaSolicitudes, "solicitud", {}, 0, {}},
                           Maestro{"Documentos ▸ Ordenes de Compra", VentanaOrdenes, "orden_compra", {}, 0, {}},
                           Maestro{"Documentos ▸ Entradas de Almacén", VentanaEntradas, "entrada", {}, 0, {}},
                           Maestro{"Documentos ▸ Salidas de Almacén", VentanaSalidas, "salida", {}, 0, {}}}) {
    QWidget* w = AbrirEditor(v, QString::fromUtf8(m.camino), m.codigo, Vista::Ficha);
    AjustarTamano(w);
    Guardar(w, QString::fromLatin1(m.nombre));
    Cerrar(w);
  }
  Comprobar(QStringLiteral("figuras de los documentos"));

  // Paso 6: the labour contract and its two payments, typed in their windows.
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea recalcular el presupuesto?"));
  if (auto* w = dynamic_cast<Kontratos*>(AbrirEditor(v, QStringLiteral("Almacen ▸ Contratos"), VentanaContratos, Vista::Tabla))) {
    AjustarTamano(w);
    Tecla(w, Qt::Key_N, Qt::ControlModifier);
    Llenar(w, Qt::Key_Return,
           {{RegContrato::Contratista, QStringLiteral("PRO02")}, {RegContrato::Fecha, QString::fromStdString(Dia(1))}});
    if (!w->Casilla(0)->isEnabled()) Fallo(QStringLiteral("la casilla Mano de Obra está deshabilitada"));
    w->Casilla(0)->click();
    Procesar();
    Anotar();
    const int linea = RegContrato::PrimerCampoRenglon;
    Llenar(w, Qt::Key_Return, {{linea, QStringLiteral("CC02")}, {linea + 2, QStringLiteral("120")}, {linea + 3, QStringLiteral("18000")}});
    GuionUsuario::Responder(RespSi, QStringLiteral("supera el valor presupuestado"));
    GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir"));
    Grabar(w);
    DebeHaber(QStringLiteral("contrato"), t.RutaContratos, RegContrato::Largo, 1);
    Cerrar(w);
    std::string k;
    if (!LeerRegistro(t.RutaContratos, RegContrato::Largo, 1, &k) || CampoContrato(k, RegContrato::ManoObra) != "X")
      Fallo(QStringLiteral("el contrato no quedó de mano de obra"));
  }
  Comprobar(QStringLiteral("paso 6, contrato"),
            {QStringLiteral("Desea recalcular el presupuesto?"), QStringLiteral("No ha elegido el Presupuesto Asociado."), QStringLiteral("supera el valor presupuestado"),
             QStringLiteral("Desea imprimir")});
  if (VentanaEditor* w = AbrirEditor(v, QStringLiteral("Documentos ▸ Pagos Mano de Obra"), VentanaPagosManoObra, Vista::Tabla)) {
    AjustarTamano(w);
    Tecla(w, Qt::Key_N, Qt::ControlModifier);
    int n = 0;
    for (const auto& [dia, cantidad] : {std::pair{15, "50"}, std::pair{30, "60"}}) {
      GuionUsuario::Responder(RespSi, QStringLiteral("asociar este pago al contrato"));
      ElegirDeLista(w, QStringLiteral("contrato"));
      Llenar(w, Qt::Key_Return,
             {{RegPago::Fecha, QString::fromStdString(Dia(dia))}, {RegPago::PrimerCampoRenglon + 2, QString::fromLatin1(cantidad)}});
      GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir"));
      Grabar(w);
      DebeHaber(QStringLiteral("pagos"), t.RutaPagosMO, RegPago::Largo, ++n);
    }
    Cerrar(w);
  }
  Comprobar(QStringLiteral("paso 6, pagos"), {QStringLiteral("asociar este pago al contrato"), QStringLiteral("Desea imprimir")});
  {
    GuionUsuario::Responder(RespNo, QStringLiteral("Desea recalcular el presupuesto?"));
    QWidget* w = AbrirEditor(v, QStringLiteral("Almacen ▸ Contratos"), VentanaContratos, Vista::Ficha);
    AjustarTamano(w);
    Guardar(w, QStringLiteral("contrato"));
    Cerrar(w);
    w = AbrirEditor(v, QStringLiteral("Documentos ▸ Pagos Mano de Obra"), VentanaPagosManoObra, Vista::Ficha, 2);
    AjustarTamano(w);
    Guardar(w, QStringLiteral("pago_mano_obra"));
    Cerrar(w);
  }
  Comprobar(QStringLiteral("figuras del contrato"), {QStringLiteral("Desea recalcular el presupuesto?")});

  // Paso 7: the month's inventory and the centre summary, and the figures the tutor gives.
  CabeceraAlmacen().FechaCorteInventario = QString::fromLatin1(kHoy);
  CabeceraAlmacen().FechaCorteResumenCentros = QString::fromLatin1(kHoy);
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir el almacén AHORA?"));
  {
    QWidget* w = Elegir(v, QStringLiteral("Informes ▸ Generales ▸ Inventario de Almacén"));
    AjustarTamano(w);
    Guardar(w, QStringLiteral("inventario"));
    for (const auto& [columna, cifra] : {std::pair{"Entradas", "50"}, std::pair{"Salidas", "45"}, std::pair{"Saldo", "5"}})
      Cifra(w, QStringLiteral("CEM01"), QString::fromLatin1(columna), QString::fromLatin1(cifra),
            QStringLiteral("%1 en <b>%2</b>").arg(QString::fromLatin1(cifra), QString::fromLatin1(columna)));
    Cerrar(w);
    GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir el Resumen AHORA?"));
    w = Elegir(v, QStringLiteral("Informes ▸ Generales ▸ Resumen de Centros"));
    AjustarTamano(w);
    Guardar(w, QStringLiteral("resumen_centros"));
    Cifra(w, QStringLiteral("CC01"), QStringLiteral("Valor Consumido"), kConsumidoCC01,
          QStringLiteral("(%1)").arg(kConsumidoCC01));
    Cifra(w, QStringLiteral("CC02"), QStringLiteral("Valor Consumido"), kConsumidoCC02,
          QStringLiteral("(%1)").arg(kConsumidoCC02));
    Cerrar(w);
  }
  Comprobar(QStringLiteral("paso 7"), {QStringLiteral("reconstruir el almacén AHORA?"), QStringLiteral("Recuerde reconstruir el inventario a la fecha"),
                                       QStringLiteral("Desea reconstruir el Resumen AHORA?")});

  // Paso 8: the verification, the save and the backup.
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir el informe de verificación AHORA?"));
  if (QWidget* w = Elegir(v, QStringLiteral("Herramientas ▸ Verificar el Almacén"))) {
    Decir(QStringLiteral("  la verificación abrió \"") + w->windowTitle() + u'"');
    Cerrar(w);
  }
  Elegir(v, QStringLiteral("Archivo ▸ Grabar Almacén"));
  Comprobar(QStringLiteral("paso 8, verificación"),
            {QStringLiteral("Desea reconstruir el informe de verificación AHORA?"),
             QStringLiteral("El almacén no presenta inconsistencias.")});
  // The backup dialog is the program's own, opened by its entry with the script put aside
  // (a box then goes to the error output with its default answer); it copies into a
  // folder of the temporary one.
  Respaldo().CarpetaRespaldo = r + QStringLiteral("copias/");
  GuionUsuario::Desactivar();
  bool copiada = false;
  QTimer espera;
  espera.setInterval(20);
  QObject::connect(&espera, &QTimer::timeout, [&copiada, &espera] {
    QWidget* m = QApplication::activeModalWidget();
    if (!m) return;
    espera.stop();
    auto* w = qobject_cast<VentanaRespaldo*>(m);
    if (!w) {
      Fallo(QStringLiteral("se abrió otra ventana en lugar de la copia de seguridad: ") + m->windowTitle());
      m->close();
      return;
    }
    GuardarSinTemporal(w, QStringLiteral("backup"));
    // The script is back for the dialog's own questions.
    GuionUsuario::Activar();
    GuionUsuario::Estricto(true);
    GuionUsuario::Responder(RespAceptar, QStringLiteral("Desea crear la Copia de Seguridad?"));
    copiada = w->Iniciar();
    w->close();
  });
  espera.start();
  Elegir(v, QStringLiteral("Herramientas ▸ Crear Copia de Seguridad (Backup)"));
  espera.stop();
  GuionUsuario::Activar();
  GuionUsuario::Estricto(true);
  if (!copiada) Fallo(QStringLiteral("la copia de seguridad no se hizo"));
  Comprobar(QStringLiteral("paso 8, copia"),
            {QStringLiteral("Desea crear la Copia de Seguridad?"), QStringLiteral("Se ha creado una copia de seguridad en la siguiente ubicación")});
  Decir(QStringLiteral("  copias: ") + QDir(r + QStringLiteral("copias")).entryList(QDir::Files).join(u' '));

  ServiciosDatosGenerales().GuionVentana = nullptr;
  FijarGuionDialogos(nullptr);
  principal.reset();
  DesconectarPartesPrograma();
  for (const char* n : kLista)
    if (!g_guardadas.contains(QString::fromLatin1(n))) Fallo(QStringLiteral("falta la figura ") + QString::fromLatin1(n));
  return g_fallos == 0 ? 0 : 1;
}

}  // namespace
}  // namespace velmara

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  velmara::PrepararAplicacion();
  std::setlocale(LC_NUMERIC, "C");
  velmara::InstalarTraducciones();
  QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 9));
  const QStringList args = QApplication::arguments();
  if (args.size() != 2) {
    std::fprintf(stderr, "uso: capturas_ayuda <carpeta>\n");
    return 2;
  }
  velmara::g_salida = QDir(args[1]).absolutePath() + u'/';
  QFile tutor(QStringLiteral(VELMARA_FUENTES "/resources/ayuda/tutor.html"));
  if (!tutor.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "no se lee %s\n", qUtf8Printable(tutor.fileName()));
    return 2;
  }
  velmara::g_tutor = QString::fromUtf8(tutor.readAll()).simplified();  // the page's line breaks are blanks
  QDir().mkpath(velmara::g_salida);
  return velmara::Ejecutar();
}
