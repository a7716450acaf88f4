// The import of a tendering data folder: a folder written here (Windows-1252 accents,
// CR LF, names in mixed case) imported and checked record by record; the date pivot;
// the folders that are refused; every write failed in turn; and the menu entry with its
// save question.
#include <QDir>
#include <QFile>
#include <QMessageBox>

#include "budget/principal.h"
#include "contracts/reconstruccion_almacen.h"
#include "kernel/almacen.h"
#include "kernel/avance.h"
#include "kernel/cabecera.h"
#include "kernel/configuracion.h"
#include "kernel/permisos.h"
#include "kernel/transaccion.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "platform/ventanas.h"
#include "shell/ciclo_almacen.h"
#include "tests/apoyo/fallar_escrituras.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/documents/fotos.h"
#include "tools/pravonel.h"
#include "tools/ventana_pravonel.h"

namespace velmara::prueba {
namespace {

// A text file of the folder: the header announcing n lines, then the lines (TAB fields).
std::string Texto(const std::vector<std::string>& lineas, int anunciadas = -1) {
  std::string h = "ENCABEZADO DEL ARCHI";  // 20 characters, then the count
  // A negative anunciadas stands for the real number of lines; another value makes the header
  // disagree with the body.
  std::string t = h + std::to_string(anunciadas < 0 ? int(lineas.size()) : anunciadas) + "\r\n";
  for (const std::string& l : lineas) t += l + "\r\n";
  return t;
}

// The joined lines are appended to destino, after whatever it already holds. The returned string
// is empty, so callers use the vector.
std::string Lineas(const std::vector<std::vector<std::string>>& filas, std::vector<std::string>* destino) {
  for (const auto& f : filas) {
    std::string l;
    for (size_t i = 0; i < f.size(); ++i) l += (i ? "\t" : "") + f[i];
    destino->push_back(l);
  }
  return {};
}

// Sets up a complete data folder next to an empty store. The rows written in SetUp are chosen one
// by one to hit a rule of the import, and CadaRegistroDelAlmacen counts and reads the records they
// give, so adding a row here changes the figures expected there.
class ImportacionPravonel : public AlmacenPrueba {
 protected:
  void SetUp() override {
    AlmacenPrueba::SetUp();
    ReiniciarControlTransaccion();
    // The budget data lives outside the fixture and would carry over from one test to the next. It
    // is reset here and in TearDown, and the failure test counts on its table being empty.
    ReiniciarPrincipalPresupuesto();
    // The folder lies beside the data folder and not inside it, so photos of Datos() are about the
    // store alone.
    carpeta_ = Raiz() + QStringLiteral("taviro/");
    ASSERT_TRUE(QDir().mkpath(carpeta_));
    // Items are quoted and parted by commas, so the comma in EDIFICIO, CENTRAL belongs to the
    // name. The second line goes in pairs of name and percentage; the pair with a blank name and 3
    // is dropped, which leaves three entries with IMPREVISTOS at index 1.
    Escribir("Datos.tav", "\"PRAVONEL 4\",\"CONSTRUCTORA " + ACp1252(QStringLiteral("ÑANDÚ")) +
                              "\",\"MUNICIPIO\",\"EDIFICIO, CENTRAL\",\"x\",1,2,3\r\n"
                              "\"ADMINISTRACION\",\"10\",\"  \",\"3\",\"IMPREVISTOS\",\"5.5\",\"UTILIDAD\",\"7\"\r\n"
                              "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    std::vector<std::string> a;
    // Seven lines give four insumos: the MAT heading, the filler and A3, which has no description,
    // are left out. A2 has the unknown group XYZ and the last line an empty one, and both become
    // OTR, while M.O is kept. ABCDEFGHIJKL is cut to the nine characters of the code.
    Lineas({{"MAT", "MATERIALES", "", "MAT"},
            {"**********", "RELLENO"},
            {"A1", "CEMENTO GRIS " + ACp1252(QStringLiteral("ÁÉ")) + "\x01", "BTO", "MAT", "V1", "1.05", "MAT", "", "", "25000"},
            {"A2", "ARENA", "M3", "MAT", "", "", "XYZ", "", "", "40000"},
            {"A3", "", "M3", "MAT"},
            {"A4", "OFICIAL", "HR", "MO", "", "", "M.O"},
            {"ABCDEFGHIJKL", "LARGO", "UN", "MAT", "", "", ""}},
           &a);
    Escribir("articulos.TXT", Texto(a));
    std::vector<std::string> c;
    Lineas({{"PROV", "PROVEEDORES", "PROV"}, {"PR1", "FERRETERIA", "PROV", "", "", "CALLE 1", "JUAN", "900123"}}, &c);
    Escribir("Cuentas.Txt", Texto(c));
    std::vector<std::string> t;
    // I0 comes before a chapter is open. The single dash opens CAP1; the double dash of SUB opens
    // nothing, so I2 still belongs to CAP1. The filler and I3, without a description, are skipped,
    // which leaves three centres and one exit account.
    Lineas({{"I0", "PRELIMINAR", "GL", "", "1", "", "", "", "", "", "", "", "", ""},
            {"CAP1", "CIMENTACION", "", "-", ""},
            {"I1", "ZAPATAS", "M3", "", "12.5"},
            {"SUB", "SUBCAPITULO", "", "--", ""},
            {"I2", "VIGAS", "M3", ""},
            {"**********", "RELLENO", "", "", ""},
            {"I3", "", "M3", ""}},
           &t);
    Escribir("TAVIROCION.txt", Texto(t));
    std::vector<std::string> d;
    // The first letter of the code decides the kind of document: P request, O order, R goods
    // entry, c goods exit; X gives none. The fourth field names the supplier for an order and the
    // order for an entry, so R1 reaches PR1 through O1, and R2 finds no O9.
    Lineas({{"P1", "", "950315", ""},
            {"O1", "", "240102", "PR1"},
            {"R1", "", "240103", "O1"},
            {"R2", "", "240104", "O9"},
            {"c1", "", "240105", ""},
            {"X1", "", "240106", ""},
            {"**********", "", "", ""}},
           &d);
    Escribir("transas.txt", Texto(d));
    std::vector<std::vector<std::string>> p;
    // Quantities 1 to 30 at a value of 2, one movement more than the 29 lines used in a document,
    // to force a continuation.
    for (int i = 1; i <= 30; ++i) p.push_back({"", "O1", "A1", std::to_string(i), "2"});
    p.push_back({"", "R1", "A1", "1", "10"});
    // The eleventh field names the cost centre, here I1.
    p.push_back({"", "c1", "A2", "2", "3", "", "", "", "", "", "I1"});
    p.push_back({"", "R1", "A2", "2", "5"});           // R1 met again: its second line
    p.push_back({"", "P1", "A1", "0", "9"});           // adds up to 0
    p.push_back({"", "P1", "A1", " ", "9"});           // no quantity: skipped
    // The first figure has eleven characters and the quantity field ten, while the value field has
    // twelve. Exchanged, both fit: quantity 4 and value 12345678901.
    p.push_back({"", "c1", "A1", "12345678901", "4"});  // quantity and value exchanged
    p.push_back({"", "Z9", "A1", "1", "1"});           // another letter: skipped
    p.push_back({"", "O7", "A1", "1", "1"});           // a document that is not there
    std::vector<std::string> pl;
    Lineas(p, &pl);
    Escribir("PARALELO.TXT", Texto(pl));
  }
  void TearDown() override {
    ReiniciarControlTransaccion();
    ReiniciarPrincipalPresupuesto();
    AlmacenPrueba::TearDown();
  }
  QString Raiz() const { return QDir(Datos()).absoluteFilePath(QStringLiteral("../")); }
  void Escribir(const QString& nombre, const std::string& bytes) { ASSERT_TRUE(EscribirBytes(carpeta_ + nombre, bytes)); }
  static std::vector<std::string> Registros(const QString& ruta, int largo) {
    const std::string b = LeerBytes(ruta);
    std::vector<std::string> r;
    // Cuts the file into records of largo bytes. A partial record at the end would not enter the
    // list, so the check on the remainder below reports it.
    for (size_t i = 0; i + size_t(largo) <= b.size(); i += size_t(largo)) r.push_back(b.substr(i, size_t(largo)));
    EXPECT_EQ(b.size() % size_t(largo), 0u);
    return r;
  }
  static std::string C(const std::string& reg, TipoRegistro t, int k) { return Campo(reg, t, k); }
  static std::string Bytes(const std::string& reg, int ini, int largo) {
    // Positions count from 1. In a document, line k starts at 800 + 100 * (k - 1): code there,
    // quantity 10 further on, value 20 and cost centre 32. So 810 is the first quantity and 932
    // the second line's cost centre.
    return std::string(RecortarEspacios(LeerCampo(reg, {ini, largo})));
  }
  QString carpeta_;
};

// The headings of the phases, in order, without repeats.
class TitulosFases : public Progreso {
 public:
  void Titulo(const QString& t) override {
    // The empty test has to come first, since back() needs an element. Only repeats in a row are
    // dropped.
    if (titulos.isEmpty() || titulos.back() != t) titulos << t;
  }
  QStringList titulos;
};

TEST_F(ImportacionPravonel, CadaRegistroDelAlmacen) {
  TitulosFases fases;
  const ResultadoTransaccion r = ImportarAlmacenPravonel(carpeta_, fases);
  ASSERT_TRUE(r.Correcto) << r.Mensaje().toStdString();
  // The last two headings differ by a blank at the end, so they count as two phases and both are
  // expected.
  EXPECT_EQ(fases.titulos, (QStringList{QStringLiteral(" Importando Insumos"), QStringLiteral(" Importando Proveedores"),
                                        QStringLiteral(" Importando Centros de Costo"), QStringLiteral(" Creando Documentos"),
                                        QStringLiteral(" Importando Movimientos"), QStringLiteral(" Importando Movimientos ")}));
  const TablaRutasAlmacen& rutas = RutasAlmacen();

  // The work and its indirect costs.
  EXPECT_EQ(CabeceraAlmacen().NombreObra, QStringLiteral("EDIFICIO, CENTRAL"));
  EXPECT_EQ(CabeceraAlmacen().PropietarioObra, QStringLiteral("MUNICIPIO"));
  EXPECT_EQ(CabeceraAlmacen().NombreContratista, QStringLiteral("CONSTRUCTORA ÑANDÚ"));
  EXPECT_EQ(PrincipalPresupuesto().NombreObraPresupuesto, "EDIFICIO, CENTRAL");
  ASSERT_EQ(PrincipalPresupuesto().TablaAIU.size(), 3u);
  EXPECT_EQ(PrincipalPresupuesto().TablaAIU[1].Nombre, "IMPREVISTOS");
  EXPECT_EQ(PrincipalPresupuesto().TablaAIU[1].Porcentaje, 5.5);
  EXPECT_EQ(PrincipalPresupuesto().TablaAIU[2].Tipo, 1);
  EXPECT_TRUE(LeerBytes(rutas.RutaPrincipal).find("EDIFICIO, CENTRAL") != std::string::npos);

  // Insumos: headings, fillers and empty descriptions give none; the class default.
  const auto isu = Registros(rutas.RutaInsumos, RegInsumo::Largo);
  ASSERT_EQ(isu.size(), 4u);
  EXPECT_EQ(C(isu[0], TipoRegistro::Insumo, RegInsumo::Codigo), "A1");
  // The control character written after the accents is blanked on reading and then trimmed away
  // with the padding.
  EXPECT_EQ(C(isu[0], TipoRegistro::Insumo, RegInsumo::Descripcion), ACp1252(QStringLiteral("CEMENTO GRIS ÁÉ")));
  EXPECT_EQ(C(isu[0], TipoRegistro::Insumo, RegInsumo::Unidad), "BTO");
  EXPECT_EQ(C(isu[0], TipoRegistro::Insumo, RegInsumo::Clasificacion), "MAT");
  EXPECT_EQ(C(isu[0], TipoRegistro::Insumo, RegInsumo::Vinculo), "V1");
  EXPECT_EQ(C(isu[0], TipoRegistro::Insumo, RegInsumo::Factor), "1.05");
  EXPECT_EQ(C(isu[0], TipoRegistro::Insumo, RegInsumo::Grupo), "MAT");
  // The folder gives a single price, which fills both the gross and the net one.
  EXPECT_EQ(C(isu[0], TipoRegistro::Insumo, RegInsumo::PrecioBruto), "25000");
  EXPECT_EQ(C(isu[0], TipoRegistro::Insumo, RegInsumo::PrecioNeto), "25000");
  EXPECT_EQ(C(isu[1], TipoRegistro::Insumo, RegInsumo::Grupo), "OTR");
  EXPECT_EQ(C(isu[2], TipoRegistro::Insumo, RegInsumo::Grupo), "M.O");
  EXPECT_EQ(C(isu[3], TipoRegistro::Insumo, RegInsumo::Codigo), "ABCDEFGHI");
  EXPECT_EQ(C(isu[3], TipoRegistro::Insumo, RegInsumo::Grupo), "OTR");
  EXPECT_EQ(isu[0].back(), ' ');  // no mark

  const auto pro = Registros(rutas.RutaProveedores, RegProveedor::Largo);
  ASSERT_EQ(pro.size(), 1u);
  EXPECT_EQ(C(pro[0], TipoRegistro::Proveedor, RegProveedor::Empresa), "FERRETERIA");
  EXPECT_EQ(C(pro[0], TipoRegistro::Proveedor, RegProveedor::Direccion), "CALLE 1");
  EXPECT_EQ(C(pro[0], TipoRegistro::Proveedor, RegProveedor::Nombres), "JUAN");
  EXPECT_EQ(C(pro[0], TipoRegistro::Proveedor, RegProveedor::Identificacion), "900123");
  EXPECT_EQ(C(pro[0], TipoRegistro::Proveedor, RegProveedor::Clasificacion), "PROV");

  // Items before the first chapter have no exit account; deeper levels give nothing.
  const auto cen = Registros(rutas.RutaCentros, RegCentro::Largo);
  ASSERT_EQ(cen.size(), 3u);
  EXPECT_EQ(C(cen[0], TipoRegistro::Centro, RegCentro::CuentaSalida), "");
  // The link keeps the code the item had in the folder, also for items that belong to no chapter.
  EXPECT_EQ(C(cen[0], TipoRegistro::Centro, RegCentro::Vinculo), "I0");
  EXPECT_EQ(C(cen[1], TipoRegistro::Centro, RegCentro::Codigo), "I1");
  EXPECT_EQ(C(cen[1], TipoRegistro::Centro, RegCentro::Cantidad), "12.5");
  EXPECT_EQ(C(cen[1], TipoRegistro::Centro, RegCentro::Unidad), "M3");
  EXPECT_EQ(C(cen[1], TipoRegistro::Centro, RegCentro::CuentaSalida), "CAP1");
  EXPECT_EQ(C(cen[2], TipoRegistro::Centro, RegCentro::CuentaSalida), "CAP1");
  const auto cs = Registros(rutas.RutaCuentasSalida, RegCuentaSalida::Largo);
  ASSERT_EQ(cs.size(), 1u);
  EXPECT_EQ(C(cs[0], TipoRegistro::CuentaSalida, RegCuentaSalida::Descripcion), "CIMENTACION");
  EXPECT_EQ(C(cs[0], TipoRegistro::CuentaSalida, RegCuentaSalida::Vinculo), "CAP1");

  const auto emp = Registros(rutas.RutaEmpleados, RegEmpleado::Largo);
  // The folder has no employees, so one made-up employee is created; the request and the exit
  // checked below refer to it as 000000001.
  ASSERT_EQ(emp.size(), 1u);
  EXPECT_EQ(Bytes(emp[0], 1, 9), "000000001");
  EXPECT_EQ(C(emp[0], TipoRegistro::Empleado, RegEmpleado::Nombres), "EMPLEADO");
  EXPECT_EQ(C(emp[0], TipoRegistro::Empleado, RegEmpleado::Apellidos), "FICTICIO");

  // Documents: the third parties, the date pivot, the totals.
  const auto sol = Registros(rutas.RutaSolicitudes, RegDocumento::Largo);
  ASSERT_EQ(sol.size(), 1u);
  EXPECT_EQ(Bytes(sol[0], 1, 9), "P1");
  EXPECT_EQ(Bytes(sol[0], 11, 9), "P1");
  EXPECT_EQ(Bytes(sol[0], 21, 9), "000000001");
  EXPECT_EQ(Bytes(sol[0], 31, 10), "19950315");
  // A total of 0 is written as dashes, while R2, which has no movements at all, keeps the field
  // blank.
  EXPECT_EQ(Bytes(sol[0], 100, 12), "---");
  EXPECT_EQ(Bytes(sol[0], 136, 12), "---");
  EXPECT_EQ(Bytes(sol[0], 800, 9), "A1");
  // P1 has two movements, but the one without a quantity gives no line, so the second slot stays
  // empty.
  EXPECT_EQ(Bytes(sol[0], 900, 9), "");

  // 30 movements: 29 lines, then a continuation of the same kind.
  const auto odc = Registros(rutas.RutaOrdenes, RegDocumento::Largo);
  ASSERT_EQ(odc.size(), 2u);
  EXPECT_EQ(Bytes(odc[0], 21, 9), "PR1");
  EXPECT_EQ(Bytes(odc[0], 31, 10), "20240102");
  EXPECT_EQ(Bytes(odc[0], 800 + 100 * 28 + 10, 10), "29");
  // The numbers from 1 to 29 add up to 435, and twice that is 870.
  EXPECT_EQ(Bytes(odc[0], 100, 12), "870.00");  // 2 x (1 + ... + 29)
  EXPECT_EQ(Bytes(odc[1], 1, 9), "000000001");  // the next free number of the orders
  // The continuation has a code of its own but keeps O1 here, and the supplier with it, so it can
  // still be traced to the order.
  EXPECT_EQ(Bytes(odc[1], 11, 9), "O1");
  EXPECT_EQ(Bytes(odc[1], 21, 9), "PR1");
  EXPECT_EQ(Bytes(odc[1], 148, 66), "ESTE DOCUMENTO SE GENERO COMO CONTINUACION DEL DOCUMENTO O1");
  EXPECT_EQ(Bytes(odc[1], 800, 9), "A1");
  EXPECT_EQ(Bytes(odc[1], 810, 10), "30");
  EXPECT_EQ(Bytes(odc[1], 900, 9), "");
  // The continuation adds up its own line only: 30 x 2.
  EXPECT_EQ(Bytes(odc[1], 136, 12), "60.00");

  // Goods entries: the order's supplier, or none; a document met again goes on.
  const auto eda = Registros(rutas.RutaEntradas, RegDocumento::Largo);
  ASSERT_EQ(eda.size(), 2u);
  EXPECT_EQ(Bytes(eda[0], 21, 9), "PR1");
  // R2 names an order that is not in the folder. The entry is still created, with no supplier.
  EXPECT_EQ(Bytes(eda[1], 21, 9), "");
  EXPECT_EQ(Bytes(eda[0], 800, 9), "A1");
  EXPECT_EQ(Bytes(eda[0], 900, 9), "A2");
  // R1's two lines, though not next to each other in the file, add up to 1 x 10 + 2 x 5.
  EXPECT_EQ(Bytes(eda[0], 100, 12), "20.00");
  EXPECT_EQ(Bytes(eda[1], 100, 12), "");  // no movements: blank

  // Goods exits: the cost centre of each line; the exchange rule.
  const auto sda = Registros(rutas.RutaSalidas, RegDocumento::Largo);
  ASSERT_EQ(sda.size(), 1u);
  EXPECT_EQ(Bytes(sda[0], 1, 9), "c1");
  EXPECT_EQ(Bytes(sda[0], 21, 9), "000000001");
  EXPECT_EQ(Bytes(sda[0], 832, 9), "I1");
  EXPECT_EQ(Bytes(sda[0], 910, 10), "4");
  EXPECT_EQ(Bytes(sda[0], 920, 12), "12345678901");
  // The second exit movement names no item, so its line has no cost centre, and I1 is not carried
  // over from the line before.
  EXPECT_EQ(Bytes(sda[0], 932, 9), "");
}

TEST(FechaPravonel, PivoteDelAnio) {
  struct Caso {
    const char* campo;
    int anio;
    const char* fecha;
  };
  // Two-digit years up to the current one belong to 2000 and later ones to 1900: in 2026, 26 gives
  // 2026 and 27 gives 1927, while in 2099 even 99 gives 2099. Blanks around the field are dropped.
  // An empty field counts as year 0, so only the century 20 is left.
  for (const Caso& c : {Caso{"260101", 2026, "20260101"}, Caso{"270101", 2026, "19270101"},
                        Caso{" 991231 ", 2026, "19991231"}, Caso{"000101", 2026, "20000101"},
                        Caso{"991231", 2099, "20991231"}, Caso{"", 2026, "20"}})
    EXPECT_EQ(FechaPravonel(c.campo, c.anio), c.fecha) << c.campo;
}

TEST(LecturaPravonel, LineasAnunciadasYCortas) {
  // Fewer lines than announced: as far as the file goes; control characters blanked.
  const auto l = LeerTextoPravonel("ENCABEZADO DEL ARCHI 5\r\nA\tB\x02\r\n**********\tX\n");
  ASSERT_EQ(l.size(), 2u);
  // At this stage the control character is only replaced, so the blank remains; trimming comes
  // later, in the import.
  EXPECT_EQ(l[0].Campo(2), "B ");
  // Asking for a field beyond the end of the line gives an empty text, so short lines need no
  // check of their own.
  EXPECT_EQ(l[0].Campo(9), "");
  EXPECT_TRUE(l[1].Relleno);
  // The announced count also limits the reading: the second line is there but is not taken.
  EXPECT_EQ(LeerTextoPravonel("ENCABEZADO DEL ARCHI 1\r\nA\r\nB\r\n").size(), 1u);
  // Quotes protect the comma, and the items of both lines come back in one single list.
  EXPECT_EQ(LeerItemsPravonel("\"a,b\",c\r\n\"d\"\n"), (std::vector<std::string>{"a,b", "c", "d"}));
}

// The edition: all five text files; one or two of them missing (named); none of them (an
// older edition); no DATOS.TAV. Nothing is imported but from the whole folder.
// A total its thousands separators would make longer than its twelve characters is written
// plainly, whole: "9,999,999,999.00" lost its last digits to the field, 999,999,999.
TEST_F(ImportacionPravonel, UnTotalDeDiezCifrasSeEscribeEntero) {
  // With separators and two decimals the total would take 16 characters, 9,999,999,999.00, in a
  // field of 12. The plain form needs 10.
  Config().SeparadorMilesInformes = -1;
  Config().DecimalesDinero = 2;
  std::vector<std::string> pl;
  Lineas({{"", "O1", "A1", "1", "9999999999"}}, &pl);
  // Replaces the fixture's movements with a single one, so O1 needs no continuation and there is
  // one order.
  Escribir("PARALELO.TXT", Texto(pl));
  TitulosFases fases;
  const ResultadoTransaccion r = ImportarAlmacenPravonel(carpeta_, fases);
  ASSERT_TRUE(r.Correcto) << r.Mensaje().toStdString();
  const auto odc = Registros(RutasAlmacen().RutaOrdenes, RegDocumento::Largo);
  ASSERT_EQ(odc.size(), 1u);
  EXPECT_EQ(Bytes(odc[0], 100, 12), "9999999999");
  EXPECT_EQ(Bytes(odc[0], 136, 12), "9999999999");
}

TEST_F(ImportacionPravonel, Ediciones) {
  EdicionPravonel e = DetectarVersionPravonel(carpeta_);
  EXPECT_TRUE(e.Importable);
  EXPECT_EQ(e.Etiqueta, QStringLiteral("PRAVONEL 4"));
  const Foto antes = TomarFoto(Datos());
  struct Caso {
    const char* quitar;
    const char* mensaje;
  };
  const Caso casos[] = {
      {"PARALELO.TXT", "Falta el archivo PARALELO.TXT en la carpeta\n%1\n\nNo es posible importar el almacén PRAVONEL."},
      {"Cuentas.Txt",
       "Faltan los archivos CUENTAS.TXT, PARALELO.TXT en la carpeta\n%1\n\nNo es posible importar el almacén PRAVONEL."},
  };
  // The files are not put back between cases, so the second finds two missing and must name both.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.quitar);
    ASSERT_TRUE(QFile::remove(carpeta_ + QString::fromLatin1(c.quitar)));
    e = DetectarVersionPravonel(carpeta_);
    EXPECT_FALSE(e.Importable);
    EXPECT_FALSE(e.Antigua);
    ImportarPravonel(carpeta_);
    EXPECT_EQ(GuionUsuario::UltimoTexto(), QString::fromUtf8(c.mensaje).arg(carpeta_));
    EXPECT_EQ(GuionUsuario::Mostrados().back().estilo, Msg::Critico);
    // A refused folder must leave the store's files untouched, not just show the message.
    EXPECT_EQ(Diferencias(TomarFoto(Datos()), antes), "");
  }
  for (const char* t : {"articulos.TXT", "TAVIROCION.txt", "transas.txt"})
    ASSERT_TRUE(QFile::remove(carpeta_ + QString::fromLatin1(t)));
  // Only the Datos.tav file is left. With no text file at all the folder counts as the older
  // edition, and its label is still read from there.
  e = DetectarVersionPravonel(carpeta_);
  EXPECT_FALSE(e.Importable);
  EXPECT_TRUE(e.Antigua);
  ImportarPravonel(carpeta_);
  EXPECT_EQ(GuionUsuario::UltimoTexto(),
            QStringLiteral("Los archivos corresponden a la versión antigua [PRAVONEL 4], que no es importable por VELMARA"));
  EXPECT_EQ(Diferencias(TomarFoto(Datos()), antes), "");
  ASSERT_TRUE(QFile::remove(carpeta_ + QStringLiteral("Datos.tav")));
  EXPECT_FALSE(DetectarVersionPravonel(carpeta_).HayDatos);
}

// A failure at any write leaves every file of the store as it was.
TEST_F(ImportacionPravonel, FalloEnCadaEscritura) {
  // Gives the import something to replace: a failed run has to bring VIEJO back, and the complete
  // one must leave only the four imported insumos.
  ASSERT_TRUE(EscribirBytes(RutasAlmacen().RutaInsumos, NuevoInsumo("VIEJO", "MAT", "", "")));
  const Foto antes = TomarFoto(Datos());
  ResultadoTransaccion r;
  const int paso = FallarCadaEscritura(
      {.carpetas = {Datos()}, .tope = 40},
      [&] {
        // Puts the store back so that the runs start from the same files; r is declared outside
        // because the check after a failure reads its message.
        ReponerFoto(Datos(), antes);
        r = ImportarAlmacenPravonel(carpeta_, AvanceProceso());
        return r.Correcto;
      },
      [&](int) {
        EXPECT_TRUE(r.Mensaje().startsWith(QStringLiteral("No fue posible grabar el archivo:")));
        EXPECT_TRUE(CabeceraAlmacen().NombreObra.isEmpty());  // the work's data in memory as it was
        EXPECT_TRUE(PrincipalPresupuesto().TablaAIU.empty());
      });
  EXPECT_GT(paso, 10);  // the journal and the ten files, each failed once
  EXPECT_EQ(Registros(RutasAlmacen().RutaInsumos, RegInsumo::Largo).size(), 4u);
}

// The whole entry on an untitled store with unsaved work: "No" removes its files and
// nothing else; the folder becomes a new untitled store that rebuilds without error.
TEST_F(ImportacionPravonel, EntradaDelMenu) {
  Config().DirectorioDatos = Datos();
  // An empty function in place of the summary, so that it does not open when the new store is
  // ready.
  ServiciosAlmacen().MostrarResumenAlmacen = [](int) {};
  NuevoAlmacenVacio();
  const QString temporal = Almacen().AlmacenTemporal;
  ASSERT_FALSE(temporal.isEmpty());
  // This file belongs to the untitled store and has to go with it; AJENO.ISU lies in the same
  // folder under another name and must survive.
  ASSERT_TRUE(EscribirBytes(temporal + QStringLiteral(".COT"), "trabajo"));
  ASSERT_TRUE(EscribirBytes(Datos() + QStringLiteral("AJENO.ISU"), "x"));
  // Marks the work as unsaved, which brings up the question answered below.
  Almacen().AlmacenSinGrabar = -1;
  // The dialog takes its folder from here, so the script can accept without choosing one.
  CarpetaPravonel() = carpeta_;
  GuionUsuario::Responder(RespNo, QStringLiteral("Desea grabar este almacén antes de importar uno nuevo?"));
  // The cast holds only while frmTaviro is the sole dialog handed to the script. It is therefore
  // taken away right after the entry returns.
  FijarGuionDialogos([](QDialog& d) { static_cast<frmTaviro&>(d).ClickAceptar(); });
  ClickImportarPravonel();
  FijarGuionDialogos(nullptr);
  const auto& m = GuionUsuario::Mostrados();
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m[0].titulo, QStringLiteral("Importar Almacén PRAVONEL"));
  EXPECT_EQ(LeerBytes(Datos() + QStringLiteral("AJENO.ISU")), "x");
  EXPECT_FALSE(QFile::exists(temporal + QStringLiteral(".COT")));
  EXPECT_EQ(Registros(RutasAlmacen().RutaInsumos, RegInsumo::Largo).size(), 4u);
  // The imported store is untitled again: it counts as unsaved and modified, so its work is not
  // lost without a question.
  EXPECT_EQ(Almacen().AlmacenSinGrabar, -1);
  EXPECT_EQ(Almacen().AlmacenModificado, -1);
  // The indexes in memory must describe the new files, with O1 at the first record of the orders.
  EXPECT_EQ(IndiceBuscarCodigo(IndicesAlmacen().IndiceOrdenes, "O1"), 1);
  ASSERT_FALSE(AvanceRegistrado().Captions.isEmpty());
  EXPECT_EQ(AvanceRegistrado().Captions.front(), QStringLiteral(" Importación Pravonel"));
  EXPECT_EQ(AvanceRegistrado().Titulos.front(), QStringLiteral("Importando..."));
  EXPECT_FALSE(AvanceAbierto());
  const ResultadoReconstruccion r = ReconstruirAlmacen(0, AvanceProceso());
  EXPECT_EQ(r.estado, ResultadoReconstruccion::Hecha) << r.texto.toStdString() << r.motivo.toStdString();

  // A folder without DATOS.TAV: the store stays as it is.
  GuionUsuario::Limpiar();
  // With nothing unsaved there is no question to answer, and the notice about the folder is the
  // last message.
  Almacen().AlmacenSinGrabar = 0;
  ASSERT_TRUE(QFile::remove(carpeta_ + QStringLiteral("Datos.tav")));
  FijarGuionDialogos([](QDialog& d) { static_cast<frmTaviro&>(d).ClickAceptar(); });
  ClickImportarPravonel();
  FijarGuionDialogos(nullptr);
  // The folder as it is named: another case would name another folder.
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("No se encontró un alamcén PRAVONEL en ") + carpeta_);
  // The untitled store made by the import is released here, as the fixture did not create it.
  SoltarAlmacenTemporal();
}

// "&Aceptar" without a folder is refused and the dialog stays.
TEST_F(ImportacionPravonel, DialogoSinCarpeta) {
  // The chosen folder outlives the dialog, so one left by another test would be accepted here.
  CarpetaPravonel().clear();
  frmTaviro d;
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Importación de Archivos Pravonel"));
  d.show();
  CapturarPantalla(QStringLiteral("taviro"));
  d.ClickAceptar();
  EXPECT_FALSE(d.DialogoAceptado());
  {
    // What the user sees then: the box over the dialog.
    QMessageBox aviso(QMessageBox::Information, QStringLiteral("VELMARA"), GuionUsuario::UltimoTexto(), QMessageBox::Ok, &d);
    aviso.show();
    CapturarPantalla(QStringLiteral("taviro_aviso"));
  }
  EXPECT_EQ(GuionUsuario::UltimoTexto(), QStringLiteral("Debe elegir el almacén Pravonel"));
  // The path is answered without a final slash and must be kept with one, since file names are
  // added straight to it.
  GuionUsuario::ResponderTexto(carpeta_ + QStringLiteral("sub"), true, QStringLiteral("Elija la carpeta"));
  d.ClickElegir();
  EXPECT_EQ(CarpetaPravonel(), carpeta_ + QStringLiteral("sub/"));
  // The test does not create sub, yet the dialog accepts it: at this point it only asks that a
  // folder has been chosen.
  d.ClickAceptar();
  EXPECT_TRUE(d.DialogoAceptado());
}

}  // namespace
}  // namespace velmara::prueba
