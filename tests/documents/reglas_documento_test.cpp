// The document window's rules without the window: the column table by kind, view and
// rights, cell texts and numbers, totals, the key filter, numbering and the budget
// quantity per item.
#include <gtest/gtest.h>

#include "documents/celdas_documento.h"
#include "documents/columnas_documento.h"
#include "documents/numeracion_documento.h"
#include "documents/validar_documento.h"
#include "kernel/permisos.h"
#include "platform/mensajes.h"
#include "tests/documents/almacen_prueba.h"

namespace velmara {
namespace {

using prueba::AlmacenPrueba;

// Column numbers start at 1 and the vector at 0, hence c - 1. Both ends of the range are included,
// and the result is in ascending order, so a test can compare it directly with a written list.
std::vector<int> Visibles(const std::vector<ColumnaDocumento>& cols, int desde, int hasta) {
  std::vector<int> v;
  for (int c = desde; c <= hasta; ++c)
    if (!cols[size_t(c - 1)].Oculta) v.push_back(c);
  return v;
}

// Each call builds the table afresh before adjusting it, so nothing hidden or locked for one view
// carries over to the next. The value AjustarColumnasDocumento returns is dropped here; the test
// that checks margin and arrows makes the two calls itself.
std::vector<ColumnaDocumento> Columnas(const OpcionesDocumento& o, int vista) {
  auto cols = DefinirColumnasDocumento(o);
  AjustarColumnasDocumento(cols, vista, o);
  return cols;
}

TEST(ColumnasDocumento, ColumnasVisiblesDelAdministradorPorTipoYVista) {
  // Permissions are global to the process, so a test sets them back before it relies on the
  // administrator's.
  ReiniciarPermisos();
  struct Caso {
    int tipo, vista;
    std::vector<int> encabezado;
    std::vector<int> renglon;  // fields of line 1 shown
    int margen;
  };
  // In view 0 no line field shows and the margin is set by the kind; in views 1 and 2 line fields
  // show and the margin is 0. Every kind appears once in view 0 and once in one of the other two.
  const Caso casos[] = {
      {DocSolicitudes, 0, {1, 2, 3, 4, 16, 17}, {}, 343},
      {DocOrdenes, 0, {1, 2, 3, 4, 9, 10, 11, 12, 16, 17}, {}, 160},
      {DocIngresos, 0, {1, 2, 3, 4, 6}, {}, 180},
      {DocEntradas, 0, {1, 2, 3, 4, 9, 10, 11, 12}, {}, 180},
      {DocSalidas, 0, {1, 2, 3, 4}, {}, 343},
      {DocTraslados, 0, {1, 2, 3, 4, 6}, {}, 180},
      {DocSolicitudes, 1, {1, 2, 3, 4, 13}, {1, 2}, 0},
      {DocOrdenes, 2, {1, 2, 3, 4, 11, 13}, {1, 2, 3, 4, 5}, 0},
      {DocIngresos, 1, {1, 2, 3, 4, 6, 13}, {1, 2}, 0},
      {DocEntradas, 1, {1, 2, 3, 4, 5, 11, 13, 19}, {1, 2, 3, 4, 5}, 0},
      {DocSalidas, 2, {1, 2, 3, 4, 5, 6, 13}, {1, 2, 4}, 0},
      {DocTraslados, 1, {1, 2, 3, 4, 6, 13}, {1, 2}, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << "tipo " << c.tipo << " vista " << c.vista);
    OpcionesDocumento o;
    o.Tipo = c.tipo;
    auto cols = DefinirColumnasDocumento(o);
    const AjusteVistaDocumento a = AjustarColumnasDocumento(cols, c.vista, o);
    EXPECT_EQ(Visibles(cols, 1, 23), c.encabezado);
    std::vector<int> campos;
    for (int f = 1; f <= 5; ++f)
      if (!cols[size_t(ColumnaRenglon(1, f) - 1)].Oculta) campos.push_back(f);
    EXPECT_EQ(campos, c.renglon);
    EXPECT_EQ(a.Margen, c.margen);
    EXPECT_EQ(a.Flechas, c.vista != 2);
    // Index 14 is column 15, which is in none of the lists above: it stays hidden as well as
    // locked.
    EXPECT_TRUE(cols[14].Bloqueada);  // the base document is set by its own command
  }
}

TEST(ColumnasDocumento, CamposQueCambianConElTipoYLosAjustes) {
  ReiniciarPermisos();
  OpcionesDocumento o;
  o.Tipo = DocEntradas;
  EXPECT_EQ(Columnas(o, 0)[1].Titulo, QStringLiteral("Remisión"));
  o.Tipo = DocOrdenes;
  EXPECT_EQ(Columnas(o, 0)[1].Titulo, QStringLiteral("Referencia"));
  // Incomes and transfers keep the other store in 148..247 and their observations after it.
  for (int tipo : {DocIngresos, DocTraslados, DocSalidas}) {
    o.Tipo = tipo;
    const auto cols = Columnas(o, 1);
    const bool almacen = tipo != DocSalidas;
    EXPECT_EQ(cols[5].Titulo, almacen ? QStringLiteral("Almacén") : QStringLiteral("Frente"));
    EXPECT_EQ(cols[5].Inicio, almacen ? 148 : 51);
    EXPECT_EQ(cols[5].Largo, almacen ? 100 : 9);
    // Both layouts end at byte 747: 248 + 500 - 1 with a store, 148 + 600 - 1 without. The hundred
    // bytes of the store come out of the observations, so moving one field means moving the other.
    EXPECT_EQ(cols[12].Inicio, almacen ? 248 : 148);
    EXPECT_EQ(cols[12].Largo, almacen ? 500 : 600);
    // The format keeps its 600 characters even where the field holds only 500, so the length to
    // respect is Largo, not the size of the format.
    EXPECT_EQ(cols[12].Formato.size(), 600u);
  }
  o.Tipo = DocTraslados;
  EXPECT_EQ(Columnas(o, 0)[5].Ancho, 400);
  // Directed requisitions carry a centre in the fourth line field, shown in the card.
  o.Tipo = DocSolicitudes;
  o.DireccionarSolicitudes = true;
  auto cols = Columnas(o, 1);
  // This reference points into cols, so the table has to be a named variable: taken from the
  // temporary that Columnas returns, it would dangle after this statement.
  const ColumnaDocumento& centro = cols[size_t(ColumnaRenglon(3, 4) - 1)];
  EXPECT_FALSE(centro.Oculta);
  EXPECT_FALSE(centro.Bloqueada);
  EXPECT_EQ(centro.Largo, 9);
  EXPECT_EQ(centro.Alineacion, 0);
  EXPECT_EQ(PrepararDatosTipoDocumento(o).ImagenFicha, QStringLiteral("sol04.bmp"));
  // Orders: the export columns only with the export on, and the picture by that alone.
  o.Tipo = DocOrdenes;
  // o is reused and this stays on to the end of the test; the subtype and tax type checks for
  // exits at the bottom depend on it.
  o.EdicionEspecial = true;
  EXPECT_EQ(Visibles(Columnas(o, 1), 21, 23), std::vector<int>{});
  EXPECT_EQ(PrepararDatosTipoDocumento(o).ImagenFicha, QStringLiteral("odc02.bmp"));
  o.HabilitarExportacionSiesa = true;
  // The outer parentheses keep the preprocessor from taking the commas inside the braces as
  // separators of macro arguments.
  EXPECT_EQ(Visibles(Columnas(o, 1), 21, 23), (std::vector<int>{21, 22, 23}));
  EXPECT_EQ(Visibles(Columnas(o, 0), 21, 23), std::vector<int>{});
  EXPECT_EQ(PrepararDatosTipoDocumento(o).ImagenFicha, QStringLiteral("odc02b.bmp"));
  // Special editing shows subtype and tax type in the cards of entries and exits.
  o.Tipo = DocSalidas;
  EXPECT_EQ(Visibles(Columnas(o, 2), 7, 8), (std::vector<int>{7, 8}));
  EXPECT_EQ(Visibles(Columnas(o, 0), 7, 8), std::vector<int>{});
}

TEST(ColumnasDocumento, DerechosDelOperador) {
  ReiniciarPermisos();
  // With -1 here the user is an operator, whose rights come from MatrizPermisos; there a -1 grants
  // the right.
  Permisos().NivelAcceso = -1;
  OpcionesDocumento o;
  o.Tipo = DocOrdenes;
  // Without "Ver precios" the totals show stars; the unit values keep their format.
  auto cols = Columnas(o, 0);
  for (int c = 9; c <= 12; ++c) EXPECT_EQ(cols[size_t(c - 1)].Formato, "************");
  EXPECT_EQ(cols[size_t(ColumnaRenglon(1, 3) - 1)].Formato, "#######0.00");
  // The star format replaces the value whole, so the text meant for the screen carries no digit of
  // the 1500.
  EXPECT_EQ(TextoCeldaDocumento("1500", cols[8].Formato), "************");
  // Without "Modificar fecha" the date is locked in every view; without "Modificar
  // códigos" the number; without "Aprobar" the approval.
  for (int vista : {0, 1, 2}) {
    cols = Columnas(o, vista);
    EXPECT_TRUE(cols[3].Bloqueada) << vista;
    EXPECT_TRUE(cols[0].Bloqueada) << vista;
    EXPECT_TRUE(cols[15].Bloqueada) << vista;
  }
  Permisos().MatrizPermisos[AreaOrdenes][DerechoModificarFecha] = -1;
  Permisos().MatrizPermisos[AreaOrdenes][DerechoModificarCodigos] = -1;
  Permisos().MatrizPermisos[AreaOrdenes][DerechoAprobar] = -1;
  Permisos().MatrizPermisos[AreaOrdenes][DerechoVerPrecios] = -1;
  // The table is a copy made under the rights of its moment; it must be built again for the four
  // rights just granted to show.
  cols = Columnas(o, 0);
  EXPECT_FALSE(cols[3].Bloqueada);
  EXPECT_FALSE(cols[0].Bloqueada);
  EXPECT_FALSE(cols[15].Bloqueada);
  EXPECT_EQ(cols[8].Formato, "#######0.00%");
  // Prices of the card's lines need "Modificar precios".
  cols = Columnas(o, 1);
  EXPECT_TRUE(cols[size_t(ColumnaRenglon(1, 3) - 1)].Bloqueada);
  EXPECT_TRUE(cols[10].Bloqueada);
  // Puts the global permissions back for whatever test runs next. The checks above are all EXPECT,
  // so a failed one does not skip this line.
  ReiniciarPermisos();
}

TEST(CeldasDocumento, TextosYValores) {
  struct Caso {
    const char* texto;
    const char* formato;
    const char* muestra;
  };
  // The format decides how the same text shows. A percentage format keeps a typed "%" but adds
  // none; a decimal format works out 1/4 as 0.25, while "##0.##/" leaves 3/4 as typed. Zero,
  // negative and unreadable numbers show as blank.
  const Caso casos[] = {
      {"12.5", "#######0.00%", "12.50"},  {"12.5%", "#######0.00%", "12.50%"}, {"1/4", "######0.00", "0.25"},
      {"0", "######0.00", ""},            {"-3", "#######0.00", ""},           {"abc", "######0.00", ""},
      {"X", "X", "X"},                    {"1", "B", "S"},                     {"0", "B", "N"},
      {"1", "T", "S"},                    {"2", "T", "E"},                     {"3/4", "##0.##/", "3/4"},
      {"1.5", "##0.##/", "1.5"},          {"1500", "************", "************"},
      {"texto libre", "         ", "texto libre"},
  };
  for (const Caso& c : casos) EXPECT_EQ(TextoCeldaDocumento(c.texto, c.formato), c.muestra) << c.texto << " " << c.formato;
  bool error = false;
  EXPECT_EQ(TextoCeldaDocumento("abc%", "#######0.00%", &error), "");
  EXPECT_TRUE(error);

  struct Numero {
    const char* texto;
    double valor;
  };
  // "10%" is read as the fraction 0.1, commas group thousands, and surrounding blanks are ignored.
  // A division by zero or a text that is no number gives 0, so callers never meet an infinity
  // here. Negative values are read, though a cell shows them blank.
  const Numero numeros[] = {{"1/4", 0.25},   {"10%", 0.1},   {"%", 0},      {"1,000.5", 1000.5}, {"3/0", 0},
                            {"-2.5", -2.5},  {"1e3", 1000},  {"abc", 0},    {"", 0},             {" 7 ", 7}};
  for (const Numero& n : numeros) EXPECT_DOUBLE_EQ(ValorNumericoDocumento(n.texto), n.valor) << n.texto;

  // In a numeric format two spellings of one number are no change; in free text the blanks at
  // either end do not count.
  EXPECT_FALSE(CambiaCeldaDocumento("1", "1.0", "######0.00"));
  EXPECT_TRUE(CambiaCeldaDocumento("1", "2", "######0.00"));
  EXPECT_TRUE(CambiaCeldaDocumento("", "X", "X"));
  EXPECT_TRUE(CambiaCeldaDocumento("a", "b", "         "));
  EXPECT_FALSE(CambiaCeldaDocumento(" a", "a ", "         "));

  EXPECT_EQ(TextoPorcentaje("12.50%"), "12.5%");
  EXPECT_EQ(TextoPorcentaje("0.5%"), ".5%");
  EXPECT_EQ(TextoPorcentaje("144"), "144");
  EXPECT_EQ(TextoDecimalCorto(0.5), ".5");
  EXPECT_EQ(TextoDecimalCorto(-0.25), "-.25");
}

TEST(CeldasDocumento, TotalesDeLosRenglones) {
  ReiniciarPermisos();
  OpcionesDocumento o;
  o.Tipo = DocOrdenes;
  const auto cols = Columnas(o, 1);
  // Column n lives in cell n - 1; the row has one cell more than there are columns.
  FilaDocumento fila(size_t(NumColumnasDocumento + 1));
  auto Renglon = [&](int k, const char* cant, const char* valor, const char* desc, const char* imp) {
    fila[size_t(ColumnaRenglon(k, 1) - 1)] = "I" + std::to_string(k);
    fila[size_t(ColumnaRenglon(k, 2) - 1)] = cant;
    fila[size_t(ColumnaRenglon(k, 3) - 1)] = valor;
    fila[size_t(ColumnaRenglon(k, 4) - 1)] = desc;
    fila[size_t(ColumnaRenglon(k, 5) - 1)] = imp;
  };
  // The tax is taken after the discount: 16% of 1000 - 100 is 144.
  Renglon(1, "10", "100", "10%", "16%");  // 1000 - 100 + 144
  // A discount without "%" is an amount, not a rate: 10 is taken off the 50.
  Renglon(2, "1", "50", "10", "");        // 50 - 10
  Renglon(3, "0", "999", "", "");          // no quantity: left out
  Renglon(4, "1/4", "8", "", "");          // 2
  // Subtotal 1000 + 50 + 2 = 1052, discount 100 + 10 = 110, tax 144, so the total is 1052 - 110 +
  // 144 = 1086.
  TotalesDocumento t = CalcularTotalesDocumento(fila, cols, false, 2);
  EXPECT_DOUBLE_EQ(t.Subtotal, 1052);
  EXPECT_DOUBLE_EQ(t.Descuento, 110);
  EXPECT_DOUBLE_EQ(t.Impuesto, 144);
  EXPECT_DOUBLE_EQ(t.Total, 1086);
  std::string textos[4];
  TextosTotalesDocumento(t, textos);
  EXPECT_EQ(textos[0], "1052");
  // An exit's fourth field is a centre, never a discount, even when it reads as a number.
  o.Tipo = DocSalidas;
  const auto salida = Columnas(o, 1);
  FilaDocumento s(size_t(NumColumnasDocumento + 1));
  s[size_t(ColumnaRenglon(1, 1) - 1)] = "I1";
  s[size_t(ColumnaRenglon(1, 2) - 1)] = "2";
  s[size_t(ColumnaRenglon(1, 3) - 1)] = "10";
  s[size_t(ColumnaRenglon(1, 4) - 1)] = "5";
  // 2 x 10 = 20; were the 5 in the fourth field read as a discount, the total would be 15.
  t = CalcularTotalesDocumento(s, salida, true, 2);
  EXPECT_DOUBLE_EQ(t.Descuento, 0);
  EXPECT_DOUBLE_EQ(t.Total, 20);
}

TEST(CeldasDocumento, FiltroDeTeclas) {
  struct Caso {
    const char* texto;
    int cursor;
    int tecla;
    const char* formato;
    int resultado;
  };
  // resultado is the key as the filter leaves it: 0 when refused, otherwise the character to
  // insert, which may differ from the one pressed, as when "x" becomes "X" or a blank becomes the
  // other value of a flag. The cursor matters: the same "%" is refused at 1 and accepted at 2. Key
  // 8, backspace, passes even in a flag cell.
  const Caso casos[] = {
      {"12", 1, '%', "#######0.00%", 0},     // "%" in the middle
      {"12", 2, '%', "#######0.00%", '%'},   // at the end
      {"12%", 3, '%', "#######0.00%", 0},    // once
      {"12", 2, '%', "######0.00", 0},       // not in a quantity
      {"1.23", 3, '4', "######0.00", 0},     // third decimal after the first one
      {"1.2", 3, '4', "######0.00", '4'},
      {"1.2", 2, '.', "######0.00", 0},      // a second point
      {"12", 2, '.', "######0.00", '.'},
      {"", 0, '-', "######0.00", 0},         // no sign in the document's numbers
      {"12", 2, 'a', "######0.00", 0},
      {"", 0, 'x', "X", 'X'},
      {"", 0, ' ', "X", 'X'},
      {"X", 1, ' ', "X", ' '},               // the blank toggles the flag
      {"", 0, 'b', "X", 0},
      {"", 0, 'q', "A", 'Q'},
      {"", 0, '1', "A", 0},
      {"S", 1, ' ', "B", 'N'},
      {"", 0, ' ', "T", 'E'},
      {"", 0, 'r', "C", 'r'},
      {"", 0, 'z', "C", 0},
      {"3", 1, '/', "##0.##/", '/'},
      {"", 0, '/', "##0.##/", 0},
      {"3/4", 3, '.', "##0.##/", '.'},       // the number after the bar has its own point
      {"", 0, 8, "X", 8},
      {"libre", 2, '%', "         ", '%'},
  };
  for (const Caso& c : casos) {
    // The filter rewrites the key through a reference, so it gets a copy and the original stays
    // for the failure message.
    int tecla = c.tecla;
    FiltrarTeclaDocumento(QString::fromLatin1(c.texto), c.cursor, tecla, c.formato);
    EXPECT_EQ(tecla, c.resultado) << c.texto << " " << c.cursor << " " << char(c.tecla) << " " << c.formato;
  }
}

class NumeracionDocumento : public AlmacenPrueba {};

TEST_F(NumeracionDocumento, SiguienteYLibre) {
  IndiceCodigos ind;
  auto Codigos = [&](std::initializer_list<const char*> codigos) {
    // Starts from an empty index, so codes of the previous case cannot count; the records are
    // numbered from 1 in the order given.
    ind = IndiceCodigos();
    NumeroRegistro n = 0;
    for (const char* c : codigos) IndiceGrabarCodigo(&ind, ++n, c);
  };
  // The highest number counts, not the last one stored: 41 gives 42 although 7 comes after it.
  Codigos({"ODC000040", "ODC000041", "ODC000007"});
  EXPECT_EQ(ObtenerSiguienteNumeroDocumento("ODC", ind), "ODC000042");
  Codigos({"EDA000123"});
  EXPECT_EQ(ObtenerSiguienteNumeroDocumento("EDA", ind), "EDA000124");
  // Codes without the prefix count their digits after the prefix's length.
  Codigos({"000000500"});
  EXPECT_EQ(ObtenerSiguienteNumeroDocumento("SOL", ind), "SOL000501");
  Codigos({});
  EXPECT_EQ(ObtenerSiguienteNumeroDocumento("", ind), "000000001");
  // A five-letter prefix at its highest number starts again at the first gap.
  Codigos({"PEDID9999", "PEDID0001", "PEDID0002"});
  EXPECT_EQ(ObtenerSiguienteNumeroDocumento("PEDID", ind), "PEDID0003");
  // From 500 up: 500 is taken, 501 is taken too since letter case is ignored, and 502 is the first
  // gap even though 503 exists.
  Codigos({"SOL000500", "sol000501", "SOL000503"});
  EXPECT_EQ(ObtenerNumeroLibreDesde("SOL", 500, ind), "SOL000502");
  // No number past the prefix's width: refused with the message.
  Codigos({"PEDID9998", "PEDID9999"});
  GuionUsuario::Limpiar();
  // Unlike the next-number search, this one does not go back to the start: 1 to 9997 are free, yet
  // nothing is left from 9998 on.
  EXPECT_EQ(ObtenerNumeroLibreDesde("PEDID", 9998, ind), "");
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No quedan códigos libres")));
  EXPECT_EQ(NumeroDocumento("SOL", 10), "SOL000010");
  // A code is nine characters: three of prefix leave six digits, and 1000000 needs seven.
  EXPECT_EQ(NumeroDocumento("SOL", 1000000), "");
}

TEST_F(NumeracionDocumento, CantidadDetalladaDelPresupuesto) {
  const QString ruta = Datos() + QStringLiteral("OBRA.CDI");
  auto Linea = [](const char* recurso, const char* cantidad, const char* item) {
    std::string r(180, ' ');
    FijarCampo(r, {1, 9}, recurso);
    FijarCampo(r, {118, 12}, cantidad);
    FijarCampo(r, {165, 9}, item);
    return r;
  };
  // The records of one resource stand together. R2 has three, with IT3 in the last, so finding its
  // quantity means going past the first record the index gives.
  std::string bytes = Linea("R1", "5", "IT1") + Linea("R2", "7", "IT1") + Linea("R2", "0", "IT2") + Linea("R2", "3.5", "IT3") +
                      Linea("R3", "9", "IT1");
  ASSERT_TRUE(prueba::EscribirBytes(ruta, bytes));
  IndiceCodigos ind;
  ASSERT_EQ(IndiceCargar(false, ruta, 180, 1, 9, &ind), 5);
  // A value no case expects, so a quantity left unwritten would be noticed.
  double q = -1;
  EXPECT_TRUE(ObtenerCantidadDetallada(ruta, ind, "R2", "IT3", q));
  EXPECT_DOUBLE_EQ(q, 3.5);
  // A resource found without the item is a success with 0, and it overwrites the 3.5 left by the
  // call before; false is kept for an unknown resource or a file that cannot be read.
  EXPECT_TRUE(ObtenerCantidadDetallada(ruta, ind, "R2", "IT9", q));  // the run ends without the item
  EXPECT_DOUBLE_EQ(q, 0);
  EXPECT_TRUE(ObtenerCantidadDetallada(ruta, ind, "R3", "IT1", q));
  EXPECT_DOUBLE_EQ(q, 9);
  EXPECT_FALSE(ObtenerCantidadDetallada(ruta, ind, "R9", "IT1", q));
  // The index still knows R2, so it is the absent file alone that makes this fail.
  EXPECT_FALSE(ObtenerCantidadDetallada(Datos() + QStringLiteral("NADA.CDI"), ind, "R2", "IT1", q));
  EXPECT_FALSE(ObtenerCantidadDetallada(QString(), ind, "R2", "IT1", q));
}

}  // namespace
}  // namespace velmara
