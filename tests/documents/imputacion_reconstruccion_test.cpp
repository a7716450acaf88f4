// What the document window posts against what a rebuild posts: each kind saved,
// annulled, re-activated, deleted, cut and pasted through the window on a small store,
// then a copy of that store rebuilt, and every posted field of both compared.
#include <QDir>

#include "contracts/reconstruccion_almacen.h"
#include "documents/sesion_documento.h"
#include "editor/comandos_registro.h"
#include "kernel/estado_ventanas.h"
#include "kernel/indices_almacen.h"
#include "kernel/permisos.h"
#include "platform/cp1252.h"
#include "platform/mensajes.h"
#include "tests/documents/almacen_prueba.h"
#include "tests/documents/fotos.h"
#include "tests/documents/sesion_prueba.h"

namespace velmara::prueba {
namespace {

enum class Orden { Grabar, Anular, Reactivar, Eliminar, Cortar, Pegar };

const char* NombreOrden(Orden o) {
  switch (o) {
    case Orden::Grabar: return "grabar";
    case Orden::Anular: return "anular";
    case Orden::Reactivar: return "reactivar";
    case Orden::Eliminar: return "eliminar";
    case Orden::Cortar: return "cortar";
    case Orden::Pegar: return "cortar y pegar";
  }
  return "";
}

// A stored document as the window leaves it: its reference (remission) typed.
std::string ConReferencia(std::string r) {
  FijarCampoDocumento(r, RegDocumento::Referencia, "R1");
  return r;
}

// The store files whose records posting keeps, by extension.
const char* const kMaestros[] = {"ISU", "CEN", "PRO", "CON"};
const char* const kDocumentos[] = {"SOL", "ODC", "ING", "EDA", "SDA", "TRA"};
const char* const kNombresTipos[] = {"Solicitudes", "Ordenes", "Ingresos", "Entradas", "Salidas", "Traslados"};

class ImputacionReconstruccionPrueba : public SesionPrueba {
 protected:
  void SetUp() override {
    SesionPrueba::SetUp();
    ReiniciarRegistroCopiado();
    Config().IVAVigente = 19;
    destino_ = Raiz() + QStringLiteral("destino/DESTINO");
    QDir().mkpath(Raiz() + QStringLiteral("destino"));
    EscribirBytes(destino_ + QStringLiteral(".CAO"), "VELMARA 1.83\r\n");
    for (const char* ext : {".EMP", ".ISU", ".ING"}) EscribirBytes(destino_ + QLatin1String(ext), "");
  }
  void TearDown() override {
    sesion_.reset();
    ReiniciarRegistroCopiado();
    SesionPrueba::TearDown();
  }

 public:
  // A cell typed and left, as the user does it.
  void Teclear(int columna, const std::string& texto) {
    E().ColumnaActual = columna;
    E().GuardarCelda(texto, E().RegistroActual, columna);
    sesion_->ValidarCampo(columna, false, true);
  }
  // A new document typed in the creation view and saved through the window.
  void GrabarNuevo(int tipo, const std::string& tercero, const std::vector<Linea>& lineas) {
    SesionDocumento& s = Abrir(tipo, Vista::Creacion);
    Teclear(RegDocumento::ProveedorEmpleado, tercero);
    if (tipo == DocTraslados) Teclear(RegDocumento::Frente, ACp1252(destino_));
    for (size_t i = 0; i < lineas.size(); ++i) {
      const int k = int(i) + 1;
      const Linea& l = lineas[i];
      for (int f = 2; f <= 5; ++f) {
        const std::string& v = f == 2 ? l.cantidad : f == 3 ? l.valor : f == 4 ? l.cuarto : l.quinto;
        if (!v.empty()) E().GuardarCelda(v, 1, ColumnaRenglon(k, f));
      }
      Teclear(ColumnaRenglon(k, 1), l.codigo);
    }
    GuionUsuario::Responder(RespNo, QStringLiteral("Desea imprimir el Documento"));
    ASSERT_TRUE(s.GrabarDocumento(true)) << GuionUsuario::UltimoTexto().toStdString();
    sesion_.reset();
  }
  // Incomes are changed by an operator holding every right of their area.
  static void DerechosDelTipo(int tipo) {
    ReiniciarPermisos();
    if (tipo != DocIngresos) return;
    Permisos().NivelAcceso = -1;
    for (int d = 1; d <= NumeroDerechos; ++d) Permisos().MatrizPermisos[AreaIngresos][size_t(d)] = -1;
  }

  // One document of each kind over two insumos that each cost two prices: cement, 6
  // bags at 30,000 to open with and then 10 bags at 38,675 (the entry's 32,500 plus 19%);
  // pipe, 3 at 10,000 to open with and then 4 at 12,000 (an income). The stored exit
  // takes 4 bags and the transfer 2 pipes, both from the opening balance; the
  // transfer's income is in the destination store.
  void LlenarAlmacen() {
    const TablaRutasAlmacen& r = RutasAlmacen();
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("CEM", "MAT", "6", "180000"));
    Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("TUB", "MAT", "3", "30000"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
    Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C2"));
    Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
    Agregar(r.RutaEmpleados, RegEmpleado::Largo, NuevoEmpleado("E1"));
    Agregar(r.RutaContratos, RegContrato::Largo, NuevoContrato("CON000001", "E1", {{"C2", "3", "150000"}}));
    Agregar(r.RutaSolicitudes, RegDocumento::Largo,
            ConReferencia(NuevoDocumento("SOL000001", "20240102", {{"CEM", "20", "", "", ""}, {"TUB", "5", "", "", ""}}, "", "E1")));
    Agregar(r.RutaOrdenes, RegDocumento::Largo,
            ConReferencia(NuevoDocumento("ODC000001", "20240103", {{"CEM", "15", "32500", "", "19%"}}, "SOL000001", "P1")));
    Agregar(r.RutaIngresos, RegDocumento::Largo,
            ConReferencia(NuevoDocumento("ING000001", "20240104", {{"TUB", "4", "12000", "", ""}}, "", "E1")));
    std::string entrada =
        ConReferencia(NuevoDocumento("EDA000001", "20240105", {{"CEM", "10", "32500", "", "19%"}}, "ODC000001", "P1"));
    FijarCampoDocumento(entrada, RegDocumento::Impuesto, "61750");
    FijarCampoDocumento(entrada, RegDocumento::Total, "386750");
    Agregar(r.RutaEntradas, RegDocumento::Largo, entrada);
    Agregar(r.RutaSalidas, RegDocumento::Largo,
            ConReferencia(NuevoDocumento("SDA000001", "20240106", {{"CEM", "4", "", "C1", ""}}, "EDA000001", "E1")));
    Reconstruir();
    GrabarNuevo(DocTraslados, "E1", {{"TUB", "2", "", "", ""}});
    Reconstruir();
    GuionUsuario::Limpiar();
  }

  // The document the command works on: the first of its kind.
  void Ejecutar(int tipo, Orden orden) {
    if (orden == Orden::Grabar) {
      switch (tipo) {
        case DocSolicitudes: return GrabarNuevo(tipo, "E1", {{"CEM", "3", "", "", ""}});
        case DocOrdenes: return GrabarNuevo(tipo, "P1", {{"CEM", "2", "33000", "", "19%"}});
        case DocIngresos: return GrabarNuevo(tipo, "E1", {{"TUB", "2", "10000", "", ""}});
        case DocEntradas: return GrabarNuevo(tipo, "P1", {{"CEM", "4", "32500", "", "19%"}});
        // Both cross from the opening balance into the next price.
        case DocSalidas: return GrabarNuevo(tipo, "E1", {{"CEM", "5", "", "C1", ""}});
        default: return GrabarNuevo(tipo, "E1", {{"TUB", "2", "", "", ""}});
      }
    }
    SesionDocumento& s = Abrir(tipo, Vista::Ficha, 1);
    switch (orden) {
      case Orden::Anular:
        ASSERT_TRUE(s.AnularDocumento()) << GuionUsuario::UltimoTexto().toStdString();
        break;
      case Orden::Reactivar:
        ASSERT_TRUE(s.AnularDocumento()) << GuionUsuario::UltimoTexto().toStdString();
        ASSERT_TRUE(s.AnularDocumento()) << GuionUsuario::UltimoTexto().toStdString();
        break;
      case Orden::Eliminar:
        GuionUsuario::Responder(RespAceptar, QStringLiteral("Está seguro de eliminar el Documento?"));
        s.EliminarDocumentos();
        break;
      case Orden::Cortar:
        ASSERT_TRUE(s.CortarDocumento());
        break;
      case Orden::Pegar:
        ASSERT_TRUE(s.CortarDocumento());
        ASSERT_TRUE(s.InsertarDocumentoCopiado());
        break;
      default: break;
    }
    sesion_.reset();
  }

  // The store's files as a copy of them rebuilt leaves them.
  Foto ReconstruidaEnCopia() {
    const QString copia = Raiz() + QStringLiteral("copia/");
    QDir(copia).removeRecursively();
    QDir().mkpath(copia);
    for (const auto& [n, bytes] : TomarFoto(Datos())) EscribirBytes(copia + n, bytes);
    AsignarRutasAlmacen(copia + QStringLiteral("OBRA"));
    Almacen().AlmacenActual = copia + QStringLiteral("OBRA");
    CargarIndicesAlmacen(false);
    EXPECT_TRUE(ReconstruirAlmacen(0, AvanceProceso()).Correcta());
    Foto f = TomarFoto(copia);
    AsignarRutasAlmacen(base_);
    Almacen().AlmacenActual = base_;
    CargarIndicesAlmacen(false);
    return f;
  }

  QString destino_;
};

// The posted files of a picture: the masters whole, the documents one entry per code
// (the rebuild sorts them by date); numbers taken back to zero read as blanks do.
// `sinPrecio`: the insumos' price left out.
Foto Posteado(const Foto& f, bool sinPrecio) {
  Foto p;
  const Foto ceros = CerosEnBlanco(f);
  for (const char* ext : kMaestros) {
    const QString nombre = QStringLiteral("OBRA.") + QLatin1String(ext);
    auto it = ceros.find(nombre);
    std::string datos = it == ceros.end() ? std::string() : it->second;
    if (std::string_view(ext) == "ISU")
      for (size_t i = 0; i + RegInsumo::Largo <= datos.size(); i += RegInsumo::Largo)
        if (sinPrecio) datos.replace(i + 187, 30, 30, ' ');  // Precio Bruto, Precio Neto, Fecha del Precio
    p[nombre] = datos;
  }
  for (const char* ext : kDocumentos) {
    auto it = ceros.find(QStringLiteral("OBRA.") + QLatin1String(ext));
    if (it == ceros.end()) continue;
    for (size_t i = 0; i + RegDocumento::Largo <= it->second.size(); i += RegDocumento::Largo) {
      const std::string reg = it->second.substr(i, size_t(RegDocumento::Largo));
      p[QLatin1String(ext) + u' ' + DeCp1252(RecortarEspacios(LeerCampo(reg, {1, 9})))] = reg;
    }
  }
  return p;
}

// Every posted field of insumos, centres, suppliers, contracts and documents after a
// command of the document window equals what a rebuild of the same store gives, for each
// kind and each command, saves of exits and transfers that cross from one price to the
// next included. Only what posting by design leaves for the rebuild differs, and the
// store then asks for that rebuild: taking back an income or an entry leaves the
// insumo's price at that document's; taking back an exit or a transfer costs the units
// after the insumo's costing cursor, not those it took. For those the issued value is
// checked against the cost worked out by hand, and a rebuild of the store itself then
// gives every file, cursors and prices included, as the rebuild of the copy does.
// Each kind is a test of its own, its commands on the same store one after another.
class ImputacionReconstruccionTipo : public ImputacionReconstruccionPrueba, public ::testing::WithParamInterface<int> {};

TEST_P(ImputacionReconstruccionTipo, CadaOrdenDejaLoQueLaReconstruccion) {
  const int tipo = GetParam();
  LlenarAlmacen();
  const Foto base = TomarFoto(Datos());
  const Foto baseDestino = TomarFoto(Raiz() + QStringLiteral("destino/"));
  // The stored exit as a rebuild leaves it: 4 bags at 30,000.
  EXPECT_EQ(Campo(Documento(DocSalidas, 1), TipoRegistro::Documento, RegDocumento::Total), "120000");
  EXPECT_EQ(Insumo(1, RegInsumo::ValorSalidas), "120000");
  EXPECT_EQ(Insumo(2, RegInsumo::ValorSalidas), "20000");
  EXPECT_EQ(Insumo(1, RegInsumo::PrecioBruto), "32500");
  EXPECT_EQ(Insumo(1, RegInsumo::PrecioNeto), "38675");
  // The insumo's issued value after each command that takes the exit (cement, insumo 1)
  // or the transfer (pipe, insumo 2) back. The exit's cursor stands at 4 of the 6 opening
  // bags: taking its 4 back costs the next 4, 2 at 30,000 and 2 at 38,675 (137,350), and
  // posting it again the 4 after those at 38,675 (154,700). The transfer's stands at 2 of
  // the 3 opening pipes: taking its 2 back costs 1 at 10,000 and 1 at 12,000 (22,000),
  // posting them again 2 at 12,000 (24,000).
  auto Emitido = [tipo](Orden orden) {
    const bool otraVez = orden == Orden::Reactivar || orden == Orden::Pegar;
    if (tipo == DocSalidas) return otraVez ? "137350" : "-17350";  // 120,000 - 137,350 (+ 154,700)
    return otraVez ? "22000" : "-2000";                             // 20,000 - 22,000 (+ 24,000)
  };
  for (Orden orden : {Orden::Grabar, Orden::Anular, Orden::Reactivar, Orden::Eliminar, Orden::Cortar, Orden::Pegar}) {
    SCOPED_TRACE(std::string(kDocumentos[tipo - 1]) + " " + NombreOrden(orden));
    ReponerFoto(Datos(), base);
    ReponerFoto(Raiz() + QStringLiteral("destino/"), baseDestino);
    CargarIndicesAlmacen(false);
    Almacen().AlmacenModificado = 0;
    ReiniciarRegistroCopiado();
    DerechosDelTipo(tipo);
    GuionUsuario::Limpiar();
    Ejecutar(tipo, orden);
    ReiniciarPermisos();
    const Foto vivo = TomarFoto(Datos());
    const bool reversa = orden != Orden::Grabar;
    const bool cursor = reversa && (tipo == DocSalidas || tipo == DocTraslados);
    const bool precio = (orden == Orden::Anular || orden == Orden::Eliminar || orden == Orden::Cortar) &&
                        (tipo == DocIngresos || tipo == DocEntradas);
    if (cursor || precio) {
      EXPECT_EQ(Almacen().AlmacenModificado, -1);
    }
    const Foto reconstruida = ReconstruidaEnCopia();
    if (!cursor) {
      EXPECT_EQ(Diferencias(Posteado(vivo, precio), Posteado(reconstruida, precio)), "");
      continue;
    }
    EXPECT_EQ(Insumo(tipo == DocSalidas ? 1 : 2, RegInsumo::ValorSalidas), Emitido(orden));
    Reconstruir();
    EXPECT_EQ(Diferencias(Posteado(TomarFoto(Datos()), false), Posteado(reconstruida, false)), "");
  }
}

INSTANTIATE_TEST_SUITE_P(ImputacionReconstruccionPrueba, ImputacionReconstruccionTipo,
                         ::testing::Range(int(DocSolicitudes), int(DocTraslados) + 1),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(kNombresTipos[i.param - 1]); });

// A goods exit saved through the window writes the record the rebuild writes: its
// lines at cost, Subtotal and Total their sum, no discount nor tax. 20 bags typed at the
// net price of 38,675 leave the opening balance at 38,080 a bag: 761,600.
TEST_F(ImputacionReconstruccionPrueba, SalidaGrabadaTotalizaComoLaReconstruccion) {
  const TablaRutasAlmacen& r = RutasAlmacen();
  Agregar(r.RutaInsumos, RegInsumo::Largo, NuevoInsumo("CEM", "MAT", "30", "1142400"));
  Agregar(r.RutaCentros, RegCentro::Largo, NuevoCentro("C1"));
  Agregar(r.RutaProveedores, RegProveedor::Largo, NuevoProveedor("P1"));
  Agregar(r.RutaEmpleados, RegEmpleado::Largo, NuevoEmpleado("E1"));
  std::string entrada = NuevoDocumento("EDA000001", "20240105", {{"CEM", "10", "32500", "", "19%"}}, "", "P1");
  FijarCampoDocumento(entrada, RegDocumento::Total, "386750");
  Agregar(r.RutaEntradas, RegDocumento::Largo, entrada);
  Reconstruir();
  GuionUsuario::Limpiar();
  ASSERT_EQ(Insumo(1, RegInsumo::PrecioNeto), "38675");

  GrabarNuevo(DocSalidas, "E1", {{"CEM", "20", "", "C1", ""}});
  const std::string salida = Documento(DocSalidas, 1);
  EXPECT_EQ(Campo(salida, TipoRegistro::Documento, RegDocumento::Subtotal), "761600");
  EXPECT_EQ(Campo(salida, TipoRegistro::Documento, RegDocumento::Descuento), "");
  EXPECT_EQ(Campo(salida, TipoRegistro::Documento, RegDocumento::Impuesto), "");
  EXPECT_EQ(Campo(salida, TipoRegistro::Documento, RegDocumento::Total), "761600");
  EXPECT_EQ(Centro(1, RegCentro::ValorEjecutado), "761600");
  const Foto rebuilt = ReconstruidaEnCopia();
  EXPECT_EQ(salida, rebuilt.at(QStringLiteral("OBRA.SDA")));

  // Cut and pasted back, the exit is totalled the same way.
  SesionDocumento& s = Abrir(DocSalidas, Vista::Ficha, 1);
  ASSERT_TRUE(s.CortarDocumento());
  ASSERT_TRUE(s.InsertarDocumentoCopiado());
  sesion_.reset();
  const std::string pegada = Documento(DocSalidas, 1);
  EXPECT_EQ(Campo(pegada, TipoRegistro::Documento, RegDocumento::Subtotal),
            Campo(pegada, TipoRegistro::Documento, RegDocumento::Total));
  EXPECT_EQ(Campo(pegada, TipoRegistro::Documento, RegDocumento::Impuesto), "");
}

}  // namespace
}  // namespace velmara::prueba
