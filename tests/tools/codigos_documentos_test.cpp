// Replacing and deleting a master code in every document, contract and payment: each
// kind on a small store, the refusals, another user's lock and every write failing in turn.
#include <QLabel>
#include <QLineEdit>
#include <functional>

#include "editor/logica_ventana_editor.h"
#include "editor/modelo_ventana.h"
#include "editor/ventana_lista.h"
#include "kernel/almacen.h"
#include "kernel/bloqueos.h"
#include "kernel/indices_almacen.h"
#include "kernel/permisos.h"
#include "kernel/transaccion.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/documents/fotos.h"
#include "tools/ventana_codigos.h"

namespace velmara::prueba {
namespace {

// The scripted answers are matched by this fragment instead of the whole question, because the
// text before it changes with the kind, the codes and the command, while the replacing and the
// deleting question both close with it.
const QString kPregunta = QStringLiteral("Desea realizar el cambio?");

// A field of one record of a store file, to say where a code is expected.
struct Lugar {
  // A pointer to member, not a path: it is applied to RutasAlmacen() when Con runs, so the
  // constants below can be built before a test has a store with its paths.
  QString TablaRutasAlmacen::*ruta;
  int largo;
  // Counted from 1, so the record starts at byte (registro - 1) * largo of the file.
  int registro;
  CampoRegistro campo;
};

// Lines of a document take 100 bytes each from position 800, and n counts from 1: Renglon(2, 20,
// 12) is {800 + 100 + 20, 12} = {920, 12}, the price of the second line. The offsets used here are
// 0 for the code, 10 for the quantity, 20 for the price and 32 for the centre.
CampoRegistro Renglon(int n, int desplazamiento, int largo) { return {800 + 100 * (n - 1) + desplazamiento, largo}; }
CampoRegistro RenglonPago(int n) { return {1050 + 134 * (n - 1), 9}; }

// Each kind has a code in use and another to replace it. A1 stands in S1, O1 and D1; E1 in S1 and
// D1; P1 in O1 and K1; C1 in D1, K1 and PM1; K1 in PM1. The expected changes in the tests are
// worked from these places, so a record added here can add a place where a code must change.
class ReemplazoCodigos : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    ReiniciarControlTransaccion();
    ReiniciarBloqueos();
    // The lock files written by the tests name PC2 and ANA. With the computer and user fixed here,
    // those locks belong to somebody else on whatever machine runs the tests.
    Permisos().EquipoForzado = QStringLiteral("PC1");
    Permisos().UsuarioForzado = QStringLiteral("LUIS");
    const TablaRutasAlmacen& r = RutasAlmacen();
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A1", "MAT", "", ""));
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("B1", "MAT", "", ""));
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("X", "MAT", "", ""));
    std::string e1 = NuevoEmpleado("E1");
    FijarCampo(e1, Diseno(TipoRegistro::Empleado).Campo(RegEmpleado::Apellidos), ACp1252(QStringLiteral("PÉREZ")));
    Agregar(r.RutaEmpleados, RegEmpleado::Largo, e1);
    Agregar(r.RutaEmpleados, RegEmpleado::Largo, NuevoEmpleado("E2"));
    Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
    Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P2"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C2"));
    std::string k1 = NuevoContrato("K1", "P1", {{"C1", "2", "100"}});
    FijarCampoContrato(k1, RegContrato::Observaciones, "OBJETO DEL K1");
    Agregar(r.RutaContratos, RegContrato::Largo, k1);
    Agregar(r.RutaContratos, RegContrato::Largo, NuevoContrato("K2", "P2", {{"C2", "1", "5"}}));
    Agregar(r.RutaSolicitudes, RegDocumento::Largo,
            NuevoDocumento("S1", "20240101", {{"A1", "3", "10", "", ""}, {"X", "2", "7", "", ""}}, "", "E1"));
    Agregar(r.RutaOrdenes, RegDocumento::Largo, NuevoDocumento("O1", "20240102", {{"A1", "3", "10", "", ""}}, "", "P1"));
    Agregar(r.RutaSalidas, RegDocumento::Largo,
            NuevoDocumento("D1", "20240103", {{"A1", "1", "10", "C1", ""}}, "", "E1"));
    Agregar(r.RutaPagosMO, RegPago::Largo, NuevoPago("PM1", "20240104", "K1", {{"C1", "1", "50"}}, {}, "", ""));
    // Loaded after the last record is added, so that the indexes cover the whole store. A test
    // that adds documents of its own has to load them again.
    CargarIndicesAlmacen(false);
  }
  void TearDown() override {
    ReiniciarControlTransaccion();
    ReiniciarBloqueos();
    AlmacenPrueba::TearDown();
  }
  Foto Tomar() const {
    Foto f = TomarFoto(Datos());
    f.erase(QStringLiteral("OBRA.LOG"));  // the locks write to it
    return f;
  }
  // The picture with the fields rewritten.
  Foto Con(Foto f, const std::vector<std::pair<Lugar, std::string>>& cambios) const {
    // The changes are applied in order to the same copy, so several fields of one record add up.
    // The picture came by value, and the caller's stays as it was.
    for (const auto& [l, valor] : cambios) {
      std::string& b = f[QFileInfo(RutasAlmacen().*(l.ruta)).fileName()];
      // Field positions count within one record, so the record is cut out, changed and put back
      // over the same bytes, which keeps the records after it in place.
      std::string reg = b.substr(size_t(l.registro - 1) * size_t(l.largo), size_t(l.largo));
      FijarCampo(reg, l.campo, valor);
      b.replace(size_t(l.registro - 1) * size_t(l.largo), size_t(l.largo), reg);
    }
    return f;
  }
  // The click runs the whole command, question included, before it returns, so the answer must be
  // scripted beforehand. The result is the handler's own: true when the command was carried out,
  // false for a refusal, a No, a lock or a failed write.
  static bool Ejecutar(frmCodigos& d, ClaseCodigo c, const QString& c0, const QString& c1, bool eliminar) {
    d.ElegirClase(c);
    d.Codigo(0)->setText(c0);
    d.Codigo(1)->setText(c1);
    return eliminar ? d.ClickEliminar() : d.ClickReemplazar();
  }
};

// Four adjoining 12-byte fields, each starting where the one before it ends.
const CampoRegistro kSubtotal{100, 12}, kDescuento{112, 12}, kImpuesto{124, 12}, kTotal{136, 12};
const Lugar kSolLinea1{&TablaRutasAlmacen::RutaSolicitudes, RegDocumento::Largo, 1, Renglon(1, 0, 9)};
const Lugar kOdcLinea1{&TablaRutasAlmacen::RutaOrdenes, RegDocumento::Largo, 1, Renglon(1, 0, 9)};
const Lugar kSdaLinea1{&TablaRutasAlmacen::RutaSalidas, RegDocumento::Largo, 1, Renglon(1, 0, 9)};
const Lugar kSdaCentro1{&TablaRutasAlmacen::RutaSalidas, RegDocumento::Largo, 1, Renglon(1, 32, 9)};
// The same field holds an employee in requests and exits and a supplier in orders. Replacing E1
// must therefore leave the orders alone, and replacing P1 the requests and exits.
const Lugar kSolTercero{&TablaRutasAlmacen::RutaSolicitudes, RegDocumento::Largo, 1, {21, 9}};
const Lugar kOdcTercero{&TablaRutasAlmacen::RutaOrdenes, RegDocumento::Largo, 1, {21, 9}};
const Lugar kSdaTercero{&TablaRutasAlmacen::RutaSalidas, RegDocumento::Largo, 1, {21, 9}};

// Every kind, replaced and deleted; the master files never change. The codes are typed
// in lower case: they name the master records, whose codes are written.
TEST_F(ReemplazoCodigos, CadaClaseReemplazaYEliminaEnLosDocumentos) {
  const CampoRegistro contratista = Diseno(TipoRegistro::Contrato).Campo(RegContrato::Contratista);
  const CampoRegistro contratoPago = Diseno(TipoRegistro::Pago).Campo(RegPago::Contrato);
  const Lugar conContratista{&TablaRutasAlmacen::RutaContratos, RegContrato::Largo, 1, contratista};
  const Lugar conLinea{&TablaRutasAlmacen::RutaContratos, RegContrato::Largo, 1, RenglonPago(1)};
  const Lugar pmoLinea{&TablaRutasAlmacen::RutaPagosMO, RegPago::Largo, 1, RenglonPago(1)};
  const Lugar pmoContrato{&TablaRutasAlmacen::RutaPagosMO, RegPago::Largo, 1, contratoPago};
  // The list cambios is the complete expected difference from the starting store: a change that is
  // not listed fails the case just as a missing one does.
  struct Caso {
    ClaseCodigo clase;
    const char* c0;
    const char* c1;
    bool eliminar;
    std::vector<std::pair<Lugar, std::string>> cambios;
  };
  // A replacement lists code fields alone, because quantities and prices stay and the totals with
  // them. Deleting X also rewrites the totals of S1 from the line that is left: 30, with discount
  // and tax 0.
  const std::vector<Caso> casos = {
      {ClaseCodigo::Insumo, "a1", "b1", false, {{kSolLinea1, "B1"}, {kOdcLinea1, "B1"}, {kSdaLinea1, "B1"}}},
      // A deleted insumo leaves its lines without quantity and price.
      {ClaseCodigo::Insumo, "x", "", true,
       {{{&TablaRutasAlmacen::RutaSolicitudes, RegDocumento::Largo, 1, Renglon(2, 0, 9)}, ""},
        {{&TablaRutasAlmacen::RutaSolicitudes, RegDocumento::Largo, 1, Renglon(2, 10, 10)}, ""},
        {{&TablaRutasAlmacen::RutaSolicitudes, RegDocumento::Largo, 1, Renglon(2, 20, 12)}, ""},
        {{&TablaRutasAlmacen::RutaSolicitudes, RegDocumento::Largo, 1, kSubtotal}, "30"},
        {{&TablaRutasAlmacen::RutaSolicitudes, RegDocumento::Largo, 1, kDescuento}, "0"},
        {{&TablaRutasAlmacen::RutaSolicitudes, RegDocumento::Largo, 1, kImpuesto}, "0"},
        {{&TablaRutasAlmacen::RutaSolicitudes, RegDocumento::Largo, 1, kTotal}, "30"}}},
      {ClaseCodigo::Empleado, "E1", "e2", false, {{kSolTercero, "E2"}, {kSdaTercero, "E2"}}},
      {ClaseCodigo::Empleado, "E1", "", true, {{kSolTercero, ""}, {kSdaTercero, ""}}},
      {ClaseCodigo::Proveedor, "p1", "P2", false, {{kOdcTercero, "P2"}, {conContratista, "P2"}}},
      {ClaseCodigo::Proveedor, "P1", "", true, {{kOdcTercero, ""}, {conContratista, ""}}},
      {ClaseCodigo::Centro, "c1", "c2", false, {{kSdaCentro1, "C2"}, {conLinea, "C2"}, {pmoLinea, "C2"}}},
      {ClaseCodigo::Centro, "C1", "", true, {{kSdaCentro1, ""}, {conLinea, ""}, {pmoLinea, ""}}},
      {ClaseCodigo::Contrato, "K1", "k2", false, {{pmoContrato, "K2"}}},
      {ClaseCodigo::Contrato, "k1", "", true, {{pmoContrato, ""}}},
  };
  const Foto antes = Tomar();
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.c0) + (c.eliminar ? " deleted" : " replaced"));
    // Each case starts again from the same store, an empty list of shown boxes and a cleared flag,
    // so that the checks below speak of this case alone.
    ReponerFoto(Datos(), antes);
    GuionUsuario::Limpiar();
    Almacen().AlmacenModificado = 0;
    frmCodigos d;
    GuionUsuario::Responder(RespSi, kPregunta);
    EXPECT_TRUE(Ejecutar(d, c.clase, QString::fromLatin1(c.c0), QString::fromLatin1(c.c1), c.eliminar));
    EXPECT_EQ(Diferencias(Tomar(), Con(antes, c.cambios)), "");
    EXPECT_EQ(Almacen().AlmacenModificado, -1);
    // A lock is a file named after the store with the process number in three digits as its
    // extension; this one must be gone once the command ends.
    EXPECT_FALSE(QFile::exists(base_ + ".000"));
    const auto& m = GuionUsuario::Mostrados();
    // The question and the closing notice, nothing else. The assertion ends the test before m[1]
    // could be read from a shorter list.
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1].texto, c.eliminar ? QStringLiteral("Se terminó de eliminar los códigos")
                                     : QStringLiteral("Se terminó de reemplazar los códigos"));
  }
}

TEST_F(ReemplazoCodigos, PreguntasConLosCodigosDelMaestro) {
  frmCodigos d;
  GuionUsuario::Responder(RespNo, kPregunta);
  const Foto antes = Tomar();
  // The code is typed in lower case with blanks around it, yet the question must show [A1]: it is
  // trimmed and then shown as the master record writes it.
  EXPECT_FALSE(Ejecutar(d, ClaseCodigo::Insumo, QStringLiteral(" a1 "), QStringLiteral("b1"), false));
  GuionUsuario::Responder(RespNo, kPregunta);
  EXPECT_FALSE(Ejecutar(d, ClaseCodigo::Centro, QStringLiteral("c2"), QString(), true));
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
  EXPECT_EQ(Almacen().AlmacenModificado, 0);
  const auto& m = GuionUsuario::Mostrados();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].titulo, QStringLiteral("Reemplazar Códigos"));
  EXPECT_EQ(m[0].estilo, Msg::SiNo | Msg::Pregunta);
  EXPECT_EQ(m[0].texto, QStringLiteral("VELMARA se propone cambiar el Insumo [A1]\n"
                                       "por el Insumo [B1] en todos los documentos.\n\n"
                                       "Desea realizar el cambio?\n"));
  EXPECT_EQ(m[1].titulo, QStringLiteral("Eliminar Código"));
  EXPECT_EQ(m[1].texto, QStringLiteral("VELMARA se propone Eliminar el Centro de costos [C2]\n"
                                       "de todos los documentos.\n\n"
                                       "Desea realizar el cambio?\n"));
}

// Every refusal is one information box and changes nothing.
TEST_F(ReemplazoCodigos, Rechazos) {
  struct Caso {
    ClaseCodigo clase;
    const char* c0;
    const char* c1;
    bool eliminar;
    const char* mensaje;
  };
  // Blanks count as no code, and a1 equals A1. E1 is an employee and A1 an insumo, so naming them
  // as supplier and centre shows that a code is looked up in the master file of the chosen kind.
  const std::vector<Caso> casos = {
      {ClaseCodigo::Insumo, "", "B1", false, "Debe especificar ambos códigos"},
      {ClaseCodigo::Insumo, "A1", "  ", false, "Debe especificar ambos códigos"},
      {ClaseCodigo::Insumo, "A1", "A1", false, "Los códigos deben ser diferentes"},
      {ClaseCodigo::Insumo, "A1", "a1", false, "Los códigos deben ser diferentes"},
      {ClaseCodigo::Insumo, "Z9", "B1", false, "El Insumo [Z9] no existe"},
      {ClaseCodigo::Empleado, "E1", "E9", false, "El Empleado [E9] no existe"},
      {ClaseCodigo::Proveedor, "E1", "P1", false, "El Proveedor [E1] no existe"},
      {ClaseCodigo::Centro, "A1", "C1", false, "El Centro de costos [A1] no existe"},
      {ClaseCodigo::Contrato, "K1", "K7", false, "El Contratos [K7] no existe"},
      {ClaseCodigo::Insumo, " ", "", true, "Debe especificar el código a Eliminar"},
      {ClaseCodigo::Contrato, "C1", "", true, "El Contratos [C1] no existe"},
  };
  // Taken once for the whole table: the store is not restored between cases, so a case that wrote
  // something would show in the comparison after the loop.
  const Foto antes = Tomar();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensaje);
    GuionUsuario::Limpiar();
    frmCodigos d;
    // No answer is scripted, since a refusal has to come before the question.
    EXPECT_FALSE(Ejecutar(d, c.clase, QString::fromUtf8(c.c0), QString::fromUtf8(c.c1), c.eliminar));
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
    EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, QString::fromUtf8(c.mensaje));
    EXPECT_EQ(GuionUsuario::Mostrados()[0].estilo, Msg::Informacion);
  }
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
}

// The names beside the boxes follow the kind chosen when a box loses the focus or after
// a pick; the pick list of each kind lists its master file.
TEST_F(ReemplazoCodigos, NombresYListas) {
  frmCodigos d;
  d.Codigo(0)->setText(QStringLiteral("e1"));
  d.Codigo(1)->setText(QStringLiteral("nada"));
  d.ElegirClase(ClaseCodigo::Empleado);
  d.MostrarNombresCodigos();
  // Names and surnames read as one text.
  const int nombres = Diseno(TipoRegistro::Empleado).Campo(RegEmpleado::Nombres).largo;
  // The names are padded to the full width of their field before the surnames follow, so the gap
  // in the label comes from the record layout.
  EXPECT_EQ(d.Nombre(0)->text(), QStringLiteral("EMPLEADO E1").leftJustified(nombres) + QStringLiteral("PÉREZ"));
  EXPECT_EQ(d.Nombre(1)->text(), QString());
  d.ElegirClase(ClaseCodigo::Contrato);
  EXPECT_EQ(d.Nombre(0)->text().left(11), QStringLiteral("EMPLEADO E1"));  // not refreshed yet
  d.Codigo(0)->setText(QStringLiteral("K1"));
  d.MostrarNombresCodigos();
  EXPECT_EQ(d.Nombre(0)->text(), QStringLiteral("OBJETO DEL K1"));
  d.show();
  CapturarPantalla(QStringLiteral("codigos"));
  {
    // The real pick list over the dialog, under the box it serves.
    Ventana lista(d.ParametrosLista(0), &d);
    lista.show();
    CapturarPantalla(QStringLiteral("codigos_lista"));
  }

  // A pick writes into the box it was opened for; blanks and CONTROLTAB are ignored.
  std::vector<QString> titulos;
  // Plays the user at the list: it hands an empty text, CONTROLTAB and K2 to the return callback,
  // then reports the position where the list was left. K2 is returned whatever the kind, since the
  // text of the box is checked for the contract list alone.
  ServiciosVentanasEditor().MostrarLista = [&](const ParametrosVentana& p) {
    // One string for each opening, made of title, number of columns and the last four characters
    // of the path: " Contratos " + "5" + ".CON" gives " Contratos 5.CON".
    titulos.push_back(p.TituloVentana + QString::number(p.NumColumnasVentana) + p.RutaVentana.right(4));
    p.EtiquetaRetornoVentana(QString());
    p.EtiquetaRetornoVentana(kRespuestaControlTab);
    p.EtiquetaRetornoVentana(QStringLiteral("K2"));
    ResultadoVentana r;
    r.PrimerRegistroVentana = 1;
    r.RenglonActualVentana = 2;
    return r;
  };
  d.ClickVentana(1);
  EXPECT_EQ(d.Codigo(1)->text(), QStringLiteral("K2"));
  EXPECT_EQ(d.Codigo(0)->text(), QStringLiteral("K1"));
  for (ClaseCodigo c : {ClaseCodigo::Insumo, ClaseCodigo::Empleado, ClaseCodigo::Proveedor, ClaseCodigo::Centro}) {
    d.ElegirClase(c);
    d.ClickVentana(0);
  }
  const std::vector<QString> esperados = {QStringLiteral(" Contratos 5.CON"), QStringLiteral(" Insumos 5.ISU"),
                                          QStringLiteral(" Empleados 4.EMP"), QStringLiteral(" Proveedores 4.PRO"),
                                          QStringLiteral(" Centros de Costos 3.CEN")};
  EXPECT_EQ(titulos, esperados);
  EXPECT_EQ(PosicionesListasVentanas().VentanaCentros.Renglon, 2);
  d.ElegirClase(ClaseCodigo::Contrato);
  EXPECT_EQ(d.ParametrosLista(0).NumeroVentana, 4);
  EXPECT_EQ(d.ParametrosLista(0).ExtensionExplorarVentana, QStringLiteral("CON"));
}

// Another computer's lock of any process stops the command before anything is written.
TEST_F(ReemplazoCodigos, BloqueoDeOtroUsuario) {
  for (int proceso : {ProcesoTotal, ProcesoInsumos}) {
    SCOPED_TRACE(proceso);
    const QString ruta = base_ + QStringLiteral(".%1").arg(proceso, 3, 10, QLatin1Char('0'));
    // The lock is a short text: the process number after a blank, then the computer and the user,
    // each line ended by CRLF.
    ASSERT_TRUE(EscribirBytes(ruta, " " + std::to_string(proceso) + "\r\nPC2\r\nANA\r\n"));
    // Taken after the lock file is written, so the comparison also requires the other user's lock
    // to remain.
    const Foto antes = Tomar();
    GuionUsuario::Limpiar();
    frmCodigos d;
    // The answer is Yes, so a false result comes from the lock and not from the question.
    GuionUsuario::Responder(RespSi, kPregunta);
    EXPECT_FALSE(Ejecutar(d, ClaseCodigo::Insumo, QStringLiteral("A1"), QStringLiteral("B1"), false));
    EXPECT_EQ(Diferencias(Tomar(), antes), "");
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("[PC2]")));
    EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("Se terminó")));
    EXPECT_EQ(Almacen().AlmacenModificado, 0);
    QFile::remove(ruta);
  }
}

// The menu entry: nothing for an operator; another user's lock stops it before the
// dialog; otherwise the dialog opens.
TEST_F(ReemplazoCodigos, EntradaDelMenu) {
  int dialogos = 0;
  FijarGuionDialogos([&](QDialog& d) {
    ++dialogos;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Reemplazar Códigos"));
    d.reject();
  });
  Permisos().NivelAcceso = -1;
  ClickReemplazarCodigos();
  EXPECT_EQ(dialogos, 0);
  Permisos().NivelAcceso = 0;
  ASSERT_TRUE(EscribirBytes(base_ + ".003", " 3\r\nPC2\r\nANA\r\n"));
  ClickReemplazarCodigos();
  EXPECT_EQ(dialogos, 0);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("[PC2]")));
  QFile::remove(base_ + ".003");
  ClickReemplazarCodigos();
  EXPECT_EQ(dialogos, 1);
  // The script refers to dialogos, a local variable, so it must be removed before the test
  // returns.
  FijarGuionDialogos(nullptr);
}

// A deleted insumo leaves each document that held it with the totals of its other lines,
// as a save computes them: discounts and taxes of the lines kept, nothing left of an order
// that had only that insumo, an exit and a transfer at cost with Descuento and Impuesto
// blank, as their save and the rebuild write them; a failed write changes nothing.
TEST_F(ReemplazoCodigos, EliminarUnInsumoRecalculaLosTotales) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaOrdenes, RegDocumento::Largo,
          NuevoDocumento("O2", "20240105", {{"X", "5", "200000", "", "19%"}}, "", "P1"));
  Agregar(r.RutaEntradas, RegDocumento::Largo,
          NuevoDocumento("E1", "20240106", {{"X", "1", "10", "5%", "19%"}, {"A1", "2", "100", "10%", "19%"}}, "", "P1"));
  Agregar(r.RutaSalidas, RegDocumento::Largo,
          NuevoDocumento("D2", "20240107", {{"A1", "2", "100", "C1", ""}, {"X", "3", "50", "C1", ""}}, "", "E1"));
  // Totals as the window left them, with the zeros the window writes.
  auto conTotalesDeVentana = [](std::string d) {
    // 2 x 100 + 3 x 50 = 350. The zeros matter because blanks are expected in discount and tax
    // afterwards, so the command has to rewrite both fields even though their amounts do not
    // change.
    for (auto [campo, valor] : {std::pair{kSubtotal, "350"}, {kDescuento, "0"}, {kImpuesto, "0"}, {kTotal, "350"}})
      FijarCampo(d, campo, valor);
    return d;
  };
  Agregar(r.RutaTraslados, RegDocumento::Largo,
          conTotalesDeVentana(
              NuevoDocumento("T1", "20240108", {{"A1", "2", "100", "", ""}, {"X", "3", "50", "", ""}}, "", "E1")));
  // The documents above were added after SetUp loaded the indexes.
  CargarIndicesAlmacen(false);
  const Foto antes = Tomar();
  auto totales = [](QString TablaRutasAlmacen::*ruta, int registro, const char* sub, const char* des, const char* imp,
                    const char* tot) {
    return std::vector<std::pair<Lugar, std::string>>{{{ruta, RegDocumento::Largo, registro, kSubtotal}, sub},
                                                      {{ruta, RegDocumento::Largo, registro, kDescuento}, des},
                                                      {{ruta, RegDocumento::Largo, registro, kImpuesto}, imp},
                                                      {{ruta, RegDocumento::Largo, registro, kTotal}, tot}};
  };
  auto vaciada = [](QString TablaRutasAlmacen::*ruta, int registro, int linea) {
    // Code, quantity and price are blanked and the rest of the line stays, such as the centre C1
    // in the exit's second line or the 19% in the order's line.
    return std::vector<std::pair<Lugar, std::string>>{{{ruta, RegDocumento::Largo, registro, Renglon(linea, 0, 9)}, ""},
                                                      {{ruta, RegDocumento::Largo, registro, Renglon(linea, 10, 10)}, ""},
                                                      {{ruta, RegDocumento::Largo, registro, Renglon(linea, 20, 12)}, ""}};
  };
  std::vector<std::pair<Lugar, std::string>> cambios;
  // For the entry, the kept line gives 2 x 100 = 200, less 10% = 20, plus 19% of the remaining 180
  // = 34.2, in total 214.2. The exit and the transfer keep 2 x 100 = 200 without discount or tax,
  // and the order has no line left, so its four totals are 0.
  for (auto parte : {vaciada(&TablaRutasAlmacen::RutaSolicitudes, 1, 2),
                     totales(&TablaRutasAlmacen::RutaSolicitudes, 1, "30", "0", "0", "30"),
                     vaciada(&TablaRutasAlmacen::RutaOrdenes, 2, 1),
                     totales(&TablaRutasAlmacen::RutaOrdenes, 2, "0", "0", "0", "0"),
                     vaciada(&TablaRutasAlmacen::RutaEntradas, 1, 1),
                     totales(&TablaRutasAlmacen::RutaEntradas, 1, "200", "20", "34.2", "214.2"),
                     vaciada(&TablaRutasAlmacen::RutaSalidas, 2, 2),
                     totales(&TablaRutasAlmacen::RutaSalidas, 2, "200", "", "", "200"),
                     vaciada(&TablaRutasAlmacen::RutaTraslados, 1, 2),
                     totales(&TablaRutasAlmacen::RutaTraslados, 1, "200", "", "", "200")})
    cambios.insert(cambios.end(), parte.begin(), parte.end());
  const Foto despues = Con(antes, cambios);
  // The helper repeats the command with a failure at the first write, then at the second and so
  // on, until a run goes through; tope caps the attempts. The store is restored at the start of
  // each run, and the last one leaves the deletion done for the comparison below.
  FallarCadaEscritura({.foto = [this] { return Tomar(); }, .tope = 10}, [&] {
    ReponerFoto(Datos(), antes);
    frmCodigos d;
    GuionUsuario::Responder(RespSi, kPregunta);
    return Ejecutar(d, ClaseCodigo::Insumo, QStringLiteral("X"), QString(), true);
  });
  EXPECT_EQ(Diferencias(Tomar(), despues), "");
}

// A failure at any write leaves every file as it was and says which file failed.
TEST_F(ReemplazoCodigos, FalloEnCadaEscrituraDejaTodoComoEstaba) {
  const Foto antes = Tomar();
  // The result is the number of the first run that went through: with four files to write, runs 1
  // to 4 fail and run 5 succeeds.
  const int paso = FallarCadaEscritura(
      {.foto = [this] { return Tomar(); }, .tope = 10},
      [&] {
        ReponerFoto(Datos(), antes);
        Almacen().AlmacenModificado = 0;
        frmCodigos d;
        GuionUsuario::Responder(RespSi, kPregunta);
        // C1 stands in three kinds of document file, so a failure can fall between two files of
        // the same command.
        return Ejecutar(d, ClaseCodigo::Centro, QStringLiteral("C1"), QStringLiteral("C2"), false);
      },
      [](int) {
        EXPECT_TRUE(GuionUsuario::UltimoTexto().startsWith(QStringLiteral("No fue posible grabar el archivo:")));
        EXPECT_EQ(Almacen().AlmacenModificado, 0);
      });
  // The journal, the exits, the labour payments and the contracts.
  EXPECT_EQ(paso, 5);
}

}  // namespace
}  // namespace velmara::prueba
