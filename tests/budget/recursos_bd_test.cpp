#include "budget/recursos_bd.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <map>

#include "budget/enlace_presupuesto.h"
#include "budget/ventana_recsbd.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "platform/cuadricula_vista.h"
#include "platform/medida_texto.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/arranque.h"
#include "shell/ventana_bdzelto.h"
#include "tests/apoyo/apoyo.h"
#include "tests/apoyo/fallar_escrituras.h"

namespace velmara {
namespace {

using prueba::LeerBytes;

// A row of InsumosParaRecursos from its columns 1 to 9 and 11.
FilaInsumoRecurso Fila(std::initializer_list<const char*> c, const char* clasificacion = "") {
  FilaInsumoRecurso f;
  int i = 1;
  for (const char* t : c) f[size_t(i++)] = QString::fromUtf8(t);
  f[11] = QString::fromUtf8(clasificacion);
  return f;
}

// The loading rules, in order: a resource of another unit or description is not proposed,
// nor one that agrees in everything; a blank resource always is.
TEST(RecursosBDPropuesta, Reglas) {
  struct Caso {
    const char* nombre;
    FilaInsumoRecurso fila;
    bool propuesta;
  };
  const Caso casos[] = {
      {"precio distinto", Fila({"I1", "CEMENTO", "BTO", "30000", "R1", "cemento ", "bto", "28000", "20240101"}), true},
      {"todo igual", Fila({"I1", "CEMENTO", "BTO", "28000", "R1", "CEMENTO", "BTO", "28000.00", "20240101"}), false},
      {"otra unidad", Fila({"I1", "CEMENTO", "BTO", "30000", "R1", "CEMENTO", "KG", "28000", "20240101"}), false},
      {"otra descripcion", Fila({"I1", "CEMENTO", "BTO", "30000", "R1", "CEMENTO BLANCO", "BTO", "28000", ""}), false},
      {"sin recurso", Fila({"I1", "CEMENTO", "BTO", "30000", "", "", "", "", ""}), true},
      {"sin codigo de recurso", Fila({"I1", "CEMENTO", "BTO", "30000", " ", "CEMENTO", "KG", "1", ""}), true},
  };
  for (const Caso& c : casos) EXPECT_EQ(ActualizacionRecursosBD::Propuesta(c.fila), c.propuesta) << c.nombre;
}

// A database of either version beside a store with insumos.
class RecursosBDPrueba : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    Config().DecimalesDinero = 2;
    bd_ = Datos() + QStringLiteral("bd/");
    almacen_ = Datos() + QStringLiteral("almacen/");
    ASSERT_TRUE(QDir().mkpath(bd_));
    ASSERT_TRUE(QDir().mkpath(almacen_));
    AsignarRutasAlmacen(almacen_ + QStringLiteral("ALMACEN"));
    Config().BaseDatosZelto = bd_ + QStringLiteral("RECURSOS");
    Config().ActualizarRecursosZelto = -1;
  }
  void TearDown() override {
    ReiniciarControlTransaccion();
    EntornoPrueba::TearDown();
  }

  // The database: its version line and resources (code, description, unit, class, price, date).
  void Base(const char* version, const std::vector<std::array<std::string, 6>>& recursos) {
    const DisenoRecursosBD* d = DisenoRecursosBDVersion(QString::fromUtf8(version));
    const int largo = d ? d->Largo : 255;
    std::string rec;
    for (const auto& r : recursos) {
      std::string s = RegistroEnBlanco(largo);
      for (int i = 0; i < largo; ++i) s[size_t(i)] = char('a' + i % 26);  // bytes no field owns stay as they are
      const CampoRegistro campos[] = {{1, 9}, {11, 90}, {101, 6}, {107, 3}, {118, 12}, {130, 10}};
      const CampoRegistro camposD[] = {d ? d->Codigo : campos[0], d ? d->Descripcion : campos[1],
                                       d ? d->Unidad : campos[2], d ? d->Clase : campos[3],
                                       d ? d->Precio : campos[4], d ? d->FechaPrecio : campos[5]};
      for (int k = 0; k < 6; ++k) FijarCampo(s, camposD[k], r[size_t(k)]);
      rec += s;
    }
    ASSERT_TRUE(prueba::EscribirBytes(bd_ + QStringLiteral("RECURSOS.ZLT"), std::string(version) + "\r\nOTRA\r\n"));
    ASSERT_TRUE(prueba::EscribirBytes(bd_ + QStringLiteral("RECURSOS.REC"), rec));
  }
  // The store's insumos (code, description, unit, group), their index loaded.
  void Insumos(const std::vector<std::array<std::string, 4>>& insumos) {
    std::string isu;
    const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
    for (const auto& i : insumos) {
      std::string r = RegistroEnBlanco(RegInsumo::Largo);
      FijarCampo(r, d.Campo(RegInsumo::Codigo), i[0]);
      FijarCampo(r, d.Campo(RegInsumo::Descripcion), i[1]);
      FijarCampo(r, d.Campo(RegInsumo::Unidad), i[2]);
      FijarCampo(r, d.Campo(RegInsumo::Grupo), i[3]);
      isu += r;
    }
    ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaInsumos, isu));
    IndiceCargar(false, RutasAlmacen().RutaInsumos, RegInsumo::Largo, 1, 9, &IndicesAlmacen().IndiceInsumos);
  }
  std::string Rec() const { return LeerBytes(bd_ + QStringLiteral("RECURSOS.REC")); }
  std::string Isu() const { return LeerBytes(RutasAlmacen().RutaInsumos); }
  static std::string Campo(const std::string& bytes, int largo, int n, CampoRegistro c) {
    return std::string(RecortarEspacios(LeerCampo(std::string_view(bytes).substr(size_t(largo) * size_t(n - 1), size_t(largo)), c)));
  }
  std::string Vinculo(int n) const {
    return Campo(Isu(), RegInsumo::Largo, n, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Vinculo));
  }
  std::map<QString, std::string> Archivos() const {
    std::map<QString, std::string> m;
    for (const QString& carpeta : {bd_, almacen_})
      for (const QString& f : QDir(carpeta).entryList(QDir::Files | QDir::Hidden)) m[carpeta + f] = LeerBytes(carpeta + f);
    return m;
  }
  QString bd_, almacen_;
};

// The index is loaded for both versions with their record lengths; another version, the
// setting off or no database leave it empty.
TEST_F(RecursosBDPrueba, CargarIndice) {
  struct Caso {
    const char* version;
    bool activa;
    int cargados;
  };
  for (const Caso c : {Caso{"OBRA 1.8.4", true, 2}, Caso{"ZELTO 2.0.1", true, 2}, Caso{"OBRA 1.6.0", true, 0},
                       Caso{"OBRA 1.8.4", false, 0}}) {
    SCOPED_TRACE(c.version);
    Base(c.version, {{"R1", "CEMENTO", "BTO", "MAT", "28000", "20240101"}, {"R2", "ARENA", "M3", "MAT", "5", ""}});
    Config().ActualizarRecursosZelto = c.activa ? -1 : 0;
    CargarIndiceRecursosBD(false);
    EXPECT_EQ(IndiceContarCodigos(RecursosBD().IndiceRecursosBD), c.cargados);
    EXPECT_EQ(IndiceBuscarCodigo(RecursosBD().IndiceRecursosBD, "R2") == 2, c.cargados == 2);
  }
  // The start-up and the accepted setting reload it through the hooks the budget part fills.
  Config().ActualizarRecursosZelto = -1;
  ReiniciarRecursosBD();
  RegistrarEnlacePresupuesto();
  ServiciosPrograma().CargarIndiceRecursosBD();
  EXPECT_EQ(IndiceContarCodigos(RecursosBD().IndiceRecursosBD), 2);
  Base("ZELTO 2.0.1", {{"R9", "X", "U", "MAT", "1", ""}});
  ASSERT_TRUE(CargarIndiceRecursosBDAlAceptar());
  CargarIndiceRecursosBDAlAceptar()(0);
  EXPECT_EQ(IndiceBuscarCodigo(RecursosBD().IndiceRecursosBD, "R9"), 1);
  QuitarEnlacePresupuesto();
  EXPECT_FALSE(CargarIndiceRecursosBDAlAceptar());
}

// In both versions: a found resource takes only the price and the date; an insumo declared
// new becomes a resource under its own code, or the next free one when that code is a
// resource already; the insumos' Vínculo names them; the marks are cleared.
TEST_F(RecursosBDPrueba, ActualizarEnAmbasVersiones) {
  for (const char* version : {"OBRA 1.8.4", "ZELTO 2.0.1"}) {
    SCOPED_TRACE(version);
    const DisenoRecursosBD* d = DisenoRecursosBDVersion(QString::fromUtf8(version));
    ASSERT_NE(d, nullptr);
    Base(version, {{"000000001", "CEMENTO", "BTO", "MAT", "28000", "20240101"},
                   {"000000007", "ARENA", "M3", "MAT", "5", "20240101"}});
    Insumos({{"I1", "CEMENTO", "BTO", "MAT"}, {"000000007", "LADRILLO", "UND", "MAT"}, {"I3", "YESO", "KG", "MAT"}});
    CargarIndiceRecursosBD(false);
    const std::string antes = Rec();
    ActualizacionRecursosBD a({Fila({"I1", "CEMENTO", "BTO", "30500.25", "000000001", "CEMENTO", "BTO", "28000", "20240101"}),
                               Fila({"000000007", "LADRILLO", "UND", "900", "", "", "", "", ""}, "C-12"),
                               Fila({"I3", "YESO", "KG", "2", "000000007", "ARENA", "M3", "5", "20240101"}),
                               Fila({"NOESTA", "TUBO", "ML", "4", "", "", "", "", ""})},
                              QStringLiteral("20250314"));
    EXPECT_TRUE(a.Marcada(0));
    EXPECT_TRUE(a.Marcada(1));
    EXPECT_FALSE(a.Marcada(2));
    a.DefinirNuevo(2);
    EXPECT_TRUE(a.Marcada(2));
    EXPECT_TRUE(a.Fila(2)[5].isEmpty() && a.Fila(2)[6].isEmpty() && a.Fila(2)[8].isEmpty());
    const ResultadoRecursosBD r = a.Actualizar();
    ASSERT_TRUE(r.Correcto) << r.Texto.toStdString();
    EXPECT_EQ(r.Texto, QStringLiteral("La actualización se completo exitosamente"));
    const std::string rec = Rec();
    ASSERT_EQ(rec.size(), size_t(d->Largo) * 4);  // two added; the insumo of no store skipped
    // The found resource: price and date only, every other byte as it was.
    std::string esperado = antes.substr(0, size_t(d->Largo));
    FijarCampo(esperado, d->Precio, "30500.25");
    FijarCampo(esperado, d->FechaPrecio, "20250314");
    EXPECT_EQ(rec.substr(0, size_t(d->Largo)), esperado);
    EXPECT_EQ(rec.substr(size_t(d->Largo), size_t(d->Largo)), antes.substr(size_t(d->Largo), size_t(d->Largo)));
    // Insumo 000000007 is a resource's code already: the next free one; I3 keeps its own.
    EXPECT_EQ(Campo(rec, d->Largo, 3, d->Codigo), "000000008");
    EXPECT_EQ(Campo(rec, d->Largo, 3, d->Descripcion), "LADRILLO");
    EXPECT_EQ(Campo(rec, d->Largo, 3, d->Unidad), "UND");
    EXPECT_EQ(Campo(rec, d->Largo, 3, d->Clase), "MAT");
    EXPECT_EQ(Campo(rec, d->Largo, 3, d->Clasificacion), "C-12");
    EXPECT_EQ(Campo(rec, d->Largo, 3, d->Precio), "900");
    EXPECT_EQ(Campo(rec, d->Largo, 3, d->FechaPrecio), "20250314");
    EXPECT_EQ(Campo(rec, d->Largo, 4, d->Codigo), "I3");
    EXPECT_EQ(IndiceBuscarCodigo(RecursosBD().IndiceRecursosBD, "I3"), 4);
    EXPECT_EQ(Vinculo(1), "000000001");
    EXPECT_EQ(Vinculo(2), "000000008");
    EXPECT_EQ(Vinculo(3), "I3");
    EXPECT_TRUE(VerificarIndiceVigente(RutasAlmacen().RutaInsumos));
    for (int i = 0; i < a.Filas(); ++i) EXPECT_FALSE(a.Marcada(i));
    // Picking a resource copies its columns and marks the row; an unknown code changes nothing.
    EXPECT_TRUE(a.ElegirRecurso(3, QStringLiteral("000000008")));
    EXPECT_EQ(a.Fila(3)[6], QStringLiteral("LADRILLO"));
    EXPECT_EQ(a.Fila(3)[9], QStringLiteral("20250314"));
    EXPECT_TRUE(a.Marcada(3));
    EXPECT_FALSE(a.ElegirRecurso(0, QStringLiteral("NADA")));
    EXPECT_EQ(a.Fila(0)[5], QStringLiteral("000000001"));
  }
}

// A database of another version is refused with its box; nothing is written.
TEST_F(RecursosBDPrueba, OtraVersionRechazada) {
  Base("OBRA 1.6.0", {{"R1", "CEMENTO", "BTO", "MAT", "28000", "20240101"}});
  Insumos({{"I1", "CEMENTO", "BTO", "MAT"}});
  const auto antes = Archivos();
  ActualizacionRecursosBD a({Fila({"I1", "CEMENTO", "BTO", "1", "", "", "", "", ""})}, QStringLiteral("20250314"));
  const ResultadoRecursosBD r = a.Actualizar();
  EXPECT_FALSE(r.Correcto);
  EXPECT_TRUE(r.Advertencia);
  EXPECT_EQ(r.Titulo, QStringLiteral("Versión Zelto incompatible"));
  EXPECT_EQ(r.Texto, QStringLiteral("El presupuesto elegido corresponde a una\nversión de ZELTO [OBRA 1.6.0] no "
                                    "compatible con\nesta versión de VELMARA.\n\nPor favor conviértalo a la versión "
                                    "OBRA 1.8.4\npara poder vincularlo al almacén.\n"));
  EXPECT_EQ(Archivos(), antes);
  EXPECT_TRUE(a.Marcada(0));
}

// Each write of the update (the database's and the store's sides and the notes that link
// them) failed in turn leaves the database and the store as they were; a price whose
// whole part does not fit the field writes nothing either.
TEST_F(RecursosBDPrueba, FalloDejaTodoIgual) {
  Base("OBRA 1.8.4", {{"R1", "CEMENTO", "BTO", "MAT", "28000", "20240101"}});
  Insumos({{"I1", "CEMENTO", "BTO", "MAT"}, {"I2", "ARENA", "M3", "MAT"}});
  CargarIndiceRecursosBD(false);
  const auto filas = TablaInsumosRecursos{Fila({"I1", "CEMENTO", "BTO", "1", "R1", "CEMENTO", "BTO", "2", ""}),
                                          Fila({"I2", "ARENA", "M3", "5", "", "", "", "", ""})};
  const auto antes = Archivos();
  {
    ActualizacionRecursosBD a({Fila({"I1", "CEMENTO", "BTO", "1234567890123", "R1", "CEMENTO", "BTO", "2", ""})},
                              QStringLiteral("20250314"));
    const ResultadoRecursosBD r = a.Actualizar();
    EXPECT_FALSE(r.Correcto);
    EXPECT_TRUE(r.Texto.contains(QStringLiteral("[I1]"))) << r.Texto.toStdString();
    EXPECT_EQ(Archivos(), antes);
  }
  ResultadoRecursosBD r;
  const int paso = prueba::FallarCadaEscritura(
      {.foto = [this] { return Archivos(); }, .tope = 10},
      [&] {
        ActualizacionRecursosBD a(filas, QStringLiteral("20250314"));
        r = a.Actualizar();
        return r.Correcto;
      },
      [&](int) {
        EXPECT_TRUE(r.Texto.contains(QStringLiteral("No fue posible grabar el archivo:"))) << r.Texto.toStdString();
        EXPECT_EQ(IndiceContarCodigos(RecursosBD().IndiceRecursosBD), 1);
      });
  EXPECT_GE(paso, 9);
  EXPECT_EQ(Rec().size(), 2u * 255u);
  EXPECT_EQ(Vinculo(2), "I2");
}

// A partial record at the end of the database stays when only prices change, and the
// first added record takes its place. A kill at any write of the update leaves the
// database and the store both as they were or both updated once the next use of either
// has settled it, and then nothing of the update is left behind.
TEST_F(RecursosBDPrueba, CorteDejaBaseYAlmacenDeAcuerdo) {
  Base("OBRA 1.8.4", {{"R1", "CEMENTO", "BTO", "MAT", "28000", "20240101"}});
  const std::string cola = "registro a medias";
  ASSERT_TRUE(prueba::EscribirBytes(bd_ + QStringLiteral("RECURSOS.REC"), Rec() + cola));
  Insumos({{"I1", "CEMENTO", "BTO", "MAT"}, {"I2", "ARENA", "M3", "MAT"}});
  CargarIndiceRecursosBD(false);
  {
    ActualizacionRecursosBD a({Fila({"I1", "CEMENTO", "BTO", "3", "R1", "CEMENTO", "BTO", "2", ""})},
                              QStringLiteral("20250314"));
    ASSERT_TRUE(a.Actualizar().Correcto);
    ASSERT_EQ(Rec().size(), 255u + cola.size());
    EXPECT_EQ(Rec().substr(255), cola);
    EXPECT_EQ(Campo(Rec(), 255, 1, {118, 12}), "3");
  }
  const auto filas = TablaInsumosRecursos{Fila({"I1", "CEMENTO", "BTO", "4", "R1", "CEMENTO", "BTO", "3", ""}),
                                          Fila({"I2", "ARENA", "M3", "5", "", "", "", "", ""})};
  const auto antes = Archivos();
  auto Volver = [&] {
    for (const auto& [ruta, bytes] : Archivos()) QFile::remove(ruta);
    for (const auto& [ruta, bytes] : antes) ASSERT_TRUE(prueba::EscribirBytes(ruta, bytes));
    CargarIndiceRecursosBD(false);
  };
  ASSERT_TRUE(ActualizacionRecursosBD(filas, QStringLiteral("20250314")).Actualizar().Correcto);
  const auto despues = Archivos();
  ASSERT_EQ(Rec().size(), 2u * 255u);  // the added record over the partial one
  EXPECT_EQ(Campo(Rec(), 255, 2, {1, 9}), "I2");
  EXPECT_EQ(Vinculo(2), "I2");
  const QString almacen = almacen_ + QStringLiteral("ALMACEN"), base = Config().BaseDatosZelto;
  auto Par = [&](const std::map<QString, std::string>& m) {
    return std::make_pair(m.at(bd_ + QStringLiteral("RECURSOS.REC")), m.at(RutasAlmacen().RutaInsumos));
  };
  // Settled from the store's side, or first from the database's.
  for (const bool desdeBase : {false, true}) {
    SCOPED_TRACE(desdeBase);
    int paso = 1;
    for (;; ++paso) {
      SCOPED_TRACE(paso);
      ASSERT_LT(paso, 30);
      Volver();
      ReiniciarControlTransaccion();
      ControlPruebasTransaccion().FallarEnEscritura = paso;
      ControlPruebasTransaccion().Cortar = true;
      const ResultadoRecursosBD r = ActualizacionRecursosBD(filas, QStringLiteral("20250314")).Actualizar();
      ReiniciarControlTransaccion();
      if (r.Correcto) break;
      QString error;
      if (desdeBase) {
        EXPECT_TRUE(DeshacerTransaccionesPendientes(base, &error)) << error.toStdString();
        const auto par = Par(Archivos());
        EXPECT_TRUE(par == Par(antes) || par == Par(despues));
      }
      EXPECT_TRUE(DeshacerTransaccionesPendientes(almacen, &error)) << error.toStdString();
      const auto ahora = Archivos();
      EXPECT_TRUE(ahora == antes || ahora == despues);
    }
    EXPECT_GE(paso, 9);
  }
}

// Indexes behind their files: the database's is read again before the update, and an
// insumo index pointing at another insumo links nobody.
TEST_F(RecursosBDPrueba, IndicesAtrasados) {
  Base("OBRA 1.8.4", {{"R1", "CEMENTO", "BTO", "MAT", "28000", "20240101"}});
  Insumos({{"I1", "CEMENTO", "BTO", "MAT"}, {"I2", "ARENA", "M3", "MAT"}});
  CargarIndiceRecursosBD(false);
  IndiceGrabarCodigo(&IndicesAlmacen().IndiceInsumos, 1, "I2");
  IndiceGrabarCodigo(&IndicesAlmacen().IndiceInsumos, 2, "OTRO");
  // Another program puts R2 in front of R1.
  Base("OBRA 1.8.4", {{"R2", "ARENA", "M3", "MAT", "5", ""}, {"R1", "CEMENTO", "BTO", "MAT", "28000", "20240101"}});
  ActualizacionRecursosBD a({Fila({"I2", "ARENA", "M3", "6", "R2", "ARENA", "M3", "5", ""})}, QStringLiteral("20250314"));
  ASSERT_TRUE(a.Actualizar().Correcto);
  const std::string rec = Rec();
  EXPECT_EQ(Campo(rec, 255, 1, {118, 12}), "6");
  EXPECT_EQ(Campo(rec, 255, 2, {118, 12}), "28000");
  EXPECT_EQ(Vinculo(1), "");
  EXPECT_EQ(Vinculo(2), "");
}

// The window: the grid as loaded, Space and double click toggle the mark (Space keeps the
// column), "Definir como Nuevo" asks first, the pick fills the row, "Actualizar" asks and
// writes, all through the modal entry.
TEST_F(RecursosBDPrueba, Ventana) {
  Base("OBRA 1.8.4", {{"R1", "CEMENTO", "BTO", "MAT", "28000", "20240101"}, {"R2", "ARENA", "M3", "MAT", "5", "20231231"}});
  Insumos({{"I1", "CEMENTO", "BTO", "MAT"}, {"I2", "YESO", "KG", "MAT"}});
  CargarIndiceRecursosBD(false);
  // The document window that will open it, here a plain host: the window is its child.
  QWidget anfitrion;
  FijarVentanaPrincipal(&anfitrion);
  bool visto = false;
  FijarGuionDialogos([&](QDialog& d) {
    auto* w = dynamic_cast<RecsBD*>(&d);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), &anfitrion);
    visto = true;
    w->show();
    prueba::CapturarPantalla(QStringLiteral("recsbd"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Actualizar Recursos Zelto"));
    Cuadricula& g = w->Grid1();
    ASSERT_EQ(g.Rows(), 3);
    ASSERT_EQ(g.Cols(), 10);
    const QStringList titulos = {"Código", "Insumo", "Unidad", "Precio I", "Código", "Recurso Básico", "Unidad",
                                 "Precio R", "Fecha", "X"};
    for (int c = 0; c < 10; ++c) EXPECT_EQ(g.TextMatrix(0, c), titulos[c]);
    const QStringList fila1 = {"I1", "CEMENTO", "BTO", " 30000.00", "R1", "CEMENTO", "BTO", " 28000.00",
                               "2024/01/01", "X"};
    const QStringList fila2 = {"I2", "YESO", "KG", " 7.00", "", "NO EXISTE, SE AGREGARÁ", "", " ---", "//", "X"};
    for (int c = 0; c < 10; ++c) {
      EXPECT_EQ(g.TextMatrix(1, c), fila1[c]) << c;
      EXPECT_EQ(g.TextMatrix(2, c), fila2[c]) << c;
    }
    // Both code columns hold a whole nine-digit code at the grid's font, one pixel in from
    // the cell's edge and clear of the grid line.
    const QFontMetrics medida(w->Vista()->font());
    for (const int c : {0, 4})
      EXPECT_GT(g.ColWidth(c) / kTwipsPorPixel, 1 + medida.horizontalAdvance(QStringLiteral("000000002")) + 1) << c;
    // The descriptions show whole too, as does "NO EXISTE, SE AGREGARÁ": the window is as
    // wide as they need where the screen allows, also once centred before it shows (which
    // used to narrow it to two thirds of the screen).
    QFont negrita = w->Vista()->font();
    negrita.setBold(true);
    const int necesario = std::max(QFontMetrics(negrita).horizontalAdvance(QStringLiteral("Recurso Básico")),
                                   medida.horizontalAdvance(QStringLiteral("NO EXISTE, SE AGREGARÁ"))) + 2;
    const int limite = QGuiApplication::primaryScreen()->availableGeometry().width() - 16;
    EXPECT_GT(w->width(), limite * 2 / 3);
    if (w->width() < limite) EXPECT_GE(g.ColWidth(5) / kTwipsPorPixel, necesario);
    else EXPECT_EQ(w->width(), limite);
    // Space on row 1 in column 3 toggles and stays in column 3; a double click toggles back.
    g.Row(1);
    g.Col(3);
    w->Vista()->Sincronizar();
    QTest::keyClick(w->Vista(), Qt::Key_Space);
    EXPECT_EQ(g.TextMatrix(1, 9), QString());
    EXPECT_EQ(g.Col(), 3);
    emit w->Vista()->doubleClicked(w->Vista()->currentIndex());
    EXPECT_EQ(g.TextMatrix(1, 9), QStringLiteral("X"));
    // Row 1 declared new: No keeps it, Yes clears its resource.
    GuionUsuario::Responder(RespNo, QStringLiteral("En realidad desea definir como Nuevo el Insumo [I1] ?"));
    w->ClickNuevo();
    EXPECT_EQ(g.TextMatrix(1, 4), QStringLiteral("R1"));
    GuionUsuario::Responder(RespSi, QStringLiteral("En realidad desea definir como Nuevo el Insumo [I1] ?"));
    w->ClickNuevo();
    const QStringList nuevo = {"", "NO EXISTE, SE AGREGARÁ", "", " ---", "//", "X"};
    for (int c = 4; c < 10; ++c) EXPECT_EQ(g.TextMatrix(1, c), nuevo[c - 4]) << c;
    // Row 2 takes the picked resource R2.
    g.Row(2);
    w->MostrarLista = [](const ParametrosVentana& p) {
      EXPECT_EQ(p.TituloVentana, QStringLiteral(" Recursos Básicos BD Zelto"));
      EXPECT_EQ(p.LargoRegistroVentana, 255);
      EXPECT_EQ(p.NumeroVentana, 36);
      EXPECT_EQ(p.InicioColumnaVentana, (std::vector<int>{1, 11, 101, 107, 118}));
      p.EtiquetaRetornoVentana(QStringLiteral("R2"));
      return ResultadoVentana{};
    };
    w->ClickModificar();
    const QStringList elegido = {"R2", "ARENA", "M3", " 5.00", "2023/12/31", "X"};
    for (int c = 4; c < 10; ++c) EXPECT_EQ(g.TextMatrix(2, c), elegido[c - 4]) << c;
    GuionUsuario::Responder(RespSi, QStringLiteral("Está seguro de Actualizar/Agregar a la Base de Datos \nde Recursos "
                                                   "Básicos los Insumos seleccionados?"));
    w->ClickActualizar();
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("La actualización se completo exitosamente")));
    EXPECT_EQ(g.TextMatrix(1, 9), QString());
    EXPECT_EQ(g.TextMatrix(2, 9), QString());
    d.reject();
  });
  MostrarRecsBD({Fila({"I1", "CEMENTO", "BTO", "30000", "R1", "CEMENTO", "BTO", "28000", "20240101"}),
                 Fila({"I2", "YESO", "KG", "7", "", "", "", "", ""})},
                QStringLiteral("20250314"));
  FijarGuionDialogos(nullptr);
  FijarVentanaPrincipal(nullptr);
  EXPECT_TRUE(visto);
  const std::string rec = Rec();
  ASSERT_EQ(rec.size(), 3u * 255u);
  EXPECT_EQ(Campo(rec, 255, 3, {1, 9}), "I1");      // I1 declared new: its own code is free
  EXPECT_EQ(Campo(rec, 255, 2, {118, 12}), "7");    // R2 takes I2's price
  EXPECT_EQ(Vinculo(1), "I1");
  EXPECT_EQ(Vinculo(2), "R2");
}

// A document's lines become rows: the resource linked to the insumo, else the first whose
// description holds the insumo's; an insumo the store lacks gets none (its blank
// description would be held by every resource). Blank lines give no row; the window opens
// only when there is one; a database of another version is refused.
TEST_F(RecursosBDPrueba, InsumosDeUnDocumento) {
  Base("ZELTO 2.0.1", {{"R1", "CEMENTO GRIS", "BTO", "MAT", "28000", "20240101"},
                       {"R2", "ARENA DE RIO LAVADA", "M3", "MAT", "50000", "20240202"},
                       {"R3", "ARENA DE RIO", "M3", "MAT", "45000", "20240303"}});
  Insumos({{"I1", "CEMENTO BLANCO", "BTO", "MAT"}, {"I2", "ARENA DE RIO", "M3", "MAT"}});
  std::string isu = Isu();
  const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
  std::string i1 = isu.substr(0, size_t(RegInsumo::Largo));
  FijarCampo(i1, di.Campo(RegInsumo::Vinculo), "R1");
  FijarCampo(i1, di.Campo(RegInsumo::Clasificacion), "C-1");
  isu.replace(0, i1.size(), i1);
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaInsumos, isu));

  const DisenoRegistro& dd = Diseno(TipoRegistro::Documento);
  std::string doc = RegistroEnBlanco(RegDocumento::Largo);
  FijarCampo(doc, dd.Campo(RegDocumento::Fecha), "20250314");
  auto Linea = [&](int k, const char* insumo, const char* valor) {
    FijarCampo(doc, dd.Campo(RegDocumento::PrimerCampoRenglon + 5 * (k - 1)), insumo);
    FijarCampo(doc, dd.Campo(RegDocumento::PrimerCampoRenglon + 5 * (k - 1) + 2), valor);
  };
  Linea(1, "I1", "30000");
  Linea(3, "I2", "47000");
  Linea(29, "ZZ", "5");
  TablaInsumosRecursos filas;
  QString fecha;
  ASSERT_TRUE(InsumosParaRecursosDocumento(doc, &filas, &fecha).Correcto);
  EXPECT_EQ(fecha, QStringLiteral("20250314"));
  ASSERT_EQ(filas.size(), 3u);
  EXPECT_EQ(filas[0], Fila({"I1", "CEMENTO BLANCO", "BTO", "30000", "R1", "CEMENTO GRIS", "BTO", "28000", "20240101"}, "C-1"));
  EXPECT_EQ(filas[1], Fila({"I2", "ARENA DE RIO", "M3", "47000", "R2", "ARENA DE RIO LAVADA", "M3", "50000", "20240202"}));
  EXPECT_EQ(filas[2], Fila({"ZZ", "", "", "5", "", "", "", "", ""}));

  QStringList abiertas;
  FijarGuionDialogos([&](QDialog& d) {
    abiertas << d.objectName();
    d.reject();
  });
  RecogerInsumosParaRecursos(RegistroEnBlanco(RegDocumento::Largo));
  EXPECT_TRUE(abiertas.isEmpty());
  RecogerInsumosParaRecursos(doc);
  EXPECT_EQ(abiertas, QStringList{QStringLiteral("RecsBD")});
  FijarGuionDialogos(nullptr);

  Base("OBRA 1.6.0", {{"R1", "CEMENTO", "BTO", "MAT", "28000", "20240101"}});
  const ResultadoRecursosBD r = InsumosParaRecursosDocumento(doc, &filas, &fecha);
  EXPECT_FALSE(r.Correcto);
  EXPECT_EQ(r.Titulo, QStringLiteral("Versión Zelto incompatible"));
  EXPECT_TRUE(filas.empty());
}

}  // namespace
}  // namespace velmara
