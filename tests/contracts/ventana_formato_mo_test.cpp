/*
 * Exercises the labour workbook windows through their menu entries, on a temporary store and with
 * scripted answers to the message boxes. The fixture registers a plain widget as the main window
 * and clears the shared format state around each test. One test checks that the entries refuse an
 * incomplete store. The other follows one workbook all the way: generated, filled in as a user
 * would, then processed into one contract and payment. Its steps depend on each other, since the
 * file written by the first window is the input of the second.
 */
#include "contracts/ventanas/ventana_formato_mo.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

#include "contracts/formato_mo.h"
#include "platform/entorno.h"
#include "platform/libro_hoja.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "tests/documents/almacen_prueba.h"

namespace velmara::prueba {
namespace {

// Starts from a blank record and writes each field through the layout, so the text lands at the
// positions the program reads. Only code and salary vary between callers.
std::string Empleado(const std::string& codigo, const std::string& salario) {
  const DisenoRegistro& d = Diseno(TipoRegistro::Empleado);
  std::string r = RegistroEnBlanco(RegEmpleado::Largo);
  FijarCampo(r, d.Campo(RegEmpleado::Codigo), codigo);
  FijarCampo(r, d.Campo(RegEmpleado::Nombres), "LUIS");
  FijarCampo(r, d.Campo(RegEmpleado::Apellidos), "GOMEZ");
  FijarCampo(r, d.Campo(RegEmpleado::SalarioOrdinario), salario);
  // The mark's position counts from 1 and the string from 0, hence the subtraction.
  r[kMarcaEleccionEmpleado - 1] = 'M';
  return r;
}

class VentanaFormatoMO : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    ReiniciarEntorno();
    FormatoMOActual() = {};
    Config().TipoFormatoManoObra = 1;
    FijarVentanaPrincipal(&principal_);
  }
  void TearDown() override {
    // The pointer is dropped here because principal_ is destroyed with the fixture.
    FijarVentanaPrincipal(nullptr);
    FormatoMOActual() = {};
    ReiniciarEntorno();
    AlmacenPrueba::TearDown();
  }
  // Stores one employee and one centre, both marked 'M'. The indices are loaded last, once both
  // files hold their records.
  void Maestros() {
    Agregar(RutasAlmacen().RutaEmpleados, RegEmpleado::Largo, Empleado("000000012", "900000"));
    std::string c = NuevoCentro("C1");
    FijarCampo(c, Diseno(TipoRegistro::Centro).Campo(RegCentro::ValorUnitario), "10000");
    c[kMarcaEleccionCentro - 1] = 'M';
    Agregar(RutasAlmacen().RutaCentros, RegCentro::Largo, c);
    CargarIndicesAlmacen(false);
  }
  QWidget principal_;
};

// The menu entries refuse a store without employees or without centres, each with its
// own message.
TEST_F(VentanaFormatoMO, LasEntradasRevisanElAlmacen) {
  EXPECT_EQ(ClickGenerarFormatoMO(), nullptr);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No existe ningún Empleado en el almacén.\r"));
  // With an employee stored, the refusal can only be about centres. The centre file exists with
  // 299 blanks, yet still counts as having none.
  Agregar(RutasAlmacen().RutaEmpleados, RegEmpleado::Largo, Empleado("E1", "1"));
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaCentros, std::string(299, ' ')));
  EXPECT_EQ(ClickProcesarFormatoMO(), nullptr);
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No existe ningún Centro de Costos en el almacén.\r"));
  EXPECT_EQ(GuionUsuario::Mostrados().size(), 2u);
  // A refused entry leaves the working folder unset.
  EXPECT_EQ(FormatoMOActual().CarpetaFormatoMO, QString());
}

// "Generar Formato" through its entry writes the workbook in the store's folder and
// hands it to the desktop; "Procesar Formato" turns the filled workbook into documents.
TEST_F(VentanaFormatoMO, GenerarYProcesarDesdeElMenu) {
  Maestros();
  CabeceraAlmacen().DesdeFormatoManoObra = QStringLiteral("20240101");
  CabeceraAlmacen().HastaFormatoManoObra = QStringLiteral("20240102");
  GenerarMO* g = ClickGenerarFormatoMO();
  ASSERT_NE(g, nullptr);
  EXPECT_FALSE(principal_.isEnabled());
  EXPECT_EQ(FormatoMOActual().CarpetaFormatoMO, Datos());
  EXPECT_EQ(g->Etiqueta(0)->text(), QStringLiteral("1 Elegidos"));
  EXPECT_EQ(g->Etiqueta(2)->text(), QStringLiteral("2024/01/01 - 2024/01/02"));
  CapturarPantalla(QStringLiteral("generar_mo"));
  g->Generar();
  const QString ruta = Datos() + QStringLiteral("OBRA 20240101-20240102.xlsx");
  ASSERT_TRUE(QFileInfo::exists(ruta));
  // Comparing the whole list also proves that the desktop was asked just once.
  EXPECT_EQ(PeticionesEscritorio(), QStringList{QUrl::fromLocalFile(ruta).toString()});
  // Again: the replace question; No leaves the workbook as it is.
  const std::string antes = LeerBytes(ruta);
  // The answer is queued before the call that raises the question.
  GuionUsuario::Responder(RespNo, QStringLiteral(" ya existe; desea Reemplazarlo?"));
  g->Generar();
  EXPECT_EQ(LeerBytes(ruta), antes);
  g->close();
  EXPECT_TRUE(principal_.isEnabled());
  QApplication::processEvents();

  {
    // The block ends the workbook object's life before the processing window opens the same file.
    LibroHoja libro;
    QString error;
    ASSERT_TRUE(CargarLibroHoja(ruta, &libro, &error));
    // One pair of times, in row 11, is enough to yield the single contract and payment expected
    // below.
    libro.Hoja(0).Valor(11, 3, QStringLiteral("07:00A"));
    libro.Hoja(0).Valor(11, 4, QStringLiteral("05:00P"));
    ASSERT_TRUE(libro.Grabar(ruta, &error));
  }
  ProcesarMO* p = ClickProcesarFormatoMO();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Etiqueta()->text(), Datos() + QStringLiteral("*.XLS"));
  CapturarPantalla(QStringLiteral("procesar_mo"));
  p->Procesar();
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Debe elegir un archivo para procesar el formato"));
  // Sets the chosen file directly in the shared state, so the next refusals concern the date
  // alone.
  FormatoMOActual().ArchivoFormatoMO = ruta;
  // An empty date and 30 February: the second has eight digits but is no calendar day, and gets a
  // different message.
  const std::pair<const char*, const char*> fechas[] = {{"", "Debe indicar una fecha de corte para los pagos generados"},
                                                         {"20240230", "La fecha indicada no es correcta"}};
  for (const auto& [f, m] : fechas) {
    p->Text1()->setText(QString::fromLatin1(f));
    p->Procesar();
    EXPECT_EQ(GuionUsuario::UltimoTexto(), QString::fromUtf8(m));
  }
  p->Text1()->setText(QStringLiteral("20240110"));
  GuionUsuario::Responder(RespSi, QStringLiteral("El formato elegido corresponde al período:\n2024/01/01 - 2024/01/02\n\n"
                                                 "Y la fecha programa para los pagos es:\n2024/01/10\n\nEstá seguro"));
  p->Procesar();
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Se generaron 1 Contratos y Pagos con Fecha de Corte 2024/01/10"));
  // Counts the records in the payments file itself, so the success message is not taken at its
  // word.
  EXPECT_EQ(ContarRegistrosContrato(RutasAlmacen().RutaPagosMO), 1);
  p->close();
  QApplication::processEvents();
  // The date pressed is offered next time.
  ProcesarMO* otra = ClickProcesarFormatoMO();
  ASSERT_NE(otra, nullptr);
  EXPECT_EQ(otra->Text1()->text(), QStringLiteral("20240110"));
  otra->close();
  QApplication::processEvents();
}

}  // namespace
}  // namespace velmara::prueba
