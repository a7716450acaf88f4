// Figures on the data windows' cards. At every size of "Fuente de Edición", the card of
// every document kind, of a contract and of both payment kinds shows each figure whole, as
// its column formats it, inside its own box: a line at its fields' largest values loses no
// digit, paints nothing outside the boxes of its figures, and leaves nothing behind when
// its figures shrink; the edit box covers no figure but its own cell's.
#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "contracts/celdas_registro.h"
#include "documents/celdas_documento.h"
#include "documents/columnas_documento.h"
#include "documents/ventanas/ventana_documento.h"
#include "editor/caja_edicion.h"
#include "editor/escala_vista.h"
#include "editor/lienzo_editor.h"
#include "editor/tipos_campo.h"
#include "kernel/configuracion.h"
#include "kernel/numeros.h"
#include "platform/cp1252.h"
#include "tests/apoyo/textos_dibujados.h"
#include "tests/documents/cifras_registro_prueba.h"
#include "tests/documents/ventanas_menu_prueba.h"

namespace velmara::prueba {
namespace {

// A figure as the windows write them: digits with their point, separators, sign and "%".
bool EsCifra(const QString& t) {
  static const QRegularExpression cifra(QStringLiteral(R"(^-?[0-9][0-9,.]*%?$)"));
  return cifra.match(t).hasMatch();
}

// ---- The windows ----

struct Familia {
  int ventana;
  const char* nombre;
};
constexpr Familia kFamilias[] = {
    {VentanaSolicitudes, "Solicitudes"}, {VentanaOrdenes, "Ordenes"},   {VentanaIngresos, "Ingresos"},
    {VentanaEntradas, "Entradas"},       {VentanaSalidas, "Salidas"},   {VentanaTraslados, "Traslados"},
    {VentanaContratos, "Contratos"},     {VentanaPagosGenerales, "Pagos Generales"},
    {VentanaPagosManoObra, "Pagos M.O."},
};

// The first column of the card's lines, and of a line's fields which ones hold the
// quantity and the unit value (counted from its first, the code's).
struct Renglones {
  int inicio = 0, cantidad = 0, unitario = 0;
};
Renglones RenglonesDe(VentanaEditor* v) {
  const int inicio = v->Logica().Editor().PrimerCampoComponente;
  return dynamic_cast<VentanaDocumento*>(v) ? Renglones{inicio, 1, 2} : Renglones{inicio, 2, 3};
}

// Whether column c of the card is a shown figure of the header or of the first line.
bool CifraDelPrimerRenglon(const ModeloEditor& e, int c, int inicio) {
  const ColumnaEditor& col = e.Col(c);
  return !col.Oculta && EsFormatoCifra(col.Formato) && col.LargoCampo > 0 && c < inicio + CamposPorRenglon &&
         e.LugarEnFicha(c) > 0;
}

// The window's own totals computed again from its cells.
void CalcularTotales(VentanaEditor* v) {
  if (auto* d = dynamic_cast<VentanaDocumento*>(v)) d->Sesion().CalcularTotales();
  else CalcularTotalesRegistro(v);
}

// The figures the window's totals and line values show (whole and formatted) for its
// cells now: a line's value, each total.
QStringList CifrasCalculadas(VentanaEditor* v, int inicio) {
  ModeloEditor& e = v->Logica().Editor();
  const int dec = Config().DecimalesDinero;
  QStringList r;
  auto Celda = [&](int c) { return e.CeldasEditor[0][size_t(c - 1)]; };
  if (auto* d = dynamic_cast<VentanaDocumento*>(v)) {
    const int tipo = d->Sesion().Tipo();
    if (tipo != DocOrdenes && tipo != DocEntradas) return r;
    r << DeCp1252(FormatearCifra(ValorNumericoDocumento(Celda(inicio + 1)) * ValorNumericoDocumento(Celda(inicio + 2)), dec));
    for (int c = RegDocumento::Subtotal; c <= RegDocumento::Total; ++c)
      r << DeCp1252(FormatearCifra(ValorNumericoDocumento(Celda(c)), dec));
  } else if (EsVentanaRegistro(v)) {
    r << DeCp1252(FormatearCifra(ValorCelda(e.TextoCelda(1, inicio + 2)) * ValorCelda(e.TextoCelda(1, inicio + 3)), dec));
    for (double t : TotalesRegistro(v)) r << DeCp1252(FormatearCifra(t, dec));
  }
  return r;
}

// The texts the card writes for its figures: each figure cell, then the window's own
// drawing over the card (totals, line values, amounts), as a drawing on the canvas would.
std::vector<TextoDibujado> TextosDeCifras(ModeloEditor& e, int inicio) {
  DispositivoGrabador d;
  {
    QPainter p(&d);
    for (int c = 1; c <= e.NumColumnas(); ++c)
      if (CifraDelPrimerRenglon(e, c, inicio)) e.DibujarCampoFicha(p, c);
    if (e.Ganchos.Dibujar) e.Ganchos.Dibujar(p, 0, 0);
  }
  std::vector<TextoDibujado> cifras;
  for (const TextoDibujado& t : d.Textos())
    if (EsCifra(t.texto)) cifras.push_back(t);
  return cifras;
}

// A rectangle of the view as the canvas's pixels, one pixel wider all round for the
// letters' edges once magnified.
QRect EnLienzo(const QRectF& r, double escala) {
  return Ampliar(r.toAlignedRect(), escala).adjusted(-1, -1, 1, 1);
}

// Pixels of two canvases that differ outside the rectangles (the canvas's own pixels).
int DistintosFuera(const QImage& a, const QImage& b, const std::vector<QRect>& fuera) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) == b.pixel(x, y)) continue;
      if (std::any_of(fuera.begin(), fuera.end(), [&](const QRect& r) { return r.contains(x, y); })) continue;
      ++n;
    }
  return n;
}

class CifrasVentanas : public VentanasDesdeMenu {
 protected:
  void SetUp() override {
    VentanasDesdeMenu::SetUp();
    AgregarRegistrosVentanas(1, 1);
  }
};
class CifrasVentanasTamano : public CifrasVentanas, public testing::WithParamInterface<int> {};

// Each window's creation view at the size: the header's figures and the first line's at
// their fields' largest values (nines filling each field), the window's totals computed
// from them. Every figure the card writes is one of its cells' texts as their columns
// format them, or a line value or total whole, and lies inside the box it was written in;
// those boxes keep apart, and a cell's lies inside the cell on plain ground of the picture
// (no caption under it). The card writes its figures cell by cell as it does whole.
// Outside those boxes the card is what it is with small figures, and once the unit value
// (or the quantity) is typed down the card shows what drawing it whole shows: nothing is
// left behind. While that cell is edited its box covers no other figure.
TEST_P(CifrasVentanasTamano, CadaCifraEnteraEnSuCaja) {
  const int tamano = GetParam();
  Config().FuenteTamanoEdicion = tamano;
  for (const Familia& f : kFamilias) {
    SCOPED_TRACE(std::string(f.nombre) + " " + std::to_string(tamano));
    VentanaEditor* v = AbrirDesdeMenu<VentanaEditor>(f.ventana, Vista::Creacion);
    ASSERT_NE(v, nullptr);
    ModeloEditor& e = v->Logica().Editor();
    ASSERT_EQ(e.ModoEditor, Vista::Creacion);
    const Renglones r = RenglonesDe(v);
    ASSERT_GT(r.inicio, 1);
    const double escala = e.EscalaVista;
    auto& fila = e.CeldasEditor[0];
    fila[size_t(r.inicio - 1)] = dynamic_cast<VentanaDocumento*>(v) ? "A1" : "C1";
    if (dynamic_cast<VentanaDocumento*>(v) && e.Col(r.inicio + 3).Formato == std::string(9, ' '))
      fila[size_t(r.inicio + 3 - 1)] = "C1";  // an exit's cost centre
    for (int c = 1; c <= e.NumColumnas(); ++c)
      if (CifraDelPrimerRenglon(e, c, r.inicio)) fila[size_t(c - 1)] = std::string(size_t(e.Col(c).LargoCampo), '9');
    CalcularTotales(v);
    e.RefrescarEditor(0);
    v->Actualizar();
    const QImage grandes = e.Lienzo.copy();

    // The figures written, each whole in its box.
    const std::vector<TextoDibujado> escritas = TextosDeCifras(e, r.inicio);
    ASSERT_FALSE(escritas.empty());
    QStringList esperadas = CifrasCalculadas(v, r.inicio);
    for (int c = 1; c <= e.NumColumnas(); ++c)
      if (CifraDelPrimerRenglon(e, c, r.inicio)) esperadas << DeCp1252(e.TextoCelda(1, c));
    esperadas.removeAll(QString());
    esperadas.removeAll(QStringLiteral("---"));
    for (const QString& t : esperadas)
      EXPECT_TRUE(std::any_of(escritas.begin(), escritas.end(), [&](const TextoDibujado& x) { return x.texto == t; }))
          << "not written whole: " << t.toStdString();
    std::vector<QRect> cajas;
    for (size_t i = 0; i < escritas.size(); ++i) {
      const TextoDibujado& t = escritas[i];
      SCOPED_TRACE(t.texto.toStdString());
      ASSERT_FALSE(t.recorte.isEmpty());
      EXPECT_GE(t.lugar.left(), t.recorte.left() - 0.01);
      EXPECT_LE(t.lugar.right(), t.recorte.right() + 0.01);
      EXPECT_GE(t.lugar.bottom(), t.recorte.top());
      EXPECT_LE(t.lugar.bottom(), t.recorte.bottom() + 1);
      EXPECT_TRUE(QRectF(0, 0, e.AnchoLienzo, e.AltoLienzo).contains(t.recorte));
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(t.recorte.intersects(escritas[j].recorte) && t.recorte != escritas[j].recorte)
            << escritas[j].texto.toStdString();
      cajas.push_back(EnLienzo(t.recorte, escala));
    }
    for (int c = 1; c <= e.NumColumnas(); ++c) {
      if (!CifraDelPrimerRenglon(e, c, r.inicio)) continue;
      const ColumnaEditor& lugar = e.Col(e.LugarEnFicha(c));
      const QRect celda(lugar.XFicha, lugar.YFicha, e.Col(c).Ancho, e.AltoRenglon);
      const QRect caja = e.CajaCifra(lugar.XFicha, lugar.YFicha, e.Col(c).Ancho);
      EXPECT_TRUE(celda.contains(caja)) << c;
      EXPECT_EQ(PuntosDelMarco(e.Marco, Ampliar(caja, escala)), 0) << c << " " << e.Col(c).Titulo().toStdString();
    }
    // The cells drawn one by one, as a redraw after an edit draws them, give the same card.
    {
      QImage una = grandes.copy();
      QPainter p(&una);
      for (int c = 1; c <= e.NumColumnas(); ++c)
        if (CifraDelPrimerRenglon(e, c, r.inicio)) e.DibujarCampoFicha(p, c);
      p.end();
      EXPECT_EQ(DistintosFuera(una, grandes, {}), 0);
    }

    // The unit value (the quantity where the kind has none) typed down, as a user does.
    const ColumnaEditor& unitario = e.Col(r.inicio + r.unitario);
    const int cambiada = !unitario.Oculta && !unitario.Bloqueada ? r.inicio + r.unitario : r.inicio + r.cantidad;
    CajaEdicion* caja = TeclearEnCelda(v, cambiada, QStringLiteral("12.34"));
    for (const TextoDibujado& t : escritas) {
      const QRect propia = e.CajaCifra(e.Col(e.LugarEnFicha(cambiada)).XFicha, e.Col(e.LugarEnFicha(cambiada)).YFicha,
                                       e.Col(cambiada).Ancho);
      if (propia.contains(t.recorte.toAlignedRect())) continue;
      EXPECT_FALSE(QRectF(e.Caja.Rect).intersects(t.recorte)) << "edit box over " << t.texto.toStdString();
    }
    QTest::keyClick(caja, Qt::Key_Tab);
    EXPECT_EQ(fila[size_t(cambiada - 1)], "12.34");
    const QImage tecleado = e.Lienzo.copy();
    e.RefrescarEditor(0);
    const QImage entero = e.Lienzo.copy();
    EXPECT_EQ(DistintosFuera(tecleado, entero, {}), 0) << "left behind";
    for (const TextoDibujado& t : TextosDeCifras(e, r.inicio)) cajas.push_back(EnLienzo(t.recorte, escala));
    EXPECT_EQ(DistintosFuera(grandes, entero, cajas), 0) << "painted outside the figures' boxes";
    if (!qEnvironmentVariableIsEmpty("VELMARA_CAPTURAS")) {
      grandes.save(qEnvironmentVariable("VELMARA_CAPTURAS") + QStringLiteral("/cifras_%1_%2.png").arg(tamano).arg(f.ventana));
      entero.save(qEnvironmentVariable("VELMARA_CAPTURAS") + QStringLiteral("/cifras_%1_%2_b.png").arg(tamano).arg(f.ventana));
    }
    CerrarVentanaEditor(v);
  }
}

INSTANTIATE_TEST_SUITE_P(CifrasVentanas, CifrasVentanasTamano, ::testing::Range(kFuenteEdicionMinima, kFuenteEdicionMaxima + 1),
                         [](const ::testing::TestParamInfo<int>& i) { return "Tamano" + std::to_string(i.param); });

}  // namespace
}  // namespace velmara::prueba
