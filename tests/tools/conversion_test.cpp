// Converting stores of older versions: the record re-layouts, the steps from each version
// (old records written here field by field, expected records worked by hand), the
// dialog, the copy of the old files, and all or nothing under failed writes and kills.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <csignal>
#include <unistd.h>

#include "contracts/reconstruccion_almacen.h"
#include "kernel/almacen.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/pendientes_almacen.h"
#include "kernel/permisos.h"
#include "kernel/reemplazo.h"
#include "kernel/rutas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/ciclo_almacen.h"
#include "tests/apoyo/apoyo.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/documents/fotos.h"
#include "tools/conversion_almacen.h"
#include "tools/conversion_pasos.h"
#include "tools/conversion_registros.h"
#include "tools/ventana_convertir.h"

namespace velmara::prueba {
namespace {

// A record of blanks with texts at 1-based positions.
std::string Reg(int largo, std::initializer_list<std::pair<int, std::string>> campos) {
  std::string r(size_t(largo), ' ');
  for (const auto& [inicio, texto] : campos) r.replace(size_t(inicio - 1), texto.size(), texto);
  return r;
}

std::string Trozo(const std::string& bytes, size_t registro, int largo, int inicio, int ancho) {
  return bytes.substr(registro * size_t(largo) + size_t(inicio - 1), size_t(ancho));
}

std::string Relleno(const std::string& t, size_t ancho) { return t + std::string(ancho - t.size(), ' '); }

// ---- The re-layout primitives ------------------------------------------------------

class RegistrosConversion : public EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    ReiniciarControlConversion();
    QDir().mkpath(Datos());
  }
  QString Ruta() const { return Datos() + QStringLiteral("OBRA.SOL"); }
};

TEST_F(RegistrosConversion, CasosDeLosMapas) {
  const std::string r300 = std::string(300, 'a') + std::string(300, 'b') + std::string(300, 'c');
  std::string tres;
  for (char ch : {'a', 'b', 'c'}) tres += std::string(300, ch) + std::string(100, ' ');
  const std::string viejo98 = Reg(200, {{98, "ABCDEFGHIJKL"}, {110, "VWXYZ"}});
  const std::string nuevo98 = Reg(200, {{98, "ABCDEFGHIJKL"}, {110, "VWXYZ"}});
  struct Caso {
    const char* nombre;
    bool existe;
    std::string antes;
    MapaCampos mapa;  // empty: CambiarLongitudRegistros
    int viejo, nuevo;
    std::string despues;
  };
  const Caso casos[] = {
      {"3 x 300 a 400", true, r300, {}, 300, 400, tres},
      {"98/12 a 98/13 no toca el 110", true, viejo98, {Mover(98, 12, 98, 13), Igual(110, 5)}, 200, 200, nuevo98},
      {"identidad", true, r300, {Igual(1, 300)}, 300, 300, r300},
      {"vacío", true, "", {Igual(1, 10)}, 10, 20, ""},
      {"no existe", false, "", {}, 10, 20, ""},
      {"entrada inerte", true, Reg(20, {{1, "ABCDE"}}), {CampoMapa{0, 5, 1, 5}, Mover(6, 5, 6, 5)}, 20, 20,
       std::string(20, ' ')},
      {"registro cortado se completa", true, std::string(10, 'x') + "yy", {}, 10, 12,
       std::string(10, 'x') + "  " + "yy" + std::string(10, ' ')},
      {"entrada fuera del registro", true, Reg(10, {{9, "ZZ"}}), {Igual(1, 5), Mover(9, 2, 14014, 2)}, 10, 12,
       std::string(12, ' ')},
      {"más estrecho: los primeros", true, Reg(10, {{1, "ABCDEFGHIJ"}}), {Mover(1, 10, 3, 4)}, 10, 8,
       "  ABCD  "},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QFile::remove(Ruta());
    if (c.existe) {
      ASSERT_TRUE(EscribirBytes(Ruta(), c.antes));
    }
    const ResultadoConversion r = c.mapa.empty() ? CambiarLongitudRegistros(Ruta(), c.viejo, c.nuevo)
                                                 : ReorganizarCamposArchivo(Ruta(), c.mapa, c.viejo, c.nuevo);
    ASSERT_TRUE(r.Correcto) << r.Motivo.toStdString();
    EXPECT_TRUE(QFile::exists(Ruta()));
    EXPECT_EQ(LeerBytes(Ruta()), c.despues);
    EXPECT_EQ(QDir(Datos()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no work file left
  }
}

TEST_F(RegistrosConversion, LasLineasSeExpandenLineaPorLinea) {
  const MapaCampos m = ExpandirLineas({2, 40, 89, 44, 400, {Igual(0, 9), Mover(10, 6, 10, 10)}});
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].inicioViejo, 89);
  EXPECT_EQ(m[1].inicioViejo, 99);
  EXPECT_EQ(m[1].anchoNuevo, 10);
  EXPECT_EQ(m[2].inicioViejo, 129);
  EXPECT_EQ(m[2].inicioNuevo, 444);
  EXPECT_EQ(m[3].inicioNuevo, 454);
}

TEST_F(RegistrosConversion, UnaEscrituraFallidaDejaElArchivo) {
  const std::string antes = std::string(300, 'a');
  ASSERT_TRUE(EscribirBytes(Ruta(), antes));
  ControlPruebasConversion().FallarEnEscritura = 1;
  const ResultadoConversion r = CambiarLongitudRegistros(Ruta(), 300, 400);
  EXPECT_FALSE(r.Correcto);
  EXPECT_EQ(r.Archivo, Ruta());
  EXPECT_FALSE(r.Motivo.isEmpty());
  EXPECT_EQ(LeerBytes(Ruta()), antes);
  EXPECT_EQ(QDir(Datos()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// ---- Stores of older versions ------------------------------------------------------

class ConversionPrueba : public EntornoPrueba {
 protected:
  void SetUp() override {
    EntornoPrueba::SetUp();
    antesXdg_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (Raiz() + QStringLiteral("xdg")).toUtf8());
    Config().DirectorioDatos = Datos();
    QDir().mkpath(Datos());
    base_ = Datos() + QStringLiteral("OBRA");
    ReiniciarControlConversion();
    ReiniciarControlReemplazo();
    ReiniciarBloqueos();
    Permisos().EquipoForzado = QStringLiteral("PC1");
    Permisos().UsuarioForzado = QStringLiteral("LUIS");
    ServiciosAlmacen().MostrarResumenAlmacen = [](int) {};
  }
  void TearDown() override {
    ReiniciarControlConversion();
    ReiniciarControlReemplazo();
    ReiniciarBloqueos();
    FijarGuionDialogos(nullptr);
    if (antesXdg_.isEmpty())
      qunsetenv("XDG_DATA_HOME");
    else
      qputenv("XDG_DATA_HOME", antesXdg_);
    EntornoPrueba::TearDown();
  }
  QString R(const char* ext) const { return base_ + u'.' + QLatin1String(ext); }
  void Escribir(const char* ext, const std::string& bytes) { ASSERT_TRUE(EscribirBytes(R(ext), bytes)); }
  std::string Leer(const char* ext) const { return LeerBytes(R(ext)); }
  void Cabecera(const std::string& version) {
    std::string t = version + "\r\nOBRA ANTIGUA\r\nPROPIETARIO\r\nCONTRATISTA\r\n";
    for (int i = 5; i <= 60; ++i) t += "\r\n";
    Escribir("CAO", t);
  }
  // The engine's conversion, the header as the hook makes it.
  ResultadoConversionAlmacen Convertir(const QString& version) {
    PedidoConversion p;
    p.Base = base_;
    p.VersionAlmacen = version;
    p.PrimerPaso = BuscarVersionAlmacen(version).paso;
    p.Cabecera = "VELMARA 1.83\r\nOBRA ANTIGUA\r\n";
    for (int i = 3; i <= 60; ++i) p.Cabecera += "\r\n";
    return ConvertirArchivosAlmacen(p, AvanceProceso());
  }
  // The folder's files; the store's log, which the locks write to, apart.
  Foto Tomar() const {
    Foto f = TomarFoto(Datos());
    f.erase(QStringLiteral("OBRA.LOG"));
    return f;
  }
  // Every file of the store at its current layout's record length.
  void LargosActuales() {
    const std::pair<const char*, int> largos[] = {{"SOL", 3900}, {"ODC", 3900}, {"EDA", 3900}, {"SDA", 3900},
                                                  {"TRA", 3900}, {"ING", 3900}, {"PGR", 14014}, {"PMO", 14014},
                                                  {"CON", 14014}, {"CEN", 300},  {"CS", 160},    {"EMP", 400},
                                                  {"PRO", 500},  {"ISU", 400}};
    for (const auto& [ext, largo] : largos)
      if (QFile::exists(R(ext))) {
        EXPECT_EQ(QFileInfo(R(ext)).size() % largo, 0) << ext;
      }
  }

  QString base_;
  QByteArray antesXdg_;
};

// A 1.62 store: contracts and payments move their lines from 1020 to 1050, exit accounts
// take kind "D", documents grow to 3900 with the mark at the end; then the store opens and
// rebuilds.
TEST_F(ConversionPrueba, Desde162CampoPorCampoYLuegoSeReconstruye) {
  Cabecera("VELMARA 1.62");
  const std::string linea = Reg(134, {{1, "C1"}, {11, "LINEA UNO"}, {101, "2"}, {111, "1000"}});
  std::string pago = Reg(14014, {{1, "PG1"}, {21, "K1"}, {31, "20200101"}, {14014, "M"}});
  pago.replace(1019, 134, linea);
  std::string contrato = Reg(14014, {{1, "K1"}, {11, "001"}, {1020, std::string(30, 'Q')}, {14014, "M"}});
  contrato.replace(1049, 134, linea);  // the second line of the old layout starts at 1154
  Escribir("PGR", pago);
  Escribir("PMO", "");
  Escribir("CON", contrato);
  Escribir("CS", Reg(160, {{1, "CS1"}, {11, "CUENTA"}, {111, "X"}}) + Reg(160, {{1, "CS2"}}));
  Escribir("SOL", Reg(3800, {{1, "SOL000001"}, {11, "20200101"}, {3800, "M"}}));
  Escribir("CEN", Reg(300, {{1, "C1"}, {11, "CENTRO"}}));

  const ResultadoConversionAlmacen r = Convertir(QStringLiteral("VELMARA 1.62"));
  ASSERT_TRUE(r.Correcto) << r.Archivo.toStdString() << r.Motivo.toStdString();
  EXPECT_EQ(r.AlmacenModificado, -1);
  const std::string pg = Leer("PGR");
  ASSERT_EQ(pg.size(), 14014u);
  EXPECT_EQ(pg.substr(0, 1019), pago.substr(0, 1019));
  EXPECT_EQ(pg.substr(1019, 30), std::string(30, ' '));
  EXPECT_EQ(pg.substr(1049, 134), linea);
  EXPECT_EQ(pg[14013], 'M');
  const std::string k = Leer("CON");
  EXPECT_EQ(k.substr(1019, 30), std::string(30, ' '));  // 1020 to 1049 blank from 1.62
  EXPECT_EQ(k.substr(1079, 134), linea);                // the old bytes 1050.. moved by 30
  EXPECT_EQ(k[13], ' ');
  const std::string cs = Leer("CS");
  EXPECT_EQ(cs[110], 'D');
  EXPECT_EQ(cs[160 + 110], 'D');
  const std::string sol = Leer("SOL");
  ASSERT_EQ(sol.size(), 3900u);
  EXPECT_EQ(sol.substr(3799, 100), std::string(100, ' '));
  EXPECT_EQ(sol[3899], 'M');
  EXPECT_EQ(Leer("CAO").rfind("VELMARA 1.83\r\n", 0), 0u);
  EXPECT_TRUE(QDir(Datos()).entryList({QStringLiteral("OBRA.~*")}, QDir::Files | QDir::Hidden).isEmpty());
  LargosActuales();

  // The converted store opens and rebuilds.
  RegistrarConversionAlmacen();
  ASSERT_TRUE(AbrirAlmacen(base_));
  const ResultadoReconstruccion rr = ReconstruirAlmacen(0, AvanceProceso());
  EXPECT_TRUE(rr.Correcta()) << rr.texto.toStdString() << rr.archivo.toStdString() << rr.motivo.toStdString();
}

// Every older version reaches the current layout, with the progress titles of its steps.
TEST_F(ConversionPrueba, CadaVersionLlegaALaActual) {
  const char* versiones[] = {"VELMARA 1.0",  "VELMARA 1.01", "VELMARA 1.20", "VELMARA 1.21", "VELMARA 1.30",
                             "VELMARA 1.31", "VELMARA 1.40", "VELMARA 1.50", "VELMARA 1.60", "VELMARA 1.61",
                             "VELMARA 1.62", "VELMARA 1.63", "VELMARA 1.80", "VELMARA 1.82", "ERROR"};
  for (const char* v : versiones) {
    SCOPED_TRACE(v);
    for (const QString& f : QDir(Datos()).entryList(QDir::Files | QDir::Hidden)) QFile::remove(Datos() + f);
    Cabecera(v);
    ReiniciarAvance();
    const ResultadoConversionAlmacen r = Convertir(QString::fromLatin1(v));
    ASSERT_TRUE(r.Correcto) << r.Archivo.toStdString() << " " << r.Motivo.toStdString();
    EXPECT_EQ(Leer("CAO").rfind("VELMARA 1.83\r\n", 0), 0u);
    LargosActuales();
    if (QLatin1String(v) == QLatin1String("VELMARA 1.0")) {
      EXPECT_EQ(AvanceRegistrado().Titulos.first(), QStringLiteral("Conviertiendo Documentos Versión 1.00"));
      EXPECT_TRUE(AvanceRegistrado().Titulos.contains(QStringLiteral("Fin de la conversión a v1.80")));
    }
  }
}

// 1.21 to 1.30: one contract for a code paid by a general and a labour payment, none for
// a code already there or a blank one; the first is number "000000001".
TEST_F(ConversionPrueba, A130ContratoCompartido) {
  Cabecera("VELMARA 1.21");
  Escribir("PGR", Reg(1390, {{1, "P1"}, {21, "JUAN"}}) + Reg(1390, {{1, "P2"}}));
  Escribir("PMO", Reg(1390, {{1, "M1"}, {21, "JUAN"}}) + Reg(1390, {{1, "M2"}, {21, "ANA"}}));
  Escribir("CON", Reg(600, {{1, "ANA"}}));
  ASSERT_TRUE(Convertir(QStringLiteral("VELMARA 1.21")).Correcto);
  // The contracts went on to 14014 bytes through 1.40 (contract map) and 1.50.
  const std::string k = Leer("CON");
  ASSERT_EQ(k.size(), 2u * 14014);
  EXPECT_EQ(Trozo(k, 1, 14014, 1, 9), Relleno("JUAN", 9));
  EXPECT_EQ(Trozo(k, 1, 14014, 31, 9), Relleno("JUAN", 9));  // the contractor
  EXPECT_EQ(Trozo(k, 1, 14014, 11, 20), Relleno("000000001", 20));
  EXPECT_EQ(Trozo(k, 1, 14014, 415, 14),
            "Contrato gener");
}

// 1.31 to 1.40: the new exit account and centre take the next codes, every contract its
// first line on that centre; payment lines take their centre's description.
TEST_F(ConversionPrueba, A140CodigosYLineas) {
  Cabecera("VELMARA 1.31");
  Escribir("CS", Reg(160, {{1, "000000007"}}));
  Escribir("CEN", Reg(200, {{1, "000000004"}, {11, "EXCAVACION"}}));
  std::string pago = Reg(1462, {{1, "P1"}});
  pago.replace(569, 9, "000000004");  // line 1 centre at 570/9
  Escribir("PGR", pago);
  Escribir("CON", Reg(600, {{1, "K1"}, {241, "1500.50"}}) + Reg(600, {{1, "K2"}}));
  ASSERT_TRUE(Convertir(QStringLiteral("VELMARA 1.31")).Correcto);
  const std::string cs = Leer("CS");
  ASSERT_EQ(cs.size(), 320u);
  EXPECT_EQ(Trozo(cs, 1, 160, 1, 9), "000000008");
  EXPECT_EQ(Trozo(cs, 1, 160, 11, 56), "CUENTA CREADA PARA CONTRATOS AL CONVERTIR A VERSION 1.40");
  EXPECT_EQ(Trozo(cs, 1, 160, 111, 1), "D");
  const std::string cen = Leer("CEN");
  ASSERT_EQ(cen.size(), 600u);
  EXPECT_EQ(Trozo(cen, 1, 300, 1, 9), "000000005");
  EXPECT_EQ(Trozo(cen, 1, 300, 101, 6), "PESOS ");
  EXPECT_EQ(Trozo(cen, 1, 300, 125, 4), "1.00");
  EXPECT_EQ(Trozo(cen, 1, 300, 137, 9), "000000008");
  // The contract's first line: 610 at 1.40, at 1020 from 1.50, at 1050 from 1.80.
  const std::string k = Leer("CON");
  EXPECT_EQ(Trozo(k, 0, 14014, 1050, 9), "000000005");
  EXPECT_EQ(Trozo(k, 0, 14014, 1150, 10), Relleno("1500.5", 10));
  EXPECT_EQ(Trozo(k, 0, 14014, 1160, 12), Relleno("1.00", 12));
  EXPECT_EQ(Trozo(k, 0, 14014, 1172, 12), Relleno("0", 12));
  EXPECT_EQ(Trozo(k, 1, 14014, 1150, 10), Relleno("0", 10));  // a blank total
  // The payment line: 600 at 1.40, 1010 at 1.50, 1020 at 1.61, 1050 at 1.80.
  const std::string p = Leer("PGR");
  EXPECT_EQ(Trozo(p, 0, 14014, 1050, 9), "000000004");
  EXPECT_EQ(Trozo(p, 0, 14014, 1060, 10), "EXCAVACION");
}

// 1.40 to 1.50: the sign table of the concepts.
TEST_F(ConversionPrueba, A150Signos) {
  Cabecera("VELMARA 1.40");
  Escribir("PGR", Reg(13564, {{1, "P1"}, {98, "1500"}, {135, "-20"}, {172, "10%"}}) + Reg(13564, {{1, "P2"}}));
  ASSERT_TRUE(Convertir(QStringLiteral("VELMARA 1.40")).Correcto);
  const std::string p = Leer("PGR");
  EXPECT_EQ(Trozo(p, 0, 14014, 98, 13), Relleno("1500-", 13));
  EXPECT_EQ(Trozo(p, 0, 14014, 135, 13), Relleno("-20", 13));
  EXPECT_EQ(Trozo(p, 0, 14014, 173, 13), Relleno("-10%", 13));
  EXPECT_EQ(Trozo(p, 1, 14014, 98, 13), std::string(13, ' '));
}

// Every concept with its name, as a 1.40 payment holds them: each value turns negative
// and every name stays whole, the second one's first letter (byte 110) too.
TEST_F(ConversionPrueba, A150SignosConNombres) {
  Cabecera("VELMARA 1.40");
  const int valores[] = {98, 135, 172, 209, 246, 283, 320, 357};
  const int nombres[] = {73, 110, 147, 184, 221, 258, 295, 332};  // of the first to eighth concept
  std::string viejo = Reg(13564, {{1, "P1"}});
  for (int k = 0; k < 8; ++k) {
    const std::string n = "DEDUCCION " + std::to_string(k + 1);
    viejo.replace(size_t(nombres[k] - 1), n.size(), n);
    viejo.replace(size_t(valores[k] - 1), 4, "1500");
  }
  for (const char* archivo : {"PGR", "PMO"}) Escribir(archivo, viejo);
  ASSERT_TRUE(Convertir(QStringLiteral("VELMARA 1.40")).Correcto);
  const int valoresNuevos[] = {98, 135, 173, 211, 249, 287, 325, 363};
  const int nombresNuevos[] = {73, 110, 148, 186, 224, 262, 300, 338};
  for (const char* archivo : {"PGR", "PMO"}) {
    SCOPED_TRACE(archivo);
    const std::string p = Leer(archivo);
    for (int k = 0; k < 8; ++k) {
      SCOPED_TRACE(k + 1);
      EXPECT_EQ(Trozo(p, 0, 14014, valoresNuevos[k], 12), Relleno("1500-", 12));
      EXPECT_EQ(Trozo(p, 0, 14014, nombresNuevos[k], 25), Relleno("DEDUCCION " + std::to_string(k + 1), 25));
    }
  }
}

// 1.50 to 1.60: the contract of a labour payment is marked at 1016.
TEST_F(ConversionPrueba, A160MarcaManoDeObra) {
  Cabecera("VELMARA 1.50");
  Escribir("CON", Reg(14014, {{1, "K1"}}) + Reg(14014, {{1, "K2"}}));
  Escribir("PMO", Reg(13974, {{1, "M1"}, {21, "K2"}}) + Reg(13974, {{1, "M2"}, {21, "NADA"}}));
  ASSERT_TRUE(Convertir(QStringLiteral("VELMARA 1.50")).Correcto);
  const std::string k = Leer("CON");
  EXPECT_EQ(k[1015], ' ');
  EXPECT_EQ(k[14014 + 1015], 'X');
}

// 1.63 to 1.80: the 4336-byte maps; a payment file of another length stops everything.
TEST_F(ConversionPrueba, A180Desde163YLargoErroneo) {
  Cabecera("VELMARA 1.63");
  std::string contrato = Reg(4336, {{1, "K1"}, {1020, "LINEA1"}, {4236, "FUERA"}, {4250, "RETENCION12" + std::string(1, ' ') + "2020010120201231"}});
  Escribir("CON", contrato);
  Escribir("PGR", Reg(4336, {{1, "P1"}, {1020, "LINEA1"}, {4300, "PERDIDO"}}));
  Escribir("PMO", Reg(4336, {{1, "M1"}}) + "CORTO");
  const Foto antes = Tomar();
  const ResultadoConversionAlmacen mal = Convertir(QStringLiteral("VELMARA 1.63"));
  EXPECT_FALSE(mal.Correcto);
  EXPECT_EQ(mal.Archivo, R("PMO"));
  EXPECT_EQ(Diferencias(Tomar(), antes), "");

  Escribir("PMO", Reg(4336, {{1, "M1"}}));
  ASSERT_TRUE(Convertir(QStringLiteral("VELMARA 1.63")).Correcto);
  const std::string k = Leer("CON");
  ASSERT_EQ(k.size(), 14014u);
  EXPECT_EQ(k.substr(1049, 6), "LINEA1");
  EXPECT_EQ(k.substr(1019, 28), contrato.substr(4249, 28));
  EXPECT_EQ(k.find("FUERA"), std::string::npos);
  const std::string p = Leer("PGR");
  EXPECT_EQ(p.substr(1049, 6), "LINEA1");
  EXPECT_EQ(p.find("PERDIDO"), std::string::npos);
}

// 1.80 to 1.82: .INS goes over .ISU only for a store that was at 1.80.
TEST_F(ConversionPrueba, A182SoloDesde180) {
  for (const char* v : {"VELMARA 1.80", "VELMARA 1.62"}) {
    SCOPED_TRACE(v);
    Cabecera(v);
    Escribir("ISU", std::string(400, 'I'));
    Escribir("INS", std::string(400, 'N'));
    Escribir("CON", "");
    Escribir("PGR", "");
    Escribir("PMO", "");
    ASSERT_TRUE(Convertir(QString::fromLatin1(v)).Correcto);
    EXPECT_EQ(Leer("ISU"), std::string(400, QLatin1String(v) == QLatin1String("VELMARA 1.80") ? 'N' : 'I'));
    EXPECT_EQ(Leer("INS"), std::string(400, 'N'));
  }
}

// ---- All or nothing ------------------------------------------------------------------

class ConversionFallos : public ConversionPrueba {
 protected:
  void SetUp() override {
    ConversionPrueba::SetUp();
    Preparar();
  }
  // A 1.50 store, every other file of the folder gone.
  void Preparar() {
    for (const QString& f : QDir(Datos()).entryList(QDir::Files | QDir::Hidden)) QFile::remove(Datos() + f);
    Cabecera("VELMARA 1.50");
    Escribir("CON", Reg(14014, {{1, "K1"}}));
    Escribir("PMO", Reg(13974, {{1, "M1"}, {21, "K1"}}));
    Escribir("PGR", Reg(13974, {{1, "P1"}, {98, "5"}}));
    Escribir("SOL", Reg(2124, {{1, "S1"}, {2124, "M"}}));
    Escribir("CEN", Reg(200, {{1, "C1"}}));
    Escribir("FRC", "LISTA");
  }
  QStringList Trabajo() const {
    return QDir(Datos()).entryList({QStringLiteral("OBRA.~*"), QStringLiteral("OBRA.*.~*")},
                                   QDir::Files | QDir::Hidden);
  }
};

// Each write of the conversion's work files fails in turn: every file of the store stays
// as it was, no work file stays, and the message names the store's file.
TEST_F(ConversionFallos, CadaEscrituraDeTrabajoFallidaDejaElAlmacen) {
  ResultadoConversionAlmacen r;
  const ContadorEscrituras trabajo = {[] { ReiniciarControlConversion(); },
                                      [](int n) { ControlPruebasConversion().FallarEnEscritura = n; }};
  const int n = FallarCadaEscritura(
      {.contador = trabajo, .foto = [this] { return Tomar(); }, .tope = 100},
      [&] {
        r = Convertir(QStringLiteral("VELMARA 1.50"));
        return r.Correcto;
      },
      [&](int) {
        EXPECT_FALSE(r.Pendiente);
        EXPECT_TRUE(r.Archivo.startsWith(base_ + u'.')) << r.Archivo.toStdString();
        EXPECT_FALSE(r.Archivo.contains(QStringLiteral(".~"))) << r.Archivo.toStdString();
      });
  EXPECT_GT(n, 10);
}

// Then each write of the take-over of the new files and of the journal: every file of the
// store stays as it was, and the run that goes through leaves what a conversion that never
// failed leaves.
TEST_F(ConversionFallos, CadaEscrituraDeRelevoFallidaDejaElAlmacen) {
  ASSERT_TRUE(Convertir(QStringLiteral("VELMARA 1.50")).Correcto);
  const Foto convertido = Tomar();
  Preparar();
  ResultadoConversionAlmacen r;
  const int n = FallarCadaEscritura(
      {.contador = EscriturasReemplazo(), .foto = [this] { return Tomar(); }, .tope = 100},
      [&] {
        Preparar();
        ReiniciarControlConversion();
        r = Convertir(QStringLiteral("VELMARA 1.50"));
        return r.Correcto;
      },
      [&](int) { EXPECT_FALSE(r.Pendiente); });
  EXPECT_GT(n, 5);
  EXPECT_EQ(Diferencias(Tomar(), convertido), "");
}

// A kill during the renames leaves the journal: the next opening finishes the conversion
// and says so; a kill before the journal leaves the old store, and the next opening
// removes its work files.
TEST_F(ConversionFallos, CortadaSeCompletaOSeDeshaceAlAbrir) {
  // Renames stopped half-way in this process: finished at once from the journal.
  ControlPruebasReemplazo().CortarTrasRenombrar = 2;
  ResultadoConversionAlmacen r = Convertir(QStringLiteral("VELMARA 1.50"));
  EXPECT_TRUE(r.Correcto) << r.Motivo.toStdString();
  EXPECT_FALSE(QFile::exists(RutaDiarioConversion(base_)));
  EXPECT_EQ(Leer("CAO").rfind("VELMARA 1.83\r\n", 0), 0u);
  const Foto convertido = Tomar();
  const int escrituras = ControlPruebasReemplazo().Escrituras;  // the journal is the last
  ReiniciarControlReemplazo();

  // A process killed during its renames: the opening finishes the conversion and says so.
  // The kill is an exception thrown at that moment: nothing of the conversion runs on
  // (what a killed process leaves), and its open files close as a dead process's do.
  struct Corte {};
  const auto matarEn = [this](int renombres, int escritura) {
    Preparar();
    // The store opened below is converted again as an opening converts it: with nothing
    // noted of its header yet.
    OlvidarCabeceraAlmacen();
    ReiniciarControlReemplazo();
    ControlPruebasReemplazo().CortarTrasRenombrar = renombres;
    ControlPruebasReemplazo().FallarEnEscritura = escritura;
    ControlPruebasReemplazo().AlCortar = [] { throw Corte{}; };
    bool cortada = false;
    try {
      Convertir(QStringLiteral("VELMARA 1.50"));
    } catch (const Corte&) {
      cortada = true;
    }
    ReiniciarControlReemplazo();
    return cortada;
  };
  ASSERT_TRUE(matarEn(2, 0));
  ASSERT_TRUE(QFile::exists(RutaDiarioConversion(base_)));
  EXPECT_NE(Diferencias(Tomar(), convertido), "");
  Almacen().AlmacenActual.clear();
  RegistrarConversionAlmacen();
  ASSERT_TRUE(AbrirAlmacen(base_));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("se había interrumpido y se completó al abrirlo")));
  EXPECT_EQ(GuionUsuario::Mostrados().size(), 1u) << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_EQ(Leer("CAO").rfind("VELMARA 1.83\r\n", 0), 0u);
  EXPECT_NE(Leer("FRC"), "LISTA");  // removed, and made again by the opening
  EXPECT_EQ(QFileInfo(R("SOL")).size(), 3900);
  EXPECT_EQ(Trabajo(), QStringList());
  ReiniciarBloqueos();

  // Killed with every new file written beside the store, just before the journal: the
  // store is the old one, and the opening removes the work files.
  ASSERT_TRUE(matarEn(0, escrituras));
  const Foto viejo = [this] {
    Foto f = Tomar();
    for (auto i = f.begin(); i != f.end();) i = i->first.contains(QStringLiteral(".~")) ? f.erase(i) : std::next(i);
    return f;
  }();
  EXPECT_NE(Trabajo(), QStringList());
  const ResultadoPendientes q = CompletarPendientesAlmacen(base_);
  EXPECT_TRUE(q.Correcto);
  EXPECT_FALSE(q.ConversionCompletada);
  EXPECT_EQ(Trabajo(), QStringList());
  EXPECT_EQ(Diferencias(Tomar(), viejo), "");
  EXPECT_EQ(Leer("CAO").rfind("VELMARA 1.50\r\n", 0), 0u);
}

// ---- The dialog, the copy and the lock ------------------------------------------------

class ConvertirDialogo : public ConversionPrueba {
 protected:
  void SetUp() override {
    ConversionPrueba::SetUp();
    Cabecera("VELMARA 1.61");
    Escribir("EMP", Reg(400, {{1, "E1"}, {238, "20200101"}}));
    Escribir("ISU", std::string(400, 'I'));
    Escribir("PGR", Reg(14014, {{1, "P1"}}));
    Escribir("LOG", "BITACORA");  // not a store file of the copy
    Almacen().AlmacenActual = base_;
    AsignarRutasAlmacen(base_);
    CicloAlmacen().VersionActual = QStringLiteral("VELMARA 1.83");
    CicloAlmacen().VersionAlmacen = QStringLiteral("VELMARA 1.61");
  }
  // The dialog answered by pressing the button (0: its close box).
  void Pulsar(int boton) {
    FijarGuionDialogos([boton](QDialog& d) {
      auto* c = dynamic_cast<velmara::Convertir*>(&d);
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Convertir Proyecto "));
      EXPECT_EQ(c->Command1()->text(), QStringLiteral("Grabar copia del archivo antiguo, convertirlo y abrirlo"));
      EXPECT_EQ(c->Command2()->text(), QStringLiteral("Sólo convertir el archivo y abrirlo"));
      EXPECT_EQ(c->Command3()->text(), QStringLiteral("Cancelar"));
      EXPECT_TRUE(c->Label1()->text().contains(QStringLiteral("Actual: VELMARA 1.83 - Archivo: VELMARA 1.61")));
      if (!qgetenv("VELMARA_CAPTURAS").isEmpty() && boton == 1) {
        // As the user sees it, alone and with the copy's notice over it.
        d.show();
        CapturarPantalla(QStringLiteral("convertir"));
        Capturar(d, QStringLiteral("convertir_ventana.png"));
        QMessageBox caja(QMessageBox::Information, QStringLiteral("VELMARA"),
                         QStringLiteral("Se grabó una copia del archivo anterior en: /home/obra/OBRA_v161"),
                         QMessageBox::Ok, &d);
        caja.show();
        CapturarPantalla(QStringLiteral("convertir_caja"));
        Capturar(caja, QStringLiteral("convertir_caja_ventana.png"));
        caja.hide();
        d.hide();
      }
      if (boton == 1) c->Command1()->click();
      else if (boton == 2) c->Command2()->click();
      else if (boton == 3) c->Command3()->click();
      else d.reject();
    });
  }
};

TEST_F(ConvertirDialogo, CancelarYCerrarNoCambianNada) {
  const Foto antes = Tomar();
  for (int boton : {3, 0}) {
    Pulsar(boton);
    EXPECT_FALSE(ConvertirAlmacenAbierto(QStringLiteral("VELMARA 1.61")));
    EXPECT_EQ(CicloAlmacen().ConvertirAceptado, 0);
    EXPECT_EQ(CicloAlmacen().GrabarCopiaAntigua, 0);
    EXPECT_EQ(Diferencias(Tomar(), antes), "");
  }
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

TEST_F(ConvertirDialogo, ElTextoDelDialogo) {
  EXPECT_EQ(TextoConvertir(QStringLiteral("VELMARA 1.83"), QStringLiteral("VELMARA 1.61")),
            QStringLiteral("El archivo que intenta abrir se creó con una versión anterior de VELMARA.  "
                           "El programa puede convertir el archivo a la versión actual y opcionalmente "
                           "grabar una copia del archivo anterior antes de realizar la conversión.\n\n"
                           "Actual: VELMARA 1.83 - Archivo: VELMARA 1.61\n\n"
                           "Por favor elija las acciones que desea realizar.\n\n"));
}

TEST_F(ConvertirDialogo, CopiaYConversion) {
  const Foto antes = Tomar();
  Pulsar(1);
  ASSERT_TRUE(ConvertirAlmacenAbierto(QStringLiteral("VELMARA 1.61")));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Se grabó una copia del archivo anterior en: ") + base_ +
                                     QStringLiteral("_v161")));
  // Every file of the 27 extensions copied, and no other.
  for (const auto& [nombre, bytes] : antes) {
    const QString ext = nombre.section(u'.', -1);
    const QString copia = Datos() + QStringLiteral("OBRA_v161.") + ext;
    EXPECT_EQ(LeerBytes(copia), bytes) << nombre.toStdString();
  }
  EXPECT_FALSE(QFile::exists(Datos() + QStringLiteral("OBRA_v161.LOG")));
  EXPECT_EQ(Leer("CAO").rfind("VELMARA 1.83\r\nOBRA ANTIGUA\r\n", 0), 0u);
  // 1.61 to 1.62: the employee field 238/10 went to 256/10.
  EXPECT_EQ(Trozo(Leer("EMP"), 0, 400, 256, 8), "20200101");
  EXPECT_EQ(Leer("ISU"), std::string(400, 'I'));
}

TEST_F(ConvertirDialogo, SoloConvertirNoCopiaYOtroUsuarioLoImpide) {
  // Another user's lock: nothing is converted.
  Permisos().EquipoForzado = QStringLiteral("PC2");
  ASSERT_TRUE(TomarProceso(ProcesoContratos));
  Permisos().EquipoForzado = QStringLiteral("PC1");
  const Foto antes = Tomar();
  Pulsar(2);
  EXPECT_FALSE(ConvertirAlmacenAbierto(QStringLiteral("VELMARA 1.61")));
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
  ReiniciarBloqueos();
  QFile::remove(base_ + QStringLiteral(".005"));
  GuionUsuario::Limpiar();

  Pulsar(2);
  ASSERT_TRUE(ConvertirAlmacenAbierto(QStringLiteral("VELMARA 1.61")));
  EXPECT_TRUE(QDir(Datos()).entryList({QStringLiteral("OBRA_v*")}, QDir::Files).isEmpty());
  EXPECT_EQ(Leer("CAO").rfind("VELMARA 1.83\r\n", 0), 0u);
}

}  // namespace
}  // namespace velmara::prueba
