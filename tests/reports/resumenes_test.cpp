// The whole-store summaries on a small store: the general summary's nine totals, its file
// and its grid; the periodic summary's months; the insumo summary's consolidation and
// listing; and their menu entries as a user meets them.
#include "reports/resumenes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <map>

#include "budget/enlace_presupuesto.h"
#include "budget/principal.h"
#include "editor/dialogo_periodo.h"
#include "kernel/archivos.h"
#include "kernel/bloqueos.h"
#include "kernel/permisos.h"
#include "platform/impresora.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/config_impresion.h"
#include "reporting/imprimir_tabla.h"
#include "reporting/menus_informes.h"
#include "reports/ventanas_resumenes.h"
#include "shell/ciclo_almacen.h"
#include "shell/menus_logica.h"
#include "shell/tiras_imagenes.h"
#include "shell/ventana_avance.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/presupuesto_prueba/presupuesto_prueba.h"
#include "tests/reports/salidas_variadas_prueba.h"

namespace velmara::prueba {
namespace {

class Resumenes : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    Config().DirectorioSkin = QStringLiteral("Skin01");
    SembrarImagenesPrograma(QStringLiteral("Skin01"));
    Config().SombrasInformes = -1;
    Config().PrimerPlanoTotales = 0xFFFFFF;
    Config().SegundoPlanoTotales = 0x0000FF;  // red
    Config().PrimerPlanoTitulos = 0;
    Config().SegundoPlanoTitulos = 0x00FF00;  // green
    Config().PrimerPlanoColumnas = 0;
    Config().SegundoPlanoColumnas = 0xFF0000;  // blue
  }
  void TearDown() override {
    FijarGuionDialogos(nullptr);
    AlmacenPrueba::TearDown();
  }
  static std::string Documento(const std::string& codigo, const std::string& fecha, const std::string& total,
                               bool anulado = false) {
    std::string r = NuevoDocumento(codigo, fecha, {}, "", "", anulado);
    FijarCampo(r, CampoDe<TipoRegistro::Documento>(RegDocumento::Total), total);
    return r;
  }
  static std::string Contrato(const std::string& codigo, const std::string& fecha, const std::string& neto,
                              const std::string& nominal, const std::string& anticipo = "",
                              const std::string& amortizado = "", const std::string& retenido = "",
                              bool anulado = false) {
    std::string r = NuevoRegistroContrato();
    FijarCampoContrato(r, RegContrato::Codigo, codigo);
    FijarCampoContrato(r, RegContrato::Fecha, fecha);
    FijarCampoContrato(r, RegContrato::TotalNeto, neto);
    FijarCampoContrato(r, RegContrato::TotalNominal, nominal);
    FijarCampoContrato(r, RegContrato::ValorAnticipo, anticipo);
    FijarCampoContrato(r, RegContrato::ValorAmortizado, amortizado);
    FijarCampoContrato(r, RegContrato::Retegarantias, retenido);
    if (anulado) FijarCampoContrato(r, RegContrato::Anulado, "X");
    return r;
  }
  static std::string Pago(const std::string& codigo, const std::string& fecha, const std::string& neto,
                          bool anulado = false) {
    std::string r = NuevoRegistroContrato();
    FijarCampoPago(r, RegPago::Consecutivo, codigo);
    FijarCampoPago(r, RegPago::Fecha, fecha);
    FijarCampoPago(r, RegPago::TotalNeto, neto);
    if (anulado) FijarCampoPago(r, RegPago::Anulado, "X");
    return r;
  }
  static void Envejecer(const QString& ruta, int segundos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-segundos), QFileDevice::FileModificationTime));
  }
  // Every file of the data folder with its bytes.
  // (the store's log aside: taking the lock writes to it).
  std::map<QString, std::string> Foto() const {
    std::map<QString, std::string> m;
    for (const QString& n : QDir(Datos()).entryList(QDir::Files | QDir::Hidden))
      if (!n.endsWith(QStringLiteral(".LOG"))) m[n] = LeerBytes(Datos() + n);
    return m;
  }
  static std::vector<std::string> Lineas(const QString& ruta) {
    std::vector<std::string> l;
    EXPECT_TRUE(LeerLineasTexto(ruta, &l));
    return l;
  }
  static std::string Texto(const Cuadricula& g, int f, int c) { return g.TextMatrix(f, c).toStdString(); }
  static void Operador() {
    Permisos().NivelAcceso = -1;
    for (auto& fila : Permisos().MatrizPermisos) fila.fill(0);
  }
  void PresupuestoVinculado() {
    const QString base = Datos() + QStringLiteral("PPTO");
    ASSERT_TRUE(PresupuestoPrueba::Pequeno(base).Escribir());
    CabeceraAlmacen().PresupuestoAsociado = base;
    ServiciosAlmacen().AsignarArchivosPresupuesto(base);
  }
};

// ---- General summary ------------------------------------------------------------------------

// An advance written with "%" is a share of Total Neto or of Total Nominal as the store
// says; one without "%" is an amount either way.
TEST_F(Resumenes, AnticipoPorcentajeSobreNetoONominal) {
  struct Caso {
    const char* anticipo;
    int costoTotal;
    double esperado;
  } casos[] = {{"25%", -1, 500}, {"25%", 0, 400}, {"50", -1, 50}, {"50", 0, 50}};
  for (const Caso& c : casos) {
    QFile::remove(RutasAlmacen().RutaContratos);
    Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, Contrato("K1", "20240101", "2000", "1600", c.anticipo));
    CabeceraAlmacen().AnticipoCostoTotal = c.costoTotal;
    ASSERT_TRUE(CalcularResumenGeneral()) << c.anticipo;
    EXPECT_DOUBLE_EQ(ResumenGeneral().ResumenAnticipos, c.esperado) << c.anticipo << " " << c.costoTotal;
    EXPECT_DOUBLE_EQ(ResumenGeneral().ResumenContratos, 2000);
  }
}

// Every total from its file; annulled exits, payments and contracts count nowhere; the
// budget of the last recalculation; .RGR holds the nine plain numbers.
TEST_F(Resumenes, TotalesSinAnuladosYArchivoDeNueveLineas) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaEntradas, RegDocumento::Largo, Documento("E1", "20240105", "1000.5"));
  Agregar(r.RutaSalidas, RegDocumento::Largo, Documento("S1", "20240106", "300"));
  Agregar(r.RutaSalidas, RegDocumento::Largo, Documento("S2", "20240107", "77", true));
  Agregar(r.RutaPagosGenerales, RegPago::Largo, Pago("G1", "20240110", "200"));
  Agregar(r.RutaPagosGenerales, RegPago::Largo, Pago("G2", "20240111", "55", true));
  Agregar(r.RutaPagosMO, RegPago::Largo, Pago("M1", "20240112", "40"));
  Agregar(r.RutaContratos, RegContrato::Largo, Contrato("K1", "20240101", "900", "800", "100", "30", "12"));
  Agregar(r.RutaContratos, RegContrato::Largo, Contrato("K2", "20240101", "500", "500", "50", "5", "5", true));
  PrincipalPresupuesto().CostoDirectoPresupuesto = 4000;
  PrincipalPresupuesto().CostoIndirectoPresupuesto = 600;
  ASSERT_TRUE(CalcularResumenGeneral());
  const ValoresResumenGeneral& v = ResumenGeneral();
  EXPECT_DOUBLE_EQ(v.ResumenPresupuesto, 4600);
  EXPECT_DOUBLE_EQ(v.ResumenEntradas, 1000.5);
  EXPECT_DOUBLE_EQ(v.ResumenSalidas, 300);
  EXPECT_DOUBLE_EQ(v.ResumenTotalPagosGenerales, 200);
  EXPECT_DOUBLE_EQ(v.ResumenTotalPagosManoObra, 40);
  EXPECT_DOUBLE_EQ(v.ResumenContratos, 900);
  EXPECT_DOUBLE_EQ(v.ResumenAnticipos, 100);
  EXPECT_DOUBLE_EQ(v.ResumenAmortizado, 30);
  EXPECT_DOUBLE_EQ(v.ResumenRetegarantias, 12);
  EXPECT_EQ(LeerBytes(r.RutaResumenGeneral), "4600\r\n1000.5\r\n300\r\n900\r\n200\r\n40\r\n100\r\n30\r\n12\r\n");
  // The lock was given back.
  EXPECT_FALSE(ExisteArchivo(ObtenerArchivoBloqueo(ProcesoTotal)));
}

// Reading: eight lines leave the retentions at 0; without a usable linked budget the
// budget is 0 whatever the file says; a missing file shows "---" everywhere.
TEST_F(Resumenes, LeerArchivoDeOchoLineasYFaltante) {
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaResumenGeneral, "4600\r\n10\r\n3\r\n900\r\n200\r\n40\r\n100\r\n30\r\n"));
  ResumenGeneral().ResumenRetegarantias = 99;
  LeerResumenGeneral();
  EXPECT_DOUBLE_EQ(ResumenGeneral().ResumenRetegarantias, 0);
  EXPECT_DOUBLE_EQ(ResumenGeneral().ResumenAmortizado, 30);
  EXPECT_DOUBLE_EQ(ResumenGeneral().ResumenPresupuesto, 0);
  Cuadricula g;
  LlenarResumenGeneral(g);
  EXPECT_EQ(Texto(g, 0, 0), "Entradas de Almacén");
  EXPECT_EQ(Texto(g, 0, 2), "10.00");
  EXPECT_EQ(Texto(g, 2, 2), "7.00");
  EXPECT_EQ(Texto(g, 7, 0), "Pendiente Contatos");
  EXPECT_EQ(Texto(g, 7, 2), "660.00");
  EXPECT_EQ(Texto(g, 13, 1), "-243.00");  // budget 0 less the consumption
  EXPECT_EQ(Texto(g, 18, 2), "---");

  QFile::remove(RutasAlmacen().RutaResumenGeneral);
  LeerResumenGeneral();
  LlenarResumenGeneral(g);
  ASSERT_EQ(g.Rows(), 19);
  ASSERT_EQ(g.Cols(), 3);
  EXPECT_EQ(g.FixedRows(), 0);
  int cifras = 0;
  for (int f = 0; f < 19; ++f)
    for (int c = 1; c < 3; ++c)
      if (!g.TextMatrix(f, c).isEmpty()) {
        ++cifras;
        EXPECT_EQ(Texto(g, f, c), "---") << f << "," << c;
      }
  EXPECT_EQ(cifras, 15);
  for (int f : {3, 8, 10, 14}) EXPECT_TRUE(g.TextMatrix(f, 0).isEmpty());
  // Without LST076.CFG: Arial 12.
  EXPECT_EQ(g.FontName(), QStringLiteral("Arial"));
  EXPECT_EQ(g.FontSize(), 12);
  // Each written row paints its label and its amount.
  ASSERT_EQ(EstilosCeldasVentana().size(), 30u);
  const EstiloCeldaInforme& salidas = EstilosCeldasVentana()[3];  // row 1's amount
  EXPECT_EQ(salidas.Fila, 1);
  EXPECT_EQ(salidas.Columna, 1);
  EXPECT_EQ(salidas.ColorFondo, 0x0000FFu);
  const EstiloCeldaInforme& presupuesto = EstilosCeldasVentana()[16];  // row 11's label
  EXPECT_EQ(presupuesto.Fila, 11);
  EXPECT_EQ(presupuesto.ColorFondo, 0x00FF00u);
  EXPECT_TRUE(EstilosCeldasInforme().empty());
}

// Another user at work in the store: nothing computed, .RGR as it was; a full disk
// leaves it as it was too, and no work file behind.
TEST_F(Resumenes, BloqueoAjenoYDiscoLlenoDejanElArchivo) {
  Agregar(RutasAlmacen().RutaEntradas, RegDocumento::Largo, Documento("E1", "20240105", "1000"));
  const std::string antes = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n";
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaResumenGeneral, antes));
  ASSERT_TRUE(EscribirBytes(ObtenerArchivoBloqueo(ProcesoSalidas), " 14\r\nOTRO-EQUIPO\r\nOTRO-USUARIO\r\n"));
  const ResultadoResumen r = CalcularResumenGeneral();
  EXPECT_EQ(r.estado, ResultadoResumen::Bloqueado);
  EXPECT_TRUE(r.Mensaje.startsWith(QStringLiteral("No es posible calcular el informe porque el almacén \n")));
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaResumenGeneral), antes);
  EXPECT_EQ(GenerarResumenPeriodico().estado, ResultadoResumen::Bloqueado);
  EXPECT_FALSE(ExisteArchivo(RutasAlmacen().RutaResumenPeriodico));
  QFile::remove(ObtenerArchivoBloqueo(ProcesoSalidas));

  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaResumenPeriodico, "0\r\n"));
  CabeceraAlmacen().DesdeResumenPeriodo = QStringLiteral("20240101");
  CabeceraAlmacen().HastaResumenPeriodo = QStringLiteral("20240131");
  const auto foto = Foto();
  EXPECT_EQ(ConDiscoLleno(20, [] { return CalcularResumenGeneral(); }).estado, ResultadoResumen::Fallido);
  EXPECT_EQ(Foto(), foto);
  EXPECT_EQ(ConDiscoLleno(20, [] { return GenerarResumenPeriodico(); }).estado, ResultadoResumen::Fallido);
  EXPECT_EQ(Foto(), foto);
}

// The window's painted cells reach the printed page: the PDF shows them shaded.
TEST_F(Resumenes, CeldasPintadasEnElPdf) {
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaResumenGeneral, "0\r\n10\r\n3\r\n900\r\n200\r\n40\r\n100\r\n30\r\n1\r\n"));
  LeerResumenGeneral();
  RegistrarImpresionTablas();
  const QString pdf = Datos() + QStringLiteral("resumen.pdf");
  GuionUsuario::ResponderTexto(pdf);
  ASSERT_TRUE(ConfigurarImpresora(nullptr));
  GuionUsuario::Responder(RespSi, QStringLiteral("En realidad desea imprimir la tabla?"));
  GuionUsuario::ResponderTexto(pdf, true);
  FijarGuionDialogos([&](QDialog& d) {
    if (auto* p = dynamic_cast<PrintGridDlg*>(&d)) {
      p->chkLineas->setChecked(true);
      p->chkSombra->setChecked(true);
      p->cmdImprimir->click();
    }
    if (d.result() != QDialog::Accepted) d.reject();
  });
  ResuGral v;
  v.Cargar();
  // On screen: the amount of "Salidas de Almacén" in the totals colours.
  const EstiloCelda* e = v.Grilla().Estilo(1, 1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->ColorFondo, 0x0000FFu);
  v.ImprimirInforme();
  QuitarImpresionTablas();
  ASSERT_TRUE(QFile::exists(pdf));
  QProcess p;
  p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                                        QStringLiteral("-singlefile"), pdf, Datos() + QStringLiteral("pagina")});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QImage img(Datos() + QStringLiteral("pagina.png"));
  ASSERT_FALSE(img.isNull());
  // On paper a painted cell prints shaded: whole cells of grey, not the few grey pixels
  // of smoothed text.
  int grises = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) == qRgb(192, 192, 192)) ++grises;
  EXPECT_GT(grises, 500);
}

// ---- Periodic summary -----------------------------------------------------------------------

// 15 November to 10 February: four months headed with their years; before the start is
// month 0, after the end nothing; the balance runs from "Saldo Anterior" to "Nuevo Saldo".
TEST_F(Resumenes, PeriodoDeNoviembreAFebrero) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaEntradas, RegDocumento::Largo, Documento("E0", "20231112", "100"));
  Agregar(r.RutaEntradas, RegDocumento::Largo, Documento("E1", "20231120", "200"));
  Agregar(r.RutaEntradas, RegDocumento::Largo, Documento("E2", "20240211", "999"));
  Agregar(r.RutaEntradas, RegDocumento::Largo, Documento("E3", "20240110", "888", true));
  Agregar(r.RutaSalidas, RegDocumento::Largo, Documento("S0", "20231101", "30"));
  Agregar(r.RutaSalidas, RegDocumento::Largo, Documento("S1", "20240105", "50"));
  Agregar(r.RutaOrdenes, RegDocumento::Largo, Documento("O1", "20231201", "300"));
  Agregar(r.RutaContratos, RegContrato::Largo, Contrato("K1", "20240201", "2000", "1600"));
  Agregar(r.RutaPagosGenerales, RegPago::Largo, Pago("G1", "20240110", "70"));
  Agregar(r.RutaPagosMO, RegPago::Largo, Pago("M1", "20231130", "30"));
  // Given reversed: the period is read in order, the stored pair stays.
  CabeceraAlmacen().DesdeResumenPeriodo = QStringLiteral("20240210");
  CabeceraAlmacen().HastaResumenPeriodo = QStringLiteral("20231115");
  ASSERT_TRUE(GenerarResumenPeriodico());
  EXPECT_EQ(CabeceraAlmacen().DesdeResumenPeriodo, QStringLiteral("20240210"));
  const std::vector<std::string> l = Lineas(r.RutaResumenPeriodico);
  ASSERT_EQ(l.size(), 31u);
  EXPECT_EQ(l[0], "4");
  EXPECT_EQ(l[1 + 1], "100");  // month 0, entries
  EXPECT_EQ(l[1 + 2], "30");   // month 0, exits

  CabeceraAlmacen().DesdeResumenPeriodo = QStringLiteral("20231115");
  CabeceraAlmacen().HastaResumenPeriodo = QStringLiteral("20240210");
  Cuadricula g;
  const GrillaResumenPeriodico e = LlenarGrillaResumenPeriodico(g);
  EXPECT_EQ(e.Meses, 4);
  EXPECT_TRUE(e.Aviso.isEmpty());
  ASSERT_EQ(g.Cols(), 5);
  ASSERT_EQ(g.Rows(), 10);
  EXPECT_EQ(g.FixedRows(), 1);
  EXPECT_EQ(g.FixedCols(), 1);
  const char* encabezados[] = {"Período", "11/2023", "12/2023", "01/2024", "02/2024"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(Texto(g, 0, c), encabezados[c]);
  // November: balance 70 before, +200.
  EXPECT_EQ(Texto(g, 2, 1), "70.00");
  EXPECT_EQ(Texto(g, 3, 1), "200.00");
  EXPECT_EQ(Texto(g, 5, 1), "270.00");
  EXPECT_EQ(Texto(g, 8, 1), "30.00");
  EXPECT_EQ(Texto(g, 9, 1), "30.00");
  // December: the orders, the balance carried.
  EXPECT_EQ(Texto(g, 1, 2), "300.00");
  EXPECT_EQ(Texto(g, 2, 2), "270.00");
  // January: an exit and a general payment; the annulled entry nowhere.
  EXPECT_EQ(Texto(g, 3, 3), "---");
  EXPECT_EQ(Texto(g, 4, 3), "50.00");
  EXPECT_EQ(Texto(g, 5, 3), "220.00");
  EXPECT_EQ(Texto(g, 7, 3), "70.00");
  // February: the contract at its nominal value; the entry of the 11th is left out.
  EXPECT_EQ(Texto(g, 6, 4), "1600.00");
  EXPECT_EQ(Texto(g, 3, 4), "---");
  // The balance and total rows painted.
  EXPECT_EQ(EstilosCeldasVentana().size(), 12u);
}

// A missing or cut .RPE shows the labels alone with a notice; none of its numbers.
TEST_F(Resumenes, ArchivoPeriodicoFaltanteOCorto) {
  Cuadricula g;
  GrillaResumenPeriodico e = LlenarGrillaResumenPeriodico(g);
  EXPECT_FALSE(e.Aviso.isEmpty());
  EXPECT_EQ(g.Cols(), 1);
  EXPECT_EQ(Texto(g, 9, 0), "Total Pagos");
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaResumenPeriodico, "2\r\n1\r\n2\r\n3\r\n"));
  e = LlenarGrillaResumenPeriodico(g);
  EXPECT_FALSE(e.Aviso.isEmpty());
  EXPECT_EQ(g.Cols(), 1);
}

// ---- Insumo summary -------------------------------------------------------------------------

class ResumenInsumos : public Resumenes {
 protected:
  void SetUp() override {
    Resumenes::SetUp();
    const TablaRutasAlmacen& r = RutasAlmacen();
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "MAT", "0", "0"));
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A2", "MAT", "0", "0"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C2"));
    Agregar(r.RutaSalidas, RegDocumento::Largo,
            NuevoDocumento("S1", "20240105", {{"A1", "2", "10", "C1", ""}, {"", "5", "7", "C1", ""}}));
    Agregar(r.RutaSalidas, RegDocumento::Largo,
            NuevoDocumento("S2", "20240106", {{"A1", "3", "10", "C1", ""}, {"A2", "1", "4", "C2", ""}}));
    Agregar(r.RutaSalidas, RegDocumento::Largo,
            NuevoDocumento("S3", "20240107", {{"A2", "9", "9", "C2", ""}}, "", "", true));
    IndiceCargar(false, r.RutaInsumos, RegInsumo::Largo, 1, 9, &IndicesAlmacen().IndiceInsumos);
    IndiceCargar(false, r.RutaCentros, RegCentro::Largo, 1, 9, &IndicesAlmacen().IndiceCentros);
  }
};

// Two lines of one insumo and centre in two documents give one record with the sums; a
// blank insumo and an annulled exit count nowhere; the work files go.
TEST_F(ResumenInsumos, ConsolidaPorInsumoYCentro) {
  const auto antes = Foto();
  ASSERT_TRUE(GenerarResumenInsumos(&AvanceProceso()));
  const std::string rin = LeerBytes(RutasAlmacen().RutaResumenInsumos);
  ASSERT_EQ(rin.size(), 2u * LargoResumenInsumo);
  const std::string a1 = rin.substr(0, LargoResumenInsumo), a2 = rin.substr(LargoResumenInsumo);
  EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(a1, {1, 9}))), "A1");
  EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(a1, {11, 90}))), "INSUMO A1");
  EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(a1, {101, 6}))), "UND");
  EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(a1, {130, 9}))), "C1");
  EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(a1, {140, 90}))), "CENTRO C1");
  EXPECT_EQ(std::string(LeerCampo(a1, {230, 12})), "5           ");
  EXPECT_EQ(std::string(LeerCampo(a1, {242, 12})), "50          ");
  EXPECT_EQ(a1.back(), '\n');
  EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(a2, {242, 12}))), "4");
  // Only .RIN is new in the folder.
  auto despues = Foto();
  despues.erase(QFileInfo(RutasAlmacen().RutaResumenInsumos).fileName());
  EXPECT_EQ(despues, antes);
  EXPECT_EQ(AvanceRegistrado().Captions.front(), QStringLiteral(" Resumen de Insumos"));
}

// A ten-digit quantity and value are summed and written whole whatever the thousands
// setting: written with separators they lost their last digit to the field first.
TEST_F(ResumenInsumos, CifrasDeDiezDigitosEnteras) {
  Config().SeparadorMilesInformes = -1;
  Config().DecimalesDinero = 2;
  const TablaRutasAlmacen& r = RutasAlmacen();
  ASSERT_TRUE(EscribirBytes(r.RutaSalidas, NuevoDocumento("S1", "20240105", {{"A1", "9999999999", "1", "C1", ""}}) +
                                               NuevoDocumento("S2", "20240106", {{"A2", "1", "9999999900.5", "C2", ""}})));
  ASSERT_TRUE(GenerarResumenInsumos(nullptr));
  const std::string rin = LeerBytes(r.RutaResumenInsumos);
  ASSERT_EQ(rin.size(), 2u * LargoResumenInsumo);
  EXPECT_EQ(std::string(LeerCampo(rin, {230, 12})), "9999999999  ");
  EXPECT_EQ(std::string(LeerCampo(rin, {242, 12})), "9999999999  ");
  const std::string a2 = rin.substr(LargoResumenInsumo);
  EXPECT_EQ(std::string(LeerCampo(a2, {230, 12})), "1           ");
  EXPECT_EQ(std::string(LeerCampo(a2, {242, 12})), "9999999900.5");
}

// A sum whose whole part does not fit its twelve characters is never cut: the summary stops,
// naming the insumo, the centre and the field, and .RIN stays as it was. (Before, a value
// written with its thousands separators lost its last digits and added up to a tenth.)
TEST_F(ResumenInsumos, UnaSumaQueNoCabeDetieneElResumen) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  ASSERT_TRUE(EscribirBytes(r.RutaResumenInsumos, "viejo"));
  ASSERT_TRUE(EscribirBytes(r.RutaSalidas, NuevoDocumento("S1", "20240105", {{"A1", "9999999999", "1000", "C1", ""}})));
  const ResultadoResumen res = GenerarResumenInsumos(nullptr);
  EXPECT_EQ(res.estado, ResultadoResumen::Fallido);
  EXPECT_EQ(res.Mensaje, QStringLiteral("El valor 9999999999000 del campo [Valor] del registro [A1] del centro [C1]\n"
                                      "no cabe en sus 12 caracteres.\n\nNo se generó el resumen."));
  EXPECT_EQ(LeerBytes(r.RutaResumenInsumos), "viejo");
}

// A write that fails leaves .RIN as it was and no work file behind.
TEST_F(ResumenInsumos, DiscoLlenoDejaElArchivo) {
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaResumenInsumos, "viejo"));
  const auto antes = Foto();
  for (rlim_t limite : {rlim_t(100), rlim_t(400)}) {
    const ResultadoResumen r = ConDiscoLleno(limite, [] { return GenerarResumenInsumos(nullptr); });
    EXPECT_EQ(r.estado, ResultadoResumen::Fallido) << limite;
    EXPECT_EQ(Foto(), antes) << limite;
  }
}

// The three groupings: codes on the group rows, the work quantity and unit by insumo,
// units after the detail quantities by centre, "Código", four columns.
TEST_F(ResumenInsumos, ListadoEnTresAgrupaciones) {
  ASSERT_TRUE(GenerarResumenInsumos(nullptr));
  Cuadricula g;
  ListarResumenInsumos(ModoResumenInsumoCentro, g, nullptr);
  ASSERT_EQ(g.Cols(), 4);
  EXPECT_EQ(Texto(g, 0, 1), "Código");
  // A1's heading, its centre row, its subtotal.
  EXPECT_EQ(Texto(g, 1, 0).find("INSUMO A1") != std::string::npos, true) << Texto(g, 1, 0);
  EXPECT_EQ(Texto(g, 1, 1), "A1");
  EXPECT_EQ(Texto(g, 1, 2), "--- [UND]");
  EXPECT_EQ(Texto(g, 2, 1).find("C1") != std::string::npos, true);
  EXPECT_EQ(Texto(g, 2, 2), "5");
  g.Rows(1);
  ListarResumenInsumos(ModoResumenCentroInsumo, g, nullptr);
  ASSERT_EQ(g.Cols(), 4);
  EXPECT_EQ(Texto(g, 1, 1), "C1");
  EXPECT_EQ(Texto(g, 2, 2), "5 [UND]");
  g.Rows(1);
  ListarResumenInsumos(ModoResumenFrenteInsumo, g, nullptr);
  ASSERT_EQ(g.Cols(), 4);
  // No front: no heading; the detail rows carry their units.
  EXPECT_EQ(Texto(g, 1, 1), "A1");
  EXPECT_EQ(Texto(g, 1, 2), "5 [UND]");
}

// A store that tries every rule at once (codes in both cases, a Windows-1252 letter,
// annulled exits, blank lines, missing masters, figures as wide as their fields,
// thousands separators) gives the summary kept with the tests byte for byte (written by
// this summary when its figures came to be summed whole, their sums within its twelve
// characters; a sort on disk had given the earlier bytes).
TEST_F(Resumenes, ResumenInsumosComoElDeReferencia) {
  ASSERT_TRUE(SembrarSalidasVariadas());
  ASSERT_TRUE(GenerarResumenInsumos(nullptr));
  const std::string esperado = LeerBytes(QStringLiteral(VELMARA_DATOS_PRUEBA "resumen_insumos.rin"));
  const std::string rin = LeerBytes(RutasAlmacen().RutaResumenInsumos);
  ASSERT_EQ(esperado.size() % LargoResumenInsumo, 0u);
  ASSERT_GT(esperado.size(), 20u * LargoResumenInsumo);
  EXPECT_EQ(rin.size(), esperado.size());
  for (size_t i = 0; i * LargoResumenInsumo < std::min(rin.size(), esperado.size()); ++i)
    EXPECT_EQ(rin.substr(i * LargoResumenInsumo, LargoResumenInsumo),
              esperado.substr(i * LargoResumenInsumo, LargoResumenInsumo))
        << "record " << i + 1;
}

// Without fronts the third grouping is refused and the mode stays.
TEST_F(ResumenInsumos, SinFrentesNoHayTerceraAgrupacion) {
  ASSERT_TRUE(GenerarResumenInsumos(nullptr));
  ResuInsu v;
  v.Cargar();
  v.PulsarBoton(3);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No hay Frentes en este almacén"));
  EXPECT_EQ(v.NumeroListado(), ModoResumenInsumoCentro);
  v.PulsarBoton(2);
  EXPECT_EQ(v.NumeroListado(), ModoResumenCentroInsumo);
  v.close();
}

// Touching a goods exit makes the menu ask to rebuild; No stops there.
TEST_F(ResumenInsumos, SalidaTocadaPideReconstruir) {
  ASSERT_TRUE(GenerarResumenInsumos(nullptr));
  const QString rin = RutasAlmacen().RutaResumenInsumos;
  for (const QString& f : {RutasAlmacen().RutaInsumos, RutasAlmacen().RutaCentros, RutasAlmacen().RutaSalidas})
    Envejecer(f, 7200);
  Envejecer(rin, 3600);
  // Fresh: the window opens without a question.
  ClickResumenInsumos();
  ASSERT_NE(VentanaInformeAbierta<ResuInsu>(), nullptr);
  VentanaInformeAbierta<ResuInsu>()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  // The exit file touched (the listing sorted .RIN in place: older again first).
  Envejecer(rin, 3600);
  const std::string listado = LeerBytes(rin);
  Envejecer(RutasAlmacen().RutaSalidas, 0);
  GuionUsuario::Responder(RespNo);
  ClickResumenInsumos();
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Reconstruir Resumen "));
  EXPECT_EQ(LeerBytes(rin), listado);
  EXPECT_EQ(VentanaInformeAbierta<ResuInsu>(), nullptr);
}

// ---- The general summary's menu -------------------------------------------------------------

class MenuResumenGeneral : public Resumenes {
 protected:
  void SetUp() override {
    Resumenes::SetUp();
    const TablaRutasAlmacen& r = RutasAlmacen();
    Agregar(r.RutaSalidas, RegDocumento::Largo, Documento("S1", "20240106", "300"));
    FijarGuionDialogos([this](QDialog& d) {
      if (auto* v = dynamic_cast<ResuGral*>(&d)) {
        ++ventanas;
        salidas = v->Grilla().TextMatrix(1, 1);
      }
      d.close();
    });
  }
  int ventanas = 0;
  QString salidas;
};

TEST_F(MenuResumenGeneral, OperadorSinDerechoNoVeNada) {
  Operador();
  ClickResumenGeneral();
  ClickResumenPeriodico();
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 2u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, QStringLiteral("Su nivel de acceso no le permite acceder al RESUMEN GENERAL"));
  EXPECT_EQ(GuionUsuario::Mostrados()[0].estilo & 0x70, int(Msg::Critico));
  EXPECT_EQ(GuionUsuario::Mostrados()[1].texto, QStringLiteral("Su nivel de acceso no le permite acceder al RESUMEN PERIODICO"));
  EXPECT_EQ(ventanas, 0);
  EXPECT_FALSE(ExisteArchivo(RutasAlmacen().RutaResumenGeneral));
}

// Without a linked budget nothing is asked; a stale .RGR is computed, a fresh one read.
TEST_F(MenuResumenGeneral, SinPresupuestoNoPreguntaYElArchivoFrescoSeLee) {
  ClickResumenGeneral();
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  EXPECT_EQ(ventanas, 1);
  EXPECT_EQ(salidas, QStringLiteral("300.00"));
  // Fresh against its sources: read as it is, not computed again.
  Envejecer(RutasAlmacen().RutaSalidas, 7200);
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaResumenGeneral, "0\r\n0\r\n123\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"));
  ClickResumenGeneral();
  EXPECT_EQ(ventanas, 2);
  EXPECT_EQ(salidas, QStringLiteral("123.00"));
}

// With a linked budget the question comes; Cancel builds nothing and opens nothing.
TEST_F(MenuResumenGeneral, CancelarLaPreguntaDelPresupuesto) {
  PresupuestoVinculado();
  GuionUsuario::Responder(RespCancelar, QStringLiteral("Desea recalcular el presupuesto?"));
  ClickResumenGeneral();
  ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Resúmen General"));
  EXPECT_EQ(GuionUsuario::Mostrados()[0].estilo & 0x0F, int(Msg::SiNoCancelar));
  EXPECT_EQ(ventanas, 0);
  EXPECT_FALSE(ExisteArchivo(RutasAlmacen().RutaResumenGeneral));
  // No: computed without refreshing the budget.
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea recalcular el presupuesto?"));
  ClickResumenGeneral();
  EXPECT_EQ(ventanas, 1);
  EXPECT_TRUE(ExisteArchivo(RutasAlmacen().RutaResumenGeneral));
}

// Asked with real boxes after the store was rebuilt under the progress window, the
// budget question stands over the main window, is the active window and takes a typed N
// as No (S answered the rebuild): the summary opens without the budget recalculated.
TEST_F(MenuResumenGeneral, LaPreguntaDelPresupuestoEsActivaYTomaLaN) {
  PresupuestoVinculado();
  velmara::Almacen().AlmacenModificado = -1;
  int recalculos = 0;
  Servicios().ActualizarPresupuestoVinculado = [&](bool, bool) {
    ++recalculos;
    return true;
  };
  InstalarVentanaAvance();
  ServicioMensajes* previo = ServicioMensajesRegistrado();
  InstalarServiciosVentanas();
  QWidget principal;
  principal.setWindowTitle(QStringLiteral("VELMARA"));
  principal.resize(900, 700);
  principal.show();
  principal.activateWindow();
  FijarVentanaPrincipal(&principal);
  QApplication::processEvents();

  // Each box as it comes up: its owner, whether it is active, then the letter typed; a box
  // the letter leaves open is cancelled, so that the test goes on.
  struct Vista {
    QString texto;
    QWidget* padre = nullptr;
    bool activa = false;
  };
  std::vector<Vista> vistas;
  QPointer<QMessageBox> atendida;
  QTimer vigia;
  QObject::connect(&vigia, &QTimer::timeout, [&] {
    auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!caja || caja == atendida) return;
    atendida = caja;
    QApplication::processEvents();  // the window system's activation of the box just shown
    vistas.push_back({caja->text(), caja->parentWidget(), QApplication::activeWindow() == caja});
    const bool presupuesto = caja->text().contains(QStringLiteral("recalcular el presupuesto"));
    if (presupuesto) CapturarPantalla(QStringLiteral("pregunta_resumen_general"));
    QTest::keyClick(caja->windowHandle(), presupuesto ? Qt::Key_N : Qt::Key_S);
    if (caja->isVisible()) caja->escapeButton()->click();
    // What follows the question is scripted again.
    if (presupuesto) GuionUsuario::Activar();
  });
  vigia.start(0);
  GuionUsuario::Desactivar();
  ClickResumenGeneral();
  vigia.stop();
  GuionUsuario::Activar();
  RegistrarServicioMensajes(previo);
  FijarVentanaPrincipal(nullptr);
  ReiniciarVentanaAvance();

  ASSERT_EQ(vistas.size(), 2u);
  EXPECT_TRUE(vistas[0].texto.contains(QStringLiteral("almacén para que su información sea precisa.")));
  EXPECT_EQ(velmara::Almacen().AlmacenModificado, 0);
  EXPECT_EQ(vistas[1].texto, QStringLiteral("Desea recalcular el presupuesto?"));
  for (const Vista& v : vistas) {
    SCOPED_TRACE(v.texto.toStdString());
    EXPECT_EQ(v.padre, &principal);
    EXPECT_TRUE(v.activa);
  }
  EXPECT_EQ(recalculos, 0);
  EXPECT_EQ(ventanas, 1);
}

// The periodic summary's menu asks the period, builds and shows its months.
TEST_F(Resumenes, MenuPeriodicoPideElPeriodoYMuestraLosMeses) {
  Agregar(RutasAlmacen().RutaSalidas, RegDocumento::Largo, Documento("S1", "20240106", "300"));
  CabeceraAlmacen().DesdeResumenPeriodo = QStringLiteral("20240101");
  CabeceraAlmacen().HastaResumenPeriodo = QStringLiteral("20240131");
  int meses = -1;
  FijarGuionDialogos([&](QDialog& d) {
    if (auto* p = dynamic_cast<PeriodoDlg*>(&d)) {
      p->Listas(0).Mostrar(QStringLiteral("20231201"));
      p->Listas(1).Mostrar(QStringLiteral("20240131"));
      p->ClickAceptar();
      return;
    }
    if (auto* v = dynamic_cast<ResuPeriodo*>(&d)) meses = v->Estado().Meses;
    d.close();
  });
  ClickResumenPeriodico();
  EXPECT_EQ(meses, 2);
  EXPECT_EQ(CabeceraAlmacen().DesdeResumenPeriodo, QStringLiteral("20231201"));
  EXPECT_TRUE(ExisteArchivo(RutasAlmacen().RutaResumenPeriodico));
}

// The three windows as a user sees them (their pictures with VELMARA_CAPTURAS), the
// periodic one with its period dialog over it; each fits the screen.
TEST_F(ResumenInsumos, LasTresVentanasEnPantalla) {
  // The settings' own colours, as a new user has them.
  Config().FondoPanel = 14406611;
  Config().FondoInformes = 16777215;
  Config().PrimerPlanoColumnas = Config().PrimerPlanoTotales = Config().PrimerPlanoTitulos = 0;
  Config().SegundoPlanoColumnas = 12632256;
  Config().SegundoPlanoTotales = 13500415;
  Config().SegundoPlanoTitulos = 14803425;
  const TablaRutasAlmacen& r = RutasAlmacen();
  CabeceraAlmacen().NombreObra = QStringLiteral("EDIFICIO CENTRAL");
  Agregar(r.RutaEntradas, RegDocumento::Largo, Documento("E1", "20231120", "125000"));
  Agregar(r.RutaPagosGenerales, RegPago::Largo, Pago("G1", "20240110", "42000"));
  Agregar(r.RutaContratos, RegContrato::Largo, Contrato("K1", "20231201", "90000", "80000", "10%", "3000", "1200"));
  CabeceraAlmacen().DesdeResumenPeriodo = QStringLiteral("20231115");
  CabeceraAlmacen().HastaResumenPeriodo = QStringLiteral("20240210");
  ASSERT_TRUE(CalcularResumenGeneral());
  ASSERT_TRUE(GenerarResumenPeriodico());
  ASSERT_TRUE(GenerarResumenInsumos(nullptr));
  LeerResumenGeneral();
  auto dentro = [](QWidget& w) {
    const QRect pantalla = w.screen()->availableGeometry();
    EXPECT_TRUE(pantalla.contains(w.frameGeometry())) << w.objectName().toStdString();
  };
  FijarGuionDialogos([&](QDialog& d) {
    d.show();
    if (auto* p = dynamic_cast<PeriodoDlg*>(&d)) {
      Capturar(*p, QStringLiteral("resumen_periodico_periodo.png"));
      p->ClickCancelar();
      return;
    }
    dentro(d);
    Capturar(d, d.objectName() + QStringLiteral(".png"));
    if (auto* v = dynamic_cast<ResuPeriodo*>(&d)) {
      EXPECT_EQ(v->Estado().Meses, 4);
      v->CambiarPeriodo();
    }
    d.close();
  });
  {
    ResuGral v;
    v.Cargar();
    EjecutarDialogo(v);
  }
  {
    ResuPeriodo v;
    v.Cargar();
    EjecutarDialogo(v);
  }
  for (const QString& f : {r.RutaInsumos, r.RutaCentros, r.RutaSalidas}) Envejecer(f, 7200);
  ClickResumenInsumos();
  ResuInsu* v = VentanaInformeAbierta<ResuInsu>();
  ASSERT_NE(v, nullptr);
  dentro(*v);
  Capturar(*v, QStringLiteral("ResuInsu.png"));
  v->close();
}

}  // namespace
}  // namespace velmara::prueba
