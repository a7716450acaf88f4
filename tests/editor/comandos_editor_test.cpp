// The record commands through the table editor's keys: the model asks its host, the
// commands run with their dialogs and questions, and the editor's values follow.
#include <QLineEdit>
#include <QRadioButton>

#include "editor/comandos_editor.h"
#include "editor/dialogo_busca.h"
#include "editor/dialogo_columna.h"
#include "editor/dialogo_marca.h"
#include "editor/dialogo_orden.h"
#include "editor/dialogo_rango.h"
#include "editor/teclas_editor.h"
#include "kernel/registros.h"
#include "tests/apoyo/editor_tabla.h"
#include "tests/editor/dialogo_apoyo_test.h"

namespace velmara {
namespace {

// Drives the table editor's model with key codes against a small record file, then checks the
// bytes on disk, the code index and the model's state. A test writes its file with Escribir, opens
// it with Abrir, queues the answers for the dialogs and questions, and sends keys with Tecla_.
// Answers have to be queued before the key, because the whole command runs inside that call. What
// the command reports to its host is collected in the fixture's members.
constexpr int kLargo = 40;  // code 1-9, description 11-30, price 31-38, in use 39, mark 40

class ComandosEditor : public prueba::DialogosEditor {
 protected:
  void SetUp() override {
    DialogosEditor::SetUp();
    ruta_ = Datos() + QStringLiteral("PRUEBA.ISU");
  }
  // Replaces the file at ruta_ with n records joined without separators, so record 3 starts at
  // byte 80. Record 11 gets code 000000011, description "Insumo 11" and price 110. The in-use and
  // mark bytes are never set here.
  void Escribir(int n) {
    std::string todo;
    for (int i = 1; i <= n; ++i) {
      std::string r = RegistroEnBlanco(kLargo);
      char c[16];
      std::snprintf(c, sizeof c, "%09d", i);
      FijarCampo(r, {1, 9}, c);
      FijarCampo(r, {11, 20}, "Insumo " + std::to_string(i));
      FijarCampo(r, {31, 8}, std::to_string(i * 10));
      todo += r;
    }
    ASSERT_TRUE(prueba::EscribirBytes(ruta_, todo));
  }
  // Points the model at ruta_ and starts it. To change files, a test sets ruta_, writes the new
  // file, closes the editor's file and calls this again.
  ModeloEditor& Abrir(int vista = Vista::Tabla) {
    ModeloEditor& e = EditorTabla();
    e.RutaArchivoActual = ruta_;
    e.LargoRegistroActual = kLargo;
    e.PosicionMarca = kLargo;
    e.ConIndiceCodigos = true;
    e.PosicionUso = 39;
    e.VerificarUsoRegistros = true;
    // Column numbers count from 1, so both settings name the price: a paste blanks it, and the
    // factor command multiplies it.
    e.ColumnaSinCopia = 3;
    e.ColumnaFactor = 3;
    auto col = [](int inicio, int largo, const char* titulo, std::string formato) {
      ColumnaEditor c;
      c.InicioCampo = inicio;
      c.LargoCampo = largo;
      c.Titulos = {QString::fromUtf8(titulo)};
      c.Ancho = 80;
      c.Formato = std::move(formato);
      return c;
    };
    e.Columnas = {col(1, 9, " Código ", std::string(9, ' ')), col(11, 20, " Descripción ", std::string(20, ' ')),
                  col(31, 8, " Precio ", "######0.00")};
    e.RenglonesPagina = 10;
    e.ModoEditor = vista;
    // Capturing e by reference binds to the model itself, not to this function's local name, so
    // the hook still works after Abrir returns. The recoded pairs are copied during the notice,
    // which shows that they are ready by then.
    e.Ganchos.Aviso = [this, &e](const QString& p) {
      avisos_.push_back(p);
      if (p == QLatin1String("RECODIFICA")) recodificados_ = e.CambiosCodigo;
      return QString();
    };
    // crear_ is read at each request, not when the hook is installed, so a test can withdraw the
    // right to create with the editor already open.
    InstalarComandosRegistro(e, [this](CambioRegistros c) { return c != CambioRegistros::Crear || crear_; });
    e.IniciarEditor();
    e.ActivarEditor();
    return e;
  }
  static void Tecla_(ModeloEditor& e, int codigo, int shift = 0) { e.TeclaEditor(codigo, shift); }
  static constexpr int kCS = Mayus::Ctrl | Mayus::Shift;
  // Reads record n from disk, not from the model, so it shows what the command really wrote.
  std::string Codigo(int n) const {
    std::string r;
    // EXPECT and not ASSERT: a fatal assertion needs a function that returns void.
    EXPECT_TRUE(LeerRegistro(ruta_, kLargo, n, &r));
    return std::string(LeerCampoRecortado(r, {1, 9}));
  }

  QString ruta_;
  std::vector<QString> avisos_;
  std::vector<std::pair<std::string, std::string>> recodificados_;
  bool crear_ = true;
};

TEST_F(ComandosEditor, EliminarPorTeclaHastaLaVistaDeCreacion) {
  Escribir(3);
  ModeloEditor& e = Abrir();
  e.RegistroActual = 2;
  for (int quedan : {2, 1, 0}) {
    Guion<frmRango>([](frmRango& d) { d.ClickAceptar(); });  // "&Unicamente el actual"
    GuionUsuario::Responder(RespAceptar, QStringLiteral("eliminar el Registro indicado"));
    Tecla_(e, Tecla::Suprimir, kCS);
    EXPECT_EQ(e.NumRegistros, quedan);
    EXPECT_TRUE(e.ArchivoModificado);
  }
  // With no records left the model moves to the creation view, and the current record is 1
  // although the file is empty.
  EXPECT_EQ(e.ModoEditor, Vista::Creacion);
  EXPECT_EQ(e.RegistroActual, 1);
  EXPECT_EQ(prueba::LeerBytes(ruta_), std::string());
}

TEST_F(ComandosEditor, CopiarPegarDosVecesYElDerechoDeCrear) {
  Escribir(3);
  ModeloEditor& e = Abrir();
  Tecla_(e, 'C', kCS);
  Tecla_(e, 'V', kCS);
  Tecla_(e, 'V', kCS);
  EXPECT_EQ(e.NumRegistros, 5);
  // Both pastes go right after record 1. The first takes code 4, the next after the highest; the
  // second takes 5 and pushes the first down to record 3. The old records 2 and 3 end at 4 and 5.
  EXPECT_EQ(Codigo(2), "000000005");
  EXPECT_EQ(Codigo(3), "000000004");
  std::string r;
  ASSERT_TRUE(LeerRegistro(ruta_, kLargo, 2, &r));
  EXPECT_EQ(LeerCampoRecortado(r, {31, 8}), "");  // the column without copy
  EXPECT_EQ(IndiceBuscarCodigo(e.IndiceCodigosEditor, "000000003"), 5);
  // A host without the right to create stops the paste.
  crear_ = false;
  const std::string antes = prueba::LeerBytes(ruta_);
  Tecla_(e, 'V', kCS);
  EXPECT_EQ(prueba::LeerBytes(ruta_), antes);
  EXPECT_EQ(e.NumRegistros, 5);
}

// The factor dialog and the fill question name the column by its caption as it stands,
// blanks and all.
TEST_F(ComandosEditor, MultiplicarYLlenarNombranLaColumnaConSuTitulo) {
  Escribir(2);
  ModeloEditor& e = Abrir();
  QString titulo;
  Guion<frmFactor>([&](frmFactor& d) {
    titulo = d.windowTitle();
    d.reject();
  });
  Tecla_(e, 'F', kCS);
  // Two blanks: one ends the dialog's own wording, the other begins the caption " Precio ".
  EXPECT_EQ(titulo, QStringLiteral("Multiplicar  Precio "));
  e.ColumnaActual = 3;
  e.UbicarCajaEdicion();
  e.Caja.Texto = QStringLiteral("5");
  GuionUsuario::Responder(RespCancelar, QStringLiteral("vacías de la columna [ Precio ]\ncon el texto \"5\"?"));
  Tecla_(e, 'L', kCS);
}

TEST_F(ComandosEditor, PegarEnOtraClaseDelMismoLargoSeRehusa) {
  Escribir(2);
  ModeloEditor& e = Abrir();
  e.RegistroActual = 2;
  Tecla_(e, 'C', kCS);  // "Insumo 2" of an .ISU file
  // The same length, another kind: refused and said, the file as it was.
  ruta_ = Datos() + QStringLiteral("PRUEBA.EMP");
  Escribir(1);
  const std::string antes = prueba::LeerBytes(ruta_);
  // The copied record has to outlive this close, since the pastes below use it in other files.
  e.CerrarArchivoEditor();
  Abrir();
  Tecla_(e, 'V', kCS);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("El registro copiado es de otro tipo y no se puede pegar aquí"));
  EXPECT_EQ(prueba::LeerBytes(ruta_), antes);
  EXPECT_EQ(e.NumRegistros, 1);
  // Another file of the same kind takes it.
  ruta_ = Datos() + QStringLiteral("OTRO.ISU");
  Escribir(1);
  e.CerrarArchivoEditor();
  Abrir();
  Tecla_(e, 'V', kCS);
  EXPECT_EQ(e.NumRegistros, 2);
  std::string r;
  ASSERT_TRUE(LeerRegistro(ruta_, kLargo, 2, &r));
  EXPECT_EQ(LeerCampoRecortado(r, {11, 20}), "Insumo 2");
  EXPECT_EQ(Codigo(2), "000000002");  // its own code, free in this file
}

TEST_F(ComandosEditor, BuscarLocalizarYMarcar) {
  Escribir(12);
  ModeloEditor& e = Abrir();
  Guion<frmBusca>([](frmBusca& d) {
    d.Caja()->setText(QStringLiteral("insumo 11"));
    d.ClickAceptar();
  });
  Tecla_(e, Tecla::F3);
  // The search ignores case: "insumo 11" finds "Insumo 11", in the description column.
  EXPECT_EQ(e.RegistroEnCursor(), 11);
  EXPECT_EQ(e.ColumnaActual, 2);
  Guion<frmBusca>([](frmBusca& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Localizar un Registro"));
    d.Caja()->setText(QStringLiteral("000000004"));
    d.ClickAceptar();
  });
  Tecla_(e, Tecla::F5);
  EXPECT_EQ(e.RegistroEnCursor(), 4);
  Guion<frmMarca>([](frmMarca& d) { d.ClickOperacion(8); });  // "&Siguientes"
  Tecla_(e, Tecla::Tab, kCS);
  std::string marcas;
  for (int i = 1; i <= 12; ++i) {
    std::string r;
    ASSERT_TRUE(LeerRegistro(ruta_, kLargo, i, &r));
    marcas += r.back() == 'M' ? 'M' : '.';
  }
  // Marking starts at the record just located and includes it: 1 to 3 stay unmarked, 4 to 12 are
  // marked.
  EXPECT_EQ(marcas, "...MMMMMMMMM");
}

TEST_F(ComandosEditor, OrdenarConF7YCortarElUnico) {
  Escribir(3);
  ModeloEditor& e = Abrir();
  e.ColumnaActual = 3;
  Guion<frmOrden>([](frmOrden& d) {
    d.Descendente()->setChecked(true);
    d.ClickAceptar();
  });
  Tecla_(e, Tecla::F7);  // the order of last time: the identity at first
  EXPECT_EQ(Codigo(1), "000000003");
  // Code and price would both put record 3 first in this data, so this is the check that tells the
  // sort kept the identity order although the current column was 3.
  EXPECT_EQ(e.OrdenColumnasListado, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(IndiceBuscarCodigo(e.IndiceCodigosEditor, "000000003"), 1);
  EXPECT_TRUE(e.ArchivoModificado);
  // Cutting every record in turn ends in the creation view with the last one copied.
  for (int i = 0; i < 3; ++i) Tecla_(e, 'X', kCS);
  EXPECT_EQ(e.NumRegistros, 0);
  EXPECT_EQ(e.ModoEditor, Vista::Creacion);
  // The sorted file holds codes 3, 2, 1 and each cut takes the first record, so code 1 is the last
  // one copied.
  EXPECT_EQ(RegistroCopiado().Registro.substr(0, 9), "000000001");
}

TEST_F(ComandosEditor, RecodificarAvisaAlAnfitrion) {
  Escribir(5);
  ModeloEditor& e = Abrir();
  Guion<frmRango>([](frmRango& d) {
    EXPECT_EQ(d.CajaCodigo()->maxLength(), 9);
    // Option 2 recodes the whole file, counting up from the code given: 100 for record 1, so 104
    // for record 5.
    d.Opcion(2)->setChecked(true);
    d.CajaCodigo()->setText(QStringLiteral("100"));
    d.ClickAceptar();
  });
  Tecla_(e, 'R', kCS);
  EXPECT_EQ(Codigo(5), "000000104");
  ASSERT_EQ(recodificados_.size(), 5u);
  EXPECT_EQ(recodificados_[0], std::make_pair(std::string("000000001"), std::string("000000100")));
  // One notice covers the whole command, not one for each record recoded.
  EXPECT_EQ(std::count(avisos_.begin(), avisos_.end(), QStringLiteral("RECODIFICA")), 1);
  EXPECT_EQ(IndiceBuscarCodigo(e.IndiceCodigosEditor, "000000102"), 3);
}

}  // namespace
}  // namespace velmara
