// The gate's table and its three rules, apart from the windows: every word of every row
// names a file, each key is one row, and a command is refused at the first rule it breaks,
// in one notice that names the file.
#include <QDir>
#include <QFile>
#include <string>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/cabecera.h"
#include "kernel/permisos.h"
#include "kernel/puerta.h"
#include "kernel/registros.h"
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

// ---- A command at work: judged again at each answer and at each file it touches ----------

class OrdenEnCursoPrueba : public PuertaPrueba {
 protected:
  void SetUp() override {
    PuertaPrueba::SetUp();
    RegistrarCierreAlmacenPerdido([this] { ++cierres_; });
  }
  void TearDown() override {
    GuionUsuario::FijarAlPreguntar(nullptr);
    PuertaPrueba::TearDown();
  }
  // Another copy renames the store: every file of it under another name.
  void Renombrar() {
    for (const QString& n : QDir(Carpeta()).entryList({QStringLiteral("OBRA.*")}, QDir::Files))
      ASSERT_TRUE(QFile::rename(Carpeta() + n, Carpeta() + QStringLiteral("OBRA_B") + n.mid(4)));
  }
  std::vector<MensajeMostrado> Cajas() const {
    std::vector<MensajeMostrado> c;
    for (const MensajeMostrado& m : GuionUsuario::Mostrados())
      if (m.clase == QLatin1String("MsgBox") && BotonesEstilo(m.estilo).size() == 1) c.push_back(m);
    return c;
  }
  int cierres_ = 0;
};

// The store renamed by another copy while the command works: its next write is refused
// where the store was (nothing made there, nothing in the renamed store), nothing after it
// is told, and at its end the one box says the store is gone and the store is closed.
TEST_F(OrdenEnCursoPrueba, LaEscrituraTrasMoverseElAlmacenSeRechaza) {
  const std::string insumos = LeerBytes(RutasAlmacen().RutaInsumos);
  {
    const OrdenEnCurso orden(QStringLiteral("mnuBorrarSaldosIni"));
    ASSERT_TRUE(orden);
    Renombrar();
    QString error;
    EXPECT_FALSE(GrabarRegistro(RutasAlmacen().RutaInsumos, 400, 1, std::string(400, 'X'), &error));
    EXPECT_FALSE(QFile::exists(RutasAlmacen().RutaInsumos));
    EXPECT_TRUE(orden.Rechazada());
    // What the command would tell of its failure is not told: the refusal is.
    MsgBox(QStringLiteral("No fue posible grabar"), Msg::Critico);
    EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    EXPECT_EQ(cierres_, 0);
  }
  const auto cajas = Cajas();
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_EQ(cajas[0].titulo, QString::fromUtf8(TituloAlmacenPerdido));
  EXPECT_TRUE(cajas[0].texto.contains(Base()));
  EXPECT_EQ(cierres_, 1);
  EXPECT_EQ(LeerBytes(Carpeta() + QStringLiteral("OBRA_B.ISU")), insumos);
}

// The store renamed while a question of the command waits: its "Sí" becomes the answer that
// gives up, nothing more is asked or opened, and the one box comes at the end.
TEST_F(OrdenEnCursoPrueba, LaRespuestaTrasMoverseElAlmacenDesiste) {
  GuionUsuario::FijarAlPreguntar([this](const QString&, const QString&) { Renombrar(); });
  {
    const OrdenEnCurso orden(QStringLiteral("mnuImportarInsumos"));
    ASSERT_TRUE(orden);
    GuionUsuario::Responder(RespSi);
    EXPECT_EQ(MsgBox(QStringLiteral("Está seguro?"), Msg::SiNo), RespNo);
    GuionUsuario::FijarAlPreguntar(nullptr);
    EXPECT_EQ(MsgBox(QStringLiteral("Otra pregunta?"), Msg::SiNoCancelar), RespCancelar);
    bool aceptado = true;
    EXPECT_TRUE(InputBox(QStringLiteral("Nombre")).isEmpty());
    InputBox(QStringLiteral("Nombre"), QString(), QString(), &aceptado);
    EXPECT_FALSE(aceptado);
    EXPECT_FALSE(PuedeAbrirVentanaAlmacen());
    // A command inside it passes no gate.
    EXPECT_FALSE(PasarPuerta(QStringLiteral("mnuInsumos")));
  }
  const auto cajas = Cajas();
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_EQ(cajas[0].titulo, QString::fromUtf8(TituloAlmacenPerdido));
  EXPECT_EQ(cierres_, 1);
  EXPECT_TRUE(PuedeAbrirVentanaAlmacen());
}

// A budget file damaged while a question of a command that reads it waits: refused at the
// answer, and what the command changed of the header in memory put back.
TEST_F(OrdenEnCursoPrueba, UnRechazoDejaLaMemoriaComoLaEncontro) {
  const QString rec = Presupuesto() + QStringLiteral(".REC");
  CabeceraAlmacen().NombreObra = QStringLiteral("OBRA UNO");
  Almacen().AlmacenSinGrabar = 0;
  GuionUsuario::FijarAlPreguntar([&](const QString&, const QString&) {
    ASSERT_TRUE(EscribirBytes(rec, LeerBytes(rec).substr(1)));
  });
  {
    const OrdenEnCurso orden(QStringLiteral("mnuRecalcularZelto"));
    ASSERT_TRUE(orden);
    CabeceraAlmacen().PresupuestoAsociado.clear();
    CabeceraAlmacen().NombreObra = QStringLiteral("OTRA");
    Almacen().AlmacenSinGrabar = -1;
    GuionUsuario::Responder(RespSi);
    EXPECT_EQ(MsgBox(QStringLiteral("Desea recalcular el presupuesto?"), Msg::SiNo), RespNo);
  }
  const auto cajas = Cajas();
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_EQ(cajas[0].titulo, QString::fromUtf8(TituloPresupuestoDanado));
  EXPECT_TRUE(cajas[0].texto.contains(rec));
  EXPECT_EQ(CabeceraAlmacen().PresupuestoAsociado, Presupuesto());
  EXPECT_EQ(CabeceraAlmacen().NombreObra, QStringLiteral("OBRA UNO"));
  EXPECT_EQ(Almacen().AlmacenSinGrabar, 0);
  EXPECT_EQ(cierres_, 0);
}

// A file of the budget a command reads, damaged after its gate and before it reads it: the
// read is refused, and told once at the command's end.
TEST_F(OrdenEnCursoPrueba, LaLecturaDeUnPresupuestoDanadoSeRechaza) {
  const QString itm = Presupuesto() + QStringLiteral(".ITM");
  std::string bytes;
  {
    const OrdenEnCurso orden(QStringLiteral("mnuComparativoItems"));
    ASSERT_TRUE(orden);
    ASSERT_TRUE(LeerArchivoCompleto(itm, &bytes));
    ASSERT_TRUE(EscribirBytes(itm, LeerBytes(itm) + "\x01"));
    EXPECT_FALSE(LeerArchivoCompleto(itm, &bytes));
    EXPECT_TRUE(orden.Rechazada());
  }
  const auto cajas = Cajas();
  ASSERT_EQ(cajas.size(), 1u);
  EXPECT_EQ(cajas[0].titulo, QString::fromUtf8(TituloPresupuestoDanado));
  // Out of the command, the file is its reader's to judge.
  EXPECT_TRUE(LeerArchivoCompleto(itm, &bytes));
}

// An operator without "Acceso general" of the area of the records a command changes is
// refused before anything, with the refusal of the area's window; with it he goes on.
TEST_F(OrdenEnCursoPrueba, ElOperadorSinElAreaNoPasa) {
  Permisos().NivelAcceso = -1;
  Permisos().MatrizPermisos = MatrizDerechos{};
  ContextoOrden lista;
  lista.Propio << RutasAlmacen().RutaInsumos;
  lista.Area = AreaArchivoAlmacen(RutasAlmacen().RutaInsumos);
  EXPECT_EQ(lista.Area, int(AreaInsumos));
  EXPECT_FALSE(PasarPuerta(QStringLiteral("Lista|Ordenar"), lista));
  EXPECT_FALSE(PasarPuerta(QStringLiteral("mnuImportarInsumos")));
  const auto cajas = Cajas();
  ASSERT_EQ(cajas.size(), 2u);
  EXPECT_EQ(cajas[0].texto, QStringLiteral("Su nivel de acceso no le permite acceder a INSUMOS"));
  EXPECT_EQ(cajas[1].texto, QStringLiteral("Su nivel de acceso no le permite acceder a INSUMOS"));
  GuionUsuario::Limpiar();
  Permisos().MatrizPermisos[AreaInsumos][DerechoAccesoGeneral] = -1;
  EXPECT_TRUE(PasarPuerta(QStringLiteral("Lista|Ordenar"), lista));
  // Importing creates insumos: that right too.
  EXPECT_FALSE(PasarPuerta(QStringLiteral("mnuImportarInsumos")));
  EXPECT_EQ(GuionUsuario::UltimoTexto(), TextoSinDerechoMaestro(DerechoCrear));
  Permisos().NivelAcceso = 0;
}

}  // namespace
}  // namespace velmara
