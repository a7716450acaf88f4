// The contract window on a store in a temporary folder, headless, answers scripted: a
// new contract's defaults, the totals, the rules of a line against its cost centre's
// budget (the labour share too), the save with the centres' contracted totals and the
// code carried into the payments, all or nothing, and the flag boxes.
#include "contracts/ventanas/ventana_contratos.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QRadioButton>
#include <QKeySequence>
#include <QTest>
#include <memory>

#include "contracts/imprimir_registros.h"
#include "contracts/ventanas/imprimir_contratos_pagos.h"
#include "editor/caja_edicion.h"
#include "editor/lienzo_editor.h"
#include "reporting/dialogos_documento.h"
#include "platform/carpetas.h"
#include "tests/apoyo/apoyo.h"
#include "tests/apoyo/avisos_grabacion.h"
#include "tests/apoyo/fallar_escrituras.h"

#include "contracts/contratos_reglas.h"
#include "contracts/grabar_contrato.h"
#include "contracts/grabar_pago.h"
#include "contracts/pagos.h"
#include "editor/dialogo_rango.h"
#include "editor/teclas_editor.h"
#include "kernel/indices_almacen.h"
#include "platform/ventanas.h"
#include "contracts/registros_contrato.h"
#include "kernel/cabecera.h"
#include "kernel/disenos_presupuesto.h"
#include "kernel/configuracion.h"
#include "kernel/estado_ventanas.h"
#include "kernel/almacen.h"
#include "editor/logica_ventana_editor.h"
#include "editor/modelo_ventana.h"
#include "editor/teclas_editor.h"
#include "kernel/fechas.h"
#include "kernel/permisos.h"
#include "kernel/rutas_presupuesto.h"
#include "kernel/transaccion.h"
#include "kernel/ventanas_datos.h"
#include "platform/aspecto.h"
#include "platform/mensajes.h"
#include "tests/contracts/espia_panel.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/documents/fotos.h"

namespace velmara::prueba {
namespace {

// A centre with its budget: quantity, unit value, linked item and what is contracted.
std::string CentroConPresupuesto(const std::string& codigo, const std::string& cantidad, const std::string& valor,
                                 const std::string& contratado = "", const std::string& vinculo = "") {
  std::string r = NuevoCentro(codigo);
  const DisenoRegistro& d = Diseno(TipoRegistro::Centro);
  FijarCampo(r, d.Campo(RegCentro::Cantidad), cantidad);
  FijarCampo(r, d.Campo(RegCentro::ValorUnitario), valor);
  FijarCampo(r, d.Campo(RegCentro::CantidadContratada), contratado);
  FijarCampo(r, d.Campo(RegCentro::Vinculo), vinculo);
  return r;
}

class Contratos : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    ReiniciarControlTransaccion();
    ReiniciarPermisos();
    ReiniciarVentanasDatos();
    const TablaRutasAlmacen& r = RutasAlmacen();
    Agregar(r.RutaCentros, RegCentro::Largo, CentroConPresupuesto("C1", "20", "100", "15"));
    Agregar(r.RutaCentros, RegCentro::Largo, CentroConPresupuesto("C2", "0", "50"));
    Agregar(r.RutaCentros, RegCentro::Largo, CentroConPresupuesto("C3", "10", "100", "", "IT1"));
    Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
  }
  void TearDown() override {
    ReiniciarControlTransaccion();
    ReiniciarPermisos();
    AlmacenPrueba::TearDown();
  }
  static void Operador(std::initializer_list<int> derechos) {
    Permisos().NivelAcceso = -1;
    for (int d : derechos) Permisos().MatrizPermisos[size_t(AreaContratos)][size_t(d)] = -1;
  }
  // The real window in its creation view with the editor active, as a user finds it.
  static std::unique_ptr<Kontratos> AbrirEnCreacion() {
    EXPECT_TRUE(SembrarCarpetaPrograma());
    Config().DirectorioSkin = QStringLiteral("Skin01");
    EstadoVentanas()[VentanaContratos] = VistaVentana{Vista::Creacion, 1, 1, 2, 1};
    auto w = std::make_unique<Kontratos>(std::make_unique<LogicaVentanaContratos>());
    EXPECT_TRUE(w->Cargar());
    w->show();
    QApplication::processEvents();
    w->Contratos().Editor().ActivarEditor();
    return w;
  }
  static std::string Linea(const std::string& reg, int i, int k) {
    const LineaDocumentoPago l = LeerLineaPago(reg, i);
    return k == 1 ? l.Codigo : k == 2 ? l.Descripcion : k == 3 ? l.Cantidad : k == 4 ? l.ValorUnitario : l.Quinto;
  }
  std::unique_ptr<LogicaVentanaContratos> Abrir(int vista, int registro = 1) {
    EstadoVentanas()[VentanaContratos] = VistaVentana{vista, 1, registro, 2, 1};
    auto v = std::make_unique<LogicaVentanaContratos>();
    EXPECT_TRUE(v->Cargar());
    v->Editor().ActivarEditor();
    return v;
  }
  // Types a text into a field of the current record and leaves it (the silent check).
  static void Escribir(LogicaVentanaContratos& v, int campo, const std::string& texto) {
    ModeloEditor& e = v.Editor();
    e.GuardarCelda(texto, e.RegistroActual, campo);
    v.ValidarCelda(campo, false);
  }
  // A new contract typed in the creation view: contractor P1, one line of 3 on centre C1.
  static void TeclearContratoNuevo(LogicaVentanaContratos& v) {
    Escribir(v, 3, "P1");
    const int campo = RegContrato::PrimerCampoRenglon;
    Escribir(v, campo, "C1");
    Escribir(v, campo + 2, "3");
  }
  // A linked budget whose .IGR gives item IT1 a labour share of 40%.
  void VincularPresupuesto() {
    const QString base = Datos() + QStringLiteral("PRES");
    ASSERT_TRUE(EscribirBytes(base + QStringLiteral(".ZLT"), std::string(VersionPresupuestoCompatible) + "\r\n"));
    std::string igr(100, ' ');
    igr.replace(0, 3, "IT1");
    igr.replace(20, 2, "40");
    std::string otro(100, ' ');
    otro.replace(0, 3, "IT2");
    otro.replace(20, 2, "70");
    ASSERT_TRUE(EscribirBytes(base + QStringLiteral(".IGR"), otro + igr));
    CabeceraAlmacen().PresupuestoAsociado = base;
    RutasPresupuesto().RutaIGR = base + QStringLiteral(".IGR");
  }
};

TEST_F(Contratos, TotalesConPorcentajesYAnticipo) {
  Config().DecimalesDinero = 0;
  std::string k = NuevoContrato("K1", "P1", {{"C1", "4", "250"}});
  FijarCampoContrato(k, RegContrato::ValorDescuento1, "10%");
  FijarCampoContrato(k, RegContrato::ValorDescuento2, "-5%");
  FijarCampoContrato(k, RegContrato::ValorAnticipo, "20%");
  // A line with quantity and value but no description adds nothing.
  FijarLineaPago(k, 7, LineaDocumentoPago{"C2", "", "3", "10", ""});
  struct Caso {
    int anticipoCostoTotal;
    double anticipo;
  };
  for (const Caso& c : {Caso{0, 200}, Caso{1, 210}}) {
    CabeceraAlmacen().AnticipoCostoTotal = c.anticipoCostoTotal;
    const std::vector<double> t = CalcularTotalesContrato(k);
    ASSERT_EQ(t.size(), 11u);
    EXPECT_EQ(t[0], 1000);
    EXPECT_EQ(t[1], 100);
    EXPECT_EQ(t[2], -50);
    EXPECT_EQ(t[10], 1050);
    EXPECT_EQ(t[9], c.anticipo);
    EXPECT_EQ(CampoContrato(k, RegContrato::TotalNominal), "1000");
    EXPECT_EQ(CampoContrato(k, RegContrato::TotalNeto), "1050");
  }
}

// Each line against its centre: the pending quantity and value, the stored version's own
// quantity in the card, the unit value, the labour share, the operator's refusal, each
// message in its words and lines.
TEST_F(Contratos, ReglasDeLineaContraElPresupuesto) {
  VincularPresupuesto();
  struct Caso {
    const char* nombre;
    std::string centro, cantidad, valor;
    bool creacion, grabadoCon7, manoObra;
    int campo;              // 3 quantity, 4 unit value
    const char* pregunta;   // the question or refusal; nullptr: passes without one
    bool operador = false;  // without "Sobrepasar presupuesto": refused
  };
  const Caso casos[] = {
      {"nuevo, 7 sobre 5 pendientes", "C1", "7", "100", true, false, false, 3,
       "La cantidad indicada para el Centro de Costos [C1]\nsupera la cantidad pendiente por contratar que es de 5\n\n"
       "Desea grabar el documento de todos modos?\n"},
      {"ficha que ya tenía 7", "C1", "7", "100", false, true, false, 3, nullptr},
      {"5 pendientes", "C1", "5", "100", true, false, false, 3, nullptr},
      {"operador", "C1", "7", "100", true, false, false, 3,
       "La cantidad indicada para el Centro de Costos [C1]\nsupera la cantidad pendiente por contratar.\n\n"
       "Su nivel de acceso no le permite grabar este documento\n\n",
       true},
      {"sin cantidad presupuestada", "C2", "1000", "50", true, false, false, 3, nullptr},
      {"valor unitario", "C2", "1", "60", true, false, false, 4,
       "El valor unitario para el Centro de Costos [C2]\nsupera el valor presupuestado que es de 50.00\n\n"
       "Desea grabar el documento de todos modos?\n"},
      {"mano de obra: 40% de 1000", "C3", "5", "100", true, false, true, 3,
       "El valor total para el Centro de Costos [C3]\nsupera el valor pendiente por contratar que es de 400.00\n\n"
       "Desea grabar el documento de todos modos?\n"},
      {"mano de obra: 400 cabe", "C3", "4", "100", true, false, true, 3, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ReiniciarPermisos();
    if (c.operador) Operador({});
    ContratoEnEdicion k;
    k.Avisar = MostrarAviso;
    k.Registro = NuevoContrato("K1", "P1", {{c.centro, c.cantidad, c.valor}});
    if (c.manoObra) FijarCampoContrato(k.Registro, RegContrato::ManoObra, "X");
    if (c.grabadoCon7) k.Grabado = NuevoContrato("K1", "P1", {{c.centro, "7", c.valor}});
    k.Ficha = true;
    k.Creacion = c.creacion;
    const int campo = RegContrato::PrimerCampoRenglon + c.campo - 1;
    if (c.pregunta && !c.operador) GuionUsuario::Responder(RespNo, QString::fromUtf8(c.pregunta));
    EXPECT_EQ(ValidarCampoContrato(k, campo, true, false), c.pregunta == nullptr);
    if (c.pregunta) {
      EXPECT_EQ(GuionUsuario::UltimoTexto(), QString::fromUtf8(c.pregunta));
    }
    if (c.operador) {
      EXPECT_TRUE(GuionUsuario::SeMostro(QString::fromUtf8(c.pregunta)));
    } else {
      // Without messages a question counts as Yes.
      EXPECT_TRUE(ValidarCampoContrato(k, campo, false, false));
    }
  }
  QString dano;
  EXPECT_EQ(PorcentajeManoObraPresupuesto("IT1", &dano), 40);
  EXPECT_EQ(PorcentajeManoObraPresupuesto("IT9", &dano), 0);
  CabeceraAlmacen().PresupuestoAsociado.clear();
  EXPECT_EQ(PorcentajeManoObraPresupuesto("IT1", &dano), 0);
  EXPECT_EQ(dano, QString());
}

// The linked budget damaged outside the program, its resources emptied while item IT1
// names R1, its items emptied while centre C3 is linked to IT1, its .IGR cut short or
// emptied although IT1 was costed: a labour contract gets no share of it. The rule of a
// labour line on C3 (item IT1) refuses with one box that names the file and why; the
// centre's code leaves the unit value empty instead of the reduced one, and says why at
// once; the save of such a contract stops at that box with every file as it was, never
// blaming the centre for a price it lacks. Before, an emptied items or .IGR file left the
// unit value blank without a word and the save said "El centro [C3] no tiene precio.".
TEST_F(Contratos, PresupuestoDanadoNoDaLaParteDeManoDeObra) {
  VincularPresupuesto();
  const QString base = CabeceraAlmacen().PresupuestoAsociado;
  using I = RegItemPresupuesto;
  std::string item = RegistroEnBlanco(I::Largo);
  FijarCampo(item, I::Codigo, "IT1");
  FijarCampo(item, I::Componente(1, I::CodigoComp), "R1");
  FijarCampo(item, I::Componente(1, I::TipoCodigo), "R");
  FijarByte(item, I::PosCosteado, 'M');
  std::string recurso = RegistroEnBlanco(RegRecursoBasico::Largo);
  FijarCampo(recurso, RegRecursoBasico::Codigo, "R1");
  const QString rec = base + QStringLiteral(".REC"), igr = base + QStringLiteral(".IGR"), itm = base + QStringLiteral(".ITM");
  const std::string igrSano = LeerBytes(igr);
  const struct {
    const char* nombre;
    std::string rec, itm, igr;
    QString archivo;
    const char* motivo;
  } casos[] = {
      {"recursos vaciados", "", item, igrSano, rec, "está vacío (0 bytes), pero el item [IT1] nombra el recurso [R1]"},
      {"items vaciados", recurso, "", igrSano, itm,
       "está vacío (0 bytes), pero el centro de costos [C3] del almacén está vinculado al item [IT1]"},
      {"IGR cortado", recurso, item, igrSano.substr(0, 150), igr,
       "su tamaño (150 bytes) no corresponde a un número entero de registros de 100 bytes"},
      {"IGR vaciado", recurso, item, "", igr, "está vacío (0 bytes), pero el item [IT1] ya fue costeado"},
  };
  const int campo = RegContrato::PrimerCampoRenglon;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_TRUE(EscribirBytes(rec, c.rec));
    ASSERT_TRUE(EscribirBytes(itm, c.itm));
    ASSERT_TRUE(EscribirBytes(igr, c.igr));
    auto UnaCajaDelDano = [&c] {
      ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u) << GuionUsuario::UltimoTexto().toStdString();
      const MensajeMostrado& m = GuionUsuario::Mostrados()[0];
      EXPECT_EQ(m.titulo, QStringLiteral("Presupuesto dañado"));
      EXPECT_TRUE(m.texto.startsWith(QStringLiteral("El siguiente archivo del presupuesto está dañado:\n\n") + c.archivo +
                                     u'\n' + QString::fromUtf8(c.motivo) + QStringLiteral(".\n")))
          << m.texto.toStdString();
    };
    // 4 x 100 fits 40 % of the budget's 1000; no figure is compared with the share.
    ContratoEnEdicion k;
    k.Avisar = MostrarAviso;
    k.Ficha = k.Creacion = true;
    k.Registro = NuevoContrato("K1", "P1", {{"C3", "4", "100"}});
    FijarCampoContrato(k.Registro, RegContrato::ManoObra, "X");
    GuionUsuario::Limpiar();
    EXPECT_FALSE(ValidarCampoContrato(k, campo + 2, true, false));
    UnaCajaDelDano();
    GuionUsuario::Limpiar();
    FijarLineaPago(k.Registro, 1, LineaDocumentoPago{"C3", "", "2", "", ""});
    EXPECT_FALSE(ValidarCampoContrato(k, campo, true, true));
    UnaCajaDelDano();
    EXPECT_EQ(Linea(k.Registro, 1, 4), "");

    // Typed with its unit value, or without one for the centre to give it.
    for (const char* unitario : {"40", ""}) {
      SCOPED_TRACE(*unitario ? "valor unitario tecleado" : "sin valor unitario");
      auto w = AbrirEnCreacion();
      LogicaVentanaContratos& v = w->Contratos();
      Escribir(v, 3, "P1");
      v.ClickCasilla(0, true);
      GuionUsuario::Limpiar();
      Escribir(v, campo, "C3");
      UnaCajaDelDano();
      Escribir(v, campo + 2, "10");
      if (*unitario) Escribir(v, campo + 3, unitario);
      EXPECT_EQ(Linea(v.RegistroDeFila(1), 1, 4), unitario);
      const Foto antes = TomarFoto(Datos());
      GuionUsuario::Limpiar();
      v.Editor().CambiosPendientes = true;
      EXPECT_FALSE(v.GrabarContratos(true));
      UnaCajaDelDano();
      EXPECT_EQ(Diferencias(TomarFoto(Datos()), antes), "");
      v.Editor().CambiosPendientes = false;
    }
  }
}

// The centre's code fills the description and, when the line has none, the unit value,
// scaled to the labour share only then; an unknown code is cleared with messages only.
TEST_F(Contratos, CodigoDeCentroLlenaLaLinea) {
  VincularPresupuesto();
  const int campo = RegContrato::PrimerCampoRenglon;
  ContratoEnEdicion k;
  k.Avisar = MostrarAviso;
  k.Ficha = k.Creacion = true;
  k.Registro = NuevoContrato("K1", "P1", {});
  FijarCampoContrato(k.Registro, RegContrato::ManoObra, "X");
  FijarLineaPago(k.Registro, 1, LineaDocumentoPago{"C3", "", "2", "", ""});
  EXPECT_TRUE(ValidarCampoContrato(k, campo, true, true));
  EXPECT_EQ(Linea(k.Registro, 1, 2), "CENTRO C3");
  EXPECT_EQ(Linea(k.Registro, 1, 4), "40");
  // Checked again at the save: a value already there is never scaled again.
  EXPECT_TRUE(ValidarCampoContrato(k, campo, true, false));
  EXPECT_EQ(Linea(k.Registro, 1, 4), "40");
  EXPECT_EQ(k.Totales[0], 80);
  FijarLineaPago(k.Registro, 1, LineaDocumentoPago{"ZZ", "x", "2", "5", ""});
  EXPECT_TRUE(ValidarCampoContrato(k, campo, false, true));
  EXPECT_EQ(Linea(k.Registro, 1, 2), "x");
  EXPECT_FALSE(ValidarCampoContrato(k, campo, true, true));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("El centro [ZZ] no existe.")));
  EXPECT_EQ(Linea(k.Registro, 1, 3), "");
  // A line without a code loses its description, quantity and value.
  FijarLineaPago(k.Registro, 2, LineaDocumentoPago{"", "y", "2", "5", ""});
  EXPECT_TRUE(ValidarCampoContrato(k, campo + 5, true, true));
  EXPECT_EQ(Linea(k.Registro, 2, 2) + Linea(k.Registro, 2, 3) + Linea(k.Registro, 2, 4), "");
  EXPECT_TRUE(HayCentrosRepetidos(NuevoContrato("K1", "P1", {{"C1", "1", "1"}, {"C2", "1", "1"}, {"C1", "2", "1"}})));
  EXPECT_FALSE(HayCentrosRepetidos(NuevoContrato("K1", "P1", {{"C1", "1", "1"}, {"C2", "1", "1"}})));
}

// A contract whose total does not fit its field is refused at the save before any question
// about its lines (here a unit value over the centre's budget), naming the contract and
// "Total Nominal", with every file as it was.
TEST_F(Contratos, UnTotalQueNoCabeNoSeGraba) {
  auto w = AbrirEnCreacion();
  LogicaVentanaContratos& v = w->Contratos();
  ModeloEditor& e = v.Editor();
  Escribir(v, 3, "P1");
  const int campo = RegContrato::PrimerCampoRenglon;
  Escribir(v, campo, "C1");
  Escribir(v, campo + 2, "9999999999");
  Escribir(v, campo + 3, "500");
  ASSERT_EQ(v.Dibujo()->Totales()[0], 4999999999500.0);
  const Foto antes = TomarFoto(Datos());
  GuionUsuario::Limpiar();
  e.CambiosPendientes = true;
  EXPECT_FALSE(v.GrabarContratos(true));
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("El valor 4999999999500 del campo [Total Nominal] del registro "
                                                         "[000000001]\nno cabe en sus 12 caracteres.\n\nNo se grabó "
                                                         "ningún cambio."));
  EXPECT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(Diferencias(TomarFoto(Datos()), antes), "");
  e.CambiosPendientes = false;
}

// A new contract proposes the next code in Código and Contrato No. with today's date;
// saved twice, the centres count its lines once; a contract without value is refused.
TEST_F(Contratos, NuevoContratoGrabadoDosVeces) {
  Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, NuevoContrato("000000004", "P1", {{"C2", "1", "10"}}));
  auto v = Abrir(Vista::Creacion);
  ModeloEditor& e = v->Editor();
  ASSERT_EQ(e.ModoEditor, Vista::Creacion);
  EXPECT_EQ(e.TextoCelda(1, 1), "000000005");
  EXPECT_EQ(e.TextoCelda(1, 2), "000000005");
  EXPECT_EQ(e.TextoCelda(1, 4), FechaHoy());
  Escribir(*v, 3, "P1");
  const Foto antes = TomarFoto(Datos());
  e.CambiosPendientes = true;
  EXPECT_FALSE(v->GrabarContratos(true));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("El valor total del Contrato debe ser mayor que cero")));
  EXPECT_EQ(Diferencias(TomarFoto(Datos()), antes), "");
  const int campo = RegContrato::PrimerCampoRenglon;
  Escribir(*v, campo, "C1");
  EXPECT_EQ(e.TextoCelda(1, campo + 1), "CENTRO C1");
  Escribir(*v, campo + 2, "3");
  EXPECT_EQ(v->Dibujo()->Totales()[0], 300);
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Contrato"));
  ASSERT_TRUE(v->GrabarContratos(true));
  EXPECT_EQ(e.NumRegistros, 2);
  EXPECT_EQ(Centro(1, RegCentro::CantidadContratada), "18");
  EXPECT_EQ(Centro(1, RegCentro::ValorContratado), "300");
  EXPECT_EQ(LeerByte(Registro(RutasAlmacen().RutaCentros, RegCentro::Largo, 1), RegCentro::PosMarcaEnUso), 'M');
  EXPECT_EQ(Almacen().AlmacenModificado, 0);
  v->Descargar();
  // The card of the same contract, saved again with the quantity changed to 4.
  auto f = Abrir(Vista::Ficha, 2);
  ModeloEditor& g = f->Editor();
  ASSERT_EQ(g.TextoCelda(1, 1), "000000005");
  Escribir(*f, campo + 2, "4");
  g.CambiosPendientes = true;
  ASSERT_TRUE(f->GrabarContratos(true));
  EXPECT_EQ(Centro(1, RegCentro::CantidadContratada), "19");
  EXPECT_EQ(Centro(1, RegCentro::ValorContratado), "400");
  EXPECT_EQ(Almacen().AlmacenModificado, -1);
  // Field 12 is 10 wide and right-aligned.
  EXPECT_EQ(LeerCampo(Registro(RutasAlmacen().RutaCentros, RegCentro::Largo, 1),
                      Diseno(TipoRegistro::Centro).Campo(RegCentro::CantidadContratada)),
            "        19");
  f->Descargar();
}

// An operator who may not print what is not approved, answering Sí to print the contract
// just created, is refused at once: no print confirmation is shown.
TEST_F(Contratos, SinImprimirSinAprobarElContratoCreadoNoPideConfirmacion) {
  Permisos().NivelAcceso = -1;
  for (int d : {DerechoAccesoGeneral, DerechoModificar, DerechoCrear})
    Permisos().MatrizPermisos[size_t(AreaContratos)][size_t(d)] = -1;
  auto v = Abrir(Vista::Creacion);
  ModeloEditor& e = v->Editor();
  TeclearContratoNuevo(*v);
  QStringList dialogos;
  FijarGuionDialogos([&](QDialog& d) {
    dialogos << d.windowTitle();
    d.reject();
  });
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea imprimir el Contrato"));
  e.CambiosPendientes = true;
  ASSERT_TRUE(v->GrabarContratos(true));
  FijarGuionDialogos(nullptr);
  GuionUsuario::ComprobarRespuestasUsadas();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Su nivel de acceso no le permite Imprimir elementos sin Aprobar")));
  EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u',').toStdString();
  EXPECT_EQ(e.NumRegistros, 1);
  v->Descargar();
}

// A stored contract: the posting's fields come from the file, not from the window; the
// save clears the printed flag and the payment-reference and selection bytes.
TEST_F(Contratos, GrabarTomaLosCamposDeLosPagos) {
  std::string k = NuevoContrato("K1", "P1", {{"C1", "2", "100"}});
  FijarCampoContrato(k, RegContrato::ValorEjecutado, "150");
  FijarByte(k, RegContrato::PosMarcaImpreso, 'X');
  FijarByte(k, RegContrato::PosReferenciaPagos, 'M');
  Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, k);
  auto v = Abrir(Vista::Ficha);
  // Meanwhile a payment was posted.
  FijarCampoContrato(k, RegContrato::ValorEjecutado, "250");
  FijarLineaPago(k, 1, LineaDocumentoPago{"C1", "OBRA C1", "2", "100", "1.5"});
  ASSERT_TRUE(GrabarRegistro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1, k));
  Escribir(*v, RegContrato::Observaciones, "NOTA");
  v->Editor().CambiosPendientes = true;
  ASSERT_TRUE(v->GrabarContratos(true));
  const std::string g = Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1);
  EXPECT_EQ(CampoContrato(g, RegContrato::ValorEjecutado), "250");
  EXPECT_EQ(Linea(g, 1, 5), "1.5");
  EXPECT_EQ(CampoContrato(g, RegContrato::Observaciones), "NOTA");
  EXPECT_EQ(LeerByte(g, RegContrato::PosMarcaImpreso), ' ');
  EXPECT_EQ(LeerByte(g, RegContrato::PosReferenciaPagos), ' ');
  v->Descargar();
}

// A changed code reaches the contract's payments of both kinds and nothing else; refusing
// the question writes nothing and shows the old code again.
TEST_F(Contratos, CambioDeCodigoLlegaALosPagos) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaContratos, RegContrato::Largo, NuevoContrato("K1", "P1", {{"C2", "1", "10"}}));
  Agregar(r.RutaContratos, RegContrato::Largo, NuevoContrato("K2", "P1", {{"C2", "1", "10"}}));
  Agregar(r.RutaPagosGenerales, RegPago::Largo, NuevoPago("G1", "20240101", "K1", {}, {}, "", ""));
  Agregar(r.RutaPagosGenerales, RegPago::Largo, NuevoPago("G2", "20240101", "K2", {}, {}, "", ""));
  Agregar(r.RutaPagosMO, RegPago::Largo, NuevoPago("M1", "20240101", "K1", {}, {}, "", ""));
  auto v = Abrir(Vista::Ficha);
  ModeloEditor& e = v->Editor();
  const Foto antes = TomarFoto(Datos());
  Escribir(*v, 1, "K9");
  e.CambiosPendientes = true;
  GuionUsuario::Responder(RespNo, QStringLiteral("Ha modificado códigos de Contratos"));
  EXPECT_FALSE(v->GrabarContratos(true));
  EXPECT_EQ(Diferencias(TomarFoto(Datos()), antes), "");
  EXPECT_EQ(e.TextoCelda(1, 1), "K1");
  Escribir(*v, 1, "K9");
  e.CambiosPendientes = true;
  GuionUsuario::Responder(RespSi, QStringLiteral("Ha modificado códigos de Contratos"));
  ASSERT_TRUE(v->GrabarContratos(true));
  EXPECT_EQ(CampoPago(Registro(r.RutaPagosGenerales, RegPago::Largo, 1), RegPago::Contrato), "K9");
  EXPECT_EQ(CampoPago(Registro(r.RutaPagosGenerales, RegPago::Largo, 2), RegPago::Contrato), "K2");
  EXPECT_EQ(CampoPago(Registro(r.RutaPagosMO, RegPago::Largo, 1), RegPago::Contrato), "K9");
  EXPECT_EQ(CampoContrato(Registro(r.RutaContratos, RegContrato::Largo, 1), RegContrato::Codigo), "K9");
  EXPECT_EQ(Almacen().AlmacenModificado, -1);
  v->Descargar();
}

// A failure at each write of a save (contract, centres, the payments of a code change)
// leaves every file of the store as it was and names the file.
TEST_F(Contratos, FalloEnCadaEscrituraDejaElAlmacenIntacto) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaContratos, RegContrato::Largo, NuevoContrato("K1", "P1", {{"C1", "2", "100"}}));
  Agregar(r.RutaPagosGenerales, RegPago::Largo, NuevoPago("G1", "20240101", "K1", {}, {}, "", ""));
  Agregar(r.RutaPagosMO, RegPago::Largo, NuevoPago("M1", "20240101", "K1", {}, {}, "", ""));
  const std::string k = NuevoContrato("K7", "P1", {{"C1", "3", "100"}, {"C3", "1", "100"}});
  for (int caso = 0; caso < 2; ++caso) {  // 0 a new contract, 1 the stored one with a new code
    SCOPED_TRACE(caso);
    const Foto antes = TomarFoto(Datos());
    const TablaCambiosCodigo pares = caso ? TablaCambiosCodigo{{"K1", "K7"}} : TablaCambiosCodigo{};
    ResultadoGrabacion res;
    const int paso = FallarCadaEscritura(
        {.carpetas = {Datos()}, .tope = 40},
        [&] {
          std::vector<ContratoGrabar> c = {{caso ? 1 : 2, k}};
          res = GrabarContratoTransaccion(c, pares);
          return res.Correcto();
        },
        [&](int) {
          EXPECT_TRUE(res.Transaccion.Archivo.startsWith(base_ + u'.')) << res.Transaccion.Archivo.toStdString();
        });
    EXPECT_GE(paso, caso ? 5 : 3);
    EXPECT_NE(TomarFoto(Datos()), antes);
  }
}

// A new contract's save from the window with each write failing in turn: every file as it
// was, the cells as typed, and one box telling of it in the windows' one style.
TEST_F(Contratos, GrabarDesdeLaVentanaFallandoCadaEscritura) {
  auto v = Abrir(Vista::Creacion);
  ModeloEditor& e = v->Editor();
  TeclearContratoNuevo(*v);
  const int paso = FallarCadaEscritura(
      {.carpetas = {Datos()}, .tope = 40},
      [&] {
        GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Contrato"));
        e.CambiosPendientes = true;
        return v->GrabarContratos(true);
      },
      [&](int) {
        EXPECT_EQ(prueba::AvisosFalloGrabacion(QStringLiteral("Contratos")), 1);
        // The printing question comes only after a save that went through.
        GuionUsuario::Estricto(false);
        GuionUsuario::Limpiar();
        GuionUsuario::Estricto(true);
        EXPECT_EQ(e.TextoCelda(1, RegContrato::PrimerCampoRenglon), "C1");
      });
  EXPECT_GE(paso, 3);
  EXPECT_EQ(Centro(1, RegCentro::ValorContratado), "300");
  v->Descargar();
}

// The rights of a save come before the contract's own questions: an operator who may not
// create is refused in the contracts' words without being asked about the budget, a
// silent save refuses without a word, nothing is written and the cells stay as typed.
TEST_F(Contratos, LosDerechosAntesDeLasPreguntasDeLaGrabacion) {
  Operador({DerechoModificar, DerechoSobrepasarPresupuesto});
  auto v = Abrir(Vista::Creacion);
  ModeloEditor& e = v->Editor();
  Escribir(*v, 3, "P1");
  const int campo = RegContrato::PrimerCampoRenglon;
  Escribir(*v, campo, "C1");
  Escribir(*v, campo + 2, "7");  // over the 5 still to contract: a question for who may create
  const Foto antes = TomarFoto(Datos());
  for (const bool mostrar : {true, false}) {
    SCOPED_TRACE(mostrar);
    GuionUsuario::Limpiar();
    EXPECT_FALSE(v->GrabarContratos(mostrar));
    if (mostrar) {
      ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
      EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Su nivel de acceso no le permite crear este tipo de Documento"));
    } else {
      EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    }
    EXPECT_EQ(Diferencias(TomarFoto(Datos()), antes), "");
    EXPECT_EQ(e.CeldasEditor[0][size_t(campo + 1)], "7");
    EXPECT_TRUE(e.CambiosPendientes);
  }
  // With the right the question comes, and No keeps everything as it was.
  Permisos().MatrizPermisos[size_t(AreaContratos)][size_t(DerechoCrear)] = -1;
  GuionUsuario::Limpiar();
  GuionUsuario::Responder(RespNo, QStringLiteral("supera la cantidad pendiente por contratar"));
  EXPECT_FALSE(v->GrabarContratos(true));
  EXPECT_EQ(Diferencias(TomarFoto(Datos()), antes), "");
  e.CambiosPendientes = false;
  v->Descargar();
}

// The boxes: their fields, the warning of Mano de Obra without a budget, Aprobado closed
// to an operator without the right, whose save keeps the stored approval.
TEST_F(Contratos, CasillasYAprobacion) {
  Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, NuevoContrato("K1", "P1", {{"C2", "1", "10"}}));
  auto v = Abrir(Vista::Creacion);
  EXPECT_TRUE(v->CasillasVisibles());
  EXPECT_TRUE(v->CasillaHabilitada(0));  // a new contract, even without a usable budget
  EXPECT_FALSE(v->CasillaHabilitada(3));
  EXPECT_TRUE(v->CasillaHabilitada(2));
  v->ClickCasilla(0, true);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No ha elegido el Presupuesto Asociado.")));
  EXPECT_TRUE(v->Casilla(0));
  EXPECT_TRUE(v->Editor().CambiosPendientes);
  v->SuprimirClicks = true;
  v->ClickCasilla(4, true);
  EXPECT_FALSE(v->Casilla(4));
  v->SuprimirClicks = false;
  GuionUsuario::Responder(RespNo);  // leaving creation with changes: not saved
  v->Descargar();
  Operador({DerechoModificar});
  auto f = Abrir(Vista::Ficha);
  EXPECT_FALSE(f->CasillaHabilitada(2));
  EXPECT_FALSE(f->CasillaHabilitada(1));
  f->ClickCasilla(2, true);
  ASSERT_TRUE(f->GrabarContratos(true));
  EXPECT_EQ(CampoContrato(Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1), RegContrato::Aprobado), "");
  f->Descargar();
}

// A labour contract in a store without a linked budget, typed in the window: in the
// creation view Mano de Obra is open and ticking it only warns; the contract is written as
// a labour one. In its card the box is closed, and Alt and its letters there, as on every
// box of the window, never become the cell's text.
TEST_F(Contratos, ManoDeObraSinPresupuestoEnLaVentana) {
  ASSERT_TRUE(CabeceraAlmacen().PresupuestoAsociado.isEmpty());
  const std::unique_ptr<Kontratos> ventana = AbrirEnCreacion();
  Kontratos& w = *ventana;
  LogicaVentanaContratos& v = w.Contratos();
  ModeloEditor& e = v.Editor();
  w.Actualizar();
  ASSERT_TRUE(w.Casilla(0)->isVisible());
  ASSERT_TRUE(w.Casilla(0)->isEnabled());
  w.Casilla(0)->click();
  EXPECT_TRUE(w.Casilla(0)->isChecked());
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No ha elegido el Presupuesto Asociado.")));
  const int linea = RegContrato::PrimerCampoRenglon;
  Escribir(v, RegContrato::Contratista, "P1");
  Escribir(v, linea, "C1");
  Escribir(v, linea + 2, "2");
  Escribir(v, linea + 3, "100");
  e.RefrescarEditor(0);
  // Without a budget the labour share of the centre's unit value is nothing: asked, Yes.
  GuionUsuario::Responder(RespSi, QStringLiteral("supera el valor presupuestado que es de ---"));
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Contrato"));
  QTest::keyClick(w.Vista()->Caja(), Qt::Key_PageDown);
  std::string k;
  ASSERT_TRUE(LeerRegistro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1, &k));
  EXPECT_EQ(CampoContrato(k, RegContrato::ManoObra), "X");
  // The card of the stored contract, the cursor on its line's centre.
  QTest::keyClick(w.Vista()->Caja(), Qt::Key_U, Qt::ControlModifier);
  ASSERT_EQ(e.ModoEditor, Vista::Ficha);
  w.Actualizar();
  EXPECT_TRUE(w.Casilla(0)->isChecked());
  EXPECT_FALSE(w.Casilla(0)->isEnabled());
  e.ColumnaActual = linea;
  e.UbicarCajaEdicion();
  w.Actualizar();
  GuionUsuario::Limpiar();
  for (const Qt::Key tecla : {Qt::Key_M, Qt::Key_Z, Qt::Key_A, Qt::Key_C, Qt::Key_Q}) {
    SCOPED_TRACE(QKeySequence(tecla).toString().toStdString());
    QTest::keyClick(w.Vista()->Caja(), tecla, Qt::AltModifier);
    QTest::keyClick(w.Vista()->Caja(), Qt::Key_Tab);
    EXPECT_EQ(e.TextoCelda(1, linea), "C1");
    e.ColumnaActual = linea;
    e.UbicarCajaEdicion();
    w.Actualizar();
  }
  EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("no existe")));
  e.CambiosPendientes = false;
  ASSERT_TRUE(w.close());
}

// A contract that a payment names, general or labour, annulled or not, is not deleted,
// from the card, as the table's current one or among its marked ones: the user is told
// and every file stays as it was. One without payments is deleted.
TEST_F(Contratos, ContratoConPagosNoSeElimina) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  for (const char* codigo : {"K1", "K2", "K3"}) {
    std::string k = NuevoContrato(codigo, "P1", {{"C2", "1", "10"}});
    if (codigo[1] != '1') FijarByte(k, RegContrato::PosMarca, 'M');
    Agregar(r.RutaContratos, RegContrato::Largo, k);
  }
  Agregar(r.RutaPagosGenerales, RegPago::Largo, NuevoPago("G1", "20240101", "K1", {}, {}, "", ""));
  Agregar(r.RutaPagosMO, RegPago::Largo, NuevoPago("M1", "20240101", "K2", {}, {}, "", "", true));
  struct Caso {
    const char* nombre;
    int vista, registro, opcion;  // opcion: the table's range, 1 marked, 2 the current one
  };
  const Caso casos[] = {
      {"ficha, pago general", Vista::Ficha, 1, 0},
      {"tabla, el indicado con un pago anulado de mano de obra", Vista::Tabla, 2, 2},
      {"tabla, los marcados", Vista::Tabla, 3, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    auto v = Abrir(c.vista, c.registro);
    const Foto antes = TomarFoto(Datos());
    if (c.opcion)
      FijarGuionDialogos([o = c.opcion](QDialog& d) {
        auto& rango = dynamic_cast<frmRango&>(d);
        rango.Opcion(o)->setChecked(true);
        rango.ClickAceptar();
      });
    GuionUsuario::Limpiar();
    v->EliminarContratos();
    FijarGuionDialogos(nullptr);
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
    const MensajeMostrado& m = GuionUsuario::Mostrados().back();
    EXPECT_EQ(m.texto, QStringLiteral("El presente Contrato ya tiene pagos asociados, por lo tanto no es posible eliminarlo"));
    EXPECT_EQ(m.titulo, QStringLiteral("Eliminar Contrato"));
    EXPECT_EQ(m.estilo & 0x70, int(Msg::Informacion));
    EXPECT_EQ(Diferencias(TomarFoto(Datos()), antes), "");
    EXPECT_EQ(v->Editor().NumRegistros, 3);
    v->Descargar();
  }
  // K3 alone has no payment.
  auto v = Abrir(Vista::Tabla, 3);
  FijarGuionDialogos([](QDialog& d) {
    auto& rango = dynamic_cast<frmRango&>(d);
    rango.Opcion(2)->setChecked(true);
    rango.ClickAceptar();
  });
  GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de eliminar el Contrato indicado?"));
  v->EliminarContratos();
  FijarGuionDialogos(nullptr);
  ASSERT_EQ(ContarRegistrosContrato(r.RutaContratos), 2);
  EXPECT_EQ(CampoContrato(Registro(r.RutaContratos, RegContrato::Largo, 2), RegContrato::Codigo), "K2");
  v->Descargar();
}

// The second of two contracts deleted from the card: one is left, and the record scroll
// bar goes.
TEST_F(Contratos, EliminarElSegundoDeDosOcultaLaBarra) {
  Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, NuevoContrato("K1", "P1", {{"C2", "1", "10"}}));
  Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, NuevoContrato("K2", "P1", {{"C2", "1", "10"}}));
  auto v = Abrir(Vista::Ficha, 2);
  ModeloEditor& e = v->Editor();
  ASSERT_TRUE(e.Barra.Visible);
  GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de eliminar el Contrato?"));
  v->EliminarContratos();
  EXPECT_EQ(e.NumRegistros, 1);
  EXPECT_EQ(e.RegistroActual, 1);
  EXPECT_EQ(e.TextoCelda(1, 1), "K1");
  EXPECT_FALSE(e.Barra.Visible);
  v->Descargar();
}

// A payment posted while the card is open raises Retegarantías in the file: saving another
// change of the contract keeps the posted value; a value the user typed is saved as typed.
TEST_F(Contratos, RetegarantiasDeUnPagoGrabadoMientrasTanto) {
  std::string k = NuevoContrato("K1", "P1", {{"C1", "2", "100"}});
  FijarCampoContrato(k, RegContrato::Retegarantias, "10");
  struct Caso {
    const char* tecleado;  // nullptr: Retegarantías left alone
    const char* guardado;
  };
  for (const Caso& c : {Caso{nullptr, "140"}, Caso{"50", "50"}}) {
    SCOPED_TRACE(c.guardado);
    ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaContratos, k));
    ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaPagosGenerales, ""));
    ReiniciarIndicesAlmacen();
    CargarIndicesAlmacen(false);
    auto v = Abrir(Vista::Ficha);
    ASSERT_EQ(v->Editor().TextoCelda(1, RegContrato::Retegarantias), "10");
    std::string p = NuevoPago("G1", "20240301", "K1", {{"C1", "1", "100"}}, {}, "", "130");
    ASSERT_TRUE(GrabarPagoTransaccion(TipoPagoGeneral, 1, p).Correcto());
    ASSERT_EQ(CampoContrato(Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1), RegContrato::Retegarantias), "140");
    Escribir(*v, RegContrato::Observaciones, "NOTA");
    if (c.tecleado) Escribir(*v, RegContrato::Retegarantias, c.tecleado);
    v->Editor().CambiosPendientes = true;
    ASSERT_TRUE(v->GrabarContratos(true));
    const std::string g = Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1);
    EXPECT_EQ(CampoContrato(g, RegContrato::Retegarantias), c.guardado);
    EXPECT_EQ(CampoContrato(g, RegContrato::Observaciones), "NOTA");
    EXPECT_EQ(LeerLineaPago(g, 1).Quinto, "1");
    EXPECT_EQ(v->Editor().TextoCelda(1, RegContrato::Retegarantias), c.guardado);
    v->Descargar();
  }
}

// A required field left blank is named by its caption as the window has it: "Contratista "
// with its blank.
TEST_F(Contratos, DatoRequeridoConSuTitulo) {
  ReiniciarPermisos();
  auto v = Abrir(Vista::Creacion);
  ModeloEditor& e = v->Editor();
  Escribir(*v, RegContrato::PrimerCampoRenglon, "C2");
  Escribir(*v, RegContrato::PrimerCampoRenglon + 2, "1");
  ASSERT_EQ(e.TextoCelda(1, RegContrato::Contratista), "");
  e.CambiosPendientes = true;
  EXPECT_FALSE(v->GrabarContratos(true));
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("El Dato [Contratista ] no se ha\ndigitado y es obligatorio.\n"));
  ASSERT_FALSE(GuionUsuario::Mostrados().empty());
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Dato requerido"));
  GuionUsuario::Responder(RespNo, QStringLiteral("Ha realizado cambios en los Contratos."));
  v->Descargar();
}

// Annulling is refused once a line was paid; re-activating always works. Deleting the only
// contract leaves the creation view at record 1; a failure at each write of the
// compaction leaves the file as it was.
TEST_F(Contratos, AnularYEliminar) {
  std::string pagado = NuevoContrato("K1", "P1", {{"C2", "2", "10"}});
  FijarLineaPago(pagado, 1, LineaDocumentoPago{"C2", "OBRA C2", "2", "10", "1"});
  Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, pagado);
  Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, NuevoContrato("K2", "P1", {{"C2", "1", "10"}}));
  auto v = Abrir(Vista::Ficha);
  ModeloEditor& e = v->Editor();
  v->AnularActivarContrato();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("ya tiene pagos asociados")));
  EXPECT_EQ(e.TextoCelda(1, RegContrato::Anulado), "");
  e.IrARegistro(2, 1);
  v->AnularActivarContrato();
  EXPECT_EQ(e.TextoCelda(1, RegContrato::Anulado), "X");
  v->AnularActivarContrato();
  EXPECT_EQ(e.TextoCelda(1, RegContrato::Anulado), "");
  e.CambiosPendientes = false;
  // Deleting contract 1 fails at each write in turn, the file unchanged.
  e.IrARegistro(1, 1);
  FallarCadaEscritura({.carpetas = {Datos()}, .tope = 12}, [&] { return v->CompactarArchivoContratos(1); },
                      [&](int) { EXPECT_EQ(e.NumRegistros, 2); });
  EXPECT_EQ(e.NumRegistros, 1);
  EXPECT_EQ(CampoContrato(Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1), RegContrato::Codigo), "K2");
  // The last one, with its questions, from the card.
  e.IrARegistro(1, 1);
  GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de eliminar el Contrato?"));
  v->EliminarContratos();
  EXPECT_EQ(e.NumRegistros, 0);
  EXPECT_EQ(e.ModoEditor, Vista::Creacion);
  EXPECT_EQ(e.RegistroActual, 1);
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaContratos), "");
  v->Descargar();
}

// The contract's unit values reach the lines of its payments of both kinds with the same
// centre, whose totals follow; other contracts' payments stay.
TEST_F(Contratos, ActualizarPreciosDeLosPagos) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaContratos, RegContrato::Largo, NuevoContrato("K1", "P1", {{"C1", "2", "150"}, {"C2", "1", "40"}}));
  Agregar(r.RutaPagosGenerales, RegPago::Largo, NuevoPago("G1", "20240101", "K1", {{"C1", "1", "100"}, {"C1", "2", "100"}}, {}, "", ""));
  Agregar(r.RutaPagosGenerales, RegPago::Largo, NuevoPago("G2", "20240101", "K2", {{"C1", "1", "100"}}, {}, "", ""));
  Agregar(r.RutaPagosMO, RegPago::Largo, NuevoPago("M1", "20240101", "K1", {{"C2", "1", "10"}}, {{"IVA", "10%"}}, "", ""));
  auto v = Abrir(Vista::Ficha);
  const std::string g2 = Registro(r.RutaPagosGenerales, RegPago::Largo, 2);
  GuionUsuario::Responder(RespAceptar, QStringLiteral("de los pagos vinculados al contrato [K1]"));
  v->ActualizarPagos();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Se actualizaron 2 pagos.")));
  const std::string g1 = Registro(r.RutaPagosGenerales, RegPago::Largo, 1);
  EXPECT_EQ(LeerLineaPago(g1, 1).ValorUnitario, "150");
  EXPECT_EQ(LeerLineaPago(g1, 2).ValorUnitario, "150");
  EXPECT_EQ(CampoPago(g1, RegPago::TotalNominal), "450");
  const std::string m1 = Registro(r.RutaPagosMO, RegPago::Largo, 1);
  EXPECT_EQ(LeerLineaPago(m1, 1).ValorUnitario, "40");
  EXPECT_EQ(CampoPago(m1, RegPago::TotalNeto), "44");
  EXPECT_EQ(Registro(r.RutaPagosGenerales, RegPago::Largo, 2), g2);
  EXPECT_EQ(Almacen().AlmacenModificado, -1);
  v->Descargar();
}

// A template saved from a contract's card (a name differing only in case asks to replace
// it), then loaded into a new contract: the lines come, the executed quantities blank,
// the new contract's header stays.
TEST_F(Contratos, PlantillaGrabadaYCargada) {
  std::string k = NuevoContrato("K1", "P1", {{"C1", "2", "100"}, {"C2", "1", "40"}});
  FijarLineaPago(k, 2, LineaDocumentoPago{"C2", "OBRA C2", "1", "40", "0.5"});
  Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, k);
  auto v = Abrir(Vista::Ficha);
  GuionUsuario::ResponderTexto(QStringLiteral("Muros"), true, QStringLiteral("grabar la Plantilla de Obra."));
  v->GrabarPlantillaObra();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Se agregó al catálogo de plantillas.")));
  GuionUsuario::ResponderTexto(QStringLiteral("MUROS"), true, QStringLiteral("grabar la Plantilla de Obra."));
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea reemplazar la plantilla existente?"));
  v->GrabarPlantillaObra();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Se actualizó en al catálogo de plantillas.")));
  EXPECT_EQ(ContarRegistrosContrato(RutasAlmacen().RutaPlantillasObra), 1);
  const std::string plo = Registro(RutasAlmacen().RutaPlantillasObra, RegContrato::Largo, 1);
  EXPECT_EQ(CampoContrato(plo, RegContrato::Codigo), "000000001");
  EXPECT_EQ(CampoContrato(plo, RegContrato::Observaciones), "MUROS");
  v->Descargar();
  auto n = Abrir(Vista::Creacion);
  ModeloEditor& e = n->Editor();
  const std::string codigo = e.TextoCelda(1, 1);
  ServiciosVentanasEditor().MostrarLista = [](const ParametrosVentana& p) {
    if (p.EtiquetaRetornoVentana) p.EtiquetaRetornoVentana(QStringLiteral("000000001"));
    return ResultadoVentana{};
  };
  n->CargarPlantillaObra();
  ServiciosVentanasEditor().MostrarLista = nullptr;
  const int campo = RegContrato::PrimerCampoRenglon;
  EXPECT_EQ(e.TextoCelda(1, campo), "C1");
  EXPECT_EQ(e.TextoCelda(1, campo + 5), "C2");
  EXPECT_EQ(RecortarEspacios(e.CeldasEditor[0][size_t(campo + 5 + 4 - 1)]), "");
  EXPECT_EQ(e.TextoCelda(1, 1), codigo);
  EXPECT_EQ(e.TextoCelda(1, RegContrato::Fecha), FechaHoy());
  n->Descargar();
}

// A cost centre created from a line of the card (the centres' window opened modally to
// create one) goes into the line with its description; the centres' window keeps its view.
TEST_F(Contratos, CentroCreadoDesdeLaFicha) {
  Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, NuevoContrato("K1", "P1", {{"C2", "1", "10"}}));
  EstadoVentanas()[VentanaCentros] = VistaVentana{Vista::Tabla, 3, 2, 4, 0};
  RegistrarVentanaDatos(VentanaCentros, [](bool modal) {
    EXPECT_TRUE(modal);
    EXPECT_EQ(EstadoVentanas()[VentanaCentros].Modo, Vista::Creacion);
    EXPECT_TRUE(VentanasDatos().EditorDesdeInforme);
    ASSERT_GT(AgregarRegistro(RutasAlmacen().RutaCentros, RegCentro::Largo, CentroConPresupuesto("C9", "5", "30")), 0);
  });
  auto v = Abrir(Vista::Ficha);
  ModeloEditor& e = v->Editor();
  e.ColumnaActual = RegContrato::PrimerCampoRenglon + 5;
  v->CrearComponenteContrato();
  QuitarRegistroVentanasDatos();
  EXPECT_EQ(e.TextoCelda(1, RegContrato::PrimerCampoRenglon + 5), "C9");
  EXPECT_EQ(e.TextoCelda(1, RegContrato::PrimerCampoRenglon + 6), "CENTRO C9");
  EXPECT_TRUE(e.CambiosPendientes);
  EXPECT_EQ(EstadoVentanas()[VentanaCentros].Modo, Vista::Tabla);
  EXPECT_FALSE(VentanasDatos().EditorDesdeInforme);
  GuionUsuario::Responder(RespNo, QStringLiteral("Ha realizado cambios en los Contratos."));
  v->Descargar();
}

// A quantity typed on a line and saved at once (AvPág): at the print question the card's
// totals panel holds and shows the amounts of the contract written.
TEST_F(Contratos, PanelDeTotalesAlGrabar) {
  const std::unique_ptr<Kontratos> ventana = AbrirEnCreacion();
  Kontratos& w = *ventana;
  LogicaVentanaContratos& v = w.Contratos();
  ModeloEditor& e = v.Editor();
  const int linea = RegContrato::PrimerCampoRenglon;
  Escribir(v, RegContrato::Contratista, "P1");
  Escribir(v, linea, "C2");  // its description and its unit value, 50
  e.ColumnaActual = linea + 2;
  e.RefrescarEditor(0);
  w.Actualizar();
  {
    EspiaPanel espia(w);
    QTest::keyClicks(w.Vista()->Caja(), QStringLiteral("3"));
    QTest::keyClick(w.Vista()->Caja(), Qt::Key_PageDown);
    ASSERT_EQ(espia.Preguntas.size(), 1u);
    const EspiaPanel::Pregunta& q = espia.Preguntas[0];
    EXPECT_TRUE(q.texto.startsWith(QStringLiteral("Desea imprimir el Contrato")));
    EXPECT_EQ(CampoContrato(Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1), RegContrato::TotalNominal), "150");
    ASSERT_EQ(q.panel.size(), 11u);
    EXPECT_EQ(q.panel[0], 150);
    EXPECT_EQ(q.panel[10], 150);
    EXPECT_TRUE(q.alDia);
    EXPECT_TRUE(q.pintado);
  }
  ASSERT_TRUE(w.close());
}

// The contract card as drawn: Observaciones readable under a Total Neto, nothing echoed
// beside the values, a typed centre's description shown at once (the card after the key
// is the card drawn afresh), the posted amounts as money, "ANULADO" on the info colour.
TEST_F(Contratos, LaFichaDibujaLoQueElContratoTiene) {
  ASSERT_TRUE(SembrarCarpetaPrograma());
  Config().DirectorioSkin = QStringLiteral("Skin01");
  Config().FondoFormato = 16777215;
  Config().FondoInfo = 14054755;
  Config().SeparadorMilesInformes = -1;
  std::string k = NuevoContrato("000000001", "P1", {{"C1", "3", "100"}});
  FijarCampoContrato(k, RegContrato::Observaciones, "Muros del primer piso");
  FijarCampoContrato(k, RegContrato::ValorEjecutado, "3600000");
  Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, k);
  std::string anulado = NuevoContrato("000000002", "P1", {{"C1", "1", "100"}});
  FijarCampoContrato(anulado, RegContrato::Anulado, "X");
  Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, anulado);
  auto v = Abrir(Vista::Ficha, 1);
  ModeloEditor& e = v->Editor();
  const QRgb info = ColorDesdeValor(Config().FondoInfo).rgb();
  auto Oscuros = [&](const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += qGray(e.Lienzo.pixel(x, y)) < 100 ? 1 : 0;
    return n;
  };
  const ColumnaEditor& obs = e.Col(RegContrato::Observaciones);
  EXPECT_GT(Oscuros(QRect(obs.XFicha, obs.YFicha, 420, e.AltoRenglon)), 0);
  // Beside a quantity redrawn, and under the totals panel, the picture alone.
  e.DibujarCelda(1, RegContrato::PrimerCampoRenglon + 2);
  const int y1 = e.Col(RegContrato::PrimerCampoRenglon).YFicha;
  const QRect unidad(700, y1, 33, e.AltoRenglon - 1);
  EXPECT_EQ(e.Lienzo.copy(unidad), e.Marco.copy(unidad));
  const DisposicionFicha& d = DisposicionDe(FamiliaRegistro::Contratos);
  const QRect bajoElPanel(d.XTotalRenglon + 5, d.YTotales + 10 * e.AltoRenglon + 9, 110, 6);
  EXPECT_EQ(e.Lienzo.copy(bajoElPanel), e.Marco.copy(bajoElPanel));
  EXPECT_EQ(v->Dibujo()->TextoImporte(RegContrato::ValorEjecutado), QStringLiteral("3,600,000.00"));
  EXPECT_EQ(v->Dibujo()->TextoImporte(RegContrato::TotalNominal), QStringLiteral("300.00"));
  // A centre typed on line 2 and left with Tab.
  e.ColumnaActual = RegContrato::PrimerCampoRenglon + CamposPorRenglon;
  e.UbicarCajaEdicion();
  e.Caja.Texto = QStringLiteral("C2");
  int tab = Tecla::Tab;
  v->TeclaCaja(tab, 0);
  EXPECT_EQ(e.TextoCelda(1, RegContrato::PrimerCampoRenglon + CamposPorRenglon + 1), "CENTRO C2");
  const QImage tecleada = e.Lienzo.copy();
  e.RefrescarEditor(0);
  EXPECT_EQ(tecleada, e.Lienzo) << "the card after the key differs from the card drawn afresh";
  e.CambiosPendientes = false;
  e.IrARegistro(2, 2);
  EXPECT_EQ(e.Lienzo.pixel(d.PosicionAnuladoX - 1, d.PosicionAnuladoY + 1), info);
  v->Descargar();
}

// The window as the user sees it, with its flag boxes in the card views, and a preview
// page of a printed contract. With VELMARA_CAPTURAS=<folder> each is left there as a
// picture (and, under Xvfb, the whole screen).
TEST_F(Contratos, VistasYVistaPreliminarEnPantalla) {
  ASSERT_TRUE(SembrarCarpetaPrograma());
  Config().DirectorioSkin = QStringLiteral("Skin01");
  Config().FondoFormato = 16777215;
  Config().FondoPanel = 12632256;
  CabeceraAlmacen().NombreObra = QStringLiteral("Edificio Norte");
  std::string k = NuevoContrato("000000001", "P1", {{"C1", "3", "100"}, {"C2", "12", "50"}});
  FijarCampoContrato(k, RegContrato::ConceptoDescuento1, "IVA");
  FijarCampoContrato(k, RegContrato::ValorDescuento1, "16%");
  FijarCampoContrato(k, RegContrato::Aprobado, "X");
  FijarCampoContrato(k, RegContrato::Observaciones, "Muros del primer piso");
  for (int i = 0; i < 3; ++i) Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, k);
  const QByteArray carpeta = qgetenv("VELMARA_CAPTURAS");
  auto Capturar = [&](QWidget& w, const QString& nombre) {
    if (carpeta.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(carpeta));
    w.grab().save(QString::fromLocal8Bit(carpeta) + u'/' + nombre + QStringLiteral(".png"));
    CapturarPantalla(nombre + QStringLiteral("_pantalla"));
  };
  EstadoVentanas()[VentanaContratos] = VistaVentana{Vista::Tabla, 1, 1, 2, 1};
  Kontratos w(std::make_unique<LogicaVentanaContratos>());
  ASSERT_TRUE(w.Cargar());
  w.show();
  QApplication::processEvents();
  w.Logica().Editor().ActivarEditor();
  w.Actualizar();
  EXPECT_FALSE(w.Casilla(0)->isVisible());
  Capturar(w, QStringLiteral("kontratos_tabla"));
  QTest::keyClick(w.Vista()->Caja(), Qt::Key_U, Qt::ControlModifier);
  ASSERT_EQ(w.Logica().Editor().ModoEditor, Vista::Ficha);
  EXPECT_TRUE(w.Casilla(2)->isVisible());
  EXPECT_TRUE(w.Casilla(2)->isChecked());
  EXPECT_FALSE(w.Casilla(3)->isEnabled());
  Capturar(w, QStringLiteral("kontratos_ficha"));
  QTest::keyClick(w.Vista()->Caja(), Qt::Key_N, Qt::ControlModifier);
  ASSERT_EQ(w.Logica().Editor().ModoEditor, Vista::Creacion);
  EXPECT_FALSE(w.Casilla(2)->isChecked());
  Capturar(w, QStringLiteral("kontratos_creacion"));
  ASSERT_TRUE(w.close());
  // A preview page.
  VPrinter v;
  DibujarPaginaImpresa(v.Pintor(), ComponerContrato(k, 1, HojaImpresora(false)).front());
  v.TerminarDibujo();
  v.resize(900, 1000);
  v.show();
  QApplication::processEvents();
  Capturar(v, QStringLiteral("kontratos_vista_preliminar"));
}

}  // namespace
}  // namespace velmara::prueba
