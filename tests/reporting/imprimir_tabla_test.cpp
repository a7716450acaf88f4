// Printing a grid through "Imprimir Tabla": pages drawn to a PDF file (read back with
// pdftotext) and to an image, the preview's excluded pages, shading and lines, titles on
// the first strip only, the zoom and margin boxes, and the listing's margins kept.
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QScrollBar>
#include <QLabel>
#include <QTest>

#include "kernel/archivos.h"
#include "kernel/cajas_dialogos.h"
#include "kernel/configuracion.h"
#include "platform/libro_hoja.h"
#include "platform/ventanas.h"
#include "shell/arranque.h"
#include "platform/confirmar_impresion.h"
#include "platform/impresora.h"
#include "platform/mensajes.h"
#include "reporting/config_impresion.h"
#include "reporting/dibujo_paginas.h"
#include "reporting/imprimir_tabla.h"
#include "reporting/listado_personalizado.h"
#include "reporting/paginas.h"
#include "reporting/ventana_informe.h"
#include "reporting/exportar_listado.h"
#include "reporting/vista_preliminar.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

QString Ejecutar(const QString& programa, const QStringList& args) {
  QProcess p;
  p.start(programa, args);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

int PaginasPdf(const QString& ruta) {
  const QString info = Ejecutar(QStringLiteral("pdfinfo"), {ruta});
  for (const QString& l : info.split(u'\n'))
    if (l.startsWith(QStringLiteral("Pages:"))) return l.mid(6).trimmed().toInt();
  return -1;
}

QString TextoPagina(const QString& ruta, int pagina) {
  return Ejecutar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(pagina),
                                               QStringLiteral("-l"), QString::number(pagina), ruta, QStringLiteral("-")});
}

class ImprimirTabla : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    pdf_ = Datos() + QStringLiteral("tabla.pdf");
    FijarSalidaPdf(pdf_);
    Configuracion& c = Config();
    c.PaginarInformes = 1;
    c.FecharInformes = 0;
    c.NumeracionFuente = QStringLiteral("Arial");
    c.NumeracionFuenteTamano = 8;
    c.NumeracionFuenteAlineacion = 1;  // at the right of the first title line
    c.UbicacionCreditos = 0;
    ConfigImpresionActual().Lineas = true;
    ConfigImpresionActual().Sombreado = true;
  }
  void TearDown() override {
    FijarGuionDialogos(nullptr);
    EntornoPrueba::TearDown();
  }
  // A grid of `filas` data rows under one header row, codes in a fixed column.
  void Llenar(int filas, int columnas, int ancho = 1500) {
    g_.Rows(filas + 1);
    g_.Cols(columnas);
    g_.FixedRows(1);
    g_.FixedCols(1);
    for (int c = 0; c < columnas; ++c) {
      g_.ColWidth(c, ancho);
      g_.TextMatrix(0, c, QStringLiteral("Columna %1").arg(c));
    }
    for (int r = 1; r <= filas; ++r) {
      g_.TextMatrix(r, 0, QStringLiteral("%1").arg(r, 5, 10, QLatin1Char('0')));
      for (int c = 1; c < columnas; ++c) g_.TextMatrix(r, c, QStringLiteral("Dato %1-%2").arg(r).arg(c));
    }
    LimpiarTitulosImpresion();
    ConfigImpresionActual().Titulos[1] = QStringLiteral("INVENTARIO DE PRUEBA");
    ConfigImpresionActual().Titulos[2] = QStringLiteral("Obra del Puente");
  }
  // Runs the request with a guion that drives "Imprimir Tabla" (and the preview from it).
  void Pedir(std::function<void(PrintGridDlg&)> enDialogo, std::function<void(frmPreview&)> enVista = nullptr) {
    FijarGuionDialogos([=](QDialog& d) {
      if (auto* p = dynamic_cast<PrintGridDlg*>(&d)) {
        enDialogo(*p);
      } else if (auto* v = dynamic_cast<frmPreview*>(&d)) {
        if (enVista) enVista(*v);
      }
      if (d.result() != QDialog::Accepted) d.reject();
    });
    ImprimirCuadricula(Programa() + QStringLiteral("INVENTA.TXT"), g_, 7);
  }
  Cuadricula g_;
  QString pdf_;
};

// The two print boxes offer the preview in Spanish, "&Vista Previa", and no two of their
// buttons share an access key.
TEST_F(ImprimirTabla, BotonesDeLasCajasDeImpresionEnEspanol) {
  PrintGridDlg tabla;
  PrnMsg confirmacion;
  const std::pair<QDialog*, QPushButton*> cajas[] = {{&tabla, tabla.cmdPreview}, {&confirmacion, confirmacion.cmdPreview}};
  for (const auto& [caja, vista] : cajas) {
    SCOPED_TRACE(caja == &tabla ? "Imprimir Tabla" : "confirmación");
    EXPECT_EQ(vista->text().toStdString(), "&Vista Previa");
    QString teclas;
    for (const QPushButton* b : caja->findChildren<QPushButton*>()) {
      const qsizetype y = b->text().indexOf(u'&');
      ASSERT_GE(y, 0) << b->text().toStdString();
      const QChar tecla = b->text().at(y + 1).toUpper();
      EXPECT_FALSE(teclas.contains(tecla)) << b->text().toStdString();
      teclas += tecla;
    }
  }
}

TEST_F(ImprimirTabla, ImprimeTodasLasPaginasConNumeroTitulosYCreditos) {
  Llenar(150, 3);
  Impresion().MargenesListado = {0, 1.5, 1.5, 1.5, 1.5};
  Pedir([this](PrintGridDlg& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Imprimir Tabla"));
    EXPECT_EQ(d.Label5->text(), QStringLiteral(" Papel 21.59 x 27.94"));
    GuionUsuario::Responder(RespSi, QStringLiteral("En realidad desea imprimir la tabla?"));
    GuionUsuario::ResponderTexto(pdf_);  // the PDF file, the last one proposed
    d.cmdImprimir->click();
  });
  const int total = Paginas().TotalPaginas;
  ASSERT_GE(total, 2);
  EXPECT_EQ(PaginasPdf(pdf_), total);
  const QString p1 = TextoPagina(pdf_, 1), p2 = TextoPagina(pdf_, 2);
  EXPECT_TRUE(p1.contains(QStringLiteral("Pag. 1 de %1").arg(total))) << p1.toStdString();
  EXPECT_TRUE(p1.contains(QStringLiteral("INVENTARIO DE PRUEBA"))) << p1.toStdString();
  EXPECT_TRUE(p1.contains(QStringLiteral("Columna 1")));
  EXPECT_TRUE(p1.contains(QStringLiteral("Dato 1-1")));
  EXPECT_TRUE(p1.contains(CreditosVelmara()));
  EXPECT_TRUE(p2.contains(QStringLiteral("Pag. 2 de %1").arg(total)));
  EXPECT_FALSE(p2.contains(QStringLiteral("INVENTARIO DE PRUEBA")));  // titles not repeated
  EXPECT_TRUE(p2.contains(CreditosVelmara()));
  // The margins of the dialog became the listing's.
  EXPECT_EQ(prueba::LeerBytes(Programa() + QStringLiteral("LST007.CFG")), "Arial\r\n8\r\n1.5\r\n1.5\r\n1.5\r\n1.5\r\n");
  EXPECT_EQ(GuionUsuario::Mostrados().size(), 2u);  // the question and the PDF file
}

TEST_F(ImprimirTabla, DesdeLaVistaSinLaPagina1EmpiezaEnLa2ConSuNumero) {
  Llenar(150, 3);
  int total = 0;
  Pedir(
      [](PrintGridDlg& d) { d.cmdPreview->click(); },
      [&](frmPreview& v) {
        total = Paginas().TotalPaginas;
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Presentación Preliminar [1/%1]").arg(total));
        v.AlternarPagina(1);
        v.AlternarPagina(2);
        v.AlternarPagina(2);  // two clicks leave it included
        EXPECT_TRUE(v.Pagina(1)->Excluida);
        EXPECT_FALSE(v.Pagina(2)->Excluida);
        GuionUsuario::Responder(RespSi, QStringLiteral("En realidad desea imprimir la tabla?"));
        GuionUsuario::ResponderTexto(pdf_);  // the PDF file, the last one proposed
        v.mnuImprimir->trigger();
        EXPECT_TRUE(v.Label1->isHidden());
      });
  ASSERT_GE(total, 2);
  EXPECT_EQ(PaginasPdf(pdf_), total - 1);
  const QString primera = TextoPagina(pdf_, 1);
  EXPECT_TRUE(primera.contains(QStringLiteral("Pag. 2 de %1").arg(total))) << primera.toStdString();
}

// Printing to a PDF file asks for the file, proposing one named after the report in the
// folder of the last one, so the user knows where the pages go; an existing file is
// replaced only when he agrees, and a cancel prints nothing.
TEST_F(ImprimirTabla, ImprimirEnPdfPideElArchivoYNoReemplazaSinPreguntar) {
  Llenar(10, 3);
  const QString otro = Datos() + QStringLiteral("segunda.pdf");
  auto imprimir = [this](std::function<void()> respuestas) {
    bool aceptado = false;
    Pedir([&](PrintGridDlg& d) {
      GuionUsuario::Responder(RespSi, QStringLiteral("En realidad desea imprimir la tabla?"));
      respuestas();
      d.cmdImprimir->click();
      aceptado = d.result() == QDialog::Accepted;
      if (!aceptado) d.reject();
    });
    return aceptado;
  };
  // The first print proposes the report's name beside the printer's file; the user picks
  // another one.
  EXPECT_TRUE(imprimir([&] { GuionUsuario::ResponderTexto(otro); }));
  EXPECT_EQ(GuionUsuario::Mostrados().back().clase, QStringLiteral("ArchivoPdf"));
  EXPECT_EQ(GuionUsuario::Mostrados().back().texto, Datos() + QStringLiteral("INVENTARIO DE PRUEBA.pdf"));
  EXPECT_FALSE(QFile::exists(pdf_));
  ASSERT_TRUE(QFile::exists(otro));
  const std::string impreso = prueba::LeerBytes(otro);
  // The user names that file again; it exists, and No keeps it as it was, dialog open.
  ASSERT_TRUE(prueba::EscribirBytes(otro, "mi documento"));
  EXPECT_FALSE(imprimir([&] {
    GuionUsuario::ResponderTexto(otro, true, QStringLiteral("INVENTARIO DE PRUEBA.pdf"));
    GuionUsuario::Responder(RespNo, QStringLiteral("El archivo ") + otro + QStringLiteral(" ya existe; desea Reemplazarlo?"));
  }));
  EXPECT_EQ(prueba::LeerBytes(otro), "mi documento");
  // Cancelling the file prints nothing either.
  EXPECT_FALSE(imprimir([&] { GuionUsuario::ResponderTexto(QString(), false, QStringLiteral("INVENTARIO DE PRUEBA.pdf")); }));
  EXPECT_EQ(prueba::LeerBytes(otro), "mi documento");
  // Yes replaces it with the pages.
  EXPECT_TRUE(imprimir([&] {
    GuionUsuario::ResponderTexto(otro, true, QStringLiteral("INVENTARIO DE PRUEBA.pdf"));
    GuionUsuario::Responder(RespSi, QStringLiteral("ya existe; desea Reemplazarlo?"));
  }));
  EXPECT_EQ(PaginasPdf(otro), 1);
  EXPECT_NE(prueba::LeerBytes(otro), "mi documento");
  EXPECT_FALSE(impreso.empty());
}

// The printed words with their boxes in points from the sheet's top-left corner.
struct PalabraPdf {
  QString texto;
  double x1, y1, x2, y2;
};
std::vector<PalabraPdf> PalabrasPdf(const QString& ruta) {
  const QString html = Ejecutar(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"),
                                                             QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                                             ruta, QStringLiteral("-")});
  std::vector<PalabraPdf> v;
  static const QRegularExpression re(QStringLiteral(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re"));
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    v.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                 m.captured(4).toDouble()});
  }
  return v;
}

// On paper the last title line stands clear above the table's frame, and a cell's text
// clear of the column lines at both sides (right-aligned amounts too).
TEST_F(ImprimirTabla, TitulosYTextosNoTocanLasLineas) {
  Llenar(3, 3, 1200);
  ConfigImpresionActual().Titulos[2] = QStringLiteral("OBRA DEL PUENTE");
  g_.ColAlignment(2, 1);
  g_.TextMatrix(1, 2, QStringLiteral("1.00"));
  Pedir([this](PrintGridDlg& d) {
    GuionUsuario::Responder(RespSi, QStringLiteral("En realidad desea imprimir la tabla?"));
    GuionUsuario::ResponderTexto(pdf_);
    d.cmdImprimir->click();
  });
  const MetricasPagina& m = Paginas().Metricas;
  const QPointF origen = ImpresoraSistema().pageLayout().paintRectPoints().topLeft();
  const double y0 = origen.y() + (m.MargenSuperior + m.AltoCabeceraPrimera) / 20;
  auto linea = [&](int columnas) {  // x of the line after the first `columnas` columns
    double x = m.MargenIzquierdo;
    for (int c = 0; c < columnas; ++c) x += (g_.ColWidth(c) + kTwipsPorPixel) * m.AmpliacionHorizontal;
    return origen.x() + x / 20;
  };
  bool titulo = false, importe = false, codigo = false;
  for (const PalabraPdf& w : PalabrasPdf(pdf_)) {
    if (w.texto == QStringLiteral("PUENTE")) {
      titulo = true;
      EXPECT_LE(w.y2, y0 - 1.0) << "title bottom " << w.y2 << " frame " << y0;
    }
    if (w.texto == QStringLiteral("1.00")) {
      importe = true;
      EXPECT_LE(w.x2, linea(3) - 1.0) << "amount right " << w.x2 << " line " << linea(3);
    }
    if (w.texto == QStringLiteral("00001")) {
      codigo = true;
      EXPECT_GE(w.x1, linea(0) + 1.0) << "code left " << w.x1 << " frame " << linea(0);
    }
  }
  EXPECT_TRUE(titulo && importe && codigo);
  if (const QByteArray carpeta = qgetenv("VELMARA_CAPTURAS"); !carpeta.isEmpty())
    QFile::copy(pdf_, QString::fromLocal8Bit(carpeta) + QStringLiteral("/tabla_margenes.pdf"));
  // The preview draws the same room (its double lines are thicker).
  Pedir([](PrintGridDlg& d) { d.cmdPreview->click(); },
        [](frmPreview& v) {
          ASSERT_FALSE(v.Pagina(1)->Imagen.isNull());
          if (const QByteArray carpeta = qgetenv("VELMARA_CAPTURAS"); !carpeta.isEmpty())
            v.Pagina(1)->Imagen.save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/tabla_margenes_vista.png"));
        });
}

// A listing sized to its texts prints its headers whole (bold on paper), and every page of
// a later column strip carries the rows' codes again.
TEST_F(ImprimirTabla, CabecerasEnterasYCodigosEnCadaFranja) {
  Llenar(5, 12, 1500);
  g_.TextMatrix(0, 1, QStringLiteral("Cantidad de Obra"));
  g_.TextMatrix(0, 2, QStringLiteral("Saldo Inicial"));
  g_.FontName(QStringLiteral("Arial"));
  g_.FontSize(8);
  AutoajustarColumnasListado(0, g_.Cols() - 1, g_);
  for (int c = 3; c < g_.Cols(); ++c) g_.ColWidth(c, 2500);  // more than one page wide
  g_.Seleccionar(0, 0, 0, 0);
  Pedir([this](PrintGridDlg& d) {
    GuionUsuario::Responder(RespSi, QStringLiteral("En realidad desea imprimir la tabla?"));
    GuionUsuario::ResponderTexto(pdf_);
    d.cmdImprimir->click();
  });
  ASSERT_GE(Paginas().FranjasColumnas, 2);
  const QString p1 = TextoPagina(pdf_, 1);
  EXPECT_TRUE(p1.contains(QStringLiteral("Cantidad de Obra"))) << p1.toStdString();
  EXPECT_TRUE(p1.contains(QStringLiteral("Saldo Inicial"))) << p1.toStdString();
  for (int pagina = 2; pagina <= Paginas().FranjasColumnas; ++pagina) {
    const QString texto = TextoPagina(pdf_, pagina);
    EXPECT_TRUE(texto.contains(QStringLiteral("00001")) && texto.contains(QStringLiteral("00005")))
        << pagina << texto.toStdString();
  }
  if (const QByteArray carpeta = qgetenv("VELMARA_CAPTURAS"); !carpeta.isEmpty())
    QFile::copy(pdf_, QString::fromLocal8Bit(carpeta) + QStringLiteral("/tabla_franjas.pdf"));
}

TEST_F(ImprimirTabla, ExcluirTodasNoImprimeNada) {
  Llenar(40, 3);
  Pedir([](PrintGridDlg& d) { d.cmdPreview->click(); },
        [](frmPreview& v) {
          v.mnuExcluir->trigger();
          // No page left: the user is told so, and not asked to confirm a print of nothing.
          GuionUsuario::Limpiar();
          v.mnuImprimir->trigger();
          ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
          EXPECT_EQ(GuionUsuario::UltimoTexto(), kTodasExcluidas);
          v.mnuIncluir->trigger();
          EXPECT_FALSE(v.Pagina(1)->Excluida);
        });
  EXPECT_FALSE(QFile::exists(pdf_));
}

TEST_F(ImprimirTabla, LasDisposicionesDeLaVista) {
  Llenar(150, 12, 2500);  // several bands and several strips
  struct Caso {
    int opcion;  // optModo index
    bool barra;
  };
  for (const Caso caso : {Caso{0, false}, Caso{1, true}, Caso{2, true}}) {
    Pedir([&](PrintGridDlg& d) { d.optModo[caso.opcion]->setChecked(true); d.cmdPreview->click(); },
          [&](frmPreview& v) {
            const EstadoPaginas& e = Paginas();
            ASSERT_GT(e.FranjasColumnas, 1);
            ASSERT_GT(e.BandasFilas, 1);
            EXPECT_EQ(!v.VScroll1->isHidden(), caso.barra);
            if (caso.opcion == 0) {
              EXPECT_EQ(v.windowTitle(), QStringLiteral("Presentación Preliminar [%1 páginas]").arg(e.TotalPaginas));
              EXPECT_TRUE(v.PaginaMostrada(e.TotalPaginas));
            } else if (caso.opcion == 1) {  // bands
              EXPECT_EQ(v.windowTitle(), QStringLiteral("Presentación Preliminar [1-%1/%2]")
                                             .arg(e.FranjasColumnas).arg(e.TotalPaginas));
              EXPECT_TRUE(v.PaginaMostrada(e.FranjasColumnas));
              EXPECT_FALSE(v.PaginaMostrada(e.FranjasColumnas + 1));
              QTest::keyClick(&v, Qt::Key_PageDown);
              EXPECT_EQ(v.PaginaVisible(), e.FranjasColumnas + 1);
              v.VScroll1->setValue(2);  // not the start of a band
              EXPECT_TRUE(v.PaginaMostrada(2));
              EXPECT_TRUE(v.PaginaMostrada(e.FranjasColumnas + 1));
              EXPECT_FALSE(v.PaginaMostrada(1));
            } else {
              QTest::keyClick(&v, Qt::Key_End);
              EXPECT_EQ(v.PaginaVisible(), e.TotalPaginas);
              EXPECT_EQ(v.windowTitle(),
                        QStringLiteral("Presentación Preliminar [%1/%1]").arg(e.TotalPaginas));
              QTest::keyClick(&v, Qt::Key_Home);
              EXPECT_EQ(v.PaginaVisible(), 1);
            }
          });
  }
}

TEST_F(ImprimirTabla, UnaPaginaSinBarraYBandasDeUnaFranjaSonPaginaPorPagina) {
  Llenar(5, 3);
  Pedir([](PrintGridDlg& d) { d.optModo[1]->setChecked(true); d.cmdPreview->click(); },
        [](frmPreview& v) {
          EXPECT_EQ(v.Modalidad(), 1);
          EXPECT_TRUE(v.VScroll1->isHidden());
          QTest::keyClick(&v, Qt::Key_PageDown);
          EXPECT_EQ(v.PaginaVisible(), 1);
        });
}

// Draws page p of the current job on an image of the page at 96 dpi.
QImage Imagen(int pagina) {
  const MetricasPagina& m = Paginas().Metricas;
  QImage img(int(m.AnchoPagina / 15), int(m.AltoPagina / 15), QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.scale(1 / 15.0, 1 / 15.0);
  SuperficiePagina s;
  s.Impresora = false;
  DibujarPagina(p, pagina, s);
  return img;
}

// Shading fills whole cells; the few grey pixels of smoothed text do not count.
bool HayGris(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) == qRgb(192, 192, 192)) ++n;
  return n > 500;
}

TEST_F(ImprimirTabla, SinLineasNoHaySombreado) {
  Llenar(20, 3);
  for (const bool lineas : {true, false}) {
    Pedir([&](PrintGridDlg& d) {
      d.chkLineas->setChecked(lineas);
      EXPECT_EQ(d.chkSombra->isEnabled(), lineas);
      d.chkSombra->setChecked(true);
      ASSERT_TRUE(d.AplicarOpcionesImpresion());
    });
    EXPECT_EQ(HayGris(Imagen(1)), lineas);
  }
}

TEST_F(ImprimirTabla, TitulosYLogoSoloEnLaPrimeraFranja) {
  Llenar(10, 12, 2500);
  QImage logo(40, 20, QImage::Format_RGB32);
  logo.fill(QColor(200, 0, 0));
  const QString rutaLogo = Datos() + QStringLiteral("logo.png");
  ASSERT_TRUE(logo.save(rutaLogo));
  Config().ArchivoLogotipo = rutaLogo;
  Config().TamanoHorizontalLogotipo = 2;
  Config().TamanoVerticalLogotipo = 1;
  Config().UbicacionLogotipo = 0;
  Pedir([this](PrintGridDlg& d) {
    GuionUsuario::Responder(RespSi);
    GuionUsuario::ResponderTexto(pdf_);  // the PDF file, the last one proposed
    d.cmdImprimir->click();
  });
  ASSERT_GE(Paginas().FranjasColumnas, 2);
  EXPECT_TRUE(TextoPagina(pdf_, 1).contains(QStringLiteral("INVENTARIO DE PRUEBA")));
  EXPECT_FALSE(TextoPagina(pdf_, 2).contains(QStringLiteral("INVENTARIO DE PRUEBA")));
  auto rojo = [](const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (QColor(img.pixel(x, y)).red() > 150 && QColor(img.pixel(x, y)).green() < 60) return true;
    return false;
  };
  EXPECT_TRUE(rojo(Imagen(1)));
  EXPECT_FALSE(rojo(Imagen(2)));
}

TEST_F(ImprimirTabla, UnLogoQueNoEsImagenSeAvisaYSeQuita) {
  Llenar(3, 2);
  const QString rutaLogo = Datos() + QStringLiteral("logo.bmp");
  ASSERT_TRUE(prueba::EscribirBytes(rutaLogo, "no es una imagen"));
  Config().ArchivoLogotipo = rutaLogo;
  Pedir([](PrintGridDlg&) {});
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Ocurrió un error al cargar la imagen del Logotipo")));
  EXPECT_TRUE(ConfigImpresionActual().ArchivoLogo.isEmpty());
}

TEST_F(ImprimirTabla, CajasDeAmpliacionYMargenes) {
  struct Zoom {
    const char* texto;
    double factor;
    bool valido;
  };
  for (const Zoom z : {Zoom{"10", 1, false}, Zoom{"abc", 1, false}, Zoom{"", 1, false}, Zoom{"150", 1.5, true},
                       Zoom{"10.5", 0.105, true}}) {
    bool valido = true;
    EXPECT_DOUBLE_EQ(AmpliacionDeTexto(QString::fromLatin1(z.texto), &valido), z.factor) << z.texto;
    EXPECT_EQ(valido, z.valido) << z.texto;
  }
  struct Margen {
    const char* texto;
    double cm;
  };
  for (const Margen m : {Margen{"3/2", 1.5}, Margen{"150%", 1.5}, Margen{"%", 0}, Margen{"2", 2}, Margen{"3/0", 0},
                         Margen{"x", 0}}) {
    EXPECT_DOUBLE_EQ(MargenDeTexto(QString::fromLatin1(m.texto)), m.cm) << m.texto;
  }
  // In the dialog a bad zoom comes back as 100.
  Llenar(3, 2);
  Pedir([](PrintGridDlg& d) {
    d.txtAmplia[0]->setText(QStringLiteral("10"));
    d.txtAmplia[1]->setText(QStringLiteral("texto"));
    d.AplicarOpcionesImpresion();
    EXPECT_EQ(d.txtAmplia[0]->text(), QStringLiteral("100"));
    EXPECT_EQ(d.txtAmplia[1]->text(), QStringLiteral("100"));
  });
}

TEST_F(ImprimirTabla, MargenesDelDialogoYTeclasQueAcepta) {
  ConfigImpresionActual().MargenIzquierdo = 2;
  frmMargens d;
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Márgenes de Impresión"));
  EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("2"));
  d.Text1[0]->clear();
  QTest::keyClicks(d.Text1[0], QStringLiteral("1a/%.5"));
  EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("1.5"));  // "/" and "%" can only be pasted
  d.Text1[1]->setText(QStringLiteral("3/2"));
  d.Text1[2]->setText(QStringLiteral("150%"));
  d.Text1[3]->setText(QStringLiteral("%"));
  d.cmdAceptar->click();
  const ConfigImpresion& ci = ConfigImpresionActual();
  EXPECT_DOUBLE_EQ(ci.MargenIzquierdo, 1.5);
  EXPECT_DOUBLE_EQ(ci.MargenDerecho, 1.5);
  EXPECT_DOUBLE_EQ(ci.MargenSuperior, 1.5);
  EXPECT_DOUBLE_EQ(ci.MargenInferior, 0);
}

// A margin with which no column or no row of the table fits the page, or one below 0, is
// refused as "Márgenes de Impresión" is accepted, naming the box and the largest value that
// fits; an enlargement with which none fits is refused as the preview is asked for. The
// pages stay those of the margins and enlargement as they were. Before, a left margin of
// 1234567890123 cm and a right one of -5 were taken and the preview showed 14 pages, the
// first blank; an enlargement of 1234567890123 % gave 14 pages of headings without rows.
TEST_F(ImprimirTabla, MargenYAmpliacionConLosQueNadaCabeSeRechazan) {
  Llenar(120, 4);
  ConfigImpresionActual().MargenIzquierdo = ConfigImpresionActual().MargenDerecho = 2;
  ConfigImpresionActual().MargenSuperior = ConfigImpresionActual().MargenInferior = 2;
  int paginas = 0;
  Pedir([&](PrintGridDlg& d) {
    d.chkAjusteH->setChecked(false);
    ASSERT_TRUE(d.AplicarOpcionesImpresion());
    paginas = Paginas().TotalPaginas;
    ASSERT_GT(paginas, 1);
    struct Caso {
      int caja;
      const char* texto;
      const char* rotulo;
      const char* sinLugar;
    };
    for (const Caso c : {Caso{0, "1234567890123", "Izquierda", "columna"}, Caso{1, "-5", "Derecha", nullptr},
                         Caso{2, "99999", "Superior", "fila"}, Caso{3, "1234567890123", "Inferior", "fila"}}) {
      SCOPED_TRACE(c.rotulo);
      frmMargens m(&d);
      m.Text1[c.caja]->setText(QString::fromLatin1(c.texto));
      std::array<double, 4> valores;
      for (int i = 0; i < 4; ++i) valores[size_t(i)] = MargenDeTexto(m.Text1[i]->text());
      const double mayor = MayorMargenQueCabe(c.caja, valores);
      ASSERT_GT(mayor, 2);
      GuionUsuario::Limpiar();
      m.cmdAceptar->click();
      EXPECT_NE(m.result(), QDialog::Accepted);
      ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
      const QString aviso = GuionUsuario::UltimoTexto();
      EXPECT_TRUE(aviso.startsWith(QStringLiteral("El valor %1 no es válido en [%2]").arg(QLatin1String(c.texto),
                                                                                           QLatin1String(c.rotulo))))
          << aviso.toStdString();
      if (c.sinLugar) {
        EXPECT_TRUE(aviso.contains(QLatin1String(c.sinLugar))) << aviso.toStdString();
        EXPECT_TRUE(aviso.endsWith(QStringLiteral("El mayor valor que cabe es %1.").arg(TextoMedida(mayor))))
            << aviso.toStdString();
      }
      EXPECT_DOUBLE_EQ(ConfigImpresionActual().MargenIzquierdo, 2);
      EXPECT_DOUBLE_EQ(ConfigImpresionActual().MargenDerecho, 2);
      EXPECT_DOUBLE_EQ(ConfigImpresionActual().MargenSuperior, 2);
      EXPECT_DOUBLE_EQ(ConfigImpresionActual().MargenInferior, 2);
      // The largest value that fits is taken.
      m.Text1[c.caja]->setText(TextoMedida(mayor));
      GuionUsuario::Limpiar();
      m.cmdAceptar->click();
      EXPECT_EQ(m.result(), QDialog::Accepted);
      EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
      ConfigImpresionActual().MargenIzquierdo = ConfigImpresionActual().MargenDerecho = 2;
      ConfigImpresionActual().MargenSuperior = ConfigImpresionActual().MargenInferior = 2;
    }
    for (int eje : {0, 1}) {
      SCOPED_TRACE(eje);
      const double mayor = MayorAmpliacionQueCabe(eje);
      d.txtAmplia[eje]->setText(QStringLiteral("1234567890123"));
      GuionUsuario::Limpiar();
      EXPECT_FALSE(d.AplicarOpcionesImpresion());
      ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
      EXPECT_EQ(GuionUsuario::UltimoTexto(),
                QStringLiteral("El valor 1234567890123 no es válido en [%1]: con él no cabe en la hoja ninguna %2 de la "
                               "tabla.\nEl mayor valor que cabe es %3.")
                    .arg(eje == 0 ? QStringLiteral("Ampliación (%) Hztl.") : QStringLiteral("Ampliación (%) Vrtcl."),
                         eje == 0 ? QStringLiteral("columna") : QStringLiteral("fila"), TextoMedida(mayor)));
      d.txtAmplia[eje]->setText(QStringLiteral("100"));
    }
    GuionUsuario::Limpiar();
    ASSERT_TRUE(d.AplicarOpcionesImpresion());
    EXPECT_EQ(Paginas().TotalPaginas, paginas);
  });
}

TEST_F(ImprimirTabla, AjusteHorizontalHaceCaberTodasLasColumnas) {
  Llenar(10, 12, 2500);
  Pedir([](PrintGridDlg& d) {
    d.chkAjusteH->setChecked(true);
    EXPECT_FALSE(d.txtAmplia[0]->isEnabled());
    ASSERT_TRUE(d.AplicarOpcionesImpresion());
    EXPECT_EQ(Paginas().FranjasColumnas, 1);
    EXPECT_LT(Paginas().Metricas.AmpliacionHorizontal, 1);
    EXPECT_DOUBLE_EQ(ConfigImpresionActual().AmpliacionHorizontal, 1);  // the box keeps its value
  });
  // A narrow table keeps 100 %.
  Llenar(10, 2);
  Pedir([](PrintGridDlg& d) {
    d.chkAjusteH->setChecked(true);
    ASSERT_TRUE(d.AplicarOpcionesImpresion());
    EXPECT_DOUBLE_EQ(Paginas().Metricas.AmpliacionHorizontal, 1);
  });
}

TEST_F(ImprimirTabla, SeleccionYBloque) {
  Llenar(30, 4);
  int f1, c1, f2, c2;
  g_.Seleccionar(5, 2, 5, 2);  // a single cell: the whole table
  BloqueDeSeleccion(g_, &f1, &c1, &f2, &c2);
  EXPECT_EQ(std::vector<int>({f1, c1, f2, c2}), std::vector<int>({0, 0, 30, 3}));
  g_.Seleccionar(5, 2, 9, 2);  // one column: every column of those rows
  BloqueDeSeleccion(g_, &f1, &c1, &f2, &c2);
  EXPECT_EQ(std::vector<int>({f1, c1, f2, c2}), std::vector<int>({5, 0, 9, 3}));
  Pedir([](PrintGridDlg& d) {
    EXPECT_TRUE(d.optSeleccion[1]->isChecked());
    ASSERT_TRUE(d.AplicarOpcionesImpresion());
    EXPECT_EQ(ConfigImpresionActual().FilaInicial, 5);
    EXPECT_EQ(ConfigImpresionActual().FilaFinal, 9);
  });
  g_.Seleccionar(5, 2, 5, 2);
  Pedir([](PrintGridDlg& d) {
    EXPECT_TRUE(d.optSeleccion[0]->isChecked());
    EXPECT_FALSE(d.optSeleccion[1]->isEnabled());
  });
}

TEST_F(ImprimirTabla, ExportaLaTablaYRecuerdaElNombreConSuCaso) {
  Llenar(5, 3);
  ConfigImpresionActual().ColumnasTexto = {0, 1, 0, 0, 0, 0};
  velmara::Programa().ExportacionDirecta = -1;  // the direct way
  const QString elegido = Datos() + QStringLiteral("Resumen Obra.xlsx");
  GuionUsuario::ResponderTexto(elegido);
  Pedir([](PrintGridDlg& d) { d.cmdExporta->click(); });
  ASSERT_GE(GuionUsuario::Mostrados().size(), 1u);
  // Proposed where the PDF files are (the user's data folder), never among the program's
  // own files, under the report's name.
  const QString carpetaPdf = CarpetaDeRuta(ArchivoPdfPropuesto());
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto,
            QStringLiteral("Exportar archivo|") + carpetaPdf + u'|' + carpetaPdf + QStringLiteral("INVENTA"));
  EXPECT_FALSE(carpetaPdf.startsWith(Programa()));
  // The workbook holds the grid, the code column as text with its leading zeros.
  std::vector<HojaLeida> hojas;
  QString error;
  ASSERT_TRUE(LeerLibroHoja(elegido, &hojas, &error)) << error.toStdString();
  const HojaLeida& h = hojas.at(0);
  bool ceros = false, dato = false;
  for (const auto& [pos, celda] : h.celdas) {
    if (celda.texto == QStringLiteral("00003") && !celda.esNumero) ceros = true;
    if (celda.texto == QStringLiteral("Dato 3-2")) dato = true;
  }
  EXPECT_TRUE(ceros);
  EXPECT_TRUE(dato);
  // The next report proposes the same file, as the user wrote it.
  GuionUsuario::Limpiar();
  GuionUsuario::ResponderTexto(QString(), false);
  Pedir([](PrintGridDlg& d) { d.cmdExporta->click(); });
  EXPECT_TRUE(GuionUsuario::Mostrados()[0].texto.endsWith(Datos() + QStringLiteral("Resumen Obra")));
  // An exporter installed in its place gets the file and the way.
  QString exportado;
  bool directa = false;
  FijarExportadorCuadricula([&](const QString& archivo, bool d) {
    exportado = archivo;
    directa = d;
  });
  FijarExportacionDirectaTabla([] { return false; });
  GuionUsuario::Limpiar();
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("otro"));
  Pedir([](PrintGridDlg& d) { d.cmdExporta->click(); });
  EXPECT_EQ(exportado, Datos() + QStringLiteral("otro.xlsx"));
  EXPECT_FALSE(directa);
  FijarExportadorCuadricula(nullptr);
  FijarExportacionDirectaTabla(nullptr);
  // A folder that does not exist is told and nothing is written.
  GuionUsuario::Limpiar();
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("no/existe/libro.xlsx"));
  Pedir([](PrintGridDlg& d) { d.cmdExporta->click(); });
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("La carpeta indicada no existe")));
  EXPECT_FALSE(QFile::exists(Datos() + QStringLiteral("no/existe/libro.xlsx")));
}

// The report windows' print reaches the dialog; the editors' list printing once the
// program plugs it in.
TEST_F(ImprimirTabla, LasVentanasDeInformesImprimenPorElDialogo) {
  Llenar(5, 3);
  RegistrarImpresionTablas();
  ASSERT_TRUE(EnganchesListado().MostrarDialogoImpresion);
  bool mostrado = false;
  FijarGuionDialogos([&](QDialog& d) {
    mostrado = dynamic_cast<PrintGridDlg*>(&d) != nullptr;
    d.reject();
  });
  ImprimirCuadriculaInforme(Programa() + QStringLiteral("RESUCAPI.TXT"), g_, 12, nullptr);
  EXPECT_TRUE(mostrado);
  EXPECT_TRUE(QFile::exists(Programa() + QStringLiteral("LST012.CFG")));
  QuitarImpresionTablas();
  EXPECT_FALSE(EnganchesListado().MostrarDialogoImpresion);
}

TEST_F(ImprimirTabla, SeleccionConCabecerasRepetidasYTitulosSoloEnLaPrimeraBanda) {
  Llenar(150, 3);
  g_.Seleccionar(5, 0, 120, 0);
  Pedir([this](PrintGridDlg& d) {
    EXPECT_TRUE(d.optSeleccion[1]->isChecked());
    d.chkCabeceras->setChecked(true);
    GuionUsuario::Responder(RespSi);
    GuionUsuario::ResponderTexto(pdf_);  // the PDF file, the last one proposed
    d.cmdImprimir->click();
  });
  ASSERT_GE(PaginasPdf(pdf_), 2);
  const QString p1 = TextoPagina(pdf_, 1), p2 = TextoPagina(pdf_, 2);
  // The header row above the selected rows, on every band.
  EXPECT_TRUE(p1.contains(QStringLiteral("Columna 1")));
  EXPECT_TRUE(p1.contains(QStringLiteral("Dato 5-1")));
  EXPECT_FALSE(p1.contains(QStringLiteral("Dato 4-1")));
  EXPECT_TRUE(p2.contains(QStringLiteral("Columna 1")));
  EXPECT_FALSE(p2.contains(QStringLiteral("INVENTARIO DE PRUEBA")));
  const QString ultima = TextoPagina(pdf_, PaginasPdf(pdf_));
  EXPECT_TRUE(ultima.contains(QStringLiteral("Dato 120-1")));
  EXPECT_FALSE(ultima.contains(QStringLiteral("Dato 121-1")));
}

TEST_F(ImprimirTabla, ProgresoDeImpresion) {
  EXPECT_EQ(TextoProgresoPagina(3, 12, 25), QStringLiteral("Pag 3/12 (25%)"));
}

}  // namespace
}  // namespace velmara
