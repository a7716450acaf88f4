#include "kernel/pendientes_almacen.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "kernel/archivos.h"
#include "kernel/bloqueos.h"
#include "kernel/bytes_archivo.h"
#include "kernel/reemplazo.h"
#include "kernel/transaccion.h"
#include "platform/archivos_trabajo.h"
#include "platform/libro_hoja.h"
#include "platform/zip.h"
#include "tests/apoyo/apoyo.h"

namespace velmara::prueba {
namespace {

// A store linked to a budget, with the files a save, a rebuild and a budget refresh
// rewrite.
class Pendientes : public EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    QDir().mkpath(Datos());
    QDir().mkpath(Raiz() + QStringLiteral("presupuesto"));
    base_ = Datos() + QStringLiteral("OBRA");
    presupuesto_ = Raiz() + QStringLiteral("presupuesto/PRES");
    Poner(Antes());
  }
  // Every file of the store's and the budget's folders with its bytes, hidden ones too.
  using Archivos = std::map<QString, std::string>;
  Archivos Carpetas() const {
    Archivos a;
    for (const QString& c : {Datos(), Raiz() + QStringLiteral("presupuesto/")})
      for (const QString& n : QDir(c).entryList(QDir::Files | QDir::Hidden | QDir::System))
        a[c + n] = LeerBytes(c + n);
    return a;
  }
  void Poner(const Archivos& a) {
    for (const auto& [ruta, bytes] : Carpetas()) QFile::remove(ruta);
    for (const auto& [ruta, bytes] : a) ASSERT_TRUE(EscribirBytes(ruta, bytes));
  }
  QString S(const char* e) const { return base_ + u'.' + QLatin1String(e); }
  QString P(const char* e) const { return presupuesto_ + u'.' + QLatin1String(e); }
  Archivos Antes() const {
    return {{S("CAO"), "VELMARA 1.83\r\nOBRA\r\n\r\n\r\n\r\n" + presupuesto_.toStdString() + "\r\n"},
            {S("EMP"), "emp viejo"}, {S("PRO"), "pro viejo"}, {S("ISU"), "isu viejo"},
            {S("CEN"), "cen viejo"}, {S("PGR"), "pgr viejo"}, {S("IPD"), "ipd viejo"},
            {S("CDI"), "cdi viejo"}, {P("ZLT"), "OBRA 1.8.4\r\n"}, {P("REC"), "rec viejo"},
            {P("APU"), "apu viejo"}, {P("BAC"), "bac viejo"}};
  }
  // The files once a task is done: the save's, the rebuild's or the refresh's.
  void Grabada(Archivos& a) const {
    a[S("EMP")] = "EMP nuevo";
    a[S("PRO")] = "pro nuevo";
  }
  void Reconstruida(Archivos& a) const {
    a[S("ISU")] = "isu nuevo";
    a[S("CEN")] = "cen nuevo";
    a[S("PGR")] = "pgr nuevo";
    a.erase(S("IPD"));
  }
  void Actualizado(Archivos& a) const {
    a[P("REC")] = "rec nuevo";
    a[P("APU")] = "apu nuevo";
    a.erase(P("BAC"));
    a[S("CDI")] = "cdi nuevo";
  }
  // Starts the task in a child process told to kill itself at step `paso` (modo
  // "escritura": the paso-th write; "renombre": after the paso-th rename). The children of
  // one round work on files of their own, side by side.
  std::unique_ptr<QProcess> Hijo(const char* tarea, const char* modo, int paso) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GTEST_OUTPUT"));
    env.remove(QStringLiteral("XML_OUTPUT_FILE"));
    env.insert(QStringLiteral("VELMARA_PRUEBA_TAREA"), QLatin1String(tarea));
    env.insert(QStringLiteral("VELMARA_PRUEBA_MODO"), QLatin1String(modo));
    env.insert(QStringLiteral("VELMARA_PRUEBA_PASO"), QString::number(paso));
    env.insert(QStringLiteral("VELMARA_PRUEBA_BASE"), base_);
    env.insert(QStringLiteral("VELMARA_PRUEBA_PRESUPUESTO"), presupuesto_);
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_also_run_disabled_tests"),
                                                       QStringLiteral("--gtest_filter=PendientesHijo.DISABLED_Tarea")});
    EXPECT_TRUE(p->waitForStarted(60000));
    return p;
  }
  // True when the child was killed, false when it ran to its end.
  static bool Muerto(QProcess& p) {
    EXPECT_TRUE(p.waitForFinished(120000));
    if (p.exitStatus() == QProcess::CrashExit) return true;
    EXPECT_EQ(p.exitCode(), 0);
    return false;
  }

  QString base_, presupuesto_;
};

// A save, a rebuild and a budget refresh each killed at every step of their writes and
// renames leave their journals (and half-written files) beside the store and the budget;
// the store's one opening call undoes the save that had not committed and finishes the
// replacements whose journal was written, leaving nothing else behind.
TEST_F(Pendientes, UnaLlamadaCompletaODeshaceCadaDiario) {
  for (const char* modo : {"escritura", "renombre"}) {
    for (int paso = 1;; ++paso) {
      SCOPED_TRACE(testing::Message() << modo << " " << paso);
      ASSERT_LT(paso, 20);
      Poner(Antes());
      Archivos esperado = Antes();
      // The save takes part only while its writes are cut: it has no renames of its own.
      const bool renombre = std::string_view(modo) == "renombre";
      std::unique_ptr<QProcess> grabacion = renombre ? nullptr : Hijo("grabacion", modo, paso);
      std::unique_ptr<QProcess> reconstruccionHijo = Hijo("reconstruccion", modo, paso);
      std::unique_ptr<QProcess> presupuestoHijo = Hijo("presupuesto", modo, paso);
      const bool grabacionMuerta = grabacion && Muerto(*grabacion);
      const bool reconstruccion = Muerto(*reconstruccionHijo);
      const bool actualizacion = Muerto(*presupuestoHijo);
      const bool alguno = grabacionMuerta || reconstruccion || actualizacion;
      if (grabacion && !grabacionMuerta) Grabada(esperado);
      // Killed during its renames, a replacement is finished; during its writes, undone.
      if (!reconstruccion || renombre) Reconstruida(esperado);
      if (!actualizacion || renombre) Actualizado(esperado);
      if (renombre && reconstruccion) {  // cut short indeed: the last step is still to come
        EXPECT_TRUE(QFile::exists(RutaDiarioReconstruccion(base_)));
        EXPECT_TRUE(QFile::exists(S("IPD")));
      }

      const ResultadoPendientes r = CompletarPendientesAlmacen(base_);
      EXPECT_TRUE(r.Correcto) << r.error.toStdString();
      EXPECT_TRUE(r.aviso.isEmpty()) << r.aviso.toStdString();
      EXPECT_EQ(Carpetas(), esperado);
      if (!alguno) break;
    }
  }
}

// A journal that cannot be obeyed: the save's or the rebuild's stops the opening; the
// budget refresh's only warns (the store's own files are whole).
TEST_F(Pendientes, DiarioAjenoDetieneOAvisa) {
  const QString ajeno = Raiz() + QStringLiteral("importante.txt");
  ASSERT_TRUE(EscribirBytes(ajeno, "no se borra"));
  const std::string linea = "\t" + QFile::encodeName(ajeno).toStdString() + "\n";
  ASSERT_TRUE(EscribirBytes(RutaDiarioActualizacionPresupuesto(presupuesto_), linea));
  ResultadoPendientes r = CompletarPendientesAlmacen(base_);
  EXPECT_TRUE(r.Correcto);
  EXPECT_TRUE(r.aviso.contains(QStringLiteral("actualización del presupuesto"))) << r.aviso.toStdString();
  EXPECT_TRUE(r.aviso.contains(ajeno));

  ASSERT_TRUE(EscribirBytes(RutaDiarioReconstruccion(base_), linea));
  r = CompletarPendientesAlmacen(base_);
  EXPECT_FALSE(r.Correcto);
  EXPECT_TRUE(r.error.contains(QStringLiteral("no pertenece a este almacén:\n") + ajeno)) << r.error.toStdString();
  EXPECT_EQ(LeerBytes(ajeno), "no se borra");
}

// Files left by writers that were killed go at the opening: the private copy of a lock
// file being taken, and a group of work files; those of writers still at work, and those
// of another store, stay.
TEST_F(Pendientes, TemporalesAbandonadosSeBorranAlAbrir) {
  const QString bloqueo = Datos() + QStringLiteral(".OBRA.017.a1B2c3");
  const QString otroAlmacen = Datos() + QStringLiteral(".OBRA.DOS.017.a1B2c3");
  const QString ancla = Datos() + QStringLiteral("OBRA.~gtXy12Ab");
  const QString trabajo = ancla + QStringLiteral(".TMP");
  const QString copia = ancla + QStringLiteral(".TM2.Qw34Er");
  const QString huerfano = Datos() + QStringLiteral("OBRA.~gtZz99Zz.TM2");
  for (const QString& r : {bloqueo, otroAlmacen, ancla, trabajo, copia, huerfano}) ASSERT_TRUE(EscribirBytes(r, "x"));
  // A lock file being taken and a work group at work, each locked by its writer.
  const QString vivo = Datos() + QStringLiteral(".OBRA.014.Vv11Vv");
  ASSERT_TRUE(EscribirBytes(vivo, "x"));
  GrupoTrabajo grupo(base_);
  ASSERT_TRUE(grupo.Creado());
  ASSERT_TRUE(EscribirBytes(grupo.Ruta(QStringLiteral("TMP")), "en uso"));
  const int fd = ::open(QFile::encodeName(vivo).constData(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(BloquearArchivoTrabajo(fd));

  EXPECT_TRUE(CompletarPendientesAlmacen(base_).Correcto);
  for (const QString& r : {bloqueo, ancla, trabajo, copia, huerfano})
    EXPECT_FALSE(QFile::exists(r)) << r.toStdString();
  EXPECT_TRUE(QFile::exists(otroAlmacen));
  EXPECT_TRUE(QFile::exists(vivo));
  EXPECT_EQ(LeerBytes(grupo.Ruta(QStringLiteral("TMP"))), "en uso");
  for (const auto& [ruta, bytes] : Antes()) EXPECT_EQ(LeerBytes(ruta), bytes) << ruta.toStdString();
  ::close(fd);
  EXPECT_TRUE(CompletarPendientesAlmacen(base_).Correcto);
  EXPECT_FALSE(QFile::exists(vivo));  // its writer is gone now
}

// A backup and a restore killed half-way (real processes, killed while they write) leave
// their work hidden in the backup folder and in the store's folder; so did an older
// program, whose work had no anchor. The opening of the store removes what lies in its
// folder, the next backup what lies in its own; the work of a backup still running (its
// anchor locked) stays, and so does a file that only looks alike.
TEST_F(Pendientes, RespaldoYRestauracionInterrumpidosSeBorran) {
  const QString respaldos = Raiz() + QStringLiteral("respaldos/");
  ASSERT_TRUE(QDir().mkpath(respaldos));
  // Enough bytes that both tasks tell their advance many times before they end.
  std::string grande;
  for (int i = 0; grande.size() < (size_t(3) << 20); ++i) grande += std::to_string(i * 7919u % 1000003u) + ';';
  ASSERT_TRUE(EscribirBytes(S("ISU"), grande));
  const QString zip = respaldos + QStringLiteral("OBRA-COPIA.ZIP");
  ASSERT_EQ(ComprimirArchivos(zip, {QStringLiteral("OBRA.ISU"), QStringLiteral("OBRA.CAO")}, Datos()), int(ZipCorrecto));
  auto ocultos = [](const QString& carpeta) {
    return QDir(carpeta).entryList({QStringLiteral(".velmara-*")}, QDir::AllEntries | QDir::Hidden | QDir::System |
                                                                       QDir::NoDotAndDotDot);
  };
  for (const char* tarea : {"respaldo", "restauracion"}) {
    std::unique_ptr<QProcess> hijo = Hijo(tarea, "escritura", 0);
    EXPECT_TRUE(Muerto(*hijo)) << tarea;
  }
  ASSERT_FALSE(ocultos(respaldos).isEmpty());
  ASSERT_FALSE(ocultos(Datos()).isEmpty());
  // What an older program left, and what is not such work.
  ASSERT_TRUE(EscribirBytes(respaldos + QStringLiteral(".velmara-zip-00ff00ff00ff00ff.tmp"), "viejo"));
  ASSERT_TRUE(QDir().mkpath(Datos() + QStringLiteral(".velmara-extraer-Ab12Cd")));
  ASSERT_TRUE(EscribirBytes(Datos() + QStringLiteral(".velmara-extraer-Ab12Cd/3"), "viejo"));
  ASSERT_TRUE(EscribirBytes(Datos() + QStringLiteral(".velmara-notas"), "ajeno"));
  // A backup at work in the backup folder: its anchor locked, its archive being written.
  const QString ancla = respaldos + QStringLiteral(".velmara-zip-Vv11Vv");
  ASSERT_TRUE(EscribirBytes(ancla, ""));
  ASSERT_TRUE(EscribirBytes(ancla + QStringLiteral(".tmp"), "en curso"));
  const int fd = ::open(QFile::encodeName(ancla).constData(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(BloquearArchivoTrabajo(fd));

  auto propios = [&] {
    Archivos a = Carpetas();
    std::erase_if(a, [](const auto& e) { return QFileInfo(e.first).fileName().startsWith(QStringLiteral(".velmara-")); });
    return a;
  };
  const Archivos antes = propios();
  EXPECT_TRUE(CompletarPendientesAlmacen(base_).Correcto);
  EXPECT_EQ(ocultos(Datos()), QStringList{QStringLiteral(".velmara-notas")});
  EXPECT_EQ(propios(), antes);  // the store's own files are as they were
  ASSERT_EQ(ComprimirArchivos(zip, {QStringLiteral("OBRA.CAO")}, Datos()), int(ZipCorrecto));
  EXPECT_EQ(ocultos(respaldos), (QStringList{QStringLiteral(".velmara-zip-Vv11Vv"), QStringLiteral(".velmara-zip-Vv11Vv.tmp")}));
  ::close(fd);
  BorrarTrabajoZipAbandonado(respaldos);  // its writer is gone now
  EXPECT_TRUE(ocultos(respaldos).isEmpty());
  EXPECT_EQ(QDir(respaldos).entryList(QDir::Files), QStringList{QStringLiteral("OBRA-COPIA.ZIP")});
}

// Writers killed half-way leave their work beside the store and the linked budget: the
// new file of a rebuild's journal, of the budget refresh's journal, of a header rewritten
// whole, of a store file copied in from another store (a copy of a store being made) and
// of a workbook exported into the folder; the lock of a shared file being changed; the
// staging folder of an unpacking. The opening removes each of them and leaves every store
// file as it was; so it does the journals' new files as older versions named them. The new
// file of a writer still at work stays, and so does another store's, OBRA.DOS's.
TEST_F(Pendientes, ReescriturasInterrumpidasNoDejanTemporales) {
  const QString otro = Datos() + QStringLiteral("OBRA.DOS");
  Archivos esperado = Antes();
  esperado[otro + QStringLiteral(".CAO")] = "VELMARA 1.83\r\n";
  esperado[otro + QStringLiteral(".ISU.~reOt12Ro")] = "del otro almacén";
  Poner(esperado);
  std::unique_ptr<QProcess> hijo = Hijo("temporales", "escritura", 0);
  ASSERT_TRUE(Muerto(*hijo));
  const QStringList dejados = {S("~RCJ.~re*"), S("CAO.~re*"), P("~PRJ.~re*"), Datos() + QStringLiteral("NUEVO.ISU.~re*"),
                               Datos() + QStringLiteral(".Listado.xlsx.~re*"), S("ATZ.~LK")};
  for (const QString& d : dejados)
    ASSERT_EQ(QDir(QFileInfo(d).path()).entryList({QFileInfo(d).fileName()}, QDir::Files | QDir::Hidden).size(), 1)
        << d.toStdString();
  auto extracciones = [&] {
    return QDir(Datos()).entryList({QStringLiteral(".velmara-extraer-*")}, QDir::AllEntries | QDir::Hidden);
  };
  ASSERT_EQ(extracciones().size(), 2);  // the anchor and its folder
  ASSERT_TRUE(EscribirBytes(S("~RCJ.Ab12Cd"), "diario a medias"));
  ASSERT_TRUE(EscribirBytes(P("~PRJ.Zz11Yy"), "diario a medias"));
  // A rewrite of this process, still at work.
  ReemplazoArchivo vivo(S("EMP"));
  ASSERT_TRUE(vivo.Abierto());
  ASSERT_TRUE(vivo.Escribir("en curso"));
  esperado[QFile::decodeName(vivo.Temporal())] = "en curso";

  const ResultadoPendientes r = CompletarPendientesAlmacen(base_);
  EXPECT_TRUE(r.Correcto) << r.error.toStdString();
  EXPECT_EQ(Carpetas(), esperado);
  EXPECT_TRUE(extracciones().isEmpty());
}

// The child of the tests above: one task, killed at the step it is told.
void Matar() { ::raise(SIGKILL); }

TEST(PendientesHijo, DISABLED_Tarea) {
  const std::string tarea = qgetenv("VELMARA_PRUEBA_TAREA").toStdString();
  const bool renombre = qgetenv("VELMARA_PRUEBA_MODO") == "renombre";
  const int paso = qgetenv("VELMARA_PRUEBA_PASO").toInt();
  const QString base = QString::fromLocal8Bit(qgetenv("VELMARA_PRUEBA_BASE"));
  const QString presupuesto = QString::fromLocal8Bit(qgetenv("VELMARA_PRUEBA_PRESUPUESTO"));
  auto s = [&](const char* e) { return base + u'.' + QLatin1String(e); };
  auto p = [&](const char* e) { return presupuesto + u'.' + QLatin1String(e); };
  if (tarea == "respaldo" || tarea == "restauracion") {
    // Killed once a tenth of the work is done, in the middle of its writing.
    OpcionesZip op;
    op.avance = [](int p) {
      if (p >= 10 && p < 90) Matar();
    };
    const QString carpeta = QFileInfo(base).absolutePath() + u'/';
    const QString respaldos = QFileInfo(carpeta + QStringLiteral("../respaldos/")).absoluteFilePath();
    if (tarea == "respaldo")
      ComprimirArchivos(respaldos + QStringLiteral("/OBRA-NUEVA.ZIP"), {QStringLiteral("OBRA.ISU")}, carpeta, op);
    else
      DescomprimirArchivos(respaldos + QStringLiteral("/OBRA-COPIA.ZIP"), carpeta, op);
    return;  // not killed: the parent tells
  }
  if (tarea == "temporales") {
    // Each writer at its work, then killed while the last one writes.
    const QString carpeta = QFileInfo(base).absolutePath() + u'/';
    ReemplazoArchivo diario(RutaDiarioReconstruccion(base)), cabecera(s("CAO")),
        diarioPresupuesto(RutaDiarioActualizacionPresupuesto(presupuesto)), copia(carpeta + QStringLiteral("NUEVO.ISU"));
    for (ReemplazoArchivo* f : {&diario, &cabecera, &diarioPresupuesto, &copia})
      ASSERT_TRUE(f->Abierto() && f->Escribir("a medias"));
    CandadoArchivo candado(s("ATZ"));
    ASSERT_TRUE(candado.Tomado());
    const CarpetaTrabajoZip preparacion(carpeta);
    ASSERT_TRUE(preparacion.Vale());
    ASSERT_TRUE(EscribirBytes(preparacion.Ruta() + QStringLiteral("/1.TMP"), "a medias"));
    GrabarConTemporal(carpeta + QStringLiteral("Listado.xlsx"), [](const QString& temporal, QString*) {
      EscribirBytes(temporal, "a medias");
      Matar();
      return true;
    }, nullptr);
    return;  // not killed: the parent tells
  }
  if (tarea == "grabacion") {
    ControlTransaccion& c = ControlPruebasTransaccion();
    c.FallarEnEscritura = paso;
    c.Cortar = true;
    c.AlCortar = &Matar;
    TransaccionAlmacen tx(base);
    ASSERT_TRUE(tx.Escribir(s("EMP"), 0, "EMP nuevo"));
    ASSERT_TRUE(tx.Reemplazar(s("PRO"), "pro nuevo"));
    ASSERT_TRUE(tx.Confirmar());
    return;
  }
  ControlReemplazo& c = ControlPruebasReemplazo();
  (renombre ? c.CortarTrasRenombrar : c.FallarEnEscritura) = paso;
  c.AlCortar = &Matar;
  BytesArchivo a, b, d;
  std::vector<SalidaReemplazo> salidas;
  if (tarea == "reconstruccion") {
    a.Asignar("isu nuevo");
    b.Asignar("cen nuevo");
    d.Asignar("pgr nuevo");
    salidas = {{s("ISU"), &a}, {s("CEN"), &b}, {s("PGR"), &d}, {s("IPD"), nullptr}};
    FalloArchivo f;
    ASSERT_TRUE(ReemplazarArchivos(base, RutaDiarioReconstruccion(base), salidas, nullptr, nullptr, &f))
        << f.archivo.toStdString();
  } else {
    a.Asignar("rec nuevo");
    b.Asignar("apu nuevo");
    d.Asignar("cdi nuevo");
    salidas = {{p("REC"), &a}, {p("APU"), &b}, {p("BAC"), nullptr}, {s("CDI"), &d}};
    FalloArchivo f;
    ASSERT_TRUE(ReemplazarArchivos(presupuesto, RutaDiarioActualizacionPresupuesto(presupuesto), salidas, nullptr,
                                   nullptr, &f))
        << f.archivo.toStdString();
  }
}

}  // namespace
}  // namespace velmara::prueba
