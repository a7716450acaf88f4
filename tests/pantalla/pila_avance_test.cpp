// The progress window of a long task, on a real display under a real window manager, as
// the user sees it: it stays above every window of the program until the task ends, whatever
// the user clicks meanwhile, and it keeps one size and one place from the task's first stage
// to its last, with its caption and its heading whole. Each task is started as the user
// starts it (from its own dialog, shown modally over the main window, or from the main
// window), with the help open beside it and the program's questions answered in their real
// boxes on the screen; once its progress window is up, each window of the program is clicked
// in turn and the order the window manager stacks them in is read from the window system,
// as the frame it gives the progress window at each stage is. A task whose result is a list
// leaves the keyboard with that list, and the list gives it back to the main window as it
// closes.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <functional>
#include <utility>
#include <memory>

#include "budget/archivos_presupuesto.h"
#include "budget/enlace_presupuesto.h"
#include "editor/dialogo_fecha.h"
#include "kernel/archivos.h"
#include "kernel/permisos.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "reporting/menus_informes.h"
#include "platform/ventanas.h"
#include "platform/zip.h"
#include "shell/datos_generales.h"
#include "shell/ventana_avance.h"
#include "shell/ventana_ayuda.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/pantalla/pantalla_x.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"
#include "tools/combinar.h"
#include "tools/desvincula.h"
#include "tools/menus_importar.h"
#include "tools/respaldo.h"
#include "tools/ventana_codigos.h"
#include "tools/ventana_respaldo.h"

namespace velmara::prueba {
namespace {

constexpr int kRegistros = 40;

// Passes the task's progress on to the progress window and watches it: at each stage its
// frame as the window manager keeps it, its caption and its heading; at the first step with
// the window on the screen, a click on each window of the program in turn, and the stacking
// after each click.
class Testigo final : public Progreso {
 public:
  Testigo(Progreso* real, VistaX& x) : real_(real), x_(x) {}
  void Mostrar(const QString& c, const QString& t) override {
    real_->Mostrar(c, t);
    Etapa();
  }
  void Preparar(double f) override {
    real_->Preparar(f);
    Etapa();
  }
  void Titulo(const QString& t) override {
    real_->Titulo(t);
    Etapa();
  }
  void Paso(double a) override {
    real_->Paso(a);
    QWidget* avance = EnPantalla();
    if (!avance) return;
    if (etapaNueva_) Medir(*avance);
    if (!clicado_) {
      clicado_ = true;
      Clicar(*avance);
    }
  }
  void Ocultar() override { real_->Ocultar(); }
  void Cerrar() override {
    real_->Cerrar();
    marco_ = QRect();  // the next task's window may stand elsewhere
  }
  bool Cancelado() override { return real_->Cancelado(); }

  QStringList fallos;
  int clics = 0;
  int etapas = 0;  // stages whose frame was read

 private:
  static QWidget* EnPantalla() {
    QWidget* v = VentanaAvance().Ventana();
    return v && v->windowHandle() && v->windowHandle()->isExposed() ? v : nullptr;
  }
  void Etapa() {
    etapaNueva_ = true;
    if (QWidget* avance = EnPantalla()) Medir(*avance);
  }
  // The frame the window manager gives the window now, once it has handled what the program
  // asked of it; the caption and the heading whole in the window.
  void Medir(const QWidget& avance) {
    etapaNueva_ = false;
    const QString titulo = VentanaAvance().Titulo();
    if (avance.width() < AnchoParaTitulo(avance))
      Fallo(QStringLiteral("el título \"") + avance.windowTitle() + QStringLiteral("\" no cabe en ") +
            QString::number(avance.width()) + QStringLiteral(" pixeles"));
    if (const QLabel* l = avance.findChild<QLabel*>(); l && (l->x() < 0 || l->x() + l->sizeHint().width() > avance.width()))
      Fallo(QStringLiteral("el encabezado \"") + titulo + QStringLiteral("\" no cabe"));
    if (!x_.Sincronizar()) {
      Fallo(QStringLiteral("el gestor de ventanas no responde"));
      return;
    }
    const QRect marco = x_.Marco(uint32_t(avance.winId()));
    ++etapas;
    if (marco_.isNull()) {
      marco_ = marco;
      tituloMarco_ = titulo;
    } else if (marco != marco_) {
      Fallo(QStringLiteral("de \"") + tituloMarco_ + QStringLiteral("\" a \"") + titulo + QStringLiteral("\" pasó de ") +
            Texto(marco_) + QStringLiteral(" a ") + Texto(marco));
      marco_ = marco;
      tituloMarco_ = titulo;
    }
  }
  static QString Texto(const QRect& r) {
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
  }
  void Fallo(const QString& f) {
    if (!fallos.contains(f)) fallos << f;
  }
  QString Nombres(const std::vector<uint32_t>& pila) {
    QStringList n;
    // Each with the window it is a transient of, as the window manager knows them.
    for (uint32_t w : pila) {
      n << u'"' + x_.Titulo(w) + u'"';
      if (const uint32_t d = x_.Dueno(w)) n.back() += QStringLiteral(" (de \"") + x_.Titulo(d) + QStringLiteral("\")");
      if (x_.Modal(w)) n.back() += QStringLiteral(" modal");
    }
    return n.join(QStringLiteral(", "));
  }
  void Comprobar(const QWidget& avance, const QString& tras) {
    const std::vector<uint32_t> pila = x_.Pila();
    if (pila.empty() || pila.back() != uint32_t(avance.winId()))
      Fallo(tras + QStringLiteral(": de abajo arriba ") + Nombres(pila));
  }
  void Clicar(const QWidget& avance) {
    if (!x_.Sincronizar()) Fallo(QStringLiteral("el gestor de ventanas no responde"));
    Comprobar(avance, QStringLiteral("al aparecer"));
    // The main window first and once more at the end, the others in between: what their
    // clicks left must hold too.
    std::vector<const QWidget*> ventanas = {VentanaPrincipal()};
    for (const QWidget* w : QApplication::topLevelWidgets())
      if (w != VentanaPrincipal() && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed())
        ventanas.push_back(w);
    ventanas.push_back(VentanaPrincipal());
    for (const QWidget* w : ventanas) {
      QPoint punto;
      if (!x_.PuntoALaVista(uint32_t(w->winId()), &punto)) {
        Fallo(QStringLiteral("sin un punto a la vista de \"") + w->windowTitle() + u'"');
        continue;
      }
      if (!x_.Clic(punto) || !x_.Sincronizar()) {
        Fallo(QStringLiteral("el clic en \"") + w->windowTitle() + QStringLiteral("\" no llegó"));
        continue;
      }
      ++clics;
      Comprobar(avance, QStringLiteral("tras un clic en \"") + w->windowTitle() + u'"');
    }
  }

  Progreso* real_;
  VistaX& x_;
  bool clicado_ = false;
  bool etapaNueva_ = false;
  QRect marco_;
  QString tituloMarco_;
};

// Answers the program's boxes once each is on the screen, as a user does: the answer given
// for a fragment of its text, the only button of a notice.
class Respuestas final : public QObject {
 public:
  std::vector<std::pair<QString, int>> esperadas;  // fragment, answer
  // A dialog the command opens on its way (not the one the test shows): true once answered.
  std::function<bool(QDialog*)> dialogo;
  QStringList inesperadas;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (auto* caja = qobject_cast<QMessageBox*>(o); caja && e->type() == QEvent::Show) {
      const QPointer<QMessageBox> c(caja);
      QMetaObject::invokeMethod(this, [this, c] { Responder(c); }, Qt::QueuedConnection);
    } else if (auto* d = qobject_cast<QDialog*>(o); d && e->type() == QEvent::Show && d->isModal() && dialogo) {
      const QPointer<QDialog> c(d);
      QMetaObject::invokeMethod(this, [this, c] {
        if (c && c->isVisible() && !dialogo(c)) inesperadas << c->windowTitle();
      }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(o, e);
  }

 private:
  void Responder(QMessageBox* caja) {
    if (!caja || !caja->isVisible()) return;
    int respuesta = 0;
    for (auto r = esperadas.begin(); r != esperadas.end(); ++r)
      if (caja->text().contains(r->first)) {
        respuesta = r->second;
        esperadas.erase(r);
        break;
      }
    const QList<QAbstractButton*> botones = caja->buttons();
    if (respuesta == 0 && botones.size() != 1) inesperadas << caja->text();
    for (QAbstractButton* b : botones)
      if (botones.size() == 1 || b->property("respuesta").toInt() == respuesta) {
        b->click();
        return;
      }
    caja->reject();
  }
};

class PilaAvance : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    ASSERT_TRUE(x_.Valida());
    ASSERT_TRUE(x_.HayGestor());
    InstalarVentanaAvance();
    InstalarServiciosVentanas();
    GuionUsuario::Desactivar();
    qApp->installEventFilter(&respuestas_);
    real_ = VistaAvanceRegistrada();
    testigo_ = std::make_unique<Testigo>(real_, x_);
    RegistrarVistaAvance(testigo_.get());
    Permisos().NivelAcceso = 0;
    const TablaRutasAlmacen& r = RutasAlmacen();
    std::string isu, salidas;
    for (int i = 1; i <= kRegistros; ++i) isu += NuevoInsumo("A" + std::to_string(i), "MAT", "10", "100");
    ASSERT_TRUE(EscribirBytes(r.RutaInsumos, isu));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
    for (int i = 1; i <= kRegistros; ++i)
      salidas += NuevoDocumento(std::to_string(i), "20240105", {{"A1", "1", "10", "C1", ""}});
    ASSERT_TRUE(EscribirBytes(r.RutaSalidas, salidas));
    CargarIndicesAlmacen(false);

    principal_.setWindowTitle(QStringLiteral("VELMARA"));
    principal_.resize(900, 640);
    principal_.move(20, 20);
    FijarVentanaPrincipal(&principal_);
    principal_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal_));
  }
  void TearDown() override {
    CerrarVentanaAyuda();
    qApp->removeEventFilter(&respuestas_);
    GuionUsuario::Activar();
    RegistrarVistaAvance(real_);
    FijarVentanaPrincipal(nullptr);
    AlmacenPrueba::TearDown();
  }

  // The task's dialog (none: the task starts from the main window) shown modally over the
  // main window, as its menu entry shows it, with the help open beside it (F1); then its
  // command, the questions that start the task answered as given, while its progress window
  // is watched and the program's windows clicked.
  void Correr(QDialog* d, std::vector<std::pair<QString, int>> respuestas, const std::function<void()>& orden) {
    respuestas_.esperadas = std::move(respuestas);
    if (d) {
      CentrarFormulario(d);
      d->setWindowModality(Qt::ApplicationModal);
      d->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    }
    const QString pagina = Raiz() + QStringLiteral("ayuda.html");
    ASSERT_TRUE(EscribirBytes(pagina, "<html><body><h1>Ayuda</h1><p>Una página.</p></body></html>"));
    ASSERT_TRUE(AbrirVentanaAyuda(pagina, QString()));
    ASSERT_NE(VentanaAyudaAbierta(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(VentanaAyudaAbierta()));
    ASSERT_TRUE(x_.Sincronizar());
    orden();
    EXPECT_GT(testigo_->clics, 0) << "the progress window never showed";
    EXPECT_GT(testigo_->etapas, 0);
    EXPECT_EQ(testigo_->fallos.join(u'\n').toStdString(), "");
    EXPECT_FALSE(VentanaAvance().Visible());
    EXPECT_TRUE(respuestas_.esperadas.empty()) << "a question was not asked";
    EXPECT_EQ(respuestas_.inesperadas.join(u'\n').toStdString(), "");
    if (d) d->hide();
  }

  // A backup of a store of its own in the data folder: its base without extension.
  QString Copia(const QString& nombre) {
    const QString carpeta = Datos() + QStringLiteral("copia/");
    EXPECT_TRUE(QDir().mkpath(carpeta));
    std::string isu;
    for (int i = 1; i <= kRegistros; ++i) isu += NuevoInsumo("R" + std::to_string(i), "MAT", "", "");
    EXPECT_TRUE(EscribirBytes(carpeta + nombre + QStringLiteral(".ISU"), isu));
    EXPECT_TRUE(EscribirBytes(carpeta + nombre + QStringLiteral(".CAO"), "VELMARA 1.83\r\n"));
    EXPECT_EQ(ComprimirArchivos(carpeta + QStringLiteral("COPIA.ZIP"),
                                {carpeta + nombre + QStringLiteral(".ISU"), carpeta + nombre + QStringLiteral(".CAO")},
                                carpeta),
              ZipCorrecto);
    QFile::remove(carpeta + nombre + QStringLiteral(".ISU"));
    QFile::remove(carpeta + nombre + QStringLiteral(".CAO"));
    return carpeta + QStringLiteral("COPIA");
  }

  VistaX x_;
  Respuestas respuestas_;
  QMainWindow principal_;
  Progreso* real_ = nullptr;
  std::unique_ptr<Testigo> testigo_;
};

TEST_F(PilaAvance, CopiaDeSeguridad) {
  const QString copias = Datos() + QStringLiteral("copias/");
  ASSERT_TRUE(QDir().mkpath(copias));
  Respaldo().AlmacenRespaldo = base_;
  Respaldo().CarpetaRespaldo = copias;
  VentanaRespaldo d(ModoVentanaRespaldo::Backup, &principal_);
  Correr(&d, {{QStringLiteral("Desea crear la Copia de Seguridad?"), RespAceptar}}, [&] { EXPECT_TRUE(d.Iniciar()); });
  EXPECT_EQ(QDir(copias).entryList({QStringLiteral("*.ZIP")}, QDir::Files).size(), 1);
}

TEST_F(PilaAvance, Restaurar) {
  const QString destino = Datos() + QStringLiteral("restaurado/");
  ASSERT_TRUE(QDir().mkpath(destino));
  Respaldo().AlmacenRespaldo = Copia(QStringLiteral("RESP"));
  Respaldo().CarpetaRespaldo = destino;
  VentanaRespaldo d(ModoVentanaRespaldo::Restaurar, &principal_);
  Correr(&d, {{QStringLiteral("Desea realizar la Restauración?"), RespAceptar}}, [&] { EXPECT_TRUE(d.Iniciar()); });
  EXPECT_TRUE(ExisteArchivo(destino + QStringLiteral("RESP.ISU")));
}

TEST_F(PilaAvance, Combinar) {
  Combinar d(&principal_);
  d.FijarTexto(Copia(QStringLiteral("RESP")));
  d.Casilla(1)->setChecked(true);
  Correr(&d, {{QStringLiteral("Desea realizar la Combinación?"), RespSi}}, [&] { EXPECT_TRUE(d.Iniciar()); });
  EXPECT_EQ(ContarRegistros(RutasAlmacen().RutaInsumos, RegInsumo::Largo), 2 * kRegistros);
}

TEST_F(PilaAvance, RefrescarPresupuesto) {
  ASSERT_TRUE(QDir().mkpath(Datos() + QStringLiteral("ppto")));
  const QString ppto = Datos() + QStringLiteral("ppto/OBRA");
  ASSERT_TRUE(PresupuestoPrueba::Grande(ppto, kRegistros).Escribir());
  RegistrarEnlacePresupuesto();
  CabeceraAlmacen().PresupuestoAsociado = ppto;
  AsignarArchivosPresupuesto(ppto);
  {
    VentanaGeneral d(&principal_);
    Correr(&d, {{QStringLiteral("Está seguro de realizar la importación del presupuesto"), RespAceptar}},
           [&] { d.ClickActualizar(); });
  }
  QuitarEnlacePresupuesto();
}

TEST_F(PilaAvance, ReemplazarCodigo) {
  frmCodigos d(&principal_);
  d.Codigo(0)->setText(QStringLiteral("A1"));
  d.Codigo(1)->setText(QStringLiteral("A2"));
  Correr(&d, {{QStringLiteral("Desea realizar el cambio?"), RespSi}}, [&] { EXPECT_TRUE(d.ClickReemplazar()); });
}

TEST_F(PilaAvance, EliminarCodigo) {
  frmCodigos d(&principal_);
  d.Codigo(0)->setText(QStringLiteral("A1"));
  Correr(&d, {{QStringLiteral("Desea realizar el cambio?"), RespSi}}, [&] { EXPECT_TRUE(d.ClickEliminar()); });
}

// From the main window, on a store linked to a budget: the refresh of the budget's stages,
// then the rebuild's own, on one window in one place.
TEST_F(PilaAvance, Reconstruir) {
  ASSERT_TRUE(QDir().mkpath(Datos() + QStringLiteral("ppto")));
  const QString ppto = Datos() + QStringLiteral("ppto/OBRA");
  ASSERT_TRUE(PresupuestoPrueba::Grande(ppto, kRegistros).Escribir());
  CabeceraAlmacen().PresupuestoAsociado = ppto;
  AsignarArchivosPresupuesto(ppto);
  RegistrarEnlacePresupuesto();
  respuestas_.dialogo = [](QDialog* d) {
    auto* fecha = dynamic_cast<fechaDlg*>(d);
    if (fecha) fecha->ClickAceptar();
    return fecha != nullptr;
  };
  Correr(nullptr, {{QStringLiteral("Desea reconstruir el almacén AHORA?"), RespSi}}, [] { ClickReconstruir(); });
  QuitarEnlacePresupuesto();
}

// The list a task opened has the keyboard once its progress window has gone, as the window
// manager and the server see it: Esc closes it, and the main window then takes its keys
// (Ctrl+G) without a click.
void TecladoTrasLista(VistaX& x, QMainWindow& principal, QPointer<Verifica> lista) {
  int teclas = 0;
  QAction grabar(&principal);
  grabar.setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
  principal.addAction(&grabar);
  QObject::connect(&grabar, &QAction::triggered, [&] { ++teclas; });
  const uint32_t w = uint32_t(lista->winId());
  EXPECT_TRUE(QTest::qWaitFor([&] { return x.Sincronizar() && x.Activa() == w && x.Foco() == w; }, 5000))
      << "the list is not the active window: " << qPrintable(x.Titulo(x.Activa()));
  ASSERT_TRUE(x.Teclear(QStringLiteral("Escape")));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !lista || !lista->isVisible(); }, 5000)) << "Esc did not close the list";
  if (lista && lista->isVisible()) lista->close();
  const uint32_t p = uint32_t(principal.winId());
  EXPECT_TRUE(QTest::qWaitFor([&] { return x.Sincronizar() && x.Activa() == p && x.Foco() == p; }, 5000));
  ASSERT_TRUE(x.Teclear(QStringLiteral("ctrl+g")));
  EXPECT_TRUE(QTest::qWaitFor([&] { return teclas > 0; }, 5000)) << "the main window took no key";
  principal.removeAction(&grabar);
}

// As a window of what a task found first reaches the screen: the progress window up, the top
// of the stack.
class Estreno : public QObject {
 public:
  Estreno(VistaX& x, QString titulo) : x_(x), titulo_(std::move(titulo)) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = qobject_cast<QWindow*>(o);
    if (w && e->type() == QEvent::Expose && !visto && w->isExposed() && w->title() == titulo_) {
      visto = true;
      const QWidget* avance = VentanaAvance().Ventana();
      arriba = avance && avance->isVisible() && x_.Sincronizar() && !x_.Pila().empty() &&
               x_.Pila().back() == uint32_t(avance->winId());
    }
    return QObject::eventFilter(o, e);
  }
  bool visto = false, arriba = false;

 private:
  VistaX& x_;
  QString titulo_;
};

// "Elementos Desvinculados", from the main window: the progress window stays up from the sort
// until "Elementos sin Vínculo" is on the screen, above it as it appears; then the list has
// the keyboard, and gives it back to the main window as Esc closes it.
TEST_F(PilaAvance, ElementosDesvinculados) {
  ASSERT_TRUE(QDir().mkpath(Datos() + QStringLiteral("ppto")));
  const QString ppto = Datos() + QStringLiteral("ppto/OBRA");
  ASSERT_TRUE(PresupuestoPrueba::Pequeno(ppto).Escribir());
  CabeceraAlmacen().PresupuestoAsociado = ppto;
  Estreno estreno(x_, QStringLiteral("Elementos sin Vínculo"));
  qApp->installEventFilter(&estreno);
  Verifica* v = nullptr;
  Correr(nullptr, {}, [&] { v = ClickDesvinculados(); });
  qApp->removeEventFilter(&estreno);
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(estreno.visto);
  EXPECT_TRUE(estreno.arriba) << "the list reached the screen without the progress window above it";
  TecladoTrasLista(x_, principal_, v);
}

// "Verificar el Almacén" likewise, up to its list of what it found and its keyboard.
TEST_F(PilaAvance, VerificarAlmacen) {
  AgregarRegistro(RutasAlmacen().RutaSalidas, RegDocumento::Largo,
                  NuevoDocumento("X", "20240105", {{"ZZ", "1", "10", "C1", ""}}));
  Estreno estreno(x_, QStringLiteral("Verificación de Integridad del Proyecto"));
  qApp->installEventFilter(&estreno);
  Verifica* v = nullptr;
  Correr(nullptr, {{QStringLiteral("Desea reconstruir el informe de verificación AHORA?"), RespSi}},
         [&] { v = ClickVerificar(); });
  qApp->removeEventFilter(&estreno);
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(estreno.visto);
  EXPECT_TRUE(estreno.arriba) << "the list reached the screen without the progress window above it";
  TecladoTrasLista(x_, principal_, v);
}

}  // namespace
}  // namespace velmara::prueba
