// The card's lines filled from a cost centre's budget resources (Ctrl+Shift+K) and from
// insumo templates (Ctrl+Shift+G saves, Ctrl+Shift+P loads), on a store in a temporary
// folder, the session driven by its keys, the dialog by a script.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "contracts/reconstruccion_almacen.h"
#include "documents/sesion_documento.h"
#include "documents/ventanas/ventana_cargar_centro.h"
#include "documents/ventanas/ventana_documento.h"
#include "editor/teclas_editor.h"
#include "kernel/cabecera.h"
#include "kernel/estado_ventanas.h"
#include "kernel/indices_almacen.h"
#include "kernel/permisos.h"
#include "kernel/prefijos.h"
#include "kernel/disenos_presupuesto.h"
#include "kernel/rutas_presupuesto.h"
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

// A row of the budget's resources per item: resource, description, group, quantity, item.
std::string Rit(const std::string& recurso, const std::string& grupo, const std::string& cantidad,
                const std::string& item) {
  std::string r(180, ' ');
  FijarCampo(r, {1, 9}, recurso);
  FijarCampo(r, {11, 90}, "RECURSO " + recurso);
  FijarCampo(r, {107, 3}, grupo);
  FijarCampo(r, {118, 12}, cantidad);
  FijarCampo(r, {165, 9}, item);
  return r;
}

class PlantillasCentroPrueba : public SesionPrueba {
 protected:
  void SetUp() override {
    SesionPrueba::SetUp();
    const TablaRutasAlmacen& r = RutasAlmacen();
    const DisenoRegistro& di = Diseno(TipoRegistro::Insumo);
    // A1 takes resource R1 as it is; Q1 counts R2 in fours.
    std::string a1 = NuevoInsumo("A1", "MAT", "8", "80");
    FijarCampo(a1, di.Campo(RegInsumo::Vinculo), "R1");
    std::string q1 = NuevoInsumo("Q1", "EQU", "1", "100");
    FijarCampo(q1, di.Campo(RegInsumo::Vinculo), "R2");
    FijarCampo(q1, di.Campo(RegInsumo::Factor), "4");
    Agregar(r.RutaInsumos, RegInsumo::Largo, a1);
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("A2", "MAT", "4", "40"));
    Agregar(r.RutaInsumos, RegInsumo::Largo, q1);
    // C1 (100 M2 of item I1), C2 without link, C3 of quantity 0, C4 of an item .RIT lacks.
    auto Centro = [&](const char* codigo, const char* vinculo, const char* cantidad) {
      const DisenoRegistro& dc = Diseno(TipoRegistro::Centro);
      std::string c = NuevoCentro(codigo);
      FijarCampo(c, dc.Campo(RegCentro::Vinculo), vinculo);
      FijarCampo(c, dc.Campo(RegCentro::Cantidad), cantidad);
      FijarCampo(c, dc.Campo(RegCentro::Unidad), "M2");
      Agregar(r.RutaCentros, RegCentro::Largo, c);
    };
    Centro("C1", "I1", "100");
    Centro("C2", "", "100");
    Centro("C3", "I1", "0");
    Centro("C4", "I7", "10");
    Agregar(r.RutaSolicitudes, RegDocumento::Largo,
            NuevoDocumento("SOL000001", "20240101", {{"A1", "1.5", "", "", ""}, {"A2", "", "", "", ""}}));
    ASSERT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
    CargarIndicesAlmacen(false);
    // The linked budget and its resources per item.
    const QString ppto = Datos() + QStringLiteral("PPTO");
    ASSERT_TRUE(EscribirBytes(ppto + QStringLiteral(".ZLT"), "OBRA 1.8.4\r\n"));
    CabeceraAlmacen().PresupuestoAsociado = ppto;
    RutasPresupuesto().RutaRIT = ppto + QStringLiteral(".RIT");
    ASSERT_TRUE(EscribirBytes(RutasPresupuesto().RutaRIT, Rit("R1", "MAT", "250", "I1") + Rit("R2", "EQU", "250", "I1") +
                                                          Rit("R3", "MAT", "10", "I1") + Rit("R9", "MAT", "5", "I2")));
    RegistrarVentanasDocumentos();
    // The centres' and the templates' pick lists answer what the test sets.
    ServiciosVentanasEditor().MostrarLista = [this](const ParametrosVentana& p) {
      listas_ << p.TituloVentana;
      if (!eleccion_.isEmpty()) p.EtiquetaRetornoVentana(eleccion_);
      return ResultadoVentana{};
    };
    GuionUsuario::Limpiar();
  }
  void TearDown() override {
    FijarGuionDialogos(nullptr);
    sesion_.reset();
    QuitarRegistroVentanasDatos();
    ReiniciarRutasPresupuesto();
    SesionPrueba::TearDown();
  }

  void Tecla(char c) {
    int codigo = c;
    sesion_->TeclaVentana(codigo, kCtrlShift);
    EXPECT_EQ(codigo, 0);
  }
  // Lines 1 to 3 as insumo, quantity, centre.
  std::string Renglones() {
    std::string s;
    for (int k = 1; k <= 3; ++k) s += Celda(k, 1) + "/" + Celda(k, 2) + "/" + Celda(k, 4) + " ";
    return s;
  }

  QString eleccion_;
  QStringList listas_;
};

// Centre C1 (100 M2) of item I1, whose list holds 250 of R1 and of R2, loaded with 40:
// R1's insumo gets 40 / 100 x 250 = 100; Q1 counts R2 in fours, 62.5 in the grid and 25 in
// the line; R3 has no insumo and never reaches the document. Every button, the lines
// emptied first, the centre in field 4.
TEST_F(PlantillasCentroPrueba, CentroCargaSusInsumosEscalados) {
  struct Caso {
    int boton;
    const char* renglones;
  };
  const Caso casos[] = {
      {0, "A1/100/C1 Q1/25/C1 // "},
      {1, "A1/100/C1 // // "},
      {2, "Q1/25/C1 // // "},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.boton);
    Abrir(DocSalidas, Vista::Creacion);
    for (int k = 1; k <= 3; ++k) Celda(k, 1) = "A2", Celda(k, 2) = "9", Celda(k, 4) = "C9";
    eleccion_ = QStringLiteral("C1");
    QStringList grilla;
    FijarGuionDialogos([&](QDialog& q) {
      auto& d = dynamic_cast<CargarCentro&>(q);
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Cargar Insumos del Centro de Costos"));
      for (int r = 0; r < d.Grid1().Rows(); ++r) {
        QStringList fila;
        for (int k = 0; k < d.Grid1().Cols(); ++k) fila << d.Grid1().TextMatrix(r, k);
        grilla << fila.join(u'|');
      }
      EXPECT_EQ(d.Text1()->text(), QStringLiteral("100"));
      d.Text1()->setText(QStringLiteral("40"));
      d.Boton(c.boton)->click();
    });
    Tecla('K');
    EXPECT_EQ(grilla, (QStringList{QStringLiteral("Recurso|Insumo|Descripción|Grupo|Cantidad|Unidad"),
                                   QStringLiteral("R1|A1|INSUMO A1|MAT|250|UND"),
                                   QStringLiteral("R2|Q1|INSUMO Q1|EQU|62.5|UND"),
                                   QStringLiteral("R3||RECURSO R3|MAT|10|")}));
    EXPECT_EQ(Renglones(), c.renglones);
    EXPECT_TRUE(sesion_->Editor().CambiosPendientes);
  }
  EXPECT_EQ(listas_.size(), 3);
  EXPECT_EQ(listas_.front(), QStringLiteral(" Centros de Costos "));
}

// What stops the load before the dialog, the lines untouched: a damaged budget (its
// resources emptied while item I1 names R1: named before any centre is asked for), no
// .RIT, a centre without link, a centre of quantity 0 (named), an item .RIT does not list,
// no centre picked; the table view and a requisition not directed to centres do nothing at
// all.
TEST_F(PlantillasCentroPrueba, CargaDeCentroRechazada) {
  struct Caso {
    const char* nombre;
    const char* centro;
    const char* mensaje;
  };
  const Caso casos[] = {
      {"presupuesto dañado", "C1", "PPTO.REC\nestá vacío (0 bytes), pero el item [I1] nombra el recurso [R1]."},
      {"sin listado", "C1", "No se encontró el Listado de Recursos Acarreados.\nDebe recalcular Presupuesto.\n"},
      {"sin vinculo", "C2", "El Centro de Costos elegido no tiene vínculo"},
      {"cantidad cero", "C3", "El Centro de Costos C3 (CENTRO C3)\nno tiene cantidad"},
      {"item sin recursos", "C4", "No se encontró información del centro de costos elegido."},
      {"nada elegido", "", nullptr},
  };
  FijarGuionDialogos([](QDialog& q) { ADD_FAILURE() << "dialog " << q.windowTitle().toStdString(); });
  const std::string rit = LeerBytes(RutasPresupuesto().RutaRIT);
  const QString ppto = CabeceraAlmacen().PresupuestoAsociado;
  using I = RegItemPresupuesto;
  std::string item = RegistroEnBlanco(I::Largo), recurso = RegistroEnBlanco(RegRecursoBasico::Largo);
  FijarCampo(item, I::Codigo, "I1");
  FijarCampo(item, I::Componente(1, I::CodigoComp), "R1");
  FijarCampo(item, I::Componente(1, I::TipoCodigo), "R");
  FijarCampo(recurso, RegRecursoBasico::Codigo, "R1");
  ASSERT_TRUE(EscribirBytes(ppto + QStringLiteral(".ITM"), item));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    GuionUsuario::Limpiar();
    const bool danado = QString::fromUtf8(c.nombre) == QStringLiteral("presupuesto dañado");
    ASSERT_TRUE(EscribirBytes(ppto + QStringLiteral(".REC"), danado ? std::string() : recurso));
    if (QString::fromUtf8(c.nombre) == QStringLiteral("sin listado")) QFile::remove(RutasPresupuesto().RutaRIT);
    else EscribirBytes(RutasPresupuesto().RutaRIT, rit);
    Abrir(DocSalidas, Vista::Creacion);
    Celda(1, 1) = "A2", Celda(1, 2) = "9", Celda(1, 4) = "C9";
    eleccion_ = QString::fromUtf8(c.centro);
    Tecla('K');
    if (danado) {
      ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
      EXPECT_EQ(GuionUsuario::Mostrados()[0].titulo, QStringLiteral("Presupuesto dañado"));
    }
    if (c.mensaje) EXPECT_TRUE(GuionUsuario::SeMostro(QString::fromUtf8(c.mensaje)));
    else EXPECT_TRUE(GuionUsuario::Mostrados().empty());
    EXPECT_EQ(Renglones(), "A2/9/C9 // // ");
  }
  listas_.clear();
  eleccion_ = QStringLiteral("C1");
  Agregar(RutasAlmacen().RutaSalidas, RegDocumento::Largo, NuevoDocumento("SDA000001", "20240101", {}));
  Abrir(DocSalidas, Vista::Tabla);
  ASSERT_EQ(E().ModoEditor, Vista::Tabla);
  Tecla('K');
  Abrir(DocSolicitudes, Vista::Creacion);
  Tecla('K');
  EXPECT_TRUE(listas_.isEmpty());
}

// 31 resources: only the first 29 rows are taken, and the lack of space is told.
TEST_F(PlantillasCentroPrueba, MasDeVeintinueveRecursos) {
  std::string rit, isu = LeerBytes(RutasAlmacen().RutaInsumos);
  for (int i = 1; i <= 31; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    rit += Rit("S" + n, "MAT", "1", "I1");
    std::string b = NuevoInsumo("B" + n, "MAT", "0", "0");
    FijarCampo(b, Diseno(TipoRegistro::Insumo).Campo(RegInsumo::Vinculo), "S" + n);
    isu += b;
  }
  EscribirBytes(RutasPresupuesto().RutaRIT, rit);
  EscribirBytes(RutasAlmacen().RutaInsumos, isu);
  CargarIndicesAlmacen(false);
  Abrir(DocSalidas, Vista::Creacion);
  eleccion_ = QStringLiteral("C1");
  FijarGuionDialogos([](QDialog& q) { dynamic_cast<CargarCentro&>(q).Boton(0)->click(); });
  Tecla('K');
  EXPECT_EQ(Celda(1, 1), "B01");
  EXPECT_EQ(Celda(29, 1), "B29");
  EXPECT_EQ(Celda(29, 2), "1");
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("El espacio en el documento no es suficiente para aplicar todos los Insumos")));
}

// The dialog refuses a quantity that is not above 0 and stays open; Ctrl+C copies the
// grid (one cell selected copies it whole); Esc cancels.
TEST_F(PlantillasCentroPrueba, DialogoDelCentro) {
  CentroCarga centro = LeerCentroCarga("C1");
  CargarCentro d(centro, RecursosDeCentro("I1"));
  for (const char* t : {"0", "-3", "abc"}) {
    GuionUsuario::Limpiar();
    d.Text1()->setText(QString::fromUtf8(t));
    d.Boton(1)->click();
    EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Debe indicar una cantidad a aplicar"))) << t;
    EXPECT_EQ(d.OpcionCargaCentro(), 0);
  }
  d.Grid1().Row(1);
  d.Grid1().Col(1);
  d.CopiarGrilla();
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Recurso\tInsumo\tDescripción")));
  EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("R2\tQ1\tINSUMO Q1\tEQU\t62.5\tUND")));
  d.Text1()->setText(QStringLiteral("1/2"));
  d.Boton(2)->click();
  EXPECT_EQ(d.OpcionCargaCentro(), 3);
  EXPECT_EQ(d.CantidadAplicarCentro(), QStringLiteral("1/2"));
}

// A requisition kept as a template and loaded into new documents: factor 2 turns 1.5 into
// 3.00, a template line without quantity leaves the document's quantity; a cancelled
// factor loads the lines without quantities; the same name in other letters replaces the
// template and keeps its code.
TEST_F(PlantillasCentroPrueba, PlantillaSeGrabaYSeCargaConFactor) {
  const QString pli = RutasAlmacen().RutaPlantillasInsumos;
  Abrir(DocSolicitudes, Vista::Ficha, 1);
  GuionUsuario::ResponderTexto(QStringLiteral("  Mi Plantilla "), true, QStringLiteral("grabar la Plantilla de Insumos."));
  Tecla('G');
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("La plantila \n<Mi Plantilla>\nSe agregó al catálogo de plantillas.\n")));
  ASSERT_EQ(ContarRegistros(pli, RegDocumento::Largo), 1);
  std::string t = Registro(pli, RegDocumento::Largo, 1);
  EXPECT_EQ(Campo(t, TipoRegistro::Documento, RegDocumento::Consecutivo), "000000001");
  EXPECT_EQ(Campo(t, TipoRegistro::Documento, RegDocumento::Observaciones), "Mi Plantilla");
  EXPECT_EQ(LeerCampo(t, CampoRenglonDocumento(1, RegDocumento::RenglonInsumo)).substr(0, 3), "A1 ");

  struct Caso {
    const char* factor;
    bool aceptado;
    const char* cantidad1;
  };
  const Caso casos[] = {{"2", true, "3.00"}, {"", false, ""}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.factor);
    Abrir(DocOrdenes, Vista::Creacion);
    Celda(2, 2) = "7";
    Celda(3, 1) = "Q1";
    eleccion_ = QStringLiteral("000000001");
    GuionUsuario::ResponderTexto(QString::fromUtf8(c.factor), c.aceptado, QStringLiteral("Factor multiplicador"));
    Tecla('P');
    EXPECT_EQ(listas_.back(), QStringLiteral(" Plantillas de Insumos "));
    EXPECT_EQ(Celda(1, 1), "A1");
    EXPECT_EQ(Celda(1, 2), c.cantidad1);
    EXPECT_EQ(Celda(2, 1), "A2");
    EXPECT_EQ(Celda(2, 2), "7");
    EXPECT_EQ(Celda(3, 1), "");
    EXPECT_TRUE(sesion_->Editor().CambiosPendientes);
    GuionUsuario::ComprobarRespuestasUsadas();
  }

  Abrir(DocSolicitudes, Vista::Ficha, 1);
  GuionUsuario::ResponderTexto(QStringLiteral("MI PLANTILLA"));
  GuionUsuario::Responder(RespSi, QStringLiteral("Desea reemplazar la plantilla existente?"));
  Tecla('G');
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Se actualizó en al catálogo de plantillas.")));
  ASSERT_EQ(ContarRegistros(pli, RegDocumento::Largo), 1);
  t = Registro(pli, RegDocumento::Largo, 1);
  EXPECT_EQ(Campo(t, TipoRegistro::Documento, RegDocumento::Consecutivo), "000000001");
  EXPECT_EQ(Campo(t, TipoRegistro::Documento, RegDocumento::Observaciones), "MI PLANTILLA");
  GuionUsuario::ComprobarRespuestasUsadas();
}

// Each write of a template's save failed in turn leaves every file as it was; then the
// save goes through with the code it would have had.
TEST_F(PlantillasCentroPrueba, PlantillaConEscrituraFallidaDejaTodoIgual) {
  Abrir(DocSolicitudes, Vista::Ficha, 1);
  const int n = FallarCadaEscritura(
      {.carpetas = {Datos()}, .tope = 10},
      [this] {
        GuionUsuario::ResponderTexto(QStringLiteral("Plantilla de Insumos"));
        Tecla('G');
        return GuionUsuario::SeMostro(QStringLiteral("Se agregó al catálogo de plantillas."));
      },
      [](int) { EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No fue posible grabar el archivo"))); });
  ASSERT_GT(n, 0);  // saved
  EXPECT_EQ(Campo(Registro(RutasAlmacen().RutaPlantillasInsumos, RegDocumento::Largo, 1), TipoRegistro::Documento,
                  RegDocumento::Consecutivo),
            "000000001");
}

// A document without lines is not saved as a template; loading works only in the creation view.
TEST_F(PlantillasCentroPrueba, PlantillaSinInsumosOFueraDeLaCreacion) {
  Abrir(DocSolicitudes, Vista::Creacion);
  Tecla('G');
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("El documento no contiene Insumos, \nno es posible grabar la Plantilla.")));
  Abrir(DocSolicitudes, Vista::Ficha, 1);
  Tecla('P');
  EXPECT_TRUE(listas_.isEmpty());
  EXPECT_FALSE(QFile::exists(RutasAlmacen().RutaPlantillasInsumos));
}

}  // namespace
}  // namespace velmara::prueba
