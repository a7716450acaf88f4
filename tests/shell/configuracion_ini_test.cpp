/*
 * Exercises the reading, repair, conversion and saving of the program's settings file. Most tests
 * build the 120 default lines, replace some by position with Poner, put them on disk through
 * LeerDesde, and then look at three results: the values in Config(), the boxes recorded by
 * GuionUsuario, and the bytes of the file. The position of a line is what the tests rely on, so a
 * setting inserted or moved in LineasPredeterminadas shifts the numbers used everywhere below.
 * Config() and GuionUsuario are shared state: a test that reads more than once calls
 * ReiniciarConfiguracion in between and then sets RutaConfiguracion again, before the next read.
 */
#include "shell/configuracion_ini.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kernel/archivos.h"
#include "kernel/configuracion.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "shell/recientes.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

// This text is looked for with SeMostro, next to other text of the same box, while the two below
// are compared with the whole text of a box, so a change of a single character in those two breaks
// their tests.
const QString kRecuperacion = QStringLiteral("El programa se recuperó de un error en la lectura");
const QString kNoEncontrado = QStringLiteral("No se encontró el archivo de configuración");
const QString kErrorLectura = QStringLiteral("Ocurrió un error al leer la configuración del programa");

// The 120 lines written for a first start, as UTF-8 (the file holds them in Windows-1252).
std::vector<QString> LineasPredeterminadas(const QString& datos) {
  std::vector<QString> l = {QStringLiteral("[VELMARA18]"), QStringLiteral("Margenes Bases de Datos L-R-T-B")};
  for (int i = 0; i < 44; ++i) l.push_back(QStringLiteral("2"));
  const char* const ajustes[] = {
      "Mostrar Pistas = 0", "Directorio Datos = @", "Base Datos = ", "Directorio Skin = Skin01",
      "Fondo Formato = 16777215", "Fondo Celda = 2936308", "Fondo Info = 14054755", "Fondo Panel = 14406611",
      "Claro Panel = 16776701", "Oscuro Panel = 14465714", "Decimales para dinero = 0",
      "Usar separador miles en los informes = -1", "Usar separador miles al editar Análisis = -1",
      "Usar Sombras Informes = -1", "Usar Signo $ en Informes = 0", "IVA vigente = 19", "Primer Plano Columnas = 0",
      "Segundo Plano Columnas = 12632256", "Primer Plano Totales = 0", "Segundo Plano Totales = 13500415",
      "Primer Plano Títulos = 0", "Segundo Plano Títulos = 14803425", "Ubicacion Creditos = 0",
      "Archivo Logotipo = ", "Ubicacion Logotipo = 0", "Tamaño Horizontal Logotipo = 0",
      "Tamaño Vertical Logotipo = 0", "Usar formato en Documentos = 0", "Margen Superior Documentos = 1",
      "Resaltar la Referencia en las ODC = 0", "Imprimir Logo en Documentos = ", "Fecha Planilla General = ",
      "Fecha Planilla Mano de Obra= ", "Acción Enter = 1", "Acción Flechas = 1",
      "Busqueda dinamica en ventanas = 0", "Fondo Informes = 16777215", "Fuente Tamano Edicion = 9",
      "Verificar Fuente Edicion = 1", "Cantidades en Ventana Insumos = -1", "Ver comandos Crear y Varios = -1",
      "Sigla para Identificación Fiscal = N.I.T.", "Grabar Backups Auto = -1", "Carpeta Backups = @",
      "Eliminar Anteriores A = 0", "Chequear Presupuestos al Abrir = 0", "Bloquear Aprobados = 0",
      "Numerar copias de documentos  = 0", "Tipo Formato Mano de Obra = 0", "Chequear Contratos al Abrir = 0",
      "Vigencia Min Contratos = 0", "Mostrar Asistente de Inicio = -1", "Paginar Informes = 0",
      "Fechar Informes = 0", "Numeracion Fuente = Arial", "Numeracion Fuente Tamano = 8",
      "Numeracion Fuente Negrita = 0", "Numeracion Fuente Cursiva = 0", "Numeracion Fuente Alineacion = 1",
      "Modificar precios en EDA asociada = 0", "Actualizar Recursos Zelto = 0", "Base de datos Zelto = ",
      "Gráficos en Costo Total = 0", "Asociar Salidas con Entradas = 0", "Fuente Tamano Ventanas = 9",
      "Numero Renglones Ventanas = 20", "Habilitar Exportación Siesa = 0", "Imprimir Clasificacion en ODC = 0",
      "Direccionar Solicitudes = 0", "Dividir Insumo en Documentos = 0", "Dividir Centro en Documentos = 0",
      "Uso posterior 8 = 0", "Uso posterior 9 = 0", "Uso posterior 0 = 0"};
  for (const char* a : ajustes) l.push_back(QString::fromUtf8(a).replace(u'@', datos));
  return l;
}

// The exact bytes expected on disk: Windows-1252, where an accented letter takes one byte, and CR
// LF after each line, the last one included. Comparing with this also catches a missing final line
// end.
std::string Bytes(const std::vector<QString>& l) {
  std::string b;
  for (const QString& s : l) b += ACp1252(s) + "\r\n";
  return b;
}

// Line n (1-based) of a settings text replaced.
void Poner(std::vector<QString>& l, int n, const QString& texto) { l[size_t(n - 1)] = texto; }

// Gives each test its own path for the settings file and for a data folder. Neither is created
// here: the tests of a first start need the file to be absent, and one of them checks that reading
// creates the folder.
class ArchivoConfiguracion : public prueba::EntornoPrueba {
 protected:
  // The base goes first because the folders asked of it right after, Programa() and Datos(),
  // belong to the environment it prepares. Datos() ends in a separator, so datos_ is a subfolder
  // written without a final one, the form in which the reader leaves a folder.
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    ini_ = Programa() + QStringLiteral("VELMARA.INI");
    Config().RutaConfiguracion = ini_;
    datos_ = Datos() + QStringLiteral("obras");
  }
  QString ini_, datos_;

  // Reads a settings file with the given lines.
  void LeerDesde(const std::vector<QString>& l) {
    // An ASSERT inside a helper leaves the helper, not the test that called it: if the file cannot
    // be written, nothing is read and the caller goes on to its own checks.
    ASSERT_TRUE(prueba::EscribirBytes(ini_, Bytes(l)));
    LeerConfiguracion();
  }
};

TEST_F(ArchivoConfiguracion, SinArchivoTomaLaCarpetaDeUserpathYEscribeLosPredeterminados) {
  // The folder comes quoted and followed by a second field, so the expected value proves that the
  // quotes are removed and that what follows the comma is left out.
  ASSERT_TRUE(prueba::EscribirBytes(Programa() + QStringLiteral("USERPATH.DAT"), "\"" + ACp1252(datos_) + "\",x\r\n"));
  LeerConfiguracion();
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  EXPECT_EQ(Config().DirectorioDatos, datos_);
  EXPECT_TRUE(QDir(datos_).exists());
  EXPECT_EQ(prueba::LeerBytes(ini_), Bytes(LineasPredeterminadas(datos_)));
  // With no decimals the money format is ten "#" and no point; the cases further down show how
  // decimals change it.
  EXPECT_EQ(Config().FormatoDinero, QStringLiteral("##########"));
  EXPECT_EQ(Config().BusquedaDinamicaActiva, 0);
  EXPECT_TRUE(Config().SignoMonedaInformes.isEmpty());
}

// Without USERPATH.DAT the data folder falls back to the user's own. Datos() ends in a separator
// that the stored folder lacks, hence the chop before comparing; the backup folder takes the same
// value.
TEST_F(ArchivoConfiguracion, SinArchivoNiUserpathUsaLaCarpetaDeDatosDelUsuario) {
  LeerConfiguracion();
  QString d = Datos();
  d.chop(1);
  EXPECT_EQ(Config().DirectorioDatos, d);
  EXPECT_EQ(Config().CarpetaBackups, d);
  EXPECT_EQ(prueba::LeerBytes(ini_), Bytes(LineasPredeterminadas(d)));
}

// An empty file is not treated like an absent one: both end with the defaults on disk, but here
// the user is told, with one exclamation box that holds both texts.
TEST_F(ArchivoConfiguracion, ArchivoVacioAvisaYLoReescribe) {
  ASSERT_TRUE(prueba::EscribirBytes(ini_, ""));
  LeerConfiguracion();
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_TRUE(GuionUsuario::SeMostro(kRecuperacion));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("de restablecer todos los parámetros.")));
  EXPECT_EQ(GuionUsuario::Mostrados()[0].estilo, Msg::Exclamacion);
  QString d = Datos();
  d.chop(1);
  EXPECT_EQ(prueba::LeerBytes(ini_), Bytes(LineasPredeterminadas(d)));
}

// The defaults over a settings file whose every line held something else: each setting
// with a default takes it, key by key as a first start writes them; the ones without
// one keep what they held.
TEST_F(ArchivoConfiguracion, PredeterminadosSobreValoresDistintosConservanLosNoFijados) {
  const QString zelto = Datos() + QStringLiteral("RECURSOS");
  ASSERT_TRUE(prueba::EscribirBytes(zelto + QStringLiteral(".REC"), "x"));
  // Keyed by line number: the settings that hold text, a folder or a date, for which the general
  // value 3 would not do. 20240229 is a real date, 2024 being a leap year, so the reader keeps it.
  std::map<int, QString> distintos = {
      {48, datos_ + QStringLiteral("2")}, {49, QStringLiteral("/obras/BD")}, {50, QStringLiteral("Skin07")},
      {70, QStringLiteral("/img/logo.bmp")}, {78, QStringLiteral("20240229")}, {79, QStringLiteral("20231231")},
      {88, QStringLiteral("R.U.C.")}, {90, datos_ + QStringLiteral("3")}, {101, QStringLiteral("Liberation Serif")},
      {108, zelto}};
  auto l = LineasPredeterminadas(datos_);
  for (int n = 3; n <= 46; ++n) Poner(l, n, QStringLiteral("1.5"));
  for (int n = 47; n <= 120; ++n) {
    if (n == 77 || n >= 118) continue;  // reserved lines
    const QString& linea = l[size_t(n - 1)];
    // The key is cut just after "= ", so the file's irregular spacing survives: in "Fecha Planilla
    // Mano de Obra= " the sign is at index 27 and the first 29 characters are taken. An empty
    // setting keeps its trailing space, which is why the search finds it too.
    const QString clave = linea.left(linea.indexOf(QStringLiteral("= ")) + 2);
    Poner(l, n, clave + (distintos.count(n) ? distintos[n] : QStringLiteral("3")));
  }
  LeerDesde(l);
  // Makes sure that the odd values did reach Config(). Had the read fallen back to the defaults,
  // the comparison below could pass on most lines without proving anything.
  ASSERT_EQ(Config().FondoCelda, 3);
  ASSERT_EQ(Config().DirectorioSkin, QStringLiteral("Skin07"));

  // Besides setting the values it writes the file, since no save is called before the file is read
  // back. The data folder becomes the user's, not the datos_ that was loaded.
  ConfiguracionPredeterminada();
  QString d = Datos();
  d.chop(1);
  auto esperadas = LineasPredeterminadas(d);
  Poner(esperadas, 78, QStringLiteral("Fecha Planilla General = 20240229"));
  Poner(esperadas, 79, QStringLiteral("Fecha Planilla Mano de Obra= 20231231"));
  Poner(esperadas, 95, QStringLiteral("Tipo Formato Mano de Obra = 3"));
  Poner(esperadas, 97, QStringLiteral("Vigencia Min Contratos = 3"));
  Poner(esperadas, 107, QStringLiteral("Actualizar Recursos Zelto = 3"));
  Poner(esperadas, 108, QStringLiteral("Base de datos Zelto = ") + zelto);
  Poner(esperadas, 113, QStringLiteral("Habilitar Exportación Siesa = 3"));
  Poner(esperadas, 116, QStringLiteral("Dividir Insumo en Documentos = 3"));
  Poner(esperadas, 117, QStringLiteral("Dividir Centro en Documentos = 3"));
  const std::string escrito = prueba::LeerBytes(ini_);
  std::vector<std::string> lineas;
  ASSERT_TRUE(LeerLineasTexto(ini_, &lineas));
  ASSERT_EQ(lineas.size(), esperadas.size());
  // Going line by line names the line that differs. The comparison of the whole file after it adds
  // what the split lines cannot show, the line ends.
  for (size_t i = 0; i < lineas.size(); ++i) EXPECT_EQ(DeCp1252(lineas[i]), esperadas[i]) << "line " << i + 1;
  EXPECT_EQ(escrito, Bytes(esperadas));
}

TEST_F(ArchivoConfiguracion, EtiquetaDesconocidaDaLosPredeterminados) {
  auto l = LineasPredeterminadas(datos_);
  Poner(l, 1, QStringLiteral("[VELMARA19]"));
  Poner(l, 57, QStringLiteral("Decimales para dinero = 3"));
  LeerDesde(l);
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, kNoEncontrado);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].estilo, Msg::Informacion);
  EXPECT_EQ(Config().DecimalesDinero, 0);
  // Thirteen bytes: the 11 characters of the tag plus CR LF.
  EXPECT_EQ(prueba::LeerBytes(ini_).substr(0, 13), "[VELMARA18]\r\n");
}

// Reads a file in the current layout and saves it, expecting the same bytes. The values cover
// fractions, negative flags, accents and text with spaces, each written the way the writer writes
// it, so that a difference can only come from the round trip.
TEST_F(ArchivoConfiguracion, DisposicionActualVuelveAlDiscoByteAByte) {
  auto l = LineasPredeterminadas(datos_);
  Poner(l, 3, QStringLiteral("1.5"));
  Poner(l, 46, QStringLiteral("0.25"));
  Poner(l, 49, QStringLiteral("Base Datos = ") + datos_ + QStringLiteral("/BDatos"));
  Poner(l, 50, QStringLiteral("Directorio Skin = Señal"));
  Poner(l, 57, QStringLiteral("Decimales para dinero = 2"));
  Poner(l, 62, QStringLiteral("IVA vigente = 16.5"));
  Poner(l, 70, QStringLiteral("Archivo Logotipo = /img/logo.bmp"));
  Poner(l, 72, QStringLiteral("Tamaño Horizontal Logotipo = 3.75"));
  // The two dates must be real ones: the reader puts today's date in place of one it cannot
  // accept, and the bytes would then differ.
  Poner(l, 78, QStringLiteral("Fecha Planilla General = 20240229"));
  Poner(l, 79, QStringLiteral("Fecha Planilla Mano de Obra= 20231231"));
  Poner(l, 80, QStringLiteral("Acción Enter = -1"));
  Poner(l, 88, QStringLiteral("Sigla para Identificación Fiscal = R.U.C."));
  Poner(l, 95, QStringLiteral("Tipo Formato Mano de Obra = 2"));
  Poner(l, 101, QStringLiteral("Numeracion Fuente = Liberation Serif"));
  Poner(l, 103, QStringLiteral("Numeracion Fuente Negrita = -1"));
  Poner(l, 112, QStringLiteral("Numero Renglones Ventanas = 35"));
  Poner(l, 116, QStringLiteral("Dividir Insumo en Documentos = -1"));
  LeerDesde(l);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  const Configuracion& c = Config();
  EXPECT_EQ(c.MargenesBasesDatos[0][0], 1.5);
  EXPECT_EQ(c.MargenesBasesDatos[10][3], 0.25);
  EXPECT_EQ(c.DirectorioSkin, QStringLiteral("Señal"));
  EXPECT_EQ(c.IVAVigente, 16.5);
  // The format stays ten characters wide: with 2 decimals the point takes one and the decimals
  // two, which leaves seven "#" in front.
  EXPECT_EQ(c.FormatoDinero, QStringLiteral("#######.#0"));
  EXPECT_EQ(c.AccionEnter, -1);
  EXPECT_EQ(c.NumeracionFuenteNegrita, -1);
  EXPECT_EQ(c.DividirInsumoDocumentos, -1);
  ASSERT_TRUE(GrabarConfiguracion());
  EXPECT_EQ(prueba::LeerBytes(ini_), Bytes(l));
}

TEST_F(ArchivoConfiguracion, ValoresFueraDeRangoSeCorrigenAlLeer) {
  // One line of the file with a value to be corrected or accepted, and the check of what Config()
  // holds after reading it.
  struct Caso {
    int linea;
    const char* texto;
    std::function<bool()> bien;
  };
  // Bound once, before the loop, and captured by reference in the checks. They see the values of
  // the case in hand because Config() gives the same object after each reset.
  const Configuracion& c = Config();
  const QString hoy = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
  // The money format takes 0 to 9 decimals in ten characters: -1 gives none, 1 gives "########.0",
  // and 12 is held at 9, ".########0". Halves go to the even integer, so 2.5 and 1.5 both read as
  // 2. Corrections differ by setting: 5 rows are raised to the minimum of 10, while a window font
  // of 20 returns to 9, and a 7 in the italic flag becomes -1 while a 3 in the dynamic search
  // becomes 0.
  const std::vector<Caso> casos = {
      {47, "Mostrar Pistas = -1", [&] { return c.MostrarPistas == 0; }},
      {57, "Decimales para dinero = -1", [&] { return c.FormatoDinero == QStringLiteral("##########"); }},
      {57, "Decimales para dinero = 9", [&] { return c.FormatoDinero == QStringLiteral(".########0"); }},
      {57, "Decimales para dinero = 12", [&] { return c.FormatoDinero == QStringLiteral(".########0"); }},
      {57, "Decimales para dinero = 1", [&] { return c.FormatoDinero == QStringLiteral("########.0"); }},
      {78, "Fecha Planilla General = 20230231", [&] { return c.FechaPlanillaGeneral == hoy; }},
      {79, "Fecha Planilla Mano de Obra= abc", [&] { return c.FechaPlanillaManoObra == hoy; }},
      {80, "Acción Enter = 5", [&] { return c.AccionEnter == 1; }},
      {81, "Acción Flechas = 0", [&] { return c.AccionFlechas == 0; }},
      {82, "Busqueda dinamica en ventanas = 3", [&] { return c.BusquedaDinamica == 0 && c.BusquedaDinamicaActiva == 0; }},
      {82, "Busqueda dinamica en ventanas = -1", [&] { return c.BusquedaDinamicaActiva == -1; }},
      {83, "Fondo Informes = 0", [&] { return c.FondoInformes == 16777215; }},
      {84, "Fuente Tamano Edicion = 5.5", [&] { return c.FuenteTamanoEdicion == 9; }},
      {84, "Fuente Tamano Edicion = 10.5", [&] { return c.FuenteTamanoEdicion == 10.5; }},
      {84, "Fuente Tamano Edicion = 12", [&] { return c.FuenteTamanoEdicion == 12; }},
      {84, "Fuente Tamano Edicion = 14", [&] { return c.FuenteTamanoEdicion == 14; }},
      {84, "Fuente Tamano Edicion = 14.5", [&] { return c.FuenteTamanoEdicion == 9; }},
      {86, "Cantidades en Ventana Insumos = 2", [&] { return c.CantidadesVentanaInsumos == -1; }},
      {88, "Sigla para Identificación Fiscal = 0", [&] { return c.SiglaIdentificacionFiscal == QStringLiteral("N.I.T."); }},
      {90, "Carpeta Backups = ", [&] { return c.CarpetaBackups == c.DirectorioDatos; }},
      {97, "Vigencia Min Contratos = -4", [&] { return c.VigenciaMinContratos == 0; }},
      {101, "Numeracion Fuente = 0", [&] { return c.NumeracionFuente == QStringLiteral("Arial"); }},
      {102, "Numeracion Fuente Tamano = 0", [&] { return c.NumeracionFuenteTamano == 8; }},
      {104, "Numeracion Fuente Cursiva = 7", [&] { return c.NumeracionFuenteCursiva == -1; }},
      {105, "Numeracion Fuente Alineacion = 2", [&] { return c.NumeracionFuenteAlineacion == 1; }},
      {108, "Base de datos Zelto = 0", [&] { return c.BaseDatosZelto.isEmpty(); }},
      {111, "Fuente Tamano Ventanas = 20", [&] { return c.FuenteTamanoVentanas == 9; }},
      {112, "Numero Renglones Ventanas = 5", [&] { return c.NumeroRenglonesVentanas == 10; }},
      {69, "Ubicacion Creditos = 2.5", [&] { return c.UbicacionCreditos == 2; }},
      {71, "Ubicacion Logotipo = 1.5", [&] { return c.UbicacionLogotipo == 2; }},
      {91, "Eliminar Anteriores A = 3abc", [&] { return c.EliminarAnterioresA == 3; }},
  };
  for (const Caso& k : casos) {
    // Without the reset, a value left by the case before could make this one pass, and boxes not
    // cleared would be counted against the wrong case. The path is set again because the reset
    // comes after SetUp chose it.
    ReiniciarConfiguracion();
    Config().RutaConfiguracion = ini_;
    GuionUsuario::Limpiar();
    auto l = LineasPredeterminadas(datos_);
    Poner(l, k.linea, QString::fromUtf8(k.texto));
    LeerDesde(l);
    EXPECT_TRUE(k.bien()) << k.texto;
    // These corrections are silent, unlike the integers too large for their setting, which are
    // reported in EnteroFueraDeRangoAvisaYConservaElValorAnterior.
    EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << k.texto;
  }
}

// A data-window size the user chose, whole or not, is read as it stands and written back
// as it was: the file read and saved again keeps its bytes.
TEST_F(ArchivoConfiguracion, TamanoDeEdicionElegidoSeConservaAlLeerYGrabar) {
  // 6 and 14 are sizes near the limits that still pass, as 5.5 and 14.5 turn into 9 in the test
  // above; 10.5 shows that a fraction is neither rounded nor refused.
  for (const char* tamano : {"6", "12", "14", "10.5"}) {
    SCOPED_TRACE(tamano);
    ReiniciarConfiguracion();
    Config().RutaConfiguracion = ini_;
    GuionUsuario::Limpiar();
    auto l = LineasPredeterminadas(datos_);
    Poner(l, 84, QStringLiteral("Fuente Tamano Edicion = ") + QString::fromLatin1(tamano));
    // Dates the reader keeps, so that only the size could change.
    Poner(l, 78, QStringLiteral("Fecha Planilla General = 20260105"));
    Poner(l, 79, QStringLiteral("Fecha Planilla Mano de Obra= 20260105"));
    LeerDesde(l);
    EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    // An exact comparison of doubles works here because the four sizes, 10.5 included, have an
    // exact binary form.
    EXPECT_EQ(Config().FuenteTamanoEdicion, std::stod(tamano));
    ASSERT_TRUE(GrabarConfiguracion());
    EXPECT_EQ(prueba::LeerBytes(ini_), Bytes(l));
  }
}

TEST_F(ArchivoConfiguracion, EnteroFueraDeRangoAvisaYConservaElValorAnterior) {
  auto l = LineasPredeterminadas(datos_);
  // 40000 is beyond 32767, the largest signed 16-bit integer, and 99999999999 beyond 2147483647,
  // the largest 32-bit one. Each refused value shows its own box, hence the two expected below.
  Poner(l, 57, QStringLiteral("Decimales para dinero = 40000"));
  Poner(l, 51, QStringLiteral("Fondo Formato = 99999999999"));
  Poner(l, 99, QStringLiteral("Paginar Informes = -1"));
  // Set before reading, and different from the defaults 0 and 16777215, so that keeping the
  // earlier value can be told from falling back to a default.
  Config().DecimalesDinero = 4;
  Config().FondoFormato = 255;
  LeerDesde(l);
  EXPECT_EQ(GuionUsuario::Mostrados().size(), 2u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, kErrorLectura);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].estilo, Msg::Critico);
  EXPECT_EQ(Config().DecimalesDinero, 4);
  EXPECT_EQ(Config().FondoFormato, 255);
  EXPECT_EQ(Config().PaginarInformes, -1);  // reading went on
  // The format is worked out from the value that was kept: 4 decimals and the point leave five "#"
  // in front.
  EXPECT_EQ(Config().FormatoDinero, QStringLiteral("#####.###0"));
}

TEST_F(ArchivoConfiguracion, ArchivoActualCortadoAvisaYConservaLosPreajustes) {
  auto l = LineasPredeterminadas(datos_);
  Poner(l, 57, QStringLiteral("Decimales para dinero = 2"));
  Poner(l, 99, QStringLiteral("Paginar Informes = -1"));
  Poner(l, 112, QStringLiteral("Numero Renglones Ventanas = 30"));
  l.resize(99);
  // A value in memory that must not survive. For lines that are absent the reader uses its
  // presets, whereas a line with a refused value leaves the setting as it was.
  Config().FuenteTamanoVentanas = 11;
  LeerDesde(l);
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_TRUE(GuionUsuario::SeMostro(kRecuperacion));
  EXPECT_EQ(Config().DecimalesDinero, 2);
  EXPECT_EQ(Config().PaginarInformes, -1);
  EXPECT_EQ(Config().NumeroRenglonesVentanas, 20);  // preset
  EXPECT_EQ(Config().FuenteTamanoVentanas, 9);      // preset
  // The preset is not the default of a first start: LineasPredeterminadas writes 0 for this
  // setting, but a file cut before it leaves -1.
  EXPECT_EQ(Config().DividirInsumoDocumentos, -1);  // preset
  // The reader rewrites nothing.
  EXPECT_EQ(prueba::LeerBytes(ini_), Bytes(l));
}

TEST_F(ArchivoConfiguracion, ArchivoCortadoEnLosMargenesNoRompeNada) {
  auto l = LineasPredeterminadas(datos_);
  Poner(l, 3, QStringLiteral("3"));
  // Leaves the tag, the heading and the first 8 of the 44 margins, so reading stops in the middle
  // of the table.
  l.resize(10);
  LeerDesde(l);
  EXPECT_TRUE(GuionUsuario::SeMostro(kRecuperacion));
  EXPECT_EQ(Config().MargenesBasesDatos[0][0], 3);
  EXPECT_EQ(Config().FuenteTamanoEdicion, 9);  // check applied to the value it kept
}

// The settings of an older layout: the current lines up to its last setting.
std::vector<QString> Antiguo(const QString& etiqueta, int ultimaLinea, const QString& datos) {
  auto l = LineasPredeterminadas(datos);
  l.resize(size_t(ultimaLinea));
  Poner(l, 1, etiqueta);
  return l;
}

TEST_F(ArchivoConfiguracion, Version10SeConvierteYPasaLosRecientesAlArchivoPropio) {
  auto l = Antiguo(QStringLiteral("[VELMARA10]"), 83, datos_);
  Poner(l, 47, QStringLiteral("Mostrar Pistas = -1"));
  Poner(l, 48, QStringLiteral("Directorio Datos = ") + datos_ + u'/');
  // The logo loses its drive, its backslashes become "/" and, having no extension, it gains
  // ".BMP". The recent files below get the same change of path but no extension.
  Poner(l, 70, QStringLiteral("Archivo Logotipo = C:\\Logos\\EMPRESA"));
  l.push_back(QStringLiteral("C:\\Obras\\TORRE"));
  l.push_back(QString());
  l.push_back(QStringLiteral("/home/ana/obras/CASA"));
  LeerDesde(l);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  const Configuracion& c = Config();
  EXPECT_EQ(c.DirectorioDatos, datos_);
  EXPECT_EQ(c.ArchivoLogotipo, QStringLiteral("/Logos/EMPRESA.BMP"));
  EXPECT_EQ(c.MostrarPistas, -1);  // only the later layouts clear it
  EXPECT_EQ(c.MostrarAsistenteInicio, -1);
  EXPECT_EQ(c.FuenteTamanoEdicion, 9);
  // The empty entry between the two paths counts and keeps its place as an empty line in the
  // recent files' own file.
  EXPECT_EQ(c.CantidadRecientes, 3);
  EXPECT_EQ(prueba::LeerBytes(RutaRecientes()), "/Obras/TORRE\r\n\r\n/home/ana/obras/CASA\r\n");
  // The file is now in the current layout.
  std::vector<std::string> escritas;
  ASSERT_TRUE(LeerLineasTexto(ini_, &escritas));
  ASSERT_EQ(escritas.size(), 120u);
  EXPECT_EQ(escritas[0], "[VELMARA18]");
  EXPECT_EQ(escritas[69], "Archivo Logotipo = /Logos/EMPRESA.BMP");
  EXPECT_EQ(escritas[96], "Vigencia Min Contratos = 0");
}

TEST_F(ArchivoConfiguracion, Version10CortadaAvisaYSeConvierteIgual) {
  auto l = Antiguo(QStringLiteral("[VELMARA10]"), 60, datos_);
  Poner(l, 57, QStringLiteral("Decimales para dinero = 2"));
  LeerDesde(l);
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_TRUE(GuionUsuario::SeMostro(kRecuperacion));
  EXPECT_EQ(Config().DecimalesDinero, 2);
  EXPECT_EQ(Config().FondoInformes, 16777215);  // checked on the value it kept
  EXPECT_EQ(Config().CantidadRecientes, 0);
  std::vector<std::string> escritas;
  ASSERT_TRUE(LeerLineasTexto(ini_, &escritas));
  EXPECT_EQ(escritas.size(), 120u);
}

TEST_F(ArchivoConfiguracion, UserpathConRutaDeOtroSistema) {
  // A path with a drive letter and backslashes: the drive is dropped, each backslash
  // becomes "/" and the final one goes.
  QString windows = QStringLiteral("C:") + datos_ + u'/';
  windows.replace(u'/', u'\\');
  // Here the path is unquoted and alone on its line, unlike in the first test, and USERPATH.DAT is
  // read just the same.
  ASSERT_TRUE(prueba::EscribirBytes(Programa() + QStringLiteral("USERPATH.DAT"), ACp1252(windows) + "\r\n"));
  LeerConfiguracion();
  EXPECT_EQ(Config().DirectorioDatos, datos_);
  EXPECT_TRUE(QDir(datos_).exists());
}

TEST_F(ArchivoConfiguracion, Version15ConLogotipoConPuntoEnLaCarpeta) {
  auto l = Antiguo(QStringLiteral("[VELMARA15]"), 97, datos_);
  Poner(l, 70, QStringLiteral("Archivo Logotipo = /home/j.perez/logo"));
  // A backup folder of "0" counts as not set and takes the data folder, as an empty one does in
  // ValoresFueraDeRangoSeCorrigenAlLeer.
  Poner(l, 90, QStringLiteral("Carpeta Backups = 0"));
  Poner(l, 93, QStringLiteral("Bloquear Aprobados = 4"));
  LeerDesde(l);
  // The point of the folder is no extension of the file: the picture extension is added.
  EXPECT_EQ(Config().ArchivoLogotipo, QStringLiteral("/home/j.perez/logo.BMP"));
  EXPECT_EQ(Config().CarpetaBackups, datos_);
  EXPECT_EQ(Config().BloquearAprobados, 0);
  EXPECT_EQ(Config().CantidadRecientes, 0);
  EXPECT_EQ(prueba::LeerBytes(RutaRecientes()), "");
  EXPECT_EQ(prueba::LeerBytes(ini_).substr(0, 13), "[VELMARA18]\r\n");
}

// Unlike layouts 10 and 15, this one is not converted on reading. The hints are cleared and the
// alignment goes from 0 to 1 in memory alone, while the file keeps its tag, its values and its
// recent files. Those are also written to their own file.
TEST_F(ArchivoConfiguracion, Version17LeeLosRecientesYDejaElArchivoComoEstaba) {
  auto l = Antiguo(QStringLiteral("[VELMARA17]"), 108, datos_);
  Poner(l, 47, QStringLiteral("Mostrar Pistas = -1"));
  Poner(l, 105, QStringLiteral("Numeracion Fuente Alineacion = 0"));
  l.push_back(QStringLiteral("/obras/PUENTE"));
  LeerDesde(l);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  EXPECT_EQ(Config().MostrarPistas, 0);
  EXPECT_EQ(Config().NumeracionFuenteAlineacion, 1);
  EXPECT_EQ(Config().ListaRecientes, QStringList{QStringLiteral("/obras/PUENTE")});
  EXPECT_EQ(prueba::LeerBytes(RutaRecientes()), "/obras/PUENTE\r\n");
  EXPECT_EQ(prueba::LeerBytes(ini_), Bytes(l));
}

TEST_F(ArchivoConfiguracion, CarpetaDeDatosConBarraFinalOVacia) {
  auto l = LineasPredeterminadas(datos_);
  Poner(l, 48, QStringLiteral("Directorio Datos = ") + datos_ + QStringLiteral("\\"));
  LeerDesde(l);
  EXPECT_EQ(Config().DirectorioDatos, datos_);

  // The second half needs a clean start, since the folder expected to be empty was filled by the
  // read above. An empty data folder in a file that exists stays empty, with no fall back to the
  // user's folder.
  ReiniciarConfiguracion();
  Config().RutaConfiguracion = ini_;
  Poner(l, 48, QStringLiteral("Directorio Datos = "));
  Poner(l, 49, QStringLiteral("Base Datos = /obras/BD"));
  LeerDesde(l);
  EXPECT_TRUE(Config().DirectorioDatos.isEmpty());
  EXPECT_EQ(Config().BaseDatos, QStringLiteral("/obras/BD"));
}

TEST_F(ArchivoConfiguracion, CarpetaDeDatosImposibleVuelveALaDelUsuario) {
  // A regular file takes the place of the parent folder, so the folder below it cannot be created
  // whatever the user's permissions are.
  const QString bloqueo = Raiz() + QStringLiteral("archivo");
  ASSERT_TRUE(prueba::EscribirBytes(bloqueo, "x"));
  auto l = LineasPredeterminadas(datos_);
  Poner(l, 48, QStringLiteral("Directorio Datos = ") + bloqueo + QStringLiteral("/sub"));
  LeerDesde(l);
  // The folder service reports its own failure first, then the settings say what they do.
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 2u);
  EXPECT_TRUE(GuionUsuario::Mostrados()[0].texto.startsWith(QStringLiteral("Error al tratar de crear el Directorio ")));
  EXPECT_EQ(GuionUsuario::Mostrados()[1].texto, QStringLiteral("La Carpeta de Datos de la última sesión no se encontró"));
  EXPECT_EQ(GuionUsuario::Mostrados()[1].titulo, QStringLiteral("Imposible abrir la carpeta de Datos"));
  QString d = Datos();
  d.chop(1);
  EXPECT_EQ(Config().DirectorioDatos, d);
  EXPECT_EQ(Config().BaseDatos, d + QStringLiteral("/BDatos"));
  std::vector<std::string> escritas;
  ASSERT_TRUE(LeerLineasTexto(ini_, &escritas));
  EXPECT_EQ(escritas[47], "Directorio Datos = " + ACp1252(d));
}

TEST_F(ArchivoConfiguracion, RecursosZeltoSoloConSuBaseDeDatos) {
  const QString base = Datos() + QStringLiteral("RECURSOS");
  auto l = LineasPredeterminadas(datos_);
  Poner(l, 107, QStringLiteral("Actualizar Recursos Zelto = -1"));
  Poner(l, 108, QStringLiteral("Base de datos Zelto = ") + base);
  LeerDesde(l);
  EXPECT_EQ(Config().ActualizarRecursosZelto, 0);

  // The settings are the same in both reads; what changes is that the base's .REC file now exists,
  // so the second result depends on that file alone.
  ASSERT_TRUE(prueba::EscribirBytes(base + QStringLiteral(".REC"), "x"));
  ReiniciarConfiguracion();
  Config().RutaConfiguracion = ini_;
  LeerDesde(l);
  EXPECT_EQ(Config().ActualizarRecursosZelto, -1);
}

TEST_F(ArchivoConfiguracion, UnaGrabacionFallidaAvisa) {
  // A regular file where the folder should be: no user can write there.
  ASSERT_TRUE(prueba::EscribirBytes(Raiz() + QStringLiteral("no_carpeta"), "x"));
  // The path goes through that regular file as if it were a folder, which makes the save fail. The
  // message must also name the path, checked last.
  Config().RutaConfiguracion = Raiz() + QStringLiteral("no_carpeta/VELMARA.INI");
  EXPECT_FALSE(GrabarConfiguracion());
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No se pudo grabar la configuración del programa")));
  EXPECT_TRUE(GuionUsuario::SeMostro(Config().RutaConfiguracion));
}

TEST_F(ArchivoConfiguracion, LineaSinIgualYValorConComa) {
  auto l = LineasPredeterminadas(datos_);
  Poner(l, 62, QStringLiteral("16"));  // no "=": the whole line is the value
  // A comma is part of the value here, while in USERPATH.DAT it ends the field. Had the reader
  // split at it, the rest would have passed for the next setting, which is why a later line is
  // checked as well.
  Poner(l, 49, QStringLiteral("Base Datos = /obras/Casa, Lote 2"));
  LeerDesde(l);
  EXPECT_EQ(Config().IVAVigente, 16);
  EXPECT_EQ(Config().BaseDatos, QStringLiteral("/obras/Casa, Lote 2"));
  EXPECT_EQ(Config().SegundoPlanoColumnas, 12632256);  // later lines not shifted
}

}  // namespace
}  // namespace velmara
