// What the engine has to tell the user reaches the user through the windows: the engine
// itself shows nothing, and the window (or the view the program registers for notices
// from deep inside a task) shows each notice with the same text, icon and title.
#include <QDir>
#include <QFile>
#include <functional>
#include <string>
#include <vector>

#include "budget/actualizar_presupuesto.h"
#include "budget/enlace_presupuesto.h"
#include "kernel/archivos.h"
#include "kernel/avisos.h"
#include "kernel/cabecera.h"
#include "kernel/indice.h"
#include "kernel/maestros_otro_almacen.h"
#include "kernel/ordenar.h"
#include "kernel/permisos.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "platform/mensajes.h"
#include "platform/zip.h"
#include "shell/ciclo_almacen.h"
#include "shell/explorador.h"
#include "shell/login.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

using prueba::EscribirBytes;

// Two of the tests take a table of cases through two routes: one that must put notices on screen,
// and the engine alone, which must leave the list in GuionUsuario empty. The files the cases need
// are made under the fixture's data and system folders. The list is cleared before each run, so
// EsperarMostrados can compare all of it, count included. The last test hands its own question
// callback to ListarArchivosRespaldo and reads the effect of the answer from the length of the
// list in RutasAlmacen().
class AvisosMotor : public prueba::EntornoPrueba {};

// One expected notice. Only the text is matched as a prefix, so a case can leave out a variable
// ending; icon and title must match exactly.
struct Mostrado {
  QString texto;  // the start of the text
  int estilo;
  QString titulo;
};

// The order of the notices counts as well as their number. The size check must stay an ASSERT: it
// leaves before the loop could index past the end of the expected list. It leaves only this
// function, though, so the calling test goes on to its next case.
void EsperarMostrados(const std::vector<Mostrado>& esperados) {
  const auto& m = GuionUsuario::Mostrados();
  ASSERT_EQ(m.size(), esperados.size());
  for (size_t i = 0; i < m.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(m[i].texto.startsWith(esperados[i].texto)) << m[i].texto.toStdString();
    EXPECT_EQ(m[i].estilo, esperados[i].estilo);
    EXPECT_EQ(m[i].titulo, esperados[i].titulo);
  }
}

// Notices told from deep inside a task: shown through the view the program registers,
// and nothing at all without one.
TEST_F(AvisosMotor, LosAvisosDelMotorLleganPorLaVistaRegistrada) {
  // A plain file, not a folder: creating SUB beneath it has to fail.
  const QString bloqueo = Datos() + QStringLiteral("BLOQUEO");
  ASSERT_TRUE(EscribirBytes(bloqueo, "x"));
  const QString registros = Datos() + QStringLiteral("REGISTROS.DAT");
  // Two records of 20 bytes, the record length passed to SortFileGeneralConList below.
  ASSERT_TRUE(EscribirBytes(registros, std::string(20, 'A') + std::string(20, 'B')));
  const QString sinMarcas = Datos() + QStringLiteral("SINMARCAS.DAT");
  // Two records of ten characters, nine digits and a blank each; the blank is what leaves them
  // unmarked.
  ASSERT_TRUE(EscribirBytes(sinMarcas, "000000001 000000002 "));
  struct Caso {
    const char* nombre;
    // Runs twice per case, with and without a view, so it must fail the same way the second time.
    std::function<bool()> tarea;  // what the task returns when it fails as expected
    Mostrado aviso;
  };
  const std::vector<Caso> casos = {
      {"carpeta que no se puede crear", [&] { return !CrearCarpetas(bloqueo + QStringLiteral("/SUB")); },
       {QStringLiteral("Error al tratar de crear el Directorio ") + bloqueo + QStringLiteral("/SUB en el disco"),
        Msg::Exclamacion, QStringLiteral("Instalación suite TAVIRO")}},
      {"registro 0 del índice",
       [] {
         // Starts false, so a true result can only come from IndiceLeerCodigo reporting that
         // record 0 is out of range.
         bool fuera = false;
         IndiceLeerCodigo(IndiceCodigos{}, 0, &fuera);
         return fuera;
       },
       {QStringLiteral("Error interno del programa en IndiceLeerCodigo\nRegistro 0"), Msg::Aceptar | Msg::Critico,
        QStringLiteral("VELMARA")}},
      {"clave de orden demasiado larga",
       [&] { return !SortFileGeneralConList(registros, 20, {1, 1}, {1000, 25}, 0, 1); },
       {QStringLiteral("Imposible procesar la información en Sub SortFileGeneralConList()"), Msg::Informacion,
        QStringLiteral("Overflow")}},
      {"sin códigos libres",
       [] {
         // The single code held is the largest nine-digit number, so nothing can follow it. The
         // expected result is empty even though lower numbers are unused: the search does not go
         // back to fill gaps.
         IndiceCodigos indice;
         IndiceGrabarCodigo(&indice, 1, "999999999");
         return ObtenerSiguienteCodigo(indice).empty();
       },
       {QStringLiteral("No quedan códigos libres"), Msg::Exclamacion, QStringLiteral("VELMARA")}},
      {"ningún registro marcado", [&] { return !MoverMarcados(sinMarcas, 10, 10, 1, true); },
       {QStringLiteral("No hay registros marcados"), Msg::Informacion, QStringLiteral("VELMARA")}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    GuionUsuario::Limpiar();
    ASSERT_TRUE(c.tarea());
    EsperarMostrados({c.aviso});
    // The engine alone shows nothing.
    const VistaAvisos vista = VistaAvisosRegistrada();
    // The registered view is saved first and put back at the end of the case. The check between is
    // an EXPECT because an ASSERT would leave the test with no view registered.
    RegistrarVistaAvisos(nullptr);
    GuionUsuario::Limpiar();
    EXPECT_TRUE(c.tarea());
    EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    RegistrarVistaAvisos(vista);
  }
}

// Refusals the engine hands back: the window that asked shows them, the engine call by
// itself shows nothing.
TEST_F(AvisosMotor, LaVentanaMuestraLoQueElMotorDevuelve) {
  const QString oculto = Datos() + QStringLiteral(".OCULTA.CAO");
  ASSERT_TRUE(EscribirBytes(oculto, "VELMARA 1.83\r\n"));
  const QString permisos = Sistema() + QStringLiteral("VLMAUTHZ.DAT");
  QStringList muchos;
  // One name more than the 2000 the notice says will be included. Only F1.DAT exists on disk, and
  // the result expected is still ZipCorrecto.
  for (int i = 1; i <= 2001; ++i) muchos << QStringLiteral("F%1.DAT").arg(i);
  ASSERT_TRUE(EscribirBytes(Datos() + QStringLiteral("F1.DAT"), "1"));
  const QString zip = Datos() + QStringLiteral("MUCHOS.ZIP");
  struct Caso {
    const char* nombre;
    std::function<void()> preparar;
    // The zip case differs: nothing is refused there, and true means the archive was made from the
    // shortened list.
    std::function<bool()> motor;    // the engine call: true when it refused as expected
    std::function<void()> ventana;  // the window's path over the same call
    std::vector<Mostrado> avisos;
  };
  const std::vector<Caso> casos = {
      {"proyecto oculto", [] {}, [&] { return ProbarAccesoCarpeta(oculto) == AccesoOculto; },
       [&] { EXPECT_FALSE(AccesoCarpetaConAviso(oculto)); },
       {{QStringLiteral("El proyecto que intenta abrir:\n") + oculto + QStringLiteral("\nEs un proyecto oculto"),
         Msg::Exclamacion, QStringLiteral("Acceso Denegado")}}},
      {"presupuesto sin elegir", [] { CabeceraAlmacen().PresupuestoAsociado.clear(); },
       [] { return !ValidarPresupuestoAsociado(); }, [] { EXPECT_FALSE(PresupuestoAsociadoConAviso()); },
       {{QStringLiteral("No ha elegido el Presupuesto Asociado."), Msg::Exclamacion, QStringLiteral("VELMARA")}}},
      {"recálculo sin presupuesto", [] { CabeceraAlmacen().PresupuestoAsociado.clear(); },
       [] {
         // The reason comes back inside the result, so the caller can show it; recalculado stays
         // false.
         const ResultadoActualizacion r = ActualizarPresupuestoVinculado(true, true);
         return !r.recalculado && r.rechazo.Texto == QStringLiteral("No ha elegido el Presupuesto Asociado.");
       },
       [] { EjecutarActualizacionPresupuesto(true, true, false); },
       {{QStringLiteral("No ha elegido el Presupuesto Asociado."), Msg::Exclamacion, QStringLiteral("VELMARA")}}},
      {"demasiados archivos para el zip", [&] { QFile::remove(zip); },
       [&] { return ComprimirArchivos(zip, muchos, Datos()) == ZipCorrecto; },
       [&] {
         ReiniciarServiciosExplorador();
         EXPECT_EQ(ServiciosExplorador().ComprimirRespaldo(zip, muchos, Datos(), nullptr), ZipCorrecto);
       },
       {{QStringLiteral("Demasiados archivos para comprimir (2001). Se incluirán 2000 archivos"), Msg::Exclamacion,
         QStringLiteral("Backup")}}},
      {"permisos dañados al grabar",
       [&] {
         ASSERT_TRUE(EscribirBytes(permisos, " 14\r\n 9\r\n-1\r\n"));
         // GrabarPermisosVentana takes no argument, so the scope is set here to the same 0 that
         // the engine call receives.
         Login().AmbitoPermisos = 0;
       },
       [] { return !GrabarPermisos(0); }, [] { EXPECT_FALSE(GrabarPermisosVentana()); },
       {{QStringLiteral("El archivo de permisos está dañado y no se puede leer completo:\n"), Msg::Exclamacion,
         QStringLiteral("VELMARA")},
        {QStringLiteral("No se pudieron grabar los permisos."), Msg::Exclamacion, QStringLiteral("Grabar Permisos")}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    c.preparar();
    GuionUsuario::Limpiar();
    EXPECT_TRUE(c.motor());
    EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    // Prepared again because the engine run may have changed the files, such as the zip it has
    // just created. Clearing comes after preparing, so only notices from the window's path are
    // compared.
    c.preparar();
    GuionUsuario::Limpiar();
    c.ventana();
    EsperarMostrados(c.avisos);
  }
}

// The backup's question about the linked budget is put by the window and answered there.
TEST_F(AvisosMotor, LaPreguntaDelRespaldoLaHaceLaVentana) {
  const QString base = Datos() + QStringLiteral("OBRA");
  const QString ppto = Datos() + QStringLiteral("PPTO");
  // The sixth line of the header holds the path of the linked budget, without extension; the .ZLT
  // file made next gives that budget a file on disk.
  ASSERT_TRUE(EscribirBytes(base + QStringLiteral(".CAO"),
                            "VELMARA 1.83\r\nObra\r\nDueño\r\nContratista\r\n\r\n" + ppto.toStdString() + "\r\n"));
  ASSERT_TRUE(EscribirBytes(ppto + QStringLiteral(".ZLT"), "x"));
  int preguntas = 0;
  for (const bool si : {false, true}) {
    SCOPED_TRACE(si);
    GuionUsuario::Limpiar();
    // The callback's return value is the answer. Its checks would pass unnoticed if it were never
    // called, which is why preguntas is compared with 2 after the loop.
    ListarArchivosRespaldo(base, [&](const Aviso& p) {
      ++preguntas;
      EXPECT_EQ(p.Texto, QStringLiteral("Desea incluir el Presupuesto en la copia de seguridad?"));
      EXPECT_EQ(p.Estilo, Msg::SiNo | Msg::Pregunta);
      EXPECT_EQ(p.Titulo, QStringLiteral("Backup"));
      return si;
    });
    EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    // Yes adds nine files, 27 + 9 = 36. The list is rebuilt on each call: if it accumulated, the
    // second pass would give 27 + 36 = 63.
    EXPECT_EQ(RutasAlmacen().ListaArchivosRespaldo.size(), si ? 36 : 27);
  }
  EXPECT_EQ(preguntas, 2);
  // Without a question the budget is not offered.
  ListarArchivosRespaldo(base);
  // Back to 27 straight after a Yes that gave 36, so an earlier answer is not remembered.
  EXPECT_EQ(RutasAlmacen().ListaArchivosRespaldo.size(), 27);
}

}  // namespace
}  // namespace velmara
