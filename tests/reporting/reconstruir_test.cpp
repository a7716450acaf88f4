#include "reporting/reconstruir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>

#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "platform/carpetas.h"
#include "platform/mensajes.h"
#include "shell/ventana_avance.h"
#include "tests/documents/almacen_prueba.h"

namespace velmara::prueba {
namespace {

class ComandoReconstruir : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    const TablaRutasAlmacen& r = RutasAlmacen();
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "MAT", "10", "25"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
    // An exit of more than the stock: the rebuild cannot cover it.
    Agregar(r.RutaSalidas, RegDocumento::Largo, NuevoDocumento("X1", "20240104", {{"A1", "12", "", "C1", ""}}));
  }
  void TearDown() override {
    RegistrarVistaAvance(nullptr);
    AlmacenPrueba::TearDown();
  }
  QString Ini() const { return CarpetaPrograma() + QStringLiteral("VELMARA.INI"); }
};

// The command saves the settings after a good run and tells the user of uncovered exits
// only when asked to.
TEST_F(ComandoReconstruir, HechaGrabaLaConfiguracionYAvisaSiSeLePide) {
  ASSERT_TRUE(EjecutarReconstruccion(0, 0));
  EXPECT_TRUE(ExisteArchivo(Ini()));
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  EXPECT_FALSE(AvanceAbierto());

  ASSERT_TRUE(EjecutarReconstruccion(0, -1));
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("SALIDAS DE ALMACEN")));
  EXPECT_EQ(GuionUsuario::Mostrados().front().titulo, QStringLiteral("Inconsistencias en Salidas"));
}

// A failed write is told with the file and the system's reason; nothing is saved.
TEST_F(ComandoReconstruir, FallidaMuestraArchivoYMotivo) {
  ControlPruebasReemplazo().FallarEnEscritura = 1;
  EXPECT_FALSE(EjecutarReconstruccion(0, -1));
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  const MensajeMostrado& m = GuionUsuario::Mostrados().front();
  EXPECT_EQ(m.titulo, QStringLiteral("Error de lectura/escritura"));
  EXPECT_EQ(m.estilo & 0x70, int(Msg::Critico));
  EXPECT_TRUE(m.texto.startsWith(QStringLiteral(
      "Ocurrió un error de lectura/escritura al tratar de acceder a los archivos del almacén.\n"
      "Verifique que el acceso a la unidad, carpeta y/o archivos del almacén no tengan restricciones.")));
  EXPECT_TRUE(m.texto.contains(Datos() + QStringLiteral("OBRA."))) << m.texto.toStdString();
  EXPECT_FALSE(ExisteArchivo(Ini()));
  EXPECT_FALSE(AvanceAbierto());
}

// An insumo whose opening value is too wide for the fields the rebuild writes it into (an
// import takes it whole): the box says only that, naming the value, the field and the
// insumo, never that a file could not be read or written nor that the folder has
// restrictions; nothing is written, the settings neither.
TEST_F(ComandoReconstruir, UnValorQueNoCabeNoSeDiceErrorDeLecturaEscritura) {
  Agregar(RutasAlmacen().RutaInsumos, RegInsumo::Largo, NuevoInsumo("A2", "MAT", "1", "123456789012"));
  // Every file but the log, where the whole-store lock's entry and exit are written.
  const auto archivos = [this] {
    std::string t;
    for (const QString& n : QDir(Datos()).entryList(QDir::Files | QDir::Hidden, QDir::Name))
      if (!n.endsWith(QStringLiteral(".LOG"))) t += n.toStdString() + "=" + LeerBytes(Datos() + n) + "|";
    return t;
  };
  const std::string antes = archivos();
  for (const int modo : {0, -1}) {
    SCOPED_TRACE(modo);
    GuionUsuario::Limpiar();
    EXPECT_FALSE(EjecutarReconstruccion(modo, -1));
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
    const MensajeMostrado& m = GuionUsuario::Mostrados().front();
    EXPECT_EQ(m.titulo, modo == 0 ? QStringLiteral("Reconstruir Almacén") : QStringLiteral("Reconstruir Movimiento"));
    EXPECT_EQ(m.estilo & 0x70, int(Msg::Critico));
    EXPECT_TRUE(m.texto.startsWith(QStringLiteral("El valor 123456789012"))) << m.texto.toStdString();
    EXPECT_TRUE(m.texto.contains(QStringLiteral("[A2] de Insumos\nno cabe en sus "))) << m.texto.toStdString();
    EXPECT_TRUE(m.texto.endsWith(QStringLiteral("\n\nNo se grabó ningún cambio."))) << m.texto.toStdString();
    EXPECT_FALSE(m.texto.contains(QStringLiteral("lectura/escritura")));
    EXPECT_FALSE(m.texto.contains(QStringLiteral("restricciones")));
    EXPECT_EQ(archivos(), antes);
    EXPECT_FALSE(ExisteArchivo(Ini()));
    EXPECT_FALSE(AvanceAbierto());
  }
}

// A payment file cut in the middle of its second payment: the rebuild works on the whole
// payment, keeps the partial one beside the file byte for byte, and says where instead of
// a plain success; a second rebuild finds nothing more to keep.
TEST_F(ComandoReconstruir, UnPagoCortadoSeConservaEnResto) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
  Agregar(r.RutaContratos, RegContrato::Largo, NuevoContrato("K1", "P1", {{"C1", "10", "1000"}}));
  const std::string entero = NuevoPago("G1", "20240201", "K1", {{"C1", "2", "1000"}}, {}, "", "");
  const std::string cortado = NuevoPago("G2", "20240202", "K1", {{"C1", "3", "1000"}}, {}, "", "").substr(0, 9014);
  ASSERT_TRUE(EscribirBytes(r.RutaPagosGenerales, entero + cortado));
  const QString resto = r.RutaPagosGenerales + QStringLiteral(".RESTO");

  ASSERT_TRUE(EjecutarReconstruccion(0, 0));
  EXPECT_EQ(LeerBytes(resto), cortado);
  const std::string pagos = LeerBytes(r.RutaPagosGenerales);
  ASSERT_EQ(pagos.size(), size_t(RegPago::Largo));
  EXPECT_EQ(pagos.substr(0, 399), entero.substr(0, 399));  // the rebuild writes its "Total Neto" (400)
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_TRUE(GuionUsuario::UltimoTexto().contains(QStringLiteral("registros incompletos"))) << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_TRUE(GuionUsuario::UltimoTexto().contains(resto));

  // The same bytes kept again (the file restored from a copy) reuse their file.
  ASSERT_TRUE(EscribirBytes(r.RutaPagosGenerales, entero + cortado));
  GuionUsuario::Limpiar();
  ASSERT_TRUE(EjecutarReconstruccion(0, 0));
  EXPECT_FALSE(QFile::exists(resto + QStringLiteral("2")));
  ASSERT_TRUE(GuionUsuario::SeMostro(resto));
  // Other bytes take a name of their own.
  ASSERT_TRUE(EscribirBytes(r.RutaPagosGenerales, entero + cortado.substr(0, 100)));
  GuionUsuario::Limpiar();
  ASSERT_TRUE(EjecutarReconstruccion(0, 0));
  EXPECT_EQ(LeerBytes(resto + QStringLiteral("2")), cortado.substr(0, 100));
  EXPECT_EQ(LeerBytes(resto), cortado);
  // Nothing left to keep: nothing said.
  GuionUsuario::Limpiar();
  ASSERT_TRUE(EjecutarReconstruccion(0, 0));
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

TEST_F(ComandoReconstruir, SinAlmacenLoDice) {
  RutasAlmacen() = TablaRutasAlmacen{};
  EXPECT_FALSE(EjecutarReconstruccion(0, 0));
  EXPECT_EQ(GuionUsuario::UltimoTexto(), TextoSinAlmacen());
  EXPECT_FALSE(ExisteArchivo(Ini()));
}

// Clicks made while the rebuild runs reach no window, neither then nor after it.
TEST_F(ComandoReconstruir, LaEntradaDelUsuarioQuedaBloqueada) {
  QPushButton boton;
  int clics = 0;
  QObject::connect(&boton, &QPushButton::clicked, [&] { ++clics; });
  boton.resize(80, 30);
  boton.show();
  auto clic = [&] {
    const QPointF p(10, 10);
    QCoreApplication::postEvent(&boton, new QMouseEvent(QEvent::MouseButtonPress, p, boton.mapToGlobal(p),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(&boton, new QMouseEvent(QEvent::MouseButtonRelease, p, boton.mapToGlobal(p),
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  };
  // The user clicks at every step; the view lets the screen keep up as the window does.
  struct Vista : Progreso {
    std::function<void()> alPaso;
    int pasos = 0;
    int bloqueados = 0;
    void Paso(double) override {
      ++pasos;
      if (EntradaBloqueadaPorAvance()) ++bloqueados;
      alPaso();
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
  } vista;
  vista.alPaso = clic;
  RegistrarVistaAvance(&vista);
  ASSERT_TRUE(EjecutarReconstruccion(0, 0));
  EXPECT_GT(vista.pasos, 0);
  EXPECT_EQ(vista.bloqueados, vista.pasos);
  EXPECT_FALSE(EntradaBloqueadaPorAvance());
  QCoreApplication::processEvents();
  EXPECT_EQ(clics, 0);
  // Once it is over, a click is a click again.
  clic();
  QCoreApplication::processEvents();
  EXPECT_EQ(clics, 1);
}

}  // namespace
}  // namespace velmara::prueba
