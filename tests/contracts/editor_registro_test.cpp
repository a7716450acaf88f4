// The record editor of the contract and payment windows on real .CON and .PGR files in a
// temporary folder: opening, views and their places, the line pages of the card, the
// cell rules in the editor, a record repaired on reading.
#include "contracts/ventanas/editor_registro.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <memory>

#include "contracts/celdas_registro.h"
#include "contracts/registros_contrato.h"
#include "editor/teclas_editor.h"
#include "kernel/configuracion.h"
#include "kernel/disenos.h"
#include "kernel/fechas.h"
#include "kernel/indices_almacen.h"
#include "kernel/registros.h"
#include "kernel/rutas.h"
#include "platform/carpetas.h"
#include "platform/dibujo_texto.h"
#include "tests/apoyo/apoyo.h"

namespace velmara {
namespace {

class EditorRegistro : public prueba::EntornoPrueba {
 protected:
  QString Ruta(const char* nombre) const { return Datos() + QString::fromLatin1(nombre); }

  static std::string Contrato(int n) {
    std::string r = NuevoRegistroContrato();
    char c[16];
    std::snprintf(c, sizeof c, "%09d", n);
    FijarCampoContrato(r, RegContrato::Codigo, c);
    FijarCampoContrato(r, RegContrato::Contratista, "P1");
    return r;
  }
  void Escribir(const QString& ruta, int n) {
    std::string todo;
    for (int i = 1; i <= n; ++i) todo += Contrato(i);
    ASSERT_TRUE(prueba::EscribirBytes(ruta, todo));
  }
  std::unique_ptr<ModeloEditor> Abrir(const QString& ruta, int vista, int registro = 1, int campo = 2,
                                      FamiliaRegistro f = FamiliaRegistro::Contratos, RolesEditorRegistro roles = {},
                                      std::shared_ptr<VistaRegistro>* dibujo = nullptr) {
    auto e = std::make_unique<ModeloEditor>();
    auto d = ConfigurarEditorRegistro(*e, f, ruta, f == FamiliaRegistro::Pagos ? "PG" : "", roles);
    if (dibujo) *dibujo = d;
    e->ModoEditor = vista;
    e->RegistroActual = registro;
    e->ColumnaActual = campo;
    AbrirEditorRegistro(*e, roles);
    return e;
  }
};

TEST_F(EditorRegistro, ArchivoFaltanteOCortoAbreLaCreacionEnSuPrimerCampo) {
  ASSERT_TRUE(prueba::EscribirBytes(Ruta("CORTO.CON"), std::string(100, ' ')));
  for (const char* nombre : {"FALTA.CON", "CORTO.CON"}) {
    SCOPED_TRACE(nombre);
    auto e = Abrir(Ruta(nombre), Vista::Tabla, 5, 40);
    EXPECT_EQ(e->ModoEditor, Vista::Creacion);
    EXPECT_EQ(e->ColumnaActual, 1);
    EXPECT_EQ(e->CeldasEditor[0][0], "000000001");
    EXPECT_EQ(e->PrimerRenglon, 1);
    EXPECT_EQ(e->PrimerCampoVisible, 36);
    EXPECT_EQ(e->UltimoCampoVisible, 36 + 24 * 5 - 1);
  }
  // A payment proposes the kind's prefix and the next number after it.
  auto p = Abrir(Ruta("FALTA.PGR"), Vista::Ficha, 1, 2, FamiliaRegistro::Pagos);
  EXPECT_EQ(p->CeldasEditor[0][0], "PG0000001");
  EXPECT_EQ(CampoInicioRenglones(FamiliaRegistro::Pagos), 30);
  EXPECT_EQ(NumCamposRegistro(FamiliaRegistro::Pagos), 509);
  EXPECT_EQ(NumCamposRegistro(FamiliaRegistro::Contratos), 515);
}

TEST_F(EditorRegistro, FilasDeLaTablaYBarraDeRegistros) {
  struct Caso {
    int registros, filas;
    bool barra;
    int maximo;
  };
  for (const Caso c : {Caso{10, 10, false, 1}, Caso{40, 37, true, 4}}) {
    SCOPED_TRACE(c.registros);
    Escribir(Ruta("TABLA.CON"), c.registros);
    auto e = Abrir(Ruta("TABLA.CON"), Vista::Tabla);
    EXPECT_EQ(e->RenglonesVisibles, c.filas);
    EXPECT_EQ(e->Barra.Visible, c.barra);
    if (c.barra) {
      EXPECT_EQ(e->Barra.Minimo, 1);
      EXPECT_EQ(e->Barra.Maximo, c.maximo);
    }
  }
}

TEST_F(EditorRegistro, DeLaFichaALaTablaConservaElRegistro) {
  Escribir(Ruta("CIEN.CON"), 100);
  struct Caso {
    int registro, primero, fila;
  };
  for (const Caso c : {Caso{40, 38, 3}, Caso{37, 1, 37}, Caso{99, 64, 36}}) {
    SCOPED_TRACE(c.registro);
    auto e = Abrir(Ruta("CIEN.CON"), Vista::Ficha, c.registro, 200);
    ASSERT_TRUE(CambiarModalidad(*e, Vista::Tabla));
    EXPECT_EQ(e->PrimerRegistroVisible, c.primero);
    EXPECT_EQ(e->RegistroActual, c.fila);
    EXPECT_LT(e->ColumnaActual, 36);  // line fields are no columns of the table
    EXPECT_EQ(e->RegistroEnCursor(), c.registro);
  }
}

TEST_F(EditorRegistro, PaginasDeRenglonesDeLaFicha) {
  std::string r = Contrato(1);
  for (int i = 1; i <= 96; ++i) FijarLineaPago(r, i, {"C" + std::to_string(i), "LINEA " + std::to_string(i), "2", "10", ""});
  ASSERT_TRUE(prueba::EscribirBytes(Ruta("PAG.CON"), Contrato(1) + r + Contrato(3)));
  auto e = Abrir(Ruta("PAG.CON"), Vista::Ficha, 2, 200);
  ASSERT_TRUE(e->PaginaRenglonesActiva());
  EXPECT_EQ(e->DesplazadorRenglones.TotalPaginasLineas, 4);
  EXPECT_EQ(e->DesplazadorRenglones.PaginaLineas, 2);
  EXPECT_EQ(e->PrimerRenglon, 25);
  // Field 200 (line 33's Cantidad Ejecutada) is hidden on the card: the edit box takes the
  // next line's Código, on the same page.
  EXPECT_EQ(e->ColumnaActual, 201);
  for (int linea : {25, 33, 48}) EXPECT_EQ(e->TextoCelda(1, 36 + (linea - 1) * 5), "C" + std::to_string(linea));
  EXPECT_TRUE(e->CampoEnPaginaVisible(200));
  EXPECT_FALSE(e->CampoEnPaginaVisible(80));
  EXPECT_FALSE(e->CampoEnPaginaVisible(2));  // a header field is on no page
  // The edit box stands where the same field of the first page stands.
  EXPECT_EQ(e->LugarEnFicha(200), 80);
  EXPECT_EQ(e->LugarEnFicha(80), 0);
  EXPECT_EQ(e->LugarEnFicha(3), 3);
  EXPECT_EQ(e->Caja.Rect.topLeft(), QPoint(e->Col(81).XFicha, e->Col(81).YFicha));

  // With VELMARA_CAPTURAS set, the card of page 2 as drawn, to look at.
  if (const QByteArray carpeta = qgetenv("VELMARA_CAPTURAS"); !carpeta.isEmpty())
    e->Lienzo.save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/ficha_contrato_pagina2.png"));
  EXPECT_TRUE(e->CambiarPaginaRenglones(1));
  EXPECT_EQ(e->ColumnaActual, 321);
  EXPECT_EQ(e->PrimerRenglon, 49);
  EXPECT_EQ(e->DesplazadorRenglones.PaginaLineas, 3);
  EXPECT_TRUE(e->CambiarPaginaRenglones(1));
  EXPECT_EQ(e->ColumnaActual, 441);
  // On the last page the arrow changes nothing, and does not beep.
  EXPECT_FALSE(e->CambiarPaginaRenglones(1));
  EXPECT_EQ(e->ColumnaActual, 441);
  EXPECT_EQ(e->PrimerRenglon, 73);
  EXPECT_EQ(e->DesplazadorRenglones.Pitidos, 0);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(e->CambiarPaginaRenglones(0));
  EXPECT_EQ(e->ColumnaActual, 81);
  EXPECT_EQ(e->PrimerRenglon, 1);
  EXPECT_FALSE(e->CambiarPaginaRenglones(0));
  EXPECT_EQ(e->DesplazadorRenglones.Pitidos, 0);

  // Alt+Down and Alt+Up are the arrows.
  int codigo = 40;
  e->TeclaEditor(codigo, 4);
  EXPECT_EQ(codigo, 0);
  EXPECT_EQ(e->PrimerRenglon, 25);
  EXPECT_EQ(e->ColumnaActual, 201);
  codigo = 38;
  e->TeclaEditor(codigo, 4);
  EXPECT_EQ(e->PrimerRenglon, 1);
  EXPECT_EQ(e->ColumnaActual, 81);

  // In the table view no page turns.
  ASSERT_TRUE(CambiarModalidad(*e, Vista::Tabla));
  EXPECT_FALSE(e->PaginaRenglonesActiva());
  EXPECT_FALSE(e->CambiarPaginaRenglones(1));
}

TEST_F(EditorRegistro, UnaCeldaRechazadaConservaLaPagina) {
  Escribir(Ruta("RECH.CON"), 1);
  int revisadas = 0;
  RolesEditorRegistro roles;
  roles.ValidarCelda = [&](int campo, bool mensajes) {
    ++revisadas;
    EXPECT_FALSE(mensajes);
    EXPECT_EQ(campo, 199);
    return false;
  };
  auto e = Abrir(Ruta("RECH.CON"), Vista::Ficha, 1, 199, FamiliaRegistro::Contratos, roles);
  // A number (letters are refused by the cell itself before the family's check).
  e->Caja.Texto = QStringLiteral("12");
  EXPECT_FALSE(e->CambiarPaginaRenglones(1));
  EXPECT_EQ(revisadas, 1);
  EXPECT_EQ(e->ColumnaActual, 199);
  EXPECT_EQ(e->PrimerRenglon, 25);
  EXPECT_EQ(e->DesplazadorRenglones.PaginaLineas, 2);
  EXPECT_EQ(e->CeldasEditor[0][198], "12");  // the text typed was stored
}

TEST_F(EditorRegistro, DosEditoresGuardanSusPaginas) {
  Escribir(Ruta("DOS.CON"), 2);
  auto a = Abrir(Ruta("DOS.CON"), Vista::Ficha, 1, 40);
  auto b = Abrir(Ruta("DOS.CON"), Vista::Ficha, 2, 40);
  EXPECT_TRUE(b->CambiarPaginaRenglones(1));
  EXPECT_TRUE(b->CambiarPaginaRenglones(1));
  EXPECT_EQ(a->PrimerRenglon, 1);
  EXPECT_EQ(a->DesplazadorRenglones.PaginaLineas, 1);
  EXPECT_EQ(b->PrimerRenglon, 49);
  EXPECT_EQ(b->ColumnaActual, 281);  // field 40 is hidden on the card: line 2's Código
}

TEST_F(EditorRegistro, ReglasDeCeldaEnElEditor) {
  std::string r = Contrato(1);
  FijarLineaPago(r, 1, {"C1", "OBRA", "1500.00", "50%", ""});
  ASSERT_TRUE(prueba::EscribirBytes(Ruta("REGLAS.CON"), r));
  RolesEditorRegistro roles;
  roles.ModeloColumnas = [](ModeloEditor& m) {
    m.Col(38).Formato = "########0.00";
    m.Col(39).Formato = "#######0.00%";
  };
  auto e = Abrir(Ruta("REGLAS.CON"), Vista::Ficha, 1, 2, FamiliaRegistro::Contratos, roles);
  EXPECT_EQ(e->TextoCelda(1, 38), "1500.00");
  EXPECT_EQ(e->TextoCelda(1, 39), "50.00%");
  e->GuardarCelda("1500", 1, 38);
  EXPECT_FALSE(e->CambiosPendientes);
  e->GuardarCelda("1500.5", 1, 38);
  EXPECT_TRUE(e->CambiosPendientes);
  // The edit box's keys follow the field's mask.
  e->ColumnaActual = 38;
  e->UbicarCajaEdicion();
  e->Caja.Texto = QStringLiteral("12.34");
  e->Caja.Cursor = 5;
  int codigo = '5';
  e->FiltrarTeclaEditor(codigo);
  EXPECT_EQ(codigo, 0);
}

TEST_F(EditorRegistro, UnRegistroConRetornoSeReparaAlLeerlo) {
  std::string r = Contrato(1);
  FijarCampoContrato(r, RegContrato::Contratista, "P1\r\nX");
  const std::string otro = Contrato(2);
  ASSERT_TRUE(prueba::EscribirBytes(Ruta("CR.CON"), r + otro));
  auto e = Abrir(Ruta("CR.CON"), Vista::Ficha, 1);
  EXPECT_EQ(e->CeldasEditor[0][2], "P1  X");
  e->CerrarArchivoEditor();
  std::string esperado = r;
  for (char& c : esperado)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  EXPECT_EQ(prueba::LeerBytes(Ruta("CR.CON")), esperado + otro);
}

TEST_F(EditorRegistro, CtrlShiftZDevuelveLoGrabado) {
  Escribir(Ruta("DESHACER.CON"), 5);
  for (int vista : {Vista::Tabla, Vista::Ficha}) {
    SCOPED_TRACE(vista);
    auto e = Abrir(Ruta("DESHACER.CON"), vista, 1, 3);
    const int filas = vista == Vista::Tabla ? 3 : 1;
    for (int r = 1; r <= filas; ++r) e->GuardarCelda("CAMBIADO", r, 3);
    EXPECT_TRUE(e->CambiosPendientes);
    int codigo = 'Z';
    e->TeclaEditor(codigo, 3);
    EXPECT_FALSE(e->CambiosPendientes);
    for (int r = 1; r <= filas; ++r) EXPECT_EQ(e->CeldasEditor[size_t(r - 1)][2], "P1");
    EXPECT_EQ(prueba::LeerBytes(Ruta("DESHACER.CON")).substr(0, 14014), Contrato(1));
  }
}

TEST_F(EditorRegistro, OrdenDeCamposDeLaFicha) {
  Escribir(Ruta("ORDEN.CON"), 1);
  struct Caso {
    FamiliaRegistro familia;
    const char* archivo;
    int tecla;
    std::vector<int> campos;  // from the first, each key leads to the next
  };
  const int enter = 13, abajo = 40, arriba = 38;
  const Caso casos[] = {
      {FamiliaRegistro::Contratos, "ORDEN.CON", enter, {3, 32, 33, 4, 36, 38}},  // a line's Descripción is locked
      {FamiliaRegistro::Contratos, "ORDEN.CON", enter, {26, 1, 2}},
      {FamiliaRegistro::Contratos, "ORDEN.CON", abajo, {36, 41, 46}},
      {FamiliaRegistro::Contratos, "ORDEN.CON", arriba, {41, 36, 4, 33, 32, 3, 2, 1, 26}},
      {FamiliaRegistro::Contratos, "ORDEN.CON", arriba, {8, 154}},
      {FamiliaRegistro::Pagos, "ORDEN.PGR", enter, {6, 30, 31}},
      {FamiliaRegistro::Pagos, "ORDEN.PGR", enter, {27, 1}},
      {FamiliaRegistro::Pagos, "ORDEN.PGR", arriba, {1, 27}},
      {FamiliaRegistro::Pagos, "ORDEN.PGR", arriba, {35, 30, 6}},
  };
  Escribir(Ruta("ORDEN.PGR"), 1);
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.archivo) + " " + std::to_string(c.tecla) + " desde " + std::to_string(c.campos[0]));
    auto e = Abrir(Ruta(c.archivo), Vista::Ficha, 1, c.campos[0], c.familia);
    ASSERT_EQ(e->ColumnaActual, c.campos[0]);
    for (size_t i = 1; i < c.campos.size(); ++i) {
      int codigo = c.tecla;
      e->TeclaEditorFicha(codigo, 0);
      EXPECT_EQ(codigo, 0);
      EXPECT_EQ(e->ColumnaActual, c.campos[i]);
    }
  }
  // On a later page the lines' order keeps to the page.
  auto e = Abrir(Ruta("ORDEN.CON"), Vista::Ficha, 1, 4);
  ASSERT_TRUE(e->CambiarPaginaRenglones(1));
  e->ColumnaActual = 4;
  e->UbicarCajaEdicion();
  int codigo = enter;
  e->TeclaEditorFicha(codigo, 0);
  EXPECT_EQ(e->ColumnaActual, 156);
  e->ColumnaActual = 35;
  codigo = enter;
  e->TeclaEditorFicha(codigo, 0);
  EXPECT_EQ(e->ColumnaActual, 156);
}

TEST_F(EditorRegistro, InicioFinYPasosDeLaFicha) {
  Escribir(Ruta("TECLAS.CON"), 1);
  Escribir(Ruta("TECLAS.PGR"), 1);
  const int inicio = 36, fin = 35, tab = 9, derecha = 39, izquierda = 37, enter = 13;
  struct Caso {
    FamiliaRegistro familia;
    int desde, tecla, shift, hasta;
  };
  const int S = Mayus::Shift;
  const Caso casos[] = {
      // Contracts (lines from 36; a page's last line is 24: fields 151..155).
      {FamiliaRegistro::Contratos, 3, fin, 0, 36},
      {FamiliaRegistro::Contratos, 36, fin, 0, 39},    // the line's last field is hidden
      {FamiliaRegistro::Contratos, 39, fin, 0, 154},   // Valor Unitario: the page's last line
      {FamiliaRegistro::Contratos, 154, fin, 0, 26},   // ... and from there Observaciones
      {FamiliaRegistro::Contratos, 8, fin, 0, 8},
      {FamiliaRegistro::Contratos, 154, inicio, 0, 151},
      {FamiliaRegistro::Contratos, 151, inicio, 0, 36},
      {FamiliaRegistro::Contratos, 36, inicio, 0, 1},
      {FamiliaRegistro::Contratos, 8, inicio, 0, 154},
      {FamiliaRegistro::Contratos, 33, inicio, 0, 31},
      {FamiliaRegistro::Contratos, 31, inicio, 0, 36},
      // Payments (lines from 30; Valor Unitario locked on the card).
      {FamiliaRegistro::Pagos, 31, fin, 0, 32},
      {FamiliaRegistro::Pagos, 32, fin, 0, 147},
      {FamiliaRegistro::Pagos, 147, fin, 0, 27},
      {FamiliaRegistro::Pagos, 27, inicio, 0, 147},
      {FamiliaRegistro::Pagos, 6, inicio, 0, 1},
      // Tab and Right step inside the lines of the page and wrap; on a header they stay.
      {FamiliaRegistro::Contratos, 38, tab, 0, 39},
      {FamiliaRegistro::Contratos, 39, derecha, 0, 41},  // Cantidad Ejecutada hidden, Descripción locked
      {FamiliaRegistro::Contratos, 154, tab, 0, 36},
      {FamiliaRegistro::Contratos, 36, tab, S, 154},
      {FamiliaRegistro::Contratos, 41, izquierda, 0, 39},
      {FamiliaRegistro::Contratos, 3, tab, 0, 3},
      // Shift+Enter: the same field of the next line, from the last line to the first.
      {FamiliaRegistro::Contratos, 38, enter, S, 43},
      {FamiliaRegistro::Contratos, 153, enter, S, 38},
      {FamiliaRegistro::Pagos, 32, enter, S, 37},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.desde) + " tecla " + std::to_string(c.tecla) + " shift " + std::to_string(c.shift));
    auto e = Abrir(Ruta(c.familia == FamiliaRegistro::Contratos ? "TECLAS.CON" : "TECLAS.PGR"), Vista::Ficha, 1,
                   c.desde, c.familia);
    ASSERT_EQ(e->ColumnaActual, c.desde);
    int codigo = c.tecla;
    e->TeclaEditor(codigo, c.shift);
    EXPECT_EQ(codigo, 0);
    EXPECT_EQ(e->ColumnaActual, c.hasta);
  }
}

// Home on the header fields after Observaciones takes the lines' rule as if they were
// lines before the page: contracts 27 to 30 to Observaciones (26), payments 28 and 29 to
// 25 (then forward over what the card does not stop on). The card never stops on these
// fields itself (locked or hidden), so the rule is asked directly.
TEST_F(EditorRegistro, InicioDeLosCamposTrasObservaciones) {
  Escribir(Ruta("TRAS.CON"), 1);
  Escribir(Ruta("TRAS.PGR"), 1);
  auto k = Abrir(Ruta("TRAS.CON"), Vista::Ficha, 1, 1, FamiliaRegistro::Contratos);
  for (int f : {27, 28, 30}) {
    k->ColumnaActual = f;
    EXPECT_EQ(CampoInicioFinFicha(*k, FamiliaRegistro::Contratos, 36), 26) << f;
  }
  for (int f : {32, 35}) {
    k->ColumnaActual = f;
    EXPECT_EQ(CampoInicioFinFicha(*k, FamiliaRegistro::Contratos, 36), 31) << f;
  }
  auto p = Abrir(Ruta("TRAS.PGR"), Vista::Ficha, 1, 1, FamiliaRegistro::Pagos);
  int esperado = 25;
  while (p->Col(esperado).Oculta || p->Col(esperado).Bloqueada) ++esperado;
  for (int f : {28, 29}) {
    p->ColumnaActual = f;
    EXPECT_EQ(CampoInicioFinFicha(*p, FamiliaRegistro::Pagos, 36), esperado) << f;
  }
}

TEST_F(EditorRegistro, CadaMovimientoDeLaFichaRevisaLaCelda) {
  std::string r = Contrato(1);
  for (int i = 1; i <= 7; ++i) FijarLineaPago(r, i, {"C" + std::to_string(i), "", std::to_string(i), "10", ""});
  ASSERT_TRUE(prueba::EscribirBytes(Ruta("REV.CON"), r));
  std::vector<int> revisadas;
  RolesEditorRegistro roles;
  roles.ValidarCelda = [&](int campo, bool mensajes) {
    EXPECT_FALSE(mensajes);
    revisadas.push_back(campo);
    return false;  // the answer does not stop the move
  };
  auto e = Abrir(Ruta("REV.CON"), Vista::Ficha, 1, 3, FamiliaRegistro::Contratos, roles);
  e->Caja.Texto = QStringLiteral("P2");
  int codigo = 13;
  e->TeclaEditor(codigo, 0);
  EXPECT_EQ(e->ColumnaActual, 32);
  EXPECT_EQ(e->CeldasEditor[0][2], "P2");
  EXPECT_EQ(revisadas, std::vector<int>{3});
  // Ctrl+Enter on line 7's Cantidad takes line 6's and goes to line 8; on line 1 nothing.
  const int cantidad7 = 36 + 6 * 5 + 2;
  e->ColumnaActual = cantidad7;
  e->UbicarCajaEdicion();
  codigo = 13;
  e->TeclaEditor(codigo, Mayus::Ctrl);
  EXPECT_EQ(e->CeldasEditor[0][size_t(cantidad7 - 1)], "6.00");
  EXPECT_EQ(e->ColumnaActual, cantidad7 + 5);
  EXPECT_TRUE(e->CambiosPendientes);
  e->ColumnaActual = 38;
  e->UbicarCajaEdicion();
  codigo = 187;
  e->TeclaEditor(codigo, Mayus::Ctrl);
  EXPECT_EQ(e->ColumnaActual, 38);
  EXPECT_EQ(e->CeldasEditor[0][37], "1");
}

// The card over its picture: what the window draws over the editor's cells.
class DibujoRegistro : public EditorRegistro {
 protected:
  void SetUp() override {
    EditorRegistro::SetUp();
    ASSERT_TRUE(SembrarCarpetaPrograma());
    Config().DirectorioSkin = QStringLiteral("Skin01");
  }
  // Whether the canvas shows something over the picture inside r.
  static bool Pintado(const ModeloEditor& e, const QRect& r) { return e.Lienzo.copy(r) != e.Marco.copy(r); }
  // A file of the kind with its code index loaded where the store keeps it.
  static void Archivo(TipoRegistro tipo, const QString& ruta, IndiceCodigos* indice,
                      const std::vector<std::vector<std::string>>& filas) {
    const DisenoRegistro& d = Diseno(tipo);
    std::string todo;
    for (const auto& f : filas) {
      std::string r = RegistroEnBlanco(d.Largo);
      for (size_t k = 0; k < f.size(); ++k)
        if (!f[k].empty()) FijarCampo(r, d.Campo(int(k) + 1), f[k]);
      todo += r;
    }
    ASSERT_TRUE(prueba::EscribirBytes(ruta, todo));
    IndiceCargar(false, ruta, d.Largo, 1, 9, indice);
  }
  using CamposContrato = std::vector<std::pair<int, std::string>>;
  // The supplier "ACME" (P1) and contracts 1 and 2 with the fields given, where the
  // payments look them up.
  void ProveedorYContratos(const CamposContrato& campos1, const CamposContrato& campos2) {
    Archivo(TipoRegistro::Proveedor, Ruta("D.PRO"), &IndicesAlmacen().IndiceProveedores, {{"P1", "ACME", "", "", "", "", "", "900"}});
    RutasAlmacen().RutaProveedores = Ruta("D.PRO");
    std::string contratos;
    int n = 0;
    for (const CamposContrato* campos : {&campos1, &campos2}) {
      std::string k = Contrato(++n);
      for (const auto& [campo, valor] : *campos) FijarCampoContrato(k, campo, valor);
      contratos += k;
    }
    ASSERT_TRUE(prueba::EscribirBytes(Ruta("D.CON"), contratos));
    IndiceCargar(false, Ruta("D.CON"), 14014, 1, 9, &IndicesAlmacen().IndiceContratos);
    RutasAlmacen().RutaContratos = Ruta("D.CON");
  }
};

TEST_F(DibujoRegistro, FichaConTotalesDescripcionesYAnulado) {
  Archivo(TipoRegistro::Proveedor, Ruta("A.PRO"), &IndicesAlmacen().IndiceProveedores,
          {{"P1", "ACME", "", "", "", "", "", "900-1"}});
  RutasAlmacen().RutaProveedores = Ruta("A.PRO");
  std::string anulado = Contrato(1);
  FijarCampoContrato(anulado, 30, "X");
  FijarCampoContrato(anulado, 4, "20260230");
  FijarLineaPago(anulado, 1, {"C1", "OBRA", "2", "10", ""});
  std::string vigente = Contrato(2);
  FijarCampoContrato(vigente, RegContrato::Contratista, "P9");
  ASSERT_TRUE(prueba::EscribirBytes(Ruta("DIB.CON"), anulado + vigente));

  // The window's totals: Total Nominal from the lines, written into its cell too.
  int llamadas = 0;
  RolesEditorRegistro roles;
  ModeloEditor* modelo = nullptr;
  roles.Totales = [&](std::vector<double>& t) {
    ++llamadas;
    ASSERT_EQ(t.size(), 11u);
    double nominal = 0;
    for (int i = 0; i < 96; ++i)
      nominal += ValorCelda(modelo->CeldasEditor[0][size_t(36 + 5 * i + 1)]) * ValorCelda(modelo->CeldasEditor[0][size_t(36 + 5 * i + 2)]);
    t[0] = t[10] = nominal;
    modelo->CeldasEditor[0][6] = std::to_string(int(nominal));
  };
  auto e = std::make_unique<ModeloEditor>();
  modelo = e.get();
  auto vista = ConfigurarEditorRegistro(*e, FamiliaRegistro::Contratos, Ruta("DIB.CON"), "", roles);
  e->ModoEditor = Vista::Ficha;
  e->RegistroActual = 1;
  e->ColumnaActual = 38;
  AbrirEditorRegistro(*e, roles);
  EXPECT_TRUE(e->ImagenFicha.endsWith(QStringLiteral("Skin01/contra02.bmp")));
  EXPECT_EQ(e->Marco.size(), QSize(1015, 740));  // the picture's size
  EXPECT_GT(llamadas, 0);
  ASSERT_EQ(vista->Totales().size(), 11u);
  EXPECT_EQ(vista->Totales()[0], 20);

  const int H = e->AltoRenglon;
  // The stamp, the date in words, the contractor's company; the first line's value and
  // the empty second line's "---", while an empty amount stays blank.
  EXPECT_TRUE(Pintado(*e, QRect(211, 90, 60, H)));
  EXPECT_EQ(vista->Descripcion(4).Texto1, QStringLiteral("Fecha inválida"));
  EXPECT_EQ(vista->Descripcion(3).Texto1, QStringLiteral("ACME - 900-1"));
  EXPECT_TRUE(Pintado(*e, QRect(212, 108, 100, H - 1)));
  EXPECT_TRUE(Pintado(*e, QRect(855, 174, 120, H)));
  EXPECT_TRUE(Pintado(*e, QRect(855, 190, 120, H)));
  EXPECT_FALSE(Pintado(*e, QRect(735, 190, 118, H - 1)));
  EXPECT_TRUE(Pintado(*e, QRect(816 + 2, 30 + 10, 14, 14)));  // the mark box

  // An edit of a line redraws that cell and the totals.
  const int antes = llamadas;
  e->GuardarCelda("5", 1, 38);
  e->DibujarCelda(1, 38);
  EXPECT_GT(llamadas, antes);
  EXPECT_EQ(vista->Totales()[0], 50);
  EXPECT_EQ(e->CeldasEditor[0][6], "50");

  // The record that is not annulled has no stamp; a contractor missing from the
  // suppliers leaves the box empty but filled.
  e->IrARegistro(2, 2);
  EXPECT_FALSE(Pintado(*e, QRect(211, 90, 60, H)));
  EXPECT_TRUE(vista->Descripcion(3).Texto1.isEmpty());
  EXPECT_TRUE(Pintado(*e, QRect(212, 108, 100, H - 1)));
  if (const QByteArray carpeta = qgetenv("VELMARA_CAPTURAS"); !carpeta.isEmpty()) {
    e->IrARegistro(1, 2);
    e->Lienzo.save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/ficha_contrato.png"));
  }

  // The table: no stamp and no boxes; the record indicator below the rows.
  ASSERT_TRUE(CambiarModalidad(*e, Vista::Tabla));
  EXPECT_TRUE(e->ImagenTabla.endsWith(QStringLiteral("Skin01/contra01.bmp")));
  EXPECT_EQ(e->MargenIzquierdoEditor, 38);
  EXPECT_EQ(e->MargenSuperiorEditor, 79);
  EXPECT_TRUE(Pintado(*e, e->RectPosicion()));
  if (const QByteArray carpeta = qgetenv("VELMARA_CAPTURAS"); !carpeta.isEmpty())
    e->Lienzo.save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/tabla_contrato.png"));
}

TEST_F(DibujoRegistro, CreacionSinMarcaNiBarra) {
  auto e = Abrir(Ruta("NUEVO.PGR"), Vista::Ficha, 1, 2, FamiliaRegistro::Pagos);
  ASSERT_EQ(e->ModoEditor, Vista::Creacion);
  const int H = e->AltoRenglon;
  EXPECT_FALSE(e->Barra.Visible);
  EXPECT_FALSE(Pintado(*e, QRect(750 + 2, 1 + 10, 14, 14)));
  // "1 / 0" one text line above field 1.
  EXPECT_TRUE(Pintado(*e, QRect(121, 74 - H - 1, 40, H)));
  // The three boxes beside the amortisation and the panel, in the info colour.
  for (int y : {542, 542 + H, 544 + 2 * H}) EXPECT_EQ(e->Lienzo.pixelColor(300, y + 1), ColorDesdeValor(e->ColorFondoInfo));
  // Today's date in words beside Fecha.
  EXPECT_TRUE(Pintado(*e, QRect(806 - 131, 74, 131, H - 1)));
  if (const QByteArray carpeta = qgetenv("VELMARA_CAPTURAS"); !carpeta.isEmpty())
    e->Lienzo.save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/creacion_pago.png"));
}

// The card's record indicator, one text line above field 1 on the frame's edge, stands on
// a box of the info colour in the colour that reads on it (white on a dark info colour,
// black on a light one): an empty file's "1 / 0" as a record's "1 / 2", in the contract and
// the payment windows.
TEST_F(DibujoRegistro, ElIndicadorDeRegistroSeLeeConYSinRegistros) {
  Escribir(Ruta("DOS.CON"), 2);
  std::string pago = NuevoRegistroContrato();
  FijarCampoPago(pago, 1, "PG1");
  ASSERT_TRUE(prueba::EscribirBytes(Ruta("UNO.PGR"), pago));
  const struct {
    const char* archivo;
    FamiliaRegistro familia;
    QString texto;
  } casos[] = {
      {"VACIO.CON", FamiliaRegistro::Contratos, QStringLiteral("1 / 0")},
      {"VACIO.PGR", FamiliaRegistro::Pagos, QStringLiteral("1 / 0")},
      {"DOS.CON", FamiliaRegistro::Contratos, QStringLiteral("1 / 2")},
      {"UNO.PGR", FamiliaRegistro::Pagos, QStringLiteral("1 / 1")},
  };
  for (const int fondo : {14054755, 15790320}) {
    Config().FondoInfo = fondo;
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(c.archivo) + " " + std::to_string(fondo));
      std::shared_ptr<VistaRegistro> vista;
      auto e = Abrir(Ruta(c.archivo), Vista::Ficha, 1, 2, c.familia, {}, &vista);
      ASSERT_TRUE(vista);
      ASSERT_EQ(e->ColorFondoInfo, ColorEditor(fondo));
      const QRect caja = vista->RectIndicador(c.texto);
      EXPECT_EQ(caja.top(), e->Col(1).YFicha - e->AltoRenglon - 1);
      QImage esperado(caja.size(), e->Lienzo.format());
      esperado.fill(ColorDesdeValor(e->ColorFondoInfo));
      {
        QPainter p(&esperado);
        p.setFont(e->FuenteCeldas());
        p.setPen(fondo > 14099999 ? Qt::black : Qt::white);
        p.drawText(2, p.fontMetrics().ascent(), c.texto);
      }
      EXPECT_EQ(e->Lienzo.copy(caja), esperado);
    }
  }
}

// The contract and payment cards stand on fixed rows: at every size "Fuente de Edición"
// offers, the longest date in words shows whole in its box beside "Fecha", the boxes
// beside the advance stay above the Observaciones box, and the totals panel ends on the
// card.
TEST_F(DibujoRegistro, CadaTamanoOfrecidoCabeEnLaFicha) {
  const QString fecha = QStringLiteral("Septiembre 30 de 2026");
  for (int tamano = kFuenteEdicionMinima; tamano <= kFuenteEdicionMaxima; ++tamano) {
    Config().FuenteTamanoEdicion = tamano;
    for (const auto& [archivo, familia] : {std::pair{"T.CON", FamiliaRegistro::Contratos}, std::pair{"T.PGR", FamiliaRegistro::Pagos}}) {
      SCOPED_TRACE(std::string(archivo) + " " + std::to_string(tamano));
      std::shared_ptr<VistaRegistro> vista;
      auto e = Abrir(Ruta(archivo), Vista::Ficha, 1, 2, familia, {}, &vista);
      ASSERT_TRUE(vista);
      const DisposicionFicha& d = vista->Disposicion();
      const int H = e->AltoRenglon;
      {
        // The date box draws in the cell font made smaller until the date fits, never
        // below a readable size.
        QImage lienzo(10, 10, QImage::Format_RGB32);
        QPainter p(&lienzo);
        p.setFont(e->FuenteCeldas());
        EXPECT_TRUE(AjustarFuenteAlAncho(p, fecha, d.AnchoCajaFecha + 1));
        EXPECT_GE(p.font().pixelSize(), std::min(9, e->FuenteCeldas().pixelSize()));
      }
      const int finCajas = familia == FamiliaRegistro::Contratos ? 543 + 2 * H : 544 + 3 * H;
      EXPECT_LE(finCajas, e->Col(d.CampoObservaciones).YFicha) << H;
      EXPECT_LE(d.YTotales + 1 + 10 * H + 8, e->Marco.height()) << H;
    }
  }
}

TEST_F(DibujoRegistro, DescripcionesDeCamposCodificados) {
  Archivo(TipoRegistro::Centro, Ruta("D.CEN"), &IndicesAlmacen().IndiceCentros, {{"C1", "EXCAVACION", "M3"}});
  RutasAlmacen().RutaCentros = Ruta("D.CEN");
  ProveedorYContratos({{2, "K-1"}, {24, "10%"}, {7, "2000000"}, {26, "MUROS"}},
                      {{24, "5000"}, {RegContrato::Contratista, "P7"}});
  Config().DecimalesDinero = 0;
  Config().SeparadorMilesInformes = -1;

  std::string pago = NuevoRegistroContrato();
  FijarCampoPago(pago, 1, "PG1");
  FijarLineaPago(pago, 1, {"C1", "", "", "", ""});
  ASSERT_TRUE(prueba::EscribirBytes(Ruta("D.PGR"), pago));
  std::shared_ptr<VistaRegistro> vista;
  auto e = Abrir(Ruta("D.PGR"), Vista::Ficha, 1, 2, FamiliaRegistro::Pagos, {}, &vista);
  struct Caso {
    int campo;
    const char* valor;
    QString texto1, texto2;
  };
  const Caso casos[] = {
      {3, "000000001", QStringLiteral("ACME - Cto # K-1: MUROS"), QStringLiteral("10% = 200,000")},
      {3, "000000002", QString(), QString()},  // its contractor is no supplier
      {3, "000000009", QString(), QString()},
      {4, "20260230", QStringLiteral("Fecha inválida"), QString()},
      {4, "", QString(), QString()},
      {4, "20260105", QString::fromStdString(ConvertirFechaTexto("20260105")), QString()},
      {30, "C1", QStringLiteral("EXCAVACION"), QStringLiteral("M3")},
      {30, "C2", QString(), QString()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.campo) + " " + c.valor);
    e->CeldasEditor[0][size_t(c.campo - 1)] = c.valor;
    const DescripcionCampoRegistro d = vista->Descripcion(c.campo);
    EXPECT_EQ(d.Texto1, c.texto1);
    EXPECT_EQ(d.Texto2, c.texto2);
  }
}

// The box beside a payment's contract names the contractor, the contract and its object:
// a long object ends in "…" inside the box, and the canvas's tooltip over the box tells the
// whole; a short one shows whole, with no tooltip.
TEST_F(DibujoRegistro, UnaDescripcionLargaTerminaEnPuntosConSuAyuda) {
  ProveedorYContratos({{2, "K-1"}, {26, "MUROS"}},
                      {{2, "K-2"},
                       {26, "MUROS DE CONTENCION EN CONCRETO REFORZADO DEL SOTANO Y DE LA RAMPA DE ACCESO VEHICULAR NORTE"},
                       {RegContrato::Contratista, "P1"}});
  std::string pago = NuevoRegistroContrato();
  FijarCampoPago(pago, 1, "PG1");
  ASSERT_TRUE(prueba::EscribirBytes(Ruta("D.PGR"), pago));
  for (const int tamano : {9, 14}) {
    Config().FuenteTamanoEdicion = tamano;
    std::shared_ptr<VistaRegistro> vista;
    auto e = Abrir(Ruta("D.PGR"), Vista::Ficha, 1, 2, FamiliaRegistro::Pagos, {}, &vista);
    const DisposicionFicha& d = vista->Disposicion();
    const QRect caja(d.XCajaCodigo, d.YCajaCodigo, d.AnchoCajaCodigo, e->AltoRenglon - 1);
    for (const char* contrato : {"000000001", "000000002"}) {
      SCOPED_TRACE(std::to_string(tamano) + " " + contrato);
      e->CeldasEditor[0][2] = contrato;
      e->RefrescarEditor(0);
      const QString entero = vista->Descripcion(3).Texto1;
      ASSERT_TRUE(entero.startsWith(QStringLiteral("ACME - Cto # K-")));
      const bool largo = QFontMetrics(e->FuenteCeldas()).horizontalAdvance(entero) > caja.width();
      EXPECT_EQ(largo, contrato == std::string("000000002"));
      EXPECT_EQ(e->TextoEnteroEn(caja.center()), largo ? entero : QString());
      EXPECT_EQ(e->TextoEnteroEn(caja.bottomRight() + QPoint(0, 3)), QString());
    }
  }
}

TEST_F(DibujoRegistro, UnEsquemaSinLasImagenesTomaLasDelPrimero) {
  for (const char* esquema : {"Skin02", "Skin09"}) {
    SCOPED_TRACE(esquema);
    Config().DirectorioSkin = QString::fromLatin1(esquema);
    const QString tabla = ImagenRegistro(FamiliaRegistro::Pagos, true, Vista::Tabla);
    EXPECT_TRUE(QFileInfo::exists(tabla));
    EXPECT_TRUE(tabla.endsWith(QStringLiteral("/pmo01.bmp")));
    EXPECT_EQ(tabla.contains(QLatin1String("Skin02")), QByteArray(esquema) == "Skin02");
    // A new record has a card of its own, which does not call itself "1 x 1".
    const QString nueva = ImagenRegistro(FamiliaRegistro::Pagos, true, Vista::Creacion);
    EXPECT_TRUE(QFileInfo::exists(nueva));
    EXPECT_TRUE(nueva.endsWith(QStringLiteral("/pmo03.bmp")));
  }
}

}  // namespace
}  // namespace velmara
