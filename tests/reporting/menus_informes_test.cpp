#include "reporting/menus_informes.h"

#include <QDir>
#include <QFile>
#include <map>

#include "budget/actualizar_presupuesto.h"
#include "budget/enlace_presupuesto.h"
#include "editor/dialogo_fecha.h"
#include "editor/dialogo_periodo.h"
#include "kernel/archivos.h"
#include "kernel/bloqueos.h"
#include "kernel/fechas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/protocolo_informes.h"
#include "shell/ciclo_almacen.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

namespace velmara::prueba {
namespace {

class MenusInformes : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    const TablaRutasAlmacen& r = RutasAlmacen();
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "MAT", "10", "25"));
    Agregar(r.RutaEntradas, RegDocumento::Largo, NuevoDocumento("E1", "20240105", {{"A1", "5", "3", "", ""}}));
    Envejecer(r.RutaInsumos, 7200);
    Envejecer(r.RutaEntradas, 7200);
    CabeceraAlmacen().FechaCorteInventario = QStringLiteral("20240131");
    ServiciosMenusInformes().MostrarVentanaInventario = [this] {
      ++mostradas;
      parcial = ValoresInformes().InventarioMovimientoParcial;
    };
  }
  void TearDown() override {
    FijarGuionDialogos(nullptr);
    AlmacenPrueba::TearDown();
  }
  static void Envejecer(const QString& ruta, int segundos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-segundos), QFileDevice::FileModificationTime));
  }
  // The date dialog answers this date; "" cancels it.
  static void Fecha(const QString& fecha) {
    FijarGuionDialogos([fecha](QDialog& d) {
      auto* f = dynamic_cast<fechaDlg*>(&d);
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Fecha de Corte"));
      if (fecha.isEmpty()) {
        f->ClickCancelar();
        return;
      }
      f->Listas().Mostrar(fecha);
      f->ClickAceptar();
    });
  }
  static void Periodo(const QString& desde, const QString& hasta) {
    FijarGuionDialogos([desde, hasta](QDialog& d) {
      auto* p = dynamic_cast<PeriodoDlg*>(&d);
      ASSERT_NE(p, nullptr);
      if (desde.isEmpty()) {
        p->ClickCancelar();
        return;
      }
      p->Listas(0).Mostrar(desde);
      p->Listas(1).Mostrar(hasta);
      p->ClickAceptar();
    });
  }
  // Another user holds the lock of the goods exits.
  static void BloqueoAjeno() {
    ASSERT_TRUE(EscribirBytes(ObtenerArchivoBloqueo(ProcesoSalidas), " 14\r\nOTRO-EQUIPO\r\nOTRO-USUARIO\r\n"));
  }
  static QString Inv() { return RutasAlmacen().RutaInventario; }
  // Every file of the data folder with its bytes.
  std::map<QString, std::string> Foto() const {
    std::map<QString, std::string> m;
    for (const QString& n : QDir(Datos()).entryList(QDir::Files)) m[n] = LeerBytes(Datos() + n);
    return m;
  }
  int mostradas = 0;
  bool parcial = false;
};

// The inventory asks before any rebuild and rebuilds only on Yes: with the store changed,
// with a source newer than the work file, and with a new cut-off date; a fresh inventory
// opens without question.
TEST_F(MenusInformes, InventarioPreguntaYReconstruyeSoloConSi) {
  struct Caso {
    const char* nombre;
    int modificado;
    bool inventarioViejo;
    const char* fecha;
    int respuesta;  // 0: no question
    const char* pregunta;
    bool reconstruye;
  };
  const Caso casos[] = {
      {"modificado, No", -1, false, "20240131", RespNo, "Bases de Datos que hacen necesario reconstruir el ", false},
      {"modificado, Si", -1, false, "20240131", RespSi, "Bases de Datos que hacen necesario reconstruir el ", true},
      {"fuente nueva, No", 0, true, "20240131", RespNo, "para generar el informe de inventario", false},
      {"fuente nueva, Si", 0, true, "20240131", RespSi, "para generar el informe de inventario", true},
      {"otra fecha, No", 0, false, "20240215", RespNo, "La fecha de corte indicada hace necesario reconstruir ", false},
      {"otra fecha, Si", 0, false, "20240215", RespSi, "La fecha de corte indicada hace necesario reconstruir ", true},
      {"al dia", 0, false, "20240131", 0, "", false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    GuionUsuario::Limpiar();
    mostradas = 0;
    CabeceraAlmacen().FechaCorteInventario = QStringLiteral("20240131");
    Almacen().AlmacenModificado = k.modificado;
    ASSERT_TRUE(EscribirBytes(Inv(), "viejo"));
    if (k.inventarioViejo) Envejecer(Inv(), 3 * 3600);
    Fecha(QString::fromLatin1(k.fecha));
    if (k.respuesta) GuionUsuario::Responder(k.respuesta, QString::fromUtf8(k.pregunta));
    MostrarInventario();
    EXPECT_EQ(LeerBytes(Inv()) != "viejo", k.reconstruye);
    EXPECT_EQ(mostradas, k.respuesta == RespNo ? 0 : 1);
    if (k.respuesta) {
      ASSERT_FALSE(GuionUsuario::Mostrados().empty());
      EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Reconstruir Almacén"));
    }
    if (k.reconstruye) {
      EXPECT_EQ(Almacen().AlmacenModificado, 0);
      EXPECT_EQ(CabeceraAlmacen().FechaCorteInventario, QString::fromLatin1(k.fecha));
      // The header keeps the date.
      EXPECT_NE(LeerBytes(RutasAlmacen().RutaPrincipal).find(k.fecha), std::string::npos);
    }
  }
}

// Without insumos the menu says so; a cancelled date dialog changes nothing.
TEST_F(MenusInformes, InventarioSinInsumosOFechaCancelada) {
  Fecha(QString());
  MostrarInventario();
  EXPECT_EQ(mostradas, 0);
  EXPECT_EQ(CabeceraAlmacen().FechaCorteInventario, QStringLiteral("20240131"));
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaInsumos, ""));
  MostrarInventario();
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No existe ningún insumo en el almacén.\r"));
  EXPECT_EQ(mostradas, 0);
}

// Another user's lock: "Proceso Bloqueado", nothing rebuilt, no window; the new cut-off
// date stays so that the next report asks again.
TEST_F(MenusInformes, BloqueoAjenoNoReconstruyeNada) {
  BloqueoAjeno();
  ASSERT_TRUE(EscribirBytes(Inv(), "viejo"));
  const auto antes = Foto();
  Fecha(QStringLiteral("20240215"));
  GuionUsuario::Responder(RespSi, QStringLiteral("La fecha de corte indicada"));
  MostrarInventario();
  // The store-locked message alone: the lock check adds no box of its own.
  const auto& mostrados = GuionUsuario::Mostrados();
  ASSERT_EQ(mostrados.size(), 2u);  // the date question, then the refusal
  EXPECT_EQ(mostrados.back().texto, TextoAlmacenBloqueado());
  EXPECT_EQ(mostrados.back().titulo, QStringLiteral("Proceso Bloqueado"));
  EXPECT_EQ(Foto(), antes);  // every file of the store as it was
  EXPECT_EQ(mostradas, 0);
  EXPECT_EQ(CabeceraAlmacen().FechaCorteInventario, QStringLiteral("20240215"));
  EXPECT_NE(Almacen().AlmacenModificado, 0);
  EXPECT_FALSE(ExisteArchivo(ObtenerArchivoBloqueo(ProcesoTotal)));
}

// The movement summary: a cancelled period leaves PeriodoElegido as it was; a new period
// asks E and writes .MOV only on Yes; No puts the former period back.
TEST_F(MenusInformes, ResumenDeMovimientos) {
  CabeceraAlmacen().DesdeInventario = QStringLiteral("20240101");
  CabeceraAlmacen().HastaInventario = QStringLiteral("20240131");
  ValoresInformes().PeriodoElegido = QStringLiteral("TODO");
  Periodo(QString(), QString());
  ClickResumenMovimiento();
  EXPECT_EQ(ValoresInformes().PeriodoElegido, QStringLiteral("TODO"));
  EXPECT_EQ(mostradas, 0);

  Periodo(QStringLiteral("20240101"), QStringLiteral("20240110"));
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea Reconstruir el movimiento AHORA?"));
  ClickResumenMovimiento();
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Reconstruir Movimiento"));
  EXPECT_FALSE(ExisteArchivo(RutasAlmacen().RutaMovimiento));
  EXPECT_EQ(CabeceraAlmacen().HastaInventario, QStringLiteral("20240131"));
  EXPECT_EQ(mostradas, 0);

  GuionUsuario::Responder(RespSi, QStringLiteral("Desea Reconstruir el movimiento AHORA?"));
  ClickResumenMovimiento();
  EXPECT_TRUE(ExisteArchivo(RutasAlmacen().RutaMovimiento));
  EXPECT_EQ(CabeceraAlmacen().HastaInventario, QStringLiteral("20240110"));
  EXPECT_EQ(mostradas, 1);
  EXPECT_TRUE(parcial);
  // The same period again, with .MOV fresh: no question.
  GuionUsuario::Limpiar();
  ClickResumenMovimiento();
  EXPECT_EQ(mostradas, 2);
  EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("Reconstruir")));
}

// "Reconstruir el Almacén": refused before the date with its own first line, asks, and
// tells the time; No rebuilds nothing.
TEST_F(MenusInformes, ReconstruirElAlmacen) {
  BloqueoAjeno();
  ClickReconstruir();
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados().back().texto,
            TextoAlmacenBloqueado(QStringLiteral("No es posible reconstruir el almacén porque el almacén ")));
  ASSERT_TRUE(BorrarArchivo(ObtenerArchivoBloqueo(ProcesoSalidas)));

  GuionUsuario::Limpiar();
  Fecha(QStringLiteral("20240120"));
  GuionUsuario::Responder(RespNo, QStringLiteral("para generar informes confiables, pero puede"));
  ClickReconstruir();
  EXPECT_FALSE(ExisteArchivo(Inv()));

  GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir el almacén AHORA?"));
  ClickReconstruir();
  EXPECT_TRUE(ExisteArchivo(Inv()));
  EXPECT_EQ(CabeceraAlmacen().FechaCorteInventario, QStringLiteral("20240120"));
  const MensajeMostrado& m = GuionUsuario::Mostrados().back();
  EXPECT_TRUE(m.texto.startsWith(QStringLiteral("El almacén se reconstruyó exitósamente ["))) << m.texto.toStdString();
  EXPECT_TRUE(m.texto.endsWith(QStringLiteral(" seg]")));
  EXPECT_EQ(m.titulo, QStringLiteral("Reconstruir Almacén"));
  EXPECT_EQ(Almacen().CambiosSinRespaldo, -1);
}

// A rebuild that kept a partial record aside does not close with a plain success: its
// closing message says where the bytes are.
TEST_F(MenusInformes, ReconstruirConUnArchivoCortadoLoDice) {
  const QString isu = ResolverNombre(RutasAlmacen().RutaInsumos);
  ASSERT_TRUE(EscribirBytes(isu, LeerBytes(isu) + "INS9"));
  Fecha(QStringLiteral("20240120"));
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir el almacén AHORA?"));
  ClickReconstruir();
  const MensajeMostrado& m = GuionUsuario::Mostrados().back();
  EXPECT_TRUE(m.texto.startsWith(QStringLiteral("El almacén se reconstruyó exitósamente ["))) << m.texto.toStdString();
  EXPECT_TRUE(m.texto.contains(QStringLiteral("pero algunos archivos terminaban en un registro incompleto")));
  EXPECT_TRUE(m.texto.contains(isu + QStringLiteral(".RESTO")));
  EXPECT_EQ(m.estilo & 0x70, int(Msg::Exclamacion));
  EXPECT_EQ(LeerBytes(isu + QStringLiteral(".RESTO")), "INS9");
  EXPECT_EQ(LeerBytes(isu).size() % RegInsumo::Largo, 0u);
}

// The rebuild refreshes the linked budget first, forced and without a word; the store's
// balances then stand newer than the budget, so the next refresh has nothing to do.
TEST_F(MenusInformes, ReconstruirRefrescaElPresupuestoEnSilencio) {
  RegistrarEnlacePresupuesto();
  const QString base = Datos() + QStringLiteral("PPTO");
  ASSERT_TRUE(PresupuestoPrueba::Pequeno(base).Escribir());
  CabeceraAlmacen().PresupuestoAsociado = base;
  ServiciosAlmacen().AsignarArchivosPresupuesto(base);
  Fecha(QStringLiteral("20240120"));
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir el almacén AHORA?"));
  ClickReconstruir();
  EXPECT_TRUE(ExisteArchivo(base + QStringLiteral(".IGR")));
  EXPECT_TRUE(ExisteArchivo(base + QStringLiteral(".RAC")));
  EXPECT_TRUE(ExisteArchivo(RutasAlmacen().RutaCopiaRecursosItems));
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 2u);  // the question and the rebuild's success
  EXPECT_TRUE(GuionUsuario::Mostrados().back().texto.startsWith(QStringLiteral("El almacén se reconstruyó")));
  EXPECT_EQ(CabeceraAlmacen().RecalcularPresupuesto, 0);
  EXPECT_FALSE(ActualizarPresupuestoVinculado(false, false).recalculado);
  QuitarEnlacePresupuesto();
}

// ConfirmarReconstruccion: nothing to do without changes; with changes it asks A.
TEST_F(MenusInformes, ConfirmarReconstruccion) {
  EXPECT_TRUE(ConfirmarReconstruccion());
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  Almacen().AlmacenModificado = -1;
  GuionUsuario::Responder(RespNo, QStringLiteral("para generar el Resumen General, pero puede"));
  EXPECT_FALSE(ConfirmarReconstruccion());
  EXPECT_FALSE(ExisteArchivo(Inv()));
  GuionUsuario::Responder(RespSi, QStringLiteral("para generar el Resumen General, pero puede"));
  EXPECT_TRUE(ConfirmarReconstruccion());
  EXPECT_EQ(Almacen().AlmacenModificado, 0);
}

// The texts: every line ends with a carriage return and paragraphs with an empty line;
// the locked notice uses line feeds.
TEST(TextosInformes, LineasYTitulos) {
  EXPECT_EQ(TextoAviso(AvisoInforme::N5), QStringLiteral("No hay imputaciones registradas \ren el almacén.\r"));
  LineasPregunta l;
  l.W = QStringLiteral("Historial");
  l.V = QStringLiteral("documentos grabados");
  l.titulo = QStringLiteral("Reconstruir Historial");
  const QString c = TextoPregunta(PreguntaInforme::C, l);
  EXPECT_TRUE(c.startsWith(QStringLiteral("Se han realizado modificaciones al Almacén\rque hacen necesario reconstruir el Historial\r")));
  EXPECT_TRUE(c.endsWith(QStringLiteral("volumen de documentos grabados en el sistema.\r\rDesea reconstruir el Historial AHORA?\r\r")));
  EXPECT_EQ(TituloPregunta(PreguntaInforme::C, l), QStringLiteral("Reconstruir Historial"));
  EXPECT_EQ(TituloPregunta(PreguntaInforme::G), QStringLiteral("Regenerar Informe "));
  EXPECT_EQ(TextoAlmacenBloqueado().count(u'\n'), 6);
  EXPECT_FALSE(TextoAlmacenBloqueado().contains(u'\r'));
  EXPECT_EQ(TextoReconstruccionExitosa(1.5), QStringLiteral("El almacén se reconstruyó exitósamente [1.500 seg]"));
}

}  // namespace
}  // namespace velmara::prueba

namespace velmara::prueba {
namespace {

// The summary before a composition chart: no exits or payments gives N5; a new cut-off
// date asks D and builds; the same date with a fresh summary builds nothing.
TEST_F(MenusInformes, PreviosComposicionProyecto) {
  int construidos = 0;
  ServiciosMenusInformes().GenerarResumenCentros = [&] {
    ++construidos;
    return EscribirBytes(RutasAlmacen().RutaResumenFrentes, "hecho");
  };
  EXPECT_FALSE(PreviosComposicionProyecto());
  EXPECT_EQ(GuionUsuario::UltimoTexto(), TextoAviso(AvisoInforme::N5));
  Agregar(RutasAlmacen().RutaSalidas, RegDocumento::Largo, NuevoDocumento("S1", "20240110", {{"A1", "1", "", "C1", ""}}));
  Envejecer(RutasAlmacen().RutaSalidas, 7200);
  CabeceraAlmacen().FechaCorteResumenCentros = QStringLiteral("20240131");
  Fecha(QStringLiteral("20240229"));
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir el resumen AHORA?"));
  EXPECT_TRUE(PreviosComposicionProyecto());
  EXPECT_EQ(construidos, 1);
  EXPECT_EQ(CabeceraAlmacen().FechaCorteResumenCentros, QStringLiteral("20240229"));
  GuionUsuario::Limpiar();
  EXPECT_TRUE(PreviosComposicionProyecto());
  EXPECT_EQ(construidos, 1);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

}  // namespace
}  // namespace velmara::prueba
