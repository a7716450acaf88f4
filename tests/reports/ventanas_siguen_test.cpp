// Report, history and chart windows go on after their own commands: each one's sort
// buttons, check boxes, lists and option groups, and the buttons that ask something and
// build or list again (period, validity, choice, options), never leave it shut off from
// input; it lists again, Esc (through the platform, as the keyboard gives it) closes it
// and the main window is enabled again. A drill-down's editor or a history leaves the
// report active with its grid focused.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <set>

#include "app/conexiones.h"
#include "budget/ventanas_comparativos.h"
#include "charts/datos_grafico.h"
#include "charts/menus_graficos.h"
#include "charts/ventana_graficos.h"
#include "charts/ventana_opciones_grafico.h"
#include "contracts/pagos.h"
#include "contracts/ventanas/ventana_planilla.h"
#include "editor/fechas_cronograma.h"
#include "editor/listas_estandar.h"
#include "histories/estado_historiales.h"
#include "histories/historial_cadenas.h"
#include "histories/menus_historiales.h"
#include "histories/ventana_historial.h"
#include "histories/ventana_historial_cadenas.h"
#include "kernel/configuracion.h"
#include "kernel/estado_ventanas.h"
#include "kernel/fechas.h"
#include "kernel/indices_almacen.h"
#include "kernel/ventanas_datos.h"
#include "platform/cuadricula_vista.h"
#include "reporting/listado_personalizado.h"
#include "reporting/ventana_listados.h"
#include "reports/contratos_por_vencer.h"
#include "reports/menus_centros_costos.h"
#include "reports/menus_informes_generales.h"
#include "reports/resumen_pagos_centros.h"
#include "reports/ventana_cantidades_pendientes.h"
#include "reports/ventana_contratos_por_vencer.h"
#include "reports/ventana_documentos_pendientes.h"
#include "reports/ventana_extracto.h"
#include "reports/ventana_facturas_por_pagar.h"
#include "reports/ventana_insumos_criticos.h"
#include "reports/ventana_inventario.h"
#include "reports/ventana_pagos_centros.h"
#include "reports/ventana_pagos_contratistas.h"
#include "reports/ventana_resumen_centros.h"
#include "reports/ventana_resumen_cuentas.h"
#include "reports/ventana_resumen_proveedores.h"
#include "reports/ventana_salidas_equipos.h"
#include "reports/ventanas_resumenes.h"
#include "shell/ventana_avance.h"
#include "tests/apoyo/nombre_caso.h"
#include "tests/budget/almacen_comparativo.h"
#include "tests/kernel/archivo_codigos.h"
#include "tests/reports/centros_costos_prueba.h"
#include "tools/menus_importar.h"
#include "tools/ventana_log_uso.h"
#include "tools/verifica.h"

namespace velmara::prueba {
namespace {

// Counts the times the toolkit shuts a window off from input (a modal window over it).
class VigiaBloqueo final : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::WindowBlocked) ++bloqueos;
    return false;
  }
  int bloqueos = 0;
};

// A command of a window's own: the strip's button it presses, and what comes before (the
// answers its questions and dialogs get, the state it needs).
struct Orden {
  int boton;
  const char* nombre;
  std::function<void(QWidget*)> antes;
};

// One window: opened as its menu entry opens it, its own buttons that build or list
// again, and the other own buttons of its strip (printing, generating, applying), which
// neither list again nor are pressed here. The sort buttons and the strip's controls come
// from the window itself.
struct Caso {
  const char* nombre;
  std::function<QWidget*()> abrir;
  std::vector<Orden> ordenes;
  std::set<int> otrosBotones;
};
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

// What the user picks in a pick list that returns a code (a contract, a date, an insumo).
QString& CodigoElegido() {
  static QString c;
  return c;
}

template <typename V>
QWidget* Abierta() {
  return VentanaInformeAbierta<V>().data();
}

// The fixture part every table runs on: the program's parts connected, the progress
// window installed, a main window, the pick lists answering that a mark changed.
class Siguen : public CentrosCostosPrueba {
 protected:
  void SetUp() override {
    CentrosCostosPrueba::SetUp();
    ConectarPartesPrograma();
    InstalarVentanaAvance();
    principal_.resize(800, 600);
    principal_.show();
    FijarVentanaPrincipal(&principal_);
    // The user marks a record in the pick list, or picks one.
    CodigoElegido() = QStringLiteral("C1");
    auto lista = [](const ParametrosVentana& p) {
      if (p.EtiquetaRetornoVentana) p.EtiquetaRetornoVentana(CodigoElegido());
      ResultadoVentana r;
      r.MarcasCambiadasVentana = 1;
      return r;
    };
    ServiciosVentanasEditor().MostrarLista = lista;
    EnganchesInforme().MostrarVentana = lista;
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<VentanaInforme*>(w) || qobject_cast<Graficos*>(w)) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FijarGuionDialogos(nullptr);
    FijarVentanaPrincipal(nullptr);
    ServiciosVentanasEditor().MostrarLista = nullptr;
    ReiniciarEnganchesInforme();
    ReiniciarVentanaAvance();
    DesconectarPartesPrograma();
    CentrosCostosPrueba::TearDown();
  }
  // Esc typed into the window as the keyboard gives it; true when that closed it.
  static bool EscLaCierra(QPointer<QWidget> v) {
    if (!v || !v->windowHandle()) return false;
    QTest::keyClick(v->windowHandle(), Qt::Key_Escape);
    QApplication::processEvents();
    return !v || !v->isVisible();
  }
  static int VecesListado(QWidget* v) {
    if (auto* r = qobject_cast<VentanaInforme*>(v)) return r->VecesListado();
    if (auto* g = qobject_cast<Graficos*>(v)) return g->VecesDibujado();
    return 0;
  }
  static FranjaInforme* FranjaDe(QWidget* v) {
    if (auto* r = qobject_cast<VentanaInforme*>(v)) return r->Franja();
    if (auto* g = qobject_cast<Graficos*>(v)) return g->Franja();
    return nullptr;
  }
  // A click on a check box or an option, on its box, as the mouse gives it.
  static void Clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(6, w->height() / 2)); }
  // A click on the strip's button i, as the mouse gives it.
  static void Pulsar(QWidget* v, int i) {
    QLabel* b = FranjaDe(v)->imgTool(i);
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
  }

  // The commands a report window's definition gives: each sort button but the active one,
  // then that one again; each check box, twice; each other entry of a list, and back; each
  // option of a group. A chart window's centre list and "Costo Total " where it shows them.
  struct Paso {
    std::string nombre;
    std::function<void(QWidget*)> hacer;
    std::function<void(QWidget*)> antes;
  };
  static std::vector<Paso> OrdenesDeFranja(VentanaInforme* v) {
    std::vector<Paso> o;
    const DefinicionInforme& d = v->Definicion();
    // The active one last, when another is active.
    int activo = 0;
    for (int i = 1; i <= int(d.Botones.size()); ++i) {
      const BotonInforme& b = d.Botones[size_t(i - 1)];
      if (b.Accion != AccionBotonInforme::Orden || !v->imgTool(i)->isVisibleTo(v)) continue;
      if (b.Modo == d.NumeroListado)
        activo = i;
      else
        o.push_back({"orden" + b.Tooltip.toStdString(), [i](QWidget* w) { Pulsar(w, i); }, {}});
    }
    if (activo && !o.empty()) o.push_back({"orden inicial", [activo](QWidget* w) { Pulsar(w, activo); }, {}});
    const std::vector<QWidget*>& controles = v->Franja()->Controles();
    for (size_t k = 0; k < d.Controles.size() && k < controles.size(); ++k) {
      const ControlFranja& c = d.Controles[k];
      QWidget* w = controles[k];
      if (!w->isVisibleTo(v) || !w->isEnabled()) continue;
      const std::string nombre = c.Nombre.toStdString();
      switch (c.Tipo) {
        case TipoControlFranja::Casilla:
          for (int vez = 0; vez < 2; ++vez) o.push_back({nombre, [w](QWidget*) { Clic(w); }, {}});
          break;
        case TipoControlFranja::Lista: {
          auto* l = static_cast<QComboBox*>(w);
          const int actual = l->currentIndex();
          for (int e = 0; e < l->count(); ++e)
            if (e != actual)
              o.push_back({nombre + ' ' + std::to_string(e), [l, e](QWidget*) { l->setCurrentIndex(e); }, {}});
          o.push_back({nombre + " de vuelta", [l, actual](QWidget*) { l->setCurrentIndex(actual); }, {}});
          break;
        }
        case TipoControlFranja::Opciones:
          for (int e = int(c.Entradas.size()) - 1; e >= 0; --e) {
            QRadioButton* r = v->Franja()->Opcion(c.Nombre, e);
            if (r && r->isEnabled()) o.push_back({nombre + ' ' + std::to_string(e), [r](QWidget*) { Clic(r); }, {}});
          }
          break;
        case TipoControlFranja::Rotulo:
          break;
      }
    }
    return o;
  }
  static std::vector<Paso> OrdenesDeGrafico(Graficos* v) {
    std::vector<Paso> o;
    if (QComboBox* l = v->Combo1(); l->isVisibleTo(v) && l->count() > 1)
      for (int e : {1, 0})
        o.push_back({"centro " + std::to_string(e),
                     [l, e](QWidget*) {
                       l->setCurrentIndex(e);
                       emit l->activated(e);
                     },
                     {}});
    if (QCheckBox* k = v->Check1(); k->isVisibleTo(v))
      for (int vez = 0; vez < 2; ++vez) o.push_back({"costo total", [k](QWidget*) { Clic(k); }, {}});
    return o;
  }

  // The period dialog answers that period (and the question, when given, Sí).
  static std::function<void(QWidget*)> OtroPeriodo(const char* desde, const char* hasta,
                                                   const char* pregunta = nullptr) {
    return [=](QWidget*) {
      Periodo(QString::fromLatin1(desde), QString::fromLatin1(hasta));
      if (pregunta) GuionUsuario::Responder(RespSi, QString::fromUtf8(pregunta));
    };
  }
  // The window V as its entry opens it, the entry's questions whether to build the work
  // file again answered Sí.
  template <typename V>
  static Caso Entrada(const char* nombre, std::function<void()> entrada, int preguntas = 0,
                      std::vector<Orden> ordenes = {}, std::set<int> otros = {}) {
    return {nombre,
            [=] {
              for (int i = 0; i < preguntas; ++i) GuionUsuario::Responder(RespSi);
              entrada();
              return Abierta<V>();
            },
            std::move(ordenes), std::move(otros)};
  }

  // The chart of that menu entry (the budget's recalculation declined; with `resumen`, the
  // centres' summary it draws on built when it asks): its options, and the options restored
  // from a saved file, draw it again.
  static Caso Grafico(const char* nombre, int indice, std::function<void()> antes = {}, bool resumen = false) {
    return {nombre,
            [=] {
              if (antes) antes();
              GuionUsuario::Responder(RespNo, QStringLiteral("Desea recalcular el presupuesto?"));
              if (resumen) GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir el Resumen AHORA?"));
              mnuInformeGrafico_Click(indice);
              return Abierta<Graficos>();
            },
            {{1, "opciones",
              [](QWidget*) {
                FijarGuionDialogos([](QDialog& d) {
                  auto* o = dynamic_cast<GrafiOpciones*>(&d);
                  ASSERT_NE(o, nullptr);
                  o->ClickAceptar();
                });
              }},
             {4, "restaurar",
              [](QWidget*) {
                ASSERT_TRUE(GrabarOpcionesGrafico(EstadoGrafico().TipoGrafico));
                GuionUsuario::Responder(RespAceptar, QStringLiteral("restaurar las opciones"));
              }}},
            {2, 3, 5}};
  }

  void Recorrer(const std::vector<Caso>& casos) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.nombre);
      QPointer<QWidget> v = c.abrir();
      ASSERT_TRUE(v);
      QApplication::processEvents();
      GuionUsuario::ComprobarRespuestasUsadas();
      // A modal window (a summary, the listing, the files' log) leaves the main window
      // enabled; a modeless one disables it.
      ASSERT_EQ(principal_.isEnabled(), v->isModal());
      ASSERT_TRUE(v->windowHandle());
      VigiaBloqueo vigia;
      v->windowHandle()->installEventFilter(&vigia);
      auto* informe = qobject_cast<VentanaInforme*>(v);
      // Every own button of the strip is in the table.
      std::set<int> propios, enTabla = c.otrosBotones;
      for (const Orden& o : c.ordenes) enTabla.insert(o.boton);
      if (informe) {
        const DefinicionInforme& d = informe->Definicion();
        for (int i = 1; i <= int(d.Botones.size()); ++i)
          if (d.Botones[size_t(i - 1)].Accion == AccionBotonInforme::Propia &&
              informe->imgTool(i)->isVisibleTo(informe))
            propios.insert(i);
      } else {
        // A chart window's tools are all its own.
        for (int i = 1; i <= FranjaDe(v)->NumeroBotones(); ++i) propios.insert(i);
      }
      EXPECT_EQ(propios, enTabla);
      std::vector<Paso> ordenes =
          informe ? OrdenesDeFranja(informe) : OrdenesDeGrafico(static_cast<Graficos*>(v.data()));
      for (const Orden& o : c.ordenes) ordenes.push_back({o.nombre, [o](QWidget* w) { Pulsar(w, o.boton); }, o.antes});
      for (const Paso& o : ordenes) {
        SCOPED_TRACE(o.nombre);
        if (o.antes) o.antes(v);
        QApplication::processEvents();
        const int veces = VecesListado(v);
        o.hacer(v);
        QApplication::processEvents();
        ASSERT_TRUE(v);
        EXPECT_TRUE(v->isVisible());
        EXPECT_TRUE(v->isEnabled());
        EXPECT_GT(VecesListado(v), veces);
        EXPECT_EQ(vigia.bloqueos, 0);
        EXPECT_FALSE(EntradaBloqueadaPorAvance());
        FijarGuionDialogos(nullptr);
        GuionUsuario::ComprobarRespuestasUsadas();
      }
      EXPECT_TRUE(EscLaCierra(v));
      EXPECT_TRUE(principal_.isEnabled());
      if (v) v->windowHandle()->removeEventFilter(&vigia);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      GuionUsuario::ComprobarRespuestasUsadas();
    }
  }

  QWidget principal_;
};

// Opens a modal window (a summary, the listing) as its entry does, without the nested
// loop: the table drives it while it is shown.
template <typename V, typename Carga, typename... Argumentos>
QWidget* AbrirModal(Carga carga, Argumentos&&... argumentos) {
  auto* v = new V(std::forward<Argumentos>(argumentos)..., VentanaPrincipal());
  v->Definicion().HabilitarPrincipalAlCerrar = false;
  v->setAttribute(Qt::WA_DeleteOnClose);
  v->setWindowModality(Qt::ApplicationModal);
  RegistrarVentanaTrabajo(v);
  carga(v);
  v->show();
  return v;
}

// ---- A store of every kind of record ------------------------------------------------------------

class VentanasSiguen : public Siguen {
 protected:
  void SetUp() override {
    Siguen::SetUp();
    const TablaRutasAlmacen& t = RutasAlmacen();
    Almacen({{"C1", "CEMENTO", "MAT", "10", "4", "6", "1000"}}, true);
    ASSERT_TRUE(EscribirBytes(t.RutaInventario, LeerBytes(t.RutaMovimiento)));
    DatosCabecera& c = CabeceraAlmacen();
    for (QString* f : {&c.DesdeInventario, &c.DesdePagosCentros, &c.DesdeExtracto, &c.DesdeResumenPeriodo})
      *f = QStringLiteral("20240101");
    for (QString* f : {&c.HastaInventario, &c.HastaPagosCentros, &c.HastaExtracto, &c.HastaResumenPeriodo})
      *f = QStringLiteral("20240131");
    std::string centro = Centro("ACT1", "100", "10", "CTA1");
    FijarByte(centro, RegCentro::PosMarcaEnUso, 'M');
    ASSERT_TRUE(EscribirBytes(t.RutaCentros, centro + Centro("ACT2", "5", "20", "CTA1")));
    ASSERT_TRUE(EscribirBytes(t.RutaProveedores, NuevoProveedor("P1") + NuevoProveedor("P2")));
    ASSERT_TRUE(EscribirBytes(t.RutaEmpleados, NuevoEmpleado("E1")));
    std::string contrato = NuevoContrato("K1", "P1", {{"ACT1", "0", "1"}});
    FijarCampoContrato(contrato, RegContrato::FechaFin, SumarAFecha(FechaHoy(), 0, 0, 3));
    ASSERT_TRUE(EscribirBytes(t.RutaContratos, contrato));
    EscribirArchivoCodigos(t.RutaFrentes, 20, {"F1"});
    ASSERT_TRUE(
        EscribirBytes(t.RutaPagosGenerales, Pago("1", "20240110", "K1", {{"ACT1", "100", "10"}}, "750", false, "F1")));
    ASSERT_TRUE(EscribirBytes(t.RutaPagosMO, Pago("1", "20240112", "K1", {{"ACT1", "1", "10"}}, "10")));
    ASSERT_TRUE(
        EscribirBytes(t.RutaSolicitudes, NuevoDocumento("1", "20240102", {{"C1", "5", "1000", "", ""}}, "", "E1")));
    ASSERT_TRUE(
        EscribirBytes(t.RutaOrdenes, NuevoDocumento("1", "20240103", {{"C1", "5", "1000", "", ""}}, "1", "P2")));
    std::string entrada = NuevoDocumento("1", "20240104", {{"C1", "4", "1000", "", ""}}, "1", "P2");
    FijarCampo(entrada, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Factura), "F-77");
    ASSERT_TRUE(EscribirBytes(t.RutaEntradas, entrada));
    std::string salida = NuevoDocumento("1", "20240105", {{"C1", "4", "1000", "ACT1", ""}}, "1", "E1");
    FijarCampo(salida, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Frente), "F1");
    ASSERT_TRUE(EscribirBytes(t.RutaSalidas, salida));
    ASSERT_TRUE(EscribirBytes(t.RutaTraslados, NuevoDocumento("1", "20240106", {{"C1", "1", "1000", "", ""}})));
    ASSERT_TRUE(GrabarCabeceraAlmacen());
    CargarIndicesAlmacen(false);
  }
  // A listing of a file of 20-byte records (code, name) with two records marked at byte 20.
  static PeticionListado Listado() {
    const QString datos = QFileInfo(RutasAlmacen().RutaInsumos).path() + u'/';  // the store's folder
    PeticionListado p;
    p.NumeroListadoPersonalizado = 1;
    p.TituloListado = QStringLiteral("Insumos");
    p.NumColumnas = 2;
    p.RutaArchivoActual = datos + QStringLiteral("LISTA.DAT");
    EXPECT_TRUE(EscribirBytes(p.RutaArchivoActual,
                              "B2   BLOQUE        M"
                              "A1   ARENA         M"));
    p.Listado.LargoRegistro = 20;
    p.Listado.Campos = {{1, 5, {"Código"}}, {6, 10, {"Nombre"}}};
    p.PosicionMarca = 20;
    p.RutaListado = datos + QStringLiteral("LISTA.LST");
    OrdenColumnasListado() = {0, 1, 2};
    VisibleColumnaListado() = {0, -1, -1};
    return p;
  }
  // The grid's row of the code in its first column.
  static int FilaDe(const Cuadricula& g, const QString& codigo) {
    for (int f = g.FixedRows(); f < g.Rows(); ++f)
      if (g.TextMatrix(f, 0).trimmed() == codigo) return f;
    return -1;
  }
};

// Every report, history and chart window of the store: after each of its commands that
// builds or lists again it takes input, lists again, and Esc gives the main window back.
// Each window is a test of its own, on a store of its own.
class VentanasSiguenVentana : public VentanasSiguen, public ::testing::WithParamInterface<Caso> {
 public:
  static std::vector<Caso> Ventanas() {
    const auto febrero = OtroPeriodo("20240201", "20240229");
    const auto todo = OtroPeriodo("20230101", "20241231");
    // The menu's period or cut-off date is the one kept.
    auto enero = [](void (*click)()) {
      return [click] {
        Periodo(QStringLiteral("20240101"), QStringLiteral("20240131"));
        click();
      };
    };
    auto corte = [](void (*click)()) {
      return [click] {
        Fecha(QStringLiteral("20240131"));
        click();
      };
    };
    auto inventario = [](bool parcial) {
      return [parcial] {
        ValoresInformes().InventarioMovimientoParcial = parcial;
        MostrarVentanaInventario();
      };
    };
    // The choice lists the insumos marked.
    auto marcados = [](QWidget* w) { static_cast<Inventario*>(w)->Combo1()->setCurrentIndex(FiltroMarcados); };
    // A history's period and choice: after three sort tools, or after two.
    const std::vector<Orden> historial = {{4, "periodo", todo}, {5, "elegir", {}}};
    const std::vector<Orden> cadena = {{3, "periodo", todo}, {4, "elegir", {}}};
    // The order dialog accepted as proposed.
    auto ordenAceptado = [](QWidget*) {
      EnganchesInforme().frmOrden = [](const PeticionOrden& p, const QString&) {
        RespuestaOrden r;
        r.Orden = p.Orden;
        r.Visible = p.Visible;
        r.SentidoOrden = 1;
        return r;
      };
    };
    // The sheet's cut-off date; one contract, chosen with "Todos los Contratos" off.
    const std::vector<Orden> planilla = {
        {1, "fecha de corte", [](QWidget*) { CodigoElegido() = QStringLiteral("20240131"); }},
        {2, "contrato", [](QWidget* w) {
           QCheckBox* todos = static_cast<Planilla*>(w)->chkTodosProveedores();
           if (todos->isChecked()) Clic(todos);
           CodigoElegido() = QStringLiteral("K1");
         }}};
    return {
        Entrada<Inventario>("inventario", inventario(false), 0, {{8, "elegir", marcados}}),
        Entrada<Inventario>(
            "movimiento", inventario(true), 0,
            {{8, "elegir", marcados},
             {9, "periodo", OtroPeriodo("20231101", "20231215", "Desea Reconstruir el movimiento AHORA?")}}),
        Entrada<Extracto>("extracto", enero(&ClickExtractoMovimiento), 1, {{4, "periodo", febrero}}),
        Entrada<Especial>("especial", enero(&ClickEspecial), 1, {{4, "periodo", febrero}}),
        Entrada<DocsPendientes>("documentos pendientes", ClickDocsPendientes, 1),
        Entrada<CantiPendientes>("cantidades pendientes", ClickCantidadesPendientes),
        Entrada<SdaEqus>("salidas de equipos", ClickSalidasEquipos, 2),
        Entrada<Criticos>("insumos criticos", ClickInsumosCriticos),
        Entrada<ResuProv>("resumen de proveedores", ClickResumenProveedores),
        Entrada<KontratosxVencer>("contratos por vencer", ClickContratosPorVencer, 0,
                                  {{4, "vigencia",
                                    [](QWidget*) {
                                      GuionUsuario::ResponderTexto(QStringLiteral("30"), true,
                                                                   QStringLiteral("Vigencia Mínima de Contrato"));
                                    }}}),
        Entrada<FxPagar>("facturas por pagar", ClickFacturasPorPagar, 1),
        Entrada<ResuCentros>("resumen de centros", corte(&ClickResumenCentros), 1, {{3, "elegir", {}}}),
        Entrada<ResuCuentas>("resumen de cuentas", corte(&ClickResumenCuentas), 1),
        Entrada<ResuPagosC>("pagos por centros", enero(&ClickPagosCentros), 1,
                            {{3, "periodo", OtroPeriodo("20231101", "20231215")}, {5, "elegir", {}}}, {4}),
        Entrada<ResuPagosK>("pagos de contratistas", corte(&ClickPagosContratistas), 1),
        {"resumen general", [] { return AbrirModal<ResuGral>([](ResuGral* v) { v->Cargar(); }); }, {}, {}},
        {"resumen periodico",
         [] { return AbrirModal<ResuPeriodo>([](ResuPeriodo* v) { v->Cargar(); }); },
         {{1, "periodo", febrero}},
         {}},
        Entrada<ResuInsu>("resumen de insumos", ClickResumenInsumos, 1),
        // The histories: their period and their choice build the work file again.
        Entrada<Hinsumos>("historial de insumos", ClickHistorialInsumos, 1, historial),
        Entrada<Hcentros>("historial de centros", ClickHistorialCentros, 1, historial),
        Entrada<Hempleados>("historial de empleados", ClickHistorialEmpleados, 1, historial),
        Entrada<Hproveedores>("historial de proveedores", ClickHistorialProveedores, 1, historial),
        Entrada<Htraslados>("historial de traslados", ClickHistorialTraslados, 1, historial),
        Entrada<Hpagos>(
            "historial de pagos generales", [] { ClickHistorialPagos(TipoPagoGeneral); }, 1, historial),
        Entrada<Hpagos>(
            "historial de pagos de mano de obra", [] { ClickHistorialPagos(TipoPagoManoObra); }, 1, historial),
        Entrada<Hprecios>("historial de precios", ClickHistorialPrecios, 1, historial),
        Entrada<Hcontras>("historial de contratos", ClickHistorialContratos, 1, cadena),
        Entrada<Hasociados>(
            "historial de solicitudes", [] { ClickHistorialAsociados(HistorialSolicitudes); }, 1, cadena),
        Entrada<Hasociados>(
            "historial de ordenes", [] { ClickHistorialAsociados(HistorialOrdenes); }, 1, cadena),
        Entrada<Hasociados>(
            "historial de entradas", [] { ClickHistorialAsociados(HistorialEntradas); }, 1, cadena),
        Entrada<Hdocus>("resumen de documentos", ClickResumenDocumentos, 1, cadena),
        // The payment sheets: their cut-off date and their contract build the sheet again.
        Entrada<Planilla>("planilla general", [] { MostrarPlanilla(TipoPagoGeneral); }, 0, planilla, {3, 5}),
        Entrada<Planilla>("planilla de mano de obra", [] { MostrarPlanilla(TipoPagoManoObra); }, 0, planilla, {3, 5}),
        // The listing of an editor's file: its period, its order and its columns list again.
        {"listado",
         [] { return AbrirModal<Listados>([](Listados* v) { v->CargarListado(); }, Listado()); },
         {{1, "periodo", febrero}, {2, "ordenar", ordenAceptado}, {3, "columnas", ordenAceptado}},
         {5}},
        // The store's charts.
        Grafico("composicion", 0, [] { Fecha(QStringLiteral("20240131")); }, true),
        Grafico("composicion por centro", 1, [] { Fecha(QStringLiteral("20240131")); }, true),
        Grafico("insumos", 3),
        Grafico("centros", 4),
        Grafico("consumo", 5),
        Grafico("contratistas", 6),
        // The tools' windows on the report window: nothing of theirs lists again.
        {"verificacion",
         [] {
           GuionUsuario::Responder(RespSi, QStringLiteral("Desea reconstruir el informe de verificación AHORA?"));
           return ClickVerificar();
         },
         {},
         {4}},
        {"historial de archivos", [] { return AbrirModal<Huso>([](Huso* v) { v->Cargar(); }, 0); }, {}, {1, 2, 3, 5}},
    };
  }
};

TEST_P(VentanasSiguenVentana, TrasSusOrdenesEscCierraYDevuelveLaPrincipal) { Recorrer({GetParam()}); }

INSTANTIATE_TEST_SUITE_P(VentanasSiguen, VentanasSiguenVentana, ::testing::ValuesIn(VentanasSiguenVentana::Ventanas()),
                         NombrePorCaso());

// ---- A store linked to a budget with its schedule ---------------------------------------------

class PresupuestoSigue : public Siguen {
 protected:
  void SetUp() override {
    Siguen::SetUp();
    QString ppto;
    AlmacenComparativo::EscribirAlmacen(Datos(), Programa(), &ppto);
    RutasAlmacen().RutaTrabajoItemsCentros = Programa() + QStringLiteral("IVC.TMP");
    CabeceraAlmacen().FechaInicioComparacion = QStringLiteral("20240105");
    ASSERT_TRUE(GrabarCabeceraAlmacen());
    CargarIndicesAlmacen(false);
  }
  // The comparison dates are accepted as offered.
  static void Fechas() {
    FijarGuionDialogos([](QDialog& d) {
      auto* f = dynamic_cast<FechasCrono*>(&d);
      ASSERT_NE(f, nullptr);
      f->ClickAceptar();
    });
  }
};

// Every budget window and budget chart, as the store's windows above.
TEST_F(PresupuestoSigue, TrasSusOrdenesEscCierraYDevuelveLaPrincipal) {
  // The menu's dates accepted, the budget's recalculation declined.
  auto comparacion = [](void (*click)()) {
    return [click] {
      Fechas();
      GuionUsuario::Responder(RespNo, QStringLiteral("Desea recalcular el presupuesto?"));
      click();
      FijarGuionDialogos(nullptr);
    };
  };
  const std::vector<Caso> casos = {
      Entrada<ItemVsCen>("centros contra items", comparacion(&ClickComparativoItems)),
      Entrada<Desglosado>("desglose", comparacion(&ClickDesglosado)),
      Entrada<ApusReales>("analisis reales", comparacion(&ClickComparativoApus), 0, {}, {3}),
      Entrada<RecsVsIns>("recursos contra insumos", comparacion(&ClickComparativoRecursos)),
      Entrada<RecsVsIns>("plan de suministros", comparacion(&ClickPlanSuministros)),
      Entrada<ConsEquiv>("consumo equivalente",
                         [] {
                           Periodo(QStringLiteral("20240101"), QStringLiteral("20240331"));
                           GuionUsuario::Responder(RespNo, QStringLiteral("Desea recalcular el presupuesto?"));
                           GuionUsuario::Responder(RespSi);
                           ClickConsumoEquivalente();
                         },
                         0, {{3, "periodo", OtroPeriodo("20240101", "20240229")}, {4, "elegir", {}}}, {5}),
      // The budget's charts.
      Grafico("avance", 8, &Fechas),
      Grafico("avance por centro", 9, &Fechas),
      Grafico("valor ganado", 10, &Fechas),
      Grafico("valor ganado por centro", 11, &Fechas),
      Grafico("curva", 12, &Fechas),
  };
  Recorrer(casos);
}

// The editor a drill-down opens is modal for the report; when it closes the window
// manager hands the keyboard to the main window behind, which is disabled. The report is
// the active window again, its grid focused, after Enter and after a double click; and
// after a history that disabled it gives it back.
TEST_F(VentanasSiguen, TrasProfundizarElInformeSigueActivo) {
  int abiertos = 0;
  EnganchesInforme().AbrirEditor = [&](int) {
    ++abiertos;
    QDialog editor;
    RegistrarVentanaTrabajo(&editor);
    QTimer::singleShot(0, &editor, [&] {
      editor.accept();
      principal_.activateWindow();  // what the window manager does
    });
    editor.exec();
    QApplication::processEvents();
  };
  ValoresInformes().InventarioMovimientoParcial = true;
  QPointer<Inventario> v = MostrarVentanaInforme<Inventario>([](Inventario* w) { w->CargarInventario(); });
  ASSERT_TRUE(v);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), v.data());
  const int fila = FilaDe(v->Grilla(), QStringLiteral("C1"));
  ASSERT_GE(fila, 0);
  v->Grilla().Row(fila);
  QTest::keyClick(v->windowHandle(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(abiertos, 1);
  EXPECT_EQ(QApplication::activeWindow(), v.data());
  EXPECT_EQ(QApplication::focusWidget(), v->Vista());

  v->Grilla().Row(fila);
  emit v->Vista()->doubleClicked(v->Vista()->model()->index(fila, 0));
  QApplication::processEvents();
  EXPECT_EQ(abiertos, 2);
  EXPECT_EQ(QApplication::activeWindow(), v.data());
  EXPECT_EQ(QApplication::focusWidget(), v->Vista());

  // A history shown over it disables it, and gives it back when it closes.
  v->setEnabled(false);
  principal_.activateWindow();
  QApplication::processEvents();
  ContinuarVentana(v);
  QApplication::processEvents();
  EXPECT_TRUE(v->isEnabled());
  EXPECT_EQ(QApplication::activeWindow(), v.data());
  EXPECT_EQ(QApplication::focusWidget(), v->Vista());
}

}  // namespace
}  // namespace velmara::prueba
