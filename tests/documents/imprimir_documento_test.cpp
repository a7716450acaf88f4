// Printed documents read as the items of their pages (copies, titles, totals worked out
// from the lines, the pre-printed form's fixed totals, signatures), and the window's
// print runs on paper (a PDF file) and in the preview with the print-once rule of
// requisitions and orders.
#include "documents/imprimir_documento.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "documents/grabar_documento.h"
#include "documents/imputacion.h"
#include "documents/sesion_documento.h"
#include "documents/ventanas/exportar_documentos.h"
#include "documents/ventanas/imprimir_documentos.h"
#include "editor/logica_ventana_editor.h"
#include "kernel/avance.h"
#include "kernel/estado_ventanas.h"
#include "kernel/firmas.h"
#include "kernel/numeros.h"
#include "kernel/permisos.h"
#include "kernel/transaccion.h"
#include "kernel/ventanas_datos.h"
#include "platform/confirmar_impresion.h"
#include "platform/entorno.h"
#include "platform/impresora.h"
#include "platform/libro_hoja.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "reporting/dialogos_documento.h"
#include "reporting/imprimir_paginas.h"
#include "shell/arranque.h"
#include "shell/ciclo_almacen.h"
#include "shell/ventana_avance.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/documents/fotos.h"

namespace velmara::prueba {
namespace {

std::string Empleado(const std::string& codigo) {
  std::string r = RegistroEnBlanco(RegEmpleado::Largo);
  FijarCampo(r, Diseno(TipoRegistro::Empleado).Campo(RegEmpleado::Codigo), codigo);
  FijarCampo(r, Diseno(TipoRegistro::Empleado).Campo(RegEmpleado::Nombres), "ANA");
  FijarCampo(r, Diseno(TipoRegistro::Empleado).Campo(RegEmpleado::Apellidos), "PEREZ");
  return r;
}

class ImpresionDocumentos : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    ReiniciarControlTransaccion();
    ReiniciarPermisos();
    ReiniciarServiciosDocumentos();
    ReiniciarValoresImpresionDocumento();
    ReiniciarFirmas();
    const TablaRutasAlmacen& r = RutasAlmacen();
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "MAT", "100", "1000"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("000000012"));
    Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
    Agregar(r.RutaEmpleados, RegEmpleado::Largo, Empleado("E1"));
    CabeceraAlmacen().NombreObra = QStringLiteral("Edificio Norte|Etapa 2");
    GuionUsuario::Limpiar();
  }
  void TearDown() override {
    FijarGuionDialogos(nullptr);
    sesion_.reset();
    ReiniciarControlTransaccion();
    ReiniciarPermisos();
    ReiniciarServiciosDocumentos();
    ReiniciarFirmas();
    AlmacenPrueba::TearDown();
  }

  static OpcionesDocumento Opciones(int tipo) {
    OpcionesDocumento o;
    o.Tipo = tipo;
    return o;
  }
  static std::vector<PaginaImpresa> Componer(const std::string& reg, int tipo, int copias = 1) {
    return ComponerDocumento(reg, Opciones(tipo), copias, HojaImpresion{});
  }
  static const ElementoPagina* Buscar(const PaginaImpresa& p, const QString& texto) {
    for (const ElementoPagina& e : p)
      if (e.Texto == texto) return &e;
    return nullptr;
  }
  static int Contar(const std::vector<PaginaImpresa>& paginas, const QString& fragmento) {
    int n = 0;
    for (const PaginaImpresa& p : paginas)
      for (const ElementoPagina& e : p) n += e.Texto.contains(fragmento) ? 1 : 0;
    return n;
  }
  static double Columna(int c) { return (c - 1) * AnchoCaracterCm(PuntosDocumento); }

  SesionDocumento& Abrir(int tipo, int vista, int registro = 1) {
    sesion_.reset();
    VistaVentana& v = EstadoVentanas()[VentanaSolicitudes + tipo - 1];
    v.Modo = vista;
    v.PrimerRegistro = 1;
    v.RegistroActual = registro;
    sesion_ = std::make_unique<SesionDocumento>(Opciones(tipo));
    EXPECT_TRUE(sesion_->Cargar());
    sesion_->Editor().ActivarEditor();
    return *sesion_;
  }
  static int PaginasPdf(const QString& pdf) {
    const std::string bytes = LeerBytes(pdf);
    int paginas = 0;
    for (size_t p = bytes.find("/Type /Page"); p != std::string::npos; p = bytes.find("/Type /Page", p + 1))
      if (bytes.compare(p, 12, "/Type /Pages") != 0) ++paginas;
    return paginas;
  }

  // With VELMARA_CAPTURAS=<folder> a picture of the window or a copy of the file is left there.
  static void Guardar(const QString& archivo) {
    const QByteArray carpeta = qgetenv("VELMARA_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(carpeta));
    const QString copia = QString::fromLocal8Bit(carpeta) + u'/' + QFileInfo(archivo).fileName();
    QFile::remove(copia);
    QFile::copy(archivo, copia);
  }

  std::unique_ptr<SesionDocumento> sesion_;
};

// Two numbered copies: "ORIGINAL" then "COPIA #1", each copy on its own page; titles by
// kind and state, the annulled code line, the reference line when highlighted.
TEST_F(ImpresionDocumentos, CopiasYTitulos) {
  Config().NumerarCopiasDocumentos = -1;
  std::string sol = NuevoDocumento("SOL000001", "20240105", {{"A1", "2", "", "", ""}}, "", "E1", true);
  FijarCampoDocumento(sol, RegDocumento::Aprobado, "X");
  FijarCampoDocumento(sol, RegDocumento::Cerrado, "X");
  const auto paginas = Componer(sol, DocSolicitudes, 2);
  ASSERT_EQ(paginas.size(), 2u);
  const QString titulo = QStringLiteral("SOLICITUD DE INSUMOS [APROBADA] [CERRADA]") + QString(30, u' ');
  const ElementoPagina* original = Buscar(paginas[0], titulo + QStringLiteral("ORIGINAL"));
  ASSERT_NE(original, nullptr);
  EXPECT_TRUE(original->Negrita);
  EXPECT_EQ(original->Puntos, PuntosTituloDocumento);
  EXPECT_NE(Buscar(paginas[1], titulo + QStringLiteral("COPIA #1")), nullptr);
  EXPECT_NE(Buscar(paginas[0], QStringLiteral("CODIGO: SOL000001 - [ANULADO]")), nullptr);
  EXPECT_NE(Buscar(paginas[0], QStringLiteral("FECHA: 2024/01/05")), nullptr);
  EXPECT_NE(Buscar(paginas[0], QStringLiteral("EMPLEADO: ANA PEREZ")), nullptr);
  EXPECT_NE(Buscar(paginas[0], QStringLiteral("EDIFICIO NORTE")), nullptr);
  EXPECT_NE(Buscar(paginas[0], QStringLiteral("ETAPA 2")), nullptr);

  Config().NumerarCopiasDocumentos = 0;
  Config().ResaltarReferenciaODC = -1;
  std::string sda = NuevoDocumento("SDA000007", "20240105", {{"A1", "1", "", "000000012", ""}, {"ZZ", "1", "", "999", ""}});
  FijarCampoDocumento(sda, RegDocumento::Referencia, "R-55");
  const auto salida = Componer(sda, DocSalidas);
  ASSERT_EQ(salida.size(), 1u);
  EXPECT_NE(Buscar(salida[0], QStringLiteral("SALIDA DE ALMACEN")), nullptr);
  EXPECT_NE(Buscar(salida[0], QStringLiteral("REFERENCIA SALIDA:R-55")), nullptr);
  EXPECT_EQ(Contar(salida, QStringLiteral("CODIGO: ")) + Contar(salida, QStringLiteral("REFERENCIA: ")), 0);
  // The centre of each line at its columns; codes not in the store say so.
  const ElementoPagina* centro = Buscar(salida[0], QStringLiteral("000000012"));
  ASSERT_NE(centro, nullptr);
  EXPECT_NEAR(centro->X, Columna(62), 1e-9);
  EXPECT_NEAR(Buscar(salida[0], QStringLiteral("CENTRO 000000012"))->X, Columna(72), 1e-9);
  EXPECT_EQ(Contar(salida, QStringLiteral("NO SE ENCONTRO EL INSUMO")), 1);
  EXPECT_EQ(Contar(salida, QStringLiteral("NO SE ENCONTRO EL CENTRO")), 1);
}

// A 10% discount prints "10%" and takes a tenth of the rounded line value off the total;
// an amount prints as money.
TEST_F(ImpresionDocumentos, TotalesDesdeLasLineas) {
  Config().DecimalesDinero = 0;
  const std::string odc =
      NuevoDocumento("ODC000001", "20240105", {{"A1", "1", "104.6", "10%", ""}, {"A1", "2", "500", "1000", ""}}, "", "P1");
  const TotalesImpresion t = TotalesDocumentoImpreso(odc);
  EXPECT_DOUBLE_EQ(t.Subtotal, 105 + 1000);
  EXPECT_DOUBLE_EQ(t.Descuento, 10.5 + 1000);
  EXPECT_DOUBLE_EQ(t.Total, 94.5);
  const auto paginas = Componer(odc, DocOrdenes);
  ASSERT_EQ(paginas.size(), 1u);
  const ElementoPagina* porcentaje = Buscar(paginas[0], QStringLiteral("10%"));
  ASSERT_NE(porcentaje, nullptr);
  EXPECT_NEAR(porcentaje->X + 3 * AnchoCaracterCm(PuntosDocumento), Columna(98), 1e-9);  // ends under "DESCTO"
  EXPECT_NE(Buscar(paginas[0], QString::fromStdString(FormatearCifra(1000.0, 0))), nullptr);
  const ElementoPagina* total = Buscar(paginas[0], QStringLiteral("TOTAL "));
  ASSERT_NE(total, nullptr);
  EXPECT_NEAR(total->X, Columna(65), 1e-9);
  bool visto = false;
  for (const ElementoPagina& e : paginas[0])
    if (e.Y == total->Y && e.X > total->X) visto = e.Texto == QStringLiteral("95");
  EXPECT_TRUE(visto);
}

// Lines in slots 1, 5 and 9 print in that order; on the pre-printed form the totals land
// on the same line whatever the number of lines.
TEST_F(ImpresionDocumentos, LineasDispersasYFormatoSoloTexto) {
  std::string pocas = NuevoDocumento("EDA000001", "20240105", {}, "", "P1");
  const char* cantidades[] = {"1", "5", "9"};
  int k = 0;
  for (int slot : {1, 5, 9}) FijarRenglonDocumento(pocas, slot, {"A1", cantidades[k++], "10", "", ""});
  std::vector<Linea> todas(29, Linea{"A1", "1", "10", "", ""});
  const std::string llena = NuevoDocumento("EDA000002", "20240105", todas, "", "P1");

  auto Cantidades = [](const PaginaImpresa& p) {
    std::vector<std::pair<double, QString>> v;
    for (const ElementoPagina& e : p)
      if (e.Texto != QStringLiteral("CANTIDAD") &&
          std::abs(e.X + e.Texto.size() * AnchoCaracterCm(PuntosDocumento) - Columna(54)) < 1e-9)
        v.push_back({e.Y, e.Texto});
    std::sort(v.begin(), v.end());
    QStringList t;
    for (const auto& [y, s] : v) t << s;
    return t;
  };
  const auto normal = Componer(pocas, DocEntradas);
  ASSERT_EQ(normal.size(), 1u);
  EXPECT_EQ(Cantidades(normal[0]), (QStringList{QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("9")}));
  EXPECT_GT(Contar(normal, QString(103, u'=')), 0);

  Config().UsarFormatoDocumentos = -1;
  const auto texto = Componer(pocas, DocEntradas);
  const auto texto29 = Componer(llena, DocEntradas);
  ASSERT_EQ(texto.size(), 1u);
  ASSERT_EQ(texto29.size(), 1u);
  EXPECT_EQ(Contar(texto, QStringLiteral("=")), 0);
  EXPECT_EQ(Contar(texto, QStringLiteral("DESCRIPCION")), 0);
  const ElementoPagina* total = Buscar(texto[0], QStringLiteral("SUBTOTAL "));
  const ElementoPagina* total29 = Buscar(texto29[0], QStringLiteral("SUBTOTAL "));
  ASSERT_NE(total, nullptr);
  ASSERT_NE(total29, nullptr);
  EXPECT_NEAR(total->Y, total29->Y, 1e-9);
  // 26 empty lines between the last line and the line before the totals.
  const ElementoPagina* nueve = Buscar(texto[0], QStringLiteral("9"));
  ASSERT_NE(nueve, nullptr);
  EXPECT_NEAR(total->Y - nueve->Y, 28 * AltoLineaCm(PuntosDocumento), 1e-9);
}

// Signatures: an income has none; 1 and 3 side by side stand at columns 4 and 39 on
// the same lines; one under the other at column 74.
TEST_F(ImpresionDocumentos, Firmas) {
  for (QString& t : Firmas().TextosFirmas) t = QStringLiteral("FIRMA");
  const std::string ing = NuevoDocumento("ING000001", "20240105", {{"A1", "1", "10", "", ""}}, "", "E1");
  const auto ingreso = Componer(ing, DocIngresos);
  EXPECT_EQ(Contar(ingreso, QString(29, u'_')), 0);
  EXPECT_EQ(Contar(ingreso, QStringLiteral("FIRMA")), 0);

  Firmas().TextosFirmas = {};
  Firmas().TextosFirmas[0] = QStringLiteral("ELABORO|Almacenista");
  Firmas().TextosFirmas[2] = QStringLiteral("APROBO");
  const std::string sol = NuevoDocumento("SOL000001", "20240105", {{"A1", "1", "", "", ""}}, "", "E1");
  struct Caso {
    int verticales;
    int columna1, columna3;
    bool mismaLinea;
  };
  for (const Caso c : {Caso{-1, 4, 39, true}, Caso{0, 74, 74, false}}) {
    Firmas().FirmasVerticales = c.verticales;
    const auto p = Componer(sol, DocSolicitudes);
    ASSERT_EQ(p.size(), 1u);
    const ElementoPagina* uno = Buscar(p[0], QStringLiteral("ELABORO"));
    const ElementoPagina* tres = Buscar(p[0], QStringLiteral("APROBO"));
    ASSERT_TRUE(uno && tres);
    EXPECT_NEAR(uno->X, Columna(c.columna1), 1e-9);
    EXPECT_NEAR(tres->X, Columna(c.columna3), 1e-9);
    EXPECT_EQ(std::abs(uno->Y - tres->Y) < 1e-9, c.mismaLinea);
    EXPECT_NE(Buscar(p[0], QStringLiteral("Almacenista")), nullptr);
    EXPECT_EQ(Contar(p, QString(29, u'_')), 2);
  }
}

// A long document goes on over further sheets rather than off the paper.
TEST_F(ImpresionDocumentos, DocumentoMasLargoQueLaHoja) {
  std::vector<Linea> todas(29, Linea{"A1", "1", "10", "", ""});
  std::string eda = NuevoDocumento("EDA000001", "20240105", todas, "", "P1");
  HojaImpresion corta;
  corta.AltoCm = 12;
  const auto paginas = ComponerDocumento(eda, Opciones(DocEntradas), 1, corta);
  ASSERT_GE(paginas.size(), 2u);
  for (const PaginaImpresa& p : paginas)
    for (const ElementoPagina& e : p) EXPECT_LE(e.Y + AltoLineaCm(e.Puntos), corta.AltoCm + 1e-9) << e.Texto.toStdString();
  EXPECT_EQ(Contar(paginas, QStringLiteral("TOTAL ")), 2);  // "SUBTOTAL " and "TOTAL "
}

// The window's print on paper (a PDF file): two copies of a requisition give two pages
// and its printed mark; an operator without "Impresión múltiple" is then refused that
// document, and the marked or all documents at once; a preview never marks.
TEST_F(ImpresionDocumentos, ImprimirUnaSolaVezYPdf) {
  Config().NumerarCopiasDocumentos = -1;
  const TablaRutasAlmacen& r = RutasAlmacen();
  std::string sol = NuevoDocumento("SOL000001", "20240105", {{"A1", "2", "", "", ""}}, "", "E1");
  FijarCampoDocumento(sol, RegDocumento::Aprobado, "X");
  Agregar(r.RutaSolicitudes, RegDocumento::Largo, sol);
  Agregar(r.RutaSolicitudes, RegDocumento::Largo, NuevoDocumento("SOL000002", "20240105", {{"A1", "1", "", "", ""}}, "", "E1"));
  Permisos().NivelAcceso = -1;
  Permisos().MatrizPermisos[size_t(DocSolicitudes + 1)][size_t(DerechoImprimirSinAprobar)] = 0;
  SesionDocumento& s = Abrir(DocSolicitudes, Vista::Ficha, 1);
  const QString pdf = Datos() + QStringLiteral("solicitud.pdf");
  FijarSalidaPdf(pdf);

  // A preview draws the page and writes nothing.
  int vistas = 0;
  FijarGuionDialogos([&](QDialog& d) {
    if (dynamic_cast<VPrinter*>(&d)) ++vistas;
    else ADD_FAILURE() << d.metaObject()->className();
    d.reject();
  });
  const std::string antes = LeerBytes(r.RutaSolicitudes);
  ImprimirSeleccionDocumentos(s, 3, false, 1);
  EXPECT_EQ(vistas, 1);  // the unapproved one is left out for this operator
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No se imprimieron 1 documentos sin aprobar.")));
  EXPECT_EQ(LeerBytes(r.RutaSolicitudes), antes);
  FijarGuionDialogos(nullptr);

  GuionUsuario::Limpiar();
  EXPECT_TRUE(VerificarImpresionUnica(s, 1, true));
  GuionUsuario::ResponderTexto(pdf);
  ImprimirSeleccionDocumentos(s, 1, true, 2);
  EXPECT_EQ(PaginasPdf(pdf), 2);
  EXPECT_EQ(LeerByte(Registro(r.RutaSolicitudes, RegDocumento::Largo, 1), RegDocumento::PosMarcaImpresion), 'X');
  EXPECT_EQ(LeerByte(Registro(r.RutaSolicitudes, RegDocumento::Largo, 2), RegDocumento::PosMarcaImpresion), ' ');

  struct Caso {
    bool multiple;
    int opcion;
    bool permitido;
  };
  for (const Caso c : {Caso{false, 1, false}, Caso{false, 2, false}, Caso{false, 3, false}, Caso{true, 1, true},
                       Caso{true, 3, true}}) {
    Permisos().MatrizPermisos[size_t(DocSolicitudes + 1)][size_t(DerechoImpresionMultiple)] = c.multiple ? -1 : 0;
    GuionUsuario::Limpiar();
    EXPECT_EQ(VerificarImpresionUnica(s, c.opcion, true), c.permitido) << c.opcion;
    EXPECT_EQ(GuionUsuario::SeMostro(QStringLiteral("su nivel de permisos solo le permite imprimir cada documento una sola vez.")),
              !c.permitido);
  }
}

// Printed to a PDF file, an order proposes a file named after its title and number in the
// data folder (several orders: the first and the last number), as a report is named after
// its title.
TEST_F(ImpresionDocumentos, ElArchivoPdfPropuestoLlevaTituloYNumero) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  for (const char* codigo : {"ODC000007", "ODC000008"}) {
    std::string odc = NuevoDocumento(codigo, "20240105", {{"A1", "2", "10", "", ""}}, "", "P1");
    FijarCampoDocumento(odc, RegDocumento::Aprobado, "X");
    Agregar(r.RutaOrdenes, RegDocumento::Largo, odc);
  }
  SesionDocumento& s = Abrir(DocOrdenes, Vista::Ficha, 1);
  FijarSalidaPdf(Datos() + QStringLiteral("VELMARA.pdf"));
  const struct {
    int opcion;
    const char* propuesto;
  } casos[] = {{1, "ORDEN DE COMPRA ODC000007.pdf"}, {3, "ORDEN DE COMPRA ODC000007-ODC000008.pdf"}};
  for (const auto& c : casos) {
    GuionUsuario::Limpiar();
    GuionUsuario::ResponderTexto(QString(), false);  // the user cancels the file: nothing printed
    ImprimirSeleccionDocumentos(s, c.opcion, true, 1);
    ASSERT_FALSE(GuionUsuario::Mostrados().empty()) << c.opcion;
    EXPECT_EQ(GuionUsuario::Mostrados().back().clase, QStringLiteral("ArchivoPdf"));
    EXPECT_EQ(GuionUsuario::Mostrados().back().texto, Datos() + QString::fromLatin1(c.propuesto));
  }
}

// Ctrl+P: the range ("Documento"), the confirmation, a preview and the confirmation
// again, then paper; entries have no printed mark and print once for anybody.
TEST_F(ImpresionDocumentos, ComandoConVistaPreviaYLuegoPapel) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  std::string eda = NuevoDocumento("EDA000001", "20240105", {{"A1", "2", "10", "", ""}, {"A1", "1.5", "20", "10%", "19%"}}, "", "P1");
  FijarCampoDocumento(eda, RegDocumento::Observaciones, "Entrega parcial|Revisado en obra");
  Agregar(r.RutaEntradas, RegDocumento::Largo, eda);
  Firmas().FirmasVerticales = -1;
  Firmas().TextosFirmas[6] = QStringLiteral("RECIBIO|Almacenista");
  Firmas().TextosFirmas[8] = QStringLiteral("ENTREGO");
  SesionDocumento& s = Abrir(DocEntradas, Vista::Ficha, 1);
  const QString pdf = Datos() + QStringLiteral("entrada.pdf");
  FijarSalidaPdf(pdf);
  QStringList vistos;
  int confirmaciones = 0;
  FijarGuionDialogos([&](QDialog& d) {
    if (auto* rango = dynamic_cast<frmRangoImprime*>(&d)) {
      vistos << QStringLiteral("rango ") + RangoImpresion().NombreDocumentoRango;
      rango->Option1[0]->setChecked(true);
      rango->cmdAceptar->click();
    } else if (auto* m = dynamic_cast<PrnMsg*>(&d)) {
      vistos << m->windowTitle() + u'|' + m->lblMsg->text();
      if (++confirmaciones == 1) m->cmdPreview->click();
      else m->cmdAceptar->click();
    } else if (dynamic_cast<VPrinter*>(&d)) {
      vistos << QStringLiteral("vista previa");
      d.show();
      Capturar(d, QStringLiteral("vista_previa_documento.png"));
      d.reject();
    } else {
      ADD_FAILURE() << d.metaObject()->className();
      d.reject();
    }
  });
  const std::string antes = LeerBytes(r.RutaEntradas);
  GuionUsuario::ResponderTexto(pdf);
  ServiciosDocumentos().ImprimirDocumentos = &ComandoImprimirDocumentos;
  s.ClickHerramienta(6);
  FijarGuionDialogos(nullptr);
  EXPECT_EQ(vistos, (QStringList{QStringLiteral("rango Documento"),
                                 QStringLiteral("Imprimir Documentos|En realidad desea imprimir los Documentos?"),
                                 QStringLiteral("vista previa"),
                                 QStringLiteral("Imprimir Documentos|En realidad desea imprimir los Documentos?")}));
  EXPECT_EQ(PaginasPdf(pdf), 1);
  EXPECT_EQ(LeerBytes(r.RutaEntradas), antes);
  Guardar(pdf);
}

// The preview of each document of a run comes with no progress window on the screen (the
// user reads it; nothing is being done), and the progress comes back for the next document.
TEST_F(ImpresionDocumentos, LaVistaPreviaSinVentanaDeAvance) {
  InstalarVentanaAvance();
  const TablaRutasAlmacen& r = RutasAlmacen();
  for (const char* codigo : {"SDA000001", "SDA000002"})
    Agregar(r.RutaSalidas, RegDocumento::Largo,
            NuevoDocumento(codigo, "20240105", {{"A1", "2", "10", "000000012", ""}}, "", "E1"));
  SesionDocumento& s = Abrir(DocSalidas, Vista::Ficha, 1);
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
  ImprimirSeleccionDocumentos(s, 3, false, 1);
  FijarGuionDialogos(nullptr);
  EXPECT_EQ(avanceALaVista, (std::vector<bool>{false, false}));
  EXPECT_EQ(barra, (std::vector<double>{1, 2}));  // each document had the bar before its preview
  EXPECT_EQ(AvanceRegistrado().Titulos, QStringList(QStringLiteral("Imprimiendo...")));
  EXPECT_FALSE(VentanaAvance().Visible());
}

std::string Marcado(std::string r) {
  FijarByte(r, RegDocumento::PosMarca, 'M');
  return r;
}

// "Exportar Documentos": two marked orders with 3 and 1 lines give blocks of 6 + 3 + 4
// rows, an empty row, 6 + 1 + 4 rows and two empty rows; the unmarked one is left out;
// grey labels; a "%" discount stays as typed; the workbook is opened.
TEST_F(ImpresionDocumentos, ExportarDocumentosPorBloques) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaOrdenes, RegDocumento::Largo,
          Marcado(NuevoDocumento("ODC000001", "20240105",
                                 {{"A1", "1", "10", "5%", ""}, {"A1", "2", "10", "1500", ""}, {"ZZ", "3", "10", "", ""}}, "",
                                 "P1")));
  Agregar(r.RutaOrdenes, RegDocumento::Largo, NuevoDocumento("ODC000002", "20240105", {{"A1", "1", "10", "", ""}}, "", "P1"));
  Agregar(r.RutaOrdenes, RegDocumento::Largo,
          Marcado(NuevoDocumento("ODC000003", "20240106", {{"A1", "4", "10", "", ""}}, "", "P9")));
  SesionDocumento& s = Abrir(DocOrdenes, Vista::Tabla);
  const QString libro = Datos() + QStringLiteral("Pedidos.xlsx");
  GuionUsuario::ResponderTexto(libro);
  ReiniciarEntorno();
  ExportarDocumentos(s);
  EXPECT_EQ(CicloAlmacen().ArchivoExportacionSiesa, libro);  // the case as chosen
  ASSERT_EQ(PeticionesEscritorio().size(), 1);
  EXPECT_TRUE(PeticionesEscritorio()[0].endsWith(QStringLiteral("/datos/Pedidos.xlsx")));
  std::vector<HojaLeida> hojas;
  QString error;
  Guardar(libro);
  ASSERT_TRUE(LeerLibroHoja(libro, &hojas, &error)) << error.toStdString();
  ASSERT_EQ(hojas.size(), 1u);
  const HojaLeida& h = hojas[0];
  EXPECT_EQ(h.Texto(1, 1), QStringLiteral("CODIGO:"));
  EXPECT_EQ(h.Texto(1, 2), QStringLiteral("ODC000001"));
  EXPECT_EQ(h.Texto(3, 1), QStringLiteral("PROVEEDOR:"));
  EXPECT_EQ(h.Texto(3, 3), QStringLiteral("PROVEEDOR P1"));
  EXPECT_EQ(h.Texto(4, 2), QStringLiteral("2024/01/05"));
  EXPECT_EQ(h.Texto(6, 1), QStringLiteral("CODIGO"));
  EXPECT_EQ(h.Texto(6, 8), QStringLiteral("IMPUESTO"));
  EXPECT_EQ(h.Texto(7, 7), QStringLiteral("5%"));
  EXPECT_EQ(h.Texto(9, 2), QStringLiteral("NO SE ENCONTRO"));
  EXPECT_EQ(h.Texto(13, 4), QStringLiteral("TOTAL"));
  EXPECT_TRUE(h.Texto(14, 1).isEmpty());
  // The second block from row 15; its supplier is not in the store.
  EXPECT_EQ(h.Texto(15, 2), QStringLiteral("ODC000003"));
  EXPECT_EQ(h.Texto(17, 3), QStringLiteral("NO SE ENCONTRO"));
  EXPECT_EQ(h.Texto(22, 4), QStringLiteral("SUBTOTAL"));
  EXPECT_EQ(h.Texto(25, 4), QStringLiteral("TOTAL"));
  const CeldaLeida* gris = h.Celda(1, 1);
  ASSERT_NE(gris, nullptr);
  EXPECT_EQ(gris->fondo, ColorIndiceHoja(15));
  ASSERT_NE(h.Celda(13, 4), nullptr);
  EXPECT_EQ(h.Celda(13, 4)->fondo, ColorIndiceHoja(15));

  // Exporting again over the workbook asks first; No leaves it whole.
  const std::string escrito = LeerBytes(libro);
  GuionUsuario::ResponderTexto(libro);
  GuionUsuario::Responder(RespNo, QStringLiteral("ya existe; desea Reemplazarlo?"));
  ExportarDocumentos(s);
  EXPECT_EQ(LeerBytes(libro), escrito);
  EXPECT_EQ(PeticionesEscritorio().size(), 1);

  // The grid handed over: 13 + 1 + 11 rows and two empty ones.
  Cuadricula g;
  std::vector<BordeExportacion> grises;
  LlenarExportacionDocumentos(DocumentosMarcados(s), DocOrdenes, g, grises);
  EXPECT_EQ(g.Rows(), 13 + 1 + 11 + 2);
  for (int fila : {13, 25, 26}) EXPECT_TRUE(g.TextMatrix(fila, 0).isEmpty() && g.TextMatrix(fila, 3).isEmpty()) << fila;
}

// An exit's centre code keeps its leading zeros in the workbook (a text column).
TEST_F(ImpresionDocumentos, ExportarSalidaConCentroComoTexto) {
  Agregar(RutasAlmacen().RutaSalidas, RegDocumento::Largo,
          Marcado(NuevoDocumento("SDA000001", "20240105", {{"A1", "1", "", "000000012", ""}}, "", "E1")));
  SesionDocumento& s = Abrir(DocSalidas, Vista::Tabla);
  const QString libro = Datos() + QStringLiteral("salidas.xlsx");
  GuionUsuario::ResponderTexto(libro);
  ExportarDocumentos(s);
  std::vector<HojaLeida> hojas;
  QString error;
  ASSERT_TRUE(LeerLibroHoja(libro, &hojas, &error)) << error.toStdString();
  const CeldaLeida* centro = hojas[0].Celda(7, 5);
  ASSERT_NE(centro, nullptr);
  EXPECT_FALSE(centro->esNumero);
  EXPECT_EQ(centro->texto, QStringLiteral("000000012"));
  EXPECT_EQ(hojas[0].Texto(7, 6), QStringLiteral("CENTRO 000000012"));
  EXPECT_EQ(hojas[0].Texto(3, 1), QStringLiteral("EMPLEADO:"));
  EXPECT_EQ(hojas[0].Texto(3, 3), QStringLiteral("ANA PEREZ"));
}

// Every kind's "Exportar Documentos", both ways of "Exportación Directa", and the entries'
// "Resumen de Entradas", read back from the workbook: the document's number, its reference,
// the employee's or supplier's code, the insumo's and an exit's centre keep their zeros as
// text; quantities and amounts are numbers.
TEST_F(ImpresionDocumentos, DocumentosExportadosConCodigosComoTexto) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("00071", "MAT", "100", "1000"));
  Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("00402"));
  Agregar(r.RutaEmpleados, RegEmpleado::Largo, Empleado("00501"));
  struct Celda {
    int fila, columna;
    const char* texto;  // a code as text; nullptr: a number
  };
  struct Caso {
    int tipo;
    QString TablaRutasAlmacen::*ruta;
    const char* tercero;
    std::vector<Celda> celdas;
  };
  const std::vector<Caso> casos = {
      {DocSolicitudes, &TablaRutasAlmacen::RutaSolicitudes, "00501",
       {{1, 2, "000000001"}, {2, 2, "0077"}, {3, 2, "00501"}, {7, 1, "00071"}, {7, 3, nullptr}}},
      {DocOrdenes, &TablaRutasAlmacen::RutaOrdenes, "00402",
       {{1, 2, "000000001"}, {2, 2, "0077"}, {3, 2, "00402"}, {7, 1, "00071"}, {7, 3, nullptr}, {7, 5, nullptr},
        {7, 6, nullptr}, {8, 5, nullptr}, {11, 5, nullptr}}},
      {DocEntradas, &TablaRutasAlmacen::RutaEntradas, "00402",
       {{1, 2, "000000001"}, {2, 2, "0077"}, {3, 2, "00402"}, {7, 1, "00071"}, {7, 3, nullptr}, {7, 5, nullptr},
        {11, 5, nullptr}}},
      {DocSalidas, &TablaRutasAlmacen::RutaSalidas, "00501",
       {{1, 2, "000000001"}, {2, 2, "0077"}, {3, 2, "00501"}, {7, 1, "00071"}, {7, 3, nullptr},
        {7, 5, "000000012"}}},
  };
  auto comparar = [](const HojaLeida& h, int fila, int columna, const char* texto) {
    SCOPED_TRACE("fila " + std::to_string(fila) + " columna " + std::to_string(columna));
    const CeldaLeida* c = h.Celda(fila, columna);
    ASSERT_NE(c, nullptr);
    if (texto) {
      EXPECT_FALSE(c->esNumero);
      EXPECT_EQ(c->texto.toStdString(), texto);
    } else {
      EXPECT_TRUE(c->esNumero) << c->texto.toStdString();
    }
  };
  auto leer = [](const QString& libro) {
    std::vector<HojaLeida> hojas;
    QString error;
    EXPECT_TRUE(LeerLibroHoja(libro, &hojas, &error)) << error.toStdString();
    return hojas.empty() ? HojaLeida{} : hojas[0];
  };
  for (const Caso& c : casos) {
    std::string d = NuevoDocumento("000000001", "20240105", {{"00071", "3", "1500", "", ""}}, "", c.tercero);
    FijarCampo(d, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Referencia), "0077");
    if (c.tipo == DocSalidas) FijarCampo(d, RegDocumento::CampoCentro(1), "000000012");
    ASSERT_TRUE(EscribirBytes(r.*c.ruta, Marcado(d)));
    SesionDocumento& s = Abrir(c.tipo, Vista::Tabla);
    for (int directa : {-1, 0}) {
      SCOPED_TRACE("tipo " + std::to_string(c.tipo) + (directa ? " directa" : " plantilla"));
      velmara::Programa().ExportacionDirecta = directa;
      const QString libro = Datos() + QStringLiteral("docs%1%2.xlsx").arg(c.tipo).arg(-directa);
      CicloAlmacen().ArchivoExportacionSiesa.clear();
      GuionUsuario::ResponderTexto(libro);
      ExportarDocumentos(s);
      GuionUsuario::ComprobarRespuestasUsadas();
      const HojaLeida h = leer(libro);
      for (const Celda& k : c.celdas) comparar(h, k.fila, k.columna, k.texto);
      if (c.tipo != DocEntradas) continue;
      // The summary: one row under the headings (and the titles, the template way).
      const QString resumen = RutaLibroExportado(Almacen().AlmacenActual + QStringLiteral(".XLS"));
      QFile::remove(resumen);
      ExportarResumenEntradas(s);
      const HojaLeida t = leer(resumen);
      int fila = 0;
      for (int f = 1; f <= t.filas && !fila; ++f)
        if (t.Texto(f, 1) == QStringLiteral("Cód. EDA")) fila = f + 1;
      ASSERT_GT(fila, 0);
      for (const Celda& k : std::vector<Celda>{{fila, 1, "000000001"}, {fila, 2, "0077"}, {fila, 3, "00402"},
                                               {fila, 6, "00071"}, {fila, 8, nullptr}, {fila, 11, nullptr}})
        comparar(t, k.fila, k.columna, k.texto);
    }
  }
  velmara::Programa().ExportacionDirecta = -1;
}

// "Resumen de Entradas": one row per marked entry under the headings and titles; an
// untitled store asks for the workbook's name.
TEST_F(ImpresionDocumentos, ResumenDeEntradas) {
  Agregar(RutasAlmacen().RutaEntradas, RegDocumento::Largo,
          Marcado(NuevoDocumento("EDA000001", "20240105", {{"A1", "2", "10", "", ""}}, "", "P1")));
  SesionDocumento& s = Abrir(DocEntradas, Vista::Tabla);
  Almacen().AlmacenActual.clear();
  // Both ways of "Exportación Directa": the grid written cell by cell, or its data file
  // (beside the workbook) turned into the workbook.
  for (int directa : {-1, 0}) {
    SCOPED_TRACE(directa);
    velmara::Programa().ExportacionDirecta = directa;
    const QString nombre = directa ? QStringLiteral("Resumen") : QStringLiteral("Plantilla");
    const QString libro = Datos() + nombre + QStringLiteral(".xlsx");
    GuionUsuario::ResponderTexto(libro);
    ExportarResumenEntradas(s);
    Guardar(libro);
    EXPECT_EQ(QFileInfo::exists(Datos() + nombre + QStringLiteral(".TXT")), directa == 0);
    std::vector<HojaLeida> hojas;
    QString error;
    ASSERT_TRUE(LeerLibroHoja(libro, &hojas, &error)) << error.toStdString();
    const HojaLeida& h = hojas[0];
    int encabezado = 0;
    for (int f = 1; f <= h.filas && !encabezado; ++f)
      if (h.Texto(f, 1) == QStringLiteral("Cód. EDA")) encabezado = f;
    ASSERT_GT(encabezado, 0);
    EXPECT_EQ(h.Texto(encabezado, 11), QStringLiteral("Total"));
    EXPECT_EQ(h.Texto(encabezado + 1, 1), QStringLiteral("EDA000001"));
    EXPECT_EQ(h.Texto(encabezado + 1, 4), QStringLiteral("PROVEEDOR P1"));
    EXPECT_EQ(h.Texto(encabezado + 1, 7), QStringLiteral("INSUMO A1"));
    bool titulo = false;
    for (int f = 1; f < encabezado; ++f) titulo |= h.Texto(f, 1) == QStringLiteral("Resumen de Entradas");
    EXPECT_TRUE(titulo);
  }
  velmara::Programa().ExportacionDirecta = -1;
}

// "Generar RQ": the two sheets with their headings, every cell text and centred, the
// lines of an order numbered without gaps, the supplier's digits, an insumo no longer in
// the store leaving its unit empty.
TEST_F(ImpresionDocumentos, LibroDePedidos) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  std::string prov = NuevoProveedor("P2");
  FijarCampo(prov, Diseno(TipoRegistro::Proveedor).Campo(RegProveedor::Identificacion), "900.123-4");
  Agregar(r.RutaProveedores, RegProveedor::Largo, prov);
  Agregar(r.RutaSolicitudes, RegDocumento::Largo, NuevoDocumento("SOL000001", "20240102", {{"A1", "1", "", "", ""}}, "", "E1"));
  std::string odc = NuevoDocumento("ODC000001", "20240105", {}, "SOL000001", "P2");
  FijarRenglonDocumento(odc, 1, {"A1", "1", "10", "", ""});
  FijarRenglonDocumento(odc, 3, {"ZZ", "2", "10", "", ""});
  FijarRenglonDocumento(odc, 29, {"A1", "3", "10", "", ""});
  FijarCampoDocumento(odc, RegDocumento::CodigoZelto, "001");
  FijarCampoDocumento(odc, RegDocumento::FechaEntrega, "20240201");
  Agregar(r.RutaOrdenes, RegDocumento::Largo, Marcado(odc));
  SesionDocumento& s = Abrir(DocOrdenes, Vista::Tabla);
  const QString libro = Datos() + QStringLiteral("PEDIDO.xlsx");
  GuionUsuario::ResponderTexto(libro);
  ReiniciarAvance();
  EXPECT_TRUE(ExportarSiesa(s, true));
  EXPECT_EQ(AvanceRegistrado().Captions, QStringList{QStringLiteral(" Exportación a Excel")});
  EXPECT_EQ(AvanceRegistrado().Avances.back(), 100);
  ReiniciarAvance();
  Guardar(libro);
  std::vector<HojaLeida> hojas;
  QString error;
  ASSERT_TRUE(LeerLibroHoja(libro, &hojas, &error)) << error.toStdString();
  ASSERT_EQ(hojas.size(), 2u);
  EXPECT_EQ(hojas[0].nombre, QStringLiteral("Movto Pedidos comercial"));
  EXPECT_EQ(hojas[1].nombre, QStringLiteral("Pedidos "));
  const HojaLeida& m = hojas[0];
  EXPECT_EQ(m.Texto(1, 12), QStringLiteral("NOTAS"));
  EXPECT_EQ(m.filas, 4);
  for (int f = 2; f <= 4; ++f) {
    EXPECT_EQ(m.Texto(f, 3), QString::number(f - 1));
    const CeldaLeida* c = m.Celda(f, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->texto, QStringLiteral("001"));
    EXPECT_EQ(c->formato, QStringLiteral("@"));
    EXPECT_EQ(c->alineacion, 2);
  }
  EXPECT_EQ(m.Texto(2, 9), QStringLiteral("UND"));
  EXPECT_TRUE(m.Texto(3, 9).isEmpty());
  const HojaLeida& p = hojas[1];
  EXPECT_EQ(p.Texto(1, 13), QStringLiteral("VENDEDOR"));
  EXPECT_EQ(p.Texto(2, 3), QStringLiteral("20240102"));
  EXPECT_EQ(p.Texto(2, 4), QStringLiteral("9001234"));
  EXPECT_EQ(p.Texto(2, 10), QStringLiteral("ODC000001"));
}

// A workbook that cannot be written leaves the old one whole, no file beside it, and
// opens nothing: each step of the write failing in turn, for the three workbooks.
TEST_F(ImpresionDocumentos, LibroQueNoSeEscribeDejaElAnterior) {
  Agregar(RutasAlmacen().RutaEntradas, RegDocumento::Largo,
          Marcado(NuevoDocumento("EDA000001", "20240105", {{"A1", "1", "10", "", ""}}, "", "P1")));
  SesionDocumento& s = Abrir(DocEntradas, Vista::Tabla);
  Almacen().AlmacenActual = Datos() + QStringLiteral("RESUMEN");
  const QString libro = Datos() + QStringLiteral("libro.xlsx");
  struct Caso {
    const char* nombre;
    std::function<void()> exportar;
    QString archivo;
    bool dialogo;
  };
  const Caso casos[] = {
      {"documentos", [&] { ExportarDocumentos(s); }, libro, true},
      {"resumen", [&] { ExportarResumenEntradas(s); }, RutaLibroExportado(Almacen().AlmacenActual + QStringLiteral(".XLS")), false},
      {"pedidos", [&] { ExportarSiesa(s, true); }, libro, true}};
  for (const Caso& c : casos)
    for (int paso : {1, 2}) {
      ASSERT_TRUE(EscribirBytes(c.archivo, "libro anterior"));
      const Foto antes = TomarFoto(Datos());
      ReiniciarEntorno();
      GuionUsuario::Limpiar();
      if (c.dialogo) GuionUsuario::ResponderTexto(c.archivo);
      GuionUsuario::Responder(RespSi, QStringLiteral("ya existe; desea Reemplazarlo?"));
      ControlPruebasEscrituraHoja() = {};
      ControlPruebasEscrituraHoja().FallarEnEscritura = paso;
      c.exportar();
      ControlPruebasEscrituraHoja() = {};
      EXPECT_EQ(Diferencias(TomarFoto(Datos()), antes), "") << c.nombre << " " << paso;
      EXPECT_TRUE(PeticionesEscritorio().isEmpty()) << c.nombre << " " << paso;
    }
}

}  // namespace
}  // namespace velmara::prueba
