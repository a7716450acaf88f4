// Each style opened in the chart window as the user sees it; with VELMARA_CAPTURAS set
// the window is saved as it paints itself after each one.
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include "charts/ventana_graficos.h"
#include "charts/ventana_opciones_grafico.h"
#include "reporting/ventana_informe.h"
#include "shell/tiras_imagenes.h"
#include "tests/charts/graficos_prueba.h"

namespace velmara::prueba {
namespace {

// Drives the chart window through four chart type and style combinations and checks that each
// leaves a non-empty list of drawing steps. The test writes its records first, then calls Mostrar
// once per combination; each call sets the shared chart state, opens a window, captures it and
// closes it before the next.
class CapturasGraficos : public GraficosPrueba {
 protected:
  void SetUp() override {
    GraficosPrueba::SetUp();
    Config().DirectorioSkin = QStringLiteral("Skin01");
    SembrarImagenesPrograma(QStringLiteral("Skin01"));
  }
  // A negative estilo leaves the current style alone and skips the redraw. A failed ASSERT_NE
  // returns from this method only, so the test body goes on to its next call.
  void Mostrar(int tipo, const QString& nombre, int estilo = -1) {
    EstadoGrafico().TipoGrafico = tipo;
    Graficos* v = MostrarVentanaInforme<Graficos>([](Graficos* w) { w->Cargar(); });
    ASSERT_NE(v, nullptr);
    if (estilo >= 0) {
      EstadoGrafico().Opciones.EstiloGrafico = estilo;
      v->Redibujar();
    }
    QTest::qWait(0);
    QApplication::processEvents();
    EXPECT_FALSE(v->picGrafico()->Grafico().pasos.empty()) << nombre.toStdString();
    Capturar(*v, nombre + QStringLiteral(".png"));
    if (estilo == EstiloPoligono) {
      const GraficoCalculado& g = v->picGrafico()->Grafico();
      // The x position is 2.5 steps of EscalaX past the shifted left edge of the area: with
      // EscalaX at 10, that is 25 further right.
      v->picGrafico()->Lectura(g.IzquierdaArea + g.Desplazamiento + g.EscalaX * 2.5, true);
      QApplication::processEvents();
      Capturar(*v, nombre + QStringLiteral("_lectura.png"));
    }
    if (tipo == 4 && estilo < 0) {
      // Shown with show() rather than run modally, so the code continues. Being on the stack, it
      // is destroyed before its parent window closes.
      GrafiOpciones d(v);
      d.show();
      QApplication::processEvents();
      // The dialog over its window, as the screen shows them.
      if (!qEnvironmentVariableIsEmpty("VELMARA_CAPTURAS")) {
        QPixmap fondo = v->grab();
        QPainter p(&fondo);
        // Centres the dialog: a 300 wide dialog over an 800 wide window starts at x = 250.
        p.drawPixmap((fondo.width() - d.width()) / 2, (fondo.height() - d.height()) / 2, d.grab());
        // Painting must end before the pixmap is saved.
        p.end();
        fondo.save(qEnvironmentVariable("VELMARA_CAPTURAS") + u'/' + nombre + QStringLiteral("_opciones.png"));
      }
    }
    v->close();
    QApplication::processEvents();
  }
};

TEST_F(CapturasGraficos, CadaEstiloEnSuVentana) {
  std::string cen;
  const char* nombres[] = {"CIMENTACION", "ESTRUCTURA", "MAMPOSTERIA", "CUBIERTA", "PISOS", "INSTALACIONES"};
  const char* valores[] = {"5400000", "12800000", "7300000", "2100000", "3900000", "6600000"};
  for (int i = 0; i < 6; ++i) {
    // Only the first two records get a third argument, "I1" and "I2"; the rest pass an empty one.
    std::string r = Centro("C" + std::to_string(i + 1), valores[i], i < 2 ? "I" + std::to_string(i + 1) : "");
    FijarCampo(r, Diseno(TipoRegistro::Centro).Campo(RegCentro::Descripcion), nombres[i]);
    cen += r;
  }
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCentros, cen));
  Mostrar(4, QStringLiteral("graficos_barras"));
  Mostrar(4, QStringLiteral("graficos_torta"), EstiloTorta);
  Presupuesto({{"A1", "PRELIMINARES", "0", "12", "60", "1", "9000000", "1", "8000000"},
               {"A2", "ESTRUCTURA", "5", "20", "20", "1", "20000000", "1", "18000000"}},
              30, 3);
  Mostrar(9, QStringLiteral("graficos_sectores"));
  Mostrar(11, QStringLiteral("graficos_poligono"), EstiloPoligono);
}

}  // namespace
}  // namespace velmara::prueba
