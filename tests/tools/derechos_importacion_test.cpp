// Every import entry of Archivo ▸ Importar that writes master records, run from the main
// window by an operator: without "Acceso general" of the kind's area it is refused as the
// area's window is; without "Crear nuevos" it is refused before
// anything is asked or touched, and its replace mode without "Eliminar" is refused as soon
// as the mode is chosen, with the words the master windows give; the administrator, and
// an operator with the rights, go on.
#include <QDir>
#include <map>

#include "app/conexiones.h"
#include "kernel/disenos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "tests/apoyo/bytes_carpetas.h"
#include "tests/shell/principal_apoyo.h"

namespace velmara::prueba {
namespace {

const QString kSinCrear = QStringLiteral("Su nivel de acceso no le permite crear nuevos registros");
const QString kSinEliminar = QStringLiteral("Su nivel de acceso no le permite eliminar registros");

// An entry of the menu and the areas whose master files it writes (none: exit accounts,
// which belong to no area of the rights).
struct Entrada {
  const char* nombre;
  std::vector<int> areas;
  int antesDelModo;  // questions it asks before the mode: 0 text, 1 the store or budget file
  QString siguiente;  // what it asks right after the mode (add mode)
};

class DerechosImportacion : public EntornoPrincipal {
 protected:
  void SetUp() override {
    EntornoPrincipal::SetUp();
    ConectarPartesPrograma();
    v_ = Arrancar(QStringLiteral("M"));
    ASSERT_NE(v_, nullptr);
    ServiciosAlmacen().MostrarResumenAlmacen = [](int) {};
    for (const char* n : {"almacen", "otra", "ppto"}) ASSERT_TRUE(QDir().mkpath(Datos() + QLatin1String(n)));
    NuevoAlmacenVacio();
    Almacen().AlmacenSinGrabar = -1;
    GuionUsuario::ResponderTexto(Datos() + QStringLiteral("almacen/OBRA"));
    ASSERT_TRUE(GrabarAlmacen(0));
    const TablaRutasAlmacen& r = RutasAlmacen();
    for (auto [ruta, largo] : {std::pair{r.RutaInsumos, int(RegInsumo::Largo)}, {r.RutaEmpleados, RegEmpleado::Largo},
                               {r.RutaProveedores, RegProveedor::Largo}, {r.RutaCentros, RegCentro::Largo},
                               {r.RutaCuentasSalida, RegCuentaSalida::Largo}}) {
      std::string reg = RegistroEnBlanco(largo);
      FijarCampo(reg, {1, 9}, "1");
      FijarCampo(reg, {11, 5}, "VIEJO");
      ASSERT_GT(AgregarRegistro(ruta, largo, reg), 0);
    }
    // Another store to import from.
    ASSERT_TRUE(EscribirBytes(Datos() + QStringLiteral("otra/OTRA.CAO"), "VELMARA 1.83\r\n"));
    GuionUsuario::Limpiar();
  }
  void TearDown() override {
    ventana.reset();
    DesconectarPartesPrograma();
    EntornoPrincipal::TearDown();
  }

  // Every file the program may write: the store's, the other store's, the data folder's.
  std::string Archivos() const {
    return BytesCarpetas({Datos(), Datos() + QStringLiteral("almacen/"), Datos() + QStringLiteral("otra/"),
                          Datos() + QStringLiteral("ppto/")});
  }

  // The answers up to the mode dialog, and the mode.
  void HastaElModo(const Entrada& e, int modo) {
    if (e.antesDelModo == 1) {
      const QString n = QString::fromLatin1(e.nombre);
      GuionUsuario::ResponderTexto(n.endsWith(QStringLiteral("Velmara")) ? Datos() + QStringLiteral("otra/OTRA.CAO")
                                                                          : Datos() + QStringLiteral("ppto/OBRA.ZLT"));
    }
    GuionUsuario::Responder(modo);
  }

  static std::vector<Entrada> Entradas() {
    const QString texto = QStringLiteral("Importar archivo de Texto Delimitado");
    const QString seguro = QStringLiteral("Está seguro de importar");
    return {
        {"mnuImportarInsumos", {AreaInsumos}, 0, texto},
        {"mnuImportarEmpleados", {AreaEmpleados}, 0, texto},
        {"mnuImportarProveedores", {AreaProveedores}, 0, texto},
        {"mnuImportarCentros", {AreaCentros}, 0, texto},
        {"mnuImportarCuentasSalida", {}, 0, texto},
        {"mnuImportarInsumosVelmara", {AreaInsumos}, 1, seguro},
        {"mnuImportarEmpleadosVelmara", {AreaEmpleados}, 1, seguro},
        {"mnuImportarProveedoresVelmara", {AreaProveedores}, 1, seguro},
        {"mnuImportarCentrosVelmara", {AreaCentros}, 1, seguro},
        {"mnuImportarCuentasSalidaVelmara", {}, 1, seguro},
        {"mnuImportarPresupuesto", {AreaInsumos, AreaCentros}, 1, seguro},
        {"mnuImportarRecursos", {AreaInsumos}, 1, seguro},
        {"mnuImportarItems", {AreaCentros}, 1, seguro},
    };
  }

  // Runs the entry; true when it reached the question after the mode (then cancelled there).
  bool Llega(const Entrada& e) {
    if (e.siguiente.startsWith(QStringLiteral("Importar archivo")))
      GuionUsuario::ResponderTexto(QString(), false);
    else
      GuionUsuario::Responder(RespCancelar);
    EXPECT_TRUE(v_->EjecutarEntrada(QString::fromLatin1(e.nombre)));
    const bool llego = GuionUsuario::SeMostro(e.siguiente);
    GuionUsuario::Limpiar();
    return llego;
  }

  // Runs the entry that is to be refused: one notice, the words of the master windows.
  void Rechazada(const Entrada& e, const QString& texto, int preguntas, int icono = Msg::Informacion) {
    const std::string antes = Archivos();
    EXPECT_TRUE(v_->EjecutarEntrada(QString::fromLatin1(e.nombre)));
    const auto& m = GuionUsuario::Mostrados();
    ASSERT_EQ(int(m.size()), preguntas + 1);
    EXPECT_EQ(m.back().texto, texto);
    EXPECT_EQ(m.back().estilo & 0xF0, icono);
    EXPECT_EQ(Archivos(), antes);
    GuionUsuario::Limpiar();
  }

  Velmaraf* v_ = nullptr;
};

TEST_F(DerechosImportacion, SinCrearNuevosNadaSePregunta) {
  for (const Entrada& e : Entradas()) {
    SCOPED_TRACE(e.nombre);
    // Every right of every area but "Crear nuevos" of one the entry writes.
    for (int falta : e.areas) {
      Operador({});
      for (int a = 1; a <= NumeroAreas; ++a)
        for (int d = 1; d <= NumeroDerechos; ++d)
          if (!(a == falta && d == DerechoCrear)) Permisos().MatrizPermisos[size_t(a)][size_t(d)] = -1;
      Rechazada(e, kSinCrear, 0);
    }
    // A kind of no area is not limited.
    if (e.areas.empty()) {
      Operador({});
      HastaElModo(e, 1);
      EXPECT_TRUE(Llega(e));
    }
  }
}

// An area whose window the operator may not open is refused first, with that window's
// own words, although every other right is his.
TEST_F(DerechosImportacion, SinAccesoGeneralSeRechazaComoSuVentana) {
  const std::map<int, const char*> ventana = {{AreaInsumos, "mnuInsumos"},
                                              {AreaEmpleados, "mnuEmpleados"},
                                              {AreaProveedores, "mnuSe"},
                                              {AreaCentros, "mnuSS"}};
  for (const Entrada& e : Entradas()) {
    SCOPED_TRACE(e.nombre);
    for (int falta : e.areas) {
      Operador({});
      for (int a = 1; a <= NumeroAreas; ++a)
        for (int d = 1; d <= NumeroDerechos; ++d)
          if (!(a == falta && d == DerechoAccesoGeneral)) Permisos().MatrizPermisos[size_t(a)][size_t(d)] = -1;
      // The words the master window's own entry gives.
      EXPECT_TRUE(v_->EjecutarEntrada(QString::fromLatin1(ventana.at(falta))));
      ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
      const QString rechazo = GuionUsuario::UltimoTexto();
      EXPECT_TRUE(rechazo.startsWith(QStringLiteral("Su nivel de acceso no le permite acceder a "))) << rechazo.toStdString();
      GuionUsuario::Limpiar();
      Rechazada(e, rechazo, 0, Msg::Critico);
    }
  }
}

TEST_F(DerechosImportacion, ReemplazarSinEliminarSeRechazaAlElegirElModo) {
  for (const Entrada& e : Entradas()) {
    if (e.areas.empty()) continue;
    SCOPED_TRACE(e.nombre);
    std::vector<std::pair<int, int>> crear;
    for (int a : e.areas) {
      crear.push_back({a, DerechoAccesoGeneral});
      crear.push_back({a, DerechoCrear});
    }
    Operador({});
    for (auto [a, d] : crear) Permisos().MatrizPermisos[size_t(a)][size_t(d)] = -1;
    HastaElModo(e, 2);
    Rechazada(e, kSinEliminar, e.antesDelModo + 1);
    // Adding needs no more.
    HastaElModo(e, 1);
    EXPECT_TRUE(Llega(e));
    // With "Eliminar" the replace mode goes on.
    for (int a : e.areas) Permisos().MatrizPermisos[size_t(a)][size_t(DerechoEliminar)] = -1;
    HastaElModo(e, 2);
    EXPECT_TRUE(Llega(e));
  }
}

TEST_F(DerechosImportacion, ElAdministradorNoTieneLimites) {
  Permisos().NivelAcceso = 0;
  Permisos().MatrizPermisos = {};
  for (const Entrada& e : Entradas()) {
    SCOPED_TRACE(e.nombre);
    HastaElModo(e, 2);
    EXPECT_TRUE(Llega(e));
  }
}

}  // namespace
}  // namespace velmara::prueba
