// The master-data window over a real store in a temporary folder, driven headless
// through its logic: the load, the toolbar, the view switch, the column rules of the
// insumo window, the unload.
#include <QFile>

#include "editor/teclas_editor.h"
#include "kernel/bloqueos.h"
#include "kernel/estado_ventanas.h"
#include "kernel/permisos.h"
#include "kernel/pila_retorno.h"
#include "kernel/ventanas_datos.h"
#include "masters/insumos.h"
#include "masters/ventana_maestro.h"
#include "platform/carpetas.h"
#include "platform/mensajes.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/masters/ventana_prueba.h"

namespace velmara::prueba {
namespace {

// Runs the insumo window's logic without widgets and checks what the user would see and what ends
// in the file. A test usually writes the insumo file, seeds the remembered view in
// EstadoVentanas() and calls Abrir, which loads a LogicaMaestro and makes it the window that
// Editor() reaches. Keys, toolbar clicks and view switches then act on that editor, and the checks
// read its state, its canvas or the stored records. Rights, flags and the remembered view must be
// set before Abrir, and Editor() is valid only while the returned object lives.
TEST_F(VentanaInsumosPrueba, AbreEnCreacionSinArchivoOConArchivoCorto) {
  struct Caso {
    const char* nombre;
    int bytes;  // -1: no file
  };
  // None of the three cases holds a complete record, 399 blank bytes included, so the window has
  // to open on a new record.
  for (const Caso& c : {Caso{"sin archivo", -1}, Caso{"vacío", 0}, Caso{"399 bytes", 399}}) {
    SCOPED_TRACE(c.nombre);
    QFile::remove(Isu());
    if (c.bytes >= 0) EscribirBytes(Isu(), std::string(size_t(c.bytes), ' '));
    // The remembered place (first record 5, row 3, column 4) differs from the expected 1, 1, 1, so
    // a load that kept it would fail here.
    EstadoVentanas()[VentanaInsumos] = {Vista::Tabla, 5, 3, 4, 0};
    auto v = Abrir();
    ASSERT_TRUE(v->Cargada());
    EXPECT_EQ(Editor().ModoEditor, Vista::Creacion);
    EXPECT_EQ(Editor().PrimerRegistroVisible, 1);
    EXPECT_EQ(Editor().RegistroActual, 1);  // the new record after the last (none)
    EXPECT_EQ(Editor().ColumnaActual, 1);
    EXPECT_FALSE(v->NavegacionVisible());
    // No record: the table and card buttons do nothing, Ctrl+T neither.
    v->ClickHerramienta(0);
    EXPECT_EQ(Editor().ModoEditor, Vista::Creacion);
    int codigo = 'T';
    // TeclaVentana takes the code by reference and sets it to 0 once the key is consumed, which it
    // does here although the view stays the same.
    v->TeclaVentana(codigo, Mayus::Ctrl);
    EXPECT_EQ(codigo, 0);
    EXPECT_EQ(Editor().ModoEditor, Vista::Creacion);
    ASSERT_TRUE(v->Descargar());
  }
}

TEST_F(VentanaInsumosPrueba, AbreEnLaVistaQueElUsuarioDejoYLaGuardaAlCerrar) {
  LlenarInsumos(10);
  EstadoVentanas()[VentanaInsumos] = {Vista::Ficha, 1, 7, 2, 0};
  auto v = Abrir();
  EXPECT_EQ(v->Titulo(), QStringLiteral("INSUMOS - OBRA DE PRUEBA"));
  EXPECT_EQ(Editor().ModoEditor, Vista::Ficha);
  EXPECT_EQ(Editor().RegistroEnCursor(), 7);
  EXPECT_TRUE(ProcesoEsNuestro(VentanaInsumos));
  ASSERT_TRUE(v->CambiarVista(Vista::Tabla));
  EXPECT_TRUE(v->Descargar());
  // The state is read after Descargar because the unload is what stores the view. Record 7 still
  // fits on the first page, so the page start stays 1 and the row is 7.
  const VistaVentana& e = EstadoVentanas()[VentanaInsumos];
  EXPECT_EQ(e.Modo, Vista::Tabla);
  EXPECT_EQ(e.PrimerRegistro, 1);
  EXPECT_EQ(e.RegistroActual, 7);
  EXPECT_FALSE(ProcesoEsNuestro(VentanaInsumos));
  EXPECT_EQ(principalHabilitada_, 1);
}

TEST_F(VentanaInsumosPrueba, AbiertaParaCrearNoGuardaSuVistaNiHabilitaLaPrincipal) {
  LlenarInsumos(3);
  EstadoVentanas()[VentanaInsumos] = {Vista::Creacion, 1, 1, 1, 0};
  VentanasDatos().EditorDesdeInforme = true;
  int cerrada = 0;
  auto v = Abrir({true, "NUEVO"});
  // Cerrar only counts here, so the window stays loaded after asking to close and Descargar still
  // has to be called below.
  v->Cerrar = [&] { ++cerrada; };
  // Only entries 1 to 9, and 1, 2, 5, 7, 8 disabled.
  for (int i = 0; i < NumHerramientas; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(v->Herramientas[size_t(i)].Visible, i < 9 && i != 13);
  }
  // These positions count from 0, so they are entries 1, 2, 5, 7 and 8 of the comment above.
  for (int i : {0, 1, 4, 6, 7}) EXPECT_FALSE(v->Herramientas[size_t(i)].Habilitada);
  // Ctrl+U does nothing.
  int codigo = 'U';
  v->TeclaVentana(codigo, Mayus::Ctrl);
  EXPECT_EQ(Editor().ModoEditor, Vista::Creacion);
  // The proposed code stands in the new record; Page Down saves it and closes.
  EXPECT_EQ(Editor().CeldasEditor[0][0], "NUEVO");
  // Escribir also moves the current column and fills the edit box, so after the second call Page
  // Down acts with the cursor in column 2. The file has 3 insumos, which makes the new one record
  // 4.
  Escribir(4, "MAT");
  Escribir(2, "CEMENTO GRIS");
  codigo = Tecla::AvPag;
  v->TeclaCaja(codigo, 0);
  EXPECT_EQ(cerrada, 1);
  EXPECT_EQ(Editor().CodigoPropuesto, "NUEVO");  // what the caller reads back
  EXPECT_EQ(Insumo(4, RegInsumo::Codigo), "NUEVO");
  EXPECT_EQ(Insumo(4, RegInsumo::Descripcion), "CEMENTO GRIS");
  // Copied by value: a reference would follow whatever the unload wrote, and the comparison could
  // not fail.
  const VistaVentana antes = EstadoVentanas()[VentanaInsumos];
  ASSERT_TRUE(v->Descargar());
  EXPECT_EQ(EstadoVentanas()[VentanaInsumos].Modo, antes.Modo);
  EXPECT_EQ(principalHabilitada_, 0);
}

// After an insumo opened from a report, the window opened from the menu is an ordinary
// one: a code change refused with Page Down keeps it open, and closing it gives the main
// window back.
TEST_F(VentanaInsumosPrueba, TrasAbrirseDesdeUnInformeLaSiguienteAperturaEsOrdinaria) {
  LlenarInsumos(3);
  EstadoVentanas()[VentanaInsumos] = {Vista::Ficha, 1, 2, 1, 0};
  VentanasDatos().EditorDesdeInforme = true;
  {
    auto v = Abrir();
    ASSERT_TRUE(v->Descargar());
  }
  VentanasDatos().EditorDesdeInforme = false;
  EXPECT_EQ(principalHabilitada_, 0);

  EstadoVentanas()[VentanaInsumos] = {Vista::Tabla, 1, 2, 1, 0};
  int cerrada = 0;
  auto v = Abrir();
  v->Cerrar = [&] { ++cerrada; };
  EXPECT_FALSE(Editor().EditorDesdeInforme);
  // In the table view only entry 0, the current view's button, is disabled; the others that a
  // report switches off work again.
  for (int i : {0, 1, 4, 6, 7}) EXPECT_EQ(v->Herramientas[size_t(i)].Habilitada, i != 0) << i;
  Escribir(1, "I0200");
  // The answer is queued before the key because the question is asked inside TeclaCaja. Record 2
  // holds I0002, and answering No must leave that code in the file and Cerrar uncalled.
  GuionUsuario::Responder(RespNo, QStringLiteral("En realidad desea aplicar los cambios?"));
  int codigo = Tecla::AvPag;
  v->TeclaCaja(codigo, 0);
  EXPECT_EQ(cerrada, 0);
  EXPECT_EQ(Insumo(2, RegInsumo::Codigo), "I0002");
  ASSERT_TRUE(v->Descargar());
  EXPECT_EQ(principalHabilitada_, 1);
}

// The card's echoes stand on the information area right of the scroll bar, in the
// colour that contrasts with it, whichever way the window was opened.
TEST_F(VentanaInsumosPrueba, EcoDeLaFichaSobreElAreaDeInformacion) {
  ASSERT_TRUE(SembrarCarpetaPrograma());
  std::string r = InsumoVentana("I0001", "CEMENTO");
  FijarCampo(r, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::CantidadObra), "2000");
  FijarCampo(r, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::PrecioBruto), "12500");
  EscribirInsumos({r});
  for (const bool desdeInforme : {false, true}) {
    SCOPED_TRACE(desdeInforme ? "desde un informe" : "desde el menú");
    EstadoVentanas()[VentanaInsumos] = {Vista::Ficha, 1, 1, 1, 0};
    VentanasDatos().EditorDesdeInforme = desdeInforme;
    auto v = Abrir();
    VentanasDatos().EditorDesdeInforme = false;
    ModeloEditor& e = Editor();
    // The colour is changed after the load, so the canvas has to be redrawn before its pixels are
    // read.
    e.ColorFondoInfo = 14054755;  // a dark blue: white text
    e.RefrescarEditor(0);
    const QColor info = ColorDesdeValor(e.ColorFondoInfo);
    const int xEco = 2 * e.AnchoFicha() + e.MargenIzquierdoEditor + 3 + 24;
    EXPECT_GT(xEco - 2, e.Barra.Rect.right());
    const int H = e.AltoRenglon;
    // The rows between and beside the echoes are the information area.
    for (int c : {RegInsumo::CantidadObra, RegInsumo::SaldoInicial, RegInsumo::PrecioBruto}) {
      SCOPED_TRACE(c);
      EXPECT_EQ(e.Lienzo.pixelColor(xEco - 2, e.YCampoFicha(c) + H / 2), info);
      EXPECT_EQ(e.Lienzo.pixelColor(xEco + 90, e.YCampoFicha(c) + H / 2), info);
    }
    // The echo itself ("12,500.00"): light strokes on the area, nothing darker than it.
    int claros = 0;
    const int y = e.YCampoFicha(RegInsumo::PrecioBruto);
    for (int x = xEco; x < xEco + 90; ++x)
      for (int yy = y; yy < y + H; ++yy) {
        const QColor c = e.Lienzo.pixelColor(x, yy);
        // Lightness above 220 counts as a text stroke. More than 10 such pixels show that text was
        // drawn, while the next check rejects dark text.
        if (c.lightness() > 220) ++claros;
        EXPECT_GE(c.lightness(), info.lightness() - 2) << x << "," << yy;
      }
    EXPECT_GT(claros, 10);
    ASSERT_TRUE(v->Descargar());
  }
}

// A record shown from a report keeps the card's picture (it is not a new one).
TEST_F(VentanaInsumosPrueba, UnRegistroMostradoDesdeUnInformeUsaLaImagenDeLaFicha) {
  ASSERT_TRUE(SembrarCarpetaPrograma());
  LlenarInsumos(2);
  // Opens the window in a view, from a report or not, and returns its frame picture after closing
  // it. The flag is cleared as soon as the load is over, so it does not reach the next opening.
  auto marco = [&](int vista, bool desdeInforme) {
    EstadoVentanas()[VentanaInsumos] = {vista, 1, 1, 1, 0};
    VentanasDatos().EditorDesdeInforme = desdeInforme;
    auto v = Abrir();
    VentanasDatos().EditorDesdeInforme = false;
    const QImage m = Editor().Marco.copy();
    EXPECT_TRUE(v->Descargar());
    return m;
  };
  const QImage ficha = marco(Vista::Ficha, false);
  // Two null images compare equal, so without this check the next comparison could pass with no
  // picture at all.
  ASSERT_FALSE(ficha.isNull());
  EXPECT_EQ(marco(Vista::Ficha, true), ficha);
  const QImage creacion = marco(Vista::Creacion, true);
  EXPECT_NE(creacion, ficha);
  // The creation view opened from the menu is captioned as creation, not as the card.
  EXPECT_EQ(marco(Vista::Creacion, false), creacion);
}

TEST_F(VentanaInsumosPrueba, PermiteEliminarSegunElNivelYElDerecho) {
  LlenarInsumos(2);
  struct Caso {
    const char* nombre;
    int nivel;
    short eliminar;
    bool permite;
  };
  // Level 0 is the administrator, who may delete whatever the matrix says; level -1 is an
  // operator, for whom -1 in the matrix grants the right and 0 denies it.
  for (const Caso& c : {Caso{"administrador sin el derecho", 0, 0, true}, Caso{"operador con Eliminar", -1, -1, true},
                        Caso{"operador sin Eliminar", -1, 0, false}}) {
    SCOPED_TRACE(c.nombre);
    Permisos().NivelAcceso = c.nivel;
    Permisos().MatrizPermisos[AreaInsumos][DerechoEliminar] = c.eliminar;
    auto v = Abrir();
    EXPECT_EQ(v->PermiteEliminar, c.permite);
    EXPECT_EQ(Editor().PermiteEliminar, c.permite);
    ASSERT_TRUE(v->Descargar());
  }
}

TEST_F(VentanaInsumosPrueba, BarraDeHerramientas) {
  LlenarInsumos(5);
  EstadoVentanas()[VentanaInsumos] = {Vista::Ficha, 1, 1, 1, 0};
  auto v = Abrir();
  const auto& h = v->Herramientas;
  EXPECT_EQ(h[0].x, 120);
  EXPECT_EQ(h[0].y, 6);
  // Buttons in the two upper rows are 74 pixels apart: entry 3 stands 3 x 74 = 222 from the first,
  // and entry 8, fifth in the second row, 4 x 74 = 296. Entries 9 to 15 go down the left side, 27
  // pixels apart.
  EXPECT_EQ(h[3].x, 120 + 222);
  EXPECT_EQ(h[4].x, 120);
  EXPECT_EQ(h[4].y, 31);
  EXPECT_EQ(h[8].x, 120 + 296);
  EXPECT_EQ(h[9].x, 11);
  EXPECT_EQ(h[9].y, 135);
  EXPECT_EQ(h[15].y, 135 + 6 * 27);
  EXPECT_EQ(h[19].y, h[16].y);
  for (int i : {13, 16, 17, 18}) EXPECT_FALSE(h[size_t(i)].Visible);
  EXPECT_TRUE(h[1].Pulsada);
  EXPECT_FALSE(h[1].Habilitada);
  EXPECT_FALSE(h[0].Pulsada);
  EXPECT_EQ(h[10].Tooltip, QStringLiteral(" Marcar Insumos [Ctrl+Shift+Tab] "));
  EXPECT_EQ(h[11].Tooltip, QStringLiteral(" Eliminar Insumos [Ctrl+Shift+Supr] "));
  EXPECT_EQ(h[19].Tooltip, QStringLiteral(" Comandos Varios [Alt+Enter] "));
  // The table button: the table view, its button pressed.
  v->ClickHerramienta(0);
  EXPECT_EQ(Editor().ModoEditor, Vista::Tabla);
  EXPECT_TRUE(h[0].Pulsada);
  EXPECT_FALSE(h[1].Pulsada);
  // Ctrl+N: creation.
  int codigo = 'N';
  v->TeclaVentana(codigo, Mayus::Ctrl);
  EXPECT_EQ(codigo, 0);
  EXPECT_EQ(Editor().ModoEditor, Vista::Creacion);
  EXPECT_TRUE(h[2].Pulsada);
  EXPECT_FALSE(v->NavegacionVisible());
  ASSERT_TRUE(v->Descargar());
}

TEST_F(VentanaInsumosPrueba, CambioDeVistaPaginaLaTabla) {
  LlenarInsumos(100);
  EstadoVentanas()[VentanaInsumos] = {Vista::Ficha, 1, 80, 2, 0};
  auto v = Abrir();
  ASSERT_EQ(Editor().RegistroEnCursor(), 80);
  ASSERT_TRUE(v->CambiarVista(Vista::Tabla));
  // By pages of 37, record 80 would fall on the one starting at 75, but that leaves only 26 of the
  // 100 records to show. The start is held back to 100 - 37 + 1 = 64, and the row becomes 80 - 64
  // + 1 = 17.
  EXPECT_EQ(Editor().PrimerRegistroVisible, 64);
  EXPECT_EQ(Editor().RegistroActual, 17);
  EXPECT_EQ(Editor().RegistroEnCursor(), 80);
  // Record 37 (a multiple of the page): the first page.
  ASSERT_TRUE(v->CambiarVista(Vista::Ficha));
  Editor().IrARegistro(37, 1);
  // 37 is the last row of the first page; a start computed from 37 / 37 instead of (37 - 1) / 37
  // would jump to record 38.
  ASSERT_TRUE(v->CambiarVista(Vista::Tabla));
  EXPECT_EQ(Editor().PrimerRegistroVisible, 1);
  EXPECT_EQ(Editor().RegistroActual, 37);
  // Record 40: the second page.
  ASSERT_TRUE(v->CambiarVista(Vista::Ficha));
  Editor().IrARegistro(40, 1);
  ASSERT_TRUE(v->CambiarVista(Vista::Tabla));
  EXPECT_EQ(Editor().PrimerRegistroVisible, 38);
  EXPECT_EQ(Editor().RegistroActual, 3);
  ASSERT_TRUE(v->Descargar());
}

TEST_F(VentanaInsumosPrueba, CambioDeVistaConDatoRechazadoSeQuedaYAvisa) {
  LlenarInsumos(3);
  EstadoVentanas()[VentanaInsumos] = {Vista::Tabla, 1, 2, 4, 0};
  auto v = Abrir();
  Escribir(4, "XYZ");  // not one of the groups
  // Leaving the view first tries to save the page, and a refused value keeps both the view and the
  // file as they were.
  EXPECT_FALSE(v->CambiarVista(Vista::Ficha));
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("no es Válido")));
  EXPECT_EQ(Editor().ModoEditor, Vista::Tabla);
  EXPECT_EQ(Insumo(2, RegInsumo::Grupo), "MAT");
  // The refused group is still pending, so the unload asks whether to save; No lets it finish.
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea grabarlos"));
  ASSERT_TRUE(v->Descargar());
}

TEST_F(VentanaInsumosPrueba, ReglasDeColumnasPorVistaYDerechos) {
  LlenarInsumos(2);
  struct Caso {
    const char* nombre;
    int vista;
    bool ver, modificar;                 // operator's price rights (administrator: both)
    const char* visibles;                // columns 1..22, '1' shown
    const char* editables;               // '1' neither hidden nor locked
  };
  // Position n of each string is column n. Without the right to see prices, the card shows columns
  // 1 to 11 and leaves 1 to 10 editable: 11 is visible but locked.
  const Caso casos[] = {
      {"tabla, administrador", Vista::Tabla, true, true, "1111100100000010000001", "1111100100000000000001"},
      {"ficha, administrador", Vista::Ficha, true, true, "1111111111111111111111", "1111111111000001100001"},
      {"creación, administrador", Vista::Creacion, true, true, "1111111111111111111111", "1111111111000001100001"},
      {"ficha sin ver precios", Vista::Ficha, false, true, "1111111111100000000000", "1111111111000000000000"},
      {"ficha sin modificar precios", Vista::Ficha, true, false, "1111111111111111111111", "1111100011000000000000"},
      {"tabla sin ver ni modificar", Vista::Tabla, false, false, "1111100100000000000000", "1111100000000000000000"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const bool operador = !(c.ver && c.modificar);
    Permisos().NivelAcceso = operador ? -1 : 0;
    Permisos().MatrizPermisos[AreaInsumos][DerechoVerPrecios] = c.ver ? -1 : 0;
    Permisos().MatrizPermisos[AreaInsumos][DerechoModificarPrecios] = c.modificar ? -1 : 0;
    EstadoVentanas()[VentanaInsumos] = {c.vista, 1, 1, 1, 0};
    auto v = Abrir();
    ASSERT_EQ(Editor().ModoEditor, c.vista);
    std::string visibles, editables;
    for (int k = 1; k <= 22; ++k) {
      visibles += Editor().Col(k).Oculta ? '0' : '1';
      editables += Editor().Col(k).Oculta || Editor().Col(k).Bloqueada ? '0' : '1';
    }
    EXPECT_EQ(visibles, c.visibles);
    EXPECT_EQ(editables, c.editables);
    EXPECT_EQ(Editor().Col(2).Ancho, c.vista == Vista::Tabla ? 250 : 390);
    EXPECT_EQ(Editor().Col(9).Alineacion, c.vista == Vista::Tabla ? 1 : 0);
    ASSERT_TRUE(v->Descargar());
  }
}

TEST_F(VentanaInsumosPrueba, UnBloqueoAjenoImpideAbrir) {
  LlenarInsumos(1);
  // The lock file stands beside the store, one item per CRLF line; its third line, ALGUIEN, is the
  // name the refusal has to show.
  EscribirBytes(base_ + QStringLiteral(".001"), " 1\r\nOTRO\r\nALGUIEN\r\n");
  // Built by hand because Abrir expects the load to succeed. UltimaVentana() is not set, so
  // Editor() must not be used here.
  auto v = std::make_unique<LogicaMaestro>(MiembroInsumos());
  EXPECT_FALSE(v->Cargar());
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("ALGUIEN")));
}

}  // namespace
}  // namespace velmara::prueba
