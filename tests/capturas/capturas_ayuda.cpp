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
#include <QDialog>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QImageWriter>
#include <QKeyEvent>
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
#include "contracts/grabar_contrato.h"
#include "contracts/grabar_pago.h"
#include "documents/grabar_documento.h"
#include "documents/imputacion.h"
#include "documents/numeracion_documento.h"
#include "editor/caja_edicion.h"
#include "editor/dialogo_fecha.h"
#include "editor/estado_editor.h"
#include "editor/modelo_editor.h"
#include "editor/ventana_editor.h"
#include "documents/columnas_documento.h"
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
#include "tests/documents/almacen_prueba.h"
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

// What the program said since the last call, so the run shows the tutor's answers.
void ContarMostrados() {
  for (const MensajeMostrado& m : GuionUsuario::Mostrados())
    Decir(QStringLiteral("  el programa dice [%1]: %2").arg(m.clase, QString(m.texto).replace(u'\r', u' ').replace(u'\n', u' ')));
  GuionUsuario::Limpiar();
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
  ContarMostrados();
  for (QWidget* w : Abiertas())
    if (!antes.contains(w) && !qobject_cast<QMenu*>(w)) return w;
  return nullptr;
}

void Cerrar(QWidget* w) {
  if (!w) return;
  w->close();
  Procesar();
  ContarMostrados();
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

// ---- the store's records, through the record layouts and the saves' transactions

std::string Texto(const QString& t) { return ACp1252(t); }

void Agregar(const QString& ruta, int largo, const std::string& reg) {
  QString error;
  if (AgregarRegistro(ruta, largo, reg, &error) <= 0) Fallo(error);
}

std::string Insumo(const char* codigo, const QString& descripcion, const char* unidad, const char* critico) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  std::string r = RegistroEnBlanco(RegInsumo::Largo);
  FijarCampo(r, d.Campo(RegInsumo::Codigo), codigo);
  FijarCampo(r, d.Campo(RegInsumo::Descripcion), Texto(descripcion));
  FijarCampo(r, d.Campo(RegInsumo::Unidad), unidad);
  FijarCampo(r, d.Campo(RegInsumo::Grupo), "MAT");
  FijarCampo(r, d.Campo(RegInsumo::SaldoCritico), critico);
  return r;
}

std::string Proveedor(const char* codigo, const QString& empresa) {
  std::string r = RegistroEnBlanco(RegProveedor::Largo);
  FijarCampo(r, Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::Codigo), codigo);
  FijarCampo(r, Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::Empresa), Texto(empresa));
  return r;
}

std::string Empleado(const char* codigo, const QString& nombres, const QString& apellidos, const QString& cargo) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Empleado);
  std::string r = RegistroEnBlanco(RegEmpleado::Largo);
  FijarCampo(r, d.Campo(RegEmpleado::Codigo), codigo);
  FijarCampo(r, d.Campo(RegEmpleado::Nombres), Texto(nombres));
  FijarCampo(r, d.Campo(RegEmpleado::Apellidos), Texto(apellidos));
  FijarCampo(r, d.Campo(RegEmpleado::Cargo), Texto(cargo));
  return r;
}

std::string CuentaSalida(const char* codigo, const QString& descripcion) {
  const DisenoRegistro& d = Diseno(TipoRegistro::CuentaSalida);
  std::string r = RegistroEnBlanco(RegCuentaSalida::Largo);
  FijarCampo(r, d.Campo(RegCuentaSalida::Codigo), codigo);
  FijarCampo(r, d.Campo(RegCuentaSalida::Descripcion), Texto(descripcion));
  FijarCampo(r, d.Campo(RegCuentaSalida::Tipo), "D");
  return r;
}

std::string Centro(const char* codigo, const QString& descripcion, const char* unidad, const char* cantidad) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Centro);
  std::string r = RegistroEnBlanco(RegCentro::Largo);
  FijarCampo(r, d.Campo(RegCentro::Codigo), codigo);
  FijarCampo(r, d.Campo(RegCentro::Descripcion), Texto(descripcion));
  FijarCampo(r, d.Campo(RegCentro::Unidad), unidad);
  FijarCampo(r, d.Campo(RegCentro::Cantidad), cantidad);
  FijarCampo(r, d.Campo(RegCentro::CuentaSalida), "CS01");
  return r;
}

std::string Prefijo(int clase) {
  const auto& p = Prefijos().PrefijosDocumentos;
  return clase >= 1 && size_t(clase) <= p.size() ? p[size_t(clase - 1)] : std::string();
}

// A document of kind 1..6 saved as the window's save does; its number.
std::string GrabarDocumento(int tipo, int64_t n, const std::string& quien, int dia, const std::vector<prueba::Linea>& lineas,
                            const std::string& asociado = "", const std::string& referencia = "") {
  const std::string numero = NumeroDocumento(Prefijo(tipo), n);
  std::string r = prueba::NuevoDocumento(numero, Dia(dia), lineas, asociado, quien);
  if (!referencia.empty()) FijarCampo(r, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Referencia), referencia);
  const ResultadoGrabacion res = GrabarDocumentoTransaccion(tipo, n, r);
  if (!res.Correcto()) Fallo(QStringLiteral("documento ") + QString::fromStdString(numero) + QStringLiteral(": ") + res.Mensaje());
  if (!res.InsumosCriticos.empty())
    Decir(QStringLiteral("  bajo el saldo crítico: ") + DeCp1252(res.InsumosCriticos).replace(u'\r', u' '));
  return numero;
}

// Opens a data window by its menu path on its record n, in the card view.
QWidget* AbrirFicha(Velmaraf* v, const QString& camino, int codigoVentana, int n) {
  EstadoVentanas()[codigoVentana] = {Vista::Ficha, 1, n, 1, 0};
  return Elegir(v, camino);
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
  ContarMostrados();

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

  // Paso 2: three insumos as records, the fourth typed in the window.
  const TablaRutasAlmacen& t = RutasAlmacen();
  {
    // The cement with its quantity for the whole work: the critical balance warns only while
    // part of it is still to go out.
    std::string cemento = Insumo("CEM01", QStringLiteral("Cemento gris"), "bulto", "20");
    FijarCampo(cemento, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::CantidadObra), "120");
    Agregar(t.RutaInsumos, RegInsumo::Largo, cemento);
  }
  Agregar(t.RutaInsumos, RegInsumo::Largo, Insumo("ARE01", QStringLiteral("Arena de río"), "m3", "2"));
  Agregar(t.RutaInsumos, RegInsumo::Largo, Insumo("GRA01", QStringLiteral("Grava"), "m3", "2"));
  CargarIndicesAlmacen(false);
  EstadoVentanas()[VentanaInsumos] = {Vista::Tabla, 1, 1, 1, 0};
  if (QWidget* w = Elegir(v, QStringLiteral("Almacen ▸ Insumos"))) {
    AjustarTamano(w);
    if (CajaEdicion* caja = w->findChild<CajaEdicion*>()) {
      QTest::keyClick(caja, Qt::Key_N, Qt::ControlModifier);
      Procesar();
      Escribir(caja, QStringLiteral("LAD01"));
      QTest::keyClick(caja, Qt::Key_Tab);
      Escribir(caja, QStringLiteral("Ladrillo común"));
      QTest::keyClick(caja, Qt::Key_Tab);
      Escribir(caja, QStringLiteral("und"));
      QTest::keyClick(caja, Qt::Key_Tab);
      Escribir(caja, QStringLiteral("MAT"));
      Guardar(w, QStringLiteral("insumos_creacion"));
      QTest::keyClick(caja, Qt::Key_PageDown);
      Procesar();
      ContarMostrados();
      QTest::keyClick(caja, Qt::Key_T, Qt::ControlModifier);
      Procesar();
      Guardar(w, QStringLiteral("insumos"));
    } else {
      Fallo(QStringLiteral("la ventana de insumos no tiene caja de edición"));
    }
    Cerrar(w);
  } else {
    Fallo(QStringLiteral("no se abrió Insumos"));
  }

  // Paso 3: suppliers, employees, the exit account and the centres.
  Agregar(t.RutaProveedores, RegProveedor::Largo, Proveedor("PRO01", QStringLiteral("Depósito El Constructor")));
  Agregar(t.RutaProveedores, RegProveedor::Largo, Proveedor("PRO02", QStringLiteral("Mampostería Gómez")));
  Agregar(t.RutaEmpleados, RegEmpleado::Largo, Empleado("EMP01", QStringLiteral("Ana"), QStringLiteral("Torres"), QStringLiteral("Almacenista")));
  Agregar(t.RutaEmpleados, RegEmpleado::Largo,
          Empleado("EMP02", QStringLiteral("Luis"), QStringLiteral("Pardo"), QStringLiteral("Residente de obra")));
  Agregar(t.RutaCuentasSalida, RegCuentaSalida::Largo, CuentaSalida("CS01", QStringLiteral("Obra negra")));
  Agregar(t.RutaCentros, RegCentro::Largo, Centro("CC01", QStringLiteral("Cimentación"), "gl", "1"));
  Agregar(t.RutaCentros, RegCentro::Largo, Centro("CC02", QStringLiteral("Muros primer piso"), "m2", "120"));
  CargarIndicesAlmacen(false);
  struct Maestro {
    const char* camino;
    int codigo;
    const char* nombre;
  };
  for (const Maestro& m : {Maestro{"Almacen ▸ Proveedores", VentanaProveedores, "proveedores"},
                           Maestro{"Almacen ▸ Empleados", VentanaEmpleados, "empleados"},
                           Maestro{"Almacen ▸ Cuentas de Salida", VentanaCuentasSalida, "cuentas_salida"},
                           Maestro{"Almacen ▸ Centros de Costos", VentanaCentros, "centros"}}) {
    EstadoVentanas()[m.codigo] = {Vista::Tabla, 1, 1, 1, 0};
    QWidget* w = Elegir(v, QString::fromUtf8(m.camino));
    AjustarTamano(w);
    Guardar(w, QString::fromLatin1(m.nombre));
    Cerrar(w);
  }

  // Paso 4: the requisition, its purchase order and the goods entry.
  const std::string sol = GrabarDocumento(DocSolicitudes, 1, "EMP02", 2, {{"CEM01", "50", "", "", ""}});
  const std::string odc = GrabarDocumento(DocOrdenes, 1, "PRO01", 3, {{"CEM01", "50", "32000", "", ""}}, sol);
  GrabarDocumento(DocEntradas, 1, "PRO01", 5, {{"CEM01", "50", "32000", "", ""}}, odc, "R-1020");
  // Paso 5: two exits to the centres.
  GrabarDocumento(DocSalidas, 1, "EMP02", 8, {{"CEM01", "30", "", "CC01", ""}});
  CargarIndicesAlmacen(false);
  // The second exit is typed in its window and saved with AvPág, as the tutor tells: the
  // save warns of the critical balance and asks whether to print.
  {
    EstadoVentanas()[VentanaSalidas] = {Vista::Ficha, 1, 1, 1, 0};
    auto* w = dynamic_cast<VentanaEditor*>(Elegir(v, QStringLiteral("Documentos ▸ Salidas de Almacén")));
    CajaEdicion* caja = w ? w->findChild<CajaEdicion*>() : nullptr;
    if (caja) {
      ModeloEditor& e = w->Logica().Editor();
      auto ir = [&](int columna) {
        for (int i = 0; i < 120 && e.ColumnaActual != columna; ++i) QTest::keyClick(caja, Qt::Key_Tab);
        if (e.ColumnaActual != columna) Fallo(QStringLiteral("no se llega a la columna %1").arg(columna));
      };
      QTest::keyClick(caja, Qt::Key_N, Qt::ControlModifier);
      Procesar();
      ir(RegDocumento::ProveedorEmpleado);
      Escribir(caja, QStringLiteral("EMP02"));
      ir(RegDocumento::Fecha);
      Escribir(caja, QString::fromStdString(Dia(20)));
      ir(ColumnaRenglon(1, 1));
      Escribir(caja, QStringLiteral("CEM01"));
      ir(ColumnaRenglon(1, 2));
      Escribir(caja, QStringLiteral("15"));
      ir(ColumnaRenglon(1, 4));
      Escribir(caja, QStringLiteral("CC02"));
      GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
      const int antes = int(GuionUsuario::Mostrados().size());
      QTest::keyClick(caja, Qt::Key_PageDown);
      Procesar();
      bool critico = false;
      for (size_t i = size_t(antes); i < GuionUsuario::Mostrados().size(); ++i)
        critico = critico || GuionUsuario::Mostrados()[i].texto.contains(QStringLiteral("saldo crítico"));
      if (!critico) Fallo(QStringLiteral("la salida no avisó del saldo crítico del cemento"));
      ContarMostrados();
      Cerrar(w);
    } else {
      Fallo(QStringLiteral("no se abrió la ventana de salidas"));
    }
    if (ContarRegistros(t.RutaSalidas, RegDocumento::Largo) != 2) {
      Fallo(QStringLiteral("la salida escrita en la ventana no quedó grabada"));
      GrabarDocumento(DocSalidas, 2, "EMP02", 20, {{"CEM01", "15", "", "CC02", ""}});
    }
  }
  CargarIndicesAlmacen(false);
  for (const Maestro& m : {Maestro{"Documentos ▸ Solicitudes de Insumos", VentanaSolicitudes, "solicitud"},
                           Maestro{"Documentos ▸ Ordenes de Compra", VentanaOrdenes, "orden_compra"},
                           Maestro{"Documentos ▸ Entradas de Almacén", VentanaEntradas, "entrada"},
                           Maestro{"Documentos ▸ Salidas de Almacén", VentanaSalidas, "salida"}}) {
    QWidget* w = AbrirFicha(v, QString::fromUtf8(m.camino), m.codigo, 1);
    AjustarTamano(w);
    Guardar(w, QString::fromLatin1(m.nombre));
    Cerrar(w);
  }

  // Paso 6: the labour contract and its two payments.
  const std::string contrato = NumeroDocumento("", 1);  // contracts are numbered without a prefix
  {
    std::string c = prueba::NuevoContrato(contrato, "PRO02", {{"CC02", "120", "18000"}});
    FijarCampoContrato(c, RegContrato::Fecha, Dia(1));
    FijarCampoContrato(c, RegContrato::ManoObra, "X");
    LineaDocumentoPago l = LeerLineaPago(c, 1);
    l.Descripcion = "Pega de ladrillo";
    FijarLineaPago(c, 1, l);
    std::vector<ContratoGrabar> cs{ContratoGrabar{1, c, false}};
    const ResultadoGrabacion res = GrabarContratoTransaccion(cs, {});
    if (!res.Correcto()) Fallo(QStringLiteral("contrato: ") + res.Mensaje());
  }
  for (const auto& [n, dia, cantidad] : {std::tuple{1, 15, "50"}, std::tuple{2, 30, "60"}}) {
    std::string p = prueba::NuevoPago(NumeroDocumento(Prefijo(8), n), Dia(dia), contrato, {{"CC02", cantidad, "18000"}}, {}, "", "");
    LineaDocumentoPago l = LeerLineaPago(p, 1);
    l.Descripcion = "Pega de ladrillo";
    FijarLineaPago(p, 1, l);
    const ResultadoGrabacion res = GrabarPagoTransaccion(8, n, p);
    if (!res.Correcto()) Fallo(QStringLiteral("pago: ") + res.Mensaje());
  }
  CargarIndicesAlmacen(false);
  {
    // The store has no budget linked: nothing to recalculate.
    GuionUsuario::Responder(RespNo, QStringLiteral("Desea recalcular el presupuesto?"));
    QWidget* w = AbrirFicha(v, QStringLiteral("Almacen ▸ Contratos"), VentanaContratos, 1);
    AjustarTamano(w);
    Guardar(w, QStringLiteral("contrato"));
    Cerrar(w);
    w = AbrirFicha(v, QStringLiteral("Documentos ▸ Pagos Mano de Obra"), VentanaPagosManoObra, 2);
    AjustarTamano(w);
    Guardar(w, QStringLiteral("pago_mano_obra"));
    Cerrar(w);
  }

  // Paso 7: the month's inventory and the centre summary.
  CabeceraAlmacen().FechaCorteInventario = QString::fromLatin1(kHoy);
  CabeceraAlmacen().FechaCorteResumenCentros = QString::fromLatin1(kHoy);
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir el almacén AHORA?"));
  {
    QWidget* w = Elegir(v, QStringLiteral("Informes ▸ Generales ▸ Inventario de Almacén"));
    AjustarTamano(w);
    Guardar(w, QStringLiteral("inventario"));
    Cerrar(w);
    GuionUsuario::Responder(RespSi, QStringLiteral("AHORA?"));
    w = Elegir(v, QStringLiteral("Informes ▸ Generales ▸ Resumen de Centros"));
    AjustarTamano(w);
    Guardar(w, QStringLiteral("resumen_centros"));
    Cerrar(w);
  }

  // Paso 8: the verification, the save and the backup.
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir el informe de verificación AHORA?"));
  if (QWidget* w = Elegir(v, QStringLiteral("Herramientas ▸ Verificar el Almacén"))) {
    Decir(QStringLiteral("  la verificación abrió \"") + w->windowTitle() + u'"');
    Cerrar(w);
  }
  Elegir(v, QStringLiteral("Archivo ▸ Grabar Almacén"));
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
  QDir().mkpath(velmara::g_salida);
  return velmara::Ejecutar();
}
