// The insumo window's saves that reach other files are one store transaction each: a
// page whose code changed, with the documents that follow the code, and the purge of
// repeated insumos, with the document lines it moves and the marks it writes. Each
// write fails in turn and every file of the store must stay byte for byte as it was;
// once nothing fails, the files hold what these saves have always written.
#include <QDir>
#include <QFile>

#include "kernel/avance.h"
#include "kernel/estado_ventanas.h"
#include "kernel/transaccion.h"
#include "kernel/ventanas_datos.h"
#include "platform/mensajes.h"
#include "tests/apoyo/avisos_grabacion.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/documents/fotos.h"
#include "tests/masters/ventana_prueba.h"

namespace velmara::prueba {
namespace {

class CascadaMaestros : public VentanaInsumosPrueba {
 protected:
  void SetUp() override {
    VentanaInsumosPrueba::SetUp();
    ReiniciarControlTransaccion();
  }
  void TearDown() override {
    ReiniciarControlTransaccion();
    VentanaInsumosPrueba::TearDown();
  }
  // Every file of the store but its log, which the locks write to.
  Foto Tomar() const {
    Foto f = TomarFoto(Datos());
    f.erase(QStringLiteral("OBRA.LOG"));
    return f;
  }
  static void Poner(Foto& f, const QString& ruta, const std::string& bytes) { f[QFileInfo(ruta).fileName()] = bytes; }
  bool SinDiarios() const {
    return QDir(Datos()).entryList({QStringLiteral("OBRA.~t*")}, QDir::Files | QDir::Hidden).isEmpty();
  }

  // Runs the save with each write failing in turn until one run goes through. Every
  // failed run leaves every file as it was, says which file failed, and leaves the
  // window as the check says. Returns the number of the write that no longer failed.
  int FallarCadaEscritura(const std::function<bool()>& grabar, const std::function<void()>& comprobar) {
    return prueba::FallarCadaEscritura(
        {.foto = [this] { return Tomar(); }, .tope = 21},
        [&] {
          Almacen().AlmacenModificado = 0;
          return grabar();
        },
        [&](int) {
          EXPECT_TRUE(GuionUsuario::UltimoTexto().startsWith(QStringLiteral("No fue posible grabar el archivo:\n")))
              << GuionUsuario::UltimoTexto().toStdString();
          EXPECT_EQ(Almacen().AlmacenModificado, 0);
          EXPECT_TRUE(SinDiarios());
          comprobar();
        });
  }
};

const QString kPregunta = QStringLiteral("Ha modificado códigos de Insumos");

TEST_F(CascadaMaestros, PaginaConCodigoCambiadoTodoONada) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  LlenarInsumos(3);
  const std::vector<Linea> lineas = {{"I0002", "5", "10", "", ""}, {"I0003", "1", "10", "", ""}};
  Agregar(r.RutaSolicitudes, RegDocumento::Largo, NuevoDocumento("S1", "20240105", lineas));
  Agregar(r.RutaOrdenes, RegDocumento::Largo, NuevoDocumento("O1", "20240106", {lineas[0]}));
  EstadoVentanas()[VentanaInsumos] = {Vista::Tabla, 1, 2, 1, 0};
  auto v = Abrir();
  Foto despues = Tomar();
  Poner(despues, Isu(),
        InsumoVentana("I0001", "INSUMO 1") + InsumoVentana("X0002", "INSUMO 2") + InsumoVentana("I0003", "INSUMO 3"));
  const std::vector<Linea> nuevas = {{"X0002", "5", "10", "", ""}, lineas[1]};
  Poner(despues, r.RutaSolicitudes, NuevoDocumento("S1", "20240105", nuevas));
  Poner(despues, r.RutaOrdenes, NuevoDocumento("O1", "20240106", {nuevas[0]}));
  Escribir(1, "X0002");
  const int paso = FallarCadaEscritura(
      [] {
        GuionUsuario::Responder(RespSi, kPregunta);  // asked again at each save
        return Editor().GrabarEditor(true);
      },
      [] {
        // One box tells it, the window's; the page keeps what the user typed; the
        // editor's index still has the old code.
        EXPECT_EQ(AvisosFalloGrabacion(QStringLiteral("Insumos")), 1);
        EXPECT_EQ(Editor().CeldasEditor[1][0], "X0002");
        EXPECT_TRUE(Editor().CambiosPendientes);
        EXPECT_EQ(IndiceBuscarCodigo(Editor().IndiceCodigosEditor, "X0002"), 0);
        EXPECT_EQ(IndiceBuscarCodigo(Editor().IndiceCodigosEditor, "I0002"), 2);
      });
  EXPECT_EQ(paso, 7);  // the journal, .SOL, .ODC and the three rows of the page
  EXPECT_EQ(Diferencias(Tomar(), despues), "");
  EXPECT_FALSE(Editor().CambiosPendientes);
  EXPECT_TRUE(Editor().ArchivoModificado);
  EXPECT_EQ(IndiceBuscarCodigo(Editor().IndiceCodigosEditor, "X0002"), 2);
  EXPECT_EQ(Almacen().AlmacenModificado, -1);
  EXPECT_FALSE(QFile::exists(base_ + QStringLiteral(".000")));  // the whole-store lock let go
  // The next change of the same row asks and carries again, from the new code.
  Escribir(1, "Y0002");
  GuionUsuario::Responder(RespSi, kPregunta);
  ASSERT_TRUE(Editor().GrabarEditor(true));
  EXPECT_EQ(Insumo(2, RegInsumo::Codigo), "Y0002");
  std::string sol;
  ASSERT_TRUE(LeerRegistro(r.RutaSolicitudes, RegDocumento::Largo, 1, &sol));
  EXPECT_EQ(std::string(RecortarEspacios(LeerRenglonDocumento(sol, 1).Insumo)), "Y0002");
  ASSERT_TRUE(v->Descargar());
}

// A page without code changes is written in one transaction too: rows changed in the
// table and a record created at the end reach the file whole or not at all, and a failed
// save keeps what the user typed.
TEST_F(CascadaMaestros, PaginaSinCambioDeCodigosTodoONada) {
  struct Caso {
    const char* nombre;
    int vista;
    int pasos;  // the first write that no longer fails: after the journal and the rows
  } casos[] = {{"tabla", Vista::Tabla, 5}, {"creación", Vista::Creacion, 3}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    LlenarInsumos(3);
    EstadoVentanas()[VentanaInsumos] = {c.vista, 1, 2, 1, 0};
    auto v = Abrir();
    Foto despues = Tomar();
    std::string tecleado;
    if (c.vista == Vista::Tabla) {
      Escribir(2, "CEMENTO GRIS");
      Editor().RegistroActual = 3;
      Escribir(2, "ARENA");
      tecleado = "ARENA";
      Poner(despues, Isu(),
            InsumoVentana("I0001", "INSUMO 1") + InsumoVentana("I0002", "CEMENTO GRIS") + InsumoVentana("I0003", "ARENA"));
    } else {
      Escribir(1, "I0004");
      Escribir(2, "GRAVA");
      Escribir(3, "M3");
      Escribir(4, "MAT");
      tecleado = "GRAVA";
      std::string todo = LeerBytes(Isu());
      Poner(despues, Isu(), todo + InsumoVentana("I0004", "GRAVA", "M3", "MAT"));
    }
    const int fila = c.vista == Vista::Tabla ? 2 : 0;
    const int paso = FallarCadaEscritura([] { return Editor().GrabarEditor(true); },
                                         [&] {
                                           EXPECT_EQ(AvisosFalloGrabacion(QStringLiteral("Insumos")), 1);
                                           EXPECT_EQ(Editor().CeldasEditor[size_t(fila)][1], tecleado);
                                           EXPECT_TRUE(Editor().CambiosPendientes);
                                           EXPECT_EQ(Editor().NumRegistros, 3);
                                         });
    EXPECT_EQ(paso, c.pasos);
    Foto ahora = Tomar();
    ahora.erase(QStringLiteral("OBRA.UNN"));  // a new unit joins the store's list after the save
    despues.erase(QStringLiteral("OBRA.UNN"));
    EXPECT_EQ(Diferencias(ahora, despues), "");
    EXPECT_FALSE(Editor().CambiosPendientes);
    ASSERT_TRUE(v->Descargar());
  }
}

// A save killed at any moment (the process gone half-way through its writes) leaves its
// journal; the next opening of the store puts every file back. The store is then wholly
// as before the save, and once the save runs through, wholly as after it.
TEST_F(CascadaMaestros, UnaPaginaConCodigoCambiadoCortadaQuedaAntesODespues) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  LlenarInsumos(3);
  const std::vector<Linea> lineas = {{"I0002", "5", "10", "", ""}, {"I0003", "1", "10", "", ""}};
  Agregar(r.RutaSolicitudes, RegDocumento::Largo, NuevoDocumento("S1", "20240105", lineas));
  Agregar(r.RutaOrdenes, RegDocumento::Largo, NuevoDocumento("O1", "20240106", {lineas[0]}));
  EstadoVentanas()[VentanaInsumos] = {Vista::Tabla, 1, 2, 1, 0};
  auto v = Abrir();
  const Foto antes = Tomar();
  Foto despues = antes;
  Poner(despues, Isu(),
        InsumoVentana("I0001", "INSUMO 1") + InsumoVentana("X0002", "INSUMO 2") + InsumoVentana("I0003", "INSUMO 3"));
  const std::vector<Linea> nuevas = {{"X0002", "5", "10", "", ""}, lineas[1]};
  Poner(despues, r.RutaSolicitudes, NuevoDocumento("S1", "20240105", nuevas));
  Poner(despues, r.RutaOrdenes, NuevoDocumento("O1", "20240106", {nuevas[0]}));
  Escribir(1, "X0002");
  const int paso = prueba::FallarCadaEscritura(
      {.contador = EscriturasTransaccion(true), .foto = [this] { return Tomar(); }, .tope = 20}, [this] {
        GuionUsuario::Responder(RespSi, kPregunta);
        const bool grabo = Editor().GrabarEditor(true);
        // Opened again.
        ReiniciarControlTransaccion();
        [this] {
          QString error;
          ASSERT_TRUE(DeshacerTransaccionesPendientes(Almacen().AlmacenActual, &error)) << error.toStdString();
          EXPECT_TRUE(SinDiarios());
        }();
        return grabo;
      });
  EXPECT_EQ(paso, 7);  // cut at the journal, at each of .SOL and .ODC, at each row
  EXPECT_EQ(Diferencias(Tomar(), despues), "");
  ASSERT_TRUE(v->Descargar());
}

// Another user's window keeps the store's references as they are: the page is not
// written either, and keeps what the user typed until the store is free.
TEST_F(CascadaMaestros, OtroUsuarioDetieneLaPaginaYLosDocumentos) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  LlenarInsumos(2);
  Agregar(r.RutaSolicitudes, RegDocumento::Largo, NuevoDocumento("S1", "20240105", {{"I0001", "5", "10", "", ""}}));
  EstadoVentanas()[VentanaInsumos] = {Vista::Ficha, 1, 1, 1, 0};
  auto v = Abrir();
  const QString ajeno = base_ + QStringLiteral(".010");
  ASSERT_TRUE(EscribirBytes(ajeno, " 10\r\nPC2\r\nANA\r\n"));
  const Foto antes = Tomar();
  Escribir(1, "X0001");
  GuionUsuario::Responder(RespSi, kPregunta);
  EXPECT_FALSE(Editor().GrabarEditor(true));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("por el usuario [ANA]")));
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
  EXPECT_EQ(Editor().CeldasEditor[0][0], "X0001");
  ASSERT_TRUE(QFile::remove(ajeno));
  GuionUsuario::Responder(RespSi, kPregunta);
  ASSERT_TRUE(Editor().GrabarEditor(true));
  EXPECT_EQ(Insumo(1, RegInsumo::Codigo), "X0001");
  std::string sol;
  ASSERT_TRUE(LeerRegistro(r.RutaSolicitudes, RegDocumento::Largo, 1, &sol));
  EXPECT_EQ(std::string(RecortarEspacios(LeerRenglonDocumento(sol, 1).Insumo)), "X0001");
  ASSERT_TRUE(v->Descargar());
}

TEST_F(CascadaMaestros, PurgaTodoONada) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  std::vector<std::string> insumos = {InsumoVentana("A", "CEMENTO", "BTO"), InsumoVentana("B", "CEMENTO", "BTO"),
                                      InsumoVentana("C", "CEMENTO", "BTO"), InsumoVentana("D", "ARENA", "M3")};
  EscribirInsumos(insumos);
  Agregar(r.RutaSolicitudes, RegDocumento::Largo,
          NuevoDocumento("S1", "20240105", {{"A", "1", "2", "", ""}, {"B", "3", "4", "", ""}, {"D", "5", "6", "", ""}}));
  Agregar(r.RutaOrdenes, RegDocumento::Largo, NuevoDocumento("O1", "20240106", {{"A", "7", "8", "", ""}}));
  EstadoVentanas()[VentanaInsumos] = {Vista::Tabla, 1, 1, 1, 0};
  auto v = Abrir();
  // A and B marked, their lines at C, the one kept.
  Foto despues = Tomar();
  FijarByte(insumos[0], RegInsumo::PosMarca, 'M');
  FijarByte(insumos[1], RegInsumo::PosMarca, 'M');
  Poner(despues, Isu(), insumos[0] + insumos[1] + insumos[2] + insumos[3]);
  Poner(despues, r.RutaSolicitudes,
        NuevoDocumento("S1", "20240105", {{"C", "1", "2", "", ""}, {"C", "3", "4", "", ""}, {"D", "5", "6", "", ""}}));
  Poner(despues, r.RutaOrdenes, NuevoDocumento("O1", "20240106", {{"C", "7", "8", "", ""}}));

  const int paso = FallarCadaEscritura(
      [&] {
        const int n = EliminarInsumosRepetidos(*v);
        if (n == -1) return false;
        EXPECT_EQ(n, 2);
        return true;
      },
      [] {
        EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("Se purgaron")));
        EXPECT_TRUE(Editor().ArchivoAbierto());  // the editor is back on its file
        EXPECT_EQ(Editor().CeldasEditor[0].back(), " ");  // no mark
      });
  EXPECT_EQ(paso, 6);  // the journal, .SOL, .ODC and the two marks
  EXPECT_EQ(Diferencias(Tomar(), despues), "");
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Se purgaron 2 Insumos repetidos"));
  EXPECT_EQ(Editor().CeldasEditor[0].back(), "M");
  EXPECT_FALSE(QFile::exists(base_ + QStringLiteral(".000")));
  EXPECT_TRUE(SinDiarios());
  ASSERT_TRUE(v->Descargar());
}

}  // namespace
}  // namespace velmara::prueba
