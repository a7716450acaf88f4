// Synchronisation files: what a packed file holds, unpacking into another folder, the
// overwrite question, archives made by hand that must leave the folder as it was, a
// failing write at every step, and the two dialogs' commands.
#include "tools/sincronizacion.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QScreen>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/transaccion.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/tools/fixture_respaldo.h"
#include "tools/sincronizacion_paquete.h"

namespace velmara {
namespace {

using prueba::ArchivoArtesanal;
using prueba::EjecutarPrograma;
using prueba::EscribirBytes;
using prueba::FotoCarpeta;
using prueba::LeerBytes;

// Packs a store's files into a zip archive and unpacks it into a second folder, using the real zip
// and unzip programs as an outside check. SetUp makes paquetes_ for archives and destino_ as the
// target. Empaquetar or Zip puts an archive in the first, Desempaquetar reads it into the second,
// and the tests compare destino_ with the store at base_ or with a FotoCarpeta taken earlier. The
// dialog tests set the shared Almacen() and Sincronizacion() state first and queue their answers
// in GuionUsuario before calling Aceptar, because the questions are asked inside that call.
class Sincronizar : public prueba::EntornoRespaldo {
 protected:
  void SetUp() override {
    EntornoRespaldo::SetUp();
    // The synchronisation settings outlive a test, so they and the transaction control are reset
    // on the way in as well as in TearDown.
    ReiniciarSincronizacion();
    ReiniciarControlTransaccion();
    paquetes_ = Raiz() + QStringLiteral("paquetes");
    destino_ = Raiz() + QStringLiteral("otra");
    QDir().mkpath(paquetes_);
    QDir().mkpath(destino_);
    CrearAlmacen();
  }
  void TearDown() override {
    ReiniciarControlTransaccion();
    ReiniciarSincronizacion();
    EntornoRespaldo::TearDown();
  }
  // The 16-entry list of the store with the given positions kept.
  QStringList Lista(std::initializer_list<int> posiciones) {
    QStringList l;
    // The list keeps its full length: a position left out is an empty string, not a missing
    // element, because the index is what gives a file its number.
    for (int n = 1; n <= EntradasSincronizacion; ++n) l << QString();
    // Positions count from 1 and the list from 0, so Lista({1, 4}) fills l[0] with base_.CAO and
    // l[3] with base_.PRO. The index is not checked: a position must lie between 1 and
    // EntradasSincronizacion.
    for (int n : posiciones) l[n - 1] = base_ + u'.' + ExtensionSincronizacion(n);
    return l;
  }
  // Success is -1 and failure 0. A failed pack is reported here with its message, but EXPECT lets
  // the calling test run on, so later mismatches in that test may only be its consequence.
  int Empaquetar(const QStringList& lista) {
    QString m;
    const int r = EmpaquetarArchivos(lista, Datos(), paquetes_, QStringLiteral("OBRA.SYN"), &m);
    EXPECT_EQ(r, -1) << m.toStdString();
    return r;
  }
  // respuesta answers the overwrite question, true meaning yes. The one test that omits it passes
  // an empty function on, and its destination holds none of the names being unpacked.
  int Desempaquetar(const QString& nombre, std::function<bool(const QString&)> respuesta = {}) {
    PreguntasPaquete p;
    p.sobreescribir = respuesta;
    QString m;
    return DesempaquetarArchivos(nombre, paquetes_, destino_, p, &m);
  }
  // A zip archive made by Info-ZIP from files (name, bytes) written in a scratch folder.
  void Zip(const QString& nombre, const std::vector<std::pair<QString, std::string>>& miembros, bool rutas = false) {
    const QString t = Raiz() + QStringLiteral("hecho/");
    QDir(t).removeRecursively();
    // -q silences zip and -X leaves out extra file attributes. zip adds to an archive that already
    // exists, so a caller reusing a name must delete the old file first.
    QStringList args{QStringLiteral("-q"), QStringLiteral("-X"), paquetes_ + u'/' + nombre};
    // -j drops the folder part of each member name. It goes in at index 1, ahead of the archive
    // path; with rutas true it is left out, and "sub/1.TMP" keeps its folder inside the archive.
    if (!rutas) args.insert(1, QStringLiteral("-j"));
    args << QStringLiteral("--");
    for (const auto& [n, b] : miembros) {
      // A member name may carry a folder, which has to exist before the file can be written.
      QDir().mkpath(CarpetaDeRuta(t + n));
      ASSERT_TRUE(EscribirBytes(t + n, b));
      args << n;
    }
    // zip runs inside the scratch folder, so the relative names in args resolve there. A failed
    // ASSERT returns from Zip only; the calling test goes on.
    ASSERT_EQ(EjecutarPrograma(QStringLiteral("zip"), args, nullptr, t), 0);
  }
  QString paquetes_, destino_;
};

TEST_F(Sincronizar, ElPaqueteLlevaLaListaYUnMiembroPorArchivoExistente) {
  // 1 header, 2 insumos, 4 providers and 9 requisitions exist; 3 (employees) does not.
  Empaquetar(Lista({1, 2, 3, 4, 9}));
  QString lista;
  // -Z1 lists bare member names, one per line, in archive order. Members are named after their
  // position, so the absent position 3 leaves a gap between 2.TMP and 4.TMP.
  ASSERT_EQ(EjecutarPrograma(QStringLiteral("unzip"), {QStringLiteral("-Z1"), paquetes_ + QStringLiteral("/OBRA.SYN")},
                             &lista),
            0);
  EXPECT_EQ(lista.split(u'\n', Qt::SkipEmptyParts),
            QStringList({"1.TMP", "2.TMP", "4.TMP", "9.TMP", "NAMES.DAT"}));
  QString nombres;
  ASSERT_EQ(EjecutarPrograma(QStringLiteral("unzip"),
                             {QStringLiteral("-p"), paquetes_ + QStringLiteral("/OBRA.SYN"), QStringLiteral("NAMES.DAT")},
                             &nombres),
            0);
  // The first line is the length of the list, then come two lines per member: its position and the
  // name to restore. Thus 4.TMP goes back to OBRA.PRO. Numbers have a space on either side and
  // lines end in CR LF.
  EXPECT_EQ(nombres, QStringLiteral(" 16 \r\n 1 \r\nOBRA.CAO\r\n 2 \r\nOBRA.ISU\r\n 4 \r\nOBRA.PRO\r\n 9 \r\nOBRA.SOL\r\n"));
  // No work file is left behind.
  EXPECT_FALSE(QDir(Datos()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u' ').contains(
      QStringLiteral("sincro")));
}

TEST_F(Sincronizar, UnFalloAlEmpaquetarLoDiceYDejaElArchivoAnterior) {
  ASSERT_TRUE(EscribirBytes(paquetes_ + QStringLiteral("/OBRA.SYN"), "anterior"));
  // PATH belongs to the whole process, so it is saved here and put back right after each call,
  // before any check runs.
  const QByteArray path = qgetenv("PATH");
  struct Caso {
    const char* que;
    QString destino;
    QByteArray path;
    QString mensaje;
  };
  // Each case breaks one thing: a PATH where zip cannot be found, or a target folder that was
  // never made. Both must return 0 with their own message and leave the earlier OBRA.SYN
  // untouched.
  const std::vector<Caso> casos = {
      {"sin el programa zip", paquetes_, QByteArray("/ninguna"), QStringLiteral("No se pudo ejecutar el programa \"zip\"")},
      {"carpeta que no existe", paquetes_ + QStringLiteral("/falta"), path,
       QStringLiteral("Ha ocurrido un error al tratar de escribir en la unidad %1/falta").arg(paquetes_)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    qputenv("PATH", c.path);
    QString m;
    const int r = EmpaquetarArchivos(Lista({1, 2}), Datos(), c.destino, QStringLiteral("OBRA.SYN"), &m);
    qputenv("PATH", path);
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(m.contains(c.mensaje)) << m.toStdString();
    EXPECT_EQ(LeerBytes(paquetes_ + QStringLiteral("/OBRA.SYN")), "anterior");
  }
  // Without unzip the file cannot be read: said as such, not as a wrong file.
  Empaquetar(Lista({1}));
  const auto antes = FotoCarpeta(destino_);
  qputenv("PATH", "/ninguna");
  PreguntasPaquete p;
  QString m;
  const int r = DesempaquetarArchivos(QStringLiteral("OBRA.SYN"), paquetes_, destino_, p, &m);
  qputenv("PATH", path);
  EXPECT_EQ(r, PaqueteError);
  EXPECT_TRUE(m.contains(QStringLiteral("No se pudo ejecutar el programa \"unzip\""))) << m.toStdString();
  EXPECT_EQ(FotoCarpeta(destino_), antes);
}

TEST_F(Sincronizar, DesempaquetarDevuelveLosNombresSinTocarOtroAlmacen) {
  Empaquetar(Lista({1, 2, 4, 5, 9}));
  ASSERT_TRUE(EscribirBytes(destino_ + QStringLiteral("/VECINA.ISU"), "vecina"));
  ASSERT_TRUE(EscribirBytes(destino_ + QStringLiteral("/VECINA.CAO"), "cabecera"));
  EXPECT_EQ(Desempaquetar(QStringLiteral("OBRA.SYN")), PaqueteCorrecto);
  auto foto = FotoCarpeta(destino_);
  // Five unpacked files and the two VECINA ones make seven. The count is what would reveal a
  // leftover n.TMP or NAMES.DAT, since the comparisons below look only at expected names.
  EXPECT_EQ(foto.size(), 7u);
  for (const char* e : {"CAO", "ISU", "PRO", "CEN", "SOL"})
    EXPECT_EQ(foto[QStringLiteral("OBRA.") + QLatin1String(e)], LeerBytes(base_ + u'.' + QLatin1String(e))) << e;
  EXPECT_EQ(foto[QStringLiteral("VECINA.ISU")], "vecina");
  EXPECT_EQ(foto[QStringLiteral("VECINA.CAO")], "cabecera");
}

TEST_F(Sincronizar, SiYNoALaPreguntaDeSobreescribir) {
  Empaquetar(Lista({2, 4}));
  ASSERT_TRUE(EscribirBytes(destino_ + QStringLiteral("/OBRA.ISU"), "viejo isu"));
  // The lower-case name checks that an existing file is matched without regard to case: the packed
  // OBRA.PRO must raise the question for obra.pro.
  ASSERT_TRUE(EscribirBytes(destino_ + QStringLiteral("/obra.pro"), "viejo pro"));
  QStringList preguntados;
  EXPECT_EQ(Desempaquetar(QStringLiteral("OBRA.SYN"),
                          [&](const QString& o) {
                            // The question receives a path; only the part after the last slash is
                            // kept for the comparison.
                            preguntados << o.mid(o.lastIndexOf(u'/') + 1);
                            return o.endsWith(QStringLiteral("OBRA.ISU"));
                          }),
            PaqueteCorrecto);
  // One question per file already there, in list order: position 2, then position 4.
  EXPECT_EQ(preguntados, QStringList({"OBRA.ISU", "obra.pro"}));
  auto foto = FotoCarpeta(destino_);
  EXPECT_EQ(foto[QStringLiteral("OBRA.ISU")], LeerBytes(base_ + QStringLiteral(".ISU")));  // Yes
  EXPECT_EQ(foto[QStringLiteral("obra.pro")], "viejo pro");                                 // No keeps it...
  EXPECT_EQ(foto[QStringLiteral("4.TMP")], LeerBytes(base_ + QStringLiteral(".PRO")));      // ...and the copy
  // OBRA.ISU, obra.pro and 4.TMP. The file answered with yes leaves no 2.TMP behind, and NAMES.DAT
  // does not stay either.
  EXPECT_EQ(foto.size(), 3u);
}

TEST_F(Sincronizar, ArchivosHostilesNoCambianElDestino) {
  const std::string cao = "cabecera";
  // hacer leaves the archive, or its absence, at paquetes_/H.SYN, and esperado is the result
  // unpacking must give.
  struct Caso {
    const char* que;
    std::function<void()> hacer;
    int esperado;
  };
  // The fault may sit in a member's name or inside NAMES.DAT while the members look normal: a
  // target name with a folder, an extension outside the list, or position 5 when the first line
  // announces 2.
  const std::vector<Caso> casos = {
      {"miembro en una carpeta",
       [&] { Zip("H.SYN", {{"sub/1.TMP", cao}, {"NAMES.DAT", " 16 \r\n 1 \r\nOBRA.CAO\r\n"}}, true); },
       PaqueteNoValido},
      {"ruta absoluta",
       [&] {
         ASSERT_TRUE(ArchivoArtesanal(paquetes_ + "/H.SYN",
                                      {{"/tmp/1.TMP", cao}, {"NAMES.DAT", " 16 \r\n 1 \r\nOBRA.CAO\r\n"}}));
       },
       PaqueteNoValido},
      {"subir de carpeta",
       [&] {
         // Zip would have to create this member as a real file, and "../1.TMP" would land outside
         // its scratch folder. ArchivoArtesanal takes the name directly.
         ASSERT_TRUE(ArchivoArtesanal(paquetes_ + "/H.SYN",
                                      {{"../1.TMP", cao}, {"NAMES.DAT", " 16 \r\n 1 \r\nOBRA.CAO\r\n"}}));
       },
       PaqueteNoValido},
      {"nombre fuera de la carpeta",
       [&] { Zip("H.SYN", {{"1.TMP", cao}, {"NAMES.DAT", " 16 \r\n 1 \r\n../OBRA.CAO\r\n"}}); }, PaqueteNoValido},
      {"tipo no sincronizable",
       [&] { Zip("H.SYN", {{"1.TMP", cao}, {"NAMES.DAT", " 16 \r\n 1 \r\nOBRA.CON\r\n"}}); }, PaqueteNoValido},
      {"número fuera de la lista",
       [&] { Zip("H.SYN", {{"1.TMP", cao}, {"NAMES.DAT", " 2 \r\n 5 \r\nOBRA.CAO\r\n"}}); }, PaqueteNoValido},
      {"miembro de otro nombre", [&] { Zip("H.SYN", {{"1.TMP", cao}, {"x.sh", "x"}, {"NAMES.DAT", " 1 \r\n 1 \r\nOBRA.CAO\r\n"}}); },
       PaqueteNoValido},
      {"sin NAMES.DAT", [&] { Zip("H.SYN", {{"1.TMP", cao}}); }, PaqueteNoValido},
      {"no es un zip", [&] { ASSERT_TRUE(EscribirBytes(paquetes_ + "/H.SYN", "texto")); }, PaqueteNoValido},
      {"no existe", [&] { QFile::remove(paquetes_ + "/H.SYN"); }, PaqueteNoValido},
  };
  // A file with the target's name is already there, so a refusal that came only after writing
  // would show up in the snapshot.
  ASSERT_TRUE(EscribirBytes(destino_ + QStringLiteral("/OBRA.CAO"), "vieja"));
  const auto antes = FotoCarpeta(destino_);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    // Without this, zip would add the new members to the previous case's archive and mix two
    // faults.
    QFile::remove(paquetes_ + "/H.SYN");
    c.hacer();
    // The answer is always yes, so an unchanged folder can only come from the refusal, not from a
    // declined overwrite.
    EXPECT_EQ(Desempaquetar(QStringLiteral("H.SYN"), [](const QString&) { return true; }), c.esperado);
    EXPECT_EQ(FotoCarpeta(destino_), antes);
  }
  // The same member list, well formed, is taken.
  Zip("H.SYN", {{"1.TMP", cao}, {"NAMES.DAT", " 16 \r\n 1 \r\nOBRA.CAO\r\n"}});
  EXPECT_EQ(Desempaquetar(QStringLiteral("H.SYN"), [](const QString&) { return true; }), PaqueteCorrecto);
  EXPECT_EQ(LeerBytes(destino_ + QStringLiteral("/OBRA.CAO")), cao);
}

TEST_F(Sincronizar, UnaEscrituraFallidaDejaElDestinoComoEstaba) {
  Empaquetar(Lista({1, 2, 4, 5}));
  ASSERT_TRUE(EscribirBytes(destino_ + QStringLiteral("/OBRA.ISU"), "viejo isu"));
  ASSERT_TRUE(EscribirBytes(destino_ + QStringLiteral("/OBRA.CAO"), "vieja"));
  // The snapshot covers the whole destination, so work files left by a failed attempt count as a
  // difference, not only changed contents. The operation reports success only for PaqueteCorrecto.
  const int paso = prueba::FallarCadaEscritura({.foto = [this] { return FotoCarpeta(destino_); }, .tope = 30}, [this] {
    return Desempaquetar(QStringLiteral("OBRA.SYN"), [](const QString&) { return true; }) == PaqueteCorrecto;
  });
  EXPECT_GE(paso, 5);  // the journal and the four files
  // After the failures the unpacking has gone through: OBRA.CAO and OBRA.ISU, which began with old
  // text, now match the store too.
  for (const char* e : {"CAO", "ISU", "PRO", "CEN"})
    EXPECT_EQ(LeerBytes(destino_ + QStringLiteral("/OBRA.") + QLatin1String(e)),
              LeerBytes(base_ + u'.' + QLatin1String(e)));
}

TEST_F(Sincronizar, LosDialogosCreanYUsanElArchivo) {
  Almacen().AlmacenActual = base_;
  Almacen().AlmacenTemporal = Datos() + QStringLiteral("~~TMP0");
  Sincronizacion().CarpetaSincronizacion = paquetes_ + u'/';
  {
    SincroCrear d;
    EXPECT_EQ(d.Carpeta(), paquetes_ + u'/');
    // With no box ticked nothing is packed: Aceptar returns 0 and asks for a choice.
    EXPECT_EQ(d.Aceptar(), 0);
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Debe elegir la información a Incluir")));
    d.MarcarTodos(true);
    // Box 0 is list position 1, the header. Leaving it out is why OBRA.CAO must be missing from
    // the destination at the end.
    d.Casilla(0)->setChecked(false);
    GuionUsuario::Responder(RespAceptar, QStringLiteral("Desea crear el Archivo de Sincronización?"));
    EXPECT_EQ(d.Aceptar(), -1);
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("[%1/OBRA.SYN]").arg(paquetes_)));
    EXPECT_TRUE(d.AceptarHabilitado());
  }
  Sincronizacion().CarpetaSincronizacion = destino_ + u'/';
  // The path has no extension; the dialog must find OBRA.SYN from it.
  Sincronizacion().ArchivoSincronizacion = paquetes_ + QStringLiteral("/OBRA");
  ASSERT_TRUE(EscribirBytes(destino_ + QStringLiteral("/OBRA.ISU"), "viejo"));
  {
    SincroUsar d;
    GuionUsuario::Responder(RespAceptar, QStringLiteral("Desea realizar la Sincronización?"));
    // Declining keeps the old OBRA.ISU and leaves the packed one as 2.TMP, while OBRA.PRO, which
    // clashes with nothing, is written under its own name.
    GuionUsuario::Responder(RespNo, QStringLiteral("ya existe, desea sobreescribirlo?"));
    EXPECT_EQ(d.Aceptar(), -1);
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Recuerde que debe Reconstruir el Almacén")));
  }
  EXPECT_EQ(LeerBytes(destino_ + QStringLiteral("/OBRA.ISU")), "viejo");
  EXPECT_EQ(LeerBytes(destino_ + QStringLiteral("/2.TMP")), LeerBytes(base_ + QStringLiteral(".ISU")));
  EXPECT_EQ(LeerBytes(destino_ + QStringLiteral("/OBRA.PRO")), LeerBytes(base_ + QStringLiteral(".PRO")));
  EXPECT_FALSE(QFile::exists(destino_ + QStringLiteral("/OBRA.CAO")));

  // A file that is not a synchronisation archive.
  ASSERT_TRUE(EscribirBytes(paquetes_ + QStringLiteral("/MALO.SYN"), "texto"));
  Sincronizacion().ArchivoSincronizacion = paquetes_ + QStringLiteral("/MALO");
  SincroUsar d;
  GuionUsuario::Responder(RespAceptar, QStringLiteral("Desea realizar la Sincronización?"));
  EXPECT_EQ(d.Aceptar(), PaqueteNoValido);
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Imposible Sincronizar"));
}

// A synchronisation file used on the store open in this copy: the header it writes is the
// store's header from then on, and the store is not taken for one renamed or deleted
// elsewhere.
TEST_F(Sincronizar, SobreElAlmacenAbiertoSigueSiendoElAlmacenAbierto) {
  Empaquetar(Lista({1, 2}));
  Almacen().AlmacenActual = base_;
  // The paths and the header are noted before unpacking, so the checks at the end compare against
  // a store that was open when its header got replaced.
  AsignarRutasAlmacen(base_);
  AnotarCabeceraAlmacen();
  // The target is the store's own folder, so both packed files already exist there and each needs
  // a yes.
  Sincronizacion().CarpetaSincronizacion = carpetaObra_;
  Sincronizacion().ArchivoSincronizacion = paquetes_ + QStringLiteral("/OBRA");
  {
    SincroUsar d;
    GuionUsuario::Responder(RespAceptar, QStringLiteral("Desea realizar la Sincronización?"));
    GuionUsuario::Responder(RespSi, QStringLiteral("OBRA.CAO\nya existe, desea sobreescribirlo?"));
    GuionUsuario::Responder(RespSi, QStringLiteral("OBRA.ISU\nya existe, desea sobreescribirlo?"));
    EXPECT_EQ(d.Aceptar(), -1);
  }
  // Drops the dialog's own messages, so the final check sees only what the two store checks might
  // show.
  GuionUsuario::Limpiar();
  EXPECT_TRUE(CabeceraAlmacenVigente());
  EXPECT_TRUE(AlmacenEnSuLugar());
  EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
  Almacen().AlmacenActual.clear();
}

TEST_F(Sincronizar, LosDialogosCabenEnLaPantalla) {
  Almacen().AlmacenActual = base_;
  Sincronizacion().CarpetaSincronizacion = paquetes_ + u'/';
  Sincronizacion().ArchivoSincronizacion = paquetes_ + QStringLiteral("/OBRA");
  SincroCrear crear;
  crear.MarcarTodos(true);
  crear.show();
  // Lets the pending show and layout events run, so the capture and the measurements below see the
  // finished window.
  QCoreApplication::processEvents();
  prueba::CapturarPantalla(QStringLiteral("sincro_crear"));
  // usar is a child of crear, yet both live on the stack. This order works because usar is
  // destroyed first and detaches itself; the other way round crear would delete it.
  SincroUsar usar(&crear);
  usar.show();
  QCoreApplication::processEvents();
  prueba::CapturarPantalla(QStringLiteral("sincro_usar"));
  for (QWidget* w : {static_cast<QWidget*>(&crear), static_cast<QWidget*>(&usar)}) {
    const QRect pantalla = w->screen()->availableGeometry();
    // frameGeometry includes the title bar and borders, and availableGeometry leaves out panels,
    // so the whole window must fit the usable area.
    EXPECT_TRUE(pantalla.contains(w->frameGeometry())) << w->windowTitle().toStdString();
  }
}

TEST_F(Sincronizar, CrearSinAlmacenGrabadoLoDice) {
  Almacen().AlmacenActual = QString();
  ClickSincronizacionCrear();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No hay un Almacén en uso o no se ha grabado aún.")));
}

}  // namespace
}  // namespace velmara
