// The gate's table and its three rules, apart from the windows: every word of every row
// names a file, each key is one row, and a command is refused at the first rule it breaks,
// in one notice that names the file.
#include <QDir>
#include <QFile>
#include <string>

#include "kernel/almacen.h"
#include "kernel/cabecera.h"
#include "kernel/puerta.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"

namespace velmara {
namespace {

using prueba::EscribirBytes;
using prueba::LeerBytes;

class PuertaPrueba : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    ReiniciarRutasAlmacen();
    ReiniciarCabeceraAlmacen();
    ASSERT_TRUE(QDir().mkpath(Carpeta()));
    AsignarRutasAlmacen(Base());
    ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaPrincipal, "VELMARA 1.83\r\n"));
    ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaInsumos, std::string(400, ' ')));
    AnotarCabeceraAlmacen();
    ASSERT_TRUE(prueba::PresupuestoPrueba::Pequeno(Presupuesto()).Escribir());
    CabeceraAlmacen().PresupuestoAsociado = Presupuesto();
  }
  void TearDown() override {
    ReiniciarRutasAlmacen();
    ReiniciarCabeceraAlmacen();
    Almacen() = EstadoAlmacen{};
    prueba::EntornoPrueba::TearDown();
  }
  QString Carpeta() const { return Raiz() + QStringLiteral("obra/"); }
  QString Base() const { return Carpeta() + QStringLiteral("OBRA"); }
  QString Presupuesto() const { return Raiz() + QStringLiteral("EDIFICIO"); }
};

// Every word of every row names a file (an unknown extension stops the debug build), and
// every key is the one row it finds.
TEST_F(PuertaPrueba, CadaFilaNombraSusArchivos) {
  ContextoOrden c;
  c.Propio = {RutasAlmacen().RutaInsumos};
  c.Leidos = {RutasAlmacen().RutaCentros};
  c.Escritos = {RutasAlmacen().RutaContratos};
  c.PresupuestoVentana = QStringLiteral("ZLT REC");
  for (const OrdenPuerta& o : TablaOrdenes()) {
    SCOPED_TRACE(o.Clave);
    EXPECT_EQ(BuscarOrden(QString::fromUtf8(o.Clave)), &o);
    for (const QString& r : ArchivosEscritosOrden(o, c) + ArchivosLeidosOrden(o, c) + ArchivosPresupuestoOrden(o, c))
      EXPECT_FALSE(r.trimmed().isEmpty());
    // A row that names budget files names files of the budget given.
    for (const QString& r : ArchivosPresupuestoOrden(o, c)) EXPECT_TRUE(r.startsWith(Presupuesto())) << r.toStdString();
  }
  EXPECT_EQ(BuscarOrden(QStringLiteral("ninguna")), nullptr);
}

// The first rule broken is the one told: the store gone before an unreadable file, an
// unreadable file before a damaged budget; and a row that names no file passes whatever.
TEST_F(PuertaPrueba, LaPrimeraReglaRotaEsLaQueSeDice) {
  const OrdenPuerta fila{"prueba", "ISU", "ISU", "REC ITM"};
  EXPECT_TRUE(RevisarOrden(fila).Vacio());
  // A damaged budget.
  const QString rec = Presupuesto() + QStringLiteral(".REC");
  ASSERT_TRUE(EscribirBytes(rec, LeerBytes(rec).substr(1)));
  RechazoPuerta r = RevisarOrden(fila);
  EXPECT_EQ(r.Caja.Titulo, QString::fromUtf8(TituloPresupuestoDanado));
  EXPECT_TRUE(r.Caja.Texto.contains(rec));
  EXPECT_FALSE(r.AlmacenPerdido);
  // The store's header renamed: that comes first.
  ASSERT_TRUE(QFile::rename(Base() + QStringLiteral(".CAO"), Base() + QStringLiteral("_B.CAO")));
  r = RevisarOrden(fila);
  EXPECT_TRUE(r.AlmacenPerdido);
  EXPECT_EQ(r.Caja.Titulo, QString::fromUtf8(TituloAlmacenPerdido));
  EXPECT_TRUE(RevisarOrden(OrdenPuerta{"nada"}).Vacio());
  // Another budget named by the window is the one checked.
  ASSERT_TRUE(QFile::rename(Base() + QStringLiteral("_B.CAO"), Base() + QStringLiteral(".CAO")));
  ContextoOrden otro;
  otro.PresupuestoFijado = true;
  otro.Presupuesto = Raiz() + QStringLiteral("OTRO");
  EXPECT_TRUE(RevisarOrden(fila, otro).Vacio());
}

}  // namespace
}  // namespace velmara
