#include "budget/actualizar_presupuesto.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <map>

#include "app/conexiones.h"
#include "budget/archivos_presupuesto.h"
#include "budget/enlace_presupuesto.h"
#include "budget/principal.h"
#include "kernel/reemplazo.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/indices_almacen.h"
#include "kernel/numeros.h"
#include "kernel/registros.h"
#include "kernel/textos.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/transaccion.h"
#include "platform/mensajes.h"
#include "shell/ciclo_almacen.h"
#include "shell/menus_logica.h"
#include "tests/apoyo/apoyo.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

namespace velmara {
namespace {

using prueba::LeerBytes;
using prueba::PresupuestoPrueba;

class ActualizarPresupuesto : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    Config().DecimalesDinero = 2;
    presupuesto_ = Datos() + QStringLiteral("ppto/");
    almacen_ = Datos() + QStringLiteral("almacen/");
    ASSERT_TRUE(QDir().mkpath(presupuesto_));
    ASSERT_TRUE(QDir().mkpath(almacen_));
    base_ = presupuesto_ + QStringLiteral("OBRA");
    ASSERT_TRUE(PresupuestoPrueba::Pequeno(base_).Escribir());
    AsignarRutasAlmacen(almacen_ + QStringLiteral("ALMACEN"));
    CabeceraAlmacen().PresupuestoAsociado = base_;
    AsignarArchivosPresupuesto(base_);
  }
  void TearDown() override {
    ReiniciarControlReemplazo();
    ReiniciarControlTransaccion();
    QuitarEnlacePresupuesto();
    ReiniciarServiciosAlmacen();
    EntornoPrueba::TearDown();
  }
  // Every file of both folders and its bytes.
  std::map<QString, std::string> Archivos() const {
    std::map<QString, std::string> m;
    for (const QString& carpeta : {presupuesto_, almacen_})
      for (const QString& f : QDir(carpeta).entryList(QDir::Files | QDir::Hidden)) m[carpeta + f] = LeerBytes(carpeta + f);
    return m;
  }
  void Restaurar(const std::map<QString, std::string>& m) const {
    for (const auto& [ruta, bytes] : Archivos())
      if (!m.count(ruta)) QFile::remove(ruta);
    for (const auto& [ruta, bytes] : m) ASSERT_TRUE(prueba::EscribirBytes(ruta, bytes));
  }
  static void Fechar(const QString& ruta, int segundos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 3, 1), QTime(8, 0)).addSecs(segundos),
                              QFileDevice::FileModificationTime));
  }
  // An insumo linked to a resource, with its quantity of work.
  static std::string Insumo(const std::string& codigo, const std::string& vinculo, const std::string& cantidad) {
    std::string r = RegistroEnBlanco(RegInsumo::Largo);
    const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
    FijarCampo(r, d.Campo(RegInsumo::Codigo), codigo);
    FijarCampo(r, d.Campo(RegInsumo::Vinculo), vinculo);
    FijarCampo(r, d.Campo(RegInsumo::CantidadObra), cantidad);
    return r;
  }
  QString presupuesto_, almacen_, base_;
};

// When the refresh recalculates: a missing .INV, a pending flag, a newer budget file (the
// schedule's .CRN alone too), or force; otherwise it leaves everything.
TEST_F(ActualizarPresupuesto, CuandoSeRecalcula) {
  const QString inv = RutasAlmacen().RutaInventario;
  struct Caso {
    const char* nombre;
    bool inventario;
    int crn;  // seconds of .CRN against 0 for the other budget files, .INV at 10
    int pendiente;
    bool forzar;
    bool recalcula;
  };
  const Caso casos[] = {
      {"sin .INV", false, 0, 0, false, true},       {"todo al dia", true, 0, 0, false, false},
      {".CRN mas nuevo", true, 20, 0, false, true}, {"pendiente", true, 0, -1, false, true},
      {"forzado", true, 0, 0, true, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QFile::remove(RutasPresupuesto().RutaIGR);
    for (const char* e : {"ZLT", "REC", "APU", "ITM"}) Fechar(base_ + u'.' + QLatin1String(e), 0);
    Fechar(base_ + QStringLiteral(".CRN"), c.crn);
    QFile::remove(inv);
    if (c.inventario) {
      ASSERT_TRUE(prueba::EscribirBytes(inv, ""));
      Fechar(inv, 10);
    }
    CabeceraAlmacen().RecalcularPresupuesto = c.pendiente;
    const ResultadoActualizacion r = ActualizarPresupuestoVinculado(c.forzar, false);
    EXPECT_EQ(r.recalculado, c.recalcula);
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(QFile::exists(RutasPresupuesto().RutaIGR), c.recalcula);
    EXPECT_EQ(CabeceraAlmacen().RecalcularPresupuesto, 0);
  }
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

// A refresh writes the listings and the store's copy of .RIT sorted by item, and loads
// its index with record n in slot n; the insumos' quantities of work follow .RAC on
// request, an insumo whose resource the budget does not carry keeps its own.
TEST_F(ActualizarPresupuesto, CopiaDeRecursosPorItemYCantidadesDeObra) {
  const QString isu = RutasAlmacen().RutaInsumos;
  ASSERT_TRUE(prueba::EscribirBytes(isu, Insumo("INS1", "R1", "5") + Insumo("INS2", "R9", "7") + Insumo("INS3", "", "9")));
  const ResultadoActualizacion r = ActualizarPresupuestoVinculado(true, false);
  ASSERT_TRUE(r.recalculado) << r.error.toStdString();
  const std::string cdi = LeerBytes(RutasAlmacen().RutaCopiaRecursosItems);
  const std::string rit = LeerBytes(RutasPresupuesto().RutaRIT);
  ASSERT_EQ(cdi.size(), rit.size());
  ASSERT_EQ(cdi.size() % 180, 0u);
  // Item I1 carries R1, R2 (through A1), R3; I2 carries R2: by resource, then item.
  EXPECT_EQ(cdi.substr(0, 9), "R1       ");
  EXPECT_EQ(cdi.substr(164, 9), "I1       ");
  EXPECT_EQ(cdi.substr(180 * 2, 9), "R2       ");
  EXPECT_EQ(cdi.substr(180 * 2 + 164, 9), "I2       ");
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceCopiaRecursosItems, "R3"), 4);
  EXPECT_EQ(IndiceLeerCodigo(IndicesAlmacen().IndiceCopiaRecursosItems, 3), "R2       ");
  EXPECT_FALSE(QFile::exists(RutasPresupuesto().RutaINV));
  // Where the document and contract windows read them: .RIT's resource, description,
  // class, quantity and item; the .CDI run of a resource from the slot its index gives;
  // .IGR's item code and labour share.
  EXPECT_EQ(rit.substr(0, 9), "R1       ");
  EXPECT_EQ(rit.substr(10, 12), "CEMENTO GRIS");
  EXPECT_EQ(rit.substr(106, 3), "MAT");
  EXPECT_EQ(rit.substr(117, 12), AjustarLongitud("73.5", 12));
  EXPECT_EQ(rit.substr(164, 9), "I1       ");
  EXPECT_EQ(cdi.substr(180 + 117, 12), AjustarLongitud("60", 12));  // R2 in I1: 3 x 2 x 10
  EXPECT_EQ(cdi.substr(360 + 117, 12), AjustarLongitud("20", 12));  // R2 in I2: .1 x 200
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceCopiaRecursosItems, "R2"), 2);
  const std::string igr = LeerBytes(RutasPresupuesto().RutaIGR);
  ASSERT_EQ(igr.size(), 200u);
  EXPECT_EQ(igr.substr(0, 9), "I1       ");
  EXPECT_EQ(igr.substr(20, 3), "27.");  // 90000 of about 325800
  EXPECT_NEAR(ConvertirEnNumero(igr.substr(20, 10)), 27.6243, 1e-3);
  EXPECT_EQ(igr.substr(100, 9), "I2       ");
  EXPECT_EQ(igr.substr(120, 10), "      100.");

  // The copy alone, from .RIT as it stands; without .RIT the copy stays.
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaCopiaRecursosItems, "OTRA"));
  EXPECT_EQ(CopiarRecursosItems(), QString());
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaCopiaRecursosItems), cdi);
  QFile::rename(RutasPresupuesto().RutaRIT, RutasPresupuesto().RutaRIT + QStringLiteral(".APARTE"));
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaCopiaRecursosItems, "OTRA"));
  EXPECT_EQ(CopiarRecursosItems(), QString());
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaCopiaRecursosItems), "OTRA");

  EXPECT_EQ(ActualizarCantidadesObra(), QString());
  const std::string insumos = LeerBytes(isu);
  const CampoRegistro c = Diseno(TipoRegistro::Insumo).Campo(RegInsumo::CantidadObra);
  auto cantidad = [&](int n) { return insumos.substr(size_t(n - 1) * RegInsumo::Largo + size_t(c.inicio - 1), size_t(c.largo)); };
  EXPECT_EQ(cantidad(1), "       73.50");  // 10 x 7 x 1.05
  EXPECT_EQ(cantidad(2), AjustarLongitud("7", 12));
  EXPECT_EQ(cantidad(3), AjustarLongitud("9", 12));
}

// The insumos' quantities of work are one transaction: each of its writes failing in
// turn leaves the insumos file as it was and says which file.
TEST_F(ActualizarPresupuesto, CantidadesDeObraTodasONinguna) {
  const QString isu = RutasAlmacen().RutaInsumos;
  const std::string insumos = Insumo("INS1", "R1", "5") + Insumo("INS2", "R3", "") + Insumo("INS3", "R2", "1");
  ASSERT_TRUE(prueba::EscribirBytes(isu, insumos));
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaPrincipal, "VELMARA 1.83\r\n"));
  ASSERT_TRUE(ActualizarPresupuestoVinculado(true, false).recalculado);
  QString error;
  const int paso = prueba::FallarCadaEscritura(
      {.foto = [this] { return Archivos(); }, .tope = 20},
      [&] {
        error = ActualizarCantidadesObra();
        return error.isEmpty();
      },
      [&](int) { EXPECT_TRUE(error.contains(QStringLiteral("No fue posible grabar el archivo:"))) << error.toStdString(); });
  EXPECT_GE(paso, 2);
  const std::string despues = LeerBytes(isu);
  const CampoRegistro c = Diseno(TipoRegistro::Insumo).Campo(RegInsumo::CantidadObra);
  for (int n : {1, 2, 3})
    EXPECT_NE(despues.substr(size_t(n - 1) * RegInsumo::Largo + size_t(c.inicio - 1), size_t(c.largo)),
              insumos.substr(size_t(n - 1) * RegInsumo::Largo + size_t(c.inicio - 1), size_t(c.largo)))
        << n;
}

// A budget that carries no resource: prices written, the message returned, the four
// whole-budget listings removed, the older listings and the store's copy kept.
TEST_F(ActualizarPresupuesto, SinRecursosConservaLaCopiaAnterior) {
  PresupuestoPrueba p = PresupuestoPrueba::Pequeno(base_);
  for (auto* lista : {&p.items, &p.analisis})
    for (auto& i : *lista)
      for (auto& c : i.componentes) c.cantidad = "0";
  ASSERT_TRUE(p.Escribir());
  for (const char* e : {"RAC", "BAC", "CCP", "PCL", "INV", "RIT", "DET"})
    ASSERT_TRUE(prueba::EscribirBytes(base_ + u'.' + QLatin1String(e), "VIEJO"));
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaCopiaRecursosItems, "COPIA VIEJA"));
  QFile::remove(base_ + QStringLiteral(".RIT"));
  const ResultadoActualizacion r = ActualizarPresupuestoVinculado(true, false);
  EXPECT_TRUE(r.recalculado);
  EXPECT_EQ(r.aviso, QStringLiteral("El proyecto actual no acarrea ni un sólo recurso"));
  for (const char* e : {"RAC", "BAC", "CCP", "PCL", "INV"}) EXPECT_FALSE(QFile::exists(base_ + u'.' + QLatin1String(e))) << e;
  EXPECT_EQ(LeerBytes(base_ + QStringLiteral(".DET")), "VIEJO");
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaCopiaRecursosItems), "COPIA VIEJA");
  EXPECT_EQ(LeerBytes(base_ + QStringLiteral(".ITM")).substr(2815 + 184, 12), "           0");  // I1's unit price
}

// Every write of a forced refresh failing in turn leaves every file of the budget and of
// the store as it was, and says which file and why; the run that gets through changes them.
TEST_F(ActualizarPresupuesto, CadaEscrituraQueFallaNoCambiaNada) {
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaCopiaRecursosItems, "COPIA VIEJA"));
  ASSERT_TRUE(prueba::EscribirBytes(base_ + QStringLiteral(".INV"), "RESULTADO"));
  const auto antes = Archivos();
  ResultadoActualizacion r;
  const int paso = prueba::FallarCadaEscritura(
      {.contador = prueba::EscriturasReemplazo(), .foto = [this] { return Archivos(); }, .tope = 40},
      [&] {
        r = ActualizarPresupuestoVinculado(true, false);
        return r.recalculado;
      },
      [&](int) {
        EXPECT_TRUE(r.error.contains(Datos())) << r.error.toStdString();
        EXPECT_EQ(IndiceContarCodigos(IndicesPresupuesto().IndiceRecursosBasicos), 3);
      });
  EXPECT_GE(paso, 18);  // 16 budget files, the copy and the journal
  EXPECT_NE(Archivos(), antes);
  EXPECT_FALSE(QFile::exists(RutaDiarioPresupuesto()));
}

// A refresh stopped during its renames is finished the next time the store opens (the
// budget's indexes are loaded): every file as after an uninterrupted refresh.
TEST_F(ActualizarPresupuesto, RenombresInterrumpidosSeCompletanAlAbrir) {
  RegistrarEnlacePresupuesto();
  const auto antes = Archivos();
  ASSERT_TRUE(ActualizarPresupuestoVinculado(true, false).recalculado);
  const auto despues = Archivos();
  for (int corte : {1, 9, 16}) {
    SCOPED_TRACE(corte);
    Restaurar(antes);
    ReiniciarControlReemplazo();
    ControlPruebasReemplazo().CortarTrasRenombrar = corte;
    const ResultadoActualizacion r = ActualizarPresupuestoVinculado(true, false);
    EXPECT_FALSE(r.recalculado);
    EXPECT_TRUE(QFile::exists(RutaDiarioPresupuesto()));
    ReiniciarControlReemplazo();
    EnlacePresupuesto().CargarIndicesPresupuesto(false);  // what the store's opening runs
    EXPECT_EQ(Archivos(), despues);
    EXPECT_EQ(IndiceContarCodigos(IndicesPresupuesto().IndiceItems), 3);
  }
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

// "Recalcular Presupuesto": the forced refresh, then the question; Yes updates the insumos,
// No leaves them; a refused budget still asks.
TEST_F(ActualizarPresupuesto, RecalcularPresupuestoPregunta) {
  RegistrarEnlacePresupuesto();
  const QString isu = RutasAlmacen().RutaInsumos;
  const std::string insumos = Insumo("INS1", "R1", "5");
  ASSERT_TRUE(prueba::EscribirBytes(isu, insumos));
  GuionUsuario::Responder(RespNo);
  ClickRecalcularPresupuesto();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Desea actualizar las cantidades de obra de los Insumos que tienen "
                                                    "Recursos Básicos asociados en el presupuesto?\n")));
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Actualizar Cantidades de Obra"));
  EXPECT_TRUE(QFile::exists(RutasPresupuesto().RutaRAC));
  EXPECT_EQ(LeerBytes(isu), insumos);
  GuionUsuario::Responder(RespSi);
  ClickRecalcularPresupuesto();
  EXPECT_NE(LeerBytes(isu), insumos);

  GuionUsuario::Limpiar();
  CabeceraAlmacen().PresupuestoAsociado.clear();
  GuionUsuario::Responder(RespNo);
  ClickRecalcularPresupuesto();
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 2u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, QStringLiteral("No ha elegido el Presupuesto Asociado."));
}

}  // namespace
}  // namespace velmara
