// A store and, when asked, a linked budget with a schedule, for the chart tests; and the
// drawing of the current chart into an image.
#pragma once
#include <QImage>
#include <QPainter>

#include "budget/archivos_presupuesto.h"
#include "budget/cronograma.h"
#include "charts/datos_grafico.h"
#include "charts/dibujo_grafico.h"
#include "charts/pintar_grafico.h"
#include "charts/preparar_grafico.h"
#include "platform/aspecto.h"
#include "platform/cp1252.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

namespace velmara::prueba {

class GraficosPrueba : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    ReiniciarGraficos();
    ReiniciarCronograma();
    CabeceraAlmacen().NombreObra = QStringLiteral("OBRA DE PRUEBA");
    CabeceraAlmacen().PropietarioObra = QStringLiteral("PROPIETARIO");
  }

  static std::string Insumo(const std::string& codigo, const std::string& valorSalidas) {
    std::string r = NuevoInsumo(codigo, "001", "0", "0");
    FijarCampo(r, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::ValorSalidas), valorSalidas);
    return r;
  }
  static std::string Centro(const std::string& codigo, const std::string& ejecutado, const std::string& item = "") {
    std::string r = NuevoCentro(codigo);
    FijarCampo(r, Diseno(TipoRegistro::Centro).Campo(RegCentro::ValorEjecutado), ejecutado);
    FijarCampo(r, Diseno(TipoRegistro::Centro).Campo(RegCentro::Vinculo), item);
    return r;
  }

  // A linked budget whose items I1.. point at activities A1.. (one each; or item k at the
  // k-th code of `actividadesItems`), a schedule of `dias` days from 2024-01-01 (a Monday),
  // `porPeriodo` days each.
  void Presupuesto(const std::vector<ActividadPrueba>& actividades, int dias, int porPeriodo,
                   std::vector<std::string> actividadesItems = {}) {
    PresupuestoPrueba p(Datos() + QStringLiteral("PRESU"));
    if (actividadesItems.empty())
      for (const ActividadPrueba& a : actividades) actividadesItems.push_back(a.codigo);
    int i = 0;
    for (const std::string& a : actividadesItems) {
      ++i;
      AnalisisPrueba item{"I" + std::to_string(i), "1", "ITEM " + std::to_string(i), "UN", "1", "", a, "100", "0", {}};
      p.items.push_back(item);
    }
    p.actividades = actividades;
    p.cronograma = {std::to_string(dias), "", std::to_string(porPeriodo), "10", "1.6", "20240101",
                    "1", "2", "3", "4", "5", "6", "7", "20240110"};
    ASSERT_TRUE(p.Escribir());
    CabeceraAlmacen().PresupuestoAsociado = p.Base();
    AsignarArchivosPresupuesto(p.Base());
    Cronograma().FechaInicioAvance = "20240101";
    Cronograma().FechaCorteAvance = "20240110";
  }

  // The chart of the current kind and style for a box of that size.
  static GraficoCalculado Calcular(double ancho = 900, double alto = 600) {
    const DescripcionDibujo dd = DescripcionGrafico(ancho, alto);
    return CalcularGrafico(dd, MedidorGrafico(1));
  }
  static QImage Imagen(const GraficoCalculado& g) {
    QImage img(int(g.ancho), int(g.alto), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    DibujarGrafico(p, QRectF(0, 0, g.ancho, g.alto), g);
    return img;
  }
  static int Pixel(const QImage& img, QPointF q) { return ValorDesdeColor(img.pixelColor(q.toPoint())); }
  static int Paleta(int i) { return PaletaGraficoFija()[size_t(i)]; }
  // Data straight into the chart, as a preparation leaves it.
  static void Datos1(const std::vector<double>& valores, int tipo, int estilo) {
    EstadoGraficos& g = EstadoGrafico();
    g.TipoGrafico = tipo;
    g.Opciones.EstiloGrafico = estilo;
    g.Datos = DatosGrafico{};
    g.Datos.NumeroCategorias = int(valores.size());
    for (size_t i = 0; i < valores.size(); ++i) {
      g.Datos.EtiquetasGrafico[i + 1] = QStringLiteral("C%1").arg(i + 1);
      g.Datos.Valor(int(i + 1), 1) = valores[i];
    }
  }
};

}  // namespace velmara::prueba
