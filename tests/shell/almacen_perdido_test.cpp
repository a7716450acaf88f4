// A store renamed, deleted or replaced by another copy of the program (or by another user,
// or in a file manager) while this copy has it open, as two copies of the program on one
// store work: here no window opens over it, no command writes, creates or deletes a file
// where it was, the user is told once with its path and what may have happened, and the
// store is closed as "Cerrar Almacén" closes it, without its question.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <functional>
#include <map>
#include <string>

#include "histories/ventana_historial.h"
#include "kernel/almacen.h"
#include "reporting/ventana_informe.h"
#include "tests/apoyo/bytes_carpetas.h"
#include "platform/zip.h"
#include "tests/shell/almacenes_con_salida.h"
#include "tests/shell/copia_que_cambia.h"

namespace velmara::prueba {
namespace {

// What the other copy did to the store's files.
enum class Hecho {
  Renombrado,       // "Cambiar Nombre" to OBRA_C2: every file under the new name
  Eliminado,        // "Eliminar Almacén": every file gone
  OtroConSuNombre,  // renamed, and another store made under the old name
  Restaurado,       // its backup restored over it by another copy
  Combinado,        // the general data of its backup combined into it by another copy
};

// Another file stands at the header's path afterwards.
bool Reemplazado(Hecho h) { return h == Hecho::OtroConSuNombre || h == Hecho::Restaurado || h == Hecho::Combinado; }

class AlmacenPerdido : public VentanaDatosAbierta {
 protected:
  void TearDown() override {
    BorrarVentanas<VentanaInforme>();
    VentanaDatosAbierta::TearDown();
  }

  // The program with store A, its files kept to put them back before each case, and its
  // backup: the archive, and the backup's files as a combination reads them.
  Velmaraf* Preparar() {
    Velmaraf* v = ArrancarConAlmacenes({QStringLiteral("A")});
    const QDir d(Carpeta(QStringLiteral("A")));
    QStringList archivos;
    for (const QString& n : d.entryList(QDir::Files | QDir::Hidden)) {
      guardados_[n] = LeerBytes(d.filePath(n));
      if (MiembroRestaurable(n)) archivos << n;  // what a backup holds
    }
    EXPECT_TRUE(QDir().mkpath(Copias()));
    EXPECT_EQ(ComprimirArchivos(Copias() + QStringLiteral("OBRA.ZIP"), archivos, d.path()), int(ZipCorrecto));
    EXPECT_TRUE(EscribirBytes(Copias() + QStringLiteral("OBRA.CAO"), guardados_[QStringLiteral("OBRA.CAO")]));
    return v;
  }
  QString Copias() const { return Raiz() + QStringLiteral("copias/"); }
  // Store A as it was saved, open in this copy.
  void AbrirDeNuevo() {
    QDir d(Carpeta(QStringLiteral("A")));
    for (const QString& n : d.entryList(QDir::Files | QDir::Hidden)) ASSERT_TRUE(d.remove(n));
    for (const auto& [n, bytes] : guardados_) ASSERT_TRUE(EscribirBytes(d.filePath(n), bytes));
    ASSERT_TRUE(AbrirAlmacen(Base(QStringLiteral("A"))));
    GuionUsuario::Limpiar();
  }
  // The other copy's act on store A's files; a reset of the access first takes the locks
  // away (this copy may hold one), as "Resetear acceso almacén" does.
  void Hacer(Hecho h) {
    QDir d(Carpeta(QStringLiteral("A")));
    const bool otraCopia = h == Hecho::Restaurado || h == Hecho::Combinado;
    for (const QString& n : d.entryList({QStringLiteral("OBRA.*")}, QDir::Files | QDir::Hidden)) {
      const QString extension = n.mid(n.indexOf(u'.'));
      if (h == Hecho::Eliminado || QStringLiteral("0123456789").contains(extension.mid(1, 1))) {
        ASSERT_TRUE(d.remove(n));
      } else if (!otraCopia) {
        ASSERT_TRUE(d.rename(n, QStringLiteral("OBRA_C2") + extension));
      }
    }
    if (otraCopia) {
      // A real second copy of the program, in a process of its own.
      if (!copiaIniciada_) {
        copiaIniciada_ = copia_.Iniciar();
        ASSERT_TRUE(copiaIniciada_);
      }
      const std::string r =
          h == Hecho::Restaurado
              ? copia_.Ordenar("RESTAURAR", {Copias() + QStringLiteral("OBRA.ZIP"), d.path()})
              : copia_.Ordenar("COMBINAR", {Copias() + QStringLiteral("OBRA"), Base(QStringLiteral("A"))});
      ASSERT_EQ(r, h == Hecho::Restaurado ? std::to_string(int(ZipCorrecto)) : std::string("1"));
    }
    if (h == Hecho::OtroConSuNombre)
      ASSERT_TRUE(EscribirBytes(d.filePath(QStringLiteral("OBRA.CAO")), LeerBytes(d.filePath(QStringLiteral("OBRA_C2.CAO")))));
  }
  // One box telling that store A is no longer there, nothing asked, no file of its folder
  // changed, no window left open over it, and the main window back with no store.
  void Cerrado(Velmaraf* v, const std::string& antes, int dialogos, bool reemplazado = false) {
    QApplication::processEvents();
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Almacén no Encontrado"));
    EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, TextoAlmacenPerdido(Base(QStringLiteral("A")), reemplazado));
    EXPECT_EQ(dialogos, 0);
    EXPECT_EQ(BytesCarpetas({Carpeta(QStringLiteral("A"))}), antes);
    EXPECT_TRUE(Almacen().AlmacenActual.isEmpty());
    EXPECT_FALSE(v->windowTitle().contains(Base(QStringLiteral("A")))) << v->windowTitle().toStdString();
    for (QWidget* t : QApplication::topLevelWidgets())
      EXPECT_FALSE(t->isVisible() && (dynamic_cast<VentanaEditor*>(t) || dynamic_cast<VentanaInforme*>(t)))
          << t->objectName().toStdString();
    EXPECT_FALSE(HayVentanaDatosAbierta());
    EXPECT_TRUE(v->isEnabled());
  }

  // Each way of opening a window or running a command over the store, after the other
  // copy's act: the menu's (keys, toolbar and side panel run the same entries) and the
  // window openers that other windows call (a report's drill-down, a history).
  void Probar(Hecho h) {
    Velmaraf* v = Preparar();
    ASSERT_NE(v, nullptr);
    int dialogos = 0;
    FijarGuionDialogos([&](QDialog& d) {
      ++dialogos;
      d.reject();
    });
    struct Orden {
      const char* nombre;
      std::function<void()> hacer;
    };
    const auto entrada = [v](const char* nombre) { return [v, nombre] { v->EjecutarEntrada(QString::fromLatin1(nombre)); }; };
    const Orden ordenes[] = {
        {"Ctrl+I Insumos", entrada("mnuInsumos")},
        {"Salidas de Almacén", entrada("mnuSalidas")},
        {"Inventario", entrada("mnuInventario")},
        {"Reconstruir el Almacén", entrada("mnuReconstruir")},
        {"Grabar Almacén", entrada("mnuGrabar")},
        {"Cambiar Nombre", entrada("mnuRenombrar")},
        {"Insumos por su código", [] { Servicios().AbrirVentanaDatos(VentanaInsumos); }},
        {"Historial de Insumos", [] { MostrarHinsumos(); }},
    };
    for (const Orden& o : ordenes) {
      SCOPED_TRACE(o.nombre);
      AbrirDeNuevo();
      // A report work file of the store: a closing purges such files, this one must not.
      ASSERT_TRUE(EscribirBytes(Base(QStringLiteral("A")) + QStringLiteral(".INV"), "inventario"));
      Hacer(h);
      const std::string antes = BytesCarpetas({Carpeta(QStringLiteral("A"))});
      GuionUsuario::Limpiar();
      o.hacer();
      Cerrado(v, antes, dialogos, Reemplazado(h));
    }
  }

  std::map<QString, std::string> guardados_;
  CopiaQueCambia copia_;
  bool copiaIniciada_ = false;
};

TEST_F(AlmacenPerdido, RenombradoPorOtraCopia) { Probar(Hecho::Renombrado); }
TEST_F(AlmacenPerdido, EliminadoPorOtraCopia) { Probar(Hecho::Eliminado); }
TEST_F(AlmacenPerdido, OtroAlmacenConSuNombre) { Probar(Hecho::OtroConSuNombre); }
TEST_F(AlmacenPerdido, RestauradoPorOtraCopia) { Probar(Hecho::Restaurado); }
TEST_F(AlmacenPerdido, CombinadoPorOtraCopia) { Probar(Hecho::Combinado); }

// A window opened before the store went (its access reset and the store renamed by the
// other copy): its save and its record commands write nothing, the user is told once, and
// the window closes with the store, without asking to save what cannot be saved.
TEST_F(AlmacenPerdido, UnaVentanaAbiertaNoGrabaYSeCierraConElAlmacen) {
  Velmaraf* v = Preparar();
  ASSERT_NE(v, nullptr);
  auto sesion = [](VentanaEditor& w) -> SesionDocumento& { return static_cast<SesionDocumento&>(w.Logica()); };
  struct Caso {
    const char* nombre;
    int codigo;
    int vista;
    const char* entrada;
    std::function<void(VentanaEditor&)> teclear;  // before the other copy's act
    std::function<bool(VentanaEditor&)> ordenar;
  };
  const Caso casos[] = {
      {"una salida nueva grabada", VentanaSalidas, Vista::Creacion, "mnuSalidas",
       [&](VentanaEditor& w) { TeclearSalida(sesion(w)); },
       [&](VentanaEditor& w) { return sesion(w).GrabarDocumento(true); }},
      {"una salida anulada", VentanaSalidas, Vista::Ficha, "mnuSalidas", [](VentanaEditor&) {},
       [&](VentanaEditor& w) { return sesion(w).AnularDocumento(); }},
      {"un insumo nuevo grabado", VentanaInsumos, Vista::Creacion, "mnuInsumos",
       [](VentanaEditor& w) {
         ModeloEditor& e = w.Logica().Editor();
         e.GuardarCelda("B1", 1, 1);
         e.GuardarCelda("GRAVA", 1, 2);
       },
       [](VentanaEditor& w) { return w.Logica().Editor().GrabarEditor(true); }},
      // A record command is refused before anything it does (its file is not there either).
      {"un insumo cortado", VentanaInsumos, Vista::Tabla, "mnuInsumos", [](VentanaEditor&) {},
       [](VentanaEditor& w) {
         w.Logica().Editor().Ganchos.Comando(ComandoEditor::CortarRegistro, 0);
         return false;
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    AbrirDeNuevo();
    EstadoVentanas()[c.codigo] = {c.vista, 1, 1, 1, 0};
    ASSERT_TRUE(v->EjecutarEntrada(QString::fromLatin1(c.entrada)));
    VentanaEditor* w = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<VentanaEditor*>(t); d && d->isVisible()) w = d;
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    w->Logica().Editor().ActivarEditor();
    c.teclear(*w);
    Hacer(Hecho::Renombrado);
    const std::string antes = BytesCarpetas({Carpeta(QStringLiteral("A"))});
    GuionUsuario::Limpiar();
    EXPECT_FALSE(c.ordenar(*w));
    Cerrado(v, antes, 0);
  }
}

// A report window open before the store went: a new listing (another sort button) writes
// nothing where the store was; the user is told once, and the window closes with the store.
TEST_F(AlmacenPerdido, UnInformeAbiertoNoListaDeNuevoYSeCierraConElAlmacen) {
  Velmaraf* v = Preparar();
  ASSERT_NE(v, nullptr);
  AbrirDeNuevo();
  GuionUsuario::Responder(RespSi, QStringLiteral("Historial"));
  ASSERT_TRUE(v->EjecutarEntrada(QStringLiteral("mnuHistorial(0)")));
  QApplication::processEvents();
  VentanaInforme* w = nullptr;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<VentanaInforme*>(t); d && d->isVisible()) w = d;
  ASSERT_NE(w, nullptr);
  int boton = 0;
  const auto& botones = w->Definicion().Botones;
  for (int i = 1; i <= int(botones.size()); ++i)
    if (botones[size_t(i - 1)].Accion == AccionBotonInforme::Orden &&
        botones[size_t(i - 1)].Modo != w->Definicion().NumeroListado)
      boton = i;
  ASSERT_GT(boton, 0);
  Hacer(Hecho::Renombrado);
  const std::string antes = BytesCarpetas({Carpeta(QStringLiteral("A"))});
  GuionUsuario::Limpiar();
  w->PulsarBoton(boton);
  Cerrado(v, antes, 0);
}

// The other copy of the tests above and of the explorer's and the start's.
TEST(CopiaQueCambia, DISABLED_Copia) { AtenderComoCopiaQueCambia(); }

}  // namespace
}  // namespace velmara::prueba
