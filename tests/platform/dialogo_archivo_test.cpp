// The file chooser: each kind's question, what a choice leaves in the value, cancelling
// and a folder that does not exist.
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>
#include <functional>

#include "platform/dialogo_archivo.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class DialogoArchivoPrueba : public prueba::EntornoPrueba {
 protected:
  // The recorded question: "title|first folder|name first shown".
  QStringList Pregunta() const {
    for (auto it = GuionUsuario::Mostrados().rbegin(); it != GuionUsuario::Mostrados().rend(); ++it)
      if (it->clase == QLatin1String("ElegirArchivo")) return it->texto.split(u'|');
    return {};
  }
};

TEST_F(DialogoArchivoPrueba, CancelarDejaElValor) {
  QString valor = QStringLiteral("/algo/Obra");
  GuionUsuario::ResponderTexto(QString(), false);
  EXPECT_FALSE(ElegirArchivo(1, &valor, Datos()));
  EXPECT_EQ(valor, QStringLiteral("/algo/Obra"));
  EXPECT_EQ(Pregunta().value(0), QStringLiteral("Abrir Almacén"));
  // Kind 1 shows no name and falls back to the data folder when the value has none.
  valor.clear();
  GuionUsuario::ResponderTexto(QString(), false);
  EXPECT_FALSE(ElegirArchivo(1, &valor, Datos()));
  EXPECT_EQ(Pregunta(), (QStringList{QStringLiteral("Abrir Almacén"), Datos(), QString()}));
}

TEST_F(DialogoArchivoPrueba, ElCaminoElegidoConservaSusMayusculas) {
  QDir().mkpath(Datos() + QStringLiteral("Obras"));
  QString valor;
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("Obras/Obra1.cao"));
  EXPECT_TRUE(ElegirArchivo(1, &valor, Datos()));
  EXPECT_EQ(valor, Datos() + QStringLiteral("Obras/Obra1"));

  // Kinds 12, 20 and 24 keep the extension.
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("Obras/mo.xlsx"));
  EXPECT_TRUE(ElegirArchivo(20, &valor, Datos()));
  EXPECT_EQ(valor, Datos() + QStringLiteral("Obras/mo.xlsx"));
}

TEST_F(DialogoArchivoPrueba, CarpetaInicialYNombreMostrado) {
  // Kind 2 with an empty value opens in the data folder.
  QString valor;
  GuionUsuario::ResponderTexto(QString(), false);
  ElegirArchivo(2, &valor, Datos());
  EXPECT_EQ(Pregunta(), (QStringList{QStringLiteral("Grabar Almacén"), Datos(), QString()}));
  // With a value, its folder and its name.
  valor = QStringLiteral("/obras/2024/Puente");
  GuionUsuario::ResponderTexto(QString(), false);
  ElegirArchivo(2, &valor, Datos());
  EXPECT_EQ(Pregunta(), (QStringList{QStringLiteral("Grabar Almacén"), QStringLiteral("/obras/2024/"), valor}));
  // Kind 6 starts in the open store's folder; kind 3 has no fallback.
  valor.clear();
  GuionUsuario::ResponderTexto(QString(), false);
  ElegirArchivo(6, &valor, Datos(), QStringLiteral("/obras/Actual"));
  EXPECT_EQ(Pregunta().value(1), QStringLiteral("/obras/"));
  GuionUsuario::ResponderTexto(QString(), false);
  ElegirArchivo(3, &valor, Datos());
  EXPECT_EQ(Pregunta().value(1), QString());
}

TEST_F(DialogoArchivoPrueba, CarpetaInexistenteYTiposFueraDeRango) {
  QString valor = QStringLiteral("antes");
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("no/hay/Obra.CAO"));
  EXPECT_FALSE(ElegirArchivo(1, &valor, Datos()));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("La carpeta indicada no existe")));
  EXPECT_EQ(valor, QStringLiteral("antes"));
  EXPECT_FALSE(ElegirArchivo(0, &valor, Datos()));
  EXPECT_FALSE(ElegirArchivo(25, &valor, Datos()));
  for (int k = 1; k <= 24; ++k) {
    const TipoDialogoArchivo t = DescribirDialogoArchivo(k);
    EXPECT_EQ(t.numero, k);
    EXPECT_FALSE(t.titulo.isEmpty());
    EXPECT_TRUE(t.filtro.contains(u'|'));
  }
  EXPECT_EQ(DescribirDialogoArchivo(15).filtro, QStringLiteral("Copia de Seguridad (*.ZIP)|*.ZIP"));
}

// Every word the chooser shows, as the user reads it: captions, tooltips, column titles.
QStringList TextosVisibles(const QFileDialog& d) {
  QStringList t{d.windowTitle()};
  for (const QLabel* l : d.findChildren<QLabel*>()) t << l->text();
  for (const QAbstractButton* b : d.findChildren<QAbstractButton*>()) t << b->text() << b->toolTip();
  if (const auto* arbol = d.findChild<QTreeView*>(QStringLiteral("treeView")))
    for (int c = 0; c < arbol->model()->columnCount(); ++c)
      t << arbol->model()->headerData(c, Qt::Horizontal).toString();
  t.removeAll(QString());
  return t;
}

TEST_F(DialogoArchivoPrueba, ElSelectorHablaEspanolYSuBotonNombraLaOrden) {
  const struct {
    int tipo;
    const char* boton;
  } casos[] = {{1, "Abrir"},   {2, "Grabar"},      {3, "Exportar"},  {5, "Eliminar"},
               {7, "Cambiar Nombre"}, {8, "Importar"}, {14, "Crear Backup"}, {15, "Restaurar"},
               {18, "Combinar"}, {23, "Elegir"}, {24, "Exportar"}};
  const QRegularExpression ingles(QStringLiteral(
      "\\b(Open|Save|Cancel|Look in|File name|Files of type|Folder|File|Back|Forward|Parent Directory|"
      "Create New Folder|List View|Detail View|Name|Size|Type|Date Modified|Choose|Directory)\\b"));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    QFileDialog d;
    PrepararDialogoArchivo(&d, c.tipo, Datos(), QString());
    const TipoDialogoArchivo t = DescribirDialogoArchivo(c.tipo);
    EXPECT_EQ(d.windowTitle(), t.titulo);
    EXPECT_EQ(d.labelText(QFileDialog::Accept), QString::fromUtf8(c.boton));
    EXPECT_EQ(d.labelText(QFileDialog::Reject), QStringLiteral("Cancelar"));
    EXPECT_TRUE(d.testOption(QFileDialog::DontUseNativeDialog));
    // Replacing an existing file is asked by the command alone, never by the chooser too.
    EXPECT_TRUE(d.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(d.acceptMode(), t.grabar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    for (const QString& texto : TextosVisibles(d))
      EXPECT_FALSE(texto.contains(ingles)) << texto.toStdString();
    // Wide enough for whole size, type and date columns beside the name.
    EXPECT_GE(d.width(), 640);
    const auto* arbol = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(arbol, nullptr);
    for (int col = 1; col < 4; ++col) EXPECT_EQ(arbol->header()->sectionResizeMode(col), QHeaderView::ResizeToContents);
  }
  QFileDialog carpeta;
  PrepararDialogoCarpeta(&carpeta, QStringLiteral("Elija la carpeta"), Datos());
  EXPECT_EQ(carpeta.labelText(QFileDialog::Accept), QStringLiteral("Elegir"));
  EXPECT_EQ(carpeta.fileMode(), QFileDialog::Directory);
  for (const QString& texto : TextosVisibles(carpeta)) EXPECT_FALSE(texto.contains(ingles)) << texto.toStdString();
}

// What the chooser says on its own (a name typed that is not there, a name it refuses)
// comes from the toolkit's Spanish, in this program's words: "archivo", never "fichero".
TEST_F(DialogoArchivoPrueba, LosAvisosDelSelectorDicenArchivo) {
  InstalarTraduccionQt();
  const struct {
    const char* fuente;
    const char* dice;
  } casos[] = {
      {"%1\nFile not found.\nPlease verify the correct file name was given.", "Archivo no encontrado"},
      {"%1 already exists.\nDo you want to replace it?", "archivo"},
      {"Files of type:", "Archivos"},
      // The file list's own menu: its key marker stays, inside the new word.
      {"Show &hidden files", "arc&hivos"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fuente);
    const QString t = QCoreApplication::translate("QFileDialog", c.fuente);
    EXPECT_NE(t, QString::fromUtf8(c.fuente));  // translated
    EXPECT_TRUE(t.contains(QString::fromUtf8(c.dice))) << t.toStdString();
    EXPECT_FALSE(QString(t).remove(u'&').contains(QStringLiteral("ichero"), Qt::CaseInsensitive)) << t.toStdString();
  }
  QFileDialog d;
  PrepararDialogoArchivo(&d, 1, Datos(), QString());
  for (const QString& texto : TextosVisibles(d))
    EXPECT_FALSE(texto.contains(QStringLiteral("ichero"), Qt::CaseInsensitive)) << texto.toStdString();
}

// The PDF file of a print is asked in the same chooser as the store files: its folder and
// name proposed, Spanish words, the command's button, no hidden folders.
TEST_F(DialogoArchivoPrueba, ElArchivoPdfSePideEnElMismoSelector) {
  ASSERT_TRUE(QDir().mkpath(Datos() + QStringLiteral(".oculta")));
  QFileDialog d;
  PrepararDialogoGrabar(&d, QStringLiteral("Imprimir en Archivo PDF"), QStringLiteral("Documento PDF (*.pdf *.PDF)"),
                        QStringLiteral("pdf"), QStringLiteral("Imprimir"), Datos() + QStringLiteral("Inventario.pdf"));
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Imprimir en Archivo PDF"));
  EXPECT_EQ(QDir(d.directory()).absolutePath(), QDir(Datos()).absolutePath());
  EXPECT_EQ(d.selectedFiles().value(0), Datos() + QStringLiteral("Inventario.pdf"));
  EXPECT_EQ(d.labelText(QFileDialog::Accept), QStringLiteral("Imprimir"));
  EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
  EXPECT_TRUE(d.testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_TRUE(d.testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_FALSE(d.filter() & QDir::Hidden);
  EXPECT_GE(d.width(), 640);
  EXPECT_GE(d.height(), 420);
  EXPECT_NE(d.proxyModel(), nullptr);
  if (!qgetenv("VELMARA_CAPTURAS").isEmpty()) {
    d.show();
    prueba::CapturarPantalla(QStringLiteral("archivo_pdf"));
    d.hide();
  }
}

TEST_F(DialogoArchivoPrueba, TiposEnEspanolYArchivosDeTrabajoOcultos) {
  ASSERT_TRUE(QDir().mkpath(Datos() + QStringLiteral("OBRAS")));
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("OBRA.CAO"), "VELMARA 1.83\r\n"));
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("leeme"), ""));
  EXPECT_EQ(TipoArchivoMostrado(Datos() + QStringLiteral("OBRAS")), QStringLiteral("Carpeta"));
  EXPECT_EQ(TipoArchivoMostrado(Datos() + QStringLiteral("OBRA.CAO")), QStringLiteral("Archivo CAO"));
  EXPECT_EQ(TipoArchivoMostrado(Datos() + QStringLiteral("leeme")), QStringLiteral("Archivo"));
  EXPECT_EQ(TipoArchivoMostrado(QStringLiteral("/")), QStringLiteral("Unidad"));

  const struct {
    const char* nombre;
    bool trabajo;
  } nombres[] = {{"~~TMP0.CAO", true}, {"~~TMP12.ISU", true}, {"~~tmp3.cao", true},
                 {"OBRA.CAO", false},  {"OBRA~~.CAO", false}, {"~OBRA.CAO", false}};
  for (const auto& n : nombres) EXPECT_EQ(EsArchivoDeTrabajo(QString::fromUtf8(n.nombre)), n.trabajo) << n.nombre;
  QFileDialog d;
  PrepararDialogoArchivo(&d, 2, Datos(), QString());
  EXPECT_NE(d.proxyModel(), nullptr) << "the lists go through the filter that hides work files";
}

// A chooser that proposes a name (the last text file imported, the store to save, the file
// to export) shows it selected when it opens and whenever the name box takes the focus again,
// by a click too: a path typed replaces it.
TEST_F(DialogoArchivoPrueba, ElNombrePropuestoSeEscribeEncima) {
  QDir().mkpath(Datos());
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("INS_UTF16.TXT"), "x"));
  const struct {
    const char* caso;
    std::function<void(QFileDialog*)> preparar;
  } casos[] = {
      {"abrir texto",
       [this](QFileDialog* d) {
         PrepararDialogoAbrir(d, QStringLiteral("Importar archivo de Texto Delimitado"),
                              QStringLiteral("Archivos de Texto (*.TXT *.txt)"), Datos(),
                              Datos() + QStringLiteral("INS_UTF16.TXT"));
       }},
      {"grabar almacén", [this](QFileDialog* d) { PrepararDialogoArchivo(d, 2, Datos(), QStringLiteral("OBRA")); }},
      {"exportar", [this](QFileDialog* d) {
         PrepararDialogoGrabar(d, QStringLiteral("Exportar"), QStringLiteral("Hoja Excel (*.xlsx)"),
                               QStringLiteral("xlsx"), QStringLiteral("Exportar"), Datos() + QStringLiteral("LISTA.xlsx"));
       }}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    QFileDialog d;
    c.preparar(&d);
    d.show();
    QApplication::setActiveWindow(&d);
    d.activateWindow();
    QApplication::processEvents();
    auto* nombre = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(nombre, nullptr);
    ASSERT_FALSE(nombre->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), nombre);
    EXPECT_EQ(nombre->selectedText(), nombre->text());
    // Back in the box with a click after the list of files had the keyboard.
    auto* lista = d.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(lista, nullptr);
    lista->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(nombre, Qt::LeftButton, {}, nombre->rect().center());
    EXPECT_EQ(QApplication::focusWidget(), nombre);
    EXPECT_EQ(nombre->selectedText(), nombre->text());
    QTest::keyClicks(nombre, QStringLiteral("/tmp/OTRO.TXT"));
    EXPECT_EQ(nombre->text(), QStringLiteral("/tmp/OTRO.TXT"));
    d.hide();
  }
}

}  // namespace
}  // namespace velmara
