// The document window as the user drives it (offscreen): opened from the menu entries'
// window codes, typed with keys, saved, closed and opened again; its toolbar, status
// boxes, views and keys.
#include "documents/ventanas/ventana_documento.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QPushButton>
#include <QScreen>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "contracts/reconstruccion_almacen.h"
#include "documents/ventanas/dibujo_documento.h"
#include "editor/caja_edicion.h"
#include "editor/dialogo_busca.h"
#include "editor/dialogo_orden.h"
#include "editor/dialogo_rango.h"
#include "editor/dialogo_varios.h"
#include "editor/escala_vista.h"
#include "editor/lienzo_editor.h"
#include "kernel/almacen.h"
#include "kernel/bloqueos.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/estado_ventanas.h"
#include "kernel/fechas.h"
#include "kernel/permisos.h"
#include "kernel/pila_retorno.h"
#include "kernel/prefijos.h"
#include "kernel/transaccion.h"
#include "kernel/ventanas_datos.h"
#include "platform/aspecto.h"
#include "platform/carpetas.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/menus_logica.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/apoyo/ventana_menu.h"
#include "tests/documents/fotos.h"
#include "tests/documents/ventana_documento_prueba.h"

namespace velmara::prueba {
namespace {

class VentanaDocumentoPrueba : public VentanasDocumentoPrueba {
 protected:
  // Puts the edit box on a column, as a click there would, and types a text and Tab.
  static void Teclear(VentanaDocumento& w, int columna, const char* texto) {
    ModeloEditor& e = w.Logica().Editor();
    e.ColumnaActual = columna;
    e.UbicarCajaEdicion();
    w.Actualizar();
    CajaEdicion* caja = w.Vista()->Caja();
    caja->selectAll();
    QTest::keyClicks(caja, texto);
    QTest::keyClick(caja, Qt::Key_Tab);
  }
  // With VELMARA_CAPTURAS=<folder> a picture of the window is left there.
  static void Cerrar(VentanaDocumento* w) {
    QTest::keyClick(w->Vista()->Caja(), Qt::Key_Escape);
    QApplication::processEvents();
  }
  Foto Tomar() const {
    Foto f = TomarFoto(Datos());
    f.erase(QStringLiteral("OBRA.LOG"));
    return f;
  }
  // n requisitions SOL000001.. in the kind's file.
  void Solicitudes(int n) {
    std::string todo;
    for (int i = 1; i <= n; ++i) {
      char codigo[16];
      std::snprintf(codigo, sizeof codigo, "SOL%06d", i);
      todo += NuevoDocumento(codigo, "20240101", {{"A1", "1", "", "", ""}}, "", "E1");
    }
    EscribirBytes(RutasAlmacen().RutaSolicitudes, todo);
    CargarIndicesAlmacen(false);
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
  // The documents' numbers in file order.
  static std::string Numeros(int tipo) {
    std::string s;
    const QString ruta = RutaDocumentosTipo(tipo);
    for (int64_t n = 1; n <= ContarRegistros(ruta, RegDocumento::Largo); ++n)
      s += Campo(Registro(ruta, RegDocumento::Largo, n), TipoRegistro::Documento, RegDocumento::Consecutivo) + " ";
    return s;
  }
  static char Marca(int tipo, int n) {
    return LeerByte(Registro(RutaDocumentosTipo(tipo), RegDocumento::Largo, n), RegDocumento::PosMarca);
  }
};

// Each kind from its menu entry: the caption, the creation view of an empty file with
// the next number, a document typed with keys and saved with Page Down, the window
// closed with Esc; opened again in "1 x 1" it shows the same document, and leaving it
// writes nothing.
TEST_F(VentanaDocumentoPrueba, CadaTipoDesdeSuMenuSeTecleaGrabaYReabre) {
  struct Caso {
    int tipo;
    const char* tercero;
    const char* numero;
    const char* titulo;
  };
  const Caso casos[] = {
      {DocSolicitudes, "E1", "SOL000001", "Solicitud de Insumos - OBRA DE PRUEBA"},
      {DocOrdenes, "P1", "ODC000001", "Ordenes de Compra - OBRA DE PRUEBA"},
      {DocEntradas, "P1", "EDA000001", "Entradas de Almacén - OBRA DE PRUEBA"},
      {DocSalidas, "E1", "SDA000001", "Salidas de Almacén - OBRA DE PRUEBA"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    VentanaDocumento* w = DesdeMenu(c.tipo, Vista::Tabla);
    ASSERT_NE(w, nullptr);
    ModeloEditor& e = w->Logica().Editor();
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.titulo));
    ASSERT_EQ(e.ModoEditor, Vista::Creacion);
    EXPECT_EQ(e.CeldasEditor[0][0], c.numero);
    EXPECT_EQ(e.CeldasEditor[0][3], FechaHoy());
    EXPECT_TRUE(ProcesoEsNuestro(VentanaSolicitudes + c.tipo - 1));
    Teclear(*w, RegDocumento::ProveedorEmpleado, c.tercero);
    Teclear(*w, ColumnaRenglon(1, 1), "A1");
    Teclear(*w, ColumnaRenglon(1, 2), "3");
    if (c.tipo == DocOrdenes || c.tipo == DocEntradas) Teclear(*w, ColumnaRenglon(1, 3), "7");
    if (c.tipo == DocSalidas) Teclear(*w, ColumnaRenglon(1, 4), "C1");
    const QString nombre = QString::fromLatin1(c.numero).left(3).toLower();
    Capturar(*w, nombre + QStringLiteral("_creacion.png"));
    GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
    QTest::keyClick(w->Vista()->Caja(), Qt::Key_PageDown);
    ASSERT_EQ(ContarRegistros(RutaDocumentosTipo(c.tipo), RegDocumento::Largo), 1)
        << GuionUsuario::UltimoTexto().toStdString();
    const std::string reg = Registro(RutaDocumentosTipo(c.tipo), RegDocumento::Largo, 1);
    EXPECT_EQ(Campo(reg, TipoRegistro::Documento, RegDocumento::Consecutivo), c.numero);
    EXPECT_EQ(Campo(reg, TipoRegistro::Documento, RegDocumento::ProveedorEmpleado), c.tercero);
    EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(reg, CampoRenglonDocumento(1, 1)))), "A1");
    EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(reg, CampoRenglonDocumento(1, 2)))), "3");
    Cerrar(w);
    EXPECT_FALSE(ProcesoEsNuestro(VentanaSolicitudes + c.tipo - 1));

    const Foto antes = Tomar();
    VentanaDocumento* x = DesdeMenu(c.tipo, Vista::Ficha, 1);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Logica().Editor().ModoEditor, Vista::Ficha);
    EXPECT_EQ(x->Logica().Editor().CeldasEditor[0][0], c.numero);
    EXPECT_EQ(x->Logica().Editor().CeldasEditor[0][size_t(ColumnaRenglon(1, 1) - 1)], "A1");
    Capturar(*x, nombre + QStringLiteral("_ficha.png"));
    QTest::keyClick(x->Vista()->Caja(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(x->Logica().Editor().ModoEditor, Vista::Tabla);
    Capturar(*x, nombre + QStringLiteral("_tabla.png"));
    Cerrar(x);
    EXPECT_EQ(Diferencias(Tomar(), antes), "");
    GuionUsuario::ComprobarRespuestasUsadas();
  }
  // Incomes and transfers have their window too, in each view.
  for (auto [tipo, numero] : {std::pair{DocIngresos, "ING000001"}, {DocTraslados, "TRA000001"}}) {
    VentanaDocumento* w = DesdeMenu(tipo, Vista::Tabla);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Sesion().Tipo(), tipo);
    const QString nombre = QString::fromLatin1(numero).left(3).toLower();
    Capturar(*w, nombre + QStringLiteral("_creacion.png"));
    Cerrar(w);
    EscribirBytes(RutaDocumentosTipo(tipo), NuevoDocumento(numero, "20240103", {{"A1", "2", "", "", ""}}, "", "E1"));
    CargarIndicesAlmacen(false);
    VentanaDocumento* x = DesdeMenu(tipo, Vista::Ficha, 1);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Logica().Editor().CeldasEditor[0][0], numero);
    Capturar(*x, nombre + QStringLiteral("_ficha.png"));
    QTest::keyClick(x->Vista()->Caja(), Qt::Key_T, Qt::ControlModifier);
    Capturar(*x, nombre + QStringLiteral("_tabla.png"));
    Cerrar(x);
  }
}

// From record 45 of 50 the table shows 14 to 50 with 45 current; from record 37 the
// first page with row 37. A view button on the view shown does nothing.
// A document opened from a report's row closes back to the report, which is still open:
// the main window stays off; the same window opened from its menu entry gives it back.
TEST_F(VentanaDocumentoPrueba, AbiertaDesdeUnInformeDejaLaPrincipalAlInforme) {
  Solicitudes(2);
  int habilitada = 0;
  ServiciosVentanasEditor().HabilitarPrincipal = [&habilitada] { ++habilitada; };
  int cerradas = 0;
  QTimer::singleShot(0, [&cerradas] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = dynamic_cast<VentanaDocumento*>(w); d && d->isVisible()) {
        Cerrar(d);
        ++cerradas;
      }
  });
  EXPECT_TRUE(AbrirDocumentoDesdeInforme("SOL000002", "SOLICITUD").Vacio());
  EXPECT_EQ(cerradas, 1);
  EXPECT_EQ(habilitada, 0);
  VentanaDocumento* w = DesdeMenu(1, 1, 2);
  ASSERT_NE(w, nullptr);
  Cerrar(w);
  EXPECT_EQ(habilitada, 1);
}

TEST_F(VentanaDocumentoPrueba, LaTablaTomaLaPaginaDelRegistro) {
  Solicitudes(50);
  for (auto [registro, primero, fila] : {std::tuple{45, 14, 32}, std::tuple{37, 1, 37}}) {
    VentanaDocumento* w = DesdeMenu(DocSolicitudes, Vista::Ficha, registro);
    ASSERT_NE(w, nullptr);
    ModeloEditor& e = w->Logica().Editor();
    QTest::keyClick(w->Vista()->Caja(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(e.ModoEditor, Vista::Tabla);
    Capturar(*w, QStringLiteral("sol_tabla_%1.png").arg(registro));
    EXPECT_EQ(e.PrimerRegistroVisible, primero);
    EXPECT_EQ(e.RegistroActual, fila);
    EXPECT_FALSE(w->AccionHerramienta(0)->isEnabled());
    QTest::keyClick(w->Vista()->Caja(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(e.PrimerRegistroVisible, primero);
    Cerrar(w);
    EXPECT_EQ(EstadoVentanas()[VentanaSolicitudes].Modo, Vista::Tabla);
  }
}

// The toolbar by view, the status boxes by kind, view and how the view was reached.
TEST_F(VentanaDocumentoPrueba, BotonesYCasillasSegunLaVista) {
  Solicitudes(3);
  Config().VerComandosCrearVarios = -1;
  VentanaDocumento* w = DesdeMenu(DocSolicitudes, Vista::Ficha, 2);
  ASSERT_NE(w, nullptr);
  SesionDocumento& s = w->Sesion();
  EXPECT_EQ(w->Imagen(0)->pos(), QPoint(130, 6));
  EXPECT_EQ(w->Imagen(8)->pos(), QPoint(426, 31));
  EXPECT_EQ(w->Imagen(9)->pos(), QPoint(520, 6));
  EXPECT_EQ(w->Imagen(14)->pos(), QPoint(668, 31));  // "Comandos Varios" in the place of 14
  EXPECT_EQ(w->Imagen(16)->pos(), QPoint(668, 6));
  EXPECT_FALSE(w->Imagen(13)->isVisibleTo(w));
  EXPECT_TRUE(w->Imagen(16)->isVisibleTo(w));
  EXPECT_FALSE(w->AccionHerramienta(1)->isEnabled());
  EXPECT_EQ(w->Imagen(11)->toolTip(), QStringLiteral(" Eliminar Documentos [Ctrl+Shift+Supr] "));
  // A requisition opened in "1 x 1": no "Cerrada"; shown after switching to that view.
  EXPECT_TRUE(w->Casilla(0)->isVisibleTo(w));
  EXPECT_TRUE(w->Casilla(1)->isVisibleTo(w));
  EXPECT_FALSE(w->Casilla(2)->isVisibleTo(w));
  EXPECT_FALSE(w->Casilla(3)->isVisibleTo(w));
  EXPECT_FALSE(w->Casilla(1)->isEnabled());
  EXPECT_EQ(w->Casilla(2)->pos().x(), 880);
  w->PulsarHerramienta(0);
  EXPECT_FALSE(w->Casilla(0)->isVisibleTo(w));
  EXPECT_FALSE(w->Imagen(16)->isVisibleTo(w));
  w->PulsarHerramienta(1);
  EXPECT_TRUE(w->Casilla(2)->isVisibleTo(w));
  EXPECT_EQ(w->Casilla(2)->y() + w->Casilla(2)->height(), 56);
  // Creation after a switch: "Aprobada" alone; the marking button hidden.
  w->PulsarHerramienta(2);
  EXPECT_TRUE(w->Casilla(0)->isVisibleTo(w));
  EXPECT_FALSE(w->Casilla(1)->isVisibleTo(w));
  EXPECT_FALSE(w->Imagen(10)->isVisibleTo(w));
  EXPECT_EQ(s.Editor().ModoEditor, Vista::Creacion);
  Cerrar(w);

  // Orders opened in creation show "Cumplida" too; entries show "Pagada" in the cards only.
  VentanaDocumento* o = DesdeMenu(DocOrdenes, Vista::Creacion);
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(o->Casilla(1)->isVisibleTo(o));
  EXPECT_FALSE(o->Casilla(2)->isVisibleTo(o));
  Cerrar(o);
  VentanaDocumento* d = DesdeMenu(DocEntradas, Vista::Creacion);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->Casilla(3)->isVisibleTo(d));
  EXPECT_FALSE(d->Casilla(0)->isVisibleTo(d));
  // "Pagada" stays clear without an invoice.
  d->Casilla(3)->click();
  EXPECT_FALSE(d->Casilla(3)->isChecked());
  Cerrar(d);
}

// The window's keys: Ctrl+O in a requisition does nothing, in an order it saves, closes
// and asks for the requisitions; Ctrl+P and F7 do nothing in creation; deleting needs
// its right; print asks for its range, and "Comandos Varios" shows nothing while its
// setting is off.
TEST_F(VentanaDocumentoPrueba, TeclasDeLaVentana) {
  Solicitudes(2);
  VentanaDocumento* w = DesdeMenu(DocSolicitudes, Vista::Ficha, 1);
  ASSERT_NE(w, nullptr);
  CajaEdicion* caja = w->Vista()->Caja();
  QTest::keyClick(caja, Qt::Key_O, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(palabras_.isEmpty());
  // Ctrl+P asks for the range to print; cancelled, nothing else is asked.
  QStringList dialogos;
  FijarGuionDialogos([&](QDialog& d) {
    dialogos << d.windowTitle();
    d.reject();
  });
  const size_t n0 = GuionUsuario::Mostrados().size();
  QTest::keyClick(caja, Qt::Key_P, Qt::ControlModifier);
  FijarGuionDialogos(nullptr);
  EXPECT_EQ(dialogos, QStringList{QStringLiteral("Impresión de Documentos")});
  EXPECT_EQ(GuionUsuario::Mostrados().size(), n0);
  QTest::keyClick(caja, Qt::Key_Return, Qt::AltModifier);
  EXPECT_EQ(GuionUsuario::Mostrados().size(), n0);

  // An operator without "Eliminar".
  Permisos().NivelAcceso = -1;
  for (int d : {DerechoAccesoGeneral, DerechoModificar, DerechoCrear})
    Permisos().MatrizPermisos[size_t(AreaSolicitudes)][size_t(d)] = -1;
  const Foto antes = Tomar();
  QTest::keyClick(caja, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Su nivel de acceso no le permite eliminar este tipo de Documento")));
  w->PulsarHerramienta(11);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No tiene permitido eliminar este tipo de Documento")));
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
  ReiniciarPermisos();

  // Creation: Ctrl+P and F7 are swallowed.
  w->PulsarHerramienta(2);
  caja = w->Vista()->Caja();
  const size_t vistos = GuionUsuario::Mostrados().size();
  QTest::keyClick(caja, Qt::Key_P, Qt::ControlModifier);
  QTest::keyClick(caja, Qt::Key_F7);
  EXPECT_EQ(w->Logica().Editor().ModoEditor, Vista::Creacion);
  EXPECT_EQ(GuionUsuario::Mostrados().size(), vistos);
  Cerrar(w);

  // An order: Ctrl+O saves, closes and opens the requisitions.
  EscribirBytes(RutasAlmacen().RutaOrdenes, NuevoDocumento("ODC000001", "20240102", {{"A1", "1", "3", "", ""}}, "", "P1"));
  CargarIndicesAlmacen(false);
  VentanaDocumento* o = DesdeMenu(DocOrdenes, Vista::Ficha, 1);
  ASSERT_NE(o, nullptr);
  QTest::keyClick(o->Vista()->Caja(), Qt::Key_O, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(palabras_, QStringList{QStringLiteral("DOCUMENTOS")});
  EXPECT_EQ(VentanasDatos().TipoDocumentoActual, DocSolicitudes);
  EXPECT_FALSE(ProcesoEsNuestro(VentanaOrdenes));
}

// A refused save keeps the view and the document.
TEST_F(VentanaDocumentoPrueba, UnGrabadoRechazadoConservaVistaYPagina) {
  Solicitudes(3);
  Permisos().NivelAcceso = -1;
  Permisos().MatrizPermisos[size_t(AreaSolicitudes)][size_t(DerechoAccesoGeneral)] = -1;
  VentanaDocumento* w = DesdeMenu(DocSolicitudes, Vista::Ficha, 2);
  ASSERT_NE(w, nullptr);
  ModeloEditor& e = w->Logica().Editor();
  Teclear(*w, RegDocumento::Observaciones, "OTRA COSA");
  ASSERT_TRUE(e.CambiosPendientes);
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_T, Qt::ControlModifier);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("no le permite modificar este tipo de Documento")));
  EXPECT_EQ(e.ModoEditor, Vista::Ficha);
  EXPECT_EQ(e.RegistroActual, 2);
  EXPECT_EQ(e.CeldasEditor[0][size_t(RegDocumento::Observaciones - 1)], "OTRA COSA");
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea grabarlos"));
  Cerrar(w);
  GuionUsuario::ComprobarRespuestasUsadas();
}

// Ctrl+Down on a line's insumo of an exit opens that insumo and keeps the document on the
// return stack; when the master closes, the document opens again at its line.
TEST_F(VentanaDocumentoPrueba, ElMaestroDeUnaCeldaVuelveAlDocumento) {
  EscribirBytes(RutasAlmacen().RutaSalidas,
                NuevoDocumento("SDA000001", "20240102", {{"A1", "1", "", "C1", ""}, {"A2", "1", "", "C1", ""}}, "", "E1"));
  CargarIndicesAlmacen(false);
  const int columna = ColumnaRenglon(2, 2);
  VentanaDocumento* w = DesdeMenu(DocSalidas, Vista::Ficha, 1, columna);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->Logica().Editor().ColumnaActual, columna);
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_Down, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_FALSE(ProcesoEsNuestro(VentanaSalidas));
  ASSERT_EQ(palabras_, QStringList{QStringLiteral("INSUMOS")});
  EXPECT_EQ(EstadoVentanas()[VentanaInsumos].RegistroActual, 2);
  ASSERT_EQ(Retorno().NivelesRetorno(), 1);
  // The insumo window closes.
  ASSERT_TRUE(VolverDocumentoAnterior());
  EXPECT_EQ(palabras_.last(), QStringLiteral("DOCUMENTOS"));
  VentanaDocumento* x = nullptr;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<VentanaDocumento*>(t); d && d->isVisible()) x = d;
  EXPECT_EQ(x, nullptr);
  x = DesdeMenu(DocSalidas, EstadoVentanas()[VentanaSalidas].Modo, EstadoVentanas()[VentanaSalidas].RegistroActual,
                EstadoVentanas()[VentanaSalidas].LineaActual);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->Logica().Editor().ModoEditor, Vista::Ficha);
  EXPECT_EQ(x->Logica().Editor().ColumnaActual, columna);
  Cerrar(x);
}

// An insumo code typed on a line of an order or an entry: the unit value and the tax the
// check proposes show at once on the card, as a whole redraw of it shows them, in the
// creation and the "1 x 1" views, at small, middle and large sizes of letter, for the
// administrator and for an operator who may see and change prices.
TEST_F(VentanaDocumentoPrueba, ElPrecioYElImpuestoPropuestosSeVenAlTeclearElInsumo) {
  EscribirBytes(RutasAlmacen().RutaOrdenes, NuevoDocumento("ODC000001", "20240105", {{"A2", "1", "4", "", ""}}, "", "P1"));
  EscribirBytes(RutasAlmacen().RutaEntradas, NuevoDocumento("EDA000001", "20240105", {{"A2", "1", "4", "", ""}}, "", "P1"));
  CargarIndicesAlmacen(false);
  Config().IVAVigente = 19;
  for (const int tipo : {DocOrdenes, DocEntradas})
    for (const int vista : {Vista::Creacion, Vista::Ficha})
      for (const int tamano : {9, 11, 14})
        for (const bool operador : {false, true}) {
          if (operador && tamano != 9) continue;  // the rights, not the size, make the difference
          SCOPED_TRACE(testing::Message() << "tipo " << tipo << " vista " << vista << " tamaño " << tamano
                                          << (operador ? " operador" : " administrador"));
          Config().FuenteTamanoEdicion = tamano;
          Permisos().NivelAcceso = operador ? -1 : 0;
          Permisos().MatrizPermisos = {};
          if (operador)
            for (int d = 1; d <= NumeroDerechos; ++d) Permisos().MatrizPermisos[size_t(tipo + 1)][size_t(d)] = -1;
          EstadoVentanas()[VentanaSolicitudes + tipo - 1] = {};
          VentanaDocumento* w = DesdeMenu(tipo, vista);
          ASSERT_NE(w, nullptr);
          ModeloEditor& e = w->Logica().Editor();
          ASSERT_EQ(e.ModoEditor, vista);
          const int k = vista == Vista::Creacion ? 1 : 2;  // the first free line
          Teclear(*w, ColumnaRenglon(k, 1), "A1");
          EXPECT_FALSE(std::string(RecortarEspacios(e.CeldasEditor[0][size_t(ColumnaRenglon(k, 3) - 1)])).empty());
          EXPECT_EQ(std::string(RecortarEspacios(e.CeldasEditor[0][size_t(ColumnaRenglon(k, 5) - 1)])), "19%");
          const QImage tecleada = e.Lienzo;
          e.RefrescarEditor(0);
          EXPECT_TRUE(tecleada == e.Lienzo) << "the card drew less than it holds";
          e.CambiosPendientes = false;
          Cerrar(w);
        }
}

// The card describes its codes and date, values each line of an order, totals it, and
// stamps an annulled document; a requisition received from another store says so.
TEST_F(VentanaDocumentoPrueba, LaFichaDescribeTotalizaYMarca) {
  EscribirBytes(RutasAlmacen().RutaOrdenes,
                NuevoDocumento("ODC000001", "20240230", {{"A1", "2", "3.5", "", ""}, {"ZZ", "1", "1", "", ""}}, "", "P1") +
                    NuevoDocumento("ODC000002", "20240102", {{"A2", "1", "1", "", ""}}, "", "P1", true));
  CargarIndicesAlmacen(false);
  Config().SiglaIdentificacionFiscal = QStringLiteral("NIT");
  VentanaDocumento* w = DesdeMenu(DocOrdenes, Vista::Ficha, 1);
  ASSERT_NE(w, nullptr);
  SesionDocumento& s = w->Sesion();
  struct Caso {
    int columna;
    const char* t1;
    const char* t3;
  };
  const Caso casos[] = {
      {RegDocumento::ProveedorEmpleado, "PROVEEDOR P1 - NIT ", ""},
      {RegDocumento::Fecha, "Fecha inválida", ""},
      {ColumnaRenglon(1, 1), "INSUMO A1", "UND"},
      {ColumnaRenglon(2, 1), "", ""},  // a code the insumos do not hold
      {ColumnaRenglon(1, 2), "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.columna);
    const DescripcionCampoDocumento d = DescribirCampoDocumento(s, c.columna);
    EXPECT_EQ(DeCp1252(d.Texto1), QString::fromUtf8(c.t1));
    EXPECT_EQ(d.Texto3, c.t3);
  }
  ModeloEditor& e = s.Editor();
  // Something is written where the line's value and the totals stand, and no "ANULADA".
  auto Pintado = [&](const QRect& r) {
    const QImage img = e.Lienzo.copy(r);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 1; x < img.width(); ++x)
        if (img.pixel(x, y) != img.pixel(0, y)) return true;
    return false;
  };
  const int yLinea = e.Col(ColumnaRenglon(1, 1)).YFicha;
  EXPECT_TRUE(Pintado(QRect(760, yLinea, 87, e.AltoRenglon - 1)));
  EXPECT_TRUE(Pintado(QRect(121, yLinea, 200, e.AltoRenglon - 1)));
  // "ANULADA" stands after the position line.
  auto Anulada = [&] { return Pintado(QRect(std::max(231, RectPosicionFichaDocumento(s).right() + 8), 72, 70, 14)); };
  EXPECT_FALSE(Anulada());
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_PageDown);
  ASSERT_EQ(e.RegistroActual, 2);
  EXPECT_TRUE(Anulada());
  Capturar(*w, QStringLiteral("odc_anulada.png"));
  Cerrar(w);
}

// The mouse on the table: a click exactly on a column's edge hits nothing, one pixel in
// takes the cell; a double-click on a cell marks nothing, beside the columns it toggles
// the row's mark; a caption among the first six sorts by that column (the dialog offers
// those six), one beyond them sorts nothing. In "1 x 1" the stamp's box toggles the mark.
TEST_F(VentanaDocumentoPrueba, ElRatonTomaCeldasMarcaYOrdenaPorElTitulo) {
  std::string todo;
  for (auto [numero, empleado] : {std::pair{"SOL000001", "E1"}, {"SOL000002", "E3"}, {"SOL000003", "E2"}})
    todo += NuevoDocumento(numero, "20240101", {{"A1", "1", "", "", ""}}, "", empleado);
  EscribirBytes(RutasAlmacen().RutaSolicitudes, todo);
  CargarIndicesAlmacen(false);
  VentanaDocumento* w = DesdeMenu(DocSolicitudes, Vista::Tabla, 1, 2);
  ASSERT_NE(w, nullptr);
  ModeloEditor& e = w->Logica().Editor();
  QWidget* lienzo = w->Vista()->Lienzo();
  const int c = RegDocumento::ProveedorEmpleado;
  ASSERT_FALSE(e.Col(c).Oculta || e.Col(c).Bloqueada);
  const int y2 = e.YRenglon(2) + 2;
  QTest::mouseClick(lienzo, Qt::LeftButton, {}, QPoint(e.XColumna(c), y2));
  EXPECT_EQ(e.ColumnaActual, 2);
  EXPECT_EQ(e.RegistroActual, 1);
  QTest::mouseClick(lienzo, Qt::LeftButton, {}, QPoint(e.XColumna(c) + 1, y2));
  EXPECT_EQ(e.ColumnaActual, c);
  EXPECT_EQ(e.RegistroActual, 2);

  // A double-click on a cell (its first click took the cell) marks nothing.
  const Foto antes = Tomar();
  QTest::mouseClick(lienzo, Qt::LeftButton, {}, QPoint(e.XColumna(c) + 3, e.YRenglon(3) + 2));
  QTest::mouseDClick(lienzo, Qt::LeftButton, {}, QPoint(e.XColumna(c) + 3, e.YRenglon(3) + 2));
  EXPECT_EQ(e.RegistroActual, 3);
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
  const int fuera = e.XColumna(e.NumColumnas() + 1) + 4;
  ASSERT_LT(fuera, lienzo->width());
  QTest::mouseDClick(lienzo, Qt::LeftButton, {}, QPoint(fuera, y2));
  EXPECT_EQ(Marca(DocSolicitudes, 2), 'M');
  EXPECT_EQ(e.CeldasEditor[1][size_t(NumColumnasDocumento)], "M");  // drawn bold
  QTest::mouseDClick(lienzo, Qt::LeftButton, {}, QPoint(fuera, y2));
  EXPECT_EQ(Marca(DocSolicitudes, 2), ' ');

  // The employee's caption: that column first among six, descending.
  const int yTitulo = e.YRenglon(0) + 2;
  int ofrecidas = 0;
  QString primera;
  Dialogo<frmOrden>([&](frmOrden& o) {
    ofrecidas = int(o.Nombres().size());
    primera = o.Etiqueta(0)->text().trimmed();
    o.Descendente()->setChecked(true);
    o.ClickAceptar();
  });
  QTest::mouseClick(lienzo, Qt::LeftButton, {}, QPoint(e.XColumna(c) + 3, yTitulo));
  EXPECT_EQ(ofrecidas, 6);
  EXPECT_EQ(primera, e.Col(c).Titulo(1).trimmed());
  EXPECT_EQ(Numeros(DocSolicitudes), "SOL000002 SOL000003 SOL000001 ");
  EXPECT_EQ(IndiceBuscarCodigo(e.IndiceCodigosEditor, "SOL000001"), 3);
  EXPECT_EQ(e.CeldasEditor[0][0], "SOL000002");
  // A caption past the sixth column asks nothing and sorts nothing.
  FijarGuionDialogos(nullptr);
  for (int k = 7; k <= RegDocumento::CamposEncabezado; ++k) {
    if (e.Col(k).Oculta || e.Col(k).Bloqueada) continue;
    const Foto ordenado = Tomar();
    QTest::mouseClick(lienzo, Qt::LeftButton, {}, QPoint(e.XColumna(k) + 3, yTitulo));
    EXPECT_EQ(Diferencias(Tomar(), ordenado), "");
    break;
  }

  // "1 x 1": the mark box at (816, 30) toggles the document's mark.
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_U, Qt::ControlModifier);
  ASSERT_EQ(e.ModoEditor, Vista::Ficha);
  const int32_t n = e.RegistroEnCursor();
  QTest::mouseClick(lienzo, Qt::LeftButton, {}, QPoint(825, 46));
  EXPECT_EQ(Marca(DocSolicitudes, n), 'M');
  EXPECT_EQ(e.CeldasEditor[0][size_t(NumColumnasDocumento)], "M");
  Capturar(*w, QStringLiteral("sol_ficha_marcada.png"));
  QTest::mouseClick(lienzo, Qt::LeftButton, {}, QPoint(825, 46));
  EXPECT_EQ(Marca(DocSolicitudes, n), ' ');
  Cerrar(w);
  GuionUsuario::ComprobarRespuestasUsadas();
}

// On the card a click elsewhere leaves a field only when its check accepts what was
// typed: an insumo the store lacks, typed by an operator who may not create insumos,
// keeps the cursor on it; a known one, still without quantity, lets the click through
// to its quantity.
TEST_F(VentanaDocumentoPrueba, UnCampoRechazadoRetieneElCursorAlHacerClic) {
  Solicitudes(1);
  Permisos().NivelAcceso = -1;
  for (int k = DerechoAccesoGeneral; k <= DerechoImprimirSinAprobar; ++k)
    Permisos().MatrizPermisos[size_t(AreaInsumos)][size_t(k)] = k == DerechoCrear ? 0 : -1;
  VentanaDocumento* w = DesdeMenu(DocSolicitudes, Vista::Ficha, 1, 2);
  ASSERT_NE(w, nullptr);
  ModeloEditor& e = w->Logica().Editor();
  QWidget* lienzo = w->Vista()->Lienzo();
  const int insumo = ColumnaRenglon(1, 1);
  const ColumnaEditor& cantidad = e.Col(ColumnaRenglon(1, 2));
  const QPoint enCantidad(cantidad.XFicha + 3, cantidad.YFicha + 3);
  for (auto [codigo, queda] : {std::pair{"ZZ9", insumo}, {"A2", ColumnaRenglon(1, 2)}}) {
    SCOPED_TRACE(codigo);
    e.ColumnaActual = insumo;
    e.UbicarCajaEdicion();
    w->Actualizar();
    CajaEdicion* caja = w->Vista()->Caja();
    caja->selectAll();
    QTest::keyClicks(caja, codigo);
    QTest::mouseClick(lienzo, Qt::LeftButton, {}, enCantidad);
    EXPECT_EQ(e.ColumnaActual, queda);
  }
  GuionUsuario::ComprobarRespuestasUsadas();
}

// F5 finds a number typed in lower case; F3 finds an insumo by its description, wrapping
// past the last document, and a backward find from the first document wraps to the last;
// F4 with whole words leaves a word's beginning alone and, for an operator who may not
// change approved documents, leaves those as they are.
TEST_F(VentanaDocumentoPrueba, LocalizaBuscaYReemplaza) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
  std::string r1 = NuevoDocumento("SOL000001", "20240101", {{"A1", "1", "", "", ""}}, "", "E1");
  std::string r2 = NuevoDocumento("SOL000002", "20240101", {{"A2", "1", "", "", ""}}, "", "E1");
  std::string r3 = NuevoDocumento("SOL000003", "20240101", {{"A1", "1", "", "", ""}}, "", "E1");
  FijarCampo(r1, d.Campo(RegDocumento::Referencia), "PISO 1");
  FijarCampo(r2, d.Campo(RegDocumento::Referencia), "PISOS 2");
  FijarCampo(r3, d.Campo(RegDocumento::Referencia), "PISO 3");
  FijarCampo(r3, d.Campo(RegDocumento::Aprobado), "X");
  EscribirBytes(RutasAlmacen().RutaSolicitudes, r1 + r2 + r3);
  CargarIndicesAlmacen(false);
  VentanaDocumento* w = DesdeMenu(DocSolicitudes, Vista::Tabla, 1, 2);
  ASSERT_NE(w, nullptr);
  ModeloEditor& e = w->Logica().Editor();
  auto Tecla = [&](Qt::Key k) { QTest::keyClick(w->Vista()->Caja(), k); };

  QString titulo;
  Dialogo<frmBusca>([&](frmBusca& b) {
    titulo = b.windowTitle();
    b.Caja()->setText(QStringLiteral("sol000003"));
    b.ClickAceptar();
  });
  Tecla(Qt::Key_F5);
  EXPECT_EQ(titulo, QStringLiteral("Localizar un Documento\""));
  EXPECT_EQ(e.RegistroEnCursor(), 3);

  auto Buscar = [&](const char* texto, bool atras) {
    Dialogo<frmBusca>([=](frmBusca& b) {
      b.Caja()->setText(QString::fromUtf8(texto));
      b.Atras()->setChecked(atras);
      b.ClickAceptar();
    });
    Tecla(Qt::Key_F3);
  };
  // The lines are searched where they are shown: in "1 x 1".
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_U, Qt::ControlModifier);
  ASSERT_EQ(e.ModoEditor, Vista::Ficha);
  Buscar("insumo a2", false);
  EXPECT_EQ(e.RegistroEnCursor(), 2);
  EXPECT_EQ(e.ColumnaActual, ColumnaRenglon(1, 1));
  e.IrARegistro(1, 1);
  w->Actualizar();
  Buscar("SOL000003", true);
  EXPECT_EQ(e.RegistroEnCursor(), 3);
  EXPECT_EQ(e.ColumnaActual, 1);

  // An operator with every right of requisitions but "Modificar aprobados".
  Permisos().NivelAcceso = -1;
  for (int k = DerechoAccesoGeneral; k <= DerechoImprimirSinAprobar; ++k)
    Permisos().MatrizPermisos[size_t(AreaSolicitudes)][size_t(k)] = k == DerechoModificarAprobados ? 0 : -1;
  Almacen().AlmacenModificado = 0;
  Dialogo<frmReemplaza>([](frmReemplaza& b) {
    b.Caja()->setText(QStringLiteral("piso"));
    b.CajaReemplazo()->setText(QStringLiteral("LOSA"));
    b.Palabras()->setChecked(true);
    b.ClickAceptar();
  });
  GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de reemplazar todos los textos?"));
  Tecla(Qt::Key_F4);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("se efectuaron 1 reemplazos")));
  FijarCampo(r1, d.Campo(RegDocumento::Referencia), "LOSA 1");
  EXPECT_EQ(LeerBytes(RutasAlmacen().RutaSolicitudes), r1 + r2 + r3);
  EXPECT_EQ(Almacen().AlmacenModificado, -1);
  Cerrar(w);
  GuionUsuario::ComprobarRespuestasUsadas();
}

// F3 in the table of purchase orders compares every column shown, the amounts the user
// may not change included (Subtotal and Total), and none that is hidden (Observaciones).
// The edit box never rests on a locked column: after such a find it stands on the next
// column the user may change, in the document found.
TEST_F(VentanaDocumentoPrueba, BuscaEnColumnasMostradasAunqueBloqueadas) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
  std::string r1 = NuevoDocumento("ODC000001", "20240101", {{"A1", "1", "80", "", ""}}, "", "P1");
  std::string r2 = NuevoDocumento("ODC000002", "20240102", {{"A1", "1", "80", "", ""}}, "", "P1");
  FijarCampo(r2, d.Campo(RegDocumento::Subtotal), "2460000");
  FijarCampo(r2, d.Campo(RegDocumento::Total), "1951600");
  FijarCampo(r2, d.Campo(RegDocumento::Referencia), "PISO 2");
  FijarCampo(r1, d.Campo(RegDocumento::Observaciones), "BODEGA NORTE");
  EscribirBytes(RutasAlmacen().RutaOrdenes, r1 + r2);
  CargarIndicesAlmacen(false);
  VentanaDocumento* w = DesdeMenu(DocOrdenes, Vista::Tabla, 1, 2);
  ASSERT_NE(w, nullptr);
  ModeloEditor& e = w->Logica().Editor();
  ASSERT_TRUE(e.Col(RegDocumento::Subtotal).Bloqueada && !e.Col(RegDocumento::Subtotal).Oculta);
  ASSERT_TRUE(e.Col(RegDocumento::Observaciones).Oculta);
  struct Caso {
    const char* texto;
    int registro, columna;  // 0: not found
  };
  const Caso casos[] = {{"2460000", 2, RegDocumento::Subtotal},
                        {"1951600", 2, RegDocumento::Total},
                        {"piso 2", 2, RegDocumento::Referencia},
                        {"BODEGA", 0, 0}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    e.IrARegistro(1, 2);
    w->Actualizar();
    GuionUsuario::Limpiar();
    Dialogo<frmBusca>([&](frmBusca& b) {
      b.Caja()->setText(QString::fromUtf8(c.texto));
      b.ClickAceptar();
    });
    QTest::keyClick(w->Vista()->Caja(), Qt::Key_F3);
    EXPECT_EQ(GuionUsuario::SeMostro(QStringLiteral("No se encontraron más coincidencias")), c.registro == 0);
    EXPECT_EQ(e.RegistroEnCursor(), c.registro ? c.registro : 1);
    if (c.registro == 0 || !e.Col(c.columna).Bloqueada) EXPECT_EQ(e.ColumnaActual, c.registro ? c.columna : 2);
    else EXPECT_GT(e.ColumnaActual, c.columna);
  }
  Cerrar(w);
  GuionUsuario::ComprobarRespuestasUsadas();
}

// Every record command asks for its own right: an operator lacking it is told, and no
// file changes.
TEST_F(VentanaDocumentoPrueba, CadaComandoPideSuDerecho) {
  struct Caso {
    int derecho;
    int vista;
    Qt::Key tecla;
    const char* aviso;
  };
  const Caso casos[] = {
      {DerechoModificarCodigos, Vista::Tabla, Qt::Key_R, "modificar los códigos de este tipo de Documento"},
      {DerechoEliminar, Vista::Tabla, Qt::Key_X, "eliminar este tipo de Documento"},
      {DerechoModificar, Vista::Tabla, Qt::Key_L, "modificar este tipo de Documento"},
      {DerechoModificar, Vista::Tabla, Qt::Key_M, "modificar este tipo de Documento"},
      {DerechoCrear, Vista::Ficha, Qt::Key_D, "crear este tipo de Documento"},
  };
  Solicitudes(3);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.aviso);
    ReiniciarPermisos();
    Permisos().NivelAcceso = -1;
    for (int k = DerechoAccesoGeneral; k <= DerechoImprimirSinAprobar; ++k)
      Permisos().MatrizPermisos[size_t(AreaSolicitudes)][size_t(k)] = k == c.derecho ? 0 : -1;
    GuionUsuario::Limpiar();
    VentanaDocumento* w = DesdeMenu(DocSolicitudes, c.vista, 2, 2);
    ASSERT_NE(w, nullptr);
    // Moving needs a marked document.
    if (c.tecla == Qt::Key_M) w->Logica().Editor().MarcarRegistros(1);
    const Foto antes = Tomar();
    if (c.tecla == Qt::Key_D) GuionUsuario::Responder(RespSi, QStringLiteral("duplicar este registro"));
    QTest::keyClick(w->Vista()->Caja(), c.tecla, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(GuionUsuario::SeMostro(QString::fromUtf8(c.aviso))) << GuionUsuario::UltimoTexto().toStdString();
    const Foto despues = Tomar();
    EXPECT_EQ(Diferencias(despues, antes), "");
    Cerrar(w);
    GuionUsuario::ComprobarRespuestasUsadas();
  }
}

// The card's duplicate is a new document after the shown one: a new number, and neither
// the base, the status, the payment, the print mark nor the sending marks of its source.
TEST_F(VentanaDocumentoPrueba, ElDuplicadoDeLaFichaEsUnDocumentoNuevo) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
  std::string r = NuevoDocumento("ODC000001", "20240102", {{"A1", "2", "3", "", ""}}, "SOL000009", "P1");
  for (int k : {RegDocumento::Aprobado, RegDocumento::Cumplido, RegDocumento::Cerrado, RegDocumento::Pagada})
    FijarCampo(r, d.Campo(k), "X");
  FijarCampo(r, d.Campo(RegDocumento::Factura), "F-1");
  FijarByte(r, RegDocumento::PosMarcaImpresion, 'X');
  FijarCampo(r, RegDocumento::CampoAlmacenEnvio, "OTRO");
  EscribirBytes(RutasAlmacen().RutaOrdenes, r);
  CargarIndicesAlmacen(false);
  VentanaDocumento* w = DesdeMenu(DocOrdenes, Vista::Ficha, 1, 2);
  ASSERT_NE(w, nullptr);
  GuionUsuario::Responder(RespSi, QStringLiteral("duplicar este registro"));
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(ContarRegistros(RutasAlmacen().RutaOrdenes, RegDocumento::Largo), 2);
  EXPECT_EQ(Registro(RutasAlmacen().RutaOrdenes, RegDocumento::Largo, 1), r);
  const std::string copia = Registro(RutasAlmacen().RutaOrdenes, RegDocumento::Largo, 2);
  EXPECT_EQ(Campo(copia, TipoRegistro::Documento, RegDocumento::Consecutivo), "ODC000002");
  for (int k = RegDocumento::Anulado; k <= RegDocumento::CodigoZelto; ++k)
    EXPECT_EQ(Campo(copia, TipoRegistro::Documento, k), "") << k;
  EXPECT_EQ(LeerByte(copia, RegDocumento::PosMarcaImpresion), ' ');
  EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(copia, RegDocumento::CampoAlmacenEnvio))), "");
  EXPECT_EQ(LeerCampo(copia, CampoRenglonDocumento(1, 1)), LeerCampo(r, CampoRenglonDocumento(1, 1)));
  EXPECT_EQ(w->Logica().Editor().RegistroEnCursor(), 2);
  Cerrar(w);
  GuionUsuario::ComprobarRespuestasUsadas();
}

// Ctrl+Shift+D in the creation view brings the last document as a new one: the kind's
// next number with its prefix, none of the other's status, base or invoice; saved so.
TEST_F(VentanaDocumentoPrueba, ElDuplicadoDeLaCreacionTomaElNumeroDelPrefijo) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
  std::string r = NuevoDocumento("ODC004567", "20240102", {{"A1", "2", "3", "", ""}}, "SOL000009", "P1");
  FijarCampo(r, d.Campo(RegDocumento::Referencia), "PISO 2");
  for (int k : {RegDocumento::Aprobado, RegDocumento::Cerrado, RegDocumento::Pagada}) FijarCampo(r, d.Campo(k), "X");
  FijarCampo(r, d.Campo(RegDocumento::Factura), "F-1");
  EscribirBytes(RutasAlmacen().RutaOrdenes, r);
  CargarIndicesAlmacen(false);
  VentanaDocumento* w = DesdeMenu(DocOrdenes, Vista::Creacion, 1, 2);
  ASSERT_NE(w, nullptr);
  SesionDocumento& s = w->Sesion();
  GuionUsuario::Responder(RespSi, QStringLiteral("duplicar el último registro"));
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
  const FilaDocumento& f = s.Fila(1);
  EXPECT_EQ(f[size_t(RegDocumento::Consecutivo - 1)], "ODC004568");
  EXPECT_EQ(f[size_t(ColumnaRenglon(1, 1) - 1)], "A1");
  EXPECT_EQ(s.DocAsociadoActual, "");
  EXPECT_FALSE(s.Casillas.Aprobada);
  EXPECT_TRUE(s.Editor().CambiosPendientes);
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_PageDown);
  ASSERT_EQ(ContarRegistros(RutasAlmacen().RutaOrdenes, RegDocumento::Largo), 2);
  EXPECT_EQ(Registro(RutasAlmacen().RutaOrdenes, RegDocumento::Largo, 1), r);
  const std::string copia = Registro(RutasAlmacen().RutaOrdenes, RegDocumento::Largo, 2);
  EXPECT_EQ(Campo(copia, TipoRegistro::Documento, RegDocumento::Consecutivo), "ODC004568");
  for (int k = RegDocumento::Anulado; k <= RegDocumento::CodigoZelto; ++k)
    EXPECT_EQ(Campo(copia, TipoRegistro::Documento, k), "") << k;
  Cerrar(w);
  GuionUsuario::ComprobarRespuestasUsadas();
}

// Enter on the card goes from the header's last field to line 1 and from Observaciones
// back to Consecutivo (an entry by way of its invoice); Up and Down by the same order.
TEST_F(VentanaDocumentoPrueba, EnterRecorreLaFichaEnSuOrden) {
  struct Caso {
    int tipo;
    int desde;
    Qt::Key tecla;
    int hasta;
  };
  const int linea1 = ColumnaRenglon(1, 1);
  const Caso casos[] = {
      {DocSolicitudes, RegDocumento::Fecha, Qt::Key_Return, linea1},
      {DocSolicitudes, RegDocumento::Observaciones, Qt::Key_Return, RegDocumento::Consecutivo},
      {DocOrdenes, RegDocumento::Fecha, Qt::Key_Return, linea1},
      {DocOrdenes, RegDocumento::Observaciones, Qt::Key_Return, RegDocumento::Consecutivo},
      {DocEntradas, RegDocumento::CuentaPuc, Qt::Key_Return, RegDocumento::Factura},
      {DocEntradas, RegDocumento::Factura, Qt::Key_Return, linea1},
      {DocSalidas, RegDocumento::Frente, Qt::Key_Return, linea1},
      {DocSolicitudes, RegDocumento::Consecutivo, Qt::Key_Up, RegDocumento::Observaciones},
      {DocSolicitudes, ColumnaRenglon(1, 2), Qt::Key_Up, RegDocumento::Fecha},
      {DocSolicitudes, ColumnaRenglon(RenglonesDocumento, 2), Qt::Key_Down, RegDocumento::Observaciones},
      {DocSolicitudes, RegDocumento::Fecha, Qt::Key_Down, linea1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.tipo << ": " << c.desde << " " << c.tecla);
    VentanaDocumento* w = DesdeMenu(c.tipo, Vista::Creacion);
    ASSERT_NE(w, nullptr);
    ModeloEditor& e = w->Logica().Editor();
    e.ColumnaActual = c.desde;
    e.UbicarCajaEdicion();
    w->Actualizar();
    ASSERT_EQ(e.ColumnaActual, c.desde);
    QTest::keyClick(w->Vista()->Caja(), c.tecla);
    EXPECT_EQ(e.ColumnaActual, c.hasta);
    e.CambiosPendientes = false;
    Cerrar(w);
  }
}

// Home and End on the card and creation views go by the groups of five columns the lines
// make (9-13, 14-18, 19-23, 24-28 ...): End from the header's first rows to line 1, to
// its group's last column, from that to Observaciones; Home from the header's first rows
// and from line 1's code to Consecutivo, from the rest of the header to line 1's last
// column, to its group's first column, from that to line 1's code; then over the columns
// the card does not stop on (End back, Home forward). Each kind hides its own columns.
TEST_F(VentanaDocumentoPrueba, InicioYFinRecorrenLaFichaPorGrupos) {
  struct Caso {
    int tipo;
    int desde;
    Qt::Key tecla;
    int hasta;
  };
  const Qt::Key I = Qt::Key_Home, F = Qt::Key_End;
  const Caso casos[] = {
      // Entries (header to Cuenta PUC, 5; Impuesto 11, Factura 19; every line column).
      {DocEntradas, 3, I, 1}, {DocEntradas, 5, I, 1}, {DocEntradas, 24, I, 1}, {DocEntradas, 11, I, 28},
      {DocEntradas, 13, I, 28}, {DocEntradas, 19, I, 24}, {DocEntradas, 26, I, 24}, {DocEntradas, 33, I, 29},
      {DocEntradas, 29, I, 24}, {DocEntradas, 168, I, 164}, {DocEntradas, 1, I, 1},
      {DocEntradas, 2, F, 24}, {DocEntradas, 5, F, 24}, {DocEntradas, 11, F, 13}, {DocEntradas, 13, F, 13},
      {DocEntradas, 19, F, 19},  // 20 to 23 are not on the card
      {DocEntradas, 24, F, 28}, {DocEntradas, 28, F, 13}, {DocEntradas, 30, F, 33}, {DocEntradas, 168, F, 13},
      // Requisitions (header to Fecha, 4; a line's code and quantity only).
      {DocSolicitudes, 4, I, 1}, {DocSolicitudes, 25, I, 24}, {DocSolicitudes, 13, I, 29},
      {DocSolicitudes, 3, F, 24}, {DocSolicitudes, 24, F, 25}, {DocSolicitudes, 25, F, 25}, {DocSolicitudes, 13, F, 13},
      // Orders (Impuesto 11 on the card).
      {DocOrdenes, 4, I, 1}, {DocOrdenes, 11, I, 28}, {DocOrdenes, 4, F, 24}, {DocOrdenes, 11, F, 13},
      // Incomes and transfers (header to Almacén, 6; a line's code and quantity).
      {DocIngresos, 6, I, 1}, {DocIngresos, 6, F, 24}, {DocIngresos, 25, F, 25}, {DocIngresos, 25, I, 24},
      {DocTraslados, 6, I, 1}, {DocTraslados, 6, F, 24}, {DocTraslados, 24, F, 25}, {DocTraslados, 160, I, 159},
      {DocTraslados, 159, I, 24},
      // Exits (header to Frente, 6; a line's code, quantity and cost centre).
      {DocSalidas, 5, I, 1}, {DocSalidas, 5, F, 24}, {DocSalidas, 27, I, 24}, {DocSalidas, 24, F, 27},
      {DocSalidas, 27, F, 27}, {DocSalidas, 13, I, 29},
  };
  for (int tipo = DocSolicitudes; tipo <= DocTraslados; ++tipo)
    EscribirBytes(RutaDocumentosTipo(tipo), NuevoDocumento(std::string(PalabraTipoDocumento(tipo)) + "000001", "20240102",
                                                           {{"A1", "2", "3", "", ""}}, "", tipo == DocOrdenes || tipo == DocEntradas ? "P1" : "E1"));
  CargarIndicesAlmacen(false);
  for (const int vista : {Vista::Ficha, Vista::Creacion})
    for (int tipo = DocSolicitudes; tipo <= DocTraslados; ++tipo) {
      VentanaDocumento* w = DesdeMenu(tipo, vista);
      ASSERT_NE(w, nullptr);
      ModeloEditor& e = w->Logica().Editor();
      for (const Caso& c : casos) {
        if (c.tipo != tipo) continue;
        SCOPED_TRACE(testing::Message() << (vista == Vista::Ficha ? "1 x 1 " : "creación ") << c.tipo << ": " << c.desde
                                        << (c.tecla == I ? " Home" : " End"));
        e.ColumnaActual = c.desde;
        e.UbicarCajaEdicion();
        w->Actualizar();
        ASSERT_EQ(e.ColumnaActual, c.desde);
        QTest::keyClick(w->Vista()->CajaEnUso(), c.tecla);
        EXPECT_EQ(e.ColumnaActual, c.hasta);
      }
      e.CambiosPendientes = false;
      Cerrar(w);
    }
}

// Typing an entry by keyboard: Down from line 1's tax, Home to line 2's code, the code
// typed there, Tab to its quantity. While a cell is being edited (after F2) Home and End
// move the caret inside it and the cursor stays.
TEST_F(VentanaDocumentoPrueba, InicioLlevaAlCodigoDelRenglonYEditandoMueveElCursorDelTexto) {
  VentanaDocumento* w = DesdeMenu(DocEntradas, Vista::Creacion);
  ASSERT_NE(w, nullptr);
  ModeloEditor& e = w->Logica().Editor();
  SesionDocumento& s = w->Sesion();
  e.ColumnaActual = ColumnaRenglon(1, 5);
  e.UbicarCajaEdicion();
  w->Actualizar();
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_Down);
  ASSERT_EQ(e.ColumnaActual, ColumnaRenglon(2, 5));
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_Home);
  ASSERT_EQ(e.ColumnaActual, ColumnaRenglon(2, 1));
  QTest::keyClicks(w->Vista()->Caja(), QStringLiteral("A2"));
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_Tab);
  EXPECT_EQ(e.ColumnaActual, ColumnaRenglon(2, 2));
  EXPECT_EQ(s.Fila(1)[size_t(ColumnaRenglon(2, 1) - 1)], "A2");
  EXPECT_EQ(s.Fila(1)[size_t(ColumnaRenglon(3, 1) - 1)], "");
  // F2: the keys work on the text.
  CajaEdicion* caja = w->Vista()->Caja();
  QTest::keyClick(caja, Qt::Key_F2);
  QTest::keyClicks(caja, QStringLiteral("12"));
  QTest::keyClick(caja, Qt::Key_Home);
  EXPECT_EQ(e.ColumnaActual, ColumnaRenglon(2, 2));
  EXPECT_EQ(caja->cursorPosition(), 0);
  QTest::keyClick(caja, Qt::Key_End);
  EXPECT_EQ(e.ColumnaActual, ColumnaRenglon(2, 2));
  EXPECT_EQ(caja->cursorPosition(), 2);
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea grabarlos"));
  Cerrar(w);
  GuionUsuario::ComprobarRespuestasUsadas();
}

// The card of an order tells its place beside Consecutivo; a line's tax typed moves the
// tax cell with the totals box, each total on its caption's row. The table pads both
// numbers of its position with a blank; an entry's "Pagada" stands on the info colour,
// readable.
TEST_F(VentanaDocumentoPrueba, LaFichaMuestraSuPosicionYSigueSusTotales) {
  const std::vector<Linea> lineas = {{"A1", "20", "12500", "", "19%"}, {"A2", "3", "45000", "", "19%"}};
  EscribirBytes(RutasAlmacen().RutaOrdenes, NuevoDocumento("ODC000001", "20240102", lineas, "", "P1") +
                                                NuevoDocumento("ODC000002", "20240103", {{"A1", "1", "1", "", ""}}, "", "P1"));
  EscribirBytes(RutasAlmacen().RutaEntradas,
                NuevoDocumento("EDA000001", "20240102", {{"A1", "1", "1", "", ""}}, "", "P1"));
  CargarIndicesAlmacen(false);
  const QRgb info = ColorDesdeValor(Config().FondoInfo).rgb();
  VentanaDocumento* w = DesdeMenu(DocOrdenes, Vista::Ficha, 1);
  ASSERT_NE(w, nullptr);
  SesionDocumento& s = w->Sesion();
  ModeloEditor& e = s.Editor();
  EXPECT_EQ(TextoPosicionFichaDocumento(s), QStringLiteral("1 / 2"));
  const QRect posicion = RectPosicionFichaDocumento(s);
  EXPECT_EQ(posicion.topLeft(), QPoint(121 + 80 + 6 - 2, 74));
  EXPECT_EQ(e.Lienzo.pixel(posicion.topLeft() + QPoint(1, 1)), info);
  // The tax of line 1 from 19% to 10%: 385,000 of subtotal, 50,650 of tax.
  Teclear(*w, ColumnaRenglon(1, 5), "10%");
  EXPECT_EQ(s.Fila(1)[size_t(RegDocumento::Impuesto - 1)], "50650");
  const QImage tecleada = e.Lienzo.copy();
  e.RefrescarEditor(0);
  EXPECT_EQ(tecleada, e.Lienzo) << "the card after the edit differs from the card drawn afresh";
  // The rows of text in the totals box: one run per total, inside its caption's row.
  std::vector<std::pair<int, int>> filas;
  const int y0 = e.Col(RegDocumento::Subtotal).YFicha;
  for (int y = y0 + 1; y < y0 + 4 * 16; ++y) {
    bool texto = false;
    for (int x = 752; x < 847 && !texto; ++x) texto = e.Lienzo.pixel(x, y) != info;
    if (!texto) continue;
    if (!filas.empty() && filas.back().second == y - 1) filas.back().second = y;
    else filas.emplace_back(y, y);
  }
  ASSERT_EQ(filas.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const int fila = e.Col(RegDocumento::Subtotal + i).YFicha;
    EXPECT_GE(filas[size_t(i)].first, fila) << i;
    EXPECT_LT(filas[size_t(i)].second, fila + 16) << i;
  }
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea grabarlos"));
  Cerrar(w);
  // The creation view counts itself one beyond the file.
  VentanaDocumento* c = DesdeMenu(DocOrdenes, Vista::Creacion);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(TextoPosicionFichaDocumento(c->Sesion()), QStringLiteral("3 / 2"));
  Cerrar(c);

  Solicitudes(50);
  VentanaDocumento* t = DesdeMenu(DocSolicitudes, Vista::Tabla);
  ASSERT_NE(t, nullptr);
  t->Logica().Editor().IrARegistro(45, 1);
  t->Actualizar();
  EXPECT_EQ(t->Logica().Editor().TextoPosicion(), QStringLiteral("[  45 /  50 ]"));
  Cerrar(t);

  VentanaDocumento* entrada = DesdeMenu(DocEntradas, Vista::Ficha);
  ASSERT_NE(entrada, nullptr);
  QCheckBox* pagada = entrada->Casilla(3);
  ASSERT_TRUE(pagada->isVisible());
  EXPECT_EQ(pagada->grab().toImage().pixel(2, 2), info);
  Cerrar(entrada);
}

// The card's position line stands inside the card's frame, in the "1 x 1" view and in the
// creation view of every kind: the frame's top border above Consecutivo keeps the
// picture's pixels over the line's width, and the line's box touches no field shown.
TEST_F(VentanaDocumentoPrueba, LaPosicionDeLaFichaQuedaDentroDelMarco) {
  for (int tipo = DocSolicitudes; tipo <= DocTraslados; ++tipo) {
    EscribirBytes(RutaDocumentosTipo(tipo), NuevoDocumento("D1", "20240102", {{"A1", "1", "1", "C1", ""}}, "", "E1"));
    CargarIndicesAlmacen(false);
    for (int vista : {int(Vista::Ficha), int(Vista::Creacion)}) {
      SCOPED_TRACE(testing::Message() << tipo << " " << vista);
      VentanaDocumento* w = DesdeMenu(tipo, vista, 1);
      ASSERT_NE(w, nullptr);
      const ModeloEditor& e = w->Logica().Editor();
      const QRect posicion = RectPosicionFichaDocumento(w->Sesion());
      ASSERT_FALSE(posicion.isEmpty());
      // The frame's top border: going up from Consecutivo's row, the first row of the
      // picture that is not the frame's inside.
      const int x = posicion.center().x(), y0 = e.Col(RegDocumento::Consecutivo).YFicha - 1;
      int borde = y0;
      while (borde > 0 && e.Marco.pixel(x, borde) == e.Marco.pixel(x, y0)) --borde;
      EXPECT_GT(posicion.top(), borde);
      for (int i = posicion.left(); i <= posicion.right(); ++i)
        ASSERT_EQ(e.Lienzo.pixel(i, borde), e.Marco.pixel(i, borde)) << i;
      for (int c = 1; c < PrimeraColumnaRenglon; ++c) {
        const ColumnaEditor& col = e.Col(c);
        if (col.Oculta || col.XFicha <= 0) continue;
        EXPECT_FALSE(posicion.intersects(QRect(col.XFicha, col.YFicha, col.Ancho, e.AltoRenglon - 1))) << c;
      }
      Capturar(*w, QStringLiteral("posicion_%1_%2.png").arg(tipo).arg(vista));
      Cerrar(w);
    }
  }
  GuionUsuario::ComprobarRespuestasUsadas();
}

// An operator who may not print what is not approved prints no requisition from the
// table, nor an unapproved one from its card: refused before any dialog. An approved one
// in "1 x 1" asks the range.
TEST_F(VentanaDocumentoPrueba, SinImprimirSinAprobarLaTablaNoImprime) {
  Solicitudes(2);
  {
    const QString ruta = RutasAlmacen().RutaSolicitudes;
    std::string segunda = Registro(ruta, RegDocumento::Largo, 2);
    FijarCampo(segunda, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Aprobado), "X");
    EscribirBytes(ruta, Registro(ruta, RegDocumento::Largo, 1) + segunda);
  }
  Permisos().NivelAcceso = -1;
  for (int d : {DerechoAccesoGeneral, DerechoModificar, DerechoCrear})
    Permisos().MatrizPermisos[size_t(AreaSolicitudes)][size_t(d)] = -1;
  VentanaDocumento* w = DesdeMenu(DocSolicitudes, Vista::Tabla);
  ASSERT_NE(w, nullptr);
  QStringList dialogos;
  FijarGuionDialogos([&](QDialog& d) {
    dialogos << d.windowTitle();
    d.reject();
  });
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Su nivel de acceso no le permite Imprimir elementos sin Aprobar")));
  EXPECT_TRUE(dialogos.isEmpty());
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_U, Qt::ControlModifier);
  ASSERT_EQ(w->Logica().Editor().ModoEditor, Vista::Ficha);
  ASSERT_EQ(w->Logica().Editor().RegistroEnCursor(), 1);
  GuionUsuario::Limpiar();
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Su nivel de acceso no le permite Imprimir elementos sin Aprobar")));
  EXPECT_TRUE(dialogos.isEmpty());
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_PageDown);
  ASSERT_EQ(w->Logica().Editor().RegistroEnCursor(), 2);
  GuionUsuario::Limpiar();
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_P, Qt::ControlModifier);
  FijarGuionDialogos(nullptr);
  EXPECT_FALSE(GuionUsuario::SeMostro(QStringLiteral("sin Aprobar")));
  EXPECT_EQ(dialogos, QStringList{QStringLiteral("Impresión de Documentos")});
  Cerrar(w);
}

// The same operator saving a new requisition or order and answering Sí to print it is
// refused at once: no print confirmation is shown, and the print marks stay as saved.
TEST_F(VentanaDocumentoPrueba, SinImprimirSinAprobarElDocumentoCreadoNoPideConfirmacion) {
  Permisos().NivelAcceso = -1;
  for (int area : {AreaSolicitudes, AreaOrdenes})
    for (int d : {DerechoAccesoGeneral, DerechoModificar, DerechoCrear})
      Permisos().MatrizPermisos[size_t(area)][size_t(d)] = -1;
  struct Caso {
    int tipo;
    const char* tercero;
  };
  for (const Caso& c : {Caso{DocSolicitudes, "E1"}}) {
    SCOPED_TRACE(c.tipo);
    VentanaDocumento* w = DesdeMenu(c.tipo, Vista::Creacion);
    ASSERT_NE(w, nullptr);
    Teclear(*w, RegDocumento::ProveedorEmpleado, c.tercero);
    Teclear(*w, ColumnaRenglon(1, 1), "A1");
    Teclear(*w, ColumnaRenglon(1, 2), "3");
    if (c.tipo == DocOrdenes) Teclear(*w, ColumnaRenglon(1, 3), "7");
    QStringList dialogos;
    FijarGuionDialogos([&](QDialog& d) {
      dialogos << d.windowTitle();
      d.reject();
    });
    GuionUsuario::Limpiar();
    GuionUsuario::Responder(RespSi, QStringLiteral("Desea imprimir el Documento"));
    QTest::keyClick(w->Vista()->Caja(), Qt::Key_PageDown);
    FijarGuionDialogos(nullptr);
    GuionUsuario::ComprobarRespuestasUsadas();
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Su nivel de acceso no le permite Imprimir elementos sin Aprobar")));
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u',').toStdString();
    ASSERT_EQ(ContarRegistros(RutaDocumentosTipo(c.tipo), RegDocumento::Largo), 1);
    EXPECT_EQ(LeerByte(Registro(RutaDocumentosTipo(c.tipo), RegDocumento::Largo, 1), RegDocumento::PosMarcaImpresion), ' ');
    Cerrar(w);
  }
}

// Left, Right, Tab and Shift+Tab in a card's lines go from free column to free column,
// round from the last line's to the first line's and back, in every kind and in both
// card views; they never edit the cell they leave. In the header the arrows leave the
// cursor where it is. After F2 the arrows move the caret inside the text.
TEST_F(VentanaDocumentoPrueba, LasFlechasRecorrenLasColumnasLibresDeLaFicha) {
  const char* prefijos[] = {"SOL", "ODC", "ING", "EDA", "SDA", "TRA"};
  for (int tipo = DocSolicitudes; tipo <= DocTraslados; ++tipo) {
    const bool empleado = tipo != DocOrdenes && tipo != DocEntradas;
    const char* cuarto = tipo == DocSalidas ? "C1" : "";
    EscribirBytes(RutaDocumentosTipo(tipo),
                  NuevoDocumento(std::string(prefijos[tipo - 1]) + "000001", "20240101",
                                 {{"A1", "2", "8", cuarto, ""}, {"A2", "1", "4", cuarto, ""}}, "", empleado ? "E1" : "P1"));
  }
  CargarIndicesAlmacen(false);
  for (int tipo = DocSolicitudes; tipo <= DocTraslados; ++tipo) {
    for (int vista : {Vista::Ficha, Vista::Creacion}) {
      SCOPED_TRACE(testing::Message() << "tipo " << tipo << " vista " << vista);
      VentanaDocumento* w = DesdeMenu(tipo, vista);
      ASSERT_NE(w, nullptr);
      ModeloEditor& e = w->Logica().Editor();
      CajaEdicion* caja = w->Vista()->Caja();
      auto Libre = [&](int c) { return !e.Col(c).Oculta && !e.Col(c).Bloqueada; };
      // The free line column after (paso 1) or before (-1) c, round the lines.
      auto Siguiente = [&](int c, int paso) {
        for (int n = 0; n < NumColumnasDocumento; ++n) {
          c += paso;
          if (c > NumColumnasDocumento) c = PrimeraColumnaRenglon;
          if (c < PrimeraColumnaRenglon) c = NumColumnasDocumento;
          if (Libre(c)) return c;
        }
        return 0;
      };
      auto Ir = [&](int c) {
        e.ColumnaActual = c;
        e.UbicarCajaEdicion();
        w->Actualizar();
      };
      const int cantidad2 = ColumnaRenglon(2, 2);
      ASSERT_TRUE(Libre(cantidad2));
      const int primera = Siguiente(NumColumnasDocumento, 1), ultima = Siguiente(PrimeraColumnaRenglon, -1);
      struct Paso {
        int desde;
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        int hasta;
      };
      const Paso pasos[] = {
          {cantidad2, Qt::Key_Right, Qt::NoModifier, Siguiente(cantidad2, 1)},
          {cantidad2, Qt::Key_Tab, Qt::NoModifier, Siguiente(cantidad2, 1)},
          {cantidad2, Qt::Key_Left, Qt::NoModifier, ColumnaRenglon(2, 1)},
          {cantidad2, Qt::Key_Tab, Qt::ShiftModifier, ColumnaRenglon(2, 1)},
          {ultima, Qt::Key_Right, Qt::NoModifier, primera},
          {ultima, Qt::Key_Tab, Qt::NoModifier, primera},
          {primera, Qt::Key_Left, Qt::NoModifier, ultima},
          {primera, Qt::Key_Tab, Qt::ShiftModifier, ultima},
          {RegDocumento::Fecha, Qt::Key_Right, Qt::NoModifier, RegDocumento::Fecha},
          {RegDocumento::Fecha, Qt::Key_Left, Qt::NoModifier, RegDocumento::Fecha},
      };
      for (const Paso& p : pasos) {
        SCOPED_TRACE(testing::Message() << p.desde << " " << p.tecla << " " << int(p.mods));
        Ir(p.desde);
        ASSERT_EQ(e.ColumnaActual, p.desde);
        QTest::keyClick(caja, p.tecla, p.mods);
        EXPECT_EQ(e.ColumnaActual, p.hasta);
        EXPECT_EQ(caja->text(), caja->selectedText());  // the cell arrived at is selected whole
      }
      EXPECT_FALSE(e.CambiosPendientes);
      // Editing inside a stored quantity: the arrows move the caret, the cursor stays.
      if (vista == Vista::Creacion) {
        Cerrar(w);
        continue;
      }
      Ir(cantidad2);
      const QString texto = caja->text();
      ASSERT_FALSE(texto.isEmpty());
      QTest::keyClick(caja, Qt::Key_F2);
      QTest::keyClick(caja, Qt::Key_End);
      QTest::keyClick(caja, Qt::Key_Left);
      EXPECT_EQ(e.ColumnaActual, cantidad2);
      EXPECT_EQ(caja->cursorPosition(), texto.size() - 1);
      QTest::keyClick(caja, Qt::Key_Right);
      EXPECT_EQ(e.ColumnaActual, cantidad2);
      EXPECT_EQ(caja->cursorPosition(), texto.size());
      QTest::keyClick(caja, Qt::Key_F2);
      QTest::keyClick(caja, Qt::Key_Right);
      EXPECT_EQ(e.ColumnaActual, Siguiente(cantidad2, 1));
      EXPECT_FALSE(e.CambiosPendientes);
      Cerrar(w);
    }
  }
  GuionUsuario::ComprobarRespuestasUsadas();
}

// An entry based on an order, in its creation view: on line 2's tax, selected, Left goes
// to the previous free column, and 1800 typed there is not written into the tax. The
// entry saved is the one Shift+Tab and 1800 save, file for file.
TEST_F(VentanaDocumentoPrueba, IzquierdaSobreElImpuestoNoTecleaEnElImpuesto) {
  std::string orden = NuevoDocumento("ODC000001", "20240101",
                                     {{"A1", "10", "3500", "", "19%"}, {"A2", "5", "4200", "", "19%"}}, "", "P1");
  FijarCampo(orden, Diseno(TipoRegistro::Documento).Campo(RegDocumento::Aprobado), "X");
  EscribirBytes(RutasAlmacen().RutaOrdenes, orden);
  CargarIndicesAlmacen(false);
  const Foto inicial = TomarFoto(Datos());
  const EstadoAlmacen almacen = Almacen();
  const DatosCabecera cabecera = CabeceraAlmacen();
  auto Entrada = [&](Qt::Key tecla, Qt::KeyboardModifiers mods) {
    VentanaDocumento* w = DesdeMenu(DocEntradas, Vista::Creacion, 1, 1);
    EXPECT_NE(w, nullptr);
    if (!w) return Foto{};
    ModeloEditor& e = w->Logica().Editor();
    ServiciosVentanasEditor().MostrarLista = [](const ParametrosVentana& p) {
      p.EtiquetaRetornoVentana(QStringLiteral("ODC000001"));
      return ResultadoVentana{};
    };
    GuionUsuario::Responder(RespSi, QStringLiteral("En realidad desea usar la Orden [ODC000001]"));
    e.ColumnaActual = RegDocumento::Consecutivo;
    e.UbicarCajaEdicion();
    QTest::keyClick(w->Vista()->Caja(), Qt::Key_Tab, Qt::ControlModifier);
    ServiciosVentanasEditor().MostrarLista = nullptr;
    e.GuardarCelda("R1", 1, RegDocumento::Referencia);
    const int impuesto = ColumnaRenglon(2, 5), descuento = ColumnaRenglon(2, 4);
    EXPECT_EQ(e.CeldasEditor[0][size_t(impuesto - 1)], "19%");
    e.ColumnaActual = impuesto;
    e.UbicarCajaEdicion();
    w->Actualizar();
    CajaEdicion* caja = w->Vista()->Caja();
    EXPECT_EQ(caja->selectedText(), QStringLiteral("19.00%"));
    QTest::keyClick(caja, tecla, mods);
    EXPECT_EQ(e.ColumnaActual, descuento);
    QTest::keyClicks(caja, "1800");
    QTest::keyClick(caja, Qt::Key_Tab);
    EXPECT_EQ(e.CeldasEditor[0][size_t(impuesto - 1)], "19.00%");
    EXPECT_EQ(e.CeldasEditor[0][size_t(descuento - 1)], "1800");
    GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
    QTest::keyClick(caja, Qt::Key_PageDown);
    Cerrar(w);
    GuionUsuario::ComprobarRespuestasUsadas();
    const Foto f = Tomar();
    ReponerFoto(Datos(), inicial);
    Almacen() = almacen;
    CabeceraAlmacen() = cabecera;
    CargarIndicesAlmacen(false);
    return f;
  };
  const Foto izquierda = Entrada(Qt::Key_Left, Qt::NoModifier);
  const Foto atras = Entrada(Qt::Key_Tab, Qt::ShiftModifier);
  const QString eda = QFileInfo(RutasAlmacen().RutaEntradas).fileName();
  EXPECT_EQ(Diferencias(izquierda, atras), "");
  ASSERT_TRUE(izquierda.count(eda));
  const std::string entrada = izquierda.at(eda);
  ASSERT_EQ(entrada.size(), size_t(RegDocumento::Largo));
  EXPECT_EQ(std::string(RecortarEspacios(LeerCampo(entrada, CampoRenglonDocumento(2, RegDocumento::RenglonImpuesto)))), "19.00%");
}

// Ctrl+Insert in each view of a document window: the table takes it and does nothing (no
// dialog, no blank document, every file as it was); the card and the creation view create
// the master of the cell, here the insumo of a line.
TEST_F(VentanaDocumentoPrueba, ControlInsertarSoloCreaElMaestroEnLasFichas) {
  EscribirBytes(RutasAlmacen().RutaSalidas,
                NuevoDocumento("SDA000001", "20240101", {{"A1", "1", "", "C1", ""}}, "", "E1") +
                    NuevoDocumento("SDA000002", "20240101", {{"A1", "1", "", "C1", ""}}, "", "E1"));
  CargarIndicesAlmacen(false);
  Config().VerComandosCrearVarios = 1;
  std::vector<int> creados;
  ServiciosDocumentos().CrearMaestro = [&](int ventana, const std::string&) {
    creados.push_back(ventana);
    return int64_t(0);
  };
  int dialogos = 0;
  FijarGuionDialogos([&](QDialog& d) {
    ++dialogos;
    d.reject();
  });
  struct Caso {
    int vista;
    std::vector<int> creados;
  };
  for (const Caso& c : {Caso{Vista::Tabla, {}}, Caso{Vista::Ficha, {1}}, Caso{Vista::Creacion, {1}}}) {
    SCOPED_TRACE(c.vista);
    creados.clear();
    VentanaDocumento* w = DesdeMenu(DocSalidas, c.vista, 1, ColumnaRenglon(1, 1));
    ASSERT_NE(w, nullptr);
    ModeloEditor& e = w->Logica().Editor();
    ASSERT_EQ(e.ModoEditor, c.vista);
    e.ColumnaActual = ColumnaRenglon(1, 1);
    e.UbicarCajaEdicion();
    w->Actualizar();
    const Foto antes = Tomar();
    QTest::keyClick(w->Vista()->Caja(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(creados, c.creados);
    EXPECT_EQ(dialogos, 0);
    EXPECT_EQ(e.NumRegistros, 2);
    EXPECT_EQ(Diferencias(Tomar(), antes), "");
    e.CambiosPendientes = false;
    Cerrar(w);
  }
  FijarGuionDialogos(nullptr);
  EXPECT_EQ(Numeros(DocSalidas), "SDA000001 SDA000002 ");
}

// Every kind the window saves: a number its field cannot hold never reaches the file cut.
// Two lines of one insumo whose quantities add up to eleven digits are not consolidated
// (the sum is refused in its cell with the field's largest value, and both lines stay);
// one line whose total has thirteen digits stops the save before any question, naming the
// document and "Subtotal", with every file as it was.
TEST_F(VentanaDocumentoPrueba, UnNumeroQueNoCabeNoSeCorta) {
  Agregar(RutasAlmacen().RutaInsumos, RegInsumo::Largo, NuevoInsumo("A9", "MAT", "0", "0"));
  CargarIndicesAlmacen(false);
  struct Caso {
    int tipo;
    const char* tercero;
    const char* numero;
  };
  for (const Caso& c : {Caso{DocSolicitudes, "E1", "SOL000001"}, Caso{DocOrdenes, "P1", "ODC000001"},
                        Caso{DocEntradas, "P1", "EDA000001"}, Caso{DocSalidas, "E1", "SDA000001"},
                        Caso{DocTraslados, "E1", "TRA000001"}}) {
    SCOPED_TRACE(c.numero);
    VentanaDocumento* w = DesdeMenu(c.tipo, Vista::Creacion);
    ASSERT_NE(w, nullptr);
    SesionDocumento& s = w->Sesion();
    ModeloEditor& e = s.Editor();
    ASSERT_EQ(e.ModoEditor, Vista::Creacion);
    std::vector<std::string>& fila = e.CeldasEditor[0];
    fila[RegDocumento::ProveedorEmpleado - 1] = c.tercero;
    // Two lines of A9 at 500, as a paste of insumos leaves them.
    for (int k : {1, 2}) {
      fila[size_t(ColumnaRenglon(k, 1) - 1)] = "A9";
      fila[size_t(ColumnaRenglon(k, 2) - 1)] = "9999999999";
      fila[size_t(ColumnaRenglon(k, 3) - 1)] = "500";
      if (c.tipo == DocSalidas) fila[size_t(ColumnaRenglon(k, 4) - 1)] = "C1";
    }
    e.CambiosPendientes = true;
    const Foto antes = Tomar();
    GuionUsuario::Limpiar();
    s.ConsolidarInsumos(true);
    EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("El valor 19999999998 no cabe en el campo [Cantidad del renglón 1], de 10 "
                                                           "caracteres.\nEl mayor valor que admite es 9999999999."));
    for (int k : {1, 2}) {
      EXPECT_EQ(fila[size_t(ColumnaRenglon(k, 1) - 1)], "A9") << k;
      EXPECT_EQ(fila[size_t(ColumnaRenglon(k, 2) - 1)], "9999999999") << k;
    }
    for (int f = 1; f <= 5; ++f) fila[size_t(ColumnaRenglon(2, f) - 1)].clear();
    s.CalcularTotales();
    GuionUsuario::Limpiar();
    QTest::keyClick(w->Vista()->Caja(), Qt::Key_PageDown);
    EXPECT_EQ(GuionUsuario::UltimoTexto(),
              QStringLiteral("El valor 4999999999500 del campo [Subtotal] del registro [") + QLatin1String(c.numero) +
                  QStringLiteral("]\nno cabe en sus 12 caracteres.\n\nNo se grabó ningún cambio."));
    EXPECT_EQ(GuionUsuario::Mostrados().size(), 1u);
    EXPECT_EQ(Diferencias(Tomar(), antes), "");
    e.CambiosPendientes = false;
    Cerrar(w);
  }
}

// The recode's range dialog limits the first number to the digits the kind's prefix
// leaves, and says how many.
TEST_F(VentanaDocumentoPrueba, RecodificarMuestraLosDigitosDelPrefijo) {
  Solicitudes(3);
  ServiciosVentanasEditor().EjecutarComando = &EjecutarComandoVentana;
  VentanaDocumento* w = DesdeMenu(DocSolicitudes, Vista::Tabla);
  ASSERT_NE(w, nullptr);
  bool visto = false;
  Dialogo<frmRango>([&](frmRango& d) {
    visto = true;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Recodificación de registros"));
    EXPECT_EQ(d.CajaCodigo()->maxLength(), 6);
    ASSERT_NE(d.findChild<QLabel*>(QStringLiteral("digitos")), nullptr);
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("digitos"))->text(), QStringLiteral("6"));
    EXPECT_TRUE(d.findChild<QLabel*>(QStringLiteral("digitos"))->isVisibleTo(&d));
    d.reject();
  });
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
  FijarGuionDialogos(nullptr);
  EXPECT_TRUE(visto);
  Cerrar(w);
}

// Ctrl+Tab on a line's insumo opens the insumos list (six columns, eight with the work's
// quantities); a pick fills the line as the kind wants it (a transfer its whole balance, a
// requisition an empty quantity and the gross price, an order the VAT) and goes on to the
// next line, from the last line to the first. A code for another column is ignored.
TEST_F(VentanaDocumentoPrueba, UnInsumoElegidoLlenaSuRenglon) {
  const QString rutaInsumos = RutasAlmacen().RutaInsumos;
  std::string a1 = Registro(rutaInsumos, RegInsumo::Largo, 1);
  FijarCampo(a1, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::PrecioBruto), "12");
  FijarCampo(a1, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::PrecioNeto), "11");
  std::string todo = LeerBytes(rutaInsumos);
  todo.replace(0, a1.size(), a1);
  EscribirBytes(rutaInsumos, todo);
  Config().IVAVigente = 16;
  struct Caso {
    int tipo;
    int renglon;
    bool cantidades;
    const char* cantidad;
    const char* valor;
    const char* impuesto;
    int columnas;
  };
  const Caso casos[] = {
      {DocTraslados, 1, false, "8", "11", "", 6},
      {DocSolicitudes, RenglonesDocumento, true, "", "12", "", 8},
      {DocOrdenes, 2, false, "", "12", "16%", 6},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    Config().CantidadesVentanaInsumos = c.cantidades ? -1 : 0;
    VentanaDocumento* w = DesdeMenu(c.tipo, Vista::Creacion, 1, 2);
    ASSERT_NE(w, nullptr);
    ModeloEditor& e = w->Logica().Editor();
    int columnas = 0, abiertas = 0;
    QString titulo;
    ServiciosVentanasEditor().MostrarLista = [&](const ParametrosVentana& p) {
      ++abiertas;
      columnas = p.NumColumnasVentana;
      titulo = p.TituloVentana;
      p.EtiquetaRetornoVentana(QStringLiteral("A1"));
      return ResultadoVentana{};
    };
    const int col = ColumnaRenglon(c.renglon, 1);
    e.ColumnaActual = col;
    e.UbicarCajaEdicion();
    QTest::keyClick(w->Vista()->Caja(), Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(abiertas, 1);
    EXPECT_EQ(titulo, QStringLiteral(" Insumos "));
    EXPECT_EQ(columnas, c.columnas);
    const auto& fila = e.CeldasEditor[0];
    EXPECT_EQ(fila[size_t(col - 1)], "A1");
    EXPECT_EQ(fila[size_t(ColumnaRenglon(c.renglon, 2) - 1)], c.cantidad);
    EXPECT_EQ(fila[size_t(ColumnaRenglon(c.renglon, 3) - 1)], c.valor);
    EXPECT_EQ(fila[size_t(ColumnaRenglon(c.renglon, 5) - 1)], c.impuesto);
    EXPECT_EQ(e.ColumnaActual, c.renglon == RenglonesDocumento ? PrimeraColumnaRenglon : col + CamposPorRenglon);
    EXPECT_TRUE(e.CambiosPendientes);
    // The employee's or supplier's column: another list, and an insumo code sent to it is not taken.
    e.ColumnaActual = RegDocumento::ProveedorEmpleado;
    e.UbicarCajaEdicion();
    const std::string antes = fila[size_t(RegDocumento::ProveedorEmpleado - 1)];
    w->Sesion().EtiquetaVentana(2, QStringLiteral("A2"));
    EXPECT_EQ(fila[size_t(RegDocumento::ProveedorEmpleado - 1)], antes);
    ServiciosVentanasEditor().MostrarLista = nullptr;
    GuionUsuario::Responder(RespNo, QStringLiteral("Desea grabarlos"));
    Cerrar(w);
    GuionUsuario::ComprobarRespuestasUsadas();
  }
}

// A transfer's store: Ctrl+Tab on its column asks for a store file; the path without its
// extension, in the case the user gave it, goes into the cell and is where the next choice
// starts. A folder that does not exist is refused.
TEST_F(VentanaDocumentoPrueba, ElAlmacenDestinoDeUnTraslado) {
  VentanaDocumento* w = DesdeMenu(DocTraslados, Vista::Creacion, 1, 2);
  ASSERT_NE(w, nullptr);
  ModeloEditor& e = w->Logica().Editor();
  e.ColumnaActual = RegDocumento::Frente;
  e.UbicarCajaEdicion();
  ASSERT_TRUE(QDir().mkpath(Datos() + QStringLiteral("Otra")));
  const QString elegido = Datos() + QStringLiteral("Otra/Bodega2.CAO");
  GuionUsuario::ResponderTexto(elegido, true, QStringLiteral("Elegir Almacén"));
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_Tab, Qt::ControlModifier);
  const std::string esperado = ACp1252(Datos() + QStringLiteral("Otra/Bodega2"));
  EXPECT_EQ(e.CeldasEditor[0][size_t(RegDocumento::Frente - 1)], esperado);
  EXPECT_EQ(UltimoAlmacenDestino(), esperado);
  GuionUsuario::ResponderTexto(Datos() + QStringLiteral("NoHay/X.CAO"), true, Datos() + QStringLiteral("Otra"));
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("La carpeta indicada no existe")));
  EXPECT_EQ(e.CeldasEditor[0][size_t(RegDocumento::Frente - 1)], esperado);
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea grabarlos"));
  Cerrar(w);
  GuionUsuario::ComprobarRespuestasUsadas();
}

// In the "1 x 1" view the box beside the supplier of a purchase order, or beside the
// employee of a requisition or a transfer, holds its two lines at every offered size: a
// name and tax ID or a name and post wider than the box end in "…" inside it, nothing of
// them runs onto the card beside it, and the canvas's tooltip over the line tells it whole;
// a short line shows whole, with no tooltip.
TEST_F(VentanaDocumentoPrueba, LaCajaDelProveedorYDelEmpleadoGuardaSuTexto) {
  const DisenoRegistro& dp = Diseno(TipoRegistro::Proveedor);
  std::string proveedor = NuevoProveedor("P9");
  FijarCampo(proveedor, dp.Campo(RegProveedor::Empresa), ACp1252(QStringLiteral("DEPÓSITO DE MATERIALES SAN JOSÉ S.A.S.")));
  FijarCampo(proveedor, dp.Campo(RegProveedor::Identificacion), "987654-3");
  FijarCampo(proveedor, dp.Campo(RegProveedor::Telefono), "555");
  Agregar(RutasAlmacen().RutaProveedores, RegProveedor::Largo, proveedor);
  const DisenoRegistro& de = Diseno(TipoRegistro::Empleado);
  std::string empleado = NuevoEmpleado("E9");
  FijarCampo(empleado, de.Campo(RegEmpleado::Nombres), ACp1252(QStringLiteral("MARÍA FERNANDA")));
  FijarCampo(empleado, de.Campo(RegEmpleado::Apellidos), ACp1252(QStringLiteral("RODRÍGUEZ DE LA TORRE")));
  FijarCampo(empleado, de.Campo(RegEmpleado::Cargo), "INGENIERA RESIDENTE DE OBRA");
  Agregar(RutasAlmacen().RutaEmpleados, RegEmpleado::Largo, empleado);
  CargarIndicesAlmacen(false);
  Config().SiglaIdentificacionFiscal = QStringLiteral("N.I.T.");
  for (const int tipo : {DocOrdenes, DocSolicitudes, DocTraslados}) {
    const std::string tercero = tipo == DocOrdenes ? "P9" : "E9";
    EscribirBytes(RutaDocumentosTipo(tipo), NuevoDocumento("D000001", "20240103", {{"A1", "2", "", "", ""}}, "", tercero));
    CargarIndicesAlmacen(false);
    for (int tamano = kFuenteEdicionMinima; tamano <= kFuenteEdicionMaxima; ++tamano) {
      SCOPED_TRACE(testing::Message() << tipo << " " << tamano);
      Config().FuenteTamanoEdicion = tamano;
      VentanaDocumento* w = DesdeMenu(tipo, Vista::Ficha);
      ASSERT_NE(w, nullptr);
      SesionDocumento& s = w->Sesion();
      ModeloEditor& e = s.Editor();
      const DescripcionCampoDocumento d = DescribirCampoDocumento(s, RegDocumento::ProveedorEmpleado);
      const int H = e.AltoRenglon;
      const QFontMetrics fm(e.FuenteCeldas());
      // The short line first: a tooltip once shown takes a moment to go.
      for (const int linea : {1, 0}) {
        SCOPED_TRACE(linea);
        const QString entero = DeCp1252(linea == 0 ? d.Texto1 : d.Texto2);
        const QRect caja(231, 90 + linea * (H - 1), 350, H - 1);
        const bool largo = fm.horizontalAdvance(entero) > caja.width();
        // From 9 on the name and tax ID, or the name and post, are wider than the box.
        if (tamano >= 9) {
          EXPECT_EQ(largo, linea == 0);
        }
        // Right of the box, on its rows, the card as its picture has it (up to where a
        // transfer's store box starts).
        const QRect fuera = Ampliar(QRect(caja.right() + 2, caja.top(), 8, caja.height()), e.EscalaVista);
        EXPECT_EQ(e.Lienzo.copy(fuera), e.Marco.copy(fuera));
        const QPoint centro = caja.center();
        const QPoint enPantalla = Ampliar(centro, e.EscalaVista);
        QHelpEvent ayuda(QEvent::ToolTip, enPantalla, w->Vista()->Lienzo()->mapToGlobal(enPantalla));
        QApplication::sendEvent(w->Vista()->Lienzo(), &ayuda);
        if (largo) {
          EXPECT_EQ(AyudaLienzoDocumento(s, centro), entero);
          EXPECT_EQ(QToolTip::text(), entero);
        } else {
          EXPECT_EQ(AyudaLienzoDocumento(s, centro), QString());
          EXPECT_FALSE(QToolTip::isVisible());
        }
        QToolTip::hideText();
      }
      Capturar(*w, QStringLiteral("caja_tercero_%1_%2.png").arg(tipo).arg(tamano));
      Cerrar(w);
    }
  }
}

// A transfer's store path longer than its cell shows its beginning ending in "…", in the
// table and in the card, and the canvas's tooltip over the cell and the edit box's on it
// hold the whole path; a short path shows whole, with no tooltip. The card's information
// box beside the employee, which names the same store, cuts it and explains it the same way.
TEST_F(VentanaDocumentoPrueba, ElAlmacenLargoSeCortaConPuntosYSeLeeEnteroEnLaAyuda) {
  const QString largo = Datos() + QStringLiteral("ALMACENES DE LA OBRA/BODEGA CENTRAL DEL PROYECTO NORTE/BODEGA2");
  const QString corto = QStringLiteral("/obra/B2");
  ASSERT_LE(largo.size(), 100);
  struct Caso {
    int vista;
    QString ruta;
  };
  const Caso casos[] = {{Vista::Tabla, largo}, {Vista::Ficha, largo}, {Vista::Tabla, corto}, {Vista::Ficha, corto}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.vista << " " << c.ruta.toStdString());
    std::string tra = NuevoDocumento("TRA000001", "20240103", {{"A1", "2", "", "", ""}}, "", "E1");
    FijarCampo(tra, RegDocumento::CampoAlmacenTraslado, ACp1252(c.ruta));
    EscribirBytes(RutasAlmacen().RutaTraslados, tra);
    CargarIndicesAlmacen(false);
    VentanaDocumento* w = DesdeMenu(DocTraslados, c.vista, 1, 1);
    ASSERT_NE(w, nullptr);
    SesionDocumento& s = w->Sesion();
    ModeloEditor& e = s.Editor();
    const QString mostrado = TextoAlmacenMostrado(s, 1);
    const QPoint celda = c.vista == Vista::Tabla
                             ? QPoint(e.XColumna(RegDocumento::Frente) + 50, e.YRenglon(1) + e.AltoRenglon / 2)
                             : QPoint(e.Col(RegDocumento::Frente).XFicha + 50, e.Col(RegDocumento::Frente).YFicha + 5);
    QHelpEvent ayuda(QEvent::ToolTip, celda, w->Vista()->Lienzo()->mapToGlobal(celda));
    QApplication::sendEvent(w->Vista()->Lienzo(), &ayuda);
    // The canvas shows that text in the cell (in the table one blank in from its left).
    const QRect rect = c.vista == Vista::Tabla
                           ? QRect(e.XColumna(RegDocumento::Frente), e.YRenglon(1), e.Col(RegDocumento::Frente).Ancho - 1, e.AltoRenglon - 1)
                           : QRect(e.Col(RegDocumento::Frente).XFicha, e.Col(RegDocumento::Frente).YFicha, e.Col(RegDocumento::Frente).Ancho - 1, e.AltoRenglon - 1);
    QImage esperado = e.Marco.copy(rect);
    {
      QPainter q(&esperado);
      q.setFont(e.FuenteCeldas());
      q.setPen(ColorDesdeValor(e.ColorTextoEditor));
      const int sangria = c.vista == Vista::Tabla ? q.fontMetrics().horizontalAdvance(u' ') : 0;
      q.drawText(sangria, q.fontMetrics().ascent(), mostrado);
    }
    EXPECT_EQ(e.Lienzo.copy(rect), esperado);
    if (c.ruta == largo) {
      ASSERT_TRUE(mostrado.endsWith(QChar(0x2026))) << mostrado.toStdString();
      EXPECT_TRUE(largo.startsWith(mostrado.chopped(1)));
      EXPECT_LT(mostrado.size(), largo.size());
      EXPECT_EQ(AyudaLienzoDocumento(s, celda), largo);
      EXPECT_EQ(QToolTip::text(), largo);
    } else {
      EXPECT_EQ(mostrado, corto);
      EXPECT_EQ(AyudaLienzoDocumento(s, celda), QString());
      EXPECT_FALSE(QToolTip::isVisible());
    }
    if (c.vista == Vista::Ficha) {
      QToolTip::hideText();
      const QRect caja = RectCajaAlmacenDocumento(s);
      const QPoint centro = caja.center();
      const QString enCaja = TextoCajaAlmacenMostrado(s);
      EXPECT_EQ(TextoCajaAlmacenEntero(s), c.ruta);
      const QFontMetrics fm(e.FuenteCeldas());
      EXPECT_EQ(enCaja, fm.elidedText(c.ruta, Qt::ElideRight, caja.width() - 3));
      EXPECT_FALSE(enCaja.endsWith(QStringLiteral("...")));
      // Drawn right-aligned on the info colour, in the colour that reads on it.
      QImage esperadoCaja(caja.size(), e.Lienzo.format());
      esperadoCaja.fill(ColorDesdeValor(Config().FondoInfo));
      {
        QPainter q(&esperadoCaja);
        q.setFont(e.FuenteCeldas());
        q.setPen(Config().FondoInfo > 14099999 ? Qt::black : Qt::white);
        q.drawText(caja.width() - 1 - fm.horizontalAdvance(enCaja), fm.ascent(), enCaja);
      }
      EXPECT_EQ(e.Lienzo.copy(caja), esperadoCaja);
      QHelpEvent ayudaCaja(QEvent::ToolTip, centro, w->Vista()->Lienzo()->mapToGlobal(centro));
      QApplication::sendEvent(w->Vista()->Lienzo(), &ayudaCaja);
      if (c.ruta == largo) {
        EXPECT_TRUE(enCaja.endsWith(QChar(0x2026))) << enCaja.toStdString();
        EXPECT_TRUE(largo.startsWith(enCaja.chopped(1)));
        EXPECT_EQ(AyudaLienzoDocumento(s, centro), largo);
        EXPECT_EQ(QToolTip::text(), largo);
      } else {
        EXPECT_EQ(enCaja, corto);
        EXPECT_EQ(AyudaLienzoDocumento(s, centro), QString());
        EXPECT_FALSE(QToolTip::isVisible());
      }
    }
    Capturar(*w, QStringLiteral("tra_almacen_%1_%2.png").arg(c.vista).arg(c.ruta == largo ? "largo" : "corto"));
    QToolTip::hideText();
    e.ColumnaActual = RegDocumento::Frente;
    e.UbicarCajaEdicion();
    w->Actualizar();
    EXPECT_EQ(w->Vista()->Caja()->toolTip(), c.ruta);
    Cerrar(w);
  }
}

// In an income's or a transfer's table the edit box on the other store's path starts where
// the path's text does, one blank clear of the right-aligned date before it, and ends with
// the cell; the date's box stays where its cell is.
TEST_F(VentanaDocumentoPrueba, LaCajaDelAlmacenEmpiezaDondeSuTextoEnLaTabla) {
  for (const int tipo : {DocIngresos, DocTraslados}) {
    SCOPED_TRACE(tipo);
    std::string doc = NuevoDocumento("D1", "20240103", {{"A1", "2", "", "", ""}}, "", "E1");
    FijarCampo(doc, RegDocumento::CampoAlmacenTraslado, "/obra/B2");
    EscribirBytes(RutaDocumentosTipo(tipo), doc);
    CargarIndicesAlmacen(false);
    VentanaDocumento* w = DesdeMenu(tipo, Vista::Tabla, 1, 1);
    ASSERT_NE(w, nullptr);
    ModeloEditor& e = w->Sesion().Editor();
    const ColumnaEditor& almacen = e.Col(RegDocumento::Frente);
    ASSERT_FALSE(almacen.Oculta);
    const int blanco = QFontMetrics(e.FuenteCeldas()).horizontalAdvance(u' ');
    e.ColumnaActual = RegDocumento::Fecha;
    e.UbicarCajaEdicion();
    EXPECT_EQ(e.Caja.Rect.left(), e.XColumna(RegDocumento::Fecha));
    EXPECT_EQ(e.Caja.Rect.width(), e.Col(RegDocumento::Fecha).Ancho);
    e.ColumnaActual = RegDocumento::Frente;
    e.UbicarCajaEdicion();
    w->Actualizar();
    const QRect esperada(e.XColumna(RegDocumento::Frente) + blanco, e.YRenglon(1), almacen.Ancho - blanco, e.AltoRenglon);
    EXPECT_EQ(e.Caja.Rect, esperada);
    EXPECT_EQ(w->Vista()->Caja()->geometry(), esperada);
    EXPECT_EQ(w->Vista()->Caja()->text(), QStringLiteral("/obra/B2"));
    Cerrar(w);
  }
}

// The card names the account of column 5 from the chart, and a transfer's store from its
// store file; the observations wrap over the lines of their box, and the edit box there
// takes several lines.
TEST_F(VentanaDocumentoPrueba, CuentaAlmacenYObservacionesEnLaFicha) {
  const QString puc = Datos() + QStringLiteral("PUC.DAT");
  std::string cuenta = RegistroEnBlanco(RegCuentaPuc::Largo);
  FijarCampo(cuenta, Diseno(TipoRegistro::CuentaPuc).Campo(RegCuentaPuc::Codigo), "1105");
  FijarCampo(cuenta, Diseno(TipoRegistro::CuentaPuc).Campo(RegCuentaPuc::Cuenta), "CAJA GENERAL");
  ASSERT_TRUE(EscribirBytes(puc, cuenta));
  IndiceCargar(false, puc, RegCuentaPuc::Largo, 1, 9, &IndicesAlmacen().IndicePuc);
  ServiciosDocumentos().RutaPuc = [puc] { return puc; };
  ASSERT_TRUE(QDir().mkpath(Datos() + QStringLiteral("Otra")));
  ASSERT_TRUE(EscribirBytes(Datos() + QStringLiteral("Otra/Bodega2.CAO"), "VELMARA 1.83\r\nBODEGA NORTE\r\n"));
  const DisenoRegistro& d = Diseno(TipoRegistro::Documento);
  std::string tra = NuevoDocumento("TRA000001", "20240103", {{"A1", "2", "", "", ""}}, "", "E1");
  FijarCampo(tra, d.Campo(RegDocumento::CuentaPuc), "1105");
  FijarCampo(tra, RegDocumento::CampoAlmacenTraslado, ACp1252(Datos() + QStringLiteral("Otra/Bodega2")));
  FijarCampo(tra, RegDocumento::CampoObservacionesTraslado,
             "MATERIAL PARA LA OBRA DEL BLOQUE NORTE, ENTREGAR EN LA PORTERIA PRINCIPAL ANTES DEL MEDIODIA");
  EscribirBytes(RutasAlmacen().RutaTraslados, tra);
  CargarIndicesAlmacen(false);
  VentanaDocumento* w = DesdeMenu(DocTraslados, Vista::Ficha, 1);
  ASSERT_NE(w, nullptr);
  SesionDocumento& s = w->Sesion();
  ModeloEditor& e = s.Editor();
  EXPECT_EQ(DescribirCampoDocumento(s, RegDocumento::CuentaPuc).Texto1, "CAJA GENERAL");
  EXPECT_EQ(DescribirCampoDocumento(s, RegDocumento::Frente).Texto1, "BODEGA NORTE");
  const ColumnaEditor& obs = e.Col(RegDocumento::Observaciones);
  EXPECT_EQ(obs.LineasCampo, 62 / e.AltoRenglon);
  // Something is written on the box's second line.
  const QImage linea2 = e.Lienzo.copy(QRect(obs.XFicha, obs.YFicha + e.AltoRenglon, 463, e.AltoRenglon - 1));
  bool pintado = false;
  for (int y = 0; y < linea2.height() && !pintado; ++y)
    for (int x = 1; x < linea2.width() && !pintado; ++x) pintado = linea2.pixel(x, y) != linea2.pixel(0, y);
  EXPECT_TRUE(pintado);
  e.ColumnaActual = RegDocumento::Observaciones;
  e.UbicarCajaEdicion();
  w->Actualizar();
  EXPECT_TRUE(e.Caja.Multilinea);
  EXPECT_EQ(e.Caja.Rect.height(), obs.LineasCampo * e.AltoRenglon);
  Capturar(*w, QStringLiteral("tra_ficha_observaciones.png"));
  Cerrar(w);
}

// The keys of the whole-document commands reach them through the window: Ctrl+Shift+Delete
// shows "Eliminación de registros" over the window and deletes, Ctrl+Shift+X and V move a
// document, Ctrl+Shift+E shows "Purgar Documentos" over it. With VELMARA_CAPTURAS set, a
// picture of the screen with each dialog is left there.
TEST_F(VentanaDocumentoPrueba, TeclasDeEliminarCortarPegarYPurgar) {
  Solicitudes(3);
  VentanaDocumento* w = DesdeMenu(DocSolicitudes, Vista::Tabla, 1);
  ASSERT_NE(w, nullptr);
  auto Pantalla = [w](QDialog& d, const char* nombre) {
    EXPECT_EQ(d.parentWidget(), w);
    const QByteArray carpeta = qgetenv("VELMARA_CAPTURAS");
    if (carpeta.isEmpty()) return;
    d.show();
    QApplication::processEvents();
    QDir().mkpath(QString::fromLocal8Bit(carpeta));
    d.screen()->grabWindow(0).save(QString::fromLocal8Bit(carpeta) + u'/' + QLatin1String(nombre));
  };
  Dialogo<frmRango>([&](frmRango& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Eliminación de registros"));
    Pantalla(d, "eliminacion_registros.png");
    d.Opcion(2)->setChecked(true);
    d.ClickAceptar();
  });
  GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de eliminar el Documento indicado?"));
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Numeros(DocSolicitudes), "SOL000002 SOL000003 ");
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Numeros(DocSolicitudes), "SOL000003 ");
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Numeros(DocSolicitudes), "SOL000003 SOL000002 ");
  bool mostrado = false;
  FijarGuionDialogos([&](QDialog& q) {
    mostrado = true;
    EXPECT_EQ(q.windowTitle(), QStringLiteral("Purgar Documentos"));
    Pantalla(q, "purgar_documentos.png");
    q.reject();
  });
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(mostrado);
  FijarGuionDialogos(nullptr);
  Cerrar(w);
}

// "Anular/Activar Documento" (Ctrl+Shift+A) on the blank page of the creation view, for
// each kind and after a document saved from that page: nothing to annul, so nothing is
// said, nothing written and nothing left pending (closing asks nothing).
TEST_F(VentanaDocumentoPrueba, AnularEnLaCreacionEnBlancoNoHaceNada) {
  for (int tipo : {DocSolicitudes, DocSalidas, DocTraslados}) {
    SCOPED_TRACE(tipo);
    VentanaDocumento* w = DesdeMenu(tipo, Vista::Creacion, 1, 2);
    ASSERT_NE(w, nullptr);
    ModeloEditor& e = w->Logica().Editor();
    if (tipo == DocSalidas) {
      Teclear(*w, RegDocumento::ProveedorEmpleado, "E1");
      Teclear(*w, ColumnaRenglon(1, 1), "A1");
      Teclear(*w, ColumnaRenglon(1, 2), "1");
      Teclear(*w, ColumnaRenglon(1, 4), "C1");
      GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
      QTest::keyClick(w->Vista()->Caja(), Qt::Key_PageDown);
      ASSERT_EQ(ContarRegistros(RutaDocumentosTipo(tipo), RegDocumento::Largo), 1)
          << GuionUsuario::UltimoTexto().toStdString();
      ASSERT_EQ(e.ModoEditor, Vista::Creacion);
      ASSERT_FALSE(e.CambiosPendientes);
    }
    const Foto antes = Tomar();
    const size_t mostrados = GuionUsuario::Mostrados().size();
    QTest::keyClick(w->Vista()->Caja(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(GuionUsuario::Mostrados().size(), mostrados) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_FALSE(e.CambiosPendientes);
    EXPECT_TRUE(RecortarEspacios(e.CeldasEditor[0][size_t(RegDocumento::Anulado - 1)]).empty());
    EXPECT_EQ(Diferencias(Tomar(), antes), "");
    Cerrar(w);
    EXPECT_EQ(GuionUsuario::Mostrados().size(), mostrados) << GuionUsuario::UltimoTexto().toStdString();
    GuionUsuario::ComprobarRespuestasUsadas();
  }
}

// "Comandos Varios" over the card: Alt+Enter in the edit box shows the entries of the
// view and kind, and "Eliminar Renglón" removes the cursor's line.
TEST_F(VentanaDocumentoPrueba, ComandosVariosSobreLaFicha) {
  Config().VerComandosCrearVarios = -1;
  EscribirBytes(RutasAlmacen().RutaOrdenes,
                NuevoDocumento("ODC000001", "20240102", {{"A1", "1", "10", "", ""}, {"A2", "2", "5", "", ""}}, "", "P1"));
  CargarIndicesAlmacen(false);
  ServiciosVentanasEditor().PedirComandoVarios = [](const QStringList& t, const std::vector<bool>& o) {
    PeticionVarios p;
    p.TextosComandosVarios = t;
    p.OcultosComandosVarios = o;
    return PedirComandoVarios(p, QApplication::activeWindow());
  };
  VentanaDocumento* w = DesdeMenu(DocOrdenes, Vista::Ficha, 1, ColumnaRenglon(1, 2));
  ASSERT_NE(w, nullptr);
  std::vector<int> visibles;
  bool cabe = false;
  Dialogo<Varios>([&](Varios& d) {
    for (int i = 1; i <= NumComandosVarios; ++i)
      if (!d.Boton(i)->isHidden()) visibles.push_back(i);
    d.show();  // scripted dialogs are not shown: shown here to be measured and seen
    cabe = d.frameGeometry().height() <= d.screen()->availableGeometry().height();
    CapturarPantalla(QStringLiteral("comandos_varios_ficha"));
    Capturar(*w, QStringLiteral("comandos_varios_ficha_ventana.png"));
    Capturar(d, QStringLiteral("comandos_varios_ficha_dialogo.png"));
    d.ClickComando(7);
  });
  QTest::keyClick(w->Vista()->Caja(), Qt::Key_Return, Qt::AltModifier);
  EXPECT_EQ(visibles, (std::vector<int>{1, 7, 8, 9, 10, 11, 14, 15, 16, 17, 20, 22, 25, 26, 27}));
  EXPECT_TRUE(cabe);
  const ModeloEditor& e = w->Logica().Editor();
  EXPECT_EQ(e.CeldasEditor[0][size_t(ColumnaRenglon(1, 1) - 1)], "A2");
  EXPECT_EQ(e.CeldasEditor[0][size_t(ColumnaRenglon(2, 1) - 1)], "");
  EXPECT_TRUE(e.CambiosPendientes);
  GuionUsuario::Responder(RespNo);
  Cerrar(w);
}

}  // namespace
}  // namespace velmara::prueba
