#include "shell/ventana_prefijos.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

#include "kernel/puerta.h"
#include "kernel/rutas.h"
#include "platform/seleccion_caja.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "shell/arranque.h"
#include "kernel/prefijos.h"
#include "shell/registro_dialogos.h"
#include "platform/documentos_escritorio.h"

namespace velmara {

namespace {

// Blanks only, as typed prefixes may legitimately hold other signs.
QString QuitarBlancos(const QString& t) {
  qsizetype a = 0, b = t.size();
  while (a < b && t[a] == u' ') ++a;
  while (b > a && t[b - 1] == u' ') --b;
  return t.mid(a, b - a);
}

// The table may not have been loaded yet (no store read): give it its full length.
std::vector<std::string>& TablaCompleta() {
  auto& p = Prefijos();
  const size_t n = size_t(std::max(p.CantidadPrefijos, CantidadPrefijosVentana));
  if (p.PrefijosDocumentos.size() < n) p.PrefijosDocumentos.resize(n);
  return p.PrefijosDocumentos;
}

void PonerTextos(const std::array<QString, CantidadPrefijosVentana>& textos) {
  auto& t = TablaCompleta();
  for (int i = 0; i < CantidadPrefijosVentana; ++i) t[size_t(i)] = ACp1252(QuitarBlancos(textos[size_t(i)]));
}

}  // namespace

void LogicaPrefijos::Cargar() {
  static const char* const kNombres[CantidadPrefijosVentana] = {
      "Solicitudes", "Ordenes", "Ingresos", "Entradas", "Salidas", "Traslados", "Pagos Generales",
      "Pagos Mano de Obra"};
  const QStringList& procesos = Programa().NombresProcesos;
  const auto& p = Prefijos().PrefijosDocumentos;
  for (int i = 0; i < CantidadPrefijosVentana; ++i) {
    Nombres[size_t(i)] = i < procesos.size() ? procesos[i] : QString::fromUtf8(kNombres[i]);
    Textos[size_t(i)] = size_t(i) < p.size() ? DeCp1252(p[size_t(i)]) : QString();
  }
}

bool LogicaPrefijos::Grabar() {
  const std::vector<std::string> copia = TablaCompleta();
  PonerTextos(Textos);
  QString error;
  if (GrabarPrefijos(&error)) return true;
  // The numbers proposed follow the file: prefixes it does not hold are not used.
  Prefijos().PrefijosDocumentos = copia;
  MsgBox(error, Msg::Exclamacion);
  return false;
}

bool LogicaPrefijos::Predeterminar() {
  if (MsgBox(QStringLiteral("En realidad desea que estos Prefijos\nsean usados por defecto en los nuevos almacenes?"),
             Msg::Pregunta | Msg::SiNo, QStringLiteral("Predeterminar")) != RespSi)
    return false;
  const std::vector<std::string> copia = TablaCompleta();
  PonerTextos(Textos);
  QString error;
  const bool bien = GrabarPrefijosPredeterminados(&error);
  if (!bien) MsgBox(error, Msg::Exclamacion);
  Prefijos().PrefijosDocumentos = copia;
  return bien;
}

VentanaPrefijos::VentanaPrefijos(QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("Prefijos"));
  setWindowTitle(QStringLiteral("Prefijos de Codificación"));
  logica_.Cargar();

  // Row 1 at its place; each further row 24 pixels below the one before.
  constexpr int kIzquierda = 16, kArriba = 16, kAnchoEtiqueta = 132, kAnchoTexto = 81, kAlto = 21;
  for (int i = 0; i < CantidadPrefijosVentana; ++i) {
    const int y = kArriba + 24 * i;
    auto* e = new QLabel(logica_.Nombres[size_t(i)] + u' ', this);
    e->setGeometry(kIzquierda, y + 2, kAnchoEtiqueta, kAlto - 4);
    auto* t = new QLineEdit(logica_.Textos[size_t(i)], this);
    t->setMaxLength(5);
    t->setGeometry(kIzquierda + kAnchoEtiqueta, y, kAnchoTexto, kAlto);
    etiquetas_[size_t(i)] = e;
    textos_[size_t(i)] = t;
  }
  constexpr int kAnchoBoton = 100;
  const int anchoTotal = 2 * kIzquierda + 3 * kAnchoBoton + 2 * 8;
  const int yLinea = kArriba + 24 * (CantidadPrefijosVentana - 1) + 34;
  auto* linea = new QFrame(this);
  linea->setFrameShape(QFrame::HLine);
  linea->setFrameShadow(QFrame::Sunken);
  linea->setGeometry(8, yLinea, anchoTotal - 16, 2);

  const int yBotones = yLinea + 52 - 34;
  auto* predeterminar = new QPushButton(QStringLiteral("&Predeterminar"), this);
  auto* grabar = new QPushButton(QStringLiteral("&Grabar"), this);
  auto* cerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
  predeterminar->setObjectName(QStringLiteral("Predeterminar"));
  grabar->setObjectName(QStringLiteral("Grabar"));
  cerrar->setObjectName(QStringLiteral("Cerrar"));
  int x = kIzquierda;
  for (QPushButton* b : {predeterminar, grabar, cerrar}) {
    b->setGeometry(x, yBotones, kAnchoBoton, 25);
    b->setAutoDefault(false);
    x += kAnchoBoton + 8;
  }
  setFixedSize(anchoTotal, yBotones + 25 + 22);

  ConectarOrden(grabar, QStringLiteral("Prefijos|Grabar"), [this] { ClickGrabar(); });
  ConectarOrden(predeterminar, QStringLiteral("Prefijos|Predeterminar"), [this] { ClickPredeterminar(); });
  ConectarOrden(cerrar, QStringLiteral("Prefijos|Cerrar"), [this] { reject(); });  // Escape too
  SeleccionarAlEntrarEnCajas(this);
  FijarContextoAyuda(this, 0);  // F1: its section of the manual, found by the window's name
}

void VentanaPrefijos::TomarTextos() {
  for (int i = 0; i < CantidadPrefijosVentana; ++i) logica_.Textos[size_t(i)] = textos_[size_t(i)]->text();
}

void VentanaPrefijos::ClickGrabar() {
  TomarTextos();
  logica_.Grabar();  // the window stays open
}

void VentanaPrefijos::ClickPredeterminar() {
  TomarTextos();
  logica_.Predeterminar();
}

void MostrarPrefijos() {
  // A prefix file this user may not read (it would show as blank prefixes) was refused by
  // the menu entry's gate, as the data windows are.
  VentanaPrefijos v;
  MostrarDialogoModal(v);
}

}  // namespace velmara
