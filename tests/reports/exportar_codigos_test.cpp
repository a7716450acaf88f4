// Every window that exports a grid to a workbook writes its codes as text, so that
// "000000001" stays "000000001" in the sheet, and its amounts as numbers: each window
// sets the text columns of the print settings for its own columns, whatever an earlier
// print of another window left there. On a store whose codes all begin with zeros, every
// report, summary, history and sheet window that shows codes, opened as its menu entry
// opens it, is exported in each of its sort modes through "Imprimir Tabla" and the
// workbook read back.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "contracts/pagos.h"
#include "contracts/ventanas/ventana_planilla.h"
#include "histories/historial_cadenas.h"
#include "histories/menus_historiales.h"
#include "histories/ventana_historial.h"
#include "histories/ventana_historial_cadenas.h"
#include "platform/libro_hoja.h"
#include "reporting/config_impresion.h"
#include "reporting/imprimir_tabla.h"
#include "reporting/listado_personalizado.h"
#include "reporting/ventana_listados.h"
#include "reports/menus_centros_costos.h"
#include "reports/menus_informes_generales.h"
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
#include "budget/archivos_presupuesto.h"
#include "budget/cronograma.h"
#include "budget/sin_vinculo.h"
#include "budget/ventanas_comparativos.h"
#include "editor/fechas_cronograma.h"
#include "kernel/rutas_presupuesto.h"
#include "tests/apoyo/nombre_caso.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"
#include "shell/arranque.h"
#include "tests/reports/almacen_ceros_prueba.h"
#include "tools/desvincula.h"
#include "tools/menus_importar.h"
#include "tools/verifica.h"
#include "tools/verificacion_almacen.h"

namespace velmara::prueba {
namespace {

// A code as the store writes them here: digits only, the first a zero.
bool EsCodigo(const QString& t) {
  static const QRegularExpression codigo(QStringLiteral("^0[0-9]+$"));
  return codigo.match(t).hasMatch();
}
// An amount as the reports show it: with a decimal point or thousands separators.
bool EsImporte(const QString& t) {
  static const QRegularExpression importe(
      QStringLiteral("^-?([0-9]{1,3}(,[0-9]{3})+|[0-9]*)\\.[0-9]+$|^-?[0-9]{1,3}(,[0-9]{3})+$"));
  return importe.match(t).hasMatch();
}

using Ajuste = std::pair<const char*, std::function<void(VentanaInforme*)>>;
using ColumnasTexto = decltype(ConfigImpresion::ColumnasTexto);

// One window: opened as its menu entry opens it; the options set before its sort modes
// are exported (one pass per entry); for a window that prints through a command of its
// own, that command; and whether it shows codes (the payment sheet names its centres).
struct Caso {
  const char* nombre;
  std::function<QWidget*()> abrir;
  std::vector<Ajuste> variantes = {{"", {}}};
  std::function<void(VentanaInforme*)> imprimir = {};
  bool codigos = true;
};
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class ExportarCodigos : public AlmacenCeros {
 protected:
  void SetUp() override {
    AlmacenCeros::SetUp();
    velmara::Programa().ExportacionDirecta = -1;
  }

  // A check box of the strip, ticked or not, as the user leaves it.
  static Ajuste Con(const char* nombre, bool marcada) {
    return {nombre, [nombre, marcada](VentanaInforme* v) {
              QCheckBox* c = v->Casilla(QString::fromLatin1(nombre));
              if (c->isChecked() != marcada) c->click();
            }};
  }

  // An entry of the strip's list of kinds, chosen as the user chooses it.
  static Ajuste Eligiendo(const char* entrada, int indice) {
    return {entrada, [indice](VentanaInforme* v) {
              auto* c = v->findChild<QComboBox*>(QStringLiteral("Combo1"));
              ASSERT_NE(c, nullptr);
              c->setCurrentIndex(indice);
            }};
  }

  // The window's print as the user gives it: "E&xportar" in "Imprimir Tabla", the file
  // named, the dialog closed. `antes` is what another window's print left in the
  // settings. The workbook read back.
  HojaLeida Exportar(VentanaInforme* v, const ColumnasTexto& antes,
                     const std::function<void(VentanaInforme*)>& imprimir) {
    int boton = 0;
    for (int i = 1; i <= int(v->Definicion().Botones.size()); ++i)
      if (v->Definicion().Botones[size_t(i - 1)].Accion == AccionBotonInforme::Imprimir) boton = i;
    EXPECT_TRUE(boton > 0 || imprimir);
    const QString libro = Datos() + QStringLiteral("codigos.xlsx");
    QFile::remove(libro);
    ConfigImpresionActual().ColumnasTexto = antes;
    FijarGuionDialogos([](QDialog& d) {
      auto* p = dynamic_cast<PrintGridDlg*>(&d);
      ASSERT_NE(p, nullptr) << d.metaObject()->className();
      p->cmdExporta->click();
      d.reject();
    });
    GuionUsuario::ResponderTexto(libro);
    if (imprimir)
      imprimir(v);
    else
      v->PulsarBoton(boton);
    FijarGuionDialogos(nullptr);
    GuionUsuario::ComprobarRespuestasUsadas();
    std::vector<HojaLeida> hojas;
    QString error;
    EXPECT_TRUE(LeerLibroHoja(libro, &hojas, &error)) << error.toStdString();
    return hojas.empty() ? HojaLeida{} : hojas[0];
  }

  // Each cell of the grid in the sheet, under its title rows: codes as text with their
  // zeros, amounts as numbers. The codes and amounts met are counted.
  static void Comparar(const Cuadricula& g, const HojaLeida& h, int* codigos, int* importes) {
    int titulos = 0;
    for (int i = 1; i <= 5; ++i)
      if (!ConfigImpresionActual().Titulos[size_t(i)].trimmed().isEmpty()) ++titulos;
    for (int f = 0; f < g.Rows(); ++f) {
      for (int c = 0; c < g.Cols(); ++c) {
        const QString t = g.TextMatrix(f, c).trimmed();
        const CeldaLeida* celda = h.Celda(f + 1 + titulos, c + 1);
        const std::string donde = t.toStdString() + " fila " + std::to_string(f) + " columna " + std::to_string(c);
        if (EsCodigo(t)) {
          ++*codigos;
          ASSERT_NE(celda, nullptr) << donde;
          EXPECT_FALSE(celda->esNumero) << donde;
          EXPECT_EQ(celda->texto.trimmed().toStdString(), t.toStdString()) << donde;
        } else if (EsImporte(t)) {
          ++*importes;
          ASSERT_NE(celda, nullptr) << donde;
          EXPECT_TRUE(celda->esNumero) << donde;
        }
      }
    }
  }

  void Recorrer(const std::vector<Caso>& casos) {
    for (const Caso& caso : casos) {
      SCOPED_TRACE(caso.nombre);
      QPointer<QWidget> w = caso.abrir();
      ASSERT_TRUE(w);
      GuionUsuario::ComprobarRespuestasUsadas();
      auto* v = qobject_cast<VentanaInforme*>(w.data());
      ASSERT_NE(v, nullptr);
      // Each sort mode of the window; a window without them is exported as it opens.
      std::vector<int> modos;
      for (int i = 1; i <= int(v->Definicion().Botones.size()); ++i) {
        const BotonInforme& b = v->Definicion().Botones[size_t(i - 1)];
        if (b.Accion == AccionBotonInforme::Orden && v->imgTool(i)->isVisibleTo(v)) modos.push_back(i);
      }
      if (modos.empty()) modos.push_back(0);
      int codigos = 0, importes = 0;
      for (const auto& [variante, poner] : caso.variantes) {
        for (int modo : modos) {
          SCOPED_TRACE(std::string(variante) + " boton " + std::to_string(modo));
          if (poner) poner(v);
          if (modo) v->PulsarBoton(modo);
          QApplication::processEvents();
          // No text column left by the print before, or every column of it text.
          ColumnasTexto todas{};
          for (size_t i = 1; i < todas.size(); ++i) todas[i] = int(i);
          for (const ColumnasTexto& antes : {ColumnasTexto{}, todas}) {
            SCOPED_TRACE(antes[1] == 0 ? "sin columnas de texto antes" : "todas de texto antes");
            Comparar(v->Grilla(), Exportar(v, antes, caso.imprimir), &codigos, &importes);
          }
        }
      }
      if (caso.codigos)
        EXPECT_GT(codigos, 0) << "the window shows no code of the store";
      else
        EXPECT_GT(importes, 0) << "the window shows no amount";
      w->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      GuionUsuario::ComprobarRespuestasUsadas();
    }
  }

  // "Listado de Insumos" as the insumos' editor opens it, its unit hidden in first place and
  // the code after the description.
  static QWidget* ListadoInsumos() {
    const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
    PeticionListado p;
    p.NumeroListadoPersonalizado = 1;
    p.TituloListado = QStringLiteral("Insumos");
    p.NumColumnas = 3;
    p.RutaArchivoActual = RutasAlmacen().RutaInsumos;
    p.Listado.LargoRegistro = RegInsumo::Largo;
    p.Listado.FilasTitulo = 1;
    for (const auto& [campo, titulo] : {std::pair{RegInsumo::Codigo, " Código "},
                                        std::pair{RegInsumo::Descripcion, " Descripción "},
                                        std::pair{RegInsumo::Unidad, " Unidad "}}) {
      CampoListado c;
      c.Inicio = d.Campo(campo).inicio;
      c.Largo = d.Campo(campo).largo;
      c.Titulos = {QString::fromUtf8(titulo)};
      p.Listado.Campos.push_back(c);
    }
    p.PosicionMarca = RegInsumo::PosMarca;
    p.RutaListado = QFileInfo(RutasAlmacen().RutaInsumos).path() + QStringLiteral("/OBRA.LST");
    EXPECT_TRUE(GrabarColumnasListado(51, {{0, 3, 2, 1}, {0, 0, -1, -1}}));
    auto* v = new Listados(p, VentanaPrincipal());
    v->Definicion().HabilitarPrincipalAlCerrar = false;
    v->setAttribute(Qt::WA_DeleteOnClose);
    v->setWindowModality(Qt::ApplicationModal);
    RegistrarVentanaTrabajo(v);
    v->CargarListado();
    v->show();
    return v;
  }

  // "Verificar Almacén" showing the last report (No to building it again): an insumo and a
  // centre that exits name and the store lacks.
  static QWidget* Verificacion() {
    std::string bytes;
    for (const auto& [elemento, tipo, documento, codigo] :
         {std::tuple{"000000003", "INSUMO", "SALIDA", "000000001"}, {"00209", "CENTRO", "SALIDA", "000000001"}}) {
      std::string r(LargoRegistroVerificacion, ' ');
      FijarCampo(r, {1, 9}, elemento);
      FijarCampo(r, {11, 10}, tipo);
      FijarCampo(r, {21, 10}, documento);
      FijarCampo(r, {31, 9}, codigo);
      FijarCampo(r, {41, 10}, "NO EXISTE");
      bytes += r;
    }
    EXPECT_TRUE(EscribirBytes(RutasAlmacen().RutaVerificacion, bytes));
    GuionUsuario::Responder(RespNo, QStringLiteral("Desea reconstruir el informe de verificación AHORA?"));
    return ClickVerificar();
  }
  // The budget's "Elementos sin Vínculo" over its work file: a centre and an insumo.
  static QWidget* SinVinculo() {
    std::string bytes;
    for (const auto& [codigo, tipo] : {std::pair{"00201", "CENTRO"}, {"00101", "INSUMO"}}) {
      std::string r(RegSinVinculo::Largo, ' ');
      FijarCampo(r, {RegSinVinculo::InicioCodigo, RegSinVinculo::LargoCodigo}, codigo);
      FijarCampo(r, {RegSinVinculo::InicioTipo, RegSinVinculo::LargoTipo}, tipo);
      bytes += r;
    }
    EXPECT_TRUE(EscribirBytes(RutasAlmacen().RutaSinVinculo, bytes));
    return MostrarVerifica(DefinicionDesvincula());
  }
  static void ImprimirVerifica(VentanaInforme* v) { static_cast<Verifica*>(v)->ImprimirVerificacion(); }

  // The payment sheet prints through its own command.
  static Caso Planillas(const char* nombre, int tipo) {
    return {nombre, Entrada<Planilla>([tipo] { MostrarPlanilla(tipo); }), {{"", {}}},
            [](VentanaInforme* v) { static_cast<Planilla*>(v)->TXT(); }, false};
  }
};

// Each window is a test of its own, on a store of its own.
class ExportarCodigosVentana : public ExportarCodigos, public ::testing::WithParamInterface<Caso> {
 public:
  // The report, summary, history, listing and sheet windows of the store.
  static std::vector<Caso> Ventanas() {
    auto inventario = [](bool parcial) {
      return [parcial] {
        ValoresInformes().InventarioMovimientoParcial = parcial;
        MostrarVentanaInventario();
      };
    };
    return {
        {"inventario", Entrada<Inventario>(inventario(false))},
        {"movimiento", Entrada<Inventario>(inventario(true))},
        {"extracto",
         Entrada<Extracto>(Enero(&ClickExtractoMovimiento), 1),
         {Con("chkCodigos", true), Con("chkCuentas", true)}},
        {"especial", Entrada<Especial>(Enero(&ClickEspecial), 1)},
        // Requisitions have no associated document; orders show their requisition's number.
        {"documentos pendientes",
         Entrada<DocsPendientes>(ClickDocsPendientes, 1),
         {Eligiendo("Solicitudes", 0), Eligiendo("Ordenes de Compra", 1)}},
        {"cantidades pendientes", Entrada<CantiPendientes>(ClickCantidadesPendientes)},
        {"salidas de equipos", Entrada<SdaEqus>(ClickSalidasEquipos, 2)},
        {"insumos criticos", Entrada<Criticos>(ClickInsumosCriticos)},
        {"resumen de proveedores", Entrada<ResuProv>(ClickResumenProveedores)},
        {"contratos por vencer", Entrada<KontratosxVencer>(ClickContratosPorVencer)},
        {"facturas por pagar", Entrada<FxPagar>(ClickFacturasPorPagar, 1)},
        {"resumen de centros",
         Entrada<ResuCentros>(Corte(&ClickResumenCentros), 1),
         {Con("chkDetallado", false), Con("chkDetallado", true), Con("chkDiscriminado", true)}},
        {"resumen de cuentas", Entrada<ResuCuentas>(Corte(&ClickResumenCuentas), 1)},
        {"pagos por centros", Entrada<ResuPagosC>(Enero(&ClickPagosCentros), 1)},
        {"pagos de contratistas", Entrada<ResuPagosK>(Corte(&ClickPagosContratistas), 1)},
        {"resumen de insumos", Entrada<ResuInsu>(ClickResumenInsumos, 1)},
        {"historial de insumos", Entrada<Hinsumos>(ClickHistorialInsumos, 1), {Con("chkFrentes", false), Con("chkFrentes", true)}},
        {"historial de centros", Entrada<Hcentros>(ClickHistorialCentros, 1), {Con("chkFrentes", false), Con("chkFrentes", true)}},
        {"historial de empleados", Entrada<Hempleados>(ClickHistorialEmpleados, 1), {Con("chkFrentes", false), Con("chkFrentes", true)}},
        {"historial de proveedores", Entrada<Hproveedores>(ClickHistorialProveedores, 1)},
        {"historial de traslados", Entrada<Htraslados>(ClickHistorialTraslados, 1)},
        {"historial de pagos generales", Entrada<Hpagos>([] { ClickHistorialPagos(TipoPagoGeneral); }, 1)},
        {"historial de pagos de mano de obra", Entrada<Hpagos>([] { ClickHistorialPagos(TipoPagoManoObra); }, 1)},
        {"historial de precios", Entrada<Hprecios>(ClickHistorialPrecios, 1)},
        {"historial de contratos", Entrada<Hcontras>(ClickHistorialContratos, 1)},
        {"historial de solicitudes", Entrada<Hasociados>([] { ClickHistorialAsociados(HistorialSolicitudes); }, 1)},
        {"historial de ordenes", Entrada<Hasociados>([] { ClickHistorialAsociados(HistorialOrdenes); }, 1)},
        {"historial de entradas", Entrada<Hasociados>([] { ClickHistorialAsociados(HistorialEntradas); }, 1)},
        {"resumen de documentos", Entrada<Hdocus>(ClickResumenDocumentos, 1)},
        {"listado de insumos", &ListadoInsumos, {{"", {}}},
         [](VentanaInforme* v) { static_cast<Listados*>(v)->ImprimirListado(); }},
        Planillas("planilla general", TipoPagoGeneral),
        Planillas("planilla de mano de obra", TipoPagoManoObra),
    };
  }
};

TEST_P(ExportarCodigosVentana, ExportaSusCodigosComoTexto) { Recorrer({GetParam()}); }

INSTANTIATE_TEST_SUITE_P(ExportarCodigos, ExportarCodigosVentana, ::testing::ValuesIn(ExportarCodigosVentana::Ventanas()),
                         NombrePorCaso());

// The budget comparisons on the store linked to a small budget: its insumo on the budget's
// cement, its centres on the two items. Each opens as its menu entry opens it (the dates
// accepted, no recalculation).
TEST_F(ExportarCodigos, LosComparativosDelPresupuestoExportanSusCodigosComoTexto) {
  const QString ppto = Datos() + QStringLiteral("ppto/");
  ASSERT_TRUE(QDir().mkpath(ppto));
  PresupuestoPrueba p = PresupuestoPrueba::Pequeno(ppto + QStringLiteral("OBRA"));
  ASSERT_TRUE(p.Escribir());
  // The item's cement as the budget's refresh leaves it.
  std::string rit = RegistroEnBlanco(180);
  FijarCampo(rit, {1, 9}, "R1");
  FijarCampo(rit, {118, 12}, "70");
  FijarCampo(rit, {130, 12}, "28000");
  FijarCampo(rit, {165, 9}, "I1");
  ASSERT_TRUE(EscribirBytes(p.Ruta("RIT"), rit));
  const TablaRutasAlmacen& t = RutasAlmacen();
  std::string cemento = Registro(t.RutaInsumos, RegInsumo::Largo, 1), mezcladora = Registro(t.RutaInsumos, RegInsumo::Largo, 2);
  FijarCampo(cemento, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Vinculo), "R1");
  FijarCampo(cemento, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Factor), "1");
  ASSERT_TRUE(EscribirBytes(t.RutaInsumos, cemento + mezcladora));
  std::string c1 = Registro(t.RutaCentros, RegCentro::Largo, 1), c2 = Registro(t.RutaCentros, RegCentro::Largo, 2);
  FijarCampo(c1, Diseno(TipoRegistro::Centro).Campo(RegCentro::Vinculo), "I1");
  FijarCampo(c2, Diseno(TipoRegistro::Centro).Campo(RegCentro::Vinculo), "I2");
  ASSERT_TRUE(EscribirBytes(t.RutaCentros, c1 + c2));
  CabeceraAlmacen().PresupuestoAsociado = ppto + QStringLiteral("OBRA");
  AsignarArchivosPresupuesto(CabeceraAlmacen().PresupuestoAsociado);
  ASSERT_TRUE(LeerCronogramaPresupuesto());
  ASSERT_TRUE(GrabarCabeceraAlmacen());
  CargarIndicesAlmacen(false);
  auto comparativo = [](void (*click)(), std::function<QWidget*()> abierta) {
    return [click, abierta] {
      FijarGuionDialogos([](QDialog& d) {
        auto* f = dynamic_cast<FechasCrono*>(&d);
        ASSERT_NE(f, nullptr) << d.metaObject()->className();
        f->Texto(0)->setText(QStringLiteral("20240101"));
        f->Texto(1)->setText(QStringLiteral("20240131"));
        f->ClickAceptar();
      });
      GuionUsuario::Responder(RespNo, QStringLiteral("Desea recalcular el presupuesto?"));
      click();
      FijarGuionDialogos(nullptr);
      return abierta();
    };
  };
  Recorrer({
      {"items", comparativo(&ClickComparativoItems, [] { return VentanaItemVsCenAbierta(); }),
       {Con("Check3", false), Con("Check3", true)}},
      {"recursos", comparativo(&ClickComparativoRecursos, [] { return VentanaRecsVsInsAbierta(); }),
       {Con("Check3", false), Con("Check3", true)}},
      {"desglosado", comparativo(&ClickDesglosado, [] { return VentanaDesglosadoAbierta(); })},
      {"analisis reales", comparativo(&ClickComparativoApus, [] { return VentanaApusRealesAbierta(); })},
  });
}

// The windows that list what a check of the store found print through a command of their
// own: the store's verification and the budget's elements without a link.
TEST_F(ExportarCodigos, LasVerificacionesExportanSusCodigosComoTexto) {
  Recorrer({
      {"verificacion", &Verificacion, {{"", {}}}, &ImprimirVerifica},
      {"elementos sin vinculo", &SinVinculo, {{"", {}}}, &ImprimirVerifica},
  });
}

}  // namespace
}  // namespace velmara::prueba
