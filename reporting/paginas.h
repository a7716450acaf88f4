// Page measures and the page table of a grid print job. The page is measured through a
// DispositivoPagina (the printer, or the standard page without one), so that the table
// is built and tested without a printer. All measures are in twips (567 to the cm).
#pragma once
#include <array>
#include <QString>
#include <memory>
#include <vector>

#include "platform/medida_texto.h"

namespace velmara {

// Room wanted between the last line of the title band (titles, page number) and the
// table: 1 mm, in twips. The band keeps its measured height (the rows per page depend on
// it); the lines are drawn that much higher when the top margin has the room.
inline constexpr double kSeparacionCabecera = 56.7;

struct MetricasPagina {
  double AnchoPagina = 0, AltoPagina = 0;  // printable area
  double MargenIzquierdo = 0, MargenSuperior = 0;  // net of the physical offset, >= 0
  double MargenDerecho = 0, MargenInferior = 0;
  double DesplazamientoX = 0, DesplazamientoY = 0;  // the printer's physical offset
  double AltoCabeceraPrimera = 0;     // title band of the first row band
  double AltoCabeceraSiguientes = 0;  // of later row bands
  double AnchoTitulo = 0;
  double AltoPie = 0;
  double AltoFila = 0;
  double AmpliacionHorizontal = 1, AmpliacionVertical = 1;
  int FilaInicial = 0, FilaFinal = 0, ColumnaInicial = 0, ColumnaFinal = 0;
  bool HayLogo = false;
  double AnchoLogo = 0, AltoLogo = 0, IzquierdaLogo = 0, ArribaLogo = 0;
};

// The printer as the page measures see it.
class DispositivoPagina {
 public:
  virtual ~DispositivoPagina() = default;
  virtual bool HayImpresora() const = 0;
  virtual double AnchoImprimible() const = 0;  // twips
  virtual double AltoImprimible() const = 0;
  // The printing offset: where the printable area starts on the paper (twips).
  virtual void MargenFisico(double& x, double& y) const = 0;
  virtual std::unique_ptr<MedidorTexto> Medidor(const FuenteTexto& fuente) const = 0;
};

// Without a printer: 11520 x 15077 twips, no offset, approximate text measures.
class PaginaSinImpresora : public DispositivoPagina {
 public:
  bool HayImpresora() const override { return false; }
  double AnchoImprimible() const override { return 11520; }
  double AltoImprimible() const override { return 15077; }
  void MargenFisico(double& x, double& y) const override { x = y = 0; }
  std::unique_ptr<MedidorTexto> Medidor(const FuenteTexto& fuente) const override {
    return std::make_unique<MedidorAproximado>(fuente);
  }
};

// The device the measures use; nullptr: the page without a printer.
void FijarDispositivoPagina(DispositivoPagina* dispositivo);
DispositivoPagina& DispositivoPaginaActual();

struct PaginaTabla {
  int FilaInicial = 0, ColumnaInicial = 0, FilaFinal = 0, ColumnaFinal = 0;
  int Excluida = 0;  // 0 included, -1 excluded (the preview toggles it)
};

inline constexpr int kMaximoPaginas = 32700;

struct EstadoPaginas {
  MetricasPagina Metricas;
  std::vector<PaginaTabla> TablaPaginas;  // page p is element p - 1
  int TotalPaginas = 0;
  int FranjasColumnas = 0;  // column strips (pages per row band)
  int BandasFilas = 0;
};
EstadoPaginas& Paginas();
void ReiniciarPaginas();

// The grid columns page p prints, in order. On every column strip after the first the
// block's fixed columns and the leading columns the print names (ColumnasRepetidas: a code
// and its description, say) come first again, so that the rows of each strip can be told
// apart; as many of them as take no more than half the usable width.
std::vector<int> ColumnasPagina(const PaginaTabla& pagina);

// Page size and margins when the print dialog opens.
void LeerMedidasPagina();
// The device's printing offset, in twips.
void ObtenerMargenFisico(double& x, double& y);
// Logo placement from ConfigImpresion.
void UbicarLogo();
// The rest of the measures for one job, from ConfigImpresion, GrillaImpresion and the device.
void CalcularMetricasPagina();

// The largest margin (cm; lado 0 left, 1 right, 2 top, 3 bottom) with which, the other
// margins as given and the enlargements of the print settings as they stand, the page still
// holds one column of the block (left, right) or one row with its titles and headers (top,
// bottom). Below 0 when not even a margin of 0 leaves that room.
double MayorMargenQueCabe(int lado, const std::array<double, 4>& margenes);
// The largest enlargement (%), horizontal (eje 0) or vertical (1), with which the page, its
// margins as the print settings hold them, still holds one column or one row of the block.
double MayorAmpliacionQueCabe(int eje);

struct ResultadoPaginas {
  bool Correcto = true;
  QString Mensaje;  // why the job cannot be paged
};
// Splits the block of GrillaImpresion into pages; no message is shown (the print dialog
// shows a refusal: CalcularRangosPaginas).
ResultadoPaginas ConstruirTablaPaginas();

}  // namespace velmara
