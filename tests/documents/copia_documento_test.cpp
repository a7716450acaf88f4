// A document copied in a document window (Ctrl+Shift+C) is pasted (Ctrl+Shift+V) only in
// that window while it is open: not after it closed, not into another store. Driven
// through the real windows, opened as the menu opens them, on two stores in temporary
// folders opened as the user opens a store; every file is compared.
#include <QApplication>
#include <QDir>
#include <QTest>

#include "documents/ventanas/ventana_documento.h"
#include "editor/caja_edicion.h"
#include "editor/lienzo_editor.h"
#include "kernel/almacen.h"
#include "kernel/cabecera.h"
#include "kernel/indices_almacen.h"
#include "kernel/prefijos.h"
#include "kernel/rutas.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "shell/ciclo_almacen.h"
#include "tests/apoyo/ventana_menu.h"
#include "tests/documents/fotos.h"
#include "tests/documents/ventanas_menu_prueba.h"

namespace velmara::prueba {
namespace {

class CopiaDocumento : public VentanasDesdeMenu {
 protected:
  void SetUp() override {
    VentanasDesdeMenu::SetUp();
    ServiciosAlmacen().MostrarResumenAlmacen = [](int) {};
    otra_ = Raiz() + QStringLiteral("otra/");
    ASSERT_TRUE(QDir().mkpath(otra_));
    // Store B: an insumo, a centre and an employee that A does not have, and one exit.
    Preparar(otra_ + QStringLiteral("OTRA"), "OTRA OBRA", [this] {
      const TablaRutasAlmacen& r = RutasAlmacen();
      Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("B1", "MAT", "6", "60"));
      Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("D1"));
      Agregar(r.RutaEmpleados, RegEmpleado::Largo, NuevoEmpleado("F1"));
      Agregar(r.RutaSalidas, RegDocumento::Largo, NuevoDocumento("000000001", "20240105", {{"B1", "1", "", "D1", ""}}, "", "F1"));
    });
    // Store A, the fixture's: one document of each kind (the transfer's goes to B); A1
    // has 8 in stock.
    Preparar(base_, "OBRA DE PRUEBA", [this] {
      const TablaRutasAlmacen& r = RutasAlmacen();
      Agregar(r.RutaSolicitudes, RegDocumento::Largo, NuevoDocumento("SOL000001", "20240102", {{"A1", "4", "", "", ""}}, "", "E1"));
      Agregar(r.RutaOrdenes, RegDocumento::Largo, NuevoDocumento("ODC000001", "20240103", {{"A1", "4", "10", "", ""}}, "", "P1"));
      Agregar(r.RutaIngresos, RegDocumento::Largo, NuevoDocumento("ING000001", "20240103", {{"A1", "1", "", "", ""}}, "", "E1"));
      Agregar(r.RutaEntradas, RegDocumento::Largo, NuevoDocumento("EDA000001", "20240104", {{"A1", "2", "10", "", ""}}, "", "P1"));
      Agregar(r.RutaSalidas, RegDocumento::Largo, NuevoDocumento("SDA000001", "20240105", {{"A1", "5", "", "C1", ""}}, "", "E1"));
      std::string tra = NuevoDocumento("TRA000001", "20240106", {{"A1", "1", "", "", ""}}, "", "E1");
      FijarCampo(tra, RegDocumento::CampoAlmacenTraslado, ACp1252(otra_ + QStringLiteral("OTRA")));
      Agregar(r.RutaTraslados, RegDocumento::Largo, tra);
    });
    ASSERT_TRUE(AbrirAlmacen(base_));
    Prefijos().PrefijosDocumentos = {"SOL", "ODC", "ING", "EDA", "SDA", "TRA"};
    GuionUsuario::Limpiar();
  }
  void TearDown() override {
    BorrarVentanas<VentanaEditor>();
    VentanasDesdeMenu::TearDown();
  }

  // The store at `base` with a header naming its work and the records `llenar` adds,
  // rebuilt.
  void Preparar(const QString& base, const char* obra, const std::function<void()>& llenar) {
    AsignarRutasAlmacen(base);
    Almacen().AlmacenActual = base;
    CabeceraAlmacen().NombreObra = QString::fromLatin1(obra);
    ASSERT_TRUE(GrabarCabeceraAlmacen());
    llenar();
    ReiniciarIndicesAlmacen();
    Reconstruir();
  }
  VentanaDocumento* Abrir(int tipo, int vista = Vista::Tabla, int registro = 1) {
    return AbrirDesdeMenu<VentanaDocumento>(VentanaSolicitudes + tipo - 1, vista, registro);
  }
  static void Tecla(VentanaDocumento* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::ControlModifier | Qt::ShiftModifier) {
    QTest::keyClick(w->Vista()->Caja(), k, m);
    QApplication::processEvents();
  }
  static void Cerrar(VentanaDocumento* w) {
    QTest::keyClick(w->Vista()->Caja(), Qt::Key_Escape);
    QApplication::processEvents();
  }
  // Both stores' files, the logs and the open window's lock included.
  Foto Tomar() const {
    Foto f;
    for (const auto& [n, b] : TomarFoto(Datos())) f[QStringLiteral("A/") + n] = b;
    for (const auto& [n, b] : TomarFoto(otra_)) f[QStringLiteral("B/") + n] = b;
    return f;
  }

  QString otra_;
};

// An exit copied in store A's "Salidas de Almacén" (table view) is not pasted into store
// B's once the user has closed the window and opened B: B's exits, insumos, centres and
// imputation detail (every one of its files) keep their bytes, and B's window shows only
// its own exit.
TEST_F(CopiaDocumento, NoSePegaEnOtroAlmacen) {
  VentanaDocumento* w = Abrir(DocSalidas);
  ASSERT_NE(w, nullptr);
  Tecla(w, Qt::Key_C);
  Cerrar(w);

  ASSERT_TRUE(AbrirAlmacen(otra_ + QStringLiteral("OTRA")));
  ASSERT_EQ(RutasAlmacen().RutaSalidas, otra_ + QStringLiteral("OTRA.SDA"));
  w = Abrir(DocSalidas);
  ASSERT_NE(w, nullptr);
  const Foto antes = Tomar();
  Tecla(w, Qt::Key_V);
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
  EXPECT_EQ(w->Logica().Editor().NumRegistros, 1);
  Cerrar(w);
  GuionUsuario::ComprobarRespuestasUsadas();
}

// In one store, for each of the six kinds: a document copied and the window closed and
// opened again, Ctrl+Shift+V pastes nothing and no file of either store changes. In the
// window open again, a copy and a paste still go through: the copy follows the current
// document with the kind's next number. For exits the copy survives a visit to the
// "1 x 1" view, whose duplicate (Ctrl+Shift+D) makes its own copy there.
TEST_F(CopiaDocumento, SePierdeAlCerrarLaVentanaYSirveMientrasEstaAbierta) {
  struct Caso {
    int tipo;
    const char* copia;  // the number the pasted copy takes
    bool ficha;         // the duplicate of the card between copy and paste
  };
  const Caso casos[] = {
      {DocSolicitudes, "SOL000002", false}, {DocOrdenes, "ODC000002", false}, {DocIngresos, "ING000002", false},
      {DocEntradas, "EDA000002", false},    {DocSalidas, "SDA000003", true},  {DocTraslados, "TRA000002", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    const QString ruta = RutaDocumentosTipo(c.tipo);
    const std::string original = Registro(ruta, RegDocumento::Largo, 1);
    VentanaDocumento* w = Abrir(c.tipo);
    ASSERT_NE(w, nullptr);
    Tecla(w, Qt::Key_C);
    Cerrar(w);
    w = Abrir(c.tipo);
    ASSERT_NE(w, nullptr);
    const Foto antes = Tomar();
    Tecla(w, Qt::Key_V);
    EXPECT_EQ(Diferencias(Tomar(), antes), "");
    EXPECT_EQ(ContarRegistros(ruta, RegDocumento::Largo), 1);

    Tecla(w, Qt::Key_C);
    int64_t registros = 1;
    if (c.ficha) {
      Tecla(w, Qt::Key_U, Qt::ControlModifier);
      ASSERT_EQ(w->Logica().Editor().ModoEditor, Vista::Ficha);
      GuionUsuario::Responder(RespSi, QStringLiteral("En realidad desea duplicar este registro?"));
      Tecla(w, Qt::Key_D);
      ASSERT_EQ(ContarRegistros(ruta, RegDocumento::Largo), ++registros) << GuionUsuario::UltimoTexto().toStdString();
      Tecla(w, Qt::Key_T, Qt::ControlModifier);
      ASSERT_EQ(w->Logica().Editor().ModoEditor, Vista::Tabla);
      Tecla(w, Qt::Key_Home, Qt::ControlModifier);
      ASSERT_EQ(w->Logica().Editor().RegistroEnCursor(), 1);
    }
    Tecla(w, Qt::Key_V);
    ASSERT_EQ(ContarRegistros(ruta, RegDocumento::Largo), registros + 1) << GuionUsuario::UltimoTexto().toStdString();
    const std::string pegado = Registro(ruta, RegDocumento::Largo, 2);
    EXPECT_EQ(Campo(pegado, TipoRegistro::Documento, RegDocumento::Consecutivo), c.copia);
    EXPECT_EQ(LeerCampo(pegado, CampoRenglonDocumento(1, 1)), LeerCampo(original, CampoRenglonDocumento(1, 1)));
    EXPECT_EQ(LeerCampo(pegado, CampoRenglonDocumento(1, 2)), LeerCampo(original, CampoRenglonDocumento(1, 2)));
    Cerrar(w);
    GuionUsuario::ComprobarRespuestasUsadas();
  }
}

}  // namespace
}  // namespace velmara::prueba
