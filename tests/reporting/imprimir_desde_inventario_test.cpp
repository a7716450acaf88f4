// From the inventory window as a user goes: its print command opens "Imprimir Tabla", the
// preview shows the report's pages, printing writes them to the PDF file chosen in the
// printer set-up, and "E&xportar" writes a workbook with the same cells.
#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

#include "kernel/fechas.h"
#include "platform/impresora.h"
#include "platform/libro_hoja.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/imprimir_tabla.h"
#include "reporting/paginas.h"
#include "reporting/vista_preliminar.h"
#include "reports/ventana_inventario.h"
#include "tests/reports/inventario_prueba.h"

namespace velmara::prueba {
namespace {

class ImprimirInventario : public InventarioPrueba {
 protected:
  void SetUp() override {
    InventarioPrueba::SetUp();
    std::vector<FilaInventario> filas;
    for (int i = 1; i <= 90; ++i) {
      const std::string n = std::to_string(i);
      filas.push_back({"C" + n, "CEMENTO TIPO " + n, "MAT", "10", "4", "6", "1000"});
    }
    Almacen(filas);
    CabeceraAlmacen().FechaCorteInventario = QString::fromStdString(FechaHoy());
    RegistrarImpresionTablas();
  }
  void TearDown() override {
    FijarGuionDialogos(nullptr);
    QuitarImpresionTablas();
    InventarioPrueba::TearDown();
  }
};

TEST_F(ImprimirInventario, VistaPreviaImpresionEnPdfYHojaDeCalculo) {
  const QString pdf = Datos() + QStringLiteral("inventario.pdf");
  GuionUsuario::ResponderTexto(pdf);  // the printer set-up: a PDF file
  ASSERT_TRUE(ConfigurarImpresora(nullptr));
  const QString libro = Datos() + QStringLiteral("inventario.xlsx");
  GuionUsuario::ResponderTexto(libro);  // "Exportar archivo"
  GuionUsuario::Responder(RespSi, QStringLiteral("En realidad desea imprimir la tabla?"));
  // Printing asks for the file, proposing the report's name in the set-up's folder.
  GuionUsuario::ResponderTexto(pdf, true, Datos() + QStringLiteral("INVENTARIO DE ALMACEN"));
  int paginasVistas = 0;
  FijarGuionDialogos([&](QDialog& d) {
    if (auto* p = dynamic_cast<PrintGridDlg*>(&d)) {
      p->cmdPreview->click();
      p->cmdExporta->click();
      p->cmdImprimir->click();
    } else if (auto* v = dynamic_cast<frmPreview*>(&d)) {
      paginasVistas = Paginas().TotalPaginas;
      EXPECT_TRUE(v->PaginaMostrada(1));
    }
    if (d.result() != QDialog::Accepted) d.reject();
  });
  Inventario v;
  v.CargarInventario();
  v.ImprimirInforme();
  EXPECT_GE(paginasVistas, 2);
  // The printed pages: the report's title, its rows, every page numbered.
  QProcess texto;
  texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  texto.waitForFinished(60000);
  const QString impreso = QString::fromUtf8(texto.readAllStandardOutput());
  EXPECT_TRUE(impreso.contains(QStringLiteral("INVENTARIO"))) << impreso.left(400).toStdString();
  EXPECT_TRUE(impreso.contains(QStringLiteral("CEMENTO TIPO 90")));
  EXPECT_EQ(impreso.count(QLatin1Char('\f')), paginasVistas);
  // The workbook holds the same rows.
  std::vector<HojaLeida> hojas;
  QString error;
  ASSERT_TRUE(LeerLibroHoja(libro, &hojas, &error)) << error.toStdString();
  bool fila90 = false;
  for (const auto& [pos, celda] : hojas.at(0).celdas)
    if (celda.texto.contains(QStringLiteral("CEMENTO TIPO 90"))) fila90 = true;
  EXPECT_TRUE(fila90);
  // The listing's margins were kept in its settings file.
  EXPECT_TRUE(QFile::exists(Programa() + QStringLiteral("LST%1.CFG").arg(v.NumeroListado(), 3, 10, QLatin1Char('0'))));
}

}  // namespace
}  // namespace velmara::prueba
