// The record commands of the contract and payment windows end to end on a store in a
// temporary folder, headless, keys typed into the edit box and answers scripted: the
// duplicate of marked contracts with their new codes and blanked flags, the cut and paste
// of a payment with its posting (a failure at every write leaves every file as it was),
// the rights each command asks, the recode refused by the prefix, find through what codes
// stand for, replace with whole words, locate after a sort, the case change of a column.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "contracts/grabar_pago.h"
#include "contracts/pagos.h"
#include "contracts/registros_contrato.h"
#include "contracts/ventanas/registro_contratos.h"
#include "contracts/ventanas/registro_pagos.h"
#include "contracts/ventanas/ventana_contratos.h"
#include "contracts/ventanas/ventana_pagos.h"
#include "editor/caja_edicion.h"
#include "editor/comandos_registro.h"
#include "editor/dialogo_busca.h"
#include "editor/dialogo_limites.h"
#include "editor/dialogo_marca.h"
#include "editor/dialogo_orden.h"
#include "editor/dialogo_rango.h"
#include "editor/dialogo_columna.h"
#include "editor/lienzo_editor.h"
#include "editor/teclas_editor.h"
#include "editor/ventana_editor.h"
#include "kernel/cabecera.h"
#include "kernel/estado_ventanas.h"
#include "kernel/almacen.h"
#include "kernel/numeros.h"
#include "kernel/permisos.h"
#include "kernel/pila_retorno.h"
#include "kernel/prefijos.h"
#include "kernel/transaccion.h"
#include "kernel/ventanas_datos.h"
#include "platform/carpetas.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/menus_logica.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/contracts/ventanas_registro_prueba.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/apoyo/ventana_menu.h"
#include "tests/documents/fotos.h"

namespace velmara::prueba {
namespace {

class ComandosRegistro : public VentanasRegistroPrueba {
 protected:
  void SetUp() override {
    VentanasRegistroPrueba::SetUp();
    ServiciosVentanasEditor().EjecutarComando = &EjecutarComandoVentana;
  }

  // The window of a menu code (5 contracts, 16 general payments) in the view and record given.
  VentanaRegistro* Abrir(int codigo, int vista, int registro = 1, int columna = 2) {
    return AbrirDesdeMenu<VentanaRegistro>(codigo, vista, registro, columna);
  }
  // A dialog as it stands over its window.
  static void CapturarDialogo(QWidget& w, QWidget& d, const QString& nombre) {
    const QByteArray carpeta = qgetenv("VELMARA_CAPTURAS");
    if (carpeta.isEmpty()) return;
    d.show();
    QApplication::processEvents();
    // Under a real display (-platform xcb) the screen as the user sees it, too.
    CapturarPantalla(QString(nombre).chopped(4) + QStringLiteral("_pantalla"));
    QPixmap fondo = w.grab();
    {
      QPainter p(&fondo);
      p.drawPixmap(d.mapToGlobal(QPoint(0, 0)) - w.mapToGlobal(QPoint(0, 0)), d.grab());
    }
    QDir().mkpath(QString::fromLocal8Bit(carpeta));
    fondo.save(QString::fromLocal8Bit(carpeta) + u'/' + nombre);
  }
  static void Cerrar(VentanaRegistro* w) {
    w->close();
    QApplication::processEvents();
  }
  static void Tecla(VentanaRegistro* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::ControlModifier | Qt::ShiftModifier) {
    QTest::keyClick(w->Vista()->Caja(), k, m);
  }
  // The next dialog of kind D is answered by f.
  template <typename D>
  static void Dialogo(std::function<void(D&)> f) {
    FijarGuionDialogos([f](QDialog& q) {
      auto* d = dynamic_cast<D*>(&q);
      ASSERT_NE(d, nullptr) << q.windowTitle().toStdString();
      f(*d);
    });
  }
  static void Rango(int opcion, const QString& codigo = {}) {
    Dialogo<frmRango>([=](frmRango& r) {
      r.Opcion(opcion)->setChecked(true);
      if (!codigo.isEmpty()) r.CajaCodigo()->setText(codigo);
      r.ClickAceptar();
    });
  }
  // An operator with every right of the area but one.
  static void SinDerecho(int area, int derecho) {
    Permisos().NivelAcceso = -1;
    for (int k = DerechoAccesoGeneral; k <= DerechoImprimirSinAprobar; ++k)
      Permisos().MatrizPermisos[size_t(area)][size_t(k)] = k == derecho ? 0 : -1;
  }
  Foto Tomar() const {
    Foto f = TomarFoto(Datos());
    f.erase(QStringLiteral("OBRA.LOG"));
    for (const char* bloqueo : {"OBRA.005", "OBRA.016"}) f.erase(QString::fromLatin1(bloqueo));
    return f;
  }
  static std::string Contrato(int n) { return Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, n); }
  static std::string Pago(int n) { return Registro(RutasAlmacen().RutaPagosGenerales, RegPago::Largo, n); }
  static int64_t Pagos() { return ContarRegistros(RutasAlmacen().RutaPagosGenerales, RegPago::Largo); }
  // What the payments posted: the centre C1's executed value, the contract's executed
  // quantity of line 1 and its executed value.
  std::vector<double> Saldos() const {
    const std::string k = Contrato(1);
    auto N = [](std::string_view t) { return ConvertirEnNumero(RecortarEspacios(t)); };
    return {N(Centro(1, RegCentro::ValorEjecutado)), N(LeerLineaPago(k, 1).Quinto),
            N(CampoContrato(k, RegContrato::ValorEjecutado))};
  }
  // Contract K1 with a line on C1 and three payments of it on C1, posted.
  void TresPagos() {
    Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo,
            NuevoContrato("K1", "P1", {{"C1", "12", "80"}, {"C2", "3", "10"}}));
    CargarIndicesAlmacen(false);
    for (int i = 1; i <= 3; ++i) {
      std::string p = NuevoPago("PG000000" + std::to_string(i), "20240301", "K1", {{"C1", std::to_string(i), "80"}}, {}, "", "");
      FijarCampoPago(p, RegPago::TotalNeto, std::to_string(80 * i));
      ASSERT_TRUE(GrabarPagoTransaccion(TipoPagoGeneral, i, p).Correcto());
    }
  }
};

// Seven contracts, the second and fifth marked, duplicated from the table: the copies are
// records 8 and 9, marked, with the next codes after the numbers among the codes (2D3 and
// XYZ do not count), and without the flags and what the payments wrote; the sources lose
// their marks and nothing else.
TEST_F(ComandosRegistro, DuplicarContratosMarcados) {
  const char* codigos[] = {"000000041", "2D3", "XYZ", "000000007", "000000012", "000000003", "000000020"};
  std::vector<std::string> k;
  for (const char* c : codigos) {
    std::string r = NuevoContrato(c, "P1", {{"C1", "2", "80"}});
    for (int f : {RegContrato::Aprobado, RegContrato::Cumplido, RegContrato::Anulado, RegContrato::Cerrado,
                  RegContrato::AmortizacionAutomatica})
      FijarCampoContrato(r, f, "X");
    FijarCampoContrato(r, RegContrato::ValorAmortizado, "10");
    FijarCampoContrato(r, RegContrato::ValorEjecutado, "80");
    FijarCampoContrato(r, RegContrato::Retegarantias, "5%");
    LineaDocumentoPago l = LeerLineaPago(r, 1);
    l.Quinto = "1";
    FijarLineaPago(r, 1, l);
    k.push_back(r);
  }
  for (int n : {1, 4}) FijarByte(k[size_t(n)], RegContrato::PosMarca, 'M');
  for (const std::string& r : k) Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, r);
  CargarIndicesAlmacen(false);
  VentanaRegistro* w = Abrir(VentanaContratos, Vista::Tabla);
  ASSERT_NE(w, nullptr);
  Almacen().AlmacenModificado = 0;
  Rango(1);
  Tecla(w, Qt::Key_D);
  ASSERT_EQ(ContarRegistros(RutasAlmacen().RutaContratos, RegContrato::Largo), 9);
  for (int n : {2, 5}) FijarByte(k[size_t(n - 1)], RegContrato::PosMarca, ' ');
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(Contrato(n), k[size_t(n - 1)]) << n;
  int i = 0;
  for (int n : {8, 9}) {
    SCOPED_TRACE(n);
    const std::string c = Contrato(n);
    EXPECT_EQ(CampoContrato(c, RegContrato::Codigo), i++ == 0 ? "000000042" : "000000043");
    EXPECT_EQ(CampoContrato(c, RegContrato::ContratoNo), n == 8 ? "2D3" : "000000012");
    EXPECT_EQ(LeerByte(c, RegContrato::PosMarca), 'M');
    for (int f : {5, 6, 28, 29, 30, 31, 34, 35}) EXPECT_EQ(CampoContrato(c, f), "") << f;
    EXPECT_EQ(LeerLineaPago(c, 1).Quinto, "");
    EXPECT_EQ(LeerLineaPago(c, 1).Cantidad, "2");
  }
  EXPECT_EQ(Almacen().AlmacenModificado, -1);
  EXPECT_EQ(w->Logica().Editor().NumRegistros, 9);
  // The copies' codes are in the window's index at once: F5 finds them.
  Dialogo<frmBusca>([](frmBusca& b) {
    b.Caja()->setText(QStringLiteral("000000043"));
    b.ClickAceptar();
  });
  Tecla(w, Qt::Key_F5, Qt::NoModifier);
  EXPECT_EQ(w->Logica().Editor().RegistroEnCursor(), 9);
  Cerrar(w);
  GuionUsuario::ComprobarRespuestasUsadas();
}

// The card's duplicate (Ctrl+Shift+D, Yes) stands after the contract shown with the next
// code and nothing paid on it: Valor Amortizado, Valor Ejecutado, Cumplido, Retegarantías
// and the executed quantities blank, the rest as the source.
TEST_F(ComandosRegistro, DuplicadoDeLaFichaSinLoPagado) {
  std::string k = NuevoContrato("000000001", "P1", {{"C1", "2", "100"}, {"C2", "1", "40"}});
  FijarCampoContrato(k, RegContrato::ValorAmortizado, "50");
  FijarCampoContrato(k, RegContrato::ValorEjecutado, "240");
  FijarCampoContrato(k, RegContrato::Cumplido, "X");
  FijarCampoContrato(k, RegContrato::Retegarantias, "12");
  FijarCampoContrato(k, RegContrato::Observaciones, "MUROS");
  for (int i : {1, 2}) {
    LineaDocumentoPago l = LeerLineaPago(k, i);
    l.Quinto = l.Cantidad;
    FijarLineaPago(k, i, l);
  }
  Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, k);
  Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, NuevoContrato("000000002", "P1", {{"C2", "1", "10"}}));
  CargarIndicesAlmacen(false);
  VentanaRegistro* w = Abrir(VentanaContratos, Vista::Ficha, 1);
  ASSERT_NE(w, nullptr);
  ModeloEditor& e = w->Logica().Editor();
  GuionUsuario::Responder(RespSi, QStringLiteral("En realidad desea duplicar este registro?"));
  Tecla(w, Qt::Key_D);
  ASSERT_EQ(ContarRegistrosContrato(RutasAlmacen().RutaContratos), 3);
  EXPECT_EQ(e.RegistroActual, 2);
  EXPECT_EQ(Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 1), k);
  const std::string copia = Registro(RutasAlmacen().RutaContratos, RegContrato::Largo, 2);
  EXPECT_EQ(CampoContrato(copia, RegContrato::Codigo), "000000003");
  for (int f : {RegContrato::ValorAmortizado, RegContrato::ValorEjecutado, RegContrato::Cumplido, RegContrato::Retegarantias})
    EXPECT_EQ(CampoContrato(copia, f), "") << f;
  for (int i : {1, 2}) {
    EXPECT_EQ(LeerLineaPago(copia, i).Quinto, "") << i;
    EXPECT_EQ(LeerLineaPago(copia, i).Cantidad, LeerLineaPago(k, i).Cantidad) << i;
  }
  EXPECT_EQ(CampoContrato(copia, RegContrato::Observaciones), "MUROS");
  EXPECT_EQ(CampoContrato(copia, RegContrato::ContratoNo), "000000001");
  Cerrar(w);
  GuionUsuario::ComprobarRespuestasUsadas();
}

// A contract that a payment names is cut only after the warning: Cancel keeps it.
TEST_F(ComandosRegistro, CortarContratoConPagosAdvierte) {
  TresPagos();
  Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, NuevoContrato("K2", "P1", {{"C2", "1", "10"}}));
  VentanaRegistro* w = Abrir(VentanaContratos, Vista::Tabla, 1);
  ASSERT_NE(w, nullptr);
  const Foto antes = Tomar();
  GuionUsuario::Responder(RespCancelar, QStringLiteral("ADVERTENCIA: el Contrato indicado es utilizado"));
  Tecla(w, Qt::Key_X);
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
  ASSERT_FALSE(GuionUsuario::Mostrados().empty());
  EXPECT_EQ(GuionUsuario::Mostrados().back().titulo, QStringLiteral("Cortar Contrato"));
  // K2, without payments, is cut at once.
  w->Logica().Editor().IrARegistro(2, 1);
  w->Actualizar();
  Tecla(w, Qt::Key_X);
  EXPECT_EQ(ContarRegistros(RutasAlmacen().RutaContratos, RegContrato::Largo), 1);
  Cerrar(w);
  GuionUsuario::ComprobarRespuestasUsadas();
}

// A payment cut from the table takes its posting back and pastes after the current one
// with its own code, posted again; a write failed at every step of either leaves every
// file as it was.
TEST_F(ComandosRegistro, CortarYPegarUnPago) {
  TresPagos();
  const std::vector<double> tres = Saldos();
  EXPECT_EQ(tres, (std::vector<double>{480, 6, 480}));
  const std::string segundo = Pago(2);
  VentanaRegistro* w = Abrir(VentanaPagosGenerales, Vista::Tabla, 2);
  ASSERT_NE(w, nullptr);
  ModeloEditor& e = w->Logica().Editor();
  ASSERT_EQ(e.RegistroEnCursor(), 2);
  int paso = FallarCadaEscritura(
      {.foto = [this] { return Tomar(); }, .tope = 40},
      [&] {
        Tecla(w, Qt::Key_X);
        return Pagos() == 2;
      },
      [](int) { EXPECT_TRUE(GuionUsuario::UltimoTexto().contains(QStringLiteral("No fue posible grabar"))); });
  EXPECT_GE(paso, 4);  // the journal, the payments, the centre and the contract at least
  EXPECT_EQ(Saldos(), (std::vector<double>{320, 4, 320}));
  EXPECT_EQ(CampoPago(Pago(2), RegPago::Consecutivo), "PG0000003");
  EXPECT_EQ(e.NumRegistros, 2);

  // Pasted after the first one: back in its place, posted again.
  e.IrARegistro(1, 2);
  w->Actualizar();
  paso = FallarCadaEscritura({.foto = [this] { return Tomar(); }, .tope = 40}, [&] {
    Tecla(w, Qt::Key_V);
    return Pagos() == 3;
  });
  EXPECT_GE(paso, 4);
  EXPECT_EQ(Pago(2), segundo);
  EXPECT_EQ(Saldos(), tres);
  EXPECT_EQ(e.NumRegistros, 3);
  // Pasted again: the copy takes the next code of the kind and posts once more.
  e.IrARegistro(3, 2);
  w->Actualizar();
  Tecla(w, Qt::Key_V);
  ASSERT_EQ(Pagos(), 4);
  EXPECT_EQ(CampoPago(Pago(4), RegPago::Consecutivo), "PG0000004");
  EXPECT_EQ(Saldos(), (std::vector<double>{640, 8, 640}));
  Cerrar(w);
  GuionUsuario::ComprobarRespuestasUsadas();
}

// A record copied in a contract or payment window belongs to that window: once it is
// closed and opened again, Ctrl+Shift+V pastes nothing and no file changes (a labour
// payment pasted then would be posted once more onto its contract).
TEST_F(ComandosRegistro, LoCopiadoSePierdeAlCerrarLaVentana) {
  Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, NuevoContrato("K1", "P1", {{"C1", "12", "80"}}));
  CargarIndicesAlmacen(false);
  for (int i = 1; i <= 2; ++i) {
    std::string p = NuevoPago("PM000000" + std::to_string(i), "20240301", "K1", {{"C1", "4", "80"}}, {}, "", "");
    FijarCampoPago(p, RegPago::TotalNeto, "320");
    ASSERT_TRUE(GrabarPagoTransaccion(TipoPagoManoObra, i, p).Correcto());
  }
  struct Caso {
    int ventana;
    QString ruta;
    const char* nombre;
  };
  const Caso casos[] = {{VentanaPagosManoObra, RutasAlmacen().RutaPagosMO, "pagos de mano de obra"},
                        {VentanaContratos, RutasAlmacen().RutaContratos, "contratos"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    VentanaRegistro* w = Abrir(c.ventana, Vista::Tabla, 1);
    ASSERT_NE(w, nullptr);
    Tecla(w, Qt::Key_C);
    EXPECT_EQ(w->Logica().Editor().RegistroCopiadoEditor().Registro, Registro(c.ruta, RegContrato::Largo, 1));
    const int32_t registros = w->Logica().Editor().NumRegistros;
    Cerrar(w);
    w = Abrir(c.ventana, Vista::Tabla, 1);
    ASSERT_NE(w, nullptr);
    const Foto antes = Tomar();
    Tecla(w, Qt::Key_V);
    EXPECT_EQ(Diferencias(Tomar(), antes), "");
    EXPECT_EQ(w->Logica().Editor().NumRegistros, registros);
    Cerrar(w);
  }
  GuionUsuario::ComprobarRespuestasUsadas();
}

// Each command asks for the right its action has elsewhere: an operator without it is told
// and no file changes.
TEST_F(ComandosRegistro, CadaComandoPideSuDerecho) {
  struct Caso {
    int derecho;
    Qt::Key tecla;
    const char* aviso;
  };
  const Caso casos[] = {
      {DerechoEliminar, Qt::Key_X, "eliminar este tipo de Documento"},
      {DerechoModificarAprobados, Qt::Key_X, "No puede eliminar pagos aprobados"},
      {DerechoCrear, Qt::Key_V, "crear este tipo de Documento"},
      {DerechoCrear, Qt::Key_D, "crear este tipo de Documento"},
      {DerechoModificarCodigos, Qt::Key_R, "modificar los códigos de este tipo de Documento"},
      {DerechoModificar, Qt::Key_M, "modificar este tipo de Documento"},
      {DerechoModificar, Qt::Key_L, "modificar este tipo de Documento"},
      {DerechoModificar, Qt::Key_A, "modificar este tipo de Documento"},
  };
  TresPagos();
  std::string p = Pago(1);
  FijarCampoPago(p, RegPago::Aprobado, "X");
  FijarByte(p, RegPago::PosMarca, 'M');
  ASSERT_TRUE(GrabarRegistro(RutasAlmacen().RutaPagosGenerales, RegPago::Largo, 1, p));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.aviso);
    ReiniciarPermisos();
    SinDerecho(AreaPagosGenerales, c.derecho);
    GuionUsuario::Limpiar();
    VentanaRegistro* w = Abrir(VentanaPagosGenerales, Vista::Tabla, 1, 2);
    ASSERT_NE(w, nullptr);
    // A paste needs a payment copied in this window.
    if (c.tecla == Qt::Key_V) Tecla(w, Qt::Key_C);
    const Foto antes = Tomar();
    if (c.tecla == Qt::Key_D) Rango(2);
    Tecla(w, c.tecla);
    EXPECT_TRUE(GuionUsuario::SeMostro(QString::fromUtf8(c.aviso))) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_EQ(Diferencias(Tomar(), antes), "");
    Cerrar(w);
    FijarGuionDialogos(nullptr);
    GuionUsuario::ComprobarRespuestasUsadas();
  }
}

// 1,000 payments under a prefix of six characters leave three digits: numbering them all
// again is refused and nothing is written; the marked one alone is recoded.
TEST_F(ComandosRegistro, RecodificarRechazadoPorElPrefijo) {
  Prefijos().PrefijosDocumentos[6] = "PAGGEN";
  std::string todo;
  for (int i = 1; i <= 1000; ++i) {
    char codigo[16];
    std::snprintf(codigo, sizeof codigo, "X%05d", i);
    todo += NuevoPago(codigo, "20240301", "", {}, {}, "", "");
  }
  FijarByte(todo, RegPago::Largo * 4 + RegPago::PosMarca, 'M');  // payment 5
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaPagosGenerales, todo));
  CargarIndicesAlmacen(false);
  VentanaRegistro* w = Abrir(VentanaPagosGenerales, Vista::Tabla);
  ASSERT_NE(w, nullptr);
  const Foto antes = Tomar();
  Rango(2);
  Tecla(w, Qt::Key_R);
  EXPECT_TRUE(GuionUsuario::SeMostro(
      QStringLiteral("La longitud del prefijo de codificación no permite recodificar el número de registros existentes")));
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
  Rango(1, QStringLiteral("7"));
  Tecla(w, Qt::Key_R);
  EXPECT_EQ(CampoPago(Pago(5), RegPago::Consecutivo), "PAGGEN007");
  EXPECT_EQ(CampoPago(Pago(4), RegPago::Consecutivo), "X00004");
  Cerrar(w);
  GuionUsuario::ComprobarRespuestasUsadas();
}

// F3 in the contract table: "APROBADO" finds the approved contract through field 28, a
// contractor's company through field 3, and a phrase spanning two fields; in the card
// field 28 is not searched. F4 replaces "calle" by "Carrera" as a whole word only,
// never in the code, and leaves approved contracts to those who may change them.
TEST_F(ComandosRegistro, BuscarYReemplazarEnContratos) {
  Agregar(RutasAlmacen().RutaProveedores, RegProveedor::Largo, NuevoProveedor("P2"));
  std::string k1 = NuevoContrato("CALLE", "P1", {{"C1", "2", "80"}});
  FijarCampoContrato(k1, RegContrato::ContratoNo, "K-1");
  std::string k2 = NuevoContrato("000000002", "P2", {{"C2", "2", "80"}});
  std::string k3 = NuevoContrato("000000003", "P1", {{"C1", "2", "80"}});
  FijarCampoContrato(k1, RegContrato::Observaciones, "CALLE 5");
  FijarCampoContrato(k2, RegContrato::Observaciones, "CALLEJON 7");
  FijarCampoContrato(k3, RegContrato::Observaciones, "CALLE 9");
  FijarCampoContrato(k3, RegContrato::Aprobado, "X");
  for (const std::string& r : {k1, k2, k3}) Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, r);
  CargarIndicesAlmacen(false);
  VentanaRegistro* w = Abrir(VentanaContratos, Vista::Tabla, 1, 1);
  ASSERT_NE(w, nullptr);
  ModeloEditor& e = w->Logica().Editor();
  auto Buscar = [&](const char* texto) {
    Dialogo<frmBusca>([=, &e](frmBusca& b) {
      b.Caja()->setText(QString::fromUtf8(texto));
      if (e.ModoEditor == Vista::Tabla && std::string(texto) == "aprobado") CapturarDialogo(*w, b, QStringLiteral("contratos_buscar.png"));
      b.Modo()->setChecked(false);
      b.Atras()->setChecked(false);
      b.ClickAceptar();
    });
    Tecla(w, Qt::Key_F3, Qt::NoModifier);
  };
  // Only the third contract's approval says so (the box cannot stand on that locked cell).
  Buscar("aprobado");
  EXPECT_EQ(e.RegistroEnCursor(), 3);
  e.IrARegistro(1, 1);
  w->Actualizar();
  Buscar("proveedor p2");
  EXPECT_EQ(e.RegistroEnCursor(), 2);
  EXPECT_EQ(e.ColumnaActual, RegContrato::Contratista);
  // The end of Contrato No. and the start of the contractor's code.
  e.IrARegistro(1, 1);
  w->Actualizar();
  Buscar("000000003 P1");
  EXPECT_EQ(e.RegistroEnCursor(), 3);
  EXPECT_EQ(e.ColumnaActual, RegContrato::Contratista);

  // An operator with every right of contracts but "Modificar aprobados".
  SinDerecho(AreaContratos, DerechoModificarAprobados);
  Dialogo<frmReemplaza>([](frmReemplaza& b) {
    b.Caja()->setText(QStringLiteral("calle"));
    b.CajaReemplazo()->setText(QStringLiteral("Carrera"));
    b.Palabras()->setChecked(true);
    b.ClickAceptar();
  });
  GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de reemplazar todos los textos?"));
  Tecla(w, Qt::Key_F4, Qt::NoModifier);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Se recorrieron los Contratos, y\nse efectuaron 1 reemplazos\n")));
  FijarCampoContrato(k1, RegContrato::Observaciones, "Carrera 5");
  EXPECT_EQ(Contrato(1), k1);
  EXPECT_EQ(Contrato(2), k2);
  EXPECT_EQ(Contrato(3), k3);

  // In the card the approval is the check box's: "aprobado" is not found.
  ReiniciarPermisos();
  int codigo = 'U';
  w->Logica().TeclaVentana(codigo, Mayus::Ctrl);
  ASSERT_EQ(e.ModoEditor, Vista::Ficha);
  e.IrARegistro(1, 2);
  w->Actualizar();
  Buscar("aprobado");
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No se encontraron más coincidencias")));
  EXPECT_EQ(e.RegistroEnCursor(), 1);
  // A centre's description is found at its line.
  Buscar("centro c2");
  EXPECT_EQ(e.RegistroEnCursor(), 2);
  EXPECT_EQ(e.ColumnaActual, CampoInicioRenglones(FamiliaRegistro::Contratos));
  Cerrar(w);
  GuionUsuario::ComprobarRespuestasUsadas();
}

// Payments sorted by date descending: F5 still finds each code (the index follows the
// file), Shift+F5 repeats the last one; a code that is not there leaves the view alone.
TEST_F(ComandosRegistro, OrdenarYLocalizar) {
  const char* fechas[] = {"20240105", "20240301", "20240210"};
  std::string todo;
  for (int i = 0; i < 3; ++i) {
    std::string p = NuevoPago("PG000000" + std::to_string(i + 1), fechas[i], "", {}, {}, "", "");
    FijarCampoPago(p, RegPago::TotalNeto, "80");
    todo += p;
  }
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaPagosGenerales, todo));
  CargarIndicesAlmacen(false);
  VentanaRegistro* w = Abrir(VentanaPagosGenerales, Vista::Tabla, 1, RegPago::Fecha);
  ASSERT_NE(w, nullptr);
  ModeloEditor& e = w->Logica().Editor();
  // The date dragged to the head of the order, descending.
  Dialogo<frmOrden>([](frmOrden& o) {
    o.Arrastrar(RegPago::Fecha - 1);
    o.Soltar(0);
    o.Descendente()->setChecked(true);
    o.ClickAceptar();
  });
  Tecla(w, Qt::Key_F7, Qt::NoModifier);
  std::string codigos;
  for (int n = 1; n <= 3; ++n) codigos += CampoPago(Pago(n), 1) + " ";
  EXPECT_EQ(codigos, "PG0000002 PG0000003 PG0000001 ");
  Dialogo<frmBusca>([](frmBusca& b) {
    b.Caja()->setText(QStringLiteral("pg0000001"));
    b.ClickAceptar();
  });
  Tecla(w, Qt::Key_F5, Qt::NoModifier);
  EXPECT_EQ(e.RegistroEnCursor(), 3);
  e.IrARegistro(1, RegPago::Fecha);
  w->Actualizar();
  Tecla(w, Qt::Key_F5, Qt::ShiftModifier);
  EXPECT_EQ(e.RegistroEnCursor(), 3);
  Dialogo<frmBusca>([](frmBusca& b) {
    b.Caja()->setText(QStringLiteral("PG0000009"));
    b.ClickAceptar();
  });
  Tecla(w, Qt::Key_F5, Qt::NoModifier);
  EXPECT_EQ(e.RegistroEnCursor(), 3);

  Cerrar(w);
  GuionUsuario::ComprobarRespuestasUsadas();
}

// " Títul&o" for every contract's Observaciones; a locked column is refused before any
// dialog and nothing is written.
TEST_F(ComandosRegistro, ConvertirMayusculas) {
  for (const char* c : {"000000001", "000000002"}) {
    std::string k = NuevoContrato(c, "P1", {{"C1", "2", "80"}});
    FijarCampoContrato(k, RegContrato::Observaciones, "CONTRATO DE OBRA");
    Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, k);
  }
  CargarIndicesAlmacen(false);
  VentanaRegistro* w = Abrir(VentanaContratos, Vista::Tabla, 1, RegContrato::Observaciones);
  ASSERT_NE(w, nullptr);
  ModeloEditor& e = w->Logica().Editor();
  ASSERT_EQ(e.ColumnaActual, RegContrato::Observaciones);
  Dialogo<frmCase>([](frmCase& c) {
    c.Tipo(3)->setChecked(true);
    c.Alcance(2)->setChecked(true);
    c.ClickAceptar();
  });
  Tecla(w, Qt::Key_A);
  for (int n = 1; n <= 2; ++n) EXPECT_EQ(CampoContrato(Contrato(n), RegContrato::Observaciones), "Contrato de obra") << n;
  e.Col(RegContrato::Observaciones).Bloqueada = true;
  const Foto antes = Tomar();
  FijarGuionDialogos(nullptr);
  Tecla(w, Qt::Key_A);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Su nivel de acceso no le permite modificar esta columna")));
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
  Cerrar(w);
  GuionUsuario::ComprobarRespuestasUsadas();
}

// The marking dialog over the contract table: "&Invertir" on 1 and 3 marked leaves 2, 4
// and 5 marked; "&Rango" from the third contract's code to the fifth's marks 3, 4 and 5,
// keeps the others and reports 3.
TEST_F(ComandosRegistro, MarcarInvertirYRango) {
  for (int i = 1; i <= 5; ++i) {
    std::string k = NuevoContrato("00000000" + std::to_string(i), "P1", {{"C1", "2", "80"}});
    if (i == 1 || i == 3) FijarByte(k, RegContrato::PosMarca, 'M');
    Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, k);
  }
  CargarIndicesAlmacen(false);
  VentanaRegistro* w = Abrir(VentanaContratos, Vista::Tabla);
  ASSERT_NE(w, nullptr);
  auto Marcas = [] {
    std::string m;
    for (int n = 1; n <= 5; ++n) m += LeerByte(Contrato(n), RegContrato::PosMarca) == 'M' ? 'M' : '.';
    return m;
  };
  auto Marcar = [&](int boton) {
    FijarGuionDialogos([boton, w](QDialog& q) {
      if (auto* m = dynamic_cast<frmMarca*>(&q)) {
        if (boton == 3) CapturarDialogo(*w, q, QStringLiteral("contratos_dialogo_marcar.png"));
        return m->ClickOperacion(boton);
      }
      auto* l = dynamic_cast<frmLimites*>(&q);
      ASSERT_NE(l, nullptr) << q.windowTitle().toStdString();
      l->Caja(0)->setText(QStringLiteral("000000003"));
      l->Caja(1)->setText(QStringLiteral("000000005"));
      l->ClickAceptar();
    });
    Tecla(w, Qt::Key_Tab);
    w->Actualizar();
  };
  Marcar(3);
  EXPECT_EQ(Marcas(), ".M.MM");
  Capturar(*w, QStringLiteral("contratos_marcas.png"));
  Marcar(5);
  EXPECT_EQ(Marcas(), ".MMMM");
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Se encontraron y marcaron 3 registros")));
  Cerrar(w);
  GuionUsuario::ComprobarRespuestasUsadas();
}

// A marked contract recoded from 50 on: its payments follow the new code in the same
// save.
TEST_F(ComandosRegistro, RecodificarContratoLlegaALosPagos) {
  for (const char* c : {"000000001", "000000002"}) {
    std::string k = NuevoContrato(c, "P1", {{"C1", "2", "80"}});
    if (std::string(c) == "000000002") FijarByte(k, RegContrato::PosMarca, 'M');
    Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo, k);
  }
  Agregar(RutasAlmacen().RutaPagosGenerales, RegPago::Largo, NuevoPago("PG0000001", "20240301", "000000002", {}, {}, "", ""));
  CargarIndicesAlmacen(false);
  VentanaRegistro* w = Abrir(VentanaContratos, Vista::Tabla);
  ASSERT_NE(w, nullptr);
  Rango(1, QStringLiteral("50"));
  Tecla(w, Qt::Key_R);
  EXPECT_EQ(CampoContrato(Contrato(2), RegContrato::Codigo), "000000050");
  EXPECT_EQ(CampoContrato(Contrato(1), RegContrato::Codigo), "000000001");
  EXPECT_EQ(CampoPago(Pago(1), RegPago::Contrato), "000000050");
  Cerrar(w);
  GuionUsuario::ComprobarRespuestasUsadas();
}

// Ctrl+Shift+D in the creation view of the payments: the last payment on screen with the
// kind's next code after PG0000012 and PG0000003; nothing is written until it is saved.
TEST_F(ComandosRegistro, DuplicarElUltimoEnLaCreacion) {
  for (const char* c : {"PG0000012", "PG0000003"}) {
    std::string p = NuevoPago(c, "20240301", "", {}, {}, "", "");
    FijarCampoPago(p, RegPago::Observaciones, "ULTIMO");
    Agregar(RutasAlmacen().RutaPagosGenerales, RegPago::Largo, p);
  }
  CargarIndicesAlmacen(false);
  VentanaRegistro* w = Abrir(VentanaPagosGenerales, Vista::Creacion);
  ASSERT_NE(w, nullptr);
  const Foto antes = Tomar();
  GuionUsuario::Responder(RespSi, QStringLiteral("En realidad desea duplicar el último registro?"));
  Tecla(w, Qt::Key_D);
  const std::string r = static_cast<LogicaVentanaPagos&>(w->Logica()).RegistroDeFila(1);
  EXPECT_EQ(CampoPago(r, RegPago::Consecutivo), "PG0000013");
  EXPECT_EQ(CampoPago(r, RegPago::Observaciones), "ULTIMO");
  EXPECT_TRUE(w->Logica().Editor().CambiosPendientes);
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea grabarlos"));
  Cerrar(w);
  GuionUsuario::ComprobarRespuestasUsadas();
}


// The card's lines of a contract, in memory until the save: Ctrl+Shift+O sorts them by
// their code, Ctrl+Shift+X and V move a line, the zero unit values are filled from the
// centres, and with line 96 in use Shift+Insert is refused and moves nothing.
TEST_F(ComandosRegistro, RenglonesDeLaFicha) {
  std::string centro = Registro(RutasAlmacen().RutaCentros, RegCentro::Largo, 1);
  FijarCampo(centro, Diseno(TipoRegistro::Centro).Campo(RegCentro::ValorUnitario), "25");
  ASSERT_TRUE(GrabarRegistro(RutasAlmacen().RutaCentros, RegCentro::Largo, 1, centro));
  Agregar(RutasAlmacen().RutaContratos, RegContrato::Largo,
          NuevoContrato("000000001", "P1", {{"C2", "3", "10"}, {"C1", "2", "0"}}));
  CargarIndicesAlmacen(false);
  VentanaRegistro* w = Abrir(VentanaContratos, Vista::Ficha);
  ASSERT_NE(w, nullptr);
  LogicaVentanaRegistro& v = w->LogicaRegistro();
  ModeloEditor& e = v.Editor();
  const int inicio = CampoInicioRenglones(FamiliaRegistro::Contratos);
  auto Celda = [&](int renglon, int campo) -> std::string& {
    return e.CeldasEditor[0][size_t(inicio + 5 * (renglon - 1) + campo - 2)];
  };
  auto EnRenglon = [&](int renglon) {
    e.ColumnaActual = inicio + 5 * (renglon - 1);
    e.UbicarCajaEdicion();
    w->Actualizar();
  };
  const Foto antes = Tomar();
  EnRenglon(1);
  GuionUsuario::Responder(RespSi, QStringLiteral("las actividades del Contrato?"));
  Tecla(w, Qt::Key_O);
  EXPECT_EQ(Celda(1, 1), "C1");
  EXPECT_EQ(Celda(2, 1), "C2");
  EXPECT_EQ(Celda(2, 4), "10");
  v.PreciosRefrescar();
  EXPECT_EQ(Celda(1, 4), "25");
  EXPECT_EQ(Celda(2, 4), "10");
  Tecla(w, Qt::Key_X);
  EXPECT_EQ(Celda(1, 1), "C2");
  EXPECT_EQ(Celda(2, 1), "");
  EnRenglon(2);
  Tecla(w, Qt::Key_V);
  EXPECT_EQ(Celda(2, 1), "C1");
  EXPECT_EQ(Celda(2, 4), "25");
  EXPECT_TRUE(e.CambiosPendientes);
  // Line 96 in use: inserting would lose it.
  Celda(96, 1) = "C1";
  EnRenglon(1);
  Tecla(w, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("renglón 96 está en uso")));
  EXPECT_EQ(Celda(1, 1), "C2");
  EXPECT_EQ(Celda(96, 1), "C1");
  Tecla(w, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(Celda(1, 1), "C1");
  EXPECT_EQ(Celda(96, 1), "");
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
  GuionUsuario::ComprobarRespuestasUsadas();
  GuionUsuario::Responder(RespNo);
  Cerrar(w);
}
}  // namespace
}  // namespace velmara::prueba
