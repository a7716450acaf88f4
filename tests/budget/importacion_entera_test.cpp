// The whole budget imported into an open store (Archivo > Importar > Zelto > Presupuesto,
// replacing or adding; "Refrescar" of the general data; a new store made from its budget)
// is one transaction with the budget's refresh: the refreshed budget's files and listings,
// the store's copy of them, the insumos, centres and accounts and the store's header. Each
// write failing in turn leaves every file of the store, of the budget and of the trash as
// it was; the run that gets through writes them all. An items file emptied outside the
// program is never imported over the store's centres.
#include <QDir>
#include <QFile>

#include "budget/actualizar_presupuesto.h"
#include "budget/enlace_presupuesto.h"
#include "budget/importar_presupuesto.h"
#include "kernel/almacen.h"
#include "kernel/disenos_presupuesto.h"
#include "kernel/cabecera.h"
#include "kernel/reemplazo.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/transaccion.h"
#include "platform/mensajes.h"
#include "shell/ciclo_almacen.h"
#include "shell/datos_generales.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/budget/almacen_comparativo.h"
#include "tools/importar_zelto.h"

namespace velmara::prueba {
namespace {

class ImportacionEntera : public AlmacenConPresupuesto {
 protected:
  void SetUp() override {
    AlmacenConPresupuesto::SetUp();
    // The trash of this test.
    if (qEnvironmentVariableIsSet("XDG_DATA_HOME")) xdg_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", Papelera().toUtf8());
    ASSERT_TRUE(QDir().mkpath(Papelera() + QStringLiteral("Trash/files")));
    ASSERT_TRUE(QDir().mkpath(Papelera() + QStringLiteral("Trash/info")));
    ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCuentasSalida, ""));
    // A new price of cement, which the next refresh carries into the analyses, the items and
    // the listings.
    std::string rec = LeerBytes(Ruta("REC"));
    FijarCampo(rec, RegRecursoBasico::Precio, "29000");
    ASSERT_TRUE(EscribirBytes(Ruta("REC"), rec));
    // A recalculation pending in the header, which the refresh clears.
    CabeceraAlmacen().RecalcularPresupuesto = -1;
    ASSERT_TRUE(GrabarCabeceraAlmacen());
    ServiciosAlmacen().MostrarResumenAlmacen = [](int) {};
  }
  void TearDown() override {
    ReiniciarControlTransaccion();
    ReiniciarControlReemplazo();
    if (xdg_) qputenv("XDG_DATA_HOME", *xdg_);
    else qunsetenv("XDG_DATA_HOME");
    AlmacenConPresupuesto::TearDown();
  }
  QString Papelera() const { return Raiz() + QStringLiteral("xdg/"); }
  // Every folder whose files must keep their bytes: the store's, the budget's, the trash's.
  QStringList Carpetas() const {
    return {Datos(), Datos() + QStringLiteral("ppto/"), Papelera() + QStringLiteral("Trash/files/"),
            Papelera() + QStringLiteral("Trash/info/")};
  }
  std::map<QString, Foto> Fotos() const {
    std::map<QString, Foto> f;
    for (const QString& c : Carpetas()) f[c] = TomarFoto(c);
    return f;
  }
  static void Reponer(const std::map<QString, Foto>& fotos) {
    for (const auto& [c, f] : fotos) ReponerFoto(c, f);
  }

  std::optional<QByteArray> xdg_;
};

// "Importar Presupuesto" replacing and adding, "Refrescar", the new store and "Recalcular
// Presupuesto" (the budget's files and the header's pending flag): each write of the
// refresh's replacement, then each of the store's transaction, failing in turn.
TEST_F(ImportacionEntera, CadaEscrituraQueFallaNoCambiaNada) {
  struct Orden {
    const char* nombre;
    std::function<void()> ejecutar;
    bool cabecera;   // the header's pending flag written with the rest
    bool registros;  // the store's insumos, centres and accounts written with the rest
    // The budget's own writes failed in turn too (the commands that write the budget the
    // same way as one of these are run with the store's writes failing only).
    bool presupuesto = false;
  };
  auto importar = [this](int modo) {
    GuionUsuario::ResponderTexto(base_);
    GuionUsuario::Responder(modo);
    GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de importar el Presupuesto"));
    // Asked only once everything was written, after the store's summary.
    ServiciosAlmacen().MostrarResumenAlmacen = [](int) {
      GuionUsuario::Responder(RespNo, QStringLiteral("Desea vincular este Almacén"));
    };
    ClickImportarPresupuesto();
  };
  const Orden ordenes[] = {
      {"Importar Presupuesto, reemplazando", [&] { importar(2); }, false, true, true},
      {"Importar Presupuesto, agregando", [&] { importar(1); }, false, true},
      {"Refrescar",
       [this] {
         GuionUsuario::Responder(RespAceptar, QStringLiteral("VELMARA se dispone a importar de nuevo"));
         CamposGenerales campos;
         campos.Presupuesto = base_;
         LogicaGeneral().Actualizar(campos);
       },
       true, true},
      {"almacen nuevo desde su presupuesto",
       [] {
         ServiciosAlmacen().MostrarResumenAlmacen = [](int) {};
         ServiciosAlmacen().NuevoAlmacen();
       },
       true, true},
      {"Recalcular Presupuesto",
       [] {
         // Asked whatever the refresh did.
         GuionUsuario::Responder(RespNo, QStringLiteral("Desea actualizar las cantidades de obra"));
         ClickRecalcularPresupuesto();
       },
       true, false, true},
  };
  const auto inicio = Fotos();
  ServiciosAlmacen().MostrarResumenAlmacen = [](int) {};
  const std::string cabecera = LeerBytes(RutasAlmacen().RutaPrincipal);
  for (const Orden& o : ordenes) {
    SCOPED_TRACE(o.nombre);
    for (const bool presupuesto : {true, false}) {
      if (presupuesto && !o.presupuesto) continue;
      SCOPED_TRACE(presupuesto ? "escrituras del presupuesto" : "escrituras del almacen");
      Reponer(inicio);
      RefrescarCabeceraAlmacen();
      ASSERT_EQ(CabeceraAlmacen().RecalcularPresupuesto, -1);
      const int paso = FallarCadaEscritura(
          {.contador = presupuesto ? EscriturasReemplazo() : EscriturasTransaccion(), .carpetas = Carpetas(), .tope = 40},
          [&] {
            o.ejecutar();
            return !GuionUsuario::SeMostro(QStringLiteral("No fue posible grabar el archivo"));
          },
          [&](int) {
            // One box says which file failed.
            int cajas = 0;
            for (const MensajeMostrado& m : GuionUsuario::Mostrados())
              cajas += m.texto.startsWith(QStringLiteral("No fue posible grabar el archivo:\n"));
            EXPECT_EQ(cajas, 1) << GuionUsuario::UltimoTexto().toStdString();
          });
      EXPECT_GE(paso, 2);
      // What got through wrote the listings and the copy, the store's records and the header.
      EXPECT_NE(LeerBytes(Ruta("RIT")), inicio.at(Datos() + QStringLiteral("ppto/")).at(QStringLiteral("OBRA.RIT")));
      EXPECT_GT(LeerBytes(RutasAlmacen().RutaCopiaRecursosItems).size(), 0u);
      EXPECT_EQ(LeerBytes(RutasAlmacen().RutaCuentasSalida).size() > 0, o.registros);
      EXPECT_EQ(LeerBytes(RutasAlmacen().RutaPrincipal) != cabecera, o.cabecera);
    }
  }
}

// The items file emptied (0 bytes) or cut outside the program while the store's centres are
// linked to its items: importing the items, replacing the centres and accounts, or the whole
// budget refuses it with one box that names the file and who names its records, as soon as
// the budget is chosen (before the import's mode and confirmation are asked), and nothing
// is written or sent to the trash, whether the header names the budget or none. Before, the
// emptied items went through ("La importación se realizó exitosamente") and the centres and
// accounts went to the trash with nothing in their place.
TEST_F(ImportacionEntera, LosItemsVaciadosNoReemplazanLosCentros) {
  const std::string itm = LeerBytes(Ruta("ITM"));
  const struct {
    const char* nombre;
    std::string itm;
    QString vinculo;
    QString motivo;
  } casos[] = {
      {"vaciados, sin vinculo", "", QString(),
       QStringLiteral("está vacío (0 bytes), pero el centro de costos [CEN1] del almacén está vinculado al item [I1]")},
      {"vaciados, vinculado", "", base_,
       QStringLiteral("está vacío (0 bytes), pero el centro de costos [CEN1] del almacén está vinculado al item [I1]")},
      {"cortados, sin vinculo", itm.substr(0, 2815 + 100), QString(),
       QStringLiteral("su tamaño (2915 bytes) no corresponde a un número entero de registros de 2815 bytes")},
  };
  struct Orden {
    const char* nombre;
    void (*click)();
  };
  const Orden ordenes[] = {{"Items", &ClickImportarItems}, {"Presupuesto", &ClickImportarPresupuesto}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_TRUE(EscribirBytes(Ruta("ITM"), c.itm));
    CabeceraAlmacen().PresupuestoAsociado = c.vinculo;
    for (const Orden& o : ordenes) {
      SCOPED_TRACE(o.nombre);
      const auto antes = Fotos();
      GuionUsuario::Limpiar();
      GuionUsuario::ResponderTexto(base_);
      o.click();
      // The budget's chooser, then the box.
      ASSERT_EQ(GuionUsuario::Mostrados().size(), 2u) << GuionUsuario::UltimoTexto().toStdString();
      const MensajeMostrado& m = GuionUsuario::Mostrados().back();
      EXPECT_EQ(m.titulo, QString::fromUtf8(TituloPresupuestoDanado));
      EXPECT_TRUE(m.texto.startsWith(QStringLiteral("El siguiente archivo del presupuesto está dañado:\n\n") +
                                     Ruta("ITM") + u'\n' + c.motivo + QStringLiteral(".\n")))
          << m.texto.toStdString();
      EXPECT_EQ(Fotos(), antes);
      EXPECT_EQ(CabeceraAlmacen().PresupuestoAsociado, c.vinculo);
    }
  }
}

}  // namespace
}  // namespace velmara::prueba
