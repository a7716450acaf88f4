// A store of every kind of record whose codes all begin with zeros ("00101", "000000001"),
// each master marked for its history and each document and contract chosen for theirs,
// with the program's parts connected and a main window: the report, summary, history and
// sheet windows open on it as their menu entries open them.
#pragma once
#include <QApplication>
#include <QPointer>
#include <functional>

#include "app/conexiones.h"
#include "histories/estado_historiales.h"
#include "histories/historial_documentos.h"
#include "kernel/fechas.h"
#include "kernel/indices_almacen.h"
#include "platform/ventanas.h"
#include "reporting/ventana_informe.h"
#include "shell/ventana_avance.h"
#include "tests/kernel/archivo_codigos.h"
#include "tests/reports/centros_costos_prueba.h"

namespace velmara::prueba {

class AlmacenCeros : public CentrosCostosPrueba {
 protected:
  void SetUp() override {
    CentrosCostosPrueba::SetUp();
    ConectarPartesPrograma();
    InstalarVentanaAvance();
    principal_.resize(800, 600);
    principal_.show();
    FijarVentanaPrincipal(&principal_);
    // A pick list that returns a code returns the contract; marking lists leave the marks.
    auto lista = [](const ParametrosVentana& p) {
      if (p.EtiquetaRetornoVentana) p.EtiquetaRetornoVentana(QStringLiteral("00601"));
      return ResultadoVentana{};
    };
    // One stub serves both the editors' service and the reports' hook. TearDown has to undo each
    // separately, since they are separate settings.
    ServiciosVentanasEditor().MostrarLista = lista;
    EnganchesInforme().MostrarVentana = lista;

    const TablaRutasAlmacen& t = RutasAlmacen();
    Almacen({{"00101", "CEMENTO", "MAT", "10", "4", "6", "1000"}, {"00102", "MEZCLADORA", "EQU", "1", "1", "0", "500"}},
            true);
    // The inventory file starts as a byte copy of the movement file as it stands at this point. A
    // fatal failure here leaves SetUp, and GoogleTest then skips the test body but still runs
    // TearDown.
    ASSERT_TRUE(EscribirBytes(t.RutaInventario, LeerBytes(t.RutaMovimiento)));
    // The cement is below its critical balance, still asked, ordered and in store; the
    // mixer went out to a centre.
    const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
    // Records are counted from 1 in the order of the rows above. Both are read before the file is
    // rewritten, and are joined again in the same order.
    std::string cemento = Registro(t.RutaInsumos, RegInsumo::Largo, 1), mezcladora = Registro(t.RutaInsumos, RegInsumo::Largo, 2);
    // 12 asked less 11 ordered leaves 1 to order, 11 less 10 received leaves 1 to arrive, and 10
    // in less 4 out gives the balance of 6, under the critical 20.
    for (const auto& [campo, valor] : {std::pair{RegInsumo::Solicitudes, "12"}, {RegInsumo::Ordenes, "11"},
                                       {RegInsumo::Entradas, "10"}, {RegInsumo::Salidas, "4"}, {RegInsumo::Saldo, "6"},
                                       {RegInsumo::SaldoCritico, "20"}})
      FijarCampo(cemento, di.Campo(campo), valor);
    FijarByte(cemento, RegInsumo::PosMarca, 'M');
    // These three fields repeat the exit document written further down: number 000000001, centre
    // 00201, 5 January 2024. Keep both places in step.
    FijarCampo(mezcladora, di.Campo(RegInsumo::UltimaSalidaEquipo), "000000001");
    FijarCampo(mezcladora, di.Campo(RegInsumo::CentroSalidaEquipo), "00201");
    FijarCampo(mezcladora, di.Campo(RegInsumo::FechaSalidaEquipo), "20240105");
    ASSERT_TRUE(EscribirBytes(t.RutaInsumos, cemento + mezcladora));
    Envejecer(t.RutaInsumos, 3600);
    DatosCabecera& c = CabeceraAlmacen();
    // January 2024 covers the dates of the documents and payments below, which run from the 2nd to
    // the 12th.
    for (QString* f : {&c.DesdeInventario, &c.DesdePagosCentros, &c.DesdeExtracto, &c.DesdeResumenPeriodo})
      *f = QStringLiteral("20240101");
    for (QString* f : {&c.HastaInventario, &c.HastaPagosCentros, &c.HastaExtracto, &c.HastaResumenPeriodo})
      *f = QStringLiteral("20240131");
    // The histories over the whole year.
    for (auto [desde, hasta] : {std::pair{&c.PeriodoInsumosDesde, &c.PeriodoInsumosHasta},
                                {&c.PeriodoEmpleadosDesde, &c.PeriodoEmpleadosHasta},
                                {&c.PeriodoProveedoresDesde, &c.PeriodoProveedoresHasta},
                                {&c.PeriodoCentrosDesde, &c.PeriodoCentrosHasta},
                                {&c.PeriodoPagosDesde, &c.PeriodoPagosHasta},
                                {&c.PeriodoOrdenesDesde, &c.PeriodoOrdenesHasta},
                                {&c.PeriodoContratosDesde, &c.PeriodoContratosHasta},
                                {&c.PeriodoTrasladosDesde, &c.PeriodoTrasladosHasta},
                                {&c.PeriodoSolicitudesDesde, &c.PeriodoSolicitudesHasta},
                                {&c.PeriodoPreciosDesde, &c.PeriodoPreciosHasta},
                                {&c.PeriodoDocumentosDesde, &c.PeriodoDocumentosHasta},
                                {&c.PeriodoEntradasDesde, &c.PeriodoEntradasHasta}}) {
      *desde = QStringLiteral("20240101");
      *hasta = QStringLiteral("20241231");
    }
    Config().VigenciaMinContratos = 30;
    // Only 00201 gets the mark, while 00202 stays unmarked. Both centres name account 00701, which
    // is written next.
    std::string centro = Centro("00201", "100", "10", "00701");
    FijarByte(centro, RegCentro::PosMarcaEnUso, 'M');
    ASSERT_TRUE(EscribirBytes(t.RutaCentros, centro + Centro("00202", "5", "20", "00701")));
    std::string cuenta = RegistroEnBlanco(RegCuentaSalida::Largo);
    FijarCampo(cuenta, Diseno(TipoRegistro::CuentaSalida).Campo(RegCuentaSalida::Codigo), "00701");
    FijarCampo(cuenta, Diseno(TipoRegistro::CuentaSalida).Campo(RegCuentaSalida::Descripcion), "CUENTA 00701");
    ASSERT_TRUE(EscribirBytes(t.RutaCuentasSalida, cuenta));
    // 00401 is the contract's supplier and 00402 the one on the order and the entry, so both are
    // needed.
    std::string p1 = NuevoProveedor("00401"), p2 = NuevoProveedor("00402");
    for (std::string* p : {&p1, &p2}) {
      FijarByte(*p, RegProveedor::PosMarcaEnUso, 'M');
      FijarByte(*p, PosicionMarcaResumen(1), 'M');  // chosen for the document summary
    }
    ASSERT_TRUE(EscribirBytes(t.RutaProveedores, p1 + p2));
    std::string empleado = NuevoEmpleado("00501");
    FijarByte(empleado, RegEmpleado::PosMarcaEnUso, 'M');
    FijarByte(empleado, PosicionMarcaResumen(0), 'M');
    ASSERT_TRUE(EscribirBytes(t.RutaEmpleados, empleado));
    std::string contrato = NuevoContrato("00601", "00401", {{"00201", "0", "1"}});
    // The end date is counted from today, so the term left on the contract does not depend on the
    // day the test runs.
    FijarCampoContrato(contrato, RegContrato::FechaFin, SumarAFecha(FechaHoy(), 0, 0, 3));
    FijarByte(contrato, RegContrato::PosSeleccion, 'M');
    ASSERT_TRUE(EscribirBytes(t.RutaContratos, contrato));
    EscribirArchivoCodigos(t.RutaFrentes, 20, {"00301"});
    ASSERT_TRUE(EscribirBytes(t.RutaPagosGenerales, Pago("000000001", "20240110", "00601",
                                                         {{"00201", "100", "10"}}, "750", false, "00301")));
    // It repeats the number 000000001 of the general payment, which is possible because the two
    // kinds live in different files.
    ASSERT_TRUE(EscribirBytes(t.RutaPagosMO, Pago("000000001", "20240112", "00601", {{"00201", "1", "10"}}, "10")));
    // Takes the record by value, so the mark goes on a copy and the caller's string stays as it
    // was.
    auto elegido = [](std::string d) {
      FijarByte(d, RegDocumento::PosSeleccion, 'M');
      return d;
    };
    ASSERT_TRUE(EscribirBytes(t.RutaSolicitudes, elegido(NuevoDocumento("000000001", "20240102",
                                                                        {{"00101", "5", "1000", "", ""}}, "", "00501"))));
    ASSERT_TRUE(EscribirBytes(t.RutaOrdenes, elegido(NuevoDocumento("000000001", "20240103",
                                                                    {{"00101", "5", "1000", "", ""}}, "000000001",
                                                                    "00402"))));
    // Brings in 4 of the 5 units ordered. It is a named variable because the invoice number has to
    // be set before the record is written.
    std::string entrada =
        NuevoDocumento("000000001", "20240104", {{"00101", "4", "1000", "", ""}}, "000000001", "00402");
    FijarCampo(entrada, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Factura), "0077");
    ASSERT_TRUE(EscribirBytes(t.RutaEntradas, elegido(entrada)));
    std::string salida = NuevoDocumento("000000001", "20240105",
                                        {{"00101", "4", "1000", "00201", ""}, {"00102", "1", "500", "00201", ""}},
                                        "000000001", "00501");
    FijarCampo(salida, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Frente), "00301");
    ASSERT_TRUE(EscribirBytes(t.RutaSalidas, salida));
    ASSERT_TRUE(
        EscribirBytes(t.RutaTraslados, NuevoDocumento("000000001", "20240106", {{"00101", "1", "1000", "", ""}})));
    Historiales().InsumoHistorialPrecios = QStringLiteral("00101");
    ASSERT_TRUE(GrabarCabeceraAlmacen());
    // Comes after the last file is written, so that the indexes are loaded from the finished
    // records.
    CargarIndicesAlmacen(false);
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<VentanaInforme*>(w)) w->close();
    // No event loop is running here, so deferred deletions have to be delivered by hand. The
    // windows are then gone before the main window and the program's parts are withdrawn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FijarGuionDialogos(nullptr);
    FijarVentanaPrincipal(nullptr);
    ServiciosVentanasEditor().MostrarLista = nullptr;
    ReiniciarEnganchesInforme();
    ReiniciarVentanaAvance();
    DesconectarPartesPrograma();
    CentrosCostosPrueba::TearDown();
  }

  template <typename V>
  static QWidget* Abierta() {
    return VentanaInformeAbierta<V>().data();
  }
  // The window V as its entry opens it, the entry's questions whether to build the work
  // file again answered Sí.
  template <typename V>
  static std::function<QWidget*()> Entrada(std::function<void()> entrada, int preguntas = 0) {
    // Captures by copy because the callable runs after Entrada has returned. The answers are
    // queued before the entry runs, as its questions come up during that call: with preguntas at
    // 2, two Sí are waiting.
    return [=] {
      for (int i = 0; i < preguntas; ++i) GuionUsuario::Responder(RespSi);
      entrada();
      return Abierta<V>();
    };
  }
  // An entry that asks a cut-off date (answered 2024/01/31) or a period (January 2024).
  static std::function<void()> Corte(void (*click)()) {
    // The date script is set before the click and removed after it, so it cannot answer a dialog
    // that opens later.
    return [click] {
      Fecha(QStringLiteral("20240131"));
      click();
      FijarGuionDialogos(nullptr);
    };
  }
  static std::function<void()> Enero(void (*click)()) {
    return [click] {
      Periodo(QStringLiteral("20240101"), QStringLiteral("20240131"));
      click();
      FijarGuionDialogos(nullptr);
    };
  }

  // Registered by address, so TearDown unregisters it before the fixture is destroyed. As a member
  // it is built before SetUp, and Qt needs the QApplication to exist by then.
  QWidget principal_;
};

}  // namespace velmara::prueba
