// Each date window drawn whole, for a look at it: with VELMARA_CAPTURAS naming a folder
// the pictures are written there as PNG files.
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QPrinter>

#include "editor/dibujo_calendario.h"
#include "editor/dialogo_fecha.h"
#include "editor/dialogo_periodo.h"
#include "editor/fechas_cronograma.h"
#include "editor/ventana_calendario.h"
#include "kernel/fechas.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

// Builds each date window with fixed dates, shows it and renders it to a pixmap, so a plain run
// still checks that every window constructs and paints. The PNG files, the printed month and the
// screen picture are produced only when VELMARA_CAPTURAS is set. The windows are locals of the one
// test and stay open until it ends.
class VistaFechas : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    ReiniciarFestivos();
    ReiniciarServiciosFechas();
  }
  void Capturar(QWidget& w, const QString& nombre) {
    w.show();
    // grab() renders the widget itself rather than reading the screen, so windows lying on top of
    // each other do not spoil the picture.
    const QPixmap p = w.grab();
    EXPECT_FALSE(p.isNull()) << nombre.toStdString();
    EXPECT_GT(p.width(), 50);
    const QString carpeta = qEnvironmentVariable("VELMARA_CAPTURAS");
    if (!carpeta.isEmpty()) {
      QDir().mkpath(carpeta);
      EXPECT_TRUE(p.save(carpeta + u'/' + nombre + QStringLiteral(".png")));
    }
  }
};

TEST_F(VistaFechas, VentanasDeFechas) {
  // Written before the first calendar is built; its one date, 17 August 2026, falls in the month
  // that the three calendars and the printed page show.
  ASSERT_TRUE(prueba::EscribirBytes(Programa() + QStringLiteral("FIESTAS.DAT"), "20260817\r\n"));
  PeticionFechaReg p;
  p.Fecha = QStringLiteral("20260819");
  frmFecha normal(p);
  Capturar(normal, QStringLiteral("calendario"));
  p.Compacto = -1;
  p.Fuente = ServiciosFechas().FuenteSerif;
  p.Tamano = 7;
  p.Fecha = QStringLiteral("20260817");
  frmFecha compacto(p);
  Capturar(compacto, QStringLiteral("calendario_compacto"));
  PeticionFechaReg g;
  g.Fecha = QStringLiteral("20260819");
  g.Tamano = 14;
  g.Negrita = true;
  frmFecha grande(g);
  Capturar(grande, QStringLiteral("calendario_grande"));

  fechaDlg f(QStringLiteral("20260315"));
  Capturar(f, QStringLiteral("fecha_proceso"));
  PeriodoDlg per(QStringLiteral("20260101-20260131"), true);
  Capturar(per, QStringLiteral("periodo"));
  FechasCrono c({QStringLiteral("20250101"), QStringLiteral("20251231")}, QStringLiteral("20250630"));
  Capturar(c, QStringLiteral("cronograma"));
  // The open case: neither an end date nor a cut-off date.
  FechasCrono sin({QStringLiteral("20250101"), QString()}, QString());
  Capturar(sin, QStringLiteral("cronograma_sin_corte"));

  const QString carpeta = qEnvironmentVariable("VELMARA_CAPTURAS");
  // The folder already exists here because Capturar created it for the earlier pictures.
  if (!carpeta.isEmpty()) {
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(carpeta + QStringLiteral("/calendario.pdf"));
    EXPECT_TRUE(DibujarCalendario(2026, 8, &impresora));
    // The same page as a picture: A4 at 60 dots per inch.
    QImage hoja(496, 702, QImage::Format_RGB32);
    // 60 dots per inch / 0.0254 m = 2362 dots per metre. Set before the painter opens, since a
    // painter takes its font scale from the device.
    hoja.setDotsPerMeterX(2362);
    hoja.setDotsPerMeterY(2362);
    // A new QImage holds uninitialised pixels.
    hoja.fill(Qt::white);
    QPainter p(&hoja);
    DibujarPaginaCalendario(p, 2026, 8);
    p.end();
    EXPECT_TRUE(hoja.save(carpeta + QStringLiteral("/calendario_impreso.png")));

    // The calendar beside the ">>" of the process-date dialog, and one asked near the
    // screen's corner, as the screen shows them (run with "-platform xcb" under Xvfb).
    fechaDlg junto(QStringLiteral("20260315"));
    junto.show();
    // Lets the dialog be laid out and placed before its button's position is read.
    QCoreApplication::processEvents();
    PeticionFechaReg pj = PeticionJuntoBoton(&junto, junto.BotonCalendario(), QStringLiteral("20260315"));
    frmFecha emergente(pj);
    emergente.show();
    PeticionFechaReg pe;
    pe.Fecha = QStringLiteral("20261231");
    // 5000 pixels, given in twips, lies beyond the right and bottom edges of an ordinary screen.
    pe.Izquierda = 5000 * TwipsPorPixel;
    pe.Arriba = 5000 * TwipsPorPixel;
    frmFecha esquina(pe);
    esquina.show();
    // Showing and painting arrive as successive events, so one pass may not be enough.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    // Window 0 is the whole screen. The save is not asserted, so a platform that cannot grab the
    // screen does not fail the test.
    if (QScreen* pantalla = QGuiApplication::primaryScreen())
      pantalla->grabWindow(0).save(carpeta + QStringLiteral("/pantalla.png"));
  }
}

}  // namespace
}  // namespace velmara
