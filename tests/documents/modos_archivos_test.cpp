// The permission bits of the files a store's folder gets, for a store that several users
// of the computer share: every file the program creates or rewrites beside a store (the
// lock of an open window, the records and log of a save, what a rebuild and a report
// write, the journal a save cut short leaves) takes the read and write bits of the store's
// header, whatever the umask of the user at work; files outside a store keep the mode any
// new file gets. A lock only its owner could read told the next user "Ocurrió un error al
// chequear la concurrencia" instead of who holds the window, and a log only its maker
// could write stopped every save of the other user.
#include <QDir>
#include <QFile>
#include <sys/stat.h>

#include <map>

#include "documents/sesion_documento.h"
#include "editor/comandos_registro.h"
#include "kernel/archivos.h"
#include "kernel/bloqueos.h"
#include "kernel/ordenar.h"
#include "kernel/transaccion.h"
#include "platform/zip.h"
#include "reports/insumos_criticos.h"
#include "tests/documents/sesion_prueba.h"

namespace velmara::prueba {
namespace {

unsigned Modo(const QString& ruta) {
  struct stat st {};
  return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

// The process's umask for the life of the object.
class Mascara {
 public:
  explicit Mascara(mode_t m) : antes_(::umask(m)) {}
  ~Mascara() { ::umask(antes_); }

 private:
  mode_t antes_;
};

class ModosArchivos : public SesionPrueba {
 protected:
  void SetUp() override {
    SesionPrueba::SetUp();
    const TablaRutasAlmacen& r = RutasAlmacen();
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "MAT", "100", "1000"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
    Agregar(r.RutaEmpleados, RegEmpleado::Largo, NuevoEmpleado("E1"));
    Reconstruir();
    GuionUsuario::Limpiar();
  }
  void TearDown() override {
    ReiniciarControlTransaccion();
    SesionPrueba::TearDown();
  }
  // Every file of the folder and its mode.
  std::map<QString, unsigned> Modos() const {
    std::map<QString, unsigned> m;
    for (const QString& n : QDir(Datos()).entryList(QDir::Files | QDir::Hidden | QDir::System)) m[n] = Modo(Datos() + n);
    return m;
  }
  // An exit of A1 typed in the window and saved.
  void GrabarSalida(SesionDocumento& s) {
    ModeloEditor& e = s.Editor();
    e.ColumnaActual = RegDocumento::ProveedorEmpleado;
    e.GuardarCelda("E1", e.RegistroActual, e.ColumnaActual);
    s.ValidarCampo(e.ColumnaActual, false, true);
    e.GuardarCelda("1", 1, ColumnaRenglon(1, 2));
    e.GuardarCelda("C1", 1, ColumnaRenglon(1, 4));
    e.ColumnaActual = ColumnaRenglon(1, 1);
    e.GuardarCelda("A1", 1, e.ColumnaActual);
    s.ValidarCampo(e.ColumnaActual, false, true);
    GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
    ASSERT_TRUE(s.GrabarDocumento(true)) << GuionUsuario::UltimoTexto().toStdString();
    e.UbicarCajaEdicion();  // the edit box over the new page's cell
  }
};

// Under each umask: the store's files as they were given the header's mode, 0660, which
// no umask gives. Then a window is opened, an exit saved, the store rebuilt, a report
// built, the header rewritten, the exits sorted, a backup made beside the store and
// restored elsewhere, and a save cut short by a kill. The lock while the window is open,
// and every file at the end, have the header's mode; the file restored into a folder
// with no store has the mode a new file gets.
TEST_F(ModosArchivos, NuevosConLosPermisosDeLaCabecera) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  constexpr unsigned cabecera = 0660;
  for (const mode_t mascara : {mode_t(022), mode_t(002), mode_t(077)}) {
    SCOPED_TRACE(mascara);
    const Mascara m(mascara);
    const unsigned nuevo = 0666u & ~unsigned(mascara);
    for (const auto& [n, modo] : Modos()) ASSERT_EQ(::chmod(QFile::encodeName(Datos() + n).constData(), cabecera), 0);

    SesionDocumento& s = Abrir(DocSalidas, Vista::Creacion);
    EXPECT_EQ(Modo(ObtenerArchivoBloqueo(ProcesoSalidas)), cabecera) << std::oct << Modo(ObtenerArchivoBloqueo(ProcesoSalidas));
    GrabarSalida(s);
    EXPECT_EQ(Modo(ObtenerArchivoBloqueo(ProcesoSalidas)), cabecera);
    ASSERT_TRUE(s.EditMovi_Unload(false));
    sesion_.reset();

    ASSERT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
    ASSERT_TRUE(GenerarInsumosCriticos(nullptr).Correcto());
    ASSERT_TRUE(ExisteArchivo(r.RutaInsumosCriticos));
    ASSERT_TRUE(GrabarLineasTexto(r.RutaPrincipal, {"VELMARA 1.83"}));
    ASSERT_TRUE(SortFileGeneralConList(r.RutaSalidas, RegDocumento::Largo, {1}, {9}, 0, 2));
    // A backup beside the store, and the store restored from it into another folder.
    const QString copia = Datos() + QStringLiteral("OBRA-COPIA.ZIP");
    QFile::remove(copia);
    ASSERT_EQ(ComprimirArchivos(copia, {QStringLiteral("OBRA.SDA")}, Datos()), int(ZipCorrecto));
    const QString restaurado = Raiz() + QStringLiteral("restaurado/");
    ASSERT_EQ(DescomprimirArchivos(copia, restaurado), int(ZipCorrecto));
    EXPECT_EQ(Modo(restaurado + QStringLiteral("OBRA.SDA")), nuevo) << std::oct << Modo(restaurado + QStringLiteral("OBRA.SDA"));
    QDir(restaurado).removeRecursively();
    QFile::remove(copia);

    // A save killed half-way leaves its journal for whoever opens the store next.
    ReiniciarControlTransaccion();
    ControlPruebasTransaccion().FallarEnEscritura = 2;
    ControlPruebasTransaccion().Cortar = true;
    {
      TransaccionAlmacen tx(BaseTransaccionAlmacen());
      ASSERT_TRUE(tx.Escribir(r.RutaInsumos, 0, "B1"));
      EXPECT_FALSE(tx.Confirmar());
    }
    ReiniciarControlTransaccion();
    bool diario = false;
    for (const auto& [n, modo] : Modos()) {
      SCOPED_TRACE(n.toStdString());
      diario = diario || n.contains(QStringLiteral(".~tx"));
      EXPECT_EQ(modo, cabecera) << std::oct << modo;
    }
    EXPECT_TRUE(diario);
    ASSERT_TRUE(DeshacerTransaccionesPendientes(base_));
  }
}

}  // namespace
}  // namespace velmara::prueba
