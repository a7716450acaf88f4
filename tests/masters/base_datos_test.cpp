#include "masters/base_datos.h"

#include <QDir>
#include <csignal>
#include <sys/resource.h>

#include "kernel/cabecera.h"
#include "kernel/indices_almacen.h"
#include "kernel/transaccion.h"
#include "kernel/maestros_otro_almacen.h"
#include "platform/mensajes.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/documents/fotos.h"
#include "tests/kernel/procesos_hijos.h"
#include "tests/masters/anfitrion_prueba.h"

namespace velmara::prueba {
namespace {

std::string RegInsumoPrueba(const std::string& codigo, const std::string& descripcion, const std::string& unidad,
                   const std::string& grupo, const std::string& saldo, char marca) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
  std::string r = RegistroEnBlanco(RegInsumo::Largo);
  FijarCampo(r, d.Campo(RegInsumo::Codigo), codigo);
  FijarCampo(r, d.Campo(RegInsumo::Descripcion), descripcion);
  FijarCampo(r, d.Campo(RegInsumo::Unidad), unidad);
  FijarCampo(r, d.Campo(RegInsumo::Grupo), grupo);
  FijarCampo(r, d.Campo(RegInsumo::Saldo), saldo);
  FijarCampo(r, d.Campo(RegInsumo::PrecioBruto), "1500");
  FijarByte(r, RegInsumo::PosMarcaEnUso, 'M');
  FijarByte(r, RegInsumo::PosMarca, marca);
  return r;
}

// For its scope no file of this process may grow past the size (as a full disk).
class LimiteTamanoArchivos {
 public:
  explicit LimiteTamanoArchivos(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &antes_);
    senal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit r = antes_;
    r.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &r);
  }
  ~LimiteTamanoArchivos() {
    setrlimit(RLIMIT_FSIZE, &antes_);
    signal(SIGXFSZ, senal_);
  }

 private:
  rlimit antes_{};
  void (*senal_)(int) = nullptr;
};

std::string SinMarca(std::string r) {
  r.back() = ' ';
  return r;
}

class BaseDatos : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    ReiniciarControlTransaccion();
    Config().BaseDatos = Datos() + QStringLiteral("BDATOS");
  }
  void TearDown() override {
    ReiniciarControlTransaccion();
    AlmacenPrueba::TearDown();
  }
  QString Isu() const { return RutasAlmacen().RutaInsumos; }
  QString BdIsu() const { return Datos() + QStringLiteral("BDATOS.ISU"); }
  static std::string Todo(const std::vector<std::string>& regs) {
    std::string t;
    for (const std::string& r : regs) t += r;
    return t;
  }
  static int Preguntas() {
    int n = 0;
    for (const MensajeMostrado& m : GuionUsuario::Mostrados()) n += m.estilo & Msg::SiNo ? 1 : 0;
    return n;
  }
};

// Three marked insumos new to a database that does not exist yet: the toolbar's command
// creates it, appends them in file order as exact copies (mark included), unmarks them
// in the store and reports 3; the unmarked record stays as it was.
TEST_F(BaseDatos, EnviarInsumosNuevosLosAnexaEnOrdenYLosDesmarca) {
  const std::string a = RegInsumoPrueba("A1", "CEMENTO", "BTO", "MAT", "12", 'M');
  const std::string b = RegInsumoPrueba("A2", "ARENA", "M3", "MAT", "3", 'M');
  const std::string c = RegInsumoPrueba("A3", "OFICIAL", "HORA", "M.O", "", ' ');
  const std::string d = RegInsumoPrueba("000000004", "GRUA", "DIA", "EQU", "1", 'M');
  ASSERT_TRUE(EscribirBytes(Isu(), Todo({a, b, c, d})));
  AnfitrionPrueba host(Isu(), TipoRegistro::Insumo);
  GuionUsuario::Responder(RespSi, QStringLiteral("los Insumos marcados?"));

  ComandoEnviarBaseDatos(MaestroBaseDatos::Insumos, host);

  EXPECT_EQ(LeerBytes(BdIsu()), Todo({a, b, d}));
  EXPECT_EQ(LeerBytes(BdIsu()).back(), 'M');
  EXPECT_EQ(LeerBytes(Isu()), Todo({SinMarca(a), SinMarca(b), c, SinMarca(d)}));
  const auto& m = GuionUsuario::Mostrados();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].texto, QStringLiteral("En realidad desea Copiar/Actualizar en la Base de Datos los Insumos marcados?"));
  EXPECT_EQ(m[0].titulo, QStringLiteral("Enviar a la BD"));
  EXPECT_EQ(m[1].texto, QStringLiteral("Se ha enviado 3 Insumos a la Base de Datos"));
  EXPECT_TRUE(host.ultimaGrabacionConMensajes);
  EXPECT_EQ(host.cierres, 1);
  EXPECT_EQ(host.aperturas, 1);
  EXPECT_TRUE(host.Abierto());
}

// The same identity (description, unit, group) overwrites the database's record without
// a question, whatever else differs; another identity asks, and No leaves both files and
// the record's mark as they were while the other records go on.
TEST_F(BaseDatos, MismaIdentidadSobrescribeYConflictoConNoNoCambiaNada) {
  const std::string viejo = RegInsumoPrueba("A1", "CEMENTO", "BTO", "MAT", "99", ' ');
  const std::string otro = RegInsumoPrueba("A2", "ARENA FINA", "M3", "MAT", "5", 'M');
  ASSERT_TRUE(EscribirBytes(BdIsu(), Todo({viejo, otro})));
  const std::string a = RegInsumoPrueba("A1", "CEMENTO", "BTO", "MAT", "12", 'M');
  const std::string b = RegInsumoPrueba("A2", "ARENA", "M3", "MAT", "3", 'M');
  ASSERT_TRUE(EscribirBytes(Isu(), Todo({a, b})));
  AnfitrionPrueba host(Isu(), TipoRegistro::Insumo);
  GuionUsuario::Responder(RespSi, QStringLiteral("los Insumos marcados?"));
  GuionUsuario::Responder(RespNo, QStringLiteral("[A2][ARENA][M3][$3][MAT]"));

  EXPECT_EQ(EnviarInsumosBaseDatos(host), 1);

  EXPECT_EQ(LeerBytes(BdIsu()), Todo({a, otro}));
  EXPECT_EQ(LeerBytes(Isu()), Todo({SinMarca(a), b}));
  EXPECT_EQ(Preguntas(), 2);
  const MensajeMostrado& q = GuionUsuario::Mostrados().back();
  EXPECT_EQ(q.titulo, QStringLiteral("Actualizar Insumo"));
  EXPECT_EQ(q.estilo, Msg::SiNo | Msg::Pregunta);
  EXPECT_EQ(q.texto, QStringLiteral("Se pretende enviar a la Base de Datos\n"
                                    "el siguiente Insumo: \n\n"
                                    "[A2][ARENA][M3][$3][MAT]\n\n"
                                    "El cual entra en conflicto con el siguiente\n"
                                    "Insumo de la la Base de Datos: \n\n"
                                    "[A2][ARENA FINA][M3][$5][MAT]\n\n"
                                    "- Haga click en SI para confirmar el envío.\n"
                                    "- Haga click en NO para obviarlo. \n\n"
                                    "  (puede cambiar el código que tiene\n"
                                    "  el Insumo para luego enviarlo).\n\n"));

  // Yes overwrites the database's record.
  GuionUsuario::Limpiar();
  GuionUsuario::Responder(RespSi, QStringLiteral("los Insumos marcados?"));
  GuionUsuario::Responder(RespSi, QStringLiteral("[A2][ARENA][M3][$3][MAT]"));
  EXPECT_EQ(EnviarInsumosBaseDatos(host), 1);
  EXPECT_EQ(LeerBytes(BdIsu()), Todo({a, b}));
  EXPECT_EQ(LeerBytes(Isu()), Todo({SinMarca(a), SinMarca(b)}));
}

// Nothing marked, or No to the first question: nothing written, 0, and the editor has its
// file back.
TEST_F(BaseDatos, SinMarcadosONoNoEscribeNada) {
  const std::string a = RegInsumoPrueba("A1", "CEMENTO", "BTO", "MAT", "12", ' ');
  ASSERT_TRUE(EscribirBytes(Isu(), a));
  AnfitrionPrueba host(Isu(), TipoRegistro::Insumo);
  EXPECT_EQ(EnviarInsumosBaseDatos(host), 0);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No hay Insumos marcados para enviar a la Base de Datos"));
  EXPECT_TRUE(host.Abierto());

  ASSERT_TRUE(EscribirBytes(Isu(), RegInsumoPrueba("A1", "CEMENTO", "BTO", "MAT", "12", 'M')));
  GuionUsuario::Responder(RespNo, QStringLiteral("los Insumos marcados?"));
  EXPECT_EQ(EnviarInsumosBaseDatos(host), 0);
  EXPECT_FALSE(QFile::exists(BdIsu()));
  EXPECT_EQ(LeerBytes(Isu()), RegInsumoPrueba("A1", "CEMENTO", "BTO", "MAT", "12", 'M'));

  // Without a database the toolbar's command stops before saving anything.
  Config().BaseDatos.clear();
  ComandoEnviarBaseDatos(MaestroBaseDatos::Insumos, host);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No se ha indicado la Base de Datos"));
  EXPECT_EQ(host.grabaciones, 0);
}

// A database that cannot be reached stops the send with a message; no mark is cleared.
// One that becomes unwritable half-way keeps the records written before unmarked only.
TEST_F(BaseDatos, BaseDatosInalcanzableNoDesmarcaLoQueNoSeEscribio) {
  const std::string a = RegInsumoPrueba("A1", "CEMENTO", "BTO", "MAT", "12", 'M');
  const std::string b = RegInsumoPrueba("A2", "ARENA", "M3", "MAT", "3", 'M');
  ASSERT_TRUE(EscribirBytes(Isu(), Todo({a, b})));
  AnfitrionPrueba host(Isu(), TipoRegistro::Insumo);
  Config().BaseDatos = Datos() + QStringLiteral("NO EXISTE/BDATOS");
  GuionUsuario::Responder(RespSi, QStringLiteral("los Insumos marcados?"));
  EXPECT_EQ(EnviarInsumosBaseDatos(host), 0);
  EXPECT_TRUE(GuionUsuario::UltimoTexto().startsWith(QStringLiteral("No fue posible abrir la Base de Datos:")));
  EXPECT_EQ(LeerBytes(Isu()), Todo({a, b}));
  EXPECT_TRUE(host.Abierto());

  // A database that cannot grow past its second record: A1 is appended, A2 is refused by
  // the system; only A1 loses its mark.
  Config().BaseDatos = Datos() + QStringLiteral("BDATOS");
  const std::string previo = RegInsumoPrueba("Z9", "CAL", "BTO", "MAT", "", ' ');
  ASSERT_TRUE(EscribirBytes(BdIsu(), previo));
  GuionUsuario::Limpiar();
  GuionUsuario::Responder(RespSi, QStringLiteral("los Insumos marcados?"));
  int enviados = 0;
  {
    LimiteTamanoArchivos limite(2 * RegInsumo::Largo);
    enviados = EnviarInsumosBaseDatos(host);
  }
  EXPECT_EQ(enviados, 1);
  EXPECT_TRUE(GuionUsuario::UltimoTexto().startsWith(QStringLiteral("No fue posible grabar en la Base de Datos:")));
  EXPECT_EQ(LeerBytes(BdIsu()).substr(0, 2 * RegInsumo::Largo), Todo({previo, a}));
  EXPECT_EQ(LeerBytes(Isu()), Todo({SinMarca(a), b}));
}

// When the marks cannot be cleared (each write of that save failed in turn), every
// record keeps its mark, the send reports 0 and says which file failed.
TEST_F(BaseDatos, MarcasQueNoSePuedenQuitarQuedanTodas) {
  const std::string a = RegInsumoPrueba("A1", "CEMENTO", "BTO", "MAT", "12", 'M');
  const std::string b = RegInsumoPrueba("A2", "ARENA", "M3", "MAT", "3", 'M');
  for (int paso : {1, 2}) {
    SCOPED_TRACE(paso);
    ASSERT_TRUE(EscribirBytes(Isu(), Todo({a, b})));
    QFile::remove(BdIsu());
    GuionUsuario::Limpiar();
    ReiniciarControlTransaccion();
    ControlPruebasTransaccion().FallarEnEscritura = paso;
    AnfitrionPrueba host(Isu(), TipoRegistro::Insumo);
    GuionUsuario::Responder(RespSi, QStringLiteral("los Insumos marcados?"));
    EXPECT_EQ(EnviarInsumosBaseDatos(host), 0);
    EXPECT_EQ(LeerBytes(Isu()), Todo({a, b}));
    EXPECT_TRUE(GuionUsuario::UltimoTexto().startsWith(QStringLiteral("No fue posible grabar el archivo:")));
    EXPECT_TRUE(host.Abierto());
  }
}

// Two stores on two real processes send their marked insumos to one database at the same
// moment, round after round: every record each one reports sent and unmarks is in the
// database, once, as sent; none is lost to the other's append.
TEST_F(BaseDatos, DosAlmacenesQueEnvianALaVezNoPierdenRegistros) {
  constexpr int kRegistros = 150;
  const QStringList almacenes = {Datos() + QStringLiteral("UNO"), Datos() + QStringLiteral("DOS")};
  std::vector<std::map<QString, QString>> entornos;
  for (const QString& a : almacenes)
    entornos.push_back({{QStringLiteral("VELMARA_PRUEBA_ALMACEN"), a}, {QStringLiteral("VELMARA_PRUEBA_BD"), Config().BaseDatos}});
  ProcesosHijos hijos;
  ASSERT_TRUE(hijos.Iniciar(QStringLiteral("EnvioEntreProcesos.DISABLED_Enviar"), entornos));
  std::map<std::string, std::string> esperados;
  for (int ronda = 1; ronda <= 3; ++ronda) {
    for (int k = 0; k < almacenes.size(); ++k) {
      std::string isu;
      for (int i = 1; i <= kRegistros; ++i) {
        const std::string codigo = std::string(1, char('A' + k)) + std::to_string(ronda * 1000 + i);
        const std::string r = RegInsumoPrueba(codigo, "INSUMO " + codigo, "UND", "MAT", "1", 'M');
        esperados[codigo] = r;
        isu += r;
      }
      ASSERT_TRUE(EscribirBytes(almacenes[k] + QStringLiteral(".ISU"), isu));
    }
    ASSERT_EQ(hijos.Ordenar("ENVIAR"), std::vector<std::string>(2, std::to_string(kRegistros))) << "ronda " << ronda;
  }
  EXPECT_TRUE(hijos.Terminar());
  const std::string bd = LeerBytes(BdIsu());
  ASSERT_EQ(bd.size() % RegInsumo::Largo, 0u);
  std::map<std::string, std::string> enBase;
  for (size_t p = 0; p < bd.size(); p += RegInsumo::Largo) {
    const std::string r = bd.substr(p, RegInsumo::Largo);
    const std::string codigo(RecortarEspacios(LeerCampo(r, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Codigo))));
    EXPECT_TRUE(enBase.emplace(codigo, r).second) << codigo << " twice";
  }
  int perdidos = 0;
  for (const auto& [codigo, r] : esperados) perdidos += enBase.count(codigo) && enBase[codigo] == r ? 0 : 1;
  EXPECT_EQ(perdidos, 0) << "of " << esperados.size();
  EXPECT_EQ(enBase.size(), esperados.size());
  for (const QString& a : almacenes) {
    const std::string isu = LeerBytes(a + QStringLiteral(".ISU"));
    for (size_t p = RegInsumo::Largo - 1; p < isu.size(); p += RegInsumo::Largo) ASSERT_EQ(isu[p], ' ');
  }
  EXPECT_FALSE(QFile::exists(BdIsu() + QStringLiteral(".~LK")));
}

// Run only by the test above, in a separate process: one store that sends all its
// marked insumos on each "ENVIAR" and answers how many it reported sent.
TEST(EnvioEntreProcesos, DISABLED_Enviar) {
  const QString base = qEnvironmentVariable("VELMARA_PRUEBA_ALMACEN");
  ASSERT_FALSE(base.isEmpty());
  AsignarRutasAlmacen(base);
  Almacen().AlmacenActual = base;
  Config().BaseDatos = qEnvironmentVariable("VELMARA_PRUEBA_BD");
  for (std::string orden = ProcesosHijos::LeerOrden(); orden != "FIN"; orden = ProcesosHijos::LeerOrden()) {
    if (orden != "ENVIAR") continue;
    AnfitrionPrueba host(RutasAlmacen().RutaInsumos, TipoRegistro::Insumo);
    GuionUsuario::Responder(RespSi, QStringLiteral("los Insumos marcados?"));
    ProcesosHijos::Responder(std::to_string(EnviarInsumosBaseDatos(host)));
  }
}

// A supplier whose name and identification match overwrites the database's record even
// when its address differs; the quotation's conflict box writes its supplier "[$" in the
// store's block only.
TEST_F(BaseDatos, OtrosMiembrosUsanSusCamposYTextos) {
  const DisenoRegistro& dp = Diseno(TipoRegistro::Proveedor);
  auto proveedor = [&](const char* direccion, char marca) {
    std::string r = RegistroEnBlanco(RegProveedor::Largo);
    FijarCampo(r, dp.Campo(RegProveedor::Codigo), "P1");
    FijarCampo(r, dp.Campo(RegProveedor::Empresa), "ACME");
    FijarCampo(r, dp.Campo(RegProveedor::Direccion), direccion);
    FijarCampo(r, dp.Campo(RegProveedor::Identificacion), "900123");
    FijarByte(r, RegProveedor::PosMarca, marca);
    return r;
  };
  ASSERT_TRUE(EscribirBytes(Datos() + QStringLiteral("BDATOS.PRO"), proveedor("CALLE 1", ' ')));
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaProveedores, proveedor("CALLE 2", 'M')));
  AnfitrionPrueba prov(RutasAlmacen().RutaProveedores, TipoRegistro::Proveedor);
  GuionUsuario::Responder(RespSi, QStringLiteral("los Proveedores marcados?"));
  EXPECT_EQ(EnviarProveedoresBaseDatos(prov), 1);
  EXPECT_EQ(LeerBytes(Datos() + QStringLiteral("BDATOS.PRO")), proveedor("CALLE 2", 'M'));

  const DisenoRegistro& dc = Diseno(TipoRegistro::Cotizacion);
  auto cotizacion = [&](const char* insumo, char marca) {
    std::string r = RegistroEnBlanco(RegCotizacion::Largo);
    FijarCampo(r, dc.Campo(RegCotizacion::Codigo), "Q1");
    FijarCampo(r, dc.Campo(RegCotizacion::Insumo), insumo);
    FijarCampo(r, dc.Campo(RegCotizacion::Unidad), "UND");
    FijarCampo(r, dc.Campo(RegCotizacion::Proveedor), "ACME");
    FijarByte(r, RegCotizacion::PosMarca, marca);
    return r;
  };
  ASSERT_TRUE(EscribirBytes(Datos() + QStringLiteral("BDATOS.COT"), cotizacion("TUBO", ' ')));
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCotizaciones, cotizacion("CODO", 'M')));
  AnfitrionPrueba cot(RutasAlmacen().RutaCotizaciones, TipoRegistro::Cotizacion);
  GuionUsuario::Responder(RespSi, QStringLiteral("las Cotizaciones marcados?"));
  GuionUsuario::Responder(RespNo, QStringLiteral("[Q1][CODO][UND][$ACME]"));
  EXPECT_EQ(EnviarCotizacionesBaseDatos(cot), 0);
  EXPECT_TRUE(GuionUsuario::UltimoTexto().contains(QStringLiteral("\n\n[Q1][TUBO][UND][ACME]\n\n")));
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Actualizar Cotización "));
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaCotizaciones), cotizacion("CODO", 'M'));
}

// --- Bringing ----------------------------------------------------------------------

class Traer : public BaseDatos {
 protected:
  void SetUp() override {
    BaseDatos::SetUp();
    ASSERT_TRUE(EscribirBytes(Isu(), Todo({RegInsumoPrueba("000000010", "CEMENTO", "BTO", "MAT", "12", ' '),
                                           RegInsumoPrueba("000000042", "ARENA", "M3", "MAT", "3", ' ')})));
    ASSERT_TRUE(EscribirBytes(BdIsu(), Todo({RegInsumoPrueba("B7", "TUBO PVC", "ML", "MAT", "40", 'M'),
                                             RegInsumoPrueba("000000010", "CEMENTO", "BTO", "MAT", "7", ' '),
                                             RegInsumoPrueba("000000042", "GRAVA", "M3", "MAT", "", ' ')})));
    IndiceCargar(false, Isu(), RegInsumo::Largo, 1, 9, &IndicesAlmacen().IndiceInsumos);
  }
  // What the kernel appends for an insumo: fields 1 to 5 of the source, the rest blank.
  static std::string Copia(const std::string& origen, const std::string& codigo) {
    std::string r = RegistroEnBlanco(RegInsumo::Largo);
    r.replace(0, 117, origen, 0, 117);
    FijarCampo(r, {1, 9}, codigo);
    return r;
  }
};

// A code the store does not use comes in under that code, with no question; a store in
// the creation view shows the new record in the card view; the store's index learns it;
// the reminder to link it comes only when a budget is usable.
TEST_F(Traer, CodigoLibreSeTraeSinPreguntar) {
  const std::string antes = LeerBytes(Isu());
  CabeceraAlmacen().PresupuestoAsociado = Datos() + QStringLiteral("PPTO");
  for (bool conPresupuesto : {false, true}) {
    SCOPED_TRACE(conPresupuesto);
    // The reminder follows the one gate: a linked budget of the version the link reads.
    if (conPresupuesto) {
      ASSERT_TRUE(EscribirBytes(Datos() + QStringLiteral("PPTO.ZLT"), "OBRA 1.8.4\r\n"));
    }
    ASSERT_TRUE(EscribirBytes(Isu(), antes));
    GuionUsuario::Limpiar();
    AnfitrionPrueba host(Isu(), TipoRegistro::Insumo);
    host.vista = Vista::Creacion;
    EXPECT_EQ(TraerInsumoBaseDatos(host, "B7", BdIsu()), "B7");
    EXPECT_EQ(LeerBytes(Isu()), antes + Copia(RegInsumoPrueba("B7", "TUBO PVC", "ML", "MAT", "40", 'M'), "B7"));
    EXPECT_EQ(host.vista, Vista::Ficha);
    EXPECT_EQ(host.actual, 3);
    EXPECT_EQ(host.irAlUltimo, 1);
    EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceInsumos, "B7"), 3);
    EXPECT_TRUE(host.Abierto());
    EXPECT_EQ(host.registros, 3);
    EXPECT_EQ(GuionUsuario::SeMostro(QStringLiteral(
                  "Recuerde vincular el nuevo Insumo con un Recurso Básico del Presupuesto")),
              conPresupuesto);
  }
}

// The store's record with the same code and identity: "ya existe", nothing written. With
// another identity: the question; No changes nothing, Yes brings it under the next free
// code.
TEST_F(Traer, CodigoOcupadoExisteOPreguntaYUsaElSiguienteCodigo) {
  const std::string antes = LeerBytes(Isu());
  AnfitrionPrueba host(Isu(), TipoRegistro::Insumo);
  EXPECT_EQ(TraerInsumoBaseDatos(host, "000000010", BdIsu()), "");
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("El insumo ya existe en este\n"
                                                        "almacén, con el código [000000010]\n\n"));
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Ya existe el Insumo "));
  EXPECT_EQ(LeerBytes(Isu()), antes);

  const QString pregunta = QStringLiteral("El siguiente insumo de este\n"
                                          "almacén, tiene un código igual al\n"
                                          "del insumo que intenta traer: \n\n"
                                          "[ARENA][M3][MAT]\n\n"
                                          "Desea traer el insumo de todos modos y que\n"
                                          "el sistema le asigne un código diferente?\n\n");
  GuionUsuario::Responder(RespNo, QStringLiteral("[ARENA][M3][MAT]"));
  EXPECT_EQ(TraerInsumoBaseDatos(host, "000000042", BdIsu()), "");
  EXPECT_EQ(GuionUsuario::UltimoTexto(), pregunta);
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Conflicto de Insumos"));
  EXPECT_EQ(LeerBytes(Isu()), antes);
  EXPECT_EQ(host.irAlUltimo, 0);

  GuionUsuario::Responder(RespSi, QStringLiteral("[ARENA][M3][MAT]"));
  EXPECT_EQ(TraerInsumoBaseDatos(host, "000000042", BdIsu()), "000000043");
  EXPECT_EQ(LeerBytes(Isu()), antes + Copia(RegInsumoPrueba("000000042", "GRAVA", "M3", "MAT", "", ' '), "000000043"));
  EXPECT_EQ(IndiceBuscarCodigo(host.indice, "000000043"), 3);
  EXPECT_EQ(host.actual, 3);
}

// A database file that is missing, or no longer holds the picked code: told, nothing
// brought. Codes are not upper-cased: "b7" is not "B7".
TEST_F(Traer, ArchivoFaltanteOCodigoAusenteNoTraeNada) {
  const std::string antes = LeerBytes(Isu());
  AnfitrionPrueba host(Isu(), TipoRegistro::Insumo);
  const QString falta = Datos() + QStringLiteral("OTRA.ISU");
  EXPECT_EQ(TraerInsumoBaseDatos(host, "B7", falta), "");
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Sucedió un error al tratar de acceder al archivo ") + falta);
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Error al Traer"));
  EXPECT_EQ(TraerInsumoBaseDatos(host, "b7", BdIsu()), "");
  EXPECT_EQ(GuionUsuario::UltimoTexto(),
            QStringLiteral("El código [b7] ya no se encuentra en el archivo ") + BdIsu());
  EXPECT_EQ(LeerBytes(Isu()), antes);
  EXPECT_EQ(host.cierres, 0);
}

// The entry accounts' bring and the centres' conflict box with their own texts; the
// centre's unit value is the money value.
TEST_F(Traer, CuentasDeEntradaYCentrosConSusTextos) {
  const DisenoRegistro& de = Diseno(TipoRegistro::CuentaEntrada);
  auto cuenta = [&](const char* codigo, const char* descripcion) {
    std::string r = RegistroEnBlanco(RegCuentaEntrada::Largo);
    FijarCampo(r, de.Campo(RegCuentaEntrada::Codigo), codigo);
    FijarCampo(r, de.Campo(RegCuentaEntrada::Descripcion), descripcion);
    return r;
  };
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCuentasEntrada, cuenta("E1", "BANCOS")));
  ASSERT_TRUE(EscribirBytes(Datos() + QStringLiteral("BDATOS.CE"), cuenta("E1", "CAJA") + cuenta("E2", "BANCOS")));
  AnfitrionPrueba ce(RutasAlmacen().RutaCuentasEntrada, TipoRegistro::CuentaEntrada);
  GuionUsuario::Responder(RespSi, QStringLiteral("[BANCOS]"));
  // Yes: CAJA is new to the store, so it comes under the next free code (E1 counts 0).
  EXPECT_EQ(TraerDeBD(ce, "E1", Datos() + QStringLiteral("BDATOS.CE")), "000000001");
  EXPECT_EQ(GuionUsuario::Mostrados().back().texto,
            QStringLiteral("La siguiente cuenta de entrada de este\nalmacén, tiene un código igual al\n"
                           "de la cuenta que intenta traer: \n\n[BANCOS]\n\n"
                           "Desea traer la cuenta de todos modos y que\nel sistema le asigne un código diferente?\n\n"));
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Conflicto de Cuentas"));
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceCuentasEntrada, "000000001"), 2);

  const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);
  auto centro = [&](const char* descripcion) {
    std::string r = RegistroEnBlanco(RegCentro::Largo);
    FijarCampo(r, dc.Campo(RegCentro::Codigo), "C1");
    FijarCampo(r, dc.Campo(RegCentro::Descripcion), descripcion);
    FijarCampo(r, dc.Campo(RegCentro::Unidad), "M2");
    FijarCampo(r, dc.Campo(RegCentro::Clasificacion), "OBRA");
    FijarCampo(r, dc.Campo(RegCentro::ValorUnitario), "1200");
    return r;
  };
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCentros, centro("MUROS")));
  ASSERT_TRUE(EscribirBytes(Datos() + QStringLiteral("BDATOS.CEN"), centro("PISOS")));
  AnfitrionPrueba cen(RutasAlmacen().RutaCentros, TipoRegistro::Centro);
  GuionUsuario::Responder(RespNo, QStringLiteral("[MUROS][M2][OBRA][$1200]"));
  EXPECT_EQ(TraerCentroBaseDatos(cen, "C1", Datos() + QStringLiteral("BDATOS.CEN")), "");
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Conflicto de centros de costos"));
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaCentros), centro("MUROS"));
}

}  // namespace
}  // namespace velmara::prueba
