#include <QDir>
#include <QFile>
#include <QDialog>
#include <QFileDialog>
#include <QPushButton>
#include <QScrollBar>

#include "kernel/bloqueos.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "platform/cuadricula.h"
#include "platform/dialogo_archivo.h"
#include "platform/libro_hoja.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/imprimir_tabla.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/documents/fotos.h"
#include "tools/importacion_maestros.h"
#include "tools/menus_importar.h"
#include "tools/ventana_importar.h"

namespace velmara::prueba {
namespace {

class ImportacionTextoPrueba : public AlmacenPrueba {
 protected:
  void TearDown() override {
    AlPrepararImportar() = nullptr;
    AlmacenPrueba::TearDown();
  }
  QString Texto(const std::string& bytes) {
    const QString ruta = Datos() + QStringLiteral("importar.txt");
    EXPECT_TRUE(EscribirBytes(ruta, bytes));
    return ruta;
  }
  // The menu entry of the kind with scripted answers: mode, file, preview accepted.
  int Correr(int tipo, int modo, const QString& archivo) {
    GuionUsuario::Responder(modo);
    GuionUsuario::ResponderTexto(archivo);
    GuionUsuario::Responder(RespAceptar);
    return ClickImportarTexto(tipo);
  }
  static std::vector<std::string> Codigos(const QString& ruta, int largo) {
    const std::string b = LeerBytes(ruta);
    std::vector<std::string> c;
    for (size_t i = 0; i + size_t(largo) <= b.size(); i += size_t(largo)) c.push_back(b.substr(i, 9));
    return c;
  }
  static std::string Ins(const std::string& codigo, const std::string& descripcion) {
    std::string r = RegistroEnBlanco(RegInsumo::Largo);
    FijarCampo(r, {1, 9}, codigo);
    FijarCampo(r, {11, 90}, descripcion);
    return r;
  }
  static QString Isu() { return RutasAlmacen().RutaInsumos; }
  // A workbook as the program's own spreadsheet export writes it.
  static void GrabarLibro(const QString& ruta) {
    LibroHoja libro;
    HojaLibro& h = libro.AgregarHoja();
    for (int f = 1; f <= 9; ++f) {
      h.Texto(f, 1, QString::number(f));
      h.Texto(f, 2, QStringLiteral("CEMENTO GRIS"));
    }
    QString error;
    ASSERT_TRUE(libro.Grabar(ruta, &error)) << error.toStdString();
  }
};

// The Part's edge cases of a run with the code column on, as a table: the text, what the
// insumo file holds before, and the codes after.
TEST_F(ImportacionTextoPrueba, CasosDeLineas) {
  struct Caso {
    const char* nombre;
    std::string antes;
    std::string texto;
    std::vector<std::string> codigos;
    int escritos;
  };
  const std::vector<Caso> casos = {
      {"primera linea es un dato", "", "CODIGO\tDESCRIPCION\n1\tCEMENTO\n", {"CODIGO   ", "1        "}, 2},
      {"linea de separadores", "", "\t\t\t\n2\tARENA\n", {"2        "}, 1},
      {"codigo repetido", "", "5\tA\n5\tA\n5\tB\n", {"5        ", "000000006"}, 2},
      {"codigo de otro registro", Ins("7", "OTRO"), "7\tA\r\n", {"7        ", "000000008"}, 1},
      {"igual al guardado", Ins("7", "A"), "7\tA\r\n", {"7        "}, 0},
      {"1E5 y 12A no cuentan", Ins("1E5", "X") + Ins("12A", "Y") + Ins("3", "Z"), "1E5\tNUEVO\n",
       {"1E5      ", "12A      ", "3        ", "000000004"}, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QFile::remove(Isu());
    if (!c.antes.empty()) {
      ASSERT_TRUE(EscribirBytes(Isu(), c.antes));
    }
    GuionUsuario::Limpiar();
    EXPECT_EQ(Correr(1, 1, Texto(c.texto)), c.escritos);
    EXPECT_EQ(Codigos(Isu(), RegInsumo::Largo), c.codigos);
    EXPECT_EQ(GuionUsuario::SeMostro(QStringLiteral("Se importaron exitosamente ") + QString::number(c.escritos) +
                                     QStringLiteral(" Insumos")),
              c.escritos > 0);
    // The store's index of the kind describes the file afterwards.
    EXPECT_EQ(IndiceContarCodigos(IndicesAlmacen().IndiceInsumos), NumeroRegistro(c.codigos.size()));
  }
}

// Fields: a long description is cut to 90, quotes and blanks around them go, a short code
// is padded, every other byte (the mark too) is a blank; a second run writes nothing.
TEST_F(ImportacionTextoPrueba, CamposYSegundaCorrida) {
  const std::string larga(100, 'D');
  const QString t = Texto("12\t" + larga + "\t  \"KG\"  \t001\tMAT\t5\t7.5\t2\t15\n");
  EXPECT_EQ(Correr(1, 1, t), 1);
  std::string esperado = RegistroEnBlanco(RegInsumo::Largo);
  FijarCampo(esperado, {1, 9}, "12");
  FijarCampo(esperado, {11, 90}, std::string(90, 'D'));
  FijarCampo(esperado, {101, 6}, "KG");
  FijarCampo(esperado, {107, 3}, "001");
  FijarCampo(esperado, {110, 8}, "MAT");
  FijarCampo(esperado, {276, 12}, "5");
  FijarCampo(esperado, {188, 10}, "7.5");
  FijarCampo(esperado, {288, 12}, "2");
  FijarCampo(esperado, {300, 12}, "15");
  EXPECT_EQ(LeerBytes(Isu()), esperado);
  GuionUsuario::Limpiar();
  EXPECT_EQ(Correr(1, 1, t), 0);
  EXPECT_EQ(LeerBytes(Isu()), esperado);
  EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("Se importaron")));
}

// A heading line, a line without the separator and letters in number columns are left
// out and counted; the other lines are imported as they stand.
TEST_F(ImportacionTextoPrueba, LineasQueNoSonDatosSeOmiten) {
  const std::string texto =
      "C\xF3" "digo\tDescripci\xF3n\tUnidad\tGrupo\tClasificaci\xF3n\tCant Presup\tPrecio Bruto\tSaldo\tValor\r\n"
      "1\tCEMENTO\tKG\tMAT\t\t5\t7.5\t\t\r\n"
      "mala l\xEDnea\r\n"
      "2\tARENA\tM3\tMAT\t\tdoce\t1x500\t\t\r\n"
      "3\tAGUA\tM3\tMAT\t\t1,500.5\t3/4\t10%\t-2\r\n";
  EXPECT_EQ(Correr(1, 1, Texto(texto)), 2);
  std::string uno = Ins("1", "CEMENTO"), tres = Ins("3", "AGUA");
  FijarCampo(uno, {101, 6}, "KG");
  FijarCampo(uno, {107, 3}, "MAT");
  FijarCampo(uno, {276, 12}, "5");
  FijarCampo(uno, {188, 10}, "7.5");
  FijarCampo(tres, {101, 6}, "M3");
  FijarCampo(tres, {107, 3}, "MAT");
  FijarCampo(tres, {276, 12}, "1,500.5");
  FijarCampo(tres, {188, 10}, "3/4");
  FijarCampo(tres, {288, 12}, "10%");
  FijarCampo(tres, {300, 12}, "-2");
  EXPECT_EQ(LeerBytes(Isu()), uno + tres);
  EXPECT_EQ(GuionUsuario::UltimoTexto(),
            QStringLiteral("Se importaron exitosamente 2 Insumos\r\rSe omitieron 3 líneas sin el separador elegido, "
                           "con columnas numéricas que no son números o con números que no caben en su campo; la "
                           "primera es la línea 1."));
  // Only such lines: nothing is written and the user is told so.
  GuionUsuario::Limpiar();
  const QString cs = RutasAlmacen().RutaCuentasSalida;
  QFile::remove(cs);
  EXPECT_EQ(Correr(5, 1, Texto("\r\nsin separador\r\n")), 0);
  EXPECT_EQ(LeerBytes(cs), "");
  EXPECT_EQ(GuionUsuario::UltimoTexto(),
            QStringLiteral("No se importó ningún registro.\r\rSe omitió 1 línea sin el separador elegido, con "
                           "columnas numéricas que no son números o con números que no caben en su campo: la línea 2."));
  // Centres and employees check their own number columns.
  GuionUsuario::Limpiar();
  EXPECT_EQ(Correr(4, 1, Texto("C1\tMURO\tM2\tdos\r\nC2\tPISO\tM2\t2\tX\tcien\r\nC3\tTECHO\tM2\t3\tX\t100\r\n")), 1);
  EXPECT_EQ(Codigos(RutasAlmacen().RutaCentros, RegCentro::Largo), (std::vector<std::string>{"C3       "}));
  GuionUsuario::Limpiar();
  EXPECT_EQ(Correr(2, 1, Texto("E1\tANA\tRUIZ\t\t\t\t\t\t\t1000\t\tocho\r\nE2\tLUIS\tPAZ\t\t\t\t\t\t\t1000\t\t8\r\n")), 1);
  EXPECT_EQ(Codigos(RutasAlmacen().RutaEmpleados, RegEmpleado::Largo), (std::vector<std::string>{"E2       "}));
}

// A number keeps every digit of its whole part: one that does not fit its field leaves its
// line out (counted with the others), one with too many decimals loses decimals only.
TEST_F(ImportacionTextoPrueba, UnNumeroQueNoCabeDejaFueraSuLinea) {
  // Precio Bruto has 10 characters, Cantidad de Obra 12.
  const std::string texto =
      "1\tCEMENTO\tKG\tMAT\t\t5\t12345678901\r\n"
      "2\tARENA\tM3\tMAT\t\t5\t9999999999\r\n"
      "3\tAGUA\tM3\tMAT\t\t5\t123456.789012\r\n"
      "4\tGRAVA\tM3\tMAT\t\t1234567890123\t1\r\n"
      "5\tCAL\tKG\tMAT\t\t-999999999999\t1\r\n";
  EXPECT_EQ(Correr(1, 1, Texto(texto)), 2);
  std::string dos = Ins("2", "ARENA"), tres = Ins("3", "AGUA");
  for (std::string* r : {&dos, &tres}) {
    FijarCampo(*r, {101, 6}, "M3");
    FijarCampo(*r, {107, 3}, "MAT");
    FijarCampo(*r, {276, 12}, "5");
  }
  FijarCampo(dos, {188, 10}, "9999999999");
  FijarCampo(tres, {188, 10}, "123456.789");
  EXPECT_EQ(LeerBytes(Isu()), dos + tres);
  EXPECT_EQ(GuionUsuario::UltimoTexto(),
            QStringLiteral("Se importaron exitosamente 2 Insumos\r\rSe omitieron 3 líneas sin el separador elegido, "
                           "con columnas numéricas que no son números o con números que no caben en su campo; la "
                           "primera es la línea 1."));
  // A centre's Cantidad has 10 characters too.
  GuionUsuario::Limpiar();
  EXPECT_EQ(Correr(4, 1, Texto("C1\tMURO\tM2\t12345678901\r\nC2\tPISO\tM2\t1234567890\r\n")), 1);
  EXPECT_EQ(Codigos(RutasAlmacen().RutaCentros, RegCentro::Largo), (std::vector<std::string>{"C2       "}));
}

// The file dialog starts on the last text file: the one chosen before, or the file the
// print dialog's export wrote.
TEST_F(ImportacionTextoPrueba, ElDialogoEmpiezaEnElUltimoArchivo) {
  auto pregunta = [] {
    for (const auto& m : GuionUsuario::Mostrados())
      if (m.clase == QStringLiteral("ElegirArchivo")) return m.texto;
    return QString();
  };
  const QString primero = Texto("1\tA\n");
  EXPECT_EQ(Correr(5, 1, primero), 1);
  GuionUsuario::Limpiar();
  Correr(5, 1, primero);
  EXPECT_EQ(pregunta(), QStringLiteral("Importar archivo de Texto Delimitado|") + Datos() + u'|' + primero);
  // The print dialog's export writes a workbook: the dialog starts in its folder but
  // never proposes the workbook itself as the text to import.
  Cuadricula g;
  g.Rows(2);
  g.Cols(1);
  const QString exportado = Datos() + QStringLiteral("Listado.xlsx");
  FijarExportadorCuadricula([](const QString& archivo, bool) { GrabarLibro(archivo); });
  GuionUsuario::Limpiar();
  GuionUsuario::ResponderTexto(exportado, true, QStringLiteral("Exportar archivo"));
  FijarGuionDialogos([](QDialog& d) {
    if (auto* p = dynamic_cast<PrintGridDlg*>(&d)) p->cmdExporta->click();
    d.reject();
  });
  ImprimirCuadricula(Programa() + QStringLiteral("LISTADO.TXT"), g, 7);
  FijarGuionDialogos(nullptr);
  FijarExportadorCuadricula(nullptr);
  GuionUsuario::Limpiar();
  GuionUsuario::Responder(1);
  GuionUsuario::ResponderTexto(QString(), false);  // the file dialog cancelled
  EXPECT_EQ(ClickImportarTexto(5), 0);
  ASSERT_TRUE(QFileInfo(exportado).isFile());
  EXPECT_EQ(pregunta(), QStringLiteral("Importar archivo de Texto Delimitado|") + Datos() + u'|');
  // The chooser itself opens there with that file chosen.
  QFileDialog d;
  PrepararDialogoAbrir(&d, QStringLiteral("Importar archivo de Texto Delimitado"),
                       QStringLiteral("Archivos de Texto (*.TXT *.txt)"), Datos(), primero);
  ASSERT_EQ(d.selectedFiles().size(), 1);
  EXPECT_EQ(d.selectedFiles().first(), primero);
}

// A file that is not text is refused whole before the preview, whatever its name: a
// workbook (the program's own export, also renamed .TXT), an older binary workbook, a NUL
// byte, a byte that is no character of the file's encoding. The message names the file
// as it was chosen, and no file of the store changes, in replace mode either.
TEST_F(ImportacionTextoPrueba, ArchivoQueNoEsTextoSeRechaza) {
  ASSERT_TRUE(EscribirBytes(Isu(), Ins("1", "A")));
  CargarIndicesAlmacen(false);
  const QString libro = Datos() + QStringLiteral("Listado.xlsx");
  GrabarLibro(libro);
  const std::string bytesLibro = LeerBytes(libro);
  ASSERT_TRUE(bytesLibro.starts_with("PK"));
  struct Caso {
    const char* nombre;
    QString archivo;
    std::string bytes;  // empty: the file is there already
  };
  const std::vector<Caso> casos = {
      {"libro", libro, ""},
      {"libro con nombre de texto", Datos() + QStringLiteral("Libro.TXT"), bytesLibro},
      {"libro antiguo", Datos() + QStringLiteral("antiguo.txt"),
       std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "1\tA\r\n"},
      {"byte nulo", Datos() + QStringLiteral("nulo.txt"), std::string("1\tA\r\n2\tB\0C\r\n", 12)},
      {"byte sin caracter", Datos() + QStringLiteral("ajeno.txt"), "1\tA\r\n2\tB\x81\r\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    if (!c.bytes.empty()) {
      ASSERT_TRUE(EscribirBytes(c.archivo, c.bytes));
    }
    const Foto antes = TomarFoto(Datos());
    GuionUsuario::Limpiar();
    GuionUsuario::Responder(2);
    GuionUsuario::ResponderTexto(c.archivo);
    EXPECT_EQ(ClickImportarTexto(1), 0);
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("El archivo ") + QDir::toNativeSeparators(c.archivo) +
                                       QStringLiteral(" no es un archivo de texto")))
        << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No se importó ningún registro.")));
    for (const auto& m : GuionUsuario::Mostrados()) EXPECT_NE(m.clase, QStringLiteral("Importar"));
    EXPECT_EQ(Diferencias(TomarFoto(Datos()), antes), "");
    EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceInsumos, "1"), 1);
  }
  // The run itself refuses such a file too, before anything is sent to the trash.
  const ResultadoImportacionMaestros r =
      ImportarTextoDelimitado(*TipoDeImportacion(1), 2, libro, '\t', {{1, true}, {2, true}});
  EXPECT_FALSE(r.Correcto);
  EXPECT_EQ(r.Escritos, 0);
  EXPECT_TRUE(r.Error.contains(QStringLiteral(" no es un archivo de texto")));
  EXPECT_EQ(LeerBytes(Isu()), Ins("1", "A"));
}

// A spreadsheet's "Unicode text" (UTF-16, with its byte-order mark either way round, or
// without one) is refused whole with words that say what it is and how to save it, in
// replace mode too: nothing of the store changes. Saved as UTF-8, the same lines import.
TEST_F(ImportacionTextoPrueba, TextoUnicodeUtf16DiceComoGuardarlo) {
  ASSERT_TRUE(EscribirBytes(Isu(), Ins("1", "A")));
  CargarIndicesAlmacen(false);
  const QString lineas = QStringLiteral("2\tCEMENTO GRIS ñ\r\n3\tARENA\r\n");
  auto utf16 = [&](bool le, bool bom) {
    std::string b = bom ? (le ? std::string("\xFF\xFE") : std::string("\xFE\xFF")) : std::string();
    for (const QChar c : lineas) {
      const char bajo = char(c.unicode() & 0xFF), alto = char(c.unicode() >> 8);
      b += le ? std::string{bajo, alto} : std::string{alto, bajo};
    }
    return b;
  };
  struct Caso {
    const char* nombre;
    std::string bytes;
  };
  const std::vector<Caso> casos = {
      {"little endian con marca", utf16(true, true)},
      {"big endian con marca", utf16(false, true)},
      {"little endian sin marca", utf16(true, false)},
      {"big endian sin marca", utf16(false, false)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const QString archivo = Datos() + QStringLiteral("unicode.txt");
    ASSERT_TRUE(EscribirBytes(archivo, c.bytes));
    const Foto antes = TomarFoto(Datos());
    GuionUsuario::Limpiar();
    GuionUsuario::Responder(2);
    GuionUsuario::ResponderTexto(archivo);
    EXPECT_EQ(ClickImportarTexto(1), 0);
    ASSERT_FALSE(GuionUsuario::Mostrados().empty());
    const MensajeMostrado& m = GuionUsuario::Mostrados().back();
    EXPECT_EQ(m.texto, QStringLiteral("El archivo ") + QDir::toNativeSeparators(archivo) +
                           QStringLiteral(" es texto Unicode (UTF-16), que la importación no puede leer.\r\r"
                                          "Guárdelo como texto delimitado por tabulaciones o como texto UTF-8 e "
                                          "impórtelo de nuevo.\r\rNo se importó ningún registro."));
    EXPECT_EQ(m.titulo, QStringLiteral("Importar Insumos"));
    EXPECT_EQ(m.estilo & 0x70, int(Msg::Critico));
    EXPECT_EQ(Diferencias(TomarFoto(Datos()), antes), "");
    EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceInsumos, "1"), 1);
    const ResultadoImportacionMaestros r =
        ImportarTextoDelimitado(*TipoDeImportacion(1), 2, archivo, '\t', {{1, true}, {2, true}});
    EXPECT_FALSE(r.Correcto);
    EXPECT_TRUE(r.Error.contains(QStringLiteral("es texto Unicode (UTF-16)")));
    EXPECT_EQ(LeerBytes(Isu()), Ins("1", "A"));
  }
  // The same lines saved as UTF-8 import as they read.
  GuionUsuario::Limpiar();
  EXPECT_EQ(Correr(1, 1, Texto(lineas.toStdString())), 2);
  EXPECT_EQ(Codigos(Isu(), RegInsumo::Largo), (std::vector<std::string>{"1        ", "2        ", "3        "}));
  EXPECT_EQ(LeerBytes(Isu()).substr(RegInsumo::Largo + 10, 14), "CEMENTO GRIS \xF1");
}

// With the code column off every record gets the next code: 13 and 14 after 12.
TEST_F(ImportacionTextoPrueba, SinColumnaDeCodigo) {
  ASSERT_TRUE(EscribirBytes(Isu(), Ins("12", "A") + Ins("ABC", "B")));
  AlPrepararImportar() = [](Importar& w) { w.ClickOtro(1); };
  EXPECT_EQ(Correr(1, 1, Texto("1\tX\n1\tY\n")), 2);
  EXPECT_EQ(Codigos(Isu(), RegInsumo::Largo),
            (std::vector<std::string>{"12       ", "ABC      ", "000000013", "000000014"}));
}

// Past 999999999 no code is left: the run stops, says so with the count, and keeps what it wrote.
TEST_F(ImportacionTextoPrueba, SinCodigosLibres) {
  ASSERT_TRUE(EscribirBytes(Isu(), Ins("999999998", "A")));
  AlPrepararImportar() = [](Importar& w) { w.ClickOtro(1); };
  EXPECT_EQ(Correr(1, 1, Texto("1\tX\n1\tY\n")), 1);
  EXPECT_EQ(Codigos(Isu(), RegInsumo::Largo), (std::vector<std::string>{"999999998", "999999999"}));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No quedan códigos numéricos libres")));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Se importaron 1 registros.")));
}

// With the comma, quotes do not protect a separator.
TEST_F(ImportacionTextoPrueba, ComaYComillas) {
  AlPrepararImportar() = [](Importar& w) { w.ElegirSeparador(','); };
  EXPECT_EQ(Correr(5, 1, Texto("1,\"UNO\"\n2, \"A,B\"\n")), 2);
  const std::string b = LeerBytes(RutasAlmacen().RutaCuentasSalida);
  ASSERT_EQ(b.size(), 2u * RegCuentaSalida::Largo);
  EXPECT_EQ(b.substr(10, 3), "UNO");
  EXPECT_EQ(b.substr(RegCuentaSalida::Largo + 10, 3), "\"A ");
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Se importaron exitosamente 2 Cuentas de Salida")));
}

// A replacing run of blank lines leaves the file empty, says nothing, and the index follows.
TEST_F(ImportacionTextoPrueba, ReemplazoEnBlanco) {
  ASSERT_TRUE(EscribirBytes(Isu(), Ins("1", "A") + Ins("2", "B")));
  CargarIndicesAlmacen(false);
  ASSERT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceInsumos, "2"), 2);
  EXPECT_EQ(Correr(1, 2, Texto("\t\t\n   \n")), 0);
  EXPECT_EQ(LeerBytes(Isu()), "");
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceInsumos, "2"), 0);
  EXPECT_EQ(GuionUsuario::Mostrados().size(), 3u);  // mode, file, preview: no message
}

// UTF-8 text arrives in Windows-1252; other bytes as they are; an empty file imports nothing.
TEST_F(ImportacionTextoPrueba, Codificacion) {
  const QString cs = RutasAlmacen().RutaCuentasSalida;
  EXPECT_EQ(Correr(5, 1, Texto("1\tDIRECCIÓN\n")), 1);
  EXPECT_EQ(LeerBytes(cs).substr(10, 9), "DIRECCI\xD3N");
  GuionUsuario::Limpiar();
  EXPECT_EQ(Correr(5, 1, Texto("2\tA\xD1O\n")), 1);
  EXPECT_EQ(LeerBytes(cs).substr(RegCuentaSalida::Largo + 10, 3), "A\xD1O");
  QFile::remove(cs);
  GuionUsuario::Limpiar();
  EXPECT_EQ(Correr(5, 1, Texto("")), 0);
  EXPECT_EQ(LeerBytes(cs), "");
}

// A text file that cannot be read is told and nothing is touched, in replace mode too.
TEST_F(ImportacionTextoPrueba, TextoIlegible) {
  ASSERT_TRUE(EscribirBytes(Isu(), Ins("1", "A")));
  GuionUsuario::Responder(2);
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("falta.txt"));
  EXPECT_EQ(ClickImportarTexto(1), 0);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No fue posible leer el archivo")));
  EXPECT_EQ(LeerBytes(Isu()), Ins("1", "A"));
}

// Another user holding the insumo window's lock stops the import before anything changes;
// our own lock is given back after the run.
TEST_F(ImportacionTextoPrueba, CandadoDeLaVentana) {
  ASSERT_TRUE(EscribirBytes(Isu(), Ins("1", "A")));
  ASSERT_TRUE(EscribirBytes(ObtenerArchivoBloqueo(ProcesoInsumos), " 1\r\nOTRO-EQUIPO\r\nOTRO-USUARIO\r\n"));
  EXPECT_EQ(Correr(1, 2, Texto("2\tB\n")), 0);
  EXPECT_EQ(LeerBytes(Isu()), Ins("1", "A"));
  QFile::remove(ObtenerArchivoBloqueo(ProcesoInsumos));
  GuionUsuario::Limpiar();
  EXPECT_EQ(Correr(1, 1, Texto("2\tB\n")), 1);
  EXPECT_FALSE(QFile::exists(ObtenerArchivoBloqueo(ProcesoInsumos)));
}

// A write that fails part way: the records before stay, the message names the count.
TEST_F(ImportacionTextoPrueba, FalloDeEscritura) {
  Almacen().AlmacenActual.clear();  // untitled: no lock file to write under the limit
  for (int fallo = 0; fallo < 3; ++fallo) {
    SCOPED_TRACE(fallo);
    QFile::remove(Isu());
    GuionUsuario::Limpiar();
    const QString t = Texto("1\tA\n2\tB\n3\tC\n");
    const int escritos =
        ConDiscoLleno(rlim_t(fallo) * RegInsumo::Largo, [&] { return Correr(1, 1, t); });
    EXPECT_EQ(escritos, fallo);
    EXPECT_EQ(LeerBytes(Isu()).size(), size_t(fallo) * RegInsumo::Largo);
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Se importaron ") + QString::number(fallo) +
                                       QStringLiteral(" registros antes del error.")));
  }
}

// The preview: headings over their columns, "????" past them, moves, switches, the
// separator change that puts every heading back, Esc, and "Demasiadas columnas".
TEST_F(ImportacionTextoPrueba, Vista) {
  const TipoImportacion& t = *TipoDeImportacion(5);
  Importar w(t, {"A\tB\tC", "1\t2"}, '\t');
  ASSERT_EQ(w.Celdas().size(), 3u);
  EXPECT_EQ(w.Celdas()[0], (std::vector<std::string>{" C\xF3" "digo ", " Descripci\xF3n ", "????"}));
  EXPECT_EQ(w.Celdas()[2], (std::vector<std::string>{" 1", " 2", " "}));
  w.ClickIzquierdo(1);
  EXPECT_EQ(w.ColumnaMovida(), 1);
  EXPECT_FALSE(w.Punta()->isHidden());
  w.ClickIzquierdo(3);
  EXPECT_EQ(w.ColumnaMovida(), 0);
  EXPECT_EQ(w.MapaColumnas()[0].Archivo, 3);
  EXPECT_EQ(w.MapaColumnas()[2].Archivo, 1);
  EXPECT_EQ(w.Celdas()[1], (std::vector<std::string>{" C", " B", " A"}));
  // Another button cancels a pending move and switches the column; past the headings it stays off.
  w.ClickIzquierdo(2);
  w.ClickOtro(2);
  EXPECT_EQ(w.ColumnaMovida(), 0);
  EXPECT_FALSE(w.MapaColumnas()[1].Activa);
  w.ClickOtro(3);
  EXPECT_FALSE(w.MapaColumnas()[2].Activa);
  // The comma counts the columns again: the moves are gone.
  w.ElegirSeparador(',');
  EXPECT_EQ(w.MapaColumnas().size(), 2u);
  EXPECT_EQ(w.MapaColumnas()[0].Archivo, 1);
  EXPECT_TRUE(w.MapaColumnas()[1].Activa);
  EXPECT_EQ(w.Celdas()[1], (std::vector<std::string>{" A\tB\tC", " "}));
  // More active columns than headings: told, and the window stays.
  w.MapaColumnas().push_back({3, true});
  w.ClickAceptar();
  EXPECT_FALSE(w.ImportacionAceptada());
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Ha activado más columnas de las que es\rposible importar.")));
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Demasiadas columnas"));
  w.MapaColumnas().pop_back();
  w.ClickAceptar();
  EXPECT_TRUE(w.ImportacionAceptada());
}

// A wide table scrolls in its 460-pixel frame.
TEST_F(ImportacionTextoPrueba, VistaAncha) {
  const TipoImportacion& t = *TipoDeImportacion(1);
  Importar w(t, {std::string(300, 'X') + "\tY"}, '\t');
  ASSERT_FALSE(w.Barra()->isHidden());
  const int exceso = w.Tabla()->width() - 460;
  EXPECT_EQ(w.Barra()->maximum(), exceso);
  EXPECT_EQ(w.Barra()->pageStep(), exceso);
  EXPECT_EQ(w.Barra()->singleStep(), std::max(1, exceso / 10));
  w.Barra()->setValue(exceso);
  EXPECT_EQ(w.Tabla()->x(), -exceso);
  Capturar(w, QStringLiteral("importar.png"));
}

// The chart of accounts from PUC.TXT: a line without TAB is all Código.
TEST_F(ImportacionTextoPrueba, PucDesdeTexto) {
  QFile::remove(Programa() + QStringLiteral("PUC.DAT"));
  ASSERT_TRUE(EscribirBytes(Programa() + QStringLiteral("PUC.TXT"), "11\tCAJA\r\n1105 \r\n"));
  QString error;
  EXPECT_EQ(CargarPucDesdeTexto(&error), 2) << error.toStdString();
  const std::string b = LeerBytes(Programa() + QStringLiteral("PUC.DAT"));
  ASSERT_EQ(b.size(), 240u);
  std::string r1 = RegistroEnBlanco(120), r2 = RegistroEnBlanco(120);
  FijarCampo(r1, {1, 9}, "11");
  FijarCampo(r1, {11, 100}, "CAJA");
  r1[110] = '\n';
  FijarCampo(r2, {1, 9}, "1105");
  r2[110] = '\n';
  EXPECT_EQ(b, r1 + r2);
}

}  // namespace
}  // namespace velmara::prueba
