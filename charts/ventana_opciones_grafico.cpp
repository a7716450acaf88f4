/*
 * Lets the user edit the options of the current chart on working copies. The constructor loads
 * them from EstadoGrafico().Opciones into the controls, fuentes_ and colores_; the font and colour
 * choices change the copies alone, and AplicarCambios checks the numbers and writes everything
 * back in one go. Aplicar redraws the chart and stays open, while Aceptar closes and leaves the
 * drawing to the window that opened the dialog. The chart kind decides which styles can be picked,
 * and the picked style decides which controls are shown.
 */
#include "charts/ventana_opciones_grafico.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <cmath>

#include "charts/datos_grafico.h"
#include "charts/menus_graficos.h"
#include "charts/pintar_grafico.h"
#include "charts/preparar_grafico.h"
#include "charts/ventana_graficos.h"
#include "kernel/cajas_dialogos.h"
#include "kernel/numeros.h"
#include "kernel/puerta.h"
#include "platform/seleccion_caja.h"
#include "platform/aspecto.h"
#include "platform/dialogo_archivo.h"
#include "platform/documentos_escritorio.h"
#include "platform/entorno_ventanas.h"
#include "platform/medida_texto.h"
#include "platform/mensajes.h"
#include "reporting/ventana_informe.h"

namespace velmara {

namespace {

// A label that reports clicks (the colour samples).
class EtiquetaColor : public QLabel {
 public:
  // The label has no text, so it needs a minimum size, and its fill shows the palette's window
  // colour, which PintarColor sets. The callback runs untested on a press of any button, so it
  // must not be empty.
  EtiquetaColor(std::function<void()> f, QWidget* padre) : QLabel(padre), f_(std::move(f)) {
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setMinimumSize(60, 20);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override { f_(); }

 private:
  std::function<void()> f_;
};

// Zero counts as positive: 0 gives " 0", 10 gives " 10" and -3 gives "-3".
QString NumeroConBlanco(double v) {
  const QString t = QString::fromStdString(TextoDeNumero(v));
  return v >= 0 ? u' ' + t : t;
}

}  // namespace

GrafiOpciones::GrafiOpciones(QWidget* padre) : QDialog(padre) {
  setObjectName(QStringLiteral("GrafiOpciones"));
  setWindowTitle(QStringLiteral("Opciones del Gráfico"));
  auto* principal = new QVBoxLayout(this);

  auto* marco = new QGroupBox(QStringLiteral(" Tipo de Gráfico "), this);
  auto* lm = new QHBoxLayout(marco);
  // The position of a name is the style number that EstiloGrafico holds: 0 bars, 1 polygon, 2 pie,
  // 3 rings. The same index selects the button and goes to ClickEstilo.
  const char* const estilos[] = {"Barras", "Polígono", "Torta", "Sectores "};
  for (int i = 0; i < 4; ++i) {
    Option1[size_t(i)] = new QRadioButton(QString::fromUtf8(estilos[i]), marco);
    Option1[size_t(i)]->setObjectName(QStringLiteral("Option1_%1").arg(i));
    lm->addWidget(Option1[size_t(i)]);
    connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { ClickEstilo(i); });
  }
  principal->addWidget(marco);

  auto* g = new QGridLayout;
  principal->addLayout(g);
  const char* const rotulos[] = {"Título y Subtitulo ", "Nombres Ejes X, Y",   "Fondo del Gráfico ",
                                 "Nota al Pié ",         "Margen Horiz. (cm) ", "Margen Vert. (cm) ",
                                 "Porcentaje a Detallar (%) "};
  for (int i = 0; i < 7; ++i) {
    Label1[size_t(i)] = new QLabel(QString::fromUtf8(rotulos[i]), this);
    Label1[size_t(i)]->setObjectName(QStringLiteral("Label1_%1").arg(i));
  }
  for (int i = 0; i < 2; ++i) {
    cmdFuente[size_t(i)] = new QPushButton(QStringLiteral(">>"), this);
    cmdFuente[size_t(i)]->setObjectName(QStringLiteral("cmdFuente_%1").arg(i));
    cmdFuente[size_t(i)]->setAutoDefault(false);
    lblFont[size_t(i)] = new QLabel(this);
    lblFont[size_t(i)]->setObjectName(QStringLiteral("lblFont_%1").arg(i));
    lblFont[size_t(i)]->setFrameShape(QFrame::Panel);
    lblFont[size_t(i)]->setFrameShadow(QFrame::Sunken);
    ConectarOrden(cmdFuente[size_t(i)], QStringLiteral("GrafiOpciones|Fuente"), [this, i] { ClickFuente(i); });
  }
  for (int i = 0; i < 3; ++i) {
    lblColor[size_t(i)] = new EtiquetaColor([this, i] { ClickColor(i); }, this);
    lblColor[size_t(i)]->setObjectName(QStringLiteral("lblColor_%1").arg(i));
  }
  // Box 0 is the footnote, 1 and 2 the margins, 3 the share to detail; AplicarCambios reads and
  // checks them by these numbers.
  for (int i = 0; i < 4; ++i) {
    Text1[size_t(i)] = new QLineEdit(this);
    Text1[size_t(i)]->setObjectName(QStringLiteral("Text1_%1").arg(i));
  }
  // This order is repeated in valores below and in destinos of AplicarCambios; a box moved in one
  // list alone would load or store another option's value.
  const char* const casillas[] = {"Mostrar Nota al Pié  ",    "Líneas Horizontales ", "Líneas Verticales ",
                                  "Barras 3D ",               "Mostrar Valores ",     "Alternar Etiquetas Eje X",
                                  "Incluir Numeración Items / Capítulos ", "Mostrar Clase "};
  for (int i = 0; i < 8; ++i) {
    Check1[size_t(i)] = new QCheckBox(QString::fromUtf8(casillas[i]), this);
    Check1[size_t(i)]->setObjectName(QStringLiteral("Check1_%1").arg(i));
  }
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));

  g->addWidget(Label1[0], 0, 0);
  g->addWidget(lblFont[0], 0, 1);
  g->addWidget(cmdFuente[0], 0, 2);
  g->addWidget(Combo1, 0, 3);
  g->addWidget(lblColor[0], 0, 4);
  g->addWidget(Label1[1], 1, 0);
  g->addWidget(lblFont[1], 1, 1);
  g->addWidget(cmdFuente[1], 1, 2);
  g->addWidget(lblColor[1], 1, 4);
  g->addWidget(Label1[2], 2, 0);
  g->addWidget(lblColor[2], 2, 4);
  g->addWidget(Label1[3], 3, 0);
  g->addWidget(Text1[0], 3, 1, 1, 3);
  g->addWidget(Check1[0], 3, 4);
  g->addWidget(Label1[4], 4, 0);
  g->addWidget(Text1[1], 4, 1);
  g->addWidget(Label1[5], 5, 0);
  g->addWidget(Text1[2], 5, 1);
  // "Mostrar Clase " stands where "Líneas Horizontales " is; they are never shown together.
  g->addWidget(Check1[1], 4, 3, 1, 2);
  g->addWidget(Check1[7], 4, 3, 1, 2);
  g->addWidget(Check1[2], 5, 3, 1, 2);
  g->addWidget(Check1[3], 6, 3, 1, 2);
  g->addWidget(Check1[4], 6, 0, 1, 2);
  g->addWidget(Check1[5], 7, 0, 1, 2);
  g->addWidget(Check1[6], 7, 3, 1, 2);
  g->addWidget(Label1[6], 8, 0);
  g->addWidget(Text1[3], 8, 1);

  auto* botones = new QHBoxLayout;
  cmdAplicar = new QPushButton(QStringLiteral("A&plicar"), this);
  Aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  Cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  cmdAplicar->setObjectName(QStringLiteral("cmdAplicar"));
  Aceptar->setObjectName(QStringLiteral("Aceptar"));
  Cancelar->setObjectName(QStringLiteral("Cancelar"));
  // Buttons without autoDefault do not take over Enter when they get the focus, so Enter keeps
  // meaning Aceptar.
  cmdAplicar->setAutoDefault(false);
  Cancelar->setAutoDefault(false);
  Aceptar->setDefault(true);
  botones->addStretch();
  botones->addWidget(cmdAplicar);
  botones->addWidget(Aceptar);
  botones->addWidget(Cancelar);
  principal->addLayout(botones);
  ConectarOrden(cmdAplicar, QStringLiteral("GrafiOpciones|Aplicar"), [this] { ClickAplicar(); });
  ConectarOrden(Aceptar, QStringLiteral("GrafiOpciones|Aceptar"), [this] { ClickAceptar(); });
  ConectarOrden(Cancelar, QStringLiteral("GrafiOpciones|Cancelar"), this, &QDialog::reject);

  // Load.
  const EstadoGraficos& e = EstadoGrafico();
  const OpcionesGrafico& o = e.Opciones;
  Combo1->addItems({QStringLiteral("Izquierda"), QStringLiteral("Derecha"), QStringLiteral("Centro")});
  // A stored style outside 0..3 would index past the buttons; 7 is taken as 3.
  const int estilo = std::clamp(o.EstiloGrafico, 0, 3);
  Option1[size_t(estilo)]->setChecked(true);
  // setChecked does not emit clicked, so the controls of the style are arranged by this call.
  ClickEstilo(estilo);
  fuentes_[0] = {o.FuenteTitulo, o.TamanoTitulo, o.NegritaTitulo, false};
  fuentes_[1] = {o.FuenteEjes, o.TamanoEjes, o.NegritaEjes, false};
  Combo1->setCurrentIndex(std::clamp(o.AlineacionTitulo, 0, 2));
  colores_ = {o.ColorTitulo, o.ColorEjes, o.ColorFondoGrafico};
  for (int i = 0; i < 3; ++i) PintarColor(i);
  MostrarDescripcionFuentes();
  Text1[0]->setText(o.NotaPie);
  const bool valores[] = {o.MostrarNotaPie,    o.LineasHorizontales, o.LineasVerticales, o.Barras3D,
                          o.MostrarValores,    o.AlternarEtiquetas,  o.IncluirNumeracion, o.MostrarClase};
  for (int i = 0; i < 8; ++i) Check1[size_t(i)]->setChecked(valores[i]);
  Text1[1]->setText(NumeroConBlanco(o.MargenHorizontal));
  Text1[2]->setText(NumeroConBlanco(o.MargenVertical));
  Text1[3]->setText(NumeroConBlanco(o.PorcentajeDetallar));
  const int tipo = e.TipoGrafico;
  // This test leaves the share to kinds 3 to 6 and 11. A hidden box is still loaded, checked and
  // written back by AplicarCambios.
  if (tipo == 1 || tipo == 2 || (tipo >= 7 && tipo <= 10)) {
    Label1[6]->hide();
    Text1[3]->hide();
  }
  // What this leaves to pick: bars and pie for kinds 1 to 4, rings for 7 to 10, and bars, polygon
  // and pie for 5, 6 and 11.
  if (tipo >= 1 && tipo <= 4) {
    Option1[1]->setEnabled(false);
    Option1[3]->setEnabled(false);
  } else if (tipo >= 7 && tipo <= 10) {
    for (int i : {0, 1, 2}) Option1[size_t(i)]->setEnabled(false);
  } else {
    // Rings draw nothing for these kinds.
    Option1[3]->setEnabled(false);
  }
  // Never shown by this dialog, yet its value is loaded and written back, so applying leaves it as
  // it was.
  Check1[6]->hide();
  SeleccionarAlEntrarEnCajas(this);  // a value shown in a box is replaced by what is typed
  BordeFijo(this);
}

void GrafiOpciones::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
    MostrarAyuda(0, objectName());
    return;
  }
  QDialog::keyPressEvent(e);
}

void GrafiOpciones::PintarColor(int i) {
  QPalette p = lblColor[size_t(i)]->palette();
  p.setColor(QPalette::Window, ColorDesdeValor(colores_[size_t(i)]));
  lblColor[size_t(i)]->setPalette(p);
}

// Shows the controls that apply to style i and hides those that do not. A hidden check box keeps
// its tick, and AplicarCambios stores it all the same, so going from bars to pie and back loses
// nothing.
void GrafiOpciones::ClickEstilo(int i) {
  auto fondo = [this](bool v) {
    Label1[2]->setVisible(v);
    lblColor[2]->setVisible(v);
    for (int k : {1, 2, 3}) Check1[size_t(k)]->setVisible(v);
  };
  if (i == 2) {
    Label1[1]->setText(QStringLiteral("Etiquetas"));
    fondo(false);
    // One check box and one option, AlternarEtiquetas, serve under two captions: with the pie it
    // stands for the table of conventions, with bars and polygon for the alternating labels.
    Check1[5]->setText(QStringLiteral("Tabla de convenciones"));
    Check1[5]->show();
    Check1[7]->show();
  } else if (i == 3) {
    Label1[1]->setText(QStringLiteral("Clase"));
    lblColor[1]->hide();
    Label1[6]->hide();
    Text1[3]->hide();
    Option1[1]->setEnabled(false);
    fondo(false);
    Check1[5]->setText(QStringLiteral("Alternar Etiquetas Eje X"));
    Check1[5]->hide();
    Check1[6]->hide();
    Check1[7]->hide();
  } else {
    Label1[1]->setText(QStringLiteral("Nombres Ejes X, Y"));
    fondo(true);
    Check1[5]->setText(QStringLiteral("Alternar Etiquetas Eje X"));
    Check1[5]->show();
    Check1[7]->hide();
  }
}

void GrafiOpciones::MostrarDescripcionFuentes() {
  for (int i = 0; i < 2; ++i) {
    const CopiaFuente& f = fuentes_[size_t(i)];
    // The number brings its own blank, so a bold font X of 12 points reads " X  12 Negrita", with
    // two blanks before the size.
    QString t = u' ' + f.nombre + u' ' + NumeroConBlanco(f.tamano);
    if (f.negrita) t += QStringLiteral(" Negrita");
    if (f.cursiva) t += QStringLiteral(" Cursiva");
    lblFont[size_t(i)]->setText(t);
  }
}

// Gathers the choice in local variables, from a script's answer or the desktop's font dialog, and
// copies it into fuentes_[i] at the end if it has a name; a cancelled choice returns before that.
void GrafiOpciones::ClickFuente(int i) {
  CopiaFuente& f = fuentes_[size_t(i)];
  const QString titulo = QStringLiteral("Elección de la Fuente");
  QString nombre;
  double tamano = 0;
  bool negrita = false, cursiva = false;
  if (GuionUsuario::Activo()) {
    // Scripted: "family|size|bold|italic" (1 or 0).
    QString texto;
    bool aceptado = false;
    GuionUsuario::TomarRespuesta(QStringLiteral("Fuente"), titulo + u' ' + f.nombre, nullptr, &texto, &aceptado);
    if (!aceptado) return;
    const QStringList p = texto.split(u'|');
    // Missing parts come back empty: "X|12" means size 12, neither bold nor italic, and "X" alone
    // keeps the present size.
    nombre = p.value(0);
    tamano = p.value(1).toDouble();
    negrita = p.value(2) == QLatin1String("1");
    cursiva = p.value(3) == QLatin1String("1");
  } else {
    QFont inicial(MapearFuente(f.nombre));
    inicial.setPointSize(std::max(1, f.tamano));
    inicial.setBold(f.negrita);
    inicial.setItalic(f.cursiva);
    QFont q = inicial;
    if (!ElegirFuenteEscritorio(this, titulo, &q)) return;
    nombre = q.family();
    tamano = q.pointSizeF();
    negrita = q.bold();
    cursiva = q.italic();
  }
  if (!nombre.isEmpty()) {
    f.nombre = nombre;
    // A font set in pixels reports -1 points; that or a 0 keeps the former size. 11.5 is rounded
    // to 12.
    if (tamano > 0) f.tamano = int(std::lround(tamano));
    f.negrita = negrita;
    f.cursiva = cursiva;
  }
  MostrarDescripcionFuentes();
}

void GrafiOpciones::ClickColor(int i) {
  const QString titulo = QStringLiteral("Paleta de Colores");
  int& c = colores_[size_t(i)];
  if (GuionUsuario::Activo()) {
    QString texto;
    bool aceptado = false;
    GuionUsuario::TomarRespuesta(QStringLiteral("Color"), titulo, nullptr, &texto, &aceptado);
    bool ok = false;
    const int v = texto.toInt(&ok);
    // Read as decimal, from 0 to 16777215; a cancelled answer, other text or a number out of range
    // keeps the colour.
    if (aceptado && ok && v >= 0 && v <= 0xFFFFFF) c = v;
  } else {
    const QColor q = ElegirColorEscritorio(this, titulo, ColorDesdeValor(c));
    if (q.isValid()) c = ValorDesdeColor(q);
  }
  PintarColor(i);
}

// Checks the three numeric boxes before it touches an option, so a refusal returns false with all
// of them as they were, including style, fonts and colours.
bool GrafiOpciones::AplicarCambios() {
  // The margins and the share through the table of the dialogs' boxes: a margin so large
  // that the chart in its box loses its figure is refused, naming the largest that fits.
  const Graficos* g = VentanaInformeAbierta<Graficos>();
  // The margins are measured against the canvas of the open chart window; 640 x 440 stands in
  // without one.
  const QSizeF caja = g ? QSizeF(g->picGrafico()->size()) : QSizeF(640, 440);
  std::array<ValorCaja, 4> v;
  for (int i = 1; i <= 3; ++i) {
    const double maximo = i < 3 ? MayorMargenGrafico(i - 1, caja.width(), caja.height(), MedidorGrafico(1)) : NAN;
    // The box is found by its object name, such as "Text1_1", so the names given in the
    // constructor are part of the lookup.
    v[size_t(i)] = LeerCaja("GrafiOpciones", Text1[size_t(i)]->objectName().toStdString(), Text1[size_t(i)]->text(), maximo);
    if (v[size_t(i)].Valido) continue;
    MostrarAviso(v[size_t(i)].Rechazo);
    // The share can be hidden when it is refused, and a hidden box cannot take the focus.
    if (Text1[size_t(i)]->isVisible()) VolverACaja(Text1[size_t(i)]);
    return false;
  }
  OpcionesGrafico& o = EstadoGrafico().Opciones;
  for (int i = 0; i < 4; ++i)
    if (Option1[size_t(i)]->isChecked()) o.EstiloGrafico = i;
  o.FuenteTitulo = fuentes_[0].nombre;
  o.TamanoTitulo = fuentes_[0].tamano;
  o.NegritaTitulo = fuentes_[0].negrita;
  o.FuenteEjes = fuentes_[1].nombre;
  o.TamanoEjes = fuentes_[1].tamano;
  o.NegritaEjes = fuentes_[1].negrita;
  o.AlineacionTitulo = Combo1->currentIndex();
  o.ColorTitulo = colores_[0];
  o.ColorEjes = colores_[1];
  o.ColorFondoGrafico = colores_[2];
  o.NotaPie = Text1[0]->text();
  bool* destinos[] = {&o.MostrarNotaPie, &o.LineasHorizontales, &o.LineasVerticales, &o.Barras3D,
                      &o.MostrarValores, &o.AlternarEtiquetas,  &o.IncluirNumeracion, &o.MostrarClase};
  for (int i = 0; i < 8; ++i) *destinos[i] = Check1[size_t(i)]->isChecked();
  // v shares the numbers of Text1; v[0] stays unused because the footnote is free text.
  o.MargenHorizontal = v[1].Valor;
  o.MargenVertical = v[2].Valor;
  o.PorcentajeDetallar = v[3].Valor;
  return true;
}

// The options are already written here, so a later Cancelar closes the dialog without bringing the
// former ones back.
void GrafiOpciones::ClickAplicar() {
  if (AplicarCambios()) RefrescarGrafico();
}

// A refused value leaves the dialog open, so that it can be corrected.
void GrafiOpciones::ClickAceptar() {
  if (AplicarCambios()) accept();
}

}  // namespace velmara
