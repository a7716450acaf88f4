// The editor's record commands as the master window runs them, through the window's keys
// and a click on its caption band: F7 offers the order chosen last, a caption puts its
// column first, F5 finds a code in any case and says nothing for one that is not there,
// Ctrl+Shift+M moves the marked records, and the copy buffer keeps the kind of file its
// record came from.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "editor/comandos_registro.h"
#include "editor/dialogo_busca.h"
#include "editor/dialogo_orden.h"
#include "editor/teclas_editor.h"
#include "kernel/estado_ventanas.h"
#include "kernel/ventanas_datos.h"
#include "editor/ventana_editor.h"
#include "masters/servicios_maestros.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "tests/editor/dialogo_apoyo_test.h"
#include "tests/masters/ventana_prueba.h"

namespace velmara::prueba {
namespace {

constexpr int kCS = Mayus::Ctrl | Mayus::Shift;

class ComandosRegistroMaestro : public VentanaInsumosPrueba {
 protected:
  void SetUp() override {
    VentanaInsumosPrueba::SetUp();
    FijarGuionDialogos(nullptr);
    ServiciosVentanasEditor().EjecutarComando = &EjecutarComandoVentana;
  }
  void TearDown() override {
    FijarGuionDialogos(nullptr);
    VentanaInsumosPrueba::TearDown();
  }
  static void SinDialogo() {
    FijarGuionDialogos([](QDialog& q) { ADD_FAILURE() << "dialog not expected: " << q.windowTitle().toStdString(); });
  }
  std::unique_ptr<LogicaMaestro> AbrirEnTabla() {
    EstadoVentanas()[VentanaInsumos] = {Vista::Tabla, 1, 1, 1, 0};
    return Abrir();
  }
  static void Tecla_(LogicaVentanaEditor& v, int codigo, int shift = 0) { v.TeclaCaja(codigo, shift); }
  // The cursor on a row and column of the page, the edit box over it as the user sees it.
  static void Ir(int renglon, int columna) {
    ModeloEditor& e = Editor();
    e.RegistroActual = renglon;
    e.ColumnaActual = columna;
    e.UbicarCajaEdicion();
  }
  // The caption band over column c.
  static void ClicTitulo(int c) {
    ModeloEditor& e = Editor();
    const int y = e.MargenSuperiorEditor + 2 + (e.FilasTitulo - 1) * (e.AltoRenglon + 1) + 1;
    e.ClicEditor(1, 0, e.XColumna(c) + 3, y);
  }
  std::string Codigos() const {
    std::string s;
    for (int i = 1; i <= Editor().NumRegistros; ++i) s += Insumo(i, RegInsumo::Codigo) + " ";
    return s;
  }
  // The sort dialog's answer; *primero takes the caption it offered first.
  static void Ordenar(bool descendente, QString* primero) {
    GuionDialogo<frmOrden>([=](frmOrden& d) {
      *primero = d.Etiqueta(0)->text().trimmed();
      if (descendente) d.Descendente()->setChecked(true);
      d.ClickAceptar();
    });
  }
  static QString Titulo(int c) { return Editor().Col(c).Titulo(1).trimmed(); }
};

TEST_F(ComandosRegistroMaestro, F7OfreceElUltimoOrdenYUnTituloPoneSuColumnaPrimero) {
  LlenarInsumos(3);
  auto v = AbrirEnTabla();
  ModeloEditor& e = Editor();
  const int n = e.NumColumnas();
  std::vector<int> identidad(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) identidad[size_t(i)] = i + 1;

  // F7 the first time: every column in its place, whatever column is current.
  Ir(1, 2);
  QString primero;
  Ordenar(true, &primero);
  Tecla_(*v, Tecla::F7);
  EXPECT_EQ(primero, Titulo(1));
  EXPECT_EQ(e.OrdenColumnasListado, identidad);
  EXPECT_EQ(Codigos(), "I0003 I0002 I0001 ");
  EXPECT_TRUE(e.ArchivoModificado);

  // A click on the description's caption: that column first, swapped with the first.
  Ordenar(false, &primero);
  ClicTitulo(2);
  EXPECT_EQ(primero, Titulo(2));
  std::vector<int> porDescripcion = identidad;
  std::swap(porDescripcion[0], porDescripcion[1]);
  EXPECT_EQ(e.OrdenColumnasListado, porDescripcion);
  EXPECT_EQ(Codigos(), "I0001 I0002 I0003 ");  // "INSUMO 1" .. "INSUMO 3"

  // F7 again from another column: the order of last time, not the current column.
  Ir(1, 3);
  Ordenar(true, &primero);
  Tecla_(*v, Tecla::F7);
  EXPECT_EQ(primero, Titulo(2));
  EXPECT_EQ(e.OrdenColumnasListado, porDescripcion);
  EXPECT_EQ(Codigos(), "I0003 I0002 I0001 ");
  EXPECT_EQ(IndiceBuscarCodigo(e.IndiceCodigosEditor, "I0001"), 3);
  ASSERT_TRUE(v->Descargar());
}

TEST_F(ComandosRegistroMaestro, F5EncuentraEnCualquierCasoYCallaSiNoExiste) {
  LlenarInsumos(5);
  auto v = AbrirEnTabla();
  ModeloEditor& e = Editor();
  Ir(1, 2);
  auto Localizar = [&](const QString& codigo) {
    GuionDialogo<frmBusca>([codigo](frmBusca& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Localizar un Registro"));
      d.Caja()->setText(codigo);
      d.ClickAceptar();
    });
    Tecla_(*v, Tecla::F5);
  };
  // A code that is not there: nothing moves and nothing is said.
  Localizar(QStringLiteral("I9999"));
  EXPECT_EQ(e.RegistroEnCursor(), 1);
  EXPECT_EQ(e.ColumnaActual, 2);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty()) << GuionUsuario::UltimoTexto().toStdString();
  // Typed in lower case: found, in the first column.
  Localizar(QStringLiteral("i0004"));
  EXPECT_EQ(e.RegistroEnCursor(), 4);
  EXPECT_EQ(e.ColumnaActual, 1);
  // Shift+F5 goes to the last code again without asking.
  Ir(1, 1);
  SinDialogo();
  Tecla_(*v, Tecla::F5, Mayus::Shift);
  EXPECT_EQ(e.RegistroEnCursor(), 4);
  EXPECT_TRUE(GuionUsuario::Mostrados().empty());
  ASSERT_TRUE(v->Descargar());
}

TEST_F(ComandosRegistroMaestro, CtrlShiftMMueveLosMarcadosDelanteDelActual) {
  LlenarInsumos(5);
  auto v = AbrirEnTabla();
  ModeloEditor& e = Editor();
  // No record marked: said, and nothing written.
  const std::string antes = LeerBytes(Isu());
  Tecla_(*v, 'M', kCS);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No hay registros marcados")));
  EXPECT_EQ(LeerBytes(Isu()), antes);
  EXPECT_FALSE(e.ArchivoModificado);

  std::string todo = antes;
  for (int n : {4, 5}) todo[size_t(n * RegInsumo::Largo - 1)] = 'M';
  v->CerrarArchivo();
  EscribirBytes(Isu(), todo);
  v->AbrirArchivo();
  Ir(2, 1);
  Tecla_(*v, 'M', kCS);
  EXPECT_EQ(Codigos(), "I0001 I0004 I0005 I0002 I0003 ");
  EXPECT_EQ(IndiceBuscarCodigo(e.IndiceCodigosEditor, "I0004"), 2);
  EXPECT_EQ(IndiceBuscarCodigo(e.IndiceCodigosEditor, "I0003"), 5);
  EXPECT_TRUE(e.ArchivoModificado);
  EXPECT_EQ(e.CeldasEditor[1][0], "I0004");  // the page is drawn from the file again
  EXPECT_EQ(Registro(Isu(), RegInsumo::Largo, 2).back(), 'M');  // the marks stay
  ASSERT_TRUE(v->Descargar());
}

TEST_F(ComandosRegistroMaestro, LaCopiaGuardaSuClaseDeArchivo) {
  LlenarInsumos(2);
  auto v = AbrirEnTabla();
  ModeloEditor& e = Editor();
  // Ctrl+Shift+C in the insumo window: the record with the window's kind.
  Tecla_(*v, 'C', kCS);
  EXPECT_EQ(RegistroCopiado().Registro, Registro(Isu(), RegInsumo::Largo, 1));
  const QString clase = RegistroCopiado().Clase;
  EXPECT_FALSE(clase.isEmpty());

  // A record of the same length copied from another kind of file (an employee): refused.
  std::string empleado = RegistroEnBlanco(RegInsumo::Largo);
  FijarCampo(empleado, {1, 9}, "E0001");
  FijarCampo(empleado, {11, 25}, "PEDRO");
  RegistroCopiado() = {empleado, QStringLiteral("EMP")};
  const std::string antes = LeerBytes(Isu());
  Tecla_(*v, 'V', kCS);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("El registro copiado es de otro tipo y no se puede pegar aquí"));
  EXPECT_EQ(LeerBytes(Isu()), antes);
  EXPECT_EQ(e.NumRegistros, 2);

  // The insumo copied in this window pastes, under a new code.
  Tecla_(*v, 'C', kCS);
  EXPECT_EQ(RegistroCopiado().Clase, clase);
  Tecla_(*v, 'V', kCS);
  EXPECT_EQ(e.NumRegistros, 3);
  EXPECT_EQ(Insumo(2, RegInsumo::Descripcion), "INSUMO 1");
  EXPECT_NE(Insumo(2, RegInsumo::Codigo), "I0001");
  ASSERT_TRUE(v->Descargar());
}

}  // namespace
}  // namespace velmara::prueba
