/*
 * Lets the user choose three shading colours and keep them in the program's settings. The window
 * edits a working copy held by its logic object: the copy is read from the configuration once,
 * while the window is built, changed in memory by the colour dialog or the restore button, and
 * written back only on accept. The swatches are just a picture of that copy, so each change to it
 * is followed by a repaint.
 */
#include "shell/ventana_sombreados.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "kernel/configuracion.h"
#include "kernel/puerta.h"
#include "platform/botones_dialogo.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/configuracion_ini.h"
#include "shell/registro_dialogos.h"
#include "platform/dialogo_archivo.h"
#include "platform/documentos_escritorio.h"

namespace velmara {

// Every way of not getting a colour returns the value that came in, so the caller can store the
// result without checking it.
int ElegirColorDisponible(QWidget* padre, int valor) {
  if (GuionUsuario::Activo()) {
    QString texto;
    bool aceptado = false;
    if (!GuionUsuario::TomarRespuesta(QStringLiteral("Color"), QStringLiteral("Colores Disponibles"), nullptr, &texto,
                                      &aceptado) ||
        !aceptado)
      return valor;
    bool ok = false;
    const int v = texto.toInt(&ok);
    // Only whole numbers from 0 to 0xFFFFFF count: "255" gives 255, while "16777216" (one too
    // many) or "rojo" leaves the colour as it was.
    return ok && v >= 0 && v <= 0xFFFFFF ? v : valor;
  }
  const QColor c = ElegirColorEscritorio(padre, QStringLiteral("Colores Disponibles"), ColorDesdeValor(valor));
  return c.isValid() ? ValorDesdeColor(c) : valor;
}

void LogicaSombreados::Cargar() {
  const Configuracion& c = Config();
  Muestras = {c.SegundoPlanoColumnas, c.SegundoPlanoTitulos, c.SegundoPlanoTotales};
}

void LogicaSombreados::ElegirColor(int i, QWidget* padre) {
  // The array has three entries; any other index is ignored before a dialog opens.
  if (i < 0 || i > 2) return;
  Muestras[size_t(i)] = ElegirColorDisponible(padre, Muestras[size_t(i)]);
}

void LogicaSombreados::Restaurar() {
  // Same order as in Cargar and Aceptar: columns, titles, totals. The last one, for example, is
  // 255 + 256 * 255 + 65536 * 205 = 13500415.
  Muestras = {ValorDesdeColor(QColor(192, 192, 192)), ValorDesdeColor(QColor(225, 225, 225)),
              ValorDesdeColor(QColor(255, 255, 205))};
}

void LogicaSombreados::Aceptar() {
  Configuracion& c = Config();
  c.SegundoPlanoColumnas = Muestras[0];
  c.SegundoPlanoTitulos = Muestras[1];
  c.SegundoPlanoTotales = Muestras[2];
  // Takes no values, so the three colours must already be in the shared configuration when it
  // runs.
  GrabarConfiguracion();
}

// Nothing to undo: the settings change only on Aceptar. The window's result tells which.
void LogicaSombreados::Cancelar() {}

VentanaSombreados::VentanaSombreados(QWidget* padre)
    : QDialog(padre ? padre : VentanaPrincipal(),
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Sombreados"));
  setWindowTitle(QStringLiteral("Colores de sombreado"));
  FijarContextoAyuda(this, 41);
  // Must come before Pintar at the end of the constructor, which would otherwise paint three
  // zeros, that is, black.
  logica_.Cargar();
  auto* capas = new QVBoxLayout(this);
  auto* rejilla = new QGridLayout;
  capas->addLayout(rejilla);
  const QString rotulos[3] = {QStringLiteral("Sombra Encabezado Columnas "), QStringLiteral("Sombra Títulos "),
                              QStringLiteral("Sombra Totales ")};
  for (int i = 0; i < 3; ++i) {
    auto* m = new QLineEdit(this);
    m->setObjectName(QStringLiteral("Text2(%1)").arg(i));
    m->setEnabled(false);
    m->setFixedWidth(90);
    muestras_[size_t(i)] = m;
    auto* b = new QPushButton(QStringLiteral(">>"), this);
    b->setObjectName(QStringLiteral("cmdColor(%1)").arg(i));
    b->setFixedWidth(32);
    // Qt makes the push buttons of a dialog auto-default, so without this Enter could open a
    // colour dialog.
    b->setAutoDefault(false);
    rejilla->addWidget(new QLabel(rotulos[i], this), i, 0);
    rejilla->addWidget(m, i, 1);
    rejilla->addWidget(b, i, 2);
    // The index is captured by value because the loop variable is gone by the time the button is
    // clicked.
    ConectarOrden(b, QStringLiteral("Sombreados|Color"), [this, i] { ClickColor(i); });
  }
  auto* restaurar = new QPushButton(QStringLiteral("&Restaurar"), this);
  restaurar->setToolTip(QStringLiteral("Restaura los colores por defecto"));
  const auto [botones, aceptar, cancelar] = FilaAceptarCancelar(this, {restaurar});
  capas->addLayout(botones);
  ConectarOrden(restaurar, QStringLiteral("Sombreados|Restaurar"), this, &VentanaSombreados::ClickRestaurar);
  ConectarOrden(aceptar, QStringLiteral("Sombreados|Aceptar"), this, &VentanaSombreados::ClickAceptar);
  ConectarOrden(cancelar, QStringLiteral("Sombreados|Cancelar"), this, &VentanaSombreados::reject);
  Pintar();
  BordeFijo(this);
}

void VentanaSombreados::Pintar() {
  for (int i = 0; i < 3; ++i) {
    // A disabled box keeps the colour it is given.
    muestras_[size_t(i)]->setStyleSheet(
        QStringLiteral("QLineEdit{background:%1;}").arg(ColorDesdeValor(logica_.Muestras[size_t(i)]).name()));
  }
}

void VentanaSombreados::ClickColor(int i) {
  logica_.ElegirColor(i, this);
  Pintar();
}

void VentanaSombreados::ClickRestaurar() {
  logica_.Restaurar();
  Pintar();
}

void VentanaSombreados::ClickAceptar() {
  logica_.Aceptar();
  accept();
}

// Overridden because Escape and the window's close box also end in reject, so they take the same
// path as the cancel button.
void VentanaSombreados::reject() {
  logica_.Cancelar();
  QDialog::reject();
}

void MostrarSombreados() {
  VentanaSombreados v;
  MostrarDialogoModal(v);
}

}  // namespace velmara
