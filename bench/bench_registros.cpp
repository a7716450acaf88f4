// The payment window on a large file: 20,000 general payments. One sequential read of the
// file is timed against opening the window in its table view until its page is drawn; a
// page turn (PageDown) against reading the 37 records it shows. Prints
// "ratio pagos_abrir_vs_leer_archivo <value>" and "ratio pagos_pagina_vs_leer_pagina <value>".
//
// The same against the widget a Qt developer would use instead: a QTableView over a
// QAbstractTableModel holding the very cells the window shows (all 20,000 rows, their
// captions, widths, alignments, font and row height, sized to show the page's 37 rows),
// drawn offscreen into a picture as many times. "ratio registros_pagina_vs_qtableview <value>": a page turn
// (PageDown, reading the page and drawing it) against scrolling the view one page and
// painting it; "ratio registros_abrir_vs_qtableview <value>": opening the window to its
// first page drawn against setting the model on a new view and painting it.
// VELMARA_BENCH_IMAGENES=<folder> saves the last page each drew there (ventana.png,
// qtableview.png).
#include <QAbstractTableModel>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <string>

#include "bench/carpetas_bench.h"
#include "contracts/registros_contrato.h"
#include "contracts/ventanas/ventana_registro.h"
#include "editor/modelo_editor.h"
#include "editor/teclas_editor.h"
#include "kernel/almacen.h"
#include "kernel/estado_ventanas.h"
#include "kernel/indices_almacen.h"
#include "kernel/rutas.h"
#include "platform/cp1252.h"

using namespace velmara;

namespace {

constexpr int kPagos = 20000;
constexpr int kRenglonesPagina = 37;

// The cells of every record as the window shows them, for a QTableView.
class ModeloCeldas : public QAbstractTableModel {
 public:
  std::vector<std::vector<QString>> filas;
  std::vector<QString> titulos;
  std::vector<Qt::Alignment> alineaciones;
  int rowCount(const QModelIndex& padre = QModelIndex()) const override { return padre.isValid() ? 0 : int(filas.size()); }
  int columnCount(const QModelIndex& padre = QModelIndex()) const override {
    return padre.isValid() ? 0 : int(titulos.size());
  }
  QVariant data(const QModelIndex& i, int papel) const override {
    if (!i.isValid()) return {};
    if (papel == Qt::DisplayRole) return filas[size_t(i.row())][size_t(i.column())];
    if (papel == Qt::TextAlignmentRole) return QVariant::fromValue(alineaciones[size_t(i.column())] | Qt::AlignVCenter);
    return {};
  }
  QVariant headerData(int seccion, Qt::Orientation o, int papel) const override {
    if (papel != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) return titulos[size_t(seccion)];
    return QString::number(seccion + 1);
  }
};

// Copies every record's cells out of the window, page by page, as it draws them.
void LlenarModelo(ModeloEditor& e, ModeloCeldas* m) {
  for (int c = 1; c <= e.NumColumnas(); ++c) {
    if (e.Col(c).Oculta) continue;
    m->titulos.push_back(e.Col(c).Titulo(1));
    const int a = e.Col(c).Alineacion;
    m->alineaciones.push_back(a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
  }
  for (int32_t primero = 1; primero <= e.NumRegistros; primero += e.RenglonesPagina) {
    e.CargarRenglones(primero);
    const int renglones = std::min<int32_t>(e.RenglonesVisibles, e.NumRegistros - primero + 1);
    for (int r = 1; r <= renglones; ++r) {
      std::vector<QString> fila;
      for (int c = 1; c <= e.NumColumnas(); ++c)
        if (!e.Col(c).Oculta) fila.push_back(DeCp1252(e.TextoCelda(r, c)));
      m->filas.push_back(std::move(fila));
    }
  }
}

// A table view over the model, shaped as the window's page: its font, column widths and
// row height, sized (tamano) to show the page's rows and columns; an empty size: the
// size that does it.
QSize PrepararVista(QTableView& t, ModeloEditor& e, ModeloCeldas* m, QSize tamano) {
  t.setFont(e.FuenteCeldas());
  t.horizontalHeader()->setFont(e.FuenteCeldas());
  t.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  t.verticalHeader()->setMinimumSectionSize(1);
  t.verticalHeader()->setDefaultSectionSize(e.AltoRenglon + 1);
  t.setModel(m);
  int k = 0, ancho = 0;
  for (int c = 1; c <= e.NumColumnas(); ++c)
    if (!e.Col(c).Oculta) {
      t.setColumnWidth(k++, e.Col(c).Ancho + 1);
      ancho += e.Col(c).Ancho + 1;
    }
  if (tamano.isEmpty())
    tamano = QSize(t.verticalHeader()->sizeHint().width() + ancho + t.verticalScrollBar()->sizeHint().width() + 2 * t.frameWidth(),
                   t.horizontalHeader()->sizeHint().height() + e.RenglonesPagina * (e.AltoRenglon + 1) + 2 * t.frameWidth());
  t.resize(tamano);
  return tamano;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  banco::CarpetasBench carpetas("registros");
  if (!carpetas.Valida()) return 1;
  QString base;
  if (!carpetas.AbrirAlmacen(&base)) return 1;
  const QString ruta = RutasAlmacen().RutaPagosGenerales;
  {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly)) return 1;
    std::string bloque;
    for (int i = 1; i <= kPagos; ++i) {
      std::string r = NuevoRegistroContrato();
      char t[16];
      std::snprintf(t, sizeof t, "PG%07d", i);
      FijarCampoPago(r, 1, t);
      FijarCampoPago(r, 2, t);
      std::snprintf(t, sizeof t, "P%d", i % 97);
      FijarCampoPago(r, 3, t);
      FijarCampoPago(r, 4, "20240101");
      bloque += r;
      if (i % 500 == 0 || i == kPagos) {
        if (archivo.write(bloque.data(), qint64(bloque.size())) != qint64(bloque.size())) return 1;
        bloque.clear();
      }
    }
  }
  CargarIndicesAlmacen(false);
  const qint64 largo = LargoRegistroContrato;

  long long suma = 0;
  const double lectura = banco::Mejor(5, [&] { suma += banco::LeerEnBloques(ruta, int(largo), 64); });
  // The 37 records of one page, read as a view reads them: one read at the page's place.
  const double lecturaPagina = banco::Mejor(20, [&] {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(largo * 5000)) std::abort();
    const QByteArray b = f.read(largo * kRenglonesPagina);
    suma += b.isEmpty() ? 0 : b.back();
  });

  const double abrir = banco::Mejor(10, [&] {
    EstadoVentanas()[16] = VistaVentana{Vista::Tabla, 1, 1, 2, 1};
    LogicaVentanaRegistro v(FamiliaRegistro::Pagos, 7);
    if (!v.Cargar()) std::abort();
    v.Editor().ActivarEditor();
    if (v.Editor().Lienzo.isNull()) std::abort();
    v.Descargar();
  });

  // Where the opening's time goes, step by step.
  double pasos[3] = {1e30, 1e30, 1e30};
  for (int vez = 0; vez < 5; ++vez) {
    auto t0 = std::chrono::steady_clock::now();
    auto Paso = [&](int k) {
      pasos[k] = std::min(pasos[k], banco::Segundos(t0));
      t0 = std::chrono::steady_clock::now();
    };
    EstadoVentanas()[16] = VistaVentana{Vista::Tabla, 1, 1, 2, 1};
    LogicaVentanaRegistro w(FamiliaRegistro::Pagos, 7);
    if (!w.Cargar()) std::abort();
    Paso(0);
    w.Editor().ActivarEditor();
    Paso(1);
    w.Descargar();
    Paso(2);
  }
  std::printf("phase load %.2f ms\n", pasos[0] * 1e3);
  std::printf("phase first_draw %.2f ms\n", pasos[1] * 1e3);
  std::printf("phase unload %.2f ms\n", pasos[2] * 1e3);

  EstadoVentanas()[16] = VistaVentana{Vista::Tabla, 1, 5000, 2, 1};
  LogicaVentanaRegistro v(FamiliaRegistro::Pagos, 7);
  if (!v.Cargar()) std::abort();
  v.Editor().ActivarEditor();
  const int64_t antes = v.Editor().RegistroEnCursor();
  const double pagina = banco::Mejor(20, [&] {
    int tecla = Tecla::AvPag;
    v.TeclaCaja(tecla, 0);
  });
  const int64_t despues = v.Editor().RegistroEnCursor();
  // Where a page turn's time goes: loading the page's rows, drawing them.
  int32_t primero = 5000;
  const double cargaPagina = banco::Mejor(20, [&] {
    primero += kRenglonesPagina;
    v.Editor().CargarRenglones(primero);
  });
  const double dibujoPagina = banco::Mejor(20, [&] { v.Editor().DibujarTabla(); });

  // The generic widget: the same cells in a QTableView, painted into a picture of the
  // canvas's size and format.
  ModeloCeldas modelo;
  LlenarModelo(v.Editor(), &modelo);
  if (modelo.rowCount() != v.Editor().NumRegistros || modelo.rowCount() != kPagos || modelo.columnCount() == 0) {
    std::fprintf(stderr, "the table model holds %d rows of %d columns\n", modelo.rowCount(), modelo.columnCount());
    return 1;
  }
  QSize tamano;
  {
    QTableView t;
    tamano = PrepararVista(t, v.Editor(), &modelo, QSize());
  }
  QImage cuadro(tamano, v.Editor().Lienzo.format());
  const double abrirTabla = banco::Mejor(10, [&] {
    QTableView t;
    PrepararVista(t, v.Editor(), &modelo, tamano);
    t.render(&cuadro);
  });
  QTableView tabla;
  PrepararVista(tabla, v.Editor(), &modelo, tamano);
  tabla.render(&cuadro);
  if (tabla.rowAt(tabla.viewport()->height() - 1) != kRenglonesPagina - 1) {
    std::fprintf(stderr, "the table view shows %d rows, not the page's %d\n", tabla.rowAt(tabla.viewport()->height() - 1) + 1,
                 kRenglonesPagina);
    return 1;
  }
  tabla.verticalScrollBar()->setValue(5000 - 1);
  const int filaAntes = tabla.rowAt(1);
  const double paginaTabla = banco::Mejor(20, [&] {
    QScrollBar* b = tabla.verticalScrollBar();
    b->setValue(b->value() + kRenglonesPagina);
    tabla.render(&cuadro);
  });
  const double dibujoTabla = banco::Mejor(20, [&] { tabla.render(&cuadro); });
  if (tabla.rowAt(1) <= filaAntes) {
    std::fprintf(stderr, "the table view did not scroll\n");
    return 1;
  }
  // VELMARA_BENCH_IMAGENES=<folder>: the page as each drew it last, to compare by eye.
  if (const QString imagenes = qEnvironmentVariable("VELMARA_BENCH_IMAGENES"); !imagenes.isEmpty()) {
    v.Editor().Lienzo.save(imagenes + QStringLiteral("/ventana.png"));
    cuadro.save(imagenes + QStringLiteral("/qtableview.png"));
  }
  v.Descargar();
  if (despues <= antes) {
    std::fprintf(stderr, "PageDown stayed at record %lld\n", static_cast<long long>(despues));
    return 1;
  }
  std::printf("phase read_%d_payments %.2f ms (%lld)\n", kPagos, lectura * 1e3, suma % 10);
  std::printf("phase read_page %.3f ms\n", lecturaPagina * 1e3);
  std::printf("phase open_table %.2f ms\n", abrir * 1e3);
  std::printf("phase page_down %.3f ms\n", pagina * 1e3);
  std::printf("phase page_load_rows %.3f ms\n", cargaPagina * 1e3);
  std::printf("phase page_draw %.3f ms\n", dibujoPagina * 1e3);
  std::printf("phase qtableview_open %.2f ms\n", abrirTabla * 1e3);
  std::printf("phase qtableview_page_down %.3f ms\n", paginaTabla * 1e3);
  std::printf("phase qtableview_draw %.3f ms\n", dibujoTabla * 1e3);
  std::printf("ratio pagos_abrir_vs_leer_archivo %.4f\n", abrir / lectura);
  std::printf("ratio pagos_pagina_vs_leer_pagina %.2f\n", pagina / lecturaPagina);
  std::printf("ratio registros_pagina_vs_qtableview %.2f\n", pagina / paginaTabla);
  std::printf("ratio registros_abrir_vs_qtableview %.2f\n", abrir / abrirTabla);
  std::printf("ratio registros_dibujo_vs_qtableview %.2f\n", dibujoPagina / dibujoTabla);
  return 0;
}
