#include "budget/recalculo.h"

#include <QRandomGenerator>
#include <algorithm>

#include "budget/archivos_presupuesto.h"
#include "budget/principal.h"
#include "kernel/configuracion.h"
#include "kernel/disenos_presupuesto.h"
#include "kernel/registros.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/textos.h"
#include "tests/apoyo/apoyo.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

namespace velmara {
namespace {

using prueba::ActividadPrueba;
using prueba::AnalisisPrueba;
using prueba::ComponentePrueba;
using prueba::RecursoPrueba;
using R = RegAnalisisBasico;

class RecalculoPresupuesto : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    Config().DecimalesDinero = 2;
    PrincipalPresupuesto().RelacionFactoresAIU = 1;
    PrincipalPresupuesto().FactorAIU = 0.25;
    AsignarArchivosPresupuesto(Datos() + QStringLiteral("OBRA"));
  }
  ImagenPresupuesto Imagen(const std::vector<AnalisisPrueba>& items, const std::vector<ActividadPrueba>& actividades = {},
                           const std::vector<AnalisisPrueba>& analisis = {}) {
    ImagenPresupuesto img;
    for (const RecursoPrueba& r : std::vector<RecursoPrueba>{{"UNO", "PESO", "UN", "MAT", "1"},
                                                             {"O1", "OFICIAL", "HC", "M.O", "50"},
                                                             {"GORDO", "TODO", "UN", "MAT", "1234567.89"}})
      img.Rec += prueba::RegistroRecurso(r);
    for (const auto& a : analisis) img.Apu += prueba::RegistroAnalisis(a);
    for (const auto& a : items) img.Itm += prueba::RegistroAnalisis(a);
    for (const auto& a : actividades) img.Act += prueba::RegistroActividad(a);
    IndexarPresupuesto(img);
    return img;
  }
};

// An item whose total is its quantity (one line of a resource priced 1).
AnalisisPrueba Item(const std::string& codigo, const std::string& cantidad, const std::string& actividad = "",
                    const std::string& participacion = "") {
  return {codigo, "", "ITEM", "UN", cantidad, "", actividad, participacion, "0", {{"UNO", "", "1", "", 'R', 'R'}}};
}
AnalisisPrueba Capitulo(const std::string& codigo, const std::string& nivel) {
  return {codigo, "", "CAPITULO", "", "", "", "", "", nivel, {}};
}

std::string Campo(const std::string& archivo, int largo, int64_t n, CampoRegistro c) {
  return std::string(RecortarEspacios(LeerCampo(std::string_view(archivo).substr(size_t(n - 1) * size_t(largo), size_t(largo)), c)));
}

// Chapters nested and closed back to level 1, items before the first chapter, a level-8
// chapter that skips levels, the last record an item: each chapter holds its own items
// and the chapters inside it, and a chapter closed earlier is never written again.
TEST_F(RecalculoPresupuesto, TotalesDeCapitulos) {
  ImagenPresupuesto img = Imagen({Item("I0", "5"), Capitulo("C1", "1"), Item("I1", "10"), Capitulo("C2", "2"),
                                  Item("I2", "20"), Capitulo("C1B", "1"), Item("I3", "40"), Capitulo("C8", "8"),
                                  Item("I4", "80")});
  CalcularPresupuesto(img, nullptr, true);
  struct Esperado {
    int64_t n;
    const char* total;
  };
  for (const Esperado& e : {Esperado{1, "5"}, {2, "30"}, {3, "10"}, {4, "20"}, {6, "120"}, {8, "80"}, {9, "80"}}) {
    EXPECT_EQ(Campo(img.Itm, R::Largo, e.n, R::Total), e.total) << e.n;
    if (e.n == 2 || e.n == 4 || e.n == 6 || e.n == 8) { EXPECT_EQ(Campo(img.Itm, R::Largo, e.n, R::PrecioUnitario), "") << e.n; }
  }
  EXPECT_EQ(PrincipalPresupuesto().CostoDirectoPresupuesto, 155.0);
  EXPECT_EQ(PrincipalPresupuesto().CostoIndirectoPresupuesto, 38.75);
  const auto& c = Recalculo().CapitulosDeItems;
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0], std::make_pair(std::string("I0       "), std::string()));
  EXPECT_EQ(c[2], std::make_pair(std::string("I2       "), std::string("C2       ")));
  EXPECT_EQ(c[4], std::make_pair(std::string("I4       "), std::string("C8       ")));
  // One .IGR record per item, none for chapters.
  EXPECT_EQ(img.Igr.size(), 5u * 100);
  EXPECT_EQ(img.Igr.substr(400, 9), "I4       ");
}

// A total above a thousand million keeps every digit of its whole part: the decimals give
// way; the chapter gets the same.
TEST_F(RecalculoPresupuesto, TotalGrandeConservaSusCifras) {
  ImagenPresupuesto img = Imagen({Capitulo("C1", "1"),
                                  {"I9", "", "GRANDE", "UN", "1000.0001", "", "", "", "0", {{"GORDO", "", "1", "", 'R', 'R'}}}});
  CalcularPresupuesto(img, nullptr, true);
  EXPECT_EQ(Campo(img.Itm, R::Largo, 2, R::Total), "1234568013.5");  // 1234568013.456789
  EXPECT_EQ(Campo(img.Itm, R::Largo, 1, R::Total), "1234568013.5");
}

// Activities: amounts, quantities and labour days of their items; an activity code not in
// .ACT changes nothing; crews 0 and blank count as one; columns 179 and 180 stay.
TEST_F(RecalculoPresupuesto, Actividades) {
  auto conManoObra = [](AnalisisPrueba a, const std::string& horas) {
    a.componentes = {{"O1", "", horas, "", 'R', 'R'}};
    return a;
  };
  ImagenPresupuesto img = Imagen(
      {conManoObra(Item("I1", "10", "ACT1", "100"), "2"), conManoObra(Item("I2", "7", "NOPE", "100"), "1"),
       conManoObra(Item("I3", "4", "ACT2", "50"), "1")},
      {{"ACT1", "UNA", "0", "3", "50", "0", "999", "999", "999"},
       {"ACT2", "DOS", "3", "4", "0", "", "999", "999", "999"},
       {"ACT3", "TRES", "3", "4", "0", "2", "999", "999", "999"}});
  img.Act[178] = 'Z';
  img.Act[179] = 'Y';
  CalcularPresupuesto(img, nullptr, true);
  constexpr int L = RegActividad::Largo;
  struct Esperado {
    int64_t n;
    const char *cantidad, *directo, *valor, *dias;
  };
  // I1: 10 x 100 = 1000 direct, 10 x 125 = 1250 with AIU, 10 x 2 hours; I3 half of 4 x 50.
  for (const Esperado& e : {Esperado{1, "10", "1000", "1250", "20"}, {2, "2", "100", "125", "2"}, {3, "", "", "", ""}}) {
    SCOPED_TRACE(e.n);
    EXPECT_EQ(Campo(img.Act, L, e.n, RegActividad::Cantidad), e.cantidad);
    EXPECT_EQ(Campo(img.Act, L, e.n, RegActividad::ValorDirecto), e.directo);
    EXPECT_EQ(Campo(img.Act, L, e.n, RegActividad::Valor), e.valor);
    EXPECT_EQ(Campo(img.Act, L, e.n, RegActividad::DiasManoObra), e.dias);
    EXPECT_EQ(Campo(img.Act, L, e.n, RegActividad::Libre11), "");
  }
  EXPECT_EQ(img.Act.substr(178, 2), "ZY");
  EXPECT_EQ(Campo(img.Act, L, 1, RegActividad::Cuadrillas), "0");
}

// The listings: a resource of several items is once in .RAC with the sum (and in its own
// record), once per item in .RIT and .DET; .CCP rows by record with the class shares of
// the next .IGR record for items only; .PCL sorted by classification and description.
TEST_F(RecalculoPresupuesto, Listados) {
  AnalisisPrueba i1 = Item("I1", "10");
  i1.clasificacion = "ZZ";
  i1.descripcion = "BETA";
  i1.componentes.push_back({"O1", "", "2", "", 'R', 'R'});
  i1.componentes.push_back({"SUB", "", "1", "", 'R', 'A'});
  AnalisisPrueba i2 = Item("I2", "5");
  i2.clasificacion = "AA";
  i2.descripcion = "ALFA";
  ImagenPresupuesto img =
      Imagen({i2, Capitulo("C1", "1"), i1}, {}, {{"SUB", "", "MEZCLA", "M3", "1", "MAT", "", "", "", {{"UNO", "", "3", "", 'R', 'R'}}}});
  CalcularPresupuesto(img, nullptr, true);
  ListadosPresupuesto l;
  ASSERT_EQ(GenerarResultadosPresupuesto(img, nullptr, &l), QString());
  EXPECT_TRUE(Recalculo().RecursosAcarreados.empty());
  EXPECT_TRUE(Recalculo().AnalisisAcarreados.empty());
  // I2: 5 of UNO; I1: 10 + 30 (through SUB) of UNO, 20 of O1. Direct cost 5 + 10 x 104.
  ASSERT_EQ(l.Rac.size(), 2u * 170);
  EXPECT_EQ(l.Rac.substr(0, 9), "O1       ");
  EXPECT_EQ(Campo(l.Rac, 170, 2, {118, 12}), "45");
  EXPECT_EQ(l.Rac.substr(164, 6), "\r\n" + std::string(4, ' '));
  EXPECT_EQ(Campo(img.Rec, 255, 1, RegRecursoBasico::CantidadObra), "45");
  EXPECT_EQ(LeerCampo(std::string_view(img.Rec).substr(0, 255), RegRecursoBasico::CantidadObra), "          45");
  EXPECT_EQ(Campo(img.Rec, 255, 3, RegRecursoBasico::CantidadObra), "");  // not reached
  ASSERT_EQ(l.Rit.size(), 3u * 180);  // (I1, O1), (I1, UNO), (I2, UNO)
  EXPECT_EQ(Campo(l.Rit, 180, 2, {1, 9}), "UNO");
  EXPECT_EQ(Campo(l.Rit, 180, 2, {118, 12}), "40");
  EXPECT_EQ(Campo(l.Rit, 180, 2, {130, 12}), "1");
  EXPECT_EQ(Campo(l.Rit, 180, 2, {142, 12}), "40");
  EXPECT_EQ(Campo(l.Rit, 180, 2, {160, 5}), "03.82");  // 40 of 1045
  EXPECT_EQ(Campo(l.Rit, 180, 2, {165, 9}), "I1");
  EXPECT_EQ(l.Rit.substr(174, 6), "\r\n    ");
  ASSERT_EQ(l.Det.size(), 3u * 180);  // by code, then item
  EXPECT_EQ(l.Det.substr(180 * 1, 19), "UNO       I1       ");
  EXPECT_EQ(l.Det.substr(180 * 2, 19), "UNO       I2       ");
  ASSERT_EQ(l.Rcl.size(), 3u * 180);
  EXPECT_EQ(Campo(l.Rcl, 180, 1, {165, 9}), "AA");
  ASSERT_EQ(l.Rcp.size(), 3u * 180);
  EXPECT_EQ(Campo(l.Rcp, 180, 1, {165, 9}), "");  // I2 precedes every chapter
  EXPECT_EQ(Campo(l.Rcp, 180, 3, {165, 9}), "C1");
  ASSERT_EQ(l.Bac.size(), 170u);
  EXPECT_EQ(Campo(l.Bac, 170, 1, {130, 12}), "3.00");
  ASSERT_EQ(l.Ccp.size(), 3u * 300);
  EXPECT_EQ(Campo(l.Ccp, 300, 2, {189, 40}), "");  // the chapter
  EXPECT_EQ(l.Ccp.substr(300 + 229, 2), "\r\n");
  EXPECT_EQ(l.Ccp.substr(600 + 188, 40), " 3.846153896.1538462        0.        0.");  // I1: 4 and 100 of 104
  EXPECT_EQ(Campo(l.Ccp, 300, 3, {167, 10}), "2.");
  EXPECT_EQ(Campo(l.Ccp, 300, 3, {177, 12}), "20");
  EXPECT_EQ(l.Ccp.substr(188, 40), "      100.        0.        0.        0.");
  EXPECT_EQ(l.Pcl.substr(0, 300), l.Ccp.substr(300, 300));  // blank classification first
  EXPECT_EQ(l.Pcl.substr(300, 300), l.Ccp.substr(0, 300));  // AA
}

// The analysis listings write their totals in the money format of the settings: no
// thousands separators and ".00" for zero, while the unit prices keep their display texts.
TEST_F(RecalculoPresupuesto, TotalesDeAnalisisEnFormatoDinero) {
  // The fixture sets two money decimals and no pattern: the listings follow the decimals.
  Config().FormatoDinero.clear();
  Config().SeparadorMilesInformes = -1;
  AnalisisPrueba i1 = Item("I1", "1");
  i1.componentes = {{"CERO", "", "4", "", 'R', 'A'}, {"MILLON", "", "1", "", 'R', 'A'}};
  ImagenPresupuesto img = Imagen({i1}, {},
                                 {{"CERO", "", "NADA", "UN", "1", "MAT", "", "", "", {{"UNO", "", "0", "", 'R', 'R'}}},
                                  {"MILLON", "", "GRANDE", "UN", "1", "MAT", "", "", "", {{"GORDO", "", "1", "", 'R', 'R'}}}});
  CalcularPresupuesto(img, nullptr, true);
  ListadosPresupuesto l;
  ASSERT_EQ(GenerarResultadosPresupuesto(img, nullptr, &l), QString());
  const struct {
    const char* nombre;
    const std::string& listado;
    int largo;
  } listados[] = {{"BIT", l.Bit, 180}, {"BCL", l.Bcl, 180}, {"BCP", l.Bcp, 180}, {"BAC", l.Bac, 170}};
  for (const auto& x : listados) {
    SCOPED_TRACE(x.nombre);
    ASSERT_EQ(x.listado.size(), 2u * size_t(x.largo));  // CERO, then MILLON
    EXPECT_EQ(Campo(x.listado, x.largo, 1, {1, 9}), "CERO");
    EXPECT_EQ(Campo(x.listado, x.largo, 1, {130, 12}), "---");
    EXPECT_EQ(Campo(x.listado, x.largo, 1, {142, 12}), ".00");
    EXPECT_EQ(Campo(x.listado, x.largo, 2, {1, 9}), "MILLON");
    EXPECT_EQ(Campo(x.listado, x.largo, 2, {130, 12}), "1,234,567.89");
    EXPECT_EQ(Campo(x.listado, x.largo, 2, {142, 12}), "1234567.89");
  }
  // A total too wide for the column loses its decimals, never a digit of its whole part.
  CalcularPresupuesto(img, nullptr, true);
  for (ClaveResultado& e : Recalculo().AnalisisAcarreados) e.Cantidad = 1000;
  l = {};
  ASSERT_EQ(GenerarResultadosPresupuesto(img, nullptr, &l), QString());
  EXPECT_EQ(Campo(l.Bit, 180, 2, {142, 12}), "1234567890.0");
}

// A quantity whose whole part does not fit a listing's column stops the listings with a
// message naming the resource and the file, whichever listing meets it first; the
// resource's own record is left as it was.
TEST_F(RecalculoPresupuesto, ListadoConUnValorQueNoCabe) {
  AnalisisPrueba i1 = Item("I1", "10");
  i1.componentes.push_back({"O1", "", "2", "", 'R', 'R'});
  ImagenPresupuesto img = Imagen({i1});
  CalcularPresupuesto(img, nullptr, true);
  ASSERT_FALSE(Recalculo().RecursosAcarreados.empty());
  for (ClaveResultado& e : Recalculo().RecursosAcarreados) e.Cantidad = 1e15;
  const std::string recursos = img.Rec;
  ListadosPresupuesto l;
  try {
    GenerarResultadosPresupuesto(img, nullptr, &l);
    ADD_FAILURE() << "the listings passed";
  } catch (const ErrorPresupuesto& e) {
    EXPECT_TRUE(e.Texto.contains(QStringLiteral("no cabe"))) << e.Texto.toStdString();
    EXPECT_TRUE(e.Texto.contains(QStringLiteral("O1"))) << e.Texto.toStdString();
    EXPECT_TRUE(e.Texto.contains(RutasPresupuesto().RutaRIT)) << e.Texto.toStdString();
  }
  EXPECT_EQ(img.Rec, recursos);
}

// A listing long enough to be written in parts side by side: every (item, resource) row
// once, in order, with its own quantity; the store's copy and the detailed listing hold
// the same rows in (resource, item) order; a number that does not fit in a late part
// stops the listings naming its resource.
TEST_F(RecalculoPresupuesto, ListadoLargoEnPartes) {
  constexpr int kItems = 4500, kRecursos = 10;
  ImagenPresupuesto img;
  for (int r = 0; r < kRecursos; ++r)
    img.Rec += prueba::RegistroRecurso({"R" + std::to_string(r), "RECURSO", "UN", "MAT", "1"});
  for (int i = 1; i <= kItems; ++i) {
    AnalisisPrueba a = Item("I" + std::to_string(i), std::to_string(i));
    a.componentes.clear();
    for (int r = 0; r < kRecursos; ++r) a.componentes.push_back({"R" + std::to_string(r), "", "1", "", 'R', 'R'});
    img.Itm += prueba::RegistroAnalisis(a);
  }
  IndexarPresupuesto(img);
  CalcularPresupuesto(img, nullptr, true);
  const std::vector<ClaveResultado> acarreados = Recalculo().RecursosAcarreados;
  ListadosPresupuesto l;
  ASSERT_EQ(GenerarResultadosPresupuesto(img, nullptr, &l), QString());
  const size_t filas = size_t(kItems) * kRecursos;
  ASSERT_EQ(l.Rit.size(), filas * 180);
  ASSERT_EQ(l.Cdi.size(), filas * 180);
  ASSERT_EQ(l.Det.size(), filas * 180);
  auto clave = [](const std::string& f, size_t k, int primero, int segundo) {
    return f.substr(k * 180 + size_t(primero - 1), 9) + f.substr(k * 180 + size_t(segundo - 1), 9);
  };
  for (size_t k = 0; k < filas; ++k) {
    if (k > 0) {
      ASSERT_LT(clave(l.Rit, k - 1, 165, 1), clave(l.Rit, k, 165, 1)) << k;
      ASSERT_LT(clave(l.Cdi, k - 1, 1, 165), clave(l.Cdi, k, 1, 165)) << k;
    }
    const int64_t n = int64_t(k) + 1;
    ASSERT_EQ(Campo(l.Rit, 180, n, {118, 12}), Campo(l.Rit, 180, n, {166, 8})) << k;  // item Ii carries i
    ASSERT_EQ(Campo(l.Det, 180, n, {1, 9}), Campo(l.Cdi, 180, n, {1, 9})) << k;
    ASSERT_EQ(Campo(l.Det, 180, n, {11, 9}), Campo(l.Cdi, 180, n, {165, 9})) << k;
    ASSERT_EQ(Campo(l.Det, 180, n, {121, 12}), Campo(l.Cdi, 180, n, {118, 12})) << k;
  }

  Recalculo().RecursosAcarreados = acarreados;
  for (ClaveResultado& e : Recalculo().RecursosAcarreados)
    if (RecortarEspacios(e.Item) == "I999" && e.Codigo != "R0") e.Cantidad = 1e15;
  try {
    GenerarResultadosPresupuesto(img, nullptr, &l);
    ADD_FAILURE() << "the listings passed";
  } catch (const ErrorPresupuesto& e) {
    EXPECT_TRUE(e.Texto.contains(QStringLiteral("el registro de R1 "))) << e.Texto.toStdString();
    EXPECT_TRUE(e.Texto.contains(RutasPresupuesto().RutaRIT)) << e.Texto.toStdString();
  }
}

// A direct cost of 0 gives shares of 00.00; a budget that carries no resource makes no
// listing and says so.
TEST_F(RecalculoPresupuesto, SinCostoYSinRecursos) {
  ImagenPresupuesto img = Imagen({{"I1", "", "GRATIS", "UN", "3", "", "", "", "0", {{"UNO", "", "1", "", 'D', 'R'}}}});
  img.Rec.replace(117, 12, AjustarLongitud("0", 12));
  IndexarPresupuesto(img);
  CalcularPresupuesto(img, nullptr, true);
  ListadosPresupuesto l;
  ASSERT_EQ(GenerarResultadosPresupuesto(img, nullptr, &l), QString());
  EXPECT_EQ(Campo(l.Rit, 180, 1, {160, 5}), "00.00");
  EXPECT_EQ(Campo(l.Rac, 170, 1, {160, 5}), "00.00");

  img = Imagen({{"I1", "", "NADA", "UN", "3", "", "", "", "0", {{"UNO", "", "0", "", 'R', 'R'}}}});
  CalcularPresupuesto(img, nullptr, true);
  EXPECT_EQ(Campo(img.Itm, R::Largo, 1, R::PrecioUnitario), "0");
  l = {};
  EXPECT_EQ(GenerarResultadosPresupuesto(img, nullptr, &l),
            QStringLiteral("El proyecto actual no acarrea ni un sólo recurso"));
  EXPECT_TRUE(l.Rit.empty() && l.Rac.empty() && l.Ccp.empty());
}

// Records sorted by their keys agree with a stable sort of the key bytes compared as
// unsigned: short keys and long ones, two fields or one, equal keys in their order, bytes
// above 0x7F, blanks and a partial record at the end (dropped).
TEST_F(RecalculoPresupuesto, OrdenarRegistrosComoUnOrdenEstableDeLosBytes) {
  QRandomGenerator azar(11);
  const char letras[] = {'A', 'B', ' ', '0', '9', 'a', '\xd1', '\xf1', '\x7f', '\x80'};
  struct Caso {
    int largo;
    std::vector<std::pair<int, int>> claves;
  };
  const Caso casos[] = {
      {180, {{1, 9}, {165, 9}}}, {60, {{11, 24}}}, {60, {{5, 3}, {1, 2}}}, {300, {{147, 10}, {11, 90}}}, {40, {{40, 1}}}};
  for (const Caso& c : casos) {
    std::string datos;
    const int registros = 3000;
    for (int i = 0; i < registros; ++i) {
      std::string r(size_t(c.largo), ' ');
      for (char& x : r) x = letras[azar.bounded(int(sizeof letras))];
      // Few distinct keys, so that equal keys are common.
      for (const auto& [inicio, n] : c.claves)
        for (int k = 0; k < n; ++k) r[size_t(inicio - 1 + k)] = letras[azar.bounded(3)];
      datos += r;
    }
    datos += "RESTO";
    std::vector<int> orden(registros);
    for (int i = 0; i < registros; ++i) orden[size_t(i)] = i;
    auto clave = [&](int i) {
      std::string k;
      for (const auto& [inicio, n] : c.claves) k += datos.substr(size_t(i) * size_t(c.largo) + size_t(inicio - 1), size_t(n));
      return k;
    };
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
      const std::string x = clave(a), y = clave(b);
      return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
        return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
      });
    });
    std::string esperado;
    for (int i : orden) esperado += datos.substr(size_t(i) * size_t(c.largo), size_t(c.largo));
    std::string obtenido;
    if (c.claves.size() == 1) obtenido = OrdenarRegistros(datos, c.largo, {c.claves[0]});
    else obtenido = OrdenarRegistros(datos, c.largo, {c.claves[0], c.claves[1]});
    EXPECT_EQ(obtenido, esperado) << c.largo << " " << c.claves[0].second;
  }
}

}  // namespace
}  // namespace velmara
