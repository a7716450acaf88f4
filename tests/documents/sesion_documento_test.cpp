// The document window's session, headless: a store in a temporary folder, the session
// driven as the user drives it (cells typed, answers scripted), the files compared.
#include "documents/sesion_documento.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

#include "contracts/reconstruccion_almacen.h"
#include "kernel/bitacora.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/disenos_presupuesto.h"
#include "kernel/estado_ventanas.h"
#include "kernel/fechas.h"
#include "kernel/numeros.h"
#include "kernel/ventanas_datos.h"
#include "platform/cp1252.h"
#include "kernel/indices_almacen.h"
#include "kernel/permisos.h"
#include "kernel/prefijos.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/transaccion.h"
#include "platform/mensajes.h"
#include "tests/apoyo/avisos_grabacion.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/documents/sesion_prueba.h"
#include "tests/documents/fotos.h"

namespace velmara::prueba {
namespace {

std::string Aprobado(std::string r) {
  FijarByte(r, InicioCamposDocumento(RegDocumento::Aprobado), 'X');
  return r;
}

// A line (insumo, quantity, unit value, fourth, fifth) typed into the card.
struct Tecleo {
  std::string insumo, cantidad, valor, cuarto, quinto;
};

std::string ConReferencia(std::string r) {
  FijarCampo(r, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Referencia), "REF");
  return r;
}

class SesionDocumentoPrueba : public SesionPrueba {
 protected:
  // Another store, with the employees' and insumos' files a transfer writes into, empty.
  QString OtroAlmacen() const {
    const QString otro = Raiz() + QStringLiteral("otro/OTRO");
    EXPECT_TRUE(QDir().mkpath(Raiz() + QStringLiteral("otro")));
    EXPECT_TRUE(EscribirBytes(otro + QStringLiteral(".CAO"), "VELMARA 1.83\r\n"));
    for (const char* ext : {".EMP", ".ISU"}) EXPECT_TRUE(EscribirBytes(otro + QLatin1String(ext), ""));
    return otro;
  }
  void SetUp() override {
    SesionPrueba::SetUp();
    const TablaRutasAlmacen& r = RutasAlmacen();
    std::string a1 = NuevoInsumo("A1", "MAT", "8", "80");
    FijarCampo(a1, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::PrecioBruto), "10");
    FijarCampo(a1, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::CantidadObra), "100");
    Agregar(r.RutaInsumos, RegInsumo::Largo, a1);
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A2", "MAT", "4", "40"));
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("Q1", "EQU", "1", "100"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
    Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
    Agregar(r.RutaEmpleados, RegEmpleado::Largo, NuevoEmpleado("E1"));
    Agregar(r.RutaSolicitudes, RegDocumento::Largo,
            Aprobado(NuevoDocumento("SOL000001", "20240101", {{"A1", "10", "", "", ""}, {"A2", "5", "", "", ""}}, "", "E1")));
    Agregar(r.RutaOrdenes, RegDocumento::Largo,
            NuevoDocumento("ODC000041", "20240102", {{"A1", "8", "3", "", ""}}, "SOL000001", "P1"));
    Agregar(r.RutaEntradas, RegDocumento::Largo,
            NuevoDocumento("EDA000001", "20240103", {{"A1", "5", "3", "", ""}}, "ODC000041", "P1"));
    Reconstruir();
    GuionUsuario::Limpiar();
  }

 public:
  // Typing into a cell of the current row and leaving it.
  void Escribir(int columna, const std::string& texto) {
    E().ColumnaActual = columna;
    E().GuardarCelda(texto, E().RegistroActual, columna);
    sesion_->ValidarCampo(columna, false, true);
  }
  void Lineas(const std::vector<Tecleo>& lineas) {
    for (size_t i = 0; i < lineas.size(); ++i) {
      const int k = int(i) + 1;
      const Tecleo& t = lineas[i];
      for (int f = 2; f <= 5; ++f) {
        const std::string& v = f == 2 ? t.cantidad : f == 3 ? t.valor : f == 4 ? t.cuarto : t.quinto;
        if (!v.empty()) E().GuardarCelda(v, 1, ColumnaRenglon(k, f));
      }
      Escribir(ColumnaRenglon(k, 1), t.insumo);
    }
  }
  static std::string CampoDoc(const std::string& r, int k) { return Campo(r, TipoRegistro::Documento, k); }
  static std::string CampoLinea(const std::string& r, int k, int f) {
    return std::string(RecortarEspacios(LeerCampo(r, CampoRenglonDocumento(k, f))));
  }
  // The store's files but its log (closing a window logs its exit).
  Foto Tomar() const {
    Foto f = TomarFoto(Datos());
    f.erase(QStringLiteral("OBRA.LOG"));
    return f;
  }
  // A usable linked budget: A1 is its resource R1 at the price 5; centre C1 is item IT1,
  // which holds `enItem1` of R1; C2 is item IT2, which holds none while IT3 does.
  void VincularPresupuesto(const char* enItem1) {
    const QString ppto = Raiz() + QStringLiteral("ppto/PPTO");
    QDir().mkpath(Raiz() + QStringLiteral("ppto"));
    ASSERT_TRUE(EscribirBytes(ppto + QStringLiteral(".ZLT"), "OBRA 1.8.4\r\n"));
    std::string recurso(255, ' ');
    FijarCampo(recurso, {1, 9}, "R1");
    FijarCampo(recurso, {118, 12}, "5");
    ASSERT_TRUE(EscribirBytes(ppto + QStringLiteral(".REC"), recurso));
    CabeceraAlmacen().PresupuestoAsociado = ppto;
    RutasPresupuesto().RutaRecursosPresupuesto = ppto + QStringLiteral(".REC");
    std::string a1 = Registro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, 1);
    FijarCampo(a1, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Vinculo), "R1");
    ASSERT_TRUE(GrabarRegistro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, 1, a1));
    std::string c1 = Registro(RutasAlmacen().RutaCentros, RegCentro::Largo, 1);
    FijarCampo(c1, Diseno(TipoRegistro::Centro).Campo(RegCentro::Vinculo), "IT1");
    ASSERT_TRUE(GrabarRegistro(RutasAlmacen().RutaCentros, RegCentro::Largo, 1, c1));
    std::string c2 = NuevoCentro("C2");
    FijarCampo(c2, Diseno(TipoRegistro::Centro).Campo(RegCentro::Vinculo), "IT2");
    Agregar(RutasAlmacen().RutaCentros, RegCentro::Largo, c2);
    auto Linea = [](const char* r, const char* q, const char* item) {
      std::string l(180, ' ');
      FijarCampo(l, {1, 9}, r);
      FijarCampo(l, {118, 12}, q);
      FijarCampo(l, {165, 9}, item);
      return l;
    };
    ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCopiaRecursosItems, Linea("R1", enItem1, "IT1") + Linea("R1", "7", "IT3")));
    CargarIndicesAlmacen(false);
    IndiceCargar(false, RutasAlmacen().RutaCopiaRecursosItems, 180, 1, 9, &IndicesAlmacen().IndiceCopiaRecursosItems);
    ASSERT_TRUE(ValidarPresupuestoAsociado());
  }
  void Derechos(int area, std::initializer_list<int> derechos) {
    Permisos().NivelAcceso = -1;
    for (int d : derechos) Permisos().MatrizPermisos[size_t(area)][size_t(d)] = -1;
  }

  // A1 with a critical balance of 5 and one stored exit SDA000001 of the given quantity to
  // C1, the store rebuilt; and the warning that names A1 after such an exit is saved.
  void SalidaBajoSaldoCritico(const char* cantidad) {
    const TablaRutasAlmacen& r = RutasAlmacen();
    std::string a1 = Registro(r.RutaInsumos, RegInsumo::Largo, 1);
    FijarCampo(a1, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::SaldoCritico), "5");
    ASSERT_TRUE(GrabarRegistro(r.RutaInsumos, RegInsumo::Largo, 1, a1));
    Agregar(r.RutaSalidas, RegDocumento::Largo,
            ConReferencia(NuevoDocumento("SDA000001", "20240107", {{"A1", cantidad, "", "C1", ""}}, "", "E1")));
    Reconstruir();
  }
  QString AvisoSaldoCritico() {
    return QStringLiteral("Los siguientes Insumos presentan saldos inferiores al \n"
                          "saldo crítico después de imputar esta salida: \n\nINSUMO A1");
  }
};

// Each kind saved from the creation view: the number follows the prefix's highest, the
// record holds what was typed, the balances equal what a rebuild gives, and the same
// document opened again shows and keeps the same bytes.
TEST_F(SesionDocumentoPrueba, SeGrabaCadaTipoYLaReconstruccionDaLosMismosSaldos) {
  struct Caso {
    int tipo;
    const char* tercero;
    std::vector<Tecleo> lineas;
    const char* numero;
  };
  const Caso casos[] = {
      {DocSolicitudes, "E1", {{"A1", "5", "", "", ""}}, "SOL000002"},
      {DocOrdenes, "P1", {{"A1", "1", "", "", ""}, {"A2", "2", "7", "10%", "16%"}}, "ODC000042"},
      {DocIngresos, "E1", {{"A2", "2", "", "", ""}}, "ING000001"},
      {DocEntradas, "P1", {{"A1", "2", "3", "", ""}}, "EDA000002"},
      {DocSalidas, "E1", {{"A1", "3", "", "C1", ""}}, "SDA000001"},
      {DocTraslados, "E1", {{"A2", "1", "", "", ""}}, "TRA000001"},
  };
  const QString otro = OtroAlmacen();
  Config().IVAVigente = 19;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    // Incomes are changed by their transfer: the administrator may not save one.
    if (c.tipo == DocIngresos) Derechos(AreaIngresos, {DerechoCrear, DerechoModificar, DerechoVerPrecios, DerechoModificarPrecios,
                                                       DerechoModificarFecha, DerechoModificarCodigos, DerechoAprobar});
    SesionDocumento& s = Abrir(c.tipo, Vista::Creacion);
    ASSERT_EQ(E().CeldasEditor[0][0], c.numero);
    EXPECT_EQ(E().CeldasEditor[0][1], c.numero);
    EXPECT_EQ(E().CeldasEditor[0][3], FechaHoy());
    Escribir(RegDocumento::ProveedorEmpleado, c.tercero);
    if (c.tipo == DocTraslados) Escribir(RegDocumento::Frente, ACp1252(otro));
    Lineas(c.lineas);
    if (c.tipo == DocOrdenes) {
      // A line typed without price nor tax takes the insumo's price and the current tax.
      EXPECT_EQ(E().CeldasEditor[0][size_t(ColumnaRenglon(1, 3) - 1)], Insumo(1, RegInsumo::PrecioBruto));
      EXPECT_EQ(Insumo(1, RegInsumo::PrecioBruto), "3");  // the stored entry's price
      EXPECT_EQ(E().CeldasEditor[0][size_t(ColumnaRenglon(1, 5) - 1)], "19%");
    }
    GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
    ASSERT_TRUE(s.GrabarDocumento(true)) << GuionUsuario::UltimoTexto().toStdString();
    const int64_t n = ContarRegistros(RutaDocumentosTipo(c.tipo), RegDocumento::Largo);
    const std::string reg = Documento(c.tipo, n);
    EXPECT_EQ(CampoDoc(reg, 1), c.numero);
    EXPECT_EQ(CampoDoc(reg, 3), c.tercero);
    EXPECT_EQ(CampoLinea(reg, 1, 1), c.lineas[0].insumo);
    if (c.tipo == DocOrdenes) {
      // 3 + 14, less 1.4, plus 19% of 3 (0.57) and 16% of 12.6 (2.02)
      EXPECT_EQ(CampoDoc(reg, RegDocumento::Subtotal), "17");
      EXPECT_EQ(CampoDoc(reg, RegDocumento::Descuento), "1.4");
      EXPECT_EQ(CampoDoc(reg, RegDocumento::Impuesto), "2.59");
      EXPECT_EQ(CampoDoc(reg, RegDocumento::Total), "18.19");
    }
    if (c.tipo == DocTraslados) {
      EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(reg, RegDocumento::CampoAlmacenTraslado))), ACp1252(otro));
    }
    // Opened again in "1 x 1": the cells are the record's, and leaving saves nothing.
    const Foto antes = Tomar();
    Abrir(c.tipo, Vista::Ficha, int(n));
    EXPECT_EQ(E().CeldasEditor[0][0], c.numero);
    EXPECT_TRUE(sesion_->GrabarDocumento(true));
    E().GuardarCelda(c.tercero, 1, RegDocumento::ProveedorEmpleado);
    EXPECT_FALSE(E().CambiosPendientes);
    EXPECT_TRUE(sesion_->EditMovi_Unload(false));
    EXPECT_EQ(Diferencias(Tomar(), antes), "");
    ReiniciarPermisos();
  }
  // The balances the saves posted are those a rebuild finds.
  auto Saldos = [&] {
    std::vector<double> v;
    for (int64_t i = 1; i <= 3; ++i)
      for (int campo : {RegInsumo::Solicitudes, RegInsumo::Ordenes, RegInsumo::Entradas, RegInsumo::Salidas, RegInsumo::Saldo})
        v.push_back(ValorNumerico(Insumo(i, campo)));
    return v;
  };
  const std::vector<double> posteados = Saldos();
  EXPECT_DOUBLE_EQ(posteados[4], 8 + 5 + 2 - 3);  // A1: opening, the stored entry, the new entry, the exit
  sesion_.reset();
  ASSERT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
  EXPECT_EQ(Saldos(), posteados);
}


// Every refusal of the save, each with its exact text, leaves every file as it was and
// the cells as typed.
TEST_F(SesionDocumentoPrueba, RechazosDelGrabadoNoEscribenNada) {
  const QString otro = OtroAlmacen();
  ASSERT_TRUE(EscribirBytes(otro + QStringLiteral(".001"), "OTRO EQUIPO\r\n"));
  // An operator with every right of the area but the ones named.
  auto Operador = [](int area, std::initializer_list<int> lista) {
    return [area, sin = std::vector<int>(lista)] {
      Permisos().NivelAcceso = -1;
      for (int d = 1; d <= NumeroDerechos; ++d) Permisos().MatrizPermisos[size_t(area)][size_t(d)] = -1;
      for (int d : sin) Permisos().MatrizPermisos[size_t(area)][size_t(d)] = 0;
    };
  };
  struct Caso {
    const char* nombre;
    int tipo, vista, registro;
    std::function<void()> derechos;
    std::function<void(SesionDocumentoPrueba&)> teclear;
    const char* esperado;
  };
  const Caso casos[] = {
      {"sin modificar", DocSolicitudes, Vista::Ficha, 1, Operador(AreaSolicitudes, {DerechoModificar}),
       [](auto& t) { t.Escribir(2, "REF"); }, "Su nivel de acceso no le permite modificar este tipo de Documento"},
      {"sin crear", DocSolicitudes, Vista::Creacion, 1, Operador(AreaSolicitudes, {DerechoCrear}),
       [](auto& t) { t.Lineas({{"A2", "1", "", "", ""}}); }, "Su nivel de acceso no le permite crear este tipo de Documento"},
      {"sin requerimiento", DocOrdenes, Vista::Creacion, 1, Operador(AreaOrdenes, {DerechoCrearSinRequerimiento}),
       [](auto& t) { t.Lineas({{"A2", "1", "5", "", ""}}); }, "Debe indicar un Documento asociado"},
      {"ingreso del administrador", DocIngresos, Vista::Creacion, 1, [] {},
       [](auto& t) { t.Lineas({{"A2", "1", "", "", ""}}); },
       "Los ingresos no se pueden modificar. Debe modificar el Traslado original"},
      {"grupos mezclados", DocSalidas, Vista::Creacion, 1, [] {},
       [](auto& t) { t.Lineas({{"A1", "1", "", "C1", ""}, {"Q1", "1", "", "C1", ""}}); },
       "No se admiten Insumos de diferentes Grupos(MAT, M.O, EQU)"},
      {"insumo repetido", DocSolicitudes, Vista::Creacion, 1, [] {},
       [](auto& t) { t.Lineas({{"A2", "1", "", "", ""}, {"A2", "2", "", "", ""}}); },
       "No se admiten Insumos repetidos en el Documento.\n\nPuede usar el comando Varios - Consolidar Insumos"},
      {"número repetido", DocSolicitudes, Vista::Creacion, 1, [] {},
       [](auto& t) {
         t.Lineas({{"A2", "1", "", "", ""}});
         t.Escribir(1, "sol000001");
       },
       "El código del Documento sol000001 ya existe."},
      {"dato requerido", DocSolicitudes, Vista::Creacion, 1, [] {},
       [](auto& t) {
         t.Lineas({{"A2", "1", "", "", ""}});
         t.Escribir(2, "");
       },
       "El Dato [Referencia] no se ha\ndigitado y es obligatorio.\n"},
      {"aprobado", DocSolicitudes, Vista::Ficha, 1, Operador(AreaSolicitudes, {DerechoModificarAprobados}),
       [](auto& t) {
         t.Escribir(2, "REF");
         t.Escribir(4, "20240105");
       },
       "Ha realizado modificaciones a documentos aprobados, no se pueden grabar los cambios"},
      {"saldo", DocSalidas, Vista::Creacion, 1, [] {},
       [](auto& t) { t.Lineas({{"A1", "7", "", "C1", ""}, {"A1", "7", "", "C1", ""}}); },
       "La cantidad digitada del insumo [A1] INSUMO A1\n supera saldo disponible que es de 13 [UND]\n"},
      {"insumo inexistente", DocSolicitudes, Vista::Creacion, 1, Operador(AreaSolicitudes, {}),
       [](auto& t) { t.Lineas({{"ZZ", "1", "", "", ""}}); }, "El insumo [ZZ] no existe."},
      {"sin centro", DocSalidas, Vista::Creacion, 1, [] {}, [](auto& t) { t.Lineas({{"A1", "1", "", "", ""}}); },
       "Debe indicar un Centro de Costos para el insumo [A1].\n\n"},
      {"traslado al mismo almacén", DocTraslados, Vista::Creacion, 1, [] {},
       [](auto& t) {
         t.Escribir(RegDocumento::Frente, ACp1252(Almacen().AlmacenActual));
         t.Lineas({{"A2", "1", "", "", ""}});
       },
       "No puede hacer un Traslado al Almacén en uso"},
      {"destino ocupado", DocTraslados, Vista::Creacion, 1, [] {},
       [otro](auto& t) {
         t.Escribir(RegDocumento::Frente, ACp1252(otro));
         t.Lineas({{"A2", "1", "", "", ""}});
       },
       "En el almacén destino está abierto el proceso de\nInsumos o el de Ingresos"},
      {"presupuesto", DocSolicitudes, Vista::Creacion, 1, Operador(AreaSolicitudes, {DerechoSobrepasarPresupuesto}),
       [](auto& t) { t.Lineas({{"A1", "95", "", "", ""}}); },
       "La cantidad Solicitada del insumo [A1] INSUMO A1 hace que se sobrepase el presupuesto de 100 [UND]\n\n"
       "Su nivel de acceso no le permite grabar este documento"},
      {"requerimiento", DocEntradas, Vista::Creacion, 1, Operador(AreaEntradas, {DerechoSobrepasarRequerimiento}),
       [](auto& t) {
         t.sesion_->DocAsociadoActual = "ODC000041";
         t.sesion_->RenglonesAsociado = LeerDocumentoAsociado(RutasAlmacen().RutaOrdenes, 1, false).Renglones;
         t.Escribir(3, "P1");
         t.Lineas({{"A1", "4", "3", "", ""}});
       },
       "La cantidad digitada del insumo [A1] INSUMO A1 supera la Orden de Compra asociada [ODC000041] \n\n"
       "Su nivel de acceso no le permite grabar este documento"},
      {"proveedor en blanco", DocOrdenes, Vista::Creacion, 1, [] {},
       [](auto& t) { t.Lineas({{"A1", "1", "3", "", ""}}); }, "El Proveedor [] no existe"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ReiniciarPermisos();
    c.derechos();
    SesionDocumento& s = Abrir(c.tipo, c.vista, c.registro);
    if (c.tipo != DocOrdenes && c.tipo != DocEntradas) Escribir(3, "E1");
    c.teclear(*this);
    const std::vector<std::string> tecleado = E().CeldasEditor[0];
    const Foto antes = Tomar();
    GuionUsuario::Limpiar();
    EXPECT_FALSE(s.GrabarDocumento(true));
    EXPECT_TRUE(GuionUsuario::SeMostro(QString::fromUtf8(c.esperado))) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_EQ(Diferencias(Tomar(), antes), "");
    // (A missing insumo's check empties its quantity, as it does while typing.)
    if (std::string(c.nombre) != "insumo inexistente") {
      EXPECT_EQ(E().CeldasEditor[0], tecleado);
    }
    EXPECT_TRUE(E().CambiosPendientes);
    // Silent saves refuse without a word.
    GuionUsuario::Limpiar();
    EXPECT_FALSE(s.GrabarDocumento(false));
    if (std::string(c.nombre) != "aprobado" && std::string(c.nombre) != "destino ocupado") {
      EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
    }
    E().CambiosPendientes = false;
  }
}

// A page save that renumbers a purchase order carries the new number to the entries
// based on it; a failure at any of its writes leaves every file as it was and the cells
// as typed, and the save goes through once the disk takes it.
TEST_F(SesionDocumentoPrueba, CambioDeNumeroEnUnaTransaccionFallandoCadaEscritura) {
  SesionDocumento& s = Abrir(DocOrdenes, Vista::Ficha, 1);
  Escribir(2, "R1");
  Escribir(1, "ODC000050");
  const int paso = FallarCadaEscritura(
      {.foto = [this] { return Tomar(); }, .tope = 60},
      [&] {
        GuionUsuario::Responder(RespSi, QStringLiteral("Ha modificado códigos de Documentos"));
        return s.GrabarDocumento(true);
      },
      [this](int) {
        EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No queda espacio en el disco.")));
        EXPECT_EQ(prueba::AvisosFalloGrabacion(QStringLiteral("Documentos")), 1);
        EXPECT_EQ(E().CeldasEditor[0][0], "ODC000050");
      });
  EXPECT_GE(paso, 4);  // the journal, the order, the entry that names it, the log
  EXPECT_EQ(CampoDoc(Documento(DocOrdenes, 1), 1), "ODC000050");
  EXPECT_EQ(CampoDoc(Documento(DocEntradas, 1), RegDocumento::DocAsociado), "ODC000050");
  // "No" to the question puts the old number back on screen and writes nothing.
  Escribir(1, "ODC000060");
  const Foto despues = Tomar();
  GuionUsuario::Responder(RespNo, QStringLiteral("Ha modificado códigos de Documentos"));
  EXPECT_FALSE(s.GrabarDocumento(true));
  EXPECT_EQ(E().CeldasEditor[0][0], "ODC000050");
  EXPECT_EQ(Diferencias(Tomar(), despues), "");
}


// Duplicating a document: the copy follows it with the next number, without its links
// and status, logged and posted in the same transaction (the rebuild finds the same
// balances); a failure at any write leaves every file as it was.
TEST_F(SesionDocumentoPrueba, DuplicarConNumeroNuevoSinVinculosYPosteado) {
  SesionDocumento& s = Abrir(DocSolicitudes, Vista::Ficha, 1);
  const double solicitado = ValorNumerico(Insumo(1, RegInsumo::Solicitudes));
  FallarCadaEscritura({.foto = [this] { return Tomar(); }, .tope = 40}, [&] { return s.RegistrosDuplicar(2) == 1; });
  ASSERT_EQ(ContarRegistros(RutasAlmacen().RutaSolicitudes, RegDocumento::Largo), 2);
  const std::string copia = Documento(DocSolicitudes, 2);
  EXPECT_EQ(CampoDoc(copia, 1), "SOL000002");
  EXPECT_EQ(CampoDoc(copia, RegDocumento::Aprobado), "");
  EXPECT_EQ(CampoLinea(copia, 1, 1), "A1");
  EXPECT_EQ(CampoLinea(copia, 2, 2), "5");
  EXPECT_EQ(CampoDoc(Documento(DocSolicitudes, 1), RegDocumento::Aprobado), "X");
  EXPECT_DOUBLE_EQ(ValorNumerico(Insumo(1, RegInsumo::Solicitudes)), solicitado + 10);
  EXPECT_NE(LeerBytes(RutaBitacoraAlmacen()).find("SOL000002"), std::string::npos);
  EXPECT_EQ(Almacen().AlmacenModificado, -1);
  sesion_.reset();
  ASSERT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
  EXPECT_DOUBLE_EQ(ValorNumerico(Insumo(1, RegInsumo::Solicitudes)), solicitado + 10);
}

// Inserting numbers the new documents after the highest; recoding the marked ones gives
// them free numbers from the one asked, and the documents that name them follow.
TEST_F(SesionDocumentoPrueba, InsertarYRecodificarConSusReferencias) {
  SesionDocumento& s = Abrir(DocOrdenes, Vista::Ficha, 1);
  ASSERT_TRUE(s.InsertarRegistrosDocumento(3, 1, ""));
  ASSERT_EQ(ContarRegistros(RutasAlmacen().RutaOrdenes, RegDocumento::Largo), 4);
  EXPECT_EQ(CampoDoc(Documento(DocOrdenes, 1), 1), "ODC000041");
  EXPECT_EQ(CampoDoc(Documento(DocOrdenes, 2), 1), "ODC000042");
  EXPECT_EQ(CampoDoc(Documento(DocOrdenes, 4), 1), "ODC000044");
  EXPECT_EQ(E().NumRegistros, 4);
  // Records 1 and 3 marked; 500 is taken by record 4 beforehand.
  sesion_.reset();
  for (int n : {1, 3, 4}) {
    std::string r = Documento(DocOrdenes, n);
    if (n == 4) FijarCampo(r, {1, 9}, "ODC000500");
    else FijarByte(r, RegDocumento::PosMarca, 'M');
    ASSERT_TRUE(GrabarRegistro(RutasAlmacen().RutaOrdenes, RegDocumento::Largo, n, r));
  }
  IndiceCargar(false, RutasAlmacen().RutaOrdenes, RegDocumento::Largo, 1, 9, &IndicesAlmacen().IndiceOrdenes);
  SesionDocumento& t = Abrir(DocOrdenes, Vista::Ficha, 1);
  ASSERT_TRUE(t.RecodificarDocumentos(1, 500));
  EXPECT_EQ(CampoDoc(Documento(DocOrdenes, 1), 1), "ODC000501");
  EXPECT_EQ(CampoDoc(Documento(DocOrdenes, 3), 1), "ODC000502");
  EXPECT_EQ(CampoDoc(Documento(DocEntradas, 1), RegDocumento::DocAsociado), "ODC000501");
  // Every record renumbered would not fit a five-letter prefix's four digits.
  Prefijos().PrefijosDocumentos[1] = "PEDID";
  EXPECT_FALSE(t.RecodificarDocumentos(2, 9998));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("La longitud del prefijo de codificación no permite recodificar")));
  EXPECT_EQ(CampoDoc(Documento(DocOrdenes, 1), 1), "ODC000501");
}


// A purchase order based on a requisition takes each line's pending quantity, the
// insumo's price and the current tax; the refusals name the base and change nothing.
TEST_F(SesionDocumentoPrueba, DocumentoBaseCopiaLoPendienteOLoRechaza) {
  // SOL000009: 10 of A1 of which 4 are covered, 3 of A2; approved.
  std::string base = Aprobado(NuevoDocumento("SOL000009", "20240110", {{"A1", "10", "", "", ""}, {"A2", "3", "", "", ""}}, "", "E1"));
  FijarCampo(base, RegDocumento::CampoCubierta(1), "4");
  FijarCampo(base, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Observaciones), "URGENTE");
  Agregar(RutasAlmacen().RutaSolicitudes, RegDocumento::Largo, base);
  auto Variante = [&](const char* codigo, int campo) {
    std::string r = Aprobado(NuevoDocumento(codigo, "20240111", {{"A1", "1", "", "", ""}}, "", "E1"));
    if (campo) FijarByte(r, InicioCamposDocumento(campo), 'X');
    Agregar(RutasAlmacen().RutaSolicitudes, RegDocumento::Largo, r);
  };
  Variante("SOL000010", RegDocumento::Anulado);
  Variante("SOL000011", RegDocumento::Cumplido);
  Variante("SOL000012", RegDocumento::Cerrado);
  Agregar(RutasAlmacen().RutaSolicitudes, RegDocumento::Largo, NuevoDocumento("SOL000013", "20240112", {{"A1", "1", "", "", ""}}));
  IndiceCargar(false, RutasAlmacen().RutaSolicitudes, RegDocumento::Largo, 1, 9, &IndicesAlmacen().IndiceSolicitudes);
  Config().IVAVigente = 19;

  struct Rechazo {
    const char* codigo;
    const char* texto;
  };
  const Rechazo rechazos[] = {
      {"SOL000099", "No se encontró la Solicitud [SOL000099]"},
      {"SOL000010", "la Solicitud [SOL000010] está Anulado"},
      {"SOL000011", "la Solicitud [SOL000011] ya se cubrió en su totalidad"},
      {"SOL000012", "la Solicitud [SOL000012] está Cerrada"},
  };
  SesionDocumento& s = Abrir(DocOrdenes, Vista::Creacion);
  const std::vector<std::string> vacio = E().CeldasEditor[0];
  for (const Rechazo& r : rechazos) {
    GuionUsuario::Limpiar();
    s.UsarDocumentoBase(r.codigo);
    EXPECT_TRUE(GuionUsuario::SeMostro(QString::fromUtf8(r.texto))) << r.codigo;
    EXPECT_EQ(E().CeldasEditor[0], vacio) << r.codigo;
    EXPECT_EQ(s.DocAsociadoActual, "");
  }
  // An unapproved base: refused to an operator without the right to create without one.
  Permisos().NivelAcceso = -1;
  GuionUsuario::Limpiar();
  s.UsarDocumentoBase("SOL000013");
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("la Solicitud indicada no ha sido Aprobada")));
  EXPECT_EQ(E().CeldasEditor[0], vacio);
  Permisos().MatrizPermisos[AreaOrdenes][DerechoCrearSinAprobarPrevio] = -1;
  GuionUsuario::Responder(RespNo, QStringLiteral("En realidad desea usar la Solicitud [SOL000013]"));
  s.UsarDocumentoBase("SOL000013");
  ReiniciarPermisos();

  GuionUsuario::Responder(RespSi, QStringLiteral("En realidad desea usar la Solicitud [SOL000009]\ncomo base para generar esta Orden"));
  s.UsarDocumentoBase(" SOL000009");
  const FilaDocumento& f = E().CeldasEditor[0];
  EXPECT_EQ(f[size_t(ColumnaRenglon(1, 1) - 1)], "A1");
  EXPECT_EQ(f[size_t(ColumnaRenglon(1, 2) - 1)], "6");
  EXPECT_EQ(f[size_t(ColumnaRenglon(1, 3) - 1)], Insumo(1, RegInsumo::PrecioBruto));
  EXPECT_EQ(f[size_t(ColumnaRenglon(1, 5) - 1)], "19%");
  EXPECT_EQ(f[size_t(ColumnaRenglon(2, 2) - 1)], "3");
  // The lines the base leaves empty take a quantity of 0.
  for (int k = 3; k <= RenglonesDocumento; ++k) EXPECT_EQ(f[size_t(ColumnaRenglon(k, 2) - 1)], "0") << k;
  EXPECT_EQ(f[size_t(RegDocumento::Observaciones - 1)], "URGENTE");
  EXPECT_EQ(s.DocAsociadoActual, "SOL000009");
  EXPECT_TRUE(E().CambiosPendientes);
  // Saved with its link, right-aligned in the record.
  Escribir(RegDocumento::ProveedorEmpleado, "P1");
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
  ASSERT_TRUE(s.GrabarDocumento(true)) << GuionUsuario::UltimoTexto().toStdString();
  const std::string reg = Documento(DocOrdenes, 2);
  EXPECT_EQ(std::string(LeerCampo(reg, Diseno(TipoRegistro::Documento).Campo(RegDocumento::DocAsociado))), "SOL000009");
  // Unlinking in "1 x 1" asks, drops the link and asks for a rebuild.
  SesionDocumento& t = Abrir(DocOrdenes, Vista::Ficha, 2);
  EXPECT_EQ(t.DocAsociadoActual, "SOL000009");
  GuionUsuario::Limpiar();
  GuionUsuario::Responder(RespSi, QStringLiteral("anular el vínculo entre esta \nOrden de Compra y la Solicitud [SOL000009]"));
  t.DesvincularOrdenEntrada();
  EXPECT_EQ(t.DocAsociadoActual, "");
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Deberá reconstruir el almacén")));
  ASSERT_TRUE(t.GrabarDocumento(true));
  EXPECT_EQ(CampoDoc(Documento(DocOrdenes, 2), RegDocumento::DocAsociado), "");
  GuionUsuario::Limpiar();
  t.DesvincularOrdenEntrada();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Esta Orden de Compra no está vinculada a una Solicitud")));
}

// An exit based on a requisition takes its whole quantities, whatever was covered.
TEST_F(SesionDocumentoPrueba, SalidaDesdeSolicitudTomaLaCantidadEntera) {
  std::string base = Aprobado(NuevoDocumento("SOL000009", "20240110", {{"A1", "10", "", "", ""}}, "", "E1"));
  FijarCampo(base, RegDocumento::CampoCubierta(1), "10");
  FijarByte(base, InicioCamposDocumento(RegDocumento::Cumplido), 'X');
  Agregar(RutasAlmacen().RutaSolicitudes, RegDocumento::Largo, base);
  IndiceCargar(false, RutasAlmacen().RutaSolicitudes, RegDocumento::Largo, 1, 9, &IndicesAlmacen().IndiceSolicitudes);
  SesionDocumento& s = Abrir(DocSalidas, Vista::Creacion);
  GuionUsuario::Responder(RespSi, QStringLiteral("como base para generar esta Salida"));
  s.UsarDocumentoBase("SOL000009");
  EXPECT_EQ(E().CeldasEditor[0][size_t(ColumnaRenglon(1, 2) - 1)], "10");
  // Based on a goods entry it takes what is pending and refuses a covered one.
  s.BaseSalida = 2;
  GuionUsuario::Limpiar();
  s.UsarDocumentoBase("SOL000009");
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No se encontró la Entrada [SOL000009]")));
}


// A missing insumo typed on a line offers to create it in the insumo window, with the
// typed code proposed; a new one fills the line's price and tax, a cancelled one
// empties the code; an operator who may not create insumos is not offered it.
TEST_F(SesionDocumentoPrueba, InsumoInexistenteOfreceCrearlo) {
  Config().IVAVigente = 19;
  bool agregar = true;
  std::string propuesto;
  RegistrarVentanaDatos(1, [&](bool modal) {
    EXPECT_TRUE(modal);
    EXPECT_TRUE(VentanasDatos().EditorDesdeInforme);
    propuesto = VentanasDatos().CodigoPropuesto;
    if (!agregar) return;
    std::string r = NuevoInsumo(propuesto, "MAT", "0", "0");
    FijarCampo(r, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::PrecioBruto), "1500");
    Agregar(RutasAlmacen().RutaInsumos, RegInsumo::Largo, r);
    IndiceCargar(false, RutasAlmacen().RutaInsumos, RegInsumo::Largo, 1, 9, &IndicesAlmacen().IndiceInsumos);
  });
  const int ventanaAntes = EstadoVentanas()[1].Modo;
  Abrir(DocOrdenes, Vista::Creacion);
  const int c = ColumnaRenglon(1, 1);
  E().GuardarCelda("2", 1, ColumnaRenglon(1, 2));
  GuionUsuario::Responder(RespSi, QStringLiteral("El insumo [N1] no existe.\n\nDesea crearlo?"));
  Escribir(c, "N1");
  EXPECT_EQ(propuesto, "N1");
  EXPECT_EQ(E().CeldasEditor[0][size_t(c - 1)], "N1");
  EXPECT_EQ(E().CeldasEditor[0][size_t(ColumnaRenglon(1, 3) - 1)], "1500");
  EXPECT_EQ(E().CeldasEditor[0][size_t(ColumnaRenglon(1, 5) - 1)], "19%");
  EXPECT_EQ(E().CeldasEditor[0][size_t(RegDocumento::Total - 1)], "3570");
  EXPECT_EQ(EstadoVentanas()[1].Modo, ventanaAntes);
  EXPECT_TRUE(VentanasDatos().CodigoPropuesto.empty());
  // The insumo window closed without a new record: the code goes.
  agregar = false;
  GuionUsuario::Responder(RespSi, QStringLiteral("El insumo [N2] no existe."));
  Escribir(ColumnaRenglon(2, 1), "N2");
  EXPECT_EQ(E().CeldasEditor[0][size_t(ColumnaRenglon(2, 1) - 1)], "");
  // No offer to an operator without the right to create insumos.
  Permisos().NivelAcceso = -1;
  Permisos().MatrizPermisos[AreaOrdenes][DerechoModificarPrecios] = -1;
  GuionUsuario::Limpiar();
  Escribir(ColumnaRenglon(3, 1), "N3");
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  EXPECT_EQ(E().CeldasEditor[0][size_t(ColumnaRenglon(3, 1) - 1)], "N3");
  QuitarRegistroVentanasDatos();
}

// Leaving a new document with changes asks; "Cancelar" stays, "No" drops them.
TEST_F(SesionDocumentoPrueba, SalirConCambiosPregunta) {
  SesionDocumento& s = Abrir(DocSolicitudes, Vista::Creacion);
  Lineas({{"A2", "1", "", "", ""}});
  const Foto antes = Tomar();
  GuionUsuario::Responder(RespCancelar, QStringLiteral("Ha realizado cambios en los Documentos. Desea grabarlos?"));
  EXPECT_FALSE(s.EditMovi_Unload(true));
  EXPECT_TRUE(E().CambiosPendientes);
  GuionUsuario::Responder(RespNo, QStringLiteral("Ha realizado cambios en los Documentos. Desea grabarlos?"));
  EXPECT_TRUE(s.EditMovi_Unload(false));
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
}


// The create command on a line's insumo: the new insumo's code, price and the current
// tax fill the line; an operator without the right is told so and nothing opens.
TEST_F(SesionDocumentoPrueba, ComandoCrearInsumoLlenaElRenglon) {
  Config().IVAVigente = 16;
  Config().VerComandosCrearVarios = 1;
  int aperturas = 0;
  RegistrarVentanaDatos(1, [&](bool) {
    ++aperturas;
    std::string r = NuevoInsumo("NUEVO", "MAT", "0", "0");
    FijarCampo(r, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::PrecioBruto), "250");
    Agregar(RutasAlmacen().RutaInsumos, RegInsumo::Largo, r);
    IndiceCargar(false, RutasAlmacen().RutaInsumos, RegInsumo::Largo, 1, 9, &IndicesAlmacen().IndiceInsumos);
  });
  SesionDocumento& s = Abrir(DocOrdenes, Vista::Creacion);
  E().ColumnaActual = ColumnaRenglon(2, 1);
  s.CrearMaestroDesdeDocumento();
  EXPECT_EQ(aperturas, 1);
  EXPECT_EQ(E().CeldasEditor[0][size_t(ColumnaRenglon(2, 1) - 1)], "NUEVO");
  EXPECT_EQ(E().CeldasEditor[0][size_t(ColumnaRenglon(2, 3) - 1)], "250");
  EXPECT_EQ(E().CeldasEditor[0][size_t(ColumnaRenglon(2, 5) - 1)], "16%");
  EXPECT_TRUE(E().CambiosPendientes);
  Permisos().NivelAcceso = -1;
  GuionUsuario::Limpiar();
  E().ColumnaActual = ColumnaRenglon(3, 1);
  s.CrearMaestroDesdeDocumento();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Su nivel de acceso no le permite crear INSUMOS")));
  EXPECT_EQ(aperturas, 1);
  QuitarRegistroVentanasDatos();
}

// The budget and stock limits count what the stored version already holds: a stored
// requisition may grow up to the budget without a question and past it only after one;
// a stored exit may use its own quantity again.
TEST_F(SesionDocumentoPrueba, LimitesCuentanLoYaGrabado) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaSolicitudes, RegDocumento::Largo,
          ConReferencia(NuevoDocumento("SOL000002", "20240105", {{"A1", "30", "", "", ""}}, "", "E1")));
  Agregar(r.RutaSolicitudes, RegDocumento::Largo,
          ConReferencia(NuevoDocumento("SOL000003", "20240106", {{"A1", "40", "", "", ""}}, "", "E1")));
  Agregar(r.RutaSalidas, RegDocumento::Largo,
          ConReferencia(NuevoDocumento("SDA000001", "20240107", {{"A1", "5", "", "C1", ""}}, "", "E1")));
  ASSERT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
  CargarIndicesAlmacen(false);
  ASSERT_EQ(Insumo(1, RegInsumo::Solicitudes), "80");
  ASSERT_EQ(Insumo(1, RegInsumo::Saldo), "8");

  SesionDocumento& s = Abrir(DocSolicitudes, Vista::Ficha, 2);
  const int cantidad = ColumnaRenglon(1, 2);
  E().GuardarCelda("50", 1, cantidad);
  ASSERT_TRUE(s.GrabarDocumento(true)) << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_EQ(CampoLinea(Documento(DocSolicitudes, 2), 1, 2), "50");
  E().GuardarCelda("51", 1, cantidad);
  const Foto antes = Tomar();
  GuionUsuario::Responder(RespNo, QStringLiteral(
      "La cantidad Solicitada del insumo [A1] INSUMO A1 hace que se sobrepase el presupuesto de 100 [UND]\n\n"
      "La cantidad restante por Solicitar según el presupuesto es de 50 [UND]\n\nDesea grabar el documento de todos modos?"));
  EXPECT_FALSE(s.GrabarDocumento(true));
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea grabar el documento de todos modos?"));
  EXPECT_TRUE(s.GrabarDocumento(true));
  EXPECT_EQ(Insumo(1, RegInsumo::Solicitudes), "101");

  SesionDocumento& x = Abrir(DocSalidas, Vista::Ficha, 1);
  E().GuardarCelda("14", 1, cantidad);
  GuionUsuario::Limpiar();
  EXPECT_FALSE(x.GrabarDocumento(true));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("supera saldo disponible que es de 13 [UND]")));
  E().GuardarCelda("12", 1, cantidad);
  EXPECT_TRUE(x.GrabarDocumento(true)) << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_EQ(Insumo(1, RegInsumo::Saldo), "1");
}

// The table view saves its page as one: every row checked as its own document first,
// then all rows written together; one refused row keeps the others unwritten too.
TEST_F(SesionDocumentoPrueba, PaginaDeLaTablaSeGrabaEntera) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  for (const char* n : {"SOL000002", "SOL000003"})
    Agregar(r.RutaSolicitudes, RegDocumento::Largo,
            ConReferencia(NuevoDocumento(n, "20240105", {{"A2", "1", "", "", ""}}, "", "E1")));
  CargarIndicesAlmacen(false);
  SesionDocumento& s = Abrir(DocSolicitudes, Vista::Tabla, 1);
  ASSERT_EQ(E().RenglonesVisibles, 3);
  E().GuardarCelda("REF", 1, RegDocumento::Referencia);  // the fixture's requisition has none
  E().GuardarCelda("OTRA", 2, RegDocumento::Referencia);
  E().GuardarCelda("NADIE", 3, RegDocumento::ProveedorEmpleado);
  const Foto antes = Tomar();
  GuionUsuario::Limpiar();
  EXPECT_FALSE(s.GrabarDocumento(true));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("El Empleado [NADIE] no existe")));
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
  E().GuardarCelda("E1", 3, RegDocumento::ProveedorEmpleado);
  E().GuardarCelda("20240301", 3, RegDocumento::Fecha);
  ASSERT_TRUE(s.GrabarDocumento(true)) << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_EQ(CampoDoc(Documento(DocSolicitudes, 2), RegDocumento::Referencia), "OTRA");
  EXPECT_EQ(CampoDoc(Documento(DocSolicitudes, 3), RegDocumento::Fecha), "20240301");
  EXPECT_EQ(CampoLinea(Documento(DocSolicitudes, 3), 1, 1), "A2");  // the lines the table does not show stay
}

// Approval follows its right: without it the box does not move and a save never
// changes the stored approval; "Pagada" needs an invoice number.
TEST_F(SesionDocumentoPrueba, CasillasSiguenLosDerechos) {
  Permisos().NivelAcceso = -1;
  for (int d : {DerechoModificar, DerechoModificarPrecios, DerechoModificarFecha, DerechoModificarAprobados, DerechoVerPrecios})
    Permisos().MatrizPermisos[AreaSolicitudes][size_t(d)] = -1;
  SesionDocumento& s = Abrir(DocSolicitudes, Vista::Ficha, 1);
  EXPECT_TRUE(s.Casillas.Aprobada);
  EXPECT_FALSE(s.Casillas.AprobadaHabilitada);
  s.MarcarCasilla(&CasillasDocumento::Aprobada, false);
  EXPECT_TRUE(s.Casillas.Aprobada);
  s.Casillas.Aprobada = false;  // even if the box were cleared
  Escribir(RegDocumento::Referencia, "OTRA");
  ASSERT_TRUE(s.GrabarDocumento(true)) << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_EQ(CampoDoc(Documento(DocSolicitudes, 1), RegDocumento::Aprobado), "X");
  ReiniciarPermisos();
  SesionDocumento& e = Abrir(DocEntradas, Vista::Ficha, 1);
  e.MarcarCasilla(&CasillasDocumento::Pagada, true);
  EXPECT_FALSE(e.Casillas.Pagada);
  Escribir(RegDocumento::Factura, "F-1");
  e.MarcarCasilla(&CasillasDocumento::Pagada, true);
  EXPECT_TRUE(e.Casillas.Pagada);
}


// A purchase order saved on another computer covers what was left of a requisition
// while its window had it open, and falls even between the window's read of the stored
// requisition and its save (made to fall there by a journal the save's transaction finds
// as it opens). The window's own change is saved; what the order posted into the
// requisition, its lines' coverage and "Cumplido", stays.
TEST_F(SesionDocumentoPrueba, LoQueOtroUsuarioImputoSeConservaAlGrabar) {
  SesionDocumento& s = Abrir(DocSolicitudes, Vista::Ficha, 1);
  Escribir(RegDocumento::Referencia, "OTRA");
  ASSERT_TRUE(EscribirBytes(base_ + QStringLiteral(".~txAbC123"), "no es un diario"));
  int otras = 0;
  ControlPruebasTransaccion().AlAbrirDiario = [&](const QString&) {
    if (otras++ > 0) return;
    std::string orden = NuevoDocumento("ODC000042", "20240105", {{"A1", "2", "3", "", ""}, {"A2", "5", "4", "", ""}},
                                       "SOL000001", "P1");
    IndicesImputacion ind;
    ind.Cargar(RutasAlmacen());
    EXPECT_TRUE(GrabarDocumentoTransaccion(DocOrdenes, 2, orden, ind).Correcto());
    EXPECT_EQ(CampoDoc(Documento(DocSolicitudes, 1), RegDocumento::Cumplido), "X");
  };
  ASSERT_TRUE(s.GrabarDocumento(true)) << GuionUsuario::UltimoTexto().toStdString();
  ASSERT_GE(otras, 1);
  const std::string sol = Documento(DocSolicitudes, 1);
  EXPECT_EQ(CampoDoc(sol, RegDocumento::Referencia), "OTRA");
  EXPECT_EQ(ValorNumerico(LeerCampoRecortado(sol, RegDocumento::CampoCubierta(1))), 10);
  EXPECT_EQ(ValorNumerico(LeerCampoRecortado(sol, RegDocumento::CampoCubierta(2))), 5);
  EXPECT_EQ(CampoDoc(sol, RegDocumento::Cumplido), "X");
}

// A stored document holding a line break is cleaned on loading and stored so.
TEST_F(SesionDocumentoPrueba, RegistroConSaltoDeLineaSeLimpiaAlCargar) {
  std::string r = ConReferencia(NuevoDocumento("SOL000002", "20240105", {{"A2", "1", "", "", ""}}, "", "E1"));
  FijarCampo(r, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Observaciones), "UNO\r\nDOS");
  Agregar(RutasAlmacen().RutaSolicitudes, RegDocumento::Largo, r);
  CargarIndicesAlmacen(false);
  Abrir(DocSolicitudes, Vista::Ficha, 2);
  EXPECT_EQ(E().CeldasEditor[0][size_t(RegDocumento::Observaciones - 1)], "UNO  DOS");
  EXPECT_FALSE(E().CambiosPendientes);
  const std::string guardado = Documento(DocSolicitudes, 2);
  EXPECT_EQ(guardado.find('\r'), std::string::npos);
  EXPECT_EQ(CampoDoc(guardado, RegDocumento::Observaciones), "UNO  DOS");
}

// The cleaning is written in one transaction: with each write failing in turn the file
// keeps the record byte for byte, the user is told which file failed, and the page still
// shows it cleaned.
TEST_F(SesionDocumentoPrueba, LimpiezaAlCargarTodoONada) {
  std::string r = ConReferencia(NuevoDocumento("SOL000002", "20240105", {{"A2", "1", "", "", ""}}, "", "E1"));
  FijarCampo(r, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Observaciones), "UNO\r\nDOS");
  Agregar(RutasAlmacen().RutaSolicitudes, RegDocumento::Largo, r);
  CargarIndicesAlmacen(false);
  const std::string antes = LeerBytes(RutasAlmacen().RutaSolicitudes);
  const auto foto = [this] {
    Foto f = Tomar();
    f.erase(QStringLiteral("OBRA.010"));  // the lock of the open window
    return f;
  };
  const int paso = FallarCadaEscritura(
      {.foto = foto, .tope = 9},
      [&] {
        Abrir(DocSolicitudes, Vista::Ficha, 2);
        ReiniciarControlTransaccion();
        EXPECT_EQ(E().CeldasEditor[0][size_t(RegDocumento::Observaciones - 1)], "UNO  DOS");
        return LeerBytes(RutasAlmacen().RutaSolicitudes) != antes;
      },
      [](int paso) {
        EXPECT_TRUE(GuionUsuario::UltimoTexto().startsWith(QStringLiteral("No fue posible grabar el archivo:\n")))
            << GuionUsuario::UltimoTexto().toStdString();
        // The documents' file is named, whether its record or the save's own journal failed;
        // never a work file the user did not choose.
        EXPECT_TRUE(GuionUsuario::UltimoTexto().contains(QFileInfo(RutasAlmacen().RutaSolicitudes).fileName()))
            << paso;
        EXPECT_FALSE(GuionUsuario::UltimoTexto().contains(QStringLiteral(".~"))) << paso;
      });
  EXPECT_EQ(paso, 3);  // the journal and the record
  EXPECT_EQ(CampoDoc(Documento(DocSolicitudes, 2), RegDocumento::Observaciones), "UNO  DOS");
}


// With a usable linked budget: an order above the resource's budget price is asked
// about, and an exit to a centre whose budget item lacks the insumo's resource shows
// "---" as its budget; an exit within its item's quantity is saved.
TEST_F(SesionDocumentoPrueba, PresupuestoVinculadoPrecioYCantidadPorItem) {
  VincularPresupuesto("50");

  SesionDocumento& o = Abrir(DocOrdenes, Vista::Creacion);
  Escribir(RegDocumento::ProveedorEmpleado, "P1");
  Lineas({{"A1", "1", "6", "", ""}});
  GuionUsuario::Responder(RespNo, QStringLiteral("El precio del insumo [A1] INSUMO A1 es mayor que el del presupuesto [5].\n\n"
                                                 "Desea grabar el documento de todos modos?"));
  EXPECT_FALSE(o.GrabarDocumento(true));

  SesionDocumento& x = Abrir(DocSalidas, Vista::Creacion);
  Escribir(RegDocumento::ProveedorEmpleado, "E1");
  Lineas({{"A1", "1", "", "C2", ""}});
  GuionUsuario::Responder(RespNo, QStringLiteral("La cantidad a consumir del insumo [A1] INSUMO A1 hace que se sobrepase "
                                                 "el presupuesto de --- [UND]"));
  EXPECT_FALSE(x.GrabarDocumento(true));
  E().GuardarCelda("C1", 1, ColumnaRenglon(1, 4));
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
  EXPECT_TRUE(x.GrabarDocumento(true)) << GuionUsuario::UltimoTexto().toStdString();
  ReiniciarRutasPresupuesto();
}

// A linked budget damaged outside the program, its resources emptied while item IT1 names
// R1 or R1's record cut short: a save that would compare a figure of it stops with one box
// that names the file and why, and writes nothing. The exit to C1 reads the budget of C1's
// item IT1; the entry, A1's budget price (typed at that very price). An exit to a centre
// without a budget item reads nothing of the budget and is saved.
TEST_F(SesionDocumentoPrueba, PresupuestoDanadoDetieneLaGrabacionQueLoLee) {
  VincularPresupuesto("10");
  const QString ppto = CabeceraAlmacen().PresupuestoAsociado;
  using I = RegItemPresupuesto;
  std::string item = RegistroEnBlanco(I::Largo);
  FijarCampo(item, I::Codigo, "IT1");
  FijarCampo(item, I::Componente(1, I::CodigoComp), "R1");
  FijarCampo(item, I::Componente(1, I::TipoCodigo), "R");
  ASSERT_TRUE(EscribirBytes(ppto + QStringLiteral(".ITM"), item));
  Agregar(RutasAlmacen().RutaCentros, RegCentro::Largo, NuevoCentro("C9"));
  CargarIndicesAlmacen(false);
  const QString rec = ppto + QStringLiteral(".REC");
  const std::string recurso = LeerBytes(rec);
  struct Caso {
    const char* nombre;
    std::string rec;
    const char* motivo;
  };
  const Caso casos[] = {
      {"recursos vaciados", "", "está vacío (0 bytes), pero el item [IT1] nombra el recurso [R1]"},
      {"el registro de R1 cortado", recurso.substr(0, 200),
       "su tamaño (200 bytes) no corresponde a un número entero de registros de 255 bytes"},
  };
  struct Grabacion {
    int tipo;
    const char* quien;
    Tecleo linea;
  };
  const Grabacion lectoras[] = {{DocSalidas, "E1", {"A1", "1", "", "C1", ""}}, {DocEntradas, "P1", {"A1", "1", "5", "", ""}}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_TRUE(EscribirBytes(rec, c.rec));
    for (const Grabacion& g : lectoras) {
      SCOPED_TRACE(g.tipo);
      SesionDocumento& s = Abrir(g.tipo, Vista::Creacion);
      Escribir(RegDocumento::ProveedorEmpleado, g.quien);
      Lineas({g.linea});
      const Foto antes = Tomar();
      GuionUsuario::Limpiar();
      EXPECT_FALSE(s.GrabarDocumento(true));
      ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u) << GuionUsuario::UltimoTexto().toStdString();
      const MensajeMostrado& m = GuionUsuario::Mostrados()[0];
      EXPECT_EQ(m.titulo, QStringLiteral("Presupuesto dañado"));
      EXPECT_TRUE(m.texto.startsWith(QStringLiteral("El siguiente archivo del presupuesto está dañado:\n\n") + rec +
                                     u'\n' + QString::fromUtf8(c.motivo) + QStringLiteral(".\n")))
          << m.texto.toStdString();
      EXPECT_EQ(Diferencias(Tomar(), antes), "");
      sesion_.reset();
    }
    SesionDocumento& s = Abrir(DocSalidas, Vista::Creacion);
    Escribir(RegDocumento::ProveedorEmpleado, "E1");
    Lineas({{"A1", "1", "", "C9", ""}});
    GuionUsuario::Limpiar();
    GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
    EXPECT_TRUE(s.GrabarDocumento(true)) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_EQ(GuionUsuario::Mostrados().size(), 1u) << GuionUsuario::UltimoTexto().toStdString();
    sesion_.reset();
  }
  ReiniciarRutasPresupuesto();
}

// Annulling an exit above its item's budget asks nothing: an annulled exit posts nothing,
// so none of its quantities is checked. Re-activating posts it again as a new exit does
// and is checked as one: the question counts only the other exit (5 budgeted, 2
// consumed, 3 left), and No leaves every file as it was. In the card and in the table.
TEST_F(SesionDocumentoPrueba, AnularNoRevisaCantidadesYReactivarLasRevisaTodas) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaSalidas, RegDocumento::Largo,
          ConReferencia(NuevoDocumento("SDA000001", "20240107", {{"A1", "10", "", "C1", ""}}, "", "E1")));
  Agregar(r.RutaSalidas, RegDocumento::Largo,
          ConReferencia(NuevoDocumento("SDA000002", "20240108", {{"A1", "2", "", "C1", ""}}, "", "E1")));
  Reconstruir();
  VincularPresupuesto("5");
  ASSERT_EQ(Insumo(1, RegInsumo::Salidas), "12");
  ASSERT_EQ(Insumo(1, RegInsumo::Saldo), "1");
  const Foto inicio = TomarFoto(Datos());
  for (int vista : {int(Vista::Ficha), int(Vista::Tabla)}) {
    SCOPED_TRACE(vista);
    ReponerFoto(Datos(), inicio);
    CargarIndicesAlmacen(false);
    SesionDocumento& s = Abrir(DocSalidas, vista, 1);
    GuionUsuario::Limpiar();
    ASSERT_TRUE(s.AnularDocumento()) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("presupuesto")));
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Recuerde reconstruir el almacén")));
    EXPECT_EQ(CampoDoc(Documento(DocSalidas, 1), RegDocumento::Anulado), "X");
    EXPECT_EQ(Insumo(1, RegInsumo::Salidas), "2");
    EXPECT_EQ(Insumo(1, RegInsumo::Saldo), "11");

    const Foto anulado = Tomar();
    GuionUsuario::Limpiar();
    GuionUsuario::Responder(RespNo, QStringLiteral(
        "La cantidad a consumir del insumo [A1] INSUMO A1 hace que se sobrepase el presupuesto de 5 [UND]\n\n"
        "La cantidad restante por consumir según el presupuesto es de 3 [UND]\n\nDesea grabar el documento de todos modos?"));
    EXPECT_FALSE(s.AnularDocumento());
    EXPECT_EQ(Diferencias(Tomar(), anulado), "");
    GuionUsuario::Responder(RespSi, QStringLiteral("Desea grabar el documento de todos modos?"));
    EXPECT_TRUE(s.AnularDocumento()) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_EQ(CampoDoc(Documento(DocSalidas, 1), RegDocumento::Anulado), "");
    EXPECT_EQ(Insumo(1, RegInsumo::Salidas), "12");
    sesion_.reset();
  }
  ReiniciarRutasPresupuesto();
}

// An exit that left A1 below its critical balance (3 of 13 in stock, critical 5) is
// annulled: the quantity goes back (13) and no critical-balance warning shows.
// Re-activating it takes the 10 out again and warns, as saving a new exit does. In the
// card and in the table.
TEST_F(SesionDocumentoPrueba, AnularNoAvisaSaldoCriticoYReactivarSi) {
  ASSERT_NO_FATAL_FAILURE(SalidaBajoSaldoCritico("10"));
  ASSERT_EQ(Insumo(1, RegInsumo::Saldo), "3");
  const QString aviso = AvisoSaldoCritico();
  const Foto inicio = TomarFoto(Datos());
  for (int vista : {int(Vista::Ficha), int(Vista::Tabla)}) {
    SCOPED_TRACE(vista);
    ReponerFoto(Datos(), inicio);
    CargarIndicesAlmacen(false);
    SesionDocumento& s = Abrir(DocSalidas, vista, 1);
    GuionUsuario::Limpiar();
    ASSERT_TRUE(s.AnularDocumento()) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_EQ(CampoDoc(Documento(DocSalidas, 1), RegDocumento::Anulado), "X");
    EXPECT_EQ(Insumo(1, RegInsumo::Saldo), "13");
    EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("saldo crítico"))) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Recuerde reconstruir el almacén")));

    GuionUsuario::Limpiar();
    ASSERT_TRUE(s.AnularDocumento()) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_EQ(CampoDoc(Documento(DocSalidas, 1), RegDocumento::Anulado), "");
    EXPECT_EQ(Insumo(1, RegInsumo::Saldo), "3");
    EXPECT_TRUE(GuionUsuario::SeMostro(aviso));
    sesion_.reset();
    GuionUsuario::ComprobarRespuestasUsadas();
  }
}


// After the commit: the critical balances are listed, and "Yes" to printing prints the
// new document; a transfer's income is in its destination. The window holds its kind's
// lock while open.
TEST_F(SesionDocumentoPrueba, DespuesDeGrabarAvisosYGanchos) {
  std::string a1 = Registro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, 1);
  FijarCampo(a1, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::SaldoCritico), "12");
  ASSERT_TRUE(GrabarRegistro(RutasAlmacen().RutaInsumos, RegInsumo::Largo, 1, a1));
  int impresos = 0;
  ServiciosDocumentos().ImprimirDocumento = [&](SesionDocumento& s) {
    ++impresos;
    EXPECT_EQ(s.Tipo(), DocSalidas);
  };

  SesionDocumento& x = Abrir(DocSalidas, Vista::Creacion);
  EXPECT_TRUE(ProcesoEsNuestro(VentanaSalidas));
  Escribir(RegDocumento::ProveedorEmpleado, "E1");
  Lineas({{"A1", "3", "", "C1", ""}});
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea imprimir el Documento\nque acaba de ingresar al sistema?"));
  ASSERT_TRUE(x.GrabarDocumento(true)) << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Los siguientes Insumos presentan saldos inferiores al \n"
                                                    "saldo crítico después de imputar esta salida: \n\nINSUMO A1")));
  EXPECT_EQ(impresos, 1);
  E().UbicarCajaEdicion();  // the edit box shows the cell it stands on, as on screen
  EXPECT_TRUE(x.Descargar());
  EXPECT_FALSE(ProcesoEsNuestro(VentanaSalidas));

  const QString otro = OtroAlmacen();
  SesionDocumento& t = Abrir(DocTraslados, Vista::Creacion);
  Escribir(RegDocumento::ProveedorEmpleado, "E1");
  Escribir(RegDocumento::Frente, ACp1252(otro));
  Lineas({{"A2", "1", "", "", ""}});
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
  ASSERT_TRUE(t.GrabarDocumento(true));
  const std::string ingreso = Registro(otro + QStringLiteral(".ING"), RegDocumento::Largo, 1);
  EXPECT_EQ(CampoDoc(ingreso, RegDocumento::Referencia), "TRA000001");
}

// Changing the case of a column's text, in the current document or in all.
TEST_F(SesionDocumentoPrueba, MayusculasDeUnaColumna) {
  std::string r = ConReferencia(NuevoDocumento("SOL000002", "20240105", {{"A2", "1", "", "", ""}}, "", "E1"));
  FijarCampo(r, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Observaciones), "hola MUNDO");
  Agregar(RutasAlmacen().RutaSolicitudes, RegDocumento::Largo, r);
  CargarIndicesAlmacen(false);
  SesionDocumento& s = Abrir(DocSolicitudes, Vista::Ficha, 2);
  E().ColumnaActual = RegDocumento::Observaciones;
  ASSERT_TRUE(s.CambiarMayusculasColumna(3, 1));
  EXPECT_EQ(CampoDoc(Documento(DocSolicitudes, 2), RegDocumento::Observaciones), "Hola mundo");
  EXPECT_EQ(E().CeldasEditor[0][size_t(RegDocumento::Observaciones - 1)], "Hola mundo");
  ASSERT_TRUE(s.CambiarMayusculasColumna(1, 2));
  EXPECT_EQ(CampoDoc(Documento(DocSolicitudes, 2), RegDocumento::Observaciones), "HOLA MUNDO");
}


// The editor of a document window shows and filters its cells by the document's rules:
// a stored fraction shows as its value, "%" goes only into a percentage column, and a
// number typed again as it stands is no change.
TEST_F(SesionDocumentoPrueba, ElEditorUsaLasReglasDeLasCeldasDelDocumento) {
  Agregar(RutasAlmacen().RutaOrdenes, RegDocumento::Largo,
          ConReferencia(NuevoDocumento("ODC000042", "20240105", {{"A1", "1/4", "8", "", "12.5%"}}, "SOL000001", "P1")));
  CargarIndicesAlmacen(false);
  Abrir(DocOrdenes, Vista::Ficha, 2);
  EXPECT_EQ(E().TextoCelda(1, ColumnaRenglon(1, 2)), "0.25");
  EXPECT_EQ(E().TextoCelda(1, ColumnaRenglon(1, 5)), "12.50%");
  EXPECT_EQ(E().CeldasEditor[0][size_t(RegDocumento::Subtotal - 1)], "2");  // .25 x 8
  auto Tecla = [&](int columna, const char* texto, int tecla) {
    E().ColumnaActual = columna;
    E().Caja.Texto = QString::fromLatin1(texto);
    E().Caja.Cursor = int(E().Caja.Texto.size());
    E().FiltrarTeclaEditor(tecla);
    return tecla;
  };
  EXPECT_EQ(Tecla(ColumnaRenglon(1, 5), "12", '%'), '%');
  EXPECT_EQ(Tecla(ColumnaRenglon(1, 2), "12", '%'), 0);
  EXPECT_EQ(Tecla(ColumnaRenglon(1, 2), "1.25", '7'), 0);
  // A number typed again as it stands is no change.
  E().GuardarCelda("8.00", 1, ColumnaRenglon(1, 3));
  EXPECT_FALSE(E().CambiosPendientes);
}


// An entry based on an order shows the order's prices locked, unless the setting lets
// them change.
TEST_F(SesionDocumentoPrueba, EntradaConOrdenBloqueaLosPrecios) {
  const int valor = ColumnaRenglon(1, 3);
  Abrir(DocEntradas, Vista::Ficha, 1);
  EXPECT_TRUE(E().Col(valor).Bloqueada);
  EXPECT_FALSE(E().Col(ColumnaRenglon(1, 2)).Bloqueada);
  Config().ModificarPreciosEDAAsociada = 1;
  Abrir(DocEntradas, Vista::Ficha, 1);
  EXPECT_FALSE(E().Col(valor).Bloqueada);
  Config().ModificarPreciosEDAAsociada = 0;
  Abrir(DocEntradas, Vista::Creacion);
  EXPECT_FALSE(E().Col(valor).Bloqueada);
}

// A transfer is totalled at what its lines cost, as an exit is: cement's last entry is
// at 35,105, but the transfer takes the older lot at 36,890. The transfer's stored
// totals and those of the income it writes into the other store say 10 x 36,890 +
// 20 x 1,071 = 390,320 (not 372,470, the value at the last prices), and a rebuild of
// either store leaves them so.
TEST_F(SesionDocumentoPrueba, TrasladoSeTotalizaPorLoQueCuestanSusLineas) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("CEM", "MAT", "", ""));
  Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("LAD", "MAT", "", ""));
  Agregar(r.RutaEntradas, RegDocumento::Largo,
          NuevoDocumento("EDA000002", "20240104", {{"CEM", "10", "36890", "", ""}, {"LAD", "20", "1071", "", ""}}, "",
                         "P1"));
  Agregar(r.RutaEntradas, RegDocumento::Largo, NuevoDocumento("EDA000003", "20240105", {{"CEM", "10", "35105", "", ""}}, "", "P1"));
  Reconstruir();
  ASSERT_DOUBLE_EQ(ValorNumerico(Insumo(4, RegInsumo::PrecioBruto)), 35105);
  const QString otro = OtroAlmacen();

  SesionDocumento& t = Abrir(DocTraslados, Vista::Creacion);
  Escribir(RegDocumento::ProveedorEmpleado, "E1");
  Escribir(RegDocumento::Frente, ACp1252(otro));
  Lineas({{"CEM", "10", "", "", ""}, {"LAD", "20", "", "", ""}});
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
  ASSERT_TRUE(t.GrabarDocumento(true)) << GuionUsuario::UltimoTexto().toStdString();
  sesion_.reset();
  const QString ingresos = otro + QStringLiteral(".ING");
  const std::string traslado = Documento(DocTraslados, 1);
  const std::string ingreso = Registro(ingresos, RegDocumento::Largo, 1);
  EXPECT_DOUBLE_EQ(ValorNumerico(CampoLinea(traslado, 1, 3)), 36890);
  EXPECT_DOUBLE_EQ(ValorNumerico(CampoLinea(traslado, 2, 3)), 1071);
  for (const std::string* doc : {&traslado, &ingreso})
    for (int k : {RegDocumento::Subtotal, RegDocumento::Total}) EXPECT_DOUBLE_EQ(ValorNumerico(CampoDoc(*doc, k)), 390320);

  Reconstruir();
  EXPECT_EQ(Documento(DocTraslados, 1), traslado);
  AsignarRutasAlmacen(otro);
  Almacen().AlmacenActual = otro;
  const bool otraReconstruida = ReconstruirAlmacen(0, AvanceProceso()).Correcta();
  AsignarRutasAlmacen(base_);
  Almacen().AlmacenActual = base_;
  ASSERT_TRUE(otraReconstruida);
  EXPECT_EQ(Registro(ingresos, RegDocumento::Largo, 1), ingreso);
}

// The critical-balance warning reads each insumo as the save left it. A1 stands at 7
// after its exit of 6 (critical 5): saving that exit again with 7 leaves 6, above 5, and
// warns of nothing; a new exit of 2 leaves 4, below 5 while the work needs more, and
// warns; so does saving that one again with 3 (3 left).
TEST_F(SesionDocumentoPrueba, SaldoCriticoSeLeeComoLoDejaLaGrabacion) {
  ASSERT_NO_FATAL_FAILURE(SalidaBajoSaldoCritico("6"));
  ASSERT_EQ(Insumo(1, RegInsumo::Saldo), "7");
  const QString aviso = AvisoSaldoCritico();
  struct Caso {
    const char* nombre;
    int registro;  // 0: a new exit
    const char* cantidad;
    const char* saldo;
    bool avisa;
  };
  const Caso casos[] = {
      {"grabada de nuevo, queda sobre el crítico", 1, "7", "6", false},
      {"nueva, queda bajo el crítico", 0, "2", "4", true},
      {"grabada de nuevo, sigue bajo el crítico", 2, "3", "3", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    GuionUsuario::Limpiar();
    SesionDocumento& s = c.registro == 0 ? Abrir(DocSalidas, Vista::Creacion) : Abrir(DocSalidas, Vista::Ficha, c.registro);
    if (c.registro == 0) {
      Escribir(RegDocumento::ProveedorEmpleado, "E1");
      Lineas({{"A1", c.cantidad, "", "C1", ""}});
      GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
    } else {
      E().GuardarCelda(c.cantidad, 1, ColumnaRenglon(1, 2));
    }
    ASSERT_TRUE(s.GrabarDocumento(true)) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_EQ(Insumo(1, RegInsumo::Saldo), c.saldo);
    EXPECT_EQ(GuionUsuario::SeMostro(aviso), c.avisa);
    sesion_.reset();
    GuionUsuario::ComprobarRespuestasUsadas();
  }
}

// A directed document's budget question weighs the centre's item against what that
// item's centres already hold of the insumo, not every centre's: item IT1 holds 70 of
// R1 (A1); its centre C1 has 40 (requested, or issued), C2 (item IT2) 60. 31 more on C1
// passes 70 and asks, with 30 left, and No writes nothing; 15 asks nothing. For exits
// and for requisitions directed to centres.
TEST_F(SesionDocumentoPrueba, PresupuestoDelItemCuentaSoloSusCentros) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Config().DireccionarSolicitudes = 1;
  Agregar(r.RutaEntradas, RegDocumento::Largo, NuevoDocumento("EDA000002", "20240104", {{"A1", "200", "3", "", ""}}, "", "P1"));
  for (const char* centro : {"C1", "C2"}) {
    const char* cantidad = std::string(centro) == "C1" ? "40" : "60";
    Agregar(r.RutaSolicitudes, RegDocumento::Largo,
            ConReferencia(NuevoDocumento(centro == std::string("C1") ? "SOL000002" : "SOL000003", "20240105",
                                         {{"A1", cantidad, "", centro, ""}}, "", "E1")));
    Agregar(r.RutaSalidas, RegDocumento::Largo,
            ConReferencia(NuevoDocumento(centro == std::string("C1") ? "SDA000001" : "SDA000002", "20240106",
                                         {{"A1", cantidad, "", centro, ""}}, "", "E1")));
  }
  Reconstruir();
  VincularPresupuesto("70");
  ASSERT_EQ(Insumo(1, RegInsumo::Salidas), "100");
  struct Caso {
    int tipo;
    const char *uno, *dos;
  };
  for (const Caso& c : {Caso{DocSalidas, "a consumir", "consumir"}, Caso{DocSolicitudes, "Solicitada", "Solicitar"}}) {
    SCOPED_TRACE(c.tipo);
    SesionDocumento& s = Abrir(c.tipo, Vista::Creacion);
    Escribir(RegDocumento::ProveedorEmpleado, "E1");
    Lineas({{"A1", "31", "", "C1", ""}});
    const Foto antes = Tomar();
    GuionUsuario::Limpiar();
    GuionUsuario::Responder(
        RespNo, QStringLiteral("La cantidad %1 del insumo [A1] INSUMO A1 hace que se sobrepase el presupuesto de 70 [UND]\n\n"
                               "La cantidad restante por %2 según el presupuesto es de 30 [UND]\n\n"
                               "Desea grabar el documento de todos modos?")
                    .arg(QString::fromUtf8(c.uno), QString::fromUtf8(c.dos)));
    EXPECT_FALSE(s.GrabarDocumento(true));
    EXPECT_EQ(Diferencias(Tomar(), antes), "");
    E().GuardarCelda("15", 1, ColumnaRenglon(1, 2));
    GuionUsuario::ComprobarRespuestasUsadas();
    GuionUsuario::Limpiar();
    GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
    EXPECT_TRUE(s.GrabarDocumento(true)) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("presupuesto")));
    sesion_.reset();
    GuionUsuario::ComprobarRespuestasUsadas();
  }
  Config().DireccionarSolicitudes = 0;
  ReiniciarRutasPresupuesto();
}

// Taking a stored exit back calls for a rebuild, and the store's stored header says so
// at once: its rebuild mark is the only byte of it that changes (a name typed in the
// general data but not saved stays unsaved), so the store opened again still shows the
// mark; the rebuild clears it there too. A failure at any write of the annulment leaves
// every file, the header too, as it was.
TEST_F(SesionDocumentoPrueba, MarcaDeReconstruirQuedaEnLaCabeceraGrabada) {
  Agregar(RutasAlmacen().RutaSalidas, RegDocumento::Largo,
          ConReferencia(NuevoDocumento("SDA000001", "20240107", {{"A1", "3", "", "C1", ""}}, "", "E1")));
  Reconstruir();
  CabeceraAlmacen().NombreObra = QStringLiteral("OBRA GRABADA");
  ASSERT_TRUE(GrabarCabeceraAlmacen());
  const QString principal = RutasAlmacen().RutaPrincipal;
  const std::string cabecera = LeerBytes(principal);
  size_t linea20 = 0;
  for (int i = 1; i < 20; ++i) linea20 = cabecera.find('\n', linea20) + 1;
  ASSERT_EQ(cabecera.substr(linea20, 4), " 0\r\n");
  const std::string marcada = cabecera.substr(0, linea20) + "-1" + cabecera.substr(linea20 + 2);
  CabeceraAlmacen().NombreObra = QStringLiteral("SIN GRABAR");

  SesionDocumento& s = Abrir(DocSalidas, Vista::Ficha, 1);
  FallarCadaEscritura(
      {.foto = [this] { return Tomar(); }, .tope = 60},
      [&] {
        Almacen().AlmacenModificado = 0;
        return s.AnularDocumento();
      },
      [](int) { EXPECT_EQ(prueba::AvisosFalloGrabacion(QStringLiteral("Documentos")), 1); });
  EXPECT_EQ(Almacen().AlmacenModificado, -1);
  EXPECT_EQ(LeerBytes(principal), marcada);
  sesion_.reset();

  // Opened again: the mark comes back with the header, the unsaved name does not.
  ReiniciarCabeceraAlmacen();
  Almacen().AlmacenModificado = 0;
  ASSERT_EQ(LeerCabeceraAlmacen(), ResultadoCabecera::Leida);
  EXPECT_EQ(Almacen().AlmacenModificado, -1);
  EXPECT_EQ(CabeceraAlmacen().NombreObra, QStringLiteral("OBRA GRABADA"));
  ASSERT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
  EXPECT_EQ(Almacen().AlmacenModificado, 0);
  EXPECT_EQ(LeerBytes(principal), cabecera);
}

}  // namespace
}  // namespace velmara::prueba
