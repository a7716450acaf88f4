// The payment window end to end on a store in a temporary folder, headless, answers
// scripted: opened through its menu codes, a payment created, linked, saved with its
// posting, edited, annulled and deleted with the balances of the centre, the contract
// and the contractor after each step; a failure at every write of a save or a delete.
#include "contracts/ventanas/ventana_pagos.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <set>

#include "contracts/celdas_registro.h"
#include "contracts/grabar_pago.h"
#include "contracts/pagos.h"
#include "contracts/reconstruccion_almacen.h"
#include "contracts/registros_contrato.h"
#include "editor/caja_edicion.h"
#include "editor/dialogo_rango.h"
#include "editor/lienzo_editor.h"
#include "editor/teclas_editor.h"
#include "editor/ventana_editor.h"
#include "masters/puc.h"
#include "kernel/cabecera.h"
#include "kernel/estado_ventanas.h"
#include "kernel/fechas.h"
#include "kernel/numeros.h"
#include "kernel/permisos.h"
#include "kernel/pila_retorno.h"
#include "kernel/prefijos.h"
#include "kernel/transaccion.h"
#include "kernel/ventanas_datos.h"
#include "platform/carpetas.h"
#include "platform/confirmar_impresion.h"
#include "platform/impresora.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/dialogos_documento.h"
#include "shell/menus_logica.h"
#include "tests/contracts/espia_panel.h"
#include "tests/apoyo/avisos_grabacion.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/contracts/ventanas_registro_prueba.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/apoyo/ventana_menu.h"
#include "tests/documents/fotos.h"

namespace velmara::prueba {
namespace {

constexpr int kCtrl = Mayus::Ctrl, kCtrlShift = Mayus::Ctrl | Mayus::Shift;

class VentanaPagosPrueba : public VentanasRegistroPrueba {
 public:
  // Balances: the centre C1's executed value, the contract's executed quantity of line 1,
  // "Cumplido", amortised, retained and executed values, and the contractor's accumulated value.
  struct Saldos {
    double centro, cantidad;
    std::string cumplido;
    double amortizado, retenido, ejecutado, proveedor;
    bool operator==(const Saldos&) const = default;
  };

 protected:
  void SetUp() override {
    VentanasRegistroPrueba::SetUp();
    Config().VerComandosCrearVarios = -1;
  }
  // A general contract, approved, amortising its advance of 25% itself: line C1 12 at 80
  // with 5 executed, line C2 3 at 10 all executed.
  void Registros() override {
    CabeceraAlmacen().PorcentajeRetegarantia = 5;
    std::string k = NuevoContrato("K1", "P1", {{"C1", "12", "80"}, {"C2", "3", "10"}}, "25%");
    FijarCampoContrato(k, RegContrato::Aprobado, "X");
    FijarCampoContrato(k, RegContrato::AmortizacionAutomatica, "X");
    FijarCampoContrato(k, RegContrato::TotalNeto, "990");
    Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, k);
    EjecutadoInicial();
  }
  // The contract's executed quantities as the earlier payments left them.
  void EjecutadoInicial() {
    std::string k = Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1);
    for (auto [i, q] : {std::pair{1, "5"}, std::pair{2, "3"}}) {
      LineaDocumentoPago l = LeerLineaPago(k, i);
      l.Quinto = q;
      FijarLineaPago(k, i, l);
    }
    ASSERT_TRUE(GrabarRegistro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1, k));
  }

  // The window the menu code of a kind opens, in the view and record given.
  VentanaPagos* DesdeMenu(int codigo, int vista, int registro = 1, int columna = 2) {
    return AbrirDesdeMenu<VentanaPagos>(codigo, vista, registro, columna);
  }
  static void Cerrar(VentanaPagos* w) {
    w->close();
    QApplication::processEvents();
  }
  // The store's files; the log and the window's lock file are the window's, not the save's.
  Foto Tomar() const {
    Foto f = TomarFoto(Datos());
    f.erase(QStringLiteral("OBRA.LOG"));
    f.erase(QStringLiteral("OBRA.016"));
    return f;
  }

  Saldos Leer() const {
    const std::string k = Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1);
    const std::string p = Registro(RutasAlmacen().RutaProveedores, RegProveedor::Largo, 1);
    auto N = [](std::string_view t) { return ConvertirEnNumero(RecortarEspacios(t)); };
    return {N(Centro(1, RegCentro::ValorEjecutado)),
            N(LeerLineaPago(k, 1).Quinto),
            CampoContrato(k, RegContrato::Cumplido),
            N(CampoContrato(k, RegContrato::ValorAmortizado)),
            N(CampoContrato(k, RegContrato::Retegarantias)),
            N(CampoContrato(k, RegContrato::ValorEjecutado)),
            N(LeerCampo(p, Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::ValorAcumulado)))};
  }
  // A payment of K1 with one line on C1, described.
  static std::string PagoPrueba(const std::string& codigo, const std::string& cantidad) {
    std::string p = NuevoPago(codigo, "20240301", "K1", {{"C1", cantidad, "80"}}, {}, "", "");
    LineaDocumentoPago l = LeerLineaPago(p, 1);
    l.Descripcion = "OBRA C1";
    FijarLineaPago(p, 1, l);
    return p;
  }
  std::string Pago(int n) const { return Registro(RutasAlmacen().RutaPagosGenerales, RegPago::Largo, n); }
  // K1 with an advance of 400, 300 of it amortised, and one payment of K1 stored before
  // (unposted, so nothing of it is subtracted): the payment's bytes.
  std::string AnticipoConPagoSinImputar() {
    std::string k = Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1);
    FijarCampoContrato(k, RegContrato::ValorAnticipo, "400");
    FijarCampoContrato(k, RegContrato::ValorAmortizado, "300");
    EXPECT_TRUE(GrabarRegistro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1, k));
    const std::string p = PagoPrueba("PG0000001", "1");
    EXPECT_TRUE(EscribirBytes(RutasAlmacen().RutaPagosGenerales, p));
    return p;
  }
  // Two approved contracts with one line on C1: K2 of labour, K3 general.
  void ContratosK2K3(const std::string& cantidad, const std::string& valor, const std::string& neto) {
    for (const char* codigo : {"K2", "K3"}) {
      std::string k = NuevoContrato(codigo, "P1", {{"C1", cantidad, valor}});
      FijarCampoContrato(k, RegContrato::Aprobado, "X");
      FijarCampoContrato(k, RegContrato::TotalNeto, neto);
      if (std::string_view(codigo) == "K2") FijarCampoContrato(k, RegContrato::ManoObra, "X");
      Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, k);
    }
    CargarIndicesAlmacen(false);
  }
  // The creation view with a new general payment linked to K1.
  VentanaPagos* NuevoPagoDeK1() {
    VentanaPagos* w = DesdeMenu(VentanaPagosGenerales, Vista::Creacion);
    if (!w) return nullptr;
    GuionUsuario::Responder(RespSi, QStringLiteral("asociar este pago al contrato [K1]"));
    w->Pagos().AsociarContratoPago("K1");
    return w;
  }
};

std::ostream& operator<<(std::ostream& o, const VentanaPagosPrueba::Saldos& s) {
  return o << s.centro << " " << s.cantidad << " [" << s.cumplido << "] " << s.amortizado << " " << s.retenido << " "
           << s.ejecutado << " " << s.proveedor;
}

// Labour payments on a store without a .PMO: the creation view with the caption, the
// proposed code in both fields, today's date and the store's retention.
TEST_F(VentanaPagosPrueba, AbreLaCreacionConSusValores) {
  VentanaPagos* w = DesdeMenu(VentanaPagosManoObra, Vista::Tabla);
  ASSERT_NE(w, nullptr);
  LogicaVentanaPagos& v = w->Pagos();
  ModeloEditor& e = v.Editor();
  EXPECT_EQ(VentanasDatos().TipoPago, TipoPagoManoObra);
  EXPECT_EQ(v.Titulo(), QStringLiteral("Pagos de Mano de Obra - OBRA DE PRUEBA"));
  EXPECT_EQ(e.ModoEditor, Vista::Creacion);
  EXPECT_EQ(e.RutaArchivoActual, RutasAlmacen().RutaPagosMO);
  const std::string r = v.RegistroDeFila(1);
  EXPECT_EQ(CampoPago(r, RegPago::Consecutivo), "PM0000001");
  EXPECT_EQ(CampoPago(r, RegPago::PagoNo), "PM0000001");
  EXPECT_EQ(CampoPago(r, RegPago::Fecha), FechaHoy());
  EXPECT_EQ(CampoPago(r, RegPago::Retegarantias), "5%");
  // The approval box in the card views, enabled for the administrator only.
  EXPECT_TRUE(w->CasillaAprobado()->isVisibleTo(w));
  EXPECT_TRUE(w->CasillaAprobado()->isEnabled());
  Capturar(*w, QStringLiteral("pagos_creacion.png"));
  Cerrar(w);
  Permisos().NivelAcceso = -1;
  Permisos().MatrizPermisos[size_t(AreaPagosManoObra)][size_t(DerechoAccesoGeneral)] = -1;
  w = DesdeMenu(VentanaPagosManoObra, Vista::Creacion);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->CasillaAprobado()->isEnabled());
  // Without the rights, the code, the number and the date are locked.
  for (int c : {1, 2, 4}) EXPECT_TRUE(w->Logica().Editor().Col(c).Bloqueada) << c;
  Cerrar(w);
}

// 40 labour payments, record 38 in the card: the table shows records 4 to 40, record 38
// on row 35, and only the code, number, contract, date, totals and approval.
TEST_F(VentanaPagosPrueba, TablaDesdeLaFicha) {
  std::string todo;
  for (int i = 1; i <= 40; ++i) {
    char codigo[16];
    std::snprintf(codigo, sizeof codigo, "PM%07d", i);
    std::string p = PagoPrueba(codigo, "1");
    FijarCampoPago(p, RegPago::TotalNeto, "80");
    todo += p;
  }
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaPagosMO, todo));
  CargarIndicesAlmacen(false);
  VentanaPagos* w = DesdeMenu(VentanaPagosManoObra, Vista::Ficha, 38);
  ASSERT_NE(w, nullptr);
  ModeloEditor& e = w->Logica().Editor();
  int codigo = 'T';
  w->Logica().TeclaVentana(codigo, kCtrl);
  w->Actualizar();
  ASSERT_EQ(e.ModoEditor, Vista::Tabla);
  EXPECT_EQ(e.PrimerRegistroVisible, 4);
  EXPECT_EQ(e.RegistroActual, 35);
  std::vector<int> visibles;
  for (int c = 1; c <= RegPago::CamposEncabezado; ++c)
    if (!e.Col(c).Oculta) visibles.push_back(c);
  EXPECT_EQ(visibles, (std::vector<int>{1, 2, 3, 4, 7, 26, 28}));
  EXPECT_FALSE(w->CasillaAprobado()->isVisible());
  Capturar(*w, QStringLiteral("pagos_tabla_mano_obra.png"));
  Cerrar(w);
}

// The payment's road: created in the creation view, linked to K1, saved (posted once),
// changed and saved again (the stored version taken back first), annulled, re-activated,
// deleted. The balances after each step are worked out by hand.
TEST_F(VentanaPagosPrueba, CrearVincularGrabarEditarAnularEliminar) {
  const Saldos cero = Leer();
  EXPECT_EQ(cero, (Saldos{0, 5, "", 0, 0, 0, 0}));
  VentanaPagos* w = NuevoPagoDeK1();
  ASSERT_NE(w, nullptr);
  LogicaVentanaPagos& v = w->Pagos();
  ModeloEditor& e = v.Editor();
  std::string r = v.RegistroDeFila(1);
  EXPECT_EQ(CampoPago(r, RegPago::Contrato), "K1");
  EXPECT_EQ(LeerLineaPago(r, 1).Cantidad, "7.00");
  EXPECT_EQ(LeerLineaPago(r, 1).ValorUnitario, "80");
  EXPECT_EQ(LeerLineaPago(r, 2).Cantidad, "0.00");
  EXPECT_EQ(CampoPago(r, RegPago::ValorAmortizacion), "25%");
  EXPECT_EQ(CampoPago(r, RegPago::Retegarantias), "5%");
  EXPECT_EQ(v.Totales().Nominal(), 560);
  EXPECT_EQ(v.Totales().Totales[10], -140);
  EXPECT_EQ(v.Totales().Totales[11], -28);
  // The line with nothing pending is refused as it stands, then emptied by the user.
  EXPECT_FALSE(e.GrabarEditor(true));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Al centro [C2] no se le ha asignado cantidad.")));
  for (int c = 35; c <= 38; ++c) e.CeldasEditor[0][size_t(c - 1)].clear();
  e.RefrescarEditor(0);
  Capturar(*w, QStringLiteral("pagos_ficha_creacion.png"));
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
  ASSERT_TRUE(e.GrabarEditor(true));
  EXPECT_EQ(CampoPago(Pago(1), RegPago::Consecutivo), "PG0000001");
  EXPECT_EQ(CampoPago(Pago(1), RegPago::TotalNeto), "560");
  // 560 on C1, the contract's line 12 of 12 and C2 3 of 3: fulfilled.
  EXPECT_EQ(Leer(), (Saldos{560, 12, "X", 140, 28, 560, 560}));
  Cerrar(w);

  // In the card: 6 in place of 7, saved with no question (the stored 7 is pending too).
  w = DesdeMenu(VentanaPagosGenerales, Vista::Ficha);
  ASSERT_NE(w, nullptr);
  LogicaVentanaPagos& v2 = w->Pagos();
  ModeloEditor& e2 = v2.Editor();
  EXPECT_FALSE(e2.CambiosPendientes);
  e2.GuardarCelda("6", 1, 32);
  ASSERT_TRUE(v2.ValidarCampoPago(1, 32, true, true));
  EXPECT_EQ(v2.Totales().Nominal(), 480);
  // The card's totals panel follows: amortisation 25% of 480.
  ASSERT_NE(v2.Dibujo(), nullptr);
  EXPECT_EQ(v2.Dibujo()->Totales()[9], -120);
  ASSERT_TRUE(e2.GrabarEditor(true));
  const Saldos seis{480, 11, "", 120, 24, 480, 480};
  EXPECT_EQ(Leer(), seis);
  e2.RefrescarEditor(0);
  Capturar(*w, QStringLiteral("pagos_ficha.png"));
  // Annulled, the payment counts nowhere; re-activated, it counts again.
  v2.AnularActivarPago();
  EXPECT_EQ(CampoPago(v2.RegistroDeFila(1), RegPago::Anulado), "X");
  ASSERT_TRUE(e2.GrabarEditor(true));
  EXPECT_EQ(Leer(), cero);
  v2.AnularActivarPago();
  ASSERT_TRUE(e2.GrabarEditor(true));
  EXPECT_EQ(Leer(), seis);
  // A save writes blanks over the printed flag and the byte of another window's use.
  std::string p = Pago(1);
  EXPECT_EQ(p[RegPago::PosMarcaImpreso - 1], ' ');
  EXPECT_EQ(p[14013 - 1], ' ');
  // Deleted from the card: the posting is taken back and the empty file opens the creation view.
  GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de eliminar el Pago?"));
  int codigo = Tecla::Suprimir;
  v2.TeclaCaja(codigo, kCtrlShift);
  EXPECT_EQ(Leer(), cero);
  EXPECT_EQ(ContarRegistros(RutasAlmacen().RutaPagosGenerales, RegPago::Largo), 0);
  EXPECT_EQ(e2.ModoEditor, Vista::Creacion);
  Cerrar(w);
}

// Five payments, 2 and 4 marked, deleted from the table through the range dialog: 1, 3, 5
// are left and the centre, contract and contractor hold what those three post. A failure at
// every write of that delete, and of a page save, leaves every file as it was; cut short
// like a killed process, the next opening of the store puts them back.
TEST_F(VentanaPagosPrueba, EliminarMarcadosYFallosEnCadaEscritura) {
  std::vector<std::string> pagos;
  for (int i = 1; i <= 5; ++i)
    pagos.push_back(PagoPrueba("PG000000" + std::to_string(i), "1"));
  for (const auto& p : pagos) {
    std::string q = p;
    ASSERT_TRUE(GrabarPagoTransaccion(TipoPagoGeneral, ContarRegistros(RutasAlmacen().RutaPagosGenerales, RegPago::Largo) + 1, q).Correcto());
  }
  const Saldos cinco = Leer();
  EXPECT_EQ(cinco, (Saldos{400, 10, "", 0, 0, 400, 400}));
  for (int n : {2, 4}) {
    std::string q = Pago(n);
    FijarByte(q, RegPago::PosMarca, 'M');
    ASSERT_TRUE(GrabarRegistro(RutasAlmacen().RutaPagosGenerales, RegPago::Largo, n, q));
  }
  const Foto antes = Tomar();

  // The page save of the table: Pago No. of rows 1 and 3 changed (the edit box stands on
  // the date), each write failing in turn.
  VentanaPagos* w = nullptr;
  for (bool cortar : {false, true}) {
    w = DesdeMenu(VentanaPagosGenerales, Vista::Tabla, 1, RegPago::Fecha);
    ASSERT_NE(w, nullptr);
    ModeloEditor& e = w->Logica().Editor();
    SCOPED_TRACE(cortar ? "corte" : "fallo");
    const int paso = FallarCadaEscritura(
        {.contador = EscriturasTransaccion(cortar), .foto = [this] { return Tomar(); }, .tope = 40},
        [&] {
          e.GuardarCelda("N1", 1, 2);
          e.GuardarCelda("N3", 3, 2);
          const bool grabo = e.GrabarEditor(false);
          if (cortar) {
            // Opened again.
            ReiniciarControlTransaccion();
            [this] {
              QString error;
              ASSERT_TRUE(DeshacerTransaccionesPendientes(base_, &error)) << error.toStdString();
            }();
          }
          return grabo;
        },
        [&](int) {
          if (!cortar) {
            EXPECT_TRUE(GuionUsuario::UltimoTexto().contains(QStringLiteral("No fue posible grabar")));
            EXPECT_EQ(prueba::AvisosFalloGrabacion(QStringLiteral("Pagos Generales")), 1);
          }
          EXPECT_TRUE(e.CambiosPendientes);
        });
    EXPECT_GE(paso, 5);  // the journal, the payments, centre, contract and contractor
    EXPECT_EQ(CampoPago(Pago(3), RegPago::PagoNo), "N3");
    EXPECT_EQ(Leer(), cinco);
    Cerrar(w);
    ReponerFoto(Datos(), antes);
    ReiniciarIndicesAlmacen();
    CargarIndicesAlmacen(false);
  }
  w = DesdeMenu(VentanaPagosGenerales, Vista::Tabla);
  ASSERT_NE(w, nullptr);
  Capturar(*w, QStringLiteral("pagos_tabla.png"));

  // The delete of the marked ones, each write failing in turn, then through.
  auto Eliminar = [&] {
    FijarGuionDialogos([](QDialog& d) {
      auto& rango = dynamic_cast<frmRango&>(d);
      rango.Opcion(1)->setChecked(true);
      rango.ClickAceptar();
    });
    GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de eliminar los Pagos marcados?"));
    int codigo = Tecla::Suprimir;
    w->Logica().TeclaCaja(codigo, kCtrlShift);
  };
  const int paso = FallarCadaEscritura(
      {.foto = [this] { return Tomar(); }, .tope = 40},
      [&] {
        Eliminar();
        return ContarRegistros(RutasAlmacen().RutaPagosGenerales, RegPago::Largo) == 3;
      },
      [](int) { EXPECT_TRUE(GuionUsuario::UltimoTexto().contains(QStringLiteral("No fue posible grabar"))); });
  EXPECT_GE(paso, 5);
  for (int n : {1, 2, 3}) EXPECT_EQ(CampoPago(Pago(n), 1), "PG000000" + std::to_string(2 * n - 1));
  EXPECT_EQ(Leer(), (Saldos{240, 8, "", 0, 0, 240, 240}));
  EXPECT_EQ(w->Logica().Editor().NumRegistros, 3);
  Cerrar(w);
  // The kind's index follows the file on closing.
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndicePagosGenerales, "PG0000005"), 3);
}

// Ctrl+B saves a valid change, closes the window and asks the main window for the labour
// payments; a change that fails a check keeps the window and the kind.
TEST_F(VentanaPagosPrueba, CtrlBGrabaYCambiaDeTipo) {
  std::string p = PagoPrueba("PG0000001", "1");
  ASSERT_TRUE(GrabarPagoTransaccion(TipoPagoGeneral, 1, p).Correcto());
  VentanaPagos* w = DesdeMenu(VentanaPagosGenerales, Vista::Ficha);
  ASSERT_NE(w, nullptr);
  QPointer<VentanaPagos> g(w);
  ModeloEditor& e = w->Logica().Editor();
  e.GuardarCelda("20241399", 1, RegPago::Fecha);
  int codigo = 'B';
  w->Logica().TeclaVentana(codigo, kCtrl);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("La fecha [20241399] ")));
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(VentanasDatos().TipoPago, TipoPagoGeneral);
  EXPECT_TRUE(palabras_.isEmpty());
  e.GuardarCelda("20241201", 1, RegPago::Fecha);
  codigo = 'B';
  w->Logica().TeclaVentana(codigo, kCtrl);
  QApplication::processEvents();
  EXPECT_TRUE(!g || !g->isVisible());
  EXPECT_EQ(CampoPago(Pago(1), RegPago::Fecha), "20241201");
  EXPECT_EQ(VentanasDatos().TipoPago, TipoPagoManoObra);
  EXPECT_EQ(palabras_, QStringList{QStringLiteral("PAGOS")});
}

// The save's refusals in the card, each leaving the file as it was: repeated centres, a
// code another payment has, a required field left blank, an approved payment changed by
// an operator without "Modificar aprobados" (who may still annul it).
TEST_F(VentanaPagosPrueba, RechazosDelGrabado) {
  std::string p1 = PagoPrueba("PG0000001", "1"), p2 = PagoPrueba("PG0000002", "1");
  FijarCampoPago(p1, RegPago::Aprobado, "X");
  ASSERT_TRUE(GrabarPagoTransaccion(TipoPagoGeneral, 1, p1).Correcto());
  ASSERT_TRUE(GrabarPagoTransaccion(TipoPagoGeneral, 2, p2).Correcto());
  CargarIndicesAlmacen(false);
  struct Caso {
    const char* nombre;
    int registro;
    std::vector<std::pair<int, std::string>> celdas;
    bool operador;
    const char* mensaje;  // nullptr: saved
  };
  const Caso casos[] = {
      {"repetidos", 2, {{35, "C1"}, {36, "OTRA"}, {37, "1"}}, false, "No se admiten Centros repetidos en el Pago"},
      {"codigo", 2, {{1, "PG0000001"}}, false, "El código del Pago PG0000001 ya existe."},
      {"requerido", 2, {{2, ""}}, false, "El Dato [Pago No.] no se ha\ndigitado y es obligatorio.\n"},
      {"aprobado", 1, {{27, "OTRA NOTA"}}, true, "Ha realizado modificaciones a pagos aprobados, no se pueden grabar los cambios"},
      {"anular", 1, {{29, "X"}}, true, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Permisos().NivelAcceso = c.operador ? -1 : 0;
    for (int d : {DerechoAccesoGeneral, DerechoModificar, DerechoModificarFecha, DerechoModificarCodigos})
      Permisos().MatrizPermisos[size_t(AreaPagosGenerales)][size_t(d)] = -1;
    const std::string antes = LeerBytes(RutasAlmacen().RutaPagosGenerales);
    VentanaPagos* w = DesdeMenu(VentanaPagosGenerales, Vista::Ficha, c.registro, RegPago::Fecha);
    ASSERT_NE(w, nullptr);
    ModeloEditor& e = w->Logica().Editor();
    for (const auto& [campo, texto] : c.celdas) e.CeldasEditor[0][size_t(campo - 1)] = texto;
    e.CambiosPendientes = true;
    const bool grabo = e.GrabarEditor(true);
    if (c.mensaje) {
      EXPECT_FALSE(grabo);
      EXPECT_EQ(GuionUsuario::UltimoTexto(), QString::fromUtf8(c.mensaje));
      EXPECT_EQ(LeerBytes(RutasAlmacen().RutaPagosGenerales), antes);
      e.CambiosPendientes = false;
    } else {
      EXPECT_TRUE(grabo);
      EXPECT_TRUE(PagoAnulado(Pago(c.registro)));
    }
    Cerrar(w);
  }
}

// An amortisation beyond the advance: asked of an administrator (No refuses), refused
// for an operator without "Sobrepasar requerimiento".
TEST_F(VentanaPagosPrueba, AmortizacionSobreElAnticipo) {
  const std::string p = AnticipoConPagoSinImputar();
  for (bool operador : {false, true}) {
    SCOPED_TRACE(operador);
    if (operador) {
      Permisos().NivelAcceso = -1;
      for (int d : {DerechoAccesoGeneral, DerechoModificar, DerechoModificarFecha, DerechoModificarCodigos})
        Permisos().MatrizPermisos[size_t(AreaPagosGenerales)][size_t(d)] = -1;
    }
    VentanaPagos* w = DesdeMenu(VentanaPagosGenerales, Vista::Ficha);
    ASSERT_NE(w, nullptr);
    LogicaVentanaPagos& v = w->Pagos();
    ModeloEditor& e = v.Editor();
    e.GuardarCelda("120", 1, RegPago::ValorAmortizacion);
    if (!operador) GuionUsuario::Responder(RespNo, QStringLiteral("El valor Amortizado hace que la amortización "));
    EXPECT_FALSE(e.GrabarEditor(true));
    if (operador) {
      EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Su nivel de acceso no le permite grabar este documento")));
    }
    EXPECT_EQ(Pago(1), p);
    e.CambiosPendientes = false;
    Cerrar(w);
  }
}

// The rights of a save come before the payment's own questions: an operator who may pass
// the advance but not change payments is refused in the payments' words without being
// asked, a silent save refuses without a word, and the payment stays as it was.
TEST_F(VentanaPagosPrueba, LosDerechosAntesDeLasPreguntasDeLaGrabacion) {
  const std::string p = AnticipoConPagoSinImputar();
  Permisos().NivelAcceso = -1;
  for (int d : {DerechoAccesoGeneral, DerechoSobrepasarRequerimiento})
    Permisos().MatrizPermisos[size_t(AreaPagosGenerales)][size_t(d)] = -1;
  VentanaPagos* w = DesdeMenu(VentanaPagosGenerales, Vista::Ficha);
  ASSERT_NE(w, nullptr);
  ModeloEditor& e = w->Pagos().Editor();
  e.GuardarCelda("120", 1, RegPago::ValorAmortizacion);
  for (const bool mostrar : {true, false}) {
    SCOPED_TRACE(mostrar);
    GuionUsuario::Limpiar();
    EXPECT_FALSE(e.GrabarEditor(mostrar));
    if (mostrar) {
      ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
      EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Su nivel de acceso no le permite modificar este tipo de Documento"));
    } else {
      EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    }
    EXPECT_EQ(Pago(1), p);
    EXPECT_EQ(e.CeldasEditor[0][size_t(RegPago::ValorAmortizacion - 1)], "120");
    EXPECT_TRUE(e.CambiosPendientes);
  }
  e.CambiosPendientes = false;
  Cerrar(w);
}

// The history of the payment's contract selects that contract alone (byte 14012, nothing
// else of any record changed); a contract that is not there is told and nothing is written.
TEST_F(VentanaPagosPrueba, HistorialDelContrato) {
  std::string otro = NuevoContrato("K2", "P1", {{"C2", "1", "10"}});
  FijarByte(otro, RegContrato::PosSeleccion, 'M');
  FijarByte(otro, RegContrato::PosMarcaImpreso, 'X');
  Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, otro);
  CargarIndicesAlmacen(false);
  std::string p = PagoPrueba("PG0000001", "1");
  ASSERT_TRUE(GrabarPagoTransaccion(TipoPagoGeneral, 1, p).Correcto());
  VentanaPagos* w = DesdeMenu(VentanaPagosGenerales, Vista::Ficha);
  ASSERT_NE(w, nullptr);
  const std::string antes = LeerBytes(RutasAlmacen().RutaContratos);
  int codigo = 'K';
  w->Logica().TeclaCaja(codigo, kCtrlShift);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("no está disponible")));
  std::string esperado = antes;
  esperado[RegContrato::PosSeleccion - 1] = 'M';
  esperado[RegContrato::Largo + RegContrato::PosSeleccion - 1] = ' ';
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaContratos), esperado);
  // A contract that is not in the store.
  w->Logica().Editor().CeldasEditor[0][RegPago::Contrato - 1] = "K9";
  codigo = 'K';
  w->Logica().TeclaCaja(codigo, kCtrlShift);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No se encontró el Contrato"));
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaContratos), esperado);
  w->Logica().Editor().CambiosPendientes = false;
  Cerrar(w);
}

// Ctrl+P in the card: the range ("Documento"), the confirmation of the payment window,
// a preview page and the confirmation again, then paper (a PDF file): the payment gets
// its printed flag only then.
TEST_F(VentanaPagosPrueba, ImprimirConVistaPreviaYLuegoEnPapel) {
  std::string p = PagoPrueba("PG0000001", "1");
  FijarCampoPago(p, RegPago::Aprobado, "X");
  ASSERT_TRUE(GrabarPagoTransaccion(TipoPagoGeneral, 1, p).Correcto());
  const QString pdf = Datos() + QStringLiteral("pago.pdf");
  FijarSalidaPdf(pdf);
  VentanaPagos* w = DesdeMenu(VentanaPagosGenerales, Vista::Ficha);
  ASSERT_NE(w, nullptr);
  QStringList vistos;
  int confirmaciones = 0;
  FijarGuionDialogos([&](QDialog& d) {
    if (auto* r = dynamic_cast<frmRangoImprime*>(&d)) {
      vistos << QStringLiteral("rango ") + RangoImpresion().NombreDocumentoRango;
      r->Option1[0]->setChecked(true);
      r->cmdAceptar->click();
    } else if (auto* m = dynamic_cast<PrnMsg*>(&d)) {
      vistos << m->windowTitle() + u'|' + m->lblMsg->text();
      if (++confirmaciones == 1) m->cmdPreview->click();
      else m->cmdAceptar->click();
    } else if (dynamic_cast<VPrinter*>(&d)) {
      vistos << QStringLiteral("vista previa");
      EXPECT_EQ(LeerByte(Pago(1), RegPago::PosMarcaImpreso), ' ');
      d.reject();
    } else {
      ADD_FAILURE() << d.metaObject()->className();
      d.reject();
    }
  });
  GuionUsuario::ResponderTexto(pdf);  // the file the printer writes, proposed and kept
  int codigo = 'P';
  w->Logica().TeclaVentana(codigo, kCtrl);
  FijarGuionDialogos({});
  ASSERT_GE(vistos.size(), 4);
  EXPECT_EQ(vistos[0], QStringLiteral("rango Documento"));
  EXPECT_EQ(vistos[1], QStringLiteral("Imprimir Documentos|En realidad desea imprimir los Documentos?"));
  EXPECT_EQ(vistos[2], QStringLiteral("vista previa"));
  EXPECT_EQ(vistos.back(), vistos[1]);
  EXPECT_EQ(confirmaciones, 2);
  EXPECT_TRUE(QFile::exists(pdf));
  EXPECT_EQ(LeerByte(Pago(1), RegPago::PosMarcaImpreso), 'X');
  Cerrar(w);
}

// A value typed into Retegarantías and saved at once (AvPág, no cell check on the way):
// at the print question the card's totals panel, the record written and its posting
// hold the same amounts.
TEST_F(VentanaPagosPrueba, PanelDeTotalesAlGrabar) {
  VentanaPagos* w = NuevoPagoDeK1();
  ASSERT_NE(w, nullptr);
  LogicaVentanaPagos& v = w->Pagos();
  ModeloEditor& e = v.Editor();
  for (int c = 35; c <= 38; ++c) e.CeldasEditor[0][size_t(c - 1)].clear();  // line 2: nothing pending
  e.ColumnaActual = RegPago::Retegarantias;
  e.RefrescarEditor(0);
  w->Actualizar();
  ASSERT_EQ(v.Dibujo()->Totales()[10], -28);  // 5% of 560
  {
    // The print question (the only one) is answered No by a stand-in that reads the panel.
    EspiaPanel espia(*w);
    QTest::keyClicks(w->Vista()->Caja(), QStringLiteral("1"));
    QTest::keyClick(w->Vista()->Caja(), Qt::Key_PageDown);
    ASSERT_EQ(espia.Preguntas.size(), 1u);
    const EspiaPanel::Pregunta& q = espia.Preguntas[0];
    EXPECT_TRUE(q.texto.startsWith(QStringLiteral("Desea imprimir el Documento")));
    const std::string p = Pago(1);
    EXPECT_EQ(CampoPago(p, RegPago::Retegarantias), "1");
    EXPECT_EQ(CampoPago(p, RegPago::TotalNeto), "560");
    ASSERT_EQ(q.panel.size(), 12u);
    EXPECT_EQ(q.panel[0], 560);
    EXPECT_EQ(q.panel[9], -140);  // the amortisation, 25% of 560
    EXPECT_EQ(q.panel[10], -1);
    EXPECT_EQ(q.panel[11], 560);
    EXPECT_TRUE(q.alDia);
    EXPECT_TRUE(q.pintado);
  }
  // The posting: 1 retained, 140 amortised.
  EXPECT_EQ(Leer(), (Saldos{560, 12, "X", 140, 1, 560, 560}));
  Cerrar(w);
}

// A number its field cannot hold never reaches the file cut, in both kinds. A contract of
// 9999999999 units at 500 gives the new payment that quantity; eleven digits typed over it
// are refused in the cell with the field's largest value, and the cell keeps its ten; the
// save of their total of thirteen digits stops before any question, naming the payment and
// "Total Nominal", with every file as it was. Seven units are then saved as typed.
TEST_F(VentanaPagosPrueba, UnNumeroQueNoCabeNoSeCorta) {
  ContratosK2K3("9999999999", "500", "3500");
  struct Caso {
    int menu, tipo;
    const char *consecutivo, *contrato;
  };
  for (const Caso& caso : {Caso{VentanaPagosGenerales, TipoPagoGeneral, "PG0000001", "K3"},
                           Caso{VentanaPagosManoObra, TipoPagoManoObra, "PM0000001", "K2"}}) {
    SCOPED_TRACE(caso.consecutivo);
    VentanaPagos* w = DesdeMenu(caso.menu, Vista::Creacion);
    ASSERT_NE(w, nullptr);
    ModeloEditor& e = w->Logica().Editor();
    GuionUsuario::Responder(RespSi, QStringLiteral("asociar este pago al contrato [") + QLatin1String(caso.contrato));
    w->Pagos().AsociarContratoPago(caso.contrato);
    const int cantidad = RegPago::PrimerCampoRenglon + 2;
    const std::string& celda = e.CeldasEditor[0][size_t(cantidad - 1)];
    ASSERT_EQ(celda, "9999999999");
    auto Teclear = [&](const char* texto) {
      e.ColumnaActual = cantidad;
      e.UbicarCajaEdicion();
      w->Actualizar();
      w->Vista()->Caja()->selectAll();
      QTest::keyClicks(w->Vista()->Caja(), QLatin1String(texto));
      QTest::keyClick(w->Vista()->Caja(), Qt::Key_Tab);
    };
    const Foto antes = Tomar();
    GuionUsuario::Limpiar();
    Teclear("12345678901");
    EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("El valor 12345678901 no cabe en el campo [Cantidad del renglón 1], de 10 "
                                                           "caracteres.\nEl mayor valor que admite es 9999999999."));
    EXPECT_EQ(celda, "9999999999");
    GuionUsuario::Limpiar();
    QTest::keyClick(w->Vista()->Caja(), Qt::Key_PageDown);
    EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("El valor 4999999999500 del campo [Total Nominal] del registro [") +
                                               QLatin1String(caso.consecutivo) +
                                               QStringLiteral("]\nno cabe en sus 12 caracteres.\n\nNo se grabó ningún cambio."));
    EXPECT_EQ(GuionUsuario::Mostrados().size(), 1u);
    EXPECT_EQ(Diferencias(Tomar(), antes), "");
    Teclear("7");
    GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
    QTest::keyClick(w->Vista()->Caja(), Qt::Key_PageDown);
    const std::string pago = Registro(RutaPagosTipo(caso.tipo), RegPago::Largo, 1);
    EXPECT_EQ(LeerLineaPago(pago, 1).Cantidad, "7");
    EXPECT_EQ(CampoPago(pago, RegPago::TotalNominal), "3500");
    Cerrar(w);
  }
}

// A quantity typed on a line that names no centre is cleared as the cell is left, and the
// card shows the cell empty.
TEST_F(VentanaPagosPrueba, CantidadSinCentroSeBorra) {
  VentanaPagos* w = NuevoPagoDeK1();
  ASSERT_NE(w, nullptr);
  ModeloEditor& e = w->Pagos().Editor();
  const int cantidad = RegPago::PrimerCampoRenglon + 2 * CamposPorRenglon + 2;  // line 3, no centre
  ASSERT_TRUE(e.CeldasEditor[0][size_t(cantidad - 3)].empty());
  e.ColumnaActual = cantidad;
  e.UbicarCajaEdicion();
  w->Actualizar();
  ASSERT_EQ(e.ColumnaActual, cantidad);
  QTest::keyClicks(w->Vista()->Caja(), QStringLiteral("7"));
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_Tab);
  EXPECT_EQ(e.CeldasEditor[0][size_t(cantidad - 1)], "");
  EXPECT_EQ(e.TextoCelda(1, cantidad), "");
  // The card as drawn now is the card drawn afresh.
  const QImage tecleada = e.Lienzo.copy();
  e.RefrescarEditor(0);
  EXPECT_EQ(tecleada, e.Lienzo);
  e.CambiosPendientes = false;
  Cerrar(w);
}

// " Crear Contrato " (Ctrl+Insert, toolbar button 17) acts on "Contrato" alone: there it
// opens the contract window modally in its creation view (here a stand-in that adds one
// contract) and puts the new code into the field, without the link's refusals, and the
// contract window's remembered view is put back. On every other field of the card, typed
// into or not, the key and the button create nothing and change nothing.
TEST_F(VentanaPagosPrueba, ContratoDesdeElPago) {
  VistaVentana vista;
  bool propuestoVacio = false;
  int abiertas = 0;
  RegistrarVentanaDatos(VentanaContratos, [&](bool modal) {
    ++abiertas;
    EXPECT_TRUE(modal);
    vista = EstadoVentanas()[VentanaContratos];
    propuestoVacio = VentanasDatos().CodigoPropuesto.empty() && VentanasDatos().EditorDesdeInforme;
    Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, NuevoContrato("K7", "P1", {{"C1", "1", "1"}}));
  });
  EstadoVentanas()[VentanaContratos] = {Vista::Tabla, 3, 2, 4, 1};
  VentanaPagos* w = DesdeMenu(VentanaPagosGenerales, Vista::Creacion);
  ASSERT_NE(w, nullptr);
  LogicaVentanaPagos& v = w->Pagos();
  ModeloEditor& e = v.Editor();
  // Off "Contrato": every header field the edit box stops on, and a line's code.
  ASSERT_EQ(e.ColumnaActual, RegPago::Consecutivo);
  for (int n = 0; n < 8; ++n) {
    const int campo = e.ColumnaActual;
    SCOPED_TRACE(campo);
    ASSERT_NE(campo, RegPago::Contrato);
    if (campo == RegPago::PagoNo) QTest::keyClicks(w->Vista()->Caja(), QStringLiteral("77"));
    QTest::keyClick(w->Vista()->Caja(), Qt::Key_Insert, Qt::ControlModifier);
    v.ClickHerramienta(16);
    EXPECT_EQ(e.ColumnaActual, campo);
    QTest::keyClick(w->Vista()->Caja(), Qt::Key_Return);
  }
  EXPECT_EQ(abiertas, 0);
  EXPECT_EQ(ContarRegistros(RutasAlmacen().RutaContratos, RegContrato::Largo), 1);
  EXPECT_EQ(CampoPago(v.RegistroDeFila(1), RegPago::Contrato), "");
  EXPECT_EQ(CampoPago(v.RegistroDeFila(1), RegPago::PagoNo), "77");
  EXPECT_EQ(EstadoVentanas()[VentanaContratos].Modo, Vista::Tabla);
  // On "Contrato" (locked: only the program puts the cursor there).
  e.ColumnaActual = RegPago::Contrato;
  v.ClickHerramienta(16);
  EXPECT_EQ(abiertas, 1);
  EXPECT_EQ(vista.Modo, Vista::Creacion);
  EXPECT_TRUE(propuestoVacio);
  EXPECT_EQ(CampoPago(v.RegistroDeFila(1), RegPago::Contrato), "K7");
  EXPECT_EQ(CampoPago(v.RegistroDeFila(1), RegPago::PagoNo), "77");
  EXPECT_TRUE(e.CambiosPendientes);
  EXPECT_EQ(EstadoVentanas()[VentanaContratos].Modo, Vista::Tabla);
  EXPECT_EQ(EstadoVentanas()[VentanaContratos].PrimerRegistro, 3);
  EXPECT_FALSE(VentanasDatos().EditorDesdeInforme);
  // An operator without the right to create contracts is refused before anything opens.
  Permisos().NivelAcceso = -1;
  e.ColumnaActual = RegPago::Contrato;
  v.ClickHerramienta(16);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Su nivel de acceso no le permite crear CONTRATOS"));
  EXPECT_EQ(ContarRegistros(RutasAlmacen().RutaContratos, RegContrato::Largo), 2);
  Permisos().NivelAcceso = 0;
  e.CambiosPendientes = false;
  Cerrar(w);
}

// "Copiar un Pago" lists the kind's payments with the contract code in the third column;
// the account list reads the chart of accounts.
TEST_F(VentanaPagosPrueba, ListasDePagosYCuentas) {
  std::vector<ParametrosVentana> listas;
  ServiciosVentanasEditor().MostrarLista = [&](const ParametrosVentana& p) {
    listas.push_back(p);
    return ResultadoVentana{};
  };
  VentanaPagos* w = DesdeMenu(VentanaPagosManoObra, Vista::Creacion);
  ASSERT_NE(w, nullptr);
  w->Pagos().MostrarListaPagos();
  w->Pagos().MostrarListaCuentasPuc();
  ASSERT_EQ(listas.size(), 2u);
  EXPECT_EQ(listas[0].TituloVentana, QStringLiteral(" Pagos de Mano de Obra "));
  EXPECT_EQ(listas[0].RutaVentana, RutasAlmacen().RutaPagosMO);
  EXPECT_EQ(listas[0].InicioColumnaVentana, (std::vector<int>{1, 11, 21, 31}));
  EXPECT_EQ(listas[0].TitulosVentana[0][2], QStringLiteral(" Contratista "));
  EXPECT_EQ(listas[1].TituloVentana, QStringLiteral(" Cuentas P.U.C. "));
  EXPECT_EQ(listas[1].RutaVentana, RutaPuc());
  EXPECT_EQ(listas[1].LargoRegistroVentana, 120);
  Cerrar(w);
}


// A payment typed in the creation view and saved, then the table (Ctrl+T): Ctrl+Shift+C
// and Ctrl+Shift+V again and again, first with the cursor left where it was, then moved
// onto a pasted payment, for both kinds. Each paste stands right after the current payment
// with the next code of the kind (the one the payments stored just before it give), the
// rest as the copy, posted once more; the payments after it move down one place unchanged.
// No two payments share a code, and the table shows the file as it is.
TEST_F(VentanaPagosPrueba, PegarVariasVecesDesdeLaTabla) {
  ContratosK2K3("10", "50", "500");
  // The record commands the program's windows run.
  ServiciosVentanasEditor().EjecutarComando = &EjecutarComandoVentana;
  struct Caso {
    int menu, tipo;
    std::string prefijo, contrato;
  };
  for (const Caso& caso : {Caso{VentanaPagosGenerales, TipoPagoGeneral, "PG", "K3"},
                           Caso{VentanaPagosManoObra, TipoPagoManoObra, "PM", "K2"}}) {
    SCOPED_TRACE(caso.prefijo);
    const QString ruta = RutaPagosTipo(caso.tipo);
    auto Registros = [&] {
      std::vector<std::string> v;
      for (int64_t n = 1; n <= ContarRegistros(ruta, RegPago::Largo); ++n) v.push_back(Registro(ruta, RegPago::Largo, n));
      return v;
    };
    const double ejecutadoAntes = ConvertirEnNumero(RecortarEspacios(Centro(1, RegCentro::ValorEjecutado)));
    VentanaPagos* w = DesdeMenu(caso.menu, Vista::Creacion);
    ASSERT_NE(w, nullptr);
    ModeloEditor& e = w->Logica().Editor();
    auto Tecla = [&](Qt::Key k, Qt::KeyboardModifiers m) { QTest::keyClick(w->Vista()->Caja(), k, m); };
    GuionUsuario::Responder(RespSi, QStringLiteral("asociar este pago al contrato [") + QString::fromStdString(caso.contrato));
    w->Pagos().AsociarContratoPago(caso.contrato);
    GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
    Tecla(Qt::Key_PageDown, Qt::NoModifier);
    ASSERT_EQ(Registros().size(), 1u);
    const std::string pago = Registros()[0];
    ASSERT_EQ(CampoPago(pago, RegPago::Consecutivo), caso.prefijo + "0000001");
    const double valor = ConvertirEnNumero(RecortarEspacios(Centro(1, RegCentro::ValorEjecutado))) - ejecutadoAntes;
    EXPECT_EQ(valor, 500);
    Tecla(Qt::Key_T, Qt::ControlModifier);
    ASSERT_EQ(e.ModoEditor, Vista::Tabla);
    ASSERT_EQ(e.RegistroEnCursor(), 1);
    Tecla(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);

    auto Pegar = [&] {
      const std::vector<std::string> antes = Registros();
      IndiceCodigos indice;
      IndiceCargar(false, ruta, RegPago::Largo, 1, 9, &indice);
      const std::string siguiente = CalcularCodigoSiguiente(indice, caso.prefijo);
      const int32_t actual = e.RegistroEnCursor();
      Tecla(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
      std::vector<std::string> despues = Registros();
      ASSERT_EQ(despues.size(), antes.size() + 1);
      std::string copia = pago;
      FijarCampoPago(copia, RegPago::Consecutivo, siguiente);
      EXPECT_EQ(CampoPago(despues[size_t(actual)], RegPago::Consecutivo), siguiente);
      EXPECT_TRUE(despues[size_t(actual)] == copia) << "the pasted payment is not the copy with its new code";
      std::set<std::string> codigos;
      for (const std::string& p : despues) codigos.insert(CampoPago(p, RegPago::Consecutivo));
      EXPECT_EQ(codigos.size(), despues.size());
      EXPECT_EQ(e.RegistroEnCursor(), actual);
      for (int r = 1; r <= e.RenglonesVisibles; ++r)
        EXPECT_EQ(e.CeldasEditor[size_t(r - 1)][0],
                  CampoPago(despues[size_t(e.RegistroDeRenglon(r) - 1)], RegPago::Consecutivo)) << r;
      despues.erase(despues.begin() + actual);
      EXPECT_TRUE(despues == antes) << "the other payments changed";
      EXPECT_EQ(ConvertirEnNumero(RecortarEspacios(Centro(1, RegCentro::ValorEjecutado))),
                ejecutadoAntes + valor * double(antes.size() + 1));
    };
    Pegar();
    Pegar();
    // The second copy stands before the first, which keeps its code one place down.
    EXPECT_EQ(CampoPago(Registros()[1], RegPago::Consecutivo), caso.prefijo + "0000003");
    EXPECT_EQ(CampoPago(Registros()[2], RegPago::Consecutivo), caso.prefijo + "0000002");
    Tecla(Qt::Key_Down, Qt::NoModifier);
    ASSERT_EQ(e.RegistroEnCursor(), 2);
    Pegar();
    Pegar();
    std::vector<std::string> codigos;
    for (const std::string& p : Registros()) codigos.push_back(CampoPago(p, RegPago::Consecutivo));
    EXPECT_EQ(codigos, (std::vector<std::string>{caso.prefijo + "0000001", caso.prefijo + "0000003", caso.prefijo + "0000005",
                                                 caso.prefijo + "0000004", caso.prefijo + "0000002"}));
    Cerrar(w);
  }
  GuionUsuario::ComprobarRespuestasUsadas();
}
}  // namespace
}  // namespace velmara::prueba
