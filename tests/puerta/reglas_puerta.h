// The program as the gate's tests drive it (tests/puerta): started on a store saved in its
// own folder and linked to a small budget, with the drivers that reach each row of the
// gate's table as the user does, and the snapshot of every file the comparisons watch.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "app/conexiones.h"
#include "contracts/ventanas/ventana_formato_mo.h"
#include "documents/sesion_documento.h"
#include "editor/ventana_editor.h"
#include "editor/modelo_ventana.h"
#include "editor/ventana_lista.h"
#include "editor/navegacion.h"
#include "editor/teclas_editor.h"
#include "kernel/archivos_trabajo.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/permisos.h"
#include "kernel/puerta.h"
#include "kernel/rutas.h"
#include "kernel/rutas_presupuesto.h"
#include "platform/carpetas.h"
#include "platform/ventanas.h"
#include "platform/cuadricula.h"
#include "reporting/exportar_hoja.h"
#include "reporting/franja_informe.h"
#include "reporting/menus_informes.h"
#include "reporting/ventana_listados.h"
#include "reporting/ventana_informe.h"
#include "shell/datos_generales.h"
#include "shell/ventana_login.h"
#include "tests/apoyo/bytes_carpetas.h"
#include "tests/apoyo/registro_ordenes.h"
#include "tests/apoyo/ventana_menu.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"
#include "tests/shell/almacen_compartido.h"
#include "tests/shell/almacenes_con_salida.h"
#include "tests/shell/copia_que_cambia.h"
#include "tools/plantillas.h"
#include "tools/sincronizacion.h"

namespace velmara::prueba {
namespace {

// Asked by the way to a command right before it runs, with the command's context (the
// window's files, the budget it reads): false, it does not run.
using Armar = std::function<bool(const ContextoOrden&)>;
// How a row's command is reached: the windows it needs, `armar`, the command, and the
// windows closed again.
using Conductor = std::function<void(Velmaraf*, const Armar&)>;

QPushButton* BotonDe(QWidget& ventana, const QString& clave) {
  for (QPushButton* b : ventana.findChildren<QPushButton*>())
    if (b->property(kPropiedadOrden).toString() == clave) return b;
  ADD_FAILURE() << "no button " << clave.toStdString() << " in " << ventana.objectName().toStdString();
  return nullptr;
}

template <class V>
V* Abierta() {
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* v = dynamic_cast<V*>(t); v && v->isVisible()) return v;
  return nullptr;
}

// Asked once the command ran, before the driver closes its windows (their closing writes
// the store's log and takes their locks away): what the command left.
std::function<void()>& TrasLaOrden() {
  static std::function<void()> f;
  return f;
}

// Every window the drivers opened, closed without their questions.
void CerrarTodo() {
  if (auto f = std::exchange(TrasLaOrden(), nullptr)) f();
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* e = dynamic_cast<VentanaEditor*>(t)) e->Logica().Editor().CambiosPendientes = false;
  CerrarVentanasAbiertas([](QWidget* w) { return w == VentanaPrincipal(); });
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  BorrarVentanas<VentanaEditor>();
  BorrarVentanas<Ventana>();
  FijarGuionDialogos(nullptr);
  ServiciosDatosGenerales().GuionVentana = nullptr;
  GuionVentanaPermisos() = nullptr;
  HabilitarVentanaPrincipal(false);
}

class ReglasPuerta : public EntornoPrincipal {
 protected:
  void TearDown() override {
    CerrarTodo();
    // Every file a command touched is named by its row.
    if (registro_) {
      const QStringList sinNombrar = registro_->SinNombrar();
      EXPECT_TRUE(sinNombrar.isEmpty()) << "archivos que su fila no nombra:\n" << sinNombrar.join(u'\n').toStdString();
      registro_.reset();
    }
    if (xdg_) qputenv("XDG_DATA_HOME", *xdg_);
    else qunsetenv("XDG_DATA_HOME");
    ventana.reset();
    DesconectarPartesPrograma();
    EntornoPrincipal::TearDown();
  }

  QString Carpeta() const { return Datos() + QStringLiteral("obra/"); }
  QString Base() const { return Carpeta() + QStringLiteral("OBRA"); }
  QString CarpetaPresupuesto() const { return Datos() + QStringLiteral("ppto/"); }
  QString BasePresupuesto() const { return CarpetaPresupuesto() + QStringLiteral("EDIFICIO"); }
  QString Xdg(int usuario) const { return Raiz() + QStringLiteral("xdg%1").arg(usuario); }
  // What the comparisons watch: the store, the budget, the program folder and both users'
  // trash (and the whole of their data folders).
  QStringList Vigiladas() const {
    QStringList c = {Carpeta(), CarpetaPresupuesto(), Programa()};
    for (int u : {1, 2})
      for (const char* s : {"", "/Trash/files/", "/Trash/info/"}) c << Xdg(u) + QLatin1String(s);
    return c;
  }
  std::string Bytes() const {
    std::string b;
    ApartadoDelRegistro([&] { b = BytesCarpetas(Vigiladas()); });
    return b;
  }
  // Every watched file by its path, with its bytes; with `trasCierre`, as a closing of the
  // store leaves them: the report work files it purges in the program's folder are gone
  // (the store's own folder is no longer this copy's to purge).
  std::map<QString, std::string> Archivos(bool trasCierre = false) const {
    QStringList purgados;
    if (trasCierre)
      for (const QString& r : ArchivosTrabajoInformes())
        if (r.startsWith(Programa())) purgados << QFileInfo(r).fileName().toUpper();
    std::map<QString, std::string> a;
    ApartadoDelRegistro([&] {
      for (const QString& c : Vigiladas())
        for (const QString& n : QDir(c).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
          if (c != Programa() || !purgados.contains(n.toUpper())) a[c + n] = LeerBytes(c + n);
    });
    return a;
  }
  // The paths whose bytes differ between two snapshots (made, changed or gone).
  static QStringList Cambiados(const std::map<QString, std::string>& antes,
                               const std::map<QString, std::string>& despues) {
    QStringList c;
    for (const auto& [ruta, bytes] : antes)
      if (auto d = despues.find(ruta); d == despues.end()) c << ruta + QStringLiteral(" (borrado)");
      else if (d->second != bytes) c << ruta + QStringLiteral(" (cambiado)");
    for (const auto& [ruta, bytes] : despues)
      if (!antes.count(ruta)) c << ruta + QStringLiteral(" (creado)");
    return c;
  }

  // The program started, a store saved in its own folder with a record in each master, an
  // entry, an exit, a contract, a payment, the inventory's work file, prefixes, signatures
  // and its own permissions; its centre C1 linked to item I1 of the small budget EDIFICIO,
  // which the store links. With `dosUsuarios` the store's and the budget's folders are the
  // group's (2775) and every file in them the first user's (0664); the program's folders
  // are the second user's.
  Velmaraf* Preparar(bool dosUsuarios) {
    ConectarPartesPrograma();
    Velmaraf* v = Arrancar(QStringLiteral("M"));
    EXPECT_NE(v, nullptr);
    if (!v) return nullptr;
    ServiciosAlmacen().MostrarResumenAlmacen = [](int) {};
    EXPECT_TRUE(QDir().mkpath(Carpeta()));
    EXPECT_TRUE(QDir().mkpath(CarpetaPresupuesto()));
    EXPECT_TRUE(PresupuestoPrueba::Pequeno(BasePresupuesto()).Escribir());
    NuevoAlmacenVacio();
    Almacen().AlmacenSinGrabar = -1;
    GuionUsuario::ResponderTexto(Base());
    EXPECT_TRUE(GrabarAlmacen(0));
    std::string centro = NuevoCentro("C1");
    FijarCampo(centro, Diseno(TipoRegistro::Centro).Campo(RegCentro::Vinculo), "I1");
    LlenarAlmacenCompartido(centro);
    // A request, an order and a transfer, which their histories need to open.
    const TablaRutasAlmacen& r = RutasAlmacen();
    for (const auto& [ruta, codigo] : {std::pair{r.RutaSolicitudes, "SOL000001"}, std::pair{r.RutaOrdenes, "ODC000001"},
                                       std::pair{r.RutaTraslados, "TRA000001"}})
      EXPECT_GT(AgregarRegistro(ruta, RegDocumento::Largo,
                                NuevoDocumento(codigo, "20240102", {{"A1", "1", "10", "", ""}}, "", "P1")),
                0);
    EXPECT_GT(AgregarRegistro(RutasAlmacen().RutaPagosGenerales, LargoRegistroContrato,
                              NuevoPago("PGR000001", "20240105", "K1", {{"C1", "1", "100"}}, {}, "", "")),
              0);
    // The link, saved, and the store opened again as the user opens it.
    CabeceraAlmacen().PresupuestoAsociado = BasePresupuesto();
    EXPECT_TRUE(GrabarAlmacen(0));
    if (dosUsuarios && !Repartir()) return nullptr;
    {
      std::optional<SinPrivilegios> dos;
      if (dosUsuarios) dos.emplace(Raiz(), Accesibles(), kUsuarioDos, mode_t(022));
      EXPECT_TRUE(AbrirAlmacen(Base()));
    }
    // Its permissions, written by the program as it writes them.
    EXPECT_TRUE(GrabarPermisos(1));
    if (dosUsuarios) DarAlPrimero(RutasAlmacen().RutaPermisosAlmacen);
    v->HabilitarMenus();
    // The navigation pictures the program puts in its own folder at the first window that
    // shows them: there before the walk, as after any window of the program.
    SembrarImagenesNavegacion();
    GuionUsuario::Limpiar();
    // The store and the budget as the walk starts: each row finds them so.
    inicial_ = Almacenados();
    registro_ = std::make_unique<RegistroOrdenes>(QStringList{Carpeta(), CarpetaPresupuesto()});
    return v;
  }

  // Every file of the store's and the budget's folders, by path.
  std::map<QString, std::string> Almacenados() const {
    std::map<QString, std::string> a;
    ApartadoDelRegistro([&] {
      for (const QString& c : {Carpeta(), CarpetaPresupuesto()})
        for (const QString& n : QDir(c).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
          a[c + n] = LeerBytes(c + n);
    });
    return a;
  }
  // The store and the budget put back as the walk found them (a command run whole changed
  // them), and the store opened again.
  void RestaurarAlmacen(Velmaraf* v) {
    ApartadoDelRegistro([&] {
      const std::map<QString, std::string> ahora = Almacenados();
      for (const auto& [ruta, bytes] : ahora)
        if (!inicial_.count(ruta)) QFile::remove(ruta);
      for (const auto& [ruta, bytes] : inicial_) {
        auto it = ahora.find(ruta);
        if (it != ahora.end() && it->second == bytes) continue;
        const bool existia = it != ahora.end();
        EXPECT_TRUE(EscribirBytes(ruta, bytes)) << ruta.toStdString();
        if (!existia && gidObra_ != 0) DarAlPrimero(ruta);
      }
    });
    EXPECT_TRUE(AbrirAlmacen(Base())) << GuionUsuario::UltimoTexto().toStdString();
    v->HabilitarMenus();
    GuionUsuario::Limpiar();
  }

  // How many questions the command puts when run whole, every one answered "Sí" (as the
  // second user, with `comoSegunda`); the store is put back after it. What it touched is
  // in the record, against its row.
  // A pick list the command opens after its moment is answered as the user who closes it
  // does, once it is on the screen.
  static void CerrarListaLuego(const QString& clase) {
    if (clase != QLatin1String("Lista")) return;
    QTimer::singleShot(0, [] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
  }

  int PreguntasDe(Velmaraf* v, const Conductor& conducir, bool comoSegunda) {
    int preguntas = 0;
    {
      std::optional<SinPrivilegios> usuario;
      if (comoSegunda) usuario.emplace(Raiz(), Accesibles(), kUsuarioDos, mode_t(022));
      GuionUsuario::Estricto(false);
      conducir(v, [&](const ContextoOrden&) {
        GuionUsuario::SiATodo(true);
        GuionUsuario::FijarAlPreguntar([&](const QString& clase, const QString& texto) {
          ++preguntas;
          // VELMARA_MOMENTOS=1: each question of each row, the moments the walks put faults at.
          if (qEnvironmentVariableIsSet("VELMARA_MOMENTOS"))
            qWarning("momento %s | %d %s: %s", qPrintable(filaActual_), preguntas, qPrintable(clase),
                     qPrintable(texto.simplified().left(90)));
          CerrarListaLuego(clase);
        });
        // The questions of the command only: not those of the windows closed after it.
        TrasLaOrden() = [] { GuionUsuario::FijarAlPreguntar(nullptr); };
        return true;
      });
      if (auto f = std::exchange(TrasLaOrden(), nullptr)) f();
      GuionUsuario::FijarAlPreguntar(nullptr);
      GuionUsuario::SiATodo(false);
      GuionUsuario::Estricto(true);
    }
    GuionUsuario::Limpiar();
    RestaurarAlmacen(v);
    return preguntas;
  }

  QStringList Accesibles() const { return {Carpeta(), CarpetaPresupuesto(), Programa(), Sistema(), Xdg(2)}; }

  // The two users and who owns what; false (the test failed) when they cannot be made.
  bool Repartir() {
    if (!usuarios_.Conocer()) return false;
    gidObra_ = usuarios_.Obra();
    for (const QString& c : {Programa(), Sistema()}) usuarios_.DarADos(c);
    if (qEnvironmentVariableIsSet("XDG_DATA_HOME")) xdg_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", Xdg(2).toUtf8());
    for (int u : {1, 2}) EXPECT_TRUE(QDir().mkpath(Xdg(u)));
    usuarios_.DarADos(Xdg(2));
    EXPECT_EQ(::chown(QFile::encodeName(Xdg(1)).constData(), usuarios_.Uno(), gidObra_), 0);
    for (const QString& carpeta : {Carpeta(), CarpetaPresupuesto()}) usuarios_.DarAlGrupo(carpeta);
    return true;
  }
  void DarAlPrimero(const QString& ruta, mode_t modo = 0664) const { usuarios_.DarAlPrimero(ruta, modo); }

  // ---- The drivers --------------------------------------------------------------------------

  // Whether an entry is out of every user's reach: hidden, or under a hidden menu.
  static bool Oculta(const QAction* a) {
    if (!a->isVisible()) return true;
    for (const QObject* o : a->associatedObjects())
      if (auto* m = qobject_cast<const QMenu*>(o); m && m->menuAction() != a && Oculta(m->menuAction())) return true;
    return false;
  }

  // The special report's entry shown, as the edition that has it shows it.
  static void MostrarEdicionEspecial(Velmaraf* v, const QString& entrada) {
    if (entrada == QLatin1String("mnuEspecial")) {
      v->OcultarEntradasFijas(true);
      v->HabilitarMenus();
    }
  }

  // A data window opened from its menu entry; the command run on its logic.
  static Conductor EnVentana(const char* entrada, std::function<void(LogicaVentanaEditor&)> orden,
                             std::function<void(LogicaVentanaEditor&)> preparar = {}) {
    return [=](Velmaraf* v, const Armar& armar) {
      if (!v->EjecutarEntrada(QString::fromLatin1(entrada))) {
        ADD_FAILURE() << entrada << " did not open";
        return;
      }
      QApplication::processEvents();
      VentanaEditor* w = Abierta<VentanaEditor>();
      if (!w) {
        ADD_FAILURE() << entrada << " opened no window: " << GuionUsuario::UltimoTexto().toStdString();
        return;
      }
      LogicaVentanaEditor& l = w->Logica();
      if (preparar) preparar(l);
      if (armar(l.ContextoVentana())) orden(l);
      CerrarTodo();
    };
  }
  // A record command of the window.
  static Conductor Comando(ComandoEditor c, const char* entrada = "mnuSalidas") {
    return EnVentana(entrada, [c](LogicaVentanaEditor& l) { l.Editor().Ganchos.Comando(c, 0); });
  }
  // A "Comandos Varios" entry of the window by what it does.
  static Conductor Varios(const char* entrada, AccionVarios accion, int letra = 0) {
    return EnVentana(entrada, [accion, letra](LogicaVentanaEditor& l) {
      const auto& v = l.Descripcion().Varios;
      for (size_t i = 0; i < v.size(); ++i)
        if (v[i].Accion == accion && v[i].Letra == letra) {
          l.EjecutarVarios(int(i) + 1);
          return;
        }
      ADD_FAILURE() << "no such entry in " << l.Descripcion().Nombre.toStdString();
    });
  }
  // A dialog opened by a menu entry, its button of that key clicked.
  static Conductor EnDialogo(const char* entrada, const QString& clave,
                             std::function<ContextoOrden(QDialog&)> contexto = {}) {
    return [=](Velmaraf* v, const Armar& armar) {
      bool pulsado = false;
      FijarGuionDialogos([&](QDialog& d) {
        // The command's own dialogs, once it runs, are questions it puts: turned down.
        if (!std::exchange(pulsado, true))
          if (QPushButton* b = BotonDe(d, clave); b && armar(contexto ? contexto(d) : ContextoOrden{})) b->click();
        d.reject();
      });
      v->EjecutarEntrada(QString::fromLatin1(entrada));
      CerrarTodo();
    };
  }
  // A report window opened by a menu entry (modal or not), its strip button of that key
  // pressed; `dialogo`, when given, drives the dialog the button opens.
  static Conductor EnInforme(const char* entrada, const QString& clave,
                             std::function<void(QDialog&, const Armar&)> dialogo = {}) {
    return [=](Velmaraf* v, const Armar& armar) {
      bool pulsado = false;
      auto pulsar = [&](QWidget& w) {
        pulsado = true;
        QLabel* boton = nullptr;
        for (FranjaInforme* f : w.findChildren<FranjaInforme*>())
          for (int i = 1; i <= f->NumeroBotones(); ++i)
            if (QLabel* b = f->imgTool(i); b && b->property(kPropiedadOrden).toString() == clave) boton = b;
        if (!boton) ADD_FAILURE() << "no button " << clave.toStdString();
        else if (dialogo || armar({})) QTest::mouseClick(boton, Qt::LeftButton, {}, boton->rect().center());
      };
      FijarGuionDialogos([&](QDialog& d) {
        if (dynamic_cast<VentanaInforme*>(&d) && !pulsado) {
          pulsar(d);
        } else if (!pulsado) {
          // On the way to the report (its period): taken as shown.
          for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->property(kPropiedadOrden).toString().endsWith(QLatin1String("|Aceptar"))) {
              b->click();
              return;
            }
        } else if (dialogo) {
          dialogo(d, armar);
        }
        d.reject();
      });
      MostrarEdicionEspecial(v, QString::fromLatin1(entrada));
      v->EjecutarEntrada(QString::fromLatin1(entrada));
      QApplication::processEvents();
      if (!pulsado) {
        if (VentanaInforme* w = Abierta<VentanaInforme>()) pulsar(*w);
        else ADD_FAILURE() << entrada << " opened no report: " << GuionUsuario::UltimoTexto().toStdString();
      }
      CerrarTodo();
    };
  }

  // The drivers of every row with files that is not an entry of the main window.
  std::map<QString, Conductor> Conductores() const {
    std::map<QString, Conductor> c;
    const QString presupuesto = BasePresupuesto();
    auto conPresupuesto = [presupuesto](const ContextoOrden& base = {}) {
      ContextoOrden x = base;
      x.PresupuestoFijado = true;
      x.Presupuesto = presupuesto;
      return x;
    };
    // "Datos Generales", loaded with the store's link or none (`sinVinculo`), the budget's
    // path in its box.
    auto general = [=](const QString& clave, bool sinVinculo, std::function<ContextoOrden()> contexto) -> Conductor {
      return [=](Velmaraf* v, const Armar& armar) {
        if (sinVinculo) CabeceraAlmacen().PresupuestoAsociado.clear();
        ServiciosDatosGenerales().GuionVentana = [&](VentanaGeneral& w) {
          w.findChild<QLineEdit*>(QStringLiteral("Text6"))->setText(presupuesto);
          if (QPushButton* b = BotonDe(w, clave); b && armar(contexto())) b->click();
        };
        v->EjecutarEntrada(QStringLiteral("mnuGenerales"));
        CerrarTodo();
        if (sinVinculo && Almacen().AlmacenActual == QuitarExtension(RutasAlmacen().RutaPrincipal))
          CabeceraAlmacen().PresupuestoAsociado = presupuesto;
      };
    };
    c[QStringLiteral("General|Presupuesto")] =
        general(QStringLiteral("General|Presupuesto"), false, [] { return ContextoOrden{}; });
    c[QStringLiteral("General|Refrescar")] =
        general(QStringLiteral("General|Refrescar"), false, [=] { return conPresupuesto(); });
    // A new link typed: the budget it may import, the files that import writes.
    c[QStringLiteral("General|Aceptar")] = general(QStringLiteral("General|Aceptar"), true, [=] {
      const TablaRutasAlmacen& r = RutasAlmacen();
      ContextoOrden x = conPresupuesto();
      x.Escritos = {r.RutaInsumos, r.RutaCentros, r.RutaCuentasSalida, r.RutaCopiaRecursosItems};
      return x;
    });
    c[QStringLiteral("Prefijos|Grabar")] = EnDialogo("mnuPrefijos", QStringLiteral("Prefijos|Grabar"));
    c[QStringLiteral("Firmas|Aceptar")] = EnDialogo("mnuFirmas", QStringLiteral("Firmas|Aceptar"));
    c[QStringLiteral("Permisos del almacén|Grabar")] = [](Velmaraf* v, const Armar& armar) {
      GuionVentanaPermisos() = [&](VentanaPermisos& w) {
        if (QPushButton* b = BotonDe(w, QStringLiteral("Permisos del almacén|Grabar")); b && armar({})) {
          b->click();
          // What the command did, before the window closes: its closing reads the rights in
          // force again, which is another command's telling.
          if (auto f = std::exchange(TrasLaOrden(), nullptr)) f();
        }
      };
      v->EjecutarEntrada(QStringLiteral("mnuPermisosProyecto"));
      CerrarTodo();
    };
    // The budget chosen in the imports' file dialog.
    auto zelto = [=](const char* entrada) -> Conductor {
      return [=](Velmaraf* v, const Armar& armar) {
        if (!armar(conPresupuesto())) return;
        GuionUsuario::ResponderTexto(presupuesto);
        v->EjecutarEntrada(QString::fromLatin1(entrada));
        CerrarTodo();
        // Refused at the menu entry, before its file chooser: the budget's path was never
        // asked for.
        const bool estricto = GuionUsuario::EsEstricto();
        GuionUsuario::Estricto(false);
        GuionUsuario::ComprobarRespuestasUsadas();
        GuionUsuario::Estricto(estricto);
      };
    };
    c[QStringLiteral("Zelto|Presupuesto elegido")] = zelto("mnuImportarPresupuesto");
    c[QStringLiteral("Zelto|Recursos elegidos")] = zelto("mnuImportarRecursos");
    c[QStringLiteral("Zelto|Items elegidos")] = zelto("mnuImportarItems");
    // The tools' dialogs over the open store.
    c[QStringLiteral("SincroCrear|Aceptar")] = [](Velmaraf*, const Armar& armar) {
      SincroCrear d(VentanaPrincipal());
      const DialogoEnCurso enCurso(d);
      if (QPushButton* b = BotonDe(d, QStringLiteral("SincroCrear|Aceptar")); b && armar({})) b->click();
      CerrarTodo();
    };
    c[QStringLiteral("Combinar|Iniciar")] = EnDialogo("mnuCombinar", QStringLiteral("Combinar|Iniciar"));
    c[QStringLiteral("Codigos|Reemplazar")] = EnDialogo("mnuReemplazarCodigos", QStringLiteral("Codigos|Reemplazar"));
    c[QStringLiteral("Codigos|Eliminar")] = EnDialogo("mnuReemplazarCodigos", QStringLiteral("Codigos|Eliminar"));
    for (const char* boton : {"Renombrar", "Eliminar", "Enviar"}) {
      const QString clave = QStringLiteral("Plantillas|") + QLatin1String(boton);
      c[clave] = [clave](Velmaraf*, const Armar& armar) {
        Plantillas d(1, VentanaPrincipal());
        const DialogoEnCurso enCurso(d);
        ContextoOrden x;
        x.Propio << RutaCatalogoPlantillas(1);
        if (QPushButton* b = BotonDe(d, clave); b && armar(x)) b->click();
        CerrarTodo();
      };
    }
    c[QStringLiteral("GenerarMO|Generar")] = [](Velmaraf*, const Armar& armar) {
      if (GenerarMO* w = ClickGenerarFormatoMO())
        if (QPushButton* b = BotonDe(*w, QStringLiteral("GenerarMO|Generar")); b && armar({})) b->click();
      CerrarTodo();
    };
    c[QStringLiteral("ProcesarMO|Procesar")] = [](Velmaraf*, const Armar& armar) {
      if (ProcesarMO* w = ClickProcesarFormatoMO())
        if (QPushButton* b = BotonDe(*w, QStringLiteral("ProcesarMO|Procesar")); b && armar({})) b->click();
      CerrarTodo();
    };
    // The pick list over the store's insumos: find, mark, sort.
    for (int i : {0, 1, 2}) {
      static const char* const kClaves[] = {"Lista|Buscar", "Lista|Marcar", "Lista|Ordenar"};
      c[QString::fromLatin1(kClaves[i])] = [i](Velmaraf*, const Armar& armar) {
        ParametrosVentana p = ParametrosVentanaPredeterminados();
        p.RutaVentana = RutasAlmacen().RutaInsumos;
        p.LargoRegistroVentana = RegInsumo::Largo;
        p.MarcarEnVentana = -1;
        p.PermitirOrdenar = -1;
        // Deleted by CerrarTodo with the other lists.
        auto* w = new Ventana(p, VentanaPrincipal());
        ContextoOrden x;
        x.Propio << p.RutaVentana;
        x.Area = AreaArchivoAlmacen(p.RutaVentana);
        if (armar(x)) w->ClickBoton(i);
        CerrarTodo();
      };
    }
    c[QStringLiteral("Informe|Orden")] = EnInforme("mnuResumenCentros", QStringLiteral("Informe|Orden"));
    // The rebuild a report asks for, as the report asks for it.
    c[QStringLiteral("Informe|Reconstruir")] = [](Velmaraf*, const Armar& armar) {
      if (armar({})) ReconstruirBajoBloqueo(0);
      CerrarTodo();
    };
    // Each report's own buttons that name files.
    const std::pair<const char*, const char*> propios[] = {
        {"mnuInventario", "Inventario|Elegir Insumos [Ctrl+Tab]"},
        {"mnuInventario", "Inventario|Período [Ctrl+I]"},
        {"mnuExtractoMovimiento", "Extracto|Período de Consulta [Ctrl+I]"},
        {"mnuEspecial", "Especial|Período de Consulta [Ctrl+I]"},
        {"mnuResumenPeriodico", "ResuPeriodo|Período de Consulta [Ctrl+I]"},
        {"mnuResumenCentros", "ResuCentros|Elegir [Ctrl+Tab]"},
        {"mnuResumePagosCentros", "ResuPagosC|Período [Ctrl+I]"},
        {"mnuResumePagosCentros", "ResuPagosC|Aplicar Avances al Cronograma"},
        {"mnuResumePagosCentros", "ResuPagosC|Elegir [Ctrl+Tab]"},
        {"mnuContratosxVencer", "KontratosxVencer|Modificar Vigencia"},
        {"mnuPlanillasGenerales", "Planilla|Fecha de Corte [Ctrl+I]"},
        {"mnuPlanillasGenerales", "Planilla|Elegir Contratos [Ctrl+Tab]"},
        {"mnuPlanillasGenerales", "Planilla|Historial del Contrato [Ctrl+H]"},
        {"mnuHistorial(0)", "Hinsumos|Período de Consulta [Ctrl+I]"},
        {"mnuHistorial(0)", "Hinsumos|Elegir Insumos [Ctrl+Tab]"},
        {"mnuHistorial(3)", "Hcentros|Período de Consulta [Ctrl+I]"},
        {"mnuHistorial(3)", "Hcentros|Elegir Centros de Costos [Ctrl+Tab]"},
        {"mnuHistorial(1)", "Hempleados|Período de Consulta [Ctrl+I]"},
        {"mnuHistorial(1)", "Hempleados|Elegir [Ctrl+Tab]"},
        {"mnuHistorial(2)", "Hproveedores|Período de Consulta [Ctrl+I]"},
        {"mnuHistorial(2)", "Hproveedores|Elegir Proveedores [Ctrl+Tab]"},
        {"mnuHistorialTraslados", "Htraslados|Período de Consulta [Ctrl+I]"},
        {"mnuHistorialTraslados", "Htraslados|Elegir Insumos [Ctrl+Tab]"},
        {"mnuHistorial(4)", "Hpagos|Período de Consulta [Ctrl+I]"},
        {"mnuHistorial(4)", "Hpagos|Elegir Contratistas [Ctrl+Tab]"},
        {"mnuHistorialPrecios", "Hprecios|Período de Consulta [Ctrl+I]"},
        {"mnuHistorialPrecios", "Hprecios|Elegir Insumo [Ctrl+Tab]"},
        {"mnuHistorialContratos", "Hcontras|Período de Consulta [Ctrl+I]"},
        {"mnuHistorialContratos", "Hcontras|Elegir Contratos [Ctrl+Tab]"},
        {"mnuHistorialSolicitudes", "Hasociados|Período de Consulta [Ctrl+I]"},
        {"mnuHistorialSolicitudes", "Hasociados|Elegir Documentos [Ctrl+Tab]"},
        {"mnuResumenDocumentos", "Hdocus|Período de Consulta [Ctrl+I]"},
        {"mnuResumenDocumentos", "Hdocus|Elegir [Ctrl+Tab]"},
        {"mnuComparativoApus", "ApusReales|Generar presupuesto Zelto"},
        {"mnuConsumoEquivalente", "ConsEquiv|Período de Consulta [Ctrl+I]"},
        {"mnuConsumoEquivalente", "ConsEquiv|Elegir Insumos [Ctrl+Tab]"},
    };
    for (const auto& [entrada, clave] : propios) c[QString::fromUtf8(clave)] = EnInforme(entrada, QString::fromUtf8(clave));
    // Consumption's "Generar Entradas y Salidas" (the dialog it opens turned down).
    c[QStringLiteral("ConsEquiv|Generar Entradas y Salidas")] =
        EnInforme("mnuConsumoEquivalente", QStringLiteral("ConsEquiv|Generar Entradas y Salidas"));
    // The insumos' purge, by its keys in their window.
    c[QStringLiteral("Insumos|Purgar Insumos [Ctrl+May+W]")] = EnVentana("mnuInsumos", [](LogicaVentanaEditor& l) {
      if (l.Descripcion().TeclaPropia) l.Descripcion().TeclaPropia(l, 'W', Mayus::Ctrl | Mayus::Shift);
    });
    // Consumption's "Generar Entradas y Salidas": the dialog it opens, its "Generar".
    c[QStringLiteral("GenerarEquiv|Generar")] =
        EnInforme("mnuConsumoEquivalente", QStringLiteral("ConsEquiv|Generar Entradas y Salidas"),
                  [](QDialog& d, const Armar& armar) {
                    if (QPushButton* b = BotonDe(d, QStringLiteral("GenerarEquiv|Generar")); b && armar({})) b->click();
                  });

    // The editor windows: opened on their own files as the window opener opens them.
    c[QStringLiteral("Editor|Abrir")] = [](Velmaraf*, const Armar& armar) {
      ContextoOrden x;
      x.Propio << RutasAlmacen().RutaSalidas;
      x.Leidos = ArchivosVentanaDatos(VentanaSalidas);
      VentanasDatos().TipoDocumentoActual = 5;
      if (armar(x)) VerificarAccesoProceso(VentanaSalidas, false, false);
      CerrarTodo();
    };
    // A page with a change, saved (a document's save posts and checks the budget).
    c[QStringLiteral("Editor|Grabar")] = EnVentana("mnuSalidas", [](LogicaVentanaEditor& l) {
      l.Editor().CambiosPendientes = true;
      l.Editor().GrabarEditor(true);
    });
    c[QStringLiteral("Editor|Escribir")] = EnVentana("mnuSalidas", [](LogicaVentanaEditor& l) { l.BloqueoVigente(); });
    // The centres' pick list of the budget's items (the gate's context is the list's: the
    // budget's file it shows).
    c[QStringLiteral("Editor|Lista")] = [](Velmaraf* v, const Armar& armar) {
      if (!v->EjecutarEntrada(QStringLiteral("mnuSS"))) return;
      QApplication::processEvents();
      VentanaEditor* w = Abierta<VentanaEditor>();
      if (!w) return;
      LogicaVentanaEditor& l = w->Logica();
      ContextoOrden x = l.ContextoVentana();
      x.Leidos.clear();
      for (const ListaColumnaEditor& lista : l.Descripcion().Listas)
        if (lista.Tipo == ListaColumnaEditor::Presupuesto) {
          l.Editor().ColumnaActual = lista.Columna;
          x.PresupuestoVentana = QFileInfo(lista.Ruta ? lista.Ruta() : QString()).suffix().toUpper();
        }
      if (armar(x)) {
        // A list the gate let open would wait for its user: closed, so that the case fails
        // on its missing box instead.
        QTimer::singleShot(0, [] {
          if (QWidget* w = QApplication::activeModalWidget()) w->close();
        });
        l.AbrirListaColumna();
        // What the command did; the window's closing after it is the walk's own.
        if (auto f = std::exchange(TrasLaOrden(), nullptr)) f();
        GuionUsuario::Estricto(false);
      }
      CerrarTodo();
    };
    for (int i : {0, 1, 2, 3, 6, 7, 12})
      c[QStringLiteral("Editor|Herramienta %1").arg(i)] =
          EnVentana(i == 12 ? "mnuInsumos" : "mnuSalidas", [i](LogicaVentanaEditor& l) {
            // The listing a tool opens waits for its user: closed as soon as it shows.
            QTimer cerrar;
            cerrar.setInterval(0);
            QObject::connect(&cerrar, &QTimer::timeout, [] {
              if (auto* listado = dynamic_cast<Listados*>(QApplication::activeModalWidget())) listado->close();
            });
            cerrar.start();
            l.ClickHerramienta(i);
          });
    using C = ComandoEditor;
    const std::pair<const char*, C> comandos[] = {
        {"Buscar", C::Buscar},
        {"Localizar", C::Localizar},
        {"CopiarRegistro", C::CopiarRegistro},
        {"Reemplazar", C::Reemplazar},
        {"Ordenar", C::Ordenar},
        {"OrdenarPorColumna", C::OrdenarPorColumna},
        {"InsertarRegistros", C::InsertarRegistros},
        {"EliminarRegistros", C::EliminarRegistros},
        {"CortarRegistro", C::CortarRegistro},
        {"PegarRegistro", C::PegarRegistro},
        {"MoverMarcados", C::MoverMarcados},
        {"DuplicarRegistros", C::DuplicarRegistros},
        {"Multiplicar", C::Multiplicar},
        {"CambiarMayusculas", C::CambiarMayusculas},
        {"DialogoMarcar", C::DialogoMarcar},
        {"MarcarHastaActual", C::MarcarHastaActual},
        {"MarcarDesdeActual", C::MarcarDesdeActual},
        {"Recodificar", C::Recodificar},
    };
    for (const auto& [nombre, comando] : comandos)
      c[QStringLiteral("Editor|Comando ") + QLatin1String(nombre)] = Comando(comando);
    c[QStringLiteral("Editor|Varios Transformar")] = Varios("mnuInsumos", AccionVarios::Transformar);
    c[QStringLiteral("Editor|Varios ActualizarContratos")] = Varios("mnuSS", AccionVarios::ActualizarContratos);
    c[QStringLiteral("Editor|Varios Orden")] = Varios("mnuInsumos", AccionVarios::OrdenPredeterminado);
    for (int n : {4, 5, 6})
      c[QStringLiteral("Editor|Varios Propio %1").arg(n)] =
          Varios(n == 6 ? "mnuPagosGenerales" : n == 5 ? "mnuContratos" : "mnuContratos",
                 AccionVarios::ActualizarContratos, n);
    for (int n : {11, 15, 18, 19, 22, 23, 24, 25})
      c[QStringLiteral("Documento|Varios %1").arg(n)] = EnVentana("mnuOrdenes", [n](LogicaVentanaEditor& l) {
        dynamic_cast<SesionDocumento&>(l).EjecutarVariosDocumento(n);
      });
    return c;
  }

  // The driver of a row: an entry of the main window, or one of the others; none: the row
  // was left out of the walk, which fails.
  Conductor ConductorDe(Velmaraf* v, const QString& clave) const {
    if (QAction* a = v->Entrada(clave); a && a->property(kPropiedadOrden).toString() == clave)
      return [clave](Velmaraf* p, const Armar& armar) {
        ContextoOrden x;
        int codigo = 0;
        if (const auto d = DestinoEntrada(clave)) codigo = d->codigo;
        static const std::map<QString, int> opciones = {
            {QStringLiteral("mnuSolicitudes"), 0}, {QStringLiteral("mnuOrdenes"), 1},
            {QStringLiteral("mnuEntradas"), 2},    {QStringLiteral("mnuSalidas"), 3},
            {QStringLiteral("mnuContratos"), 5},   {QStringLiteral("mnuPagosGenerales"), 6},
            {QStringLiteral("PagosMO"), 7}};
        if (auto it = opciones.find(clave); it != opciones.end()) codigo = DestinoOpcion(it->second).codigo;
        if (codigo > 0) x.Leidos = ArchivosVentanaDatos(codigo);
        // The special report is reached as in the edition that shows it; an entry every
        // edition keeps hidden (the synchronisation, the labour formats, two charts) cannot
        // be run by anyone: its row is walked through the gate alone, which must refuse it
        // as it would the command.
        MostrarEdicionEspecial(p, clave);
        if (QAction* a = p->Entrada(clave); a && Oculta(a)) {
          if (armar(x)) PasarPuerta(clave, x);
          // Back in the program's loop, where a refusal met outside a command ends.
          QApplication::processEvents();
          return;
        }
        if (!p->EntradaDisponible(clave)) p->FijarHabilitada(clave, true);
        if (!p->EntradaDisponible(clave)) {
          ADD_FAILURE() << clave.toStdString() << " cannot be reached"
                        << (HayVentanaDatosAbierta() ? ": a data window is open" : "");
          return;
        }
        if (!armar(x)) return;
        p->EjecutarEntrada(clave);
        CerrarTodo();
      };
    const std::map<QString, Conductor> otros = Conductores();
    auto it = otros.find(clave);
    return it == otros.end() ? Conductor{} : it->second;
  }

  // The context of a row's command as its driver meets it (the driver runs, the command not).
  ContextoOrden ContextoDe(Velmaraf* v, const Conductor& conducir) {
    ContextoOrden c;
    GuionUsuario::Estricto(false);
    conducir(v, [&](const ContextoOrden& x) {
      c = x;
      return false;
    });
    GuionUsuario::Limpiar();
    GuionUsuario::Estricto(true);
    return c;
  }

  // Runs the command with the fault `aplicar` in place (taken back by `quitar`): exactly one
  // box, naming what `debeNombrar` gives, no question, every watched file as it was.
  //
  // With `pregunta` > 0 the fault is put in place instead when the command puts its
  // `pregunta`-th question (a box of more than one button, an input box, a chooser, a
  // dialog), as another copy or user would while it waits; the user answers every question
  // "Sí" (or "Aceptar"). Then the one box, the files as they were when the fault came, and
  // nothing asked after it. False, with nothing checked, when the command asked fewer
  // questions (it then ran whole, without the fault).
  bool Probar(Velmaraf* v, const Conductor& conducir, const QString& caso, const std::function<void()>& aplicar,
              const std::function<void()>& quitar, const QString& titulo, const QStringList& debeNombrar,
              bool comoSegunda = false, bool cierraAlmacen = false, int pregunta = 0) {
    SCOPED_TRACE(caso.toStdString() + (pregunta > 0 ? " / en la pregunta " + std::to_string(pregunta) : ""));
    std::map<QString, std::string> antes;
    bool corrido = false, puesta = false;
    // The header in memory as the command found it, and what a save of it would write.
    std::string cabeceraAntes, cabeceraEnLaFalla;
    // The second user works the whole way; the fault is put in place as root, the files
    // being the first user's.
    std::optional<SinPrivilegios> usuario;
    auto comoElla = [&] {
      if (comoSegunda) usuario.emplace(Raiz(), Accesibles(), kUsuarioDos, mode_t(022));
    };
    comoElla();
    std::map<QString, std::string> despues;
    std::vector<MensajeMostrado> mostrados;
    // The header as the command left it (a driver may put its own fixture back afterwards).
    std::optional<std::string> cabeceraTomada;
    auto tomar = [&] {
      mostrados = GuionUsuario::Mostrados();
      cabeceraTomada = TextoCabeceraAlmacen();
      usuario.reset();
      // The program's work files that a store closing purges are left out before and after:
      // the close comes once the program is back in its loop, before or after this.
      despues = Archivos(cierraAlmacen);
      comoElla();
    };
    auto poner = [&] {
      if (qEnvironmentVariableIsSet("VELMARA_FILAS")) qWarning("falla puesta: %s", qPrintable(caso));
      usuario.reset();
      ApartadoDelRegistro([&] {
        aplicar();
        antes = Archivos(cierraAlmacen);
      });
      // The header as it was when the fault came: what the command saved before it stays.
      cabeceraEnLaFalla = TextoCabeceraAlmacen();
      comoElla();
      // What is told from the fault on; an answer the driver queued for a chooser still to
      // come is kept.
      GuionUsuario::OlvidarMostrados();
      puesta = true;
    };
    int preguntas = 0;
    // The questions on the way to the command (a recalculation, a rebuild) take their
    // default answers; from the command on, every question is a failure, or, with the fault
    // put in place at a question, answered "Sí".
    GuionUsuario::Estricto(false);
    conducir(v, [&](const ContextoOrden&) {
      cabeceraAntes = TextoCabeceraAlmacen();
      corrido = true;
      TrasLaOrden() = tomar;
      if (pregunta == 0) {
        poner();
        GuionUsuario::Estricto(true);
        return true;
      }
      GuionUsuario::SiATodo(true);
      GuionUsuario::FijarAlPreguntar([&](const QString& clase, const QString& texto) {
        if (qEnvironmentVariableIsSet("VELMARA_FILAS")) qWarning("pregunta %s: %s", qPrintable(clase), qPrintable(texto));
        CerrarListaLuego(clase);
        if (++preguntas == pregunta) poner();
      });
      return true;
    });
    if (TrasLaOrden()) std::exchange(TrasLaOrden(), nullptr)();
    GuionUsuario::FijarAlPreguntar(nullptr);
    GuionUsuario::SiATodo(false);
    const std::string cabeceraDespues = cabeceraTomada ? *cabeceraTomada : TextoCabeceraAlmacen();
    GuionUsuario::Estricto(true);
    usuario.reset();
    // The fault taken back whatever the checks find, so that one row's failure does not
    // carry over to the next.
    if (puesta) quitar();
    GuionUsuario::Limpiar();
    EXPECT_TRUE(corrido) << "the command was not reached";
    if (!puesta) return false;
    // The boxes told, and the questions put after the fault: none but the one the fault was
    // put in place at (recorded as it is answered).
    std::vector<MensajeMostrado> cajas, preguntasTras;
    if (qEnvironmentVariableIsSet("VELMARA_FILAS"))
      for (const MensajeMostrado& m : mostrados) qWarning("mostrado %s: %s", qPrintable(m.clase), qPrintable(m.texto));
    for (const MensajeMostrado& m : mostrados)
      (m.clase == QLatin1String("MsgBox") && BotonesEstilo(m.estilo).size() == 1 ? cajas : preguntasTras).push_back(m);
    EXPECT_LE(preguntasTras.size(), pregunta > 0 ? 1u : 0u)
        << preguntasTras.back().clase.toStdString() << ": " << preguntasTras.back().texto.toStdString();
    EXPECT_EQ(cajas.size(), 1u) << [&] {
      std::string t = cajas.empty() ? "no box" : "";
      for (const MensajeMostrado& m : cajas) t += "[" + m.titulo.toStdString() + "] " + m.texto.toStdString() + "\n";
      return t;
    }();
    if (cajas.size() != 1u) return true;
    EXPECT_EQ(cajas[0].titulo, titulo) << cajas[0].texto.toStdString();
    for (const QString& n : debeNombrar) EXPECT_TRUE(cajas[0].texto.contains(n)) << cajas[0].texto.toStdString();
    const QStringList cambiados = Cambiados(antes, despues);
    EXPECT_TRUE(cambiados.isEmpty()) << cambiados.join(u'\n').toStdString();
    // What the command changed of the header in memory was put back: a save now would write
    // the same header (a store closed has another one).
    // Line by line: each as the command found it, or as it stood when the fault came (what
    // the command saved before the fault stays).
    if (!cierraAlmacen && cabeceraDespues != cabeceraAntes) {
      const QStringList a = QString::fromStdString(cabeceraAntes).split(QStringLiteral("\r\n"));
      const QStringList f = QString::fromStdString(cabeceraEnLaFalla).split(QStringLiteral("\r\n"));
      const QStringList d = QString::fromStdString(cabeceraDespues).split(QStringLiteral("\r\n"));
      std::string t;
      for (qsizetype i = 0; i < std::max({a.size(), f.size(), d.size()}); ++i) {
        const QString x = a.value(i), y = f.value(i), z = d.value(i);
        if (x != z && y != z)
          t += "línea " + std::to_string(i + 1) + ": [" + x.toStdString() + "] [" + y.toStdString() + "] [" +
               z.toStdString() + "]\n";
      }
      EXPECT_TRUE(t.empty()) << "header lines neither as the command found them nor as the fault did "
                                "(at the command, at the fault, after):\n" << t;
    }
    return true;
  }

  // The same fault at the command and then at each of the `preguntas` questions it puts
  // (PreguntasDe), in turn; `despues` after each run (the store opened again).
  void ProbarEnCadaMomento(Velmaraf* v, const Conductor& conducir, int preguntas, const QString& caso,
                           const std::function<void()>& aplicar, const std::function<void()>& quitar,
                           const QString& titulo, const QStringList& debeNombrar, bool comoSegunda = false,
                           bool cierraAlmacen = false, const std::function<void()>& despues = {}) {
    for (int pregunta = 0; pregunta <= preguntas; ++pregunta) {
      const bool puesta =
          Probar(v, conducir, caso, aplicar, quitar, titulo, debeNombrar, comoSegunda, cierraAlmacen, pregunta);
      if (despues) despues();
      // Fewer questions this time: the store the earlier runs left put back.
      if (!puesta) RestaurarAlmacen(v);
      if (!puesta || ::testing::Test::HasFatalFailure()) return;
    }
  }

  // Every row that `nombra` picks, with its driver and the context its command meets (the
  // second user's, with `comoSegunda`); a row without a driver fails the walk.
  // The walk is split in `Partes` parts, each a test of its own (a part is the rows whose
  // place among those `nombra` picks leaves `parte` over when divided by `partes`), so that
  // each part runs in the time a test is given. `probar` gets each row's place among the
  // picked rows.
  void RecorrerFilas(Velmaraf* v, bool comoSegunda, const std::function<bool(const OrdenPuerta&)>& nombra,
                     const std::function<void(const OrdenPuerta&, const Conductor&, const ContextoOrden&, int)>& probar,
                     int parte = 0, int partes = 1) {
    QStringList sinConductor;
    int filas = 0, lugar = -1;
    // VELMARA_FILAS=<expresión> walks only the rows whose key it matches, in every part (to
    // look into one row by hand).
    const QRegularExpression solo(qEnvironmentVariable("VELMARA_FILAS"));
    for (const OrdenPuerta& o : TablaOrdenes()) {
      if (!nombra(o)) continue;
      const QString clave = QString::fromUtf8(o.Clave);
      if (!solo.pattern().isEmpty()) {
        if (parte != 0 || !solo.match(clave).hasMatch()) continue;
      } else if (++lugar % partes != parte) {
        continue;
      }
      const Conductor conducir = ConductorDe(v, clave);
      if (!conducir) {
        sinConductor << clave;
        continue;
      }
      ++filas;
      ContextoOrden contexto;
      {
        std::optional<SinPrivilegios> dos;
        if (comoSegunda) dos.emplace(Raiz(), Accesibles(), kUsuarioDos, mode_t(022));
        contexto = ContextoDe(v, conducir);
      }
      filaActual_ = clave;
      probar(o, conducir, contexto, lugar);
    }
    EXPECT_TRUE(sinConductor.isEmpty()) << sinConductor.join(u'\n').toStdString();
    EXPECT_GT(filas, 0);
  }

  static QString RutaConDuenoUno(const QString& ruta) {
    return ruta + QStringLiteral(" (del usuario ") + QLatin1String(kUsuarioUno) + u')';
  }

  UsuariosDelGrupo usuarios_;
  gid_t gidObra_ = 0;
  QString filaActual_;  // the row being walked
  std::optional<QByteArray> xdg_;
  std::map<QString, std::string> inicial_;
  std::unique_ptr<RegistroOrdenes> registro_;
};

// ---- The windows and commands over a store that another copy renames meanwhile ----------

class AlmacenMovidoConVentana : public ReglasPuerta {
 protected:
  // Another copy of the program (a process of its own) renames the store, and with
  // `otroConSuNombre` saves another store under its old name.
  // What the other copy reads and writes is none of the command's.
  void OtraCopiaRenombra(bool otroConSuNombre) {
    ApartadoDelRegistro([&] { RenombraLaOtraCopia(otroConSuNombre); });
  }
  void RenombraLaOtraCopia(bool otroConSuNombre) {
    if (!copiaIniciada_) {
      copiaIniciada_ = copia_.Iniciar();
      ASSERT_TRUE(copiaIniciada_);
    }
    const QString nueva = Carpeta() + QStringLiteral("OBRA_A8");
    ASSERT_NE(copia_.Ordenar("RENOMBRAR", {Base(), nueva}), std::string("0"));
    if (!otroConSuNombre) return;
    for (const QString& n : QDir(Carpeta()).entryList({QStringLiteral("OBRA_A8.*")}, QDir::Files)) {
      ASSERT_TRUE(QFile::copy(Carpeta() + n, Carpeta() + QStringLiteral("OBRA") + n.mid(7)));
    }
  }
  // The untitled store's files of the data folder (what went on into it afterwards).
  QStringList SinNombre() const {
    return QDir(Datos()).entryList({QStringLiteral("~~TMP*")}, QDir::Files | QDir::Hidden);
  }
  // One box: the store is no longer where it was opened; the store closed; no file of the
  // store's or the budget's folder changed; no untitled store's file but its lock made.
  void SoloLaCaja(const std::string& antes, const QStringList& sinNombreAntes) {
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Almacén no Encontrado"));
    EXPECT_TRUE(Almacen().AlmacenActual.isEmpty());
    EXPECT_EQ(BytesCarpetas({Carpeta(), CarpetaPresupuesto()}), antes);
    for (const QString& n : SinNombre())
      EXPECT_TRUE(sinNombreAntes.contains(n) || !n.contains(u'.') || n.endsWith(QLatin1String(".LCK")))
          << n.toStdString();
  }
  CopiaQueCambia copia_;
  bool copiaIniciada_ = false;
};

}  // namespace
}  // namespace velmara::prueba
