/*
 * Prints a list from its editor through the shared print settings. ExportarListadoTexto makes the
 * editor's grid the one to print, fills it, writes font, range, margins and titles into the
 * process-wide settings and then calls the dialog hook. The dialog works on those same settings,
 * so the margins read back afterwards are the ones to keep. The two hooks live in one static
 * object that the layers above fill in and that the process reset empties.
 */
#include "reporting/exportar_listado.h"

#include <QFileInfo>

#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/estado_proceso.h"
#include "platform/carpetas.h"
#include "reporting/config_impresion.h"

namespace velmara {

ListaExportable ListaDeTipo(int tipo) {
  static const char* const kListas[][2] = {
      {"INSUMOS", "INSUMOS.TXT"},        {"EMPLEADOS", "EMPLEADO.TXT"},
      {"PROVEEDORES", "PROVEEDO.TXT"},   {"CENTROS DE COSTOS", "CENTROS.TXT"},
      {"CUENTAS DE ENTRADA", "CUENTASE.TXT"}, {"CUENTAS DE SALIDA", "CUENTASS.TXT"},
      {"SOLICITUDES", "SOLICITU.TXT"},   {"ORDENES", "ORDENES.TXT"},
      {"ENTRADAS", "ENTRADAS.TXT"},      {"SALIDAS", "SALIDAS.TXT"},
      {"COTIZACIONES", "COTIZACI.TXT"},  {"PAGOS GENERALES", "PAGOSGEN.TXT"},
      {"PAGOS MANO DE OBRA", "PAGOSMO.TXT"}, {"PUC", "PUC.TXT"},
      {"CONTRATOS", "CONTRATOS.TXT"},
  };
  // Kinds count from 1 and rows from 0: kind 1 reads row 0 and kind 15 reads row 14, the last one.
  // A new list needs both a row and a higher limit.
  if (tipo < 1 || tipo > 15) return {};
  return {QString::fromLatin1(kListas[tipo - 1][0]), QString::fromLatin1(kListas[tipo - 1][1])};
}

namespace {
// The master lists open with a code and its description; the others with a number.
bool EsListaMaestra(int tipo) { return (tipo >= 1 && tipo <= 6) || tipo == 14; }
}  // namespace

ColumnasTextoHoja ColumnasCodigoLista(const QString& rutaArchivo, const std::vector<CampoRegistro>& columnas,
                                       int primera) {
  ColumnasTextoHoja texto{};
  const DisenoRegistro* d = DisenoDeExtension(QFileInfo(rutaArchivo).suffix().toLatin1().constData());
  if (!d) return texto;
  size_t n = 0;
  // Slot 0 is never written: n grows before each store, and the loop stops once the last slot is
  // used, so further code columns are dropped.
  for (size_t k = 0; k < columnas.size() && n + 1 < texto.size(); ++k) {
    const CampoRegistro c = columnas[k];
    for (const CampoDiseno& f : d->Campos()) {
      if (f.tipo == TipoCampo::Codigo && f.inicio == c.inicio && f.largo == c.largo) {
        // Grid columns count from 0 and sheet columns from 1. With primera = 1, the first field (k
        // = 0) gives 1 + 0 + 1 = 2, the sheet's second column.
        texto[++n] = primera + int(k) + 1;
        break;
      }
    }
  }
  return texto;
}

EnganchesImpresionListado& EnganchesListado() {
  static EnganchesImpresionListado e;
  return e;
}

void ExportarListadoTexto(int tipo, Cuadricula& grilla, const std::function<void(Cuadricula&)>& copiarTabla,
                          const QString& fuente, int tamano, int numeroListado) {
  ValoresImpresion& v = Impresion();
  ConfigImpresion& ci = v.Config;
  Configuracion& cfg = Config();
  v.GrillaImpresion = &grilla;
  // The grid has to be filled before its Rows() and Cols() are read for the print range below.
  if (copiarTabla) copiarTabla(grilla);

  PrepararConfigListado(ci, fuente, tamano);
  ci.AmpliacionHorizontal = ci.AmpliacionVertical = 1;
  if (ci.Interlineado == 0) ci.Interlineado = 1;
  ci.FilaInicial = 0;
  ci.FilaFinal = grilla.Rows() - 1;
  ci.ColumnaInicial = 0;
  ci.ColumnaFinal = grilla.Cols() - 1;
  // Every column strip starts again with what names a row: a master's code and
  // description, a document's or a payment's number.
  ci.ColumnasRepetidas = grilla.FixedCols() + (EsListaMaestra(tipo) ? 2 : 1);
  const bool conFila = tipo >= 1 && tipo <= 11;
  if (conFila) {
    const auto& m = cfg.MargenesBasesDatos[size_t(tipo - 1)];
    ci.MargenIzquierdo = m[0];
    ci.MargenDerecho = m[1];
    ci.MargenSuperior = m[2];
    ci.MargenInferior = m[3];
  } else {
    // Kinds without a row of saved margins start from 2 on each side and are not written back
    // after the dialog.
    ci.MargenIzquierdo = ci.MargenDerecho = ci.MargenSuperior = ci.MargenInferior = 2;
  }

  LimpiarTitulosImpresion();
  const DatosCabecera& cab = CabeceraAlmacen();
  ci.Titulos[2] = cab.NombreContratista;
  ci.Titulos[3] = cab.NombreObra;
  ci.Titulos[4] = cab.PropietarioObra;
  const ListaExportable lista = ListaDeTipo(tipo);
  ci.Titulos[5] = lista.Titulo;
  // A file name already in the settings is kept; only an empty one gets the list's own name.
  if (ci.ArchivoExportar.isEmpty() && !lista.ArchivoTexto.isEmpty())
    ci.ArchivoExportar = CarpetaPrograma() + lista.ArchivoTexto;


  const int fila = grilla.Row(), col = grilla.Col();
  // The end row is passed as the start row too, so the selection shrinks to one row and keeps its
  // columns. The cursor saved above is put back after the dialog.
  grilla.Seleccionar(grilla.SelEndRow(), grilla.SelStartCol(), grilla.SelEndRow(), grilla.SelEndCol());
  if (EnganchesListado().MostrarDialogoImpresion) EnganchesListado().MostrarDialogoImpresion();
  grilla.Row(fila);
  grilla.Col(col);

  // The hook returns no result, so this runs however the dialog was closed. In MargenesListado the
  // margins take places 1 to 4, behind a leading 0.
  if (conFila) {
    auto& m = cfg.MargenesBasesDatos[size_t(tipo - 1)];
    m = {ci.MargenIzquierdo, ci.MargenDerecho, ci.MargenSuperior, ci.MargenInferior};
    v.MargenesListado = {0, ci.MargenIzquierdo, ci.MargenDerecho, ci.MargenSuperior, ci.MargenInferior};
  }
  if (EnganchesListado().GrabarConfiguracion) EnganchesListado().GrabarConfiguracion();
  GrabarConfigListado(numeroListado);
}

namespace {
[[maybe_unused]] const bool kReinicioRegistrado =
    EstadoProceso::Registrar(CapaEstado::Motor, "exportar_listado", [] { EnganchesListado() = {}; });
}  // namespace

}  // namespace velmara
