// How long the progress window stands still while the long tasks run on a large store:
// a generated store of 40,000 documents (20,000 insumos, 2,000 cost centres, 2,000
// contracts with 20,000 payments) linked to a generated budget of 20,000 items, and the
// tasks started from their commands as the user starts them, the questions answered by
// the scripted user. The progress window is drawn (on the platform the bench runs on,
// offscreen under scripts/bench) and every move of it (shown with a heading, a new heading,
// the bar at a new value) is stamped.
//
// For each task it prints the longest stretch with no move, from the answer that starts
// the task to its end (the stretch before the window first shows and the one after it
// last moved count too), the heading it followed and where, and
// "ratio progress_gap_<task>_vs_second <value>": that stretch in seconds (goal: under 1).
//
// VELMARA_BENCH_ESCALA=n divides the store's counts by n; VELMARA_BENCH_ITEMS=n sets the
// budget's items (20,000), VELMARA_BENCH_INSUMOS and VELMARA_BENCH_CENTROS the store's
// insumos and centres; VELMARA_BENCH_TAREAS=a,b runs only the tasks named;
// VELMARA_BENCH_CONSERVAR=<folder> copies the generated store and budget there (to walk
// them in the program).
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/conexiones.h"
#include "bench/almacen_antiguo.h"
#include "bench/almacen_con_presupuesto.h"
#include "bench/almacen_generado.h"
#include "bench/carpetas_bench.h"
#include "budget/archivos_presupuesto.h"
#include "budget/enlace_presupuesto.h"
#include "editor/dialogo_fecha.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/indices_almacen.h"
#include "kernel/ordenar.h"
#include "kernel/permisos.h"
#include "kernel/rutas.h"
#include "platform/carpetas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/menus_informes.h"
#include "shell/ciclo_almacen.h"
#include "shell/datos_generales.h"
#include "shell/ventana_avance.h"
#include "tools/combinar.h"
#include "tools/combinar_respaldo.h"
#include "tools/desvincula.h"
#include "tools/importar_zelto.h"
#include "tools/menus_importar.h"
#include "tools/respaldo.h"
#include "tools/restaurar.h"
#include "tools/ventana_codigos.h"
#include "tools/ventana_convertir.h"
#include "tools/verifica.h"

using namespace velmara;
using Reloj = std::chrono::steady_clock;

namespace {

double Entre(Reloj::time_point a, Reloj::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The view of the process's progress while a task runs: it passes every call on to the
// progress window and stamps every move.
class Cronista final : public Progreso {
 public:
  explicit Cronista(Progreso* ventana) : ventana_(ventana) {}
  void Empezar() {
    inicio_ = Reloj::now();
    ultimo_ = inicio_;
    titulo_.clear();
    valor_ = -1;
    mayor_ = 0;
    primero_ = -1;
    movimientos_ = 0;
    trasTitulo_ = QStringLiteral("(the answer that started it)");
    trasValor_ = -1;
  }
  void Mostrar(const QString& caption, const QString& titulo) override {
    ventana_->Mostrar(caption, titulo);
    titulo_ = titulo;
    valor_ = 0;
    Mover();
  }
  void Preparar(double final) override {
    ventana_->Preparar(final);
    valor_ = 0;
    Mover();
  }
  void Titulo(const QString& titulo) override {
    ventana_->Titulo(titulo);
    if (titulo == titulo_) return;
    titulo_ = titulo;
    Mover();
  }
  void Paso(double avance) override {
    ventana_->Paso(avance);
    if (avance == valor_) return;
    valor_ = avance;
    Mover();
  }
  void Ocultar() override { ventana_->Ocultar(); }
  void Cerrar() override { ventana_->Cerrar(); }
  bool Cancelado() override { return ventana_->Cancelado(); }
  // The end of the task: the stretch since the last move counts too.
  void Terminar() {
    fin_ = Reloj::now();
    Medir(fin_);
  }

  double Mayor() const { return mayor_; }
  double Primero() const { return primero_; }
  double Total() const { return Entre(inicio_, fin_); }
  int Movimientos() const { return movimientos_; }
  const QString& TrasTitulo() const { return trasTitulo_; }
  double TrasValor() const { return trasValor_; }

 private:
  void Mover() {
    const Reloj::time_point t = Reloj::now();
    if (primero_ < 0) primero_ = Entre(inicio_, t);
    Medir(t);
    ultimo_ = t;
    ultimoTitulo_ = titulo_;
    ultimoValor_ = valor_;
    ++movimientos_;
  }
  void Medir(Reloj::time_point t) {
    const double d = Entre(ultimo_, t);
    if (d <= mayor_) return;
    mayor_ = d;
    trasTitulo_ = movimientos_ ? ultimoTitulo_ : QStringLiteral("(the answer that started it)");
    trasValor_ = movimientos_ ? ultimoValor_ : -1;
  }

  Progreso* ventana_;
  Reloj::time_point inicio_, ultimo_, fin_;
  QString titulo_, ultimoTitulo_, trasTitulo_;
  double valor_ = -1, ultimoValor_ = -1, trasValor_ = -1;
  double mayor_ = 0, primero_ = -1;
  int movimientos_ = 0;
};

// Every file of a folder (no subfolders) copied into another, emptied first.
bool CopiarCarpeta(const QString& desde, const QString& hacia) {
  QDir(hacia).removeRecursively();
  if (!QDir().mkpath(hacia)) return false;
  for (const QString& n : QDir(desde).entryList(QDir::Files | QDir::Hidden))
    if (!QFile::copy(desde + u'/' + n, hacia + u'/' + n)) return false;
  return true;
}

// The store as generated, put back before each task: files the task made go.
bool Reponer(const QString& original, const QString& datos) {
  for (const QString& n : QDir(datos).entryList(QDir::Files | QDir::Hidden)) QFile::remove(datos + n);
  for (const QString& n : QDir(datos).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    QDir(datos + n).removeRecursively();
  for (const QString& n : QDir(original).entryList(QDir::Files | QDir::Hidden))
    if (!QFile::copy(original + u'/' + n, datos + n)) return false;
  ReiniciarAvance();
  if (LeerCabeceraAlmacen() != ResultadoCabecera::Leida) return false;
  Almacen().AlmacenModificado = 0;
  AsignarArchivosPresupuesto(CabeceraAlmacen().PresupuestoAsociado);
  CargarIndicesAlmacen(false);
  GuionUsuario::Limpiar();
  FijarGuionDialogos(nullptr);
  return true;
}

// A text of `lineas` insumos, one a line, tab-separated, the code column first.
bool EscribirTextoInsumos(const QString& ruta, int lineas) {
  std::string texto;
  texto.reserve(size_t(lineas) * 80);
  for (int i = 1; i <= lineas; ++i) {
    char b[200];
    std::snprintf(b, sizeof b, "T%d\tMATERIAL DE CONSTRUCCION NUMERO %d\tKG\tMAT\tCLASE\t%d\t%d.50\t0\t0\r\n", i, i,
                  i % 97, i % 1000);
    texto += b;
  }
  return GrabarArchivoCompleto(ruta, texto);
}

// A store of version 1.62 of `documentos` documents over the six kinds and 10,000 payments,
// for the conversion, with 20,000 insumos and 2,000 centres.
bool EscribirAlmacenAntiguo(const QString& base, int documentos) {
  return banco::EscribirAlmacenAntiguo(base, "VELMARA 1.62\r\nOBRA ANTIGUA\r\n", documentos, 5000, false) &&
         GrabarArchivoCompleto(base + QStringLiteral(".ISU"), std::string(400 * 20000, 'I')) &&
         GrabarArchivoCompleto(base + QStringLiteral(".CEN"), std::string(300 * 2000, 'E'));
}

struct Tarea {
  const char* nombre;
  std::function<void()> correr;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const banco::CarpetasBench carpetas("avance_tareas");
  if (!carpetas.Valida()) return 1;
  SembrarCarpetaPrograma();
  ConectarPartesPrograma();
  // A question the script did not expect is told, and its answer is not taken by another.
  GuionUsuario::Estricto(true);
  GuionUsuario::FijarAvisoFallo([](const QString& d) { std::printf("script: %s\n", qUtf8Printable(d)); });
  Permisos().NivelAcceso = 0;
  const QString datos = carpetas.Datos();

  banco::kDocumentos = 40000;
  banco::kLineas = 400000;
  if (const int n = qEnvironmentVariableIntValue("VELMARA_BENCH_INSUMOS"); n > 0) banco::kInsumos = n;
  if (const int n = qEnvironmentVariableIntValue("VELMARA_BENCH_CENTROS"); n > 0) banco::kCentros = n;
  if (qEnvironmentVariableIntValue("VELMARA_BENCH_ITEMS") <= 0) qputenv("VELMARA_BENCH_ITEMS", "20000");
  auto t0 = Reloj::now();
  if (!banco::GenerarAlmacenConPresupuesto(carpetas)) return 1;
  // Every other insumo and centre left without its budget link, as a store half linked.
  const TablaRutasAlmacen& r = RutasAlmacen();
  banco::Vincular(r.RutaInsumos, RegInsumo::Largo, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Vinculo),
                  [](size_t i) { return i % 2 ? std::string() : banco::CodigoNumerado('R', int(i) / 2 + 1); });
  banco::Vincular(r.RutaCentros, RegCentro::Largo, Diseno(TipoRegistro::Centro).Campo(RegCentro::Vinculo),
                  [](size_t i) { return i % 2 ? std::string() : banco::CodigoNumerado('I', int(i) + 1); });
  if (!GrabarCabeceraAlmacen()) return 1;
  const QString original = QDir::tempPath() + QStringLiteral("/velmara_bench_avance_original_") +
                           QString::number(QCoreApplication::applicationPid());
  if (!CopiarCarpeta(datos, original)) return 1;
  std::printf("generate %.1f s: %d documents, %d insumos, %d items\n", Entre(t0, Reloj::now()), banco::kDocumentos,
              banco::kInsumos, qEnvironmentVariableIntValue("VELMARA_BENCH_ITEMS"));
  if (const QString conservar = qEnvironmentVariable("VELMARA_BENCH_CONSERVAR"); !conservar.isEmpty())
    CopiarCarpeta(datos, conservar);

  // A second folder of the data folder for backups, restores and text files.
  const QString otra = QDir::tempPath() + QStringLiteral("/velmara_bench_avance_otra_") +
                       QString::number(QCoreApplication::applicationPid()) + u'/';
  QDir(otra).removeRecursively();
  QDir().mkpath(otra);
  const QString texto = otra + QStringLiteral("INSUMOS.TXT");
  if (!EscribirTextoInsumos(texto, 300000)) return 1;
  const QString base = Almacen().AlmacenActual;
  InstalarVentanaAvance();
  Cronista cronista(VistaAvanceRegistrada());
  const QString presupuesto = CabeceraAlmacen().PresupuestoAsociado;
  QString copia;  // the backup the first task makes, for the restore and the combination

  auto fecha = [](const QString& f) {
    FijarGuionDialogos([f](QDialog& d) {
      if (auto* x = dynamic_cast<fechaDlg*>(&d)) {
        x->Listas().Mostrar(f);
        x->ClickAceptar();
      } else {
        d.reject();
      }
    });
  };
  const std::vector<Tarea> tareas = {
      {"backup",
       [&] {
         GuionUsuario::Responder(RespAceptar, QStringLiteral("Desea crear la Copia de Seguridad?"));
         GuionUsuario::Responder(RespSi, QStringLiteral("Desea incluir el Presupuesto en la copia de seguridad?"));
         IniciarCopiaSeguridad(base, otra, nullptr);
       }},
      {"restore",
       [&] {
         GuionUsuario::Responder(RespAceptar, QStringLiteral("Desea realizar la Restauración?"));
         QDir().mkpath(otra + QStringLiteral("restaurado"));
         RestaurarCopiaSeguridad(copia, otra + QStringLiteral("restaurado"), nullptr);
       }},
      {"combination",
       [&] {
         Combinar d(VentanaPrincipal());
         d.FijarTexto(copia);
         for (int i = 0; i < TiposCombinar; ++i)
           if (d.Casilla(i)) d.Casilla(i)->setChecked(true);
         GuionUsuario::Responder(RespSi, QStringLiteral("Desea realizar la Combinación?"));
         d.Iniciar();
       }},
      {"rebuild",
       [&] {
         fecha(QStringLiteral("20241231"));
         GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir el almacén AHORA?"));
         ClickReconstruir();
       }},
      {"verification",
       [&] {
         GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir el informe de verificación AHORA?"));
         if (Verifica* v = ClickVerificar()) v->close();
       }},
      {"recalculation",
       [&] {
         GuionUsuario::Responder(RespSi, QStringLiteral("Desea actualizar las cantidades de obra"));
         ClickRecalcularPresupuesto();
       }},
      {"unlinked",
       [&] {
         if (Verifica* v = ClickDesvinculados()) v->close();
       }},
      {"budget_import",
       [&] {
         GuionUsuario::ResponderTexto(presupuesto + QStringLiteral(".ZLT"));
         GuionUsuario::Responder(1);  // the mode: add
         GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de importar el Presupuesto"));
         GuionUsuario::Responder(RespNo, QStringLiteral("Desea vincular este Almacén"));
         ClickImportarPresupuesto();
       }},
      {"budget_refresh",  // "Refrescar" of the general data: the linked budget imported again
       [&] { ServiciosDatosGenerales().ReimportarPresupuesto(presupuesto); }},
      {"text_import",
       [&] {
         GuionUsuario::Responder(1);  // the mode: add
         GuionUsuario::ResponderTexto(texto);
         GuionUsuario::Responder(RespAceptar);  // the preview
         ClickImportarTexto(1);
       }},
      {"code_replacement",
       [&] {
         frmCodigos d(VentanaPrincipal());
         d.Codigo(0)->setText(QStringLiteral("I0000007"));
         d.Codigo(1)->setText(QStringLiteral("I0000008"));
         GuionUsuario::Responder(RespSi, QStringLiteral("Desea realizar el cambio?"));
         d.ClickReemplazar();
       }},
      {"conversion",
       [&] {
         const QString antigua = otra + QStringLiteral("antigua/OBRA");
         QDir(otra + QStringLiteral("antigua")).removeRecursively();
         QDir().mkpath(otra + QStringLiteral("antigua"));
         if (!EscribirAlmacenAntiguo(antigua, banco::kDocumentos)) return;
         AsignarRutasAlmacen(antigua);
         Almacen().AlmacenActual = antigua;
         CicloAlmacen().VersionActual = QStringLiteral("VELMARA 1.83");
         CicloAlmacen().VersionAlmacen = QStringLiteral("VELMARA 1.62");
         // A copy of the old files first, then the conversion.
         FijarGuionDialogos([](QDialog& d) {
           if (auto* c = dynamic_cast<Convertir*>(&d)) c->Command1()->click();
           else d.reject();
         });
         cronista.Empezar();  // the old store is written before the question, not after it
         ConvertirAlmacenAbierto(QStringLiteral("VELMARA 1.62"));
         AsignarRutasAlmacen(base);
         Almacen().AlmacenActual = base;
       }},
      {"sort",
       [&] {
         SortFileGeneralConList(ResolverNombre(RutasAlmacen().RutaSalidas), RegDocumento::Largo, {31, 1}, {10, 9}, 0,
                                1, 0, QString(), QStringLiteral("Ordenamiento de Salidas"), true);
       }},
  };

  RegistrarVistaAvance(&cronista);
  const QString elegidas = qEnvironmentVariable("VELMARA_BENCH_TAREAS");
  int fallos = 0;
  for (const Tarea& t : tareas) {
    const QString nombre = QString::fromLatin1(t.nombre);
    const bool elegida = elegidas.isEmpty() || elegidas.split(u',').contains(nombre);
    // The restore and the combination need the backup.
    if (!elegida && !(nombre == QStringLiteral("backup") && (elegidas.contains(QStringLiteral("restore")) ||
                                                            elegidas.contains(QStringLiteral("combination")))))
      continue;
    if (!Reponer(original, datos)) {
      std::printf("putting the store back failed\n");
      return 1;
    }
    cronista.Empezar();
    t.correr();
    cronista.Terminar();
    RegistrarVistaAvance(&cronista);  // a task may not take it away
    if (nombre == QStringLiteral("backup")) {
      const QStringList zips = QDir(otra).entryList({QStringLiteral("*.ZIP")}, QDir::Files);
      if (!zips.isEmpty()) copia = otra + QFileInfo(zips.front()).completeBaseName();
    }
    if (!elegida) continue;
    const std::vector<MensajeMostrado>& m = GuionUsuario::Mostrados();
    const QString ultimo = m.empty() ? QString() : m.back().texto.simplified().left(70);
    double carga[1] = {0};
    if (::getloadavg(carga, 1) != 1) carga[0] = -1;
    std::printf("%s: %.2f s, %d moves; first move after %.3f s; longest stretch %.3f s after \"%s\" at %g "
                "(load %.1f; last box \"%s\")\n",
                t.nombre, cronista.Total(), cronista.Movimientos(), cronista.Primero(), cronista.Mayor(),
                qUtf8Printable(cronista.TrasTitulo()), cronista.TrasValor(), carga[0], qUtf8Printable(ultimo));
    std::printf("ratio progress_gap_%s_vs_second %.3f\n", t.nombre, cronista.Mayor());
    if (cronista.Movimientos() == 0) ++fallos;
  }
  RegistrarVistaAvance(nullptr);
  QDir(original).removeRecursively();
  QDir(otra).removeRecursively();
  std::printf("cores %u\n", std::thread::hardware_concurrency());
  return fallos ? 1 : 0;
}
