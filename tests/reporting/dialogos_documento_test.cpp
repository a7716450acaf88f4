// The windows of printing single records: the range, the confirmation with copies, logo
// and preview, the preview page in printer centimetres, and the printer set-up.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "platform/confirmar_impresion.h"
#include "platform/entorno_ventanas.h"
#include "platform/impresora.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/dialogos_documento.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

// The tests share process-wide state: the PDF output path, the dialog script that stands in for
// the user, and the values the windows leave behind. Sending the output to a file in the test's
// own data folder gives a printer even on a machine without one.
class DialogosDocumento : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    FijarSalidaPdf(Datos() + QStringLiteral("doc.pdf"));
  }
  void TearDown() override {
    // The script is removed before the base tear-down, since a lambda left in place would outlive
    // the locals it captured by reference.
    FijarGuionDialogos(nullptr);
    EntornoPrueba::TearDown();
  }
};

TEST_F(DialogosDocumento, RangoConLaPalabraDelLlamador) {
  FijarGuionDialogos([](QDialog& d) {
    // The cast to a reference throws if another window opens, so the script also checks which
    // dialog the call shows.
    auto& r = dynamic_cast<frmRangoImprime&>(d);
    EXPECT_EQ(r.windowTitle(), QStringLiteral("Impresión de Contratos"));
    EXPECT_EQ(r.Option1[0]->text(), QStringLiteral("&Este Contrato"));
    EXPECT_EQ(r.Option1[1]->text(), QStringLiteral("Contratos &Marcados"));
    EXPECT_EQ(r.Option1[2]->text(), QStringLiteral("&Todos los Contratos"));
    EXPECT_TRUE(r.Option1[0]->isChecked());
    r.Option1[1]->setChecked(true);
    r.cmdAceptar->click();
  });
  EXPECT_TRUE(PedirRangoImpresion(QStringLiteral("Contrato")));
  // The stored choice counts from 1: Option1[1], the second button, comes back as 2.
  EXPECT_EQ(RangoImpresion().RegistroImpresion, 2);
  // Cancel or the close box count as cancel.
  FijarGuionDialogos([](QDialog& d) { d.close(); });
  EXPECT_FALSE(PedirRangoImpresion(QStringLiteral("Documento")));
  EXPECT_EQ(RangoImpresion().DialogoAceptado, 0);
}

// The range window is as wide as its caption needs, whatever word names the records: the
// desktop shows "Impresión de Documentos" whole.
TEST_F(DialogosDocumento, RangoMuestraSuTituloEntero) {
  for (const char* palabra : {"Documento", "Contrato"}) {
    // The word goes into the shared range values before the window is built, because the
    // constructor takes no argument that could carry it.
    RangoImpresion().NombreDocumentoRango = QString::fromLatin1(palabra);
    frmRangoImprime d;
    d.show();
    EXPECT_GE(d.width(), AnchoParaTitulo(d)) << palabra;
    EXPECT_EQ(d.minimumSize(), d.maximumSize()) << palabra;  // still of fixed size
    d.hide();
  }
}

TEST_F(DialogosDocumento, CopiasDeLaConfirmacion) {
  struct Caso {
    const char* texto;
    int copias;
  };
  // The number at the start of the text counts and is rounded, so "2.6" gives 3 and "4x" gives 4.
  // Text without a number gives 0, the same result as a typed "0".
  for (const Caso c : {Caso{"2.6", 3}, Caso{"0", 0}, Caso{"", 0}, Caso{"abc", 0}, Caso{"4x", 4}, Caso{"1", 1}})
    EXPECT_EQ(CopiasDeTexto(QString::fromLatin1(c.texto)), c.copias) << c.texto;

  // This is a reference to the shared values, so the checks after the dialog read what the
  // confirmation stored there.
  ValoresPrnMsg& v = ValoresImpresionDocumento();
  v.MostrarCopias = v.MostrarLogo = true;
  FijarGuionDialogos([](QDialog& d) {
    auto& m = dynamic_cast<PrnMsg&>(d);
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Imprimir Documentos"));
    EXPECT_EQ(m.lblMsg->text(), QStringLiteral("En realidad desea imprimir los Documentos?"));
    EXPECT_FALSE(m.txtCopias->isHidden());
    EXPECT_EQ(m.txtCopias->text(), QStringLiteral("1"));  // the first proposal
    m.txtCopias->setText(QStringLiteral("abc"));
    m.cmdAceptar->click();  // refused, the window stays
    // Accepted here would mean that the first click had already closed the window with "abc" in
    // the box.
    EXPECT_NE(m.result(), QDialog::Accepted);
    m.txtCopias->setText(QStringLiteral("2.6"));
    m.chkLogo->setChecked(true);
    m.cmdAceptar->click();
  });
  EXPECT_EQ(ConfirmarImpresion(QStringLiteral("En realidad desea imprimir los Documentos?"),
                               QStringLiteral("Imprimir Documentos")),
            -1);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Debe indicar un número válido de copias")));
  EXPECT_EQ(v.NumeroCopias, 3);
  // Yes and no are kept as -1 and 0, in these fields as in the result of ConfirmarImpresion.
  EXPECT_EQ(v.ImprimirLogoDocumento, -1);
  EXPECT_EQ(v.VistaPreviaPedida, 0);
  EXPECT_FALSE(v.MostrarCopias);  // the items offered go back to their defaults

  // The next print proposes the kept copies and logo; preview gives one copy.
  v.MostrarCopias = v.MostrarLogo = true;
  FijarGuionDialogos([](QDialog& d) {
    auto& m = dynamic_cast<PrnMsg&>(d);
    EXPECT_EQ(m.txtCopias->text(), QStringLiteral("3"));
    EXPECT_TRUE(m.chkLogo->isChecked());
    m.cmdPreview->click();
  });
  EXPECT_EQ(ConfirmarImpresion(QStringLiteral("?"), QStringLiteral("Imprimir")), -1);
  EXPECT_EQ(v.NumeroCopias, 1);
  EXPECT_EQ(v.VistaPreviaPedida, -1);
  EXPECT_EQ(v.ImprimirLogoDocumento, -1);

  // The close box is a cancel.
  FijarGuionDialogos([](QDialog& d) { d.close(); });
  EXPECT_EQ(ConfirmarImpresion(QStringLiteral("?"), QStringLiteral("Imprimir")), 0);
}

TEST_F(DialogosDocumento, ConfigurarDesdeLaConfirmacionCambiaLaImpresora) {
  const QString otro = Datos() + QStringLiteral("otro.pdf");
  // The scripted answer packs two choices of the set-up in one text: the output file, then after
  // the bar the orientation, where H comes out as landscape below.
  GuionUsuario::ResponderTexto(otro + QStringLiteral("|H"));
  FijarGuionDialogos([](QDialog& d) {
    auto& m = dynamic_cast<PrnMsg&>(d);
    FijarGuionDialogos(nullptr);  // the set-up takes the scripted answer
    m.cmdConfigurar->click();
    // The confirmation is cancelled after the set-up, yet the checks below find the new file and
    // orientation: a printer change takes effect at once and does not depend on printing.
    m.reject();
  });
  ConfirmarImpresion(QStringLiteral("?"), QStringLiteral("Imprimir"));
  EXPECT_EQ(ImpresoraSistema().outputFileName(), otro);
  EXPECT_EQ(ImpresoraSistema().pageLayout().orientation(), QPageLayout::Landscape);
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].clase, QStringLiteral("Impresora"));
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, QStringLiteral("Configurar Impresora"));
}

TEST_F(DialogosDocumento, ElDialogoDeConfiguracionEligeArchivoPapelYOrientacion) {
  const QString destino = Datos() + QStringLiteral("salida");
  FijarGuionDialogos([&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Configurar Impresora"));
    // The controls are looked up by type, so their order matters: the printer list must come first
    // and the paper list second. A third combo box stops the script at the size check.
    const auto lista = d.findChildren<QComboBox*>();
    ASSERT_EQ(lista.size(), 2);
    QComboBox* impresora = lista[0];
    QComboBox* papel = lista[1];
    // The PDF entry is taken from the end of the list, whatever number of printers the machine
    // adds before it.
    EXPECT_EQ(impresora->itemText(impresora->count() - 1), NombreSalidaPdf());
    impresora->setCurrentIndex(impresora->count() - 1);
    // The path is typed without an extension; the set-up must add ".pdf", as the file name checked
    // below shows.
    d.findChild<QLineEdit*>()->setText(destino);
    papel->setCurrentIndex(papel->findText(QStringLiteral("A4")));
    for (QRadioButton* o : d.findChildren<QRadioButton*>())
      if (o->text() == QStringLiteral("&Horizontal")) o->setChecked(true);
    for (QPushButton* b : d.findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("&Aceptar")) b->click();
  });
  ASSERT_TRUE(ConfigurarImpresora(nullptr));
  EXPECT_EQ(ImpresoraSistema().outputFormat(), QPrinter::PdfFormat);
  EXPECT_EQ(ImpresoraSistema().outputFileName(), destino + QStringLiteral(".pdf"));
  EXPECT_EQ(ImpresoraSistema().pageLayout().pageSize().id(), QPageSize::A4);
  EXPECT_EQ(ImpresoraSistema().pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_TRUE(HayImpresora());
}

TEST_F(DialogosDocumento, VistaDeUnaPaginaEnCentimetros) {
  VPrinter v;
  EXPECT_EQ(v.windowTitle(), QStringLiteral("Vista Previa"));
  EXPECT_DOUBLE_EQ(v.Zoom, 1);
  // Letter paper: the picture is the printable area, taller than the screen here.
  EXPECT_GT(v.AltoCm(), 20);
  // At zoom 1 a centimetre takes 567 / 15 = 37.8 pixels, so a width of 20 cm would give a picture
  // of 756 pixels.
  EXPECT_EQ(v.Picture1->width(), qRound(v.AnchoCm() * 567 / 15));
  EXPECT_FALSE(v.VScroll1->isHidden());
  EXPECT_GT(v.VScroll1->maximum(), 30);
  v.VScroll1->setValue(v.VScroll1->maximum());
  // Scrolling down moves the picture itself upwards, which makes its y negative.
  EXPECT_LT(v.Picture1->y(), 0);
  QPainter& p = v.Pintor();
  p.fillRect(QRectF(1, 1, 2, 2), Qt::black);  // 2 cm square 1 cm from the corner
  // The drawing is ended before the pixmap is read, so that the image compared holds the finished
  // page.
  v.TerminarDibujo();
  const QImage img = v.Picture1->pixmap().toImage();
  const double k = 567.0 / 15;
  // The square runs from 37.8 to 113.4 pixels both ways. The pixel at 2 cm, int(75.6) = 75, lies
  // inside it; the one at 0.5 cm, int(18.9) = 18, lies in the blank strip before it.
  EXPECT_EQ(img.pixelColor(int(2 * k), int(2 * k)), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(int(0.5 * k), int(0.5 * k)), QColor(Qt::white));
}

}  // namespace
}  // namespace velmara
