// Two ordinary users of the computer share a store in a folder of their group. A file of
// the store that the first one keeps to himself stops, for the second, whatever reads it:
// the data window, the report or the tool does not open, one box (and one only) names the
// file and its owner and says why, and no file of the store changes; nothing is shown
// empty for want of the file. A save into his file that she may read but not write is
// refused naming him, as the store's opening already named him.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

#include <QLineEdit>
#include <QPushButton>

#include "app/conexiones.h"
#include "documents/sesion_documento.h"
#include "documents/ventanas/ventana_documento.h"
#include "editor/ventana_calendario.h"
#include "editor/ventana_editor.h"
#include "kernel/firmas.h"
#include "kernel/prefijos.h"
#include "kernel/rutas.h"
#include "platform/confirmar_impresion.h"
#include "platform/cuadricula.h"
#include "platform/impresora.h"
#include "platform/ventanas.h"
#include "reporting/config_impresion.h"
#include "reporting/exportar_hoja.h"
#include "reporting/reconstruir.h"
#include "reporting/ventana_informe.h"
#include "shell/datos_generales.h"
#include "shell/ventana_firmas.h"
#include "shell/ventana_prefijos.h"
#include "tests/apoyo/bytes_carpetas.h"
#include "tests/shell/almacen_compartido.h"
#include "tests/apoyo/ventana_menu.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"
#include "tests/shell/principal_apoyo.h"
#include "tests/shell/salida_tecleada.h"
#include "tools/importacion_maestros.h"
#include "tools/menus_importar.h"
#include "tools/importar_zelto.h"
#include "tools/saldos_iniciales.h"

namespace velmara::prueba {
namespace {

class ArchivosAjenos : public EntornoPrincipal {
 protected:
  void TearDown() override {
    FijarGuionDialogos(nullptr);
    Impresion().GrillaImpresion = nullptr;
    if (xdg_) qputenv("XDG_DATA_HOME", *xdg_);
    else qunsetenv("XDG_DATA_HOME");
    BorrarVentanas<VentanaEditor>();
    BorrarVentanas<VentanaInforme>();
    ventana.reset();
    DesconectarPartesPrograma();
    EntornoPrincipal::TearDown();
  }

  QString Carpeta() const { return Datos() + QStringLiteral("obra/"); }
  QString Base() const { return Carpeta() + QStringLiteral("OBRA"); }
  QString Ruta(const char* extension) const { return Base() + u'.' + QLatin1String(extension); }

  // The program started and a store saved with an insumo, a centre, an employee, a
  // supplier, an entry, an exit, a contract and the inventory's work file; the store's
  // folder is the group's (2775) and every file is the first user's, 0664. The program's
  // own folders are the second user's.
  Velmaraf* Preparar() {
    ConectarPartesPrograma();
    Velmaraf* v = Arrancar(QStringLiteral("M"));
    EXPECT_NE(v, nullptr);
    if (!v) return nullptr;
    ServiciosAlmacen().MostrarResumenAlmacen = [](int) {};
    EXPECT_TRUE(QDir().mkpath(Carpeta()));
    NuevoAlmacenVacio();
    Almacen().AlmacenSinGrabar = -1;
    GuionUsuario::ResponderTexto(Base());
    EXPECT_TRUE(GrabarAlmacen(0));
    LlenarAlmacenCompartido();
    if (!usuarios_.Conocer()) return nullptr;
    uidUno_ = usuarios_.Uno();
    for (const QString& c : {Programa(), Sistema()}) usuarios_.DarADos(c);
    // The second user's trash, where a file sent to the trash by her would go.
    if (qEnvironmentVariableIsSet("XDG_DATA_HOME")) xdg_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", Xdg().toUtf8());
    EXPECT_TRUE(QDir().mkpath(Xdg()));
    usuarios_.DarADos(Xdg());
    usuarios_.DarAlGrupo(Carpeta());
    GuionUsuario::Limpiar();
    return v;
  }

  // For the rest of its scope the test is the second user (umask 022).
  std::unique_ptr<SinPrivilegios> ComoSegunda() {
    auto u = std::make_unique<SinPrivilegios>(Raiz(), QStringList{Carpeta(), Programa(), Sistema(), Xdg()},
                                              kUsuarioDos, mode_t(022));
    EXPECT_TRUE(u->Vale());
    return u;
  }
  QString Xdg() const { return Raiz() + QStringLiteral("xdg"); }
  // What went to the second user's trash.
  QStringList EnLaPapelera() const {
    return QDir(Xdg() + QStringLiteral("/Trash/files")).entryList(QDir::Files | QDir::Hidden);
  }
  // The refusal of a file of the first user's that the second may not replace.
  QString Negativa(const QString& ruta) const {
    return QStringLiteral("No fue posible grabar el archivo:\n%1 (del usuario %2)\nAcceso denegado.")
        .arg(ruta, QLatin1String(kUsuarioUno));
  }
  // Every file of the store but its log, with its bytes (read as root).
  std::string ArchivosSinLog() const {
    std::string t;
    for (const QString& n : QDir(Carpeta()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
      if (n != QStringLiteral("OBRA.LOG")) t += n.toStdString() + "=" + LeerBytes(Carpeta() + n) + "|";
    return t;
  }

  static void Modo(const QString& ruta, mode_t modo) { ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), modo), 0); }

  // The top-level windows shown but the main window.
  static int VentanasAbiertas(QWidget* principal) {
    QApplication::processEvents();
    int n = 0;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t != principal && t->isVisible()) ++n;
    return n;
  }

  UsuariosDelGrupo usuarios_;
  uid_t uidUno_ = 0;
  std::optional<QByteArray> xdg_;
};

// With each file made the first user's alone (0600), the second user's entry that reads
// it: "Entradas de Almacén" (Ctrl+E), "Inventario de Almacén", the insumo master, the
// contracts (Ctrl+K: its own file and the centres and contractors it shows, each asked
// nothing about the budget first), a report, "Prefijos" and "Firmas". Each shows one box
// titled "Acceso Denegado" naming the file and its owner, opens no window, and changes no
// file. Before, the entries opened in the creation view on "1 / 0" after the same error
// twice, the inventory listed an empty grid after a box titled with a function's name, and
// the prefixes and signatures showed blank prefixes and the default signatures.
TEST_F(ArchivosAjenos, LoQueNoPuedeLeerNoSeAbre) {
  if (::geteuid() != 0) GTEST_SKIP() << "two users of the computer are needed, and only root can make them";
  Velmaraf* v = Preparar();
  ASSERT_NE(v, nullptr);
  {
    auto dos = ComoSegunda();
    ASSERT_TRUE(AbrirAlmacen(Base()));
    EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
  }
  const struct {
    const char* extension;
    const char* entrada;
  } casos[] = {{"EDA", "mnuEntradas"},           {"INV", "mnuInventario"}, {"ISU", "mnuInsumos"},
               {"CON", "mnuContratos"},          {"CEN", "mnuContratos"},  {"PRO", "mnuContratos"},
               {"PRO", "mnuResumenProveedores"}, {"SDA", "mnuHistorial(0)"}, {"PFJ", "mnuPrefijos"},
               {"FIR", "mnuFirmas"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.entrada);
    const QString privado = Ruta(c.extension);
    Modo(privado, 0600);
    const std::string antes = BytesCarpetas({Carpeta()});
    {
      auto dos = ComoSegunda();
      GuionUsuario::Limpiar();
      v->EjecutarEntrada(QString::fromLatin1(c.entrada));
      EXPECT_EQ(VentanasAbiertas(v), 0);
      ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u) << GuionUsuario::UltimoTexto().toStdString();
      const MensajeMostrado& m = GuionUsuario::Mostrados()[0];
      EXPECT_EQ(m.titulo, QStringLiteral("Acceso Denegado"));
      EXPECT_EQ(m.texto, QStringLiteral("No se puede leer el archivo del almacén:\n%1 (del usuario %2)\nPermiso "
                                        "denegado: este usuario no tiene permiso para leerlo.\n\nNo se abrirá lo que "
                                        "use ese archivo hasta que su dueño, o el administrador del equipo, le dé "
                                        "permiso de lectura sobre él.")
                             .arg(privado, QLatin1String(kUsuarioUno)));
      EXPECT_TRUE(v->isEnabled());
    }
    EXPECT_EQ(BytesCarpetas({Carpeta()}), antes);
    Modo(privado, 0664);
  }
}

// The exits are the first user's, 0644: the second one sees them, and her save of a new
// exit is refused naming him, with nothing written (but the store's log of her window's
// opening and closing).
TEST_F(ArchivosAjenos, LaGrabacionRechazadaNombraAlDueno) {
  if (::geteuid() != 0) GTEST_SKIP() << "two users of the computer are needed, and only root can make them";
  Velmaraf* v = Preparar();
  ASSERT_NE(v, nullptr);
  Modo(Ruta("SDA"), 0644);
  // Every file but the store's log and the window's lock (read as root).
  auto archivos = [&] {
    std::string t;
    for (const QString& n : QDir(Carpeta()).entryList(QDir::Files | QDir::Hidden, QDir::Name))
      if (n != QStringLiteral("OBRA.LOG") && n != QStringLiteral("OBRA.014"))
        t += n.toStdString() + "=" + LeerBytes(Carpeta() + n) + "|";
    return t;
  };
  auto dos = ComoSegunda();
  ASSERT_TRUE(AbrirAlmacen(Base()));
  GuionUsuario::Limpiar();
  EstadoVentanas()[VentanaSalidas] = {Vista::Ficha, 1, 1, 1, 0};
  ASSERT_TRUE(v->EjecutarEntrada(QStringLiteral("mnuSalidas")));
  VentanaDocumento* w = nullptr;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<VentanaDocumento*>(t); d && d->isVisible()) w = d;
  ASSERT_NE(w, nullptr) << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
  // Read as root, who may read every file.
  dos.reset();
  const std::string antes = archivos();
  dos = ComoSegunda();
  SesionDocumento& s = w->Sesion();
  EXPECT_EQ(s.Editor().NumRegistros, 1);
  ASSERT_TRUE(s.CambiarVista(Vista::Creacion));
  TeclearSalida(s);
  GuionUsuario::Limpiar();
  EXPECT_FALSE(s.GrabarDocumento(true));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No fue posible grabar el archivo:\n%1 (del usuario %2)\n")
                                         .arg(Ruta("SDA"), QLatin1String(kUsuarioUno))))
      << GuionUsuario::UltimoTexto().toStdString();
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea grabarlos?"));
  w->close();
  QApplication::processEvents();
  EXPECT_FALSE(HayVentanaDatosAbierta());
  dos.reset();
  EXPECT_EQ(archivos(), antes);
}

// The first user keeps a file of the store to himself (0644, which the group's folder
// would let the second one replace by rename). Every command of hers that rewrites that
// file whole, or sends it to the trash to make it anew, is refused before anything is
// written, naming the file and its owner: every file keeps its bytes and nothing goes to
// her trash. Before, the text import in replace mode sent his insumos to her trash and
// wrote hers ("Se importaron exitosamente 1 Insumos"), and the rebuild, the prefixes and
// the signatures replaced his files without a word.
TEST_F(ArchivosAjenos, LoQueSeReescribeEnteroNoReemplazaLoAjeno) {
  if (::geteuid() != 0) GTEST_SKIP() << "two users of the computer are needed, and only root can make them";
  Velmaraf* v = Preparar();
  ASSERT_NE(v, nullptr);
  const QString texto = Programa() + QStringLiteral("insumos.txt");
  ASSERT_TRUE(EscribirBytes(texto, "X1\tDE ELLA\n"));
  // Another store to import from: a copy of this one's header and insumos.
  const QString otra = Datos() + QStringLiteral("otra/");
  ASSERT_TRUE(QDir().mkpath(otra));
  for (const char* e : {"CAO", "ISU"}) ASSERT_TRUE(QFile::copy(Ruta(e), otra + QStringLiteral("OTRA.") + QLatin1String(e)));
  {
    auto dos = ComoSegunda();
    ASSERT_TRUE(AbrirAlmacen(Base()));
    EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
  }
  const std::vector<std::string> prefijos = Prefijos().PrefijosDocumentos;
  const QString firma = Firmas().TextosFirmas[0];
  struct Caso {
    const char* nombre;
    const char* extension;
    std::function<void()> correr;
    QString texto;
  };
  const std::vector<Caso> casos = {
      {"Importar texto delimitado, reemplazando", "ISU",
       [&] {
         GuionUsuario::Responder(2);  // "Borrar la información existente..."
         GuionUsuario::ResponderTexto(texto);
         GuionUsuario::Responder(RespAceptar);  // the columns as proposed
         EXPECT_EQ(ClickImportarTexto(1), 0);
       },
       Negativa(Ruta("ISU"))},
      {"Importar de otro almacén, reemplazando", "ISU",
       [&] {
         const ResultadoImportacionMaestros r =
             ImportarDesdeAlmacen(*TipoDeImportacion(1), 2, otra + QStringLiteral("OTRA"), nullptr);
         EXPECT_EQ(r.Escritos, 0);
         if (!r.Error.isEmpty()) MsgBox(r.Error, Msg::Critico);
       },
       Negativa(Ruta("ISU"))},
      {"Reconstruir el Almacén", "ISU", [&] { EXPECT_FALSE(EjecutarReconstruccion(0, 1)); },
       QStringLiteral("Ocurrió un error de lectura/escritura al tratar de acceder a los archivos del almacén.\n"
                      "Verifique que el acceso a la unidad, carpeta y/o archivos del almacén no tengan "
                      "restricciones.\n\n") +
           Negativa(Ruta("ISU")).mid(QStringLiteral("No fue posible grabar el archivo:\n").size())},
      {"Borrar Saldos Iniciales", "ISU",
       [&] {
         GuionUsuario::Responder(RespAceptar);
         EXPECT_FALSE(BorrarSaldosIniciales());
       },
       Negativa(Ruta("ISU"))},
      {"Prefijos, Grabar", "PFJ",
       [&] {
         FijarGuionDialogos([](QDialog& d) {
           auto& w = dynamic_cast<VentanaPrefijos&>(d);
           w.Texto(0)->setText(QStringLiteral("ELLA"));
           w.ClickGrabar();
           d.reject();
         });
         v->EjecutarEntrada(QStringLiteral("mnuPrefijos"));
         FijarGuionDialogos(nullptr);
       },
       Negativa(Ruta("PFJ"))},
      {"Firmas, Aceptar", "FIR",
       [&] {
         FijarGuionDialogos([](QDialog& d) {
           auto& w = dynamic_cast<VentanaFirmas&>(d);
           w.Texto(0)->setText(QStringLiteral("FIRMA DE ELLA"));
           w.ClickAceptar();
           d.reject();
         });
         v->EjecutarEntrada(QStringLiteral("mnuFirmas"));
         FijarGuionDialogos(nullptr);
       },
       QStringLiteral("Ocurrió un error al grabar las firmas (13)\n\n") + Negativa(Ruta("FIR"))},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Modo(Ruta(c.extension), 0644);
    const std::string antes = ArchivosSinLog();
    {
      auto dos = ComoSegunda();
      GuionUsuario::Limpiar();
      c.correr();
      ASSERT_EQ(GuionUsuario::Mostrados().empty() ? QString() : GuionUsuario::Mostrados().back().texto, c.texto);
      EXPECT_TRUE(v->isEnabled());
    }
    EXPECT_EQ(ArchivosSinLog(), antes);
    EXPECT_TRUE(EnLaPapelera().isEmpty()) << EnLaPapelera().join(u' ').toStdString();
    Modo(Ruta(c.extension), 0664);
  }
  // What she sees stays what his files hold.
  EXPECT_EQ(Prefijos().PrefijosDocumentos, prefijos);
  EXPECT_EQ(Firmas().TextosFirmas[0], firma);
}

// A budget imported by the second user while one file the import writes is the first
// user's, 0644: the store's insumos, centres, accounts, copy of the budget's listing or
// header, or a file of the budget (its records, its listings). "Importar Presupuesto",
// replacing and adding, and "Refrescar" each show one box that names that file and its
// owner, before anything is written or sent to the trash: every file of the store and the
// budget keeps its bytes and nothing goes to her trash. Before, replacing sent his insumos
// to her trash and wrote hers, adding appended six insumos, and only then was his centres
// file refused.
TEST_F(ArchivosAjenos, LaImportacionDelPresupuestoNoEscribeNadaSobreLoAjeno) {
  if (::geteuid() != 0) GTEST_SKIP() << "two users of the computer are needed, and only root can make them";
  Velmaraf* v = Preparar();
  ASSERT_NE(v, nullptr);
  const QString ppto = Carpeta() + QStringLiteral("EDIFICIO");
  auto importar = [&](int modo) {
    GuionUsuario::Limpiar();
    GuionUsuario::ResponderTexto(ppto);
    GuionUsuario::Responder(modo);
    GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de importar el Presupuesto"));
    ServiciosAlmacen().MostrarResumenAlmacen = [](int) {
      GuionUsuario::Responder(RespNo, QStringLiteral("Desea vincular este Almacén"));
    };
    ClickImportarPresupuesto();
  };
  auto refrescar = [&] {
    GuionUsuario::Limpiar();
    GuionUsuario::Responder(RespAceptar, QStringLiteral("VELMARA se dispone a importar de nuevo"));
    CamposGenerales campos;
    campos.Presupuesto = ppto;
    LogicaGeneral().Actualizar(campos);
  };
  // The budget beside the store, imported once, so that every file an import writes is
  // there (the listings, the store's copy of them, the accounts); then every file of the
  // folder is the first user's again.
  auto delPrimero = [&] {
    for (const QString& n : QDir(Carpeta()).entryList(QDir::Files | QDir::Hidden)) {
      ASSERT_EQ(::chown(QFile::encodeName(Carpeta() + n).constData(), uidUno_, ::getgrnam(kGrupoObra)->gr_gid), 0);
      Modo(Carpeta() + n, 0664);
    }
  };
  ASSERT_TRUE(prueba::PresupuestoPrueba::Pequeno(ppto).Escribir());
  delPrimero();
  {
    auto dos = ComoSegunda();
    ASSERT_TRUE(AbrirAlmacen(Base()));
    importar(1);
    ASSERT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Desea vincular"))) << GuionUsuario::UltimoTexto().toStdString();
  }
  delPrimero();
  const struct {
    const char* nombre;
    std::function<void()> correr;
    std::vector<const char*> propios;  // files of the store the command writes beside those of every import
  } ordenes[] = {
      {"Importar Presupuesto, reemplazando", [&] { importar(2); }, {}},
      {"Importar Presupuesto, agregando", [&] { importar(1); }, {}},
      {"Refrescar", refrescar, {"CAO"}},
  };
  for (const auto& o : ordenes) {
    SCOPED_TRACE(o.nombre);
    std::vector<QString> archivos;
    for (const char* e : {"ISU", "CEN", "CS", "CDI"}) archivos.push_back(Ruta(e));
    for (const char* e : o.propios) archivos.push_back(Ruta(e));
    for (const char* e : {"REC", "APU", "ITM", "ACT", "IGR", "RIT", "RCL", "RCP", "DET", "BIT", "BCL", "BCP", "RAC",
                          "BAC", "CCP", "PCL"})
      archivos.push_back(ppto + u'.' + QLatin1String(e));
    for (const QString& archivo : archivos) {
      SCOPED_TRACE(archivo.toStdString());
      ASSERT_TRUE(QFileInfo::exists(archivo));
      Modo(archivo, 0644);
      const std::string antes = ArchivosSinLog();
      {
        auto dos = ComoSegunda();
        o.correr();
        // A file the import declares is refused as soon as the budget is chosen, before its
        // mode and confirmation; the others once the import knows what it writes.
        GuionUsuario::Estricto(false);
        GuionUsuario::ComprobarRespuestasUsadas();
        GuionUsuario::Estricto(true);
        int cajas = 0;
        for (const MensajeMostrado& m : GuionUsuario::Mostrados()) cajas += m.texto.startsWith(QStringLiteral("No fue"));
        EXPECT_EQ(cajas, 1);
        EXPECT_EQ(GuionUsuario::UltimoTexto(), Negativa(archivo));
        EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("exitosamente")));
        EXPECT_TRUE(v->isEnabled());
      }
      EXPECT_EQ(ArchivosSinLog(), antes);
      EXPECT_TRUE(EnLaPapelera().isEmpty()) << EnLaPapelera().join(u' ').toStdString();
      Modo(archivo, 0664);
    }
  }
  ServiciosAlmacen().MostrarResumenAlmacen = [](int) {};
}

// An export or a print to a file over one of the first user's that the second may not
// write: refused before the question whether to replace it, naming the file and its owner,
// the file as it was. A PDF the first user prints into the store's folder under umask 077
// takes the header's bits, as the workbook beside it does, so that the group may replace
// it. Before, the export over his unreadable workbook asked only "ya existe; desea
// Reemplazarlo?" and replaced it; his PDF was 0600 and her print over it said only "No
// fue posible imprimir en Archivo PDF".
TEST_F(ArchivosAjenos, ExportarEImprimirNoReemplazanLoAjeno) {
  if (::geteuid() != 0) GTEST_SKIP() << "two users of the computer are needed, and only root can make them";
  Velmaraf* v = Preparar();
  ASSERT_NE(v, nullptr);
  Cuadricula grilla;
  grilla.Rows(2);
  grilla.Cols(2);
  grilla.FixedRows(1);
  grilla.TextMatrix(0, 0, QStringLiteral("Código"));
  grilla.TextMatrix(0, 1, QStringLiteral("Descripción"));
  grilla.TextMatrix(1, 0, QStringLiteral("A1"));
  grilla.TextMatrix(1, 1, QStringLiteral("CEMENTO"));
  Impresion().GrillaImpresion = &grilla;
  ConfigImpresion& ci = ConfigImpresionActual();
  ci.FilaInicial = 0;
  ci.FilaFinal = 1;
  ci.ColumnaInicial = 0;
  ci.ColumnaFinal = 1;
  const QString libro = Carpeta() + QStringLiteral("INFORME.xlsx");
  const QString datos = Carpeta() + QStringLiteral("DATOS.TXT");
  const QString pdf = Carpeta() + QStringLiteral("MES.pdf");
  auto deUno = [&](const QString& ruta, mode_t modo) {
    ASSERT_TRUE(EscribirBytes(ruta, "de uno"));
    ASSERT_EQ(::chown(QFile::encodeName(ruta).constData(), uidUno_, ::getgrnam(kGrupoObra)->gr_gid), 0);
    Modo(ruta, modo);
  };
  // The calendar's print, accepted, to the PDF file.
  auto imprimir = [&] {
    FijarSalidaPdf(pdf);
    FijarGuionDialogos([](QDialog& d) { dynamic_cast<PrnMsg&>(d).cmdAceptar->click(); });
    GuionUsuario::ResponderTexto(pdf);
    ImprimirCalendario(2026, 8);
    FijarGuionDialogos(nullptr);
  };
  // His PDF, printed under umask 077.
  {
    SinPrivilegios uno(Raiz(), {Carpeta(), Programa(), Sistema()}, kUsuarioUno, mode_t(077));
    ASSERT_TRUE(uno.Vale());
    imprimir();
    EXPECT_TRUE(GuionUsuario::SeMostro(pdf)) << GuionUsuario::UltimoTexto().toStdString();
  }
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(pdf).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0664u);
  EXPECT_EQ(st.st_uid, uidUno_);
  deUno(libro, 0600);
  deUno(datos, 0644);
  Modo(pdf, 0644);
  const struct {
    const char* nombre;
    std::function<void()> correr;
    QString archivo;
  } casos[] = {
      {"Exportación directa", [&] { ExportarCuadricula(libro, true); }, libro},
      {"Exportación por plantilla", [&] { ExportarCuadricula(libro, false); }, libro},
      // No workbook of that name: the template's data file is his.
      {"Archivo de datos de la plantilla", [&] { ExportarCuadricula(Carpeta() + QStringLiteral("DATOS.xlsx"), false); },
       datos},
      {"Imprimir en Archivo PDF", imprimir, pdf},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const std::string antes = ArchivosSinLog();
    {
      auto dos = ComoSegunda();
      GuionUsuario::Limpiar();
      c.correr();
      ASSERT_FALSE(GuionUsuario::Mostrados().empty());
      EXPECT_EQ(GuionUsuario::Mostrados().back().texto, Negativa(c.archivo));
      EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("ya existe")));
    }
    EXPECT_EQ(ArchivosSinLog(), antes);
  }
}

}  // namespace
}  // namespace velmara::prueba
