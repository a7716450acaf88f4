// The program's settings: one value per line of VELMARA.INI, named after its key, plus
// the values derived from them. Every part of the program reads them here, never the file.
#pragma once
#include <QString>
#include <QStringList>
#include <array>

namespace velmara {

// The sizes of the data windows' font ("Fuente Tamano Edicion") the program offers and
// keeps, as it does for the pick lists' font: above the designed size the data windows
// grow with the text (editor/escala_vista.h).
constexpr int kFuenteEdicionMinima = 6, kFuenteEdicionMaxima = 14;

struct Configuracion {
  // Margins (cm) of the master-data table print: 11 rows of left, right, top, bottom.
  std::array<std::array<double, 4>, 11> MargenesBasesDatos{};

  int MostrarPistas = 0;
  QString DirectorioDatos;
  QString BaseDatos;
  QString DirectorioSkin;
  int FondoFormato = 0;
  int FondoCelda = 0;
  int FondoInfo = 0;
  int FondoPanel = 0;
  int ClaroPanel = 0;
  int OscuroPanel = 0;
  int DecimalesDinero = 0;
  int SeparadorMilesInformes = 0;
  int SeparadorMilesAnalisis = 0;
  int SombrasInformes = 0;
  int UsarSignoInformes = 0;
  double IVAVigente = 0;
  int PrimerPlanoColumnas = 0;
  int SegundoPlanoColumnas = 0;
  int PrimerPlanoTotales = 0;
  int SegundoPlanoTotales = 0;
  int PrimerPlanoTitulos = 0;
  int SegundoPlanoTitulos = 0;
  int UbicacionCreditos = 0;
  QString ArchivoLogotipo;
  int UbicacionLogotipo = 0;
  double TamanoHorizontalLogotipo = 0;
  double TamanoVerticalLogotipo = 0;
  int UsarFormatoDocumentos = 0;
  double MargenSuperiorDocumentos = 0;
  int ResaltarReferenciaODC = 0;
  QString FechaPlanillaGeneral;
  QString FechaPlanillaManoObra;
  int AccionEnter = 0;
  int AccionFlechas = 0;
  int BusquedaDinamica = 0;
  int FondoInformes = 0;
  double FuenteTamanoEdicion = 0;
  int VerificarFuenteEdicion = 0;
  int CantidadesVentanaInsumos = 0;
  int VerComandosCrearVarios = 0;
  QString SiglaIdentificacionFiscal;
  int GrabarBackupsAuto = 0;
  QString CarpetaBackups;
  int EliminarAnterioresA = 0;
  int ChequearPresupuestosAbrir = 0;
  int BloquearAprobados = 0;
  int NumerarCopiasDocumentos = 0;
  int TipoFormatoManoObra = 0;
  int ChequearContratosAbrir = 0;
  int VigenciaMinContratos = 0;
  int MostrarAsistenteInicio = 0;
  int PaginarInformes = 0;
  int FecharInformes = 0;
  QString NumeracionFuente;
  int NumeracionFuenteTamano = 0;
  int NumeracionFuenteNegrita = 0;
  int NumeracionFuenteCursiva = 0;
  int NumeracionFuenteAlineacion = 0;
  int ModificarPreciosEDAAsociada = 0;
  int ActualizarRecursosZelto = 0;
  QString BaseDatosZelto;
  int GraficosCostoTotal = 0;
  int AsociarSalidasEntradas = 0;
  int FuenteTamanoVentanas = 0;
  int NumeroRenglonesVentanas = 0;
  int HabilitarExportacionSiesa = 0;
  int ImprimirClasificacionODC = 0;
  int DireccionarSolicitudes = 0;
  int DividirInsumoDocumentos = 0;
  int DividirCentroDocumentos = 0;

  // Derived when the settings are read.
  QString FormatoDinero;
  QString SignoMonedaInformes;
  int BusquedaDinamicaActiva = 0;

  // Full path of VELMARA.INI, set at start-up.
  QString RutaConfiguracion;

  // Stores used last, most recent first (base paths). Kept in RECIENTE.DAT; older
  // settings files carried it after their last setting line. CantidadRecientes is the
  // number of entries in use.
  QStringList ListaRecientes;
  int CantidadRecientes = 0;
};

// The one set of settings of this process.
Configuracion& Config();

// Back to the zero state of a fresh process (tests).
void ReiniciarConfiguracion();

}  // namespace velmara
