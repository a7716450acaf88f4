#include "reports/inventario.h"

#include <QFile>
#include <algorithm>

#include "kernel/archivos.h"
#include "reporting/protocolo_informes.h"
#include "tests/reports/inventario_prueba.h"

namespace velmara::prueba {
namespace {

using V = std::vector<std::string>;

class ListadoInventario : public InventarioPrueba {
 protected:
  void SetUp() override {
    InventarioPrueba::SetUp();
    Almacen({{"C1", "CEMENTO", "MAT", "10", "4", "6", "1000"},
             {"A1", "ARENA", "MAT", "0", "0", "0", "0"},
             {"V1", "VIBRADOR", "EQU", "1", "0", "1", "25000"},
             {"P1", "PALA", "EQU", "2", "2", "0", "300"},
             {"O1", "OFICIAL", "M.O", "5", "5", "0", "40000"}});
  }
  ResultadoInforme Listar(const OpcionesInventario& o) {
    const QString ruta = RutaArchivoInventario(o.Parcial);
    EXPECT_TRUE(MarcarInsumos(ruta, o.Filtro, o.Grupo));
    return ListarInventario(o, grilla, nullptr);
  }
  Cuadricula grilla;
};

// The administrator with the four options sees the 19 columns, in their order; only the
// four value columns carry totals.
TEST_F(ListadoInventario, AdministradorConLasCuatroOpcionesVeDiecinueveColumnas) {
  OpcionesInventario o;
  o.Filtro = FiltroTodos;
  o.Grupo = GrupoTodos;
  o.Dinero = o.GrupoClf = o.SaldoInicial = o.PrecioPpto = true;
  ASSERT_TRUE(Listar(o).Correcto);
  EXPECT_EQ(Titulos(grilla),
            (V{"Código", "Descripción", "Unidad", "Grupo", "Clasificación", "Saldo Inicial", "Solicitudes", "Ordenes",
               "Entradas", "Salidas", "Saldo", "Precio Ppto", "Precio Bruto", "Precio Neto", "Fecha del Precio",
               "Valor Inicial", "Valor Entradas", "Valor Salidas", "Valor Saldo"}));
  const DefinicionListado l = DefinicionListadoInventario(o, true);
  std::vector<int> conTotal;
  for (size_t c = 0; c < l.Visibles.size(); ++c)
    if (std::find(l.Totales.begin(), l.Totales.end(), l.Visibles[c]) != l.Totales.end()) conTotal.push_back(int(c) + 1);
  EXPECT_EQ(conTotal, (std::vector<int>{16, 17, 18, 19}));
  // The grand total sums the entry values: 1000 + 25000 + 300 + 40000.
  EXPECT_EQ(grilla.TextMatrix(grilla.Rows() - 1, 16).toStdString(), "66300.00");
  EXPECT_EQ(grilla.FixedCols(), 1);
}

// Without "Ver precios, impuestos, desctos." on "Informes Almacén" no price or value
// column shows, whatever the options; Precio Ppto is not a price of the store.
TEST_F(ListadoInventario, OperadorSinDerechoDePreciosNoVePreciosNiValores) {
  Operador(false);
  EXPECT_FALSE(PuedeVerPreciosInformes());
  OpcionesInventario o;
  o.Dinero = o.SaldoInicial = o.PrecioPpto = true;
  ASSERT_TRUE(Listar(o).Correcto);
  EXPECT_EQ(Titulos(grilla), (V{"Código", "Descripción", "Unidad", "Saldo Inicial", "Solicitudes", "Ordenes", "Entradas",
                                "Salidas", "Saldo", "Precio Ppto"}));
  Operador(true);
  EXPECT_TRUE(PuedeVerPreciosInformes());
  ASSERT_TRUE(Listar(o).Correcto);
  EXPECT_EQ(Titulos(grilla).size(), 17u);
}

// The partial movement never shows the balances, whatever the check boxes say.
TEST_F(ListadoInventario, MovimientoParcialOcultaSaldos) {
  Almacen({{"C1", "CEMENTO", "MAT", "10", "4", "6", "1000"}}, true);
  OpcionesInventario o;
  o.Parcial = true;
  o.Dinero = o.SaldoInicial = true;
  ASSERT_TRUE(Listar(o).Correcto);
  EXPECT_EQ(Titulos(grilla), (V{"Código", "Descripción", "Unidad", "Solicitudes", "Ordenes", "Entradas", "Salidas",
                                "Precio Bruto", "Precio Neto", "Fecha del Precio", "Valor Entradas", "Valor Salidas"}));
}

// Filters and groups, and the sort modes that order by number.
TEST_F(ListadoInventario, FiltrosGruposYModos) {
  struct Caso {
    int filtro, grupo, modo;
    V codigos;
  };
  const Caso casos[] = {
      {FiltroTodos, GrupoTodos, 19, {"A1", "C1", "O1", "P1", "V1"}},  // by description
      {FiltroTodos, 2, 19, {"P1", "V1"}},                             // EQU only
      {FiltroMovidos, GrupoTodos, 19, {"C1", "O1", "P1", "V1"}},
      {FiltroExistencia, 0, 19, {"C1"}},                              // positive balance of MAT
      {FiltroMarcados, GrupoTodos, 19, {}},                           // nothing chosen: nothing
      {FiltroTodos, GrupoTodos, 21, {"O1", "V1", "C1", "P1", "A1"}},  // largest entry value first
      {FiltroTodos, GrupoTodos, 20, {"A1", "P1", "O1", "V1", "C1"}},  // smallest balance first
  };
  for (const Caso& k : casos) {
    OpcionesInventario o;
    o.Filtro = k.filtro;
    o.Grupo = k.grupo;
    o.Modo = k.modo;
    ASSERT_TRUE(Listar(o).Correcto);
    V codigos = Codigos(grilla);
    if (k.modo == 20) {
      // Equal balances keep no fixed order among themselves: compare the ends.
      ASSERT_EQ(codigos.size(), 5u);
      EXPECT_EQ(codigos.back(), "C1");
      EXPECT_EQ(codigos[3], "V1");
      continue;
    }
    EXPECT_EQ(codigos, k.codigos) << k.filtro << " " << k.grupo << " " << k.modo;
  }
  // Only the mode of the largest entry value lists from the last record.
  OpcionesInventario o;
  for (int modo = PrimerModoInventario; modo <= UltimoModoInventario; ++modo) {
    o.Modo = modo;
    EXPECT_EQ(DefinicionListadoInventario(o, true).OrdenInverso, modo == UltimoModoInventario) << modo;
  }
}

// The group modes break by group and show a subtotal row after each group.
TEST_F(ListadoInventario, ModoPorGrupoCortaConSubtotal) {
  OpcionesInventario o;
  o.Filtro = FiltroTodos;
  o.Grupo = GrupoTodos;
  o.Dinero = true;
  o.Modo = 17;
  ASSERT_TRUE(Listar(o).Correcto);
  std::vector<std::string> col0;
  for (int f = 1; f < grilla.Rows(); ++f) col0.push_back(grilla.TextMatrix(f, 0).trimmed().toStdString());
  // Headings carry the group; each group closes with its subtotal.
  EXPECT_EQ(col0.front(), "EQU");
  EXPECT_NE(std::find(col0.begin(), col0.end(), "M.O"), col0.end());
  EXPECT_NE(std::find(col0.begin(), col0.end(), "MAT"), col0.end());
  // Header cells take the column colours of the settings, headings and subtotals the
  // title colours, as every report does.
  const std::vector<EstiloCeldaInforme>& estilos = EstilosCeldasInforme();
  ASSERT_FALSE(estilos.empty());
  EXPECT_EQ(estilos.front().Fila, 0);
  EXPECT_EQ(estilos.front().ColorFondo, uint32_t(Config().SegundoPlanoColumnas));
  EXPECT_EQ(estilos.front().ColorTexto, uint32_t(Config().PrimerPlanoColumnas));
  const auto subtotal =
      std::find_if(estilos.begin(), estilos.end(), [](const EstiloCeldaInforme& e) { return e.Fila == 1; });
  ASSERT_NE(subtotal, estilos.end());  // the first heading
  EXPECT_EQ(subtotal->ColorFondo, uint32_t(Config().SegundoPlanoTitulos));
  EXPECT_EQ(subtotal->ColorTexto, uint32_t(Config().PrimerPlanoTitulos));
}

// A listing written as a new report writes it (only the fields it shows, by their place
// in the record) gives the inventory's grid cell for cell, with its group headings,
// subtotals and total, and the same coloured cells.
TEST_F(ListadoInventario, UnListadoDefinidoDaLaGrillaDelInventario) {
  OpcionesInventario o;
  o.Filtro = FiltroTodos;
  o.Grupo = GrupoTodos;
  o.Dinero = o.GrupoClf = true;
  o.Modo = 17;  // " Grupo - Insumo [Ctrl+3] "
  ASSERT_TRUE(Listar(o).Correcto);
  const std::vector<EstiloCeldaInforme> estilosInventario = EstilosCeldasInforme();

  DefinicionListado l;
  l.Ruta = RutasAlmacen().RutaInventario;
  l.LargoRegistro = 400;
  l.Campos = {{1, 9, {" Código "}},
              {11, 90, {" Descripción "}},
              {101, 6, {" Unidad "}},
              {107, 3, {" Grupo "}},
              {110, 8, {" Clasificación "}},
              {128, 12, {" Solicitudes "}, "C", 1},
              {140, 12, {" Ordenes "}, "C", 1},
              {152, 12, {" Entradas "}, "C", 1},
              {164, 12, {" Salidas "}, "C", 1},
              {176, 12, {" Saldo "}, "C", 1},
              {188, 10, {" Precio Bruto "}, "V", 1},
              {198, 10, {" Precio Neto "}, "V", 1},
              {208, 10, {" Fecha del Precio"}, "F", 1},
              {220, 12, {" Valor Entradas "}, "V", 1},
              {232, 12, {" Valor Salidas "}, "V", 1},
              {264, 12, {" Valor Saldo "}, "V", 1}};
  for (int f = 1; f <= 16; ++f) l.Visibles.push_back(f);
  l.Totales = {14, 15, 16};
  l.Orden = {4, 2};
  l.Grupos = {4};
  l.Subtotales = l.TotalGeneral = true;
  l.ColumnasFijas = 1;
  FuenteListado(l, 17);
  Cuadricula definida;
  ASSERT_TRUE(ListarInforme(l, definida, nullptr).Correcto);

  ASSERT_EQ(definida.Rows(), grilla.Rows());
  ASSERT_EQ(definida.Cols(), grilla.Cols());
  EXPECT_EQ(definida.FixedRows(), grilla.FixedRows());
  EXPECT_EQ(definida.FixedCols(), grilla.FixedCols());
  for (int f = 0; f < grilla.Rows(); ++f)
    for (int c = 0; c < grilla.Cols(); ++c)
      EXPECT_EQ(definida.TextoCelda(f, c), grilla.TextoCelda(f, c)) << f << ", " << c;
  const std::vector<EstiloCeldaInforme>& estilos = EstilosCeldasInforme();
  ASSERT_EQ(estilos.size(), estilosInventario.size());
  for (size_t i = 0; i < estilos.size(); ++i) {
    EXPECT_EQ(estilos[i].Fila, estilosInventario[i].Fila) << i;
    EXPECT_EQ(estilos[i].Columna, estilosInventario[i].Columna) << i;
    EXPECT_EQ(estilos[i].ColorFondo, estilosInventario[i].ColorFondo) << i;
  }
  // Three groups, each with its heading and subtotal, and the total of the entry values.
  EXPECT_EQ(grilla.TextMatrix(1, 0).trimmed(), QStringLiteral("EQU"));
  EXPECT_EQ(grilla.Rows(), 1 + 3 * 2 + 5 + 1);
  EXPECT_EQ(grilla.TextMatrix(grilla.Rows() - 1, 13).toStdString(), "66300.00");
}

// The marks: 397 moved (or any with "Todos") in the group, 396 positive balance in the
// group; the user's 398 stays.
TEST_F(ListadoInventario, MarcarInsumosEscribeSoloSusDosBytes) {
  const QString ruta = RutasAlmacen().RutaInventario;
  std::string antes = LeerBytes(ruta);
  antes[size_t(400 + PosElegido - 1)] = 'M';  // the user chose A1
  ASSERT_TRUE(EscribirBytes(ruta, antes));
  ASSERT_TRUE(MarcarInsumos(ruta, FiltroMovidos, 0));
  const std::string despues = LeerBytes(ruta);
  auto marcas = [&](int n) {
    const size_t b = size_t(n - 1) * 400;
    return std::string{despues[b + PosEnExistencia - 1], despues[b + PosMovido - 1], despues[b + PosElegido - 1]};
  };
  EXPECT_EQ(marcas(1), "MM ");  // C1: MAT, moved, in stock
  EXPECT_EQ(marcas(2), "  M");  // A1: MAT, not moved; chosen
  EXPECT_EQ(marcas(3), "   ");  // V1: not MAT
  for (size_t i = 0; i < despues.size(); ++i) {
    if (i % 400 < 395 || i % 400 > 397) {
      ASSERT_EQ(despues[i], antes[i]) << i;
    }
  }
}

// A file of several blocks, with the marks already right on some records and wrong on
// others: each record ends with its own marks and no other byte changes.
TEST_F(ListadoInventario, MarcarInsumosEnArchivoGrande) {
  const QString ruta = RutasAlmacen().RutaInventario;
  std::vector<FilaInventario> filas;
  for (int i = 0; i < 5000; ++i) {
    const bool movido = i % 3 == 0, enExistencia = i % 7 < 3;
    filas.push_back({"I" + std::to_string(i), "INSUMO", i % 11 == 0 ? "EQU" : "MAT", movido ? "5" : "0", "0",
                     enExistencia ? "2" : "0", "0"});
  }
  Almacen(filas);
  std::string antes = LeerBytes(ruta);
  auto esperadas = [&](int i) {
    const char marca = i % 11 == 0 ? ' ' : 'M';
    return std::string{i % 7 < 3 ? marca : ' ', i % 3 == 0 ? marca : ' '};
  };
  // Runs of right marks of many lengths, crossing the blocks the file is read in.
  for (int i = 0; i < 5000; ++i) {
    if ((i / 37) % 2 == 0 || i % 2048 == 0) continue;
    const std::string m = esperadas(i);
    antes[size_t(i) * 400 + PosEnExistencia - 1] = m[0];
    antes[size_t(i) * 400 + PosMovido - 1] = m[1];
  }
  ASSERT_TRUE(EscribirBytes(ruta, antes));
  ASSERT_TRUE(MarcarInsumos(ruta, FiltroMovidos, 0));
  const std::string despues = LeerBytes(ruta);
  ASSERT_EQ(despues.size(), antes.size());
  for (int i = 0; i < 5000; ++i) {
    const size_t b = size_t(i) * 400;
    ASSERT_EQ((std::string{despues[b + PosEnExistencia - 1], despues[b + PosMovido - 1]}), esperadas(i)) << i;
    for (size_t k = 0; k < 400; ++k)
      if (k != size_t(PosEnExistencia - 1) && k != size_t(PosMovido - 1)) ASSERT_EQ(despues[b + k], antes[b + k]) << i;
  }
}

// The insumo file is copied over the inventory file when newer (or when that is missing).
TEST_F(ListadoInventario, InsumosMasNuevosSeCopianSobreElInventario) {
  const QString inv = RutasAlmacen().RutaInventario;
  const std::string trabajo = LeerBytes(inv);
  ASSERT_TRUE(PrepararArchivoInventario());
  EXPECT_EQ(LeerBytes(inv), trabajo);  // older insumos: untouched
  Envejecer(inv, 7200);
  ASSERT_TRUE(PrepararArchivoInventario());
  EXPECT_EQ(LeerBytes(inv), LeerBytes(RutasAlmacen().RutaInsumos));
  ASSERT_TRUE(BorrarArchivo(inv));
  ASSERT_TRUE(PrepararArchivoInventario());
  EXPECT_EQ(LeerBytes(inv), LeerBytes(RutasAlmacen().RutaInsumos));
}

}  // namespace
}  // namespace velmara::prueba

namespace velmara::prueba {
namespace {

// A work file the user cannot write: the marks are refused with the reason and the file
// keeps its bytes.
TEST_F(ListadoInventario, ArchivoSinPermisoNoSeMarca) {
  const QString inv = RutasAlmacen().RutaInventario;
  const std::string antes = LeerBytes(inv);
  QFile::setPermissions(inv, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  bool marco = true;
  QString error;
  {
    SinPrivilegios usuario(Raiz(), {Datos()});
    ASSERT_TRUE(usuario.Vale());
    marco = MarcarInsumos(inv, FiltroTodos, GrupoTodos, &error);
  }
  QFile::setPermissions(inv, QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_FALSE(marco);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(LeerBytes(inv), antes);
}

}  // namespace
}  // namespace velmara::prueba
