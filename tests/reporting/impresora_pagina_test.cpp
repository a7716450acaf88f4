#include "reporting/impresora_pagina.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "reporting/config_impresion.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

// A PDF printer stands for a real one: its paper, printable area and offset in twips.
TEST(ImpresoraPaginaTest, MedidasDeUnaImpresoraPdf) {
  QPrinter impresora(QPrinter::HighResolution);
  impresora.setOutputFormat(QPrinter::PdfFormat);
  impresora.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(18, 36, 18, 36), QPageLayout::Point));
  PaginaImpresora d(impresora);
  double x = 0, y = 0;
  d.MargenFisico(x, y);
  EXPECT_NEAR(x, 18 * 20, 1);
  EXPECT_NEAR(y, 36 * 20, 1);
  EXPECT_NEAR(d.AnchoImprimible(), (612 - 36) * 20, 1);
  EXPECT_NEAR(d.AltoImprimible(), (792 - 72) * 20, 1);
  // Text measured in the printer's fonts, in twips: 10-point lines about 240 twips.
  const auto m = d.Medidor({QStringLiteral("Arial"), 10, false, false});
  EXPECT_GT(m->AltoTexto(), 200);
  EXPECT_LT(m->AltoTexto(), 300);
  EXPECT_GT(m->AnchoTexto(QStringLiteral("WWWW")), m->AnchoTexto(QStringLiteral("iiii")));
  // The page measures net the offset off the margins.
  ReiniciarImpresion();
  ReiniciarPaginas();
  FijarDispositivoPagina(&d);
  Impresion().MargenesListado = {0, 1, 1, 1, 1};
  LeerMedidasPagina();
  EXPECT_EQ(Paginas().Metricas.MargenIzquierdo, 567 - 360);
  EXPECT_EQ(Paginas().Metricas.MargenSuperior, 0);
  FijarDispositivoPagina(nullptr);
  ReiniciarImpresion();
  ReiniciarPaginas();
}

}  // namespace
}  // namespace velmara
