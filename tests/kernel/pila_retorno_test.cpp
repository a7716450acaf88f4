/*
 * Checks jumps from an open document to a master record and the way back. A jump finds the
 * master's record, asks a callback to close the document, pushes a return entry, sets the target
 * window's view and hands a word to the registered deferred opener. A return pops the newest entry
 * and does the same for the document it names. The tests work on small code files and shared
 * global state, which the fixture resets, and judge the outcome by views, stack depth and recorded
 * words.
 */
#include "kernel/pila_retorno.h"

#include "kernel/almacen.h"
#include "kernel/estado_ventanas.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "kernel/ventanas_datos.h"
#include "tests/apoyo/apoyo.h"
#include "tests/kernel/archivo_codigos.h"

namespace velmara {
namespace {

class PilaRetorno_ : public prueba::EntornoPrueba {
 protected:
  // The store must be set before its paths are assigned, and the paths assigned before the code
  // files are written to them.
  void SetUp() override {
    prueba::EntornoPrueba::SetUp();
    ReiniciarRutasAlmacen();
    ReiniciarEstadoVentanas();
    ReiniciarIndicesAlmacen();
    ReiniciarVentanasDatos();
    QuitarRegistroVentanasDatos();
    VaciarPilaRetorno();
    Almacen().AlmacenActual = Datos() + QStringLiteral("OBRA");
    AsignarRutasAlmacen(Almacen().AlmacenActual);
    // Stands in for the main window: the word is only recorded, so no window opens and the order
    // of requests can be compared.
    RegistrarAperturaDiferida([this](const QString& p) { palabras.push_back(p); });
    const TablaRutasAlmacen& r = RutasAlmacen();
    // A code's place in its list is its record number, counted from 1: "000000004" is record 2
    // here.
    prueba::EscribirArchivoCodigos(r.RutaCentros, 300, {"000000001", "000000004"});
    prueba::EscribirArchivoCodigos(r.RutaSalidas, 3900, {"SDA000030", "SDA000031"});
    prueba::EscribirArchivoCodigos(r.RutaContratos, 14014, {"K0", "K1"});
    prueba::EscribirArchivoCodigos(r.RutaPagosGenerales, 14014, {"PGR000001", "PGR000002", "PGR000003"});
  }
  void TearDown() override {
    QuitarRegistroVentanasDatos();
    VaciarPilaRetorno();
    ReiniciarEstadoVentanas();
    ReiniciarIndicesAlmacen();
    ReiniciarRutasAlmacen();
    prueba::EntornoPrueba::TearDown();
  }
  // Jumps and returns share the mode and first record checked here; only the record and the line
  // differ.
  static void EsVista(int codigo, int registro, int linea) {
    const VistaVentana& v = EstadoVentanas()[codigo];
    EXPECT_EQ(v.Modo, 1);
    EXPECT_EQ(v.PrimerRegistro, 1);
    EXPECT_EQ(v.RegistroActual, registro);
    EXPECT_EQ(v.LineaActual, linea);
  }
  std::vector<QString> palabras;
};

TEST_F(PilaRetorno_, DeUnaSalidaAlCentroYDeVueltaALaMismaLinea) {
  int cierres = 0;
  ASSERT_TRUE(AbrirMaestroDesdeDocumento("SDA000031", 'S', "000000004", 'C', 7, [&] {
    ++cierres;
    return true;
  }));
  EXPECT_EQ(cierres, 1);
  EsVista(VentanaCentros, 2, 1);
  EXPECT_EQ(palabras, std::vector<QString>{QStringLiteral("CENTROS")});
  EXPECT_EQ(Retorno().NivelesRetorno(), 1);

  // The user browses other centres; closing the window comes back anyway.
  EstadoVentanas()[VentanaCentros].RegistroActual = 1;
  ASSERT_TRUE(VolverDocumentoAnterior());
  // SDA000031 is the second code in its file, hence record 2; the 7 comes from the entry.
  EsVista(VentanaSalidas, 2, 7);
  EXPECT_EQ(palabras.back(), QStringLiteral("DOCUMENTOS"));
  EXPECT_EQ(Retorno().NivelesRetorno(), 0);
  // An empty stack does nothing more.
  EXPECT_FALSE(VolverDocumentoAnterior());
  EXPECT_EQ(palabras.size(), 2u);
}

TEST_F(PilaRetorno_, CodigoAusenteOCierreCanceladoDejanElDocumentoAbierto) {
  const VistaVentana antes = EstadoVentanas()[VentanaCentros];
  bool llamado = false;
  // The callback would allow the close, so its flag staying false shows that a missing code stops
  // the jump before the document is asked to close.
  EXPECT_FALSE(AbrirMaestroDesdeDocumento("SDA000031", 'S', "000000009", 'C', 3, [&] { return llamado = true; }));
  EXPECT_FALSE(llamado);
  EXPECT_FALSE(AbrirMaestroDesdeDocumento("SDA000031", 'S', "000000004", 'X', 3, [&] { return llamado = true; }));
  // Here the code exists but the close is refused, which must leave no entry and no word behind.
  EXPECT_FALSE(AbrirMaestroDesdeDocumento("SDA000031", 'S', "000000004", 'C', 3, [] { return false; }));
  EXPECT_EQ(Retorno().NivelesRetorno(), 0);
  EXPECT_TRUE(palabras.empty());
  EXPECT_EQ(EstadoVentanas()[VentanaCentros].RegistroActual, antes.RegistroActual);
  // The probe is not upper-cased.
  prueba::EscribirArchivoCodigos(RutasAlmacen().RutaCentros, 300, {"c4"});
  EXPECT_FALSE(AbrirMaestroDesdeDocumento("SDA000031", 'S', "C4", 'C', 3, [] { return true; }));
}

TEST_F(PilaRetorno_, DosSaltosAnidadosNecesitanDosRetornos) {
  // Payment PGR000002, line 3, to contract K1.
  ASSERT_TRUE(AbrirMaestroDesdeDocumento("PGR000002", 'A', "K1", 'K', 3, [] { return true; }));
  EsVista(VentanaContratos, 2, 1);
  // Contract K1, line 5, to cost centre 000000001. The contract window returns to the
  // previous document when it closes, but not while it closes for a jump.
  bool devolvio = true;
  // The callback runs in the middle of the jump. If the return inside it worked, it would pop the
  // payment's entry and the depth below would not reach 2.
  ASSERT_TRUE(AbrirMaestroDesdeDocumento("K1", 'K', "000000001", 'C', 5, [&] {
    devolvio = VolverDocumentoAnterior();
    return true;
  }));
  EXPECT_FALSE(devolvio);
  EXPECT_EQ(Retorno().NivelesRetorno(), 2);

  // A value left by browsing, to show that the return sets it back to 1.
  EstadoVentanas()[VentanaContratos].QuintoValor = 9;
  ASSERT_TRUE(VolverDocumentoAnterior());  // closing the centres window
  EsVista(VentanaContratos, 2, 5);
  EXPECT_EQ(EstadoVentanas()[VentanaContratos].QuintoValor, 1);
  // The other payment type, so the return has to set 7 itself for the general payments window.
  VentanasDatos().TipoPago = 8;
  ASSERT_TRUE(VolverDocumentoAnterior());  // closing the contract window
  EsVista(VentanaPagosGenerales, 2, 3);
  EXPECT_EQ(VentanasDatos().TipoPago, 7);
  EXPECT_EQ(palabras, (std::vector<QString>{QStringLiteral("CONTRATOS"), QStringLiteral("CENTROS"),
                                            QStringLiteral("CONTRATOS"), QStringLiteral("PAGOS")}));
}

// Each entry goes back to the window of its own kind, whatever kind was opened since.
TEST_F(PilaRetorno_, CadaEntradaVuelveALaVentanaDeSuTipo) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  const struct {
    char letra;
    const QString* ruta;
    int largo;
    int ventana;
    const char* palabra;
  } casos[] = {
      {'O', &r.RutaSolicitudes, 3900, VentanaSolicitudes, "DOCUMENTOS"},
      {'M', &r.RutaOrdenes, 3900, VentanaOrdenes, "DOCUMENTOS"},
      {'E', &r.RutaEntradas, 3900, VentanaEntradas, "DOCUMENTOS"},
      {'S', &r.RutaSalidas, 3900, VentanaSalidas, "DOCUMENTOS"},
      {'A', &r.RutaPagosGenerales, 14014, VentanaPagosGenerales, "PAGOS"},
      {'B', &r.RutaPagosMO, 14014, VentanaPagosManoObra, "PAGOS"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.letra);
    prueba::EscribirArchivoCodigos(*c.ruta, c.largo, {"X1", "X2"});
    // The entry is placed directly, with its line as text; it must come back as the number 4.
    Retorno().PilaRetorno = {{"X2", c.letra, "4"}};
    // Another kind opened since the jump (no entry goes back to the transfers).
    VentanasDatos().TipoDocumentoActual = 6;
    // Starts from the type the case does not want, so a return that left it alone would fail.
    VentanasDatos().TipoPago = c.ventana == VentanaPagosGenerales ? 8 : 7;
    palabras.clear();
    ASSERT_TRUE(VolverDocumentoAnterior());
    EsVista(c.ventana, 2, 4);
    ASSERT_EQ(palabras, std::vector<QString>{QString::fromLatin1(c.palabra)});
    // The window the main window opens for the word is the entry's.
    const EstadoVentanasDatos& d = VentanasDatos();
    // Both types sit 9 below their window's number: a return to the issues window sets type 5, and
    // 5 + 9 gives VentanaSalidas.
    EXPECT_EQ(palabras[0] == QLatin1String("PAGOS") ? d.TipoPago + 9 : d.TipoDocumentoActual + 9, c.ventana);
  }
}

TEST_F(PilaRetorno_, DocumentoBorradoMientrasTantoNoSeReabre) {
  ASSERT_TRUE(AbrirMaestroDesdeDocumento("SDA000031", 'S', "000000004", 'C', 7, [] { return true; }));
  prueba::EscribirArchivoCodigos(RutasAlmacen().RutaSalidas, 3900, {"SDA000030"});
  // The return fails because the code is gone from the file, yet its entry is still consumed. The
  // one recorded word is from the jump.
  EXPECT_FALSE(VolverDocumentoAnterior());
  EXPECT_EQ(Retorno().NivelesRetorno(), 0);
  EXPECT_EQ(palabras.size(), 1u);
}

}  // namespace
}  // namespace velmara
