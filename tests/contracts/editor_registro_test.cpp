// The record editor of the contract and payment windows on real .CON and .PGR files in a
// temporary folder: opening, views and their places, the line pages of the card, the
// cell rules in the editor, a record repaired on reading.
#include "contracts/ventanas/editor_registro.h"

#include <memory>

#include "contracts/registros_contrato.h"
#include "kernel/disenos.h"
#include "kernel/registros.h"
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
                                      FamiliaRegistro f = FamiliaRegistro::Contratos, RolesEditorRegistro roles = {}) {
    auto e = std::make_unique<ModeloEditor>();
    ConfigurarEditorRegistro(*e, f, ruta, f == FamiliaRegistro::Pagos ? "PG" : "", roles);
    e->ModoEditor = vista;
    e->RegistroActual = registro;
    e->ColumnaActual = campo;
    AbrirEditorRegistro(*e, roles);
    return e;
  }
};

TEST_F(EditorRegistro, ArchivoFaltanteOCortoAbreLaCreacionEnElCampoDos) {
  ASSERT_TRUE(prueba::EscribirBytes(Ruta("CORTO.CON"), std::string(100, ' ')));
  for (const char* nombre : {"FALTA.CON", "CORTO.CON"}) {
    SCOPED_TRACE(nombre);
    auto e = Abrir(Ruta(nombre), Vista::Tabla, 5, 40);
    EXPECT_EQ(e->ModoEditor, Vista::Creacion);
    EXPECT_EQ(e->ColumnaActual, 2);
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
  EXPECT_EQ(e->ColumnaActual, 200);
  for (int linea : {25, 33, 48}) EXPECT_EQ(e->TextoCelda(1, 36 + (linea - 1) * 5), "C" + std::to_string(linea));
  EXPECT_TRUE(e->CampoEnPaginaVisible(200));
  EXPECT_FALSE(e->CampoEnPaginaVisible(80));
  EXPECT_FALSE(e->CampoEnPaginaVisible(2));  // a header field is on no page
  // The edit box stands where the same field of the first page stands.
  EXPECT_EQ(e->LugarEnFicha(200), 80);
  EXPECT_EQ(e->LugarEnFicha(80), 0);
  EXPECT_EQ(e->LugarEnFicha(3), 3);
  EXPECT_EQ(e->Caja.Rect.topLeft(), QPoint(e->Col(80).XFicha, e->Col(80).YFicha));

  // With VELMARA_CAPTURAS set, the card of page 2 as drawn, to look at.
  if (const QByteArray carpeta = qgetenv("VELMARA_CAPTURAS"); !carpeta.isEmpty())
    e->Lienzo.save(QString::fromLocal8Bit(carpeta) + QStringLiteral("/ficha_contrato_pagina2.png"));
  EXPECT_TRUE(e->CambiarPaginaRenglones(1));
  EXPECT_EQ(e->ColumnaActual, 320);
  EXPECT_EQ(e->PrimerRenglon, 49);
  EXPECT_EQ(e->DesplazadorRenglones.PaginaLineas, 3);
  EXPECT_TRUE(e->CambiarPaginaRenglones(1));
  EXPECT_EQ(e->ColumnaActual, 440);
  // On the last page the arrow changes nothing, and does not beep.
  EXPECT_FALSE(e->CambiarPaginaRenglones(1));
  EXPECT_EQ(e->ColumnaActual, 440);
  EXPECT_EQ(e->PrimerRenglon, 73);
  EXPECT_EQ(e->DesplazadorRenglones.Pitidos, 0);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(e->CambiarPaginaRenglones(0));
  EXPECT_EQ(e->ColumnaActual, 80);
  EXPECT_EQ(e->PrimerRenglon, 1);
  EXPECT_FALSE(e->CambiarPaginaRenglones(0));
  EXPECT_EQ(e->DesplazadorRenglones.Pitidos, 0);

  // Alt+Down and Alt+Up are the arrows.
  int codigo = 40;
  e->TeclaEditor(codigo, 4);
  EXPECT_EQ(codigo, 0);
  EXPECT_EQ(e->PrimerRenglon, 25);
  EXPECT_EQ(e->ColumnaActual, 200);
  codigo = 38;
  e->TeclaEditor(codigo, 4);
  EXPECT_EQ(e->PrimerRenglon, 1);
  EXPECT_EQ(e->ColumnaActual, 80);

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
    EXPECT_EQ(campo, 200);
    return false;
  };
  auto e = Abrir(Ruta("RECH.CON"), Vista::Ficha, 1, 200, FamiliaRegistro::Contratos, roles);
  e->Caja.Texto = QStringLiteral("abc");
  EXPECT_FALSE(e->CambiarPaginaRenglones(1));
  EXPECT_EQ(revisadas, 1);
  EXPECT_EQ(e->ColumnaActual, 200);
  EXPECT_EQ(e->PrimerRenglon, 25);
  EXPECT_EQ(e->DesplazadorRenglones.PaginaLineas, 2);
  EXPECT_EQ(e->CeldasEditor[0][199], "abc");  // the text typed was stored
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
  EXPECT_EQ(b->ColumnaActual, 280);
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
      {FamiliaRegistro::Contratos, "ORDEN.CON", enter, {3, 32, 33, 4, 36, 37}},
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

}  // namespace
}  // namespace velmara
