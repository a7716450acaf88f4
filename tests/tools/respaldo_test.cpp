// Store backups from the dialog's command, the automatic backup and the purge of old
// automatic backups, on real files.
#include "tools/respaldo.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QSignalSpy>
#include <QTest>

#include "platform/entorno.h"
#include "platform/zip.h"
#include "tests/tools/fixture_respaldo.h"
#include "tools/ventana_respaldo.h"

namespace velmara {
namespace {

using prueba::EjecutarPrograma;
using prueba::EscribirBytes;
using prueba::FotoCarpeta;
using prueba::LeerBytes;

// Archive names end in this stamp, so a backup of OBRA made on 5 January 2004 would be
// OBRA_20040105.ZIP. The tests rebuild the name from it instead of searching the folder.
QString HoyTexto() { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")); }

// Adds to the shared environment a destination folder apart from the store's own, so a snapshot of
// it shows just what the backups left there.
class CopiaSeguridad : public prueba::EntornoRespaldo {
 protected:
  void SetUp() override {
    EntornoRespaldo::SetUp();
    destino_ = Raiz() + QStringLiteral("copias/");
    QDir().mkpath(destino_);
  }
  // Ends in a separator, so file names are appended to it directly. Several tests pass it with
  // chopped(1), because a folder must be accepted with or without the final separator.
  QString destino_;
};

// Follows one dialog backup from its questions to its archive, then unpacks that archive with an
// independent program, so an error shared by the project's own ZIP writer and reader could not
// hide.
TEST_F(CopiaSeguridad, ElArchivoPasaUnzipYSeRestauraByteAByte) {
  // A budget in another folder, linked from the header: the dialog offers it.
  const QString ppto = Raiz() + QStringLiteral("presupuestos/PPTO");
  QDir().mkpath(Raiz() + QStringLiteral("presupuestos"));
  ASSERT_TRUE(EscribirBytes(ppto + ".ZLT", "presupuesto"));
  ASSERT_TRUE(EscribirBytes(ppto + ".REC", std::string(1000, 'R')));
  CrearAlmacen(ppto);
  // Taken before the backup, so the comparison at the end also covers a store file that the backup
  // itself might have altered.
  const auto original = FotoCarpeta(carpetaObra_);

  // Answers are queued before the call, since the boxes come up while IniciarCopiaSeguridad runs.
  // They are in the order of the questions: first the confirmation, then the budget.
  GuionUsuario::Responder(RespAceptar);  // "Desea crear la Copia de Seguridad?"
  GuionUsuario::Responder(RespSi);       // include the budget
  // The folder goes in without its separator. The question must show it as given, while the
  // archive path and the remembered folder must have the separator added.
  ASSERT_TRUE(IniciarCopiaSeguridad(base_, destino_.chopped(1)));
  const auto& m = GuionUsuario::Mostrados();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].titulo, QStringLiteral("Copia de Seguridad"));
  EXPECT_EQ(m[0].texto, QStringLiteral("VELMARA está a punto de realizar una copia de seguridad\n"
                                       "de los archivos del almacén [%1]\n\n"
                                       "Asegúrese de que hay suficiente espacio en \n[%2]\n\n"
                                       "Desea crear la Copia de Seguridad?")
                            .arg(base_, destino_.chopped(1)));
  EXPECT_EQ(m[1].texto, QStringLiteral("Desea incluir el Presupuesto en la copia de seguridad?"));
  const QString zip = destino_ + QStringLiteral("OBRA_") + HoyTexto() + QStringLiteral(".ZIP");
  EXPECT_EQ(m[2].texto, QStringLiteral("Se ha creado una copia de seguridad\nen la siguiente ubicación:\n\n[%1]\n\n").arg(zip));

  // The shared progress window went from 0 to 100 and was closed.
  ASSERT_EQ(AvanceRegistrado().Captions, QStringList{QStringLiteral("Backup")});
  // An assertion and not an expectation, because front() and back() below are undefined on an
  // empty list.
  ASSERT_FALSE(AvanceRegistrado().Avances.empty());
  EXPECT_EQ(AvanceRegistrado().Avances.front(), 0);
  EXPECT_EQ(AvanceRegistrado().Avances.back(), 100);
  EXPECT_GE(AvanceRegistrado().Cierres, 1);

  QString salida;
  ASSERT_EQ(EjecutarPrograma(QStringLiteral("unzip"), {QStringLiteral("-t"), zip}, &salida), 0) << salida.toStdString();
  EXPECT_TRUE(salida.contains(QStringLiteral("No errors detected")));
  ASSERT_EQ(EjecutarPrograma(QStringLiteral("zipinfo"), {QStringLiteral("-1"), zip}, &salida), 0);
  // The comparison depends on order: the store's files come first and the linked budget's last.
  // The budget's files carry no folder in their names although they come from another one, so
  // everything unpacks side by side.
  EXPECT_EQ(salida.split(u'\n', Qt::SkipEmptyParts),
            (QStringList{"OBRA.CAO", "OBRA.ISU", "OBRA.PRO", "OBRA.CEN", "OBRA.SOL", "OBRA.UNN", "PPTO.ZLT", "PPTO.REC"}));

  // Info-ZIP's unzip gives back every file byte for byte.
  const QString otra = Raiz() + QStringLiteral("otra/");
  ASSERT_EQ(EjecutarPrograma(QStringLiteral("unzip"), {QStringLiteral("-q"), zip, QStringLiteral("-d"), otra}), 0);
  auto restaurado = FotoCarpeta(otra);
  EXPECT_EQ(LeerBytes(otra + "PPTO.REC"), std::string(1000, 'R'));
  // The snapshot covered just the store's folder, so the two budget files are taken out before the
  // two are compared as a whole.
  restaurado.erase(QStringLiteral("PPTO.ZLT"));
  restaurado.erase(QStringLiteral("PPTO.REC"));
  EXPECT_EQ(restaurado, original);

  // Both remembered lists: the store, the folder with its trailing separator, CR LF.
  EXPECT_EQ(LeerBytes(Programa() + "BACKUP1.RCF"), (base_ + "\r\n").toStdString());
  EXPECT_EQ(LeerBytes(Programa() + "BACKUP2.RCF"), (destino_ + "\r\n").toStdString());
}

// Both backups of one day get the same archive name. The store's .PRO is changed between them, so
// its content tells which of the two archives remained.
TEST_F(CopiaSeguridad, SegundaCopiaDelDiaReemplazaLaPrimera) {
  CrearAlmacen();
  GuionUsuario::Responder(RespAceptar);
  ASSERT_TRUE(IniciarCopiaSeguridad(base_, destino_));
  ASSERT_TRUE(EscribirBytes(base_ + ".PRO", "cambiado"));
  GuionUsuario::Responder(RespAceptar);
  ASSERT_TRUE(IniciarCopiaSeguridad(base_, destino_));
  // A single file also shows that replacing the first archive leaves no temporary or renamed copy
  // beside it.
  EXPECT_EQ(FotoCarpeta(destino_).size(), 1u);
  const QString restaurado = Raiz() + QStringLiteral("r/");
  ASSERT_EQ(DescomprimirArchivos(destino_ + "OBRA_" + HoyTexto() + ".ZIP", restaurado), ZipCorrecto);
  EXPECT_EQ(LeerBytes(restaurado + "OBRA.PRO"), "cambiado");
  // No budget in the header: no question about it.
  EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("Presupuesto")));
  // Two different stores and folders: most recent first, at most six.
  for (int i = 0; i < 7; ++i) RecordarEntrada(QStringLiteral("BACKUP1.RCF"), QStringLiteral("/x/S%1").arg(i));
  // After the loop the list holds S6 to S1: S0 and the store remembered by the backups have
  // dropped off the end. Recording S3 again moves it to the front instead of repeating it, which
  // gives S3, S6, S5, S4, S2, S1.
  RecordarEntrada(QStringLiteral("BACKUP1.RCF"), QStringLiteral("/x/S3"));
  EXPECT_EQ(LeerRecordados(QStringLiteral("BACKUP1.RCF")),
            (QStringList{"/x/S3", "/x/S6", "/x/S5", "/x/S4", "/x/S2", "/x/S1"}));
}

TEST_F(CopiaSeguridad, NegativasYFallosNoEscribenNada) {
  CrearAlmacen();
  // A store name made just of spaces counts as none, and is refused before any confirmation is
  // asked.
  EXPECT_FALSE(IniciarCopiaSeguridad(QStringLiteral("  "), destino_));
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Debe elegir un almacén para la copia de seguridad"));
  EXPECT_FALSE(IniciarCopiaSeguridad(base_, QString()));
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Debe elegir una carpeta para grabar la copia de seguridad"));
  GuionUsuario::Responder(RespCancelar);
  EXPECT_FALSE(IniciarCopiaSeguridad(base_, destino_));
  EXPECT_TRUE(FotoCarpeta(destino_).empty());
  // The lists are written after the user accepts, so neither the two refusals nor the cancelled
  // question may have created this file.
  EXPECT_FALSE(QFile::exists(Programa() + "BACKUP1.RCF"));

  // A store without files: the failure box, and the remembered lists all the same.
  GuionUsuario::Responder(RespAceptar);
  EXPECT_FALSE(IniciarCopiaSeguridad(carpetaObra_ + "NADA", destino_));
  // The box ends after the blank line because there is no reason to add here. When the failure has
  // one, its text follows at this point.
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Ocurrió un error al intentar crear la copia\nde seguridad.\n\n"));
  EXPECT_TRUE(FotoCarpeta(destino_).empty());
  // The store is remembered although its backup failed, since remembering depends on the user's
  // acceptance and not on the result.
  EXPECT_EQ(LeerRecordados(QStringLiteral("BACKUP1.RCF")), QStringList{carpetaObra_ + "NADA"});
}

TEST_F(CopiaSeguridad, MenuPreguntaPorCambiosSinGrabarYAbreElDialogo) {
  CrearAlmacen();
  Almacen().AlmacenActual = base_;
  // These flags hold -1 when set and 0 when clear. With unsaved changes, AbrirBackup has to ask
  // about saving before it opens the dialog.
  Almacen().AlmacenSinGrabar = -1;
  int grabaciones = 0;
  // Stands in for the real save and counts its calls, so the test can tell a cancelled question
  // from an accepted one. Its result decides whether the dialog opens.
  FijarGrabarAlmacen([&] {
    ++grabaciones;
    return true;
  });
  GuionUsuario::Responder(RespCancelar);
  AbrirBackup();
  EXPECT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Grabar Cambios"));
  EXPECT_EQ(grabaciones, 0);
  // Cancelling returns before the dialog's store is filled in, so nothing of the abandoned attempt
  // stays in the shared state.
  EXPECT_TRUE(Respaldo().AlmacenRespaldo.isEmpty());

  GuionUsuario::Limpiar();
  GuionUsuario::Responder(RespSi);
  GuionUsuario::Responder(RespCancelar, QStringLiteral("Backup (Copia de Seguridad)"));  // the user closes it
  AbrirBackup();
  EXPECT_EQ(grabaciones, 1);
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 2u);
  // The script records windows as well as message boxes, so the second entry is the dialog itself,
  // identified by its class.
  EXPECT_EQ(GuionUsuario::Mostrados()[1].clase, QStringLiteral("VentanaRespaldo"));
  // The dialog starts from the open store and proposes that store's own folder as the destination.
  EXPECT_EQ(Respaldo().AlmacenRespaldo, base_);
  EXPECT_EQ(Respaldo().CarpetaRespaldo, carpetaObra_);

  // A save that fails keeps the dialog closed.
  GuionUsuario::Limpiar();
  FijarGrabarAlmacen([] { return false; });
  GuionUsuario::Responder(RespSi);
  AbrirBackup();
  EXPECT_EQ(GuionUsuario::Mostrados().size(), 1u);
}

TEST_F(CopiaSeguridad, ElDialogoUsaLaEntradaRecordadaElegida) {
  CrearAlmacen();
  const QString otroBase = Datos() + QStringLiteral("OTRA");
  ASSERT_TRUE(EscribirBytes(otroBase + ".CAO", "VELMARA 1.83\r\n"));
  // The list is written directly with the other store first, so picking row 0 later selects
  // something different from the store the dialog starts with.
  GrabarRecordados(QStringLiteral("BACKUP1.RCF"), {otroBase, base_});
  Respaldo().AlmacenRespaldo = base_;
  Respaldo().CarpetaRespaldo = destino_;
  VentanaRespaldo v(ModoVentanaRespaldo::Backup);
  EXPECT_EQ(v.windowTitle(), QStringLiteral("Backup (Copia de Seguridad)"));
  EXPECT_EQ(v.TextoOrigen(), base_);
  // The argument says which list is meant: 0 is the remembered stores, 1 the remembered folders.
  v.AlternarRecordados(0);
  ASSERT_TRUE(v.ListaVisible());
  EXPECT_EQ(v.EntradasLista(), (QStringList{otroBase, base_}));
  v.AlternarRecordados(0);  // the same button hides it again
  EXPECT_FALSE(v.ListaVisible());
  v.AlternarRecordados(1);  // no remembered folders: nothing to show
  EXPECT_FALSE(v.ListaVisible());
  // Esc hides a visible list and goes no further; Enter takes the selected entry.
  QSignalSpy cerrada(&v, &QDialog::rejected);
  v.AlternarRecordados(0);
  QTest::keyClick(&v, Qt::Key_Escape);
  EXPECT_FALSE(v.ListaVisible());
  EXPECT_EQ(cerrada.count(), 0);
  v.AlternarRecordados(0);
  QListWidget* lista = v.findChild<QListWidget*>();
  ASSERT_NE(lista, nullptr);
  lista->setCurrentRow(0);
  QTest::keyClick(lista, Qt::Key_Return);
  EXPECT_FALSE(v.ListaVisible());
  EXPECT_EQ(v.TextoOrigen(), otroBase);
  EXPECT_EQ(Respaldo().AlmacenRespaldo, base_);  // only the label changed

  GuionUsuario::Responder(RespAceptar);
  ASSERT_TRUE(v.Iniciar());
  EXPECT_FALSE(v.Ocupado());
  // The archive carries the name OTRA although Respaldo().AlmacenRespaldo still held base_ when
  // the backup started, so Iniciar works from the text shown in the dialog.
  EXPECT_TRUE(QFile::exists(destino_ + "OTRA_" + HoyTexto() + ".ZIP"));

  // The file chooser stores the choice without its extension.
  GuionUsuario::ResponderTexto(base_ + ".CAO");
  v.ElegirOrigen();
  // Unlike picking a remembered entry, which changes just the label, the file chooser writes its
  // choice to the shared state.
  EXPECT_EQ(Respaldo().AlmacenRespaldo, base_);
  GuionUsuario::ResponderTexto(Raiz() + "copias");
  v.ElegirDestino();
  EXPECT_EQ(v.TextoDestino(), Raiz() + "copias/");
  // With no list showing, Esc closes the dialog.
  QTest::keyClick(&v, Qt::Key_Escape);
  // The spy has been counting since before the first Esc, so a total of one means that the Esc
  // which hid the list never reached the dialog.
  EXPECT_EQ(cerrada.count(), 1);
}

// The ">>" beside "Abrir carpeta destino " hands the folder shown to the desktop, and says
// so when it could not: no program of this computer shows folders, the folder is gone, or
// none is chosen. Nothing is ever left unanswered.
TEST_F(CopiaSeguridad, AbrirCarpetaDestinoDiceCuandoNoPudo) {
  // Takes the place of the message service to keep the text of each box. It accepts every box and
  // reports every text entry as cancelled.
  struct Espia final : ServicioMensajes {
    QStringList textos;
    int Caja(const QString& t, int, const QString&) override {
      textos << t;
      return RespAceptar;
    }
    QString Entrada(const QString&, const QString&, const QString&, bool* aceptado) override {
      if (aceptado) *aceptado = false;
      return {};
    }
  } espia;
  // The boxes and the desktop go back to the test's, whatever happens below.
  struct Restaurar {
    // Read when the object is built, so it has to be declared before the spy is registered. Being
    // declared after espia, it is also destroyed first, and the service never points to a spy that
    // is gone.
    ServicioMensajes* previo = ServicioMensajesRegistrado();
    ~Restaurar() {
      GuionUsuario::Activar();
      RegistrarServicioMensajes(previo);
      FijarAbridorEscritorio(nullptr);
    }
  } restaurar;
  QStringList pedidas;
  bool responde = true;
  FijarAbridorEscritorio([&](const QUrl& u) {
    pedidas << u.toLocalFile();
    return responde;
  });
  RegistrarServicioMensajes(&espia);
  GuionUsuario::Desactivar();
  const QString carpeta = destino_.chopped(1);
  // Nothing creates this folder, so it plays the part of one that was deleted after being chosen.
  const QString ida = Raiz() + QStringLiteral("borrada");
  struct Caso {
    const char* nombre;
    QString mostrada;
    bool responde;
    // What the desktop is expected to be asked to open, without the final separator. An empty list
    // means that the dialog must answer by itself, without calling the desktop.
    QStringList pedidas;
    QString aviso;  // empty: nothing to say
  };
  const std::vector<Caso> casos = {
      {"abre", destino_, true, {carpeta}, QString()},
      {"ningún programa la muestra", destino_, false, {carpeta},
       QStringLiteral("No fue posible abrir la carpeta ") + carpeta + QStringLiteral("\nen este equipo.")},
      {"carpeta que ya no está", ida + u'/', true, {}, QStringLiteral("No se encontró la carpeta ") + ida},
      {"ninguna carpeta", QString(), true, {},
       QStringLiteral("Debe elegir una carpeta para grabar la copia de seguridad")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Set before the window is built, because the dialog takes its destination text from here on
    // construction. Each case therefore needs a window of its own.
    Respaldo().CarpetaRespaldo = c.mostrada;
    VentanaRespaldo v(ModoVentanaRespaldo::Backup);
    ASSERT_EQ(v.TextoDestino(), c.mostrada);
    // The button of the row "Abrir carpeta destino ", as the user clicks it.
    auto* rejilla = qobject_cast<QGridLayout*>(v.layout());
    ASSERT_NE(rejilla, nullptr);
    QPushButton* boton = nullptr;
    for (QLabel* l : v.findChildren<QLabel*>())
      if (l->text() == QStringLiteral("Abrir carpeta destino ")) {
        int fila = 0, columna = 0, filas = 0, columnas = 0;
        // The button is found through its row in the grid: the label's index gives the row, and
        // the button is in column 0 of it. The test depends on this layout, so moving the button
        // to another column requires a change here.
        rejilla->getItemPosition(rejilla->indexOf(l), &fila, &columna, &filas, &columnas);
        boton = qobject_cast<QPushButton*>(rejilla->itemAtPosition(fila, 0)->widget());
      }
    ASSERT_NE(boton, nullptr);
    pedidas.clear();
    espia.textos.clear();
    responde = c.responde;
    boton->click();
    EXPECT_EQ(pedidas.join(u'|').toStdString(), c.pedidas.join(u'|').toStdString());
    EXPECT_EQ(espia.textos.join(u'|').toStdString(), c.aviso.toStdString());
  }
}

// Starts from a state in which an automatic backup can go ahead, once a change is marked. The
// linked budget really exists, so its absence from an archive is a choice and not a missing file.
class BackupAutomatico : public CopiaSeguridad {
 protected:
  void SetUp() override {
    CopiaSeguridad::SetUp();
    CrearAlmacen(Raiz() + QStringLiteral("PPTO"));
    ASSERT_TRUE(EscribirBytes(Raiz() + "PPTO.ZLT", "presupuesto"));
    Config().GrabarBackupsAuto = -1;
    Config().CarpetaBackups = destino_.chopped(1);
    Almacen().AlmacenActual = base_;
    // Must differ from AlmacenActual, because a store still under its temporary name gets no
    // automatic backup.
    Almacen().AlmacenTemporal = Datos() + QStringLiteral("~~TMP0");
  }
  QString Archivo() const { return destino_ + "OBRA_" + HoyTexto() + ".ZIP"; }
};

TEST_F(BackupAutomatico, SoloCuandoElAlmacenCambio) {
  GrabarBackupAutomatico();
  EXPECT_FALSE(QFile::exists(Archivo()));

  MarcarCambiosSinRespaldo();
  GrabarBackupAutomatico();
  ASSERT_TRUE(QFile::exists(Archivo()));
  EXPECT_EQ(Almacen().CambiosSinRespaldo, 0);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());  // never asks about the budget
  QStringList miembros;
  ASSERT_EQ(LeerIndiceZip(Archivo(), &miembros, nullptr), ZipCorrecto);
  EXPECT_FALSE(miembros.contains(QStringLiteral("PPTO.ZLT")));
  EXPECT_TRUE(miembros.contains(QStringLiteral("OBRA.ISU")));
  QString salida;
  EXPECT_EQ(EjecutarPrograma(QStringLiteral("unzip"), {QStringLiteral("-t"), Archivo()}, &salida), 0)
      << salida.toStdString();

  // Nothing changed since: the archive is not written again.
  ASSERT_TRUE(QFile::remove(Archivo()));
  // The archive was removed first, so a needless backup would show itself by bringing the file
  // back.
  GrabarBackupAutomatico();
  EXPECT_FALSE(QFile::exists(Archivo()));
}

// Each case spoils one condition of a state that would otherwise produce a backup. All of them are
// skipped silently and leave the change pending.
TEST_F(BackupAutomatico, CondicionesQueLoImpiden) {
  struct Caso {
    const char* nombre;
    std::function<void()> preparar;
  };
  const std::vector<Caso> casos = {
      {"apagado", [] { Config().GrabarBackupsAuto = 0; }},
      {"sin nombre", [] { Almacen().AlmacenActual.clear(); }},
      {"temporal", [] { Almacen().AlmacenActual = Almacen().AlmacenTemporal; }},
      {"sin carpeta", [] { Config().CarpetaBackups = QStringLiteral("   "); }},
      {"carpeta inexistente", [this] { Config().CarpetaBackups = Raiz() + QStringLiteral("no-existe"); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Run again for each case to undo what the previous one changed. The change is marked before
    // preparar, so the case's own condition is what stops the backup.
    SetUp();
    MarcarCambiosSinRespaldo();
    c.preparar();
    GrabarBackupAutomatico();
    EXPECT_TRUE(FotoCarpeta(destino_).empty());
    EXPECT_EQ(Almacen().CambiosSinRespaldo, -1);
    EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  }
}

TEST_F(BackupAutomatico, FalloAvisaYQuedaPendiente) {
  // With no store files left there is nothing to archive, which makes the backup fail after all
  // its conditions have been met.
  for (const QString& f : QDir(carpetaObra_).entryList(QDir::Files)) QFile::remove(carpetaObra_ + f);
  MarcarCambiosSinRespaldo();
  GrabarBackupAutomatico();
  // The mark survives a failure, so the next automatic backup tries again instead of taking the
  // store as backed up.
  EXPECT_EQ(Almacen().CambiosSinRespaldo, -1);
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto,
            QStringLiteral("Ocurrió un error al Grabar la Copia de Seguridad\nAutomática del almacén:\n") + base_ +
                QStringLiteral("Por favor revise la configuración de Backups.\n"));
  // Just the bits under the mask are compared, so the rest of the box's style is free to differ.
  EXPECT_EQ(GuionUsuario::Mostrados()[0].estilo & 0x70, int(Msg::Critico));
  EXPECT_TRUE(FotoCarpeta(destino_).empty());
}

// Options 1 to 6 go back 7 days, 15 days, 1 month, 3 months, 6 months and 1 year. A day that the
// resulting month lacks runs on into the next: three months before 31 May 2004 is 31 February,
// which becomes 2 March, or 3 March in 2003. QDate::addMonths would stop at the end of February
// instead.
TEST(LimitePurga, RestaAnosMesesYDiasYNormaliza) {
  struct Caso {
    QDate hoy;
    int opcion;
    QDate limite;
  };
  const Caso casos[] = {
      {QDate(2004, 5, 31), 4, QDate(2004, 3, 2)},  {QDate(2003, 5, 31), 4, QDate(2003, 3, 3)},
      {QDate(2004, 2, 29), 6, QDate(2003, 3, 1)},  {QDate(2004, 1, 5), 1, QDate(2003, 12, 29)},
      {QDate(2004, 3, 10), 2, QDate(2004, 2, 24)}, {QDate(2004, 3, 31), 3, QDate(2004, 3, 2)},
      {QDate(2004, 8, 31), 5, QDate(2004, 3, 2)},
  };
  for (const Caso& c : casos) EXPECT_EQ(LimitePurgaBackups(c.hoy, c.opcion), c.limite) << c.hoy.toString().toStdString();
  // Options outside 1 to 6 give an invalid date, which means no cut-off; 0 is the setting for no
  // age chosen.
  EXPECT_FALSE(LimitePurgaBackups(QDate(2004, 5, 31), 0).isValid());
  EXPECT_FALSE(LimitePurgaBackups(QDate(2004, 5, 31), 7).isValid());
}

class PurgaBackups : public CopiaSeguridad {
 protected:
  // Writes a real archive holding just the store's .CAO, so CrearAlmacen must run first. It
  // returns void because ASSERT_EQ needs that in a helper function.
  void Archivo(const QString& nombre) {
    ASSERT_EQ(ComprimirArchivos(destino_ + nombre, {base_ + ".CAO"}, carpetaObra_, OpcionesZip{}), ZipCorrecto);
  }
};

// Any dated archive of the backup folder older than the cut-off goes, whoever made it.
TEST_F(PurgaBackups, BorraLasCopiasFechadasVencidas) {
  CrearAlmacen();
  Config().GrabarBackupsAuto = -1;
  Config().CarpetaBackups = destino_;
  Config().EliminarAnterioresA = 4;  // three months; on 31 May 2004 the cut-off is 2 March 2004
  Archivo(QStringLiteral("OBRA_20040301.ZIP"));   // too old: deleted
  // The comparison is strict: an archive stamped with the cut-off date itself is kept, and the one
  // from the day before goes.
  Archivo(QStringLiteral("OBRA_20040302.ZIP"));   // on the cut-off: stays
  Archivo(QStringLiteral("OTRA_20030101.ZIP"));   // another store's: deleted too
  Archivo(QStringLiteral("COPIA_20040101.ZIP"));  // any dated name: deleted
  Archivo(QStringLiteral("NOTAS.ZIP"));           // too short for a stamp: stays
  Archivo(QStringLiteral("COPIA_FINAL1.ZIP"));    // its stamp is no date: stays
  // Deleted although it is no archive, since the name alone decides and the content is not opened.
  // The .TXT below has an equally old stamp and stays because of its extension.
  ASSERT_TRUE(EscribirBytes(destino_ + "X_20000101.ZIP", "no es un zip"));
  ASSERT_TRUE(EscribirBytes(destino_ + "OBRA_20000101.TXT", "otro"));

  // The day is passed in, which keeps the cut-off fixed. All these files were written moments ago,
  // so their age can come just from the stamp in the name.
  EliminarBackupsAntiguosAl(QDate(2004, 5, 31));
  QStringList quedan;
  for (const auto& [n, b] : FotoCarpeta(destino_)) quedan << n;
  EXPECT_EQ(quedan, (QStringList{"COPIA_FINAL1.ZIP", "NOTAS.ZIP", "OBRA_20000101.TXT", "OBRA_20040302.ZIP"}));
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());

  // Off, or no age chosen: nothing is touched.
  Archivo(QStringLiteral("OBRA_20040201.ZIP"));
  Config().EliminarAnterioresA = 0;
  EliminarBackupsAntiguosAl(QDate(2004, 5, 31));
  // The age is put back before the backups are switched off, so each setting is shown to stop the
  // purge by itself. The archive of 1 February is older than the 2 March cut-off and would
  // otherwise go.
  Config().EliminarAnterioresA = 4;
  Config().GrabarBackupsAuto = 0;
  EliminarBackupsAntiguosAl(QDate(2004, 5, 31));
  EXPECT_TRUE(QFile::exists(destino_ + "OBRA_20040201.ZIP"));
}

}  // namespace
}  // namespace velmara
