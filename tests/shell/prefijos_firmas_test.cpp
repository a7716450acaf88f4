/*
 * Drives the prefix and signature dialogs through their widgets and compares three things
 * afterwards: the global tables, the bytes of the store's files and the message boxes shown.
 * Helpers write a store file and read it into the global table, which has to happen before a
 * dialog is built, since its fields are filled from that table. Scripted answers are queued before
 * the click that triggers the question. The last test reaches both dialogs from the main window's
 * menu and checks who may use those entries.
 */
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "kernel/rutas.h"
#include "platform/mensajes.h"
#include "kernel/firmas.h"
#include "platform/ventanas.h"
#include "shell/menus_logica.h"
#include "kernel/prefijos.h"
#include "shell/registro_dialogos.h"
#include "shell/registro_documentos_config.h"
#include "shell/velmaraf.h"
#include "shell/ventana_firmas.h"
#include "shell/ventana_prefijos.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

// Ends every line with CR LF, the last one included, so an empty entry becomes a bare line end and
// still keeps its position in the file.
std::string Lineas(const std::vector<std::string>& l) {
  std::string b;
  for (const auto& s : l) b += s + "\r\n";
  return b;
}

class VentanasPrefijosFirmas : public prueba::EntornoPrueba {
 protected:
  // The paths are reset before being pointed at OBRA in the test's data folder. Both files of
  // program-wide defaults are removed, so a test starts without defaults left by an earlier one.
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    ReiniciarPrefijos();
    ReiniciarFirmas();
    ReiniciarRutasAlmacen();
    AsignarRutasAlmacen(Datos() + QStringLiteral("OBRA"));
    pfj_ = Datos() + QStringLiteral("OBRA.PFJ");
    fir_ = Datos() + QStringLiteral("OBRA.FIR");
    comun_ = RutaPrefijosPredeterminados();
    QFile::remove(comun_);
    QFile::remove(RutaFirmasPredeterminadas());
  }
  void TearDown() override {
    // The menu test's script captures a local list by reference; that list is gone by now, so the
    // script must not stay installed.
    FijarGuionDialogos(nullptr);
    QuitarOrdenesMenu();
    ReiniciarPrefijos();
    ReiniciarFirmas();
    ReiniciarRutasAlmacen();
    prueba::EntornoPrueba::TearDown();
  }
  // A store whose prefixes are P1 .. P13.
  void AlmacenConPrefijos() {
    // The file opens with the number of entries, followed by one prefix per line.
    std::vector<std::string> l = {"13"};
    for (int i = 1; i <= 13; ++i) l.push_back("P" + std::to_string(i));
    ASSERT_TRUE(prueba::EscribirBytes(pfj_, Lineas(l)));
    LeerPrefijos();
  }
  // A store's ".FIR": side by side, signature 2 of the orders with the picture ORDENES.
  void AlmacenConFirmas() {
    ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("ORDENES.BMP"), "BM"));
    // Layout of the file: tag, orientation (-1 is side by side), 27 texts, 27 picture flags, then
    // 9 picture names. The signatures go in threes, one group per document type.
    std::vector<std::string> l = {"FIRMAS180", "-1"};
    for (int i = 1; i <= 27; ++i) l.push_back("Firma " + std::to_string(i));
    // Signature 5 has index 4: group 4 / 3 = 1, position 4 % 3 = 1, counting from zero. That is
    // the second signature of the second type, whose picture is named below without its extension.
    for (int i = 1; i <= 27; ++i) l.push_back(i == 5 ? " 1" : " 0");
    for (int g = 1; g <= 9; ++g) l.push_back(g == 2 ? ACp(Datos() + QStringLiteral("ORDENES")) : "");
    fir_bytes_ = Lineas(l);
    ASSERT_TRUE(prueba::EscribirBytes(fir_, fir_bytes_));
    LeerFirmas();
  }
  // Gives UTF-8, while the signature file holds one byte per character (ñ is 0xF1 in a test
  // below), so it suits paths in plain ASCII.
  static std::string ACp(const QString& s) { return s.toStdString(); }

  QString pfj_, fir_, comun_;
  // The bytes last written by AlmacenConFirmas, kept to prove that a refused or cancelled dialog
  // left the file alone.
  std::string fir_bytes_;
};

// ---- Prefixes --------------------------------------------------------------------------

TEST_F(VentanasPrefijosFirmas, PrefijosMuestraLosDelAlmacenYGrabaLosTextosSinBlancos) {
  AlmacenConPrefijos();
  VentanaPrefijos v;
  EXPECT_EQ(v.windowTitle(), QStringLiteral("Prefijos de Codificación"));
  EXPECT_EQ(v.Etiqueta(0)->text().trimmed(), QStringLiteral("Solicitudes"));
  EXPECT_EQ(v.Etiqueta(7)->text().trimmed(), QStringLiteral("Pagos Mano de Obra"));
  // The table has 13 prefixes, but the window offers rows for the first eight.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(v.Texto(i)->text(), QStringLiteral("P%1").arg(i + 1));
    EXPECT_EQ(v.Texto(i)->maxLength(), 5);
  }
  // Three cases at once: surrounding blanks are trimmed, an emptied prefix is stored as an empty
  // line, and Ñ becomes the single byte 0xD1.
  v.Texto(0)->setText(QStringLiteral("  SOL "));
  v.Texto(3)->setText(QString());
  v.Texto(7)->setText(QStringLiteral("PMÑ"));
  v.ClickGrabar();
  // P9 to P13 have no row in the window; they must come through from the table unchanged, or
  // saving would lose them.
  EXPECT_EQ(prueba::LeerBytes(pfj_),
            "13\r\nSOL\r\nP2\r\nP3\r\n\r\nP5\r\nP6\r\nP7\r\nPM\xD1\r\nP9\r\nP10\r\nP11\r\nP12\r\nP13\r\n");
  EXPECT_EQ(Prefijos().PrefijosDocumentos[0], "SOL");
  EXPECT_EQ(Prefijos().PrefijosDocumentos[3], "");
  EXPECT_FALSE(QFile::exists(comun_));
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

TEST_F(VentanasPrefijosFirmas, PredeterminarPreguntaYSoloEscribePrefijosDat) {
  AlmacenConPrefijos();
  const std::string pfj = prueba::LeerBytes(pfj_);
  const auto antes = Prefijos().PrefijosDocumentos;
  VentanaPrefijos v;
  v.Texto(1)->setText(QStringLiteral(" ODC "));
  v.Texto(5)->setText(QString());

  // Answering No must leave the defaults file uncreated.
  GuionUsuario::Responder(RespNo);
  v.ClickPredeterminar();
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  const auto& m = GuionUsuario::Mostrados().front();
  EXPECT_EQ(m.texto, QStringLiteral("En realidad desea que estos Prefijos\nsean usados por defecto en los nuevos almacenes?"));
  EXPECT_EQ(m.titulo, QStringLiteral("Predeterminar"));
  EXPECT_EQ(m.estilo, Msg::Pregunta | Msg::SiNo);
  EXPECT_FALSE(QFile::exists(comun_));

  GuionUsuario::Responder(RespSi);
  v.ClickPredeterminar();
  // The defaults combine the window's eight texts, trimmed, with the table's last five entries.
  // The table and the store's own file keep their old contents, so the edits live in the defaults
  // alone.
  EXPECT_EQ(prueba::LeerBytes(comun_),
            "13\r\nP1\r\nODC\r\nP3\r\nP4\r\nP5\r\n\r\nP7\r\nP8\r\nP9\r\nP10\r\nP11\r\nP12\r\nP13\r\n");
  EXPECT_EQ(Prefijos().PrefijosDocumentos, antes);
  EXPECT_EQ(prueba::LeerBytes(pfj_), pfj);

  // Closing afterwards keeps the store as it was.
  v.findChild<QPushButton*>(QStringLiteral("Cerrar"))->click();
  EXPECT_EQ(v.result(), QDialog::Rejected);
  EXPECT_EQ(Prefijos().PrefijosDocumentos, antes);
  EXPECT_EQ(prueba::LeerBytes(pfj_), pfj);
}

TEST_F(VentanasPrefijosFirmas, PrefijosSinTablaLeidaGrabaTodasLasEntradas) {
  // No store read yet: the table is empty; the window still shows eight empty rows.
  VentanaPrefijos v;
  EXPECT_TRUE(v.Texto(0)->text().isEmpty());
  v.Texto(2)->setText(QStringLiteral("ING"));
  v.ClickGrabar();
  // A full file is written even from an empty table: the count, two empty lines, ING and ten more
  // empty lines make 13 entries.
  EXPECT_EQ(prueba::LeerBytes(pfj_), "13\r\n\r\n\r\nING\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

// ---- Signatures ------------------------------------------------------------------------

TEST_F(VentanasPrefijosFirmas, FirmasMuestraLasDelAlmacenYAceptarLasEscribe) {
  AlmacenConFirmas();
  VentanaFirmas v;
  EXPECT_EQ(v.windowTitle(), QStringLiteral("Firmas de Documentos"));
  EXPECT_EQ(v.Texto(0)->text(), QStringLiteral("Firma 1"));
  EXPECT_EQ(v.Texto(26)->text(), QStringLiteral("Firma 27"));
  EXPECT_TRUE(v.Imagen(4)->isChecked());
  EXPECT_FALSE(v.Imagen(3)->isChecked());
  EXPECT_EQ(v.Archivo(1)->text(), Datos() + QStringLiteral("ORDENES"));
  EXPECT_TRUE(v.Horizontales()->isChecked());

  // The picture has to exist before accepting, because a name without a file makes the dialog
  // refuse.
  ASSERT_TRUE(prueba::EscribirBytes(Datos() + QStringLiteral("jefe.bmp"), "BM"));
  v.Texto(0)->setText(QStringLiteral("Almacenista|Señal"));
  v.Texto(13)->setText(QString());
  // Index 12 is the first signature of the fifth type (12 / 3 = 4), the same type whose picture
  // name is set through Archivo(4).
  v.Imagen(12)->click();
  v.Archivo(4)->setText(Datos() + QStringLiteral("jefe"));  // extension in another case
  v.Verticales()->setChecked(true);
  v.ClickAceptar();
  EXPECT_EQ(v.result(), QDialog::Accepted);

  // The literal is split after \xF1 because a hex escape takes every hex digit that follows, and
  // the "a" of "al" would be read as part of it. Flags that are not negative are written with a
  // leading blank in the place of the sign, hence " 0" and " 1".
  std::vector<std::string> e = {"FIRMAS180", " 0", "Almacenista|Se\xF1" "al"};
  for (int i = 2; i <= 27; ++i) e.push_back(i == 14 ? "" : "Firma " + std::to_string(i));
  for (int i = 1; i <= 27; ++i) e.push_back(i == 5 || i == 13 ? " 1" : " 0");
  for (int g = 1; g <= 9; ++g)
    e.push_back(g == 2 ? ACp(Datos() + QStringLiteral("ORDENES")) : g == 5 ? ACp(Datos() + QStringLiteral("jefe")) : "");
  EXPECT_EQ(prueba::LeerBytes(fir_), Lineas(e));
  // The field holds 0 once Verticales is chosen and -1 for side by side; code that reads it must
  // follow the values, not the name.
  EXPECT_EQ(Firmas().FirmasVerticales, 0);
  EXPECT_EQ(Firmas().FirmasConImagen[12], 1);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

TEST_F(VentanasPrefijosFirmas, SoloUnaFirmaDeCadaTipoLlevaLaImagen) {
  AlmacenConFirmas();
  VentanaFirmas v;
  // Indexes 9 to 11 form one type. Checking the second clears the first, while index 4, of another
  // type, keeps its mark. click() is used because, unlike setChecked(), it emits clicked().
  v.Imagen(9)->click();   // exits, "Firma 1 "
  v.Imagen(10)->click();  // exits, "Firma 2 "
  EXPECT_FALSE(v.Imagen(9)->isChecked());
  EXPECT_TRUE(v.Imagen(10)->isChecked());
  EXPECT_FALSE(v.Imagen(11)->isChecked());
  EXPECT_TRUE(v.Imagen(4)->isChecked());  // orders untouched
  v.Imagen(10)->click();                  // clearing clears only itself
  EXPECT_FALSE(v.Imagen(10)->isChecked());
  EXPECT_TRUE(v.Imagen(4)->isChecked());
}

TEST_F(VentanasPrefijosFirmas, UnaImagenQueNoExisteRechazaTodoHastaQuitarla) {
  AlmacenConFirmas();
  // A copy, not a reference: the global table may change under the test, and the comparison needs
  // the old values.
  const EstadoFirmas antes = Firmas();
  VentanaFirmas v;
  v.Texto(0)->setText(QStringLiteral("Otra"));
  const QString falta = Datos() + QStringLiteral("NOESTA");
  v.Archivo(7)->setText(falta);
  v.ClickAceptar();
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados().front().texto, QStringLiteral("La firma ") + falta + QStringLiteral(" No se encontró"));
  EXPECT_EQ(GuionUsuario::Mostrados().front().estilo, Msg::Informacion);
  // One wrong picture name holds back everything, including the valid new text: the dialog is not
  // accepted, and the table and file stay as they were.
  EXPECT_NE(v.result(), QDialog::Accepted);
  EXPECT_EQ(prueba::LeerBytes(fir_), fir_bytes_);
  EXPECT_EQ(Firmas().TextosFirmas, antes.TextosFirmas);

  // A name made of blanks counts as no picture, so the second attempt passes and saves the text
  // typed before the refusal.
  v.Archivo(7)->setText(QStringLiteral("   "));
  v.ClickAceptar();
  EXPECT_EQ(v.result(), QDialog::Accepted);
  EXPECT_EQ(Firmas().TextosFirmas[0], QStringLiteral("Otra"));
}

TEST_F(VentanasPrefijosFirmas, CancelarNoCambiaNada) {
  AlmacenConFirmas();
  const EstadoFirmas antes = Firmas();
  VentanaFirmas v;
  v.Texto(3)->setText(QStringLiteral("Cambio"));
  v.Imagen(0)->click();
  v.Verticales()->setChecked(true);
  // Edits stay in the widgets until Aceptar, so leaving by Cancelar needs nothing undone.
  v.findChild<QPushButton*>(QStringLiteral("Cancelar"))->click();
  EXPECT_EQ(v.result(), QDialog::Rejected);
  EXPECT_EQ(Firmas().TextosFirmas, antes.TextosFirmas);
  EXPECT_EQ(Firmas().FirmasConImagen, antes.FirmasConImagen);
  EXPECT_EQ(Firmas().FirmasVerticales, -1);
  EXPECT_EQ(prueba::LeerBytes(fir_), fir_bytes_);
}

TEST_F(VentanasPrefijosFirmas, ElBotonDeImagenTomaElArchivoElegido) {
  VentanaFirmas v;
  // The chosen path loses its extension on the way into the field, which matches how names are
  // kept in the file.
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("GERENTE.BMP"));
  v.BotonArchivo(3)->click();
  EXPECT_EQ(v.Archivo(3)->text(), Datos() + QStringLiteral("GERENTE"));
  GuionUsuario::ResponderTexto(QString(), false);  // cancelled: the name stays
  v.BotonArchivo(3)->click();
  EXPECT_EQ(v.Archivo(3)->text(), Datos() + QStringLiteral("GERENTE"));
}

TEST_F(VentanasPrefijosFirmas, SiElArchivoNoSePuedeEscribirLasTablasNoCambian) {
  AlmacenConFirmas();
  const EstadoFirmas antes = Firmas();
  // Moved after the signatures were read: the tables are full, but the file's folder does not
  // exist, so the write fails.
  AsignarRutasAlmacen(Datos() + QStringLiteral("noexiste/OBRA"));
  VentanaFirmas v;
  v.Texto(0)->setText(QStringLiteral("Nueva"));
  v.Verticales()->setChecked(true);
  v.ClickAceptar();
  EXPECT_FALSE(GuionUsuario::Mostrados().empty());  // the failure was reported
  // The tables may take the new values only once the file is written; otherwise memory and disk
  // would disagree.
  EXPECT_EQ(Firmas().TextosFirmas, antes.TextosFirmas);
  EXPECT_EQ(Firmas().FirmasVerticales, -1);
}

// A store whose folder cannot be written: the error and its number are told, the dialog
// closes, and neither the tables nor the file change.
TEST_F(VentanasPrefijosFirmas, FirmasSinEscrituraDejanTablasYArchivo) {
  AlmacenConFirmas();
  const EstadoFirmas antes = Firmas();
  VentanaFirmas v;
  v.Texto(0)->setText(QStringLiteral("Nueva"));
  v.Verticales()->setChecked(true);
  {
    // The guard's block covers just the click, so the folder is restored before the checks. If the
    // guard did not take hold, the write would succeed and the test would prove nothing, hence the
    // assertion.
    prueba::SinEscritura guardia(Raiz(), Datos());
    ASSERT_TRUE(guardia.Vale()) << "the folder is still writable";
    v.ClickAceptar();
  }
  // Unlike a missing picture, a failed write still closes the dialog as accepted.
  EXPECT_EQ(v.result(), QDialog::Accepted);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Ocurrió un error al grabar las firmas (13)")));
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Error"));
  EXPECT_EQ(Firmas().TextosFirmas, antes.TextosFirmas);
  EXPECT_EQ(Firmas().FirmasVerticales, -1);
  EXPECT_EQ(prueba::LeerBytes(fir_), fir_bytes_);
}

// ---- Menu ------------------------------------------------------------------------------

TEST_F(VentanasPrefijosFirmas, LasEntradasDelMenuAbrenLasVentanasYNoSonDeOperadores) {
  RegistrarPrefijosFirmas();
  QStringList abiertas;
  // The script records the name of each dialog opened, which shows that each entry leads to its
  // own window and in what order.
  FijarGuionDialogos([&](QDialog& d) { abiertas << d.objectName(); });
  Velmaraf w;
  w.EjecutarEntrada(QStringLiteral("mnuPrefijos"));
  w.EjecutarEntrada(QStringLiteral("mnuFirmas"));
  EXPECT_EQ(abiertas, (QStringList{QStringLiteral("Prefijos"), QStringLiteral("Firmas")}));
  EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("todavía no está disponible")));

  for (const char* n : {"mnuPrefijos", "mnuFirmas"}) {
    EXPECT_TRUE(CalcularHabilitacion(0, {}, false).at(QString::fromLatin1(n))) << n;
    // The operator's level is -1, and the function given here grants every right asked of it. The
    // entries are still disabled, so no right can open them to an operator.
    EXPECT_FALSE(CalcularHabilitacion(-1, [](int, int) { return -1; }, false).at(QString::fromLatin1(n))) << n;
  }
}

}  // namespace
}  // namespace velmara
