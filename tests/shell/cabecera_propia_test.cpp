// Every command of this copy of the program that writes the open store's header file or
// puts a new one in its place (a combination or a restore into the store, a
// synchronisation, a conversion, a new name, a save under another name, a store based on
// another, the recovery of a header, the budget import) leaves the store open and known as
// this copy's own: the next data window opens over it, with no "Almacén no Encontrado",
// and nothing of the store is deleted by a closing.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <map>
#include <string>

#include "kernel/almacen.h"
#include "kernel/configuracion.h"
#include "platform/zip.h"
#include "shell/almacen_basado.h"
#include "tests/apoyo/bytes_carpetas.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"
#include "tests/shell/almacenes_con_salida.h"
#include "tools/combinar.h"
#include "tools/combinar_respaldo.h"
#include "tools/conversion_almacen.h"
#include "tools/restaurar.h"
#include "tools/sincronizacion.h"
#include "tools/sincronizacion_paquete.h"
#include "tools/ventana_convertir.h"
#include "tools/ventana_respaldo.h"

namespace velmara::prueba {
namespace {

class CabeceraPropia : public VentanaDatosAbierta {
 protected:
  void SetUp() override {
    VentanaDatosAbierta::SetUp();
    // A rename sends the old files to a trash of the test's own.
    antesXdg_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (Raiz() + QStringLiteral("xdg")).toUtf8());
  }
  void TearDown() override {
    VentanaDatosAbierta::TearDown();
    if (antesXdg_.isEmpty())
      qunsetenv("XDG_DATA_HOME");
    else
      qputenv("XDG_DATA_HOME", antesXdg_);
  }

  QString A() const { return Base(QStringLiteral("A")); }
  QString Copias() const { return Raiz() + QStringLiteral("copias/"); }

  // Store A with its backup (the archive, and its files as a combination reads them), a
  // synchronisation file of its header and insumos, and a budget.
  Velmaraf* Preparar() {
    Velmaraf* v = ArrancarConAlmacenes({QStringLiteral("A")});
    const QDir d(Carpeta(QStringLiteral("A")));
    QStringList miembros;
    for (const QString& n : d.entryList(QDir::Files | QDir::Hidden)) {
      guardados_[n] = LeerBytes(d.filePath(n));
      if (MiembroRestaurable(n)) miembros << n;
    }
    EXPECT_TRUE(QDir().mkpath(Copias()));
    EXPECT_EQ(ComprimirArchivos(Copias() + QStringLiteral("OBRA.ZIP"), miembros, d.path()), int(ZipCorrecto));
    for (const QString& n : miembros) EXPECT_TRUE(EscribirBytes(Copias() + n, guardados_[n]));
    QStringList lista;
    for (int n = 1; n <= EntradasSincronizacion; ++n)
      lista << (n <= 2 ? A() + u'.' + ExtensionSincronizacion(n) : QString());
    QString m;
    EXPECT_TRUE(QDir().mkpath(Raiz() + QStringLiteral("trabajo")));
    EXPECT_EQ(EmpaquetarArchivos(lista, Raiz() + QStringLiteral("trabajo"), Copias(), QStringLiteral("OBRA.SYN"), &m), -1)
        << m.toStdString();
    EXPECT_TRUE(QDir().mkpath(Raiz() + QStringLiteral("ppto")));
    EXPECT_TRUE(PresupuestoPrueba::Pequeno(Presupuesto()).Escribir());
    return v;
  }
  QString Presupuesto() const { return Raiz() + QStringLiteral("ppto/Obra"); }

  // Store A as it was saved, open, with an inventory work file beside it.
  void AbrirDeNuevo() {
    QDir d(Carpeta(QStringLiteral("A")));
    for (const QString& n : d.entryList(QDir::Files | QDir::Hidden)) ASSERT_TRUE(d.remove(n));
    for (const auto& [n, bytes] : guardados_) ASSERT_TRUE(EscribirBytes(d.filePath(n), bytes));
    ASSERT_TRUE(AbrirAlmacen(A()));
    ASSERT_TRUE(EscribirBytes(A() + QStringLiteral(".INV"), "inventario"));
    abierto_ = Archivos();
    GuionUsuario::Limpiar();
  }

  // The store's files but its log, which every command of the whole store adds to.
  std::map<QString, std::string> Archivos() const {
    std::map<QString, std::string> a;
    const QDir d(Carpeta(QStringLiteral("A")));
    for (const QString& n : d.entryList(QDir::Files | QDir::Hidden))
      if (!n.endsWith(QLatin1String(".LOG"))) a[n] = LeerBytes(d.filePath(n));
    return a;
  }

  // "Insumos" (Ctrl+I) over the store `base` (empty: the untitled store): the window opens
  // and nothing is told.
  void InsumosSeAbren(Velmaraf* v, const QString& base) {
    GuionUsuario::Limpiar();
    EXPECT_TRUE(v->EjecutarEntrada(QStringLiteral("mnuInsumos")));
    QApplication::processEvents();
    EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_EQ(Almacen().AlmacenActual, base);
    VentanaEditor* w = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* e = dynamic_cast<VentanaEditor*>(t); e && e->isVisible()) w = e;
    ASSERT_NE(w, nullptr);
    w->close();
    QApplication::processEvents();
    EXPECT_FALSE(HayVentanaDatosAbierta());
  }

  std::map<QString, std::string> guardados_, abierto_;
  QByteArray antesXdg_;
};

TEST_F(CabeceraPropia, CadaOrdenQueEscribeLaCabeceraDejaElAlmacenAbierto) {
  Velmaraf* v = Preparar();
  ASSERT_NE(v, nullptr);
  // A store of an older version, to be converted as it opens.
  const QString viejo = Base(QStringLiteral("B"));
  ASSERT_TRUE(QDir().mkpath(Carpeta(QStringLiteral("B"))));

  struct Caso {
    const char* nombre;
    std::function<void()> hacer;
    QString abierto;                      // the store open afterwards
    std::function<void()> comprobar = {};  // its files
  };
  // The store's files as the opening left them (its inventory work file too).
  const auto sinCambios = [this] { EXPECT_EQ(Archivos(), abierto_); };
  const Caso casos[] = {
      {"Combinar Información, solo Datos Generales, desde su propia copia",
       [&] {
         FijarGuionDialogos([&](QDialog& d) {
           auto* c = dynamic_cast<Combinar*>(&d);
           ASSERT_NE(c, nullptr);
           c->FijarTexto(Copias() + QStringLiteral("OBRA"));
           for (int i = 0; i < TiposCombinar; ++i) c->Casilla(i)->setChecked(i == 0);
           GuionUsuario::Responder(RespSi, QStringLiteral("Desea realizar la Combinación?"));
           EXPECT_TRUE(c->Iniciar());
         });
         EXPECT_TRUE(v->EjecutarEntrada(QStringLiteral("mnuCombinar")));
         FijarGuionDialogos(nullptr);
         EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Se han combiando los datos")));
       },
       A(), sinCambios},
      {"Restaurar su copia de seguridad sobre él",
       [&] {
         VentanaRespaldo w(ModoVentanaRespaldo::Restaurar);
         GuionUsuario::ResponderTexto(Copias() + QStringLiteral("OBRA.ZIP"));
         w.ElegirOrigen();
         GuionUsuario::ResponderTexto(Carpeta(QStringLiteral("A")));
         w.ElegirDestino();
         GuionUsuario::Responder(RespAceptar, QStringLiteral("Desea realizar la Restauración?"));
         EXPECT_TRUE(w.Iniciar());
       },
       A(), sinCambios},
      {"Usar su archivo de sincronización",
       [&] {
         Sincronizacion().CarpetaSincronizacion = Carpeta(QStringLiteral("A"));
         Sincronizacion().ArchivoSincronizacion = Copias() + QStringLiteral("OBRA");
         SincroUsar d;
         GuionUsuario::Responder(RespAceptar, QStringLiteral("Desea realizar la Sincronización?"));
         GuionUsuario::Responder(RespSi, QStringLiteral("OBRA.CAO\nya existe, desea sobreescribirlo?"));
         GuionUsuario::Responder(RespSi, QStringLiteral("OBRA.ISU\nya existe, desea sobreescribirlo?"));
         EXPECT_EQ(d.Aceptar(), -1);
       },
       A(), sinCambios},
      {"Abrir un almacén de la versión anterior y convertirlo",
       [&] {
         // Its masters; documents of the older layout it has none.
         for (const char* e : {"ISU", "CEN", "EMP"})
           ASSERT_TRUE(EscribirBytes(viejo + u'.' + QLatin1String(e), guardados_[QStringLiteral("OBRA.") + QLatin1String(e)]));
         std::string cabecera = guardados_[QStringLiteral("OBRA.CAO")];
         cabecera.replace(0, std::string("VELMARA 1.83").size(), "VELMARA 1.82");
         ASSERT_TRUE(EscribirBytes(viejo + QStringLiteral(".CAO"), cabecera));
         FijarGuionDialogos([](QDialog& d) {
           auto* c = dynamic_cast<Convertir*>(&d);
           ASSERT_NE(c, nullptr);
           c->Command2()->click();
         });
         GuionUsuario::ResponderTexto(viejo);
         EXPECT_TRUE(v->EjecutarEntrada(QStringLiteral("mnuAbrir")));
         FijarGuionDialogos(nullptr);
         EXPECT_TRUE(LeerBytes(viejo + QStringLiteral(".CAO")).starts_with("VELMARA 1.83\r\n"));
       },
       viejo},
      {"Cambiar Nombre",
       [&] {
         GuionUsuario::ResponderTexto(Base(QStringLiteral("A")) + QStringLiteral("_NUEVO"));
         EXPECT_TRUE(v->EjecutarEntrada(QStringLiteral("mnuRenombrar")));
         EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Se ha cambiado el nombre del almacén")));
       },
       A() + QStringLiteral("_NUEVO"),
       [&] { EXPECT_EQ(LeerBytes(A() + QStringLiteral("_NUEVO.CAO")), guardados_[QStringLiteral("OBRA.CAO")]); }},
      {"Grabar Almacén Como",
       [&] {
         GuionUsuario::ResponderTexto(Base(QStringLiteral("A")) + QStringLiteral("_COPIA"));
         EXPECT_TRUE(v->EjecutarEntrada(QStringLiteral("mnuGrabarComo")));
       },
       A() + QStringLiteral("_COPIA"),
       [&] {
         for (const char* e : {".CAO", ".ISU", ".SDA"})
           EXPECT_EQ(LeerBytes(A() + QStringLiteral("_COPIA") + QLatin1String(e)),
                     guardados_[QStringLiteral("OBRA") + QLatin1String(e)]);
       }},
      {"Nuevo Basado en otro",
       [&] {
         ServiciosAlmacenBasado().GuionBasar = [this](VentanaBasar& w) {
           w.Text1()->setText(A());
           w.Check1(0)->click();
           w.Check1(1)->click();
           w.ClickAceptar();
         };
         EXPECT_TRUE(v->EjecutarEntrada(QStringLiteral("mnuNuevoBasado")));
         ServiciosAlmacenBasado().GuionBasar = nullptr;
       },
       QString(),
       [&] {
         EXPECT_EQ(LeerBytes(Almacen().AlmacenTemporal + QStringLiteral(".ISU")), guardados_[QStringLiteral("OBRA.ISU")]);
       }},
      {"Recuperar Almacenes: la cabecera de otro almacén de su carpeta",
       [&] {
         ASSERT_TRUE(EscribirBytes(Carpeta(QStringLiteral("A")) + QStringLiteral("HUERFANO.ISU"), std::string(400, 'H')));
         Basado().CarpetaRecuperacion = Carpeta(QStringLiteral("A"));
         ServiciosAlmacenBasado().GuionRecupera = [](VentanaRecupera& w) {
           w.ClickExplorar();
           ASSERT_EQ(w.List1()->count(), 1);
           w.List1()->setCurrentRow(0);
           w.ClickRecuperar();
         };
         EXPECT_TRUE(v->EjecutarEntrada(QStringLiteral("mnuRecuperarProyectos")));
         ServiciosAlmacenBasado().GuionRecupera = nullptr;
         EXPECT_TRUE(QFile::exists(Carpeta(QStringLiteral("A")) + QStringLiteral("HUERFANO.CAO")));
         ASSERT_TRUE(QFile::remove(Carpeta(QStringLiteral("A")) + QStringLiteral("HUERFANO.CAO")));
         ASSERT_TRUE(QFile::remove(Carpeta(QStringLiteral("A")) + QStringLiteral("HUERFANO.ISU")));
       },
       A(), sinCambios},
      {"Importar el presupuesto y vincularlo",
       [&] {
         GuionUsuario::ResponderTexto(Presupuesto());
         GuionUsuario::Responder(1);
         GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de importar el Presupuesto"));
         GuionUsuario::Responder(RespSi, QStringLiteral("Desea vincular este Almacén"));
         EXPECT_TRUE(v->EjecutarEntrada(QStringLiteral("mnuImportarPresupuesto")));
       },
       A(),
       [&] {
         EXPECT_NE(LeerBytes(A() + QStringLiteral(".CAO")).find(Presupuesto().toStdString()), std::string::npos);
         EXPECT_EQ(LeerBytes(A() + QStringLiteral(".INV")), "inventario");
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    AbrirDeNuevo();
    c.hacer();
    QApplication::processEvents();
    EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("no se encuentra en esa ubicación")));
    EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("fue reemplazado desde otra copia")));
    EXPECT_EQ(Almacen().AlmacenActual, c.abierto);
    if (c.comprobar) c.comprobar();
    InsumosSeAbren(v, c.abierto);
    // Once more, after the window: the store is still this copy's.
    InsumosSeAbren(v, c.abierto);
    SCOPED_TRACE("tras las ventanas");
    if (c.comprobar) c.comprobar();
  }
}

}  // namespace
}  // namespace velmara::prueba
