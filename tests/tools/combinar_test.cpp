// Combining a backup into the open store: the record rules as one table, the header, a
// kind the backup lacks, refused backups that change nothing, and a failing write at
// every step.
#include "tools/combinar.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QScreen>

#include "kernel/almacen.h"
#include "kernel/bloqueos.h"
#include "kernel/permisos.h"
#include "kernel/rutas.h"
#include "kernel/transaccion.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "platform/zip.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/documents/fotos.h"
#include "tests/tools/fixture_respaldo.h"
#include "tools/combinar_respaldo.h"

namespace velmara::prueba {
namespace {

// A 400-byte insumo record: the code, a text, the mark.
std::string Rec400(const std::string& codigo, const std::string& texto, char marca = ' ') {
  // Offsets count from 0: the code takes up to nine bytes, the text starts at 9 and the mark is
  // the last byte, 399. What is not filled stays blank, so an empty code gives a blank one.
  std::string r(400, ' ');
  r.replace(0, codigo.size(), codigo);
  r.replace(9, texto.size(), texto);
  r[399] = marca;
  return r;
}

class Combinacion : public AlmacenPrueba {
 protected:
  // One test calls this again inside its loop to get the files back, so it has to work when
  // repeated: it writes each file whole and adds to none.
  void SetUp() override {
    AlmacenPrueba::SetUp();
    ReiniciarControlTransaccion();
    ReiniciarBloqueos();
    RutaAlmacenCombinar().clear();
    respaldo_ = Raiz() + QStringLiteral("respaldo/");
    QDir().mkpath(respaldo_);
    // The four bytes of COLA are less than a record; they show what happens to a file whose length
    // is not a multiple of 400.
    ASSERT_TRUE(EscribirBytes(base_ + ".ISU", Rec400("A", "tienda A") + Rec400("B", "tienda B") + "COLA"));
    ASSERT_TRUE(EscribirBytes(base_ + ".EMP", std::string(400, 'E')));
    // The backup: B again, C twice, a blank code, a record marked "M", and a header.
    ASSERT_TRUE(EscribirBytes(respaldo_ + "RESP.ISU", Rec400("B", "copia B") + Rec400("C", "copia C1") +
                                                        Rec400("C", "copia C2") + Rec400("", "sin codigo") +
                                                        Rec400("D", "marcado", 'M')));
    ASSERT_TRUE(EscribirBytes(respaldo_ + "RESP.CAO", "VELMARA 1.83\r\nObra copiada\r\n"));
  }
  void TearDown() override {
    ReiniciarControlTransaccion();
    ReiniciarBloqueos();
    AlmacenPrueba::TearDown();
  }
  // Kinds count from 1 and the array from 0: Tipos({1, 3}) sets t[0] and t[2]. A kind must lie
  // between 1 and TiposCombinar, or the index falls outside the array.
  std::array<bool, TiposCombinar> Tipos(std::initializer_list<int> ks) {
    std::array<bool, TiposCombinar> t{};
    for (int k : ks) t[size_t(k - 1)] = true;
    return t;
  }
  // A backup archive <respaldo_>/COPIA.ZIP of the backup store's files.
  QString Archivo() {
    const QString zip = respaldo_ + QStringLiteral("COPIA.ZIP");
    EXPECT_EQ(ComprimirArchivos(zip, {respaldo_ + "RESP.ISU", respaldo_ + "RESP.CAO"}, respaldo_), ZipCorrecto);
    // The loose files go once they are in the archive, so a combination that works must have read
    // them from the ZIP.
    QFile::remove(respaldo_ + "RESP.ISU");
    QFile::remove(respaldo_ + "RESP.CAO");
    // The path is returned without .ZIP, the form in which the tests give it to the dialog.
    return respaldo_ + QStringLiteral("COPIA");
  }
  Foto Tomar() const {
    Foto f = TomarFoto(Datos());
    f.erase(QStringLiteral("OBRA.LOG"));
    return f;
  }
  QString respaldo_;
};

TEST_F(Combinacion, ReglasDeLosRegistros) {
  struct Caso {
    // When false, the store's record wins and the first copy of a new code is added: B stays
    // "tienda B" and C is "copia C1". When true, the backup wins and the last copy stays: "copia
    // B" and "copia C2". The blank code and the record marked M are left out both ways.
    bool actualizar;
    std::string isu;
  };
  // Appending starts over the short tail, as a record written after the last whole one.
  const std::vector<Caso> casos = {
      {false, Rec400("A", "tienda A") + Rec400("B", "tienda B") + Rec400("C", "copia C1")},
      {true, Rec400("A", "tienda A") + Rec400("B", "copia B") + Rec400("C", "copia C2")},
  };
  const std::string isu = LeerBytes(base_ + ".ISU");
  const std::string emp = LeerBytes(base_ + ".EMP");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.actualizar);
    // Both files are written back for each case, since the case before has already combined into
    // them.
    ASSERT_TRUE(EscribirBytes(base_ + ".ISU", isu));
    ASSERT_TRUE(EscribirBytes(base_ + ".CAO", "VELMARA 1.83\r\n"));
    QStringList textos;
    // Insumos, employees (the backup has none) and the header.
    const ResultadoTransaccion r = CombinarAlmacen(respaldo_ + "RESP", base_, Tipos({1, 2, 3}), c.actualizar,
                                                   [&](const QString& t) { textos << t; });
    ASSERT_TRUE(r.Correcto) << r.Mensaje().toStdString();
    EXPECT_EQ(LeerBytes(base_ + ".ISU"), c.isu);
    EXPECT_EQ(LeerBytes(base_ + ".EMP"), emp);
    EXPECT_EQ(LeerBytes(base_ + ".CAO"), "VELMARA 1.83\r\nObra copiada\r\n");
    // The count covers the five records of the backup, the two that are left out included.
    EXPECT_TRUE(textos.contains(QStringLiteral("Combinando Insumos... [5/5]")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Combinando Generales [Completado]")));
  }
}

TEST_F(Combinacion, UnaEscrituraFallidaNoCambiaNada) {
  const Foto antes = Tomar();
  const int paso = FallarCadaEscritura({.foto = [this] { return Tomar(); }, .tope = 20}, [this] {
    return CombinarAlmacen(respaldo_ + "RESP", base_, Tipos({1, 2}), true, {}).Correcto;
  });
  // The first run that goes through is at least the third, so two or more different writes have
  // failed before it.
  EXPECT_GE(paso, 3);
  // Without this check, a combination that reported success and wrote nothing would pass.
  EXPECT_NE(Diferencias(Tomar(), antes), "");
}

TEST_F(Combinacion, ElDialogoCombinaYRecuerdaLaCopia) {
  const QString b = Archivo();
  Combinar d;
  d.FijarTexto(b);
  d.Casilla(1)->setChecked(true);
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea realizar la Combinación?"));
  EXPECT_TRUE(d.Iniciar());
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Se han combiando los datos de la copia de seguridad")));
  // With no other option ticked, the dialog adds new codes and keeps the store's own records, the
  // result of actualizar = false.
  EXPECT_EQ(LeerBytes(base_ + ".ISU"), Rec400("A", "tienda A") + Rec400("B", "tienda B") + Rec400("C", "copia C1"));
  EXPECT_EQ(LeerBytes(base_ + ".CAO"), "VELMARA 1.83\r\n");  // the header was not ticked
  EXPECT_EQ(LeerRecordados(QStringLiteral("COMBINAR.RCF")), QStringList{b});
}

TEST_F(Combinacion, CopiasRechazadasNoCambianNada) {
  struct Caso {
    const char* que;
    // Builds the backup of the case and returns the path to type in the dialog. It runs inside the
    // loop, when the backup's files are back in their starting state.
    std::function<QString()> hacer;
    const char* mensaje;
    // Tells whether the refusal comes after the user has confirmed. An older version is found
    // after the question; the other cases are refused before it, so they script no answer.
    bool pregunta;
  };
  const std::vector<Caso> casos = {
      {"versión anterior",
       [&] {
         EXPECT_TRUE(EscribirBytes(respaldo_ + "RESP.CAO", "VELMARA 1.80\r\n"));
         return Archivo();
       },
       "no corresponde a la versión", true},
      {"sin cabecera",
       [&] {
         QFile::remove(respaldo_ + "RESP.CAO");
         const QString zip = respaldo_ + QStringLiteral("COPIA.ZIP");
         EXPECT_EQ(ComprimirArchivos(zip, {respaldo_ + "RESP.ISU"}, respaldo_), ZipCorrecto);
         return respaldo_ + QStringLiteral("COPIA");
       },
       "no está completa", false},
      {"miembro hostil",
       [&] {
         // The name "../OBRA.ISU" points above the folder where the archive is unpacked, towards a
         // file named like the store's own, and the backup must be refused for it.
         EXPECT_TRUE(ArchivoArtesanal(respaldo_ + "COPIA.ZIP",
                                      {{"RESP.CAO", "VELMARA 1.83\r\n"}, {"../OBRA.ISU", "hostil"}}));
         return respaldo_ + QStringLiteral("COPIA");
       },
       "no está completa", false},
      {"el almacén abierto", [&] { return base_; }, "Debe elegir un archivo diferente al que tiene abierto", false},
  };
  const Foto antes = Tomar();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    GuionUsuario::Limpiar();
    const QString b = c.hacer();
    Combinar d;
    d.FijarTexto(b);
    d.MarcarTodos(true);
    if (c.pregunta) GuionUsuario::Responder(RespSi, QStringLiteral("Desea realizar la Combinación?"));
    EXPECT_FALSE(d.Iniciar());
    EXPECT_TRUE(GuionUsuario::SeMostro(QString::fromUtf8(c.mensaje)));
    EXPECT_EQ(Diferencias(Tomar(), antes), "");
    SetUp();  // the backup's files again
  }
}

TEST_F(Combinacion, ElBloqueoDeOtroUsuarioNoEscribeNada) {
  Permisos().EquipoForzado = QStringLiteral("PC1");
  Permisos().UsuarioForzado = QStringLiteral("LUIS");
  const QString b = Archivo();
  ASSERT_TRUE(EscribirBytes(base_ + ".002", " 2\r\nPC2\r\nANA\r\n"));
  // The lock file is already in this picture, so it must survive the refused combination too.
  const Foto antes = Tomar();
  Combinar d;
  d.FijarTexto(b);
  d.MarcarTodos(true);
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea realizar la Combinación?"));
  EXPECT_FALSE(d.Iniciar());
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("[PC2]")) && GuionUsuario::SeMostro(QStringLiteral("[ANA]")));
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
}

TEST_F(Combinacion, ElDialogoCabeEnLaPantalla) {
  RutaAlmacenCombinar() = respaldo_ + QStringLiteral("COPIA");
  Combinar d;
  d.MarcarTodos(true);
  d.show();
  QCoreApplication::processEvents();
  CapturarPantalla(QStringLiteral("combinar"));
  // The frame geometry includes the title bar and borders, and the available geometry leaves out
  // panels and docks. The events processed above let the window take its real size first.
  EXPECT_TRUE(d.screen()->availableGeometry().contains(d.frameGeometry()));
}

// The window under the dialog gets the keyboard back when it closes, so that its keys
// (the menus' shortcuts) work again without a click.
TEST_F(Combinacion, AlCerrarseLaVentanaDeAbajoRecuperaElTeclado) {
  QWidget principal;
  auto* campo = new QLineEdit(&principal);
  FijarVentanaPrincipal(&principal);
  principal.show();
  principal.activateWindow();
  QApplication::processEvents();
  campo->setFocus();
  // The window must really be active before the dialog opens, or getting the keyboard back would
  // prove nothing.
  ASSERT_EQ(QApplication::activeWindow(), &principal);
  QString abierto;
  FijarGuionDialogos([&abierto](QDialog& d) {
    abierto = d.objectName();
    d.show();
    d.activateWindow();
    QApplication::processEvents();
    // The dialog must have taken the activation, so that the window below has something to
    // recover.
    EXPECT_EQ(QApplication::activeWindow(), &d);
    d.reject();
  });
  ClickCombinar();
  QApplication::processEvents();
  FijarGuionDialogos(nullptr);
  // The main window is a local variable, so the registered pointer is cleared before it is
  // destroyed.
  FijarVentanaPrincipal(nullptr);
  EXPECT_EQ(abierto, QStringLiteral("Combinar"));
  EXPECT_EQ(QApplication::activeWindow(), &principal);
  EXPECT_EQ(QApplication::focusWidget(), campo);
}

TEST_F(Combinacion, SinAlmacenAbiertoLoDice) {
  // An empty path stands for no open store; the command must then answer with a message.
  Almacen().AlmacenActual.clear();
  ClickCombinar();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Debe abrir un almacén para de Combinar Información")));
}

}  // namespace
}  // namespace velmara::prueba
