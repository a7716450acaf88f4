// Printed contracts and payments read as the items of their pages: copies, lines in
// scattered slots, page breaks with the header again, the payment's retention return,
// the print-once right; and a real PDF file with the pages the layout gives, the printed
// flag written only after paper.
#include "contracts/imprimir_registros.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "contracts/grabar_pago.h"
#include "contracts/pagos.h"
#include "contracts/registros_contrato.h"
#include "contracts/ventanas/imprimir_contratos_pagos.h"
#include "contracts/ventanas/ventana_contratos.h"
#include "contracts/ventanas/ventana_pagos.h"
#include "kernel/estado_ventanas.h"
#include "kernel/ventanas_datos.h"
#include "reporting/dialogos_documento.h"
#include "platform/ventanas.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/permisos.h"
#include "platform/confirmar_impresion.h"
#include "platform/impresora.h"
#include "platform/mensajes.h"
#include "kernel/transaccion.h"
#include "shell/ventana_avance.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/documents/fotos.h"

namespace velmara::prueba {
namespace {

class Impresion : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    ReiniciarPermisos();
    ReiniciarValoresImpresionDocumento();
    for (int i = 1; i <= 99; ++i) {
      char c[16];
      std::snprintf(c, sizeof c, "C%d", i);
      Agregar(RutasAlmacen().RutaCentros, RegCentro::Largo, NuevoCentro(c));
    }
    Agregar(RutasAlmacen().RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
    CabeceraAlmacen().NombreObra = QStringLiteral("Edificio Norte|Etapa 2");
  }
  void TearDown() override {
    ReiniciarPermisos();
    AlmacenPrueba::TearDown();
  }
  static std::vector<QString> Textos(const std::vector<PaginaImpresa>& paginas, int pagina = 0) {
    std::vector<QString> t;
    for (size_t p = 0; p < paginas.size(); ++p)
      if (pagina == 0 || size_t(pagina) == p + 1)
        for (const ElementoPagina& e : paginas[p]) t.push_back(e.Texto);
    return t;
  }
  static int Contar(const std::vector<QString>& t, const QString& fragmento) {
    return int(std::count_if(t.begin(), t.end(), [&](const QString& s) { return s.contains(fragmento); }));
  }
};

TEST_F(Impresion, CopiasNumeradasYLineasDispersas) {
  Config().NumerarCopiasDocumentos = -1;
  std::string k = NuevoContrato("K1", "P1", {});
  // Five centres in scattered slots.
  for (int slot : {1, 7, 40, 41, 96}) FijarLineaPago(k, slot, LineaDocumentoPago{"C" + std::to_string(slot), "OBRA", "2", "10", ""});
  FijarCampoContrato(k, RegContrato::Anulado, "X");
  const std::vector<PaginaImpresa> paginas = ComponerContrato(k, 2, HojaImpresion{});
  ASSERT_EQ(paginas.size(), 2u);
  const auto t = Textos(paginas);
  EXPECT_EQ(Contar(t, QStringLiteral("CONTRATO GENERAL [SIN APROBAR]") + QString(40, u' ') + QStringLiteral("ORIGINAL")), 1);
  EXPECT_EQ(Contar(t, QStringLiteral("COPIA #1")), 1);
  EXPECT_EQ(Contar(Textos(paginas, 2), QStringLiteral("- Pág. 1")), 1);
  EXPECT_EQ(Contar(t, QStringLiteral("CODIGO: K1 - [ANULADO]")), 2);
  EXPECT_EQ(Contar(t, QStringLiteral("EDIFICIO NORTE")), 2);
  int items = 0;
  for (const ElementoPagina& e : paginas[0])
    if (e.Texto.startsWith(u'C') && e.Texto.size() <= 3 && e.Texto != QStringLiteral("CODIGO")) ++items;
  EXPECT_EQ(items, 5);
  // The title and the code line are 13 points bold, the rest 10.
  for (const ElementoPagina& e : paginas[0])
    EXPECT_EQ(e.Puntos, e.Texto.startsWith(QStringLiteral("CO")) && e.Negrita ? 13 : 10) << e.Texto.toStdString();
  // A line value ends in column 87.
  for (const ElementoPagina& e : paginas[0]) {
    if (e.Texto == QStringLiteral("20.00") && e.X > 10) {
      EXPECT_NEAR(e.X + 5 * AnchoCaracterCm(10), 87 * AnchoCaracterCm(10), 1e-9);
    }
  }
}

// Long descriptions continue on following lines; an item that does not fit moves whole to
// a new page that repeats the header and the column captions.
TEST_F(Impresion, SaltosDePagina) {
  std::string k = NuevoContrato("K1", "P1", {});
  for (int i = 1; i <= 96; ++i)
    FijarLineaPago(k, i, LineaDocumentoPago{"C" + std::to_string(i), "UNA DESCRIPCION LARGA QUE OCUPA DOS RENGLONES", "1", "5", ""});
  const std::vector<PaginaImpresa> paginas = ComponerContrato(k, 1, HojaImpresion{});
  ASSERT_GE(paginas.size(), 4u);
  for (size_t p = 1; p <= paginas.size(); ++p) {
    SCOPED_TRACE(p);
    const auto t = Textos(paginas, int(p));
    EXPECT_EQ(Contar(t, QStringLiteral("- Pág. %1").arg(p)), 1);
    const bool conLineas = Contar(t, QStringLiteral("UNA DESCRIPCION")) > 0;
    EXPECT_EQ(std::count(t.begin(), t.end(), QStringLiteral("DESCRIPCION")), conLineas ? 1 : 0);
    // Both lines of an item stand on one page.
    EXPECT_EQ(Contar(t, QStringLiteral("UNA DESCRIPCION LARGA QUE")), Contar(t, QStringLiteral("OCUPA DOS RENGLONES")));
    for (const ElementoPagina& e : paginas[p - 1]) EXPECT_LE(e.Y + AltoLineaCm(e.Puntos), HojaImpresion{}.AltoCm + 1e-9);
  }
  EXPECT_EQ(Contar(Textos(paginas), QStringLiteral("SUBTOTAL ")), 1);
}

TEST_F(Impresion, PagoConDevolucionDeRetenciones) {
  Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, NuevoContrato("K1", "P1", {{"C1", "10", "100"}}));
  std::string p = NuevoPago("G1", "20240131", "K1", {{"C1", "10", "100"}}, {}, "", "-5%");
  FijarCampoPago(p, RegPago::TotalNeto, "1000");
  const auto t = Textos(ComponerPago(p, 7, 1, HojaImpresion{}));
  EXPECT_EQ(Contar(t, QStringLiteral("PAGO GENERAL [SIN APROBAR]")), 1);
  EXPECT_EQ(Contar(t, QStringLiteral("FECHA: 2024/01/31")), 1);
  EXPECT_EQ(Contar(t, QStringLiteral("CONTRATO: K1")), 1);
  EXPECT_EQ(Contar(t, QStringLiteral("SEÑOR(ES): PROVEEDOR P1")), 1);
  EXPECT_EQ(Contar(t, QStringLiteral("DEVOL. RETEG.")), 1);
  EXPECT_EQ(Contar(t, QStringLiteral("1,050.00")) + Contar(t, QStringLiteral("1050.00")), 1);
}

TEST_F(Impresion, ImprimirUnaSolaVez) {
  std::string impreso = NuevoRegistroContrato();
  FijarByte(impreso, RegContrato::PosMarcaImpreso, 'X');
  const std::string limpio = NuevoRegistroContrato();
  struct Caso {
    bool multiple;
    int rango;
    const std::string* actual;
    bool permitido;
  };
  const Caso casos[] = {{false, 1, &limpio, true}, {false, 1, &impreso, false}, {false, 2, &limpio, false},
                        {false, 3, &limpio, false}, {true, 1, &impreso, true}, {true, 3, &limpio, true}};
  for (const Caso& c : casos) {
    Permisos().NivelAcceso = -1;
    Permisos().MatrizPermisos[size_t(AreaContratos)][size_t(DerechoImpresionMultiple)] = c.multiple ? -1 : 0;
    GuionUsuario::Limpiar();
    EXPECT_EQ(PermitirImpresionContrato(c.rango, *c.actual, true), c.permitido);
    EXPECT_EQ(GuionUsuario::SeMostro(QStringLiteral("solo le permite imprimir cada contrato una sola vez.")), !c.permitido);
  }
  // The engine only hands the refusal back; the print window shows it.
  Permisos().MatrizPermisos[size_t(AreaPagosGenerales)][size_t(DerechoImpresionMultiple)] = 0;
  GuionUsuario::Limpiar();
  Aviso aviso;
  EXPECT_FALSE(PermitirImpresionRegistro(false, AreaPagosGenerales, 2, false, &aviso));
  EXPECT_TRUE(aviso.Texto.contains(QStringLiteral("imprimir cada pago una sola vez."))) << aviso.Texto.toStdString();
  EXPECT_EQ(aviso.Titulo, QStringLiteral("Imprimir Pago"));
  EXPECT_EQ(aviso.Estilo, Msg::Informacion);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

// On paper (a PDF file) the file has the pages of the layout, and the contract its
// printed flag; the preview writes nothing.
TEST_F(Impresion, PdfConSusPaginasYMarcaDeImpreso) {
  std::string k = NuevoContrato("K1", "P1", {});
  for (int i = 1; i <= 70; ++i) FijarLineaPago(k, i, LineaDocumentoPago{"C" + std::to_string(i), "OBRA", "1", "5", ""});
  Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, k);
  const QString pdf = Datos() + QStringLiteral("contrato.pdf");
  FijarSalidaPdf(pdf);
  const size_t esperadas = ComponerContrato(k, 2, HojaImpresora(true)).size();
  ASSERT_GE(esperadas, 4u);
  ImprimirContratos({1}, true, 2);
  const std::string bytes = LeerBytes(pdf);
  size_t paginas = 0;
  for (size_t p = bytes.find("/Type /Page"); p != std::string::npos; p = bytes.find("/Type /Page", p + 1))
    if (bytes.compare(p, 12, "/Type /Pages") != 0) ++paginas;
  EXPECT_EQ(paginas, esperadas);
  EXPECT_EQ(LeerByte(Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1), RegContrato::PosMarcaImpreso), 'X');
}

// The preview of each contract and payment of a run comes with no progress window on the
// screen (the user reads it; nothing is being done); the bar moves to each record before.
TEST_F(Impresion, LaVistaPreviaSinVentanaDeAvance) {
  InstalarVentanaAvance();
  for (const char* codigo : {"K1", "K2"}) Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, NuevoContrato(codigo, "P1", {}));
  for (const char* codigo : {"G1", "G2"})
    Agregar(RutaPagosTipo(7), RegPago::Largo, NuevoPago(codigo, "20240105", "K1", {{"C1", "1", "5"}}, {}, "", ""));
  std::vector<bool> avanceALaVista;
  std::vector<double> barra;
  FijarGuionDialogos([&](QDialog& d) {
    if (dynamic_cast<VPrinter*>(&d)) {
      avanceALaVista.push_back(VentanaAvance().Visible());
      barra.push_back(VentanaAvance().Avance());
    } else {
      ADD_FAILURE() << d.metaObject()->className();
    }
    d.reject();
  });
  ImprimirContratos({1, 2}, false, 1);
  ImprimirPagos(7, {1, 2}, false, 1);
  FijarGuionDialogos(nullptr);
  EXPECT_EQ(avanceALaVista, std::vector<bool>(4, false));
  EXPECT_EQ(barra, (std::vector<double>{1, 2, 1, 2}));
  EXPECT_FALSE(VentanaAvance().Visible());
}

// The printed flag is written alone and checked: with each write failing in turn every
// file of the store stays byte for byte as it was, the user is told which file failed,
// and the contracts after the one whose flag failed are not printed.
TEST_F(Impresion, MarcaDeImpresoTodoONada) {
  Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, NuevoContrato("K1", "P1", {}));
  Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, NuevoContrato("K2", "P1", {}));
  ASSERT_TRUE(QDir().mkpath(Datos() + QStringLiteral("salida")));
  const QString pdf = Datos() + QStringLiteral("salida/contratos.pdf");
  FijarSalidaPdf(pdf);
  const Foto antes = TomarFoto(Datos());
  int paso = 1;
  for (;; ++paso) {
    SCOPED_TRACE(paso);
    ASSERT_LE(paso, 10) << "the flags were never written";
    GuionUsuario::Limpiar();
    ReiniciarControlTransaccion();
    ControlPruebasTransaccion().FallarEnEscritura = paso;
    ImprimirContratos({1, 2}, true, 1);
    const int escrituras = ControlPruebasTransaccion().Escrituras;
    ReiniciarControlTransaccion();
    if (!GuionUsuario::SeMostro(QStringLiteral("No fue posible grabar el archivo"))) break;
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
    EXPECT_EQ(GuionUsuario::Mostrados().back().estilo, int(Msg::Critico));
    // The contracts' file is named, whether its flag or the save's own journal failed;
    // never a work file the user did not choose.
    EXPECT_TRUE(GuionUsuario::UltimoTexto().contains(QFileInfo(RutasAlmacen().RutaContratos).fileName()))
        << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_FALSE(GuionUsuario::UltimoTexto().contains(QStringLiteral(".~"))) << GuionUsuario::UltimoTexto().toStdString();
    if (escrituras <= 2) {
      // The first contract's flag failed: nothing changed, and the second was not printed.
      EXPECT_EQ(Diferencias(TomarFoto(Datos()), antes), "");
    } else {
      // The second one's: the first is marked, the second as it was.
      EXPECT_EQ(LeerByte(Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1), RegContrato::PosMarcaImpreso), 'X');
      EXPECT_EQ(LeerByte(Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 2), RegContrato::PosMarcaImpreso), ' ');
      ReponerFoto(Datos(), antes);
    }
  }
  EXPECT_GT(paso, 2);  // at least the journal and the flag of the first contract failed once
  std::string esperado = antes.at(QFileInfo(RutasAlmacen().RutaContratos).fileName());
  for (int n : {1, 2}) esperado[size_t((n - 1) * RegContrato::Largo + RegContrato::PosMarcaImpreso - 1)] = 'X';
  Foto despues = antes;
  despues[QFileInfo(RutasAlmacen().RutaContratos).fileName()] = esperado;
  EXPECT_EQ(Diferencias(TomarFoto(Datos()), despues), "");
}

// Printed to a PDF file from its window, a contract, a general payment and a labour
// payment propose a file named after the record's own title and code in the data
// folder: on the first print of the program, and after another record went to a file of
// its own name.
TEST_F(Impresion, ElArchivoPdfPropuestoLlevaTituloYCodigoDelRegistro) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  std::string general = NuevoContrato("K000001", "P1", {{"C1", "1", "10"}});
  std::string obra = NuevoContrato("K000002", "P1", {{"C2", "1", "10"}});
  FijarCampoContrato(obra, RegContrato::ManoObra, "X");
  Agregar(r.RutaContratos, RegContrato::Largo, general);
  Agregar(r.RutaContratos, RegContrato::Largo, obra);
  Agregar(r.RutaPagosGenerales, RegPago::Largo, NuevoPago("PG0000007", "20240105", "K000001", {{"C1", "1", "10"}}, {}, "", ""));
  Agregar(r.RutaPagosMO, RegPago::Largo, NuevoPago("PM0000009", "20240106", "K000002", {{"C2", "1", "10"}}, {}, "", ""));
  CargarIndicesAlmacen(false);
  struct Caso {
    const char* nombre;
    int ventana;
    std::function<std::unique_ptr<LogicaVentanaRegistro>()> abrir;
    const char* propuesto;
  };
  const Caso casos[] = {
      {"contrato general", VentanaContratos, [] { return std::make_unique<LogicaVentanaContratos>(); },
       "CONTRATO GENERAL K000001.pdf"},
      {"pago general", VentanaPagosGenerales,
       [] { return std::make_unique<LogicaVentanaPagos>(TipoPagoGeneral); }, "PAGO GENERAL PG0000007.pdf"},
      {"pago de mano de obra", VentanaPagosManoObra,
       [] { return std::make_unique<LogicaVentanaPagos>(TipoPagoManoObra); }, "PAGO MANO DE OBRA PM0000009.pdf"},
  };
  // The range "this record" and the confirmation accepted.
  const auto aceptar = [](QDialog& d) {
    if (auto* rango = dynamic_cast<frmRangoImprime*>(&d)) {
      rango->Option1[0]->setChecked(true);
      rango->cmdAceptar->click();
    } else if (auto* m = dynamic_cast<PrnMsg*>(&d)) {
      m->cmdAceptar->click();
    } else {
      ADD_FAILURE() << d.metaObject()->className();
      d.reject();
    }
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    EstadoVentanas()[c.ventana] = VistaVentana{Vista::Ficha, 1, 1, 2, 1};
    std::unique_ptr<LogicaVentanaRegistro> v = c.abrir();
    ASSERT_TRUE(v->Cargar());
    v->Editor().ActivarEditor();
    // The program's first print, to the PDF printer; then after a document went to its file.
    for (const QString& anterior : {QString(), Datos() + QStringLiteral("SALIDA DE ALMACEN 000000002.pdf")}) {
      SCOPED_TRACE(anterior.toStdString());
      ReiniciarImpresora();
      FijarSalidaPdf(anterior.isEmpty() ? NombreSalidaPdf() : anterior);
      FijarGuionDialogos(aceptar);
      GuionUsuario::Limpiar();
      GuionUsuario::ResponderTexto(QString(), false);  // the file refused: nothing printed
      ComandoImprimirVentana(*v);
      ASSERT_FALSE(GuionUsuario::Mostrados().empty());
      EXPECT_EQ(GuionUsuario::Mostrados().back().clase.toStdString(), "ArchivoPdf");
      EXPECT_EQ(GuionUsuario::Mostrados().back().texto.toStdString(), (Datos() + QString::fromLatin1(c.propuesto)).toStdString());
      GuionUsuario::ComprobarRespuestasUsadas();
    }
    // Nothing went to paper: the record is not marked as printed.
    const bool contrato = c.ventana == VentanaContratos;
    const QString ruta = contrato ? r.RutaContratos : c.ventana == VentanaPagosGenerales ? r.RutaPagosGenerales : r.RutaPagosMO;
    EXPECT_EQ(LeerByte(Registro(ruta, RegContrato::Largo, 1), contrato ? RegContrato::PosMarcaImpreso : RegPago::PosMarcaImpreso),
              ' ');
    v->Descargar();
  }
  FijarGuionDialogos(nullptr);
  ReiniciarImpresora();
}

}  // namespace
}  // namespace velmara::prueba
