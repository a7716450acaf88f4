// The long tasks of the tools with the real boxes, dialogs and progress window, answered as
// a user answers them: once the question that starts a task is answered it is no longer
// on the screen, the window beneath has painted itself again over it, and the progress
// window is up and advances while the task runs. The progress window is a transient of the
// window the task speaks for, it keeps one size from the task's first stage to its last with
// its caption and its heading whole, and the user's input is held back for as long as it is up.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <functional>
#include <map>
#include <set>

#include "budget/archivos_presupuesto.h"
#include "budget/cronograma.h"
#include "budget/enlace_presupuesto.h"
#include "budget/ventanas_comparativos.h"
#include "editor/dialogo_fecha.h"
#include "editor/fechas_cronograma.h"
#include "kernel/archivos.h"
#include "kernel/bloqueos.h"
#include "kernel/permisos.h"
#include "platform/entorno_ventanas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "platform/zip.h"
#include "reporting/menus_informes.h"
#include "shell/ciclo_almacen.h"
#include "shell/menus_logica.h"
#include "shell/ventana_avance.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"
#include "tools/codigos_documentos.h"
#include "tools/combinar.h"
#include "tools/desvincula.h"
#include "tools/importar_zelto.h"
#include "tools/menus_importar.h"
#include "tools/respaldo.h"
#include "tools/restaurar.h"
#include "tools/ventana_codigos.h"
#include "tools/ventana_convertir.h"
#include "tools/ventana_importar.h"
#include "tools/verifica.h"

namespace velmara::prueba {
namespace {

constexpr int kRegistros = 300;  // enough for the bar to move through every percent

// One answer of the user: the window it is for (false: not this one, a failure).
using Respuesta = std::function<bool(QWidget*)>;

Respuesta Boton(QMessageBox::StandardButton boton, const QString& fragmento) {
  return [=](QWidget* w) {
    auto* caja = qobject_cast<QMessageBox*>(w);
    if (!caja || !caja->text().contains(fragmento) || !caja->button(boton)) return false;
    caja->button(boton)->click();
    return true;
  };
}

Respuesta Archivo(const QString& ruta) {
  return [=](QWidget* w) {
    auto* d = qobject_cast<QFileDialog*>(w);
    if (!d) return false;
    d->selectFile(ruta);
    static_cast<QDialog*>(d)->accept();  // as the dialog's own button does
    return true;
  };
}

template <typename Dialogo>
Respuesta Aceptar() {
  return [](QWidget* w) {
    auto* d = dynamic_cast<Dialogo*>(w);
    if (!d) return false;
    d->ClickAceptar();
    return true;
  };
}

// Watches the screen while a task runs: each step of the progress passes through here to
// the real progress window, and is checked against what the screen shows then.
class Testigo : public Progreso {
 public:
  Testigo(Progreso* real, QWidget* principal) : real_(real), principal_(principal) {}
  void Mostrar(const QString& c, const QString& t) override {
    // What the task has done before its window first shows, as the test sees it then.
    if (!mostrada && alMostrar) alMostrar();
    mostrada = true;
    real_->Mostrar(c, t);
    titulo = t;
    Vigilar();
    // On the screen with its heading before the task goes on.
    QWidget* v = VentanaAvance().Ventana();
    if (!v || !v->windowHandle() || !v->windowHandle()->isExposed() || VentanaAvance().Titulo() != t)
      Fallo(QStringLiteral("la ventana de avance no está en pantalla con su título"));
    Medir();
  }
  void Preparar(double f) override {
    real_->Preparar(f);
    Medir();
  }
  void Titulo(const QString& t) override {
    real_->Titulo(t);
    titulo = t;
    Medir();
  }
  // At each stage the caption and the heading whole, in the size the window had at the first
  // (where the window stands on a real screen: tests/pantalla).
  void Medir() {
    const QWidget* v = VentanaAvance().Ventana();
    if (!v || !v->isVisible()) return;
    if (v->width() < AnchoParaTitulo(*v)) Fallo(QStringLiteral("el título no cabe: ") + v->windowTitle());
    if (const QLabel* l = v->findChild<QLabel*>(); l && l->x() + l->sizeHint().width() > v->width())
      Fallo(QStringLiteral("el encabezado no cabe: ") + l->text());
    if (tamano.isEmpty()) tamano = v->size();
    else if (v->size() != tamano) Fallo(QStringLiteral("la ventana cambió de tamaño en: ") + titulo);
  }
  void Paso(double a) override {
    real_->Paso(a);
    if (alPaso) alPaso(a);
    ++pasos;
    valores.insert(a);
    porTitulo[titulo].insert(a);
    Vigilar();
    if (!VentanaAvance().Visible()) Fallo(QStringLiteral("sin la ventana de avance"));
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && qobject_cast<QDialog*>(w) && !abiertos.contains(w))
        Fallo(QStringLiteral("a la vista: ") + w->windowTitle());
    if (pinturas <= pinturasAlResponder) Fallo(QStringLiteral("la ventana principal no se volvió a pintar"));
  }
  void Fallo(const QString& f) {
    if (!fallos.contains(f)) fallos << f;
  }
  // While the window is up: in front of a window of the program, the user's input held back.
  void Vigilar() {
    if (!EntradaBloqueadaPorAvance()) Fallo(QStringLiteral("la entrada del usuario no está retenida en: ") + titulo);
    QWidget* v = VentanaAvance().Ventana();
    if (v && v->isVisible() && (!v->windowHandle() || !v->windowHandle()->transientParent()))
      Fallo(QStringLiteral("la ventana de avance no es transitoria de ninguna ventana"));
  }
  void Ocultar() override { real_->Ocultar(); }
  void Cerrar() override {
    real_->Cerrar();
    tamano = QSize();
    ++cierres;
  }
  bool Cancelado() override { return real_->Cancelado(); }

  int pasos = 0;
  int cierres = 0;
  QSize tamano;  // the window's since it was set up
  std::set<double> valores;
  QString titulo;
  std::map<QString, std::set<double>> porTitulo;  // the bar's positions under each heading
  QStringList fallos;
  QList<QWidget*> abiertos;  // the task's own dialog, which stays open while it runs
  int pinturas = 0;
  int pinturasAlResponder = 0;
  std::function<void()> alMostrar;  // run as the window first shows
  std::function<void(double)> alPaso;  // run at each step
  bool mostrada = false;

 private:
  Progreso* real_;
  QWidget* principal_;
};

class AvanceTareas : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    InstalarServiciosVentanas();
    InstalarVentanaAvance();
    real_ = VistaAvanceRegistrada();
    GuionUsuario::Desactivar();
    principal_.setWindowTitle(QStringLiteral("VELMARA"));
    principal_.resize(900, 600);
    principal_.show();
    principal_.installEventFilter(&contador_);
    FijarVentanaPrincipal(&principal_);
    QApplication::processEvents();
    testigo_ = std::make_unique<Testigo>(real_, &principal_);
    contador_.testigo = testigo_.get();
    RegistrarVistaAvance(testigo_.get());

    const TablaRutasAlmacen& r = RutasAlmacen();
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "MAT", "100000", "100000"));
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("B1", "MAT", "", ""));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
    std::string salidas;
    for (int i = 1; i <= kRegistros; ++i)
      salidas += NuevoDocumento(std::to_string(i), "20240105", {{"A1", "1", "10", "C1", ""}});
    ASSERT_TRUE(EscribirBytes(r.RutaSalidas, salidas));
    CargarIndicesAlmacen(false);
    Permisos().NivelAcceso = 0;
    vigia_.setInterval(5);
    QObject::connect(&vigia_, &QTimer::timeout, [this] { Responder(); });
  }
  void TearDown() override {
    vigia_.stop();
    RegistrarVistaAvance(real_);
    GuionUsuario::Activar();
    FijarVentanaPrincipal(nullptr);
    AlmacenPrueba::TearDown();
  }

  // Runs the task with these answers, then checks what was seen while it ran: at least
  // `valores` different positions of the bar, its end among them.
  void Correr(std::deque<Respuesta> respuestas, const std::function<void()>& tarea, size_t valores = 10) {
    respuestas_ = std::move(respuestas);
    sinRespuesta_.clear();
    vigia_.start();
    tarea();
    vigia_.stop();
    EXPECT_TRUE(respuestas_.empty()) << respuestas_.size() << " answers left";
    EXPECT_EQ(sinRespuesta_.join(u'\n').toStdString(), "");
    EXPECT_GT(testigo_->pasos, 0) << "no progress";
    EXPECT_TRUE(testigo_->valores.count(100)) << "the bar never reached its end";
    EXPECT_GE(testigo_->valores.size(), valores) << "the bar did not advance";
    EXPECT_EQ(testigo_->fallos.join(u'\n').toStdString(), "");
    EXPECT_FALSE(VentanaAvance().Visible());
  }

  // A store of the current version in its own folder of the data folder, holding nothing
  // but insumos its own: its base.
  QString OtroAlmacen(const QString& carpeta, const QString& nombre) {
    EXPECT_TRUE(QDir().mkpath(Datos() + carpeta));
    const QString base = Datos() + carpeta + u'/' + nombre;
    EXPECT_TRUE(EscribirBytes(base + QStringLiteral(".CAO"), "VELMARA 1.83\r\n"));
    std::string isu;
    for (int i = 1; i <= kRegistros; ++i) isu += NuevoInsumo(nombre.toStdString() + std::to_string(i), "MAT", "", "");
    EXPECT_TRUE(EscribirBytes(base + QStringLiteral(".ISU"), isu));
    return base;
  }

  // "Reemplazar Códigos" over the exits of A1: replaced by `nuevo`, or deleted (empty).
  void CambiarCodigo(const QString& nuevo) {
    frmCodigos d(&principal_);
    d.show();
    testigo_->abiertos << &d;
    d.Codigo(0)->setText(QStringLiteral("A1"));
    d.Codigo(1)->setText(nuevo);
    const QString fin = nuevo.isEmpty() ? QStringLiteral("Se terminó de eliminar los códigos")
                                        : QStringLiteral("Se terminó de reemplazar los códigos");
    Correr({Boton(QMessageBox::Yes, QStringLiteral("Desea realizar el cambio?")), Boton(QMessageBox::Ok, fin)},
           [&] { EXPECT_TRUE(nuevo.isEmpty() ? d.ClickEliminar() : d.ClickReemplazar()); });
    EXPECT_EQ(Registro(RutasAlmacen().RutaSalidas, RegDocumento::Largo, kRegistros).substr(799, 2),
              nuevo.isEmpty() ? "  " : "B1");
    // Writing the documents changed takes the longest: the bar moves then too.
    EXPECT_GE(testigo_->porTitulo[QStringLiteral("Grabando los documentos...")].size(), 10u);
  }

  // The modal window in front, as soon as it is up, gets the next answer.
  void Responder() {
    QWidget* m = QApplication::activeModalWidget();
    if (!m || !m->isVisible() || testigo_->abiertos.contains(m)) return;
    const QString que = m->windowTitle() + u'|' +
                        (qobject_cast<QMessageBox*>(m) ? qobject_cast<QMessageBox*>(m)->text() : QString());
    if (respuestas_.empty() || !respuestas_.front()(m)) {
      sinRespuesta_ << que;
      if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
      return;
    }
    respuestas_.pop_front();
    testigo_->pinturasAlResponder = testigo_->pinturas;
  }

  // Counts the paintings of the main window.
  struct Contador : QObject {
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Paint && testigo) ++testigo->pinturas;
      return QObject::eventFilter(o, e);
    }
    Testigo* testigo = nullptr;
  };

  QWidget principal_;
  Contador contador_;
  Progreso* real_ = nullptr;
  std::unique_ptr<Testigo> testigo_;
  QTimer vigia_;
  std::deque<Respuesta> respuestas_;
  QStringList sinRespuesta_;
};

TEST_F(AvanceTareas, ReemplazarCodigo) { CambiarCodigo(QStringLiteral("B1")); }
TEST_F(AvanceTareas, EliminarCodigo) { CambiarCodigo(QString()); }

TEST_F(AvanceTareas, ImportarTexto) {
  std::string texto;
  for (int i = 1; i <= kRegistros; ++i) texto += "T" + std::to_string(i) + "\tINSUMO DE TEXTO\r\n";
  const QString archivo = Datos() + QStringLiteral("INSUMOS.TXT");
  ASSERT_TRUE(EscribirBytes(archivo, texto));
  Correr({Aceptar<ImpoModo>(), Archivo(archivo), Aceptar<Importar>(),
          Boton(QMessageBox::Ok, QStringLiteral("Se importaron exitosamente 300 Insumos"))},
         [] { EXPECT_EQ(ClickImportarTexto(1), kRegistros); });
}

TEST_F(AvanceTareas, ImportarDeOtroAlmacen) {
  const QString otra = OtroAlmacen(QStringLiteral("otra"), QStringLiteral("OTRA"));
  Correr({Archivo(otra + QStringLiteral(".CAO")), Aceptar<ImpoModo>(),
          Boton(QMessageBox::Ok, QStringLiteral("Está seguro de importar los Insumos")),
          Boton(QMessageBox::Ok, QStringLiteral("La importación se realizó exitosamente"))},
         [] { ClickImportarVelmara(1); });
  EXPECT_EQ(ContarRegistros(RutasAlmacen().RutaInsumos, RegInsumo::Largo), 2 + kRegistros);
}

TEST_F(AvanceTareas, Combinar) {
  OtroAlmacen(QStringLiteral("copia"), QStringLiteral("RESP"));
  const QString carpeta = Datos() + QStringLiteral("copia/");
  ASSERT_EQ(ComprimirArchivos(carpeta + QStringLiteral("COPIA.ZIP"),
                              {carpeta + QStringLiteral("RESP.ISU"), carpeta + QStringLiteral("RESP.CAO")}, carpeta),
            ZipCorrecto);
  QFile::remove(carpeta + QStringLiteral("RESP.ISU"));
  QFile::remove(carpeta + QStringLiteral("RESP.CAO"));
  Combinar d(&principal_);
  d.show();
  testigo_->abiertos << &d;
  d.FijarTexto(carpeta + QStringLiteral("COPIA"));
  d.Casilla(1)->setChecked(true);
  Correr({Boton(QMessageBox::Yes, QStringLiteral("Desea realizar la Combinación?")),
          Boton(QMessageBox::Ok, QStringLiteral("Se han combiando los datos"))},
         [&] { EXPECT_TRUE(d.Iniciar()); });
  EXPECT_EQ(ContarRegistros(RutasAlmacen().RutaInsumos, RegInsumo::Largo), 2 + kRegistros);
  // Reading the backup's and the store's files and indexing the store's codes move the bar
  // under the kind's heading before its first record is combined.
  EXPECT_GE(testigo_->porTitulo[QStringLiteral("Combinando Insumos ...")].size(), 10u);
  EXPECT_GE(testigo_->porTitulo[QStringLiteral("Grabando el almacén...")].size(), 10u);
}

// Whether the progress window was up when a window of what a task found first showed and
// first painted itself (on the screen).
struct Estreno : QObject {
  bool eventFilter(QObject* o, QEvent* e) override {
    if (qobject_cast<Verifica*>(o) && (e->type() == QEvent::Show || e->type() == QEvent::Paint)) {
      bool& visto = e->type() == QEvent::Show ? mostrada : pintada;
      if (!visto) (e->type() == QEvent::Show ? avanceAlMostrar : avanceAlPintar) = VentanaAvance().Visible();
      visto = true;
    }
    return QObject::eventFilter(o, e);
  }
  bool mostrada = false, pintada = false;
  bool avanceAlMostrar = false, avanceAlPintar = false;
};

// The verification's list: the progress window stays up until it is on the screen.
TEST_F(AvanceTareas, Verificar) {
  // An exit of an insumo the store does not have: one finding, and its window.
  AgregarRegistro(RutasAlmacen().RutaSalidas, RegDocumento::Largo,
                  NuevoDocumento("X", "20240105", {{"ZZ", "1", "10", "C1", ""}}));
  Estreno estreno;
  qApp->installEventFilter(&estreno);
  Verifica* v = nullptr;
  Correr({Boton(QMessageBox::Yes, QStringLiteral("Desea reconstruir el informe de verificación AHORA?"))},
         [&] { v = ClickVerificar(); });
  qApp->removeEventFilter(&estreno);
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(estreno.pintada);
  EXPECT_TRUE(estreno.avanceAlMostrar && estreno.avanceAlPintar);
  v->close();
}

// "Elementos Desvinculados" on a store of hundreds of unlinked insumos: one progress window
// from the sort until "Elementos sin Vínculo" is on the screen, the bar moving while the
// elements are read, listed and their columns fitted.
TEST_F(AvanceTareas, ElementosDesvinculados) {
  ASSERT_TRUE(QDir().mkpath(Datos() + QStringLiteral("ppto")));
  const QString ppto = Datos() + QStringLiteral("ppto/OBRA");
  ASSERT_TRUE(PresupuestoPrueba::Pequeno(ppto).Escribir());
  CabeceraAlmacen().PresupuestoAsociado = ppto;
  std::string isu;
  for (int i = 1; i <= kRegistros; ++i) isu += NuevoInsumo("U" + std::to_string(i), "MAT", "", "");
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaInsumos, isu));
  CargarIndicesAlmacen(false);
  Estreno estreno;
  qApp->installEventFilter(&estreno);
  // The steps made once every element is in the list's grid, short of the bar's end: the
  // columns are fitted to their widest text then, every cell measured.
  int conListaCompleta = 0;
  testigo_->alPaso = [&](double a) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* x = qobject_cast<Verifica*>(w);
          x && a < 100 && x->Grilla().Rows() == kRegistros + 2 && !x->Grilla().TextMatrix(kRegistros + 1, 0).isEmpty())
        ++conListaCompleta;
  };
  Verifica* v = nullptr;
  Correr({}, [&] { v = ClickDesvinculados(); });
  qApp->removeEventFilter(&estreno);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->Grilla().Rows(), kRegistros + 2);  // the headings, the insumos and the centre
  EXPECT_GE(conListaCompleta, 10) << "the bar stood still while the columns were fitted";
  EXPECT_TRUE(estreno.pintada);
  EXPECT_TRUE(estreno.avanceAlMostrar && estreno.avanceAlPintar);
  EXPECT_GE(testigo_->porTitulo[QStringLiteral("Generando Informe...")].size(), 10u);
  EXPECT_EQ(testigo_->cierres, 1) << "more than one progress window";
  v->close();
}

TEST_F(AvanceTareas, Convertir) {
  // A store of version 1.61 whose employees move a field on the way to the current one.
  std::string t = "VELMARA 1.61\r\nOBRA ANTIGUA\r\n";
  for (int i = 3; i <= 60; ++i) t += "\r\n";
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaPrincipal, t));
  std::string emp;
  for (int i = 1; i <= kRegistros; ++i) emp += NuevoEmpleado("E" + std::to_string(i));
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaEmpleados, emp));
  CicloAlmacen().VersionActual = QStringLiteral("VELMARA 1.83");
  CicloAlmacen().VersionAlmacen = QStringLiteral("VELMARA 1.61");
  Correr({[](QWidget* w) {
            auto* c = dynamic_cast<velmara::Convertir*>(w);
            if (!c) return false;
            c->Command1()->click();  // a copy of the old files first, then the conversion
            return true;
          },
          Boton(QMessageBox::Ok, QStringLiteral("Se grabó una copia del archivo anterior"))},
         [] { EXPECT_TRUE(ConvertirAlmacenAbierto(QStringLiteral("VELMARA 1.61"))); });
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaPrincipal).rfind("VELMARA 1.83\r\n", 0), 0u);
}

TEST_F(AvanceTareas, ImportarPresupuesto) {
  ASSERT_TRUE(QDir().mkpath(Datos() + QStringLiteral("ppto")));
  const QString base = Datos() + QStringLiteral("ppto/OBRA");
  ASSERT_TRUE(PresupuestoPrueba::Grande(base, kRegistros).Escribir());
  Correr({Archivo(base + QStringLiteral(".ZLT")), Aceptar<ImpoModo>(),
          Boton(QMessageBox::Ok, QStringLiteral("Está seguro de importar el Presupuesto")),
          Boton(QMessageBox::Ok, QStringLiteral("La importación se realizó exitosamente")),
          Boton(QMessageBox::No, QStringLiteral("Desea vincular este Almacén con el Presupuesto"))},
         [] { ClickImportarPresupuesto(); });
  EXPECT_GT(ContarRegistros(RutasAlmacen().RutaCentros, RegCentro::Largo), kRegistros);
  // Stage by stage the bar moves: the refresh of the budget (its own stages on this
  // window), the resources, the items.
  for (const char* titulo : {" Calculando Items", "Importando Recursos Básicos...", "Importando Items y Capítulos..."})
    EXPECT_GE(testigo_->porTitulo[QString::fromUtf8(titulo)].size(), 10u) << titulo;
}

// "Desea recalcular el presupuesto?" answered Sí before a comparison: the budget is costed
// again under the progress window.
TEST_F(AvanceTareas, RecalcularPresupuesto) {
  ASSERT_TRUE(QDir().mkpath(Datos() + QStringLiteral("ppto")));
  const QString base = Datos() + QStringLiteral("ppto/OBRA");
  ASSERT_TRUE(PresupuestoPrueba::Grande(base, kRegistros).Escribir());
  CabeceraAlmacen().PresupuestoAsociado = base;
  AsignarArchivosPresupuesto(base);
  RegistrarEnlacePresupuesto();
  Almacen().AlmacenModificado = 0;
  std::deque<Respuesta> respuestas;
  if (LeerCronogramaPresupuesto()) respuestas.push_back(Aceptar<FechasCrono>());
  respuestas.push_back(Boton(QMessageBox::Yes, QStringLiteral("Desea recalcular el presupuesto?")));
  Correr(std::move(respuestas), [] { ClickComparativoItems(); });
  if (QWidget* w = VentanaItemVsCenAbierta()) w->close();
  QuitarEnlacePresupuesto();
  // The listings, made side by side, move the bar while they are made, not only at their end.
  std::set<double> enListados;
  for (const auto& [titulo, valores] : testigo_->porTitulo)
    if (titulo.startsWith(QStringLiteral(" Listado"))) enListados.insert(valores.begin(), valores.end());
  EXPECT_GE(enListados.size(), 5u);
}

// A backup and the restore of one: the archive written, then read, under the progress window.
TEST_F(AvanceTareas, CopiaDeSeguridad) {
  const QString copias = Datos() + QStringLiteral("copias/");
  ASSERT_TRUE(QDir().mkpath(copias));
  Correr({Boton(QMessageBox::Ok, QStringLiteral("Desea crear la Copia de Seguridad?")),
          Boton(QMessageBox::Ok, QStringLiteral("Se ha creado una copia de seguridad"))},
         [&] { EXPECT_TRUE(IniciarCopiaSeguridad(base_, copias)); }, 2);
  EXPECT_EQ(QDir(copias).entryList({QStringLiteral("*.ZIP")}, QDir::Files).size(), 1);
}

TEST_F(AvanceTareas, Restaurar) {
  OtroAlmacen(QStringLiteral("copia"), QStringLiteral("RESP"));
  const QString carpeta = Datos() + QStringLiteral("copia/");
  ASSERT_EQ(ComprimirArchivos(carpeta + QStringLiteral("COPIA.ZIP"),
                              {carpeta + QStringLiteral("RESP.ISU"), carpeta + QStringLiteral("RESP.CAO")}, carpeta),
            ZipCorrecto);
  const QString destino = Datos() + QStringLiteral("restaurado");
  ASSERT_TRUE(QDir().mkpath(destino));
  Correr({Boton(QMessageBox::Ok, QStringLiteral("Desea realizar la Restauración?")),
          Boton(QMessageBox::Ok, QStringLiteral("Se ha restaurado la copia de seguridad"))},
         [&] { EXPECT_TRUE(RestaurarCopiaSeguridad(carpeta + QStringLiteral("COPIA"), destino)); }, 2);
  EXPECT_TRUE(ExisteArchivo(destino + QStringLiteral("/RESP.ISU")));
}

// The rebuild from its command on a store linked to a budget: its window is up from the
// answer on, before the linked budget is refreshed (nothing of the refresh written yet),
// and its bar moves while the insumos are reset.
TEST_F(AvanceTareas, Reconstruir) {
  std::string isu = LeerBytes(RutasAlmacen().RutaInsumos);
  for (int i = 1; i <= kRegistros; ++i) isu += NuevoInsumo("R" + std::to_string(i), "MAT", "10", "100");
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaInsumos, isu));
  CargarIndicesAlmacen(false);
  ASSERT_TRUE(QDir().mkpath(Datos() + QStringLiteral("ppto")));
  const QString base = Datos() + QStringLiteral("ppto/OBRA");
  ASSERT_TRUE(PresupuestoPrueba::Grande(base, kRegistros).Escribir());
  ASSERT_FALSE(ExisteArchivo(base + QStringLiteral(".RAC")));
  CabeceraAlmacen().PresupuestoAsociado = base;
  AsignarArchivosPresupuesto(base);
  RegistrarEnlacePresupuesto();
  bool refrescadoAntes = true;
  testigo_->alMostrar = [&] { refrescadoAntes = ExisteArchivo(base + QStringLiteral(".RAC")); };
  Correr({Aceptar<fechaDlg>(), Boton(QMessageBox::Yes, QStringLiteral("Desea reconstruir el almacén AHORA?")),
          Boton(QMessageBox::Ok, QStringLiteral("El almacén se reconstruyó exitósamente"))},
         [] { ClickReconstruir(); });
  EXPECT_FALSE(refrescadoAntes) << "the budget was refreshed before the progress window showed";
  EXPECT_TRUE(ExisteArchivo(base + QStringLiteral(".RAC")));
  EXPECT_GE(testigo_->porTitulo[QStringLiteral("Reiniciando Insumos/Proveedores/Centros...")].size(), 10u);
  EXPECT_GE(testigo_->porTitulo[QStringLiteral(" Calculando Items")].size(), 10u);
  QuitarEnlacePresupuesto();
}

}  // namespace
}  // namespace velmara::prueba
