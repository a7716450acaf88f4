#include "contracts/reconstruccion_almacen.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <sys/stat.h>
#include <algorithm>
#include <tuple>

#include "contracts/pagos.h"
#include "documents/costeo.h"
#include "documents/imputacion.h"
#include "documents/reconstruccion.h"
#include "kernel/archivos.h"
#include "kernel/avance.h"
#include "kernel/indices_almacen.h"
#include "platform/carpetas.h"
#include "platform/mensajes.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/documents/fotos.h"

namespace velmara::prueba {
namespace {

struct DocPrueba {
  int tipo;
  std::string registro;
};

class Reconstruccion : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    const TablaRutasAlmacen& r = RutasAlmacen();
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "MAT", "10", "25"));
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A2", "MAT", "", ""));
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("Q1", "EQU", "1", "100"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C2"));
    Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
    Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P2"));
    Agregar(r.RutaContratos, RegContrato::Largo, NuevoContrato("K1", "P2", {{"C1", "10", "100"}, {"C2", "5", "200"}}));
    Agregar(r.RutaContratos, RegContrato::Largo, NuevoContrato("K2", "P2", {{"C1", "1", "50"}}));
    // In replay order: by date, equal dates by kind.
    docs_ = {
        {1, NuevoDocumento("S1", "20240101", {{"A1", "10", "", "", ""}, {"A2", "5", "", "", ""}})},
        {2, NuevoDocumento("O1", "20240102", {{"A1", "8", "3", "", ""}, {"A2", "5", "7", "", ""}}, "S1")},
        {3, NuevoDocumento("I1", "20240103", {{"A2", "2", "8", "", ""}})},
        {4, NuevoDocumento("E1", "20240103", {{"A1", "8", "3", "", ""}, {"A2", "5", "7", "", ""}}, "O1", "P1")},
        {4, NuevoDocumento("E2", "20240104", {{"A1", "2", "4", "", "10%"}}, "", "P1")},
        {5, NuevoDocumento("X1", "20240104", {{"A1", "12", "", "C1", ""}, {"A2", "3", "", "C2", ""}}, "E1")},
        {6, NuevoDocumento("T1", "20240105", {{"A2", "4", "", "", ""}})},
        {5, NuevoDocumento("X2", "20240106", {{"A1", "10", "", "C2", ""}, {"Q1", "1", "", "C1", ""}})},
        {5, NuevoDocumento("X3", "20240107", {{"A1", "1", "", "C1", ""}}, "", "", true)},
    };
    generales_ = {
        NuevoPago("G1", "20240201", "K1", {{"C1", "5", "100"}}, {{"IVA", "16%"}}, "10%", "5%"),
        NuevoPago("G2", "20240301", "K1", {{"C2", "2", "200"}}, {}, "", ""),
    };
    manoObra_ = {
        NuevoPago("M1", "20240215", "K2", {{"C1", "1", "50"}}, {}, "", ""),
        NuevoPago("M2", "20240216", "K2", {{"C1", "1", "50"}}, {}, "", "", true),
    };
  }

  const QString& Ruta(int tipo) const {
    const TablaRutasAlmacen& r = RutasAlmacen();
    const QString* rutas[] = {&r.RutaSolicitudes, &r.RutaOrdenes, &r.RutaIngresos,
                              &r.RutaEntradas,    &r.RutaSalidas, &r.RutaTraslados};
    return *rutas[tipo - 1];
  }
  void EscribirDocumentos(bool alReves) {
    std::vector<DocPrueba> v = docs_;
    if (alReves) std::reverse(v.begin(), v.end());
    for (const DocPrueba& d : v) Agregar(Ruta(d.tipo), RegDocumento::Largo, d.registro);
  }
  void EscribirPagos(bool alReves) {
    auto escribir = [&](const QString& ruta, std::vector<std::string> v) {
      if (alReves) std::reverse(v.begin(), v.end());
      for (const std::string& p : v) Agregar(ruta, RegPago::Largo, p);
    };
    escribir(RutasAlmacen().RutaPagosGenerales, generales_);
    escribir(RutasAlmacen().RutaPagosMO, manoObra_);
  }
  // The files whose balances a rebuild recomputes, side by side.
  std::string Saldos() const {
    const TablaRutasAlmacen& r = RutasAlmacen();
    std::string t;
    for (const QString* p : {&r.RutaInsumos, &r.RutaCentros, &r.RutaProveedores, &r.RutaContratos, &r.RutaImputaciones})
      t += LeerBytes(*p) + "|";
    return t;
  }
  std::string TodoElAlmacen() const {
    const TablaRutasAlmacen& r = RutasAlmacen();
    std::string t;
    for (const QString* p : {&r.RutaInsumos, &r.RutaCentros, &r.RutaProveedores, &r.RutaContratos, &r.RutaImputaciones,
                             &r.RutaSolicitudes, &r.RutaOrdenes, &r.RutaIngresos, &r.RutaEntradas, &r.RutaSalidas,
                             &r.RutaTraslados, &r.RutaPagosGenerales, &r.RutaPagosMO, &r.RutaInventario,
                             &r.RutaMovimiento})
      t += (ExisteArchivo(*p) ? LeerBytes(*p) : std::string("<no>")) + "|";
    return t;
  }
  QStringList ArchivosDeLaCarpeta() const { return QDir(Datos()).entryList(QDir::Files | QDir::Hidden); }
  // The engine's rebuild, reporting to the process's progress; it never asks or tells
  // the user anything itself.
  ResultadoReconstruccion Reconstruir(int modo) {
    const size_t mostrados = GuionUsuario::Mostrados().size();
    ResultadoReconstruccion r = ReconstruirAlmacen(modo, AvanceProceso());
    EXPECT_EQ(GuionUsuario::Mostrados().size(), mostrados) << GuionUsuario::UltimoTexto().toStdString();
    return r;
  }

  std::vector<DocPrueba> docs_;
  std::vector<std::string> generales_, manoObra_;
};

// Saving the documents and payments one by one, in date order, onto a freshly reset
// store gives the balances the rebuild gives from files in any order.
TEST_F(Reconstruccion, IgualQueGrabarUnoAUno) {
  ASSERT_TRUE(Reconstruir(0).Correcta());  // the reset store, no documents yet
  EscribirDocumentos(false);
  std::vector<int64_t> numero(7, 0);
  for (DocPrueba& d : docs_) {
    const int64_t n = ++numero[size_t(d.tipo)];
    IndicesImputacion ind;
    ind.Cargar(RutasAlmacen());
    std::string reg = Registro(Ruta(d.tipo), RegDocumento::Largo, n);
    QString error;
    if (ImputarDocumento(reg, ModoAplicar, d.tipo, ind, &error)) GrabarRegistro(Ruta(d.tipo), RegDocumento::Largo, n, reg);
    ASSERT_TRUE(error.isEmpty());
  }
  IndicesImputacion ind;
  ind.Cargar(RutasAlmacen());
  for (std::string p : generales_) ASSERT_TRUE(AplicarPagoContrato(p, 0, TipoPagoGeneral, ind));
  std::string m1 = manoObra_[0];
  ASSERT_TRUE(AplicarPagoContrato(m1, 0, TipoPagoManoObra, ind));
  const std::string unoAUno = Saldos();

  // The same store with its files in reverse order, rebuilt.
  for (int k = 1; k <= 6; ++k) BorrarArchivo(Ruta(k));
  EscribirDocumentos(true);
  EscribirPagos(true);
  ASSERT_TRUE(Reconstruir(0).Correcta());
  EXPECT_EQ(Saldos(), unoAUno);

  // Hand-worked balances. A1: 10 at 2.50, 8 at 3, 2 at 4.40; exits of 12 and 10.
  EXPECT_EQ(Insumo(1, RegInsumo::Saldo), "-2");
  EXPECT_EQ(Insumo(1, RegInsumo::ValorSalidas), "57.8");  // 25 + 24 + 8.8
  EXPECT_EQ(Insumo(2, RegInsumo::Saldo), "0");
  EXPECT_EQ(Insumo(2, RegInsumo::PrecioBruto), "8");
  EXPECT_EQ(Insumo(3, RegInsumo::CentroSalidaEquipo), "C1");
  // C1: exit of A1 (25 + 6) and Q1 (100), payments 580 and 50.
  EXPECT_EQ(Centro(1, RegCentro::ValorEjecutado), "761");
  EXPECT_EQ(Centro(1, RegCentro::ValorContratado), "1050");
  EXPECT_EQ(Centro(1, RegCentro::CantidadContratada), "11");
  // The requisition is covered by the order, the order by the entry, the entry by the exit.
  const std::string s1 = Registro(Ruta(1), RegDocumento::Largo, 1);
  EXPECT_EQ(LeerByte(s1, InicioCamposDocumento(RegDocumento::Cumplido)), ' ');
  const std::string e1 = Registro(Ruta(4), RegDocumento::Largo, 1);
  EXPECT_EQ(LeerByte(e1, InicioCamposDocumento(RegDocumento::Cumplido)), ' ');
  EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(e1, {800 + 56, 10}))), "8");
  EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(e1, {900 + 56, 10}))), "3");
  // The sorted exit file carries its recomputed totals; the annulled one is untouched.
  const std::string x1 = Registro(Ruta(5), RegDocumento::Largo, 1);
  EXPECT_EQ(Campo(x1, TipoRegistro::Documento, RegDocumento::Subtotal), "51.96");
  const std::string x3 = Registro(Ruta(5), RegDocumento::Largo, 3);
  EXPECT_EQ(x3, docs_[8].registro);
  // Payments are sorted too and carry their Total Neto; the annulled one is not posted.
  const std::string g1 = Registro(RutasAlmacen().RutaPagosGenerales, RegPago::Largo, 1);
  EXPECT_EQ(CampoPago(g1, RegPago::TotalNeto), "580");
  EXPECT_EQ(Registro(RutasAlmacen().RutaPagosMO, RegPago::Largo, 2), manoObra_[1]);
  EXPECT_EQ(Almacen().AlmacenModificado, 0);
  EXPECT_TRUE(AvanceRegistrado().Titulos.contains(QStringLiteral("Reiniciando Insumos/Proveedores/Centros...")));
  EXPECT_TRUE(AvanceRegistrado().Titulos.contains(QStringLiteral("Ordenamiento de Pagos Generales")));
}

// Running the rebuild twice gives the same files: the coverage of goods entries is not
// counted twice.
TEST_F(Reconstruccion, DosVecesDaLosMismosArchivos) {
  EscribirDocumentos(true);
  EscribirPagos(true);
  ASSERT_TRUE(Reconstruir(0).Correcta());
  const std::string primera = TodoElAlmacen();
  ASSERT_TRUE(Reconstruir(0).Correcta());
  EXPECT_EQ(TodoElAlmacen(), primera);
  // The engine writes no settings: the command that runs it does (shell/reconstruir).
  EXPECT_FALSE(ExisteArchivo(CarpetaPrograma() + QStringLiteral("VELMARA.INI")));
}

// A rebuild that finds the store in step replaces none of the files it left as it found
// them: no document or payment file is written again.
TEST_F(Reconstruccion, AlmacenAlDiaNoReescribeDocumentosNiPagos) {
  EscribirDocumentos(true);
  EscribirPagos(true);
  ASSERT_TRUE(Reconstruir(0).Correcta());
  const TablaRutasAlmacen& r = RutasAlmacen();
  const QString* rutas[] = {&r.RutaSolicitudes, &r.RutaOrdenes, &r.RutaIngresos, &r.RutaEntradas, &r.RutaSalidas,
                            &r.RutaTraslados, &r.RutaPagosGenerales, &r.RutaPagosMO, &r.RutaInsumos, &r.RutaContratos};
  auto nodo = [](const QString& ruta) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(ResolverNombre(ruta)).constData(), &st), 0) << ruta.toStdString();
    return st.st_ino;
  };
  std::vector<ino_t> antes;
  for (const QString* p : rutas) antes.push_back(nodo(*p));
  const std::string todo = TodoElAlmacen();
  ASSERT_TRUE(Reconstruir(0).Correcta());
  EXPECT_EQ(TodoElAlmacen(), todo);
  for (size_t i = 0; i < std::size(rutas); ++i) EXPECT_EQ(nodo(*rutas[i]), antes[i]) << rutas[i]->toStdString();
}

// What derived documents covered is rebuilt from nothing: coverage and "Cumplido" left
// wrong in requisitions, orders and goods entries (covered or not) come out right.
TEST_F(Reconstruccion, CoberturaErradaSeRehace) {
  EscribirDocumentos(false);
  EscribirPagos(false);
  ASSERT_TRUE(Reconstruir(0).Correcta());
  const std::string bien = TodoElAlmacen();
  for (int tipo : {1, 2, 4}) {
    const int64_t total = ContarRegistros(Ruta(tipo), RegDocumento::Largo);
    for (int64_t n = 1; n <= total; ++n) {
      std::string d = Registro(Ruta(tipo), RegDocumento::Largo, n);
      for (int i = 1; i <= RegDocumento::Renglones; ++i) FijarCampo(d, RegDocumento::CampoCubierta(i), "999");
      FijarByte(d, Diseno(TipoRegistro::Documento).Inicio(RegDocumento::Cumplido), n % 2 ? 'X' : ' ');
      ASSERT_TRUE(GrabarRegistro(Ruta(tipo), RegDocumento::Largo, n, d));
    }
  }
  ASSERT_NE(TodoElAlmacen(), bien);
  ASSERT_TRUE(Reconstruir(0).Correcta());
  EXPECT_EQ(TodoElAlmacen(), bien);
}

// A write failure at any step of the replacement leaves every store file as it was and
// no work file behind, not even the partial records kept aside: they belong to the new
// files and appear with them, readable as the file they come from.
TEST_F(Reconstruccion, FalloDeEscrituraDejaElAlmacenIntacto) {
  EscribirDocumentos(true);
  EscribirPagos(true);
  const TablaRutasAlmacen& r = RutasAlmacen();
  ASSERT_TRUE(EscribirBytes(r.RutaInsumos, LeerBytes(r.RutaInsumos) + "INS9"));
  ASSERT_TRUE(EscribirBytes(r.RutaPagosGenerales, LeerBytes(r.RutaPagosGenerales) + "PAGO CORTADO"));
  ASSERT_EQ(::chmod(QFile::encodeName(r.RutaInsumos).constData(), 0640), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(r.RutaPagosGenerales).constData(), 0604), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(r.RutaPrincipal).constData(), 0660), 0);
  const std::string antes = TodoElAlmacen();
  // Every new file, then the journal: fail each write in turn until none is left. Every
  // file of the folder but the log keeps its bytes, and none is added.
  const auto foto = [this] {
    Foto f = TomarFoto(Datos());
    f.erase(QStringLiteral("OBRA.LOG"));
    return f;
  };
  ResultadoReconstruccion res;
  const int paso = FallarCadaEscritura(
      {.contador = EscriturasReemplazo(), .foto = foto, .tope = 30},
      [&] {
        res = Reconstruir(0);
        return res.Correcta();
      },
      [&](int) {
        // The result names the file that failed (a store file's new copy or the journal)
        // and the system's reason.
        EXPECT_EQ(res.estado, ResultadoReconstruccion::Fallida);
        EXPECT_TRUE(res.archivo.startsWith(Datos())) << res.archivo.toStdString();
        EXPECT_FALSE(res.motivo.isEmpty());
      });
  EXPECT_GE(paso, 10);
  // The run that got through rebuilt the store and kept the rests.
  EXPECT_NE(TodoElAlmacen(), antes);
  // Beside the store the rebuilt files and their rests take the read and write bits of
  // the store's header, the file's own bits before the rebuild aside.
  struct stat cabecera {};
  ASSERT_EQ(::stat(QFile::encodeName(r.RutaPrincipal).constData(), &cabecera), 0);
  for (const auto& [ruta, cola] : {std::pair{r.RutaInsumos, "INS9"}, std::pair{r.RutaPagosGenerales, "PAGO CORTADO"}}) {
    const QString resto = ruta + QStringLiteral(".RESTO");
    EXPECT_EQ(LeerBytes(resto), cola);
    for (const QString& archivo : {ruta, resto}) {
      struct stat st {};
      ASSERT_EQ(::stat(QFile::encodeName(archivo).constData(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, cabecera.st_mode & 0666) << archivo.toStdString();
    }
  }
}

// A replacement cut short after its journal was written is finished by the next run.
TEST_F(Reconstruccion, DiarioPendienteSeCompleta) {
  const QString destino = RutasAlmacen().RutaCentros;
  const QString temporal = destino + QStringLiteral(".~rc123456");
  const QString borrar = RutasAlmacen().RutaImputaciones;
  EscribirBytes(temporal, "NUEVO");
  EscribirBytes(borrar, "VIEJO");
  EscribirBytes(RutaDiarioReconstruccion(base_),
                QFile::encodeName(temporal).toStdString() + "\t" + QFile::encodeName(destino).toStdString() + "\n" +
                    "\t" + QFile::encodeName(borrar).toStdString() + "\n");
  EXPECT_TRUE(CompletarReconstruccionPendiente(base_));
  EXPECT_EQ(LeerBytes(destino), "NUEVO");
  EXPECT_FALSE(QFile::exists(temporal));
  EXPECT_FALSE(QFile::exists(borrar));
  EXPECT_FALSE(QFile::exists(RutaDiarioReconstruccion(base_)));
  EXPECT_TRUE(CompletarReconstruccionPendiente(base_));  // nothing pending
  // New files of a run killed before its journal are removed; the store's are not.
  const QString huerfano = RutasAlmacen().RutaInsumos + QStringLiteral(".~rcAbC123");
  EscribirBytes(huerfano, "A MEDIAS");
  const QString ajeno = Datos() + QStringLiteral("OBRA.DOS.ISU.~rcAbC123");
  EscribirBytes(ajeno, "DE OTRO");
  EXPECT_TRUE(CompletarReconstruccionPendiente(base_));
  EXPECT_FALSE(QFile::exists(huerfano));
  EXPECT_TRUE(QFile::exists(ajeno));
  EXPECT_EQ(LeerBytes(destino), "NUEVO");
}

// A store opened while a rebuild runs in another process: the new files that rebuild
// already wrote (the payments', early) are its own and stay, so the rebuild then puts
// them in place; only those whose writer is gone are removed.
TEST_F(Reconstruccion, AbrirDuranteUnaReconstruccionNoLeQuitaSusArchivos) {
  const QString pagos = RutasAlmacen().RutaPagosGenerales;
  EscribirBytes(pagos, "VIEJO");
  BytesArchivo nuevos;
  nuevos.Asignar("NUEVO");
  EscrituraAnticipada e;
  EscribirAnticipado(pagos, nuevos, &e);
  ASSERT_TRUE(e.ok);
  ASSERT_TRUE(QFile::exists(e.temporal));
  const QString muerto = RutasAlmacen().RutaInsumos + QStringLiteral(".~rcXyZ789");
  EscribirBytes(muerto, "DE UNA RECONSTRUCCION MUERTA");

  EXPECT_TRUE(CompletarReconstruccionPendiente(base_));  // the other process's opening
  EXPECT_TRUE(QFile::exists(e.temporal));
  EXPECT_FALSE(QFile::exists(muerto));

  FalloArchivo fallo;
  ASSERT_TRUE(ReemplazarArchivos(base_, RutaDiarioReconstruccion(base_), {{pagos, &nuevos, false, &e}}, nullptr, nullptr, &fallo));
  EXPECT_EQ(LeerBytes(pagos), "NUEVO");
  EXPECT_TRUE(QDir(Datos()).entryList({QStringLiteral("*.~rc*")}, QDir::Files | QDir::Hidden).isEmpty());
}

// The detail starts as a copy of the insumos as they lie in memory (mapped from the file):
// the copy holds the same bytes, and what is written into either never reaches the
// other nor the file, small or large (a large copy lies in memory of another kind).
TEST_F(Reconstruccion, CopiaDeUnArchivoEnMemoriaEsIndependiente) {
  const QString ruta = Datos() + QStringLiteral("COPIA.BIN");
  for (const size_t largo : {size_t(0), size_t(1000), (size_t(5) << 20) + 123}) {
    SCOPED_TRACE(largo);
    std::string bytes(largo, ' ');
    for (size_t i = 0; i < largo; ++i) bytes[i] = char('A' + i % 26);
    ASSERT_TRUE(EscribirBytes(ruta, bytes));
    BytesArchivo origen;
    ASSERT_TRUE(origen.Cargar(ruta));
    BytesArchivo copia;
    copia.CopiarDe(origen);
    EXPECT_EQ(copia.Vista(), bytes);
    EXPECT_FALSE(copia.SinCambios());  // made anew: compared with the disk before it is kept
    if (largo == 0) continue;
    copia.Reemplazar(largo - 1, "#");
    origen.Reemplazar(0, "$");
    EXPECT_EQ(copia.Vista().substr(0, 1), bytes.substr(0, 1));
    EXPECT_EQ(copia.Vista().back(), '#');
    EXPECT_EQ(origen.Vista().back(), bytes.back());
    EXPECT_EQ(LeerBytes(ruta), bytes);
  }
}

// With a cut-off date the inventory copy stops there while the store's own balances,
// payments included, take everything.
TEST_F(Reconstruccion, FechaDeCorteYResumenDelMovimiento) {
  EscribirDocumentos(false);
  EscribirPagos(false);
  CabeceraAlmacen().FechaCorteInventario = QStringLiteral("20240105");
  ASSERT_TRUE(Reconstruir(0).Correcta());
  const std::string inv = Registro(RutasAlmacen().RutaInventario, RegInsumo::Largo, 1);
  EXPECT_EQ(Campo(inv, TipoRegistro::Insumo, RegInsumo::Saldo), "8");  // before the exit of 10
  EXPECT_EQ(Insumo(1, RegInsumo::Saldo), "-2");
  // The payment dated after the cut-off is posted all the same.
  const std::string k1 = Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1);
  EXPECT_EQ(CampoContrato(k1, RegContrato::ValorEjecutado), "980");

  CabeceraAlmacen().DesdeInventario = QStringLiteral("20240104");
  CabeceraAlmacen().HastaInventario = QStringLiteral("20240105");
  const std::string isu = LeerBytes(RutasAlmacen().RutaInsumos);
  ASSERT_TRUE(Reconstruir(1).Correcta());
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaInsumos), isu);
  const std::string mov = Registro(RutasAlmacen().RutaMovimiento, RegInsumo::Largo, 1);
  EXPECT_EQ(Campo(mov, TipoRegistro::Insumo, RegInsumo::Entradas), "2");   // E2 only
  EXPECT_EQ(Campo(mov, TipoRegistro::Insumo, RegInsumo::Salidas), "12");   // X1 only
  EXPECT_TRUE(AvanceRegistrado().Captions.contains(QStringLiteral(" Generar Resumen del Movimiento")));
}

// The inventory and movement copies are dated no earlier than any file the reports compare
// them with by date (the documents that move stock and the insumos), all rewritten here:
// otherwise the next report would call for another rebuild.
TEST_F(Reconstruccion, CopiaDelInventarioNoEsMasViejaQueSusFuentes) {
  EscribirDocumentos(true);
  EscribirPagos(true);
  const TablaRutasAlmacen& r = RutasAlmacen();
  auto fecha = [](const QString& ruta) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(ResolverNombre(ruta)).constData(), &st), 0) << ruta.toStdString();
    return std::pair(int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec));
  };
  for (int modo : {0, 1}) {
    SCOPED_TRACE(modo);
    ASSERT_TRUE(Reconstruir(modo).Correcta());
    const auto copia = fecha(modo == 0 ? r.RutaInventario : r.RutaMovimiento);
    for (const QString* p : {&r.RutaOrdenes, &r.RutaIngresos, &r.RutaEntradas, &r.RutaSalidas, &r.RutaTraslados,
                             &r.RutaInsumos})
      EXPECT_GE(copia, fecha(*p)) << p->toStdString();
  }
}

// Exits that find no stock are listed and counted in the result (the command that runs
// the rebuild tells the user).
TEST_F(Reconstruccion, SalidasSinSaldo) {
  EscribirDocumentos(false);
  const ResultadoReconstruccion r = Reconstruir(0);
  ASSERT_TRUE(r.Correcta());
  EXPECT_EQ(r.salidasNoImputadas, 1);
  ASSERT_EQ(Costeo().SalidasNoImputadas.size(), 1u);
  EXPECT_EQ(Costeo().SalidasNoImputadas[0][0], "SDA");
  EXPECT_EQ(Costeo().SalidasNoImputadas[0][1], "X2");
  EXPECT_EQ(Costeo().SalidasNoImputadas[0][2], "A1");
}

// Insumos that fall to different cores within one document, two exits of one insumo on
// one date, a stock that reaches zero and then goes below it, a transfer among exits:
// the rebuild that moves the insumos on all the cores leaves the files (the inventory
// copy too, with a cut-off among the exits) and the list of exits without stock exactly
// as replaying one document after another does.
TEST_F(Reconstruccion, InsumosEnVariosNucleosComoUnoTrasOtro) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  // A1, A2 and Q1 are records 1 to 3; B1 is record 65 and C1 record 129, each on a core
  // of its own (runs of 64 records share one).
  for (int n = 4; n <= 140; ++n) {
    const std::string codigo = n == 65 ? "B1" : n == 129 ? "C1" : "F" + std::to_string(n);
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo(codigo, "MAT", n == 129 ? "2" : "", n == 129 ? "10" : ""));
  }
  docs_ = {
      {3, NuevoDocumento("I1", "20240103", {{"B1", "2", "2.5", "", ""}})},
      {4, NuevoDocumento("E1", "20240103",
                         {{"A1", "5", "3", "", ""}, {"B1", "4", "2", "", ""}, {"C1", "3", "5", "", ""}, {"Q1", "1", "100", "", ""}},
                         "", "P1")},
      {5, NuevoDocumento("X1", "20240104",
                         {{"A1", "2", "", "C1", ""}, {"B1", "6", "", "C2", ""}, {"C1", "1", "", "C1", ""}, {"Q1", "1", "", "C2", ""}},
                         "E1")},
      {5, NuevoDocumento("X2", "20240104", {{"A1", "4", "", "C2", ""}, {"B1", "1", "", "C1", ""}, {"C1", "7", "", "C2", ""}})},
      {6, NuevoDocumento("T1", "20240104", {{"C1", "1", "", "", ""}})},
      {5, NuevoDocumento("X3", "20240106", {{"C1", "1", "", "C1", ""}, {"A1", "1", "", "C1", ""}, {"B1", "3", "", "C2", ""}})},
      {4, NuevoDocumento("E2", "20240107", {{"B1", "10", "3", "", ""}, {"Q1", "1", "90", "", ""}}, "", "P2")},
      {5, NuevoDocumento("X4", "20240108", {{"B1", "2", "", "C1", ""}, {"A1", "20", "", "C2", ""}, {"C1", "1", "", "C2", ""}})},
  };
  // Enough imputation detail keys for their records to fall to several cores when their
  // amounts are added (runs of 16 records share one), some keys taken again later.
  std::vector<std::array<std::string, 3>> sinExistencias;
  std::vector<Linea> nuevas, repetidas;
  for (int n = 4; n < 24; ++n) {
    const std::string codigo = "F" + std::to_string(n);
    nuevas.push_back({codigo, "1.5", "", n % 2 ? "C1" : "C2", ""});
    sinExistencias.push_back({"SDA", "X5", codigo});
  }
  for (int n = 23; n >= 18; --n) {
    const std::string codigo = "F" + std::to_string(n);
    repetidas.push_back({codigo, "0.25", "", n % 2 ? "C1" : "C2", ""});
    sinExistencias.push_back({"SDA", "X6", codigo});
  }
  docs_.push_back({5, NuevoDocumento("X5", "20240109", nuevas)});
  docs_.push_back({5, NuevoDocumento("X6", "20240110", repetidas)});
  EscribirDocumentos(true);
  EscribirPagos(true);
  const Foto antes = TomarFoto(Datos());
  auto reconstruir = [&](bool unaPasada, std::vector<std::array<std::string, 3>>* sinSaldo) {
    ReponerFoto(Datos(), antes);
    ReiniciarIndicesAlmacen();
    ControlPruebasReconstruccion().UnaPasada = unaPasada;
    EXPECT_TRUE(Reconstruir(0).Correcta());
    *sinSaldo = Costeo().SalidasNoImputadas;
    Foto despues = TomarFoto(Datos());
    despues.erase(QStringLiteral("OBRA.LOG"));  // it notes the time
    return despues;
  };
  for (const char* corte : {"", "20240104"}) {
    SCOPED_TRACE(corte);
    CabeceraAlmacen().FechaCorteInventario = QString::fromLatin1(corte);
    std::vector<std::array<std::string, 3>> serie, nucleos;
    const Foto unoTrasOtro = reconstruir(true, &serie);
    EXPECT_EQ(Diferencias(reconstruir(false, &nucleos), unoTrasOtro), "");
    EXPECT_EQ(nucleos, serie);
    // B1 reaches zero at X1 and goes below at X2; C1 goes below at X2 and stays there.
    const std::vector<std::array<std::string, 3>> esperadas = {
        {"SDA", "X2", "B1"}, {"SDA", "X2", "C1"}, {"TRA", "T1", "C1"},
        {"SDA", "X3", "C1"}, {"SDA", "X3", "B1"}, {"SDA", "X4", "A1"}, {"SDA", "X4", "C1"}};
    std::vector<std::array<std::string, 3>> todas = esperadas;
    todas.insert(todas.end(), sinExistencias.begin(), sinExistencias.end());
    EXPECT_EQ(nucleos, todas);
  }
}

// Refusals and a stop asked by the user return before anything is written.
TEST_F(Reconstruccion, SinAlmacenOCanceladaNoTocaNada) {
  EscribirDocumentos(true);
  const std::string antes = TodoElAlmacen();
  struct Parar : Progreso {
    bool Cancelado() override { return true; }
  } parar;
  const size_t mostrados = GuionUsuario::Mostrados().size();
  EXPECT_EQ(ReconstruirAlmacen(0, parar).estado, ResultadoReconstruccion::Cancelada);
  EXPECT_EQ(GuionUsuario::Mostrados().size(), mostrados);
  EXPECT_EQ(TodoElAlmacen(), antes);
  EXPECT_FALSE(Costeo().ReconstruccionEnCurso);

  const TablaRutasAlmacen guardadas = RutasAlmacen();
  RutasAlmacen() = TablaRutasAlmacen{};
  const ResultadoReconstruccion r = Reconstruir(0);
  RutasAlmacen() = guardadas;
  EXPECT_EQ(r.estado, ResultadoReconstruccion::Rechazada);
  EXPECT_EQ(r.texto, TextoSinAlmacen());
  EXPECT_EQ(TodoElAlmacen(), antes);
}

// A stop once the documents are replayed, when the incomes, exits and transfers already
// have their new files beside the store (of a store in no order, the first rebuild and
// one that finds it in step), leaves every file as it was and no new file behind.
TEST_F(Reconstruccion, CanceladaTrasLosDocumentosNoDejaArchivosNuevos) {
  EscribirDocumentos(true);
  EscribirPagos(true);
  struct PararTrasDocumentos : Progreso {
    bool parar = false;
    void Titulo(const QString& titulo) override {
      if (titulo == QStringLiteral("Imputando Documentos... [OK]")) parar = true;
    }
    bool Cancelado() override { return parar; }
  };
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez);
    const std::string antes = TodoElAlmacen();
    QStringList archivos = ArchivosDeLaCarpeta();
    archivos.removeAll(QStringLiteral("OBRA.LOG"));  // the store's log may start meanwhile
    PararTrasDocumentos parar;
    const size_t mostrados = GuionUsuario::Mostrados().size();
    EXPECT_EQ(ReconstruirAlmacen(0, parar).estado, ResultadoReconstruccion::Cancelada);
    EXPECT_EQ(GuionUsuario::Mostrados().size(), mostrados);
    EXPECT_TRUE(parar.parar);
    EXPECT_EQ(TodoElAlmacen(), antes);
    QStringList ahora = ArchivosDeLaCarpeta();
    ahora.removeAll(QStringLiteral("OBRA.LOG"));
    EXPECT_EQ(ahora, archivos);
    ASSERT_TRUE(Reconstruir(0).Correcta());
  }
}

// The open store's indexes follow the files the rebuild sorted, and stay fresh.
TEST_F(Reconstruccion, IndicesDelAlmacenSiguenLosArchivosOrdenados) {
  EscribirDocumentos(true);
  EscribirPagos(true);
  CargarIndicesAlmacen(false);
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceSalidas, "X1"), 3);
  ASSERT_TRUE(Reconstruir(0).Correcta());
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceSalidas, "X1"), 1);
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndicePagosGenerales, "G1"), 1);
  for (const QString* r : {&RutasAlmacen().RutaSalidas, &RutasAlmacen().RutaPagosGenerales, &RutasAlmacen().RutaInsumos,
                           &RutasAlmacen().RutaContratos})
    EXPECT_TRUE(VerificarIndiceVigente(*r)) << r->toStdString();
  // A save then posts through the store's own indexes.
  std::string s2 = NuevoDocumento("S2", "20240301", {{"A2", "4", "", "", ""}});
  EXPECT_FALSE(ImputarDocumento(s2, ModoAplicar, DocSolicitudes));
  EXPECT_EQ(Insumo(2, RegInsumo::Solicitudes), "9");
}

// The files of a folder the process holds mapped now (a store file the rebuild read).
QStringList MapeadosDe(const QString& carpeta) {
  QFile f(QStringLiteral("/proc/self/maps"));
  QStringList r;
  if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("/proc/self/maps no se lee")};
  const QString raiz = QFileInfo(carpeta).canonicalFilePath() + u'/';
  for (const QByteArray& linea : f.readAll().split('\n'))
    if (const qsizetype i = linea.indexOf('/'); i >= 0 && QFile::decodeName(linea.mid(i)).startsWith(raiz))
      r << QFile::decodeName(linea.mid(i));
  return r;
}

// The saving stage of a rebuild as its progress window sees it: each value of its bar and,
// when the bar is full, the store files the rebuild still holds mapped.
struct AvanceGrabacion : Progreso {
  explicit AvanceGrabacion(QString c) : carpeta(std::move(c)) {}
  void Mostrar(const QString&, const QString& titulo) override { Titulo(titulo); }
  void Titulo(const QString& titulo) override { enGrabacion = titulo == TituloGrabacionReconstruccion(); }
  void Paso(double p) override {
    if (!enGrabacion) return;
    pasos.push_back(p);
    if (p >= 100) mapeadosAlLlenar = MapeadosDe(carpeta);
  }
  QString carpeta;
  bool enGrabacion = false;
  std::vector<double> pasos;
  QStringList mapeadosAlLlenar;
};

// On a store of several files, the saving stage moves its bar as it waits for each file
// written meanwhile, replaces the files and lets the rebuild's image go, never by more
// than a seventh of the bar at once; it is full only at the end, once the image of the
// store is gone.
TEST_F(Reconstruccion, GrabacionAvanzaPorPartesYSeLlenaAlTerminar) {
  EscribirDocumentos(true);
  EscribirPagos(true);
  AvanceGrabacion avance(Datos());
  ASSERT_TRUE(ReconstruirAlmacen(0, avance).Correcta());
  const std::vector<double>& p = avance.pasos;
  ASSERT_FALSE(p.empty());
  std::string valores;
  for (double v : p) valores += std::to_string(int(v)) + " ";
  EXPECT_GE(p.size(), 12u) << valores;
  EXPECT_EQ(p.back(), 100) << valores;
  EXPECT_EQ(std::count(p.begin(), p.end(), 100.0), 1) << valores;
  double antes = 0;
  for (double v : p) {
    EXPECT_GT(v, antes) << valores;
    EXPECT_LE(v - antes, 100.0 / 7) << valores;
    antes = v;
  }
  EXPECT_EQ(avance.mapeadosAlLlenar.join(u'\n').toStdString(), "");
}

// An insumo without opening balance takes its price from the linked budget's resource.
TEST_F(Reconstruccion, PrecioDelPresupuestoVinculado) {
  std::string a2 = Registro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, 2);
  FijarCampo(a2, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Vinculo), "R7");
  GrabarRegistro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, 2, a2);
  const QString presupuesto = Datos() + QStringLiteral("PRESU");
  EscribirBytes(presupuesto + QStringLiteral(".ZLT"), "OBRA 1.8.4\r\n");
  std::string rec(255, ' ');
  rec.replace(0, 2, "R7");
  rec.replace(117, 5, "12.34");
  EscribirBytes(presupuesto + QStringLiteral(".REC"), rec);
  CabeceraAlmacen().PresupuestoAsociado = presupuesto;
  ASSERT_TRUE(Reconstruir(0).Correcta());
  EXPECT_EQ(Insumo(2, RegInsumo::PrecioBruto), "12.34");
  EXPECT_EQ(Insumo(2, RegInsumo::PrecioPresupuesto), "12.34");
  EXPECT_EQ(Insumo(1, RegInsumo::PrecioBruto), "2.5");
  EXPECT_EQ(Insumo(1, RegInsumo::PrecioPresupuesto), "");
  // Without a valid budget the price is 0.
  EscribirBytes(presupuesto + QStringLiteral(".ZLT"), "OBRA 1.7\r\n");
  ASSERT_TRUE(Reconstruir(0).Correcta());
  EXPECT_EQ(Insumo(2, RegInsumo::PrecioBruto), "0");
}

// A journal that names anything but this store's own rebuilt files and their new files
// is refused whole: nothing is renamed or removed, the journal stays, and the error names
// the wrong file. The rebuild then stops before it writes.
TEST_F(Reconstruccion, DiarioAjenoODanadoNoSeObedece) {
  auto bytes = [](const QString& r) { return QFile::encodeName(r).toStdString(); };
  const QString isu = RutasAlmacen().RutaInsumos;
  const QString cen = RutasAlmacen().RutaCentros;
  const QString temporal = cen + QStringLiteral(".~rc123456");
  EscribirBytes(temporal, "NUEVO");
  EscribirBytes(RutasAlmacen().RutaImputaciones, "DETALLE");
  ASSERT_TRUE(QDir().mkpath(Datos() + QStringLiteral("otra")));
  const QString ajeno = Datos() + QStringLiteral("otra/OBRA.ISU");
  EscribirBytes(ajeno, "DE OTRA CARPETA");
  const QString otroAlmacen = Datos() + QStringLiteral("OBRA.DOS.ISU");
  EscribirBytes(otroAlmacen, "DE OTRO ALMACEN");
  const QString suTemporal = otroAlmacen + QStringLiteral(".~rc123456");
  EscribirBytes(suTemporal, "X");
  const QString enlace = isu + QStringLiteral(".~rcABCDEF");
  ASSERT_TRUE(QFile::link(QStringLiteral("/etc/hostname"), enlace));
  const QString fuera = QStringLiteral("/etc/hostname");
  struct Caso {
    std::string diario;
    QString nombrado;
  };
  const std::vector<Caso> casos = {
      {bytes(temporal) + "\t" + bytes(ajeno) + "\n", ajeno},                       // another folder
      {bytes(suTemporal) + "\t" + bytes(otroAlmacen) + "\n", otroAlmacen},         // OBRA.DOS is not OBRA
      {"\t" + bytes(fuera) + "\n", fuera},                                          // a removal outside
      {"\t" + bytes(isu) + "\n", isu},                                              // only the .IPD is removed
      {bytes(temporal) + "\t" + bytes(isu) + "\n", temporal},                      // the new file of another target
      {bytes(ajeno) + "\t" + bytes(isu) + "\n", ajeno},                            // a file from elsewhere
      {bytes(enlace) + "\t" + bytes(isu) + "\n", enlace},                          // a link, not a new file
      {bytes(Datos() + QStringLiteral("otra/../OBRA.CEN.~rc123456")) + "\t" + bytes(cen) + "\n",
       Datos() + QStringLiteral("otra/../OBRA.CEN.~rc123456")},
      {bytes(temporal) + "\t" + bytes(Datos() + QStringLiteral("OBRA.CAO")) + "\n",
       Datos() + QStringLiteral("OBRA.CAO")},                                        // not a rebuilt file
      {bytes(temporal) + "\t" + bytes(cen) + "\n" + "basura sin tabulador\n", QStringLiteral("basura sin tabulador")},
  };
  const auto carpeta = [&] {
    std::map<QString, std::string> r;
    QDirIterator it(Datos(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString n = it.next();
      if (!it.fileInfo().isSymLink()) r[n] = LeerBytes(n);
    }
    return r;
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.diario);
    EscribirBytes(RutaDiarioReconstruccion(base_), c.diario);
    const auto antes = carpeta();
    QString error;
    EXPECT_FALSE(CompletarReconstruccionPendiente(base_, &error));
    EXPECT_TRUE(error.contains(c.nombrado)) << error.toStdString();
    EXPECT_TRUE(error.contains(RutaDiarioReconstruccion(base_))) << error.toStdString();
    EXPECT_EQ(carpeta(), antes);
    EXPECT_TRUE(QFileInfo(enlace).isSymLink());
  }
  // The rebuild does not start over a journal it cannot obey.
  GuionUsuario::Limpiar();
  auto sinBitacora = [&] {  // the store log records the whole-store lock taken and given back
    auto r = carpeta();
    r.erase(base_ + QStringLiteral(".LOG"));
    return r;
  };
  const auto antes = sinBitacora();
  const ResultadoReconstruccion r = Reconstruir(0);
  EXPECT_EQ(r.estado, ResultadoReconstruccion::Rechazada);
  EXPECT_TRUE(r.texto.contains(QStringLiteral("tiene una línea que no se puede leer (línea 2):\nbasura sin tabulador")))
      << r.texto.toStdString();
  EXPECT_EQ(sinBitacora(), antes);
  // Its own journal is still obeyed, new files in either case of the store's name.
  ::unlink(QFile::encodeName(enlace).constData());
  EscribirBytes(RutaDiarioReconstruccion(base_), bytes(temporal) + "\t" + bytes(cen) + "\n" + "\t" +
                                                     bytes(RutasAlmacen().RutaImputaciones) + "\n");
  QString error;
  EXPECT_TRUE(CompletarReconstruccionPendiente(base_, &error)) << error.toStdString();
  EXPECT_EQ(LeerBytes(cen), "NUEVO");
  EXPECT_FALSE(QFile::exists(RutasAlmacen().RutaImputaciones));
  EXPECT_FALSE(QFile::exists(RutaDiarioReconstruccion(base_)));
  EXPECT_EQ(LeerBytes(ajeno), "DE OTRA CARPETA");
  EXPECT_EQ(LeerBytes(otroAlmacen), "DE OTRO ALMACEN");
  // The store opened through another spelling of its folder (a link) knows its journal.
  const QString enlazada = Raiz() + QStringLiteral("enlazada");
  ASSERT_TRUE(QFile::link(QDir::cleanPath(Datos()), enlazada));
  const QString baseEnlazada = enlazada + QStringLiteral("/OBRA");
  EscribirBytes(temporal, "OTRA VEZ");
  EscribirBytes(RutaDiarioReconstruccion(baseEnlazada), bytes(temporal) + "\t" + bytes(cen) + "\n");
  EXPECT_TRUE(CompletarReconstruccionPendiente(baseEnlazada, &error)) << error.toStdString();
  EXPECT_EQ(LeerBytes(cen), "OTRA VEZ");
  EXPECT_FALSE(QFile::exists(RutaDiarioReconstruccion(base_)));
}

// The same from a budget in a folder whose name holds a point (/home/j.perez/...).
TEST_F(Reconstruccion, PrecioDelPresupuestoEnCarpetaConPunto) {
  std::string a2 = Registro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, 2);
  FijarCampo(a2, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Vinculo), "R7");
  GrabarRegistro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, 2, a2);
  ASSERT_TRUE(QDir().mkpath(Datos() + QStringLiteral("j.perez/obras.2024")));
  const QString presupuesto = Datos() + QStringLiteral("j.perez/obras.2024/PRES");
  EscribirBytes(presupuesto + QStringLiteral(".ZLT"), "OBRA 1.8.4\r\n");
  std::string rec(255, ' ');
  rec.replace(0, 2, "R7");
  rec.replace(117, 5, "12.34");
  EscribirBytes(presupuesto + QStringLiteral(".REC"), rec);
  CabeceraAlmacen().PresupuestoAsociado = presupuesto;
  ASSERT_TRUE(Reconstruir(0).Correcta());
  EXPECT_EQ(Insumo(2, RegInsumo::PrecioBruto), "12.34");
  EXPECT_EQ(Insumo(2, RegInsumo::PrecioPresupuesto), "12.34");
}

}  // namespace
}  // namespace velmara::prueba
