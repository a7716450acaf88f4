// The template manager on real stores: the list and its order, the composition grid, the
// search, renaming, deleting and sending a template to another store, every write failed
// in turn with the files of both stores compared.
#include "tools/plantillas.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QScreen>
#include <optional>

#include "app/conexiones.h"
#include "contracts/registros_contrato.h"
#include "documents/envio_documento.h"
#include "documents/registros_documento.h"
#include "kernel/almacen.h"
#include "kernel/indice.h"
#include "kernel/indices_almacen.h"
#include "kernel/transaccion.h"
#include "platform/cp1252.h"
#include "platform/dialogo_archivo.h"
#include "platform/mensajes.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/documents/fotos.h"
#include "tests/shell/principal_apoyo.h"
#include "tools/plantillas_almacen.h"

namespace velmara::prueba {
namespace {

// Exercises the Plantillas window, which lists, searches, renames, deletes and sends fixed-length
// template records: kind 0 from the .PLI catalogue, kind 1 from .PLO. PlantillaInsumos and
// PlantillaObra build records out of LineaPrueba rows, and Reponer writes them into two stores.
// The tests drive the window with answers queued beforehand in GuionUsuario, then compare the
// catalogues byte by byte or a Foto of both folders. MenuPlantillas checks the way in from the
// main window's menu.
struct LineaPrueba {
  std::string codigo, nombre, cantidad;
};

// An insumo template: code, name (Windows-1252) and line slots; an empty code leaves a slot blank.
std::string PlantillaInsumos(const std::string& codigo, const std::string& nombre,
                             const std::vector<LineaPrueba>& lineas) {
  std::string r = RegistroEnBlanco(RegDocumento::Largo);
  // Positions count from 1 and come with a length: the code takes 1 to 9 and the name 148 to 747.
  // As a C++ offset the name starts at 147, the figure used in the rename test.
  FijarCampo(r, {1, 9}, codigo);
  FijarCampo(r, {148, 600}, nombre);
  // Slots are numbered from 1, so lineas[0] goes to slot 1. The nombre of a line is not stored in
  // this kind; the grid takes it from the insumo.
  for (size_t i = 0; i < lineas.size(); ++i)
    FijarRenglonDocumento(r, int(i) + 1, {lineas[i].codigo, lineas[i].cantidad, "", "", ""});
  return r;
}

std::string PlantillaObra(const std::string& codigo, const std::string& nombre, const std::vector<LineaPrueba>& lineas) {
  std::string r = NuevoRegistroContrato();
  FijarCampoContrato(r, RegContrato::Codigo, codigo);
  FijarCampoContrato(r, RegContrato::Observaciones, nombre);
  for (size_t i = 0; i < lineas.size(); ++i) {
    LineaDocumentoPago l;
    l.Codigo = lineas[i].codigo;
    // A work template carries the description of each line in its own record, unlike the insumo
    // template, which keeps code and quantity.
    l.Descripcion = lineas[i].nombre;
    l.Cantidad = lineas[i].cantidad;
    FijarLineaPago(r, int(i) + 1, l);
  }
  return r;
}

class AdministrarPlantillas : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    Reponer();
  }
  // Both stores as every test starts them.
  void Reponer() {
    // Reponer also runs between the cases of a test, so the transaction state and the destination
    // path left by the previous case are cleared before the files are rewritten.
    ReiniciarControlTransaccion();
    RutaAlmacenDestino().clear();
    ASSERT_TRUE(EscribirBytes(base_ + ".ISU", NuevoInsumo("A1", "01", "0", "0")));
    // Loaded after the file is written, with the code at position 1, length 9, as the key. Only A1
    // is in it, which makes X9 the missing insumo of the details test.
    IndiceCargar(false, RutasAlmacen().RutaInsumos, RegInsumo::Largo, 1, 9, &IndicesAlmacen().IndiceInsumos);
    // In file order: Zeta, alfa, Medio. Zeta's third slot is empty and its fourth is not.
    pli_ = PlantillaInsumos("000000001", "Zeta", {{"A1", "", "2"}, {"X9", "", "3"}, {"", "", ""}, {"A1", "", "4"}}) +
           PlantillaInsumos("000000002", "alfa", {{"A1", "", "1"}}) +
           PlantillaInsumos("000000003", "Medio", {});
    ASSERT_TRUE(EscribirBytes(base_ + ".PLI", pli_));
    // The literals are split after the hex escapes because E and a are hex digits too: written
    // together, \xD1E would be read as one escape.
    plo_ = PlantillaObra("000000007", "Muros", {{"C1", "MURO DE BLOQUE", "12.5"}, {"C2", "PA\xD1" "ETE", "3"}}) +
           PlantillaObra("000000008", "\xF1" "and\xFA", {{"C3", "PISO", "1"}});
    ASSERT_TRUE(EscribirBytes(base_ + ".PLO", plo_));
    otra_ = Raiz() + QStringLiteral("otra/");
    QDir().mkpath(otra_);
    // An earlier case may have created this catalogue. Without it, sending a work template has to
    // create the file.
    QFile::remove(otra_ + "OTRA.PLO");
    ASSERT_TRUE(EscribirBytes(otra_ + "OTRA.CAO", "VELMARA 1.83\r\nOtra obra\r\n"));
    // Code 000000001 is taken here on purpose of the sending test: Zeta has the same code and must
    // get another one.
    otraPli_ = PlantillaInsumos("000000001", "Existente", {{"B5", "", "1"}});
    ASSERT_TRUE(EscribirBytes(otra_ + "OTRA.PLI", otraPli_));
  }
  void TearDown() override {
    ReiniciarControlTransaccion();
    AlmacenPrueba::TearDown();
  }
  // Both stores' files.
  Foto Tomar() const {
    Foto f = TomarFoto(Datos());
    // The prefix keeps the other store's files apart from this store's under the same map; a file
    // name found in both folders would otherwise overwrite its entry.
    for (const auto& [n, b] : TomarFoto(otra_)) f[QStringLiteral("otra/") + n] = b;
    // The log is left out of the photo, so a change in it does not count as a difference between
    // two photos.
    f.erase(QStringLiteral("OBRA.LOG"));
    return f;
  }
  static QStringList Textos(const Plantillas& w) {
    QStringList t;
    for (int i = 0; i < w.List1()->count(); ++i) t << w.List1()->item(i)->text();
    return t;
  }
  // Looks for the exact text, case included. The -1 for a missing name, passed on to
  // setCurrentRow, leaves the list with no current entry.
  static int Fila(const Plantillas& w, const QString& texto) {
    for (int i = 0; i < w.List1()->count(); ++i)
      if (w.List1()->item(i)->text() == texto) return i;
    return -1;
  }
  // Queues the other store's main file as the next text answer, so it has to be called just before
  // Enviar. Enviar then keeps the path without its extension.
  void ElegirOtra() { GuionUsuario::ResponderTexto(otra_ + QStringLiteral("OTRA.CAO")); }

  std::string pli_, plo_, otraPli_;
  QString otra_;
};

TEST_F(AdministrarPlantillas, LosCamposSonLosDeLosRegistros) {
  // The catalogue description has its own start and length for the name. Comparing them with the
  // contract record's layout catches a change made in only one of the two places.
  const CampoRegistro obra = Diseno(TipoRegistro::Contrato).Campo(RegContrato::Observaciones);
  EXPECT_EQ(DescribirCatalogoPlantillas(1).Descripcion.inicio, obra.inicio);
  EXPECT_EQ(DescribirCatalogoPlantillas(1).Descripcion.largo, obra.largo);
  EXPECT_EQ(DescribirCatalogoPlantillas(0).Titulo, QStringLiteral("Administrar Plantillas de Insumos"));
  EXPECT_EQ(DescribirCatalogoPlantillas(1).Titulo, QStringLiteral("Administrar Plantillas de Obra"));
}

TEST_F(AdministrarPlantillas, LaListaOrdenadaLlevaLosNumerosDeRegistro) {
  Plantillas w(0);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Administrar Plantillas de Insumos"));
  // Order ignores case: by plain byte values alfa would come after Medio and Zeta.
  EXPECT_EQ(Textos(w), (QStringList{QStringLiteral("alfa"), QStringLiteral("Medio"), QStringLiteral("Zeta")}));
  // Runs parallel to the list and holds record numbers counted from 1: alfa is record 2 in the
  // file, Medio 3 and Zeta 1. Renaming and deleting depend on this pairing to reach the right
  // record.
  EXPECT_EQ(w.RegistrosLista(), (std::vector<int64_t>{2, 3, 1}));
  EXPECT_EQ(w.List1()->currentRow(), 0);
  Plantillas o(1);
  EXPECT_EQ(Textos(o), (QStringList{QStringLiteral("Muros"), QStringLiteral("ñandú")}));
}

TEST_F(AdministrarPlantillas, LosDetallesMuestranLasLineasHastaLaPrimeraVacia) {
  struct Caso {
    int tipo;
    QString plantilla;
    std::vector<std::array<QString, 3>> filas;
  };
  const std::vector<Caso> casos = {
      // A missing insumo is named so; the empty third slot ends the listing.
      {0, QStringLiteral("Zeta"),
       {{{QStringLiteral("A1"), QStringLiteral("INSUMO A1"), QStringLiteral("2")}},
        {{QStringLiteral("X9"), QStringLiteral("*** No se encontró el insumo"), QStringLiteral("3")}}}},
      {0, QStringLiteral("Medio"), {{{QString(), QString(), QString()}}}},
      {1, QStringLiteral("Muros"),
       {{{QStringLiteral("C1"), QStringLiteral("MURO DE BLOQUE"), QStringLiteral("12.5")}},
        {{QStringLiteral("C2"), QStringLiteral("PAÑETE"), QStringLiteral("3")}}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.plantilla.toStdString());
    // A new window for each case starts without details, so the low height can be checked before
    // the box is ticked.
    Plantillas w(c.tipo);
    EXPECT_EQ(w.height(), w.AltoSinDetalle());
    w.List1()->setCurrentRow(Fila(w, c.plantilla));
    w.chkDetalle()->setChecked(true);
    EXPECT_EQ(w.height(), w.AltoConDetalle());
    // One row more than the lines, for the headings. Medio has no lines and still shows one blank
    // row, so its table holds a row of empty texts.
    ASSERT_EQ(w.Grid1().Rows(), int(c.filas.size()) + 1);
    for (size_t f = 0; f < c.filas.size(); ++f)
      for (int k = 0; k < 3; ++k) EXPECT_EQ(w.Grid1().TextMatrix(int(f) + 1, k), c.filas[f][size_t(k)]);
    w.chkDetalle()->setChecked(false);
    EXPECT_EQ(w.height(), w.AltoSinDetalle());
  }
}

// Quantities show as they do elsewhere, whatever way they were stored.
TEST_F(AdministrarPlantillas, LasCantidadesSeMuestranComoCantidades) {
  // Replaces the catalogues of the fixture before the window opens. The stored .03 must show as
  // 0.03, the padded .2 as 0.2 and 3.50 as 3.5: a zero is put before the point, blanks go, and so
  // do trailing zeros.
  ASSERT_TRUE(EscribirBytes(base_ + ".PLI", PlantillaInsumos("000000001", "Mezcla", {{"A1", "", ".03"}, {"X9", "", " .2"}})));
  ASSERT_TRUE(EscribirBytes(base_ + ".PLO", PlantillaObra("000000001", "Obra", {{"C1", "MURO", ".25"}, {"C2", "PISO", "3.50"}})));
  const std::vector<std::pair<int, QStringList>> casos = {{0, {QStringLiteral("0.03"), QStringLiteral("0.2")}},
                                                           {1, {QStringLiteral("0.25"), QStringLiteral("3.5")}}};
  for (const auto& [tipo, cantidades] : casos) {
    SCOPED_TRACE(tipo);
    Plantillas w(tipo);
    w.List1()->setCurrentRow(0);
    w.chkDetalle()->setChecked(true);
    ASSERT_EQ(w.Grid1().Rows(), 3);
    for (int f = 0; f < 2; ++f) EXPECT_EQ(w.Grid1().TextMatrix(f + 1, 2), cantidades[f]);
  }
}

TEST_F(AdministrarPlantillas, BuscarSigueSinDarLaVuelta) {
  struct Caso {
    int seleccionada;
    const char* texto;
    int esperada;
  };
  // The search is a plain function over a list of texts, so no window is needed. With entry 0
  // selected it looks at 1, 2 and 3, and ALFA therefore finds Alfa 2 and not the selected alfa.
  const QStringList d = {QStringLiteral("alfa"), QStringLiteral("Medio"), QStringLiteral("ñandú"), QStringLiteral("Alfa 2")};
  const std::vector<Caso> casos = {
      {0, "ALFA", 3},   // from the one after the selected entry, case ignored
      {3, "alfa", 0},   // the last selected: from the first
      {1, "medio", -1}, // no wrap past the last
      {-1, "ÑAND", 2},  // accented letters upper-cased as the store's code page does
      {0, "", -1},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(BuscarEntradaPlantilla(d, c.seleccionada, QString::fromUtf8(c.texto)), c.esperada) << c.texto;
}

TEST_F(AdministrarPlantillas, F3PreguntaYMayusF3RepiteElUltimoTexto) {
  Plantillas w(0);
  // sendEvent delivers the key before it returns, so the selection can be checked on the next
  // line.
  auto tecla = [&](Qt::KeyboardModifiers m) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_F3, m);
    QCoreApplication::sendEvent(w.List1(), &e);
  };
  // The list reads alfa, Medio, Zeta with alfa current. The first name with an e after it is
  // Medio, then Zeta; from the last entry the search begins at the top again, passes alfa, which
  // has no e, and stops at Medio.
  GuionUsuario::ResponderTexto(QStringLiteral("e"), true, QStringLiteral("Digite el texto a buscar"));
  tecla(Qt::NoModifier);
  EXPECT_EQ(w.List1()->currentItem()->text(), QStringLiteral("Medio"));
  tecla(Qt::ShiftModifier);  // asks nothing
  EXPECT_EQ(w.List1()->currentItem()->text(), QStringLiteral("Zeta"));
  tecla(Qt::ShiftModifier);  // the last entry: from the first again
  EXPECT_EQ(w.List1()->currentItem()->text(), QStringLiteral("Medio"));
  GuionUsuario::ResponderTexto(QStringLiteral("ALF"), true, QStringLiteral("Digite el texto a buscar"));
  tecla(Qt::NoModifier);  // nothing after Medio holds it: the selection stays
  EXPECT_EQ(w.List1()->currentItem()->text(), QStringLiteral("Medio"));
}

TEST_F(AdministrarPlantillas, SinPlantillasLosComandosPidenUnaSeleccion) {
  QFile::remove(base_ + ".PLI");
  const Foto antes = Tomar();
  Plantillas w(0);
  EXPECT_EQ(w.List1()->count(), 0);
  w.BuscarPlantilla(true);  // an empty list asks nothing
  w.Renombrar();
  w.Eliminar();
  w.Enviar();
  // Three warnings, one each for Renombrar, Eliminar and Enviar. A fourth would mean that the
  // search on the empty list had complained as well.
  int avisos = 0;
  for (const MensajeMostrado& m : GuionUsuario::Mostrados())
    if (m.texto == QStringLiteral("Debe elegir una plantilla de la lista")) ++avisos;
  EXPECT_EQ(avisos, 3);
  EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("Debe elegir")));
  // The photo was taken after the catalogue was removed, so this also shows that no command
  // creates it again.
  EXPECT_EQ(Diferencias(Tomar(), antes), "");
}

TEST_F(AdministrarPlantillas, EliminarLaPrimeraYRenombrarLaUltima) {
  Plantillas w(0);
  // Zeta is record 1 of 3.
  w.List1()->setCurrentRow(Fila(w, QStringLiteral("Zeta")));
  GuionUsuario::Responder(RespSi, QStringLiteral("En realidad desea eliminar la plantilla\n\nZeta"));
  w.Eliminar();
  // Deleting takes the record's bytes out and moves the rest up, so the file is the old one from
  // the second record on.
  EXPECT_EQ(LeerBytes(base_ + ".PLI"), pli_.substr(RegDocumento::Largo));
  EXPECT_EQ(Textos(w), (QStringList{QStringLiteral("alfa"), QStringLiteral("Medio")}));
  // The numbers shift with the file: alfa goes from 2 to 1 and Medio from 3 to 2. With the old
  // numbers the rename below would aim at a third record that no longer exists.
  EXPECT_EQ(w.RegistrosLista(), (std::vector<int64_t>{1, 2}));
  // The index in memory must follow too: code 000000003 is found at record 2 now, though the code
  // itself does not change.
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndicePlantillasInsumos, "000000003"), 2);
  // Medio, last before the deletion, is record 2 now.
  w.List1()->setCurrentRow(Fila(w, QStringLiteral("Medio")));
  GuionUsuario::ResponderTexto(QStringLiteral("Nuevo nombre"), true, QStringLiteral("Introduzca el nuevo nombre"));
  w.Renombrar();
  std::string esperado = pli_.substr(RegDocumento::Largo);
  // Record 2 starts at Largo and its name 147 bytes further on. The new name is padded to 600 so
  // that it covers the old one whole and the file keeps its size.
  esperado.replace(RegDocumento::Largo + 147, 600, AjustarLongitud("Nuevo nombre", 600));
  EXPECT_EQ(LeerBytes(base_ + ".PLI"), esperado);
  // No, and an unchanged name, write nothing.
  w.List1()->setCurrentRow(0);
  GuionUsuario::Responder(RespNo, QStringLiteral("En realidad desea eliminar"));
  w.Eliminar();
  GuionUsuario::ResponderTexto(QStringLiteral("alfa"), true, QStringLiteral("Introduzca el nuevo nombre"));
  w.Renombrar();
  EXPECT_EQ(LeerBytes(base_ + ".PLI"), esperado);
}

// With "Ver detalles" on, the grid shows the template the list is on once one is deleted,
// and nothing at all once the last one is gone: never the lines of a deleted template.
TEST_F(AdministrarPlantillas, AlEliminarLosDetallesNoGuardanLaPlantillaBorrada) {
  Plantillas w(1);
  w.List1()->setCurrentRow(Fila(w, QStringLiteral("ñandú")));
  w.chkDetalle()->setChecked(true);
  // Makes sure the grid really showed the template about to be deleted; otherwise the checks after
  // the deletion would prove nothing.
  ASSERT_EQ(w.Grid1().TextMatrix(1, 0), QStringLiteral("C3"));
  GuionUsuario::Responder(RespSi, QStringLiteral("En realidad desea eliminar la plantilla\n\nñandú"));
  w.Eliminar();
  EXPECT_EQ(Textos(w), QStringList{QStringLiteral("Muros")});
  // Headings plus the two lines of Muros, which becomes the current entry once the other is gone.
  ASSERT_EQ(w.Grid1().Rows(), 3);
  EXPECT_EQ(w.Grid1().TextMatrix(1, 0), QStringLiteral("C1"));
  EXPECT_EQ(w.Grid1().TextMatrix(2, 0), QStringLiteral("C2"));
  w.List1()->setCurrentRow(0);
  GuionUsuario::Responder(RespSi, QStringLiteral("En realidad desea eliminar la plantilla\n\nMuros"));
  w.Eliminar();
  EXPECT_EQ(w.List1()->count(), 0);
  // An empty list leaves the headings and one blank row, the same shape as a template without
  // lines.
  ASSERT_EQ(w.Grid1().Rows(), 2);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(w.Grid1().TextMatrix(1, k), QString()) << k;
}

TEST_F(AdministrarPlantillas, RenombrarConservaElOrdenDeLaLista) {
  Plantillas w(1);
  w.List1()->setCurrentRow(0);
  GuionUsuario::ResponderTexto(QStringLiteral("ñu zócalo"), true, QStringLiteral("Muros"));
  w.Renombrar();
  // The renamed entry stays in row 0 although it sorts after its neighbour, so the rows and their
  // record numbers still match. Sorting happens when a window is opened.
  EXPECT_EQ(Textos(w), (QStringList{QStringLiteral("ñu zócalo"), QStringLiteral("ñandú")}));
  std::string esperado = plo_;
  // Muros is the first record, so 414 is the name's offset within a work record, where an insumo
  // record has it at 147. The literal is split after \xF3 because c is a hex digit.
  esperado.replace(414, 600, AjustarLongitud("\xF1u z\xF3" "calo", 600));
  EXPECT_EQ(LeerBytes(base_ + ".PLO"), esperado);
  Plantillas otra(1);  // opened again: sorted
  EXPECT_EQ(Textos(otra), (QStringList{QStringLiteral("ñandú"), QStringLiteral("ñu zócalo")}));
}

TEST_F(AdministrarPlantillas, EnviarAOtroAlmacen) {
  struct Caso {
    const char* que;
    int tipo;
    QString plantilla;
    // Runs after Reponer, so that it changes freshly written files, and before Enviar reads them.
    std::function<void()> preparar;
    const char* mensaje;
    QString archivo;                      // the other store's catalogue
    // Called when the comparison is made, by which time Reponer has refilled the members it reads.
    std::function<std::string()> queda;  // what it holds afterwards
  };
  const std::string zeta = pli_.substr(0, RegDocumento::Largo);
  const std::string muros = plo_.substr(0, RegContrato::Largo);
  // Takes the record by value and replaces the nine bytes of the code at its start; the rest must
  // reach the other store unchanged.
  auto conCodigo = [](std::string r, const std::string& c) {
    r.replace(0, 9, c);
    return r;
  };
  // In the first case the other catalogue has 000000001, so Zeta arrives as 000000002 after the
  // existing record. In the second there is no catalogue and Muros keeps its own 000000007. The
  // other four are refused, and queda gives the contents from before the send, empty where Reponer
  // had removed the file.
  const std::vector<Caso> casos = {
      {"código ocupado allí: el siguiente libre", 0, QStringLiteral("Zeta"), [] {},
       "se copió exitosamente en el almacén\n\n<", QStringLiteral("OTRA.PLI"),
       [&] { return otraPli_ + conCodigo(zeta, "000000002"); }},
      {"sin catálogo allí: se crea", 1, QStringLiteral("Muros"), [] {}, "se copió exitosamente",
       QStringLiteral("OTRA.PLO"), [&] { return muros; }},
      {"nombre existente sin importar mayúsculas", 1, QStringLiteral("ñandú"),
       [&] { EscribirBytes(otra_ + "OTRA.PLO", PlantillaObra("000000001", "\xD1" "AND\xDA", {})); },
       "Ya existe una plantilla con el nombre\n\n<ñandú>\n\nEn el almacén elegido", QStringLiteral("OTRA.PLO"),
       [&] { return PlantillaObra("000000001", "\xD1" "AND\xDA", {}); }},
      {"versión anterior", 0, QStringLiteral("Zeta"), [&] { EscribirBytes(otra_ + "OTRA.CAO", "VELMARA 1.80\r\n"); },
       "corresponde a una versión anterior del programa.", QStringLiteral("OTRA.PLI"), [&] { return otraPli_; }},
      {"versión posterior", 1, QStringLiteral("Muros"), [&] { EscribirBytes(otra_ + "OTRA.CAO", "VELMARA 2.00\r\n"); },
       "]\n\nEl archivo no es un almacén válido, o fué creado con una versión de\nVELMARA más reciente",
       QStringLiteral("OTRA.PLO"), [] { return std::string(); }},
      {"cabecera vacía", 0, QStringLiteral("Zeta"), [&] { EscribirBytes(otra_ + "OTRA.CAO", ""); },
       "Ocurrió un ERROR inesperado al leer el archivo principal", QStringLiteral("OTRA.PLI"), [&] { return otraPli_; }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    Reponer();
    GuionUsuario::Limpiar();
    c.preparar();
    const std::string propio = LeerBytes(base_ + (c.tipo == 0 ? ".PLI" : ".PLO"));
    Plantillas w(c.tipo);
    w.List1()->setCurrentRow(Fila(w, c.plantilla));
    ElegirOtra();
    w.Enviar();
    EXPECT_TRUE(GuionUsuario::SeMostro(QString::fromUtf8(c.mensaje))) << GuionUsuario::UltimoTexto().toStdString();
    EXPECT_EQ(LeerBytes(otra_ + c.archivo), c.queda());
    // Sending copies the template, so this store's catalogue stays as it was whether the send is
    // accepted or refused.
    EXPECT_EQ(LeerBytes(base_ + (c.tipo == 0 ? ".PLI" : ".PLO")), propio);
    // The chosen path is remembered in the refused cases too.
    EXPECT_EQ(RutaAlmacenDestino(), otra_ + QStringLiteral("OTRA"));
  }
}

TEST_F(AdministrarPlantillas, UnaEscrituraFallidaNoCambiaNingunArchivo) {
  struct Caso {
    const char* que;
    int tipo;
    QString plantilla;
    // Called again for each failed write, so it queues its own answer every time: the one from the
    // run before has been used up.
    std::function<void(Plantillas&)> hacer;
  };
  const std::vector<Caso> casos = {
      {"renombrar", 0, QStringLiteral("alfa"),
       [](Plantillas& w) {
         GuionUsuario::ResponderTexto(QStringLiteral("otro"), true, QStringLiteral("Introduzca el nuevo nombre"));
         w.Renombrar();
       }},
      {"renombrar obra", 1, QStringLiteral("Muros"),
       [](Plantillas& w) {
         GuionUsuario::ResponderTexto(QStringLiteral("otro"), true, QStringLiteral("Introduzca el nuevo nombre"));
         w.Renombrar();
       }},
      {"eliminar", 0, QStringLiteral("Zeta"),
       [](Plantillas& w) {
         GuionUsuario::Responder(RespSi, QStringLiteral("En realidad desea eliminar"));
         w.Eliminar();
       }},
      {"enviar", 0, QStringLiteral("Zeta"),
       [this](Plantillas& w) {
         ElegirOtra();
         w.Enviar();
       }},
      {"enviar y crear", 1, QStringLiteral("Muros"),
       [this](Plantillas& w) {
         ElegirOtra();
         w.Enviar();
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.que);
    const Foto antes = Tomar();
    // emplace destroys the window of the previous run before it builds the next, so a run starts
    // with a list read anew from the files.
    std::optional<Plantillas> w;  // the window of the failed run, still open while it is checked
    QStringList lista;
    int corrida = 0;
    // The photo covers both stores, so a send that fails halfway must leave neither the source nor
    // the destination changed.
    const int paso = FallarCadaEscritura(
        {.foto = [this] { return Tomar(); }, .tope = 20},
        [&] {
          w.emplace(c.tipo);
          lista = Textos(*w);
          w->List1()->setCurrentRow(Fila(*w, c.plantilla));
          c.hacer(*w);
          // Run n fails write n, and the command is done once it made fewer than n writes. With
          // three writes, runs 1 to 3 give 3 < 3 at best, which is false, and run 4 gives 3 < 4
          // and ends the loop.
          return ControlPruebasTransaccion().Escrituras < ++corrida;  // its failing write was never reached
        },
        [&](int) {
          EXPECT_TRUE(GuionUsuario::SeMostro(QStringLiteral("No fue posible grabar"))) << GuionUsuario::UltimoTexto().toStdString();
          EXPECT_EQ(Textos(*w), lista);  // the list still names what the file holds
        });
    // The window of the run that succeeded is closed before Reponer rewrites the files it was
    // reading.
    w.reset();
    EXPECT_GE(paso, 2);
    // The last run had no failure, so the files must differ now; otherwise a command that did
    // nothing would pass the test.
    EXPECT_NE(Diferencias(Tomar(), antes), "");
    Reponer();
  }
}

class MenuPlantillas : public EntornoPrincipal {
 protected:
  void TearDown() override {
    // The connections are undone first, while the environment that the base class takes down still
    // exists.
    DesconectarPartesPrograma();
    EntornoPrincipal::TearDown();
  }
};

TEST_F(MenuPlantillas, LasEntradasDelMenuAbrenLaVentana) {
  ConectarPartesPrograma();
  Velmaraf* v = Arrancar();
  ASSERT_NE(v, nullptr);
  struct Caso {
    const char* entrada;
    const char* titulo;
  };
  for (const Caso& c : {Caso{"mnuAdministarPLI", "Administrar Plantillas de Insumos"},
                        Caso{"mnuAdministarPLO", "Administrar Plantillas de Obra"}}) {
    SCOPED_TRACE(c.entrada);
    GuionUsuario::Limpiar();
    GuionUsuario::Responder(RespAceptar, QString::fromUtf8(c.titulo));
    v->EjecutarEntrada(QString::fromLatin1(c.entrada));
    // Exactly one thing shown, the window itself, recorded with its class and title: no notice
    // comes before or after it.
    ASSERT_EQ(GuionUsuario::Mostrados().size(), 1u);
    EXPECT_EQ(GuionUsuario::Mostrados()[0].clase, QStringLiteral("Plantillas"));
    EXPECT_EQ(GuionUsuario::Mostrados()[0].texto, QString::fromUtf8(c.titulo));
  }
}

TEST_F(AdministrarPlantillas, LaVentanaCabeEnLaPantalla) {
  Plantillas w(0);
  w.List1()->setCurrentRow(Fila(w, QStringLiteral("Zeta")));
  // The details make the window taller, so this is the harder case for fitting the screen; the low
  // form is checked at the end.
  w.chkDetalle()->setChecked(true);
  w.show();
  QCoreApplication::processEvents();
  CapturarPantalla(QStringLiteral("plantillas"));
  EXPECT_TRUE(w.screen()->availableGeometry().contains(w.frameGeometry()));
  // The extra capture is made only when VELMARA_CAPTURAS is set. The box is opened with show,
  // which does not wait for an answer as exec would.
  if (!qgetenv("VELMARA_CAPTURAS").isEmpty()) {
    // With the delete question over it, as the user sees it (in the program's language).
    InstalarTraduccionQt();
    QMessageBox caja(QMessageBox::Question, QStringLiteral("Eliminar Plantilla"),
                     QStringLiteral("En realidad desea eliminar la plantilla\n\nZeta"), QMessageBox::Yes | QMessageBox::No,
                     &w);
    caja.show();
    CapturarPantalla(QStringLiteral("plantillas_caja"));
  }
  w.chkDetalle()->setChecked(false);
  EXPECT_TRUE(w.screen()->availableGeometry().contains(w.frameGeometry()));
}

}  // namespace
}  // namespace velmara::prueba
