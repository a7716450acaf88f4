// "Comandos Varios" of the document window and the commands on the card's lines, on a
// real store in a temporary folder: the session driven by its keys and menu entries,
// answers scripted, the cells and the files compared.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <memory>

#include "documents/sesion_documento.h"
#include "editor/dialogo_columna.h"
#include "editor/teclas_editor.h"
#include "kernel/estado_ventanas.h"
#include "kernel/permisos.h"
#include "kernel/prefijos.h"
#include "kernel/transaccion.h"
#include "kernel/ventanas_datos.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/documents/sesion_prueba.h"
#include "tests/documents/fotos.h"

namespace velmara::prueba {
namespace {

constexpr int kCtrlShift = Mayus::Ctrl | Mayus::Shift;

std::string ConCubierta(std::string r, int renglon, const std::string& cubierta) {
  FijarCampo(r, RegDocumento::CampoCubierta(renglon), cubierta);
  FijarCampo(r, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Referencia), "OBRA NORTE");
  return r;
}

class VariosDocumento : public SesionPrueba {
 protected:
  void SetUp() override {
    SesionPrueba::SetUp();
    FijarGuionDialogos(nullptr);
    Config().VerComandosCrearVarios = -1;
    const TablaRutasAlmacen& r = RutasAlmacen();
    const DisenoRegistro& d = Diseno(TipoRegistro::Insumo);
    // A1: 10 requested and 12 ordered, 7 received, 3 issued; gross price 25.
    std::string a1 = NuevoInsumo("A1", "MAT", "0", "0");
    FijarCampo(a1, d.Campo(RegInsumo::Solicitudes), "10");
    FijarCampo(a1, d.Campo(RegInsumo::Ordenes), "12");
    FijarCampo(a1, d.Campo(RegInsumo::Entradas), "7");
    FijarCampo(a1, d.Campo(RegInsumo::Salidas), "3");
    FijarCampo(a1, d.Campo(RegInsumo::PrecioBruto), "25");
    Agregar(r.RutaInsumos, RegInsumo::Largo, a1);
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A2", "MAT", "0", "0"));
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("Q1", "EQU", "0", "0"));
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("300", "MAT", "0", "0"));
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("1000", "MAT", "0", "0"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C2"));
    Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
    std::string empleado = RegistroEnBlanco(RegEmpleado::Largo);
    FijarCampo(empleado, Diseno(TipoRegistro::Empleado).Campo(RegEmpleado::Codigo), "E1");
    Agregar(r.RutaEmpleados, RegEmpleado::Largo, empleado);
    Agregar(r.RutaSolicitudes, RegDocumento::Largo,
            ConCubierta(NuevoDocumento("SOL000001", "20240101", {{"A1", "10", "", "", ""}, {"A2", "5", "", "", ""}}, "",
                                       "E1"),
                        1, "8.00"));
    Agregar(r.RutaOrdenes, RegDocumento::Largo,
            NuevoDocumento("ODC000001", "20240102", {{"A1", "1", "10", "", ""}, {"A2", "2", "0", "", ""}}, "", "P1"));
    CargarIndicesAlmacen(false);
    GuionUsuario::Limpiar();
  }
  // The codes of the card's lines up to the last one in use.
  std::vector<std::string> Codigos() {
    std::vector<std::string> v;
    for (int k = 1; k <= RenglonesDocumento; ++k) v.push_back(Celda(k, 1));
    while (!v.empty() && v.back().empty()) v.pop_back();
    return v;
  }
  void Lineas(const std::vector<Linea>& lineas) {
    for (int k = 1; k <= RenglonesDocumento; ++k)
      for (int f = 1; f <= 5; ++f) Celda(k, f).clear();
    for (size_t i = 0; i < lineas.size(); ++i) {
      const Linea& l = lineas[i];
      const int k = int(i) + 1;
      Celda(k, 1) = l.codigo, Celda(k, 2) = l.cantidad, Celda(k, 3) = l.valor, Celda(k, 4) = l.cuarto,
      Celda(k, 5) = l.quinto;
    }
  }
  void Tecla(int codigo, int shift, int renglon) {
    E().ColumnaActual = ColumnaRenglon(renglon, 1);
    E().Caja.Texto = QString::fromStdString(Celda(renglon, 1));
    int c = codigo;
    sesion_->TeclaCaja(c, shift);
  }
  Foto Tomar() const { return TomarFoto(Datos()); }

};

// Which entries each view shows for each kind, and that the menu shows nothing without
// its setting.
TEST_F(VariosDocumento, EntriesShownByViewAndKind) {
  auto Visibles = [](int vista, int tipo, bool recursos) {
    std::vector<int> v;
    const std::vector<bool> o = OcultosComandosVarios(vista, tipo, recursos);
    for (size_t i = 0; i < o.size(); ++i)
      if (!o[i]) v.push_back(int(i) + 1);
    return v;
  };
  using V = std::vector<int>;
  struct Caso {
    int vista, tipo;
    bool recursos;
    V visibles;
  };
  const Caso casos[] = {
      {Vista::Tabla, DocSolicitudes, false, V{1, 2, 3, 4, 5, 6, 22, 24, 27}},
      {Vista::Tabla, DocOrdenes, false, V{1, 2, 3, 4, 5, 6, 18, 22, 24, 25, 27}},
      {Vista::Ficha, DocSolicitudes, true, V{1, 7, 8, 9, 10, 13, 14, 16, 20, 22, 26, 27}},
      {Vista::Ficha, DocOrdenes, false, V{1, 7, 8, 9, 10, 11, 14, 15, 16, 17, 20, 22, 25, 26, 27}},
      {Vista::Ficha, DocEntradas, true, V{1, 7, 8, 9, 10, 11, 14, 15, 16, 17, 20, 22, 23, 26, 27}},
      {Vista::Ficha, DocSalidas, true, V{1, 7, 8, 9, 10, 11, 14, 16, 19, 20, 22, 26, 27}},
      {Vista::Creacion, DocSalidas, false, V{1, 7, 8, 9, 11, 14, 16, 19, 20, 21, 26, 27}},
      {Vista::Creacion, DocTraslados, true, V{1, 7, 8, 9, 11, 14, 16, 17, 20, 21, 26, 27}},
      {Vista::Creacion, DocIngresos, false, V{1, 7, 8, 9, 11, 14, 16, 17, 20, 21, 26, 27}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << "view " << c.vista << " kind " << c.tipo);
    EXPECT_EQ(Visibles(c.vista, c.tipo, c.recursos), c.visibles);
  }
  const QStringList textos = TextosComandosVarios(DocEntradas);
  ASSERT_EQ(textos.size(), NumComandosVarios);
  EXPECT_EQ(textos[6], QStringLiteral("Eliminar Renglón [May+Suprimir]"));
  EXPECT_EQ(textos[14], QStringLiteral("Desasociar Orden de Compra"));
  EXPECT_EQ(TextosComandosVarios(DocOrdenes)[14], QStringLiteral("Desasociar Solicitud de Insumos"));

  // Alt+Enter asks with the view's list; the setting off shows nothing.
  int preguntas = 0;
  std::vector<bool> ocultos;
  ServiciosVentanasEditor().PedirComandoVarios = [&](const QStringList& t, const std::vector<bool>& o) {
    ++preguntas;
    EXPECT_EQ(t, TextosComandosVarios(DocOrdenes));
    ocultos = o;
    return 0;
  };
  Abrir(DocOrdenes, Vista::Ficha);
  int c = Tecla::Enter;
  sesion_->TeclaCaja(c, Mayus::Alt);
  EXPECT_EQ(preguntas, 1);
  EXPECT_EQ(ocultos, OcultosComandosVarios(Vista::Ficha, DocOrdenes, false));
  Config().VerComandosCrearVarios = 0;
  c = Tecla::Enter;
  sesion_->TeclaCaja(c, Mayus::Alt);
  EXPECT_EQ(preguntas, 1);
}

// Delete, insert, cut and paste through their keys and entries; insert and paste are
// refused while line 29 is in use; the cursor on a header field moves no line.
TEST_F(VariosDocumento, LineKeysAndEntries) {
  Abrir(DocSolicitudes, Vista::Ficha);
  std::vector<Linea> llenas;
  for (int k = 1; k <= RenglonesDocumento; ++k) llenas.push_back({k % 2 ? "A1" : "A2", std::to_string(k), "", "", ""});
  Lineas(llenas);
  E().CambiosPendientes = false;

  // Insert at 1 (key and entry 8) with line 29 in use: refused, said, nothing moved.
  Tecla(Tecla::Insertar, Mayus::Shift, 1);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("renglón 29 está en uso")));
  EXPECT_EQ(Celda(29, 2), "29");
  EXPECT_FALSE(E().CambiosPendientes);
  GuionUsuario::Limpiar();
  sesion_->EjecutarVariosDocumento(8);
  EXPECT_EQ(GuionUsuario::Mostrados().size(), 1u);
  EXPECT_EQ(Celda(1, 2), "1");

  // Deleting line 29 leaves it empty; then an insert at 1 moves everything down.
  Tecla(Tecla::Suprimir, Mayus::Shift, 29);
  EXPECT_EQ(Celda(29, 1), "");
  EXPECT_EQ(Celda(28, 2), "28");
  EXPECT_TRUE(E().CambiosPendientes);
  E().ColumnaActual = ColumnaRenglon(1, 2);
  sesion_->EjecutarVariosDocumento(8);
  EXPECT_EQ(Celda(1, 1), "");
  EXPECT_EQ(Celda(2, 2), "1");
  EXPECT_EQ(Celda(29, 2), "28");

  // Paste with line 29 in use is refused too.
  GuionUsuario::Limpiar();
  Tecla('C', kCtrlShift, 2);
  Tecla('V', kCtrlShift, 1);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("renglón 29 está en uso")));
  EXPECT_EQ(Celda(1, 1), "");

  // Cut line 3 (quantity 2), paste on line 5: the line moves there.
  Lineas({{"A1", "1", "", "", ""}, {"A2", "2", "", "", ""}, {"Q1", "3", "", "", ""}, {"A1", "4", "", "", ""}});
  Tecla('X', kCtrlShift, 3);
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"A1", "A2", "A1"}));
  Tecla('V', kCtrlShift, 3);
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"A1", "A2", "Q1", "A1"}));
  EXPECT_EQ(Celda(3, 2), "3");
  // The clipboard stays: pasted again on line 1.
  Tecla('V', kCtrlShift, 1);
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"Q1", "A1", "A2", "Q1", "A1"}));

  // On a header field: nothing moves, delete still marks the document changed.
  E().CambiosPendientes = false;
  E().ColumnaActual = RegDocumento::Referencia;
  sesion_->Lineas.Eliminar(true);
  sesion_->Lineas.Copiar();
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"Q1", "A1", "A2", "Q1", "A1"}));
  EXPECT_TRUE(E().CambiosPendientes);
  EXPECT_EQ(sesion_->Lineas.Portapapeles.Campos[0], "Q1");
}

// A cut line pasted elsewhere in its document takes its covered quantity along when the
// document is saved.
TEST_F(VariosDocumento, CoveredQuantityMovesWithItsLine) {
  const std::string antes = Documento(DocSolicitudes, 1);
  Abrir(DocSolicitudes, Vista::Ficha);
  Tecla('X', kCtrlShift, 1);
  Tecla('V', kCtrlShift, 2);
  ASSERT_EQ(Codigos(), (std::vector<std::string>{"A2", "A1"}));
  ASSERT_TRUE(sesion_->GrabarDocumento(true));
  const std::string despues = Documento(DocSolicitudes, 1);
  EXPECT_EQ(LeerCampo(despues, RegDocumento::CampoCubierta(1)), LeerCampo(antes, RegDocumento::CampoCubierta(2)));
  EXPECT_EQ(LeerCampo(despues, RegDocumento::CampoCubierta(2)), "8.00      ");
  EXPECT_EQ(LeerCampo(despues, CampoRenglonDocumento(2, 2)), LeerCampo(antes, CampoRenglonDocumento(1, 2)));
}

TEST_F(VariosDocumento, SortingAsksAndPutsBlankLinesLast) {
  Abrir(DocSolicitudes, Vista::Ficha);
  Lineas({{"300", "1", "", "", ""}, {"1000", "2", "", "", ""}, {"", "", "", "", ""}, {"A1", "4", "", "", ""}});
  E().CambiosPendientes = false;
  GuionUsuario::Responder(RespNo, QStringLiteral("los insumos del Documento?"));
  Tecla('O', kCtrlShift, 1);
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"300", "1000", "", "A1"}));
  EXPECT_FALSE(E().CambiosPendientes);
  GuionUsuario::Responder(RespSi, QStringLiteral("los insumos del Documento?"));
  sesion_->EjecutarVariosDocumento(9);
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"1000", "300", "A1"}));
  EXPECT_EQ(Celda(1, 2), "2");
  EXPECT_TRUE(E().CambiosPendientes);
}

// Pending quantities by kind (10 requested and 12 ordered give -2 on an order).
TEST_F(VariosDocumento, PendingQuantities) {
  struct Caso {
    int tipo;
    std::string esperado;
  };
  for (const Caso& c : {Caso{DocOrdenes, "-2"}, Caso{DocEntradas, "5"}, Caso{DocSalidas, "4"}}) {
    SCOPED_TRACE(c.tipo);
    Abrir(c.tipo, Vista::Creacion);
    Lineas({{"A1", "1", "", "", ""}, {"ZZ", "6", "", "", ""}});
    GuionUsuario::Responder(RespSi, QStringLiteral("cantidades pendientes?"));
    Tecla('U', kCtrlShift, 1);
    EXPECT_EQ(Celda(1, 2), c.esperado);
    EXPECT_EQ(Celda(2, 2), "6");
    EXPECT_TRUE(E().CambiosPendientes);
  }
  // In the table view the key fills the current document's row.
  Abrir(DocOrdenes, Vista::Tabla);
  GuionUsuario::Responder(RespSi, QStringLiteral("cantidades pendientes?"));
  Tecla('U', kCtrlShift, 1);
  EXPECT_EQ(Celda(1, 2), "-2");
  // Requisitions have no pending key.
  Abrir(DocSolicitudes, Vista::Creacion);
  EXPECT_EQ(sesion_->TeclaRenglones('U', kCtrlShift), SesionDocumento::TeclaLinea::Ninguna);
}

// Clipboard rows fill lines 1 on whatever line the cursor is; an unknown code is skipped
// and told once; an order takes the unit value, discount and tax columns too.
TEST_F(VariosDocumento, PastingInsumosFromTheClipboard) {
  Abrir(DocOrdenes, Vista::Creacion);
  Lineas({{"", "", "", "", ""}, {"", "", "", "", ""}, {"", "", "", "", ""}, {"Q1", "9", "", "", ""}});
  QGuiApplication::clipboard()->setText(QStringLiteral("A1\tInsumo\t3\tUND\t10\t30\t5%\t19%\r\n"
                                                       "ZZ\tNo existe\t4\n"
                                                       "A2\tOtro\t2.5\n"
                                                       "\t\t8\n"
                                                       "1000\n"));
  Tecla('V', Mayus::Ctrl | Mayus::Alt, 10);
  EXPECT_EQ(Celda(1, 1), "A1");
  EXPECT_EQ(Celda(1, 2), "3");
  EXPECT_EQ(Celda(1, 3), "10");
  EXPECT_EQ(Celda(1, 4), "5%");
  EXPECT_EQ(Celda(1, 5), "19%");
  EXPECT_EQ(Celda(2, 1), "");
  EXPECT_EQ(Celda(3, 1), "A2");
  EXPECT_EQ(Celda(3, 2), "2.5");
  EXPECT_EQ(Celda(4, 1), "Q1");  // a blank code leaves its line alone
  EXPECT_EQ(Celda(4, 2), "9");
  EXPECT_EQ(Celda(5, 1), "1000");
  int avisos = 0;
  for (const MensajeMostrado& m : GuionUsuario::Mostrados())
    avisos += m.titulo == QStringLiteral("Pegar Insumos") ? 1 : 0;
  EXPECT_EQ(avisos, 1);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("no existen en el almacén")));
  // An empty clipboard does nothing.
  GuionUsuario::Limpiar();
  QGuiApplication::clipboard()->setText(QStringLiteral("  "));
  sesion_->EjecutarVariosDocumento(26);
  EXPECT_EQ(Celda(1, 1), "A1");
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
}

// A pasted line is completed as a typed code is: the unit value it lacks is the insumo's
// gross price, the tax it lacks the current rate, and the totals follow.
TEST_F(VariosDocumento, PastedInsumosTakeThePriceAndTheCurrentTax) {
  Config().IVAVigente = 19;
  Abrir(DocOrdenes, Vista::Creacion);
  QGuiApplication::clipboard()->setText(QStringLiteral("A1\tInsumo\t3\n"));
  Tecla('V', Mayus::Ctrl | Mayus::Alt, 1);
  EXPECT_EQ(Celda(1, 2), "3");
  EXPECT_EQ(Celda(1, 3), "25");
  EXPECT_EQ(Celda(1, 5), "19%");
  EXPECT_EQ(sesion_->Fila(1)[size_t(RegDocumento::Subtotal - 1)], "75");
}

TEST_F(VariosDocumento, ConsolidatingRepeatedInsumos) {
  struct Caso {
    const char* nombre;
    int tipo;
    std::vector<Linea> lineas;
    std::vector<std::string> codigos;
    std::string cantidad1;
    bool mensaje;
  };
  const Caso casos[] = {
      {"exit, same centre", DocSalidas, {{"A1", "2", "", "C1", ""}, {"", "", "", "", ""}, {"A1", "3.5", "", "C1", ""}},
       {"A1"}, "5.5", false},
      {"exit, different centres", DocSalidas, {{"A1", "2", "", "C1", ""}, {"A1", "3", "", "C2", ""}},
       {"A1", "A1"}, "2", false},
      {"order, different unit values", DocOrdenes, {{"A1", "2", "10", "", ""}, {"A1", "3", "11", "", ""}},
       {"A1", "A1"}, "2", true},
      {"order, same values, blank lines closed", DocOrdenes,
       {{"", "", "", "", ""}, {"A1", "2", "10", "5%", ""}, {"Q1", "1", "4", "", ""}, {"A1", "3", "10.0", "5%", ""}},
       {"A1", "Q1"}, "5", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Abrir(c.tipo, Vista::Creacion);
    GuionUsuario::Limpiar();
    Lineas(c.lineas);
    sesion_->EjecutarVariosDocumento(16);
    EXPECT_EQ(Codigos(), c.codigos);
    EXPECT_EQ(Celda(1, 2), c.cantidad1);
    EXPECT_EQ(GuionUsuario::SeMostro(QStringLiteral("Algunos insumos repetidos no se pudieron consolidar")), c.mensaje);
  }
}

// The factor dialog with its options disabled; lines without a positive unit value stay.
TEST_F(VariosDocumento, MultiplyingAndFillingUnitValues) {
  Abrir(DocOrdenes, Vista::Ficha);
  Lineas({{"A1", "1", "10", "", ""}, {"A2", "1", "0", "", ""}, {"Q1", "1", "-5", "", ""}, {"", "", "7", "", ""}});
  bool deshabilitadas = false;
  FijarGuionDialogos([&](QDialog& q) {
    auto& f = dynamic_cast<frmFactor&>(q);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Multiplicar Precios"));
    deshabilitadas = !f.Todos()->isEnabled();
    f.Caja()->setText(QStringLiteral("1.1"));
    f.ClickAceptar();
  });
  Tecla('F', kCtrlShift, 1);
  EXPECT_TRUE(deshabilitadas);
  EXPECT_EQ(Celda(1, 3), "11");
  EXPECT_EQ(Celda(2, 3), "0");
  EXPECT_EQ(Celda(3, 3), "-5");
  EXPECT_EQ(Celda(4, 3), "7");
  // Cancelled: nothing.
  FijarGuionDialogos([](QDialog& q) { q.reject(); });
  sesion_->EjecutarVariosDocumento(17);
  EXPECT_EQ(Celda(1, 3), "11");
  FijarGuionDialogos(nullptr);
  // Ctrl+Shift+R fills the zero unit value from the insumo's gross price (A2 has none).
  Celda(1, 3) = "";
  Celda(2, 3) = "0";
  Tecla('R', kCtrlShift, 1);
  EXPECT_EQ(Celda(1, 3), "25");
  EXPECT_EQ(Celda(2, 3), "");
  EXPECT_EQ(Celda(3, 3), "-5");
}

// Lines without quantity leave every document of the file in one transaction; a write
// that fails leaves every file as it was.
TEST_F(VariosDocumento, RemovingLinesWithoutQuantity) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaOrdenes, RegDocumento::Largo,
          NuevoDocumento("ODC000002", "20240103", {{"A1", "0", "10", "", ""}, {"A2", "4", "1", "", ""}}, "", "P1"));
  Agregar(r.RutaOrdenes, RegDocumento::Largo,
          NuevoDocumento("ODC000003", "20240104", {{"A1", "3", "10", "", ""}, {"Q1", "", "2", "", ""}}, "", "P1"));
  const std::string primero = Documento(DocOrdenes, 1);
  const std::string tercero = Documento(DocOrdenes, 3);
  Abrir(DocOrdenes, Vista::Tabla);
  // "No" writes nothing.
  const Foto inicial = Tomar();
  GuionUsuario::Responder(RespNo, QStringLiteral("no tengan cantidad"));
  EXPECT_FALSE(sesion_->EliminarSinCantidad());
  EXPECT_EQ(Diferencias(Tomar(), inicial), "");
  const int paso = FallarCadaEscritura(
      {.foto = [this] { return Tomar(); }, .tope = 20},
      [this] {
        GuionUsuario::Responder(RespSi, QStringLiteral("no tengan cantidad"));
        return sesion_->EliminarSinCantidad();
      },
      [](int) { EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No fue posible grabar"))); });
  EXPECT_GE(paso, 3);  // the journal and the two records
  // Only the lines without quantity become blank; the others stay where they were.
  auto Linea = [](const std::string& reg, int k) {
    return reg.substr(size_t(RegDocumento::InicioRenglones - 1 + RegDocumento::LargoRenglon * (k - 1)),
                      size_t(RegDocumento::LargoRenglon));
  };
  const std::string blanco(100, ' ');
  std::string segundo = Documento(DocOrdenes, 2);
  EXPECT_EQ(Linea(segundo, 1), blanco);
  EXPECT_EQ(LeerCampo(segundo, CampoRenglonDocumento(2, 1)), "A2       ");
  EXPECT_EQ(Documento(DocOrdenes, 1), primero);
  std::string esperado = tercero;
  esperado.replace(size_t(RegDocumento::InicioRenglones - 1 + RegDocumento::LargoRenglon), 100, blanco);
  EXPECT_EQ(Documento(DocOrdenes, 3), esperado);
  EXPECT_FALSE(E().CambiosPendientes);
}

// The entries that run a hook call it with the session; entry 23 the current record.
TEST_F(VariosDocumento, EntriesRunTheirCommands) {
  std::vector<int> llamados;
  ServiciosDocumento& s = ServiciosDocumentos();
  s.ExportarResumenEntradas = [&](SesionDocumento&) { llamados.push_back(18); };
  s.CargarRecursosCentro = [&](SesionDocumento&) { llamados.push_back(19); };
  s.PurgarDocumentos = [&](SesionDocumento&) { llamados.push_back(22); };
  s.ExportarDocumentos = [&](SesionDocumento&) { llamados.push_back(24); };
  s.ExportarSiesa = [&](SesionDocumento&) { llamados.push_back(25); };
  std::string imagen;
  s.RecogerInsumosParaRecursos = [&](const std::string& i) { imagen = i; };
  Abrir(DocOrdenes, Vista::Ficha);
  for (int n : {18, 19, 22, 24, 25, 23, 12}) sesion_->EjecutarVariosDocumento(n);
  EXPECT_EQ(llamados, (std::vector<int>{18, 19, 22, 24, 25}));
  EXPECT_EQ(imagen, Documento(DocOrdenes, 1));
  // Entry 7 deletes the cursor's line like Shift+Delete.
  E().ColumnaActual = ColumnaRenglon(1, 3);
  sesion_->EjecutarVariosDocumento(7);
  EXPECT_EQ(Codigos(), (std::vector<std::string>{"A2"}));
}

}  // namespace
}  // namespace velmara::prueba
