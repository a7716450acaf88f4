// The record commands on a small record file in a temporary store: find, replace, sort,
// paste, duplicate, delete, recode, case, multiply and marking, with scripted answers.
#include <QCheckBox>
#include <QCoreApplication>
#include <QProcess>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <csignal>
#include <sys/resource.h>

#include "editor/comandos_dialogo.h"
#include "editor/dialogo_busca.h"
#include "editor/dialogo_columna.h"
#include "editor/dialogo_criterio.h"
#include "editor/dialogo_limites.h"
#include "editor/dialogo_orden.h"
#include "editor/dialogo_rango.h"
#include "editor/dialogo_varios.h"
#include "editor/marcar_registros.h"
#include "kernel/archivos.h"
#include "kernel/registros.h"
#include "kernel/transaccion.h"
#include "platform/cp1252.h"
#include "tests/editor/dialogo_apoyo_test.h"
#include "tests/apoyo/bytes_carpetas.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/apoyo/nombre_caso.h"

namespace velmara {
namespace {

// Records of 32 bytes: code 1-9, description 10-25, unit 26-28, price 29-30, in use 31,
// mark 32.
constexpr int L = 32;

std::string Reg(const std::string& codigo, const std::string& desc, const std::string& und = "",
                const std::string& precio = "", char uso = ' ', char marca = ' ') {
  std::string r = RegistroEnBlanco(L);
  FijarCampo(r, {1, 9}, codigo);
  FijarCampo(r, {10, 16}, desc);
  FijarCampo(r, {26, 3}, und);
  FijarCampo(r, {29, 2}, precio);
  r[30] = uso;
  r[31] = marca;
  return r;
}

class Comandos : public prueba::DialogosEditor {
 protected:
  void SetUp() override {
    DialogosEditor::SetUp();
    a_.Ruta = Datos() + QStringLiteral("INSUMOS.DAT");
    a_.LargoRegistro = L;
    a_.PosicionMarca = L;
    a_.ConIndiceCodigos = true;
    a_.Indice = &indice_;
    a_.VerificarUsoRegistros = true;
    a_.PosicionUso = 31;
    a_.Clase = QStringLiteral("Insumos");
    columnas_ = {{1, 9}, {10, 16}, {26, 3}, {29, 2}};
  }
  void Escribir(const std::vector<std::string>& regs) {
    std::string b;
    for (const auto& r : regs) b += r;
    ASSERT_TRUE(prueba::EscribirBytes(a_.Ruta, b));
    RecargarIndiceComando(a_);
  }
  std::vector<std::string> Leer() const {
    const std::string b = prueba::LeerBytes(a_.Ruta);
    std::vector<std::string> v;
    for (size_t i = 0; i + L <= b.size(); i += L) v.push_back(b.substr(i, L));
    return v;
  }
  std::string Campo(int n, int inicio, int largo) const {
    return std::string(LeerCampoRecortado(Leer()[size_t(n - 1)], {inicio, largo}));
  }
  std::string Codigo(int n) const { return Campo(n, 1, 9); }
  char Marca(int n) const { return Leer()[size_t(n - 1)][L - 1]; }
  std::string Marcas() const {
    std::string m;
    for (const auto& r : Leer()) m += r[L - 1] == 'M' ? 'M' : '.';
    return m;
  }
  std::vector<std::string> Cinco() {
    return {Reg("000000001", "CAL GRIS", "KG", "10"), Reg("000000002", "CALIBRE", "UN", "20"),
            Reg("000000003", "ARENA", "M3", "30"), Reg("000000004", "CEMENTO", "KG", "40"),
            Reg("000000005", "CAL", "GRI", "5")};
  }

  ArchivoComando a_;
  IndiceCodigos indice_;
  std::vector<CampoComando> columnas_;
};

// A file longer than the blocks the find reads: forwards and backwards, with the wrap,
// the record found is the same as one record at a time would find.
TEST_F(Comandos, BuscarEnUnArchivoDeVariosBloques) {
  std::vector<std::string> regs;
  for (int i = 1; i <= 200; ++i) regs.push_back(Reg(std::to_string(i), i == 3 || i == 130 ? "YESO" : "ARENA"));
  Escribir(regs);
  struct Caso {
    NumeroRegistro r;
    bool atras;
    NumeroRegistro esperado;
  };
  for (const Caso& c : {Caso{1, false, 3}, {4, false, 130}, {131, false, 3}, {200, true, 130}, {129, true, 3},
                        {2, true, 130}, {70, true, 3}})
    EXPECT_EQ(BuscarTexto(a_, columnas_, "yeso", c.r, 1, false, c.atras).Registro, c.esperado)
        << c.r << (c.atras ? " atras" : "");
}

// A file longer than the blocks the find reads, of records that mix cases and accented
// letters, hold texts that run across fields with no blank between them in the bytes,
// texts in the bytes outside any column (the in-use and mark bytes, and a hidden column)
// and texts that run from one record into the next.
constexpr int kRegistrosEnBloques = 2600;
std::vector<std::string> RegistrosEnBloques() {
  const std::string pool[] = {ACp1252(QStringLiteral("cal gris")), "CALIBRE", "Arena", "cemento",
                              ACp1252(QStringLiteral("tubería pvc")), ACp1252(QStringLiteral("TUBERÍA")),
                              ACp1252(QStringLiteral("šal ÿa")), ACp1252(QStringLiteral("ŠAL ŸA")), "yeso fino",
                              "arenagris", "Tuberia"};
  const char* unidades[] = {"kg", "KG", "m3", "gri", "un"};
  std::vector<std::string> regs;
  uint32_t semilla = 12345;
  auto Azar = [&semilla](uint32_t n) {
    semilla = semilla * 1103515245u + 12345u;
    return (semilla >> 16) % n;
  };
  for (int i = 1; i <= kRegistrosEnBloques; ++i) {
    std::string desc = pool[Azar(std::size(pool))];
    if (Azar(3) == 0) desc += " " + std::to_string(i);
    std::string und = unidades[Azar(std::size(unidades))];
    // Rare texts, some at the edges of the blocks the find reads.
    if (i == 64 || i == 65 || i == 1999) desc = "QWERTYUIOPASDFGX", und = "YW";  // 16 bytes: joined only
    if (i == 700 || i == 2600) desc = ACp1252(QStringLiteral("ÉXITO ñandú"));
    char uso = i == 300 ? 'Z' : ' ', marca = i % 97 == 0 ? 'M' : ' ';
    regs.push_back(Reg(std::to_string(i), desc, und, std::to_string(i % 100), uso, marca));
  }
  return regs;
}

// The texts looked for in that file (UTF-8 here, Windows-1252 in the search).
const char* const kTextosEnBloques[] = {"cal gris", "gris kg", "tubería", "tuberia", "ŠAL", "ÿa", "x yw", "gx yw",
                                        "qwertyuiopasdfgx yw 64", "yw", "m1", "z", "arena m3 1", "1 cal", "2600 ",
                                        "éxito ÑANDÚ", "yeso fino 1999", "nada de esto", "gris  cal", "a",
                                        "kg cemento", "fino yeso 77"};

// A find over many blocks answers what a look at every field of every record answers:
// the same file searched again with a code description that is always empty (which
// makes the find look at every record) is the reference. Each text is a test of its own,
// searched from the first, middle and last records, forwards and backwards, in either
// order of its words, with every column shown and with the unit hidden.
class BuscarEnBloques : public Comandos, public ::testing::WithParamInterface<const char*> {};

TEST_P(BuscarEnBloques, RespondeComoRegistroPorRegistro) {
  Escribir(RegistrosEnBloques());
  const std::string t = ACp1252(QString::fromUtf8(GetParam()));
  auto Exacto = a_;
  Exacto.DescripcionCampo = [](const std::string&, int) { return std::string(); };
  auto oculta = columnas_;
  oculta[2].Oculta = true;  // the unit
  for (const auto* columnas : {&columnas_, &oculta})
    for (NumeroRegistro r : {1, 65, 1300, kRegistrosEnBloques})
      for (int c : {1, 4})
        for (int modo = 0; modo < 4; ++modo) {
          const Hallazgo h = BuscarTexto(a_, *columnas, t, r, c, modo & 1, modo & 2);
          const Hallazgo e = BuscarTexto(Exacto, *columnas, t, r, c, modo & 1, modo & 2);
          EXPECT_EQ(std::pair(h.Registro, h.Columna), std::pair(e.Registro, e.Columna))
              << t << " from " << r << "," << c << " mode " << modo << (columnas == &oculta ? " unit hidden" : "");
        }
}

INSTANTIATE_TEST_SUITE_P(Comandos, BuscarEnBloques, ::testing::ValuesIn(kTextosEnBloques),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           return (i.index < 10 ? "0" : "") + std::to_string(i.index) + '_' +
                                  prueba::NombreCaso(QString::fromUtf8(i.param));
                         });

// What the reference itself answers for the texts that the bytes hold only across
// records, outside the columns or only joined.
TEST_F(Comandos, BuscarEnBloquesComoLaReferenciaLosTextosPartidos) {
  Escribir(RegistrosEnBloques());
  auto oculta = columnas_;
  oculta[2].Oculta = true;  // the unit
  EXPECT_EQ(BuscarTexto(a_, columnas_, "z", 1, 1, false, false).Registro, 0);
  EXPECT_EQ(BuscarTexto(a_, columnas_, "gx yw", 1, 1, false, false).Registro, 64);
  EXPECT_EQ(BuscarTexto(a_, columnas_, "gx yw", 64, 4, false, false).Registro, 65);
  EXPECT_EQ(BuscarTexto(a_, columnas_, "gx yw", 1, 1, true, false).Registro, 64);  // "GX" alone
  EXPECT_EQ(BuscarTexto(a_, oculta, "gx yw", 1, 1, false, false).Registro, 0);
  EXPECT_EQ(BuscarTexto(a_, columnas_, ACp1252(QStringLiteral("éxito ÑANDÚ")), 700, 2, false, false).Registro,
            kRegistrosEnBloques);
}

TEST_F(Comandos, BuscarHaciaAdelanteYAtrasConVueltaYEntreCampos) {
  Escribir(Cinco());
  struct Caso {
    const char* texto;
    NumeroRegistro r;
    int c;
    bool atras, cualquiera;
    Hallazgo esperado;
  };
  const Caso casos[] = {
      {"cemento", 1, 1, false, false, {4, 2}},
      {"cal", 1, 2, false, false, {2, 2}},      // from the cell after the current one
      {"arena", 4, 1, false, false, {3, 2}},    // wraps past the last record
      {"cal", 5, 4, false, false, {1, 2}},      // the last cell of the last record goes on at the first
      {"cal", 2, 2, true, false, {1, 2}},       // backwards
      {"cemento", 1, 1, true, false, {4, 2}},   // backwards, wrapping to the last record
      {"arena m3", 1, 1, false, false, {3, 3}}, // across two fields: the second is the answer
      {"kg cal", 1, 1, false, true, {1, 2}},    // any order: wrap-around pass's field counts
      {"yeso", 2, 1, false, false, {0, 0}},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(BuscarTexto(a_, columnas_, c.texto, c.r, c.c, c.cualquiera, c.atras).Registro, c.esperado.Registro)
        << c.texto << " from " << c.r;
  const Hallazgo h = BuscarTexto(a_, columnas_, "arena m3", 1, 1, false, false);
  EXPECT_EQ(h.Columna, 3);
  // Across fields the match is seen at the field where it ends: from the code's last
  // character on, over three fields, up to the blank that follows the last field.
  struct CasoCampos {
    const char* texto;
    int columna;
  };
  for (const CasoCampos& c : {CasoCampos{"1 cal", 2}, {"gris kg 10", 4}, {"kg 10 ", 4}, {"l gris k", 3}}) {
    const Hallazgo x = BuscarTexto(a_, columnas_, c.texto, 5, 4, false, false);
    EXPECT_EQ(x.Registro, 1) << c.texto;
    EXPECT_EQ(x.Columna, c.columna) << c.texto;
  }
  // Hidden and locked columns are stepped over.
  auto sinDesc = columnas_;
  sinDesc[1].Bloqueada = true;
  EXPECT_EQ(BuscarTexto(a_, sinDesc, "cemento", 1, 1, false, false).Registro, 0);
  // F3 through its dialog; nothing found says so; cancelling keeps the previous text.
  UltimaBusqueda().TextoDialogoBuscar = QStringLiteral("ARENA");
  Guion<frmBusca>([](frmBusca& d) {
    d.Caja()->setText(QStringLiteral("yeso"));
    d.ClickAceptar();
  });
  EXPECT_EQ(ComandoBuscar(a_, columnas_, 1, 1, false).Registro, 0);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No se encontraron más coincidencias"));
  EXPECT_EQ(GuionUsuario::Mostrados().back().estilo, Msg::Informacion);
  EXPECT_EQ(UltimaBusqueda().TextoDialogoBuscar, QStringLiteral("yeso"));
  Guion<frmBusca>([](frmBusca& d) { d.reject(); });
  EXPECT_EQ(ComandoBuscar(a_, columnas_, 1, 1, false).Registro, -1);
  EXPECT_EQ(UltimaBusqueda().TextoDialogoBuscar, QStringLiteral("yeso"));
  UltimaBusqueda().TextoDialogoBuscar = QStringLiteral("cemento");
  EXPECT_EQ(ComandoBuscar(a_, columnas_, 1, 1, true).Registro, 4);  // Shift+F3: no dialog
}

TEST_F(Comandos, ReemplazarPalabrasCompletasYCortaAlCampo) {
  struct Caso {
    const char* campo;
    const char* texto;
    const char* por;
    bool palabras;
    const char* queda;  // nullptr: unchanged
  };
  const Caso casos[] = {
      {"CAL GRIS        ", "CAL", "CAL VIVA", true, "CAL VIVA GRIS   "},
      {"CALIBRE         ", "CAL", "CAL VIVA", true, nullptr},
      {"(CAL)           ", "CAL", "X", true, "(X)             "},
      {"Cal cal         ", "CAL", "yeso", false, "yeso cal        "},  // first occurrence only
      {"CAL GRIS FINA   ", "GRIS", "GRIS MUY OSCURA", false, "CAL GRIS MUY OSC"},
  };
  for (const Caso& c : casos) {
    std::string campo = c.campo;
    const bool hecho = ReemplazarEnCampo(&campo, MayusculasCp1252(c.texto), c.por, c.palabras);
    EXPECT_EQ(hecho, c.queda != nullptr) << c.campo;
    EXPECT_EQ(campo, c.queda ? c.queda : c.campo);
  }
  Escribir(Cinco());
  auto cols = columnas_;
  cols[2].Bloqueada = true;  // the unit column is locked for this user: "CAL" in "GRI" is not touched
  GuionUsuario::Responder(RespAceptar, QStringLiteral("reemplazar todos"));
  Guion<frmReemplaza>([](frmReemplaza& d) {
    d.Caja()->setText(QStringLiteral("cal"));
    d.CajaReemplazo()->setText(QStringLiteral("CAL VIVA"));
    d.Palabras()->setChecked(true);
    d.ClickAceptar();
  });
  EXPECT_EQ(ComandoReemplazar(a_, cols), 2);
  EXPECT_EQ(Campo(1, 10, 16), "CAL VIVA GRIS");
  EXPECT_EQ(Campo(2, 10, 16), "CALIBRE");
  EXPECT_EQ(Campo(5, 10, 16), "CAL VIVA");
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("se efectuaron 2 reemplazos")));
  EXPECT_EQ(GuionUsuario::Mostrados().back().estilo, Msg::Informacion);
  // Cancelling the question leaves the file.
  const std::string antes = prueba::LeerBytes(a_.Ruta);
  GuionUsuario::Responder(RespCancelar, QStringLiteral("reemplazar todos"));
  EXPECT_EQ(ComandoReemplazar(a_, cols), -1);
  EXPECT_EQ(prueba::LeerBytes(a_.Ruta), antes);
}

TEST_F(Comandos, DosPegadosDanDosCodigosNuevosYBlanqueanLaColumnaSinCopia) {
  Escribir(Cinco());
  ASSERT_TRUE(CopiarRegistro(a_, 1));
  const CampoComando sinCopia{29, 2};
  ASSERT_TRUE(PegarRegistro(a_, 1, &sinCopia));
  ASSERT_TRUE(PegarRegistro(a_, 3, &sinCopia));
  ASSERT_EQ(Leer().size(), 7u);
  EXPECT_EQ(Codigo(2), "000000006");
  EXPECT_EQ(Codigo(4), "000000007");
  EXPECT_EQ(Campo(2, 10, 16), "CAL GRIS");
  EXPECT_EQ(Campo(2, 29, 2), "");
  EXPECT_EQ(Campo(4, 29, 2), "");
  EXPECT_EQ(IndiceBuscarCodigo(indice_, "000000007"), 4);
  EXPECT_EQ(IndiceBuscarCodigo(indice_, "000000005"), 7);
  // Another file kind of the same length is refused.
  ArchivoComando otro = a_;
  otro.Clase = QStringLiteral("Empleados");
  const std::string antes = prueba::LeerBytes(a_.Ruta);
  EXPECT_FALSE(PuedePegar(otro));
  EXPECT_FALSE(PegarRegistro(otro, 1, nullptr));
  EXPECT_EQ(prueba::LeerBytes(a_.Ruta), antes);
  // A host that refuses new records stops the paste before anything changes.
  ArchivoComando sinDerecho = a_;
  int preguntas = 0;
  sinDerecho.Permitir = [&](CambioRegistros c) {
    ++preguntas;
    return c != CambioRegistros::Crear;
  };
  EXPECT_FALSE(PegarRegistro(sinDerecho, 1, nullptr));
  EXPECT_EQ(DuplicarRegistros(sinDerecho, 2, 1), 0);
  EXPECT_FALSE(InsertarRegistros(sinDerecho, 2, 1, ""));
  EXPECT_EQ(preguntas, 3);
  EXPECT_EQ(prueba::LeerBytes(a_.Ruta), antes);
}

TEST_F(Comandos, DuplicarMarcadosAgregaCopiasMarcadasYDesmarcaLasFuentes) {
  auto regs = Cinco();
  for (int i : {0, 2, 3}) regs[size_t(i)][L - 1] = 'M';
  Escribir(regs);
  Guion<frmRango>([](frmRango& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Duplicar registros"));
    d.Opcion(1)->setChecked(true);
    d.ClickAceptar();
  });
  // The window's column that is not copied is blanked in every copy, as in a paste.
  const CampoComando sinCopia{29, 2};
  EXPECT_EQ(ComandoDuplicar(a_, false, 1, &sinCopia), 3);
  EXPECT_EQ(Marcas(), ".....MMM");
  EXPECT_EQ(Codigo(6), "000000006");
  EXPECT_EQ(Campo(7, 10, 16), "ARENA");
  EXPECT_EQ(Codigo(8), "000000008");
  EXPECT_EQ(IndiceBuscarCodigo(indice_, "000000008"), 8);
  EXPECT_EQ(Campo(3, 29, 2), "30");
  for (int r : {6, 7, 8}) EXPECT_EQ(Campo(r, 29, 2), "") << r;
  // The current record only: its copy right after it.
  EXPECT_EQ(DuplicarRegistros(a_, 2, 2, &sinCopia), 1);
  EXPECT_EQ(Campo(3, 10, 16), "CALIBRE");
  EXPECT_EQ(Campo(2, 29, 2), "20");
  EXPECT_EQ(Campo(3, 29, 2), "");
  EXPECT_EQ(Codigo(3), "000000009");
  EXPECT_EQ(Codigo(4), "000000003");
}

TEST_F(Comandos, InsertarDejaRegistrosEnBlancoConCodigo) {
  Escribir(Cinco());
  Guion<frmNuevos>([](frmNuevos& d) {
    d.Caja()->setText(QStringLiteral("2"));
    d.ClickAceptar();
  });
  EXPECT_EQ(ComandoInsertar(a_, 2), 2);
  ASSERT_EQ(Leer().size(), 7u);
  EXPECT_EQ(Codigo(3), "000000006");
  EXPECT_EQ(Campo(3, 10, 16), "");
  EXPECT_EQ(Codigo(4), "000000007");
  EXPECT_EQ(Campo(5, 10, 16), "ARENA");
  EXPECT_EQ(IndiceBuscarCodigo(indice_, "000000003"), 5);
}

TEST_F(Comandos, EliminarConSusPreguntasYAdvertencias) {
  auto regs = Cinco();
  regs[1][L - 1] = 'M';
  regs[2][L - 1] = 'M';
  regs[2][30] = 'M';  // ARENA is used by a document
  Escribir(regs);
  const std::string antes = prueba::LeerBytes(a_.Ruta);
  struct Caso {
    int opcion;                      // frmRango's answer
    std::vector<int> respuestas;     // to the questions, in order
    std::vector<std::string> quedan;  // codes left
  };
  const Caso casos[] = {
      {0, {}, {"1", "2", "3", "4", "5"}},
      {1, {RespCancelar}, {"1", "2", "3", "4", "5"}},
      {1, {RespAceptar, RespCancelar}, {"1", "2", "3", "4", "5"}},  // the in-use warning still cancels
      {2, {RespAceptar}, {"1", "2", "4", "5"}},                     // record 3 is current: warning
      {1, {RespAceptar, RespAceptar}, {"1", "4", "5"}},
  };
  for (const Caso& c : casos) {
    ASSERT_TRUE(prueba::EscribirBytes(a_.Ruta, antes));
    RecargarIndiceComando(a_);
    GuionUsuario::Limpiar();
    for (int r : c.respuestas) GuionUsuario::Responder(r);
    if (c.opcion == 2 && c.respuestas.size() == 1) GuionUsuario::Responder(RespAceptar, QStringLiteral("ADVERTENCIA"));
    const int opcion = c.opcion;
    Guion<frmRango>([opcion](frmRango& d) {
      if (opcion == 0) return d.reject();
      d.Opcion(opcion)->setChecked(true);
      d.ClickAceptar();
    });
    EliminarRegistros(a_, false, 3, true);
    std::vector<std::string> quedan;
    for (size_t i = 1; i <= Leer().size(); ++i) quedan.push_back(Codigo(int(i)).substr(8));
    EXPECT_EQ(quedan, c.quedan) << c.opcion << " " << c.respuestas.size();
    EXPECT_EQ(IndiceBuscarCodigo(indice_, "000000005"), NumeroRegistro(c.quedan.size()));
  }
  GuionUsuario::Limpiar();
  EXPECT_FALSE(EliminarRegistros(a_, false, 1, false));
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Su nivel de acceso no le permite eliminar registros"));
}

TEST_F(Comandos, EliminarTodosDejaElArchivoVacioYCortarLlenaLaCopia) {
  auto regs = Cinco();
  for (auto& r : regs) r[L - 1] = 'M';
  Escribir(regs);
  ASSERT_TRUE(EliminarRegistrosArchivo(a_, 0));
  EXPECT_EQ(ContarRegistrosComando(a_), 0);
  EXPECT_TRUE(QFileInfo::exists(a_.Ruta));
  Escribir(Cinco());
  ASSERT_TRUE(CortarRegistro(a_, 2));
  EXPECT_EQ(Leer().size(), 4u);
  EXPECT_EQ(RegistroCopiado().Registro, Cinco()[1]);
  EXPECT_EQ(RegistroCopiado().Clase, QStringLiteral("Insumos"));
  // Cutting a record in use asks first; Cancel leaves both file and copy.
  auto usados = Cinco();
  usados[0][30] = 'M';
  Escribir(usados);
  const std::string antes = prueba::LeerBytes(a_.Ruta);
  GuionUsuario::Responder(RespCancelar, QStringLiteral("Está seguro de cortar el registro?"));
  EXPECT_FALSE(CortarRegistro(a_, 1));
  EXPECT_EQ(prueba::LeerBytes(a_.Ruta), antes);
  EXPECT_EQ(RegistroCopiado().Registro, Cinco()[1]);
}

// A full disk while deleting or sorting: the file stays byte for byte.
TEST_F(Comandos, UnFalloAlEscribirDejaElArchivoIntacto) {
  std::vector<std::string> regs;
  for (int i = 0; i < 400; ++i) {
    char c[16];
    std::snprintf(c, sizeof c, "%09d", 400 - i);
    regs.push_back(Reg(c, "DESC " + std::to_string(i), "UN", "", ' ', i % 3 ? ' ' : 'M'));
  }
  Escribir(regs);
  const std::string antes = prueba::LeerBytes(a_.Ruta);
  for (int operacion = 0; operacion < 2; ++operacion) {
    GuionUsuario::Limpiar();
    const bool ok = prueba::ConDiscoLleno(4000, [&] {
      return operacion == 0 ? EliminarRegistrosArchivo(a_, 0) : OrdenarArchivoEditor(a_, columnas_, {1}, 1);
    });
    EXPECT_FALSE(ok) << operacion;
    EXPECT_TRUE(prueba::LeerBytes(a_.Ruta) == antes) << operacion;
    EXPECT_FALSE(GuionUsuario::Mostrados().empty());
    EXPECT_EQ(QDir(Datos()).entryList(QDir::Files), QStringList{QStringLiteral("INSUMOS.DAT")});
  }
}

// Every file of the folder with its bytes.
std::string Carpeta(const QString& carpeta) { return prueba::BytesCarpetas({carpeta}); }

// Every record command writes all or nothing, together with what the host's hook writes
// in its transaction: a failure at each write in turn leaves every file byte for byte as
// it was and is told; once nothing fails, the command and the hook's write are there.
TEST_F(Comandos, CadaComandoTodoONadaConSuGancho) {
  const QString movimientos = Datos() + QStringLiteral("INSUMOS.MOV");
  std::vector<std::pair<std::string, std::string>> pares;
  struct Caso {
    const char* nombre;
    std::function<bool()> ejecutar;
  };
  const std::vector<Caso> casos = {
      {"insertar", [&] { return InsertarRegistros(a_, 2, 1, ""); }},
      {"pegar", [&] { return CopiarRegistro(a_, 1) && PegarRegistro(a_, 3, &columnas_[3]); }},
      {"duplicar marcados", [&] { return DuplicarRegistros(a_, 1, 0) == 2; }},
      {"duplicar actual", [&] { return DuplicarRegistros(a_, 2, 2) == 1; }},
      {"recodificar marcados", [&] { return RecodificarRegistros(a_, 1, 0, &pares); }},
      {"recodificar todos", [&] { return RecodificarRegistros(a_, 2, 100, &pares); }},
      {"mayúsculas", [&] { return CambiarMayusculas(a_, columnas_[1], 2, 2, 1); }},
      {"multiplicar", [&] { return MultiplicarColumna(a_, columnas_[3], 2, 2); }},
      {"reemplazar", [&] { return ReemplazarTexto(a_, columnas_, "CAL", "YESO", false) == 3; }},
      {"eliminar", [&] { return EliminarRegistrosArchivo(a_, 2); }},
      {"eliminar marcados", [&] { return EliminarRegistrosArchivo(a_, 0); }},
      {"cortar", [&] { return CortarRegistro(a_, 4); }},
      {"ordenar", [&] { return OrdenarArchivoEditor(a_, columnas_, {2}, 2); }},
      {"mover marcados", [&] { return MoverMarcadosEditor(a_, 1); }},
      {"llenar columna", [&] { return LlenarColumnaVacia(a_, {31, 1}, "U") == 5; }},
  };
  auto regs = Cinco();
  regs[1][L - 1] = 'M';
  regs[3][L - 1] = 'M';
  std::string bytes;
  for (const auto& r : regs) bytes += r;
  a_.GanchoTransaccion = [&](TransaccionAlmacen& tx, const CambiosComandoRegistro&) {
    return tx.Anexar(movimientos, "movimiento");
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_TRUE(prueba::EscribirBytes(a_.Ruta, bytes));
    RecargarIndiceComando(a_);
    ReiniciarRegistroCopiado();
    const int paso = prueba::FallarCadaEscritura({.carpetas = {Datos()}, .tope = 12}, c.ejecutar, [this](int) {
      EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No fue posible grabar el archivo:\n")));
      EXPECT_EQ(IndiceBuscarCodigo(indice_, "000000005"), 5);  // the index follows the file
    });
    EXPECT_GE(paso, 3);  // the journal and the two files
    EXPECT_EQ(prueba::LeerBytes(movimientos), "movimiento");
    EXPECT_NE(prueba::LeerBytes(a_.Ruta), bytes);
    ASSERT_TRUE(QFile::remove(movimientos));
    EXPECT_EQ(QDir(Datos()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("INSUMOS.DAT")});
  }
  // A hook that refuses voids the command: nothing is written.
  ASSERT_TRUE(prueba::EscribirBytes(a_.Ruta, bytes));
  RecargarIndiceComando(a_);
  a_.GanchoTransaccion = [](TransaccionAlmacen&, const CambiosComandoRegistro& c) { return c.Codigos.empty(); };
  EXPECT_FALSE(RecodificarRegistros(a_, 2, 100, &pares));
  EXPECT_TRUE(pares.empty());
  EXPECT_TRUE(InsertarRegistros(a_, 1, 1, ""));
  EXPECT_EQ(Codigo(2), "000000006");
}

// A sort killed at any moment of its writing, in a process of its own, leaves the file
// wholly as it was or wholly sorted once the store is opened again.
TEST_F(Comandos, OrdenarInterrumpidoQuedaAntesODespues) {
  std::vector<std::string> regs;
  for (int i = 0; i < 300; ++i) {
    char c[16];
    std::snprintf(c, sizeof c, "%09d", 300 - i);
    regs.push_back(Reg(c, "DESC " + std::to_string(i % 7), "UN"));
  }
  Escribir(regs);
  const std::string antes = Carpeta(Datos());
  ASSERT_TRUE(OrdenarArchivoEditor(a_, columnas_, {1}, 1));
  const std::string despues = Carpeta(Datos());
  ASSERT_NE(despues, antes);
  const QString base = QuitarExtensionNombre(a_.Ruta);
  int corte = 1;
  for (;; ++corte) {
    SCOPED_TRACE(corte);
    Escribir(regs);
    QProcess hijo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GTEST_OUTPUT"));
    env.remove(QStringLiteral("XML_OUTPUT_FILE"));
    env.insert(QStringLiteral("VELMARA_PRUEBA_ARCHIVO"), a_.Ruta);
    env.insert(QStringLiteral("VELMARA_PRUEBA_CORTE"), QString::number(corte));
    hijo.setProcessEnvironment(env);
    hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=ComandosHijo.DISABLED_OrdenarHastaElCorte")});
    ASSERT_TRUE(hijo.waitForFinished(120000));
    if (hijo.exitStatus() == QProcess::NormalExit) {
      ASSERT_EQ(hijo.exitCode(), 0);
      EXPECT_EQ(Carpeta(Datos()), despues);
      break;
    }
    QString error;
    EXPECT_TRUE(DeshacerTransaccionesPendientes(base, &error)) << error.toStdString();
    const std::string queda = Carpeta(Datos());
    EXPECT_TRUE(queda == antes || queda == despues) << queda.substr(0, 300);
    ASSERT_LT(corte, 12);
  }
  EXPECT_GE(corte, 5);  // the new file, the journal, the link, the rename
}

// Run only by the test above, in a process of its own: sorts the file and dies at the
// given write of the sort's transaction.
TEST(ComandosHijo, DISABLED_OrdenarHastaElCorte) {
  ArchivoComando a;
  a.Ruta = qEnvironmentVariable("VELMARA_PRUEBA_ARCHIVO");
  ASSERT_FALSE(a.Ruta.isEmpty());
  a.LargoRegistro = L;
  a.PosicionMarca = L;
  GuionUsuario::Activar();
  ControlPruebasTransaccion().FallarEnEscritura = qEnvironmentVariableIntValue("VELMARA_PRUEBA_CORTE");
  ControlPruebasTransaccion().Cortar = true;
  ControlPruebasTransaccion().AlCortar = [] { ::raise(SIGKILL); };
  const std::vector<CampoComando> columnas = {{1, 9}, {10, 16}, {26, 3}, {29, 2}};
  ASSERT_TRUE(OrdenarArchivoEditor(a, columnas, {1}, 1));
}

TEST_F(Comandos, OrdenarConElDialogoYSinRegistrosEnBlanco) {
  auto regs = Cinco();
  regs.push_back(RegistroEnBlanco(L));
  Escribir(regs);
  std::vector<int> orden;
  Guion<frmOrden>([](frmOrden& d) {
    EXPECT_EQ(d.Etiqueta(0)->text(), QStringLiteral("Unidad"));  // the current column first
    d.Descendente()->setChecked(true);
    d.ClickAceptar();
  });
  ASSERT_TRUE(ComandoOrdenar(a_, columnas_, {"Código", "Descripción", "Unidad", "Precio"}, &orden, true, 3));
  EXPECT_EQ(orden, (std::vector<int>{3, 2, 1, 4}));
  ASSERT_EQ(Leer().size(), 5u);
  EXPECT_EQ(Campo(1, 26, 3), "UN");
  EXPECT_EQ(Campo(5, 26, 3), "GRI");
  EXPECT_EQ(IndiceBuscarCodigo(indice_, "000000002"), 1);
  // Cancelled: nothing sorted, the order kept.
  const std::string antes = prueba::LeerBytes(a_.Ruta);
  Guion<frmOrden>([](frmOrden& d) { d.close(); });
  EXPECT_FALSE(ComandoOrdenar(a_, columnas_, {"Código", "Descripción", "Unidad", "Precio"}, &orden, false, 1));
  EXPECT_EQ(orden, (std::vector<int>{3, 2, 1, 4}));
  EXPECT_EQ(prueba::LeerBytes(a_.Ruta), antes);
}

TEST_F(Comandos, MoverMarcadosDelanteDelActual) {
  std::vector<std::string> regs;
  for (int i = 1; i <= 6; ++i) regs.push_back(Reg("00000000" + std::to_string(i), "R", "", "", ' ', i == 2 || i == 5 ? 'M' : ' '));
  Escribir(regs);
  ASSERT_TRUE(MoverMarcadosEditor(a_, 4));
  std::string orden;
  for (int i = 1; i <= 6; ++i) orden += Codigo(i).back();
  EXPECT_EQ(orden, "132546");
  EXPECT_EQ(IndiceBuscarCodigo(indice_, "000000002"), 3);
  for (auto& r : regs) r[L - 1] = ' ';
  Escribir(regs);
  EXPECT_FALSE(MoverMarcadosEditor(a_, 4));
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No hay registros marcados"));
}

TEST_F(Comandos, RecodificarDevuelveLosPares) {
  Escribir(Cinco());
  std::vector<std::pair<std::string, std::string>> cambios;
  Guion<frmRango>([](frmRango& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Recodificación de registros"));
    d.Opcion(2)->setChecked(true);
    d.CajaCodigo()->setText(QStringLiteral("100"));
    d.ClickAceptar();
  });
  ASSERT_TRUE(ComandoRecodificar(a_, 9, &cambios));
  ASSERT_EQ(cambios.size(), 5u);
  EXPECT_EQ(cambios[0], std::make_pair(std::string("000000001"), std::string("000000100")));
  EXPECT_EQ(cambios[4], std::make_pair(std::string("000000005"), std::string("000000104")));
  EXPECT_EQ(Codigo(5), "000000104");
  EXPECT_EQ(IndiceBuscarCodigo(indice_, "000000103"), 4);
  // Marked ones take free codes from the first code given.
  auto regs = Cinco();
  regs[1][L - 1] = 'M';
  regs[3][L - 1] = 'M';
  Escribir(regs);
  ASSERT_TRUE(RecodificarRegistros(a_, 1, 3, &cambios));
  EXPECT_EQ(cambios, (std::vector<std::pair<std::string, std::string>>{{"000000002", "000000006"},
                                                                        {"000000004", "000000007"}}));
}

TEST_F(Comandos, RecodificarSinCodigosLibresNoCambiaNada) {
  // Three marked records and two free codes left; the whole file counted from near the end.
  auto regs = Cinco();
  for (int i : {0, 2, 4}) regs[size_t(i)][L - 1] = 'M';
  Escribir(regs);
  const std::string antes = prueba::LeerBytes(a_.Ruta);
  std::vector<std::pair<std::string, std::string>> cambios;
  for (int opcion : {1, 2}) {
    SCOPED_TRACE(opcion);
    GuionUsuario::Limpiar();
    EXPECT_FALSE(RecodificarRegistros(a_, opcion, 999999998, &cambios));
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No quedan códigos libres")));
    EXPECT_TRUE(cambios.empty());
    EXPECT_EQ(prueba::LeerBytes(a_.Ruta), antes);
    EXPECT_EQ(IndiceBuscarCodigo(indice_, "000000001"), 1);
    EXPECT_EQ(IndiceBuscarCodigo(indice_, "999999998"), 0);
  }
}

TEST_F(Comandos, MayusculasYMultiplicar) {
  struct Caso {
    const char* texto;
    int tipo;
    const char* queda;
  };
  for (const Caso& c : {Caso{"mORTERO de cemento", 3, "Mortero de cemento"}, Caso{"a", 3, "A"},
                        Caso{"ñandú", 1, "ÑANDÚ"}, Caso{"ARENA Fina", 2, "arena fina"}})
    EXPECT_EQ(DeCp1252(ConvertirMayusculas(ACp1252(c.texto), c.tipo)), QString::fromUtf8(c.queda));
  EXPECT_EQ(MultiplicarCampo("1/4 ", 2), 0.5);
  auto regs = Cinco();
  regs[0][L - 1] = 'M';
  Escribir(regs);
  ASSERT_TRUE(MultiplicarColumna(a_, columnas_[3], 2, 1));
  EXPECT_EQ(Campo(1, 29, 2), "20");
  EXPECT_EQ(Campo(2, 29, 2), "20");
  ASSERT_TRUE(MultiplicarColumna(a_, columnas_[3], 2, 2));
  EXPECT_EQ(Campo(5, 29, 2), "10");
  // A product whose whole part does not fit the field is refused, with every record as it
  // was: no digit is cut.
  {
    const std::string antes = prueba::LeerBytes(a_.Ruta);
    GuionUsuario::Limpiar();
    EXPECT_FALSE(MultiplicarColumna(a_, columnas_[3], 10, 2));
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("no cabe en sus 2 caracteres")));
    EXPECT_EQ(prueba::LeerBytes(a_.Ruta), antes);
  }
  // A locked factor column is refused, the file untouched.
  const std::string antes = prueba::LeerBytes(a_.Ruta);
  auto bloqueada = columnas_[3];
  bloqueada.Bloqueada = true;
  EXPECT_FALSE(ComandoMultiplicar(a_, bloqueada, QStringLiteral("Precio")));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Su nivel de acceso no le permite")));
  EXPECT_EQ(prueba::LeerBytes(a_.Ruta), antes);
  Guion<frmCase>([](frmCase& d) {
    d.Tipo(3)->setChecked(true);
    d.Alcance(2)->setChecked(true);
    d.ClickAceptar();
  });
  ASSERT_TRUE(ComandoMayusculas(a_, columnas_[1], 1));
  EXPECT_EQ(Campo(4, 10, 16), "Cemento");
  Guion<frmFactor>([](frmFactor& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Multiplicar Precio"));
    d.reject();
  });
  EXPECT_FALSE(ComandoMultiplicar(a_, columnas_[3], QStringLiteral("Precio")));
}

TEST_F(Comandos, MarcarRegistrosComoTabla) {
  auto base = Cinco();
  base[1][L - 1] = 'M';
  base[4][L - 1] = 'M';  // marked: 2 and 5
  ContextoMarca c;
  c.Archivo = a_;
  c.Columnas = columnas_;
  c.Titulos = {"Código", "Descripción", "Unidad", "Precio"};
  c.RegistroActual = 3;
  c.ColumnaActual = 3;
  struct Caso {
    int comando;
    std::vector<QString> criterios;
    bool cualquierCampo;
    const char* celda;
    int respuesta;  // to "Marcar Iguales"
    const char* marcas;
    int cuenta;
  };
  const Caso casos[] = {
      {1, {}, false, "", 0, ".MM.M", 0},
      {2, {}, false, "", 0, "MMMMM", 0},
      {3, {}, false, "", 0, ".....", 0},
      {4, {}, false, "", 0, "M.MM.", 0},
      {5, {"", "", "", ""}, false, "", 0, "MMMMM", 5},       // every criterion blank: all
      {5, {"", "cal", "", ""}, false, "", 0, "MM..M", 3},     // the others unmarked
      {5, {"", "kg", "", ""}, false, "", 0, ".....", 0},
      {5, {"", "kg", "", ""}, true, "", 0, "M..M.", 2},      // anywhere in the record
      {7, {}, false, "kg", RespSi, "MM.MM", 2},              // whole fields, others unchanged
      {7, {}, false, "k", RespSi, ".M..M", 0},
      {7, {}, false, "kg", RespNo, ".M..M", -1},
      {8, {}, false, "", 0, "MMM.M", 3},
      {9, {}, false, "", 0, ".MMMM", 3},
  };
  for (const Caso& k : casos) {
    Escribir(base);
    c.Archivo = a_;
    GuionUsuario::Limpiar();
    c.TextoCelda = k.celda;
    if (k.comando == 5) {
      CriteriosMarcacion() = {};
      const auto criterios = k.criterios;
      const bool cualquiera = k.cualquierCampo;
      Guion<frmCriterio>([criterios, cualquiera](frmCriterio& d) {
        for (size_t i = 0; i < criterios.size(); ++i) d.Caja(int(i) + 1)->setText(criterios[i]);
        d.Global()->setChecked(cualquiera);
        d.ClickAceptar();
      });
    }
    if (k.comando == 7) GuionUsuario::Responder(k.respuesta, QStringLiteral("contengan el texto ["));
    EXPECT_EQ(MarcarRegistros(c, k.comando), k.cuenta) << k.comando << " " << k.celda;
    EXPECT_EQ(Marcas(), k.marcas) << k.comando;
    if (k.comando >= 5 && k.comando <= 7 && k.cuenta >= 0) {
      EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Se encontraron y marcaron ") + QString::number(k.cuenta) +
                                                 QStringLiteral(" registros\n que contienen el patrón de marcación.\n"))
          << k.comando << " " << k.celda;
    }
  }
}

TEST_F(Comandos, MarcarPorRangoYSusCancelaciones) {
  Escribir(Cinco());
  ContextoMarca c;
  c.Archivo = a_;
  c.Columnas = columnas_;
  Guion<frmLimites>([](frmLimites& d) {
    d.Caja(0)->setText(QStringLiteral("000000004"));
    d.Caja(1)->setText(QStringLiteral("000000002"));
    d.ClickAceptar();
  });
  EXPECT_EQ(MarcarRegistros(c, 6), 3);
  EXPECT_EQ(Marcas(), ".MMM.");
  EXPECT_EQ(RangoMarcacion().RegistroDesde, 2);
  // A cancelled range marks nothing and shows nothing; so does a cancelled criterion.
  Escribir(Cinco());
  GuionUsuario::Limpiar();
  Guion<frmLimites>([](frmLimites& d) { d.reject(); });
  EXPECT_EQ(MarcarRegistros(c, 6), -1);
  Guion<frmCriterio>([](frmCriterio& d) { d.reject(); });
  EXPECT_EQ(MarcarRegistros(c, 5), -1);
  EXPECT_EQ(Marcas(), ".....");
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  EXPECT_EQ(MarcarRegistros(c, 0), -1);
}

}  // namespace
}  // namespace velmara
