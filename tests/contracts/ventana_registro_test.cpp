// The contract and payment windows' frame, headless on a store in a temporary folder:
// the toolbar of each view, the window's keys and the edit box's own, the deletion and
// print guards by the operator's rights, "Comandos Varios" of each view, Esc, a click on
// a locked column, the payment's Ctrl+Up.
#include "contracts/ventanas/ventana_registro.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <memory>

#include "editor/lienzo_editor.h"
#include "editor/caja_edicion.h"
#include "platform/carpetas.h"

#include "contracts/registros_contrato.h"
#include "editor/modelo_ventana.h"
#include "editor/teclas_editor.h"
#include "kernel/configuracion.h"
#include "kernel/estado_ventanas.h"
#include "kernel/permisos.h"
#include "platform/mensajes.h"
#include "tests/documents/almacen_prueba.h"

namespace velmara {
namespace {

constexpr int kCtrl = Mayus::Ctrl, kCtrlShift = Mayus::Ctrl | Mayus::Shift;

class VentanasRegistro : public prueba::AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    ReiniciarServiciosVentanasEditor();
    ReiniciarPermisos();
    Config().VerComandosCrearVarios = -1;
    ServiciosVentanasEditor().EjecutarComando = [this](ComandoEditor c, int, LogicaVentanaEditor&) {
      comandos_.push_back(c);
      return true;
    };
  }
  void TearDown() override {
    ReiniciarServiciosVentanasEditor();
    ReiniciarPermisos();
    AlmacenPrueba::TearDown();
  }

  // n contracts (or payments, by the file's name), record 2 approved.
  static void Escribir(const QString& ruta, int n) {
    const bool pagos = !ruta.endsWith(QStringLiteral(".CON"));
    std::string todo;
    for (int i = 1; i <= n; ++i) {
      std::string r = NuevoRegistroContrato();
      char c[16];
      std::snprintf(c, sizeof c, "%09d", i);
      auto Fijar = pagos ? &FijarCampoPago : &FijarCampoContrato;
      Fijar(r, 1, c);
      Fijar(r, 3, "P1");
      if (i == 2) Fijar(r, 28, "X");
      todo += r;
    }
    ASSERT_TRUE(prueba::EscribirBytes(ruta, todo));
  }
  std::unique_ptr<LogicaVentanaRegistro> Abrir(FamiliaRegistro f, int vista, int registro = 1, int tipoPago = 7) {
    const int codigo = f == FamiliaRegistro::Contratos ? 5 : tipoPago + 9;
    EstadoVentanas()[codigo] = VistaVentana{vista, 1, registro, 2, 1};
    auto v = std::make_unique<LogicaVentanaRegistro>(f, tipoPago, RolesEditorRegistro{}, Comandos());
    v->Cerrar = [this] { ++cerrada_; };
    EXPECT_TRUE(v->Cargar());
    v->Editor().ActivarEditor();
    return v;
  }
  ComandosVentanaRegistro Comandos() {
    ComandosVentanaRegistro c;
    c.Imprimir = [this](LogicaVentanaRegistro&) { ++impresiones_; };
    c.Crear = [this](LogicaVentanaRegistro&) { ++creados_; };
    c.AnularActivar = [this](LogicaVentanaRegistro&) { ++anulaciones_; };
    return c;
  }
  // An operator at work in the window: its area's "Acceso general", which its menu entry
  // asks, and the rights given.
  static void Operador(int area, std::initializer_list<int> derechos) {
    Permisos().NivelAcceso = -1;
    Permisos().MatrizPermisos[size_t(area)][DerechoAccesoGeneral] = -1;
    for (int d : derechos) Permisos().MatrizPermisos[size_t(area)][size_t(d)] = -1;
  }

  std::vector<ComandoEditor> comandos_;
  int cerrada_ = 0, impresiones_ = 0, creados_ = 0, anulaciones_ = 0;
};

TEST_F(VentanasRegistro, BarraDeCadaVista) {
  Escribir(RutasAlmacen().RutaContratos, 3);
  Escribir(RutasAlmacen().RutaPagosGenerales, 3);
  struct Caso {
    FamiliaRegistro familia;
    int vista;
    std::vector<int> visibles;  // entries 1..20 shown
  };
  const Caso casos[] = {
      {FamiliaRegistro::Contratos, Vista::Tabla, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15}},
      {FamiliaRegistro::Contratos, Vista::Ficha, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 17}},
      {FamiliaRegistro::Pagos, Vista::Creacion, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 15, 17}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.vista);
    auto v = Abrir(c.familia, c.vista);
    std::vector<int> visibles;
    for (int i = 0; i < NumHerramientas; ++i)
      if (v->Herramientas[size_t(i)].Visible) visibles.push_back(i + 1);
    EXPECT_EQ(visibles, c.visibles);
    EXPECT_TRUE(v->Herramientas[size_t(c.vista)].Pulsada);
    EXPECT_FALSE(v->Herramientas[size_t(c.vista)].Habilitada);
    EXPECT_EQ(QPoint(v->Herramientas[14].x, v->Herramientas[14].y), QPoint(668, 31));
    EXPECT_EQ(QPoint(v->Herramientas[9].x, v->Herramientas[9].y), QPoint(520, 6));
    EXPECT_EQ(QPoint(v->Herramientas[12].x, v->Herramientas[12].y), QPoint(594, 31));
    v->Descargar();
  }
  // Without "Comandos Varios" the payment window hides the menu and "Crear Contrato".
  Config().VerComandosCrearVarios = 0;
  auto v = Abrir(FamiliaRegistro::Pagos, Vista::Ficha);
  EXPECT_FALSE(v->Herramientas[14].Visible);
  EXPECT_FALSE(v->Herramientas[16].Visible);
  EXPECT_EQ(v->Herramientas[9].Tooltip, QStringLiteral(" Ordenar los Pagos [F7] "));
  v->Descargar();
}

TEST_F(VentanasRegistro, TeclasDeLaVentanaYDeLaCaja) {
  Escribir(RutasAlmacen().RutaContratos, 3);
  auto v = Abrir(FamiliaRegistro::Contratos, Vista::Tabla);
  ModeloEditor& e = v->Editor();
  // Ctrl+T in the table: nothing (the key is taken: the edit box would read Ctrl+U as
  // clearing its line).
  int codigo = 'T';
  v->TeclaVentana(codigo, kCtrl);
  EXPECT_EQ(codigo, 0);
  EXPECT_EQ(e.ModoEditor, Vista::Tabla);
  // Ctrl+Insert in the table is taken and creates nothing.
  codigo = Tecla::Insertar;
  v->TeclaCaja(codigo, kCtrl);
  EXPECT_EQ(codigo, 0);
  EXPECT_EQ(creados_, 0);
  // Ctrl+U: the card; there Ctrl+Insert creates.
  codigo = 'U';
  v->TeclaVentana(codigo, kCtrl);
  EXPECT_EQ(e.ModoEditor, Vista::Ficha);
  codigo = Tecla::Insertar;
  v->TeclaCaja(codigo, kCtrl);
  EXPECT_EQ(creados_, 1);
  // Ctrl+N; there F7, Ctrl+P and Ctrl+L do nothing.
  codigo = 'N';
  v->TeclaVentana(codigo, kCtrl);
  EXPECT_EQ(e.ModoEditor, Vista::Creacion);
  codigo = Tecla::F7;
  v->TeclaCaja(codigo, 0);
  EXPECT_EQ(codigo, 0);
  for (int k : {'P', 'L'}) {
    codigo = k;
    v->TeclaVentana(codigo, kCtrl);
  }
  EXPECT_TRUE(comandos_.empty());
  EXPECT_EQ(impresiones_, 0);
  // Button 7 in the creation view stores the cell and prints nothing.
  e.Caja.Texto = QStringLiteral("K-9");
  v->ClickHerramienta(6);
  EXPECT_EQ(e.CeldasEditor[0][size_t(e.ColumnaActual - 1)], "K-9");
  EXPECT_EQ(impresiones_, 0);
  // Esc closes.
  codigo = Tecla::Escape;
  v->TeclaCaja(codigo, 0);
  EXPECT_EQ(cerrada_, 1);
  GuionUsuario::Responder(RespNo, QStringLiteral("Contratos"));
  v->Descargar();
}

// A new record starts on its first field, "Código" or "Consecutivo", whether the file is
// still empty (the window opens on the new record) or already holds records (Ctrl+N): a
// user who follows the same keys each time lands in the same fields.
TEST_F(VentanasRegistro, UnRegistroNuevoEmpiezaEnSuPrimerCampo) {
  struct Caso {
    FamiliaRegistro familia;
    int tipoPago;
    QString ruta;
    int registros;
  };
  const Caso casos[] = {
      {FamiliaRegistro::Contratos, 7, RutasAlmacen().RutaContratos, 0},
      {FamiliaRegistro::Contratos, 7, RutasAlmacen().RutaContratos, 1},
      {FamiliaRegistro::Pagos, 8, RutasAlmacen().RutaPagosMO, 0},
      {FamiliaRegistro::Pagos, 8, RutasAlmacen().RutaPagosMO, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ruta.toStdString() + " " + std::to_string(c.registros));
    QFile::remove(c.ruta);
    if (c.registros > 0) Escribir(c.ruta, c.registros);
    auto v = Abrir(c.familia, Vista::Tabla, 1, c.tipoPago);
    ModeloEditor& e = v->Editor();
    int codigo = 'N';
    v->TeclaVentana(codigo, kCtrl);
    ASSERT_EQ(e.ModoEditor, Vista::Creacion);
    EXPECT_EQ(e.ColumnaActual, 1);
    EXPECT_EQ(e.Col(1).Titulo().trimmed(),
              c.familia == FamiliaRegistro::Contratos ? QStringLiteral("Código") : QStringLiteral("Consecutivo"));
    v->Descargar();
  }
}

TEST_F(VentanasRegistro, GuardasDeEliminarEImprimir) {
  Escribir(RutasAlmacen().RutaContratos, 3);
  Escribir(RutasAlmacen().RutaPagosGenerales, 3);
  struct Caso {
    FamiliaRegistro familia;
    int area;
    std::vector<int> derechos;
    int fila;        // 2 is approved
    int boton;       // 0: the key Ctrl+Shift+Delete; 12: the button
    const char* mensaje;  // nullptr: the delete goes on
  };
  const Caso casos[] = {
      {FamiliaRegistro::Contratos, AreaContratos, {DerechoEliminar}, 2, 0, "No puede eliminar contratos aprobados"},
      {FamiliaRegistro::Contratos, AreaContratos, {DerechoEliminar}, 1, 0, nullptr},
      {FamiliaRegistro::Contratos, AreaContratos, {}, 2, 12, "Su nivel de acceso no le permite eliminar Contratos"},
      {FamiliaRegistro::Pagos, AreaPagosGenerales, {DerechoEliminar}, 2, 0, "No puede eliminar pagos aprobados"},
      {FamiliaRegistro::Pagos, AreaPagosGenerales, {DerechoEliminar, DerechoModificarAprobados}, 2, 12, nullptr},
      {FamiliaRegistro::Pagos, AreaPagosGenerales, {}, 1, 0,
       "Su nivel de acceso no le permite eliminar este tipo de Documento"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.area) + " fila " + std::to_string(c.fila) + " boton " + std::to_string(c.boton));
    ReiniciarPermisos();
    Operador(c.area, {});
    for (int d : c.derechos) Permisos().MatrizPermisos[size_t(c.area)][size_t(d)] = -1;
    comandos_.clear();
    GuionUsuario::Limpiar();
    auto v = Abrir(c.familia, Vista::Tabla);
    v->Editor().RegistroActual = c.fila;
    v->Editor().UbicarCajaEdicion();
    if (c.boton) {
      v->ClickHerramienta(c.boton - 1);
    } else {
      int codigo = Tecla::Suprimir;
      v->TeclaCaja(codigo, kCtrlShift);
    }
    if (c.mensaje) {
      EXPECT_TRUE(GuionUsuario::SeMostro(QString::fromUtf8(c.mensaje)));
      EXPECT_TRUE(comandos_.empty());
    } else {
      ASSERT_EQ(comandos_.size(), 1u);
      EXPECT_EQ(comandos_[0], ComandoEditor::EliminarRegistros);
    }
    v->Descargar();
  }

  // Printing without "Imprimir sin aprobar": nothing from the table, the approved record
  // from the card.
  ReiniciarPermisos();
  Operador(AreaContratos, {});
  GuionUsuario::Limpiar();
  auto v = Abrir(FamiliaRegistro::Contratos, Vista::Tabla, 1);
  v->ClickHerramienta(6);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Su nivel de acceso no le permite Imprimir elementos sin Aprobar")));
  EXPECT_EQ(impresiones_, 0);
  v->Descargar();
  v = Abrir(FamiliaRegistro::Contratos, Vista::Ficha, 2);
  int codigo = 'P';
  v->TeclaVentana(codigo, kCtrl);
  EXPECT_EQ(impresiones_, 1);
  v->Descargar();
}

TEST_F(VentanasRegistro, ComandosVariosDeCadaVista) {
  Escribir(RutasAlmacen().RutaContratos, 3);
  Escribir(RutasAlmacen().RutaPagosGenerales, 3);
  QStringList textos;
  std::vector<bool> ocultos;
  int eleccion = 0;
  ServiciosVentanasEditor().PedirComandoVarios = [&](const QStringList& t, const std::vector<bool>& o) {
    textos = t;
    ocultos = o;
    return eleccion;
  };
  struct Caso {
    FamiliaRegistro familia;
    int vista;
    int entradas;
    std::vector<int> ofrecidas;
  };
  const Caso casos[] = {
      {FamiliaRegistro::Contratos, Vista::Tabla, 15, {1, 2, 3, 4, 5, 6, 15}},
      {FamiliaRegistro::Contratos, Vista::Ficha, 15, {1, 7, 8, 9, 10, 11, 12, 13, 15}},
      {FamiliaRegistro::Contratos, Vista::Creacion, 15, {1, 7, 8, 9, 13, 14, 15}},
      {FamiliaRegistro::Pagos, Vista::Tabla, 14, {1, 2, 3, 4, 5, 6, 11}},
      {FamiliaRegistro::Pagos, Vista::Creacion, 14, {1, 7, 8, 9, 11, 12, 14}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.entradas) + " vista " + std::to_string(c.vista));
    auto v = Abrir(c.familia, c.vista);
    int codigo = Tecla::Enter;
    v->TeclaCaja(codigo, Mayus::Alt);  // Alt+Enter
    ASSERT_EQ(textos.size(), c.entradas);
    std::vector<int> ofrecidas;
    for (size_t i = 0; i < ocultos.size(); ++i)
      if (!ocultos[i]) ofrecidas.push_back(int(i) + 1);
    EXPECT_EQ(ofrecidas, c.ofrecidas);
    v->Descargar();
  }
  EXPECT_EQ(textos.back(), QStringLiteral("Deshacer Cambios [Ctrl+May+Z]"));
  // The payment window without its setting offers no menu.
  Config().VerComandosCrearVarios = 0;
  textos.clear();
  {
    auto p = Abrir(FamiliaRegistro::Pagos, Vista::Ficha);
    int codigo = Tecla::Enter;
    p->TeclaCaja(codigo, Mayus::Alt);
    EXPECT_EQ(codigo, 0);
    EXPECT_TRUE(textos.isEmpty());
    p->Descargar();
  }
  Config().VerComandosCrearVarios = -1;
  // "Deshacer Cambios" sends its key: the card reads its record again.
  auto v = Abrir(FamiliaRegistro::Contratos, Vista::Ficha, 1);
  v->Editor().GuardarCelda("OTRO", 1, 3);
  ASSERT_TRUE(v->Editor().CambiosPendientes);
  eleccion = 15;
  v->ClickHerramienta(14);
  EXPECT_FALSE(v->Editor().CambiosPendientes);
  EXPECT_EQ(v->Editor().CeldasEditor[0][2], "P1");
  v->Descargar();
}

// "Anular/Activar Documento" names no key in the card's "Comandos Varios" of contracts and
// of both payment kinds, and no entry there names Ctrl+Shift+A: that key does nothing on a
// payment's card, while the entry runs the annulment.
TEST_F(VentanasRegistro, AnularActivarSinTeclaEnElMenu) {
  Escribir(RutasAlmacen().RutaContratos, 3);
  Escribir(RutasAlmacen().RutaPagosGenerales, 3);
  Escribir(RutasAlmacen().RutaPagosMO, 3);
  QStringList textos;
  int eleccion = 0;
  ServiciosVentanasEditor().PedirComandoVarios = [&](const QStringList& t, const std::vector<bool>&) {
    textos = t;
    return eleccion;
  };
  struct Caso {
    FamiliaRegistro familia;
    int tipoPago, entrada;
  };
  for (const Caso& c : {Caso{FamiliaRegistro::Contratos, 7, 11}, Caso{FamiliaRegistro::Pagos, 7, 13},
                        Caso{FamiliaRegistro::Pagos, 8, 13}}) {
    SCOPED_TRACE(c.tipoPago + 10 * int(c.familia == FamiliaRegistro::Pagos));
    anulaciones_ = 0;
    comandos_.clear();
    auto v = Abrir(c.familia, Vista::Ficha, 1, c.tipoPago);
    eleccion = 0;
    int codigo = Tecla::Enter;
    v->TeclaCaja(codigo, Mayus::Alt);
    ASSERT_GE(textos.size(), c.entrada);
    EXPECT_EQ(textos[c.entrada - 1], QStringLiteral("Anular/Activar Documento"));
    for (const QString& t : textos) EXPECT_FALSE(t.contains(QStringLiteral("May+A"))) << t.toStdString();
    if (c.familia == FamiliaRegistro::Pagos) {
      const auto celdas = v->Editor().CeldasEditor;
      codigo = 'A';
      v->TeclaCaja(codigo, kCtrlShift);
      EXPECT_EQ(anulaciones_, 0);
      EXPECT_TRUE(comandos_.empty());
      EXPECT_EQ(v->Editor().CeldasEditor, celdas);
    }
    eleccion = c.entrada;
    codigo = Tecla::Enter;
    v->TeclaCaja(codigo, Mayus::Alt);
    EXPECT_EQ(anulaciones_, 1);
    v->Descargar();
  }
}

TEST_F(VentanasRegistro, ClicEnColumnaBloqueadaYControlArribaDelPago) {
  Escribir(RutasAlmacen().RutaContratos, 3);
  auto v = Abrir(FamiliaRegistro::Contratos, Vista::Tabla);
  ModeloEditor& e = v->Editor();
  e.Caja.Texto = QStringLiteral("TECLEADO");
  const int antes = e.ColumnaActual;
  // Column 5 (Valor Amortizado) is locked: the click changes nothing, not even the cell.
  e.ClicEditor(1, 0, e.XColumna(5) + 5, e.YRenglon(2) + 2);
  EXPECT_EQ(e.ColumnaActual, antes);
  EXPECT_EQ(e.RegistroActual, 1);
  EXPECT_EQ(e.CeldasEditor[0][size_t(antes - 1)], "");
  e.Caja.Texto.clear();
  v->Descargar();

  // Ctrl+Up of the payment card saves; a refused save beeps.
  Escribir(RutasAlmacen().RutaPagosGenerales, 2);
  v = Abrir(FamiliaRegistro::Pagos, Vista::Ficha);
  v->Editor().Ganchos.Validar = [](const std::string&, int32_t, bool) { return false; };
  v->Editor().GuardarCelda("OTRO", 1, 2);
  int codigo = Tecla::Arriba;
  v->TeclaVentana(codigo, kCtrl);
  EXPECT_EQ(codigo, 0);
  EXPECT_EQ(v->Pitidos, 1);
  v->Editor().Ganchos.Validar = nullptr;
  GuionUsuario::Responder(RespNo, QStringLiteral("Pagos"));
  v->Descargar();
}

TEST_F(VentanasRegistro, ListasDeLaFicha) {
  // Three centres, a contract to copy with its lines.
  std::string centros;
  for (int i = 1; i <= 3; ++i) {
    std::string r = prueba::NuevoCentro("C" + std::to_string(i));
    FijarCampo(r, Diseno(TipoRegistro::Centro).Campo(RegCentro::ValorUnitario), std::to_string(100 * i));
    centros += r;
  }
  ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaCentros, centros));
  IndiceCargar(false, RutasAlmacen().RutaCentros, RegCentro::Largo, 1, 9, &IndicesAlmacen().IndiceCentros);
  Escribir(RutasAlmacen().RutaContratos, 2);
  {
    std::string todo = prueba::LeerBytes(RutasAlmacen().RutaContratos);
    std::string k2 = todo.substr(14014);
    FijarLineaPago(k2, 1, {"C1", "MURO", "5", "100", "3"});
    todo.replace(14014, 14014, k2);
    ASSERT_TRUE(prueba::EscribirBytes(RutasAlmacen().RutaContratos, todo));
    IndiceCargar(false, RutasAlmacen().RutaContratos, 14014, 1, 9, &IndicesAlmacen().IndiceContratos);
  }
  std::vector<QString> titulos;
  std::vector<QString> respuestas;
  ServiciosVentanasEditor().MostrarLista = [&](const ParametrosVentana& p) {
    titulos.push_back(p.TituloVentana);
    for (const QString& r : respuestas) {
      p.EtiquetaRetornoVentana(QString());
      p.EtiquetaRetornoVentana(r);
    }
    return ResultadoVentana{};
  };
  auto Ventana = [](LogicaVentanaRegistro& v) {
    int codigo = Tecla::Tab;
    v.TeclaCaja(codigo, kCtrl);
    EXPECT_EQ(codigo, 0);
  };

  // Field 1 of the card opens nothing; in the creation view the contracts list, whose pick
  // copies that contract's lines after the question.
  auto v = Abrir(FamiliaRegistro::Contratos, Vista::Ficha, 1);
  ModeloEditor& e = v->Editor();
  e.ColumnaActual = 1;
  e.UbicarCajaEdicion();
  Ventana(*v);
  EXPECT_TRUE(titulos.empty());
  int codigo = 'N';
  v->TeclaVentana(codigo, kCtrl);
  ASSERT_EQ(e.ModoEditor, Vista::Creacion);
  e.ColumnaActual = 1;
  e.UbicarCajaEdicion();
  respuestas = {QStringLiteral("CONTROLTAB"), QStringLiteral("000000002")};
  GuionUsuario::Responder(RespSi, QStringLiteral("el Contrato [000000002]"));
  Ventana(*v);
  ASSERT_EQ(titulos, std::vector<QString>{QStringLiteral(" Contratos ")});
  EXPECT_EQ(e.CeldasEditor[0][35], "C1");
  EXPECT_EQ(e.CeldasEditor[0][36], "MURO");
  EXPECT_EQ(e.CeldasEditor[0][37], "");   // the quantity stays the new contract's
  EXPECT_EQ(e.CeldasEditor[0][38], "100");
  EXPECT_EQ(e.CeldasEditor[0][39], "");   // the executed quantity is not copied
  EXPECT_TRUE(e.CambiosPendientes);

  // The centres' list stays open: three picks fill three lines, from the page's last line
  // on to its first.
  e.ColumnaActual = 36 + 22 * 5;  // line 23
  e.UbicarCajaEdicion();
  respuestas = {QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C9")};
  Ventana(*v);
  EXPECT_EQ(titulos.back(), QStringLiteral(" Centros de Costos "));
  EXPECT_EQ(e.CeldasEditor[0][size_t(36 + 22 * 5 - 1)], "C1");
  EXPECT_EQ(e.CeldasEditor[0][size_t(36 + 22 * 5)], "CENTRO C1");
  EXPECT_EQ(e.CeldasEditor[0][size_t(36 + 22 * 5 + 2)], "100");
  EXPECT_EQ(e.CeldasEditor[0][size_t(36 + 23 * 5 - 1)], "C2");
  EXPECT_EQ(e.CeldasEditor[0][size_t(36 + 23 * 5 + 2)], "200");
  EXPECT_EQ(e.CeldasEditor[0][35], "C9");  // an unknown centre: the code alone
  EXPECT_EQ(e.CeldasEditor[0][36], "MURO");
  EXPECT_EQ(e.ColumnaActual, 41);

  // A date from the calendar goes straight into the cell.
  ServiciosVentanasEditor().PedirFecha = [](const std::string&, int, int) { return std::string("20260301"); };
  e.ColumnaActual = 33;
  e.UbicarCajaEdicion();
  Ventana(*v);
  EXPECT_EQ(e.CeldasEditor[0][32], "20260301");
  GuionUsuario::Responder(RespNo, QStringLiteral("Contratos"));
  v->Descargar();
}

// The windows as the user sees them: pictures, toolbar, the page scroller of the card.
// With VELMARA_CAPTURAS=<folder> each view is left there as a picture (and, under Xvfb,
// the whole screen).
TEST_F(VentanasRegistro, LasTresVistasEnPantalla) {
  ASSERT_TRUE(SembrarCarpetaPrograma());
  Config().DirectorioSkin = QStringLiteral("Skin01");
  Config().FondoFormato = 16777215;
  Config().FondoCelda = 2936308;
  Config().FondoInfo = 14054755;
  Escribir(RutasAlmacen().RutaContratos, 40);
  Escribir(RutasAlmacen().RutaPagosGenerales, 3);
  const QByteArray carpeta = qgetenv("VELMARA_CAPTURAS");
  auto Capturar = [&](QWidget& w, const QString& nombre) {
    if (carpeta.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(carpeta));
    w.grab().save(QString::fromLocal8Bit(carpeta) + u'/' + nombre + QStringLiteral(".png"));
    prueba::CapturarPantalla(nombre + QStringLiteral("_pantalla"));
  };
  for (FamiliaRegistro f : {FamiliaRegistro::Contratos, FamiliaRegistro::Pagos}) {
    const bool contratos = f == FamiliaRegistro::Contratos;
    SCOPED_TRACE(contratos ? "contratos" : "pagos");
    EstadoVentanas()[contratos ? 5 : 16] = VistaVentana{Vista::Tabla, 1, 1, 2, 1};
    VentanaRegistro w(std::make_unique<LogicaVentanaRegistro>(f, 7, RolesEditorRegistro{}, Comandos()));
    ASSERT_TRUE(w.Cargar());
    w.show();
    QApplication::processEvents();
    w.Logica().Editor().ActivarEditor();
    w.Actualizar();
    const QString nombre = contratos ? QStringLiteral("contratos") : QStringLiteral("pagos");
    EXPECT_EQ(w.Imagen(0)->pos(), QPoint(130, 6));
    EXPECT_FALSE(w.AccionHerramienta(0)->isEnabled());
    EXPECT_FALSE(w.MarcoDesplazador()->isVisible());
    // The window takes its picture's size.
    EXPECT_EQ(w.Vista()->size(), QSize(1015, 740));
    Capturar(w, nombre + QStringLiteral("_tabla"));
    QTest::keyClick(w.Vista()->Caja(), Qt::Key_U, Qt::ControlModifier);
    ASSERT_EQ(w.Logica().Editor().ModoEditor, Vista::Ficha);
    EXPECT_TRUE(w.MarcoDesplazador()->isVisible());
    // The lower arrow turns to the next page of lines.
    QTest::mouseClick(w.FlechaDesplazador(1), Qt::LeftButton);
    EXPECT_EQ(w.Logica().Editor().PrimerRenglon, 25);
    Capturar(w, nombre + QStringLiteral("_ficha"));
    QTest::keyClick(w.Vista()->Caja(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(w.Logica().Editor().ModoEditor, Vista::Creacion);
    EXPECT_FALSE(w.Imagen(10)->isVisible());  // no marking in the creation view
    EXPECT_TRUE(w.Imagen(16)->isVisible());
    Capturar(w, nombre + QStringLiteral("_creacion"));
    ASSERT_TRUE(w.close());
    EXPECT_EQ(EstadoVentanas()[contratos ? 5 : 16].Modo, Vista::Creacion);
  }
}

}  // namespace
}  // namespace velmara
