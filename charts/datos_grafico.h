// The chart values every chart passes through: the data the builders fill and the
// drawing reads, the options the user sets, the palette, the per-category colours, and
// the working data of the builders. Also the two files a chart keeps beside the store:
// its options (<store>.Fnn, saved by the user) and the data of its last preparation
// (<store>.Dnn), nn being the chart kind.
#pragma once
#include <QString>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace velmara {

inline constexpr int kMaximoCategorias = 200;
inline constexpr int kMaximoSeries = 20;

// Styles of a chart.
enum EstiloGraficoValor : int { EstiloBarras = 0, EstiloPoligono = 1, EstiloTorta = 2, EstiloSectores = 3 };

struct DatosGrafico {
  int NumeroCategorias = 0;
  int NumeroSeries = 1;
  std::vector<QString> EtiquetasGrafico = std::vector<QString>(kMaximoCategorias + 1);  // 1-based
  // Value of series s (1..20) for category c (1..200) at c * 21 + s.
  std::vector<double> ValoresGrafico = std::vector<double>((kMaximoCategorias + 1) * (kMaximoSeries + 1));
  std::array<int, 4> PuntosSerie{};        // 1..3
  std::array<QString, 4> NombresSerie{};   // 1..3
  // The colour table: fill colour and darker colour of category c (1..200).
  std::vector<int> ColoresCategoriaGrafico = std::vector<int>(kMaximoCategorias + 1);
  std::vector<int> ColoresSombraCategoria = std::vector<int>(kMaximoCategorias + 1);

  double& Valor(int c, int s) { return ValoresGrafico[size_t(c * (kMaximoSeries + 1) + s)]; }
  double Valor(int c, int s) const { return ValoresGrafico[size_t(c * (kMaximoSeries + 1) + s)]; }
};

// The options of the chart shown, in the order of the options file.
struct OpcionesGrafico {
  int EstiloGrafico = 0;
  QString FuenteTitulo = QStringLiteral("Arial");
  int TamanoTitulo = 16;
  bool NegritaTitulo = true;
  int AlineacionTitulo = 2;  // 0 left, 1 right, 2 centre
  int ColorTitulo = 0;
  QString FuenteEjes = QStringLiteral("Arial");
  int TamanoEjes = 12;
  bool NegritaEjes = true;
  int ColorEjes = 0;
  int ColorFondoGrafico = 0;
  QString NotaPie;
  bool MostrarNotaPie = false;
  double MargenHorizontal = 1;  // cm
  double MargenVertical = 1;    // cm
  bool LineasHorizontales = true;
  bool LineasVerticales = false;
  bool Barras3D = true;
  bool MostrarValores = true;
  bool MostrarClase = true;
  bool AlternarEtiquetas = true;
  bool IncluirNumeracion = false;
  double PorcentajeDetallar = 80;
};

// The 16 colours of the charts (red + 256 green + 65536 blue).
const std::array<int, 16>& PaletaGraficoFija();
// The options a chart takes without an options file (the footnote: today's date in words).
OpcionesGrafico OpcionesPredeterminadas();

// What the builders leave for the preparation.
struct DatosSerie {
  int NumeroDatos = 0;
  std::vector<QString> EtiquetasDatos = std::vector<QString>(1);  // 1-based
  std::vector<double> ValoresSerie1 = std::vector<double>(1);     // 1-based
  void Limpiar() {
    NumeroDatos = 0;
    EtiquetasDatos.assign(1, QString());
    ValoresSerie1.assign(1, 0.0);
  }
  void Agregar(const QString& etiqueta, double valor) {
    ++NumeroDatos;
    EtiquetasDatos.push_back(etiqueta);
    ValoresSerie1.push_back(valor);
  }
};

// The process-wide chart values, one group.
struct EstadoGraficos {
  int TipoGrafico = 0;  // 1..11; 0 no chart
  DatosGrafico Datos;
  OpcionesGrafico Opciones;
  std::array<int, 16> PaletaGrafico{};
  DatosSerie Serie;
  QString TituloGrafico, SubtituloGrafico;
  // The centre chosen in the window's list: its record number in the centres file (the
  // entry's item data); 0 nothing chosen.
  int CentroElegido = 0;
  int MaximoDetallados = 10;
  double MinimoDatos = 0, MaximoDatos = 0;
  // Working data of the budget charts.
  int NumeroActividades = 0;
  int NumeroPeriodos = 0;
  std::vector<QString> EtiquetasPeriodo;            // period p at p + 1
  std::vector<std::vector<double>> InversionPeriodos;  // [row 1..N+1][column 1..activities+1]
  int UltimoPeriodoAvanzado = 0;
  int UltimoPeriodoConsumido = 0;
  std::vector<double> ValoresSerie3;  // 0..N
};
EstadoGraficos& EstadoGrafico();
void ReiniciarGraficos();

// <store>.Fnn and <store>.Dnn of a chart kind; empty while the store is untitled.
QString RutaOpcionesGrafico(int tipo);
QString RutaDatosGrafico(int tipo);

// Loads EstadoGrafico().Opciones from the kind's options file: true when all 23 lines were
// read. A missing file gives the defaults and false. A file that ends before its 23rd
// line is deleted; the fields read before the end keep their new values, the others the
// values they had. A line that is not of its field's kind stops the reading (false) and
// leaves the file.
bool LeerOpcionesGrafico(int tipo);
// Writes the kind's options file from EstadoGrafico().Opciones (whole, in place of the old one).
bool GrabarOpcionesGrafico(int tipo);
// The 23 lines of the options file for these options (Windows-1252).
std::vector<std::string> LineasOpcionesGrafico(const OpcionesGrafico& o);
// Writes the kind's data file from EstadoGrafico().Datos.
bool GrabarDatosGrafico(int tipo);

}  // namespace velmara
