#include "budget/importar_presupuesto.h"

#include <QDir>
#include <QFile>
#include <map>

#include "budget/enlace_presupuesto.h"
#include "budget/principal.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "shell/ciclo_almacen.h"
#include "shell/datos_generales.h"
#include "kernel/disenos.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/kernel/procesos_hijos.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

namespace velmara {
namespace {

using prueba::LeerBytes;
using prueba::PresupuestoPrueba;

class ImportarPresupuesto : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    presupuesto_ = Datos() + QStringLiteral("ppto/");
    almacen_ = Datos() + QStringLiteral("almacen/");
    ASSERT_TRUE(QDir().mkpath(presupuesto_));
    ASSERT_TRUE(QDir().mkpath(almacen_));
    base_ = presupuesto_ + QStringLiteral("Obra");
    p_ = PresupuestoPrueba::Pequeno(base_);
    p_.recursos[0].cantidadObra = "70";
    p_.items[1].precio = "350000";
    p_.items[1].clasificacion = "2";
    ASSERT_TRUE(p_.Escribir());
    AsignarRutasAlmacen(almacen_ + QStringLiteral("ALMACEN"));
    Importacion().PresupuestoElegido = base_;
    Importacion().ModoImportacion = 1;
  }
  void TearDown() override {
    ReiniciarControlTransaccion();
    EntornoPrueba::TearDown();
  }
  std::map<QString, std::string> Archivos() const {
    std::map<QString, std::string> m;
    for (const QString& f : QDir(almacen_).entryList(QDir::Files | QDir::Hidden)) m[f] = LeerBytes(almacen_ + f);
    return m;
  }
  static std::vector<std::string> Registros(const QString& ruta, int largo) {
    const std::string b = LeerBytes(ruta);
    std::vector<std::string> v;
    for (size_t d = 0; d + size_t(largo) <= b.size(); d += size_t(largo)) v.push_back(b.substr(d, size_t(largo)));
    return v;
  }
  static std::vector<std::string> Insumos() { return Registros(RutasAlmacen().RutaInsumos, RegInsumo::Largo); }
  static std::vector<std::string> Centros() { return Registros(RutasAlmacen().RutaCentros, RegCentro::Largo); }
  static std::vector<std::string> Cuentas() { return Registros(RutasAlmacen().RutaCuentasSalida, RegCuentaSalida::Largo); }
  static std::string I(const std::string& r, int k) {
    return std::string(RecortarEspacios(LeerCampo(r, Diseno(TipoRegistro::Insumo).Campo(k))));
  }
  static std::string C(const std::string& r, int k) {
    return std::string(RecortarEspacios(LeerCampo(r, Diseno(TipoRegistro::Centro).Campo(k))));
  }
  static std::string S(const std::string& r, int k) {
    return std::string(RecortarEspacios(LeerCampo(r, Diseno(TipoRegistro::CuentaSalida).Campo(k))));
  }
  static std::string Insumo(const std::string& codigo, const std::string& desc, const std::string& unidad,
                            const std::string& grupo, const std::string& factor) {
    std::string r = RegistroEnBlanco(RegInsumo::Largo);
    const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
    FijarCampo(r, d.Campo(RegInsumo::Codigo), codigo);
    FijarCampo(r, d.Campo(RegInsumo::Descripcion), desc);
    FijarCampo(r, d.Campo(RegInsumo::Unidad), unidad);
    FijarCampo(r, d.Campo(RegInsumo::Grupo), grupo);
    FijarCampo(r, d.Campo(RegInsumo::Factor), factor);
    return r;
  }
  // Both imports; then the same again must write nothing at all.
  void ImportarDosVeces() {
    ASSERT_TRUE(ImportarRecursosPresupuesto());
    ASSERT_TRUE(ImportarItemsPresupuesto());
    const auto antes = Archivos();
    ReiniciarControlTransaccion();
    ASSERT_TRUE(ImportarRecursosPresupuesto());
    ASSERT_TRUE(ImportarItemsPresupuesto());
    EXPECT_EQ(ControlPruebasTransaccion().Escrituras, 0);
    EXPECT_EQ(Archivos(), antes);
  }
  QString presupuesto_, almacen_, base_;
  PresupuestoPrueba p_{QString()};
};

// Into an empty store: every field from its source, chapters before items, the indexes
// kept in step; the same budget again writes nothing.
TEST_F(ImportarPresupuesto, EnAlmacenVacioYOtraVezNada) {
  ImportarDosVeces();
  const auto ins = Insumos();
  ASSERT_EQ(ins.size(), 3u);
  EXPECT_EQ(I(ins[0], RegInsumo::Codigo), "R1");
  EXPECT_EQ(I(ins[0], RegInsumo::Descripcion), "CEMENTO GRIS");
  EXPECT_EQ(I(ins[0], RegInsumo::Unidad), "BTO");
  EXPECT_EQ(I(ins[0], RegInsumo::Grupo), "MAT");
  EXPECT_EQ(I(ins[0], RegInsumo::Vinculo), "R1");
  EXPECT_EQ(LeerCampo(ins[0], Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Factor)), "   1");
  EXPECT_EQ(I(ins[0], RegInsumo::CantidadObra), "70");
  for (int k : {RegInsumo::PrecioBruto, RegInsumo::PrecioNeto, RegInsumo::PrecioPresupuesto}) EXPECT_EQ(I(ins[0], k), "28000");
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceInsumos, "R3"), 3);
  EXPECT_TRUE(VerificarIndiceVigente(RutasAlmacen().RutaInsumos));

  const auto cs = Cuentas();
  ASSERT_EQ(cs.size(), 1u);
  EXPECT_EQ(S(cs[0], RegCuentaSalida::Codigo), "C1");
  EXPECT_EQ(S(cs[0], RegCuentaSalida::Descripcion), "CIMIENTOS");
  EXPECT_EQ(S(cs[0], RegCuentaSalida::Vinculo), "C1");
  EXPECT_EQ(S(cs[0], RegCuentaSalida::Tipo), "D");
  const auto cen = Centros();
  ASSERT_EQ(cen.size(), 2u);
  EXPECT_EQ(C(cen[0], RegCentro::Codigo), "I1");
  EXPECT_EQ(C(cen[0], RegCentro::Descripcion), "CONCRETO");
  EXPECT_EQ(C(cen[0], RegCentro::Unidad), "M3");
  EXPECT_EQ(C(cen[0], RegCentro::Cantidad), "10");
  EXPECT_EQ(C(cen[0], RegCentro::ValorUnitario), "350000");
  EXPECT_EQ(C(cen[0], RegCentro::Clasificacion), "2");
  EXPECT_EQ(C(cen[0], RegCentro::CuentaSalida), "C1");
  EXPECT_EQ(C(cen[0], RegCentro::Vinculo), "I1");
  EXPECT_EQ(C(cen[1], RegCentro::CuentaSalida), "C1");
  EXPECT_TRUE(VerificarIndiceVigente(RutasAlmacen().RutaCentros));
  EXPECT_TRUE(VerificarIndiceVigente(RutasAlmacen().RutaCuentasSalida));
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

// Insumos already in the store, as the resource finds them (by code, upper-cased probe).
TEST_F(ImportarPresupuesto, InsumosEncontrados) {
  const QString isu = RutasAlmacen().RutaInsumos;
  struct Caso {
    const char* nombre;
    std::string insumo;       // the store's record 1 before
    size_t registros;         // insumos after
    std::string codigoNuevo;  // the code R1 is appended under ("" none)
    std::string obra, ppto;   // R1's insumo after: Cantidad de Obra, budget price
  };
  const Caso casos[] = {
      {"otra descripcion", Insumo("R1", "CEMENTO BLANCO", "BTO", "MAT", "1"), 4, "000000001", "", ""},
      {"otro grupo", Insumo("r1", "CEMENTO GRIS", "BTO", "EQU", "1"), 4, "000000001", "", ""},
      {"otra unidad, factor 1", Insumo("R1", "cemento gris", "KG", "MAT", "1"), 4, "000000001", "", ""},
      {"otra unidad, factor 12", Insumo("R1", "CEMENTO GRIS", "KG", "MAT", "12"), 3, "", "5.83", "336000.00"},
      {"igual, otro precio", Insumo("R1", " cemento gris", "bto", "MAT", "1"), 3, "", "", "28000"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QFile::remove(isu);
    ASSERT_TRUE(prueba::EscribirBytes(isu, c.insumo));
    ASSERT_TRUE(ImportarRecursosPresupuesto());
    const auto ins = Insumos();
    ASSERT_EQ(ins.size(), c.registros);
    if (!c.codigoNuevo.empty()) {
      EXPECT_EQ(ins[0], c.insumo);  // the old one stays as it was
      EXPECT_EQ(I(ins[1], RegInsumo::Codigo), c.codigoNuevo);
      EXPECT_EQ(I(ins[1], RegInsumo::Vinculo), "R1");
      EXPECT_EQ(I(ins[1], RegInsumo::Descripcion), "CEMENTO GRIS");
    } else {
      EXPECT_EQ(I(ins[0], RegInsumo::CantidadObra), c.obra);
      EXPECT_EQ(I(ins[0], RegInsumo::PrecioPresupuesto), c.ppto);
      EXPECT_EQ(I(ins[0], RegInsumo::Vinculo), "R1");
      EXPECT_EQ(I(ins[0], RegInsumo::Descripcion), I(c.insumo, RegInsumo::Descripcion));
    }
    // Found again under whichever code: once a price and then a quantity of work have
    // been taken, nothing more is written.
    ASSERT_TRUE(ImportarRecursosPresupuesto());
    const std::string antes = LeerBytes(isu);
    ASSERT_TRUE(ImportarRecursosPresupuesto());
    EXPECT_EQ(LeerBytes(isu), antes);
  }
}

// Items before the first chapter have no account; a chapter code held by an account of
// another description takes the next free code, and its items follow it.
TEST_F(ImportarPresupuesto, ItemsYCapitulos) {
  p_.items.insert(p_.items.begin(), {"I0", "0.1", "PRELIMINAR", "GL", "1", "", "", "", "0", {}});
  ASSERT_TRUE(p_.Escribir());
  std::string otra = RegistroEnBlanco(RegCuentaSalida::Largo);
  FijarCampo(otra, {1, 9}, "C1");
  FijarCampo(otra, {11, 90}, "ADMINISTRACION");
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaCuentasSalida, otra));
  ImportarDosVeces();
  const auto cs = Cuentas();
  ASSERT_EQ(cs.size(), 2u);
  EXPECT_EQ(cs[0], otra);
  EXPECT_EQ(S(cs[1], RegCuentaSalida::Codigo), "000000001");
  EXPECT_EQ(S(cs[1], RegCuentaSalida::Vinculo), "C1");
  const auto cen = Centros();
  ASSERT_EQ(cen.size(), 3u);
  EXPECT_EQ(C(cen[0], RegCentro::Codigo), "I0");
  EXPECT_EQ(C(cen[0], RegCentro::CuentaSalida), "");
  EXPECT_EQ(C(cen[1], RegCentro::CuentaSalida), "000000001");
  EXPECT_EQ(C(cen[2], RegCentro::CuentaSalida), "000000001");
}

// Analyses become insumos under their code, or the next free one; never twice.
TEST_F(ImportarPresupuesto, Analisis) {
  ASSERT_TRUE(ImportarRecursosPresupuesto());
  p_.analisis.push_back({"R2", "", "OTRA CUADRILLA", "HC", "1", "M.O", "", "", "", {}});
  ASSERT_TRUE(p_.Escribir());
  ASSERT_TRUE(ImportarAnalisisPresupuesto());
  const auto ins = Insumos();
  ASSERT_EQ(ins.size(), 5u);
  EXPECT_EQ(I(ins[3], RegInsumo::Codigo), "A1");
  EXPECT_EQ(I(ins[3], RegInsumo::Descripcion), "CUADRILLA");
  EXPECT_EQ(I(ins[4], RegInsumo::Codigo), "000000001");
  EXPECT_EQ(I(ins[4], RegInsumo::Vinculo), "R2");
  EXPECT_EQ(I(ins[4], RegInsumo::Factor), "0001");
  const std::string antes = LeerBytes(RutasAlmacen().RutaInsumos);
  ASSERT_TRUE(ImportarAnalisisPresupuesto());
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaInsumos), antes);
}

// The indirect-cost account and its centres: none without elements, reused on the next
// run; then sorted behind the direct ones, marks kept.
TEST_F(ImportarPresupuesto, CentrosIndirectosYOrden) {
  PrincipalPresupuesto().TablaAIU.clear();
  ASSERT_TRUE(CrearCentrosIndirectos());
  EXPECT_TRUE(Archivos().empty());

  PrincipalPresupuesto().TablaAIU = {{"ADMINISTRACION", 10, 0, 1, 1500.5}, {"UTILIDAD", 5, 0, 1, 700}};
  ASSERT_TRUE(CrearCentrosIndirectos());
  ASSERT_TRUE(ImportarItemsPresupuesto());  // direct ones after the indirect ones
  PrincipalPresupuesto().TablaAIU[0].Valor = 1600;
  ASSERT_TRUE(CrearCentrosIndirectos());
  auto cs = Cuentas();
  auto cen = Centros();
  ASSERT_EQ(cs.size(), 2u);
  ASSERT_EQ(cen.size(), 4u);
  EXPECT_EQ(S(cs[0], RegCuentaSalida::Codigo), "IND000001");
  EXPECT_EQ(S(cs[0], RegCuentaSalida::Descripcion), "COSTOS INDIRECTOS");
  EXPECT_EQ(S(cs[0], RegCuentaSalida::Tipo), "I");
  EXPECT_EQ(C(cen[0], RegCentro::Codigo), "IND000001");
  EXPECT_EQ(C(cen[1], RegCentro::Codigo), "IND000002");
  EXPECT_EQ(C(cen[1], RegCentro::Descripcion), "UTILIDAD");
  EXPECT_EQ(C(cen[0], RegCentro::Unidad), "PESOS");
  EXPECT_EQ(LeerCampo(cen[0], Diseno(TipoRegistro::Centro).Campo(RegCentro::Cantidad)), "      1600");
  EXPECT_EQ(C(cen[0], RegCentro::ValorUnitario), "1");
  EXPECT_EQ(C(cen[0], RegCentro::CuentaSalida), "IND000001");

  PrincipalPresupuesto().TablaAIU[1].Valor = 800;
  ASSERT_TRUE(ActualizarCentrosIndirectos());
  EXPECT_EQ(C(Centros()[1], RegCentro::Cantidad), "800");

  ASSERT_TRUE(OrdenarCuentasIndirectas());
  cs = Cuentas();
  cen = Centros();
  EXPECT_EQ(S(cs[0], RegCuentaSalida::Codigo), "C1");
  EXPECT_EQ(S(cs[1], RegCuentaSalida::Codigo), "IND000001");
  EXPECT_EQ(LeerByte(cs[1], RegCuentaSalida::PosMarcaTrabajo), 'M');
  EXPECT_EQ(LeerByte(cs[0], RegCuentaSalida::PosMarcaTrabajo), ' ');
  const std::vector<std::string> orden = {"I1", "I2", "IND000001", "IND000002"};
  for (size_t i = 0; i < orden.size(); ++i) EXPECT_EQ(C(cen[i], RegCentro::Codigo), orden[i]) << i;
  EXPECT_EQ(LeerByte(cen[0], RegCentro::PosMarcaResumen), 'M');
  EXPECT_EQ(LeerByte(cen[2], RegCentro::PosMarcaResumen), ' ');
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceCentros, "I1"), 1);
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceCuentasSalida, "IND000001"), 2);
  EXPECT_TRUE(VerificarIndiceVigente(RutasAlmacen().RutaCentros));
}

// The budget's numbers have 12 characters, some store fields 10: a number loses decimals
// to fit, never a digit of its whole part; a record holding one that does not fit is left
// out and counted, and an indirect-cost value that does not fit stops with its centre named.
TEST_F(ImportarPresupuesto, UnNumeroQueNoCabeDejaFueraSuRegistro) {
  p_.recursos[0].precio = "12345678901";   // Precio Bruto, Neto and Presupuesto: 10
  p_.recursos[1].precio = "123456.78901";  // decimals dropped
  p_.analisis[0].precio = "99999999999";   // Precio Neto: 10
  ASSERT_TRUE(p_.Escribir());
  const ResultadoImportacion recursos = ImportarRecursosPresupuesto();
  ASSERT_TRUE(recursos);
  const ResultadoImportacion analisis = ImportarAnalisisPresupuesto();
  ASSERT_TRUE(analisis);
  const auto ins = Insumos();
  ASSERT_EQ(ins.size(), 2u);
  EXPECT_EQ(I(ins[0], RegInsumo::Codigo), "R2");
  for (int k : {RegInsumo::PrecioBruto, RegInsumo::PrecioNeto, RegInsumo::PrecioPresupuesto})
    EXPECT_EQ(I(ins[0], k), "123456.789");
  EXPECT_EQ(I(ins[1], RegInsumo::Codigo), "R3");
  ResultadoImportacion todo = recursos;
  todo += analisis;
  EXPECT_EQ(todo.Omitidos, 2);
  EXPECT_EQ(TextoOmitidosPresupuesto(todo),
            QStringLiteral("\r\rSe omitieron 2 registros del presupuesto con números que no caben en los campos del "
                           "almacén; el primero es [R1] de Recursos Básicos."));
  EXPECT_EQ(TextoOmitidosPresupuesto(analisis),
            QStringLiteral("\r\rSe omitió 1 registro del presupuesto con números que no caben en los campos del "
                           "almacén: [A1] de Análisis Unitarios."));

  const auto antes = Archivos();
  PrincipalPresupuesto().TablaAIU = {{"ADMINISTRACION", 10, 0, 1, 12345678901.5}};
  const ResultadoImportacion aiu = CrearCentrosIndirectos();
  EXPECT_FALSE(aiu);
  EXPECT_TRUE(aiu.Error.startsWith(QStringLiteral("El valor 12345678901.5 del campo [Cantidad]"))) << aiu.Error.toStdString();
  EXPECT_EQ(Archivos(), antes);
}

// A budget file that is missing is named and nothing is written; in replace mode a trash
// that refuses keeps the store's files as they were.
TEST_F(ImportarPresupuesto, SinArchivoOSinPapelera) {
  ASSERT_TRUE(ImportarRecursosPresupuesto());
  ASSERT_TRUE(ImportarItemsPresupuesto());
  const auto antes = Archivos();
  QFile::remove(base_ + QStringLiteral(".REC"));
  QFile::remove(base_ + QStringLiteral(".APU"));
  Importacion().ModoImportacion = 2;
  for (auto importar : {&ImportarRecursosPresupuesto, &ImportarAnalisisPresupuesto}) {
    const ResultadoImportacion r = importar(nullptr);
    EXPECT_FALSE(r.Correcto);
    EXPECT_TRUE(r.Error.startsWith(QStringLiteral("No existe el archivo:\n") + base_)) << r.Error.toStdString();
  }
  EXPECT_EQ(Archivos(), antes);

  const QByteArray xdg = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", (Raiz() + QStringLiteral("xdg")).toUtf8());
  ASSERT_TRUE(QDir().mkpath(Raiz() + QStringLiteral("xdg")));
  ASSERT_TRUE(prueba::EscribirBytes(Raiz() + QStringLiteral("xdg/Trash"), "no es carpeta"));
  const ResultadoImportacion r = ImportarItemsPresupuesto();
  if (xdg.isNull())
    qunsetenv("XDG_DATA_HOME");
  else
    qputenv("XDG_DATA_HOME", xdg);
  EXPECT_FALSE(r.Correcto);
  EXPECT_TRUE(r.Error.isEmpty());
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral(" a la Papelera de Reciclaje")));
  EXPECT_EQ(Archivos(), antes);
}

// In replace mode the old records go to the trash and the import starts from empty files.
TEST_F(ImportarPresupuesto, ReemplazarEmpiezaDeCero) {
  const QByteArray xdg = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", (Raiz() + QStringLiteral("xdg")).toUtf8());
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaInsumos, Insumo("X9", "VIEJO", "UN", "MAT", "1")));
  Importacion().ModoImportacion = 2;
  const bool bien = bool(ImportarRecursosPresupuesto());
  if (xdg.isNull())
    qunsetenv("XDG_DATA_HOME");
  else
    qputenv("XDG_DATA_HOME", xdg);
  ASSERT_TRUE(bien);
  const auto ins = Insumos();
  ASSERT_EQ(ins.size(), 3u);
  EXPECT_EQ(I(ins[0], RegInsumo::Codigo), "R1");
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceInsumos, "X9"), 0);
  EXPECT_TRUE(QDir(Raiz() + QStringLiteral("xdg/Trash/files")).exists(QStringLiteral("ALMACEN.ISU")));
}

// In add mode each write failing in turn leaves the store's files as they were and says
// which file; the run that gets through writes them.
TEST_F(ImportarPresupuesto, CadaEscrituraQueFallaNoCambiaNada) {
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaInsumos, Insumo("R1", "CEMENTO BLANCO", "BTO", "MAT", "1") +
                                                                    Insumo("R2", "OFICIAL", "HC", "M.O", "1")));
  std::string c = RegistroEnBlanco(RegCentro::Largo);
  FijarCampo(c, {1, 9}, "I1");
  FijarCampo(c, {11, 90}, "CONCRETO");
  FijarCampo(c, {101, 6}, "M3");
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaCentros, c));
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaCuentasSalida, ""));
  for (auto importar : {&ImportarRecursosPresupuesto, &ImportarItemsPresupuesto}) {
    ResultadoImportacion r;
    const int paso = prueba::FallarCadaEscritura(
        {.foto = [this] { return Archivos(); }, .tope = 20},
        [&] {
          r = importar(nullptr);
          return r.Correcto;
        },
        [&](int) { EXPECT_TRUE(r.Error.contains(QStringLiteral("No fue posible grabar el archivo:"))) << r.Error.toStdString(); });
    EXPECT_GE(paso, 2);
  }
  EXPECT_EQ(Insumos().size(), 4u);
  EXPECT_EQ(Centros().size(), 2u);
  EXPECT_EQ(Cuentas().size(), 1u);
  EXPECT_TRUE(VerificarIndiceVigente(RutasAlmacen().RutaInsumos));
  EXPECT_TRUE(VerificarIndiceVigente(RutasAlmacen().RutaCentros));
}

// An import writes back whole the insumos it read and changed: another user's posting
// into one of them (his save made to fall between the import's read and its write, by a
// journal the import's transaction finds as it opens) either waits for the import or,
// its wait over, is refused; it is never confirmed and then written over.
TEST_F(ImportarPresupuesto, NoEscribeSobreLaGrabacionDeOtroUsuario) {
  const QString isu = RutasAlmacen().RutaInsumos;
  const CampoRegistro saldo = Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Saldo);
  std::string r1 = Insumo("R1", " cemento gris", "bto", "MAT", "1");
  FijarCampo(r1, saldo, "5");
  ASSERT_TRUE(prueba::EscribirBytes(isu, r1));
  ASSERT_TRUE(prueba::EscribirBytes(almacen_ + QStringLiteral("ALMACEN.~txAbC123"), "no es un diario"));
  // The other user: a process of his own, told to save when the moment comes.
  prueba::ProcesosHijos otro;
  ASSERT_TRUE(otro.Iniciar(QStringLiteral("OtroUsuarioImportando.DISABLED_GrabarSaldo"),
                           {{{QStringLiteral("VELMARA_PRUEBA_ARCHIVO"), isu}}}));
  std::string dijo;  // how his save went: "confirmada", "ocupado" or "fallida"
  ControlPruebasTransaccion().AlAbrirDiario = [&](const QString&) {
    if (dijo.empty()) dijo = otro.Ordenar("GRABAR").at(0);
  };
  ASSERT_TRUE(ImportarRecursosPresupuesto());
  EXPECT_EQ(dijo, "ocupado");
  const auto ins = Insumos();
  ASSERT_EQ(ins.size(), 3u);
  EXPECT_EQ(I(ins[0], RegInsumo::PrecioPresupuesto), "28000");
  EXPECT_EQ(I(ins[0], RegInsumo::Saldo), dijo == "confirmada" ? "7" : "5");
  EXPECT_TRUE(otro.Terminar());
}

// Run only by the test above, in a process of its own: on "GRABAR" posts into the first
// insumo (its Saldo to 7) without waiting for another save, and says how it went.
TEST(OtroUsuarioImportando, DISABLED_GrabarSaldo) {
  const QString isu = qEnvironmentVariable("VELMARA_PRUEBA_ARCHIVO");
  ASSERT_FALSE(isu.isEmpty());
  EsperaBloqueoGrabacionMs() = 0;
  for (std::string orden = prueba::ProcesosHijos::LeerOrden(); orden != "FIN"; orden = prueba::ProcesosHijos::LeerOrden()) {
    TransaccionAlmacen tx(QuitarExtension(isu));
    std::string r;
    bool bien = tx.Leer(isu, 0, size_t(RegInsumo::Largo), &r);
    if (bien) FijarCampo(r, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Saldo), "7");
    bien = bien && tx.Escribir(isu, 0, r) && tx.Confirmar();
    prueba::ProcesosHijos::Responder(bien ? "confirmada" : tx.Resultado().Ocupado ? "ocupado" : "fallida");
  }
}

}  // namespace
}  // namespace velmara

namespace velmara {
namespace {

// The general data's "Refrescar" and a new store made from a budget, through the hooks
// the shell calls.
class ImportarDesdeAlmacen : public ImportarPresupuesto {
 protected:
  void SetUp() override {
    ImportarPresupuesto::SetUp();
    Config().DecimalesDinero = 2;
    RegistrarEnlacePresupuesto();
    CabeceraAlmacen().PresupuestoAsociado = base_;
  }
  void TearDown() override {
    QuitarEnlacePresupuesto();
    ReiniciarServiciosAlmacen();
    ImportarPresupuesto::TearDown();
  }
};

TEST_F(ImportarDesdeAlmacen, RefrescarYNuevoAlmacen) {
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaInsumos, Insumo("X9", "PROPIO", "UN", "MAT", "1")));
  ASSERT_TRUE(ServiciosDatosGenerales().ReimportarPresupuesto(base_));
  // Added to what the store held; the AIU elements have no centres until a new store.
  auto ins = Insumos();
  ASSERT_EQ(ins.size(), 4u);
  EXPECT_EQ(I(ins[0], RegInsumo::Codigo), "X9");
  EXPECT_EQ(Centros().size(), 2u);
  EXPECT_EQ(Cuentas().size(), 1u);
  EXPECT_EQ(Importacion().PresupuestoElegido, base_);
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceInsumos, "R3"), 4);

  const QByteArray xdg = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", (Raiz() + QStringLiteral("xdg")).toUtf8());
  int resumenes = 0;
  ServiciosAlmacen().MostrarResumenAlmacen = [&](int completo) {
    EXPECT_EQ(completo, 0);
    ++resumenes;
  };
  ServiciosAlmacen().NuevoAlmacen();
  if (xdg.isNull())
    qunsetenv("XDG_DATA_HOME");
  else
    qputenv("XDG_DATA_HOME", xdg);
  EXPECT_EQ(resumenes, 1);
  EXPECT_EQ(Almacen().AlmacenSinGrabar, -1);
  // The store's records replaced by the budget's, with the indirect-cost centres.
  ins = Insumos();
  ASSERT_EQ(ins.size(), 3u);
  EXPECT_EQ(I(ins[0], RegInsumo::Codigo), "R1");
  const auto cs = Cuentas();
  ASSERT_EQ(cs.size(), 2u);
  EXPECT_EQ(S(cs[1], RegCuentaSalida::Descripcion), "COSTOS INDIRECTOS");
  EXPECT_EQ(Centros().size(), 2u + PrincipalPresupuesto().TablaAIU.size());
  EXPECT_TRUE(VerificarIndiceVigente(RutasAlmacen().RutaCentros));
}

}  // namespace
}  // namespace velmara
