// The settings windows as the user drives them: open with the settings of VELMARA.INI,
// change values, accept, and read the file back; cancel and wrong input change nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "kernel/cajas_dialogos.h"
#include "kernel/configuracion.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/entorno.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/ciclo_almacen.h"
#include "shell/configuracion_ini.h"
#include "shell/menus_logica.h"
#include "shell/registro_dialogos.h"
#include "shell/velmaraf.h"
#include "shell/ventana_backconfig.h"
#include "shell/ventana_bdzelto.h"
#include "shell/ventana_configura.h"
#include "shell/ventana_fuente_edicion.h"
#include "shell/ventana_skins.h"
#include "shell/ventana_sombreados.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

QPushButton* Boton(QWidget& v, const char* nombre) {
  auto* b = v.findChild<QPushButton*>(QString::fromLatin1(nombre));
  EXPECT_TRUE(b) << nombre;
  return b;
}

// The closing row's "&Aceptar".
QPushButton* BotonAceptar(QWidget& v) {
  for (QPushButton* b : v.findChildren<QPushButton*>())
    if (b->text() == QStringLiteral("&Aceptar")) return b;
  ADD_FAILURE() << "sin Aceptar";
  return nullptr;
}

// The window shown and active, as the user has it in front.
void Delante(QWidget& v) {
  v.show();
  QApplication::setActiveWindow(&v);
  v.activateWindow();
  QApplication::processEvents();
}

// The box has the keyboard and shows its whole text selected: typing replaces it.
::testing::AssertionResult ConTodoElegido(QLineEdit* caja) {
  if (QApplication::focusWidget() != caja)
    return ::testing::AssertionFailure() << "el foco está en "
                                         << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                         : QStringLiteral("ninguna parte"))
                                                .toStdString();
  if (caja->selectedText() != caja->text() || caja->text().isEmpty())
    return ::testing::AssertionFailure() << "elegido \"" << caja->selectedText().toStdString() << "\" de \""
                                         << caja->text().toStdString() << "\"";
  return ::testing::AssertionSuccess();
}

// The user clicks inside the box and types over what it shows.
void EscribirConClic(QLineEdit* caja, const QString& texto) {
  QTest::mouseClick(caja, Qt::LeftButton, {}, QPoint(caja->width() / 2, caja->height() / 2));
  QTest::keyClicks(caja, texto);
}

class DialogosConfiguracion : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    ini_ = Programa() + QStringLiteral("VELMARA.INI");
    Config().RutaConfiguracion = ini_;
    ConfiguracionPredeterminada();
    ReiniciarEntorno();
    FijarGuionDialogos(nullptr);
    GuionUsuario::Limpiar();
    original_ = Bytes();
  }
  void TearDown() override {
    FijarGuionDialogos(nullptr);
    ReiniciarEntorno();
    prueba::EntornoPrueba::TearDown();
  }
  std::string Bytes() const { return prueba::LeerBytes(ini_); }
  // The value written after a key of the settings file (key given in UTF-8).
  std::string Valor(const char* clave) const {
    const std::string b = Bytes();
    const std::string k = ACp1252(QString::fromUtf8(clave));
    const size_t i = b.find("\r\n" + k);
    if (i == std::string::npos) return "<no está>";
    const size_t ini = i + 2 + k.size();
    return b.substr(ini, b.find("\r\n", ini) - ini);
  }
  QString ini_;
  std::string original_;
};

// ---- Configura ---------------------------------------------------------------------------

TEST_F(DialogosConfiguracion, ConfiguraAceptadoEscribeCadaAjusteYAvisaDelReinicio) {
  QDir().mkpath(Datos() + QStringLiteral("obras"));
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("central.CAO"), "x"));
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("logo.bmp"), "BM"));
  LogicaConfigura l;
  l.Cargar();
  EXPECT_EQ(l.Text1[0], QStringLiteral("19"));
  EXPECT_EQ(l.Text1[8], QStringLiteral("N.I.T."));
  EXPECT_TRUE(l.Check[13]);  // "Formato M.O. Simplificado" is ticked for 0
  EXPECT_EQ(l.Option3, 1);
  l.Text1[1] = QStringLiteral("2");
  l.Text1[0] = QStringLiteral("16");
  l.Text1[8] = QStringLiteral("Cédula");
  l.Text1[9] = QStringLiteral("30");
  l.Text1[2] = Datos() + QStringLiteral("central");
  l.Text1[3] = Datos() + QStringLiteral("obras/");
  l.Text1[4] = Datos() + QStringLiteral("logo.bmp");
  l.Text1[5] = QStringLiteral("3.5");
  l.Option2 = 2;
  l.Option1 = 3;
  l.Option3 = 0;
  l.Option4 = 1;
  l.Check[4] = true;
  l.Check[7] = true;
  l.Check[13] = false;
  ASSERT_TRUE(l.Aceptar());

  EXPECT_EQ(Valor("Decimales para dinero = "), "2");
  EXPECT_EQ(Valor("IVA vigente = "), "16");
  EXPECT_EQ(Valor("Sigla para Identificación Fiscal = "), "C\xE9" "dula");
  EXPECT_EQ(Valor("Vigencia Min Contratos = "), "30");
  EXPECT_EQ(Valor("Base Datos = "), ACp1252(Datos() + QStringLiteral("central")));
  EXPECT_EQ(Valor("Directorio Datos = "), ACp1252(Datos() + QStringLiteral("obras")));
  EXPECT_EQ(Valor("Archivo Logotipo = "), ACp1252(Datos() + QStringLiteral("logo.bmp")));
  EXPECT_EQ(Valor("Tamaño Horizontal Logotipo = "), "3.5");
  EXPECT_EQ(Valor("Ubicacion Logotipo = "), "2");
  EXPECT_EQ(Valor("Ubicacion Creditos = "), "3");
  EXPECT_EQ(Valor("Acción Enter = "), "0");
  EXPECT_EQ(Valor("Acción Flechas = "), "-1");
  EXPECT_EQ(Valor("Usar Signo $ en Informes = "), "-1");
  EXPECT_EQ(Valor("Tipo Formato Mano de Obra = "), "-1");
  EXPECT_EQ(Config().DecimalesDinero, 2);
  EXPECT_EQ(Config().FormatoDinero, CalcularFormatoDinero(2));  // read back and derived again
  EXPECT_EQ(Config().SignoMonedaInformes, LeerConfigRegional(ItemRegional::SimboloMoneda));
  EXPECT_EQ(Config().BusquedaDinamicaActiva, -1);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Los cambios en la ubicación de la Base de Datos\n"
                                                    "y la Carpeta de Almacenes sólo tendrán efecto\n"
                                                    "la próxima vez que inicie VELMARA")));
}

TEST_F(DialogosConfiguracion, ConfiguraRutasEnBlancoPasanSinAvisoDeReinicioCuandoNoCambian) {
  LogicaConfigura l;
  l.Cargar();
  l.Text1[2].clear();
  l.Text1[4] = QStringLiteral("   ");
  const QString carpeta = Config().DirectorioDatos;
  ASSERT_TRUE(l.Aceptar());
  EXPECT_EQ(Valor("Base Datos = "), "");
  EXPECT_EQ(Valor("Archivo Logotipo = "), "");
  EXPECT_EQ(Config().DirectorioDatos, carpeta);
  EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("próxima vez")));
}

TEST_F(DialogosConfiguracion, ConfiguraRechazaCadaDatoErroneoSinTocarElArchivo) {
  struct Caso {
    int caja;
    QString texto;
    QString aviso;
  };
  const std::vector<Caso> casos = {
      {8, QStringLiteral("  "), QStringLiteral("Debe indicar un nombre para la Identificación Fiscal")},
      {3, Datos() + QStringLiteral("no-existe/"), QStringLiteral("La carpeta de proyectos elegida no existe!")},
      {2, Datos() + QStringLiteral("falta"), QStringLiteral("La Base de Datos elegida no existe!")},
      {4, Datos() + QStringLiteral("falta.bmp"), QStringLiteral("El Logotipo indicado no existe!")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.aviso.toStdString());
    GuionUsuario::Limpiar();
    LogicaConfigura l;
    l.Cargar();
    l.Text1[1] = QStringLiteral("4");
    l.Text1[size_t(c.caja)] = c.texto;
    EXPECT_FALSE(l.Aceptar());
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
    EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, c.aviso);
    EXPECT_EQ(Config().DecimalesDinero, 0);
    EXPECT_EQ(Bytes(), original_);
  }
}

TEST_F(DialogosConfiguracion, ConfiguraCancelarDevuelveLoQueCambiaronLosBotones) {
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("otra.CAO"), "x"));
  const QString base = Config().BaseDatos, carpeta = Config().DirectorioDatos;
  VentanaConfigura v;
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("otra.CAO"));
  GuionUsuario::ResponderTexto(Datos());
  Boton(v, "cmdVentana(0)")->click();
  Boton(v, "cmdVentana(1)")->click();
  EXPECT_EQ(v.Caja(3)->text(), Datos().chopped(1));
  EXPECT_EQ(Config().BaseDatos, Datos() + QStringLiteral("otra"));
  v.Caja(1)->setText(QStringLiteral("7"));
  v.reject();
  EXPECT_EQ(Config().BaseDatos, base);
  EXPECT_EQ(Config().DirectorioDatos, carpeta);
  EXPECT_EQ(Config().DecimalesDinero, 0);
  EXPECT_EQ(Bytes(), original_);
}

TEST_F(DialogosConfiguracion, ConfiguraVentanaFiltraTeclasYAceptaDesdeLosControles) {
  VentanaConfigura v;
  EXPECT_EQ(v.windowTitle(), QStringLiteral("Configuracion General"));
  EXPECT_TRUE(LogicaConfigura::CaracterPermitido(1, u'.'));
  EXPECT_FALSE(LogicaConfigura::CaracterPermitido(0, u'.'));  // whole VAT percentages only
  EXPECT_TRUE(LogicaConfigura::CaracterPermitido(0, u'%'));
  EXPECT_FALSE(LogicaConfigura::CaracterPermitido(5, u'a'));
  EXPECT_TRUE(LogicaConfigura::CaracterPermitido(8, u'a'));
  QString iva = QStringLiteral("12.5");
  int pos = 0;
  EXPECT_EQ(v.Caja(0)->validator()->validate(iva, pos), QValidator::Invalid);
  EXPECT_FALSE(v.Casilla(18)->isVisibleTo(&v));
  v.Caja(1)->setText(QStringLiteral("3"));
  v.Casilla(2)->setChecked(false);
  v.ClickAceptar();
  EXPECT_EQ(v.result(), QDialog::Accepted);
  EXPECT_EQ(Valor("Decimales para dinero = "), "3");
  EXPECT_EQ(Valor("Usar Sombras Informes = "), "0");
}

// The window opens on "Cifras decimales en dineros" with its value selected; Tab, and a click
// into a box that had not the keyboard, select the box's value, so 16 typed over the shown
// 19 is 16. A tax above 100 and
// more than nine decimals are refused with a warning, the focus back in the box with its
// value selected, and nothing is written until both are right.
TEST_F(DialogosConfiguracion, ConfiguraEscribeEncimaYRechazaIVAYDecimalesFueraDeRango) {
  VentanaConfigura v;
  Delante(v);
  EXPECT_TRUE(ConTodoElegido(v.Caja(1)));
  QTest::keyClicks(v.Caja(1), QStringLiteral("4"));
  EXPECT_EQ(v.Caja(1)->text(), QStringLiteral("4"));
  QTest::keyClick(v.Caja(1), Qt::Key_Tab);
  EXPECT_TRUE(ConTodoElegido(v.Caja(0)));
  QTest::keyClicks(v.Caja(0), QStringLiteral("16"));
  EXPECT_EQ(v.Caja(0)->text(), QStringLiteral("16"));
  QTest::keyClick(v.Caja(0), Qt::Key_Tab);
  EXPECT_TRUE(ConTodoElegido(v.Caja(8)));
  struct Caso {
    int caja;
    const char* escrito;
    QString aviso;
  };
  const Caso casos[] = {
      {0, "101", QStringLiteral("Debe indicar un IVA por defecto entre 0 y 100")},
      {1, "12", QStringLiteral("Debe indicar entre 0 y 9 cifras decimales en dineros")},
      {1, "10", QStringLiteral("Debe indicar entre 0 y 9 cifras decimales en dineros")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.escrito);
    GuionUsuario::Limpiar();
    EscribirConClic(v.Caja(c.caja), QString::fromLatin1(c.escrito));
    EXPECT_EQ(v.Caja(c.caja)->text(), QString::fromLatin1(c.escrito));
    QTest::mouseClick(BotonAceptar(v), Qt::LeftButton);
    EXPECT_TRUE(v.isVisible());
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
    EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, c.aviso);
    EXPECT_TRUE(ConTodoElegido(v.Caja(c.caja)));
    EXPECT_EQ(Bytes(), original_);
    QTest::keyClicks(v.Caja(c.caja), QString::fromLatin1(c.caja == 0 ? "100" : "9"));
    QTest::mouseClick(BotonAceptar(v), Qt::LeftButton);
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(Valor("IVA vigente = "), c.caja == 0 ? "100" : "16");
    EXPECT_EQ(Valor("Decimales para dinero = "), c.caja == 1 ? "9" : "4");
    // The next case from the file as it was.
    ASSERT_TRUE(prueba::EscribirBytes(ini_, original_));
    LeerConfiguracion();
    v.Logica().Cargar();
    EXPECT_EQ(Config().IVAVigente, 19);
    v.Caja(0)->setText(QStringLiteral("16"));
    v.Caja(1)->setText(QStringLiteral("4"));
    Delante(v);
  }
}

// "IVA por Defecto " is a percentage box: a whole number with or without its final "%"
// ("5%" is 5; a letter or a second "%" is not typed); a box left empty is refused with
// the range's warning and the settings file stays as it was.
TEST_F(DialogosConfiguracion, ElIVATomaSuSignoDePorcentaje) {
  VentanaConfigura v;
  Delante(v);
  GuionUsuario::Limpiar();
  v.Caja(0)->clear();
  QTest::mouseClick(BotonAceptar(v), Qt::LeftButton);
  EXPECT_TRUE(v.isVisible());
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, QStringLiteral("Debe indicar un IVA por defecto entre 0 y 100"));
  EXPECT_EQ(Bytes(), original_);
  GuionUsuario::Limpiar();
  EscribirConClic(v.Caja(0), QStringLiteral("a5%%"));
  EXPECT_EQ(v.Caja(0)->text(), QStringLiteral("5%"));
  QTest::mouseClick(BotonAceptar(v), Qt::LeftButton);
  EXPECT_FALSE(v.isVisible());
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  EXPECT_EQ(Config().IVAVigente, 5);
  EXPECT_EQ(Valor("IVA vigente = "), "5");
}

// A value the settings file cannot keep (a whole number beyond 0 to 32767) or a measure that
// leaves no room on the printer's page is refused at "&Aceptar", naming the box and what
// it takes, the keyboard back in the box with its text selected, and VELMARA.INI stays byte
// for byte. Before, 40000 days was written, and the file then failed to read at every start;
// 1234567890123 days was kept as 0 and 40000 rows as 32767 without a word. What fits is
// taken and read back without a word.
TEST_F(DialogosConfiguracion, ValoresQueElArchivoNoGuardaSeRechazan) {
  const QSizeF hoja = HojaImprimibleCm();
  struct Caso {
    bool fuente;  // "Fuente de Edición" (else "Configuracion General")
    int caja;
    const char* escrito;
    QString aviso;
  };
  const auto vigencia = [](const char* v) {
    return QStringLiteral("El valor %1 no es válido en [Vigencia Mínima Contratos (días)].\n"
                          "Debe ser un número entero entre 0 y 32767.")
        .arg(QLatin1String(v));
  };
  const QString renglones = QStringLiteral("Número de renglones a visualizar en las ventanas auxiliares");
  const std::vector<Caso> casos = {
      {false, 9, "40000", vigencia("40000")},
      {false, 9, "1234567890123", vigencia("1234567890123")},
      {false, 9, "2147483648", vigencia("2147483648")},
      {false, 9, "-1", vigencia("-1")},
      {false, 5, "1234567890123",
       QStringLiteral("El valor 1234567890123 no es válido en [Ancho (cm)]: con él el logotipo no cabe en el ancho de la "
                      "hoja.\nEl mayor valor que cabe es %1.")
           .arg(TextoMedida(hoja.width()))},
      {false, 7, "99999",
       QStringLiteral("El valor 99999 no es válido en [Margen Superior (cm)]: con él no queda lugar en la hoja para el "
                      "documento.\nEl mayor valor que cabe es %1.")
           .arg(TextoMedida(hoja.height()))},
      {true, 2, "40000",
       QStringLiteral("El valor 40000 no es válido en [%1].\nDebe ser un número entero entre 10 y 32767.").arg(renglones)},
      {true, 2, "1234567890123",
       QStringLiteral("El valor 1234567890123 no es válido en [%1].\nDebe ser un número entero entre 10 y 32767.")
           .arg(renglones)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.escrito) + " " + std::to_string(c.caja));
    GuionUsuario::Limpiar();
    std::unique_ptr<QDialog> v;
    QLineEdit* caja = nullptr;
    if (c.fuente) {
      auto* f = new VentanaFuenteEdicion;
      caja = f->Caja(c.caja);
      v.reset(f);
    } else {
      auto* g = new VentanaConfigura;
      caja = g->Caja(c.caja);
      v.reset(g);
    }
    Delante(*v);
    EscribirConClic(caja, QString::fromLatin1(c.escrito));
    EXPECT_EQ(caja->text(), QString::fromLatin1(c.escrito));
    QTest::mouseClick(BotonAceptar(*v), Qt::LeftButton);
    EXPECT_TRUE(v->isVisible());
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
    EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, c.aviso);
    EXPECT_TRUE(ConTodoElegido(caja));
    EXPECT_EQ(Bytes(), original_);
    v->close();
  }
  GuionUsuario::Limpiar();
  VentanaConfigura v;
  Delante(v);
  EscribirConClic(v.Caja(9), QStringLiteral("32767"));
  QTest::mouseClick(BotonAceptar(v), Qt::LeftButton);
  EXPECT_FALSE(v.isVisible());
  EXPECT_EQ(Valor("Vigencia Min Contratos = "), "32767");
  LeerConfiguracion();
  EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_EQ(Config().VigenciaMinContratos, 32767);
}

// Tab goes through the window from top to bottom: the left side's boxes, buttons and
// options, then the right side's option boxes, then the closing buttons.
TEST_F(DialogosConfiguracion, ConfiguraTabRecorreLaVentanaDeArribaAAbajo) {
  VentanaConfigura v;
  v.resize(1000, 700);
  Delante(v);
  const int derecha = v.Casilla(1)->mapTo(&v, QPoint(0, 0)).x();
  QStringList recorrido;
  QPoint anterior(-1, -1);
  int lado = 0;  // 0 left side, 1 right side, 2 the closing row
  for (int i = 0; i < 60; ++i) {
    QWidget* f = QApplication::focusWidget();
    ASSERT_NE(f, nullptr);
    if (i > 0 && f == v.Caja(1)) break;  // round again
    const QPoint p = f->mapTo(&v, QPoint(0, 0));
    const int suyo = qobject_cast<QPushButton*>(f) && p.y() > v.Casilla(20)->mapTo(&v, QPoint(0, 0)).y() ? 2
                     : p.x() >= derecha                                                                   ? 1
                                                                                                          : 0;
    const QString nombre = f->objectName().isEmpty() ? f->property("text").toString() : f->objectName();
    recorrido << nombre;
    EXPECT_GE(suyo, lado) << nombre.toStdString();
    // Boxes and buttons of one row share its top; a row below starts lower.
    if (suyo == lado && suyo < 2) {
      EXPECT_GE(p.y(), anterior.y()) << nombre.toStdString();
    }
    lado = suyo;
    anterior = p;
    // A group of options is entered on its chosen option, never on the other.
    if (auto* opcion = qobject_cast<QRadioButton*>(f)) EXPECT_TRUE(opcion->isChecked()) << nombre.toStdString();
    QTest::keyClick(f, Qt::Key_Tab);
  }
  EXPECT_EQ(recorrido.mid(0, 5), (QStringList{"Text1(1)", "Text1(0)", "Text1(8)", "Text1(9)", "Text1(2)"}));
  EXPECT_TRUE(recorrido.contains(QStringLiteral("Check20")));
  EXPECT_EQ(lado, 2);
}

TEST_F(DialogosConfiguracion, EditarLogotipoAbreSoloImagenesExistentes) {
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("logo.bmp"), "BM"));
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("logo.sh"), "#!/bin/sh\n"));
  LogicaConfigura l;
  Config().ArchivoLogotipo = Datos() + QStringLiteral("logo.sh");
  EXPECT_FALSE(l.EditarLogotipo());
  Config().ArchivoLogotipo = Datos() + QStringLiteral("nada.bmp");
  EXPECT_FALSE(l.EditarLogotipo());
  ASSERT_TRUE(QFile::link(Datos() + QStringLiteral("logo.sh"), Datos() + QStringLiteral("enlace.bmp")));
  Config().ArchivoLogotipo = Datos() + QStringLiteral("enlace.bmp");
  EXPECT_FALSE(l.EditarLogotipo());
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No se puede abrir el archivo ")));
  EXPECT_TRUE(PeticionesEscritorio().isEmpty());
  Config().ArchivoLogotipo = Datos() + QStringLiteral("logo.bmp");
  EXPECT_TRUE(l.EditarLogotipo());
  ASSERT_EQ(PeticionesEscritorio().size(), 1);
  EXPECT_TRUE(PeticionesEscritorio()[0].endsWith(QStringLiteral("logo.bmp")));
}

// ---- BackConfig ----------------------------------------------------------------------------

TEST_F(DialogosConfiguracion, BackConfigGuardaCarpetaYAntiguedad) {
  QString avisada;
  RegistrarDialogosConfiguracion([&](const QString& c) { avisada = c; });
  QDir().mkpath(Datos() + QStringLiteral("copias"));
  VentanaBackConfig v;
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("copias"));
  ASSERT_TRUE(v.Logica().ElegirCarpetaBackups());
  EXPECT_EQ(avisada, Datos() + QStringLiteral("copias/"));
  v.Casilla()->setChecked(true);
  v.Lista()->setCurrentIndex(6);
  EXPECT_EQ(v.Lista()->currentText(), QStringLiteral("1 año"));
  v.ClickAceptar();
  EXPECT_EQ(v.result(), QDialog::Accepted);
  EXPECT_EQ(Valor("Grabar Backups Auto = "), "-1");
  EXPECT_EQ(Valor("Carpeta Backups = "), ACp1252(Datos() + QStringLiteral("copias/")));
  EXPECT_EQ(Valor("Eliminar Anteriores A = "), "6");
  QuitarOrdenesMenu();
  RegistrarDialogosConfiguracion();
}

TEST_F(DialogosConfiguracion, BackConfigRechazaCarpetaVaciaOAusenteYCancelarNoGraba) {
  QString avisada;
  RegistrarDialogosConfiguracion([&](const QString& c) { avisada = c; });
  {
    LogicaBackConfig l;
    l.Cargar();
    l.Check1 = true;
    l.Carpeta.clear();
    EXPECT_FALSE(l.Aceptar());
    EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Debe indicar una carpeta para las copias de seguridad"));
    l.Carpeta = Datos() + QStringLiteral("no-hay/");
    EXPECT_FALSE(l.Aceptar());
    EXPECT_EQ(GuionUsuario::UltimoTexto(),
              QStringLiteral("La carpeta indicada no se pudo encontrar, por favor seleccione otra"));
    EXPECT_EQ(Bytes(), original_);
  }
  // A folder chosen and then cancelled: the settings stay, the tools' folder moved.
  const QString antes = Config().CarpetaBackups;
  VentanaBackConfig v;
  GuionUsuario::ResponderTexto(Datos());
  ASSERT_TRUE(v.Logica().ElegirCarpetaBackups());
  v.reject();
  EXPECT_EQ(Config().CarpetaBackups, antes);
  EXPECT_EQ(avisada, Datos());
  EXPECT_EQ(Bytes(), original_);
  RegistrarDialogosConfiguracion();
}

// ---- BDZelto -------------------------------------------------------------------------------

TEST_F(DialogosConfiguracion, BDZeltoEligeBaseExistenteYRechazaLaQueFalta) {
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("RECURSOS.ZLT"), "x"));
  int recargas = -1;
  CargarIndiceRecursosBDAlAceptar() = [&](int modo) { recargas = modo; };
  {
    VentanaBDZelto v;
    GuionUsuario::ResponderTexto(Datos() + QStringLiteral("NUEVA.ZLT"));  // a name that is not there
    Boton(v, "cmdVentana(0)")->click();
    EXPECT_EQ(Config().BaseDatosZelto, Datos() + QStringLiteral("NUEVA"));
    v.ClickAceptar();
    EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("La Base de Datos elegida no existe!"));
    EXPECT_NE(v.result(), QDialog::Accepted);
    v.reject();
    EXPECT_EQ(Config().BaseDatosZelto, QString());
    EXPECT_EQ(Bytes(), original_);
    EXPECT_EQ(recargas, -1);
  }
  VentanaBDZelto v;
  // The path is shown, not typed: read-only and greyed like a box that takes no keys.
  EXPECT_TRUE(v.Caja()->isReadOnly());
  EXPECT_EQ(v.Caja()->palette().color(QPalette::Base), v.palette().color(QPalette::Window));
  EXPECT_NE(v.Caja()->palette().color(QPalette::Base), QLineEdit().palette().color(QPalette::Base));
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("RECURSOS.ZLT"));
  Boton(v, "cmdVentana(0)")->click();
  EXPECT_EQ(v.Caja()->text(), Datos() + QStringLiteral("RECURSOS"));
  v.Casilla()->setChecked(true);
  v.ClickAceptar();
  EXPECT_EQ(v.result(), QDialog::Accepted);
  EXPECT_EQ(Valor("Base de datos Zelto = "), ACp1252(Datos() + QStringLiteral("RECURSOS")));
  EXPECT_EQ(Valor("Actualizar Recursos Zelto = "), "-1");
  EXPECT_EQ(recargas, 0);
  CargarIndiceRecursosBDAlAceptar() = nullptr;
}

// The chosen database reads as well as the other path boxes: its text stands out from the
// box's grey as the window's own text does, in the active and the inactive window alike.
TEST_F(DialogosConfiguracion, BDZeltoMuestraLaRutaLegible) {
  VentanaBDZelto v;
  auto* t = v.findChild<QLineEdit*>(QStringLiteral("Text1"));
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->isReadOnly());
  for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    const QPalette p = t->palette();
    const int contraste = std::abs(p.color(g, QPalette::Text).lightness() - p.color(g, QPalette::Base).lightness());
    const int texto = std::abs(v.palette().color(g, QPalette::WindowText).lightness() -
                               v.palette().color(g, QPalette::Window).lightness());
    EXPECT_GE(contraste, texto) << int(g);
  }
}

// ---- FuenteEdicion -------------------------------------------------------------------------

TEST_F(DialogosConfiguracion, FuenteEdicionLimitesDeTamanoYRenglones) {
  struct Caso {
    QString a, b, r;
    QString aviso;  // empty: accepted
  };
  // Both sizes take 6 to 14, the data windows' as the auxiliary windows'.
  const QString tam = QStringLiteral("Debe indicar un tamaño de fuente entre 6 y 14");
  const QString ren = QStringLiteral("Debe indicar un número de renglones mayor o igual que 10");
  const std::vector<Caso> casos = {
      {QStringLiteral("5"), QStringLiteral("9"), QStringLiteral("20"), tam},
      {QStringLiteral("15"), QStringLiteral("9"), QStringLiteral("20"), tam},
      {QStringLiteral("9"), QStringLiteral("15"), QStringLiteral("20"), tam},
      {QStringLiteral("9"), QStringLiteral("5"), QStringLiteral("20"), tam},
      {QStringLiteral("9"), QStringLiteral("9"), QStringLiteral(""), ren},
      {QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("9"), ren},
      {QStringLiteral("12"), QStringLiteral("9"), QStringLiteral("20"), QString()},
      {QStringLiteral("14"), QStringLiteral("9"), QStringLiteral("20"), QString()},
      {QStringLiteral("6"), QStringLiteral("14"), QStringLiteral("10"), QString()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE((c.a + u' ' + c.b + u' ' + c.r).toStdString());
    GuionUsuario::Limpiar();
    LogicaFuenteEdicion l;
    l.Cargar();
    l.Text1 = {c.a, c.b, c.r};
    l.Check1 = 0;
    EXPECT_EQ(l.Aceptar(), c.aviso.isEmpty());
    if (!c.aviso.isEmpty()) {
      EXPECT_EQ(GuionUsuario::UltimoTexto(), c.aviso);
      EXPECT_EQ(Bytes(), original_);
    } else {
      EXPECT_EQ(Valor("Fuente Tamano Edicion = "), c.a.toStdString());
    }
  }
  EXPECT_EQ(Valor("Fuente Tamano Edicion = "), "6");
  EXPECT_EQ(Valor("Fuente Tamano Ventanas = "), "14");
  EXPECT_EQ(Valor("Numero Renglones Ventanas = "), "10");
  EXPECT_EQ(Valor("Verificar Fuente Edicion = "), "0");
}

// The window opens on the first size with its value selected: 15 typed over the shown 9 is
// 15, not 915. A value out of range brings the focus back to its box with the value
// selected, so that what is typed there replaces it; Tab follows the window from top to
// bottom.
TEST_F(DialogosConfiguracion, FuenteEdicionEscribeEncimaYVuelveALaCajaRechazada) {
  VentanaFuenteEdicion v;
  Delante(v);
  EXPECT_TRUE(ConTodoElegido(v.Caja(0)));
  QTest::keyClicks(v.Caja(0), QStringLiteral("15"));
  EXPECT_EQ(v.Caja(0)->text(), QStringLiteral("15"));
  QTest::keyClick(v.Caja(0), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), v.Casilla());
  QTest::keyClick(v.Casilla(), Qt::Key_Tab);
  EXPECT_TRUE(ConTodoElegido(v.Caja(1)));
  QTest::keyClicks(v.Caja(1), QStringLiteral("91"));
  EXPECT_EQ(v.Caja(1)->text(), QStringLiteral("91"));
  struct Caso {
    int caja;
    const char* aviso;
    const char* bueno;  // typed after the refusal
  };
  const Caso casos[] = {{0, "Debe indicar un tamaño de fuente entre 6 y 14", "14"},
                        {1, "Debe indicar un tamaño de fuente entre 6 y 14", "12"},
                        {2, "Debe indicar un número de renglones mayor o igual que 10", "15"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.aviso);
    if (c.caja == 2) EscribirConClic(v.Caja(2), QStringLiteral("9"));
    QTest::mouseClick(BotonAceptar(v), Qt::LeftButton);
    EXPECT_EQ(GuionUsuario::UltimoTexto(), QString::fromUtf8(c.aviso));
    EXPECT_TRUE(v.isVisible());
    EXPECT_TRUE(ConTodoElegido(v.Caja(c.caja)));
    EXPECT_EQ(Bytes(), original_);
    QTest::keyClicks(v.Caja(c.caja), QString::fromLatin1(c.bueno));
  }
  QTest::mouseClick(BotonAceptar(v), Qt::LeftButton);
  EXPECT_FALSE(v.isVisible());
  EXPECT_EQ(Valor("Fuente Tamano Edicion = "), "14");
  EXPECT_EQ(Valor("Fuente Tamano Ventanas = "), "12");
  EXPECT_EQ(Valor("Numero Renglones Ventanas = "), "15");
}

// ---- Sombreados ----------------------------------------------------------------------------

TEST_F(DialogosConfiguracion, SombreadosColorElegidoRestaurarYCancelar) {
  {
    VentanaSombreados v;
    v.ClickRestaurar();
    v.reject();
    EXPECT_EQ(v.result(), QDialog::Rejected);
    EXPECT_EQ(Bytes(), original_);
  }
  VentanaSombreados v;
  GuionUsuario::ResponderTexto(QString::number(255 + 65536 * 128));
  GuionUsuario::ResponderTexto(QString(), false);  // cancelled: the swatch keeps its colour
  v.ClickColor(0);
  v.ClickColor(2);
  EXPECT_EQ(v.Logica().Muestras[0], 255 + 65536 * 128);
  EXPECT_EQ(v.Logica().Muestras[2], 13500415);
  v.ClickAceptar();
  EXPECT_EQ(v.result(), QDialog::Accepted);
  EXPECT_EQ(Valor("Segundo Plano Columnas = "), std::to_string(255 + 65536 * 128));
  EXPECT_EQ(Valor("Segundo Plano Totales = "), "13500415");
  v.ClickRestaurar();
  EXPECT_EQ(v.Logica().Muestras, (std::array<int, 3>{12632256, 14803425, 13500415}));
}

// ---- frmSkins ------------------------------------------------------------------------------

TEST_F(DialogosConfiguracion, EsquemasListadosConMayusculaInicialYColoresLeidos) {
  SembrarCarpetaPrograma();
  QDir().mkpath(Programa() + QStringLiteral("skin03"));
  ASSERT_TRUE(prueba::EscribirBytes(Programa() + QStringLiteral("skin03/colors.dat"),
                                    "1,2,3\r\n4, 5 ,6\r\n"));
  QDir().mkpath(Programa() + QStringLiteral("SKINROTO"));
  EXPECT_EQ(ListarEsquemas(),
            (QStringList{QStringLiteral("Skin01"), QStringLiteral("Skin02"), QStringLiteral("Skin03"),
                         QStringLiteral("Skinroto")}));

  LogicaSkins l;
  l.Cargar();
  EXPECT_EQ(l.Seleccion, 0);  // "Skin01" of the settings
  EXPECT_TRUE(QPixmap(l.RutaVistaPrevia()).width() > 0);
  l.Seleccion = 3;
  EXPECT_FALSE(l.Aceptar());
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("La información del esquema de color está incompleta"));
  EXPECT_EQ(GuionUsuario::Mostrados().back().estilo, Msg::Aceptar);
  l.Seleccion = -1;
  EXPECT_FALSE(l.Aceptar());
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Debe elegir un esquema"));
  EXPECT_EQ(Bytes(), original_);

  l.Seleccion = 2;
  ASSERT_TRUE(l.Aceptar());
  EXPECT_EQ(Valor("Directorio Skin = "), "Skin03");
  EXPECT_EQ(Valor("Fondo Formato = "), "1");
  EXPECT_EQ(Valor("Oscuro Panel = "), "6");
  EXPECT_EQ(CarpetaEsquema(QStringLiteral("Skin03")), Programa() + QStringLiteral("skin03/"));

  // Next time the stored entry is the one selected.
  VentanaSkins v;
  EXPECT_EQ(v.Lista()->currentItem()->text(), QStringLiteral("Skin03"));
  v.Seleccionar(1);
  v.ClickAceptar();
  EXPECT_EQ(Valor("Directorio Skin = "), "Skin02");
  EXPECT_EQ(Valor("Fondo Info = "), "3308846");
}

// The window hands back whether a scheme was chosen as its result, nothing process-wide.
TEST_F(DialogosConfiguracion, EsquemasDevuelveSiSeEligio) {
  SembrarCarpetaPrograma();
  FijarGuionDialogos([](QDialog& d) { static_cast<VentanaSkins&>(d).ClickAceptar(); });
  EXPECT_TRUE(MostrarSkins());
  FijarGuionDialogos([](QDialog& d) { d.reject(); });
  EXPECT_FALSE(MostrarSkins());
  // Without a script the dialog is not shown: it is asked as a question and cancelled.
  FijarGuionDialogos(nullptr);
  GuionUsuario::ResponderTexto(QString(), false);
  EXPECT_FALSE(MostrarSkins());
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].clase, QStringLiteral("Dialogo"));
}

// ---- Menu entries --------------------------------------------------------------------------

TEST_F(DialogosConfiguracion, EntradasDelMenuMuestranSusVentanas) {
  SembrarCarpetaPrograma();
  Velmaraf principal;
  FijarVentanaPrincipal(&principal);
  RegistrarDialogosConfiguracion();
  QStringList vistas;
  FijarGuionDialogos([&](QDialog& d) { vistas << d.objectName() + u'|' + d.windowTitle(); });
  for (const char* n : {"mnuConfiguraGeneral", "mnuSkins", "mnuColoresImpresión", "mnuFuenteEdicion",
                        "mnuConfiguraBackups", "mnuBDZelto"})
    principal.EjecutarEntrada(QString::fromUtf8(n));
  EXPECT_EQ(vistas, (QStringList{QStringLiteral("Configura|Configuracion General"),
                                 QStringLiteral("frmSkins|Esquemas de color"),
                                 QStringLiteral("Sombreados|Colores de sombreado"),
                                 QStringLiteral("FuenteEdicion|Fuente de Edición"),
                                 QStringLiteral("BackConfig|Configuración de Backups"),
                                 QStringLiteral("BDZelto|Base de Datos Zelto")}));
  EXPECT_FALSE(GuionUsuario::SeMostro(kTextoNoDisponible));

  // An accepted scheme reloads the toolbar from its folder, seeding the strips there.
  FijarGuionDialogos([](QDialog& d) {
    auto& v = static_cast<VentanaSkins&>(d);
    v.Seleccionar(1);
    v.ClickAceptar();
  });
  principal.EjecutarEntrada(QStringLiteral("mnuSkins"));
  EXPECT_EQ(Config().DirectorioSkin, QStringLiteral("Skin02"));
  EXPECT_TRUE(QFileInfo::exists(Programa() + QStringLiteral("Skin02/tools9f.bmp")));
  QuitarOrdenesMenu();
  FijarVentanaPrincipal(nullptr);
}

// Each settings window, as its menu entry shows it, fits a 1024 x 768 screen with its
// title bar and borders: every control, "Cancelar" and the close box stay on the screen.
TEST_F(DialogosConfiguracion, CadaVentanaCabeEnUnaPantallaDe1024x768) {
  SembrarCarpetaPrograma();
  Velmaraf principal;
  FijarVentanaPrincipal(&principal);
  RegistrarDialogosConfiguracion();
  QStringList vistas;
  FijarGuionDialogos([&](QDialog& d) {
    const QSize conMarco = d.size().grownBy(MarcoVentana(d));
    vistas << d.objectName();
    EXPECT_LE(conMarco.width(), 1024) << d.objectName().toStdString();
    EXPECT_LE(conMarco.height(), 768) << d.objectName().toStdString();
  });
  for (const char* n : {"mnuConfiguraGeneral", "mnuSkins", "mnuColoresImpresión", "mnuFuenteEdicion",
                        "mnuConfiguraBackups", "mnuBDZelto"})
    principal.EjecutarEntrada(QString::fromUtf8(n));
  EXPECT_EQ(vistas.size(), 6);
  QuitarOrdenesMenu();
  FijarVentanaPrincipal(nullptr);
}

// Grabs each window offscreen so that its look can be checked by eye (files in /tmp).
TEST_F(DialogosConfiguracion, VentanasSeDibujan) {
  SembrarCarpetaPrograma();
  VentanaConfigura c;
  VentanaBackConfig b;
  VentanaBDZelto z;
  VentanaFuenteEdicion f;
  VentanaSombreados s;
  VentanaSkins k;
  for (QDialog* d : std::initializer_list<QDialog*>{&c, &b, &z, &f, &s, &k}) {
    d->adjustSize();
    const QPixmap p = d->grab();
    EXPECT_GT(p.width(), 100) << d->objectName().toStdString();
    if (qEnvironmentVariableIsSet("VELMARA_CAPTURAS"))
      p.save(QStringLiteral("/tmp/dialogo_%1.png").arg(d->objectName()));
  }
}

}  // namespace
}  // namespace velmara
