// The printed month: one page to a PDF file, rows taller when fewer weeks are used, and
// Ctrl+P in the calendar asking first and then letting the user choose the output.
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>

#include "editor/dibujo_calendario.h"
#include "editor/ventana_calendario.h"
#include "kernel/fechas.h"
#include "platform/confirmar_impresion.h"
#include "platform/impresora.h"
#include "platform/mensajes.h"
#include <QLabel>
#include <QPushButton>
#include "platform/ventanas.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class ImpresionCalendario : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    ReiniciarFestivos();
    ReiniciarServiciosFechas();
  }
};

int PaginasPdf(const QString& ruta) {
  const QByteArray b = QByteArray::fromStdString(prueba::LeerBytes(ruta));
  if (!b.startsWith("%PDF")) return -1;
  return int(QString::fromLatin1(b).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

bool APdf(QPrinter& p, const QString& ruta) {
  p.setOutputFormat(QPrinter::PdfFormat);
  p.setOutputFileName(ruta);
  return true;
}

TEST_F(ImpresionCalendario, UnaPaginaYFilasMasAltasConMenosSemanas) {
  struct Caso {
    int anio, mes, semanas;
  };
  const Caso casos[] = {{2015, 2, 4}, {2026, 4, 5}, {2026, 8, 6}};
  double alturaAnterior = 1e18;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mes);
    QPrinter impresora(QPrinter::HighResolution);
    const QString ruta = Datos() + QStringLiteral("mes%1.pdf").arg(c.mes);
    APdf(impresora, ruta);
    PaginaCalendario pg;
    ASSERT_TRUE(DibujarCalendario(c.anio, c.mes, &impresora, &pg));
    EXPECT_EQ(PaginasPdf(ruta), 1);
    EXPECT_EQ(pg.Semanas, c.semanas);
    EXPECT_LT(pg.AltoFila, alturaAnterior);
    alturaAnterior = pg.AltoFila;
    // Margins: 1.5 cm left, right and top, 4 cm at the bottom; seven equal columns.
    const double cm = impresora.logicalDpiX() / 2.54;
    EXPECT_NEAR(pg.Izquierda, 1.5 * cm, 1);
    EXPECT_NEAR(pg.Arriba, 1.5 * cm, 1);
    EXPECT_NEAR(pg.Ancho, impresora.width() - 3 * cm, 1);
    EXPECT_NEAR(pg.Alto, impresora.height() - 5.5 * cm, 1);
    EXPECT_NEAR(pg.AnchoColumna * 7, pg.Ancho, 0.01);
    EXPECT_NEAR(pg.AltoFila * pg.Semanas + 2 * pg.AltoDigito, pg.Alto, 0.01);
  }
}

TEST_F(ImpresionCalendario, UnArchivoQueNoSePuedeEscribirNoSeDaPorImpreso) {
  QPrinter impresora(QPrinter::HighResolution);
  APdf(impresora, Datos() + QStringLiteral("no/existe/mes.pdf"));
  EXPECT_FALSE(DibujarCalendario(2026, 8, &impresora));
}

PeticionFechaReg Peticion(const char* fecha) {
  PeticionFechaReg p;
  p.Fecha = QString::fromLatin1(fecha);
  p.Fuente = QStringLiteral("DejaVu Sans");
  return p;
}

// The confirmation as the user answers it: no preview offered; accepted or cancelled.
void Confirmar(bool aceptar, bool* preguntado = nullptr) {
  FijarGuionDialogos([=](QDialog& d) {
    auto& m = dynamic_cast<PrnMsg&>(d);
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Imprimir Calendario"));
    EXPECT_EQ(m.lblMsg->text(), QStringLiteral("Desea imprimir el Calendario?"));
    EXPECT_TRUE(m.cmdPreview->isHidden());
    if (preguntado) *preguntado = true;
    if (aceptar) m.cmdAceptar->click();
    else m.cmdCancelar->click();
  });
}

TEST_F(ImpresionCalendario, ControlPPreguntaYImprimeElMesMostrado) {
  const QString ruta = Datos() + QStringLiteral("calendario.pdf");
  FijarSalidaPdf(ruta);
  frmFecha v(Peticion("20260815"));
  v.show();
  bool preguntado = false;
  Confirmar(true, &preguntado);
  GuionUsuario::ResponderTexto(ruta);  // the PDF file, proposed and kept
  QTest::keyClick(&v, Qt::Key_P, Qt::ControlModifier);
  FijarGuionDialogos(nullptr);
  EXPECT_TRUE(preguntado);
  EXPECT_EQ(GuionUsuario::Mostrados().back().clase, QStringLiteral("ArchivoPdf"));
  EXPECT_EQ(PaginasPdf(ruta), 1);
  EXPECT_TRUE(v.isVisible());  // printing leaves the calendar open
  // The program's printer keeps its own page set-up for the next grid print.
  EXPECT_FALSE(ImpresoraSistema().fullPage());
}

TEST_F(ImpresionCalendario, SinConfirmarNoSeImprime) {
  const QString ruta = Datos() + QStringLiteral("calendario.pdf");
  FijarSalidaPdf(ruta);
  Confirmar(false);
  ImprimirCalendario(2026, 8);
  FijarGuionDialogos(nullptr);
  EXPECT_FALSE(QFile::exists(ruta));
  // Cancelling the file question prints nothing either.
  Confirmar(true);
  GuionUsuario::ResponderTexto(QString(), false, ruta);
  ImprimirCalendario(2026, 8);
  FijarGuionDialogos(nullptr);
  EXPECT_FALSE(QFile::exists(ruta));
  // The next confirmation offers the preview again.
  EXPECT_TRUE(ValoresImpresionDocumento().MostrarVistaPrevia);
}

TEST_F(ImpresionCalendario, UnFalloAlImprimirSeAvisa) {
  // The PDF goes into a folder the user cannot write into.
  const QString carpeta = Datos() + QStringLiteral("cerrada/");
  ASSERT_TRUE(QDir().mkpath(carpeta));
  const QString ruta = carpeta + QStringLiteral("mes.pdf");
  FijarSalidaPdf(ruta);
  Confirmar(true);
  GuionUsuario::ResponderTexto(ruta);
  {
    prueba::SinEscritura guardia(Raiz(), carpeta);
    ASSERT_TRUE(guardia.Vale());
    ImprimirCalendario(2026, 8);  // the failure is told in a notice, which takes no answer
  }
  FijarGuionDialogos(nullptr);
  EXPECT_FALSE(QFile::exists(ruta));
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 2u);
  EXPECT_EQ(GuionUsuario::Mostrados()[1].texto, QStringLiteral("No fue posible imprimir el Calendario"));
}

}  // namespace
}  // namespace velmara
