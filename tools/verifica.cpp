/*
 * Shows the result of a check as a report grid described by a DefinicionVerifica: its headings,
 * the function that supplies the rows and what a double click does. MostrarVerifica moves the
 * definition into a Verifica window, whose constructor translates it into the DefinicionInforme of
 * the base class. CargarVerifica then loads the window and adapts its colours. Llenar, registered
 * as the listing function, builds the grid and leaves the code columns in the shared print
 * settings.
 */
#include "tools/verifica.h"

#include <algorithm>

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>

#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "platform/carpetas.h"
#include "reporting/config_impresion.h"
#include "reporting/informe.h"

namespace velmara {

namespace {

// Must equal the number given to the print button in Definir, since TeclaPropia presses the button
// by it.
constexpr int kBotonImprimir = 4;

}  // namespace

// The lambdas keep the raw pointer v and run later, so the result must not be used after that
// window is gone; the print title is read from the window at the time of use.
DefinicionInforme Verifica::Definir(const DefinicionVerifica& d, Verifica* v) {
  DefinicionInforme i;
  i.Nombre = d.Nombre;
  i.Caption = d.Caption;
  i.Etiqueta = d.Etiqueta;
  i.Tira = QStringLiteral("tools18");
  i.Botones = {BotonPropio(QStringLiteral(" Crear Recursos Automáticamente [Ctrl+1] "), 1, {}),
               BotonPropio(QStringLiteral(" Crear Análisis Automáticamente [Ctrl+2] "), 2, {}),
               BotonBuscarInforme(3),
               BotonPropio(QStringLiteral(" Imprimir el informe [Ctrl+P] "), 4, [v] { v->ImprimirVerificacion(); }),
               BotonFuenteInforme(5),
               BotonAyudaInforme(6)};
  i.Botones[0].Visible = i.Botones[1].Visible = false;
  // Two hidden tools over four shown ones, all from 20 pixels; the line reaches the sixth.
  i.BotonSegundaFila = 3;
  i.IzquierdaFila1 = 20;
  i.IzquierdaFila2 = 20;
  i.AltoFranja = 74;
  i.AnchoLinea = 221 + 63 - 10;
  i.AnchoMinimo = 360;
  i.ContextoAyuda = 0;
  i.NumeroListado = d.NumeroListado;
  i.AutoajusteSinFactor = true;
  i.Listar = [v] { return v->Llenar(); };
  i.TituloImpresion = [v] { return v->windowTitle(); };
  return i;
}

// The base starts with an empty definition because propia_ is built after it; the real one is made
// in the body, once propia_ holds the moved data.
Verifica::Verifica(DefinicionVerifica d, QWidget* padre) : VentanaInforme({}, padre), propia_(std::move(d)) {
  def_ = Definir(propia_, this);
  setObjectName(def_.Nombre);
}

void Verifica::CargarVerifica() {
  Cargar();
  // The colour is compared as a whole number: 10500000 and above gives black text, 10499999 and
  // below white.
  const QColor texto = Config().FondoPanel > 10499999 ? QColor(Qt::black) : QColor(Qt::white);
  QPalette pe = Label1()->palette();
  pe.setColor(QPalette::WindowText, texto);
  Label1()->setPalette(pe);
  QPalette pl = Line1()->palette();
  pl.setColor(QPalette::Window, texto);
  Line1()->setPalette(pl);
}

bool Verifica::Llenar() {
  Cuadricula& g = grilla_;
  const Configuracion& k = Config();
  g.IniciarLote();
  g.QuitarEstilos();
  EstilosCeldasInforme().clear();
  g.Rows(1);
  g.FixedRows(0);
  g.FixedCols(0);
  g.Cols(0);
  g.Cols(int(propia_.Columnas.size()));
  g.Rows(2);
  g.FixedRows(1);
  for (int c = 0; c < g.Cols(); ++c) {
    const ColumnaVerifica& col = propia_.Columnas[size_t(c)];
    g.TextMatrix(0, c, col.Titulo);
    uint32_t texto = 0, fondo = 0;
    switch (col.Colores) {
      // This continue belongs to the for loop, so the column skips the style registration below.
      case ColoresTitulo::Ninguno: continue;
      case ColoresTitulo::Totales:
        texto = uint32_t(k.PrimerPlanoTotales), fondo = uint32_t(k.SegundoPlanoTotales);
        break;
      case ColoresTitulo::Columnas:
        texto = uint32_t(k.PrimerPlanoColumnas), fondo = uint32_t(k.SegundoPlanoColumnas);
        break;
      case ColoresTitulo::TotalesSobreColumnas:
        texto = uint32_t(k.PrimerPlanoTotales), fondo = uint32_t(k.SegundoPlanoColumnas);
        break;
    }
    RegistrarEstiloCelda(0, c, texto, fondo, true, 2);
  }
  // One row per record; with none, the one empty row under the headings.
  // Of the listing's share of the bar, the reading of the rows takes the first half, the
  // filling of the grid the other.
  Progreso ninguno;
  Progreso& avance = avanceListado_ ? *avanceListado_ : ninguno;
  AvanceDentro lectura(avance);
  lectura.Preparar(100.0 * 2 * PartesListado / ParteRellenoListado);  // its 100: a third of the bar
  const std::vector<std::vector<QString>> filas =
      propia_.Filas ? propia_.Filas(lectura) : std::vector<std::vector<QString>>{};
  g.Rows(std::max(2, int(filas.size()) + 1));
  AvancePorcentaje llenado(&avance);
  for (size_t r = 0; r < filas.size(); ++r) {
    for (int c = 0; c < g.Cols() && c < int(filas[r].size()); ++c) g.TextMatrix(int(r) + 1, c, filas[r][size_t(c)]);
    // Counts from the middle of the listing's share: with 4 rows, the first gives 5/8 of it and
    // the last 8/8.
    llenado.Poner(int64_t(filas.size() + r + 1) * ParteRellenoListado, int64_t(filas.size()) * 2 * PartesListado);
  }
  g.Row(1);
  g.Col(0);
  g.TerminarLote();
  ColumnasTextoHoja texto{};
  // Slot 0 is left at its zero value and the codes start at slot 1; those that do not fit in the
  // array are ignored.
  for (size_t i = 0; i < propia_.ColumnasCodigo.size() && i + 1 < texto.size(); ++i)
    texto[i + 1] = propia_.ColumnasCodigo[i];
  ConfigImpresionActual().ColumnasTexto = texto;
  return true;
}

void Verifica::ImprimirVerificacion() {
  AplicarColumnasTexto();
  LimpiarTitulosImpresion();
  ConfigImpresion& c = ConfigImpresionActual();
  c.Titulos[1] = CabeceraAlmacen().NombreObra;
  c.Titulos[2] = windowTitle();
  ImprimirCuadriculaInforme(CarpetaPrograma() + propia_.ArchivoExportacion, grilla_, def_.NumeroListado, this);
}

bool Verifica::TeclaPropia(QKeyEvent* e) {
  // The print tool is one of the window's own; Ctrl+1 and Ctrl+2 belong to the hidden tools.
  if (!(e->modifiers() & Qt::ControlModifier)) return false;
  if (e->key() == Qt::Key_P) {
    PulsarBoton(kBotonImprimir);
    return true;
  }
  return e->key() == Qt::Key_1 || e->key() == Qt::Key_2;
}

void Verifica::DobleClickDatos() {
  if (grilla_.Row() < grilla_.FixedRows()) {
    VentanaInforme::DobleClickDatos();
    return;
  }
  // The action may move the cursor, so the column is put back afterwards; the row stays where the
  // action left it.
  const int col = grilla_.Col();
  if (propia_.DobleClick) propia_.DobleClick(grilla_, grilla_.Row());
  grilla_.Col(col);
}

Verifica* MostrarVerifica(DefinicionVerifica d, Progreso* avance, const QString& captionAvance) {
  const QString caption = captionAvance.isEmpty() ? d.Caption : captionAvance;
  return MostrarVentanaInforme<Verifica>(
      [avance, &caption](Verifica* v) {
        if (avance) avance->Mostrar(caption, QStringLiteral("Generando Informe..."));
        // Llenar reads this pointer, so it is set before the load, and cleared after it so that a
        // later refill does not write to a progress window that may be gone.
        v->AvanceListado(avance);
        v->CargarVerifica();
        v->AvanceListado(nullptr);
      },
      std::move(d));
}

}  // namespace velmara
