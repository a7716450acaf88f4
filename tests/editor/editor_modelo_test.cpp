// The table editor on real files in a temporary store: opening, display and change of
// each field type, the page save with its checks and notices, closing, geometry and
// paging, the keys, the keystroke filter and the grid copy.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/resource.h>
#include <csignal>

#include "editor/comandos_registro.h"
#include "editor/modelo_editor.h"
#include "tests/apoyo/editor_tabla.h"
#include "editor/teclas_editor.h"
#include "editor/tipos_campo.h"
#include "kernel/fechas.h"
#include "kernel/registros.h"
#include "kernel/textos.h"
#include "kernel/transaccion.h"
#include "platform/cp1252.h"
#include "platform/cuadricula.h"
#include "platform/mensajes.h"
#include "tests/apoyo/apoyo.h"
#include "tests/apoyo/fallar_escrituras.h"

namespace velmara {
namespace {

// Every record in these tests is 400 bytes. The data fields end at byte 232, and the last byte,
// 400, holds the mark, so a field must not be widened to reach it.
constexpr int kLargo = 400;

// Columns: code, description (required), group (list), price, date, tax (percentage),
// active (yes/no).
class Editor : public prueba::EntornoPrueba {
 protected:
  // The path is built after the base set-up has run, because Datos() supplies the folder the file
  // goes in. The file itself is not created here; each test decides whether it exists.
  void SetUp() override {
    EntornoPrueba::SetUp();
    ruta_ = Datos() + QStringLiteral("PRUEBA.ISU");
  }

  // Builds one whole record in memory. Fields left at their default stay blank, except the group,
  // which is "MAT" so that the list check passes in tests that aren't about it.
  static std::string Registro(const std::string& codigo, const std::string& desc, const std::string& grupo = "MAT",
                              const std::string& precio = "", const std::string& fecha = "",
                              const std::string& iva = "", const std::string& activo = "") {
    std::string r = RegistroEnBlanco(kLargo);
    // Each pair is {first byte, length}, counted from 1. They must agree with the columns declared
    // in Configurar, or the editor would read other bytes than the ones written here.
    FijarCampo(r, {1, 9}, codigo);
    FijarCampo(r, {11, 30}, desc);
    FijarCampo(r, {107, 3}, grupo);
    FijarCampo(r, {188, 10}, precio);
    FijarCampo(r, {208, 8}, fecha);
    FijarCampo(r, {220, 12}, iva);
    FijarCampo(r, {232, 1}, activo);
    return r;
  }
  // Replaces the file with n records coded 000000001 onwards, record i described as "Insumo i".
  // Many expectations rely on that match: record 38 must show "Insumo 38".
  void Escribir(int n) {
    std::string todo;
    for (int i = 1; i <= n; ++i) {
      char c[16];
      std::snprintf(c, sizeof c, "%09d", i);
      todo += Registro(c, "Insumo " + std::to_string(i));
    }
    // A failed ASSERT leaves this helper but not the test that called it, which would carry on
    // with the file in whatever state it is.
    ASSERT_TRUE(prueba::EscribirBytes(ruta_, todo));
  }

  // Prepares the editor without opening the file, so a test can still change columns, hooks or the
  // remembered position before calling IniciarEditor. The editor comes by reference from
  // EditorTabla(), and tests that open it several times call Reiniciar between rounds.
  ModeloEditor& Configurar(int vista = Vista::Tabla) {
    ModeloEditor& e = EditorTabla();
    e.RutaArchivoActual = ruta_;
    e.LargoRegistroActual = kLargo;
    e.PosicionMarca = kLargo;
    e.ConIndiceCodigos = true;
    // Takes the start and length in bytes, the caption, the width in pixels and the format.
    // Alignment 1 places the text on the right and is given to the two numeric columns.
    auto col = [](int inicio, int largo, const char* titulo, int ancho, std::string formato, int alin = 0) {
      ColumnaEditor c;
      c.InicioCampo = inicio;
      c.LargoCampo = largo;
      c.Titulos = {QString::fromUtf8(titulo)};
      c.Ancho = ancho;
      c.Formato = std::move(formato);
      c.Alineacion = alin;
      return c;
    };
    // Col(n), GuardarCelda and TextoCelda count columns from 1, while CeldasEditor[row][column]
    // counts both from 0. The price is therefore column 4 in a call and index 3 in the cells. The
    // blanks around the captions are part of them and turn up in messages and in the grid copy.
    e.Columnas = {col(1, 9, " Código ", 70, std::string(9, ' ')),
                  col(11, 30, " Descripción ", 200, std::string(30, ' ')),
                  col(107, 3, " Grupo ", 40, std::string(3, ' ')),
                  col(188, 10, " Precio ", 80, "######0.00", 1),
                  col(208, 8, " Fecha ", 70, "FFFFFFFF"),
                  col(220, 12, " IVA ", 60, "#######0.00%", 1),
                  col(232, 1, " Activo ", 40, "B")};
    e.Col(2).Obligatoria = true;
    e.Col(3).ValorPredeterminado = "MAT";
    // Column 3 accepts just the values listed below. An empty group is refused as well, which is
    // why the default "MAT" matters for new records.
    e.ColumnaLista = 3;
    e.ValoresLista = {"MAT", "M.O", "EQU", "OTR"};
    e.ModoEditor = vista;
    // Records every notice in order and answers "CAMBIO" with the reply the test has chosen; the
    // others get an empty string. The lambda captures the fixture, so it must not be called after
    // the test object is gone.
    e.Ganchos.Aviso = [this](const QString& p) {
      avisos_.push_back(p);
      return p == QLatin1String("CAMBIO") ? respuestaCambio_ : QString();
    };
    return e;
  }
  // The usual way in: configure, load, then activate. A test that needs settings in force while
  // the file is loaded calls the three steps itself.
  ModeloEditor& Abrir(int vista = Vista::Tabla) {
    ModeloEditor& e = Configurar(vista);
    e.IniciarEditor();
    e.ActivarEditor();
    return e;
  }
  // Types a text into the edit box and leaves the cell with Tab.
  static void Teclear(ModeloEditor& e, const QString& texto) {
    e.Caja.Texto = texto;
    int k = Tecla::Tab;
    e.TeclaEditor(k, 0);
  }
  // TeclaEditor takes the key by reference and may change it. Here the key is a copy and the
  // result is dropped; tests that care whether the key was consumed keep their own variable.
  static void Tecla_(ModeloEditor& e, int codigo, int shift = 0) { e.TeclaEditor(codigo, shift); }

  QString ruta_;
  // Notices pile up across openings within one test, so a loop that compares the full list has to
  // clear it at each round.
  std::vector<QString> avisos_;
  // Read by the Validar hook of the page save test: while true, record 3 is refused.
  bool rechazar_ = false;
  // Reply to the "CAMBIO" notice. Empty lets the change of code go ahead; "CANCELAR" stops the
  // save and discards the page's edits.
  QString respuestaCambio_;
};

// A missing file and an empty one must end alike: the file exists, holds no records, and the page
// offers record 1 with the next code, today's date and the default group. Offering these values
// doesn't count as a pending change.
TEST_F(Editor, ArchivoVacioOAusenteAbreEnCreacionConCodigoFechaYValores) {
  for (bool existe : {false, true}) {
    SCOPED_TRACE(existe);
    // The file left by the previous round has to go first, otherwise the "missing" case would
    // depend on the order of the loop.
    QFile::remove(ruta_);
    if (existe) {
      ASSERT_TRUE(prueba::EscribirBytes(ruta_, ""));
    }
    ModeloEditor& e = Configurar(Vista::Creacion);
    e.Col(3).ValorPredeterminado = "MAT";
    e.IniciarEditor();
    e.ActivarEditor();
    EXPECT_TRUE(QFile::exists(ruta_));
    EXPECT_EQ(e.NumRegistros, 0);
    EXPECT_EQ(e.RegistroActual, 1);
    EXPECT_EQ(e.CeldasEditor[0][0], "000000001");
    EXPECT_EQ(e.CeldasEditor[0][4], FechaHoy());
    EXPECT_EQ(e.CeldasEditor[0][2], "MAT");
    EXPECT_FALSE(e.Barra.Visible);
    EXPECT_FALSE(e.CambiosPendientes);
    e.Reiniciar();
  }
}

// A zero or empty number is shown as blank, and others get two decimals. In the percentage format
// the sign is kept if the text has it: "12.5%" gives "12.50%", while "0.125" gives "0.13", with
// the half rounded up. The asterisk format hides the value behind a fixed mask, yet a zero still
// shows as blank.
TEST(TiposCampo, TextoMostradoPorFormato) {
  struct Caso {
    const char* texto;
    const char* formato;
    const char* mostrado;
  } casos[] = {
      {"abc", "   ", "abc"},          {"0", "######0.00", ""},      {"", "######0.00", ""},
      {"1.5", "######0.00", "1.50"},  {"-2", "######0.00", "-2.00"}, {"1", "B", "S"},
      {"0", "B", "N"},                {"S", "B", "S"},               {"N", "B", "N"},
      {"12.5%", "#######0.00%", "12.50%"}, {"0.125", "#######0.00%", "0.13"},
      {"20240229", "FFFFFFFF", "20240229"}, {"", "FFFFFFFF", ""},   {"15", "************", "************"},
      {"0", "************", ""},      {"D", "C", "D"},               {"x", "A", "x"},
  };
  for (const auto& c : casos) EXPECT_EQ(TextoSegunFormato(c.texto, c.formato), c.mostrado) << c.texto << " " << c.formato;
}

// Whether a value has changed depends on the format. Text ignores trailing blanks, so "ABC" equals
// "ABC   ". Numbers compare by value: "1.5" equals "1.50", and an empty cell equals "0". Without
// this, retyping the same amount in another form would leave the page pending.
TEST(TiposCampo, PruebaDeCambioPorFormato) {
  struct Caso {
    const char* antes;
    const char* despues;
    const char* formato;
    bool cambia;
  } casos[] = {
      {"ABC", "ABC   ", "   ", false}, {"M", "MAT", "   ", true},   {"1.5", "1.50", "######0.00", false},
      {"1.5", "1.6", "######0.00", true}, {"", "0", "######0.00", false}, {"S", "N", "B", true},
      {"1", "01", "S", false},          {"E", "S", "T", true},          {"20240101", "20240102", "FFFFFFFF", true},
  };
  for (const auto& c : casos) EXPECT_EQ(CambiaValor(c.antes, c.despues, c.formato), c.cambia) << c.antes << "->" << c.despues;
}

// A result of 0 means the key is swallowed; any other result is the key to insert, possibly
// changed. With "12.34" in the box a digit is refused at position 5, as both decimals are taken,
// but accepted at position 1. In a yes/no field the space bar toggles: empty becomes S, and S
// becomes N. Backspace (8) passes through.
TEST(TiposCampo, FiltroDeTeclas) {
  struct Caso {
    const char* caja;
    int cursor;
    int tecla;
    const char* formato;
    int resultado;
  } casos[] = {
      {"12.34", 5, '5', "#0.00", 0},     {"12.34", 1, '5', "#0.00", '5'},   {"12.3", 4, '.', "#0.00", 0},
      {"12", 2, '%', "######0.00%", '%'}, {"12", 1, '%', "######0.00%", 0}, {"12%", 3, '%', "######0.00%", 0},
      {"12%", 3, '5', "######0.00%", '5'} /* caret not beyond the "%" */, {"", 0, '-', "-####", '-'},        {"5", 1, '-', "-####", 0},
      {"", 0, 'a', "####", 0},           {"", 0, ' ', "B", 'S'},            {"S", 1, ' ', "B", 'N'},
      {"", 0, 's', "B", 'S'},            {"", 0, 'd', "C", 'D'},            {"", 0, 'x', "C", 0},
      {"", 0, 'e', "T", 'e'},            {"", 0, 'm', "S", 'm'},            {"", 0, 'u', "Z", 'u'},
      {"", 0, 'i', "V", 'i'},            {"", 0, 'b', "A", 'B'},            {"", 0, '1', "A", 0},
      {"", 0, 8, "#0.00", 8},            {"", 0, '?', "   ", '?'},          {"2024", 4, '1', "FFFFFFFF", '1'},
  };
  for (const auto& c : casos) {
    // The filter rewrites the key in place, so it works on a copy and the original stays available
    // for the failure message.
    int t = c.tecla;
    FiltrarTeclaCampo(QString::fromLatin1(c.caja), c.cursor, t, c.formato);
    EXPECT_EQ(t, c.resultado) << c.caja << " " << char(c.tecla) << " " << c.formato;
  }
}

TEST_F(Editor, CambioJuzgadoPorElFormatoDeLaColumnaQueSeGuarda) {
  Escribir(3);
  ModeloEditor& e = Abrir();
  // The stored cell goes from "Insumo 1" to "Insumo 1.0". As text these differ, so the change must
  // be noted by the format of column 2, not by that of the column the cursor is on.
  e.ColumnaActual = 4;  // the price column (numeric)
  // A text stored into the free-text column while the box stands on a numeric one.
  e.GuardarCelda("Insumo 1.0", 1, 2);
  EXPECT_TRUE(e.CambiosPendientes);
}

TEST_F(Editor, AvisoCampoEnCadaCambioDeColumnaVigilada) {
  Escribir(3);
  ModeloEditor& e = Abrir();
  // Column 4 is watched. Of the four stores below, blank to 10 and 10 to 11 give a notice; 10 to
  // 10.00 is the same number, and column 2 isn't in the list. That makes two "CAMPO" notices.
  e.ColumnasAvisoCambio = {4};
  e.GuardarCelda("10", 1, 4);
  e.GuardarCelda("10.00", 1, 4);  // same value: no notice
  e.GuardarCelda("11", 1, 4);
  e.GuardarCelda("Otro", 1, 2);   // not watched
  EXPECT_EQ(avisos_, (std::vector<QString>{QStringLiteral("CAMPO"), QStringLiteral("CAMPO")}));
}

TEST_F(Editor, CadaCompruebaDeGrabacionConSuMensajeYTituloYElArchivoIntacto) {
  // Each case spoils one cell of row 1 and leaves the others valid, so exactly one check can fire.
  // Code 000000003 belongs to row 3, and 20230229 doesn't exist because 2023 is not a leap year.
  struct Caso {
    int columna;
    const char* texto;
    const char* mensaje;
    const char* titulo;
  } casos[] = {
      {1, "000000003", "El código 000000003 ya existe.", "Código repetido"},
      {2, "", "El Dato [Descripción] no se ha\ndigitado y es obligatorio.\n", "Dato requerido"},
      {5, "20230229", "La fecha [20230229] \nno es Válida.\n", "Fecha no válida"},
      {3, "XYZ", "El  Grupo no es Válido.\n", "Dato no válido"},
      {3, "", "El  Grupo no es Válido.\n", "Dato no válido"},
  };
  Escribir(5);
  const std::string antes = prueba::LeerBytes(ruta_);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.mensaje);
    ModeloEditor& e = Abrir();
    respuestaCambio_.clear();
    e.GuardarCelda(c.texto, 1, c.columna);
    ASSERT_TRUE(e.CambiosPendientes);
    // Cleared just before the save so that the count of one message belongs to this save alone.
    GuionUsuario::Limpiar();
    EXPECT_FALSE(e.GrabarPaginaEditor(true));
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
    EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, QString::fromUtf8(c.mensaje));
    EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QString::fromUtf8(c.titulo));
    EXPECT_EQ(e.CeldasEditor[0][size_t(c.columna - 1)], c.texto);  // the page keeps its edits
    EXPECT_TRUE(e.CambiosPendientes);
    GuionUsuario::Limpiar();
    EXPECT_FALSE(e.GrabarPaginaEditor(false));  // silent
    EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    EXPECT_EQ(prueba::LeerBytes(ruta_), antes);
    e.Reiniciar();
  }
}

// The page holds 37 rows, so record 40 is out of sight when row 2 takes its code. The clash must
// still be found, which shows that the check reaches the whole file and ignores case.
TEST_F(Editor, CodigoRepetidoSinImportarMayusculasYElMismoRegistroSeAcepta) {
  Escribir(40);
  std::string r = Registro("abc", "x");
  ASSERT_TRUE(GrabarRegistro(ruta_, kLargo, 40, r));
  ModeloEditor& e = Abrir();
  e.GuardarCelda("ABC", 2, 1);  // record 40 is on another page
  EXPECT_FALSE(e.GrabarPaginaEditor(true));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("El código ABC ya existe.")));
  // Row 2 gets back the code it has on file. A record doesn't clash with itself, and as the code
  // ends up unchanged no "CAMBIO" notice precedes "GRABAR".
  e.GuardarCelda("000000002", 2, 1);
  e.GuardarCelda("Nueva", 2, 2);
  EXPECT_TRUE(e.GrabarPaginaEditor(true));
  EXPECT_EQ(avisos_, std::vector<QString>{QStringLiteral("GRABAR")});
}

TEST_F(Editor, GrabarEscribeLaPaginaCompletaYAvisa) {
  Escribir(3);
  ModeloEditor& e = Abrir();
  EXPECT_TRUE(e.GrabarPaginaEditor(true));  // clean page: nothing, no notice
  EXPECT_TRUE(avisos_.empty());
  e.GuardarCelda("Cemento gris", 2, 2);
  e.GuardarCelda("12.5%", 2, 6);
  e.GuardarCelda("S", 2, 7);
  ASSERT_TRUE(e.GrabarPaginaEditor(true));
  EXPECT_EQ(avisos_, std::vector<QString>{QStringLiteral("GRABAR")});
  EXPECT_TRUE(e.ArchivoModificado);
  EXPECT_FALSE(e.CambiosPendientes);
  std::string r;
  ASSERT_TRUE(LeerRegistro(ruta_, kLargo, 2, &r));
  // The whole record is compared, so bytes outside the edited fields must survive too. The file
  // keeps "12.5%" as typed; the two decimals belong to the display alone.
  EXPECT_EQ(r, Registro("000000002", "Cemento gris", "MAT", "", "", "12.5%", "S"));
  EXPECT_EQ(e.TextoCelda(2, 6), "12.50%");
}

// Changing a code asks the host before writing. The same edits are made in both rounds; only the
// reply differs, and with it whether the file, the page and the code index take the new code.
TEST_F(Editor, CambioDeCodigoConYSinCancelar) {
  for (bool cancelar : {false, true}) {
    SCOPED_TRACE(cancelar);
    // The file is written again each round, because the first round really changes code 000000001
    // to 000000009.
    Escribir(3);
    const std::string antes = prueba::LeerBytes(ruta_);
    avisos_.clear();
    respuestaCambio_ = cancelar ? QStringLiteral("CANCELAR") : QString();
    ModeloEditor& e = Abrir();
    e.GuardarCelda("000000009", 1, 1);
    e.GuardarCelda("Otro", 1, 2);
    const bool grabo = e.GrabarPaginaEditor(true);
    EXPECT_EQ(grabo, !cancelar);
    if (cancelar) {
      EXPECT_EQ(avisos_, std::vector<QString>{QStringLiteral("CAMBIO")});
      EXPECT_EQ(prueba::LeerBytes(ruta_), antes);
      EXPECT_EQ(e.CeldasEditor[0][0], "000000001");  // reloaded: the edits are gone
      EXPECT_FALSE(e.CambiosPendientes);
    } else {
      EXPECT_EQ(avisos_, (std::vector<QString>{QStringLiteral("CAMBIO"), QStringLiteral("GRABAR")}));
      EXPECT_EQ(e.CambiosCodigo[0].second, "000000009");
      // The index must follow the save at once: the new code leads to record 1, and the old one
      // gives 0, which stands for not found.
      EXPECT_EQ(IndiceBuscarCodigo(e.IndiceCodigosEditor, "000000009"), 1);
      EXPECT_EQ(IndiceBuscarCodigo(e.IndiceCodigosEditor, "000000001"), 0);
    }
    e.Reiniciar();
  }
}

// The check for repeated codes ignores case, but this notice must not: going from "abc" to "ABC"
// is a change of code the host has to hear about, and it comes before any other notice.
TEST_F(Editor, CambiarSoloMayusculasDelCodigoAvisaCambio) {
  ASSERT_TRUE(prueba::EscribirBytes(ruta_, Registro("abc", "x")));
  ModeloEditor& e = Abrir();
  e.GuardarCelda("ABC", 1, 1);
  EXPECT_TRUE(e.GrabarPaginaEditor(true));
  EXPECT_EQ(avisos_.front(), QStringLiteral("CAMBIO"));
}

// The three answers differ in two results: yes writes and closes, no closes without writing, and
// cancel does neither.
TEST_F(Editor, PreguntaAlCerrarConSusTresRespuestas) {
  Escribir(2);
  const std::string antes = prueba::LeerBytes(ruta_);
  // Without changes nothing is asked.
  {
    ModeloEditor& e = Abrir();
    e.UbicarCajaEdicion();
    EXPECT_TRUE(e.ConfirmarCierreEditor(false));
    EXPECT_FALSE(e.ArchivoAbierto());
    EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    e.Reiniciar();
  }
  struct Caso {
    int respuesta;
    bool sigue;
    bool escrito;
  } casos[] = {{RespSi, true, true}, {RespNo, true, false}, {RespCancelar, false, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.respuesta);
    // The original bytes are put back at each round, since the "yes" case alters the file and the
    // comparison below is against them.
    ASSERT_TRUE(prueba::EscribirBytes(ruta_, antes));
    ModeloEditor& e = Abrir();
    e.ColumnaActual = 2;
    e.UbicarCajaEdicion();
    // The text is put in the edit box and not stored in the cell. Closing has to collect it from
    // there before deciding whether there is anything to ask.
    e.Caja.Texto = QStringLiteral("Cambiado");
    GuionUsuario::Responder(c.respuesta, QStringLiteral("Ha realizado cambios. Desea grabarlos?"));
    EXPECT_EQ(e.ConfirmarCierreEditor(false), c.sigue);
    EXPECT_EQ(e.ArchivoAbierto(), !c.sigue);
    EXPECT_EQ(prueba::LeerBytes(ruta_) != antes, c.escrito);
    // After cancelling, the typed text must be in the page as well, so the user can go on from
    // where they were.
    if (!c.sigue) {
      EXPECT_EQ(e.CeldasEditor[0][1], "Cambiado");
    }
    e.Reiniciar();
  }
}

// The two records take 800 bytes and the limit is set to exactly that, so a third one, ending at
// byte 1200, cannot be appended. The limit covers just the call in the lambda; the save after it
// runs without it and must succeed with the very same page.
TEST_F(Editor, UnaEscrituraFallidaDejaElArchivoYLaPagina) {
  Escribir(2);
  const std::string antes = prueba::LeerBytes(ruta_);
  ModeloEditor& e = Abrir(Vista::Creacion);
  e.GuardarCelda("Nuevo", 1, 2);
  // The file may not grow: appending the new record fails.
  const bool grabo = prueba::ConDiscoLleno(rlim_t(antes.size()), [&] { return e.GrabarPaginaEditor(true); });
  EXPECT_FALSE(grabo);
  EXPECT_TRUE(GuionUsuario::UltimoTexto().startsWith(QStringLiteral("No fue posible grabar el archivo:\n") + ruta_))
      << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_EQ(prueba::LeerBytes(ruta_), antes);
  // The count must not advance when the append fails, or the editor would believe in a record that
  // isn't in the file.
  EXPECT_EQ(e.NumRegistros, 2);
  EXPECT_TRUE(e.CambiosPendientes);
  EXPECT_EQ(e.CeldasEditor[0][1], "Nuevo");
  EXPECT_TRUE(e.GrabarPaginaEditor(true));  // and it writes once it can
  EXPECT_EQ(e.NumRegistros, 3);
}

// A page save is one transaction: with each of its writes failing in turn the file stays
// byte for byte, the user reads which file failed and why, and the page keeps what was
// typed; then the whole page is written. The window's own check refuses before anything
// is written.
TEST_F(Editor, UnaPaginaSeGrabaEnteraONada) {
  Escribir(3);
  const std::string antes = prueba::LeerBytes(ruta_);
  ModeloEditor& e = Abrir();
  e.GuardarCelda("Primero", 1, 2);
  e.GuardarCelda("Tercero", 3, 2);
  std::vector<std::pair<int32_t, std::string>> vistos;
  // Notes the record number and description of each row offered for checking. Row 2 appears
  // although nobody touched it, because the save handles the page as a whole.
  e.Ganchos.Validar = [&](const std::string& reg, int32_t n, bool) {
    vistos.emplace_back(n, std::string(RecortarEspacios(LeerCampo(reg, {11, 30}))));
    return n != 3 || !rechazar_;
  };
  // Record 3 is the one refused, after 1 and 2 have been accepted. If rows were written as they
  // were checked, record 1 would already have changed on disk.
  rechazar_ = true;
  EXPECT_FALSE(e.GrabarPaginaEditor(true));
  EXPECT_EQ(vistos, (std::vector<std::pair<int32_t, std::string>>{{1, "Primero"}, {2, "Insumo 2"}, {3, "Tercero"}}));
  EXPECT_EQ(prueba::LeerBytes(ruta_), antes);
  rechazar_ = false;
  // Builds the expected file apart from the editor. Record n starts at (n - 1) * 400, so record 3
  // occupies bytes 800 to 1199; everything else must stay as it was.
  std::string despues = antes;
  for (auto [n, texto] : {std::pair{1, "Primero"}, std::pair{3, "Tercero"}}) {
    std::string r = despues.substr(size_t(n - 1) * kLargo, kLargo);
    FijarCampo(r, {11, 30}, texto);
    despues.replace(size_t(n - 1) * kLargo, kLargo, r);
  }
  // Repeats the save, with a later write failing each time, until one attempt goes through. The
  // second lambda runs after the failed attempts. The page has four writes, so the fifth attempt
  // is the one that succeeds.
  const int paso = prueba::FallarCadaEscritura(
      {.carpetas = {Datos()}, .tope = 20}, [&] { return e.GrabarPaginaEditor(true); },
      [&](int) {
        EXPECT_TRUE(GuionUsuario::UltimoTexto().startsWith(QStringLiteral("No fue posible grabar el archivo:\n")));
        EXPECT_TRUE(e.CambiosPendientes);
        EXPECT_EQ(e.CeldasEditor[2][1], "Tercero");
      });
  EXPECT_EQ(paso, 5);  // the journal and the three rows of the page
  EXPECT_EQ(prueba::LeerBytes(ruta_), despues);
  EXPECT_FALSE(e.CambiosPendientes);
  // No working file of the transaction may be left beside the data, after the failed attempts or
  // after the good one. Hidden files are included in the search.
  EXPECT_TRUE(QDir(Datos()).entryList({QStringLiteral("PRUEBA.~t*")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(Editor, GeometriaYPaginas) {
  // A page has 37 rows. The bar appears from 38 records on, and its maximum is the first record of
  // the last full page: 38 - 37 + 1 = 2, and 100 - 37 + 1 = 64.
  struct Caso {
    int registros;
    bool barra;
    int maximo;
    int visibles;
  } casos[] = {{5, false, 1, 5}, {37, false, 1, 37}, {38, true, 2, 37}, {100, true, 64, 37}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.registros);
    Escribir(c.registros);
    ModeloEditor& e = Abrir();
    EXPECT_EQ(e.Barra.Visible, c.barra);
    if (c.barra) {
      EXPECT_EQ(e.Barra.Maximo, c.maximo);
    }
    EXPECT_EQ(e.RenglonesVisibles, c.visibles);
    // The canvas holds the whole page however few records there are.
    EXPECT_EQ(e.AltoLienzo, (37 + 1) * (e.AltoRenglon + 1) + 2);
    // Each column takes its width plus one pixel, and the frame adds 2. Changing a width in
    // Configurar means changing the matching term here.
    EXPECT_EQ(e.AnchoLienzo, 2 + 71 + 201 + 41 + 81 + 71 + 61 + 41);
    e.Reiniciar();
  }
}

TEST_F(Editor, IrARegistroBajaLaPaginaAlUltimo) {
  Escribir(50);
  ModeloEditor& e = Abrir();
  // With 50 records the last full page starts at 50 - 37 + 1 = 14. Record 38 doesn't get a page of
  // its own but lands on row 38 - 14 + 1 = 25 of that one.
  e.IrARegistro(38, 2);
  EXPECT_EQ(e.PrimerRegistroVisible, 14);
  EXPECT_EQ(e.RegistroActual, 25);
  EXPECT_EQ(e.Barra.Valor, 14);
  EXPECT_EQ(e.TextoCelda(25, 2), "Insumo 38");
}

TEST_F(Editor, PosicionRecordadaMasAllaDelFinVuelveAlPrincipio) {
  Escribir(10);
  ModeloEditor& e = Configurar();
  // First record 8 and row 5 point to record 8 + 5 - 1 = 12, beyond the 10 in the file. The editor
  // then forgets both values instead of trimming them.
  e.PrimerRegistroVisible = 8;
  e.RegistroActual = 5;
  e.IniciarEditor();
  EXPECT_EQ(e.PrimerRegistroVisible, 1);
  EXPECT_EQ(e.RegistroActual, 1);
}

TEST_F(Editor, IndiceVigenteSeUsaYElViejoSeReconstruye) {
  Escribir(3);
  // A current index handed over is used as it is.
  {
    ModeloEditor& e = Configurar();
    IndiceCargar(false, ruta_, kLargo, 1, 9, &e.IndiceCodigosEditor);
    // "MARCADO" is a code no record has. Finding it after opening proves that the index was kept,
    // because a rebuild from the file would lose it.
    IndiceGrabarCodigo(&e.IndiceCodigosEditor, 3, "MARCADO");
    // The print must be noted after the index is altered and while the file is as it will be
    // opened; it is what lets the editor take the index as current.
    e.IndiceCodigosEditor.AnotarHuella(ruta_);
    e.IniciarEditor();
    EXPECT_EQ(IndiceBuscarCodigo(e.IndiceCodigosEditor, "MARCADO"), 3);
    e.Reiniciar();
  }
  // A stale one (another user added a record) is rebuilt.
  {
    ModeloEditor& e = Configurar();
    IndiceCargar(false, ruta_, kLargo, 1, 9, &e.IndiceCodigosEditor);
    // The record is added once the index has been loaded, so the file no longer matches what the
    // index was built from.
    ASSERT_GT(AgregarRegistro(ruta_, kLargo, Registro("NUEVO", "x")), 0);
    e.IniciarEditor();
    EXPECT_EQ(e.NumRegistros, 4);
    EXPECT_EQ(IndiceBuscarCodigo(e.IndiceCodigosEditor, "NUEVO"), 4);
  }
}

// ---- Keys ----

TEST_F(Editor, FlechasSegunAccionFlechas) {
  // With action 1 the arrows turn round inside the page; with action 0 they move on to the next or
  // previous one. Down from 1/37 gives 38/1, and up from 38/1 gives 1/37. At 64/37 the cursor is
  // on record 100, the last, and stays, as it does when going up from record 1.
  struct Caso {
    int accion;
    int tecla;
    int primero, renglon;        // before
    int primeroFin, renglonFin;  // after
  } casos[] = {
      {1, Tecla::Abajo, 1, 37, 1, 1},     {0, Tecla::Abajo, 1, 37, 38, 1},   {0, Tecla::Abajo, 64, 37, 64, 37},
      {1, Tecla::Arriba, 1, 1, 1, 37},    {0, Tecla::Arriba, 1, 1, 1, 1},    {0, Tecla::Arriba, 38, 1, 1, 37},
      {0, Tecla::Abajo, 1, 5, 1, 6},      {0, Tecla::Arriba, 1, 5, 1, 4},
  };
  Escribir(100);
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.accion << " " << c.tecla << " " << c.primero << "/" << c.renglon);
    ModeloEditor& e = Configurar();
    // The action and the position are set before opening, so the position is treated as a
    // remembered one. Each starting point lies within the 100 records, otherwise opening would
    // send it back to 1/1.
    e.AccionFlechasEditor = c.accion;
    e.PrimerRegistroVisible = c.primero;
    e.RegistroActual = c.renglon;
    e.IniciarEditor();
    e.ActivarEditor();
    Tecla_(e, c.tecla);
    EXPECT_EQ(e.PrimerRegistroVisible, c.primeroFin);
    EXPECT_EQ(e.RegistroActual, c.renglonFin);
    e.Reiniciar();
  }
}

TEST_F(Editor, EnterSegunAccionEnter) {
  struct Caso {
    int accion;
    int renglon, columna;
    int renglonFin, columnaFin;
  } casos[] = {
      {0, 1, 2, 2, 2}, {0, 10, 2, 1, 2},  // rows wrap inside the page
      {1, 1, 2, 1, 3}, {1, 1, 7, 2, 1},   // next column; the wrap also moves a row
      {2, 4, 2, 5, 2}, {2, 10, 2, 1, 3},  // next row; after the last, row 1 and next column
  };
  // Ten records fit on one page, so row 10 is the last and the wraps can be seen without any page
  // turn.
  Escribir(10);
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.accion << " " << c.renglon << "," << c.columna);
    ModeloEditor& e = Configurar();
    e.AccionEnterEditor = c.accion;
    e.RegistroActual = c.renglon;
    e.ColumnaActual = c.columna;
    e.IniciarEditor();
    e.ActivarEditor();
    Tecla_(e, Tecla::Enter);
    EXPECT_EQ(e.RegistroActual, c.renglonFin);
    EXPECT_EQ(e.ColumnaActual, c.columnaFin);
    // Whichever way the cursor moved, the text of the new cell must be selected, so that typing
    // replaces it.
    EXPECT_TRUE(e.Caja.SeleccionarTodo);
    e.Reiniciar();
  }
}

TEST_F(Editor, TeclasDePaginaYColumnaSaltanBloqueadasYOcultas) {
  Escribir(100);
  ModeloEditor& e = Configurar();
  // Column 3 is locked and column 6 hidden. From column 2 the right arrow therefore goes to 4. End
  // reaches 7, and from there the movement wraps to 1 and back.
  e.Col(3).Bloqueada = true;
  e.Col(6).Oculta = true;
  e.IniciarEditor();
  e.ActivarEditor();
  e.ColumnaActual = 2;
  Tecla_(e, Tecla::Derecha);
  EXPECT_EQ(e.ColumnaActual, 4);
  Tecla_(e, Tecla::Fin);
  EXPECT_EQ(e.ColumnaActual, 7);
  Tecla_(e, Tecla::Derecha);
  EXPECT_EQ(e.ColumnaActual, 1);
  Tecla_(e, Tecla::Izquierda);
  EXPECT_EQ(e.ColumnaActual, 7);
  Tecla_(e, Tecla::AvPag);
  EXPECT_EQ(e.PrimerRegistroVisible, 38);
  // A full step would start at 75, but the last page starts at 64 so that it stays full. Going
  // back is a plain step from there: 64 - 37 = 27, not the 38 it came from.
  Tecla_(e, Tecla::AvPag);
  EXPECT_EQ(e.PrimerRegistroVisible, 64);
  Tecla_(e, Tecla::RePag);
  EXPECT_EQ(e.PrimerRegistroVisible, 27);
  Tecla_(e, Tecla::Fin, Mayus::Ctrl);
  EXPECT_EQ(e.PrimerRegistroVisible, 64);
  // The record under the cursor is the first visible one plus the row less one: 64 + 37 - 1 = 100.
  EXPECT_EQ(e.RegistroEnCursor(), 100);
  EXPECT_EQ(e.Barra.Valor, 64);
  Tecla_(e, Tecla::Inicio, Mayus::Ctrl);
  EXPECT_EQ(e.PrimerRegistroVisible, 1);
  EXPECT_EQ(e.RegistroActual, 1);
  EXPECT_EQ(e.ColumnaActual, 1);
}

// Leaving a page saves it first. If the save is refused, the move must not happen, or the user
// would lose sight of the cell that needs correcting.
TEST_F(Editor, UnaGrabacionRechazadaDejaCursorYPagina) {
  Escribir(100);
  ModeloEditor& e = Abrir();
  e.ColumnaActual = 2;
  e.UbicarCajaEdicion();
  for (int tecla : {int(Tecla::AvPag), int(Tecla::RePag)}) {
    e.Caja.Texto = QString();  // the required description left blank
    GuionUsuario::Limpiar();
    Tecla_(e, tecla);
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Dato [Descripción]")));
    EXPECT_EQ(e.PrimerRegistroVisible, 1);
    EXPECT_EQ(e.RegistroActual, 1);
  }
  // The scroll bar and the view switch stay too.
  e.CambioBarraEditor(30);
  EXPECT_EQ(e.PrimerRegistroVisible, 1);
  EXPECT_EQ(e.Barra.Valor, 1);
  EXPECT_FALSE(e.CambiarVistaEditor(Vista::Ficha));
  EXPECT_EQ(e.ModoEditor, Vista::Tabla);
  GuionUsuario::Limpiar();
}

TEST_F(Editor, CtrlEnterCopiaLaCeldaDeArribaYMarcaConShift) {
  Escribir(5);
  ModeloEditor& e = Abrir();
  e.ColumnaActual = 2;
  e.UbicarCajaEdicion();
  Tecla_(e, Tecla::Enter, Mayus::Ctrl);  // row 1: nothing
  EXPECT_EQ(e.RegistroActual, 1);
  e.RegistroActual = 3;
  e.UbicarCajaEdicion();
  Tecla_(e, Tecla::Enter, Mayus::Ctrl);
  // Row 3 takes the description of row 2, and the cursor goes down to row 4. The copy stays
  // pending until the next key saves it.
  EXPECT_EQ(e.CeldasEditor[2][1], "Insumo 2");
  EXPECT_EQ(e.RegistroActual, 4);
  EXPECT_TRUE(e.CambiosPendientes);
  Tecla_(e, Tecla::Abajo, Mayus::Shift);  // saves, marks record 4, moves on
  std::string r;
  ASSERT_TRUE(LeerRegistro(ruta_, kLargo, 4, &r));
  EXPECT_EQ(MarcaRegistro(r), 'M');
  // Record 3 is read from disk to check that the same Shift+Down that marked record 4 also saved
  // the copied cell.
  ASSERT_TRUE(LeerRegistro(ruta_, kLargo, 3, &r));
  EXPECT_EQ(LeerCampoRecortado(r, {11, 30}), "Insumo 2");
  EXPECT_EQ(e.RegistroActual, 5);
}

TEST_F(Editor, ModoEdicionConF2YComandosDelAnfitrion) {
  Escribir(5);
  ModeloEditor& e = Abrir();
  std::vector<ComandoEditor> pedidos;
  // The host receives each command and returns true when it has dealt with it. The list shows
  // which keys reach it, and in what order.
  e.Ganchos.Comando = [&](ComandoEditor c, int) {
    pedidos.push_back(c);
    return true;
  };
  Tecla_(e, Tecla::F2);
  EXPECT_FALSE(e.ModoNavegacion);
  EXPECT_EQ(e.Caja.ColorFondo, e.ColorFondoEditor);
  int k = Tecla::Derecha;
  // While editing, the key comes back unchanged, which tells the caller to let the box move its
  // caret. The down arrow isn't left to the box: it closes the edit and changes row.
  e.TeclaEditor(k, 0);  // inside the box: left to it
  EXPECT_EQ(k, Tecla::Derecha);
  Tecla_(e, Tecla::Abajo);  // ends editing and acts
  EXPECT_TRUE(e.ModoNavegacion);
  EXPECT_EQ(e.RegistroActual, 2);
  for (int t : {int(Tecla::F3), int(Tecla::F7)}) Tecla_(e, t);
  Tecla_(e, 'R', Mayus::Ctrl | Mayus::Shift);
  // Without permission the deletion is refused with a message, and the host is not asked: the list
  // below holds the three earlier commands and nothing else.
  e.PermiteEliminar = false;
  Tecla_(e, Tecla::Suprimir, Mayus::Ctrl | Mayus::Shift);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Su nivel de acceso no le permite eliminar registros")));
  EXPECT_EQ(pedidos, (std::vector<ComandoEditor>{ComandoEditor::Buscar, ComandoEditor::Ordenar, ComandoEditor::Recodificar}));
  // Pasting asks for nothing without a record in the clipboard.
  Tecla_(e, 'V', Mayus::Ctrl | Mayus::Shift);
  EXPECT_EQ(pedidos.size(), 3u);
  // The copy is the host's command too (it knows the file's kind); a host that has none
  // leaves it to the editor, which copies from its own file.
  Tecla_(e, 'C', Mayus::Ctrl | Mayus::Shift);
  EXPECT_EQ(pedidos.back(), ComandoEditor::CopiarRegistro);
  // This second host returns false for the copy, so the editor does it. The copied record keeps
  // its full 400 bytes together with its class, the file's suffix in capitals, and from then on
  // pasting is passed to the host.
  e.Ganchos.Comando = [&](ComandoEditor c, int) {
    pedidos.push_back(c);
    return c != ComandoEditor::CopiarRegistro;
  };
  Tecla_(e, 'C', Mayus::Ctrl | Mayus::Shift);
  EXPECT_EQ(RegistroCopiado().Registro.size(), size_t(kLargo));
  EXPECT_EQ(RegistroCopiado().Clase, QFileInfo(ruta_).suffix().toUpper());
  Tecla_(e, 'V', Mayus::Ctrl | Mayus::Shift);
  EXPECT_EQ(pedidos.back(), ComandoEditor::PegarRegistro);
}

TEST_F(Editor, AltKInsertaSoloLoQueElTipoAcepta) {
  Escribir(2);
  ModeloEditor& e = Abrir();
  int elegido = 0;
  // The hook captures the variable by reference, so the character assigned later is the one it
  // returns.
  e.Ganchos.ElegirCaracter = [&] { return elegido; };
  e.ColumnaActual = 4;  // numeric
  e.UbicarCajaEdicion();
  e.Caja.Texto = QStringLiteral("12");
  e.Caja.Cursor = 2;
  elegido = 0xF1;  // ñ
  Tecla_(e, 'K', Mayus::Alt);
  EXPECT_EQ(e.Caja.Texto, QStringLiteral("12"));
  e.ColumnaActual = 2;
  // The caret stands between "i" and "a", so the character has to go in there, not at the end. The
  // numeric column above had to refuse the same one.
  e.Caja.Texto = QStringLiteral("Pia");
  e.Caja.Cursor = 2;
  Tecla_(e, 'K', Mayus::Alt);
  EXPECT_EQ(e.Caja.Texto, QString::fromUtf8("Piña"));
}

TEST_F(Editor, LlenarColumnaSoloLasCasillasVacias) {
  Escribir(3);
  std::string r = Registro("000000003", "y", "MAT", "5");
  ASSERT_TRUE(GrabarRegistro(ruta_, kLargo, 3, r));
  ModeloEditor& e = Abrir();
  e.ColumnaActual = 4;
  e.UbicarCajaEdicion();
  e.Caja.Texto = QStringLiteral("7");
  // Cancelling the question leaves the blank cells as they are: record 2 is read from disk to
  // confirm it.
  GuionUsuario::Responder(RespCancelar, QStringLiteral("vacías de la columna [ Precio ]"));
  Tecla_(e, 'L', Mayus::Ctrl | Mayus::Shift);
  ASSERT_TRUE(LeerRegistro(ruta_, kLargo, 2, &r));
  EXPECT_EQ(LeerCampoRecortado(r, {188, 10}), "");
  // Row 1's cell is typed over and saved; the other blank one is filled; 5 stays.
  GuionUsuario::Responder(RespAceptar, QStringLiteral("con el texto \"7\"?"));
  Tecla_(e, 'L', Mayus::Ctrl | Mayus::Shift);
  const char* esperado[] = {"7", "7", "5"};
  for (int n = 1; n <= 3; ++n) {
    ASSERT_TRUE(LeerRegistro(ruta_, kLargo, n, &r));
    EXPECT_EQ(LeerCampoRecortado(r, {188, 10}), esperado[n - 1]) << n;
  }
  // The file holds "7", as checked above; the page, already refreshed, shows it in the column's
  // format.
  EXPECT_EQ(e.TextoCelda(2, 4), "7.00");
}

// The fill writes every empty cell or none: with each write failing in turn the file
// stays byte for byte as it was, the user is told which file failed, and the page shows
// the file as it stands.
TEST_F(Editor, LlenarColumnaTodoONada) {
  Escribir(3);
  std::string r = Registro("000000003", "y", "MAT", "7");
  ASSERT_TRUE(GrabarRegistro(ruta_, kLargo, 3, r));
  const std::string antes = prueba::LeerBytes(ruta_);
  ModeloEditor& e = Abrir();
  e.RegistroActual = 3;  // the cell already holds the text: nothing to save first
  e.ColumnaActual = 4;
  const int paso = prueba::FallarCadaEscritura(
      {.carpetas = {Datos()}, .tope = 10},
      [&] {
        // Each attempt prepares the box and the answer again, because the previous one has used
        // them up. The key gives no result, so success is judged by whether the file has changed.
        e.UbicarCajaEdicion();
        e.Caja.Texto = QStringLiteral("7");
        GuionUsuario::Responder(RespAceptar, QStringLiteral("con el texto \"7\"?"));
        Tecla_(e, 'L', Mayus::Ctrl | Mayus::Shift);
        return prueba::LeerBytes(ruta_) != antes;
      },
      [&](int) {
        EXPECT_TRUE(GuionUsuario::UltimoTexto().startsWith(QStringLiteral("No fue posible grabar el archivo:\n")))
            << GuionUsuario::UltimoTexto().toStdString();
        // After a failure row 1 must look empty again, as it is in the file, and not show a value
        // that was never written.
        EXPECT_EQ(e.TextoCelda(1, 4), "");
      });
  EXPECT_EQ(paso, 4);  // the journal and the two empty cells
  for (int n = 1; n <= 3; ++n) {
    ASSERT_TRUE(LeerRegistro(ruta_, kLargo, n, &r));
    EXPECT_EQ(LeerCampoRecortado(r, {188, 10}), "7") << n;
  }
  EXPECT_EQ(e.TextoCelda(1, 4), "7.00");
  EXPECT_TRUE(QDir(Datos()).entryList({QStringLiteral("PRUEBA.~t*")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(Editor, CreacionAvPagAgregaYOfreceElSiguiente) {
  Escribir(2);
  ModeloEditor& e = Abrir(Vista::Creacion);
  // Creation works on the record after the last: two on file, so the cursor is on 3 and the code
  // offered is 000000003. The page has a single row, at index 0.
  EXPECT_EQ(e.RegistroActual, 3);
  EXPECT_EQ(e.CeldasEditor[0][0], "000000003");
  Tecla_(e, Tecla::AvPag);  // nothing typed: nothing
  EXPECT_EQ(e.NumRegistros, 2);
  e.ColumnaActual = 2;
  e.UbicarCajaEdicion();
  e.Caja.Texto = QStringLiteral("Arena");
  Tecla_(e, Tecla::AvPag);
  EXPECT_EQ(e.NumRegistros, 3);
  EXPECT_EQ(e.RegistroActual, 4);
  EXPECT_EQ(e.CeldasEditor[0][0], "000000004");
  std::string r;
  ASSERT_TRUE(LeerRegistro(ruta_, kLargo, 3, &r));
  EXPECT_EQ(LeerCampoRecortado(r, {11, 30}), "Arena");
  // The date was never typed. It was offered with the new record and has to be written along with
  // the rest.
  EXPECT_EQ(LeerCampoRecortado(r, {208, 8}), FechaHoy());
  // Duplicating the last record in creation: a new code, the copy written when saved.
  GuionUsuario::Responder(RespSi, QStringLiteral("duplicar el último registro"));
  Tecla_(e, 'D', Mayus::Ctrl | Mayus::Shift);
  // The copy takes the description of record 3 but not its code, which would clash. Unlike the
  // untouched record above, it counts as something to save, so the next page key adds it.
  EXPECT_EQ(e.CeldasEditor[0][0], "000000004");
  EXPECT_EQ(e.CeldasEditor[0][1], "Arena");
  Tecla_(e, Tecla::AvPag);
  EXPECT_EQ(e.NumRegistros, 4);
}

TEST_F(Editor, DesdeOtraVentanaUsaElCodigoPropuestoYNoCambiaDeVista) {
  Escribir(2);
  ModeloEditor& e = Configurar(Vista::Creacion);
  // The editor is opened on behalf of another window: it offers the code that window proposes
  // instead of the next number, and stays in the creation view.
  e.EditorDesdeInforme = true;
  e.CodigoPropuesto = "X-77";
  e.IniciarEditor();
  e.ActivarEditor();
  EXPECT_EQ(e.CeldasEditor[0][0], "X-77");
  EXPECT_FALSE(e.CambiarVistaEditor(Vista::Tabla));
  e.ColumnaActual = 2;
  e.UbicarCajaEdicion();
  e.Caja.Texto = QStringLiteral("Creado");
  int k = Tecla::AvPag;
  e.TeclaEditor(k, 0);
  EXPECT_EQ(k, Tecla::AvPag);  // left for the window, which closes
  EXPECT_EQ(e.CodigoPropuesto, "X-77");
  // The key was handed back, but the record was written first; the window finds it on file under
  // the code it proposed.
  EXPECT_EQ(e.NumRegistros, 3);
}

TEST_F(Editor, CambioDeVistaConservaElRegistro) {
  Escribir(50);
  ModeloEditor& e = Abrir();
  e.IrARegistro(45, 2);
  ASSERT_TRUE(e.CambiarVistaEditor(Vista::Ficha));
  // In this view the cursor holds the record number itself, and the page has one record at index
  // 0. The bar goes up to 50, one step per record, instead of the 14 of the table.
  EXPECT_EQ(e.RegistroActual, 45);
  EXPECT_EQ(e.CeldasEditor[0][1], "Insumo 45");
  EXPECT_TRUE(e.Barra.Visible);
  EXPECT_EQ(e.Barra.Maximo, 50);
  Tecla_(e, Tecla::AvPag);
  EXPECT_EQ(e.RegistroActual, 46);
  ASSERT_TRUE(e.CambiarVistaEditor(Vista::Tabla));
  // Back in the table the last page starts at 14, so record 46 falls on row 33. The record is
  // kept, not the row.
  EXPECT_EQ(e.PrimerRegistroVisible, 14);
  EXPECT_EQ(e.RegistroEnCursor(), 46);
}

TEST_F(Editor, ClicEnCeldaEnBloqueadaYEnTitulos) {
  Escribir(10);
  ModeloEditor& e = Configurar();
  e.Col(3).Bloqueada = true;
  std::vector<ComandoEditor> pedidos;
  e.Ganchos.Comando = [&](ComandoEditor c, int) {
    pedidos.push_back(c);
    return true;
  };
  e.IniciarEditor();
  e.ActivarEditor();
  const int H = e.AltoRenglon;
  // The offsets place the click well inside the cell: a few pixels after the column's left edge
  // and halfway down the row.
  e.ClicEditor(1, 0, e.XColumna(2) + 5, e.YRenglon(4) + H / 2);
  EXPECT_EQ(e.ColumnaActual, 2);
  EXPECT_EQ(e.RegistroActual, 4);
  e.ClicEditor(1, 0, e.XColumna(3) + 5, e.YRenglon(6) + H / 2);  // locked: nothing
  EXPECT_EQ(e.ColumnaActual, 2);
  EXPECT_EQ(e.RegistroActual, 4);
  e.ClicEditor(1, 0, e.XColumna(4) + 5, 3);  // the caption band sorts by that column
  EXPECT_EQ(e.ColumnaActual, 4);
  // The two clicks on cells asked the host for nothing; the one on the captions asked for the
  // sorting, after the cursor had moved to that column.
  EXPECT_EQ(pedidos, std::vector<ComandoEditor>{ComandoEditor::OrdenarPorColumna});
}

TEST_F(Editor, DibujoDeTablaYFicha) {
  Escribir(3);
  std::string r = Registro("000000002", "Marcado", "MAT", "5");
  // The mark is the last byte of the record, outside every column, so it is set apart from the
  // fields.
  FijarByte(r, kLargo, 'M');
  ASSERT_TRUE(GrabarRegistro(ruta_, kLargo, 2, r));
  ModeloEditor& e = Abrir();
  ASSERT_FALSE(e.Lienzo.isNull());
  EXPECT_EQ(e.Lienzo.size(), QSize(e.AnchoLienzo, e.AltoLienzo));
  // The caption band in its colour, the data area in the canvas colour.
  EXPECT_EQ(e.Lienzo.pixelColor(e.AnchoLienzo - 5, 4), ColorDesdeValor(e.ColorFondoTitulosEditor));
  EXPECT_EQ(e.Lienzo.pixelColor(e.XColumna(3) + 30, e.YRenglon(3) + 2), ColorDesdeValor(e.ColorFondoEditor));
  // Some ink where the price 5.00 stands, right-aligned in its column.
  bool tinta = false;
  // The price column is 80 pixels wide and just its right half is scanned, so text aligned to the
  // left could not satisfy the check. A pixel counts as ink when its lightness is under 100, which
  // avoids depending on the font.
  for (int x = e.XColumna(4) + 40; x < e.XColumna(4) + 80; ++x)
    for (int y = e.YRenglon(2); y < e.YRenglon(2) + e.AltoRenglon; ++y)
      tinta = tinta || e.Lienzo.pixelColor(x, y).lightness() < 100;
  EXPECT_TRUE(tinta);
  ASSERT_TRUE(e.CambiarVistaEditor(Vista::Ficha));
  // The widest column, the description, has 200 pixels. The card is two such strips plus 4, with
  // the edit box starting in the second.
  EXPECT_EQ(e.AnchoLienzo, 2 * 200 + 4);
  EXPECT_EQ(e.Caja.Rect.x(), 200 + 3);
}

TEST_F(Editor, CopiaDeLaTablaEnUnaGrilla) {
  ASSERT_TRUE(prueba::EscribirBytes(ruta_, ""));
  {
    ModeloEditor& e = Abrir();
    Cuadricula g;
    e.CopiarTablaEnGrilla(g);
    // An empty table still gives a data row, so the grid never consists of its fixed caption row
    // alone.
    EXPECT_EQ(g.Rows(), 2);  // the caption row and one empty data row
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral(" Descripción "));
    e.Reiniciar();
  }
  // The two records cover the conversions between them: a negative price is left blank, 7.5
  // becomes "7.50", and "1" and "S" both come out as "S" in the yes/no column.
  std::string todo = Registro("1", "Uno", "MAT", "-3", "20240105", "0.16", "1") + Registro("2", "Dos", "EQU", "7.5", "", "", "S");
  ASSERT_TRUE(prueba::EscribirBytes(ruta_, todo));
  ModeloEditor& e = Abrir();
  Cuadricula g;
  e.CopiarTablaEnGrilla(g);
  ASSERT_EQ(g.Rows(), 3);
  EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("Uno"));
  EXPECT_EQ(g.TextMatrix(1, 3), QString());  // negative: empty
  EXPECT_EQ(g.TextMatrix(2, 3), QStringLiteral("7.50"));
  EXPECT_EQ(g.TextMatrix(1, 4), QStringLiteral("20240105"));
  EXPECT_EQ(g.TextMatrix(1, 6), QStringLiteral("S"));
  EXPECT_EQ(g.TextMatrix(2, 6), QStringLiteral("S"));
  // The grid counts columns from 0, so this is the price, column 4 of the editor, which must keep
  // its alignment to the right.
  EXPECT_EQ(g.ColAlignment(3), 1);
  EXPECT_GT(g.ColWidth(1), 0);
}

}  // namespace
}  // namespace velmara
