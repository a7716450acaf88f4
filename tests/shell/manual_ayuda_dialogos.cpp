// F1 in the small dialogs of the tables, the date dialogs, the listings, the payment sheets
// and the tool windows opens their own section of the manual: each window is built as the
// program builds it and asks for its help with its own number and name.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFileInfo>
#include <QTest>
#include <functional>
#include <memory>

#include "app/conexiones.h"
#include "budget/ventana_recsbd.h"
#include "budget/ventanas_comparativos.h"
#include "charts/datos_grafico.h"
#include "charts/ventana_graficos.h"
#include "charts/ventana_opciones_grafico.h"
#include "contracts/ventanas/ventana_planilla.h"
#include "documents/ventanas/dialogo_purga.h"
#include "documents/ventanas/ventana_cargar_centro.h"
#include "editor/dialogo_busca.h"
#include "editor/dialogo_columna.h"
#include "editor/dialogo_criterio.h"
#include "editor/dialogo_fecha.h"
#include "editor/dialogo_limites.h"
#include "editor/dialogo_marca.h"
#include "editor/dialogo_orden.h"
#include "editor/dialogo_periodo.h"
#include "editor/dialogo_rango.h"
#include "editor/dialogo_varios.h"
#include "editor/fechas_cronograma.h"
#include "editor/ventana_calendario.h"
#include "kernel/indice.h"
#include "platform/documentos_escritorio.h"
#include "platform/confirmar_impresion.h"
#include "platform/entorno.h"
#include "platform/mensajes.h"
#include "reporting/dialogos_documento.h"
#include "reporting/ventana_listados.h"
#include "reports/ventanas_resumenes.h"
#include "shell/almacen_basado.h"
#include "shell/datos_generales.h"
#include "shell/ventana_ayuda.h"
#include "shell/ventana_backconfig.h"
#include "shell/ventana_explorador.h"
#include "shell/ventana_prefijos.h"
#include "tests/apoyo/apoyo.h"
#include "tests/shell/principal_apoyo.h"
#include "tools/combinar.h"
#include "tools/desvincula.h"
#include "tools/importacion_maestros.h"
#include "tools/importar_zelto.h"
#include "tools/plantillas.h"
#include "tools/ventana_convertir.h"
#include "tools/ventana_importar.h"
#include "tools/ventana_respaldo.h"

namespace velmara {
namespace {

// Adds nothing to the shared help fixture; deriving from it gives these tests a suite name of
// their own.
class ManualAyudaDialogos : public prueba::EntornoAyuda {};

// Goes from whole windows down to bare names. Dialogs get a real F1 key through F1EnSuSeccion,
// report windows have AyudaInforme called on them, and names whose window would need data are
// looked up in the help table directly. A chart window closes the test, to show that the key press
// and the table agree for one kind. A new window belongs in the table that matches the way it asks
// for help.
TEST_F(ManualAyudaDialogos, F1AbreLaSeccionDeCadaDialogoYHerramienta) {
  ConectarPartesPrograma();
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  // Declared outside the table because the "limites" entry captures it by reference: it has to be
  // alive when that factory runs in the loop, not just when the table is built.
  IndiceCodigos sinCodigos;
  // The window is given as a factory, not as a pointer, so that it is built when its turn comes
  // and is gone before the next one. An empty seccion means that the page is expected without a
  // section.
  struct Caso {
    QString pagina, seccion;
    std::function<QDialog*()> crear;
  };
  const QString d = QStringLiteral("dialogos.html"), t = QStringLiteral("herramientas.html"),
                m = QStringLiteral("mantenimiento.html");
  const std::vector<Caso> casos = {
      {d, QStringLiteral("buscar"), [v] { return new frmBusca(ValoresBusqueda{}, PeticionBusca{}, v); }},
      {d, QStringLiteral("reemplazar"), [v] { return new frmReemplaza(ValoresBusqueda{}, v); }},
      {d, QStringLiteral("marcar"), [v] { return new frmMarca({}, v); }},
      {d, QStringLiteral("criterio"), [v] { return new frmCriterio(PeticionCriterio{}, v); }},
      {d, QStringLiteral("limites"), [v, &sinCodigos] { return new frmLimites(sinCodigos, 1, 1, 1, v); }},
      {d, QStringLiteral("orden"), [v] { return new frmOrden(PeticionOrden{}, v); }},
      {d, QStringLiteral("ordenpre"), [v] { return new OrdenPre(v); }},
      {d, QStringLiteral("nuevos"), [v] { return new frmNuevos(v); }},
      {d, QStringLiteral("rango"), [v] { return new frmRango(PeticionRango{}, v); }},
      {d, QStringLiteral("mayusculas"), [v] { return new frmCase(v); }},
      {d, QStringLiteral("multiplicar"), [v] { return new frmFactor(QStringLiteral("Multiplicar Precios"), v); }},
      {d, QStringLiteral("fecha"), [v] { return new fechaDlg(QString(), QString(), v); }},
      {d, QStringLiteral("periodo"), [v] { return new PeriodoDlg(QString(), true, v); }},
      {d, QStringLiteral("calendario"), [v] { return new frmFecha(PeticionFechaReg{}, v); }},
      {d, QStringLiteral("cronograma"), [v] { return new FechasCrono({}, QString(), QString(), QString(), v); }},
      {d, QStringLiteral("purgar"), [v] { return new frmPurgaD(false, 0, v); }},
      {t, QStringLiteral("backup"), [v] { return new VentanaRespaldo(ModoVentanaRespaldo::Backup, v); }},
      {t, QStringLiteral("restaurar"), [v] { return new VentanaRespaldo(ModoVentanaRespaldo::Restaurar, v); }},
      {t, QStringLiteral("combinar"), [v] { return new Combinar(v); }},
      {t, QStringLiteral("plantillas"), [v] { return new Plantillas(0, v); }},
      {t, QStringLiteral("importar"), [v] { return new Importar(*TipoDeImportacion(5), {"A\tB"}, '\t', v); }},
      {t, QStringLiteral("modo_importacion"), [v] { return new ImpoModo(v); }},
      {t, QStringLiteral("convertir"), [v] { return new Convertir(v); }},
      {d, QStringLiteral("imprimir"), [v] { return new PrnMsg(v); }},
      {d, QStringLiteral("imprimir"), [v] { return new frmRangoImprime(v); }},
      // A document's, a contract's or a payment's preview.
      {d, QStringLiteral("presentacion"), [v] {
         // The title is set after construction, so this entry needs a factory of several steps;
         // the result still goes out as a plain QDialog like its neighbours.
         auto* vista = new VPrinter(v);
         vista->setWindowTitle(QStringLiteral("Presentación Preliminar"));
         return vista;
       }},
      {QStringLiteral("documentos.html"), QStringLiteral("cargar_centro"),
       [v] { return new CargarCentro(CentroCarga{}, {RecursoCentro{"R1", "I1", "Cemento", "MAT", "2", "kg"}}, v); }},
      {QStringLiteral("documentos.html"), QStringLiteral("recursos_zelto"), [v] { return new RecsBD({}, QString(), v); }},
      {m, QStringLiteral("prefijos"), [v] { return new VentanaPrefijos(v); }},
      {m, QStringLiteral("backups_automaticos"), [v] { return new VentanaBackConfig(v); }},
      {m, QStringLiteral("recuperar"), [v] { return new VentanaRecupera(v); }},
      {QStringLiteral("almacen_basado.html"), QStringLiteral("basado"), [v] { return new VentanaBasar(v); }},
      {QStringLiteral("explorador.html"), QStringLiteral("explorador"), [v] { return new VentanaExplorador(v); }},
      {QStringLiteral("datos_generales.html"), QStringLiteral("general"), [v] { return new VentanaGeneral(v); }},
      {QStringLiteral("presupuesto.html"), QStringLiteral("equivalentes"), [v] { return new GenerarEquiv(v); }},
      {QStringLiteral("graficos.html"), QStringLiteral("ventana"), [v] { return new GrafiOpciones(v); }},
  };
  for (const Caso& c : casos) {
    // The window has the main window as its parent and a unique_ptr as its owner. That does not
    // delete it twice: a QObject destroyed first takes itself off its parent's list of children.
    std::unique_ptr<QDialog> w(c.crear());
    SCOPED_TRACE(w->objectName().toStdString());
    F1EnSuSeccion(w.get(), c.pagina, c.seccion);
    prueba::CapturarPantalla(QStringLiteral("ayuda_") + w->objectName());
    // With the help closed here, the next dialog cannot pass on a page that this one left open.
    // This matters for neighbours that expect the same section, such as the two "imprimir"
    // entries.
    CerrarVentanaAyuda();
    w->hide();
  }
  // The listings, the payment sheets and the summaries ask through the report window's help.
  const std::vector<Caso> informes = {
      {QStringLiteral("listados.html"), {}, [v] { return new Listados(PeticionListado{}, v); }},
      {QStringLiteral("planillas.html"), {}, [v] { return new Planilla(7, v); }},
      {QStringLiteral("planillas.html"), {}, [v] { return new Planilla(8, v); }},
      {QStringLiteral("resumenes.html"), QStringLiteral("general"), [v] { return new ResuGral(v); }},
      {QStringLiteral("resumenes.html"), QStringLiteral("periodico"), [v] { return new ResuPeriodo(v); }},
      {QStringLiteral("presupuesto.html"), QStringLiteral("recursos"), [v] {
         ModoPlanSuministros() = 0;
         return new RecsVsIns(v);
       }},
      {QStringLiteral("presupuesto.html"), QStringLiteral("plan"), [v] {
         // The mode is shared by the whole program, so it is set just before the constructor and
         // put back to 0 right after it. By the time the loop asks for help the mode is 0 again,
         // so the window has to remember from its construction that it is the plan; the same class
         // built with 0 must land on "recursos". Leaving -1 behind would also change the mode for
         // the windows built later.
         ModoPlanSuministros() = -1;
         auto* w = new RecsVsIns(v);
         ModoPlanSuministros() = 0;
         return w;
       }},
      {QStringLiteral("presupuesto.html"), QStringLiteral("items"), [v] { return new ItemVsCen(v); }},
      {QStringLiteral("presupuesto.html"), QStringLiteral("desglosado"), [v] { return new Desglosado(v); }},
      {QStringLiteral("presupuesto.html"), QStringLiteral("apus"), [v] { return new ApusReales(v); }},
      {QStringLiteral("presupuesto.html"), QStringLiteral("equivalentes"), [v] { return new ConsEquiv(v); }},
  };
  for (const Caso& c : informes) {
    // Caso hands out a QDialog, so the cast down is needed to reach AyudaInforme. A static_cast
    // checks nothing at run time: an entry in this table that is not a VentanaInforme would
    // compile and then be undefined behaviour.
    std::unique_ptr<VentanaInforme> w(static_cast<VentanaInforme*>(c.crear()));
    SCOPED_TRACE(w->objectName().toStdString());
    // Both are cleared before the call, so that the page and the messages looked at afterwards
    // come from this window alone.
    CerrarVentanaAyuda();
    GuionUsuario::Limpiar();
    w->AyudaInforme();
    // A message recorded here means that the program spoke to the user instead of just opening the
    // page, as it does when the help is not installed.
    EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    EnSuSeccion(c.pagina, c.seccion);
  }
  // The unlinked elements' list needs a budget and a chart its data: their names are asked
  // for directly.
  const PaginaAyuda p = BuscarPaginaAyuda(0, DefinicionDesvincula().Nombre);
  // The context number passed was 0, so the name has to find the row. ruta is a full path, hence
  // the comparison by file name alone.
  EXPECT_EQ(QFileInfo(p.ruta).fileName(), m);
  EXPECT_EQ(p.seccion, QStringLiteral("desvinculados"));
  // Each chart kind finds its own row of the charts' page; F1 in the chart window asks with its kind.
  const QString graficos = QStringLiteral("graficos.html");
  // Kind 0 is checked for its page but not for a section, which is why it stays outside the loop
  // below.
  EXPECT_EQ(QFileInfo(BuscarPaginaAyuda(0, NombreAyudaGrafico(0)).ruta).fileName(), graficos);
  // Indexed by kind minus one: kind 5 reads secciones[4], "proveedores", the section the chart
  // window is checked against further down. Kinds 9 and 10 share "presupuesto", so that repeated
  // entry must stay or kind 11 would no longer meet "valor_ganado".
  const QString secciones[] = {QStringLiteral("composicion"),  QStringLiteral("composicion_centros"),
                               QStringLiteral("insumos"),      QStringLiteral("centros"),
                               QStringLiteral("proveedores"),  QStringLiteral("contratistas"),
                               QStringLiteral("avance"),       QStringLiteral("avance_centros"),
                               QStringLiteral("presupuesto"),  QStringLiteral("presupuesto"),
                               QStringLiteral("valor_ganado")};
  // The upper bound is the length of secciones, 11 entries; a new kind needs both changed
  // together, or the last index reads past the array.
  for (int tipo = 1; tipo <= 11; ++tipo) {
    const PaginaAyuda g = BuscarPaginaAyuda(0, NombreAyudaGrafico(tipo));
    EXPECT_EQ(QFileInfo(g.ruta).fileName(), graficos) << tipo;
    EXPECT_EQ(g.seccion, secciones[tipo - 1]) << tipo;
  }
  {
    // Lives on the stack in a block of its own, so it is destroyed, and off its parent's list,
    // before the program's parts are disconnected.
    Graficos g(v);
    CerrarVentanaAyuda();
    GuionUsuario::Limpiar();
    g.show();
    const int antes = EstadoGrafico().TipoGrafico;
    // The kind is set after show() and before the key, so 5 is the value in force when F1 asks for
    // its page. It sits in state shared with the other charts, so the earlier value is kept in
    // antes and put back once the checks are done.
    EstadoGrafico().TipoGrafico = 5;
    QTest::keyClick(&g, Qt::Key_F1);
    EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    EnSuSeccion(graficos, QStringLiteral("proveedores"));
    prueba::CapturarPantalla(QStringLiteral("ayuda_Graficos5"));
    EstadoGrafico().TipoGrafico = antes;
    g.hide();
  }
  // Undoes the connection made at the start, once the windows built above are gone.
  DesconectarPartesPrograma();
}

}  // namespace
}  // namespace velmara
