// Labels: LABELS.INI and its defaults, the sheet of the default measures, the lines of a
// label, the wrapping, the dialog's keys and the labels printed to a PDF file.
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/impresora.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/etiquetas.h"
#include "reporting/etiquetas_ventana.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class Etiquetas : public prueba::EntornoPrueba {
 protected:
  void TearDown() override {
    FijarGuionDialogos(nullptr);
    EntornoPrueba::TearDown();
  }
};

// One character is one unit wide.
class MedidorCaracteres : public MedidorTexto {
 public:
  double AnchoTexto(const QString& t) const override { return double(t.size()); }
  double AltoTexto() const override { return 1; }
};

TEST_F(Etiquetas, SinArchivoValenLasMedidasPredeterminadasYAceptarLasGraba) {
  EXPECT_FALSE(LeerConfigEtiquetas());
  const auto& m = TrabajoEtiquetas().MedidasEtiqueta;
  const std::array<double, 9> esperadas{8.6, 2.3, 0.1, 0.2, 0.5, 0.2, 2, 1, 6.6};
  for (size_t i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(m[i], esperadas[i]);
  EXPECT_EQ(TrabajoEtiquetas().FuenteEtiquetas, QString());
  EXPECT_EQ(TrabajoEtiquetas().TamanoEtiquetas, 9);
  // The default sheet: 11 rows of 2 labels on 21.59 x 27.94 cm.
  const HojaEtiquetas h = CalcularHojaEtiquetas(21.59, 27.94);
  EXPECT_EQ(h.FilasHoja, 11);
  EXPECT_EQ(h.EtiquetasFila, 2);

  // Cancel leaves no file; Aceptar writes it even when nothing is printed.
  FijarGuionDialogos([](QDialog& d) { d.reject(); });
  ImprimirEtiquetas();
  EXPECT_FALSE(QFile::exists(RutaConfigEtiquetas()));
  FijarGuionDialogos([](QDialog& d) {
    auto& l = dynamic_cast<Labels&>(d);
    EXPECT_EQ(l.windowTitle(), QStringLiteral("Impresión etiquetas"));
    EXPECT_TRUE(l.marcoMedidas->isHidden());
    l.cmdMedidas->click();
    EXPECT_FALSE(l.marcoMedidas->isHidden());
    EXPECT_EQ(l.cmdMedidas->text(), QStringLiteral("&Medidas <<"));
    l.txtMedida[0]->clear();
    QTest::keyClicks(l.txtMedida[0], QStringLiteral("9a.5.2"));
    EXPECT_EQ(l.txtMedida[0]->text(), QStringLiteral("9.52"));  // a second point is refused
    l.cmdAceptar->click();
  });
  ImprimirEtiquetas();
  EXPECT_EQ(prueba::LeerBytes(RutaConfigEtiquetas()),
            "9.52\r\n2.3\r\n0.1\r\n0.2\r\n0.5\r\n0.2\r\n2\r\n1\r\n6.6\r\n\r\n9\r\n");
  EXPECT_TRUE(LeerConfigEtiquetas());
  EXPECT_DOUBLE_EQ(TrabajoEtiquetas().MedidasEtiqueta[0], 9.52);
}

TEST_F(Etiquetas, UnArchivoIlegibleDejaLosValoresPredeterminados) {
  ASSERT_TRUE(prueba::EscribirBytes(RutaConfigEtiquetas(), "7\r\nxx\r\n"));
  EXPECT_FALSE(LeerConfigEtiquetas());
  EXPECT_DOUBLE_EQ(TrabajoEtiquetas().MedidasEtiqueta[0], 7);
  EXPECT_DOUBLE_EQ(TrabajoEtiquetas().MedidasEtiqueta[1], 2.3);
  EXPECT_EQ(TrabajoEtiquetas().TamanoEtiquetas, 9);
}

// Measures and sizes out of range take their defaults; a sheet measured in the dialog
// with absurd values holds no labels rather than a count past every integer.
TEST_F(Etiquetas, ValoresFueraDeRangoTomanSuValorInicial) {
  ASSERT_TRUE(prueba::EscribirBytes(RutaConfigEtiquetas(),
                                    "nan\r\ninf\r\n-0.5\r\n1e308\r\n1001\r\n0\r\n1000\r\n1\r\n6.6\r\nCourier New\r\n"
                                    "2147483647\r\n"));
  EXPECT_FALSE(LeerConfigEtiquetas());
  const std::array<double, 9> esperadas{8.6, 2.3, 0.1, 0.2, 0.5, 0, 1000, 1, 6.6};
  for (size_t i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(TrabajoEtiquetas().MedidasEtiqueta[i], esperadas[i]) << i;
  EXPECT_EQ(TrabajoEtiquetas().TamanoEtiquetas, 9);
  for (const char* tamano : {"1e308", "-inf", "0", "32768"}) {
    ASSERT_TRUE(prueba::EscribirBytes(RutaConfigEtiquetas(), std::string("1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n\r\n") + tamano + "\r\n"));
    EXPECT_FALSE(LeerConfigEtiquetas()) << tamano;
    EXPECT_EQ(TrabajoEtiquetas().TamanoEtiquetas, 9) << tamano;
  }
  auto& m = TrabajoEtiquetas().MedidasEtiqueta;
  m = MedidasEtiquetaPredeterminadas();
  m[3] = 1e300;  // a top margin typed as a row of nines
  EXPECT_EQ(CalcularHojaEtiquetas(21.59, 27.94).FilasHoja, 0);
  m = MedidasEtiquetaPredeterminadas();
  m[0] = 1e-300;  // a label width of almost nothing, and no gap
  m[4] = 0;
  EXPECT_EQ(CalcularHojaEtiquetas(21.59, 27.94).EtiquetasFila, 0);
  m = MedidasEtiquetaPredeterminadas();
}

TEST_F(Etiquetas, DividirTexto) {
  const MedidorCaracteres m;
  EXPECT_EQ(DividirTextoEtiqueta(QString(), 10, m), std::vector<QString>{QString()});
  EXPECT_EQ(DividirTextoEtiqueta(QStringLiteral("uno dos tres"), 8, m),
            (std::vector<QString>{QStringLiteral("uno dos"), QStringLiteral("tres")}));
  // Strictly below the width: "uno dos" (7) does not fit in 7.
  EXPECT_EQ(DividirTextoEtiqueta(QStringLiteral("uno dos"), 7, m),
            (std::vector<QString>{QStringLiteral("uno"), QStringLiteral("dos")}));
}

// Records of 60 bytes: name 1/10, surname 11/10, attention 21/8, address 29/8,
// telephone 37/6, field 8 43/6, tag 49/5, mark 60.
std::string Registro(const char* nombre, const char* atencion, const char* telefono, const char* otro, char marca) {
  auto campo = [](const char* t, size_t n) {
    std::string s(t);
    s.resize(n, ' ');
    return s;
  };
  return campo(nombre, 10) + campo("PEREZ", 10) + campo(atencion, 8) + campo("CALLE 1", 8) + campo(telefono, 6) +
         campo(otro, 6) + campo("ZONA", 5) + campo("", 6) + std::string(1, marca);
}

void Trabajo(const QString& ruta) {
  TrabajoEtiquetasReg& t = TrabajoEtiquetas();
  t.ArchivoOrigenEtiquetas = ruta;
  t.LargoRegistroEtiquetas = 60;
  t.InicioMarcaEtiquetas = 60;
  t.LargoMarcaEtiquetas = 1;
  t.ValorMarcaEtiquetas = QStringLiteral("X");
  const int inicios[9] = {1, 11, 21, 29, 0, 0, 37, 43, 49};
  const int largos[9] = {10, 10, 8, 8, 0, 0, 6, 6, 5};
  for (size_t i = 0; i < 9; ++i) {
    t.InicioCamposEtiquetas[i] = inicios[i];
    t.LargoCamposEtiquetas[i] = largos[i];
  }
}

TEST_F(Etiquetas, LineasDeUnaEtiquetaYHojas) {
  const QString ruta = Datos() + QStringLiteral("CLIENTES.DAT");
  std::string datos;
  for (int i = 0; i < 25; ++i) datos += Registro("ANA", i == 0 ? "" : "LUIS", i == 1 ? "" : "555", "777", 'X');
  datos += Registro("NO", "", "", "", ' ');  // not marked
  ASSERT_TRUE(prueba::EscribirBytes(ruta, datos));
  Trabajo(ruta);
  const TextoEtiqueta e0 = ArmarEtiqueta(datos.substr(0, 60));
  EXPECT_EQ(e0.Lineas[0], QStringLiteral("ANA PEREZ"));
  EXPECT_EQ(e0.Lineas[1], QString());  // no attention line
  EXPECT_EQ(e0.Lineas[2], QStringLiteral("CALLE 1"));
  EXPECT_EQ(e0.Marca, QStringLiteral("[zona]"));
  const TextoEtiqueta e1 = ArmarEtiqueta(datos.substr(60, 60));
  EXPECT_EQ(e1.Lineas[1], QStringLiteral("Atn: LUIS"));
  EXPECT_EQ(e1.Lineas[3], QStringLiteral("-(Tel.777)"));  // field 8 stands for the telephone

  const MedidorCaracteres m;  // one cm per character: "ANA PEREZ" is wider than 6.6
  const auto textos = ColocarEtiquetas(21.59, 27.94, 0, 0, 0.5, m);
  int hoja2 = 0, marcas = 0;
  for (const TextoColocado& t : textos) {
    if (t.Hoja == 2) ++hoja2;
    if (t.Texto.startsWith(u'[')) ++marcas;
  }
  EXPECT_EQ(marcas, 25);  // the unmarked record has no label
  EXPECT_GT(hoja2, 0);    // 22 labels a sheet
  // The first label: at the sheet margin plus the label's margin, wrapped at the blank.
  EXPECT_DOUBLE_EQ(textos[0].X, 0.1 + 2);
  EXPECT_DOUBLE_EQ(textos[0].Y, 0.2 + 1);
  EXPECT_EQ(textos[0].Texto, QStringLiteral("ANA"));
  EXPECT_EQ(textos[1].Texto, QStringLiteral("PEREZ"));
  EXPECT_DOUBLE_EQ(textos[1].Y, 1.7);
}

TEST_F(Etiquetas, ImprimeEnUnPdfConLaFuenteFija) {
  ASSERT_EQ(BuscarFuenteFija(), QStringLiteral("Courier New"));
  const QString ruta = Datos() + QStringLiteral("CLIENTES.DAT");
  ASSERT_TRUE(prueba::EscribirBytes(ruta, Registro("ANA", "LUIS", "555", "", 'X') + Registro("EVA", "", "", "", 'X')));
  Trabajo(ruta);
  const QString pdf = Datos() + QStringLiteral("etiquetas.pdf");
  FijarSalidaPdf(pdf);
  FijarGuionDialogos([](QDialog& d) { dynamic_cast<Labels&>(d).cmdAceptar->click(); });
  GuionUsuario::ResponderTexto(pdf, true, pdf);  // the file is asked, the last one proposed
  ImprimirEtiquetas();
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  p.waitForFinished(60000);
  const QString texto = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(texto.contains(QStringLiteral("ANA PEREZ"))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("Atn: LUIS")));
  EXPECT_TRUE(texto.contains(QStringLiteral("CALLE 1-(Tel.555)")) || texto.contains(QStringLiteral("-(Tel.555)")));
  EXPECT_TRUE(texto.contains(QStringLiteral("EVA PEREZ")));
}

// Measures that leave no printable label (every value 0.0000001 made a sheet of about
// 133 million by 101 million labels) are refused with the file's name: the label's
// width, height and usable width take their defaults, and the dialog says so before it
// opens. Typed in the dialog they are refused too, and the file is left as it was.
TEST_F(Etiquetas, MedidasSinEtiquetaImprimibleSeRechazan) {
  std::string diminutas, medioCentimetro;
  for (int i = 0; i < 9; ++i) diminutas += "0.0000001\r\n", medioCentimetro += "0.5\r\n";
  diminutas += "Courier New\r\n9\r\n";
  ASSERT_TRUE(prueba::EscribirBytes(RutaConfigEtiquetas(), diminutas));
  QString aviso;
  EXPECT_FALSE(LeerConfigEtiquetas(&aviso));
  const auto& m = TrabajoEtiquetas().MedidasEtiqueta;
  const std::array<double, 9> esperadas{8.6, 2.3, 1e-7, 1e-7, 1e-7, 1e-7, 1e-7, 1e-7, 6.6};
  for (size_t i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(m[i], esperadas[i]) << i;
  EXPECT_TRUE(aviso.contains(RutaConfigEtiquetas())) << aviso.toStdString();
  for (const char* medida : {"Ancho total: ", "Alto total: ", "Ancho útil: "})
    EXPECT_TRUE(aviso.contains(QString::fromUtf8(medida))) << medida;
  EXPECT_FALSE(aviso.contains(QStringLiteral("Margen"))) << aviso.toStdString();
  const HojaEtiquetas h = CalcularHojaEtiquetas(21.59, 27.94);
  EXPECT_EQ(h.FilasHoja, 12);
  EXPECT_EQ(h.EtiquetasFila, 2);
  // A file whose label is printable reads without a word.
  ASSERT_TRUE(prueba::EscribirBytes(RutaConfigEtiquetas(), medioCentimetro + "\r\n9\r\n"));
  EXPECT_TRUE(LeerConfigEtiquetas(&aviso));
  EXPECT_TRUE(aviso.isEmpty()) << aviso.toStdString();

  ASSERT_TRUE(prueba::EscribirBytes(RutaConfigEtiquetas(), diminutas));
  bool abierto = false;
  FijarGuionDialogos([&](QDialog& d) {
    abierto = true;
    auto& l = dynamic_cast<Labels&>(d);
    EXPECT_EQ(l.txtMedida[0]->text(), QStringLiteral("8.6"));
    EXPECT_TRUE(GuionUsuario::SeMostro(RutaConfigEtiquetas()));  // told before the dialog
    EXPECT_EQ(l.txtMedida[2]->text(), QStringLiteral("0.0000001"));  // as typed, no exponent
    l.txtMedida[1]->setText(QStringLiteral("0.0000001"));
    l.cmdAceptar->click();
    EXPECT_FALSE(l.Aceptado);
    EXPECT_FALSE(l.marcoMedidas->isHidden());
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Alto total: 0.0000001 cm")));
    l.cmdCancelar->click();
  });
  ImprimirEtiquetas();
  EXPECT_TRUE(abierto);
  EXPECT_EQ(prueba::LeerBytes(RutaConfigEtiquetas()), diminutas);
  // Accepted as shown, the small margins stay what they were.
  FijarGuionDialogos([](QDialog& d) { dynamic_cast<Labels&>(d).cmdAceptar->click(); });
  ImprimirEtiquetas();
  EXPECT_EQ(prueba::LeerBytes(RutaConfigEtiquetas()),
            "8.6\r\n2.3\r\n0.0000001\r\n0.0000001\r\n0.0000001\r\n0.0000001\r\n0.0000001\r\n0.0000001\r\n6.6\r\n"
            "Courier New\r\n9\r\n");
}

// A label larger than the printer's sheet: nothing fits, the user is told, nothing printed.
TEST_F(Etiquetas, UnaEtiquetaMayorQueLaHojaNoSeImprime) {
  const QString ruta = Datos() + QStringLiteral("CLIENTES.DAT");
  ASSERT_TRUE(prueba::EscribirBytes(ruta, Registro("ANA", "LUIS", "555", "", 'X')));
  Trabajo(ruta);
  ASSERT_TRUE(prueba::EscribirBytes(RutaConfigEtiquetas(), "900\r\n2.3\r\n0.1\r\n0.2\r\n0.5\r\n0.2\r\n2\r\n1\r\n6.6\r\n\r\n9\r\n"));
  const QString pdf = Datos() + QStringLiteral("etiquetas.pdf");
  FijarSalidaPdf(pdf);
  FijarGuionDialogos([](QDialog& d) { dynamic_cast<Labels&>(d).cmdAceptar->click(); });
  GuionUsuario::ResponderTexto(pdf, true, pdf);
  ImprimirEtiquetas();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("no cabe ninguna etiqueta en la hoja")));
  EXPECT_TRUE(GuionUsuario::SeMostro(RutaConfigEtiquetas()));
  EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
}  // namespace velmara
