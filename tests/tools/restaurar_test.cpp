// Restoring backups: byte-for-byte round trips, archives made by Info-ZIP, and archives
// that must leave the target folder exactly as it was.
#include "tools/restaurar.h"

#include "kernel/archivos.h"
#include "kernel/permisos.h"
#include "platform/cp1252.h"
#include "platform/zip.h"
#include "tests/tools/fixture_respaldo.h"
#include "tools/ventana_respaldo.h"

namespace velmara {
namespace {

using prueba::ArchivoArtesanal;
using prueba::EjecutarPrograma;
using prueba::EscribirBytes;
using prueba::FotoCarpeta;
using prueba::LeerBytes;

// Keeps the backups and the folder they are restored into side by side under one root. A test
// builds a store, gets an archive from Respaldar() or makes one by hand, and passes its path
// without extension to Restaurar_(). It then compares folder snapshots and reads the scripted
// dialogs. Answers must be queued before the command that asks for them.
class Restaurar : public prueba::EntornoRespaldo {
 protected:
  void SetUp() override {
    EntornoRespaldo::SetUp();
    copias_ = Raiz() + QStringLiteral("copias/");
    destino_ = Raiz() + QStringLiteral("restaurado/");
    QDir().mkpath(copias_);
    QDir().mkpath(destino_);
  }
  // Backs the store up into copias_ with the dialog's command; returns V (no extension).
  QString Respaldar() {
    // The answer is queued before the command runs, and the script is cleared afterwards so that
    // the messages of the backup do not count among those a test checks after restoring.
    GuionUsuario::Responder(RespAceptar);
    EXPECT_TRUE(IniciarCopiaSeguridad(base_, copias_));
    GuionUsuario::Limpiar();
    return copias_ + QStringLiteral("OBRA_") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
  }
  // Restores V into destino_, answering OK to the question.
  bool Restaurar_(const QString& v, const QString& t) {
    // The script is not cleared here, so the question and the result stay available to the caller.
    // A test that restores twice clears it in between.
    GuionUsuario::Responder(RespAceptar);
    return RestaurarCopiaSeguridad(v, t);
  }
  // Both end in a slash: file names are appended directly, and chopped(1) gives the form without
  // it that the closing messages show.
  QString copias_, destino_;
};

TEST_F(Restaurar, CopiaPropiaVuelveByteAByte) {
  CrearAlmacen();
  // Taken before the backup, so the final comparison covers the whole trip from store to archive
  // to folder.
  const auto original = FotoCarpeta(carpetaObra_);
  const QString v = Respaldar();
  // With an older OBRA.ISU already in place, equal snapshots prove that the restore replaces files
  // and does not just add missing ones.
  ASSERT_TRUE(EscribirBytes(destino_ + "OBRA.ISU", "una versión anterior que se reemplaza"));

  // Drops the progress recorded so far, so that the single title expected below can only come from
  // the extraction.
  ReiniciarAvance();
  ASSERT_TRUE(Restaurar_(v, destino_));
  EXPECT_EQ(FotoCarpeta(destino_), original);
  EXPECT_EQ(AvanceRegistrado().Titulos, QStringList{QStringLiteral("Extrayendo...")});
  ASSERT_FALSE(AvanceRegistrado().Avances.empty());
  EXPECT_EQ(AvanceRegistrado().Avances.back(), 100);
  const auto& m = GuionUsuario::Mostrados();
  // Exactly two messages, the question and the result; a budget note would be a third. It is an
  // ASSERT because both entries are indexed below.
  ASSERT_EQ(m.size(), 2u);
  const QString t = destino_.chopped(1);
  EXPECT_EQ(m[0].titulo, QStringLiteral("Restaurar Información"));
  EXPECT_EQ(m[0].texto, QStringLiteral("VELMARA está a punto de restaurar los archivos \n"
                                       "del almacén [%1.ZIP]\n"
                                       "en la carpeta [%2]. \n\n"
                                       "Tenga presente que al restaurar, la información\n"
                                       "será reemplazada y esta operación no es reversible.\n\n"
                                       "Desea realizar la Restauración?")
                            .arg(v, destino_));
  // The folder on a line of its own, whole.
  EXPECT_EQ(m[1].texto, QStringLiteral("Se ha restaurado la copia de seguridad [%1.ZIP]\nen [%2]").arg(v, t));
  // A dated backup has no header named like it beside it: no budget note.
  EXPECT_EQ(LeerBytes(Programa() + "RESTORE1.RCF"), (v + "\r\n").toStdString());
  // Both RCF files hold one line ended by CR LF: the first the backup without its extension, the
  // second the folder without its final slash.
  EXPECT_EQ(LeerBytes(Programa() + "RESTORE2.RCF"), (t + "\r\n").toStdString());
}

TEST_F(Restaurar, ArchivoHechoPorZipDeInfoZip) {
  CrearAlmacen();
  const auto original = FotoCarpeta(carpetaObra_);
  QStringList nombres = QDir(carpetaObra_).entryList(QDir::Files);
  // The program runs inside the store's folder and gets bare file names, so the members carry no
  // folder part. Members with folders are refused, as MiembrosPeligrososNoEscribenNada checks.
  ASSERT_EQ(EjecutarPrograma(QStringLiteral("zip"), QStringList{QStringLiteral("-q"), copias_ + "MANUAL.ZIP"} + nombres,
                             nullptr, carpetaObra_),
            0);
  ASSERT_TRUE(Restaurar_(copias_ + "MANUAL", destino_));
  EXPECT_EQ(FotoCarpeta(destino_), original);
}

TEST_F(Restaurar, MiembrosPeligrososNoEscribenNada) {
  // The text differs from the OBRA.CAO inside the archive, so extracting even that one good member
  // would change the snapshot.
  ASSERT_TRUE(EscribirBytes(destino_ + "OBRA.CAO", "original"));
  const auto antes = FotoCarpeta(destino_);
  const auto raizAntes = FotoCarpeta(Raiz());
  const QString fuera = QDir::tempPath() + QStringLiteral("/velmara-prueba-absoluta.CAO");
  // A leftover from an earlier run would make the exists check below fail for the wrong reason.
  QFile::remove(fuera);
  struct Caso {
    std::string miembro;
    const char* aviso;
  };
  // A parent folder, an absolute path and a subfolder are refused for the path, although their
  // extensions belong to a store. LEAME.TXT is a bare name, so only its extension can cause the
  // refusal.
  const Caso casos[] = {
      {"../OBRA.CAO", "nombres con carpetas"},
      {fuera.toStdString(), "nombres con carpetas"},
      {"obra/OBRA.ISU", "nombres con carpetas"},
      {"LEAME.TXT", "no pertenecen a un almacén"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.miembro);
    GuionUsuario::Limpiar();
    // The bad member comes last, after two good ones. The folder stays intact only if no member is
    // put in place before the whole list has been accepted.
    ASSERT_TRUE(ArchivoArtesanal(copias_ + "MALO.ZIP", {{"OBRA.CAO", "del archivo"},
                                                        {"OBRA.ISU", std::string(4000, 'i')},
                                                        {c.miembro, "intruso"}}));
    EXPECT_FALSE(Restaurar_(copias_ + "MALO", destino_));
    EXPECT_EQ(FotoCarpeta(destino_), antes);
    // The member "../OBRA.CAO" would land here, one level above destino_, and raise the count of
    // files.
    EXPECT_EQ(FotoCarpeta(Raiz()).size(), raizAntes.size());
    EXPECT_FALSE(QFile::exists(fuera));
    EXPECT_TRUE(GuionUsuario::SeMostro(QString::fromUtf8(c.aviso)));
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No se modificó ningún archivo de la carpeta")));
    EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("Se ha restaurado")));
  }
}

TEST_F(Restaurar, ArchivoTruncadoNoRestauraNadaYLoDice) {
  CrearAlmacen();
  const QString v = Respaldar();
  const std::string bytes = LeerBytes(v + ".ZIP");
  // A ZIP keeps its central directory and end record at the end of the file, so the cut removes at
  // least the end record. The backup has to be longer than 200 bytes for the subtraction to hold.
  ASSERT_TRUE(EscribirBytes(copias_ + "CORTADO.ZIP", bytes.substr(0, bytes.size() - 200)));
  ASSERT_TRUE(EscribirBytes(destino_ + "OBRA.PRO", "lo que había"));
  const auto antes = FotoCarpeta(destino_);
  EXPECT_FALSE(Restaurar_(copias_ + "CORTADO", destino_));
  EXPECT_EQ(FotoCarpeta(destino_), antes);
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 2u);
  EXPECT_EQ(GuionUsuario::UltimoTexto(),
            QStringLiteral("No se pudo restaurar la copia de seguridad [%1CORTADO.ZIP].\n"
                           "El archivo comprimido está dañado o incompleto.\n"
                           "Archivo: %1CORTADO.ZIP\n\n"
                           "No se modificó ningún archivo de la carpeta [%2].")
                .arg(copias_, destino_.chopped(1)));
}

// Archives refused for what they hold say exactly why, name the member, and leave the
// folder as it was: a symbolic link, a size field without its ZIP64 data, and members
// declaring more than the disk has free.
TEST_F(Restaurar, CadaRechazoDiceSuCausa) {
  ASSERT_TRUE(EscribirBytes(destino_ + "OBRA.PRO", "lo que había"));
  const auto antes = FotoCarpeta(destino_);
  // The link comes second and has a name that a store can use, so it is refused for being a link
  // and not for its name.
  ASSERT_TRUE(prueba::ArchivoConEnlace(copias_ + "ENLACE.ZIP", {{"OBRA.CAO", "del archivo"}}, "OBRA.ISU",
                                       "/etc/passwd"));
  ASSERT_TRUE(EscribirBytes(copias_ + "ROTO.ZIP", prueba::ZipCrudo("OBRA.ISU", "hola", 0xFFFFFFFFu, false)));
  // 1 << 50 is 1,125,899,906,842,624 bytes, declared for a member that holds only the four of
  // "hola". The refusal therefore has to come from the declared size. The cast is needed because
  // the shift does not fit in an int.
  ASSERT_TRUE(EscribirBytes(copias_ + "ENORME.ZIP", prueba::ZipCrudo("OBRA.ISU", "hola", uint64_t(1) << 50, true)));
  const QString t = destino_.chopped(1);
  // The link's message names the member, the broken archive's names the archive itself, and the
  // one about disk space names neither.
  const struct {
    const char* copia;
    QString texto;
  } casos[] = {
      {"ENLACE", QStringLiteral("El archivo comprimido contiene un enlace simbólico, que no se extrae.\n"
                                "Archivo: OBRA.ISU\n")},
      {"ROTO", QStringLiteral("El archivo comprimido está dañado o incompleto.\n"
                              "Archivo: %1ROTO.ZIP\n").arg(copias_)},
      {"ENORME", QStringLiteral("No hay espacio suficiente en el disco de destino para extraer el archivo "
                                "comprimido.\n")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.copia);
    GuionUsuario::Limpiar();
    const QString v = copias_ + QString::fromLatin1(c.copia);
    EXPECT_FALSE(Restaurar_(v, destino_));
    EXPECT_EQ(FotoCarpeta(destino_), antes);
    EXPECT_EQ(GuionUsuario::UltimoTexto(),
              QStringLiteral("No se pudo restaurar la copia de seguridad [%1.ZIP].\n").arg(v) + c.texto +
                  QStringLiteral("\nNo se modificó ningún archivo de la carpeta [%1].").arg(t));
  }
}

TEST_F(Restaurar, NegativasAntesDeTocarNada) {
  CrearAlmacen();
  const QString v = Respaldar();
  Almacen().AlmacenActual = v.toLower();  // the same path, in another case
  // Called directly, with no answer queued: this refusal and the next two come from the arguments,
  // before the question is asked.
  EXPECT_FALSE(RestaurarCopiaSeguridad(v, destino_));
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No se permite restaurar el mismo almacén que está abierto"));
  // With no store open, the refusals that follow can only come from their own checks.
  Almacen().AlmacenActual.clear();
  // A lone space counts as no backup chosen.
  EXPECT_FALSE(RestaurarCopiaSeguridad(QStringLiteral(" "), destino_));
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Debe elegir una copia de seguridad"));
  EXPECT_FALSE(RestaurarCopiaSeguridad(v, QString()));
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Debe elegir una carpeta para restaurar la copia de seguridad"));
  // The arguments are valid this time, so only the user's answer stops the restore. The folder
  // stays empty and RESTORE1.RCF is not written.
  GuionUsuario::Responder(RespCancelar);
  EXPECT_FALSE(RestaurarCopiaSeguridad(v, destino_));
  EXPECT_TRUE(FotoCarpeta(destino_).empty());
  EXPECT_FALSE(QFile::exists(Programa() + "RESTORE1.RCF"));
}

TEST_F(Restaurar, AlmacenDestinoBloqueadoPorOtroUsuario) {
  CrearAlmacen();
  const QString v = Respaldar();
  ASSERT_TRUE(EscribirBytes(destino_ + "OBRA.CAO", "en uso"));
  // A lock file has three lines: process number, machine and user. The refusal message must show
  // the last two.
  ASSERT_TRUE(EscribirBytes(destino_ + "OBRA.004", " 4\r\nOTRO-EQUIPO\r\notro.usuario\r\n"));
  const auto antes = FotoCarpeta(destino_);
  EXPECT_FALSE(Restaurar_(v, destino_));
  EXPECT_EQ(FotoCarpeta(destino_), antes);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("[OTRO-EQUIPO] por el usuario [otro.usuario]")));

  // Our own lock (left by a crash of ours) does not stop it.
  GuionUsuario::Limpiar();
  // The same lock with the names of this machine and user, encoded in code page 1252 because they
  // may hold accented letters.
  ASSERT_TRUE(EscribirBytes(destino_ + "OBRA.004", ACp1252(QStringLiteral(" 4\r\n%1\r\n%2\r\n")
                                                              .arg(ObtenerNombreEquipo(), ObtenerNombreUsuario()))));
  EXPECT_TRUE(Restaurar_(v, destino_));
  EXPECT_EQ(LeerBytes(destino_ + "OBRA.CAO"), LeerBytes(base_ + ".CAO"));
}

// A backup restored over the store open in this copy: the restored header is the store's
// header from then on, and the store is not taken for one renamed or deleted elsewhere.
TEST_F(Restaurar, SobreElAlmacenAbiertoSigueSiendoElAlmacenAbierto) {
  CrearAlmacen();
  const QString v = Respaldar();
  // The store now differs from its backup, so the restore has real work to do over the open files.
  ASSERT_TRUE(EscribirBytes(base_ + ".ISU", "cambiado despues de la copia"));
  Almacen().AlmacenActual = base_;
  AsignarRutasAlmacen(base_);
  // The header is noted before the restore replaces it. The two checks below hold only if the
  // restored header is then accepted as the current one.
  AnotarCabeceraAlmacen();
  // The open store is base_, while v is the dated archive in copias_. The paths differ, so the
  // refusal to restore the open store does not apply.
  ASSERT_TRUE(Restaurar_(v, carpetaObra_));
  // Removes the messages of the restore, so the empty list expected below speaks only for the two
  // checks.
  GuionUsuario::Limpiar();
  EXPECT_TRUE(CabeceraAlmacenVigente());
  EXPECT_TRUE(AlmacenEnSuLugar());
  EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
  Almacen().AlmacenActual.clear();
}

TEST_F(Restaurar, NotaDelPresupuestoEnOtraCarpeta) {
  const QString ppto = Raiz() + QStringLiteral("presupuestos/PPTO");
  QDir().mkpath(Raiz() + QStringLiteral("presupuestos"));
  ASSERT_TRUE(EscribirBytes(ppto + ".ZLT", "presupuesto"));
  CrearAlmacen(ppto);
  // An archive named exactly like its store, beside the store's header.
  ASSERT_EQ(ComprimirArchivos(base_ + ".ZIP", {base_ + ".CAO", base_ + ".ISU", ppto + ".ZLT"}, carpetaObra_),
            ZipCorrecto);
  // base_ names both the archive and the header beside it, OBRA.ZIP and OBRA.CAO. This is the case
  // that brings the budget note, unlike a dated backup.
  ASSERT_TRUE(Restaurar_(base_, destino_));
  EXPECT_EQ(LeerBytes(destino_ + "PPTO.ZLT"), "presupuesto");
  const QString t = destino_.chopped(1);
  EXPECT_EQ(GuionUsuario::UltimoTexto(),
            QStringLiteral("El Presupuesto asociado al Almacén que acaba de restaurar\n"
                           "estaba ubicado originalmente en una carpeta diferente a\n"
                           "la del almacén.\n\n"
                           "El programa restauró el presupuesto en la misma carpeta\n"
                           "del almacén y usted debe actualizar la ubicación en los\n"
                           "Datos Generales del almacén o crear la carpeta original\n"
                           "y copiar ahi el presupuesto asociado.\n\n"
                           "Almacén: %1/OBRA.ZIP\n"
                           "Presupuesto asociado: %2\n")
                .arg(t, ppto));

  // Restored into the budget's own folder: no note.
  GuionUsuario::Limpiar();
  ASSERT_TRUE(Restaurar_(base_, Raiz() + QStringLiteral("presupuestos")));
  // Only the question and the result; the note would have been a third message. The folder is
  // passed without a final slash this time.
  EXPECT_EQ(GuionUsuario::Mostrados().size(), 2u);
}

TEST_F(Restaurar, DialogoConLaCopiaRecordada) {
  CrearAlmacen();
  const QString v = Respaldar();
  GrabarRecordados(QStringLiteral("RESTORE1.RCF"), {v});
  // The dialog starts with another origin than the remembered one, so finding v in the field below
  // proves that the choice from the list took effect.
  Respaldo().AlmacenRespaldo = base_;
  Respaldo().CarpetaRespaldo = destino_;
  VentanaRespaldo ventana(ModoVentanaRespaldo::Restaurar);
  EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Restaurar copia de seguridad"));
  ventana.AlternarRecordados(0);
  ventana.TomarDeLista(0);
  EXPECT_EQ(ventana.TextoOrigen(), v);
  GuionUsuario::Responder(RespAceptar);
  ASSERT_TRUE(ventana.Iniciar());
  EXPECT_EQ(LeerBytes(destino_ + "OBRA.ISU"), LeerBytes(base_ + ".ISU"));

  // The chooser's answer (any case of ".zip") is kept without its extension.
  GuionUsuario::ResponderTexto(copias_ + "OTRA.zip");
  ventana.ElegirOrigen();
  EXPECT_EQ(Respaldo().AlmacenRespaldo, copias_ + "OTRA");
}

TEST_F(Restaurar, MenuAbreElDialogoConLosValoresPorDefecto) {
  Config().DirectorioDatos = Datos();
  GuionUsuario::Responder(RespCancelar, QStringLiteral("Restaurar copia de seguridad"));  // the user closes it
  AbrirRestaurar();
  EXPECT_TRUE(Respaldo().AlmacenRespaldo.isEmpty());
  EXPECT_EQ(Respaldo().CarpetaRespaldo, Datos());
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].clase, QStringLiteral("VentanaRespaldo"));
  EXPECT_TRUE(MiembroRestaurable(QStringLiteral("OBRA.cao")));
  EXPECT_TRUE(MiembroRestaurable(QStringLiteral("PPTO.CRN")));
  EXPECT_FALSE(MiembroRestaurable(QStringLiteral("OBRA.LOG")));
  // The extension decides whatever its case, but a name that is nothing but an extension is
  // refused.
  EXPECT_FALSE(MiembroRestaurable(QStringLiteral(".CAO")));
}

}  // namespace
}  // namespace velmara
