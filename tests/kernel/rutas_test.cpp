// The store's file catalogue and the store-wide file operations, on real folders.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

#include <cstdio>

#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/disenos.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

using prueba::EscribirBytes;
using prueba::LeerBytes;

class RutasPrueba : public prueba::EntornoPrueba {
 protected:
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    ReiniciarRutasAlmacen();
    // The trash of this test run lives in the temporary folder.
    xdgAnterior_ = qgetenv("XDG_DATA_HOME");
    QDir().mkpath(Raiz() + QStringLiteral("xdg"));
    qputenv("XDG_DATA_HOME", (Raiz() + QStringLiteral("xdg")).toUtf8());
  }
  void TearDown() override {
    if (xdgAnterior_.isEmpty())
      qunsetenv("XDG_DATA_HOME");
    else
      qputenv("XDG_DATA_HOME", xdgAnterior_);
    ReiniciarRutasAlmacen();
    prueba::EntornoPrueba::TearDown();
  }

  QStringList Archivos(const QString& carpeta) const {
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  // A small store: the header, insumos and a requisition built from the layouts, and
  // a few more catalogue files with distinct contents.
  void ArmarAlmacen(const QString& base, const std::string& sello) {
    ASSERT_TRUE(EscribirBytes(base + QStringLiteral(".CAO"), "VELMARA 1.83\r\n" + sello + "\r\n"));
    std::string ins = RegistroEnBlanco(RegInsumo::Largo);
    FijarCampo(ins, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Codigo), "000000001");
    FijarCampo(ins, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Descripcion), sello);
    ASSERT_EQ(AgregarRegistro(base + QStringLiteral(".ISU"), RegInsumo::Largo, ins), 1);
    std::string doc = RegistroEnBlanco(RegDocumento::Largo);
    FijarCampo(doc, Diseno(TipoRegistro::Documento).CampoRenglon(29, 1), sello);
    ASSERT_EQ(AgregarRegistro(base + QStringLiteral(".SOL"), RegDocumento::Largo, doc), 1);
    for (const char* e : {"PLO", "UNN", "ATZ"}) ASSERT_TRUE(EscribirBytes(base + u'.' + QLatin1String(e), sello + e));
  }

 private:
  QByteArray xdgAnterior_;
};

TEST_F(RutasPrueba, AsignarRutasDaCadaArchivoDelCatalogo) {
  const QString base = Datos() + QStringLiteral("OBRA1");
  AsignarRutasAlmacen(base);
  const TablaRutasAlmacen& t = RutasAlmacen();
  EXPECT_EQ(t.RutaPrincipal, base + QStringLiteral(".CAO"));
  EXPECT_EQ(t.RutaTrabajoPlanilla, Programa() + QStringLiteral("PLANILLA.TMP"));
  EXPECT_EQ(t.RutaHistorialSolicitudes, base + QStringLiteral(".HSSO"));
  EXPECT_EQ(t.RutaUltimasPosiciones, base + QStringLiteral(".LMD"));
  for (int n = 1; n <= NumeroRutasAlmacen; ++n) {
    const QString suf = SufijoRutaAlmacen(n);
    ASSERT_FALSE(suf.isEmpty()) << n;
    EXPECT_TRUE(RutaAlmacen(n)->endsWith(suf)) << n;
    EXPECT_EQ(*RutaAlmacen(n), (n >= 52 && n <= 56 ? Programa() : base) + suf) << n;
  }
  EXPECT_EQ(RutaAlmacen(0), nullptr);
  EXPECT_EQ(RutaAlmacen(NumeroRutasAlmacen + 1), nullptr);
  EXPECT_TRUE(Archivos(Datos()).isEmpty());  // nothing created

  // The 27 persistent extensions, in catalogue order.
  EXPECT_EQ(ExtensionArchivo(1), QStringLiteral("CAO"));
  EXPECT_EQ(ExtensionArchivo(7), QStringLiteral("CE"));
  EXPECT_EQ(ExtensionArchivo(27), QStringLiteral("UNN"));
  EXPECT_TRUE(ExtensionArchivo(28).isEmpty());

  // A store copied from another system with its extensions in lower case.
  ASSERT_TRUE(EscribirBytes(base + QStringLiteral(".isu"), "x"));
  AsignarRutasAlmacen(base);
  EXPECT_EQ(t.RutaInsumos, base + QStringLiteral(".isu"));
  EXPECT_EQ(t.RutaEmpleados, base + QStringLiteral(".EMP"));
  // Where both spellings exist, the name as given wins.
  ASSERT_TRUE(EscribirBytes(base + QStringLiteral(".ISU"), "y"));
  AsignarRutasAlmacen(base);
  EXPECT_EQ(t.RutaInsumos, base + QStringLiteral(".ISU"));
}

TEST_F(RutasPrueba, NombreTemporalLibre) {
  EXPECT_EQ(BuscarNombreTemporal(Datos()), Datos() + QStringLiteral("~~TMP0"));
  ASSERT_TRUE(EscribirBytes(Datos() + QStringLiteral("~~TMP0.CAO"), "x"));
  ASSERT_TRUE(EscribirBytes(Datos() + QStringLiteral("~~TMP1.ISU"), "x"));
  ASSERT_TRUE(EscribirBytes(Datos() + QStringLiteral("~~TMP03.ISU"), "x"));  // not "~~TMP3"
  // The folder without its final "/" is completed.
  QString sinBarra = Datos();
  sinBarra.chop(1);
  EXPECT_EQ(BuscarNombreTemporal(sinBarra), Datos() + QStringLiteral("~~TMP2"));
  ASSERT_TRUE(EscribirBytes(Datos() + QStringLiteral("~~tmp2.hsi"), "x"));
  EXPECT_EQ(BuscarNombreTemporal(Datos()), Datos() + QStringLiteral("~~TMP3"));
}

TEST_F(RutasPrueba, TodosLosNombresTemporalesOcupadosDan999) {
  for (int i = 0; i <= 999; ++i)
    ASSERT_TRUE(EscribirBytes(Datos() + QStringLiteral("~~TMP%1.CAO").arg(i), ""));
  EXPECT_EQ(BuscarNombreTemporal(Datos()), Datos() + QStringLiteral("~~TMP999"));
}

// The purge deletes the report work files of the current paths and, of the chart
// caches, only "<store>.D" followed by two digits: another store named "OBRA.DOS"
// keeps its files.
TEST_F(RutasPrueba, PurgaDeArchivosDeTrabajo) {
  const QString base = Datos() + QStringLiteral("OBRA");
  Almacen().AlmacenActual = base;
  AsignarRutasAlmacen(base);
  const QStringList purgados = {".EXT", ".PEN", ".HSI", ".HSE", ".HSP", ".HSC", ".IYT", ".HSG", ".HSA", ".HSSO",
                                ".HSO", ".HPR", ".HKO", ".HDC", ".RGR", ".RFR", ".RCN", ".RCF", ".RFC", ".RPG",
                                ".RPC", ".RKA", ".RIN", ".CRI", ".CUM", ".FXP", ".VRF", ".DSV", ".D01", ".D99",
                                ".d07"};
  const QStringList guardados = {".CAO", ".ISU", ".HED", ".RPE", ".SDE", ".ALA", ".KPV", ".CEQ", ".FRC", ".CLN",
                                 ".UNN", ".CLC", ".UNC", ".IKP", ".FPG", ".FPM", ".LMD", ".D1",  ".D001", ".DAT",
                                 ".DOS.CAO", ".DOS.D01", ".DXX"};
  for (const QString& s : purgados + guardados) ASSERT_TRUE(EscribirBytes(base + s, "x"));
  ASSERT_TRUE(EscribirBytes(base + QStringLiteral(".INV"), "x"));
  ASSERT_TRUE(EscribirBytes(base + QStringLiteral(".MOV"), "x"));
  for (const char* p : {"RVI.TMP", "IVC.TMP", "APUSR2.TMP", "PLANILLA.TMP", "DESCPLA.TMP", "RESUCENT.TMP", "RESUPROV.TMP"})
    ASSERT_TRUE(EscribirBytes(Programa() + QLatin1String(p), "x"));
  ASSERT_TRUE(EscribirBytes(Programa() + QStringLiteral("VELMARA.INI"), "x"));

  // Any mode other than 1 and 2 leaves both inventory work files and the rebuild flag.
  Almacen().AlmacenModificado = 0;
  EliminarArchivosTrabajo(3);
  for (const QString& s : purgados) EXPECT_FALSE(QFile::exists(base + s)) << s.toStdString();
  for (const QString& s : guardados) EXPECT_TRUE(QFile::exists(base + s)) << s.toStdString();
  EXPECT_TRUE(QFile::exists(base + QStringLiteral(".INV")));
  EXPECT_TRUE(QFile::exists(base + QStringLiteral(".MOV")));
  EXPECT_EQ(Almacen().AlmacenModificado, 0);
  for (const char* p : {"RVI.TMP", "IVC.TMP", "APUSR2.TMP", "PLANILLA.TMP", "DESCPLA.TMP", "RESUCENT.TMP", "RESUPROV.TMP"})
    EXPECT_FALSE(QFile::exists(Programa() + QLatin1String(p))) << p;
  EXPECT_TRUE(QFile::exists(Programa() + QStringLiteral("VELMARA.INI")));

  EliminarArchivosTrabajo(2);
  EXPECT_TRUE(QFile::exists(base + QStringLiteral(".INV")));
  EXPECT_FALSE(QFile::exists(base + QStringLiteral(".MOV")));
  EXPECT_EQ(Almacen().AlmacenModificado, 0);
  EliminarArchivosTrabajo(1);
  EXPECT_FALSE(QFile::exists(base + QStringLiteral(".INV")));
  EXPECT_EQ(Almacen().AlmacenModificado, -1);
}

// Every file of the deleted store goes, its lists and formats with its 27 (a store later
// made under its name would take them as its own); its audit log and lock files stay, and
// no file of another store, not even of one whose name begins with its own.
TEST_F(RutasPrueba, EliminarArchivosAlmacenTodosLosDelAlmacen) {
  const QString base = Datos() + QStringLiteral("OBRA");
  ArmarAlmacen(base, "A");
  for (const char* e : {"LMD", "CLN", "UNC", "IKP", "FPG", "D07", "LST", "KJ", "VCN", "INS"})  // not in the 27
    ASSERT_TRUE(EscribirBytes(base + u'.' + QLatin1String(e), "x"));
  ASSERT_TRUE(EscribirBytes(base + QStringLiteral(".HSI"), "x"));   // work file, not current paths
  for (const char* f : {"OTRA.ISU", "OBRA.LOG", "OBRA.005", "OBRA.DOS.CLN", "OBRA.D7", "OBRA.DXY"})
    ASSERT_TRUE(EscribirBytes(Datos() + QLatin1String(f), "x"));

  // An empty base removes no store file but purges the work files of the current paths.
  AsignarRutasAlmacen(base);
  Almacen().AlmacenModificado = 0;
  EXPECT_TRUE(EliminarArchivosAlmacen(QString(), false));
  EXPECT_TRUE(QFile::exists(base + QStringLiteral(".ISU")));
  EXPECT_FALSE(QFile::exists(base + QStringLiteral(".HSI")));
  EXPECT_EQ(Almacen().AlmacenModificado, -1);

  EXPECT_TRUE(EliminarArchivosAlmacen(base, false));
  EXPECT_EQ(Archivos(Datos()), (QStringList{QStringLiteral("OBRA.005"), QStringLiteral("OBRA.D7"),
                                            QStringLiteral("OBRA.DOS.CLN"), QStringLiteral("OBRA.DXY"),
                                            QStringLiteral("OBRA.LOG"), QStringLiteral("OTRA.ISU")}));
}

// A store renamed or moved takes its lists, formats, view state, listing copy and kept
// report files along (every file of the path table in the store's folder but its 27, and
// the chart caches), each with its bytes, replacing a file of that name; its audit log and
// locks stay.
TEST_F(RutasPrueba, MoverArchivosAdicionalesLosLlevaTodos) {
  const QString base = Datos() + QStringLiteral("OBRA");
  QDir().mkpath(Datos() + QStringLiteral("otra"));
  const QString nueva = Datos() + QStringLiteral("otra/NUEVA");
  ArmarAlmacen(base, "A");
  QStringList adicionales = {QStringLiteral("D12")};
  for (int n = 1; n <= NumeroRutasAlmacen; ++n) {
    const QString sufijo = SufijoRutaAlmacen(n);
    if (!sufijo.startsWith(u'.')) continue;  // the program folder's work files
    bool delCatalogo = false;
    for (int i = 1; i <= NumeroExtensiones; ++i) delCatalogo = delCatalogo || sufijo.mid(1) == ExtensionArchivo(i);
    if (!delCatalogo) adicionales << sufijo.mid(1);
  }
  for (const char* e : {"LST", "KJ", "VCN", "LMD", "CLN"}) EXPECT_TRUE(adicionales.contains(QLatin1String(e))) << e;
  for (const QString& e : adicionales) ASSERT_TRUE(EscribirBytes(base + u'.' + e, e.toStdString()));
  ASSERT_TRUE(EscribirBytes(nueva + QStringLiteral(".CLN"), "vieja"));
  for (const char* f : {"OBRA.LOG", "OBRA.014", "OBRA.DOS.UNC"}) ASSERT_TRUE(EscribirBytes(Datos() + QLatin1String(f), f));
  QStringList esperadas;
  for (const QString& e : adicionales) esperadas << base + u'.' + e;
  QStringList halladas = ArchivosAdicionalesAlmacen(base);
  halladas.sort();
  esperadas.sort();
  EXPECT_EQ(halladas, esperadas);

  EXPECT_TRUE(MoverArchivosAdicionales(base, nueva));
  for (const QString& e : adicionales) {
    EXPECT_FALSE(QFile::exists(base + u'.' + e)) << e.toStdString();
    EXPECT_EQ(LeerBytes(nueva + u'.' + e), e.toStdString()) << e.toStdString();
  }
  for (const char* f : {"OBRA.LOG", "OBRA.014", "OBRA.DOS.UNC"}) EXPECT_EQ(LeerBytes(Datos() + QLatin1String(f)), f);
  EXPECT_TRUE(QFile::exists(base + QStringLiteral(".ISU")));  // the 27 are copied by their own step
}

TEST_F(RutasPrueba, CopiarAlmacenComoNuevoNombre) {
  const QString base = Datos() + QStringLiteral("OBRA");
  const QString nueva = Datos() + QStringLiteral("NUEVA");
  ArmarAlmacen(base, "ORIGEN");
  ASSERT_TRUE(EscribirBytes(base + QStringLiteral(".HSI"), "historial"));  // work files are not copied
  // An older store already under the new name: its files go to the trash first, so
  // none of them survives into the copy.
  ArmarAlmacen(nueva, "VIEJA");
  ASSERT_TRUE(EscribirBytes(nueva + QStringLiteral(".EMP"), "empleados viejos"));
  AsignarRutasAlmacen(base);

  ASSERT_TRUE(CopiarAlmacenComo(nueva));
  for (const char* e : {"CAO", "ISU", "SOL", "PLO", "UNN", "ATZ"})
    EXPECT_EQ(LeerBytes(nueva + u'.' + QLatin1String(e)), LeerBytes(base + u'.' + QLatin1String(e))) << e;
  EXPECT_FALSE(QFile::exists(nueva + QStringLiteral(".EMP")));
  EXPECT_FALSE(QFile::exists(nueva + QStringLiteral(".HSI")));
  EXPECT_FALSE(QFile::exists(base + QStringLiteral(".HSI")));  // purged: a work file of the current paths
  // The old files are in the trash, not gone for good.
  const QStringList papelera =
      QDir(Raiz() + QStringLiteral("xdg/Trash/files")).entryList(QDir::Files);
  EXPECT_TRUE(papelera.contains(QStringLiteral("NUEVA.EMP"))) << papelera.join(u',').toStdString();
  // Copying the store onto its own name loses nothing.
  const std::string antes = LeerBytes(base + QStringLiteral(".ISU"));
  EXPECT_TRUE(CopiarAlmacenComo(base));
  EXPECT_EQ(LeerBytes(base + QStringLiteral(".ISU")), antes);
}

// Where the old files of the target cannot be removed, nothing is copied over them:
// the result would mix two stores.
TEST_F(RutasPrueba, CopiarAlmacenComoSinPapeleraNoMezclaAlmacenes) {
  const QString base = Datos() + QStringLiteral("OBRA");
  const QString nueva = Datos() + QStringLiteral("NUEVA");
  ArmarAlmacen(base, "ORIGEN");
  ArmarAlmacen(nueva, "VIEJA");
  const std::string viejo = LeerBytes(nueva + QStringLiteral(".ISU"));
  const QString noCarpeta = Raiz() + QStringLiteral("no_es_carpeta");
  ASSERT_TRUE(EscribirBytes(noCarpeta, "x"));
  qputenv("XDG_DATA_HOME", noCarpeta.toUtf8());  // no trash anywhere
  AsignarRutasAlmacen(base);
  EXPECT_FALSE(CopiarAlmacenComo(nueva));  // "delete for good?" answered with the default, No
  EXPECT_FALSE(GuionUsuario::Mostrados().empty());
  EXPECT_EQ(LeerBytes(nueva + QStringLiteral(".ISU")), viejo);
  EXPECT_TRUE(QFile::exists(nueva + QStringLiteral(".CAO")));
  EXPECT_NE(LeerBytes(nueva + QStringLiteral(".CAO")), LeerBytes(base + QStringLiteral(".CAO")));
}

TEST_F(RutasPrueba, CopiarArchivoACarpeta) {
  const QString otra = Raiz() + QStringLiteral("temporal/");
  ASSERT_TRUE(QDir().mkpath(otra));
  ASSERT_TRUE(EscribirBytes(Datos() + QStringLiteral("OBRA.ISU"), "nuevo"));
  ASSERT_TRUE(EscribirBytes(otra + QStringLiteral("obra.isu"), "viejo"));
  // The file of that name in another case is replaced, not duplicated.
  EXPECT_EQ(CopiarArchivoACarpeta(otra, Datos() + QStringLiteral("OBRA.ISU")), otra + QStringLiteral("obra.isu"));
  EXPECT_EQ(Archivos(otra), QStringList{QStringLiteral("obra.isu")});
  EXPECT_EQ(LeerBytes(otra + QStringLiteral("obra.isu")), "nuevo");
  // A missing source gives the target path and copies nothing.
  QString sinBarra = otra;
  sinBarra.chop(1);
  EXPECT_EQ(CopiarArchivoACarpeta(sinBarra, Datos() + QStringLiteral("OBRA.EMP")), otra + QStringLiteral("OBRA.EMP"));
  EXPECT_FALSE(QFile::exists(otra + QStringLiteral("OBRA.EMP")));
  // A folder that does not exist: empty text.
  EXPECT_TRUE(CopiarArchivoACarpeta(Raiz() + QStringLiteral("no/hay/"), Datos() + QStringLiteral("OBRA.ISU")).isEmpty());
}

TEST_F(RutasPrueba, ListaDeRespaldoConYSinPresupuesto) {
  const QString base = Datos() + QStringLiteral("OBRA");
  const QString ppto = Datos() + QStringLiteral("PPTO");
  auto cabecera = [&](const char* version) {
    std::string s = std::string(version) + "\r\nObra\r\nDueño\r\nContratista\r\n\r\n";
    s += (ppto.toStdString() + "\r\n");
    ASSERT_TRUE(EscribirBytes(base + QStringLiteral(".CAO"), s));
  };
  // The question as the backup windows put it.
  auto preguntar = [](const Aviso& pregunta) { return MostrarAviso(pregunta) == RespSi; };
  cabecera("VELMARA 1.83");
  // No budget file yet: no question.
  ListarArchivosRespaldo(base, preguntar);
  EXPECT_EQ(RutasAlmacen().ListaArchivosRespaldo.size(), 27);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  EXPECT_EQ(RutasAlmacen().ListaArchivosRespaldo.at(0), base + QStringLiteral(".CAO"));
  EXPECT_EQ(RutasAlmacen().ListaArchivosRespaldo.at(26), base + QStringLiteral(".UNN"));

  ASSERT_TRUE(EscribirBytes(ppto + QStringLiteral(".ZLT"), "x"));
  GuionUsuario::Responder(RespNo);
  ListarArchivosRespaldo(base, preguntar);
  EXPECT_EQ(RutasAlmacen().ListaArchivosRespaldo.size(), 27);
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, QStringLiteral("Desea incluir el Presupuesto en la copia de seguridad?"));
  EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Backup"));

  GuionUsuario::Responder(RespSi);
  ListarArchivosRespaldo(base, preguntar);
  const QStringList& l = RutasAlmacen().ListaArchivosRespaldo;
  ASSERT_EQ(l.size(), 36);
  EXPECT_EQ(l.at(27), ppto + QStringLiteral(".ZLT"));
  EXPECT_EQ(l.at(35), ppto + QStringLiteral(".CRN"));

  // Without the offer, or with a version whose budget line is not read: no question.
  GuionUsuario::Limpiar();
  ListarArchivosRespaldo(base);
  cabecera("VELMARA 1.80");
  ListarArchivosRespaldo(base, preguntar);
  EXPECT_EQ(RutasAlmacen().ListaArchivosRespaldo.size(), 27);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

TEST_F(RutasPrueba, PruebaDeAccesoALaCarpeta) {
  // The refusal shown as the windows show it.
  auto probar = [](const QString& ruta) {
    Aviso denegado;
    const int r = ProbarAccesoCarpeta(ruta, &denegado);
    MostrarAviso(denegado);
    return r;
  };
  const QString cao = Datos() + QStringLiteral("OBRA.CAO");
  EXPECT_EQ(probar(cao), AccesoPermitido);  // missing: nothing tested
  ASSERT_TRUE(EscribirBytes(cao, "VELMARA 1.83\r\n"));
  EXPECT_EQ(probar(cao), AccesoPermitido);
  EXPECT_EQ(Archivos(Datos()), QStringList{QStringLiteral("OBRA.CAO")});  // the test file is gone
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());

  const QString oculto = Datos() + QStringLiteral(".OCULTA.CAO");
  ASSERT_TRUE(EscribirBytes(oculto, "VELMARA 1.83\r\n"));
  EXPECT_EQ(probar(oculto), AccesoOculto);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Es un proyecto oculto del sistema y no se\nha permitido el acceso.")));
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Acceso Denegado"));

  // Refusals need a user who is stopped by permissions (as root, the guard works as "nobody").
  GuionUsuario::Limpiar();
  const auto abierta = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                       QFile::ReadOther | QFile::ExeOther;
  ASSERT_TRUE(QFile::setPermissions(Datos(), abierta));
  ASSERT_TRUE(QFile::setPermissions(cao, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  {
    prueba::SinPrivilegios usuario(Raiz(), {Datos()});
    ASSERT_TRUE(usuario.Vale());
    EXPECT_EQ(ProbarAccesoCarpeta(cao), AccesoSoloLectura);
    EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    EXPECT_EQ(probar(cao), AccesoSoloLectura);
  }
  EXPECT_EQ(GuionUsuario::UltimoTexto(),
            QStringLiteral("El proyecto que intenta abrir:\n%1\nEstá protegido contra escritura.\n\n"
                           "Contacte a su Administrador para mayor información.")
                .arg(cao));

  // A store anyone may write, in a folder where this user may not create files.
  ASSERT_TRUE(QFile::setPermissions(cao, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                                             QFile::ReadOther | QFile::WriteOther));
  ASSERT_TRUE(QFile::setPermissions(Datos(), abierta & ~QFile::WriteOwner));
  {
    prueba::SinPrivilegios usuario(Raiz(), {Datos()});
    ASSERT_TRUE(usuario.Vale());
    EXPECT_EQ(probar(cao), AccesoCarpetaDenegada);
  }
  QFile::setPermissions(Datos(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QFile::setPermissions(cao, QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Está ubicado en una carpeta de red a la cual\nusted no tiene permitido el acceso.")));
  EXPECT_EQ(Archivos(Datos()), (QStringList{QStringLiteral(".OCULTA.CAO"), QStringLiteral("OBRA.CAO")}));
}

// The box before what reads store files: only the files that are there and this user may
// not read, each once with its owner; nothing for readable or missing files.
TEST_F(RutasPrueba, ArchivosSinLecturaEnUnaCaja) {
  QDir().mkpath(Datos());
  const QString a = Datos() + QStringLiteral("OBRA.ISU"), b = Datos() + QStringLiteral("OBRA.EDA"),
                c = Datos() + QStringLiteral("OBRA.CEN"), falta = Datos() + QStringLiteral("OBRA.SDA");
  for (const QString& r : {a, b, c}) ASSERT_TRUE(EscribirBytes(r, "x"));
  for (const QString& r : {a, b}) QFile::setPermissions(r, QFile::WriteOwner);
  const QString dueno = ::geteuid() == 0 ? QStringLiteral(" (del usuario root)") : QString();
  prueba::SinPrivilegios usuario(Raiz(), {Datos()});
  ASSERT_TRUE(usuario.Vale());
  EXPECT_TRUE(AvisoArchivosSinLectura({c, falta, QString()}).Vacio());
  EXPECT_TRUE(ArchivosLegibles({c, falta}));
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  const Aviso uno = AvisoArchivosSinLectura({c, a, a});
  EXPECT_EQ(uno.Titulo, QStringLiteral("Acceso Denegado"));
  EXPECT_EQ(uno.Texto, QStringLiteral("No se puede leer el archivo del almacén:\n%1%2\nPermiso denegado: este usuario no "
                                      "tiene permiso para leerlo.\n\nNo se abrirá lo que use ese archivo hasta que su "
                                      "dueño, o el administrador del equipo, le dé permiso de lectura sobre él.")
                           .arg(a, dueno));
  EXPECT_FALSE(ArchivosLegibles({a, falta, b, c}));
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto,
            QStringLiteral("No se pueden leer los siguientes archivos del almacén:\n%1%3\n%2%3\nPermiso denegado: este "
                           "usuario no tiene permiso para leerlos.\n\nNo se abrirá lo que use esos archivos hasta que el "
                           "dueño de cada uno, o el administrador del equipo, le dé permiso de lectura sobre ellos.")
                .arg(a, b, dueno));
}

TEST_F(RutasPrueba, ArchivoDelPrograma) {
  RutasAlmacen().PaginaWeb = QStringLiteral("antes");
  LeerArchivoPrograma();  // missing: unchanged
  EXPECT_EQ(RutasAlmacen().PaginaWeb, QStringLiteral("antes"));
  ASSERT_TRUE(EscribirBytes(Programa() + QStringLiteral("PROGRAMA.DAT"), "www.ejemplo.com\r\nsoporte@ejemplo.com\r\n"));
  LeerArchivoPrograma();
  EXPECT_EQ(RutasAlmacen().PaginaWeb, QStringLiteral("www.ejemplo.com"));
  EXPECT_EQ(RutasAlmacen().CorreoSoporte, QStringLiteral("soporte@ejemplo.com"));
}

TEST(ListaRecientes, AlFrenteYCortada) {
  struct Caso {
    QStringList lista;
    int maximo;
    QString texto;
    QStringList esperado;
  };
  const Caso casos[] = {
      {{"A", "B", "C"}, 6, "C", {"C", "A", "B"}},
      {{"A", "B", "C", "D", "E", "F"}, 6, "G", {"G", "A", "B", "C", "D", "E"}},
      {{}, 6, "A", {"A"}},
      {{"A", "B"}, 6, "A", {"A", "B"}},
  };
  for (const Caso& c : casos) {
    QStringList l = c.lista;
    AgregarAListaRecientes(l, c.maximo, c.texto);
    EXPECT_EQ(l, c.esperado) << c.texto.toStdString();
  }
}

}  // namespace
}  // namespace velmara
