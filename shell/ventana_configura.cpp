/*
 * Shows the general settings, checks what was typed and stores it. LogicaConfigura holds a plain
 * copy of the controls: Cargar fills it from Config(), Mostrar puts it on the window, Leer takes
 * it back and Aceptar tests it before writing the settings. The ">>" buttons are the exception, as
 * they change three paths in Config() at once; Cargar remembers those paths so that Cancelar can
 * restore them and Aceptar can tell whether they changed. Boxes and check boxes are addressed by
 * number throughout, so the numbers in the tables, rows and tests must agree.
 */
#include "shell/ventana_configura.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "kernel/almacen.h"
#include "kernel/cajas_dialogos.h"
#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "kernel/numeros.h"
#include "kernel/puerta.h"
#include "kernel/numeros_campo.h"
#include "platform/cp1252.h"
#include "platform/dialogo_archivo.h"
#include "platform/entorno.h"
#include "platform/entorno_ventanas.h"
#include "platform/impresora.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "platform/seleccion_caja.h"
#include "shell/ayuda.h"
#include "platform/botones_dialogo.h"
#include "shell/ciclo_almacen.h"
#include "shell/configuracion_ini.h"
#include "shell/registro_dialogos.h"
#include "platform/documentos_escritorio.h"

namespace velmara {

namespace {

// Fifteen significant digits hide the binary tail of a double: 0.1 shows as "0.1", and 16.0 as
// "16" because the 'g' format drops trailing zeros.
QString TextoNumero(double v) { return QString::number(v, 'g', 15); }

// Flags are stored as -1 for yes and 0 for no; the code that reads them here tests for "not 0".
int Bandera(bool si) { return si ? -1 : 0; }

// Pointers to the flag settings of Check1..Check20 (Check13 is stored inverted).
int* SettingCasilla(Configuracion& c, int i) {
  // One table serves both loading and storing, so a check box cannot be read from one setting and
  // written to another. Callers use the pointer without testing it and must stay within 1 to 20.
  switch (i) {
    case 1: return &c.SeparadorMilesInformes;
    case 2: return &c.SombrasInformes;
    case 3: return &c.SeparadorMilesAnalisis;
    case 4: return &c.UsarSignoInformes;
    case 5: return &c.UsarFormatoDocumentos;
    case 6: return &c.ResaltarReferenciaODC;
    case 7: return &c.BusquedaDinamica;
    case 8: return &c.CantidadesVentanaInsumos;
    case 9: return &c.VerComandosCrearVarios;
    case 10: return &c.ChequearPresupuestosAbrir;
    case 11: return &c.BloquearAprobados;
    case 12: return &c.NumerarCopiasDocumentos;
    case 13: return &c.TipoFormatoManoObra;
    case 14: return &c.ChequearContratosAbrir;
    case 15: return &c.ModificarPreciosEDAAsociada;
    case 16: return &c.AsociarSalidasEntradas;
    case 17: return &c.ImprimirClasificacionODC;
    case 18: return &c.DireccionarSolicitudes;
    case 19: return &c.DividirInsumoDocumentos;
    case 20: return &c.DividirCentroDocumentos;
    default: return nullptr;
  }
}

}  // namespace

QSizeF HojaImprimibleCm() {
  // Millimetres become centimetres: a printable area of 200 x 287 mm gives 20 x 28.7.
  const QRectF r = ImpresoraSistema().pageLayout().paintRect(QPageLayout::Millimeter);
  return {r.width() / 10, r.height() / 10};
}

bool LogicaConfigura::CaracterPermitido(int caja, QChar c) {
  // isDigit also accepts digits of other scripts, so the limit of 128 keeps this to 0 to 9. The
  // validators in CajaConfigura hold the same character sets and have to change together with
  // these.
  if (caja == 0) return (c.isDigit() && c.unicode() < 128) || c == u'%';
  if (caja == 1 || caja == 5 || caja == 6 || caja == 7) return (c.isDigit() && c.unicode() < 128) || c == u'.';
  return true;
}

void LogicaConfigura::Cargar() {
  const Configuracion& c = Config();
  Text1[1] = QString::number(c.DecimalesDinero);
  Text1[0] = TextoNumero(c.IVAVigente);
  Text1[8] = c.SiglaIdentificacionFiscal;
  Text1[9] = QString::number(c.VigenciaMinContratos);
  Text1[2] = c.BaseDatos;
  Text1[3] = c.DirectorioDatos;
  Text1[4] = c.ArchivoLogotipo;
  Text1[5] = TextoNumero(c.TamanoHorizontalLogotipo);
  Text1[6] = TextoNumero(c.TamanoVerticalLogotipo);
  Text1[7] = TextoNumero(c.MargenSuperiorDocumentos);
  // Mostrar uses these two values as indexes into the radio buttons, so a stored value out of
  // range is pulled back: 7 becomes 2 here, and -1 becomes 0.
  Option2 = std::clamp(c.UbicacionLogotipo, 0, 2);
  Option1 = std::clamp(c.UbicacionCreditos, 0, 3);
  Option3 = c.AccionEnter != 0 ? 1 : 0;
  Option4 = c.AccionFlechas != 0 ? 1 : 0;
  // SettingCasilla needs settings it may point into for writing; here the pointers are just read.
  Configuracion& m = Config();
  for (int i = 1; i <= 20; ++i) Check[size_t(i)] = *SettingCasilla(m, i) != 0;
  // Overwrites what the loop put there, because this setting has the opposite sense: a stored 0
  // means the box is ticked.
  Check[13] = c.TipoFormatoManoObra == 0;
  // Kept from before any ">>" click. Cancelar restores all three, and Aceptar compares the first
  // two to decide on the restart notice.
  baseDatos_ = c.BaseDatos;
  directorioDatos_ = c.DirectorioDatos;
  archivoLogotipo_ = c.ArchivoLogotipo;
}

bool LogicaConfigura::ElegirBaseDatos() {
  QString valor = Config().BaseDatos;
  // The setting and the box change together, and only after a choice was made; a cancelled dialog
  // touches neither.
  if (!ElegirArchivo(4, &valor, DirectorioDatosActual(), Almacen().AlmacenActual)) return false;
  Config().BaseDatos = valor;
  Text1[2] = valor;
  return true;
}

bool LogicaConfigura::ElegirCarpetaProyectos() {
  // The search starts from the box's text, not from the setting, so a folder typed but not yet
  // accepted is used. The window calls Leer first for that reason.
  const QString c = ElegirCarpeta(VentanaActiva(), QStringLiteral("Elija la carpeta para alojar sus almacenes"),
                                  Text1[3]);
  if (c.isEmpty()) return false;
  Config().DirectorioDatos = c;
  Text1[3] = c;
  return true;
}

bool LogicaConfigura::ElegirLogotipo() {
  QString valor = Config().ArchivoLogotipo;
  if (!ElegirArchivo(12, &valor, DirectorioDatosActual())) return false;
  Config().ArchivoLogotipo = valor;
  Text1[4] = valor;
  return true;
}

bool LogicaConfigura::EditarLogotipo() {
  // Opens the path held in the settings, which ElegirLogotipo updates at once.
  return AbrirDocumentoPermitido(Config().ArchivoLogotipo, ClaseDocumento::Imagen);
}

// All tests come before the first write to the settings, so a refusal stores nothing. The first
// box that fails is reported and ends the run.
bool LogicaConfigura::Aceptar() {
  CajaRechazada = -1;
  // Returns false itself, so a failed test can show its message, note the box and leave in one
  // statement.
  auto rechazar = [this](int caja, const QString& aviso) {
    MsgBox(aviso, Msg::Exclamacion);
    CajaRechazada = caja;
    return false;
  };
  // Every number box through the table of the dialogs' boxes, in the order of the window:
  // a value the settings file cannot keep (a whole number beyond 0 to 32767), a tax beyond
  // 0 to 100 ("16%" as much as 16), more decimals than nine (they draw a document's
  // amounts over each other), or a measure that leaves no room on the printer's page is
  // refused, naming the box and what it takes.
  const QSizeF hoja = HojaImprimibleCm();
  struct Numero {
    int caja;
    double maximo;
  };
  // Indexed by box number, so valores[5] belongs to Text1(5). Six of the ten places are filled,
  // and those six are the ones read further down.
  std::array<ValorCaja, 10> valores;
  // The measures get their upper limit from the printer's page: the logo's width from the page
  // width, its height and the top margin from the page height. The others pass NAN, having no such
  // limit to give.
  for (const Numero n : {Numero{1, NAN}, Numero{0, NAN}, Numero{9, NAN}, Numero{5, hoja.width()},
                         Numero{6, hoja.height()}, Numero{7, hoja.height()}}) {
    valores[size_t(n.caja)] = LeerCaja("Configura", QStringLiteral("Text1(%1)").arg(n.caja).toStdString(),
                                       Text1[size_t(n.caja)], n.maximo);
    if (!valores[size_t(n.caja)].Valido) return rechazar(n.caja, valores[size_t(n.caja)].Rechazo.Texto);
  }
  if (Text1[8].trimmed().isEmpty())
    return rechazar(8, QStringLiteral("Debe indicar un nombre para la Identificación Fiscal"));
  QString carpeta = Text1[3];
  // "/datos/obras/" becomes "/datos/obras". The size test keeps the root "/" from turning into an
  // empty path.
  if (carpeta.size() > 1 && (carpeta.endsWith(u'/') || carpeta.endsWith(u'\\'))) carpeta.chop(1);
  // Written back before the tests, so that after a refusal ClickAceptar can show the shortened
  // path.
  Text1[3] = carpeta;
  // A blank folder is accepted, as are a blank database and a blank logo below; existence is
  // tested just for a path that was given.
  if (!carpeta.trimmed().isEmpty() && !ExisteCarpeta(carpeta))
    return rechazar(3, QStringLiteral("La carpeta de proyectos elegida no existe!"));
  // The database is named without its extension: "Central" is looked for as "Central.CAO".
  if (!Text1[2].trimmed().isEmpty() && !ExisteArchivo(ResolverNombre(Text1[2] + QStringLiteral(".CAO"))))
    return rechazar(2, QStringLiteral("La Base de Datos elegida no existe!"));
  // The logo carries its own extension and is tested as it stands; isFile also refuses a folder of
  // that name.
  if (!Text1[4].trimmed().isEmpty() && !QFileInfo(Text1[4]).isFile())
    return rechazar(4, QStringLiteral("El Logotipo indicado no existe!"));

  // Nothing below can refuse any more, so the settings change as one set.
  Configuracion& c = Config();
  c.DecimalesDinero = int(valores[1].Valor);
  c.IVAVigente = valores[0].Valor;
  c.SiglaIdentificacionFiscal = Text1[8];
  c.VigenciaMinContratos = int(valores[9].Valor);
  // Blank paths are stored blank.
  c.BaseDatos = Text1[2].trimmed().isEmpty() ? QString() : Text1[2];
  c.DirectorioDatos = carpeta.trimmed().isEmpty() ? QString() : carpeta;
  c.ArchivoLogotipo = Text1[4].trimmed().isEmpty() ? QString() : Text1[4];
  c.TamanoHorizontalLogotipo = valores[5].Valor;
  c.TamanoVerticalLogotipo = valores[6].Valor;
  c.MargenSuperiorDocumentos = valores[7].Valor;
  c.UbicacionLogotipo = Option2;
  c.UbicacionCreditos = Option1;
  // The reverse of Cargar: the second radio button is stored as -1, the first as 0.
  c.AccionEnter = Option3 == 0 ? 0 : -1;
  c.AccionFlechas = Option4 == 0 ? 0 : -1;
  // This also writes Check13 in the plain sense, so the line that stores it inverted has to follow
  // the loop.
  for (int i = 1; i <= 20; ++i) *SettingCasilla(c, i) = Bandera(Check[size_t(i)]);
  // Ticked is stored as 0 and unticked as -1, matching the test for 0 in Cargar.
  c.TipoFormatoManoObra = Check[13] ? 0 : -1;

  // Saved and then read back, so the program goes on with the values as the settings file gives
  // them.
  GrabarConfiguracion();
  LeerConfiguracion();

  // Compared with the values at load, because a ">>" click has already put its choice into
  // Config() and a comparison with that would find no change.
  if (Config().BaseDatos != baseDatos_ || Config().DirectorioDatos != directorioDatos_)
    MsgBox(QStringLiteral("Los cambios en la ubicación de la Base de Datos\n"
                          "y la Carpeta de Almacenes sólo tendrán efecto\n"
                          "la próxima vez que inicie VELMARA\n"),
           Msg::Informacion);
  // The active switch is separate from the stored setting; copying it here makes the new choice
  // count in this session.
  Config().BusquedaDinamicaActiva = Config().BusquedaDinamica;
  return true;
}

// Restores memory only. The file needs no repair, since in this class just Aceptar writes it.
void LogicaConfigura::Cancelar() {
  Config().BaseDatos = baseDatos_;
  Config().DirectorioDatos = directorioDatos_;
  Config().ArchivoLogotipo = archivoLogotipo_;
}

// ---- Window ----------------------------------------------------------------------------

namespace {

// A text box that filters typed keys and shows its text as tooltip (long paths).
class CajaConfigura : public QLineEdit {
 public:
  // These validators limit characters, not values: "16%" can be typed and "%16" cannot, while
  // "1.2.3" still gets through in a measure and is left for LeerCaja to judge.
  CajaConfigura(int indice, QWidget* padre) : QLineEdit(padre), indice_(indice) {
    // The tax: a whole percentage, its "%" at the end or none.
    if (indice == 0) setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*%?")), this));
    else if (indice == 1 || indice == 5 || indice == 6 || indice == 7)
      setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), this));
  }

 protected:
  bool event(QEvent* e) override {
    // Set just before the base class shows the tooltip, so it matches the text of that moment.
    if (e->type() == QEvent::ToolTip) setToolTip(text());
    return QLineEdit::event(e);
  }

 private:
  int indice_;
};

}  // namespace

VentanaConfigura::VentanaConfigura(QWidget* padre)
    : QDialog(padre ? padre : VentanaPrincipal(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("Configura"));
  setWindowTitle(QStringLiteral("Configuracion General"));
  FijarContextoAyuda(this, 39);
  for (int i = 0; i < 10; ++i) {
    cajas_[size_t(i)] = new CajaConfigura(i, this);
    // Aceptar passes the same names, such as "Text1(5)", to LeerCaja, so the two spellings must
    // stay equal.
    cajas_[size_t(i)]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
  }
  // The first entry is a filler, so that textosCasillas[i] is the label of Check number i.
  const char* const textosCasillas[21] = {"",
                                          "Separador de miles en informes ",
                                          "Sombras en informes ",
                                          "Separador de miles al editar ",
                                          "Signo $ en los informes",
                                          "Documentos: sólo Texto",
                                          "Resaltar [Referencia] en ODC",
                                          "Búsqueda Dinámica en Ventanas",
                                          "Ver cantidades en ventana Insumos",
                                          "[Crear]  y [Varios] en Documentos",
                                          "Chequear Presupuestos al Abrir",
                                          "Imprimir Usuario en Documentos",
                                          "Numerar Copias ",
                                          "Formato M.O. Simplificado",
                                          "Chequear Contratos al Abrir",
                                          "Modificar precios en EDA asociadas ",
                                          "Asociar Salidas con Entradas",
                                          "Imprimir Clasificación en ODC",
                                          "Solicitudes direccionadas ",
                                          "Dividir Insumos en Documentos",
                                          "Dividir Centros en Documentos"};
  for (int i = 1; i <= 20; ++i) {
    casillas_[size_t(i)] = new QCheckBox(QString::fromUtf8(textosCasillas[i]), this);
    casillas_[size_t(i)]->setObjectName(QStringLiteral("Check%1").arg(i));
  }
  // Hidden but still created, so the loops over 1 to 20 in Mostrar and Leer find it and Aceptar
  // stores its setting back unchanged in meaning.
  casillas_[18]->setVisible(false);

  auto* capas = new QVBoxLayout(this);
  auto* arriba = new QHBoxLayout;
  capas->addLayout(arriba);

  // Left: numbers, paths and logo.
  auto* izquierda = new QGridLayout;
  arriba->addLayout(izquierda, 3);
  izquierda->setColumnStretch(1, 1);
  // The next free grid row, shared by the helpers below through capture by reference. Rows appear
  // in the order of the calls.
  int fila = 0;
  // Adds one labelled row. With a button the box stretches in column 1 and the buttons take
  // columns 2 and 3; without one the box has a fixed width and spans columns 1 to 3, held to the
  // left.
  auto renglon = [&](const QString& rotulo, int caja, QPushButton* boton = nullptr, QPushButton* otro = nullptr) {
    izquierda->addWidget(new QLabel(rotulo, this), fila, 0);
    if (boton) {
      cajas_[size_t(caja)]->setMinimumWidth(240);
      izquierda->addWidget(cajas_[size_t(caja)], fila, 1);
    } else {
      // Numbers and the short tax-id name need little room.
      cajas_[size_t(caja)]->setFixedWidth(caja == 8 ? 120 : 70);
      izquierda->addWidget(cajas_[size_t(caja)], fila, 1, 1, 3, Qt::AlignLeft);
    }
    if (boton) izquierda->addWidget(boton, fila, 2);
    if (otro) izquierda->addWidget(otro, fila, 3);
    ++fila;
  };
  auto boton = [this](const QString& nombre, const QString& texto) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(nombre);
    // In a QDialog, Enter can press an auto-default button; this keeps it from opening a file
    // dialog.
    b->setAutoDefault(false);
    if (texto == QLatin1String(">>")) b->setFixedWidth(32);
    return b;
  };
  QPushButton* base = boton(QStringLiteral("cmdVentana(0)"), QStringLiteral(">>"));
  QPushButton* carpeta = boton(QStringLiteral("cmdVentana(1)"), QStringLiteral(">>"));
  QPushButton* logo = boton(QStringLiteral("cmdVentana(2)"), QStringLiteral(">>"));
  QPushButton* editar = boton(QStringLiteral("cdmEditarLogo"), QStringLiteral("&Editar"));
  // Rows follow the window's order, not the box numbers. The tests in Aceptar and the Tab order
  // below follow the same sequence and need the same change if a row moves.
  renglon(QStringLiteral("Cifras decimales en dineros "), 1);
  renglon(QStringLiteral("IVA por Defecto "), 0);
  renglon(QStringLiteral("Nombre ID Fiscal (NIT, RFC) "), 8);
  renglon(QStringLiteral("Vigencia Mínima Contratos (días) "), 9);
  renglon(QStringLiteral("Base de datos central "), 2, base);
  renglon(QStringLiteral("Carpeta de proyectos "), 3, carpeta);
  renglon(QStringLiteral("Logotipo"), 4, logo, editar);
  renglon(QStringLiteral("Ancho (cm) "), 5);
  renglon(QStringLiteral("Alto (cm) "), 6);
  renglon(QStringLiteral("Margen Superior (cm) "), 7);

  auto* marcoLogo = new QGroupBox(QStringLiteral(" Alineación "), this);
  auto* capasLogo = new QHBoxLayout(marcoLogo);
  const QString textosLogo[3] = {QStringLiteral("Izquierda "), QStringLiteral("Centro"), QStringLiteral("Derecha ")};
  for (int i = 0; i < 3; ++i) {
    option2_[size_t(i)] = new QRadioButton(textosLogo[i], marcoLogo);
    capasLogo->addWidget(option2_[size_t(i)]);
  }
  izquierda->addWidget(marcoLogo, fila++, 0, 1, 4);

  auto* marcoCreditos = new QGroupBox(QStringLiteral(" Alineación de los Créditos "), this);
  auto* capasCreditos = new QGridLayout(marcoCreditos);
  const QString textosCreditos[4] = {QStringLiteral("Borde la hoja, a la izquierda"),
                                     QStringLiteral("Borde de la hoja, a la derecha"),
                                     QStringLiteral("Margen inferior, a la izquierda"),
                                     QStringLiteral("Margen inferior, a la derecha")};
  for (int i = 0; i < 4; ++i) {
    option1_[size_t(i)] = new QRadioButton(textosCreditos[i], marcoCreditos);
    // Fills two columns row by row: button 3 lands in row 1, column 1.
    capasCreditos->addWidget(option1_[size_t(i)], i / 2, i % 2);
  }
  izquierda->addWidget(marcoCreditos, fila++, 0, 1, 4);

  auto parOpciones = [&](const QString& rotulo, std::array<QRadioButton*, 2>& opciones, const QString& a,
                         const QString& b) {
    // Radio buttons with the same parent exclude one another. A widget for each pair keeps the
    // ENTER choice and the arrow choice apart; sharing a parent would allow one tick among the
    // four.
    auto* grupo = new QWidget(this);
    auto* h = new QHBoxLayout(grupo);
    h->setContentsMargins(0, 0, 0, 0);
    opciones[0] = new QRadioButton(a, grupo);
    opciones[1] = new QRadioButton(b, grupo);
    h->addWidget(opciones[0]);
    h->addWidget(opciones[1]);
    h->addStretch();
    auto* h2 = new QHBoxLayout;
    h2->addWidget(new QLabel(rotulo, this));
    h2->addWidget(grupo, 1);
    izquierda->addLayout(h2, fila++, 0, 1, 4);
  };
  parOpciones(QStringLiteral("Acción de ENTER en Edición "), option3_, QStringLiteral("Hacia abajo"),
              QStringLiteral("A la derecha"));
  parOpciones(QStringLiteral("Pasar página con ABAJO/ARRIBA en Edición  y Ventanas"), option4_, QStringLiteral("Si "),
              QStringLiteral("No "));

  // Right: the option boxes in one column, as high as the left side; in two the window
  // would be wider than a 1024-pixel screen.
  auto* derecha = new QVBoxLayout;
  arriba->addSpacing(12);
  arriba->addLayout(derecha, 2);
  for (int i = 1; i <= 20; ++i)
    if (i != 18) derecha->addWidget(casillas_[size_t(i)]);
  derecha->addStretch(1);

  const BotonesDialogo botones = FilaAceptarCancelar(this);
  capas->addLayout(botones.fila);
  QPushButton* aceptar = botones.aceptar;
  QPushButton* cancelar = botones.cancelar;

  ConectarOrden(aceptar, QStringLiteral("Configura|Aceptar"), this, &VentanaConfigura::ClickAceptar);
  ConectarOrden(cancelar, QStringLiteral("Configura|Cancelar"), this, &VentanaConfigura::reject);
  ConectarOrden(base, QStringLiteral("Configura|Base"), [this] {
    // Brings the typed text into the logic before the choice is made, and afterwards just the
    // path's own box is refreshed, so the other boxes keep what the user typed.
    Leer();
    if (logica_.ElegirBaseDatos()) cajas_[2]->setText(logica_.Text1[2]);
  });
  ConectarOrden(carpeta, QStringLiteral("Configura|Carpeta"), [this] {
    Leer();
    if (logica_.ElegirCarpetaProyectos()) cajas_[3]->setText(logica_.Text1[3]);
  });
  ConectarOrden(logo, QStringLiteral("Configura|Logotipo"), [this] {
    Leer();
    if (logica_.ElegirLogotipo()) cajas_[4]->setText(logica_.Text1[4]);
  });
  ConectarOrden(editar, QStringLiteral("Configura|Editar logotipo"), [this] { logica_.EditarLogotipo(); });

  // Tab follows the window from top to bottom: the left side's boxes, buttons and options,
  // then the option boxes of the right side, then the closing row.
  std::vector<QWidget*> orden = {cajas_[1], cajas_[0], cajas_[8], cajas_[9], cajas_[2], base,     cajas_[3],
                                 carpeta,   cajas_[4], logo,      editar,    cajas_[5], cajas_[6], cajas_[7]};
  // Generic because the groups are arrays of different lengths: three, four, two and two buttons.
  auto opciones = [&orden](const auto& botones) {
    for (QRadioButton* b : botones) orden.push_back(b);
  };
  opciones(option2_);
  opciones(option1_);
  opciones(option3_);
  opciones(option4_);
  for (int i = 1; i <= 20; ++i)
    if (i != 18) orden.push_back(casillas_[size_t(i)]);
  orden.push_back(aceptar);
  orden.push_back(cancelar);
  // setTabOrder links two widgets at a time, so the list is chained in pairs: first to second,
  // second to third, and so on.
  for (size_t i = 1; i < orden.size(); ++i) setTabOrder(orden[i - 1], orden[i]);
  SeleccionarAlEntrarEnCajas(this);

  // Needs the controls to exist, and Mostrar needs the loaded values, so these two calls stand
  // here in this order.
  logica_.Cargar();
  Mostrar();
  cajas_[1]->setFocus();  // the window opens on its first box, its value selected
  BordeFijo(this, BotonesTitulo::Ninguno);
}

void VentanaConfigura::Mostrar() {
  for (int i = 0; i < 10; ++i) cajas_[size_t(i)]->setText(logica_.Text1[size_t(i)]);
  for (int i = 1; i <= 20; ++i) casillas_[size_t(i)]->setChecked(logica_.Check[size_t(i)]);
  // The indexes are valid because Cargar brings the options into range. Ticking one button clears
  // its neighbours in the same group.
  option2_[size_t(logica_.Option2)]->setChecked(true);
  option1_[size_t(logica_.Option1)]->setChecked(true);
  option3_[size_t(logica_.Option3)]->setChecked(true);
  option4_[size_t(logica_.Option4)]->setChecked(true);
}

void VentanaConfigura::Leer() {
  for (int i = 0; i < 10; ++i) logica_.Text1[size_t(i)] = cajas_[size_t(i)]->text();
  for (int i = 1; i <= 20; ++i) logica_.Check[size_t(i)] = casillas_[size_t(i)]->isChecked();
  // The option keeps its former value if no button of the group is ticked.
  for (int i = 0; i < 3; ++i)
    if (option2_[size_t(i)]->isChecked()) logica_.Option2 = i;
  for (int i = 0; i < 4; ++i)
    if (option1_[size_t(i)]->isChecked()) logica_.Option1 = i;
  logica_.Option3 = option3_[1]->isChecked() ? 1 : 0;
  logica_.Option4 = option4_[1]->isChecked() ? 1 : 0;
}

void VentanaConfigura::ClickAceptar() {
  Leer();
  if (logica_.Aceptar()) {
    QDialog::accept();
    return;
  }
  // The logic may have cut the closing slash from the folder, so the box is brought up to date
  // before the focus goes to the refused one.
  cajas_[3]->setText(logica_.Text1[3]);
  if (logica_.CajaRechazada >= 0) VolverACaja(cajas_[size_t(logica_.CajaRechazada)]);
}

// Escape ends here as well as the cancel button, so both put the three paths back.
void VentanaConfigura::reject() {
  logica_.Cancelar();
  QDialog::reject();
}

void MostrarConfigura() {
  // A new window for each call, so its constructor reads the current settings every time.
  VentanaConfigura v;
  MostrarDialogoModal(v);
}

}  // namespace velmara
