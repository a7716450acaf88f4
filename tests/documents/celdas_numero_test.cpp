// Numbers and percentages typed into the cells of the data windows, on a store in a
// temporary folder, the windows opened as the menu opens them: a number its field cannot
// hold is refused in the cell with the field's largest value, and a percentage outside 0%
// to 100% when the cell is left, naming the field and the range; the cell keeps what it
// had and a save writes nothing of it.
#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <string>

#include "contracts/registros_contrato.h"
#include "editor/tipos_campo.h"
#include "kernel/numeros_campo.h"
#include "platform/cp1252.h"
#include "tests/apoyo/bytes_carpetas.h"
#include "tests/documents/ventanas_menu_prueba.h"

namespace velmara::prueba {
namespace {

class CeldasNumero : public VentanasDesdeMenu {
 protected:
  void SetUp() override {
    VentanasDesdeMenu::SetUp();
    AgregarRegistrosVentanas(1, 1);
  }
  std::string Almacen() const { return BytesCarpetas({Datos()}); }
};

// The contract's "Retegarantías" takes every digit typed: thirteen, one more than its
// field holds, are refused with the field's largest value and the contract keeps its
// 60000 through a save; twelve are saved whole.
TEST_F(CeldasNumero, RetegarantiasDelContratoNoPierdeUnaCifra) {
  std::string k = Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1);
  FijarCampoContrato(k, RegContrato::Retegarantias, "60000");
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaContratos, k));
  VentanaEditor* v = AbrirDesdeMenu<VentanaEditor>(VentanaContratos, Vista::Ficha);
  ASSERT_NE(v, nullptr);
  ModeloEditor& e = v->Logica().Editor();
  const std::string antes = Almacen();
  GuionUsuario::Limpiar();
  CajaEdicion* caja = TeclearEnCelda(v, RegContrato::Retegarantias, QStringLiteral("1234567890123"));
  EXPECT_EQ(caja->text(), QStringLiteral("1234567890123"));
  QTest::keyClick(caja, Qt::Key_Return);
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Número demasiado grande"));
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("El valor 1234567890123 no cabe en el campo [Retegarantías], de "
                                                         "12 caracteres.\nEl mayor valor que admite es 999999999999."));
  EXPECT_EQ(e.TextoCelda(1, RegContrato::Retegarantias), "60000");
  QTest::keyClick(v->Vista()->Caja(), Qt::Key_PageDown);
  EXPECT_EQ(Almacen(), antes);

  GuionUsuario::Limpiar();
  QTest::keyClick(TeclearEnCelda(v, RegContrato::Retegarantias, QStringLiteral("123456789012")), Qt::Key_Return);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  // The save checks the line against its centre, which has no budgeted price.
  GuionUsuario::Responder(RespSi, QStringLiteral("supera el valor presupuestado"));
  QTest::keyClick(v->Vista()->Caja(), Qt::Key_PageDown);
  EXPECT_EQ(CampoContrato(Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1), RegContrato::Retegarantias),
            "123456789012");
  CerrarVentanaEditor(v);
}

// A percentage above 100% in a purchase order's line tax, a goods entry's line discount and
// a general payment's retention is refused as the cell is left, naming the column as the
// card shows it and the range: the cell and the totals keep what they had, and the save
// that follows writes nothing.
TEST_F(CeldasNumero, UnPorcentajeFueraDeRangoNoSeGuarda) {
  struct Caso {
    int ventana;
    int campo;
    const char* tecleado;
    const char* aviso;
  };
  const Caso casos[] = {
      {VentanaOrdenes, ColumnaRenglon(1, 5), "12345678901%",
       "El porcentaje 12345678901% no es válido en el campo [Impuesto del renglón 1].\n"
       "Debe estar entre 0% y 100%."},
      {VentanaEntradas, ColumnaRenglon(1, 4), "101%",
       "El porcentaje 101% no es válido en el campo [Descuento del renglón 1].\nDebe estar entre 0% y 100%."},
      {VentanaPagosGenerales, RegPago::Retegarantias, "101%",
       "El porcentaje 101% no es válido en el campo [Retegarantías].\nDebe estar entre 0% y 100%."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tecleado);
    VentanaEditor* v = AbrirDesdeMenu<VentanaEditor>(c.ventana, Vista::Ficha);
    ASSERT_NE(v, nullptr);
    ModeloEditor& e = v->Logica().Editor();
    const std::vector<std::string> celdas = e.CeldasEditor[0];
    const std::string antes = Almacen();
    GuionUsuario::Limpiar();
    CajaEdicion* caja = TeclearEnCelda(v, c.campo, QString::fromUtf8(c.tecleado));
    EXPECT_EQ(caja->text(), QString::fromUtf8(c.tecleado));
    QTest::keyClick(caja, Qt::Key_Tab);
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
    EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Porcentaje no válido"));
    EXPECT_EQ(GuionUsuario::UltimoTexto(), QString::fromUtf8(c.aviso));
    EXPECT_EQ(e.CeldasEditor[0], celdas);
    QTest::keyClick(v->Vista()->Caja(), Qt::Key_PageDown);
    EXPECT_EQ(Almacen(), antes);
    CerrarVentanaEditor(v);
  }
}

// ---- Every number cell of every data window ----

// The cells of the window's view a user types a number into, as the editor itself finds
// them from the record's layout and the window's columns: shown, open, on the card's
// page; of the lines, the first (the others repeat its fields).
std::vector<std::pair<int, ModeloEditor::ClaseCelda>> CeldasNumeroDeLaVista(const ModeloEditor& e) {
  const int ultima = e.RenglonesMatriz > 0 ? e.PrimerCampoComponente + e.CamposRenglon - 1 : e.NumColumnas();
  std::vector<std::pair<int, ModeloEditor::ClaseCelda>> r;
  for (int c = 1; c <= std::min(ultima, e.NumColumnas()); ++c) {
    const ColumnaEditor& col = e.Col(c);
    if (col.Oculta || col.Bloqueada) continue;
    if (e.ModoEditor != Vista::Tabla && e.LugarEnFicha(c) <= 0) continue;
    if (const auto clase = e.ClaseDeCelda(c); clase != ModeloEditor::ClaseCelda::Texto) r.push_back({c, clase});
  }
  return r;
}

// Whether a refusal names a caption the user sees on the window: the table's caption rows;
// on a card drawn over its picture the picture's own words (documents, contracts and
// payments head their lines, totals and boxes there), or the caption the window draws
// beside a header field. A line's field adds its line: "Impuesto del renglón 1".
bool NombreVisible(int codigo, const ModeloEditor& e, int c, QString nombre) {
  nombre.remove(QRegularExpression(QStringLiteral(" del renglón [0-9]+$")));
  const ColumnaEditor& col = e.Col(c);
  const bool documento = codigo >= VentanaSolicitudes && codigo <= VentanaTraslados;
  const bool registro = codigo == VentanaContratos || codigo == VentanaPagosGenerales || codigo == VentanaPagosManoObra;
  if (e.ModoEditor == Vista::Tabla || (!documento && !registro)) return nombre == col.TituloCompleto();
  static const QStringList documentos = {QStringLiteral("Código"),   QStringLiteral("Descripción"),
                                         QStringLiteral("Cantidad"), QStringLiteral("Valor Unitario"),
                                         QStringLiteral("Valor"),    QStringLiteral("Descuento"),
                                         QStringLiteral("Impuesto"), QStringLiteral("Centro de Costos"),
                                         QStringLiteral("Subtotal"), QStringLiteral("Total"),
                                         QStringLiteral("Observaciones")};
  static const QStringList registros = {
      QStringLiteral("Código"),        QStringLiteral("Contrato No."),  QStringLiteral("Contratista"),
      QStringLiteral("Fecha Inicio"),  QStringLiteral("Fecha Fin"),     QStringLiteral("Fecha"),
      QStringLiteral("V. Amortizado"), QStringLiteral("Retegarantías"), QStringLiteral("V. Ejecutado"),
      QStringLiteral("Anticipo"),      QStringLiteral("Total Nominal"), QStringLiteral("Total Neto"),
      QStringLiteral("Observaciones"), QStringLiteral("Indirectos"),    QStringLiteral("Consecutivo"),
      QStringLiteral("Pago No."),      QStringLiteral("Contrato"),      QStringLiteral("Cuenta PUC"),
      QStringLiteral("Frente"),        QStringLiteral("Amortización"),  QStringLiteral("Descuentos"),
      QStringLiteral("Descripción"),   QStringLiteral("Cantidad"),      QStringLiteral("Unidad"),
      QStringLiteral("Valor Unitario"), QStringLiteral("Valor")};
  if (registro) return registros.contains(nombre);
  return documentos.contains(nombre) || (!col.TituloCompleto().isEmpty() && nombre == col.TituloCompleto());
}

const char* NombreVista(int vista) {
  return vista == Vista::Tabla ? "tabla" : vista == Vista::Ficha ? "1 x 1" : "creación";
}

class CeldasNumeroVentana : public CeldasNumero, public testing::WithParamInterface<int> {};

// Every number cell of the window in each of its views, as the record layout and the
// window's columns give them: the largest value its field holds (nines filling it) is
// taken whole; one digit more shows whole in the edit box and is refused as the cell is
// left, with the field's largest value ("Número demasiado grande"), the cell keeping what
// it had; letters pasted are refused as no number, the cell keeping its value. A
// percentage cell, -1%, 101% and 12.345% typed: what the box shows outside 0%
// to 100% is refused naming the field and the range, what it shows inside is taken; -1%
// and 101% put into the box as a paste does are refused too.
TEST_P(CeldasNumeroVentana, CadaCeldaDeNumeroYDePorcentaje) {
  const int codigo = GetParam();
  // One quotation to show.
  std::string cotizacion = RegistroEnBlanco(RegCotizacion::Largo);
  FijarCampo(cotizacion, Diseno(TipoRegistro::Cotizacion).Campo(RegCotizacion::Codigo), "Q1");
  FijarCampo(cotizacion, Diseno(TipoRegistro::Cotizacion).Campo(RegCotizacion::Insumo), "A1");
  Agregar(RutasAlmacen().RutaCotizaciones, RegCotizacion::Largo, cotizacion);
  CargarIndicesAlmacen(false);
  // One account of the chart, so that its window opens on its table.
  Agregar(RutaPuc(), RegCuentaPuc::Largo, Cuenta(TipoRegistro::CuentaPuc, "1105"));
  for (int vista : {Vista::Tabla, Vista::Ficha, Vista::Creacion}) {
    SCOPED_TRACE(NombreVista(vista));
    VentanaEditor* v = AbrirDesdeMenu<VentanaEditor>(codigo, vista);
    ASSERT_NE(v, nullptr);
    ModeloEditor& e = v->Logica().Editor();
    ASSERT_EQ(e.ModoEditor, vista);
    // The editor knows the layout of the records it edits: its number cells are found there.
    ASSERT_NE(e.DisenoEditado, nullptr);
    ASSERT_EQ(e.DisenoEditado->Largo, e.LargoRegistroActual);
    auto& fila = e.CeldasEditor[0];
    const bool documento = dynamic_cast<VentanaDocumento*>(v) != nullptr;
    // A new record's first line names its insumo or centre (and an exit's, its centre),
    // so that its figures are the line's.
    if (vista == Vista::Creacion && e.RenglonesMatriz > 0) {
      const int inicio = e.PrimerCampoComponente;
      fila[size_t(inicio - 1)] = documento ? "A1" : "C1";
      if (documento && e.Col(inicio + 3).Formato == std::string(9, ' ')) fila[size_t(inicio + 3 - 1)] = "C1";
    }
    for (const auto& [c, clase] : CeldasNumeroDeLaVista(e)) {
      const ColumnaEditor& col = e.Col(c);
      const QString nombre = e.NombreColumna(c);
      SCOPED_TRACE(nombre.toStdString());
      EXPECT_TRUE(NombreVisible(codigo, e, c, nombre)) << nombre.toStdString();
      std::string& celda = fila[size_t(c - 1)];
      // The largest value, taken whole (a document's totals are computed again from its
      // lines as the cell is left).
      const QString cabe(col.LargoCampo, u'9');
      GuionUsuario::Limpiar();
      QTest::keyClick(TeclearEnCelda(v, c, cabe), Qt::Key_Tab);
      EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
      if (!(documento && c >= RegDocumento::Subtotal && c <= RegDocumento::Total)) EXPECT_EQ(DeCp1252(celda), cabe);
      // One digit more.
      std::string antes = celda;
      const QString sobra = cabe + u'9';
      CajaEdicion* caja = TeclearEnCelda(v, c, sobra);
      EXPECT_EQ(caja->text(), sobra);
      QTest::keyClick(caja, Qt::Key_Tab);
      ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
      EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Número demasiado grande"));
      EXPECT_EQ(GuionUsuario::UltimoTexto(), MensajeCeldaNoCabe(ACp1252(sobra), nombre, col.LargoCampo));
      EXPECT_EQ(celda, antes);
      // Letters, as only a paste brings them: refused with a word, the cell keeping its value.
      GuionUsuario::Limpiar();
      caja = TeclearEnCelda(v, c, QString());
      caja->selectAll();
      caja->insert(QStringLiteral("abc"));
      QTest::keyClick(caja, Qt::Key_Return);
      ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
      EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Número no válido"));
      EXPECT_EQ(GuionUsuario::UltimoTexto(), MensajeCeldaNoNumerica("abc", nombre));
      EXPECT_EQ(celda, antes);
      if (clase != ModeloEditor::ClaseCelda::Porcentaje) continue;
      // Percentages, typed and pasted.
      struct Porcentaje {
        const char* texto;
        bool pegado;
      };
      for (const Porcentaje& p : {Porcentaje{"-1%", false}, Porcentaje{"101%", false}, Porcentaje{"12.345%", false},
                                  Porcentaje{"-1%", true}, Porcentaje{"101%", true}}) {
        SCOPED_TRACE(std::string(p.texto) + (p.pegado ? " pegado" : ""));
        GuionUsuario::Limpiar();
        antes = celda;
        caja = TeclearEnCelda(v, c, p.pegado ? QString() : QString::fromLatin1(p.texto));
        if (p.pegado) {
          caja->selectAll();
          caja->insert(QString::fromLatin1(p.texto));
        }
        const QString visto = caja->text();
        QTest::keyClick(caja, Qt::Key_Tab);
        if (visto == QStringLiteral("-1%") || visto == QStringLiteral("101%")) {
          ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
          EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Porcentaje no válido"));
          EXPECT_TRUE(GuionUsuario::UltimoTexto().contains(u'[' + nombre.trimmed() + u']'));
          EXPECT_TRUE(GuionUsuario::UltimoTexto().contains(QStringLiteral("entre 0% y 100%")));
          EXPECT_EQ(celda, antes);
        } else {
          EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
          EXPECT_EQ(DeCp1252(celda), visto);
        }
      }
    }
    GuionUsuario::Limpiar();
    CerrarVentanaEditor(v);
  }
}

INSTANTIATE_TEST_SUITE_P(CeldasNumero, CeldasNumeroVentana, ::testing::Range(1, NumeroVentanasDatos + 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                           QString n = NombreVentanaDatos(i.param) + QString::number(i.param);
                           n.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
                           return n.toStdString();
                         });

}  // namespace
}  // namespace velmara::prueba
