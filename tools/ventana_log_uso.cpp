/*
 * Lists the usage log in a grid and lets the user open, copy or print from it. The constructor
 * describes the window to its base class, with the buttons and the function that fills the grid;
 * LlenarLog reads the whole log and splits its lines at TABs. The commands work on the grid's
 * current row or its selection. Opening a store here means leaving its path in
 * Almacen().AlmacenElegido and closing, which is why MostrarHuso empties that value before the
 * window runs.
 */
#include "tools/ventana_log_uso.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <algorithm>
#include <iterator>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/bitacora.h"
#include "kernel/programa.h"
#include "kernel/rutas.h"
#include "platform/carpetas.h"
#include "platform/cuadricula_vista.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/config_impresion.h"
#include "reporting/imprimir_tabla.h"
#include "reporting/servicios_pantalla.h"
#include "shell/aviso_apertura.h"
#include "shell/ciclo_almacen.h"

namespace velmara {

namespace {

// Position in kTitulos, counted from 0; RutaFila takes the store's path from this column.
constexpr int kColumnaArchivo = 1;
const char* const kTitulos[] = {"Operacion", "Archivo", "Fecha", "Hora", "Equipo", "Usuario"};

}  // namespace

// Mode 1 is the full log, another value the shorter file history. The functions stored in def_
// capture this, so they are valid just as long as the window.
Huso::Huso(int modo, QWidget* padre) : VentanaInforme({}, padre), modo_(modo) {
  DefinicionInforme& d = def_;
  d.Nombre = QStringLiteral("Huso");
  d.Caption = modo == 1 ? QStringLiteral("Log de Uso") : QStringLiteral("Historial de Archivos");
  d.Tira = QStringLiteral("toolsh");
  // The fonts tool of the strip is not offered: it is left out, so help follows printing.
  d.Botones = {BotonPropio(QStringLiteral(" Abrir Proyecto [Ctrl+Enter] "), 1, [this] { AbrirProyecto(); }),
               BotonPropio(QStringLiteral(" Copiar Ruta [Ctrl+May+C] "), 2, [this] { CopiarRuta(); }),
               BotonPropio(QStringLiteral(" Copiar Tabla [Ctrl+C] "), 3, [this] { CopiarTabla(); }),
               BotonBuscarInforme(4),
               BotonPropio(QStringLiteral(" Imprimir [Ctrl+P] "), 5, [this] { ImprimirLog(); }),
               BotonAyudaInforme(7)};
  d.IzquierdaFila1 = 10;
  d.ArribaFila1 = 8;
  d.AltoFranja = 8 + 26 + 8;
  d.AnchoMinimo = 700;
  d.ContextoAyuda = 0;
  d.NumeroListado = 0;
  d.SinEstilosListado = true;
  d.HabilitarPrincipalAlCerrar = false;  // modal: the main window was never disabled
  d.Listar = [this] { return LlenarLog(); };
  setObjectName(d.Nombre);
}

// Returns true even when the log cannot be read: the grid then shows its headings and whatever was
// read, and the user is told at the end.
bool Huso::LlenarLog() {
  Impresion().FuenteListado = QStringLiteral("Arial");
  Impresion().TamanoFuenteListado = 10;
  Cuadricula& g = grilla_;
  g.IniciarLote();
  g.QuitarEstilos();
  g.Rows(1);
  g.FixedRows(0);
  g.FixedCols(0);
  g.Cols(0);
  g.Cols(6);
  // One row stays below the heading even for an empty log, so that row 1 exists when it is made
  // current below.
  g.Rows(2);
  g.FixedRows(1);
  for (int c = 0; c < 6; ++c) g.TextMatrix(0, c, QString::fromLatin1(kTitulos[c]));

  // Whole lines, split at TAB: a path may hold a comma.
  QFile f(RutaLogUso());
  bool bien = f.open(QIODevice::ReadOnly);
  QByteArray datos;
  if (bien) {
    datos = f.readAll();
    bien = f.error() == QFileDevice::NoError;
  }
  // Taken before close(), which clears the device's error text.
  const QString motivo = f.errorString();
  f.close();
  // A view into datos, with no copy made; datos must stay unchanged while the loop runs.
  std::string_view resto(datos.constData(), size_t(datos.size()));
  // A last line without a line end counts too: "a\nb" has one '\n' and two lines, "a\nb\n" two of
  // each. The grid needs the number before it is filled.
  int lineas = int(std::count(resto.begin(), resto.end(), '\n'));
  if (!resto.empty() && resto.back() != '\n') ++lineas;
  g.Reservar(lineas + 1, resto.size());
  g.Rows(std::max(2, lineas + 1));
  // Each row's six fields in one piece, the TABs left out.
  std::string celdas;
  uint32_t largos[6];
  int fila = 0;
  // One grid row for each line, blank ones included, so fila keeps in step with the count above.
  // "Abrir", TAB, "D:/x" becomes "AbrirD:/x" with lengths 5 and 4 and four zeros.
  while (!resto.empty()) {
    const size_t fin = resto.find('\n');
    std::string_view linea = resto.substr(0, fin);
    resto = fin == std::string_view::npos ? std::string_view() : resto.substr(fin + 1);
    if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
    ++fila;
    celdas.clear();
    // The lengths of the previous line must go: a line with fewer fields ends the inner loop
    // early, and the rest must count as empty. Text after a sixth field is dropped.
    std::fill(std::begin(largos), std::end(largos), 0u);
    for (int c = 0; c < 6; ++c) {
      const size_t tab = linea.find('\t');
      const std::string_view campo = linea.substr(0, tab);
      celdas.append(campo);
      largos[c] = uint32_t(campo.size());
      if (tab == std::string_view::npos) break;
      linea.remove_prefix(tab + 1);
    }
    if (!celdas.empty()) g.FijarTextosFila(fila, 0, celdas, largos, 6);
  }
  // The file history shows what was done, where and when; not who.
  if (modo_ != 1) g.Cols(4);
  // Current cell on the first row under the heading, which the commands use until the user moves.
  // The batch ends before the message box, so it is not left open while that waits.
  g.Row(1);
  g.Col(0);
  g.TerminarLote();
  if (!bien)
    MsgBox(QStringLiteral(" Ocurrió un error al leer el log de uso: ") + motivo, Msg::Exclamacion,
           QStringLiteral("Error"));
  return true;
}

// Gives an empty path for the heading, a row out of range or a blank row; the commands that call
// it then do nothing, which covers an empty log.
QString Huso::RutaFila() const {
  const int fila = grilla_.Row();
  if (fila < grilla_.FixedRows() || fila >= grilla_.Rows()) return {};
  return grilla_.TextMatrix(fila, kColumnaArchivo).trimmed();
}

// Opens nothing itself: it checks that the store is there and its folder can be used, then leaves
// the path, without extension, for whoever showed the window. When a check fails the window stays
// open for another choice.
void Huso::AbrirProyecto() {
  const QString ruta = RutaFila();
  if (ruta.isEmpty()) return;
  // The history lists stores since renamed or deleted: one asked for is said not to be there.
  if (!ExisteArchivo(ResolverNombre(ruta + QStringLiteral(".CAO")))) {
    AvisarAlmacenNoEncontrado(ruta);
    return;
  }
  if (!AccesoCarpetaConAviso(ruta)) return;  // the user was told why
  Almacen().AlmacenElegido = ruta;
  close();
}

void Huso::CopiarRuta() {
  const QString ruta = RutaFila();
  if (ruta.isEmpty()) return;
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) app->clipboard()->setText(ruta);
  MsgBox(QStringLiteral("El nombre de la carpeta se copió en el portapapeles"), Msg::Informacion);
}

void Huso::CopiarTabla() {
  CopiarSeleccionPortapapeles(grilla_);
  MsgBox(QStringLiteral("La tabla se copió en el portapapeles"), Msg::Informacion);
}

// Fills the shared print settings, then shows the print dialog. The general preparation comes
// first so that the titles, margins and credits set afterwards are the ones that hold.
void Huso::ImprimirLog() {
  ValoresImpresion& v = Impresion();
  ConfigImpresion& ci = v.Config;
  v.GrillaImpresion = &grilla_;
  PrepararConfigListado(ci, v.FuenteListado, v.TamanoFuenteListado);
  AplicarColumnasTexto();
  LimpiarTitulosImpresion();
  // The titles are counted from 1; entry 0 is left alone.
  for (size_t i = 1; i <= 5; ++i) {
    ci.AlineacionTitulos[i] = 0;
    ci.LineasTrasTitulo[i] = 0;
  }
  ci.Interlineado = 1.0;
  ci.Titulos[1] = QStringLiteral("Historial de Archivos");
  ci.Titulos[2] = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
  // Margins of its own, for this print only: the log has no listing of its own to keep them.
  ci.MargenIzquierdo = ci.MargenDerecho = ci.MargenSuperior = ci.MargenInferior = 2;
  if (ci.ArchivoExportar.isEmpty()) ci.ArchivoExportar = CarpetaPrograma() + QStringLiteral("HISTORIAL.TXT");
  BloqueDeSeleccion(grilla_, &ci.FilaInicial, &ci.ColumnaInicial, &ci.FilaFinal, &ci.ColumnaFinal);
  ci.ColumnasRepetidas = 0;
  ci.Creditos = QStringLiteral("VELMARA 1.8, ") + QString::fromLatin1(kPaginaWebFabricante);
  ci.ArchivoLogo.clear();
  // The current cell is put back whatever the dialog does to it, since RutaFila depends on it; the
  // view is then brought in line with the grid.
  const int fila = grilla_.Row(), col = grilla_.Col();
  MostrarDialogoImprimirTabla(this);
  grilla_.Row(fila);
  grilla_.Col(col);
  if (Vista()) Vista()->Sincronizar();
}

// Presses the buttons by the numbers given to them in the constructor, so the two must change
// together. Other modifiers, such as the keypad's, are masked out so that its Enter works too; the
// rest must match exactly, which keeps Ctrl+Shift+C apart from Ctrl+C.
bool Huso::TeclaPropia(QKeyEvent* e) {
  const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  if (m == Qt::ControlModifier && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
    PulsarBoton(1);
    return true;
  }
  if (m == (Qt::ControlModifier | Qt::ShiftModifier) && e->key() == Qt::Key_C) {
    PulsarBoton(2);
    return true;
  }
  if (m == Qt::ControlModifier && e->key() == Qt::Key_C) {
    PulsarBoton(3);
    return true;
  }
  if (m == Qt::ControlModifier && e->key() == Qt::Key_P) {
    PulsarBoton(5);
    return true;
  }
  return false;
}

void MostrarHuso() {
  // Cleared first, so that a path found here after the dialog is one chosen in it and not left
  // from before.
  Almacen().AlmacenElegido.clear();
  Huso w(CicloAlmacen().ModoLogUso, VentanaPrincipal());
  w.Cargar();
  w.Line1()->hide();
  EjecutarDialogo(w);
}

}  // namespace velmara
