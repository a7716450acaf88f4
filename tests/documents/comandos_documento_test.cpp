// Commands on whole documents, on a store in a temporary folder: deleting, cutting and
// pasting (posted and taken back in one transaction), annulling, purging, sending a
// requisition to a second store, a transfer's income there and the entry equivalent to
// an exit. Answers are scripted; every write path is failed write by write.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <csignal>
#include <memory>

#include "contracts/reconstruccion_almacen.h"
#include "documents/envio_documento.h"
#include "documents/purga_documento.h"
#include "documents/sesion_documento.h"
#include "documents/ventanas/dialogo_purga.h"
#include "editor/comandos_registro.h"
#include "editor/dialogo_rango.h"
#include "kernel/bitacora.h"
#include "kernel/estado_ventanas.h"
#include "kernel/ventanas_datos.h"
#include "kernel/fechas.h"
#include "documents/celdas_documento.h"
#include "platform/cp1252.h"
#include "kernel/indices_almacen.h"
#include "kernel/numeros.h"
#include "kernel/permisos.h"
#include "kernel/prefijos.h"
#include "kernel/transaccion.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/documents/sesion_prueba.h"
#include "tests/documents/fotos.h"

#include <QCheckBox>
#include <QRadioButton>

namespace velmara::prueba {
namespace {

Linea R(const std::string& codigo, const std::string& cantidad) { return {codigo, cantidad, "", "", ""}; }

std::string Marcado(std::string r, char marca = 'M', int posicion = RegDocumento::PosMarca) {
  FijarByte(r, posicion, marca);
  return r;
}

class ComandosDocumentoPrueba : public SesionPrueba {
 protected:
  void SetUp() override {
    SesionPrueba::SetUp();
    ReiniciarRegistroCopiado();
    OpcionesPurga() = PurgaVacios;
    const TablaRutasAlmacen& r = RutasAlmacen();
    std::string a1 = NuevoInsumo("A1", "MAT", "8", "80");
    FijarCampo(a1, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::PrecioBruto), "10");
    Agregar(r.RutaInsumos, RegInsumo::Largo, a1);
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A2", "MAT", "4", "40"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
    Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
    Agregar(r.RutaEmpleados, RegEmpleado::Largo, NuevoEmpleado("E1"));
    Agregar(r.RutaSolicitudes, RegDocumento::Largo,
            NuevoDocumento("SOL000001", "20240101", {{"A1", "10", "", "", ""}, {"A2", "5", "", "", ""}}, "", "E1"));
    Agregar(r.RutaSolicitudes, RegDocumento::Largo, NuevoDocumento("SOL000002", "20240102", {{"A1", "3", "", "", ""}}));
    Agregar(r.RutaSolicitudes, RegDocumento::Largo, NuevoDocumento("SOL000003", "20240103", {{"A2", "7", "", "", ""}}));
    Agregar(r.RutaSalidas, RegDocumento::Largo,
            NuevoDocumento("SDA000001", "20240104", {{"A1", "2", "", "C1", ""}}));
    Reconstruir();
    GuionUsuario::Limpiar();
  }
  void TearDown() override {
    sesion_.reset();
    ReiniciarRegistroCopiado();
    OpcionesPurga() = PurgaVacios;
    SesionPrueba::TearDown();
  }

  std::vector<std::string> Codigos(int tipo) {
    std::vector<std::string> c;
    for (int64_t n = 1; n <= ContarRegistros(RutaDocumentosTipo(tipo), RegDocumento::Largo); ++n)
      c.push_back(Campo(Documento(tipo, n), TipoRegistro::Documento, 1));
    return c;
  }
  // The balances the insumos hold.
  std::vector<std::string> Saldos() {
    std::vector<std::string> s;
    for (int64_t n = 1; n <= 2; ++n)
      for (int k : {RegInsumo::Solicitudes, RegInsumo::Salidas, RegInsumo::Saldo})
        s.push_back(TextoDecimalCorto(ValorNumerico(Insumo(n, k))));
    return s;
  }
  // The balances after a full rebuild of what the files hold now.
  std::vector<std::string> SaldosReconstruidos() {
    sesion_.reset();
    Reconstruir();
    return Saldos();
  }
  Foto Tomar(const QString& carpeta) const {
    Foto f = TomarFoto(carpeta);
    f.erase(QStringLiteral("OBRA.LOG"));
    return f;
  }
  // A failure at each write of the command in turn leaves every file as it was, until
  // the command goes through; `comando` runs it once and tells whether it did.
  void FallarCadaEscritura(const std::function<bool()>& comando, const std::function<void()>& preparar = {},
                           const QStringList& carpetas = {}) {
    prueba::FallarCadaEscritura({.carpetas = QStringList{Datos()} + carpetas, .tope = 59}, [&] {
      if (preparar) preparar();
      return comando();
    });
  }

};

// The range dialog answered with its option.
void ElegirRango(int opcion) {
  FijarGuionDialogos([opcion](QDialog& d) {
    auto* r = dynamic_cast<frmRango*>(&d);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->windowTitle(), QStringLiteral("Eliminación de registros"));
    r->Opcion(opcion)->setChecked(true);
    r->ClickAceptar();
  });
}

// Deleting the marked documents from the table keeps the others in order, takes back
// each deleted one and logs it, in one transaction (a failure at any write leaves every
// file as it was); the balances are those a rebuild of the rest gives.
TEST_F(ComandosDocumentoPrueba, EliminarMarcadosReversaEnUnaTransaccion) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  QFile::remove(r.RutaSolicitudes);
  Agregar(r.RutaSolicitudes, RegDocumento::Largo,
          Marcado(NuevoDocumento("SOL000001", "20240101", {{"A1", "10", "", "", ""}, {"A2", "5", "", "", ""}})));
  Agregar(r.RutaSolicitudes, RegDocumento::Largo, NuevoDocumento("SOL000002", "20240102", {{"A1", "3", "", "", ""}}));
  Agregar(r.RutaSolicitudes, RegDocumento::Largo, Marcado(NuevoDocumento("SOL000003", "20240103", {{"A2", "7", "", "", ""}})));
  Reconstruir();
  SesionDocumento& s = Abrir(DocSolicitudes, Vista::Tabla, 2);
  ElegirRango(1);
  FallarCadaEscritura([&] {
    GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de eliminar los Documentos marcados?"));
    s.EliminarDocumentos();
    return E().NumRegistros == 1;
  });
  EXPECT_EQ(Codigos(DocSolicitudes), std::vector<std::string>{"SOL000002"});
  const std::string log = LeerBytes(RutaBitacoraAlmacen());
  EXPECT_NE(log.find("[ELIMINAR]"), std::string::npos);
  EXPECT_NE(log.find("SOL000003"), std::string::npos);
  EXPECT_EQ(Almacen().AlmacenModificado, -1);
  const auto saldos = Saldos();
  EXPECT_EQ(saldos[0], "3");
  EXPECT_EQ(saldos, SaldosReconstruidos());
}

// The questions of each view: a Cancel anywhere changes nothing; a document in use by
// another window asks again; deleting the last document leaves the creation view.
TEST_F(ComandosDocumentoPrueba, PreguntasDeEliminarYUltimoDocumento) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  QFile::remove(r.RutaSolicitudes);
  Agregar(r.RutaSolicitudes, RegDocumento::Largo,
          Marcado(NuevoDocumento("SOL000001", "20240101", {{"A1", "10", "", "", ""}}), 'M', RegDocumento::PosEnUso));
  Reconstruir();
  SesionDocumento& s = Abrir(DocSolicitudes, Vista::Ficha, 1);
  const Foto antes = Tomar(Datos());
  GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de eliminar el Documento?"));
  GuionUsuario::Responder(RespCancelar, QStringLiteral("ADVERTENCIA: El Documento es utilizado\npor otra Ventana."));
  s.EliminarDocumentos();
  EXPECT_EQ(Diferencias(Tomar(Datos()), antes), "");
  EXPECT_EQ(E().ModoEditor, Vista::Ficha);

  Abrir(DocSolicitudes, Vista::Tabla, 1);
  ElegirRango(2);
  GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de eliminar el Documento indicado?"));
  GuionUsuario::Responder(RespAceptar, QStringLiteral("ADVERTENCIA: El Documento indicado es utilizado"));
  sesion_->EliminarDocumentos();
  EXPECT_EQ(ContarRegistros(r.RutaSolicitudes, RegDocumento::Largo), 0);
  EXPECT_EQ(E().ModoEditor, Vista::Creacion);
  EXPECT_DOUBLE_EQ(ValorNumerico(Insumo(1, RegInsumo::Solicitudes)), 0);
}

// Cutting a document and pasting it at another place keeps its code, takes it back once
// and posts it once; a failure at any write of the paste leaves every file as it was. The
// requisition cut is its window's: the exits' window has nothing to paste.
TEST_F(ComandosDocumentoPrueba, CortarYPegarMueveElDocumento) {
  const auto saldos = Saldos();
  SesionDocumento& s = Abrir(DocSolicitudes, Vista::Tabla, 1);
  ASSERT_TRUE(s.CortarDocumento());
  EXPECT_EQ(Codigos(DocSolicitudes), (std::vector<std::string>{"SOL000002", "SOL000003"}));
  EXPECT_DOUBLE_EQ(ValorNumerico(Insumo(1, RegInsumo::Solicitudes)), 3);
  E().RegistroActual = 2;
  FallarCadaEscritura([&] { return s.InsertarDocumentoCopiado(); });
  EXPECT_EQ(Codigos(DocSolicitudes), (std::vector<std::string>{"SOL000002", "SOL000003", "SOL000001"}));
  EXPECT_EQ(Saldos(), saldos);
  EXPECT_EQ(SaldosReconstruidos(), saldos);

  SesionDocumento& x = Abrir(DocSalidas, Vista::Tabla, 1);
  const Foto antes = Tomar(Datos());
  GuionUsuario::Limpiar();
  EXPECT_FALSE(x.InsertarDocumentoCopiado());
  EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_EQ(Diferencias(Tomar(Datos()), antes), "");
}

// Cutting a goods entry or an exit and pasting it back where it was restores every
// posted field exactly, half-peso line values included: insumos, centres, supplier,
// imputation detail, the document file. Only the exit's costing cursor moves on (it
// never goes back; the rebuild puts it in step).
TEST_F(ComandosDocumentoPrueba, CortarYPegarDevuelveCadaSaldo) {
  Config().DecimalesDinero = 0;
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A3", "MAT", "100", "250"));  // every unit at 2.5
  Agregar(r.RutaEntradas, RegDocumento::Largo,
          NuevoDocumento("EDA000001", "20240105", {{"A1", "1", "2938706.5", "", ""}, {"A2", "3", "0.5", "", ""}}, "", "P1"));
  Agregar(r.RutaSalidas, RegDocumento::Largo, NuevoDocumento("SDA000002", "20240106", {{"A3", "1", "", "C1", ""}}));
  Reconstruir();
  // The costing cursor of every insumo left out (positions 328 to 349).
  auto SinCursor = [](Foto f) {
    std::string& isu = f[QStringLiteral("OBRA.ISU")];
    for (size_t i = 0; i + RegInsumo::Largo <= isu.size(); i += RegInsumo::Largo) isu.replace(i + 327, 22, 22, ' ');
    return f;
  };
  const struct {
    int tipo;
    int64_t registro;
  } casos[] = {{DocEntradas, 1}, {DocSalidas, 2}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    SesionDocumento& s = Abrir(c.tipo, Vista::Ficha, int(c.registro));
    const Foto antes = SinCursor(Tomar(Datos()));
    ASSERT_TRUE(s.CortarDocumento());
    EXPECT_NE(Diferencias(SinCursor(Tomar(Datos())), antes), "");
    ASSERT_TRUE(s.InsertarDocumentoCopiado());
    EXPECT_EQ(Diferencias(SinCursor(Tomar(Datos())), antes), "");
  }
}

// Annulling an approved requisition for an operator who may not change approved ones:
// the save takes it back, the right is back afterwards, and re-activating posts it again.
TEST_F(ComandosDocumentoPrueba, AnularYActivarConElDerechoPrestado) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  std::string aprobado = Documento(DocSolicitudes, 1);
  FijarByte(aprobado, InicioCamposDocumento(RegDocumento::Aprobado), 'X');
  FijarCampoDocumento(aprobado, RegDocumento::Referencia, "R1");
  ASSERT_TRUE(GrabarRegistro(r.RutaSolicitudes, RegDocumento::Largo, 1, aprobado));
  Permisos().NivelAcceso = -1;
  for (int d : {DerechoModificar, DerechoModificarPrecios, DerechoModificarFecha, DerechoVerPrecios})
    Permisos().MatrizPermisos[AreaSolicitudes][size_t(d)] = -1;
  const auto saldos = Saldos();
  SesionDocumento& s = Abrir(DocSolicitudes, Vista::Ficha, 1);
  ASSERT_TRUE(s.AnularDocumento()) << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Recuerde reconstruir el almacén")));
  EXPECT_EQ(Campo(Documento(DocSolicitudes, 1), TipoRegistro::Documento, RegDocumento::Anulado), "X");
  EXPECT_DOUBLE_EQ(ValorNumerico(Insumo(1, RegInsumo::Solicitudes)), 3);
  EXPECT_EQ(Permisos().MatrizPermisos[AreaSolicitudes][size_t(DerechoModificarAprobados)], 0);
  // "Anular/Activar Documento" of "Comandos Varios" activates it again.
  s.EjecutarVariosDocumento(14);
  EXPECT_EQ(Campo(Documento(DocSolicitudes, 1), TipoRegistro::Documento, RegDocumento::Anulado), "");
  EXPECT_EQ(Saldos(), saldos);
  // A save that fails gives the right back too.
  ReiniciarControlTransaccion();
  ControlPruebasTransaccion().FallarEnEscritura = 1;
  EXPECT_FALSE(s.AnularDocumento());
  EXPECT_EQ(Permisos().MatrizPermisos[AreaSolicitudes][size_t(DerechoModificarAprobados)], 0);
}

// An exit saved again or re-activated is costed from the insumo's costing cursor, which
// taking the stored version back has moved past the units it gives back: 100 units at
// 8,330 with an exit of 80 changed to 70 leave 30 units valued 333,200 and the line at
// cost 0, an annulled exit of 70 re-activated leaves them at 499,800, until the rebuild
// values them at 249,900. Both saves ask for that rebuild.
TEST_F(ComandosDocumentoPrueba, SalidaRegrabadaSigueElCursorHastaReconstruir) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A9", "MAT", "", ""));
  Agregar(r.RutaEntradas, RegDocumento::Largo, NuevoDocumento("EDA000001", "20240101", {{"A9", "100", "8330", "", ""}}, "", "P1"));
  std::string salida = NuevoDocumento("SDA000002", "20240105", {{"A9", "80", "", "C1", ""}}, "", "E1");
  FijarCampoDocumento(salida, RegDocumento::Referencia, "R2");
  Agregar(r.RutaSalidas, RegDocumento::Largo, salida);
  Reconstruir();
  EXPECT_EQ(Insumo(3, RegInsumo::ValorSaldo), "166600");
  SesionDocumento& s = Abrir(DocSalidas, Vista::Ficha, 2);
  E().GuardarCelda("70", 1, ColumnaRenglon(1, 2));
  ASSERT_TRUE(s.GrabarDocumento(true)) << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_EQ(Insumo(3, RegInsumo::Saldo), "30");
  EXPECT_EQ(Insumo(3, RegInsumo::ValorSaldo), "333200");
  EXPECT_EQ(LeerRenglonDocumento(Documento(DocSalidas, 2), 1).ValorUnitario, "0");
  EXPECT_EQ(Almacen().AlmacenModificado, -1);
  sesion_.reset();
  Reconstruir();
  EXPECT_EQ(Insumo(3, RegInsumo::ValorSaldo), "249900");
  EXPECT_EQ(LeerRenglonDocumento(Documento(DocSalidas, 2), 1).ValorUnitario, "8330");

  SesionDocumento& a = Abrir(DocSalidas, Vista::Ficha, 2);
  ASSERT_TRUE(a.AnularDocumento());
  ASSERT_TRUE(a.AnularDocumento());
  EXPECT_EQ(Insumo(3, RegInsumo::Saldo), "30");
  EXPECT_EQ(Insumo(3, RegInsumo::ValorSaldo), "499800");
  EXPECT_EQ(LeerRenglonDocumento(Documento(DocSalidas, 2), 1).ValorUnitario, "0");
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Recuerde reconstruir el almacén")));
  EXPECT_EQ(Almacen().AlmacenModificado, -1);
  sesion_.reset();
  Reconstruir();
  EXPECT_EQ(Insumo(3, RegInsumo::ValorSaldo), "249900");
}

// Purging one record: what each option removes, the gaps closed in order.
TEST_F(ComandosDocumentoPrueba, PurgaDeUnDocumento) {
  IndiceCodigos insumos;
  IndiceGrabarCodigo(&insumos, 1, "A1");
  IndiceGrabarCodigo(&insumos, 2, "A2");
  auto Lineas = [](const std::string& reg) {
    std::string s;
    for (int i = 1; i <= RegDocumento::Renglones; ++i) s += LeerRenglonDocumento(reg, i).Insumo + ",";
    return s;
  };
  // Lines 1, 3 and 5 filled with gaps at 2 and 4: they stand in 1 to 3, the coverage
  // moving with its line.
  std::string reg = NuevoDocumento("SOL000009", "20240101", {R("A1", "1"), R("", ""), R("A2", "2"), R("", ""), R("A1", "3")});
  FijarCampo(reg, RegDocumento::CampoCubierta(5), "3");
  EXPECT_TRUE(PurgarRegistroDocumento(reg, PurgaVacios, insumos));
  EXPECT_EQ(Lineas(reg).substr(0, 12), "A1,A2,A1,,,,");
  EXPECT_EQ(LeerRenglonDocumento(reg, 3).Cantidad, "3");
  EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(reg, RegDocumento::CampoCubierta(3)))), "3");
  EXPECT_EQ(LeerRenglonDocumento(reg, 5).Insumo, "");
  EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(reg, RegDocumento::CampoCubierta(5)))), "");

  struct Caso {
    std::string codigo, cantidad;
    int opciones;
    bool queda;
  } casos[] = {
      {"A1", "0", PurgaInexistentes, true},  {"A1", "0", PurgaSinCantidad, false},
      {"XX", "2", PurgaSinCantidad, true},   {"XX", "2", PurgaInexistentes, false},
      {"XX", "0", PurgaInexistentes, true},  {"XX", "0", PurgaSinCantidad, false},
      {"a1", "2", PurgaInexistentes, true},  // found as posting finds it
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo + " " + c.cantidad + " " + std::to_string(c.opciones));
    std::string r = NuevoDocumento("SOL000009", "20240101", {R(c.codigo, c.cantidad)});
    PurgarRegistroDocumento(r, c.opciones, insumos);
    EXPECT_EQ(LeerRenglonDocumento(r, 1).Insumo.empty(), !c.queda);
  }
  // Without a gap, or without any code, nothing moves.
  std::string lleno = NuevoDocumento("SOL000009", "20240101", {R("A1", "1")});
  for (int i = 2; i <= RegDocumento::Renglones; ++i) FijarRenglonDocumento(lleno, i, {"A2", "1", "", "", ""});
  EXPECT_FALSE(PurgarRegistroDocumento(lleno, PurgaVacios, insumos));
  std::string vacio = NuevoDocumento("SOL000009", "20240101", {});
  EXPECT_FALSE(PurgarRegistroDocumento(vacio, PurgaVacios, insumos));
}

// The purge command from the table: the dialog opens with the options last accepted, the
// marked documents are purged in one transaction, the others left as they were.
TEST_F(ComandosDocumentoPrueba, PurgarMarcadosDesdeLaTabla) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  QFile::remove(r.RutaSolicitudes);
  Agregar(r.RutaSolicitudes, RegDocumento::Largo,
          Marcado(NuevoDocumento("SOL000001", "20240101", {R("A1", "1"), R("", ""), R("A2", "2"), R("", ""), R("A1", "0")})));
  Agregar(r.RutaSolicitudes, RegDocumento::Largo, NuevoDocumento("SOL000002", "20240101", {R("A1", "1"), R("", ""), R("A2", "2")}));
  Reconstruir();
  SesionDocumento& s = Abrir(DocSolicitudes, Vista::Tabla, 1);
  const std::string otro = Documento(DocSolicitudes, 2);
  std::vector<int> mostradas;
  auto dialogo = [&](bool ficha, int opciones) {
    EXPECT_FALSE(ficha);
    mostradas.push_back(opciones);
    frmPurgaD d(ficha, opciones);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Purgar Documentos"));
    EXPECT_TRUE(d.Opcion(0)->isChecked());
    d.Casilla(PurgaSinCantidad)->setChecked(true);
    d.ClickAceptar();
    return d.Respuesta();
  };
  GuionUsuario::Responder(RespCancelar, QStringLiteral("Está seguro de Purgar los Documentos marcados?"));
  const Foto antes = Tomar(Datos());
  s.PurgarDocumentos(dialogo);
  EXPECT_EQ(Diferencias(Tomar(Datos()), antes), "");
  FallarCadaEscritura(
      [&] {
        GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de Purgar los Documentos marcados?"));
        s.PurgarDocumentos(dialogo);
        return LeerRenglonDocumento(Documento(DocSolicitudes, 1), 2).Insumo == "A2";
      });
  EXPECT_EQ(mostradas.front(), PurgaVacios);
  EXPECT_EQ(mostradas.back(), PurgaVacios | PurgaSinCantidad);
  EXPECT_EQ(LeerRenglonDocumento(Documento(DocSolicitudes, 1), 3).Insumo, "");
  EXPECT_EQ(Documento(DocSolicitudes, 2), otro);
  EXPECT_TRUE(AvanceRegistrado().Captions.contains(QStringLiteral(" Purgar Documento(s)")));
}

// A second store beside the first, as the destination of sendings and transfers.
class OtroAlmacenPrueba : public ComandosDocumentoPrueba {
 protected:
  void SetUp() override {
    ComandosDocumentoPrueba::SetUp();
    otra_ = Datos() + QStringLiteral("destino/");
    ASSERT_TRUE(QDir().mkpath(otra_));
    destino_ = otra_ + QStringLiteral("DESTINO");
    EscribirBytes(destino_ + QStringLiteral(".CAO"), "VELMARA 1.83\r\n");
    for (const char* ext : {".SOL", ".ING", ".EMP"}) EscribirBytes(destino_ + QLatin1String(ext), "");
    // The destination knows A2 already, with its own balance.
    EscribirBytes(destino_ + QStringLiteral(".ISU"), NuevoInsumo("A2", "MAT", "99", "990"));
  }
  std::string Otro(const char* ext, int largo, int64_t n) { return Registro(destino_ + QLatin1String(ext), largo, n); }
  int64_t CuentaOtro(const char* ext, int largo) { return ContarRegistros(destino_ + QLatin1String(ext), largo); }

  // A cell typed and left, as the user does it.
  void Teclear(int columna, const std::string& texto) {
    E().ColumnaActual = columna;
    E().GuardarCelda(texto, E().RegistroActual, columna);
    sesion_->ValidarCampo(columna, false, true);
  }
  // A new transfer of E1 to the store given, typed in the creation view.
  SesionDocumento& TrasladoNuevo(const QString& destino, const std::vector<Linea>& lineas) {
    SesionDocumento& t = Abrir(DocTraslados, Vista::Creacion);
    Teclear(RegDocumento::ProveedorEmpleado, "E1");
    Teclear(RegDocumento::Frente, ACp1252(destino));
    for (size_t i = 0; i < lineas.size(); ++i) {
      E().GuardarCelda(lineas[i].cantidad, 1, ColumnaRenglon(int(i) + 1, 2));
      Teclear(ColumnaRenglon(int(i) + 1, 1), lineas[i].codigo);
    }
    return t;
  }
  // The income the destination holds for the transfer (its Referencia), or empty.
  std::string IngresoDe(const QString& destino, const std::string& traslado) {
    const QString ruta = destino + QStringLiteral(".ING");
    for (int64_t n = 1; n <= ContarRegistros(ruta, RegDocumento::Largo); ++n) {
      const std::string r = Registro(ruta, RegDocumento::Largo, n);
      if (Campo(r, TipoRegistro::Documento, RegDocumento::Referencia) == traslado) return r;
    }
    return {};
  }

  QString otra_, destino_;
};

// Sending a requisition: the copy ("R", this store and code) and the masters the other
// store lacks (the insumo with its identity only) go there, the requisition is marked
// "E"; a failure at any write leaves both stores as they were; a second send is refused.
TEST_F(OtroAlmacenPrueba, EnviarSolicitudUnaVez) {
  SesionDocumento& s = Abrir(DocSolicitudes, Vista::Ficha, 1);
  FallarCadaEscritura([&] {
    s.EnviarDocumento();
    return CuentaOtro(".SOL", RegDocumento::Largo) == 1 && LeerByte(Documento(DocSolicitudes, 1), RegDocumento::PosEstadoEnvio) == 'E';
  }, [&] { GuionUsuario::ResponderTexto(destino_ + QStringLiteral(".CAO")); }, {otra_});
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("El documento se grabó exitosamente en el Almacen destino")));
  const std::string copia = Otro(".SOL", RegDocumento::Largo, 1);
  EXPECT_EQ(Campo(copia, TipoRegistro::Documento, 1), "000000001");
  EXPECT_EQ(LeerByte(copia, RegDocumento::PosEstadoEnvio), 'R');
  EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(copia, RegDocumento::CampoCodigoEnvio))), "SOL000001");
  EXPECT_EQ(DeCp1252(RecortarEspacios(LeerCampo(copia, RegDocumento::CampoAlmacenEnvio))), base_);
  const std::string enviado = Documento(DocSolicitudes, 1);
  EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(enviado, RegDocumento::CampoCodigoEnvio))), "000000001");
  EXPECT_EQ(CuentaOtro(".EMP", RegEmpleado::Largo), 1);
  ASSERT_EQ(CuentaOtro(".ISU", RegInsumo::Largo), 2);
  const std::string a1 = Otro(".ISU", RegInsumo::Largo, 2);
  EXPECT_EQ(Campo(a1, TipoRegistro::Insumo, RegInsumo::Codigo), "A1");
  EXPECT_EQ(Campo(a1, TipoRegistro::Insumo, RegInsumo::Saldo), "");
  EXPECT_EQ(Campo(a1, TipoRegistro::Insumo, RegInsumo::PrecioBruto), "");
  EXPECT_EQ(Campo(Otro(".ISU", RegInsumo::Largo, 1), TipoRegistro::Insumo, RegInsumo::Saldo), "99");

  const Foto aqui = Tomar(Datos()), alla = TomarFoto(otra_);
  GuionUsuario::Limpiar();
  GuionUsuario::ResponderTexto(destino_ + QStringLiteral(".CAO"));
  s.EnviarDocumento();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("El presente Documento ya ha sido enviado anteriormente.")));
  EXPECT_EQ(Diferencias(Tomar(Datos()), aqui), "");
  EXPECT_EQ(Diferencias(TomarFoto(otra_), alla), "");
}

// A destination that is locked, missing a file, of another version or this very store is
// refused before anything is written, and nothing is created there.
TEST_F(OtroAlmacenPrueba, DestinoNoValidoNoSeToca) {
  SesionDocumento& s = Abrir(DocSolicitudes, Vista::Ficha, 1);
  struct Caso {
    const char* nombre;
    std::function<void()> preparar;
    const char* aviso;
  } casos[] = {
      {"bloqueo de solicitudes", [&] { EscribirBytes(destino_ + ".010", ""); }, "Solicitudes por lo cual no es posible"},
      {"bloqueo completo", [&] { EscribirBytes(destino_ + ".000", ""); }, "Solicitudes por lo cual no es posible"},
      {"sin solicitudes", [&] { QFile::remove(destino_ + ".SOL"); }, "No se encontró el archivo"},
      {"otra versión", [&] { EscribirBytes(destino_ + ".CAO", "VELMARA 1.50\r\n"); }, "otra versión"},
  };
  const Foto alla = TomarFoto(otra_);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ReponerFoto(otra_, alla);
    c.preparar();
    const Foto aqui = Tomar(Datos()), antes = TomarFoto(otra_);
    GuionUsuario::Limpiar();
    GuionUsuario::ResponderTexto(destino_ + QStringLiteral(".CAO"));
    s.EnviarDocumento();
    EXPECT_TRUE(GuionUsuario::SeMostro(QString::fromUtf8(c.aviso))) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_EQ(Diferencias(Tomar(Datos()), aqui), "");
    EXPECT_EQ(Diferencias(TomarFoto(otra_), antes), "");
  }
  // This very store is no destination.
  const Foto aqui = Tomar(Datos());
  GuionUsuario::Limpiar();
  GuionUsuario::ResponderTexto(base_ + QStringLiteral(".CAO"));
  s.EnviarDocumento();
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Almacén en uso")));
  EXPECT_EQ(Diferencias(Tomar(Datos()), aqui), "");
}

// A transfer to a store that never had an incomes file: the transfer and its income are
// written together, the incomes file made with it. The income is the transfer as posted
// (its unit costs), under the destination's next code, naming this store and the
// transfer; the insumo the destination lacks goes there with its identity only.
TEST_F(OtroAlmacenPrueba, TrasladoADestinoSinIngresos) {
  ASSERT_TRUE(QFile::remove(destino_ + QStringLiteral(".ING")));
  SesionDocumento& t = TrasladoNuevo(destino_, {R("A1", "2")});
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
  ASSERT_TRUE(t.GrabarDocumento(true)) << GuionUsuario::UltimoTexto().toStdString();
  ASSERT_EQ(ContarRegistros(RutasAlmacen().RutaTraslados, RegDocumento::Largo), 1);
  const std::string traslado = Documento(DocTraslados, 1);
  EXPECT_EQ(LeerRenglonDocumento(traslado, 1).ValorUnitario, "10");
  EXPECT_DOUBLE_EQ(ValorNumerico(Insumo(1, RegInsumo::Salidas)), 4);
  ASSERT_EQ(CuentaOtro(".ING", RegDocumento::Largo), 1);
  const std::string ingreso = Otro(".ING", RegDocumento::Largo, 1);
  EXPECT_EQ(Campo(ingreso, TipoRegistro::Documento, 1), "000000001");
  EXPECT_EQ(Campo(ingreso, TipoRegistro::Documento, RegDocumento::Referencia), "TRA000001");
  EXPECT_EQ(DeCp1252(RecortarEspacios(LeerCampo(ingreso, RegDocumento::CampoAlmacenTraslado))), base_);
  EXPECT_EQ(LeerRenglonDocumento(ingreso, 1).Cantidad, "2");
  EXPECT_EQ(LeerRenglonDocumento(ingreso, 1).ValorUnitario, "10");
  ASSERT_EQ(CuentaOtro(".ISU", RegInsumo::Largo), 2);
  EXPECT_EQ(Campo(Otro(".ISU", RegInsumo::Largo, 2), TipoRegistro::Insumo, RegInsumo::Codigo), "A1");
  EXPECT_EQ(Campo(Otro(".ISU", RegInsumo::Largo, 2), TipoRegistro::Insumo, RegInsumo::Saldo), "");
  EXPECT_EQ(CuentaOtro(".EMP", RegEmpleado::Largo), 1);
}

// A destination that cannot take the income refuses the save before anything is
// written in either store: locked, without the insumo file the income needs, of another
// version, or no store at all.
TEST_F(OtroAlmacenPrueba, DestinoQueNoRecibeNoSeEscribe) {
  struct Caso {
    const char* nombre;
    std::function<void()> preparar;
    const char* aviso;
  } casos[] = {
      {"insumos abiertos", [&] { EscribirBytes(destino_ + ".001", ""); }, "Insumos o el de Ingresos"},
      {"ingresos abiertos", [&] { EscribirBytes(destino_ + ".012", ""); }, "Insumos o el de Ingresos"},
      {"bloqueo completo", [&] { EscribirBytes(destino_ + ".000", ""); }, "Insumos o el de Ingresos"},
      {"sin insumos", [&] { QFile::remove(destino_ + ".ISU"); }, "No se encontró el archivo"},
      {"sin empleados", [&] { QFile::remove(destino_ + ".EMP"); }, "No se encontró el archivo"},
      {"otra versión", [&] { EscribirBytes(destino_ + ".CAO", "VELMARA 1.50\r\n"); }, "otra versión"},
      {"no es un almacén", [&] { QFile::remove(destino_ + ".CAO"); }, "no se encontró"},
  };
  const Foto alla = TomarFoto(otra_);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ReponerFoto(otra_, alla);
    c.preparar();
    SesionDocumento& t = TrasladoNuevo(destino_, {R("A1", "2")});
    const Foto aqui = Tomar(Datos()), antes = TomarFoto(otra_);
    GuionUsuario::Limpiar();
    EXPECT_FALSE(t.GrabarDocumento(true));
    EXPECT_TRUE(GuionUsuario::SeMostro(QString::fromUtf8(c.aviso))) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_EQ(Diferencias(Tomar(Datos()), aqui), "");
    EXPECT_EQ(Diferencias(TomarFoto(otra_), antes), "");
  }
}

// Saving a transfer, saving it again changed, and deleting it: a failure at any write of
// this store or of the destination leaves both stores as they were. The second save
// rewrites the income in place; the deletion annuls it.
TEST_F(OtroAlmacenPrueba, TrasladoEIngresoJuntosEnCadaEscritura) {
  ASSERT_TRUE(QFile::remove(destino_ + QStringLiteral(".ING")));
  SesionDocumento& t = TrasladoNuevo(destino_, {R("A1", "2"), R("A2", "1")});
  GuionUsuario::Estricto(false);  // the print question after each creation takes its "No"
  FallarCadaEscritura([&] { return t.GrabarDocumento(true); }, {}, {otra_});
  GuionUsuario::Estricto(true);
  ASSERT_EQ(CuentaOtro(".ING", RegDocumento::Largo), 1);
  EXPECT_EQ(LeerRenglonDocumento(Otro(".ING", RegDocumento::Largo, 1), 1).Cantidad, "2");

  SesionDocumento& f = Abrir(DocTraslados, Vista::Ficha, 1);
  E().GuardarCelda("3", 1, ColumnaRenglon(1, 2));
  FallarCadaEscritura([&] { return f.GrabarDocumento(true); }, {}, {otra_});
  ASSERT_EQ(CuentaOtro(".ING", RegDocumento::Largo), 1);
  EXPECT_EQ(LeerRenglonDocumento(Otro(".ING", RegDocumento::Largo, 1), 1).Cantidad, "3");
  EXPECT_EQ(Campo(Otro(".ING", RegDocumento::Largo, 1), TipoRegistro::Documento, 1), "000000001");

  FallarCadaEscritura(
      [&] {
        f.EliminarDocumentos();
        return ContarRegistros(RutasAlmacen().RutaTraslados, RegDocumento::Largo) == 0;
      },
      [&] { GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de eliminar el Documento?")); }, {otra_});
  ASSERT_EQ(CuentaOtro(".ING", RegDocumento::Largo), 1);
  EXPECT_EQ(Campo(Otro(".ING", RegDocumento::Largo, 1), TipoRegistro::Documento, RegDocumento::Anulado), "X");
  const auto saldos = Saldos();
  EXPECT_EQ(SaldosReconstruidos(), saldos);
}

// Cutting a transfer annuls its income, pasting it back makes it count again; moved to
// another destination, the income there is written and the former one annulled.
TEST_F(OtroAlmacenPrueba, IngresoSigueAlTrasladoCortadoPegadoYMovido) {
  SesionDocumento& t = TrasladoNuevo(destino_, {R("A1", "2"), R("A2", "1")});
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
  ASSERT_TRUE(t.GrabarDocumento(true)) << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_EQ(CuentaOtro(".ISU", RegInsumo::Largo), 2);  // A1 joins; A2 was there

  SesionDocumento& f = Abrir(DocTraslados, Vista::Ficha, 1);
  ASSERT_TRUE(f.CortarDocumento());
  EXPECT_EQ(Campo(IngresoDe(destino_, "TRA000001"), TipoRegistro::Documento, RegDocumento::Anulado), "X");
  ASSERT_TRUE(f.InsertarDocumentoCopiado());
  EXPECT_EQ(Campo(IngresoDe(destino_, "TRA000001"), TipoRegistro::Documento, RegDocumento::Anulado), "");
  EXPECT_EQ(CuentaOtro(".ING", RegDocumento::Largo), 1);

  const QString tercero = otra_ + QStringLiteral("TERCERO");
  EscribirBytes(tercero + QStringLiteral(".CAO"), "VELMARA 1.83\r\n");
  for (const char* ext : {".EMP", ".ISU"}) EscribirBytes(tercero + QLatin1String(ext), "");
  Abrir(DocTraslados, Vista::Ficha, 1);
  Teclear(RegDocumento::Frente, ACp1252(tercero));
  ASSERT_TRUE(sesion_->GrabarDocumento(true)) << GuionUsuario::UltimoTexto().toStdString();
  EXPECT_EQ(Campo(IngresoDe(destino_, "TRA000001"), TipoRegistro::Documento, RegDocumento::Anulado), "X");
  const std::string nuevo = IngresoDe(tercero, "TRA000001");
  ASSERT_FALSE(nuevo.empty());
  EXPECT_EQ(Campo(nuevo, TipoRegistro::Documento, RegDocumento::Anulado), "");
  EXPECT_EQ(ContarRegistros(tercero + QStringLiteral(".ING"), RegDocumento::Largo), 1);
}

// Each store as it stands, without what is not its content: the log (the window's entry
// lines are written outside the save), the windows' locks, and (`sinNotas`) what a
// change with another store keeps until that store is opened too.
Foto Contenido(Foto f, bool sinNotas = false) {
  for (auto it = f.begin(); it != f.end();) {
    const QString n = it->first;
    const QString ext = n.mid(n.lastIndexOf(u'.') + 1);
    const bool bloqueo = ext.size() == 3 && ext.at(0) == u'0' && ext.at(1).isDigit() && ext.at(2).isDigit();
    const bool nota = ext.startsWith(QStringLiteral("~tp")) || (ext.size() == 7 && ext.at(0) == u'T');
    if (ext == QStringLiteral("LOG") || bloqueo || (sinNotas && nota)) it = f.erase(it);
    else ++it;
  }
  return f;
}
Foto Contenido(const QString& carpeta, bool sinNotas = false) { return Contenido(TomarFoto(carpeta), sinNotas); }

// A transfer's save cut short at each of its writes in turn, as a crash cuts it (nothing
// put back, notes and journals left), then by a process really killed between the
// destination's writes and this store's: once either store is opened again, both hold
// the transfer and its income or neither does, and nothing of the save is left behind.
TEST_F(OtroAlmacenPrueba, TrasladoCortadoEntreLasEscrituras) {
  EscribirBytes(RutasAlmacen().RutaTraslados, "");  // as the window leaves it once opened
  const Foto antesA = TomarFoto(Datos()), antesB = TomarFoto(otra_);
  auto Reponer = [&](const Foto& a, const Foto& b) {
    ReponerFoto(Datos(), a);
    ReponerFoto(otra_, b);
  };
  auto Grabar = [&](int corte) {
    SesionDocumento& t = TrasladoNuevo(destino_, {R("A1", "2"), R("A2", "1")});
    GuionUsuario::Limpiar();
    GuionUsuario::Estricto(false);  // the print question takes its "No"; the failure is told
    ReiniciarControlTransaccion();
    ControlPruebasTransaccion().FallarEnEscritura = corte;
    ControlPruebasTransaccion().Cortar = true;
    const bool ok = t.GrabarDocumento(true);
    ReiniciarControlTransaccion();
    GuionUsuario::Estricto(true);
    sesion_.reset();
    return ok;
  };
  ASSERT_TRUE(Grabar(0));
  const Foto despuesA = Contenido(Datos()), despuesB = Contenido(otra_);
  ASSERT_FALSE(IngresoDe(destino_, "TRA000001").empty());
  // Both stores settled, from either side, to the same end.
  auto Comprobar = [&](const Foto& muertoA, const Foto& muertoB) {
    QString error;
    ASSERT_TRUE(DeshacerTransaccionesPendientes(base_, &error)) << error.toStdString();
    const bool hecho = Diferencias(Contenido(Datos()), despuesA).empty();
    EXPECT_EQ(Diferencias(Contenido(Datos()), hecho ? despuesA : Contenido(antesA)), "");
    EXPECT_EQ(Diferencias(Contenido(otra_), hecho ? despuesB : Contenido(antesB)), "");
    // The destination opened first settles by this store's decision; this store's own
    // note and mark go when it is opened in turn.
    Reponer(muertoA, muertoB);
    ASSERT_TRUE(DeshacerTransaccionesPendientes(destino_, &error)) << error.toStdString();
    EXPECT_EQ(Diferencias(Contenido(otra_), hecho ? despuesB : Contenido(antesB)), "");
    EXPECT_EQ(Diferencias(Contenido(Datos(), true), hecho ? despuesA : Contenido(antesA)), "");
    ASSERT_TRUE(DeshacerTransaccionesPendientes(base_, &error)) << error.toStdString();
    EXPECT_EQ(Diferencias(Contenido(Datos()), hecho ? despuesA : Contenido(antesA)), "");
  };
  int entre = 0, corte = 1;
  for (;; ++corte) {
    SCOPED_TRACE(corte);
    ASSERT_LT(corte, 60);
    Reponer(antesA, antesB);
    if (Grabar(corte)) break;
    const Foto muertoA = TomarFoto(Datos()), muertoB = TomarFoto(otra_);
    // The first cut after the destination holds the income whole: between the two stores.
    if (!entre && Diferencias(Contenido(muertoB, true), despuesB).empty()) entre = corte;
    Comprobar(muertoA, muertoB);
  }
  ASSERT_GT(entre, 2);  // past the two notes
  EXPECT_LT(entre, corte);

  SCOPED_TRACE("proceso terminado");
  Reponer(antesA, antesB);
  QProcess hijo;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("GTEST_OUTPUT"));
  env.remove(QStringLiteral("XML_OUTPUT_FILE"));
  env.insert(QStringLiteral("VELMARA_PRUEBA_ALMACEN"), base_);
  env.insert(QStringLiteral("VELMARA_PRUEBA_DESTINO"), destino_);
  env.insert(QStringLiteral("VELMARA_PRUEBA_CORTE"), QString::number(entre));
  hijo.setProcessEnvironment(env);
  hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  hijo.start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_also_run_disabled_tests"),
              QStringLiteral("--gtest_filter=OtroAlmacenPrueba.DISABLED_GrabarTrasladoHastaElCorte")});
  ASSERT_TRUE(hijo.waitForFinished(120000));
  ASSERT_EQ(hijo.exitStatus(), QProcess::CrashExit);
  const Foto muertoA = TomarFoto(Datos()), muertoB = TomarFoto(otra_);
  EXPECT_EQ(Diferencias(Contenido(muertoB, true), despuesB), "");
  Comprobar(muertoA, muertoB);
}

// Run only by the test above, in a process of its own: saves a new transfer of this
// store to the destination and dies at the given write of the save.
TEST_F(OtroAlmacenPrueba, DISABLED_GrabarTrasladoHastaElCorte) {
  const QString almacen = qEnvironmentVariable("VELMARA_PRUEBA_ALMACEN");
  const QString destino = qEnvironmentVariable("VELMARA_PRUEBA_DESTINO");
  ASSERT_FALSE(almacen.isEmpty());
  ASSERT_FALSE(destino.isEmpty());
  AsignarRutasAlmacen(almacen);
  Almacen().AlmacenActual = almacen;
  CargarIndicesAlmacen(false);
  SesionDocumento& t = TrasladoNuevo(destino, {R("A1", "2"), R("A2", "1")});
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
  ReiniciarControlTransaccion();
  ControlPruebasTransaccion().FallarEnEscritura = qEnvironmentVariableIntValue("VELMARA_PRUEBA_CORTE");
  ControlPruebasTransaccion().Cortar = true;
  ControlPruebasTransaccion().AlCortar = [] { ::raise(SIGKILL); };
  ASSERT_TRUE(t.GrabarDocumento(true)) << GuionUsuario::UltimoTexto().toStdString();
}

// The entry equivalent to an exit: the entries' next code, the supplier, today, the
// insumos' gross prices and the tax in force, no cost centre, no associated document and
// its own totals; a line whose insumo left the store keeps its value.
TEST_F(ComandosDocumentoPrueba, EntradaEquivalenteDeUnaSalida) {
  Config().IVAVigente = 16;
  Agregar(RutasAlmacen().RutaEntradas, RegDocumento::Largo, NuevoDocumento("EDA000004", "20240101", {{"A1", "1", "3", "", ""}}));
  CargarIndicesAlmacen(false);
  std::string salida = Documento(DocSalidas, 1);
  FijarCampoDocumento(salida, RegDocumento::DocAsociado, "SOL000001");
  FijarRenglonDocumento(salida, 2, {"ZZ", "1", "5", "C1", ""});
  const ResultadoOtroAlmacen r = GenerarEntradaEquivalente(salida, "P1");
  ASSERT_TRUE(r.Correcto) << r.Mensaje.toStdString();
  EXPECT_EQ(r.Codigo, "EDA000005");
  const std::string e = Documento(DocEntradas, 2);
  auto C = [&](int k) { return Campo(e, TipoRegistro::Documento, k); };
  EXPECT_EQ(C(1), "EDA000005");
  EXPECT_EQ(C(RegDocumento::Referencia), "EDA000005");
  EXPECT_EQ(C(RegDocumento::ProveedorEmpleado), "P1");
  EXPECT_EQ(C(RegDocumento::Fecha), FechaHoy());
  EXPECT_EQ(C(RegDocumento::DocAsociado), "");
  EXPECT_EQ(LeerRenglonDocumento(e, 1).ValorUnitario, "10");
  EXPECT_EQ(LeerRenglonDocumento(e, 1).Cuarto, "");
  EXPECT_EQ(LeerRenglonDocumento(e, 1).Impuesto, "16%");
  EXPECT_EQ(LeerRenglonDocumento(e, 2).ValorUnitario, "5");
  EXPECT_EQ(LeerRenglonDocumento(e, 2).Cuarto, "C1");
  // 2 x 10 + 16% and 1 x 5.
  EXPECT_EQ(C(RegDocumento::Subtotal), "25");
  EXPECT_EQ(C(RegDocumento::Total), "28.2");
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceEntradas, "EDA000005"), 2);
}

}  // namespace
}  // namespace velmara::prueba
